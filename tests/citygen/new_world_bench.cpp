// Whole new cities: the layout with the gangs, headquarters and every person
// on top of it, at the default size and at the largest, from the same tables
// as the layout benchmark plus names and appearance tables.
#include <benchmark/benchmark.h>

#include <optional>

#include "citygen/new_world.h"
#include "core/world/name_pool.h"
#include "tests/citygen/citygen_fixture.h"

namespace {

using namespace vyr;

void whole_city(benchmark::State& state) {
  core::CityParams params;
  params.width = static_cast<int>(state.range(0));
  params.height = static_cast<int>(state.range(1));
  const data::EconomicModel economy = test::full_economy();
  const core::LocationTable table = test::usable_locations();
  data::NamePool names;
  for (int g = 0; g < 14; ++g) {
    data::NameGroup group;
    for (int i = 0; i < 20; ++i) {
      group.male_first.push_back("M" + std::to_string(i));
      group.female_first.push_back("F" + std::to_string(i));
      group.surnames.push_back("S" + std::to_string(i));
    }
    names.groups.push_back(group);
  }
  core::AppearanceTables looks;
  for (int c = 0; c < 16; ++c) looks.classes.push_back({{1, 2}, {3}});
  for (int k = 0; k < 4; ++k) looks.looks.push_back({2, 3, 4, 5, 0});
  looks.sprite_sets.push_back({{10, 11, 12}, {40}});
  params.appearance_tables = &looks;
  const std::vector<std::string> avenues{"Elm", "Oak"}, streets{"First", "Second"};
  std::uint32_t seed = 1;
  std::size_t persons = 0;
  for (auto _ : state) {
    params.seed = 1 + seed++ % 16;
    std::optional<core::GeneratedCity> city;
    core::populate_new_world(city, params, economy, table, &names, avenues, streets, nullptr, nullptr, nullptr,
                             nullptr);
    if (!city) state.SkipWithError("generation failed");
    persons += city ? city->persons.size() : 0;
  }
  benchmark::DoNotOptimize(persons);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(whole_city)->Args({40, 32})->Args({128, 128})->Unit(benchmark::kMillisecond);

}  // namespace
