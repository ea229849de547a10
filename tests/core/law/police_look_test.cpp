// The police look: when officers scan, whom they notice, the pick that
// shoots or challenges, the challenge's reach and what a policeman sees.
#include <gtest/gtest.h>

#include "tests/core/law/look_fixture.h"

namespace vyr::core {
namespace {

using test::LookWorld;
namespace k = order_kind;

// A walker in wander mode stepping along (dx, dy).
void wander(LookWorld& w, std::size_t i, int dx, int dy) {
  // The walker must exist before the pointer from walker_of is dereferenced on the next line.
  w.world.movement.ensure_walker(i);
  MovementSystem::Walker& walker = *w.world.movement.walker_of(i);
  walker.mode = 1;
  walker.step_dx = dx;
  walker.step_dy = dy;
}

TEST(PoliceLook, AStandingOfficerScansOnlyWithAnOrderEvery32AndNeverPicks) {
  for (const bool with_order : {false, true}) {
    LookWorld w;
    const std::size_t officer = w.man(-1, 17, 5, 5);
    const std::size_t wanted = w.man(1, 29, 6, 5);
    // Wanted, marked for arrest on sight and one cell away: as strong a target as there is, so the
    // missing pick comes from the officer standing still.
    w.at(wanted).wanted = 1;
    w.at(wanted).arrest_on_sight = 1;
    w.bind();
    if (with_order) w.world.orders.replace_orders(officer, LookWorld::order(k::kGuardLocation, 5, 5));
    // The look finds people through this index. Nobody moves during the 64 ticks, so building it
    // once is enough.
    w.world.index_persons_by_cell();
    int scans = 0;
    for (int t = 0; t < 64; ++t) {
      const std::uint64_t before = w.world.look_counters.cells_scanned;
      w.world.police_look_tick();
      // Counts the ticks on which a scan ran, not the cells it covered: 64 ticks at one scan in 32
      // give 2.
      scans += w.world.look_counters.cells_scanned != before ? 1 : 0;
    }
    EXPECT_EQ(scans, with_order ? 2 : 0);
    // Both scans see the same man, yet he is noted once.
    EXPECT_EQ(w.at(officer).watch_entries(), with_order ? 1 : 0);
    EXPECT_EQ(w.world.look_counters.police_picks, 0u);
    // Without an order the pointer is null and the left side false, so this one line covers both
    // passes.
    const Order* o = w.current(officer);
    EXPECT_EQ(o != nullptr && o->kind == k::kGuardLocation, with_order);
  }
}

// After the look tick's pass the police look takes its officers from the
// pass's list: each listed officer, one appended since and, on a tick the
// pass did not run, every officer read afresh looks exactly once.
TEST(PoliceLook, EveryOfficerLooksOnceWhetherListedByTheLookPassOrNot) {
  LookWorld w;
  std::vector<std::size_t> officers;
  for (int k = 0; k < 6; ++k) {
    // Men of another kind stand between the officers in the store, so the officers' indices have
    // gaps. Their own counters are not checked.
    w.man(-1, 16, static_cast<std::uint16_t>(2 + k), 9);
    officers.push_back(w.man(-1, k % 2 == 0 ? 17 : 19, static_cast<std::uint16_t>(2 + k), 3));
  }
  const std::size_t dead = w.man(-1, 17, 12, 3);
  // Run again after a man is appended, so that the newcomer gets an order too. It gives the others
  // theirs afresh.
  auto bind = [&] {
    w.bind();
    for (const std::size_t o : officers) w.world.orders.replace_orders(o, LookWorld::order(k::kGuardLocation, 5, 3));
  };
  bind();
  w.world.entities.set_alive(w.at(dead), 0);
  // The officers in order, then the dead man last. The checks below rely on that place.
  auto counters = [&] {
    std::vector<int> c;
    for (const std::size_t o : officers) c.push_back(w.at(o).look_counter);
    c.push_back(w.at(dead).look_counter);
    return c;
  };
  for (int round = 0; round < 3; ++round) {
    const std::vector<int> before = counters();
    // Round 0 takes the officers from a fresh list, round 1 adds a man after the list was made,
    // and round 2 skips the pass so that the list is out of date.
    if (round < 2) w.world.look_tick();
    if (round == 1) {
      officers.push_back(w.man(-1, 19, 9, 3));
      bind();
    }
    w.world.police_look_tick();
    const std::vector<int> after = counters();
    for (std::size_t i = 0; i + 1 < after.size(); ++i) {
      // In round 1 "before" holds six officers and the dead man, and "after" holds one more. Index
      // 6 would compare the newcomer with the dead man's counter, so he is taken to start from 0.
      const int was = i < before.size() - 1 ? before[i] : 0;
      // The counter is a byte, so 255 is followed by 0.
      EXPECT_EQ(after[i], (was + 1) & 0xFF) << "round " << round << " officer " << i;
    }
    EXPECT_EQ(after.back(), before.back()) << "round " << round << ": the dead officer looked";
    // Only the look calls run here and nothing else moves the clock. Without this step round 2
    // would fall on the same tick as the last pass.
    ++w.world.clock.ticks;
  }
}

TEST(PoliceLook, WhomAnOfficerNotices) {
  struct Case {
    const char* what;
    std::uint8_t officer_kind;
    std::uint8_t payroll_bits;
    bool wanted, shooting, in_custody, noticed;
  };
  for (const Case c : {Case{"wanted", 17, 0, true, false, false, true},
                       Case{"not wanted", 17, 0, false, false, false, false},
                       Case{"paid: his gang's wanted man", 17, 2, true, false, false, false},
                       Case{"paid: but shooting", 17, 2, true, true, false, true},
                       Case{"paid by another gang", 17, 4, true, false, false, true},
                       Case{"in custody", 17, 0, true, false, true, false},
                       Case{"F.B.I.: anyone", 19, 0, false, false, false, true},
                       Case{"F.B.I.: in custody", 19, 0, false, false, true, false}}) {
    LookWorld w;
    const std::size_t officer = w.man(-1, c.officer_kind, 5, 5);
    // Bit 2 is gang 1, the noticed man's own. Bit 4 is gang 2, whose pay does not cover him.
    w.at(officer).payroll_bits = c.payroll_bits;
    const std::size_t man = w.man(1, 29, 7, 5);
    const std::size_t victim = w.man(2, 29, 9, 5);
    w.at(man).wanted = c.wanted ? 1 : 0;
    if (c.in_custody) w.world.entities.set_held(w.at(man), 1);
    w.bind();
    // Given after bind(), so that the order is in place when the officer is asked.
    if (c.shooting) w.give(man, k::kShootTarget, victim);
    // Called directly, so neither the scan's timing nor the distance plays a part.
    w.world.police_notice(officer, man);
    EXPECT_EQ(w.at(officer).watch_entries(), c.noticed ? 1 : 0) << c.what;
  }
}

// The walking officer's pick: a man marked for arrest on sight is shot at;
// a wanted man is challenged by the patrol, who barks code 10.
TEST(PoliceLook, TheWalkingOfficersPickShootsOrChallenges) {
  for (const bool marked : {true, false}) {
    LookWorld w;
    const std::size_t officer = w.man(-1, 17, 5, 5);
    const std::size_t man = w.man(1, 29, 6, 5);
    w.at(man).wanted = 1;
    w.at(man).arrest_on_sight = marked ? 1 : 0;
    w.at(man).sub_x = 10;  // 58 sub-units from the officer: within reach
    w.bind();
    w.world.orders.replace_orders(officer, LookWorld::order(k::kPatrol, 5, 5));
    // Walking is what allows a pick; a standing officer only watches.
    wander(w, officer, 1, 0);
    // Counter and phase now add up to 256, which is 0 in a byte, so the scan falls due on the
    // single tick below. With a phase of 40 the counter is set to 216.
    w.at(officer).look_counter = static_cast<std::uint8_t>(256u - look_phase(w.at(officer).tag));
    w.world.index_persons_by_cell();
    w.world.police_look_tick();
    const Order* o = w.current(officer);
    ASSERT_NE(o, nullptr);
    if (marked) {
      EXPECT_EQ(o->kind, k::kKillPerson);
      EXPECT_EQ(o->flags, 0x80);
      EXPECT_EQ(o->target_entity, entity_id(man));
      EXPECT_TRUE(w.world.voice_requests.empty());
    } else {
      ASSERT_EQ(w.world.voice_requests.size(), 1u);
      EXPECT_EQ(w.world.voice_requests[0], (VoiceRequest{static_cast<std::uint32_t>(officer), 10}));
      EXPECT_NE(o->kind, k::kPatrol);  // taken away or hunted
    }
  }
}

// 96 sub-units to a cell: two cells and one sub-unit is 193, out of reach;
// an officer cowed by the man's gang does not challenge at all.
TEST(PoliceLook, AChallengeReaches192SubUnits) {
  struct Case {
    std::uint8_t sub_x;
    std::uint8_t fear;
    bool barks;
  };
  // The officer is at 5 x 96 + 48 = 528. The man at 7 x 96 + 48 = 720 is 192 off and within reach;
  // a sub_x of 49 makes it 193.
  for (const Case c : {Case{48, 128, true}, Case{49, 128, false}, Case{48, 255, false}}) {
    LookWorld w;
    const std::size_t officer = w.man(-1, 17, 5, 5);
    const std::size_t head = w.man(1, 28, 9, 9);
    const std::size_t man = w.man(1, 29, 7, 5);
    // He follows a living lieutenant, so the promotion of a lone hood does not come into play
    // here.
    w.follow(man, head);
    w.at(man).sub_x = c.sub_x;
    w.at(officer).fear[1] = c.fear;
    w.bind();
    const bool taken = w.world.challenge_suspect(officer, man);
    EXPECT_EQ(w.world.voice_requests.size(), c.barks ? 1u : 0u) << int(c.sub_x) << " fear " << int(c.fear);
    EXPECT_EQ(taken, c.barks);
  }
}

// A hood with no living lieutenant is made a head of his own, and the
// challenge goes on against him: taken away or hunted.
TEST(PoliceLook, ALoneHoodIsPromotedWhenChallenged) {
  LookWorld w;
  const std::size_t officer = w.man(-1, 17, 5, 5);
  const std::size_t dead_head = w.man(1, 28, 9, 9);
  const std::size_t hood = w.man(1, 29, 6, 5);
  w.follow(hood, dead_head);
  // The hood still follows this man, so it is the death and not a missing link that leaves him
  // without a lieutenant.
  w.world.entities.set_alive(w.at(dead_head), 0);
  w.bind();
  EXPECT_TRUE(w.world.challenge_suspect(officer, hood));
  EXPECT_EQ(w.at(hood).subtype, 28);
  const Order* o = w.current(officer);
  ASSERT_NE(o, nullptr);
  // Either outcome is accepted, as the suspect may give in or resist; the order must be aimed at
  // him in both.
  EXPECT_TRUE(o->kind == k::kArrestEscort || o->kind == k::kKillPerson) << int(o->kind);
  EXPECT_EQ(o->target_entity, entity_id(hood));
  EXPECT_EQ(o->flags, 0x80);
}

TEST(PoliceLook, WhatAPolicemanWouldSee) {
  struct Case {
    const char* what;
    std::uint16_t officer_x;
    bool paid, careful_order, in_car, building, sees;
  };
  // The person looked at is at x 5, so officers at 12 and 16 are 7 and 11 cells off. In the
  // building cases the row is 8: an officer in the cell itself sees, and one a single cell beside
  // it does not.
  for (const Case c : {Case{"on the street", 12, false, false, false, false, true},
                       Case{"eleven cells off", 16, false, false, false, false, false},
                       Case{"paid, with a lawyer", 12, true, false, false, false, false},
                       Case{"a careful order", 12, false, true, false, false, false},
                       Case{"riding", 12, false, false, true, false, false},
                       Case{"in the building", 5, false, false, false, true, true},
                       Case{"outside the building", 6, false, false, false, true, false}}) {
    test::TestCity city = test::look_city();
    // Added before the city is moved into the world, which takes its map from it.
    city.building(5, 8);
    LookWorld w(std::move(city));
    const std::size_t p = w.man(1, 28, 5, 5);
    const std::size_t officer = w.man(-1, 18, c.officer_x, c.building ? 8 : 5);
    const std::size_t lawyer = w.man(1, 27, 0, 0);
    // The gang has its lawyer in every case, yet the unpaid officer on the street still sees. It
    // takes the pay together with the lawyer to blind him.
    w.world.gangs[1].lawyer_id = entity_id(lawyer);
    if (c.paid) w.at(officer).payroll_bits = 2;
    if (c.in_car) w.world.entities.set_in_vehicle(w.at(officer), 1);
    w.bind();
    if (c.careful_order) {
      Order o = LookWorld::order(k::kGoTo, 9, 9);
      // This flag is what makes an ordinary walk a careful order.
      o.flags = 2;
      w.world.orders.replace_orders(p, o);
    }
    const int y = c.building ? 8 : 5;
    EXPECT_EQ(w.world.police_would_see(p, 5, y, 48, 48), c.sees) << c.what;
    // Orders ask through this hook, which must agree with the direct call in every case.
    EXPECT_EQ(w.world.orders.env.look_check(p, 5, y, 48, 48), c.sees) << c.what;
  }
}

int police_look_lines_body() {
  LookWorld w;
  const std::size_t officer = w.man(-1, 17, 5, 5), man = w.man(1, 29, 6, 5);
  w.bind();
  w.world.shoot_on_sight(officer, man);
  w.world.shoot_on_sight(officer, man);  // already shooting: nothing
  return 0;
}
// Registered under this name before the tests run. The call to child_sim_log must use the same
// string to have the body run.
const test::FreshChild kPoliceLookLines("police_look_lines", &police_look_lines_body);

// The lines print entity indices, not ids.
TEST(PoliceLook, ShootOnSightLineAndTheAwayList) {
  // The body shoots twice but one line is expected, so the repeated call printed nothing.
  EXPECT_EQ(test::child_sim_log("police_look_lines"),
            "[sim] police-look: tag-17 0 shoots arrest-on-sight 1 (0x516770)\n");
  // The child's world cannot be reached from here, so the same scene is set up again to look at
  // its state.
  LookWorld w;
  const std::size_t officer = w.man(-1, 17, 5, 5), man = w.man(1, 29, 6, 5);
  w.bind();
  w.world.shoot_on_sight(officer, man);
  EXPECT_EQ(w.world.officers_away, std::vector<std::uint32_t>{static_cast<std::uint32_t>(officer)});
  ASSERT_NE(w.current(officer), nullptr);
  EXPECT_EQ(w.current(officer)->target_x, 6);
}

}  // namespace
}  // namespace vyr::core
