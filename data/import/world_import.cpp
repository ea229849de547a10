// Importing a decoded 1998 file into the World. Everything the file holds
// is decoded first; only when the map has been read does the World change,
// so a refused file leaves it exactly as it was.

#include "data/import/world_import.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "core/world/world.h"
#include "data/import/economy_section.h"
#include "data/import/gang_sections.h"
#include "data/import/import_sections.h"
#include "data/import/original_map.h"
#include "data/import/section15.h"
#include "data/import/section22.h"
#include "data/import/section2_scan.h"
#include "data/import/section5.h"
#include "data/import/sections10_14.h"
#include "data/import/small_sections.h"

namespace vyr::core {

namespace {

using data::DatSection;
using data::PersonImage;

// These subtypes equal the unit kind numbers of the file, which lets the entity builders use a
// kind as a subtype directly.
constexpr std::uint8_t kLeaderSubtype = 31;
constexpr std::uint8_t kLieutenantSubtype = 28;
constexpr std::uint8_t kManSubtype = 29;
constexpr std::uint8_t kAccountantSubtype = 26;
constexpr std::uint8_t kLawyerSubtype = 27;

// A single -1 is enough to make the cell unset, and the import drops such units.
bool cell_set(const PersonImage& p) { return p.cell_x != -1 && p.cell_y != -1; }

// Four bytes as one little-endian word.
std::uint32_t le_word(const std::uint8_t* b) {
  // Each byte is widened before its shift, so a top byte of 128 or more does not run into the sign
  // bit of an int. The bytes 1, 2, 0, 0 give 513.
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Points into the caller's sections, so it holds only as long as they do; null means that the file
// has no such section.
const std::vector<std::uint8_t>* first_payload(const std::vector<DatSection>& sections, std::uint8_t type) {
  const DatSection* s = data::find_first_section(sections, type);
  return s != nullptr ? &s->payload : nullptr;
}

// A section-5 unit as an entity: its head, the gang it names and its
// second cell, the centre of the influence it sways.
Entity section5_entity(const PersonImage& p) {
  Entity e;
  copy_image_head(e, p);
  e.frame_timer = 0;  // section 5 keeps no timer byte
  e.subtype = p.kind;
  e.entity_class = 5;
  // Kind 24 is the one kind from section 5 that does not become a person.
  e.category = p.kind == 24 ? 0 : kCategoryPerson;
  e.gang = p.gang;
  copy_gang_bytes(e, p);
  // The cast turns a stored -1 into 65535.
  e.cell_b_x = static_cast<std::uint16_t>(p.pair_b[0]);
  e.cell_b_y = static_cast<std::uint16_t>(p.pair_b[1]);
  return e;
}

bool section15_person_kind(std::uint8_t kind) {
  return kind == 11 || kind == 12 || (kind >= 16 && kind <= 22) || (kind >= 26 && kind <= 29) || kind == 36 ||
         kind == 31;
}

// Sorts a unit into vehicle, person or category 3 by its kind. Kind 13 is a vehicle here while
// kind 12 is a person, so the two compact kinds part ways.
Entity section15_entity(const PersonImage& p) {
  Entity e;
  copy_image_head(e, p);
  e.subtype = p.kind;
  e.entity_class = 15;
  // Any gang number outside 0 to 3 becomes -1, so later code can use a nonnegative gang as an
  // index.
  e.gang = p.gang >= 0 && p.gang <= 3 ? p.gang : -1;
  copy_first_stats(e, p);
  e.ability_bytes = le_word(p.extra4.data());
  if (p.kind >= 17 && p.kind <= 20) e.character_kind = p.body_a;
  if (p.kind == 8 || p.kind == 9 || p.kind == 13) {
    e.category = kCategoryVehicle;
    e.parked = p.compact_bit0;  // the car starts out parked
  } else if (section15_person_kind(p.kind)) {
    e.category = kCategoryPerson;
    // A kind-31 unit in this section enters as a lieutenant; the gang leaders are made from the
    // gang images in import_original.
    if (p.kind == 31) e.subtype = kLieutenantSubtype;
    e.apply_person_image(p);
    // Set after apply_person_image, so that nothing it writes can replace these two values.
    e.expected_wage = 0;
    e.imported_person = 1;
  } else {
    e.category = 3;
  }
  copy_gang_bytes(e, p);
  // Without mask bits patrol_area stays null. The area is held by a shared pointer, so copies of
  // the entity share one set of bits.
  if (!p.area_bits.empty()) {
    auto area = std::make_shared<Entity::PatrolArea>();
    area->width = p.area_width;
    area->height = p.area_height;
    area->bits = p.area_bits;
    e.patrol_area = std::move(area);
  }
  return e;
}

// The office records of the map header: two records of (x, y, two bytes)
// and three further cells, each only as far as the header reaches.
struct Offices {
  OfficeRecord a, b;
  CellPos c, d, e;
};

Offices read_offices(const std::vector<std::uint8_t>& h) {
  // Low byte first: 0x2C followed by 0x01 gives 300. The lambda does no bounds check, so each use
  // must test the size beforehand.
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(h[at] | h[at + 1] << 8); };
  auto record = [&](std::size_t at, OfficeRecord& r) {
    // A header that ends before the coordinates leaves the record at its defaults.
    if (h.size() < at + 4) return;
    r.x = u16(at);
    r.y = u16(at + 2);
    // When the coordinates are there but the two bytes behind them are not, both bytes become 48.
    r.byte_a = h.size() >= at + 6 ? h[at + 4] : 48;
    r.byte_b = h.size() >= at + 6 ? h[at + 5] : 48;
  };
  Offices o;
  record(102, o.a);
  record(108, o.b);
  if (h.size() >= 118) {
    // Cell c ends at byte 117, hence the size test of 118. Cell d is not stored apart but repeats
    // office b, and bytes 118 and 119 are passed over before cell e.
    o.c = {u16(114), u16(116)};
    o.d = {o.b.x, o.b.y};
  }
  if (h.size() >= 124) o.e = {u16(120), u16(122)};
  return o;
}

// The gang's two lieutenant lists by tag: the first list's records, then
// the second's.
void keep_lieutenant_lists(std::array<std::vector<std::uint32_t>, 2>& lists, const data::GangImage& gi) {
  // The stored count is capped by the list's real length. With five lieutenants, a count of 2
  // splits them 2 and 3, and a count of 9 puts all five in the first list.
  const std::size_t first = std::min<std::size_t>(gi.first_list_count, gi.lieutenants.size());
  for (std::size_t i = 0; i < gi.lieutenants.size(); ++i) {
    lists[i < first ? 0 : 1].push_back(static_cast<std::uint32_t>(gi.lieutenants[i].tag));
  }
}

// The ids in lieutenants keep the order of gi.lieutenants, zeros for failed additions included,
// because LieutenantMan::owner is an index into that list. The kind28s join the gang but stay out
// of this index, so no man can name one as his commander through it.
void add_gang_men(World& world, std::size_t g, const data::GangImage& gi) {
  std::vector<std::uint32_t> lieutenants;
  for (const PersonImage& p : gi.lieutenants) lieutenants.push_back(world.add_image_member(p, kLieutenantSubtype, g));
  for (const PersonImage& p : gi.kind28s) world.add_image_member(p, kLieutenantSubtype, g);
  for (const PersonImage& p : gi.men_list) world.add_image_member(p, kManSubtype, g);
  for (const data::LieutenantMan& lm : gi.lieutenant_men) {
    const std::uint32_t id = world.add_image_member(lm.man, kManSubtype, g);
    // An id is the entity's position plus one and 0 means that none was made, hence the test
    // before id - 1. An owner beyond the list leaves the man's commander as it was.
    if (id != 0 && lm.owner < lieutenants.size()) world.entities.entities[id - 1].commander = lieutenants[lm.owner];
  }
}

// Where two records reach the same cell the later one wins, so section 15's records, which are
// collected behind section 5's, override them.
void apply_cell_records(CellMap& map, const std::vector<PersonImage>& records) {
  for (const PersonImage& r : records) {
    Cell* cell = map.cell_at(static_cast<std::uint16_t>(r.cell_x), static_cast<std::uint16_t>(r.cell_y));
    if (cell == nullptr) continue;
    // A cell that names an anchor passes the record on to it, one step only; 0xFFFF in both fields
    // means that the cell stands for itself.
    if (cell->anchor_x != 0xFFFF || cell->anchor_y != 0xFFFF) {
      cell = map.cell_at(cell->anchor_x, cell->anchor_y);
      if (cell == nullptr) continue;
    }
    cell->independent = 1;
    cell->influence = r.like;
    cell->resentment = r.fear;
    cell->control = r.loyalty;
    // The stored number is one too high: 3 means gang 2, and 0 gives -1, which leaves the
    // protector alone.
    const int gang = static_cast<int>(r.core_b40) - 1;
    if (gang >= 0 && gang <= 3) {
      cell->protector_gang = static_cast<std::uint8_t>(gang);
      cell->protection_level = 1;
    }
  }
}

// Marks holders first and managers second. Managers are looked up among the entities, so the unit
// lists and gang members must already be in the World, and the standings come from the map already
// moved in.
void apply_overlay(World& world, CellMap& map) {
  const data::OriginalGangs& gangs = world.image.gangs;
  const std::size_t count = world.gangs.size();
  for (const data::CellOverlay& r : world.image.overlay.records) {
    if (!r.has_holder) continue;
    int gang = -1;
    for (const data::GangImage& gi : gangs.gangs) {
      // A holder is matched by its leader's tag, and the gang number then comes from byte_872, not
      // from the position in the list.
      if (static_cast<std::uint32_t>(gi.leader_unit.tag) == r.holder_id) {
        gang = gi.byte_872;
        break;
      }
    }
    if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= count) continue;
    Cell* cell = map.cell_at(r.x, r.y);
    // Unlike apply_cell_records, this skips a cell that names an anchor and does not follow it.
    if (cell == nullptr || cell->anchor_x != 0xFFFF) continue;
    cell->protector_gang = static_cast<std::uint8_t>(gang);
    // Standings are kept per block, so the cell coordinates are divided by the block size.
    const std::uint8_t* standing = map.standing_at(r.x / kBlockCells, r.y / kBlockCells);
    cell->protection_level = standing != nullptr ? standing[gang] : 0;
    // Adds one bit per gang without clearing the others: gang 2 sets the value 4.
    cell->known_mask = static_cast<std::uint8_t>(cell->known_mask | 1u << gang);
  }
  for (const data::CellOverlay& r : world.image.overlay.records) {
    if (!r.has_manager) continue;
    Cell* cell = map.cell_at(r.x, r.y);
    if (cell == nullptr || cell->anchor_x != 0xFFFF) continue;
    const std::uint8_t cls = cell->site_class;
    // A manager is taken over only on these four site classes; other cells keep their owner.
    if (cls != 4 && cls != 5 && cls != 8 && cls != 12) continue;
    const std::vector<Entity>& all = world.entities.entities;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Entity& e = all[i];
      if (e.category != kCategoryPerson || e.tag != r.manager_tag) continue;
      // The first person with the tag settles the matter. If that one is not a lieutenant of class
      // 6 to 9 with a gang, the cell gets no manager, even if a later person shares the tag.
      if (e.subtype == kLieutenantSubtype && e.entity_class >= 6 && e.entity_class <= 9 && e.gang >= 0) {
        cell->owner_gang = static_cast<std::int8_t>(e.gang);
        cell->manager_id = static_cast<std::uint32_t>(i + 1);
      }
      break;
    }
  }
}

// Relations of gang g from its image's level, second-level and stance words.
void apply_relations(World& world, std::size_t g, const data::GangImage& gi) {
  // One value per stance level, in steps of 33; the clamp to 4 below keeps the index inside the
  // table.
  static constexpr std::array<std::uint8_t, 5> kAttitude{106, 139, 172, 205, 238};
  GangRecord& rec = world.gangs[g];
  const std::size_t n = world.gangs.size();
  auto byte_of = [&](std::size_t entry, std::size_t h) {
    // Each word packs one byte per gang, gang 0 in the lowest: 0x00040201 gives 1, 2, 4 and 0 for
    // gangs 0 to 3.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(gi.values_b[entry]) >> (8 * h));
  };
  for (std::size_t h = 0; h < 4; ++h) {
    const std::uint8_t level = std::min<std::uint8_t>(byte_of(0, h), 4);
    rec.stance[h] = level;
    rec.stance_start[h] = std::min<std::uint8_t>(byte_of(1, h), 4);
    rec.stance_weight[h] = byte_of(3, h);
    // The gang's entry for itself gets stance values but no hostility and no matrix cell.
    if (h == g) continue;
    rec.hostility[h] = kAttitude[level];
    rec.hostility_start[h] = 0;
    if (world.stance_matrix.size() == n * n && h < n) {
      // Turns levels 0 to 4 into 2 down to -2. The size test guards the flat index, since the
      // matrix must be n by n for it to hold.
      world.stance_matrix[g * n + h] = static_cast<std::int8_t>(2 - level);
    }
  }
  // Has to come after import_original empties goods, or the figure would be lost.
  rec.goods.delivered = gi.value_196;
  ArmouryRow& row = world.armoury[g];
  // Maps the file's order onto armoury columns: values_a[0] goes to column 7 and values_a[3] to
  // column 6. Columns 3 and 4 are not written here.
  static constexpr std::array<std::size_t, 6> kSlots{7, 0, 1, 6, 2, 5};
  for (std::size_t k = 0; k < kSlots.size(); ++k) row[kSlots[k]] = gi.values_a[k];
}

}  // namespace

// Decodes everything but the map and the economy section into one result and takes no World, which
// is what allows import_original to refuse a file without side effects. A section that is absent
// leaves its part of the result at the defaults. The block dimensions must come from the parsed
// map, because sections 3 and 13 are decoded by them.
OriginalImport import_original_sections(const std::vector<DatSection>& sections, std::uint32_t blocks_across,
                                        std::uint32_t blocks_down, std::uint8_t dialect) {
  OriginalImport out;
  data::OriginalImage& im = out.image;
  out.gangs_decoded = data::import_original_gangs(sections, dialect, out.gang_records, im.gangs);

  if (const auto* p = first_payload(sections, 25)) out.scenario_header = data::read_scenario_header(*p);
  if (const auto* p = first_payload(sections, 0)) data::read_block0(*p, im);

  if (const auto* p = first_payload(sections, 3)) im.planes = data::decode_original_section3(*p, blocks_across, blocks_down);
  if (const auto* p = first_payload(sections, 4)) im.mask_pairs = data::decode_original_section4(*p);
  if (const auto* p = first_payload(sections, 11)) data::read_block11(*p, im);
  if (const auto* p = first_payload(sections, 13)) {
    im.names = data::decode_original_section13(*p, blocks_across, blocks_down);
  }
  if (const auto* p = first_payload(sections, 14)) im.section14 = data::decode_original_section14(*p, dialect);
  if (const auto* p = first_payload(sections, 16)) im.section16_ok = data::decode_original_section16(*p, im.section16);
  if (const auto* p = first_payload(sections, 18)) im.section18 = data::decode_original_section18(*p, dialect);
  if (const auto* p = first_payload(sections, 19)) {
    im.section19_ok = data::decode_original_section19(*p, im.section19_counts);
  }
  if (const auto* p = first_payload(sections, 20)) {
    const data::CountedSection c = data::read_section20_count(*p);
    im.section20_count = c.count;
    im.section20_ok = c.ok;
  }
  if (const auto* p = first_payload(sections, 21)) {
    const data::CountedSection c = data::read_section21_count(*p);
    im.section21_count = c.count;
    im.section21_ok = c.ok;
  }
  if (const auto* p = first_payload(sections, 22)) im.section22 = data::decode_original_section22(*p, dialect);
  if (const auto* p = first_payload(sections, 23)) im.block23 = data::read_block23(*p);
  if (const auto* p = first_payload(sections, 10)) im.section10 = data::decode_original_section10(*p, dialect);

  // The overlay is read for dialect 0 alone and needs the map section beside section 12. The last
  // section 2 is used, the same one import_original parses.
  if (dialect == 0) {
    const auto* s12 = first_payload(sections, 12);
    const DatSection* s2 = data::find_last_section(sections, 2);
    if (s12 != nullptr && s2 != nullptr) im.overlay = data::read_section12_overlay(*s12, s2->payload);
  }

  if (const auto* p = first_payload(sections, 5)) {
    data::OriginalSection5 s5 = data::decode_original_section5(*p, dialect);
    for (const PersonImage& u : s5.units) {
      if (cell_set(u)) out.section5_entities.push_back(section5_entity(u));
    }
    for (PersonImage& k : s5.kind15s) {
      if (cell_set(k)) out.cell_records.push_back(std::move(k));
    }
    out.routed = std::move(s5.routed);
    out.groups = std::move(s5.groups);
    out.group_members = std::move(s5.group_members);
    out.people = std::move(s5.gang_people);
    // The men are placed behind the gang people, so the joined list keeps that order.
    out.people.insert(out.people.end(), std::make_move_iterator(s5.men.begin()), std::make_move_iterator(s5.men.end()));
    out.section5_ok = s5.ok;
    im.kind32_ok = s5.kind32.has_value();
    im.kind32_value = s5.kind32_value;
    im.kind32 = std::move(s5.kind32);
  }

  if (const auto* p = first_payload(sections, 15)) {
    data::OriginalUnitList list = data::decode_original_section15(*p, dialect);
    for (PersonImage& u : list.units) {
      if (!cell_set(u)) continue;
      // Kind 15 describes a cell and not a unit, so it joins the cell records. Kinds below 8 are
      // dropped.
      if (u.kind == 15) {
        out.cell_records.push_back(std::move(u));
      } else if (u.kind >= 8) {
        out.section15_entities.push_back(section15_entity(u));
      }
    }
    out.section15_ok = list.ok;
  }
  return out;
}

// Returns false only when the map section is absent or does not parse. Faults in other sections do
// not refuse the file; their data is passed over or left at the defaults. The numbered steps
// depend on their order, since later ones use the map, ids and records set by earlier ones.
bool import_original(World& world, const std::vector<DatSection>& sections, std::uint8_t dialect) {
  // 1. The map section; without it nothing changes.
  const DatSection* s2 = data::find_last_section(sections, 2);
  if (s2 == nullptr) return false;

  // Every section is read before the World is touched.
  CellMap parsed = data::parse_original_map(s2->payload);
  if (parsed.valid == 0) return false;
  OriginalImport im = import_original_sections(sections, parsed.blocks_w, parsed.blocks_h, dialect);
  std::unique_ptr<EconomyModel> model;
  // The model is built ahead of the first change to the World and only handed over in step 16.
  if (const auto* p = first_payload(sections, 1)) model = data::make_economy_model(data::parse_economy_section(*p, dialect));
  const Offices offices = read_offices(s2->payload);

  // 2. The officials' offices.
  world.office_a = offices.a;
  world.office_b = offices.b;
  world.office_c = offices.c;
  world.office_d = offices.d;
  world.office_e = offices.e;

  // 3. What a previous game left in the tables the file fills.
  world.section4_flags.fill(0);
  // Some of these tables are filled below only if their section decoded, so without the clearing a
  // file lacking one would show the previous game's values.
  for (auto& rec : world.gang_five_values) rec.fill(0);
  world.section10_byte = 0;
  world.section18_value = 0;
  world.election_flag = 0;
  world.gang_image_values.fill(0);
  world.new_game = 0;
  world.car_targets_given = 0;
  world.load_hint = 0;
  world.landmarks.fill(CellPos{-1, -1});
  world.hood_used.fill(0);
  for (auto& row : world.peaks) row.fill(0);

  // 4, 5. The map moves in.
  if (world.has_map != 0) {
    *world.map = std::move(parsed);
  } else {
    world.map.emplace(std::move(parsed));
    world.has_map = 1;
  }
  // From here on only this reference is used, as parsed has been moved from.
  CellMap& map = *world.map;

  // 7. Gang records, scenario header and the image.
  world.gangs = std::move(im.gang_records);
  world.scenario_header = std::move(im.scenario_header);
  world.image = std::move(im.image);
  // Refers to the image in its final place. Only three members of im have been moved out so far;
  // its entity and record lists are still needed below.
  const data::OriginalImage& image = world.image;

  // 8. The image's per-block planes, street names, section-0 bytes and flags.
  if (image.planes.ok) {
    for (std::size_t g = 0; g < 4; ++g) map.territory_outline[g] = image.planes.planes[g];
  }
  if (image.names.ok) {
    map.column_street_names = image.names.first_names;
    map.row_street_names = image.names.second_names;
  }
  if (image.block0_ok) map.section0_bytes = {image.block0_byte_a, image.block0_byte_b};
  if (image.mask_pairs.ok) {
    // Stops at the shorter of the two tables and reduces each stored value to 0 or 1.
    for (std::size_t i = 0; i < world.section4_flags.size() && i < image.mask_pairs.tail.size(); ++i) {
      world.section4_flags[i] = image.mask_pairs.tail[i] != 0 ? 1 : 0;
    }
  }

  // 9. The entity store from the unit lists.
  world.entities.clear();
  // Ids follow the position in the store, so the order here, section 5, section 15, section 14's
  // vehicles and then the gang members, decides the id each one gets. Units off the map are left
  // out.
  for (const Entity& e : im.section5_entities) {
    if (on_map(map, e.x, e.y)) world.entities.append(e);
  }
  for (const Entity& e : im.section15_entities) {
    if (on_map(map, e.x, e.y)) world.entities.append(e);
  }

  // 10. Section 14's vehicles; the lead's followers stay in the image.
  if (image.section14.ok) {
    world.add_image_person(image.section14.kind9_lead, kCategoryVehicle);
    for (const auto* list : {&image.section14.kind8s, &image.section14.kind12s, &image.section14.kind13s}) {
      for (const PersonImage& p : *list) world.add_image_person(p, kCategoryVehicle);
    }
  }

  // 11. Cells marked by kind-15 records.
  apply_cell_records(map, im.cell_records);

  // 12. The person-image tables and the station entries.
  world.patrol_images = std::move(im.routed);
  world.register_persons = std::move(im.people);
  world.station_images.clear();
  world.station_entries.clear();
  for (std::size_t i = 0; i < im.groups.size(); ++i) {
    const PersonImage& grp = im.groups[i];
    StationImage si;
    si.x = grp.cell_x;
    si.y = grp.cell_y;
    si.home_x = grp.pair_a[0];
    si.home_y = grp.pair_a[1];
    // Group members run parallel to the groups; a group without a matching entry gets no units.
    // Only the members are moved, because step 13 goes over the groups again.
    if (i < im.group_members.size()) si.units = std::move(im.group_members[i]);
    world.station_images.push_back(std::move(si));
    StationEntry entry;
    // The entry takes the home cell from pair_a, whereas the image above keeps both the group's
    // own cell and the home cell.
    entry.x = grp.pair_a[0];
    entry.y = grp.pair_a[1];
    entry.word_a = le_word(grp.like.data());
    entry.word_b = le_word(grp.fear.data());
    world.station_entries.push_back(entry);
  }

  // 13. One section-5 cell per gang slot, from the groups in order.
  std::array<bool, 4> taken{};
  for (auto& pair : world.gang_pairs) pair = {-1, -1};
  for (const PersonImage& grp : im.groups) {
    // A group gets the slot of the gang it names if that is free, otherwise the lowest free one.
    // Three groups naming gangs 2, 2 and none take slots 2, 0 and 1.
    int slot = grp.gang >= 0 && grp.gang <= 3 && !taken[static_cast<std::size_t>(grp.gang)] ? grp.gang : -1;
    for (int s = 0; slot < 0 && s < 4; ++s) {
      if (!taken[static_cast<std::size_t>(s)]) slot = s;
    }
    // All four slots are taken, so the remaining groups get none.
    if (slot < 0) break;
    taken[static_cast<std::size_t>(slot)] = true;
    world.gang_pairs[static_cast<std::size_t>(slot)] = {grp.cell_x, grp.cell_y};
  }

  // 14. The gang records' weekly state starts afresh.
  for (std::size_t g = 0; g < world.gangs.size() && g < 4; ++g) {
    GangRecord& rec = world.gangs[g];
    // Goods and lanes are only emptied here; apply_relations puts back the delivered figure and
    // after_original_save_import the lanes.
    rec.goods = GangGoods{};
    rec.lanes = GangLanes{};
    // A slot that no group filled gives the gang -1, -1 as its headquarters cell.
    rec.hq_cell_x = taken[g] ? world.gang_pairs[g][0] : -1;
    rec.hq_cell_y = taken[g] ? world.gang_pairs[g][1] : -1;
  }

  // 15. Each gang's leader, men and specialists.
  std::array<std::uint32_t, 4> leaders{};
  std::array<bool, 4> leader_made{};
  const std::size_t gang_count = std::min<std::size_t>(world.gangs.size(), 4);
  world.imported_rosters = {};
  if (image.gangs.ok) {
    for (std::size_t g = 0; g < gang_count; ++g) {
      const data::GangImage& gi = image.gangs.gangs[g];
      keep_lieutenant_lists(world.imported_rosters[g], gi);
      std::copy(gi.values_c.begin(), gi.values_c.end(), world.gang_five_values[g].begin());
      leaders[g] = world.add_image_member(gi.leader_unit, kLeaderSubtype, g);
      // Id 0 means that no entity was made. Step 19 relies on this flag to tell which gangs have a
      // leader from the file.
      leader_made[g] = leaders[g] != 0;
      add_gang_men(world, g, gi);
      if (gi.has_unit26) world.gangs[g].accountant_id = world.add_image_member(gi.unit26, kAccountantSubtype, g);
      if (gi.has_unit27) world.gangs[g].lawyer_id = world.add_image_member(gi.unit27, kLawyerSubtype, g);
    }
  }

  // 16. The economic model.
  world.economic_model.reset();
  world.value_tables.reset();
  if (model) {
    world.install_economic_model(std::move(model));
    world.value_tables = std::make_unique<EconomyValues>();
    // value_tables holds a plain pointer to the model that the World owns, so the two must be
    // replaced together. A file without an economy section leaves both empty.
    world.value_tables->model = world.economic_model.get();
  }

  // 17. The world's own finishing pass.
  world.finalize_load();

  // 18. Section 10's byte.
  if (const auto* p = first_payload(sections, 10); p != nullptr && p->size() >= 5) {
    // The fifth byte counts only if the word before it is nonzero; otherwise the zero from step 3
    // stands.
    if ((*p)[0] != 0 || (*p)[1] != 0 || (*p)[2] != 0 || (*p)[3] != 0) world.section10_byte = (*p)[4];
  }

  // 19. The leader tables.
  bool any_leader = false;
  for (std::size_t i = 0; i < gang_count; ++i) {
    // A gang without a leader from the file keeps whatever boss id the World already has, but its
    // stored_boss_ids entry below becomes 0.
    if (!leader_made[i]) continue;
    world.boss_ids[i] = leaders[i];
    any_leader = true;
  }
  if (any_leader) {
    std::size_t h = 0;
    while (h < gang_count && world.gangs[h].human == 0) ++h;
    // Takes the boss of the first human gang, or gang 0's if none is human.
    world.human_boss_id = world.boss_ids[h < gang_count ? h : 0];
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // The copies are made after boss_ids is complete; filling them earlier would spread stale ids.
    world.week_start_bosses[i] = world.boss_ids[i];
    world.image_leader_ids[i] = world.boss_ids[i];
    world.stored_boss_ids[i] = leader_made[i] ? leaders[i] : 0;
  }
  std::copy(std::begin(world.boss_ids), std::end(world.boss_ids), world.justice.boss_ids);
  std::copy(std::begin(world.boss_ids), std::end(world.boss_ids), world.muster.boss_ids);

  // 20. The gangs' name triples and the leaders' names.
  world.stored_boss_names = {};
  if (image.gangs.ok) {
    for (std::size_t g = 0; g < 4; ++g) {
      const data::GangImage& gi = image.gangs.gangs[g];
      world.gang_image_values[g] = gi.value_212;
      // The third name stands in the middle of the triple, between first and last.
      world.stored_boss_names[g] = {gi.leader_first, gi.third_name, gi.leader_last};
    }
  }
  world.sync_boss_names();

  // 21. Section 18's value; the news starts empty.
  world.section18_value = image.section18.ok ? image.section18.value_b : 0;
  world.news_stories = {};
  world.milestone_masks = {};
  world.ordinary_blocks = 0;
  world.obituaries.clear();
  world.court_lines.clear();
  world.incident_lines.clear();
  world.news_entries.clear();

  // 22. Relations between the gangs.
  if (image.gangs.ok) {
    for (std::size_t g = 0; g < gang_count; ++g) apply_relations(world, g, image.gangs.gangs[g]);
  }

  // 23. The scenario's cell overlay.
  if (image.overlay.ok && image.gangs.ok) apply_overlay(world, map);

  // 24. Owners, totals and the news digest.
  world.refresh_cell_owners();
  world.refresh_gang_totals();
  world.start_news_digest();
  return true;
}

// Expects import_original to have succeeded, since it works from the image and boss ids left in
// the World.
void after_original_save_import(World& world) {
  // 1. Week and generator.
  if (const CellMap* map = world.city_map()) {
    // A week outside 1 to 99999 is ignored and the World keeps its own.
    if (map->map_value_b >= 1 && map->map_value_b <= 99999) world.week = map->map_value_b;
    if (world.rng) world.rng->seed(map->map_seed);
  }

  // 2. Politics and the gangs' weekly values.
  const data::OriginalImage& image = world.image;
  const std::size_t gang_count = std::min<std::size_t>(world.gangs.size(), 4);
  if (image.gangs.ok && !world.gangs.empty()) {
    std::size_t human = 0;
    while (human < world.gangs.size() && world.gangs[human].human == 0) ++human;
    // With no human gang, gang 0 is treated as the human one.
    if (human == world.gangs.size()) human = 0;
    for (std::size_t j = 0; j < gang_count; ++j) {
      const data::GangImage& gi = image.gangs.gangs[j];
      // If several gangs carry the flag, the last one holds the hall.
      if (gi.flag_byte != 0) world.city_hall.hall_gang = static_cast<std::int32_t>(j);
      if (gi.byte_204 != 0) world.city_hall.carried_flag_a[j] = 1;
      if (gi.byte_206 != 0) {
        if (j == human) {
          // The same byte has two meanings: for the human gang it sets the World's election flag,
          // for another gang it marks the leader entity, if there is one.
          world.election_flag = 1;
        } else if (Entity* leader = world.entities.find(world.boss_ids[j])) {
          leader->image_leader_flag = 1;
        }
      }
      if (j == human && gi.value_208 != 0) {
        world.city_hall.carried_value = gi.value_208;
        world.city_hall.carried_flag_b[j] = 1;
      }
      GangLanes& lanes = world.gangs[j].lanes;
      std::int64_t* weekly[9] = {&lanes.legal, &lanes.illegal, &lanes.sales, &lanes.wages,   &lanes.buys,
                                 &lanes.prot,  &lanes.setup,   &lanes.levy_due, &lanes.levy};
      // The pointer list above follows the order of values_d, so reordering it would put amounts
      // into the wrong lanes.
      for (std::size_t k = 0; k < 9; ++k) *weekly[k] = gi.values_d[k];
      auto& history = world.gangs[j].hostility_history;
      // Sixteen bytes fill the 4 by 4 table row by row: byte 6 lands in row 1, column 2. The cast
      // reads 255 as -1.
      for (std::size_t k = 0; k < 16; ++k) history[k / 4][k % 4] = static_cast<std::int8_t>(gi.bytes16[k]);
    }
  }

  // 3. The weekly history.
  const data::OriginalSection18& s18 = image.section18;
  if (s18.ok && s18.value_a != 0) {
    world.week_history.clear();
    // At most eight weeks are taken over: a stored 12 gives 8.
    const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(s18.value_a), 8);
    for (std::uint32_t i = 0; i < n; ++i) {
      WeekRecord row;
      // The last row is the current week and the others count back from it, so the week must be
      // set first. With week 2 and four rows the result is -1, 0, 1, 2, and the -1 becomes 0.
      // Signed 64-bit arithmetic is what makes the negative visible.
      const std::int64_t week = static_cast<std::int64_t>(world.week) - (n - 1 - i);
      row.week = week < 0 ? 0 : static_cast<std::uint32_t>(week);
      for (std::size_t g = 0; g < gang_count; ++g) {
        // Each gang takes six values in a row, so gang 2 starts at index 12.
        const auto* v = &s18.rows[i][6 * g];
        // Both 64-bit series carry the gang's first stored value.
        row.cash.push_back(v[0]);
        row.worth.push_back(v[0]);
        row.blocks.push_back(v[1]);
        row.members.push_back(v[2]);
        // Turns a fraction of 256 into percent: 128 gives 50 and 200 gives 78, rounded down. The
        // 64-bit product keeps large values from overflowing.
        row.loyalty.push_back(static_cast<std::int32_t>((static_cast<std::int64_t>(v[3]) * 100) >> 8));
        row.suspicion.push_back(v[4]);
        row.heat.push_back(v[5]);
      }
      // Runs once the row holds every gang's figures and before the row is moved into the history.
      compute_power_ratings(row);
      world.week_history.push_back(std::move(row));
    }
  }
}

}  // namespace vyr::core
