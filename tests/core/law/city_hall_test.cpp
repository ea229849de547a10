// The election calendar, the officials and election day.
#include <gtest/gtest.h>

#include "core/law/police.h"
#include "core/world/world.h"
#include <regex>
#include <string>

#include "synth/temp_dir.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

struct HallWorld {
  World w;
  // Gang 0 is the human player's. No street map is installed, so this world cannot make new
  // officials.
  HallWorld() { w.gangs = {test::gang_at(1, 1, 1), test::gang_at(20, 20), test::gang_at(30, 30)}; }
  std::uint32_t official() {
    Entity e = test::person(-1, 21);
    return w.entities.append(e);
  }
  CityHall& hall() { return w.city_hall; }
};

TEST(ElectionCalendar, FirstRaceAtTheEndOfTheFirstTermAndItsElectionSixPassesLater) {
  HallWorld t;
  // Seventeen passes must leave the calendar idle, which pins the start of the race to exactly the
  // 18th.
  for (int pass = 1; pass <= 17; ++pass) t.w.run_weekly_politics();
  EXPECT_EQ(t.hall().race_week, 0);
  t.w.run_weekly_politics();  // the 18th pass
  EXPECT_EQ(t.hall().race_week, 1);
  EXPECT_EQ(t.hall().race_on, 1);
  EXPECT_EQ(t.hall().race_reason, 0);
  EXPECT_EQ(t.hall().incumbent_runs, 1);
  EXPECT_EQ(t.hall().principal1, 0u);  // the record itself stands as mayor #0
  EXPECT_EQ(t.hall().term_weeks, 0);
  for (int pass = 19; pass <= 23; ++pass) {
    t.w.run_weekly_politics();
    EXPECT_EQ(t.hall().race_on, 1) << pass;
  }
  t.w.run_weekly_politics();  // pass 24: election day
  // Election day comes when race_week reaches 6. That is six passes after a race begun by the
  // calendar, but five after one begun by a mayor's death, as the later test shows.
  EXPECT_EQ(t.hall().race_week, 6);
  EXPECT_EQ(t.hall().race_on, 0);
  EXPECT_EQ(t.hall().mayor_sits, 1);
  // Non-zero polls are planted so that the next pass has something to clear.
  t.hall().polls = {40, 60};   // what the day left behind is cleared next pass
  t.w.run_weekly_politics();
  EXPECT_EQ(t.hall().race_week, 0);
  EXPECT_EQ(t.hall().incumbent_runs, 0);
  EXPECT_EQ(t.hall().polls[1], 0);
  EXPECT_EQ(t.hall().race_slots[0], -1);
}

// The generated default city rolled over 25 weeks with the simulation log on.
int generated_city_weeks_body() {
  test::DefaultCity city = test::make_default_city();
  World& w = *city.world;
  // With the halt switched off, the 25 weeks roll on one after another.
  w.halt_at_week_end = 0;
  for (int k = 0; k < 25; ++k) w.roll_week();
  // Exit code 3 tells a run that ended on the wrong week apart from a success.
  return w.week == 25 ? 0 : 3;
}
// The child body is registered under this name, and run_fresh below must use the same string to
// start it.
const test::FreshChild kGeneratedCityWeeks("generated_city_weeks", generated_city_weeks_body);

TEST(ElectionCalendar, AGeneratedCityLogsItsFirstRaceAndElectionDay) {
  test::TempDir dir;
  const test::ProcessResult r = test::run_fresh("generated_city_weeks", dir.path(),
                                                {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The pattern wants the mayor's record #0 as first principal and a non-zero entity id as second,
  // so a race that found no challenger would not match.
  const std::regex begins(
      "\\[sim\\] politics: election race begins week (\\d+) \\(end of term\\) \u2014 principals mayor-org #0/#[1-9]\\d*\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.err, m, begins)) << r.err.substr(0, 4000);
  // Weeks 18 and 24 agree with the passes counted by hand in the test above.
  EXPECT_EQ(m[1].str(), "18");
  EXPECT_NE(r.err.find("politics: election day week 24 \u2014 "), std::string::npos);
}

TEST(ElectionCalendar, MayorsDeathStartsARaceThatPassDecidedFiveLater) {
  HallWorld t;
  const std::uint32_t mayor = t.official();
  // He is the one unused official in the city and so the only candidate the race can find.
  const std::uint32_t spare = t.official();
  t.hall().mayor = mayor;
  t.w.entities.find(mayor)->alive = 0;
  t.w.run_weekly_politics();
  EXPECT_EQ(t.hall().mayor_sits, 0);
  EXPECT_EQ(t.hall().mayor, 0u);
  EXPECT_EQ(t.hall().race_reason, 1);
  EXPECT_EQ(t.hall().race_week, 1);
  EXPECT_EQ(t.hall().hold_count, 0);  // used up in the same pass
  EXPECT_EQ(t.hall().incumbent_runs, 0);
  // The city's own official stands once; without a street map no new one
  // can be made for the second seat.
  EXPECT_EQ(t.hall().principal1, spare);
  EXPECT_EQ(t.hall().principal2, 0u);
  for (int k = 1; k <= 4; ++k) t.w.run_weekly_politics();
  EXPECT_EQ(t.hall().race_week, 5);
  t.w.run_weekly_politics();
  EXPECT_EQ(t.hall().race_week, 6);
  // A lone candidate gets no polls, and election day seats nobody when the polls are zero, so the
  // office stays empty.
  EXPECT_EQ(t.hall().race_on, 0);
  // No mayor sits: no term counts and no race starts by the calendar.
  for (int k = 0; k < 30; ++k) t.w.run_weekly_politics();
  EXPECT_EQ(t.hall().race_week, 0);
  EXPECT_EQ(t.hall().mayor_sits, 0);
}

TEST(ElectionDay, TheLeaderIsSeatedByKind) {
  HallWorld t;
  const std::uint32_t a = t.official();
  const std::uint32_t b = t.official();
  Entity& winner = *t.w.entities.find(b);
  winner.like = {10, 20, 30, 40};
  winner.fear = {1, 2, 3, 4};
  winner.loyalty = {5, 6, 7, 8};
  winner.bribed_by = 0x5;
  // Each call rebuilds City Hall from its defaults, so no result leaks into the next race. The
  // term of 9 is a marker: it changes only when an official is newly seated.
  auto race = [&](std::array<std::int32_t, 6> polls) {
    CityHall& h = t.hall();
    h = CityHall{};
    h.principal1 = a;
    h.principal2 = b;
    h.term_weeks = 9;
    h.race_slots = {1, -1, -1, -1};
    h.polls = polls;
    // This flag belongs to the world and not to City Hall, so the reset above does not clear it.
    t.w.hall_lost_to_rival = 0;
    t.w.hold_election_day();
  };
  // Polls 0 and 1 belong to the two officials and the slots start at 2, so the 50 counts for
  // race_slots[0], which is gang 1.
  race({20, 30, 50});  // the gang slot leads: City Hall changes hands, nothing else
  EXPECT_EQ(t.hall().hall_gang, 1);
  EXPECT_EQ(t.hall().mayor, 0u);
  EXPECT_EQ(t.hall().term_weeks, 9);
  EXPECT_EQ(t.w.hall_lost_to_rival, 0) << "the human gang is not racing";

  race({20, 60, 20});  // the second official
  EXPECT_EQ(t.hall().mayor, b);
  // A newly seated official starts with term_weeks at 4, and his like, fear and loyalty are copied
  // into the mayor's record.
  EXPECT_EQ(t.hall().term_weeks, 4);
  EXPECT_EQ(t.hall().hall_gang, -1);
  EXPECT_EQ(t.hall().mayor_like[3], 40);
  EXPECT_EQ(t.hall().mayor_fear[1], 2);
  EXPECT_EQ(t.hall().mayor_loyalty[0], 5);
  EXPECT_EQ(t.w.mayor_contact.bribed_by, 0x5);

  race({0, 0, 0});  // all zero: nobody
  EXPECT_EQ(t.hall().mayor, 0u);
  EXPECT_EQ(t.hall().term_weeks, 9);
  race({50, 50, 0});  // a tie goes to the first
  EXPECT_EQ(t.hall().mayor, a);
  // Two officials and one slot make three candidates, so the 90 at index 3 is ignored and the rest
  // are zero.
  race({0, 0, 0, 90});  // beyond the candidates: not counted
  EXPECT_EQ(t.hall().mayor, 0u);
}

TEST(ElectionDay, ARivalTakingTheHallFromTheRacingHumanGangIsMarked) {
  HallWorld t;
  CityHall& h = t.hall();
  h.principal1 = 0;
  h.incumbent_runs = 1;
  h.principal2 = t.official();
  h.race_slots = {0, 2, -1, -1};
  h.in_race[0] = 1;
  h.in_race[2] = 1;
  // The 60 is at index 3, the second slot, so gang 2 wins. The flag is set because gang 0 is
  // racing and loses.
  h.polls = {10, 0, 30, 60};
  t.w.hold_election_day();
  EXPECT_EQ(h.hall_gang, 2);
  EXPECT_EQ(t.w.hall_lost_to_rival, 1);
  t.w.hall_lost_to_rival = 0;
  // The incumbent's win leaves the hall with gang 2 and must not mark a second loss.
  h.polls = {90, 0, 5, 5};  // the incumbent holds: nothing changes
  t.w.hold_election_day();
  EXPECT_EQ(h.hall_gang, 2);
  EXPECT_EQ(t.w.hall_lost_to_rival, 0);
}

TEST(RaceSlots, AddAndRemoveKeepTheSlotsPacked) {
  CityHall h;
  h.race_slots = {2, 0, 3, -1};
  remove_race_gang(h, 0);
  // Removal closes the gap and keeps the order of the remaining gangs.
  EXPECT_EQ(h.race_slots, (std::array<std::int8_t, 4>{2, 3, -1, -1}));
  EXPECT_TRUE(add_race_gang(h, 1));
  // The answer is a candidate number counted from 1 after the two officials: gang 1 lands in slot
  // index 2, and 2 + 3 = 5.
  EXPECT_EQ(race_slot_of_gang(h, 1), 5);
  EXPECT_FALSE(add_race_gang(h, 1)) << "already in";
  EXPECT_FALSE(add_race_gang(h, 4)) << "no such gang";
  EXPECT_TRUE(add_race_gang(h, 0));
  h.race_slots = {0, 1, 2, 3};
  EXPECT_FALSE(add_race_gang(h, 3));
  CityHall full;
  full.race_slots = {0, 1, 2, 3};
  EXPECT_EQ(count_election_candidates(full), 4);
  // The incumbent counts through this flag although principal1 is 0, because the mayor's own
  // record runs under that id. With principal2 the count reaches 6, the size of polls.
  full.incumbent_runs = 1;
  full.principal2 = 7;
  EXPECT_EQ(count_election_candidates(full), 6);
}

TEST(Officials, NewOfficialsStandAtCityHallWithDrawnAttitudes) {
  test::DefaultCity city = test::make_default_city();
  World& w = *city.world;
  w.landmarks[0] = {12, 9};
  w.tuning_values.assign(82, 0);
  // The draw can pass 255, and the check for at least 200 would catch a byte that wrapped: 260
  // would be stored as 4.
  w.tuning_values[55] = 200;  // like 200 + uniform(100)
  w.tuning_values[54] = 100;
  w.tuning_values[29] = 10;   // fear 10 + uniform(1)
  w.tuning_values[28] = 0;
  w.tuning_values[81] = 0;
  const std::size_t before = w.entities.size();
  const std::uint32_t id = w.spawn_official(false);
  // Ids are one above the index, which leaves 0 free to mean nobody.
  ASSERT_EQ(id, before + 1);
  const Entity& e = *w.entities.find(id);
  EXPECT_TRUE(w.is_live_official(id));
  EXPECT_EQ(e.x, 12);
  EXPECT_EQ(e.y, 9);
  EXPECT_EQ(e.gang, -1);
  EXPECT_EQ(e.entity_class, 254);
  for (int g = 0; g < 4; ++g) {
    EXPECT_GE(e.like[g], 200);
    EXPECT_EQ(e.fear[g], 10);
    EXPECT_EQ(e.loyalty[g], e.like[g] - 10);
  }
  EXPECT_TRUE(w.city_hall.used_officials.empty());
  // The unused official goes to the first race; later races get new ones.
  const std::uint32_t first = w.pick_principal();
  EXPECT_EQ(first, id);
  // The first pick used up the only free official, so this one has to create a new entity, and
  // both are then listed as used.
  const std::uint32_t second = w.pick_principal();
  EXPECT_GT(second, id);
  EXPECT_EQ(w.city_hall.used_officials, (std::vector<std::uint32_t>{id, second}));
  EXPECT_EQ(w.free_official(), 0u);
}

TEST(Officials, TheMayorsLikeDraftsTheChiefAndTheOfficials) {
  HallWorld t;
  const std::uint32_t mayor = t.official();
  const std::uint32_t other = t.official();
  t.hall().mayor = mayor;
  t.hall().term_weeks = 0;
  // A mayor's like of 200 lifts the others by 10 and 0 lowers them by 10, while 100 and 128 leave
  // them as they are.
  t.hall().mayor_like = {200, 0, 100, 128};
  t.w.city_values.chief.like = {100, 100, 100, 120};
  t.w.entities.find(other)->like = {100, 100, 100, 120};
  t.w.entities.find(mayor)->like = {50, 50, 50, 50};
  t.w.run_weekly_politics();
  EXPECT_EQ(t.w.city_values.chief.like, (std::array<std::uint8_t, 4>{110, 90, 100, 120}));
  EXPECT_EQ(t.w.entities.find(other)->like, (std::array<std::uint8_t, 4>{110, 90, 100, 120}));
  // The mayor's own entity is left out of the drift.
  EXPECT_EQ(t.w.entities.find(mayor)->like, (std::array<std::uint8_t, 4>{50, 50, 50, 50}));
}

}  // namespace
}  // namespace vyr::core
