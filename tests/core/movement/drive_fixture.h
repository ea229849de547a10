/*
 * Joins a test city, an entity store and the movement, pavement, traffic and driving systems into
 * one small world. Tests add persons and cars first, then call bind, which links the systems to
 * each other and builds their state from the store, and tick after that. The systems keep pointers
 * to sibling members, so a bound world must not be moved or copied.
 */
#pragma once
// A road grid with the walkers, the traffic and the journeys bound to it,
// ticked in the World's order.
#include <cstdint>

#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"
#include "core/world/vehicle_aux.h"
#include "tests/support/world/road_city.h"

namespace vyr::test {

struct DriveWorld {
  explicit DriveWorld(TestCity c) : city(std::move(c)) {}

  // Edits to the city belong before this call, since the map is made from it here.
  void bind() {
    map = city.map();
    movement.map = &map;
    movement.pavement = &pavement;
    movement.traffic = &traffic;
    movement.entities = &store;
    traffic.map = &map;
    traffic.movement = &movement;
    traffic.hold_probe = &driving;
    traffic.driving = &driving;
    traffic.rebuild(store, map);
    driving.traffic = &traffic;
    movement.bind_entities(store);
    pavement.bind(store, map, movement);
    driving.reset(store, &map);
  }

  // Gives the member's index in the store; links between entities hold entity_id of it instead.
  std::size_t add_member(std::uint16_t x, std::uint16_t y, std::int32_t gang = 0, std::uint8_t subtype = 29) {
    core::Entity e;
    e.category = core::kCategoryPerson;
    e.subtype = subtype;
    e.gang = gang;
    e.x = x;
    e.y = y;
    e.sub_x = 48;
    e.sub_y = 48;
    store.append(e);
    const std::size_t i = store.size() - 1;
    movement.ensure_walker(i);
    return i;
  }

  // A gang car assigned to a member (id; 0 none).
  std::size_t add_car(std::uint16_t x, std::uint16_t y, std::int32_t gang = 0, std::uint32_t member = 0) {
    core::Entity e;
    e.category = core::kCategoryVehicle;
    e.subtype = 13;
    e.entity_class = 253;
    e.gang = gang;
    e.x = x;
    e.y = y;
    e.sub_x = 48;
    e.sub_y = 48;
    e.assigned_member = member;
    store.append(e);
    return store.size() - 1;
  }

  core::Entity& at(std::size_t i) { return store.entities[i]; }

  void tick(std::int32_t m = 1) {
    traffic.tick(store, &rng, m);
    // An empty door table goes in as null, the case where boarding takes sixteen ticks.
    driving.tick(store, movement, m, doors.empty() ? nullptr : &doors, &rng);
    movement.tick(store, &rng, m);
  }

  // Ticks until no journey is left or the bound runs out; the ticks used.
  int run_journeys(int bound) {
    for (int t = 0; t < bound; ++t) {
      if (driving.journeys.empty()) return t;
      tick();
    }
    // A journey that ends on the last allowed tick also gives bound, so callers check for less.
    return bound;
  }

  TestCity city;
  core::CellMap map;
  core::EntityStore store;
  core::MovementSystem movement;
  core::PavementSystem pavement;
  core::TrafficSystem traffic;
  core::DrivingSystem driving;
  core::VehicleAuxTable doors;
  core::DefaultRng rng{5};
};

}  // namespace vyr::test
