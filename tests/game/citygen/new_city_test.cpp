#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "citygen/new_world.h"
#include "data/tables/economic_model.h"
#include "game/assets/app_assets.h"
#include "game/citygen/citygen_dump.h"
#include "tests/support/install/synth_install.h"
#include "tests/support/temp_dir.h"

namespace vyr::game {
namespace {

struct InstallCity {
  test::TempDir dir;
  AppAssets assets;
  data::EconomicModel economy;
  std::vector<std::string> avenues, streets;
  core::CityParams params;
  std::optional<core::GeneratedCity> city;

  InstallCity() {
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
  void generate() {
    core::populate_new_world(city, params, economy, *assets.location_table, assets.names ? &*assets.names : nullptr,
                             avenues, streets, assets.constants ? &*assets.constants : nullptr,
                             assets.char_generation ? &*assets.char_generation : nullptr,
                             assets.crime ? &*assets.crime : nullptr,
                             assets.business_suspicion ? &*assets.business_suspicion : nullptr);
  }
};

TEST(NewCity, SeedOneFromTheSyntheticInstall) {
  InstallCity c;
  ASSERT_TRUE(c.economy.ok);
  ASSERT_TRUE(c.assets.location_table.has_value());
  c.generate();
  ASSERT_TRUE(c.city.has_value());
  const core::GeneratedCity& city = *c.city;
  std::printf("types %zu gangs %zu persons %zu masters %d civ %d\n", c.economy.business_types.size(), city.gangs.size(),
              city.persons.size(), city.business_masters, city.civilian_count);
  for (const auto& g : city.gangs) std::printf("gang %s hq %d %d\n", g.name.c_str(), g.hq_x, g.hq_y);
  for (const auto& poi : city.pois) std::printf("poi %d\n", poi.kind);
  std::printf("avenues %zu %s\n", c.avenues.size(), city.avenue_names[0].c_str());
}

}  // namespace
}  // namespace vyr::game
