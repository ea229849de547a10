/*
 * Tests how the user's language is judged German from the locale variables. The first test passes
 * a lookup callback over a small map, so it doesn't depend on the machine's settings; the second
 * goes through the real process environment. Together they fix the order LC_ALL, LC_MESSAGES,
 * LANG.
 */
#include "platform/system_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/scoped_env.h"

namespace vyr::platform {
namespace {

TEST(SystemLanguage, TheFirstSetLocaleVariableDecides) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    bool german;
  };
  // An empty value counts as unset and the search goes on, while "C" and "POSIX" end it. "dex_DE"
  // shows that starting with "de" is not enough.
  const Case cases[] = {
      {{{"LANG", "de_AT.UTF-8"}}, true},
      {{{"LANG", "de"}}, true},
      {{{"LC_MESSAGES", "de_CH@euro"}, {"LANG", "en_GB.UTF-8"}}, true},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "de_DE.UTF-8"}}, true},
      {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, false},
      {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, false},
      {{{"LANG", "en_US.UTF-8"}}, false},
      {{{"LANG", "dex_DE"}}, false},
      {{{"LANG", "nl_BE"}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    const auto lookup = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string label;
    for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
    EXPECT_EQ(language_is_german(lookup), c.german) << label;
  }
}

TEST(SystemLanguage, TheProcessEnvironmentIsRead) {
  test::ScopedEnv all("LC_ALL", nullptr);
  test::ScopedEnv messages("LC_MESSAGES", "de_LU.UTF-8");
  EXPECT_TRUE(system_language_is_german());
  // This second guard on LC_ALL is destroyed before the first, so the two restore in reverse
  // order.
  test::ScopedEnv c("LC_ALL", "C");
  EXPECT_FALSE(system_language_is_german());
}

}  // namespace
}  // namespace vyr::platform
