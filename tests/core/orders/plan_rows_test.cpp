/*
 * Checks how a gang's planned orders are booked, timed and refused, calling the world's functions
 * directly without running a tick. Each test builds its own PlanWorld, where a man serves under a
 * head: rows booked for either go into the gang's plan list, share one time budget and draw bombs
 * from the armoury into the head's hands. Within a test the steps build on each other, so counts
 * and return codes depend on the calls before them. The last two tests leave the plan list alone
 * and pin the codes for political orders and race entry.
 */
#include <gtest/gtest.h>

#include "tests/support/world/scripted_rng.h"

#include "core/law/crime_type.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

struct PlanWorld : test::OrderWorld {
  // Indexed by order kind; a test fills in only the kinds whose time matters to it.
  std::vector<CrimeType> table = std::vector<CrimeType>(44);
  std::size_t head = 0;
  std::size_t man = 0;
  SeededCountingRng* counter = nullptr;

  PlanWorld() {
    head = add(0, 28, 6, 6);
    man = add(0, 12, 6, 7);
    // This link makes the two one team: the man's bomb rows are charged to the head.
    at(man).commander = entity_id(head);
    bind();
    // The world keeps a pointer to this member, so a copied or moved PlanWorld would still point
    // at the old table.
    world.orders.crime_types = &table;
    world.halted = 1;
    world.gangs[0].cash = 1000000;
    world.gangs[0].human = 1;
    auto rng = std::make_unique<SeededCountingRng>();
    // Taken before the move below, which empties rng; the world owns the generator and counter
    // only watches it.
    counter = rng.get();
    world.rng = std::move(rng);
  }
  Order order(std::uint8_t kind, std::uint8_t men = 1) {
    Order o;
    o.kind = kind;
    o.men = men;
    return o;
  }
  std::int32_t& head_bombs() { return at(head).carried_counts[5]; }
  std::int32_t& armoury_bombs() { return world.armoury[0][5]; }
};

TEST(PlanRows, BookingReservesTheBombFirstAndKeepsItOnFailure) {
  PlanWorld w;
  w.armoury_bombs() = 3;
  EXPECT_EQ(w.world.set_row_order(0, w.man, w.order(25), nullptr), 0);
  ASSERT_EQ(w.world.plan_lists[0].size(), 1u);
  EXPECT_EQ(w.world.plan_lists[0][0].row, entity_id(w.man));
  EXPECT_EQ(w.head_bombs(), 1);
  EXPECT_EQ(w.armoury_bombs(), 2);
  EXPECT_EQ(w.at(w.head).bombs_booked, 1u);

  // A second bomb row that cannot fit (no men) still takes its bomb.
  EXPECT_EQ(w.world.set_row_order(0, w.man, w.order(25, 0), nullptr), -2);
  EXPECT_EQ(w.world.plan_lists[0].size(), 1u);
  EXPECT_EQ(w.head_bombs(), 2);
  EXPECT_EQ(w.armoury_bombs(), 1);

  // Re-timing reserves too, and a row that fits goes back to its place.
  w.world.add_plan_row(0, w.head, w.order(25));
  EXPECT_EQ(w.world.validate_plan_row(0, 1, nullptr), 0);
  EXPECT_EQ(w.world.plan_lists[0].size(), 2u);
  EXPECT_EQ(w.at(w.head).bombs_booked, 2u);
  EXPECT_EQ(w.world.validate_plan_row(0, 7, nullptr), 0);  // no such row
  // Gang 9 does not exist, yet the result is 0, the same as for the successful booking above. Only
  // the list's size tells them apart.
  EXPECT_EQ(w.world.set_row_order(9, w.man, w.order(25), nullptr), 0);
  EXPECT_EQ(w.world.add_plan_row(9, w.man, w.order(1)), -1);
}

TEST(PlanRows, ARowThatNoLongerFitsLeavesThePlan) {
  PlanWorld w;
  w.table[1].values[0] = 11500;  // a whole half week of one man
  EXPECT_EQ(w.world.add_plan_row(0, w.head, w.order(1)), 0);
  EXPECT_EQ(w.world.add_plan_row(0, w.man, w.order(1)), 1);
  EXPECT_EQ(w.world.add_plan_row(0, w.head, w.order(1)), 2);
  // A negative total means overbooked. Validating row 2 then drops it, and the remaining two rows
  // fit.
  EXPECT_LT(w.world.plan_time_total(0, w.man), 0);
  EXPECT_LT(w.world.validate_plan_row(0, 2, nullptr), 0);
  ASSERT_EQ(w.world.plan_lists[0].size(), 2u);
  EXPECT_EQ(w.world.plan_time_total_of(0, w.man), 0);  // fits now, whatever its load
  // Asked through the man, the sum also covers the head's row: two rows at 6000 each.
  EXPECT_EQ(w.world.team_order_time(0, w.man, -1), 12000);
  EXPECT_EQ(w.world.team_order_time(0, w.man, 1), 6000);  // one row skipped
  w.world.halted = 0;  // booked rows count only while planning
  EXPECT_EQ(w.world.team_order_time(0, w.man, -1), 0);
}

TEST(PlanRows, TeamOrderTimeTakesNoDraws) {
  PlanWorld w;
  w.table[1].values[0] = 600;
  for (int i = 0; i < 4; ++i) w.world.add_plan_row(0, w.head, w.order(1));
  const std::size_t before = w.counter->draws();
  EXPECT_GT(w.world.team_order_time(0, w.head, -1), 0);
  // Must be read before plan_time_total, which does draw random numbers.
  EXPECT_EQ(w.counter->draws(), before);
  EXPECT_EQ(w.world.plan_time_total(0, w.head), 0);
  EXPECT_GT(w.counter->draws(), before);
}

TEST(PlanRows, BombMovesStopAt200) {
  PlanWorld w;
  w.armoury_bombs() = 5;
  w.head_bombs() = 200;
  // Booked equals carried, so the head has no unbooked bomb in hand.
  w.at(w.head).bombs_booked = 200;
  w.world.check_row_armoury(0, w.man, w.order(25));
  EXPECT_EQ(w.head_bombs(), 200);
  w.head_bombs() = 199;
  w.at(w.head).bombs_booked = 199;
  w.world.check_row_armoury(0, w.man, w.order(25));
  EXPECT_EQ(w.head_bombs(), 200);
  EXPECT_EQ(w.armoury_bombs(), 4);
  w.world.check_row_armoury(0, w.man, w.order(21));  // only bomb rows
  EXPECT_EQ(w.armoury_bombs(), 4);

  w.at(w.head).bombs_booked = 0;
  // A full armoury takes nothing back, so the head keeps all 200. With room for one, a single bomb
  // moves.
  w.armoury_bombs() = 200;
  w.world.release_row_armoury(0, entity_id(w.man));
  EXPECT_EQ(w.head_bombs(), 200);
  w.armoury_bombs() = 199;
  w.world.release_row_armoury(0, entity_id(w.man));
  EXPECT_EQ(w.head_bombs(), 199);
  EXPECT_EQ(w.armoury_bombs(), 200);
  w.world.release_row_armoury(0, 0);
  EXPECT_EQ(w.head_bombs(), 199);
}

TEST(PlanRows, PoliticalBlockers) {
  PlanWorld w;
  EXPECT_EQ(w.world.order_blocker(0, 37, 0), -1);
  EXPECT_EQ(w.world.order_blocker(5, 39, 0), 0);
  EXPECT_EQ(w.world.order_blocker(0, 39, 0), 0);  // no lawyer: code 1 does not block
  EXPECT_EQ(w.world.go_straight_blocker(0), 1);
  const std::size_t lawyer = w.add(0, 24, 2, 2);
  w.world.gangs[0].lawyer_id = entity_id(lawyer);
  EXPECT_EQ(w.world.go_straight_blocker(0), 0);
  w.at(lawyer).in_prison = 1;
  EXPECT_EQ(w.world.go_straight_blocker(0), 0) << "a prison term alone keeps him a lawyer";
  // Captivity is what disqualifies the lawyer, and code 2, unlike code 1, does block order 39.
  w.at(lawyer).captive_flag = 1;
  EXPECT_EQ(w.world.go_straight_blocker(0), 2);
  EXPECT_EQ(w.world.order_blocker(0, 39, 0), -7);
  w.at(lawyer).captive_flag = 0;
  w.world.gangs[0].cash = 249999;
  EXPECT_EQ(w.world.go_straight_blocker(0), 3);
  EXPECT_EQ(w.world.order_blocker(0, 39, 0), -7);
  // Once this is set, order 39 passes although the cash is still too low.
  w.world.city_hall.go_straight[0] = 1;
  EXPECT_EQ(w.world.order_blocker(0, 39, 0), 0);
  // The amount is compared with the gang's cash: 250000 is one more than the 249999 left.
  EXPECT_EQ(w.world.order_blocker(0, 41, 250000), -7);
  EXPECT_EQ(w.world.order_blocker(0, 41, 200000), 0);
  EXPECT_EQ(w.world.order_blocker(0, 38, 0), 0);
}

TEST(PlanRows, RaceEntryCodes) {
  PlanWorld w;
  CellMap& map = *w.world.map;
  CityHall& hall = w.world.city_hall;
  EXPECT_EQ(hall.race_entry_check(&map, 0, 0, 2, 4), -9);
  hall.race_week = 5;
  EXPECT_EQ(hall.race_entry_check(&map, 0, 0, 2, 4), -1);
  // Candidacy is tested before the week, so week 5 no longer matters.
  hall.race_slots[2] = 0;
  EXPECT_EQ(hall.race_entry_check(&map, 0, 0, 2, 4), 1);  // already a candidate
  hall.race_slots[2] = -1;
  hall.race_week = 2;
  EXPECT_EQ(hall.race_entry_check(nullptr, 0, 1000000, 0, 4), -8);
  map.presence_at(0, 0)[0] = 1;
  EXPECT_EQ(hall.race_entry_check(&map, 0, 1000000, 2, 4), -8);
  // Presence is counted by block, levels by cell: cell (5, 0) lies in block (1, 0). One block was
  // not enough above.
  map.presence_at(1, 0)[0] = 1;
  map.cell_at(0, 0)->level = 100;
  map.cell_at(5, 0)->level = 60;
  EXPECT_EQ(hall.race_entry_check(&map, 0, 39, 2, 4), -7);  // 160 / 4
  EXPECT_EQ(hall.race_entry_check(&map, 0, 40, 2, 4), 1);
  // A divisor of 0 counts as 1, so the price is the full 160 and 159 falls short.
  EXPECT_EQ(hall.race_entry_check(&map, 0, 159, 2, 0), -7);  // divisor at least 1
}

}  // namespace
}  // namespace vyr::core
