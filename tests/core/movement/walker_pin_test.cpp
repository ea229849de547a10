// A busy city walked for a few thousand ticks must end in exactly the state
// it always ended in: every position, pose, walker record and generator
// draw. Guards the tick against changes that alter results or draw order.
#include <gtest/gtest.h>

#include "tests/core/movement/walker_fixture.h"

namespace vyr::test {
namespace {

struct Hasher {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 0x100000001b3ull;
    }
  }
};

std::uint64_t state_hash(BusyCity& c) {
  Hasher h;
  for (const core::Entity& e : c.w.store.entities) {
    h.add(e.x | (std::uint64_t{e.y} << 16) | (std::uint64_t{e.sub_x} << 32) | (std::uint64_t{e.sub_y} << 40));
    h.add(e.facing | (e.frame << 8) | (e.body_state << 16) | (std::uint64_t{e.sprite_action} << 24));
  }
  for (const core::MovementSystem::Walker& w : c.w.movement.walkers) {
    h.add(w.entity | (std::uint64_t{w.mode} << 32) | (std::uint64_t{w.active} << 40) |
          (std::uint64_t{w.finished} << 48) | (std::uint64_t{w.arrived} << 56));
    h.add(static_cast<std::uint32_t>(w.timer) | (std::uint64_t{static_cast<std::uint32_t>(w.anim_clock)} << 32));
    h.add(static_cast<std::uint32_t>(w.step_dx) | (std::uint64_t{static_cast<std::uint32_t>(w.step_dy)} << 32));
    h.add(w.step_x | (w.step_y << 16) | (std::uint64_t{w.goal_x} << 32) | (std::uint64_t{w.goal_y} << 48));
    h.add(w.blocked | (w.cell_shape << 8) | (w.crossing << 16) | (w.plan_stage << 24) |
          (std::uint64_t{w.step_stop} << 32) | (std::uint64_t{w.plan_attempts} << 40) |
          (std::uint64_t{static_cast<std::uint8_t>(w.lane_x)} << 48) |
          (std::uint64_t{static_cast<std::uint8_t>(w.lane_y)} << 56));
    h.add(static_cast<std::uint32_t>(w.replans) | (std::uint64_t{w.wait_ticks} << 32));
    h.add(w.cell_path.size());
    for (const core::WalkStep s : w.cell_path) h.add(s);
  }
  std::uint64_t g = 0, own = 0;
  c.w.rng.get_state(&g);
  c.w.movement.rng.get_state(&own);
  h.add(g);
  h.add(own);
  return h.h;
}

TEST(WalkerPin, ABusyCityEndsInTheRecordedState) {
  struct Case {
    bool extras;
    std::uint64_t hash;
  } cases[] = {{false, 0x1993418eea3fe9bull}, {true, 0x34dc8984de2e0c2full}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.extras);
    BusyCity c(k.extras);
    for (int t = 0; t < 2500; ++t) {
      if (k.extras && t == 700) {
        // The map changes under the walkers: pavements close, a wall rises.
        core::CellMap& map = c.w.map;
        for (std::uint32_t x = 0; x < 200; x += 3) {
          map.cell_at(x, 40)->road_flags = 0;
          map.note_walk_change(*map.cell_at(x, 40));
        }
        for (std::uint32_t y = 0; y < 160; y += 7) {
          map.cell_at(60, y)->shape = 255;
          map.note_walk_change(*map.cell_at(60, y));
        }
        core::CellProp wall;
        wall.sprite = 28;
        wall.sub_x = 90;
        wall.sub_y = 48;
        map.add_prop(*map.cell_at(100, 80), wall);
      }
      c.tick();
    }
    // Busy indeed: people keep arriving and being sent on.
    EXPECT_GT(c.arrivals, 200u);
    EXPECT_EQ(state_hash(c), k.hash) << std::hex << state_hash(c);
  }
}

}  // namespace
}  // namespace vyr::test
