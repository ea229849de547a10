/*
 * Checks the builder as a whole: accepted sizes, seeding of its two generators, the blank state
 * after start_layout, the first draws of generate, repeatability and taking single blocks.
 * Expected draws come from a reference generator started with the same seed, which works only
 * while the builder keeps its draw order. Some tests run generate, while others use the fixture's
 * blank layout and build chosen blocks directly.
 */
#include "citygen/city_builder.h"

#include <gtest/gtest.h>

#include "tests/citygen/citygen_fixture.h"

namespace vyr::core {
namespace {

using test::BlankBuilder;

TEST(CityBuilder, RefusesSizesOutsideTwelveToOneTwentyEight) {
  struct Case {
    int w, h;
    bool ok;
  };
  // Both limits are inclusive, and each side is tested on its own with the other one valid.
  const Case cases[] = {{11, 40, false}, {129, 40, false}, {40, 11, false}, {40, 129, false}, {0, 0, false},
                        {-12, 12, false}, {12, 12, true},  {128, 128, true}, {12, 128, true}, {128, 12, true}};
  data::EconomicModel economy;
  for (const Case& c : cases) {
    CityParams p;
    p.width = c.w;
    p.height = c.h;
    p.seed = 5;
    CityBuilder b(p, economy, nullptr, nullptr);
    // Saved to show that a refused size consumes no draws and leaves the builder as constructed.
    const std::uint32_t layout_before = b.layout_rng.state();
    const std::uint32_t detail_before = b.detail_rng.state();
    EXPECT_EQ(b.generate(), c.ok) << c.w << " x " << c.h;
    if (c.ok) {
      EXPECT_EQ(b.blocks.size(), static_cast<std::size_t>(c.w * c.h));
      // Every block holds five by five cells.
      EXPECT_EQ(b.cells.size(), static_cast<std::size_t>(c.w * c.h * 25));
    } else {
      EXPECT_TRUE(b.blocks.empty());
      EXPECT_TRUE(b.cells.empty());
      EXPECT_TRUE(b.land_value_grid.empty());
      EXPECT_EQ(b.layout_rng.state(), layout_before);
      EXPECT_EQ(b.detail_rng.state(), detail_before);
      // Zero means no layout was chosen; a successful build sets 1 to 3.
      EXPECT_EQ(b.city.layout, 0);
    }
  }
}

TEST(CityBuilder, SeedsBothGeneratorsFromTheSeed) {
  struct Case {
    std::uint32_t seed, layout, detail, first_layout, first_detail;
  };
  // First values of the run-time library generator from those states.
  const Case cases[] = {{0, 1, 12345, 41, 7584}, {1, 1, 81414, 41, 3758}, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu * 69069u + 12345u, 0, 0}};
  data::EconomicModel economy;
  for (const Case& c : cases) {
    CityParams p;
    p.seed = c.seed;
    CityBuilder b(p, economy, nullptr, nullptr);
    EXPECT_EQ(b.layout_rng.state(), c.layout) << c.seed;
    EXPECT_EQ(b.detail_rng.state(), c.detail) << c.seed;
    // A zero in first_layout marks a case that pins only the states, not the first values.
    if (c.first_layout != 0) {
      EXPECT_EQ(b.layout_rng.next(), c.first_layout);
      EXPECT_EQ(b.detail_rng.next(), c.first_detail);
    }
  }
  CityParams p;
  CityBuilder b(p, economy, nullptr, nullptr);
  EXPECT_EQ(b.width, 40);
  EXPECT_EQ(b.height, 32);
  EXPECT_EQ(b.site_land_value, 150);
  EXPECT_EQ(b.district_count, 0);
  for (const auto& d : b.districts) {
    EXPECT_EQ(d.block_kind, 15);
    EXPECT_EQ(d.radius, 1);
    EXPECT_EQ(d.quota, 0);
  }
}

TEST(CityBuilder, BlankLayoutHasUnassignedBlocksAndPlacedDefaultCells) {
  // Width and height differ, so an index that mixes them up lands on the wrong cell.
  BlankBuilder b({}, false, 13, 12);
  ASSERT_EQ(b->blocks.size(), 13u * 12u);
  for (const auto& blk : b->blocks) {
    EXPECT_EQ(blk.kind, 58);
    EXPECT_EQ(blk.land_value, 58);
  }
  // 255 marks a block that no pass or district holds yet.
  EXPECT_EQ(b->district_grid, std::vector<std::uint8_t>(13 * 12, 255));
  EXPECT_EQ(b->land_value_grid, std::vector<std::uint8_t>(13 * 12, 0));
  // Cell (cx, cy) of block (x, y) sits at ((y * w + x) * 5 + cy) * 5 + cx.
  const Cell& c = b->cells[((5 * 13 + 7) * 5 + 3) * 5 + 1];
  EXPECT_EQ(c.x, 7 * 5 + 1);
  EXPECT_EQ(c.y, 5 * 5 + 3);
  EXPECT_EQ(&c, &b->cell_of(7, 5, 1, 3));
  EXPECT_EQ(b->map_cell(36, 28), &c);
  // Thirteen blocks span columns 0 to 64, so 65 is the first one off the map.
  EXPECT_EQ(b->map_cell(65, 0), nullptr);
  EXPECT_EQ(b->map_cell(-1, 0), nullptr);
  EXPECT_EQ(c.kind, 0);
  EXPECT_EQ(c.sub_kind, 255);
  EXPECT_EQ(c.site_class, 0);
  EXPECT_EQ(c.location, 0xFFFF);
  EXPECT_EQ(static_cast<std::int16_t>(c.cut_upper), -1);
  EXPECT_EQ(static_cast<std::int16_t>(c.cut_ground), -1);
  EXPECT_EQ(c.rail_marker, 255);
  EXPECT_EQ(c.shape, 255);
  EXPECT_EQ(c.business_row, 128);
  EXPECT_FALSE(c.has_anchor());
}

TEST(CityBuilder, VariantsThenLayoutComeFirstFromTheLayoutGenerator) {
  data::EconomicModel economy;
  for (std::uint32_t seed : {1u, 2u, 77u, 4242u}) {
    CityParams p;
    p.width = 14;
    p.height = 12;
    p.seed = seed;
    CityBuilder b(p, economy, nullptr, nullptr);
    ASSERT_TRUE(b.generate());
    Msvc1998Rng ref(seed);
    // One draw per block in storage order, keeping the low two bits. On this map that is 168
    // draws, and the layout draw is the next one.
    for (const auto& blk : b.blocks) EXPECT_EQ(blk.variant, ref.next() & 3u);
    const std::uint32_t k = ref.next() % 20u;
    // Of the 20 remainders, 0 gives a river only, 1 a railway only, and the other 18 give both.
    const int layout = k == 0 ? 1 : (k == 1 ? 2 : 3);
    EXPECT_EQ(b.city.layout, layout) << seed;
    EXPECT_EQ(b.city.has_river, layout == 1 || layout == 3 ? 1 : 0);
    EXPECT_EQ(b.city.has_rail, layout == 2 || layout == 3 ? 1 : 0);
  }
}

TEST(CityBuilder, LayoutKindFollowsTheDrawModuloTwenty) {
  // Find seeds whose layout draw lands on 0, 1 and something else.
  data::EconomicModel economy;
  bool seen[4] = {};
  // Layouts 1 and 2 each come from one remainder in twenty, so many seeds are allowed, on the
  // smallest map, and the search stops once all three have appeared.
  for (std::uint32_t seed = 1; seed < 4000 && !(seen[1] && seen[2] && seen[3]); ++seed) {
    CityParams p;
    p.width = 12;
    p.height = 12;
    p.seed = seed;
    CityBuilder b(p, economy, nullptr, nullptr);
    ASSERT_TRUE(b.generate());
    ASSERT_GE(b.city.layout, 1);
    ASSERT_LE(b.city.layout, 3);
    seen[b.city.layout] = true;
    if (b.city.layout == 1) {
      EXPECT_EQ(b.city.has_river, 1);
      EXPECT_EQ(b.city.has_rail, 0);
    }
    if (b.city.layout == 2) {
      EXPECT_EQ(b.city.has_river, 0);
      EXPECT_EQ(b.city.has_rail, 1);
    }
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST(CityBuilder, SameInputsGiveTheSameCity) {
  data::EconomicModel economy;
  economy.business_types = test::types_of(20, {});
  const LocationTable table = test::usable_locations();
  CityParams p;
  p.width = 16;
  p.height = 12;
  p.seed = 99;
  CityBuilder a(p, economy, &table, nullptr);
  CityBuilder b(p, economy, &table, nullptr);
  ASSERT_TRUE(a.generate());
  ASSERT_TRUE(b.generate());
  // Every builder kind over the map, so that the cells carry draws of both
  // generators' streams.
  const int kinds[] = {0, 4, 6, 8, 10, 11, 15, 16, 19, 21, 34, 35, 38, 39, 42, 49, 56, 68};
  for (CityBuilder* c : {&a, &b})
    for (int y = 0; y < c->height; ++y)
      for (int x = 0; x < c->width; ++x) {
        c->block_at(x, y).land_value = static_cast<std::uint8_t>(40 + 7 * x + y);
        // Builds over the generated city. The modulus must match the 18 entries of kinds.
        c->build_block(x, y, kinds[(x + 3 * y) % 18]);
      }
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    EXPECT_EQ(a.blocks[i].kind, b.blocks[i].kind);
    EXPECT_EQ(a.blocks[i].variant, b.blocks[i].variant);
  }
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    EXPECT_EQ(a.cells[i].layers, b.cells[i].layers);
    EXPECT_EQ(a.cells[i].cut_upper, b.cells[i].cut_upper);
    EXPECT_EQ(a.cells[i].kind, b.cells[i].kind);
    EXPECT_EQ(a.cells[i].props.size(), b.cells[i].props.size());
  }
  EXPECT_EQ(a.city.pois, b.city.pois);
  // Equal end states show that both builders drew equally often, even where a draw left no trace
  // in the compared fields.
  EXPECT_EQ(a.layout_rng.state(), b.layout_rng.state());
  EXPECT_EQ(a.detail_rng.state(), b.detail_rng.state());
  // One site row per business type, and the table has 20.
  EXPECT_EQ(a.digest.site_rows.size(), 20u);
}

TEST(CityBuilder, TakingABlockWritesTheValueBeforeTheBuild) {
  BlankBuilder b;
  // A filler block reads its land value: at 60 with flag 0 it is a strip block.
  EXPECT_TRUE(b->take_block(3, 4, 0, 60));
  EXPECT_EQ(b->block_at(3, 4).kind, 0);
  EXPECT_EQ(b->block_at(3, 4).land_value, 60);
  EXPECT_EQ(b->land_value_grid[b->block_index(3, 4)], 60);
  // 254 marks a block as taken, as opposed to 255 for a free one.
  EXPECT_EQ(b->district_grid[b->block_index(3, 4)], 254);
  // A refused build still marks both grids.
  EXPECT_FALSE(b->take_block(3, 4, 42, 90));
  // The block keeps the kind of the earlier successful build, while the land value grid already
  // holds the new 90.
  EXPECT_EQ(b->block_at(3, 4).kind, 0);
  EXPECT_EQ(b->land_value_grid[b->block_index(3, 4)], 90);
  // Coordinates off the map are refused with a false result.
  EXPECT_FALSE(b->take_block(-1, 4, 0, 60));
}

}  // namespace
}  // namespace vyr::core
