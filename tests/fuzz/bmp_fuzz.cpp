// BMP reader under random input: no crash, leak or hang, and an accepted
// picture holds exactly w x h pixels.
#include <cstdlib>

#include "data/art/bmp.h"
#include "data/art/palette.h"
#include "synth/art/picture_writers.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bmp = assets::decode_bmp({data, size});
  if (bmp) {
    const auto& img = bmp->image;
    if (img.pixels.size() != static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h)) std::abort();
    (void)assets::palette_from_bmp(*bmp, true);
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  using test::art::BmpFile;
  return {BmpFile::patterned(5, 3, 16).bytes(), BmpFile::patterned(4, -2, 4).bytes(),
          BmpFile::patterned(9, 1, 256).bytes()};
}
