// Blocks "v127" (fall directions), "v130" (person values and the control
// of independent businesses), "v133" (released flags), "v134" (the train's
// display bytes and their generator), "v139" (like-bonus lists), "v151" (the
// sighting queue), "v156" (crossing directions), "v160" (overlay flags) and
// "v161" (fire marks and position stamps). The readers only stage; the
// installs write the world once every block was read, and "v134", "v156"
// and "v161" wait until the post-load stage has rebuilt the rail and the store.
#include <algorithm>

#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

Stage127To161& stage(SaveLoadContext& c) { return c.stage_v127_v161; }

// A larger count makes the reader refuse the block before it reserves any room for the entries.
constexpr std::uint32_t kMaxQueuedSightings = 1000000;
// 0x1000000 is 16,777,216 stamps, or 64 MiB at four bytes each, which bounds what a damaged count
// can make the reader allocate.
constexpr std::uint32_t kMaxPositionStamps = 0x1000000;
// Keeps bits 7 and 0 of a saved display byte, so a stream value of 0x83 is installed as 0x81.
constexpr std::uint8_t kDisplayBits = 0x81;

std::span<const Entity> saved_persons(const SaveWriteContext& c) { return c.world.entities.entities; }
// The count comes from the stream, not from the live list, so the readers can bound indices before
// the world holds the entities. The person installs test each index against the real list again.
std::size_t live(const SaveLoadContext& c) { return c.saved_entities; }

// The display flag of a train vehicle is bit 0 of its next-door byte, as
// the rail's own ticks set it.
void show_flicker(Entity& e, std::uint8_t f) { e.next_door = f & 1; }

// The stamps EntityStore::track_positions would give now, without storing
// them: saving never changes the world.
std::uint32_t pending_stamps(const EntityStore& store, std::vector<std::int32_t>& stamps) {
  // Works on a local copy of the counter, so the store's own counter stays as it was after a save.
  std::uint32_t counter = store.change_counter;
  stamps.assign(store.size(), 0);
  const std::uint8_t* const flags = store.hot_row();
  for (std::size_t i = 0; i < store.size(); ++i) {
    // The stamp row may be shorter than the store; an entity past its end keeps the 0 from the
    // assign above unless its key has changed.
    if (i < store.position_stamps.size()) stamps[i] = store.position_stamps[i];
    if ((flags[i] & EntityStore::kHotPerson) == 0) continue;
    // An entity without a stored key compares against -1, so a person that was never tracked
    // counts as moved and gets a stamp.
    const std::int32_t old = i < store.position_keys.size() ? store.position_keys[i] : -1;
    // Changed persons take consecutive stamps in index order. With the counter at 40 and changes
    // at indices 3 and 7, they get 41 and 42, and 42 is returned as the counter to save.
    if (store.position_key(i, flags[i]) != old) stamps[i] = static_cast<std::int32_t>(++counter);
  }
  return counter;
}

}  // namespace

// ---------------------------------------------------------------- "v127"

void write_v127_block(SaveWriter& w, const SaveWriteContext& c) {
  // Directions are written only for persons who are falling; the install sets everyone else's to
  // 0.
  write_sparse_persons(
      w, saved_persons(c), [](const Entity& e) { return e.falling != 0; },
      [&](const Entity& e) {
        // The cast keeps the bit pattern of a negative step: -1 goes out as 255, and the reader's
        // cast to int8 turns it back into -1.
        w.put_u8(static_cast<std::uint8_t>(e.fall_dx));
        w.put_u8(static_cast<std::uint8_t>(e.fall_dy));
      });
}

bool read_v127_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  s.falls.clear();
  // The size argument follows the payload: 6 here for two bytes, 8 in "v130" where four are read,
  // and 4 in "v160" where the callback reads none. Change it together with the fields.
  return read_sparse_persons(r, live(c), 6, [&](std::size_t i) {
    Stage127To161::Fall f;
    f.index = static_cast<std::uint32_t>(i);
    f.dx = static_cast<std::int8_t>(r.u8());
    f.dy = static_cast<std::int8_t>(r.u8());
    s.falls.push_back(f);
    return r.ok();
  });
}

void install_v127_block(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  std::vector<Entity>& list = c.world.entities.entities;
  // The stream lists only falling persons, so everyone is cleared first; otherwise a direction
  // from before the load would survive.
  for (Entity& e : list) e.fall_dx = e.fall_dy = 0;
  for (const Stage127To161::Fall& f : s.falls) {
    if (f.index >= list.size()) continue;
    list[f.index].fall_dx = f.dx;
    list[f.index].fall_dy = f.dy;
  }
  s.falls = {};
}

// ---------------------------------------------------------------- "v130"

void write_v130_block(SaveWriter& w, const SaveWriteContext& c) {
  write_sparse_persons(
      w, saved_persons(c), [](const Entity& e) { return e.bombs_booked != 0; },
      [&](const Entity& e) { w.put_u32(e.bombs_booked); });
  // A cell is listed as soon as one gang's byte is nonzero, and then all four bytes are written,
  // zeros included.
  write_sparse_cells(
      w, c.world.city_map(),
      [](const Cell& cell) { return std::any_of(cell.control.begin(), cell.control.end(), [](std::uint8_t b) { return b != 0; }); },
      [&](const Cell& cell) {
        for (const std::uint8_t b : cell.control) w.put_u8(b);
      });
}

bool read_v130_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  s.values.clear();
  s.controls.clear();
  const bool values = read_sparse_persons(r, live(c), 8, [&](std::size_t i) {
    s.values.push_back({static_cast<std::uint32_t>(i), r.u32()});
    return r.ok();
  });
  // The cells' part follows the persons' part in the stream, so after a failure here its start is
  // unknown and nothing more can be read.
  if (!values) return false;
  // The flag tells the install that a control list was really read. An empty list with the flag
  // set means that no cell had control, which is not the same as having no list.
  s.controls_read = read_sparse_cells(r, c.world.city_map(), 8, [&](std::size_t i) {
    Stage127To161::CellControl k;
    k.cell = static_cast<std::uint32_t>(i);
    for (std::uint8_t& b : k.control) b = r.u8();
    s.controls.push_back(k);
    return r.ok();
  });
  return s.controls_read;
}

void install_v130_block(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  for (Entity& e : list) e.bombs_booked = 0;
  for (const Stage127To161::PersonValue& v : s.values) {
    if (v.index < list.size()) list[v.index].bombs_booked = v.value;
  }
  CellMap* map = world.city_map();
  // There are three outcomes: a list that was read replaces all control, a stream before 130 has
  // it derived, and in any other case the cells keep what they hold.
  if (map != nullptr && s.controls_read) {
    for (Cell& cell : map->cells) cell.control = {0, 0, 0, 0};
    // The index was read against this same map, so the map must not be replaced or shrunk between
    // the read and the install.
    for (const Stage127To161::CellControl& k : s.controls) map->cells[k.cell].control = k.control;
  } else if (map != nullptr && c.version < 130) {
    // Older streams kept no control: each independent business starts at
    // every gang's present score of its block.
    world.apply_control_base();
    for (Cell& cell : map->cells) {
      const std::uint8_t cls = cell.building_class();
      if (cls != 4 && cls != 5 && cls != 8 && cls != 12) continue;
      // Both anchor coordinates must be 0xFFFF. A cell with either one set is passed over, as is
      // one that is no independent business.
      if (cell.anchor_x != 0xFFFF || cell.anchor_y != 0xFFFF || !cell.is_independent_business()) continue;
      for (std::int32_t g = 0; g < 4; ++g) {
        // Integer division turns the cell position into a block position, so all cells of one
        // block ask for the score of the same block.
        cell.control[static_cast<std::size_t>(g)] =
            world.gang_control_of_cell(cell, g, cell.x / kBlockCells, cell.y / kBlockCells);
      }
    }
  }
  s.values = {};
  s.controls = {};
  s.controls_read = false;
}

// ---------------------------------------------------------------- "v133"

void write_v133_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, saved_persons(c), [](const Entity& e) { return e.released; });
}

bool read_v133_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  s.released_read = read_person_flags(r, live(c), s.released);
  return s.released_read;
}

void install_v133_block(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  std::vector<Entity>& list = c.world.entities.entities;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Every entity is written, so no old flag survives: one past the end of the staged list, or
    // any entity when the block was not read, gets 0.
    list[i].released = s.released_read && i < s.released.size() ? s.released[i] : 0;
  }
  s.released = {};
  s.released_read = false;
}

// ---------------------------------------------------------------- "v134"

void write_v134_block(SaveWriter& w, const SaveWriteContext& c) {
  const RailSystem& rail = c.world.rail;
  w.put_u8(rail.engine_flicker);
  for (const std::uint8_t f : rail.wagon_flicker) w.put_u8(f);
  w.put_u32(rail.flicker_generator);
}

bool read_v134_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  // The block has a fixed length without a count: one engine byte, four wagon bytes and a
  // four-byte generator, nine in all. The order here must match the writer's.
  s.engine_flicker = r.u8();
  for (std::uint8_t& f : s.wagon_flicker) f = r.u8();
  s.flicker_generator = r.u32();
  // Set only if all nine bytes arrived; install_display_bytes falls back to zeros without it.
  s.flicker_read = r.ok();
  return s.flicker_read;
}

// The display bytes wait for the post-load stage's rebuild of the rail,
// which restarts them without a train (install_late_blocks).
void install_v134_block(SaveLoadContext& c) { (void)c; }

// ---------------------------------------------------------------- "v139"

void write_v139_block(SaveWriter& w, const SaveWriteContext& c) {
  // One list per gang, each with its own count in front, because the lengths differ from gang to
  // gang.
  for (const std::vector<std::uint32_t>& ids : c.world.demoted_ids) {
    w.put_u32(static_cast<std::uint32_t>(ids.size()));
    for (const std::uint32_t id : ids) w.put_u32(id);
  }
}

bool read_v139_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  for (std::vector<std::uint32_t>& ids : s.like_bonus) {
    const std::uint32_t count = r.u32();
    // The count is held against the saved entities and the bytes left before the list is sized, so
    // a damaged count cannot cause a huge allocation.
    if (!r.ok() || count > live(c) || !stream_holds(r, count, 4)) return false;
    ids.assign(count, 0);
    for (std::uint32_t& id : ids) id = r.u32();
    if (!r.ok()) return false;
  }
  // Reached only after all four lists were read. A failure in the third leaves the flag unset, and
  // the install then ignores the two that are already filled.
  s.like_bonus_read = true;
  return true;
}

void install_v139_block(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  for (std::size_t g = 0; g < 4; ++g) {
    // The live list is replaced in both cases; without a staged one it becomes empty.
    c.world.demoted_ids[g] = s.like_bonus_read ? std::move(s.like_bonus[g]) : std::vector<std::uint32_t>{};
    s.like_bonus[g] = {};
  }
  s.like_bonus_read = false;
}

// ---------------------------------------------------------------- "v151"

// The queue lives on in the order system's sightings, which "v58" and "v59"
// carry whole: the writer's queue is always empty, an older writer's
// entries join the sightings.
void write_v151_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)c;
  // The count is still written, so the block keeps its layout and the reader finds a valid queue
  // of no entries.
  w.put_u32(0);
}

bool read_v151_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  s.sightings.clear();
  const std::uint32_t count = r.u32();
  // Eight bytes is one entry: a four-byte person and two two-byte coordinates.
  if (!r.ok() || count > kMaxQueuedSightings || !stream_holds(r, count, 8)) return false;
  s.sightings.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    Stage127To161::QueuedSighting q;
    q.person = r.u32();
    q.x = r.u16();
    q.y = r.u16();
    // One entry with an invalid person refuses the whole block instead of being skipped.
    if (!r.ok() || !valid_entity_id(c, q.person)) return false;
    s.sightings.push_back(q);
  }
  return true;
}

void install_v151_block(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  std::vector<Sighting>& sightings = c.world.orders.sightings;
  std::size_t dropped = 0;
  for (const Stage127To161::QueuedSighting& q : s.sightings) {
    // The queue is appended behind the sightings already present, so those must be in place first.
    // The loop goes on when the list is full to count the losses: with room for two and five
    // queued, the first two are added and three dropped.
    if (sightings.size() >= OrderSystem::kMaxSightings) {
      ++dropped;
      continue;
    }
    Sighting seen;
    seen.subject = q.person;
    seen.x = q.x;
    seen.y = q.y;
    sightings.push_back(seen);
  }
  if (dropped > 0) sim_log("load: %zu queued sighting(s) beyond the sightings' room dropped", dropped);
  s.sightings = {};
}

// ---------------------------------------------------------------- "v156"

void write_v156_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<RailSystem::Tram>& trams = c.world.rail.trams;
  w.put_u32(static_cast<std::uint32_t>(trams.size()));
  // Only the direction is written, without the tram's entity, so the reader has to pair it by
  // position with the trams staged earlier.
  for (const RailSystem::Tram& t : trams) w.put_u8(t.code);
}

bool read_v156_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  const std::vector<Stage23To33::Tram>& saved = c.stage_v23_v33.trams;
  const std::uint32_t count = r.u32();
  // Each direction belongs to the tram at the same position, so the counts must be equal and the
  // trams' own block must have been read before this one.
  if (!r.ok() || count != saved.size() || !stream_holds(r, count, 1)) return false;
  s.crossing_entities.clear();
  s.crossing_directions.assign(count, 0);
  for (std::uint8_t& d : s.crossing_directions) d = r.u8();
  if (!r.ok()) return false;
  // The entities are copied beside the directions because the late install looks a tram up by
  // entity, which still works if the rebuild orders the trams differently.
  for (const Stage23To33::Tram& t : saved) s.crossing_entities.push_back(t.entity);
  s.crossings_read = true;
  return true;
}

// The directions wait for the post-load stage's rebuild of the trams
// (install_late_blocks).
void install_v156_block(SaveLoadContext& c) { (void)c; }

// ---------------------------------------------------------------- "v160"

void write_v160_block(SaveWriter& w, const SaveWriteContext& c) {
  // Being listed is the whole message, so no payload is written; any nonzero overlay comes back as
  // 1.
  write_sparse_cells(
      w, c.world.city_map(), [](const Cell& cell) { return cell.overlay != 0; }, [](const Cell&) {});
}

bool read_v160_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  s.overlays.clear();
  return read_sparse_cells(r, c.world.city_map(), 4, [&](std::size_t i) {
    s.overlays.push_back(static_cast<std::uint32_t>(i));
    return true;
  });
}

void install_v160_block(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  if (CellMap* map = c.world.city_map()) {
    // Only the listed cells are touched here. Unlike control and fire marks, the other cells are
    // not cleared first.
    for (const std::uint32_t i : s.overlays) map->cells[i].overlay = 1;
  }
  s.overlays = {};
}

// ---------------------------------------------------------------- "v161"

void write_v161_block(SaveWriter& w, const SaveWriteContext& c) {
  write_sparse_cells(
      w, c.world.city_map(), [](const Cell& cell) { return cell.fire_marks() != 0; },
      [&](const Cell& cell) { w.put_u8(cell.fire_marks()); });
  std::vector<std::int32_t> stamps;
  // This call also fills the stamps, so it must come before their size is written; the counter it
  // returns goes ahead of them in the stream.
  w.put_u32(pending_stamps(c.world.entities, stamps));
  w.put_u32(static_cast<std::uint32_t>(stamps.size()));
  for (const std::int32_t stamp : stamps) w.put_u32(static_cast<std::uint32_t>(stamp));
}

bool read_v161_block(SaveReader& r, SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  s.marks.clear();
  s.marks_read = read_sparse_cells(r, c.world.city_map(), 5, [&](std::size_t i) {
    s.marks.push_back({static_cast<std::uint32_t>(i), r.u8()});
    return r.ok();
  });
  if (!s.marks_read) return false;
  s.stamp_counter = r.u32();
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > kMaxPositionStamps || !stream_holds(r, count, 4)) return false;
  s.stamps.assign(count, 0);
  for (std::int32_t& stamp : s.stamps) stamp = static_cast<std::int32_t>(r.u32());
  if (!r.ok()) return false;
  s.stamps_read = true;
  return true;
}

void install_v161_block(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  CellMap* map = c.world.city_map();
  if (map != nullptr && s.marks_read) {
    // Only cells with marks are in the list, so all marks are cleared before the staged ones are
    // set.
    for (Cell& cell : map->cells) cell.fire_marks() = 0;
    for (const Stage127To161::CellMarks& m : s.marks) map->cells[m.cell].fire_marks() = m.marks;
  }
  s.marks = {};
  s.marks_read = false;
  // The stamps wait for the post-load stage (install_late_blocks).
}

namespace {

void install_display_bytes(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  RailSystem& rail = c.world.rail;
  std::vector<Entity>& list = c.world.entities.entities;
  // Without a saved block the byte starts at 0. The generator below is instead left at the value
  // it has.
  rail.engine_flicker = s.flicker_read ? s.engine_flicker & kDisplayBits : 0;
  for (std::size_t k = 0; k < 4; ++k) rail.wagon_flicker[k] = s.flicker_read ? s.wagon_flicker[k] & kDisplayBits : 0;
  if (s.flicker_read) rail.flicker_generator = s.flicker_generator;
  // The engine is held as an id, with 0 for none, so an id equal to the list size is still valid.
  // The wagons below are plain indices and must be smaller than the size.
  if (rail.engine > 0 && static_cast<std::size_t>(rail.engine) <= list.size()) {
    show_flicker(list[entity_index(static_cast<std::uint32_t>(rail.engine))], rail.engine_flicker);
  }
  for (std::size_t k = 0; k < rail.wagons.size() && k < 4; ++k) {
    if (rail.wagons[k] < list.size()) show_flicker(list[rail.wagons[k]], rail.wagon_flicker[k]);
  }
  s.flicker_read = false;
}

}  // namespace

void install_late_blocks(SaveLoadContext& c) {
  Stage127To161& s = stage(c);
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  // Runs after the rail was rebuilt, since the engine and wagons it marks are the rebuilt ones.
  install_display_bytes(c);
  if (s.crossings_read) {
    for (RailSystem::Tram& t : world.rail.trams) {
      // Finds the saved position of the rebuilt tram. If its entity is third in the saved list,
      // the third direction is taken; a tram that was not saved keeps its present code.
      const auto at = std::find(s.crossing_entities.begin(), s.crossing_entities.end(), t.entity);
      if (at == s.crossing_entities.end()) continue;
      t.code = s.crossing_directions[static_cast<std::size_t>(at - s.crossing_entities.begin())];
      // The entity holds its own copy of the direction, so both are set together to agree.
      if (t.entity < list.size()) list[t.entity].rail_direction = t.code;
    }
  }
  s.crossings_read = false;
  s.crossing_entities = {};
  s.crossing_directions = {};

  if (s.stamps_read) {
    EntityStore& store = world.entities;
    // Numbering goes on from the saved counter, so stamps given after the load are higher than it.
    store.change_counter = s.stamp_counter;
    store.position_stamps = std::move(s.stamps);
    // Fits the stamps to the present store: a short list is filled up with 0 and a longer one is
    // cut.
    store.position_stamps.resize(store.size(), 0);
    store.position_keys.assign(store.size(), -1);
    const std::uint8_t* const flags = store.hot_row();
    for (std::size_t i = 0; i < store.size(); ++i) {
      // Persons get the key of their present position, so the next comparison finds no change and
      // the restored stamps stand. Left at -1, they would look moved and be stamped again.
      if ((flags[i] & EntityStore::kHotPerson) != 0) store.position_keys[i] = store.position_key(i, flags[i]);
    }
  }
  s.stamps_read = false;
  s.stamps = {};
}

}  // namespace vyr::core
