// The planner steps behind the executor's kinds. Until the gangs' growth
// and law planning lands each answers "nothing found" or does nothing, so
// the kinds that depend on them fall back along their documented paths.
#include "core/ai/ai_planners.h"

#include "core/world/world.h"

namespace vyr::core {

// Will value a business under its present manager.
std::int64_t World::manager_value(const Cell&) { return 0; }
// Will list the first blocks of the rivals' premises worth a raid.
std::vector<std::uint32_t> World::ai_first_block_targets(std::size_t) { return {}; }
// Will bribe a priest near the gang's territory within the budget.
std::int32_t World::ai_assets_bribe(std::size_t, AiPlanSink&, std::int64_t& price) {
  price = 0;
  return 0;
}

}  // namespace vyr::core
