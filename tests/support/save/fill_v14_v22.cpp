/*
 * Gives gang, person, justice, journey, cell, raid, election and history fields of an already
 * filled world values that mostly move with a salt, so worlds filled with different salts keep one
 * shape but differ in content. It adds no walkers, journeys, captives or week records: it writes
 * further fields of those that earlier steps left, and an empty list stays empty. It therefore has
 * to follow fill_base_blocks, as it does in fill_save_world.
 */
#include "core/world/world.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

// A cell that is no representative business cell: its instalments travel
// in "v17".
inline constexpr std::size_t kInstalmentCell = 1;

// The world must have a map with more than kInstalmentCell cells, since the pointer is used
// unchecked. A second call overwrites the same fields, and it replaces the raid squads instead of
// adding to them.
void fill_v14_v22_blocks(core::World& world, int salt) {
  using namespace core;
  const auto u8 = [salt](int v) { return static_cast<std::uint8_t>(v + salt); };
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    GangRecord& gang = world.gangs[g];
    const int k = static_cast<int>(g);
    for (std::size_t i = 0; i < 4; ++i) {
      // The stride of 5 keeps all sixteen entries of a gang distinct and covers both signs: gang 0
      // with salt 0 runs from -1 at [0][0] to 17 at [3][3].
      for (std::size_t j = 0; j < 4; ++j) gang.hostility_history[i][j] = static_cast<std::int8_t>(-1 - salt - k + 5 * int(i) + int(j));
      gang.threat[i] = -1 - salt - 1000 * k - static_cast<std::int64_t>(i);
    }
    gang.active = static_cast<std::uint8_t>((g + static_cast<std::size_t>(salt)) % 2);
    gang.elimination_week = static_cast<std::uint16_t>(300 + 10 * k + salt);
  }
  std::vector<Entity>& list = world.entities.entities;
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].skimmed = static_cast<std::uint32_t>(900 + 7 * i) + static_cast<std::uint32_t>(salt);
    // The result stays within 1 to 15, so it fits four bits and is never zero.
    list[i].known_by = static_cast<std::uint8_t>((i + static_cast<std::size_t>(salt)) % 15 + 1);
  }
  world.justice.filed_this_week = -1 - salt;
  world.justice.witnessed_this_week = -1 - 2 * salt;
  world.defections_total = -1 - salt;
  world.week_stats.defections = 41u + static_cast<std::uint32_t>(salt);

  world.week_stats.collect_serves = 12u + static_cast<std::uint32_t>(salt);
  world.week_stats.refusals = 13u + static_cast<std::uint32_t>(salt);
  world.week_stats.take = -1 - salt;
  world.week_stats.shakedowns = -2 - salt;

  for (DrivingSystem::Journey& j : world.driving.journeys) {
    j.last_x = -1 - salt;
    j.last_y = 17 + salt;
    j.progress_age = 230 + salt;
    j.blocked = 4 + salt;
  }
  for (MovementSystem::Walker& w : world.movement.walkers) w.own_rng = static_cast<std::uint8_t>(salt == 0 ? 1 : 0);

  CellMap& map = *world.map;
  Cell& cell = map.cells[kInstalmentCell];
  cell.works_weeks = u8(6);
  cell.works_kind = u8(2);
  cell.works_instalments = static_cast<std::uint8_t>(salt == 0 ? 1 : 0);
  cell.works_counted = 1;
  cell.works_due = 7000u + static_cast<std::uint32_t>(salt);
  for (std::size_t i = 0; i < map.cells.size(); ++i) {
    // With salt 0, cells 0, 3 and 6 get no bits, while cell 1 gets 2 and cell 4 gets 5.
    map.cells[i].known_mask = static_cast<std::uint8_t>((i + static_cast<std::size_t>(salt)) % 3 == 0 ? 0 : (i + 1) % 16);
  }

  world.clock.set_speed(3 + salt % 2);

  world.raids.next_serial = 17u + static_cast<std::uint32_t>(salt);
  world.raids.tick_counter = 12345u + static_cast<std::uint64_t>(salt);
  RaidSquad squad;
  // The id is one below next_serial for every salt, so the next serial handed out does not repeat
  // it.
  squad.id = 16u + static_cast<std::uint32_t>(salt);
  squad.stagger = 0;
  squad.state = RaidSquad::kAtSite;
  squad.target_x = 4;
  squad.target_y = static_cast<std::uint16_t>(5 + salt);
  squad.station_x = 1;
  squad.station_y = 2;
  squad.gang = -1 - salt;
  squad.age = 99 + salt;
  squad.car = 5;
  squad.riding = 1;
  squad.officers = {RaidOfficer{1, 1}, RaidOfficer{static_cast<std::uint32_t>(2 + salt), 0}};
  // fill_v95_v107_blocks later writes a case serial into each squad of this list, so the squad has
  // to exist by then.
  world.raids.squads = {squad};

  CityHall& hall = world.city_hall;
  for (std::size_t n = 0; n < 2; ++n) {
    for (std::size_t g = 0; g < 4; ++g) hall.race_bytes[n][g] = u8(static_cast<int>(10 * n + g + 1));
  }
  hall.race_on = 1;
  hall.race_second_flag = static_cast<std::uint8_t>(salt == 0 ? 1 : 0);
  hall.mayor = 1u + static_cast<std::uint32_t>(salt);
  hall.principal1 = 2;
  hall.principal2 = 3u + static_cast<std::uint32_t>(salt);
  for (std::size_t n = 0; n < 3; ++n) {
    for (std::size_t g = 0; g < 4; ++g) hall.gang_polls[n][g] = -1 - salt - static_cast<int>(4 * n + g);
  }
  for (Captive& k : world.orders.captives) {
    k.prison_action = static_cast<std::uint8_t>(2 + salt);
    k.weeks_held = static_cast<std::uint16_t>(6 + salt);
  }
  for (std::size_t g = 0; g < 4; ++g) {
    for (std::size_t k = 0; k < 4; ++k) world.gang_attitudes[g][k] = static_cast<std::uint8_t>((g + k + static_cast<std::size_t>(salt)) % 5);
  }
  // fill_base_blocks clears and rebuilds the history, so running it after this loop would lose
  // these figures.
  for (WeekRecord& rec : world.week_history) {
    rec.power = {-1 - salt, 30, 40};
    rec.worth = {-2 - salt, 5000, 6000};
    rec.blocks = {3 + salt, 4, 5};
    rec.members = {-1 - salt, 8, 9};
    rec.loyalty = {256, 512 + salt, 128};
    rec.suspicion = {1, 2 + salt, 3};
    rec.heat = {-1 - salt, 7, 8};
  }
}

}  // namespace vyr::test
