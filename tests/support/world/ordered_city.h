#pragma once
// The default city with 400 gang members on orders: a third walking to
// places across the city (each sent on again when he arrives), a third on
// patrol around where they stand, a third standing. The same every build.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/world/world.h"

namespace vyr::test {

struct OrderedCity {
  OrderedCity();
  // Any built world, its gang members given orders the same way.
  explicit OrderedCity(std::unique_ptr<core::World> built);

  // One simulation tick, then every walker without an order is sent on.
  void tick();

  std::unique_ptr<core::World> world;
  std::vector<std::uint32_t> goals;  // walkable cells, in map order
  std::vector<std::size_t> members;
  std::vector<std::size_t> walkers;
  std::uint64_t next_goal = 1;
  std::uint64_t sent = 0;

 private:
  void send(std::size_t i);
};

}  // namespace vyr::test
