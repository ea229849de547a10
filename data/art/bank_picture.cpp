/*
 * Decodes one palette picture from a byte cursor into 32-bit pixels, checking the header before
 * the pixel bytes are taken. On failure the output may be partly filled, so callers must go by the
 * result.
 */
#include "data/art/bank_picture.h"

namespace vyr::assets {

bool read_bank_picture(ByteCursor& c, const PaletteColours& colours, BankPicture& out) {
  out.width = read_i16(c);
  out.height = read_i16(c);
  out.x_offset = read_i16(c);
  out.y_offset = read_i16(c);
  out.anchor_width = read_i16(c);
  out.anchor_height = read_i16(c);
  if (!skip_bytes(c, 4) || !c.ok) return false;
  if (out.width < 0 || out.width > kBankPictureMaxSide || out.height < 0 || out.height > kBankPictureMaxSide)
    return false;
  // With sides of at most 4096 this is at most 16,777,216; a side of 0 gives an empty image.
  const std::uint64_t n = static_cast<std::uint64_t>(out.width) * static_cast<std::uint64_t>(out.height);
  const auto src = take_bytes(c, n);
  if (!c.ok) return false;
  Image& img = out.image;
  img.w = out.width;
  img.h = out.height;
  img.x = 0;
  img.y = 0;
  img.pixels.resize(src.size());
  std::uint32_t* dst = img.pixels.data();
  for (std::size_t k = 0; k < src.size(); ++k) dst[k] = colours[src[k]];
  return true;
}

}  // namespace vyr::assets
