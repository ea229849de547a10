#include "tests/support/save/save_fixtures.h"

#include "save/save_stream.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "tests/support/world/test_map.h"

namespace vyr::test {

void recompute_save_checksum(std::vector<std::uint8_t>& stream) {
  if (stream.size() < core::kSaveChecksumStart) return;
  const std::uint32_t sum =
      core::fnv1a32(stream.data() + core::kSaveChecksumStart, stream.size() - core::kSaveChecksumStart);
  for (std::size_t i = 0; i < 4; ++i) stream[core::kSaveChecksumOffset + i] = static_cast<std::uint8_t>(sum >> (8 * i));
}

void patch_save_byte(std::vector<std::uint8_t>& stream, std::size_t offset, std::uint8_t value) {
  stream.at(offset) = value;
  recompute_save_checksum(stream);
}

void patch_save_u32(std::vector<std::uint8_t>& stream, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) stream.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
  recompute_save_checksum(stream);
}

std::map<std::string, SaveBlockSpan> save_block_spans(const core::World& world, std::string_view name,
                                                      std::uint32_t version) {
  std::vector<core::SaveMark> marks;
  core::save_marks().marks = &marks;
  core::build_save_stream(world, name, nullptr, version);
  core::save_marks().marks = nullptr;
  std::map<std::string, SaveBlockSpan> spans;
  std::size_t start = 0;
  for (const core::SaveMark& m : marks) {
    spans[m.first] = {start, m.second};
    start = m.second;
  }
  return spans;
}

std::map<std::string, std::uint64_t> save_block_hashes(const core::World& world) {
  std::map<std::string, std::uint64_t> out;
  for (const core::SectionHash& h : core::section_hashes(world, "")) out[h.name] = h.hash;
  return out;
}

std::size_t save_header_end(const std::vector<std::uint8_t>& stream) {
  core::SaveReader r(stream);
  r.u32();  // magic
  const std::uint32_t version = r.u32();
  if (version >= core::kSaveChecksumVersion) r.u32();
  r.str8();
  r.u32();
  r.u64();
  r.u8();
  if (version >= 5) {
    for (int i = 0; i < 4; ++i) r.u32();
  }
  if (version >= 6) r.u32();
  if (version >= 24) {
    r.str8();
    r.u32();
  }
  if (version >= 62) {
    r.u16();
    r.u8();
    r.u8();
    r.u32();
    r.u8();
  }
  if (version >= 88) {
    r.str8();
    r.str8();
    r.str8();
    r.u16();
  }
  return r.position();
}

void build_save_city(core::World& world) {
  world.map = make_test_map(2, 2);
  world.has_map = 1;
  world.gangs.assign(4, core::GangRecord{});
  const char* names[] = {"Reds", "Blues", "Greens", "Greys"};
  for (int g = 0; g < 4; ++g) {
    world.gangs[g].name = names[g];
    world.gangs[g].cash = 1000 * (g + 1);
  }
  world.gangs[0].human = 1;
  world.week = 3;
  world.clock.ticks = 100000;
  world.week_start = 100000 - 1234;

  for (int i = 0; i < 6; ++i) {
    core::Entity e;
    e.category = i < 4 ? core::kCategoryPerson : core::kCategoryVehicle;
    e.subtype = static_cast<std::uint8_t>(i < 4 ? 29 : 13);
    e.gang = i % 4 == 3 ? -1 : i % 4;
    e.tag = 0x1000u + static_cast<std::uint32_t>(i);
    e.x = static_cast<std::uint16_t>(i);
    e.y = static_cast<std::uint16_t>(9 - i);
    e.sub_x = static_cast<std::uint8_t>(10 + i);
    e.sub_y = static_cast<std::uint8_t>(20 + i);
    const auto pose = static_cast<std::uint8_t>(i * 4);
    e.facing = static_cast<std::uint8_t>(pose + 1);
    e.frame = static_cast<std::uint8_t>(pose + 2);
    e.frame_timer = static_cast<std::uint8_t>(pose + 3);
    e.sprite_action = static_cast<std::uint8_t>(pose + 4);
    e.body_state = static_cast<std::uint8_t>(3 + i);
    e.wage = static_cast<std::uint16_t>(500 + i);
    e.carried_cash = 0xABC000u + static_cast<std::uint32_t>(i);
    e.notoriety = static_cast<std::uint16_t>(40 + i);
    e.loyalty_level = static_cast<std::uint8_t>(90 + i);
    world.entities.append(e);
  }
  world.entities.entities[0].subtype = 31;  // the human gang's boss
  world.entities.entities[0].first_name = "Vince";
  world.entities.entities[0].last_name = "Marrel";
  world.rebuild_leader_ids();
  // Gang 1's accountant, who keeps it out of the tax, and its man.
  core::Entity& accountant = world.entities.entities[3];
  accountant.gang = 1;
  accountant.subtype = 26;
  accountant.evades_tax = 1;
  world.gangs[1].accountant_id = 4;
  // A business building.
  core::CellMap& map = *world.city_map();
  core::Cell& shop = *map.cell_at(6, 2);
  map.set_kind(shop, 8);
  shop.site_class = 8;
}

void fill_save_world(core::World& world) {
  build_save_city(world);
  fill_session_state(world);
  fill_motion_state(world);
}

}  // namespace vyr::test
