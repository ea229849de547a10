#pragma once
// The front end's lists: "Data\\Scenario.txt" and "Data\\Tutorial.txt" give
// each scenario or tutorial a title, a description and the ".dat" file it
// starts; "Tutorials\\Tutorial1.txt" lists the overview's pages, each a
// picture and a narration.
//
// Entries whose file names would lead out of their folder are dropped.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/data_ids.h"

namespace vyr::data {

struct ScenarioListEntry {
  std::string title;
  std::string description;  // '~' of the file turned into line feeds
  std::string file;         // the ".dat" file name as written
};

struct ScenarioList {
  std::vector<ScenarioListEntry> entries;  // 1 to 1000
  bool ok = false;
};

struct TutorialPage {
  std::string picture;    // BMP under the game folder
  std::string narration;  // WAV under the game folder
};

struct TutorialScript {
  std::vector<TutorialPage> pages;  // 1 to 1000
  bool ok = false;
};

// A count, then per entry a title of one or more words, a description in
// square brackets and the file name.
ScenarioList load_scenario_list(std::string_view text);
// The first entry whose file is `name` + ".dat", without regard to case.
const ScenarioListEntry* find_dat_entry(const ScenarioList& list, std::string_view name);
// A count, then per page a picture field and a narration field.
TutorialScript load_tutorial_script(std::string_view text);

// Words split at white space; '#' starts a comment up to the line feed.
std::vector<std::string> tokenize_words(std::string_view text);
// The next field from `pos`: white space and '#' lines skipped, up to the
// next tab or line end, trailing white space cut; `pos` stays at the end.
std::optional<std::string> next_text_field(std::string_view text, std::size_t& pos);

}  // namespace vyr::data
