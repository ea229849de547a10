// Lieutenants and their teams, demotion, the colours, a dead man's item and
// the clean-ups when a man leaves play.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/economy/armoury.h"
#include "core/world/cell_ops.h"
#include "tests/core/economy/roster_fixture.h"

namespace vyr::core {
namespace {

TEST(Teams, ATeamHoldsNineLivingMen) {
  test::RosterWorld t;
  const std::size_t lt = t.lieutenant();
  std::vector<std::size_t> men;
  for (int k = 0; k < 9; ++k) men.push_back(t.hire(0, 29));
  for (int k = 0; k < 8; ++k) ASSERT_EQ(t.w.assign_to_lieutenant(men[static_cast<std::size_t>(k)], lt), 0);
  EXPECT_EQ(t.at(men[0]).commander, t.id(lt));
  EXPECT_EQ(t.w.assign_to_lieutenant(men[8], lt), 0) << "the ninth";
  const std::size_t tenth = t.hire(0, 29);
  EXPECT_EQ(t.w.assign_to_lieutenant(tenth, lt), -2);
  // A full team answers -2 even to a man who is already one of its nine, so putting him back where
  // he stands does not count as a success.
  EXPECT_EQ(t.w.assign_to_lieutenant(men[3], lt), -2) << "already in a full team";
  // Only the alive field changes; his commander still names the lieutenant. The limit therefore
  // has to count living men: nine less this one leaves eight, and the tenth man fits.
  t.at(men[0]).alive = 0;
  EXPECT_EQ(t.w.assign_to_lieutenant(tenth, lt), 0) << "the dead do not count";
  EXPECT_EQ(t.w.assign_to_lieutenant(tenth, tenth), -1);
  // The team is full again by now, yet the answer is -1 and not -2: whose man he is gets decided
  // ahead of the team's size.
  const std::size_t rival = t.hire(1, 29);
  EXPECT_EQ(t.w.assign_to_lieutenant(rival, lt), -1) << "not the player's man";
}

TEST(Teams, TheFirstEightLieutenantsWork) {
  test::RosterWorld t;
  std::vector<std::size_t> lts;
  for (int k = 0; k < 10; ++k) lts.push_back(t.lieutenant());
  const std::size_t reserve = t.lieutenant();
  t.at(reserve).reserve_lieutenant = 1;
  const std::size_t head = t.hire(0, 28);
  t.at(head).role = 28;
  t.at(lts[1]).alive = 0;  // shot this week: still listed
  t.at(lts[1]).body_state = 13;
  t.at(lts[2]).alive = 0;  // killed on the gang's order: gone
  t.at(lts[2]).gone = 1;
  // A limit of -1 lists without a cap. Ten lieutenants were made and lts[2] is gone, which leaves
  // nine, so neither the reserve lieutenant nor the man with role 28 is counted.
  const std::vector<std::uint64_t> all = t.w.gang_lieutenants(0, -1);
  EXPECT_EQ(all.size(), 9u);
  EXPECT_EQ(std::count(all.begin(), all.end(), lts[2]), 0);
  // The cap applies after the gone man is dropped. The dead lts[1] still uses up a place, lts[8]
  // moves up into the eighth, and lts[9] falls outside.
  const std::vector<std::uint64_t> eight = t.w.gang_lieutenants(0, 8);
  EXPECT_EQ(eight, (std::vector<std::uint64_t>{lts[0], lts[1], lts[3], lts[4], lts[5], lts[6], lts[7], lts[8]}));
  EXPECT_FALSE(t.w.is_gang_lieutenant(0, lts[9]));
  EXPECT_TRUE(t.w.is_gang_lieutenant(0, lts[8]));
}

TEST(Teams, DemotionBreaksTheTeamUpAndKeepsThePay) {
  test::RosterWorld t;
  const std::size_t lt = t.lieutenant();
  t.at(lt).wage = 321;
  t.at(lt).carried_counts[2] = 3;  // three kind-2 weapons: slot 1
  std::vector<std::size_t> heads;
  for (int k = 0; k < 2; ++k) {
    heads.push_back(t.hire(0, 28));
    t.at(heads.back()).commander = t.id(lt);
    t.at(heads.back()).team_name = "old";
  }
  std::vector<std::size_t> men;
  for (int k = 0; k < 5; ++k) {
    men.push_back(t.hire(0, 29));
    t.at(men.back()).commander = t.id(lt);
  }
  t.at(men[0]).in_crew = 1;
  t.w.patrol_areas[t.id(lt)].blocks.assign(36, 1);
  EXPECT_EQ(t.w.demote_lieutenant(lt), 321);
  EXPECT_EQ(t.at(lt).wage, 321);
  for (const std::size_t m : men) {
    EXPECT_EQ(t.at(m).commander, 0u);
    EXPECT_EQ(t.at(m).in_crew, 0);
  }
  EXPECT_EQ(t.at(men[0]).parked, 1) << "a crew man left without his team is parked";
  for (const std::size_t h : heads) {
    EXPECT_EQ(t.at(h).subtype, 29);
    EXPECT_EQ(t.at(h).role, 29);
    EXPECT_TRUE(t.at(h).team_name.empty());
    EXPECT_EQ(t.at(h).commander, 0u);
  }
  // The weapons he carried go back to the gang's armoury, one slot below their carry index:
  // carried_counts[2] lands in slot 1.
  EXPECT_EQ(t.w.armoury[0][1], 3);
  EXPECT_EQ(t.at(lt).subtype, 29);
  // He is promoted and demoted a second time so that demoted_ids can show a repeat: his id must
  // stand there once, not twice.
  ASSERT_TRUE(t.w.promote_member(lt));
  EXPECT_EQ(t.w.demote_lieutenant(lt), t.at(lt).wage);
  EXPECT_EQ(t.w.demoted_ids[0], std::vector<std::uint32_t>{t.id(lt)}) << "listed once";
  EXPECT_EQ(t.w.patrol_areas.count(t.id(lt)), 0u);
  EXPECT_EQ(t.w.demote_lieutenant(lt), -1) << "a hood now";
}

TEST(Teams, ColourSlots) {
  test::RosterWorld t;
  t.w.gangs[0].human = 0;
  t.w.gangs[1].human = 1;
  // The human gang takes slot 2 and the others share out the rest in gang order, 0, 1 and 3, so no
  // two gangs get the same slot.
  t.w.set_player_colour(2);
  std::vector<int> slots;
  for (const GangRecord& g : t.w.gangs) slots.push_back(g.colour & 3);
  EXPECT_EQ(slots, (std::vector<int>{0, 2, 1, 3}));
  // 7 is no slot. It is not masked down to 3, which would put the human gang in slot 3; the gangs
  // go back to plain order.
  t.w.set_player_colour(7);
  slots.clear();
  for (const GangRecord& g : t.w.gangs) slots.push_back(g.colour & 3);
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Teams, ADeadMansItemIsLostOnce) {
  struct Case {
    std::int32_t lieutenant_has;
    std::int32_t lieutenant_left;
    std::int32_t armoury_left;
  };
  // The loss is charged in one place. With 2 in the lieutenant's stock he drops to 1 and the
  // armoury stays at 5; with none there, the armoury pays and drops to 4.
  for (const Case c : {Case{2, 1, 5}, Case{0, 0, 4}}) {
    test::RosterWorld t;
    const std::size_t lt = t.lieutenant();
    const std::size_t hood = t.hire(0, 29);
    t.at(hood).commander = t.id(lt);
    t.at(hood).carried_item = 9;  // carry index 1, armoury slot 0
    t.at(lt).carried_counts[1] = c.lieutenant_has;
    t.w.armoury[0][0] = 5;
    t.w.lose_carried_item(hood);
    EXPECT_EQ(t.at(hood).carried_item, 0);
    EXPECT_EQ(t.at(lt).carried_counts[1], c.lieutenant_left);
    EXPECT_EQ(t.w.armoury[0][0], c.armoury_left);
  }
}

TEST(Teams, PoolFireKillRenameAndTheHeadAMemberAnswersTo) {
  test::RosterWorld t;
  const std::size_t lt = t.lieutenant();
  const std::size_t hood = t.hire(0, 29);
  ASSERT_EQ(t.w.assign_to_lieutenant(hood, lt), 0);
  EXPECT_EQ(t.w.team_head_of(t.id(hood)), t.id(lt));
  EXPECT_EQ(t.w.team_head_of(t.id(lt)), t.id(lt));
  ASSERT_TRUE(t.w.send_to_pool(hood));
  EXPECT_EQ(t.w.team_head_of(t.id(hood)), 0u);
  EXPECT_FALSE(t.w.send_to_pool(lt));

  EXPECT_TRUE(t.w.rename_team(lt, std::string(60, 'x')));
  EXPECT_EQ(t.at(lt).team_name.size(), 50u);
  EXPECT_FALSE(t.w.rename_team(hood, "no"));

  ASSERT_EQ(t.w.assign_to_lieutenant(hood, lt), 0);
  t.at(hood).in_crew = 1;
  Order stand;
  stand.kind = order_kind::kStand;
  t.w.orders.push_order(lt, stand);
  // The killing sets gone as well as clearing alive, which takes him off the lieutenants' list at
  // once. It also breaks up his team: the hood loses his commander and, having been in the crew,
  // is parked.
  ASSERT_TRUE(t.w.kill_own_member(lt));
  EXPECT_NE(t.w.orders.current_order(lt), nullptr) << "his orders are left to the loops that skip the dead";
  EXPECT_EQ(t.at(lt).alive, 0);
  EXPECT_EQ(t.at(lt).gone, 1);
  EXPECT_EQ(t.at(hood).commander, 0u);
  EXPECT_EQ(t.at(hood).parked, 1);
  EXPECT_TRUE(t.w.gang_lieutenants(0, -1).empty()) << "gone at once";
  EXPECT_FALSE(t.w.kill_own_member(lt));

  t.w.fire_member(hood);
  EXPECT_EQ(t.at(hood).gang, -1);
}

TEST(Teams, RemovingAPersonStrikesHimFromTheLists) {
  test::RosterWorld t;
  const std::size_t p = t.hire(1, 29);
  t.w.justice.custody = {{t.id(p), 3}, {7, 3}};
  t.w.justice.fbi_prisoners = {t.id(p), 7};
  t.w.hire_registers[2] = {t.id(p), 9};
  // The record stays in its place, blanked, so the test can still read it by the same index. The
  // lists are matched by id: his entries go, 7 and 9 stay.
  t.w.remove_entity(p);
  EXPECT_EQ(t.at(p).category, kCategoryEmpty);
  EXPECT_EQ(t.at(p).alive, 0);
  EXPECT_EQ(t.at(p).gang, -1);
  EXPECT_EQ(t.w.justice.custody, (std::vector<CustodyNote>{{7, 3}}));
  EXPECT_EQ(t.w.justice.fbi_prisoners, std::vector<std::uint32_t>{7});
  EXPECT_EQ(t.w.hire_registers[2], std::vector<std::uint32_t>{9});
  EXPECT_EQ(t.w.removed_ids.back(), t.id(p));
  t.w.remove_entity(1000);
}

TEST(Teams, HomeTurfAndPatrolAreas) {
  test::RosterWorld t;
  Entity e;
  e.x = 3;
  e.y = 3;
  EXPECT_EQ(t.w.home_turf_bonus(e, 0), 200);
  set_cell_gang(*t.w.city_map(), *t.w.city_map()->cell_at(1, 1), 0);
  EXPECT_EQ(t.w.home_turf_bonus(e, 0), 180);
  EXPECT_EQ(t.w.home_turf_bonus(e, 4), 0);

  const std::size_t a = t.lieutenant();
  const std::size_t b = t.lieutenant();
  set_cell_gang(*t.w.city_map(), *t.w.city_map()->cell_at(6, 1), 0);  // block (1, 0)
  // Rectangles are given in blocks, and the result is the number of blocks changed. Gang 0 was
  // given cells in blocks (0, 0) and (1, 0) only, so asking for 36 blocks changes 2.
  EXPECT_EQ(t.w.set_patrol_area(t.id(a), 0, 0, 5, 5), 2);
  EXPECT_EQ(t.w.set_patrol_area(t.id(b), 0, 0, 1, 0), 0) << "a's blocks";
  t.at(a).alive = 0;
  EXPECT_EQ(t.w.set_patrol_area(t.id(b), 0, 0, 1, 0), 2) << "a dead lieutenant's area is not skipped";
  EXPECT_EQ(t.w.set_patrol_area(t.id(a), 0, 0, 5, 5), 0) << "only the living";
  EXPECT_EQ(t.w.set_patrol_area(t.id(b), 0, 0, 1, 0), 2);
  // A call flips the blocks it may touch instead of setting them. The call after a's death turned
  // b's two blocks on, and this repeat turned them off again, still reporting 2.
  EXPECT_EQ(t.w.patrol_areas[t.id(b)].blocks[0], 0) << "the same rectangle twice restores the area";
  EXPECT_EQ(t.w.set_patrol_area(t.id(b), 40, 40, 50, 50), 0);
}

TEST(Teams, ADisbandedSquadIsPutDownOnWalkableCells) {
  test::RosterWorld t;
  const std::size_t first = t.add(17);
  const std::size_t riding = t.add(17);
  t.at(riding).in_vehicle = 1;
  t.at(riding).vehicle = 5;
  const std::size_t walking = t.add(17);
  RaidSquad squad;
  squad.state = 2;
  squad.station_x = 12;
  squad.station_y = 13;
  squad.target_x = 1;
  squad.target_y = 1;
  squad.riding = 1;
  squad.officers = {{t.id(first)}, {t.id(riding)}, {t.id(walking)}, {0}, {999}};
  t.w.disband_raid_squad(squad);
  EXPECT_EQ(squad.riding, 0);
  for (const std::size_t o : {first, riding}) {
    EXPECT_EQ(t.at(o).x, 12);
    EXPECT_EQ(t.at(o).y, 13);
    EXPECT_EQ(t.at(o).sub_x, 48);
    EXPECT_EQ(t.at(o).in_vehicle, 0);
  }
  EXPECT_EQ(t.at(riding).vehicle, 0u);
  EXPECT_EQ(t.at(walking).x, 3) << "left where he walks";
}

TEST(EconomicTable, ReadsInsideTheTableOnly) {
  const IntRows table{{1, 2}, {3}};
  EXPECT_EQ(EconomicTable::at(table, 0, 1), 2);
  EXPECT_EQ(EconomicTable::at(table, 1, 0), 3);
  // Rows may differ in length, so the column is checked against its own row: column 1 exists in
  // row 0 but not in row 1, which reads as 0.
  EXPECT_EQ(EconomicTable::at(table, 1, 1), 0);
  EXPECT_EQ(EconomicTable::at(table, -1, 0), 0);
  EXPECT_EQ(EconomicTable::at(table, 2, 0), 0);
}

}  // namespace
}  // namespace vyr::core
