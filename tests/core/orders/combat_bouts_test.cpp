#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/movement/movement_system.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
using test::open_city;

TEST(BoutTable, KeepsRecordsSortedAndFindsThemByHalving) {
  BoutTable t;
  for (int p : {5, 1, 9, 3}) {
    BoutRecord r;
    r.person = p;
    t.put(r);
  }
  std::vector<int> order;
  for (const BoutRecord& r : t.records) order.push_back(r.person);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 9}));
  ASSERT_NE(t.find(5), nullptr);
  EXPECT_EQ(t.find(4), nullptr);
  t.find(3)->state = 9;
  EXPECT_FALSE(t.in_bout(3));
  EXPECT_FALSE(t.has_bout(3));  // down marker 0
  t.find(3)->entry = 1;
  EXPECT_TRUE(t.has_bout(3));
  t.find(5)->push_x = 4;
  EXPECT_TRUE(t.in_bout(5));
  EXPECT_FALSE(t.is_active(5));
  // A place asked first that no longer holds the person's record is passed over.
  EXPECT_EQ(t.find(5, 2), &t.records[2]);
  EXPECT_EQ(t.find(5, 0), &t.records[2]);
  EXPECT_EQ(t.find(9, 7), &t.records[3]);
  EXPECT_EQ(t.find(4, 2), nullptr);
  EXPECT_TRUE(t.erase(1));
  EXPECT_EQ(t.records.size(), 3u);
}

struct Pair {
  OrderWorld w{open_city()};
  std::size_t a = 0, b = 0;
  ScriptedRng rng;
  explicit Pair(int gap) {
    a = w.add(0, 29, 2, 2);
    b = w.add(1, 29, 2, 2);
    w.at(a).sub_x = w.at(a).sub_y = 30;
    w.at(b).sub_x = w.at(b).sub_y = static_cast<std::uint8_t>(30 + gap);
    w.bind();
    w.orders().start_bout(a, entity_id(b), 0, w.world.movement, rng);
    w.orders().start_bout(b, entity_id(a), 0, w.world.movement, rng);
  }
  BoutRecord& rec(std::size_t i) { return *w.orders().bouts.find(i); }
  void step(std::size_t i) { w.orders().bout_update(i, w.world.movement, rng); }
};

TEST(Bout, TenSubUnitsApartTheyStartAnExchangeElevenApartTheyKeepStepping) {
  Pair near(10);
  EXPECT_EQ(near.rec(near.a).state, 7);
  near.step(near.a);
  EXPECT_EQ(near.rec(near.a).state, 0);
  EXPECT_EQ(near.rec(near.b).state, 6);
  EXPECT_EQ(near.rec(near.a).hits(), 15);
  EXPECT_TRUE(near.w.world.movement.is_frozen(near.a));

  Pair far(11);
  far.step(far.a);
  EXPECT_EQ(far.rec(far.a).state, 7);
  EXPECT_EQ(far.rec(far.b).state, 7);
  EXPECT_GT(far.w.at(far.a).sub_x, 30);  // one step toward him
  EXPECT_GT(far.w.at(far.a).sub_y, 30);
}

TEST(Bout, AFighterWhoseOpponentLeavesSeeksAgain) {
  Pair p(10);
  p.step(p.a);
  ASSERT_EQ(p.rec(p.a).state, 0);
  p.w.orders().leave_bout(p.b, p.w.world.movement, p.rng);
  EXPECT_EQ(p.w.orders().bouts.find(p.b), nullptr);
  EXPECT_FALSE(p.w.world.movement.is_frozen(p.b));
  p.step(p.a);
  EXPECT_EQ(p.rec(p.a).state, 7);
  EXPECT_EQ(p.rec(p.a).opponent, 0u);
}

TEST(Bout, AnExchangeRunsFromOpenerToReaction) {
  Pair p(10);
  p.w.orders().bout_transitions.assign(64, {BoutTransition{2, 3, 1, 2}});
  p.step(p.a);  // close: a opens, b waits
  EXPECT_EQ(p.rec(p.a).state, 0);
  p.step(p.a);  // facing diagonally, he side-steps first
  EXPECT_EQ(p.rec(p.a).state, 0);
  EXPECT_TRUE(p.rec(p.a).pushing());
  for (int t = 0; t < 10 && p.rec(p.a).state == 0; ++t) p.step(p.a);  // the side-step, then the opener
  EXPECT_EQ(p.rec(p.a).state, 1);
  EXPECT_EQ(p.rec(p.a).stored_facing() & 1, 1);
  EXPECT_EQ(p.rec(p.b).state, 3);
  EXPECT_EQ(p.rec(p.b).move, p.rec(p.a).move);
  for (int t = 0; t < 10 && p.rec(p.a).state == 1; ++t) p.step(p.a);
  EXPECT_EQ(p.rec(p.a).state, 2);  // the blow
  EXPECT_EQ(p.rec(p.b).state, 4);  // the reaction
  EXPECT_EQ(p.rec(p.b).move, 2);   // the transition's next move: guarded
  EXPECT_EQ(p.rec(p.b).stance(), BoutRecord::kGuarded);
  EXPECT_EQ(p.w.at(p.b).body_state, 33);
}

// A reaction that keeps the defender's pose still times the blow by the
// pose's frame count, not by the opener's entry.
TEST(Bout, AKeptPoseReactionStillSetsTheTimer) {
  Pair p(10);
  p.w.orders().bout_transitions.assign(64, {BoutTransition{7, 3, 0, 0}});
  p.step(p.a);
  for (int t = 0; t < 12 && p.rec(p.a).state != 1; ++t) p.step(p.a);
  ASSERT_EQ(p.rec(p.a).state, 1);
  EXPECT_EQ(p.rec(p.b).timer, 3);
  p.w.at(p.b).frame = 4;
  const std::uint8_t pose = p.w.at(p.b).body_state;
  for (int t = 0; t < 10 && p.rec(p.a).state == 1; ++t) p.step(p.a);
  ASSERT_EQ(p.rec(p.b).state, 4);
  EXPECT_EQ(p.rec(p.b).move, 7);
  EXPECT_EQ(p.w.at(p.b).body_state, pose);
  EXPECT_EQ(p.w.at(p.b).frame, 4);
  EXPECT_EQ(p.rec(p.b).timer, 9);  // no animation entries: 9 frames
  EXPECT_EQ(p.rec(p.a).timer, 9);
}

// Side-steps and knock-backs leave a fighter with a push to travel for a
// few ticks; his opponent keeps him all the same, so a lone pair fights on
// until one of them is knocked down.
TEST(Bout, ALonePairFightsUntilOneIsKnockedDown) {
  Pair p(10);
  OrderSystem& o = p.w.orders();
  o.combat_tables.hit.assign(7, std::vector<std::int32_t>(20, 60));
  for (int move = 0; move < 16; ++move) {
    for (int sel = 0; sel < 4; ++sel) {
      o.bout_transitions.push_back({BoutTransition{static_cast<std::uint8_t>((move + sel) % 13), 4, 1, 3},
                                    BoutTransition{static_cast<std::uint8_t>((move * 5 + sel) % 13), 6, 0, 0}});
    }
  }
  IRng& rng = *p.w.world.rng;
  bool pushed = false, down = false;
  for (int t = 0; t < 2000 && !down; ++t) {
    o.update_all_bouts(p.w.world.movement, rng);
    for (const BoutRecord& r : o.bouts.records) {
      pushed = pushed || r.pushing();
      down = down || (r.state == 9 && r.entry == 1);
    }
    if (!down) {
      ASSERT_TRUE(o.bouts.in_bout(p.a) && o.bouts.in_bout(p.b)) << "the bout fell apart at tick " << t;
      ASSERT_EQ(p.rec(p.a).opponent, entity_id(p.b)) << t;
      ASSERT_EQ(p.rec(p.b).opponent, entity_id(p.a)) << t;
    }
  }
  EXPECT_TRUE(pushed);
  EXPECT_TRUE(down);
}

TEST(Bout, KnockDownLengths) {
  struct Case {
    std::uint8_t animation;
    std::uint32_t draw;
    std::uint8_t frames;  // 0: no animation entries (9)
    int timer;
    std::uint8_t shown;
  };
  const Case cases[] = {
      {17, 0, 0, 9 + 32, 20},  {17, 31, 0, 9 + 63, 20},   {18, 0, 0, 9 + 64, 19},
      {18, 63, 0, 9 + 127, 19}, {18, 63, 200, 255, 19},
  };
  for (const Case& c : cases) {
    OrderWorld w(open_city());
    const std::size_t p = w.add(-1, 12, 2, 2);
    w.bind();
    if (c.frames != 0) w.world.movement.animation_sets.assign(1, AnimationSet(8, AnimationEntry{c.frames, {}}));
    w.at(p).body_state = c.animation;
    w.at(p).sprite_action = 0;
    ScriptedRng rng({c.draw, 0});
    w.orders().knock_down(p, w.world.movement, rng);
    const BoutRecord* r = w.orders().bouts.find(p);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->state, 9);
    EXPECT_EQ(r->entry, 1);
    EXPECT_EQ(r->timer, c.timer) << int(c.animation) << " " << c.draw;
    EXPECT_EQ(w.at(p).body_state, c.shown);
    EXPECT_EQ(w.at(p).fall_kind, 3);
    EXPECT_EQ(rng.draws(), 2u);
    // He lies there until the timer runs out, then stands.
    int ticks = 0;
    while (w.orders().bouts.find(p) != nullptr && ticks < 300) {
      w.orders().bout_update(p, w.world.movement, rng);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.timer);
    EXPECT_EQ(w.at(p).body_state, 2);
    EXPECT_FALSE(w.world.movement.is_frozen(p));
  }
  // A fall kind already used up, or a pose without a fall, knocks nobody down.
  OrderWorld w(open_city());
  const std::size_t p = w.add(-1, 12, 2, 2);
  w.bind();
  ScriptedRng rng;
  w.at(p).body_state = 2;
  w.orders().knock_down(p, w.world.movement, rng);
  EXPECT_EQ(w.orders().bouts.find(p), nullptr);
}

TEST(Bout, APedestrianWithoutOpponentIsKnockedDown) {
  OrderWorld w(open_city());
  const std::size_t p = w.add(-1, 16, 2, 2), c = w.add(-1, 24, 3, 3);
  w.bind();
  ScriptedRng rng;
  for (std::size_t i : {p, c}) {
    w.orders().start_bout(i, 0, 0, w.world.movement, rng);
    w.at(i).fall_kind = 1;
    w.orders().bout_update(i, w.world.movement, rng);
  }
  const BoutRecord* r = w.orders().bouts.find(p);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->state, 9);
  EXPECT_EQ(w.at(p).body_state, 20);
  // Another civilian keeps seeking.
  ASSERT_NE(w.orders().bouts.find(c), nullptr);
  EXPECT_EQ(w.orders().bouts.find(c)->state, 7);
}

TEST(Bout, StoppedAfter2048Ticks) {
  Pair p(40);
  p.rec(p.a).ticks = 2046;
  p.step(p.a);
  EXPECT_NE(p.w.orders().bouts.find(p.a), nullptr);
  p.step(p.a);
  EXPECT_EQ(p.w.orders().bouts.find(p.a), nullptr);
  EXPECT_EQ(p.w.orders().bouts_timed_out, 1u);
  EXPECT_EQ(p.w.at(p.a).body_state, 2);
}

TEST(Bout, AFighterWhoCannotFightDropsOutAndGetsHisSetBack) {
  Pair p(40);
  p.w.at(p.a).character_kind = 5;
  p.rec(p.a).saved_set = 3;
  p.w.world.entities.set_burning(p.w.at(p.a), 1);
  p.step(p.a);
  EXPECT_EQ(p.w.orders().bouts.find(p.a), nullptr);
  EXPECT_EQ(p.w.at(p.a).character_kind, 3);
  // His opponent, who only lost him to the fire, seeks again.
  p.step(p.b);
  EXPECT_EQ(p.rec(p.b).opponent, 0u);
  EXPECT_EQ(p.rec(p.b).state, 7);
}

TEST(BoutOdds, CountsTheTargetsSide) {
  OrderWorld w;
  const std::size_t a = w.add(0, 28, 0, 0), cop = w.add(-1, 18, 1, 0), hood = w.add(1, 29, 2, 0),
                    head = w.add(1, 28, 3, 0), m = w.add(1, 29, 4, 0);
  w.at(hood).crew_leader_id = entity_id(head);
  w.at(m).crew_leader_id = entity_id(head);
  w.bind();
  OrderSystem& o = w.orders();
  EXPECT_TRUE(o.bout_odds(a, cop, w.world.entities));    // a lone officer counts 1
  EXPECT_FALSE(o.bout_odds(a, hood, w.world.entities));  // his head's crew of 2, and the head
  EXPECT_FALSE(o.bout_odds(a, head, w.world.entities));
}

// A deciding lieutenant without an order, no liking for the target's gang
// and an Intelligence above 32 gets m = 3 (the -1 wraps): the crews'
// difference decides whether he hurries his crew toward the target.
TEST(AssaultFight, TheMarginOfADeciderWithoutAnOrder) {
  for (const int own_crew : {2, 0}) {
    OrderWorld w;
    const std::size_t a = w.add(0, 28, 0, 0), t = w.add(1, 28, 3, 0);
    w.at(a).alertness = 100;
    for (int i = 0; i < own_crew; ++i) w.at(w.add(0, 29, 0, 1)).crew_leader_id = entity_id(a);
    for (int i = 0; own_crew == 0 && i < 3; ++i) w.at(w.add(1, 29, 3, 1)).crew_leader_id = entity_id(t);
    w.bind();
    ScriptedRng rng;
    const int answer = w.orders().assault_fight(a, t, w.world.movement, rng);
    if (own_crew == 2) {
      EXPECT_EQ(answer, 1);  // 3 + 2 - 0 = 5: his unarmed crew fights
      EXPECT_TRUE(w.orders().bouts.in_bout(a));
      EXPECT_EQ(w.orders().bouts.find(a)->opponent, entity_id(t));
    } else {
      EXPECT_EQ(answer, 0);  // 3 + 0 - 3 = 0: hurried toward him
      EXPECT_FALSE(w.orders().bouts.in_bout(a));
    }
  }
}

TEST(AssaultFight, AHoodWithoutAHeadFightsAlone) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), t = w.add(1, 29, 1, 0);
  w.bind();
  ScriptedRng rng;
  EXPECT_EQ(w.orders().assault_fight(a, t, w.world.movement, rng), 1);
  ASSERT_TRUE(w.orders().bouts.in_bout(a));
  EXPECT_EQ(w.orders().bouts.find(a)->opponent, entity_id(t));
  EXPECT_EQ(w.at(a).body_state, 1);
  EXPECT_EQ(w.at(a).character_kind, 11);  // Fists no better than Knives: the knife
}

}  // namespace
}  // namespace vyr::core
