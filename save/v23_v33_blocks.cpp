// Blocks "v23" to "v33": the politics records, the site states and owners
// of the cells outside "biz", the trams, the train and the hood-pool flags,
// the captives' at-base flags, protection, the gang statistics and story 0,
// heat and the value rings, the trams' serials and the rest of the train,
// the premises links, the rest of the fire records and the race for mayor.
// The readers only stage; the installs write the world once every block
// was read, and give older streams their defaults.
#include <algorithm>
#include <limits>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// Bits of Cell::flags that the "v25" state byte is made from. When both are set, site_state
// reports the bit 7 state, since it is tested first.
constexpr std::uint16_t kSiteStateOneMask = 0x80;
constexpr std::uint16_t kSiteStateOtherMask = 0x200;
// The record sizes are what one entry takes in the stream, not sizeof of a struct: here the cell's
// u32, the state byte, the owner byte and the manager's u32 make 4 + 1 + 1 + 4 = 10. The readers
// hand them to stream_holds together with the count, so they must follow every change to the
// matching writer.
constexpr std::size_t kSiteRecordBytes = 10;
constexpr std::size_t kTramRecordBytes = 6;
constexpr std::size_t kProtectionRecordBytes = 6;
// Entity index, ring position and sixteen u32 values, 69 bytes. The per-record callback in
// read_v29_block reads only the last 65, because it gets the index as an argument.
constexpr std::size_t kRingRecordBytes = 4 + 1 + 16 * 4;
// Age, the four single-byte fields, two 16-bit steps and the height, 13 bytes per fire.
constexpr std::size_t kFireTailBytes = 4 + 4 + 2 + 2 + 1;
constexpr std::uint32_t kElectionCycle = 26;
constexpr std::uint8_t kOldRaceStageCap = 5;

// Each reader fills this stage in place and sets its own flag (politics_read, owners_read and so
// on) as its last act. A block that fails halfway therefore leaves data here but no flag, and
// installs test the flag before they touch anything.
Stage23To33& stage(SaveLoadContext& c) { return c.stage_v23_v33; }

// Without a map this is 0, so a reader comparing its count or a cell index with it turns down any
// record that names a cell.
std::size_t cell_count(const World& world) {
  const CellMap* map = world.city_map();
  return map != nullptr ? map->cell_count() : 0;
}

// 0 none, 1 a site flagged open (bit 7), 2 one flagged booked (bit 9).
std::uint8_t site_state(const Cell& cell) {
  if ((cell.flags & kSiteStateOneMask) != 0) return 1;
  if ((cell.flags & kSiteStateOtherMask) != 0) return 2;
  return 0;
}

// The test that splits cells between this file and the business records. "v28" uses it in the
// writer, the reader and the install alike, and the three must agree: a representative cell that
// was written there would make the whole block fail on load.
bool representative(const Cell& cell) { return business_cell(cell) == BusinessCell::kRepresentative; }

// Decides which entities get a "v29" record. The position counts on its own, so a ring of sixteen
// zeros that stands at position 5 is still saved and does not come back at position 0.
bool has_value_ring(const Entity& e) {
  return e.value_ring_pos != 0 ||
         std::any_of(e.value_ring.begin(), e.value_ring.end(), [](std::uint32_t v) { return v != 0; });
}

// Finds a tram by its entity, since positions in the saved and the rebuilt list need not match.
// The pointer goes into rail.trams and holds only until that vector grows or is reordered.
RailSystem::Tram* live_tram(RailSystem& rail, std::uint32_t entity) {
  const auto it = std::find_if(rail.trams.begin(), rail.trams.end(), [&](const RailSystem::Tram& t) { return t.entity == entity; });
  return it != rail.trams.end() ? &*it : nullptr;
}

// The length goes out as a u16, so 65535 bytes is the most a text can have: one of 70000 bytes is
// cut to its first 65535. The cut counts bytes, not characters.
std::uint16_t capped_length(const std::string& text) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::uint16_t>::max()));
}

// A u16 length and that many bytes; the writer cuts longer texts.
void put_capped_str16(SaveWriter& w, const std::string& text) {
  w.put_str16(std::string_view(text).substr(0, capped_length(text)));
}

}  // namespace

// ---------------------------------------------------------------- "v23"

void write_v23_block(SaveWriter& w, const SaveWriteContext& c) {
  // No count is written. The reader loops over the stage's own records, so both containers must
  // have the same number of entries or every later block is read from the wrong place.
  for (const CityHall::PoliticsRecord& p : c.world.city_hall.politics_records) {
    w.put_u8(p.kind);
    w.put_u16(p.value_a);
    w.put_u16(p.value_b);
  }
}

bool read_v23_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  for (CityHall::PoliticsRecord& p : s.politics_records) {
    p.kind = r.u8();
    p.value_a = r.u16();
    p.value_b = r.u16();
    // The kind has to be 1, 2 or 3. A record of kind 0 is refused like an unknown one, and with it
    // the whole block.
    if (!r.ok() || p.kind == 0 || p.kind > 3) return false;
  }
  s.politics_read = true;
  return true;
}

// A stream without this block leaves the hall's records as they are.
void install_v23_block(SaveLoadContext& c) {
  if (stage(c).politics_read) c.world.city_hall.politics_records = stage(c).politics_records;
}

// ---------------------------------------------------------------- "v25"

void write_v25_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  std::vector<std::uint32_t> listed;
  if (map != nullptr) {
    for (std::size_t i = 0; i < map->cells.size(); ++i) {
      const Cell& cell = map->cells[i];
      // A gang of 0 is a real owner, so the test is >= 0 and not != 0. A manager alone is enough
      // as well, even where no gang owns the cell.
      const bool owned = cell.owner_gang >= 0 || cell.manager_id != 0;
      // A representative cell gets in only through its site state, while any other cell also gets
      // in through its owner or manager. A cell with none of these costs no bytes.
      if (site_state(cell) != 0 || (!representative(cell) && owned)) listed.push_back(static_cast<std::uint32_t>(i));
    }
  }
  w.put_u32(static_cast<std::uint32_t>(listed.size()));
  // With no map the list is empty, so the loop body never follows the null pointer.
  for (const std::uint32_t i : listed) {
    const Cell& cell = map->cells[i];
    w.put_u32(i);
    w.put_u8(site_state(cell));
    w.put_u8(static_cast<std::uint8_t>(cell.owner_gang));
    w.put_u32(cell.manager_id);
  }
}

bool read_v25_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  const std::size_t cells = cell_count(c.world);
  const std::uint32_t count = r.u32();
  // The count is checked before the reserve, so a damaged number cannot ask for a huge allocation.
  // Unlike "v28", this block needs a map even when it lists nothing.
  if (!r.ok() || c.world.city_map() == nullptr || count > cells || !stream_holds(r, count, kSiteRecordBytes)) {
    return false;
  }
  s.owners.clear();
  s.owners.reserve(count);
  std::vector<SiteStateStage> states;
  for (std::uint32_t n = 0; n < count; ++n) {
    Stage23To33::CellOwner o;
    o.cell = r.u32();
    const std::uint8_t state = r.u8();
    o.owner = static_cast<std::int8_t>(r.u8());
    o.manager = r.u32();
    // The owner byte was turned into a signed value, so 4 to 127 fail here while 128 to 255 are
    // negative and pass as "no gang". The writer's -1 travels as 255 and comes back as -1.
    if (!r.ok() || o.cell >= cells || state > 2 || o.owner > 3 || !valid_entity_id(c, o.manager)) return false;
    s.owners.push_back(o);
    if (state != 0) states.push_back({o.cell, state});
  }
  // The states are gathered in a local list and moved to the context only now, so a failed read
  // leaves c.site_states untouched. They are not applied by install_v25_block, which deals with
  // owners and managers alone.
  c.site_states = std::move(states);
  s.owners_read = true;
  return true;
}

void install_v25_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  CellMap* map = c.world.city_map();
  if (!s.owners_read || map == nullptr) return;
  for (const Stage23To33::CellOwner& o : s.owners) {
    Cell& cell = map->cells[o.cell];
    // Every negative owner becomes -1, so a byte such as 200, which the reader lets through as
    // -56, ends as the same "no gang" value as 255.
    cell.owner_gang = o.owner < 0 ? std::int8_t{-1} : o.owner;
    cell.manager_id = o.manager;
  }
  s.owners = {};
}

// ---------------------------------------------------------------- "v26"

void write_v26_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const RailSystem& rail = world.rail;
  w.put_u32(static_cast<std::uint32_t>(rail.trams.size()));
  for (const RailSystem::Tram& t : rail.trams) {
    w.put_u32(t.entity);
    w.put_u8(t.line);
    w.put_u8(static_cast<std::uint8_t>(t.direction));
  }
  // A negative engine is stored as 0. Cast directly, -1 would become 4294967295 and be checked as
  // an entity id on load.
  w.put_u32(static_cast<std::uint32_t>(std::max<std::int32_t>(rail.engine, 0)));
  w.put_u8(rail.state);
  w.put_u16(static_cast<std::uint16_t>(rail.speed));
  w.put_u8(static_cast<std::uint8_t>(rail.direction));
  w.put_u16(rail.speed_timer);
  w.put_u16(static_cast<std::uint16_t>(rail.dwell));
  for (const std::uint8_t f : world.section4_flags) w.put_u8(f);
  // The per-gang start values: the reader drops them, the world keeps none.
  for (int g = 0; g < 4; ++g) {
    w.put_u64(0);
    w.put_u64(0);
    w.put_i32(0);
  }
  w.put_u32(static_cast<std::uint32_t>(world.hof_stamp));
}

bool read_v26_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > c.saved_entities || !stream_holds(r, count, kTramRecordBytes)) return false;
  s.trams.clear();
  s.trams.reserve(count);
  for (std::uint32_t n = 0; n < count; ++n) {
    Stage23To33::Tram t;
    t.entity = r.u32();
    t.line = r.u8();
    const std::uint8_t direction = r.u8();
    // Allowed directions are 0, 1 and 255, the last being -1 as a byte. A 0 means that no
    // direction was saved, and install_saved_trams then keeps the rebuilt tram's own.
    if (!r.ok() || t.entity >= c.saved_entities || (direction > 1 && direction != 255)) return false;
    t.direction = static_cast<std::int8_t>(direction);
    s.trams.push_back(t);
  }
  RailStage train;
  train.engine = r.u32();
  train.state = r.u8();
  // Read unsigned so that one comparison covers both ends: a speed of -1 arrives as 65535 and
  // fails the test against 8 just as 9 does.
  const std::uint16_t speed = r.u16();
  const std::uint8_t direction = r.u8();
  train.speed_timer = r.u16();
  train.dwell = r.i16();
  // The train must have a direction, 1 or -1 (255), whereas a tram may also carry 0.
  if (!r.ok() || train.state > 4 || !valid_entity_id(c, train.engine) || (direction != 1 && direction != 255) ||
      speed > 8) {
    return false;
  }
  train.speed = static_cast<std::int16_t>(speed);
  train.direction = static_cast<std::int8_t>(direction);
  train.has_train = true;
  for (std::uint8_t& f : s.pool_flags) {
    f = r.u8();
    if (!r.ok() || f > 1) return false;
  }
  for (int g = 0; g < 4; ++g) {
    r.u64();
    r.u64();
    // The dropped values still get a check: a negative third number fails the block.
    if (r.i32() < 0 || !r.ok()) return false;
  }
  s.hof_stamp = static_cast<std::int32_t>(r.u32());
  if (!r.ok()) return false;
  // Values "v30" adds keep the rail stage's defaults until it is read.
  c.rail = train;
  s.rail_read = true;
  return true;
}

void install_v26_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  if (!s.rail_read) return;
  World& world = c.world;
  world.section4_flags = s.pool_flags;
  world.hof_stamp = s.hof_stamp;
  // The trams stay staged: the rail is rebuilt after the last block, and
  // install_saved_trams then gives the rebuilt trams their saved values.
}

// ---------------------------------------------------------------- "v27"

void write_v27_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<Captive>& captives = c.world.orders.captives;
  w.put_u32(static_cast<std::uint32_t>(captives.size()));
  // Any nonzero value goes out as 1, because the reader accepts only 0 and 1.
  for (const Captive& k : captives) w.put_u8(k.at_base != 0 ? 1 : 0);
}

bool read_v27_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  const std::uint32_t count = r.u32();
  // The flags carry no captive id and belong to the staged captives by position, so the counts
  // must be equal and the captives must have been staged earlier. The equality also bounds the
  // assign below.
  if (!r.ok() || count != c.motion.captives.size()) return false;
  s.at_base.assign(count, 0);
  for (std::uint8_t& flag : s.at_base) {
    flag = r.u8();
    if (!r.ok() || flag > 1) return false;
  }
  s.captives_read = true;
  return true;
}

void install_v27_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  if (!s.captives_read) return;
  std::vector<Captive>& captives = c.motion.captives;
  // The flags go onto the staged captives in c.motion and not onto world.orders.captives, so this
  // has to run while that staged list is still in use. If the list is already empty, nothing is
  // written.
  for (std::size_t k = 0; k < captives.size() && k < s.at_base.size(); ++k) captives[k].at_base = s.at_base[k];
  s.at_base = {};
}

// ---------------------------------------------------------------- "v28"

void write_v28_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  const CellMap* map = world.city_map();
  std::vector<std::uint32_t> listed;
  if (map != nullptr) {
    for (std::size_t i = 0; i < map->cells.size(); ++i) {
      const Cell& cell = map->cells[i];
      // The protector is an unsigned byte with 255 for none. Seen as signed, 255 is -1 and drops
      // out, while gang 0 stays in.
      if (!representative(cell) && static_cast<std::int8_t>(cell.protector_gang) >= 0) {
        listed.push_back(static_cast<std::uint32_t>(i));
      }
    }
  }
  w.put_u32(static_cast<std::uint32_t>(listed.size()));
  for (const std::uint32_t i : listed) {
    w.put_u32(i);
    w.put_u8(map->cells[i].protector_gang);
    w.put_u8(map->cells[i].protection_level);
  }
  for (const auto& gang : world.peaks) {
    // Negative figures survive the trip: the cast to u32 keeps the bits and the reader casts them
    // back.
    for (const std::int32_t v : gang) w.put_u32(static_cast<std::uint32_t>(v));
  }
  for (const std::uint32_t m : world.milestone_masks) w.put_u32(m);
  w.put_u32(static_cast<std::uint32_t>(world.ordinary_blocks));
  const NewsStory& lead = world.news_stories[0];
  put_capped_str16(w, lead.headline);
  put_capped_str16(w, lead.subline);
  w.put_u32(static_cast<std::uint32_t>(lead.subject));
  w.put_u32(static_cast<std::uint32_t>(lead.week));
}

bool read_v28_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  const CellMap* map = c.world.city_map();
  const std::size_t cells = cell_count(c.world);
  const std::uint32_t count = r.u32();
  // Without a map the cell count is 0, so only an empty list passes, and the loop below, which
  // looks into map->cells, is then never entered.
  if (!r.ok() || count > cells || !stream_holds(r, count, kProtectionRecordBytes)) return false;
  s.protections.clear();
  s.protections.reserve(count);
  for (std::uint32_t n = 0; n < count; ++n) {
    Stage23To33::Protection p;
    p.cell = r.u32();
    p.protector = r.u8();
    p.level = r.u8();
    // The order of the tests matters: the index is compared with the cell count before it is used
    // to look up the cell.
    if (!r.ok() || p.cell >= cells || p.protector > 3 || representative(map->cells[p.cell])) return false;
    s.protections.push_back(p);
  }
  for (auto& gang : s.peaks) {
    for (std::int32_t& v : gang) v = static_cast<std::int32_t>(r.u32());
  }
  for (std::uint32_t& m : s.milestone_masks) m = r.u32();
  s.ordinary_blocks = static_cast<std::int32_t>(r.u32());
  s.lead_headline = r.str16();
  s.lead_subline = r.str16();
  const std::uint32_t subject = r.u32();
  s.lead_week = static_cast<std::int32_t>(r.u32());
  // The subject is checked as an entity id while still unsigned, and only then stored as the
  // story's signed subject.
  if (!r.ok() || !valid_entity_id(c, subject)) return false;
  s.lead_subject = static_cast<std::int32_t>(subject);
  s.news_read = true;
  return true;
}

void install_v28_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  World& world = c.world;
  if (!s.news_read) return;
  if (CellMap* map = world.city_map()) {
    // Only protected cells are in the stream, so the others are first set back to "none" (255,
    // level 0). Otherwise a cell protected in the world before the load would keep that protector.
    // Representative cells are left alone, as this block holds nothing for them.
    for (Cell& cell : map->cells) {
      if (representative(cell)) continue;
      cell.protector_gang = 255;
      cell.protection_level = 0;
    }
    // If a cell is listed twice, the later record wins.
    for (const Stage23To33::Protection& p : s.protections) {
      map->cells[p.cell].protector_gang = p.protector;
      map->cells[p.cell].protection_level = p.level;
    }
  }
  world.peaks = s.peaks;
  world.milestone_masks = s.milestone_masks;
  world.ordinary_blocks = s.ordinary_blocks;
  NewsStory& lead = world.news_stories[0];
  lead.headline = std::move(s.lead_headline);
  lead.subline = std::move(s.lead_subline);
  lead.subject = s.lead_subject;
  lead.week = s.lead_week;
  s.protections = {};
}

// ---------------------------------------------------------------- "v29"

void write_v29_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  for (std::size_t g = 0; g < 4; ++g) {
    // Four values are always written, with 0 for a gang that does not exist, so the block's start
    // has a fixed size whatever the number of gangs.
    w.put_u16(g < world.gangs.size() ? static_cast<std::uint16_t>(world.gangs[g].heat) : 0);
  }
  write_sparse_persons(w, std::span<const Entity>(world.entities.entities), has_value_ring, [&](const Entity& e) {
    w.put_u8(e.value_ring_pos);
    for (const std::uint32_t v : e.value_ring) w.put_u32(v);
  });
  w.put_u8(world.justice.fbi_zeal);
}

bool read_v29_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  for (std::int16_t& h : s.heat) h = r.i16();
  if (!r.ok()) return false;
  // Remembers how many of the four values belong to real gangs. With three gangs the fourth value
  // is read, to keep the stream in step, but not installed.
  s.heat_gangs = std::min<std::size_t>(c.world.gangs.size(), 4);
  s.rings.clear();
  const bool ok = read_sparse_persons(r, c.saved_entities, kRingRecordBytes, [&](std::size_t index) {
    Stage23To33::ValueRing ring;
    ring.entity = static_cast<std::uint32_t>(index);
    ring.pos = r.u8();
    for (std::uint32_t& v : ring.values) v = r.u32();
    // The position is a slot number in a ring of sixteen, so 15 is the highest one allowed.
    if (!r.ok() || ring.pos >= 16) return false;
    s.rings.push_back(ring);
    return true;
  });
  if (!ok) return false;
  s.fbi_zeal = r.u8();
  if (!r.ok()) return false;
  s.rings_read = true;
  return true;
}

void install_v29_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  World& world = c.world;
  if (!s.rings_read) return;
  // Bounded by both the gang count at read time and the one now, in case the list changed in
  // between.
  for (std::size_t g = 0; g < s.heat_gangs && g < world.gangs.size(); ++g) world.gangs[g].heat = s.heat[g];
  std::vector<Entity>& list = world.entities.entities;
  // Entities without a ring were not written, so all rings are emptied first and then the saved
  // ones put in. Without this step an unlisted entity would keep the values it already had.
  for (Entity& e : list) {
    e.value_ring.fill(0);
    e.value_ring_pos = 0;
  }
  for (const Stage23To33::ValueRing& ring : s.rings) {
    // The index was checked against the saved entity count at read time. Here it is compared with
    // the list as it now stands, and a ring without an entity is dropped.
    if (ring.entity >= list.size()) continue;
    list[ring.entity].value_ring = ring.values;
    list[ring.entity].value_ring_pos = ring.pos;
  }
  world.justice.fbi_zeal = s.fbi_zeal;
  s.rings = {};
}

// ---------------------------------------------------------------- "v30"

void write_v30_block(SaveWriter& w, const SaveWriteContext& c) {
  const RailSystem& rail = c.world.rail;
  w.put_u32(static_cast<std::uint32_t>(rail.trams.size()));
  // The serials are written without entity ids, in the order of rail.trams, which is the order
  // "v26" used too. Serial n belongs to tram n of that block.
  for (const RailSystem::Tram& t : rail.trams) w.put_u32(static_cast<std::uint32_t>(t.serial));
  w.put_u32(static_cast<std::uint32_t>(rail.tram_serial));
  w.put_u8(rail.stopped);
  w.put_u8(rail.visible_wagons);
  w.put_u32(static_cast<std::uint32_t>(rail.brake_point));
  w.put_u32(static_cast<std::uint32_t>(rail.stop_point));
  w.put_u32(rail.train_generator);
}

bool read_v30_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  const std::uint32_t count = r.u32();
  // Needs the staged trams of "v26" and exactly as many serials. That match also keeps the assign
  // below to a size that was already checked.
  if (!r.ok() || !s.rail_read || count != s.trams.size()) return false;
  s.tram_serials.assign(count, 0);
  for (std::int32_t& serial : s.tram_serials) serial = r.i32();
  s.tram_serial = r.i32();
  const std::uint8_t stopped = r.u8();
  const std::uint8_t visible = r.u8();
  const std::int32_t brake = r.i32();
  const std::int32_t stop = r.i32();
  const std::uint32_t generator = r.u32();
  // Between 2 and 4 wagons may be visible. All values sit in locals up to this test, so c.rail
  // still has its defaults if the block fails.
  if (!r.ok() || stopped > 1 || visible < 2 || visible > 4) return false;
  c.rail.stopped = stopped;
  c.rail.visible_wagons = visible;
  c.rail.brake_point = brake;
  c.rail.stop_point = stop;
  c.rail.has_generator = true;
  c.rail.train_generator = generator;
  s.serials_read = true;
  return true;
}

// The serials wait with the trams for the rebuilt rail (install_saved_trams).
void install_v30_block(SaveLoadContext&) {}

// The rail rebuilt from the loaded store takes the saved trams' lines, from
// version 30 their directions (where one was saved) and serials, and the
// serial counter. Done after the rebuild: a tram of the world that was live
// before the load must not hand its values to the loaded one.
void install_saved_trams(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  if (!s.rail_read) return;
  RailSystem& rail = c.world.rail;
  for (std::size_t n = 0; n < s.trams.size(); ++n) {
    // A saved tram that the rebuild did not bring back is skipped, and the others keep their own
    // serials because n goes on counting through the saved list.
    RailSystem::Tram* t = live_tram(rail, s.trams[n].entity);
    if (t == nullptr) continue;
    t->line = s.trams[n].line;
    // The line is already restored at this point. A stream with "v26" but not "v30" stops here for
    // each tram, which keeps the rebuilt direction and serial.
    if (!s.serials_read || n >= s.tram_serials.size()) continue;
    if (s.trams[n].direction != 0) t->direction = s.trams[n].direction;
    t->serial = s.tram_serials[n];
  }
  if (s.serials_read) rail.tram_serial = s.tram_serial;
  s.trams = {};
  s.tram_serials = {};
}

// ---------------------------------------------------------------- "v31"

void write_v31_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  w.put_u32(premises_count(map));
  if (map == nullptr) return;
  // Links are written without a cell index, in map order, one for each cell with premises. If
  // cells 3, 7 and 12 have premises, the second link is that of cell 7.
  for (const Cell& cell : map->cells) {
    if (cell.has_premises == 0) continue;
    w.put_u16(cell.premises.link_x);
    w.put_u16(cell.premises.link_y);
  }
}

bool read_v31_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  const std::uint32_t count = r.u32();
  // The link's position is the only tie to its premises, so a count other than that of the staged
  // premises records fails the block.
  if (!r.ok() || count != c.business.premises.size() || !stream_holds(r, count, 4)) return false;
  s.links.assign(count, {});
  for (auto& link : s.links) {
    link.first = r.u16();
    link.second = r.u16();
  }
  if (!r.ok()) return false;
  s.links_read = true;
  return true;
}

void install_v31_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  CellMap* map = c.world.city_map();
  if (!s.links_read || map == nullptr) return;
  const std::vector<BusinessStage::PremisesRecord>& records = c.business.premises;
  // Takes the cell number from the staged premises records, so c.business.premises must still be
  // filled when this runs.
  for (std::size_t n = 0; n < records.size() && n < s.links.size(); ++n) {
    Cell& cell = map->cells[records[n].cell];
    // Only a cell that has premises by now takes a link, so the premises themselves must be
    // installed first.
    if (cell.has_premises == 0) continue;
    cell.premises.link_x = s.links[n].first;
    cell.premises.link_y = s.links[n].second;
  }
  s.links = {};
}

// ---------------------------------------------------------------- "v32"

void write_v32_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<EffectRecord>& fires = c.world.fire.records;
  w.put_u32(static_cast<std::uint32_t>(fires.size()));
  for (const EffectRecord& f : fires) {
    w.put_i32(f.age);
    w.put_u8(f.facing);
    w.put_u8(f.frame);
    w.put_u8(f.back_facing);
    w.put_u8(f.landed);
    w.put_u16(static_cast<std::uint16_t>(f.step_x));
    w.put_u16(static_cast<std::uint16_t>(f.step_y));
    w.put_u8(f.height);
  }
}

bool read_v32_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  const std::uint32_t count = r.u32();
  // These are the remaining fields of fires already staged in c.ledgers, matched by position. Any
  // other count would give one fire's age and steps to another.
  if (!r.ok() || count != c.ledgers.fires.size() || !stream_holds(r, count, kFireTailBytes)) return false;
  s.fires.assign(count, {});
  for (Stage23To33::FireTail& f : s.fires) {
    f.age = r.i32();
    f.facing = r.u8();
    f.frame = r.u8();
    f.back_facing = r.u8();
    f.landed = r.u8();
    f.step_x = r.i16();
    f.step_y = r.i16();
    f.height = r.u8();
    if (!r.ok() || f.landed > 1) return false;
  }
  s.fires_read = true;
  return true;
}

void install_v32_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  if (!s.fires_read) return;
  std::vector<EffectRecord>& fires = c.world.fire.records;
  // Writes onto the fires in the world, so the first part of each record has to be installed
  // before this, in the saved order.
  for (std::size_t n = 0; n < fires.size() && n < s.fires.size(); ++n) {
    const Stage23To33::FireTail& t = s.fires[n];
    EffectRecord& f = fires[n];
    f.age = t.age;
    f.facing = t.facing;
    f.frame = t.frame;
    f.back_facing = t.back_facing;
    f.landed = t.landed;
    f.step_x = t.step_x;
    f.step_y = t.step_y;
    f.height = t.height;
  }
  s.fires = {};
}

// ---------------------------------------------------------------- "v33"

void write_v33_block(SaveWriter& w, const SaveWriteContext& c) {
  const CityHall& hall = c.world.city_hall;
  w.put_u8(hall.race_week);
  // Three flags in one byte: 1 for hold_count, 2 for incumbent_runs, 4 for mayor_sits. A byte of 5
  // means the first and the last are set. Of hold_count only zero or nonzero is kept, so it comes
  // back as 0 or 1.
  w.put_u8(static_cast<std::uint8_t>((hall.hold_count != 0 ? 1 : 0) | (hall.incumbent_runs != 0 ? 2 : 0) |
                                     (hall.mayor_sits != 0 ? 4 : 0)));
  for (const std::int8_t slot : hall.race_slots) w.put_u8(static_cast<std::uint8_t>(slot));
  w.put_u32(static_cast<std::uint32_t>(hall.term_weeks));
  w.put_u32(static_cast<std::uint32_t>(hall.used_officials.size()));
  for (const std::uint32_t id : hall.used_officials) w.put_u32(id);
}

bool read_v33_block(SaveReader& r, SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  s.race_week = r.u8();
  const std::uint8_t flags = r.u8();
  for (std::int8_t& slot : s.race_slots) slot = static_cast<std::int8_t>(r.u8());
  s.term_weeks = static_cast<std::int32_t>(r.u32());
  const std::uint32_t count = r.u32();
  if (!r.ok() || s.race_week > 7 || count > c.saved_entities || !stream_holds(r, count, 4)) return false;
  s.hold_count = flags & 1;
  s.incumbent_runs = (flags >> 1) & 1;
  s.mayor_sits = (flags >> 2) & 1;
  s.candidates.assign(count, 0);
  for (std::uint32_t& id : s.candidates) {
    id = r.u32();
    // Zero is refused separately, because this list holds actual officials and has no use for an
    // empty entry.
    if (!r.ok() || id == 0 || !valid_entity_id(c, id)) return false;
  }
  for (const std::int8_t slot : s.race_slots) {
    if (!valid_gang_index(slot)) return false;
  }
  s.race_read = true;
  return true;
}

// A stream with the record is copied over as it stands, and one from before version 33 gets a race
// derived from the hall. That second way reads race_on, in_race and the two principals, so these
// must be installed first.
void install_v33_block(SaveLoadContext& c) {
  Stage23To33& s = stage(c);
  CityHall& hall = c.world.city_hall;
  if (s.race_read) {
    hall.race_week = s.race_week;
    hall.hold_count = s.hold_count;
    hall.incumbent_runs = s.incumbent_runs;
    hall.mayor_sits = s.mayor_sits;
    hall.race_slots = s.race_slots;
    hall.term_weeks = s.term_weeks;
    hall.used_officials = std::move(s.candidates);
  } else if (c.version < 33) {
    // Older streams kept no race record: a running race is rebuilt from the
    // week in its cycle, the gangs standing in it and the two officials.
    hall.hold_count = 0;
    hall.incumbent_runs = 0;
    hall.race_slots.fill(-1);
    hall.used_officials.clear();
    hall.mayor_sits = 1;
    hall.term_weeks = 4;
    hall.race_week = 0;
    if (hall.race_on != 0) {
      const std::uint32_t k = c.week % kElectionCycle;
      // The race week follows from the place in the 26-week cycle. Week 46 gives k = 20 and race
      // week 1, week 49 gives 23 and 4. At k = 25 the result 6 is capped to 5. A race that is on
      // while k is below 20 also gets 5, which keeps k - 19 from wrapping around as an unsigned
      // number.
      hall.race_week = k < 20 ? kOldRaceStageCap : static_cast<std::uint8_t>(std::min<std::uint32_t>(k - 19, kOldRaceStageCap));
      std::size_t next = 0;
      for (int g = 0; g < 4; ++g) {
        // The gangs are packed to the front in index order: with gangs 0, 2 and 3 standing, the
        // slots start 0, 2, 3 and the rest stay -1 from the fill above.
        if (hall.in_race[g] != 0) hall.race_slots[next++] = static_cast<std::int8_t>(g);
      }
      // A principal of 0 means none and is left out, which keeps to the reader's rule that the
      // list has no zero ids.
      if (hall.principal1 != 0) hall.used_officials.push_back(hall.principal1);
      if (hall.principal2 != 0) hall.used_officials.push_back(hall.principal2);
    }
  }
}

}  // namespace vyr::core
