// One tick of the simulated city: every system once, in a fixed order, with
// the hand-overs between them. Half of the systems run on every other tick.

#include <algorithm>
#include <chrono>

#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kBodyLyingDead = 13;
constexpr std::uint8_t kOrderReturnToBase = 16;
constexpr std::uint8_t kOrderKillPerson = 26;
constexpr std::uint8_t kSubtypeBody = 16;
constexpr std::uint8_t kClassMadeByProgram = 254;
constexpr std::uint8_t kSimEventVisitDone = 19;

// Reads the steady clock, so the differences taken in run_sim_tick do not suffer when the system
// time is changed.
std::uint64_t now_ns() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

bool has_channels(const Entity& e) {
  return e.category == 2 && (e.subtype == 12 || e.subtype == 13 || e.subtype == 14);
}

// Steps a vehicle's display channels by one tick.
void step_vehicle_channels(Entity& v, const VehicleAuxTable& table) {
  // A count of 255 marks a vehicle whose channels were never set up; the table row for its motion
  // then supplies the real count.
  if (v.channel_count == 255) reset_vehicle_aux(v, table);
  const VehicleAuxTable::Row* row = v.motion < table.rows.size() ? &table.rows[v.motion] : nullptr;
  const std::size_t n = std::min<std::size_t>(v.channel_count, VehicleAuxTable::kMaxChannels);
  for (std::size_t c = 0; c < n; ++c) {
    // Values are stored as bytes but read as signed, so 255 means -1, an idle channel. With step 0
    // it stays at -1 and takes the branch below.
    const int s = static_cast<std::int8_t>(v.channel_values[c]) + static_cast<int>(v.channel_steps[c]);
    const auto low = static_cast<std::uint8_t>(s);
    // Catches negative sums as well as those from 128 to 255, before the limit is looked at; the
    // channel then goes idle.
    if (low & 0x80) {
      v.channel_values[c] = 255;
      v.channel_steps[c] = 0;
      continue;
    }
    v.channel_values[c] = low;
    // Stays 0 when the table has no entry for this motion, channel or facing. Any value then meets
    // the limit and is stored as 255, which is idle.
    int limit = 0;
    if (row != nullptr && c < row->size()) {
      const VehicleAuxTable::ChannelList& list = (*row)[c];
      const std::uint8_t facing = v.facing;
      if (facing < list.size()) limit = list[facing];
    }
    // Values run from 0 to limit - 1 and the channel stops on the last one: value 5 with step 1
    // and limit 6 reaches 6, is set back to 5 and loses its step.
    if (limit <= s) {
      v.channel_values[c] = static_cast<std::uint8_t>(limit - 1);
      v.channel_steps[c] = 0;
    }
  }
}

}  // namespace

// Sets all channels idle and takes their number from the vehicle's current motion. A motion
// outside the table gives no channels.
void reset_vehicle_aux(Entity& vehicle, const VehicleAuxTable& table) {
  std::size_t n = 0;
  if (vehicle.motion < table.rows.size()) n = table.rows[vehicle.motion].size();
  vehicle.channel_count = static_cast<std::uint8_t>(std::min<std::size_t>(n, VehicleAuxTable::kMaxChannels));
  vehicle.channel_values.fill(255);
  vehicle.channel_steps.fill(0);
}

// Bundles pointers to the world's live state for the fire and impact code. Nothing is copied
// through them or owned, so the result must not outlive this World. The call also updates two
// settings of the fire system.
ImpactEnv World::make_impact_env(bool slow, bool with_kill_callbacks) {
  // Ruins are drawn from the game's location table when one is installed.
  fire.attached_locations = locations;
  // On a German host a person set on fire dies at once.
  fire.instant_death = german_host;
  ImpactEnv context;
  context.map = city_map();
  context.entities = &entities;
  context.economic_model = economic_model.get();
  context.model_holder = value_tables.get();
  context.justice = &justice;
  context.gangs = &gangs;
  context.officials = &city_values;
  context.chief = &city_values.chief;
  context.fbi = &city_values.fbi;
  context.stations = &stations;
  context.incident_stations = &incident_stations;
  context.city_hall = &city_hall;
  context.counters = &week_stats;
  context.event_queue = &inbox.notices;
  context.requests = &fire_requests;
  context.dead = &fire_dead;
  context.movement = &movement;
  context.pavement = &pavement;
  // Without this flag both callbacks keep their defaults. They differ in the last argument to
  // kill_person: a blast passes on whether the person was walking, an ordinary death passes false.
  if (with_kill_callbacks) {
    context.death = [this](std::uint64_t person, int dx, int dy) {
      return orders.kill_person(person, entities, rng.get(), dx, dy, nullptr, nullptr, false);
    };
    context.blast = [this](std::uint64_t person, bool walking, int dx, int dy) {
      return orders.kill_person(person, entities, rng.get(), dx, dy, nullptr, nullptr, walking);
    };
  }
  context.parity = slow;
  return context;
}

// Adds the requested number of persons who are dead from the start. They never pass through
// kill_person here, so this method must keep the weekly death figures itself.
void World::append_bodies(const FireRequest& request) {
  const bool tables_full =
      !appearance.classes.empty() && !appearance.looks.empty() && !appearance.sprite_sets.empty();
  for (std::uint32_t k = 0; k < request.count; ++k) {
    Entity body;
    body.tag = static_cast<std::uint32_t>(entities.entities.size()) - kBodyTagBase;
    body.category = 1;
    body.subtype = kSubtypeBody;
    body.entity_class = kClassMadeByProgram;
    body.gang = -1;
    body.x = request.x;
    body.y = request.y;
    body.sub_x = 48;
    body.sub_y = 48;
    if (rng) body.roll_look(appearance, *rng);
    bool rolled = false;
    if (tables_full && rng) {
      // On average one body in ten gets value 2, the others 1. It is set before the appearance
      // roll so that the roll can use it.
      body.sex = rng->next() % 10 == 0 ? 2 : 1;
      rolled = body.roll_appearance(appearance, *rng);
    }
    // Fallback when the tables are incomplete or the roll fails: a multiple of 4 from 0 to 1596,
    // or 0 without a generator.
    if (!rolled) body.motion = static_cast<std::uint16_t>(rng ? (rng->next() % 400) * 4 : 0);
    body.alive = 0;
    body.body_state = kBodyLyingDead;
    const std::uint32_t id = entities.append(body);
    ++week_stats.total_deaths;
    ++week_stats.kills;
    // The death list holds a person at most once, while the two counters above rise for every
    // body.
    const bool listed = std::any_of(week_stats.deaths.begin(), week_stats.deaths.end(),
                                    [id](const DeathEntry& d) { return d.person_id == id; });
    if (!listed) week_stats.deaths.push_back({id, request.cause});
  }
}

// Carries out what the fire step asked for: send someone back to base, set one person on another,
// or lay out bodies. Unknown kinds are ignored.
void World::apply_fire_requests() {
  std::vector<FireRequest> requests;
  // Swapping empties the queue first, so a request added during the loop waits for the next call
  // and cannot disturb the iteration.
  requests.swap(fire_requests);
  for (const FireRequest& r : requests) {
    switch (r.kind) {
      case 0: {
        Entity* p = entities.find(r.person_id);
        if (p == nullptr || p->alive == 0 || p->gang < 0) break;
        // Request ids are one-based while the order system takes zero-based indexes. Clearing
        // first makes the new order replace whatever the person was doing.
        orders.clear_orders(r.person_id - 1);
        Order order;
        order.kind = kOrderReturnToBase;
        orders.push_order(r.person_id - 1, order);
        break;
      }
      case 1: {
        Entity* p = entities.find(r.person_id);
        Entity* t = entities.find(r.target_id);
        // Both must still be alive; either may have died between the request and this step.
        if (p == nullptr || t == nullptr || p->alive == 0 || t->alive == 0) break;
        orders.clear_orders(r.person_id - 1);
        Order order;
        order.kind = kOrderKillPerson;
        order.target_entity = r.target_id;
        order.target_tag = t->tag;
        orders.push_order(r.person_id - 1, order);
        break;
      }
      case 2:
        append_bodies(r);
        break;
      default:
        break;
    }
  }
  // The list is lent to the fire system through make_impact_env, so it has to be emptied before
  // the next tick.
  fire_dead.clear();
}

// Runs one tick. Vehicles go first, then walkers and patrols, orders, movement, fire, and finally
// police and lookout work. Later steps use the results of earlier ones, such as fire requests or
// ended orders, so moving a step can delay its effect by a tick.
void World::run_sim_tick(std::int32_t m) {
  // The flag is read before it is flipped, so the value holds for the whole tick and the slow
  // systems run on every second call.
  const bool slow = tick_parity != 0;
  tick_parity = slow ? 0 : 1;
  IRng* g = rng.get();
  CellMap* cmap = city_map();
  const std::uint64_t t0 = now_ns();

  note(TickStep::kTraffic);
  traffic.tick(entities, g, m);

  if (!vehicle_aux.empty()) {
    note(TickStep::kVehicleChannels);
    // The row of state bytes picks the vehicles; persons' records stay unread.
    for (std::size_t i = entities.next_marked(EntityStore::kHotVehicle, 0); i < entities.size();
         i = entities.next_marked(EntityStore::kHotVehicle, i + 1)) {
      Entity& e = entities.entities[i];
      if (has_channels(e)) step_vehicle_channels(e, vehicle_aux);
    }
  }

  note(TickStep::kDriving);
  driving.tick(entities, movement, m, &vehicle_aux, g);
  if (cmap != nullptr) {
    note(TickStep::kRail);
    rail.tick(entities, *cmap, m);
  }
  note(TickStep::kTrackPositions);
  entities.track_positions();
  const std::uint64_t t1 = now_ns();

  if (slow) {
    note(TickStep::kWalkers);
    pavement.tick_walkers(entities, movement, &orders, g, m);
    note(TickStep::kPatrols);
    patrol.tick(entities, movement, pavement, orders, g, m);

    note(TickStep::kIncidentStations);
    for (const CrimeCase& c : justice.cases) {
      // The stored id is a high-water mark that keeps a case from being queued twice. With the
      // mark at 5, cases 3, 5 and 6 queue only 5 and 6 and leave it at 7. This relies on new cases
      // having higher ids, in ascending order.
      if (c.id < incident_stations.next_case_id) continue;
      incident_stations.next_case_id = c.id + 1;
      incident_stations.enqueue(c.kind, c.x, c.y);
    }
    incident_stations.prune_units(entities);
    incident_stations.dispatch(entities, movement, pavement);
    for (IncidentStations::Unit& unit : incident_stations.units) {
      if (!incident_stations.step_unit(unit, entities, movement, pavement, m)) continue;
      // When the event queue is full the event is dropped, but the loop goes on so that the
      // remaining units are still stepped.
      if (orders.sim_events.size() >= OrderSystem::kMaxSimEvents) continue;
      if (unit.entity >= entities.entities.size()) continue;
      const Entity& p = entities.entities[unit.entity];
      SimEvent ev;
      ev.kind = kSimEventVisitDone;
      ev.person_byte = p.character_kind;
      // Stored as a byte, so a person without a gang (-1) appears as 255.
      ev.gang = static_cast<std::uint8_t>(p.gang);
      ev.person_id = unit.entity + 1;
      ev.x = p.x;
      ev.y = p.y;
      ev.sub_x = p.sub_x;
      ev.sub_y = p.sub_y;
      orders.sim_events.push_back(ev);
    }

    if (cmap != nullptr && g != nullptr) {
      note(TickStep::kIdleHoods);
      for (std::uint32_t id : hood_pool) {
        // Pool entries are one-based ids; 0 marks an empty place.
        if (id == 0 || id > entities.entities.size()) continue;
        Entity& p = entities.entities[id - 1];
        const std::uint64_t index = id - 1;
        if (p.category != 1 || p.alive == 0 || p.held != 0 || p.in_vehicle != 0 || p.captive_flag != 0) continue;
        if (p.gang >= 0) continue;
        // Only hoods with nothing to do may be given idle behaviour: a current order, a walk under
        // way or a frozen state rules a person out.
        if (const OrderSlot* slot = orders.find_slot(index); slot != nullptr && slot->current) continue;
        if (movement.walking(index) || movement.is_frozen(index)) continue;
        pavement.idle_check(p, index, movement, *g);
      }
    }
  }
  const std::uint64_t t2 = now_ns();

  // Copied before the orders run so that the later check sees only a change from zero to nonzero.
  // Without it go_straight would be called again on every tick while the flag is set.
  std::uint8_t straight_before[4];
  std::copy(std::begin(city_hall.go_straight), std::end(city_hall.go_straight), straight_before);
  note(TickStep::kOrders);
  orders.active_tick = slow ? 1 : 0;
  orders.update(movement, entities, g, m);
  // The orders that ended this tick become look events.
  look_events.insert(look_events.end(), orders.outcomes.begin(), orders.outcomes.end());
  // Already handed over to the look events; leaving them here would report the same outcomes
  // again.
  orders.outcomes.clear();

  std::vector<LookEvent> looks;
  // Processing works on its own list, so events added to the queue meanwhile are kept for a later
  // tick.
  looks.swap(look_events);
  note(TickStep::kLookEvents);
  process_look_events(looks);

  note(TickStep::kGoingStraight);
  for (int gang = 0; gang < 4; ++gang) {
    if (city_hall.go_straight[gang] != 0 && straight_before[gang] == 0) go_straight(gang);
  }
  const std::uint64_t t3 = now_ns();

  if (slow) {
    note(TickStep::kMovement);
    movement.tick(entities, g, m);
  }
  const std::uint64_t t4 = now_ns();
  const std::uint64_t t5 = t4;

  ImpactEnv context = make_impact_env(slow, true);
  note(TickStep::kFire);
  fire.tick(context, g, m);

  note(TickStep::kClones);
  // Called again after the arrests, so clones left pending by the raid, police car and arrest
  // steps need not wait for the next tick.
  spawn_pending_clones();

  note(TickStep::kChiefs);
  const std::uint8_t fallen = justice.chief_fallen;
  // Cleared before the replacements, so a flag raised while they run is kept for the next tick.
  // Each bit is tested on its own, since both officials can fall in the same tick.
  justice.chief_fallen = 0;
  if (fallen & JusticeSystem::kChiefFallen) replace_chief(0);
  if (fallen & JusticeSystem::kFbiHeadFallen) replace_chief(1);

  note(TickStep::kFireRequests);
  // Must follow the fire step, which is given this queue to fill.
  apply_fire_requests();

  if (slow) {
    note(TickStep::kMuster);
    muster.week_tally = &week_stats;
    muster.crime_types = orders.crime_types;
    muster.tick(entities, orders, movement, gangs, cmap, week_length, m);
  }

  note(TickStep::kRaidSquads);
  update_raid_squads(m);
  note(TickStep::kPoliceCars);
  tick_police_cars(m);
  note(TickStep::kArrests);
  dispatch_arrests();
  note(TickStep::kClones);
  spawn_pending_clones();

  if (slow) {
    // Timed separately, but the span also lies inside the last phase below.
    const std::uint64_t look_start = now_ns();
    note(TickStep::kIntruderWatch);
    intruder_watch_tick();
    note(TickStep::kLookTick);
    look_tick();
    note(TickStep::kPoliceLook);
    police_look_tick();
    tick_profile.look += static_cast<double>(now_ns() - look_start) / 1e9;
  }

  note(TickStep::kTelegrams);
  emit_telegrams();
  const std::uint64_t t6 = now_ns();

  // Adds seconds per phase. The five phases cover the tick from start to end without gaps because
  // t5 equals t4; the look time is part of the last one and must not be added to their sum.
  tick_profile.civ += static_cast<double>(t2 - t1) / 1e9;
  tick_profile.ord += static_cast<double>(t3 - t2) / 1e9;
  tick_profile.mov += static_cast<double>(t4 - t3) / 1e9;
  tick_profile.trf += static_cast<double>(t1 - t0) / 1e9;
  tick_profile.alr += static_cast<double>(t6 - t5) / 1e9;
  ++tick_profile.ticks;
}

}  // namespace vyr::core
