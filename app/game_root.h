#pragma once
// Which folder holds the 1998 game, and where an installed copy of this
// program keeps its saves, settings and logs. Nothing here prints: every
// failure gives an empty or absent result and the caller decides.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace vyr::game {

// The marker "installed.ini" beside the executable.
struct InstalledIni {
  bool present = false;          // the file exists and could be opened
  std::filesystem::path root;    // its GameRoot value; empty when none
};

// The default install folder of the 1998 game, as written ("C:/..."), and as
// a path of this system (inside the Wine prefix when there is one).
inline constexpr std::string_view kDefaultGameRootText = "C:/Games/Ostrevane";
std::filesystem::path default_game_root();

std::filesystem::path exe_directory();
InstalledIni read_installed_ini(const std::filesystem::path& exe_dir);
// The GameRoot value of an "installed.ini" text.
std::optional<std::filesystem::path> parse_game_root_line(std::string_view text);

// A string value of the registry as a folder, trailing separators dropped
// (but "C:\" keeps its own), mapped into the Wine prefix.
std::optional<std::filesystem::path> read_registry_path(platform::RegistryHive hive, std::string_view key,
                                                        std::string_view value_name);
// Every registry candidate that could be read, in the fixed order, duplicates kept.
std::vector<std::filesystem::path> registry_game_roots();

// Not empty, an existing folder, and the palette and location tile files
// resolve under it (in any letter case).
bool is_valid_game_root(const std::filesystem::path& folder);
std::optional<std::filesystem::path> first_valid_game_root(const std::vector<std::filesystem::path>& candidates);
// installed.ini, the default folder, the registry, then the unchecked
// fallbacks; always gives a folder.
std::filesystem::path resolve_game_root(const InstalledIni& ini);

// The per-user folder ("Marrowdale" under the roaming application data), or empty.
std::filesystem::path user_data_folder();
// Takes over the older sibling folder "Dunmere" once, by renaming, when the
// per-user folder does not exist yet.
void migrate_user_folder(const std::filesystem::path& user_folder);

}  // namespace vyr::game
