// The blocks "v56" (journey doors, seat tables, shipments, the gangs' task
// roots, walker markers), "v57" (walker stop and lane bytes), "v58" (person
// marks, sightings, captives' details), "v59" (name sequences, act values,
// weekly counters, the next case number, the movement generator, incident
// units and stations, sighting tails) and "v60" (bouts and duty bytes).
#include <algorithm>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// These caps bound counts that the readers take from the stream, before any list is sized by them.
constexpr std::uint32_t kMaxShipments = 100000;
constexpr std::uint32_t kMaxRevealedCells = 65536;
constexpr std::uint8_t kMaxMark = 4;
constexpr std::uint8_t kMaxPrisonAction = 2;
constexpr std::uint8_t kDefaultWalkerShape = 255;
// Streams below this version get the weeks since joining added to the counter when "v59" is
// installed.
constexpr std::uint32_t kCountersWithoutWeeksVersion = 69;

// The record sizes below feed the checks of a count against the bytes left. This one is a minimum:
// entity index, seat count and flag, without the seat pairs that may follow.
constexpr std::uint64_t kSeatRecordBytes = 4 + 2;
constexpr std::uint64_t kShipmentBytes = 1 + 1 + 1 + 2 + 2;
// Serial, one presence byte per task kind and the root flag; the tree itself is not counted.
constexpr std::uint64_t kTaskRootMinBytes = 4 + GangTaskState::kKinds + 1;
constexpr std::uint64_t kWalkerShapeBytes = 4 + 1;
constexpr std::uint64_t kWalkerLaneBytes = 4 + 5;
constexpr std::uint64_t kMarkRecordBytes = 4 + 3;
constexpr std::uint64_t kSightingHeadBytes = 4 + 4 + 2 + 2;
// State, talked, pressure, questioned, cursor and the two list counts make 19 bytes, the size of a
// captive with both lists empty.
constexpr std::uint64_t kCaptiveMinBytes = 1 + 1 + 4 + 1 + 4 + 4 + 4;
constexpr std::uint64_t kByteRecordBytes = 4 + 1;
constexpr std::uint64_t kUnitRecordBytes = 4 + 1 + 2 + 1 + 1 + 1 + 1 + 2 + 2;
constexpr std::uint64_t kSightingTailBytes = 1 + 1 + 2 + 2 + 4 + 4;
constexpr std::uint64_t kStationMinBytes = 1 + 4;
// Adds up to 26 bytes in the order write_v60_block puts them; a new bout field has to be added
// here too.
constexpr std::uint64_t kBoutRecordBytes = 4 + 4 + 4 + 4 + 6 + 2 + 2;

// Without a city map every position is refused, so the map must be in the world before a block
// that checks positions is read.
bool on_map(const SaveLoadContext& c, std::uint16_t x, std::uint16_t y) {
  const CellMap* map = c.world.city_map();
  return map != nullptr && map->cell_at(x, y) != nullptr;
}

// Picks the vehicles whose seats hold something other than the defaults, 255 and 0, or whose flag
// is set. A table of untouched seats is not listed, and its vehicle comes back with kNoSeats.
bool has_seat_table(const Entity& e) {
  if (e.category != kCategoryVehicle || e.seat_count == Entity::kNoSeats) return false;
  if (e.seat_flag != 0) return true;
  // Keeps the loop inside the fixed seat arrays when the count, a plain byte, is larger than they
  // are.
  const std::size_t n = std::min<std::size_t>(e.seat_count, Entity::kMaxSeats);
  for (std::size_t s = 0; s < n; ++s) {
    if (e.seat_first[s] != 255 || e.seat_second[s] != 0) return true;
  }
  return false;
}

// The values tested here must equal those install_v57_block resets to: a walker left out of the
// list is restored from that reset alone.
bool lanes_differ(const MovementSystem::Walker& w) {
  return w.step_stop != 0 || w.goal_sub_x != -1 || w.goal_sub_y != -1 || w.lane_x != -1 || w.lane_y != -1;
}

// The state of an unlisted person in "v58": no marks, and -1 for no owning gang.
void reset_marks(Entity& e) {
  e.marking_gang = 0;
  e.second_mark = 0;
  e.owning_gang = -1;
}

// The weeks a person has been with his gang, from his week of joining plus
// one (0 unset: every week of the game).
std::uint32_t weeks_joined(std::uint32_t week, std::uint32_t joined) {
  if (joined == 0) return week;
  // The stored value is one above the joining week, hence the + 1: in week 10 a value of 4 means
  // week 3 and gives 7. A value past the current week gives 0 instead of wrapping.
  return joined <= week ? week - joined + 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- "v56"

void write_v56_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  // No count is written; the reader takes it from the journeys already staged, so their order and
  // number must match.
  for (const DrivingSystem::Journey& j : world.driving.journeys) w.put_u8(j.door);
  write_sparse_persons(w, world.entities.entities, has_seat_table, [&](const Entity& e) {
    w.put_u8(e.seat_count);
    w.put_u8(e.seat_flag);
    // The same limit as in has_seat_table, so no seat past the arrays is written.
    const std::size_t n = std::min<std::size_t>(e.seat_count, Entity::kMaxSeats);
    for (std::size_t s = 0; s < n; ++s) {
      w.put_u8(e.seat_first[s]);
      w.put_u8(e.seat_second[s]);
    }
  });
  // Gangs carry no count or index here. The reader pairs the lists with gangs by position.
  for (const GangRecord& gang : world.gangs) {
    w.put_u32(static_cast<std::uint32_t>(gang.goods.shipments.size()));
    for (const Shipment& s : gang.goods.shipments) {
      w.put_u8(s.goods_kind);
      // Only whether the tag is set survives; a tag of 7 is loaded as 1.
      w.put_bool(s.tag != 0);
      w.put_u8(s.load);
      w.put_u16(s.dest_x);
      w.put_u16(s.dest_y);
    }
  }
  for (const GangTaskState& state : world.task_roots) {
    w.put_u32(static_cast<std::uint32_t>(state.next_serial));
    w.put_bytes(state.kind_present.data(), state.kind_present.size());
    // The flag tells the reader whether a tree follows, since a gang may have no root.
    w.put_bool(state.root != nullptr);
    if (state.root != nullptr) write_gang_task(w, *state.root);
  }
  const std::vector<MovementSystem::Walker>& walkers = world.movement.walkers;
  // Counted ahead because the count precedes the records. This test and the skip in the loop must
  // stay the same, or the reader would lose its place in the stream.
  const auto marked = std::count_if(walkers.begin(), walkers.end(),
                                    [](const MovementSystem::Walker& wk) { return wk.cell_shape != kDefaultWalkerShape; });
  w.put_u32(static_cast<std::uint32_t>(marked));
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    if (walkers[i].cell_shape == kDefaultWalkerShape) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(walkers[i].cell_shape);
  }
}

// Reads into the stage only, so a refusal leaves the world alone. It leans on earlier results for
// its sizes: the staged journeys and walkers, the gang cash list and the saved entity count must
// be there first.
bool read_v56_block(SaveReader& r, SaveLoadContext& c) {
  TaskSightingStage& s = c.stage_task_sighting;
  const std::size_t journeys = c.motion.journeys.size();
  if (!stream_holds(r, journeys, 1)) return false;
  s.journey_doors.resize(journeys);
  for (std::uint8_t& door : s.journey_doors) door = r.u8();

  s.seats.clear();
  const bool seats_ok = read_sparse_persons(r, c.saved_entities, kSeatRecordBytes, [&](std::size_t index) {
    TaskSightingStage::Seats seats;
    seats.entity = static_cast<std::uint32_t>(index);
    seats.count = r.u8();
    seats.flag = r.u8();
    // Either the marker for no table or a count that fits the fixed arrays; anything else is
    // refused before the seat loop writes to them.
    if (!r.ok() || (seats.count != Entity::kNoSeats && seats.count > Entity::kMaxSeats)) return false;
    // Seats past the listed count keep these defaults, the same ones the install step gives
    // unlisted vehicles.
    seats.first.fill(255);
    seats.second.fill(0);
    // A vehicle without a table lists no seats.
    const std::size_t n = seats.count == Entity::kNoSeats ? 0 : seats.count;
    for (std::size_t k = 0; k < n; ++k) {
      seats.first[k] = r.u8();
      seats.second[k] = r.u8();
    }
    s.seats.push_back(seats);
    return r.ok();
  });
  if (!seats_ok) return false;

  // One list per staged gang, also when it stays empty, so that positions match the gangs at
  // install.
  s.shipments.assign(c.gang_cash.size(), {});
  for (std::vector<Shipment>& list : s.shipments) {
    const std::uint32_t count = r.u32();
    if (!r.ok() || count > kMaxShipments || !stream_holds(r, count, kShipmentBytes)) return false;
    list.resize(count);
    for (Shipment& ship : list) {
      ship.goods_kind = r.u8();
      ship.tag = r.bool8() ? 1 : 0;
      ship.load = r.u8();
      ship.dest_x = r.u16();
      ship.dest_y = r.u16();
    }
  }

  for (TaskSightingStage::TaskRoot& root : s.task_roots) {
    // Checks the fixed part only; read_gang_task does its own checks on the tree.
    if (!stream_holds(r, 1, kTaskRootMinBytes)) return false;
    root.next_serial = static_cast<std::int32_t>(r.u32());
    r.bytes(root.kind_present.data(), root.kind_present.size());
    // Drops a tree left in the stage, so that a cleared flag really yields no root.
    root.root.reset();
    if (r.bool8()) {
      root.root = read_gang_task(r);
      if (root.root == nullptr) return false;
    }
  }

  const std::size_t walkers = c.motion.walkers.size();
  const std::uint32_t count = r.u32();
  // At most one record per walker is possible, so a count above the walker total is refused before
  // the list is sized.
  if (!r.ok() || count > walkers || !stream_holds(r, count, kWalkerShapeBytes)) return false;
  s.walker_shapes.resize(count);
  for (auto& [walker, shape] : s.walker_shapes) {
    walker = r.u32();
    shape = r.u8();
    if (!r.ok() || walker >= walkers) return false;
  }
  return r.ok();
}

void install_v56_block(SaveLoadContext& c) {
  // An older stream has no such block, and what the loaded state already holds is kept.
  if (c.version < 56) return;
  TaskSightingStage& s = c.stage_task_sighting;
  World& world = c.world;
  std::vector<DrivingSystem::Journey>& journeys = c.motion.journeys;
  // Written to the journeys in c.motion, not to the driving system, so this must run while they
  // are still staged.
  for (std::size_t j = 0; j < journeys.size() && j < s.journey_doors.size(); ++j) journeys[j].door = s.journey_doors[j];

  std::vector<Entity>& list = world.entities.entities;
  // The stream names only vehicles that differ from the defaults, so the rest have to be reset
  // first; otherwise they would keep seats from before the load.
  for (Entity& e : list) {
    if (e.category != kCategoryVehicle) continue;
    e.seat_count = Entity::kNoSeats;
    e.seat_flag = 0;
    e.seat_first.fill(255);
    e.seat_second.fill(0);
  }
  for (const TaskSightingStage::Seats& seats : s.seats) {
    // The reader checked the index against the saved count; this checks it against the list as it
    // now stands.
    if (seats.entity >= list.size()) continue;
    Entity& e = list[seats.entity];
    e.seat_count = seats.count;
    e.seat_flag = seats.flag;
    e.seat_first = seats.first;
    e.seat_second = seats.second;
  }

  for (std::size_t g = 0; g < world.gangs.size() && g < s.shipments.size(); ++g) {
    // Moved, not copied: the stage is emptied, so the install works once per read.
    world.gangs[g].goods.shipments = std::move(s.shipments[g]);
  }
  for (std::size_t g = 0; g < world.task_roots.size(); ++g) {
    GangTaskState& state = world.task_roots[g];
    state.next_serial = s.task_roots[g].next_serial;
    state.kind_present = s.task_roots[g].kind_present;
    state.root = std::move(s.task_roots[g].root);
  }

  std::vector<MovementSystem::Walker>& walkers = c.motion.walkers;
  // As with the seats, the default comes first and the listed walkers are then set over it.
  for (MovementSystem::Walker& wk : walkers) wk.cell_shape = kDefaultWalkerShape;
  for (const auto& [walker, shape] : s.walker_shapes) {
    if (walker < walkers.size()) walkers[walker].cell_shape = shape;
  }
}

// ---------------------------------------------------------------- "v57"

void write_v57_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<MovementSystem::Walker>& walkers = c.world.movement.walkers;
  // lanes_differ serves both the count and the loop, which keeps the two in step.
  w.put_u32(static_cast<std::uint32_t>(std::count_if(walkers.begin(), walkers.end(), lanes_differ)));
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    const MovementSystem::Walker& wk = walkers[i];
    if (!lanes_differ(wk)) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(wk.step_stop);
    // The signed values go out as raw bytes: -1 is written as 255 and cast back at install.
    w.put_u8(static_cast<std::uint8_t>(wk.goal_sub_x));
    w.put_u8(static_cast<std::uint8_t>(wk.goal_sub_y));
    w.put_u8(static_cast<std::uint8_t>(wk.lane_x));
    w.put_u8(static_cast<std::uint8_t>(wk.lane_y));
  }
}

bool read_v57_block(SaveReader& r, SaveLoadContext& c) {
  TaskSightingStage& s = c.stage_task_sighting;
  const std::size_t walkers = c.motion.walkers.size();
  const std::uint32_t count = r.u32();
  // The walker list must be staged already, as it bounds both the count and the indexes.
  if (!r.ok() || count > walkers || !stream_holds(r, count, kWalkerLaneBytes)) return false;
  s.walker_lanes.resize(count);
  for (auto& [walker, bytes] : s.walker_lanes) {
    walker = r.u32();
    // Five bytes in the writer's order: stop, goal x, goal y, lane x, lane y. The install step
    // picks them by position.
    r.bytes(bytes.data(), bytes.size());
    if (!r.ok() || walker >= walkers) return false;
  }
  return r.ok();
}

void install_v57_block(SaveLoadContext& c) {
  if (c.version < 57) return;
  std::vector<MovementSystem::Walker>& walkers = c.motion.walkers;
  // Unlisted walkers are by definition at these values, so the reset restores them.
  for (MovementSystem::Walker& wk : walkers) {
    wk.step_stop = 0;
    wk.goal_sub_x = wk.goal_sub_y = wk.lane_x = wk.lane_y = -1;
  }
  for (const auto& [walker, bytes] : c.stage_task_sighting.walker_lanes) {
    if (walker >= walkers.size()) continue;
    MovementSystem::Walker& wk = walkers[walker];
    wk.step_stop = bytes[0];
    // The cast to a signed byte turns 255 back into -1.
    wk.goal_sub_x = static_cast<std::int8_t>(bytes[1]);
    wk.goal_sub_y = static_cast<std::int8_t>(bytes[2]);
    wk.lane_x = static_cast<std::int8_t>(bytes[3]);
    wk.lane_y = static_cast<std::int8_t>(bytes[4]);
  }
}

// ---------------------------------------------------------------- "v58"

void write_v58_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  // A second mark alone is listed too: leaving it out would lose it.
  write_sparse_persons(
      w, world.entities.entities,
      [](const Entity& e) { return e.marking_gang != 0 || e.second_mark != 0 || e.owning_gang >= 0; },
      [&](const Entity& e) {
        w.put_u8(e.marking_gang);
        w.put_u8(e.second_mark);
        // An owner of -1, possible when only a mark is set, is stored as 255.
        w.put_u8(static_cast<std::uint8_t>(e.owning_gang));
      });
  const std::vector<Sighting>& sightings = world.orders.sightings;
  // Only the head of a sighting is stored here. Its source, kind and values follow in "v59",
  // matched by position, so both blocks must walk the same list in the same order.
  w.put_u32(static_cast<std::uint32_t>(sightings.size()));
  for (const Sighting& s : sightings) {
    w.put_u32(s.subject);
    w.put_u32(s.spotter);
    w.put_u16(s.x);
    w.put_u16(s.y);
  }
  const std::vector<Captive>& captives = world.orders.captives;
  // The captives themselves are not identified here; these details belong to the captive at the
  // same position.
  w.put_u32(static_cast<std::uint32_t>(captives.size()));
  for (const Captive& k : captives) {
    w.put_u8(k.state);
    w.put_bool(k.talked != 0);
    w.put_i32(k.pressure);
    w.put_bool(k.questioned != 0);
    w.put_i32(k.intel_cursor);
    w.put_u32(static_cast<std::uint32_t>(k.identities.size()));
    for (const std::uint32_t id : k.identities) w.put_u32(id);
    w.put_u32(static_cast<std::uint32_t>(k.assets.size()));
    for (const CaptiveAsset& a : k.assets) {
      w.put_u16(a.x);
      w.put_u16(a.y);
    }
  }
}

bool read_v58_block(SaveReader& r, SaveLoadContext& c) {
  TaskSightingStage& s = c.stage_task_sighting;
  s.marks.clear();
  const bool marks_ok = read_sparse_persons(r, c.saved_entities, kMarkRecordBytes, [&](std::size_t index) {
    TaskSightingStage::Marks m;
    m.entity = static_cast<std::uint32_t>(index);
    m.mark = r.u8();
    m.second = r.u8();
    // Brings 255 back to -1 before the gang index is tested.
    m.owner = static_cast<std::int8_t>(r.u8());
    if (!r.ok() || m.mark > kMaxMark || m.second > kMaxMark || !valid_gang_index(m.owner)) return false;
    s.marks.push_back(m);
    return true;
  });
  if (!marks_ok) return false;

  const std::uint32_t sightings = r.u32();
  if (!r.ok() || sightings > OrderSystem::kMaxSightings || !stream_holds(r, sightings, kSightingHeadBytes)) {
    return false;
  }
  // The tail fields start at their defaults and stay so until "v59" is read into the same staged
  // list.
  s.sightings.assign(sightings, Sighting{});
  for (Sighting& seen : s.sightings) {
    seen.subject = r.u32();
    seen.spotter = r.u32();
    seen.x = r.u16();
    seen.y = r.u16();
    if (!r.ok() || !valid_entity_id(c, seen.subject) || !valid_entity_id(c, seen.spotter)) return false;
    // A hidden sighting may carry a position off the map; a visible one may not.
    if (!seen.hidden() && !on_map(c, seen.x, seen.y)) return false;
  }

  const std::uint32_t captives = r.u32();
  // Must equal the staged captives exactly, since a missing or extra record would shift the
  // details onto the wrong captive.
  if (!r.ok() || captives != c.motion.captives.size() || !stream_holds(r, captives, kCaptiveMinBytes)) return false;
  s.captives.assign(captives, {});
  for (TaskSightingStage::CaptiveDetails& k : s.captives) {
    k.state = r.u8();
    k.talked = r.bool8();
    k.pressure = r.i32();
    k.questioned = r.bool8();
    k.intel_cursor = r.i32();
    const std::uint32_t persons = r.u32();
    // The person count is checked before the resize below, so a damaged count cannot size the
    // list.
    if (!r.ok() || k.state > kMaxPrisonAction || persons > c.saved_entities || !stream_holds(r, persons, 4)) {
      return false;
    }
    k.identities.resize(persons);
    for (std::uint32_t& id : k.identities) {
      id = r.u32();
      if (!r.ok() || !valid_entity_id(c, id)) return false;
    }
    const std::uint32_t cells = r.u32();
    // A revealed cell takes 4 bytes, two u16 coordinates.
    if (!r.ok() || cells > kMaxRevealedCells || !stream_holds(r, cells, 4)) return false;
    k.assets.resize(cells);
    for (CaptiveAsset& a : k.assets) {
      a.x = r.u16();
      a.y = r.u16();
      if (!r.ok() || !on_map(c, a.x, a.y)) return false;
    }
  }
  return r.ok();
}

void install_v58_block(SaveLoadContext& c) {
  // Stands before the version tests, so it runs for older streams as well.
  install_header_values(c);
  TaskSightingStage& s = c.stage_task_sighting;
  std::vector<Entity>& list = c.world.entities.entities;
  // Also done for streams without the block, which then leave all entities unmarked.
  for (Entity& e : list) reset_marks(e);
  // Sightings come only from streams that carry them; their tails were
  // filled by "v59" before any install ran.
  c.world.orders.sightings = c.version >= 58 ? std::move(s.sightings) : std::vector<Sighting>{};
  if (c.version < 58) return;
  for (const TaskSightingStage::Marks& m : s.marks) {
    if (m.entity >= list.size()) continue;
    list[m.entity].marking_gang = m.mark;
    list[m.entity].second_mark = m.second;
    list[m.entity].owning_gang = m.owner;
  }
  std::vector<Captive>& captives = c.motion.captives;
  // Pairs by position and writes into the staged captives, so it has to run before they leave
  // c.motion.
  for (std::size_t k = 0; k < captives.size() && k < s.captives.size(); ++k) {
    TaskSightingStage::CaptiveDetails& d = s.captives[k];
    captives[k].state = d.state;
    captives[k].talked = d.talked ? 1 : 0;
    captives[k].pressure = d.pressure;
    captives[k].questioned = d.questioned ? 1 : 0;
    captives[k].intel_cursor = d.intel_cursor;
    captives[k].identities = std::move(d.identities);
    captives[k].assets = std::move(d.assets);
  }
}

// ---------------------------------------------------------------- "v59"

void write_v59_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  // The number of cursors is not stored; writer and reader both rely on their own fixed set, so
  // changing its size changes the layout.
  for (const NameCursor& n : world.name_cursors) {
    w.put_u16(n.group);
    w.put_u16(n.first);
    w.put_u16(n.last);
    w.put_u8(n.use_female);
    w.put_u8(n.spare);
  }
  const std::vector<GangAct>& acts = world.orders.gang_acts;
  w.put_u32(static_cast<std::uint32_t>(acts.size()));
  // Only the value is stored here, one per act; the other fields are not repeated.
  for (const GangAct& a : acts) w.put_i32(a.value);
  write_sparse_persons(
      w, world.entities.entities, [](const Entity& e) { return e.joining_byte != 0; },
      [&](const Entity& e) { w.put_u8(e.joining_byte); });
  w.put_i32(world.justice.next_case_serial);
  const IncidentStations& stations = world.incident_stations;
  w.put_u32(stations.tick_counter);
  std::uint64_t rng_state = 0;
  // Saving the generator's state lets movement go on with the same random sequence after a load.
  world.movement.rng.get_state(&rng_state);
  w.put_u64(rng_state);
  // A unit in state 0 is left out altogether, so its other fields are not saved.
  const auto busy = std::count_if(stations.units.begin(), stations.units.end(),
                                  [](const IncidentStations::Unit& u) { return u.state != 0; });
  w.put_u32(static_cast<std::uint32_t>(busy));
  for (std::size_t i = 0; i < stations.units.size(); ++i) {
    const IncidentStations::Unit& u = stations.units[i];
    if (u.state == 0) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(u.state);
    w.put_u16(u.acts);
    w.put_bool(u.done != 0);
    w.put_bool(u.moving != 0);
    w.put_u8(u.sub_x);
    w.put_u8(u.sub_y);
    w.put_u16(u.scene_x);
    w.put_u16(u.scene_y);
  }
  const std::vector<Sighting>& sightings = world.orders.sightings;
  // The count is repeated from "v58" so that the reader can check that heads and tails belong
  // together.
  w.put_u32(static_cast<std::uint32_t>(sightings.size()));
  for (const Sighting& s : sightings) {
    w.put_bool(s.source != 0);
    w.put_u8(s.kind);
    w.put_i16(s.a);
    // The second value is a cell row or -1: its low 16 bits.
    w.put_i16(static_cast<std::int16_t>(s.b));
    w.put_i32(s.c);
    w.put_i32(s.d);
  }
  // Stations with empty queues are written too, since the reader pairs them by position.
  w.put_u32(static_cast<std::uint32_t>(stations.stations.size()));
  for (const IncidentStations::Station& st : stations.stations) {
    w.put_bool(st.closed != 0);
    w.put_u32(static_cast<std::uint32_t>(st.queue.size()));
    for (const IncidentStations::Scene& scene : st.queue) {
      w.put_u16(scene.x);
      w.put_u16(scene.y);
    }
  }
}

bool read_v59_block(SaveReader& r, SaveLoadContext& c) {
  TaskSightingStage& s = c.stage_task_sighting;
  for (TaskSightingStage::NameSequence& n : s.name_cursors) {
    n.group = r.u16();
    n.first = r.u16();
    n.last = r.u16();
    n.use_female = r.u8();
    n.spare = r.u8();
  }
  // One value per act of "v45", in its order.
  const std::uint32_t acts = r.u32();
  // The acts must already be staged; one value too few or too many would pair values with the
  // wrong acts, so the counts have to be equal.
  if (!r.ok() || acts != c.stage_acts_patrol.acts.size() || acts > OrderSystem::kMaxGangActs ||
      !stream_holds(r, acts, 4)) {
    return false;
  }
  s.act_values.resize(acts);
  for (std::uint32_t& v : s.act_values) v = r.u32();

  s.counters.clear();
  const bool counters_ok = read_sparse_persons(r, c.saved_entities, kByteRecordBytes, [&](std::size_t index) {
    // No check per record is needed: read_sparse_persons ends on ok(), which catches a short byte
    // here.
    s.counters.emplace_back(static_cast<std::uint32_t>(index), r.u8());
    return true;
  });
  if (!counters_ok) return false;
  // A short read in these three values is caught by the ok() test after the unit count.
  s.next_case = r.i32();
  s.station_ticks = r.u32();
  s.movement_rng = r.u64();

  // Taken from the live world, so the incident units must exist there before this block is read.
  const std::size_t unit_records = c.world.incident_stations.units.size();
  const std::uint32_t units = r.u32();
  if (!r.ok() || units > unit_records || !stream_holds(r, units, kUnitRecordBytes)) return false;
  s.units.resize(units);
  for (auto& [index, u] : s.units) {
    index = r.u32();
    u.state = r.u8();
    u.acts = r.u16();
    u.done = r.bool8() ? 1 : 0;
    u.moving = r.bool8() ? 1 : 0;
    u.sub_x = r.u8();
    u.sub_y = r.u8();
    u.scene_x = r.u16();
    u.scene_y = r.u16();
    if (!r.ok() || index >= unit_records || !on_map(c, u.scene_x, u.scene_y)) return false;
  }

  const std::uint32_t sightings = r.u32();
  // Completes the sightings that "v58" staged, so that block must be read first and the counts
  // must agree.
  if (!r.ok() || sightings != s.sightings.size() || !stream_holds(r, sightings, kSightingTailBytes)) return false;
  for (Sighting& seen : s.sightings) {
    seen.source = r.bool8() ? 1 : 0;
    seen.kind = r.u8();
    seen.a = r.i16();
    // Read as signed, so a stored -1 comes back as -1 and not as 65535.
    seen.b = r.i16();
    seen.c = r.i32();
    seen.d = r.i32();
  }

  const std::uint32_t stations = r.u32();
  // Compared with the world's own stations: a save made with another number of them is refused.
  if (!r.ok() || stations != c.world.incident_stations.stations.size() ||
      !stream_holds(r, stations, kStationMinBytes)) {
    return false;
  }
  s.stations.assign(stations, {});
  for (TaskSightingStage::StationState& st : s.stations) {
    st.closed = r.bool8() ? 1 : 0;
    const std::uint32_t queued = r.u32();
    // The queue cap holds per station, and each queued scene takes 4 bytes.
    if (!r.ok() || queued > IncidentStations::kMaxQueue || !stream_holds(r, queued, 4)) return false;
    st.queue.resize(queued);
    for (IncidentStations::Scene& scene : st.queue) {
      scene.x = r.u16();
      scene.y = r.u16();
      if (!r.ok() || !on_map(c, scene.x, scene.y)) return false;
    }
  }
  return r.ok();
}

void install_v59_block(SaveLoadContext& c) {
  TaskSightingStage& s = c.stage_task_sighting;
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  // Zeroed for every version: the stream lists only non-zero counters, and the sum below must
  // start from the stored value, not a leftover one.
  for (Entity& e : list) e.joining_byte = 0;
  if (c.version >= 59) {
    for (const auto& [index, counter] : s.counters) {
      if (index < list.size()) list[index].joining_byte = counter;
    }
  }
  // Older writers kept no weekly count of their own: the weeks since the
  // person joined stand in for it.
  if (c.version < kCountersWithoutWeeksVersion) {
    for (Entity& e : list) {
      if (e.category != kCategoryPerson) continue;
      // Added to the stored byte and capped: 7 weeks and a stored 3 give 10, while 7 and 250 stop
      // at 255. Below version 59 the stored part is 0, so the weeks stand alone.
      const std::uint64_t raised = std::uint64_t{weeks_joined(world.week, e.hired_week)} + e.joining_byte;
      e.joining_byte = static_cast<std::uint8_t>(std::min<std::uint64_t>(raised, 255));
    }
  }

  if (c.version < 59) {
    // The next number lies past every live case.
    for (const CrimeCase& k : world.justice.cases) {
      const auto id = static_cast<std::int64_t>(k.id);
      // With a next number of 5 and a case 12, the next becomes 13. The cases must be loaded
      // before this runs. INT32_MAX is passed over because adding 1 would overflow.
      if (id >= world.justice.next_case_serial && id < INT32_MAX) {
        world.justice.next_case_serial = static_cast<std::int32_t>(id + 1);
      }
    }
    return;
  }
  for (std::size_t n = 0; n < world.name_cursors.size(); ++n) {
    const TaskSightingStage::NameSequence& from = s.name_cursors[n];
    world.name_cursors[n] = NameCursor{from.group, from.first, from.last, from.use_female, from.spare};
  }
  world.justice.next_case_serial = s.next_case;
  // The values go into the staged acts, so this has to come before those acts are handed to the
  // world.
  std::vector<GangAct>& acts = c.stage_acts_patrol.acts;
  for (std::size_t k = 0; k < acts.size() && k < s.act_values.size(); ++k) {
    // Staged as unsigned, written as signed: the cast restores a negative value.
    acts[k].value = static_cast<std::int32_t>(s.act_values[k]);
  }
  IncidentStations& stations = world.incident_stations;
  stations.tick_counter = s.station_ticks;
  world.movement.rng.set_state(s.movement_rng);
  // Frees units that the stream does not list. Their other fields are left as they are.
  for (IncidentStations::Unit& u : stations.units) u.state = 0;
  for (const auto& [index, from] : s.units) {
    if (index >= stations.units.size()) continue;
    IncidentStations::Unit& u = stations.units[index];
    u.state = from.state;
    u.acts = from.acts;
    u.done = from.done;
    u.moving = from.moving;
    u.sub_x = from.sub_x;
    u.sub_y = from.sub_y;
    u.scene_x = from.scene_x;
    u.scene_y = from.scene_y;
  }
  for (std::size_t i = 0; i < stations.stations.size() && i < s.stations.size(); ++i) {
    // Paired by position; the queue is moved out of the stage.
    stations.stations[i].closed = s.stations[i].closed;
    stations.stations[i].queue = std::move(s.stations[i].queue);
  }
}

// ---------------------------------------------------------------- "v60"

void write_v60_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const std::vector<BoutRecord>& bouts = world.orders.bouts.records;
  w.put_bool(world.orders.bout_flag);
  w.put_u32(static_cast<std::uint32_t>(bouts.size()));
  for (const BoutRecord& b : bouts) {
    // Written signed but read unsigned: a negative person would come back as a huge number and be
    // refused.
    w.put_i32(b.person);
    w.put_u32(b.opponent);
    w.put_u8(b.state);
    w.put_u8(b.move);
    w.put_u8(b.timer);
    w.put_u8(b.entry);
    w.put_u32(b.flags);
    w.put_i16(b.push_x);
    w.put_i16(b.push_y);
    w.put_u16(b.ticks);
    w.put_u8(b.saved_set);
    w.put_u8(b.saved_facing);
    w.put_i16(b.last_frame_key);
  }
  // Follows the bouts as a list of its own, so a person can have a duty byte without a bout.
  write_sparse_persons(
      w, world.entities.entities, [](const Entity& e) { return e.duty != 0; },
      [&](const Entity& e) { w.put_u8(e.duty); });
}

bool read_v60_block(SaveReader& r, SaveLoadContext& c) {
  TaskSightingStage& s = c.stage_task_sighting;
  s.bout_flag = r.bool8();
  const std::uint32_t count = r.u32();
  // No more bouts than entities can pass, as each person may appear once at most.
  if (!r.ok() || count > c.saved_entities || !stream_holds(r, count, kBoutRecordBytes)) return false;
  s.bouts.assign(count, BoutRecord{});
  // Starts below 0 so that person 0 passes as the first record. After person 5, another 5 or a 4
  // is refused. The 64-bit type holds -1 and the full u32 range alike.
  std::int64_t previous = -1;
  for (BoutRecord& b : s.bouts) {
    const std::uint32_t person = r.u32();
    b.opponent = r.u32();
    b.state = r.u8();
    b.move = r.u8();
    b.timer = r.u8();
    b.entry = r.u8();
    b.flags = r.u32();
    b.push_x = r.i16();
    b.push_y = r.i16();
    b.ticks = r.u16();
    b.saved_set = r.u8();
    b.saved_facing = r.u8();
    b.last_frame_key = r.i16();
    // Strictly ascending: the table finds a fighter by halving.
    if (!r.ok() || person >= c.saved_entities || static_cast<std::int64_t>(person) <= previous ||
        !valid_entity_id(c, b.opponent)) {
      return false;
    }
    b.person = static_cast<std::int32_t>(person);
    previous = person;
  }
  // Emptied first because the callback appends; a second read would otherwise add to the first.
  s.duties.clear();
  return read_sparse_persons(r, c.saved_entities, kByteRecordBytes, [&](std::size_t index) {
    s.duties.emplace_back(static_cast<std::uint32_t>(index), r.u8());
    return true;
  });
}

void install_v60_block(SaveLoadContext& c) {
  TaskSightingStage& s = c.stage_task_sighting;
  World& world = c.world;
  // Cleared ahead of the version test, as are the duties, so a stream without this block ends with
  // no bouts or duties rather than earlier ones.
  world.orders.bouts.records.clear();
  std::vector<Entity>& list = world.entities.entities;
  for (Entity& e : list) e.duty = 0;
  if (c.version < 60) return;
  world.orders.bout_flag = s.bout_flag;
  // The reader has proved the ascending order that the lookup needs; anything that edits the
  // staged list in between must keep it.
  world.orders.bouts.records = std::move(s.bouts);
  for (const auto& [index, duty] : s.duties) {
    // Entities not listed keep the 0 set above.
    if (index < list.size()) list[index].duty = duty;
  }
}

}  // namespace vyr::core
