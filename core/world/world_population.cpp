// Civilians the world mints for itself and the hire-pool top-up; they come
// with the civilian population.

#include "core/world/world.h"

namespace vyr::core {

void World::mint_civilian(std::uint8_t, const CellPos&, bool) {}
void World::top_up_population(bool) {}

}  // namespace vyr::core
