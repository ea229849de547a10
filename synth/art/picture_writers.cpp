/*
 * Produces palette text, raw tiles, location tiles and BMP pictures from plain structs. The
 * patterned() and standard() makers fill a struct with values computed from position, and callers
 * may change its fields before bytes() serialises it. The tile writers emit neither a count nor a
 * size, so a reader has to know the tile dimensions beforehand.
 */
#include "synth/art/picture_writers.h"

#include <cstdlib>

namespace vyr::test::art {

PalFile PalFile::standard() {
  PalFile p;
  for (int i = 0; i < 256; ++i) p.entries.push_back({i, 255 - i, (i * 7) % 256});
  return p;
}

std::string PalFile::text() const {
  std::string t = "palette" + line_end + "v1" + line_end + std::to_string(entries.size()) + line_end;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Comment lines are not part of the entry count in the header: 256 entries gain 26 of them,
    // before entries 0, 10 and so on up to 250.
    if (comments && i % 10 == 0) t += "# entries from " + std::to_string(i) + line_end;
    t += std::to_string(entries[i][0]) + " " + std::to_string(entries[i][1]) + " " +
         std::to_string(entries[i][2]) + line_end;
  }
  return t;
}

Bytes PalFile::bytes() const {
  const std::string t = text();
  return Bytes(t.begin(), t.end());
}

TileFile TileFile::patterned(int w, int h, int count) {
  TileFile f{w, h, {}, {}};
  for (int t = 0; t < count; ++t) {
    Bytes b(static_cast<std::size_t>(w) * h);
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<std::uint8_t>(t + k);
    f.tiles.push_back(std::move(b));
  }
  return f;
}

Bytes TileFile::bytes() const {
  ByteWriter w;
  for (const Bytes& t : tiles) w.raw(t);
  w.raw(trailing);
  return w.out;
}

LocationTileFile LocationTileFile::patterned(int count) {
  LocationTileFile f;
  for (int t = 0; t < count; ++t) {
    Tile tile;
    tile.indices.resize(1024);
    // Each row of 32 pixels has one value, its row number plus the tile number: row 5 of tile 2 is
    // all 7.
    for (std::size_t k = 0; k < 1024; ++k) tile.indices[k] = static_cast<std::uint8_t>(k / 32 + t);
    tile.x = static_cast<std::int16_t>(-3 * t - 1);
    tile.y = static_cast<std::int16_t>(100 + t);
    f.tiles.push_back(std::move(tile));
  }
  return f;
}

Bytes LocationTileFile::bytes() const {
  ByteWriter w;
  for (const Tile& t : tiles) {
    w.raw(t.indices);
    w.i16(t.x);
    w.i16(t.y);
  }
  w.raw(trailing);
  return w.out;
}

BmpFile BmpFile::patterned(std::int32_t width, std::int32_t height, int colours) {
  BmpFile f;
  f.width = width;
  f.height = height;
  for (int i = 0; i < colours; ++i)
    f.table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i), static_cast<std::uint8_t>(3 * i)});
  const std::int64_t rows = std::llabs(height);
  f.pixels.resize(static_cast<std::size_t>(rows * width));
  for (std::int64_t y = 0; y < rows; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      f.pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>((x + 3 * y) % colours);
  return f;
}

Bytes BmpFile::bytes() const {
  ByteWriter w;
  // Widening before taking the magnitude keeps the lowest 32-bit height from overflowing.
  const std::int64_t rows = std::llabs(static_cast<std::int64_t>(height));
  // Rounds the width up to a multiple of 4, so 5 becomes 8 and 4 stays 4. A width of zero or less
  // gives no pixel bytes.
  const std::size_t stride = (static_cast<std::size_t>(width > 0 ? width : 0) + 3) & ~std::size_t{3};
  const std::size_t offset = pixel_offset();
  w.u8('B');
  w.u8('M');
  w.u32(static_cast<std::uint32_t>(offset + stride * rows));
  w.u32(0);
  w.u32(static_cast<std::uint32_t>(offset));
  // Windows info header; fields past the ones read are written as zero.
  w.u32(info_size);
  w.i32(width);
  w.i32(height);
  w.u16(1);
  w.u16(bits);
  w.u32(compression);
  w.u32(static_cast<std::uint32_t>(stride * rows));
  w.u32(2835);
  w.u32(2835);
  w.u32(colours_used.value_or(static_cast<std::uint32_t>(table.size())));
  w.u32(0);
  // 54 bytes are written by now, 14 + 40. A larger info_size is filled up with zeros, and the test
  // keeps the unsigned subtraction from wrapping for a smaller one.
  if (14 + info_size > w.size()) w.fill(14 + info_size - w.size());
  for (const auto& e : table) {
    // The table holds R, G, B, while the BMP format stores B, G, R and a fourth byte.
    w.u8(e[2]);
    w.u8(e[1]);
    w.u8(e[0]);
    w.u8(0);
  }
  // Rows in stored order: bottom-up for a positive height.
  for (std::int64_t s = 0; s < rows; ++s) {
    // With height 3 the rows go out as 2, 1, 0; with height -3 as 0, 1, 2.
    const std::int64_t row = height > 0 ? rows - 1 - s : s;
    for (std::size_t k = 0; k < stride; ++k) {
      const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + k;
      // Past the width, the position would already lie in the next row, so padding is written as
      // 0. Missing pixels also become 0, which keeps the file at its announced length.
      w.u8(k < static_cast<std::size_t>(width) && at < pixels.size() ? pixels[at] : 0);
    }
  }
  return w.out;
}

}  // namespace vyr::test::art
