// The computer gangs' growth steps that the weekly thinking calls: hiring,
// lieutenants, the recruiting wave and the rival maps. They come with the
// gangs' growth planning; until then a gang grows by nothing of its own.

#include "core/world/world.h"

namespace vyr::core {

void World::ai_recruit(std::size_t) {}

void World::ai_lieutenant_quota(std::size_t, std::vector<std::uint64_t>&, std::vector<std::uint64_t>& lieutenants) {
  lieutenants.clear();
}

void World::ai_recruit_wave(std::size_t, std::size_t, const std::vector<std::uint64_t>&, std::vector<CrewPlan>&) {}

}  // namespace vyr::core
