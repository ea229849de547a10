// Journeys by car: the requests that start and end them, the probe the
// traffic and the orders ask, and the counters.

#include "core/movement/driving_system.h"

#include <cstdlib>

#include "core/movement/movement_system.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

// Indexed by AbortCause, so the order must follow that enum.
constexpr const char* kCauseNames[6] = {"rider-lost", "car-lost", "walk-overdue",
                                        "trip-overdue", "walk-unroutable", "stale-ids"};

// Subtype 13 counts even without an owner, subtype 12 only when a gang owns it. Callers that need
// an owned car must check the gang themselves.
bool gang_car(const Entity& e) {
  return e.category == kCategoryVehicle && (e.subtype == 13 || (e.subtype == 12 && e.gang >= 0));
}

// A captive can still ride while raid_hold is set; a held, dead, gangless or already seated person
// cannot.
bool rider_capable(const Entity& e) {
  return e.category == kCategoryPerson && e.alive != 0 && e.held == 0 && e.in_vehicle == 0 &&
         (e.captive_flag == 0 || e.raid_hold != 0) && e.gang >= 0;
}

// The first walkable cell at Chebyshev distance 1, then 2.
bool walkable_around(const MovementSystem& movement, std::int32_t x, std::int32_t y, std::int32_t& out_x,
                     std::int32_t& out_y) {
  for (std::int32_t r = 1; r <= 2; ++r) {
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      for (std::int32_t dx = -r; dx <= r; ++dx) {
        // Skips the inside of the square, so distance 2 tests just its 16 outer cells. Within a
        // ring the scan goes row by row from the smallest y and x, and on failure the outputs stay
        // untouched.
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        if (movement.cell_walkable(x + dx, y + dy)) {
          out_x = x + dx;
          out_y = y + dy;
          return true;
        }
      }
    }
  }
  return false;
}

bool walkable_or_around(const MovementSystem& movement, std::int32_t x, std::int32_t y, std::int32_t& out_x,
                        std::int32_t& out_y) {
  if (movement.cell_walkable(x, y)) {
    out_x = x;
    out_y = y;
    return true;
  }
  return walkable_around(movement, x, y, out_x, out_y);
}

// Measures from the entity's sub-position to the centre of the target cell, each axis on its own,
// so the range is a square. From a cell centre, 18 cells away is 1728 units and within 1800; 19
// cells is 1824 and beyond it.
bool within_walk_range(const Entity& e, std::int32_t x, std::int32_t y) {
  const std::int32_t ax = (static_cast<std::int32_t>(e.x) - x) * 96 + e.sub_x - 48;
  const std::int32_t ay = (static_cast<std::int32_t>(e.y) - y) * 96 + e.sub_y - 48;
  return std::abs(ax) <= DrivingSystem::kWalkRange && std::abs(ay) <= DrivingSystem::kWalkRange;
}

bool site_kind(const CellMap& map, std::uint32_t x, std::uint32_t y) {
  const Cell* c = map.cell_at(x, y);
  return c != nullptr && c->kind >= 1 && c->kind <= 11;
}

// A cell on the band has side 0 and never counts as across, so both ends must lie clearly on
// opposite sides.
bool across_divide(const CityDivide& divide, std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  const int a = divide.side_of(ax, ay);
  const int b = divide.side_of(bx, by);
  return a != 0 && b != 0 && a != b;
}

// The car's occupant is cleared only if it is this rider, so another person's claim on the car
// survives; the rider's own link is dropped in any case.
void cut_links(EntityStore& entities, Entity& rider, std::uint32_t rider_id, Entity* car) {
  if (car != nullptr && car->occupant == rider_id) entities.set_occupant(*car, 0);
  rider.vehicle = 0;
}

// The crew head of a rider: the last lieutenant or crew head met on the
// way up his chain of commanders.
std::uint32_t crew_head(const EntityStore& entities, std::uint64_t rider) {
  const Entity& p = entities.entities[rider];
  const std::uint32_t own = entity_id(rider);
  std::uint32_t head = (p.subtype == 28 || p.subtype == 31) ? own : 0;
  std::uint32_t id = p.commander;
  // The climb stops after seven commanders, which also ends a loop in the chain that does not pass
  // through the rider. A later match replaces an earlier one: a rider under a 28 who is himself
  // under a 31 gets the 31. The result is 0 when neither the rider nor anyone reached qualifies.
  for (int step = 0; step < 7; ++step) {
    if (id == 0 || id == own) break;
    const Entity* c = entities.find(id);
    if (c == nullptr || c->category != kCategoryPerson || c->alive == 0) break;
    if (c->subtype == 28 || c->subtype == 31) head = id;
    id = c->commander;
  }
  return head;
}

}  // namespace

bool drive_debug_enabled() {
  static const bool on = std::getenv("VYR_DRIVE_DEBUG") != nullptr;
  return on;
}

bool DrivingSystem::debug_enabled() { return drive_debug_enabled(); }

int DrivingSystem::holder_of(int car_index) const {
  // Entity ids are the index plus one. The result is the journey's blocked count, so 0 can mean a
  // car that is held but not blocked as well as one without a journey.
  const auto id = static_cast<std::uint32_t>(car_index + 1);
  for (const Journey& j : journeys) {
    if (j.car == id) return j.blocked;
  }
  return 0;
}

void DrivingSystem::held_car_cells(std::vector<std::uint32_t>& out) const {
  for (const Journey& j : journeys) {
    // Only driving and alighting journeys have a reserved kerb cell; it is packed with y in the
    // high 16 bits and x in the low 16.
    if (j.stage == 2 || j.stage == 3) out.push_back(static_cast<std::uint32_t>(j.park_y) << 16 | j.park_x);
  }
}

void DrivingSystem::held_car_ids(std::vector<std::uint32_t>& out) const {
  for (const Journey& j : journeys) {
    // The values handed out are entity indices, one less than the ids stored in the journeys.
    if ((j.stage == 2 || j.stage == 3) && j.car != 0) out.push_back(j.car - 1);
  }
}

bool DrivingSystem::has_journey(std::uint64_t person) const {
  const std::uint32_t id = entity_id(person);
  for (const Journey& j : journeys) {
    if (j.person == id) return true;
  }
  return false;
}

// Matches journeys without a person, as end_journey_at_rollover leaves them when it takes the
// rider out of a moving car.
bool DrivingSystem::car_only_drives(std::uint32_t car_id) const {
  for (const Journey& j : journeys) {
    if (j.person == 0 && j.car == car_id) return true;
  }
  return false;
}

void DrivingSystem::refresh() {
  if (dirty != 0) rebuild_road_grid();
}

bool DrivingSystem::beyond_walk_range(const Entity& person, const Entity& car, std::uint32_t x,
                                      std::uint32_t y) const {
  if (map == nullptr) return false;
  const auto tx = static_cast<std::int32_t>(x), ty = static_cast<std::int32_t>(y);
  // The person's own distance counts only when the destination is a site cell; for other cells the
  // car's distance decides. A destination in range still needs a car when the band lies between it
  // and the person. request_journey applies the same rule, so the two must change together.
  const bool near = site_kind(*map, x, y) && within_walk_range(person, tx, ty);
  if (!near && !within_walk_range(car, tx, ty)) return true;
  return across_divide(divide, person.x, person.y, tx, ty);
}

// Picks the closest usable car of the rider's gang and starts the walk to it. It refuses when the
// rider already has a journey, when x is 0xFFFF, when no car qualifies, or when the trip is short
// enough to walk.
bool DrivingSystem::request_journey(EntityStore& entities, std::uint64_t p, std::uint16_t x, std::uint16_t y,
                                    MovementSystem& movement, bool any_car) {
  if (map == nullptr) return false;
  refresh();
  if (p >= entities.size()) return false;
  Entity& rider = entities.entities[p];
  if (!rider_capable(rider) || has_journey(p) || x == 0xFFFF) return false;
  std::int32_t sx = 0, sy = 0;
  // The start cell is the rider's own or a walkable one within two cells; the connection test
  // below needs a walkable start.
  if (!walkable_or_around(movement, rider.x, rider.y, sx, sy)) return false;

  const std::uint32_t rider_id = entity_id(p);
  const std::uint32_t head = any_car ? 0 : crew_head(entities, p);
  std::int64_t best = -1;
  std::int32_t best_d = kFarthestCar;
  // Only vehicles can be the car: the row of state bytes picks them, in
  // index order, without reading the persons' records.
  for (std::size_t i = entities.next_marked(EntityStore::kHotVehicle, 0); i < entities.size();
       i = entities.next_marked(EntityStore::kHotVehicle, i + 1)) {
    const Entity& c = entities.entities[i];
    if (!gang_car(c) || c.alive == 0 || c.gang != rider.gang || c.occupant != 0) continue;
    if (!any_car) {
      const std::uint32_t member = c.assigned_member;
      // Unassigned cars are skipped before the comparison; otherwise a rider without a crew head,
      // whose head is 0, would match a car whose member is 0.
      if (member == 0 || member == 0xFFFFFFFFu) continue;
      if (member != rider_id && member != head) continue;
    }
    const std::int32_t d = std::max(std::abs(static_cast<std::int32_t>(c.x) - rider.x),
                                    std::abs(static_cast<std::int32_t>(c.y) - rider.y));
    // Being strict, this takes cars at most 45 cells away and lets the lower index win a tie. It
    // also spares the connection test for cars that could not win.
    if (d >= best_d) continue;
    std::int32_t gx = 0, gy = 0;
    if (!walkable_or_around(movement, c.x, c.y, gx, gy) || !movement.connected(sx, sy, gx, gy)) continue;
    best = static_cast<std::int64_t>(i);
    best_d = d;
  }
  if (best < 0) return false;
  Entity& car = entities.entities[static_cast<std::size_t>(best)];

  // Judged against the chosen car alone: if that one stands within range of the destination, the
  // request fails without trying another car.
  const bool near = (site_kind(*map, x, y) && within_walk_range(rider, x, y)) || within_walk_range(car, x, y);
  if (near && !across_divide(divide, rider.x, rider.y, x, y)) return false;

  return begin_journey(entities, p, static_cast<std::uint64_t>(best), sx, sy, x, y, movement);
}

// The caller names the car, so gang, crew assignment, distance and walking range are not checked
// here. An unreachable car is refused only when walk_to fails in begin_journey.
bool DrivingSystem::request_journey_with_car(EntityStore& entities, std::uint64_t p, std::uint64_t c,
                                             std::uint16_t x, std::uint16_t y, MovementSystem& movement) {
  if (map == nullptr) return false;
  refresh();
  if (p >= entities.size() || c >= entities.size()) return false;
  Entity& rider = entities.entities[p];
  Entity& car = entities.entities[c];
  if (rider.category != kCategoryPerson || rider.alive == 0 || rider.held != 0 || rider.in_vehicle != 0) return false;
  if (car.category != kCategoryVehicle || car.alive == 0 || car.subtype != 13 || car.occupant != 0) return false;
  if (has_journey(p) || x == 0xFFFF) return false;
  std::int32_t sx = rider.x, sy = rider.y;
  if (!movement.cell_walkable(rider.x, rider.y) && !walkable_around(movement, rider.x, rider.y, sx, sy)) return false;
  return begin_journey(entities, p, c, sx, sy, x, y, movement);
}

bool DrivingSystem::begin_journey(EntityStore& entities, std::uint64_t p, std::uint64_t c, std::int32_t sx,
                                  std::int32_t sy, std::uint16_t x, std::uint16_t y, MovementSystem& movement) {
  Entity& rider = entities.entities[p];
  Entity& car = entities.entities[c];
  // The walk must start from a walkable cell, so a rider standing elsewhere is first put in the
  // middle of the start cell the caller found.
  if (!movement.cell_walkable(rider.x, rider.y)) {
    entities.set_place(rider, static_cast<std::uint16_t>(sx), static_cast<std::uint16_t>(sy), 48, 48);
    entities.note_place_written(p);
  }
  std::int32_t gx = 0, gy = 0;
  if (!walkable_or_around(movement, car.x, car.y, gx, gy)) return false;
  movement.ensure_walker(p);
  if (!movement.walk_to(p, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy))) return false;
  // The links are written only after walk_to has accepted the route, so a refused walk leaves no
  // car occupied and no journey behind. From here on the occupant keeps other requests from
  // choosing this car.
  entities.set_occupant(car, entity_id(p));
  rider.vehicle = entity_id(c);
  Journey j;
  j.person = entity_id(p);
  j.car = entity_id(c);
  j.dest_x = x;
  j.dest_y = y;
  journeys.push_back(std::move(j));
  ++started;
  return true;
}

bool DrivingSystem::recall_journey(std::uint64_t p, std::uint16_t x, std::uint16_t y, EntityStore& entities,
                                   MovementSystem& movement) {
  const std::uint32_t id = entity_id(p);
  for (std::size_t k = 0; k < journeys.size(); ++k) {
    const Journey j = journeys[k];
    if (j.person != id) continue;
    // Only a rider still walking to his car can be recalled, and not for the destination he
    // already has; in both cases the journey goes on unchanged.
    if (j.stage != 0 || (x == j.dest_x && y == j.dest_y)) return false;
    if (p < entities.size()) cut_links(entities, entities.entities[p], id, entities.find(j.car));
    movement.cancel_walk(p);
    ++recalled;
    if (drive_debug_enabled()) {
      sim_log("journey recall: #%zu fetch for (%u,%u) dropped (re-tasked to (%u,%u))", static_cast<std::size_t>(p),
              static_cast<unsigned>(j.dest_x), static_cast<unsigned>(j.dest_y), static_cast<unsigned>(x),
              static_cast<unsigned>(y));
    }
    journeys.erase(journeys.begin() + static_cast<std::ptrdiff_t>(k));
    return true;
  }
  return false;
}

// Works at any stage, unlike recall_journey, and also takes the rider out of the vehicle. Stopping
// at the first match is enough because the requests refuse a person who already has a journey. The
// car is released where it stands, without parking.
void DrivingSystem::drop_journeys_of(EntityStore& entities, std::uint64_t p, MovementSystem& movement) {
  const std::uint32_t id = entity_id(p);
  for (std::size_t k = 0; k < journeys.size(); ++k) {
    if (journeys[k].person != id) continue;
    if (p < entities.size()) {
      Entity& rider = entities.entities[p];
      cut_links(entities, rider, id, entities.find(journeys[k].car));
      entities.set_in_vehicle(rider, 0);
    }
    movement.cancel_walk(p);
    journeys.erase(journeys.begin() + static_cast<std::ptrdiff_t>(k));
    return;
  }
}

// Frees the rider for the new week, while the car's fate depends on the stage: a driving car goes
// on alone, an alighting one is parked, and an earlier stage is simply dropped. A missing or
// retired car ends the journey too.
bool DrivingSystem::end_journey_at_rollover(EntityStore& entities, std::uint64_t p, MovementSystem& movement) {
  if (p >= entities.size()) return false;
  const std::uint32_t id = entity_id(p);
  bool found = false;
  for (std::size_t k = 0; k < journeys.size(); ++k) {
    Journey& j = journeys[k];
    if (j.person != id) continue;
    found = true;
    Entity* car = entities.find(j.car);
    bool keep = false;
    if (car != nullptr) {
      if (car->occupant == id) entities.set_occupant(*car, 0);
      const bool retired = car->retired_vehicle();
      if (!retired && j.stage == 2) {
        // With person 0 the entry keeps its route and kerb reservation but no longer matches the
        // rider, so has_journey turns false for him.
        j.person = 0;
        keep = true;
      } else if (!retired && j.stage == 3) {
        park_after_journey(j, entities);
      }
    }
    // The erase comes after parking because j refers into the vector; the loop ends right after
    // it, so the shifted entries are not visited.
    if (!keep) journeys.erase(journeys.begin() + static_cast<std::ptrdiff_t>(k));
    break;
  }
  // Runs even when no journey was found, which clears stale vehicle links; the return value tells
  // the two cases apart.
  Entity& rider = entities.entities[p];
  rider.vehicle = 0;
  entities.set_in_vehicle(rider, 0);
  movement.cancel_walk(p);
  return found;
}

// Binds to a new city and drops the running journeys without ending them one by one, so the links
// between people and vehicles are wiped across the whole store to match.
void DrivingSystem::reset(EntityStore& entities, const CellMap* city) {
  map = city;
  dirty = 1;
  journeys.clear();
  started = done = aborted = recalled = 0;
  for (std::int32_t& c : abort_causes) c = 0;
  driverless_moves = 0;
  for (Entity& e : entities.entities) {
    if (e.category == kCategoryPerson) {
      entities.set_in_vehicle(e, 0);
      e.vehicle = 0;
    } else if (e.category == kCategoryVehicle) {
      entities.set_occupant(e, 0);
    }
  }
  rebuild_road_grid();
  gang_cars.clear();
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.entity_class == 252 || !gang_car(e)) continue;
    // gang_car accepts subtype 13 without an owner, so unowned street cars are filtered out here;
    // they would otherwise be listed as gang cars.
    if (e.subtype == 13 && e.gang < 0 && map != nullptr && e.is_street_car(*map)) continue;
    gang_cars.push_back(static_cast<std::uint32_t>(i));
  }
  // Runs parallel to gang_cars, so the two must keep the same length and order.
  gang_car_watch.assign(gang_cars.size(), -1);
}

// Counts and logs only; removing the journey and freeing rider and car is left to the caller. A
// cause outside 0 to 5 raises the total but none of the per-cause counters.
void DrivingSystem::log_abort(int cause, const Journey& j, const EntityStore& entities) {
  ++aborted;
  if (cause >= 0 && cause <= 5) ++abort_causes[cause];
  if (!drive_debug_enabled()) return;
  const Entity* rider = entities.find(j.person);
  const Entity* car = entities.find(j.car);
  // A rider or car that can no longer be found is printed at (-1,-1).
  sim_log("journey abort: %s stage %d age %d person (%d,%d) car (%d,%d) dest (%u,%u) route-left %zu",
          cause >= 0 && cause <= 5 ? kCauseNames[cause] : "?", static_cast<int>(j.stage), j.age,
          rider != nullptr ? static_cast<int>(rider->x) : -1, rider != nullptr ? static_cast<int>(rider->y) : -1,
          car != nullptr ? static_cast<int>(car->x) : -1, car != nullptr ? static_cast<int>(car->y) : -1,
          static_cast<unsigned>(j.dest_x), static_cast<unsigned>(j.dest_y), j.route.size());
}

}  // namespace vyr::core
