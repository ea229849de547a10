// Arbitrary bytes as a save file for the load menu's readers: the header
// peek, the summary and the whole-file check never crash, and they agree on
// whether the bytes open as a save of a known version.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_peek.h"
#include "save/save_world.h"
#include "tests/support/fuzz_driver.h"
#include "tests/support/save/save_fixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr::core;
  const std::span<const std::uint8_t> bytes(data, size);
  std::string name;
  std::uint32_t week = 0, wide = 0, high = 0;
  const bool peeked = peek_save_header(bytes, &name, &week, &wide, &high);
  SaveSummary summary;
  const bool summarised = read_save_summary(bytes, summary);
  const bool verified = verify_save_bytes(bytes);
  // A readable header or a whole file that checks out has a known version,
  // which the summary reads.
  const bool known = summary.version >= 1 && summary.version <= static_cast<std::int32_t>(kSaveFormatVersion);
  if ((peeked || verified) && !known) std::abort();
  if (summarised && !known) std::abort();
  if (name.size() > 255) std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  vyr::core::World world;
  vyr::test::fill_save_world(world);
  std::vector<std::vector<std::uint8_t>> seeds;
  for (const std::uint32_t version : {1u, 5u, 13u, 14u, 24u, 62u, 88u, 161u}) {
    seeds.push_back(vyr::core::build_save_stream(world, "Scene1", nullptr, version));
  }
  return seeds;
}
