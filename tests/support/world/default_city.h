#pragma once
// The default city for whole-world tests and benchmarks: 40 x 32 blocks laid
// out by the city builder from a fixed seed (one with a railway), four
// gangs with headquarters and crews, about 2400 persons, the train, the
// trams, the gangs' cars and the ambient traffic, every system bound.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/world/world.h"

namespace vyr::test {

struct DefaultCity {
  static constexpr std::int32_t kPersons = 2400;
  static constexpr std::int32_t kMembersPerGang = 40;  // a boss, three lieutenants, hoods
  static constexpr std::int32_t kCarsPerGang = 40;
  static constexpr std::int32_t kCivilians = 600;       // the rest are pedestrians

  std::unique_ptr<core::World> world;
  std::uint32_t seed = 0;
  // Building cells with a door on a walkable street, in map order.
  std::vector<std::uint32_t> destinations;
  // The gangs' members, by gang.
  std::vector<std::vector<std::size_t>> members;

  // Asks a journey for up to `count` members without one, each to a
  // destination far from him; the number started.
  int start_journeys(int count, std::uint32_t salt);
};

// Builds the city; the same every call. More members per gang take the
// place of civilians and pedestrians (the person count stays).
DefaultCity make_default_city(std::int32_t members_per_gang = DefaultCity::kMembersPerGang);

}  // namespace vyr::test
