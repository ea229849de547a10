#pragma once
// The name under which an instance marks its working folder, so a second
// instance started from the same folder can warn that saves and settings
// are shared.
#include <optional>
#include <string>
#include <string_view>

namespace vyr::game {

// "Local\vyr_recode_" and 16 hex digits: the FNV-1a hash of the folder text
// with 'a'..'z' taken upper case; without a folder text, the basis alone.
std::string single_instance_mutex_name(std::optional<std::string_view> folder_text);

// The current folder as text, or nothing when it cannot be read.
std::optional<std::string> current_folder_text();

}  // namespace vyr::game
