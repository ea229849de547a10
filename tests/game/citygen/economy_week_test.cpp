// A generated city's first week, headless: the economy phase records what
// its legal businesses traded.
#include <gtest/gtest.h>

#include <optional>

#include "citygen/install_city.h"
#include "tests/game/citygen/install_tables.h"

namespace vyr::game {
namespace {

TEST(EconomyWeek, AGeneratedCitysWeekTradesItsBusinesses) {
  test::InstallTables tables;
  tables.load_quietly();
  ASSERT_TRUE(tables.economy.ok);
  core::CityParams params;
  params.seed = 1;
  std::optional<core::GeneratedCity> city;
  tables.generate(city, params);
  ASSERT_TRUE(city.has_value());
  core::World world;
  // The world receives pointers into the tables, not copies, so the tables must outlive it; being
  // declared first, they are destroyed last.
  tables.lend_tables(world);
  ASSERT_TRUE(core::install_generated_city(world, *city, core::GameSetup{}, std::nullopt));
  // The whole week is ticked through before the roll, which then takes the week number from 0 to
  // 1.
  world.run_ticks(static_cast<std::int32_t>(world.week_length));
  world.roll_week();
  ASSERT_EQ(world.week, 1u);
  const core::EconomyWeek& e = world.economy_week;
  EXPECT_EQ(e.week, 1);
  EXPECT_GT(e.legal_count, 0);
  EXPECT_EQ(e.legal_net, e.legal_income - e.legal_cost);
  // Both lists hold one entry for each gang, matching the length of the world's own gang list.
  EXPECT_EQ(e.gang_cash_flow.size(), world.gangs.size());
  EXPECT_EQ(e.gang_lanes.size(), world.gangs.size());
}

}  // namespace
}  // namespace vyr::game
