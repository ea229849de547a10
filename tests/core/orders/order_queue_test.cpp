#include <gtest/gtest.h>

#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
namespace k = order_kind;

TEST(OrderQueue, PushAdvanceAndTheirNotices) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.world.entities.append(test::vehicle(13));  // no slot
  w.bind();
  EXPECT_EQ(w.orders().current_order(1), nullptr);
  w.orders().push_order(1, OrderWorld::order(k::kGoTo, 5, 5));
  EXPECT_EQ(w.orders().current_order(1), nullptr);

  w.orders().push_order(a, OrderWorld::order(k::kStand));
  EXPECT_EQ(w.slot(a).serial, 1);
  EXPECT_TRUE(w.world.inbox.notices.empty());
  w.orders().push_order(a, OrderWorld::order(k::kAudit));
  Order interruption = OrderWorld::order(k::kGoTo, 3, 3);
  interruption.flags = kOrderInterruption;
  w.orders().push_order(a, interruption);
  EXPECT_EQ(w.slot(a).serial, 1);  // queued: the serial stays
  ASSERT_EQ(w.world.inbox.notices.size(), 1u);  // notice 9 for the plain one only
  EXPECT_EQ(w.world.inbox.notices[0].kind, 9);
  EXPECT_EQ(w.world.inbox.notices[0].entity, 1u);
  EXPECT_EQ(w.world.inbox.notices[0].order_kind, k::kAudit);

  w.orders().advance_order(w.slot(a));
  w.orders().advance_order(w.slot(a));
  w.orders().advance_order(w.slot(a));
  EXPECT_FALSE(w.slot(a).current);  // an empty queue clears the order
  EXPECT_EQ(w.slot(a).serial, 4);
}

// The update pass passes over the slots it found idle until a writer takes
// them through slot_of: an order given later is stepped, a slot moved by a
// rebind onto an idle one's place is stepped, and a hand write past slot_of
// is named by the drift check.
TEST(OrderQueue, IdleSlotsAreSkippedOnlyUntilAWriterTakesThem) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  const std::size_t b = w.add(0, 29, 2, 0);
  const std::size_t c = w.add(0, 29, 4, 0);
  w.bind();
  w.update();
  w.orders().push_order(b, OrderWorld::order(k::kGoTo, 6, 7));
  w.update();
  EXPECT_EQ(w.slot(b).walking, 1);

  w.orders().push_order(c, OrderWorld::order(k::kGoTo, 6, 7));
  w.update();
  w.orders().clear_orders(b);
  w.update();  // a and b idle, c walking
  w.world.entities.set_category(w.at(a), kCategoryEmpty);
  w.orders().rebind(w.world.entities, true);
  ASSERT_EQ(w.world.orders.slot_index[c], 1);
  ASSERT_EQ(w.world.orders.slots[1].walking, 0);  // a rebind stops the walks
  w.update();
  EXPECT_EQ(w.world.orders.slots[1].walking, 1);
  EXPECT_EQ(w.orders().idle_slot_drift(), "");

  w.world.orders.slots[0].current = OrderWorld::order(k::kStand);
  EXPECT_NE(w.orders().idle_slot_drift().find("order slot 0 (person 2): current"), std::string::npos)
      << w.orders().idle_slot_drift();
  w.world.orders.slots[0].current.reset();
  w.world.orders.slots[0].frozen = 1;
  EXPECT_NE(w.orders().idle_slot_drift().find("order slot 0 (person 2): frozen"), std::string::npos)
      << w.orders().idle_slot_drift();
}

// The idle marks by person, which the pavement's walkers read in place of
// their slots' marks, follow them: set by the pass, cleared by slot_of, and
// made again for persons renamed in place; a rename past
// remap_idle_persons is named by the drift check.
TEST(OrderQueue, IdleMarksByPersonFollowTheSlotMarks) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  const std::size_t b = w.add(0, 29, 2, 0);
  w.bind();
  w.update();
  const auto marked = [&](std::size_t p) {
    const std::vector<std::uint64_t>& row = w.world.orders.idle_persons;
    return p / 64 < row.size() && ((row[p / 64] >> (p % 64)) & 1) != 0;
  };
  EXPECT_TRUE(marked(a));
  EXPECT_TRUE(marked(b));
  w.orders().push_order(b, OrderWorld::order(k::kGoTo, 6, 7));
  EXPECT_TRUE(marked(a));
  EXPECT_FALSE(marked(b)) << "a slot taken through slot_of loses its person's mark";
  w.update();
  EXPECT_FALSE(marked(b));
  EXPECT_EQ(w.orders().idle_slot_drift(), "");

  // The two persons swap places in the store: their slots stay put.
  OrderSystem& orders = w.world.orders;
  const std::size_t sa = static_cast<std::size_t>(orders.slot_index[a]);
  const std::size_t sb = static_cast<std::size_t>(orders.slot_index[b]);
  std::swap(orders.slot_index[a], orders.slot_index[b]);
  orders.slots[sa].entity = static_cast<std::uint32_t>(b);
  orders.slots[sb].entity = static_cast<std::uint32_t>(a);
  EXPECT_NE(orders.idle_slot_drift().find("marked idle by person: slot not marked idle"), std::string::npos)
      << orders.idle_slot_drift();
  orders.remap_idle_persons();
  EXPECT_EQ(orders.idle_slot_drift(), "");
  EXPECT_FALSE(marked(a)) << "the man with the order now stands at a's place";
  EXPECT_TRUE(marked(b));
}

// A step that hands a later idle slot an order takes the slot off the row
// at once: the same pass steps it, reporting the order and starting its walk.
TEST(OrderQueue, ASlotAnEarlierStepGivesWorkIsSteppedInTheSamePass) {
  OrderWorld w;
  const std::size_t lead = w.add(0, 28, 0, 0);
  const std::size_t man = w.add(0, 29, 4, 0);
  w.bind();
  w.update();  // both idle
  w.world.entities.set_followers(w.at(lead), {entity_id(man)});
  w.world.entities.set_leader_id(w.at(man), entity_id(lead));
  Order go = OrderWorld::order(k::kGoTo, 6, 7);
  go.men = 2;
  w.orders().push_order(lead, go);
  w.update();  // the leader shares his order with the man, then waits for him

  const std::size_t s = static_cast<std::size_t>(w.world.orders.slot_index[man]);
  const OrderSlot& shared = w.world.orders.slots[s];
  ASSERT_TRUE(shared.current);
  EXPECT_EQ(shared.current->kind, k::kGoTo);
  EXPECT_EQ(w.world.orders.announced[s], shared.serial);
  EXPECT_EQ(shared.walking, 1);
  EXPECT_EQ(w.orders().idle_slot_drift(), "");
}

TEST(OrderQueue, BlockCentreFlagAndTargetAreas) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.bind();
  struct Case {
    std::uint8_t kind;
    std::uint16_t x, y;
    bool centre;
    std::uint16_t grid_w;  // 0: no area
  } cases[] = {
      {k::kBombBusiness, 7, 12, true, 0},  {k::kTorchBusiness, 7, 11, false, 0}, {k::kPatrol, 7, 12, false, 4},
      {k::kExtortBusiness, 7, 12, false, 20}, {k::kIntimidate, 7, 12, false, 20}, {k::kGoTo, 7, 12, false, 0},
  };
  for (const Case& c : cases) {
    w.orders().clear_orders(a);
    w.orders().push_order(a, OrderWorld::order(c.kind, c.x, c.y));
    const Order& o = *w.orders().current_order(a);
    EXPECT_EQ((o.flags & kOrderBlockCentre) != 0, c.centre) << int(c.kind);
    EXPECT_EQ(o.payload.width, c.grid_w) << int(c.kind);
    if (c.grid_w == 4) {
      EXPECT_TRUE(o.payload.test(1, 2));
    }
    if (c.grid_w == 20) {
      EXPECT_TRUE(o.payload.test(7, 12));
    }
  }
  Order named = OrderWorld::order(k::kIntimidate, 7, 12);
  named.target_entity = 1;
  w.orders().clear_orders(a);
  w.orders().push_order(a, named);
  EXPECT_TRUE(w.orders().current_order(a)->payload.empty());  // a person target has no area
}

TEST(OrderQueue, SkipRefusals) {
  OrderWorld w;
  const std::size_t free = w.add(0, 29, 0, 0), led = w.add(0, 29, 0, 0), jailed = w.add(0, 29, 0, 0);
  w.bind();
  w.at(led).captive_flag = 1;
  w.at(jailed).held = 1;
  for (std::size_t i : {free, led, jailed}) w.orders().push_order(i, OrderWorld::order(k::kAudit));
  EXPECT_FALSE(w.orders().skip_current_order(led));
  EXPECT_FALSE(w.orders().skip_current_order(jailed));
  EXPECT_TRUE(w.orders().skip_current_order(free));
  w.orders().push_order(free, OrderWorld::order(k::kReturnToBase, 1, 1));
  EXPECT_FALSE(w.orders().skip_current_order(free));
  EXPECT_FALSE(w.orders().skip_current_order(99));
}

TEST(OrderQueue, RequeueResumableByKindAndPhase) {
  struct Case {
    std::uint8_t kind;
    std::uint16_t extra_flags;
    unsigned phase;
    unsigned phase_after;
    bool at_site_after;
  } cases[] = {
      {k::kGuardLocation, 0, 5, 0, true}, {k::kMeeting, 0, 5, 5, false},   {10, 0, 5, 5, false},
      {k::kKidnap, 0, 5, 0, false},       {k::kKidnap, 0, 6, 6, false},    {k::kBombBusiness, 0, 1, 0, false},
      {k::kBombBusiness, 0, 2, 2, false}, {k::kBombBusiness, kOrderBlockCentre, 3, 0, false},
      {k::kBombBusiness, kOrderBlockCentre, 4, 4, false}, {k::kGoTo, 0, 9, 0, false},
  };
  for (const Case& c : cases) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, 0, 0);
    w.bind();
    Order o = OrderWorld::order(c.kind, 1, 1);
    o.flags = static_cast<std::uint16_t>(kOrderResumable | c.extra_flags);
    o.set_phase(c.phase);
    w.slot(a).current = o;
    Order shoot = OrderWorld::order(k::kShootTarget);
    w.orders().replace_orders(a, shoot);
    ASSERT_EQ(w.slot(a).queue.size(), 1u) << int(c.kind);
    EXPECT_EQ(w.slot(a).queue.front().phase(), c.phase_after) << int(c.kind) << " phase " << c.phase;
    EXPECT_EQ((w.slot(a).queue.front().flags & kOrderAtSite) != 0, c.at_site_after) << int(c.kind);
    EXPECT_EQ(w.slot(a).current->kind, k::kShootTarget);
    EXPECT_EQ(w.slot(a).serial, 2);
  }
  // Not resumable: replaced without a trace.
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.bind();
  w.slot(a).current = OrderWorld::order(k::kGoTo, 1, 1);
  w.orders().replace_orders(a, OrderWorld::order(k::kShootTarget));
  EXPECT_TRUE(w.slot(a).queue.empty());
}

TEST(OrderQueue, AShootThatInterruptsAShootDropsIt) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.bind();
  w.orders().push_order(a, OrderWorld::order(k::kGoTo, 10, 10));
  w.orders().order_shoot(a, 7, 2);
  w.orders().order_shoot(a, 8, 3);
  w.orders().order_shoot(a, 9, 4);
  ASSERT_EQ(w.slot(a).queue.size(), 1u);  // only the Go to waits
  EXPECT_EQ(w.slot(a).queue.front().kind, k::kGoTo);
  EXPECT_EQ(w.slot(a).current->target_entity, 4u);
  EXPECT_EQ(w.slot(a).current->target_tag, 9u);
  EXPECT_EQ(w.slot(a).current->flags, kOrderInterruption);
  EXPECT_EQ(w.slot(a).serial, 4);
}

TEST(OrderQueue, RebindWithKeepForgetsOnlyTheWalk) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 3, 4);
  w.bind();
  w.orders().push_order(a, OrderWorld::order(k::kGoTo, 10, 10));
  w.orders().push_order(a, OrderWorld::order(k::kStand));
  w.slot(a).walking = 1;
  w.slot(a).wait_counter = 7;
  w.at(a).x = 9;  // he moved; his home stays
  w.world.entities.append(test::person(0, 29, 1, 1));
  w.orders().rebind(w.world.entities, true);
  EXPECT_EQ(w.slot(a).walking, 0);
  EXPECT_EQ(w.slot(a).wait_counter, 7);
  EXPECT_EQ(w.slot(a).serial, 1);
  EXPECT_EQ(w.slot(a).queue.size(), 1u);
  EXPECT_EQ(w.slot(a).home_x, 3);
  ASSERT_NE(w.orders().slot_of(1), nullptr);  // the new person has a slot now
  EXPECT_EQ(w.slot(1).home_x, 1);
  w.orders().rebind(w.world.entities, false);
  EXPECT_FALSE(w.slot(a).current);
  EXPECT_EQ(w.slot(a).home_x, 9);
}

// Kinds whose step ends at once or fails at once, the notices and acts they
// raise, and what an inactive tick still does.
TEST(OrderReporting, NoticesOutcomesAndActs) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.bind();
  w.world.city_hall.tax_due[0] = 500;
  w.world.gangs[0].cash = 200;

  // Meeting ends at once: notice 10 on the first step, 11 when it ends, an
  // outcome and an act of code 1.
  Order meeting = OrderWorld::order(k::kMeeting, 2, 3);
  meeting.target_entity = 1;
  meeting.amount = 40;
  w.orders().push_order(a, meeting);
  w.update();
  EXPECT_EQ(w.notice_kinds(), (std::vector<std::int32_t>{10, 11}));
  ASSERT_EQ(w.orders().outcomes.size(), 1u);
  EXPECT_EQ(w.orders().outcomes[0].kind, k::kMeeting);
  EXPECT_EQ(w.orders().outcomes[0].x, 2);
  EXPECT_EQ(w.orders().outcomes[0].amount, 40);
  ASSERT_EQ(w.orders().gang_acts.size(), 1u);
  EXPECT_EQ(w.orders().gang_acts[0].outcome, 1);
  EXPECT_EQ(w.at(a).job_done, 1);

  // An order that fails with code 0 (an export without a source): notice 8
  // and an act of code 2.
  w.world.inbox.notices.clear();
  w.orders().push_order(a, OrderWorld::order(k::kExportGoods));
  w.update();
  EXPECT_EQ(w.notice_kinds(), (std::vector<std::int32_t>{10, 8}));
  EXPECT_EQ(w.orders().gang_acts.back().outcome, 2);

  // Audit short of cash ends with code -7: no 8, no 11, no act.
  w.world.inbox.notices.clear();
  const std::size_t acts = w.orders().gang_acts.size();
  w.orders().push_order(a, OrderWorld::order(k::kAudit));
  w.update();
  EXPECT_EQ(w.notice_kinds(), (std::vector<std::int32_t>{10}));
  EXPECT_EQ(w.orders().gang_acts.size(), acts);
  EXPECT_EQ(w.world.gangs[0].cash, 0);
  EXPECT_EQ(w.world.city_hall.tax_due[0], 300);
  EXPECT_EQ(w.world.city_hall.tax_paid[0], 200);
  ASSERT_EQ(w.orders().tick_events.size(), 1u);
  EXPECT_EQ(w.orders().tick_events[0].code, -7);

  // Inactive tick: nothing advances, notices still go out, the dead are
  // emptied.
  const std::size_t dead = 0;
  w.world.inbox.notices.clear();
  w.orders().push_order(a, OrderWorld::order(k::kMeeting));
  w.update(false);
  EXPECT_EQ(w.notice_kinds(), (std::vector<std::int32_t>{10}));
  EXPECT_TRUE(w.slot(a).current);
  w.world.entities.set_alive(w.at(dead), 0);
  w.at(dead).alive = 0;
  w.update(false);
  EXPECT_FALSE(w.slot(a).current);
  EXPECT_TRUE(w.slot(a).queue.empty());
  EXPECT_EQ(w.orders().gang_acts.back().outcome, 4);
}

TEST(OrderReporting, ArrivedShortEndsWithAnEventButNoFailureNotice) {
  for (std::uint8_t kind : {k::kEmployPolice, k::kTailPerson}) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, 0, 0);
    w.bind();
    w.orders().push_order(a, OrderWorld::order(kind, 5, 5));
    w.slot(a).arrived_short = 1;
    w.slot(a).arrived_short_serial = w.slot(a).serial;
    w.update();
    EXPECT_FALSE(w.slot(a).current) << int(kind);
    EXPECT_EQ(w.orders().tick_events.size(), kind == k::kTailPerson ? 0u : 1u);
    EXPECT_EQ(w.notice_kinds(), (std::vector<std::int32_t>{10})) << int(kind);
  }
}

TEST(OrderReporting, AnInterruptingShootIsNotReportedAndTheLookEventsGetTheOutcomes) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.bind();
  w.orders().push_order(a, OrderWorld::order(k::kMeeting, 4, 4));
  w.world.tick_parity = 1;
  w.world.run_sim_tick(1);
  EXPECT_TRUE(w.orders().outcomes.empty());  // taken by the world and processed
  w.world.inbox.notices.clear();
  w.orders().push_order(a, OrderWorld::order(k::kStand));
  w.update();
  w.world.inbox.notices.clear();
  w.orders().order_shoot(a, 1, 1);
  // Changed outside a step: the loop's own announcement skips 0x80 orders.
  w.update(false);
  EXPECT_TRUE(w.world.inbox.notices.empty());
}

TEST(KillPerson, ByRole) {
  struct Case {
    std::uint8_t subtype;
    std::uint16_t role;
    bool recorded_boss;
    bool body;          // lies as a body (fall) rather than dead without one
    bool notice;        // notice 1
    bool dead_once;     // listed among the dead with cause 2
    int fallen_member;  // member-fallen calls
    int clones;         // boss-fallen calls
  } cases[] = {
      {30, 0, false, false, true, true, 0, 0},  {29, 0, true, false, true, true, 0, 0},
      {28, 28, false, true, false, false, 1, 0}, {28, 31, false, false, true, false, 1, 1},
      {31, 0, false, false, true, false, 1, 1},  {29, 29, false, true, false, false, 1, 0},
      {12, 0, false, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    OrderWorld w;
    const std::size_t a = w.add(1, c.subtype, 2, 3);
    w.at(a).role = c.role;
    w.bind();
    if (c.recorded_boss) w.world.boss_ids[1] = 1;
    int fallen = 0, clones = 0;
    w.orders().env.lose_carried_item = [&](std::uint64_t) { ++fallen; };
    w.orders().env.queue_clone = [&](std::uint64_t) { ++clones; };
    w.world.entities.set_threat_id(w.at(a), 5);
    EXPECT_TRUE(w.orders().kill_person(a, w.world.entities, nullptr, 0, 0, nullptr, nullptr, false));
    const Entity& e = w.at(a);
    EXPECT_EQ(e.alive, 0);
    EXPECT_EQ(e.dead_mark, c.body ? 0 : 1) << int(c.subtype) << "/" << c.role;
    EXPECT_EQ(e.body_state == 13, !c.body) << int(c.subtype);
    EXPECT_EQ(w.notice_kinds() == std::vector<std::int32_t>{1}, c.notice) << int(c.subtype) << "/" << c.role;
    EXPECT_EQ(w.world.week_stats.deaths.size(), c.dead_once ? 1u : 0u) << int(c.subtype);
    EXPECT_EQ(fallen, c.fallen_member) << int(c.subtype) << "/" << c.role;
    EXPECT_EQ(clones, c.clones) << int(c.subtype) << "/" << c.role;
    ASSERT_EQ(w.orders().deaths.size(), 1u);
    EXPECT_EQ(w.orders().deaths[0].x, 2);
    EXPECT_EQ(w.world.week_stats.total_deaths, 1u);
    // Dead now: a second death does nothing.
    EXPECT_FALSE(w.orders().kill_person(a, w.world.entities, nullptr, 0, 0, nullptr, nullptr, false));
  }
  OrderWorld w;
  const std::size_t jailed = w.add(1, 29, 0, 0);
  w.at(jailed).held = 1;
  w.bind();
  EXPECT_FALSE(w.orders().kill_person(jailed, w.world.entities, nullptr, 0, 0, nullptr, nullptr, false));
  EXPECT_EQ(w.at(jailed).alive, 1);
}

TEST(OrderQueue, PlannedRowsAndTheIdRemapOfTheOrderLists) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), b = w.add(1, 29, 0, 0);
  w.bind();
  Order o = OrderWorld::order(k::kKillPerson);
  o.target_entity = 2;
  w.world.queue_row_order(1, b, o);
  w.world.queue_row_order(5, b, o);  // no plan for gang 5
  ASSERT_EQ(w.world.plan_lists[1].size(), 1u);
  EXPECT_EQ(w.world.plan_lists[1][0].row, 2u);
  EXPECT_EQ(w.world.plan_lists[1][0].order.target_entity, 2u);

  OrderSystem& s = w.orders();
  s.captives.emplace_back();
  s.captives[0].holder = 2;
  s.captives[0].captive = 1;
  s.captives[0].identities = {2};
  s.deaths.push_back({2, 0, 0});
  s.report_rows.push_back({.person_id = 2, .target_id = 1});
  s.member_card_rows.push_back({.person_id = 1, .target_id = 2});
  s.rollover_bookings.push_back({2, 1, o});
  s.retaliation_pairs.push_back({b, a});
  s.gang_acts.push_back({2, 1, 3, 0, 0, 0, {1, 2}, 0});
  s.outcomes.push_back({static_cast<std::uint32_t>(b), 3, 0, 0, 2, 0});
  s.note_event(b, 3, 0);
  s.post_notice(8, 2, 3);
  w.world.remap_entity_ids(1, 4);  // four entities come in before id 2
  EXPECT_EQ(w.world.plan_lists[1][0].row, 6u);
  EXPECT_EQ(w.world.plan_lists[1][0].order.target_entity, 6u);
  EXPECT_EQ(s.captives[0].holder, 6u);
  EXPECT_EQ(s.captives[0].captive, 1u);
  EXPECT_EQ(s.captives[0].identities[0], 6u);
  EXPECT_EQ(s.deaths[0].person_id, 6u);
  EXPECT_EQ(s.report_rows[0].person_id, 6u);
  EXPECT_EQ(s.report_rows[0].target_id, 1u);
  EXPECT_EQ(s.member_card_rows[0].person_id, 1u);
  EXPECT_EQ(s.member_card_rows[0].target_id, 6u);
  EXPECT_EQ(s.rollover_bookings[0].booker_id, 6);
  EXPECT_EQ(s.rollover_bookings[0].person_id, 1);
  EXPECT_EQ(s.rollover_bookings[0].order.target_entity, 6u);
  EXPECT_EQ(s.retaliation_pairs[0], (std::pair<std::uint64_t, std::uint64_t>{5, 0}));
  EXPECT_EQ(s.gang_acts[0].actor, 6u);
  EXPECT_EQ(s.gang_acts[0].persons, (std::vector<std::uint32_t>{1, 6}));
  EXPECT_EQ(s.outcomes[0].entity, 5u);
  EXPECT_EQ(s.outcomes[0].target_id, 6);
  EXPECT_EQ(s.tick_events[0].entity, 5u);
  EXPECT_EQ(w.world.inbox.notices[0].entity, 6u);
}

TEST(CommandChain, RootIsTheLastHeadWithinEightLinks) {
  EntityStore store;
  for (int i = 0; i < 12; ++i) store.append(test::person(0, 29));
  // 1 <- 2 <- ... <- 12: ids 3 and 5 are lieutenants, 11 a boss past the bound.
  for (std::uint32_t id = 1; id <= 12; ++id) store.entities[id - 1].commander = id + 1 <= 12 ? id + 1 : 0;
  store.entities[2].subtype = 28;
  store.entities[4].subtype = 28;
  store.entities[10].subtype = 31;
  EXPECT_EQ(command_chain_root(store, 1), 5u);  // eight persons: ids 1..8
  EXPECT_EQ(command_chain_root(store, 4), 11u);
  store.entities[5].alive = 0;
  EXPECT_EQ(command_chain_root(store, 1), 5u);
  EXPECT_EQ(command_chain_root(store, 7), 11u);
  EXPECT_EQ(command_chain_root(store, 6), 0u);  // a dead start
  store.entities[0].commander = 1;              // a loop to himself ends
  EXPECT_EQ(command_chain_root(store, 1), 0u);
}

}  // namespace
}  // namespace vyr::core
