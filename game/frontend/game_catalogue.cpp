/*
 * Builds the lists behind the scenario, tutorial and load menus from the install's folders and the
 * program's own save folder. Entries travel as string keys whose prefix tells their kind: original
 * save, own save, tutorial or new city, with a bare key for a scenario. GameCatalogue::build
 * scans, filters and sorts the keys once; list_own_saves can then be run again to refresh the own
 * saves and rebuild the load list on top of the original ones. entry_label turns a key into menu
 * text from the dates, labels and title lists gathered earlier, and original_summary reads an
 * original save on first request and caches it.
 */
#include "game/frontend/game_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/tables/data_ids.h"
#include "data/tables/text_table.h"
#include "game/ui/book/save_slots.h"
#include "platform/data_path.h"
#include "platform/date_time.h"
#include "platform/folder_list.h"
#include "present/text/cp1252.h"
#include "save/save_peek.h"

namespace vyr::game {
namespace fs = std::filesystem;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The regular files of a folder of the install (found without regard to case).
std::vector<platform::FolderFile> install_folder(const fs::path& game_root, std::string_view folder) {
  const auto found = resolve_data_path(game_root, folder);
  // A missing folder counts as an empty one, so the scans simply find nothing there.
  if (!found) return {};
  return platform::list_regular_files(*found);
}

// The files of an install folder whose lower-cased extension is ".dat", by
// their names without it.
std::vector<std::string> dat_stems(const fs::path& game_root, std::string_view folder, std::string_view prefix) {
  std::vector<std::string> keys;
  for (const platform::FolderFile& file : install_folder(game_root, folder)) {
    const fs::path name(file.name);
    // Just the extension is compared in lower case: "Town.DAT" is accepted and gives the key
    // "Town", with its own capitals kept.
    if (to_lower_ascii(name.extension().string()) == ".dat") keys.push_back(std::string(prefix) + name.stem().string());
  }
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) { return natural_less(a, b); });
  return keys;
}

std::optional<data::ScenarioList> read_list(const fs::path& game_root, std::uint32_t id, const char* path) {
  const data::TextFile file = data::open_text_table(game_root, data::data_path(id, path));
  // An unreadable, empty or malformed list comes back as nothing, and build then works from the
  // files alone.
  if (file.status != data::kRead || file.text.empty()) return std::nullopt;
  data::ScenarioList list = data::load_scenario_list(file.text);
  if (!list.ok) return std::nullopt;
  return list;
}

bool printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // Through unsigned char, bytes from 128 up compare as large numbers on every platform and fail
    // the upper bound. An empty text passes.
    const auto b = static_cast<unsigned char>(c);
    return b >= 32 && b <= 126;
  });
}

std::string display_name(const std::string& file_name) { return utf8_to_cp1252(file_name); }

// Removes the prefix once, and leaves a text without it unchanged.
std::string strip_prefix(std::string text, std::string_view prefix) {
  if (text.starts_with(prefix)) text.erase(0, prefix.size());
  return text;
}

struct OwnSave {
  platform::FolderFile file;
  std::optional<fs::file_time_type> time;  // nothing: unreadable, counts as the earliest
};

// A missing time is never newer, and two missing times are newer neither way round, which leaves
// the order to the caller's tie-break.
bool newer(const std::optional<fs::file_time_type>& a, const std::optional<fs::file_time_type>& b) {
  if (!a) return false;
  return !b || *a > *b;
}

}  // namespace

// Orders names with digit runs compared as numbers, so "map2" comes before "map10". Letters
// compare without regard to ASCII case.
bool natural_less(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      std::size_t k = i;
      while (k < a.size() && is_digit(a[k])) ++k;
      std::size_t l = j;
      while (l < b.size() && is_digit(b[l])) ++l;
      // Leading zeros are skipped so that they don't count towards the number's length: "007" and
      // "7" are equal at this point.
      std::size_t ai = i;
      while (ai < k && a[ai] == '0') ++ai;
      std::size_t bj = j;
      while (bj < l && b[bj] == '0') ++bj;
      // Without leading zeros, the run with fewer digits is the smaller number. Comparing digits
      // instead of converting them means a long run cannot overflow.
      if (k - ai != l - bj) return k - ai < l - bj;
      for (std::size_t t = 0; t < k - ai; ++t)
        if (a[ai + t] != b[bj + t]) return a[ai + t] < b[bj + t];
      i = k;
      j = l;
      continue;
    }
    // The signed cast fixes the order of bytes from 128 up on every platform: they are negative
    // and sort before ASCII.
    const auto ca = static_cast<signed char>(lower(a[i]));
    const auto cb = static_cast<signed char>(lower(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // Of two names equal so far, the one that ended first comes first; when
  // both ended, the shorter whole name. Deciding by length alone when only
  // one has ended would not be a consistent order for the sort.
  const bool a_ended = i == a.size();
  const bool b_ended = j == b.size();
  if (a_ended != b_ended) return a_ended;
  // Reached when the names differ at most in case or leading zeros: "map2" comes before "map02"
  // because it is shorter.
  return a.size() < b.size();
}

// Leaves the bare scenario keys, in the order they came.
std::vector<std::string> scenario_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& key : keys)
    if (!key.starts_with(kSavePrefix) && !key.starts_with(kNewPrefix)) out.push_back(key);
  return out;
}

// Accepts a dot, a zero and one or two more digits with a value from 1 to 12. ".01" is slot 1 and
// ".012" slot 12, while ".12", ".00" and ".013" are refused.
bool original_save_slot(std::string_view extension) {
  if (extension.size() != 3 && extension.size() != 4) return false;
  if (extension[0] != '.' || extension[1] != '0') return false;
  int value = 0;
  for (std::size_t i = 2; i < extension.size(); ++i) {
    if (!is_digit(extension[i])) return false;
    value = value * 10 + (extension[i] - '0');
  }
  return value >= 1 && value <= 12;
}

std::string format_file_date(fs::file_time_type time) {
  const auto calendar = platform::local_calendar(platform::unix_seconds(time));
  if (!calendar) return {};
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", calendar->tm_mday, calendar->tm_mon + 1,
                calendar->tm_year + 1900);
  return text;
}

std::vector<std::string> GameCatalogue::scan_scenarios(const fs::path& game_root) {
  return dat_stems(game_root, "Scenarios", "");
}

std::vector<std::string> GameCatalogue::scan_tutorials(const fs::path& game_root) {
  return dat_stems(game_root, "Tutorials", kTutorialPrefix);
}

std::vector<std::string> GameCatalogue::scan_original_saves(const fs::path& game_root) {
  std::vector<std::string> keys;
  // The key keeps the whole file name, extension included, because the slot number is in the
  // extension and the file is found again from the key.
  for (const platform::FolderFile& file : install_folder(game_root, "Saved Games"))
    if (original_save_slot(fs::path(file.name).extension().string())) keys.push_back(std::string(kSavePrefix) + file.name);
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) { return natural_less(a, b); });
  return keys;
}

GameCatalogue GameCatalogue::build(const fs::path& game_root, const std::string& default_scene) {
  GameCatalogue c(game_root);
  std::vector<std::string> d = scan_scenarios(game_root);
  // Tested before the saves are added, so an install without scenario files still offers the
  // default scene even when it has saves.
  if (d.empty()) d.push_back(default_scene);
  for (std::string& key : scan_original_saves(game_root)) d.push_back(std::move(key));

  c.scenario_info = read_list(game_root, data::kScenarioListId, "Data\\Scenario.txt");
  c.tutorial_info = read_list(game_root, data::kTutorialListId, "Data\\Tutorial.txt");

  // Tutorials: those the list names (when their files exist) in its order,
  // then the files it does not name.
  if (c.tutorial_info) {
    for (const data::ScenarioListEntry& entry : c.tutorial_info->entries) {
      // The list may name files with an extension. It is cut at the last dot, since ".dat" is
      // added again for the lookup and the keys carry none.
      const std::size_t dot = entry.file.rfind('.');
      const std::string name = dot == std::string::npos ? entry.file : entry.file.substr(0, dot);
      if (resolve_data_path(game_root, "Tutorials/" + name + ".dat"))
        c.tutorials.push_back(std::string(kTutorialPrefix) + name);
    }
  }
  for (std::string& key : scan_tutorials(game_root)) {
    // Files the list names were already added above, in the list's order.
    if (c.tutorial_info && data::find_dat_entry(*c.tutorial_info, key.substr(kTutorialPrefix.size()))) continue;
    c.tutorials.push_back(std::move(key));
  }

  // Scenario filter: the list's scenarios, or without a list every file but
  // the debugging left-overs; never a filter that leaves no scenario.
  static constexpr std::array<std::string_view, 6> kDebugSuffixes = {".orig",     "_bisect", "_zero",
                                                                     "_selftest", "_stock",  "_broken"};
  std::vector<std::string> f;
  // Tells whether a scenario passed. Saves skip the filter and don't count, or a folder with saves
  // could lose all its scenarios.
  bool bare_passed = false;
  for (const std::string& key : d) {
    if (key.starts_with(kSavePrefix) || key.starts_with(kTutorialPrefix)) {
      f.push_back(key);
      continue;
    }
    bool pass = false;
    if (c.scenario_info) {
      pass = data::find_dat_entry(*c.scenario_info, key) != nullptr;
    } else {
      const std::string lowered = to_lower_ascii(key);
      pass = std::none_of(kDebugSuffixes.begin(), kDebugSuffixes.end(),
                          [&](std::string_view s) { return std::string_view(lowered).ends_with(s); });
    }
    if (pass) {
      f.push_back(key);
      bare_passed = true;
    }
  }
  // If no scenario passed, the filtered list is dropped and d stays whole, for example when the
  // list names none of the files present.
  if (bare_passed) d = std::move(f);

  for (const std::string& key : d) {
    if (!key.starts_with(kSavePrefix)) continue;
    const auto path = resolve_data_path(game_root, "Saved Games/" + key.substr(kSavePrefix.size()));
    // A save whose file or time cannot be read gets no date, and entry_label falls back to the
    // "[SAVE]" form.
    if (!path) continue;
    if (const auto time = platform::file_write_time(*path)) c.original_dates[key] = format_file_date(*time);
  }
  for (const std::string& key : d)
    if (key.starts_with(kSavePrefix)) c.original_saves.push_back(key);

  // Must come after original_saves is filled, because the load list starts as a copy of it.
  c.list_own_saves();

  for (const platform::FolderFile& file : platform::list_regular_files(ui::book::kSaveFolder)) {
    const auto size = platform::file_byte_size(file.path);
    if (size && *size == 0)
      std::printf(
          "[save] NOTE: saves/%s is a 0-byte carrier - likely a pre-fix save trapped in an NTFS alternate data "
          "stream (inspect: Get-Item -Stream *)\n",
          file.name.c_str());
  }

  c.has_own_save = !latest_own_save().empty();
  c.scenarios = scenario_keys(d);
  return c;
}

void GameCatalogue::list_own_saves() {
  // Everything derived from the save folder is dropped first, so a second call leaves no labels of
  // deleted files. The cached summaries of original saves go too and are read again on request.
  original_summaries.clear();
  own_save_labels.clear();
  invalid_saves.clear();
  load_list = original_saves;

  std::vector<OwnSave> saves;
  for (platform::FolderFile& file : platform::list_regular_files(ui::book::kSaveFolder)) {
    const std::string extension = fs::path(file.name).extension().string();
    // Own saves are ".vyrsave" files, and files with an original slot extension from ".01" to
    // ".012" are listed beside them.
    if (extension != ".vyrsave" && !original_save_slot(extension)) continue;
    const auto time = platform::file_write_time(file.path);
    saves.push_back({std::move(file), time});
  }
  // Newest first; equal times by name, so the list is the same on every run.
  std::sort(saves.begin(), saves.end(), [](const OwnSave& a, const OwnSave& b) {
    if (newer(a.time, b.time)) return true;
    if (newer(b.time, a.time)) return false;
    return a.file.name < b.file.name;
  });

  for (const OwnSave& save : saves) {
    const std::string& name = save.file.name;
    const std::string key = std::string(kOwnSavePrefix) + name;
    std::string stored;
    std::uint32_t week = 0;
    std::string label;
    if (!core::peek_save_header(std::string(ui::book::kSaveFolder) + "/" + name, &stored, &week) ||
        !printable(stored)) {
      // A file with a bad header or an unprintable name stays in the list, marked invalid, and its
      // key is kept in invalid_saves so that it can be told apart.
      invalid_saves.insert(key);
      label = display_name(name) + " (invalid)";
    } else {
      const std::string shown = strip_prefix(strip_prefix(stored, kSavePrefix), kTutorialPrefix);
      // The stored week counts from 0, so week 0 is shown as "Week 1". Widening before the
      // addition keeps the largest 32-bit week from wrapping to 0.
      label = shown + " - Week " + std::to_string(static_cast<std::uint64_t>(week) + 1);
      const bool autosave = name.starts_with("auto_") || ui::book::is_original_save_name(name);
      const std::string stem = fs::path(name).stem().string();
      if (autosave) {
        label += " (auto)";
      } else if (stem != core::sanitize_save_name(shown) && stem != core::sanitize_save_name(stored)) {
        label += " [" + display_name(name) + "]";
      }
    }
    // Without a readable time the brackets stay empty, and the rest of the label is unchanged.
    own_save_labels[key] = "[" + (save.time ? format_file_date(*save.time) : std::string()) + "] - " + label;
    load_list.push_back(key);
  }
}

// Picks the newest automatic save, in either naming form, and ignores saves the player named. An
// empty path means there is none.
fs::path GameCatalogue::latest_own_save() {
  std::optional<OwnSave> best;
  for (platform::FolderFile& file : platform::list_regular_files(ui::book::kSaveFolder)) {
    const bool own_auto = file.name.starts_with("auto_") && fs::path(file.name).extension() == ".vyrsave";
    if (!own_auto && !ui::book::is_original_save_name(file.name)) continue;
    OwnSave candidate{std::move(file), std::nullopt};
    candidate.time = platform::file_write_time(candidate.file.path);
    // The first candidate is taken even without a time. A later one must be strictly newer, so at
    // equal times the file listed first stays.
    if (!best || newer(candidate.time, best->time)) best = std::move(candidate);
  }
  if (!best) return {};
  return fs::path(ui::book::kSaveFolder) / best->file.name;
}

// The reference points into the cache, so it must not be kept across list_own_saves, which clears
// it.
const data::OriginalSaveSummary& GameCatalogue::original_summary(const std::string& key) {
  const auto found = original_summaries.find(key);
  if (found != original_summaries.end()) return found->second;
  data::OriginalSaveSummary summary;
  // The length test keeps substr from starting past the end of a short key. The prefix itself is
  // taken for granted here.
  const std::string file = key.size() > kSavePrefix.size() ? key.substr(kSavePrefix.size()) : std::string();
  if (const auto bytes = read_data_file(game_root.get(), "Saved Games/" + file))
    summary = data::read_original_save_summary(*bytes);
  // An empty summary is cached as well, so a file that cannot be read is not tried again on each
  // request.
  return original_summaries.emplace(key, std::move(summary)).first->second;
}

std::string GameCatalogue::entry_label(const std::string& key) const {
  if (key.starts_with(kNewPrefix)) return "NEW CITY  (random map)";
  if (key.starts_with(kSavePrefix)) {
    const std::string rest = key.substr(kSavePrefix.size());
    // Cuts at the first dot: "City.003" is shown as "City", and a name without a dot stays whole.
    const std::string base = rest.substr(0, rest.find('.'));
    const auto date = original_dates.find(key);
    if (date != original_dates.end()) return "[" + date->second + "] - " + base + " (original)";
    return "[SAVE] " + base + " (original)";
  }
  if (key.starts_with(kOwnSavePrefix)) {
    const auto label = own_save_labels.find(key);
    // A key that list_own_saves has not labelled is shown by its file name.
    return label != own_save_labels.end() ? label->second : key.substr(kOwnSavePrefix.size());
  }
  if (key.starts_with(kTutorialPrefix)) {
    const std::string name = key.substr(kTutorialPrefix.size());
    if (tutorial_info)
      if (const auto* entry = data::find_dat_entry(*tutorial_info, name)) return entry->title;
    return "[TUTORIAL] " + name;
  }
  // Bare keys arrive here. A scenario in the list shows its title with the key in brackets, and
  // another shows the key alone.
  if (scenario_info)
    if (const auto* entry = data::find_dat_entry(*scenario_info, key)) return entry->title + "  (" + key + ")";
  return key;
}

}  // namespace vyr::game
