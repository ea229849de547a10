/*
 * Writes salted values into the politics records, a few site cells, the rail, the news, the peaks,
 * the fire records and the mayor's race of an existing world. Captives, fire records and trams are
 * changed where they stand and not created, so whoever needs them filled must add them first. The
 * signed fields often get negative values and the flags flip between salts 0 and 1, which makes a
 * lost sign or a skipped flag show up as a difference.
 */
#include "tests/support/save/save_fixtures.h"

#include "core/world/world.h"

namespace vyr::test {

// Each tram present gets the same serial, two below the counter: 7 and 9 with salt 0. Without
// trams just the counter changes, so trams added later need another call.
void fill_rail_records(core::World& world, int salt) {
  for (core::RailSystem::Tram& t : world.rail.trams) {
    t.direction = static_cast<std::int8_t>(salt == 0 ? -1 : 1);
    t.serial = 7 + salt;
  }
  world.rail.tram_serial = 9 + salt;
}

void fill_v23_v33_blocks(core::World& world, int salt) {
  using namespace core;
  const auto k = static_cast<std::uint32_t>(salt);
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  CellMap& map = *world.city_map();

  for (std::size_t n = 0; n < 4; ++n) {
    CityHall::PoliticsRecord& p = world.city_hall.politics_records[n];
    // Kinds stay within 1 to 3 and are never zero: salt 0 gives 2, 3, 1, 2.
    p.kind = static_cast<std::uint8_t>(1 + (n + k + 1) % 3);
    p.value_a = static_cast<std::uint16_t>(100 + n + k);
    p.value_b = static_cast<std::uint16_t>(0xFF00 + n + k);
  }

  // Cells outside "biz": an open site, a booked site and an owned,
  // managed and protected cell.
  map.cells[kFilledSiteCells[salt % 2]].flags |= 0x80;
  // The salt swaps the roles of the first two site cells: with salt 0 the first is open and this
  // second one booked, with salt 1 the reverse. The bits are added with OR, so flags set earlier
  // remain.
  map.cells[kFilledSiteCells[(salt + 1) % 2]].flags |= 0x240;  // state 2 with its booked mark
  Cell& owned = map.cells[kFilledSiteCells[2]];
  owned.owner_gang = static_cast<std::int8_t>(1 + salt);
  owned.manager_id = 3 + k;
  owned.protector_gang = b8(2);
  owned.protection_level = b8(5);
  map.cells[kFilledSiteCells[1]].manager_id = 2;

  // The train's record and the trams' counter (the save city has no rail
  // vehicles: the rail tests add them).
  RailSystem& rail = world.rail;
  fill_rail_records(world, salt);
  rail.state = b8(3);
  rail.speed = static_cast<std::int16_t>(5 + salt);
  rail.direction = static_cast<std::int8_t>(salt == 0 ? -1 : 1);
  rail.speed_timer = static_cast<std::uint16_t>(33 + salt);
  rail.dwell = static_cast<std::int16_t>(-1 - salt);
  rail.stopped = static_cast<std::uint8_t>((salt + 1) % 2);
  rail.visible_wagons = b8(2);
  rail.brake_point = -100 - salt;
  rail.stop_point = -200 - salt;
  rail.train_generator = 0x12345u + k;
  for (std::size_t n = 0; n < world.section4_flags.size(); ++n) {
    world.section4_flags[n] = static_cast<std::uint8_t>((n + k + 1) % 2);
  }
  world.hof_stamp = -1 - salt;

  for (Captive& captive : world.orders.captives) captive.at_base = static_cast<std::uint8_t>((salt + 1) % 2);

  for (std::size_t g = 0; g < 4; ++g) {
    for (std::size_t v = 0; v < 5; ++v) world.peaks[g][v] = -1 - static_cast<std::int32_t>(5 * g + v + k);
    world.milestone_masks[g] = 0x80000000u | static_cast<std::uint32_t>(g + k);
  }
  world.ordinary_blocks = 12 + salt;
  NewsStory& lead = world.news_stories[0];
  lead.headline = "RIVERSIDE ABLAZE " + std::to_string(salt);
  lead.subline = "Crowds gather";
  lead.subject = 2 + salt;
  lead.week = -1 - salt;

  // The subtraction is done in unsigned arithmetic and wraps; narrowing to 16 bits brings back the
  // small negative number, such as -4 for gang 3 with salt 0.
  for (std::size_t g = 0; g < world.gangs.size(); ++g) world.gangs[g].heat = static_cast<std::int16_t>(-1 - g - k);
  Entity& ringed = world.entities.entities[2];
  // The position is 14 or 15 for salts 0 and 1, inside the sixteen ring entries filled below; salt
  // 2 would already give 16.
  ringed.value_ring_pos = b8(14);
  for (std::size_t v = 0; v < 16; ++v) ringed.value_ring[v] = 0xF0000000u + static_cast<std::uint32_t>(v + k);
  world.justice.fbi_zeal = b8(60);

  // fill_base_blocks clears this list and adds two records with their basic fields, so it must run
  // first.
  for (EffectRecord& f : world.fire.records) {
    f.age = -1 - salt;
    f.facing = b8(3);
    f.frame = b8(4);
    f.back_facing = b8(5);
    f.landed = static_cast<std::uint8_t>((salt + 1) % 2);
    f.step_x = static_cast<std::int16_t>(-1 - salt);
    f.step_y = static_cast<std::int16_t>(-2 - salt);
    f.height = b8(9);
  }

  CityHall& hall = world.city_hall;
  hall.race_week = b8(6);
  hall.hold_count = static_cast<std::uint8_t>((salt + 1) % 2);
  hall.incumbent_runs = static_cast<std::uint8_t>((salt + 1) % 2);
  hall.mayor_sits = static_cast<std::uint8_t>(salt % 2);
  hall.race_slots = {static_cast<std::int8_t>(2 - salt), -1, 0, -1};
  hall.term_weeks = 7 + salt;
  hall.used_officials = {1, 3 + k};
}

}  // namespace vyr::test
