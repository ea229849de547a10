// The election campaign: the polls of the candidates from the city map.

#include "core/world/world.h"

namespace vyr::core {

void World::update_campaign() {
  city_hall.polls = {};
  if (count_election_candidates(city_hall) < 2 || city_map() == nullptr) return;
}

}  // namespace vyr::core
