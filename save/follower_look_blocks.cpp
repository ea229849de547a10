/*
 * Saves and restores five blocks: followers, order target grids and cell flags; a byte per gang;
 * obituary lines; what persons have seen and watch; and their threat state. Each write function
 * takes its data from the world, each read function checks it and stages it in FollowerLookStage,
 * and each install function moves it into place. Install replaces the old state even when the
 * stream predates the block, so nothing of the previous game lingers. The target grids attach to
 * orders that must already be there: plan rows in the world, slots and musters in the load
 * context's motion stage.
 */
#include <algorithm>

#include "save/block_checks.h"
#include "save/order_field_lists.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

#include "core/world/world.h"

namespace vyr::core {
namespace {

// The writer keeps the first 4096 lines, and the reader refuses a stream that claims more.
constexpr std::uint32_t kMaxObituaryLines = 4096;
// Streams from this version on were saved with the week's passing marks
// already cleared at a week change.
constexpr std::uint32_t kWeekMarksVersion = 118;
// The least a grid takes in the stream, used to check a list's count: with the owner and position
// each target needs at least 16 bytes.
constexpr std::uint64_t kBitGridHeaderBytes = 8;

// The stored slice of a person's look and threat state.
bool has_look(const Entity& e) {
  // Decides who gets a "v43" record. A person left out is restored by the reset in
  // install_v43_block, which sets these same fields to zero.
  return e.look_counter != 0 || e.watch_count != 0 ||
         std::any_of(e.seen_timer.begin(), e.seen_timer.end(), [](std::uint8_t t) { return t != 0; }) ||
         std::any_of(e.watch_list.begin(), e.watch_list.end(), [](std::uint32_t id) { return id != 0; });
}
// The walker mark or a threat id earns a record; the three state bytes go along with it but do not
// earn one by themselves.
bool has_threat(const Entity& e) { return e.walker != 0 || e.threat_id != 0; }

// The meaning of the pair depends on the list: the index of a plan list or muster and the row in
// it, or an entity id and its place in the order slot.
void write_target(SaveWriter& w, std::uint32_t owner, std::uint32_t position, const BitGrid& grid) {
  w.put_u32(owner);
  w.put_u32(position);
  write_bit_grid(w, grid);
}

// A list of targets, each two u32 positions and a bit grid; refused when a
// grid record fails or the list runs past the stream.
bool read_targets(SaveReader& r, std::vector<FollowerLookStage::Target>& out) {
  const std::uint32_t count = r.u32();
  // A count of 100 needs 1600 bytes still in the stream before room is reserved.
  if (!r.ok() || !stream_holds(r, count, 8 + kBitGridHeaderBytes)) return false;
  out.clear();
  out.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    FollowerLookStage::Target t;
    t.owner = r.u32();
    t.position = r.u32();
    // The stream is tested before the grid is parsed, so a cut-off pair stops here, and again
    // after it for a grid that ran past the end.
    if (!r.ok() || !read_bit_grid(r, t.grid) || !r.ok()) return false;
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- "v40"

void write_v40_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  write_sparse_persons(w, world.entities.entities, [](const Entity& e) { return !e.followers.empty(); },
                       [&](const Entity& e) {
                         w.put_bool(e.followers_gathered != 0);
                         w.put_u32(static_cast<std::uint32_t>(e.followers.size()));
                         for (const std::uint32_t id : e.followers) w.put_u32(id);
                       });

  // The count precedes the records, so the targets are gone through twice. Both passes must apply
  // the same test for an empty payload, or the reader would lose its place; the slot and muster
  // lists below work alike.
  std::uint32_t count = 0;
  for (const auto& rows : world.plan_lists) {
    for (const PlannedRow& row : rows) count += row.order.payload.bytes.empty() ? 0 : 1;
  }
  w.put_u32(count);
  for (std::size_t i = 0; i < world.plan_lists.size(); ++i) {
    const auto& rows = world.plan_lists[i];
    for (std::size_t k = 0; k < rows.size(); ++k) {
      if (!rows[k].order.payload.bytes.empty()) {
        write_target(w, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k), rows[k].order.payload);
      }
    }
  }

  count = 0;
  for (const OrderSlot& slot : world.orders.slots) {
    if (slot.current && !slot.current->payload.bytes.empty()) ++count;
    for (const Order& o : slot.queue) count += o.payload.bytes.empty() ? 0 : 1;
  }
  w.put_u32(count);
  for (const OrderSlot& slot : world.orders.slots) {
    // Position 0 is the current order and the queue starts at 1, so the third queued order is
    // saved as 3.
    if (slot.current && !slot.current->payload.bytes.empty()) write_target(w, slot.entity, 0, slot.current->payload);
    for (std::size_t q = 0; q < slot.queue.size(); ++q) {
      if (!slot.queue[q].payload.bytes.empty()) {
        write_target(w, slot.entity, static_cast<std::uint32_t>(q + 1), slot.queue[q].payload);
      }
    }
  }

  count = 0;
  for (const MusterRecord& m : world.muster.musters) {
    for (const PlannedRow& row : m.rows) count += row.order.payload.bytes.empty() ? 0 : 1;
  }
  w.put_u32(count);
  for (std::size_t i = 0; i < world.muster.musters.size(); ++i) {
    const auto& rows = world.muster.musters[i].rows;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      if (!rows[k].order.payload.bytes.empty()) {
        write_target(w, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k), rows[k].order.payload);
      }
    }
  }

  // Stored so that the install step can tell whether the cell marks belong to a week that is over.
  w.put_u32(world.week);
  const CellMap* map = world.city_map();
  count = 0;
  if (map != nullptr) {
    // Only the low eight bits are saved: a cell with flags 0x100 gets no record, one with 0x103 is
    // saved as 3.
    for (const Cell& cell : map->cells) count += (cell.flags & 0xff) != 0 ? 1 : 0;
  }
  w.put_u32(count);
  // The zero count is already out, so the block is complete without a map.
  if (map == nullptr) return;
  for (std::size_t i = 0; i < map->cells.size(); ++i) {
    const std::uint8_t low = static_cast<std::uint8_t>(map->cells[i].flags & 0xff);
    if (low == 0) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(low);
  }
}

bool read_v40_block(SaveReader& r, SaveLoadContext& c) {
  FollowerLookStage& s = c.stage_follower_look;
  const std::size_t live = c.saved_entities;
  s.follower_lists.clear();
  // 4 + 1 + 4 is the least size of a record: the person's index, the gathered mark and the length
  // of the list.
  const bool lists = read_sparse_persons(r, live, 4 + 1 + 4, [&](std::size_t index) {
    FollowerLookStage::FollowerList list;
    list.index = static_cast<std::uint32_t>(index);
    list.gathered = r.bool8() ? 1 : 0;
    const std::uint32_t length = r.u32();
    // Nobody can have more followers than there are saved entities, and 4 bytes for each must
    // still be in the stream.
    if (!r.ok() || length > live || !stream_holds(r, length, 4)) return false;
    list.followers.reserve(length);
    for (std::uint32_t k = 0; k < length; ++k) {
      const std::uint32_t id = r.u32();
      // Ids are 1-based. A 0 must be refused because the install step looks up id - 1.
      if (!r.ok() || id == 0 || id > live) return false;
      list.followers.push_back(id);
    }
    s.follower_lists.push_back(std::move(list));
    return true;
  });
  if (!lists || !read_targets(r, s.plan_targets) || !read_targets(r, s.slot_targets) ||
      !read_targets(r, s.muster_targets)) {
    return false;
  }
  s.week = r.u32();
  const std::uint32_t cells = r.u32();
  // A record is a u32 cell and a flag byte. The cell number is not compared with the map here; the
  // install step skips those outside it.
  if (!r.ok() || !stream_holds(r, cells, 5)) return false;
  s.cell_flags.clear();
  s.cell_flags.reserve(cells);
  for (std::uint32_t k = 0; k < cells; ++k) {
    FollowerLookStage::CellFlags f;
    f.cell = r.u32();
    f.flags = r.u8();
    if (!r.ok()) return false;
    s.cell_flags.push_back(f);
  }
  s.followers_read = true;
  return true;
}

void install_v40_block(SaveLoadContext& c) {
  World& world = c.world;
  FollowerLookStage& s = c.stage_follower_look;
  std::vector<Entity>& list = world.entities.entities;
  // The reset comes before the version test, so a stream older than this block leaves everyone
  // without followers or leader.
  for (Entity& e : list) {
    world.entities.clear_followers(e);
    world.entities.set_leader_id(e, 0);
    e.followers_gathered = 0;
  }
  CellMap* map = world.city_map();
  if (map != nullptr) {
    for (Cell& cell : map->cells) cell.flags = 0;
  }
  if (c.version < 40 || !s.followers_read) return;

  for (FollowerLookStage::FollowerList& f : s.follower_lists) {
    if (f.index >= list.size()) continue;
    Entity& leader = list[f.index];
    leader.followers_gathered = f.gathered;
    for (const std::uint32_t id : f.followers) {
      // Leader links are not in the block but rebuilt from the follower lists. The leader's id is
      // its index plus one, so index 6 gives leader id 7.
      if (id <= list.size()) world.entities.set_leader_id(list[id - 1], f.index + 1);
    }
    // Must follow the loop above, as it moves the list that the loop reads.
    world.entities.set_followers(leader, std::move(f.followers));
  }
  for (FollowerLookStage::Target& t : s.plan_targets) {
    // A target whose list or row does not exist finds no order, and its grid is dropped without
    // failing the load.
    if (Order* o = row_order(t.owner < world.plan_lists.size() ? &world.plan_lists[t.owner] : nullptr, t.position)) {
      o->payload = std::move(t.grid);
    }
  }
  for (FollowerLookStage::Target& t : s.slot_targets) {
    // Works on the slots staged in the load context, not on world.orders, so those must be filled
    // before this runs and handed to the world after it.
    if (Order* o = slot_order(c.motion.slots, t.owner, t.position)) o->payload = std::move(t.grid);
  }
  for (FollowerLookStage::Target& t : s.muster_targets) {
    std::vector<MusterRecord>& musters = c.motion.musters;
    if (Order* o = row_order(t.owner < musters.size() ? &musters[t.owner].rows : nullptr, t.position)) {
      o->payload = std::move(t.grid);
    }
  }
  if (map != nullptr) {
    for (const FollowerLookStage::CellFlags& f : s.cell_flags) {
      // All flags were set to 0 above, so a cell without a record stays at 0 and the bits above
      // the saved byte stay clear.
      if (f.cell < map->cells.size()) map->cells[f.cell].flags = f.flags;
    }
    // An older stream saved mid-week kept the marks of a week that has
    // since passed.
    if (c.version < kWeekMarksVersion && s.week != c.week) world.clear_transient_cell_flags();
  }
  s.follower_lists.clear();
  s.plan_targets.clear();
  s.slot_targets.clear();
  s.muster_targets.clear();
  s.cell_flags.clear();
}

// ---------------------------------------------------------------- "v41"

void write_v41_block(SaveWriter& w, const SaveWriteContext& c) {
  // The block has no count: four bytes are written however many gangs there are, with 0 for a
  // missing gang.
  for (std::size_t g = 0; g < 4; ++g) w.put_u8(g < c.world.gangs.size() ? c.world.gangs[g].specialist_search : 0);
}

bool read_v41_block(SaveReader& r, SaveLoadContext& c) {
  FollowerLookStage& s = c.stage_follower_look;
  for (std::uint8_t& b : s.planning) b = r.u8();
  // A stream that ended within the bytes leaves this false, so the install step does not use a
  // partly filled array.
  s.planning_read = r.ok();
  return r.ok();
}

void install_v41_block(SaveLoadContext& c) {
  FollowerLookStage& s = c.stage_follower_look;
  std::vector<GangRecord>& gangs = c.world.gangs;
  // Gangs are reset first, so an older stream leaves 0 rather than the value of the game before.
  for (GangRecord& g : gangs) g.specialist_search = 0;
  if (c.version < 41 || !s.planning_read) return;
  for (std::size_t g = 0; g < 4 && g < gangs.size(); ++g) gangs[g].specialist_search = s.planning[g];
}

// ---------------------------------------------------------------- "v42"

void write_v42_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<std::string>& lines = c.world.obituaries;
  const std::size_t count = std::min<std::size_t>(lines.size(), kMaxObituaryLines);
  w.put_u32(static_cast<std::uint32_t>(count));
  for (std::size_t k = 0; k < count; ++k) w.put_str16(lines[k]);
}

bool read_v42_block(SaveReader& r, SaveLoadContext& c) {
  FollowerLookStage& s = c.stage_follower_look;
  const std::uint32_t count = r.u32();
  // Each line takes at least the 2 bytes of its length, so 50 empty lines still need 100 bytes.
  if (!r.ok() || count > kMaxObituaryLines || !stream_holds(r, count, 2)) return false;
  s.obituaries.clear();
  s.obituaries.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    std::string line = r.str16();
    if (!r.ok()) return false;
    s.obituaries.push_back(std::move(line));
  }
  return true;
}

void install_v42_block(SaveLoadContext& c) {
  // The staged lines replace the old ones entirely; an older stream gives an empty list.
  c.world.obituaries = c.version >= 42 ? std::move(c.stage_follower_look.obituaries) : std::vector<std::string>{};
  c.stage_follower_look.obituaries.clear();
}

// ---------------------------------------------------------------- "v43"

void write_v43_block(SaveWriter& w, const SaveWriteContext& c) {
  write_sparse_persons(w, c.world.entities.entities, has_look, [&](const Entity& e) {
    w.put_u8(e.look_counter);
    for (const std::uint8_t t : e.seen_timer) w.put_u8(t);
    for (const std::uint32_t id : e.watch_list) w.put_u32(id);
    w.put_u8(e.watch_count);
  });
}

bool read_v43_block(SaveReader& r, SaveLoadContext& c) {
  FollowerLookStage& s = c.stage_follower_look;
  const std::size_t live = c.saved_entities;
  s.looks.clear();
  // The record is 4 for the index, 1 for the counter, 4 timers, 4 ids of 4 bytes and 1 for the
  // count, 26 bytes in all.
  return read_sparse_persons(r, live, 4 + 1 + 4 + 16 + 1, [&](std::size_t index) {
    FollowerLookStage::Look look;
    look.index = static_cast<std::uint32_t>(index);
    look.look_counter = r.u8();
    for (std::uint8_t& t : look.seen_timer) t = r.u8();
    for (std::uint32_t& id : look.watch_list) {
      id = r.u32();
      // An id beyond the saved entities becomes 0 and the load goes on, whereas "v44" refuses the
      // stream for such a threat id.
      if (id > live) id = 0;
    }
    // Keeps the low two bits, so the count lies in 0..3: a stored 5 is read as 1.
    look.watch_count = static_cast<std::uint8_t>(r.u8() & 3);
    if (!r.ok()) return false;
    s.looks.push_back(look);
    return true;
  });
}

void install_v43_block(SaveLoadContext& c) {
  World& world = c.world;
  EntityStore& store = world.entities;
  for (Entity& e : store.entities) {
    e.look_counter = 0;
    for (std::size_t g = 0; g < e.seen_timer.size(); ++g) store.set_seen_timer(e, g, 0);
    e.watch_list = {};
    e.watch_count = 0;
  }
  // Pending look events are not in the block and belong to the state being replaced, so they go
  // with every load.
  world.look_events.clear();
  if (c.version >= 43) {
    for (const FollowerLookStage::Look& look : c.stage_follower_look.looks) {
      // Skips records for persons the store does not hold, since the index is used directly below.
      if (look.index >= store.entities.size()) continue;
      Entity& e = store.entities[look.index];
      e.look_counter = look.look_counter;
      for (std::size_t g = 0; g < e.seen_timer.size(); ++g) store.set_seen_timer(e, g, look.seen_timer[g]);
      e.watch_list = look.watch_list;
      e.watch_count = look.watch_count;
    }
  }
  c.stage_follower_look.looks.clear();
}

// ---------------------------------------------------------------- "v44"

void write_v44_block(SaveWriter& w, const SaveWriteContext& c) {
  write_sparse_persons(w, c.world.entities.entities, has_threat, [&](const Entity& e) {
    w.put_bool(e.walker != 0);
    w.put_u8(e.threat_state_first);
    w.put_u8(e.falling);
    w.put_u8(e.threat_state_last);
    w.put_u32(e.threat_id);
  });
}

bool read_v44_block(SaveReader& r, SaveLoadContext& c) {
  FollowerLookStage& s = c.stage_follower_look;
  const std::size_t live = c.saved_entities;
  s.threats.clear();
  // 4 for the index, 1 for the walker mark, 3 state bytes and 4 for the threat id: 12 bytes a
  // record.
  return read_sparse_persons(r, live, 4 + 1 + 3 + 4, [&](std::size_t index) {
    FollowerLookStage::Threat t;
    t.index = static_cast<std::uint32_t>(index);
    t.walker = r.bool8() ? 1 : 0;
    // The three bytes arrive in the order first, falling, last; install_v44_block picks them by
    // that position.
    for (std::uint8_t& b : t.state) b = r.u8();
    t.threat_id = r.u32();
    // 0 passes as no threat, and an id above the saved entities refuses the load.
    if (!r.ok() || t.threat_id > live) return false;
    s.threats.push_back(t);
    return true;
  });
}

void install_v44_block(SaveLoadContext& c) {
  EntityStore& store = c.world.entities;
  // Persons without a record must end with no threat, so everyone is cleared before the staged
  // records are applied.
  for (Entity& e : store.entities) {
    e.walker = 0;
    e.threat_state_first = 0;
    e.falling = 0;
    e.threat_state_last = 0;
    store.set_threat_id(e, 0);
  }
  if (c.version >= 44) {
    for (const FollowerLookStage::Threat& t : c.stage_follower_look.threats) {
      if (t.index >= store.entities.size()) continue;
      Entity& e = store.entities[t.index];
      e.walker = t.walker;
      e.threat_state_first = t.state[0];
      e.falling = t.state[1];
      e.threat_state_last = t.state[2];
      store.set_threat_id(e, t.threat_id);
    }
  }
  c.stage_follower_look.threats.clear();
}

}  // namespace vyr::core
