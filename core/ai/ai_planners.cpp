// The planner steps behind the executor's kinds. Until the gangs' growth
// and law planning lands each answers "nothing found" or does nothing, so
// the kinds that depend on them fall back along their documented paths.
#include "core/ai/ai_planners.h"

#include "core/world/world.h"

namespace vyr::core {

// Will value a business under its present manager.
std::int64_t World::manager_value(const Cell&) { return 0; }

}  // namespace vyr::core
