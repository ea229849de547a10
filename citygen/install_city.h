#pragma once
// Hands the pieces of a generated city to the world's new-game build.
#include <array>
#include <cstdint>
#include <optional>

#include "citygen/generated_city.h"
#include "core/world/world.h"

namespace vyr::core {

// The landmark cells the build takes, L0 to L3: the first four central
// businesses of the city centre.
World::LandmarkCells city_landmarks(const GeneratedCity& city);

// Moves the city's map, gangs and digest (as the economic model) into the
// world and builds the new game with the city's landmarks and police
// diligence as the F.B.I. zeal. The city is left moved from.
bool install_generated_city(World& world, GeneratedCity& city, const GameSetup& setup,
                            const std::optional<std::array<std::int32_t, 4>>& car_counts);

}  // namespace vyr::core
