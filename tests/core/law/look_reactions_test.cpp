// What crews do about what they see: the lieutenant's reactions, who counts
// as an enemy, the measures and the attack shared out among a crew.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/law/look_fixture.h"

namespace vyr::core {
namespace {

using test::LookWorld;
namespace k = order_kind;

// A hood who spots a rival head: his lieutenant, when he has a live one,
// gives a kill order; without one the spot stays a spot.
TEST(Reactions, AHoodWithoutALieutenantNeverReacts) {
  enum Lead { kLive, kNone, kDead };
  for (const Lead lead : {kLive, kNone, kDead}) {
    LookWorld w;
    const std::size_t lieutenant = w.man(1, 28, 2, 2);
    w.at(lieutenant).carried_item = 1;
    const std::size_t hood = w.man(1, 29, 3, 3);
    const std::size_t rival = w.man(2, 28, 6, 3);
    if (lead != kNone) w.follow(hood, lieutenant);
    if (lead == kDead) w.world.entities.set_alive(w.at(lieutenant), 0);
    w.bind();
    w.due(hood);
    w.at(lieutenant).look_counter = 1;  // a lieutenant scans only on a reaction
    w.at(rival).look_counter = 1;
    w.world.look_tick();
    ASSERT_GE(w.at(hood).watch_entries(), 1) << lead;  // spotted in every case
    EXPECT_EQ(w.at(hood).watch_list[0], entity_id(rival)) << lead;
    EXPECT_EQ(w.events_of(7), 1) << lead;
    const Order* o = w.current(lieutenant);
    if (lead == kLive) {
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->kind, k::kKillPerson);
      EXPECT_EQ(o->flags, 2);
      EXPECT_EQ(o->target_entity, entity_id(rival));
      EXPECT_EQ(o->source, Order::kSystemSource);
    } else {
      EXPECT_EQ(o, nullptr) << lead;
    }
    EXPECT_EQ(w.current(hood), nullptr) << lead;
  }
}

// One of his hoods is shot dead by a policeman: the lieutenant orders the
// killing of the dead man's spot when his armed crew outnumbers the police
// enough (four men near against one officer), else he runs with his crew.
TEST(Reactions, AHoodKilledNearPoliceGivesAKillOrderOrAFlight) {
  for (const int crew : {3, 2}) {
    LookWorld w;
    const std::size_t lieutenant = w.man(1, 28, 5, 5);
    w.at(lieutenant).carried_item = 1;
    const std::size_t dead = w.man(1, 29, 7, 5);
    w.follow(dead, lieutenant);
    std::vector<std::size_t> men;
    for (int m = 0; m < crew; ++m) {
      men.push_back(w.man(1, 29, 5, static_cast<std::uint16_t>(6 + m)));
      w.follow(men.back(), lieutenant);
    }
    const std::size_t officer = w.man(-1, 18, 8, 8);
    w.bind();
    w.world.look_tick();
    w.give(officer, k::kShootTarget, dead);
    w.world.entities.set_alive(w.at(dead), 0);
    w.world.look_tick();

    const Order* o = w.current(lieutenant);
    ASSERT_NE(o, nullptr) << crew;
    if (crew == 3) {
      EXPECT_EQ(o->kind, k::kKillPerson);
      EXPECT_EQ(o->target_entity, entity_id(dead));
      EXPECT_EQ(o->target_x, 7);
      for (const std::size_t m : men) EXPECT_EQ(w.current(m), nullptr);
    } else {
      EXPECT_EQ(o->kind, k::kGoTo);
      EXPECT_EQ(o->flags & 0x100, 0x100);
      EXPECT_EQ(w.at(lieutenant).threat_id, entity_id(dead));
      for (const std::size_t m : men) {
        ASSERT_NE(w.current(m), nullptr);
        EXPECT_EQ(w.current(m)->flags, 0x180);
      }
    }
  }
}

// v = disposition - morale / 8 + 16; the morale term is 16 at 128.
TEST(Reactions, EnemiesByStanceAndOnlyShootersAmongFriends) {
  struct Case {
    std::uint8_t stance;
    std::uint8_t like, fear;
    bool held_block, shooting, enemy;
  };
  const Case cases[] = {
      {0, 255, 0, false, false, false}, {0, 255, 0, false, true, true}, {1, 255, 0, false, false, false},
      {1, 0, 255, false, true, true},   {2, 146, 0, false, false, true}, {2, 144, 0, false, false, false},
      {2, 0, 154, true, false, true},   {2, 0, 156, true, false, false}, {3, 0, 154, false, false, true},
      {3, 0, 156, false, false, false}, {4, 0, 255, false, false, true},
  };
  for (const Case& c : cases) {
    LookWorld w;
    const std::size_t p = w.man(1, 29, 5, 5), o = w.man(2, 29, 7, 7);
    w.at(p).like[2] = c.like;
    w.at(p).fear[2] = c.fear;
    w.world.gangs[1].stance[2] = c.stance;
    if (c.held_block) w.world.map->presence_at(1, 1)[1] = 1;
    w.bind();
    if (c.shooting) w.give(o, k::kShootTarget, p);
    EXPECT_EQ(w.world.is_enemy(p, o), c.enemy)
        << "stance " << int(c.stance) << " like " << int(c.like) << " fear " << int(c.fear);
  }
}

TEST(Reactions, AnArmedCrewNeedsMoreThanHalfItsMenArmed) {
  struct Case {
    std::uint8_t subtype;
    bool head_armed;
    int men, armed_men;
    bool armed;
  };
  for (const Case c : {Case{28, true, 0, 0, true}, Case{28, false, 2, 1, false}, Case{28, false, 2, 2, true},
                       Case{31, false, 4, 3, true}, Case{31, false, 3, 2, false}, Case{29, false, 2, 2, false}}) {
    LookWorld w;
    const std::size_t head = w.man(1, c.subtype, 5, 5);
    if (c.head_armed) w.at(head).carried_item = 2;
    for (int m = 0; m < c.men; ++m) {
      const std::size_t man = w.man(1, 29, 6, 6);
      w.follow(man, head);
      if (m < c.armed_men) w.at(man).carried_item = 9;
    }
    w.bind();
    EXPECT_EQ(w.world.crew_armed(head), c.armed) << int(c.subtype) << " " << c.men << "/" << c.armed_men;
  }
}

TEST(Reactions, ConfidenceFromTheOrderAttitudeAndAlertness) {
  struct Case {
    bool has_order;
    std::uint8_t kind;
    std::uint16_t flags;
    std::uint8_t like, alertness;
    int confidence;
  };
  for (const Case c : {Case{false, 0, 0, 128, 10, 0}, Case{false, 0, 0, 128, 33, 3},  // 0 - 1 wraps to 3
                       Case{true, k::kGoTo, 0, 128, 10, 2}, Case{true, k::kPatrol, 2, 128, 10, 1},
                       Case{true, k::kStand, 0, 128, 10, 1}, Case{true, k::kStand, 2, 128, 10, 0},
                       Case{true, k::kGoTo, 0, 130, 10, 3}, Case{true, k::kGoTo, 0, 130, 40, 2}}) {
    LookWorld w;
    const std::size_t p = w.man(1, 28, 5, 5);
    w.at(p).like[2] = c.like;
    w.at(p).alertness = c.alertness;
    w.bind();
    if (c.has_order) {
      Order o = LookWorld::order(c.kind, 9, 9);
      o.flags = c.flags;
      w.world.orders.replace_orders(p, o);
    }
    EXPECT_EQ(w.world.attack_confidence(p, 2), c.confidence) << int(c.kind) << " flags " << c.flags;
  }
}

// The tail's balance is taken in 8 bits: a lieutenant alone against a head
// with five men wraps to a large value and tails him.
TEST(Reactions, TheTailBalanceWrapsInEightBits) {
  struct Case {
    int own_men, their_men;
    bool tails;
  };
  for (const Case c : {Case{0, 5, true}, Case{0, 0, false}, Case{2, 0, true}}) {
    LookWorld w;
    const std::size_t l = w.man(1, 28, 5, 5);
    w.at(l).alertness = 10;
    for (int m = 0; m < c.own_men; ++m) w.follow(w.man(1, 29, 5, 6), l);
    const std::size_t t = w.man(2, 28, 9, 5);
    for (int m = 0; m < c.their_men; ++m) w.follow(w.man(2, 29, 12, 5), t);
    w.bind();
    w.world.index_persons_by_cell();
    w.world.tail_target(l, t);
    const Order* o = w.current(l);
    EXPECT_EQ(o != nullptr && o->kind == k::kTailPerson && o->target_entity == entity_id(t), c.tails)
        << c.own_men << " v " << c.their_men;
  }
}

// The head shoots at the rival head, his armed men at the rival's men in
// turn; an unarmed man gets nothing.
TEST(Reactions, AnAttackIsSharedOutOverTheRivalCrew) {
  LookWorld w;
  const std::size_t l = w.man(1, 28, 5, 5);
  std::size_t mine[3];
  for (std::size_t& m : mine) {
    m = w.man(1, 29, 5, 6);
    w.follow(m, l);
    w.at(m).carried_item = 1;
  }
  w.at(l).carried_item = 1;
  w.at(mine[2]).carried_item = 0;
  const std::size_t t = w.man(2, 28, 9, 5);
  std::size_t theirs[2];
  for (std::size_t& m : theirs) {
    m = w.man(2, 29, 9, 7);
    w.follow(m, t);
  }
  w.bind();
  w.world.index_persons_by_cell();
  w.world.assign_attack(l, entity_id(theirs[1]));  // a hood names his head's crew
  const auto target_of = [&](std::size_t i) -> std::uint32_t {
    const Order* o = w.current(i);
    return o != nullptr && o->kind == k::kShootTarget ? o->target_entity : 0;
  };
  EXPECT_EQ(target_of(l), entity_id(t));
  EXPECT_EQ(target_of(mine[0]), entity_id(theirs[0]));
  EXPECT_EQ(target_of(mine[1]), entity_id(theirs[1]));
  EXPECT_EQ(target_of(mine[2]), 0u);
  // Already shooting: a second call gives no new orders.
  const std::int32_t serial = w.slot(l).serial;
  w.world.assign_attack(l, entity_id(t));
  EXPECT_EQ(w.slot(l).serial, serial);
}

int look_lines_body() {
  LookWorld w;
  const std::size_t looker = w.man(0, 29, 5, 5), subject = w.man(1, 28, 6, 7);
  w.at(looker).tag = 41;
  w.at(subject).tag = 42;
  w.bind();
  w.world.look_spot(looker, subject);
  w.world.kill_order(looker, subject);
  w.world.flee_with_crew(subject, looker);
  return 0;
}
const test::FreshChild kLookLines("look_lines", &look_lines_body);

TEST(Reactions, LookLines) {
  EXPECT_EQ(test::child_sim_log("look_lines"),
            "[sim] look: g0 tag-29 id 41 spotted g1 id 42 at 6,7\n"
            "[sim] look: id 41 kill order on id 42 (tag 28) at 6,7\n"
            "[sim] look: id 42 flees id 41 with his crew\n");
}

}  // namespace
}  // namespace vyr::core
