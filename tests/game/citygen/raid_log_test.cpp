// The raid squads' log on a generated city: with the simulation log on and
// the raid knob set, a raid is planted, formed, dwells, executes and
// disbands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "citygen/install_city.h"
#include "tests/game/citygen/install_tables.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::game {
namespace {

// The knob and the log switch are read once per process: the raid runs in
// a fresh child. It generates seed 1, sets the officials up (the precinct
// is filled), launches the week's raids and ticks until the squad has gone home (two weeks at most).
int raid_child_body() {
  test::InstallTables tables;
  tables.load_quietly();
  core::CityParams params;
  params.seed = 1;
  std::optional<core::GeneratedCity> city;
  tables.generate(city, params);
  if (!city) return 2;
  core::World world;
  tables.lend_tables(world);
  if (!core::install_generated_city(world, *city, core::GameSetup{}, std::nullopt)) return 2;
  world.set_up_officials();
  // The synthetic install's tables list no business types: give the model
  // the fifteen, open on any land, so the knob can set premises up.
  world.economic_model->business_rows.resize(15);
  for (core::EconomyModel::BusinessRow& row : world.economic_model->business_rows) row.highest_level = 255;
  world.launch_weekly_raids();
  const bool formed = !world.raids.squads.empty();
  for (int t = 0; t < 2 * static_cast<int>(core::World::kWeekLength) && formed && !world.raids.squads.empty(); ++t) {
    world.run_sim_tick(1);
  }
  std::fprintf(stdout, "squads left %zu\n", world.raids.squads.size());
  std::fflush(stdout);
  std::fflush(stderr);
  return formed ? 0 : 3;
}
const test::FreshChild kRaidChild("police_raid", &raid_child_body);

TEST(RaidLog, AForcedRaidOnAGeneratedCityLogsEveryStep) {
  const test::ProcessResult r =
      test::run_fresh("police_raid", std::filesystem::temp_directory_path(),
                      {{"VYR_SIM_DEBUG", "1"}, {"VYR_QA_FORCE_RAID", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  std::string raid_lines;
  for (std::size_t at = r.err.find("police-raid:"); at != std::string::npos; at = r.err.find("police-raid:", at + 1)) {
    raid_lines += r.err.substr(at, r.err.find('\n', at) - at) + "\n";
  }
  ASSERT_EQ(r.exit_code, 0) << raid_lines;
  for (const char* line : {"police-raid: QA force knob planted premises", "police-raid: squad 1 formed at station",
                           "police-raid: squad 1 raids (", "police-raid: squad 1 executes at (",
                           "police-raid: squad 1 disbands ("}) {
    EXPECT_NE(raid_lines.find(line), std::string::npos) << line << "\n" << raid_lines;
  }
  EXPECT_NE(r.out.find("squads left 0"), std::string::npos) << r.out;
  std::printf("%s", raid_lines.c_str());
}

}  // namespace
}  // namespace vyr::game
