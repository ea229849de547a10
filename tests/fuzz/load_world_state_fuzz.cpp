// Loads arbitrary bytes as a save stream into a small rebuilt world. The
// checksum check is turned off so that mutations reach the blocks behind it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/fuzz_driver.h"
#include "tests/support/save/save_fixtures.h"

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  vyr::core::World world;
  vyr::test::fill_save_world(world);
  vyr::core::Entity made;
  made.category = vyr::core::kCategoryPerson;
  made.entity_class = 254;
  world.entities.append(made);
  std::vector<std::vector<std::uint8_t>> seeds;
  // Every older shape of the stream, with the version blocks filled.
  for (const std::uint32_t version : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 10u, 12u, 13u, 14u, 21u, 33u, 49u, 50u, 58u,
                                      62u, 86u, 88u, 95u, 108u, 116u, 124u, 161u}) {
    seeds.push_back(vyr::core::build_save_stream(world, "fuzz", nullptr, version));
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::core::World world;
  vyr::test::fill_save_world(world);
  world.free_street_cars = {4};
  world.finalize_watermark = 6;
  const std::vector<std::uint8_t> bytes(data, data + size);
  vyr::core::SaveView view;
  vyr::core::LoadOptions options;
  options.verify_checksum = false;
  vyr::core::load_world_bytes(world, "fuzz", bytes, &view, options);
  return 0;
}
