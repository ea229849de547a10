#pragma once
// The default city made ready for the courts: a crime table for every kind,
// twelve judges and twelve attorneys, and a number of crimes filed by its
// gangs' members across the map.
#include <cstdint>
#include <vector>

#include "core/law/justice_system.h"
#include "core/world/world.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::test {

struct JusticeCity {
  DefaultCity city = make_default_city();
  std::vector<core::CrimeType> table = std::vector<core::CrimeType>(62);

  explicit JusticeCity(int crimes) {
    core::World& w = *city.world;
    for (std::size_t k = 0; k < table.size(); ++k) {
      table[k].values[3] = static_cast<std::int32_t>(20 + (k * 7) % 90);  // value
      table[k].values[4] = 1;                                              // sentence
      table[k].values[5] = static_cast<std::int32_t>(2 + k % 4);           // window
    }
    w.crime_tables = &table;
    w.justice.crime_tables = &table;
    const std::uint64_t first = w.entities.size();
    for (int k = 0; k < 24; ++k) {
      core::Entity official = person(-1, k < 12 ? 21 : 22, static_cast<std::uint16_t>(10 + k), 10);
      official.sub_x = 48;
      official.sub_y = 48;
      w.entities.append(official);
    }
    w.attach_new_persons(first);
    for (int k = 0; k < crimes; ++k) file(k);
  }

  // One crime by a member of the city's gangs, chosen by the counter.
  std::uint32_t file(int k) {
    core::World& w = *city.world;
    const std::vector<std::size_t>& gang = city.members[static_cast<std::size_t>(k) % city.members.size()];
    const std::size_t culprit = gang[(static_cast<std::size_t>(k) / city.members.size()) % gang.size()];
    const core::Entity& p = w.entities.entities[culprit];
    return w.justice.file_crime(3 + k % 40, w.entities, culprit, 0, p.x, p.y, w.city_map(), w.rng.get());
  }
};

}  // namespace vyr::test
