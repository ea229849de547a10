// The blocks "v109" (vehicle categories, words, holders and numbers),
// "v110" (unpaid men), "v115" (the withdrawn per-gang values and the reset
// of the weekly crime counters), "v116" (case investigators and custody
// flags), "v118" (police rides), "v120" (the F.B.I. head), "v121" (variants
// of changed cells), "v123" (tax evaders and cell owners) and "v125"
// (bribes, the mayor's loyalty and the officials' reported masks).
#include <algorithm>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// Both bounds are inclusive, so streams of versions 115, 116 and 117 carry the extra values. The
// writer and the reader of "v115" test the same pair; if they disagreed, everything read after
// that block would be shifted.
constexpr std::uint32_t kWithdrawnFirst = 115;
constexpr std::uint32_t kWithdrawnLast = 117;
// Highest ride state the "v118" reader accepts; a larger byte fails the load.
constexpr std::uint8_t kMaxRideStage = PoliceCarTrip::kWalking;
// Leaves only the low four bits usable: a mask of 15 passes the readers, 16 fails them.
constexpr std::uint8_t kMaxBribeMask = 15;
constexpr std::size_t kMayorLoyaltyBase = 83;
constexpr std::int32_t kMayorLoyaltyFallback = 250;
constexpr std::uint8_t kSyntheticClass = 254;

// Sizes of one record as written, summed field by field (15 bytes here). The readers pass them
// with the count to stream_holds before reserving memory, so a change to a record's layout has to
// be made here as well.
constexpr std::uint64_t kVehicleRecordBytes = 4 + 1 + 2 + 4 + 4;
constexpr std::uint64_t kInvestigatorBytes = 4 + 4;
// A ride with no crew, 18 bytes. Each crew index adds 4 more, which the reader checks separately
// once it knows the crew's size.
constexpr std::uint64_t kRideMinBytes = 4 + 4 + 4 + 1 + 1 + 2 + 2;
constexpr std::uint64_t kVariantBytes = 4 + 1;
constexpr std::uint64_t kOwnerBytes = 4 + 1 + 1;
constexpr std::uint64_t kBribeBytes = 4 + 1;

// Chooses the entities worth a record. A vehicle with no holder, no stamp and a class below 254 is
// left out, while one of class 254 is listed even with both at zero. An empty slot is listed only
// if it still has the kNoVehicleHolder mark, which is why the category is saved along with the
// other fields.
bool lists_vehicle_fields(const Entity& e) {
  if (e.category == kCategoryVehicle) return e.holder != 0 || e.hold_stamp != 0 || e.entity_class >= kSyntheticClass;
  return e.category == kCategoryEmpty && e.holder == kNoVehicleHolder;
}

// The byte is read as signed, so 0 to 127 count as an owner and 128 to 255 as none; 255, for
// example, becomes -1.
bool has_owner(const Cell& cell) { return static_cast<std::int8_t>(cell.owner_cache) >= 0; }

// A gang man on no wage: a ranked kind or a hired man, not the boss.
bool draws_no_wage(const Entity& e) {
  // Subtype 31 has to be excluded on its own because of the class 255 branch: without that test a
  // subtype 31 entity of class 255 and wage 0 would pass.
  return e.category == kCategoryPerson && e.gang >= 0 && e.wage == 0 && e.subtype != 31 &&
         ((e.subtype >= 26 && e.subtype <= 30) || e.entity_class == 255);
}

// Position i in flags belongs to entity i, and the shorter list ends the loop. It only raises the
// member to 1 and never lowers it, so a caller that needs the other entities at 0 must clear them
// first, as install_v110_block does.
void set_flags(std::vector<Entity>& list, const std::vector<std::uint8_t>& flags, std::uint8_t Entity::*member) {
  for (std::size_t i = 0; i < flags.size() && i < list.size(); ++i) {
    if (flags[i] != 0) list[i].*member = 1;
  }
}

}  // namespace

// ---------------------------------------------------------------- "v109"

void write_v109_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<Entity>& list = c.world.entities.entities;
  // The count comes from the same predicate as the loop below, so it matches the number of records
  // that follow.
  w.put_u32(static_cast<std::uint32_t>(std::count_if(list.begin(), list.end(), lists_vehicle_fields)));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Entity& e = list[i];
    if (!lists_vehicle_fields(e)) continue;
    // This is the zero-based position in the list, not a one-based id.
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(e.category);
    w.put_u16(e.role);
    w.put_u32(e.holder);
    w.put_u32(e.hold_stamp);
  }
}

// Only fills the stage; the world is untouched until install_v109_block. The vehicles_read flag
// goes up after the last record has passed its checks, and the install does nothing without it.
bool read_v109_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  const std::uint32_t count = r.u32();
  // The writer lists an entity at most once, so a count above the number of saved entities can't
  // be valid.
  if (!r.ok() || count > c.saved_entities || !stream_holds(r, count, kVehicleRecordBytes)) return false;
  s.vehicles.clear();
  s.vehicles.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    Stage109To125::VehicleFields v;
    v.entity = r.u32();
    v.category = r.u8();
    v.role = r.u16();
    v.holder = r.u32();
    v.hold_stamp = r.u32();
    if (!r.ok() || v.entity >= c.saved_entities) return false;
    s.vehicles.push_back(v);
  }
  s.vehicles_read = true;
  return true;
}

void install_v109_block(SaveLoadContext& c) {
  // Older streams get their gangs' vehicle stock from the post-load bind,
  // which adds each gang's vehicles again for every version.
  Stage109To125& s = c.stage_v109_v125;
  if (!s.vehicles_read) return;
  EntityStore& store = c.world.entities;
  for (const Stage109To125::VehicleFields& v : s.vehicles) {
    // The read checked the index against the saved entity count; this checks it against the list
    // as it stands now.
    if (v.entity >= store.entities.size()) continue;
    Entity& e = store.entities[v.entity];
    // The category goes through the store's setter while the other fields are assigned directly.
    store.set_category(e, v.category);
    e.role = v.role;
    e.holder = v.holder;
    e.hold_stamp = v.hold_stamp;
  }
  s.vehicles = {};
}

// ---------------------------------------------------------------- "v110"

void write_v110_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, c.world.entities.entities, [](const Entity& e) { return e.unpaid; });
}

bool read_v110_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  if (!read_person_flags(r, c.saved_entities, s.unpaid)) return false;
  s.unpaid_read = true;
  return true;
}

// Everyone is cleared first because set_flags only raises. Without a staged block the flag is
// derived instead: a gang person of subtype 28 with wage 0 gets 1. That path reads category, gang,
// wage, subtype and class, so those must already be in the entities.
void install_v110_block(SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  std::vector<Entity>& list = c.world.entities.entities;
  for (Entity& e : list) e.unpaid = 0;
  if (s.unpaid_read) {
    set_flags(list, s.unpaid, &Entity::unpaid);
    s.unpaid = {};
    return;
  }
  for (Entity& e : list) e.unpaid = draws_no_wage(e) ? 1 : 0;
}

// ---------------------------------------------------------------- "v115"

void write_v115_block(SaveWriter& w, const SaveWriteContext& c) {
  // Withdrawn after 117: only a stream of those versions carries the values.
  if (c.version < kWithdrawnFirst || c.version > kWithdrawnLast) return;
  // Four zero words, 16 bytes, keep the layout these versions expect.
  for (int g = 0; g < 4; ++g) w.put_u32(0);
}

bool read_v115_block(SaveReader& r, SaveLoadContext& c) {
  // Outside the range this succeeds without consuming a byte, matching the writer, which wrote
  // none.
  if (c.version < kWithdrawnFirst || c.version > kWithdrawnLast) return true;
  for (int g = 0; g < 4; ++g) (void)r.u32();
  return r.ok();
}

// Nothing is staged for this block, so the counters are zeroed whatever the stream held.
void install_v115_block(SaveLoadContext& c) {
  std::fill(std::begin(c.world.justice.justice_counter), std::end(c.world.justice.justice_counter), 0);
}

// ---------------------------------------------------------------- "v116"

void write_v116_block(SaveWriter& w, const SaveWriteContext& c) {
  const JusticeSystem& justice = c.world.justice;
  const auto investigated = std::count_if(justice.cases.begin(), justice.cases.end(),
                                          [](const CrimeCase& k) { return k.investigator != 0; });
  w.put_u32(static_cast<std::uint32_t>(investigated));
  for (std::size_t i = 0; i < justice.cases.size(); ++i) {
    // Zero means no investigator, so such a case gets no record.
    if (justice.cases[i].investigator == 0) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u32(justice.cases[i].investigator);
  }
  const auto flagged = std::count_if(justice.custody.begin(), justice.custody.end(),
                                     [](const CustodyNote& n) { return n.flag != 0; });
  w.put_u32(static_cast<std::uint32_t>(flagged));
  for (std::size_t i = 0; i < justice.custody.size(); ++i) {
    // Only the index is stored. The install writes 1, so any nonzero flag comes back as 1.
    if (justice.custody[i].flag != 0) w.put_u32(static_cast<std::uint32_t>(i));
  }
}

bool read_v116_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  const std::size_t cases = live_cases(c);
  const std::uint32_t case_count = r.u32();
  if (!r.ok() || case_count > cases || !stream_holds(r, case_count, kInvestigatorBytes)) return false;
  s.investigators.clear();
  s.investigators.reserve(case_count);
  for (std::uint32_t k = 0; k < case_count; ++k) {
    Stage109To125::Investigator rec;
    rec.case_index = r.u32();
    rec.investigator = r.u32();
    if (!r.ok() || rec.case_index >= cases) return false;
    s.investigators.push_back(rec);
  }
  // The bound is the staged custody list, not the world's, so that list must be staged before this
  // block is read.
  const std::size_t custody = c.stage_marks_justice.custody.size();
  const std::uint32_t custody_count = r.u32();
  if (!r.ok() || custody_count > custody || !stream_holds(r, custody_count, 4)) return false;
  s.custody_flags.clear();
  s.custody_flags.reserve(custody_count);
  for (std::uint32_t k = 0; k < custody_count; ++k) {
    const std::uint32_t index = r.u32();
    if (!r.ok() || index >= custody) return false;
    s.custody_flags.push_back(index);
  }
  s.justice_read = true;
  return true;
}

// Writes only the listed entries. The cases and custody notes must be in the world by now, in the
// order they were saved, since records refer to them by position and an index past the end is
// skipped.
void install_v116_block(SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  if (!s.justice_read) return;
  JusticeSystem& justice = c.world.justice;
  for (const Stage109To125::Investigator& rec : s.investigators) {
    if (rec.case_index < justice.cases.size()) justice.cases[rec.case_index].investigator = rec.investigator;
  }
  for (const std::uint32_t index : s.custody_flags) {
    if (index < justice.custody.size()) justice.custody[index].flag = 1;
  }
  s.investigators = {};
  s.custody_flags = {};
}

// ---------------------------------------------------------------- "v118"

void write_v118_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  w.put_bool(world.cars_parked != 0);
  w.put_u32(static_cast<std::uint32_t>(world.police_rides.size()));
  for (const PoliceCarTrip& trip : world.police_rides) {
    w.put_u32(trip.leader);
    w.put_u32(trip.car);
    w.put_u32(static_cast<std::uint32_t>(trip.crew.size()));
    for (const std::uint32_t index : trip.crew) w.put_u32(index);
    w.put_u8(trip.state);
    w.put_u8(trip.pause);
    w.put_u16(trip.dest_x);
    w.put_u16(trip.dest_y);
  }
}

// Rides are built in a local list and moved to the stage only when all of them are valid, so a
// failed read leaves the staged rides as they were.
bool read_v118_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  const std::uint32_t live = c.saved_entities;
  const bool rebuild = r.bool8();
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > live || !stream_holds(r, count, kRideMinBytes)) return false;
  std::vector<PoliceCarTrip> rides;
  rides.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    PoliceCarTrip trip;
    trip.leader = r.u32();
    trip.car = r.u32();
    const std::uint32_t riders = r.u32();
    // The leader is a zero-based index, but the car may run from 0 up to the entity count itself,
    // the range of a one-based id. With 10 entities, car 10 passes and leader 10 fails.
    if (!r.ok() || trip.leader >= live || trip.car > live || riders > live || !stream_holds(r, riders, 4)) {
      return false;
    }
    trip.crew.reserve(riders);
    for (std::uint32_t n = 0; n < riders; ++n) {
      const std::uint32_t index = r.u32();
      if (!r.ok() || index >= live) return false;
      trip.crew.push_back(index);
    }
    trip.state = r.u8();
    trip.pause = r.u8();
    trip.dest_x = r.u16();
    trip.dest_y = r.u16();
    if (!r.ok() || trip.state > kMaxRideStage) return false;
    rides.push_back(std::move(trip));
  }
  s.rides = std::move(rides);
  s.rides_rebuild = rebuild;
  s.rides_read = true;
  return true;
}

void install_v118_block(SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  if (!s.rides_read) return;
  // The staged list replaces the world's rides; nothing is merged.
  c.world.police_rides = std::move(s.rides);
  c.world.cars_parked = s.rides_rebuild ? 1 : 0;
  s.rides = {};
}

// ---------------------------------------------------------------- "v120"

void write_v120_block(SaveWriter& w, const SaveWriteContext& c) {
  const OfficialDisposition& head = c.world.city_values.fbi;
  const std::array<std::uint8_t, 12> bytes = head.bytes();
  w.put_bytes(bytes.data(), bytes.size());
  w.put_u8(head.bribed_by);
}

// The bytes are held in locals until the mask is checked, so a rejected block changes nothing in
// the stage.
bool read_v120_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  std::array<std::uint8_t, 12> bytes{};
  for (std::uint8_t& b : bytes) b = r.u8();
  const std::uint8_t bribed = r.u8();
  if (!r.ok() || bribed > kMaxBribeMask) return false;
  s.fbi_bytes = bytes;
  s.fbi_bribed_by = bribed;
  s.fbi_read = true;
  return true;
}

void install_v120_block(SaveLoadContext& c) {
  const Stage109To125& s = c.stage_v109_v125;
  if (!s.fbi_read) return;
  OfficialDisposition& head = c.world.city_values.fbi;
  head.set_bytes(s.fbi_bytes);
  head.bribed_by = s.fbi_bribed_by;
  // The block doesn't carry this mask, so it restarts at 0.
  head.reported_by = 0;
}

// ---------------------------------------------------------------- "v121"

void write_v121_block(SaveWriter& w, const SaveWriteContext& c) {
  const CellMap* map = c.world.city_map();
  if (map == nullptr) {
    // A zero count is still written without a map, so the reader finds its four bytes.
    w.put_u32(0);
    return;
  }
  w.put_u32(static_cast<std::uint32_t>(map->changed_cells.size()));
  for (const std::int32_t index : map->changed_cells) {
    w.put_u32(static_cast<std::uint32_t>(index));
    const bool on_map = index >= 0 && static_cast<std::size_t>(index) < map->cells.size();
    w.put_u8(on_map ? map->cells[static_cast<std::size_t>(index)].sub_kind : std::uint8_t{255});
  }
}

bool read_v121_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  const CellMap* map = c.world.city_map();
  // Without a map the limit is 0 and only an empty list passes, so the map must have its size
  // before this read.
  const std::size_t cells = map != nullptr ? map->cell_count() : 0;
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > cells || !stream_holds(r, count, kVariantBytes)) return false;
  s.variants.clear();
  s.variants.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    Stage109To125::CellVariant v;
    v.cell = r.u32();
    v.sub_kind = r.u8();
    if (!r.ok() || v.cell >= cells) return false;
    s.variants.push_back(v);
  }
  s.variants_read = true;
  return true;
}

void install_v121_block(SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  CellMap* map = c.world.city_map();
  if (!s.variants_read || map == nullptr) return;
  for (const Stage109To125::CellVariant& v : s.variants) {
    if (v.cell < map->cells.size()) map->cells[v.cell].sub_kind = v.sub_kind;
  }
  s.variants = {};
}

// ---------------------------------------------------------------- "v123"

void write_v123_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, c.world.entities.entities, [](const Entity& e) { return e.evades_tax; });
  // A cell is listed on owner_cache alone; owner_shown only travels with it.
  write_sparse_cells(w, c.world.city_map(), has_owner, [&](const Cell& cell) {
    w.put_u8(cell.owner_cache);
    w.put_u8(cell.owner_shown);
  });
}

bool read_v123_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  if (!read_person_flags(r, c.saved_entities, s.evaders)) return false;
  const CellMap* map = c.world.city_map();
  const std::size_t cells = map != nullptr ? map->cell_count() : 0;
  // No cap on the count: a cell may be listed more than once.
  const std::uint32_t count = r.u32();
  if (!r.ok() || !stream_holds(r, count, kOwnerBytes)) return false;
  s.owners.clear();
  s.owners.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    Stage109To125::CellOwner o;
    o.cell = r.u32();
    o.owner = r.u8();
    o.shown = r.u8();
    if (!r.ok() || o.cell >= cells) return false;
    s.owners.push_back(o);
  }
  s.owners_read = true;
  return true;
}

// Two separate paths: a staged block is applied as it stands, while without one the evaders, cell
// owners and managers' homes are worked out from the loaded world.
void install_v123_block(SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  CellMap* map = world.city_map();
  if (s.owners_read) {
    set_flags(list, s.evaders, &Entity::evades_tax);
    if (map != nullptr) {
      // Records are applied in stream order, so for a cell listed twice the later one wins.
      for (const Stage109To125::CellOwner& o : s.owners) {
        if (o.cell >= map->cells.size()) continue;
        map->cells[o.cell].owner_cache = o.owner;
        map->cells[o.cell].owner_shown = o.shown;
      }
    }
    s.evaders = {};
    s.owners = {};
    return;
  }
  // An older stream kept the evasion only as City Hall's per-gang flag.
  for (std::size_t g = 0; g < world.gangs.size() && g < 4; ++g) {
    const std::uint32_t accountant = world.gangs[g].accountant_id;
    if (world.city_hall.accountant_evading[g] == 0) continue;
    if (!world.is_gang_member(static_cast<std::int32_t>(g), accountant)) continue;
    // The accountant's id is one-based: id 7 marks list[6].
    list[accountant - 1].evades_tax = 1;
  }
  // No owners were staged on this path, so they are recomputed.
  world.refresh_cell_owners();
  if (map == nullptr) return;
  // A business's manager works from its cell.
  for (const Cell& cell : map->cells) {
    const std::uint32_t id = cell.manager_id;
    // Manager ids are one-based, with 0 for none; an id equal to the list's size is the last valid
    // one.
    if (id == 0 || id > list.size() || list[id - 1].category != kCategoryPerson) continue;
    Entity& manager = list[id - 1];
    // Only the low byte is kept. A person who manages several cells ends up with the last of them
    // as home.
    manager.home_x = cell.x & 0xFF;
    manager.home_y = cell.y & 0xFF;
    manager.has_home = 1;
  }
}

// ---------------------------------------------------------------- "v125"

void write_v125_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  // Entities with no bribe are omitted, which works because the install zeroes every entity's mask
  // first.
  write_sparse_persons(
      w, world.entities.entities, [](const Entity& e) { return e.bribed_by != 0; },
      [&](const Entity& e) { w.put_u8(e.bribed_by); });
  w.put_bytes(world.city_hall.mayor_loyalty.data(), world.city_hall.mayor_loyalty.size());
  w.put_u8(world.city_hall.mayor_reported_by);
  w.put_u8(world.city_values.chief.reported_by);
}

bool read_v125_block(SaveReader& r, SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  std::vector<Stage109To125::Bribed> bribed;
  const bool ok = read_sparse_persons(r, c.saved_entities, kBribeBytes, [&](std::size_t index) {
    const std::uint8_t mask = r.u8();
    if (!r.ok() || mask > kMaxBribeMask) return false;
    bribed.push_back({static_cast<std::uint32_t>(index), mask});
    return true;
  });
  if (!ok) return false;
  // These values go straight into the stage, before the final check; bribes_read is what lets the
  // install use them.
  for (std::uint8_t& b : s.mayor_loyalty) b = r.u8();
  s.mayor_reported_by = r.u8();
  s.chief_reported_by = r.u8();
  if (!r.ok()) return false;
  s.bribed = std::move(bribed);
  s.bribes_read = true;
  return true;
}

void install_v125_block(SaveLoadContext& c) {
  Stage109To125& s = c.stage_v109_v125;
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  for (Entity& e : list) e.bribed_by = 0;
  CityHall& hall = world.city_hall;
  if (s.bribes_read) {
    for (const Stage109To125::Bribed& b : s.bribed) {
      if (b.entity < list.size()) list[b.entity].bribed_by = b.mask;
    }
    hall.mayor_loyalty = s.mayor_loyalty;
    hall.mayor_reported_by = s.mayor_reported_by;
    world.city_values.chief.reported_by = s.chief_reported_by;
    s.bribed = {};
    return;
  }
  hall.mayor_reported_by = 0;
  world.city_values.chief.reported_by = 0;
  const std::int32_t base = world.constant_entry(kMayorLoyaltyBase, kMayorLoyaltyFallback);
  for (std::size_t g = 0; g < 4; ++g) {
    // With a base of 250, a like of 20 and a fear of 30 give 240. The cast keeps the low byte, so
    // a sum of 280 is stored as 24. The mayor's like and fear values must be loaded before this
    // runs.
    hall.mayor_loyalty[g] = static_cast<std::uint8_t>(hall.mayor_like[g] + base - hall.mayor_fear[g]);
  }
}

}  // namespace vyr::core
