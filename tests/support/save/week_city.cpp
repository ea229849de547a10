/*
 * Plays the default city for a week, rolls the week over and clears its leaders' notoriety.
 */
#include "tests/support/save/week_city.h"

#include "tests/support/world/default_city.h"

namespace vyr::test {

std::unique_ptr<core::World> make_week_city() {
  std::unique_ptr<core::World> world = make_default_city().world;
  world->run_ticks(static_cast<std::int32_t>(core::World::kWeekLength));
  // Puts the clock exactly on the week's end before the roll.
  world->clock.ticks = world->week_start + world->week_length;
  world->roll_week();
  // Ids that find no entity are skipped.
  for (const std::uint32_t id : world->boss_ids) {
    if (core::Entity* e = world->entities.find(id)) e->notoriety = 0;
  }
  return world;
}

}  // namespace vyr::test
