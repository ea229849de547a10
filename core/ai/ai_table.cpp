// The computer gangs' reading of the business-suspicion fit table.
#include "core/ai/ai_planners.h"
#include "core/economy/economy_model.h"
#include "core/world/world.h"

namespace vyr::core {

std::int32_t ai_table_value(const World& world, std::int32_t row, std::int32_t column) {
  if (world.business_suspicion == nullptr) return 1;
  return EconomicTable::at(*world.business_suspicion, row, column);
}

}  // namespace vyr::core
