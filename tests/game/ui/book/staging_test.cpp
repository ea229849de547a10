/*
 * Checks how a click, a box or a patrol area on the gang map becomes the staged target of an
 * order, and which cells an order accepts. Most tests build a MapRig, place lots, businesses or
 * people, book an order kind, centre the plan and click; the outcome is then read from the shared
 * UI state, the cue list and the captured log. The order's kind decides the path: some kinds stage
 * at once, others leave a pending click that track_drag settles. The map is 20 cells wide and
 * divided into blocks of 5 x 5, so cells 10 to 14 form block 2 on an axis; many expected numbers
 * follow from that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ui/book/staging.h"
#include "tests/game/ui/book/map_fixture.h"

namespace vyr::game::test {
namespace {

using ui::book::MapPage;

// A business of the small economy's row 1 on a lot, owned by the gang, set
// up as the economy places one.
core::Cell& business(MapRig& rig, int x, int y, int gang) {
  // The row is made fit before placing. The placement is checked with EXPECT because gtest's
  // ASSERT macros can't be used in a function that returns a value.
  vyr::test::make_fit(*rig.world.economic_model, 1);
  rig.lot(x, y);
  EXPECT_TRUE(rig.world.place_business(x, y, 1, gang, 0));
  return rig.cell(x, y);
}

// The two tables are independent. Kind 19 is in class 2 and has area mode 3, so it can look for a
// person and also take a dragged box; kind 12 has class 0 but still selects blocks through mode 4.
// Unlisted kinds and -1 give 0 in both.
TEST(OrderTargets, ClassAndAreaModeOfKinds) {
  for (int k : {1, 2, 6, 7, 8, 18, 21, 25, 27, 28, 31}) EXPECT_EQ(order_target_class(k), 1) << k;
  for (int k : {3, 17, 19, 20, 24, 26, 29, 41}) EXPECT_EQ(order_target_class(k), 2) << k;
  for (int k : {-1, 0, 9, 12, 14, 15, 38}) EXPECT_EQ(order_target_class(k), 0) << k;
  const std::pair<int, int> modes[] = {{5, 7}, {7, 4}, {12, 4}, {14, 4}, {23, 4}, {15, 3},
                                       {18, 3}, {19, 3}, {38, 3}, {1, 0}, {9, 0}, {-1, 0}};
  for (auto [kind, mode] : modes) EXPECT_EQ(ui::book::area_mode(kind), mode) << kind;
}

TEST(Staging, StatusTextsLogLinesAndCues) {
  struct Case {
    const char* name;
    int kind;
    int level;
    int x, y;  // -1: a point outside the plan
    const char* status;
    std::string log;
    int cue;
    int staged_x, staged_y;  // -1: nothing staged
    int level_after;
  };
  // Cue 0 goes with a pick that stages or zooms in, cue 1 with a denied one. A click at 6,8 stages
  // 6,6, two cells away. At the City Plan (level 1) a street click only moves to the Rooftop
  // (level 2) and stages nothing. The log prints the kind in hex, so 24 appears as 0x18.
  const Case cases[] = {
      {"owned place", 1, 2, 6, 6, "", "[stage] kind 0x01 target 6,6 staged\n", 0, 6, 6, 2},
      {"next to an owned place", 1, 2, 6, 8, "", "[stage] kind 0x01 target 6,6 staged\n", 0, 6, 6, 2},
      {"unknown place", 1, 2, 11, 11, "Unknown place - scout it first.",
       "[stage] kind 0x01 pick 11,11 DENIED (unknown target)\n", 1, -1, -1, 2},
      {"street at the City Plan", 1, 1, 16, 16, "Rooftop view - pick the target.",
       "[stage] kind 0x01 miss 16,16 -> rooftop\n", 0, -1, -1, 2},
      {"street on the Rooftop", 1, 2, 16, 16, "", "[stage] kind 0x01 pick 16,16 DENIED (no business there)\n", 1, -1,
       -1, 2},
      {"off the plan", 1, 2, -1, -1, "", "[stage] kind 0x01 pick -1,-1 DENIED (off-map)\n", 1, -1, -1, 2},
      {"a spot at the City Plan", 0, 1, 16, 16, "Rooftop view - place the order.", "", 0, -1, -1, 2},
      {"a spot on the Rooftop", 0, 2, 16, 16, "", "[stage] kind 0x00 target 16,16 staged\n", 0, 16, 16, 2},
      {"a person on the Rooftop", 24, 2, 11, 11, "", "[stage] kind 0x18 person 1 at 11,11 (row table)\n", 0, 11, 11,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRig rig;
    business(rig, 6, 6, 0);
    rig.lot(11, 11);
    // Puts someone ahead of the F.B.I. man in the person list, so the log must name person 1.
    rig.add_person(16, 0, 0);
    rig.add_person(19, 11, 11);  // an F.B.I. man: a target for an assault
    rig.book(c.kind);
    rig.ui.plan_level = c.level;
    rig.centre_on(c.x < 0 ? 10 : c.x, c.y < 0 ? 10 : c.y);
    // Stale values on purpose: an empty expected status means that the old text was cleared, not
    // that it was never touched.
    rig.ui.status = "old";
    rig.ui.hoods = 9;
    rig.ui.hoods_max = 3;
    testing::internal::CaptureStdout();
    // Pixel 1,1 lies outside the plan, and the log then reports the cell as -1,-1.
    if (c.x < 0)
      rig.page->stage_target(rig.space, 1.0f, 1.0f);
    else
      rig.click(c.x, c.y);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
    EXPECT_EQ(rig.ui.status, c.status);
    EXPECT_EQ(rig.cues.played, std::vector<int>{c.cue});
    EXPECT_EQ(rig.ui.plan_level, c.level_after);
    if (c.staged_x >= 0) {
      EXPECT_TRUE(rig.ui.target_set);
      EXPECT_EQ(rig.ui.target_x, c.staged_x);
      EXPECT_EQ(rig.ui.target_y, c.staged_y);
      // The clamp allows one more than hoods_max: 9 with a maximum of 3 becomes 4. A denied pick
      // leaves the 9 alone.
      EXPECT_EQ(rig.ui.hoods, 4);  // the crew clamp
    } else {
      EXPECT_FALSE(rig.ui.target_set);
      EXPECT_EQ(rig.ui.hoods, 9);
    }
  }
}

// At the City Plan a person kind looks at the whole block. With one candidate in it the target is
// that person's own cell, not the clicked one, and the level stays. With two the click can't
// decide, so the plan zooms in and waits for a choice.
TEST(Staging, APersonKindAtTheCityPlanStagesOnePlaceAtOnceAndZoomsIntoMore) {
  MapRig rig;
  rig.lot(11, 11);
  const std::size_t fbi = rig.add_person(19, 11, 11);
  rig.book(24);
  rig.ui.plan_level = 1;
  rig.centre_on(12, 12);
  testing::internal::CaptureStdout();
  rig.click(13, 12);  // anywhere in the block
  // Fetching the text ends the capture; the log itself isn't checked here.
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(rig.ui.target_set);
  EXPECT_EQ(rig.ui.target_person, static_cast<std::int64_t>(fbi));
  EXPECT_EQ(rig.ui.target_x, 11);
  EXPECT_EQ(rig.ui.plan_level, 1);

  MapRig two;
  two.lot(11, 11);
  two.lot(13, 13);
  two.add_person(19, 11, 11);
  two.add_person(20, 13, 13);
  two.book(24);
  two.ui.plan_level = 1;
  two.centre_on(12, 12);
  two.click(10, 10);
  EXPECT_FALSE(two.ui.target_set);
  EXPECT_TRUE(two.ui.selection_pending);
  EXPECT_EQ(two.ui.plan_level, 2);
  // The centre of cell 12, the middle of block 2 (cells 10 to 14), at 96 units a cell: 12 * 96 +
  // 48 = 1200.
  EXPECT_FLOAT_EQ(two.ui.plan_centre_x, 12 * 96 + 48);
  EXPECT_FLOAT_EQ(two.ui.plan_centre_y, 12 * 96 + 48);
  EXPECT_EQ(two.cues.played, std::vector<int>{0});
}

TEST(Staging, TheStagedPersonsPlaceAgainAsksForAPerson) {
  MapRig rig;
  rig.lot(11, 11);
  rig.add_person(19, 11, 11);
  rig.book(24);
  rig.centre_on(11, 11);
  testing::internal::CaptureStdout();
  rig.click(11, 11);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(rig.ui.target_set);
  rig.click(11, 11);
  // The second click on the same place takes the staging back and resets both the cell and the
  // person to -1, since a half-cleared target would still point at someone.
  EXPECT_FALSE(rig.ui.target_set);
  EXPECT_EQ(rig.ui.target_x, -1);
  EXPECT_EQ(rig.ui.target_person, -1);
  EXPECT_EQ(rig.ui.status, "Select person");
  // A cell outside the person layer is ignored.
  rig.ui.status.clear();
  rig.click(16, 16);
  EXPECT_EQ(rig.ui.status, "");
  // Three clicks but two cues: the ignored one is silent as well.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 0}));
}

TEST(Staging, AModeFourClickTakesItsWholeBlock) {
  MapRig rig;
  rig.lot(1, 1);
  rig.lot(3, 2);
  rig.lot(6, 1);
  rig.book(12);
  rig.ui.plan_level = 1;
  rig.centre_on(2, 2);
  rig.click(1, 1);
  // The press only records the box corner. Staging waits for track_drag, called here with all
  // three flags false, so that a drag could still widen the area.
  ASSERT_TRUE(rig.ui.pending_click);
  EXPECT_EQ(rig.ui.box_x0, 1);
  EXPECT_FALSE(rig.ui.target_set);
  rig.page->track_drag(rig.space, 0, 0, 0, 0, false, false, false);
  ASSERT_TRUE(rig.ui.target_set);
  // Cells are stored row by row as y * 20 + x. The lots at 1,1 and 3,2 share block 0 and are both
  // taken; 6,1 lies in the next block and is not.
  EXPECT_EQ(rig.ui.target_cells[1 * 20 + 1], 1);
  EXPECT_EQ(rig.ui.target_cells[2 * 20 + 3], 1);
  EXPECT_EQ(rig.ui.target_cells[1 * 20 + 6], 0);
  EXPECT_EQ(rig.ui.target_cells_kind, 12);
}

TEST(Staging, ExtortionTakesABusinessThePlayerDoesNotKnow) {
  MapRig rig;
  business(rig, 6, 6, 1);
  rig.lot(11, 11);
  // Without this the test could pass merely because the player already knew the place. Bit 0 of
  // the mask is player 0.
  ASSERT_EQ(rig.cell(6, 6).known_mask & 1, 0);
  EXPECT_TRUE(ui::book::place_known_to(rig.map(), 6, 6, 0, 18));
  EXPECT_FALSE(ui::book::place_known_to(rig.map(), 11, 11, 0, 18));
  rig.book(18);
  rig.centre_on(6, 6);
  rig.click(6, 6);
  // Kind 18 has area mode 3, so an accepted click stays pending and isn't staged yet.
  EXPECT_TRUE(rig.ui.pending_click);
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});
}

TEST(Staging, ABoxOverTwoBuildingsStaysAnAreaWithoutAPerson) {
  MapRig rig;
  rig.lot(11, 11);
  rig.lot(13, 13);
  rig.add_person(24, 11, 11);
  const std::size_t second = rig.add_person(24, 13, 13);
  rig.book(19);
  rig.page->select_box(10, 10, 14, 14);
  EXPECT_TRUE(rig.ui.target_set);
  // Two buildings give two possible people, so none is chosen; the area stands, with its first
  // valid cell 11,11 as the target.
  EXPECT_EQ(rig.ui.target_person, -1);
  EXPECT_EQ(rig.ui.status, "");
  EXPECT_EQ(rig.ui.target_x, 11);
  // One building in the box: its person is the target.
  testing::internal::CaptureStdout();
  rig.page->select_box(13, 13, 14, 14);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[stage] kind 0x13 person " + std::to_string(second) +
                                                         " at 13,13 (row table)\n");
  EXPECT_EQ(rig.ui.target_person, static_cast<std::int64_t>(second));
  // A box with no valid cell stages nothing.
  rig.page->select_box(0, 0, 4, 4);
  // The failed box also drops the target staged just before, and empties the cell list rather than
  // zeroing it.
  EXPECT_FALSE(rig.ui.target_set);
  EXPECT_TRUE(rig.ui.target_cells.empty());
  EXPECT_EQ(rig.ui.status, "Pick a target on the map.");
}

TEST(Staging, SelectionRectanglesClampToTheMap) {
  const int w = 10, h = 10;
  const std::vector<std::uint8_t> mask(100, 1);
  std::vector<std::uint8_t> sel(100, 0);
  ui::book::fill_selection_rect(3, mask, sel, w, h, 8, 8, 40, 40);
  // Mode 3 fills cell by cell: 8 to 40 is cut to 8 to 9 on both axes, 2 x 2 = 4.
  EXPECT_EQ(std::count(sel.begin(), sel.end(), 1), 4);
  std::fill(sel.begin(), sel.end(), 0);
  ui::book::fill_selection_rect(3, mask, sel, w, h, 9, 9, 7, 8);  // corners given in either order
  // Columns 7 to 9 by rows 8 to 9, 3 x 2 = 6.
  EXPECT_EQ(std::count(sel.begin(), sel.end(), 1), 6);
  std::fill(sel.begin(), sel.end(), 0);
  ui::book::fill_selection_rect(4, mask, sel, w, h, -7, 6, 3, 6);
  // Mode 4 widens to whole blocks: x from -7 is cut to 0, so columns 0 to 4 and rows 5 to 9 give
  // 25.
  EXPECT_EQ(std::count(sel.begin(), sel.end(), 1), 25);  // the block (0, 1)
  EXPECT_EQ(sel[5 * 10 + 0], 1);
  std::fill(sel.begin(), sel.end(), 0);
  ui::book::fill_selection_rect(0, mask, sel, w, h, 0, 0, 9, 9);
  EXPECT_EQ(std::count(sel.begin(), sel.end(), 1), 0);
  ui::book::fill_selection_rect(3, mask, sel, 0, 0, 0, 0, 9, 9);  // no map: nothing, no fault
}

TEST(Staging, APatrolAreaSelectsTheInnerCellsOfItsBlocks) {
  MapRig rig;
  const std::size_t lt = rig.lieutenant();
  rig.lot(6, 6);   // inner
  rig.lot(5, 7);   // on the block's edge
  rig.lot(11, 11); // another block
  // The area is filed under the lieutenant's index plus one, whereas stage_patrol_area takes the
  // plain index. The four ones are block coordinates: block 1,1 covers cells 5 to 9, and its inner
  // cells are 6 to 8.
  rig.world.set_patrol_area(static_cast<std::uint32_t>(lt + 1), 1, 1, 1, 1);
  rig.book(12);
  rig.ui.hoods = 7;
  rig.ui.hoods_max = 1;
  ASSERT_TRUE(ui::book::stage_patrol_area(rig.ui, rig.world, lt));
  EXPECT_TRUE(rig.ui.target_set);
  EXPECT_EQ(rig.ui.target_x, 6);
  EXPECT_EQ(rig.ui.target_y, 6);
  EXPECT_EQ(std::count(rig.ui.target_cells.begin(), rig.ui.target_cells.end(), 1), 1);
  // The same crew clamp as for a click: a maximum of 1 allows 2.
  EXPECT_EQ(rig.ui.hoods, 2);
  // An area over blocks without a valid cell stages nothing.
  rig.world.set_patrol_area(static_cast<std::uint32_t>(lt + 1), 1, 1, 1, 1);
  rig.world.set_patrol_area(static_cast<std::uint32_t>(lt + 1), 3, 3, 3, 3);
  EXPECT_FALSE(ui::book::stage_patrol_area(rig.ui, rig.world, lt));
  EXPECT_FALSE(rig.ui.target_set);
  EXPECT_TRUE(rig.ui.target_cells.empty());
}

TEST(Staging, CellTests) {
  MapRig rig;
  core::Cell& known = rig.lot(6, 6);
  known.known_mask = 1;
  rig.lot(11, 11);
  rig.cell(16, 16).kind = 3;
  rig.cell(16, 16).business_row = 70;
  rig.cell(16, 17).kind = 8;
  rig.cell(16, 17).sub_kind = 2;
  struct Case {
    int x, y, kind, sub;
    bool ok;
  };
  // The columns are x, y, kind, sub and the answer for player 0. For kind 15 the sub value picks
  // whom to recruit, and each is tied to its own sort of place, so the same cell passes for one
  // and fails for another.
  const Case cases[] = {
      {6, 6, 12, 29, false},   // explore: already known
      {11, 11, 12, 29, true},  // explore: unknown place
      {16, 16, 15, 27, true},  // recruit a lawyer at location code 70
      {16, 16, 15, 29, false},
      {16, 17, 15, 29, true},  // recruit hoods at a city building 2
      {16, 17, 15, 26, false},
      {16, 16, 15, 12, false},  // no such recruit
      {6, 6, 1, 0, true},       // linked by knowing it
      {11, 11, 1, 0, false},
      {-1, 3, 0, 0, false},  // off the map
      {0, 0, 38, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::book::cell_order_ok(rig.map(), c.x, c.y, 0, c.kind, c.sub), c.ok) << c.x << "," << c.y << " kind "
                                                                                      << c.kind;
  EXPECT_TRUE(ui::book::place_unknown_to(rig.map(), 11, 11, 0));
  EXPECT_FALSE(ui::book::place_unknown_to(rig.map(), 6, 6, 0));
  // An invalid player gets false from both questions, so a false from one doesn't imply a true
  // from the other.
  EXPECT_FALSE(ui::book::place_unknown_to(rig.map(), 11, 11, 4));  // no such player
  EXPECT_FALSE(ui::book::place_known_to(rig.map(), 6, 6, 4, 1));
}

TEST(Staging, SameLot) {
  MapRig rig;
  for (int x : {6, 7}) rig.cell(x, 6).kind = 8;
  rig.cell(8, 6).kind = 6;
  rig.cell(13, 11).kind = 8;
  // Two cells share a lot when they have the same kind within one block. A cell always matches
  // itself, and a cell off the map matches nothing here.
  EXPECT_TRUE(MapPage::same_lot(rig.map(), nullptr, 6, 6, 7, 6));
  EXPECT_FALSE(MapPage::same_lot(rig.map(), nullptr, 6, 6, 8, 6));
  EXPECT_FALSE(MapPage::same_lot(rig.map(), nullptr, 6, 6, 13, 11));  // another block
  EXPECT_TRUE(MapPage::same_lot(rig.map(), nullptr, 3, 3, 3, 3));
  EXPECT_FALSE(MapPage::same_lot(rig.map(), nullptr, 3, 3, 30, 3));
}

TEST(Staging, HoverValidity) {
  MapRig rig;
  business(rig, 6, 6, 0);
  rig.lot(11, 11);
  rig.book(1);
  rig.centre_on(7, 7);
  EXPECT_TRUE(rig.page->hover_valid(rig.space, rig.fx(6), rig.fy(6)));
  // Hovering follows the click's reach: column 8 is two cells from the business at 6, column 9 is
  // three.
  EXPECT_TRUE(rig.page->hover_valid(rig.space, rig.fx(8), rig.fy(6)));  // within two cells
  EXPECT_FALSE(rig.page->hover_valid(rig.space, rig.fx(9), rig.fy(6)));
  rig.ui.plan_level = 1;
  rig.centre_on(10, 10);
  EXPECT_TRUE(rig.page->hover_valid(rig.space, rig.fx(16), rig.fy(16)));  // the City Plan zooms in
  EXPECT_FALSE(rig.page->hover_valid(rig.space, rig.fx(11), rig.fy(11)));  // an unknown place
  rig.book(24);
  EXPECT_FALSE(rig.page->hover_valid(rig.space, rig.fx(11), rig.fy(11)));
  rig.add_person(19, 11, 11);
  // The page has already answered for this block without a person; the week moves on before it is
  // asked again.
  rig.world.week += 1;
  EXPECT_TRUE(rig.page->hover_valid(rig.space, rig.fx(13), rig.fy(13)));  // any cell of its block
}

}  // namespace
}  // namespace vyr::game::test
