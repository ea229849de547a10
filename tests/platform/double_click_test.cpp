/*
 * Checks that the double-click time is taken from a hint holding a plain positive whole number,
 * and is 500 ms otherwise. A stand-alone lookup covers the accepted and refused texts; SDL's own
 * hint store covers the real route.
 */
#include "platform/double_click.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace vyr::platform {
namespace {

TEST(DoubleClickMs, ReadsAValidHintElseFallsBackTo500) {
  struct Case {
    const char* hint;
    std::uint32_t want;
  };
  const Case cases[] = {
      {nullptr, 500},     {"", 500},      {"0", 500},     {"-200", 500}, {"250ms", 500},
      {"12.5", 500},      {"99999999999", 500},           {" 300", 500}, {"250", 250},
      {"1", 1},           {"4000", 4000},
  };
  for (const Case& c : cases) {
    // Records which hint was asked for.
    const char* asked = nullptr;
    const std::uint32_t got = double_click_ms([&](const char* name) {
      asked = name;
      return c.hint;
    });
    EXPECT_EQ(got, c.want) << (c.hint ? c.hint : "(unset)");
    EXPECT_STREQ(asked, "SDL_MOUSE_DOUBLE_CLICK_TIME");
  }
  EXPECT_EQ(double_click_ms(HintLookup{}), 500u);
}

TEST(DoubleClickMs, SystemFormFollowsSdlsHint) {
  ASSERT_EQ(SDL_SetHintWithPriority("SDL_MOUSE_DOUBLE_CLICK_TIME", "320", SDL_HINT_OVERRIDE), SDL_TRUE);
  EXPECT_EQ(double_click_ms(), 320u);
  // Hints are shared by the whole process, so this one must not reach later tests.
  SDL_ResetHint("SDL_MOUSE_DOUBLE_CLICK_TIME");
}

}  // namespace
}  // namespace vyr::platform
