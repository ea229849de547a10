/*
 * Decides which map cells an order may target and turns clicks, dragged boxes and saved patrol
 * areas into the staged target kept in the UI state. Every order kind falls into a target class
 * (place, person or neither) and an area mode, and these two choose the path through stage_target,
 * pick_person_cell, select_box and stage_person. Validity comes from the shared target mask layers
 * where a kind has one, else from the cell rules here; the layers must be refreshed for the world
 * before they are read. Cell sets are byte vectors in row order, and their first set cell serves
 * as the target's coordinates. The hover test follows the same rules as a click but stages
 * nothing.
 */
#include "game/ui/book/staging.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/app_refs.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "game/ui/book/booking_draft.h"
#include "game/ui/book/map_page.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/target_masks.h"
#include "game/ui/world_facts.h"

namespace vyr::game {

// Class 1 kinds aim at a place, class 2 at a person found through a cell, and 0 covers the rest,
// such as kinds 9, 12 and 15, which have rules of their own.
int order_target_class(int kind) {
  switch (kind) {
    case 1: case 2: case 6: case 7: case 8: case 18: case 21: case 25: case 27: case 28: case 31: return 1;
    case 3: case 17: case 19: case 20: case 24: case 26: case 29: case 41: return 2;
    default: return 0;
  }
}

}  // namespace vyr::game

namespace vyr::game::ui::book {

namespace {

// Blocks are 5 by 5 cells. Dividing and multiplying by this gives a block's first cell: 13 / 5 * 5
// = 10.
constexpr int kBlock = 5;

// Negative coordinates are refused before the cast, which would turn -1 into a huge unsigned
// number. The upper bounds are left to cell_at.
const core::Cell* cell_of(const core::CellMap& map, int x, int y) {
  if (x < 0 || y < 0) return nullptr;
  return map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// The anchor cell of a multi-cell building, else the cell itself.
const core::Cell* redirected(const core::CellMap& map, int x, int y) {
  const core::Cell* c = cell_of(map, x, y);
  return c != nullptr ? map.anchor_of(*c) : nullptr;
}

bool is_place(const core::Cell& c) { return c.kind >= 1 && c.kind <= 10; }

// A place is linked to the player when he knows it, protects it, owns it or
// holds its premises.
bool linked_to(const core::Cell& c, int g) {
  // The range check keeps the shift below within the four gang bits; gang 2, for example, tests
  // bit value 4.
  if (g < 0 || g > 3) return false;
  return (c.known_mask & (1u << g)) != 0 || c.protector_gang == g || c.owner_gang == g ||
         (c.has_premises != 0 && c.premises.owner_gang == g);
}

// The lot's open flag: a vacant site.
bool open_site(const core::Cell& c) { return c.vacant != 0; }

bool in_map(const core::CellMap& map, int x, int y) {
  return x >= 0 && y >= 0 && static_cast<std::uint32_t>(x) < map.width_cells() &&
         static_cast<std::uint32_t>(y) < map.height_cells();
}

int cells_w(const core::CellMap& map) { return static_cast<int>(map.width_cells()); }
int cells_h(const core::CellMap& map) { return static_cast<int>(map.height_cells()); }

// The first set byte in row order, -1 none.
std::int64_t first_set(const std::vector<std::uint8_t>& bytes) {
  // The index is y * width + x, so callers split it again: in a map 40 cells wide, 85 is x 5, y 2.
  const auto it = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
  return it == bytes.end() ? -1 : it - bytes.begin();
}

// Keeps the log's two hex digits for a negative kind too: -1 prints as FF.
unsigned kind_byte(int kind) { return static_cast<unsigned>(kind) & 0xffu; }

}  // namespace

// Mode 0 stages a single target, 3 selects the exact cells of a box, and 4 and 7 widen the box to
// whole blocks.
int area_mode(int kind) { return order_option_count(kind); }

// The crew may exceed hoods_max by one: with a maximum of 4, 5 stays and 6 becomes 5. It is only
// ever lowered.
void clamp_crew(UiState& ui) {
  if (ui.hoods > ui.hoods_max + 1) ui.hoods = ui.hoods_max + 1;
}

bool place_known_to(const core::CellMap& map, int x, int y, int player, int kind) {
  const core::Cell* q = redirected(map, x, y);
  if (q == nullptr) return false;
  // Kind 18 is settled by the business code alone, before the test for a link to the player.
  if (kind == 18) return core::business_use_code(*q);
  if (!is_place(*q) || !linked_to(*q, player)) return false;
  if (kind != 6) return true;
  // Kind 6 also needs a place no gang owns, not of kind 1, that is vacant, has a business use, is
  // of kind 6, or is of kind 7 with anchor state 0.
  return q->owner_gang < 0 && q->kind != 1 &&
         (open_site(*q) || core::business_use_code(*q) || q->kind == 6 ||
          (q->kind == 7 && core::building_anchor_state(map, x, y) == 0));
}

// Not the plain opposite of place_known_to: it ignores the order kind and takes cell kinds up to
// 11, one more than is_place. False for a missing cell or player.
bool place_unknown_to(const core::CellMap& map, int x, int y, int player) {
  if (player < 0 || player > 3) return false;
  const core::Cell* q = redirected(map, x, y);
  return q != nullptr && q->kind >= 1 && q->kind <= 11 && !linked_to(*q, player);
}

bool cell_order_ok(const core::CellMap& map, int x, int y, int player, int kind, int sub_kind) {
  const core::Cell* c = cell_of(map, x, y);
  if (c == nullptr) return false;
  // Kind 12 is for places the player does not know yet, so it wants his known bit clear where
  // other kinds want a link. A place with flag value 2 set is refused as well.
  if (kind == 12) {
    if (player < 0 || player > 3) return false;
    const core::Cell* q = map.anchor_of(*c);
    return q != nullptr && is_place(*q) && (q->known_mask & (1u << player)) == 0 && (q->flags & 2) == 0;
  }
  if (kind == 15) {
    if (sub_kind != 26 && sub_kind != 27 && sub_kind != 29) return false;
    // A cell of kind 8 is decided here for sub-kinds 27 and 29. Sub-kind 26 goes on to the
    // building test, where the anchor must be of kind 3.
    if (c->kind == 8 && sub_kind != 26) return c->sub_kind == (sub_kind == 27 ? 1 : 2);
    const core::Cell* q = map.anchor_of(*c);
    if (q == nullptr || q->kind != 3) return false;
    const int code = q->business_row;
    if (sub_kind == 26) return code == 0 || code == 67;
    if (sub_kind == 27) return code == 70;
    return code == 57 || code == 91 || code == 124;
  }
  // Kinds without a target class, and kind 38, accept any cell that exists.
  if (kind == 38 || order_target_class(kind) == 0) return true;
  return place_known_to(map, x, y, player, kind);
}

// A fixed layer goes first, then the kind's own layer, and only a kind with neither is judged from
// the cell. The layers are read as they stand, so callers refresh target_masks beforehand.
bool MapPage::place_valid(const core::CellMap& map, int x, int y, int player, int kind) const {
  const OrderTargetMasks& masks = context_.ui->target_masks;
  int layer = OrderTargetMasks::fixed_layer_for(kind);
  if (layer < 0) layer = OrderTargetMasks::layer_for(kind);
  if (layer >= 0) return masks.layers[static_cast<std::size_t>(layer)].test(x, y);
  return place_known_to(map, x, y, player, kind);
}

bool MapPage::layer_or_cell_valid(const core::CellMap& map, int x, int y, int player, int kind) const {
  const int layer = OrderTargetMasks::layer_for_kind(kind);
  if (layer >= 0) return context_.ui->target_masks.layers[static_cast<std::size_t>(layer)].test(x, y);
  return cell_order_ok(map, x, y, player, kind, context_.ui->recruit_type);
}

// Tells whether two cells belong to one lot, which lets a second click on a staged lot undo it.
// Lots never cross a block edge: cells 4 and 5 lie in blocks 0 and 1 and differ at once.
bool MapPage::same_lot(const core::CellMap& map, const core::EconomyModel* model, int ax, int ay, int bx, int by) {
  if (ax == bx && ay == by) return true;
  const core::Cell* a = cell_of(map, ax, ay);
  const core::Cell* b = cell_of(map, bx, by);
  if (a == nullptr || b == nullptr || ax / kBlock != bx / kBlock || ay / kBlock != by / kBlock) return false;
  const auto building = [](std::uint8_t k) { return k == 3 || k == 5 || k == 9; };
  // Buildings of kinds 3, 5 and 9 match by their common anchor. Kinds 6, 8 and 10 match any cell
  // of the same kind in the block, and kind 7 does so only when its site size is 9.
  if (building(a->kind)) return building(b->kind) && map.anchor_of(*a) == map.anchor_of(*b);
  if (a->kind == 6 || a->kind == 8 || a->kind == 10) return b->kind == a->kind;
  if (a->kind == 7) return b->kind == 7 && place_site_size(map, model, ax, ay) == 9;
  return false;
}

std::vector<std::uint8_t> kind_cell_mask(UiState& ui, const core::World& world, const core::CellMap& map, int player,
                                         int kind) {
  OrderTargetMasks& masks = ui.target_masks;
  // Refreshes the layers for this world; the loop below reads them directly.
  masks.get(world);
  const int w = cells_w(map);
  const int h = cells_h(map);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const int person_layer = OrderTargetMasks::layer_for(kind);
  const int kind_layer = OrderTargetMasks::layer_for_kind(kind);
  const int fixed = OrderTargetMasks::fixed_layer_for(kind);
  const bool person = order_target_class(kind) == 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool ok = false;
      // The order of these cases is a priority: a person layer beats everything, and kind 6 is
      // settled before the general kind layer is considered.
      if (person_layer >= 0) {
        ok = masks.layers[static_cast<std::size_t>(person_layer)].test(x, y);
      } else if (person) {
        // A person kind without a layer falls back to the places the player is linked to.
        const core::Cell* q = redirected(map, x, y);
        ok = q != nullptr && is_place(*q) && linked_to(*q, player);
      } else if (kind == 6) {
        ok = fixed >= 0 ? masks.layers[static_cast<std::size_t>(fixed)].test(x, y)
                        : place_known_to(map, x, y, player, kind);
      } else if (kind_layer >= 0) {
        ok = masks.layers[static_cast<std::size_t>(kind_layer)].test(x, y);
      } else {
        ok = cell_order_ok(map, x, y, player, kind, ui.recruit_type);
      }
      out[static_cast<std::size_t>(y) * w + x] = ok ? 1 : 0;
    }
  }
  return out;
}

// Writes the mask into the selection inside a box whose corners may come in any order. Cells
// outside the box keep their value, so one selection can take several boxes.
void fill_selection_rect(int mode, const std::vector<std::uint8_t>& mask, std::vector<std::uint8_t>& selection,
                         int width, int height, int x0, int y0, int x1, int y1) {
  const std::size_t cells = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  // Both vectors must cover the whole map, since the loop indexes them unchecked.
  if (cells == 0 || mask.size() < cells || selection.size() < cells) return;
  if (mode != 3 && mode != 4 && mode != 7) return;
  const int lx = std::min(x0, x1), hx = std::max(x0, x1);
  const int ly = std::min(y0, y1), hy = std::max(y0, y1);
  // A corner dragged off the map is pulled back to its edge.
  x0 = std::clamp(lx, 0, width - 1);
  x1 = std::clamp(hx, 0, width - 1);
  y0 = std::clamp(ly, 0, height - 1);
  y1 = std::clamp(hy, 0, height - 1);
  if (mode != 3) {
    // Widens the box to whole blocks: x from 7 to 11 becomes 5 to 14. The upper end is capped for
    // a map whose size is no multiple of five.
    x0 = x0 / kBlock * kBlock;
    y0 = y0 / kBlock * kBlock;
    x1 = std::min(width - 1, x1 / kBlock * kBlock + kBlock - 1);
    y1 = std::min(height - 1, y1 / kBlock * kBlock + kBlock - 1);
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      // An assignment, not an addition: a cell inside the box that the mask refuses is cleared
      // even if it was selected before.
      selection[i] = mask[i] != 0 ? 1 : 0;
    }
}

bool stage_patrol_area(UiState& ui, const core::World& world, std::uint64_t lieutenant) {
  // The old target goes first, so every failing return below leaves nothing staged.
  ui.target_cells.clear();
  ui.target_set = false;
  ui.target_person = -1;
  const core::CellMap* map = world.city_map();
  if (map == nullptr || ui.order_kind < 0) return false;
  // Patrol areas are looked up by the lieutenant's index plus one.
  const core::PatrolArea* area = world.find_patrol_area(static_cast<std::uint32_t>(lieutenant + 1));
  if (area == nullptr) return false;
  const std::vector<std::uint8_t> mask = kind_cell_mask(ui, world, *map, WorldFacts::human_gang(world), ui.order_kind);
  const int w = cells_w(*map);
  std::vector<std::uint8_t> selection(mask.size(), 0);
  // The stored list and the map may differ in length; only blocks present in both are read.
  const std::size_t blocks = std::min(area->blocks.size(), map->block_count());
  for (std::size_t b = 0; b < blocks; ++b) {
    if (area->blocks[b] == 0) continue;
    const int bx = static_cast<int>(b % map->blocks_w) * kBlock;
    const int by = static_cast<int>(b / map->blocks_w) * kBlock;
    // Takes the middle nine cells of the block's 25, leaving out its outer ring. With five blocks
    // to a row, block 7 starts at cell 10,5 and gives x 11 to 13, y 6 to 8.
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) {
        const std::size_t i = static_cast<std::size_t>(by + r) * w + static_cast<std::size_t>(bx + c);
        if (mask[i] != 0) selection[i] = 1;
      }
  }
  const std::int64_t first = first_set(selection);
  // An area with no cell valid for this order kind counts as a failure.
  if (first < 0) return false;
  ui.target_x = static_cast<std::int32_t>(first % w);
  ui.target_y = static_cast<std::int32_t>(first / w);
  ui.target_cells = std::move(selection);
  ui.target_cells_kind = ui.order_kind;
  ui.target_set = true;
  ui.plan_dirty = true;
  clamp_crew(ui);
  return true;
}

std::vector<std::uint8_t> staged_highlight(const core::CellMap& map, const core::EconomyModel* model,
                                           const core::Cell& staged, bool place_kind) {
  const int w = cells_w(map);
  const int h = cells_h(map);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const int sx = staged.x;
  const int sy = staged.y;
  if (!in_map(map, sx, sy)) return out;
  // The staged cell is lit even when neither rule below matches it.
  out[static_cast<std::size_t>(sy) * w + sx] = 1;
  const core::Cell* anchor = staged.has_anchor() ? map.anchor_of(staged) : nullptr;
  // Lots of kinds above 5 are lit by cell kind within their block, kind 7 only at site size 9.
  // Other buildings are found through their anchor.
  const bool whole_kind = place_kind && staged.kind > 5 &&
                          (staged.kind != 7 || place_site_size(map, model, sx, sy) == 9);
  const int bx = sx / kBlock * kBlock;
  const int by = sy / kBlock * kBlock;
  for (int y = by; y < by + kBlock && y < h; ++y)
    for (int x = bx; x < bx + kBlock && x < w; ++x) {
      const core::Cell* c = cell_of(map, x, y);
      if (c == nullptr) continue;
      if ((anchor != nullptr && c->has_anchor() && map.anchor_of(*c) == anchor) ||
          (whole_kind && c->kind == staged.kind))
        out[static_cast<std::size_t>(y) * w + x] = 1;
    }
  return out;
}

// ---- the page's staging

void MapPage::zoom_to_rooftop(int cx, int cy) {
  UiState& ui = *context_.ui;
  // At level 2 and above, clicks choose single cells and no longer zoom.
  ui.plan_level = 2;
  ui.plan_centre_x = static_cast<float>(cx * kWorldPerCell + 48);
  ui.plan_centre_y = static_cast<float>(cy * kWorldPerCell + 48);
  ui.plan_dirty = true;
}

void MapPage::stage_cell(int x, int y) {
  UiState& ui = *context_.ui;
  ui.target_x = x;
  ui.target_y = y;
  // A plain cell target has no person, so one staged earlier is dropped.
  ui.target_person = -1;
  ui.target_set = true;
  clamp_crew(ui);
  ui.plan_dirty = true;
  ui.status.clear();
}

void MapPage::stage_target(const PageSpace& space, float px, float py) {
  UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const int kind = ui.order_kind;
  const int g = player();
  const MapCell c = view_to_cell(space, px, py);
  const bool on_map = c.valid;
  const int cls = order_target_class(kind);
  const int mode = area_mode(kind);

  // From plan level 1 a cell is too coarse a choice for these kinds, so the first click only zooms
  // in and asks for a second.
  if (on_map && cls == 0 && mode == 0 && ui.plan_level == 1) {
    zoom_to_rooftop(c.x, c.y);
    ui.status = kStatusRooftopPlace;
    cue(0);
    return;
  }
  // Person kinds take their own path, including their cues and status text.
  if (cls == 2) {
    pick_person_cell(c.x, c.y, on_map);
    return;
  }
  bool accepted = false;
  int ax = c.x;
  int ay = c.y;
  if (on_map) {
    if (cls == 1) {
      ui.target_masks.get(*world);
      accepted = place_valid(*map, c.x, c.y, g, kind);
      // A near miss close up snaps to the nearest valid cell at most two steps away, counted along
      // rows and columns. For a click at 10,10 with valid cells 10,8 and 11,10, the first is met
      // at distance 2 and then replaced by the second at distance 1. Equal distances keep the
      // first in row order.
      if (!accepted && ui.plan_level >= 2) {
        int best = 3;
        for (int y = c.y - 2; y <= c.y + 2; ++y)
          for (int x = c.x - 2; x <= c.x + 2; ++x) {
            const int d = std::abs(x - c.x) + std::abs(y - c.y);
            if (d < 1 || d > 2 || d >= best || !in_map(*map, x, y) || !place_valid(*map, x, y, g, kind)) continue;
            best = d;
            ax = x;
            ay = y;
            accepted = true;
          }
      }
    } else {
      // Kinds without a class accept any cell on the map, except kind 9, which must also suit the
      // booking draft.
      accepted = kind != 9 || is_valid_order_target(ui.booking, ui.target_masks, *world, c.x, c.y, g);
    }
  }
  if (accepted) {
    if (mode != 0) {
      // Area kinds stage nothing yet. The click opens a box of one cell, with both corners on the
      // accepted cell.
      ui.pending_click = true;
      ui.box_x0 = ui.box_x1 = ax;
      ui.box_y0 = ui.box_y1 = ay;
      cue(0);
      return;
    }
    stage_cell(ax, ay);
    std::printf("[stage] kind 0x%02X target %d,%d staged%s\n", kind_byte(kind), ax, ay, "");
    cue(0);
    return;
  }
  const char* reason = "no business there";
  // The reasons are tested in order: off the map, then an unknown place, which is reported from
  // any height, and only then a miss that zooms in instead of being denied.
  if (!on_map) {
    ui.status.clear();
    reason = "off-map";
  } else if (cls == 1 && place_unknown_to(*map, c.x, c.y, g)) {
    ui.status = kStatusUnknownPlace;
    reason = "unknown target";
  } else if (ui.plan_level < 2) {
    zoom_to_rooftop(c.x, c.y);
    ui.status = kStatusRooftopPick;
    std::printf("[stage] kind 0x%02X miss %d,%d -> rooftop\n", kind_byte(kind), c.x, c.y);
    cue(0);
    return;
  } else {
    ui.status.clear();
  }
  std::printf("[stage] kind 0x%02X pick %d,%d DENIED (%s)\n", kind_byte(kind), c.x, c.y, reason);
  cue(1);
}

void MapPage::pick_person_cell(int x, int y, bool on_map) {
  UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const int kind = ui.order_kind;
  const int layer_index = OrderTargetMasks::layer_for(kind);
  // Ends without a cue or status change, so a click that cannot name a person has no effect.
  if (!on_map || map == nullptr || layer_index < 0) return;
  ui.target_masks.get(*world);
  const CellMask& layer = ui.target_masks.layers[static_cast<std::size_t>(layer_index)];
  const core::EconomyModel* model = world->economic_model.get();
  if (is_area_kind(kind)) {
    if (!layer.test(x, y)) return;
    ui.pending_click = true;
    ui.box_x0 = ui.box_x1 = x;
    ui.box_y0 = ui.box_y1 = y;
    cue(0);
    return;
  }
  // Coordinates of -1 mark a target that was taken back, so the flag alone is not enough.
  const bool staged = ui.target_set && ui.target_x >= 0 && ui.target_y >= 0;
  if (ui.plan_level >= 2) {
    if (!layer.test(x, y)) return;
    // Clicking the staged lot again takes it back: with -1,-1 stage_person finds nobody, clears
    // the target and asks for a person.
    if (staged && same_lot(*map, model, ui.target_x, ui.target_y, x, y)) {
      ui.target_x = -1;
      ui.target_y = -1;
    } else {
      ui.target_x = x;
      ui.target_y = y;
    }
    // Must come before stage_person, which prefers selected cells to the target's coordinates.
    ui.target_cells.clear();
    ui.selection_pending = false;
    stage_person();
    cue(0);
    return;
  }
  const int bx = x / kBlock * kBlock;
  const int by = y / kBlock * kBlock;
  // From afar the click means the whole block. hits counts its valid cells, candidates those that
  // could be a new choice, and code the number of cells the first candidate's lot should have.
  int hits = 0;
  int candidates = 0;
  int code = 0;
  int fx = -1;
  int fy = -1;
  for (int cy = by; cy < by + kBlock; ++cy)
    for (int cx = bx; cx < bx + kBlock; ++cx) {
      if (!layer.test(cx, cy)) continue;
      ++hits;
      // Cells of the staged lot are passed over until another candidate turns up, so a second
      // click on the block moves to a different lot.
      if (candidates == 0 && staged && same_lot(*map, model, ui.target_x, ui.target_y, cx, cy)) continue;
      if (candidates == 0 || code == 0) {
        // The first candidate, or its replacement while it carries no code.
        fx = cx;
        fy = cy;
        candidates = 1;
        const core::Cell* cell = cell_of(*map, cx, cy);
        if (cell == nullptr || model == nullptr)
          code = 0;
        else if (cell->kind == 7 && core::building_anchor_state(*map, cx, cy) == 1)
          code = 3;
        else
          code = place_site_size(*map, model, cx, cy);
        continue;
      }
      // Compared with code after the loop: one lot of size 9 with nine valid cells gives 9 and is
      // picked at once, while two such lots give 18 and need a closer look.
      ++candidates;
    }
  if (hits == 0) {
    ui.selection_pending = false;
    stage_person();
  } else if (candidates == 0) {
    // The staged lot was the only choice in the block, so this click takes it back.
    ui.target_cells.clear();
    ui.selection_pending = false;
    ui.target_x = -1;
    ui.target_y = -1;
    stage_person();
  } else if (candidates == code) {
    ui.target_cells.clear();
    ui.selection_pending = false;
    ui.target_x = fx;
    ui.target_y = fy;
    stage_person();
  } else {
    ui.target_cells.clear();
    ui.selection_pending = true;
    // Several lots, or a lot without a size, cannot be settled from here. The view moves to the
    // block's middle cell and the choice stays pending.
    zoom_to_rooftop(bx + 2, by + 2);
  }
  cue(0);
}

void MapPage::select_box(int x0, int y0, int x1, int y1) {
  UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  if (map == nullptr) return;
  const int kind = ui.order_kind;
  const std::vector<std::uint8_t> mask = kind_cell_mask(ui, *world, *map, player(), kind);
  const int w = cells_w(*map);
  ui.target_cells.assign(mask.size(), 0);
  ui.target_cells_kind = kind;
  ui.recruit_needs_target = false;
  fill_selection_rect(area_mode(kind), mask, ui.target_cells, w, cells_h(*map), x0, y0, x1, y1);
  const std::int64_t first = first_set(ui.target_cells);
  // A box without a valid cell drops the previous target too, rather than leaving it staged behind
  // an empty selection.
  if (first < 0) {
    ui.target_cells.clear();
    ui.target_set = false;
    ui.status = kStatusPickTarget;
    return;
  }
  ui.target_x = static_cast<std::int32_t>(first % w);
  ui.target_y = static_cast<std::int32_t>(first / w);
  ui.target_person = -1;
  ui.target_set = true;
  clamp_crew(ui);
  ui.status.clear();
  // Kind 19 selects an area but still needs its person, so the selection goes through stage_person
  // last.
  if (kind == 19) stage_person();
}

void MapPage::stage_person() {
  UiState& ui = *context_.ui;
  ui.plan_dirty = true;
  // Cleared first, so an early return cannot keep a person from an earlier target.
  ui.target_person = -1;
  ui.recruit_needs_target = false;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const int kind = ui.order_kind;
  int px = ui.target_x;
  int py = ui.target_y;
  // Selected cells take precedence over the target's coordinates, which count only when nothing is
  // selected.
  if (map != nullptr && first_set(ui.target_cells) >= 0) {
    const int w = cells_w(*map);
    std::set<const core::Cell*> places;
    for (std::size_t i = 0; i < ui.target_cells.size(); ++i) {
      if (ui.target_cells[i] == 0) continue;
      const core::Cell* c = cell_of(*map, static_cast<int>(i % w), static_cast<int>(i / w));
      // Gathering anchors instead of cells makes all the cells of one building count as one place.
      if (c != nullptr && is_place(*c)) places.insert(map->anchor_of(*c) != nullptr ? map->anchor_of(*c) : c);
    }
    const std::int64_t first = first_set(ui.target_cells);
    px = static_cast<int>(first % w);
    py = static_cast<int>(first / w);
    // Two or more places are staged as an area with no single person.
    if (places.size() >= 2) {
      ui.target_set = true;
      ui.status.clear();
      return;
    }
  }
  std::int64_t person = -1;
  if (map != nullptr && px >= 0 && py >= 0)
    person = target_for_order_at(ui.target_masks, *map, world->entities, world->economic_model.get(), kind, px, py);
  // Without a map the person is still -1, so the first test also keeps a null world from being
  // read.
  if (person < 0 || static_cast<std::uint64_t>(person) >= world->entities.size()) {
    ui.target_cells.clear();
    ui.target_set = false;
    ui.status = kStatusSelectPerson;
    return;
  }
  // The target moves to the person's own cell, which need not be the one clicked.
  const core::Entity& e = world->entities.entities[static_cast<std::size_t>(person)];
  const int ex = e.x;
  const int ey = e.y;
  if (is_area_kind(kind)) {
    const int w = cells_w(*map);
    std::vector<std::uint8_t> selection(static_cast<std::size_t>(w) * cells_h(*map), 0);
    // The old selection is replaced by the person's cell and, when that is a place, the cells in
    // its block with the same anchor.
    if (in_map(*map, ex, ey)) {
      selection[static_cast<std::size_t>(ey) * w + ex] = 1;
      const core::Cell* c = cell_of(*map, ex, ey);
      if (c != nullptr && is_place(*c)) {
        const core::Cell* anchor = map->anchor_of(*c);
        const int bx = ex / kBlock * kBlock;
        const int by = ey / kBlock * kBlock;
        for (int y = by; y < by + kBlock; ++y)
          for (int x = bx; x < bx + kBlock; ++x) {
            const core::Cell* o = cell_of(*map, x, y);
            if (o != nullptr && map->anchor_of(*o) == anchor) selection[static_cast<std::size_t>(y) * w + x] = 1;
          }
      }
    }
    ui.target_cells = std::move(selection);
    ui.target_cells_kind = kind;
  }
  ui.target_x = ex;
  ui.target_y = ey;
  ui.target_person = person;
  ui.target_set = true;
  clamp_crew(ui);
  ui.status.clear();
  std::printf("[stage] kind 0x%02X person %zu at %d,%d (row table)\n", kind_byte(kind), static_cast<std::size_t>(person), ex, ey);
}

bool MapPage::hover_valid(const PageSpace& space, float px, float py) const {
  UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const core::CellMap* map = world != nullptr ? world->city_map() : nullptr;
  const MapCell c = view_to_cell(space, px, py);
  const int kind = ui.order_kind;
  const int cls = order_target_class(kind);
  const int mode = area_mode(kind);
  const int g = player();
  // The refresh goes through the UI state, so it happens even though this method is const. A valid
  // cell is taken to mean that a world and map exist.
  if (c.valid) ui.target_masks.get(*world);
  const auto any_in_block = [&](auto&& test) {
    const int bx = c.x / kBlock * kBlock;
    const int by = c.y / kBlock * kBlock;
    for (int y = by; y < by + kBlock; ++y)
      for (int x = bx; x < bx + kBlock; ++x)
        if (in_map(*map, x, y) && test(x, y)) return true;
    return false;
  };
  if (kind == 9) return c.valid && is_valid_order_target(ui.booking, ui.target_masks, *world, c.x, c.y, g);
  if (cls == 1) {
    if (!c.valid) return false;
    if (place_valid(*map, c.x, c.y, g, kind)) return true;
    if (ui.plan_level >= 2) {
      // The same two-step reach as in stage_target; the two must agree, or the pointer would
      // promise a click that is then denied.
      for (int y = c.y - 2; y <= c.y + 2; ++y)
        for (int x = c.x - 2; x <= c.x + 2; ++x) {
          const int d = std::abs(x - c.x) + std::abs(y - c.y);
          if (d >= 1 && d <= 2 && in_map(*map, x, y) && place_valid(*map, x, y, g, kind)) return true;
        }
      return false;
    }
    // From afar a miss still counts as valid because the click would zoom in. Only an unknown
    // place is refused.
    return !place_unknown_to(*map, c.x, c.y, g);
  }
  if (cls == 2) {
    const int layer_index = OrderTargetMasks::layer_for(kind);
    if (layer_index < 0 || !c.valid) return false;
    const CellMask& layer = ui.target_masks.layers[static_cast<std::size_t>(layer_index)];
    // Close up, or for an area kind, the cell itself must be valid. From afar any valid cell in
    // the block will do, as pick_person_cell searches the whole block.
    if (ui.plan_level >= 2 || mode != 0) return layer.test(c.x, c.y);
    return any_in_block([&](int x, int y) { return layer.test(x, y); });
  }
  if (mode == 0) return ui.plan_level < 2 || c.valid;
  if (!c.valid) return false;
  // Mode 3 selects exact cells and so tests the one under the pointer. The other modes take whole
  // blocks, where one valid cell is enough.
  if (mode == 3) return layer_or_cell_valid(*map, c.x, c.y, g, kind);
  return any_in_block([&](int x, int y) { return layer_or_cell_valid(*map, x, y, g, kind); });
}

}  // namespace vyr::game::ui::book
