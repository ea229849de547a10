#pragma once
// The part of a synthetic game folder that the tables layer reads: the Data
// tables, the name lists, the scenario and tutorial lists with the tutorial
// script, the action table, the sound bank and the help and tooltip pairs.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/xtx.h"

namespace vyr::test {

struct ListEntry {
  std::string title;
  std::string description;  // '~' marks a line break
  std::string file;
};
// A count, then "title [description] file" per entry.
std::string scenario_list_text(const std::vector<ListEntry>& entries);
// A count, then "picture<TAB>narration" per page.
std::string tutorial_script_text(const std::vector<std::pair<std::string, std::string>>& pages);

// Writes the files under `root`; with a key the Data tables and the action
// table are stored scrambled under their ".xtx" names.
void write_tables_install(const std::filesystem::path& root, std::optional<data::XtxKey> key = std::nullopt);

}  // namespace vyr::test
