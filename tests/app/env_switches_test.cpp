// The run's debug switches as the environment sets them.
#include <gtest/gtest.h>

#include "app/env_switches.h"
#include "tests/support/scoped_env.h"

namespace vyr::game {
namespace {

TEST(EnvSwitches, PerfAndCursorDebug) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {
      {nullptr, false}, {"", false}, {"0", false}, {"01", false}, {"1", true},
      {"yes", true},    {"1234567", true}, {"12345678", false},  // longer than 7 characters
  };
  for (const auto& c : cases) {
    test::ScopedEnv env("VYR_PERF", c.value);
    EXPECT_EQ(perf_enabled(), c.on) << (c.value ? c.value : "(unset)");
  }
  {
    test::ScopedEnv env("VYR_CURSOR_DEBUG", "");
    EXPECT_TRUE(cursor_debug_enabled());  // present is enough
  }
  test::ScopedEnv env("VYR_CURSOR_DEBUG", nullptr);
  EXPECT_FALSE(cursor_debug_enabled());
}

}  // namespace
}  // namespace vyr::game
