// Feeds arbitrary bytes to the whole road from a 1998 file into the World:
// the coded container when the bytes decode, else the bytes as a plain
// container, split into sections, sniffed and imported (with a save's
// carry-overs). Nothing may crash or hang, and a refused file must leave a
// fresh World without a map.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "core/world/world.h"
#include "data/import/dat_codec.h"
#include "data/import/dat_sections.h"
#include "data/import/save_summary.h"
#include "data/import/world_import.h"
#include "tests/support/fuzz_driver.h"
#include "synth/import/economy_writer.h"
#include "synth/import/scenario_writer.h"
#include "synth/import/unit_writer.h"
#include "tests/support/world/stepping_fixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> plain(data, data + size);
  try {
    plain = vyr::data::dat_decode(plain);
  } catch (const std::exception&) {
  }
  std::vector<vyr::data::DatSection> sections;
  vyr::data::split_sections(plain, sections);
  const std::uint8_t dialect = vyr::core::sniff_original_dialect(sections, 0);
  vyr::core::World world;
  if (vyr::core::import_original(world, sections, dialect)) {
    if (world.city_map() == nullptr) std::abort();
    if (dialect == 1) vyr::core::after_original_save_import(world);
  } else if (world.has_map != 0 || !world.entities.entities.empty()) {
    std::abort();
  }
  return 0;
}

namespace {

// A two-by-two block city with every unit list the import reads.
vyr::test::ScenarioParts small_file(std::uint8_t dialect) {
  namespace test = vyr::test;
  test::ScenarioParts parts;
  parts.dialect = dialect;
  parts.map = test::blank_map(2, 2);
  for (std::size_t i = 0; i < 4; ++i) parts.map.cells[i * 7].kind = static_cast<std::uint8_t>(1 + i);
  parts.map.map_value_b = 4;
  for (std::int32_t g = 0; g < 4; ++g) {
    vyr::data::GangImage img = test::sample_gang_image(static_cast<std::uint32_t>(g), g, dialect);
    img.hq = {g, g, g, g};
    img.leader_unit.cell_x = static_cast<std::int16_t>(g + 1);
    img.leader_unit.cell_y = 2;
    parts.gangs.gangs[static_cast<std::size_t>(g)] = std::move(img);
  }
  parts.gangs.ok = true;
  parts.economy = test::sample_economy(2);
  parts.header.has_text = true;
  parts.header.text = "Small";
  if (dialect == 0) {
    test::for_each_overlay_cell(parts.map, [&](const vyr::core::Cell&) {
      parts.overlay.push_back({true, static_cast<std::uint32_t>(parts.gangs.gangs[1].lieutenants[0].tag), true,
                               static_cast<std::uint32_t>(parts.gangs.gangs[1].leader_unit.tag)});
    });
  }
  parts.with_section18 = true;
  parts.section18 = test::sample_section18(dialect);
  std::vector<vyr::data::PersonImage> units = test::sample_section15_units(3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i].cell_x = static_cast<std::int16_t>(i % 12);
    units[i].cell_y = static_cast<std::int16_t>(i % 9);
  }
  parts.extra.push_back(test::write_section15(units, dialect));
  parts.extra.push_back(test::write_section5(test::sample_section5(5, dialect), dialect));
  parts.extra.push_back(test::write_section14(test::sample_section14(6)));
  parts.extra.push_back(test::write_section10(test::sample_section10(7), dialect));
  return parts;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  std::vector<std::vector<std::uint8_t>> seeds;
  for (std::uint8_t dialect : {0, 1}) seeds.push_back(vyr::test::write_container(vyr::test::write_scenario_sections(small_file(dialect))));
  seeds.push_back(vyr::test::write_scenario_file(small_file(0)));
  return seeds;
}
