// Re-pointing the systems at the current map and entity store, and the
// tables derived from the map and the persons.

#include <algorithm>

#include "core/world/world.h"

namespace vyr::core {
namespace {

// Points every system held by the World at the current map, entity store and one another, and
// recomputes the tables that follow from the map and the persons: boss ids, rail cars, shown cell
// owners and the hood pool. Ids in these tables are one-based positions in the entity store, with
// 0 meaning nobody. Because reanchor_systems copies the boss ids into justice and muster, it has
// to run after rebuild_leader_ids for new ids to arrive there.
constexpr std::uint8_t kSubtypeBoss = 31;
constexpr std::uint8_t kSubtypeTram = 8;

}  // namespace

void World::reanchor_systems() {
  CellMap* m = city_map();

  movement.bind_map(m);
  movement.traffic = &traffic;
  movement.entities = &entities;
  movement.pavement = &pavement;

  traffic.driving = &driving;
  traffic.hold_probe = &driving;
  traffic.movement = &movement;
  // Compare before the assignment below, or the change would go unnoticed. Anchoring again on the
  // same map leaves the lanes as they are.
  if (traffic.map != m) traffic.lanes_dirty = 1;
  traffic.map = m;

  driving.traffic = &traffic;
  pavement.map = m;
  pavement.appearance = &appearance;

  if (driving.map != m) driving.dirty = 1;
  driving.map = m;

  OrderEnv env;
  env.map = m;
  env.entities = &entities;
  env.gangs = &gangs;
  env.economic_model = economic_model.get();
  env.hit_damage_tables = hit_damage_tables;
  env.cart_table = cart_table;
  env.armoury = armoury.data();
  env.stations = &stations;
  env.week = &week;
  env.justice = &justice;
  env.city_hall = &city_hall;
  env.politics = &city_values;
  env.chief = &city_values.chief;
  env.fbi = &city_values.fbi;
  env.incident_stations = &incident_stations;
  // The environment keeps this World's address here and in the callbacks below, so it holds only
  // while the World stays where it is.
  env.world = this;
  env.business = this;
  env.value_tables = value_tables.get();
  env.tuning = &tuning_values;
  env.fire = &fire;
  env.driving = &driving;
  env.counters = &week_stats;
  env.boss_ids = boss_ids;
  env.intruder_watch = &intruder_watch;
  env.inbox = &inbox;
  env.gang_registers = gang_registers.data();
  env.hire_lists = hire_registers.data();
  env.hood_pool = &hood_pool;
  env.street_pool = &street_pool;
  env.pavement = &pavement;
  env.look_check = [this](std::uint64_t e, int x, int y, int sx, int sy) { return look_check(e, x, y, sx, sy); };
  env.resolve_bribe = [this](std::uint64_t e, const Order& o) { return resolve_bribe(e, o); };
  env.lose_carried_item = [this](std::uint64_t e) { lose_carried_item(e); };
  env.queue_clone = [this](std::uint64_t e) { pending_clones.push_back(e); };
  bind_order_env(env);

  std::copy(std::begin(boss_ids), std::end(boss_ids), justice.boss_ids);
  std::copy(std::begin(boss_ids), std::end(boss_ids), muster.boss_ids);
}

void World::bind_order_env(const OrderEnv& env) {
  orders.env = env;
  // A pointer into this same object: once orders is replaced as a whole, the binding must be made
  // again.
  orders.bound = &orders;
}

void World::rebuild_leader_ids() {
  human_boss_id = 0;
  std::fill(std::begin(boss_ids), std::end(boss_ids), 0u);
  std::size_t h = 0;
  while (h < gangs.size() && gangs[h].human == 0) ++h;
  // With no human gang, gang 0 stands in for it.
  if (h == gangs.size()) h = 0;
  for (std::size_t i = 0; i < entities.entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != 1 || e.subtype != kSubtypeBoss || e.gang < 0 || e.gang > 3) continue;
    std::uint32_t& slot = boss_ids[e.gang];
    // The first boss in store order keeps the slot. A boss at index 6 gives id 7, and a later one
    // of the same gang is ignored.
    if (slot == 0) slot = static_cast<std::uint32_t>(i + 1);
  }
  // Only four gangs have a boss slot, so a human gang at index 4 or above leaves the id at 0.
  if (h < 4) human_boss_id = boss_ids[h];
}

void World::rebuild_rail() {
  const CellMap* m = city_map();
  if (m == nullptr) return;
  std::vector<std::uint8_t> a;
  if (image_rail.present) {
    for (const RailCarImage& car : image_rail.cars) a.push_back(car.byte2);
  }
  std::size_t trams = 0;
  for (const Entity& e : entities.entities) {
    if (e.category == 2 && e.subtype == kSubtypeTram) ++trams;
  }
  // The codes are matched to trams by count alone. Three image cars against two trams drop all
  // codes, and the second list then stays empty too.
  if (a.size() != trams) a.clear();
  std::vector<std::uint8_t> b;
  if (!a.empty()) {
    for (const RailCarImage& car : image_rail.cars) b.push_back(car.byte3);
  }
  rail.imported_codes = std::move(b);
  rail.imported_engine_flicker = 0;
  rail.imported_wagon_flicker.fill(0);
  if (!new_game && image_rail.present) {
    rail.imported_engine_flicker = image_rail.rail_byte;
    for (std::size_t i = 0; i < image_rail.unit_bytes.size() && i < 4; ++i) {
      rail.imported_wagon_flicker[i] = image_rail.unit_bytes[i];
    }
  }
  rail.rebuild(entities, *m, a);
}

void World::refresh_cell_owners() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  for (Cell& cell : m->cells) {
    const int owner = premises_owner(cell);
    // Holds the real owner even where the cell shows none. An owner of -1 would become 255 here,
    // the value hidden cells show.
    cell.owner_cache = static_cast<std::uint8_t>(owner);
    // A ruin, a building marked for razing or one under a state code shows no owner.
    const bool hidden = cell.damage_class() == 3 || (cell.flags & 0x80) != 0 || cell.state_code != 0;
    cell.owner_shown = hidden ? 255 : cell.owner_cache;
  }
}

void World::rebuild_hood_pool() {
  hood_pool.clear();
  auto living_person = [&](std::uint32_t id) {
    if (id == 0 || id > entities.entities.size()) return false;
    const Entity& e = entities.entities[id - 1];
    return e.category == 1 && e.alive != 0;
  };
  for (const data::PersonImage& person : register_persons) {
    if (person.kind != 29 || person.group_mark != 0) continue;
    for (std::size_t i = 0; i < entities.entities.size(); ++i) {
      const Entity& e = entities.entities[i];
      if (e.tag != static_cast<std::uint32_t>(person.tag) || e.entity_class != 248) continue;
      const auto id = static_cast<std::uint32_t>(i + 1);
      // If the first match is dead, the person is left out and no later match is tried.
      if (living_person(id)) hood_pool.push_back(id);
      break;  // only the first entity with that tag and class counts
    }
  }
  for (std::uint32_t id : hood_ids) {
    if (!living_person(id)) continue;
    // An id already added from the register must not enter the pool twice.
    if (std::find(hood_pool.begin(), hood_pool.end(), id) != hood_pool.end()) continue;
    hood_pool.push_back(id);
  }
}

void World::sync_boss_names() {
  for (std::size_t g = 0; g < 4; ++g) {
    const std::uint32_t id = stored_boss_ids[g];
    if (id == 0 || id > entities.entities.size()) continue;
    Entity& e = entities.entities[id - 1];
    // Any name already present wins, so running this again changes nothing.
    if (!e.first_name.empty() || !e.nickname.empty() || !e.last_name.empty()) continue;
    const BossNames& names = stored_boss_names[g];
    // A stored nickname alone is not enough to name a boss.
    if (names.first_name.empty() && names.last_name.empty()) continue;
    e.first_name = names.first_name;
    e.nickname = names.nickname;
    e.last_name = names.last_name;
  }
}

}  // namespace vyr::core
