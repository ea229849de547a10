#pragma once
// Everything the front end can start, each named by a catalogue key:
//   "new:<seed>" or "new:random"  a generated city
//   "<name>"                      the install's "Scenarios\<name>.dat"
//   "tutorial:<name>"             the install's "Tutorials\<name>.dat"
//   "save:<file>"                 a 1998 save in the install's "Saved Games"
//   "vyrsave:<file>"              an own save in the working folder's "saves"
// with the label the menu shows for each key, the dates of the 1998 saves,
// the own saves with their validity, the newest own autosave and a cache of
// the 1998 saves' summaries.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/import/save_summary.h"
#include "data/tables/scenario_list.h"

namespace vyr::game {

// The prefixes of the catalogue keys, and the stored name of a generated city.
inline constexpr std::string_view kSavePrefix = "save:";
inline constexpr std::string_view kOwnSavePrefix = "vyrsave:";
inline constexpr std::string_view kTutorialPrefix = "tutorial:";
inline constexpr std::string_view kNewPrefix = "new:";
inline constexpr std::string_view kNewCityPrefix = "New City #";

class GameCatalogue {
 public:
  std::optional<data::ScenarioList> scenario_info;  // "Data\Scenario.txt", when it could be read
  std::optional<data::ScenarioList> tutorial_info;  // "Data\Tutorial.txt", likewise
  std::vector<std::string> scenarios;               // bare scenario keys
  std::vector<std::string> original_saves;          // "save:" keys in natural order
  std::vector<std::string> load_list;               // the 1998 saves, then own saves newest first
  std::vector<std::string> tutorials;
  std::set<std::string> invalid_saves;  // own saves whose header or stored name is unusable
  bool has_own_save = false;            // an own autosave existed when the catalogue was built
  std::reference_wrapper<const std::filesystem::path> game_root;
  std::map<std::string, std::string> original_dates;
  std::map<std::string, data::OriginalSaveSummary> original_summaries;
  std::map<std::string, std::string> own_save_labels;

  // The whole catalogue; default_scene stands in for an empty scenario list.
  // The game root is borrowed and must outlive the catalogue.
  static GameCatalogue build(const std::filesystem::path& game_root, const std::string& default_scene);

  std::string entry_label(const std::string& key) const;
  // The newest own autosave in "saves" ("auto_*.vyrsave" or a weekly
  // "Week <n>.011"/".012" file), or empty; the player's slot files never count.
  static std::filesystem::path latest_own_save();
  // Lists the own saves again: load_list, own_save_labels and invalid_saves
  // are rebuilt and the summary cache is emptied.
  void list_own_saves();
  // The summary of the 1998 save behind a "save:" key, decoded once and kept.
  const data::OriginalSaveSummary& original_summary(const std::string& key);

  static std::vector<std::string> scan_original_saves(const std::filesystem::path& game_root);
  static std::vector<std::string> scan_scenarios(const std::filesystem::path& game_root);
  static std::vector<std::string> scan_tutorials(const std::filesystem::path& game_root);

 private:
  explicit GameCatalogue(const std::filesystem::path& root) : game_root(root) {}
};

// Names with digit runs compared by value (Scene2 before Scene10), letters
// without regard to case; of names equal so far, the one that ends first,
// and then the shorter whole name, comes first (map1 before Map01).
bool natural_less(std::string_view a, std::string_view b);
// The keys without the "save:" and "new:" ones, in order.
std::vector<std::string> scenario_keys(const std::vector<std::string>& keys);
// ".01" .. ".09", ".010", ".011", ".012" (a leading '.0', digits, value 1..12).
bool original_save_slot(std::string_view extension);
// "dd/mm/yyyy" of a file time in local time; empty when it cannot be converted.
std::string format_file_date(std::filesystem::file_time_type time);

}  // namespace vyr::game
