#pragma once
// Small readings the look's files share: who a person is to the look, his
// order as the look reads it, and the walks over the scan cells, the cells
// near a person and a leader's crew.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/law/look.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"

namespace vyr::core::look {

// Whether id names a record of a store of `count` (ids are index + 1).
inline bool valid_id(std::size_t count, std::uint32_t id) { return id != 0 && id <= count; }
inline bool valid_id(const World& w, std::uint32_t id) { return valid_id(w.entities.size(), id); }

inline bool gang_index(int g) { return g >= 0 && g <= 3; }
// A gang 0..3, or 15 for none.
inline int gang_or_none(const Entity& e) { return gang_index(e.gang) ? e.gang : 15; }

// Of the person e at index i.
inline bool recorded_boss(const World& w, const Entity& e, std::uint64_t i) {
  return gang_index(e.gang) && w.boss_ids[e.gang] == entity_id(i);
}
inline bool recorded_boss(const World& w, std::uint64_t i) { return recorded_boss(w, w.entities.entities[i], i); }
inline bool keeper_or_recorded_boss(const World& w, const Entity& e, std::uint64_t i) {
  return e.subtype == 30 || recorded_boss(w, e, i);
}
inline bool keeper_or_recorded_boss(const World& w, std::uint64_t i) {
  return keeper_or_recorded_boss(w, w.entities.entities[i], i);
}

// The walker and slot tables as a look loop asks them of every person it
// passes, held in its locals: a write of a look counter or a watch entry
// would otherwise have each lookup read the tables' ends again. Good while
// the loop adds no walker and no slot: a scan, a pick or a reaction may,
// and the loop takes them again after one.
//
// With them the order pass's idle marks, while they were made for the
// slots as they are: a slot marked idle has no order, and most of those a
// look asks about (the pavement's walkers, men standing without orders)
// are told so by the mark, without a read of the slot's line, which lies
// apart from every other line the look reads of them.
struct LookRows {
  MovementSystem::WalkerRows walkers;
  OrderSystem::SlotRows slots;
  const std::uint64_t* idle = nullptr;
  std::size_t idle_below = 0;  // past this slot no mark counts
  explicit LookRows(const World& w) : walkers(w.movement.walker_rows()), slots(w.orders.slot_rows()) {
    const OrderSystem& orders = w.orders;
    if (orders.idle_slots_of == orders.slots.data() && orders.idle_slots_for == orders.slots.size()) {
      idle = orders.idle_slots.data();
      idle_below = std::min(orders.slots.size(), orders.idle_slots.size() * 64);
    }
  }
  // OrderSystem::current_order.
  const Order* current_order(std::uint64_t i) const {
    const std::size_t s = slots.slot_position(i);
    if (s >= slots.size) return nullptr;
    if (s < idle_below && ((idle[s / 64] >> (s % 64)) & 1) != 0) return nullptr;
    const SlotOrder& current = slots.slots[s].current;
    return current ? &*current : nullptr;
  }
};

inline const Order* order_of(const LookRows& rows, std::uint64_t i) { return rows.current_order(i); }
inline const Order* order_of(World& w, std::uint64_t i) { return w.orders.current_order(i); }
inline bool order_is(const Order* o, std::uint8_t kind) { return o != nullptr && o->kind == kind; }
// A "Go to" that runs from a threat.
inline bool fleeing(const Order* o) { return o != nullptr && o->kind == order_kind::kGoTo && (o->flags & 0x100) != 0; }

// The id his own current order shoots at ("Shoot target", or "Kill person"
// while he stands), 0 when he is not shooting: asked of the systems, or of
// the rows a loop holds (their lookups are the same).
template <typename Slots, typename Walkers>
inline std::uint32_t shot_target(Slots& slots, const Walkers& walkers, std::uint64_t i) {
  const Order* o = slots.current_order(i);
  if (o == nullptr) return 0;
  if (o->kind == order_kind::kShootTarget || (o->kind == order_kind::kKillPerson && !walkers.walking(i))) {
    return o->target_entity;
  }
  return 0;
}
inline std::uint32_t shooting_target(World& w, std::uint64_t i) { return shot_target(w.orders, w.movement, i); }
inline std::uint32_t shooting_target(const LookRows& rows, std::uint64_t i) {
  return shot_target(rows, rows.walkers, i);
}

// The direction of his current wander step; false when he has none.
template <typename Walkers>
inline bool wander_step(const Walkers& walkers, std::uint64_t i, int& dx, int& dy) {
  dx = 0;
  dy = 0;
  return walkers.step_direction(i, dx, dy) && (dx != 0 || dy != 0);
}
inline bool wander_direction(const World& w, std::uint64_t i, int& dx, int& dy) {
  return wander_step(w.movement, i, dx, dy);
}
inline bool wander_direction(const LookRows& rows, std::uint64_t i, int& dx, int& dy) {
  return wander_step(rows.walkers, i, dx, dy);
}

// The human gang as the act notices name it: the last of the first four
// records with the human flag, -1 none.
inline int last_human_gang(const World& w) {
  int human = -1;
  for (std::size_t g = 0; g < w.gangs.size() && g < 4; ++g) {
    if (w.gangs[g].human != 0) human = static_cast<int>(g);
  }
  return human;
}

inline bool within(const Entity& a, const Entity& b, int cells) {
  return std::abs(static_cast<int>(a.x) - static_cast<int>(b.x)) <= cells &&
         std::abs(static_cast<int>(a.y) - static_cast<int>(b.y)) <= cells;
}
inline int manhattan(const Entity& a, const Entity& b) {
  return std::abs(static_cast<int>(a.x) - static_cast<int>(b.x)) + std::abs(static_cast<int>(a.y) - static_cast<int>(b.y));
}

// The cells of a vision scan from (x, y), in scan order: full, the 19 x 19
// square ring by ring; diagonal, a band of lines of 4; straight, a band of
// 5 ahead with lines of 4 at each side.
template <typename Visit>
constexpr void for_each_scan_cell(int x, int y, bool full, int dx, int dy, Visit visit) {
  if (full) {
    visit(x, y);
    for (int i = 1; i <= kScanRadius; ++i) {
      for (int r = -i; r <= i; ++r) {
        visit(x - i, y + r);
        visit(x + i, y + r);
      }
      for (int c = -i + 1; c <= i - 1; ++c) {
        visit(x + c, y - i);
        visit(x + c, y + i);
      }
    }
    return;
  }
  const auto line = [&](int px, int py, int n) {
    for (int k = 0; k < n; ++k) visit(px + k * dx, py + k * dy);
  };
  if (dx != 0 && dy != 0) {
    line(x, y, 4);
    int ax = x, ay = y, bx = x, by = y;
    for (int i = 1; i <= 6; ++i) {
      if (i % 2 == 1) {
        ay += dy;
        bx += dx;
      } else {
        ax -= dx;
        by -= dy;
      }
      line(ax, ay, 4);
      line(bx, by, 4);
    }
    return;
  }
  line(x, y, 5);
  for (int s = 1; s <= 4; ++s) {
    line(x + s * dy, y + s * dx, 4);
    line(x - s * dy, y - s * dx, 4);
  }
}

// The full scan's square, 19 x 19 slots row by row from its top left: each
// slot's place in the scan order, and the slot at each place.
inline constexpr int kScanSide = 2 * kScanRadius + 1;
inline constexpr std::size_t kScanSlots = static_cast<std::size_t>(kScanSide) * kScanSide;
struct FullScanOrder {
  std::array<std::uint16_t, kScanSlots> place{};
  std::array<std::uint16_t, kScanSlots> slot{};
};
constexpr FullScanOrder full_scan_order() {
  FullScanOrder order;
  std::uint16_t n = 0;
  for_each_scan_cell(kScanRadius, kScanRadius, true, 0, 0, [&](int cx, int cy) {
    const auto s = static_cast<std::uint16_t>(cy * kScanSide + cx);
    order.place[s] = n;
    order.slot[n] = s;
    ++n;
  });
  return order;
}
inline constexpr FullScanOrder kFullScanOrder = full_scan_order();

// A scan ahead in one of the eight unit directions, as offsets from its
// cell: each place's cell, and the rows its cells lie on, each row a run of
// at most 32 columns from `left` with the place of each column it covers
// (`mask` marks those). The rows let a scan read the occupied bits a row at
// a time instead of testing its cells one by one.
struct AheadBand {
  static constexpr int kMaxRows = 16;
  int cells = 0;
  std::array<std::int8_t, 64> ox{};
  std::array<std::int8_t, 64> oy{};
  int rows = 0;
  std::array<std::int8_t, kMaxRows> row_y{};
  std::array<std::int8_t, kMaxRows> row_left{};
  std::array<std::int8_t, kMaxRows> row_width{};
  std::array<std::uint32_t, kMaxRows> row_mask{};
  std::array<std::array<std::uint8_t, 32>, kMaxRows> row_place{};
  // Every cell once, at most 64 of them, and the rows within the sizes.
  bool fits = true;
};
constexpr AheadBand ahead_band(int dx, int dy) {
  AheadBand band;
  for_each_scan_cell(0, 0, false, dx, dy, [&](int cx, int cy) {
    if (band.cells >= 64) {
      band.fits = false;
      return;
    }
    for (int p = 0; p < band.cells; ++p) {
      if (band.ox[static_cast<std::size_t>(p)] == cx && band.oy[static_cast<std::size_t>(p)] == cy) band.fits = false;
    }
    band.ox[static_cast<std::size_t>(band.cells)] = static_cast<std::int8_t>(cx);
    band.oy[static_cast<std::size_t>(band.cells)] = static_cast<std::int8_t>(cy);
    ++band.cells;
  });
  if (!band.fits) return band;
  for (int ry = -16; ry <= 16; ++ry) {
    int lo = 100, hi = -100;
    for (int p = 0; p < band.cells; ++p) {
      if (band.oy[static_cast<std::size_t>(p)] != ry) continue;
      lo = band.ox[static_cast<std::size_t>(p)] < lo ? band.ox[static_cast<std::size_t>(p)] : lo;
      hi = band.ox[static_cast<std::size_t>(p)] > hi ? band.ox[static_cast<std::size_t>(p)] : hi;
    }
    if (lo > hi) continue;
    if (band.rows >= AheadBand::kMaxRows || hi - lo + 1 > 32) {
      band.fits = false;
      return band;
    }
    const auto r = static_cast<std::size_t>(band.rows++);
    band.row_y[r] = static_cast<std::int8_t>(ry);
    band.row_left[r] = static_cast<std::int8_t>(lo);
    band.row_width[r] = static_cast<std::int8_t>(hi - lo + 1);
    for (int p = 0; p < band.cells; ++p) {
      if (band.oy[static_cast<std::size_t>(p)] != ry) continue;
      const int k = band.ox[static_cast<std::size_t>(p)] - lo;
      band.row_mask[r] |= std::uint32_t{1} << k;
      band.row_place[r][static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(p);
    }
  }
  return band;
}
// The bands of the eight directions, by (dx + 1) x 3 + dy + 1; the middle
// one (no direction) is unused.
struct AheadBands {
  std::array<AheadBand, 9> of{};
};
constexpr AheadBands ahead_bands() {
  AheadBands bands;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx != 0 || dy != 0) bands.of[static_cast<std::size_t>((dx + 1) * 3 + dy + 1)] = ahead_band(dx, dy);
    }
  }
  return bands;
}
inline constexpr AheadBands kAheadBands = ahead_bands();
static_assert([] {
  for (std::size_t d = 0; d < 9; ++d) {
    if (d != 4 && !kAheadBands.of[d].fits) return false;
  }
  return true;
}());

// Every person on the look index's list that starts at entry `first`,
// newest mover first, through the index's `linked` links at `next` (a
// caller that walks many lists holds them in locals).
template <typename Visit>
[[gnu::always_inline]] inline void for_each_listed(const std::uint32_t* next, std::size_t linked, std::uint32_t first,
                                                   Visit visit) {
  std::size_t bound = linked + 1;  // a list never revisits
  for (std::uint32_t e = first; e != 0 && bound-- != 0; e = e - 1 < linked ? next[e - 1] : 0) {
    visit(std::uint64_t{e - 1});
  }
}

// Every person the look index lists on a cell, newest mover first.
template <typename Visit>
[[gnu::always_inline]] inline void for_each_on_cell(const World& w, int x, int y, Visit visit) {
  const PersonCellIndex& ix = w.look_index;
  for_each_listed(ix.next.data(), ix.next.size(), ix.first_on(x, y), visit);
}

// The persons listed on the cells within r cells of (x, y) in both
// directions, row by row.
template <typename Visit>
void for_each_near(const World& w, int x, int y, int r, Visit visit) {
  for (int cy = y - r; cy <= y + r; ++cy) {
    for (int cx = x - r; cx <= x + r; ++cx) for_each_on_cell(w, cx, cy, [&](std::uint64_t i) { visit(i, cx, cy); });
  }
}

// Whether the id is among the entries of his watch list in use.
inline bool watches(const Entity& looker, std::uint32_t id) {
  for (int k = 0; k < looker.watch_entries(); ++k) {
    if (looker.watch_list[static_cast<std::size_t>(k)] == id) return true;
  }
  return false;
}

// The street cells of a vision scan that people stand on, each counted and
// visited with its place in the scan order. A cell nobody stands on is
// passed over before its record is read (the scan is on the tick's hot
// path). A full scan takes the occupied cells of its square from the
// index's bits a row at a time; in scan order it visits them by their
// places, and with kAnyOrder (for visits that only note what they find,
// the places telling the order) row by row as the bits come.
//
// While the index keeps its street row for the map, a row's occupied bits
// are taken together with its street bits: every cell they leave is a
// street cell (what street_ground and the cell's kind tell alike), and no
// cell's ground is read. Otherwise each occupied cell is asked.
template <bool kAnyOrder = false, typename VisitCell>
void for_each_scanned_cell(World& w, int x, int y, bool full, int dx, int dy, VisitCell visit_cell) {
  const CellMap* m = w.city_map();
  if (m == nullptr) return;
  const bool grid = w.movement.map == m;
  const std::uint64_t* const street = w.look_index.street_row(*m);
  const PersonCellIndex& ix = w.look_index;
  // The occupied (street) cells of a run of a row, as row_bits gives them.
  const auto row_bits = [&](int rx, int ry, int n) {
    std::uint32_t bits = ix.row_bits(rx, ry, n);
    if (street != nullptr && bits != 0) bits &= ix.row_bits_of(street, rx, ry, n);
    return bits;
  };
  // street_ground's answer for a cell on the grid, from the grid's ground
  // row read straight once the first such cell found the grid current:
  // nothing a scan's visits write changes the map, so it stays current for
  // the scan. The other cells, and all of a grid that is not current, ask
  // street_ground.
  const MovementSystem& mv = w.movement;
  const auto grid_w = static_cast<std::uint32_t>(mv.grid_built != 0 ? mv.grid_w : 0);
  const auto grid_h = static_cast<std::uint32_t>(mv.grid_built != 0 ? mv.grid_h : 0);
  int current = -1;  // not asked yet
  const std::uint16_t* shapes = nullptr;
  std::size_t shape_count = 0;
  const auto ask = [&]() __attribute__((noinline)) {
    current = mv.grid_current() ? 1 : 0;
    shapes = mv.ground_shapes.data();
    shape_count = mv.ground_shapes.size();
  };
  const auto scan = [&](int cx, int cy, int place) __attribute__((always_inline)) {
    if (street != nullptr) {
      // A street cell, from the street row.
    } else if (grid) {
      const auto ux = static_cast<std::uint32_t>(cx), uy = static_cast<std::uint32_t>(cy);
      if (ux < grid_w && uy < grid_h) {
        if (current < 0) [[unlikely]] ask();
        const std::size_t i = std::size_t{uy} * grid_w + ux;
        if (current != 0 && i < shape_count) {
          if (shapes[i] >= MovementSystem::kOtherGround) return;
        } else if (!mv.street_ground(cx, cy)) {
          return;
        }
      } else if (!mv.street_ground(cx, cy)) {
        return;
      }
    } else {
      const Cell* c = m->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
      if (c == nullptr || c->kind != 0) return;
    }
    ++w.look_counters.cells_scanned;
    visit_cell(cx, cy, place);
  };
  if (!full) {
    // A unit direction's cells are taken from the occupied bits a row of
    // the band at a time, and visited by their places in scan order.
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx != 0 || dy != 0)) {
      const AheadBand& band = kAheadBands.of[static_cast<std::size_t>((dx + 1) * 3 + dy + 1)];
      std::uint64_t places = 0;
      for (int r = 0; r < band.rows; ++r) {
        const auto ur = static_cast<std::size_t>(r);
        std::uint32_t bits = row_bits(x + band.row_left[ur], y + band.row_y[ur], band.row_width[ur]);
        for (bits &= band.row_mask[ur]; bits != 0; bits &= bits - 1) {
          places |= std::uint64_t{1} << band.row_place[ur][static_cast<std::size_t>(std::countr_zero(bits))];
        }
      }
      for (; places != 0; places &= places - 1) {
        const int place = std::countr_zero(places);
        scan(x + band.ox[static_cast<std::size_t>(place)], y + band.oy[static_cast<std::size_t>(place)], place);
      }
      return;
    }
    int place = 0;
    for_each_scan_cell(x, y, false, dx, dy, [&](int cx, int cy) {
      if (row_bits(cx, cy, 1) != 0) scan(cx, cy, place);
      ++place;
    });
    return;
  }
  const int left = x - kScanRadius, top = y - kScanRadius;
  if constexpr (kAnyOrder) {
    for (int r = 0; r < kScanSide; ++r) {
      for (std::uint32_t bits = row_bits(left, top + r, kScanSide); bits != 0; bits &= bits - 1) {
        const int c = std::countr_zero(bits);
        scan(left + c, top + r, kFullScanOrder.place[static_cast<std::size_t>(r * kScanSide + c)]);
      }
    }
    return;
  }
  std::array<std::uint64_t, (kScanSlots + 63) / 64> places{};
  for (int r = 0; r < kScanSide; ++r) {
    for (std::uint32_t bits = row_bits(left, top + r, kScanSide); bits != 0; bits &= bits - 1) {
      const std::uint16_t place = kFullScanOrder.place[static_cast<std::size_t>(r * kScanSide + std::countr_zero(bits))];
      places[place / 64] |= std::uint64_t{1} << (place % 64);
    }
  }
  for (std::size_t k = 0; k < places.size(); ++k) {
    for (std::uint64_t bits = places[k]; bits != 0; bits &= bits - 1) {
      const int place = static_cast<int>(k * 64) + std::countr_zero(bits);
      const int s = kFullScanOrder.slot[static_cast<std::size_t>(place)];
      scan(left + s % kScanSide, top + s / kScanSide, place);
    }
  }
}

// Every person listed on the street cells of a vision scan, cell by cell
// in scan order.
template <typename Visit>
void for_each_scanned(World& w, int x, int y, bool full, int dx, int dy, Visit visit) {
  for_each_scanned_cell(w, x, y, full, dx, dy, [&](int cx, int cy, int) { for_each_on_cell(w, cx, cy, visit); });
}

// The persons a full scan found worth a spot, in scan order, and the cells
// it counted. A second full scan of the same looker from the same cell,
// with nothing written since but what the spots write, finds the same:
// none of that moves anyone, changes anyone's order or changes who is
// worth a spot.
struct ScanFinds {
  std::vector<std::uint32_t> subjects;
  std::uint64_t cells = 0;
};
// look_around(p, true, 0, 0), listing what it found.
void look_around_finding(World& w, std::uint64_t p, ScanFinds& finds);
// The same look again, right after look_around_finding filled `finds`.
void look_around_again(World& w, std::uint64_t p, const ScanFinds& finds);

// Drops the watch-list entries the predicate does not keep, the later ones
// shifting down; the entry shifted into a freed place is not tested again
// in that pass.
template <typename Keep>
void prune_watch(World& w, Entity& looker, Keep keep) {
  int count = looker.watch_entries();
  for (int pos = 0; pos < count; ++pos) {
    const std::uint32_t id = looker.watch_list[static_cast<std::size_t>(pos)];
    if (valid_id(w, id) && keep(std::uint64_t{id - 1})) continue;
    for (int k = pos; k + 1 < count; ++k) {
      looker.watch_list[static_cast<std::size_t>(k)] = looker.watch_list[static_cast<std::size_t>(k + 1)];
    }
    --count;
    looker.watch_count = static_cast<std::uint8_t>(count);
  }
}

// The id of the alive watched person nearest to the looker (Manhattan cell
// distance below 10, the first at equal distance) whom the predicate
// accepts; 0 none.
template <typename Accept>
std::uint32_t nearest_watched(const World& w, const Entity& looker, Accept accept) {
  std::uint32_t best = 0;
  int best_distance = 10;
  for (int pos = 0; pos < looker.watch_entries(); ++pos) {
    const std::uint32_t id = looker.watch_list[static_cast<std::size_t>(pos)];
    if (!valid_id(w, id) || w.entities.entities[id - 1].alive == 0 || !accept(std::uint64_t{id - 1})) continue;
    const int d = manhattan(looker, w.entities.entities[id - 1]);
    if (d < best_distance) {
      best_distance = d;
      best = id;
    }
  }
  return best;
}

// The persons whose leader id names the leader, in store order. The look
// index keeps them per leader; a record whose leader changed since is
// passed over, and without the index the store is walked.
template <typename Visit>
void for_each_crew_member(const World& w, std::uint64_t leader, Visit visit) {
  const PersonCellIndex& ix = w.look_index;
  const std::uint32_t id = entity_id(leader);
  const std::vector<Entity>& list = w.entities.entities;
  if (ix.crew_head.size() == list.size() && leader < list.size()) {
    for (std::uint32_t k = ix.crew_head[leader]; k != 0; k = ix.crew_next[k - 1]) {
      const std::uint32_t i = ix.crew_fill[k - 1];
      if (list[i].leader_id == id) visit(std::uint64_t{i});
    }
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].leader_id == id) visit(std::uint64_t{i});
  }
}

// The raid squad an officer belongs to, null none.
inline const RaidSquad* squad_of(const World& w, std::uint32_t officer_id) {
  for (const RaidSquad& squad : w.raids.squads) {
    for (const RaidOfficer& o : squad.officers) {
      if (o.officer_id == officer_id) return &squad;
    }
  }
  return nullptr;
}

// A policeman (17 or 18) whom the gang pays while it has a live lawyer.
inline bool paid_by_gang_with_lawyer(const World& w, const Entity& officer, int gang) {
  if (!gang_index(gang) || static_cast<std::size_t>(gang) >= w.gangs.size()) return false;
  if ((officer.payroll_bits & (1u << gang)) == 0) return false;
  const Entity* lawyer = w.entities.find(w.gangs[static_cast<std::size_t>(gang)].lawyer_id);
  return lawyer != nullptr && lawyer->alive != 0;
}

// A telegram event from the looker at the cell of `at`; a sighting (kind 7)
// names `at` and his gang.
inline void post_telegram(World& w, std::uint8_t kind, std::uint32_t person_id, std::uint32_t seen_id,
                          const Entity& at) {
  TelegramEvent ev;
  ev.kind = kind;
  ev.entity = person_id;
  if (kind == World::kIntruderEvent) {
    ev.gang = static_cast<std::int8_t>(at.gang);
    ev.seen = seen_id;
  }
  ev.x = at.x;
  ev.y = at.y;
  w.push_event(ev);
}

}  // namespace vyr::core::look
