#pragma once
// Whether the system's default language is German, read from the locale
// variables: the first non-empty of LC_ALL, LC_MESSAGES and LANG names it,
// and its language part (before any '_', '.' or '@') is "de" for every
// German region. "C", "POSIX" or no variable at all is not German.
#include <functional>
#include <string_view>

namespace vyr::platform {

// Looks up one environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

bool language_is_german(const EnvLookup& lookup);
// The same over this process's environment.
bool system_language_is_german();

}  // namespace vyr::platform
