// The economy's weekly phases as the rollover calls them. The phases
// themselves come with the economy; until then each leaves the world as it
// is.

#include "core/economy/weekly_economy.h"
#include "core/world/world.h"

namespace vyr::core {

void World::run_weekly_economy() {}
void World::run_succession_gate() {}
void World::execute_shutdowns() {}
void World::count_premises_by_type() {}
std::int64_t World::property_value(std::int32_t, std::int32_t, std::int32_t) const { return 0; }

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
