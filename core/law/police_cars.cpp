// The police car crews' rounds: each crew leader picks a cell of his patrol
// area and drives there with his crew, or walks when it is near, waiting
// while his men still walk.

#include <algorithm>
#include <cstdlib>

#include "core/law/police_force.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Measured in cells as the larger of the two axis distances.
constexpr std::int64_t kWalkingRange = 11;

const Order* patrol_order(OrderSystem& orders, std::uint64_t index) {
  const Order* o = orders.current_order(index);
  return o != nullptr && o->kind == order_kind::kPatrol ? o : nullptr;
}

bool on_foot(const Entity& e) { return e.alive != 0 && !in_custody(e) && e.in_vehicle == 0; }

}  // namespace

// The first run after a deployment rebuilds the rides from the officers' orders, as cars_parked
// asks. After that each ride advances on its own: choose a cell, drive or walk there, then choose
// again. A ride is left alone while its leader's journey lasts.
void World::tick_police_cars(std::int32_t multiplier) {
  std::vector<Entity>& all = entities.entities;
  if (cars_parked != 0) {
    cars_parked = 0;
    police_rides.clear();
    // Leaders are gathered before crews, since a man may come before his leader in post_of. A
    // leader's order has no target entity and holds the car's id in amount; a man's order names
    // the leader's id.
    for (const auto& [index, post] : post_of) {
      if (post.duty != PostDuty::car_patrol || index >= all.size()) continue;
      const Order* o = patrol_order(orders, index);
      if (o == nullptr || o->target_entity != 0) continue;
      PoliceCarTrip trip;
      trip.leader = static_cast<std::uint32_t>(index);
      trip.car = static_cast<std::uint32_t>(std::max(o->amount, 0));
      police_rides.push_back(trip);
    }
    for (const auto& [index, post] : post_of) {
      if (post.duty != PostDuty::car_patrol || index >= all.size()) continue;
      const Order* o = patrol_order(orders, index);
      if (o == nullptr || o->target_entity == 0) continue;
      for (PoliceCarTrip& trip : police_rides) {
        if (entity_id(trip.leader) == o->target_entity) {
          trip.crew.push_back(static_cast<std::uint32_t>(index));
          break;
        }
      }
    }
  }
  if (police_rides.empty() || !rng) return;
  IRng& r = *rng;
  for (PoliceCarTrip& trip : police_rides) {
    // trip.car is an id, one above the entity index, so an id equal to the size is still valid. A
    // leader without a car has 0 here and makes no rounds.
    if (trip.leader >= all.size() || trip.car == 0 || trip.car > all.size() || driving.has_journey(trip.leader)) continue;
    // Stale indices must go before the loops below use them to index the entities.
    std::erase_if(trip.crew, [&](std::uint32_t i) { return i >= all.size(); });
    Entity& leader = all[trip.leader];
    // The journey is over at this point, so men still in this car get out where the leader is.
    // This comes before the leader's own checks, so they get out even if he is dead or in custody.
    for (const std::uint32_t i : trip.crew) {
      Entity& man = all[i];
      if (man.in_vehicle == 0 || man.vehicle != trip.car) continue;
      entities.set_in_vehicle(man, 0);
      man.vehicle = 0;
      man.x = leader.x;
      man.y = leader.y;
      man.sub_x = leader.sub_x;
      man.sub_y = leader.sub_y;
      movement.ensure_walker(i);
    }
    const Order* patrol = patrol_order(orders, trip.leader);
    if (patrol == nullptr || !on_foot(leader)) continue;
    if (trip.state == PoliceCarTrip::kDriving) {
      // A leader at (92, 51) bound for (100, 40) is 8 and 11 cells off; the larger is 11, so he
      // walks the rest. Farther away, he chooses a new cell.
      const bool near = std::max(std::llabs(static_cast<std::int64_t>(leader.x) - trip.dest_x),
                                 std::llabs(static_cast<std::int64_t>(leader.y) - trip.dest_y)) <= kWalkingRange;
      trip.state = near && movement.walk_to(trip.leader, trip.dest_x, trip.dest_y) ? PoliceCarTrip::kWalking
                                                                                   : PoliceCarTrip::kChoose;
      continue;
    }
    if (trip.state == PoliceCarTrip::kWalking) {
      if (!movement.walk_finished(trip.leader)) continue;
      trip.state = PoliceCarTrip::kChoose;
    }
    if (trip.pause > 0) {
      trip.pause = static_cast<std::uint8_t>(std::max(0, trip.pause - multiplier));
      continue;
    }
    const bool waiting = std::any_of(trip.crew.begin(), trip.crew.end(), [&](std::uint32_t i) {
      return on_foot(all[i]) && movement.walking(i);
    });
    if (waiting) {
      // Gives 48 to 111 ticks, which fits the byte, before the crew is looked at again.
      trip.pause = static_cast<std::uint8_t>((r.next() & 63) + 48);
      continue;
    }
    int x = 0, y = 0;
    if (!random_marked_cell(patrol->payload, movement, r, x, y)) continue;
    trip.dest_x = static_cast<std::uint16_t>(x);
    trip.dest_y = static_cast<std::uint16_t>(y);
    const Entity& car = all[trip.car - 1];
    // If the cell is within walking range or the journey is refused, the leader tries to walk
    // instead. If that fails too, the state stays kChoose for the next tick.
    if (driving.beyond_walk_range(leader, car, trip.dest_x, trip.dest_y) &&
        driving.request_journey_with_car(entities, trip.leader, trip.car - 1, trip.dest_x, trip.dest_y, movement)) {
      trip.state = PoliceCarTrip::kDriving;
      // Men are put in the car at once, wherever they stand. Those dead, in custody or without a
      // patrol order as their current one stay behind.
      for (const std::uint32_t i : trip.crew) {
        Entity& man = all[i];
        const Order* o = orders.current_order(i);
        if (man.alive == 0 || in_custody(man) || o == nullptr || o->kind != order_kind::kPatrol) continue;
        entities.set_in_vehicle(man, 1);
        man.vehicle = trip.car;
      }
    } else if (movement.walk_to(trip.leader, trip.dest_x, trip.dest_y)) {
      trip.state = PoliceCarTrip::kWalking;
    }
  }
}

}  // namespace vyr::core
