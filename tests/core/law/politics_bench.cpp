// The weekly politics on the default city with all four gangs in a running
// race, and the campaign polls on a default-size (40 x 32) and the largest
// (128 x 128) map.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_map.h"

namespace {

using vyr::core::CityHall;
using vyr::core::World;

// Every gang enters the race the officials have started.
void race_of_four(World& w) {
  w.begin_election_race(false);
  CityHall& h = w.city_hall;
  for (int g = 0; g < 4; ++g) {
    h.in_race[g] = 1;
    vyr::core::add_race_gang(h, g);
  }
}

// The race held at its second week, so every pass counts the polls and
// none reaches election day.
void hold_at_week_two(CityHall& h) {
  h.race_week = 2;
  h.hold_count = 0;
  h.term_weeks = 4;
}

void BM_WeeklyPolitics(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  World& w = *city.world;
  race_of_four(w);
  for (auto _ : state) {
    hold_at_week_two(w.city_hall);
    w.run_weekly_politics();
    benchmark::DoNotOptimize(w.city_hall.polls);
  }
  state.SetLabel("ms per rollover");
}
BENCHMARK(BM_WeeklyPolitics)->Unit(benchmark::kMillisecond);

void run_campaign(benchmark::State& state, World& w) {
  for (auto _ : state) {
    w.update_campaign();
    benchmark::DoNotOptimize(w.city_hall.polls);
  }
}

void BM_UpdateCampaign40x32(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  race_of_four(*city.world);
  run_campaign(state, *city.world);
}
BENCHMARK(BM_UpdateCampaign40x32)->Unit(benchmark::kMillisecond);

// The largest map with each gang holding a fifth of the blocks, every
// inner cell of them a shop it owns.
void BM_UpdateCampaign128x128(benchmark::State& state) {
  World w;
  vyr::test::install_map(w, vyr::test::make_test_map(128, 128));
  w.gangs.resize(4);
  for (vyr::core::GangRecord& g : w.gangs) g.active = 1;
  vyr::core::CellMap& map = *w.map;
  for (std::uint32_t by = 0; by < map.blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < map.blocks_w; ++bx) {
      const std::uint32_t g = (bx * 7 + by * 3) % 5;
      if (g == 4) continue;
      for (std::uint32_t dy = 1; dy <= 3; ++dy) {
        for (std::uint32_t dx = 1; dx <= 3; ++dx) {
          vyr::core::Cell& c = *map.cell_at(bx * 5 + dx, by * 5 + dy);
          map.set_kind(c, 2);
          vyr::core::set_cell_gang(map, c, static_cast<std::int32_t>(g));
        }
      }
    }
  }
  CityHall& h = w.city_hall;
  h.principal1 = w.entities.append(vyr::test::person(-1, 21));
  h.principal2 = w.entities.append(vyr::test::person(-1, 21));
  for (int g = 0; g < 4; ++g) vyr::core::add_race_gang(h, g);
  run_campaign(state, w);
}
BENCHMARK(BM_UpdateCampaign128x128)->Unit(benchmark::kMillisecond);

}  // namespace
