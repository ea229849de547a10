/*
 * Every call looks its variable up again and stores nothing, so a caller wanting a steady answer
 * keeps the result.
 */
#include "app/env_switches.h"

#include <cstdlib>
#include <cstring>

namespace vyr::game {

bool cursor_debug_enabled() { return std::getenv("VYR_CURSOR_DEBUG") != nullptr; }

bool perf_enabled() {
  const char* v = std::getenv("VYR_PERF");
  if (v == nullptr) return false;
  const std::size_t n = std::strlen(v);
  // "1" passes, while "0", "01" and an eight-character value read as off.
  return n >= 1 && n <= 7 && v[0] != '0';
}

std::string layout_override_path() {
  constexpr std::size_t kLongest = 511;
  const char* v = std::getenv("VYR_LAYOUT");
  if (v == nullptr) return {};
  const std::size_t n = std::strlen(v);
  if (n == 0 || n > kLongest) return {};
  return std::string(v, n);
}

}  // namespace vyr::game
