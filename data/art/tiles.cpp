/*
 * Converts index tiles to colour images. The span loaders cut the bytes into fixed-size pieces and
 * hand each to tile_to_image for the palette lookup; those pieces are whole, so its padding of
 * short spans matters only to direct callers. The file versions add the reading, so an unreadable
 * file is absent while one shorter than a tile gives an empty set.
 */
#include "data/art/tiles.h"

#include "data/art/file_bytes.h"
#include "platform/data_path.h"

namespace vyr::assets {

Image tile_to_image(std::span<const std::uint8_t> indices, int w, int h, const PaletteColours& palette) {
  Image img;
  if (w <= 0 || h <= 0) return img;
  img.w = w;
  img.h = h;
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Filled with entry 0 up front: a 4 x 4 tile with 10 bytes keeps it in its last 6 pixels.
  img.pixels.assign(n, palette[0]);
  const std::size_t have = std::min(n, indices.size());
  const std::uint8_t* src = indices.data();
  std::uint32_t* dst = img.pixels.data();
  for (std::size_t i = 0; i < have; ++i) dst[i] = palette[src[i]];
  return img;
}

TileSet load_tiles(std::span<const std::uint8_t> bytes, int w, int h, const PaletteColours& palette) {
  TileSet set;
  if (w <= 0 || h <= 0) return set;
  // Both sides are positive here, so n is at least 1 and can divide: 2500 bytes of 32 x 32 tiles
  // give 2, with 452 left over.
  const std::uint64_t n = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
  const std::uint64_t count = bytes.size() / n;
  set.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t k = 0; k < count; ++k)
    set.push_back(tile_to_image(bytes.subspan(static_cast<std::size_t>(k * n), static_cast<std::size_t>(n)), w, h,
                                palette));
  return set;
}

TileSet load_location_tiles(std::span<const std::uint8_t> bytes, const PaletteColours& palette) {
  TileSet set;
  const std::size_t count = bytes.size() / kLocationTileRecord;
  set.reserve(count);
  constexpr std::size_t kPixels = kLocationTileSide * kLocationTileSide;
  for (std::size_t k = 0; k < count; ++k) {
    const auto rec = bytes.subspan(k * kLocationTileRecord, kLocationTileRecord);
    Image img = tile_to_image(rec.first(kPixels), kLocationTileSide, kLocationTileSide, palette);
    // The anchor follows the 1024 index bytes, low byte first: F0 FF reads as 0xFFF0, which is
    // -16.
    img.x = static_cast<std::int16_t>(rec[kPixels] | rec[kPixels + 1] << 8);
    img.y = static_cast<std::int16_t>(rec[kPixels + 2] | rec[kPixels + 3] << 8);
    set.push_back(std::move(img));
  }
  return set;
}

std::optional<TileSet> load_tile_file(const std::string& path, int w, int h, const PaletteColours& palette) {
  const auto bytes = read_whole_file(path);
  if (!bytes) return std::nullopt;
  return load_tiles(*bytes, w, h, palette);
}

std::optional<TileSet> load_tile_file(const std::filesystem::path& game_root, std::string_view relative, int w,
                                      int h, const PaletteColours& palette) {
  const auto bytes = game::read_data_file(game_root, relative);
  if (!bytes) return std::nullopt;
  return load_tiles(*bytes, w, h, palette);
}

}  // namespace vyr::assets
