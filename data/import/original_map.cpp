/*
 * Parses the map payload into a CellMap, walking header, corner entries, blocks with their cells
 * and closing records in one pass. The position is carried along by hand, because the length of a
 * corner, cell or record depends on its own content. parse_original_map calls read_cell for each
 * cell of a block, and read_cell gets the length of the kind-specific tail from
 * original_cell_tail_length. Any refusal returns an untouched default map, so a half-built one
 * does not reach the caller.
 */
#include "data/import/original_map.h"

#include <algorithm>
#include <utility>

namespace vyr::data {
namespace {

// Little-endian reads at absolute offsets; a read past the end yields 0 and
// clears ok, so no read ever leaves the payload.
struct Bytes {
  std::span<const std::uint8_t> b;
  bool ok = true;

  // Compares by subtraction because at + n could wrap; at is tested first, so the subtraction
  // cannot go below zero.
  bool has(std::uint64_t at, std::uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
  std::uint8_t u8(std::uint64_t at) {
    if (!has(at, 1)) { ok = false; return 0; }
    return b[static_cast<std::size_t>(at)];
  }
  std::uint16_t u16(std::uint64_t at) {
    if (!has(at, 2)) { ok = false; return 0; }
    const std::size_t i = static_cast<std::size_t>(at);
    return static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8));
  }
  std::uint32_t u32(std::uint64_t at) {
    if (!has(at, 4)) { ok = false; return 0; }
    const std::size_t i = static_cast<std::size_t>(at);
    return static_cast<std::uint32_t>(b[i]) | (static_cast<std::uint32_t>(b[i + 1]) << 8) |
           (static_cast<std::uint32_t>(b[i + 2]) << 16) | (static_cast<std::uint32_t>(b[i + 3]) << 24);
  }
};

// Some kinds are divided further by their anchor: kind 0 by its row, kinds 3 and 9 by whether the
// column is -1. Anchored cells of kinds 3 and 9 share class 5. In read_cell only kinds 12 and 13
// get as far as the default, as the tail length has refused the other unlisted kinds.
std::uint8_t class_of(std::uint8_t kind, std::int16_t anchor_col, std::uint16_t anchor_row) {
  switch (kind) {
    case 0: return anchor_row != 0 ? 1 : 0;
    case 1: return 2;
    case 2: return 3;
    case 3: return anchor_col != -1 ? 5 : 4;
    case 4: return 11;
    case 5: return 12;
    case 6: return 13;
    case 7: return 6;
    case 8: return 7;
    case 9: return anchor_col == -1 ? 8 : 5;
    case 10: return 9;
    default: return 10;
  }
}

// t is the start of the cell's tail. The last field ends at t + 45, which is the whole tail of
// kinds 3 and 5 and the shorter tail of kind 9; a field added behind it would read into the next
// data.
void read_business(Bytes& in, std::uint64_t t, core::Cell& c) {
  c.business_row = in.u8(t + 12);
  c.business_net = static_cast<std::int16_t>(in.u16(t + 22));
  c.reserve = static_cast<std::int32_t>(in.u32(t + 31));
  c.standing = in.u8(t + 17);
  c.business_param = in.u8(t + 30);
  c.weeks_held = in.u16(t + 24);
  c.goods = {in.u16(t + 35), in.u16(t + 37), in.u16(t + 39)};
  c.site_base = in.u16(t + 13);
  c.works_due = in.u32(t + 41);
}

// Reads up to t + 57, the full tail of kind 2; kind 4 has three bytes more. The state is the low
// three bits of its byte, and the owner is set to -1 here, not taken from the file.
void read_premises(Bytes& in, std::uint64_t t, core::Cell& c) {
  core::Premises& p = c.premises;
  p.type = in.u8(t + 12);
  p.pct = in.u8(t + 34);
  p.grade = in.u8(t + 35);
  p.setup_state = static_cast<std::uint8_t>(in.u8(t + 5) & 7);
  p.instalments_left = in.u8(t + 2);
  p.spare = in.u8(t + 11);
  p.claim_code = in.u8(t + 13);
  p.net = static_cast<std::int16_t>(in.u16(t + 14));
  p.net_shown = static_cast<std::int16_t>(in.u16(t + 36));
  p.revenue = in.u16(t + 41);
  p.cost = in.u16(t + 43);
  p.stock_main = in.u16(t + 45);
  p.stock_extra = in.u16(t + 47);
  p.stock_press = in.u16(t + 49);
  p.instalment_due = in.u32(t + 53);
  p.link_x = in.u16(t + 28);
  p.link_y = in.u16(t + 30);
  p.owner_gang = -1;
  c.has_premises = 1;
}

// Reads one cell at pos; returns false when the map must be refused.
bool read_cell(Bytes& in, std::uint64_t& pos, std::uint32_t bx, std::uint32_t by, std::uint32_t j,
               std::uint8_t level, std::uint8_t block_byte, core::Cell& c) {
  if (!in.has(pos, 9)) return false;
  const std::uint8_t kind = in.u8(pos);
  // Only the low 16 bits of each 32-bit anchor word count, so a column of 0xFFFF becomes -1, which
  // stands for no anchor.
  const std::int16_t anchor_col = static_cast<std::int16_t>(in.u32(pos + 1) & 0xFFFF);
  const std::uint16_t anchor_row = static_cast<std::uint16_t>(in.u32(pos + 5) & 0xFFFF);
  const std::int64_t tail_or_none = original_cell_tail_length(kind, anchor_col, anchor_row);
  if (tail_or_none < 0) return false;
  const std::uint64_t tail = static_cast<std::uint64_t>(tail_or_none);

  // Common part.
  const std::uint64_t cp = pos + 9;
  if (!in.has(cp, 8)) return false;
  const std::uint64_t n = in.u32(cp + 4);
  const std::uint64_t prop_bytes = 13 * n;
  // The two bytes after the 13-byte props include the layer count m, so they must be known to
  // exist before m is read. The 32-bit n is held in 64 bits, which keeps 13 * n from overflowing.
  if (!in.has(cp + 8, prop_bytes + 2)) return false;
  const std::uint64_t m = in.u8(cp + 9 + prop_bytes);
  // The 17 fixed bytes are 8 before the props, 2 after them and 7 behind the layers. With n = 2
  // and m = 3 the common part is 17 + 26 + 9 = 52 bytes.
  const std::uint64_t common = 17 + prop_bytes + 3 * m;
  if (!in.has(cp, common + tail)) return false;

  c = core::Cell{};
  c.owner_cache = 255;
  c.owner_shown = 255;
  c.protection_level = 0;
  c.kind = kind;
  c.part_kind = in.u8(cp);
  c.site_class = class_of(kind, anchor_col, anchor_row);
  // j counts along the rows of a block: j = 7 is column 2, row 1 within it.
  c.x = static_cast<std::uint16_t>(bx * core::kBlockCells + j % 5);
  c.y = static_cast<std::uint16_t>(by * core::kBlockCells + j / 5);
  c.level = level;
  c.no_cut = block_byte;
  c.rail_marker = in.u8(cp + 3);

  for (std::uint64_t k = 0; k < n; ++k) {
    const std::uint64_t r = cp + 8 + 13 * k;
    const std::uint8_t type = in.u8(r + 6);
    const std::int16_t link = static_cast<std::int16_t>(in.u16(r + 7));
    // Such entries are dropped, so props may end up shorter than n.
    if (type == 15 || link == -1) continue;
    core::CellProp p;
    p.sprite = in.u16(r + 3);
    p.view = in.u8(r);
    p.view_mirrored = in.u8(r + 1);
    p.frame = in.u8(r + 2);
    p.layer = in.u8(r + 5);
    p.kind = type;
    p.sub_x = in.u8(r + 11);
    p.sub_y = in.u8(r + 12);
    c.props.push_back(p);
  }
  // Orders the props by sub_y minus sub_x, both taken as signed bytes: sub_x 3 with sub_y 1 gives
  // -2 and comes before 0 and 0. The sort is stable, so props with equal keys stay in file order.
  std::stable_sort(c.props.begin(), c.props.end(), [](const core::CellProp& a, const core::CellProp& b) {
    const int ka = static_cast<std::int8_t>(a.sub_y) - static_cast<std::int8_t>(a.sub_x);
    const int kb = static_cast<std::int8_t>(b.sub_y) - static_cast<std::int8_t>(b.sub_x);
    return ka < kb;
  });

  // All m 16-bit layers come first and then the m level bytes, not pairs of the two.
  const std::uint64_t lp = cp + 10 + prop_bytes;
  c.layers.resize(static_cast<std::size_t>(m));
  c.layer_levels.resize(static_cast<std::size_t>(m));
  for (std::uint64_t k = 0; k < m; ++k) {
    c.layers[static_cast<std::size_t>(k)] = in.u16(lp + 2 * k);
    c.layer_levels[static_cast<std::size_t>(k)] = in.u8(lp + 2 * m + k);
  }
  c.location = in.u16(lp + 3 * m);
  c.cut_upper = in.u16(lp + 3 * m + 2);
  c.cut_ground = in.u16(lp + 3 * m + 4);
  c.layer_mask = in.u8(lp + 3 * m + 6);

  const std::uint64_t t = cp + common;
  if (kind == 0) {
    c.shape = in.u8(t);
    c.road_flags = in.u8(t + 1);
  }
  if (kind >= 1 && kind <= 10) {
    // The low four bits are the known mask and bit 4 is the vacant flag: 0x13 gives mask 3 and
    // vacant 1.
    const std::uint8_t f0 = in.u8(t);
    // The status byte, the lit flag and the picture id keep fields of their
    // own: in the state code, the scorch flag and the flags word they would
    // shut buildings to walkers, draw them scorched and seal them.
    c.lit_flag = static_cast<std::uint8_t>(in.u8(t + 8) & 1);
    c.vacant = (f0 & 0x10) ? 1 : 0;
    c.gang_nibbles = in.u16(t + 3);
    c.owner_aux = in.u8(t + 10);
    c.known_mask = static_cast<std::uint8_t>(f0 & 0x0F);
    c.picture_id = static_cast<std::uint16_t>(in.u16(t + 6) & 0x7FF);
    if (kind == 1 || kind == 3 || kind == 5 || kind == 9) c.status_byte = in.u8(t + 1);
  }
  // Kind 9 is read as a business with column -1 or a column from 0 up, but not with one below -1.
  if (kind == 3 || kind == 5 || (kind == 9 && !(anchor_col < 0 && anchor_col != -1))) read_business(in, t, c);
  if (kind == 6) {
    c.goods = {in.u16(t + 12), in.u16(t + 14), in.u16(t + 16)};
    c.works_due = in.u32(t + 18);
  }
  if (kind == 7 || kind == 8) c.sub_kind = in.u8(t + 12);
  if (kind == 2 || kind == 4) read_premises(in, t, c);
  // An anchor lies in the cell's own block: the low three bits are added to the block's first
  // column and row.
  if (anchor_col != -1) {
    c.anchor_x = static_cast<std::uint16_t>((anchor_col & 7) + bx * core::kBlockCells);
    c.anchor_y = static_cast<std::uint16_t>((anchor_row & 7) + by * core::kBlockCells);
  }

  pos = t + tail;
  // Kinds 5 and 6 carry one more word, which must be zero. It is not part of the tail length, so
  // it needs its own bounds check.
  if (kind == 5 || kind == 6) {
    if (!in.has(pos, 4) || in.u32(pos) != 0) return false;
    pos += 4;
  }
  return in.ok;
}

}  // namespace

// Returns the bytes that follow a cell's common part, 0 for kinds 12 and 13, or -1 for a kind that
// makes the map unreadable. read_cell checks bounds with this number and then reads at fixed
// offsets within the tail, so the two must be changed together.
std::int64_t original_cell_tail_length(std::uint8_t kind, std::int16_t anchor_col, std::uint16_t anchor_row) {
  switch (kind) {
    case 0: return anchor_row != 0 ? 7 : 5;
    case 1: return 12;
    case 2: return 57;
    case 3: return 45;
    case 4: return 60;
    case 5: return 45;
    case 6: return 22;
    case 7: return 24;
    case 8: return 13;
    case 9: return anchor_col == -1 ? 49 : 45;
    case 10: return 12;
    case 12:
    case 13: return 0;
    default: return -1;
  }
}

core::CellMap parse_original_map(std::span<const std::uint8_t> payload) {
  Bytes in{payload};
  core::CellMap out;
  if (payload.size() < 102) return out;
  const std::uint32_t seed = in.u32(0);
  const std::uint32_t w = in.u32(8);
  const std::uint32_t h = in.u32(12);
  const std::uint32_t second = in.u32(20);
  const std::uint32_t week = in.u32(42);
  std::array<std::int32_t, 8> pairs{};
  // The file interleaves the pairs, while the array keeps the four first halves in front: the pair
  // at 78 and 82 goes to pairs[1] and pairs[5]. The last one ends at byte 102, the minimum size
  // tested above.
  for (int k = 0; k < 4; ++k) {
    pairs[k] = static_cast<std::int32_t>(in.u32(70 + 8 * k));
    pairs[4 + k] = static_cast<std::int32_t>(in.u32(74 + 8 * k));
  }
  if (!in.ok || w == 0 || h == 0 || w > kOriginalMapMaxBlocks || h > kOriginalMapMaxBlocks) return out;

  std::uint64_t pos = kOriginalMapHeaderSize;
  // Corners outnumber blocks by one each way: 3 by 2 blocks have 4 * 3 = 12. An entry is 4 bytes
  // when its first word is zero and 16 otherwise.
  const std::uint64_t corners = static_cast<std::uint64_t>(w + 1) * (h + 1);
  for (std::uint64_t k = 0; k < corners; ++k) {
    if (!in.has(pos, 4)) return out;
    pos += in.u32(pos) != 0 ? 16 : 4;
  }
  const std::uint64_t blocks = static_cast<std::uint64_t>(w) * h;
  // Nothing is reserved before the bytes of every block can exist.
  if (!in.has(pos, blocks * kOriginalMinBlockSize)) return out;

  core::CellMap map;
  map.blocks_w = w;
  map.blocks_h = h;
  const std::uint64_t wc = static_cast<std::uint64_t>(w) * core::kBlockCells;
  // -1 marks a grid place that has no cell yet.
  map.cell_index.assign(static_cast<std::size_t>(wc * h * core::kBlockCells), -1);
  map.cells.reserve(static_cast<std::size_t>(blocks * core::kCellsPerBlock));
  map.block_presence.assign(static_cast<std::size_t>(blocks), core::GangBytes{0, 0, 0, 0});
  map.block_standing.assign(static_cast<std::size_t>(blocks), core::GangBytes{0, 0, 0, 0});
  map.block_kind.assign(static_cast<std::size_t>(blocks), core::kUnassignedBlockKind);
  map.note_block_kind_change();
  map.block_site_count.assign(static_cast<std::size_t>(blocks), 0);
  map.block_level_floor.assign(static_cast<std::size_t>(blocks), 0);

  for (std::uint64_t u = 0; u < blocks; ++u) {
    // Blocks come row by row: with w = 4, block 6 has bx = 2 and by = 1.
    const std::uint32_t bx = static_cast<std::uint32_t>(u % w);
    const std::uint32_t by = static_cast<std::uint32_t>(u / w);
    if (!in.has(pos, 17)) return out;
    const std::uint8_t level = in.u8(pos);
    map.block_site_count[u] = in.u8(pos + 2);
    map.block_level_floor[u] = in.u8(pos + 3);
    map.block_kind[u] = static_cast<std::int32_t>(in.u32(pos + 4));
    map.note_block_kind_change();
    for (std::size_t g = 0; g < 4; ++g) {
      map.block_presence[u][g] = in.u8(pos + 8 + g);
      map.block_standing[u][g] = in.u8(pos + 13 + g);
    }
    // This byte of the 17-byte block header lies between the presence and standing bytes and is
    // handed to every cell of the block as no_cut.
    const std::uint8_t block_byte = in.u8(pos + 12);
    pos += 17;
    for (std::uint32_t j = 0; j < core::kCellsPerBlock; ++j) {
      core::Cell cell;
      if (!read_cell(in, pos, bx, by, j, level, block_byte, cell)) return out;
      // Cells are stored block by block in file order, while the index runs row by row across the
      // whole map. The size is taken before the push, so it is the new cell's position.
      map.cell_index[static_cast<std::size_t>(cell.y * wc + cell.x)] = static_cast<std::int64_t>(map.cells.size());
      map.cells.push_back(std::move(cell));
    }
  }

  if (!in.has(pos, 4)) return out;
  const std::uint64_t records = in.u32(pos);
  pos += 4;
  for (std::uint64_t r = 0; r < records; ++r) {
    if (!in.has(pos, 4)) return out;
    // Each record is four counts followed by 4 bytes for each thing counted: counts 1, 0, 2, 0 are
    // followed by 12 bytes.
    const std::uint64_t sum = static_cast<std::uint64_t>(in.u8(pos)) + in.u8(pos + 1) + in.u8(pos + 2) + in.u8(pos + 3);
    pos += 4;
    if (!in.has(pos, 4 * sum)) return out;
    pos += 4 * sum;
  }
  // Bytes left over mean that some length was misread, so the map is refused even though each cell
  // was accepted.
  if (pos != payload.size() || !in.ok) return out;

  map.map_seed = seed;
  map.map_value_b = week;
  map.map_value_c = second;
  map.map_values = pairs;
  map.valid = 1;
  return map;
}

}  // namespace vyr::data
