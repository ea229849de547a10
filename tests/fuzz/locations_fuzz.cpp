// Location graphics reader under random input: no crash, leak or hang, and
// every accepted tile layout has the strip lengths its sides imply.
#include <algorithm>
#include <cstdlib>

#include "data/art/location_graphics.h"
#include "synth/art/locations_writer.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto loc = assets::load_locations({data, size});
  if (!loc) return 0;
  for (const auto& g : loc->graphics)
    for (const auto& l : g.layouts) {
      if (l.strips.size() != static_cast<std::size_t>(l.strip_count)) std::abort();
      for (std::size_t k = 0; k < l.strips.size(); ++k) {
        const std::int32_t want = k % 2 == 0 ? std::max(0, l.strip_length - 1) : l.strip_length;
        if (l.strips[k].size() != static_cast<std::size_t>(want)) std::abort();
      }
    }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  return {test::art::LocationsFile::sample().bytes(), test::art::LocationsFile::minimal().bytes()};
}
