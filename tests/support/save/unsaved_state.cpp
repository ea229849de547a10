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
  e.person_flag = loaded.person_flag;
  e.scatter = loaded.scatter;
  e.parked = loaded.parked;
  e.first_name = loaded.first_name;
  e.nickname = loaded.nickname;
  e.last_name = loaded.last_name;
  e.skimmed = loaded.skimmed;
  e.known_by = loaded.known_by;
  e.value_ring = loaded.value_ring;
  e.value_ring_pos = loaded.value_ring_pos;
  if (e.entity_class > 253) {
    e.stats[3] = loaded.stats[3];
    e.stats[4] = loaded.stats[4];
  }
  e.like = loaded.like;
  e.fear = loaded.fear;
  e.payroll_bits = loaded.payroll_bits;
  e.payroll = loaded.payroll;
  e.loyalty = loaded.loyalty;
  e.carried_item = loaded.carried_item;
  e.expected_wage = loaded.expected_wage;
  e.last_wage = loaded.last_wage;
  e.alertness = loaded.alertness;
  e.look_class = loaded.look_class;
  e.first_name_index = loaded.first_name_index;
  e.last_name_index = loaded.last_name_index;
  e.home_x = loaded.home_x;
  e.home_y = loaded.home_y;
  e.has_home = loaded.has_home;
  e.hired_week = loaded.hired_week;
  e.carried_counts = loaded.carried_counts;
  for (std::size_t k = 5; k < 10; ++k) e.stats[k] = loaded.stats[k];
  e.look = loaded.look;
  e.sex = loaded.sex;
  if (e.category == kCategoryPerson) {
    for (int k = 0; k < 3; ++k) e.vehicles_to_restore(k) = loaded.vehicles_to_restore(k);
  }
  e.seat_count = loaded.seat_count;
  e.seat_flag = loaded.seat_flag;
  e.seat_first = loaded.seat_first;
  e.seat_second = loaded.seat_second;
  e.marking_gang = loaded.marking_gang;
  e.second_mark = loaded.second_mark;
  e.owning_gang = loaded.owning_gang;
  e.joining_byte = loaded.joining_byte;
  e.duty = loaded.duty;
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
  e.role = loaded.role;  // a person's rank ("v68"), a vehicle's word ("v109")
  e.team_name = loaded.team_name;
  e.nickname_index = loaded.nickname_index;
  e.cell_b_x = loaded.cell_b_x;
  e.cell_b_y = loaded.cell_b_y;
  e.reported_by = loaded.reported_by;
  e.crew_leader_id = loaded.crew_leader_id;
  e.reserve_lieutenant = loaded.reserve_lieutenant;
  e.raid_hold = loaded.raid_hold;
  e.captor_id = loaded.captor_id;
  if (e.category == kCategoryPerson) e.motion = loaded.motion;
  e.dismissed = loaded.dismissed;
  if (e.category == kCategoryVehicle) {
    e.holder = loaded.holder;
    e.hold_stamp = loaded.hold_stamp;
  }
  e.unpaid = loaded.unpaid;
  e.evades_tax = loaded.evades_tax;
  e.bribed_by = loaded.bribed_by;
  e.fall_dx = loaded.fall_dx;
  e.fall_dy = loaded.fall_dy;
  e.bombs_booked = loaded.bombs_booked;
  e.released = loaded.released;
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
  w.week_rest = loaded.week_rest;
  w.own_rng = loaded.own_rng;
  w.cell_shape = loaded.cell_shape;
  w.step_stop = loaded.step_stop;
  w.goal_sub_x = loaded.goal_sub_x;
  w.goal_sub_y = loaded.goal_sub_y;
  w.lane_x = loaded.lane_x;
  w.lane_y = loaded.lane_y;
  w.hurry = loaded.hurry;
  w.crossing = loaded.crossing;
  w.fine_steps = loaded.fine_steps;
  w.fine_index = loaded.fine_index;
  w.fine_sub_x = loaded.fine_sub_x;
  w.fine_sub_y = loaded.fine_sub_y;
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
  o.setup_byte = loaded.setup_byte;
  o.setup_word = loaded.setup_word;
  o.payload = loaded.payload;
  o.source = loaded.source;
  o.anchor_x = loaded.anchor_x;
  o.anchor_y = loaded.anchor_y;
  o.anchor_sub_x = loaded.anchor_sub_x;
  o.anchor_sub_y = loaded.anchor_sub_y;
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
  car.dest_x = loaded.dest_x;
  car.dest_y = loaded.dest_y;
  car.route = loaded.route;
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
  j.last_x = loaded.last_x;
  j.last_y = loaded.last_y;
  j.progress_age = loaded.progress_age;
  j.blocked = loaded.blocked;
  j.door = loaded.door;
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
  const std::int32_t loaded_speed = to.clock.speed;
  to.clock = from.clock;
  to.clock.speed = loaded_speed;
  to.week_start = from.week_start;

  // Entity fields of the version blocks and members no block saves.
  {
    std::vector<Entity>& list = to.entities.entities;
    for (std::size_t i = 0; i < list.size() && i < from.entities.entities.size(); ++i) {
      Entity e = from.entities.entities[i];
      keep_loaded(e, list[i]);
      to.entities.replace(i, std::move(e));
    }
  }

  // The movement system beside its walkers' saved fields: its generator
  // ("v59"), the walkers' later bytes ("v17" to "v82") and its caches.
  {
    const std::vector<MovementSystem::Walker> loaded = to.movement.walkers;
    const std::vector<std::int32_t> index = to.movement.walker_index;
    const Msvc1998Rng rng = to.movement.rng;
    to.movement = from.movement;
    to.movement.rng = rng;
    merge_list(to.movement.walkers, from.movement.walkers, loaded);
    to.movement.walker_index = index;
  }
  // The order system beside its slots and captives.
  {
    const std::vector<OrderSlot> slots = to.orders.slots;
    const std::vector<std::int32_t> index = to.orders.slot_index;
    const std::vector<Captive> loaded_captives = to.orders.captives;
    std::vector<BusinessEvent> week_events = to.orders.week_events;
    std::vector<BusinessEvent> previous_week_events = to.orders.previous_week_events;
    const std::vector<Sighting> sightings = to.orders.sightings;
    const std::vector<BoutRecord> bouts = to.orders.bouts.records;
    const bool bout_flag = to.orders.bout_flag;
    std::vector<GangAct> acts = to.orders.gang_acts;
    std::vector<RolloverBooking> deferred = to.orders.rollover_bookings;
    to.orders = from.orders;
    to.orders.gang_acts = std::move(acts);
    to.orders.rollover_bookings = std::move(deferred);
    to.orders.week_events = std::move(week_events);
    to.orders.previous_week_events = std::move(previous_week_events);
    to.orders.sightings = sightings;
    to.orders.bouts.records = bouts;
    to.orders.bout_flag = bout_flag;
    merge_list(to.orders.slots, from.orders.slots, slots);
    to.orders.slot_index = index;
    for (std::size_t k = 0; k < to.orders.captives.size() && k < loaded_captives.size(); ++k) {
      to.orders.captives[k].holder = loaded_captives[k].holder;
      to.orders.captives[k].captive = loaded_captives[k].captive;
      to.orders.captives[k].prison_action = loaded_captives[k].prison_action;
      to.orders.captives[k].weeks_held = loaded_captives[k].weeks_held;
      to.orders.captives[k].at_base = loaded_captives[k].at_base;
      to.orders.captives[k].state = loaded_captives[k].state;
      to.orders.captives[k].pressure = loaded_captives[k].pressure;
      to.orders.captives[k].talked = loaded_captives[k].talked;
      to.orders.captives[k].questioned = loaded_captives[k].questioned;
      to.orders.captives[k].intel_cursor = loaded_captives[k].intel_cursor;
      to.orders.captives[k].identities = loaded_captives[k].identities;
      to.orders.captives[k].assets = loaded_captives[k].assets;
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

  // The rail beside the trams' and the train's saved fields.
  {
    const RailSystem loaded = to.rail;
    to.rail = from.rail;
    RailSystem& rail = to.rail;
    if (rail.trams.size() != loaded.trams.size()) rail.trams = loaded.trams;
    for (std::size_t k = 0; k < rail.trams.size(); ++k) {
      rail.trams[k].entity = loaded.trams[k].entity;
      rail.trams[k].line = loaded.trams[k].line;
      rail.trams[k].direction = loaded.trams[k].direction;
      rail.trams[k].serial = loaded.trams[k].serial;
    }
    rail.tram_serial = loaded.tram_serial;
    rail.engine = loaded.engine;
    rail.state = loaded.state;
    rail.speed = loaded.speed;
    rail.direction = loaded.direction;
    rail.speed_timer = loaded.speed_timer;
    rail.dwell = loaded.dwell;
    rail.stopped = loaded.stopped;
    rail.visible_wagons = loaded.visible_wagons;
    rail.brake_point = loaded.brake_point;
    rail.stop_point = loaded.stop_point;
    rail.train_generator = loaded.train_generator;
    rail.engine_flicker = loaded.engine_flicker;
    rail.wagon_flicker = loaded.wagon_flicker;
    rail.flicker_generator = loaded.flicker_generator;
  }
  // Systems no base block carries.
  {
    const IncidentStations loaded = to.incident_stations;
    to.incident_stations = from.incident_stations;
    IncidentStations& st = to.incident_stations;
    st.tick_counter = loaded.tick_counter;
    for (std::size_t i = 0; i < st.stations.size() && i < loaded.stations.size(); ++i) {
      st.stations[i].closed = loaded.stations[i].closed;
      st.stations[i].queue = loaded.stations[i].queue;
    }
    for (std::size_t i = 0; i < st.units.size() && i < loaded.units.size(); ++i) {
      IncidentStations::Unit& u = st.units[i];
      const IncidentStations::Unit& l = loaded.units[i];
      u.state = l.state;
      u.acts = l.acts;
      u.done = l.done;
      u.moving = l.moving;
      u.sub_x = l.sub_x;
      u.sub_y = l.sub_y;
      u.scene_x = l.scene_x;
      u.scene_y = l.scene_y;
    }
  }
  to.police_watch = from.police_watch;
  to.last_patrol_budget = from.last_patrol_budget;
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
  to.look_events = from.look_events;  // "v43" empties the queue on every load and no block carries it
  to.fire_requests = from.fire_requests;
  to.fire_dead = from.fire_dead;
  to.body_flags = from.body_flags;
  to.rollover_marks = from.rollover_marks;
  to.decay_list = from.decay_list;
  to.pending_clones = from.pending_clones;
  to.free_slots = from.free_slots;
  to.week_stats.extra = from.week_stats.extra;
  if (to.map && from.map) {
    for (std::size_t i = 0; i < to.map->cells.size() && i < from.map->cells.size(); ++i) {
      to.map->cells[i].fire_hit_bits = from.map->cells[i].fire_hit_bits;
    }
    to.map->block_bodies = from.map->block_bodies;
    to.map->block_fire_counts = from.map->block_fire_counts;
  }
  to.reanchor_systems();
}

}  // namespace vyr::test
