/*
 * Works out, for one gang, which map cells each order may target, as a stack of byte masks with
 * one byte per cell, and keeps lists of entity store indices beside them. The weekly getter
 * triggers a rebuild, which wipes the layers, gathers ownership, held blocks and reach over the
 * whole map, then fills the layers cell by cell and place by place, and lastly derives the larger
 * business sites. Order lookup reads a layer and its list together, so both must come from the
 * same build. Painting edits single layers afterwards and refreshes the cached summary that the
 * getter returns.
 */
#include "game/ui/target_masks.h"

#include <algorithm>

#include "core/economy/economy_model.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui {

namespace {

using core::Cell;
using core::CellMap;
using core::Entity;
using core::EntityStore;

// Kept as a signed int so that division and remainder on int coordinates stay signed.
constexpr int kB = static_cast<int>(core::kBlockCells);

// The order of the summary's layer-empty flags.
constexpr std::array<int, 10> kFlagLayers{6, 7, 13, 14, 8, 15, 9, 12, 16, 17};

bool gang_ok(int g) { return g >= 0 && g <= 3; }
// The range test comes first, so a negative gang never reaches the shift and an invalid one reads
// as unset. With mask 0b0100, g = 2 gives true and g = 1 gives false.
bool bit(std::uint32_t mask, int g) { return gang_ok(g) && ((mask >> g) & 1u) != 0; }

const Cell* cell_at(const CellMap& map, int x, int y) {
  // Negative coordinates must be refused before the cast, since -1 would turn into 4294967295.
  // Neighbour scans at the map's edge do pass such values.
  if (x < 0 || y < 0) return nullptr;
  return map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

bool is_place_kind(int kind) { return kind >= 1 && kind <= 10; }

// The place a cell stands for: its building's anchor (the cell itself when
// the anchor lies off the map, as everywhere else here), null for a cell
// that is no place.
const Cell* place_of(const CellMap& map, const Cell* cell) {
  // The kind is tested on the cell itself, before its anchor is looked up.
  if (cell == nullptr || !is_place_kind(cell->kind)) return nullptr;
  return building_anchor(map, cell);
}

// True for the 3 by 3 square whose remainders run from 1 to 3 on both axes. The site rules work on
// this square, with remainder 2, 2 as its centre.
bool inner_position(int x, int y) {
  const int px = x % kB, py = y % kB;
  return px >= 1 && px <= 3 && py >= 1 && py <= 3;
}
bool block_centre(int x, int y) { return x % kB == 2 && y % kB == 2; }

bool is_open(const Cell& c) { return c.vacant != 0; }
bool knows(const Cell& c, int g) { return bit(c.known_mask, g); }
bool protected_by(const Cell& c, int g) { return gang_ok(g) && c.protector_gang == g; }

// A person tied to gang g: his witness or juror mark names it, or he
// reported it to the police.
bool tied_to(const Entity& e, int g, bool juror_too) {
  // Marks hold the gang number plus one, so gang 0 is mark 1. Callers pass a valid gang, as g = -1
  // would compare against 0; build returns early for such a gang.
  const int mark = g + 1;
  return e.witness_mark == mark || (juror_too && e.juror_mark == mark) || bit(e.reported_by, g);
}

bool owned_by(const Cell& q, int g, const EntityStore& entities) {
  // Without this test g = -1 would match an owner field of -1. Any one of the three links below is
  // enough: the cell's owner, its manager's gang, or the owner of its premises.
  if (!gang_ok(g)) return false;
  if (q.owner_gang == g) return true;
  if (const Entity* m = entities.find(q.manager_id); m != nullptr && m->gang == g) return true;
  return q.has_premises != 0 && q.premises.owner_gang == g;
}

bool gang_member_kind(int subtype) { return subtype >= 26 && subtype <= 31; }
// A member of another gang whom gang g knows.
bool known_foreigner(const Entity& e, int g) {
  return gang_member_kind(e.subtype) && e.gang >= 0 && e.gang != g && bit(e.known_by, g);
}
bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Sets the place's building in a layer: the anchor and every cell of its
// block anchored to it. has_parts, when given, tells by stored cell which
// anchors have parts at all.
void mark_building(CellMask& layer, const CellMap& map, const Cell& anchor,
                   const std::vector<std::uint8_t>* has_parts = nullptr) {
  layer.set(anchor.x, anchor.y);
  // A shortcut past the block scan for places of a single cell. The table must already be filled
  // for the whole map, or parts of larger buildings would be left unmarked.
  if (has_parts != nullptr && (*has_parts)[map.index_of(anchor)] == 0) return;
  // Integer division rounds down to the block's top left cell; parts are looked for in the
  // anchor's own block only.
  const int bx = anchor.x / kB * kB, by = anchor.y / kB * kB;
  for (int dy = 0; dy < kB; ++dy) {
    for (int dx = 0; dx < kB; ++dx) {
      const Cell* c = cell_at(map, bx + dx, by + dy);
      if (c != nullptr && c->anchor_x == anchor.x && c->anchor_y == anchor.y) layer.set(c->x, c->y);
    }
  }
}

// Marks a seen cell: the cell, and its place's building.
void mark_seen(CellMask& layer, const CellMap& map, int x, int y) {
  const Cell* c = cell_at(map, x, y);
  // Positions off the map are dropped here, so callers need not check the coordinates they hand
  // in.
  if (c == nullptr) return;
  layer.set(x, y);
  if (const Cell* q = place_of(map, c)) mark_building(layer, map, *q);
}

int site_size_of_row(const core::EconomyModel& model, std::int64_t row) {
  const core::EconomyModel::SiteRow* r = model.site_row(row);
  // An unknown row gives size 0, which callers read as no site.
  return r != nullptr ? r->shape : 0;
}

}  // namespace

// ------------------------------------------------------------ CellMask

void CellMask::resize(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
  // The assignment zeroes every byte even when the size stays the same, so resizing also wipes the
  // layer. Both build and derive_sites rely on this.
  bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void CellMask::fill(std::uint8_t value) { std::fill(bytes.begin(), bytes.end(), value); }

void CellMask::put(int x, int y, std::uint8_t value) {
  // Cells are stored row by row. Writes outside the mask are ignored.
  if (inside(x, y)) bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = value;
}

bool CellMask::test(int x, int y) const {
  // Off-map cells read as unset, which lets neighbour scans run over the border without checks of
  // their own.
  return inside(x, y) && bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
}

bool CellMask::is_empty() const {
  return std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }) == bytes.end();
}

// ------------------------------------------------------------ summary

int TargetSummary::flag_index(int layer) {
  const auto it = std::find(kFlagLayers.begin(), kFlagLayers.end(), layer);
  // Gives the position in the flag order, so layer 13 gives 2, while layer 10, which has no flag,
  // gives -1.
  return it == kFlagLayers.end() ? -1 : static_cast<int>(it - kFlagLayers.begin());
}

bool TargetSummary::layer_is_empty(int layer) const {
  const int i = flag_index(layer);
  // A layer without a flag is reported as empty, whatever its mask holds.
  return i < 0 || layer_empty[static_cast<std::size_t>(i)];
}

TargetSummary OrderTargetMasks::summary() const {
  TargetSummary s;
  s.no_site = true;
  // The loop needs the site layers to be numbered without gaps from the centre layer to the size 9
  // layer; one set cell in any of them clears the flag.
  for (int l = kCentreSites; l <= kSites9; ++l) {
    if (!layers[static_cast<std::size_t>(l)].is_empty()) s.no_site = false;
  }
  for (std::size_t i = 0; i < kFlagLayers.size(); ++i) {
    s.layer_empty[i] = layers[static_cast<std::size_t>(kFlagLayers[i])].is_empty();
  }
  constexpr std::array<int, 4> kSizes{1, 3, 8, 9};
  s.largest_site = 0;
  for (int l = kSites1; l <= kSites9; ++l) {
    // Sizes rise with the layer number, so the last non-empty layer wins. If only the layers for 1
    // and 3 have cells, the result is 3; with none it stays 0.
    if (!layers[static_cast<std::size_t>(l)].is_empty()) s.largest_site = kSizes[static_cast<std::size_t>(l - kSites1)];
  }
  s.centre_site = !layers[kCentreSites].is_empty();
  return s;
}

// True means that the layer behind the item has no cell to offer. Unknown groups and items give
// false, the same answer as an item that has targets.
bool member_flag(const TargetSummary& s, int group, int item) {
  switch (group) {
    case 0:
      switch (item) {
        case 0: return s.layer_is_empty(7);
        case 1: return s.no_site;
        case 2: return s.layer_is_empty(13);
        case 3: return s.layer_is_empty(14);
        case 4: return s.layer_is_empty(8);
        case 5: return s.layer_is_empty(6);
        default: return false;
      }
    case 1:
      switch (item) {
        case 0: return s.layer_is_empty(15);
        case 1: return s.layer_is_empty(9);
        case 2: return s.layer_is_empty(12);
        default: return false;
      }
    case 2:
      if (item == 0) return s.layer_is_empty(17);
      if (item == 1) return s.layer_is_empty(16);
      return false;
    default:
      return false;
  }
}

// ------------------------------------------------------------ lookups

int OrderTargetMasks::layer_for(int kind) {
  // Kinds 25, 27 and 28 share a layer but have no entry in list_for, so target_for_order_at
  // returns -1 for them.
  switch (kind) {
    case 17: return 17;
    case 19: return 21;
    case 20: return 23;
    case 24: return 20;
    case 25:
    case 27:
    case 28: return 19;
    case 26: return 22;
    default: return -1;
  }
}

int OrderTargetMasks::list_for(int kind) {
  // Kinds 24 and 26 have separate lists that build fills with the same persons; what differs is
  // the layer checked before the list is read.
  switch (kind) {
    case 17: return 0;
    case 19: return 1;
    case 20: return 2;
    case 24: return 3;
    case 26: return 4;
    default: return -1;
  }
}

int OrderTargetMasks::layer_for_kind(int kind) {
  switch (kind) {
    case 0: return 11;
    case 1: return 15;
    case 2: return 13;
    case 5: return 8;
    case 7: return 14;
    case 12: return 12;
    case 14: return 9;
    case 23: return 10;
    default: return -1;
  }
}

int OrderTargetMasks::paint_layer_for(int kind) {
  // Kind 9 has no entry because paint handles it apart: it touches the site layers and has to
  // derive the larger sizes again.
  switch (kind) {
    case 1: return 15;
    case 5: return 8;
    case 6: return 7;
    case 7: return 14;
    case 12: return 12;
    case 18: return 16;
    case 19: return 21;
    case 31: return 6;
    default: return -1;
  }
}

int OrderTargetMasks::fixed_layer_for(int kind) {
  switch (kind) {
    case 1: return 15;
    case 2: return 13;
    case 6: return 7;
    case 7: return 14;
    default: return -1;
  }
}

// ------------------------------------------------------------ places

int place_class(const Cell& place, int g) {
  // Class 2 is the result that build looks for when it marks owned cells as business sites. Being
  // open is mostly enough for it, but some building classes also require the gang to know the
  // place.
  const bool open = is_open(place);
  const bool known = knows(place, g);
  switch (place.building_class()) {
    // The whole condition is tested before the choice of 2 or 8. An open place at a block centre
    // that the gang does not know gives 8, while an open one elsewhere gives 2 even if unknown.
    case 1: return open && (!block_centre(place.x, place.y) || known) ? 2 : 8;
    case 2:
    case 4: return known ? (open ? 2 : 9) : 8;
    case 3:
    // Open wins over the row test. For a closed place, row 116 still gives 0 and row 117 gives 1.
    case 5: return open ? 2 : place.business_row > 116 ? 1 : 0;
    case 6: return open ? 2 : 1;
    case 7: return open ? 2 : 5;
    case 8: return 6;
    case 9: return 7;
    case 10: return 3;
    default: return 8;
  }
}

int place_site_size(const CellMap& map, const core::EconomyModel* model, int x, int y) {
  const Cell* c = cell_at(map, x, y);
  // Size 0 stands for every failure: off the map, no model, no matching row, or a kind without a
  // site.
  if (c == nullptr || model == nullptr) return 0;
  switch (c->kind) {
    case 1:
    case 2:
    case 4: return 1;
    case 3:
    // The row is read from the building's anchor, so each part of a building reports the same
    // size.
    case 5: return site_size_of_row(*model, building_anchor(map, c)->business_row);
    case 6: return site_size_of_row(*model, model->warehouse_row);
    case 7: {
      const std::int32_t state = core::building_anchor_state(map, x, y);
      if (state < 0 || model->first_soup_kitchen_row < 0) return 0;
      // The anchor's state is an offset from the first row of its group, so a negative state or
      // first row must be refused beforehand. The sum is made in 64 bits so that it cannot
      // overflow.
      return site_size_of_row(*model, static_cast<std::int64_t>(model->first_soup_kitchen_row) + state);
    }
    case 8:
      if (c->sub_kind == 255 || model->first_city_row < 0) return 0;
      return site_size_of_row(*model, static_cast<std::int64_t>(model->first_city_row) + c->sub_kind);
    case 9: return site_size_of_row(*model, model->block9_row);
    case 10: return site_size_of_row(*model, model->outside_row);
    default: return 0;
  }
}

// Checks the eight neighbours but not the given cell. The output is the neighbouring cell itself,
// not its building's anchor, and stays untouched when the result is false.
bool nearest_valid_target(const CellMap& map, const EntityStore& entities, int g, int x, int y, int& out_x,
                          int& out_y) {
  // North first, then clockwise.
  static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  for (int k = 0; k < 8; ++k) {
    const Cell* q = place_of(map, cell_at(map, x + kDx[k], y + kDy[k]));
    if (q != nullptr && owned_by(*q, g, entities)) {
      out_x = x + kDx[k];
      out_y = y + kDy[k];
      return true;
    }
  }
  return false;
}

std::int64_t target_for_order_at(const OrderTargetMasks& masks, const CellMap& map, const EntityStore& entities,
                                 const core::EconomyModel* model, int kind, int x, int y) {
  const int layer_index = OrderTargetMasks::layer_for(kind);
  const int list_index = OrderTargetMasks::list_for(kind);
  if (layer_index < 0 || list_index < 0) return -1;
  const CellMask& layer = masks.layers[static_cast<std::size_t>(layer_index)];
  // The clicked cell must be allowed by the layer before any person is considered, even one
  // standing exactly there.
  if (!layer.test(x, y)) return -1;
  const Cell* clicked = cell_at(map, x, y);
  const Cell* clicked_place = clicked != nullptr ? building_anchor(map, clicked) : nullptr;
  std::int64_t exact = -1, same_place = -1;
  for (const std::uint64_t index : masks.lists[static_cast<std::size_t>(list_index)]) {
    // The lists keep indices from the time of the build, so one may lie past the end of the store
    // by now.
    if (index >= entities.size()) continue;
    const Entity& e = entities.entities[static_cast<std::size_t>(index)];
    if (e.x == x && e.y == y && layer.test(e.x, e.y)) {
      // The scan goes on after a hit, so with several persons on the clicked cell the last one
      // listed is chosen.
      exact = static_cast<std::int64_t>(index);
      continue;
    }
    // The fallback keeps the first match in list order and looks only within the clicked cell's
    // block.
    if (same_place >= 0 || clicked == nullptr || e.x / kB != x / kB || e.y / kB != y / kB) continue;
    const Cell* own = cell_at(map, e.x, e.y);
    if (own == nullptr) continue;
    bool same = false;
    // What counts as the same place depends on the clicked kind: the same anchor, merely the same
    // kind within the block, or a person's place of size 9. Kinds not named here accept an exact
    // hit only.
    switch (clicked->kind) {
      case 3:
      case 5:
      case 9: same = building_anchor(map, own) == clicked_place; break;
      case 6:
      case 8:
      case 10: same = own->kind == clicked->kind; break;
      case 7: same = place_site_size(map, model, e.x, e.y) == 9; break;
      default: break;
    }
    if (same) same_place = static_cast<std::int64_t>(index);
  }
  return exact >= 0 ? exact : same_place;
}

// ------------------------------------------------------------ building

void OrderTargetMasks::clear() {
  // Layers of size zero answer every test with false and count as empty, so the summary then
  // reports no targets and no site.
  for (CellMask& layer : layers) layer.resize(0, 0);
  for (auto& list : lists) list.clear();
}

const TargetSummary& OrderTargetMasks::get(const core::World& world) {
  // Within one week the stored masks are handed out again, with any painting done on them. A
  // rebuild needs a new week or a cleared built flag, and it discards the painting.
  if (!built || built_week != world.week) {
    built = true;
    built_week = world.week;
    if (const CellMap* map = world.city_map()) {
      build(*map, world.entities, WorldFacts::human_gang(world), world.movement.pavement_quadrants);
    } else {
      clear();
    }
    cached = summary();
  }
  return cached;
}

void OrderTargetMasks::build(const CellMap& map, const EntityStore& entities, int g,
                             std::span<const std::uint8_t> street_flags,
                             const std::vector<std::pair<int, int>>* extra) {
  const int w = static_cast<int>(map.width_cells()), h = static_cast<int>(map.height_cells());
  for (CellMask& layer : layers) layer.resize(w, h);
  // Filled before the gang check, so this layer covers the map even when an invalid gang leaves
  // all the others blank.
  layers[kEverywhere].fill(1);
  for (auto& list : lists) list.clear();
  if (!gang_ok(g)) return;
  auto L = [this](int i) -> CellMask& { return layers[static_cast<std::size_t>(i)]; };
  const std::vector<Entity>& people = entities.entities;

  // 1. Seen cells.
  for (std::size_t i = 0; i < people.size(); ++i) {
    const Entity& e = people[i];
    if (e.category != core::kCategoryPerson || e.subtype != 16 || e.alive == 0) continue;
    // 0xFFFF in either coordinate means that there is no recorded cell. A tied person without one
    // is still listed below, but marks nothing on the map.
    const bool has_record = e.cell_b_x != 0xFFFF && e.cell_b_y != 0xFFFF;
    const bool at_charity = has_record && core::building_anchor_state(map, e.cell_b_x, e.cell_b_y) == 1;
    if (!tied_to(e, g, true) && !at_charity) continue;
    if (has_record) mark_seen(L(17), map, e.cell_b_x, e.cell_b_y);
    lists[0].push_back(i);
  }
  if (extra != nullptr) {
    for (const auto& [x, y] : *extra) mark_seen(L(17), map, x, y);
  }

  // 2. Held blocks: an inner place without an anchor that the gang owns or
  // protects.
  const int bw = static_cast<int>(map.blocks_w), bh = static_cast<int>(map.blocks_h);
  std::vector<std::uint8_t> held(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0);
  // By stored cell: whether its place is owned, and whether an anchor has
  // parts. Cells that reported the gang are seen as well.
  std::vector<std::uint8_t> owned(map.cells.size(), 0);
  std::vector<std::uint8_t> has_parts(map.cells.size(), 0);
  // This pass has to finish before the per-cell pass, which needs the held state of complete
  // blocks, and before any marking that uses has_parts.
  for (const Cell& c : map.cells) {
    if (bit(c.reported_mask, g)) mark_seen(L(17), map, c.x, c.y);
    const Cell* q = place_of(map, &c);
    if (q == nullptr) continue;
    // An anchor does not count itself, so the entry stays 0 for a building of one cell.
    if (q != &c) has_parts[map.index_of(*q)] = 1;
    // Ownership is judged on the anchor but stored for each cell, so later passes can look it up
    // directly by cell.
    owned[map.index_of(c)] = owned_by(*q, g, entities) ? 1 : 0;
    if (!c.has_anchor() && inner_position(c.x, c.y) && (owned[map.index_of(c)] != 0 || protected_by(c, g))) {
      held[static_cast<std::size_t>(c.y / kB) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(c.x / kB)] = 1;
    }
  }
  // Reach: the gang is present in the block or one at a Manhattan distance
  // of at most 2, on the map.
  std::vector<std::uint8_t> reach(held.size(), 0);
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      bool any = false;
      for (int dy = -2; dy <= 2 && !any; ++dy) {
        for (int dx = -2; dx <= 2 && !any; ++dx) {
          // Leaves 13 blocks of the 5 by 5 window: an offset of 2, 0 or 1, 1 counts, while 2, 1
          // adds up to 3 and is skipped.
          if (std::abs(dx) + std::abs(dy) > 2) continue;
          const int x = bx + dx, y = by + dy;
          if (x < 0 || y < 0 || x >= bw || y >= bh) continue;
          const std::uint8_t* presence = map.presence_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          any = presence != nullptr && presence[g] != 0;
        }
      }
      reach[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)] = any ? 1 : 0;
    }
  }

  // 3. Per cell.
  for (const Cell& c : map.cells) {
    const int x = c.x, y = c.y;
    const std::size_t block = static_cast<std::size_t>(y / kB) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x / kB);
    // The shape must be checked against the size of the flag table before it indexes it. With an
    // empty table no street cell is marked.
    if (c.kind == 0 && (c.road_flags & 1) != 0 && c.shape < 94 && c.shape != 54 && c.shape < street_flags.size() &&
        street_flags[c.shape] != 0) {
      L(11).set(x, y);
    }
    const Cell* q = place_of(map, &c);
    if (q == nullptr) continue;
    const bool own = owned[map.index_of(c)] != 0;
    const bool prot = protected_by(*q, g);
    const bool known = knows(*q, g);
    const bool inner = inner_position(q->x, q->y);
    if (own) {
      L(5).set(x, y);
      L(15).set(x, y);
      if (q->kind > 1 && !(q->kind == 2 && q->has_premises != 0 && q->premises.type == 10)) L(13).set(x, y);
      if (q->kind == 6 && (q->goods[0] != 0 || q->goods[1] != 0 || q->goods[2] != 0)) L(6).set(x, y);
      // The class comes from the building's anchor, but the choice of layer depends on this cell's
      // own position, so one building can feed both layers.
      if (place_class(*q, g) == 2) L(block_centre(x, y) ? kCentreSites : kSites1).set(x, y);
    } else {
      if (!prot && q->kind != 6 && (((q->building_class() == 3 || q->building_class() == 5) && !is_open(*q)) || q->building_class() == 9)) {
        L(16).set(x, y);
      }
      // Layer 7 is limited to places the gang does not own, in blocks within its reach. The block
      // is that of the cell, not of the anchor.
      if (block < reach.size() && reach[block] != 0) {
        bool buy = false;
        switch (q->kind) {
          case 1: buy = is_open(*q) && (!block_centre(q->x, q->y) || known); break;
          case 2:
          case 4: buy = known; break;
          case 3:
          case 5:
          case 6:
          case 9: buy = true; break;
          case 7: buy = is_open(*q); break;
          default: break;
        }
        if (buy) L(7).set(x, y);
      }
    }
    // The test is on the anchor's position, so all parts of a building pass or fail together for
    // the layers below.
    if (!inner) continue;
    if (prot && !own && (q->flags & 8) == 0) {
      L(8).set(x, y);
      L(14).set(x, y);
    }
    // The held state is looked up by the anchor's block, because the first pass recorded it from
    // cells without an anchor.
    const std::size_t qblock =
        static_cast<std::size_t>(q->y / kB) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(q->x / kB);
    if (qblock < held.size() && held[qblock] != 0) L(9).set(x, y);
    L(10).set(x, y);
    if (q->kind <= 9 && !known) L(12).set(x, y);
  }

  const auto mark = [&](int layer, const Cell& place) { mark_building(L(layer), map, place, &has_parts); };

  // 4. Persons at places, listed by the stored index of the place's cell
  // (a chain through next, in store order).
  std::vector<std::int32_t> first(map.cells.size(), -1), last(map.cells.size(), -1);
  std::vector<std::int32_t> next(people.size(), -1);
  for (std::size_t i = 0; i < people.size(); ++i) {
    const Entity& e = people[i];
    if (!core::usable(e)) continue;
    const Cell* q = place_of(map, cell_at(map, e.x, e.y));
    if (q == nullptr) continue;
    const std::uint32_t p = map.index_of(*q);
    if (last[p] < 0) {
      first[p] = static_cast<std::int32_t>(i);
    } else {
      next[static_cast<std::size_t>(last[p])] = static_cast<std::int32_t>(i);
    }
    last[p] = static_cast<std::int32_t>(i);
  }
  auto for_each_at = [&](const Cell& place, auto&& fn) {
    for (std::int32_t i = first[map.index_of(place)]; i >= 0; i = next[static_cast<std::size_t>(i)]) {
      fn(static_cast<std::size_t>(i), people[static_cast<std::size_t>(i)]);
    }
  };

  for (const Cell& q : map.cells) {
    // Parts of a building are skipped so that its persons are listed once; mark then spreads the
    // result over the parts.
    if (!is_place_kind(q.kind) || q.has_anchor()) continue;
    const bool known = knows(q, g);

    // 9. Known members of the other gangs, to be kidnapped.
    for_each_at(q, [&](std::size_t i, const Entity& e) {
      // Accepts subtypes 26 to 29 and 31, leaving out 30, and below also gang 15. This runs before
      // the ownership test, so persons found in the gang's own places are listed too.
      const bool kidnap_kind = (e.subtype >= 26 && e.subtype <= 29) || e.subtype == 31;
      if (kidnap_kind && e.gang >= 0 && e.gang != g && e.gang != 15 && bit(e.known_by, g)) lists[2].push_back(i);
    });
    if (known) mark(23, q);

    // Everything from here on concerns places the gang does not own.
    if (owned[map.index_of(q)] != 0) continue;
    const int v = place_class(q, g);
    int place_gang = q.owner_gang;
    if (place_gang < 0 && q.has_premises != 0 && q.premises.type <= 14 && q.premises.owner_gang >= 0) {
      place_gang = q.premises.owner_gang;
    }
    bool tied = false, foreign = false, watched = false;
    if (place_gang >= 0) {
      const Entity* m = entities.find(q.manager_id);
      // For a place with an owning gang the tie comes from its living manager, through a juror
      // mark or a report. Without an owner, an occupied place uses its own reported mask instead.
      tied = m != nullptr && m->alive != 0 && (m->juror_mark == g + 1 || bit(m->reported_by, g));
      foreign = true;
      watched = true;
    } else if (q.is_occupied()) {
      tied = bit(q.reported_mask, g);
      watched = true;
    }
    // Four bits are kept per gang. With 0x0210, gang 1 reads 1 and gang 2 reads 2.
    const int r = (q.gang_nibbles >> (4 * g)) & 0xF;
    const bool exposed = known && (foreign || (q.has_protector() && q.protector_gang != g));
    const bool c = v == 1 && q.kind == 3 && q.business_row == 139;
    const int a = q.kind == 7 ? core::building_anchor_state(map, q.x, q.y) : -1;
    const bool street_class = v == 0 || v == 1 || v == 7;
    const int sub = q.sub_kind;

    // 5. Bomb, smash up, torch.
    bool base = false;
    if (street_class) {
      // Here the nibble must be exactly 2, whereas the assault and intimidate rules accept
      // anything above 0.
      base = (watched && (tied || r == 2)) || exposed;
    } else if (v == 9) {
      base = known;
    } else if (v == 6) {
      base = sub == 0 || sub == 1 || sub == 3 || sub == 7;
    }
    bool officials = false;
    for_each_at(q, [&](std::size_t, const Entity& e) {
      if (in_range(e.subtype, 19, 22) || in_range(e.subtype, 32, 34) || (known && known_foreigner(e, g))) {
        officials = true;
      }
    });
    if (base || officials) mark(19, q);

    // 6. Assault.
    bool appended = false;
    for_each_at(q, [&](std::size_t i, const Entity& e) {
      const bool civilian = (e.subtype == 16 || e.subtype == 36) && tied_to(e, g, false);
      if (civilian || in_range(e.subtype, 19, 22) || e.subtype == 25 || in_range(e.subtype, 32, 35) ||
          known_foreigner(e, g)) {
        lists[3].push_back(i);
        lists[4].push_back(i);
        appended = true;
      }
    });
    // In a kind 2 place that the gang does not know, the persons stay in the lists but do not mark
    // the place.
    const bool found = appended && !(q.kind == 2 && !known);
    if (found || (street_class && watched && (tied || c || r > 0)) || exposed ||
        (v == 6 && (sub == 0 || sub == 3 || sub == 7))) {
      mark(20, q);
    }

    // 7. Kill.
    const bool kill_rule = (watched && (tied || r == 2 || c)) || exposed;
    if (found || (street_class && kill_rule) || (v == 5 && a == 0 && kill_rule) ||
        (v == 6 && (sub == 0 || sub == 1 || sub == 3 || sub == 7))) {
      mark(22, q);
    }

    // 8. Intimidate.
    bool listed = false;
    for_each_at(q, [&](std::size_t i, const Entity& e) {
      if ((e.subtype == 16 && tied_to(e, g, false)) || e.subtype == 24 || e.subtype == 25 || e.subtype == 35) {
        lists[1].push_back(i);
        listed = true;
      }
    });
    if (listed || (street_class && watched && (tied || r > 0 || c)) || (v == 5 && a != 2)) {
      mark(21, q);
    }
  }

  // 10. Business sites.
  derive_sites();
}

void OrderTargetMasks::derive_sites() {
  CellMask& l0 = layers[kCentreSites];
  const CellMask& l1 = layers[kSites1];
  CellMask& l2 = layers[kSites3];
  CellMask& l3 = layers[kSites8];
  CellMask& l4 = layers[kSites9];
  const CellMask& l5 = layers[kOwned];
  const int w = l1.width, h = l1.height;
  // The three larger layers are rebuilt from nothing, so cells that lost their basis through
  // painting disappear.
  l2.resize(w, h);
  l3.resize(w, h);
  l4.resize(w, h);
  // Only complete blocks are examined; a partial block at the right or bottom edge yields no
  // larger sites.
  for (int by = 0; by + kB <= h; by += kB) {
    for (int bx = 0; bx + kB <= w; bx += kB) {
      // The four runs along the inner square's sides: the top and bottom
      // rows cross the middle column, the side columns the middle row.
      for (int side : {1, 3}) {
        // A run needs all three cells of a side. If one is missing, none of the three is set on
        // its account, though a corner may still be set by the other side it belongs to.
        if (l1.test(bx + 1, by + side) && l1.test(bx + 2, by + side) && l1.test(bx + 3, by + side)) {
          for (int i = 1; i <= 3; ++i) l2.set(bx + i, by + side);
        }
        if (l1.test(bx + side, by + 1) && l1.test(bx + side, by + 2) && l1.test(bx + side, by + 3)) {
          for (int i = 1; i <= 3; ++i) l2.set(bx + side, by + i);
        }
      }
      if (!(l2.test(bx + 1, by + 1) && l2.test(bx + 3, by + 1) && l2.test(bx + 1, by + 3) && l2.test(bx + 3, by + 3))) {
        continue;
      }
      const bool centre = l0.test(bx + 2, by + 2);
      for (int dy = 1; dy <= 3; ++dy) {
        for (int dx = 1; dx <= 3; ++dx) {
          // The middle cell is kept out of the size 8 layer and joins the size 9 layer only when
          // the centre is available.
          if (dx == 2 && dy == 2) continue;
          l3.set(bx + dx, by + dy);
          if (centre) l4.set(bx + dx, by + dy);
        }
      }
      if (centre) l4.set(bx + 2, by + 2);
    }
  }
  // A free centre needs an owned neighbour.
  for (int y = 0; y < l0.height; ++y) {
    for (int x = 0; x < l0.width; ++x) {
      if (!l0.test(x, y)) continue;
      bool beside = false;
      for (int dy = -1; dy <= 1 && !beside; ++dy) {
        for (int dx = -1; dx <= 1 && !beside; ++dx) beside = (dx != 0 || dy != 0) && l5.test(x + dx, y + dy);
      }
      // This edits the centre layer itself, so a centre removed here stays out in later
      // derivations until it is painted again or the masks are rebuilt.
      if (!beside) l0.put(x, y, 0);
    }
  }
}

// ------------------------------------------------------------ painting

namespace {

void paint(OrderTargetMasks& masks, int kind, const std::vector<std::uint8_t>& selection, int width,
           std::uint8_t value) {
  // Masks that were never built are left alone, and a width of zero would break the divisions
  // below.
  if (!masks.built || width <= 0) return;
  std::vector<std::pair<int, int>> cells;
  for (std::size_t i = 0; i < selection.size(); ++i) {
    if (selection[i] != 0) {
      // Turns the flat index back into a position: index 13 at width 5 becomes x = 3, y = 2.
      cells.emplace_back(static_cast<int>(i % static_cast<std::size_t>(width)),
                         static_cast<int>(i / static_cast<std::size_t>(width)));
    }
  }
  if (kind == 9) {
    // An empty selection has no mean position: nothing to paint.
    if (cells.empty()) return;
    std::int64_t sx = 0, sy = 0;
    for (const auto& [x, y] : cells) {
      sx += x;
      sy += y;
    }
    // The mean finds the middle of a square selection: columns 1 to 3 over three rows add up to
    // 18, and 18 / 9 = 2. Division drops any fraction.
    const int mx = static_cast<int>(sx / static_cast<std::int64_t>(cells.size()));
    const int my = static_cast<int>(sy / static_cast<std::int64_t>(cells.size()));
    CellMask& centres = masks.layers[OrderTargetMasks::kCentreSites];
    const auto centre = std::find(cells.begin(), cells.end(), std::make_pair(mx, my));
    if (block_centre(mx, my) && centre != cells.end()) {
      if (value != 0 || centres.test(mx, my)) centres.put(mx, my, value);
      // The centre belongs to its own layer, so it is taken out before the remaining cells go into
      // the size 1 layer.
      cells.erase(centre);
    }
    for (const auto& [x, y] : cells) masks.layers[OrderTargetMasks::kSites1].put(x, y, value);
    masks.derive_sites();
  } else {
    const int layer = OrderTargetMasks::paint_layer_for(kind);
    // Kinds without a paint layer leave both the masks and the cached summary as they were.
    if (layer < 0) return;
    for (const auto& [x, y] : cells) masks.layers[static_cast<std::size_t>(layer)].put(x, y, value);
  }
  // The getter returns this copy for the rest of the week, so it has to follow every painted
  // change.
  masks.cached = masks.summary();
}

}  // namespace

void paint_mask_layer(OrderTargetMasks& masks, int kind, const std::vector<std::uint8_t>& selection, int width) {
  paint(masks, kind, selection, width, 1);
}

void paint_mask_layer_plan(OrderTargetMasks& masks, int kind, const std::vector<std::uint8_t>& selection,
                           int width) {
  // Writes 0, so the selected cells are removed from the layer instead of added to it.
  paint(masks, kind, selection, width, 0);
}

}  // namespace vyr::game::ui
