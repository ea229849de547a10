/*
 * Rows that share a serial are gathered into groups, each group is sized from the kinds and crews
 * of its items, and men are dealt out by skill score before any timing is tested. Each group with
 * men then offers its orders one at a time to a planner callback, where a result of zero or more
 * means a fit and some refusals are answered with a bomb or a car and another try. What fits
 * replaces the caller's plan, sorted by start time within each team. Groups refer to plan rows by
 * index, so the plan must stay in place until the last group is done.
 */
#include "core/ai/plan_binding.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/economy/armoury.h"
#include "core/law/crime_type.h"
#include "core/world/det_sort.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Indexes both a man's carried counts and the gang's armoury row, so the two layouts must agree on
// this place.
constexpr std::size_t kBombArmourySlot = 5;
// Tested before an item is added, so a group can pass it: at crew 9, an item with a running crew
// of 4 still joins and makes 13.
constexpr std::int32_t kMaxGroupCrew = 10;
constexpr std::int32_t kMaxWant = 10;
constexpr std::uint8_t kBombBusiness = 25;
constexpr std::int32_t kPlannerBombsShort = -6;
constexpr std::size_t kKindTextSize = 160;

// Kinds whose crew is summed into a group's want; the others only raise it.
bool adds_to_want(std::uint8_t kind) {
  switch (kind) {
    case 1: case 2: case 6: case 7: case 9: case 12: case 14: case 15: case 18: case 19: case 23:
      return true;
    default:
      return false;
  }
}

// Once accepted, the amounts of these orders count as committed money in the time queries of the
// groups that follow.
bool commits_money(std::uint8_t kind) { return kind == 6 || kind == 8 || kind == 9 || kind == 17; }

// The array must follow the mask bits, because best_candidate reads the skill of bit b from place
// b + 1. Alertness fills place 0, which is read as Intelligence.
ManSkills man_skills(const Entity& e, std::uint64_t index) {
  ManSkills m;
  m.man = index;
  m.skills = {e.alertness,           e.stats[kSkillArson],   e.stats[kSkillFists],        e.stats[kSkillDriving],
              e.stats[kSkillBusiness], e.stats[kSkillStealth], e.stats[kSkillExplosives], e.stats[kSkillIntimidation],
              e.stats[kSkillFirearms], e.stats[kSkillKnives],  e.stats[kSkillOrganization]};
  return m;
}

std::int32_t signed_coordinate(std::uint16_t v) { return v == 0xFFFF ? -1 : static_cast<std::int32_t>(v); }

void log_drop(std::size_t gang, const Order& o, const char* reason) {
  sim_log("plan drop: g%zu %s at (%d,%d) target %u crew %u: %s", gang, order_kind_name(o.kind),
          signed_coordinate(o.target_x), signed_coordinate(o.target_y), o.target_entity, o.men, reason);
}

// "count x kind " for each kind the group's items use, while the text has
// room.
std::string kind_text(const PlanGroup& g, const std::vector<PlanItemInfo>& infos) {
  std::array<int, 64> counts{};
  for (const std::size_t i : g.items) {
    // Kinds of 64 and above are left out of the text, which keeps the index inside the array.
    if (infos[i].kind < counts.size()) ++counts[infos[i].kind];
  }
  std::string text;
  char piece[32];
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] == 0 || kKindTextSize - text.size() <= 12) continue;
    std::snprintf(piece, sizeof piece, "%dx%zu ", counts[k], k);
    text += piece;
  }
  return text;
}

}  // namespace

// Kinds 0, 20, 24 and 26 set the running crew too, though they only raise a group's want. An item
// of a kind not listed here counts with the crew of the last listed item before it.
bool sets_running_crew(std::uint8_t kind) {
  switch (kind) {
    case 0: case 1: case 2: case 6: case 7: case 9: case 12: case 14: case 15: case 18: case 19: case 20: case 23:
    case 24: case 26:
      return true;
    default:
      return false;
  }
}

// A kind with no bits leaves the choice to Intelligence alone, plus Organization for a team's
// first man.
std::uint16_t kind_skill_mask(std::uint8_t kind) {
  switch (kind) {
    case 1: return kMaskFirearms;
    case 2: case 6: case 9: return kMaskBusiness | kMaskOrganization;
    case 14: case 23: return kMaskArson | kMaskStealth | kMaskFirearms;
    case 18: case 19: return kMaskIntimidation;
    case 20: case 26: return kMaskStealth | kMaskIntimidation | kMaskFirearms;
    case 24: return kMaskFists | kMaskStealth | kMaskIntimidation | kMaskKnives;
    case 25: return kMaskExplosives;
    case 28: return kMaskArson;
    default: return 0;
  }
}

// Sums and maxima are mixed in item order, so that order matters. Crews 2 (kind 1), 5 (kind 3) and
// 3 (kind 14) give want 2, 5, then 8; with the kind 3 item last they give 2, 5, 5. In both cases
// big is 5.
void PlanGroup::size_up(const std::vector<PlanItemInfo>& infos) {
  big = 0;
  want = 0;
  skills = 0;
  for (const std::size_t i : items) {
    const PlanItemInfo& info = infos[i];
    big = std::max<std::int32_t>(big, info.crew);
    if (adds_to_want(info.kind)) {
      want += info.crew;
    } else {
      want = std::max<std::int32_t>(want, info.crew);
    }
    skills = static_cast<std::uint16_t>(skills | kind_skill_mask(info.kind));
  }
  want = std::min(want, kMaxWant);
}

std::vector<PlanGroup> group_plan_items(const std::vector<PlanItemInfo>& infos) {
  std::vector<PlanGroup> groups;
  std::int32_t running = 0;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    const PlanItemInfo& info = infos[i];
    // The running crew carries over from one group to the next, as it follows plan order and not
    // the serial. It is 0 until the first kind that sets it.
    if (sets_running_crew(info.kind)) running = info.crew;
    std::int32_t full = 0;
    PlanGroup* home = nullptr;
    for (PlanGroup& g : groups) {
      if (g.key != info.serial) continue;
      if (g.crew < kMaxGroupCrew) {
        home = &g;
        break;
      }
      // A new group for a serial opens only when all its earlier ones are full, so this count is
      // the number of full groups before it.
      ++full;
    }
    if (home != nullptr) {
      home->items.push_back(i);
      home->crew += running;
      home->start = std::min(home->start, info.weight + info.crime_value);
      continue;
    }
    PlanGroup g;
    g.key = info.serial;
    // Each full group of the same serial pushes the next one back by 4: with two full groups and a
    // crime value of 7 the third starts at 15.
    g.start = 4 * full + info.crime_value;
    g.crew = running;
    g.items.push_back(i);
    groups.push_back(std::move(g));
  }
  det_sort(groups, [](const PlanGroup& p, const PlanGroup& e) { return e.start < p.start ? 1 : (e.start > p.start ? -1 : 0); },
           nullptr);
  return groups;
}

// The score is the whole-number average of Intelligence and the selected skills. Intelligence 40
// with selected skills 30 and 50 gives 120 / 3 = 40, and a first man with Organization 25 scores
// 65, so heads are chosen largely for Organization.
std::int64_t best_candidate(const std::vector<ManSkills>& candidates, std::uint16_t mask, bool first_of_team) {
  std::int64_t best = -1;
  std::int64_t best_score = 0;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const ManSkills& m = candidates[c];
    std::int64_t sum = m.intelligence();
    std::int64_t selected = 0;
    for (std::size_t b = 0; b < 10; ++b) {
      if ((mask & (1u << b)) == 0) continue;
      sum += m.skills[b + 1];
      ++selected;
    }
    std::int64_t score = sum / (1 + selected);
    if (first_of_team) score += m.organization();
    // The test on best lets the first candidate in even with a score of 0, so a list that is not
    // empty always yields an index.
    if (best < 0 || score > best_score) {
      best = static_cast<std::int64_t>(c);
      best_score = score;
    }
  }
  return best;
}

// Uses up the candidates: with at least one group, every man ends in a team, even beyond the
// group's want. Groups are served in the order given, so they must be sorted first.
void distribute_men(std::vector<PlanGroup>& groups, std::vector<ManSkills>& candidates) {
  auto pick = [&](PlanGroup& g) {
    const std::int64_t c = best_candidate(candidates, g.skills, g.members.empty());
    if (c < 0) return false;
    g.members.push_back(candidates[static_cast<std::size_t>(c)].man);
    // Erasing keeps the order of the others, which the tie rule in best_candidate relies on.
    candidates.erase(candidates.begin() + c);
    return true;
  };
  // As many men as each group's largest order needs.
  for (PlanGroup& g : groups) {
    // A group with want 5 and big 3 takes three men here and goes into the next pass wanting two.
    while (g.want > 0 && g.big > 0 && pick(g)) {
      --g.want;
      --g.big;
    }
  }
  // Widening rounds over the groups that still want men.
  for (std::size_t round = 1; !candidates.empty(); ++round) {
    bool took = false;
    std::size_t served = 0;
    for (PlanGroup& g : groups) {
      // Round n serves at most n groups from the front. Three groups still wanting two men each
      // are served as first; first and second; second and third; third, so the early groups fill
      // up sooner.
      if (served == round || candidates.empty()) break;
      if (g.want <= 0) continue;
      ++served;
      if (pick(g)) {
        --g.want;
        took = true;
      }
    }
    // A round in which nobody was taken means no group wants more men, and without this exit the
    // loop would not end.
    if (!took) break;
  }
  // The rest go round the groups one at a time.
  while (!candidates.empty() && !groups.empty()) {
    for (PlanGroup& g : groups) {
      if (!pick(g)) break;
    }
  }
}

void World::ai_push_plan_item(AiPlanSink& sink, const Order& order) {
  if (!sink.has_room()) return;
  sink.book_at(sink.slot, order);
  sink.advance_four_rows();
}

// The sink moves on by one man before the room test, so its position changes even when false is
// returned.
bool World::ai_push_lone_item(AiPlanSink& sink, const Order& order) {
  sink.advance_one_man();
  if (!sink.has_room()) return false;
  sink.book_and_move_on(order);
  return true;
}

// Returns 0-based entity indices in ascending order, not entity ids; the binding uses them to
// index the store.
std::vector<std::uint64_t> World::ai_available_men(std::size_t gang) const {
  std::vector<std::uint64_t> men;
  if (gang >= gangs.size()) return men;
  const std::vector<std::uint8_t> managers = premises_manager_mask(map.has_value() ? &*map : nullptr, entities.size());
  // An id of 0 means no boss to leave out and switches off the id test below.
  const std::uint32_t boss = gang < 4 ? boss_ids[gang] : 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.gang != static_cast<std::int32_t>(gang) || e.alive == 0) continue;
    if (arrested_or_held(e)) continue;
    const bool ranked = e.subtype == 28 || e.subtype == 29 || e.subtype == 31;
    const bool unclassed = e.entity_class == 255 && e.subtype != 26 && e.subtype != 27;
    if (!ranked && !unclassed) continue;
    if (e.parked != 0 || managers[i] != 0 || (e.subtype == 28 && e.entity_class == 15)) continue;
    if (boss != 0 && entity_id(i) == boss) continue;
    men.push_back(i);
  }
  return men;
}

void World::ai_bind_plan(std::vector<CrewPlan>& teams, std::size_t gang, const std::vector<std::uint64_t>& men,
                         std::vector<PlannedRow>& plan, const std::vector<PlanTag>& tags, bool& more_men_wanted) {
  ai_bind_plan(teams, gang, men, plan, tags, more_men_wanted,
               [](OrderTimeGroup& group, const OrderTimeEnv& env, std::vector<Placement>* placements) {
                 return order_time_plan(group, env, placements);
               });
}

// With a gang out of range the teams are emptied but the plan stays as it was. Otherwise the plan
// comes back holding just the rows that found a place, with each row's man filled in.
void World::ai_bind_plan(std::vector<CrewPlan>& teams, std::size_t gang, const std::vector<std::uint64_t>& men,
                         std::vector<PlannedRow>& plan, const std::vector<PlanTag>& tags, bool& more_men_wanted,
                         const GroupTimePlanner& planner) {
  teams.clear();
  more_men_wanted = false;
  if (gang >= gangs.size()) return;
  GangRecord& record = gangs[gang];
  record.wants_car = 0;
  OrderTimeEnv env;
  group_time_env(env, false);
  const bool logging = sim_log_enabled();

  std::vector<PlanItemInfo> infos(plan.size());
  for (std::size_t r = 0; r < plan.size(); ++r) {
    PlanItemInfo& info = infos[r];
    info.kind = plan[r].order.kind;
    info.crew = plan[r].order.men;
    // Rows beyond the tags keep serial 0 and so fall into the same groups as other untagged rows.
    if (r < tags.size()) {
      info.serial = tags[r].serial;
      info.weight = tags[r].weight;
    }
    if (crime_tables != nullptr && info.kind < crime_tables->size()) {
      info.crime_value = (*crime_tables)[info.kind].binding_value();
    }
  }

  std::vector<PlanGroup> groups = group_plan_items(infos);
  std::vector<std::pair<std::int32_t, std::int32_t>> sized;  // (want, big) before the men are handed out
  sized.reserve(groups.size());
  for (PlanGroup& g : groups) {
    g.size_up(infos);
    sized.emplace_back(g.want, g.big);
  }
  std::vector<ManSkills> candidates;
  candidates.reserve(men.size());
  for (const std::uint64_t m : men) {
    if (m < entities.size()) candidates.push_back(man_skills(entities.entities[m], m));
  }
  if (logging) sim_log("ai bind: g%zu avail %zu groups %zu", gang, candidates.size(), groups.size());
  distribute_men(groups, candidates);
  if (logging) {
    for (std::size_t k = 0; k < groups.size(); ++k) {
      const PlanGroup& g = groups[k];
      sim_log("ai bind:   key %u start %d crew %d want %d big %d -> size %zu [%s]", static_cast<unsigned>(g.key), g.start,
              g.crew, sized[k].first, sized[k].second, g.members.size(), kind_text(g, infos).c_str());
    }
  }

  std::vector<std::int32_t> distance(plan.size(), 0);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    distance[i] = order_target_distance(plan[i].order, record.hq_x, record.hq_y, env);
  }
  std::vector<PlannedRow> kept;
  std::int64_t committed = 0;
  std::int32_t spare = record.pool_vehicles;
  bool bombs_issued = false;
  for (const PlanGroup& g : groups) {
    if (g.members.empty()) {
      for (const std::size_t i : g.items) {
        if (logging) log_drop(gang, plan[i].order, "no man for its group");
      }
      more_men_wanted = true;
      continue;
    }
    Entity& head = entities.entities[g.members.front()];
    const std::uint32_t head_id = entity_id(g.members.front());

    std::vector<std::size_t> work = g.items;
    // Lower crime values come first and, among equals, the nearer target, so these get the first
    // claim on the team's time.
    det_sort(work,
             [&](std::size_t p, std::size_t e) {
               if (infos[e].crime_value != infos[p].crime_value) return infos[e].crime_value < infos[p].crime_value ? 1 : -1;
               if (distance[e] != distance[p]) return distance[e] < distance[p] ? 1 : -1;
               return 0;
             },
             nullptr);
    std::int32_t bomb_orders = 0;
    for (const std::size_t i : g.items) bomb_orders += infos[i].kind == kBombBusiness ? 1 : 0;

    OrderTimeGroup query;
    query.cash = record.cash;
    query.committed_money = committed;
    query.computer = true;
    query.weapons = 0;
    query.bombs_held = head.carried_counts[kBombArmourySlot];
    // The head is not counted: a team of one asks with 0.
    query.member_count = static_cast<std::int32_t>(g.members.size()) - 1;
    query.has_car = false;
    query.head_x = record.hq_x;
    query.head_y = record.hq_y;
    std::vector<std::size_t> accepted;
    std::vector<Placement> schedule;
    std::vector<Placement> trial;
    std::int32_t lends = 0;
    std::int32_t bombs_added = 0;
    // The loop runs by index because refused items are appended to work for another try; the
    // growth may move the vector's storage, which would break iterators.
    for (std::size_t w = 0; w < work.size(); ++w) {
      const std::size_t item = work[w];
      Order candidate = plan[item].order;
      query.orders.clear();
      for (const std::size_t a : accepted) query.orders.push_back(&plan[a].order);
      query.orders.push_back(&candidate);
      const std::int32_t result = planner(query, env, &trial);
      head.bombs_booked = static_cast<std::uint32_t>(std::max(0, query.bombs_used));
      if (result >= 0) {
        accepted.push_back(item);
        // The accepted orders stand first in the query in their own order, so place j of the last
        // good trial is read below as the placement of accepted item j.
        schedule = trial;
        continue;
      }
      // The bomb goes to both the query and the head, and the item is tried again after the rest.
      // With two bomb orders in the group, a third shortage is treated as a refusal.
      if (result == kPlannerBombsShort && bombs_added < bomb_orders) {
        ++bombs_added;
        ++query.bombs_held;
        ++head.carried_counts[kBombArmourySlot];
        work.push_back(item);
        bombs_issued = true;
        continue;
      }
      if (result == -1 || result == -2) more_men_wanted = true;
      // Results -2 and -3 are answered with a car while the gang has one spare and the team has
      // had fewer than four. Once the team has used its lends, the kind is recorded as refused
      // instead.
      if ((result == -2 || result == -3) && lends < kMaxTeamCarLends) {
        if (spare > 0) {
          const std::vector<std::uint64_t> free_cars = gang_vehicles(static_cast<std::int32_t>(gang), 0);
          if (!free_cars.empty()) {
            Entity& car = entities.entities[free_cars.front()];
            const std::uint32_t stamp = next_vehicle_number(entities);
            car.holder = head_id;
            car.hold_stamp = stamp;
            if (record.pool_vehicles > 0) --record.pool_vehicles;
          }
          --spare;
          ++lends;
          query.has_car = true;
          work.push_back(item);
          continue;
        }
        record.wants_car = 1;
      } else if (plan[item].order.kind < 32) {
        // The mask has 32 bits, hence the bound on the kind. It gathers refusals until the
        // recruiting code reads it to judge new hoods and then clears it.
        record.refused_kinds |= 1u << plan[item].order.kind;
      }
      if (!logging) continue;
      const char* reason = "refused by the group time";
      if (result == -2) {
        reason = "no room in the team's week";
      } else if (result == -1) {
        // The cost is worked out again just to word the log line; the refusal already stands.
        const std::int32_t cost = order_time_cost(plan[item].order, record.hq_x, record.hq_y, query.has_car, env);
        reason = cost > kHalfWeekTicks ? "order time over the week" : "every man-row of the team full";
      }
      log_drop(gang, plan[item].order, reason);
    }
    if (logging) {
      sim_log("ai bind:   key %u team %zu kept %zu of %zu", static_cast<unsigned>(g.key), g.members.size(),
              accepted.size(), g.items.size());
    }
    if (accepted.empty()) continue;

    for (const std::size_t a : accepted) {
      // Added after the team is settled, so the sum affects the groups that follow and not this
      // one.
      if (commits_money(plan[a].order.kind)) committed += plan[a].order.amount;
    }
    const std::int64_t team_size = static_cast<std::int64_t>(g.members.size());
    std::int64_t used = 0;
    std::vector<std::pair<std::int64_t, PlannedRow>> rows;
    rows.reserve(accepted.size());
    for (std::size_t j = 0; j < accepted.size(); ++j) {
      const Placement slot = j < schedule.size() ? schedule[j] : Placement{-1, -1};
      std::int64_t man = slot.first;
      const std::int64_t start = slot.second < 0 ? 0 : static_cast<std::int64_t>(slot.second) * kSlotTicks;
      const PlannedRow& source = plan[accepted[j]];
      if (man < 0) {
        // Rows without a placement are given out from the last man backwards by crew size: in a
        // team of 5, crews 2 and 1 go to places 4 and 2, and a third row to place 1. When the men
        // run out, place 0 takes the rest.
        man = std::min(std::max<std::int64_t>(0, team_size - used - 1), team_size - 1);
        used += std::max<std::int64_t>(1, source.order.men);
      }
      man = std::min(man, team_size - 1);
      PlannedRow row = source;
      row.row = entity_id(g.members[static_cast<std::size_t>(man)]);
      rows.emplace_back(start, std::move(row));
    }
    // A stable sort keeps rows with the same start in the order they were accepted.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CrewPlan team;
    team.members = g.members;
    for (auto& [start, row] : rows) {
      // The copy must come before the move, which may leave the row without its order's contents.
      kept.push_back(row);
      team.rows.push_back(std::move(row));
    }
    teams.push_back(std::move(team));
  }
  plan = std::move(kept);
  if (bombs_issued && gang < armoury.size()) armoury[gang][kBombArmourySlot] += 5;
}

}  // namespace vyr::core
