/*
 * Sets fields across the world to fixed values, many of them shifted by the salt so that worlds
 * filled with salts 0 and 1 can be told apart. Single records are reached by index, so at least
 * four entities and four income trends have to exist beforehand; walkers, cars and gangs are
 * changed however many there are. The gang acts and patrol units are replaced, not added to.
 */
#include "tests/support/save/save_fixtures.h"

#include "core/world/world.h"

namespace vyr::test {

// Gang acts, walker flags, the intruder watch, car lanes, most wanted, the
// assignment words, weekly incomes, income trends and a patrol unit, all
// off their defaults.
void fill_acts_patrol_blocks(core::World& world, int salt) {
  using namespace core;
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  const auto u32 = [&](int v) { return static_cast<std::uint32_t>(v + salt); };
  std::vector<Entity>& list = world.entities.entities;

  GangAct act;
  act.actor = 2;
  act.gang = b8(1);
  act.kind = b8(7);
  act.outcome = b8(3);
  act.x = static_cast<std::uint16_t>(4 + salt);
  act.y = 0xFFFF;
  act.persons = {1, u32(3)};
  act.value = -5 - salt;  // carried by "v59"
  world.orders.gang_acts = {act, GangAct{}};

  for (MovementSystem::Walker& w : world.movement.walkers) {
    w.hurry = 1;
    w.crossing = static_cast<std::uint8_t>(salt == 0 ? 1 : 0);
  }
  for (TrafficSystem::Car& car : world.traffic.cars) car.turn_lane = salt == 0 ? 48 : 24;

  IntruderWatch& watch = world.intruder_watch;
  // Needs more than 32 bits: with salt 0, a tick count cut to a 32-bit word would come back as 5.
  watch.ticks = 0x1'0000'0000ull + u32(5);
  CellWatch& r = watch.ensure_record(7);
  r.intruders[0] = 1;
  r.intruders[3] = u32(2);
  r.count = 2;
  r.noticer_bits = b8(0x21);
  r.visitor = 3;
  r.visit_kind = CellWatch::kVisitStep;
  watch.last_cell.assign(list.size(), IntruderWatch::kUnknownCell);
  watch.last_cell[1] = IntruderWatch::pack_cell(3, u32(4));
  list[0].territory_gang = b8(1);
  list[2].territory_gang = 0;
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    world.gangs[g].intruders_noticed = -1 - salt;
    world.gangs[g].intruders_in_territory = static_cast<std::int32_t>(g) + 2 + salt;
    world.gangs[g].weekly_income = {-1 - salt, static_cast<std::int32_t>(g) * 100 + salt};
  }

  world.most_wanted.count = 2;
  // The 4 in the last slot lies past the count of 2, so carrying only the first two ids would lose
  // it.
  world.most_wanted.ids = {3, u32(1), 0, 0, 0, 4};

  list[1].crew_slot = u32(1);
  for (std::size_t g = 0; g < 4; ++g) {
    // Codes stay within 54 to 57: the first trend gets 54, 55, 56, 57 with salt 0 and 55, 56, 57,
    // 54 with salt 1, so each one differs.
    for (std::size_t k = 0; k < 4; ++k) world.income_trends[g].subs[k].code = 54 + (g + k + salt) % 4;
  }

  list[3].subtype = 36;
  PatrolSystem& patrol = world.patrol;
  patrol.respawn_counter = -1 - salt;
  patrol.missing = 2 + salt;
  PatrolSystem::Unit unit;
  unit.entity = 3;
  // The remainder keeps the state within 0 to 2: salt 0 gives 1 and salt 1 gives 2.
  unit.state = b8(1) % 3;
  unit.pause = -1;
  unit.cursor = b8(2);
  unit.slot = u32(1);
  unit.spare_a = b8(3);
  unit.spare_b = b8(4);
  unit.spare_c = b8(5);
  for (std::size_t k = 0; k < 4; ++k) {
    unit.points[k] = {static_cast<std::int16_t>(k == 3 ? -1 : k + salt), static_cast<std::int16_t>(k + 5), b8(10),
                      b8(20)};
  }
  patrol.units = {unit};
}

}  // namespace vyr::test
