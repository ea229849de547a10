// The play state the save blocks after "entities" carry, set on the save
// city through the systems' own operations where they have them.
#include "core/movement/walk_step.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

// Writes straight into a city that must already hold at least five entities, a generator, a map
// and cell (6, 2), since none of these is checked before use.
void fill_session_state(core::World& world) {
  using namespace core;
  // The eight bytes of the state all differ, so a swapped or dropped byte changes it.
  world.rng->set_state(0x0123456789ABCDEFull);
  world.tick_parity = 1;

  WeekStats& t = world.week_stats;
  t.total_deaths = 101;
  t.total_arrests = 102;
  t.total_convictions = 103;
  t.total_fires = 104;
  t.total_rackets = 105;
  t.kills = 6;
  t.arrests = 7;
  t.convictions = 8;
  t.fires = 9;
  t.rackets = 10;
  t.drafts = 11;
  t.crew_drops = 12;

  CityHall& hall = world.city_hall;
  for (int g = 0; g < 4; ++g) {
    hall.tax_due[g] = 10 + g;
    hall.tax_paid[g] = 200 + g;
    // Multiples of 2^32, from 4294967296 for gang 0 to four times that for gang 3; cut to 32 bits,
    // each would read back as 0.
    hall.race_reserve[g] = 0x100000000ll * (g + 1);
  }
  hall.in_race[2] = 1;
  hall.go_straight[3] = 1;
  hall.hall_gang = 2;
  world.go_straight_count = 2;
  world.politics_value = 0xA5A5;
  world.boss_convicted[1] = 1;
  world.go_straight_next = 77;
  world.boss_ids[2] = 3;

  WeeklyReport& report = world.weekly_report;
  report.values = {5, 12, -500, 300, -800, 44, -7, 9};
  report.per_gang = {-500, 7, 0x7FFFFFFF};
  std::array<std::int64_t, 12> row{};
  // The cast comes before the minus because k is unsigned and would wrap. Entry 0 is -1 and entry
  // 11 is -11001; entry 10 gets -10001 here and is then overwritten with 195.
  for (std::size_t k = 0; k < row.size(); ++k) row[k] = -static_cast<std::int64_t>(k) * 1000 - 1;
  row[10] = 0xC3;
  report.ledgers = {row};

  // Person 3 rides car 5, which he drives.
  Entity& rider = world.entities.entities[2];
  // Ids run one above the list index here: index 2 is person 3, index 4 is car 5. The link is set
  // from both ends, the rider's vehicle and the car's occupant.
  world.entities.set_in_vehicle(rider, 1);
  rider.vehicle = 5;
  world.entities.set_occupant(world.entities.entities[4], 3);
  for (std::size_t i = 0; i < world.entities.size(); ++i) world.entities.entities[i].weekly_value = 900 + i;
  auto area = std::make_shared<Entity::PatrolArea>();
  area->width = 2;
  area->height = 2;
  // The 2 x 2 area has four cells, so one byte holds its bits.
  area->bits = {0xA0};
  world.entities.entities[1].patrol_area = area;
  world.entities.sync_hot();

  CellMap& map = *world.city_map();
  // Stays below 200, so the cast loses nothing: cell 28 gets 196, cell 29 wraps to 3.
  for (std::size_t i = 0; i < map.cells.size(); ++i) map.cells[i].level = static_cast<std::uint8_t>(i * 7 % 200);
  for (std::size_t b = 0; b < map.block_count(); ++b) {
    // Each list is checked by itself, as it may be shorter than the block count. The last value is
    // the block's own index, which tells blocks apart.
    if (b < map.block_presence.size()) map.block_presence[b] = {1, 2, 3, static_cast<std::uint8_t>(b)};
    if (b < map.block_standing.size()) map.block_standing[b] = {3, 1, 3, 1};
    if (b < map.block_kind.size()) map.block_kind[b] = static_cast<std::int32_t>(20 + b);
  }
  // The kinds were written directly into the list, so the map is told once, after the loop.
  map.note_block_kind_change();
  world.precincts = {Precinct{4, 5, 6}, Precinct{7, 1, 2}};
  PolicePostRecord patrol;
  patrol.duty = PostDuty::patrol;
  patrol.precinct = 1;
  patrol.rover = 1;
  world.post_of[3] = patrol;
  world.post_of[1] = PolicePostRecord{};  // on no precinct yet
  world.officers_away = {3, 0};

  Cell& shop = *map.cell_at(6, 2);
  // Eight different values across the two arrays, so mixing up gangs or arrays shows.
  shop.influence = {10, 20, 30, 40};
  shop.resentment = {50, 60, 70, 80};
  shop.protection_fee = 0x1234;
  shop.independent = 1;
}

// Rebinds the order slots to the entities before indexing them, then fills musters, walkers,
// traffic and journeys.
void fill_motion_state(core::World& world) {
  using namespace core;
  world.orders.rebind(world.entities, false);
  OrderSlot& first = world.orders.slots[0];
  first.home_x = 2;
  first.home_y = 3;
  first.walking = 1;
  first.cooldown = 4;
  first.walk_goal_x = 5;
  first.walk_goal_y = 6;
  first.arrived_short = 1;
  // This and the next counter exceed a byte: cut to eight bits, 300 would become 44.
  first.wait_counter = 300;
  first.step_counter = 301;
  first.route_failed = 2;
  Order go;
  go.kind = 7;
  go.target_x = 4;
  go.target_y = 4;
  world.orders.push_order(0, go);
  // A slot with no current order and two queued ones.
  Order second = go;
  second.kind = 14;
  world.orders.slots[1].queue = {go, second};
  Captive kidnap;
  kidnap.holder = 2;
  kidnap.captive = 4;
  world.orders.captives.push_back(kidnap);

  MusterRecord muster;
  muster.serial = 5;
  muster.gang = 1;
  muster.point_x = 3;
  muster.point_y = 4;
  muster.crew_head = 2;
  muster.walking = {3};
  muster.arrived = {2, 1};
  muster.rows = {PlannedRow{2, go}, PlannedRow{0, second}};
  muster.most_men = 3;
  muster.finished = 1;
  muster.age = 77;
  world.muster.musters = {muster};
  // Not 6, one past the muster's serial, so a counter worked out from the list would differ from
  // the stored one.
  world.muster.next_serial = 9;

  MovementSystem& movement = world.movement;
  // The map is bound first, and both walkers are ensured before walker_of, whose result is
  // dereferenced unchecked.
  movement.bind_map(world.city_map());
  movement.ensure_walker(0);
  movement.ensure_walker(3);
  MovementSystem::Walker& w = *movement.walker_of(0);
  w.mode = 1;
  w.timer = 42;
  w.step_dx = -1;
  w.step_dy = 1;
  w.step_x = 5;
  w.step_y = 6;
  w.anim_clock = 17;
  w.active = 1;
  w.arrived = 1;
  w.held = 1;
  w.hold_memory = 2;
  w.goal_x = 8;
  w.goal_y = 9;
  w.plan_stage = 3;
  // One step leaves the optional arguments at their defaults, the other gives them.
  w.cell_path = {make_walk_step(4, 5), make_walk_step(3, 5, 20, true)};
  movement.set_finished(*movement.walker_of(3), true);

  world.pavement.walkers.push_back(PavementSystem::AmbientWalker{3, 1, 1, 55, 7, 8});

  TrafficSystem::Car car;
  car.entity = 5;
  car.x = 2;
  car.y = 3;
  // Heading and pending turn lie on different axes, so swapping the pairs shows.
  car.dir_dx = -1;
  car.dir_dy = 0;
  car.pend_dx = 0;
  car.pend_dy = -1;
  car.speed = 4;
  car.blocked = 9;
  car.parked = 1;
  world.traffic.cars = {car};

  DrivingSystem::Journey journey;
  journey.person = 3;
  journey.car = 5;
  journey.dest_x = 6;
  journey.dest_y = 7;
  journey.park_x = 1;
  journey.park_y = 2;
  journey.stage = 2;
  // Each route entry packs y into the high 16 bits and x into the low: (6, 7), the destination, is
  // 458758, and (1, 2), the parking cell, is 131073.
  journey.route = {(7u << 16) | 6u, (2u << 16) | 1u};
  journey.door_timer = 16;
  journey.age = 300;
  world.driving.journeys = {journey};
}

}  // namespace vyr::test
