/*
 * Runs the weekly planning of a gang's crews in a small world: arming men, gathering them at
 * musters and seating planned rows on team members. Each test creates people with man(), calls
 * ready() to bind their order slots and the crime table, and then runs a planning step such as
 * muster_crews, arm_crew or dispatch_team. Results are read back from the people's carried items
 * and current orders, the remaining plan and the muster list. Anyone added after ready() needs a
 * further rebind of the orders.
 */
#include <gtest/gtest.h>

#include "tests/support/world/scripted_rng.h"

#include "core/law/crime_type.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

// Everybody created here belongs to gang 0, which the constructor marks as human. ready() hands
// the orders a pointer to the table member, so a CrewWorld must stay where it is once it is ready.
struct CrewWorld : test::OrderWorld {
  std::vector<CrimeType> table = std::vector<CrimeType>(44);
  SeededCountingRng* counter = nullptr;

  CrewWorld() {
    world.gangs[0].human = 1;
    auto r = std::make_unique<SeededCountingRng>();
    // Taken before the move: moving the unique_ptr leaves the generator at the same address, so
    // the pointer stays good while world.rng owns it.
    counter = r.get();
    world.rng = std::move(r);
  }
  // Returns the person's id, not his index; a commander of 0 means he has none. Slots count from
  // zero, so callers pass id - 1 to slot_of and current_order.
  std::uint32_t man(std::uint8_t subtype, std::uint32_t commander = 0, std::uint8_t firearms = 0) {
    const std::size_t i = add(0, subtype, 6, 6);
    at(i).commander = commander;
    at(i).stats[2] = firearms;
    return entity_id(i);
  }
  void ready() {
    bind();
    world.orders.crime_types = &table;
  }
  Entity& of(std::uint32_t id) { return *world.entities.find(id); }
  const Order* order_of(std::uint32_t id) { return world.orders.current_order(id - 1); }
  std::vector<PlannedRow>& plan() { return world.plan_lists[0]; }
};

// The row field carries a person's id. Rows default to one man, because dispatch_team uses a count
// of 0 to mark an extra man sitting with the row above.
PlannedRow row(std::uint32_t person, std::uint8_t kind, std::uint8_t men = 1, std::uint16_t flags = 0) {
  PlannedRow r;
  r.row = person;
  r.order.kind = kind;
  r.order.men = men;
  r.order.flags = flags;
  return r;
}

TEST(CrewArming, AnEmptyPlanStillArmsByFirearms) {
  // The head scores 10 + 20 = 30. A hood with 5 ranks below him and one with 40 above, so the
  // single weapon changes hands between the two runs.
  for (int member_firearms : {5, 40}) {
    SCOPED_TRACE(member_firearms);
    CrewWorld w;
    const std::uint32_t head = w.man(28, 0, 10);
    const std::uint32_t hood = w.man(29, head, static_cast<std::uint8_t>(member_firearms));
    w.ready();
    w.of(head).carried_counts[0] = 1;  // one kind-10 weapon in the team stock
    w.world.muster_crews();
    const bool head_first = member_firearms < 30;  // the head scores Firearms + 20
    EXPECT_EQ(w.of(head).carried_item, head_first ? 10 : 0);
    EXPECT_EQ(w.of(hood).carried_item, head_first ? 0 : 10);
    EXPECT_EQ(w.of(head).carried_counts[0], 1);  // the stock itself is kept
  }
}

TEST(CrewArming, HandItemVariantsAndDraws) {
  Entity e;
  // A bit outside the low two, to show that choosing a variant in motion & 3 leaves the rest of
  // the field alone.
  e.motion = 0x10;
  e.hand_item(2, nullptr);
  EXPECT_EQ(e.carried_item, 2);
  EXPECT_EQ(e.motion, 0x10);
  SeededCountingRng rng;
  e.hand_item(3, &rng);
  EXPECT_EQ(rng.draws(), 1u);
  EXPECT_GE(e.motion & 3, 1);
  EXPECT_EQ(e.motion & ~3u, 0x10u);
  e.hand_item(10, &rng);
  EXPECT_EQ(rng.draws(), 1u);
  EXPECT_EQ(e.carried_item, 10);
  EXPECT_EQ(e.motion & 3, 0);
  // Kind 7 is not put in the hand: the weapon held before is taken away and the hand ends up
  // empty.
  e.hand_item(7, &rng);
  EXPECT_EQ(e.carried_item, 0);
}

TEST(CrewArming, ArmouryArmsRowMenOnceThenHandsOutNine) {
  CrewWorld w;
  const std::uint32_t a = w.man(29);
  const std::uint32_t b = w.man(29);
  const std::uint32_t boss = w.man(31);
  const std::uint32_t lawyer = w.man(27);
  w.ready();
  w.world.boss_ids[0] = boss;
  w.world.armoury[0] = {};
  w.world.armoury[0][7] = 1;  // one kind 10
  w.world.armoury[0][6] = 1;  // one kind 1
  // b is named twice but may take one weapon. If his second row also drew from the stock, it would
  // use up the kind 1 that a is expected to get.
  w.world.arm_crew(0, {row(b, 1), row(b, 14), row(a, 1)});
  EXPECT_EQ(w.of(b).carried_item, 10);
  EXPECT_EQ(w.of(a).carried_item, 1);
  EXPECT_EQ(w.of(boss).carried_item, 0);
  EXPECT_EQ(w.of(lawyer).carried_item, 0);
  const std::uint32_t c = w.man(28);
  // c was created after ready(), so the slots are bound again before the next arming.
  w.world.orders.rebind(w.world.entities, true);
  w.world.arm_crew(0, {row(a, 1)});
  EXPECT_EQ(w.of(c).carried_item, 9);  // the copy ran out
  // Two armings have run and the count is still 1, since weapons are handed out from a copy of the
  // stock.
  EXPECT_EQ(w.world.armoury[0][7], 1);
}

TEST(CrewArming, PriorityByKindAndPlace) {
  CrewWorld w;
  w.ready();
  ArmingContext ctx{0, nullptr, &w.world};
  Order o;
  o.kind = 23;
  EXPECT_EQ(order_arming_priority(ctx, o), 32);  // no place
  o.kind = 26;
  o.flags = 0x4;
  EXPECT_EQ(order_arming_priority(ctx, o), 12);
  o.kind = 21;
  o.target_x = 7;
  o.target_y = 7;
  EXPECT_EQ(order_arming_priority(ctx, o), 12);  // nobody present
  // Block (1, 1) holds the target cell (7, 7). Presence is indexed by gang: 0 is the gang of the
  // context, 2 a rival.
  w.world.map->presence_at(1, 1)[0] = 1;
  EXPECT_EQ(order_arming_priority(ctx, o), 11);  // own block
  w.world.map->presence_at(1, 1)[2] = 1;
  EXPECT_EQ(order_arming_priority(ctx, o), 15);  // a rival is there
  std::vector<PlannedRow> rows = {row(3, 23), row(3, 1), row(4, 1)};
  ctx.rows = &rows;
  // A person's priority is the sum over his own rows: 32 for kind 23 plus 7 for kind 1. The row of
  // person 4 does not count, and someone without rows scores 0.
  EXPECT_EQ(team_arming_priority(ctx, 3), 32 + 7);
  EXPECT_EQ(team_arming_priority(ctx, 9), 0);
}

TEST(CrewMuster, StandingRowsAdjustProtectionAndBossRows) {
  CrewWorld w;
  const std::uint32_t boss = w.man(31);
  const std::uint32_t dead = w.man(29, boss);
  const std::uint32_t hood = w.man(29, boss);
  w.ready();
  w.of(dead).alive = 0;
  // Flag 0x200 marks a standing row. The two kind 5 rows differ in that flag alone: the standing
  // one stays in the plan, while the plain one leaves it and does not reach the muster either.
  w.plan() = {row(dead, 1, 1, 0x200), row(boss, 14), row(hood, 5, 1, 0x200), row(hood, 5), row(hood, 1)};
  const std::int32_t serial = w.world.orders.slot_of(hood - 1)->serial;
  w.world.muster_crews();
  // The dead man's standing row is gone; the standing protection row stays.
  ASSERT_EQ(w.plan().size(), 1u);
  EXPECT_EQ(w.plan()[0].row, hood);
  EXPECT_EQ(w.plan()[0].order.kind, 5);
  // The boss carries his row himself; the hood's orders were cleared once
  // per row and he walks to the muster, which holds his own row only.
  ASSERT_NE(w.order_of(boss), nullptr);
  EXPECT_EQ(w.order_of(boss)->kind, 14);
  // Three rows name the hood, hence at least three steps of the serial, which was read before the
  // muster.
  EXPECT_GE(w.world.orders.slot_of(hood - 1)->serial, serial + 3);
  ASSERT_EQ(w.world.muster.musters.size(), 1u);
  const MusterRecord& m = w.world.muster.musters[0];
  // The hood's commander is the boss, and such a muster records no crew head; a lieutenant's team
  // records the lieutenant.
  EXPECT_EQ(m.crew_head, 0u);
  EXPECT_EQ(m.walking, (std::vector<std::uint32_t>{hood}));
  ASSERT_EQ(m.rows.size(), 1u);
  EXPECT_EQ(m.rows[0].order.kind, 1);
}

TEST(CrewMuster, ALieutenantsTeamIsMustered) {
  CrewWorld w;
  const std::uint32_t head = w.man(28);
  const std::uint32_t hood = w.man(29, head);
  w.ready();
  w.plan() = {row(hood, 1)};
  w.world.muster_crews();
  ASSERT_EQ(w.world.muster.musters.size(), 1u);
  EXPECT_EQ(w.world.muster.musters[0].crew_head, head);
  EXPECT_EQ(w.of(hood).muster_state, 2);
  EXPECT_EQ(w.order_of(hood)->kind, 0);  // walking to the meeting point
}

TEST(CrewMuster, ComputerCrewsThatCannotGatherGetResumableOrders) {
  CrewWorld w;
  w.world.gangs[0].human = 0;
  const std::uint32_t head = w.man(29);
  const std::uint32_t hood = w.man(29);
  w.ready();
  // With both men in vehicles the crew cannot gather, so the orders are given directly and no
  // muster is opened.
  w.of(head).in_vehicle = 1;
  w.of(hood).in_vehicle = 1;
  CrewPlan crew;
  // Members are zero-based indexes while the rows name ids; mixing them up would pick the
  // neighbouring person.
  crew.members = {head - 1, hood - 1};
  crew.rows = {row(hood, 21, 2)};
  w.world.ai_staff_crews(0, {crew});
  EXPECT_EQ(w.of(head).subtype, 28);
  EXPECT_EQ(w.of(head).role, 31);
  EXPECT_EQ(w.of(hood).commander, head);
  ASSERT_NE(w.order_of(hood), nullptr);
  EXPECT_NE(w.order_of(hood)->flags & kOrderResumable, 0);
  EXPECT_EQ(w.of(hood).subtype, 28);
  EXPECT_TRUE(w.world.muster.musters.empty());
}

TEST(TeamDispatch, CrewRowsOwnRowsAndUntouchedTeams) {
  CrewWorld w;
  const std::uint32_t lt = w.man(28);
  const std::uint32_t a = w.man(29, lt);
  const std::uint32_t b = w.man(29, lt);
  const std::uint32_t c = w.man(29, lt);
  const std::uint32_t d = w.man(29, lt);
  const std::uint32_t other = w.man(28);
  const std::uint32_t other_man = w.man(29, other);
  const std::uint32_t boss = w.man(31);
  w.ready();
  w.world.halted = 1;
  w.table[1].values[0] = 600;
  std::vector<PlannedRow> rows = {row(boss, 14), row(other_man, 1), row(a, 21, 3), row(b, 1, 2), row(lt, 1, 1)};
  w.world.dispatch_team(0, rows);
  // The boss's row and the team without own rows keep their places.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0].row, boss);
  EXPECT_EQ(rows[1].row, other_man);
  // The crew rows keep their persons; men 3 takes one extra man, men 2 none.
  std::size_t a_at = rows.size(), b_at = rows.size();
  // The order of the crew rows is left open, so they are searched for. An index still equal to
  // rows.size() means not found, and the ASSERT_LT checks stop the test before it would read past
  // the end.
  for (std::size_t i = 2; i < rows.size(); ++i) {
    if (rows[i].row == a && rows[i].order.men == 3) a_at = i;
    if (rows[i].row == b && rows[i].order.men == 2) b_at = i;
  }
  ASSERT_LT(a_at, rows.size());
  ASSERT_LT(b_at, rows.size());
  ASSERT_LT(a_at + 1, rows.size());
  EXPECT_EQ(rows[a_at + 1].order.men, 0);
  EXPECT_TRUE(rows[a_at + 1].row == c || rows[a_at + 1].row == d);
  // b's row may be the last one; the size test comes first so that no row beyond it is read.
  EXPECT_TRUE(b_at + 1 == rows.size() || rows[b_at + 1].order.men != 0);
  // The lieutenant's own row is seated on a free man or on himself.
  bool own_seated = false;
  for (std::size_t i = 2; i < rows.size(); ++i) {
    if (rows[i].order.kind == 1 && rows[i].order.men == 1 && rows[i].row != b && rows[i].row != other_man) {
      own_seated = true;
    }
  }
  EXPECT_TRUE(own_seated);
}

TEST(TeamDispatch, PickSeatManTakesOneDrawAndPrefersSkill) {
  CrewWorld w;
  const std::uint32_t lt = w.man(28);
  const std::uint32_t weak = w.man(29, lt);
  const std::uint32_t strong = w.man(29, lt);
  w.ready();
  w.of(strong).stats[1] = 250;  // Intimidation
  w.of(weak).stats[1] = 10;
  SeededCountingRng rng;
  EXPECT_EQ(Entity::pick_seat_man(w.of(lt), 1, {}, w.world.entities, &rng), -1);
  EXPECT_EQ(rng.draws(), 1u);
  // The result is a position in the candidate list, not an id: the empty seat 0 is passed over and
  // strong sits at position 2. Even the empty list above, which gives -1, costs one draw.
  EXPECT_EQ(Entity::pick_seat_man(w.of(lt), 1, {weak, 0, strong}, w.world.entities, &rng), 2);
  EXPECT_EQ(rng.draws(), 2u);
  EXPECT_EQ(Entity::pick_seat_man(w.of(lt), 7, {weak}, w.world.entities, &rng), 0);  // class clamped
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(TeamDispatch, AWholeWeekRowTakesTheSeatsAndUnplacedRowsAreDropped) {
  CrewWorld w;
  const std::uint32_t lt = w.man(28);
  const std::uint32_t hood = w.man(29, lt);
  w.ready();
  w.world.halted = 1;
  w.table[1].values[0] = 1000;
  std::vector<PlannedRow> rows = {row(lt, 0, 2), row(lt, 1, 1)};  // a targetless "Go to" fills the half week
  w.world.dispatch_team(0, rows);
  // Two rows go in and two come out, but not the same two: the kind 1 row finds nobody free and is
  // dropped, and a row for the seated hood is added.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].row, lt);  // the head leads, his man sits with him
  EXPECT_EQ(rows[0].order.kind, 0);
  EXPECT_EQ(rows[1].row, hood);
  EXPECT_EQ(rows[1].order.men, 0);
}

}  // namespace
}  // namespace vyr::core
