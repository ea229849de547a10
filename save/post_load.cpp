// The last stage of a load: once every block was read and accepted, the
// systems are bound to the restored entities and map, the lists the blocks
// staged are installed, older streams get their fix-ups, the ambient-driver
// placeholders leave again and the session record starts. Nothing here
// refuses: every step applies as far as its data allows.
#include <algorithm>

#include "core/world/sim_log.h"
#include "core/world/world.h"
#include "save/save_blocks.h"

namespace vyr::core {
namespace {

constexpr std::uint32_t kMotionBlocksVersion = 13;
constexpr std::uint32_t kRailRecordsVersion = 30;
constexpr std::uint32_t kSavedVehiclesVersion = 109;
constexpr std::uint16_t kSiteStateOneMask = 0x80;
constexpr std::uint16_t kSiteStateOtherMask = 0x200;
constexpr std::uint8_t kSubtypeProfessionalA = 17;
constexpr std::uint8_t kSubtypeProfessionalB = 18;
constexpr std::uint16_t kProfessionalPatrolFlags = 0x280;
constexpr std::uint8_t kProfessionalPatrolState = 6;
constexpr std::uint8_t kMusterWalking = 2;
// A stop point lies a block's rows of sub-units from the last; the train
// starts braking this far before it.
constexpr std::int32_t kBlockSubUnits = 5 * 96;
constexpr std::int32_t kBrakeDistance = 616;
constexpr std::uint8_t kOldVisibleWagons = 4;
constexpr std::uint16_t kOldSpeedTimer = 60;

// 2. The site states of older streams: state 1 marks an open site, any
// other a booked one, unless the cell already carries the mark.
void apply_site_states(SaveLoadContext& c) {
  CellMap* map = c.world.city_map();
  if (map == nullptr) return;
  for (const SiteStateStage& s : c.site_states) {
    if (s.cell >= map->cells.size()) continue;
    std::uint16_t& flags = map->cells[s.cell].flags;
    const std::uint16_t mask = s.state == 1 ? kSiteStateOneMask : kSiteStateOtherMask;
    if ((flags & mask) != 0) continue;
    if (s.state == 1) {
      flags = static_cast<std::uint16_t>((flags & ~0x100u) | 0xC0u);
    } else {
      flags = static_cast<std::uint16_t>((flags & 0xFCBFu) | 0x240u);
    }
  }
}

// 4. to 9. The systems bound to the restored store and map.
void bind_systems(SaveLoadContext& c) {
  World& world = c.world;
  CellMap* map = world.city_map();
  world.movement.bind_map(map);
  world.movement.bind_entities(world.entities);
  world.orders.rebind(world.entities, false);
  if (map != nullptr) world.pavement.bind(world.entities, *map, world.movement);
  world.rebuild_hood_pool();
  // Cars a person held in an older saved game come back as cars of his
  // gang; later streams carry the gangs' car stock ("biz", "v22") and their
  // vehicles, and a rebuild would count the stock from nothing.
  if (c.version < kSavedVehiclesVersion) world.rebuild_gang_vehicles();
  if (map != nullptr) {
    world.driving.reset(world.entities, map);
    // The rebuilt city's cars stand as it placed them; only a store that
    // lost entities to the oldest streams' clean-up lists them again.
    if (c.pre11_removed > 0) world.traffic.rebuild(world.entities, *map);
    world.rebuild_rail();
  }
}

// The code a tram shows for its heading on its line: 0 north, 1 east, 2
// south, 3 west; 0 off a line.
std::uint8_t tram_code(const RailSystem::Tram& t) {
  if (t.on_line == 0) return 0;
  if (t.vertical != 0) return t.lane == 72 ? 0 : 2;
  return t.lane == 24 ? 3 : 1;
}

// 12. Every tram's heading code, recomputed from its line and lane, and
// shown by its entity.
void set_tram_codes(World& world) {
  std::vector<Entity>& list = world.entities.entities;
  for (RailSystem::Tram& t : world.rail.trams) {
    t.code = tram_code(t);
    if (t.entity < list.size()) list[t.entity].rail_direction = t.code;
  }
}

// 13. The saved train, when it is the rebuilt one. Older streams kept a
// different record: its state, timer and stop points are derived.
void install_train(SaveLoadContext& c) {
  const RailStage& s = c.rail;
  RailSystem& rail = c.world.rail;
  if (!s.has_train || s.engine == 0 || static_cast<std::int64_t>(s.engine) != rail.engine) return;
  rail.direction = s.direction;
  rail.speed = s.speed;
  rail.dwell = s.dwell;
  if (c.version >= kRailRecordsVersion) {
    rail.state = s.state;
    rail.speed_timer = s.speed_timer;
    rail.stopped = s.stopped;
    rail.visible_wagons = s.visible_wagons;
    rail.brake_point = s.brake_point;
    rail.stop_point = s.stop_point;
    return;
  }
  static constexpr std::uint8_t kOldStates[5] = {2, 1, 2, 3, 0};
  rail.state = s.state < 5 ? kOldStates[s.state] : rail.state;
  rail.speed_timer = static_cast<std::uint16_t>(std::max<std::int32_t>(kOldSpeedTimer - s.speed_timer, 1));
  rail.visible_wagons = kOldVisibleWagons;
  const bool forward = s.direction > 0;
  if (rail.station_row < 0) {
    rail.brake_point = 0;
    rail.stop_point = 0;
    rail.stopped = 1;
    return;
  }
  rail.stop_point = rail.station_row * kBlockSubUnits + (forward ? 0 : kBlockSubUnits);
  rail.brake_point = forward ? rail.stop_point - kBrakeDistance : rail.stop_point + kBrakeDistance;
  if (s.state == 1 || s.state == 4) {
    rail.stopped = 1;
    return;
  }
  const Entity* engine = c.world.entities.find(s.engine);
  const std::int32_t position = engine != nullptr ? engine->y * 96 + engine->sub_y : 0;
  rail.stopped = (forward ? position > rail.stop_point : position < rail.stop_point) ? 1 : 0;
}

// 14. The train's generator: the saved one, or for older streams the one
// the map's seed gives.
void install_train_generator(SaveLoadContext& c) {
  RailSystem& rail = c.world.rail;
  if (c.version >= kRailRecordsVersion) {
    if (c.rail.has_generator) rail.train_generator = c.rail.train_generator;
  } else if (const CellMap* map = c.world.city_map()) {
    rail.train_generator = map->map_seed ^ RailSystem::kSeedMix;
  }
  rail.seeded = 1;
}

// 15. The lists of the motion blocks, into their systems.
void install_motion_lists(SaveLoadContext& c) {
  World& world = c.world;
  MotionStage& m = c.motion;
  std::vector<Entity>& list = world.entities.entities;
  for (std::size_t i = 0; i < list.size() && i < m.riding.size(); ++i) {
    world.entities.set_in_vehicle(list[i], m.riding[i]);
    list[i].vehicle = m.vehicle[i];
    world.entities.set_occupant(list[i], m.driver[i]);
  }
  world.driving.journeys = std::move(m.journeys);

  MovementSystem& movement = world.movement;
  movement.walkers = std::move(m.walkers);
  movement.walker_index.assign(list.size(), -1);
  for (std::size_t w = 0; w < movement.walkers.size(); ++w) {
    const std::uint32_t e = movement.walkers[w].entity;
    if (e < movement.walker_index.size()) movement.walker_index[e] = static_cast<std::int32_t>(w);
  }
  movement.sync_walker_rows();
  // A person held in a fight stands still until the fight lets him go.
  for (const BoutRecord& b : world.orders.bouts.records) {
    if (b.person >= 0) movement.set_frozen(static_cast<std::uint64_t>(b.person), true);
  }

  world.pavement.walkers = std::move(m.pedestrians);
  world.traffic.cars = std::move(m.cars);
  world.traffic.lanes_dirty = 1;  // the cell occupancy follows the loaded cars

  OrderSystem& orders = world.orders;
  orders.slots = std::move(m.slots);
  orders.slot_index.assign(list.size(), -1);
  orders.announced.assign(orders.slots.size(), 0);
  for (std::size_t s = 0; s < orders.slots.size(); ++s) {
    OrderSlot& slot = orders.slots[s];
    if (slot.entity < orders.slot_index.size()) orders.slot_index[slot.entity] = static_cast<std::int32_t>(s);
    orders.announced[s] = slot.serial;
    slot.shared_serial = slot.serial;
  }
  orders.captives = std::move(m.captives);

  world.muster.musters = std::move(m.musters);
  world.muster.next_serial = static_cast<std::int32_t>(m.next_serial);
  world.driving.repark_idle_cars(world.entities);
}

// 16. Older streams carry no motion lists: the musters restart and the
// professionals go back on patrol.
void restart_motion(World& world) {
  world.muster.musters.clear();
  world.muster.next_serial = 1;
  for (std::size_t i = 0; i < world.entities.entities.size(); ++i) {
    Entity& e = world.entities.entities[i];
    if (e.muster_state >= kMusterWalking) e.muster_state = 0;
    if (e.category != kCategoryPerson || (e.subtype != kSubtypeProfessionalA && e.subtype != kSubtypeProfessionalB)) {
      continue;
    }
    Order patrol;
    patrol.kind = kPatrolOrder;
    patrol.flags = kProfessionalPatrolFlags;
    patrol.radius = kProfessionalPatrolState;
    world.orders.push_order(i, patrol);
  }
  world.driving.repark_idle_cars(world.entities);
}

// 17. The placeholders stood in for drivers that today's world does not
// keep in the store: they leave as removed entities, and no car names them.
void drop_placeholders(SaveLoadContext& c) {
  if (c.placeholder_count == 0) return;
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  const std::uint64_t first = c.placeholder_index;
  const std::uint64_t count = c.placeholder_count;
  for (Entity& e : list) {
    if (e.category == kCategoryVehicle && e.occupant > first && e.occupant <= first + count) world.entities.set_occupant(e, 0);
  }
  for (std::uint64_t j = first; j < first + count && j < list.size(); ++j) {
    Entity& e = list[j];
    e.in_vehicle = 0;
    e.vehicle = 0;
    const auto id = static_cast<std::uint32_t>(j + 1);
    if (std::find(world.removed_ids.begin(), world.removed_ids.end(), id) != world.removed_ids.end()) continue;
    world.orders.clear_orders(j);
    world.movement.cancel_walk(j);
    e.category = kCategoryEmpty;
    e.alive = 0;
    e.gang = -1;
    world.removed_ids.push_back(id);
  }
  world.entities.sync_hot();
  sim_log("load: %zu synthetic ambient driver(s) of a pre-v96 writer dropped", static_cast<std::size_t>(count));
}

}  // namespace

void finish_load(SaveLoadContext& c) {
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;

  // 1. The leaders start the loaded game unknown.
  for (const std::uint32_t id : world.boss_ids) {
    if (id != 0 && id <= list.size()) list[id - 1].notoriety = 0;
  }
  apply_site_states(c);

  // 3. The incident stations' units are the store's synthetic range.
  const std::vector<IncidentStations::Unit>& units = world.incident_stations.units;
  world.entities.first_synthetic_id = units.empty() ? 0 : units.front().entity;
  world.entities.synthetic_count = units.size();

  bind_systems(c);

  // 10. The systems' copies of the leader table.
  std::copy(std::begin(world.boss_ids), std::end(world.boss_ids), world.justice.boss_ids);
  std::copy(std::begin(world.boss_ids), std::end(world.boss_ids), world.muster.boss_ids);

  // 11. to 14. The rail.
  if (c.version < kRailRecordsVersion) world.rail.renumber_trams();
  install_saved_trams(c);
  set_tram_codes(world);
  install_train(c);
  install_train_generator(c);

  if (c.version >= kMotionBlocksVersion && c.motion.read) {
    install_motion_lists(c);
  } else {
    restart_motion(world);
  }
  drop_placeholders(c);

  // 18. The session record starts from the loaded state.
  world.start_news_digest();
  finish_v61_v67_load(c);

  // 20. Every dead person is a body.
  if (world.body_flags.size() < list.size()) world.body_flags.resize(list.size(), 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].category == kCategoryPerson && list[i].alive == 0) world.body_flags[i] = 1;
  }
  world.entities.sync_hot();
  // The acts list comes last: nothing installed before it may book an act.
  install_gang_acts(c);
  install_deferred_orders(c);
  install_late_blocks(c);
  c.motion = MotionStage{};
  c.rail = RailStage{};
  c.site_states.clear();
}

}  // namespace vyr::core
