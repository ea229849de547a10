#pragma once
// Turning a decoded 1998 scenario, tutorial or save into the running World.
// These belong to the World but live with the decoders, which the core layer
// cannot reach.
#include <cstdint>
#include <vector>

#include "data/import/dat_sections.h"

namespace vyr::core {

class World;

// Replaces the World's content by the file's map, locations, entities and
// gangs. False when there is no map section or the map is refused; the
// World is then left exactly as it was.
bool import_original(World& world, const std::vector<data::DatSection>& sections, std::uint8_t dialect);

// The save dialect's carry-overs (week, generator seed, politics, weekly
// history), run right after a successful import of a save. Cannot fail.
void after_original_save_import(World& world);

}  // namespace vyr::core
