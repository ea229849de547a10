/*
 * Decodes a location graphics file in one forward pass over a ByteCursor. No section carries an
 * offset, so each must be read or stepped over at its full length before the next can be found. A
 * failed read shows in the cursor's ok flag, which load_locations tests between records and
 * sections rather than after each value. The result is handed out only when the flag still holds
 * and the cursor has reached the last byte.
 */
#include "data/art/location_graphics.h"

namespace vyr::assets {
namespace {

// n i16 values; nothing is reserved before the bytes are known to exist.
bool read_i16_list(ByteCursor& c, std::uint64_t n, std::vector<std::int16_t>& out) {
  // n is 64 bits wide, so doubling a u32 count cannot wrap. On a shortfall out keeps its old
  // contents and ok is cleared, which lets callers drop the result and test the flag later.
  if (!c.has(n * 2)) {
    c.ok = false;
    return false;
  }
  out.resize(static_cast<std::size_t>(n));
  for (auto& v : out) v = read_i16(c);
  return c.ok;
}

bool read_style_list(ByteCursor& c, std::vector<std::int16_t>& out) { return read_i16_list(c, read_u8(c), out); }

}  // namespace

bool parse_tile_layout(ByteCursor& c, TileLayout& out) {
  out.strip_count = read_i32(c);
  out.strip_length = read_i32(c);
  // Both sides are checked before the casts to size_t, where a negative count would become a huge
  // allocation.
  if (!c.ok || out.strip_count < 0 || out.strip_count > kTileLayoutMaxSide || out.strip_length < 0 ||
      out.strip_length > kTileLayoutMaxSide)
    return false;
  out.strips.assign(static_cast<std::size_t>(out.strip_count), {});
  for (std::size_t k = 0; k < out.strips.size(); ++k) {
    // With strip_length 5, strips 0, 2 and 4 take 4 numbers and strips 1 and 3 take 5. A length of
    // 0 would give -1 for even strips, hence the clamp.
    const std::int32_t n = (k % 2 == 0) ? std::max(0, out.strip_length - 1) : out.strip_length;
    out.strips[k].resize(static_cast<std::size_t>(n));
    for (auto& t : out.strips[k]) t = read_i32(c);
  }
  return c.ok;
}

std::optional<LocationGraphics> load_locations(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  ByteCursor c(bytes);
  LocationGraphics out;

  const std::uint32_t group_count = read_u32(c);
  if (group_count > kLocationMaxGroups) return std::nullopt;
  out.group_starts.resize(group_count);
  for (auto& g : out.group_starts) g = read_i32(c);

  const std::uint16_t graphic_count = read_u16(c);
  for (unsigned g = 0; g < graphic_count; ++g) {
    LocationGraphic graphic;
    for (TileLayout& layout : graphic.layouts)
      if (!parse_tile_layout(c, layout)) return std::nullopt;
    graphic.roof = read_u8(c);
    out.graphics.push_back(std::move(graphic));
  }

  const std::uint16_t location_count = read_u16(c);
  for (unsigned l = 0; l < location_count; ++l) {
    LocationRecord rec;
    rec.style_ids.resize(read_u8(c));
    for (auto& s : rec.style_ids) s = read_u8(c);
    rec.graphic = read_i16(c);
    for (auto& e : rec.extra) e = read_u8(c);
    if (!c.ok || !skip_bytes(c, 5)) return std::nullopt;
    out.locations.push_back(std::move(rec));
  }

  const std::uint8_t style_count = read_u8(c);
  for (unsigned s = 0; s < style_count; ++s) {
    StyleRecord style;
    read_style_list(c, style.floors);
    read_style_list(c, style.extras);
    read_style_list(c, style.roofs);
    if (!c.ok) return std::nullopt;
    out.styles.push_back(std::move(style));
  }

  if (c.ok) {
    for (int t = 0; t < 3; ++t) {
      const std::uint32_t rows = read_u32(c);
      if (rows > kLocationMaxTableRows) return std::nullopt;
      if (!skip_bytes(c, static_cast<std::uint64_t>(rows) * kRuinRowBytes)) break;
    }
  }

  for (auto& id : out.special_graphics) id = read_i16(c);

  // The third list is not kept, but it must be stepped over for the cursor to end on the last
  // byte.
  for (int list = 0; list < 3; ++list) {
    if (!c.ok) return std::nullopt;
    const std::uint32_t count = read_u32(c);
    if (count > kLocationMaxTableRows) return std::nullopt;
    if (list == 0) {
      read_i16_list(c, count, out.cut_upper);
    } else if (list == 1) {
      read_i16_list(c, count, out.cut_ground);
    } else {
      skip_bytes(c, static_cast<std::uint64_t>(count) * 2);
    }
  }

  if (!c.ok || c.position != c.size) return std::nullopt;
  return out;
}

}  // namespace vyr::assets
