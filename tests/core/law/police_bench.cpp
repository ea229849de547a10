// The police force on the default city with a precinct of 400 officers:
// the weekly passes (upkeep and deployment), and whole ticks of the ordered
// city with that force on duty and 16 car crews (and two raid squads out),
// against the same city without a force.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/ordered_city.h"

namespace {

using vyr::core::Entity;
using vyr::core::World;

constexpr int kOfficers = 400;
constexpr int kPatrolCars = 16;

// The business table the deployment needs to post door guards and form the
// car crews: every row puts one guard at the door.
const std::vector<vyr::data::BusinessType>& business_rows() {
  static const std::vector<vyr::data::BusinessType> rows = [] {
    std::vector<vyr::data::BusinessType> out(200);
    for (vyr::data::BusinessType& r : out) {
      r.mn_pl_g = 0;
      r.mx_pl_g = 2;
      r.mn_pl_p = 0;
      r.mx_pl_p = 2;
      r.fbi_grd = 0;
    }
    for (std::size_t k = 0; k < 15; ++k) out[k].fbi_grd = 1;
    return out;
  }();
  return rows;
}

// A precinct on a walkable cell near the city's middle with its officers on
// it and the patrol cars beside it, deployed once.
void add_force(World& w) {
  const vyr::core::CellMap& m = *w.city_map();
  std::uint16_t px = 0, py = 0;
  for (std::uint32_t r = 0; r < 40; ++r) {
    const std::uint32_t x = m.width_cells() / 2 + r, y = m.height_cells() / 2;
    if (w.movement.cell_walkable(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))) {
      px = static_cast<std::uint16_t>(x);
      py = static_cast<std::uint16_t>(y);
      break;
    }
  }
  w.business_table = &business_rows();
  w.precincts = {{px, py, kOfficers}};
  const std::uint64_t first = w.entities.size();
  for (int k = 0; k < kPatrolCars; ++k) {
    Entity car;
    car.category = vyr::core::kCategoryVehicle;
    car.subtype = 13;
    car.entity_class = 252;
    car.tag = 0xFB000000u + static_cast<std::uint32_t>(k);
    car.x = px;
    car.y = py;
    w.entities.append(car);
  }
  w.attach_new_persons(first);
  w.deploy_police();
}

void BM_WeeklyPolicePasses(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  World& w = *city.world;
  add_force(w);
  for (auto _ : state) {
    w.weekly_force_upkeep();
    w.deploy_police();
    benchmark::DoNotOptimize(w.post_of.size());
  }
  state.SetLabel("ms per rollover, 400 officers");
}
BENCHMARK(BM_WeeklyPolicePasses)->Unit(benchmark::kMillisecond)->Iterations(5);

// Two business sites in map order for the raid squads.
std::vector<vyr::core::CellPos> raid_sites(const World& w) {
  std::vector<vyr::core::CellPos> out;
  for (const vyr::core::Cell& c : w.map->cells) {
    if (out.size() == 2) break;
    if (vyr::core::business_use_code(c) && !c.is_building_part()) out.push_back({c.x, c.y});
  }
  return out;
}

// Ticks per second of the ordered city, without a force (range 0), with
// the force on duty (range 1), and with it and two raid squads out, each
// sent again when it has disbanded (range 2).
void BM_OrderedCityTicks(benchmark::State& state) {
  vyr::test::OrderedCity city;
  World& w = *city.world;
  if (state.range(0) != 0) add_force(w);
  const std::vector<vyr::core::CellPos> sites = state.range(0) == 2 ? raid_sites(w) : std::vector<vyr::core::CellPos>{};
  std::size_t squads = 0;
  for (auto _ : state) {
    for (const vyr::core::CellPos& p : sites) {
      w.form_raid_squad(static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.y), 0, 1);
    }
    squads = std::max(squads, w.raids.squads.size());
    city.tick();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["squads"] = static_cast<double>(squads);
  state.SetLabel(state.range(0) == 0   ? "ticks, no police force"
                 : state.range(0) == 1 ? "ticks, 400 officers and 16 car crews"
                                       : "ticks, 400 officers, 16 car crews and two raid squads");
}
BENCHMARK(BM_OrderedCityTicks)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
