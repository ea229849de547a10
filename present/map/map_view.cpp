/*
 * Draws the block-level city plan, keeps the per-block shades it reads, and holds the scroll,
 * span, edge and label helpers used around both map views. Drawing walks the tiles of the view;
 * for each block inside the map PlanContext::colour picks at most one overlay colour, which
 * decides between the plain picture and a filled tile with an overlay on top. Presence and
 * attitude shades live in the CellMap, not here: block_shades fills both layers in one pass, while
 * a hook passed to the draw can renew them for a single tile row. The renderer reads whatever the
 * layers hold at that moment, so a refresh has to come before the read.
 */
#include "present/map/map_view.h"

#include <algorithm>
#include <optional>

#include "present/map/map_paint.h"

namespace vyr::game::ui {

using map_paint::band_colour;
using map_paint::mask_marks;

// Kinds that share a label are caught by range first, and the switch names the single ones. Kinds
// 58 to 61, negative kinds and those above 70 fall through to the empty string. The views refer to
// string literals, so callers may keep them.
std::string_view location_kind_name(std::int32_t k) {
  if ((k >= 0 && k <= 3) || k == 39) return "Residential";
  if (k == 5 || (k >= 68 && k <= 70)) return "Church";
  if (k >= 11 && k <= 14) return "Industrial";
  if (k >= 15 && k <= 18) return "Commercial";
  if (k >= 19 && k <= 24) return "River";
  if ((k >= 25 && k <= 33) || (k >= 62 && k <= 67)) return "Park";
  if (k >= 34 && k <= 37) return "Tramway";
  switch (k) {
    case 4: return "Radio Station";
    case 6: return "Power Station";
    case 7: return "Newspaper";
    case 8: return "Water Works";
    case 9: return "Docks";
    case 10: return "Warehouse";
    case 38: return "Railroad Station";
    case 40: return "Railroad bridge";
    case 41: return "Tram crossing";
    case 42: return "City Hall";
    case 43: return "Hospital";
    case 44: return "Police Department";
    case 45: return "Labor Exchange";
    case 46: return "Fire Department";
    case 47: return "Mail Office";
    case 48: return "Museum";
    case 49: return "Department Store";
    case 50: return "Bank";
    case 51: return "Courthouse";
    case 52: return "Public Baths";
    case 53: return "Union Building";
    case 54: return "FBI Headquarters";
    case 55: return "Hotel";
    case 56: return "Orphanage";
    case 57: return "School";
    default: return "";
  }
}

// Sides need the other coordinate to be inside the map, so the corners have to be tested
// separately. On a 10 x 8 map, (10, 3) gives 1, (10, 8) gives 7, and both (4, 4) and (11, 3) give
// -1.
int MapView::edge_code(int column, int row, int w, int h) {
  const bool in_x = column >= 0 && column < w;
  const bool in_y = row >= 0 && row < h;
  if (column == -1 && in_y) return 0;
  if (column == w && in_y) return 1;
  if (row == -1 && in_x) return 2;
  if (row == h && in_x) return 3;
  if (column == -1 && row == -1) return 4;
  if (column == w && row == -1) return 5;
  if (column == -1 && row == h) return 6;
  if (column == w && row == h) return 7;
  return -1;
}

// Returns the scroll that puts a world point in the middle of the view. A block spans 480 world
// units and 32 pixels, and multiplying before dividing keeps the position inside the block: wx
// 4800 with a 640 wide view gives 320 - 320 = 0. The result is not clamped.
void MapView::world_to_city_plan(int wx, int wy, int vw, int vh, int& scroll_x, int& scroll_y) {
  scroll_x = wx * 32 / 480 - vw / 2;
  scroll_y = wy * 32 / 480 - vh / 2;
}

// Same centring at cell scale, 96 world units to 20 pixels: wx 4800 in a 640 wide view gives 1000
// - 320 = 680.
void MapView::world_to_rooftop(int wx, int wy, int vw, int vh, int& scroll_x, int& scroll_y) {
  scroll_x = wx * 20 / 96 - vw / 2;
  scroll_y = wy * 20 / 96 - vh / 2;
}

namespace {

// The lower limit is applied last, so it wins when the map is so small that the upper limit lies
// below it. The upper limit is 64-bit to keep the map size product from overflowing, and it is
// narrowed only once it is known to be below an int.
void clamp_axis(int& scroll, long long upper, int margin) {
  if (scroll > upper) scroll = static_cast<int>(upper);
  if (scroll < -margin) scroll = -margin;
}

}  // namespace

void MapView::clamp_city_plan_scroll(int blocks_w, int blocks_h, int vw, int vh, int extra, int& scroll_x,
                                     int& scroll_y) {
  // The margin is half the view in whole tiles plus one more, which lets the edge of the map reach
  // the middle of the view. A 640 wide view gives 10 * 32 + 32 = 352, so a map of 40 blocks
  // scrolls from -352 to 1280 + 352 - 640 = 992. Only the vertical axis takes the extra allowance,
  // and only at its far end.
  const int mx = ((vw / 32) >> 1) * 32 + 32;
  clamp_axis(scroll_x, static_cast<long long>(blocks_w) * 32 + mx - vw, mx);
  const int my = ((vh / 32) >> 1) * 32 + 32;
  clamp_axis(scroll_y, static_cast<long long>(blocks_h) * 32 + my - vh + extra, my);
}

void MapView::clamp_rooftop_scroll(int cells_w, int cells_h, int vw, int vh, int extra, int& scroll_x,
                                   int& scroll_y) {
  // Half the view plus one cell, rounded up to whole blocks.
  const auto margin = [](int v) {
    // For v = 640, half is 16 cells; 17 cells round up to 4 blocks of 100 pixels, so the margin is
    // 400.
    const int half = (v / 20) >> 1;
    return 100 * ((half + 1 + 4) / 5);
  };
  const int mx = margin(vw);
  clamp_axis(scroll_x, static_cast<long long>(cells_w) * 20 + mx - vw, mx);
  const int my = margin(vh);
  clamp_axis(scroll_y, static_cast<long long>(cells_h) * 20 + my - vh + extra, my);
}

// Spans go through 12-bit fixed point and are rounded down at the end. In street units a cell is
// 192 wide, so 960 becomes 20480, then 131072, then 32 pixels, one block; otherwise 100 units make
// a block.
int MapView::city_plan_span_x(int w, bool street) {
  return street ? ((w * 4096 / 192) * 32 / 5) >> 12 : ((w * 4096 / 100) * 32) >> 12;
}
// Street units are half as large vertically, 96 to a cell, so 480 of them already fill a 32 pixel
// block.
int MapView::city_plan_span_y(int h, bool street) {
  return street ? ((h * 4096 / 96) * 32 / 5) >> 12 : ((h * 4096 / 100) * 32) >> 12;
}
int MapView::rooftop_span_x(int w) { return ((w * 4096 / 192) * 20) >> 12; }
int MapView::rooftop_span_y(int h) { return ((h * 4096 / 96) * 20) >> 12; }

// ---- shades ----

namespace {

// A layer of the wrong length is started again from zeros.
std::vector<std::uint8_t>& sized_layer(std::vector<std::uint8_t>& layer, std::size_t n) {
  // The zeros matter differently to the two layers: for attitude 0 also stands for a block with
  // nothing to count, while for presence that is 255 and 0 is a real shade.
  if (layer.size() != n) layer.assign(n, 0);
  return layer;
}

// Visits the middle 3 x 3 of a block's 5 x 5 cells and skips the outer ring. Block 7 of a map 5
// blocks wide is column 2, row 1, so cells 11 to 13 by 6 to 8 are seen. The width test guards the
// division.
template <class F>
void for_inner_cells(const core::CellMap& map, std::size_t block, F&& f) {
  if (map.blocks_w == 0) return;
  const std::uint32_t bx = static_cast<std::uint32_t>(block % map.blocks_w);
  const std::uint32_t by = static_cast<std::uint32_t>(block / map.blocks_w);
  for (std::uint32_t j = 1; j <= 3; ++j)
    for (std::uint32_t i = 1; i <= 3; ++i)
      if (const core::Cell* c = map.cell_at(5 * bx + i, 5 * by + j)) f(*c);
}

// Average number of defenders over the gang's building cells, rounded up, or 255 if it has none
// there. Each cell is capped at 15, so a real average cannot collide with 255. Counts of 20, 4 and
// 0 give (15 + 4 + 0 + 2) / 3 = 7.
std::uint8_t presence_of(const core::CellMap& map, std::size_t block, int gang, const EntityList* entities) {
  std::uint32_t sum = 0;
  std::uint32_t count = 0;
  for_inner_cells(map, block, [&](const core::Cell& c) {
    // Kinds 3 and 9 count only in a cell without an anchor; the other building kinds count in each
    // inner cell they cover, so a large building weighs more in the average.
    const bool building = (c.kind >= 1 && c.kind <= 8 && c.kind != 3) || ((c.kind == 3 || c.kind == 9) && !c.has_anchor());
    if (!building) return;
    const core::Cell& a = *building_anchor(map, &c);
    if (a.owner_gang != gang && a.protector_gang != gang) return;
    sum += std::min<std::uint32_t>(a.count_defenders(entities), 15);
    ++count;
  });
  return count == 0 ? std::uint8_t{255} : static_cast<std::uint8_t>((sum + count - 1) / count);
}

// Averages, over the gang's cells in the block, a value centred on 128 that rises with h and falls
// with k. Returns 0 for a gang outside 0..3 or when no cell contributes. The range test also
// protects the per-gang arrays indexed below.
std::uint8_t attitude_of(const core::CellMap& map, std::size_t block, int gang, const EntityList* entities,
                         const GangList* gangs) {
  if (gang < 0 || gang > 3) return 0;
  const auto g = static_cast<std::size_t>(gang);
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for_inner_cells(map, block, [&](const core::Cell& c) {
    if (c.kind < 1 || c.kind > 9 || (c.kind == 3 && c.has_anchor())) return;
    const core::Cell& a = *building_anchor(map, &c);
    if (!map_paint::cell_has_gang(a, gang)) return;
    int h = 0;
    int k = 0;
    const core::GangRecord* owner = nullptr;
    // The first source that applies wins: the manager, then the owning gang, then the building's
    // own values. The gang is asked only when manager_id is 0, so an id that finds no manager goes
    // on to the building's values.
    if (const core::Entity* m = map_paint::manager_of(a, entities)) {
      h = m->like[g];
      k = m->fear[g];
    } else if (a.manager_id == 0 && (owner = map_paint::gang_of(gangs, a.owner_gang)) != nullptr) {
      h = owner->hostility[g];
    } else if (map_paint::has_business_values(a)) {
      h = a.influence[g];
      k = a.resentment[g];
    } else {
      return;
    }
    // With like 60 and fear 20 this adds 20 + 128 = 148, which the plan later draws as band 148 /
    // 32 = 4.
    sum += ((h - k) >> 1) + 128;
    ++count;
  });
  return count == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>((sum + count - 1) / count);
}

}  // namespace

// Presence for one block. A block past the end computes nothing, but the layer is still brought to
// the map's size first, so the returned length is the current one.
std::size_t MapView::shade_for_hook2(core::CellMap& map, std::size_t block, int gang, const EntityList* entities) {
  auto& layer = sized_layer(map.presence_shade, map.block_count());
  if (block < layer.size()) layer[block] = presence_of(map, block, gang, entities);
  return layer.size();
}

std::size_t MapView::shade_for_hook(core::CellMap& map, std::size_t block, int gang, const EntityList* entities,
                                    const GangList* gangs) {
  auto& layer = sized_layer(map.attitude_shade, map.block_count());
  if (block < layer.size()) layer[block] = attitude_of(map, block, gang, entities, gangs);
  return layer.size();
}

void MapView::block_shades(core::CellMap& map, int gang, const EntityList* entities, const GangList* gangs) {
  const std::size_t n = map.block_count();
  auto& presence = sized_layer(map.presence_shade, n);
  auto& attitude = sized_layer(map.attitude_shade, n);
  for (std::size_t b = 0; b < n; ++b) {
    presence[b] = presence_of(map, b, gang, entities);
    attitude[b] = attitude_of(map, b, gang, entities, gangs);
  }
}

// Writes into the map given to the hook, so a plan shows the new shade in the same draw only if it
// draws that same map. A null map makes both refreshes do nothing.
void WorldPlanHook::refresh_presence(std::size_t block) {
  if (map_ != nullptr) MapView::shade_for_hook2(*map_, block, gang_, entities_);
}
void WorldPlanHook::refresh_attitude(std::size_t block) {
  if (map_ != nullptr) MapView::shade_for_hook(*map_, block, gang_, entities_, gangs_);
}

// ---- City Plan ----

namespace {

// Lives for one draw and holds references to the caller's records, so it must not outlast them.
// The finder stays empty when no business types were passed, which switches off the finder overlay
// whatever the flags say.
struct PlanContext {
  const CityPlanArt& art;
  const CityPlanParams& params;
  const core::CellMap& map;
  std::uint32_t cell_columns = 0;
  std::optional<map_paint::Finder> finder;

  // Whether a per-cell mask marks one of the block's 25 cells.
  bool marks_block(PlanMask mask, std::uint32_t bx, std::uint32_t by) const {
    if (mask.empty()) return false;
    for (std::uint32_t j = 0; j < 5; ++j) {
      // Masks are indexed by cell, not by block. On a map 25 cells wide, block (2, 1) starts at 5
      // * 25 + 10 = 135, and one marked cell among its 25 is enough.
      const std::size_t row = static_cast<std::size_t>(5 * by + j) * cell_columns + 5 * bx;
      for (std::uint32_t i = 0; i < 5; ++i)
        if (mask_marks(mask, row + i)) return true;
    }
    return false;
  }

  bool gang_has_cells(std::uint32_t bx, std::uint32_t by) const {
    for (std::uint32_t j = 1; j <= 3; ++j)
      for (std::uint32_t i = 1; i <= 3; ++i) {
        const core::Cell* c = map.cell_at(5 * bx + i, 5 * by + j);
        if (c == nullptr || c->kind < 1 || c->kind > 10) continue;
        if (map_paint::cell_has_gang(*building_anchor(map, c), params.gang)) return true;
      }
    return false;
  }

  // Dereferences the finder without a test, so callers must check that it is set.
  bool finder_hits(std::uint32_t bx, std::uint32_t by) const {
    for (std::uint32_t j = 1; j <= 3; ++j)
      for (std::uint32_t i = 1; i <= 3; ++i) {
        const core::Cell* c = map.cell_at(5 * bx + i, 5 * by + j);
        if (c == nullptr || c->kind < 1 || c->kind > 10) continue;
        if (finder->hit(*building_anchor(map, c))) return true;
      }
    return false;
  }

  // Picks the overlay colour as a palette index, or -1 for none. Overlays are tried in a fixed
  // order and a later one applies only while c is still negative, so moving a step changes which
  // overlay wins. When kCandidates is set, most overlays are limited to blocks holding a candidate
  // cell; the block and third masks are not.
  int colour(std::uint32_t bx, std::uint32_t by, std::size_t block, bool refresh_row) const {
    const std::uint32_t f = params.flags;
    using namespace plan_flags;
    int c = -1;
    const bool candidate = (f & kCandidates) != 0 && marks_block(params.candidates, bx, by);
    const bool inside = (f & kCandidates) == 0 || candidate;
    if ((f & kBlocks) && mask_marks(params.block_mask, block)) c = 255;
    // Comes after the block mask and has no c < 0 test, so 188 replaces 255 when both mark the
    // block.
    if ((f & kThird) && marks_block(params.third, bx, by)) c = 188;
    if (c < 0 && (f & kSecond) && marks_block(params.second, bx, by) && inside) return 183;
    if (c < 0 && candidate && params.mode == 7 && (f & kThird)) {
      int s = 0;
      // An unusable gang or a block without status counts as status 0. The result is raised by one
      // and capped, so status 0 uses band 1 and anything from 6 up uses band 7.
      if (params.gang >= 0 && params.gang <= 3 && block < map.block_status.size())
        s = map.block_status[block][static_cast<std::size_t>(params.gang)];
      c = band_colour(std::min(s + 1, 7));
    }
    if (c < 0 && inside && finder && (f & (kFinderOwned | kFinderType)) && finder_hits(bx, by)) c = 8;
    if (c < 0 && inside && (f & kDistricts)) {
      // Tram blocks take no district colour but remain open to the overlays below. Other blocks
      // take theirs from the top-left cell alone: a level of 200 gives band 6.
      const std::int32_t kind = map.block_kind_at(block);
      const bool tram = (kind >= 34 && kind <= 37) || kind == 41;
      if (!tram)
        if (const core::Cell* corner = map.cell_at(5 * bx, 5 * by)) c = band_colour(corner->level / 32);
    }
    if (c < 0 && (f & kPresence)) {
      // The refresh must precede the size test, because it may resize the layer. It also runs for
      // blocks outside the candidates, but not for blocks an earlier overlay has already coloured.
      if (refresh_row && params.hook != nullptr) params.hook->refresh_presence(block);
      const int s = block < map.presence_shade.size() ? map.presence_shade[block] : 255;
      if (s != 255 && inside) c = band_colour(s / 2);
    }
    // Blocks where the gang has no cell are skipped before the hook is called, so their stored
    // shade is neither renewed nor drawn.
    if (c < 0 && (f & kAttitude) && gang_has_cells(bx, by)) {
      if (refresh_row && params.hook != nullptr) params.hook->refresh_attitude(block);
      const int s = block < map.attitude_shade.size() ? map.attitude_shade[block] : 0;
      if (inside) c = band_colour(s / 32);
    }
    if (c < 0 && inside && (f & kValues) && block < map.block_values.size()) {
      const std::int32_t v = map.block_values[block];
      // The low 16 bits only say whether there is a value at all; the band is in bits 21 to 23.
      // For 0x00A00005 the low part is 5 and the band is 5.
      if ((v & 0xFFFF) != 0) c = band_colour((v >> 21) & 7);
    }
    if (c < 0 && candidate && params.mode != 7) c = 227;
    return c;
  }
};

// Stops at the first pixel with the opaque bit set. An image without pixels counts as invisible.
bool has_visible_pixel(const assets::Image& tile) {
  const present::PixelView v = present::pixel_view(tile);
  if (v.pixels == nullptr) return false;
  const std::size_t n = static_cast<std::size_t>(v.width) * v.height;
  for (std::size_t i = 0; i < n; ++i)
    if ((v.pixels[i] & map_paint::kOpaque) != 0) return true;
  return false;
}

}  // namespace

void MapView::draw_city_plan(const CityPlanArt& art, present::Framebuffer& fb, int x, int y, int width, int height,
                             const CityPlanParams& params) {
  if (width <= 0 || height <= 0 || art.map == nullptr || art.map_tiles == nullptr || art.palette == nullptr) return;
  const map_paint::Painter p(fb, art.palette->colours, x, y, width, height);
  if (p.empty()) return;
  const core::CellMap& map = *art.map;
  PlanContext ctx{art, params, map, map.width_cells(), std::nullopt};
  if (params.business_types != nullptr)
    ctx.finder = map_paint::Finder{&map, core::BusinessTypes::find_special(*params.business_types), params.flags,
                                   params.gang, params.wanted_type, params.owner_filter};
  const int bw = static_cast<int>(map.blocks_w);
  const int bh = static_cast<int>(map.blocks_h);
  // Floor division keeps the offset within 0..31 for negative scrolls too: scroll -10 gives first
  // block -1 and offset 22, so the map starts 10 pixels into the view.
  const int bx0 = map_paint::floor_div(params.scroll_x, kCityPlanTile);
  const int by0 = map_paint::floor_div(params.scroll_y, kCityPlanTile);
  const int fx = params.scroll_x - kCityPlanTile * bx0;
  const int fy = params.scroll_y - kCityPlanTile * by0;
  // Rounded up, and the loops also run through the count itself, because a shifted view shows part
  // of one more tile. A width of 100 gives 4 columns and draws 5.
  const int columns = (width + 31) / 32;
  const int rows = (height + 31) / 32;
  // Overlay tiles with no visible pixel leave a coloured block plain; known
  // once per kind and draw.
  std::vector<std::int8_t> overlay_visible(art.overlay_tiles != nullptr ? art.overlay_tiles->size() : 0, -1);
  const std::uint32_t black = p.colour(0);

  for (int i = 0; i <= rows; ++i) {
    const int ty = y + kCityPlanTile * i - fy;
    const int by = by0 + i;
    for (int j = 0; j <= columns; ++j) {
      const int tx = x + kCityPlanTile * j - fx;
      const int bx = bx0 + j;
      if (bx < 0 || by < 0 || bx >= bw || by >= bh) {
        const int edge = edge_code(bx, by, bw, bh);
        if (const assets::Image* t = edge >= 0 ? map_paint::tile_of(art.border_tiles, edge) : nullptr)
          p.copy(present::pixel_view(*t), tx, ty, true);
        else
          p.fill(tx, ty, kCityPlanTile, kCityPlanTile, black);
        continue;
      }
      const auto ubx = static_cast<std::uint32_t>(bx);
      const auto uby = static_cast<std::uint32_t>(by);
      const std::size_t block = static_cast<std::size_t>(uby) * map.blocks_w + ubx;
      // The refresh row counts tiles from the top of the view, not map rows, so callers that step
      // it from draw to draw cover the visible part.
      const int c = ctx.colour(ubx, uby, block, i == params.refresh_row);
      const std::int32_t kind = map.block_kind_at(block);
      const assets::Image* overlay = map_paint::tile_of(art.overlay_tiles, kind);
      bool coloured = false;
      if (c >= 0 && overlay != nullptr) {
        // Indexing by kind relies on the non-null overlay found just before, which means the kind
        // lies inside the tile set.
        std::int8_t& known = overlay_visible[static_cast<std::size_t>(kind)];
        if (known < 0) known = has_visible_pixel(*overlay) ? 1 : 0;
        coloured = known == 1;
      }
      // The fill has to come before the overlay, whose transparent pixels let the colour show.
      // Without a visible overlay the block keeps its ordinary picture, even though a colour was
      // chosen.
      if (coloured) {
        p.fill(tx, ty, kCityPlanTile, kCityPlanTile, p.colour(c));
        p.copy(present::pixel_view(*overlay), tx, ty, false);
      } else if (const assets::Image* t = map_paint::tile_of(art.map_tiles, kind)) {
        p.copy(present::pixel_view(*t), tx, ty, true);
      } else {
        p.fill(tx, ty, kCityPlanTile, kCityPlanTile, black);
      }
      if (art.icons != nullptr && params.gang >= 0 && params.gang <= 3) {
        const core::Cell* centre = map.cell_at(5 * ubx + 2, 5 * uby + 2);
        if (centre != nullptr && centre->kind == 2) {
          const core::Cell& a = *building_anchor(map, centre);
          const unsigned o = map_paint::premises_owner(a);
          // The viewing gang must have a stake in the premises, but the icon's colour is the
          // owner's. The o <= 3 test keeps the gang_colours index in range. Owner colour 2 gives
          // icon 15 for type 10 and 19 for other types.
          if (map_paint::cell_has_gang(a, params.gang) && o <= 3) {
            const int icon = params.gang_colours[o] + (a.premises.type == 10 ? 13 : 17);
            map_paint::icon(p, art.icons, icon, tx, ty);
          }
        }
      }
      if (params.flags & plan_flags::kOutlines)
        map_paint::outlines(p, map, block, tx, ty, kCityPlanTile, params.phase, params.gang_colours);
      if ((params.flags & plan_flags::kCellMarkers) && art.icons != nullptr) {
        // Runs down each column in turn: k = 7 is column 1, row 2. Markers of one block share the
        // same spot, so a later cell's marker covers an earlier one.
        for (std::uint32_t k = 0; k < 25; ++k) {
          const core::Cell* cell = map.cell_at(5 * ubx + k / 5, 5 * uby + k % 5);
          if (cell == nullptr) continue;
          const int icon = map_paint::marker_icon(*cell);
          if (icon >= 0) map_paint::icon(p, art.icons, icon, tx + 6, ty + 6);
        }
      }
    }
  }

  // The footprint is in map pixels and moves with the scroll, while the view rectangle further
  // down is already relative to the view. Both are drawn after the tiles so that they stay on top.
  const PlanFootprint& fp = params.footprint;
  if (fp.shown)
    p.frame(x + fp.x0 - params.scroll_x, y + fp.y0 - params.scroll_y, x + fp.x1 - params.scroll_x,
            y + fp.y1 - params.scroll_y, 2, p.colour(fp.colour));
  using namespace plan_flags;
  // The size test protects index 8, which is read directly here for the legend's width to align it
  // 16 pixels from the right edge.
  if ((params.flags & (kDistricts | kPresence | kAttitude | kValues)) && art.icons != nullptr && art.icons->size() > 8) {
    const assets::Sprite& legend = (*art.icons)[8];
    map_paint::icon(p, art.icons, 8, x + width - legend.w - 16, y);
  }
  if (params.view.x0 != -1)
    p.frame(x + params.view.x0, y + params.view.y0, x + params.view.x1, y + params.view.y1, 1, p.colour(188));
}

}  // namespace vyr::game::ui
