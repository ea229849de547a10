// People bank reader under random input: no crash, leak or hang, and every
// accepted frame and picture is consistent.
#include <cstdlib>

#include "data/art/people_bank.h"
#include "synth/art/bank_writers.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

// Loads the input as a people bank with a fixed palette and aborts if an accepted bank contradicts
// itself; a refused input is a normal end of the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first call and kept for later ones, so runs share one palette.
  static const auto palette = test::art::test_palette();
  const auto bank = assets::load_people_bank({data, size}, palette);
  if (!bank) return 0;
  for (const auto& anim : bank->animations)
    for (const auto& d : anim) {
      if (d.codes.size() != d.frames.size()) std::abort();
      // Kinds and offsets are parallel lists: with unequal lengths, an index valid in one could
      // run past the other.
      for (const auto& f : d.frames)
        if (f.part_kinds.size() != f.part_offsets.size()) std::abort();
    }
  for (const auto& p : bank->pictures)
    if (p.image.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
      std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  return {test::art::PeopleFile::sample().bytes(), test::art::PeopleFile{}.bytes()};
}
