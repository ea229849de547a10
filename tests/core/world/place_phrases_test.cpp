#include <gtest/gtest.h>

#include <string>

#include "core/world/place_phrases.h"
#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// A default-sized map (40 x 32 blocks) with streets C0..C40 and R0..R32.
struct PhraseWorld {
  World world;
  explicit PhraseWorld(std::uint32_t w = 40, std::uint32_t h = 32) {
    test::install_map(world, test::blank_map(w, h, std::vector<std::int32_t>(std::size_t{w} * h, 1)));
    for (std::uint32_t i = 0; i <= w; ++i) map().column_street_names.push_back("C" + std::to_string(i));
    for (std::uint32_t i = 0; i <= h; ++i) map().row_street_names.push_back("R" + std::to_string(i));
  }
  CellMap& map() { return *world.city_map(); }
  void block(std::uint32_t bx, std::uint32_t by, std::int32_t kind) {
    map().block_kind[by * map().blocks_w + bx] = kind;
    map().note_block_kind_change();
  }
  std::string at(std::int64_t x, std::int64_t y, bool parks = false) { return world.describe_place(x, y, parks); }
};

TEST(PlacePhrases, OrdinaryBlocksNameTheNearestCrossing) {
  PhraseWorld w;
  struct Case {
    int x, y;
    const char* phrase;
  };
  const Case cases[] = {
      {0, 0, "On the corner of C0 & R0"},      {4, 4, "On the corner of C1 & R1"},
      {2, 2, "the center of C0, R0, C1 & R1"}, {2, 0, "On R0 between C0 & C1"},
      {0, 2, "On C0 between R0 & R1"},         {8, 13, "On the corner of C2 & R3"},
  };
  for (const Case& c : cases) EXPECT_EQ(w.at(c.x, c.y), c.phrase) << c.x << "," << c.y;
  // Past the map's streets the tables fill in: column street 41 of a map
  // 40 blocks wide, row street 33 of one 32 high.
  EXPECT_EQ(w.at(199, 2), "On C40 between R0 & R1");
  EXPECT_EQ(w.at(197, 159), "On R32 between C39 & C40");
  EXPECT_EQ(*street_name_or_default(w.map(), StreetAxis::kColumn, 41), "LINCOLN");
  EXPECT_EQ(*street_name_or_default(w.map(), StreetAxis::kRow, 33), "C0");
  EXPECT_EQ(street_name_or_default(w.map(), StreetAxis::kColumn, 42), nullptr);
  EXPECT_EQ(street_name_or_default(w.map(), StreetAxis::kRow, -1), nullptr);

  // Another size has no such streets: the phrase needing one is empty.
  PhraseWorld narrow(39, 31);
  EXPECT_EQ(street_name_or_default(narrow.map(), StreetAxis::kColumn, 41), nullptr);
  EXPECT_EQ(narrow.at(194, 2), "");
  EXPECT_EQ(narrow.at(192, 154), "");
}

TEST(PlacePhrases, OffTheMapAndTheClampedForm) {
  PhraseWorld w;
  EXPECT_EQ(w.at(200, 0), "Unknown");
  EXPECT_EQ(w.at(0, 160), "Unknown");
  EXPECT_EQ(w.at(-1, 0), "Unknown");
  EXPECT_EQ(w.world.describe_place_clamped(200, 0), w.at(199, 0, true));
  EXPECT_EQ(w.world.describe_place_clamped(-5, 999), w.at(0, 159, true));
  World empty;
  EXPECT_EQ(empty.describe_place(0, 0, false), "Unknown");
  EXPECT_EQ(empty.describe_place_clamped(0, 0), "");
}

TEST(PlacePhrases, SpecialBlocks) {
  struct Case {
    std::int32_t kind;
    int x, y;
    bool parks;
    const char* phrase;
  };
  const Case cases[] = {
      {19, 0, 0, false, "On R0 & C0 by the BROOKLYN river"},
      {21, 0, 0, false, "On C0 & R0 by the BROOKLYN river"},
      {22, 4, 4, false, "the corner of C1 & R1 by the BROOKLYN river"},
      {23, 2, 0, false, "the BROOKLYN river crossing R0"},
      {21, 2, 2, false, "the BROOKLYN river between R0, C0, R1 & C1"},
      {25, 3, 1, false, "In LINCOLN park between R0, C0, R1 & C1"},
      {62, 0, 0, true, "In LINCOLN park between R0, C0, R1 & C1"},
      {62, 0, 0, false, "On the corner of C0 & R0"},
      {34, 4, 2, false, "On R0 by C1"},
      {37, 1, 4, false, "On C0 bridge by R1"},
      {39, 0, 4, false, "the junction of C0 & R1 by the PACIFIC railroad"},
      {40, 2, 2, false, "On PACIFIC railroad bridge"},
      {35, 2, 0, false, "On C0 by R0"},
      {35, 2, 2, false, "On C0 between R0 & R1"},
  };
  for (const Case& c : cases) {
    PhraseWorld w;
    w.block(0, 0, c.kind);
    EXPECT_EQ(w.at(c.x, c.y, c.parks), c.phrase) << c.kind << " at " << c.x << "," << c.y;
  }
  // The park of the far quarter, and a level-crossing block on a track row.
  PhraseWorld w;
  w.block(39, 31, 25);
  EXPECT_EQ(w.at(195, 155), "In GRANT park between R31, C39, R32 & C40");
  w.block(3, 0, 35);
  w.map().cell_at(40, 3)->shape = 37;  // a street cell of block row 0 on the crossing tile
  EXPECT_EQ(w.at(17, 2), "the junction of C3 & R0");
  // A missing name inside a special block's phrase prints as "(null)".
  w.map().column_street_names.clear();
  w.block(0, 0, 37);
  EXPECT_EQ(w.at(0, 2), "On (null) bridge");
}

}  // namespace
}  // namespace vyr::core
