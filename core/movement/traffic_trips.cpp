// Trips: a traffic car without a route draws a building, finds the kerb a
// car stops at for it and a free lane cell near that kerb, and asks the
// road-route builder for the way there. Routes are stored as steps only at
// the cells that offer a choice.

#include <algorithm>
#include <cstdlib>

#include "core/movement/driving_system.h"
#include "core/movement/road_rules.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// A site with one or more of these flag bits set is no trip target.
constexpr std::uint16_t kNoTripFlags = 0x4C0;
// Failed tries before a full scan checks that a target exists at all. With kGiveUpAfter on top,
// plan_trip and pick_trip_target each stop after 131072 tries.
constexpr std::uint32_t kFeasibilityAttempt = 65536;
// Draws or attempts past the one-off check before a plan gives up.
constexpr std::uint32_t kGiveUpAfter = 65536;
constexpr std::size_t kStepsLooked = 12;
constexpr std::int32_t kTargetDistance = 10;
constexpr std::int32_t kThresholds[10] = {10, 30, 140, 140, 110, 90, 70, 50, 30, 20};

// The cell key of the blocked lists, laid out like the low half of the store's place row: y above,
// x below, so (3, 2) gives 0x00020003. Coordinates have to fit 16 bits to stay distinct.
std::uint32_t pack(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16 | static_cast<std::uint16_t>(x);
}

bool in_list(const std::vector<std::uint32_t>& list, std::int32_t x, std::int32_t y) {
  return std::find(list.begin(), list.end(), pack(x, y)) != list.end();
}

// Facings 0, 4, 8 and 12 become north, east, south and west, with y growing southwards. Another
// value gives a zero heading.
void facing_heading(std::int32_t facing, std::int32_t& dx, std::int32_t& dy) {
  dx = facing == 4 ? 1 : (facing == 12 ? -1 : 0);
  dy = facing == 8 ? 1 : (facing == 0 ? -1 : 0);
}

using road_rules::lane_bit_of;
using road_rules::lane_sub;
using road_rules::one_way_shape;

bool trip_site(const CellMap& map, std::int32_t x, std::int32_t y) {
  // This has to come before the casts, which would turn -1 into a huge index.
  if (x < 0 || y < 0) return false;
  const Cell* s = site_cell(map, map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
  return s != nullptr && s->kind >= 1 && s->kind <= 11 && (s->flags & kNoTripFlags) == 0 && s->fire_damage_stage == 0;
}

}  // namespace

// Answers true with the heading in dx, dy, or false while another vehicle holds the next cell;
// without a usable step pick_direction answers. Steps are stored last first, so the look starts at
// the back and covers at most twelve. Calling this at a cell plan_trip stored no step for drops
// the whole route.
bool TrafficSystem::route_step(Car& car, std::int32_t x, std::int32_t y, std::int32_t& dx, std::int32_t& dy,
                               IRng& rng, std::uint32_t id) {
  if (car.route.empty() && plan_budget > 0) {
    // The try is paid for whether or not it yields a route. A failed plan leaves the route empty,
    // and the call falls through to pick_direction.
    --plan_budget;
    plan_trip(car, x, y, dx, dy, rng);
  }
  const std::size_t n = car.route.size();
  for (std::size_t k = 0; k < std::min(n, kStepsLooked); ++k) {
    const std::size_t i = n - 1 - k;
    const std::uint64_t s = car.route[i];
    if (route_step_x(s) != x || route_step_y(s) != y) continue;
    const std::int32_t sx = route_step_dx(s), sy = route_step_dy(s);
    const std::int32_t nx = x + sx, ny = y + sy;
    // The next cell must carry a lane in the direction of the move. If it does not, the route no
    // longer fits the road and is dropped below.
    if ((lanes_at(nx, ny) & lane_bit_of(sx, sy)) == 0) break;
    const std::int32_t o = occupancy[at(nx, ny)];
    // The route stays whole here, so a later call at the same cell finds this step again.
    if (o != 0 && o != static_cast<std::int32_t>(id)) return false;
    // Drops this step and the entries behind it, which were due earlier. With 20 entries and a
    // match at k = 2, i is 17 and 17 entries stay.
    car.route.erase(car.route.begin() + static_cast<std::ptrdiff_t>(i), car.route.end());
    dx = sx;
    dy = sy;
    return true;
  }
  car.route.clear();
  return pick_direction(x, y, dx, dy, rng, id);
}

// Draws targets until one gives an acceptable lane cell, then turns the builder's waypoints into
// steps. The car is written to only once waypoints exist, so a false return leaves it as it was.
// The route starts at x, y, while targets are measured from car.x, car.y, which may be another
// cell.
bool TrafficSystem::plan_trip(Car& car, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, IRng& rng) {
  if (map == nullptr) return false;
  const std::int32_t sx = car.x, sy = car.y;
  const std::int32_t f = heading_facing(dx, dy);

  // The list keeps its room from one plan to the next: it holds every
  // standing vehicle, some hundreds in a busy city.
  thread_local std::vector<std::uint32_t> blocked;
  blocked.clear();
  if (entities != nullptr) standing_vehicle_cells(*entities, blocked);
  if (hold_probe != nullptr) hold_probe->held_car_cells(blocked);
  for (const Car& other : cars) {
    // Where other cars are heading counts as taken, so two cars are not sent to one cell.
    if (&other != &car && !other.route.empty()) blocked.push_back(pack(other.dest_x, other.dest_y));
  }
  const Cell* start_cell = sx >= 0 && sy >= 0 ? map->cell_at(static_cast<std::uint32_t>(sx), static_cast<std::uint32_t>(sy)) : nullptr;

  RoadPoint dest;
  bool accepted = false;
  for (std::uint32_t attempt = 0; attempt < kFeasibilityAttempt + kGiveUpAfter && !accepted; ++attempt) {
    // The equality lets this whole-map scan run at most once per plan, after 65536 failed draws.
    if (attempt == kFeasibilityAttempt &&
        !trip_target_feasible(sx, sy, f, pack(sx, sy), [&](int px, int py) { return in_list(blocked, px, py); })) {
      return false;
    }
    std::int32_t tx = 0, ty = 0;
    if (!pick_trip_target(sx, sy, rng, tx, ty)) return false;
    RoadPoint kerb;
    kerb.x = 0;
    kerb.y = 0;
    if (!kerb_point_for_site(tx, ty, &rng, kerb)) return false;
    TrafficRoute::pick_kerb_spot(*map, kerb, rng);
    std::int32_t ddx = 0, ddy = 0;
    TrafficRoute::turn_direction(f, start_cell, rng, ddx, ddy);
    std::int32_t fx = 0, fy = 0, lx = kerb.x, ly = kerb.y;
    const bool found = map->nearest_lane_cell(kerb.x, kerb.y, ddx, ddy, blocked, fx, fy, lx, ly);
    dest = RoadPoint{};
    dest.x = found ? fx : lx;
    dest.y = found ? fy : ly;
    if (found) {
      const Cell* c = map->cell_at(static_cast<std::uint32_t>(dest.x), static_cast<std::uint32_t>(dest.y));
      lane_sub(c->shape, dest.sub_x, dest.sub_y);
    }
    // Both coordinates have to differ from the car's: from (40, 40) a stop at (40, 90) is refused,
    // while (41, 90) passes unless blocked. trip_target_feasible applies the same test.
    accepted = dest.x != sx && dest.y != sy && !in_list(blocked, dest.x, dest.y);
  }
  if (!accepted) return false;

  RoadPoint p;
  p.x = x;
  p.y = y;
  if (x == sx && y == sy && entities != nullptr && car.entity < entities->entities.size()) {
    p.sub_x = entities->entities[car.entity].sub_x;
    p.sub_y = entities->entities[car.entity].sub_y;
  }
  const Cell* here = x >= 0 && y >= 0 ? map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) : nullptr;
  std::int32_t hx = 0, hy = 0;
  TrafficRoute::road_direction(here, f, p, hx, hy);
  TrafficRoute route(*map, divide);
  // The waypoints and the cells keep their room between plans too.
  thread_local std::vector<TrafficRoute::Waypoint> waypoints;
  thread_local std::vector<std::uint32_t> cells;
  waypoints.clear();
  // So does the search's queue: a long search grows it to thousands of
  // nodes, which a fresh queue would grow again by doublings.
  thread_local std::vector<TrafficRoute::Node> queue;
  // Lends the kept queue to the search. The second swap takes it back with the room it gained, so
  // it has to come before the return below.
  route.queue.swap(queue);
  route.expand(p, dest, 0, hx, hy, waypoints);
  route.queue.swap(queue);
  if (waypoints.empty()) return false;

  TrafficRoute::straight_path(x, y, waypoints, cells);
  car.route.clear();
  car.dest_x = static_cast<std::int16_t>(dest.x);
  car.dest_y = static_cast<std::int16_t>(dest.y);
  // Runs from the end, so the first move lands at the back, where route_step starts looking. Cells
  // A, B, C are stored as B to C, then A to B.
  for (std::size_t i = cells.size(); i >= 2; --i) {
    const std::int32_t ax = static_cast<std::int32_t>(cells[i - 2] & 0xFFFF), ay = static_cast<std::int32_t>(cells[i - 2] >> 16);
    const std::int32_t bx = static_cast<std::int32_t>(cells[i - 1] & 0xFFFF), by = static_cast<std::int32_t>(cells[i - 1] >> 16);
    const std::int32_t ddx = bx - ax, ddy = by - ay;
    // The cell's one lane bit is the move itself, so there is nothing to choose and no step is
    // stored.
    if (lanes_at(ax, ay) == lane_bit_of(ddx, ddy)) continue;
    car.route.push_back(make_route_step(ax, ay, ddx, ddy));
  }
  ++plans_made;
  return true;
}

// With crossing set or no car (car_x below 0), a usable site with a kerb is enough. Otherwise the
// divide must not part car and target; side 0 goes with both, so 0 and 2 qualify and 1 and 2 do
// not.
bool TrafficSystem::draw_qualifies(std::int32_t car_x, std::int32_t car_y, bool crossing, std::int32_t tx,
                                   std::int32_t ty, IRng* rng) const {
  if (!trip_site(*map, tx, ty)) return false;
  RoadPoint kerb;
  kerb.x = 0;
  kerb.y = 0;
  if (!kerb_point_for_site(tx, ty, rng, kerb)) return false;
  if (crossing || car_x < 0) return true;
  const int a = divide.side_of(car_x, car_y), b = divide.side_of(tx, ty);
  return !(a != 0 && b != 0 && a != b);
}

// Goes on drawing after the first qualifying cell, looking for one with a high enough level, and
// settles for the last that qualified once counter reaches 100. A map 10 cells wide or less is
// refused because W - 10 divides the draws.
bool TrafficSystem::pick_trip_target(std::int32_t car_x, std::int32_t car_y, IRng& rng, std::int32_t& out_x,
                                     std::int32_t& out_y) const {
  if (map == nullptr || W <= 10 || H <= 10) return false;
  const bool with_car = car_x >= 0 && car_y >= 0;
  // Targets lie between 5 and W - 6, so a car here has none 10 cells away on either axis. With W =
  // 20 and car_x = 10, x would have to be 0 or 20, outside 5 to 14.
  if (with_car && car_x < 15 && car_x > W - 16 && car_y < 15 && car_y > H - 16) return false;
  const std::uint32_t r = (rng.next() & 0x7FFFFFFF) % 10;
  const bool crossing = r == 1;
  const std::int32_t threshold = kThresholds[r];
  auto far_enough = [&](std::int32_t tx, std::int32_t ty) {
    return !with_car || std::abs(tx - car_x) >= kTargetDistance || std::abs(ty - car_y) >= kTargetDistance;
  };

  bool accepted = false;
  bool checked = false;
  std::uint32_t attempts = 0;
  // A byte, so it wraps at 256. A first hit on draw 130 ends the loop on the next pass; one on
  // draw 260 leaves it at 4 and allows up to 96 more draws.
  std::uint8_t counter = 0;
  for (;;) {
    if (!accepted) {
      ++attempts;
      if (attempts > kFeasibilityAttempt && !checked) {
        checked = true;
        bool any = false;
        for (std::int32_t y = 5; y <= H - 6 && !any; ++y) {
          for (std::int32_t x = 5; x <= W - 6 && !any; ++x) {
            any = far_enough(x, y) && draw_qualifies(car_x, car_y, crossing, x, y, nullptr);
          }
        }
        if (!any) return false;
      }
      if (attempts > kFeasibilityAttempt + kGiveUpAfter) return false;
    }
    if (counter >= 100 && accepted) return true;
    std::int32_t tx = 0, ty = 0;
    bool drawn = false;
    for (std::uint32_t redraw = 0; redraw < kGiveUpAfter && !drawn; ++redraw) {
      tx = static_cast<std::int32_t>((rng.next() & 0x7FFFFFFF) % static_cast<std::uint32_t>(W - 10)) + 5;
      ty = static_cast<std::int32_t>((rng.next() & 0x7FFFFFFF) % static_cast<std::uint32_t>(H - 10)) + 5;
      drawn = far_enough(tx, ty);
    }
    if (!drawn) return accepted;
    ++counter;
    if (!draw_qualifies(car_x, car_y, crossing, tx, ty, &rng)) continue;
    accepted = true;
    out_x = tx;
    out_y = ty;
    const Cell* c = map->cell_at(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty));
    const std::int32_t level = c != nullptr ? c->level : 0;
    // The random byte is drawn only when the level beats the threshold. For r = 2 that is 140:
    // level 200 stops here in 200 of 256 cases, while level 120 cannot and stays as the fallback.
    if (threshold < level && static_cast<std::int32_t>(rng.next() & 0xFF) < level) return true;
  }
}

// Goes through sites, four fixed answers for the kerb draw and the kerb spots in order, where
// plan_trip draws at random, and stops at the first acceptable cell.
bool TrafficSystem::trip_target_feasible(std::int32_t x, std::int32_t y, std::int32_t facing, std::uint32_t,
                                         const BlockedPredicate& blocked) const {
  if (map == nullptr || W <= 10 || H <= 10 || !blocked) return false;
  // A generator that always answers one value: the kerb search then starts
  // at the side it names.
  class Fixed final : public IRng {
   public:
    std::uint32_t next() override { return value_; }
    void seed(std::uint32_t s) override { value_ = s; }
    bool get_state(std::uint64_t*) const override { return false; }
    bool set_state(std::uint64_t) override { return false; }

   private:
    std::uint32_t value_ = 0;
  };
  std::int32_t hx = 0, hy = 0;
  facing_heading(facing, hx, hy);
  // Marks the cells already searched from. Heading and blocked cells are fixed for the call, so a
  // second search from the same cell would fail like the first.
  std::vector<std::uint8_t> tried(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
  auto within = [&](std::int32_t px, std::int32_t py) { return px >= 5 && py >= 5 && px <= W - 6 && py <= H - 6; };
  auto try_from = [&](std::int32_t cx, std::int32_t cy) {
    if (!inside(cx, cy) || tried[at(cx, cy)] != 0) return false;
    tried[at(cx, cy)] = 1;
    std::int32_t fx = 0, fy = 0, lx = cx, ly = cy;
    const bool found = map->nearest_lane_cell_if(cx, cy, hx, hy, blocked, fx, fy, lx, ly);
    const std::int32_t rx = found ? fx : lx, ry = found ? fy : ly;
    return rx != x && ry != y && !blocked(rx, ry);
  };
  static constexpr std::int32_t kNx[4] = {1, 0, -1, 0};
  static constexpr std::int32_t kNy[4] = {0, 1, 0, -1};
  for (std::int32_t i = 5; i <= H - 6; ++i) {
    for (std::int32_t j = 5; j <= W - 6; ++j) {
      if (std::abs(x - j) <= 9 && std::abs(y - i) <= 9) continue;
      if (!trip_site(*map, j, i)) continue;
      for (std::uint32_t g = 0; g < 4; ++g) {
        Fixed fixed;
        fixed.seed(g);
        RoadPoint kerb;
        kerb.x = 0;
        kerb.y = 0;
        if (!kerb_point_for_site(j, i, &fixed, kerb)) continue;
        const Cell* k = map->cell_at(static_cast<std::uint32_t>(kerb.x), static_cast<std::uint32_t>(kerb.y));
        bool any_neighbour = false;
        // At such a kerb cell the one-way lane cells beside it are tried instead. The kerb cell
        // itself gets its turn only when there is no such neighbour.
        if (k != nullptr && k->kind == 0 && k->shape == 20) {
          for (int d = 0; d < 4; ++d) {
            const std::int32_t nx = kerb.x + kNx[d], ny = kerb.y + kNy[d];
            if (!within(nx, ny)) continue;
            const Cell* n = map->cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
            if (n == nullptr || n->kind != 0 || (n->road_flags & 2) == 0 || !one_way_shape(n->shape)) continue;
            any_neighbour = true;
            if (try_from(nx, ny)) return true;
          }
        }
        if (!any_neighbour && try_from(kerb.x, kerb.y)) return true;
      }
    }
  }
  return false;
}

void TrafficSystem::standing_vehicle_cells(const EntityStore& store, std::vector<std::uint32_t>& out) const {
  // A mark per entity for the cars left out, all clear between calls: a
  // plan lists the vehicles on every trip, and a fresh store-sized row (and
  // a fresh list of held cars) each time cost as much as the listing.
  thread_local std::vector<std::uint8_t> excluded;
  thread_local std::vector<std::uint32_t> held;
  const std::size_t count = store.entities.size();
  if (excluded.size() < count) excluded.resize(count, 0);
  held.clear();
  if (hold_probe != nullptr) hold_probe->held_car_ids(held);
  const auto mark = [&](std::uint8_t value) {
    for (std::uint32_t id : held) {
      // Held ids count from 1, with 0 for none, while car.entity is an index from 0.
      if (id != 0 && id <= count) excluded[id - 1] = value;
    }
    for (const Car& car : cars) {
      if (car.moving() && car.entity < count) excluded[car.entity] = value;
    }
  };
  mark(1);
  // The vehicles from the store's row, eight entities a step, each one's
  // cell from the row of places (its low half is the cell as pack has it),
  // which lies in index order like the vehicles, instead of from the
  // scattered records.
  const std::uint64_t* const places = store.place_row();
  for (std::size_t i = store.next_marked(EntityStore::kHotVehicle, 0); i < count;
       i = store.next_marked(EntityStore::kHotVehicle, i + 1)) {
    if (excluded[i] == 0) out.push_back(static_cast<std::uint32_t>(places[i]));
  }
  // Clears the marks by the same lists that set them, so held and cars must not change in between.
  // A mark left behind would hide that vehicle from later calls.
  mark(0);
}

void TrafficSystem::route_destinations(std::vector<std::uint32_t>& out) const {
  for (const Car& car : cars) {
    if (!car.route.empty()) out.push_back(pack(car.dest_x, car.dest_y));
  }
}

}  // namespace vyr::core
