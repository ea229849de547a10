/*
 * Lays out a small game folder on disk by taking content from the text and binary writers and
 * storing each piece at its path. The Data tables go through DataTables::write, the other files
 * through the local put helpers, which create missing parent folders and throw when a write fails.
 * The optional key affects just the Data tables and the action table; the remaining files are the
 * same with or without it.
 */
#include "synth/tables/install_writer.h"

#include <fstream>
#include <stdexcept>

#include "synth/media/street_sound_writer.h"
#include "synth/tables/binary_writer.h"
#include "synth/tables/text_writer.h"

namespace vyr::test {

namespace {

void put(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and makes write do nothing, so this one
  // check covers both cases.
  if (!out) throw std::runtime_error("write_tables_install: cannot write " + path.string());
}

void put(const std::filesystem::path& path, const std::string& text) {
  put(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

std::string scenario_list_text(const std::vector<ListEntry>& entries) {
  std::vector<std::string> lines = {"# title [description] file", std::to_string(entries.size())};
  // An entry becomes a line such as "Uptown [Money talks.] Scene2.dat", so the brackets are what
  // separates a title with spaces from the description.
  for (const auto& e : entries) lines.push_back(e.title + " [" + e.description + "] " + e.file);
  return text_lines(lines);
}

std::string tutorial_script_text(const std::vector<std::pair<std::string, std::string>>& pages) {
  std::vector<std::string> lines = {"# picture\tnarration", std::to_string(pages.size())};
  for (const auto& [picture, narration] : pages) lines.push_back(picture + "\t" + narration);
  return text_lines(lines);
}

void write_tables_install(const std::filesystem::path& root, std::optional<data::XtxKey> key) {
  valid_data_tables().write(root / "Data", key);
  // 663 values are 13 full rows of 51, so the table ends without a partial row.
  const std::string actions = action_table_text(663);
  // The action table lies outside the Data folder and is not part of DataTables, so the choice of
  // name and form that DataTables::write makes for its own files is repeated here.
  if (key) {
    put(root / "graphics" / "actions.xtx", scramble_xtx(actions, *key));
  } else {
    put(root / "graphics" / "actions.txt", actions);
  }
  put(root / "Data" / "Names" / "Names.dat", sample_names(2).file());
  put(root / "Data" / "Scenario.txt",
      scenario_list_text({{"Harbour Town", "The docks are~yours to take.", "Scene1.dat"},
                          {"Uptown", "Money talks.", "Scene2.dat"}}));
  put(root / "Data" / "Tutorial.txt", scenario_list_text({{"First Steps", "Hire~and fire.", "Tutorial1.dat"}}));
  put(root / "Tutorials" / "Tutorial1.txt",
      tutorial_script_text({{"Tutorials\\Page1.bmp", "Tutorials\\Page1.wav"},
                            {"Tutorials\\Page2.bmp", "Tutorials\\Page2.wav"}}));
  put(root / "Sound" / "Sound.dat", street_sound_bank().bytes());
  // The lengths 10, 8 and 13 give the index pairs (0, 10), (10, 8) and (18, 13).
  const TextIndexSpec tooltips{{"Hire a man", "Fire him", "Open the book"}};
  put(root / "Help" / "Tooltips.idx", tooltips.index());
  put(root / "Help" / "Tooltips.dat", tooltips.text());
  const TextIndexSpec help{{"The gang page.~Drag a man to give an order.", "The map page."}};
  put(root / "Help" / "Help.idx", help.index());
  put(root / "Help" / "Help.dat", help.text());
}

}  // namespace vyr::test
