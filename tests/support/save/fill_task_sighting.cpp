#include "tests/support/save/save_fixtures.h"

#include "core/ai/gang_task.h"

namespace vyr::test {

// Blocks "v56" to "v60": journey doors, seat tables, shipments, task trees,
// walker bytes, marks, sightings, captives' details, name sequences, weekly
// counters, the next case number, the movement generator, incident units and
// stations, bouts and duty bytes. The counts are the same for every salt
// (the positional blocks need that of a twin); the values move with it.
void fill_task_sighting_blocks(core::World& world, int salt) {
  using namespace core;
  const auto k = static_cast<std::uint32_t>(salt);
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  std::vector<Entity>& list = world.entities.entities;

  for (DrivingSystem::Journey& j : world.driving.journeys) j.door = b8(2);

  // Vehicle 4 with three seats in use, vehicle 5 with a flag only.
  Entity& van = list[4];
  van.seat_count = 3;
  van.seat_flag = 0;
  for (std::size_t s = 0; s < 3; ++s) {
    van.seat_first[s] = b8(static_cast<int>(s));
    van.seat_second[s] = b8(10 + static_cast<int>(s));
  }
  list[5].seat_count = 0;
  list[5].seat_flag = b8(1);

  world.gangs[1].goods.shipments = {Shipment{b8(1), 1, b8(40), 0, static_cast<std::uint16_t>(2 + k),
                                             static_cast<std::uint16_t>(3 + k)}};
  world.gangs[2].goods.shipments = {Shipment{2, 0, b8(7), 0, 0, 0}, Shipment{0, 1, 255, 0, 9, 9}};

  // Gang 1 and 3 run task trees; gang 3's root has two children, one with a
  // grandchild. Gang 2 has only its counter.
  for (const std::size_t g : {std::size_t{1}, std::size_t{3}}) {
    GangTaskState& state = world.task_roots[g];
    restart_gang_tasks(state);
    state.root->param = -1;
    state.root->weight = static_cast<std::int32_t>(5 + k);
  }
  GangTaskState& tree = world.task_roots[3];
  auto child = make_gang_task(tree, 26);
  child->param2 = static_cast<std::int32_t>(11 + k);
  child->expanded = true;
  child->add_child(tree, make_gang_task(tree, 3));
  tree.root->add_child(tree, std::move(child));
  tree.root->add_child(tree, make_gang_task(tree, 60));
  world.task_roots[2].next_serial = static_cast<std::int32_t>(70 + k);
  world.task_roots[2].kind_present[12] = 1;

  MovementSystem::Walker& walker = world.movement.walkers.back();
  walker.cell_shape = b8(3);
  walker.step_stop = b8(1);
  walker.goal_sub_x = -1;
  walker.goal_sub_y = static_cast<std::int8_t>(20 + salt);
  walker.lane_x = static_cast<std::int8_t>(-5 - salt);
  walker.lane_y = 0;

  list[1].marking_gang = b8(1);
  list[1].second_mark = 3;
  list[2].owning_gang = static_cast<std::int8_t>(salt % 4);
  list[2].second_mark = 1;

  OrderSystem& orders = world.orders;
  orders.sightings.clear();
  orders.add_seen_record(2, 1, static_cast<std::int16_t>(4 + salt), 5);
  Sighting act;
  act.spotter = 3;
  act.subject = 1 + k;
  act.x = Sighting::kHiddenCell;
  act.y = Sighting::kHiddenCell;
  act.source = 1;
  act.kind = b8(9);
  act.a = -1;
  act.b = static_cast<std::int32_t>(7 + k);
  act.c = static_cast<std::int32_t>(3 + k);
  act.d = -1;
  orders.add_seen_record(act);

  Captive& kidnap = orders.captives.front();
  kidnap.state = static_cast<std::uint8_t>(1 + salt % 2);
  kidnap.talked = 1;
  kidnap.pressure = -1 - salt;
  kidnap.questioned = 1;
  kidnap.intel_cursor = static_cast<std::int32_t>(2 + k);
  kidnap.identities = {2, 3 + k};
  kidnap.assets = {CaptiveAsset{static_cast<std::uint16_t>(1 + k), 8}};

  world.name_cursors[0] = NameCursor{static_cast<std::uint16_t>(3 + k), 4, 5, 1, b8(6)};
  world.name_cursors[1] = NameCursor{7, static_cast<std::uint16_t>(8 + k), 9, 0, 1};

  list[0].joining_byte = b8(100);
  list[3].joining_byte = 255;
  world.justice.next_case_serial = static_cast<std::int32_t>(40 + k);
  world.movement.rng.set_state(0x89ABCDEFu + k);

  IncidentStations& stations = world.incident_stations;
  stations.tick_counter = 300 + k;
  std::vector<IncidentStations::Station>& posts = stations.stations;
  posts[0].queue = {{1, 2}, {static_cast<std::uint16_t>(3 + k), 4}};
  posts[1].closed = 1;
  IncidentStations::Unit& out = stations.units[1];
  out.state = 2;
  out.acts = static_cast<std::uint16_t>(500 + k);
  out.done = 1;
  out.moving = 1;
  out.sub_x = b8(30);
  out.sub_y = b8(60);
  out.scene_x = static_cast<std::uint16_t>(2 + k);
  out.scene_y = 9;

  orders.bout_flag = true;
  BoutRecord first;
  first.person = 1;
  first.opponent = 3;
  first.state = b8(2);
  first.move = b8(3);
  first.timer = b8(4);
  first.entry = b8(5);
  first.flags = 0xF00F + k;
  first.push_x = -1;
  first.push_y = static_cast<std::int16_t>(12 + salt);
  first.ticks = static_cast<std::uint16_t>(900 + k);
  first.saved_set = b8(6);
  first.saved_facing = b8(7);
  first.last_frame_key = -1;
  BoutRecord second = first;
  second.person = 2;
  second.opponent = 2;
  second.last_frame_key = static_cast<std::int16_t>(0x205 + salt);
  orders.bouts.put(second);
  orders.bouts.put(first);
  // A fighter stands still while his bout holds him.
  world.movement.set_frozen(1, true);
  world.movement.set_frozen(2, true);
  list[2].duty = b8(1);
}

}  // namespace vyr::test
