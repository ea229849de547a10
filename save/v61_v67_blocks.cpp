/*
 * Saves and restores a run of versioned blocks, where a writer turns live world state into bytes,
 * a reader checks the bytes and parks them in c.stage_v61_v67, and an installer moves the parked
 * values into the world. The readers leave the world untouched, so a refused block changes nothing
 * there. An installer whose block is absent from an older stream keeps what the world has, clears
 * it or derives a substitute. The hire registers must be installed before the free pool, which may
 * be rebuilt from them. Flee requests and the news digest wait for the finishing step after the
 * systems' rebind.
 */
#include <algorithm>

#include "save/block_checks.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::int32_t kLastWinRule = 3;
constexpr std::uint8_t kFillerByte = 0xFF;
// Filler bytes 0 to 39 and 255 pass; 40 to 254 make the reader refuse the block.
constexpr std::uint8_t kFillerAcceptedBelow = 40;
// One bit for each of four gangs, so a mask of 15 names them all and 16 is out of range.
constexpr std::uint8_t kAllGangBits = 15;

std::uint32_t block_count(const CellMap* map) { return map != nullptr ? map->blocks_w * map->blocks_h : 0; }

// Reads a count of entity ids (each 1..live) capped by the live count.
bool read_ids(SaveReader& r, std::size_t live, std::vector<std::uint32_t>& out) {
  const std::uint32_t count = r.u32();
  // The count is checked before the reserve below, so a corrupt one cannot ask for a huge
  // allocation.
  if (!r.ok() || count > live || !stream_holds(r, count, 4)) return false;
  out.clear();
  out.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t id = r.u32();
    // Ids are one-based: with 10 live entities 1 to 10 pass, while 0 is refused because users of
    // the list subtract one to get an index.
    if (!r.ok() || id == 0 || id > live) return false;
    out.push_back(id);
  }
  return true;
}

void write_ids(SaveWriter& w, const std::vector<std::uint32_t>& ids) {
  w.put_u32(static_cast<std::uint32_t>(ids.size()));
  for (const std::uint32_t id : ids) w.put_u32(id);
}

// Who the free hire pool holds when the stream does not say: living persons
// without a gang that are register persons of the pool (class 248, named by
// tag in the hire-pool register) or synthetic accountants, lawyers and
// hoods, unless a gang's hire register lists them.
void rebuild_free_pool(World& world) {
  // Results are appended, so the caller empties pool_ids first, and hire_registers must already
  // hold their final content.
  const std::vector<Entity>& list = world.entities.entities;
  auto on_register = [&](std::uint32_t id) {
    return std::any_of(world.hire_registers.begin(), world.hire_registers.end(), [&](const auto& reg) {
      return std::find(reg.begin(), reg.end(), id) != reg.end();
    });
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Entity& e = list[i];
    if (e.category != kCategoryPerson || e.alive == 0 || e.gang >= 0) continue;
    bool pooled = false;
    if (e.entity_class == 248) {
      pooled = std::any_of(world.register_persons.begin(), world.register_persons.end(),
                           [&](const data::PersonImage& p) {
                             return p.group_mark != 0 && static_cast<std::uint32_t>(p.tag) == e.tag;
                           });
    } else if (e.entity_class == 254) {
      // Other subtypes of this class stay out, among them 28, the lieutenants.
      pooled = e.subtype == 26 || e.subtype == 27 || e.subtype == 29;
    }
    // The entity at index 0 has id 1.
    const auto id = static_cast<std::uint32_t>(i + 1);
    if (pooled && !on_register(id)) world.pool_ids.push_back(id);
  }
}

}  // namespace

// ---------------------------------------------------------------- "v61"

void write_v61_block(SaveWriter& w, const SaveWriteContext& c) {
  write_person_flags(w, c.world.entities.entities, [](const Entity& e) { return e.job_done; });
}

// The read flag is set after the whole array has passed, so the installer ignores a partly read
// one.
bool read_v61_block(SaveReader& r, SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  if (!read_person_flags(r, c.saved_entities, s.stood_down)) return false;
  s.stood_down_read = true;
  return true;
}

void install_v61_block(SaveLoadContext& c) {
  const Stage61To67& s = c.stage_v61_v67;
  if (c.version < 61 || !s.stood_down_read) return;
  std::vector<Entity>& list = c.world.entities.entities;
  // Entities past the end of the staged array get 0 instead of keeping an old flag.
  for (std::size_t i = 0; i < list.size(); ++i) list[i].job_done = i < s.stood_down.size() ? s.stood_down[i] : 0;
}

// ---------------------------------------------------------------- "v62"

void write_v62_block(SaveWriter& w, const SaveWriteContext& c) {
  const World& world = c.world;
  write_register_filler(w, saved_register_count(world), 1, kFillerByte);
  const auto& flee = world.orders.flee_requests;
  w.put_u32(static_cast<std::uint32_t>(flee.size()));
  // These are zero-based indices, unlike the ids that write_ids stores.
  for (const auto& [victim, threat] : flee) {
    w.put_u32(static_cast<std::uint32_t>(victim));
    w.put_u32(static_cast<std::uint32_t>(threat));
  }
  const GameSetup& rule = world.setup;
  // Clamping keeps the narrowing cast from wrapping: -1 is stored as 0, where a bare cast would
  // give 255.
  w.put_u8(static_cast<std::uint8_t>(std::clamp(rule.game_type, 0, 255)));
  w.put_u32(static_cast<std::uint32_t>(rule.short_game_territory));
  w.put_u64(static_cast<std::uint64_t>(rule.wealth_target));
  w.put_u32(static_cast<std::uint32_t>(rule.final_value));
  w.put_u32(rule.rule_word);
  const NewsDigest& d = world.news_digest;
  // A value of -1 travels as 0xFFFFFFFF, and the reader's cast back to a signed type restores it.
  w.put_u32(static_cast<std::uint32_t>(d.hall_gang));
  w.put_bool(d.race_flag != 0);
  w.put_u8(d.race_bits);
  w.put_u32(d.mayor);
  const CellMap* map = world.city_map();
  const std::uint32_t blocks = block_count(map);
  w.put_u32(blocks);
  // Without a map the count is 0 and the loop body, which dereferences map, does not run. A layer
  // shorter than the block count is padded with zeros, because the reader expects one byte per
  // block.
  for (std::uint32_t b = 0; b < blocks; ++b) w.put_u8(b < map->block_site_count.size() ? map->block_site_count[b] : 0);
}

bool read_v62_block(SaveReader& r, SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  const std::size_t live = c.saved_entities;
  // The filler is one byte per register entry; a writer that stored small
  // values there is read alike.
  const std::uint32_t registers = r.u32();
  // The count has to equal the one already in c.business, so the business data must be read before
  // this block.
  if (!r.ok() || registers != c.business.register_count || !stream_holds(r, registers, 1)) return false;
  for (std::uint32_t k = 0; k < registers; ++k) {
    const std::uint8_t b = r.u8();
    if (b != kFillerByte && b >= kFillerAcceptedBelow) return false;
  }
  const std::uint32_t flees = r.u32();
  if (!r.ok() || flees > live || !stream_holds(r, flees, 8)) return false;
  s.flee.clear();
  s.flee.reserve(flees);
  for (std::uint32_t k = 0; k < flees; ++k) {
    const std::uint32_t victim = r.u32();
    const std::uint32_t threat = r.u32();
    // An index equal to live is already out of range here, whereas read_ids accepts an id of that
    // value.
    if (!r.ok() || victim >= live || threat >= live) return false;
    s.flee.emplace_back(victim, threat);
  }
  s.rule = r.u8();
  s.block_target = r.u32();
  s.asset_target = static_cast<std::int64_t>(r.u64());
  s.week_limit = r.u32();
  s.rule_word = r.u32();
  // This check covers the five reads above; rules 0 to 3 are accepted.
  if (!r.ok() || s.rule > kLastWinRule) return false;
  s.hall_gang = static_cast<std::int32_t>(r.u32());
  s.race_flag = r.bool8() ? 1 : 0;
  s.race_bits = r.u8();
  s.mayor = r.u32();
  // A mayor of 0 passes, as does one equal to live, so the range is 0 to live and not that of an
  // index.
  if (!r.ok() || !valid_gang_index(s.hall_gang) || s.race_bits > kAllGangBits || s.mayor > live) return false;
  const CellMap* map = c.world.city_map();
  const std::uint32_t blocks = r.u32();
  // The layer is matched against the map already in the world, which must therefore be loaded
  // first and have the same block dimensions.
  if (!r.ok() || map == nullptr || blocks != block_count(map) || !stream_holds(r, blocks, 1)) return false;
  s.block_layer.resize(blocks);
  r.bytes(s.block_layer.data(), blocks);
  if (!r.ok()) return false;
  s.v62_read = true;
  return true;
}

// Installs just the win rule and the block layer; the flee pairs and digest values stay staged for
// finish_v61_v67_load.
void install_v62_block(SaveLoadContext& c) {
  const Stage61To67& s = c.stage_v61_v67;
  if (c.version < 62 || !s.v62_read) return;
  GameSetup& rule = c.world.setup;
  rule.game_type = s.rule;
  rule.short_game_territory = static_cast<std::int32_t>(s.block_target);
  rule.wealth_target = s.asset_target;
  rule.final_value = static_cast<std::int32_t>(s.week_limit);
  rule.rule_word = s.rule_word;
  if (CellMap* map = c.world.city_map()) map->block_site_count = s.block_layer;
}

// ---------------------------------------------------------------- "v63"

void write_v63_block(SaveWriter& w, const SaveWriteContext& c) {
  const OfficialDisposition& chief = c.world.city_values.chief;
  for (const std::uint8_t b : chief.bytes()) w.put_u8(b);
  w.put_u8(chief.bribed_by);
}

bool read_v63_block(SaveReader& r, SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  r.bytes(s.chief_bytes.data(), s.chief_bytes.size());
  s.chief_bribed_by = r.u8();
  if (!r.ok() || s.chief_bribed_by > kAllGangBits) return false;
  s.chief_read = true;
  return true;
}

void install_v63_block(SaveLoadContext& c) {
  const Stage61To67& s = c.stage_v61_v67;
  if (c.version < 63 || !s.chief_read) return;
  OfficialDisposition& chief = c.world.city_values.chief;
  chief.set_bytes(s.chief_bytes);
  chief.bribed_by = s.chief_bribed_by;
  // The block carries no value for this field, so it is reset and does not keep what the world
  // held before.
  chief.reported_by = 0;
}

// ---------------------------------------------------------------- "v64"

void write_v64_block(SaveWriter& w, const SaveWriteContext& c) {
  // The number of registers is not written; the reader relies on its staged array having as many
  // as the world.
  for (const auto& reg : c.world.hire_registers) write_ids(w, reg);
}

bool read_v64_block(SaveReader& r, SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  for (auto& reg : s.registers) {
    if (!read_ids(r, c.saved_entities, reg)) return false;
  }
  s.registers_read = true;
  return true;
}

void install_v64_block(SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  // Clearing comes before the version test, so older streams end with empty registers, which
  // rebuild_free_pool then searches.
  for (auto& reg : c.world.hire_registers) reg.clear();
  if (c.version < 64 || !s.registers_read) return;
  // The move empties the stage, so a second install would find nothing to restore.
  c.world.hire_registers = std::move(s.registers);
}

// ---------------------------------------------------------------- "v66"

void write_v66_block(SaveWriter& w, const SaveWriteContext& c) {
  write_ids(w, c.world.pool_ids);
  write_ids(w, c.world.removed_ids);
}

bool read_v66_block(SaveReader& r, SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  // The pool comes first in the stream, then the removed ids, matching the writer.
  if (!read_ids(r, c.saved_entities, s.pool) || !read_ids(r, c.saved_entities, s.removed)) return false;
  s.pools_read = true;
  return true;
}

void install_v66_block(SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  World& world = c.world;
  world.pool_ids.clear();
  world.removed_ids.clear();
  if (c.version < 66 || !s.pools_read) {
    // In this case removed_ids stays empty, and the pool is worked out from the entities and the
    // hire registers.
    rebuild_free_pool(world);
    return;
  }
  world.pool_ids = std::move(s.pool);
  // remove_entity takes an index, hence the subtraction: id 5 removes the entity at index 4.
  for (const std::uint32_t id : s.removed) world.remove_entity(id - 1);
}

// ---------------------------------------------------------------- "v67"

void write_v67_block(SaveWriter& w, const SaveWriteContext& c) {
  // Two complete arrays follow one another, flag a and then flag b, and the reader takes them in
  // that order.
  write_person_flags(w, c.world.entities.entities, [](const Entity& e) { return e.image_flag_a; });
  write_person_flags(w, c.world.entities.entities, [](const Entity& e) { return e.image_flag_b; });
}

bool read_v67_block(SaveReader& r, SaveLoadContext& c) {
  Stage61To67& s = c.stage_v61_v67;
  if (!read_person_flags(r, c.saved_entities, s.first_hiring) ||
      !read_person_flags(r, c.saved_entities, s.second_hiring)) {
    return false;
  }
  s.hiring_read = true;
  return true;
}

void install_v67_block(SaveLoadContext& c) {
  const Stage61To67& s = c.stage_v61_v67;
  std::vector<Entity>& list = c.world.entities.entities;
  if (c.version >= 67 && s.hiring_read) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i].image_flag_a = i < s.first_hiring.size() ? s.first_hiring[i] : 0;
      list[i].image_flag_b = i < s.second_hiring.size() ? s.second_hiring[i] : 0;
    }
    return;
  }
  // An older stream from week 0 leaves both flags as they are.
  if (c.week == 0) return;
  for (Entity& e : list) {
    // The whole && chain is the condition: a person of gang 2 with wage 50 gets 1, while gang -1
    // or wage 0 gives 0. Category, gang and wage must be restored before this runs.
    e.image_flag_a = e.category == kCategoryPerson && e.gang >= 0 && e.wage != 0 ? 1 : 0;
    e.image_flag_b = 0;
  }
}

// ------------------------------------------------- after the systems' rebind

void finish_v61_v67_load(SaveLoadContext& c) {
  // Must run after install_v66_block, since it walks the world's removed_ids and not the staged
  // list.
  const Stage61To67& s = c.stage_v61_v67;
  World& world = c.world;
  // The motion lists came back after the removals: take the removed out of
  // the order and movement systems again.
  if (c.version >= 66 && s.pools_read) {
    for (const std::uint32_t id : world.removed_ids) {
      world.orders.clear_orders(id - 1);
      world.movement.cancel_walk(id - 1);
    }
  }
  if (c.version < 62 || !s.v62_read) return;
  // The pairs are appended to the existing requests, so a second call would enter them twice.
  for (const auto& [victim, threat] : s.flee) world.orders.flee_requests.emplace_back(victim, threat);
  NewsDigest::restore(world.news_digest, world, s.hall_gang, s.race_flag, s.race_bits, s.mayor);
}

}  // namespace vyr::core
