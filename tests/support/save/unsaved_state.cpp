#include "tests/support/save/unsaved_state.h"

namespace vyr::test {
namespace {

using namespace core;

// The entity fields the base blocks carry, taken back from the load.
void keep_loaded(Entity& e, const Entity& loaded) {
  e.x = loaded.x;
  e.y = loaded.y;
  e.sub_x = loaded.sub_x;
  e.sub_y = loaded.sub_y;
  e.facing = loaded.facing;
  e.frame = loaded.frame;
  e.frame_timer = loaded.frame_timer;
  e.sprite_action = loaded.sprite_action;
  e.body_state = loaded.body_state;
  e.alive = loaded.alive;
  e.wage = loaded.wage;
  e.gang = loaded.gang;
  e.carried_cash = loaded.carried_cash;
  e.notoriety = loaded.notoriety;
  e.loyalty_level = loaded.loyalty_level;
  e.wanted = loaded.wanted;
  e.captive_flag = loaded.captive_flag;
  e.held = loaded.held;
  e.muster_state = loaded.muster_state;
  e.commander = loaded.commander;
  e.subtype = loaded.subtype;
  e.weekly_value = loaded.weekly_value;
  e.in_vehicle = loaded.in_vehicle;
  e.vehicle = loaded.vehicle;
  e.occupant = loaded.occupant;
  e.patrol_area = loaded.patrol_area;
  e.followers = loaded.followers;
  e.followers_gathered = loaded.followers_gathered;
  e.leader_id = loaded.leader_id;
  e.look_counter = loaded.look_counter;
  e.seen_timer = loaded.seen_timer;
  e.watch_list = loaded.watch_list;
  e.watch_count = loaded.watch_count;
  e.walker = loaded.walker;
  e.misc_byte_q = loaded.misc_byte_q;
  e.falling = loaded.falling;
  e.misc_byte_q2 = loaded.misc_byte_q2;
  e.threat_id = loaded.threat_id;
  e.territory_gang = loaded.territory_gang;
  e.crew_slot = loaded.crew_slot;
}

void keep_loaded(MovementSystem::Walker& w, const MovementSystem::Walker& loaded) {
  w.entity = loaded.entity;
  w.mode = loaded.mode;
  w.timer = loaded.timer;
  w.step_dx = loaded.step_dx;
  w.step_dy = loaded.step_dy;
  w.step_x = loaded.step_x;
  w.step_y = loaded.step_y;
  w.anim_clock = loaded.anim_clock;
  w.active = loaded.active;
  w.finished = loaded.finished;
  w.arrived = loaded.arrived;
  w.held = loaded.held;
  w.hold_memory = loaded.hold_memory;
  w.goal_x = loaded.goal_x;
  w.goal_y = loaded.goal_y;
  w.plan_stage = loaded.plan_stage;
  w.cell_path = loaded.cell_path;
  w.hurry = loaded.hurry;
  w.crossing = loaded.crossing;
}

void keep_loaded(Order& o, const Order& loaded) {
  o.kind = loaded.kind;
  o.flags = loaded.flags;
  o.target_x = loaded.target_x;
  o.target_y = loaded.target_y;
  o.target_sub_x = loaded.target_sub_x;
  o.target_sub_y = loaded.target_sub_y;
  o.target_tag = loaded.target_tag;
  o.target_entity = loaded.target_entity;
  o.amount = loaded.amount;
  o.men = loaded.men;
  o.radius = loaded.radius;
  o.setup_class = loaded.setup_class;
  o.setup_type = loaded.setup_type;
  o.payload = loaded.payload;
}

void keep_loaded(OrderSlot& s, const OrderSlot& loaded) {
  s.entity = loaded.entity;
  s.home_x = loaded.home_x;
  s.home_y = loaded.home_y;
  s.walking = loaded.walking;
  s.cooldown = loaded.cooldown;
  s.walk_goal_x = loaded.walk_goal_x;
  s.walk_goal_y = loaded.walk_goal_y;
  s.arrived_short = loaded.arrived_short;
  s.wait_counter = loaded.wait_counter;
  s.step_counter = loaded.step_counter;
  s.serial = loaded.serial;
  s.route_failed = loaded.route_failed;
  if (s.current.has_value() != loaded.current.has_value()) {
    s.current = loaded.current;
  } else if (s.current) {
    keep_loaded(*s.current, *loaded.current);
  }
  if (s.queue.size() != loaded.queue.size()) {
    s.queue = loaded.queue;
  } else {
    for (std::size_t q = 0; q < s.queue.size(); ++q) keep_loaded(s.queue[q], loaded.queue[q]);
  }
}

void keep_loaded(TrafficSystem::Car& car, const TrafficSystem::Car& loaded) {
  car.entity = loaded.entity;
  car.x = loaded.x;
  car.y = loaded.y;
  car.dir_dx = loaded.dir_dx;
  car.dir_dy = loaded.dir_dy;
  car.pend_dx = loaded.pend_dx;
  car.pend_dy = loaded.pend_dy;
  car.speed = loaded.speed;
  car.blocked = loaded.blocked;
  car.parked = loaded.parked;
  car.turn_lane = loaded.turn_lane;
}

void keep_loaded(DrivingSystem::Journey& j, const DrivingSystem::Journey& loaded) {
  j.person = loaded.person;
  j.car = loaded.car;
  j.dest_x = loaded.dest_x;
  j.dest_y = loaded.dest_y;
  j.park_x = loaded.park_x;
  j.park_y = loaded.park_y;
  j.stage = loaded.stage;
  j.route = loaded.route;
  j.door_timer = loaded.door_timer;
  j.age = loaded.age;
}

// A list whose records the blocks carry in part: the source's records with
// the loaded parts put back; a list of another length is the load's.
template <class T>
void merge_list(std::vector<T>& out, const std::vector<T>& from, const std::vector<T>& loaded) {
  if (from.size() != loaded.size()) {
    out = loaded;
    return;
  }
  out = from;
  for (std::size_t i = 0; i < out.size(); ++i) keep_loaded(out[i], loaded[i]);
}

}  // namespace

void copy_unsaved_state(const World& from, World& to) {
  // The clock: a load keeps the rebuilt world's ticks.
  to.clock = from.clock;
  to.week_start = from.week_start;

  // Entity fields of the version blocks and members no block saves.
  {
    std::vector<Entity>& list = to.entities.entities;
    for (std::size_t i = 0; i < list.size() && i < from.entities.entities.size(); ++i) {
      Entity e = from.entities.entities[i];
      keep_loaded(e, list[i]);
      to.entities.replace(i, std::move(e));
    }
    to.entities.position_keys = from.entities.position_keys;
    to.entities.position_stamps = from.entities.position_stamps;
  }

  // The movement system beside its walkers' saved fields: its generator
  // ("v59"), the walkers' later bytes ("v17" to "v82") and its caches.
  {
    const std::vector<MovementSystem::Walker> loaded = to.movement.walkers;
    const std::vector<std::int32_t> index = to.movement.walker_index;
    to.movement = from.movement;
    merge_list(to.movement.walkers, from.movement.walkers, loaded);
    to.movement.walker_index = index;
  }
  // The order system beside its slots and captives.
  {
    const std::vector<OrderSlot> slots = to.orders.slots;
    const std::vector<std::int32_t> index = to.orders.slot_index;
    const std::vector<Captive> loaded_captives = to.orders.captives;
    std::vector<GangAct> acts = to.orders.gang_acts;
    to.orders = from.orders;
    to.orders.gang_acts = std::move(acts);
    merge_list(to.orders.slots, from.orders.slots, slots);
    to.orders.slot_index = index;
    for (std::size_t k = 0; k < to.orders.captives.size() && k < loaded_captives.size(); ++k) {
      to.orders.captives[k].holder = loaded_captives[k].holder;
      to.orders.captives[k].captive = loaded_captives[k].captive;
    }
    if (to.orders.captives.size() != loaded_captives.size()) to.orders.captives = loaded_captives;
  }
  {
    const std::vector<PavementSystem::AmbientWalker> loaded = to.pavement.walkers;
    to.pavement = from.pavement;
    to.pavement.walkers = loaded;
  }
  {
    const std::vector<TrafficSystem::Car> loaded = to.traffic.cars;
    to.traffic = from.traffic;
    merge_list(to.traffic.cars, from.traffic.cars, loaded);
  }
  {
    const std::vector<DrivingSystem::Journey> loaded = to.driving.journeys;
    to.driving = from.driving;
    merge_list(to.driving.journeys, from.driving.journeys, loaded);
  }
  {
    const std::vector<MusterRecord> loaded = to.muster.musters;
    const std::int32_t serial = to.muster.next_serial;
    to.muster = from.muster;
    to.muster.musters = loaded;
    to.muster.next_serial = serial;
  }

  // Systems no base block carries.
  to.rail = from.rail;
  to.raids = from.raids;
  to.incident_stations = from.incident_stations;
  to.police_watch = from.police_watch;
  to.police_rides = from.police_rides;
  to.last_patrol_budget = from.last_patrol_budget;
  to.cars_parked = from.cars_parked;
  for (auto& [index, post] : to.post_of) {
    const auto it = from.post_of.find(index);
    if (it == from.post_of.end()) continue;
    post.spot_x = it->second.spot_x;
    post.spot_y = it->second.spot_y;
    post.spot_sub_x = it->second.spot_sub_x;
    post.spot_sub_y = it->second.spot_sub_y;
  }
  to.voice_requests = from.voice_requests;
  to.inbox = from.inbox;
  to.look_timers = from.look_timers;
  to.sightings = from.sightings;
  to.raid_list = from.raid_list;
  to.look_events = from.look_events;
  to.fire_requests = from.fire_requests;
  to.fire_dead = from.fire_dead;
  to.body_flags = from.body_flags;
  to.rollover_marks = from.rollover_marks;
  to.decay_list = from.decay_list;
  to.news_digest = from.news_digest;
  to.pending_clones = from.pending_clones;
  to.free_slots = from.free_slots;
  to.removed_ids = from.removed_ids;
  to.week_stats.defections = from.week_stats.defections;
  to.week_stats.collect_serves = from.week_stats.collect_serves;
  to.week_stats.refusals = from.week_stats.refusals;
  to.week_stats.take = from.week_stats.take;
  to.week_stats.shakedowns = from.week_stats.shakedowns;
  to.week_stats.extra = from.week_stats.extra;
  to.week_stats.deaths = from.week_stats.deaths;
  if (to.map && from.map) {
    for (std::size_t i = 0; i < to.map->cells.size() && i < from.map->cells.size(); ++i) {
      to.map->cells[i].fire_hit_bits = from.map->cells[i].fire_hit_bits;
      to.map->cells[i].flags = static_cast<std::uint16_t>((from.map->cells[i].flags & 0xff00) |
                                                          (to.map->cells[i].flags & 0x00ff));
    }
    to.map->block_bodies = from.map->block_bodies;
    to.map->block_fire_counts = from.map->block_fire_counts;
  }
  to.reanchor_systems();
}

}  // namespace vyr::test
