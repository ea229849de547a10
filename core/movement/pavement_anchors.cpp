#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/ring_search.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

constexpr std::uint16_t kNone16 = 0xFFFF;

// The neighbour of each side: west, south, north, east.
constexpr std::array<std::array<std::int32_t, 2>, 4> kSideSteps = {{{-1, 0}, {0, 1}, {0, -1}, {1, 0}}};

bool block_centre(std::int32_t x, std::int32_t y) { return x % 5 == 2 && y % 5 == 2; }
bool site_kind(const Cell& c) { return c.kind >= 1 && c.kind <= 10; }

// PavementSystem::site_cell: every query here asks it, many times a draw,
// and takes it inline.
[[gnu::always_inline]] inline const Cell* site_in(const CellMap* map, const Cell& c) {
  if (!(c.is_building_part() && c.has_anchor())) return &c;
  return map != nullptr ? map->cell_at(c.anchor_x, c.anchor_y) : nullptr;
}

}  // namespace

// Every query here starts from a cell, many times a draw: kept inline.
[[gnu::always_inline]] inline const Cell* PavementSystem::cell(std::int32_t x, std::int32_t y) const {
  if (map == nullptr || x < 0 || y < 0) return nullptr;
  return map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

const Cell* PavementSystem::site_cell(const Cell& c) const { return site_in(map, c); }

namespace {

// Whether a walker may leave the building at (x, y) by a side whose door
// offset is `door`: onto the pavement of a street cell. The kerb and the
// anchor queries try the sides in turn with the door row read once.
[[gnu::always_inline]] inline bool open_side(const CellMap* map, std::int32_t x, std::int32_t y, int side,
                                             std::uint8_t door, const MovementSystem& movement) {
  if (door == PavementSystem::kNoDoor || map == nullptr) return false;
  const std::int32_t nx = x + kSideSteps[static_cast<std::size_t>(side)][0];
  const std::int32_t ny = y + kSideSteps[static_cast<std::size_t>(side)][1];
  if (nx < 0 || ny < 0) return false;
  const Cell* n = map->cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
  if (n == nullptr) return false;
  const Cell* s = site_in(map, *n);
  if (s == nullptr || s->kind != 0) return false;
  if ((n->road_flags & 1) == 0) return false;
  const std::uint8_t shape = n->shape;
  return shape < kShapeCodes && movement.pavement_quadrants[shape] != 0;
}

}  // namespace

bool PavementSystem::side_open(std::int32_t x, std::int32_t y, int side, const Cell& building,
                               const MovementSystem& movement) const {
  if (side < 0 || side > 3) return false;
  return open_side(map, x, y, side, door_sides_of(building.location)[static_cast<std::size_t>(side)], movement);
}

bool PavementSystem::any_side_open(std::int32_t x, std::int32_t y, const Cell& c, int start,
                                   const MovementSystem& movement) const {
  const std::array<std::uint8_t, 4> doors = door_sides_of(c.location);
  for (int k = 0; k < 4; ++k) {
    const int side = (start + k) & 3;
    if (open_side(map, x, y, side, doors[static_cast<std::size_t>(side)], movement)) return true;
  }
  return false;
}

bool PavementSystem::has_anchor(std::int32_t x, std::int32_t y, const MovementSystem& movement) const {
  const Cell* c = cell(x, y);
  if (c == nullptr) return false;
  const Cell* s = site_in(map, *c);
  return s != nullptr && site_kind(*s) && any_side_open(x, y, *c, 0, movement);
}

bool PavementSystem::spiral_search(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                   const MovementSystem& movement, std::int32_t& out_x, std::int32_t& out_y) const {
  return ring_search_cells(x, y, w, h, [&](std::int32_t px, std::int32_t py) {
    out_x = px;
    out_y = py;
    return has_anchor(px, py, movement);
  });
}

namespace {

// PavementSystem::kerb_point, inline in the anchor queries that end in it.
[[gnu::always_inline]] inline bool kerb_at(const PavementSystem& p, std::int32_t x, std::int32_t y, const Cell& c,
                                           const MovementSystem& movement, IRng& rng, PavementAnchor& out) {
  const int start = static_cast<int>(rng.next() & 3);
  const std::array<std::uint8_t, 4> doors = p.door_sides_of(c.location);
  int side = -1;
  for (int k = 0; k < 4 && side < 0; ++k) {
    const int at = (start + k) & 3;
    if (open_side(p.map, x, y, at, doors[static_cast<std::size_t>(at)], movement)) side = at;
  }
  if (side < 0) return false;
  const auto& step = kSideSteps[static_cast<std::size_t>(side)];
  out = PavementAnchor{x + step[0], y + step[1], 48, 48};
  const std::int32_t r = static_cast<std::int32_t>(rng.next() % 12);
  const std::int32_t across = (step[0] < 0 || step[1] < 0) ? 92 - r : 4 + r;
  const std::int32_t door = doors[static_cast<std::size_t>(side)];
  if (side == 0 || side == 3) {
    out.sub_x = across;
    out.sub_y = door;
  } else {
    out.sub_y = across;
    out.sub_x = door;
  }
  return true;
}

}  // namespace

bool PavementSystem::kerb_point(std::int32_t x, std::int32_t y, const Cell& c, const MovementSystem& movement,
                                IRng& rng, PavementAnchor& out) const {
  return kerb_at(*this, x, y, c, movement, rng, out);
}

// The cell at (x, y), or the main cell of the building it is a part of.
bool PavementSystem::enter_cell(std::int32_t& x, std::int32_t& y, const Cell*& c) const {
  c = cell(x, y);
  if (c == nullptr) return false;
  if (c->has_anchor()) {
    x = c->anchor_x;
    y = c->anchor_y;
    c = cell(x, y);
  }
  return c != nullptr;
}

// At a block's centre: a kind-2 site goes to its premises' link cell, any
// other one to the cell west of the centre; then to that cell's anchor.
bool PavementSystem::centre_redirect(std::int32_t& x, std::int32_t& y, const Cell*& c) const {
  const Cell* s = site_in(map, *c);
  if (s == nullptr) return false;
  if (s->kind == 2) {
    if (!(c->has_premises != 0) || c->premises.link_x == kNone16) return false;
    x = c->premises.link_x;
    y = c->premises.link_y;
  } else {
    x -= 1;
  }
  return enter_cell(x, y, c);
}

bool PavementSystem::inner_ring(std::int32_t bx, std::int32_t by, int gang, bool anchor_mode,
                                const MovementSystem& movement, std::int32_t& x, std::int32_t& y) const {
  for (std::int32_t i = 1; i <= 3; ++i) {
    for (std::int32_t j = 1; j <= 3; ++j) {
      if (i == 2 && j == 2) continue;
      const std::int32_t cx = 5 * bx + i, cy = 5 * by + j;
      const Cell* c = cell(cx, cy);
      if (c == nullptr) continue;
      if (anchor_mode && !has_anchor(cx, cy, movement)) continue;
      const Cell* s = site_in(map, *c);
      if (s == nullptr) continue;
      const std::uint8_t cls = s->building_class();
      if (cls < 1 || cls > 10) continue;
      if (s->owner_gang != gang && static_cast<std::int8_t>(s->protector_gang) != gang) continue;
      if (!anchor_mode && !site_reachable(cx, cy, movement, nullptr)) continue;
      x = cx;
      y = cy;
      return true;
    }
  }
  return false;
}

// The cell and its building for an anchor query: a lot stands for the
// nearest building with an open side.
[[gnu::always_inline]] inline bool PavementSystem::resolve_site(std::int32_t& x, std::int32_t& y,
                                                                const MovementSystem& movement, const Cell*& c,
                                                                const Cell*& s) const {
  c = cell(x, y);
  if (c == nullptr) return false;
  s = site_in(map, *c);
  if (s == nullptr) return false;
  if (s->kind == 1) {
    std::int32_t fx = 0, fy = 0;
    if (!spiral_search(x, y, static_cast<std::int32_t>(map->width_cells()), static_cast<std::int32_t>(map->height_cells()),
                       movement, fx, fy)) {
      return false;
    }
    x = fx;
    y = fy;
    c = cell(x, y);
    if (c == nullptr) return false;
    s = site_in(map, *c);
    if (s == nullptr) return false;
  }
  return site_kind(*s);
}

bool PavementSystem::nearest_anchor(std::int32_t x, std::int32_t y, const MovementSystem& movement, IRng& rng,
                                    PavementAnchor& out) const {
  const Cell* c = nullptr;
  const Cell* s = nullptr;
  if (!resolve_site(x, y, movement, c, s)) return false;
  if (block_centre(x, y) && !centre_redirect(x, y, c)) return false;
  return kerb_at(*this, x, y, *c, movement, rng, out);
}

bool PavementSystem::pavement_anchor(std::int32_t x, std::int32_t y, int gang, const MovementSystem& movement,
                                     IRng& rng, PavementAnchor& out) const {
  const Cell* c = nullptr;
  const Cell* s = nullptr;
  if (!resolve_site(x, y, movement, c, s)) return false;
  if (block_centre(x, y)) {
    std::int32_t fx = 0, fy = 0;
    if (s->kind != 2) {
      if (inner_ring(x / 5, y / 5, gang, false, movement, fx, fy)) {
        x = fx;
        y = fy;
      } else {
        x -= 1;
      }
    } else {
      // A kind-2 centre without premises or link has no door to go to.
      if (!(c->has_premises != 0) || c->premises.link_x == kNone16) return false;
      const std::int32_t lx = c->premises.link_x, ly = c->premises.link_y;
      if (cell(lx, ly) != nullptr) {
        x = lx;
        y = ly;
      } else if (inner_ring(lx / 5, ly / 5, gang, false, movement, fx, fy)) {
        x = fx;
        y = fy;
      } else {
        return false;
      }
    }
    if (!enter_cell(x, y, c)) return false;
  }
  return kerb_at(*this, x, y, *c, movement, rng, out);
}

bool PavementSystem::site_has_entry(std::int32_t x, std::int32_t y, const MovementSystem& movement) const {
  const Cell* c = nullptr;
  const Cell* s = nullptr;
  if (!resolve_site(x, y, movement, c, s)) return false;
  if (block_centre(x, y) && !centre_redirect(x, y, c)) return false;
  return any_side_open(x, y, *c, 0, movement);
}

bool PavementSystem::site_reachable(std::int32_t x, std::int32_t y, const MovementSystem& movement, IRng* rng) const {
  const Cell* c = cell(x, y);
  if (c == nullptr) return false;
  const Cell* s = site_in(map, *c);
  auto takes_walkers = [](const Cell* site) {
    return site != nullptr && site_kind(*site) && !site->is_sealed() && site->state_code == 0;
  };
  if (!takes_walkers(s)) return false;
  if (block_centre(x, y)) {
    if (s->kind != 2 || !(c->has_premises != 0) || c->premises.link_x == kNone16) return false;
    const Cell* link = cell(c->premises.link_x, c->premises.link_y);
    if (link == nullptr || !takes_walkers(site_in(map, *link))) return false;
    x = c->premises.link_x;
    y = c->premises.link_y;
    c = link;
  }
  const int start = rng != nullptr ? static_cast<int>(rng->next() & 3) : 0;
  return any_side_open(x, y, *c, start, movement);
}

bool PavementSystem::site_accepts(std::int32_t x, std::int32_t y, int gang, const MovementSystem& movement,
                                  IRng& rng) const {
  const Cell* c = cell(x, y);
  if (c == nullptr) return false;
  const Cell* s = site_in(map, *c);
  if (s == nullptr || !site_kind(*s)) return false;
  if (s->is_sealed() || s->state_code != 0) return false;
  bool centre_step = true;
  if (s->kind == 1 && s->vacant != 0 && !has_anchor(x, y, movement)) {
    std::int32_t fx = 0, fy = 0;
    if (!inner_ring(x / 5, y / 5, gang, true, movement, fx, fy)) return false;
    x = fx;
    y = fy;
    c = cell(x, y);
    if (c == nullptr) return false;
    centre_step = false;
  }
  if (centre_step && block_centre(x, y)) {
    if (s->kind == 2) {
      if (!(c->has_premises != 0) || c->premises.link_x == kNone16) return false;
      const std::int32_t lx = c->premises.link_x, ly = c->premises.link_y;
      c = cell(lx, ly);
      if (c == nullptr) return false;
      x = lx;
      y = ly;
    } else {
      std::int32_t fx = 0, fy = 0;
      if (!inner_ring(x / 5, y / 5, gang, false, movement, fx, fy)) return false;
      x = fx;
      y = fy;
      c = cell(x, y);
      if (c == nullptr) return false;
    }
  }
  const int start = static_cast<int>(rng.next() & 3);
  return any_side_open(x, y, *c, start, movement);
}

namespace {

// The draws of PavementSystem::weighted_draw, with the generator's own type:
// the world's generator is drawn from inline (tens of cell draws a call, two
// draws each), any other through the interface.
template <class Rng, class Accept, class Fallback>
bool draw_weighted_cell(const CellMap& map, Rng& rng, const std::uint8_t (&thresholds)[10], Accept&& accept,
                        Fallback&& fallback, int& x, int& y, std::uint32_t* drawn) {
  const std::uint32_t w = map.width_cells(), h = map.height_cells();
  if (w == 0 || h == 0) return false;
  const std::uint32_t index = rng.next() % 10;
  if (drawn != nullptr) *drawn = index;
  const std::uint32_t threshold = thresholds[index];
  bool have = false;
  std::uint8_t draws = 0;            // wraps after 255, as the stored behaviour expects
  std::uint32_t empty_draws = 0;     // draws without an answer
  bool scanned = false;
  std::uint32_t after_scan = 0;
  for (;;) {
    const std::int32_t dx = static_cast<std::int32_t>(rng.next() % w);
    const std::int32_t dy = static_cast<std::int32_t>(rng.next() % h);
    ++draws;
    if (accept(dx, dy)) {
      have = true;
      x = dx;
      y = dy;
      const Cell* c = map.cell_at(static_cast<std::uint32_t>(dx), static_cast<std::uint32_t>(dy));
      const std::uint32_t level = c != nullptr ? c->level : 0;
      if (level > threshold && (rng.next() & 0xFF) < level) return true;
    }
    if (have) {
      if (draws >= 100) return true;
      continue;
    }
    if (scanned) {
      if (++after_scan >= PavementSystem::kDrawsAfterScan) return false;
      continue;
    }
    if (++empty_draws < 65536) continue;
    scanned = true;
    bool any = false;
    for (std::uint32_t sy = 0; sy < h && !any; ++sy) {
      for (std::uint32_t sx = 0; sx < w && !any; ++sx) {
        any = fallback(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
      }
    }
    if (!any) return false;
  }
}

}  // namespace

template <class Accept, class Fallback>
bool PavementSystem::weighted_draw(IRng& rng, const std::uint8_t (&thresholds)[10], Accept&& accept, Fallback&& fallback,
                                   int& x, int& y, std::uint32_t* drawn) const {
  if (map == nullptr) return false;
  // The tests' generators are drawn from through the interface; the accept
  // and fallback tests draw from the same object either way.
  if (auto* d = dynamic_cast<DefaultRng*>(&rng)) {
    return draw_weighted_cell(*map, *d, thresholds, accept, fallback, x, y, drawn);
  }
  return draw_weighted_cell(*map, rng, thresholds, accept, fallback, x, y, drawn);
}

template <class KindTest>
bool PavementSystem::spawn_draw(const MovementSystem& movement, IRng& rng, KindTest&& of_kind, int& x, int& y) const {
  auto site_of_kind = [&](std::int32_t cx, std::int32_t cy) {
    const Cell* c = cell(cx, cy);
    const Cell* s = c != nullptr ? site_in(map, *c) : nullptr;
    return s != nullptr && of_kind(s->kind);
  };
  return weighted_draw(
      rng, kSpawnThresholds,
      [&](std::int32_t cx, std::int32_t cy) {
        PavementAnchor a;
        return site_of_kind(cx, cy) && nearest_anchor(cx, cy, movement, rng, a);
      },
      [&](std::int32_t cx, std::int32_t cy) { return site_of_kind(cx, cy) && site_has_entry(cx, cy, movement); }, x,
      y);
}

bool PavementSystem::spawn_point(const MovementSystem& movement, IRng& rng, int kind, int& x, int& y) const {
  return spawn_draw(movement, rng, [kind](std::uint8_t k) { return k == kind; }, x, y);
}

bool PavementSystem::spawn_point_any(const MovementSystem& movement, IRng& rng, int& x, int& y) const {
  return spawn_draw(movement, rng, [](std::uint8_t k) { return k >= 2 && k <= 11; }, x, y);
}

bool PavementSystem::resolve_destination(std::int32_t& x, std::int32_t& y, const MovementSystem& movement) const {
  const Cell* c = nullptr;
  const Cell* s = nullptr;
  if (!resolve_site(x, y, movement, c, s)) return false;
  return !block_centre(x, y) || centre_redirect(x, y, c);
}

namespace {

// The draw row's bit for a cell: whether the destination draw's first test
// may take it. A part of a building is judged by its main cell, which the
// bit does not follow, so it is always set; any other cell is judged by its
// own kind.
bool may_take_walkers(const Cell& c) {
  return (c.kind >= 2 && c.kind <= 11) || (c.is_building_part() && c.has_anchor());
}

}  // namespace

const std::uint64_t* PavementSystem::draw_row() const {
  if (map == nullptr) return nullptr;
  // Asked once a destination draw.
  return draw_row_.current(*map, may_take_walkers);
}

std::string PavementSystem::draw_row_drift() const {
  if (map == nullptr) return "";
  return draw_row_.drift(*map, may_take_walkers, "destination draw row", "1", "0", "its kind, role code or anchor");
}

bool PavementSystem::pick_destination(std::int32_t x, std::int32_t y, const MovementSystem& movement, IRng& rng,
                                      int& out_x, int& out_y, bool follow) const {
  if (map == nullptr) return false;
  std::uint32_t index = 0;
  const CellLookup cells(*map);
  const std::uint64_t* const row = draw_row();
  const std::size_t row_w = map->width_cells();
  // A building that takes walkers, with the drawn cell and its site. Both
  // the draws and the fallback's scan ask only for cells inside the map.
  auto takes_walkers = [&](std::int32_t cx, std::int32_t cy, const Cell*& c, const Cell*& s)
                           __attribute__((always_inline)) {
    c = cells.inside(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    if (c == nullptr) return false;
    s = c->is_building_part() && c->has_anchor() ? cells.at(c->anchor_x, c->anchor_y) : c;
    return s != nullptr && s->kind >= 2 && s->kind <= 11 && !s->is_closed() && !s->is_sealed() &&
           s->state_code == 0;
  };
  auto same_side = [&](std::int32_t cx, std::int32_t cy, std::int32_t ox, std::int32_t oy) {
    if (index == 1) return true;  // the one draw that may cross the divide
    const int a = divide.side_of(cx, cy), b = divide.side_of(ox, oy);
    return !(a != 0 && b != 0 && a != b);
  };
  // Whether nearest_anchor finds a kerb point for a cell that takes walkers,
  // with the same draws: the cell and site it would look up are those just
  // found (a site of kind 2..11 is never a lot), and the kerb draws one
  // number for the first side to try and, when some side is open, one for
  // the point along it, which is not wanted. Out of line: most draws are
  // turned down before it.
  auto anchored = [&](std::int32_t ax, std::int32_t ay, const Cell* c, const Cell* s) __attribute__((noinline)) {
    if (!site_kind(*s)) return false;
    if (block_centre(ax, ay) && !centre_redirect(ax, ay, c)) return false;
    const int start = static_cast<int>(rng.next() & 3);
    const std::array<std::uint8_t, 4> doors = door_sides_of(c->location);
    bool open = false;
    for (int k = 0; k < 4 && !open; ++k) {
      const int side = (start + k) & 3;
      const std::uint8_t door = doors[static_cast<std::size_t>(side)];
      if (door == kNoDoor) continue;
      const std::int32_t nx = ax + kSideSteps[static_cast<std::size_t>(side)][0];
      const std::int32_t ny = ay + kSideSteps[static_cast<std::size_t>(side)][1];
      if (nx < 0 || ny < 0) continue;
      const Cell* n = cells.at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
      if (n == nullptr) continue;
      const Cell* ns = n->is_building_part() && n->has_anchor() ? cells.at(n->anchor_x, n->anchor_y) : n;
      if (ns == nullptr || ns->kind != 0 || (n->road_flags & 1) == 0) continue;
      open = n->shape < kShapeCodes && movement.pavement_quadrants[n->shape] != 0;
    }
    if (!open) return false;
    rng.next();
    return true;
  };
  std::int32_t ox = x, oy = y;
  return weighted_draw(
      rng, kDestinationThresholds,
      [&](std::int32_t cx, std::int32_t cy) __attribute__((always_inline)) {
        // Most draws end on the row's bit, their cell unread.
        if (row != nullptr) {
          const std::size_t p = static_cast<std::size_t>(cy) * row_w + static_cast<std::size_t>(cx);
          if ((row[p / 64] >> (p % 64) & 1) == 0) return false;
        }
        const Cell* c = nullptr;
        const Cell* s = nullptr;
        if (!takes_walkers(cx, cy, c, s) || !anchored(cx, cy, c, s) || !same_side(cx, cy, ox, oy)) return false;
        if (follow) {
          ox = cx;
          oy = cy;
        }
        return true;
      },
      [&](std::int32_t cx, std::int32_t cy) {
        const Cell* c = nullptr;
        const Cell* s = nullptr;
        return takes_walkers(cx, cy, c, s) && site_has_entry(cx, cy, movement) && same_side(cx, cy, x, y);
      },
      out_x, out_y, &index);
}

void PavementSystem::bind(EntityStore& entities, const CellMap& city, MovementSystem& movement) {
  map = &city;
  destination_cells.clear();
  divide.rebuild(city);
  for (const Cell& c : city.cells) {
    if (c.kind < 2 || c.kind > 11 || c.layers.empty()) continue;
    bool destination = site_has_entry(c.x, c.y, movement);
    for (std::int32_t dy = -2; dy <= 2 && !destination; ++dy) {
      for (std::int32_t dx = -2; dx <= 2 && !destination; ++dx) {
        if (dx == 0 && dy == 0) continue;
        destination = movement.cell_walkable(c.x + dx, c.y + dy);
      }
    }
    if (destination) destination_cells.push_back(static_cast<std::uint32_t>(c.y) << 16 | c.x);
  }
  walkers.clear();
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.subtype != 16) continue;
    AmbientWalker w;
    w.entity = static_cast<std::uint32_t>(i);
    w.timer = static_cast<std::int32_t>((e.tag * 61u) % 1000u);
    w.x = e.x;
    w.y = e.y;
    walkers.push_back(w);
    movement.ensure_walker(i);
    movement.set_hold(i, true);
  }
}

}  // namespace vyr::core
