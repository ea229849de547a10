// The clipboard's row sources over a small city whose people the tests
// name and mark one by one.
#include "game/ui/book/clipboard_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/book/book_screen.h"
#include "game/ui/ui_state.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game::test {
namespace {

using ui::book::ClipboardRow;
using ui::book::clipboard_rows;

// The context points at this object's own ui and facts, and the world at its own pool, so a copy
// would still refer to the original's members. Tests build one in place and use it there.
struct ClipWorld : FactsWorld {
  ui::UiState ui;
  ui::book::BookContext ctx;
  data::NamePool pool;

  ClipWorld() {
    ctx.facts = facts.get();
    ctx.ui = &ui;
    // The first cursor field picks the group: 0 leads to Otto Quill and 1 to Ira Stark. These
    // names serve the officials who have no person in the city.
    pool.groups = {{{"Otto"}, {"Vera"}, {"Quill"}}, {{"Ira"}, {"Nell"}, {"Stark"}}};
    world.names_data = &pool;
    world.name_cursors[0] = core::NameCursor{0, 0, 0, 0, 0};  // the mayor: Otto Quill
    world.name_cursors[1] = core::NameCursor{1, 0, 0, 0, 0};  // the F.B.I. director: Ira Stark
    world.city_hall.mayor_sits = 1;
  }
  // A live, named person; an empty first name leaves him unnamed.
  std::size_t named(std::int32_t gang, std::uint8_t subtype, const std::string& first, const std::string& last) {
    // The result is an index into the entities. Ids stored in the world, such as a judge's or a
    // boss's, are that index plus one.
    const std::size_t i = add_person(gang, subtype);
    core::Entity& e = world.entities.entities[i];
    e.alive = 1;
    e.first_name = first;
    e.last_name = last;
    return i;
  }
  core::Entity& at(std::size_t i) { return world.entities.entities[i]; }
  std::vector<std::string> labels(int source) {
    std::vector<std::string> out;
    for (const ClipboardRow& r : clipboard_rows(ctx, source)) out.push_back(r.label);
    return out;
  }
  // The reference points into the vector and may dangle once another case is added, so callers set
  // their one field at once and don't keep it.
  core::CrimeCase& add_case(std::uint8_t stage, std::int32_t gang) {
    core::CrimeCase k;
    k.id = static_cast<std::uint32_t>(world.justice.cases.size() + 1);
    k.stage = stage;
    k.suspect_gang = gang;
    world.justice.cases.push_back(k);
    return world.justice.cases.back();
  }
};

using Labels = std::vector<std::string>;

// One crowded world serves all the sources, so each expected list also proves who is left out.
// Most people are there as a near miss for some source: right subtype but wrong gang, unknown,
// jailed or unnamed.
TEST(ClipboardRows, SourcesPickTheirPeople) {
  ClipWorld t;  // gang 0 is the player's
  const auto id = [](std::size_t i) { return static_cast<std::uint32_t>(i + 1); };
  const std::size_t mayor = t.named(-1, 32, "Mo", "Mayor");
  t.world.city_hall.mayor = id(mayor);
  t.world.mayor_contact.bribed_by = 1;
  const std::size_t cop = t.named(-1, 18, "Pat", "Beat");
  t.at(cop).payroll_bits = 1;
  t.named(-1, 17, "Sam", "Desk");
  t.named(-1, 18, "", "Nameless");  // no name: no row anywhere
  const std::size_t judge4 = t.named(-1, 21, "Jo", "Bench");
  const std::size_t judge3 = t.named(-1, 21, "Al", "Gavel");
  const std::size_t judge_rival = t.named(-1, 21, "Cy", "Robe");
  const std::size_t lawyer5 = t.named(-1, 22, "Di", "Brief");
  // Source 4 wants the judge of a stage 4 case against the player's gang. The stage 3 judge and
  // the one sitting on gang 1's case fail it, though source 3 lists all three.
  t.add_case(4, 0).judge = id(judge4);
  t.add_case(3, 0).judge = id(judge3);
  t.add_case(5, 1).judge = id(judge_rival);
  t.add_case(5, 0).attorney = id(lawyer5);
  t.named(-1, 19, "Fe", "Agent");
  // Gang 1: its boss lies dead in the street and is known; gang 2's boss is
  // unknown; gang 3's boss is dead without a body.
  const std::size_t boss1 = t.named(1, 31, "Bo", "Dead");
  t.at(boss1).alive = 0;
  t.at(boss1).body_state = 13;
  t.at(boss1).known_by = 1;
  t.world.boss_ids[1] = id(boss1);
  t.world.boss_ids[2] = id(t.named(2, 31, "Hid", "Den"));
  const std::size_t boss3 = t.named(3, 31, "Gone", "Body");
  t.at(boss3).alive = 0;
  t.at(boss3).known_by = 1;
  t.world.boss_ids[3] = id(boss3);
  const std::size_t lt1 = t.named(1, 28, "Lu", "Known");
  t.at(lt1).known_by = 1;
  const std::size_t jailed = t.named(1, 28, "Ja", "Iled");
  t.at(jailed).known_by = 1;
  // Being known is not enough for source 14: prison takes this man out, while the dead boss with a
  // body in the street stays in.
  t.at(jailed).in_prison = 1;
  t.named(1, 29, "Un", "Seen");
  const std::size_t acct = t.named(1, 26, "Ac", "Count");
  t.at(acct).known_by = 1;
  const std::size_t loner = t.named(-1, 29, "Lo", "Ner");
  t.at(loner).known_by = 1;
  t.named(-1, 25, "Re", "Porter");
  const std::size_t juror = t.named(-1, 23, "Ju", "Ror");
  // Only mark 1 brings a juror into source 25; the next one, marked 2, must stay out.
  t.at(juror).juror_mark = 1;
  t.at(t.named(-1, 23, "Ot", "Her")).juror_mark = 2;
  const std::size_t witness = t.named(-1, 16, "Wit", "Ness");
  t.at(witness).witness_mark = 1;
  const std::size_t snitch = t.named(-1, 16, "Sni", "Tch");
  t.at(snitch).reported_by = 1;
  t.named(-1, 16, "Zed", "Abel");
  // The player's lieutenants: one the gang lists, a reserve one and one of
  // an imported save's list (both of whom the gang's list leaves out), and
  // one the list leaves out for his class alone.
  t.named(0, 28, "Li", "Sted");
  const std::size_t reserve = t.named(0, 28, "Re", "Serve");
  t.at(reserve).reserve_lieutenant = 1;
  const std::size_t imported = t.named(0, 28, "Im", "Port");
  t.at(imported).entity_class = 15;
  // Class 15 normally keeps a man off the lieutenants' lists. This one returns in source 30
  // because his tag stands in the imported roster, while "Plain Man", of the same class but
  // without a tag there, shows up in neither 13 nor 30.
  t.world.imported_rosters[0][1] = {t.at(imported).tag};
  t.at(t.named(0, 28, "Plain", "Man")).entity_class = 15;
  t.named(0, 29, "Ho", "Od");

  // The labels are compared in order, so the table checks the sorting too. An empty list means
  // that nobody in this world qualifies; -1 and 60 lie outside the sources and also give no rows.
  // Source 41 stays empty although its people source, 11, has the dead boss, because he is not on
  // the payroll.
  const struct {
    int source;
    Labels rows;
  } cases[] = {
      {0, {"Mayor, Mo"}},
      {1, {"Beat, Pat"}},
      {2, {"Stark, Ira"}},
      {3, {"Bench, Jo", "Gavel, Al", "Robe, Cy"}},
      {4, {"Bench, Jo"}},
      {5, {"Brief, Di"}},
      {6, {"Brief, Di"}},
      {7, {"Beat, Pat", "Desk, Sam"}},
      {8, {"Beat, Pat"}},
      {9, {}},
      {10, {"Agent, Fe", "Stark, Ira"}},
      {11, {"Dead, Bo"}},
      {12, {"Count, Ac"}},
      {13, {"Od, Ho", "Serve, Re", "Sted, Li"}},  // the player's own colour, class 15 left out
      {14, {"Dead, Bo", "Known, Lu"}},
      {15, {}},
      {17, {"Ner, Lo"}},
      {20, {}},
      {21, {}},
      {22, {"Porter, Re"}},
      {24, {}},
      {25, {"Ror, Ju"}},
      {27, {"Abel, Zed", "Ness, Wit", "Tch, Sni"}},
      {28, {"Ness, Wit"}},
      {29, {"Tch, Sni"}},
      {30, {"Port, Im", "Serve, Re", "Sted, Li"}},
      {32, {"Mayor, Mo"}},
      {39, {"Beat, Pat"}},
      {40, {}},
      {41, {}},
      {-1, {}},
      {60, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(t.labels(c.source), c.rows) << "source " << c.source;

  // The rows carry who they are, the payroll mark and the gang colour.
  const std::vector<ClipboardRow> mayors = clipboard_rows(t.ctx, 0);
  // An assertion that stops the test, since the lines below index the first row and would read
  // past an empty vector.
  ASSERT_EQ(mayors.size(), 1u);
  EXPECT_EQ(mayors[0].entity, static_cast<std::int64_t>(mayor));
  EXPECT_EQ(mayors[0].office, 0);
  EXPECT_TRUE(mayors[0].paid);
  const std::vector<ClipboardRow> police = clipboard_rows(t.ctx, 7);
  // Rows are sorted by surname, so index 0 is Beat, who is paid, and index 1 is Desk, who is not.
  EXPECT_TRUE(police[0].paid);
  EXPECT_FALSE(police[1].paid);
  EXPECT_EQ(police[0].colour, 0);
  const std::vector<ClipboardRow> gang1 = clipboard_rows(t.ctx, 14);
  EXPECT_EQ(gang1[1].colour, 8) << "gang colour 1";
  EXPECT_EQ(gang1[1].first, "Lu");
  EXPECT_EQ(gang1[1].surname, "Known");
  const std::vector<ClipboardRow> payroll = clipboard_rows(t.ctx, 39);
  ASSERT_EQ(payroll.size(), 1u);
  EXPECT_FALSE(payroll[0].paid) << "the payroll tab drops the mark";
  EXPECT_TRUE(ui::book::has_police_contacts(t.ctx));
  EXPECT_TRUE(ui::book::clipboard_has_business_rows(t.ctx));

  t.at(cop).payroll_bits = 2;  // another gang's man now
  // The mayor's bribe and the policeman's pay were the player's only contacts here. Both have to
  // go before the business rows can be reported as empty.
  t.world.mayor_contact.bribed_by = 0;
  EXPECT_TRUE(t.labels(39).empty());
  EXPECT_FALSE(ui::book::has_police_contacts(t.ctx));
  EXPECT_FALSE(ui::book::clipboard_has_business_rows(t.ctx));
}

// Source 0 first looks for a live person under the mayor's id and otherwise falls back on the
// standing official, provided the seat is filled and the name pool is there. The steps take these
// supports away one after another.
TEST(ClipboardRows, TheMayorsSeat) {
  ClipWorld t;
  EXPECT_EQ(t.labels(0), Labels{"Quill, Otto"}) << "no live mayor: the standing one";
  const std::vector<ClipboardRow> standing = clipboard_rows(t.ctx, 0);
  // Entity -1 means that no person stands behind the row; the office number still tells which
  // official it is.
  EXPECT_EQ(standing[0].entity, -1);
  EXPECT_EQ(standing[0].office, 0);
  const std::size_t m = t.named(-1, 32, "Mo", "Mayor");
  t.at(m).alive = 0;
  t.world.city_hall.mayor = static_cast<std::uint32_t>(m + 1);
  EXPECT_EQ(t.labels(0), Labels{"Quill, Otto"}) << "a dead mayor's seat";
  t.world.city_hall.mayor_sits = 0;
  EXPECT_TRUE(t.labels(0).empty());
  t.world.names_data = nullptr;
  EXPECT_TRUE(t.labels(2).empty()) << "no names, no standing official";
}

// The order is by raw bytes taken as unsigned: 0xC9 comes after 'Z', so \xC9lan ends the list
// instead of sorting near E. "Smith" precedes "Smithers" because it is a prefix of it. In the
// literal the escape stops at 'l', which is not a hex digit.
TEST(ClipboardRows, SortedBySurnameThenFirstBytewise) {
  ClipWorld t;
  for (const auto& [first, last] : std::vector<std::pair<std::string, std::string>>{
           {"Bo", "Smith"}, {"Al", "Smith"}, {"Al", "Smithers"}, {"Ed", "\xC9lan"}, {"Cy", "Zane"}, {"Al", "Smith"}})
    t.named(-1, 16, first, last);
  const std::vector<ClipboardRow> rows = clipboard_rows(t.ctx, 27);
  Labels got;
  for (const ClipboardRow& r : rows) got.push_back(r.label);
  EXPECT_EQ(got, (Labels{"Smith, Al", "Smith, Al", "Smith, Bo", "Smithers, Al", "Zane, Cy", "\xC9lan, Ed"}));
  // The two Al Smiths were added second and sixth, so their indices are 1 and 5, and a sort that
  // is not stable could swap them.
  EXPECT_EQ(rows[0].entity, 1) << "equal names keep their order";
  EXPECT_EQ(rows[1].entity, 5);
}

TEST(ClipboardRows, NoPlayersGangEmptiesEverySource) {
  ClipWorld t;
  t.named(-1, 16, "Zed", "Abel");
  t.named(-1, 18, "Pat", "Beat");
  // Without a human gang there is no player whose knowledge or payroll the person sources could go
  // by, so even plain citizens and policemen vanish.
  t.world.gangs[0].human = 0;
  for (int s = 0; s < ui::book::kClipSourceCount; ++s) EXPECT_TRUE(t.labels(s).empty()) << "source " << s;
}

TEST(ClipboardRows, PayrollSourcesMapOntoPeopleSources) {
  // The distance between the two numberings is not constant. It is 32 for 33 to 1, 31 for 34 to 3
  // and 30 for 41 to 11, as people sources 2 and 10 are stepped over. A plain subtraction would
  // therefore give wrong lists. Numbers outside 32 to 59 give -1.
  const std::pair<int, int> cases[] = {{32, 0}, {33, 1}, {34, 3}, {37, 6}, {38, 7}, {40, 9},
                                       {41, 11}, {47, 17}, {59, 29}, {31, -1}, {60, -1}};
  for (const auto& [payroll, people] : cases) EXPECT_EQ(ui::book::payroll_people_source(payroll), people) << payroll;
}

TEST(ClipboardRows, RowSourceOfTabGroupAndSubgroup) {
  // Sources run on through the groups of a tab: on tab 0, group 0 covers 0 to 6, so group 1 starts
  // at 7 and its subgroup 2 is 9. On tab 3 the numbers start at 32 and group 0 is one shorter, so
  // group 1 starts at 38. Tab 1 holds places, which have no person source, and gives -1.
  const struct {
    int tab, group, sub, source;
  } cases[] = {{0, 0, 0, 0},  {0, 0, 6, 6},  {0, 0, 7, -1}, {0, 1, 2, 9},  {0, 3, 0, 11}, {0, 7, 2, 29},
               {0, 8, 0, -1}, {2, 0, 5, 30}, {2, 1, -1, 31}, {2, 2, 0, -1}, {3, 0, 5, 37}, {3, 1, 0, 38},
               {3, 6, 2, 59}, {3, 6, 3, -1}, {1, 0, 0, -1}, {4, 0, 0, -1}, {0, -1, 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(ui::book::row_source_of(c.tab, c.group, c.sub), c.source) << c.tab << "," << c.group << "," << c.sub;
}

TEST(ClipboardRows, ManagersOfPlaces) {
  ClipWorld t;
  const std::size_t a = t.named(0, 16, "Ma", "Nager");
  const std::size_t b = t.named(0, 16, "Bo", "Okie");
  const std::size_t c = t.named(1, 16, "Ri", "Val");
  t.at(b).reported_by = 1;
  // Returns the cell so that a call can set one more field on it. The manager is stored as an id,
  // not as the index that named() returns.
  const auto manage = [&](std::uint32_t x, std::uint32_t y, std::size_t who, std::uint8_t kind) -> core::Cell& {
    core::Cell& cell = t.cell(x, y);
    cell.part_kind = kind;
    cell.manager_id = core::entity_id(who);
    return cell;
  };
  manage(1, 1, a, 7).site_class = 4;
  manage(6, 1, b, 3).owner_gang = 0;
  manage(7, 3, c, 7);  // managed for another gang: the player's view has no manager
  EXPECT_EQ(t.labels(18), Labels{"Nager, Ma"});
  EXPECT_EQ(t.labels(19), Labels{"Nager, Ma"});
  EXPECT_EQ(t.labels(23), Labels{"Nager, Ma"});
  EXPECT_EQ(t.labels(26), Labels{"Okie, Bo"});
  // Source 31 wants managers of places the player's gang holds. Nager's cell was given no owner,
  // so only Okie qualifies; the steps below move his cell's ownership from the cell to its
  // premises and then drop the premises flag.
  EXPECT_EQ(t.labels(31), Labels{"Okie, Bo"});
  t.cell(6, 1).owner_gang = -1;
  t.cell(6, 1).has_premises = 1;
  t.cell(6, 1).premises.owner_gang = 0;
  EXPECT_EQ(t.labels(31), Labels{"Okie, Bo"}) << "held as premises";
  t.cell(6, 1).has_premises = 0;
  EXPECT_TRUE(t.labels(31).empty()) << "the premises owner counts only with the premises flag";
}

TEST(ClipboardRows, PlaceClassesMapToGroups) {
  ClipWorld t;
  // Part kind 3 splits by business row: 10 goes to group 0 and 128 to group 1. Kind 2 counts only
  // when the player knows the place, and kind 6 is tried here as vacant. Kinds 0 and 11 give -1
  // even when known.
  const struct {
    std::uint8_t part_kind, vacant, business_row, known;
    int group;
  } cases[] = {
      {3, 0, 10, 0, 0}, {3, 0, 128, 0, 1}, {10, 0, 128, 0, 2}, {9, 0, 128, 0, 2}, {8, 0, 128, 0, 3},
      {7, 0, 128, 0, 4}, {2, 0, 128, 1, 5}, {6, 1, 128, 0, 6}, {2, 0, 128, 0, -1}, {0, 0, 128, 1, -1},
      {11, 1, 128, 1, -1},
  };
  core::Cell& c = t.cell(1, 1);
  for (const auto& k : cases) {
    // The same cell serves every case, so all four fields are written each time and nothing
    // carries over from the case before.
    c.part_kind = k.part_kind;
    c.vacant = k.vacant;
    c.business_row = k.business_row;
    c.known_mask = k.known;
    EXPECT_EQ(ui::book::place_group_of(t.ctx, 1, 1), k.group) << int{k.part_kind} << " row " << int{k.business_row};
  }
  EXPECT_EQ(ui::book::place_group_of(t.ctx, 99, 1), -1);
}

// Subgroup 0 keeps every place of the group. Subgroups 1 to 4 go by the holder's colour and 5
// means no holder, and these five need the place to be known. 6 is held by the player, known or
// not, and 7 is run by his man without being held. With owner 0 and a manager of gang 0 the result
// is 0, 1 and 6, so holding rules out 7.
TEST(ClipboardRows, PlaceSubgroupsByKnowledgeAndHolder) {
  ClipWorld t;  // gang g has colour g; gang 0 is the player's
  const std::size_t staff[4] = {t.named(0, 16, "A", "A"), t.named(1, 16, "B", "B"), t.named(2, 16, "C", "C"),
                                t.named(3, 16, "D", "D")};
  const struct {
    bool known;
    std::int8_t owner, premises_owner;
    bool premises_flag;
    int manager_gang;
    std::vector<int> subgroups;  // those of 0..7 that keep the place
  } cases[] = {
      {false, -1, -1, false, -1, {0}},
      {true, -1, -1, false, -1, {0, 5}},
      {true, 1, -1, false, -1, {0, 2}},
      {false, 1, -1, false, -1, {0}},
      {true, -1, 2, true, -1, {0, 3}},
      {true, -1, 2, false, -1, {0, 5}},
      {true, -1, -1, false, 3, {0, 4}},
      {true, 0, -1, false, -1, {0, 1, 6}},
      {false, -1, 0, true, -1, {0, 6}},
      {false, -1, -1, false, 0, {0, 7}},
      {true, 0, -1, false, 0, {0, 1, 6}},
  };
  core::Cell& c = t.cell(1, 1);
  c.part_kind = 3;
  c.business_row = 10;  // group 0
  for (const auto& k : cases) {
    c.known_mask = k.known ? 1 : 0;
    c.owner_gang = k.owner;
    c.premises.owner_gang = k.premises_owner;
    c.has_premises = k.premises_flag ? 1 : 0;
    // A manager id of 0 means nobody. When neither the cell nor its premises has an owner, the
    // manager's gang counts as the holder: a manager of gang 3 puts the known place in subgroup 4.
    c.manager_id = k.manager_gang < 0 ? 0 : core::entity_id(staff[k.manager_gang]);
    std::vector<int> kept;
    for (int s = 0; s < 8; ++s)
      if (ui::book::place_in_group(t.ctx, 1, 1, 0, s)) kept.push_back(s);
    EXPECT_EQ(kept, k.subgroups) << "known " << k.known << " owner " << int{k.owner} << " premises "
                                 << int{k.premises_owner} << " manager " << k.manager_gang;
    EXPECT_FALSE(ui::book::place_in_group(t.ctx, 1, 1, 1, 0)) << "a place is in its own group only";
  }
  t.world.gangs[2].active = 0;
  c.known_mask = 1;
  c.owner_gang = 2;
  // The last case left a manager of the player's gang behind. He and the premises are cleared so
  // that the inactive gang 2 is the only possible holder.
  c.manager_id = 0;
  c.has_premises = 0;
  EXPECT_TRUE(ui::book::place_in_group(t.ctx, 1, 1, 0, 5)) << "a gang out of play holds nothing";
}

// Places that read alike share one row, so three cells of kind 10 give one label, and the row
// names neither a person nor an office.
TEST(ClipboardRows, PlaceRowsOneLabelEach) {
  ClipWorld t;
  for (const auto& [x, y] : {std::pair{1u, 1u}, std::pair{6u, 3u}, std::pair{8u, 1u}}) {
    t.cell(x, y).part_kind = 10;  // alike: one label
  }
  t.cell(3, 3).part_kind = 8;
  const std::vector<ClipboardRow> rows = ui::book::place_rows(t.ctx, 2, 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].label, t.facts->cell_label(t.cell(1, 1)));
  EXPECT_EQ(rows[0].entity, -1);
  EXPECT_EQ(rows[0].office, -1);
  EXPECT_EQ(ui::book::place_rows(t.ctx, 3, 0).size(), 1u);
  std::vector<std::uint8_t> mask(t.map().width_cells() * t.map().height_cells(), 0);
  EXPECT_TRUE(ui::book::place_rows(t.ctx, 2, 0, &mask).empty()) << "the booking's cells allow none";
  // The mask is stored row by row, so 3 * width + 6 is cell (6, 3). One allowed cell out of the
  // three is enough to bring the shared label back.
  mask[3 * t.map().width_cells() + 6] = 1;
  EXPECT_EQ(ui::book::place_rows(t.ctx, 2, 0, &mask).size(), 1u);
  t.world.gangs[0].human = 0;
  EXPECT_EQ(ui::book::place_rows(t.ctx, 2, 0).size(), 1u) << "places fill the clipboard without a player's gang";
}

}  // namespace
}  // namespace vyr::game::test
