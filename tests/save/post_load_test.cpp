// The installation after the last block, run on load contexts whose lists
// are filled directly.
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "save/save_blocks.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = "Scene1";

// Three outcomes of finish_load are checked on one city: entity 0, a gang's boss, drops to
// notoriety 0 while entity 1 keeps 41, and dead entity 2 gets a body flag.
TEST(PostLoad, LeadersUnknownAndEveryDeadPersonABody) {
  World world;
  test::build_save_city(world);
  world.entities.entities[2].alive = 0;
  // The flags start as zeros, one per entity, so the 1 expected at index 2 has to come from
  // finish_load, and the 0 at index 1 shows a living person is left unflagged.
  world.body_flags.assign(world.entities.size(), 0);
  SaveLoadContext c(world, kName);
  c.version = 161;
  finish_load(c);
  EXPECT_EQ(world.entities.entities[0].notoriety, 0);  // the human gang's boss
  EXPECT_EQ(world.entities.entities[1].notoriety, 41);
  EXPECT_EQ(world.body_flags[2], 1);
  EXPECT_EQ(world.body_flags[1], 0);
}

// Each state has a bit that counts as its mark: bit 7 for state 1, bit 9 for states 2 and 3. A
// cell that has the bit is left as it is, which is why 0x080 does not gain bit 6. For 0x140 in
// state 2, clearing bits 6 and 8 gives 0, and setting 6 and 9 gives 0x240. Unrelated bits survive:
// 0x001 in state 3 becomes 0x241.
TEST(PostLoad, SiteStatesMarkCellsThatLackTheirBit) {
  struct Case {
    std::uint8_t state;
    std::uint16_t before;
    std::uint16_t after;
  };
  const Case cases[] = {
      {1, 0x100, 0x0C0},  // open: bit 8 off, bits 6 and 7 on
      {1, 0x080, 0x080},  // already marked
      {2, 0x140, 0x240},  // booked: bits 6, 8, 9 off, then 6 and 9 on
      {3, 0x001, 0x241},
      {2, 0x200, 0x200},
  };
  // A new world per case keeps the flags one case leaves on cell 7 from leaking into the next.
  for (const Case& k : cases) {
    World world;
    test::build_save_city(world);
    world.city_map()->cells[7].flags = k.before;
    SaveLoadContext c(world, kName);
    c.version = 161;
    c.site_states = {{7, k.state}, {100000, 1}};  // a cell past the map is skipped
    finish_load(c);
    EXPECT_EQ(world.city_map()->cells[7].flags, k.after) << int(k.state) << " " << k.before;
  }
}

// Without a map the rail keeps the records set here instead of rebuilding.
TEST(PostLoad, TramCodesFollowLineAndLaneAndReachTheirEntities) {
  World world;
  test::build_save_city(world);
  world.has_map = 0;
  world.map.reset();
  struct Tram {
    std::uint8_t on_line, vertical;
    std::int32_t lane;
    std::uint8_t code;
  };
  // A tram off the line gets code 0 whatever its lane. On the line, a vertical tram gets 0 in lane
  // 72 and 2 in lane 24, and a horizontal one gets 3 in lane 24 and 1 in lane 72.
  const Tram trams[] = {{0, 1, 72, 0}, {1, 1, 72, 0}, {1, 1, 24, 2}, {1, 0, 24, 3}, {1, 0, 72, 1}};
  for (std::uint32_t i = 0; i < 5; ++i) {
    RailSystem::Tram t;
    // Tram i drives entity i, so the checks below can use one index for both lists.
    t.entity = i;
    t.on_line = trams[i].on_line;
    t.vertical = trams[i].vertical;
    t.lane = trams[i].lane;
    // 9 is none of the expected codes, so a tram that finish_load passes over fails the test,
    // including those expecting 0.
    t.code = 9;
    world.rail.trams.push_back(t);
  }
  SaveLoadContext c(world, kName);
  c.version = 161;
  finish_load(c);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(world.rail.trams[i].code, trams[i].code) << i;
    EXPECT_EQ(world.entities.entities[i].rail_direction, trams[i].code) << i;
  }
}

TEST(PostLoad, TrainTakesItsRecordAndOlderStreamsDeriveIt) {
  // Runs one load with a staged train record and returns the resulting rail. The arguments pick
  // the stream version, the engine id in the record and the row where the engine entity stands.
  auto run = [](std::uint32_t version, std::uint32_t engine, std::uint16_t engine_row) {
    World world;
    test::build_save_city(world);
    world.has_map = 0;
    world.map.reset();
    // Engine ids count from 1, so engine 5 is entities[4], the entity placed below.
    world.rail.engine = 5;
    world.rail.station_row = 3;
    world.entities.entities[4].y = engine_row;
    world.entities.entities[4].sub_y = 10;
    SaveLoadContext c(world, kName);
    c.version = version;
    RailStage& s = c.rail;
    s.has_train = true;
    s.engine = engine;
    s.state = 3;
    s.speed = 6;
    s.direction = 1;
    s.speed_timer = 20;
    s.dwell = 7;
    s.stopped = 0;
    s.visible_wagons = 3;
    s.brake_point = 111;
    s.stop_point = 222;
    finish_load(c);
    // A member of a local object is not moved implicitly on return, so without std::move the rail
    // would be copied.
    return std::move(world.rail);
  };
  // From version 30 the record is taken field by field, even stopped = 0 and the two points, which
  // don't agree with station row 3.
  const RailSystem v30 = run(30, 5, 0);
  EXPECT_EQ(v30.state, 3);
  EXPECT_EQ(v30.speed, 6);
  EXPECT_EQ(v30.dwell, 7);
  EXPECT_EQ(v30.speed_timer, 20);
  EXPECT_EQ(v30.visible_wagons, 3);
  EXPECT_EQ(v30.brake_point, 111);
  EXPECT_EQ(v30.stop_point, 222);
  EXPECT_EQ(v30.stopped, 0);

  // Version 29 takes state, speed and dwell from the record but derives the rest. The timer is 60
  // - 20 = 40, the stop point 3 * 480 = 1440 and the brake point 1440 - 616 = 824, so the staged
  // 222 and 111 are ignored.
  const RailSystem v29 = run(29, 5, 20);
  EXPECT_EQ(v29.state, 3);  // old state 3 is braking still
  EXPECT_EQ(v29.speed, 6);
  EXPECT_EQ(v29.dwell, 7);
  EXPECT_EQ(v29.speed_timer, 40);  // 60 less the saved ticks
  EXPECT_EQ(v29.visible_wagons, 4);
  EXPECT_EQ(v29.stop_point, 3 * 480);
  EXPECT_EQ(v29.brake_point, 3 * 480 - 616);
  EXPECT_EQ(v29.stopped, 1);  // the engine (row 20) is past the station going south
  EXPECT_EQ(run(29, 5, 2).stopped, 0);

  // The record names engine 4 while the rail has engine 5, so the whole record is dropped and the
  // rail keeps its defaults.
  const RailSystem other = run(30, 4, 0);  // not the rebuilt train
  EXPECT_EQ(other.state, RailSystem{}.state);
  EXPECT_EQ(other.stop_point, 0);
}

TEST(PostLoad, VersionTwelveRestartsMustersAndSendsProfessionalsOnPatrol) {
  World world;
  test::fill_save_world(world);
  world.entities.entities[1].subtype = 17;
  world.entities.entities[2].subtype = 18;
  // Muster state 3 is reset to 0 by the load, while state 1 on entity 0 survives.
  world.entities.set_muster_state(world.entities.entities[3], 3);
  world.entities.set_muster_state(world.entities.entities[0], 1);
  SaveLoadContext c(world, kName);
  c.version = 12;
  finish_load(c);
  EXPECT_TRUE(world.muster.musters.empty());
  EXPECT_EQ(world.muster.next_serial, 1);
  EXPECT_EQ(world.entities.entities[3].muster_state, 0);
  EXPECT_EQ(world.entities.entities[0].muster_state, 1);
  // Entities 1 and 2, given subtypes 17 and 18 above, must each hold a patrol order. Entity 3,
  // whose subtype was not touched, must end up with a slot but no current order.
  for (const std::uint64_t i : {1u, 2u}) {
    const OrderSlot* slot = world.orders.slot_of(i);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->current.has_value()) << i;
    EXPECT_EQ(slot->current->kind, kPatrolOrder);
    EXPECT_EQ(slot->current->flags, 0x280);
    EXPECT_EQ(slot->current->radius, 6);
  }
  EXPECT_FALSE(world.orders.slot_of(3)->current.has_value());
}

TEST(PostLoad, StagedListsReplaceTheSystemsAndRebuildTheirIndices) {
  World world;
  test::build_save_city(world);
  SaveLoadContext c(world, kName);
  c.version = 161;
  MotionStage& m = c.motion;
  m.read = true;
  MovementSystem::Walker w;
  w.entity = 3;
  w.timer = 5;
  m.walkers = {w};
  OrderSlot slot;
  slot.entity = 2;
  slot.serial = 12;
  m.slots = {slot};
  m.next_serial = 4;
  // The riding, vehicle and driver arrays are parallel to the entity list, so they are sized to it
  // before entry 1 is filled.
  m.riding.assign(world.entities.size(), 0);
  m.vehicle.assign(world.entities.size(), 0);
  m.driver.assign(world.entities.size(), 0);
  m.riding[1] = 1;
  m.vehicle[1] = 6;
  finish_load(c);
  ASSERT_EQ(world.movement.walkers.size(), 1u);
  // A null for entity 0 and a hit for entity 3 show that the lookup was rebuilt for the staged
  // list and doesn't point at walkers from before the load.
  EXPECT_EQ(world.movement.walker_of(0), nullptr);
  ASSERT_NE(world.movement.walker_of(3), nullptr);
  EXPECT_EQ(world.movement.walker_of(3)->timer, 5);
  ASSERT_EQ(world.orders.slots.size(), 1u);
  EXPECT_EQ(world.orders.slot_of(0), nullptr);
  ASSERT_NE(world.orders.slot_of(2), nullptr);
  // The slot's serial 12 is expected in two places, the announced list at the slot's position and
  // the slot's own shared_serial.
  EXPECT_EQ(world.orders.announced[0], 12);
  EXPECT_EQ(world.orders.slots[0].shared_serial, 12);
  EXPECT_EQ(world.muster.next_serial, 4);
  EXPECT_EQ(world.entities.entities[1].in_vehicle, 1);
  EXPECT_EQ(world.entities.entities[1].vehicle, 6u);
}

}  // namespace
}  // namespace vyr::core
