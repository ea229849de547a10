#pragma once
// Names that come from data files must not lead out of the folder they are
// meant for.
#include <string_view>

namespace vyr::data {

// A plain file name: not empty, not "." or "..", no path separator, no drive
// letter, no NUL byte.
bool is_safe_plain_name(std::string_view name);
// A relative path below its folder: not empty, not absolute, no ".." or
// drive-letter component, no NUL byte.
bool is_safe_relative_path(std::string_view path);

}  // namespace vyr::data
