/*
 * Walks the map payload of section 2 to find where its parts start, and uses the cell kinds it
 * collects to read the overlay in section 12. Corners, cells and objects vary in length, so each
 * offset depends on everything before it. read_section2 throws on data it cannot follow, while
 * read_section12_overlay answers a std::exception from that walk with an empty overlay.
 */
#include "data/import/section2_scan.h"

#include "data/import/original_map.h"

namespace vyr::data {
namespace {

struct Scan {
  std::span<const std::uint8_t> b;

  void need(std::uint64_t at, std::uint64_t n, const char* what) const {
    // Testing at first keeps b.size() - at from wrapping, and at + n, which could overflow, is
    // never formed.
    if (at > b.size() || n > b.size() - at) throw Section2Unhandled(what);
  }
  std::uint8_t u8(std::uint64_t at) const {
    need(at, 1, "section2: u8 past end");
    return b[static_cast<std::size_t>(at)];
  }
  std::uint32_t u32(std::uint64_t at) const {
    need(at, 4, "section2: u32 past end");
    const std::size_t i = static_cast<std::size_t>(at);
    return static_cast<std::uint32_t>(b[i]) | (static_cast<std::uint32_t>(b[i + 1]) << 8) |
           (static_cast<std::uint32_t>(b[i + 2]) << 16) | (static_cast<std::uint32_t>(b[i + 3]) << 24);
  }
};

std::uint64_t tail_length(std::uint8_t kind, std::int16_t col, std::uint16_t row) {
  const std::int64_t n = original_cell_tail_length(kind, col, row);
  // Must come before the cast, which would turn -1 into a huge offset.
  if (n < 0) throw Section2Unhandled("section2: unloadable sub-cell type");
  return static_cast<std::uint64_t>(n);
}

// Skips the object list of a kind-5 or kind-6 cell; returns the next offset.
std::uint64_t skip_objects(const Scan& s, std::uint64_t pos) {
  // The count is signed: a negative one skips the loop, and only its four bytes are passed.
  const std::int32_t count = static_cast<std::int32_t>(s.u32(pos));
  pos += 4;
  for (std::int32_t r = 0; r < count; ++r) {
    const std::uint8_t tag = s.u8(pos);
    if (tag != 12 && tag != 13) throw Section2Unhandled("section2: bad entity tag");
    // A tag 13 object has one byte more near its start, which shifts the later offsets by f.
    const std::uint64_t f = tag == 13 ? 1 : 0;
    const std::uint64_t n = s.u8(pos + 116 + f);
    // The n two-byte items push the flag back: with n = 3 it sits at pos + 130 for tag 12 and pos
    // + 131 for tag 13.
    const std::uint64_t flag_at = pos + 124 + f + 2 * n;
    const std::uint8_t extension = s.u8(flag_at);
    std::uint64_t e = flag_at + 1;
    // For tag 12 with n = 0, e is pos + 125 without an extension, pos + 134 when the byte after
    // the flag is 2, and pos + 126 otherwise.
    if (extension != 0) e = s.u8(flag_at + 1) == 2 ? pos + 134 + f + 2 * n : pos + 126 + f + 2 * n;
    s.need(e, 6, "section2: u32 past end");
    const std::uint32_t m = s.u32(e + 2);
    std::uint64_t sub = e + 6;
    for (std::uint32_t k = 0; k < m; ++k) {
      const std::uint8_t form = s.u8(sub + 6);
      // The form byte inside the entry sets its length, so the entries cannot be skipped with one
      // multiplication.
      sub += form <= 2 ? 15 : 13;
    }
    pos = sub + 1;
  }
  return pos;
}

}  // namespace

Section2Layout read_section2(std::span<const std::uint8_t> payload, std::uint64_t corner_count, bool collect_kinds) {
  const Scan s{payload};
  Section2Layout out;
  out.payload_size = payload.size();
  s.need(0, 12, "section2: u32 past end");
  const std::uint32_t w = s.u32(8);
  s.need(0, 16, "section2: u32 past end");
  const std::uint32_t h = s.u32(12);
  out.blocks_across = static_cast<std::int32_t>(w);
  out.blocks_down = static_cast<std::int32_t>(h);
  out.corner_table_offset = 324;

  std::uint64_t pos = 324;
  // A corner_count of 0 means it is derived from the header: 3 by 2 blocks give 4 * 3 = 12
  // corners. An entry takes 4 bytes when its first u32 is zero and 16 otherwise.
  const std::uint64_t corners = corner_count != 0 ? corner_count : (static_cast<std::uint64_t>(w) + 1) * (h + 1);
  for (std::uint64_t k = 0; k < corners; ++k) pos += s.u32(pos) != 0 ? 16 : 4;
  out.blocks_offset = pos;

  // Every step below consumes bytes it has checked, so the walk ends within
  // the payload's length whatever W and H claim.
  const std::uint64_t blocks = static_cast<std::uint64_t>(w) * h;
  for (std::uint64_t u = 0; u < blocks; ++u) {
    out.block_offsets.push_back(pos);
    pos += 17;
    for (int j = 0; j < 25; ++j) {
      const std::uint8_t kind = s.u8(pos);
      const std::int16_t col = static_cast<std::int16_t>(s.u32(pos + 1) & 0xFFFF);
      const std::uint16_t row = static_cast<std::uint16_t>(s.u32(pos + 5) & 0xFFFF);
      if (collect_kinds) out.cell_kinds.push_back(kind);
      const std::uint64_t cp = pos + 9;
      const std::uint64_t n = s.u32(cp + 4);
      const std::uint64_t m = s.u8(cp + 9 + 13 * n);
      // The cell has n items of 13 bytes and m of 3. With n = 2 and m = 1 the tail starts at cp +
      // 46; with both 0, it starts 26 bytes into the cell.
      pos = cp + 17 + 13 * n + 3 * m;
      pos += tail_length(kind, col, row);
      if (kind == 5 || kind == 6) pos = skip_objects(s, pos);
    }
  }
  out.closing_list_offset = pos;
  // One extra offset closes the table, so block i runs from entry i to entry i + 1, the last block
  // included.
  out.block_offsets.push_back(pos);
  const std::uint32_t records = s.u32(pos);
  pos += 4;
  for (std::uint32_t r = 0; r < records; ++r) {
    std::uint64_t sum = 0;
    // Four byte counts share one item size of 4 bytes: 1, 0, 2, 0 makes a record of 4 + 12 = 16
    // bytes.
    for (int k = 0; k < 4; ++k) sum += s.u8(pos + k);
    pos += 4 + 4 * sum;
  }
  out.end_offset = pos;
  return out;
}

OriginalOverlay read_section12_overlay(std::span<const std::uint8_t> section12,
                                         std::span<const std::uint8_t> section2) {
  OriginalOverlay empty;
  if (section2.size() < 16) return empty;
  const Scan head{section2};
  const std::uint32_t w = head.u32(8);
  const std::uint32_t h = head.u32(12);
  if (w == 0 || h == 0 || w > 512 || h > 512) return empty;
  Section2Layout layout;
  try {
    layout = read_section2(section2, 0, true);
  } catch (const std::exception&) {
    return empty;
  }
  const std::uint64_t blocks = static_cast<std::uint64_t>(w) * h;
  // If the walk misses the exact end, the kinds may not match the cells, and section 12 carries no
  // kinds to check them against.
  if (layout.end_offset != section2.size() || layout.cell_kinds.size() != blocks * 25) return empty;

  OriginalOverlay out;
  std::uint64_t pos = 0;
  auto read_u32 = [&](std::uint32_t& v) {
    if (pos > section12.size() || section12.size() - pos < 4) return false;
    const std::size_t i = static_cast<std::size_t>(pos);
    v = static_cast<std::uint32_t>(section12[i]) | (static_cast<std::uint32_t>(section12[i + 1]) << 8) |
        (static_cast<std::uint32_t>(section12[i + 2]) << 16) | (static_cast<std::uint32_t>(section12[i + 3]) << 24);
    pos += 4;
    return true;
  };
  for (std::uint32_t by = 0; by < h; ++by)
    for (std::uint32_t bx = 0; bx < w; ++bx) {
      const std::size_t base = (static_cast<std::size_t>(by) * w + bx) * 25;
      // Section 12 has y running fastest within a block, while cell_kinds has x running fastest,
      // so swapping these loops would pair flags with the wrong cells. In block bx = 1, by = 0, x
      // = 2 and y = 3 use kind index 25 + 17 and give cell (7, 3).
      for (std::uint32_t x = 0; x < 5; ++x)
        for (std::uint32_t y = 0; y < 5; ++y) {
          const std::uint8_t kind = layout.cell_kinds[base + y * 5 + x];
          if (kind < 1 || kind > 10) continue;
          CellOverlay rec;
          rec.x = static_cast<std::uint16_t>(bx * 5 + x);
          rec.y = static_cast<std::uint16_t>(by * 5 + y);
          rec.kind = kind;
          std::uint32_t flag = 0;
          // A record takes 8 to 16 bytes: two flags, each followed by a value only when it is 1.
          // Another flag value refuses the whole overlay.
          if (!read_u32(flag) || flag > 1) return empty;
          rec.has_manager = flag == 1;
          if (rec.has_manager && !read_u32(rec.manager_tag)) return empty;
          if (!read_u32(flag) || flag > 1) return empty;
          rec.has_holder = flag == 1;
          if (rec.has_holder && !read_u32(rec.holder_id)) return empty;
          out.records.push_back(rec);
        }
    }
  // Not compared with section12.size(); a caller that needs an exact end must check consumed
  // itself.
  out.consumed = pos;
  out.ok = true;
  return out;
}

}  // namespace vyr::data
