/*
 * Checks the texts and lookups that the game's panels draw from the world: state lines of a
 * business, names of places, ranks and teams, order status, managers and gang figures. Except for
 * the two tests of plain text helpers, each test builds its own FactsWorld, changes cells, people,
 * orders or gang records in place and then asks again, so a later expectation often depends on the
 * changes above it. Gang 0 is the human player's until a test clears its human flag, and what the
 * player knows decides many of the answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/orders/order_system.h"
#include "core/world/person_names.h"
#include "present/text/money.h"
#include "game/ui/world_facts.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game::ui {
namespace {

using test::FactsWorld;

// Drops the colours, so that a whole description can be compared by its wording; colours are
// checked separately by line index.
std::vector<std::string> texts(const std::vector<ColouredLine>& lines) {
  std::vector<std::string> out;
  for (const ColouredLine& l : lines) out.push_back(l.text);
  return out;
}

TEST(WorldFacts, AnUnknownBusinessReadsItsStanding) {
  struct Case {
    std::uint8_t standing;
    const char* line;
  };
  // The pairs 3 and 4, and 11 and 12, lie on either side of a change of wording.
  const Case cases[] = {{0, "Business appears to be poor."},      {3, "Business appears to be poor."},
                        {4, "Business appears to be reasonable."}, {11, "Business appears to be good."},
                        {12, "Business appears to be excellent."}, {15, "Business appears to be excellent."}};
  FactsWorld w;
  core::Cell& shop = w.business(1, 1, 0, 1);  // a rival's, unknown to the player
  // A closed shop reads as empty whatever its standing, so the flag must be off for the standing
  // to show. The cast is there because ~ and & work on int.
  shop.flags = static_cast<std::uint16_t>(shop.flags & ~core::kClosedFlag);
  const auto caption = w.caption(1, 1);
  ASSERT_TRUE(caption && caption->is_business);
  for (const Case& c : cases) {
    shop.standing = c.standing;
    std::vector<ColouredLine> lines;
    w.facts->business_description(lines, *caption, &shop, nullptr, 200);
    EXPECT_EQ(texts(lines), std::vector<std::string>{c.line}) << int(c.standing);
  }
  // Bankrupt wins over the guess, even at a profit; closed over both.
  BuildingCaption broke = *caption;
  broke.bankrupt = true;
  broke.profit = 500;
  std::vector<ColouredLine> lines;
  w.facts->business_description(lines, broke, &shop, nullptr, 200);
  EXPECT_EQ(texts(lines), std::vector<std::string>{"This business is bankrupt."});
  // The caption stays bankrupt and only the cell changes, which shows that the closed state is
  // read from the cell and is tested first.
  shop.flags = static_cast<std::uint16_t>(shop.flags | core::kClosedFlag);
  lines.clear();
  w.facts->business_description(lines, broke, &shop, nullptr, 200);
  EXPECT_EQ(texts(lines), std::vector<std::string>{"This business is empty."});
  // Without a human gang nobody knows the place: the guess again.
  w.world.gangs[0].human = 0;
  // The two lookups differ only in how they report that there is no human gang: -1 can be told
  // apart from gang 0, while 0 can be used directly as an index.
  EXPECT_EQ(WorldFacts::human_gang(w.world), -1);
  EXPECT_EQ(WorldFacts::human_gang_or_zero(w.world), 0);
  lines.clear();
  // The shop still has its closed flag and standing 15 from above. With a null cell neither can be
  // read, and the middle wording comes out instead of "empty" or "excellent".
  w.facts->business_description(lines, *caption, nullptr, nullptr, 200);
  EXPECT_EQ(texts(lines), std::vector<std::string>{"Business appears to be reasonable."});
}

// The shop belongs to gang 0, so the player sees the facts and no guess. The lines come in a fixed
// order: control, protection, result, value, security. A profit of -40 prints as a loss of $40,
// without the sign.
TEST(WorldFacts, AKnownBusinessShowsControlProfitValueAndSecurity) {
  FactsWorld w;
  core::Cell& shop = w.business(1, 1, 0, 0);
  shop.protector_gang = 2;
  shop.protection_fee = 150;
  shop.protection_level = 3;
  auto caption = w.caption(1, 1);
  ASSERT_TRUE(caption);
  caption->profit = -40;
  std::vector<ColouredLine> lines;
  w.facts->business_description(lines, *caption, &shop, nullptr, 200);
  // The expected price comes from the world itself, so this test checks the line's wording and
  // place and not the pricing rule.
  const std::string value = "Value: " + format_money(w.world.sale_offer(1, 1));
  EXPECT_EQ(texts(lines), (std::vector<std::string>{"Gang 2 is in control of this place.",
                                                     "Protection: $150 a week (level 3)", "Loss: $40", value,
                                                     "Security: None"}));
  EXPECT_EQ(lines[0].colour, 0xFFD39C6Bu);
  EXPECT_EQ(lines[2].colour, kLossColour);
  // A holder past the gang records drops the control line only.
  shop.protector_gang = 7;
  caption->profit = 0;
  lines.clear();
  w.facts->business_description(lines, *caption, &shop, nullptr, 200);
  // An assert, because the next lines index into the vector and must not run on a shorter one.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Protection: $150 a week (level 3)");
  EXPECT_EQ(lines[1].text, "Profit: Broke even");
}

TEST(WorldFacts, WrapBreaksAtSpacesWithinTheWidth) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  // Without a font each character is 7 pixels wide. "abc def" has 7 characters and needs 49, so 48
  // splits it. At width 28 "tiny" fits exactly, while "enormousword" would need 84 and still gets
  // a line of its own, whole. Leading spaces are dropped, and a newline is not a break.
  const Case cases[] = {
      {"abc def", 7 * 7, {"abc def"}},         // exactly the width of both words: one line
      {"abc def", 7 * 7 - 1, {"abc", "def"}},  // one pixel less: two
      {"", 100, {}},
      {"  lead", 100, {"lead"}},
      {"a  b", 100, {"a  b"}},                  // a double space inside a line stays
      {"tiny enormousword x", 28, {"tiny", "enormousword", "x"}},  // never broken
      {"one\ntwo", 100, {"one\ntwo"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_words(nullptr, c.text, c.width), c.lines) << c.text << "/" << c.width;
}

TEST(WorldFacts, NameAndTextFallbacks) {
  EXPECT_EQ(short_person_name("Johnny", "Rocco"), "J. Rocco");
  EXPECT_EQ(short_person_name("", "Rocco"), "Rocco");
  // The pair holds an index and the text to use instead. The table wins only if the index lies
  // inside it and the entry is not empty: 2 finds "two", 1 finds an empty entry and 3 is past the
  // end.
  const std::vector<std::string> table = {"zero", "", "two"};
  EXPECT_EQ(table_text_or({2, "x"}, table), "two");
  EXPECT_EQ(table_text_or({1, "empty"}, table), "empty");
  EXPECT_EQ(table_text_or({3, "past"}, table), "past");
  // Without a name pool a serial's name comes from the fallback lists, by
  // the serial's seed.
  const std::string name = name_for_serial(nullptr, 77);
  EXPECT_EQ(name, fallback_name(core::person_name_seed(77)));
  EXPECT_NE(name.find(' '), std::string::npos);
  EXPECT_NE(name, name_for_serial(nullptr, 78));
}

// Three different answers must stay apart: "Unknown" for a site the player has not discovered, the
// type's name once gang 0 knows it, and an empty string for a point off the map or a missing type
// table.
TEST(WorldFacts, PlaceNamesHideWhatThePlayerDoesNotKnow) {
  FactsWorld w;
  w.business(1, 1, 0, 1);
  EXPECT_EQ(w.facts->place_name(1, 1), "Unknown");
  core::mark_site_known(w.map(), 1, 1, 0);
  EXPECT_EQ(w.facts->place_name(1, 1), "Type 0");
  EXPECT_EQ(w.facts->place_name(-1, 1), "");
  // The site is already known at this point, so the empty result comes from the missing table
  // alone.
  ui::WorldFacts no_table(w.world, nullptr, nullptr);
  EXPECT_EQ(no_table.place_name(1, 1), "");
  EXPECT_EQ(w.facts->business_type_name(16), "Unknown");
  EXPECT_EQ(w.facts->business_type_name(-1), "Unknown");
}

TEST(WorldFacts, RankTitlesAndTeamNames) {
  FactsWorld w;
  const std::size_t a = w.add_person(0, 29);
  const std::size_t b = w.add_person(0, 29);
  const std::size_t c = w.add_person(0, 29);
  // Nameless (no name pool): the rank and the last position in the list.
  EXPECT_EQ(w.facts->rank_title(c, {a, b, c}), "Hood 3");
  // Positions count from 1, so 0 means that the person is not in the list. In the next check a
  // stands at 1 and 3, and the later one counts.
  EXPECT_EQ(w.facts->rank_title(c, {a, b}), "Hood 0");
  EXPECT_EQ(w.facts->rank_title(a, {a, b, a}), "Hood 3");

  const std::size_t boss = w.add_person(0, 31);
  // The world stores the boss by entity id, while add_person and team_name work with the index;
  // entity_id converts between them.
  w.world.boss_ids[0] = core::entity_id(boss);
  struct Case {
    const char* gang_name;
    const char* team;
  };
  // The ending "'s Team" or "' Team" is cut off, unless nothing would be left, as with the bare
  // "'s Team". A name without the ending stays as it is.
  const Case cases[] = {{"Vito's Team", "Vito"}, {"Cass' Team", "Cass"}, {"'s Team", "'s Team"}, {"Outfit", "Outfit"}};
  for (const Case& t : cases) {
    w.world.gangs[0].name = t.gang_name;
    EXPECT_EQ(WorldFacts::team_name(w.world, boss), t.team) << t.gang_name;
  }
  EXPECT_EQ(WorldFacts::team_name(w.world, a), "");
  EXPECT_EQ(WorldFacts::gang_boss(w.world, 0), w.world.entities.entities[boss].tag);
  // Gang 4 was given no boss here, and 0 stands for none.
  EXPECT_EQ(WorldFacts::gang_boss(w.world, 4), 0u);
}

// The checks climb in priority: no orders, the crew leader's order, the hood's own, arrest, death.
// Each state is added on top of the earlier ones, so the order of the steps is part of the test.
TEST(WorldFacts, StatusLinesFollowTheOrders) {
  FactsWorld w;
  const std::size_t leader = w.add_person(0, 28);
  const std::size_t hood = w.add_person(0, 29);
  const std::size_t victim = w.add_person(1, 29);
  w.world.entities.entities[victim].first_name = "Johnny";
  w.world.entities.entities[victim].last_name = "Rocco";
  w.world.entities.entities[hood].crew_leader_id = core::entity_id(leader);
  // Binding comes after the people are added and before the first order is pushed.
  w.world.orders.rebind(w.world.entities, false);
  EXPECT_EQ(w.facts->task_status(hood), "No current orders.");

  core::Order kill;
  kill.kind = 3;
  kill.target_entity = core::entity_id(victim);
  w.world.orders.push_order(leader, kill);
  // The hood shows his crew leader's order.
  EXPECT_EQ(w.facts->task_status(hood), "Kill J.Rocco");
  EXPECT_EQ(w.facts->task_status(leader), "Kill J.Rocco");

  core::Order stand;  // kind 4, no target cell
  // Three orders make one current and two queued. The hood now has orders of his own, so the
  // leader's kill no longer shows.
  w.world.orders.push_order(hood, stand);
  w.world.orders.push_order(hood, stand);
  w.world.orders.push_order(hood, stand);
  EXPECT_EQ(w.facts->orders_status(hood), "Waiting  (+2 queued)");

  w.world.entities.entities[hood].held = 1;
  EXPECT_EQ(w.facts->task_status(hood), "I've been arrested!");
  // He is still held, so "Dead" proves that death is tested before arrest.
  w.world.entities.entities[hood].alive = 0;
  EXPECT_EQ(w.facts->task_status(hood), "Dead");
  EXPECT_EQ(w.facts->task_status(9999), "No current orders.");
}

TEST(WorldFacts, TaskStatusTargetsByKind) {
  FactsWorld w;
  w.business(1, 1, 0, 0);  // the player's, so its name shows
  const std::size_t man = w.add_person(0, 29);
  w.world.orders.rebind(w.world.entities, false);
  struct Case {
    std::uint8_t kind;
    std::uint16_t x, y;
    std::uint8_t setup_class, setup_type, men;
    std::uint16_t flags;
    const char* status;
  };
  // The kind picks the verb, and other fields fill in the rest. A target of 0xFFFF means no cell.
  // Kind 9 takes its name from the setup class and type, and ignores the shop standing at the
  // target: class 3, type 2 gives "Type 2". For kind 15 the men field selects who is recruited.
  // Kinds 13 and 43 read "Waiting" even with a valid target.
  const Case cases[] = {
      {1, 1, 1, 3, 0, 1, 0, "Guard Type 0"},
      {0, 0, 0, 3, 0, 1, 0, "Go to road"},  // a street cell is no place
      {0, 0xFFFF, 0xFFFF, 3, 0, 1, 0, "Waiting"},
      {9, 1, 1, 2, 12, 1, 0, "Set up Speakeasy"},
      {9, 1, 1, 3, 2, 1, 0, "Set up Type 2"},
      {15, 0xFFFF, 0xFFFF, 3, 0, 27, 0, "Recruiting a lawyer"},
      {13, 1, 1, 3, 0, 1, 0, "Waiting"},
      {43, 1, 1, 3, 0, 1, 0, "Waiting"},
      {21, 1, 1, 3, 0, 1, 0x8000, "Waiting for hoods"},
  };
  for (const Case& c : cases) {
    core::Order o;
    o.kind = c.kind;
    o.target_x = c.x;
    o.target_y = c.y;
    o.setup_class = c.setup_class;
    o.setup_type = c.setup_type;
    o.men = c.men;
    o.flags = c.flags;
    // Without this the new order would queue behind that of the previous row and not be the only,
    // and so current, one.
    w.world.orders.clear_orders(man);
    w.world.orders.push_order(man, o);
    EXPECT_EQ(w.facts->task_status(man), c.status) << int(c.kind);
  }
}

TEST(WorldFacts, ManagerAndSackCheckNameOnlyThePlayersMan) {
  FactsWorld w;
  core::Cell& part = w.business(1, 1, 4, 0);
  // The fixture returns a part of the building, and its anchor leads to the master cell. The
  // manager is stored on the master, so each query made at the part must find its way there first.
  core::Cell& shop = w.cell(part.anchor_x, part.anchor_y);
  EXPECT_EQ(w.facts->business_at(part.x, part.y), &shop);
  EXPECT_EQ(w.facts->business_at(-1, 0), nullptr);
  const std::size_t hood = w.add_person(0, 29);
  shop.manager_id = core::entity_id(hood);
  EXPECT_EQ(w.facts->manager_at(part.x, part.y), static_cast<std::int64_t>(hood));
  SackCheck check = w.facts->sack_check(part.x, part.y);
  EXPECT_TRUE(check.can_sack);
  EXPECT_EQ(check.manager, static_cast<std::int64_t>(hood));
  // The refusal text is filled in even though sacking is allowed, so can_sack decides and not
  // whether the text is empty.
  EXPECT_EQ(check.sack_refusal, "No one of yours to sack here.");
  EXPECT_TRUE(check.sale_ok && check.shutdown_ok);

  w.world.entities.entities[hood].subtype = 31;  // the boss runs it himself
  check = w.facts->sack_check(part.x, part.y);
  EXPECT_FALSE(check.can_sack);
  EXPECT_EQ(check.sack_refusal, "");
  w.world.entities.entities[hood].gang = 1;
  EXPECT_EQ(w.facts->manager_at(part.x, part.y), -1);
  EXPECT_EQ(w.facts->sack_check(part.x, part.y).manager, -1);
  // Putting the man back in gang 0 leaves the missing human player as the only reason for the -1
  // below.
  w.world.entities.entities[hood].gang = 0;
  w.world.gangs[0].human = 0;
  EXPECT_EQ(w.facts->manager_at(part.x, part.y), -1);
}

TEST(WorldFacts, LabelsAndAddressesBySiteKind) {
  FactsWorld w;
  w.types[13].name = "Soup kitchen";
  w.types[14].name = "Charity house";
  w.types[1].name = "Empty Land";
  core::Cell& kitchen = w.cell(3, 3);
  kitchen.kind = 7;
  kitchen.part_kind = 7;
  EXPECT_EQ(w.facts->cell_label(kitchen), "Soup kitchen");
  // Tying (4, 3) to (3, 3) turns the single cell into a larger building, and the label moves from
  // type 13 to type 14 although the kitchen's own kinds have not changed.
  core::make_building_part(w.cell(4, 3), 3, 3);
  EXPECT_EQ(w.facts->cell_label(kitchen), "Charity house");  // the next type for the charity
  EXPECT_EQ(w.facts->place_address(kitchen), "Charity house");

  core::Cell& lot = w.cell(2, 2);  // a block centre
  lot.kind = 1;
  lot.part_kind = 1;
  // cell_label names the lot at once, while place_address holds the name back until the site is
  // known to gang 0.
  EXPECT_EQ(w.facts->cell_label(lot), "Empty Land");
  EXPECT_EQ(w.facts->place_address(lot), "Unknown");
  core::mark_site_known(w.map(), 2, 2, 0);
  EXPECT_EQ(w.facts->place_address(lot), "Empty Land");

  core::Cell& den = w.premises(7, 2, 4, 1);
  den.part_kind = 2;
  EXPECT_EQ(w.facts->cell_label(den), "Gambling Den");
  // The part kind stays 2, but without premises the name gives way to a string of one control
  // character, which is not an empty string.
  den.has_premises = 0;
  EXPECT_EQ(w.facts->cell_label(den), std::string(1, '\x1B'));
  den.part_kind = 12;
  EXPECT_EQ(w.facts->place_address(den), "Alley");
  den.part_kind = 11;
  EXPECT_EQ(w.facts->cell_label(den), "Unknown");
}

TEST(WorldFacts, GangStatsTakeTheWorldsFigures) {
  FactsWorld w;
  w.add_person(1, 29);
  w.add_person(1, 29);
  const std::size_t dead = w.add_person(1, 29);
  w.world.entities.entities[dead].alive = 0;
  // The values are positional: blocks, men, wealth and kills come first, and the fifth is a share
  // of crime. Crime adds the gang's reserve and running total to it: 40 + 100 + 2 = 142.
  w.world.peaks[1] = {3, 9, 5000, 77, 40};
  w.world.gangs[1].reserve = 100;
  w.world.gangs[1].running_total = 2;
  const WorldFacts::GangStats s = WorldFacts::gang_stats(w.world, 1);
  // Three were added and one is dead, so only the living count.
  EXPECT_EQ(s.men, 2);
  EXPECT_EQ(s.wealth, w.world.gang_worth(1));
  EXPECT_EQ(s.peak_blocks, 3);
  EXPECT_EQ(s.peak_men, 9);
  EXPECT_EQ(s.peak_wealth, 5000);
  EXPECT_EQ(s.kills, 77);
  EXPECT_EQ(s.crime, 142);
  // Colour slots: the record's low two bits; a missing gang n reads n.
  w.world.gangs[1].colour = 0x12;  // slot 2
  // Only gangs 0 and 1 keep a record. Gang 6 then falls back to its number's low two bits, 6 & 3 =
  // 2.
  w.world.gangs.resize(2);
  EXPECT_EQ(WorldFacts::gang_slot(w.world, 1), 2u);
  EXPECT_EQ(WorldFacts::gang_slot(w.world, 6), 2u);
  // One byte per gang, gang 0 lowest: slots 0 and 2 from the records, then 2 and 3 from the
  // numbers of the missing gangs.
  EXPECT_EQ(WorldFacts::gang_colours(w.world), 0x03020200u);
  const WorldFacts::GangStats none = WorldFacts::gang_stats(w.world, 5);
  EXPECT_EQ(none.peak_blocks, 0);
  EXPECT_EQ(none.crime, 0);
}

}  // namespace
}  // namespace vyr::game::ui
