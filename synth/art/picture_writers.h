#pragma once
// Writers of the palette text file, raw tile files, the location tile file
// and 8-bit BMP pictures.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "synth/art/byte_writer.h"

namespace vyr::test::art {

// "graphics\game.pal": three header lines, then one "r g b" line per entry.
struct PalFile {
  std::vector<std::array<int, 3>> entries;  // written as given (may exceed 255)
  std::string line_end = "\n";
  bool comments = false;  // a "#" comment line before every tenth entry

  // 256 entries: entry i is (i, 255 - i, i * 7 mod 256), the colours of
  // test_palette().
  static PalFile standard();
  std::string text() const;
  Bytes bytes() const;
};

// A raw tile file: the tiles' index bytes back to back, then `trailing`.
struct TileFile {
  int w = 0;
  int h = 0;
  std::vector<Bytes> tiles;  // each w x h
  Bytes trailing;

  // count tiles whose bytes are (tile + k) % 256.
  static TileFile patterned(int w, int h, int count);
  Bytes bytes() const;
};

// locations.tyl: 1028-byte records of a 32 x 32 tile and its anchor.
struct LocationTileFile {
  struct Tile {
    Bytes indices;  // 1024
    std::int16_t x = 0;
    std::int16_t y = 0;
  };
  std::vector<Tile> tiles;
  Bytes trailing;

  static LocationTileFile patterned(int count);
  Bytes bytes() const;
};

// An 8-bit BMP: file header, a Windows info header, the colour table and the
// rows padded to 4 bytes, stored bottom-up for a positive height.
struct BmpFile {
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: top-down
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  std::vector<std::array<std::uint8_t, 3>> table;  // R, G, B entries written
  std::optional<std::uint32_t> colours_used;       // default: table.size()
  Bytes pixels;  // |height| rows of width indices, top row first
  std::uint32_t info_size = 40;

  // width x height with index (x + 3 y) % colours at (x, y) and a table of
  // that many entries: entry i is (i, 2i, 3i) mod 256.
  static BmpFile patterned(std::int32_t width, std::int32_t height, int colours = 256);
  std::size_t pixel_offset() const { return 14 + info_size + 4 * table.size(); }
  Bytes bytes() const;
};

}  // namespace vyr::test::art
