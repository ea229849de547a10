#pragma once
// Whole 1998 scenarios and saves written from a generated city: its map as
// section 2, its four gangs with their leaders, lieutenants, men and
// specialists as sections 6 to 9, an economy (section 1), the scenario
// header (25), the cell overlay (12, scenarios only) and the version text
// (24) the dialect sniff reads. The parts are kept apart so a test can
// change one and write the file again.
#include <cstdint>
#include <vector>

#include "citygen/generated_city.h"
#include "core/world/original_sections.h"
#include "data/import/economy_section.h"
#include "synth/import/dat_writer.h"
#include "synth/import/map_writer.h"

namespace vyr::test {

struct ScenarioParts {
  std::uint8_t dialect = 0;
  core::CellMap map;
  MapWriteOptions map_options;  // the map's own map_seed and map_value_b give header bytes 0 and 42
  data::OriginalGangs gangs;
  bool with_economy = true;
  data::OriginalEconomy economy;
  bool with_header = true;
  data::ScenarioHeader header;
  std::vector<OverlayRecord> overlay;  // one per cell of kinds 1 to 10, in the reader's walk order
  bool with_section18 = false;
  data::OriginalSection18 section18;
  std::vector<data::DatSection> extra;  // further sections, written last
};

// The parts of a file made from the city: gang g's image holds the city's
// gang g (headquarters, cash, names) and its persons (boss as leader,
// lieutenants with their men, hoods, accountant and lawyer), every man at
// his own cell. A scenario's overlay gives each gang one managed business
// held by its leader.
ScenarioParts scenario_parts(const core::GeneratedCity& city, std::uint8_t dialect, std::uint32_t seed);

// The sections of the file, in the order the 1998 program writes them.
std::vector<data::DatSection> write_scenario_sections(const ScenarioParts& parts);

// The file as stored: the coded container of the sections.
Bytes write_scenario_file(const ScenarioParts& parts);

// The overlay's walk over the map: each block row by row, inside a block
// column by column; calls f(cell) for every cell of kinds 1 to 10.
template <typename F>
void for_each_overlay_cell(const core::CellMap& map, F&& f) {
  for (std::uint32_t by = 0; by < map.blocks_h; ++by)
    for (std::uint32_t bx = 0; bx < map.blocks_w; ++bx)
      for (std::uint32_t x = 0; x < 5; ++x)
        for (std::uint32_t y = 0; y < 5; ++y) {
          const std::size_t i = (static_cast<std::size_t>(by) * map.blocks_w + bx) * 25 + y * 5 + x;
          if (i < map.cells.size() && map.cells[i].kind >= 1 && map.cells[i].kind <= 10) f(map.cells[i]);
        }
}

}  // namespace vyr::test
