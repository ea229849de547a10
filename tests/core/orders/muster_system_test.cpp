/*
 * Checks the muster system from enlisting to handing out orders. gather enlists men and sends them
 * to a meeting point, tick looks at each muster at intervals set by its age and serial, and prune
 * gives the booked rows to those who came. Most tests go through gather and tick; the prune and
 * remap tests build a record by hand to control who has arrived and in what order.
 */
#include "core/orders/muster_system.h"

#include <gtest/gtest.h>

#include "tests/support/world/scripted_rng.h"

#include "core/law/crime_type.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

// An order world with the muster's pointers bound to it. The muster keeps pointers to this
// object's table and to the world's lists, so a copy would still refer to the original. People are
// added first, then ready is called, then gather.
struct MusterWorld : test::OrderWorld {
  MusterSystem& muster = world.muster;
  std::vector<CrimeType> table = std::vector<CrimeType>(44);
  SeededCountingRng rng;

  std::uint32_t man(std::uint8_t subtype, std::uint16_t x, std::uint16_t y, std::int32_t gang = 0) {
    return entity_id(add(gang, subtype, x, y));
  }
  void ready() {
    bind();
    muster.crime_types = &table;
    muster.week_tally = &world.week_stats;
    muster.gangs = &world.gangs;
  }
  // Gathers for gang 0. A head of 0 means that none is named; the result is the muster's serial,
  // or 0 when nobody could be enlisted.
  std::int32_t gather(std::uint32_t head, std::vector<std::uint32_t> men, std::vector<PlannedRow> rows = {}) {
    return muster.gather(0, head, men, std::move(rows), world.entities, world.orders, world.movement, &rng);
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      muster.tick(world.entities, world.orders, world.movement, world.gangs, &*world.map, 24000, 1);
    }
  }
  Entity& of(std::uint32_t id) { return *world.entities.find(id); }
  // Orders are kept by entity index, ids start at 1, hence id - 1. An id of 0 would wrap round to
  // a huge index.
  const Order* order_of(std::uint32_t id) { return world.orders.current_order(id - 1); }
};

PlannedRow row(std::uint32_t person, std::uint8_t kind, std::uint8_t men) {
  PlannedRow r;
  r.row = person;
  r.order.kind = kind;
  r.order.men = men;
  return r;
}

TEST(MusterGather, EnlistsWithTwoDrawsEachAndSkipsTheBossAndSpecialists) {
  MusterWorld w;
  const std::uint32_t head = w.man(28, 6, 6);
  const std::uint32_t hood = w.man(29, 7, 6);
  const std::uint32_t boss = w.man(31, 8, 6);
  const std::uint32_t thirty = w.man(30, 8, 7);
  const std::uint32_t lawyer = w.man(27, 8, 8);
  const std::uint32_t civilian = w.man(12, 8, 8);
  w.ready();
  w.muster.boss_ids[0] = boss;
  // The head joins although he is not in the list, and the second mention of the hood is ignored.
  // Two men enlisted at two draws each make the four draws expected below; a draw for a rejected
  // man would shift every later random result.
  const std::int32_t serial = w.gather(head, {hood, boss, thirty, lawyer, civilian, hood});
  EXPECT_EQ(serial, 1);
  EXPECT_EQ(w.muster.next_serial, 2);
  EXPECT_EQ(w.rng.draws(), 4u);
  ASSERT_EQ(w.muster.musters.size(), 1u);
  const MusterRecord& m = w.muster.musters[0];
  EXPECT_EQ(m.walking, (std::vector<std::uint32_t>{head, hood}));
  EXPECT_EQ(m.crew_head, head);
  EXPECT_EQ(w.of(hood).muster_state, 2);
  EXPECT_EQ(w.of(boss).muster_state, 0);
  const Order* go = w.order_of(hood);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->kind, 0);
  EXPECT_EQ(go->flags, 0x0180);
  EXPECT_LE(std::abs(go->target_x - m.point_x), 1);

  // Nobody to enlist: no muster, but the serial moves on.
  EXPECT_EQ(w.gather(0, {boss, thirty}), 0);
  EXPECT_EQ(w.gather(0, {}), 0);
  // The first muster took serial 1 and the two empty calls used up 2 and 3, so the next is 4
  // although one muster exists.
  EXPECT_EQ(w.muster.next_serial, 4);
  EXPECT_EQ(w.muster.musters.size(), 1u);
}

TEST(MusterTick, LooksAreStaggeredBySerial) {
  MusterWorld w;
  const std::uint32_t a = w.man(29, 6, 6);
  const std::uint32_t b = w.man(29, 16, 6);
  w.ready();
  ASSERT_EQ(w.gather(0, {a}), 1);
  ASSERT_EQ(w.gather(0, {b}), 2);
  // Serial 2 is looked at when age + 4 reaches 32 (tick 14), serial 1 when
  // age + 2 does (tick 15); each man stands at his meeting point.
  w.tick(13);
  // The age grows by two a tick, so after 13 ticks it is 26, and 26 + 4 is still below 32 for
  // serial 2.
  EXPECT_EQ(w.muster.musters.size(), 2u);
  w.tick();
  ASSERT_EQ(w.muster.musters.size(), 1u);
  EXPECT_EQ(w.muster.musters[0].serial, 1);
  EXPECT_EQ(w.of(b).muster_state, 1);
  w.tick();
  EXPECT_TRUE(w.muster.musters.empty());
}

TEST(MusterTick, AStoppedManArrivesOnceTheAgePasses32) {
  MusterWorld w;
  const std::uint32_t head = w.man(28, 6, 6);
  const std::uint32_t far = w.man(29, 16, 16);
  w.ready();
  ASSERT_EQ(w.gather(head, {far}), 1);
  w.world.orders.clear_orders(far - 1);  // he stopped walking, far away
  w.tick(15);                              // first look at age 30: the head arrives
  ASSERT_EQ(w.muster.musters.size(), 1u);
  // At age 30 the stopped man is not yet counted, since the age has to pass 32 first. The next
  // look comes 16 ticks later, when 62 + 2 makes 64, the next multiple of 32.
  EXPECT_EQ(w.muster.musters[0].walking, (std::vector<std::uint32_t>{far}));
  w.tick(16);  // next look at age 62
  EXPECT_TRUE(w.muster.musters.empty());
  EXPECT_EQ(w.of(far).crew_leader_id, head);
}

TEST(MusterTick, ADeadHeadIsReplacedByTheFirstArrived) {
  MusterWorld w;
  const std::uint32_t head = w.man(28, 16, 16);
  const std::uint32_t a = w.man(29, 6, 6);
  const std::uint32_t b = w.man(29, 6, 7);
  w.ready();
  ASSERT_EQ(w.gather(head, {a, b}), 1);
  // The reference points into the musters vector, so it is used before the tick that may remove
  // the record and not after it.
  MusterRecord& m = w.muster.musters[0];
  // The meeting point is moved to where a and b stand, so both arrive at the first look while the
  // dead head is still on the list.
  m.point_x = 6;
  m.point_y = 6;
  m.walking = {a, b, head};  // the head's turn comes after the arrivals
  w.of(head).alive = 0;
  w.tick(15);
  // He was added as a 29 and becomes a 28: taking the crew over is a real change of rank, and b's
  // leader id then points at him.
  EXPECT_EQ(w.of(a).subtype, 28);
  EXPECT_EQ(w.of(b).crew_leader_id, a);
  EXPECT_EQ(w.muster.promotions, 1);
}

TEST(MusterPrune, HandsOutRowsCancelsShortOnesAndLowersMen) {
  MusterWorld w;
  const std::uint32_t head = w.man(28, 6, 6);
  const std::uint32_t a = w.man(29, 6, 6);
  const std::uint32_t b = w.man(29, 6, 6);
  const std::uint32_t away = w.man(29, 6, 6);
  w.ready();
  // values[1] is the least number of men for a kind. With three arrived, the raid's 4 cancels it,
  // while the smash-up's 2 lets it run with its men lowered from 5 to 3.
  w.table[21].values[1] = 4;  // a raid needs four men
  w.table[27].values[1] = 2;
  MusterRecord m;
  m.serial = 9;
  m.crew_head = head;
  m.arrived = {head, a, b};
  // A row of kind 0 with no men is a seat that belongs to the order row above it. The first such
  // row goes down with the raid; the second makes b a follower of the head.
  m.rows = {row(away, 1, 1), row(a, 21, 5), row(b, 0, 0), row(head, 27, 5), row(b, 0, 0)};
  w.muster.prune(m, w.world.entities, w.world.orders);
  EXPECT_EQ(m.finished, 1);
  // The guard row's carrier never came: it goes to the crew head, with the
  // resumable bit.
  const OrderSlot* hs = w.world.orders.slot_of(head - 1);
  ASSERT_TRUE(hs->current.has_value());
  EXPECT_EQ(hs->current->kind, 1);
  EXPECT_NE(hs->current->flags & kOrderResumable, 0);
  // The raid (four needed, three came) and its seat row are cancelled.
  EXPECT_NE(w.world.gangs[0].refused_kinds & (1u << 21), 0u);
  EXPECT_EQ(w.world.week_stats.crew_drops, 1u);
  EXPECT_EQ(w.order_of(a), nullptr);
  // The smash-up runs with three men: the head queues it, b follows him.
  ASSERT_EQ(hs->queue.size(), 1u);
  EXPECT_EQ(hs->queue[0].kind, 27);
  EXPECT_EQ(hs->queue[0].men, 3);
  // The guard row and the smash-up count, the cancelled raid and the seats do not. The guard came
  // first in the list, so it is the head's current order and the smash-up waits behind it.
  EXPECT_EQ(w.muster.dispatched, 2);
  EXPECT_EQ(w.of(b).leader_id, head);
  EXPECT_EQ(w.of(head).followers, (std::vector<std::uint32_t>{b}));
  EXPECT_EQ(w.of(a).muster_state, 1);
}

TEST(MusterPrune, NobodyLeftAndNoHeadHandsOutNothing) {
  MusterWorld w;
  const std::uint32_t a = w.man(29, 16, 16);
  w.ready();
  ASSERT_EQ(w.gather(0, {a}, {row(a, 1, 1)}), 1);
  // With the one man dead and no head there is nobody to take the row, so it is dropped without
  // being dispatched and without marking its kind as refused.
  w.of(a).alive = 0;
  w.tick(15);
  EXPECT_TRUE(w.muster.musters.empty());
  EXPECT_EQ(w.muster.dispatched, 0);
  EXPECT_EQ(w.world.gangs[0].refused_kinds, 0u);
}

TEST(MusterRemap, IdsShiftWithInsertions) {
  MusterSystem s;
  MusterRecord m;
  m.crew_head = 5;
  m.walking = {2, 6};
  m.arrived = {7};
  m.rows = {row(9, 1, 1), row(0, 0, 0)};
  s.musters.push_back(m);
  s.remap_ids(EntityRemap::insertion(4, 3));  // indices 4 and on (ids 5 and on) move up by three
  EXPECT_EQ(s.musters[0].crew_head, 8u);
  EXPECT_EQ(s.musters[0].walking, (std::vector<std::uint32_t>{2, 9}));
  EXPECT_EQ(s.musters[0].arrived, (std::vector<std::uint32_t>{10}));
  EXPECT_EQ(s.musters[0].rows[0].row, 12u);
  // 0 stands for nobody and must stay 0; shifted like an id, an empty seat would turn into a real
  // person.
  EXPECT_EQ(s.musters[0].rows[1].row, 0u);
}

}  // namespace
}  // namespace vyr::core
