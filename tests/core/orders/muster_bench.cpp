// The muster's tick with 16 crews of six men gathering on the default city,
// and the half-week load of a lieutenant with ten booked rows (the book
// pages ask it every frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/law/crime_type.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

// Collects the ids of living hoods of subtype 29 from every gang, in store order. Ids and not
// indices are returned, because gather and find take ids.
std::vector<std::uint32_t> crew_men(const core::World& w) {
  std::vector<std::uint32_t> men;
  for (std::size_t i = 0; i < w.entities.size(); ++i) {
    const core::Entity& e = w.entities.entities[i];
    if (e.category == core::kCategoryPerson && e.alive != 0 && e.gang >= 0 && e.subtype == 29) {
      men.push_back(core::entity_id(i));
    }
  }
  return men;
}

// Starts sixteen musters, each from the next six men of the list. The modulo keeps the index in
// range, but only a list of 96 or more gives each crew its own men, and an empty list would divide
// by zero.
void gather_all(core::World& w, const std::vector<std::uint32_t>& men) {
  for (int m = 0; m < 16; ++m) {
    std::vector<std::uint32_t> crew;
    for (int k = 0; k < 6; ++k) crew.push_back(men[static_cast<std::size_t>(m * 6 + k) % men.size()]);
    std::vector<core::PlannedRow> rows(1);
    // The single order row is carried by the crew's first man and asks for all six. The 0 passed
    // to gather as head means that no crew head is named.
    rows[0].row = crew[0];
    rows[0].order.kind = core::order_kind::kGuardLocation;
    rows[0].order.men = 6;
    const std::int32_t gang = w.entities.find(crew[0])->gang;
    w.muster.gather(gang, 0, crew, rows, w.entities, w.orders, w.movement, w.rng.get());
  }
}

void BM_MusterTick(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city(60);
  core::World& w = *city.world;
  const std::vector<std::uint32_t> men = crew_men(w);
  // Sixteen crews of six need 96 hoods, so that gather_all never wraps round and enlists a man
  // twice.
  if (men.size() < 96) {
    state.SkipWithError("too few hoods");
    return;
  }
  gather_all(w, men);
  const core::CellMap* map = &*w.map;
  for (auto _ : state) {
    w.muster.tick(w.entities, w.orders, w.movement, w.gangs, map, 24000, 1);
    // Finished musters leave the list and would make later ticks cheaper. Once one has gone, all
    // are dropped and gathered again with the clock stopped, so every timed tick starts with the
    // same load.
    if (w.muster.musters.size() < 16) {
      state.PauseTiming();
      w.muster.musters.clear();
      gather_all(w, men);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MusterTick);

void BM_TeamOrderTime(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city();
  core::World& w = *city.world;
  std::vector<core::CrimeType> table(44);
  // The orders keep a pointer to this local table, so it has to live until the timed loop is over.
  for (core::CrimeType& t : table) t.values[0] = 400;
  w.orders.crime_types = &table;
  // The store's size serves as the mark for nobody found, since no valid index can equal it.
  std::size_t head = w.entities.size();
  for (std::size_t i = 0; i < w.entities.size(); ++i) {
    const core::Entity& e = w.entities.entities[i];
    if (e.category == core::kCategoryPerson && e.alive != 0 && e.gang == 0 && e.subtype == 28) {
      head = i;
      break;
    }
  }
  if (head == w.entities.size()) {
    state.SkipWithError("no lieutenant");
    return;
  }
  const core::Entity& h = w.entities.entities[head];
  w.halted = 1;
  w.plan_lists.resize(w.gangs.size());
  for (int r = 0; r < 10; ++r) {
    core::Order o;
    // Even rows are raids and odd ones collections, five of each, with targets five cells further
    // east per row.
    o.kind = (r % 2) == 0 ? core::order_kind::kRaidBusiness : core::order_kind::kCollectProtection;
    o.target_x = static_cast<std::uint16_t>(h.x + 5 * r);
    o.target_y = h.y;
    if (o.kind == core::order_kind::kCollectProtection) {
      o.payload.reset(w.map->blocks_w, w.map->blocks_h);
      // Collections name blocks of five cells: rows 1, 3, 5, 7 and 9 take the blocks 1, 0, 2, 1
      // and 0 east of the lieutenant's own.
      o.payload.set(h.x / 5 + r % 3, h.y / 5);
    }
    w.plan_lists[0].push_back({core::entity_id(head), o});
  }
  std::int64_t total = 0;
  for (auto _ : state) {
    total += w.team_order_time(0, head, -1);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TeamOrderTime)->Unit(benchmark::kMicrosecond);

}  // namespace
