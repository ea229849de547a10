// The generated cities of the large-city benchmark, every gang member on
// orders, run for a while, must end in exactly the state they always ended
// in. The benchmark cities of the default map never reach what only a
// generated city has in number (long road trips across many blocks,
// hundreds of police officers on the street), so this guards the trip
// planner and the police look against changes of results or draw order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "save/world_hash_hook.h"
#include "tests/game/citygen/install_tables.h"
#include "tests/support/world/ordered_city.h"
#include "tests/support/world/world_pin.h"

namespace vyr::test {
namespace {

constexpr int kTicks = 300;

struct PinCase {
  int width, height;
  std::uint64_t pinned;
};

class GeneratedCityPin : public testing::TestWithParam<PinCase> {};

TEST_P(GeneratedCityPin, EndsWhereItAlwaysEnded) {
  const PinCase& c = GetParam();
  InstallTables tables;
  core::CityParams params;
  params.seed = 1;
  params.width = c.width;
  params.height = c.height;
  const char* why = nullptr;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::unique_ptr<core::World> world = tables.generated_world(params, why);
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  ASSERT_NE(world, nullptr) << why;
  core::install_section_hasher(*world);
  OrderedCity city(std::move(world));
  ASSERT_FALSE(city.members.empty());
  for (int t = 0; t < kTicks; ++t) city.tick();
  EXPECT_EQ(world_pin_hash(*city.world), c.pinned) << std::hex << world_pin_hash(*city.world);
}

INSTANTIATE_TEST_SUITE_P(BenchmarkSizes, GeneratedCityPin,
                         testing::Values(PinCase{40, 32, 0xcf02cf685cf16ddaull}, PinCase{128, 128, 0xfc51b44c103f37eeull}),
                         [](const testing::TestParamInfo<PinCase>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace vyr::test
