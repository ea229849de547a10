// A generated city installed into the world: two builds of seed 1 from the
// synthetic install's tables end in the same state.
#include <gtest/gtest.h>

#include <optional>

#include "citygen/install_city.h"
#include "save/world_hash_hook.h"
#include "tests/game/citygen/install_tables.h"

namespace vyr::game {
namespace {

// Every call generates afresh from seed 1; the result stays empty when generation fails, so the
// caller checks it before use.
std::optional<core::GeneratedCity> seed_one(const test::InstallTables& tables) {
  core::CityParams params;
  params.seed = 1;
  std::optional<core::GeneratedCity> city;
  tables.generate(city, params);
  return city;
}

TEST(NewGameBuild, SeedOneBuildsTheSameWorldTwice) {
  test::InstallTables tables;
  tables.load_quietly();
  ASSERT_TRUE(tables.economy.ok);
  ASSERT_TRUE(tables.assets.location_table.has_value());
  std::uint64_t fingerprints[2] = {};
  std::size_t sizes[2] = {};
  // Each run has its own city and world, and only the loaded tables are shared between them.
  for (int run = 0; run < 2; ++run) {
    std::optional<core::GeneratedCity> city = seed_one(tables);
    ASSERT_TRUE(city.has_value());
    // Both values are read before the install, so the checks below hold it to what the generator
    // produced.
    const std::size_t generated = city->persons.size();
    const std::uint8_t diligence = city->police_diligence;
    core::World world;
    core::install_section_hasher(world);
    tables.lend_tables(world);
    core::GameSetup setup;
    ASSERT_TRUE(core::install_generated_city(world, *city, setup, std::nullopt));
    ASSERT_NE(world.city_map(), nullptr);
    EXPECT_EQ(world.map->blocks_w, 40u);
    // A lower bound, because the world may hold more entities than the generated persons.
    EXPECT_GE(world.entities.size(), generated);
    EXPECT_FALSE(world.precincts.empty());
    EXPECT_FALSE(world.post_of.empty());
    EXPECT_EQ(world.justice.fbi_zeal, diligence);
    EXPECT_EQ(world.city_hall.hall_gang, -1);
    // Without a hood table lend_tables leaves the world's hood list unset, so the pool is checked
    // only when the table was loaded.
    if (tables.assets.hoods) {
      EXPECT_FALSE(world.hood_pool.empty());
    }
    EXPECT_GE(world.landmarks[0].x, 0);
    EXPECT_FALSE(world.incident_stations.stations.empty());
    EXPECT_EQ(world.entities.synthetic_count, world.incident_stations.units.size());
    fingerprints[run] = core::state_fingerprint(world);
    sizes[run] = world.entities.size();
  }
  // Two zero fingerprints would also compare equal, so zero is ruled out first.
  EXPECT_NE(fingerprints[0], 0u);
  EXPECT_EQ(fingerprints[0], fingerprints[1]);
  EXPECT_EQ(sizes[0], sizes[1]);
}

}  // namespace
}  // namespace vyr::game
