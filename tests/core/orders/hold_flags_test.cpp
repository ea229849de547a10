// Which handlers still count a person who is in custody, held, or held by a
// police squad. The bytes are set as their writers set them: the arrest's
// banking sets `held`, a seizure sets `captive_flag`, and a squad's hold is
// `raid_hold` on top of the held mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/world/hold_state.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
namespace k = order_kind;

enum Hold { kFree, kInCustody, kHeld, kSquadHeld };
constexpr Hold kHolds[] = {kFree, kInCustody, kHeld, kSquadHeld};
const char* const kHoldNames[] = {"free", "in custody", "held", "squad-held"};

void put_on_hold(Entity& e, Hold h) {
  if (h == kInCustody) e.held = 1;
  if (h == kHeld || h == kSquadHeld) e.captive_flag = 1;
  if (h == kSquadHeld) e.raid_hold = 1;
}

TEST(HoldState, ThePredicatesReadTheirOwnBytes) {
  struct Row {
    Hold hold;
    bool custody, held, held_unless_by_squad, usable;
  };
  const Row rows[] = {
      {kFree, false, false, false, true},
      {kInCustody, true, false, false, false},
      {kHeld, false, true, true, true},
      {kSquadHeld, false, true, false, true},
  };
  for (const Row& r : rows) {
    Entity e;
    e.category = kCategoryPerson;
    put_on_hold(e, r.hold);
    SCOPED_TRACE(kHoldNames[r.hold]);
    EXPECT_EQ(in_custody(e), r.custody);
    EXPECT_EQ(is_held(e), r.held);
    EXPECT_EQ(held_unless_by_squad(e), r.held_unless_by_squad);
    EXPECT_EQ(usable(e), r.usable);
  }
}

// One handler's answer for a person in the given hold.
struct Site {
  const char* name;
  bool (*counts)(Hold);
  // Free, in custody, held, squad-held.
  bool expected[4];
};

// A rival hood on the struck cell defends an assault.
bool defends(Hold h) {
  OrderWorld w;
  const std::size_t s = w.add(0, 28, 0, 1), d = w.add(1, 29, 0, 1);
  put_on_hold(w.at(d), h);
  w.bind();
  Order order = OrderWorld::order(k::kAssault, 0, 1);
  ScriptedRng rng;
  w.orders().resolve_strike(w.slot(s), w.at(s), order, w.at(d), w.world.entities, rng);
  return !w.orders().bursts.empty();
}

// An officer posted with his leader belongs to the leader's squad.
bool squad_member(Hold h) {
  OrderWorld w;
  const std::size_t leader = w.add(-1, 17, 5, 1), member = w.add(-1, 17, 5, 2);
  put_on_hold(w.at(member), h);
  w.bind();
  Order post = OrderWorld::order(k::kGuardPosition, 10, 3);
  post.target_entity = entity_id(leader);
  w.orders().push_order(member, post);
  std::vector<std::uint64_t> members;
  w.orders().squad_members(leader, w.world.entities, members);
  return members == std::vector<std::uint64_t>{member};
}

// A follower three cells off makes his leader gather the team again.
bool regroups(Hold h) {
  OrderWorld w;
  const std::size_t head = w.add(0, 28, 2, 2), f = w.add(0, 29, 5, 2);
  put_on_hold(w.at(f), h);
  w.at(head).followers = {entity_id(f)};
  w.at(head).followers_gathered = 1;
  w.bind();
  Order order = OrderWorld::order(k::kExtortBusiness, 7, 7);
  order.men = 2;
  w.orders().push_order(head, order);
  return w.orders().regroup_team(w.slot(head), w.at(head), order, w.world.movement, w.world.entities);
}

// A known rival hood guards the cell against a visitor.
bool guards(Hold h) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 6), guard = w.add(1, 29, 6, 6);
  w.at(guard).known_by = 1;
  w.at(a).known_by = 2;
  w.world.gangs[0].stance[1] = 3;
  put_on_hold(w.at(guard), h);
  w.bind();
  const Order order = OrderWorld::order(k::kRecruit, 6, 6);
  return !w.orders().site_unguarded(w.at(a), order, 6, 6, w.world.entities);
}

// The officer an employer has walked up to goes on his payroll.
bool employed(Hold h) {
  OrderWorld w;
  const std::size_t employer = w.add(0, 29, 5, 5), officer = w.add(-1, 17, 5, 6);
  put_on_hold(w.at(officer), h);
  w.bind();
  Order order = OrderWorld::order(k::kEmployPolice, 5, 5);
  order.set_phase(1);
  order.target_entity = entity_id(officer);
  order.target_tag = w.at(officer).tag;
  ScriptedRng rng;
  w.orders().run_employ_police_area(w.slot(employer), w.at(employer), order, w.world.movement, w.world.entities,
                                    rng);
  return w.at(employer).payroll.size() == 1;
}

// The officer an employer looks for nearby.
bool sought_officer(Hold h) {
  OrderWorld w;
  const std::size_t employer = w.add(0, 29, 5, 5), officer = w.add(-1, 17, 5, 6);
  put_on_hold(w.at(officer), h);
  w.bind();
  std::uint32_t id = 0;
  return w.orders().nearest_officer(w.at(employer), employer, w.world.entities, id) && id == entity_id(officer);
}

TEST(HoldState, EachHandlerCountsTheHoldsItsRuleNames) {
  const Site sites[] = {
      {"strike defender", defends, {true, false, false, true}},
      {"police squad member", squad_member, {true, false, true, true}},
      {"follower to regroup", regroups, {true, false, true, true}},
      {"site guard", guards, {true, false, true, true}},
      {"officer put on the payroll", employed, {true, false, true, true}},
      {"nearest officer", sought_officer, {true, false, false, false}},
  };
  for (const Site& s : sites) {
    for (const Hold h : kHolds) {
      EXPECT_EQ(s.counts(h), s.expected[h]) << s.name << ", " << kHoldNames[h];
    }
  }
}

}  // namespace
}  // namespace vyr::core
