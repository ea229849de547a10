// Blocks "v14" to "v22": the gangs' pair tables and the justice counts, the
// gangs' play state, the week's protection figures, journey timers, walker
// flags and the instalments "biz" leaves out, the sites and persons each
// gang knows, the clock's speed, the raid squads, and the race, the polls,
// the captives' chosen actions, the gangs' later figures, the weekly stance
// copy and the history series. Readers stage; the installs write the world.
#include <algorithm>

#include "core/law/raid_squads.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

constexpr std::size_t kSavedGangs = 4;
constexpr std::uint8_t kMaxSpeed = 4;
constexpr std::uint32_t kMaxSquads = 256;
constexpr std::uint8_t kLastSquadPhase = RaidSquad::kGoingHome;
constexpr std::uint8_t kLastPrisonAction = 4;
constexpr std::uint32_t kMaxHistoryLength = 65;  // refused at this length
// Streams below this version have their loyalty series converted when "v22" is installed.
constexpr std::uint32_t kRescaledLoyaltyVersion = 115;
constexpr std::uint32_t kSquadCarVersion = 21;
constexpr std::uint8_t kRegisterKindWritten = 29;
constexpr std::uint8_t kKnownBits = 0x0F;
// Stands in for the stance of a gang that has no record when the weekly stance copy is built for
// older streams.
constexpr std::uint8_t kMissingGangStance = 2;
// With the four late figures this selects entries 6 to 9 of a gang's armoury row.
constexpr std::size_t kFirstLateFigure = 6;
constexpr std::size_t kLateFigures = 4;

// Eleven bytes: the cell index, weeks, kind, one flags byte and the amount due.
constexpr std::uint64_t kInstalmentBytes = 4 + 1 + 1 + 1 + 4;
constexpr std::uint64_t kKnownRecordBytes = 4 + 1;
// 31 bytes, the smallest squad a stream can hold: id, stagger, state, four coordinates, gang, age,
// the officer count and one officer. The car fields are left out because streams before 21 lack
// them.
constexpr std::uint64_t kSquadMinBytes = 4 + 1 + 1 + 8 + 4 + 4 + 4 + 5;
constexpr std::uint64_t kOfficerBytes = 4 + 1;
// 36 bytes for one week of all seven series.
constexpr std::uint64_t kHistoryEntryBytes = 8 + 8 + 5 * 4;

// The reader takes three kinds, while the writer produces only 29.
bool accepted_register_kind(std::uint8_t kind) { return kind == 26 || kind == 27 || kind == kRegisterKindWritten; }

// The instalment fields of a cell that the "v17" list carries when "biz"
// does not.
bool carries_instalment(const Cell& cell) {
  if (business_cell(cell) == BusinessCell::kRepresentative) return false;
  // One nonzero field is enough to list the cell. A cell left out has all five at zero or is a
  // representative.
  return cell.works_weeks != 0 || cell.works_kind != 0 || cell.works_due != 0 || cell.works_instalments != 0 ||
         cell.works_counted != 0;
}

// The first human gang among gangs 0..3, -1 none: what older streams
// grant knowledge to.
int first_human_gang(const World& world) {
  const int g = human_gang_of(world.gangs);
  // A human gang outside the four saved ones counts as none, so the result can be used as a bit
  // number in the four-bit knowledge masks.
  return g >= 0 && g < static_cast<int>(kSavedGangs) ? g : -1;
}

// The series of a history record in stream order: two 64-bit, five 32-bit.
std::size_t history_length(const WeekRecord& rec) {
  // The longest series sets the length of the record; entry_or_zero fills the shorter ones with
  // zeros.
  const std::size_t n = std::max({rec.power.size(), rec.worth.size(), rec.blocks.size(), rec.members.size(),
                                  rec.loyalty.size(), rec.suspicion.size(), rec.heat.size()});
  // Caps the length at 64, since the reader refuses 65. A record of 80 entries is written with its
  // entries 0 to 63.
  return std::min<std::size_t>(n, kMaxHistoryLength - 1);
}

template <class T>
T entry_or_zero(const std::vector<T>& series, std::size_t i) {
  return i < series.size() ? series[i] : T{};
}

}  // namespace

// ---------------------------------------------------------------- "v14"

void write_v14_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  for (std::size_t g = 0; g < kSavedGangs; ++g) {
    // Four gangs are always written. A missing one is written as a default record, so the block
    // needs no gang count.
    const GangRecord gang = g < world.gangs.size() ? world.gangs[g] : GangRecord{};
    for (const auto& row : gang.hostility_history) {
      for (const std::int8_t v : row) w.put_u8(static_cast<std::uint8_t>(v));
    }
    for (const std::int64_t v : gang.threat) w.put_u64(static_cast<std::uint64_t>(v));
  }
  // No count is written here: the reader takes one value for each entity the stream declared, so
  // the two numbers must agree.
  for (const Entity& e : world.entities.entities) w.put_u32(e.skimmed);
  w.put_i32(world.justice.filed_this_week);
  w.put_i32(world.justice.witnessed_this_week);
  w.put_u64(static_cast<std::uint64_t>(world.defections_total));
  w.put_u32(world.week_stats.defections);
}

bool read_v14_block(SaveReader& r, SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  s.gang_pairs.assign(kSavedGangs, {});
  for (Stage14To22::GangPairs& g : s.gang_pairs) {
    for (auto& row : g.hostility_history) {
      for (std::int8_t& v : row) v = static_cast<std::int8_t>(r.u8());
    }
    for (std::int64_t& v : g.threat) v = static_cast<std::int64_t>(r.u64());
  }
  // Checked before the list is sized, at four bytes for each entity.
  if (!r.ok() || !stream_holds(r, c.saved_entities, 4)) return false;
  s.skimmed.assign(c.saved_entities, 0);
  for (std::uint32_t& v : s.skimmed) v = r.u32();
  s.filed_this_week = r.i32();
  s.witnessed_this_week = r.i32();
  s.defections_total = static_cast<std::int64_t>(r.u64());
  s.defections = r.u32();
  return r.ok();
}

void install_v14_block(SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  World& world = c.world;
  // The reset clears the stage that "v15" to "v22" share. That loses nothing, because for a stream
  // this old none of their installs uses a staged value.
  if (c.version < 14) {
    // Older streams knew none of these: they start at 0.
    s = Stage14To22{};
    s.gang_pairs.assign(kSavedGangs, {});
    // Sized to the live list, so that the loop below writes a 0 to every entity and not only to
    // the first few.
    s.skimmed.assign(world.entities.entities.size(), 0);
  }
  // Bounded by both lists: the world may hold fewer or more gangs than the four staged, and gangs
  // past the fourth keep their values.
  for (std::size_t g = 0; g < world.gangs.size() && g < s.gang_pairs.size(); ++g) {
    world.gangs[g].hostility_history = s.gang_pairs[g].hostility_history;
    world.gangs[g].threat = s.gang_pairs[g].threat;
  }
  std::vector<Entity>& list = world.entities.entities;
  for (std::size_t i = 0; i < list.size() && i < s.skimmed.size(); ++i) list[i].skimmed = s.skimmed[i];
  world.justice.filed_this_week = s.filed_this_week;
  world.justice.witnessed_this_week = s.witnessed_this_week;
  world.defections_total = s.defections_total;
  world.week_stats.defections = s.defections;
  s.gang_pairs = {};
  s.skimmed = {};
}

// ---------------------------------------------------------------- "v15"

void write_v15_block(SaveWriter& w, const SaveWriteContext& c) {
  for (std::size_t g = 0; g < kSavedGangs; ++g) {
    const GangRecord gang = g < c.world.gangs.size() ? c.world.gangs[g] : GangRecord{};
    w.put_bool(gang.active != 0);
    w.put_u16(gang.elimination_week);
  }
}

bool read_v15_block(SaveReader& r, SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  s.gang_play.assign(kSavedGangs, {});
  for (Stage14To22::GangPlay& g : s.gang_play) {
    // Any nonzero byte counts as active and is stored as 1.
    g.active = r.u8() != 0 ? 1 : 0;
    g.elimination_week = r.u16();
  }
  return r.ok();
}

void install_v15_block(SaveLoadContext& c) {
  // Older streams keep the live values.
  if (c.version < 15) return;
  Stage14To22& s = c.stage_v14_v22;
  World& world = c.world;
  for (std::size_t g = 0; g < world.gangs.size() && g < s.gang_play.size(); ++g) {
    world.gangs[g].active = s.gang_play[g].active;
    world.gangs[g].elimination_week = s.gang_play[g].elimination_week;
  }
  s.gang_play = {};
}

// ---------------------------------------------------------------- "v16"

void write_v16_block(SaveWriter& w, const SaveWriteContext& c) {
  const WeekStats& stats = c.world.week_stats;
  w.put_u32(stats.collect_serves);
  w.put_u32(stats.refusals);
  // Signed amounts travel as their unsigned bit pattern, and the reader's cast restores a negative
  // one.
  w.put_u64(static_cast<std::uint64_t>(stats.take));
  w.put_u64(static_cast<std::uint64_t>(stats.shakedowns));
}

bool read_v16_block(SaveReader& r, SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  s.collect_serves = r.u32();
  s.refusals = r.u32();
  s.take = static_cast<std::int64_t>(r.u64());
  s.shakedowns = static_cast<std::int64_t>(r.u64());
  return r.ok();
}

void install_v16_block(SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  WeekStats& stats = c.world.week_stats;
  // An older stream sets these figures to 0, unlike "v15", whose install leaves the live values
  // alone.
  const bool present = c.version >= 16;
  stats.collect_serves = present ? s.collect_serves : 0;
  stats.refusals = present ? s.refusals : 0;
  stats.take = present ? s.take : 0;
  stats.shakedowns = present ? s.shakedowns : 0;
}

// ---------------------------------------------------------------- "v17"

void write_v17_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const std::vector<DrivingSystem::Journey>& journeys = world.driving.journeys;
  // The count repeats what an earlier block already holds, so that the reader can confirm both
  // lists match before joining them.
  w.put_u32(static_cast<std::uint32_t>(journeys.size()));
  for (const DrivingSystem::Journey& j : journeys) {
    w.put_i32(j.last_x);
    w.put_i32(j.last_y);
    w.put_i32(j.progress_age);
    w.put_i32(j.blocked);
  }
  const std::vector<MovementSystem::Walker>& walkers = world.movement.walkers;
  w.put_u32(static_cast<std::uint32_t>(walkers.size()));
  for (const MovementSystem::Walker& wk : walkers) w.put_bool(wk.own_rng != 0);

  const CellMap* map = world.city_map();
  std::uint32_t count = 0;
  if (map != nullptr) {
    // The count goes ahead of the records, so the cells are walked twice. Both passes must use the
    // same test, or the reader would lose its place in the stream.
    for (const Cell& cell : map->cells) count += carries_instalment(cell) ? 1 : 0;
  }
  // The count is written even without a map, so the block still reads as an empty list.
  w.put_u32(count);
  if (map == nullptr) return;
  for (std::size_t i = 0; i < map->cells.size(); ++i) {
    const Cell& cell = map->cells[i];
    if (!carries_instalment(cell)) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(cell.works_weeks);
    w.put_u8(cell.works_kind);
    // Packs two flags: bit 0 for instalments and bit 1 for counted, so a cell with both writes 3.
    // Only zero or nonzero survives.
    w.put_u8(static_cast<std::uint8_t>((cell.works_instalments != 0 ? 1 : 0) | (cell.works_counted != 0 ? 2 : 0)));
    w.put_u32(cell.works_due);
  }
}

bool read_v17_block(SaveReader& r, SaveLoadContext& c) {
  // The timers and flags join the records the base blocks staged, by
  // position.
  MotionStage& m = c.motion;
  const std::uint32_t journeys = r.u32();
  // The values carry no key, so a different count would give them to the wrong journeys. The
  // journeys must be staged before this block is read, and each takes 16 bytes.
  if (!r.ok() || journeys != m.journeys.size() || !stream_holds(r, journeys, 16)) return false;
  for (DrivingSystem::Journey& j : m.journeys) {
    j.last_x = r.i32();
    j.last_y = r.i32();
    j.progress_age = r.i32();
    j.blocked = r.i32();
  }
  const std::uint32_t walkers = r.u32();
  if (!r.ok() || walkers != m.walkers.size() || !stream_holds(r, walkers, 1)) return false;
  for (MovementSystem::Walker& wk : m.walkers) wk.own_rng = r.u8() != 0 ? 1 : 0;

  Stage14To22& s = c.stage_v14_v22;
  const CellMap* map = c.world.city_map();
  const std::size_t cells = map != nullptr ? map->cells.size() : 0;
  const std::uint32_t count = r.u32();
  // Without a map the count is not limited here, but the cell limit is then 0 and the first record
  // is refused below, so only an empty list passes.
  if (!r.ok() || (map != nullptr && count > cells) || !stream_holds(r, count, kInstalmentBytes)) return false;
  s.instalments.clear();
  s.instalments.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    Stage14To22::Instalment in;
    in.cell = r.u32();
    in.works_weeks = r.u8();
    in.works_kind = r.u8();
    const std::uint8_t flags = r.u8();
    // A flags byte of 3 gives 1 and 1, and 2 gives 0 and 1; higher bits are ignored.
    in.works_instalments = flags & 1;
    in.works_counted = (flags >> 1) & 1;
    in.works_due = r.u32();
    if (!r.ok() || in.cell >= cells) return false;
    s.instalments.push_back(in);
  }
  return true;
}

void install_v17_block(SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  CellMap* map = c.world.city_map();
  if (c.version >= 17 && map != nullptr) {
    for (const Stage14To22::Instalment& in : s.instalments) {
      // Only listed cells are written, so the others keep what earlier installs gave them. The
      // index was checked at reading against the map's size.
      Cell& cell = map->cells[in.cell];
      cell.works_weeks = in.works_weeks;
      cell.works_kind = in.works_kind;
      cell.works_instalments = in.works_instalments;
      cell.works_counted = in.works_counted;
      cell.works_due = in.works_due;
    }
  }
  s.instalments = {};
}

// ---------------------------------------------------------------- "v18"

void write_v18_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  std::uint32_t count = 0;
  if (map != nullptr) {
    // Each of the four low bits stands for one gang; a cell known to none of them is not listed.
    for (const Cell& cell : map->cells) count += (cell.known_mask & kKnownBits) != 0 ? 1 : 0;
  }
  w.put_u32(count);
  if (map == nullptr) return;
  for (std::size_t i = 0; i < map->cells.size(); ++i) {
    const std::uint8_t bits = map->cells[i].known_mask & kKnownBits;
    if (bits == 0) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(bits);
  }
}

bool read_v18_block(SaveReader& r, SaveLoadContext& c) {
  const CellMap* map = c.world.city_map();
  // The cell indices cannot be checked without a map, so the block is refused, even one with an
  // empty list.
  if (map == nullptr) return false;
  const std::size_t cells = map->cells.size();
  Stage14To22& s = c.stage_v14_v22;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > cells || !stream_holds(r, count, kKnownRecordBytes)) return false;
  s.known_cells.clear();
  s.known_cells.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t cell = r.u32();
    // Bits above the four gangs are dropped and do not cause a refusal.
    const std::uint8_t bits = r.u8() & kKnownBits;
    if (!r.ok() || cell >= cells) return false;
    s.known_cells.emplace_back(cell, bits);
  }
  return true;
}

void install_v18_block(SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  CellMap* map = c.world.city_map();
  if (map == nullptr) return;
  if (c.version >= 18) {
    // Unlisted cells are known to no gang, so every mask is cleared before the staged ones are
    // set.
    for (Cell& cell : map->cells) cell.known_mask = 0;
    for (const auto& [cell, bits] : s.known_cells) map->cells[cell].known_mask = bits;
    s.known_cells = {};
    return;
  }
  // Older streams: the human gang knows every site of the city.
  const int g = first_human_gang(c.world);
  // With no human gang among the four there is nobody to grant knowledge to, and the masks stay as
  // they are.
  if (g < 0) return;
  for (Cell& cell : map->cells) {
    // The bit is added to those already set; for gang 2 it is 1 << 2, or 4. Cells that have an
    // anchor are passed over.
    if (cell.kind >= 1 && cell.kind <= 11 && !cell.has_anchor()) cell.known_mask |= static_cast<std::uint8_t>(1u << g);
  }
}

// ---------------------------------------------------------------- "v19"

void write_v19_block(SaveWriter& w, const SaveWriteContext& c) {
  // Clamped because the reader refuses a speed above 4: a live value of 7 is saved as 4, and -1 as
  // 0.
  w.put_u8(static_cast<std::uint8_t>(std::clamp<std::int32_t>(c.world.clock.speed, 0, kMaxSpeed)));
}

bool read_v19_block(SaveReader& r, SaveLoadContext& c) {
  c.stage_v14_v22.speed = r.u8();
  return r.ok() && c.stage_v14_v22.speed <= kMaxSpeed;
}

void install_v19_block(SaveLoadContext& c) {
  // For an older stream the clock keeps the speed it has.
  if (c.version >= 19) c.world.clock.set_speed(c.stage_v14_v22.speed);
}

// ---------------------------------------------------------------- "v20"

void write_v20_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<Entity>& list = c.world.entities.entities;
  std::uint32_t count = 0;
  for (const Entity& e : list) count += (e.known_by & kKnownBits) != 0 ? 1 : 0;
  w.put_u32(count);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint8_t bits = list[i].known_by & kKnownBits;
    if (bits == 0) continue;
    // Persons are written by id, while the reader stages them by index, one lower.
    w.put_u32(entity_id(i));
    w.put_u8(bits);
  }

  const RaidSquads& raids = c.world.raids;
  w.put_u32(raids.next_serial);
  w.put_u64(raids.tick_counter);
  // Squads past the 256th are not written, since the reader refuses a larger count.
  const std::size_t squads = std::min<std::size_t>(raids.squads.size(), kMaxSquads);
  w.put_u32(static_cast<std::uint32_t>(squads));
  for (std::size_t k = 0; k < squads; ++k) {
    const RaidSquad& q = raids.squads[k];
    w.put_u32(q.id);
    w.put_u8(q.stagger);
    w.put_u8(q.state);
    w.put_u16(q.target_x);
    w.put_u16(q.target_y);
    w.put_u16(q.station_x);
    w.put_u16(q.station_y);
    w.put_i32(q.gang);
    w.put_i32(q.age);
    // The car fields depend on the version being written, under the same condition as in the
    // reader; the two must change together.
    if (c.version >= kSquadCarVersion) {
      w.put_i32(q.car);
      w.put_bool(q.riding != 0);
    }
    const std::size_t officers = std::min(q.officers.size(), RaidSquad::kMaxOfficers);
    w.put_u32(static_cast<std::uint32_t>(officers));
    for (std::size_t o = 0; o < officers; ++o) {
      w.put_u32(q.officers[o].officer_id);
      w.put_bool(q.officers[o].arrived != 0);
    }
  }
}

bool read_v20_block(SaveReader& r, SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  const std::uint32_t persons = r.u32();
  if (!r.ok() || persons > c.saved_entities || !stream_holds(r, persons, kKnownRecordBytes)) return false;
  s.known_persons.clear();
  s.known_persons.reserve(persons);
  for (std::uint32_t k = 0; k < persons; ++k) {
    const std::uint32_t id = r.u32();
    const std::uint8_t bits = r.u8() & kKnownBits;
    // Id 0 is tested on its own, because the subtraction below would wrap it to 4294967295.
    if (!r.ok() || id == 0 || !valid_entity_id(c, id)) return false;
    s.known_persons.emplace_back(id - 1, bits);
  }

  s.raid_serial = r.u32();
  s.raid_ticks = r.u64();
  const std::uint32_t squads = r.u32();
  // Tested with the smallest possible squad, since the officer counts are not known yet. Each
  // squad checks its own officers again further down.
  if (!r.ok() || squads > kMaxSquads || !stream_holds(r, squads, kSquadMinBytes)) return false;
  s.squads.assign(squads, RaidSquad{});
  for (RaidSquad& q : s.squads) {
    q.id = r.u32();
    q.stagger = r.u8();
    q.state = r.u8();
    q.target_x = r.u16();
    q.target_y = r.u16();
    q.station_x = r.u16();
    q.station_y = r.u16();
    q.gang = r.i32();
    q.age = r.i32();
    // A state past the last known phase refuses the block before the rest of the squad is read.
    if (!r.ok() || q.state > kLastSquadPhase) return false;
    if (c.version >= kSquadCarVersion) {
      const std::uint32_t car = r.u32();
      q.riding = r.u8() != 0 ? 1 : 0;
      // Car 0 means no car and is accepted, but not for a squad marked as riding.
      if (!r.ok() || !valid_entity_id(c, car) || (q.riding != 0 && car == 0)) return false;
      q.car = static_cast<std::int32_t>(car);
    }
    const std::uint32_t officers = r.u32();
    // A squad must have at least one officer and at most kMaxOfficers; the count is checked before
    // the list is sized.
    if (!r.ok() || officers == 0 || officers > RaidSquad::kMaxOfficers || !stream_holds(r, officers, kOfficerBytes)) {
      return false;
    }
    q.officers.assign(officers, RaidOfficer{});
    for (RaidOfficer& o : q.officers) {
      o.officer_id = r.u32();
      o.arrived = r.u8() != 0 ? 1 : 0;
      if (!r.ok() || o.officer_id == 0 || !valid_entity_id(c, o.officer_id)) return false;
    }
  }
  return true;
}

void install_v20_block(SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  if (c.version < 20) {
    // Older streams: the human gang knows every gang's people; the squads
    // keep their live state.
    const int g = first_human_gang(world);
    if (g < 0) return;
    for (Entity& e : list) {
      // Covers persons who belong to some gang, the human gang's own included. The bit is added,
      // so what other gangs know stays.
      if (e.category == kCategoryPerson && e.gang >= 0) e.known_by |= static_cast<std::uint8_t>(1u << g);
    }
    return;
  }
  // The stream lists only persons known to some gang, so everyone is cleared first.
  for (Entity& e : list) e.known_by = 0;
  for (const auto& [index, bits] : s.known_persons) {
    if (index < list.size()) list[index].known_by = bits;
  }
  // The log has to come before the restore below, which is handed the squads by move.
  for (const RaidSquad& q : s.squads) {
    sim_log("police-raid: v20 restore: squad %u phase %u -> (%u,%u), %zu officers", q.id,
            static_cast<unsigned>(q.state), static_cast<unsigned>(q.target_x), static_cast<unsigned>(q.target_y),
            q.officers.size());
  }
  world.raids.restore(std::move(s.squads), s.raid_serial, s.raid_ticks);
  s.known_persons = {};
  s.squads = {};
}

// ---------------------------------------------------------------- "v22"

void write_v22_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const CityHall& hall = world.city_hall;
  for (const auto& group : hall.race_bytes) {
    for (const std::uint8_t v : group) w.put_u8(v);
  }
  // Bit 0 is the race itself and bit 1 the second flag; the reader takes them apart the same way.
  w.put_u8(static_cast<std::uint8_t>((hall.race_on != 0 ? 1 : 0) | (hall.race_second_flag != 0 ? 2 : 0)));
  w.put_u32(hall.mayor);
  w.put_u32(hall.principal1);
  w.put_u32(hall.principal2);
  for (const auto& group : hall.gang_polls) {
    for (const std::int32_t v : group) w.put_i32(v);
  }

  write_register_filler(w, saved_register_count(world), 1, kRegisterKindWritten);

  const std::vector<Captive>& captives = world.orders.captives;
  w.put_u32(static_cast<std::uint32_t>(captives.size()));
  for (const Captive& k : captives) {
    // Three bytes for each captive, in list order and without a key, so the reader relies on
    // "orders" holding the same captives in the same order.
    w.put_u8(k.prison_action);
    w.put_u16(k.weeks_held);
  }

  for (std::size_t g = 0; g < kSavedGangs; ++g) {
    for (std::size_t k = 0; k < kLateFigures; ++k) {
      // Four figures are written for each of the four gangs, with zeros for a gang that has no
      // armoury row, so this part has a fixed size.
      w.put_i32(g < world.armoury.size() ? world.armoury[g][kFirstLateFigure + k] : 0);
    }
  }
  for (const auto& row : world.gang_attitudes) {
    for (const std::uint8_t v : row) w.put_u8(v);
  }

  w.put_u32(static_cast<std::uint32_t>(world.week_history.size()));
  for (const WeekRecord& rec : world.week_history) {
    const std::size_t n = history_length(rec);
    w.put_u32(static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
      // All seven series are written to the same length, week by week, with zeros where a series
      // is shorter.
      w.put_u64(static_cast<std::uint64_t>(entry_or_zero(rec.power, i)));
      w.put_u64(static_cast<std::uint64_t>(entry_or_zero(rec.worth, i)));
      w.put_i32(entry_or_zero(rec.blocks, i));
      w.put_i32(entry_or_zero(rec.members, i));
      w.put_i32(entry_or_zero(rec.loyalty, i));
      w.put_i32(entry_or_zero(rec.suspicion, i));
      w.put_i32(entry_or_zero(rec.heat, i));
    }
  }
}

bool read_v22_block(SaveReader& r, SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  for (auto& group : s.race_bytes) {
    for (std::uint8_t& v : group) v = r.u8();
  }
  const std::uint8_t flags = r.u8();
  s.race_on = flags & 1;
  s.race_second_flag = (flags >> 1) & 1;
  s.mayor = r.u32();
  s.principal1 = r.u32();
  s.principal2 = r.u32();
  if (!r.ok() || !valid_entity_id(c, s.mayor) || !valid_entity_id(c, s.principal1) ||
      !valid_entity_id(c, s.principal2)) {
    return false;
  }
  for (auto& group : s.gang_polls) {
    for (std::int32_t& v : group) v = r.i32();
  }

  const std::uint32_t registers = r.u32();
  // The count must equal the registers found earlier in the load. Their kind bytes are checked and
  // then dropped; the loop only moves the reader past them.
  if (!r.ok() || registers != c.business.register_count || !stream_holds(r, registers, 1)) return false;
  for (std::uint32_t k = 0; k < registers; ++k) {
    if (!accepted_register_kind(r.u8())) return false;
  }

  // The captives' fields join the records "orders" staged, by position.
  std::vector<Captive>& captives = c.motion.captives;
  const std::uint32_t count = r.u32();
  // The captives must already be staged, and in equal number, as the fields are matched by
  // position.
  if (!r.ok() || count != captives.size() || !stream_holds(r, count, 3)) return false;
  for (Captive& k : captives) {
    k.prison_action = r.u8();
    k.weeks_held = r.u16();
    if (!r.ok() || k.prison_action > kLastPrisonAction) return false;
  }

  s.gang_figures.assign(kSavedGangs, {});
  for (auto& row : s.gang_figures) {
    for (std::int32_t& v : row) v = r.i32();
  }
  for (auto& row : s.attitudes) {
    for (std::uint8_t& v : row) v = r.u8();
  }

  // The seven further series join the history records "pool_hist" staged.
  std::vector<WeekRecord>& history = c.business.history;
  const std::uint32_t records = r.u32();
  // The history records must already be staged too; this block only adds series to them and never
  // creates a record.
  if (!r.ok() || records != history.size()) return false;
  for (WeekRecord& rec : history) {
    const std::uint32_t n = r.u32();
    // At most 64 entries pass, which is 64 * 36 = 2304 bytes for one record.
    if (!r.ok() || n >= kMaxHistoryLength || !stream_holds(r, n, kHistoryEntryBytes)) return false;
    rec.power.assign(n, 0);
    rec.worth.assign(n, 0);
    rec.blocks.assign(n, 0);
    rec.members.assign(n, 0);
    rec.loyalty.assign(n, 0);
    rec.suspicion.assign(n, 0);
    rec.heat.assign(n, 0);
    for (std::uint32_t i = 0; i < n; ++i) {
      rec.power[i] = static_cast<std::int64_t>(r.u64());
      rec.worth[i] = static_cast<std::int64_t>(r.u64());
      rec.blocks[i] = r.i32();
      rec.members[i] = r.i32();
      rec.loyalty[i] = r.i32();
      rec.suspicion[i] = r.i32();
      rec.heat[i] = r.i32();
    }
  }
  // Reached only after the checks above have passed. The install falls back to the values for
  // older streams when it is not set.
  s.read = true;
  return r.ok();
}

void install_v22_block(SaveLoadContext& c) {
  Stage14To22& s = c.stage_v14_v22;
  World& world = c.world;
  CityHall& hall = world.city_hall;
  // The flag is tested along with the version, so a stage that was never filled cannot overwrite
  // the city hall with its defaults.
  if (c.version < 22 || !s.read) {
    // Older streams: no race is remembered, and the weekly stance copy
    // starts from the loaded stances.
    hall.race_bytes = {};
    hall.race_on = 0;
    hall.race_second_flag = 0;
    hall.mayor = hall.principal1 = hall.principal2 = 0;
    hall.gang_polls = {};
    for (std::size_t g = 0; g < kSavedGangs; ++g) {
      for (std::size_t k = 0; k < kSavedGangs; ++k) {
        world.gang_attitudes[g][k] = g < world.gangs.size() ? world.gangs[g].stance[k] : kMissingGangStance;
      }
    }
    return;
  }
  hall.race_bytes = s.race_bytes;
  hall.race_on = s.race_on;
  hall.race_second_flag = s.race_second_flag;
  hall.mayor = s.mayor;
  hall.principal1 = s.principal1;
  hall.principal2 = s.principal2;
  hall.gang_polls = s.gang_polls;
  for (std::size_t g = 0; g < world.armoury.size() && g < s.gang_figures.size(); ++g) {
    // Only the entries from 6 on are replaced; the first six of the row keep the values they have.
    std::copy(s.gang_figures[g].begin(), s.gang_figures[g].end(), world.armoury[g].begin() + kFirstLateFigure);
  }
  // Copies the four by four table as one run of 16 bytes, so both sides must keep four gangs in
  // each row.
  std::copy(&s.attitudes[0][0], &s.attitudes[0][0] + 16, &world.gang_attitudes[0][0]);
  // This works on the world's history and not on the staged one, so the history must be installed
  // before this block.
  if (c.version < kRescaledLoyaltyVersion) {
    // Older streams kept the loyalty series in 256ths.
    for (WeekRecord& rec : world.week_history) {
      if (rec.loyalty.empty()) continue;
      for (std::int32_t& v : rec.loyalty) {
        // 256 becomes 100 and 128 becomes 50, while 200 becomes 78 because the division drops the
        // remainder. The product is formed in 64 bits so that a large value cannot overflow.
        v = static_cast<std::int32_t>(static_cast<std::int64_t>(v) * 100 / 256);
      }
      // Runs once the whole series is converted, so the ratings are worked out on the new scale.
      // Records without a loyalty series are skipped above.
      compute_power_ratings(rec);
    }
  }
  s.gang_figures = {};
}

}  // namespace vyr::core
