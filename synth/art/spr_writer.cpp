/*
 * Builds a sprite bank in memory, entries first and pixel runs after them. The entry loop and the
 * pixel loop must skip the same frames, or the stored offsets would miss their runs.
 */
#include "synth/art/spr_writer.h"

namespace vyr::test::art {

SprFrame SprFrame::patterned(std::uint16_t w, std::uint16_t h, std::int16_t x, std::int16_t y) {
  SprFrame f{w, h, x, y, {}, std::nullopt};
  f.pixels.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t k = 0; k < f.pixels.size(); ++k) f.pixels[k] = static_cast<std::uint8_t>(k % 251 + 1);
  return f;
}

SprFrame SprFrame::shared(std::uint16_t w, std::uint16_t h, std::uint32_t offset) {
  return SprFrame{w, h, 0, 0, {}, offset};
}

Bytes SprFile::bytes() const {
  ByteWriter w;
  w.u32(frame_count.value_or(static_cast<std::uint32_t>(frames.size())));
  // Counted from frames.size(), even when frame_count overrides the stored count: two 2 x 2 frames
  // get offsets 36 and 40.
  std::size_t run = header_end();
  for (const SprFrame& f : frames) {
    w.u16(f.w);
    w.u16(f.h);
    w.i16(f.x);
    w.i16(f.y);
    w.u32(0xA5A5A5A5u);  // the unread field
    if (f.offset) {
      w.u32(*f.offset);
    } else {
      w.u32(static_cast<std::uint32_t>(run));
      run += f.pixels.size();
    }
  }
  w.out.reserve(run);
  for (const SprFrame& f : frames)
    if (!f.offset) w.raw(f.pixels);
  return w.out;
}

}  // namespace vyr::test::art
