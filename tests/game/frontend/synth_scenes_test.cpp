// The synthetic install's default start: Scene1 carries traffic on its
// streets, cars and pedestrians that the import places on street cells and
// the simulation moves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/app_config.h"
#include "app/settings.h"
#include "core/movement/movement_system.h"
#include "core/movement/traffic_system.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/frontend/game_session.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

TEST(SynthScenes, Scene1StartsWithCarsAndPedestriansThatMove) {
  test::TempDir dir;
  test::TempDir work;
  AppAssets assets;
  Settings settings(work.path() / "settings.ini");
  AppConfig config;
  config.game_root = dir.path();
  core::World world;
  Commands commands{world, nullptr};
  // Keeps whatever the install writer, the loader and the session print out of the test's output.
  // Both captures end before the start result is checked.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  test::write_synth_install(dir.path());
  ASSERT_TRUE(assets.load(dir.path()));
  GameSession session(world, commands, config.game_root, assets, settings, config);
  session.language_probe = [] { return false; };
  const StartResult started = session.start_key("Scene1", 1, 1, "J. Doe");
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(started.ok);
  const core::CellMap& map = *world.city_map();

  struct Place {
    std::uint32_t id;
    std::uint16_t x, y;
    std::uint8_t sub_x, sub_y;
  };
  std::vector<Place> cars;
  int pedestrians = 0;
  for (std::size_t i = 0; i < world.entities.entities.size(); ++i) {
    const core::Entity& e = world.entities.entities[i];
    if (e.entity_class != 15) continue;
    const core::Cell* cell = map.cell_at(e.x, e.y);
    // Must stay fatal, since the next lines read through the pointer.
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->kind, 0) << "unit " << i + 1 << " stands inside a building";
    if (e.category == core::kCategoryVehicle) {
      EXPECT_TRUE(core::road_cell(cell)) << "car " << i + 1;
      // Entity ids count from one, so index i is stored as i + 1 for the find() call after the
      // run.
      cars.push_back({static_cast<std::uint32_t>(i + 1), e.x, e.y, e.sub_x, e.sub_y});
    } else if (e.category == core::kCategoryPerson && e.subtype == 16) {
      // On the footway half of a street cell.
      ASSERT_LT(cell->shape, core::kPavementQuadrants.size());
      // The cell's shape selects a mask of footway quadrants, and the position inside the cell
      // must fall in one of them. The bounds check above has to come first, as shape is used as an
      // index.
      EXPECT_NE(core::kPavementQuadrants[cell->shape] & core::quadrant_bit(e.sub_x, e.sub_y), 0)
          << "pedestrian " << i + 1 << " walks on the road";
      ++pedestrians;
    }
  }
  EXPECT_GE(cars.size(), 4u);
  EXPECT_GE(pedestrians, 8);

  // The starting positions were copied into `cars` beforehand, because the run changes the
  // entities themselves.
  world.run_ticks(600);
  int moved = 0;
  for (const Place& p : cars) {
    const core::Entity* e = world.entities.find(p.id);
    // A car that no longer exists after the run yields null and is not counted. A shift within the
    // same cell does count as movement.
    if (e != nullptr && (e->x != p.x || e->y != p.y || e->sub_x != p.sub_x || e->sub_y != p.sub_y)) ++moved;
  }
  // One is enough, so cars that happen to be held up do not fail the test.
  EXPECT_GE(moved, 1);
}

}  // namespace
}  // namespace vyr::game
