// The cost of building the player's order-target masks, which the book does
// once a week and whenever the planning halt begins: the default city, and
// made-up cities of the default and the largest size with about 2400
// persons.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "game/ui/target_masks.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/stepping_fixtures.h"

namespace {

using namespace vyr;

// A fixed bit mixer with no seed or state, so equal inputs give equal cities and timings compare
// between runs. Callers cut several fields out of one result by shifting.
std::uint32_t mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352d;
  v ^= v >> 15;
  v *= 0x846ca68b;
  return v ^ (v >> 16);
}

// Every block's inner square holds lots and one three-cell building, owned,
// protected and known at random; the streets around are pavements; the
// persons of every role stand anywhere.
std::unique_ptr<core::World> made_up_city(std::uint32_t w, std::uint32_t h, std::uint32_t persons) {
  auto world = std::make_unique<core::World>();
  test::install_map(*world, test::blank_map(w, h, std::vector<std::int32_t>(w * h, 15)));
  world->gangs.resize(4);
  for (core::GangRecord& g : world->gangs) g.active = 1;
  world->gangs[0].human = 1;
  core::CellMap& map = *world->city_map();
  // Pavements need a shape with a nonzero quadrant entry other than 54, or the pavement layer
  // would stay empty; the test fixture picks its street shape the same way.
  std::uint8_t shape = 0;
  while (shape < world->movement.pavement_quadrants.size() && (shape == 54 || world->movement.pavement_quadrants[shape] == 0)) ++shape;
  for (core::Cell& c : map.cells) {
    const std::uint32_t r = mix(c.x * 65536u + c.y);
    // Blocks are five cells wide: remainders 1 to 3 are the inner square, 0 and 4 the streets.
    const int px = c.x % 5, py = c.y % 5;
    if (px < 1 || px > 3 || py < 1 || py > 3) {
      c.road_flags = 1;
      c.shape = shape;
      map.note_walk_change(c);
      continue;
    }
    if (py == 1) {
      map.set_kind(c, 3);
      c.business_row = static_cast<std::uint8_t>(r % 140);
      if (px == 1) {
        c.part_kind = 3;
      } else {
        // Links the second and third cells to the first: x = 8 has px = 3, so the anchor is 8 - 3
        // + 1 = 6.
        core::make_building_part(c, static_cast<std::uint16_t>(c.x - px + 1), c.y);
      }
    } else {
      map.set_kind(c, 1);
      c.part_kind = 1;
      c.vacant = (r & 1) != 0;
    }
    // Linked parts stop here, so owner, protector and knowledge are drawn once per building, at
    // its anchor.
    if (c.has_anchor()) continue;
    // Draws 0 to 3 name the owner; 4 leaves the place unowned.
    if ((r >> 4) % 5 < 4) core::set_cell_gang(map, c, static_cast<std::int32_t>((r >> 4) % 5));
    if ((r >> 8) % 7 == 0) core::set_building_gang(map, c, static_cast<std::int32_t>((r >> 11) % 4));
    c.known_mask = static_cast<std::uint8_t>(c.known_mask | ((r >> 13) & 15));
    c.independent = (r >> 17) & 1;
    // Bit 0 stands for gang 0, the gang the masks are built for.
    c.reported_mask = (r >> 18) % 9 == 0 ? 1 : 0;
  }
  for (std::uint32_t i = 0; i < persons; ++i) {
    // The offset keeps these inputs apart from the cells' ones, whose upper half is a small x.
    const std::uint32_t r = mix(i + 0x9e3779b9u);
    // Gang runs from -1 (none) to 3, subtype from 16 to 36.
    core::Entity e = test::person(static_cast<std::int32_t>(r % 5) - 1, static_cast<std::uint8_t>(16 + (r >> 3) % 21),
                                  static_cast<std::uint16_t>((r >> 8) % map.width_cells()),
                                  static_cast<std::uint16_t>((r >> 20) % map.height_cells()));
    e.known_by = static_cast<std::uint8_t>((r >> 12) & 15);
    e.witness_mark = (r >> 16) % 11 == 0 ? 1 : 0;
    e.cell_b_x = e.x;
    // Flipping the low bit swaps rows 6 and 7; it stays on the map because both sizes have an even
    // number of rows.
    e.cell_b_y = static_cast<std::uint16_t>(e.y ^ 1);
    world->entities.append(e);
  }
  return world;
}

void run(benchmark::State& state, const core::World& world) {
  game::ui::OrderTargetMasks masks;
  for (auto _ : state) {
    // Calls build directly, since get would reuse the masks within a week and time almost nothing.
    masks.build(*world.city_map(), world.entities, 0, world.movement.pavement_quadrants);
    benchmark::DoNotOptimize(masks.layers[17].bytes.data());
  }
  state.SetLabel(std::to_string(world.city_map()->blocks_w) + " x " + std::to_string(world.city_map()->blocks_h) +
                 " blocks, " + std::to_string(world.entities.size()) + " entities; time = one build");
}

void BM_TargetMasksMadeUp(benchmark::State& state) {
  const auto world = made_up_city(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)), 2400);
  run(state, *world);
}
// Arguments are blocks: 200 x 160 and 640 x 640 cells, with the same number of persons.
BENCHMARK(BM_TargetMasksMadeUp)->Args({40, 32})->Args({128, 128})->Unit(benchmark::kMillisecond);

void BM_TargetMasksDefaultCity(benchmark::State& state) {
  const test::DefaultCity city = test::make_default_city();
  run(state, *city.world);
}
BENCHMARK(BM_TargetMasksDefaultCity)->Unit(benchmark::kMillisecond);

}  // namespace
