/*
 * Saves and restores the blocks "v81" to "v92", with a write, a read and an install function for
 * each. A write function takes its data from the live world. The matching read function parses
 * into c.stage_v81_v92, returns false on a bad stream and sets the block's read mark as its last
 * step. The install then checks the stream version and that mark before it moves staged data into
 * c.world, or into c.motion for walkers and slot orders. For older streams "v86" and "v89" derive
 * their marks from the cells, while person flags and names are cleared.
 */
#include <algorithm>
#include <span>
#include <vector>

#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/order_field_lists.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

namespace vyr::core {
namespace {

// A stream before this version packs only the first flag of a fine step.
constexpr std::uint32_t kFullStepFlagsVersion = 87;
// The step count is stored in one byte, so a longer list is cut to its first 255 steps.
constexpr std::size_t kMaxSavedSteps = 255;
// The high byte of a cell's flags may use its three low bits, which are bits 8 to 10 of the whole
// word. A larger value makes the reader reject the block.
constexpr std::uint8_t kMaxHighFlags = 7;

// A fine step's bytes 4 to 7: the first flag, the two small values (0 to 2,
// or 0xFF) and the second flag.
std::uint8_t step_flags(std::uint64_t step) {
  // Byte 0 is the lowest byte of the step, so byte(4) is bits 32 to 39.
  const auto byte = [&](int i) { return static_cast<std::uint8_t>((step >> (8 * i)) & 0xFF); };
  // Bits 0 and 1 hold the two flags, bits 2 to 3 and 4 to 5 the small values. Masking with 3 turns
  // 0xFF into 3, which is free because real values end at 2. Bytes 4 to 7 of 1, 2, 0xFF, 1 give 1
  // + 2 + 8 + 48 = 59.
  return static_cast<std::uint8_t>((byte(4) != 0 ? 1 : 0) | (byte(7) != 0 ? 2 : 0) | ((byte(5) & 3) << 2) |
                                   ((byte(6) & 3) << 4));
}

// The inverse of step_flags plus the four plain bytes. With full set, flags 59 gives bytes 4 to 7
// as 1, 2, 0xFF, 1 again. A flag byte that was any nonzero value comes back as 1.
std::uint64_t unpack_step(const std::uint8_t (&bytes)[4], std::uint8_t flags, bool full) {
  // The stored 3 stands for 0xFF, the other three values for themselves.
  const auto small = [](unsigned v) -> std::uint64_t { return v == 3 ? 0xFF : v; };
  // The casts to 64 bits come before the shifts. Without them a top byte of 128 or more would be
  // shifted as a signed int, and its sign could spread into bytes 4 to 7.
  std::uint64_t step = static_cast<std::uint64_t>(bytes[0]) | (static_cast<std::uint64_t>(bytes[1]) << 8) |
                       (static_cast<std::uint64_t>(bytes[2]) << 16) | (static_cast<std::uint64_t>(bytes[3]) << 24);
  step |= static_cast<std::uint64_t>(flags & 1) << 32;
  // For streams of version 82 to 86 this is false, and bytes 5 to 7 of the step stay 0.
  if (full) {
    step |= small((flags >> 2) & 3) << 40;
    step |= small((flags >> 4) & 3) << 48;
    step |= static_cast<std::uint64_t>((flags >> 1) & 1) << 56;
  }
  return step;
}

// A sub position below 0 means unset, so a walker with no steps and both at -1 is left out.
// fine_index alone does not get a walker saved.
bool walker_saved(const MovementSystem::Walker& w) {
  return !w.fine_steps.empty() || w.fine_sub_x >= 0 || w.fine_sub_y >= 0;
}

// The x coordinate alone decides; y and the sub positions are not looked at.
bool has_extra_point(const Order& o) { return o.anchor_x != Order::kAnchorUnknown; }

// Puts 14 bytes (4 + 4 + 2 + 2 + 1 + 1). read_v83_block reads the same fields in the same order
// and uses 14 as its entry size, so a change here needs one there.
void put_extra_point(SaveWriter& w, std::uint32_t entity, std::uint32_t position, const Order& o) {
  w.put_u32(entity);
  w.put_u32(position);
  w.put_u16(o.anchor_x);
  w.put_u16(o.anchor_y);
  w.put_u8(o.anchor_sub_x);
  w.put_u8(o.anchor_sub_y);
}

// Kind 1, which derived_raised treats as a lot, counts as a building here too.
bool is_building_kind(const Cell& cell) { return cell.kind >= 1 && cell.kind <= 10; }

bool has_premises(const Cell& cell) { return cell.has_premises != 0; }

// An older stream's open mark: a building whose premises finished their
// set-up, or without premises one whose state is clear (or, for a business
// building, in state 4).
bool derived_open(const Cell& cell) {
  // With premises the set-up state decides alone, and the cell's own state code is ignored.
  if (has_premises(cell)) return cell.premises.setup_state == 0;
  const std::uint8_t state = cell.state_code;
  const bool business = cell.site_class == 4 || cell.site_class == 5 || cell.site_class == 8 || cell.site_class == 12;
  // State 4 with site class 5 counts as open, state 4 with site class 6 does not.
  return state == 0 || (business && state == 4);
}

// An older stream's raised mark: the main cell of a lot, or of a building
// that nobody holds, manages or runs a business in.
bool derived_raised(const Cell& cell) {
  if (cell.kind == 1) return true;
  // A negative owner_gang means that no gang holds the building. Premises of type 0 to 14 rule the
  // mark out, so type 14 fails and type 15 passes.
  return cell.independent == 0 && cell.owner_gang < 0 && cell.manager_id == 0 &&
         (!has_premises(cell) || cell.premises.type > 14);
}

// Clears the flag of every entity (for every version), then sets the
// listed ones when the stream had the block.
void install_person_flag(SaveLoadContext& c, std::uint32_t since, bool read, const std::vector<std::uint8_t>& flags,
                         std::uint8_t Entity::*flag) {
  std::vector<Entity>& list = c.world.entities.entities;
  // Clearing comes before the version test, so that flags from the world before the load cannot
  // survive an older stream.
  for (Entity& e : list) e.*flag = 0;
  if (c.version < since || !read) return;
  // Stops at the shorter of the two lists; entities beyond the staged flags keep the 0 set above.
  for (std::size_t i = 0; i < list.size() && i < flags.size(); ++i) list[i].*flag = flags[i];
}

}  // namespace

// ---------------------------------------------------------------- "v81"

void write_v81_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, std::span<const Entity>(c.world.entities.entities), [](const Entity& e) { return e.scatter; });
}

bool read_v81_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  if (!read_person_flags(r, c.saved_entities, s.scatter)) return false;
  // Set after the list has been read through, because install_person_flag takes this mark as proof
  // that the bytes are usable.
  s.scatter_read = true;
  return true;
}

void install_v81_block(SaveLoadContext& c) {
  const Stage81To92& s = c.stage_v81_v92;
  install_person_flag(c, 81, s.scatter_read, s.scatter, &Entity::scatter);
}

// ---------------------------------------------------------------- "v82"

void write_v82_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<MovementSystem::Walker>& walkers = c.world.movement.walkers;
  std::uint32_t count = 0;
  // Uses the same test as the loop below. If the two differed, the count would not match the
  // entries and the reader would lose its place in the stream.
  for (const MovementSystem::Walker& walker : walkers) count += walker_saved(walker) ? 1 : 0;
  w.put_u32(count);
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    const MovementSystem::Walker& walker = walkers[i];
    if (!walker_saved(walker)) continue;
    // The index is stored because skipped walkers leave gaps in the numbering.
    w.put_u32(static_cast<std::uint32_t>(i));
    w.put_u8(walker.fine_index);
    // The signed value travels as a raw byte: -1 is stored as 255, and the reader's cast to int8_t
    // makes it -1 again.
    w.put_u8(static_cast<std::uint8_t>(walker.fine_sub_x));
    w.put_u8(static_cast<std::uint8_t>(walker.fine_sub_y));
    const std::size_t steps = std::min(walker.fine_steps.size(), kMaxSavedSteps);
    w.put_u8(static_cast<std::uint8_t>(steps));
    for (std::size_t k = 0; k < steps; ++k) {
      const std::uint64_t step = walker.fine_steps[k];
      // The low four bytes go out lowest first. With the packed flags a step takes 5 bytes instead
      // of 8.
      for (int b = 0; b < 4; ++b) w.put_u8(static_cast<std::uint8_t>((step >> (8 * b)) & 0xFF));
      w.put_u8(step_flags(step));
    }
  }
}

// c.motion.walkers must already have its loaded size, since both the count and the walker indices
// are checked against it.
bool read_v82_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  const std::size_t walkers = c.motion.walkers.size();
  const std::uint32_t count = r.u32();
  // An entry has 8 fixed bytes: the index (4), fine_index, two sub positions and the step count.
  // Checking the stream for them before the reserve keeps a damaged count from asking for too much
  // memory.
  if (!r.ok() || count > walkers || !stream_holds(r, count, 8)) return false;
  const bool full = c.version >= kFullStepFlagsVersion;
  std::vector<Stage81To92::WalkerSteps> staged;
  staged.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    Stage81To92::WalkerSteps entry;
    entry.walker = r.u32();
    entry.index = r.u8();
    entry.sub_x = static_cast<std::int8_t>(r.u8());
    entry.sub_y = static_cast<std::int8_t>(r.u8());
    const std::uint8_t steps = r.u8();
    // The index may equal the step count but not pass it: index 3 with 3 steps is accepted, index
    // 4 with 3 steps is not.
    if (!r.ok() || entry.walker >= walkers || steps < entry.index || !stream_holds(r, steps, 5)) return false;
    entry.steps.reserve(steps);
    // A byte is wide enough for the counter: with 255 steps the loop ends at 255, before it could
    // wrap to 0.
    for (std::uint8_t n = 0; n < steps; ++n) {
      std::uint8_t bytes[4];
      for (std::uint8_t& b : bytes) b = r.u8();
      const std::uint8_t flags = r.u8();
      entry.steps.push_back(unpack_step(bytes, flags, full));
    }
    if (!r.ok()) return false;
    staged.push_back(std::move(entry));
  }
  // The stage changes only after the whole block has been read, so a failure halfway leaves its
  // step list as it was.
  s.walker_steps = std::move(staged);
  s.steps_read = true;
  return true;
}

void install_v82_block(SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  if (c.version < 82 || !s.steps_read) return;
  std::vector<MovementSystem::Walker>& walkers = c.motion.walkers;
  for (Stage81To92::WalkerSteps& entry : s.walker_steps) {
    if (entry.walker >= walkers.size()) continue;
    MovementSystem::Walker& walker = walkers[entry.walker];
    // Moves the steps out of the stage, so a second install would find empty lists.
    walker.fine_steps = std::move(entry.steps);
    walker.fine_index = entry.index;
    walker.fine_sub_x = entry.sub_x;
    walker.fine_sub_y = entry.sub_y;
  }
}

// ---------------------------------------------------------------- "v83"

void write_v83_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<OrderSlot>& slots = c.world.orders.slots;
  std::uint32_t count = 0;
  for (const OrderSlot& slot : slots) {
    // A slot can be without a current order, so it is tested before it is dereferenced.
    if (slot.current && has_extra_point(*slot.current)) ++count;
    for (const Order& o : slot.queue) count += has_extra_point(o) ? 1 : 0;
  }
  w.put_u32(count);
  for (const OrderSlot& slot : slots) {
    if (slot.current && has_extra_point(*slot.current)) put_extra_point(w, slot.entity, 0, *slot.current);
    for (std::size_t q = 0; q < slot.queue.size(); ++q) {
      // Position 0 is the current order and queue entry q is position q + 1, so the third queued
      // order is saved as 3. slot_order gets the same numbers at the install.
      if (has_extra_point(slot.queue[q])) put_extra_point(w, slot.entity, static_cast<std::uint32_t>(q + 1), slot.queue[q]);
    }
  }
}

bool read_v83_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  const std::uint32_t count = r.u32();
  // No cap: entries of orders that do not exist are dropped at the install.
  if (!r.ok() || !stream_holds(r, count, 14)) return false;
  std::vector<Stage81To92::ExtraPoint> staged;
  staged.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    Stage81To92::ExtraPoint p;
    p.entity = r.u32();
    p.position = r.u32();
    p.x = r.u16();
    p.y = r.u16();
    p.sub_x = r.u8();
    p.sub_y = r.u8();
    if (!r.ok()) return false;
    staged.push_back(p);
  }
  s.extra_points = std::move(staged);
  s.points_read = true;
  return true;
}

void install_v83_block(SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  if (c.version < 83 || !s.points_read) return;
  for (const Stage81To92::ExtraPoint& p : s.extra_points) {
    // Looks in c.motion.slots, so the slot orders must be in place by now. A pair that matches no
    // order gives null and is dropped.
    Order* o = slot_order(c.motion.slots, p.entity, p.position);
    if (o == nullptr) continue;
    o->anchor_x = p.x;
    o->anchor_y = p.y;
    o->anchor_sub_x = p.sub_x;
    o->anchor_sub_y = p.sub_y;
  }
}

// ---------------------------------------------------------------- "v84"

void write_v84_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, std::span<const Entity>(c.world.entities.entities), [](const Entity& e) { return e.parked; });
}

bool read_v84_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  if (!read_person_flags(r, c.saved_entities, s.parked)) return false;
  s.parked_read = true;
  return true;
}

void install_v84_block(SaveLoadContext& c) {
  const Stage81To92& s = c.stage_v81_v92;
  install_person_flag(c, 84, s.parked_read, s.parked, &Entity::parked);
}

// ---------------------------------------------------------------- "v86"

void write_v86_block(SaveWriter& w, const SaveWriteContext& c) {
  // Cells whose high byte is 0 are not listed. The low byte is not part of this block.
  write_sparse_cells(w, c.world.city_map(), [](const Cell& cell) { return (cell.flags >> 8) != 0; },
                     [&](const Cell& cell) { w.put_u8(static_cast<std::uint8_t>(cell.flags >> 8)); });
}

bool read_v86_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  std::vector<Stage81To92::CellValue> staged;
  // An entry is 5 bytes: the cell index (4) and the high byte.
  if (!read_sparse_cells(r, c.world.city_map(), 5, [&](std::size_t index) {
        const std::uint8_t high = r.u8();
        if (!r.ok() || high > kMaxHighFlags) return false;
        staged.push_back({static_cast<std::uint32_t>(index), high});
        return true;
      })) {
    return false;
  }
  s.high_flags = std::move(staged);
  s.high_flags_read = true;
  return true;
}

void install_v86_block(SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  CellMap* map = c.world.city_map();
  if (map == nullptr) return;
  if (c.version >= 86) {
    if (!s.high_flags_read) return;
    for (const Stage81To92::CellValue& v : s.high_flags) {
      if (v.cell >= map->cells.size()) continue;
      std::uint16_t& flags = map->cells[v.cell].flags;
      // Replaces the high byte and keeps the low one: flags 0x0342 with value 5 become 0x0542.
      flags = static_cast<std::uint16_t>((flags & 0xFF) | (v.value << 8));
    }
    return;
  }
  // An older stream has no high bytes, so the open mark (0x100, the lowest bit of the high byte)
  // is derived from each building's state. This reads the cells, so they must hold their loaded
  // values first.
  for (Cell& cell : map->cells) {
    if (is_building_kind(cell) && derived_open(cell)) cell.flags |= 0x100;
  }
}

// ---------------------------------------------------------------- "v88"

void write_v88_block(SaveWriter& w, const SaveWriteContext& c) {
  // One non-empty name is enough to list a person, and then all three strings are written, empty
  // ones included.
  write_sparse_persons(
      w, std::span<const Entity>(c.world.entities.entities),
      [](const Entity& e) { return !e.first_name.empty() || !e.nickname.empty() || !e.last_name.empty(); },
      [&](const Entity& e) {
        w.put_str8(e.first_name);
        w.put_str8(e.nickname);
        w.put_str8(e.last_name);
      });
}

bool read_v88_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  std::vector<Stage81To92::Names> staged;
  // The least size of an entry: 4 bytes of index and one byte for each of the three strings, which
  // may be empty.
  if (!read_sparse_persons(r, c.saved_entities, 4 + 3, [&](std::size_t index) {
        Stage81To92::Names n;
        n.index = static_cast<std::uint32_t>(index);
        n.first_name = r.str8();
        n.nickname = r.str8();
        n.last_name = r.str8();
        if (!r.ok()) return false;
        staged.push_back(std::move(n));
        return true;
      })) {
    return false;
  }
  s.names = std::move(staged);
  s.names_read = true;
  return true;
}

void install_v88_block(SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  std::vector<Entity>& list = c.world.entities.entities;
  // The block lists only persons with a name, so the rest must be emptied here. An older stream
  // leaves all names empty.
  for (Entity& e : list) {
    e.first_name.clear();
    e.nickname.clear();
    e.last_name.clear();
  }
  if (c.version >= 88 && s.names_read) {
    for (Stage81To92::Names& n : s.names) {
      if (n.index >= list.size()) continue;
      Entity& e = list[n.index];
      e.first_name = std::move(n.first_name);
      e.nickname = std::move(n.nickname);
      e.last_name = std::move(n.last_name);
    }
  }
  // Runs for every version and must stay last, so that it works on the final names.
  c.world.sync_boss_names();
}

// ---------------------------------------------------------------- "v89"

void write_v89_block(SaveWriter& w, const SaveWriteContext& c) {
  // The entry is the cell index alone, with no value after it. Any nonzero mark therefore comes
  // back as 1.
  write_sparse_cells(w, c.world.city_map(), [](const Cell& cell) { return cell.raised != 0; }, [](const Cell&) {});
}

bool read_v89_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  std::vector<std::uint32_t> staged;
  if (!read_sparse_cells(r, c.world.city_map(), 4, [&](std::size_t index) {
        staged.push_back(static_cast<std::uint32_t>(index));
        return true;
      })) {
    return false;
  }
  s.raised_cells = std::move(staged);
  s.raised_read = true;
  return true;
}

void install_v89_block(SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  CellMap* map = c.world.city_map();
  if (map == nullptr) return;
  if (c.version >= 89) {
    if (!s.raised_read) return;
    // Lowered cells are not in the list, so all marks are reset before the listed ones are set.
    for (Cell& cell : map->cells) cell.raised = 0;
    for (const std::uint32_t i : s.raised_cells) {
      if (i < map->cells.size()) map->cells[i].raised = 1;
    }
    return;
  }
  for (Cell& cell : map->cells) {
    // Older streams: both anchor coordinates at 0xFFFF mark a main cell. A cell with either one
    // set is skipped.
    if (!is_building_kind(cell) || cell.anchor_x != 0xFFFF || cell.anchor_y != 0xFFFF) continue;
    if (derived_raised(cell)) cell.raised = 1;
  }
}

// ---------------------------------------------------------------- "v92"

void write_v92_block(SaveWriter& w, const SaveWriteContext& c) {
  write_sparse_cells(w, c.world.city_map(), [](const Cell& cell) { return cell.takings != 0; },
                     [&](const Cell& cell) { w.put_u16(cell.takings); });
}

bool read_v92_block(SaveReader& r, SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  std::vector<Stage81To92::CellValue> staged;
  // An entry is 6 bytes: the cell index (4) and the takings (2).
  if (!read_sparse_cells(r, c.world.city_map(), 6, [&](std::size_t index) {
        const std::uint16_t takings = r.u16();
        if (!r.ok()) return false;
        staged.push_back({static_cast<std::uint32_t>(index), takings});
        return true;
      })) {
    return false;
  }
  s.takings = std::move(staged);
  s.takings_read = true;
  return true;
}

void install_v92_block(SaveLoadContext& c) {
  Stage81To92& s = c.stage_v81_v92;
  CellMap* map = c.world.city_map();
  // An older stream leaves the cells' takings as they are.
  if (map == nullptr || c.version < 92 || !s.takings_read) return;
  // Cells with zero takings were not saved, so they are reset here before the listed values go in.
  for (Cell& cell : map->cells) cell.takings = 0;
  for (const Stage81To92::CellValue& v : s.takings) {
    if (v.cell < map->cells.size()) map->cells[v.cell].takings = v.value;
  }
}

}  // namespace vyr::core
