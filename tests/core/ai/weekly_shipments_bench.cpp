// The weekly shipments on the default city: four gangs, each with thirty
// premises (stills, presses, outlets and others) and three warehouses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/economy/economy_model.h"
#include "core/world/cell_ops.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

constexpr int kPremisesPerGang = 30;
constexpr int kWarehousesPerGang = 3;
// Dealt out by i % 5, so thirty premises make six rounds: six each of types 8, 2 and 3, and twelve
// of type 12.
constexpr std::uint8_t kTypes[] = {8, 2, 12, 12, 3};

void BM_PlanWeeklyShipments(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city();
  core::World& w = *city.world;
  // SkipWithError only marks the run as failed and does not leave the function, so the return is
  // what keeps the empty map from being used below.
  if (!w.map.has_value()) {
    state.SkipWithError("the default city has no map");
    return;
  }
  // The city is built without the economy's tables; the small model gives
  // the rows the shipments read.
  if (w.economic_model == nullptr) w.economic_model = std::make_unique<core::EconomyModel>(test::small_economy());
  core::EconomyModel& model = *w.economic_model;
  if (model.business_rows.size() > 12) model.business_rows[12].figures = {4, 1, 0, 0, 1, 0};
  if (core::EconomyModel::BusinessRow* other = model.business_row(3)) other->figures = {2, 0, 0, 1, 0, 0};
  if (core::EconomyModel::SiteRow* wh = model.site_row(model.warehouse_row)) wh->capacity = 40;

  std::vector<core::Cell*> premises;
  std::size_t next = 0;
  // Hands out usable cells in destination order. Both loops below share the next index, so no list
  // entry is used twice. An entry packs x in the low 16 bits and y in the high ones: 0x00050007 is
  // cell (7, 5). Null means the list is spent, and later gangs then get fewer holders.
  const auto take = [&]() -> core::Cell* {
    while (next < city.destinations.size()) {
      const std::uint32_t p = city.destinations[next++];
      core::Cell* c = w.map->cell_at(p & 0xFFFFu, p >> 16);
      if (c != nullptr && !c->is_building_part()) return c;
    }
    return nullptr;
  };
  for (std::int32_t g = 0; g < 4; ++g) {
    for (int i = 0; i < kPremisesPerGang; ++i) {
      core::Cell* c = take();
      if (c == nullptr) break;
      c->has_premises = 1;
      c->premises.type = kTypes[i % 5];
      c->premises.owner_gang = static_cast<std::int8_t>(g);
      c->premises.setup_state = 0;
      c->manager_id = 1;
      c->set_kept_running(true);
      premises.push_back(c);
    }
    for (int i = 0; i < kWarehousesPerGang; ++i) {
      core::Cell* c = take();
      if (c == nullptr) break;
      w.map->set_kind(*c, 6);
      core::set_cell_gang(*w.map, *c, g);
      c->closed_weeks = 0;
      c->manager_id = 1;
      c->set_kept_running(true);
    }
  }
  // The refill and the clearing are part of the measured time. They must stay in the loop, since
  // planning takes stock from the premises and adds to the shipment lists.
  for (auto _ : state) {
    // Every producer and outlet starts the week with goods to move.
    for (core::Cell* c : premises) {
      c->premises.stock_main = c->premises.type == 12 ? 1500 : 2750;
      c->premises.stock_press = c->premises.type == 2 ? 1200 : 0;
    }
    for (core::GangRecord& g : w.gangs) g.goods.shipments.clear();
    w.plan_weekly_shipments();
    // Makes the compiler treat memory as read here, so the planned writes cannot be optimised
    // away.
    benchmark::ClobberMemory();
  }
  // The lists are cleared before each plan, so this counts the loads of the last iteration, not a
  // sum over the run.
  std::size_t loads = 0;
  for (const core::GangRecord& g : w.gangs) loads += g.goods.shipments.size();
  state.counters["loads"] = static_cast<double>(loads);
}
BENCHMARK(BM_PlanWeeklyShipments)->Unit(benchmark::kMillisecond);

}  // namespace
