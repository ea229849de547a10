// The blocks "hdr" (gang cash and names) and "entities" (persons created
// during play and the moving state of every entity), the reconciliation of
// the live store with an older writer's entity count, and the install of
// the header values.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "core/world/sim_log.h"
#include "core/world/world.h"
#include "save/save_blocks.h"

namespace vyr::core {
namespace {

constexpr std::uint32_t kMaxCreatedPersons = 100000;
constexpr std::uint8_t kClassOfficial = 22;
constexpr std::uint8_t kClassOldUnit = 248;
constexpr std::uint8_t kClassStationUnit = 249;
constexpr std::uint8_t kClassSpy = 250;
constexpr std::uint8_t kClassRailUnit = 251;
constexpr std::uint8_t kClassPrecinctCar = 252;
constexpr std::uint8_t kClassSynthetic = 254;
constexpr std::uint8_t kClassHired = 255;
constexpr std::uint8_t kOldCreatedSubtype = 29;
constexpr std::uint8_t kAmbientCarTagByte = 251;
constexpr std::string_view kNewCityPrefix = "New City #";

// The person flags byte of the state record: wanted, held by the police, in
// custody.
std::uint8_t person_flags(const Entity& e) {
  return static_cast<std::uint8_t>((e.wanted != 0 ? 1 : 0) | (e.captive_flag != 0 ? 2 : 0) | (e.held != 0 ? 4 : 0));
}

bool valid_gang(std::int32_t gang) { return gang >= -1 && gang < static_cast<std::int32_t>(kMaxGangs); }

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Stable removal from the store; entities behind removed ones move down.
// Per-entity lists that run alongside the store lose the same entries.
template <class Pred>
std::size_t remove_entities(World& world, Pred pred) {
  std::vector<Entity>& list = world.entities.entities;
  const std::size_t n = list.size();
  std::vector<std::uint8_t> drop(n, 0);
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (pred(list[i])) {
      drop[i] = 1;
      ++count;
    }
  }
  if (count == 0) return 0;
  auto compact = [&](auto& side) {
    if (side.size() != n) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (drop[i] == 0) side[out++] = std::move(side[i]);
    }
    side.resize(out);
  };
  compact(list);
  compact(world.entities.position_keys);
  compact(world.entities.position_stamps);
  compact(world.body_flags);
  return count;
}

bool is_ambient_car(const Entity& e) {
  return e.category == kCategoryVehicle && (e.tag >> 24) == kAmbientCarTagByte;
}

// The store the reconciliation with an older writer works on. The reader
// runs it on a copy of the entity list to learn whether the stream fits the
// live world; the install runs it again, with the same decisions, on the
// world itself.
class StagedStore {
 public:
  explicit StagedStore(const World& world) : world_(world), list_(world.entities.entities) {}
  static constexpr bool kLive = false;

  const std::vector<Entity>& list() const { return list_; }
  std::uint64_t finalize_watermark() const { return world_.finalize_watermark; }
  template <class Pred>
  std::size_t remove(Pred pred) {
    return static_cast<std::size_t>(std::erase_if(list_, pred));
  }
  void append(const Entity& e) { list_.push_back(e); }
  void put(std::size_t index, const Entity& e) { list_[index] = e; }
  // What World::insert_entity_copies does to the list.
  std::int64_t insert_copies(std::uint64_t a) {
    const std::vector<std::uint32_t>& cars = world_.free_street_cars;
    if (cars.empty() || a > list_.size()) return 0;
    std::vector<Entity> drivers;
    drivers.reserve(cars.size());
    for (const std::uint32_t d : cars) {
      if (d >= a) return 0;
      drivers.push_back(make_ambient_driver(d, list_[d]));
    }
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(a), drivers.begin(), drivers.end());
    return static_cast<std::int64_t>(drivers.size());
  }
  void gang_men_left() {}
  void clear_incident_stations() {}
  void clear_patrol_units() {}

 private:
  const World& world_;
  std::vector<Entity> list_;
};

class LiveStore {
 public:
  explicit LiveStore(World& world) : world_(world) {}
  static constexpr bool kLive = true;

  const std::vector<Entity>& list() const { return world_.entities.entities; }
  std::uint64_t finalize_watermark() const { return world_.finalize_watermark; }
  template <class Pred>
  std::size_t remove(Pred pred) {
    return remove_entities(world_, pred);
  }
  void append(const Entity& e) { world_.entities.entities.push_back(e); }
  void put(std::size_t index, const Entity& e) { world_.entities.replace(index, e); }
  std::int64_t insert_copies(std::uint64_t a) { return world_.insert_entity_copies(a); }
  void gang_men_left() {
    world_.rebuild_leader_ids();
    for (GangRecord& g : world_.gangs) {
      g.accountant_id = 0;
      g.lawyer_id = 0;
    }
  }
  void clear_incident_stations() { world_.incident_stations.clear(); }
  void clear_patrol_units() { world_.patrol.units.clear(); }

 private:
  World& world_;
};

struct Reconciled {
  std::uint64_t pre11_removed = 0;
  std::uint64_t placeholder_index = 0;
  std::uint64_t placeholder_count = 0;
};

template <class Store>
std::size_t count_class(const Store& s, std::uint8_t entity_class) {
  return static_cast<std::size_t>(std::count_if(s.list().begin(), s.list().end(),
                                                [&](const Entity& e) { return e.entity_class == entity_class; }));
}

template <class Store>
std::int64_t signed_size(const Store& s) {
  return static_cast<std::int64_t>(s.list().size());
}

// Drivers of the ambient cars, which older writers kept in the store.
template <class Store>
void insert_placeholders(Store& s, Reconciled& done) {
  if (done.pre11_removed > s.finalize_watermark()) return;
  const std::uint64_t index = s.finalize_watermark() - done.pre11_removed;
  const std::int64_t inserted = s.insert_copies(index);
  if (inserted <= 0) return;
  done.placeholder_index = index;
  done.placeholder_count = static_cast<std::uint64_t>(inserted);
}

// Brings the store to the writer's entity list: drops what older writers
// did not keep, re-creates the persons created during play and puts back
// placeholders for drivers older writers kept. The store then holds `saved`
// entities when the stream fits the world.
template <class Store>
Reconciled reconcile(Store& s, const SaveLoadContext& c, std::uint32_t saved) {
  Reconciled done;
  const std::uint32_t version = c.version;

  // 1. Gang men of an imported city that older writers did not keep.
  if (version < 11 && !starts_with(c.name, kNewCityPrefix)) {
    done.pre11_removed = s.remove([](const Entity& e) { return e.entity_class >= 6 && e.entity_class <= 9; });
    if (done.pre11_removed > 0) s.gang_men_left();
  }

  // 2. The persons created during play are re-created from the stream.
  // The rebuilt city holds those made with it where the saved one held
  // them: they are re-created in their places, in store order, so every
  // entity keeps its index; the surplus of either side goes or comes at
  // the end.
  if (version >= 2) {
    const auto created = [&](const Entity& e) {
      return version >= 5 ? e.entity_class >= kClassSynthetic : e.entity_class == kClassHired;
    };
    const std::vector<Entity>& made = c.created_persons;
    std::size_t next = 0;
    for (std::size_t i = 0; i < s.list().size() && next < made.size(); ++i) {
      if (created(s.list()[i])) s.put(i, made[next++]);
    }
    std::size_t kept = 0;
    s.remove([&](const Entity& e) { return created(e) && ++kept > made.size(); });
    for (; next < made.size(); ++next) s.append(made[next]);
  }

  // 3. The saved size of the store.
  const auto n = static_cast<std::int64_t>(saved);
  const auto cars = static_cast<std::int64_t>(c.world.free_street_cars.size());

  // 4. Drivers of the ambient cars, first chance.
  bool inserted = false;
  if (signed_size(s) + cars == n) {
    insert_placeholders(s, done);
    inserted = done.placeholder_count > 0;
  }
  // 5. and 6. Units that older writers did not keep.
  if (version < 65 && signed_size(s) != n) {
    s.remove([](const Entity& e) { return e.entity_class == kClassOldUnit; });
  }
  if (version < 59 && signed_size(s) != n) {
    s.remove([](const Entity& e) { return e.entity_class == kClassStationUnit; });
    s.clear_incident_stations();
  }
  // 7. Synthetic ambient cars.
  {
    const auto ambient = static_cast<std::int64_t>(
        std::count_if(s.list().begin(), s.list().end(), [](const Entity& e) { return is_ambient_car(e); }));
    if (ambient > 0 && signed_size(s) != n && (version < 59 || signed_size(s) == n + ambient)) {
      s.remove(is_ambient_car);
    }
  }
  // 8. Spies, alone or together with the groups the next steps withdraw.
  {
    const auto spies = static_cast<std::int64_t>(count_class(s, kClassSpy));
    const auto o = static_cast<std::int64_t>(count_class(s, kClassOfficial));
    const auto rail = static_cast<std::int64_t>(count_class(s, kClassRailUnit));
    const auto p = static_cast<std::int64_t>(count_class(s, kClassPrecinctCar));
    if (spies > 0) {
      const std::int64_t live = signed_size(s);
      for (int combo = 0; combo < 8; ++combo) {
        const std::int64_t t = spies + ((combo & 1) ? o : 0) + ((combo & 2) ? rail : 0) + ((combo & 4) ? p : 0);
        if (t <= live && n == live - t) {
          s.remove([](const Entity& e) { return e.entity_class == kClassSpy; });
          if constexpr (Store::kLive) {
            sim_log("spies: cohort-less save (pre-v51 writer): %d authored spy(s) withdrawn for this session",
                    static_cast<int>(spies));
          }
          s.clear_patrol_units();
          break;
        }
      }
    }
  }
  // 9. Officials.
  {
    const auto o = static_cast<std::int64_t>(count_class(s, kClassOfficial));
    const auto rail = static_cast<std::int64_t>(count_class(s, kClassRailUnit));
    const auto p = static_cast<std::int64_t>(count_class(s, kClassPrecinctCar));
    const std::int64_t live = signed_size(s);
    if (o > 0 && (n == live - o || n == live - o - rail || n == live - o - p || n == live - o - rail - p)) {
      s.remove([](const Entity& e) { return e.entity_class == kClassOfficial; });
      if constexpr (Store::kLive) {
        sim_log("officials: cohort-less save (pre-W20 writer): %zu authored official(s) withdrawn for this session",
                static_cast<std::size_t>(o));
      }
    }
  }
  // 10. Rail units.
  {
    const auto rail = static_cast<std::int64_t>(count_class(s, kClassRailUnit));
    const auto p = static_cast<std::int64_t>(count_class(s, kClassPrecinctCar));
    const std::int64_t live = signed_size(s);
    if ((rail > 0 && n == live - rail) || (p > 0 && n == live - rail - p)) {
      s.remove([](const Entity& e) { return e.entity_class == kClassRailUnit; });
      if constexpr (Store::kLive) {
        sim_log("rail: cohort-less save (pre-v26 writer): %zu rail unit(s) withdrawn for this session",
                static_cast<std::size_t>(rail));
      }
    }
  }
  // 11. Precinct cars.
  {
    const auto p = static_cast<std::int64_t>(count_class(s, kClassPrecinctCar));
    if (p > 0 && n == signed_size(s) - p) {
      s.remove([](const Entity& e) { return e.entity_class == kClassPrecinctCar; });
      if constexpr (Store::kLive) {
        sim_log("police-raid: fleet-less save (pre-ride writer): %zu precinct car(s) withdrawn for this session",
                static_cast<std::size_t>(p));
      }
    }
  }
  // 12. Drivers of the ambient cars, second chance.
  if (!inserted && version < 96 && signed_size(s) + cars == n) insert_placeholders(s, done);
  return done;
}

// Bytes of one created person and of one entity state in a stream version.
std::uint64_t created_record_size(std::uint32_t version) {
  return (version >= 5 ? 2 : 0) + 4 + 4 + 2 + 3 + 2 + (version >= 10 ? 4 : 0);
}
std::uint64_t state_record_size(std::uint32_t version) {
  return 11 + (version >= 2 ? 7 : 0) + (version >= 3 ? 4 : 0) + (version >= 4 ? 5 : 0);
}

}  // namespace

void write_hdr_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<GangRecord>& gangs = c.world.gangs;
  w.put_u32(static_cast<std::uint32_t>(gangs.size()));
  for (const GangRecord& g : gangs) w.put_u64(static_cast<std::uint64_t>(g.cash));
  if (c.version >= 5) {
    for (const GangRecord& g : gangs) w.put_str8(g.name);
  }
}

bool read_hdr_block(SaveReader& r, SaveLoadContext& c) {
  const std::uint32_t count = r.u32();
  if (!r.ok() || count != c.world.gangs.size()) return false;
  c.gang_cash.clear();
  c.gang_names.clear();
  for (std::uint32_t i = 0; i < count; ++i) c.gang_cash.push_back(static_cast<std::int64_t>(r.u64()));
  if (c.version >= 5) {
    for (std::uint32_t i = 0; i < count; ++i) c.gang_names.push_back(r.str8());
  }
  return r.ok();
}

void write_entities_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<Entity>& list = c.world.entities.entities;
  const std::uint32_t version = c.version;
  if (version >= 2) {
    std::uint32_t created = 0;
    for (const Entity& e : list) {
      if (e.entity_class > 253) ++created;
    }
    w.put_u32(created);
    for (const Entity& e : list) {
      if (e.entity_class <= 253) continue;
      if (version >= 5) {
        w.put_u8(e.entity_class);
        w.put_u8(e.subtype);
      }
      w.put_u32(e.tag);
      w.put_i32(e.gang);
      w.put_u16(e.motion);
      w.put_bytes(e.stats.data(), 3);
      w.put_u16(e.wage);
      if (version >= 10) w.put_u32(e.ability_bytes);
    }
  }
  w.put_u32(static_cast<std::uint32_t>(list.size()));
  for (const Entity& e : list) {
    w.put_u16(e.x);
    w.put_u16(e.y);
    w.put_u8(e.sub_x);
    w.put_u8(e.sub_y);
    w.put_u8(e.facing);
    w.put_u8(e.frame);
    w.put_u8(e.frame_timer);
    w.put_u8(e.sprite_action);
    w.put_u8(e.body_state);
    if (version >= 2) {
      w.put_bool(e.alive != 0);
      w.put_u16(e.wage);
      w.put_i32(e.gang);
    }
    if (version >= 3) w.put_u32(e.carried_cash);
    if (version >= 4) {
      w.put_u16(e.notoriety);
      w.put_u8(e.loyalty_level);
      w.put_u8(person_flags(e));
      w.put_u8(0);
    }
  }
}

bool read_entities_block(SaveReader& r, SaveLoadContext& c) {
  const std::uint32_t version = c.version;
  c.entities_read = false;
  c.created_persons.clear();
  c.entity_states.clear();

  // The persons created during play.
  if (version >= 2) {
    const std::uint32_t created = r.u32();
    if (!r.ok() || created > kMaxCreatedPersons || created * created_record_size(version) > r.remaining()) {
      return false;
    }
    c.created_persons.reserve(created);
    for (std::uint32_t i = 0; i < created; ++i) {
      Entity e;
      e.category = kCategoryPerson;
      if (version >= 5) {
        e.entity_class = r.u8();
        e.subtype = r.u8();
      } else {
        e.entity_class = kClassHired;
        e.subtype = kOldCreatedSubtype;
      }
      e.tag = r.u32();
      e.gang = r.i32();
      e.motion = r.u16();
      r.bytes(e.stats.data(), 3);
      e.wage = r.u16();
      if (version >= 10) e.ability_bytes = r.u32();
      // The writer writes only these two classes and real gang indices.
      if (!r.ok() || e.entity_class < kClassSynthetic || !valid_gang(e.gang)) return false;
      c.created_persons.push_back(std::move(e));
    }
  }

  // The saved size of the store, which the live world must reach.
  const std::uint32_t saved = r.u32();
  if (!r.ok()) return false;
  StagedStore staged(c.world);
  reconcile(staged, c, saved);
  if (staged.list().size() != saved) {
    std::string detail =
        "entity count saved " + std::to_string(saved) + " vs live " + std::to_string(staged.list().size());
    const std::string text = starts_with(c.name, kNewCityPrefix)
                                 ? "REFUSED - save from an older city generator (" + detail + ")"
                                 : "REFUSED - " + detail;
    sim_log("load: %s", text.c_str());
    return false;
  }

  // The state of every entity.
  if (static_cast<std::uint64_t>(saved) * state_record_size(version) > r.remaining()) return false;
  c.entity_states.resize(saved);
  for (SaveLoadContext::EntityState& e : c.entity_states) {
    e.x = r.u16();
    e.y = r.u16();
    e.sub_x = r.u8();
    e.sub_y = r.u8();
    e.facing = r.u8();
    e.frame = r.u8();
    e.frame_timer = r.u8();
    e.sprite_action = r.u8();
    e.body_state = r.u8();
    if (version >= 2) {
      e.alive = r.bool8() ? 1 : 0;
      e.wage = r.u16();
      e.gang = r.i32();
    }
    if (version >= 3) e.carried_cash = r.u32();
    if (version >= 4) {
      e.notoriety = r.u16();
      e.loyalty_level = r.u8();
      e.person_flags = r.u8();
      r.u8();
    }
    if (!r.ok() || !valid_gang(e.gang)) return false;
  }
  c.saved_entities = saved;
  c.saved_categories.clear();
  c.saved_categories.reserve(saved);
  for (const Entity& e : staged.list()) c.saved_categories.push_back(e.category);
  c.entities_read = true;
  return true;
}

void install_entities_block(SaveLoadContext& c) {
  if (!c.entities_read) return;
  LiveStore live(c.world);
  const Reconciled done = reconcile(live, c, c.saved_entities);
  c.pre11_removed = done.pre11_removed;
  c.placeholder_index = done.placeholder_index;
  c.placeholder_count = done.placeholder_count;

  const std::uint32_t version = c.version;
  std::vector<Entity>& list = c.world.entities.entities;
  const std::size_t n = std::min(list.size(), c.entity_states.size());
  for (std::size_t i = 0; i < n; ++i) {
    const SaveLoadContext::EntityState& s = c.entity_states[i];
    Entity& e = list[i];
    c.world.entities.set_place(e, s.x, s.y, s.sub_x, s.sub_y);
    e.facing = s.facing;
    e.frame = s.frame;
    e.frame_timer = s.frame_timer;
    e.sprite_action = s.sprite_action;
    e.body_state = s.body_state;
    if (version >= 2) {
      e.alive = s.alive;
      e.wage = s.wage;
      e.gang = s.gang;
    }
    if (version >= 3) e.carried_cash = s.carried_cash;
    if (version >= 4) {
      e.notoriety = s.notoriety;
      e.loyalty_level = s.loyalty_level;
      e.wanted = s.person_flags & 1;
      e.captive_flag = (s.person_flags >> 1) & 1;
      e.held = (s.person_flags >> 2) & 1;
      e.escort_id = 0;
    }
  }
  // The records were written in place: the tick's row of their state is
  // read again.
  c.world.entities.sync_hot();
  c.created_persons = {};
  c.entity_states = {};
}

void install_header_values(SaveLoadContext& c) {
  World& world = c.world;
  for (std::size_t g = 0; g < world.gangs.size() && g < c.gang_cash.size(); ++g) world.gangs[g].cash = c.gang_cash[g];
  if (c.version >= 5) {
    for (std::size_t g = 0; g < world.gangs.size() && g < c.gang_names.size(); ++g) {
      if (!c.gang_names[g].empty()) world.gangs[g].name = c.gang_names[g];
    }
  }
  world.week = c.week;
  world.outcome = c.outcome;
  if (c.version >= 62) {
    world.set_economy_percent(c.economy_percent);
    world.set_opponents(c.opponents);
    world.economy_band = c.economy_band;
    world.starting_cash = static_cast<std::int32_t>(c.starting_cash);
    world.starting_crew = c.starting_crew;
  }

  // Only the position within the week is restored, scaled to the live week.
  std::uint64_t t = c.ticks_into_week;
  const std::uint64_t live_length = world.week_length;
  const std::uint64_t saved_length = c.week_length;
  if (saved_length != 0 && live_length != 0 && saved_length != live_length) t = t * live_length / saved_length;
  if (live_length != 0 && t >= live_length) t = live_length - 1;
  // A freshly built world's clock may stand before that position; it moves
  // on to it, so the week start never lies beyond the clock (where the week
  // would never end).
  if (world.clock.ticks < t) world.clock.ticks = t;
  world.week_start = world.clock.ticks - t;

  // The systems are bound to the restored store after the last block.
  for (Entity& e : world.entities.entities) e.misc_byte_l = 0;
}

}  // namespace vyr::core
