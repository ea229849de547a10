/*
 * Writes a cell map in its stored form: a 324-byte header, the corner flags, the blocks with their
 * cells, and a closing list. OriginalMapWriter::write walks the blocks and hands each cell to
 * write_cell, which derives the anchor fields, lets a CellEncoding override them, and sizes the
 * cell's tail from the result. Anchors out of reach, missing cells and kinds without a stored form
 * raise std::invalid_argument, and no bytes are returned. write_map_object and write_section12
 * build byte runs of their own, apart from that walk.
 */
#include "synth/import/map_writer.h"

#include <stdexcept>

#include "data/import/original_map.h"

namespace vyr::test {
namespace {

std::uint64_t tail_length(std::uint8_t kind, std::int16_t col, std::uint16_t row) {
  const std::int64_t n = data::original_cell_tail_length(kind, col, row);
  if (n < 0) throw std::invalid_argument("map writer: no stored form for this cell kind");
  return static_cast<std::uint64_t>(n);
}

void put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// The anchor fields the reader turns back into the cell's anchor and class.
void derive_anchor(const core::Cell& c, std::uint32_t bx, std::uint32_t by, std::int32_t& col, std::int32_t& row) {
  const bool anchored = c.has_anchor();
  std::int32_t dx = 0, dy = 0;
  if (anchored) {
    // Signed subtraction lets an anchor left of or above the block come out negative and be
    // refused. In a block starting at x = 10, anchor 13 gives 3; 0 to 7 is accepted.
    dx = static_cast<std::int32_t>(c.anchor_x) - static_cast<std::int32_t>(bx * core::kBlockCells);
    dy = static_cast<std::int32_t>(c.anchor_y) - static_cast<std::int32_t>(by * core::kBlockCells);
    if (dx < 0 || dx > 7 || dy < 0 || dy > 7)
      throw std::invalid_argument("map writer: anchor out of reach of the cell's block");
  }
  col = anchored ? dx : -1;
  row = anchored ? dy : 0;
  if (c.kind == 0 && c.site_class == 1 && row == 0) row = 8;  // the 7-byte street form, same anchor row
}

}  // namespace

void OriginalMapWriter::write_cell(ByteWriter& out, const core::Cell& c, std::uint32_t bx, std::uint32_t by,
                                   const CellEncoding& enc) {
  std::int32_t col = 0, row = 0;
  derive_anchor(c, bx, by, col, row);
  // Overrides come before tail_length, so a forced column or row also decides how long the tail
  // is.
  if (enc.anchor_col) col = *enc.anchor_col;
  if (enc.anchor_row) row = *enc.anchor_row;
  const std::int16_t col16 = static_cast<std::int16_t>(col & 0xFFFF);
  const std::uint16_t row16 = static_cast<std::uint16_t>(row & 0xFFFF);
  const std::uint64_t tail = tail_length(c.kind, col16, row16);

  out.u8(c.kind).i32(col).i32(row);
  // Common part.
  out.u8(c.part_kind).u8(0).u8(0).u8(c.rail_marker);
  // Raw props replace the cell's own list entirely. Both branches write 13 bytes a prop, so the
  // count alone tells where the list ends.
  if (!enc.raw_props.empty()) {
    out.u32(static_cast<std::uint32_t>(enc.raw_props.size()));
    for (const RawProp& p : enc.raw_props)
      out.u8(p.p0).u8(p.p1).u8(p.p2).i16(p.sprite).u8(p.p5).u8(p.type).i16(p.link).u8(0).u8(0).u8(p.key_a).u8(p.key_b);
  } else {
    out.u32(static_cast<std::uint32_t>(c.props.size()));
    for (const core::CellProp& p : c.props)
      out.u8(p.view).u8(p.view_mirrored).u8(p.frame).u16(p.sprite).u8(p.layer).u8(p.kind).i16(0).u8(0).u8(0)
          .u8(p.sub_x).u8(p.sub_y);
  }
  // One count byte serves both lists, so they must be equally long and hold at most 255 entries.
  if (c.layers.size() > 255 || c.layer_levels.size() != c.layers.size())
    throw std::invalid_argument("map writer: layer lists the section cannot hold");
  out.u8(0).u8(static_cast<unsigned>(c.layers.size()));
  for (std::uint16_t id : c.layers) out.u16(id);
  for (std::uint8_t lv : c.layer_levels) out.u8(lv);
  out.u16(c.location).u16(c.cut_upper).u16(c.cut_ground).u8(c.layer_mask);

  // The fixed offsets below rely on the looked-up length being large enough for the kind; bytes
  // not set stay 0.
  Bytes t(static_cast<std::size_t>(tail), 0);
  const std::uint8_t k = c.kind;
  if (k == 0) {
    t[0] = c.shape;
    t[1] = c.road_flags;
  }
  if (k >= 1 && k <= 10) {
    t[0] = static_cast<std::uint8_t>((c.known_mask & 0x0F) | (c.vacant ? 0x10 : 0));
    if (k == 1 || k == 3 || k == 5 || k == 9) t[1] = c.status_byte;
    put16(t, 3, c.gang_nibbles);
    put16(t, 6, c.picture_id & 0x7FF);
    t[8] = static_cast<std::uint8_t>(c.lit_flag & 1);
    t[10] = c.owner_aux;
  }
  // Kind 9 gets these fields only for column -1 or 0 and up; at -2 they are left out. works_due at
  // 41 takes four bytes, so the tail must have at least 45.
  if (k == 3 || k == 5 || (k == 9 && !(col16 < 0 && col16 != -1))) {
    t[12] = c.business_row;
    put16(t, 13, static_cast<std::uint16_t>(c.site_base));
    t[17] = c.standing;
    put16(t, 22, static_cast<std::uint16_t>(c.business_net));
    put16(t, 24, c.weeks_held);
    t[30] = c.business_param;
    put32(t, 31, static_cast<std::uint32_t>(c.reserve));
    put16(t, 35, c.goods[0]);
    put16(t, 37, c.goods[1]);
    put16(t, 39, c.goods[2]);
    put32(t, 41, c.works_due);
  }
  if (k == 6) {
    put16(t, 12, c.goods[0]);
    put16(t, 14, c.goods[1]);
    put16(t, 16, c.goods[2]);
    put32(t, 18, c.works_due);
  }
  if (k == 7 || k == 8) t[12] = c.sub_kind;
  if (k == 2 || k == 4) {
    const core::Premises& p = c.premises;
    t[12] = p.type;
    t[34] = p.pct;
    t[35] = p.grade;
    t[5] = static_cast<std::uint8_t>((t[5] & ~7) | (p.setup_state & 7));
    t[2] = p.instalments_left;
    t[11] = p.spare;
    t[13] = p.claim_code;
    put16(t, 14, static_cast<std::uint16_t>(p.net));
    put16(t, 36, static_cast<std::uint16_t>(p.net_shown));
    put16(t, 41, p.revenue);
    put16(t, 43, p.cost);
    put16(t, 45, p.stock_main);
    put16(t, 47, p.stock_extra);
    put16(t, 49, p.stock_press);
    put32(t, 53, p.instalment_due);
    put16(t, 28, p.link_x);
    put16(t, 30, p.link_y);
  }
  out.bytes(t);
  // The count comes from the encoding and is not derived from objects, so the two have to be set
  // together to agree.
  if (k == 5 || k == 6) out.u32(enc.object_count).bytes(enc.objects);
}

Bytes OriginalMapWriter::write(const core::CellMap& map, const MapWriteOptions& o,
                               const std::vector<std::pair<std::size_t, CellEncoding>>& encodings) const {
  ByteWriter out;
  Bytes header(324, 0);
  put32(header, 0, map.map_seed);
  // A nonzero override changes only the stored size; the loops below still follow the map's own
  // blocks.
  put32(header, 8, o.header_w ? o.header_w : map.blocks_w);
  put32(header, 12, o.header_h ? o.header_h : map.blocks_h);
  put32(header, 20, map.map_value_c);
  for (std::size_t g = 0; g < 4 && g < o.gang_active.size(); ++g) header[34 + g] = o.gang_active[g];
  put32(header, 42, map.map_value_b);
  // The eight values are interleaved in pairs, 0 with 4, then 1 with 5, and end at offset 102,
  // where header_tail begins.
  for (std::size_t k = 0; k < 4; ++k) {
    put32(header, 70 + 8 * k, static_cast<std::uint32_t>(map.map_values[k]));
    put32(header, 74 + 8 * k, static_cast<std::uint32_t>(map.map_values[4 + k]));
  }
  for (std::size_t i = 0; i < o.header_tail.size() && 102 + i < header.size(); ++i) header[102 + i] = o.header_tail[i];
  out.bytes(header);

  const std::size_t corners = static_cast<std::size_t>(map.blocks_w + 1) * (map.blocks_h + 1);
  for (std::size_t i = 0; i < corners; ++i) {
    const std::uint32_t flag = i < o.corner_flags.size() ? o.corner_flags[i] : 0;
    out.u32(flag);
    if (flag != 0) out.fill(12, 0xEE);  // not read: a misread step lands on these
  }

  const CellEncoding plain;
  std::size_t e = 0;
  for (std::size_t u = 0; u < map.block_count(); ++u) {
    const std::uint32_t bx = static_cast<std::uint32_t>(u % map.blocks_w);
    const std::uint32_t by = static_cast<std::uint32_t>(u / map.blocks_w);
    // Its level and no_cut speak for the whole block; the values other cells hold for these are
    // not written.
    const core::Cell* first = map.cell_at(bx * core::kBlockCells, by * core::kBlockCells);
    if (!first) throw std::invalid_argument("map writer: block without its first cell");
    out.u8(first->level).u8(0);
    out.u8(u < map.block_site_count.size() ? map.block_site_count[u] : 0);
    out.u8(u < map.block_level_floor.size() ? map.block_level_floor[u] : 0);
    out.i32(map.block_kind_at(u));
    const core::GangBytes none{0, 0, 0, 0};
    const core::GangBytes& a = u < map.block_presence.size() ? map.block_presence[u] : none;
    const core::GangBytes& b = u < map.block_standing.size() ? map.block_standing[u] : none;
    out.u8(a[0]).u8(a[1]).u8(a[2]).u8(a[3]).u8(first->no_cut).u8(b[0]).u8(b[1]).u8(b[2]).u8(b[3]);
    for (std::uint32_t j = 0; j < core::kCellsPerBlock; ++j) {
      // Cells go row by row, five across: j = 7 is column 2, row 1 of the block.
      const std::uint32_t x = bx * core::kBlockCells + j % 5, y = by * core::kBlockCells + j / 5;
      const core::Cell* c = map.cell_at(x, y);
      if (!c) throw std::invalid_argument("map writer: missing cell");
      // Encodings are keyed by position in map.cells, not by the order of writing. With two
      // entries for one index the first wins.
      const std::size_t index = static_cast<std::size_t>(c - map.cells.data());
      const CellEncoding* enc = &plain;
      for (e = 0; e < encodings.size(); ++e)
        if (encodings[e].first == index) { enc = &encodings[e].second; break; }
      write_cell(out, *c, bx, by, *enc);
    }
  }

  out.u32(static_cast<std::uint32_t>(o.closing.size()));
  for (const auto& rec : o.closing) {
    // Four zero bytes follow for each unit of the sum: {1, 0, 2, 0} is followed by 12.
    unsigned sum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const unsigned v = i < rec.size() ? rec[i] : 0;
      out.u8(v);
      sum += v;
    }
    out.zeros(4 * sum);
  }
  return out.take();
}

Bytes write_map_object(std::uint8_t tag, std::uint8_t n, std::uint8_t extension_kind,
                       const std::vector<std::uint8_t>& sub_forms) {
  // Tag 13 moves n and everything behind it one byte on. Each part has its own fill value, so a
  // byte read from the wrong place shows which part it came from.
  const std::size_t f = tag == 13 ? 1 : 0;
  Bytes b(124 + f + 2 * n, 0x33);
  b[0] = tag;
  b[116 + f] = n;
  b.push_back(extension_kind != 0 ? 1 : 0);
  std::size_t e = b.size();
  if (extension_kind != 0) {
    b.push_back(extension_kind);
    // The kind byte counts toward the 9 or 1, leaving eight fill bytes after kind 2 and none after
    // the others. With tag 1, n = 2 and kind 2 the length goes 128, 129, 138, then 140 before the
    // sub-form count.
    e = 125 + f + 2 * n + (extension_kind == 2 ? 9 : 1);
    b.resize(e, 0x44);
  }
  b.resize(e + 2, 0x55);
  ByteWriter w;
  w.bytes(b).u32(static_cast<std::uint32_t>(sub_forms.size()));
  for (std::uint8_t form : sub_forms) {
    Bytes sub(form <= 2 ? 15 : 13, 0x66);
    sub[6] = form;
    w.bytes(sub);
  }
  w.u8(0x77);
  return w.take();
}

// An id is written only behind a flag of 1, so a record takes 8, 12 or 16 bytes. No record count
// is stored.
Bytes write_section12(const std::vector<OverlayRecord>& records) {
  ByteWriter w;
  for (const OverlayRecord& r : records) {
    w.u32(r.has_manager ? 1 : 0);
    if (r.has_manager) w.u32(r.manager_tag);
    w.u32(r.has_holder ? 1 : 0);
    if (r.has_holder) w.u32(r.holder_id);
  }
  return w.take();
}

Bytes write_original_map(const core::CellMap& map, const MapWriteOptions& options) {
  return OriginalMapWriter{}.write(map, options);
}

}  // namespace vyr::test
