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
  const Case cases[] = {{0, "Business appears to be poor."},      {3, "Business appears to be poor."},
                        {4, "Business appears to be reasonable."}, {11, "Business appears to be good."},
                        {12, "Business appears to be excellent."}, {15, "Business appears to be excellent."}};
  FactsWorld w;
  core::Cell& shop = w.business(1, 1, 0, 1);  // a rival's, unknown to the player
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
  shop.flags = static_cast<std::uint16_t>(shop.flags | core::kClosedFlag);
  lines.clear();
  w.facts->business_description(lines, broke, &shop, nullptr, 200);
  EXPECT_EQ(texts(lines), std::vector<std::string>{"This business is empty."});
  // Without a human gang nobody knows the place: the guess again.
  w.world.gangs[0].human = 0;
  EXPECT_EQ(WorldFacts::human_gang(w.world), -1);
  EXPECT_EQ(WorldFacts::human_gang_or_zero(w.world), 0);
  lines.clear();
  w.facts->business_description(lines, *caption, nullptr, nullptr, 200);
  EXPECT_EQ(texts(lines), std::vector<std::string>{"Business appears to be reasonable."});
}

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

TEST(WorldFacts, PlaceNamesHideWhatThePlayerDoesNotKnow) {
  FactsWorld w;
  w.business(1, 1, 0, 1);
  EXPECT_EQ(w.facts->place_name(1, 1), "Unknown");
  core::mark_site_known(w.map(), 1, 1, 0);
  EXPECT_EQ(w.facts->place_name(1, 1), "Type 0");
  EXPECT_EQ(w.facts->place_name(-1, 1), "");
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
  EXPECT_EQ(w.facts->rank_title(c, {a, b}), "Hood 0");
  EXPECT_EQ(w.facts->rank_title(a, {a, b, a}), "Hood 3");

  const std::size_t boss = w.add_person(0, 31);
  w.world.boss_ids[0] = core::entity_id(boss);
  struct Case {
    const char* gang_name;
    const char* team;
  };
  const Case cases[] = {{"Vito's Team", "Vito"}, {"Cass' Team", "Cass"}, {"'s Team", "'s Team"}, {"Outfit", "Outfit"}};
  for (const Case& t : cases) {
    w.world.gangs[0].name = t.gang_name;
    EXPECT_EQ(WorldFacts::team_name(w.world, boss), t.team) << t.gang_name;
  }
  EXPECT_EQ(WorldFacts::team_name(w.world, a), "");
  EXPECT_EQ(WorldFacts::gang_boss(w.world, 0), w.world.entities.entities[boss].tag);
  EXPECT_EQ(WorldFacts::gang_boss(w.world, 4), 0u);
}

TEST(WorldFacts, StatusLinesFollowTheOrders) {
  FactsWorld w;
  const std::size_t leader = w.add_person(0, 28);
  const std::size_t hood = w.add_person(0, 29);
  const std::size_t victim = w.add_person(1, 29);
  w.world.entities.entities[victim].first_name = "Johnny";
  w.world.entities.entities[victim].last_name = "Rocco";
  w.world.entities.entities[hood].crew_leader_id = core::entity_id(leader);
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
  w.world.orders.push_order(hood, stand);
  w.world.orders.push_order(hood, stand);
  w.world.orders.push_order(hood, stand);
  EXPECT_EQ(w.facts->orders_status(hood), "Waiting  (+2 queued)");

  w.world.entities.entities[hood].held = 1;
  EXPECT_EQ(w.facts->task_status(hood), "I've been arrested!");
  w.world.entities.entities[hood].alive = 0;
  EXPECT_EQ(w.facts->task_status(hood), "Dead");
  EXPECT_EQ(w.facts->task_status(9999), "No current orders.");
}

TEST(WorldFacts, GangStatsTakeTheWorldsFigures) {
  FactsWorld w;
  w.add_person(1, 29);
  w.add_person(1, 29);
  const std::size_t dead = w.add_person(1, 29);
  w.world.entities.entities[dead].alive = 0;
  w.world.peaks[1] = {3, 9, 5000, 77, 40};
  w.world.gangs[1].reserve = 100;
  w.world.gangs[1].running_total = 2;
  const WorldFacts::GangStats s = WorldFacts::gang_stats(w.world, 1);
  EXPECT_EQ(s.men, 2);
  EXPECT_EQ(s.wealth, w.world.gang_worth(1));
  EXPECT_EQ(s.peak_blocks, 3);
  EXPECT_EQ(s.peak_men, 9);
  EXPECT_EQ(s.peak_wealth, 5000);
  EXPECT_EQ(s.kills, 77);
  EXPECT_EQ(s.crime, 142);
  const WorldFacts::GangStats none = WorldFacts::gang_stats(w.world, 5);
  EXPECT_EQ(none.peak_blocks, 0);
  EXPECT_EQ(none.crime, 0);
}

}  // namespace
}  // namespace vyr::game::ui
