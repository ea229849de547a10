// The tables of a synthetic game folder read back through the registry, as
// the asset loader and the front end open them.
#include <gtest/gtest.h>

#include "data/tables/action_table.h"
#include "data/tables/constants.h"
#include "data/tables/economic_model.h"
#include "data/tables/name_pool.h"
#include "data/tables/scenario_list.h"
#include "data/tables/small_tables.h"
#include "data/tables/sound_bank.h"
#include "data/tables/text_index.h"
#include "data/tables/text_table.h"
#include "synth/tables/install_writer.h"
#include "synth/tables/text_writer.h"
#include "synth/temp_dir.h"

namespace vyr::data {
namespace {

// Opens the scrambled tables with no key set, as at a fresh start. The first open has to work the
// key out from the table's own bytes, and the loads after it run on the key that it left behind.
TEST(TablesInstall, ScrambledInstallReadsWithARecoveredKey) {
  set_xtx_key(std::nullopt);
  test::TempDir dir;
  const XtxKey key = test::key_from_seed(2024);
  test::write_tables_install(dir.path(), key);
  // A registry entry keeps the name under which its table was last found, so an earlier test in
  // the same process can leave it on .xtx. The reset puts each entry back on its .txt name before
  // it is opened.
  for (const auto& [id, path] : std::vector<std::pair<std::uint32_t, std::string>>{
           {kActionsId, "graphics\\actions.txt"}, {kCartId, "Data\\CART.txt"},
           {kCharGenerationId, "data\\Character Generation.txt"}, {kHoodsId, "data\\Hoods.txt"}}) {
    test::reset_data_path(id, path);
  }
  const TextFile actions = open_text_table(dir.path(), data_path(kActionsId, "graphics\\actions.txt"));
  // Stops on a failed read, since the key check and the three loads below build on this first
  // table.
  ASSERT_EQ(actions.status, kRead) << actions.error_text();
  EXPECT_TRUE(load_action_table(actions.text).ok);
  // No call handed the key over, so finding it here shows that opening the actions table recovered
  // it and kept it.
  EXPECT_EQ(xtx_key(), key);
  EXPECT_TRUE(load_cart(open_text_table(dir.path(), data_path(kCartId, "Data\\CART.txt")).text).ok);
  EXPECT_TRUE(load_char_generation(open_text_table(dir.path(), data_path(kCharGenerationId, "data\\Character Generation.txt")).text).ok);
  EXPECT_TRUE(load_hoods(open_text_table(dir.path(), data_path(kHoodsId, "data\\Hoods.txt")).text).ok);

  // The loaders below take the Data folder itself, not the install root, although their registry
  // entries still begin with the folder name. Resolving it first lets the folder on disk have any
  // letter case.
  const std::string data_folder = resolve_case_insensitive(dir.path(), "Data").string();
  for (const auto& [id, name] : std::vector<std::pair<std::uint32_t, std::string>>{
           {kCrimeTableId, "crime"}, {kHitTableId, "Hit Table"}, {kDamageTableId, "Damage Table"},
           {kConstantsId, "Constants"}, {kEconomicsModelId, "economics"}, {kRunningCostsId, "RunningCosts"},
           {kIncomeGroupsId, "Income Groups"}, {kEmptyLandCostId, "Empty Land Cost"},
           {kMarketShareId, "Market Share"}, {kLandValueReductionsId, "Land Value Reductions"},
           {kIllegalEconomicsId, "illegal economics"}, {kIllegalProfitId, "illegal profit"}}) {
    test::reset_data_path(id, "Data\\" + name + ".txt");
  }
  // The four loads below share one report, so a message from any of them fails the check at the
  // end.
  LoadReport report;
  EXPECT_TRUE(load_crime_table(data_folder, &report));
  EXPECT_TRUE(load_hit_damage_tables(data_folder, &report));
  EXPECT_TRUE(load_constants(data_folder, &report).ok);
  EXPECT_TRUE(load_economic_model(data_folder, &report).ok);
  // front() may not be called on an empty vector. gtest evaluates the streamed part only when the
  // check fails, and then there is a message.
  EXPECT_TRUE(report.messages.empty()) << report.messages.front();
  // The key outlives the test, so it is cleared for those that run later.
  set_xtx_key(std::nullopt);
}

TEST(TablesInstall, ListsNamesSoundsAndHelp) {
  test::TempDir dir;
  test::write_tables_install(dir.path());
  test::reset_data_path(kScenarioListId, "Data\\Scenario.txt");
  const ScenarioList scenarios =
      load_scenario_list(open_text_table(dir.path(), data_path(kScenarioListId, "Data\\Scenario.txt")).text);
  ASSERT_TRUE(scenarios.ok);
  // An ASSERT because the next line dereferences the pointer. The entry is looked up by its file
  // name without the ending.
  ASSERT_NE(find_dat_entry(scenarios, "scene1"), nullptr);
  EXPECT_EQ(find_dat_entry(scenarios, "scene1")->description, "The docks are\nyours to take.");
  // load_text_file is given the path itself, not a registry entry, so there is nothing to reset
  // first.
  const TextFile script = load_text_file(dir.path(), "Tutorials\\Tutorial1.txt");
  EXPECT_EQ(load_tutorial_script(script.text).pages.size(), 2u);

  test::reset_data_path(kNamesDatId, "Data\\Names\\Names.dat");
  const TextFile names = open_text_table(dir.path(), data_path(kNamesDatId, "Data\\Names\\Names.dat"));
  ASSERT_EQ(names.status, kRead);
  // load_names takes bytes, so the text is copied character by character into a byte vector.
  EXPECT_TRUE(load_names(std::vector<std::uint8_t>(names.text.begin(), names.text.end())).ok);

  EXPECT_EQ(assets::load_sound_bank(resolve_case_insensitive(dir.path(), "Sound/Sound.dat").string()).clips.size(), 80u);
  const auto idx = resolve_case_insensitive(dir.path(), "Help/Help.idx").string();
  const auto dat = resolve_case_insensitive(dir.path(), "Help/Help.dat").string();
  EXPECT_EQ(assets::load_help(idx, dat).texts.at(0), "The gang page.\nDrag a man to give an order.");
}

}  // namespace
}  // namespace vyr::data
