// The weekly knownness step (prisoners, the newspaper's venues) and the
// income trends the gangs rate each other by.
#include <gtest/gtest.h>

#include "core/world/cell_ops.h"
#include "tests/core/law/justice_fixture.h"

namespace vyr::core {
namespace {

struct KnownWorld : JusticeWorld {
  KnownWorld() {
    test::install_map(w, test::blank_map(12, 12));
    add_boss(0);
    add_boss(1);
  }
  Captive& prisoner() { return hold_captive(0, 1, 28); }
  // A business building at (x, y), owned by the gang (-1 none).
  Cell& venue(std::uint16_t x, std::uint16_t y, std::int32_t owner = -1) {
    Cell& c = *w.map->cell_at(x, y);
    w.map->set_kind(c, 3);
    c.independent = 1;  // the byte a business's set-up writes
    if (owner >= 0) set_cell_gang(*w.map, c, owner);
    return c;
  }
};

TEST(WeeklyKnownness, APrisonersGangGrowsHostileForFourWeeksAtMost) {
  KnownWorld t;
  Captive& r = t.prisoner();
  t.w.gangs[1].hostility[0] = 50;
  const std::uint8_t expected[] = {106, 122, 138, 154, 154, 154};
  for (const std::uint8_t h : expected) {
    t.w.run_weekly_knownness();
    EXPECT_EQ(t.w.gangs[1].hostility[0], h) << "week " << r.weeks_held;
  }
  EXPECT_EQ(t.w.orders.captives[0].weeks_held, 6);
  EXPECT_EQ(t.at(r.captive).loyalty_level, 128 + 6 * 8);
  EXPECT_EQ(r.interrogated, 1);  // questioned anew each week

  // With the captors' boss convicted the prisoner still weighs on them, but
  // nobody questions him.
  t.at(t.w.boss_ids[0]).in_prison = 1;
  r.interrogated = 0;
  t.w.run_weekly_knownness();
  EXPECT_EQ(r.weeks_held, 7);
  EXPECT_EQ(r.interrogated, 0);
}

TEST(WeeklyKnownness, CaptorsWhoLeftReleaseAndTheDeadLeaveTheList) {
  KnownWorld t;
  Captive& left = t.prisoner();
  t.at(left.holder).gang = -1;
  const std::uint32_t freed = left.captive;
  Captive& dead = t.prisoner();
  t.w.entities.set_alive(t.at(dead.captive), 0);
  const std::uint32_t gone = dead.captive;
  t.w.run_weekly_knownness();
  ASSERT_EQ(t.w.orders.captives.size(), 1u);
  EXPECT_EQ(t.w.orders.captives[0].captive, freed);
  EXPECT_EQ(t.w.orders.captives[0].state, Captive::kReleased);
  EXPECT_EQ(t.at(freed).captive_flag, 0);
  EXPECT_NE(gone, freed);
}

TEST(WeeklyKnownness, ThePaperNamesVenuesAwayFromRivals) {
  KnownWorld t;  // both bosses stand at (0, 0)
  t.w.gangs.push_back(test::gang_at(50, 50));  // gang 2: no men
  Cell& near_men = t.venue(3, 3);
  Cell& open = t.venue(45, 20);
  Cell& near_building = t.venue(50, 50);
  t.venue(52, 52, 2);  // gang 2's own building
  t.add(1, 29, 4, 4);
  t.w.run_weekly_knownness();
  // Rival men within five blocks keep a venue from every gang; a rival's
  // building keeps it from the others; a venue away from all is named to all.
  EXPECT_EQ(near_men.known_mask, 0);
  EXPECT_EQ(near_building.known_mask, 4);
  EXPECT_EQ(open.known_mask, 7);
}

TEST(IncomeTrends, RivalsRatedByTakingsAgainstIncome) {
  struct Case {
    std::int16_t takings;
    std::int32_t first;
    std::int32_t second;
    std::uint32_t code;
  };
  const Case cases[] = {
      {-5, -10, -3, 57},  // nothing earned, everything negative
      {5, -10, -3, 55},
      {50, 10, 40, 55},   // takings reach the second figure
      {30, 10, 40, 54},
      {10, 50, 40, 56},   // the first figure above the takings
      {60, 50, 40, 55},
      {10, 20, 0, 56},
  };
  for (const Case& c : cases) {
    KnownWorld t;
    t.venue(40, 40, 1).business_net = c.takings;
    IncomeSnapshot snapshot;
    snapshot.legal[1] = c.first;
    snapshot.illegal[1] = c.second;
    t.w.update_income_trends(snapshot);
    EXPECT_EQ(t.w.income_trends[0].subs[1].code, c.code) << c.takings << " " << c.first << " " << c.second;
    EXPECT_EQ(t.w.income_trends[0].subs[0].code, 56u);
  }
  // A rival with a lower index is rated from its gang record.
  KnownWorld t;
  t.venue(40, 40, 0).business_net = -5;
  t.w.gangs[0].weekly_income = {-10, -3};
  t.w.update_income_trends(IncomeSnapshot{});
  EXPECT_EQ(t.w.income_trends[1].subs[0].code, 57u);
  t.w.gangs[0].active = 0;
  t.w.update_income_trends(IncomeSnapshot{});
  EXPECT_EQ(t.w.income_trends[1].subs[0].code, 56u);
}

}  // namespace
}  // namespace vyr::core
