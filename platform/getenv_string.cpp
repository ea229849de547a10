/*
 * Reads an environment variable with a length limit; a null name or a value of 128 bytes or more
 * gives empty text, never a cut one.
 */
#include "platform/getenv_string.h"

#include <cstdlib>
#include <cstring>

namespace vyr::platform {

std::string getenv_string(const char* name) {
  constexpr std::size_t kBuffer = 128;
  const char* value = name != nullptr ? std::getenv(name) : nullptr;
  if (value == nullptr || std::strlen(value) >= kBuffer) return {};
  return value;
}

}  // namespace vyr::platform
