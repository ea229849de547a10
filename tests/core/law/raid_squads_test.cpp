/*
 * Checks police raid squads: how gangs are picked for forced raids, how solved cases turn into a
 * squad with orders, how the squad advances, and what a raid does to the men and the cell it hits.
 * The tests that need a world build a RaidWorld, call the world's methods directly instead of
 * running whole ticks, then read back squads, orders, entities and cell flags. In this fixture
 * add() returns a store index, while squads, orders and suspects hold entity ids, so entity_id()
 * and entity_index() convert between the two.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/law/raid_squads.h"
#include "core/world/hold_state.h"
#include "tests/core/law/raid_fixture.h"

namespace vyr::core {
namespace {

// A lone "1" or "x" picks the human gang, here 2, while a list names gangs by index: "1,3" gives 1
// and 3. Inside a list an "x" or a number beyond the four gangs is passed over, so "3,x,9" leaves
// only gang 3.
TEST(RaidKnob, SelectsGangsByItsValue) {
  struct Case {
    const char* value;
    std::array<bool, 4> selected;
  };
  // Thirty-two characters select nothing, even though the text starts with a 1.
  const std::string too_long(32, '1');
  const Case cases[] = {
      {"0", {}},
      {"01", {}},
      {"1", {false, false, true, false}},  // the human gang is 2 here
      {"x", {false, false, true, false}},
      {"1,3", {false, true, false, true}},
      {"3,x,9", {false, false, false, true}},
      {"", {}},
      {too_long.c_str(), {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(force_raid_selection(c.value, 2), c.selected) << (c.value ? c.value : "(unset)");
  }
}

TEST(RaidKnob, PlantsCasesOnTheHumanGangOncePerGame) {
  RaidWorld t;
  t.add(0, 28, 27, 27);
  const std::uint64_t boss = t.add(0, 31, 27, 27);
  t.w.boss_ids[0] = entity_id(boss);
  // A value of "0" must leave the latch at 0, or the "x" that follows could no longer plant its
  // cases.
  t.w.apply_force_raid_knob("0");
  EXPECT_TRUE(t.w.justice.cases.empty());
  EXPECT_EQ(t.w.raids.qa_latch, 0);

  t.w.apply_force_raid_knob("x");
  ASSERT_EQ(t.w.justice.cases.size(), 3u) << "kind-18 cases until the gang has three open";
  for (const CrimeCase& c : t.w.justice.cases) {
    EXPECT_EQ(c.kind, 18);
    EXPECT_EQ(c.suspect_gang, 0);
    ASSERT_EQ(c.suspects.size(), 1u);
    EXPECT_NE(c.suspects[0], entity_id(boss)) << "the boss is never a suspect";
  }
  // Emptying the register lifts the limit of three open cases, so only the latch can stop this
  // second plant.
  t.w.justice.cases.clear();
  t.w.apply_force_raid_knob("1,0");
  EXPECT_TRUE(t.w.justice.cases.empty()) << "the plant runs once a game";
}

// Both cases name the same cell, so the first launches the squad and the second finds its target
// already taken. That is why the squad carries the serial of cases[0].
TEST(RaidSquads, TwoSolvedCasesOnOnePremisesLaunchOneSquad) {
  RaidWorld t;
  t.precinct(12);
  ASSERT_EQ(t.premises(0).premises.type, 0);
  for (int k = 0; k < 2; ++k) {
    CrimeCase c;
    c.id = t.w.justice.take_serial();
    c.kind = 45;
    c.stage = case_status::kSolved;
    c.jurisdiction = 1;
    c.x = RaidWorld::kSiteX;
    c.y = RaidWorld::kSiteY;
    t.w.justice.cases.push_back(c);
  }
  t.w.launch_weekly_raids();
  ASSERT_EQ(t.w.raids.squads.size(), 1u);
  const RaidSquad& s = t.w.raids.squads[0];
  EXPECT_EQ(s.case_serial, static_cast<std::int32_t>(t.w.justice.cases[0].id));
  EXPECT_EQ(s.gang, 0);
  EXPECT_EQ(s.station_x, RaidWorld::kStationX);
  EXPECT_FALSE(s.officers.empty());
  for (const RaidOfficer& o : s.officers) {
    const Order* go = t.w.orders.current_order(entity_index(o.officer_id));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->kind, order_kind::kGoTo);
    EXPECT_EQ(go->flags, 0x0180);
    EXPECT_EQ(go->target_x, RaidWorld::kSiteX);
  }
}

TEST(RaidSquads, KindEighteenFirstAndEightAtMost) {
  RaidWorld t;
  t.precinct(16);
  const std::uint64_t far = t.add(-1, 18, 28, 28);
  // A kind-18 man registered at the precinct while he stands far off.
  t.w.post_of[far] = PolicePostRecord{};
  t.w.post_of[far].precinct = 0;
  // At least nine men must be free, or a squad of eight would not prove that there is a cap.
  ASSERT_GE(t.free_officers().size(), 9u);
  ASSERT_TRUE(t.w.form_raid_squad(RaidWorld::kSiteX, RaidWorld::kSiteY, 0, 7));
  ASSERT_EQ(t.w.raids.squads.size(), 1u);
  const RaidSquad& s = t.w.raids.squads[0];
  EXPECT_EQ(s.officers.size(), 8u);
  // He was added after the precinct's men and stands far off, so neither store order nor nearness
  // can have put him first.
  EXPECT_EQ(s.officers[0].officer_id, entity_id(far));
  EXPECT_EQ(s.id, 1u);
  EXPECT_EQ(t.w.raids.next_serial, 2u);
  // True here means that a squad targets the cell, not that a new one was formed; the number of
  // squads stays at one.
  EXPECT_TRUE(t.w.form_raid_squad(RaidWorld::kSiteX, RaidWorld::kSiteY, 0, 8)) << "one squad already targets it";
  EXPECT_EQ(t.w.raids.squads.size(), 1u);
  EXPECT_TRUE(t.w.raids.contains(far));
}

// A squad whose officers stand at the site assembles when it is examined;
// on an unmarked cell it then dwells, on a raided one it executes at once.
TEST(RaidSquads, NoDwellOnARaidedCell) {
  for (const std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{0x80}}) {
    RaidWorld t;
    RaidSquad& s = t.squad_at_site(2);
    t.w.city_map()->cell_at(RaidWorld::kSiteX, RaidWorld::kSiteY)->flags = flags;
    // Stops at the first change of state, so the check sees what arrival itself led to. Had the
    // squad on the raided cell paused in kAtSite between two updates, the loop would end there and
    // the check would fail.
    for (int k = 0; k < 64 && t.w.raids.squads[0].state == RaidSquad::kOnTheWay; ++k) t.w.update_raid_squads(1);
    ASSERT_EQ(t.w.raids.squads.size(), 1u);
    EXPECT_EQ(t.w.raids.squads[0].state, flags == 0 ? RaidSquad::kAtSite : RaidSquad::kGoingHome) << flags;
    (void)s;
  }
}

// A squad with nobody left alive is taken off the list rather than sent home, within at most 40
// updates.
TEST(RaidSquads, AnAllDeadSquadOnTheWayIsWipedOut) {
  RaidWorld t;
  RaidSquad& s = t.squad_at_site(2);
  for (const RaidOfficer& o : s.officers) t.w.entities.set_alive(*t.w.entities.find(o.officer_id), 0);
  for (int k = 0; k < 40 && !t.w.raids.squads.empty(); ++k) t.w.update_raid_squads(1);
  EXPECT_TRUE(t.w.raids.squads.empty());
}

TEST(RaidExecution, TheLaterRefuserIsHunted) {
  RaidWorld t;
  RaidSquad& s = t.squad_at_site(1);
  const std::uint64_t later = t.add(0, 29, 0, 0);  // first in the store, on the cell last
  const std::uint64_t earlier = t.add(0, 29, RaidWorld::kSiteX, RaidWorld::kSiteY);
  for (const std::uint64_t i : {later, earlier}) {
    t.at(i).alertness = 0;
    t.at(i).carried_item = 1;
  }
  // Tracking starts before the move, so `later` enters the cell after the man who already stands
  // there. The raid must follow that order of arrival, since store order would make `earlier` the
  // last refuser.
  t.w.entities.track_positions();
  t.at(later).x = RaidWorld::kSiteX;
  t.at(later).y = RaidWorld::kSiteY;
  t.w.execute_raid(s);
  // The squad has one officer and he holds one current order, so of two refusers only the last to
  // arrive is hunted; both still become wanted.
  const Order* hunt = t.w.orders.current_order(entity_index(s.lead_id()));
  ASSERT_NE(hunt, nullptr);
  EXPECT_EQ(hunt->kind, order_kind::kKillPerson);
  EXPECT_EQ(hunt->target_entity, entity_id(later));
  EXPECT_EQ(t.at(later).wanted, 1);
  EXPECT_EQ(t.at(earlier).wanted, 1);
  EXPECT_EQ(t.at(earlier).subtype, 28) << "a hood without a leader is re-made a head";
  EXPECT_EQ(s.state, RaidSquad::kGoingHome);
  EXPECT_EQ(t.w.city_map()->cell_at(RaidWorld::kSiteX, RaidWorld::kSiteY)->flags & 0x80, 0x80);
}

// Unlike the refusers above, this head is given no carried item, so he is arrested instead of
// hunted. His crew is seized through his followers list, although both men stand well away from
// the raided cell.
TEST(RaidExecution, AnUnarmedHeadSubmitsAndHisHeldCrewWalksToTheOfficer) {
  RaidWorld t;
  RaidSquad& s = t.squad_at_site(2);
  // This serial travels with the arrest: it comes back as the amount of the lead officer's escort
  // order.
  s.case_serial = 42;
  const std::uint64_t head = t.add(0, 28, RaidWorld::kSiteX, RaidWorld::kSiteY);
  t.at(head).role = 28;
  const std::uint64_t a = t.add(0, 29, 10, 10), b = t.add(0, 29, 11, 10);
  t.at(head).followers = {entity_id(a), entity_id(b)};
  t.w.execute_raid(s);

  const std::uint64_t lead = entity_index(s.lead_id());
  const Order* arrest = t.w.orders.current_order(lead);
  ASSERT_NE(arrest, nullptr);
  EXPECT_EQ(arrest->kind, order_kind::kArrestEscort);
  EXPECT_EQ(arrest->flags, 0x00C0);
  EXPECT_EQ(arrest->target_entity, entity_id(head));
  EXPECT_EQ(arrest->amount, 42);
  for (const std::uint64_t m : {a, b}) {
    EXPECT_TRUE(is_held(t.at(m))) << m;
    EXPECT_EQ(t.at(m).escort_id, s.lead_id()) << m;
  }
  // One officer is enough for the escort, so the second goes straight back to the station.
  const Order* home = t.w.orders.current_order(entity_index(s.officers[1].officer_id));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->kind, order_kind::kGoTo);
  EXPECT_EQ(home->target_x, RaidWorld::kStationX);
  EXPECT_EQ(t.w.officers_away.size(), 2u);
}

// A boss is not handled like a head: the lead officer becomes his captor, raid_hold is set, and
// his id goes on the FBI's prisoner list.
TEST(RaidExecution, ABossOnTheCellIsHeldForTheFbi) {
  RaidWorld t;
  RaidSquad& s = t.squad_at_site(1);
  const std::uint64_t boss = t.add(0, 31, RaidWorld::kSiteX, RaidWorld::kSiteY);
  t.w.boss_ids[0] = entity_id(boss);
  t.w.execute_raid(s);
  EXPECT_TRUE(is_held(t.at(boss)));
  EXPECT_EQ(t.at(boss).raid_hold, 1);
  EXPECT_EQ(t.at(boss).captor_id, s.lead_id());
  EXPECT_EQ(t.w.justice.fbi_prisoners, std::vector<std::uint32_t>{entity_id(boss)});
  ASSERT_FALSE(t.w.inbox.notices.empty());
  EXPECT_EQ(t.w.inbox.notices.back().kind, 6);
}

TEST(RaidExecution, ALegalFrontIsNeverMarkedRaided) {
  RaidWorld t;
  // Kept as references into the map, so the flags read below are those left by the calls.
  const Cell& front = t.premises(10, 5, 5);
  const Cell& den = t.premises(4, 6, 5);
  Cell& street = *t.w.city_map()->cell_at(7, 5);
  // False means only that the cell was not marked. The front of type 10 still adds an event to the
  // week, while the street cell at 7,5 adds none.
  EXPECT_FALSE(t.w.mark_premises_raided(5, 5));
  EXPECT_TRUE(t.w.mark_premises_raided(6, 5));
  EXPECT_FALSE(t.w.mark_premises_raided(7, 5));
  EXPECT_EQ(front.flags & 0x80, 0);
  EXPECT_EQ(den.flags & 0x80, 0x80);
  EXPECT_EQ(street.flags & 0x80, 0);
  ASSERT_EQ(t.w.orders.week_events.size(), 2u) << "both premises reach the week's events";
  EXPECT_EQ(t.w.orders.week_events[0].kind, 8);
  EXPECT_EQ(t.w.orders.week_events[0].x, 5);
}

}  // namespace
}  // namespace vyr::core
