// PENDING-POLICE: placeholders of the police force's operations until its
// branch lands; removed by the merge.
#include "core/world/world.h"

namespace vyr::core {

void World::submit_with_crew(std::uint64_t, std::uint64_t) {}
bool World::remake_head(EntityStore&, std::uint64_t) { return false; }
bool World::submit_or_resist(std::uint64_t, std::int32_t, std::uint32_t, bool) { return true; }

}  // namespace vyr::core
