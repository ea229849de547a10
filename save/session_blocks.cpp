// The blocks "rng", "telemetry", "politics", "report", "ent_v13",
// "plane_lv", "plane_blocks", "planes" and "police": the world generator,
// the running counters, City Hall's per-gang figures, the last weekly
// report, each entity's late fields and patrol area, the map's level, block
// and business planes, and the police force's precincts, posts and
// officers away. The readers stage; install_session_blocks applies.
#include <algorithm>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

constexpr std::uint32_t kMaxReportEntries = 64;
constexpr std::uint32_t kMaxAreaSide = 4096;
constexpr std::uint32_t kMaxAreaMask = 0x400000;
constexpr std::uint8_t kNoHolds = 0;
constexpr std::uint8_t kNeutralStanding = 2;
// Smallest "ent_v13" record: subtype, value, flag, two values, area byte.
constexpr std::uint64_t kEntV13MinBytes = 1 + 4 + 1 + 4 + 4 + 1;
constexpr std::uint64_t kPlaneRecordBytes = 4 + 4 + 4 + 2 + 1;
constexpr std::uint32_t kMaxPrecincts = 4096;
constexpr std::uint64_t kPrecinctBytes = 2 + 2 + 4;
constexpr std::uint64_t kPostBytes = 4 + 1 + 2 + 1;
// An officer registered to no precinct.
constexpr std::uint16_t kNoPrecinct = 0xFFFF;

// Widens through int64 so the sign fills the upper half: -5 is stored as 0xFFFFFFFFFFFFFFFB, and
// low32 gives -5 back.
std::uint64_t sign_extend(std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(v)); }
std::int32_t low32(std::uint64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// The bytes an area of this size keeps: one bit per block.
std::uint64_t area_mask_bytes(std::uint64_t width, std::uint64_t height) { return (width * height + 7) / 8; }

// An area without mask bits counts as none, so it is saved as a bare 0 byte and loads as a null
// pointer.
bool has_area(const Entity& e) { return e.patrol_area != nullptr && !e.patrol_area->bits.empty(); }


// Worked out from the accountant's own evades_tax flag at save time, not from
// hall.accountant_evading, which a load fills from this byte. A gang index past the list, an
// accountant who is no member of the gang, or a missing entity gives false.
bool evading_accountant(const World& world, std::size_t g) {
  if (g >= world.gangs.size()) return false;
  const std::uint32_t id = world.gangs[g].accountant_id;
  if (!world.is_gang_member(static_cast<std::int32_t>(g), id)) return false;
  const Entity* e = world.entities.find(id);
  return e != nullptr && e->evades_tax != 0;
}

// The business cells "planes" writes: those of block "biz", in cell order.
template <class Visit>
void for_each_business_cell(const CellMap& map, Visit visit) {
  for (std::size_t i = 0; i < map.cells.size(); ++i) {
    if (business_cell(map.cells[i]) == BusinessCell::kRepresentative) visit(static_cast<std::uint32_t>(i), map.cells[i]);
  }
}

}  // namespace

void write_rng_block(SaveWriter& w, const SaveWriteContext& c) {
  std::uint64_t state = 0;
  // A missing generator, or one that yields no state, is stored as a 0 flag with no state bytes
  // after it.
  const bool has = c.world.rng != nullptr && c.world.rng->get_state(&state);
  w.put_u8(has ? 1 : 0);
  if (has) w.put_u64(state);
  w.put_bool(c.world.tick_parity != 0);
}

bool read_rng_block(SaveReader& r, SaveLoadContext& c) {
  SessionStage& s = c.session;
  // Marks the stage as filled: install_session_blocks does nothing at all without it, whatever the
  // other readers staged.
  s.read = true;
  s.rng_state.reset();
  // Only the value 1 announces a state; with any other flag the optional stays empty and the
  // world's generator is left as it is.
  if (r.u8() == 1) {
    const std::uint64_t state = r.u64();
    if (!r.ok()) return false;
    s.rng_state = state;
  }
  s.tick_parity = r.bool8() ? 1 : 0;
  return r.ok();
}

void write_telemetry_block(SaveWriter& w, const SaveWriteContext& c) {
  const WeekStats& t = c.world.week_stats;
  // The order here is the file format. The reader fills totals and week_counts by position, and
  // install_session_blocks maps those positions back to names, so all three must change together.
  for (const std::uint64_t v : {t.total_deaths, t.total_arrests, t.total_convictions, t.total_fires, t.total_rackets}) {
    w.put_u64(v);
  }
  for (const std::uint32_t v : {t.kills, t.arrests, t.convictions, t.fires, t.rackets, t.drafts, t.crew_drops}) {
    w.put_u32(v);
  }
}

bool read_telemetry_block(SaveReader& r, SaveLoadContext& c) {
  for (std::uint64_t& v : c.session.totals) v = r.u64();
  for (std::uint32_t& v : c.session.week_counts) v = r.u32();
  return r.ok();
}

void write_politics_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const CityHall& hall = world.city_hall;
  for (std::size_t g = 0; g < kMaxGangs; ++g) {
    w.put_u64(static_cast<std::uint64_t>(hall.tax_due[g]));
    w.put_u64(static_cast<std::uint64_t>(hall.tax_paid[g]));
    w.put_u8(evading_accountant(world, g) ? 1 : 0);
    w.put_bool(hall.in_race[g] != 0);
    w.put_u64(static_cast<std::uint64_t>(hall.race_reserve[g]));
    w.put_bool(hall.go_straight[g] != 0);
  }
  w.put_i32(hall.hall_gang);
  w.put_i32(world.go_straight_count);
  w.put_u32(world.politics_value);
  // Packs two flags into one byte: bit 0 for boss_convicted[0], bit 1 for boss_convicted[1]. With
  // both set the byte is 3.
  w.put_u8(static_cast<std::uint8_t>((world.boss_convicted[0] != 0 ? 1 : 0) | (world.boss_convicted[1] != 0 ? 2 : 0)));
  w.put_u32(world.go_straight_next);
  for (const std::uint32_t id : world.boss_ids) w.put_u32(id);
}

bool read_politics_block(SaveReader& r, SaveLoadContext& c) {
  SessionStage& s = c.session;
  for (SessionStage::GangPolitics& g : s.politics) {
    g.tax_due = static_cast<std::int64_t>(r.u64());
    g.tax_paid = static_cast<std::int64_t>(r.u64());
    g.accountant_evading = r.u8();
    g.in_race = r.bool8() ? 1 : 0;
    g.race_reserve = static_cast<std::int64_t>(r.u64());
    g.go_straight = r.bool8() ? 1 : 0;
  }
  s.hall_gang = r.u32();
  s.go_straight_count = r.u32();
  s.politics_value = r.u32();
  s.politics_flags = r.u8();
  s.go_straight_next = r.u32();
  for (std::uint32_t& id : s.leader_ids) id = r.u32();
  // One test covers the reads above, since a short read makes all later ones yield 0. It comes
  // before the gang and id checks so that those zeros are not judged as data.
  if (!r.ok()) return false;
  // City Hall's gang is a gang index or none.
  if (!valid_gang_index(static_cast<std::int32_t>(s.hall_gang))) return false;
  return std::all_of(s.leader_ids.begin(), s.leader_ids.end(), [&](std::uint32_t id) { return valid_entity_id(c, id); });
}

void write_report_block(SaveWriter& w, const SaveWriteContext& c) {
  const WeeklyReport& report = c.world.weekly_report;
  const std::array<std::int32_t, 8>& v = report.values;
  // Values 2, 3, 4, 6 and 7 take 64 bits in the stream though they are 32-bit in memory; the
  // reader has to use the same widths in the same order.
  w.put_u32(static_cast<std::uint32_t>(v[0]));
  w.put_u32(static_cast<std::uint32_t>(v[1]));
  w.put_u64(sign_extend(v[2]));
  w.put_u64(sign_extend(v[3]));
  w.put_u64(sign_extend(v[4]));
  w.put_u32(static_cast<std::uint32_t>(v[5]));
  w.put_u64(sign_extend(v[6]));
  w.put_u64(sign_extend(v[7]));
  // The reader takes at most 64 of each list.
  const std::size_t series = std::min<std::size_t>(report.per_gang.size(), kMaxReportEntries);
  w.put_u32(static_cast<std::uint32_t>(series));
  for (std::size_t i = 0; i < series; ++i) w.put_u64(sign_extend(report.per_gang[i]));
  const std::size_t rows = std::min<std::size_t>(report.ledgers.size(), kMaxReportEntries);
  w.put_u32(static_cast<std::uint32_t>(rows));
  for (std::size_t i = 0; i < rows; ++i) {
    const std::array<std::int64_t, 12>& row = report.ledgers[i];
    // Columns 0 to 9 come first, then column 11, then column 10 cut to one byte, so a row takes 11
    // * 8 + 1 = 89 bytes. Column 10 comes back as 0 to 255.
    for (std::size_t k = 0; k < 10; ++k) w.put_u64(static_cast<std::uint64_t>(row[k]));
    w.put_u64(static_cast<std::uint64_t>(row[11]));
    w.put_u8(static_cast<std::uint8_t>(row[10]));
  }
}

bool read_report_block(SaveReader& r, SaveLoadContext& c) {
  SessionStage& s = c.session;
  std::array<std::int32_t, 8>& v = s.report_values;
  v[0] = static_cast<std::int32_t>(r.u32());
  v[1] = static_cast<std::int32_t>(r.u32());
  v[2] = low32(r.u64());
  v[3] = low32(r.u64());
  v[4] = low32(r.u64());
  v[5] = static_cast<std::int32_t>(r.u32());
  v[6] = low32(r.u64());
  v[7] = low32(r.u64());
  const std::uint32_t series = r.u32();
  // The limit is tested before the list is sized, so a damaged count cannot ask for a huge
  // allocation.
  if (!r.ok() || series > kMaxReportEntries) return false;
  s.report_series.assign(series, 0);
  for (std::int32_t& x : s.report_series) x = low32(r.u64());
  const std::uint32_t rows = r.u32();
  if (!r.ok() || rows > kMaxReportEntries) return false;
  s.report_rows.assign(rows, {});
  for (std::array<std::int64_t, 12>& row : s.report_rows) {
    for (std::size_t k = 0; k < 10; ++k) row[k] = static_cast<std::int64_t>(r.u64());
    row[11] = static_cast<std::int64_t>(r.u64());
    row[10] = r.u8();
  }
  return r.ok();
}

void write_ent_v13_block(SaveWriter& w, const SaveWriteContext& c) {
  // Records follow the entity list with no count in front; the reader takes the number from
  // c.saved_entities, which therefore has to be set by the time this block is read.
  for (const Entity& e : c.world.entities.entities) {
    w.put_u8(e.subtype);
    w.put_u32(e.weekly_value);
    w.put_bool(e.in_vehicle != 0);
    w.put_u32(e.vehicle);
    w.put_u32(e.occupant);
    if (!has_area(e)) {
      w.put_u8(0);
      continue;
    }
    const Entity::PatrolArea& area = *e.patrol_area;
    // A negative side becomes 0, which gives a mask of 0 bytes rather than a huge unsigned size.
    const auto width = static_cast<std::uint32_t>(std::max(area.width, 0));
    const auto height = static_cast<std::uint32_t>(std::max(area.height, 0));
    // The mask is written at the size its blocks take: bits past them are
    // never read, missing ones read as clear.
    const std::uint64_t size = area_mask_bytes(width, height);
    w.put_u8(1);
    w.put_u32(width);
    w.put_u32(height);
    w.put_u32(static_cast<std::uint32_t>(size));
    for (std::uint64_t i = 0; i < size; ++i) w.put_u8(i < area.bits.size() ? area.bits[i] : 0);
  }
}

bool read_ent_v13_block(SaveReader& r, SaveLoadContext& c) {
  SessionStage& s = c.session;
  // Riding, vehicle and driver go to the motion stage, which install_session_blocks does not
  // touch; it applies the subtype, weekly value and area.
  MotionStage& m = c.motion;
  const std::uint64_t n = c.saved_entities;
  // The count is tested against the smallest record, 15 bytes, before six arrays are sized by it.
  if (!stream_holds(r, n, kEntV13MinBytes)) return false;
  s.subtypes.assign(n, 0);
  s.weekly_values.assign(n, 0);
  s.areas.assign(n, nullptr);
  m.riding.assign(n, 0);
  m.vehicle.assign(n, 0);
  m.driver.assign(n, 0);
  for (std::uint64_t i = 0; i < n; ++i) {
    s.subtypes[i] = r.u8();
    s.weekly_values[i] = r.u32();
    m.riding[i] = r.bool8() ? 1 : 0;
    m.vehicle[i] = r.u32();
    m.driver[i] = r.u32();
    if (!valid_entity_id(c, m.vehicle[i]) || !valid_entity_id(c, m.driver[i])) return false;
    // Anything but 1 means no area, and areas[i] keeps its null pointer.
    if (r.u8() != 1) continue;
    const std::uint32_t width = r.u32();
    const std::uint32_t height = r.u32();
    const std::uint32_t size = r.u32();
    // The side limit keeps the product small: 4096 by 4096 blocks need 2097152 mask bytes, half of
    // kMaxAreaMask.
    if (!r.ok() || width > kMaxAreaSide || height > kMaxAreaSide || size > kMaxAreaMask) return false;
    // The mask covers exactly the area's blocks, so no reader indexes past it.
    if (size != area_mask_bytes(width, height) || size > r.remaining()) return false;
    auto area = std::make_shared<Entity::PatrolArea>();
    area->width = static_cast<std::int32_t>(width);
    area->height = static_cast<std::int32_t>(height);
    area->bits.resize(size);
    r.bytes(area->bits.data(), size);
    s.areas[i] = std::move(area);
  }
  return r.ok();
}

void write_plane_lv_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  // Without a map the block is empty, not even a count, and the reader likewise consumes nothing.
  // Writing and loading therefore have to agree on whether a map exists.
  if (map == nullptr) return;
  w.put_u32(static_cast<std::uint32_t>(map->cells.size()));
  for (const Cell& cell : map->cells) w.put_u8(cell.level);
}

bool read_plane_lv_block(SaveReader& r, SaveLoadContext& c) {
  const CellMap* map = c.world.city_map();
  if (map == nullptr) return true;
  const std::uint32_t count = r.u32();
  // One byte follows per cell, so the same number serves for the map check and the size check.
  if (!r.ok() || count != map->cells.size() || count > r.remaining()) return false;
  c.session.levels.resize(count);
  r.bytes(c.session.levels.data(), count);
  return r.ok();
}

void write_plane_blocks_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  if (map == nullptr) return;
  const std::size_t blocks = static_cast<std::size_t>(map->blocks_w) * map->blocks_h;
  w.put_u32(static_cast<std::uint32_t>(blocks));
  for (std::size_t b = 0; b < blocks; ++b) {
    // Blocks past the end of a plane get defaults, zero holds and a standing of 2, so the number
    // of records matches blocks_w * blocks_h even when a plane is short.
    const GangBytes holds = b < map->block_presence.size() ? map->block_presence[b] : GangBytes{};
    GangBytes standing{};
    standing.fill(kNeutralStanding);
    if (b < map->block_standing.size()) standing = map->block_standing[b];
    w.put_bytes(holds.data(), holds.size());
    w.put_bytes(standing.data(), standing.size());
    w.put_i32(map->block_kind_at(b));
  }
}

bool read_plane_blocks_block(SaveReader& r, SaveLoadContext& c) {
  const CellMap* map = c.world.city_map();
  if (map == nullptr) return true;
  const std::uint32_t count = r.u32();
  const std::uint64_t blocks = static_cast<std::uint64_t>(map->blocks_w) * map->blocks_h;
  if (!r.ok() || count != blocks || !stream_holds(r, count, 12)) return false;
  SessionStage& s = c.session;
  s.block_presence.assign(count, GangBytes{});
  s.block_standing.assign(count, GangBytes{});
  s.block_kinds.assign(count, 0);
  for (std::uint32_t b = 0; b < count; ++b) {
    r.bytes(s.block_presence[b].data(), 4);
    r.bytes(s.block_standing[b].data(), 4);
    s.block_kinds[b] = r.i32();
  }
  return r.ok();
}

void write_planes_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  if (map == nullptr) {
    // Three zero counts stand for a world without a map, and the reader then skips three u32
    // values. With a map there is a single count, so the two forms are not interchangeable.
    for (int i = 0; i < 3; ++i) w.put_u32(0);
    return;
  }
  std::uint32_t count = 0;
  // The first pass counts, because the number goes before the records; the second writes them.
  // Both use the same visitor, so the count and the records cannot differ.
  for_each_business_cell(*map, [&](std::uint32_t, const Cell&) { ++count; });
  w.put_u32(count);
  for_each_business_cell(*map, [&](std::uint32_t index, const Cell& cell) {
    w.put_u32(index);
    w.put_bytes(cell.influence.data(), 4);
    w.put_bytes(cell.resentment.data(), 4);
    w.put_u16(cell.protection_fee);
    w.put_u8(cell.independent);
  });
}

bool read_planes_block(SaveReader& r, SaveLoadContext& c) {
  const CellMap* map = c.world.city_map();
  if (map == nullptr) {
    for (int i = 0; i < 3; ++i) r.u32();
    return r.ok();
  }
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > map->cells.size() || !stream_holds(r, count, kPlaneRecordBytes)) return false;
  std::vector<SessionStage::Plane>& planes = c.session.planes;
  planes.assign(count, {});
  for (SessionStage::Plane& p : planes) {
    p.cell = r.u32();
    r.bytes(p.influence.data(), 4);
    r.bytes(p.resentment.data(), 4);
    p.protection_fee = r.u16();
    p.independent = r.u8();
    // Checked here because install_session_blocks indexes map->cells with this number directly. A
    // cell listed twice is not refused: the later record wins.
    if (!r.ok() || p.cell >= map->cells.size()) return false;
  }
  return true;
}

void write_police_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  w.put_u32(static_cast<std::uint32_t>(world.precincts.size()));
  for (const Precinct& p : world.precincts) {
    w.put_u16(p.x);
    w.put_u16(p.y);
    w.put_i32(p.officers);
  }
  // The map keeps its keys in ascending order: the same state writes the
  // same block.
  w.put_u32(static_cast<std::uint32_t>(world.post_of.size()));
  for (const auto& [index, post] : world.post_of) {
    w.put_u32(static_cast<std::uint32_t>(index));
    w.put_u8(static_cast<std::uint8_t>(post.duty));
    // A precinct of -1 becomes 0xFFFF in this cast, which is the value the reader turns back into
    // -1.
    w.put_u16(static_cast<std::uint16_t>(post.precinct));
    w.put_bool(post.rover != 0);
  }
  w.put_u32(static_cast<std::uint32_t>(world.officers_away.size()));
  for (const std::uint32_t index : world.officers_away) w.put_u32(index);
}

bool read_police_block(SaveReader& r, SaveLoadContext& c) {
  SessionStage& s = c.session;
  const std::uint64_t n = c.saved_entities;
  const std::uint32_t precincts = r.u32();
  if (!r.ok() || precincts > kMaxPrecincts || !stream_holds(r, precincts, kPrecinctBytes)) return false;
  s.precincts.assign(precincts, Precinct{});
  for (Precinct& p : s.precincts) {
    p.x = r.u16();
    p.y = r.u16();
    p.officers = r.i32();
  }
  const std::uint32_t posts = r.u32();
  // Posts are keyed by distinct entity indices below n, so more than n of them cannot be valid.
  if (!r.ok() || posts > n || !stream_holds(r, posts, kPostBytes)) return false;
  s.posts.assign(posts, {});
  // Holds the key before the current one. Keys 4, 9, 9 fail at the third, since 9 <= 9; the k > 0
  // test lets the first key be 0.
  std::uint64_t last = 0;
  for (std::size_t k = 0; k < s.posts.size(); ++k) {
    auto& [index, post] = s.posts[k];
    index = r.u32();
    const std::uint8_t duty = r.u8();
    const std::uint16_t precinct = r.u16();
    post.rover = r.bool8() ? 1 : 0;
    // Keys ascend, each officer once; a precinct is a position in the list
    // (or none), read unsigned so no negative index gets through.
    if (!r.ok() || index >= n || (k > 0 && index <= last)) return false;
    // Tested before the cast to PostDuty below, so no value past car_patrol enters the enum.
    if (duty > static_cast<std::uint8_t>(PostDuty::car_patrol)) return false;
    if (precinct != kNoPrecinct && precinct >= precincts) return false;
    last = index;
    post.duty = static_cast<PostDuty>(duty);
    post.precinct = precinct == kNoPrecinct ? std::int16_t{-1} : static_cast<std::int16_t>(precinct);
  }
  const std::uint32_t away = r.u32();
  if (!r.ok() || away > n || !stream_holds(r, away, 4)) return false;
  s.officers_away.assign(away, 0);
  // One byte per saved entity, set once its index has been seen, so a repeated officer refuses the
  // stream. The range test comes first and protects the lookup.
  std::vector<std::uint8_t> listed(n, 0);
  for (std::uint32_t& index : s.officers_away) {
    index = r.u32();
    if (index >= n || listed[index] != 0) return false;
    listed[index] = 1;
  }
  // Set at the very end, so the install can tell a fully read police block from an absent one.
  s.police_read = r.ok();
  return r.ok();
}

// Copies or moves the staged values into the live world, relying on the range checks the readers
// made. The loops over entities, levels and blocks stop at the shorter of stage and world, so
// nothing staged there means nothing changed.
void install_session_blocks(SaveLoadContext& c) {
  SessionStage& s = c.session;
  if (!s.read) return;
  World& world = c.world;

  if (s.rng_state && world.rng != nullptr) world.rng->set_state(*s.rng_state);
  world.tick_parity = s.tick_parity;

  WeekStats& t = world.week_stats;
  t.total_deaths = s.totals[0];
  t.total_arrests = s.totals[1];
  t.total_convictions = s.totals[2];
  t.total_fires = s.totals[3];
  t.total_rackets = s.totals[4];
  t.kills = s.week_counts[0];
  t.arrests = s.week_counts[1];
  t.convictions = s.week_counts[2];
  t.fires = s.week_counts[3];
  t.rackets = s.week_counts[4];
  t.drafts = s.week_counts[5];
  t.crew_drops = s.week_counts[6];

  CityHall& hall = world.city_hall;
  for (std::size_t g = 0; g < kMaxGangs; ++g) {
    const SessionStage::GangPolitics& p = s.politics[g];
    hall.tax_due[g] = p.tax_due;
    hall.tax_paid[g] = p.tax_paid;
    hall.accountant_evading[g] = p.accountant_evading;
    hall.in_race[g] = p.in_race;
    hall.race_reserve[g] = p.race_reserve;
    hall.go_straight[g] = p.go_straight;
  }
  hall.hall_gang = static_cast<std::int32_t>(s.hall_gang);
  world.go_straight_count = static_cast<std::int32_t>(s.go_straight_count);
  world.politics_value = s.politics_value;
  world.boss_convicted[0] = s.politics_flags & 1;
  world.boss_convicted[1] = (s.politics_flags >> 1) & 1;
  world.go_straight_next = s.go_straight_next;
  std::copy(s.leader_ids.begin(), s.leader_ids.end(), world.boss_ids);

  world.weekly_report.values = s.report_values;
  world.weekly_report.per_gang = std::move(s.report_series);
  world.weekly_report.ledgers = std::move(s.report_rows);

  std::vector<Entity>& list = world.entities.entities;
  for (std::size_t i = 0; i < list.size() && i < s.subtypes.size(); ++i) {
    // Entities are matched by position, so the list must already hold the saved entities in saved
    // order. sync_hot runs once after the loop, when the new values are in place.
    world.entities.set_subtype(list[i], s.subtypes[i]);
    list[i].weekly_value = s.weekly_values[i];
    list[i].patrol_area = std::move(s.areas[i]);
  }
  world.entities.sync_hot();

  if (CellMap* map = world.city_map()) {
    for (std::size_t i = 0; i < map->cells.size() && i < s.levels.size(); ++i) map->cells[i].level = s.levels[i];
    for (std::size_t b = 0; b < s.block_kinds.size(); ++b) {
      // Each plane has its own bounds test because its length may differ from the number of staged
      // blocks.
      if (b < map->block_presence.size()) map->block_presence[b] = s.block_presence[b];
      if (b < map->block_standing.size()) map->block_standing[b] = s.block_standing[b];
      if (b < map->block_kind.size()) map->block_kind[b] = s.block_kinds[b];
    }
    map->note_block_kind_change();
    for (const SessionStage::Plane& p : s.planes) {
      Cell& cell = map->cells[p.cell];
      cell.influence = p.influence;
      cell.resentment = p.resentment;
      cell.protection_fee = p.protection_fee;
      cell.independent = p.independent;
    }
  }
  // A stream without the police block keeps the precincts, posts and officers the world already
  // has.
  if (s.police_read) {
    world.precincts = std::move(s.precincts);
    // Cleared first, or posts of officers missing from the save would survive beside the loaded
    // ones.
    world.post_of.clear();
    for (const auto& [index, post] : s.posts) {
      PolicePostRecord& live = world.post_of[index];
      live.duty = post.duty;
      live.precinct = post.precinct;
      live.rover = post.rover;
    }
    world.officers_away = std::move(s.officers_away);
    world.officials_set_up = 1;
  }
  // Empties the stage and clears read, so a second call returns at once.
  s = SessionStage{};
}

}  // namespace vyr::core
