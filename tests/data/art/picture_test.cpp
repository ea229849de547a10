/*
 * Checks the readers for text palettes, raw tiles and BMP pictures, plus the TextCursor that
 * splits text into numbers and fields. They answer poor input in different ways: load_palette
 * returns colours with a valid flag, the tile loaders return the whole tiles that fit, and
 * decode_bmp returns an empty optional. The by-path tests write to a temporary folder and name
 * files both as a root plus a relative path and as one full path.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/art/bmp.h"
#include "data/art/palette.h"
#include "data/art/text_cursor.h"
#include "data/art/tiles.h"
#include "synth/art/palette_fixture.h"
#include "synth/art/picture_writers.h"
#include "synth/temp_dir.h"

namespace vyr::assets {
namespace {

using test::art::BmpFile;
using test::art::Bytes;
using test::art::LocationTileFile;
using test::art::PalFile;
using test::art::TileFile;

Bytes as_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(TextCursor, ReadsNumbersAndFields) {
  TextCursor nums(std::string_view("12 -7 x 9"));
  int v = -1;
  EXPECT_TRUE(nums.read_int(v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(nums.read_int(v));
  EXPECT_EQ(v, -7);
  // The failing call sets v to 0 and moves past the x; if it stayed there, the next call could not
  // reach 9.
  EXPECT_FALSE(nums.read_int(v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(nums.read_int(v));
  EXPECT_EQ(v, 9);
  EXPECT_FALSE(nums.read_int(v));

  // A non-digit that ends a number is left for the next call; a lone "-"
  // reads 0; comments may sit between tokens; the value wraps at 32 bits.
  TextCursor mixed(std::string_view("5x - \n# note\r\n#more\n4294967297 -2147483648"));
  // Naming std::pair in the first entry fixes the type for the bare braces after it. 4294967297 is
  // 2^32 + 1, so it wraps to 1.
  for (auto [ok, want] : {std::pair{true, 5}, {false, 0}, {true, 0}, {true, 1}, {true, INT32_MIN}}) {
    EXPECT_EQ(mixed.read_int(v), ok);
    EXPECT_EQ(v, want);
  }

  std::string field;
  // Tabs and line ends part the fields, while a space belongs to the field. The comment is
  // recognised although spaces stand before its #.
  TextCursor fields(std::string_view("one word\ttwo\n  # skip me\nthree"));
  EXPECT_TRUE(fields.read_field(field));
  EXPECT_EQ(field, "one word");
  EXPECT_TRUE(fields.read_field(field));
  EXPECT_EQ(field, "two");
  EXPECT_TRUE(fields.read_field(field));
  EXPECT_EQ(field, "three");
  EXPECT_FALSE(fields.read_field(field));
  EXPECT_EQ(field, "");
}

TEST(Palette, ReadsEntriesAndKeepsIndexZeroTransparent) {
  const Palette want{test::art::test_palette(), true};
  for (const char* end : {"\n", "\r\n"}) {
    for (bool comments : {false, true}) {
      SCOPED_TRACE(std::string("comments ") + (comments ? "on" : "off") + ", line end " +
                   std::to_string(std::string(end).size()));
      PalFile f = PalFile::standard();
      f.line_end = end;
      f.comments = comments;
      const Palette p = load_palette(f.bytes());
      EXPECT_TRUE(p.valid);
      EXPECT_EQ(p.colours, want.colours);
    }
  }

  PalFile f;
  // Entry 1 lies outside a byte: 256 is 0x100 and keeps 0, 511 is 0x1FF and keeps 255, and -1 has
  // all its bits set and keeps 255.
  f.entries = {{10, 20, 30}, {256, 511, -1}};
  for (int i = 2; i < 256; ++i) f.entries.push_back({1, 2, 3});
  const Palette full = load_palette(f.bytes());
  EXPECT_TRUE(full.valid) << "numbers out of 0..255 are still numbers";
  EXPECT_EQ(full.colours[0], rgba(10, 20, 30, 0)) << "entry 0 is transparent";
  EXPECT_EQ(full.colours[1], rgba(0, 255, 255, 255)) << "low 8 bits of each number";

  // Only a file with every entry is a palette: what is missing reads black.
  f.entries.resize(100);
  // Entries 0 to 99 keep the colours that were read even though the palette as a whole is marked
  // not valid.
  const Palette p = load_palette(f.bytes());
  EXPECT_FALSE(p.valid);
  EXPECT_EQ(p.colours[0], rgba(10, 20, 30, 0)) << "entry 0 is transparent";
  EXPECT_EQ(p.colours[99], rgba(1, 2, 3, 255));
  for (int i = 100; i < 256; ++i) ASSERT_EQ(p.colours[i], rgba(0, 0, 0, 255)) << i;

  const Palette empty = load_palette({});
  EXPECT_FALSE(empty.valid);
  EXPECT_EQ(empty.colours[0], 0u);
  EXPECT_EQ(empty.colours[255], rgba(0, 0, 0, 255));

  // A number garbled in the middle of a complete file refuses it too.
  f.entries.resize(256, {4, 5, 6});
  // The text copy has the same offsets as the bytes, so a position found in it fits both. The
  // resize added 4 5 6 from entry 100 on, so the x replaces the first number of that entry.
  std::vector<std::uint8_t> garbled = f.bytes();
  const std::string text(garbled.begin(), garbled.end());
  garbled[text.find("4 5 6")] = 'x';
  EXPECT_FALSE(load_palette(garbled).valid);

  // The header is three lines whatever they hold, and a CR swallows the
  // character after it.
  const Palette crx = load_palette(as_bytes("a\rXb\nc\n7 8 9"));
  // The header lines are a, b and c: the CR ends the first and takes the X with it. If the CR did
  // not end a line, 7 8 9 would be the third header line.
  EXPECT_EQ(crx.colours[0], rgba(7, 8, 9, 0));
}

TEST(Tiles, CutsWholeTilesAndIgnoresTheRest) {
  const auto pal = test::art::test_palette();
  struct Case {
    const char* name;
    std::size_t bytes;
    int w, h;
    std::size_t tiles;
  };
  // At 20 x 20 = 400 bytes a tile, 1000 bytes give 2 tiles and 200 left over; 32 x 32 = 1024 is
  // more than there is. -20 x -20 is also 400, so a check on the product alone would cut 2 tiles:
  // the sides must be checked themselves. Size 0 must be caught before anything is divided by it.
  for (const Case& c : {Case{"1000 bytes as 20x20", 1000, 20, 20, 2}, Case{"1000 bytes as 32x32", 1000, 32, 32, 0},
                        Case{"exact", 800, 20, 20, 2}, Case{"size 0", 1000, 0, 20, 0},
                        Case{"negative size", 1000, -20, -20, 0}}) {
    SCOPED_TRACE(c.name);
    Bytes b(c.bytes);
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<std::uint8_t>(k);
    const TileSet set = load_tiles(b, c.w, c.h, pal);
    ASSERT_EQ(set.size(), c.tiles);
    for (std::size_t t = 0; t < set.size(); ++t) {
      EXPECT_EQ(set[t].w, c.w);
      EXPECT_EQ(set[t].h, c.h);
      EXPECT_EQ(set[t].x, 0);
      ASSERT_EQ(set[t].pixels.size(), static_cast<std::size_t>(c.w * c.h));
      // For the second 20 x 20 tile this is 400, so its first pixel has index 400 % 256 = 144 and
      // its last 799 % 256 = 31.
      const std::size_t first = t * c.w * c.h;
      EXPECT_EQ(set[t].pixels[0], pal[first % 256]);
      EXPECT_EQ(set[t].pixels.back(), pal[(first + c.w * c.h - 1) % 256]);
    }
  }
  const TileSet set = load_tiles(TileFile::patterned(2, 1, 1).bytes(), 2, 1, pal);
  EXPECT_EQ(alpha_of(set[0].pixels[0]), 0) << "index 0 is transparent";
  EXPECT_EQ(set[0].pixels[1], pal[1]);
}

TEST(Tiles, LocationTilesCarryTheirAnchors) {
  const auto pal = test::art::test_palette();
  LocationTileFile f = LocationTileFile::patterned(2);
  f.trailing = {1, 2, 3, 4};
  const Bytes b = f.bytes();
  // Two records of 1028 bytes, 32 x 32 pixels plus 4 bytes of anchor, and the 4 trailing bytes,
  // too few for a third tile.
  ASSERT_EQ(b.size(), 2060u);
  const TileSet set = load_location_tiles(b, pal);
  ASSERT_EQ(set.size(), 2u);
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(set[t].w, 32);
    EXPECT_EQ(set[t].h, 32);
    EXPECT_EQ(set[t].x, f.tiles[t].x);
    EXPECT_EQ(set[t].y, f.tiles[t].y);
    EXPECT_EQ(set[t].pixels[0], pal[t]);
    EXPECT_EQ(set[t].pixels[32 * 31 + 5], pal[31 + t]) << "row by row from the top";
  }
  EXPECT_EQ(set[0].x, -1) << "negative anchors stay negative";
  EXPECT_TRUE(load_location_tiles(test::art::one_byte_short(LocationTileFile::patterned(1).bytes()), pal).empty());
}

TEST(Tiles, LoadsTileFilesByPath) {
  test::TempDir dir;
  const auto pal = test::art::test_palette();
  dir.write("Graphics/Map Graphics/maptiles.tyl", TileFile::patterned(32, 32, 3).bytes());
  const auto set = load_tile_file(dir.path(), "graphics/map graphics/MAPTILES.tyl", 32, 32, pal);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->size(), 3u);
  const auto by_path = load_tile_file((dir.path() / "Graphics/Map Graphics/maptiles.tyl").string(), 20, 20, pal);
  ASSERT_TRUE(by_path);
  // The file has 3 x 1024 = 3072 bytes, which cut at 400 give 7 tiles and 272 bytes over: the tile
  // size comes from the caller, not from the file.
  EXPECT_EQ(by_path->size(), 7u);
  dir.write("short.tyl", Bytes(5));
  const auto empty = load_tile_file(dir.path(), "short.tyl", 20, 20, pal);
  ASSERT_TRUE(empty) << "a file shorter than one tile is a present, empty set";
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(load_tile_file(dir.path(), "missing.tyl", 20, 20, pal));
  EXPECT_FALSE(load_tile_file((dir.path() / "missing.tyl").string(), 20, 20, pal));
}

TEST(Bmp, DecodesBothRowOrders) {
  // A BMP with positive height stores its bottom row first, one with negative height its top row.
  // Both must give the same top-down image.
  for (std::int32_t height : {3, -3}) {
    SCOPED_TRACE(height);
    const BmpFile f = BmpFile::patterned(5, height);  // stride 8: rows are padded
    const auto bmp = decode_bmp(f.bytes());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->image.w, 5);
    EXPECT_EQ(bmp->image.h, 3);
    EXPECT_EQ(bmp->image.x, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // Index i has the colour (i, 2i, 3i), so a mix-up of the blue, green, red order in a BMP
        // colour table would show. At x 4, y 2 the index is 10 and the colour (10, 20, 30).
        const int index = x + 3 * y;
        ASSERT_EQ(bmp->image.pixels[y * 5 + x],
                  rgba(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(2 * index),
                       static_cast<std::uint8_t>(3 * index), 255))
            << x << "," << y;
      }
    EXPECT_EQ(alpha_of(bmp->image.pixels[0]), 255) << "no transparent index";
  }
  // A 640 x 480 bottom-up picture: the first output row is the last one stored.
  BmpFile big = BmpFile::patterned(640, 480);
  const Bytes b = big.bytes();
  const auto bmp = decode_bmp(b);
  ASSERT_TRUE(bmp);
  // 640 is a multiple of 4, so the rows have no padding and the last 640 bytes are one row. Red
  // equals the index in this table, so it can be compared with the raw byte.
  const std::size_t last_stored = b.size() - 640;
  for (int x = 0; x < 640; ++x) ASSERT_EQ(red_of(bmp->image.pixels[x]), b[last_stored + x]);
}

TEST(Bmp, ShortColourTableDrawsOpaqueBlack) {
  BmpFile f = BmpFile::patterned(20, 2, 16);
  // Multiples of 13 soon leave the 16-entry table: the third pixel is already 26 and must come out
  // black.
  for (std::size_t k = 0; k < f.pixels.size(); ++k) f.pixels[k] = static_cast<std::uint8_t>(k * 13);
  const auto bmp = decode_bmp(f.bytes());
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->palette[15], rgba(15, 30, 45, 255));
  for (int i = 16; i < 256; ++i) ASSERT_EQ(bmp->palette[i], rgba(0, 0, 0, 255));
  for (std::size_t k = 0; k < f.pixels.size(); ++k)
    ASSERT_EQ(bmp->image.pixels[k], bmp->palette[f.pixels[k]]);

  const PaletteColours see_through = palette_from_bmp(*bmp, true);
  EXPECT_EQ(see_through[0], rgba(0, 0, 0, 0));
  EXPECT_EQ(see_through[15], bmp->palette[15]);
  EXPECT_EQ(palette_from_bmp(*bmp, false)[0], rgba(0, 0, 0, 255));
}

TEST(Bmp, Refusals) {
  struct Case {
    const char* name;
    Bytes file;
    bool accepted;
  };
  // Applies one edit to a small valid file, so a case differs from an accepted file just by that
  // edit. An edit may also replace the whole file, as the cap cases do.
  auto with = [](auto edit) {
    BmpFile f = BmpFile::patterned(4, 2);
    edit(f);
    return f.bytes();
  };
  // The patch cases write straight to BMP header offsets: 10 is the pixel offset, 14 the info
  // header size, 22 the height. In 32 bits, 14 + 0xFFFFFFF8 wraps to 6, and 0xFFFFFFFC plus the 8
  // pixel bytes wraps to 4, which would both look inside the file. 0x80000000 is the lowest signed
  // height and has no positive counterpart.
  const Bytes valid = BmpFile::patterned(4, 2).bytes();
  std::vector<Case> cases = {
      {"valid", valid, true},
      {"width at cap", with([](BmpFile& f) { f = BmpFile::patterned(4096, 1, 4); }), true},
      {"height at cap top-down", with([](BmpFile& f) { f = BmpFile::patterned(1, -4096, 4); }), true},
      {"24 bits per pixel", with([](BmpFile& f) { f.bits = 24; }), false},
      {"RLE compression", with([](BmpFile& f) { f.compression = 1; }), false},
      {"width 0", with([](BmpFile& f) { f.width = 0; }), false},
      {"height 0", with([](BmpFile& f) { f.height = 0; }), false},
      {"width 4097", with([](BmpFile& f) { f = BmpFile::patterned(4097, 1, 4); }), false},
      {"height -4097", with([](BmpFile& f) { f = BmpFile::patterned(1, -4097, 4); }), false},
      {"most negative height", test::art::patch_u32(valid, 22, 0x80000000u), false},
      {"pixels one byte short", test::art::one_byte_short(valid), false},
      {"bad signature", test::art::patch_u16(valid, 0, 0x4D42 + 1), false},
      {"under 54 bytes", test::art::truncated(valid, 53), false},
      {"colour table past the file", with([](BmpFile& f) {
         f.table.resize(4);
         // 200 colours of 4 bytes need 800 bytes, while the table written has four entries.
         f.colours_used = 200;
       }), false},
      {"info header size wraps", test::art::patch_u32(valid, 14, 0xFFFFFFF8u), false},
      {"pixel offset wraps", test::art::patch_u32(valid, 10, 0xFFFFFFFCu), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(decode_bmp(c.file).has_value(), c.accepted);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "refusals are silent";
  }
}

TEST(Bmp, LoadsByPath) {
  test::TempDir dir;
  dir.write("Graphics/Menu/Main Menu.bmp", BmpFile::patterned(8, 8).bytes());
  EXPECT_TRUE(load_bmp(dir.path(), "graphics\\menu\\main menu.BMP"));
  EXPECT_TRUE(load_bmp((dir.path() / "Graphics/Menu/Main Menu.bmp").string()));
  EXPECT_FALSE(load_bmp(dir.path(), "Graphics/Menu/Tutorial.bmp"));
  // A folder at the given path is refused just like a missing file.
  EXPECT_FALSE(load_bmp((dir.path() / "Graphics/Menu").string()));
}

}  // namespace
}  // namespace vyr::assets
