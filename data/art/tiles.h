#pragma once
// Raw tile files (".tyl": back-to-back w x h index tiles, no header) and the
// location tile file (records of a 32 x 32 tile and its int16 anchor).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/art/colour.h"
#include "data/art/image.h"

namespace vyr::assets {

inline constexpr int kLocationTileSide = 32;
inline constexpr std::size_t kLocationTileRecord = 1028;

// One tile; a non-positive size gives an empty 0 x 0 image, and index bytes
// missing from a short span read as index 0.
Image tile_to_image(std::span<const std::uint8_t> indices, int w, int h, const PaletteColours& palette);

// As many whole w x h tiles as the bytes hold; a trailing part is ignored and
// a tile size of 0 gives an empty set.
TileSet load_tiles(std::span<const std::uint8_t> bytes, int w, int h, const PaletteColours& palette);

// The 1028-byte records of locations.tyl; a trailing part is ignored.
TileSet load_location_tiles(std::span<const std::uint8_t> bytes, const PaletteColours& palette);

// load_tiles of a whole file; absent when it cannot be opened.
std::optional<TileSet> load_tile_file(const std::string& path, int w, int h, const PaletteColours& palette);
std::optional<TileSet> load_tile_file(const std::filesystem::path& game_root, std::string_view relative, int w,
                                      int h, const PaletteColours& palette);

}  // namespace vyr::assets
