// Staff pay and the police payroll trim of a computer gang.
#include "core/ai/staff_pay.h"

#include <algorithm>

#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kSubtypeBoss = 31;
constexpr std::uint8_t kClassReserveLieutenant = 15;
// A parked man whose skill mean falls below this is not worth his keep.
constexpr int kExecutionMean = 32;
constexpr int kExecutionMoraleLoss = 10;
constexpr int kExecutionFear = 16;
// A payroll officer who likes the gang above this (and above the patrols'
// mean) is paid for nothing.
constexpr int kPayrollLikeFloor = 128;


// The membership test shared by the wage pass and the morale loss. It does not look at parked,
// subtype or commander, so callers that care about those add their own checks.
bool counted_member(const Entity& e, std::size_t gang) {
  return e.category == kCategoryPerson && e.alive != 0 && e.gang == static_cast<std::int32_t>(gang) &&
         e.walk_excluded == 0;
}

// The gang has presence in the block of the person's cell; false off the
// map's blocks.
bool stands_in_gang_block(const CellMap& map, const Entity& e, std::size_t gang) {
  // Dividing by 5 turns cell coordinates into block coordinates, so a person at (12, 7) is judged
  // by block (2, 1).
  const std::uint8_t* presence = map.presence_at(static_cast<std::uint32_t>(e.x) / 5, static_cast<std::uint32_t>(e.y) / 5);
  return presence != nullptr && presence[gang] != 0;
}

}  // namespace

// Reads the specialists' ids from the gang record at call time, so clearing a slot changes the
// answer for that person. The gang index is used unchecked and must be valid; the person index is
// checked.
bool staff_pay_ordinary(const StaffPayPass& pass, std::size_t person) {
  const World& w = *pass.world;
  if (person >= w.entities.size()) return false;
  const Entity& e = w.entities.entities[person];
  const GangRecord& record = w.gangs[pass.gang];
  const std::uint32_t id = entity_id(person);
  return counted_member(e, pass.gang) && e.subtype != kSubtypeBoss && e.is_gang_kind() && id != record.accountant_id &&
         id != record.lawyer_id && e.parked == 0;
}

// A demand is met in full or not at all, and the test is strict. For a wage of 100 and an expected
// wage of 120, a budget of 21 pays and keeps 1, while a budget of 20 leaves the wage as it was.
void meet_wage_demand(World& world, std::size_t gang, std::size_t person) {
  Entity& e = world.entities.entities[person];
  std::int64_t& budget = world.gangs[gang].lanes.budget;
  const std::int64_t rise = static_cast<std::int64_t>(e.expected_wage) - e.wage;
  if (rise >= budget) return;
  budget -= rise;
  e.wage = e.expected_wage;
}

// The guards make a second visit harmless, so the loose men and the crew trees may both offer the
// same person. Discontent is tested after the wage step whether or not the raise was affordable,
// and an id enters the set-aside list once.
bool pay_member_visitor(StaffPayPass& pass, std::size_t person) {
  if (person >= pass.visited.size() || pass.visited[person] != 0 || pass.managers[person] != 0) return false;
  if (!staff_pay_ordinary(pass, person)) return false;
  pass.visited[person] = 1;
  World& w = *pass.world;
  meet_wage_demand(w, pass.gang, person);
  if (w.entities.entities[person].discontent > pass.threshold) {
    std::vector<std::uint32_t>& aside = w.pay_set_aside_ids[pass.gang];
    const std::uint32_t id = entity_id(person);
    if (std::find(aside.begin(), aside.end(), id) == aside.end()) aside.push_back(id);
  }
  return true;
}

// The order of the steps decides who is paid when money is short, because they draw on one budget:
// specialists, men with no commander, cell managers, then the crews of the lieutenants. Executions
// come last and cost nothing from that budget.
void World::ai_staff_pay(std::size_t g) {
  if (g > 3 || g >= gangs.size()) return;
  GangRecord& record = gangs[g];
  std::vector<Entity>& store = entities.entities;

  // The specialists: one held by the law is let go, the others paid.
  for (std::uint32_t* slot : {&record.lawyer_id, &record.accountant_id}) {
    Entity* s = live_person(*slot);
    if (s == nullptr || s->gang != static_cast<std::int32_t>(g) || s->walk_excluded != 0 ||
        s->subtype == kSubtypeBoss || !s->is_gang_kind())
      continue;
    // Ids count from 1 and store positions from 0, so id 5 is position 4.
    const std::size_t index = *slot - 1;
    if (arrested_or_held(*s)) {
      release_member(index, false);
      *slot = 0;
    } else {
      meet_wage_demand(*this, g, index);
    }
  }

  StaffPayPass pass;
  pass.world = this;
  pass.gang = g;
  // The more aggressive the profile, the more discontent is put up with: band 0 gives 160, band 1
  // gives 180 and band 2 gives 200.
  pass.threshold = static_cast<std::int32_t>(gangs[g].ai_profile.aggression_band()) * 20 + 160;
  pass.visited.assign(store.size(), 0);
  pass.managers.assign(store.size(), 0);
  if (const CellMap* m = city_map()) {
    // Managers of every gang are marked here; staff_pay_ordinary later narrows them to this gang.
    for (const Cell& c : m->cells) {
      if (c.manager_id != 0 && c.manager_id <= store.size()) pass.managers[c.manager_id - 1] = 1;
    }
  }
  std::vector<std::uint8_t> lieutenant(store.size(), 0);
  for (const std::uint64_t l : gang_lieutenants(static_cast<std::int32_t>(g), -1)) lieutenant[l] = 1;

  // Men with a commander wait for the crew walk below, and managers are refused by the visitor and
  // paid in the next loop.
  for (std::size_t i = 0; i < store.size(); ++i) {
    if (lieutenant[i] == 0 && store[i].commander == 0) pay_member_visitor(pass, i);
  }
  for (std::size_t i = 0; i < store.size(); ++i) {
    // Managers get their wage but skip the discontent test, so this loop sets none of them aside.
    if (pass.managers[i] == 0 || pass.visited[i] != 0 || !staff_pay_ordinary(pass, i)) continue;
    pass.visited[i] = 1;
    meet_wage_demand(*this, g, i);
  }
  CommandWalk walk;
  walk.entities = &store;
  walk.gang = static_cast<std::int32_t>(g);
  walk.accountant_id = record.accountant_id;
  walk.lawyer_id = record.lawyer_id;
  for (std::size_t i = 0; i < store.size(); ++i) {
    const Entity& e = store[i];
    if (lieutenant[i] == 0 || e.entity_class == kClassReserveLieutenant || pass.managers[i] != 0 ||
        pass.visited[i] != 0 || !staff_pay_ordinary(pass, i))
      continue;
    // A walk starts at the top of a crew only: a lieutenant who answers to nobody or to himself.
    // One under another commander is left to that commander's tree.
    if (e.commander != 0 && e.commander != entity_id(i)) continue;
    collect_crew_tree(walk, i, 0, [&pass](std::size_t p) { pay_member_visitor(pass, p); });
  }

  for (std::size_t i = 0; i < store.size(); ++i) {
    Entity& e = store[i];
    if (e.category != kCategoryPerson || e.alive == 0 || e.gang != static_cast<std::int32_t>(g) || e.parked == 0)
      continue;
    // The limit itself is enough to live: a mean of 32 is kept and 31 is executed.
    const int mean = e.skill_average();
    if (mean >= kExecutionMean) continue;
    // Each execution costs the gang's counted members another 10 loyalty with a floor of 0, so two
    // executions take 25 down to 5.
    for (Entity& m : store) {
      if (counted_member(m, g) && m.is_gang_kind())
        m.loyalty_level = static_cast<std::uint8_t>(std::max(0, m.loyalty_level - kExecutionMoraleLoss));
    }
    const std::uint32_t id = entity_id(i);
    e.parked = 0;
    orders.clear_orders(i);
    // Followers are cut loose before the man leaves the gang, so no one keeps a dead commander's
    // id. It also gives them a commander of 0, which lets those who are ordinary and neither
    // lieutenants nor managers feel the fear added below.
    for (Entity& m : store) {
      if (m.commander == id) m.commander = 0;
    }
    e.commander = 0;
    e.gang = -1;
    e.wage = 0;
    entities.set_alive(e, 0);
    // Runs after the man has lost his gang and his life, so he fails staff_pay_ordinary and gets
    // no fear himself.
    for (std::size_t k = 0; k < store.size(); ++k) {
      if (lieutenant[k] == 0 && pass.managers[k] == 0 && store[k].commander == 0 && staff_pay_ordinary(pass, k))
        store[k].add_fear(static_cast<int>(g), kExecutionFear);
    }
    sim_log("staff pay: g%zu wk %u executes parked #%zu (mean %d)", g, week, i, mean);
  }
}

// Two steps: take the mean like of the patrol officers on the gang's ground, then strike payees
// from the lawyer's payroll who stand elsewhere or whose like exceeds both that mean and the
// floor. Without a living lawyer there is no payroll to cut.
void World::ai_trim_payroll(std::size_t g) {
  const CellMap* m = city_map();
  if (m == nullptr || g > 3) return;
  std::vector<Entity>& store = entities.entities;

  int sum = 0, count = 0;
  for (const auto& [officer, post] : post_of) {
    if (officer >= store.size() || post.duty != PostDuty::patrol) continue;
    if (patrol_order_target(officer) != static_cast<std::int64_t>(officer)) continue;
    const Entity& o = store[officer];
    if (!stands_in_gang_block(*m, o, g)) continue;
    sum += o.like[g];
    ++count;
  }
  // Whole-number mean, 0 when no patrol counts. Likes of 150, 170 and 190 give 170: a payee at 175
  // is dropped and one at 160 stays. With a mean of 100, one at 120 still stays because of the
  // floor of 128.
  const int reference = count == 0 ? 0 : sum / count;

  if (g >= gangs.size() || live_person(gangs[g].lawyer_id) == nullptr) return;
  const std::size_t holder = gangs[g].lawyer_id - 1;
  // Each pass drops at most one payee and starts again; a payroll is never
  // longer than the store, so the passes are bounded.
  for (bool dropped = true; dropped;) {
    dropped = false;
    // Walks a copy, since removing a payee changes the real list.
    const std::vector<PayrollEntry> list = store[holder].payroll;
    for (const PayrollEntry& entry : list) {
      if (entry.payee == 0 || entry.payee > store.size() || store[entry.payee - 1].category != kCategoryPerson) continue;
      const Entity& p = store[entry.payee - 1];
      const int like = p.like[g];
      const bool useless = !stands_in_gang_block(*m, p, g) || (like > kPayrollLikeFloor && like > reference);
      // A refused removal moves on to the next entry without setting dropped, so the outer loop
      // ends once a full pass removes nobody.
      if (!useless || !store[holder].remove_from_payroll(entry.payee - 1, store)) continue;
      // Keeps the city hall's count in step with the list after each removal.
      city_hall.payroll_count[g] = static_cast<std::int32_t>(store[holder].payroll.size());
      dropped = true;
      break;
    }
  }
}

}  // namespace vyr::core
