/*
 * Checks the import of decoded sections into a World, from whole files down to single fields. The
 * files come from one synthetic install that is written on first use and then shared; tests copy
 * its sections, replace some of them through the helpers and import the result into a new World.
 * Expected values come either from decoding the same sections directly or from values planted in
 * them. Saves take a second step after a successful import, which carries over week, history and
 * politics. The last group of tests runs that step alone on a small hand-built World.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "core/world/world.h"
#include "data/import/dat_codec.h"
#include "data/import/gang_sections.h"
#include "data/import/original_map.h"
#include "data/import/save_summary.h"
#include "data/import/world_import.h"
#include "synth/import/scenario_writer.h"
#include "synth/import/unit_writer.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr {
namespace {

using core::World;
using data::DatSection;

// The synthetic install, written once for the whole suite.
const std::filesystem::path& install_root() {
  // Held in a static so the directory outlives the individual tests; the files in it are read and
  // not changed.
  static const std::unique_ptr<test::TempDir> dir = [] {
    auto d = std::make_unique<test::TempDir>();
    test::write_synth_install(d->path());
    return d;
  }();
  return dir->path();
}

// Takes a path relative to the install root. A file that cannot be opened yields empty bytes
// rather than an error here, so callers have to notice the result themselves.
std::vector<DatSection> read_sections(const std::string& relative) {
  std::ifstream in(install_root() / relative, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  std::vector<DatSection> sections;
  data::split_sections(data::dat_decode(file), sections);
  return sections;
}

// Shared by many tests, hence the const reference: a test that edits sections must work on a copy.
const std::vector<DatSection>& scene1() {
  static const std::vector<DatSection> s = read_sections("Scenarios/Scene1.dat");
  return s;
}

// Scene1 with its gang sections replaced by the edited gangs.
std::vector<DatSection> with_gangs(std::vector<DatSection> sections, const data::OriginalGangs& gangs) {
  // The writer's result is indexed by type minus 6, so it must hold types 6 to 9 in that order;
  // type 8, for example, takes element 2. The dialect is fixed at 0, which suits scenario files. A
  // gang section that the input lacks is not added.
  const std::vector<DatSection> written = test::write_gang_sections(gangs, 0);
  for (DatSection& s : sections)
    if (s.type >= 6 && s.type <= 9) s = written[s.type - 6u];
  return sections;
}

// The sections with `section` in place of the first of its type (the one
// the import reads), or added when there is none.
std::vector<DatSection> with_section(std::vector<DatSection> sections, const DatSection& section) {
  for (DatSection& s : sections)
    if (s.type == section.type) {
      s = section;
      return sections;
    }
  sections.push_back(section);
  return sections;
}

// Entity ids are the index in the list plus one, which leaves 0 free to mean not found. The
// subtype is part of the search, so the same tag on a man and on a lieutenant does not mix them
// up. The first match wins.
std::uint32_t id_of_tag(const World& w, std::int32_t tag, std::uint8_t subtype) {
  for (std::size_t i = 0; i < w.entities.size(); ++i) {
    const core::Entity& e = w.entities.entities[i];
    if (e.category == core::kCategoryPerson && e.tag == static_cast<std::uint32_t>(tag) && e.subtype == subtype)
      return static_cast<std::uint32_t>(i + 1);
  }
  return 0;
}

TEST(WorldImport, EveryFileOfTheSyntheticInstallImportsWithItsGangsAndMen) {
  const struct {
    const char* file;
    std::uint8_t dialect;
  } files[] = {{"Scenarios/Scene1.dat", 0}, {"Scenarios/Scene2.dat", 0}, {"Tutorials/Tutorial1.dat", 1},
               {"Saved Games/GAME1.01", 1}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::vector<DatSection> sections = read_sections(f.file);
    // The dialect has to be recognised from the sections alone, and an assertion stops here
    // because importing in the wrong one would make the later checks meaningless.
    ASSERT_EQ(core::sniff_original_dialect(sections, 0), f.dialect);
    World w;
    ASSERT_TRUE(core::import_original(w, sections, f.dialect));
    ASSERT_NE(w.city_map(), nullptr);
    EXPECT_EQ(w.map->valid, 1);
    EXPECT_TRUE(w.image.gangs.ok);
    ASSERT_EQ(w.gangs.size(), 4u);
    for (std::size_t g = 0; g < 4; ++g) {
      // The lookup takes an id, not an index, and the null check must come before the fields are
      // read.
      const core::Entity* boss = w.entities.find(w.boss_ids[g]);
      ASSERT_NE(boss, nullptr) << g;
      EXPECT_EQ(boss->subtype, 31);
      EXPECT_EQ(boss->gang, static_cast<std::int32_t>(g));
      // Gangs 0 to 3 give classes 6 to 9, the same numbers as the types of the gang sections.
      // Units from sections 14 and 15 carry 14 and 15 in the tests below.
      EXPECT_EQ(boss->entity_class, 6 + g);
    }
    EXPECT_NE(w.economic_model, nullptr);
    // The load menu's summary reads the same file.
    const data::OriginalSaveSummary summary = data::summarize_original_save(sections);
    EXPECT_EQ(summary.dialect, f.dialect);
    EXPECT_EQ(summary.blocks_across, w.map->blocks_w);
    EXPECT_EQ(summary.leader_name, w.gangs[summary.human_gang].name);
  }
}

// Damaged copies of the install's own files: bytes of one section changed,
// a section cut short or grown. The import may refuse, never crash, and a
// refusal leaves a fresh World without a map.
TEST(WorldImport, DamagedInstallFilesNeverCrashTheImport) {
  // The fixed seed repeats the same damage on each run of a build, so a failure can be reproduced.
  // The generator carries on across files and rounds.
  std::mt19937 rng(25);
  for (const char* file : {"Scenarios/Scene1.dat", "Scenarios/Scene2.dat", "Tutorials/Tutorial1.dat",
                           "Saved Games/GAME1.01"}) {
    SCOPED_TRACE(file);
    const std::vector<DatSection> clean = read_sections(file);
    ASSERT_FALSE(clean.empty());
    for (int round = 0; round < 150; ++round) {
      std::vector<DatSection> sections = clean;
      // A reference into this round's copy, so the damage does not build up from one round to the
      // next.
      std::vector<std::uint8_t>& p = sections[rng() % sections.size()].payload;
      switch (rng() % 3) {
        case 0:
          for (int k = 0; k < 4 && !p.empty(); ++k) p[rng() % p.size()] = static_cast<std::uint8_t>(rng());
          break;
        case 1:
          // The remainder is below the current size, so a payload that is not empty gets shorter
          // by at least one byte. The empty case is split off to avoid a remainder by zero.
          p.resize(p.empty() ? 0 : rng() % p.size());
          break;
        default:
          // Inserts 1 to 9 copies of one random byte, which shifts everything behind that
          // position.
          p.insert(p.begin() + static_cast<std::ptrdiff_t>(p.empty() ? 0 : rng() % p.size()), rng() % 9 + 1,
                   static_cast<std::uint8_t>(rng()));
          break;
      }
      // Sniffed again from the damaged sections, because the damage may change the answer.
      const std::uint8_t dialect = core::sniff_original_dialect(sections, 0);
      World w;
      if (core::import_original(w, sections, dialect)) {
        ASSERT_NE(w.city_map(), nullptr);
        // The follow-up step for saves runs only after a successful import, and here it has to
        // cope with damaged values as well.
        if (dialect == 1) core::after_original_save_import(w);
      } else {
        EXPECT_EQ(w.has_map, 0);
        EXPECT_TRUE(w.entities.entities.empty());
      }
    }
  }
}

TEST(WorldImport, Scene1GivesItsMapGangsMenSpecialistsAndOverlay) {
  const std::vector<DatSection>& sections = scene1();
  // The map and the gangs are decoded separately from the import to serve as the reference for
  // what the World should hold.
  const core::CellMap want = data::parse_original_map(data::find_last_section(sections, 2)->payload);
  const data::OriginalGangs gangs = data::decode_original_gangs(sections, 0);
  ASSERT_TRUE(gangs.ok);
  World w;
  ASSERT_TRUE(core::import_original(w, sections, 0));

  EXPECT_EQ(w.map->blocks_w, 20u);
  EXPECT_EQ(w.map->blocks_h, 16u);
  ASSERT_EQ(w.map->cells.size(), want.cells.size());
  EXPECT_EQ(w.map->map_seed, want.map_seed);
  EXPECT_EQ(w.scenario_header.text, "Take the city.");
  EXPECT_EQ(w.human_boss_id, w.boss_ids[gangs.human_gang]);

  for (std::size_t g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    const data::GangImage& gi = gangs.gangs[g];
    const core::GangRecord& rec = w.gangs[g];
    // A tag from the file is turned into an entity id by searching for it, which ties the stored
    // boss to the unit that the gang section names.
    EXPECT_EQ(w.boss_ids[g], id_of_tag(w, gi.leader_unit.tag, 31));
    EXPECT_EQ(w.stored_boss_ids[g], w.boss_ids[g]);
    EXPECT_EQ(w.stored_boss_names[g].first_name, gi.leader_first);
    EXPECT_EQ(w.gang_five_values[g], gi.values_c);
    // Every listed man exists; a lieutenant's man serves under him.
    ASSERT_FALSE(gi.lieutenants.empty());
    for (const data::LieutenantMan& lm : gi.lieutenant_men) {
      const std::uint32_t man = id_of_tag(w, lm.man.tag, 29);
      // Must stop on 0, since the next line reads through the entity that belongs to this id.
      ASSERT_NE(man, 0u);
      EXPECT_EQ(w.entities.find(man)->commander, id_of_tag(w, gi.lieutenants[lm.owner].tag, 28));
    }
    for (const data::PersonImage& m : gi.men_list) EXPECT_NE(id_of_tag(w, m.tag, 29), 0u);
    // The two lieutenant lists are kept by tag for the snitch.
    std::array<std::vector<std::uint32_t>, 2> lists;
    for (std::size_t i = 0; i < gi.lieutenants.size(); ++i) {
      // Both lists are stored as one sequence, split at first_list_count. With a count of 1,
      // lieutenant 0 goes to the first list and the others to the second.
      lists[i < gi.first_list_count ? 0 : 1].push_back(static_cast<std::uint32_t>(gi.lieutenants[i].tag));
    }
    EXPECT_EQ(w.imported_rosters[g], lists);
    // The specialists have no cell of their own: they stand at the headquarters.
    const core::Entity* accountant = w.entities.find(rec.accountant_id);
    ASSERT_NE(accountant, nullptr);
    EXPECT_EQ(accountant->subtype, 26);
    EXPECT_EQ(accountant->x, rec.hq_x);
    EXPECT_EQ(accountant->y, rec.hq_y);
    const core::Entity* lawyer = w.entities.find(rec.lawyer_id);
    ASSERT_NE(lawyer, nullptr);
    EXPECT_EQ(lawyer->subtype, 27);
  }

  // The overlay: each gang's managed business names its first lieutenant.
  int managed = 0;
  for (const data::CellOverlay& r : w.image.overlay.records) {
    if (!r.has_manager) continue;
    const core::Cell* cell = w.map->cell_at(r.x, r.y);
    ASSERT_NE(cell, nullptr);
    const core::Entity* manager = w.entities.find(cell->manager_id);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->tag, r.manager_tag);
    EXPECT_EQ(cell->owner_gang, manager->gang);
    EXPECT_EQ(cell->protector_gang, static_cast<std::uint8_t>(manager->gang));
    // The mask has one bit for each gang, so a manager from gang 2 needs the bit with value 4.
    EXPECT_NE(cell->known_mask & (1u << manager->gang), 0u);
    ++managed;
  }
  // Guards against a loop that passes because no record had a manager.
  EXPECT_EQ(managed, 4);
}

TEST(WorldImport, GangRelationsAndTheHumanLeader) {
  data::OriginalGangs gangs = data::decode_original_gangs(scene1(), 0);
  // Gang 1: level 7 toward gang 2, second level 9 toward gang 0, stance 3 toward gang 3.
  gangs.gangs[1].values_b[0] = 0x02070202;
  // The byte position selects the other gang, lowest byte first: 0x02070202 holds 7 in byte 2,
  // meaning toward gang 2, and 0x02020209 holds 9 in byte 0, meaning toward gang 0.
  gangs.gangs[1].values_b[1] = 0x02020209;
  gangs.gangs[1].values_b[3] = 0x03000000;
  // Gang numbers run from 0 to 3, so 7 matches none of them. No record is marked human, and the
  // human boss falls back to the boss of gang 0.
  gangs.human_gang = 7;  // no human gang
  World w;
  ASSERT_TRUE(core::import_original(w, with_gangs(scene1(), gangs), 0));
  const core::GangRecord& rec = w.gangs[1];
  EXPECT_EQ(rec.stance[2], 4);
  EXPECT_EQ(rec.hostility[2], 238);
  EXPECT_EQ(rec.hostility[0], 172);
  EXPECT_EQ(rec.hostility[1], 0x80);  // toward itself untouched
  EXPECT_EQ(rec.stance_start[0], 4);
  EXPECT_EQ(rec.stance_weight[3], 3);
  ASSERT_EQ(w.stance_matrix.size(), 16u);
  // The matrix is stored row by row with the gang that holds the stance as the row, so gang 1
  // toward gang 2 is element 6. Toward gang 0, element 4, the first level is still 2 and the entry
  // is 0.
  EXPECT_EQ(w.stance_matrix[1 * 4 + 2], -2);
  EXPECT_EQ(w.stance_matrix[1 * 4 + 0], 0);
  for (const core::GangRecord& g : w.gangs) EXPECT_EQ(g.human, 0);
  EXPECT_EQ(w.human_boss_id, w.boss_ids[0]);
  EXPECT_NE(w.human_boss_id, 0u);
}

TEST(WorldImport, MenWithoutACellStandAtTheHeadquartersOrAreNotMade) {
  data::OriginalGangs gangs = data::decode_original_gangs(scene1(), 0);
  data::GangImage& gi = gangs.gangs[2];
  ASSERT_GE(gi.lieutenants.size(), 1u);
  // Without a cell of his own a lieutenant would stand at the headquarters; the next line removes
  // that too, so he cannot be placed.
  gi.lieutenants[0].cell_x = -1;  // 0xFFFF
  gi.hq = {-1, -1, -1, -1};
  // Leaves one man, owned by lieutenant 0. He is taken from the general list if the gang has no
  // lieutenant's man.
  gi.lieutenant_men = {{0, gi.lieutenant_men.empty() ? gi.men_list.front() : gi.lieutenant_men.front().man}};
  World w;
  ASSERT_TRUE(core::import_original(w, with_gangs(scene1(), gangs), 0));
  EXPECT_EQ(id_of_tag(w, gi.lieutenants[0].tag, 28), 0u);
  const std::uint32_t man = id_of_tag(w, gi.lieutenant_men[0].man.tag, 29);
  ASSERT_NE(man, 0u);  // he has his own cell
  // His lieutenant was not made, so the man stays without a commander instead of pointing at a
  // missing entity.
  EXPECT_EQ(w.entities.find(man)->commander, 0u);
  EXPECT_EQ(w.gangs[2].accountant_id, 0u);  // the specialists have no headquarters to stand at
  EXPECT_EQ(w.gangs[2].lawyer_id, 0u);
}

// What a refused import must not change: compared between a world that
// tried and one that did not.
void expect_same_world(const World& a, const World& b) {
  EXPECT_EQ(a.office_a, b.office_a);
  EXPECT_EQ(a.office_c, b.office_c);
  EXPECT_EQ(a.office_e, b.office_e);
  EXPECT_EQ(a.section4_flags, b.section4_flags);
  EXPECT_EQ(a.gang_five_values, b.gang_five_values);
  EXPECT_EQ(a.scenario_header, b.scenario_header);
  EXPECT_TRUE(a.image == b.image);
  EXPECT_EQ(a.map->cells.size(), b.map->cells.size());
  EXPECT_EQ(a.map->blocks_w, b.map->blocks_w);
  // The sizes are asserted before the loop because it indexes both lists with the same counter. A
  // mismatch returns from this helper, not from the calling test.
  ASSERT_EQ(a.entities.size(), b.entities.size());
  for (std::size_t i = 0; i < a.entities.size(); ++i) EXPECT_EQ(a.entities.entities[i].tag, b.entities.entities[i].tag);
  ASSERT_EQ(a.gangs.size(), b.gangs.size());
  for (std::size_t g = 0; g < a.gangs.size(); ++g) EXPECT_EQ(a.gangs[g].cash, b.gangs[g].cash);
  EXPECT_EQ(a.economic_model != nullptr, b.economic_model != nullptr);
  EXPECT_EQ(a.week, b.week);
}

TEST(WorldImport, ARefusedFileLeavesTheWorldExactlyAsItWas) {
  // Scene1 with offices and section-4 style values in the header, so a
  // partial import would show.
  std::vector<DatSection> no_map = scene1();
  std::erase_if(no_map, [](const DatSection& s) { return s.type == 2; });
  std::vector<DatSection> cut_map = scene1();
  for (DatSection& s : cut_map)
    if (s.type == 2) s.payload.resize(400);  // offices readable, map refused
  std::vector<DatSection> bad_size = scene1();
  for (DatSection& s : bad_size)
    if (s.type == 2) s.payload[8] = 0;  // zero blocks across

  const std::vector<DatSection>* cases[] = {&no_map, &cut_map, &bad_size};
  for (const auto* sections : cases) {
    World before, after;
    // Both worlds start from the same successful import, so a difference found afterwards comes
    // from the refused one.
    ASSERT_TRUE(core::import_original(before, scene1(), 0));
    ASSERT_TRUE(core::import_original(after, scene1(), 0));
    // Marks the office in both worlds with values of our own. An import that wrote the offices
    // before refusing the map would overwrite them in one world only.
    before.office_a = after.office_a = {1, 2, 3, 4};
    EXPECT_FALSE(core::import_original(after, *sections, 0));
    expect_same_world(before, after);
  }
  World fresh;
  EXPECT_FALSE(core::import_original(fresh, no_map, 0));
  EXPECT_EQ(fresh.has_map, 0);
}

TEST(WorldImport, OfficeRecordsComeFromTheMapHeader) {
  std::vector<DatSection> sections = scene1();
  for (DatSection& s : sections) {
    if (s.type != 2) continue;
    // Sixteen-bit values are stored low byte first. From offset 102, office_a takes six bytes (5,
    // 6, then the single bytes 7 and 8), office_b the next six and office_c four; two zero bytes
    // follow, and office_e takes the last four, ending at 124.
    const std::uint8_t tail[] = {5, 0, 6, 0, 7, 8, 9, 0, 10, 0, 11, 12, 13, 0, 14, 0, 0, 0, 15, 0, 16, 0};
    std::copy(std::begin(tail), std::end(tail), s.payload.begin() + 102);
  }
  World w;
  ASSERT_TRUE(core::import_original(w, sections, 0));
  EXPECT_EQ(w.office_a, (core::OfficeRecord{5, 6, 7, 8}));
  EXPECT_EQ(w.office_b, (core::OfficeRecord{9, 10, 11, 12}));
  EXPECT_EQ(w.office_c, (core::CellPos{13, 14}));
  // office_d repeats the cell of office_b and has no bytes of its own in the tail.
  EXPECT_EQ(w.office_d, (core::CellPos{9, 10}));
  EXPECT_EQ(w.office_e, (core::CellPos{15, 16}));
}

TEST(WorldImport, UnitListEntitiesOffTheMapAreDropped) {
  std::vector<DatSection> sections = scene1();
  // Scene1 is 20 blocks wide at 5 cells each, so the columns run from 0 to 99 and 100 is the first
  // one outside.
  const std::uint32_t width = 20 * 5;
  std::vector<data::PersonImage> units;
  for (std::uint8_t kind : {std::uint8_t{16}, std::uint8_t{31}, std::uint8_t{8}}) {
    data::PersonImage on = test::sample_section15_image(kind, kind);
    on.cell_x = 3;
    on.cell_y = 4;
    on.compact_bit0 = 1;
    data::PersonImage off = on;
    off.cell_x = static_cast<std::int16_t>(width);  // one column past the map
    off.tag += 1;
    // Units go in as pairs, on the map and then off it, so the ones that should survive have the
    // indexes 0, 2 and 4.
    units.push_back(on);
    units.push_back(off);
  }
  sections = with_section(std::move(sections), test::write_section15(units, 0));
  World w;
  ASSERT_TRUE(core::import_original(w, sections, 0));
  ASSERT_TRUE(w.image.gangs.ok);
  int on_map = 0;
  for (const core::Entity& e : w.entities.entities) {
    if (e.entity_class != 15) continue;
    EXPECT_LT(e.x, width);
    ++on_map;
    if (e.tag == static_cast<std::uint32_t>(units[2].tag)) {
      EXPECT_EQ(e.subtype, 28);  // kind 31 is a lieutenant
      EXPECT_EQ(e.imported_person, 1);
      EXPECT_EQ(e.expected_wage, 0);
    }
    if (e.tag == static_cast<std::uint32_t>(units[4].tag)) {
      EXPECT_EQ(e.category, core::kCategoryVehicle);
      EXPECT_EQ(e.parked, 1);
    }
  }
  // Six units were written, and the three with column 100 are gone.
  EXPECT_EQ(on_map, 3);
}

TEST(WorldImport, Section14CarsKeepTheirParkedFlag) {
  std::vector<DatSection> sections = scene1();
  data::OriginalSection14 s14 = test::sample_section14(6);
  // Gives the listed units cells inside the map, since an entity outside it may be dropped and
  // would then be missing from the checks below.
  for (auto* list : {&s14.kind8s, &s14.kind12s, &s14.kind13s}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      (*list)[i].cell_x = static_cast<std::int16_t>(10 + i);
      (*list)[i].cell_y = 12;
    }
  }
  s14.kind9_lead.cell_x = 9;
  s14.kind9_lead.cell_y = 12;
  ASSERT_EQ(s14.kind12s.size(), 1u);
  // The two cars get opposite flags, so an import that set the same value for both would fail.
  s14.kind12s[0].compact_bit0 = 1;
  s14.kind13s[0].compact_bit0 = 0;
  sections = with_section(std::move(sections), test::write_section14(s14));
  World w;
  ASSERT_TRUE(core::import_original(w, sections, 0));
  ASSERT_TRUE(w.image.section14.ok);
  ASSERT_EQ(w.image.section14.kind12s.size(), 1u);
  // Confirms that the flag survived decoding, which separates a decoder error from an error in
  // building the entity.
  ASSERT_EQ(w.image.section14.kind12s[0].compact_bit0, 1);
  int seen = 0;
  for (const core::Entity& e : w.entities.entities) {
    if (e.entity_class != 14) continue;
    EXPECT_EQ(e.category, core::kCategoryVehicle);
    if (e.tag == static_cast<std::uint32_t>(w.image.section14.kind12s[0].tag)) {
      EXPECT_EQ(e.parked, 1);
      ++seen;
    }
    if (e.tag == static_cast<std::uint32_t>(w.image.section14.kind13s[0].tag)) {
      EXPECT_EQ(e.parked, 0);
      ++seen;
    }
  }
  // Both cars must have been found, otherwise the flag checks inside the loop may not have run.
  EXPECT_EQ(seen, 2);
}

TEST(WorldImport, Section5GroupsGiveTheGangCellsAndTheStationEntries) {
  data::OriginalSection5 s5 = test::sample_section5(5, 0);
  // Group 0 takes slot 2. Group 1 wants the same slot and gets the lowest free one, 0; groups 2
  // and 3 name no usable gang and get 1 and 3. Group 4 then finds the four slots full.
  const std::int32_t gangs[] = {2, 2, -1, 9, 0};  // a taken slot, no gang, a bad gang, and one too many
  s5.groups.resize(5, s5.groups.front());
  // The member lists run parallel to the groups, so both are given the same length.
  s5.group_members.resize(5);
  for (std::size_t i = 0; i < 5; ++i) {
    s5.groups[i].gang = gangs[i];
    s5.groups[i].cell_x = static_cast<std::int16_t>(10 + i);
    s5.groups[i].cell_y = static_cast<std::int16_t>(20 + i);
    s5.groups[i].pair_a = {static_cast<std::int16_t>(30 + i), 40};
    s5.groups[i].like = {1, 2, 3, static_cast<std::uint8_t>(i)};
  }
  std::vector<DatSection> sections = scene1();
  sections = with_section(std::move(sections), test::write_section5(s5, 0));
  World w;
  ASSERT_TRUE(core::import_original(w, sections, 0));
  const std::array<std::array<std::int16_t, 2>, 4> want{{{11, 21}, {12, 22}, {10, 20}, {13, 23}}};
  EXPECT_EQ(w.gang_pairs, want);
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_EQ(w.gangs[g].hq_cell_x, want[g][0]) << g;
    EXPECT_EQ(w.gangs[g].hq_cell_y, want[g][1]) << g;
  }
  // The fifth group got no gang slot but still has its station entry, so the limit of four does
  // not apply to this list.
  ASSERT_EQ(w.station_entries.size(), 5u);
  EXPECT_EQ(w.station_entries[4].x, 34);
  EXPECT_EQ(w.station_entries[4].y, 40);
  // The four bytes of like are joined with the first one lowest, so 1, 2, 3, 4 become 0x04030201.
  EXPECT_EQ(w.station_entries[4].word_a, 0x04030201u);
  ASSERT_EQ(w.station_images.size(), 5u);
  EXPECT_EQ(w.station_images[1].x, 11);
}

TEST(WorldImport, TheSaveGivesNoManagersAndCarriesOnItsWeekAndHistory) {
  const std::vector<DatSection> sections = read_sections("Saved Games/GAME1.01");
  World w;
  ASSERT_TRUE(core::import_original(w, sections, 1));
  for (const core::Cell& c : w.map->cells) EXPECT_EQ(c.manager_id, 0u);
  EXPECT_TRUE(w.image.overlay.records.empty());
  // Needs the imported World, as it works from the image that the import stored. The week and the
  // history are checked after this call for that reason.
  core::after_original_save_import(w);
  EXPECT_EQ(w.week, 6u);
  ASSERT_EQ(w.week_history.size(), 4u);
  EXPECT_EQ(w.week_history.front().week, 3u);
  EXPECT_EQ(w.week_history.back().week, 6u);
}

// --------------------------------------------------- save carry-overs alone

struct SaveWorld {
  // A small World with four gangs and no units, holding just what the follow-up step reads, so a
  // test can plant image values directly without writing a file.
  World w;
  explicit SaveWorld(std::uint32_t week_index) {
    core::CellMap map = test::blank_map(2, 2);
    // The stored week index and the seed must be set before the map is moved into the World.
    map.map_value_b = week_index;
    map.map_seed = 4242;
    test::install_map(w, std::move(map));
    w.gangs.resize(4);
    w.image.gangs.ok = true;
    // A starting week that differs from the accepted test indexes, so a refused index can be seen
    // by the 3 that remains.
    w.week = 3;
  }
};

TEST(SaveImport, TheWeekIndexCarriesOnOnlyInRangeButTheGeneratorIsAlwaysSeeded) {
  const struct {
    std::uint32_t index;
    // The accepted range is 1 to 99999. The values just outside it, 0 and 100000, leave the week
    // at 3.
    std::uint32_t week;
  } cases[] = {{0, 3}, {100000, 3}, {1, 1}, {99999, 99999}};
  // A second generator with the map's seed gives the expected first number, which must be the same
  // whether or not the week index was accepted.
  core::DefaultRng want(4242);
  const std::uint32_t first = want.next();
  for (const auto& c : cases) {
    SaveWorld s(c.index);
    core::after_original_save_import(s.w);
    EXPECT_EQ(s.w.week, c.week) << c.index;
    EXPECT_EQ(s.w.rng->next(), first) << c.index;
  }
}

TEST(SaveImport, HistoryRowsTakeTheLastWeeksAndTheScaledValues) {
  const struct {
    std::int32_t rows;
    std::size_t kept;
  } counts[] = {{12, 8}, {8, 8}, {1, 1}};
  for (const auto& c : counts) {
    SaveWorld s(0);
    s.w.image.section18.ok = true;
    s.w.image.section18.value_a = c.rows;
    s.w.image.section18.rows[0][3] = -1;       // gang 0's value 3
    // A row holds six values per gang, so value v of gang g is at 6 * g + v. The loyalty value is
    // scaled so that 256 becomes 100, while -1 passes through unchanged.
    s.w.image.section18.rows[0][6 + 3] = 256;  // gang 1's value 3
    s.w.image.section18.rows[0][6 + 1] = 77;
    s.w.image.section18.rows[0][6 * 2] = -5;  // gang 2's value 0
    core::after_original_save_import(s.w);
    ASSERT_EQ(s.w.week_history.size(), c.kept) << c.rows;
    const core::WeekRecord& row = s.w.week_history.front();
    EXPECT_EQ(row.loyalty, (std::vector<std::int32_t>{-1, 100, 0, 0}));
    EXPECT_EQ(row.blocks[1], 77);
    EXPECT_EQ(row.cash, (std::vector<std::int64_t>{0, 0, -5, 0}));
    // The stored rows give no separate worth, so it takes the same figures as cash.
    EXPECT_EQ(row.worth, row.cash);
  }
  SaveWorld s(0);
  s.w.image.section18.ok = true;
  s.w.image.section18.value_a = 8;
  core::after_original_save_import(s.w);
  std::vector<std::uint32_t> weeks;
  for (const core::WeekRecord& r : s.w.week_history) weeks.push_back(r.week);
  // Weeks are counted back from the current week, 3, at the last row. The earlier rows would fall
  // below zero and stay at 0.
  EXPECT_EQ(weeks, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 1, 2, 3}));

  SaveWorld none(0);
  none.w.week_history.resize(2);
  none.w.image.section18.ok = true;  // value_a 0: the history stays
  core::after_original_save_import(none.w);
  EXPECT_EQ(none.w.week_history.size(), 2u);
}

TEST(SaveImport, MayorFlagsPoliticsAndWeeklyValues) {
  SaveWorld s(0);
  s.w.gangs[2].human = 1;
  // The first entity appended gets id 1, which the next line makes the leader of gang 1. The other
  // gangs keep leader id 0.
  s.w.entities.append(core::Entity{});
  s.w.boss_ids[1] = 1;
  auto& g = s.w.image.gangs.gangs;
  g[1].flag_byte = 1;
  // Two gangs carry the flag, and the later one, gang 3, ends up holding the hall.
  g[3].flag_byte = 1;
  g[0].byte_204 = 1;
  g[1].byte_206 = 1;  // a rival: his leader's flag
  g[2].byte_206 = 1;  // the human gang: the world's flag
  g[2].value_208 = 55;
  g[0].value_208 = 66;  // not the human gang: ignored
  g[3].byte_206 = 1;    // leader id 0: ignored
  g[2].values_d = {-1, 2, 3, 4, 5, 6, 7, 8, 9};
  g[2].bytes16[0] = 0x01;
  g[2].bytes16[1] = 0x02;
  core::after_original_save_import(s.w);
  EXPECT_EQ(s.w.city_hall.hall_gang, 3);
  EXPECT_EQ(s.w.city_hall.carried_flag_a, (std::array<std::uint8_t, 4>{1, 0, 0, 0}));
  EXPECT_EQ(s.w.city_hall.carried_flag_b, (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
  // The value comes from the human gang, 2, so the 66 planted on gang 0 must not appear.
  EXPECT_EQ(s.w.city_hall.carried_value, 55);
  EXPECT_EQ(s.w.election_flag, 1);
  EXPECT_EQ(s.w.entities.entities[0].image_leader_flag, 1);
  // The nine weekly values fill the lanes in order; the first and the last are checked, so a shift
  // in between would show at one end.
  EXPECT_EQ(s.w.gangs[2].lanes.legal, -1);
  EXPECT_EQ(s.w.gangs[2].lanes.levy, 9);
  // The 16 bytes are read into row 0 of the history, in their stored order.
  EXPECT_EQ(s.w.gangs[2].hostility_history[0][0], 1);
  EXPECT_EQ(s.w.gangs[2].hostility_history[0][1], 2);
}

}  // namespace
}  // namespace vyr
