#pragma once
// The program's one persistent configuration: an ordered list of key/value
// texts kept in "settings.ini" in the working folder. Every change through
// set_int or set_string rewrites the whole file at once; nothing is saved at
// exit.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vyr::game {

// The text without leading and trailing space, tab, line feed, vertical tab,
// form feed and carriage return.
std::string trim_ascii(std::string_view text);

class Settings {
 public:
  // Takes the path and reads the file at once; an absent or unreadable file
  // gives an empty store with `existed` false.
  explicit Settings(std::filesystem::path path);

  // The stored value, or null.
  const std::string* find(std::string_view key) const;
  std::int32_t get_int(std::string_view key, std::int32_t fallback) const;
  std::string get_string(std::string_view key, std::string_view fallback) const;

  // Insert or replace, without saving. Refuses (returns false) a key that is
  // empty, holds '=' or a line feed, or begins or ends with white space, and
  // a value holding a line feed: either would come back from the file as a
  // different entry. A key beginning with '#' or ';' is saved after one
  // blank so that it does not read back as a comment.
  bool set(std::string_view key, std::string_view value);
  // set, then save; false when refused or when the save failed.
  bool set_int(std::string_view key, std::int32_t value);
  bool set_string(std::string_view key, std::string_view value);
  // Writes the whole file (two comment lines, then one line per entry in
  // store order) by atomic replacement.
  bool save() const;
  // The text save writes, and the reading of such a text into the store
  // (what the constructor does with the file's bytes).
  std::string file_text() const;
  void load_text(std::string_view text);

  // Seeds the store from the 1998 game's registry values; the number added.
  // Saves once when anything was added.
  std::int32_t import_registry();
  // Adds one imported value unless skipped (multiplayer defaults, keys the
  // store already has, or a refused key or value); no save.
  bool add_imported(std::string_view name, std::string_view value);

  static bool valid_key(std::string_view key);
  static bool valid_value(std::string_view value);

  std::filesystem::path path;
  bool existed = false;
  std::vector<std::pair<std::string, std::string>> entries;
};

// The four mixer values behind the effects and music volumes and mutes.
struct MixerSettings {
  std::int32_t sfx_volume = 200;  // 0..255
  std::int32_t cd_volume = 100;   // 0..255, the music
  bool sfx_mute = false;
  bool cd_mute = false;
};

// Writes the four defaults first when MIXER_SFX_VOLUME is not stored yet.
MixerSettings load_mixer_settings(Settings& settings);
void save_mixer_settings(Settings& settings, const MixerSettings& mixer);

}  // namespace vyr::game
