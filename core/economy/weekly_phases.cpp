// The economy's weekly phases as the rollover calls them. The phases not
// built yet leave the world as it is.

#include "core/economy/weekly_economy.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

void World::run_weekly_economy() {}
void World::run_succession_gate() {}
void World::execute_shutdowns() {}
// The site rows' per-gang counters (the scale step the cost formulas read)
// hold how many of the row's sites each gang runs: every main cell counts
// once, for the live manager's gang, else for its owner.
void World::count_premises_by_type() {
  CellMap* m = city_map();
  EconomyModel* model = economic_model.get();
  if (m == nullptr || model == nullptr) return;
  for (EconomyModel::SiteRow& row : model->site_rows) row.scale_step.fill(0);
  for (const Cell& c : m->cells) {
    if (c.has_anchor()) continue;
    std::int32_t gang = -1;
    const Entity* manager = c.manager != 0 ? entities.find(c.manager) : nullptr;
    if (manager != nullptr && manager->alive != 0 && manager->gang >= 0 && manager->gang <= 3) {
      gang = manager->gang;
    } else if (c.owner_gang >= 0 && c.owner_gang <= 3) {
      gang = c.owner_gang;
    }
    if (gang < 0) continue;
    std::int64_t row = -1;
    if (business_use_code(c)) {
      row = c.business_type;
    } else if (c.kind == 6) {
      row = model->warehouse_row;
    } else if (c.kind == 7) {
      const std::int32_t variant = building_anchor_state(*m, c.x, c.y);
      if (variant < 0 || model->first_soup_kitchen_row < 0) continue;
      row = static_cast<std::int64_t>(model->first_soup_kitchen_row) + variant;
    }
    if (EconomyModel::SiteRow* r = model->site_row(row)) ++r->scale_step[static_cast<std::size_t>(gang)];
  }
}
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
