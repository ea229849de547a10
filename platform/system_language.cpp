/*
 * Reads the locale variables in order of precedence and lets the first non-empty one decide alone.
 * The lookup is passed in, so the same rule runs over the process environment or any other source.
 */
#include "platform/system_language.h"

#include <cstdlib>

namespace vyr::platform {

bool language_is_german(const EnvLookup& lookup) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup ? lookup(name) : nullptr;
    if (value == nullptr || *value == '\0') continue;
    std::string_view text(value);
    const std::size_t end = text.find_first_of("_.@");
    if (end != std::string_view::npos) text = text.substr(0, end);
    // No later variable is read: LC_ALL "en_US" with LANG "de_DE" gives "en" here and returns
    // false.
    return text.size() == 2 && (text[0] == 'd' || text[0] == 'D') && (text[1] == 'e' || text[1] == 'E');
  }
  return false;
}

bool system_language_is_german() {
  return language_is_german([](const char* name) { return std::getenv(name); });
}

}  // namespace vyr::platform
