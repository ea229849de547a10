/*
 * Decodes uncompressed 8-bit BMP data into a palette and a top-down 32-bit image. Both loaders
 * read the whole file and pass it to the decoder, which checks sizes before it touches the palette
 * or pixels and returns nothing on failure.
 */
#include "data/art/bmp.h"

#include "data/art/byte_cursor.h"
#include "data/art/file_bytes.h"
#include "platform/data_path.h"

namespace vyr::assets {

std::optional<BmpImage> decode_bmp(std::span<const std::uint8_t> bytes) {
  const std::uint64_t size = bytes.size();
  if (size < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  ByteCursor c(bytes);
  auto u32_at = [&](std::size_t at) {
    c.position = at;
    return read_u32(c);
  };
  const std::uint64_t pixel_offset = u32_at(10);
  const std::uint64_t info_size = u32_at(14);
  const std::int32_t width = static_cast<std::int32_t>(u32_at(18));
  const std::int32_t height = static_cast<std::int32_t>(u32_at(22));
  c.position = 28;
  const std::uint16_t bpp = read_u16(c);
  const std::uint32_t compression = u32_at(30);
  std::uint64_t colours = u32_at(46);
  // Zero means a full palette in this format.
  if (colours == 0 || colours > 256) colours = 256;

  if (width < 1 || width > kBmpMaxSide) return std::nullopt;
  // Widened first, because the lowest 32-bit value cannot be negated in 32 bits.
  const std::int64_t abs_h = height < 0 ? -static_cast<std::int64_t>(height) : height;
  if (abs_h == 0 || abs_h > kBmpMaxSide) return std::nullopt;
  if (bpp != 8 || compression != 0) return std::nullopt;

  const std::uint64_t table = 14 + info_size;
  if (size < table + 4 * colours) return std::nullopt;
  // Rows are padded to a multiple of 4 bytes: width 5 takes 8.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) + 3) & ~std::uint64_t{3};
  if (size < pixel_offset + static_cast<std::uint64_t>(abs_h) * stride) return std::nullopt;

  BmpImage out;
  // Indexes beyond a short palette come out as opaque black.
  out.palette.fill(rgba(0, 0, 0, 255));
  for (std::uint64_t i = 0; i < colours; ++i) {
    const std::uint8_t* e = bytes.data() + table + 4 * i;
    // The file stores blue, green, red.
    out.palette[i] = rgba(e[2], e[1], e[0], 255);
  }
  Image& img = out.image;
  img.w = width;
  img.h = static_cast<int>(abs_h);
  img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(abs_h));
  for (std::int64_t j = 0; j < abs_h; ++j) {
    // A positive height means the bottom row comes first: with height 3, output row 0 reads file
    // row 2.
    const std::int64_t file_row = height > 0 ? abs_h - 1 - j : j;
    const std::uint8_t* src = bytes.data() + pixel_offset + static_cast<std::uint64_t>(file_row) * stride;
    std::uint32_t* dst = img.pixels.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(width);
    for (std::int32_t k = 0; k < width; ++k) dst[k] = out.palette[src[k]];
  }
  return out;
}

std::optional<BmpImage> load_bmp(const std::string& path) {
  const auto bytes = read_whole_file(path);
  if (!bytes) return std::nullopt;
  return decode_bmp(*bytes);
}

std::optional<BmpImage> load_bmp(const std::filesystem::path& game_root, std::string_view relative) {
  const auto bytes = game::read_data_file(game_root, relative);
  if (!bytes) return std::nullopt;
  return decode_bmp(*bytes);
}

}  // namespace vyr::assets
