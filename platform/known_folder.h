#pragma once
// The user's folders: home, roaming application data and temporary files.
#include <filesystem>
#include <optional>

namespace vyr::platform {

// $HOME, else the password database's home folder; nothing when neither
// gives an absolute path.
std::optional<std::filesystem::path> home_folder();

// Where per-user application data roams: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share; nothing when there is no home.
std::optional<std::filesystem::path> roaming_app_data();

// The user's temporary folder: $TMPDIR when it is an absolute path, else /tmp.
std::filesystem::path temp_folder();

}  // namespace vyr::platform
