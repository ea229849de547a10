/*
 * Puts buildings on the city's lots and takes them off again, updating cells, block kinds and the
 * saturation of the site rows. A building is an anchor cell made by make_site_cell plus part cells
 * that point back to it through link_part_cell; open_site comes after both, because they wipe the
 * works fields it sets. Removal reads the row and lowers its saturation first, then turns parts
 * and anchor back into lots. analyse_blocks ties this together: it ages lots, asks pick_site_row
 * for a row, places or clears buildings and rescales block levels. Random choices share one
 * generator, so adding, dropping or moving a draw changes later results.
 */
#include "core/economy/premises_builder.h"

#include <algorithm>

#include "core/world/cell_ops.h"
#include "core/world/location_table.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// Stored in business_row by cells that carry no site row of their own, such as lots, yard cells
// and the centre of a large building.
constexpr std::uint8_t kNoRow = 128;
constexpr std::uint16_t kOpen = 0x100;

bool is_lot(const Cell& c) { return c.kind == 1; }
bool is_site_kind(const Cell& c) { return c.kind == 3 || c.kind == 9; }
bool in_quarter_kinds(std::int32_t kind) { return kind >= 15 && kind <= 18; }

// Run before open_site, never after it, or the works just started would be lost.
void clear_works(Cell& c) {
  c.works_weeks = 0;
  c.works_aux = 0;
  c.works_kind = 0;
  c.works_instalments = 0;
  c.works_counted = 0;
  c.works_due = 0;
}

// The racket bits and kind that any change of hands clears.
void clear_gang_marks(Cell& c) {
  c.gang_nibbles = 0;
  c.owner_aux = 0;
}

}  // namespace

// Takes the holder out of the block's presence count as well as off the cell, so it has to read
// protector_gang before overwriting it. Values above 3 mean no holder, and a count already at 0 is
// left there instead of wrapping to its maximum.
void release_cell_holder(CellMap& map, Cell& cell) {
  if (cell.protector_gang <= 3) {
    if (std::uint8_t* p = map.presence_at(cell.x / kBlockCells, cell.y / kBlockCells); p != nullptr && p[cell.protector_gang] > 0) {
      --p[cell.protector_gang];
    }
  }
  cell.protector_gang = 255;
  cell.protection_level = 0;
}

void reset_business_cell(CellMap& map, Cell& cell) {
  set_cell_gang(map, cell, -1);
  clear_gang_marks(cell);
  cell.manager_id = 0;
  cell.independent = 0;
  cell.known_mask = 0;
  release_cell_holder(map, cell);
  // demolish_site reads this value back after the reset, so a site cleared that way leaves lots
  // closed for 4 weeks.
  cell.closed_weeks = 4;
  cell.closed = 1;
  cell.vacant = 1;
}

Cell* PremisesBuilder::cell_by_index(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= map_.cells.size()) return nullptr;
  return &map_.cells[static_cast<std::size_t>(index)];
}

// Blocks are numbered row by row: with 10 blocks to a row, block 13 is column 3 of row 1. x and y
// count from the block's own corner; a block past the end gives null.
Cell* PremisesBuilder::block_cell(std::size_t block, int x, int y) {
  if (map_.blocks_w == 0 || block >= map_.block_count()) return nullptr;
  const std::uint32_t bx = static_cast<std::uint32_t>(block % map_.blocks_w);
  const std::uint32_t by = static_cast<std::uint32_t>(block / map_.blocks_w);
  return map_.cell_at(bx * kBlockCells + static_cast<std::uint32_t>(x), by * kBlockCells + static_cast<std::uint32_t>(y));
}

// The caller may write through the reference: the kinds count as changed.
std::int32_t& PremisesBuilder::block_kind(std::size_t block) {
  // Grows the list on first use, so that any block below block_count can be indexed; new entries
  // start as unassigned.
  if (map_.block_kind.size() < map_.block_count()) map_.block_kind.resize(map_.block_count(), kUnassignedBlockKind);
  map_.note_block_kind_change();
  return map_.block_kind[block];
}

// The reverse of block_cell's numbering. The result is not checked against the block count; build
// and construct_warehouse do that themselves.
std::size_t PremisesBuilder::block_of(const Cell& cell) const {
  return static_cast<std::size_t>(cell.y / kBlockCells) * map_.blocks_w + cell.x / kBlockCells;
}

// Premises of a type above 14 do not count as a running business, so they do not keep
// demolish_site from clearing the site.
bool PremisesBuilder::running_business(const Cell& cell) const {
  return cell.has_premises != 0 && cell.premises.type <= 14;
}

// Cells of kind 9 share one row held by the model, so their own business_row is not consulted.
std::int32_t PremisesBuilder::row_of_site(const Cell& cell) const {
  return cell.kind == 9 ? model_.block9_row : cell.business_row;
}

// Undoes the 64 that make_site_cell adds for a site. Values of 63 or less are left alone, so this
// step never takes saturation below zero.
void PremisesBuilder::lower_saturation(std::int32_t row) {
  if (EconomyModel::SiteRow* r = model_.site_row(row); r != nullptr && r->saturation > 63) r->saturation -= 64;
}

void PremisesBuilder::pick(Cell& cell, int group, int variant, int layers, int mirror, const Cell* source) {
  if (locations_ != nullptr) locations_->pick_variant(cell, group, variant, layers, mirror, source, rng_);
}

// A negative variant stands for the building's own row, and the copy mark passes the anchor on as
// the source cell.
void PremisesBuilder::pick(Cell& cell, const Piece& piece, std::int32_t row, const Cell* anchor) {
  pick(cell, piece.group, piece.variant < 0 ? row : piece.variant, piece.layers, piece.mirror,
       piece.copy ? anchor : nullptr);
}

// Turns a cell into the anchor of a new site. It also wipes any works, so open_site has to follow
// it and not precede it.
void PremisesBuilder::make_site_cell(Cell& cell, std::int32_t row) {
  map_.set_kind(cell, 3);
  cell.part_kind = 3;
  cell.flags = static_cast<std::uint16_t>(cell.flags | kOpen);
  cell.site_class = 4;
  // 0xFFFF in both fields means the cell points to no anchor; the sites later cleared or razed are
  // the ones without an anchor.
  cell.anchor_x = 0xFFFF;
  cell.anchor_y = 0xFFFF;
  cell.business_row = static_cast<std::uint8_t>(row);
  cell.closed_weeks = 0;
  cell.vacant = 0;
  clear_works(cell);
  cell.layer_mask = 0;
  EconomyModel::SiteRow* r = model_.site_row(row);
  // One building adds 64 however many cells it covers, since the parts go through link_part_cell,
  // which leaves saturation alone.
  if (r != nullptr) r->saturation += 64;
  const std::int64_t a = rng_.next() % 81;
  // The draw gives 0 to 80, so the reserve starts at 10 to 90 percent of the row's base: with a
  // base of 5000 and a draw of 40 it is 2500. The draw is made even without a row, in which case
  // the reserve is 0.
  cell.reserve = static_cast<std::int32_t>((a + 10) * (r != nullptr ? r->capacity_base : 0) / 100);
  cell.business_net = 0;
  cell.standing = 1;
  cell.weeks_held = 0;
  cell.goods = {0, 0, 0};
  // Gives 80 to 120, so new sites spread evenly around 100, the value reset_to_lot writes.
  cell.business_param = static_cast<std::uint8_t>(80 + rng_.next() % 41);
  cell.independent = 1;
  // A negative base value is held at 0, because the cast to unsigned would make it enormous.
  cell.site_base = r != nullptr ? static_cast<std::uint32_t>(std::max(r->base_value, 0)) : 0;
  for (std::int32_t g = 0; g < 4; ++g) {
    cell.control[static_cast<std::size_t>(g)] = map_.gang_control(cell, g, cell.x / kBlockCells, cell.y / kBlockCells, true);
  }
  map_.mark_cell_changed(index_of(cell));
}

void PremisesBuilder::open_site(Cell& cell, std::int32_t weeks) {
  // At least one week is stored, even for a row whose works time is zero or negative.
  cell.works_weeks = static_cast<std::uint8_t>(std::max(weeks, 1));
  cell.works_kind = 4;
  cell.works_instalments = 1;
  cell.works_counted = 1;
  cell.works_due = 0;
  cell.closed_weeks = 0;
  cell.reset_layer_mask(false);
}

// Puts the anchor and its parts under works with the same number of weeks. Only the inner three by
// three cells are searched, and only cells of kind 3 that point at this anchor are taken.
void PremisesBuilder::open_site_group(std::size_t block, Cell& anchor, std::int32_t weeks) {
  open_site(anchor, weeks);
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 3; ++x) {
      Cell* c = block_cell(block, x, y);
      if (c == nullptr || c == &anchor || c->kind != 3) continue;
      if (c->anchor_x == anchor.x && c->anchor_y == anchor.y) open_site(*c, weeks);
    }
  }
}

// Brings a cell back to an empty lot with the given closed weeks. With wipe set it also forgets
// the gang marks, the works and who knows the cell. The block's presence count is not touched
// here: raze_to_lot and claim_lot settle it beforehand through reset_business_cell.
void PremisesBuilder::reset_to_lot(Cell& cell, std::uint8_t weeks, bool wipe) {
  map_.set_kind(cell, 1);
  cell.part_kind = 1;
  cell.business_net = 0;
  cell.reserve = 0;
  cell.goods[2] = 0;
  cell.site_base = 0;
  cell.site_class = 2;
  cell.anchor_x = 0xFFFF;
  cell.anchor_y = 0xFFFF;
  // A part already of the lot's kind loses its anchor without a new kind:
  // the copies of the cell's anchor are told here.
  map_.note_walk_change(cell);
  cell.business_row = kNoRow;
  cell.standing = 8;
  cell.business_param = 100;
  cell.weeks_held = 0;
  cell.goods[0] = 0;
  cell.goods[1] = 0;
  // Protector and owner lose their knowledge bits while both are still readable; the lines below
  // erase them. For gang 2 the cleared bit is 4, so a mask of 7 becomes 3.
  if (cell.protector_gang <= 3) cell.known_mask = static_cast<std::uint8_t>(cell.known_mask & ~(1u << cell.protector_gang));
  if (cell.owner_gang >= 0 && cell.owner_gang <= 3) {
    cell.known_mask = static_cast<std::uint8_t>(cell.known_mask & ~(1u << cell.owner_gang));
  }
  cell.protector_gang = 255;
  cell.protection_level = 0;
  // Clears 0x200 and 0x80 and leaves kOpen as it was; raze_to_lot and claim_lot overwrite the
  // whole field afterwards.
  cell.flags = static_cast<std::uint16_t>(cell.flags & ~0x280u);
  cell.owner_gang = -1;
  cell.manager_id = 0;
  cell.independent = 0;
  cell.closed_weeks = weeks;
  cell.vacant = 1;
  // Influence and resentment return to the middle of the byte range, while control returns to
  // zero.
  cell.influence = {128, 128, 128, 128};
  cell.resentment = {128, 128, 128, 128};
  cell.control = {0, 0, 0, 0};
  cell.reported_mask = 0;
  // Read before clear_works, which would set works_kind to 0 and lose the answer.
  const bool all_layers = cell.works_kind == 3;
  if (wipe) {
    cell.known_mask = 0;
    clear_gang_marks(cell);
    clear_works(cell);
  }
  cell.reset_layer_mask(all_layers);
  map_.mark_cell_changed(index_of(cell));
}

// Takes away only the owning gang and the manager; a protector and the block's presence count
// stay.
void PremisesBuilder::clear_owner(Cell& cell) {
  set_cell_gang(map_, cell, -1);
  cell.manager_id = 0;
}

// Attaches a cell to a building. The row is copied from the anchor, so make_site_cell must have
// run on the anchor first.
void PremisesBuilder::link_part_cell(Cell& part, const Cell& anchor) {
  map_.set_kind(part, 3);
  make_building_part(part, anchor.x, anchor.y);
  part.business_row = anchor.business_row;
  part.closed_weeks = 0;
  part.vacant = 0;
  // Only the anchor is marked independent, so the building is one business however many cells it
  // has.
  part.independent = 0;
  part.flags = static_cast<std::uint16_t>(part.flags | kOpen);
  clear_works(part);
  part.layer_mask = 0;
  map_.mark_cell_changed(index_of(part));
}

// Gives the end piece variants for the three-cell buildings. A first value of -1 means the row has
// no such building, which callers use as a test; only rows 15 and 95 have a second variant.
std::pair<int, int> PremisesBuilder::two_cell_variant(std::int32_t row) {
  switch (row) {
    case 4: return {17, -1};
    case 5: return {18, -1};
    case 15: return {26, 27};
    case 19: return {19, -1};
    case 26: return {20, -1};
    case 48: return {4, -1};
    case 71: return {30, -1};
    case 73: return {21, -1};
    case 79: return {6, -1};
    case 95: return {28, 29};
    case 96: return {7, -1};
    case 102: return {0, -1};
    case 103: return {5, -1};
    case 110: return {9, -1};
    default: return {-1, -1};
  }
}

// Builds on three neighbouring ring cells from start, going forward or backward by step. Returns
// the anchor, or null with nothing changed when the row has no variant or a cell is missing.
Cell* PremisesBuilder::place_two_cell_building(std::size_t block, int start, int step, std::int32_t row) {
  const auto [front, back] = two_cell_variant(row);
  if (front < 0) return nullptr;
  auto at = [&](int k) {
    // The second modulo brings negative positions back into the ring: start 0 with step -1 gives
    // -1 for k = 1, which becomes 7.
    const int p = ((start + k * step) % 8 + 8) % 8;
    return block_cell(block, kRing[p][0], kRing[p][1]);
  };
  Cell* p0 = at(0);
  Cell* p1 = at(1);
  Cell* p2 = at(2);
  if (p0 == nullptr || p1 == nullptr || p2 == nullptr) return nullptr;
  // Drawn once and handed to the three pieces, so that they face the same way.
  const int mirror = static_cast<int>(rng_.next() & 1u);
  const bool back_front = row == 15 || row == 95;
  // Rows 15 and 95 hold the business in the first cell of the run, with the back piece in the
  // middle; the others hold it in the middle cell between two equal ends.
  Cell* anchor = back_front ? p0 : p1;
  make_site_cell(*anchor, row);
  pick(*anchor, 3, row, 2, mirror, nullptr);
  if (back_front) {
    link_part_cell(*p1, *anchor);
    pick(*p1, 11, back, 2, mirror, nullptr);
    link_part_cell(*p2, *anchor);
    pick(*p2, 11, front, 2, mirror, nullptr);
  } else {
    link_part_cell(*p0, *anchor);
    pick(*p0, 11, front, 2, mirror, anchor);
    link_part_cell(*p2, *anchor);
    pick(*p2, 11, front, 2, mirror, anchor);
  }
  return anchor;
}

bool PremisesBuilder::place_edge_building(std::size_t block, int x, int y, std::int32_t row) {
  // Stands for the remaining corner, x 1 and y 3; analyse_blocks calls this only for corner cells.
  int start = 6;
  if (x == 1 && y == 1) {
    start = 0;
  } else if (x == 3 && y == 1) {
    start = 2;
  } else if (x == 3 && y == 3) {
    start = 4;
  }
  Cell* corner = block_cell(block, kRing[start][0], kRing[start][1]);
  if (corner == nullptr) return false;
  // The three cells must be lots with the same closed weeks as the corner, so a run whose cells
  // have aged differently is refused. Forward is tried before backward.
  auto free_run = [&](int dir) {
    for (int k = 0; k < 3; ++k) {
      const int p = ((start + k * dir) % 8 + 8) % 8;
      const Cell* c = block_cell(block, kRing[p][0], kRing[p][1]);
      if (c == nullptr || !is_lot(*c) || c->closed_weeks != corner->closed_weeks) return false;
    }
    return true;
  };
  int dir = 0;
  if (free_run(1)) {
    dir = 1;
  } else if (free_run(-1)) {
    dir = -1;
  } else {
    return false;
  }
  // Tested before any owner is cleared, so a row without a variant leaves the cells as they were.
  if (two_cell_variant(row).first < 0) return false;
  Cell* cells[3];
  for (int k = 0; k < 3; ++k) {
    const int p = ((start + k * dir) % 8 + 8) % 8;
    cells[k] = block_cell(block, kRing[p][0], kRing[p][1]);
    clear_owner(*cells[k]);
  }
  place_two_cell_building(block, start, dir, row);
  for (Cell* c : cells) {
    clear_gang_marks(*c);
    c->known_mask = 0;
  }
  reroll_block_quarter(block);
  return true;
}

Cell* PremisesBuilder::place_block_complex(std::size_t block, std::int32_t row, const bool (&marks)[8]) {
  // The block must be unassigned already; build sets that just before it calls this.
  if (block_kind(block) != kUnassignedBlockKind) return nullptr;
  const int filler = row == 31 ? 2 : row == 67 ? 0 : 5;
  // The anchor goes to the middle of a randomly drawn side, not necessarily to the lot the caller
  // asked for.
  const std::uint32_t side = rng_.next() & 3u;
  Cell* anchor = block_cell(block, kSideMiddles[side][0], kSideMiddles[side][1]);
  if (anchor == nullptr) return nullptr;
  const int mirror = static_cast<int>(rng_.next() & 1u);
  make_site_cell(*anchor, row);
  pick(*anchor, 3, row, 2, mirror, nullptr);
  for (int p = 0; p < 8; ++p) {
    if (!marks[p]) continue;
    Cell* c = block_cell(block, kRing[p][0], kRing[p][1]);
    if (c == nullptr || c == anchor) continue;
    link_part_cell(*c, *anchor);
    // Odd ring positions get a piece of the row itself and even ones the filler piece.
    if (p % 2 == 1) {
      pick(*c, 3, row, 2, mirror, anchor);
    } else {
      pick(*c, 11, filler, 2, mirror, anchor);
    }
  }
  return anchor;
}

// Draws one of the kinds 15 to 18 unless the block already has one of them; then it is kept and no
// draw is made.
void PremisesBuilder::reroll_block_quarter(std::size_t block) {
  std::int32_t& kind = block_kind(block);
  if (!in_quarter_kinds(kind)) kind = 15 + static_cast<std::int32_t>(rng_.next() & 3u);
}

// Covers the inner nine cells with one building anchored at ax, ay. Kind 9 gives each cell a
// randomly drawn variant, while kind 3 uses the row's piece and the filler.
void PremisesBuilder::fill_small_block(std::size_t block, std::int32_t row, int ax, int ay, int filler, int kind) {
  Cell* anchor = block_cell(block, ax, ay);
  if (anchor == nullptr) return;
  make_site_cell(*anchor, row);
  if (kind == 9) {
    // make_site_cell has just set kind 3 and class 4, so these values have to be written after it.
    map_.set_kind(*anchor, 9);
    anchor->part_kind = 9;
    anchor->site_class = 8;
    pick(*anchor, 9, static_cast<int>(rng_.next() & 3u), 2, 2, nullptr);
  } else {
    pick(*anchor, 3, row, 2, 2, nullptr);
  }
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 3; ++x) {
      Cell* c = block_cell(block, x, y);
      if (c == nullptr || c == anchor) continue;
      link_part_cell(*c, *anchor);
      // link_part_cell sets kind 3, so the wanted kind is set afterwards.
      map_.set_kind(*c, static_cast<std::uint8_t>(kind));
      if (kind == 9) {
        pick(*c, 9, static_cast<int>(rng_.next() & 3u), 2, 2, nullptr);
      } else if (x == 2 || y == 2) {
        pick(*c, 3, row, 2, 2, nullptr);
      } else {
        pick(*c, 11, filler, 2, 2, nullptr);
      }
    }
  }
}

namespace {

// Ties the centre to the building's anchor but leaves it without a row, unlike the ring cells,
// which copy the anchor's.
void make_centre_part(CellMap& map, Cell& centre, const Cell& anchor) {
  map.set_kind(centre, 3);
  make_building_part(centre, anchor.x, anchor.y);
  centre.business_row = kNoRow;
  centre.closed_weeks = 0;
  clear_works(centre);
}

}  // namespace

// Lays one building around the ring from start in either direction, with the centre added last.
// The pieces depend on the distance walked from the anchor: the third and the seventh cell get
// their own, the others share one.
void PremisesBuilder::fill_large_block(std::size_t block, std::int32_t row, int start, int step, int mirror,
                                       const Piece& centre_piece) {
  Cell* anchor = block_cell(block, kRing[start & 7][0], kRing[start & 7][1]);
  if (anchor == nullptr) return;
  make_site_cell(*anchor, row);
  pick(*anchor, 3, row, 2, mirror, nullptr);
  for (int i = 1; i <= 7; ++i) {
    const int p = ((start + i * step) % 8 + 8) % 8;
    Cell* c = block_cell(block, kRing[p][0], kRing[p][1]);
    if (c == nullptr) continue;
    link_part_cell(*c, *anchor);
    if (i == 3) {
      pick(*c, 11, 22, 3, mirror, anchor);
    } else if (i == 7) {
      pick(*c, 11, 24, 2, 2, nullptr);
    } else {
      pick(*c, 11, 25, 2, mirror, anchor);
    }
  }
  if (Cell* centre = block_cell(block, 2, 2)) {
    make_centre_part(map_, *centre, *anchor);
    pick(*centre, centre_piece, row, anchor);
    map_.mark_cell_changed(index_of(*centre));
  }
}

// Like fill_large_block, but it only walks forward and lets piece_for_position choose each ring
// piece from the style.
void PremisesBuilder::fill_large_block_variant(std::size_t block, std::int32_t row, int start, int style, int layers,
                                               int mirror, const Piece& centre_piece) {
  Cell* anchor = block_cell(block, kRing[start & 7][0], kRing[start & 7][1]);
  if (anchor == nullptr) return;
  make_site_cell(*anchor, row);
  pick(*anchor, 3, row, layers, mirror, nullptr);
  for (int i = 1; i <= 7; ++i) {
    const int p = (start + i) % 8;
    Cell* c = block_cell(block, kRing[p][0], kRing[p][1]);
    if (c == nullptr) continue;
    link_part_cell(*c, *anchor);
    pick(*c, piece_for_position(i, style, row, layers, mirror), row, anchor);
  }
  if (Cell* centre = block_cell(block, 2, 2)) {
    make_centre_part(map_, *centre, *anchor);
    pick(*centre, centre_piece, row, anchor);
    map_.mark_cell_changed(index_of(*centre));
  }
}

PremisesBuilder::Piece PremisesBuilder::piece_for_position(int position, int style, std::int32_t row, int layers,
                                                           int mirror) {
  const Piece plain{6, 0, 2, 2, false};
  const Piece side24{11, 24, 2, 2, false};
  auto p25 = [&](int l) { return Piece{11, 25, l, mirror, true}; };
  auto p23 = [&](int l) { return Piece{11, 23, l, mirror, false}; };
  auto own = [&](int l) { return Piece{3, -1, l, mirror, true}; };
  // Row 139 ignores the style: positions 4 to 6 are plain and the rest share one piece.
  if (row == 139) return position >= 4 && position <= 6 ? plain : p25(layers);
  switch (style) {
    case 0:
      if (position == 1 || position == 5) return side24;
      if (position == 2) return own(2);
      if (position == 3 || position == 7) return p25(2);
      return p23(2);
    case 2:
      if (position == 1 || position == 3) return p25(3);
      if (position == 2 || position == 4) return p23(3);
      if (position == 5 || position == 7) return side24;
      return plain;
    case 3:
      if (position == 1 || position == 7) return p25(2);
      if (position == 2 || position == 3) return p23(2);
      return plain;
    case 4:
      if (position == 1 || position == 5) return p25(3);
      if (position == 2 || position == 4) return p23(3);
      if (position == 3 || position == 7) return side24;
      return own(3);
    // Takes style 5. Style 1 does not arrive here, because place_block_building draws again when
    // it comes up.
    default:
      if (position == 6) return own(3);
      if (position == 7) return side24;
      return p25(3);
  }
}

// Yard cells have no anchor, so each stands by itself and gets its works on its own. closed_weeks
// is left to the caller.
void PremisesBuilder::place_yard_cell(Cell& cell) {
  map_.set_kind(cell, 6);
  cell.part_kind = 6;
  cell.site_class = 13;
  cell.business_row = kNoRow;
  cell.goods[0] = 0;
  cell.goods[2] = 0;
  cell.vacant = 0;
  clear_works(cell);
  cell.layer_mask = 0;
  cell.anchor_x = 0xFFFF;
  cell.anchor_y = 0xFFFF;
}

// Replaces the inner nine cells of a block with one whole-block building. With clear set, whatever
// stands there is turned into lots; without it, the block is refused if a cell is in use. On
// refusal the block's remembered kind is put back and false is returned.
bool PremisesBuilder::place_block_building(std::size_t block, std::int32_t row, bool clear) {
  const std::int32_t remembered = block_kind(block);
  block_kind(block) = kUnassignedBlockKind;
  auto restore = [&] {
    block_kind(block) = remembered;
    return false;
  };
  auto inner = [&](auto&& visit) {
    for (int y = 1; y <= 3; ++y) {
      for (int x = 1; x <= 3; ++x) {
        if (Cell* c = block_cell(block, x, y)) visit(*c, x, y);
      }
    }
  };
  if (clear) {
    inner([&](Cell& c, int, int) {
      clear_owner(c);
      if (!is_lot(c)) reset_to_lot(c, 0, false);
      c.closed_weeks = 0;
    });
  } else {
    // Looks before touching anything. A cell passes as a lot, as a site without a running
    // business, or as a part whose anchor lies in this same block; one other cell refuses the
    // block.
    bool ok = true;
    inner([&](Cell& c, int, int) {
      if (is_lot(c)) return;
      if (is_site_kind(c) && !c.has_anchor() && !running_business(c)) return;
      if (c.has_anchor()) {
        const Cell* a = map_.cell_at(c.anchor_x, c.anchor_y);
        if (a != nullptr && block_of(*a) == block) return;
      }
      ok = false;
    });
    if (!ok) return restore();
  }
  // Sites go through demolish_site first, so that their saturation is lowered and their parts fall
  // with them; the pass after this one turns what is left into lots.
  inner([&](Cell& c, int, int) {
    if (is_site_kind(c) && !c.has_anchor()) demolish_site(index_of(c), false);
  });
  inner([&](Cell& c, int, int) {
    clear_owner(c);
    if (!is_lot(c)) reset_to_lot(c, 0, false);
  });

  std::int32_t kind_after = remembered;
  if (row == model_.warehouse_row && model_.has_site_row(row)) {
    const std::uint32_t d = rng_.next();
    struct Yard {
      int x, y, group, variant, tile;
    };
    const bool odd = (d & 1u) != 0;
    const Yard yards[9] = {
        {1, 1, 11, 25, -1}, {2, 1, 11, 25, -1}, {3, 1, 8, 13, -1},
        {1, 2, 11, 25, odd ? 79 : -1}, {2, 2, 0, 0, 78}, {3, 2, 11, 25, odd ? -1 : 79},
        {1, 3, 11, 25, odd ? 76 : -1}, {2, 3, 0, 0, odd ? 77 : 76}, {3, 3, 11, 25, odd ? -1 : 77},
    };
    for (const Yard& yard : yards) {
      Cell* c = block_cell(block, yard.x, yard.y);
      if (c == nullptr) continue;
      place_yard_cell(*c);
      // Cells with a fixed tile get exactly one layer; the others have their look picked. One draw
      // decides on which side the tiles lie.
      if (yard.tile >= 0) {
        c->layers = {static_cast<std::uint16_t>(yard.tile)};
        c->layer_levels = {0};
      } else {
        pick(*c, yard.group, yard.variant, 1, 0, nullptr);
      }
      map_.mark_cell_changed(index_of(*c));
    }
    model_.site_rows[static_cast<std::size_t>(row)].saturation -= 512;
    kind_after = 10;
  } else if (row == model_.block9_row && model_.has_site_row(row)) {
    // The drawn value is not used, but without the draw every later random choice would shift.
    rng_.next();
    fill_small_block(block, row, 1, 2, 22, 9);
  } else if (row >= model_.first_single_row && row < model_.first_whole_row) {
    const int filler = row == 31 ? 2 : row == 67 ? 0 : 5;
    fill_small_block(block, row, 2, 3, filler, 3);
    // pick_site_row reads these kinds back: 49 leads to row 31, 50 to row 67 and 55 to row 68.
    kind_after = row == 31 ? 49 : row == 67 ? 50 : 55;
  } else if (row >= model_.first_whole_row && row < model_.end_whole_rows) {
    if (row == 142) {
      const std::uint32_t d = rng_.next();
      const std::uint32_t e = rng_.next();
      const std::uint32_t f = rng_.next();
      // The mask 6 leaves 0, 2, 4 or 6, an even ring position. The three draws are made in
      // statements of their own because C++ does not fix the order in which arguments are
      // evaluated.
      fill_large_block(block, row, static_cast<int>(d & 6u), (e & 1u) != 0 ? 1 : -1, static_cast<int>(f & 1u),
                       Piece{13, 0, 2, 2, false});
    } else {
      rng_.next();
      rng_.next();
      const std::uint32_t d = rng_.next();
      const int mirror = static_cast<int>(rng_.next() & 1u);
      std::uint32_t e = rng_.next();
      int redraws = 0;
      // A remainder of 1 is no usable style and is drawn again, up to kStyleRedraws times. After
      // that the building is refused: the block's kind is restored, but its cells have already
      // become lots.
      while (e % 6 == 1) {
        if (++redraws > kStyleRedraws) return restore();
        e = rng_.next();
      }
      const int style = static_cast<int>(e % 6);
      // The mask 4 leaves 0 or 4; styles 2 and 3 and row 139 move that on to 2 or 6.
      int start = static_cast<int>(d & 4u);
      if (style == 2 || style == 3 || row == 139) start += 2;
      const int layers = style == 2 || style == 4 || style == 5 ? 3 : 2;
      const Piece centre =
          row == 139 || style == 3 ? Piece{11, 25, layers, mirror, true} : Piece{13, 0, 2, 2, false};
      fill_large_block_variant(block, row, start, style, layers, mirror, centre);
    }
    // Kinds 4, 9 and 7 are tied to one row each in pick_site_row; the other whole-block rows share
    // the kinds 11 to 14.
    if (row == 142) {
      kind_after = 4;
    } else if (row == 124) {
      kind_after = 9;
    } else if (row == 139) {
      kind_after = 7;
    } else {
      kind_after = 11 + static_cast<std::int32_t>(rng_.next() & 3u);
    }
  } else {
    return restore();
  }
  block_kind(block) = kind_after;
  return true;
}

// Builds a row on a lot and starts its works. Rows below first_whole_row are handled by shape: 1
// takes the lot alone, 3 a run of three cells, 8 and 9 the ring of the block. Rows from there up
// to end_whole_rows take the whole block. anchor_out is set to -1 at once, so it reads as none
// after a failure.
bool PremisesBuilder::build(std::int32_t cell_index, std::int32_t row, std::int32_t* anchor_out) {
  if (anchor_out != nullptr) *anchor_out = -1;
  Cell* found = cell_by_index(cell_index);
  if (found == nullptr) return false;
  Cell& cell = *found;
  const EconomyModel::SiteRow* r = model_.site_row(row);
  if (!is_lot(cell) || r == nullptr) return false;
  const std::size_t block = block_of(cell);
  if (block >= map_.block_count()) return false;
  const int x = cell.x % kBlockCells;
  const int y = cell.y % kBlockCells;
  const std::int32_t weeks = r->works_weeks;
  const bool whole = row >= model_.first_whole_row && row < model_.end_whole_rows;
  if (row < model_.first_whole_row) {
    if (r->shape == 1) {
      make_site_cell(cell, row);
      pick(cell, 3, row, 2, 2, nullptr);
      open_site(cell, weeks);
    } else if (r->shape == 3) {
      const bool centre = x == 2 && y == 2;
      const bool inner = x >= 1 && x <= 3 && y >= 1 && y <= 3;
      if (!centre) {
        if (!inner || two_cell_variant(row).first < 0) return false;
        // Picks the side of the block that holds the lot. Corners go with the left or right side,
        // since x is tested before y.
        int start = 0;
        if (x == 1) {
          start = 6;
        } else if (x == 3) {
          start = 2;
        } else if (y == 1) {
          start = 0;
        } else {
          start = 4;
        }
        // The three cells are checked in a loop of their own, so a missing one is found before any
        // of them has been cleared.
        for (int k = 0; k < 3; ++k) {
          const int p = (start + k) % 8;
          Cell* c = block_cell(block, kRing[p][0], kRing[p][1]);
          if (c == nullptr) return false;
        }
        for (int k = 0; k < 3; ++k) {
          const int p = (start + k) % 8;
          Cell* c = block_cell(block, kRing[p][0], kRing[p][1]);
          clear_owner(*c);
          if (!is_lot(*c)) reset_to_lot(*c, 0, false);
          c->closed_weeks = 0;
        }
        Cell* a = place_two_cell_building(block, start, 1, row);
        if (a == nullptr) return false;
        open_site_group(block, *a, weeks);
      }
    } else if (r->shape == 8 || r->shape == 9) {
      // These are the rows that have a block kind of their own below.
      if (row != 31 && row != 67 && row != 68) return false;
      // place_block_complex refuses a block that still has a kind.
      block_kind(block) = kUnassignedBlockKind;
      bool marks[8] = {};
      for (int p = 0; p < 8; ++p) {
        Cell* c = block_cell(block, kRing[p][0], kRing[p][1]);
        if (c == nullptr) continue;
        clear_owner(*c);
        if (!is_lot(*c)) reset_to_lot(*c, 0, false);
        c->closed_weeks = 0;
        marks[p] = true;
      }
      Cell* a = place_block_complex(block, row, marks);
      Cell* decider = &cell;
      // The complex covers only the ring, so a build on the centre with shape 8 looks at a ring
      // cell instead to see whether the building stands.
      if (x == 2 && y == 2 && r->shape == 8) decider = block_cell(block, 2, 3);
      if (a != nullptr && decider != nullptr && decider->kind == 3) open_site_group(block, *a, weeks);
    } else {
      return false;
    }
    if (row == 31) {
      block_kind(block) = 49;
    } else if (row == 67) {
      block_kind(block) = 50;
    } else if (row == 68) {
      block_kind(block) = 55;
    } else {
      reroll_block_quarter(block);
    }
  } else if (whole) {
    if (!place_block_building(block, row, true)) return false;
  } else {
    return false;
  }
  // The lot asked for may have become a part, so the anchor is looked up; a cell without one
  // reports itself.
  if (cell.kind == 3 && anchor_out != nullptr) {
    Cell* a = map_.anchor_of(cell);
    if (a == nullptr) a = &cell;
    *anchor_out = index_of(*a);
    // place_block_building does not return its anchor, so the works of a whole block can only
    // start once it is looked up here.
    if (whole) open_site_group(block, *a, weeks);
  }
  return true;
}

bool PremisesBuilder::construct_soup_kitchen(std::int32_t cell_index, std::int32_t variant) {
  Cell* found = cell_by_index(cell_index);
  if (found == nullptr) return false;
  Cell& cell = *found;
  if (!is_lot(cell) || variant < 0) return false;
  // Soup kitchens take consecutive rows, one for each variant; the sum is made in 64 bits so that
  // a large variant cannot overflow it.
  const EconomyModel::SiteRow* r = model_.site_row(static_cast<std::int64_t>(model_.first_soup_kitchen_row) + variant);
  if (model_.first_soup_kitchen_row < 0 || r == nullptr) return false;
  reroll_block_quarter(block_of(cell));
  clear_owner(cell);
  map_.set_kind(cell, 7);
  cell.part_kind = 7;
  cell.site_class = 6;
  cell.anchor_x = 0xFFFF;
  cell.anchor_y = 0xFFFF;
  cell.sub_kind = static_cast<std::uint8_t>(variant);
  cell.independent = 0;
  cell.closed_weeks = 0;
  clear_works(cell);
  cell.layer_mask = 0;
  pick(cell, 7, variant, 2, 2, nullptr);
  // Has to follow clear_works above, which would cancel the works.
  open_site(cell, r->works_weeks);
  map_.mark_cell_changed(cell_index);
  return true;
}

bool PremisesBuilder::construct_warehouse(std::int32_t cell_index, std::int32_t* anchor_out) {
  if (anchor_out != nullptr) *anchor_out = -1;
  Cell* found = cell_by_index(cell_index);
  if (found == nullptr) return false;
  Cell& cell = *found;
  EconomyModel::SiteRow* r = model_.site_row(model_.warehouse_row);
  if (!is_lot(cell) || r == nullptr) return false;
  const std::size_t block = block_of(cell);
  // The cell at 1, 1 is reported as the anchor at the end without another test, so its presence is
  // settled here.
  if (block >= map_.block_count() || block_cell(block, 1, 1) == nullptr) return false;
  block_kind(block) = 10;
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 3; ++y) {
      Cell* c = block_cell(block, x, y);
      if (c == nullptr) continue;
      clear_owner(*c);
      if (!is_lot(*c)) reset_to_lot(*c, 0, false);
      // The yard cell is made before open_site because it clears the works. Having no anchor, each
      // of the nine cells needs an open_site call of its own.
      place_yard_cell(*c);
      c->closed_weeks = 0;
      pick(*c, 6, 0, 2, 2, nullptr);
      open_site(*c, r->works_weeks);
      map_.mark_cell_changed(index_of(*c));
    }
  }
  // Added once for the whole yard, not once for each cell.
  r->saturation += 64;
  if (anchor_out != nullptr) *anchor_out = index_of(*block_cell(block, 1, 1));
  return true;
}

// Turns the parts that point at this anchor back into lots and leaves the anchor to the caller.
// The whole five by five block is searched, not only its inner cells. With razed set, the lots go
// to owner, if one is given, and stay closed for 4 weeks.
void PremisesBuilder::reset_parts(std::size_t block, const Cell& anchor, bool wipe, std::uint8_t weeks, bool razed,
                                  std::int32_t owner) {
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      Cell* c = block_cell(block, x, y);
      if (c == nullptr || c == &anchor || !c->has_anchor()) continue;
      if (c->anchor_x != anchor.x || c->anchor_y != anchor.y) continue;
      reset_to_lot(*c, weeks, wipe);
      if (razed) {
        c->flags = kOpen;
        if (owner >= 0) set_cell_gang(map_, *c, owner);
        c->closed_weeks = 4;
      }
    }
  }
}

bool PremisesBuilder::raze_to_lot(std::int32_t cell_index, std::int32_t owner) {
  Cell* found = cell_by_index(cell_index);
  if (found == nullptr) return false;
  Cell& cell = *found;
  // Only an anchor or a cell standing alone can be razed; a part is refused.
  if (cell.has_anchor()) return false;
  if (cell.kind != 3 && cell.kind != 6 && cell.kind != 7 && cell.kind != 9) return false;
  // The row has to be read now, because reset_to_lot replaces it with kNoRow.
  if (is_site_kind(cell)) lower_saturation(row_of_site(cell));
  reset_business_cell(map_, cell);
  reset_parts(block_of(cell), cell, false, 4, true, owner);
  reset_to_lot(cell, 4, false);
  cell.flags = kOpen;
  // Set after reset_to_lot, which takes the owner away; a negative owner leaves the lot unowned.
  if (owner >= 0) set_cell_gang(map_, cell, owner);
  cell.closed_weeks = 4;
  return true;
}

// Clears a site that has no running business. reset also strips gang marks and knowledge and
// closes the lots for 4 weeks; without it they keep the closed weeks the site had.
bool PremisesBuilder::demolish_site(std::int32_t cell_index, bool reset) {
  Cell* found = cell_by_index(cell_index);
  if (found == nullptr) return false;
  Cell& cell = *found;
  if (!is_site_kind(cell) || cell.has_anchor() || running_business(cell)) return false;
  lower_saturation(row_of_site(cell));
  if (reset) reset_business_cell(map_, cell);
  const std::uint8_t weeks = cell.closed_weeks;
  reset_parts(block_of(cell), cell, reset, weeks, false, -1);
  reset_to_lot(cell, weeks, reset);
  return true;
}

bool PremisesBuilder::claim_lot(std::int32_t cell_index, std::int32_t owner) {
  Cell* found = cell_by_index(cell_index);
  if (found == nullptr) return false;
  Cell& cell = *found;
  if (cell.kind != 2 || cell.has_premises != 0) return false;
  // The cell must be on the map's list of changed cells; otherwise the claim is refused and
  // nothing is altered.
  if (std::find(map_.changed_cells.begin(), map_.changed_cells.end(), cell_index) == map_.changed_cells.end()) {
    return false;
  }
  reset_business_cell(map_, cell);
  reset_to_lot(cell, 4, false);
  cell.flags = kOpen;
  if (owner >= 0) set_cell_gang(map_, cell, owner);
  cell.closed_weeks = 4;
  return true;
}

// Chooses a row for a block from its kind. Some kinds lead straight to one row; the others open a
// window of rows, tested for demand, shape and level. Returns the model's no-row value when
// nothing fits.
std::int32_t PremisesBuilder::pick_site_row(std::size_t block, std::int32_t size_limit) {
  const std::int32_t none = model_.no_row();
  const std::int32_t kind = map_.block_kind_at(block);
  auto checked = [&](std::int32_t row) { return model_.has_site_row(row) ? row : none; };
  if ((kind >= 1 && kind <= 3) || kind == 39) return checked(model_.block9_row);
  if (kind == 10) return checked(model_.warehouse_row);

  std::int32_t base = 0;
  std::int32_t count = 0;
  std::int32_t named = -1;  // the start row, -1 for a random start
  std::int32_t limit = 9;
  // Whole-block kinds keep the limit of 9 and so ignore size_limit; only the single rows are held
  // to the free run the caller measured.
  const bool whole_window = kind == 4 || kind == 7 || kind == 9 || (kind >= 11 && kind <= 14);
  if (whole_window) {
    base = model_.first_whole_row;
    count = model_.whole_row_count;
    if (kind == 4) named = 142;
    if (kind == 7) named = 139;
    if (kind == 9) named = 124;
  } else if (in_quarter_kinds(kind) || kind == 49 || kind == 50 || kind == 55) {
    base = model_.first_single_row;
    count = model_.single_row_count;
    limit = size_limit;
    if (kind == 49) named = 31;
    if (kind == 50) named = 67;
    if (kind == 55) named = 68;
  } else {
    return none;
  }
  // An empty window, or a named row the window lacks, is no row.
  if (count <= 0) return none;
  std::int64_t g = 0;
  if (named >= 0) {
    if (named < base || named >= base + count) return none;
    g = named - base;
  } else {
    g = rng_.next() % static_cast<std::uint32_t>(count);
  }
  const Cell* centre = block_cell(block, 2, 2);
  const std::int32_t level = centre != nullptr ? centre->level : 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int64_t row = base + ((i + g) % count + count) % count;
    const EconomyModel::SiteRow* r = model_.site_row(row);
    const std::int64_t current_g = g;
    g += 1;
    if (g == none) g = 0;
    // A saturation of -32 would make the divisor below zero.
    if (r == nullptr || r->saturation == -32) continue;
    // Demand drifts unclamped, so the product is taken in 64 bits.
    const std::int64_t fit = static_cast<std::int64_t>(r->demand) * 32768 / (static_cast<std::int64_t>(r->saturation) + 32);
    // Demand must exceed saturation + 32 by enough to lift the quotient past 32768. At saturation
    // 64, a demand of 96 gives exactly 32768 and fails, while 200 gives 68266 and passes.
    if (fit < 32769 || r->shape > limit || level < r->lowest_level || level > r->highest_level) continue;
    bool rejected = false;
    for (int y = 1; y <= 3 && !rejected; ++y) {
      for (int x = 1; x <= 3; ++x) {
        const Cell* c = block_cell(block, x, y);
        if (c != nullptr && c->kind == 3 && c->closed_weeks == 0 && c->business_row == current_g) {
          rejected = true;
          break;
        }
      }
    }
    if (!rejected) return static_cast<std::int32_t>(row);
  }
  return none;
}

// Handles one block after another in a fixed order: age the lots, visit the cells to build or
// clear, count the sites, adjust the level. The hooks are optional; without a site hook, a site
// whose closed weeks are 0 may be cleared.
PremisesBuilder::BlockReport PremisesBuilder::analyse_blocks(const Hooks* hooks) {
  BlockReport report;
  const std::size_t blocks = map_.block_count();
  if (map_.block_site_count.size() < blocks) map_.block_site_count.resize(blocks, 0);
  if (map_.block_level_floor.size() < blocks) map_.block_level_floor.resize(blocks, 0);
  for (std::size_t b = 0; b < blocks; ++b) {
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        Cell* c = block_cell(b, x, y);
        // The centre lot does not age. Ageing runs before building, so a lot that reaches 0 here
        // can be built on in the same call.
        if (c == nullptr || !is_lot(*c) || (x == 2 && y == 2) || c->closed_weeks == 0) continue;
        --c->closed_weeks;
        ++report.lots_aged;
      }
    }
    bool picked = false;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        Cell* c = block_cell(b, x, y);
        if (c == nullptr) continue;
        const bool centre = x == 2 && y == 2;
        // The centre is considered only once an earlier cell of the block has found a row, and
        // owned lots are left alone.
        if (is_lot(*c) && (!centre || picked) && c->closed_weeks == 0 && c->owner_gang < 0) {
          auto run = [&](int dx, int dy) {
            int n = 1;
            for (int k = 1; k < 5; ++k) {
              const Cell* o = block_cell(b, x + dx * k, y + dy * k);
              if (x + dx * k > 4 || y + dy * k > 4 || o == nullptr || !is_lot(*o)) break;
              ++n;
            }
            for (int k = 1; k < 5; ++k) {
              if (x - dx * k < 0 || y - dy * k < 0) break;
              const Cell* o = block_cell(b, x - dx * k, y - dy * k);
              if (o == nullptr || !is_lot(*o)) break;
              ++n;
            }
            return n;
          };
          // The longer of the free runs across and down through this cell, itself included: lots
          // at x 1 to 3 in its row and none above or below give 3. It limits the shape that
          // pick_site_row may return.
          const int size = std::min(std::max(run(1, 0), run(0, 1)), 8);
          const bool corner = (x == 1 || x == 3) && (y == 1 || y == 3);
          // The no-row value may itself index a row; it still means none.
          const std::int32_t none = model_.no_row();
          auto found = [&](std::int32_t row) { return row != none ? model_.site_row(row) : nullptr; };
          std::int32_t row = none;
          for (int tries = 0; tries < 100; ++tries) {
            row = pick_site_row(b, size);
            const EconomyModel::SiteRow* r = found(row);
            // Shape 3 can only start at a corner, so elsewhere the choice is repeated; after 100
            // tries without another shape the cell counts as having no row.
            if (r == nullptr || r->shape != 3 || corner) break;
            if (tries == 99) row = none;
          }
          const EconomyModel::SiteRow* r = found(row);
          if (r == nullptr) {
            ++report.no_row;
            continue;
          }
          picked = true;
          if (r->shape == 1) {
            // The centre takes no single-cell building.
            if (centre) continue;
            make_site_cell(*c, row);
            c->known_mask = 0;
            clear_gang_marks(*c);
            pick(*c, 3, row, 2, 2, nullptr);
            reroll_block_quarter(b);
            ++report.placed;
          } else if (r->shape == 3) {
            if (corner && place_edge_building(b, x, y, row)) ++report.placed;
          } else if (r->shape == 8 || r->shape == 9) {
            // Passing false means a block in use is refused, not cleared; build passes true.
            if (place_block_building(b, row, false)) {
              ++report.placed;
              ++report.block_placed;
              for (int iy = 1; iy <= 3; ++iy) {
                for (int ix = 1; ix <= 3; ++ix) {
                  if (Cell* o = block_cell(b, ix, iy)) {
                    clear_gang_marks(*o);
                    o->known_mask = 0;
                  }
                }
              }
            } else {
              ++report.block_refused;
            }
          }
          // A lot handled here skips the site checks below, so a building just put on it is not
          // judged at once.
          continue;
        }
        if (is_site_kind(*c) && !c->has_anchor()) {
          const bool agreed = hooks != nullptr && hooks->site ? hooks->site(*c) : c->closed_weeks == 0;
          const bool business = running_business(*c);
          if (business && hooks != nullptr && hooks->premises) hooks->premises(*c);
          const EconomyModel::SiteRow* sr = model_.site_row(row_of_site(*c));
          // A site goes when it was agreed to, its reserve is negative, no business runs in it and
          // its row still has saturation to give back.
          if (agreed && c->reserve < 0 && !business && sr != nullptr && sr->saturation != 0 &&
              demolish_site(index_of(*c), true)) {
            ++report.cleared;
          }
        } else if (running_business(*c) && hooks != nullptr && hooks->premises) {
          hooks->premises(*c);
        }
      }
    }
    // Counted after building and clearing, so the level follows the block as it now stands.
    std::int32_t count = 0;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        const Cell* c = block_cell(b, x, y);
        if (c != nullptr && is_site_kind(*c) && !c->has_anchor()) ++count;
      }
    }
    const std::uint8_t stored = map_.block_site_count[b];
    // A stored count of 0 is skipped, as it would be the divisor below; such a block keeps both
    // its level and its stored count.
    if (count != stored && stored != 0) {
      const Cell* centre = block_cell(b, 2, 2);
      const std::int64_t level = centre != nullptr ? centre->level : 0;
      // The level follows the number of sites: 3 sites where 4 were stored turn a level of 100
      // into 75, and with a floor of 80 the block gets 80.
      const auto scaled = static_cast<std::uint8_t>(count * level / stored);
      const std::uint8_t floor = map_.block_level_floor[b];
      const std::uint8_t value = scaled < floor ? floor : scaled;
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
          if (Cell* c = block_cell(b, x, y)) c->level = value;
        }
      }
      map_.block_site_count[b] = static_cast<std::uint8_t>(count);
    }
  }
  return report;
}

}  // namespace vyr::core
