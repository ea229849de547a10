// The look reactions' call to arms: a person's crew turns on a target.
#include "core/world/world.h"

namespace vyr::core {

void World::assign_attack(std::uint64_t, std::uint32_t) {}

}  // namespace vyr::core
