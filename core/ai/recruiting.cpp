// Recruiting, lieutenants and specialists of the computer gangs.
#include "core/ai/recruiting.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/ai/person_roles.h"
#include "core/ai/plan_binding.h"
#include "core/orders/order_system.h"
#include "core/orders/order_time.h"
#include "core/world/det_sort.h"
#include "core/world/hold_state.h"
#include "core/world/ring_search.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

using ai_roles::kAccountant;
using ai_roles::kBoss;
using ai_roles::kHood;
using ai_roles::kLawyer;
using ai_roles::kLieutenant;
// A value of the role field; it shares the number 31 with the boss subtype but is compared with a
// different field.
constexpr std::uint16_t kRoleLieutenant = ai_roles::kCrewHeadRole;
// Lieutenants of this class are left out of the headcount in ai_recruit, and ai_available_men
// passes them over as well.
constexpr std::uint8_t kUncountedClass = 15;
constexpr int kMaxTours = 10;
constexpr std::int32_t kQuotaPercent = 30;
constexpr std::int32_t kMaxNewLieutenants = 3;

// Where the men are found: buildings of these locations, and the block's
// representative lot of this kind; the lawyers' and accountants' own places.
constexpr std::array<std::uint16_t, 3> kRecruitLocations{57, 91, 124};
constexpr std::uint8_t kRecruitLotKind = 2;
constexpr std::array<std::uint16_t, 2> kAccountantLocations{0, 67};
constexpr std::uint16_t kLawyerLocation = 70;
constexpr std::uint8_t kLawyerLotKind = 1;

// Search bits of the gang record: bit 0 the lawyer, bit 1 the accountant.
std::uint8_t search_bit(std::uint8_t subtype) { return subtype == kLawyer ? 1u : 2u; }

// The skills an order kind asks of a man, by their place in Entity::stats;
// an empty list leaves the kind open to anybody.
struct KindNeeds {
  std::uint8_t kind;
  std::array<std::int8_t, 4> skills;  // -1 ends the list
};
// A kind without an entry here counts as open to anybody, so adding an entry narrows who is hired
// after refusals of that kind.
constexpr std::array<KindNeeds, 13> kKindNeeds{{
    {order_kind::kGuardLocation, {kSkillKnives, -1, -1, -1}},
    {order_kind::kRunBusiness, {kSkillOrganization, kSkillBusiness, -1, -1}},
    {order_kind::kBuyPremises, {kSkillOrganization, kSkillBusiness, -1, -1}},
    {order_kind::kSetUpBusiness, {kSkillOrganization, kSkillBusiness, -1, -1}},
    {order_kind::kPatrol, {kSkillArson, kSkillStealth, kSkillFirearms, -1}},
    {order_kind::kAmbush, {kSkillArson, kSkillStealth, kSkillFirearms, -1}},
    {order_kind::kExtortBusiness, {kSkillIntimidation, -1, -1, -1}},
    {order_kind::kIntimidate, {kSkillIntimidation, -1, -1, -1}},
    {order_kind::kKidnap, {kSkillIntimidation, kSkillFirearms, kSkillStealth, -1}},
    {order_kind::kKillPerson, {kSkillIntimidation, kSkillFirearms, kSkillStealth, -1}},
    {order_kind::kAssault, {kSkillFists, kSkillIntimidation, kSkillKnives, kSkillStealth}},
    {order_kind::kBombBusiness, {kSkillExplosives, -1, -1, -1}},
    {order_kind::kTorchBusiness, {kSkillArson, -1, -1, -1}},
}};
// This floor holds for whatever kinds are asked, and the skill floor for each skill listed for a
// kind. Both values themselves pass.
constexpr std::uint8_t kFitIntelligence = 32;
constexpr std::uint8_t kFitSkill = 20;

// The wage a listed man is charged at: his pay, or his last pay when he has
// none and is free or written off.
std::int64_t listed_wage(const Entity& e) {
  // A man with no pay who still belongs to a gang and is not written off is charged at 0, whatever
  // his last pay was.
  if (e.wage != 0) return e.wage;
  return e.gang < 0 || e.written_off() ? e.last_wage : 0;
}

// The base of a listed man's wage offer by his subtype and role.
std::int32_t offer_base(const Entity& e) {
  switch (e.subtype) {
    case kAccountant:
    case kLawyer:
    case kBoss: return 100;
    case kLieutenant: return e.role == kRoleLieutenant ? 100 : 50;
    case kHood: return 50;
    default: return 0;
  }
}

// A man of another gang whom the gang's wages could lure away.
bool poaching_target(const Entity& e, std::size_t gang) {
  // A written-off man is no poaching target even while his gang number is still set, so he is
  // treated like a free one.
  return e.gang >= 0 && e.gang != static_cast<std::int32_t>(gang) && !e.written_off();
}

// His wage offer: for a poaching target as his own gang would pay him.
std::int64_t wage_offer(const Entity& e, std::size_t gang) {
  const std::int32_t base = offer_base(e);
  // A base of 0 marks a subtype the gangs make no offer to, and the offer stays 0 without asking
  // for a wage.
  if (base == 0) return 0;
  return e.wage_for(base, poaching_target(e, gang) ? e.gang : static_cast<std::int32_t>(gang));
}

// What the gang pays its members a week: the living, not written off, of
// a gang kind, the boss left out.
std::int64_t member_wages(const EntityStore& store, std::int32_t gang) {
  std::int64_t wages = 0;
  for (const Entity& m : store.entities) {
    if (!World::is_live_person(&m) || m.gang != gang || m.written_off() || !m.is_gang_kind() || m.subtype == kBoss) {
      continue;
    }
    wages += m.wage;
  }
  return wages;
}

// The two income figures the wage tests weigh the wages against: last
// week's legal and illegal income, read before the week's sums are cleared.
std::int64_t income_figures(const GangRecord& record) { return record.lanes.legal + record.lanes.illegal; }
// The takings figure a gang's cash is set against: last week's sales.
std::int64_t takings_figure(const GangRecord& record) { return record.lanes.sales; }

// Drops every entry with the id, so a person listed twice does not stay behind after being hired.
void remove_id(std::vector<std::uint32_t>& list, std::uint32_t id) {
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

}  // namespace

// One kind he can do is enough. With extortion and torching in the mask, a man with Intimidation
// 25 and Arson 10 passes on extortion; with alertness 31 he fails whatever his skills. An empty
// mask gives false for everybody.
bool Entity::can_do_kinds(std::uint32_t kinds) const {
  if (alertness < kFitIntelligence) return false;
  for (std::uint32_t kind = 0; kind < 32; ++kind) {
    if ((kinds & (1u << kind)) == 0) continue;
    const auto needs = std::find_if(kKindNeeds.begin(), kKindNeeds.end(),
                                    [kind](const KindNeeds& n) { return n.kind == kind; });
    if (needs == kKindNeeds.end()) return true;
    bool fit = true;
    for (const std::int8_t s : needs->skills) {
      // All skills listed for the kind must reach the floor; one that falls short rules out this
      // kind but not the next one in the mask.
      if (s >= 0 && stats[static_cast<std::size_t>(s)] < kFitSkill) fit = false;
    }
    if (fit) return true;
  }
  return false;
}

std::int32_t ai_size_cap(const World& world) { return world.setup.opponents() == 0 ? 60 : 80; }

bool World::is_live_person(std::uint32_t id) const { return is_live_person(entities.find(id)); }

// Gives true only once the quota is met; an unsuitable cell gives false like an accepted one, so
// the result does not tell whether the cell was marked. The marks and the count grow together.
bool AiRecruitSiteSearch::operator()(std::int32_t x, std::int32_t y) {
  if (count >= quota) return true;
  const CellMap* m = world.city_map();
  if (m == nullptr || x < 0 || y < 0 || world.rng == nullptr) return false;
  const Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (c == nullptr || c->is_building_part()) return false;
  const bool building = c->kind == 3 && std::find(kRecruitLocations.begin(), kRecruitLocations.end(), c->location) !=
                                            kRecruitLocations.end();
  const bool lot = c->kind == 8 && c->sub_kind == kRecruitLotKind && world.is_site_anchor(*c);
  if (!building && !lot) return false;
  // Asked last, for cells that already match, because the call is handed the world's random
  // generator: asking it about more cells could shift later draws.
  if (!world.pavement.site_accepts(x, y, static_cast<int>(gang), world.movement, *world.rng)) return false;
  marks.set(x, y);
  ++count;
  return false;
}

// Prunes the gang's hire list, then hires hoods from it while size and wages allow. The kinds
// refused during the binding decide who is useful, and they are cleared on both ways out once the
// list has been handled.
void World::ai_recruit(std::size_t g) {
  if (g >= gangs.size() || g >= hire_registers.size()) return;
  GangRecord& record = gangs[g];
  const auto gang = static_cast<std::int32_t>(g);
  std::vector<std::uint32_t>& list = hire_registers[g];

  // The list keeps the live, free-to-join persons, then loses its tail.
  std::vector<std::uint32_t> kept;
  for (const std::uint32_t id : list) {
    const Entity* e = entities.find(id);
    if (!is_live_person(e) || in_custody(*e) || e->convicted() || e->gang == gang) continue;
    kept.push_back(id);
  }
  // Ten persons are cut to 5 with opponents at 0 and to 7 otherwise. At least one place is kept,
  // which does no harm to an empty list because nothing is removed from it.
  const std::size_t keep = std::max<std::size_t>(1, setup.opponents() == 0 ? kept.size() / 2 : kept.size() * 3 / 4);
  while (kept.size() > keep) {
    const std::uint32_t id = kept.back();
    kept.pop_back();
    // Only persons without a gang go back to the street; a member of another gang just leaves this
    // list. The lookup finds him because the ids were checked in the loop above.
    if (entities.find(id)->gang < 0) street_pool.push_back(id);
  }
  list = kept;

  std::int32_t men = 0;
  for (const Entity& e : entities.entities) {
    if (!is_live_person(&e) || e.gang != gang || e.convicted()) continue;
    if (e.subtype == kLieutenant && e.entity_class == kUncountedClass) continue;
    ++men;
  }
  // Staff is the headcount less one, less the gang's own living lawyer and accountant: 34 men with
  // both specialists give 31. The size cap and the rule for very small gangs use this figure, the
  // wage test uses the full headcount.
  std::int32_t staff = men - 1;
  for (const std::uint32_t id : {record.lawyer_id, record.accountant_id}) {
    const Entity* s = entities.find(id);
    if (is_live_person(s) && s->gang == gang) --staff;
  }
  if (staff >= ai_size_cap(*this)) {
    record.refused_kinds = 0;
    return;
  }

  const std::int64_t income = income_figures(record);
  // The spread sets how much of its cash a gang expects back as sales. Restraint 12 gives 10, so
  // with 5000 in cash, sales below 500 count as short. The test for 0 keeps the division valid at
  // restraint 22.
  const std::int32_t spread = 22 - static_cast<std::int32_t>(record.restraint);
  const bool short_of_takings = spread != 0 && takings_figure(record) < record.cash / spread;
  std::vector<std::uint32_t> left;
  for (const std::uint32_t id : list) {
    const std::size_t index = entity_index(id);
    Entity& e = entities.entities[index];
    if (e.gang == gang) continue;  // a second entry of a man hired above
    // Summed anew for each person, since every hire in this loop raises the wages the next offer
    // is weighed with.
    const std::int64_t wages = member_wages(entities, gang);
    const std::int64_t offer = wage_offer(e, g);
    // Wages are not weighed while the gang is small: at restraint 12 that means below 36 men. From
    // there on an offer that brings wages up to the income is refused, unless takings are short
    // against cash.
    if (men >= record.restraint / 2 + 30 && wages + offer >= income && !short_of_takings) {
      left.push_back(id);
      continue;
    }
    std::int64_t charged = 0;
    if (poaching_target(e, g)) {
      release_member(index, false);
      // He is looked at again after the release, so a man whom the release leaves dead is not
      // hired.
      if (e.alive == 0 || e.subtype != kHood) {
        left.push_back(id);
        continue;
      }
      take_from_register(index, gang);
      charged = listed_wage(e);
    } else {
      // Just hoods are taken here, and they must fit one of the refused kinds; a gang with a staff
      // of 3 or fewer takes any hood.
      if (e.subtype != kHood || !(e.can_do_kinds(record.refused_kinds) || staff <= 3)) {
        left.push_back(id);
        continue;
      }
      // Read before he joins, because the fallback to his last pay holds only while he has no gang
      // or is written off.
      charged = listed_wage(e);
      take_from_register(index, gang);
    }
    record.lanes.budget -= charged;
    // Both counts move with each hire so that the tests for the next person see the new size.
    ++men;
    ++staff;
    sim_log("recruit: g%zu hired tag-%u at (%u,%u) wage %u", g, static_cast<unsigned>(e.subtype),
            static_cast<unsigned>(e.x), static_cast<unsigned>(e.y), static_cast<unsigned>(charged));
  }
  list = std::move(left);
  record.refused_kinds = 0;
}

// Moves men from the caller's pool into the lieutenants, so afterwards no index stands in both
// lists. With an empty pool it turns to the hire list and gets one lieutenant at most.
void World::ai_lieutenant_quota(std::size_t g, std::vector<std::uint64_t>& men, std::vector<std::uint64_t>& lieutenants) {
  lieutenants.clear();
  if (g >= gangs.size() || g >= hire_registers.size()) return;
  GangRecord& record = gangs[g];
  // Two men give 0, raised to 1; seven give 2; twenty give 6, cut to 3.
  const auto quota = std::clamp<std::int64_t>(static_cast<std::int64_t>(men.size()) * kQuotaPercent / 100, 1,
                                              kMaxNewLieutenants);
  record.refused_kinds = 0;
  const auto promote = [this](std::uint64_t index) {
    Entity& e = entities.entities[index];
    entities.set_subtype(e, kLieutenant);
    e.role = kRoleLieutenant;
    e.team_name = team_name(e);
    e.commander = 0;
    e.reserve_lieutenant = 1;
  };
  if (men.empty()) {
    std::vector<std::uint32_t>& list = hire_registers[g];
    const auto first = std::find_if(list.begin(), list.end(), [this](std::uint32_t id) {
      const Entity* e = entities.find(id);
      return is_live_person(e) && e->subtype == kHood;
    });
    if (first != list.end()) {
      // The id is copied first because remove_id changes the list and the iterator is no longer
      // usable after that.
      const std::uint32_t id = *first;
      const std::size_t index = entity_index(id);
      remove_id(list, id);
      if (entities.entities[index].gang >= 0 && entities.entities[index].gang != static_cast<std::int32_t>(g)) {
        release_member(index, false);
      }
      take_from_register(index, static_cast<std::int32_t>(g));
      record.lanes.budget -= entities.entities[index].wage;
      promote(index);
      lieutenants.push_back(index);
    }
  }
  // The candidates are built anew each time, since taking a man out shifts the places in the pool.
  // With no mask bits and no first-man bonus the score is alertness alone, so the unfilled skills
  // have no effect.
  while (static_cast<std::int64_t>(lieutenants.size()) < quota && !men.empty()) {
    std::vector<ManSkills> candidates;
    candidates.reserve(men.size());
    for (const std::uint64_t m : men) {
      ManSkills c;
      c.man = m;
      c.skills[0] = entities.entities[m].alertness;
      candidates.push_back(c);
    }
    const std::int64_t best = best_candidate(candidates, 0, false);
    if (best < 0) break;
    const std::uint64_t man = men[static_cast<std::size_t>(best)];
    men.erase(men.begin() + best);
    promote(man);
    lieutenants.push_back(man);
  }
  sim_log("ai quota: g%zu %zu lieutenants of %zu in the pool", g, lieutenants.size(), lieutenants.size() + men.size());
}

// Adds recruiting teams to those already in the list and leaves the earlier ones alone. Nothing is
// added when the men count has reached the size cap or no tour was found.
void World::ai_recruit_wave(std::size_t g, std::size_t men_count, const std::vector<std::uint64_t>& lieutenants,
                            std::vector<CrewPlan>& teams) {
  if (g >= gangs.size() || static_cast<std::int64_t>(men_count) >= ai_size_cap(*this)) return;
  const GangRecord& record = gangs[g];
  std::vector<Order> tours;
  std::int32_t marked = 0;
  ai_recruit_sites(g, tours, marked);
  if (tours.empty()) return;
  OrderTimeEnv env;
  group_time_env(env, false);
  std::vector<PlannedRow> rows;
  rows.reserve(tours.size());
  for (Order& tour : tours) rows.push_back(PlannedRow{0, std::move(tour)});
  // Nearest first; the distances are taken once, the sort has no generator.
  std::vector<std::pair<std::int32_t, std::size_t>> by_distance;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    by_distance.emplace_back(order_target_distance(rows[k].order, record.hq_x, record.hq_y, env), k);
  }
  det_sort(by_distance, [](const auto& p, const auto& e) { return e.first < p.first ? 1 : (e.first > p.first ? -1 : 0); },
           nullptr);
  const std::int32_t level = setup.opponents();
  // Eight tours are cut to 4 at level 0, kept whole at level 2 and cut to 6 otherwise. A single
  // tour at level 0 would give 0, which the next line raises to 1.
  std::size_t keep = level == 0 ? rows.size() / 2 : level == 2 ? rows.size() : rows.size() * 3 / 4;
  keep = std::max<std::size_t>(1, keep);
  std::vector<PlannedRow> shared;
  for (std::size_t k = 0; k < keep; ++k) shared.push_back(std::move(rows[by_distance[k].second]));
  ai_share_recruit_tours(*this, g, lieutenants, shared, teams,
                         [](OrderTimeGroup& group, const OrderTimeEnv& time_env, std::vector<Placement>* placements) {
                           return order_time_plan(group, time_env, placements);
                         });
}

// Serves the lieutenants in order, each taking every tour that still fits beside those he has.
// Tours that nobody could fit stay in the caller's vector, and the accepted ones are removed from
// it.
void ai_share_recruit_tours(World& world, std::size_t g, const std::vector<std::uint64_t>& lieutenants,
                            std::vector<PlannedRow>& tours, std::vector<CrewPlan>& teams,
                            const GroupTimePlanner& planner) {
  if (g >= world.gangs.size()) return;
  const GangRecord& record = world.gangs[g];
  OrderTimeEnv env;
  world.group_time_env(env, false);
  for (const std::uint64_t lieutenant : lieutenants) {
    if (tours.empty()) break;
    OrderTimeGroup query;
    query.cash = record.cash;
    query.computer = true;
    // Each lieutenant tours alone, so there is nobody beside the head to count.
    query.member_count = 0;
    query.head_x = record.hq_x;
    query.head_y = record.hq_y;
    std::vector<PlannedRow> accepted;
    std::vector<Placement> schedule;
    std::vector<Placement> trial;
    // The index advances only on a refusal; after an acceptance the erase has already brought the
    // next tour to this place, and a step would skip it.
    for (std::size_t k = 0; k < tours.size();) {
      query.orders.clear();
      for (PlannedRow& a : accepted) query.orders.push_back(&a.order);
      query.orders.push_back(&tours[k].order);
      // Any negative result just passes the tour on to the next lieutenant. Unlike the plan
      // binding, no car is lent and no refused kind is recorded.
      if (planner(query, env, &trial) < 0) {
        ++k;
        continue;
      }
      schedule = trial;
      accepted.push_back(std::move(tours[k]));
      tours.erase(tours.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // A lieutenant without a tour gets no team, but the search goes on, as the next one is asked
    // afresh.
    if (accepted.empty()) continue;
    std::vector<std::pair<std::int64_t, PlannedRow>> timed;
    for (std::size_t j = 0; j < accepted.size(); ++j) {
      // A tour without a placement starts at 0 and so sorts to the front.
      const std::int64_t slot = j < schedule.size() ? schedule[j].second : -1;
      PlannedRow row = std::move(accepted[j]);
      row.row = entity_id(lieutenant);
      timed.emplace_back(slot < 0 ? 0 : slot * kSlotTicks, std::move(row));
    }
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CrewPlan team;
    team.members = {lieutenant};
    for (auto& [start, row] : timed) team.rows.push_back(std::move(row));
    sim_log("recruit wave: g%zu team of #%zu takes %zu Recruiting order(s)", g, static_cast<std::size_t>(lieutenant),
            team.rows.size());
    teams.push_back(std::move(team));
  }
}

// Returns 2 for a hire, -1 when every suitable lawyer listed was too dear, and 0 when there was
// nobody to take or no need. The wage is set only with -1; for a hire it stays 0 and the pay is
// charged to the budget here.
std::int32_t World::ai_hire_specialist(std::size_t g, std::uint8_t subtype, std::int32_t& wage) {
  wage = 0;
  if (g >= gangs.size() || g >= hire_registers.size() || (subtype != kAccountant && subtype != kLawyer)) return 0;
  GangRecord& record = gangs[g];
  const auto gang = static_cast<std::int32_t>(g);
  // A reference into the gang's record, so the assignment after the hire fills the post itself.
  std::uint32_t& slot = subtype == kAccountant ? record.accountant_id : record.lawyer_id;
  std::vector<std::uint32_t>& list = hire_registers[g];
  if (is_live_person(slot) || list.empty()) return 0;

  const std::int64_t wages = member_wages(entities, gang);
  const std::int64_t income = income_figures(record);
  bool too_dear = false;
  std::int64_t offer = 0;
  std::uint32_t taken = 0;
  for (const std::uint32_t id : list) {
    const Entity* e = entities.find(id);
    if (!is_live_person(e) || in_custody(*e) || e->subtype != subtype) continue;
    if (subtype == kLawyer) {
      offer = wage_offer(*e, g);
      // A lawyer is passed over when wages and offer reach the income while sales are at least a
      // twentieth of cash: with 10000 in cash, from 500 up. Lower sales let him through whatever
      // he costs. Accountants skip this test.
      if (wages + offer >= income && takings_figure(record) >= record.cash / 20) {
        too_dear = true;
        continue;
      }
    }
    taken = id;
    break;
  }
  if (taken == 0) {
    if (!too_dear) return 0;
    // The offer is overwritten for each lawyer weighed, so this is the figure of the last one on
    // the list and not the lowest.
    wage = static_cast<std::int32_t>(offer);
    return -1;
  }
  const std::size_t index = entity_index(taken);
  Entity& e = entities.entities[index];
  // A man of another gang is released from it before he is taken over; one without a gang has
  // nothing to leave.
  if (e.gang >= 0 && e.gang != gang) release_member(index, false);
  remove_id(list, taken);
  take_from_register(index, gang);
  record.lanes.budget -= e.wage;
  slot = taken;
  sim_log("specialist: g%zu hires listed tag-%u #%zu wage %u", g, static_cast<unsigned>(subtype), index,
          static_cast<unsigned>(e.wage));
  return 2;
}

// Returns 3 when this search was already made, 1 with orders to recruit at the marked cells, and 0
// when nothing was marked.
std::int32_t World::ai_mark_specialist_sites(std::size_t g, std::uint8_t subtype, std::vector<Order>& orders,
                                             std::int32_t& count) {
  orders.clear();
  count = 0;
  if (g >= gangs.size() || (subtype != kAccountant && subtype != kLawyer)) return 0;
  GangRecord& record = gangs[g];
  if ((record.specialist_search & search_bit(subtype)) != 0) return 3;
  // Set before the map is read, so a search that finds no site counts as made and is not repeated
  // while the bit stands.
  record.specialist_search = static_cast<std::uint8_t>(record.specialist_search | search_bit(subtype));
  const CellMap* m = city_map();
  if (m == nullptr || !rng) {
    sim_log("specialist: g%zu knows no tag-%u, marks %d site cell(s)", g, static_cast<unsigned>(subtype), count);
    return 0;
  }
  BitGrid marks;
  marks.reset(m->width_cells(), m->height_cells());
  for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
      // Blocks are five cells wide and only the inner three by three are looked at: in the block
      // at bx 2 the columns 11 to 13.
      for (std::uint32_t oy = 1; oy <= 3; ++oy) {
        for (std::uint32_t ox = 1; ox <= 3; ++ox) {
          const std::uint32_t x = bx * 5 + ox;
          const std::uint32_t y = by * 5 + oy;
          const Cell* c = m->cell_at(x, y);
          if (c == nullptr || c->is_building_part()) continue;
          bool site = false;
          if (subtype == kAccountant) {
            site = c->kind == 3 &&
                   std::find(kAccountantLocations.begin(), kAccountantLocations.end(), c->location) !=
                       kAccountantLocations.end();
          } else {
            site = (c->kind == 3 && c->location == kLawyerLocation) ||
                   (c->kind == 8 && c->sub_kind == kLawyerLotKind && is_site_anchor(*c));
          }
          // The site test goes first, so the random generator is handed over just for cells of the
          // right sort.
          if (!site || !pavement.site_accepts(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                              static_cast<int>(g), movement, *rng)) {
            continue;
          }
          marks.set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
          ++count;
        }
      }
    }
  }
  sim_log("specialist: g%zu knows no tag-%u, marks %d site cell(s)", g, static_cast<unsigned>(subtype), count);
  if (count < 1) return 0;
  orders = ai_tour_orders(g, marks, order_kind::kRecruit);
  return 1;
}

// Marks recruiting places from the headquarters on, up to the capacity of one tour, and turns them
// into orders. The count is that of marked cells, not of orders, and both come back empty without
// a map.
void World::ai_recruit_sites(std::size_t g, std::vector<Order>& orders, std::int32_t& count) {
  orders.clear();
  count = 0;
  const CellMap* m = city_map();
  if (m == nullptr || g >= gangs.size()) return;
  const GangRecord& record = gangs[g];
  BitGrid marks;
  marks.reset(m->width_cells(), m->height_cells());
  AiRecruitSiteSearch search{*this, g, marks, tour_capacity(order_kind::kRecruit)};
  ring_search_cells(record.hq_x, record.hq_y, static_cast<std::int32_t>(m->width_cells()),
                    static_cast<std::int32_t>(m->height_cells()), search);
  count = search.count;
  orders = ai_tour_orders(g, marks, order_kind::kRecruit);
}

// The same grid goes to each call, so a tour is built from what the one before it left there. The
// first tour without a payload ends the list.
std::vector<Order> World::ai_tour_orders(std::size_t g, BitGrid& cells, int kind) {
  std::vector<Order> tours;
  if (g >= gangs.size()) return tours;
  const GangRecord& record = gangs[g];
  for (int k = 0; k < kMaxTours; ++k) {
    // A headquarters coordinate below 0 is replaced by 0, so that the tour starts from a place
    // that is not negative.
    Order tour = ai_tour_order(cells, std::max(0, record.hq_x), std::max(0, record.hq_y), kind);
    if (!tour.payload.any()) break;
    tours.push_back(std::move(tour));
  }
  return tours;
}

}  // namespace vyr::core
