#pragma once
// Reader of the location graphics file "graphics\Map Graphics\locations.dat":
// location groups, graphics (four tile layouts and a roof number each),
// location records, building styles, the ruin tables (stepped over here),
// four special graphic ids and the cut-away lists. Any fault makes the whole
// result absent; nothing is logged.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/art/byte_cursor.h"

namespace vyr::assets {

inline constexpr std::uint32_t kLocationMaxGroups = 4096;
inline constexpr std::int32_t kTileLayoutMaxSide = 64;
inline constexpr std::uint32_t kLocationMaxTableRows = 0x100000;
inline constexpr std::size_t kRuinRowBytes = 32;

struct TileLayout {
  std::int32_t strip_count = 0;
  std::int32_t strip_length = 0;
  // Strip k holds strip_length - 1 tile numbers when k is even (never fewer
  // than 0), strip_length when odd. Numbers above 0 index locations.tyl;
  // 0 and below leave the place empty.
  std::vector<std::vector<std::int32_t>> strips;
};

struct LocationGraphic {
  std::array<TileLayout, 4> layouts;
  std::uint8_t roof = 0;
};

struct LocationRecord {
  std::vector<std::uint8_t> style_ids;
  std::int16_t graphic = 0;
  std::array<std::uint8_t, 4> extra{0xFF, 0xFF, 0xFF, 0xFF};
};

struct StyleRecord {
  std::vector<std::int16_t> floors;
  std::vector<std::int16_t> extras;
  std::vector<std::int16_t> roofs;
};

struct LocationGraphics {
  std::vector<LocationGraphic> graphics;
  std::array<std::int16_t, 4> special_graphics{};
  std::vector<LocationRecord> locations;
  std::vector<StyleRecord> styles;
  std::vector<std::int32_t> group_starts;
  std::vector<std::int16_t> cut_upper;
  std::vector<std::int16_t> cut_ground;
};

// One tile layout; false when the cursor is already spent or a side lies
// outside 0..64.
bool parse_tile_layout(ByteCursor& c, TileLayout& out);

std::optional<LocationGraphics> load_locations(std::span<const std::uint8_t> bytes);

}  // namespace vyr::assets
