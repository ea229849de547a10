// A generated city left to itself for 200 weeks: the weekly population
// top-up thins out the free residents and puts new ones in their place, so
// once the pedestrians have reached their cap the entity store and the save
// keep their size instead of growing with every week.
#include <gtest/gtest.h>

#include <algorithm>

#include "save/save_stream.h"
#include "save/save_world.h"
#include "tests/game/citygen/install_tables.h"

namespace vyr::game {
namespace {

TEST(PopulationUpkeep, TwoHundredWeeksKeepTheEntityStoreAndTheSaveBounded) {
  test::InstallTables tables;
  tables.load_quietly();
  core::World world;
  ASSERT_TRUE(tables.install_seed(world, 1));
  auto save_size = [&] { return core::build_save_stream(world, "upkeep", nullptr, core::kSaveFormatVersion).size(); };

  // The pedestrians grow to their cap over the first weeks.
  constexpr int kSettled = 20;
  for (int week = 0; week < kSettled; ++week) world.roll_week();
  const std::size_t settled_count = world.entities.size();
  const std::size_t settled_save = save_size();
  const std::size_t settled_history = world.week_history.size();
  const std::size_t settled_musters = world.muster.musters.size();
  for (int week = kSettled; week < 200; ++week) {
    world.roll_week();
  }
  EXPECT_LE(world.entities.size(), settled_count + settled_count / 50);
  const std::vector<std::uint8_t> saved =
      core::build_save_stream(world, "upkeep", nullptr, core::kSaveFormatVersion);
  // The weekly history gains a record a week (up to its cap): 24 bytes and
  // one 8-byte figure per gang in the save, and in "v22" a length and the
  // record's seven further series (36 bytes per gang).
  const std::size_t history_growth =
      (world.week_history.size() - settled_history) * (24 + 8 * world.gangs.size() + 4 + 36 * world.gangs.size());
  // Muster records still gather slowly over the weeks (a few a month), and
  // each saves its rows' target grids, a map's worth of bits apiece.
  std::size_t muster_growth = 0;
  for (std::size_t m = settled_musters; m < world.muster.musters.size(); ++m) {
    for (const core::PlannedRow& row : world.muster.musters[m].rows) {
      if (!row.order.payload.bytes.empty()) muster_growth += 16 + row.order.payload.bytes.size();
    }
  }
  EXPECT_LE(saved.size(), settled_save + settled_save / 20 + history_growth + muster_growth);
  // A loaded game goes on reusing slots (loaded into a world built from the
  // same city, as the game loads a save).
  core::World loaded;
  ASSERT_TRUE(tables.install_seed(loaded, 1));
  ASSERT_TRUE(core::load_world_bytes(loaded, "upkeep", saved));
  for (int week = 0; week < 20; ++week) loaded.roll_week();
  EXPECT_LE(loaded.entities.size(), settled_count + settled_count / 50);
  // A freed slot leaves the pools; only this week's removals still wait on
  // the removed list.
  for (const std::uint32_t id : world.street_pool) {
    const bool waiting = std::find(world.removed_ids.begin(), world.removed_ids.end(), id) != world.removed_ids.end();
    EXPECT_TRUE(world.entities.find(id)->category == core::kCategoryPerson || waiting) << id;
  }
}

}  // namespace
}  // namespace vyr::game
