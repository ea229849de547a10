#include "core/law/most_wanted.h"

#include <algorithm>

#include "core/world/entity.h"
#include "core/world/gang.h"

namespace vyr::core {

MostWantedRecord most_wanted_lists(const std::vector<Entity>& copy, const std::vector<GangRecord>& gangs,
                                   const std::array<GangPosts, 4>& posts, const std::vector<std::uint8_t>& manager_marks,
                                   const std::vector<std::uint32_t>& listed_people) {
  MostWantedRecord out;
  for (std::size_t g = 0; g < 4 && g < gangs.size(); ++g) {
    if (posts[g].listed == 0) continue;
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < copy.size(); ++i) {
      const Entity& e = copy[i];
      if (e.category != kCategoryPerson || e.alive == 0 || e.gang != static_cast<std::int32_t>(g)) continue;
      if (i < manager_marks.size() && manager_marks[i] != 0) continue;
      const std::uint32_t id = entity_id(i);
      const bool listed = std::find(listed_people.begin(), listed_people.end(), id) != listed_people.end();
      if (e.notoriety == 0 && !listed) continue;
      ids.push_back(id);
    }
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
      return copy[a - 1].notoriety > copy[b - 1].notoriety;
    });
    if (ids.size() > MostWantedRecord::kListLength) ids.resize(MostWantedRecord::kListLength);
    out.lists[g] = std::move(ids);
  }
  return out;
}

void MostWantedList::publish(const MostWantedRecord& record, EntityStore& entities) {
  for (const std::vector<std::uint32_t>& list : record.lists) {
    for (const std::uint32_t id : list) {
      if (Entity* e = entities.find(id)) e->wanted = 1;
    }
  }
}

}  // namespace vyr::core
