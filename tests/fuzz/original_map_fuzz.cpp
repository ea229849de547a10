// Feeds arbitrary bytes to the readers of the 1998 map and economy sections
// and to the section-2 scan: the map and economy readers never throw, the
// scan only with its own exception, and none crashes or hangs.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "data/import/economy_section.h"
#include "data/import/original_map.h"
#include "data/import/section2_scan.h"
#include "tests/support/fuzz_driver.h"
#include "synth/import/economy_writer.h"
#include "synth/import/map_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> all(data, size);
  const vyr::core::CellMap map = vyr::data::parse_original_map(all);
  if (map.valid && map.cells.size() != map.block_count() * 25) std::abort();
  try {
    vyr::data::read_section2(all, 0, true);
  } catch (const vyr::data::Section2Unhandled&) {
  }
  // The first quarter as section 12, the rest as section 2.
  const std::size_t cut = size / 4;
  const auto overlay = vyr::data::read_section12_overlay(all.first(cut), all.subspan(cut));
  if (!overlay.ok && (overlay.consumed != 0 || !overlay.records.empty())) std::abort();
  for (std::uint8_t dialect : {0, 1}) {
    const auto economy = vyr::data::parse_economy_section(all, dialect);
    if (economy.valid != (vyr::data::make_economy_model(economy) != nullptr)) std::abort();
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  std::vector<vyr::core::Cell> cells(50);
  const std::uint8_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i].kind = kinds[i % std::size(kinds)];
    cells[i].x = static_cast<std::uint16_t>((i / 25) * 5 + i % 5);
    cells[i].y = static_cast<std::uint16_t>((i % 25) / 5);
    cells[i].layers = {1, 2};
    cells[i].layer_levels = {0, 1};
    cells[i].props.resize(i % 3);
  }
  const vyr::core::CellMap map(2, 1, std::move(cells), {});
  std::vector<std::vector<std::uint8_t>> seeds;
  seeds.push_back(vyr::test::write_original_map(map));
  // Section 12 padded to a third of section 2, so the first quarter is it.
  std::vector<std::uint8_t> with_overlay = vyr::test::write_section12({{true, 1, false, 0}, {false, 0, true, 2}});
  with_overlay.resize(seeds[0].size() / 3, 0);
  with_overlay.insert(with_overlay.end(), seeds[0].begin(), seeds[0].end());
  seeds.push_back(with_overlay);
  seeds.push_back(vyr::test::write_economy_section(vyr::test::sample_economy(2), 0));
  seeds.push_back(vyr::test::write_economy_section(vyr::test::sample_economy(2), 1));
  return seeds;
}
