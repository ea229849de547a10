// The computer gangs' weekly phase: the week-start chores for every gang,
// then each computer gang's thinking over its task tree.

#include "core/ai/ai_week.h"

#include <algorithm>
#include <cstdio>

#include "core/ai/ai_planners.h"
#include "core/economy/armoury.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

constexpr std::size_t kAiGangs = 4;
constexpr std::uint16_t kSubtypeLieutenant = 28;
constexpr std::uint16_t kSubtypeHood = 29;
constexpr std::uint16_t kSubtypeBoss = 31;
constexpr std::uint16_t kRoleBoss = 31;
// ai_demote_idle_lieutenants leaves the subtype of a lieutenant of this class alone, and neither
// head count includes him.
constexpr std::uint8_t kUncountedClass = 15;
constexpr int kDemotedLike = 32;

bool computer_gang(const GangRecord& g) { return g.human == 0 && g.active != 0; }
bool living_person(const Entity* e) { return e != nullptr && e->category == kCategoryPerson && e->alive != 0; }

// lanes.budget is not one of the sums and keeps its value.
void clear_money_sums(GangLanes& lanes) {
  lanes.legal = lanes.illegal = lanes.sales = lanes.wages = lanes.buys = 0;
  lanes.prot = lanes.setup = lanes.levy_due = lanes.levy = 0;
}

void clear_week_counters(World& w, std::size_t g) {
  w.justice.justice_counter[g] = 0;
  w.gangs[g].weekly_income = {};
}

}  // namespace

// The initial, dot and space take 3 of the 19 characters, so the surname is cut after 16.
std::string ai_gang_name(const std::string& first_name, const std::string& surname) {
  if (first_name.empty()) return {};
  std::string name = first_name.substr(0, 1) + ". " + surname;
  if (name.size() > kGangNameLength) name.resize(kGangNameLength);
  return name;
}

// The power step widens the band that counts as equal. With power_step 5, k is 2, and aggression
// band 1 makes small 20 and big 40. For own 1000, an other of 300 gives 0 (4 * 300 >= 1000), 200
// gives 20 and 100 gives 40.
std::int32_t ai_power_drift(std::int64_t own, std::int64_t other, const GangRecord& gang) {
  const std::int64_t k = gang.ai_profile.power_step / 5 + 1;
  const std::int32_t a = gang.ai_profile.aggression_band();
  const std::int32_t small = 10 * a + 10;
  const std::int32_t big = 20 * a + 20;
  if (k * other < own) {
    if (2 * k * other >= own) return 0;
    return 3 * k * other < own ? big : small;
  }
  // The stronger rival is measured by whole-number division. With k 2 and own 100, an other of 400
  // gives 0, 500 gives small (500 / 6 = 83) and 700 gives big (700 / 6 = 116).
  if (other / k <= own || other / (2 * k) <= own) return 0;
  return other / (3 * k) <= own ? small : big;
}

// The sum is made in 32 bits and clamped before the narrowing, so 250 + 40 ends at 255 instead of
// wrapping. A value under the floor comes back as 106 even for a rise of 0.
std::uint8_t add_hostility(std::uint8_t hostility, std::int32_t rise) {
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(hostility + rise, kHostilityFloor, kHostilityCeiling));
}

// The order matters: player stances enter the matrix before the thinking, and human gangs' sums
// are zeroed before it while computer gangs' sums must outlast it.
void World::run_ai_week() {
  refresh_ai_boss_names();
  drop_released_captives();
  apply_player_stances();
  muster_crews();
  for (GangRecord& g : gangs) {
    if (g.human != 0) clear_money_sums(g.lanes);
  }
  run_ai_think();
  // The thinking reads last week's sums; only then are the computer gangs'
  // cleared.
  for (GangRecord& g : gangs) {
    if (g.human == 0) clear_money_sums(g.lanes);
  }
  plan_weekly_shipments();
}

void World::refresh_ai_boss_names() {
  for (std::size_t g = 0; g < std::min(gangs.size(), kAiGangs); ++g) {
    if (gangs[g].human != 0) continue;
    BossIdentity boss;
    // A gang whose boss yields no names keeps the name it has.
    if (!boss_names(g, boss)) continue;
    gangs[g].name = ai_gang_name(boss.first_name, boss.last_name);
  }
}

void World::drop_released_captives() {
  std::vector<Captive>& list = orders.captives;
  list.erase(std::remove_if(list.begin(), list.end(), [](const Captive& c) { return c.state != Captive::kHeld; }),
             list.end());
}

// Called twice in a weekly phase, from apply_player_stances and from run_ai_think. The list is
// emptied each time, so nobody is rewarded twice for one entry. A man skipped because he is in
// custody loses his entry too.
void World::reward_demoted_lieutenants() {
  for (std::size_t g = 0; g < std::min(gangs.size(), kAiGangs); ++g) {
    if (gangs[g].human == 0) continue;
    for (const std::uint32_t id : demoted_ids[g]) {
      Entity* e = entities.find(id);
      if (e == nullptr || !living_person(e) || e->gang != static_cast<std::int32_t>(g) || in_custody(*e)) continue;
      e->add_like(static_cast<int>(g), kDemotedLike);
    }
    demoted_ids[g].clear();
  }
}

void World::apply_player_stances() {
  for (std::size_t g = 0; g < std::min(gangs.size(), kAiGangs); ++g) {
    if (gangs[g].human != 0) clear_week_counters(*this, g);
  }
  reward_demoted_lieutenants();
  // Counters and rewards above are handled even without a map; only the stances need one.
  if (city_map() == nullptr) return;
  const std::size_t n = gangs.size();
  for (GangRecord& g : gangs) {
    if (g.human != 0 && g.active != 0) g.restore_stances();
  }
  if (stance_matrix.size() != n * n) return;
  for (std::size_t j = 0; j < std::min(n, kAiGangs); ++j) {
    if (gangs[j].human == 0 || gangs[j].active == 0) continue;
    for (std::size_t k = 0; k < std::min(n, kAiGangs); ++k) {
      if (k == j) continue;
      // Stances 0 to 4 become relations 2 to -2, so stance 3 is stored as -1. Both directions get
      // the player's value; a computer gang later rewrites only its own row in
      // ai_update_hostility. Rows are n wide, not four.
      const auto relation = static_cast<std::int8_t>(2 - gangs[j].stance[k]);
      stance_matrix[j * n + k] = relation;
      stance_matrix[k * n + j] = relation;
    }
  }
}

// Only hostility moves here, not hostility_start or the stance, so next week's ai_update_hostility
// sees this rise as part of the change since its last settling.
void World::ai_hostility_drift() {
  const std::size_t n = std::min(gangs.size(), kAiGangs);
  for (std::size_t i = 0; i < n; ++i) {
    if (!computer_gang(gangs[i])) continue;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i || gangs[j].active == 0) continue;
      const std::int64_t pi = power_shares[i];
      const std::int64_t pj = power_shares[j];
      const std::int32_t w = ai_power_drift(pi, pj, gangs[i]);
      std::uint8_t& h = gangs[i].hostility[j];
      const std::uint8_t next = add_hostility(h, w);
      if (next == h) continue;
      h = next;
      sim_log("hostility: g%zu +%d toward g%zu (power extreme %lld vs %lld) -> %d", i, w, j,
              static_cast<long long>(pi), static_cast<long long>(pj), static_cast<int>(next));
    }
  }
}

// Strips the whole gang before the week's planning: vehicles held by lieutenants and the boss go
// back to the pool, and each living member's carried items go back if the gang has an armoury.
void World::ai_gear_back(std::size_t gang) {
  const auto g = static_cast<std::int32_t>(gang);
  GangRecord& record = gangs[gang];
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& p = entities.entities[i];
    if (!living_person(&p) || p.gang != g) continue;
    if (p.subtype == kSubtypeLieutenant || p.subtype == kSubtypeBoss) {
      for (const std::uint64_t c : gang_vehicles(g, entity_id(i))) {
        Entity& car = entities.entities[c];
        // Clearing the holder and raising pool_vehicles belong together, or the pool count would
        // drift from the vehicles without a holder.
        car.holder = 0;
        car.hold_stamp = next_vehicle_number(entities);
        record.pool_vehicles += 1;
      }
    }
    if (gang < armoury.size()) return_carried_items(gang, i);
  }
}

// A lieutenant stays only if he is alive, has the lieutenant role and manages premises. The first
// pass gathers the ids of the others, and the second frees the men under them, which needs the
// complete list.
void World::ai_demote_idle_lieutenants(std::size_t gang) {
  const auto g = static_cast<std::int32_t>(gang);
  const std::vector<std::uint8_t> managers = premises_manager_mask(city_map(), entities.size());
  std::vector<std::uint32_t> demoted;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& p = entities.entities[i];
    if (p.category != kCategoryPerson || p.gang != g || p.subtype != kSubtypeLieutenant) continue;
    if (p.role == kSubtypeLieutenant && managers[i] != 0 && p.alive != 0) continue;
    // Listed before the class check, so men under an uncounted lieutenant are freed as well,
    // though he keeps his subtype.
    demoted.push_back(entity_id(i));
    if (p.entity_class == kUncountedClass) {
      if (p.role == kRoleBoss) {
        p.role = kSubtypeHood;
        p.collected_cash = 0;
      }
      continue;
    }
    entities.set_subtype(p, kSubtypeHood);
    p.role = kSubtypeHood;
    p.collected_cash = 0;
    p.commander = 0;
    stand_down_member(i, kSubtypeHood);
  }
  if (demoted.empty()) return;
  for (Entity& p : entities.entities) {
    if (p.category != kCategoryPerson || p.gang != g || p.commander == 0) continue;
    if (std::find(demoted.begin(), demoted.end(), p.commander) == demoted.end()) continue;
    // Read before the commander and reserve fields are cleared, so parking depends on the man's
    // state while he was still in the crew.
    const bool released = p.released_from_crew();
    p.commander = 0;
    p.reserve_lieutenant = 0;
    if (released && p.alive != 0) p.parked = 1;
  }
}

// Runs after the demotions, so lieutenants just made hoods are covered too. Managers, the
// accountant, the lawyer and parked, released or written-off men keep their orders.
void World::ai_stop_idle_hoods(std::size_t gang) {
  const auto g = static_cast<std::int32_t>(gang);
  const GangRecord& record = gangs[gang];
  const std::vector<std::uint8_t> managers = premises_manager_mask(city_map(), entities.size());
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& p = entities.entities[i];
    if (p.category != kCategoryPerson || p.gang != g || p.subtype != kSubtypeHood) continue;
    if (p.parked != 0 || p.released_from_crew() || p.written_off() || managers[i] != 0) continue;
    const std::uint32_t id = entity_id(i);
    if (id == record.accountant_id || id == record.lawyer_id) continue;
    const OrderSlot* slot = orders.slot_of(i);
    if (slot == nullptr || (!slot->current.has_value() && slot->queue.empty())) continue;
    orders.end_bout(i, movement);
    orders.clear_orders(i);
    movement.cancel_walk(i);
  }
}

// Each row is added again every week until it drops off the end, so one entry works for as many
// weeks as there are rows. The clamp acts after each row: from 250, rows of +20 and -10 give 255,
// then 245.
void World::ai_age_hostility_history(std::size_t gang) {
  GangRecord& g = gangs[gang];
  for (const std::array<std::int8_t, 4>& row : g.hostility_history) {
    for (std::size_t j = 0; j < kAiGangs; ++j) {
      if (j != gang) g.hostility[j] = add_hostility(g.hostility[j], row[j]);
    }
  }
  // Copies from the oldest row down; going upward would smear row 0 over the whole history.
  for (std::size_t r = g.hostility_history.size() - 1; r > 0; --r) g.hostility_history[r] = g.hostility_history[r - 1];
  g.hostility_history[0] = {};
}

// Only living men who ended up in no gang return to the pool. This waits until every computer gang
// has thought, so a man one gang took is not put back for a later gang in the same week.
void World::ai_return_street_men(std::size_t gang) {
  for (const std::uint32_t id : street_taken_ids[gang]) {
    const Entity* p = entities.find(id);
    if (p != nullptr && p->gang < 0 && p->alive != 0) street_pool.push_back(id);
  }
  street_taken_ids[gang].clear();
}

// Leaves out convicted members, where gang_member_count leaves out those marked gone instead, so
// the two can differ for the same gang.
std::array<std::int32_t, 4> World::ai_member_counts() const {
  std::array<std::int32_t, 4> counts{};
  for (const Entity& p : entities.entities) {
    if (!living_person(&p) || p.gang < 0 || p.gang > 3 || p.convicted()) continue;
    if (p.subtype == kSubtypeLieutenant && p.entity_class == kUncountedClass) continue;
    ++counts[static_cast<std::size_t>(p.gang)];
  }
  return counts;
}

std::int32_t World::gang_member_count(std::size_t gang) const {
  std::int32_t count = 0;
  for (const Entity& p : entities.entities) {
    if (!living_person(&p) || p.gang != static_cast<std::int32_t>(gang) || p.gone != 0) continue;
    if (p.subtype == kSubtypeLieutenant && p.entity_class == kUncountedClass) continue;
    ++count;
  }
  return count;
}

// Needs a city map, which run_ai_think checks first. Assets are sold before recruiting so the
// proceeds are already in cash, and the available men are listed only after hiring and stopping
// are done.
void World::ai_think_gang(std::size_t i) {
  CellMap& m = *city_map();
  {
    GangRecord& record = gangs[i];
    record.specialist_search = 0;  // the specialist searches start afresh each week
    sim_log("plan entry: g%zu wk %u cash %lld budget %lld blocks %d", i, week, static_cast<long long>(record.cash),
            static_cast<long long>(record.lanes.budget),
            static_cast<int>(count_gang_blocks(m, static_cast<std::uint32_t>(i))));
  }
  ai_dump_assets(*this, i);
  ai_gear_back(i);
  ai_demote_idle_lieutenants(i);
  ai_recruit(i);
  ai_stop_idle_hoods(i);

  std::vector<std::uint64_t> men = ai_available_men(i);
  std::vector<std::uint64_t> lieutenants;
  ai_lieutenant_quota(i, men, lieutenants);
  pay_set_aside_ids[i].clear();

  AiTurn turn;
  turn.gang = i;
  turn.tasks = &task_roots[i];
  turn.sink.fill_rota(men);
  // With can_act false the tree is still walked and its tasks can change; only the binding of the
  // plan to men is skipped.
  turn.can_act = !men.empty() && city_hall.go_straight[i] == 0;
  turn.site_marks.reset(m.blocks_w * 5, m.blocks_h * 5);
  turn.member_counts = ai_member_counts();
  // Tags the rows a node adds: if the plan grows from 3 rows to 5, rows 3 and 4 get its serial and
  // weight. Serial 0 marks an untagged row, so a tag already set stays. The lambda refers to the
  // local turn and must not outlive it.
  turn.runner = [this, &turn](GangTask& node) {
    const std::size_t before = turn.sink.plan.size();
    const int result = execute_gang_task(node);
    turn.tags.resize(turn.sink.plan.size());
    for (std::size_t k = before; k < turn.tags.size(); ++k) {
      if (turn.tags[k].serial == 0) turn.tags[k] = {node.serial, node.weight};
    }
    return result;
  };
  ensure_gang_task_root(*turn.tasks);

  // The turn lives on this stack frame, so the former pointer has to be put back before returning.
  AiTurn* const outer = ai_turn;
  ai_turn = &turn;
  walk_gang_tasks(*turn.tasks, *turn.tasks->root, turn.runner);
  ai_turn = outer;

  if (!turn.can_act) return;
  turn.tags.resize(turn.sink.plan.size());
  // Counted before the set-aside men are removed, so the recruit wave is given the full number.
  const std::size_t men_count = men.size();
  const std::vector<std::uint32_t>& aside = pay_set_aside_ids[i];
  men.erase(std::remove_if(men.begin(), men.end(),
                           [&aside](std::uint64_t man) {
                             return std::find(aside.begin(), aside.end(), entity_id(man)) != aside.end();
                           }),
            men.end());
  std::vector<CrewPlan> teams;
  bool more_men_wanted = false;
  ai_bind_plan(teams, i, men, turn.sink.plan, turn.tags, more_men_wanted);
  if (more_men_wanted) ai_recruit_wave(i, men_count, lieutenants, teams);
  ai_staff_crews(i, std::move(teams));
}

// Works in separate passes: all computer gangs assess, then hostility drifts, then each gang
// thinks, and the ageing comes last so that it only affects the following week.
void World::run_ai_think() {
  for (std::size_t g = 0; g < std::min(gangs.size(), kAiGangs); ++g) {
    if (gangs[g].human == 0) clear_week_counters(*this, g);
  }
  reward_demoted_lieutenants();
  CellMap* m = city_map();
  if (m == nullptr) return;

  const std::size_t count = std::min(gangs.size(), kAiGangs);
  for (std::size_t i = 0; i < count; ++i) {
    if (!computer_gang(gangs[i])) continue;
    // Must precede ai_update_hostility, which turns the jump in hostility toward the leader into a
    // stance. It weighs threats by last week's stances.
    ai_assess_threats(i);
    ai_update_hostility(i);
    for (std::size_t j = 0; j < kAiGangs; ++j) {
      if (j != i) ai_rival_map(i, j);
    }
  }
  ai_hostility_drift();

  for (std::size_t i = 0; i < count; ++i) {
    if (computer_gang(gangs[i])) ai_think_gang(i);
  }

  for (std::size_t j = 0; j < count; ++j) {
    if (!computer_gang(gangs[j])) continue;
    ai_age_hostility_history(j);
    ai_return_street_men(j);
  }
}

}  // namespace vyr::core
