#pragma once
#include <string>

namespace vyr::platform {

// The variable's value, or an empty text when it is unset, empty or longer
// than 127 bytes.
std::string getenv_string(const char* name);

}  // namespace vyr::platform
