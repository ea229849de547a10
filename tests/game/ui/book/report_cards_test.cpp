/*
 * Checks how the book's report cards are built from the world's records, and the small helpers
 * behind them. Most tests plant people and records through CardRig, set the section and page in
 * the UI state, build one card and compare its lines, its counts and the cell it points at. Two
 * kinds of number run through the data: records name people by id, while cards and rosters use the
 * entity index, which is one lower. Row lists hold positions in the unfiltered record vectors, so
 * the order in which a test plants its rows matters. The text, patrol mask and row layout checks
 * call their helpers directly, with no world behind them.
 */
#include "game/ui/book/report_cards.h"

#include <gtest/gtest.h>

#include "core/orders/order_system.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/order_composer.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

// The book's context over the facts city, with named men.
struct CardRig : test::PageContextRig {
  // Returns the entity index, not the id, so a record that refers to the man needs id() around it.
  // Gang -1 makes a man who belongs to no gang.
  std::size_t man(std::int32_t gang, const char* first, const char* nick, const char* last,
                  std::uint8_t subtype = 29) {
    const std::size_t i = city.add_person(gang, subtype);
    core::Entity& e = world().entities.entities[i];
    e.first_name = first;
    e.nickname = nick;
    e.last_name = last;
    return i;
  }
  // The first entity, index 0, has id 1. That leaves 0 free to mean nobody, which the refusal
  // cases use.
  static std::uint32_t id(std::size_t index) { return static_cast<std::uint32_t>(index + 1); }
  // The card reads its section and page from the UI state, so both are set before the call.
  // Leaving out the page puts it back to 0 whatever an earlier call used. The subtab is not
  // touched, and tests that depend on it set it themselves.
  ReportCard card(int section, int page = 0) {
    ui.report_section = section;
    ui.report_page = page;
    return report_card(ctx);
  }
};

// A report row of last week's orders.
core::OrderReportRow order_row(std::uint32_t person, std::int32_t gang, std::uint8_t kind) {
  // Fields not set here keep their defaults. The tests rely on that for a row that is not done and
  // has no target list.
  core::OrderReportRow row;
  row.person_id = person;
  row.gang = gang;
  row.kind = kind;
  return row;
}

TEST(ReportCards, ThePlanIsShownOnlyWhileHaltedAndTheIndexClamps) {
  CardRig rig;
  const std::size_t a = rig.man(0, "Al", "", "Brand");
  const std::size_t b = rig.man(0, "Bo", "", "Cole");
  // The lists are indexed by gang and must exist before list 0 is assigned below.
  rig.world().plan_lists.resize(4);
  core::Order kill;
  // The two orders cover both kinds of target. The first names a person and an amount, so its card
  // shows his name and a cost but no cell (-1). The second names only cell (3, 4), so its card
  // shows the place name, an empty cost line and the cell.
  kill.kind = 26;
  kill.target_entity = CardRig::id(b);
  kill.amount = 1500;
  core::Order go;
  go.kind = 0;
  go.target_x = 3;
  go.target_y = 4;
  rig.world().plan_lists[0] = {{CardRig::id(a), kill}, {CardRig::id(b), go}};

  // While the week runs the section is empty, whatever was booked.
  EXPECT_EQ(rig.card(kReportPlan).count, 0);
  EXPECT_FALSE(report_section_has_rows(rig.ctx, kReportPlan));

  rig.world().halted = 1;
  EXPECT_TRUE(report_section_has_rows(rig.ctx, kReportPlan));
  struct Case {
    int page;
    int index;
    const char* person;
    const char* target;
    const char* cost;
    int cell_x;
  };
  // With two booked orders the valid indices are 0 and 1, so page -3 is pulled up to 0 and page 9
  // down to 1. A null target means the line is expected to hold the name of the place at (3, 4).
  const Case cases[] = {
      {-3, 0, "Al Brand", "Bo Cole", "Cost $1,500", -1},
      {1, 1, "Bo Cole", nullptr, "", 3},
      {9, 1, "Bo Cole", nullptr, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const ReportCard card = rig.card(kReportPlan, c.page);
    EXPECT_EQ(card.count, 2);
    EXPECT_EQ(card.index, c.index);
    EXPECT_EQ(card.plan_row, c.index);
    EXPECT_EQ(card.text[ReportCard::kPersonLine], c.person);
    EXPECT_EQ(card.text[ReportCard::kOrderLine], std::string("Order: ") + core::order_kind_name(c.index == 0 ? 26 : 0));
    if (c.target != nullptr) EXPECT_EQ(card.text[ReportCard::kTargetLine], c.target);
    else EXPECT_EQ(card.text[ReportCard::kTargetLine], rig.city.facts->place_name(3, 4));
    EXPECT_EQ(card.text[ReportCard::kCostLine], c.cost);
    EXPECT_EQ(card.cell_x, c.cell_x);
  }
  // Without a human gang nothing has rows but Recruit.
  rig.world().gangs[0].human = 0;
  // The world is still halted and the orders are still booked, so the missing human flag alone
  // empties the plan here.
  EXPECT_EQ(rig.card(kReportPlan).count, 0);
  for (int s = 0; s < 5; ++s) EXPECT_FALSE(report_section_has_rows(rig.ctx, s)) << s;
  EXPECT_TRUE(report_section_has_rows(rig.ctx, kReportRecruit));
}

// A record counts for a gang through the man's present gang or, once he has left, through his
// former one. The four men cover a dead member, two deserters from different gangs and a living
// member of gang 2.
TEST(ReportCards, FallenMembersNameTheDeadAndTheDesertersOfTheirFormerGang) {
  CardRig rig;
  const std::size_t dead = rig.man(0, "Cy", "Ace", "Dunn");
  const std::size_t deserter = rig.man(-1, "Ed", "", "Fox");
  const std::size_t other = rig.man(-1, "Gil", "", "Hart");  // left another gang
  const std::size_t rival = rig.man(2, "Ike", "", "Jay");
  core::Entity& d = rig.world().entities.entities[dead];
  d.alive = 0;
  rig.world().entities.entities[deserter].former_gang = 0;
  rig.world().entities.entities[deserter].x = 7;
  rig.world().entities.entities[deserter].y = 8;
  rig.world().entities.entities[other].former_gang = 1;
  // Each record is a person id and a cell. The deserter's record says (5, 6) while he now stands
  // at (7, 8), so the card's cell shows which of the two was used.
  rig.world().orders.deaths = {{CardRig::id(dead), 2, 3},
                               {CardRig::id(deserter), 5, 6},
                               {CardRig::id(other), 0, 0},
                               {CardRig::id(rival), 1, 1}};
  // These are positions in the deaths list, not entity indices.
  EXPECT_EQ(gang_asset_rows(rig.world(), 0), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(gang_asset_rows(rig.world(), 2), (std::vector<std::size_t>{3}));
  EXPECT_EQ(gang_asset_rows(rig.world(), 1), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(report_section_has_rows(rig.ctx, kReportFallen));

  // The subtab chooses whose losses are shown, here gang 0. Its rows are the dead man and then the
  // deserter, which makes them pages 0 and 1.
  rig.ui.report_subtab = 0;
  ReportCard card = rig.card(kReportFallen, 0);
  EXPECT_EQ(card.count, 2);
  EXPECT_FALSE(card.alive);
  EXPECT_EQ(card.subject, static_cast<std::int64_t>(dead));
  EXPECT_EQ(card.text, (std::array<std::string, 5>{"Cy", "\"Ace\"", "Dunn", "(DEAD)", ""}));
  EXPECT_EQ(card.cell_x, 2);  // the dead man's record
  card = rig.card(kReportFallen, 1);
  EXPECT_TRUE(card.alive);
  EXPECT_EQ(card.text[ReportCard::kStatusSlot], "(DESERTED)");
  EXPECT_EQ(card.text[1], "");  // no nickname, no quotes
  EXPECT_EQ(card.cell_x, 7);    // a free living man is pointed at where he is
  EXPECT_EQ(card.cell_y, 8);
}

TEST(ReportCards, PrisonersListTheirNamesAndPlaces) {
  CardRig rig;
  const std::size_t holder = rig.man(0, "Kit", "", "Lane");
  const std::size_t held = rig.man(1, "Mo", "", "Nash");
  const std::size_t named = rig.man(1, "Ned", "Knife", "Orr");
  const std::size_t other_holder = rig.man(2, "Pat", "", "Quill");
  core::Captive k;
  k.holder = CardRig::id(holder);
  k.captive = CardRig::id(held);
  // The card steps through the identities first and the asset cells after them. Two identities and
  // one cell make three entries: 0 is Ned, 1 is Mo and 2 is the place at (4, 5).
  k.identities = {CardRig::id(named), CardRig::id(held)};
  k.assets = {{4, 5}};
  core::Captive theirs = k;
  theirs.holder = CardRig::id(other_holder);
  core::Captive broken = k;
  broken.captive = 999;
  // Only the middle record qualifies: the first is held by a man of gang 2, and the last names a
  // captive id that does not exist. Placing it second shows that captive_rows gives the position
  // in the full list, 1, and not a count among the accepted rows.
  rig.world().orders.captives = {theirs, k, broken};
  EXPECT_EQ(captive_rows(rig.world()), (std::vector<std::size_t>{1}));

  struct Case {
    std::int32_t cursor;
    std::uint8_t state;
    int sub_index;
    std::int64_t person;
    const char* first;
    int cell_x;
    const char* line;
  };
  const Case cases[] = {
      {0, core::Captive::kHeld, 0, static_cast<std::int64_t>(named), "Ned", -1, "Mo Nash"},
      {2, core::Captive::kDead, 2, -1, nullptr, 4, "Mo Nash (Killed)"},
      {7, core::Captive::kReleased, 2, -1, nullptr, 4, "Mo Nash (Released)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    // The vector holds copies, so the record is changed in place; writing to k would have no
    // effect on the card. Cursor 7 lies past the three entries and is clamped to 2.
    rig.world().orders.captives[1].intel_cursor = c.cursor;
    rig.world().orders.captives[1].state = c.state;
    const ReportCard card = rig.card(kReportPrisoners);
    EXPECT_EQ(card.captive_row, 1);
    EXPECT_EQ(card.sub_count, 3);
    // This holds for a place entry too. What tells the two apart is person_index, which is -1 when
    // first_name carries a place name instead of a person's.
    EXPECT_TRUE(card.has_person);
    EXPECT_EQ(card.sub_index, c.sub_index);
    EXPECT_EQ(card.person_index, c.person);
    EXPECT_EQ(card.first_name, c.first != nullptr ? c.first : rig.city.facts->place_name(4, 5));
    EXPECT_EQ(card.nickname, c.person >= 0 ? "\"Knife\"" : "");
    EXPECT_EQ(card.cell_x, c.cell_x);
    EXPECT_EQ(card.text[ReportCard::kPersonLine], c.line);
  }
}

TEST(ReportCards, LastWeekAndOtherGangsReadTheirRecords) {
  CardRig rig;
  const std::size_t mine = rig.man(0, "Ray", "", "Sims");
  const std::size_t spy = rig.man(3, "Sal", "Slim", "Tate");
  const std::size_t mark = rig.man(1, "Tom", "", "Udo");
  core::OrderReportRow bought = order_row(CardRig::id(mine), 0, 6);
  bought.target_x = 2;
  bought.target_y = 1;
  bought.report_text = "Bought it.";
  rig.world().orders.report_rows = {order_row(CardRig::id(spy), 3, 6), bought};
  // Gang 3's row is skipped, which leaves one row for the player, so page 5 clamps to it.
  // order_row is still 1, its position in report_rows.
  ReportCard card = rig.card(kReportLastWeek, 5);
  EXPECT_EQ(card.count, 1);
  EXPECT_EQ(card.order_row, 1);
  EXPECT_EQ(card.text[ReportCard::kPersonLine], "Ray Sims");
  EXPECT_EQ(card.text[ReportCard::kTargetLine], rig.city.facts->place_name(2, 1));
  EXPECT_EQ(card.text[ReportCard::kTextLine], "Bought it.");
  EXPECT_EQ(card.cell_x, 2);

  // Rows belong to a gang through the person they name, so subtab 3 gets the spy's two rows and
  // the row for Tom, of gang 1, is left out. The details flag decides between a full card and a
  // bare one.
  rig.world().orders.member_card_rows = {
      {.person_id = CardRig::id(spy), .details = 1, .kind = 26, .target_id = CardRig::id(mark), .cost = 2500, .x = 9, .y = 9},
      {.person_id = CardRig::id(spy), .details = 0, .x = 6, .y = 7},
      {.person_id = CardRig::id(mark)},
  };
  rig.ui.report_subtab = 3;
  EXPECT_EQ(entity_link_rows(rig.world(), 3), (std::vector<std::size_t>{0, 1}));
  card = rig.card(kReportOtherGangs, 0);
  EXPECT_TRUE(card.has_person);
  EXPECT_EQ(card.sub_count, 1);
  EXPECT_EQ(card.person_index, static_cast<std::int64_t>(spy));
  EXPECT_EQ(card.nickname, "\"Slim\"");
  EXPECT_EQ(card.text[ReportCard::kTargetLine], "Tom Udo");
  EXPECT_EQ(card.text[ReportCard::kCostLine], "Cost $2,500");
  EXPECT_EQ(card.cell_x, 9);  // no target cell: his own
  // Without details the whole name goes into the first text line and the other lines stay empty,
  // but the card still points at the recorded cell.
  card = rig.card(kReportOtherGangs, 1);
  EXPECT_FALSE(card.has_person);
  EXPECT_EQ(card.text, (std::array<std::string, 5>{"Sal Tate", "", "", "", ""}));
  EXPECT_EQ(card.cell_y, 7);
}

TEST(ReportCards, OrderVerbRefusals) {
  CardRig rig;
  const std::size_t man = rig.man(0, "Vic", "", "Wolf");
  rig.ui.roster = {man};
  const core::OrderReportRow buy = order_row(CardRig::id(man), 0, 6);
  // Starts at a value that is no group, so the checks below prove it was written. Callers that do
  // not need the group pass null.
  int group = -1;
  const OrderMenuItem* item = order_verb_for(rig.ui, rig.world(), buy, &group);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, 6);
  EXPECT_EQ(group, 0);
  item = order_verb_for(rig.ui, rig.world(), order_row(CardRig::id(man), 0, 26), &group);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(group, 3);

  struct Case {
    const char* why;
    core::OrderReportRow row;
    bool dead;
    int pick;
  };
  const std::uint32_t id = CardRig::id(man);
  core::OrderReportRow done = order_row(id, 0, 6);
  done.done = 1;
  // Each case spoils one condition of an otherwise bookable row. Kinds 7 and 18 need a target list
  // even with a living man, while kind 19 is refused only when it has neither man nor list. The
  // roster holds one man, so pick 1 is already outside it.
  const Case refused[] = {
      {"done", done, false, 0},
      {"roster pick outside", order_row(id, 0, 6), false, 1},
      {"dead man", order_row(id, 0, 6), true, 0},
      {"missing man", order_row(500, 0, 6), false, 0},
      {"collect without a list", order_row(id, 0, 7), false, 0},
      {"extort without a list", order_row(id, 0, 18), false, 0},
      {"intimidate without a man or a list", order_row(0, 0, 19), false, 0},
      {"no menu item", order_row(id, 0, 40), false, 0},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    // Both values are set afresh for every case, so the dead man or the bad pick of one case
    // cannot cause the refusal in the next.
    rig.world().entities.entities[man].alive = c.dead ? 0 : 1;
    rig.ui.roster_pick = c.pick;
    EXPECT_EQ(order_verb_for(rig.ui, rig.world(), c.row, nullptr), nullptr);
  }
  rig.world().entities.entities[man].alive = 1;
  rig.ui.roster_pick = 0;
  core::OrderReportRow listed = order_row(id, 0, 7);
  listed.target_count = 2;
  // The counterparts of the refusals above: kind 7 passes once it has two targets, and kind 19
  // passes with a man and no list.
  EXPECT_NE(order_verb_for(rig.ui, rig.world(), listed, nullptr), nullptr);
  EXPECT_NE(order_verb_for(rig.ui, rig.world(), order_row(id, 0, 19), nullptr), nullptr);
}

TEST(ReportCards, ReportLinesFillTheirTemplates) {
  std::vector<std::string> templates(13);
  for (std::size_t i = 0; i < templates.size(); ++i) templates[i] = "T" + std::to_string(i) + " %s!";
  // Only number 7 has a name. The empty string for the rest is what brings out the "A DEAD MAN"
  // wording.
  const ReportNames names = [](std::uint32_t n) { return n == 7 ? std::string("Joe") : std::string(); };
  struct Case {
    ReportEntry entry;
    std::size_t index;
    std::vector<std::string> templates;
    const char* want;
  };
  const std::vector<std::string> short_list(templates.begin(), templates.begin() + 12);
  // An entry is a template number, a list of people and a single person used when the list is
  // empty. Entry 4 with nobody switches to template 12, and gives nothing when the list stops at
  // 11. Entry 12 itself gives an empty line although its template exists. Entry 2 with nobody
  // keeps its %s unfilled.
  const Case cases[] = {
      {{5, {3, 7}, 0}, 1, templates, "T5 Joe!"},
      {{5, {3, 7}, 0}, 9, templates, "T5 Joe!"},  // clamped to the last person
      {{11, {0}, 0}, 0, templates, "T11 A DEAD MAN!"},
      {{5, {3}, 0}, 0, templates, "T5 A DEAD MAN!"},  // a number without a name
      {{6, {}, 7}, 0, templates, "T6 Joe!"},
      {{4, {}, 0}, 0, templates, "T12 %s!"},
      {{4, {}, 0}, 0, short_list, ""},
      {{2, {}, 0}, 0, templates, "T2 %s!"},
      {{12, {7}, 7}, 0, templates, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(report_line_text(c.entry, c.templates, names, c.index), c.want);
  }
  // Only the first %s is replaced, and a lone % at the very end is kept as text.
  EXPECT_EQ(format_with("Buy %s now %s", "it"), "Buy it now %s");
  EXPECT_EQ(format_with("%", "x"), "%");
  EXPECT_EQ(format_with("plain", "x"), "plain");
}

TEST(ReportCards, PatrolAreaMasksByCellOrBlock) {
  // Bits are read from the highest down, so 0x40 sets block 1 of the two. A block covers 5 by 5
  // cells, so on the 10 by 5 map that is columns 5 to 9 of every row.
  core::Entity::PatrolArea blocks{2, 1, {0x40}};  // the second block
  std::vector<std::uint8_t> mask = patrol_area_mask(14, blocks, 10, 5);
  ASSERT_EQ(mask.size(), 50u);
  EXPECT_EQ(mask[4], 0);
  EXPECT_EQ(mask[5], 1);
  EXPECT_EQ(mask[4 * 10 + 9], 1);
  // Bits run on from row to row without padding: 0x84 sets bits 0 and 5, and 5 = 1 * 3 + 2 is cell
  // (2, 1).
  core::Entity::PatrolArea cells{3, 2, {0x84}};  // cells (0, 0) and (2, 1)
  mask = patrol_area_mask(15, cells, 3, 2);
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1}));
  // Kind 38 reads blocks though its mode is 3.
  EXPECT_TRUE(patrol_area_mask(38, cells, 3, 2).empty());
  EXPECT_EQ(patrol_area_mask(38, blocks, 10, 5).size(), 50u);
  EXPECT_TRUE(patrol_area_mask(26, blocks, 10, 5).empty());            // not an area kind
  // Two blocks span 10 columns, so an area saved for that width does not fit a map of 15.
  EXPECT_TRUE(patrol_area_mask(14, blocks, 15, 5).empty());            // another map
  EXPECT_TRUE(patrol_area_mask(14, {2, 1, {0x00}}, 10, 5).empty());    // nothing set
  EXPECT_TRUE(patrol_area_mask(14, {2, 1, {}}, 10, 5).empty());        // no bits
}

TEST(ReportCards, TargetListRowsAndTheCrewIcon) {
  PageSpace small;
  small.scale = 2.0f;
  small.ox = 10;
  // Rows are 17 page units apart, so row 2 starts 34 below the first, and the scale of 2 gives
  // 650.
  EXPECT_EQ(target_row_rect(small, 2).y, (291 + 34) * 2);
  EXPECT_EQ(target_row_rect(small, 0).x, 214);
  EXPECT_EQ(target_row_rect(small, 0).w, 336);
  PageSpace large;
  large.hires = 1;
  EXPECT_EQ(target_row_rect(large, 1).y, 385);
  EXPECT_EQ(target_row_rect(large, 1).h, 21);

  OrderBooking draft;
  EXPECT_FALSE(target_list_more(draft));  // no tab
  draft.tab = 1;
  // The rows are looked up by the open tab. Twelve rows leave something below at scroll 0, and a
  // scroll of 1 reaches the end.
  draft.rows[1].resize(12);
  EXPECT_TRUE(target_list_more(draft));
  draft.scroll = 1;
  EXPECT_FALSE(target_list_more(draft));

  CardRig rig;
  rig.ui.order_kind = 14;
  rig.ui.orders_open = true;
  rig.ui.hoods = 2;
  const PageSpace space = book_scale(640, 480);
  // Two pixels in from the icon's corner, so the point 10 pixels further left falls outside it.
  const float x = static_cast<float>(point_x(space, {116, 231, 146, 291})) + 2.0f;
  const float y = static_cast<float>(point_y(space, {116, 231, 146, 291})) + 2.0f;
  EXPECT_FALSE(hood_count_click(rig.ctx, space, x - 10.0f, y));
  EXPECT_TRUE(hood_count_click(rig.ctx, space, x, y));
  EXPECT_EQ(rig.ui.hoods, 1);
  EXPECT_TRUE(hood_count_click(rig.ctx, space, x, y));  // taken, but one man stays
  EXPECT_EQ(rig.ui.hoods, 1);
  // One cue for the click that lowered the count from 2 to 1; the click at the minimum and the
  // miss are silent.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0}));
  // While a drag is on, the same point is no longer taken as a click.
  rig.ui.drag_on = 1;
  EXPECT_FALSE(hood_count_click(rig.ctx, space, x, y));
}

}  // namespace
}  // namespace vyr::game::ui::book
