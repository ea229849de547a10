// Setting a crew on a target: the head picks who of the enemy's crew to
// shoot at and shares the targets out among his men.
#include <vector>

#include "core/law/look_rules.h"

namespace vyr::core {

using namespace look;

namespace {

constexpr std::size_t kMaxCandidates = 10;
// A crew's men who lead crews of their own pass the attack on; chains of
// leaders are short, and a cycle of leader ids must not recurse for ever.
constexpr int kMaxAttackDepth = 8;

void assign_attack_at(World& w, std::uint64_t p, std::uint32_t a, int depth) {
  if (!valid_id(w, a) || p >= w.entities.size() || keeper_or_recorded_boss(w, p)) return;
  const Entity& e = w.entities.entities[p];
  if (e.subtype == 29) {
    w.shoot_back(p, a - 1);
    return;
  }
  if (!is_senior_kind(e.subtype) || is_held(e)) return;

  const Entity& target = w.entities.entities[a - 1];
  std::uint32_t leader = 0;
  if (target.subtype == 28 || (target.subtype == 31 && (target.commander == 0 || target.commander == a))) {
    leader = a;
  } else if (target.subtype == 31 || target.subtype == 29) {
    leader = valid_id(w, target.leader_id) ? target.leader_id : 0;
  }
  std::vector<std::uint32_t> candidates;
  const auto take = [&](std::uint32_t id) {
    if (candidates.size() < kMaxCandidates && w.still_watching(p, id - 1)) candidates.push_back(id);
  };
  if (leader != 0) {
    take(leader);
    for_each_crew_member(w, leader - 1, [&](std::uint64_t m) { take(entity_id(m)); });
  } else if (const RaidSquad* squad = is_officer_kind(target.subtype) ? squad_of(w, a) : nullptr) {
    for (const RaidOfficer& o : squad->officers) {
      if (valid_id(w, o.officer_id)) take(o.officer_id);
    }
  } else {
    candidates.push_back(a);
  }
  if (candidates.empty()) return;

  w.shoot_back(p, candidates[0] - 1);
  if (depth >= kMaxAttackDepth) return;
  std::size_t next = candidates.size() > 1 ? 1 : 0;
  std::vector<std::uint64_t> men;
  for_each_crew_member(w, p, [&](std::uint64_t m) { men.push_back(m); });
  for (const std::uint64_t m : men) {
    assign_attack_at(w, m, candidates[next], depth + 1);
    next = (next + 1) % candidates.size();
  }
}

}  // namespace

void World::assign_attack(std::uint64_t p, std::uint32_t target_id) {
  if (target_id == 0) return;
  assign_attack_at(*this, p, target_id, 0);
}

void World::shoot_back(std::uint64_t s, std::uint64_t t) {
  const Entity& e = entities.entities[s];
  if (e.category != kCategoryPerson || e.alive == 0 || is_held(e) || attack_target_gang(s) != -1 ||
      !e.carries_weapon()) {
    return;
  }
  const int state = person_state(s);
  if (state == 3 || state == 10) return;
  orders.order_shoot(s, entities.entities[t].tag, entity_id(t));
  ++look_counters.orders_given;
}

}  // namespace vyr::core
