// The F.B.I.'s two weekly actions after the justice week: the crackdown on
// bought policemen and the raids on laundering and fencing fronts whose
// managers are too weak for the bureau's zeal.

#include <algorithm>

#include "core/economy/weekly_economy.h"
#include "core/law/raid_squads.h"
#include "core/world/cell_ops.h"
#include "core/world/det_sort.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Runs two weekly sweeps over World state, both scaled by justice.fbi_zeal. The payroll sweep
// takes two calls: one arms it when enough living officers are in gang pay, the next thins the
// lawyers' payrolls and disarms it. The front sweep scans gang cells, weighs each manager's skills
// against the zeal, draws by how much is held there, and gathers its picks in two lists before
// acting. fbi_raid_fronts then files a case for each pick and either forms a squad or marks people
// on the spot wanted.
constexpr std::size_t kBoughtPoliceLimit = 100;
constexpr int kLaunderingKind = 59;
constexpr int kFencingKind = 60;

struct Front {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint64_t manager = 0;
  std::int32_t bar = 0;
};

// What the F.B.I. weighs a front's manager by.
std::int32_t manager_bar(const Entity& m) {
  // With three skills of 40 the bar is 183, so a zeal of 183 leaves the front alone and 184
  // exposes it to the draw.
  return m.stats[kSkillStealth] + m.stats[kSkillOrganization] + m.stats[kSkillBusiness] + 63;
}

}  // namespace

void World::fbi_payroll_crackdown() {
  if (justice.crackdown_armed == 0) {
    std::size_t bought = 0;
    for (const Entity& e : entities.entities) {
      if (e.category == kCategoryPerson && e.alive != 0 && (e.subtype == 17 || e.subtype == 18) &&
          (e.payroll_bits & 0x0F) != 0) {
        ++bought;
      }
    }
    // The count must pass the limit, so exactly 100 bought officers do not arm it; the strike
    // itself waits for the next call.
    if (bought > kBoughtPoliceLimit) justice.crackdown_armed = 1;
    return;
  }
  justice.crackdown_armed = 0;
  if (!rng) return;
  for (std::size_t i = 0; i < gangs.size() && i < 4; ++i) {
    Entity* lawyer = entities.find(gangs[i].lawyer_id);
    if (lawyer == nullptr) continue;
    std::vector<PayrollEntry>& list = lawyer->payroll;
    // n is fixed from the list's length before removals start: zeal 128 with 40 payees gives 10,
    // while zeal 100 with 5 payees rounds down to none.
    const std::int64_t n = static_cast<std::int64_t>(justice.fbi_zeal) * static_cast<std::int64_t>(list.size()) / 512;
    for (std::int64_t k = 0; k < n && !list.empty(); ++k) {
      // The payee is copied out before the erase. Because it came from this list, find_if has a
      // match and erase gets a valid iterator; the entry goes even when the officer no longer
      // exists.
      const std::uint32_t payee = list[rng->uniform(static_cast<std::uint32_t>(list.size()))].payee;
      list.erase(std::find_if(list.begin(), list.end(), [payee](const PayrollEntry& p) { return p.payee == payee; }));
      Entity* officer = entities.find(payee);
      if (officer == nullptr) continue;
      const std::uint64_t index = entity_index(payee);
      sim_log("fbi: payroll crackdown dismissed officer %u (g%zu)", static_cast<unsigned>(index), i);
      orders.clear_orders(index);
      entities.set_alive(*officer, 0);
      officer->payroll_bits = 0;
    }
    city_hall.payroll_count[i] = static_cast<std::int32_t>(list.size());
  }
}

void World::fbi_front_raids() {
  const CellMap* m = city_map();
  if (m == nullptr || !economic_model) return;
  const std::int32_t zeal = justice.fbi_zeal;
  std::vector<Front> laundering, fencing;
  for (std::size_t i = 0; i < gangs.size() && i < 4; ++i) {
    if (gangs[i].active == 0) continue;
    for (const Cell& c : m->cells) {
      if (!business_use_code(c) || c.has_anchor() || c.owner_gang != static_cast<std::int32_t>(i)) continue;
      const Entity* manager = entities.find(c.manager_id);
      if (manager == nullptr || manager->category != kCategoryPerson || manager->alive == 0 || manager->subtype != 28) {
        continue;
      }
      const std::int32_t bar = manager_bar(*manager);
      if (bar >= zeal) continue;
      const LaunderedAmounts a = laundered_amounts(c, *economic_model);
      const std::int64_t d = a.held, total = static_cast<std::int64_t>(a.held) + a.room;
      // The span is 10 with nothing held and 20 with no room left, and only draws of 11 or more
      // lead to a raid. Half full gives 15, so 11 to 14 pass, 4 in 15; at a tenth full or less no
      // draw can pass.
      const std::int64_t span = 10 + d * 10 / (total != 0 ? total : 1);
      if (!rng || rng->uniform(static_cast<std::uint32_t>(std::max<std::int64_t>(span, 0))) <= 10) continue;
      const Front f{c.x, c.y, entity_index(c.manager_id), bar};
      // A front with both press and extra units enters both lists and so gets two cases, one of
      // each kind.
      if (a.press_units > 0) laundering.push_back(f);
      if (a.extra_units > 0) fencing.push_back(f);
    }
  }
  const auto highest_bar_first = [](const Front& a, const Front& b) { return b.bar - a.bar; };
  det_sort(laundering, highest_bar_first, rng.get());
  det_sort(fencing, highest_bar_first, rng.get());
  for (const Front& f : laundering) fbi_raid_fronts(f.x, f.y, f.manager, f.bar, kLaunderingKind);
  for (const Front& f : fencing) fbi_raid_fronts(f.x, f.y, f.manager, f.bar, kFencingKind);
}

void World::fbi_raid_fronts(std::uint16_t x, std::uint16_t y, std::uint64_t manager, std::int32_t bar, int kind) {
  if (manager >= entities.size()) return;
  const Entity& m = entities.entities[manager];
  CrimeCase c;
  c.id = justice.take_serial();
  c.kind = static_cast<std::uint8_t>(kind);
  c.stage = case_status::kFiled;
  c.jurisdiction = 1;
  c.evidence = justice.crime_type(kind).value();
  c.weeks_left = justice.case_weeks(kind);
  c.suspect_gang = m.gang >= 0 ? m.gang : 15;
  c.x = x;
  c.y = y;
  c.suspects = {entity_id(manager)};
  c.strength = -1;
  c.freshness = 2;
  // The serial is read before c is moved into the docket, since the squad is tied to it
  // afterwards.
  const std::uint32_t serial = c.id;
  justice.cases.push_back(std::move(c));
  sim_log("fbi: %s raid on the g%d front at (%u,%u) (manager bar %d < zeal %d)",
          kind == kLaunderingKind ? "laundering" : "fencing", m.gang, static_cast<unsigned>(x), static_cast<unsigned>(y),
          bar, static_cast<int>(justice.fbi_zeal));
  const CellMap* map = city_map();
  const Cell* cell = map != nullptr ? map->cell_at(x, y) : nullptr;
  const std::int32_t owner = cell != nullptr ? cell->owner_gang : -1;
  // The loop below is the fallback when no squad forms: it marks only free, living people on foot
  // who stand on the raided cell itself.
  if (form_raid_squad(x, y, owner, serial)) return;
  for (Entity& e : entities.entities) {
    if (e.category != kCategoryPerson || e.alive == 0 || in_custody(e) || e.in_vehicle != 0) continue;
    if (e.subtype >= 26 && e.subtype <= 31 && e.x == x && e.y == y) e.wanted = 1;
  }
}

}  // namespace vyr::core
