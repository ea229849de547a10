// The lane network, the Car records and the queries other systems ask.

#include "core/movement/traffic_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/movement/road_rules.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// Set in each shape_grid entry so that shape 0 on a road (stored as 128) differs from 0, which
// means the cell has no lane. Code that wants the shape itself must strip it with & 0x7F, as
// park_car does.
constexpr std::uint8_t kRoadMark = 0x80;
constexpr std::uint8_t kJunction = 54;
constexpr std::uint8_t kAvenueTrackColumn = 38;
constexpr std::uint8_t kAvenueTrackRow = 37;
constexpr std::uint8_t kClassNeverInTraffic = 252;
constexpr std::uint8_t kClassAmbient = 253;

// Lane bits of the straight and corner shapes 0..19.
constexpr std::uint8_t kShapeLanes[20] = {4, 8, 2, 1, 5, 9, 10, 6, 4, 8, 2, 1, 5, 9, 10, 6, 5, 9, 10, 6};

using road_rules::heading_of_lane;
using road_rules::single_lane;

// Block kinds that count towards populate's target, where five such blocks make room for one
// vehicle.
bool counted_block_kind(std::int32_t k) {
  return (k >= 1 && k <= 18 && k != 5) || k == 39 || (k >= 42 && k <= 57);
}

// Falls back to the built-in table while no movement system is attached, so kerb lookups work
// without one.
const std::uint8_t* quadrant_table(const MovementSystem* movement) {
  return movement != nullptr ? movement->pavement_quadrants.data() : kPavementQuadrants.data();
}

}  // namespace

bool road_cell(const Cell* cell) {
  if (cell == nullptr || cell->kind != 0) return false;
  return cell->shape <= 19 || cell->shape == kJunction;
}

// A building part that has an anchor stands for its anchor cell, so all parts of one building
// answer with the same kind. The result can be null, which callers must test.
const Cell* site_cell(const CellMap& map, const Cell* cell) {
  if (cell == nullptr) return nullptr;
  if (cell->is_building_part() && cell->has_anchor()) return map.cell_at(cell->anchor_x, cell->anchor_y);
  return cell;
}

// The environment is read once, on the first call; setting the variable later in the run changes
// nothing.
bool traffic_perf_enabled() {
  static const bool on = std::getenv("VYR_TPERF") != nullptr;
  return on;
}

std::uint8_t lane_bit(std::int32_t dx, std::int32_t dy) { return road_rules::lane_bit_of(dx, dy); }

std::uint8_t heading_facing(std::int32_t dx, std::int32_t dy) { return road_rules::facing_of(dx, dy); }

// Rebuilds the grids from the map in dependent steps: avenue flags, lanes of the road cells, cross
// streets laid over the avenues' track, a second look at the edge entries, then occupancy from the
// cars. With no map the grids stay empty and W and H are 0.
void TrafficSystem::rebuild_lanes() {
  lanes_dirty = 0;
  // The kept claims were made on the grids about to go.
  claim_counts_.clear();
  shape_grid.clear();
  lane_grid.clear();
  edge_entries.clear();
  W = H = 0;
  if (map != nullptr) {
    divide.rebuild(*map);
    W = static_cast<std::int32_t>(map->width_cells());
    H = static_cast<std::int32_t>(map->height_cells());
    const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
    shape_grid.assign(n, 0);
    lane_grid.assign(n, 0);
    // One flag per block of five cells, rounded up so that a cut-off last block has one too: a
    // width of 128 gives 132 / 5 = 26 flags.
    avenue_columns.assign(static_cast<std::size_t>((W + 4) / 5), 0);
    avenue_rows.assign(static_cast<std::size_t>((H + 4) / 5), 0);

    // This pass has to finish before lanes are given out: a junction takes its lanes from the
    // flags, and the track cell that sets them may come later in the cell list.
    for (const Cell& c : map->cells) {
      if (c.kind != 0 || !inside(c.x, c.y)) continue;
      if (c.shape == kAvenueTrackColumn) avenue_columns[c.x / 5] = 1;
      if (c.shape == kAvenueTrackRow) avenue_rows[c.y / 5] = 1;
    }
    for (const Cell& c : map->cells) {
      if (c.kind != 0 || !inside(c.x, c.y) || !(c.shape <= 19 || c.shape == kJunction)) continue;
      const std::int32_t x = c.x, y = c.y;
      std::uint8_t bits = 0;
      if (c.shape == kJunction) {
        // Within its block of five, a junction on an avenue gets one direction per side. With both
        // avenues flagged, cell (11, 23) has 11 % 5 = 1, giving bit 4, and 23 % 5 = 3, giving bit
        // 1, so its lanes are 5. A junction on no avenue gets all four bits.
        const bool column = avenue_columns[static_cast<std::size_t>(x / 5)] != 0;
        const bool row = avenue_rows[static_cast<std::size_t>(y / 5)] != 0;
        if (column) bits |= x % 5 < 2 ? 4 : 8;
        if (row) bits |= y % 5 < 2 ? 2 : 1;
        if (!column && !row) bits = 15;
      } else {
        bits = kShapeLanes[c.shape];
      }
      shape_grid[at(x, y)] = static_cast<std::uint8_t>(c.shape | kRoadMark);
      lane_grid[at(x, y)] = bits;
      // An entry is an edge cell whose one lane leads into the map: bit 1 runs towards +x, 2
      // towards -x, 4 towards +y and 8 towards -y. It is packed with y in the high 16 bits and x
      // in the low 16.
      const bool entry = (x == 0 && bits == 1) || (x == W - 1 && bits == 2) || (y == 0 && bits == 4) ||
                         (y == H - 1 && bits == 8);
      if (entry) edge_entries.push_back(static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x));
    }

    // Cross streets run over the avenues' track where the track lets them.
    auto crossable = [&](std::int32_t x, std::int32_t y, std::uint8_t track) {
      // A track cell lets a street across only with bit 0 of its road_flags set; junction cells
      // need no flag. A place off the grid answers false, which ends the loops below.
      const Cell* c = inside(x, y) ? map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) : nullptr;
      return c != nullptr && c->kind == 0 && (c->shape == kJunction || (c->shape == track && (c->road_flags & 1) != 0));
    };
    // Adds a lane to those the cell already has. Track cells got no entry in the pass above, so
    // their shape is filled in here. The cell pointer is used untested, so crossable must have
    // accepted the place first.
    auto mark = [&](std::int32_t x, std::int32_t y, std::uint8_t bit) {
      const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      std::uint8_t& s = shape_grid[at(x, y)];
      if (s == 0) s = static_cast<std::uint8_t>(c->shape | kRoadMark);
      lane_grid[at(x, y)] |= bit;
    };
    // For avenue block 2 (columns 10 to 14), row 24 gets lane 2 on cells 13, 12 and 11 if (14, 24)
    // has a road, and row 25 gets lane 1 on 11, 12 and 13 if (10, 25) has one. The walk follows
    // the driving direction and stops at the first cell that cannot be crossed. A block cut off by
    // the map's edge is skipped.
    for (std::int32_t bc = 0; bc < static_cast<std::int32_t>(avenue_columns.size()); ++bc) {
      if (avenue_columns[static_cast<std::size_t>(bc)] == 0 || bc * 5 + 4 >= W) continue;
      for (std::int32_t y = 0; y < H; ++y) {
        // Rows that belong to an avenue themselves are left with the lanes of the first pass.
        if (avenue_rows[static_cast<std::size_t>(y / 5)] != 0) continue;
        if (y % 5 == 4 && shape_at(bc * 5 + 4, y) != 0) {
          for (std::int32_t x = bc * 5 + 3; x >= bc * 5 + 1 && crossable(x, y, kAvenueTrackColumn); --x) mark(x, y, 2);
        } else if (y % 5 == 0 && shape_at(bc * 5, y) != 0) {
          for (std::int32_t x = bc * 5 + 1; x <= bc * 5 + 3 && crossable(x, y, kAvenueTrackColumn); ++x) mark(x, y, 1);
        }
      }
    }
    // The same with the axes swapped. For avenue block 3 (rows 15 to 19), column 14 gets lane 4 on
    // rows 16 to 18 if (14, 15) has a road, and column 15 gets lane 8 on rows 18 down to 16 if
    // (15, 19) has one.
    for (std::int32_t br = 0; br < static_cast<std::int32_t>(avenue_rows.size()); ++br) {
      if (avenue_rows[static_cast<std::size_t>(br)] == 0 || br * 5 + 4 >= H) continue;
      for (std::int32_t x = 0; x < W; ++x) {
        if (avenue_columns[static_cast<std::size_t>(x / 5)] != 0) continue;
        if (x % 5 == 4 && shape_at(x, br * 5) != 0) {
          for (std::int32_t y = br * 5 + 1; y <= br * 5 + 3 && crossable(x, y, kAvenueTrackRow); ++y) mark(x, y, 4);
        } else if (x % 5 == 0 && shape_at(x, br * 5 + 4) != 0) {
          for (std::int32_t y = br * 5 + 3; y >= br * 5 + 1 && crossable(x, y, kAvenueTrackRow); --y) mark(x, y, 8);
        }
      }
    }
    // The crossings may have added a second lane to a cell listed as an entry earlier, so entries
    // that no longer have a single lane are dropped.
    std::erase_if(edge_entries, [&](std::uint32_t p) {
      return !single_lane(lanes_at(static_cast<std::int32_t>(p & 0xFFFF), static_cast<std::int32_t>(p >> 16)));
    });
  }
  // Holds entity index + 1, so that 0 can mean free and entity 0 can still be told apart. It is
  // made again from the cars because the grid may have changed size.
  occupancy.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
  for (const Car& car : cars) {
    if (car.moving() && inside(car.x, car.y)) occupancy[at(car.x, car.y)] = static_cast<std::int32_t>(car.entity + 1);
  }
}

// The id is the entity index + 1, as stored in occupancy. The cell is cleared only while it still
// holds this id, so a car sharing a cell with the one that claimed it does not wipe that claim.
void TrafficSystem::free_cell(const Car& car, std::uint32_t id) {
  if (inside(car.x, car.y) && occupancy[at(car.x, car.y)] == static_cast<std::int32_t>(id)) occupancy[at(car.x, car.y)] = 0;
}

// Puts the car on its entity's cell, picks a heading and moves the entity onto the lane. Where
// there is no road it sets off_road and leaves heading and sub-position alone. It does not touch
// occupancy: the callers claim the cell, and they also refresh the entity's place in the store.
void TrafficSystem::place_on_road(Car& car, Entity& entity) {
  car.x = entity.x;
  car.y = entity.y;
  car.blocked = 0;
  car.turn_lane = 0;
  if (!inside(car.x, car.y) || shape_grid[at(car.x, car.y)] == 0) {
    car.off_road = 1;
    return;
  }
  car.off_road = 0;
  const std::uint8_t bits = lane_grid[at(car.x, car.y)];
  std::int32_t dx = 0, dy = 1;
  // A single lane dictates the heading. With several, the car keeps its present heading if the
  // cell has that lane; otherwise the first of 4, 8, 2, 1 present is taken. So a car heading along
  // lane 1 on a cell with bits 10 is turned to lane 8.
  if (single_lane(bits)) {
    heading_of_lane(bits, dx, dy);
  } else if ((bits & lane_bit(car.dir_dx, car.dir_dy)) != 0 && (car.dir_dx != 0 || car.dir_dy != 0)) {
    dx = car.dir_dx;
    dy = car.dir_dy;
  } else {
    for (std::uint8_t b : {std::uint8_t{4}, std::uint8_t{8}, std::uint8_t{2}, std::uint8_t{1}}) {
      if ((bits & b) != 0) {
        heading_of_lane(b, dx, dy);
        break;
      }
    }
  }
  // The pending heading is set to the same value, so no earlier turn carries over to the new cell.
  car.dir_dx = car.pend_dx = dx;
  car.dir_dy = car.pend_dy = dy;
  // Only the coordinate across the heading is set, to the lane's offset or to the middle, 48, in a
  // junction. The one along the heading keeps the entity's value.
  const std::uint8_t across = static_cast<std::uint8_t>(junction_at(car.x, car.y) ? 48 : lane_offset(dx, dy));
  if (dx != 0) entity.sub_y = across;
  else entity.sub_x = across;
  // A cell is 96 sub-units wide, so a value above 95 would lie past its edge; it is replaced by
  // the middle.
  if (entity.sub_x > 95) entity.sub_x = 48;
  if (entity.sub_y > 95) entity.sub_y = 48;
  entity.facing = heading_facing(dx, dy);
}

// Gives up the car's cell in occupancy and shifts it 4 sub-units off the middle, to a side set by
// the straight shape; on other shapes it stays where it is. Call it only for a car on a road: with
// the mark stripped, a cell without a road would read as shape 0.
void TrafficSystem::park_car(Car& car, Entity& entity) {
  free_cell(car, car.entity + 1);
  switch (shape_at(car.x, car.y) & 0x7F) {
    case 0: case 8: entity.sub_x = 52; entity.sub_y = 48; break;
    case 1: case 9: entity.sub_x = 44; entity.sub_y = 48; break;
    case 2: case 10: entity.sub_x = 48; entity.sub_y = 52; break;
    case 3: case 11: entity.sub_x = 48; entity.sub_y = 44; break;
    default: break;
  }
}

// Makes one Car for each fitting vehicle entity. The old cars must go before rebuild_lanes, which
// would otherwise enter them in the new occupancy. Cars off the road are listed too, with off_road
// set.
void TrafficSystem::rebuild(EntityStore& store, const CellMap& m) {
  map = &m;
  cars.clear();
  rebuild_lanes();
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    Entity& e = store.entities[i];
    if (e.category != kCategoryVehicle || (e.subtype != 12 && e.subtype != 13) || e.gang >= 0 ||
        e.entity_class == kClassNeverInTraffic) {
      continue;
    }
    Car car;
    car.entity = static_cast<std::uint32_t>(i);
    car.speed = e.role == 1 ? 4 : 3;
    place_on_road(car, e);
    store.refresh_place(e);
    if (car.off_road == 0) {
      if (e.parked != 0) {
        car.parked = 1;
        park_car(car, e);
        // Told to the store a second time, because park_car has moved the entity since the first
        // refresh.
        store.refresh_place(e);
      } else if (occupancy[at(car.x, car.y)] == 0) {
        // If several cars start on one cell, the first in entity order holds it; the others are
        // still listed but have no claim.
        occupancy[at(car.x, car.y)] = static_cast<std::int32_t>(i + 1);
      }
    }
    cars.push_back(std::move(car));
  }
}

// Appends vehicle entities on free straight road cells and returns how many. It makes no Car
// records, which come from rebuild. The target is a fifth of the counted blocks, at most 150: 430
// blocks give 86, and 750 or more give 150.
std::size_t TrafficSystem::populate(EntityStore& store, const CellMap& m, IRng& rng) {
  if (m.cells.empty()) return 0;
  const std::int32_t w = static_cast<std::int32_t>(m.width_cells()), h = static_cast<std::int32_t>(m.height_cells());
  std::vector<const Cell*> candidates;
  for (const Cell& c : m.cells) {
    const std::uint8_t s = c.shape & 0x7F;
    // The straight shapes 0..3 and 8..11 have exactly one lane bit each, so the heading below
    // follows from the shape alone.
    if (c.kind == 0 && c.x < w && c.y < h && (s <= 3 || (s >= 8 && s <= 11))) candidates.push_back(&c);
  }
  if (candidates.empty()) return 0;
  std::size_t counted = 0;
  for (std::size_t b = 0; b < m.block_count(); ++b) counted += counted_block_kind(m.block_kind_at(b)) ? 1 : 0;
  const std::size_t target = std::min<std::size_t>(counted / 5, 150);

  std::vector<std::uint8_t> taken(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  auto slot = [&](const Cell& c) { return static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w) + c.x; };
  // Cells that already hold a vehicle are taken from the start, so repeated calls do not stack
  // vehicles on one cell.
  for (const Entity& e : store.entities) {
    if (e.category == kCategoryVehicle && e.x < w && e.y < h) taken[static_cast<std::size_t>(e.y) * w + e.x] = 1;
  }
  std::size_t made = 0;
  const std::size_t n = candidates.size();
  while (made < target) {
    const std::size_t k = rng.uniform(static_cast<std::uint32_t>(n));
    const Cell* pick = nullptr;
    // Starts at a random candidate and walks on, wrapping round, to the first free one: with n = 5
    // and k = 3 the order is 3, 4, 0, 1, 2. If all are taken, pick stays null and the loop ends
    // short of the target.
    for (std::size_t j = 0; j < n && pick == nullptr; ++j) {
      const Cell* c = candidates[(k + j) % n];
      if (taken[slot(*c)] == 0) pick = c;
    }
    if (pick == nullptr) break;
    taken[slot(*pick)] = 1;
    const std::uint8_t s = pick->shape & 0x7F;
    std::int32_t dx = 0, dy = 0;
    heading_of_lane(kShapeLanes[s], dx, dy);

    Entity e;
    e.category = kCategoryVehicle;
    e.entity_class = kClassAmbient;
    e.gang = -1;
    // Both branches draw one more number, so the sequence of draws has the same shape whichever
    // kind comes up. Adding or reordering draws would change every later vehicle for a given seed.
    if ((rng.next() & 1) != 0) {
      e.subtype = 13;
      // One draw decides both fields, so role 1 goes with motion 14, about one time in ten. In
      // rebuild, role 1 gives speed 4 instead of 3.
      const std::uint32_t t = rng.next();
      e.role = t % 10 == 0 ? 1 : 0;
      e.motion = t % 10 == 0 ? 14 : 9;
    } else {
      static constexpr std::uint16_t kModels[4] = {8, 16, 17, 18};
      e.subtype = 12;
      e.role = 0;
      e.motion = kModels[rng.next() & 3];
    }
    e.x = pick->x;
    e.y = pick->y;
    const std::uint8_t across = static_cast<std::uint8_t>(lane_offset(dx, dy));
    e.sub_x = dx != 0 ? 48 : across;
    e.sub_y = dx != 0 ? across : 48;
    e.facing = heading_facing(dx, dy);
    e.parked = rng.next() % 7 == 0 ? 1 : 0;
    store.append(e);
    ++made;
  }
  return made;
}

// Draws anew which cars are parked, each with a chance of one in seven. Lanes marked dirty are
// rebuilt first, even when there is no generator to draw from.
void TrafficSystem::weekly_reshuffle(EntityStore& store, IRng* rng) {
  if (lanes_dirty != 0) rebuild_lanes();
  if (rng == nullptr) return;
  for (Car& car : cars) {
    // Drawn before the tests below, so the number of draws equals the number of cars whatever
    // state they are in.
    const std::uint32_t r = rng->next() % 7;
    if (car.entity >= store.entities.size()) continue;
    Entity& e = store.entities[car.entity];
    const bool was_parked = car.parked != 0;
    // The flag changes for a car off the road as well, but its position is left alone.
    car.parked = r == 0 ? 1 : 0;
    if (car.off_road != 0) continue;
    if (r == 0) {
      park_car(car, e);
      store.refresh_place(e);
    } else if (was_parked) {
      // A car leaving its parking place returns to its lane position and claims its cell only if
      // no other car holds it. A car that was not parked and stays so is not touched.
      place_on_road(car, e);
      store.refresh_place(e);
      if (car.off_road == 0 && occupancy[at(car.x, car.y)] == 0) {
        occupancy[at(car.x, car.y)] = static_cast<std::int32_t>(car.entity + 1);
      }
    }
  }
}

// Parked cars count as well; only cars off the road are left out.
std::size_t TrafficSystem::active_car_count() const {
  return static_cast<std::size_t>(std::count_if(cars.begin(), cars.end(), [](const Car& c) { return c.off_road == 0; }));
}

// Finds a kerb point beside one of the site's doors. When it returns false, the kerb is left
// unwritten.
bool TrafficSystem::kerb_point_for_site(std::int32_t x, std::int32_t y, IRng* rng, RoadPoint& kerb) const {
  if (map == nullptr || x < 0 || y < 0) return false;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  // The kind is judged on the anchor cell, but the doors below are read from the cell asked about.
  // A null c gives a null s, so the test on s covers both.
  const Cell* s = site_cell(*map, c);
  if (s == nullptr || s->kind < 1 || s->kind > 10) return false;
  // The middle cell of a five-cell block passes only if centre_redirect accepts it.
  if (x % 5 == 2 && y % 5 == 2 && !road_rules::centre_redirect(*map, x, y, c)) return false;
  const std::array<std::uint8_t, 4> doors = road_rules::door_sides(c->location);
  const std::uint8_t* quadrants = quadrant_table(movement);
  // A random first side spreads the choice among several doors: start 3 tries 3, 0, 1, 2. Without
  // a generator the search begins at side 0 and gives the same answer each time.
  const int start = rng != nullptr ? static_cast<int>(rng->next() & 3) : 0;
  for (int k = 0; k < 4; ++k) {
    const int side = (start + k) & 3;
    if (doors[static_cast<std::size_t>(side)] == PavementSystem::kNoDoor) continue;
    const std::int32_t nx = x + road_rules::kSideDx[side], ny = y + road_rules::kSideDy[side];
    // Must come before the casts below, which would turn -1 into a huge unsigned coordinate.
    if (nx < 0 || ny < 0) continue;
    const Cell* n = map->cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
    // The neighbour must be a road-kind cell with bit 1 of road_flags set and a nonzero quadrant
    // entry. The limit on shape is tested before the table is indexed with it.
    if (n == nullptr || n->kind != 0 || (n->road_flags & 2) == 0 || n->shape >= kShapeCodes || quadrants[n->shape] == 0) {
      continue;
    }
    // Drawn only once a side has been accepted, so rejected sides use up no random numbers.
    const std::uint32_t r = rng != nullptr ? rng->next() % 12 : 0;
    road_rules::beside_door(side, nx, ny, r, doors[static_cast<std::size_t>(side)], kerb);
    return true;
  }
  return false;
}

namespace {

// Floor division by a cell's width in sub-units.
std::int64_t cell_of_sub(std::int64_t v) { return v >= 0 ? v / 96 : -((-v + 95) / 96); }
// Places up to this many sub-units take the narrow division.
constexpr std::int32_t kSubLimit = 1 << 30;

}  // namespace

// Returns the matching car with the lowest index in car_positions, the same one a scan of the
// whole list would find. The match must not accept a car farther than reach on either axis, since
// only cells touched by that box are searched.
template <class Match>
const TrafficSystem::CarPosition* TrafficSystem::first_car(std::int32_t x, std::int32_t y, std::int32_t reach,
                                                           Match&& match) const {
  // The chains are usable only if they fit the present grid and list; otherwise the whole list is
  // scanned.
  if (car_heads_.size() != static_cast<std::size_t>(W) * static_cast<std::size_t>(H) ||
      car_next_.size() != car_positions.size()) {
    for (const CarPosition& c : car_positions) {
      if (match(c)) return &c;
    }
    return nullptr;
  }
  std::int32_t best = -1;
  auto consider = [&](std::int32_t n) {
    // Chains are visited cell by cell, not in list order, so the lowest index has to be kept.
    // Comparing indexes first also saves calls to match.
    if ((best < 0 || n < best) && match(car_positions[static_cast<std::size_t>(n)])) best = n;
  };
  std::int64_t i0, i1, j0, j1;
  // Within these limits x - reach is not negative and x + reach is at most 2^30, so 32 bits
  // suffice. For x = 500 and reach 23 the columns are 477 / 96 = 4 to 523 / 96 = 5.
  if (reach >= 0 && x >= reach && y >= reach && x <= kSubLimit - reach && y <= kSubLimit - reach) {
    // Both ends of the box positive and in range: the divisions need no
    // rounding towards minus infinity, nor the wider type.
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    const auto ur = static_cast<std::uint32_t>(reach);
    i0 = (ux - ur) / 96;
    i1 = std::min<std::int64_t>((ux + ur) / 96, W - 1);
    j0 = (uy - ur) / 96;
    j1 = std::min<std::int64_t>((uy + ur) / 96, H - 1);
  } else {
    // Plain division would round -1 / 96 up to 0, while cell_of_sub gives -1. For x = 10 and reach
    // 23 the low end is -13, so column -1, which is then clamped to 0.
    i0 = std::max<std::int64_t>(cell_of_sub(std::int64_t{x} - reach), 0);
    i1 = std::min<std::int64_t>(cell_of_sub(std::int64_t{x} + reach), W - 1);
    j0 = std::max<std::int64_t>(cell_of_sub(std::int64_t{y} - reach), 0);
    j1 = std::min<std::int64_t>(cell_of_sub(std::int64_t{y} + reach), H - 1);
  }
  for (std::int64_t j = j0; j <= j1; ++j) {
    for (std::int64_t i = i0; i <= i1; ++i) {
      const std::size_t cell = static_cast<std::size_t>(j) * static_cast<std::size_t>(W) + static_cast<std::size_t>(i);
      for (std::int32_t p = car_heads_[cell]; p >= 0; p = car_next_[static_cast<std::size_t>(p)]) consider(p);
    }
  }
  // Positions outside the grid are on no cell's chain, so they are tried on every search.
  for (const std::int32_t n : cars_off_grid_) consider(n);
  return best >= 0 ? &car_positions[static_cast<std::size_t>(best)] : nullptr;
}

// Hits in a cross of two boxes, 23 by 13 and 13 by 23, without asking for the car's heading: an
// offset of (20, 10) hits, (20, 15) does not. The reach of 23 is the larger half-extent.
bool TrafficSystem::find_car_at(std::int32_t x, std::int32_t y, std::int32_t& car_x, std::int32_t& car_y) const {
  const CarPosition* hit = first_car(x, y, 23, [&](const CarPosition& c) {
    const std::int32_t ax = std::abs(x - c.x), ay = std::abs(y - c.y);
    return (ax <= 23 && ay <= 13) || (ay <= 23 && ax <= 13);
  });
  if (hit == nullptr) return false;
  car_x = hit->x;
  car_y = hit->y;
  return true;
}

// Screens cheaply by the near flags, then tests the cars exactly. A car's flags reach 24 sub-units
// beyond its place and the screen looks one cell around, so for cars on the grid a margin of up to
// 96 loses no match. Check this again before using a larger one.
bool TrafficSystem::find_car_near(std::int32_t x, std::int32_t y, std::int32_t margin, std::int32_t& car_x,
                                  std::int32_t& car_y, std::int32_t& car_dx) const {
  const std::int32_t cx = x / 96, cy = y / 96;
  // On the grid one bit answers for the cell and its neighbours.
  const bool screened =
      inside(cx, cy) && car_near_flags.size() == static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  bool flagged = screened && bit_at(near_area_bits_, at(cx, cy));
  // Runs only without the one-bit answer, that is for a place off the grid or flags of another
  // size; it then asks the cells one by one.
  for (std::int32_t j = cy - 1; j <= cy + 1 && !flagged && !screened; ++j) {
    for (std::int32_t i = cx - 1; i <= cx + 1 && !flagged; ++i) {
      flagged = inside(i, j) && near_flag(at(i, j));
    }
  }
  if (!flagged) return false;
  // A match lies within margin + 23 on both axes.
  const CarPosition* hit = first_car(x, y, margin + 23, [&](const CarPosition& c) {
    // The box turns with the car: half-length margin + 23 along its heading, half-width margin +
    // 13 across. With margin 10 and a car heading along x, offsets up to 33 in x and 23 in y
    // match.
    const std::int32_t along = c.dx != 0 ? x - c.x : y - c.y;
    const std::int32_t across = c.dx != 0 ? y - c.y : x - c.x;
    return along > -(margin + 24) && along < margin + 24 && across > -(margin + 14) && across < margin + 14;
  });
  if (hit == nullptr) return false;
  car_x = hit->x;
  car_y = hit->y;
  car_dx = hit->dx;
  return true;
}

// Recomputes what the kept indexes should hold and describes the first difference, or returns an
// empty string. Sizes are compared before contents, since the later loops index the arrays without
// further checks.
std::string TrafficSystem::index_drift() const {
  char line[160];
  const std::size_t cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  if (!person_heads.empty()) {
    if (person_heads.size() != cells || person_area_.size() != cells || person_bits_.size() != (cells + 63) / 64) {
      return "person index sized for another grid";
    }
    std::size_t chained = 0;
    for (std::size_t c = 0; c < cells; ++c) {
      // One bit per cell, packed 64 to a word, must say whether the cell has a chain.
      if (bit_at(person_bits_, c) != (person_heads[c] >= 0)) {
        std::snprintf(line, sizeof line, "person bit of cell %zu is not whether it has a chain", c);
        return line;
      }
      std::int32_t above = -1;
      for (std::int32_t p = person_heads[c]; p >= 0; p = person_next[static_cast<std::size_t>(p)]) {
        const auto i = static_cast<std::size_t>(p);
        // Person numbers must fall strictly along a chain. That also ends the walk on a looped
        // chain, because a repeated number breaks the order.
        if ((above >= 0 && p >= above) || i >= person_cell.size() || person_cell[i] != static_cast<std::int32_t>(c)) {
          std::snprintf(line, sizeof line, "chain of cell %zu holds person %d out of order or of another cell", c, p);
          return line;
        }
        above = p;
        ++chained;
      }
      const std::int32_t x = static_cast<std::int32_t>(c % static_cast<std::size_t>(W));
      const std::int32_t y = static_cast<std::int32_t>(c / static_cast<std::size_t>(W));
      int around = 0;
      for (std::int32_t j = std::max(y - 1, 0); j <= std::min(y + 1, H - 1); ++j) {
        for (std::int32_t i = std::max(x - 1, 0); i <= std::min(x + 1, W - 1); ++i) around += person_heads[at(i, j)] >= 0;
      }
      // Counts cells that have a chain, not persons, so it is at most 9 and less at the map's
      // edge.
      if (person_area_[c] != around) {
        std::snprintf(line, sizeof line, "person area count of cell %zu is %d, its cells with chains %d", c,
                      person_area_[c], around);
        return line;
      }
    }
    const auto listed = static_cast<std::size_t>(
        std::count_if(person_cell.begin(), person_cell.end(), [](std::int32_t c) { return c >= 0; }));
    // Comparing three counts finds what the chain walk cannot see: a person who has a cell but is
    // on no chain.
    if (chained != persons_in_index_ || listed != chained) {
      std::snprintf(line, sizeof line, "person index counts %zu, chains hold %zu, %zu persons have a cell",
                    persons_in_index_, chained, listed);
      return line;
    }
    // Each person's cell and place are those of the record bytes last read
    // for him (x, y in the low half, sub_x and sub_y in the top bytes).
    if (person_read_.size() != person_cell.size() || person_positions.size() != person_cell.size()) {
      return "person readings sized apart from the index";
    }
    std::size_t overhanging = 0;
    for (std::size_t k = 0; k < person_read_.size(); ++k) {
      const std::uint64_t r = person_read_[k];
      const std::int32_t x = static_cast<std::int32_t>(r & 0xFFFF), y = static_cast<std::int32_t>(r >> 16 & 0xFFFF);
      const std::int32_t sx = static_cast<std::int32_t>(r >> 48 & 0xFF), sy = static_cast<std::int32_t>(r >> 56);
      // An unread record, or one with its cell off the grid, must be indexed at -1; its position
      // is then not compared.
      const bool on = r != kUnread && x < W && y < H;
      const std::int32_t cell = on ? static_cast<std::int32_t>(at(x, y)) : -1;
      const PersonPosition& q = person_positions[k];
      if (person_cell[k] != cell || (on && (q.x != x * 96 + sx || q.y != y * 96 + sy))) {
        std::snprintf(line, sizeof line, "person %zu is indexed at cell %d, place (%d, %d), not as last read", k,
                      person_cell[k], q.x, q.y);
        return line;
      }
      // A sub-position of 96 or more puts the place beyond the cell the person is chained under,
      // so such persons are counted apart.
      overhanging += on && (sx >= 96 || sy >= 96) ? 1 : 0;
    }
    if (overhanging != persons_overhanging_) {
      std::snprintf(line, sizeof line, "person index counts %zu places past their cell's edge, the readings %zu",
                    persons_overhanging_, overhanging);
      return line;
    }
  }
  if (car_near_flags.size() == cells && cells != 0) {
    for (std::size_t c = 0; c < cells; ++c) {
      const std::int32_t x = static_cast<std::int32_t>(c % static_cast<std::size_t>(W));
      const std::int32_t y = static_cast<std::int32_t>(c / static_cast<std::size_t>(W));
      bool near = false;
      for (std::int32_t j = std::max(y - 1, 0); j <= std::min(y + 1, H - 1); ++j) {
        for (std::int32_t i = std::max(x - 1, 0); i <= std::min(x + 1, W - 1); ++i) near |= car_near_flags[at(i, j)] != 0;
      }
      if (bit_at(near_bits_, c) != (car_near_flags[c] != 0) || bit_at(near_area_bits_, c) != near) {
        std::snprintf(line, sizeof line, "near-car bits of cell (%d, %d) differ from the near flags", x, y);
        return line;
      }
    }
  }
  // The counts, boxes and chains kept for the car positions, against the
  // list as it is now (kept only for the grid they were made on).
  if (car_near_flags.size() == cells && near_w_ == W && near_h_ == H) {
    const std::size_t n = car_positions.size();
    if (car_next_.size() != n || car_cells_.size() != n || near_boxes_.size() != n ||
        (n != 0 && car_heads_.size() != cells)) {
      return "car position entries kept for another list";
    }
    std::vector<std::uint32_t> counts(cells, 0);
    for (std::size_t k = 0; k < n; ++k) {
      const CarPosition& p = car_positions[k];
      // The box spans 48 sub-units, half a cell, so it touches at most two cells per axis: x = 200
      // gives 176 / 96 = 1 to 224 / 96 = 2. That is why one bit each is enough for the extents
      // packed below.
      const std::int32_t i0 = std::max((p.x - 24) / 96, 0), i1 = std::min((p.x + 24) / 96, W - 1);
      const std::int32_t j0 = std::max((p.y - 24) / 96, 0), j1 = std::min((p.y + 24) / 96, H - 1);
      std::uint64_t box = 0;
      if (i0 <= i1 && j0 <= j1) {
        // Bit 34 marks a box as present; without it, a box on cell (0, 0) alone would equal the 0
        // that stands for no box.
        box = static_cast<std::uint64_t>(i0) | static_cast<std::uint64_t>(j0) << 16 |
              static_cast<std::uint64_t>(i1 - i0) << 32 | static_cast<std::uint64_t>(j1 - j0) << 33 |
              std::uint64_t{1} << 34;
        for (std::int32_t j = j0; j <= j1; ++j) {
          for (std::int32_t i = i0; i <= i1; ++i) ++counts[at(i, j)];
        }
      }
      // Negative places are sent to -1 by hand, because -5 / 96 is 0 and would count as the first
      // column.
      const std::int32_t ci = p.x >= 0 ? p.x / 96 : -1, cj = p.y >= 0 ? p.y / 96 : -1;
      const std::uint32_t cell = inside(ci, cj) ? static_cast<std::uint32_t>(at(ci, cj)) : kOffGrid;
      if (near_boxes_[k] != box || car_cells_[k] != cell) {
        std::snprintf(line, sizeof line, "car position %zu at (%d, %d) is kept with another box or cell", k, p.x, p.y);
        return line;
      }
    }
    for (std::size_t c = 0; c < cells; ++c) {
      // The kept count is one byte, so it is compared with the true count capped at 255.
      if (car_near_flags[c] != std::min<std::uint32_t>(counts[c], 255)) {
        std::snprintf(line, sizeof line, "near count of cell (%d, %d) is %u, the car positions' boxes make %u",
                      static_cast<int>(c % static_cast<std::size_t>(W)), static_cast<int>(c / static_cast<std::size_t>(W)),
                      static_cast<unsigned>(car_near_flags[c]), counts[c]);
        return line;
      }
    }
    // Every position on the chain of its cell or in the list apart, once.
    std::vector<std::uint8_t> seen(n, 0);
    std::size_t listed = 0;
    const auto visit = [&](std::int32_t p, std::uint32_t cell) {
      // Refuses a position already seen, so a chain that loops is reported instead of walked
      // forever.
      if (p < 0 || static_cast<std::size_t>(p) >= n || seen[static_cast<std::size_t>(p)] != 0 ||
          car_cells_[static_cast<std::size_t>(p)] != cell) {
        return false;
      }
      seen[static_cast<std::size_t>(p)] = 1;
      ++listed;
      return true;
    };
    for (std::size_t c = 0; c < car_heads_.size() && n != 0; ++c) {
      for (std::int32_t p = car_heads_[c]; p >= 0; p = car_next_[static_cast<std::size_t>(p)]) {
        if (!visit(p, static_cast<std::uint32_t>(c))) {
          std::snprintf(line, sizeof line, "car chain of cell %zu holds position %d of another cell or twice", c, p);
          return line;
        }
      }
    }
    for (const std::int32_t p : cars_off_grid_) {
      if (!visit(p, kOffGrid)) {
        std::snprintf(line, sizeof line, "car position %d is listed off the grid wrongly or twice", p);
        return line;
      }
    }
    // Nothing was listed twice, so a smaller number means that some position is on no chain and
    // not in the off-grid list.
    if (listed != n) {
      std::snprintf(line, sizeof line, "car chains hold %zu of %zu car positions", listed, n);
      return line;
    }
  }
  // The route planners' row of road bytes, kept on this thread, reads as
  // the cells do.
  if (map != nullptr) {
    if (std::string road = road_row_drift(*map); !road.empty()) return road;
  }
  return {};
}

// Answers 0 for places off the grid, and also while claims holds fewer cells than the grid.
std::uint8_t TrafficSystem::claim_at(std::int32_t x, std::int32_t y) const {
  if (!inside(x, y) || at(x, y) >= claims.size()) return 0;
  return claims[at(x, y)];
}

}  // namespace vyr::core
