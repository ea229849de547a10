/*
 * Saves and restores acts, walker, intruder, car lane, most wanted and patrol state in six
 * versioned blocks. A write function serialises live state, the matching read function checks the
 * stream and fills stage_acts_patrol, and the install function later applies the stage. Walker and
 * car flags go to the staged lists in c.motion, the rest to c.world. Field order and widths must
 * agree between each writer and its reader, since nothing in the stream names the fields.
 */
#include <algorithm>

#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::uint32_t kMaxActs = 4096;
constexpr std::uint32_t kMaxActPersons = 4096;
constexpr std::uint8_t kPatrolUnitSubtype = 36;
constexpr std::uint32_t kNeutralTrend = 56;
// Size of one record as write_v47_block lays it out, 27 bytes: cell index, four intruder ids,
// count, noticer bits, visitor and visit kind. Change it together with the writer and reader.
constexpr std::uint64_t kWatchRecordBytes = 4 + 16 + 1 + 1 + 4 + 1;
// 42 bytes: 18 for the unit's own fields, then four waypoints of two 16-bit coordinates and two
// sub-position bytes each.
constexpr std::uint64_t kUnitBytes = 4 + 1 + 4 + 2 + 4 + 3 + 4 * 6;

// True for a record that need not be saved. Only the low two bits of count matter here, as they
// are all the writer stores.
bool default_watch(const CellWatch& r) {
  return std::all_of(std::begin(r.intruders), std::end(r.intruders), [](std::uint32_t id) { return id == 0; }) &&
         (r.count & 3) == 0 && r.noticer_bits == 0 && r.visitor == 0 && r.visit_kind == 0;
}

// A list of walker (or car) indices below limit.
bool read_indices(SaveReader& r, std::size_t limit, std::vector<std::uint32_t>& out) {
  // The count is checked against the limit and the remaining stream before the loop trusts it.
  // Repeated indices are accepted, which does no harm because the install only sets a flag to 1.
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > limit || !stream_holds(r, count, 4)) return false;
  out.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t index = r.u32();
    if (!r.ok() || index >= limit) return false;
    out.push_back(index);
  }
  return true;
}

// Writes the number of flagged walkers, then their indices in ascending order. The count comes
// first in the stream, hence the two passes: flags 0, 1, 1 give 2, 1, 2. The flag test must answer
// the same way in both.
template <class Flag>
void write_indices(SaveWriter& w, const std::vector<MovementSystem::Walker>& walkers, Flag flag) {
  std::uint32_t count = 0;
  for (const auto& walker : walkers) count += flag(walker) ? 1 : 0;
  w.put_u32(count);
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    if (flag(walkers[i])) w.put_u32(static_cast<std::uint32_t>(i));
  }
}

// Always writes four pairs, zeros standing in for gangs that don't exist, so the section has a
// fixed 32 bytes and needs no count.
void write_gang_pairs(SaveWriter& w, const World& world, std::uint32_t (*first)(const GangRecord&),
                      std::uint32_t (*second)(const GangRecord&)) {
  for (std::size_t g = 0; g < 4; ++g) {
    const bool exists = g < world.gangs.size();
    w.put_u32(exists ? first(world.gangs[g]) : 0);
    w.put_u32(exists ? second(world.gangs[g]) : 0);
  }
}

// Leaves the stream state untested; callers must check r.ok() before they rely on the pairs.
void read_gang_pairs(SaveReader& r, std::array<std::array<std::uint32_t, 2>, 4>& out) {
  for (auto& pair : out) {
    pair[0] = r.u32();
    pair[1] = r.u32();
  }
}

// The subtype of a saved entity before the store is installed: the one
// "ent_v13" staged, else the rebuilt store's (which keeps its entities in
// their places, the persons created past its end following in order); 0
// for an index none holds.
std::uint8_t saved_subtype(const SaveLoadContext& c, std::size_t index) {
  // The order matters: staged subtypes win over the rebuilt store, and only an index past both
  // reaches the created persons. With 100 entities in the store and no staged subtypes, index 102
  // means created person 2.
  if (index < c.session.subtypes.size()) return c.session.subtypes[index];
  const std::vector<Entity>& list = c.world.entities.entities;
  if (index < list.size()) return list[index].subtype;
  const std::size_t created = index - list.size();
  return created < c.created_persons.size() ? c.created_persons[created].subtype : 0;
}

}  // namespace

// ---------------------------------------------------------------- "v45"

void write_v45_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<GangAct>& acts = c.world.orders.gang_acts;
  // The reader refuses a block above these caps, so the writer cuts longer lists instead of
  // producing a save that cannot be loaded. Acts past the first 4096 are dropped, and so are
  // persons past the first 4096 of an act.
  const std::size_t count = std::min<std::size_t>(acts.size(), kMaxActs);
  w.put_u32(static_cast<std::uint32_t>(count));
  for (std::size_t k = 0; k < count; ++k) {
    const GangAct& a = acts[k];
    w.put_u32(a.actor);
    w.put_u8(a.gang);
    w.put_u8(a.kind);
    w.put_u8(a.outcome);
    w.put_u16(a.x);
    w.put_u16(a.y);
    const std::size_t persons = std::min<std::size_t>(a.persons.size(), kMaxActPersons);
    w.put_u32(static_cast<std::uint32_t>(persons));
    for (std::size_t p = 0; p < persons; ++p) w.put_u32(a.persons[p]);
  }
}

bool read_v45_block(SaveReader& r, SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  const std::uint32_t count = r.u32();
  // 15 bytes is the fixed part of an act, its person count included. It is a lower bound, as the
  // person ids come on top and are checked per act.
  if (!r.ok() || count > kMaxActs || !stream_holds(r, count, 4 + 3 + 4 + 4)) return false;
  std::vector<GangAct> acts;
  acts.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    GangAct a;
    a.actor = r.u32();
    a.gang = r.u8();
    a.kind = r.u8();
    a.outcome = r.u8();
    a.x = r.u16();
    a.y = r.u16();
    const std::uint32_t persons = r.u32();
    if (!r.ok() || persons > kMaxActPersons || !stream_holds(r, persons, 4)) return false;
    a.persons.reserve(persons);
    for (std::uint32_t p = 0; p < persons; ++p) a.persons.push_back(r.u32());
    if (!r.ok()) return false;
    acts.push_back(std::move(a));
  }
  // Staged only once the whole list has been read, so a failure halfway leaves the stage as it
  // was.
  s.acts = std::move(acts);
  return true;
}

// The acts list replaces the order system's after every other install:
// install_gang_acts, at the end of the post-load stage.
void install_v45_block(SaveLoadContext& c) {
  // Saves older than this block end up with an empty list when install_gang_acts runs.
  if (c.version < 45) c.stage_acts_patrol.acts.clear();
}

// Replaces the live list even when the staged one is empty, so acts present in the world before
// the load do not survive it.
void install_gang_acts(SaveLoadContext& c) {
  c.world.orders.gang_acts = std::move(c.stage_acts_patrol.acts);
  c.stage_acts_patrol.acts = {};
}

// ---------------------------------------------------------------- "v46"

void write_v46_block(SaveWriter& w, const SaveWriteContext& c) {
  // Two index lists back to back, hurried walkers first. Only whether a field is non-zero is kept;
  // the install puts 1 in its place.
  const auto& walkers = c.world.movement.walkers;
  write_indices(w, walkers, [](const MovementSystem::Walker& walker) { return walker.hurry != 0; });
  write_indices(w, walkers, [](const MovementSystem::Walker& walker) { return walker.crossing != 0; });
}

bool read_v46_block(SaveReader& r, SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  // The staged walkers must already be in c.motion, because their number bounds the indices. With
  // no walkers there, only two empty lists pass.
  const std::size_t walkers = c.motion.walkers.size();
  return read_indices(r, walkers, s.hurried) && read_indices(r, walkers, s.crossing);
}

// Sets the listed flags and leaves those of other walkers alone. The stage lists are emptied for
// any version.
void install_v46_block(SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  std::vector<MovementSystem::Walker>& walkers = c.motion.walkers;
  if (c.version >= 46) {
    for (const std::uint32_t i : s.hurried) {
      if (i < walkers.size()) walkers[i].hurry = 1;
    }
    for (const std::uint32_t i : s.crossing) {
      if (i < walkers.size()) walkers[i].crossing = 1;
    }
  }
  s.hurried.clear();
  s.crossing.clear();
}

// ---------------------------------------------------------------- "v47"

void write_v47_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const IntruderWatch& watch = world.intruder_watch;
  w.put_u64(watch.ticks);
  std::uint32_t count = 0;
  // Counts with the same test that skips records below; if the two differed, the reader would lose
  // its place in the stream.
  for (const CellWatch& r : watch.records) count += default_watch(r) ? 0 : 1;
  w.put_u32(count);
  for (std::size_t i = 0; i < watch.records.size(); ++i) {
    const CellWatch& r = watch.records[i];
    if (default_watch(r)) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    for (const std::uint32_t id : r.intruders) w.put_u32(id);
    w.put_u8(static_cast<std::uint8_t>(r.count & 3));
    w.put_u8(r.noticer_bits);
    w.put_u32(r.visitor);
    w.put_u8(r.visit_kind);
  }
  // The second list holds the last cell per person index, leaving out unknown ones; the install
  // fills such gaps with kUnknownCell again.
  count = 0;
  for (const std::uint32_t cell : watch.last_cell) count += cell != IntruderWatch::kUnknownCell ? 1 : 0;
  w.put_u32(count);
  for (std::size_t i = 0; i < watch.last_cell.size(); ++i) {
    if (watch.last_cell[i] == IntruderWatch::kUnknownCell) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u32(watch.last_cell[i]);
  }
  // 255 is the value left out, so only persons with another territory_gang take up space.
  write_sparse_persons(w, world.entities.entities, [](const Entity& e) { return e.territory_gang != 255; },
                       [&](const Entity& e) { w.put_u8(e.territory_gang); });
  write_gang_pairs(
      w, world, [](const GangRecord& g) { return static_cast<std::uint32_t>(g.intruders_noticed); },
      [](const GangRecord& g) { return static_cast<std::uint32_t>(g.intruders_in_territory); });
}

bool read_v47_block(SaveReader& r, SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  const CellMap* map = c.world.city_map();
  // Without a city map the limit is 0, so a block that lists any watch record is refused while one
  // with none can still pass.
  const std::size_t cells = map != nullptr ? map->cell_count() : 0;
  const std::size_t live = c.saved_entities;
  s.watch_ticks = r.u64();
  const std::uint32_t records = r.u32();
  if (!r.ok() || records > cells || !stream_holds(r, records, kWatchRecordBytes)) return false;
  s.watch_records.clear();
  s.watch_records.reserve(records);
  for (std::uint32_t k = 0; k < records; ++k) {
    ActsPatrolStage::WatchRecord rec;
    rec.cell = r.u32();
    for (std::uint32_t& id : rec.watch.intruders) id = r.u32();
    // Keeps count within 0..3 whatever the stream holds, as the writer does.
    rec.watch.count = static_cast<std::uint8_t>(r.u8() & 3);
    rec.watch.noticer_bits = r.u8();
    rec.watch.visitor = r.u32();
    rec.watch.visit_kind = r.u8();
    if (!r.ok() || rec.cell >= cells) return false;
    s.watch_records.push_back(rec);
  }
  const std::uint32_t entries = r.u32();
  if (!r.ok() || entries > live || !stream_holds(r, entries, 8)) return false;
  s.last_cells.clear();
  s.last_cells.reserve(entries);
  for (std::uint32_t k = 0; k < entries; ++k) {
    ActsPatrolStage::PersonByte p;
    p.index = r.u32();
    p.value = r.u32();
    if (!r.ok() || p.index >= live) return false;
    s.last_cells.push_back(p);
  }
  s.territory.clear();
  // Five bytes per person: a four-byte index and the gang byte. The callback must consume exactly
  // that one byte.
  const bool listed = read_sparse_persons(r, live, 5, [&](std::size_t index) {
    s.territory.push_back({static_cast<std::uint32_t>(index), r.u8()});
    return r.ok();
  });
  if (!listed) return false;
  read_gang_pairs(r, s.intruder_counts);
  // Set only after every section has been read; install_v47_block ignores the staged data without
  // it.
  s.watch_read = r.ok();
  return r.ok();
}

void install_v47_block(SaveLoadContext& c) {
  World& world = c.world;
  ActsPatrolStage& s = c.stage_acts_patrol;
  IntruderWatch& watch = world.intruder_watch;
  // Runs for every version, before the version test: older saves keep this reset state, and newer
  // ones have their sparse entries laid over it.
  watch.reset_for_load(world.entities, world.gangs);
  if (c.version < 47 || !s.watch_read) return;
  watch.ticks = s.watch_ticks;
  for (const ActsPatrolStage::WatchRecord& rec : s.watch_records) watch.ensure_record(rec.cell) = rec.watch;
  for (const ActsPatrolStage::PersonByte& p : s.last_cells) {
    // Grows the list on demand. With 3 entries and index 6 it becomes 7 long, entries 3 to 5 stay
    // unknown and entry 6 gets the saved cell.
    if (watch.last_cell.size() < p.index + 1) watch.last_cell.resize(p.index + 1, IntruderWatch::kUnknownCell);
    watch.last_cell[p.index] = p.value;
  }
  std::vector<Entity>& list = world.entities.entities;
  for (const ActsPatrolStage::PersonByte& p : s.territory) {
    // The index was checked against the saved entity count when read; here it is checked again,
    // against the list actually installed.
    if (p.index < list.size()) list[p.index].territory_gang = static_cast<std::uint8_t>(p.value);
  }
  for (std::size_t g = 0; g < 4 && g < world.gangs.size(); ++g) {
    // The counters were saved as unsigned bit patterns; the cast brings negative values back.
    world.gangs[g].intruders_noticed = static_cast<std::int32_t>(s.intruder_counts[g][0]);
    world.gangs[g].intruders_in_territory = static_cast<std::int32_t>(s.intruder_counts[g][1]);
  }
  s.watch_records.clear();
  s.last_cells.clear();
  s.territory.clear();
}

// ---------------------------------------------------------------- "v48"

void write_v48_block(SaveWriter& w, const SaveWriteContext& c) {
  const auto& cars = c.world.traffic.cars;
  std::uint32_t count = 0;
  // Cars with lane 0 are left out, so the count has to use the same condition as the loop below.
  for (const auto& car : cars) count += car.turn_lane != 0 ? 1 : 0;
  w.put_u32(count);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    if (cars[i].turn_lane == 0) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(cars[i].turn_lane);
  }
}

bool read_v48_block(SaveReader& r, SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  // The staged cars must be in c.motion before this block is read, since their number limits both
  // count and index.
  const std::size_t cars = c.motion.cars.size();
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > cars || !stream_holds(r, count, 5)) return false;
  s.lanes.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    ActsPatrolStage::PersonByte lane;
    lane.index = r.u32();
    lane.value = r.u8();
    // Only the lane values 24, 48 and 72 are accepted. Zero is refused too, as the writer never
    // lists such a car.
    if (!r.ok() || lane.index >= cars || (lane.value != 24 && lane.value != 48 && lane.value != 72)) return false;
    s.lanes.push_back(lane);
  }
  return true;
}

void install_v48_block(SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  if (c.version >= 48) {
    for (const ActsPatrolStage::PersonByte& lane : s.lanes) {
      if (lane.index < c.motion.cars.size()) c.motion.cars[lane.index].turn_lane = static_cast<std::uint8_t>(lane.value);
    }
  }
  s.lanes.clear();
}

// ---------------------------------------------------------------- "v50"

void write_v50_block(SaveWriter& w, const SaveWriteContext& c) {
  const MostWantedList& list = c.world.most_wanted;
  // The count is capped, but every slot's id follows regardless, so the block has the same length
  // however many slots are in use.
  w.put_u32(std::min<std::uint32_t>(list.count, MostWantedList::kSlots));
  for (const std::uint32_t id : list.ids) w.put_u32(id);
}

bool read_v50_block(SaveReader& r, SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  // Filled locally and staged after the count check, so a refused block leaves the stage
  // untouched.
  MostWantedList list;
  list.count = r.u32();
  for (std::uint32_t& id : list.ids) id = r.u32();
  if (!r.ok() || list.count > MostWantedList::kSlots) return false;
  s.most_wanted = list;
  s.wanted_read = true;
  return true;
}

void install_v50_block(SaveLoadContext& c) {
  // An older save, or one whose block was not read, gets a default list instead of keeping the one
  // in the world.
  c.world.most_wanted = c.version >= 50 && c.stage_acts_patrol.wanted_read ? c.stage_acts_patrol.most_wanted
                                                                           : MostWantedList{};
}

// ---------------------------------------------------------------- "v51"

void write_v51_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  // Persons with crew_slot 0 are left out; the install sets everyone to 0 before it applies the
  // saved ones.
  write_sparse_persons(w, world.entities.entities, [](const Entity& e) { return e.crew_slot != 0; },
                       [&](const Entity& e) { w.put_u32(e.crew_slot); });
  write_gang_pairs(
      w, world, [](const GangRecord& g) { return static_cast<std::uint32_t>(g.weekly_income[0]); },
      [](const GangRecord& g) { return static_cast<std::uint32_t>(g.weekly_income[1]); });
  // The codes carry no count. The reader expects exactly four rows of four, so the shape of
  // income_trends is part of the format.
  for (const IncomeTrend& row : world.income_trends) {
    for (const RivalMap& cell : row.subs) w.put_u32(cell.code);
  }
  const PatrolSystem& patrol = world.patrol;
  w.put_u32(static_cast<std::uint32_t>(patrol.respawn_counter));
  w.put_u32(static_cast<std::uint32_t>(patrol.missing));
  w.put_u32(static_cast<std::uint32_t>(patrol.units.size()));
  for (const PatrolSystem::Unit& u : patrol.units) {
    w.put_u32(u.entity);
    w.put_u8(u.state);
    w.put_i32(u.pause);
    w.put_u16(u.cursor);
    w.put_u32(u.slot);
    w.put_u8(u.spare_a);
    w.put_u8(u.spare_b);
    w.put_u8(static_cast<std::uint8_t>(u.spare_c));
    for (const PatrolSystem::Waypoint& p : u.points) {
      w.put_i16(p.x);
      w.put_i16(p.y);
      w.put_u8(p.sub_x);
      w.put_u8(p.sub_y);
    }
  }
}

bool read_v51_block(SaveReader& r, SaveLoadContext& c) {
  ActsPatrolStage& s = c.stage_acts_patrol;
  const std::size_t live = c.saved_entities;
  s.crew_slots.clear();
  // Eight bytes per person: the index and a 32-bit slot, read whole despite the name of the
  // staging type.
  const bool listed = read_sparse_persons(r, live, 8, [&](std::size_t index) {
    s.crew_slots.push_back({static_cast<std::uint32_t>(index), r.u32()});
    return r.ok();
  });
  if (!listed) return false;
  read_gang_pairs(r, s.weekly_income);
  for (auto& row : s.trend_codes) {
    for (std::uint32_t& code : row) {
      code = r.u32();
      // One code outside 54..57 fails the whole block. The neutral code 56 lies inside the range,
      // so a freshly reset table can be saved and loaded.
      if (!r.ok() || code < 54 || code > 57) return false;
    }
  }
  s.respawn_counter = r.u32();
  s.missing = r.u32();
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > live || !stream_holds(r, count, kUnitBytes)) return false;
  s.units.clear();
  s.units.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    PatrolSystem::Unit u;
    u.entity = r.u32();
    u.state = r.u8();
    u.pause = r.i32();
    u.cursor = r.u16();
    u.slot = r.u32();
    u.spare_a = r.u8();
    u.spare_b = r.u8();
    u.spare_c = r.u8();
    for (PatrolSystem::Waypoint& p : u.points) {
      p.x = r.i16();
      p.y = r.i16();
      p.sub_x = r.u8();
      p.sub_y = r.u8();
    }
    // A unit must point at a saved entity and have state 0, 1 or 2.
    if (!r.ok() || u.entity >= live || u.state > 2) return false;
    // The entity must also have the patrol subtype. This goes through saved_subtype because the
    // saved entities are not in the world's store yet.
    if (saved_subtype(c, u.entity) != kPatrolUnitSubtype) return false;
    s.units.push_back(u);
  }
  // Set last, so install_v51_block takes over the staged patrol data only when every unit passed.
  s.patrol_read = true;
  return true;
}

void install_v51_block(SaveLoadContext& c) {
  World& world = c.world;
  ActsPatrolStage& s = c.stage_acts_patrol;
  std::vector<Entity>& list = world.entities.entities;
  // Crew slots, weekly income and trends are reset for every version first. This gives older saves
  // defined values, and it is needed for newer ones too, since persons with slot 0 are not listed.
  for (Entity& e : list) e.crew_slot = 0;
  for (GangRecord& g : world.gangs) g.weekly_income = {};
  for (IncomeTrend& row : world.income_trends) {
    for (RivalMap& cell : row.subs) cell.code = kNeutralTrend;
  }
  if (c.version < 51 || !s.patrol_read) return;
  for (const ActsPatrolStage::PersonByte& p : s.crew_slots) {
    if (p.index < list.size()) list[p.index].crew_slot = p.value;
  }
  // Four pairs are always staged; the second bound skips those with no gang in the world.
  for (std::size_t g = 0; g < 4 && g < world.gangs.size(); ++g) {
    world.gangs[g].weekly_income = {static_cast<std::int32_t>(s.weekly_income[g][0]),
                                    static_cast<std::int32_t>(s.weekly_income[g][1])};
  }
  for (std::size_t g = 0; g < 4; ++g) {
    for (std::size_t k = 0; k < 4; ++k) world.income_trends[g].subs[k].code = s.trend_codes[g][k];
  }
  // Moves the units out of the stage, so this install can deliver them only once per read.
  world.patrol.units = std::move(s.units);
  world.patrol.respawn_counter = static_cast<std::int32_t>(s.respawn_counter);
  world.patrol.missing = static_cast<std::int32_t>(s.missing);
  s.units = {};
  s.crew_slots.clear();
}

}  // namespace vyr::core
