#include "tests/support/save/unsaved_state.h"

namespace vyr::test {
namespace {

using namespace core;

// The person and vehicle fields no block stores. The stored layout's
// unnamed slots are left out: nothing in the game writes them, so both runs
// hold their defaults.
void copy_unsaved(Entity& e, const Entity& from) {
  e.character_kind = from.character_kind;    // no block stores it
  e.unit_code = from.unit_code;              // no block stores it
  e.collected_cash = from.collected_cash;    // no block stores it
  e.channel_count = from.channel_count;      // no block stores it
  e.channel_values = from.channel_values;    // no block stores it
  e.channel_steps = from.channel_steps;      // no block stores it
  e.walk_block = from.walk_block;            // no block stores it
  e.evasion_slot = from.evasion_slot;        // no block stores it
  e.pool_age = from.pool_age;                // no block stores it
  e.in_prison = from.in_prison;              // no block stores it
  e.police_assaults = from.police_assaults;  // no block stores it
  e.arrest_on_sight = from.arrest_on_sight;  // no block stores it
  e.former_gang = from.former_gang;          // no block stores it
  e.sent_home = from.sent_home;              // no block stores it
  e.leave_flag = from.leave_flag;            // no block stores it
  e.loyalty_exempt = from.loyalty_exempt;    // no block stores it
  e.walk_excluded = from.walk_excluded;      // no block stores it
  e.muster_car = from.muster_car;            // no block stores it
  e.assigned_member = from.assigned_member;  // no block stores it
  e.weekly_byte = from.weekly_byte;          // no block stores it
  e.stationary = from.stationary;            // no block stores it
  e.rail_still = from.rail_still;            // no block stores it
  e.discontent = from.discontent;            // no block stores it
  e.in_crew = from.in_crew;                  // no block stores it
  e.workplace_x = from.workplace_x;          // no block stores it
  e.workplace_y = from.workplace_y;          // no block stores it
  e.works_here = from.works_here;            // no block stores it
  e.crew_list = from.crew_list;              // no block stores it
  e.gone = from.gone;                        // no block stores it
  e.silenced = from.silenced;                // no block stores it
  e.burning = from.burning;                  // no block stores it
  e.dead_mark = from.dead_mark;              // no block stores it
  e.knowledge = from.knowledge;              // no block stores it
  e.witness_mark = from.witness_mark;        // no block stores it
  e.juror_mark = from.juror_mark;            // no block stores it
  e.listed_prior = from.listed_prior;        // no block stores it
  e.listed = from.listed;                    // no block stores it
  e.mark_bits = from.mark_bits;              // no block stores it
  e.burn_timer = from.burn_timer;            // no block stores it
  e.burn_dx = from.burn_dx;                  // no block stores it
  e.burn_dy = from.burn_dy;                  // no block stores it
  e.image_leader_flag = from.image_leader_flag;  // no block stores it
  e.imported_person = from.imported_person;      // no block stores it
  e.fall_kind = from.fall_kind;                  // no block stores it
  e.bare_hands = from.bare_hands;                // no block stores it
  e.knife_mode = from.knife_mode;                // no block stores it
  e.nerve = from.nerve;                          // no block stores it
}

}  // namespace

void copy_unsaved_state(const World& from, World& to) {
  // The tick count: a load keeps the rebuilt world's own clock (its speed
  // is stored); the week start counts from that clock.
  const std::int32_t loaded_speed = to.clock.speed;
  to.clock = from.clock;
  to.clock.speed = loaded_speed;
  to.week_start = from.week_start;

  {
    std::vector<Entity>& list = to.entities.entities;
    for (std::size_t i = 0; i < list.size() && i < from.entities.entities.size(); ++i) {
      Entity e = list[i];
      copy_unsaved(e, from.entities.entities[i]);
      to.entities.replace(i, std::move(e));
    }
  }

  // The path search's stamps: a cache, but its counter picks which stamps
  // count as fresh, so the searches of the two runs must share it.
  to.movement.search_stamps = from.movement.search_stamps;
  to.movement.search_parents = from.movement.search_parents;
  to.movement.search_queue = from.movement.search_queue;
  to.movement.stamp_counter = from.movement.stamp_counter;

  // The "[tperf]" timers and counters and the planning budget of the tick.
  to.traffic.perf = from.traffic.perf;
  to.traffic.plan_budget = from.traffic.plan_budget;  // no block stores it
  to.traffic.plans_made = from.traffic.plans_made;    // no block stores it
  to.traffic.last_person_hit = from.traffic.last_person_hit;  // a lookup cache

  // The driving system's run counters: no block stores them.
  to.driving.started = from.driving.started;
  to.driving.done = from.driving.done;
  to.driving.aborted = from.driving.aborted;
  to.driving.recalled = from.driving.recalled;
  to.driving.driverless_moves = from.driving.driverless_moves;
  to.driving.drive_seconds = from.driving.drive_seconds;  // "[tperf]"
  to.driving.route_plans = from.driving.route_plans;      // "[tperf]"
  to.driving.route_expansions = from.driving.route_expansions;  // "[tperf]"
  to.driving.car_steps = from.driving.car_steps;          // "[tperf]"
  to.driving.blocked_steps = from.driving.blocked_steps;  // "[tperf]"
  to.driving.gang_car_watch = from.driving.gang_car_watch;  // no block stores it
  to.driving.gang_cars = from.driving.gang_cars;            // no block stores it

  // The muster system's weekly tallies: no block stores them.
  to.muster.promotions = from.muster.promotions;
  to.muster.demotions = from.muster.demotions;
  to.muster.relinks = from.muster.relinks;
  to.muster.dispatched = from.muster.dispatched;
  to.muster.week_tally = from.muster.week_tally;
  to.muster.last_byte = from.muster.last_byte;

  to.incident_stations.next_case_id = from.incident_stations.next_case_id;  // no block stores it

  // World members no block stores.
  to.police_watch = from.police_watch;
  to.last_patrol_budget = from.last_patrol_budget;
  for (auto& [index, post] : to.post_of) {
    const auto it = from.post_of.find(index);
    if (it == from.post_of.end()) continue;
    post.spot_x = it->second.spot_x;  // the post's spot: no block stores it
    post.spot_y = it->second.spot_y;
    post.spot_sub_x = it->second.spot_sub_x;
    post.spot_sub_y = it->second.spot_sub_y;
  }
  to.voice_requests = from.voice_requests;  // the sound queue of the tick
  to.inbox = from.inbox;
  to.look_timers = from.look_timers;
  to.sightings = from.sightings;
  to.raid_list = from.raid_list;
  to.look_events = from.look_events;  // "v43" empties the queue on every load
  to.fire_requests = from.fire_requests;
  to.fire_dead = from.fire_dead;
  to.rollover_marks = from.rollover_marks;
  to.decay_list = from.decay_list;
  to.pending_clones = from.pending_clones;
  to.free_slots = from.free_slots;
  to.week_stats.extra = from.week_stats.extra;
  to.tick_profile = from.tick_profile;  // timings of the debug profile
  if (to.map && from.map) {
    // The fire marks of the tick, and the blocks' body and fire counts.
    for (std::size_t i = 0; i < to.map->cells.size() && i < from.map->cells.size(); ++i) {
      to.map->cells[i].fire_hit_bits = from.map->cells[i].fire_hit_bits;
    }
    to.map->block_bodies = from.map->block_bodies;
    to.map->block_fire_counts = from.map->block_fire_counts;
  }
  to.reanchor_systems();
}

}  // namespace vyr::test
