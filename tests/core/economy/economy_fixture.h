#pragma once
// A small economy for the premises and development tests: eight single-block
// rows (0..7; 4 and 5 are two-cell kinds), four whole-block rows (8..11), a
// warehouse row (12), two soup-kitchen rows (13, 14) and a block-9 row (15),
// and fifteen business rows that accept every level.
#include <cstdint>
#include <vector>

#include <memory>

#include "core/economy/economy_model.h"
#include "core/world/cell_map.h"
#include "core/world/world.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::test {

inline core::EconomyModel small_economy() {
  core::EconomyModel m;
  m.site_rows.resize(16);
  for (std::size_t i = 0; i < m.site_rows.size(); ++i) {
    core::EconomyModel::SiteRow& r = m.site_rows[i];
    r.lowest_level = 0;
    r.highest_level = 255;
    r.shape = 1;
    r.works_weeks = 2;
    r.capacity_base = 100;
    r.base_value = 500;
    r.saturation = 0;
    r.demand = 0;  // nothing fits until a test says so
  }
  m.site_rows[4].shape = 3;
  m.site_rows[5].shape = 3;
  for (std::size_t i = 8; i < 12; ++i) m.site_rows[i].shape = 9;
  m.first_single_row = 0;
  m.single_row_count = 8;
  m.first_whole_row = 8;
  m.whole_row_count = 4;
  m.end_whole_rows = 12;
  m.warehouse_row = 12;
  m.first_soup_kitchen_row = 13;
  m.block9_row = 15;
  m.business_rows.resize(15);
  for (auto& b : m.business_rows) {
    b.lowest_level = 0;
    b.highest_level = 255;
    b.setup_weeks = 3;
  }
  return m;
}

// Lets a row fit any block: its demand well above its saturation.
inline void make_fit(core::EconomyModel& m, std::size_t row) { m.site_rows[row].demand = 1000; }

inline core::Cell& cell_in(core::CellMap& map, std::uint32_t x, std::uint32_t y) { return *map.cell_at(x, y); }

// Makes the cell a lot.
inline core::Cell& make_lot(core::CellMap& map, std::uint32_t x, std::uint32_t y) {
  core::Cell& c = cell_in(map, x, y);
  c.kind = 1;
  c.part_kind = 1;
  c.site_class = 2;
  c.vacant = 1;
  return c;
}

// A world of w x 1 blocks with the small economy and its value handle, a
// scripted generator and four active gangs.
inline void install_small_economy(core::World& world, std::uint32_t w = 1) {
  install_map(world, blank_map(w, 1, std::vector<std::int32_t>(w, 15)));
  world.economic_model = std::make_unique<core::EconomyModel>(small_economy());
  world.value_tables = std::make_unique<core::EconomyValues>();
  world.value_tables->model = world.economic_model.get();
  world.rng = std::make_unique<core::ScriptedRng>();
  world.gangs.resize(4);
  for (core::GangRecord& g : world.gangs) g.active = 1;
}

}  // namespace vyr::test
