// The run's debug switches as the environment sets them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/env_switches.h"
#include "tests/support/scoped_env.h"

namespace vyr::game {
namespace {

// VYR_PERF is on for a value of 1 to 7 characters that does not begin with 0, so "yes" counts and
// "01" does not. VYR_CURSOR_DEBUG follows a different rule, where even an empty value turns it on.
TEST(EnvSwitches, PerfAndCursorDebug) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {
      {nullptr, false}, {"", false}, {"0", false}, {"01", false}, {"1", true},
      {"yes", true},    {"1234567", true}, {"12345678", false},  // longer than 7 characters
  };
  for (const auto& c : cases) {
    // A null value leaves the variable unset, which is a separate case from an empty one.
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

TEST(EnvSwitches, LayoutOverridePathBelow512Bytes) {
  // 511 characters is the longest path accepted. One more gives an empty path, not a cut one.
  const std::string longest(511, 'a');
  const std::string too_long(512, 'a');
  const struct {
    const char* value;
    std::string path;
  } cases[] = {{nullptr, ""}, {"", ""}, {"/tmp/layout.txt", "/tmp/layout.txt"},
               {longest.c_str(), longest}, {too_long.c_str(), ""}};
  for (const auto& c : cases) {
    test::ScopedEnv env("VYR_LAYOUT", c.value);
    // Prints the length because the long rows would flood the message.
    EXPECT_EQ(layout_override_path(), c.path) << (c.value ? std::strlen(c.value) : 0);
  }
}

}  // namespace
}  // namespace vyr::game
