// Small operations that keep the entity store and the per-cell marks
// consistent while the game runs.

#include <algorithm>

#include "core/world/entity_remap.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kBodyLyingDead = 13;
constexpr std::uint8_t kSubtypePedestrian = 16;
constexpr std::uint8_t kClassClone = 253;
constexpr std::uint8_t kClassMadeByProgram = 254;
constexpr std::size_t kOptionFlags = 6;

bool is_registrable_body(const Entity& e) {
  return e.category == 1 && e.alive == 0 && e.body_state == kBodyLyingDead;
}

void remap_order(Order& order, const EntityRemap& r) { r.id(order.target_entity); }

}  // namespace

void World::spawn_pending_clones() {
  if (pending_clones.empty()) return;
  std::vector<std::uint64_t> queue;
  queue.swap(pending_clones);
  for (const std::uint64_t index : queue) {
    if (index >= entities.entities.size()) continue;
    Entity copy = entities.entities[index];
    copy.tag = static_cast<std::uint32_t>(entities.entities.size()) - kBodyTagBase;
    copy.subtype = kSubtypePedestrian;
    copy.entity_class = kClassClone;
    copy.role = 0;
    copy.gang = -1;
    copy.carried_item = 0;
    copy.followers.clear();
    copy.commander = 0;
    copy.crew_leader_id = 0;
    copy.leader_id = 0;
    copy.muster_state = 0;

    PersonNames names;
    if (person_name_parts(names_data, entities.entities[index], names) && !names.first.empty()) {
      copy.first_name = names.first;
      copy.last_name = names.last;
      copy.nickname.clear();
    }
    copy.alive = copy.falling == 0 ? 1 : 0;
    copy.held = 0;
    copy.misc_bytes_r[3] = 0;
    copy.misc_bytes_r[4] = 0;

    const std::uint32_t id = entities.append(copy);
    orders.kill_person(id - 1, entities, rng.get(), 0, 0, nullptr, nullptr, false);
    entities.entities[id - 1].entity_class = kClassMadeByProgram;
  }
}

void World::register_bodies(bool seed_only) {
  const std::size_t n = entities.entities.size();
  if (body_flags.size() > n) body_flags.resize(n);
  for (std::size_t i = body_flags.size(); i < n; ++i) {
    body_flags.push_back(is_registrable_body(entities.entities[i]) ? 1 : 0);
  }
  if (seed_only) return;

  CellMap* m = city_map();
  for (std::size_t i = 0; i < n; ++i) {
    if (body_flags[i] != 0) continue;
    const Entity& e = entities.entities[i];
    if (!is_registrable_body(e)) continue;
    body_flags[i] = 1;
    if (m == nullptr || e.held != 0 || e.in_vehicle != 0) continue;
    Cell* cell = m->cell_at(e.x, e.y);
    if (cell == nullptr) continue;
    cell->fire_hit_bits |= kMarkBody;
    const std::size_t block = static_cast<std::size_t>(cell - m->cells.data()) / kCellsPerBlock;
    if (block < m->block_count()) {
      if (BlockBodies* bodies = m->bodies_at(block)) ++bodies->count;
    }
  }
}

void World::clear_week_marks() {
  orders.report_rows.clear();
  orders.sightings.clear();
  orders.member_card_rows.clear();
  CellMap* m = city_map();
  if (m == nullptr) return;
  for (Cell& cell : m->cells) cell.fire_hit_bits = 0;
  for (BlockBodies& bodies : m->block_bodies) bodies.count = 0;
}

std::int64_t World::insert_entity_copies(std::uint64_t a) {
  if (free_street_cars.empty() || a > entities.entities.size()) return 0;
  std::vector<Entity> drivers;
  drivers.reserve(free_street_cars.size());
  for (const std::uint32_t d : free_street_cars) {
    if (d >= a) return 0;
    drivers.push_back(make_ambient_driver(d, entities.entities[d]));
  }
  const std::uint64_t n = drivers.size();
  remap_entity_ids(a, n);
  entities.entities.insert(entities.entities.begin() + static_cast<std::ptrdiff_t>(a),
                           std::make_move_iterator(drivers.begin()), std::make_move_iterator(drivers.end()));
  entities.first_synthetic_id = incident_stations.units.empty() ? 0 : incident_stations.units.front().entity;
  entities.synthetic_count = incident_stations.units.size();
  return static_cast<std::int64_t>(n);
}

void World::remap_entity_ids(std::uint64_t at, std::uint64_t n) {
  if (n == 0) return;
  remap_entity_ids(EntityRemap::insertion(at, n));
}

// The one place that knows every entity id and index the world stores.
// Every new field that holds an entity id (1-based) or an entity index
// (0-based), and every new per-entity list, must be added here, or a change
// of the entity vector leaves it pointing at the wrong entity.
void World::remap_entity_ids(const EntityRemap& r) {
  // Fields of the entities themselves, and the cells' managers.
  for (Entity& e : entities.entities) {
    for (std::uint32_t Entity::*field : kEntityIdFields) r.id(e.*field);
    // A person keeps vehicle counts, not ids, in a vehicle's hold slots.
    if (e.category == kCategoryVehicle) {
      for (std::uint32_t Entity::*field : kVehicleIdFields) r.id(e.*field);
    }
    r.ids(e.followers);
    r.ids(e.crew_list);
    for (PayrollEntry& p : e.payroll) r.id(p.payee);
    if (r.is_dropping()) std::erase_if(e.payroll, [](const PayrollEntry& p) { return p.payee == 0; });
    for (std::uint32_t& id : e.watch_list) r.id(id);
  }
  // A dropped escort leaves his ward's escort field empty.
  entities.sync_hot();
  if (CellMap* m = city_map()) {
    for (Cell& cell : m->cells) r.id(cell.manager_id);
  }

  // Per-entity lists grow by the inserted entries; a dropped entity's entry
  // starts over.
  r.per_entity(entities.position_keys, std::int32_t{-1});
  r.per_entity(entities.position_stamps, std::int32_t{0});
  r.per_entity(body_flags, std::uint8_t{0});
  r.per_entity(decay_list, std::uint8_t{0});
  r.per_entity(rollover_marks, std::uint8_t{0});

  // Gang records.
  for (GangRecord& g : gangs) {
    r.id(g.accountant_id);
    r.id(g.lawyer_id);
  }
  // The computer gangs' bribe tasks name the official they bribe.
  for (GangTaskState& state : task_roots) {
    if (state.root) remap_gang_task_ids(*state.root, r);
  }

  // Bosses and their copies.
  r.id(human_boss_id);
  for (std::uint32_t* list :
       {boss_ids, week_start_bosses, stored_boss_ids, image_leader_ids.data(), justice.boss_ids, muster.boss_ids}) {
    for (int g = 0; g < 4; ++g) r.id(list[g]);
  }
  muster.remap_ids(r);

  // Registers and pools of person ids. The removed list keeps a dropped
  // entity: it names the free slot.
  for (auto* registers : {&hire_registers, &gang_registers, &demoted_ids, &street_taken_ids,
                          &pay_set_aside_ids}) {
    for (std::vector<std::uint32_t>& list : *registers) r.ids(list);
  }
  for (std::vector<std::uint32_t>* list : {&hood_pool, &pool_ids, &hood_ids, &street_pool, &save_ids}) {
    r.ids(*list);
  }
  if (!r.is_dropping()) r.ids(removed_ids);
  r.records(free_street_cars, [](std::uint32_t& car) -> std::uint32_t& { return car; });
  r.records(pending_clones, [](std::uint64_t& index) -> std::uint64_t& { return index; });

  // Police, justice and politics.
  for (CrimeCase& c : justice.cases) {
    r.ids(c.suspects);
    r.ids(c.witnesses);
    r.ids(c.jury);
    for (std::uint32_t* id : {&c.investigator, &c.judge, &c.attorney, &c.victim}) r.id(*id);
  }
  // A note or request names one person: a dropped person's leaves.
  std::erase_if(justice.custody, [&](CustodyNote& note) {
    r.id(note.person);
    return note.person == 0;
  });
  std::erase_if(justice.arrest_requests, [&](ArrestRequest& request) {
    r.id(request.person);
    return request.person == 0;
  });
  r.ids(justice.fbi_prisoners);
  // The patrol areas are keyed by the lieutenant's id: a dropped one's goes.
  if (!patrol_areas.empty()) {
    std::map<std::uint32_t, PatrolArea> shifted;
    for (auto& [id, area] : patrol_areas) {
      std::uint32_t key = id;
      r.id(key);
      if (key != 0) shifted.emplace(key, std::move(area));
    }
    patrol_areas = std::move(shifted);
  }
  for (RaidSquad& squad : raids.squads) {
    for (RaidOfficer& officer : squad.officers) r.id(officer.officer_id);
    r.id(squad.car);
  }
  std::map<std::uint64_t, PolicePostRecord> posts;
  for (auto& [index, assignment] : post_of) {
    std::uint64_t key = index;
    if (r.index(key)) posts.emplace(key, assignment);
  }
  post_of.swap(posts);
  r.records(officers_away, [](std::uint32_t& index) -> std::uint32_t& { return index; });
  r.records(police_rides, [](PoliceCarTrip& trip) -> std::uint32_t& { return trip.leader; });
  for (PoliceCarTrip& trip : police_rides) {
    r.id(trip.car);
    r.records(trip.crew, [](std::uint32_t& index) -> std::uint32_t& { return index; });
  }
  {
    // A dropped man leaves the list; the rest close up in their order.
    MostWantedList kept;
    for (std::uint32_t k = 0; k < most_wanted.count && k < MostWantedList::kSlots; ++k) {
      std::uint32_t id = most_wanted.ids[k];
      r.id(id);
      if (id != 0) kept.ids[kept.count++] = id;
    }
    most_wanted = kept;
  }
  r.records(incident_stations.units, [](IncidentStations::Unit& u) -> auto& { return u.entity; });
  r.records(patrol.units, [](PatrolSystem::Unit& u) -> auto& { return u.entity; });
  r.id(city_hall.mayor);
  r.id(city_hall.principal1);
  r.id(city_hall.principal2);
  r.ids(city_hall.used_officials);

  // The week's records and queues.
  for (DeathEntry& d : week_stats.deaths) r.id(d.person_id);
  for (SuccessionNote& note : succession_notes) r.id(note.person_id);
  for (FireRequest& q : fire_requests) {
    r.id(q.person_id);
    r.id(q.target_id);
  }
  r.ids(fire_dead);
  for (EffectRecord& q : fire.records) r.id(q.perpetrator);
  for (TelegramEvent& ev : inbox.notices) {
    r.id(ev.entity);
    r.id(ev.seen);
  }
  r.records(voice_requests, [](VoiceRequest& v) -> std::uint32_t& { return v.entity; });
  r.id(news_digest.mayor);
  r.id(news_digest.saved_values.mayor);
  r.id(news_digest.new_mayor);
  for (NewsStory& story : news_stories) {
    r.id(story.subject);
    for (std::int32_t& id : story.people) r.id(id);
  }
  std::erase_if(justice.week_arrests, [&](WeekArrest& arrest) {
    r.id(arrest.person);
    return arrest.person == 0;
  });

  // Orders: the slots, their orders and the plans. A dropped entity's slot
  // stays his slot's place and starts over empty.
  for (OrderSlot& slot : orders.slots) {
    if (r.drops(slot.entity)) {
      OrderSlot fresh;
      fresh.entity = slot.entity;
      fresh.serial = slot.serial;  // nothing new to announce
      fresh.shared_serial = slot.shared_serial;
      slot = std::move(fresh);
      continue;
    }
    r.index(slot.entity);
    if (slot.current) remap_order(*slot.current, r);
    for (Order& o : slot.queue) remap_order(o, r);
  }
  // Slots stay in place, so the index of a dropped entity's slot holds;
  // their idle marks by person name the persons as they were.
  if (!r.is_dropping()) r.per_entity(orders.slot_index, std::int32_t{-1});
  orders.remap_idle_persons();
  for (Captive& k : orders.captives) {
    r.id(k.holder);
    r.id(k.captive);
    r.ids(k.identities);
  }
  for (DeathRecord& d : orders.deaths) r.id(d.person_id);
  for (OrderReportRow& row : orders.report_rows) {
    r.id(row.person_id);
    r.id(row.target_id);
  }
  for (PersonReportRow& row : orders.member_card_rows) {
    r.id(row.person_id);
    r.id(row.target_id);
  }
  r.records(orders.collection_reports, [](CollectionReport& c) -> auto& { return c.entity; });
  for (CellWatch& q : intruder_watch.records) {
    for (std::uint32_t& id : q.intruders) r.id(id);
    r.id(q.visitor);
  }
  r.per_entity(intruder_watch.last_cell, IntruderWatch::kUnknownCell);
  r.records(orders.bouts.records, [](BoutRecord& b) -> auto& { return b.person; });
  for (BoutRecord& b : orders.bouts.records) r.id(b.opponent);
  for (RolloverBooking& b : orders.rollover_bookings) {
    r.id(b.booker_id);
    r.id(b.person_id);
    remap_order(b.order, r);
  }
  for (auto* pairs : {&orders.retaliation_pairs, &orders.flee_requests}) {
    std::erase_if(*pairs, [&](auto& pair) { return !r.index(pair.first) || !r.index(pair.second); });
  }
  for (GangAct& act : orders.gang_acts) {
    r.id(act.actor);
    r.ids(act.persons);
  }
  r.records(orders.outcomes, [](OrderOutcome& o) -> auto& { return o.entity; });
  for (OrderOutcome& o : orders.outcomes) r.id(o.target_id);
  r.records(look_events, [](LookEvent& o) -> auto& { return o.entity; });
  for (LookEvent& o : look_events) r.id(o.target_id);
  for (auto* events : {&orders.tick_events, &orders.event_history}) {
    r.records(*events, [](TickEvent& ev) -> auto& { return ev.entity; });
  }
  r.records(orders.bribe_events, [](BribeEvent& ev) -> auto& { return ev.entity; });
  for (BribeEvent& ev : orders.bribe_events) r.id(ev.official);
  r.records(orders.player_reports, [](PlayerReport& p) -> auto& { return p.entity; });
  for (SimEvent& ev : orders.sim_events) r.id(ev.person_id);
  for (Sighting& sighting : orders.sightings) {
    r.id(sighting.spotter);
    r.id(sighting.subject);
  }
  r.records(look_voices, [](VoiceRequest& v) -> std::uint32_t& { return v.entity; });
  r.per_entity(alive_last_tick, std::uint8_t{0});
  for (std::vector<PlannedRow>& plan : plan_lists) {
    for (PlannedRow& row : plan) {
      r.id(row.row);
      remap_order(row.order, r);
    }
  }

  // Traffic: the cars' entity indices and the ids holding the cells.
  r.records(traffic.cars, [](TrafficSystem::Car& car) -> auto& { return car.entity; });
  for (std::int32_t& holder : traffic.occupancy) r.id(holder);

  // Journeys (rider and car ids) and the gang cars.
  for (DrivingSystem::Journey& j : driving.journeys) {
    r.id(j.person);
    r.id(j.car);
  }
  r.records(driving.gang_cars, [](std::uint32_t& car) -> std::uint32_t& { return car; });

  // Walkers: a dropped entity's walker starts over; pedestrians.
  for (MovementSystem::Walker& w : movement.walkers) {
    if (r.drops(w.entity)) {
      const std::uint32_t index = w.entity;
      w = MovementSystem::Walker{};
      w.entity = index;
      continue;
    }
    r.index(w.entity);
  }
  movement.sync_walker_rows();
  if (!r.is_dropping()) r.per_entity(movement.walker_index, std::int32_t{-1});
  r.records(pavement.walkers, [](PavementSystem::AmbientWalker& w) -> auto& { return w.entity; });

  // Rail.
  r.id(rail.engine);
  r.records(rail.trams, [](RailSystem::Tram& t) -> auto& { return t.entity; });
  r.records(rail.wagons, [](std::uint32_t& w) -> std::uint32_t& { return w; });
}

bool World::toggle_option_flag(std::uint64_t index) {
  if (index >= kOptionFlags) return false;
  inbox.mute[index] = inbox.mute[index] != 0 ? 0 : 1;
  return true;
}

}  // namespace vyr::core
