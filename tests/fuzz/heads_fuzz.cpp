// Heads.dat and the location table under random input: no crash, leak or
// hang; an accepted portrait bank keeps each frame row beside its file row,
// composes without any picture file, and the location table accepts exactly
// what the location graphics reader accepts.
#include <cstdlib>

#include "core/world/location_table.h"
#include "data/art/heads.h"
#include "data/art/location_graphics.h"
#include "synth/art/heads_writer.h"
#include "synth/art/locations_writer.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (core::LocationTable::parse(bytes).has_value() != assets::load_locations(bytes).has_value()) std::abort();

  auto bank = assets::parse_heads(bytes);
  if (!bank) return 0;
  // Picture files are looked for in a folder that does not exist, so the
  // run never depends on the files around it.
  bank->faces_folder = "/nonexistent-vyr-faces/";
  for (const auto& set : bank->layer_sets) {
    if (set.lower_frames.size() != set.lower_files.size() || set.upper_frames.size() != set.upper_files.size())
      std::abort();
    for (std::size_t r = 0; r < set.lower_frames.size(); ++r)
      if (set.lower_frames[r].size() != set.lower_files[r].size()) std::abort();
  }
  for (std::uint32_t h = 0; h < bank->heads.size() && h < 4; ++h) {
    assets::PortraitRecipe recipe;
    recipe.head = h;
    const auto s = bank->compose_portrait(recipe, 8, h % 2 == 1);
    if (s.pixels.size() != static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h)) std::abort();
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  return {test::art::HeadsFile::sample().bytes(), test::art::LocationsFile::sample().bytes()};
}
