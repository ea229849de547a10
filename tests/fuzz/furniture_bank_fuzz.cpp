// Furniture bank reader under random input: no crash, leak or hang, and
// every accepted variant and picture is consistent.
#include <cstdlib>

#include "data/art/furniture_bank.h"
#include "synth/art/bank_writers.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

// Loads the input as a furniture bank with a fixed palette and aborts if an accepted bank
// contradicts itself; a refused input is a normal end of the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto palette = test::art::test_palette();
  const auto bank = assets::load_furniture_bank({data, size}, palette);
  if (!bank) return 0;
  for (const auto& g : bank->groups) {
    if (g.attachments.size() != g.attachment_count) std::abort();
    for (const auto& layer : g.layers)
      for (const auto& v : layer)
        if (v.codes.size() != v.frames.size()) std::abort();
  }
  // Both sides are widened before the multiplication, so a large picture cannot overflow a
  // narrower type and match by accident.
  for (const auto& p : bank->pictures)
    if (p.image.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
      std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  // The second seed is a default-constructed file, beside the filled sample.
  return {test::art::FurnitureFile::sample().bytes(), test::art::FurnitureFile{}.bytes()};
}
