#pragma once
// A default-size city for benchmarks: 40 x 32 blocks laid out by the city
// builder from a fixed seed, about 2400 persons on walkable cells and four
// gangs, each with its headquarters on a walkable cell in its own quarter of
// the map. Systems are bound and the order slots made.
#include <cstdint>
#include <memory>

#include "core/world/world.h"

namespace vyr::test {

struct DefaultCityOptions {
  std::uint32_t seed = 12345;
  std::uint32_t persons = 2400;   // all of them, gang members included
  std::uint32_t members = 400;    // gang members, shared out over the four gangs
};

// The world is heap-held: World is neither copyable nor movable.
std::unique_ptr<core::World> default_city(const DefaultCityOptions& options = {});

}  // namespace vyr::test
