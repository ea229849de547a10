#pragma once
// Resolution of the 1998 game's relative file names ("Graphics\game.pal")
// under the game folder, matching each component exactly first and then
// without regard to ASCII letter case. Absence is the only failure signal:
// every caller logs its own fallback.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::game {

// 'A'..'Z' folded to 'a'..'z'; every other byte unchanged.
std::string to_lower_ascii(std::string_view text);

// The real path of an existing file or folder under game_root, or nothing.
// An empty relative path (or one of only slashes and ".") is game_root itself.
std::optional<std::filesystem::path> resolve_data_path(const std::filesystem::path& game_root,
                                                       std::string_view relative);

// The whole file, unchanged; nothing when it cannot be resolved or opened.
std::optional<std::vector<std::uint8_t>> read_data_file(const std::filesystem::path& game_root,
                                                        std::string_view relative);

}  // namespace vyr::game
