#pragma once
// The synthetic install's tables, loaded once, and seeded cities generated
// from them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "citygen/install_city.h"
#include "citygen/new_world.h"
#include "core/world/world.h"
#include "data/tables/economic_model.h"
#include "game/assets/app_assets.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace vyr::test {

struct InstallTables {
  TempDir dir;
  game::AppAssets assets;
  data::EconomicModel economy;
  std::vector<std::string> avenues, streets;

  // Writes the install and loads its tables (the loaders print their lines).
  void load() {
    write_synth_install(dir.path());
    assets.load(dir.path());
    const std::string data_folder = (dir.path() / "Data").string();
    economy = data::load_economic_model(data_folder, nullptr);
    core::read_street_tables(data_folder, avenues, streets);
  }

  // The same, with the loaders' lines kept off the test's output.
  void load_quietly() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    load();
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }

  void generate(std::optional<core::GeneratedCity>& city, const core::CityParams& params) const {
    core::populate_new_world(city, params, economy, *assets.location_table, assets.names ? &*assets.names : nullptr,
                             avenues, streets, assets.constants ? &*assets.constants : nullptr,
                             assets.char_generation ? &*assets.char_generation : nullptr,
                             assets.crime ? &*assets.crime : nullptr,
                             assets.business_suspicion ? &*assets.business_suspicion : nullptr);
  }

  // Generates the city of the seed and installs it into the world with the
  // tables it reads; false when either step fails.
  bool install_seed(core::World& world, std::uint32_t seed) const {
    core::CityParams params;
    params.seed = seed;
    std::optional<core::GeneratedCity> city;
    generate(city, params);
    if (!city.has_value()) return false;
    lend_tables(world);
    return core::install_generated_city(world, *city, core::GameSetup{}, std::nullopt);
  }

  // Loads the tables and generates the seeded city: null, or why either
  // failed.
  const char* load_and_generate(std::optional<core::GeneratedCity>& city, const core::CityParams& params) {
    load();
    if (!assets.location_table) return "no location table";
    generate(city, params);
    return city ? nullptr : "generation failed";
  }

  // The city of the parameters generated, installed into a new world with
  // the tables it reads and its systems anchored; null, and why, when a
  // step fails.
  std::unique_ptr<core::World> generated_world(const core::CityParams& params, const char*& why) {
    std::optional<core::GeneratedCity> generated;
    why = load_and_generate(generated, params);
    if (why != nullptr) return nullptr;
    auto world = std::make_unique<core::World>();
    lend_tables(*world);
    if (!core::install_generated_city(*world, *generated, core::GameSetup{}, std::nullopt)) {
      why = "install failed";
      return nullptr;
    }
    world->reanchor_systems();
    return world;
  }

  // The hood list and the character-generation table the world reads.
  void lend_tables(core::World& world) const {
    if (assets.hoods) world.hood_records = &assets.hoods->rows;
    if (assets.char_generation) world.char_generation = &*assets.char_generation;
  }
};

}  // namespace vyr::test
