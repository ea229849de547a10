/*
 * Finds the folder with the game data by trying several sources in turn and testing each for a few
 * files that have to be there. Text from installed.ini and from the registry is trimmed of
 * trailing separators and mapped to a path of this system before it is tested. The per-user folder
 * at the end is separate from that search.
 */
#include "app/game_root.h"

#include <iterator>
#include <system_error>

#include "app/settings.h"
#include "platform/data_path.h"
#include "platform/exe_dir.h"
#include "platform/file_read.h"
#include "platform/known_folder.h"
#include "platform/registry.h"

namespace vyr::game {

namespace {

// Where the storefront, the 1998 game's installer and the game itself record
// the install, tried under the machine hive and then the user's.
struct RegistryCandidate {
  std::string_view key;
  std::string_view value;
};
// The order matters when several entries hold a valid folder, because the first valid one wins.
constexpr RegistryCandidate kCandidates[] = {
    {"SOFTWARE\\Storefront\\Games\\Ostrevane", "PATH"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ostrevane_is1", "InstallLocation"},
    {"SOFTWARE\\Fernwick\\Ostrevane", "PATH"},
};

bool iequals_ascii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && to_lower_ascii(a) == to_lower_ascii(b);
}

// Stopping at three characters keeps "C:\" a root folder; "C:" alone would mean the drive's
// current folder.
void drop_trailing_separators(std::string& value) {
  while (value.size() > 3 && (value.back() == '\\' || value.back() == '/')) value.pop_back();
}

}  // namespace

std::filesystem::path default_game_root() { return platform::map_windows_path(kDefaultGameRootText); }

std::filesystem::path exe_directory() {
  const auto exe = platform::executable_path();
  if (exe.empty()) return {};
  return exe.parent_path();
}

InstalledIni read_installed_ini(const std::filesystem::path& exe_dir) {
  InstalledIni ini;
  if (exe_dir.empty()) return ini;
  const auto bytes = platform::read_whole_file(exe_dir / "installed.ini");
  if (!bytes) return ini;
  const std::string text(bytes->begin(), bytes->end());
  // A readable file without a GameRoot line leaves present true and root empty, and
  // resolve_game_root then passes it over.
  ini.present = true;
  // A Windows folder (the file may come from the 1998 game's own machine)
  // resolves inside the Wine prefix like the registry's values.
  if (auto root = parse_game_root_line(text)) ini.root = platform::map_windows_path(root->string());
  return ini;
}

std::optional<std::filesystem::path> parse_game_root_line(std::string_view text) {
  // Left in place, a UTF-8 byte order mark would become part of the first key and keep it from
  // matching.
  if (text.size() > 2 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = trim_ascii(text.substr(pos, end - pos));
    // On a last line without a newline, end is the text's size, so pos moves one past it and the
    // loop stops.
    pos = end + 1;
    // Section headers are skipped and not remembered, so GameRoot counts under whichever section
    // it stands.
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (!iequals_ascii(trim_ascii(std::string_view(line).substr(0, eq)), "GameRoot")) continue;
    std::string value = trim_ascii(std::string_view(line).substr(eq + 1));
    // The size test keeps a single quote character from serving as both the opening and the
    // closing one.
    if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    drop_trailing_separators(value);
    // The first GameRoot line decides: an empty value ends the search even if a later line has a
    // folder.
    if (value.empty()) return std::nullopt;
    return std::filesystem::path(value);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> read_registry_path(platform::RegistryHive hive, std::string_view key,
                                                        std::string_view value_name) {
  const auto values = platform::read_registry_key(hive, key);
  if (!values) return std::nullopt;
  for (const auto& v : *values) {
    if (!iequals_ascii(v.name, value_name)) continue;
    if (v.type != platform::kRegString && v.type != platform::kRegExpandString) return std::nullopt;
    // The data may include terminating NULs, which would hide a trailing separator from the step
    // below.
    std::string text(v.data.begin(), v.data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    // Expansion comes before the separators are dropped, as an expanded variable may itself end in
    // one.
    if (v.type == platform::kRegExpandString) text = platform::expand_registry_string(text);
    drop_trailing_separators(text);
    if (text.empty()) return std::nullopt;
    return platform::map_windows_path(text);
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> registry_game_roots() {
  std::vector<std::filesystem::path> roots;
  for (const auto hive : {platform::RegistryHive::LocalMachine, platform::RegistryHive::CurrentUser}) {
    for (const auto& c : kCandidates) {
      if (auto p = read_registry_path(hive, c.key, c.value)) roots.push_back(std::move(*p));
    }
  }
  return roots;
}

bool is_valid_game_root(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  for (const char* file : {"Graphics/game.pal", "Graphics/Map Graphics/locations.tyl",
                           "Graphics/Map Graphics/locations.dat"}) {
    if (!resolve_data_path(folder, file)) return false;
  }
  return true;
}

std::optional<std::filesystem::path> first_valid_game_root(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& c : candidates) {
    if (is_valid_game_root(c)) return c;
  }
  return std::nullopt;
}

std::filesystem::path resolve_game_root(const InstalledIni& ini) {
  if (ini.present && is_valid_game_root(ini.root)) return ini.root;
  const auto fallback = default_game_root();
  if (is_valid_game_root(fallback)) return fallback;
  if (auto found = first_valid_game_root(registry_game_roots())) return *found;
  // Nothing passed the test, so the folder the user's ini names is preferred to the default.
  // Callers must still expect a root without game files.
  if (ini.present && !ini.root.empty()) return ini.root;
  return fallback;
}

std::filesystem::path user_data_folder() {
  const auto base = platform::roaming_app_data();
  if (!base || base->empty()) return {};
  return *base / "Marrowdale";
}

void migrate_user_folder(const std::filesystem::path& user_folder) {
  if (user_folder.empty()) return;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(user_folder, ec);
  // Links are not followed, so a dangling link counts as existing. A failed query gives a type
  // other than not_found and also stops here.
  if (status.type() != std::filesystem::file_type::not_found) return;
  const auto sibling = user_folder.parent_path() / "Dunmere";
  // The error code is dropped: if the rename fails, the old folder stays where it is.
  if (std::filesystem::is_directory(sibling, ec)) std::filesystem::rename(sibling, user_folder, ec);
}

}  // namespace vyr::game
