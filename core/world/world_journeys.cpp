// The World's hand-overs to the journeys, the pedestrians, the rail and the
// gang cars: the rollover's end of every journey and the set-up after a load
// or when a world is finished.

#include "core/world/world.h"

namespace vyr::core {

void World::end_journeys_at_rollover() {
  std::vector<std::uint32_t> riders;
  for (const DrivingSystem::Journey& j : driving.journeys) {
    if (j.person != 0) riders.push_back(j.person);
  }
  for (const std::uint32_t id : riders) driving.end_journey_at_rollover(entities, id - 1, movement);
}

void World::bind_journeys_and_rail(bool new_city, const std::vector<int>& counts) {
  CellMap* m = city_map();
  if (m == nullptr) return;
  pavement.bind(entities, *m, movement);
  driving.reset(entities, m);
  driving.repark_idle_cars(entities);
  if (new_city) rail.spawn_train(entities, *m, true, nullptr);
  rebuild_rail();
  if (!new_city) rail.renumber_trams();
  if (new_city) {
    const std::size_t first = entities.size();
    const bool fixed = !counts.empty();
    spawn_gang_cars(entities, *m, gangs, counts, fixed ? 0 : 2, false, true, nullptr, rng.get(), fixed ? 1048576 : 10);
    for (std::size_t i = first; i < entities.size(); ++i) driving.register_gang_car(entities, i);
  }
}

}  // namespace vyr::core
