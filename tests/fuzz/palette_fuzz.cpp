// Palette and text-cursor readers under random text: no crash or hang;
// entry 0 of the palette is always transparent.
#include <cstdlib>
#include <string>

#include "data/art/palette.h"
#include "data/art/text_cursor.h"
#include "synth/art/picture_writers.h"
#include "tests/support/fuzz_driver.h"

using namespace vyr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pal = assets::load_palette({data, size});
  if (assets::alpha_of(pal.colours[0]) != 0) std::abort();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  assets::TextCursor fields(text);
  std::string field;
  // Every successful call consumes at least one byte, so this ends.
  std::size_t calls = 0;
  while (fields.read_field(field))
    if (++calls > size) std::abort();
  assets::TextCursor ints(text);
  int v = 0;
  calls = 0;
  while (ints.pos < ints.size && ints.skip_blank()) {
    ints.read_int(v);
    if (++calls > size) std::abort();
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> vyr_fuzz_seeds() {
  test::art::PalFile p = test::art::PalFile::standard();
  p.entries.resize(40);
  test::art::PalFile q = p;
  q.comments = true;
  q.line_end = "\r\n";
  return {p.bytes(), q.bytes()};
}
