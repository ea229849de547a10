// The booking draft of a Set up business order: which rows it offers, the
// tab operations, the site tests and the Rooftop's preview.
#include "game/ui/book/booking_draft.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/target_masks.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "tests/game/ui/target_masks_fixture.h"

namespace vyr::game::ui {
namespace {

// Rows 0..2 the first group, 120..140 the second, 141 the warehouse, 142
// and 143 the block-9 group, 144 the outside row, 145 the soup kitchen. Row
// 2 needs three cells and row 143 a whole square.
core::EconomyModel draft_model() {
  core::EconomyModel m;
  m.site_rows.resize(150);
  for (auto& r : m.site_rows) r.shape = 1;
  m.site_rows[2].shape = 3;
  m.site_rows[143].shape = 9;
  m.single_row_count = 3;
  m.first_whole_row = 120;
  m.whole_row_count = 21;
  m.end_whole_rows = 141;
  m.warehouse_row = 141;
  m.block9_row = 142;
  m.outside_row = 144;
  m.first_soup_kitchen_row = 145;
  m.business_rows.resize(15);
  for (auto& b : m.business_rows) {
    b.lowest_level = 0;
    b.highest_level = 255;
  }
  return m;
}

struct DraftCity : test::MaskCity {
  WorldFacts facts{world, nullptr, &types};
  DraftCity() { *world.economic_model = draft_model(); }
  // The player's masks with one free site at (6, 6), and with centre a free
  // block centre beside it.
  OrderTargetMasks masks(bool centre) {
    owned_lot(6, 6, 0);
    if (centre) owned_lot(7, 7, 0);
    return build();
  }
};

std::vector<std::int32_t> values(const std::vector<TargetRow>& rows) {
  std::vector<std::int32_t> v;
  for (const TargetRow& r : rows) v.push_back(r.value);
  return v;
}

TEST(BookingDraft, OffersTheRowsThatFitTheFreeSites) {
  DraftCity city;
  city.world.gangs[0].cash = 1000000;
  OrderBooking d;
  const OrderTargetMasks masks = city.masks(false);
  ASSERT_TRUE(d.build_targets(city.world, city.facts, masks));
  EXPECT_TRUE(d.active);
  EXPECT_EQ(d.tab, 0);
  EXPECT_EQ(values(d.rows[0]), (std::vector<std::int32_t>{0, 1})) << "row 2 needs three cells";
  EXPECT_EQ(d.rows[0][1].name, "Type 1");
  EXPECT_EQ(d.rows[0][1].type, 3);

  // The second group without rows 124 and 139, then the warehouse.
  ASSERT_EQ(d.rows[1].size(), 20u);
  for (const TargetRow& r : d.rows[1]) {
    EXPECT_NE(r.value, 124);
    EXPECT_NE(r.value, 139);
  }
  EXPECT_EQ(d.rows[1][0].name, "Business 120") << "a row past the names table";
  EXPECT_EQ(d.rows[1].back().type, 6);
  EXPECT_EQ(d.rows[1].back().value, 0);
  EXPECT_EQ(d.rows[1].back().name, "Business 141");
  ASSERT_EQ(d.rows[2].size(), 1u) << "row 143 needs a square";
  EXPECT_EQ(d.rows[2][0].type, 9);
  EXPECT_EQ(d.rows[2][0].value, 0);
  ASSERT_EQ(d.rows[3].size(), 1u);
  EXPECT_EQ(d.rows[3][0].type, 7);
  // No free centre: no racket, whatever the cash.
  EXPECT_TRUE(d.rows[4].empty());
  EXPECT_EQ(d.tab_state, (std::array<std::uint8_t, 5>{1, 0, 0, 0, 2}));
}

TEST(BookingDraft, RacketsNeedAFreeCentreAndNothingFitsResets) {
  DraftCity city;
  OrderBooking d;
  ASSERT_TRUE(d.build_targets(city.world, city.facts, city.masks(true)));
  ASSERT_EQ(d.rows[4].size(), 15u);
  EXPECT_EQ(d.rows[4].front().name, "Card Game");
  EXPECT_EQ(d.rows[4].back().name, "Whorehouse");
  EXPECT_EQ(d.rows[4].back().value, 14);
  EXPECT_EQ(d.rows[4][3].type, 2);
  EXPECT_EQ(d.rows[4][3].site_size, 1);

  DraftCity empty;
  OrderBooking e;
  e.active = true;
  EXPECT_FALSE(e.build_targets(empty.world, empty.facts, empty.build()));
  EXPECT_FALSE(e.active);
  EXPECT_EQ(e.tab, -1);
  for (const auto& rows : e.rows) EXPECT_TRUE(rows.empty());
}

TEST(BookingDraft, TabsScrollSelectAndFind) {
  DraftCity city;
  OrderBooking d;
  ASSERT_TRUE(d.build_targets(city.world, city.facts, city.masks(false)));
  TargetList list(d);
  EXPECT_FALSE(list.select_tab(4)) << "an empty tab";
  EXPECT_FALSE(list.select_tab(0)) << "the current tab";
  ASSERT_TRUE(list.select_tab(1));
  EXPECT_EQ(d.tab_state[0], OrderBooking::kTabNormal);
  EXPECT_EQ(d.tab_state[1], OrderBooking::kTabCurrent);

  // A 20-row tab scrolls to 9, not 11, and back to 0.
  list.scroll(true);
  EXPECT_EQ(d.scroll, 9);
  list.scroll(true);
  EXPECT_EQ(d.scroll, 9);
  list.scroll(false);
  EXPECT_EQ(d.scroll, 0);

  ASSERT_TRUE(list.select(3));
  EXPECT_EQ(d.selected_row, 3);
  EXPECT_EQ(d.selected_value, 123);
  EXPECT_EQ(d.selected_name, "Business 123");
  list.scroll(true);
  ASSERT_TRUE(list.select(10));
  EXPECT_EQ(d.selected_type, 6) << "row 19: the warehouse";
  EXPECT_FALSE(list.select(11));
  EXPECT_EQ(d.selected_row, 19);

  // A new tab restarts the selection at its first visible row.
  ASSERT_TRUE(list.select_tab(2));
  EXPECT_EQ(d.scroll, 0);
  EXPECT_EQ(d.selected_row, 0);
  EXPECT_EQ(d.selected_type, 9);

  ASSERT_TRUE(list.find(6, 0));
  EXPECT_EQ(d.tab, 1);
  EXPECT_EQ(d.tab_state[2], OrderBooking::kTabNormal);
  EXPECT_EQ(d.scroll, 11);
  EXPECT_EQ(d.selected_row, 19);
  EXPECT_FALSE(list.find(3, 124));
  EXPECT_EQ(d.selected_row, 19);
}

TEST(BookingDraft, SiteTestsAndQualityBounds) {
  DraftCity city;
  OrderBooking d;
  const OrderTargetMasks masks = city.masks(true);
  ASSERT_TRUE(d.build_targets(city.world, city.facts, masks));
  TargetList list(d);
  EXPECT_FALSE(is_valid_order_target(d, masks, city.world, 6, 6, 0)) << "nothing chosen";
  ASSERT_TRUE(list.find(3, 0));
  EXPECT_TRUE(is_valid_order_target(d, masks, city.world, 6, 6, 0));
  EXPECT_FALSE(is_valid_order_target(d, masks, city.world, 7, 7, 0)) << "a centre is no one-cell site";
  EXPECT_FALSE(is_valid_order_target(d, masks, city.world, 6, 6, -1));

  // A racket goes on the centre, within its business row's quality bounds.
  ASSERT_TRUE(list.find(2, 5));
  city.cell(7, 7).level = 40;
  EXPECT_TRUE(is_valid_order_target(d, masks, city.world, 7, 7, 0));
  EXPECT_FALSE(is_valid_order_target(d, masks, city.world, 6, 6, 0));
  const struct {
    int low, high;
    bool valid;
  } bounds[] = {{40, 40, true}, {41, 200, false}, {0, 39, false}};
  for (const auto& b : bounds) {
    city.world.economic_model->business_rows[5].lowest_level = b.low;
    city.world.economic_model->business_rows[5].highest_level = b.high;
    EXPECT_EQ(is_valid_order_target(d, masks, city.world, 7, 7, 0), b.valid) << b.low << ".." << b.high;
  }
  city.world.economic_model->business_rows.resize(5);
  EXPECT_FALSE(is_valid_order_target(d, masks, city.world, 7, 7, 0)) << "a row past the business table";
  EXPECT_EQ(order_value_at(d, city.world, 7, 7), 0) << "nothing to value it by";

  // The soup kitchen's worth at the place's quality.
  city.world.economic_model->site_rows[145].base_value = 150;
  ASSERT_TRUE(list.find(7, 0));
  city.cell(6, 6).level = 16 * 3;
  EXPECT_EQ(order_value_at(d, city.world, 6, 6), 180);

  city.world.has_map = 0;
  ASSERT_TRUE(list.find(3, 0));
  EXPECT_FALSE(is_valid_order_target(d, masks, city.world, 6, 6, 0)) << "no map";
  EXPECT_EQ(order_value_at(d, city.world, 6, 6), 0);
}

// Booking a site paints it out of the player's masks; the draft's checks
// must see that at once, not the masks it was built from.
TEST(BookingDraft, SiteChecksSeeThePaintedMasks) {
  DraftCity city;
  UiState ui;
  ui.target_masks = city.masks(false);
  ASSERT_TRUE(ui.booking.build_targets(city.world, city.facts, ui.target_masks));
  ASSERT_TRUE(TargetList(ui.booking).find(3, 0));
  ASSERT_TRUE(is_valid_order_target(ui.booking, ui.target_masks, city.world, 6, 6, 0));
  ASSERT_TRUE(target_rect_at(ui.booking, ui.target_masks, 125, 125).valid);

  const int w = static_cast<int>(city.world.city_map()->width_cells());
  std::vector<std::uint8_t> booked(static_cast<std::size_t>(w) * city.world.city_map()->height_cells(), 0);
  booked[static_cast<std::size_t>(6 * w + 6)] = 1;
  paint_mask_layer_plan(ui.target_masks, 9, booked, w);
  EXPECT_FALSE(is_valid_order_target(ui.booking, ui.target_masks, city.world, 6, 6, 0)) << "the site is booked";
  EXPECT_FALSE(target_rect_at(ui.booking, ui.target_masks, 125, 125).valid);

  // The game reset's template copy and a reset keep no masks of their own.
  OrderBooking copy;
  copy.copy_from(ui.booking);
  paint_mask_layer(ui.target_masks, 9, booked, w);
  EXPECT_TRUE(is_valid_order_target(copy, ui.target_masks, city.world, 6, 6, 0)) << "the site is free again";
  copy.reset();
  EXPECT_FALSE(is_valid_order_target(copy, ui.target_masks, city.world, 6, 6, 0)) << "nothing chosen";
}

TEST(BookingDraft, RooftopPreviewBySiteSize) {
  OrderBooking d;
  d.selected_type = 3;
  d.selected_value = 1;
  OrderTargetMasks masks;
  for (CellMask& m : masks.layers) m.resize(20, 20);
  masks.layers[1].set(6, 6);
  masks.layers[2].set(7, 6);   // the middle column, row position 1
  masks.layers[2].set(6, 12);  // column position 1, row position 2
  masks.layers[2].set(6, 6);   // a corner: no run is centred there
  masks.layers[3].set(12, 11);
  masks.layers[4].set(16, 17);
  struct Case {
    int size, px, py;
    TargetRect want;
  };
  const Case cases[] = {
      {1, 125, 125, {true, 120, 120, 20, 20, false}},
      {1, 125, 117, {true, 120, 120, 20, 20, false}},  // taken three pixels lower
      {1, 125, 116, {}},
      {3, 145, 125, {true, 120, 120, 60, 20, false}},
      {3, 125, 245, {true, 120, 220, 20, 60, false}},
      {3, 125, 125, {}},
      {8, 245, 225, {true, 220, 220, 60, 60, true}},
      {9, 325, 345, {true, 320, 320, 60, 60, false}},
      {9, 245, 225, {}},
  };
  for (const Case& c : cases) {
    d.selected_size = c.size;
    const TargetRect r = target_rect_at(d, masks, c.px, c.py);
    EXPECT_EQ(r.valid, c.want.valid) << c.size << " at " << c.px << "," << c.py;
    if (!c.want.valid) continue;
    EXPECT_EQ(r.x, c.want.x) << c.size;
    EXPECT_EQ(r.y, c.want.y) << c.size;
    EXPECT_EQ(r.w, c.want.w) << c.size;
    EXPECT_EQ(r.h, c.want.h) << c.size;
    EXPECT_EQ(r.ring, c.want.ring) << c.size;
  }
}

}  // namespace
}  // namespace vyr::game::ui
