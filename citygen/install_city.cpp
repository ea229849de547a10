/*
 * Turns a finished city into the arguments of World::build_new_game, moving the large parts out,
 * so a city can be installed only once.
 */
#include "citygen/install_city.h"

#include <utility>

namespace vyr::core {

World::LandmarkCells city_landmarks(const GeneratedCity& city) {
  World::LandmarkCells cells;
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = {city.central_sites[i].x, city.central_sites[i].y};
  return cells;
}

bool install_generated_city(World& world, GeneratedCity& city, const GameSetup& setup,
                            const std::optional<std::array<std::int32_t, 4>>& car_counts) {
  // Moves just the EconomyModel base out of the digest; what the digest adds to it stays behind.
  EconomyModel model(std::move(static_cast<EconomyModel&>(city.digest)));
  // The map carries its street tables, as an imported map does.
  city.map.column_street_names = std::move(city.avenue_names);
  // Has to happen before the map itself is moved in the call below.
  city.map.row_street_names = std::move(city.street_names);
  return world.build_new_game(std::move(city.map), std::move(model), std::move(city.gangs), city.persons, setup,
                              car_counts, city_landmarks(city), city.police_diligence);
}

}  // namespace vyr::core
