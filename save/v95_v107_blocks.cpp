// Blocks "v95" to "v107": the orders deferred to the rollover, the crew
// heads, the lieutenant-pool flags, the raid holds and the squad-held list,
// the squads' cases, the gangs' headquarters, hideaways and colours, the
// persons' state words, the dismissed flags and the orders' source tags.
#include <algorithm>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/order_field_lists.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// Holds on both sides: the writer cuts the list to this length and the reader refuses a larger
// count.
constexpr std::uint32_t kMaxDeferred = 65536;
// The entry sizes below are used to check that the stream can hold a list before it is read. They
// must match what the write functions put: here two ids and one order record.
constexpr std::uint64_t kDeferredBytes = 4 + 4 + kOrderRecordBytes;
constexpr std::uint64_t kCrewHeadBytes = 4 + 4;
// The person's index, the held flag as one byte and the captor's id.
constexpr std::uint64_t kHoldBytes = 4 + 1 + 4;
constexpr std::uint64_t kIdBytes = 4;
// Four coordinates of 4 bytes for each gang.
constexpr std::uint64_t kGangCellBytes = 4 * 4;
constexpr std::uint64_t kStateWordBytes = 4 + 2;
// The squads "v20" saves at most.
constexpr std::size_t kMaxSquads = 256;
// The rank code and subtype of a lieutenant, whose men an older stream
// takes as his crew.
constexpr std::uint8_t kLieutenantSubtype = 28;
// install_v97_block asks for both this rank and the subtype above; one of them alone does not make
// a lieutenant.
constexpr std::uint16_t kLieutenantRank = 28;
// Classes from this one up are the program's own (synthetic) persons.
constexpr std::uint8_t kFirstSyntheticClass = 254;

// The writer's filter for "v105". Synthetic persons and entities that are not persons get no
// entry, so the install leaves their motion alone.
bool has_state_word(const Entity& e) { return e.category == kCategoryPerson && e.entity_class < kFirstSyntheticClass; }

// Reads a gang count that must equal the live number of gangs.
bool read_gang_count(SaveReader& r, const SaveLoadContext& c, std::uint64_t record_bytes) {
  const std::uint32_t count = r.u32();
  // Gang records carry no index and are matched by position, so a stream with 4 gangs cannot be
  // read into a world with 5. The gang list must have its loaded size before the block is read.
  return r.ok() && count == c.world.gangs.size() && stream_holds(r, count, record_bytes);
}

// Sets each entity's flag byte from a person flag list's bytes (all 0 when
// the list was not read).
void install_flags(std::vector<Entity>& list, const std::vector<std::uint8_t>& flags, std::uint8_t Entity::*member) {
  // Writes to every entity, not just the listed ones: with 3 flags and 5 entities the last two get
  // 0. An empty list therefore clears the flag everywhere.
  for (std::size_t i = 0; i < list.size(); ++i) list[i].*member = i < flags.size() ? flags[i] : 0;
}

}  // namespace

// ---------------------------------------------------------------- "v95"

void write_v95_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<RolloverBooking>& deferred = c.world.orders.rollover_bookings;
  // Bookings past the limit are left out, and the count written is the shortened one, so it agrees
  // with the entries that follow.
  const std::size_t count = std::min<std::size_t>(deferred.size(), kMaxDeferred);
  w.put_u32(static_cast<std::uint32_t>(count));
  for (std::size_t k = 0; k < count; ++k) {
    // The ids are signed in memory and are stored as their 32-bit pattern. The reader casts them
    // back, so a negative id survives the round trip.
    w.put_u32(static_cast<std::uint32_t>(deferred[k].booker_id));
    w.put_u32(static_cast<std::uint32_t>(deferred[k].person_id));
    w.put_order(deferred[k].order);
  }
}

bool read_v95_block(SaveReader& r, SaveLoadContext& c) {
  Stage95To107& s = c.stage_v95_v107;
  const std::uint32_t count = r.u32();
  // Both tests come before the reserve, so a damaged count cannot cause a huge allocation.
  if (!r.ok() || count > kMaxDeferred || !stream_holds(r, count, kDeferredBytes)) return false;
  // Reads straight into the stage. A failure later in the loop leaves a partial list behind, so
  // the result counts only when this returns true.
  s.deferred.clear();
  s.deferred.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    RolloverBooking b;
    b.booker_id = static_cast<std::int32_t>(r.u32());
    b.person_id = static_cast<std::int32_t>(r.u32());
    b.order = r.order();
    if (!r.ok()) return false;
    s.deferred.push_back(std::move(b));
  }
  return true;
}

// The order system's rebind at the post-load stage empties the list, so
// install_deferred_orders puts it back after that stage.
void install_v95_block(SaveLoadContext& c) { c.world.orders.rollover_bookings.clear(); }

// Must run after the post-load rebind; put back earlier, the bookings would be lost. The staged
// list is moved out, so this works once per load.
void install_deferred_orders(SaveLoadContext& c) {
  std::vector<RolloverBooking>& deferred = c.world.orders.rollover_bookings;
  deferred.clear();
  // An older stream has no bookings to give back and leaves the list empty.
  if (c.version >= 95) deferred = std::move(c.stage_v95_v107.deferred);
}

// ---------------------------------------------------------------- "v97"

void write_v97_block(SaveWriter& w, const SaveWriteContext& c) {
  // Persons without a crew leader are not listed, which is why the install clears the field for
  // all entities first.
  write_sparse_persons(w, c.world.entities.entities, [](const Entity& e) { return e.crew_leader_id != 0; },
                       [&](const Entity& e) { w.put_u32(e.crew_leader_id); });
}

bool read_v97_block(SaveReader& r, SaveLoadContext& c) {
  Stage95To107& s = c.stage_v95_v107;
  s.crew_heads.clear();
  return read_sparse_persons(r, c.saved_entities, kCrewHeadBytes, [&](std::size_t index) {
    const std::uint32_t head = r.u32();
    // The writer skips a leader id of 0, so a 0 here means a damaged stream, and so does an id
    // that fails valid_entity_id.
    if (!r.ok() || head == 0 || !valid_entity_id(c, head)) return false;
    s.crew_heads.emplace_back(static_cast<std::uint32_t>(index), head);
    return true;
  });
}

void install_v97_block(SaveLoadContext& c) {
  std::vector<Entity>& list = c.world.entities.entities;
  // Also clears the field for older streams, so the derivation below starts from 0.
  for (Entity& e : list) e.crew_leader_id = 0;
  if (c.version >= 97) {
    for (const auto& [index, head] : c.stage_v95_v107.crew_heads) {
      if (index < list.size()) list[index].crew_leader_id = head;
    }
    // Returns even if the list was empty. A newer stream in which nobody has a crew leader must
    // not get crews derived from commanders.
    return;
  }
  // Older streams: a lieutenant's men are his crew.
  for (Entity& e : list) {
    // Ids start at 1, and 0 means no commander. An id equal to the list size is still valid: with
    // 50 entities 50 passes and 51 is skipped.
    if (e.category != kCategoryPerson || e.commander == 0 || e.commander > list.size()) continue;
    const Entity& head = list[entity_index(e.commander)];
    if (head.category == kCategoryPerson && head.subtype == kLieutenantSubtype && head.role == kLieutenantRank) {
      // Only direct subordinates get the mark; the loop does not follow the chain of commanders
      // any further.
      e.crew_leader_id = e.commander;
    }
  }
}

// ---------------------------------------------------------------- "v98"

void write_v98_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, c.world.entities.entities, [](const Entity& e) { return e.reserve_lieutenant; });
}

bool read_v98_block(SaveReader& r, SaveLoadContext& c) {
  return read_person_flags(r, c.saved_entities, c.stage_v95_v107.pool_flags);
}

void install_v98_block(SaveLoadContext& c) {
  static const std::vector<std::uint8_t> kNone;
  // For an older stream the empty list makes install_flags set every flag to 0. kNone is a named
  // object so that the choice between the two lists yields a reference and copies nothing.
  install_flags(c.world.entities.entities, c.version >= 98 ? c.stage_v95_v107.pool_flags : kNone,
                &Entity::reserve_lieutenant);
}

// ---------------------------------------------------------------- "v100"

void write_v100_block(SaveWriter& w, const SaveWriteContext& c) {
  // The block has two parts, which the reader takes in the same order: the persons with a hold or
  // a captor, then the ids of the held list with a count of their own.
  write_sparse_persons(
      w, c.world.entities.entities, [](const Entity& e) { return e.raid_hold != 0 || e.captor_id != 0; },
      [&](const Entity& e) {
        w.put_bool(e.raid_hold != 0);
        w.put_u32(e.captor_id);
      });
  const std::vector<std::uint32_t>& held = c.world.justice.fbi_prisoners;
  w.put_u32(static_cast<std::uint32_t>(held.size()));
  for (const std::uint32_t id : held) w.put_u32(id);
}

bool read_v100_block(SaveReader& r, SaveLoadContext& c) {
  Stage95To107& s = c.stage_v95_v107;
  s.holds.clear();
  const bool listed = read_sparse_persons(r, c.saved_entities, kHoldBytes, [&](std::size_t index) {
    Stage95To107::Hold h;
    h.index = static_cast<std::uint32_t>(index);
    // Stored as a strict 0 or 1, whatever nonzero value raid_hold had when it was saved.
    h.held = r.bool8() ? 1 : 0;
    h.officer = r.u32();
    // There is no separate test for 0 as there is for crew heads, because the writer also lists a
    // person whose raid_hold is set while captor_id is 0.
    if (!r.ok() || !valid_entity_id(c, h.officer)) return false;
    s.holds.push_back(h);
    return true;
  });
  // The second list starts where the first one ends, so it cannot be read once the first has
  // failed.
  if (!listed) return false;
  const std::uint32_t count = r.u32();
  // The list may not be longer than the number of saved entities.
  if (!r.ok() || count > c.saved_entities || !stream_holds(r, count, kIdBytes)) return false;
  s.squad_held.clear();
  s.squad_held.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t id = r.u32();
    // An entry here has to name someone, so 0 is refused.
    if (!r.ok() || id == 0 || !valid_entity_id(c, id)) return false;
    s.squad_held.push_back(id);
  }
  return true;
}

void install_v100_block(SaveLoadContext& c) {
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  // Holds, captors and the held list are emptied before the version test, so an older stream ends
  // with nobody held.
  for (Entity& e : list) {
    e.raid_hold = 0;
    e.captor_id = 0;
  }
  world.justice.fbi_prisoners.clear();
  if (c.version < 100) return;
  Stage95To107& s = c.stage_v95_v107;
  for (const Stage95To107::Hold& h : s.holds) {
    if (h.index >= list.size()) continue;
    list[h.index].raid_hold = h.held;
    list[h.index].captor_id = h.officer;
  }
  world.justice.fbi_prisoners = std::move(s.squad_held);
}

// ---------------------------------------------------------------- "v102"

void write_v102_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<RaidSquad>& squads = c.world.raids.squads;
  // The same limit as for the squads themselves. With 300 squads 256 serials are written, to go
  // with the 256 squads "v20" saves.
  const std::size_t count = std::min(squads.size(), kMaxSquads);
  w.put_u32(static_cast<std::uint32_t>(count));
  for (std::size_t k = 0; k < count; ++k) w.put_u32(static_cast<std::uint32_t>(squads[k].case_serial));
}

bool read_v102_block(SaveReader& r, SaveLoadContext& c) {
  // The squads the load installs: those "v20" staged, else the live ones.
  const std::size_t restored = c.version >= 20 ? c.stage_v14_v22.squads.size() : c.world.raids.squads.size();
  const std::uint32_t count = r.u32();
  // The serials carry no squad index and are matched by position, so the count must be exact.
  // "v20" has to be staged before this block is read.
  if (!r.ok() || count != restored || !stream_holds(r, count, kIdBytes)) return false;
  Stage95To107& s = c.stage_v95_v107;
  s.squad_cases.assign(count, 0);
  // The stream state is checked once after the loop. The loop is bounded, since stream_holds has
  // already confirmed 4 bytes for each squad.
  for (std::int32_t& serial : s.squad_cases) serial = static_cast<std::int32_t>(r.u32());
  return r.ok();
}

void install_v102_block(SaveLoadContext& c) {
  if (c.version < 102) return;
  std::vector<RaidSquad>& squads = c.world.raids.squads;
  const std::vector<std::int32_t>& cases = c.stage_v95_v107.squad_cases;
  // The squads must be installed before this runs. The double bound covers a list that differs in
  // length from the staged one, and squads past the staged serials keep theirs.
  for (std::size_t k = 0; k < squads.size() && k < cases.size(); ++k) squads[k].case_serial = cases[k];
}

// ---------------------------------------------------------------- "v103"

void write_v103_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<GangRecord>& gangs = c.world.gangs;
  w.put_u32(static_cast<std::uint32_t>(gangs.size()));
  for (const GangRecord& g : gangs) {
    // The order of these four values is fixed: the install takes them as cells 0 to 3.
    w.put_i32(g.hq_x);
    w.put_i32(g.hq_y);
    w.put_i32(g.home_x);
    w.put_i32(g.home_y);
  }
}

bool read_v103_block(SaveReader& r, SaveLoadContext& c) {
  if (!read_gang_count(r, c, kGangCellBytes)) return false;
  Stage95To107& s = c.stage_v95_v107;
  // Sized by the live gang list, which read_gang_count has just found equal to the count in the
  // stream.
  s.gang_cells.assign(c.world.gangs.size(), {});
  for (auto& cells : s.gang_cells) {
    for (std::int32_t& v : cells) v = r.i32();
  }
  return r.ok();
}

void install_v103_block(SaveLoadContext& c) {
  // An older stream leaves the gangs' headquarters and home cells as they are.
  if (c.version < 103) return;
  std::vector<GangRecord>& gangs = c.world.gangs;
  const auto& cells = c.stage_v95_v107.gang_cells;
  for (std::size_t g = 0; g < gangs.size() && g < cells.size(); ++g) {
    gangs[g].hq_x = cells[g][0];
    gangs[g].hq_y = cells[g][1];
    gangs[g].home_x = cells[g][2];
    gangs[g].home_y = cells[g][3];
  }
}

// ---------------------------------------------------------------- "v104"

void write_v104_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<GangRecord>& gangs = c.world.gangs;
  w.put_u32(static_cast<std::uint32_t>(gangs.size()));
  // A colour is stored in one byte, so it must lie in 0 to 255 to come back unchanged.
  for (const GangRecord& g : gangs) w.put_u8(static_cast<std::uint8_t>(g.colour));
}

bool read_v104_block(SaveReader& r, SaveLoadContext& c) {
  if (!read_gang_count(r, c, 1)) return false;
  Stage95To107& s = c.stage_v95_v107;
  s.colours.assign(c.world.gangs.size(), 0);
  for (std::uint8_t& colour : s.colours) colour = r.u8();
  return r.ok();
}

void install_v104_block(SaveLoadContext& c) {
  // An older stream leaves the gangs' colours untouched.
  if (c.version < 104) return;
  std::vector<GangRecord>& gangs = c.world.gangs;
  const std::vector<std::uint8_t>& colours = c.stage_v95_v107.colours;
  for (std::size_t g = 0; g < gangs.size() && g < colours.size(); ++g) gangs[g].colour = colours[g];
}

// ---------------------------------------------------------------- "v105"

void write_v105_block(SaveWriter& w, const SaveWriteContext& c) {
  // The filter looks at the kind of person and not at the word, so a motion of 0 is saved as well.
  // It then overwrites whatever the entity holds at the install.
  write_sparse_persons(w, c.world.entities.entities, has_state_word, [&](const Entity& e) { w.put_u16(e.motion); });
}

bool read_v105_block(SaveReader& r, SaveLoadContext& c) {
  Stage95To107& s = c.stage_v95_v107;
  s.state_words.clear();
  return read_sparse_persons(r, c.saved_entities, kStateWordBytes, [&](std::size_t index) {
    // The word is stored before the stream is checked. On a short stream the last entry is
    // meaningless, and the false return tells the caller not to use the list.
    s.state_words.emplace_back(static_cast<std::uint32_t>(index), r.u16());
    return r.ok();
  });
}

void install_v105_block(SaveLoadContext& c) {
  // Nothing is cleared or derived for an older stream; motion keeps the value it has at this
  // point.
  if (c.version < 105) return;
  std::vector<Entity>& list = c.world.entities.entities;
  for (const auto& [index, word] : c.stage_v95_v107.state_words) {
    if (index < list.size()) list[index].motion = word;
  }
}

// ---------------------------------------------------------------- "v106"

void write_v106_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, c.world.entities.entities, [](const Entity& e) { return e.dismissed; });
}

bool read_v106_block(SaveReader& r, SaveLoadContext& c) {
  return read_person_flags(r, c.saved_entities, c.stage_v95_v107.dismissed_flags);
}

void install_v106_block(SaveLoadContext& c) {
  static const std::vector<std::uint8_t> kNone;
  // As in "v98", an older stream passes the empty list, which sets every dismissed flag to 0.
  install_flags(c.world.entities.entities, c.version >= 106 ? c.stage_v95_v107.dismissed_flags : kNone,
                &Entity::dismissed);
}

// ---------------------------------------------------------------- "v107"

void write_v107_block(SaveWriter& w, const SaveWriteContext& c) {
  // Orders with the system source are left out, so at the install an order without an entry is not
  // touched.
  write_order_field_lists(
      w, c.world, [](const Order& o) { return o.source != Order::kSystemSource; },
      [&](const Order& o) { w.put_u8(o.source); });
}

bool read_v107_block(SaveReader& r, SaveLoadContext& c) {
  OrderFieldLists<std::uint8_t> lists;
  // The 1 is the payload of an entry, a single tag byte.
  const bool read = read_order_field_lists(r, 1, lists, [](SaveReader& reader, std::uint8_t& tag) {
    tag = reader.u8();
    return reader.ok();
  });
  if (!read) return false;
  auto& staged = c.stage_v95_v107.source_tags;
  // Turns the shared list entries into the stage's own tag type. The target is cleared first, so
  // entries from an earlier read cannot remain.
  const auto stage = [](const std::vector<OrderFieldEntry<std::uint8_t>>& from, auto& to) {
    to.clear();
    to.reserve(from.size());
    for (const auto& e : from) to.push_back({e.owner, e.position, e.fields});
  };
  // The index gives the kind of list: 0 for plans, 1 for slots, 2 for musters. The install must
  // unpack them in the same order, or tags would land on orders of another kind.
  stage(lists.plans, staged[0]);
  stage(lists.slots, staged[1]);
  stage(lists.musters, staged[2]);
  return true;
}

void install_v107_block(SaveLoadContext& c) {
  if (c.version >= 107) {
    OrderFieldLists<std::uint8_t> lists;
    const auto& staged = c.stage_v95_v107.source_tags;
    const auto unstage = [](const std::vector<Stage95To107::SourceTag>& from, auto& to) {
      // Rebuilds the shared form from the stage. No clearing is needed, as the lists were created
      // empty just above.
      for (const auto& e : from) to.push_back({e.owner, e.position, e.tag});
    };
    unstage(staged[0], lists.plans);
    unstage(staged[1], lists.slots);
    unstage(staged[2], lists.musters);
    // Resolves owner and position to live orders, so plans, slots and musters must be in place
    // before this install.
    apply_order_field_lists(c, lists, [](Order& o, std::uint8_t tag) { o.source = tag; });
    return;
  }
  // Older streams: a recruit order aimed at an accountant, a lawyer or a
  // hood carries the target's subtype as its tag.
  const std::vector<Entity>& list = c.world.entities.entities;
  const auto tag_recruit = [&](Order& o) {
    // Checks the target before the lookup, since 0 means no target and an id above the list size
    // has no entity.
    if (o.kind != order_kind::kRecruit || o.target_entity == 0 || o.target_entity > list.size()) return;
    const std::uint8_t subtype = list[entity_index(o.target_entity)].subtype;
    // Subtype 28, the lieutenant, lies between these values and is not tagged. For other targets
    // the order keeps the source it has.
    if (subtype == 26 || subtype == 27 || subtype == 29) o.source = subtype;
  };
  // The three loops cover the same places as the three staged lists: the plans in the world, then
  // the slots and musters in c.motion. A slot has both a current order, which may be absent, and a
  // queue.
  for (auto& rows : c.world.plan_lists) {
    for (PlannedRow& row : rows) tag_recruit(row.order);
  }
  for (OrderSlot& slot : c.motion.slots) {
    if (slot.current) tag_recruit(*slot.current);
    for (Order& o : slot.queue) tag_recruit(o);
  }
  for (MusterRecord& m : c.motion.musters) {
    for (PlannedRow& row : m.rows) tag_recruit(row.order);
  }
}

}  // namespace vyr::core
