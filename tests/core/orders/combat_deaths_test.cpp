#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/law/justice_system.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;

TEST(HandOver, SuccessorsOfAFallenLieutenant) {
  {  // only dead, held or arrested men: nobody takes over
    OrderWorld w;
    const std::size_t l = w.add(0, 28, 0, 0), a = w.add(0, 29, 0, 1), b = w.add(0, 29, 0, 2), c = w.add(0, 29, 0, 3);
    w.bind();
    w.at(a).alive = 0;
    w.at(b).held = 1;
    w.at(c).captive_flag = 1;
    w.at(l).followers = {0, entity_id(l), entity_id(a), entity_id(b), entity_id(c)};
    w.orders().push_order(l, OrderWorld::order(3));
    bool raised = true;
    EXPECT_EQ(w.orders().hand_over_order(l, w.world.entities, &raised), -1);
    EXPECT_FALSE(raised);
    EXPECT_EQ(w.at(l).followers.size(), 5u);
  }
  // A hood takes over: raised to 28, keeps his own order when the fallen had
  // none, loses his own queue and gets the fallen's; the team follows him
  // once each.
  OrderWorld w;
  const std::size_t l = w.add(0, 28, 0, 0), h = w.add(0, 29, 0, 1), m = w.add(0, 29, 0, 2);
  w.bind();
  w.at(l).followers = {entity_id(h), entity_id(m), entity_id(m)};
  w.at(l).commander = 77;
  w.at(h).crew_leader_id = entity_id(l);
  w.at(h).followers = {entity_id(m)};
  w.orders().push_order(h, OrderWorld::order(5));
  w.orders().push_order(h, OrderWorld::order(6));
  w.slot(l).queue.push_back(OrderWorld::order(7));
  bool raised = false;
  std::int64_t succ = -1;
  ASSERT_TRUE(w.orders().kill_person(l, w.world.entities, nullptr, 0, 0, &succ, &raised, false));
  EXPECT_EQ(succ, static_cast<std::int64_t>(h));
  EXPECT_TRUE(raised);
  const Entity& H = w.at(h);
  EXPECT_EQ(H.subtype, 28);
  EXPECT_EQ(H.role, 28);
  EXPECT_EQ(H.crew_leader_id, 0u);
  EXPECT_EQ(H.commander, 77u);
  EXPECT_EQ(H.followers, std::vector<std::uint32_t>{entity_id(m)});
  EXPECT_EQ(H.followers_gathered, 1);
  EXPECT_EQ(w.at(m).leader_id, entity_id(h));
  EXPECT_TRUE(w.at(l).followers.empty());
  // The raise resets his slot: his own order is gone, the fallen's queue is his.
  ASSERT_TRUE(w.slot(h).current);
  EXPECT_EQ(w.slot(h).current->kind, 7);
  EXPECT_TRUE(w.slot(h).queue.empty());
  EXPECT_EQ(w.at(l).falling, 1);
}

TEST(HandOver, AFallenWithoutAnOrderLeavesTheSuccessorHisOwn) {
  OrderWorld w;
  const std::size_t l = w.add(0, 28, 0, 0), s = w.add(0, 28, 0, 1);
  w.bind();
  w.at(l).followers = {entity_id(s)};
  w.orders().push_order(s, OrderWorld::order(5));
  w.orders().push_order(s, OrderWorld::order(6));
  w.slot(l).queue.push_back(OrderWorld::order(7));
  w.slot(l).queue.push_back(OrderWorld::order(8));
  EXPECT_EQ(w.orders().hand_over_order(l, w.world.entities, nullptr), static_cast<std::int64_t>(s));
  ASSERT_TRUE(w.slot(s).current);
  EXPECT_EQ(w.slot(s).current->kind, 5);
  ASSERT_EQ(w.slot(s).queue.size(), 2u);
  EXPECT_EQ(w.slot(s).queue[0].kind, 7);
  EXPECT_EQ(w.slot(s).shared_serial, w.slot(s).serial);
}

TEST(Flight, ElevenCellsAwayAndNeverFromInsideABuilding) {
  OrderWorld w(TestCity::grid(4, 4));
  const std::size_t p = w.add(-1, 16, 0, 5), t = w.add(0, 29, 0, 5), inside = w.add(-1, 16, 1, 1),
                    far = w.add(-1, 16, 18, 0);
  w.bind();
  int x = 0, y = 0;
  w.orders().flee_point(w.at(p), w.at(t), x, y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 5);
  w.orders().flee_point(w.at(far), w.at(t), x, y);  // clamped to the map
  EXPECT_EQ(x, 19);
  EXPECT_EQ(y, 0);
  w.orders().push_order(p, OrderWorld::order(3));
  ASSERT_TRUE(w.orders().order_flee(p, t, w.world.entities, w.world.movement));
  ASSERT_TRUE(w.slot(p).current);
  EXPECT_EQ(w.slot(p).current->kind, 0);
  EXPECT_EQ(w.slot(p).current->flags, 0x180);
  EXPECT_EQ(w.slot(p).current->target_x, 11);
  EXPECT_EQ(w.slot(p).queue.front().kind, 3);
  EXPECT_EQ(w.at(p).threat_id, entity_id(t));
  EXPECT_FALSE(w.orders().order_flee(p, t, w.world.entities, w.world.movement));  // already fleeing
  EXPECT_FALSE(w.orders().order_flee(inside, t, w.world.entities, w.world.movement));
  // Nobody in custody runs.
  const std::size_t jailed = w.add(-1, 16, 0, 12);
  w.at(jailed).held = 1;
  w.orders().sync_with_entities(w.world.entities);
  EXPECT_FALSE(w.orders().order_flee(jailed, t, w.world.entities, w.world.movement));
  // A flee request becomes a flight in the next pre-pass.
  const std::size_t q = w.add(-1, 16, 0, 10);
  w.orders().sync_with_entities(w.world.entities);
  ASSERT_NE(w.orders().slot_of(q), nullptr);
  EXPECT_EQ(w.orders().slot_of(q)->home_y, 10);
  w.orders().flee_requests.push_back({q, t});
  w.update();
  EXPECT_EQ(w.at(q).threat_id, entity_id(t));
}

TEST(Deaths, DeathsWithoutAKiller) {
  OrderWorld w;
  const std::size_t cop = w.add(-1, 17, 0, 0), hood = w.add(0, 29, 0, 1);
  w.bind();
  w.orders().record_death_without_killer(w.world.entities, cop, false);
  EXPECT_TRUE(w.world.inbox.notices.empty());
  w.orders().record_death_without_killer(w.world.entities, hood, false);
  EXPECT_EQ(w.notice_kinds(), std::vector<std::int32_t>{1});
  // A killed hood falls, lies down and is booked once his fall ends.
  ASSERT_TRUE(w.orders().kill_person(hood, w.world.entities, nullptr, 1, 0, nullptr, nullptr, true));
  w.world.inbox.notices.clear();
  for (int t = 0; t < 60 && w.at(hood).falling != 0; ++t) w.update();
  EXPECT_EQ(w.at(hood).falling, 0);
  EXPECT_EQ(w.at(hood).body_state, 13);
  EXPECT_EQ(w.notice_kinds(), std::vector<std::int32_t>{1});
}

TEST(Arrests, DeliveryTakesTheCaseHoldersToTheStation) {
  OrderWorld w;
  const std::size_t cop = w.add(-1, 17, 0, 0), l = w.add(1, 28, 0, 10), free_man = w.add(1, 29, 0, 11),
                    suspect = w.add(1, 29, 0, 12);
  w.bind();
  w.at(l).followers = {entity_id(free_man), entity_id(suspect)};
  JusticeSystem& j = w.world.justice;
  CrimeCase c;
  c.id = 5;
  c.jurisdiction = 0;
  c.suspects = {entity_id(suspect), entity_id(l)};
  j.cases.push_back(c);
  w.slot(cop).home_x = 2;
  w.slot(cop).home_y = 3;
  Order escort = OrderWorld::order(32);
  escort.flags = 0x40;
  escort.target_entity = entity_id(l);
  w.orders().push_order(cop, escort);
  w.at(l).captive_flag = 1;  // led by the officer: held, not yet in custody
  w.world.entities.set_escort_id(w.at(l), entity_id(cop));
  w.orders().deliver_arrestee(w.world.movement, w.world.entities);
  for (std::size_t p : {l, suspect}) {
    EXPECT_EQ(w.at(p).captive_flag, 1) << p;
    EXPECT_EQ(w.at(p).held, 1);
    EXPECT_EQ(w.at(p).x, 2);
    EXPECT_EQ(w.at(p).y, 3);
  }
  EXPECT_EQ(w.at(free_man).captive_flag, 0);  // no police case: stays free
  EXPECT_EQ(w.at(free_man).y, 11);
  // Both go on the F.B.I.'s list once and are noted against the case.
  EXPECT_EQ(j.fbi_prisoners, (std::vector<std::uint32_t>{entity_id(suspect), entity_id(l)}));
  EXPECT_EQ(j.custody, (std::vector<CustodyNote>{{entity_id(suspect), 5}, {entity_id(l), 5}}));
  EXPECT_EQ(j.week_arrests, (std::vector<WeekArrest>{{entity_id(l), 5}}));  // the one the order was for
  EXPECT_FALSE(w.slot(cop).current);
  EXPECT_EQ(w.notice_kinds(), std::vector<std::int32_t>{6});
}

TEST(Arrests, AnOfficerLeadsAHeldCrewAway) {
  OrderWorld w;
  const std::size_t cop = w.add(-1, 17, 0, 0), l = w.add(1, 28, 0, 10), a = w.add(1, 29, 0, 11),
                    b = w.add(1, 29, 0, 12), c = w.add(1, 29, 0, 13);
  w.bind();
  w.at(l).followers = {entity_id(a), entity_id(b), entity_id(c)};
  w.at(a).captive_flag = 1;  // held, not yet in custody
  w.at(b).captive_flag = 1;
  w.at(b).captor_id = 9;  // someone else holds him
  w.at(c).captive_flag = 1;
  w.at(c).held = 1;  // in custody already
  ScriptedRng rng;
  EXPECT_EQ(w.orders().escort_held_crew(cop, entity_id(l), w.world.movement, w.world.entities, rng), 1);
  EXPECT_EQ(w.at(a).escort_id, entity_id(cop));
  EXPECT_EQ(w.at(b).escort_id, 0u);
  EXPECT_EQ(w.at(c).escort_id, 0u);
  EXPECT_EQ(w.orders().escort_held_crew(cop, entity_id(a), w.world.movement, w.world.entities, rng), 0);

  // An officer inside a building with no way in is met on the street beside it.
  w.world.entities.set_escort_id(w.at(a), 0);
  w.at(cop).x = w.at(cop).y = 3;
  ASSERT_FALSE(w.world.movement.cell_walkable(3, 3));
  EXPECT_EQ(w.orders().escort_held_crew(cop, entity_id(l), w.world.movement, w.world.entities, rng), 1);
  const MovementSystem::Walker* walker = w.world.movement.walker_of(a);
  ASSERT_NE(walker, nullptr);
  EXPECT_TRUE(w.world.movement.cell_walkable(walker->goal_x, walker->goal_y));
}

}  // namespace
}  // namespace vyr::core
