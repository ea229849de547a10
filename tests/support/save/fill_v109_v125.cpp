#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

// Blocks "v109" to "v125": the cars' words, holders and numbers, an
// unpaid man, a case's investigator and a custody flag, a police ride, the
// F.B.I. head, a changed cell's variant, a tax evader, a cell's owners, the
// bribes, the mayor's loyalty and the reported masks. The counts are the
// same for every salt; the values move with it.
void fill_v109_v125_blocks(core::World& world, int salt) {
  using namespace core;
  const auto k = static_cast<std::uint32_t>(salt);
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  std::vector<Entity>& list = world.entities.entities;

  // The cars keep the holders the attitude blocks' fill gave them; their
  // words and numbers move with the salt.
  list[4].role = static_cast<std::uint16_t>(0x1234 + salt);
  list[5].role = static_cast<std::uint16_t>(2 + salt);
  for (const std::size_t car : {std::size_t{4}, std::size_t{5}}) list[car].hold_stamp = 7 + k;

  list[static_cast<std::size_t>(2 + salt)].unpaid = 1;

  world.justice.cases[0].investigator = 3 + k;
  world.justice.custody[1].flag = 1;

  PoliceCarTrip trip;
  trip.leader = 2;
  trip.car = 5 + k;
  trip.crew = {1, 3 - k};
  trip.state = PoliceCarTrip::kDriving;
  trip.pause = b8(60);
  trip.dest_x = static_cast<std::uint16_t>(300 + salt);
  trip.dest_y = static_cast<std::uint16_t>(7 + salt);
  world.police_rides = {trip};
  world.cars_parked = static_cast<std::uint8_t>(1 - salt);

  OfficialDisposition& head = world.city_values.fbi;
  for (std::size_t g = 0; g < 4; ++g) {
    head.like[g] = b8(static_cast<int>(140 + g));
    head.fear[g] = b8(static_cast<int>(20 + g));
    head.loyalty[g] = b8(static_cast<int>(60 + g));
  }
  head.bribed_by = b8(9);

  CellMap& map = *world.city_map();
  const auto changed = static_cast<std::size_t>(map.changed_cells.front());
  map.cells[changed].sub_kind = b8(6);

  list[3].evades_tax = static_cast<std::uint8_t>(1 - salt);
  map.cells[1].owner_cache = b8(1);
  map.cells[1].owner_shown = 255;
  map.cells[2].owner_cache = 3;
  map.cells[2].owner_shown = b8(3);

  list[1].bribed_by = b8(5);
  list[3].bribed_by = 0x0F;
  for (std::size_t g = 0; g < 4; ++g) world.city_hall.mayor_loyalty[g] = b8(static_cast<int>(200 + g));
  world.city_hall.mayor_reported_by = b8(2);
  world.city_values.chief.reported_by = b8(4);
}

}  // namespace vyr::test
