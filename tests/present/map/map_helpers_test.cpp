/*
 * Checks the map view's arithmetic without drawing a pixel: spans, scroll limits, place names, the
 * shades per block and the business type of a cell. The shade tests start from a blank map, set a
 * few cells by hand and compare whole-number means. Shades are stored in the map itself, so calls
 * within one test overwrite each other's results and their order matters. A gang's number serves
 * both as index into the per-gang arrays and as bit position in a cell's known_mask.
 */
#include <gtest/gtest.h>

#include "core/news/business_types.h"
#include "present/map/map_view.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game::ui {
namespace {

TEST(MapViewHelpers, SpansScrollsAndClamps) {
  EXPECT_EQ(MapView::city_plan_span_x(800, true), 26);
  EXPECT_EQ(MapView::city_plan_span_y(600, true), 40);
  EXPECT_EQ(MapView::rooftop_span_x(800), 83);
  EXPECT_EQ(MapView::rooftop_span_y(600), 125);
  EXPECT_EQ(MapView::city_plan_span_x(800, false), 256);
  EXPECT_EQ(MapView::city_plan_span_y(600, false), 192);

  int sx = 0, sy = 0;
  // World positions count 96 to a cell, and five cells make a block. So 4800 is 50 cells or 10
  // blocks, at 32 pixels each 320 in the City Plan, while the Rooftop's 960 is 10 cells at 20
  // pixels, 200. Half the view is then taken off to centre the point.
  MapView::world_to_city_plan(4800, 960, 200, 100, sx, sy);
  EXPECT_EQ(sx, 320 - 100);
  EXPECT_EQ(sy, 64 - 50);
  MapView::world_to_rooftop(960, 96, 200, 100, sx, sy);
  EXPECT_EQ(sx, 200 - 100);
  EXPECT_EQ(sy, 20 - 50);

  // City Plan margin for a 200-pixel view: 3 blocks of half view, + 32.
  sx = 100000;
  sy = -100000;
  MapView::clamp_city_plan_scroll(40, 32, 200, 200, 24, sx, sy);
  // Here 200 / 2 / 32 gives the 3 blocks, so the margin is 3 * 32 + 32 = 128. The 24 extends the
  // lower limit alone: the upper one stays at -128.
  EXPECT_EQ(sx, 40 * 32 + 128 - 200);
  EXPECT_EQ(sy, -128);
  sy = 100000;
  MapView::clamp_city_plan_scroll(40, 32, 200, 200, 24, sx, sy);
  EXPECT_EQ(sy, 32 * 32 + 128 - 200 + 24);
  // Rooftop: half of a 200-pixel view is 5 cells, plus one, rounded up to
  // two blocks.
  sx = -100000;
  sy = 100000;
  MapView::clamp_rooftop_scroll(200, 160, 200, 200, 24, sx, sy);
  EXPECT_EQ(sx, -200);
  EXPECT_EQ(sy, 160 * 20 + 200 - 200 + 24);
}

TEST(MapViewHelpers, BlockKindNames) {
  struct Case {
    std::int32_t kind;
    const char* name;
  };
  for (const Case c : {Case{0, "Residential"}, Case{39, "Residential"}, Case{5, "Church"}, Case{70, "Church"},
                       Case{13, "Industrial"}, Case{24, "River"}, Case{64, "Park"}, Case{36, "Tramway"},
                       Case{38, "Railroad Station"}, Case{54, "FBI Headquarters"}, Case{57, "School"}, Case{58, ""},
                       Case{61, ""}, Case{71, ""}, Case{-1, ""}})
    EXPECT_EQ(location_kind_name(c.kind), c.name) << c.kind;
}

// Dereferences the lookup unchecked, so the coordinates must lie on the map.
core::Cell& inner(core::CellMap& m, std::uint32_t i = 1, std::uint32_t j = 1) { return *m.cell_at(i, j); }

TEST(MapShades, PresenceIsTheMeanOfDefendersRoundedUp) {
  core::CellMap map = test::blank_map(2, 1);
  std::vector<core::Entity> people;
  // Two buildings of gang 1 in block 0: three and zero defenders.
  for (const auto& [x, men] : {std::pair{1, 3}, std::pair{3, 0}}) {
    core::Cell& c = inner(map, static_cast<std::uint32_t>(x), 2);
    c.kind = 6;
    c.owner_gang = 1;
    for (int k = 0; k < men; ++k) people.push_back(test::person(1, 28, static_cast<std::uint16_t>(x), 2));
  }
  // A linked part of a building follows its anchor, which gang 1 protects.
  core::Cell& anchor = inner(map, 2, 3);
  anchor.kind = 3;
  anchor.protector_gang = 1;
  people.push_back(test::person(1, 29, 2, 3));
  core::Cell& part = inner(map, 3, 3);
  part.kind = 5;
  part.anchor_x = 2;
  part.anchor_y = 3;
  map.presence_shade = {9};  // wrong length: started again from zeros
  // Block 0 sums to 3 + 0 + 1 + 1 = 5 over four cells, and 5 / 4 rounds up to 2. Block 1 has no
  // cell of gang 1, which gives 255.
  MapView::block_shades(map, 1, &people, nullptr);
  // Cells counted: (1,2) 3 men, (3,2) 0, anchor (2,3) 1, part -> anchor 1.
  EXPECT_EQ(map.presence_shade, (std::vector<std::uint8_t>{2, 255}));
  // The block comes before the gang here, and the result is one past the block: 2 for block 1, as
  // shade_for_hook below gives 1 for block 0.
  EXPECT_EQ(MapView::shade_for_hook2(map, 1, 2, &people), 2u);
  EXPECT_EQ(map.presence_shade[0], 2);  // the other block untouched
  MapView::shade_for_hook2(map, 0, 2, &people);
  EXPECT_EQ(map.presence_shade[0], 255);  // gang 2 holds nothing there
}

TEST(MapShades, AttitudeTakesManagerThenOwnerThenBusinessValues) {
  core::CellMap map = test::blank_map(1, 1);
  std::vector<core::Entity> people(1);
  people[0].like[2] = 250;
  people[0].fear[2] = 10;
  std::vector<core::GangRecord> gangs(4);
  gangs[3].hostility[2] = 40;
  core::Cell& managed = inner(map, 1, 1);
  managed.kind = 3;
  managed.known_mask = 0x4;
  // Ids count from one, so 1 means people[0].
  managed.manager_id = 1;  // (250 - 10) / 2 + 128 = 248
  core::Cell& owned = inner(map, 2, 1);
  owned.kind = 9;
  owned.known_mask = 0x4;
  owned.owner_gang = 3;  // 40 / 2 + 128 = 148
  core::Cell& business = inner(map, 3, 1);
  business.kind = 1;
  business.known_mask = 0x4;
  business.business_row = 4;
  business.influence[2] = 0;
  // The shift rounds down: -255 >> 1 is -128, where a division would give -127 and a shade of 1.
  business.resentment[2] = 255;  // (-255 >> 1) + 128 = 0
  core::Cell& skipped = inner(map, 1, 2);
  skipped.kind = 1;
  skipped.known_mask = 0x4;  // nothing to read: left out
  core::Cell& not_ours = inner(map, 2, 2);
  // This cell has a business to read but lacks gang 2's bit in known_mask, so it must not enter
  // the mean.
  not_ours.kind = 1;
  not_ours.business_row = 4;
  EXPECT_EQ(MapView::shade_for_hook(map, 0, 2, &people, &gangs), 1u);
  // The sum is 396 and the 2 is the count less one, which rounds up: 398 / 3 = 132. Counting the
  // skipped cell as a zero would give 99 instead.
  EXPECT_EQ(map.attitude_shade[0], (248 + 148 + 0 + 2) / 3);
  // No cell is known to gang 1, and an attitude without cells is 0, unlike a presence, which is
  // 255. This also overwrites the 132, so the hook below has to compute it again.
  MapView::shade_for_hook(map, 0, 1, &people, &gangs);
  EXPECT_EQ(map.attitude_shade[0], 0);
  // The hook refreshes through the same computations.
  WorldPlanHook hook(&map, 2, &people, &gangs);
  hook.refresh_attitude(0);
  hook.refresh_presence(0);
  EXPECT_EQ(map.attitude_shade[0], 132);
  EXPECT_EQ(map.presence_shade[0], 255);
}

TEST(BusinessTypes, SpecialTypesAndTheTypeOfACell) {
  std::vector<data::BusinessType> types(8);
  const char* names[] = {"Empty Land", "Warehouse", "Soup kitchen", "Residential", "Tenement block", "City Hall",
                         "warehouse", "Warehouse"};
  for (std::size_t i = 0; i < types.size(); ++i) types[i].name = names[i];
  const core::SpecialTypes s = core::BusinessTypes::find_special(types);
  EXPECT_EQ(s.count, 8);
  EXPECT_EQ(s.empty_land, 0);
  EXPECT_EQ(s.warehouse, 7);  // the later one wins; case matters
  EXPECT_EQ(s.city_hall, 5);
  EXPECT_EQ(core::BusinessTypes::find_special({}).city_hall, -1);

  core::CellMap map = test::blank_map(1, 1);
  const auto type_of = [&](core::Cell& c) { return core::BusinessTypes::type_of_cell(s, map, c); };
  core::Cell& c = inner(map, 1, 1);
  struct Case {
    std::uint8_t kind, business, sub;
    std::uint32_t premises;
    std::int32_t expected;
  };
  // The same cell is reused, so each round sets every field the cases vary. With premises the type
  // is the count of types plus the premises' own type, 8 + 3 = 11. A business row of 8 is already
  // past the last of eight types and gives -1.
  for (const Case k : {Case{0, 128, 255, 0, -1}, Case{5, 2, 255, 0, -1}, Case{1, 128, 255, 0, 0},
                       Case{1, 128, 255, 1, 8 + 3}, Case{2, 2, 255, 0, -1}, Case{3, 6, 255, 0, 6},
                       Case{3, 8, 255, 0, -1}, Case{6, 128, 255, 0, 7}, Case{8, 128, 2, 0, 7},
                       Case{8, 128, 255, 0, -1}, Case{9, 128, 255, 0, 4}, Case{10, 128, 255, 0, 3},
                       Case{7, 128, 255, 0, 2}, Case{7, 128, 2, 0, 4}, Case{12, 1, 255, 0, -1}}) {
    c.kind = k.kind;
    c.business_row = k.business;
    c.sub_kind = k.sub;
    c.has_premises = k.premises;
    c.premises.type = 3;
    EXPECT_EQ(type_of(c), k.expected) << int(k.kind) << " " << int(k.business);
  }
  // A charity cell with a part linked to it is variant 1.
  c.kind = 7;
  c.sub_kind = 255;
  c.business_row = 128;
  c.has_premises = 0;
  // Kind 7 starts from the soup kitchen's index 2: sub-kind 2 gave 2 + 2 = 4 above, and variant 1
  // now gives 2 + 1 = 3.
  inner(map, 2, 1).anchor_x = 1;
  inner(map, 2, 1).anchor_y = 1;
  EXPECT_EQ(type_of(c), 3);
}

}  // namespace
}  // namespace vyr::game::ui
