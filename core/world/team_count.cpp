/*
 * Counts a team by scanning the whole store on each call, matching commanders against the id that
 * entity_id derives from the lieutenant's index.
 */
#include "core/world/team_count.h"

#include "core/world/entity.h"

namespace vyr::core {

std::uint32_t count_members_of_gang(const EntityStore& store, std::uint64_t lieutenant_index) {
  if (lieutenant_index >= store.size()) return 0;
  const std::uint32_t id = entity_id(lieutenant_index);
  std::uint32_t n = 0;
  for (const Entity& e : store.entities) n += e.category == kCategoryPerson && e.alive != 0 && e.commander == id;
  return n;
}

}  // namespace vyr::core
