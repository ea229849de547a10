/*
 * Saves and restores optional details of persons, orders and map cells, mostly as sparse lists
 * that hold the entries differing from a default. Readers check the entries and collect them in
 * c.stage_v68_v79 without changing the world. Because an absent entry means the default,
 * installers reset the field across the store first and then apply the staged entries. They decide
 * by c.version alone whether a block was present, so the matching reader must have succeeded
 * before they run. Older streams keep the field, clear it or, for team names, get generated
 * values.
 */
#include <algorithm>

#include "save/block_checks.h"
#include "save/order_field_lists.h"
#include "save/save_blocks.h"
#include "save/shared_records.h"

#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kSubtypeLieutenant = 28;
// Counted in bytes, and checked by the writer and the reader alike.
constexpr std::size_t kMaxTeamName = 50;
constexpr std::uint8_t kNoNickname = 255;
// Marks an unset coordinate, and also an unset setup_byte or setup_word of an order.
constexpr std::uint16_t kNoCell = 0xFFFF;
constexpr std::uint8_t kFillerByte = 0xFF;
constexpr std::uint8_t kGangMaskLimit = 16;  // a reported mask holds gangs 0 to 3

bool is_person(const Entity& e) { return e.category == kCategoryPerson; }

// Whether the entity at the index of the store the load makes is a person.
bool saved_person(const SaveLoadContext& c, std::size_t index) {
  // An index beyond the staged categories counts as no person, so the callers refuse it.
  return index < c.saved_categories.size() && c.saved_categories[index] == kCategoryPerson;
}

}  // namespace

// ---------------------------------------------------------------- "v68"

void write_v68_block(SaveWriter& w, const SaveWriteContext& c) {
  // Role 0 is left out, since the installer gives it to persons who have no entry.
  write_sparse_persons(w, c.world.entities.entities, [](const Entity& e) { return is_person(e) && e.role != 0; },
                       [&](const Entity& e) { w.put_u16(e.role); });
}

bool read_v68_block(SaveReader& r, SaveLoadContext& c) {
  Stage68To79& s = c.stage_v68_v79;
  s.ranks.clear();
  // Each entry takes six bytes: four for the index and two for the role.
  return read_sparse_persons(r, c.saved_entities, 4 + 2, [&](std::size_t index) {
    const std::uint16_t rank = r.u16();
    if (!r.ok() || !saved_person(c, index)) return false;
    s.ranks.emplace_back(static_cast<std::uint32_t>(index), rank);
    return true;
  });
}

void install_v68_block(SaveLoadContext& c) {
  // With an older stream the roles already in the world stay as they are.
  if (c.version < 68) return;
  std::vector<Entity>& list = c.world.entities.entities;
  for (Entity& e : list) {
    // Entities of other categories keep their role, because the block lists persons alone.
    if (is_person(e)) e.role = 0;
  }
  for (const auto& [index, rank] : c.stage_v68_v79.ranks) {
    // Index and category are tested again, this time against the live list and not the staged
    // categories.
    if (index < list.size() && is_person(list[index])) list[index].role = rank;
  }
}

// ---------------------------------------------------------------- "v70"

void write_v70_block(SaveWriter& w, const SaveWriteContext& c) {
  write_sparse_persons(w, c.world.entities.entities,
                       [](const Entity& e) { return is_person(e) && !e.team_name.empty(); },
                       [&](const Entity& e) {
                         // A longer name is cut: 60 bytes are stored as the first 50, which also
                         // keeps the length within one byte.
                         const std::size_t length = std::min(e.team_name.size(), kMaxTeamName);
                         w.put_u8(static_cast<std::uint8_t>(length));
                         w.put_bytes(e.team_name.data(), length);
                       });
}

bool read_v70_block(SaveReader& r, SaveLoadContext& c) {
  Stage68To79& s = c.stage_v68_v79;
  s.team_names.clear();
  // Five bytes is the smallest entry, an index and a length of 0; the name itself comes on top.
  return read_sparse_persons(r, c.saved_entities, 4 + 1, [&](std::size_t index) {
    const std::uint8_t length = r.u8();
    // The length is compared with the bytes left before the string is built and filled, so a
    // truncated stream is refused here.
    if (!r.ok() || length > kMaxTeamName || !saved_person(c, index) || length > r.remaining()) return false;
    std::string name(length, '\0');
    r.bytes(name.data(), length);
    if (!r.ok()) return false;
    s.team_names.emplace_back(static_cast<std::uint32_t>(index), std::move(name));
    return true;
  });
}

void install_v70_block(SaveLoadContext& c) {
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  if (c.version < 70) {
    // Older streams kept no team names: every lieutenant gets his own.
    for (Entity& e : list) {
      // A lieutenant who already has a name keeps it, and persons of other subtypes get none.
      if (is_person(e) && e.subtype == kSubtypeLieutenant && e.team_name.empty()) e.team_name = world.team_name(e);
    }
    return;
  }
  // An entity without an entry had no name when saved, so any name it has now must go.
  for (Entity& e : list) e.team_name.clear();
  for (auto& [index, name] : c.stage_v68_v79.team_names) {
    // The names are moved out of the stage, so this can be done once per load.
    if (index < list.size() && is_person(list[index])) list[index].team_name = std::move(name);
  }
}

// ---------------------------------------------------------------- "v75"

void write_v75_block(SaveWriter& w, const SaveWriteContext& c) {
  // 255 means no nickname, which is why such persons need no entry.
  write_sparse_persons(w, c.world.entities.entities,
                       [](const Entity& e) { return is_person(e) && e.nickname_index != kNoNickname; },
                       [&](const Entity& e) { w.put_u8(e.nickname_index); });
  // The filler closes the block, one byte per register entry, and the reader must consume it to
  // stay aligned with what follows.
  write_register_filler(w, saved_register_count(c.world), 1, kFillerByte);
}

bool read_v75_block(SaveReader& r, SaveLoadContext& c) {
  Stage68To79& s = c.stage_v68_v79;
  s.nicknames.clear();
  // Any byte value is accepted; a stored 255 has the same effect as no entry.
  const bool ok = read_sparse_persons(r, c.saved_entities, 4 + 1, [&](std::size_t index) {
    const std::uint8_t nickname = r.u8();
    if (!r.ok()) return false;
    s.nicknames.emplace_back(static_cast<std::uint32_t>(index), nickname);
    return true;
  });
  // The filler is read just when the list succeeded, as a failed list leaves the stream position
  // meaningless.
  return ok && read_register_filler(r, c.business.register_count, 1);
}

void install_v75_block(SaveLoadContext& c) {
  if (c.version < 75) return;
  std::vector<Entity>& list = c.world.entities.entities;
  for (Entity& e : list) e.nickname_index = kNoNickname;
  for (const auto& [index, nickname] : c.stage_v68_v79.nicknames) {
    if (index < list.size()) list[index].nickname_index = nickname;
  }
}

// ---------------------------------------------------------------- "v76"

void write_v76_block(SaveWriter& w, const SaveWriteContext& c) {
  // One set coordinate is enough to store both, so a half-set pair such as 5 and 0xFFFF comes back
  // unchanged.
  write_sparse_persons(w, c.world.entities.entities,
                       [](const Entity& e) { return e.cell_b_x != kNoCell || e.cell_b_y != kNoCell; },
                       [&](const Entity& e) {
                         w.put_u16(e.cell_b_x);
                         w.put_u16(e.cell_b_y);
                       });
}

bool read_v76_block(SaveReader& r, SaveLoadContext& c) {
  Stage68To79& s = c.stage_v68_v79;
  s.centres.clear();
  // Eight bytes per entry: the index and two 16-bit coordinates.
  return read_sparse_persons(r, c.saved_entities, 4 + 4, [&](std::size_t index) {
    Stage68To79::Centre centre;
    centre.index = static_cast<std::uint32_t>(index);
    centre.x = r.u16();
    centre.y = r.u16();
    if (!r.ok()) return false;
    s.centres.push_back(centre);
    return true;
  });
}

void install_v76_block(SaveLoadContext& c) {
  if (c.version < 76) return;
  std::vector<Entity>& list = c.world.entities.entities;
  // Both coordinates go back to the unset mark, so a centre cleared before saving does not
  // reappear.
  for (Entity& e : list) {
    e.cell_b_x = kNoCell;
    e.cell_b_y = kNoCell;
  }
  for (const Stage68To79::Centre& centre : c.stage_v68_v79.centres) {
    if (centre.index >= list.size()) continue;
    list[centre.index].cell_b_x = centre.x;
    list[centre.index].cell_b_y = centre.y;
  }
}

// ---------------------------------------------------------------- "v77"

void write_v77_block(SaveWriter& w, const SaveWriteContext& c) {
  // An order with both fields at 0xFFFF is skipped; if either is set, both are written, each as 16
  // bits.
  write_order_field_lists(
      w, c.world, [](const Order& o) { return o.setup_byte != kNoCell || o.setup_word != kNoCell; },
      [&](const Order& o) {
        w.put_u16(o.setup_byte);
        w.put_u16(o.setup_word);
      });
}

bool read_v77_block(SaveReader& r, SaveLoadContext& c) {
  using CellPair = Stage68To79::CellPair;
  OrderFieldLists<CellPair> lists;
  const bool ok = read_order_field_lists(r, 4, lists, [](SaveReader& reader, CellPair& pair) {
    pair.first = reader.u16();
    pair.second = reader.u16();
    return true;
  });
  // Leaving here keeps a failed read from replacing any of the three staged lists.
  if (!ok) return false;
  Stage68To79& s = c.stage_v68_v79;
  // Copies the shared reader's entries into the stage's own entry type; install_v77_block converts
  // them back. Owner and position are carried along because they identify the order an entry
  // belongs to.
  const auto stage = [](const std::vector<OrderFieldEntry<CellPair>>& from, std::vector<Stage68To79::PairEntry>& to) {
    to.clear();
    to.reserve(from.size());
    for (const auto& e : from) to.push_back({e.owner, e.position, e.fields});
  };
  stage(lists.plans, s.plan_pairs);
  stage(lists.slots, s.slot_pairs);
  stage(lists.musters, s.muster_pairs);
  return true;
}

void install_v77_block(SaveLoadContext& c) {
  if (c.version < 77) return;
  using CellPair = Stage68To79::CellPair;
  const Stage68To79& s = c.stage_v68_v79;
  const auto entries = [](const std::vector<Stage68To79::PairEntry>& from) {
    std::vector<OrderFieldEntry<CellPair>> out;
    out.reserve(from.size());
    for (const auto& e : from) out.push_back({e.owner, e.position, e.pair});
    return out;
  };
  // The lists are filled by position and share one type, so the compiler would not notice two of
  // them being swapped.
  OrderFieldLists<CellPair> lists{entries(s.plan_pairs), entries(s.slot_pairs), entries(s.muster_pairs)};
  // The pair's order follows the writer: first is setup_byte, second is setup_word.
  apply_order_field_lists(c, lists, [](Order& o, const CellPair& pair) {
    o.setup_byte = pair.first;
    o.setup_word = pair.second;
  });
}

// ---------------------------------------------------------------- "v78"

void write_v78_block(SaveWriter& w, const SaveWriteContext& c) {
  const std::vector<std::uint32_t>& hoods = c.world.hood_ids;
  w.put_u32(static_cast<std::uint32_t>(hoods.size()));
  // The world keeps one-based ids but this block stores indices: id 7 is written as 6, and the
  // reader adds the one back.
  for (const std::uint32_t id : hoods) w.put_u32(id - 1);
}

bool read_v78_block(SaveReader& r, SaveLoadContext& c) {
  Stage68To79& s = c.stage_v68_v79;
  s.minted_hoods.clear();
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > c.saved_entities || !stream_holds(r, count, 4)) return false;
  s.minted_hoods.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t index = r.u32();
    // With 10 saved entities 0 to 9 pass, which become ids 1 to 10.
    if (!r.ok() || index >= c.saved_entities) return false;
    s.minted_hoods.push_back(index + 1);
  }
  return true;
}

void install_v78_block(SaveLoadContext& c) {
  // Cleared for older streams too, which end with an empty list.
  c.world.hood_ids.clear();
  if (c.version >= 78) c.world.hood_ids = std::move(c.stage_v68_v79.minted_hoods);
}

// ---------------------------------------------------------------- "v79"

void write_v79_block(SaveWriter& w, const SaveWriteContext& c) {
  // Two lists follow each other, entities and then cells, and both leave out zero masks.
  write_sparse_persons(w, c.world.entities.entities, [](const Entity& e) { return e.reported_by != 0; },
                       [&](const Entity& e) { w.put_u8(e.reported_by); });
  write_sparse_cells(w, c.world.city_map(), [](const Cell& cell) { return cell.reported_mask != 0; },
                     [&](const Cell& cell) { w.put_u8(cell.reported_mask); });
}

bool read_v79_block(SaveReader& r, SaveLoadContext& c) {
  Stage68To79& s = c.stage_v68_v79;
  s.person_masks.clear();
  s.cell_masks.clear();
  // Shared by both lists so that they obey the same limit: 15 is accepted, 16 refused.
  const auto read_mask = [&](std::vector<std::pair<std::uint32_t, std::uint8_t>>& out, std::size_t index) {
    const std::uint8_t mask = r.u8();
    if (!r.ok() || mask >= kGangMaskLimit) return false;
    out.emplace_back(static_cast<std::uint32_t>(index), mask);
    return true;
  };
  // The && runs the cell list after the person list, in the order written, and skips it if the
  // first fails.
  return read_sparse_persons(r, c.saved_entities, 4 + 1,
                             [&](std::size_t index) { return read_mask(s.person_masks, index); }) &&
         read_sparse_cells(r, c.world.city_map(), 4 + 1,
                           [&](std::size_t index) { return read_mask(s.cell_masks, index); });
}

void install_v79_block(SaveLoadContext& c) {
  World& world = c.world;
  std::vector<Entity>& list = world.entities.entities;
  CellMap* map = world.city_map();
  // The resets come before the version test, so a load from an older stream starts with no
  // reported marks on entities or cells.
  for (Entity& e : list) e.reported_by = 0;
  if (map != nullptr) {
    for (Cell& cell : map->cells) cell.reported_mask = 0;
  }
  if (c.version < 79) return;
  for (const auto& [index, mask] : c.stage_v68_v79.person_masks) {
    if (index < list.size()) list[index].reported_by = mask;
  }
  // Without a map the staged cell masks have nowhere to go, but the entities' masks are already
  // applied.
  if (map == nullptr) return;
  for (const auto& [index, mask] : c.stage_v68_v79.cell_masks) {
    if (index < map->cells.size()) map->cells[index].reported_mask = mask;
  }
}

}  // namespace vyr::core
