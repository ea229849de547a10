// A generated city installed into the world: two builds of seed 1 from the
// synthetic install's tables end in the same state.
#include <gtest/gtest.h>

#include <optional>

#include "citygen/install_city.h"
#include "citygen/new_world.h"
#include "data/tables/economic_model.h"
#include "game/assets/app_assets.h"
#include "save/world_hash_hook.h"
#include "tests/support/install/synth_install.h"
#include "tests/support/temp_dir.h"

namespace vyr::game {
namespace {

struct InstallTables {
  test::TempDir dir;
  AppAssets assets;
  data::EconomicModel economy;
  std::vector<std::string> avenues, streets;

  InstallTables() {
    test::write_synth_install(dir.path());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    assets.load(dir.path());
    const std::string data_folder = (dir.path() / "Data").string();
    economy = data::load_economic_model(data_folder, nullptr);
    core::read_street_tables(data_folder, avenues, streets);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }

  std::optional<core::GeneratedCity> generate(std::uint32_t seed) const {
    core::CityParams params;
    params.seed = seed;
    std::optional<core::GeneratedCity> city;
    core::populate_new_world(city, params, economy, *assets.location_table, assets.names ? &*assets.names : nullptr,
                             avenues, streets, assets.constants ? &*assets.constants : nullptr,
                             assets.char_generation ? &*assets.char_generation : nullptr,
                             assets.crime ? &*assets.crime : nullptr,
                             assets.business_suspicion ? &*assets.business_suspicion : nullptr);
    return city;
  }

  void prepare(core::World& world) const {
    core::install_section_hasher(world);
    if (assets.hoods) world.hood_records = &assets.hoods->rows;
    if (assets.char_generation) world.char_generation = &*assets.char_generation;
  }
};

TEST(NewGameBuild, SeedOneBuildsTheSameWorldTwice) {
  InstallTables tables;
  ASSERT_TRUE(tables.economy.ok);
  ASSERT_TRUE(tables.assets.location_table.has_value());
  std::uint64_t fingerprints[2] = {};
  std::size_t sizes[2] = {};
  for (int run = 0; run < 2; ++run) {
    std::optional<core::GeneratedCity> city = tables.generate(1);
    ASSERT_TRUE(city.has_value());
    const std::size_t generated = city->persons.size();
    const std::uint8_t diligence = city->police_diligence;
    core::World world;
    tables.prepare(world);
    core::GameSetup setup;
    ASSERT_TRUE(core::install_generated_city(world, *city, setup, std::nullopt));
    ASSERT_NE(world.city_map(), nullptr);
    EXPECT_EQ(world.map->blocks_w, 40u);
    EXPECT_GE(world.entities.size(), generated);
    EXPECT_FALSE(world.precincts.empty());
    EXPECT_FALSE(world.post_of.empty());
    EXPECT_EQ(world.justice.fbi_zeal, diligence);
    EXPECT_EQ(world.city_hall.hall_gang, -1);
    if (tables.assets.hoods) {
      EXPECT_FALSE(world.hood_pool.empty());
    }
    EXPECT_GE(world.landmarks[0].x, 0);
    EXPECT_FALSE(world.incident_stations.stations.empty());
    EXPECT_EQ(world.entities.synthetic_count, world.incident_stations.units.size());
    fingerprints[run] = core::state_fingerprint(world);
    sizes[run] = world.entities.size();
  }
  EXPECT_NE(fingerprints[0], 0u);
  EXPECT_EQ(fingerprints[0], fingerprints[1]);
  EXPECT_EQ(sizes[0], sizes[1]);
}

}  // namespace
}  // namespace vyr::game
