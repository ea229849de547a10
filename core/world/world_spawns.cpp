// Small operations that keep the entity store and the per-cell marks
// consistent while the game runs.

#include <algorithm>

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

// A 1-based id that names an entity at or above the insertion point moves
// up; 0 and 0xFFFFFFFF (-1) mean none and stay.
void shift_id(std::uint32_t& id, std::uint64_t at, std::uint64_t n) {
  if (id != 0 && id != 0xFFFFFFFFu && id > at) id += static_cast<std::uint32_t>(n);
}
void shift_ids(std::vector<std::uint32_t>& ids, std::uint64_t at, std::uint64_t n) {
  for (std::uint32_t& id : ids) shift_id(id, at, n);
}
template <typename Index>
void shift_index(Index& index, std::uint64_t at, std::uint64_t n) {
  if (index >= at) index += static_cast<Index>(n);
}
void shift_order(Order& order, std::uint64_t at, std::uint64_t n) { shift_id(order.target_entity, at, n); }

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

// The one place that knows every entity id and index the world stores.
// Every new field that holds an entity id (1-based) or an entity index
// (0-based), and every new per-entity list, must be added here, or an
// insertion into the entity vector leaves it pointing at the wrong entity.
void World::remap_entity_ids(std::uint64_t at, std::uint64_t n) {
  if (n == 0) return;

  // Fields of the entities themselves, and the cells' managers.
  for (Entity& e : entities.entities) {
    for (std::uint32_t* id : {&e.escort_id, &e.captor_id, &e.commander, &e.crew_slot, &e.crew_leader_id,
                              &e.leader_id, &e.threat_id, &e.vehicle, &e.occupant}) {
      shift_id(*id, at, n);
    }
    // A person keeps vehicle counts, not ids, in a vehicle's hold slots.
    if (e.category == kCategoryVehicle) {
      shift_id(e.assigned_member, at, n);
      shift_id(e.holder, at, n);
    }
    shift_ids(e.followers, at, n);
    for (PayrollEntry& p : e.payroll) shift_id(p.payee, at, n);
    for (std::uint32_t& id : e.watch_list) shift_id(id, at, n);
  }
  if (CellMap* m = city_map()) {
    for (Cell& cell : m->cells) shift_id(cell.manager_id, at, n);
  }

  // Per-entity lists grow by the inserted entries.
  auto grow = [&](auto& list, auto fill) {
    if (at <= list.size()) list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), n, fill);
  };
  grow(entities.position_keys, std::int32_t{-1});
  grow(entities.position_stamps, std::int32_t{0});
  grow(body_flags, std::uint8_t{0});
  grow(decay_list, std::uint8_t{0});

  // Gang records.
  for (GangRecord& g : gangs) {
    shift_id(g.accountant_id, at, n);
    shift_id(g.lawyer_id, at, n);
  }

  // Bosses and their copies.
  shift_id(human_boss_id, at, n);
  for (std::uint32_t* list :
       {boss_ids, week_start_bosses, stored_boss_ids, image_leader_ids.data(), justice.boss_ids, muster.boss_ids}) {
    for (int g = 0; g < 4; ++g) shift_id(list[g], at, n);
  }
  muster.remap_ids(at, n);

  // Registers and pools of person ids.
  for (auto* registers : {&hire_registers, &gang_registers, &demoted_ids, &like_bonus_ids}) {
    for (std::vector<std::uint32_t>& list : *registers) shift_ids(list, at, n);
  }
  for (std::vector<std::uint32_t>* list : {&hood_pool, &pool_ids, &hood_ids, &street_pool, &removed_ids, &police_ids, &save_ids}) {
    shift_ids(*list, at, n);
  }
  for (std::uint32_t& car : free_street_cars) shift_index(car, at, n);
  for (std::uint64_t& index : pending_clones) shift_index(index, at, n);

  // Police, justice and politics.
  shift_ids(justice.custody, at, n);
  shift_ids(justice.fbi_prisoners, at, n);
  for (PolicePost& post : police_posts) shift_id(post.officer_id, at, n);
  std::map<std::uint64_t, PolicePostRecord> posts;
  for (auto& [index, assignment] : post_of) {
    std::uint64_t key = index;
    shift_index(key, at, n);
    posts.emplace(key, assignment);
  }
  post_of.swap(posts);
  for (IncidentStations::Unit& unit : incident_stations.units) shift_index(unit.entity, at, n);
  for (PatrolSystem::Unit& unit : patrol.units) shift_index(unit.entity, at, n);
  shift_id(city_hall.mayor_id, at, n);

  // The week's records and queues.
  for (DeathEntry& d : week_stats.deaths) shift_id(d.person_id, at, n);
  for (FireRequest& r : fire_requests) {
    shift_id(r.person_id, at, n);
    shift_id(r.target_id, at, n);
  }
  shift_ids(fire_dead, at, n);
  for (EffectRecord& r : fire.records) {
    auto id = static_cast<std::uint32_t>(r.perpetrator);
    shift_id(id, at, n);
    r.perpetrator = static_cast<std::int32_t>(id);
  }
  for (WorldEvent& ev : event_queue) shift_id(ev.entity_id, at, n);
  for (VoiceRequest& v : voice_requests) shift_index(v.entity, at, n);
  shift_id(news_digest.mayor, at, n);
  shift_id(news_digest.saved_values.mayor, at, n);

  // Orders: the slots, their orders and the plans.
  for (OrderSlot& slot : orders.slots) {
    shift_index(slot.entity, at, n);
    if (slot.current) shift_order(*slot.current, at, n);
    for (Order& o : slot.queue) shift_order(o, at, n);
  }
  grow(orders.slot_index, std::int32_t{-1});
  for (KidnapRecord& r : orders.kidnaps) {
    shift_id(r.kidnapper_id, at, n);
    shift_id(r.victim_id, at, n);
    shift_ids(r.revealed_persons, at, n);
  }
  for (DeathRecord& d : orders.deaths) shift_id(d.person_id, at, n);
  for (CollectionReport& r : orders.collection_reports) shift_index(r.entity, at, n);
  for (IntruderRecord& r : intruder_watch.records) shift_id(r.visitor_id, at, n);
  for (BoutRecord& r : orders.bouts.records) {
    auto p = static_cast<std::uint32_t>(r.person);
    shift_index(p, at, n);
    r.person = static_cast<std::int32_t>(p);
    shift_id(r.opponent, at, n);
  }
  for (RolloverBooking& b : orders.rollover_bookings) {
    for (std::int32_t* id : {&b.booker_id, &b.person_id}) {
      auto v = static_cast<std::uint32_t>(*id);
      shift_id(v, at, n);
      *id = static_cast<std::int32_t>(v);
    }
    shift_order(b.order, at, n);
  }
  for (auto* pairs : {&orders.retaliation_pairs, &orders.flee_requests}) {
    for (auto& [a, b] : *pairs) {
      shift_index(a, at, n);
      shift_index(b, at, n);
    }
  }
  for (GangAct& act : orders.gang_acts) {
    shift_id(act.actor, at, n);
    shift_ids(act.persons, at, n);
  }
  for (OrderOutcome& o : orders.outcomes) {
    shift_index(o.entity, at, n);
    auto id = static_cast<std::uint32_t>(o.target_id);
    shift_id(id, at, n);
    o.target_id = static_cast<std::int32_t>(id);
  }
  for (LookEvent& o : look_events) {
    shift_index(o.entity, at, n);
    auto id = static_cast<std::uint32_t>(o.target_id);
    shift_id(id, at, n);
    o.target_id = static_cast<std::int32_t>(id);
  }
  for (auto* events : {&orders.tick_events, &orders.event_history}) {
    for (TickEvent& ev : *events) shift_index(ev.entity, at, n);
  }
  for (BribeEvent& ev : orders.bribe_events) shift_index(ev.entity, at, n);
  for (PlayerReport& r : orders.player_reports) shift_index(r.entity, at, n);
  for (Notice& notice : inbox.notices) {
    auto id = static_cast<std::uint32_t>(notice.person_id);
    shift_id(id, at, n);
    notice.person_id = static_cast<std::int32_t>(id);
  }
  for (SimEvent& ev : orders.sim_events) shift_id(ev.person_id, at, n);
  for (Sighting& s : orders.sightings) {
    if (s.entity > 0) {
      auto id = static_cast<std::uint32_t>(s.entity);
      shift_id(id, at, n);
      s.entity = static_cast<std::int32_t>(id);
    }
  }
  for (std::vector<PlannedRow>& plan : plan_lists) {
    for (PlannedRow& row : plan) {
      shift_id(row.row, at, n);
      shift_order(row.order, at, n);
    }
  }

  // Traffic: the cars' entity indices and the ids holding the cells.
  for (TrafficSystem::Car& car : traffic.cars) shift_index(car.entity, at, n);
  for (std::int32_t& holder : traffic.occupancy) {
    if (holder <= 0) continue;
    auto id = static_cast<std::uint32_t>(holder);
    shift_id(id, at, n);
    holder = static_cast<std::int32_t>(id);
  }

  // Journeys (rider and car ids) and the gang cars.
  for (DrivingSystem::Journey& j : driving.journeys) {
    shift_id(j.person, at, n);
    shift_id(j.car, at, n);
  }
  for (std::uint32_t& car : driving.gang_cars) shift_index(car, at, n);

  // Pedestrians.
  for (PavementSystem::AmbientWalker& w : pavement.walkers) shift_index(w.entity, at, n);

  // Rail.
  if (rail.engine > 0) {
    auto id = static_cast<std::uint32_t>(rail.engine);
    shift_id(id, at, n);
    rail.engine = static_cast<std::int32_t>(id);
  }
  for (RailSystem::Tram& t : rail.trams) shift_index(t.entity, at, n);
  for (std::uint32_t& w : rail.wagons) shift_index(w, at, n);
}

bool World::toggle_option_flag(std::uint64_t index) {
  if (index >= kOptionFlags) return false;
  inbox.mute[index] = inbox.mute[index] != 0 ? 0 : 1;
  return true;
}

}  // namespace vyr::core
