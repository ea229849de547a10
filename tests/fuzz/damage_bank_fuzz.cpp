// Fire-decal bank reader under random input: no crash, leak or hang, and
// every accepted record and picture is consistent.
#include <cstdlib>

#include "data/art/damage_bank.h"
#include "synth/art/bank_writers.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto palette = test::art::test_palette();
  const auto bank = assets::load_damage_bank({data, size}, palette);
  if (!bank) return 0;
  for (const auto& e : bank->entries)
    for (const auto& r : e.records)
      if (r.list_a.size() != r.numbers.size() || r.list_b.size() != r.numbers.size()) std::abort();
  for (const auto& g : bank->groups)
    for (const auto& p : g)
      if (p.image.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  return {test::art::DamageFile::sample().bytes(), {0, 0, 0, 0, 0}};
}
