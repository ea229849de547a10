/*
 * Draws the cell-level map in layers, each over the last: roofs with overlay colours and icons,
 * then people and vehicles, the railway with its train, block outlines, and finally frames and
 * legend. RoofContext bundles the inputs of one draw and decides the colour of a cell, the icon at
 * a block's centre and the dot of a person. Unlike the City Plan, presence and attitude are worked
 * out from the cells and entities during the draw, so the shade layers in the map are not
 * consulted. The order of the passes decides what covers what.
 */
#include <algorithm>
#include <optional>

#include "present/map/map_paint.h"
#include "present/map/map_view.h"

namespace vyr::game::ui {

using map_paint::band_colour;
using map_paint::mask_marks;

namespace {

constexpr int kTile = kRooftopTile;
// Indexed by the sub_kind of a kind 8 cell; -1 means that sub-kind has no icon.
constexpr std::array<int, 14> kCivicIcons{21, 28, 24, 31, 25, 22, 27, 23, 33, 29, -1, 32, 26, -1};
// Indexed by rail_marker, so only markers 0 and 1 may reach it.
constexpr int kTrackGraphics[2] = {549, 550};

// A sub-position in world units (signed) as Rooftop pixels.
int sub_pixels(std::uint8_t sub) { return static_cast<std::int8_t>(sub) * 20 / 96; }

// A person in a vehicle or held has no place of their own on the map, so neither a dot nor the
// selection frame is drawn for them. Entities of other categories pass.
bool off_street(const core::Entity& e) {
  return e.category == core::kCategoryPerson && (e.in_vehicle != 0 || e.held != 0);
}

// Holds references for the length of one draw. The finder is set only when business types are
// supplied, and colour tests it before use.
struct RoofContext {
  const RooftopArt& art;
  const RooftopParams& params;
  const core::CellMap& map;
  const EntityList* entities;
  std::optional<map_paint::Finder> finder;

  // The cell's standing toward the viewing gang in 0..255, -1 for none.
  int attitude_value(const core::Cell& a) const {
    // The gang must be within 0..3 here, as it indexes the per-gang arrays. The one caller ensures
    // this through its ours test.
    const auto g = static_cast<std::size_t>(params.gang);
    // Maps the difference to a byte with 128 as neutral: like 60 and fear 20 give 296 >> 1 = 148.
    // The mask changes nothing while the difference stays within -256..255.
    if (const core::Entity* m = map_paint::manager_of(a, entities)) return ((m->like[g] - m->fear[g] + 256) >> 1) & 255;
    // The owning gang speaks for the building only when no manager is assigned. If a manager id is
    // set but finds nobody, the building's own values are tried next.
    if (a.manager_id == 0)
      if (const core::GangRecord* o = map_paint::gang_of(params.gangs, a.owner_gang)) return (o->hostility[g] + 256) >> 1;
    if (map_paint::has_business_values(a)) return ((a.influence[g] - a.resentment[g] + 256) >> 1) & 255;
    return -1;
  }

  // Palette index of the overlay for one cell, -1 for the plain roof. The cell itself supplies
  // kind and level, while its anchor a supplies ownership, manager and defenders. Masks are tested
  // at this very cell, so a marked cell does not colour the rest of its block.
  int colour(const core::Cell& cell, const core::Cell& a, std::size_t cell_slot, std::size_t block) const {
    using namespace plan_flags;
    const std::uint32_t f = params.flags;
    const int g = params.gang;
    const bool gang_ok = g >= 0 && g <= 3;
    int c = -1;
    const bool candidate = mask_marks(params.candidates, cell_slot);
    const bool inside = (f & kCandidates) == 0 || candidate;
    // The 255 is held back for one step so that the third mask can still override it.
    if ((f & kBlocks) && cell.kind != 0 && mask_marks(params.block_mask, block)) c = 255;
    if ((f & kThird) && mask_marks(params.third, cell_slot)) return 188;
    if (c == 255) return c;
    if ((f & kSecond) && mask_marks(params.second, cell_slot) && inside) return 183;
    // Mode 7 with kThird ends the choice here for a candidate, so no later overlay can colour it.
    // Without a valid gang the first band is used; otherwise status 0 gives band 1, and 6 or more
    // gives band 7.
    if ((f & kCandidates) && candidate && params.mode == 7 && (f & kThird)) {
      if (!gang_ok) return kBandColours[0];
      const int s = block < map.block_status.size() ? map.block_status[block][static_cast<std::size_t>(g)] : 0;
      return band_colour(std::min(s + 1, 7));
    }
    if (inside) {
      const bool building = cell.kind >= 1 && cell.kind <= 10;
      const bool ours = building && gang_ok && map_paint::cell_has_gang(a, g);
      int attitude = -1;
      if (building && finder && (f & (kFinderOwned | kFinderType)) && finder->hit(a)) return 8;
      // These four are one chain: once districts applies to a cell the rest are not tried. Cells
      // of kind 0 get nothing from any of them.
      if ((f & kDistricts) && cell.kind != 0) {
        c = band_colour(cell.level / 32);
      } else if ((f & kPresence) && ours) {
        // The count is taken live and halved, so 6 defenders give band 3. Here it is the
        // building's own count, not an average over the block.
        c = band_colour(static_cast<int>(a.count_defenders(entities)) >> 1);
      } else if ((f & kAttitude) && ours && (attitude = attitude_value(a)) >= 0) {
        // The value is fetched inside the condition on purpose: -1 makes the test fail, and the
        // chain goes on to the block values instead of colouring the cell.
        c = band_colour(attitude >> 5);
      } else if ((f & kValues) && cell.kind != 0 && block < map.block_values.size()) {
        const std::int32_t v = map.block_values[block];
        if ((v & 0xFFFF) != 0) c = band_colour((v >> 21) & 7);
      }
    }
    // The plain candidate mark is the last resort, used only when nothing above gave a colour.
    if (c < 0 && (f & kCandidates) && candidate && params.mode != 7) c = 227;
    return c;
  }

  int centre_icon(const core::Cell& cell, const core::Cell& a) const {
    const int g = params.gang;
    switch (cell.kind) {
      // The viewer's own premises get 38 unless they are of type 10. Otherwise the owner's colour
      // is added to a base: colour 2 gives 11 for type 10 and 36 for other types. Owners past 3
      // are refused before the colour array is read.
      case 2: {
        const unsigned o = map_paint::premises_owner(a);
        if (o >= 128 || g < 0 || g > 3 || !map_paint::cell_has_gang(a, g)) return -1;
        if (static_cast<int>(o) == g && a.premises.type != 10) return 38;
        if (o > 3) return -1;  // no colour for an owner past the four gangs
        return params.gang_colours[o] + (a.premises.type == 10 ? 9 : 34);
      }
      case 3:
      case 9:
        // Only ownership counts here; a building the gang merely protects gets no icon.
        return g >= 0 && a.owner_gang == g ? 38 : -1;
      case 8:
        return cell.sub_kind < kCivicIcons.size() ? kCivicIcons[cell.sub_kind] : -1;
      default:
        return -1;
    }
  }

  // The dot of a person, -1 for none.
  int dot(const core::Entity& e, std::uint32_t id) const {
    if (e.subtype < 16 || e.subtype > 36) return -1;
    const int g = params.gang;
    const int p = e.gang;
    // Taken from the low four bits of the id, so the same person keeps the same dot, 7 to 22, from
    // one draw to the next. Id 35 gives 3 + 7 = 10.
    const int fallback = static_cast<int>(id & 15) + 7;
    const bool alive = e.alive != 0;
    // True for the viewer's own people and for those whose known_by has the bit of the viewing
    // gang. A gang outside 0..3 knows nobody, and the range test comes first so that the shift
    // stays valid.
    const bool known = g >= 0 && g <= 3 && (g == p || (e.known_by >> g & 1) != 0);
    const auto colour_of = [&](int gang) { return static_cast<int>(params.gang_colours[static_cast<std::size_t>(gang)]); };
    switch (e.subtype) {
      case 16: case 25: case 35: case 36:
        return alive ? fallback : -1;
      case 17: case 18: case 33:
        return alive ? 4 : -1;
      case 19: case 20: case 34:
        return alive ? 6 : -1;
      case 26: case 27: case 28: case 29: case 31:
        if (!alive) return -1;
        // Gang colours are revealed only for own or known people. A known member of a gang past 3
        // gets dot 5, and anyone else looks like an ordinary passer-by.
        if (p >= 0 && p <= 3 && (p == g || known)) return colour_of(p);
        if (p > 3 && known) return 5;
        return fallback;
      // Subtype 30 is the one drawn without regard to alive. The p >= 0 test keeps the colour
      // lookup in range, since p == g can also hold for a negative gang.
      case 30:
        if (p == g || known) {
          if (p > 3) return 5;
          if (p >= 0) return colour_of(p);
        }
        return fallback;
      default:
        return -1;
    }
  }
};

// Leftmost column of the railway's block, its middle column; -1 without a
// railway.
int rail_column(const core::CellMap& map) {
  // Snaps the result to its block, so a marker found at column 13 gives 5 * 2 + 2 = 12. A
  // rail_marker of 255 means no track. It goes through all the cells of the map on each call.
  int leftmost = -1;
  for (const core::Cell& c : map.cells)
    if (c.rail_marker != 255 && (leftmost < 0 || c.x < leftmost)) leftmost = c.x;
  return leftmost < 0 ? -1 : 5 * (leftmost / 5) + 2;
}

// Roof pictures come in pairs, so roof 7 uses tiles 14 and 15. The bound is checked for the second
// of the pair even when the first is wanted, so half a pair counts as no roof. The sum is 64-bit
// so that doubling cannot overflow.
const assets::Image* roof_of(const RooftopArt& art, std::size_t graphic, int variant) {
  if (graphic >= art.locations->graphics.size()) return nullptr;
  const long long r = art.locations->graphics[graphic].roof;
  if (2 * r + 1 >= static_cast<long long>(art.roof_tiles->size())) return nullptr;
  return map_paint::tile_of(art.roof_tiles, 2 * r + variant);
}

}  // namespace

void MapView::draw_rooftop(const RooftopArt& art, present::Framebuffer& fb, int x, int y, int width, int height,
                           const RooftopParams& params, const EntityList* entities) {
  if (width <= 0 || height <= 0 || art.map == nullptr || art.roof_tiles == nullptr || art.locations == nullptr ||
      art.palette == nullptr)
    return;
  const map_paint::Painter p(fb, art.palette->colours, x, y, width, height);
  if (p.empty()) return;
  const core::CellMap& map = *art.map;
  RoofContext ctx{art, params, map, entities, std::nullopt};
  if (params.business_types != nullptr)
    ctx.finder = map_paint::Finder{&map, core::BusinessTypes::find_special(*params.business_types), params.flags,
                                   params.gang, params.wanted_type, params.owner_filter};
  const int cw = static_cast<int>(map.width_cells());
  const int ch = static_cast<int>(map.height_cells());
  const int sx = params.scroll_x;
  const int sy = params.scroll_y;
  // Rounds down for negative scrolls as well: sx -30 gives cell -2 and offset 10, so the offsets
  // below stay within 0..19.
  const int cx0 = map_paint::floor_div(sx, kTile);
  const int cy0 = map_paint::floor_div(sy, kTile);
  const int fx = sx - kTile * cx0;
  const int fy = sy - kTile * cy0;
  const int columns = (width + 19) / 20;
  const int rows = (height + 19) / 20;
  const std::uint32_t black = p.colour(0);

  for (int i = 0; i <= rows; ++i) {
    const int ty = y + kTile * i - fy;
    const int row = cy0 + i;
    for (int j = 0; j <= columns; ++j) {
      const int tx = x + kTile * j - fx;
      const int column = cx0 + j;
      if (column < 0 || row < 0 || column >= cw || row >= ch) {
        const int edge = params.borders != 0 ? edge_code(column, row, cw, ch) : -1;
        if (const assets::Image* t = edge >= 0 ? map_paint::tile_of(art.border_tiles, edge) : nullptr)
          p.copy(present::pixel_view(*t), tx, ty, true);
        else
          p.fill(tx, ty, kTile, kTile, black);
        continue;
      }
      const auto ucol = static_cast<std::uint32_t>(column);
      const auto urow = static_cast<std::uint32_t>(row);
      const core::Cell* cell = map.cell_at(ucol, urow);
      // The empty test also protects the layers.back() calls further down, which need at least one
      // layer.
      if (cell == nullptr || cell->layers.empty()) {
        p.fill(tx, ty, kTile, kTile, black);
        continue;
      }
      const core::Cell& a = *building_anchor(map, cell);
      // Both indices are row-major. On a map 5 blocks wide, column 12 of row 6 is cell slot 6 * 25
      // + 12 = 162 and block 1 * 5 + 2 = 7.
      const std::size_t slot = static_cast<std::size_t>(urow) * map.width_cells() + ucol;
      const std::size_t block = static_cast<std::size_t>(urow / 5) * map.blocks_w + ucol / 5;
      const int c = ctx.colour(*cell, a, slot, block);
      // The topmost layer supplies the roof. A coloured cell is filled before its overlay picture
      // goes on, and the fill is skipped when there is no such picture, so a cell without a roof
      // leaves the framebuffer as it was.
      if (c < 0) {
        if (const assets::Image* roof = roof_of(art, cell->layers.back(), 0)) p.copy(present::pixel_view(*roof), tx, ty, true);
      } else if (const assets::Image* roof = roof_of(art, cell->layers.back(), 1)) {
        p.fill(tx, ty, kTile, kTile, p.colour(c));
        p.copy(present::pixel_view(*roof), tx, ty, false);
      }
      // One icon a block, placed on the middle cell of its 5 x 5 and judged by that cell alone.
      if (art.icons != nullptr && ucol % 5 == 2 && urow % 5 == 2)
        map_paint::icon_plain(p, art.icons, ctx.centre_icon(*cell, a), tx, ty);
      if ((params.flags & plan_flags::kCellMarkers) && art.icons != nullptr) {
        const int icon = map_paint::marker_icon(*cell);
        if (icon >= 0) map_paint::icon(p, art.icons, icon, tx, ty);
      }
    }
  }

  // People and vehicles.
  if (params.people != 0 && entities != nullptr && (art.dots != nullptr || art.vehicles != nullptr)) {
    const int ex0 = sx / 20;
    const int ey0 = sy / 20;
    // The two extra cells cover the part tiles at the edges of a scrolled view.
    const int ex1 = ex0 + width / 20 + 2;
    const int ey1 = ey0 + height / 20 + 2;
    std::vector<std::uint32_t> shown;
    for (std::size_t k = 0; k < entities->size(); ++k) {
      const core::Entity& e = (*entities)[k];
      if (e.x < ex0 || e.x >= ex1 || e.y < ey0 || e.y >= ey1 || off_street(e)) continue;
      shown.push_back(core::entity_id(k));
    }
    // Draws from top to bottom, then left to right, so whoever stands lower on the screen covers
    // those behind. Ids are one above the list index, hence the - 1 on each lookup.
    std::stable_sort(shown.begin(), shown.end(), [&](std::uint32_t l, std::uint32_t r) {
      const core::Entity& a = (*entities)[l - 1];
      const core::Entity& b = (*entities)[r - 1];
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    for (const std::uint32_t id : shown) {
      const core::Entity& e = (*entities)[id - 1];
      const core::Cell* cell = map.cell_at(e.x, e.y);
      if (cell == nullptr) continue;
      // A signed sub-position shifts the sprite from the cell's own point: sub 48 is 10 pixels,
      // and -48 is -10.
      int px = x + 20 * e.x + sub_pixels(e.sub_x) - sx;
      int py = y + 20 * e.y + sub_pixels(e.sub_y) - sy;
      if (e.category == core::kCategoryVehicle) {
        // Frames run in sets of 16 headings, and this turns the facing half a circle: 3 becomes 11
        // and 12 becomes 4.
        const int turned = (e.facing + 8) & 15;
        int frame = -1;
        // Subtype 8 has only two frames, 113 for even facings and 112 for odd ones, and is nudged
        // a pixel or two according to the quarter its facing falls in.
        if (e.subtype == 8) {
          frame = 112 + ((e.facing + 1) & 1);
          switch ((e.facing >> 2) & 3) {
            case 0: px -= 1; break;
            case 1: py -= 1; break;
            case 2: px += 2; break;
            default: py += 2; break;
          }
        } else if (e.subtype == 12) {
          // The motion selects the set of 16 frames. Motion 16 with facing 3 gives 64 + 11 = 75.
          frame = turned + (e.motion == 16 ? 64 : e.motion == 17 ? 48 : e.motion == 18 ? 32 : 80);
        } else if (e.subtype == 13) {
          frame = turned + (e.motion == 13 ? 96 : e.motion == 14 ? 16 : 0);
        }
        // Other vehicle subtypes keep -1 and are not drawn in this pass; subtypes 9 and 10 are
        // handled with the railway below.
        if (frame >= 0) map_paint::icon_centred(p, art.vehicles, frame, px, py);
        continue;
      }
      // People show only on cells of kind 0, so anyone standing in a cell of another kind gets no
      // dot. Vehicles have already left the loop and are not held to this.
      if (cell->kind != 0 || e.category == core::kCategoryEmpty) continue;
      map_paint::icon_centred(p, art.dots, ctx.dot(e, id), px, py);
    }
    // The frame is drawn after all the dots and does not depend on the kind of the cell, so a
    // selected person without a dot is still marked. It does need people to be switched on.
    if (const core::Entity* sel = params.selected; sel != nullptr && !off_street(*sel)) {
      const int px = x + 20 * sel->x + static_cast<std::int8_t>(sel->sub_x) / 5 - sx;
      const int py = y + 20 * sel->y + static_cast<std::int8_t>(sel->sub_y) / 5 - sy;
      p.frame(px - 4, py - 4, px + 4, py + 4, 2, p.colour(params.selected_colour));
    }
  }

  // The railway column and the train on it.
  const int rc = rail_column(map);
  if (rc >= 0 && rc >= cx0 && rc <= cx0 + columns + 1) {
    // The rail column is the third of its block, which is where the 40 comes from: column 12 gives
    // 200 + 40 = 240, the same as 20 * 12.
    const int rx = x + 100 * (rc / 5) + 40 - sx;
    for (int row = std::max(cy0, 0); row <= cy0 + rows && row < ch; ++row) {
      const core::Cell* cell = map.cell_at(static_cast<std::uint32_t>(rc), static_cast<std::uint32_t>(row));
      // Skips cells without track and keeps the index into kTrackGraphics within its two entries.
      if (cell == nullptr || cell->rail_marker > 1) continue;
      if (const assets::Image* roof = roof_of(art, kTrackGraphics[cell->rail_marker], 0))
        p.copy(present::pixel_view(*roof), rx, y + 20 * row - sy, false);
    }
    if (params.people != 0 && entities != nullptr && art.vehicles != nullptr) {
      std::vector<const core::Entity*> train;
      // Only cars standing in the rail column count as the train. One row above the view is
      // included, so a car that is partly in view is not dropped.
      for (const core::Entity& e : *entities)
        if (e.x == rc && (e.subtype == 9 || e.subtype == 10) && e.y >= cy0 - 1 && e.y <= cy0 + rows) train.push_back(&e);
      std::stable_sort(train.begin(), train.end(), [](const core::Entity* l, const core::Entity* r) { return l->y < r->y; });
      for (const core::Entity* e : train) {
        // Subtype 10 has a single frame; subtype 9 has one for facing 0 and one for any other
        // facing.
        const int frame = e->subtype == 10 ? 118 : e->facing != 0 ? 116 : 114;
        map_paint::icon_centred(p, art.vehicles, frame, rx + sub_pixels(e->sub_x), y + 20 * e->y + sub_pixels(e->sub_y) - sy);
      }
    }
  }

  if (params.flags & plan_flags::kOutlines) {
    // Outlines go by block, 100 pixels or 5 cells a side. The start is clamped to 0 and the loops
    // stop at the map's or the view's edge, whichever comes first.
    const int bx0 = map_paint::floor_div(sx, 100);
    const int by0 = map_paint::floor_div(sy, 100);
    for (int by = std::max(by0, 0); by < static_cast<int>(map.blocks_h) && 100 * by - sy < height; ++by)
      for (int bx = std::max(bx0, 0); bx < static_cast<int>(map.blocks_w) && 100 * bx - sx < width; ++bx)
        map_paint::outlines(p, map, static_cast<std::size_t>(by) * map.blocks_w + bx, x + 100 * bx - sx,
                            y + 100 * by - sy, 100, params.phase, params.gang_colours);
  }

  const RooftopFootprint& fp = params.footprint;
  if (fp.shown) {
    const std::uint32_t colour = p.colour(fp.colour);
    // Footprint corners are map pixels, so the scroll is taken off; the view rectangle at the end
    // is used as it stands.
    p.frame(x + fp.x0 - sx, y + fp.y0 - sy, x + fp.x1 - sx, y + fp.y1 - sy, 2, colour);
    if (fp.inner != 0) p.frame(x + fp.x0 + 20 - sx, y + fp.y0 + 20 - sy, x + fp.x1 - 20 - sx, y + fp.y1 - 20 - sy, 2, colour);
  }
  using namespace plan_flags;
  if ((params.flags & (kDistricts | kPresence | kAttitude | kValues)) && art.icons != nullptr && art.icons->size() > 8)
    map_paint::icon_plain(p, art.icons, 8, x + width - (*art.icons)[8].w - 16, y);
  if (params.view.x0 != -1)
    p.frame(x + params.view.x0, y + params.view.y0, x + params.view.x1, y + params.view.y1, 1, p.colour(188));
}

}  // namespace vyr::game::ui
