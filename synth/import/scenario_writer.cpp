/*
 * Turns a generated city into editable scenario parts, then into sections and file bytes. The
 * gangs start as sample images and the city's data is written over them, so fields the city does
 * not supply keep values derived from the seed. The overlay is built after the gangs because it
 * takes its tags from their finished images. The dialect chosen for the parts also selects the
 * version text, the layout of the nested records and whether an overlay is written.
 */
#include "synth/import/scenario_writer.h"

#include <string>

#include "core/world/cell_ops.h"
#include "synth/import/economy_writer.h"
#include "synth/import/scenario_header_writer.h"
#include "synth/import/unit_writer.h"

namespace vyr::test {

namespace {

// Version texts carrying the scenario and save build tags the sniff looks for.
constexpr const char* kScenarioVersion = "Build b1r161098";
constexpr const char* kSaveVersion = "Build b2r291098";

// A gang man's image: the record's sample fields, then the person's own
// cell, tag, position, looks toward the gangs and the five kept stats.
data::PersonImage man_image(std::uint32_t seed, std::uint8_t kind, std::int32_t gang, const core::Entity& e) {
  // The sample comes first and the entity's values replace part of it. Stats 0, 1, 2, 5 and 8 are
  // not replaced. For kinds 26, 27 and 30 the stats stay in the image, because their writers store
  // no stat block.
  data::PersonImage p = sample_member_image(seed, kind, gang);
  p.cell_x = static_cast<std::int16_t>(e.x);
  p.cell_y = static_cast<std::int16_t>(e.y);
  p.tag = static_cast<std::int32_t>(e.tag);
  p.head_b11 = e.sub_x;
  p.head_b12 = e.sub_y;
  p.head_w3 = 0;
  p.head_b0 = 0;
  p.head_b2 = 0;
  p.head_b5 = 0;
  p.body_b = 0;
  p.like = e.like;
  p.fear = e.fear;
  p.loyalty = e.loyalty;
  p.stat4 = e.stats[0];
  p.stat6 = e.stats[1];
  p.stat7 = e.stats[2];
  p.stat3 = e.stats[3];
  p.stat9 = e.stats[4];
  return p;
}

// A specialist who stands at the headquarters (no cell of his own).
data::PersonImage specialist_image(std::uint32_t seed, std::uint8_t kind, std::int32_t gang) {
  core::Entity e;
  // 0xFFFF becomes -1 in the image's signed 16-bit cell fields.
  e.x = 0xFFFF;
  e.y = 0xFFFF;
  e.sub_x = 48;
  e.sub_y = 48;
  e.tag = 0x5000 + seed;
  return man_image(seed, kind, gang, e);
}

// Packs the bytes with the first one lowest: {1, 2, 3, 0} gives 0x00030201.
std::int32_t level_word(const std::array<std::uint8_t, 4>& bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

ScenarioParts scenario_parts(const core::GeneratedCity& city, std::uint8_t dialect, std::uint32_t seed) {
  ScenarioParts parts;
  parts.dialect = dialect;
  parts.map = city.map;
  parts.map.map_seed = seed;
  // The option defaults to four active gangs; clearing it leaves a gang inactive when the city has
  // no record for it.
  parts.map_options.gang_active.assign(4, 0);

  data::OriginalGangs& gangs = parts.gangs;
  gangs.human_gang = 0;
  gangs.colour_bytes = {0, 1, 2, 3};
  gangs.header_word = 0;
  for (std::size_t g = 0; g < 4; ++g) {
    const auto gi32 = static_cast<std::int32_t>(g);
    // Seeds of neighbouring gangs lie 40 apart, while the gang sample uses offsets up to 20, so
    // their members get different seeds.
    data::GangImage img = sample_gang_image(seed + static_cast<std::uint32_t>(g) * 40, gi32, dialect);
    img.byte_872 = static_cast<std::uint8_t>(g);
    img.flag_byte = 0;
    img.byte_204 = 0;
    img.byte_206 = 0;
    img.value_208 = 0;
    // The sample's people go, and first_list_count goes with them: the gang writer uses it as an
    // index into lieutenants, so it must not exceed their number.
    img.lieutenants.clear();
    img.lieutenant_men.clear();
    img.kind28s.clear();
    img.men_list.clear();
    img.mixed_list.clear();
    img.first_list_count = 0;
    img.has_unit26 = true;
    img.unit26 = specialist_image(seed + static_cast<std::uint32_t>(g) * 40 + 1, 26, gi32);
    img.has_unit27 = true;
    img.unit27 = specialist_image(seed + static_cast<std::uint32_t>(g) * 40 + 2, 27, gi32);
    if (g < city.gangs.size()) {
      const core::GangRecord& rec = city.gangs[g];
      parts.map_options.gang_active[g] = rec.active;
      if (rec.human != 0) gangs.human_gang = static_cast<std::uint8_t>(g);
      img.hq = {rec.hq_x, rec.hq_y, rec.home_x, rec.home_y};
      img.cash = static_cast<std::int32_t>(rec.cash);
      img.values_b = {level_word(rec.stance), level_word(rec.stance_start), 0, level_word(rec.stance_weight)};
      img.leader_full = rec.name;
    }
    // The city's persons of the gang, lieutenants first so their men can
    // name them.
    std::vector<std::uint32_t> lieutenant_ids;
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < city.persons.size(); ++i) {
      const core::Entity& e = city.persons[i];
      if (e.category != core::kCategoryPerson || e.gang != gi32) continue;
      // n runs on through both passes over the persons, so the seeds of a gang's people differ,
      // and those of two gangs do too below 1000 persons each.
      const std::uint32_t s = seed + 1000 * static_cast<std::uint32_t>(g + 1) + n++;
      // City subtypes and stored kinds use different numbers: subtype 31 is stored as kind 30, and
      // subtype 28 as kind 31.
      if (e.subtype == 31) {
        img.leader_unit = man_image(s, 30, gi32, e);
        img.leader_first = e.first_name;
        img.leader_last = e.last_name;
        img.third_name = e.nickname;
      } else if (e.subtype == 28) {
        img.lieutenants.push_back(man_image(s, 31, gi32, e));
        // Ids are the position in city.persons plus one, the form commander is compared with
        // below, so a commander of 0 matches no lieutenant.
        lieutenant_ids.push_back(static_cast<std::uint32_t>(i + 1));
      }
    }
    img.first_list_count = img.lieutenants.size();
    for (const core::Entity& e : city.persons) {
      if (e.category != core::kCategoryPerson || e.gang != gi32 || e.subtype != 29) continue;
      const std::uint32_t s = seed + 1000 * static_cast<std::uint32_t>(g + 1) + n++;
      // The list's size stands for "no owner found"; such a man goes to men_list instead of under
      // a lieutenant.
      std::size_t owner = lieutenant_ids.size();
      for (std::size_t k = 0; k < lieutenant_ids.size(); ++k) {
        if (lieutenant_ids[k] == e.commander) owner = k;
      }
      if (owner < lieutenant_ids.size()) {
        img.lieutenant_men.push_back({owner, man_image(s, 29, gi32, e)});
      } else {
        img.men_list.push_back(man_image(s, 29, gi32, e));
      }
    }
    gangs.gangs[g] = std::move(img);
  }
  gangs.ok = true;

  parts.economy = sample_economy(3);
  parts.header.byte_0 = 1;
  parts.header.value_4 = 52;
  parts.header.has_text = true;
  parts.header.text = "Take the city.";

  if (dialect == 0) {
    // Each gang manages the first free business of a single cell, through
    // its first lieutenant, and its leader holds it.
    std::array<bool, 4> placed{};
    for_each_overlay_cell(parts.map, [&](const core::Cell& cell) {
      OverlayRecord rec;
      const bool business = core::business_use_code(cell);
      if (business && cell.anchor_x == 0xFFFF) {
        for (std::size_t g = 0; g < 4; ++g) {
          // The first fitting cell goes to the lowest gang that has a lieutenant, the next one to
          // the next such gang; the break keeps a cell from serving two.
          if (placed[g] || gangs.gangs[g].lieutenants.empty()) continue;
          placed[g] = true;
          rec.has_manager = true;
          rec.manager_tag = static_cast<std::uint32_t>(gangs.gangs[g].lieutenants.front().tag);
          rec.has_holder = true;
          rec.holder_id = static_cast<std::uint32_t>(gangs.gangs[g].leader_unit.tag);
          break;
        }
      }
      // Cells without a manager get an empty record too, since records are matched to cells by
      // position alone.
      parts.overlay.push_back(rec);
    });
  }
  return parts;
}

std::vector<data::DatSection> write_scenario_sections(const ScenarioParts& parts) {
  std::vector<data::DatSection> out;
  out.push_back(write_version_section(parts.dialect == 1 ? kSaveVersion : kScenarioVersion));
  if (parts.with_header) out.push_back(make_section(25, write_section25(parts.header, parts.header.has_text)));
  if (parts.with_economy) out.push_back(make_section(1, write_economy_section(parts.economy, parts.dialect)));
  out.push_back(make_section(2, write_original_map(parts.map, parts.map_options)));
  for (data::DatSection& s : write_gang_sections(parts.gangs, parts.dialect)) out.push_back(std::move(s));
  if (parts.dialect == 0 && !parts.overlay.empty()) out.push_back(make_section(12, write_section12(parts.overlay)));
  if (parts.with_section18) out.push_back(write_section18(parts.section18, parts.dialect));
  out.insert(out.end(), parts.extra.begin(), parts.extra.end());
  return out;
}

Bytes write_scenario_file(const ScenarioParts& parts) {
  return dat_encode(write_container(write_scenario_sections(parts)));
}

}  // namespace vyr::test
