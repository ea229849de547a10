// The gangs' cars: creation around the headquarters, parking, the gang-car
// list the journeys draw from, and the unowned street cars of the traffic.

#include <algorithm>
#include <cstdlib>

#include "core/movement/driving_system.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// Puts y in the high and x in the low 16 bits, so cell (3, 2) becomes 0x00020003 and two cells
// compare as one integer.
constexpr std::uint32_t pack(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16 | static_cast<std::uint16_t>(x);
}

bool on_street(const Cell* c) {
  return road_cell(c) || (c != nullptr && c->kind == 0 && (c->shape == 37 || c->shape == 38) && (c->road_flags & 1) != 0);
}

const Cell* map_cell(const CellMap& map, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 ? map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) : nullptr;
}

// Appends to out without clearing it, and takes vehicles whatever their gang, occupant or alive
// state, so one with alive 0 still takes up its cell.
void vehicle_cells(const EntityStore& entities, std::vector<std::uint32_t>& out) {
  for (const Entity& e : entities.entities) {
    if (e.category == kCategoryVehicle) out.push_back(pack(e.x, e.y));
  }
}

bool listed(const std::vector<std::uint32_t>& cells, std::uint32_t cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

// Accepts subtypes 12 and 13 and ignores the occupant, whereas list_free_street_cars takes only an
// empty subtype 13 and does not look at entity_class.
bool Entity::is_street_car(const CellMap& map) const {
  if (category != kCategoryVehicle || (subtype != 12 && subtype != 13) || gang >= 0 || entity_class == 252) return false;
  return on_street(map.cell_at(x, y));
}

std::vector<std::uint32_t> list_free_street_cars(const EntityStore& entities, const CellMap& city) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryVehicle || e.subtype != 13 || e.gang >= 0 || e.occupant != 0) continue;
    if (on_street(city.cell_at(e.x, e.y))) out.push_back(static_cast<std::uint32_t>(i));
  }
  return out;
}

// Pushes to gang_cars and gang_car_watch together, so one position in both vectors means the same
// car. Subtype 13 is taken even without a gang, subtype 12 only with one.
void DrivingSystem::register_gang_car(EntityStore& entities, std::uint64_t index) {
  if (index >= entities.size()) return;
  const Entity& e = entities.entities[index];
  if (e.category != kCategoryVehicle || !(e.subtype == 13 || (e.subtype == 12 && e.gang >= 0))) return;
  gang_cars.push_back(static_cast<std::uint32_t>(index));
  gang_car_watch.push_back(-1);
}

bool DrivingSystem::find_parking(const EntityStore& entities, const CellMap& city, std::int32_t x, std::int32_t y,
                                 std::int32_t& out_x, std::int32_t& out_y, std::int32_t& fallback_x,
                                 std::int32_t& fallback_y) {
  std::vector<std::uint32_t> blocked;
  vehicle_cells(entities, blocked);
  fallback_x = x;
  fallback_y = y;
  return city.nearest_lane_cell(x, y, 0, -1, blocked, out_x, out_y, fallback_x, fallback_y);
}

bool DrivingSystem::park_new_car(EntityStore& entities, const CellMap& city, std::int32_t x, std::int32_t y,
                                 Entity& car, IRng* rng) {
  std::int32_t fx = -1, fy = -1, lx = -1, ly = -1;
  const bool found = find_parking(entities, city, x, y, fx, fy, lx, ly);
  const std::int32_t cx = found ? fx : lx, cy = found ? fy : ly;
  const Cell* c = map_cell(city, cx, cy);
  // The fallback starts as the requested cell, which may lie off the map; the car is then left
  // untouched and no random number is drawn.
  if (c == nullptr) return false;
  entities.set_cell(car, static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy));
  std::int32_t sx = 48, sy = 48;
  std::uint8_t facing = car.facing;
  if (!parking_spot(c->shape & 0x7F, sx, sy, facing)) {
    sx = sy = 48;
    facing = car.facing;
  }
  entities.set_sub(car, static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy));
  car.facing = facing;
  // The value is not used, but the draw advances the generator; dropping it would shift the later
  // draws from it.
  if (rng != nullptr) rng->next();
  return true;
}

void DrivingSystem::repark_idle_cars(EntityStore& entities) {
  // repark_nearby reads shapes through grid_at, so a dirty road grid is rebuilt before the loop.
  if (dirty != 0) rebuild_road_grid();
  for (const std::uint32_t index : gang_cars) {
    if (index >= entities.size()) continue;
    Entity& car = entities.entities[index];
    if (car.gang < 0 || car.alive == 0 || car.occupant != 0) continue;
    if (car_only_drives(entity_id(index))) continue;
    if (!park_in_place(car)) repark_nearby(entities, car);
    entities.refresh_place(car);
  }
}

// Searches square rings outwards from the car's own cell at r 0 to distance 6 and takes the first
// free fit, so a nearer ring wins over a further one. The car stays where it is when false is
// returned.
bool DrivingSystem::repark_nearby(EntityStore& entities, Entity& car) {
  for (std::int32_t r = 0; r <= 6; ++r) {
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      for (std::int32_t dx = -r; dx <= r; ++dx) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        const std::int32_t x = car.x + dx, y = car.y + dy;
        const std::uint8_t byte = grid_at(x, y);
        const std::uint8_t shape = byte & 0x7F;
        // The whole byte is tested for zero before the masked shape: 0x80 passes as shape 0, while
        // a plain 0 is refused.
        if (byte == 0 || !(shape <= 3 || (shape >= 8 && shape <= 11))) continue;
        // The car itself is left out, or its own cell would count as taken at r 0.
        const bool taken = std::any_of(entities.entities.begin(), entities.entities.end(), [&](const Entity& e) {
          return &e != &car && e.category == kCategoryVehicle && e.x == x && e.y == y;
        });
        if (taken) continue;
        std::int32_t sx = 48, sy = 48;
        std::uint8_t facing = 0;
        parking_spot(shape, sx, sy, facing);
        entities.set_place(car, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy));
        car.facing = facing;
        return true;
      }
    }
  }
  return false;
}

void spawn_gang_cars(EntityStore& entities, const CellMap& city, const std::vector<GangRecord>& gangs,
                     const std::vector<int>& targets, int minimum, bool uniform_model, bool lane_placement,
                     const std::vector<std::vector<GangVehicleEntry>>* vehicle_lists, IRng* rng, int maximum) {
  std::vector<std::uint32_t> occupied;
  vehicle_cells(entities, occupied);
  std::uint32_t made = 0;
  for (std::size_t g = 0; g < gangs.size(); ++g) {
    const GangRecord& gang = gangs[g];
    if (gang.active == 0 || gang.hq_x < 0 || gang.hq_y < 0) continue;
    int have = 0;
    for (const Entity& e : entities.entities) {
      if (e.category == kCategoryVehicle && e.subtype == 13 && e.gang == static_cast<std::int32_t>(g)) ++have;
    }
    int want = g < targets.size() ? targets[g] : 0;
    // The maximum is applied last and wins over the minimum: target 0, minimum 3 and maximum 2
    // give 2. With 1 car already there, n is 1.
    want = std::min(std::max(want, minimum), maximum);
    int n = want - have;
    if (n <= 0) continue;
    std::size_t sequence = 0;

    auto create = [&](std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy, std::uint8_t facing) {
      Entity car;
      // made is not reset between gangs, so the tags of one call keep rising and do not repeat.
      // The subtraction wraps as unsigned: g 1 with made 2 gives 0xFDA00012.
      car.tag = static_cast<std::uint32_t>(g * 16 + made) - 0x2600000u;
      car.category = kCategoryVehicle;
      car.subtype = 13;
      car.entity_class = 253;
      car.gang = static_cast<std::int32_t>(g);
      if (uniform_model) {
        car.role = 0;
        car.motion = 9;
      } else {
        static constexpr std::uint16_t kFast[3] = {0, 1, 2};
        static constexpr std::uint16_t kModel[3] = {9, 14, 13};
        // n still counts the car being made, so the remainders run downwards: for n of 3, 2 and 1
        // the models are 9, 13 and 14.
        const int r = n % 3;
        car.role = kFast[r];
        car.motion = kModel[r];
      }
      if (vehicle_lists != nullptr && g < vehicle_lists->size() && sequence < (*vehicle_lists)[g].size()) {
        const GangVehicleEntry& entry = (*vehicle_lists)[g][sequence];
        car.subtype = entry.subtype;
        car.role = entry.subtype == 13 ? entry.fast : 0;
        car.motion = entry.model;
      }
      entities.set_place(car, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy));
      car.facing = facing;
      entities.append(car);
      occupied.push_back(pack(x, y));
      ++made;
      ++sequence;
      --n;
    };

    if (lane_placement) {
      while (n > 0) {
        std::int32_t fx = -1, fy = -1, lx = -1, ly = -1;
        // Scans the store again for each car, so the one just appended blocks its cell for the
        // next.
        const bool found = DrivingSystem::find_parking(entities, city, gang.hq_x, gang.hq_y, fx, fy, lx, ly);
        const std::int32_t cx = found ? fx : lx, cy = found ? fy : ly;
        const Cell* c = map_cell(city, cx, cy);
        // Leaves the lane loop only; the ring search below still tries to place the rest.
        if (c == nullptr) break;
        std::int32_t sx = 48, sy = 48;
        std::uint8_t facing = 0;
        if (!parking_spot(c->shape & 0x7F, sx, sy, facing)) {
          sx = sy = 48;
          facing = 0;
        }
        if (rng != nullptr) rng->next();
        create(cx, cy, sx, sy, facing);
      }
    }
    // Starts at ring 1, so the headquarters cell is not used here, and gives up after ring 12 even
    // if cars are still wanted.
    for (std::int32_t r = 1; r <= 12 && n > 0; ++r) {
      for (std::int32_t dy = -r; dy <= r && n > 0; ++dy) {
        for (std::int32_t dx = -r; dx <= r && n > 0; ++dx) {
          if (std::abs(dx) != r && std::abs(dy) != r) continue;
          const std::int32_t x = gang.hq_x + dx, y = gang.hq_y + dy;
          const Cell* c = map_cell(city, x, y);
          if (!road_cell(c)) continue;
          std::int32_t sx = 48, sy = 48;
          std::uint8_t facing = 0;
          // Unlike the lane placement, a cell without a parking spot is skipped, not filled at its
          // middle; occupied includes the cars made earlier in this call.
          if (!parking_spot(c->shape & 0x7F, sx, sy, facing) || listed(occupied, pack(x, y))) continue;
          create(x, y, sx, sy, facing);
        }
      }
    }
  }
}

}  // namespace vyr::core
