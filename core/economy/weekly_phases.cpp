// The economy's weekly phases as the rollover calls them. The phases
// themselves come with the economy; until then each leaves the world as it
// is.

#include "core/economy/weekly_economy.h"
#include "core/world/world.h"

namespace vyr::core {

void World::run_weekly_economy() {}
void World::run_succession_gate() {}
void World::snapshot_gang_income(IncomeSnapshot& out) { out = IncomeSnapshot{}; }
void World::rollover_reset() {}
void World::execute_shutdowns() {}
void World::count_premises_by_type() {}
void World::update_most_wanted() {}
std::int64_t World::property_value(std::int32_t, std::int32_t, std::int32_t) const { return 0; }

std::vector<std::uint64_t> World::gang_lieutenants(std::int32_t gang, std::int32_t limit) const {
  constexpr std::uint8_t kSubtypeLieutenant = 28;
  std::vector<std::uint64_t> out;
  if (gang < 0 || gang > 3) return out;
  for (std::size_t i = 0; i < entities.entities.size(); ++i) {
    if (limit >= 0 && out.size() >= static_cast<std::size_t>(limit)) break;
    const Entity& e = entities.entities[i];
    if (e.category == kCategoryPerson && e.alive != 0 && e.gang == gang && e.subtype == kSubtypeLieutenant) {
      out.push_back(i);
    }
  }
  return out;
}

void World::attach_new_persons(std::uint64_t first_index) {
  orders.rebind(entities, true);
  for (std::uint64_t i = first_index; i < entities.entities.size(); ++i) {
    if (entities.entities[i].category == kCategoryPerson) movement.ensure_walker(i);
  }
}

void remit_payroll(std::vector<GangRecord>&, EntityStore&, CellMap*, CityHall&, std::vector<std::int32_t>&,
                   std::vector<GangLanes>&, std::int32_t, std::int32_t) {}
bool World::run_business_week(Cell&, bool) { return true; }
void World::run_premises_week(Cell&, bool) {}
void settle_premises_week(Cell&, std::vector<GangRecord>&, std::vector<std::int32_t>*) {}
void settle_warehouse(Cell&, std::vector<GangRecord>&, EntityStore&, EconomyValues*, std::vector<std::int32_t>*) {}
void collect_weekly_takings(CellMap&, std::vector<GangRecord>&, std::vector<std::int32_t>&) {}
void settle_warehouses(CellMap&, std::vector<GangRecord>&, EntityStore&, EconomyValues*, std::vector<std::int32_t>&) {}
void weekly_gang_accounts(std::vector<GangRecord>&, CellMap*, EconomyModel*, std::vector<std::int32_t>&) {}


void CellMap::decay_resentment(CellMap&) {}
void CellMap::drift_protection_influence(CellMap&) {}

}  // namespace vyr::core
