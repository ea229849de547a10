// Sprite-bank reader under random input: no crash, leak or hang, and every
// accepted frame holds exactly w x h pixels.
#include <cstdlib>

#include "data/art/spr_bank.h"
#include "synth/art/palette_fixture.h"
#include "synth/art/spr_writer.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto palette = test::art::test_palette();
  const auto bank = assets::decode_spr_bank({data, size}, palette);
  if (bank)
    for (const auto& s : *bank)
      if (s.pixels.size() != static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h)) std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  using test::art::SprFile;
  using test::art::SprFrame;
  SprFile a;
  a.frames = {SprFrame::patterned(3, 2, -1, 4), SprFrame::patterned(1, 5), SprFrame::shared(0, 0, 9999)};
  SprFile b;
  b.frames = {SprFrame::patterned(8, 8)};
  b.frames.push_back(SprFrame::shared(4, 4, 20));
  return {a.bytes(), b.bytes()};
}
