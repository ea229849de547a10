/*
 * Checks generated cities both directly, through their street names, gang crews and police, and
 * through the text dump made from them. The first two tests load the synthetic install's tables,
 * generate a city with the default parameters and then inspect it. The last one fills a small map
 * by hand instead, so that each dump line it expects follows from values set in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "citygen/new_world.h"
#include "data/tables/economic_model.h"
#include "game/assets/app_assets.h"
#include "game/citygen/citygen_dump.h"
#include "tests/game/citygen/install_tables.h"
#include "synth/install/synth_install.h"
#include "tests/support/lines.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

// Keeps the loaded tables together with the parameters and the city made from them. The
// constructor does the loading with both output streams captured, so a test can start its own
// capture afterwards.
struct InstallCity : test::InstallTables {
  InstallCity() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    load();
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }
  core::CityParams params;
  std::optional<core::GeneratedCity> city;
  // This hides the base's two-argument generate, so the call has to name the base.
  void generate() { InstallTables::generate(city, params); }
};

using test::lines_of;

TEST(NewCity, SeedOneFromTheSyntheticInstall) {
  InstallCity c;
  ASSERT_TRUE(c.economy.ok);
  ASSERT_TRUE(c.assets.location_table.has_value());
  // The two leading spaces of the third avenue must survive: the reader does not trim names.
  EXPECT_EQ(c.avenues, (std::vector<std::string>{"Elm Avenue", "Oak Avenue", "  Birch Avenue", "Cedar Avenue"}));
  EXPECT_EQ(c.streets, (std::vector<std::string>{"First Street", "Second Street", "Third Street", "Market Street"}));
  c.generate();
  ASSERT_TRUE(c.city.has_value());
  const core::GeneratedCity& city = *c.city;
  EXPECT_GT(city.business_masters, 0);
  ASSERT_EQ(city.gangs.size(), 4u);
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_GE(city.gangs[g].hq_x, 0) << g;
    EXPECT_FALSE(city.gangs[g].name.empty()) << g;
    std::size_t crew = 0, managers = 0;
    for (const core::Entity& e : city.persons) {
      // Each comparison adds 0 or 1. A crew member's class depends on the gang, so gang 2 is
      // counted by class 8, while the manager has class 15 in every gang.
      crew += e.gang == static_cast<std::int32_t>(g) && e.entity_class == 6 + g;
      managers += e.gang == static_cast<std::int32_t>(g) && e.subtype == 28 && e.entity_class == 15;
    }
    EXPECT_EQ(crew, 6u) << g;
    EXPECT_EQ(managers, 1u) << g;
  }
  std::size_t police = 0;
  for (const core::Entity& e : city.persons) police += e.subtype == 17;
  EXPECT_GT(police, 0u) << "a precinct";
  for (const std::string& name : city.avenue_names)
    EXPECT_NE(std::find(c.avenues.begin(), c.avenues.end(), name), c.avenues.end()) << name;
}

TEST(CitygenDump, BlockLinesRunRowByRowAndRunsAgree) {
  InstallCity c;
  c.generate();
  ASSERT_TRUE(c.city.has_value());
  const std::string path = (c.dir.path() / "dump.txt").string();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(dump_citygen(path, c.params, *c.city));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[citygen] block map -> " + path + "\n");
  const auto first = test::read_file_bytes(path);
  const std::vector<std::string> lines = lines_of(std::string(first.begin(), first.end()));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "seed 1 w 40 h 32 layout " + std::to_string(c.city->layout));
  std::vector<std::string> blocks;
  for (const std::string& l : lines)
    if (l.rfind("b ", 0) == 0) blocks.push_back(l);
  ASSERT_EQ(blocks.size(), 1280u);
  EXPECT_EQ(blocks[0].substr(0, 6), "b 0 0 ");
  EXPECT_EQ(blocks[40].substr(0, 6), "b 0 1 ");

  // The second city comes from the same parameters and tables, and its dump must match the first
  // byte for byte.
  c.city.reset();
  c.generate();
  const std::string again = (c.dir.path() / "again.txt").string();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(dump_citygen(again, c.params, *c.city));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(test::read_file_bytes(again), first);
}

TEST(CitygenDump, SmallCityWithoutRailOrCivicAndAnUnwritablePath) {
  core::GeneratedCity city;
  std::vector<core::Cell> cells(12 * 12 * 25);
  for (std::size_t b = 0; b < 144; ++b)
    for (std::size_t i = 0; i < 25; ++i) {
      core::Cell& cell = cells[b * 25 + i];
      // Cells lie block by block, 25 to a block, row by row inside it. For b = 13 and i = 7 the
      // block is (1, 1) and the cell is x = 5 + 2 = 7, y = 5 + 1 = 6.
      cell.x = static_cast<std::uint16_t>(b % 12 * 5 + i % 5);
      cell.y = static_cast<std::uint16_t>(b / 12 * 5 + i / 5);
    }
  // The kind layer has ten entries for 144 blocks: block 0 prints its 4, and the last block, past
  // the layer's end, prints 58.
  city.map = core::CellMap(12, 12, std::move(cells), std::vector<std::int32_t>(10, 4));
  city.rail_column = 12;
  core::CityParams p;
  p.width = p.height = 12;
  std::vector<std::string> lines = lines_of(citygen_dump_text(p, city));
  EXPECT_EQ(lines[2], "rail 12 station -1");
  EXPECT_EQ(lines[3], "avenues -1 -1 -1 -1 / -1 -1 -1 -1");
  EXPECT_EQ(lines.back(), "b 11 11 58 58");  // a kind layer shorter than the map
  EXPECT_EQ(lines[5], "b 0 0 4 58");

  // A charity building without a variant reports whether a neighbour is
  // part of it.
  core::Cell* charity = city.map.cell_at(7, 7);
  charity->kind = 7;
  core::Cell* part = city.map.cell_at(7, 8);
  // Anchoring the cell below to (7, 7) makes it part of the building, which gives the closing 1 in
  // the first civic line; the kind 6 cell gets a dash there.
  part->anchor_x = 7;
  part->anchor_y = 7;
  city.map.cell_at(20, 20)->kind = 6;
  lines = lines_of(citygen_dump_text(p, city));
  EXPECT_EQ(lines[lines.size() - 2], "civic 7 7 7 1");
  EXPECT_EQ(lines.back(), "civic 6 20 20 -");

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dump_citygen("/nonexistent-folder/dump.txt", p, city));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // A result of 0 means the message starts with this text; whatever follows the last colon is left
  // unchecked.
  EXPECT_EQ(err.rfind("[citygen] block map write failed -> /nonexistent-folder/dump.txt: ", 0), 0u) << err;
}

}  // namespace
}  // namespace vyr::game
