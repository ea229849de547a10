// How the orders that act at a site get there: the travel point of the
// site (cached in the order's anchor fields), the walk or ride to it, the
// checks on arrival, the nearest target cell of an area order and the act
// durations.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/law/crime_type.h"
#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"

namespace vyr::core {
namespace {

constexpr std::uint16_t kDoorWait = 166;

bool building_kind(const Cell* c) { return c != nullptr && c->kind >= 1 && c->kind <= 11; }

int chebyshev(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }

const Cell* cell_of(const CellMap* map, int x, int y) {
  if (map == nullptr || x < 0 || y < 0) return nullptr;
  return map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// The cell bounds of the marked part of an area order's grid (blocks
// count as their 5 x 5 cells); false when nothing is marked.
bool area_bounds(const Order& order, int& lo_x, int& lo_y, int& hi_x, int& hi_y) {
  using namespace order_kind;
  const BitGrid& g = order.payload;
  int scale = 1;
  switch (order.kind) {
    case kCollectProtection:
    case kExplore:
      scale = 5;
      break;
    case kRecruit:
    case kExtortBusiness:
    case kIntimidate:
      break;
    default:
      return true;  // no area: the map bounds the search
  }
  bool any = false;
  // Widens the bounds by the blocks x0..x1 of row y.
  const auto take = [&](int x0, int x1, int y) {
    if (!any) {
      lo_x = x0;
      hi_x = x1;
      lo_y = hi_y = y;
      any = true;
    }
    lo_x = std::min(lo_x, x0);
    hi_x = std::max(hi_x, x1);
    lo_y = std::min(lo_y, y);
    hi_y = std::max(hi_y, y);
  };
  const std::size_t n = g.bytes.size();
  for (std::size_t b = 0; b < n; ++b) {
    // Areas are small against the map: skip empty stretches eight bytes at a time.
    if (b % 8 == 0) {
      std::uint64_t word = 0;
      while (b + 8 <= n && (std::memcpy(&word, g.bytes.data() + b, sizeof word), word == 0)) b += 8;
      if (b >= n) break;
    }
    const unsigned v = g.bytes[b];
    if (v == 0) continue;
    // Most bytes lie in one row: their first and last set bits bound them.
    const std::size_t first = b * 8 + static_cast<std::size_t>(__builtin_clz(v) - 24);
    const std::size_t last = b * 8 + 7 - static_cast<std::size_t>(__builtin_ctz(v));
    if (g.width != 0 && last < static_cast<std::size_t>(g.width) * g.height && first / g.width == last / g.width) {
      const int row = static_cast<int>(first / g.width);
      take(static_cast<int>(first % g.width), static_cast<int>(last % g.width), row);
      continue;
    }
    for (int bit = 0; bit < 8; ++bit) {
      if ((g.bytes[b] & (0x80u >> bit)) == 0) continue;
      const std::size_t i = b * 8 + static_cast<std::size_t>(bit);
      if (g.width == 0 || i >= static_cast<std::size_t>(g.width) * g.height) continue;
      const int cx = static_cast<int>(i % g.width);
      take(cx, cx, static_cast<int>(i / g.width));
    }
  }
  if (!any) return false;
  lo_x *= scale;
  lo_y *= scale;
  hi_x = hi_x * scale + scale - 1;
  hi_y = hi_y * scale + scale - 1;
  return true;
}

// The cell at (x, y) when it lies in the order's area and is of a kind a
// target can be (1 to 10), else null: the tests of a target cell that read
// only the order and the cell's kind, made before any other.
Cell* area_candidate(CellMap& map, const Order& order, int x, int y) {
  using namespace order_kind;
  if (x < 0 || y < 0) return nullptr;
  switch (order.kind) {
    case kCollectProtection:
    case kExplore:
      if (!order.payload.test(x / 5, y / 5)) return nullptr;
      break;
    case kRecruit:
    case kExtortBusiness:
    case kIntimidate:
      if (!order.payload.test(x, y)) return nullptr;
      break;
    default:
      return nullptr;
  }
  Cell* cell = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr || cell->kind < 1 || cell->kind > 10) return nullptr;
  return cell;
}

}  // namespace

Entity site_stand_in(int x, int y) {
  Entity e;
  e.x = static_cast<std::uint16_t>(x);
  e.y = static_cast<std::uint16_t>(y);
  e.sub_x = 48;
  e.sub_y = 48;
  return e;
}

bool near_or_arrived(const MovementSystem& movement, std::uint64_t index, const Entity& person, int x, int y, int d) {
  return chebyshev(person.x, person.y, x, y) <= d || movement.walk_arrived(index);
}

std::int32_t OrderSystem::act_duration(int kind, std::int32_t fallback) const {
  if (crime_types == nullptr || kind < 0 || static_cast<std::size_t>(kind) >= crime_types->size()) return fallback;
  return (*crime_types)[static_cast<std::size_t>(kind)].values[0];
}

void OrderSystem::report_seen_at_site(std::uint64_t index, const Entity& person) {
  if (!gang_is_human(person.gang) || player_reports.size() >= kMaxReports) return;
  player_reports.push_back({static_cast<std::uint32_t>(index), 0, 0, 3, 0, 0});
}

bool OrderSystem::site_unguarded(const Entity& person, const Order& order, int x, int y,
                                 const EntityStore& store) const {
  using namespace order_kind;
  switch (order.kind) {
    case kPatrol:
    case kKidnap:
    case kRaidBusiness:
    case kAmbush:
    case kAssault:
    case kBombBusiness:
    case kKillPerson:
    case kSmashUp:
    case kTorchBusiness:
    case kExportGoods:
      return true;
    default:
      break;
  }
  if ((order.flags & kOrderGuardCheckPassed) != 0) return true;
  const int g = person.gang;
  if (g < 0 || g > 3 || env.gangs == nullptr || env.gangs->size() <= static_cast<std::size_t>(g)) return true;
  // Which gangs the person's side knows: his own, and those his or his
  // followers' gang or known bits name.
  unsigned known = (1u << g) | (person.known_by & 0xFu);
  for (const std::uint32_t id : person.followers) {
    const Entity* f = store.find(id);
    if (f == nullptr) continue;
    if (f->gang >= 0 && f->gang <= 3) known |= 1u << f->gang;
    known |= f->known_by & 0xFu;
  }
  const GangRecord& own = (*env.gangs)[static_cast<std::size_t>(g)];
  // Only the street ranks can guard: the kind row finds them without
  // reading every record.
  for (std::size_t i = store.next_street_rank(0); i < store.size(); i = store.next_street_rank(i + 1)) {
    const Entity& e = store.entities[i];
    if (e.x != x || e.y != y || e.category != kCategoryPerson || e.alive == 0) continue;
    if (in_custody(e) || e.in_vehicle != 0 || e.subtype == 30) continue;
    if (e.subtype != 28 && e.subtype != 29 && e.subtype != 31) continue;
    const int h = e.gang;
    if (h < 0 || h > 3 || h == g) continue;
    if ((known & (1u << h)) == 0 || (e.known_by & (1u << g)) == 0) continue;
    if (own.stance[static_cast<std::size_t>(h)] > 1) return false;
  }
  return true;
}

namespace {

// Kinds 3 and 9 are the sites a business stands on.
bool is_site_kind(int k) { return k == 3 || k == 9; }

// Whether a cell passes the order kind's target test only when it is a
// site's: so for every kind with an area but the exploration. Its other
// cells are then passed over on their kept kind, without a read of their
// record or their anchor's.
bool sites_only(const Order& order) {
  using namespace order_kind;
  return order.kind == kCollectProtection || order.kind == kRecruit || order.kind == kIntimidate ||
         order.kind == kExtortBusiness;
}

// The tests of a target cell of kind 1 to 10 that read only the cell's
// kind, its anchor, the person's gang and the explore mask, and change
// nothing: every test an order kind makes before the reachability (which
// draws), save the extortion's, whose test marks the sites of the own
// racket as it goes.
bool site_open_to(const OrderSystem& orders, int g, const Order& order, int k, const Cell& anchor) {
  using namespace order_kind;
  const bool open = anchor.damage_class() == 0 && !anchor.is_sealed();
  const bool site = is_site_kind(k);
  switch (order.kind) {
    case kCollectProtection:
      // The racket a business pays to is its holder gang.
      return open && site && anchor.protector_gang == g &&
             (anchor.flags & (kSiteCollected | kSiteRefused | kSitePaymentRefused)) == 0;
    case kExplore:
      if (!open) return false;
      if ((anchor.flags & kSiteRefused) != 0) return false;
      if (g >= 0 && g <= 3 && (anchor.known_mask & (1u << g)) != 0) return false;
      if ((anchor.kind == 2 || anchor.kind == 4) && anchor.is_kept_running()) {
        const auto owner = static_cast<std::uint8_t>(anchor.premises.owner_gang);
        if ((owner & 0x80) == 0 && (orders.explore_mask & (1u << (owner & 3))) != 0) return false;
      }
      return true;
    case kRecruit:
      return open && site;
    case kIntimidate:
      return open && site && (anchor.flags & (kSiteRefused | kSiteOwnRacket | kSiteIntimidated)) == 0;
    default:
      return false;
  }
}

// The tests of a target cell past the area and kind tests of area_candidate,
// on the cell it found.
bool target_passes(OrderSystem& orders, const Entity& person, const Order& order, Cell* cell, int x, int y,
                   const MovementSystem* movement, IRng* rng) {
  using namespace order_kind;
  const OrderEnv& env = orders.env;
  const int k = cell->kind;
  Cell* anchor = anchor_cell(*env.map, cell);
  if (anchor == nullptr) return false;
  const auto reachable = [&] {
    return movement == nullptr || (env.pavement != nullptr && env.pavement->site_reachable(x, y, *movement, rng));
  };
  const int g = person.gang;
  switch (order.kind) {
    case kCollectProtection:
      if (!site_open_to(orders, g, order, k, *anchor) || !reachable()) return false;
      return env.entities != nullptr && site_code(*anchor, *env.entities).code == 15;
    case kExplore:
    case kRecruit:
    case kIntimidate:
      return site_open_to(orders, g, order, k, *anchor) && reachable();
    case kExtortBusiness: {
      const bool open = k >= 1 && k <= 10 && anchor->damage_class() == 0 && !anchor->is_sealed();
      if (!open || (k != 3 && k != 9)) return false;
      if (g >= 0 && anchor->protector_gang == g) {
        anchor->flags |= kSiteOwnRacket;
        return false;
      }
      if ((anchor->flags & (kSiteRefused | kSiteOwnRacket)) != 0) return false;
      return reachable();
    }
    default:
      return false;
  }
}

}  // namespace

bool OrderSystem::is_target_cell(const Entity& person, const Order& order, int x, int y,
                                 const MovementSystem* movement, IRng* rng) {
  if (env.map == nullptr) return false;
  // The area bit first: most cells of a search lie outside the area. Every
  // kind passes only an open cell (kind 1 to 10); the anchor is looked up
  // for those alone.
  Cell* cell = area_candidate(*env.map, order, x, y);
  return cell != nullptr && target_passes(*this, person, order, cell, x, y, movement, rng);
}

namespace {

// The map's cells by its index. The callers keep to cells on the map, so
// only the index's own size is checked, once; a map without a whole index
// is asked cell by cell.
struct MapCells {
  explicit MapCells(CellMap& m)
      : map(m),
        w(static_cast<std::size_t>(m.blocks_w) * kBlockCells),
        indexed(m.cell_index.size() >= w * (static_cast<std::size_t>(m.blocks_h) * kBlockCells)),
        count(m.cells.size()) {}
  Cell* at(int cx, int cy) const {
    if (!indexed) return map.cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    const std::int64_t i = map.cell_index[static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx)];
    if (i < 0 || static_cast<std::uint64_t>(i) >= count) return nullptr;
    return &map.cells[static_cast<std::size_t>(i)];
  }
  CellMap& map;
  std::size_t w;
  bool indexed;
  std::size_t count;
};

// The square rings around (x, y) inside the bounds [lo, hi]: each ring's
// straight neighbours, then its sides outward from the middle, then its
// corners, until a cell passes or the rings lie wholly outside the bounds.
// A cell is offered to `full` only when it lies in the area (the area grid
// counts Scale cells a bit) and is of a kind a target can be: those tests
// change nothing, and the full test (which may draw and mark sites) runs on
// the rest alone.
template <int Scale, class Full>
bool nearest_in_rings(CellMap& map, const std::uint8_t* kinds, bool sites, const BitGrid& area, int x, int y,
                      int lo_x, int lo_y, int hi_x, int hi_y, Full&& full, int& out_x, int& out_y) {
  // Cells inside the bounds lie on the map.
  const MapCells cells(map);
  const bool whole = area.bytes.size() * 8 >= static_cast<std::size_t>(area.width) * area.height;
  // The area, kind and full tests of a cell inside the bounds.
  const auto passes = [&](int cx, int cy) __attribute__((always_inline)) {
    // The bounds come from the area's own bits: every cell inside them
    // lies on the area's grid.
    const int ax = cx / Scale, ay = cy / Scale;
    const std::size_t b = static_cast<std::size_t>(ay) * area.width + static_cast<std::size_t>(ax);
    if (whole ? (area.bytes[b / 8] & (0x80u >> (b % 8))) == 0 : !area.test(ax, ay)) return false;
    Cell* cell = nullptr;
    if (kinds != nullptr) {
      // The kept kind, 0 for no cell or one of another kind, spares the
      // cell's record for the rest.
      const std::size_t p = static_cast<std::size_t>(cy) * cells.w + static_cast<std::size_t>(cx);
      if (kinds[p] == 0 || (sites && !is_site_kind(kinds[p]))) return false;
      cell = &map.cells[static_cast<std::size_t>(map.cell_index[p])];
    } else {
      cell = cells.at(cx, cy);
      if (cell == nullptr || cell->kind < 1 || cell->kind > 10) return false;
      if (sites && !is_site_kind(cell->kind)) return false;
    }
    if (!full(cell, cx, cy)) return false;
    out_x = cx;
    out_y = cy;
    return true;
  };
  const auto in_x = [&](int v) { return v >= lo_x && v <= hi_x; };
  const auto in_y = [&](int v) { return v >= lo_y && v <= hi_y; };
  for (int i = 1;; ++i) {
    if (x - i < lo_x && x + i > hi_x && y + i > hi_y && y - i < lo_y) return false;
    // Whether the ring's rows y +- i and columns x +- i lie inside the
    // bounds: a cell is inside when its row or column is and its other
    // coordinate too.
    const bool up = in_y(y + i), down = in_y(y - i), right = in_x(x + i), left = in_x(x - i);
    const bool mid_x = in_x(x), mid_y = in_y(y);
    if ((up && mid_x && passes(x, y + i)) || (down && mid_x && passes(x, y - i)) ||
        (right && mid_y && passes(x + i, y)) || (left && mid_y && passes(x - i, y))) {
      return true;
    }
    // The j whose cells can lie inside the bounds: on the rows those with
    // x +- j inside, on the columns those with y +- j inside.
    int j_lo = i, j_hi = 0;
    if (up || down) {
      j_lo = std::min(j_lo, std::min(lo_x - x, x - hi_x));
      j_hi = std::max(j_hi, std::max(hi_x - x, x - lo_x));
    }
    if (right || left) {
      j_lo = std::min(j_lo, std::min(lo_y - y, y - hi_y));
      j_hi = std::max(j_hi, std::max(hi_y - y, y - lo_y));
    }
    j_lo = std::max(j_lo, 1);
    j_hi = std::min(j_hi, i - 1);
    for (int j = j_lo; j <= j_hi; ++j) {
      const bool jr = in_x(x + j), jl = in_x(x - j), ju = in_y(y + j), jd = in_y(y - j);
      if ((up && jr && passes(x + j, y + i)) || (down && jr && passes(x + j, y - i)) ||
          (up && jl && passes(x - j, y + i)) || (down && jl && passes(x - j, y - i)) ||
          (right && ju && passes(x + i, y + j)) || (right && jd && passes(x + i, y - j)) ||
          (left && ju && passes(x - i, y + j)) || (left && jd && passes(x - i, y - j))) {
        return true;
      }
    }
    if ((up && right && passes(x + i, y + i)) || (down && right && passes(x + i, y - i)) ||
        (up && left && passes(x - i, y + i)) || (down && left && passes(x - i, y - i))) {
      return true;
    }
  }
}

// The row of kinds holds a byte a place, then a bit a place (set where the
// byte is not 0) in the layout of an order's cell grid as wide as the map,
// and eight bytes more, so that the bits of a grid word are read as one word;
// then the table of the blocks below.
std::size_t kind_bit_bytes(std::size_t places) { return (places + 7) / 8 + 8; }

void keep_kind(std::uint8_t* kinds, std::size_t places, std::size_t p, std::uint8_t kind) {
  kinds[p] = kind;
  std::uint8_t& bits = kinds[places + p / 8];
  const auto bit = static_cast<std::uint8_t>(0x80u >> (p % 8));
  bits = static_cast<std::uint8_t>(kind != 0 ? bits | bit : bits & ~bit);
}

// After the bits, a table of the blocks (row by row, 25 places each): the
// cells of a block that a target can be, grouped by the place of the cell
// their anchor lies at and by site-ness, which together decide the tests of
// site_open_to. A block search asks each group once where it would ask
// every cell. A block entry is a count (or kBlockGroupsOverflow, when the
// block has more groups than fit: it is then read cell by cell) and the
// groups, each the anchor place (4 bytes), the kind of its first cell and
// the columns and rows it spans inside the block (low and high nibble).
// Cells whose anchor lies off the map are in no group: their anchor is none,
// and no test passes them.
constexpr std::size_t kBlockEntryBytes = 64;
constexpr std::size_t kMaxBlockGroups = 7;
constexpr std::size_t kBlockGroupBytes = 8;
constexpr std::uint8_t kBlockGroupsOverflow = 0xFF;

std::size_t block_table_offset(std::size_t places) { return places + kind_bit_bytes(places); }
std::size_t row_bytes(std::size_t places) {
  return block_table_offset(places) + places / (kBlockCells * kBlockCells) * kBlockEntryBytes;
}
// Where block (bx, by)'s entry starts in the table of a map `stride` places
// wide.
std::size_t block_entry_offset(std::size_t stride, std::size_t bx, std::size_t by) {
  return (by * (stride / kBlockCells) + bx) * kBlockEntryBytes;
}

struct BlockGroup {
  std::uint32_t anchor_place;
  std::uint8_t kind;
  std::uint8_t x0, x1, y0, y1;
};

BlockGroup read_group(const std::uint8_t* entry, std::size_t i) {
  const std::uint8_t* g = entry + kBlockGroupBytes * (i + 1);
  BlockGroup out{};
  std::memcpy(&out.anchor_place, g, sizeof out.anchor_place);
  out.kind = g[4];
  out.x0 = g[5] & 0xF;
  out.x1 = g[5] >> 4;
  out.y0 = g[6] & 0xF;
  out.y1 = g[6] >> 4;
  return out;
}

// The block's entry as the kinds kept for its places and the cells the index
// names there make it; every byte is written, so that two entries of like
// blocks are alike byte for byte.
void make_block_entry(const std::uint8_t* kinds, const CellMap& map, std::size_t stride, std::size_t rows,
                      std::size_t bx, std::size_t by, std::uint8_t* entry) {
  BlockGroup groups[kBlockCells * kBlockCells];
  std::size_t n = 0;
  for (std::uint8_t dy = 0; dy < kBlockCells; ++dy) {
    for (std::uint8_t dx = 0; dx < kBlockCells; ++dx) {
      const std::size_t p = (by * kBlockCells + dy) * stride + bx * kBlockCells + dx;
      const std::uint8_t k = kinds[p];
      if (k == 0) continue;
      const auto ci = static_cast<std::uint64_t>(map.cell_index[p]);
      if (ci >= map.cells.size()) continue;
      const Cell& cell = map.cells[static_cast<std::size_t>(ci)];
      std::size_t anchor = p;
      if (cell.has_anchor()) {
        if (cell.anchor_x >= stride || cell.anchor_y >= rows) continue;
        anchor = static_cast<std::size_t>(cell.anchor_y) * stride + cell.anchor_x;
      }
      const bool site = is_site_kind(k);
      std::size_t i = 0;
      while (i < n && (groups[i].anchor_place != anchor || is_site_kind(groups[i].kind) != site)) ++i;
      if (i == n) {
        groups[n++] = {static_cast<std::uint32_t>(anchor), k, dx, dx, dy, dy};
        continue;
      }
      BlockGroup& g = groups[i];
      g.x0 = std::min(g.x0, dx);
      g.x1 = std::max(g.x1, dx);
      g.y0 = std::min(g.y0, dy);
      g.y1 = std::max(g.y1, dy);
    }
  }
  std::memset(entry, 0, kBlockEntryBytes);
  if (n > kMaxBlockGroups) {
    entry[0] = kBlockGroupsOverflow;
    return;
  }
  entry[0] = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* g = entry + kBlockGroupBytes * (i + 1);
    std::memcpy(g, &groups[i].anchor_place, sizeof groups[i].anchor_place);
    g[4] = groups[i].kind;
    g[5] = static_cast<std::uint8_t>(groups[i].x0 | groups[i].x1 << 4);
    g[6] = static_cast<std::uint8_t>(groups[i].y0 | groups[i].y1 << 4);
  }
}

// The bounds of the cells of the map (w x h cells) that lie in the area
// (the area grid counts Scale cells a bit) and pass site_open_to; false
// when none does. One pass over the area's set bits, which tests each bit
// once where the rings test it for every cell. Cells of one building share
// their anchor and so, of one site-ness, the test's answer: the anchor is
// looked up only when a cell names another one than the cell before it.
// The pass keeps its state in plain locals, out of reach of the two tests
// it calls out of line, so that they stay in registers across the cells.
template <int Scale, bool Indexed>
bool candidate_bounds_of(const OrderSystem& orders, CellMap& map, const std::uint8_t* kinds, const Order& order,
                         int g, int w, int h, int& lo_x, int& lo_y, int& hi_x, int& hi_y) {
  const MapCells cells(map);
  const std::int64_t* const index = map.cell_index.data();
  const Cell* const first = map.cells.data();
  const auto count = static_cast<std::uint64_t>(map.cells.size());
  const bool sites = sites_only(order);
  const std::size_t stride = cells.w;
  const std::uint32_t cells_h = map.blocks_h * kBlockCells;
  int nlo_x = w, nlo_y = h, nhi_x = -1, nhi_y = -1;
  // The anchor's cell coordinates of the last cell tested, as one key.
  std::uint64_t last_key = ~std::uint64_t{0};
  bool last_site = false, last_open = false;
  // The set bits as BitGrid::for_each_set finds them, a word at a time: the
  // bits of eight bytes (most significant first in each) read as one
  // big-endian word, so that its leading zeros count to the next set bit.
  const BitGrid& area = order.payload;
  const std::size_t gw = area.width;
  const std::size_t bits = gw * area.height;
  const std::size_t n = std::min(area.bytes.size(), (bits + 7) / 8);
  const std::uint8_t* const data = area.bytes.data();
  // A cell grid as wide as the map numbers its bits as the row of kinds
  // numbers its places: a word of the grid is then narrowed at once to the
  // cells whose kind a target can be.
  const std::size_t places = stride * cells_h;
  const bool narrowed = Indexed && Scale == 1 && gw == stride;
  const std::uint8_t* const kind_bits = Indexed ? kinds + places : nullptr;
  const std::size_t kind_words = (places + 7) / 8;
  const std::uint8_t* const block_table = Indexed ? kinds + block_table_offset(places) : nullptr;
  for (std::size_t b = 0; b < n; b += 8) {
    // Areas are small against the map: pass empty stretches sixteen bytes a step.
    for (std::uint64_t pair[2]; b + 16 <= n; b += 16) {
      std::memcpy(pair, data + b, sizeof pair);
      if ((pair[0] | pair[1]) != 0) break;
    }
    if (b >= n) break;
    std::uint64_t word = 0;
    if (b + 8 <= n) {
      std::memcpy(&word, data + b, sizeof word);
      word = __builtin_bswap64(word);
    } else {
      for (std::size_t k = b; k < n; ++k) word |= std::uint64_t{data[k]} << (56 - 8 * (k - b));
    }
    if (narrowed) {
      std::uint64_t kept = 0;
      if (b < kind_words) {
        std::memcpy(&kept, kind_bits + b, sizeof kept);
        kept = __builtin_bswap64(kept);
      }
      word &= kept;
    }
    while (word != 0) {
      const int lead = __builtin_clzll(word);
      word &= ~(std::uint64_t{1} << (63 - lead));
      const std::size_t bit = b * 8 + static_cast<std::size_t>(lead);
      if (bit >= bits) break;
      const int ax = static_cast<int>(bit % gw), ay = static_cast<int>(bit / gw);
      if constexpr (Scale == 1) {
        if (ax >= w || ay >= h) continue;
      }
      const int x0 = ax * Scale, x1 = Scale == 1 ? ax : std::min(ax * Scale + Scale - 1, w - 1);
      const int y0 = ay * Scale, y1 = Scale == 1 ? ay : std::min(ay * Scale + Scale - 1, h - 1);
      // The answer is only the bounds, and the tests change nothing: a block
      // wholly inside the bounds found so far cannot widen them.
      if (x0 >= nlo_x && x1 <= nhi_x && y0 >= nlo_y && y1 <= nhi_y) continue;
      if constexpr (Indexed && Scale == kBlockCells) {
        // A block past the map's edge has no cells; one on it is asked a
        // group at a time, unless it has more groups than its entry holds.
        if (static_cast<std::size_t>(ax) >= stride / kBlockCells || static_cast<std::size_t>(ay) >= cells_h / kBlockCells) {
          continue;
        }
        const std::uint8_t* const entry =
            block_table + block_entry_offset(stride, static_cast<std::size_t>(ax), static_cast<std::size_t>(ay));
        if (entry[0] != kBlockGroupsOverflow) {
          for (std::size_t i = 0; i < entry[0]; ++i) {
            const BlockGroup group = read_group(entry, i);
            const int gx0 = x0 + group.x0, gx1 = x0 + group.x1, gy0 = y0 + group.y0, gy1 = y0 + group.y1;
            if (gx0 >= nlo_x && gx1 <= nhi_x && gy0 >= nlo_y && gy1 <= nhi_y) continue;
            if (sites && !is_site_kind(group.kind)) continue;
            const auto j = static_cast<std::uint64_t>(index[group.anchor_place]);
            if (j >= count || !site_open_to(orders, g, order, group.kind, first[j])) continue;
            nlo_x = std::min(nlo_x, gx0);
            nhi_x = std::max(nhi_x, gx1);
            nlo_y = std::min(nlo_y, gy0);
            nhi_y = std::max(nhi_y, gy1);
          }
          continue;
        }
      }
      for (int cy = y0; cy <= y1; ++cy) {
        const std::int64_t* const row = Indexed ? index + static_cast<std::size_t>(cy) * stride : nullptr;
        const std::uint8_t* const kind_row = Indexed ? kinds + static_cast<std::size_t>(cy) * stride : nullptr;
        for (int cx = x0; cx <= x1; ++cx) {
          const Cell* cell = nullptr;
          int k = 0;
          if constexpr (Indexed) {
            // The kept kind is 0 where no cell is indexed or its kind is
            // not a target's: only the rest have their cell read.
            k = kind_row[cx];
            if (k == 0 || (sites && !is_site_kind(k))) continue;
            cell = first + row[cx];
          } else {
            cell = cells.at(cx, cy);
            if (cell == nullptr) continue;
            k = cell->kind;
            if (k < 1 || k > 10 || (sites && !is_site_kind(k))) continue;
          }
          const std::uint64_t key = cell->has_anchor()
                                        ? (std::uint64_t{cell->anchor_y} << 32 | cell->anchor_x)
                                        : (static_cast<std::uint64_t>(cy) << 32 | static_cast<std::uint32_t>(cx));
          const bool site = is_site_kind(k);
          if (key != last_key || site != last_site) {
            last_key = key;
            last_site = site;
            const Cell* anchor = nullptr;
            if constexpr (Indexed) {
              // anchor_cell, read from the index the pass holds.
              anchor = cell;
              if (cell->has_anchor()) {
                anchor = nullptr;
                const std::size_t ax_ = cell->anchor_x, ay_ = cell->anchor_y;
                if (ax_ < stride && ay_ < static_cast<std::size_t>(cells_h)) {
                  const auto j = static_cast<std::uint64_t>(index[ay_ * stride + ax_]);
                  if (j < count) anchor = first + j;
                }
              }
            } else {
              anchor = anchor_cell(map, cell);
            }
            last_open = anchor != nullptr && site_open_to(orders, g, order, k, *anchor);
          }
          if (!last_open) continue;
          nlo_x = std::min(nlo_x, cx);
          nhi_x = std::max(nhi_x, cx);
          nlo_y = std::min(nlo_y, cy);
          nhi_y = std::max(nhi_y, cy);
        }
      }
    }
  }
  if (nhi_x < 0) return false;
  lo_x = nlo_x;
  lo_y = nlo_y;
  hi_x = nhi_x;
  hi_y = nhi_y;
  return true;
}

// The bounds by candidate_bounds_of: on the kept row of kinds when the map
// has a whole index (the row is then always there), else cell by cell.
template <int Scale>
bool candidate_bounds(const OrderSystem& orders, CellMap& map, const std::uint8_t* kinds, const Order& order, int g,
                      int w, int h, int& lo_x, int& lo_y, int& hi_x, int& hi_y) {
  return kinds != nullptr
             ? candidate_bounds_of<Scale, true>(orders, map, kinds, order, g, w, h, lo_x, lo_y, hi_x, hi_y)
             : candidate_bounds_of<Scale, false>(orders, map, nullptr, order, g, w, h, lo_x, lo_y, hi_x, hi_y);
}

// What the row of kinds keeps for the cell a place of the index names.
std::uint8_t kept_kind(const std::vector<Cell>& cells, std::int64_t i) {
  if (i < 0 || static_cast<std::uint64_t>(i) >= cells.size()) return 0;
  const std::uint8_t k = cells[static_cast<std::size_t>(i)].kind;
  return k >= 1 && k <= 10 ? k : 0;
}

// The number of places of the map's grid; 0 when its index does not cover
// them all (the search then reads the cells).
std::size_t whole_index_places(const CellMap& map) {
  const std::size_t places =
      static_cast<std::size_t>(map.blocks_w) * kBlockCells * (static_cast<std::size_t>(map.blocks_h) * kBlockCells);
  return places != 0 && map.cell_index.size() >= places ? places : 0;
}

bool row_follows(const OrderSystem::CellKindRow& row, const CellMap& map, std::size_t places) {
  return row.source.same_cells(map) && row.kinds.size() == row_bytes(places);
}

}  // namespace

const std::uint8_t* OrderSystem::current_cell_kinds() {
  if (env.map == nullptr) return nullptr;
  const CellMap& map = *env.map;
  const std::size_t places = whole_index_places(map);
  if (places == 0) return nullptr;
  CellKindRow& row = cell_kinds;
  const bool follows = row_follows(row, map, places);
  if (follows && row.source.current(map)) [[likely]] {
    return row.kinds.data();
  }
  const std::size_t stride = static_cast<std::size_t>(map.blocks_w) * kBlockCells;
  const std::size_t rows = places / stride;
  if (follows && row.source.can_follow(map)) {
    // The logged cells alone, at the place the index gives each (a cell
    // another one shadows in the index is at none).
    row.source.for_each_logged(map, [&](std::size_t p, std::uint32_t k, const Cell&) {
      if (map.cell_index[p] == static_cast<std::int64_t>(k)) keep_kind(row.kinds.data(), places, p, kept_kind(map.cells, k));
    });
    // Then the blocks of the logged cells, on their new kinds: a change of a
    // cell's anchor comes with a note of the cell, like a change of kind.
    std::size_t last_block = ~std::size_t{0};
    std::uint8_t* const table = row.kinds.data() + block_table_offset(places);
    row.source.for_each_logged(map, [&](std::size_t, std::uint32_t, const Cell& c) {
      const std::size_t bx = c.x / kBlockCells, by = c.y / kBlockCells;
      const std::size_t block = block_entry_offset(stride, bx, by);
      if (block == last_block) return;
      last_block = block;
      make_block_entry(row.kinds.data(), map, stride, rows, bx, by, table + block);
    });
  } else {
    row.kinds.assign(row_bytes(places), 0);
    for (std::size_t p = 0; p < places; ++p) keep_kind(row.kinds.data(), places, p, kept_kind(map.cells, map.cell_index[p]));
    std::uint8_t* const table = row.kinds.data() + block_table_offset(places);
    for (std::size_t by = 0; by < rows / kBlockCells; ++by) {
      for (std::size_t bx = 0; bx < stride / kBlockCells; ++bx) {
        make_block_entry(row.kinds.data(), map, stride, rows, bx, by, table + block_entry_offset(stride, bx, by));
      }
    }
    row.source.took_cells(map);
  }
  row.source.took_log(map);
  return row.kinds.data();
}

std::string OrderSystem::cell_kind_drift() const {
  if (env.map == nullptr) return "";
  const CellMap& map = *env.map;
  const CellKindRow& row = cell_kinds;
  const std::size_t places = whole_index_places(map);
  // A row made for another map, vector or index, or behind a log that cannot
  // say what changed, is read again whole before it is used.
  if (places == 0 || !row_follows(row, map, places) || !row.source.can_follow(map)) return "";
  // Cells logged since the row's last take may differ: it takes them before
  // it is read.
  std::vector<std::uint8_t> pending(places, 0);
  const std::size_t stride = static_cast<std::size_t>(map.blocks_w) * kBlockCells;
  row.source.for_each_logged(map, [&](std::size_t p, std::uint32_t, const Cell&) { pending[p] = 1; });
  for (std::size_t p = 0; p < places; ++p) {
    const std::uint8_t kind = kept_kind(map.cells, map.cell_index[p]);
    const bool bit = (row.kinds[places + p / 8] & (0x80u >> (p % 8))) != 0;
    if (bit != (row.kinds[p] != 0)) {
      return "cell kind drift at (" + std::to_string(p % stride) + ", " + std::to_string(p / stride) +
             "): the kept bit disagrees with the kept kind " + std::to_string(row.kinds[p]);
    }
    if (pending[p] != 0 || row.kinds[p] == kind) continue;
    return "cell kind drift at (" + std::to_string(p % stride) + ", " + std::to_string(p / stride) + "): kept " +
           std::to_string(row.kinds[p]) + ", the cell gives " + std::to_string(kind) +
           " (a writer of the kind did not note its change)";
  }
  // The blocks' groups, on kinds found right above, for the blocks with no
  // logged cell yet to take.
  const std::size_t rows = places / stride;
  const std::uint8_t* const table = row.kinds.data() + block_table_offset(places);
  std::uint8_t entry[kBlockEntryBytes];
  for (std::size_t by = 0; by < rows / kBlockCells; ++by) {
    for (std::size_t bx = 0; bx < stride / kBlockCells; ++bx) {
      bool logged = false;
      for (std::size_t dy = 0; dy < kBlockCells && !logged; ++dy) {
        for (std::size_t dx = 0; dx < kBlockCells; ++dx) {
          logged = logged || pending[(by * kBlockCells + dy) * stride + bx * kBlockCells + dx] != 0;
        }
      }
      if (logged) continue;
      make_block_entry(row.kinds.data(), map, stride, rows, bx, by, entry);
      const std::uint8_t* const kept = table + block_entry_offset(stride, bx, by);
      if (std::memcmp(entry, kept, kBlockEntryBytes) == 0) continue;
      return "site group drift at block (" + std::to_string(bx) + ", " + std::to_string(by) + "): kept " +
             std::to_string(kept[0]) + " groups, the cells give " + std::to_string(entry[0]) +
             " or others (a writer of a cell's anchor or kind did not note its change)";
    }
  }
  return "";
}

bool OrderSystem::nearest_target_cell(const Entity& person, const Order& order, int& out_x, int& out_y,
                                      const MovementSystem* movement, IRng* rng) {
  using namespace order_kind;
  if (env.map == nullptr) return false;
  CellMap& map = *env.map;
  const int w = static_cast<int>(map.blocks_w) * 5, h = static_cast<int>(map.blocks_h) * 5;
  int lo_x = 0, lo_y = 0, hi_x = w - 1, hi_y = h - 1;
  const std::uint8_t* const kinds = current_cell_kinds();
  // Every kind but the extortion (whose test marks the sites of the own
  // racket as it goes) tests a cell and its anchor, changing nothing,
  // before anything that draws: the rings need only cover the cells that
  // pass those tests, and a search with none ends here.
  switch (order.kind) {
    case kCollectProtection:
    case kExplore:
      if (!candidate_bounds<5>(*this, map, kinds, order, person.gang, w, h, lo_x, lo_y, hi_x, hi_y)) {
        return false;
      }
      break;
    case kRecruit:
    case kIntimidate:
      if (!candidate_bounds<1>(*this, map, kinds, order, person.gang, w, h, lo_x, lo_y, hi_x, hi_y)) {
        return false;
      }
      break;
    default:
      // Cells outside the order's area never pass, so the rings stop once
      // they lie wholly outside the area's bounds (and the map's).
      if (!area_bounds(order, lo_x, lo_y, hi_x, hi_y)) return false;
      lo_x = std::max(lo_x, 0);
      lo_y = std::max(lo_y, 0);
      hi_x = std::min(hi_x, w - 1);
      hi_y = std::min(hi_y, h - 1);
      break;
  }
  const auto full = [&](Cell* cell, int cx, int cy) {
    return target_passes(*this, person, order, cell, cx, cy, movement, rng);
  };
  switch (order.kind) {
    case kCollectProtection:
    case kExplore:
      return nearest_in_rings<5>(map, kinds, sites_only(order), order.payload, person.x, person.y, lo_x, lo_y,
                                 hi_x, hi_y, full, out_x, out_y);
    case kRecruit:
    case kExtortBusiness:
    case kIntimidate:
      return nearest_in_rings<1>(map, kinds, sites_only(order), order.payload, person.x, person.y, lo_x, lo_y,
                                 hi_x, hi_y, full, out_x, out_y);
    default:
      return false;  // area_candidate passes no cell of another kind
  }
}

void OrderSystem::insert_guard_post(OrderSlot& slot, const Entity& person, bool notice) {
  if (!slot.current) return;
  Order& order = *slot.current;
  order.flags = static_cast<std::uint16_t>(order.flags & ~kOrderGuardOnArrival);
  const std::uint8_t kind = order.kind;
  const bool quiet = (order.flags & kOrderInterruption) != 0;
  slot.queue.push_front(std::move(order));
  Order guard;
  guard.kind = order_kind::kGuardPosition;
  guard.flags = kOrderInterruption;
  guard.target_x = person.x;
  guard.target_y = person.y;
  slot.current = std::move(guard);
  ++slot.serial;
  slot.walking = 0;
  if (notice && !quiet) post_notice(9, static_cast<std::int32_t>(slot.entity + 1), kind);
}

int OrderSystem::approach_site(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                               EntityStore& store, IRng& rng, int mode) {
  if (env.map == nullptr || env.pavement == nullptr || !order.has_target_cell()) return -2;
  const std::uint64_t index = slot.entity;
  const int g = person.gang >= 0 && person.gang <= 3 ? person.gang : 15;
  const bool journey = env.driving != nullptr && env.driving->has_journey(index);
  if (mode == 2 && slot.wait_counter != 0) {
    slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - tick_multiplier));
    return 0;
  }
  const int tx = order.target_x, ty = order.target_y;
  const Cell* target = cell_of(env.map, tx, ty);
  if (order.anchor_x == Order::kAnchorUnknown) {
    if (journey) return 0;
    const bool building = building_kind(target);
    bool found = false;
    int px = tx, py = ty, psx = order.target_sub_x, psy = order.target_sub_y;
    if (mode == 2) {
      const int sx = order.target_sub_x, sy = order.target_sub_y;
      int cx = tx, cy = ty, csx = sx, csy = sy;
      bool candidate = false;
      if (building && (tx % 5 == 0 || tx % 5 == 4)) {
        cx = tx % 5 == 0 ? tx - 1 : tx + 1;
        csx = movement.on_pavement(cx, ty, 96 - sx, sy) ? 96 - sx : sx;
        candidate = true;
      } else if (building && (ty % 5 == 0 || ty % 5 == 4)) {
        cy = ty % 5 == 0 ? ty - 1 : ty + 1;
        csy = movement.on_pavement(tx, cy, sx, 96 - sy) ? 96 - sy : sy;
        candidate = true;
      }
      if (!candidate || !movement.on_pavement(cx, cy, csx, csy)) {
        cx = tx;
        cy = ty;
        csx = sx;
        csy = sy;
      }
      if (cx != tx || cy != ty) {
        px = cx;
        py = cy;
        psx = csx;
        psy = csy;
        found = true;
      } else if (building && movement.site_enterable(tx, ty)) {
        found = true;
      }
    } else if (building) {
      PavementAnchor anchor;
      anchor.sub_x = 48;
      anchor.sub_y = 48;
      if (env.pavement->pavement_anchor(tx, ty, g, movement, rng, anchor)) {
        px = anchor.x;
        py = anchor.y;
        psx = anchor.sub_x;
        psy = anchor.sub_y;
        found = true;
      }
    }
    if (!found) {
      order.anchor_x = Order::kNoAnchor;
      order.anchor_y = Order::kNoAnchor;
      return -2;
    }
    order.anchor_x = static_cast<std::uint16_t>(px);
    order.anchor_y = static_cast<std::uint16_t>(py);
    order.anchor_sub_x = static_cast<std::uint8_t>(psx);
    order.anchor_sub_y = static_cast<std::uint8_t>(psy);
  }
  if (order.anchor_x == Order::kNoAnchor) return -2;

  bool arrived = false;
  if (slot.walking != 0) {
    if (!movement.walk_finished(index)) return 0;
    slot.walking = 0;
    arrived = true;
  }
  if (!arrived) {
    const auto ax = order.anchor_x, ay = order.anchor_y;
    if (env.driving != nullptr) {
      if (journey && !env.driving->recall_journey(index, ax, ay, store, movement)) return 0;
      if (env.driving->request_journey(store, index, ax, ay, movement, false)) return 0;
    }
    if (person.x != ax || person.y != ay) {
      movement.ensure_walker(index);
      if (movement.walk_to(index, ax, ay)) {
        movement.set_goal_subcell(index, static_cast<std::int8_t>(order.anchor_sub_x),
                                  static_cast<std::int8_t>(order.anchor_sub_y));
        slot.walking = 1;
        return 0;
      }
    }
  }

  movement.cancel_walk(index);
  if (mode == 2) {
    if ((order.flags & kOrderGuardOnArrival) != 0) {
      insert_guard_post(slot, person, true);
      return 0;
    }
    if (!env.look_check) return 1;
    if (!env.look_check(index, person.x, person.y, person.sub_x, person.sub_y)) return 1;
    report_seen_at_site(index, person);
    slot.wait_counter = kDoorWait;
    return 0;
  }
  PavementAnchor anchor;
  if (!building_kind(target) || !env.pavement->pavement_anchor(tx, ty, g, movement, rng, anchor)) return -1;
  if (!site_unguarded(person, order, tx, ty, store)) return -1;
  if (mode == 1 && env.look_check && env.look_check(index, tx, ty, order.target_sub_x, order.target_sub_y)) return -1;
  mark_site_and_owner_known(person, tx, ty);
  if ((order.flags & kOrderGuardOnArrival) != 0) {
    insert_guard_post(slot, person, true);
    return 0;
  }
  return 1;
}

}  // namespace vyr::core
