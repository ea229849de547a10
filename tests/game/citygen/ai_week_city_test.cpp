// The computer gangs' weekly phase on a generated city: four weeks stepped
// headless, each week planned by every computer gang, the same from one
// seed every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/world/state_hash.h"
#include "save/world_hash_hook.h"
#include "tests/game/citygen/install_tables.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::game {
namespace {

constexpr std::uint32_t kWeeks = 4;

// The world of seed 1 stepped four weeks, the first planned as the first
// pump plans it; its fingerprint at the end.
std::uint64_t four_weeks(const test::InstallTables& tables) {
  core::World world;
  if (!tables.install_seed(world, 1)) return 0;
  core::install_section_hasher(world);
  world.set_up_officials();
  world.run_ai_week();
  for (std::uint32_t w = 1; w < kWeeks; ++w) {
    world.run_ticks(static_cast<std::int32_t>(world.week_length));
    world.roll_week();
  }
  return core::state_fingerprint(world);
}

int four_weeks_body() {
  test::InstallTables tables;
  tables.load_quietly();
  core::World probe;
  if (!tables.install_seed(probe, 1)) return 2;
  std::string computers;
  for (std::size_t g = 0; g < probe.gangs.size() && g < 4; ++g) {
    if (probe.gangs[g].human == 0 && probe.gangs[g].active != 0) computers += static_cast<char>('0' + g);
  }
  std::fprintf(stdout, "computer gangs %s\n", computers.c_str());
  std::fprintf(stdout, "fingerprint %llx\n", static_cast<unsigned long long>(four_weeks(tables)));
  std::fflush(stdout);
  std::fflush(stderr);
  return 0;
}
const test::FreshChild kFourWeeks("ai_four_weeks", &four_weeks_body);

// The child steps with the log on, this process with it off: one seed
// gives one world either way.
TEST(AiWeekCity, EveryComputerGangPlansEveryWeekAndOneSeedGivesOneWorld) {
  const test::ProcessResult r = test::run_fresh("ai_four_weeks", std::filesystem::temp_directory_path(),
                                                {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::size_t at = r.out.find("computer gangs ");
  const std::size_t print = r.out.find("fingerprint ");
  ASSERT_NE(at, std::string::npos) << r.out;
  ASSERT_NE(print, std::string::npos) << r.out;
  const std::string computers = r.out.substr(at + 15, r.out.find('\n', at) - at - 15);
  ASSERT_FALSE(computers.empty());
  for (const char g : computers) {
    for (std::uint32_t w = 0; w < kWeeks; ++w) {
      const std::string entry = "plan entry: g" + std::string(1, g) + " wk " + std::to_string(w) + " ";
      EXPECT_NE(r.err.find(entry), std::string::npos) << entry;
    }
    const std::string bind = "ai bind: g" + std::string(1, g) + " avail ";
    std::uint32_t binds = 0;
    for (std::size_t k = r.err.find(bind); k != std::string::npos; k = r.err.find(bind, k + 1)) ++binds;
    EXPECT_EQ(binds, kWeeks) << bind;
  }

  test::InstallTables tables;
  tables.load_quietly();
  const std::uint64_t here = four_weeks(tables);
  ASSERT_NE(here, 0u);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%llx", static_cast<unsigned long long>(here));
  EXPECT_EQ(r.out.substr(print + 12, r.out.find('\n', print) - print - 12), shown);
}

}  // namespace
}  // namespace vyr::game
