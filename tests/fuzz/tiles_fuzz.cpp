// Tile readers under random input: the first byte picks the tile size; no
// crash, and every tile holds exactly w x h pixels.
#include <cstdlib>

#include "data/art/tiles.h"
#include "synth/art/palette_fixture.h"
#include "synth/art/picture_writers.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto palette = test::art::test_palette();
  if (size == 0) return 0;
  const int w = (data[0] & 0x0F) - 1;  // -1 .. 14
  const int h = (data[0] >> 4) + 1;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  for (const auto& t : assets::load_tiles(rest, w, h, palette))
    if (t.w != w || t.h != h || t.pixels.size() != static_cast<std::size_t>(w * h)) std::abort();
  const auto loc = assets::load_location_tiles(rest, palette);
  if (loc.size() != rest.size() / assets::kLocationTileRecord) std::abort();
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  auto tiles = test::art::TileFile::patterned(4, 3, 5).bytes();
  tiles.insert(tiles.begin(), 0x25);
  auto loc = test::art::LocationTileFile::patterned(2).bytes();
  loc.insert(loc.begin(), 0x00);
  return {tiles, loc};
}
