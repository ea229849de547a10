// The planner queries on the worth of a business that the executor's
// keep-or-close step reads.
#include "core/ai/ai_planners.h"

#include "core/economy/value_formulas.h"
#include "core/world/world.h"

namespace vyr::core {

std::int32_t World::type_level_percent(std::int32_t type, std::int32_t level) const {
  return economic_model ? core::type_level_percent(*economic_model, type, level) : 100;
}

// What the business earns through its manager: his Organization and
// Business against the income of the premises type at the cell's quality,
// at the type's present market share.
std::int64_t World::manager_value(const Cell& cell) {
  const EconomyModel* model = economic_model.get();
  if (cell.has_premises == 0 || model == nullptr) return 0;
  const std::int32_t type = cell.premises.type;
  const EconomyModel::BusinessRow* row = model->business_row(type);
  if (row == nullptr || !model->has_site_row(type) || row->running_cost == 0) return 0;
  const Entity* manager = entities.find(cell.manager_id);
  if (!is_live_person(manager)) return 0;
  const std::int64_t q = EconomyModel::table_at(model->income_table, cell.level / 16, row->income_column);
  const std::int64_t t = type_level_percent(type, -1);
  const std::int64_t skills = std::int64_t{manager->stats[kStatOrganization]} + manager->stats[kStatBusiness];
  return t * skills * q / 6300;
}

}  // namespace vyr::core
