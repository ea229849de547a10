// Blocks "rng" to "journeys": round trips into a freshly rebuilt city, the
// values an older stream leaves in place, the isolation of each block in
// the state hash, and the refusals of damaged streams.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/movement/walk_step.h"
#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/world/test_map.h"

namespace vyr::core {
namespace {

constexpr const char* kName = "Scene1";

// The names are looked up with at(), so one that the hash helper does not produce throws instead
// of being skipped.
const std::vector<std::string> kBlocks = {"rng",      "telemetry",    "politics", "report", "ent_v13",
                                          "plane_lv", "plane_blocks", "planes",   "police", "orders",
                                          "meetings", "move_states",  "civs",     "cars",   "journeys"};

// The city a load rebuilds: the business-to-plan blocks hold other values
// (their own tests cover them), these blocks their defaults.
void rebuilt_twin(World& world) {
  test::build_save_city(world);
  test::fill_base_blocks(world, 1);
}

// The version defaults to the current format; the older-streams test passes smaller numbers to get
// the layouts of those versions.
std::vector<std::uint8_t> stream_of(const World& world, std::uint32_t version = kSaveFormatVersion) {
  return build_save_stream(world, kName, nullptr, version);
}

TEST(SessionMotionBlocks, FreshCityLoadsEveryBlockBack) {
  World source;
  test::fill_save_world(source);
  World twin;
  rebuilt_twin(twin);
  const auto before = test::save_block_hashes(twin);
  const auto expected = test::save_block_hashes(source);
  // Guards the comparison after the load: a block that already matched in the twin would pass
  // without having been read.
  for (const std::string& b : kBlocks) EXPECT_NE(before.at(b), expected.at(b)) << b << " has nothing to carry";

  ASSERT_TRUE(load_world_bytes(twin, kName, stream_of(source)));
  const auto after = test::save_block_hashes(twin);
  for (const std::string& b : kBlocks) EXPECT_EQ(after.at(b), expected.at(b)) << b;

  // Values whose meaning a byte-equal block could hide.
  EXPECT_EQ(twin.weekly_report.values[2], -500);
  EXPECT_EQ(twin.weekly_report.per_gang[0], -500);
  EXPECT_EQ(twin.city_hall.accountant_evading[1], 1);
  EXPECT_EQ(twin.city_hall.accountant_evading[0], 0);
  EXPECT_EQ(twin.city_hall.hall_gang, 2);
  std::uint64_t state = 0;
  ASSERT_TRUE(twin.rng->get_state(&state));
  EXPECT_EQ(state, 0x0123456789ABCDEFull);
  const MovementSystem::Walker* w = twin.movement.walker_of(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->step_dx, -1);  // a signed value comes back signed
  EXPECT_EQ(w->cell_path.size(), 2u);
  EXPECT_EQ(walk_step_stop(w->cell_path[1]), 20);
  EXPECT_TRUE(walk_step_axis_y(w->cell_path[1]));
  ASSERT_EQ(twin.traffic.cars.size(), 1u);
  EXPECT_EQ(twin.traffic.cars[0].dir_dx, -1);
  EXPECT_EQ(twin.traffic.cars[0].pend_dy, -1);
  ASSERT_NE(twin.orders.slot_of(1), nullptr);
  // An entity can have queued orders and no current one; the load must neither promote the first
  // of them nor drop any.
  EXPECT_FALSE(twin.orders.slot_of(1)->current.has_value());
  EXPECT_EQ(twin.orders.slot_of(1)->queue.size(), 2u);
  EXPECT_EQ(twin.orders.slot_of(1)->queue[1].kind, 14);
  ASSERT_NE(twin.entities.entities[1].patrol_area, nullptr);
  EXPECT_EQ(twin.entities.entities[1].patrol_area->bits, std::vector<std::uint8_t>{0xA0});
  // The link is held on both sides and ids count from one: index 2 is id 3 and rides in vehicle id
  // 5, which is index 4 and names 3 as its occupant.
  EXPECT_EQ(twin.entities.entities[2].vehicle, 5u);
  EXPECT_EQ(twin.entities.entities[4].occupant, 3u);
  ASSERT_EQ(twin.post_of.size(), 2u);
  EXPECT_EQ(twin.post_of.at(1).precinct, -1);
  EXPECT_EQ(twin.post_of.at(3).duty, PostDuty::patrol);
  EXPECT_EQ(twin.officials_set_up, 1);
}

// A stream older than 13 has none of these blocks: the live values stay,
// but for what the installation restarts for such streams.
TEST(SessionMotionBlocks, StreamsBeforeThirteenLeaveTheLiveValues) {
  // The source shares the twin's earlier blocks, whose state the politics
  // block reads; these blocks are at their defaults in it.
  World source;
  test::build_save_city(source);
  test::fill_base_blocks(source, 0);
  for (const std::uint32_t version : {2u, 3u, 6u, 7u, 8u, 11u, 12u}) {
    World twin;
    // The twin holds live values and the source defaults, so a block wrongly replaced from the
    // stream would change its hash.
    test::fill_save_world(twin);
    const auto before = test::save_block_hashes(twin);
    ASSERT_TRUE(load_world_bytes(twin, kName, stream_of(source, version))) << version;
    const auto after = test::save_block_hashes(twin);
    // Eight of the fifteen blocks are compared whole. The load changes the vehicle links in
    // "ent_v13" and restarts the meetings, so for those two single fields are checked below.
    for (const char* b : {"rng", "telemetry", "politics", "report", "plane_lv", "plane_blocks", "planes", "police"}) {
      EXPECT_EQ(after.at(b), before.at(b)) << b << " in version " << version;
    }
    // The vehicle links are the rebuilt drives'; the rest of "ent_v13" stays.
    EXPECT_EQ(twin.entities.entities[3].weekly_value, 903u) << version;
    EXPECT_NE(twin.entities.entities[1].patrol_area, nullptr) << version;
    // The filled twin had a meeting, so an empty list and a serial of 1 show that the load
    // restarted them.
    EXPECT_TRUE(twin.muster.musters.empty()) << version;
    EXPECT_EQ(twin.muster.next_serial, 1) << version;
  }
}

// Each field lands in its own block: changing it changes that block's hash
// and no other.
TEST(SessionMotionBlocks, OneChangedFieldChangesOnlyItsBlock) {
  struct Case {
    const char* block;
    std::function<void(World&)> change;
  };
  // Blocks made of several parts have more than one entry, so that different parts of them are
  // covered. Entries that index or dereference, such as musters[0] or walker_of(0), need
  // fill_save_world to have made those objects.
  const std::vector<Case> cases = {
      {"rng", [](World& w) { w.tick_parity = 0; }},
      {"telemetry", [](World& w) { ++w.week_stats.total_rackets; }},
      {"telemetry", [](World& w) { ++w.week_stats.crew_drops; }},
      {"politics", [](World& w) { w.city_hall.race_reserve[3] += 1; }},
      {"politics", [](World& w) { w.go_straight_next += 1; }},
      {"report", [](World& w) { w.weekly_report.ledgers[0][10] = 1; }},
      {"ent_v13", [](World& w) { w.entities.entities[3].weekly_value += 1; }},
      {"ent_v13", [](World& w) { w.entities.entities[1].patrol_area->bits[0] = 0x10; }},
      {"plane_lv", [](World& w) { w.city_map()->cells[40].level += 1; }},
      {"plane_blocks", [](World& w) { w.city_map()->block_standing[3][2] = 2; }},
      {"planes", [](World& w) { w.city_map()->cell_at(6, 2)->protection_fee += 1; }},
      {"police", [](World& w) { w.precincts[1].officers += 1; }},
      {"police", [](World& w) { w.post_of[3].rover = 0; }},
      {"orders", [](World& w) { w.orders.slots[0].route_failed += 1; }},
      {"orders", [](World& w) { w.orders.captives[0].captive = 1; }},
      {"meetings", [](World& w) { w.muster.musters[0].age += 1; }},
      {"meetings", [](World& w) { w.muster.next_serial += 1; }},
      {"move_states", [](World& w) { w.movement.walker_of(0)->plan_stage = 1; }},
      {"civs", [](World& w) { w.pavement.walkers[0].timer += 1; }},
      {"cars", [](World& w) { w.traffic.cars[0].blocked += 1; }},  // the parked flag is in "v54" too
      {"journeys", [](World& w) { w.driving.journeys[0].age += 1; }},
  };
  World base;
  test::fill_save_world(base);
  const auto reference = test::save_block_hashes(base);
  for (const Case& c : cases) {
    World changed;
    // Filling a new world for each case keeps the changes from adding up. Two fills must give the
    // same bytes, or untouched blocks would differ from the reference.
    test::fill_save_world(changed);
    c.change(changed);
    const auto hashes = test::save_block_hashes(changed);
    // The loop runs over every block the helper returns, not just those in kBlocks, so a field
    // that another block also stores is noticed. This is why the cars case leaves the parked flag
    // alone.
    for (const auto& [name, hash] : hashes) {
      if (name == c.block) {
        EXPECT_NE(hash, reference.at(name)) << c.block;
      } else {
        EXPECT_EQ(hash, reference.at(name)) << "changing " << c.block << " moved " << name;
      }
    }
  }
}

// Damaged streams behind a valid checksum: each check refuses the load and
// the world is left as it was.
TEST(SessionMotionBlocks, DamagedRecordsRefuseAndLeaveTheWorld) {
  World source;
  test::fill_save_world(source);
  // A second walker, so that a list can name an entity twice.
  source.movement.walker_of(3)->goal_x = 1;
  const std::vector<std::uint8_t> good = stream_of(source);
  // The spans come from the same source as the good stream, after its second walker was set up.
  // Changing the source between the two calls could shift the blocks and make the patches land on
  // other fields.
  const auto spans = test::save_block_spans(source, kName);
  auto at = [&](const char* block, std::size_t offset) { return spans.at(block).start + offset; };

  // Offsets inside the first records of each block.
  constexpr std::size_t kWalker = 4;                                // after the count
  // Adds up the widths of the fields in front: the flags byte is at 4 + 19 = 23 and the goal at
  // 24.
  constexpr std::size_t kWalkerFlags = kWalker + 4 + 1 + 4 + 1 + 1 + 2 + 2 + 4;
  constexpr std::size_t kWalkerGoal = kWalkerFlags + 1;
  // Two 2-byte goal coordinates, one more byte and the 4-byte path count come first, so the count
  // is at 29 and the first step at 33.
  constexpr std::size_t kWalkerPath = kWalkerGoal + 2 + 2 + 1 + 4;  // first step
  // The first walker's path has two 4-byte steps, which gives 33 + 8 = 41. A longer path in the
  // fixture would move this.
  constexpr std::size_t kSecondWalker = kWalkerPath + 2 * 4;
  constexpr std::size_t kCurrentOrder = 4 + 4 + 2 + 2 + 1 + 1 + 2 + 2 + 1 + 2 + 2 + 4 + 1 + 1;
  // Comes to 24 with two 8-byte precincts. The two posts take 8 bytes each, so the second key is
  // at 32, and the officers away have their count at 40 and their ids from 44.
  constexpr std::size_t kFirstPost = 4 + 2 * 8 + 4;  // precincts, then the post count
  constexpr std::size_t kPoliticsLeaders = 4 * 27 + 4 + 4 + 4 + 1 + 4;
  constexpr std::size_t kEntV13Second = 15;  // entity 1, the one with an area: its width at +15
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    // True overwrites four bytes with the value, false only the one byte at the offset, leaving
    // the rest of a wider field as saved.
    bool word;
  };
  // The values follow from the fixture. On its map of 10 by 10 cells, coordinate 10, cell 100 and
  // a path of 101 steps are just too large. Entity indices count from zero and are refused at 6,
  // while ids count from one and are refused at 7. The captive case steps back four bytes from the
  // start of "meetings", into the end of "orders".
  const Case cases[] = {
      {"walker state 3", at("move_states", kWalkerFlags), 0x3D, false},
      {"walker goal outside the map", at("move_states", kWalkerGoal), 10, false},
      {"walker path step outside the map", at("move_states", kWalkerPath), 200, false},
      {"walker path count above the cells", at("move_states", kWalkerGoal + 5), 101, true},
      {"walker entity past the store", at("move_states", kWalker), 6, true},
      {"two walkers of one entity", at("move_states", kSecondWalker), 0, true},
      {"walker count above the entities", at("move_states", 0), 7, true},
      {"meeting id 0", at("meetings", 8), 0, true},
      {"meeting count 4097", at("meetings", 4), 4097, true},
      {"meeting point outside the map", at("meetings", 16), 10, false},
      {"meeting gang 4", at("meetings", 12), 4, true},
      {"meeting member id 0", at("meetings", 28), 0, true},
      {"meeting member id past the store", at("meetings", 28), 7, true},
      {"order kind 44", at("orders", kCurrentOrder), 44, false},
      {"slot count above the entities", at("orders", 0), 7, true},
      {"slot of an entity past the store", at("orders", 4), 6, true},
      {"civ entity past the store", at("civs", 4), 6, true},
      {"civ cell outside the map", at("civs", 14), 10, false},
      {"car entity past the store", at("cars", 4), 6, true},
      {"car cell outside the map", at("cars", 10), 10, false},
      {"journey car past the store", at("journeys", 8), 7, true},
      {"journey route outside the map", at("journeys", 4 + 4 + 4 + 8 + 1 + 4), 10, false},
      {"ent_v13 vehicle past the store", at("ent_v13", 6), 7, true},
      {"ent_v13 mask size off its blocks", at("ent_v13", kEntV13Second + 15 + 8), 2, true},
      {"ent_v13 area width 4097", at("ent_v13", kEntV13Second + 15), 4097, true},
      {"leader id past the store", at("politics", kPoliticsLeaders), 7, true},
      {"city hall gang 4", at("politics", 4 * 27), 4, true},
      {"report series 65", at("report", 4 + 4 + 24 + 4 + 16), 65, true},
      {"plane_lv count off the cells", at("plane_lv", 0), 99, true},
      {"plane_blocks count off the blocks", at("plane_blocks", 0), 3, true},
      {"planes cell past the map", at("planes", 4), 100, true},
      {"captive id past the store", spans.at("meetings").start - 4, 7, true},
      {"precinct count 4097", at("police", 0), 4097, true},
      {"post precinct past the list", at("police", kFirstPost + 5), 2, false},
      {"post precinct negative", at("police", kFirstPost + 6), 0x80, false},
      {"post duty 6", at("police", kFirstPost + 4), 6, false},
      {"post keys out of order", at("police", kFirstPost + 8), 1, true},
      {"post of an entity past the store", at("police", kFirstPost), 6, true},
      {"officer away twice", at("police", kFirstPost + 16 + 8), 3, true},
      {"officer away past the store", at("police", kFirstPost + 16 + 4), 6, true},
  };
  World target;
  rebuilt_twin(target);
  // Loading the unpatched stream first proves that it is accepted, so each refusal below is due to
  // its patch. It also sets the state to compare with.
  ASSERT_TRUE(load_world_bytes(target, kName, good));
  const auto loaded = test::save_block_hashes(target);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = good;
    if (c.word) {
      test::patch_save_u32(bad, c.offset, c.value);
    } else {
      test::patch_save_byte(bad, c.offset, static_cast<std::uint8_t>(c.value));
    }
    EXPECT_FALSE(load_world_bytes(target, kName, bad)) << c.what;
    // The target is not rebuilt between cases, so it is compared after each refusal to tie a
    // half-applied record to its case.
    EXPECT_EQ(test::save_block_hashes(target), loaded) << c.what << " changed the world";
  }
}

TEST(SessionMotionBlocks, ReportListsLoadUpToTheirCap) {
  World source;
  test::fill_save_world(source);
  // A list of 64 still loads, while the report case with 65 among the damaged streams is refused.
  source.weekly_report.per_gang.assign(64, -3);
  source.weekly_report.ledgers.assign(64, {});
  World twin;
  rebuilt_twin(twin);
  ASSERT_TRUE(load_world_bytes(twin, kName, stream_of(source)));
  EXPECT_EQ(twin.weekly_report.per_gang.size(), 64u);
  EXPECT_EQ(twin.weekly_report.per_gang[63], -3);
  EXPECT_EQ(twin.weekly_report.ledgers.size(), 64u);
}

// A walk step whose row the stored form cannot hold is not cut: the path
// is saved empty and planned again.
TEST(SessionMotionBlocks, PathRowsBeyondTheStoredWidthSaveAnEmptyPath) {
  auto tall_city = [](World& w) {
    // One block across and 60 down, at five rows each, gives 300 rows, enough for the rows up to
    // 295 used here.
    w.map = test::make_test_map(1, 60);
    w.has_map = 1;
    w.gangs.assign(4, GangRecord{});
    Entity e;
    e.category = kCategoryPerson;
    e.y = 290;
    w.entities.append(e);
    w.movement.bind_map(w.city_map());
    w.movement.ensure_walker(0);
  };
  World source;
  tall_city(source);
  MovementSystem::Walker& w = *source.movement.walker_of(0);
  w.active = 1;
  w.goal_x = 2;
  w.goal_y = 295;
  w.cell_path = {make_walk_step(2, 295), make_walk_step(2, 291)};
  World twin;
  tall_city(twin);
  ASSERT_TRUE(load_world_bytes(twin, kName, stream_of(source)));
  const MovementSystem::Walker* loaded = twin.movement.walker_of(0);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->cell_path.empty());
  // The goal is stored in 2-byte coordinates of its own, so row 295 survives and the walker still
  // knows where to go.
  EXPECT_EQ(loaded->goal_y, 295);
  EXPECT_EQ(loaded->active, 1);
}

}  // namespace
}  // namespace vyr::core
