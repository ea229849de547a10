/*
 * Checks that the save blocks from "v127" to "v161" carry a world's state through a byte stream
 * into a second world. A source world and a twin are filled with different salts, so a value that
 * matches the source after a load shows that the stream delivered it. Writing the same source as
 * an older version shows what a load clears, derives or leaves alone when a block is absent. Other
 * tests patch or splice bytes at a block's start, so they depend on the exact field layout of that
 * block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = test::kBlockTestName;

// Returns a reference into the world's own store, so callers can edit the person in place. With
// falling set, only a person whose falling value is nonzero qualifies. A miss records a non-fatal
// failure and returns the first entity, so the store must not be empty.
Entity& first_person(World& world, bool falling = false) {
  for (Entity& e : world.entities.entities) {
    if (e.category == kCategoryPerson && (!falling || e.falling != 0)) return e;
  }
  ADD_FAILURE() << "no such person in the save city";
  return world.entities.entities.front();
}

TEST(V127To161Blocks, TwinTakesEveryBlockAndSavingLeavesTheWorld) {
  World source;
  test::fill_save_world(source);
  // Copied before the save, because the test must show that writing the stream leaves the source's
  // position tracking unaltered.
  const std::vector<std::int32_t> keys = source.entities.position_keys;
  const std::vector<std::int32_t> stamps = source.entities.position_stamps;
  const std::uint32_t counter = source.entities.change_counter;
  // The overlays of a salt 1 fill stand for what the twin held before its load; the overlay check
  // further down needs them because loading adds bits to the old value.
  World before;
  test::fill_save_world(before, 1);
  std::vector<std::uint8_t> overlays;
  for (const Cell& cell : before.map->cells) overlays.push_back(cell.overlay);
  World twin;
  test::expect_twin_loads_blocks(source, twin, {"v127", "v130", "v133", "v134", "v139", "v161"});
  EXPECT_EQ(source.entities.position_keys, keys) << "saving tracked the positions";
  EXPECT_EQ(source.entities.position_stamps, stamps);
  EXPECT_EQ(source.entities.change_counter, counter);

  for (std::size_t i = 0; i < source.entities.size(); ++i) {
    const Entity& a = source.entities.entities[i];
    const Entity& b = twin.entities.entities[i];
    // Fall offsets count only for a falling entity. For one that is not falling, the twin must
    // hold 0 even where the source still has an offset.
    EXPECT_EQ(b.fall_dx, a.falling != 0 ? a.fall_dx : 0) << i;
    EXPECT_EQ(b.fall_dy, a.falling != 0 ? a.fall_dy : 0) << i;
    EXPECT_EQ(b.bombs_booked, a.bombs_booked) << i;
    EXPECT_EQ(b.released, a.released) << i;
  }
  // Only bits 7 and 0 of the display byte survive a load, so a source byte of 0x83 would come back
  // as 0x81.
  EXPECT_EQ(twin.rail.engine_flicker, source.rail.engine_flicker & 0x81);
  EXPECT_EQ(twin.rail.flicker_generator, source.rail.flicker_generator);
  EXPECT_EQ(twin.demoted_ids, source.demoted_ids);
  for (std::size_t i = 0; i < source.map->cells.size(); ++i) {
    EXPECT_EQ(twin.map->cells[i].control, source.map->cells[i].control) << i;
    // Listed overlays are set; the others keep what the world had.
    EXPECT_EQ(twin.map->cells[i].overlay, source.map->cells[i].overlay | overlays[i]) << i;
    EXPECT_EQ(twin.map->cells[i].fire_marks(), source.map->cells[i].fire_marks()) << i;
  }
  // The twin holds the stamps the source's next tracking gives, and keys
  // from its loaded cells: both track alike from here.
  source.entities.track_positions();
  // The source is tracked only now, after the checks that saving left it alone. Tracking it
  // earlier would make those checks fail.
  EXPECT_EQ(twin.entities.change_counter, source.entities.change_counter);
  EXPECT_EQ(twin.entities.position_stamps, source.entities.position_stamps);
  EXPECT_EQ(twin.entities.position_keys, source.entities.position_keys);
}

// The save city with a tram and an engine on the rail, the tram heading
// against its lane's code and the engine's display byte set.
void fill_train_world(World& world, int salt) {
  test::fill_save_world(world, salt);
  for (const std::uint8_t subtype : {std::uint8_t{8}, std::uint8_t{9}}) {
    Entity e;
    e.category = kCategoryVehicle;
    e.subtype = subtype;
    e.tag = 0x3000u + subtype;
    e.x = 2;
    e.y = 3;
    world.entities.append(e);
  }
  // The rail takes its trams from the vehicles, so this must follow the appends and precede the
  // writes to trams[0].
  world.rebuild_rail();
  // Guards the index below. A failed ASSERT leaves only this helper, and the calling test carries
  // on.
  ASSERT_EQ(world.rail.trams.size(), 1u);
  // Salt 0 gives code 3 and byte 0x81, any other salt gives 1 and 0x80, so source and twin differ
  // in both values before the load.
  world.rail.trams[0].code = static_cast<std::uint8_t>(salt == 0 ? 3 : 1);
  world.rail.engine_flicker = static_cast<std::uint8_t>(salt == 0 ? 0x81 : 0x80);
}

TEST(V127To161Blocks, CrossingDirectionsAndDisplayFlagsReachTheRebuiltRail) {
  World source;
  fill_train_world(source, 0);
  // Version 155 is the last without the tram codes and 156 the first with them; both are late
  // enough to carry the engine's display byte.
  for (const std::uint32_t version : {155u, 156u}) {
    World twin;
    fill_train_world(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, version))) << version;
    const RailSystem::Tram& tram = twin.rail.trams.at(0);
    // An older stream leaves the code the tram's lane gives.
    EXPECT_EQ(tram.code == 3, version >= 156) << version;
    // The tram's entity must agree with the rail record in both versions, whether the code was
    // loaded or came from the lane.
    EXPECT_EQ(twin.entities.entities[tram.entity].rail_direction, tram.code) << version;
    ASSERT_GT(twin.rail.engine, 0);
    EXPECT_EQ(twin.rail.engine_flicker, 0x81);
    // The engine is held as a positive id, which entity_index turns into a store index. Bit 0 of
    // next_door must follow bit 0 of the loaded 0x81; the twin's own 0x80 had it clear.
    EXPECT_EQ(twin.entities.entities[entity_index(static_cast<std::uint32_t>(twin.rail.engine))].next_door & 1, 1);
  }
}

TEST(V127To161Blocks, OneChangedFieldMovesOnlyItsBlock) {
  // Each row edits one field and names the one block whose hash may change. The fall offset needs
  // a falling person, since it is not carried for others. Flipping bit 8 of bombs_booked also
  // fails a block that keeps just the low byte.
  test::expect_only_block_moves({
      {"v127", [](World& w) { first_person(w, true).fall_dx = 1; }},
      {"v130", [](World& w) { first_person(w).bombs_booked ^= 0x100; }},
      {"v130", [](World& w) { w.map->cells[3].control[1] ^= 0x40; }},
      {"v133", [](World& w) { first_person(w).released ^= 1; }},
      {"v134", [](World& w) { w.rail.flicker_generator ^= 1; }},
      {"v139", [](World& w) { w.demoted_ids[2].push_back(77); }},
      {"v160", [](World& w) { w.map->cells[5].overlay ^= 1; }},
      {"v161", [](World& w) { w.map->cells[5].fire_marks() ^= 4; }},
      {"v161", [](World& w) { w.entities.change_counter += 1; }},
  });
}

// Older streams: each block's clearing step and when-absent rule.
TEST(V127To161Blocks, OlderStreamsClearOrKeep) {
  World source;
  test::fill_save_world(source);
  // The same fill as the source but tracked once, which gives the counter and stamps a version 161
  // stream is expected to install.
  World tracked;
  test::fill_save_world(tracked);
  tracked.entities.track_positions();
  // The twin's fill without any load, for the counter and stamps that streams before 161 must
  // leave in place.
  World own;
  test::fill_save_world(own, 1);
  const std::size_t cell = 5;
  // Sums one field over the whole store, so a probe does not depend on which entity holds a value.
  // Opposite values would cancel, so the filled ones must not add up to the fallback.
  auto person_sum = [](const World& w, auto field) {
    std::int64_t n = 0;
    for (const Entity& e : w.entities.entities) n += field(e);
    return n;
  };
  // The versions lie on both sides of each probe's first version. A row ending in 0, 1 expects
  // zero from older streams: "fall x" reads 0 in version 126 and the source's sum in 127. Rows
  // without these two numbers expect the twin's own value.
  test::expect_versions(
      source, {126, 127, 129, 130, 133, 134, 138, 139, 159, 160, 161},
      {
          {"fall x", 127, [&](const World& w) { return person_sum(w, [](const Entity& e) { return e.fall_dx; }); }, 0, 1},
          {"person value", 130,
           [&](const World& w) { return person_sum(w, [](const Entity& e) { return std::int64_t{e.bombs_booked}; }); }, 0, 1},
          {"released", 133, [&](const World& w) { return person_sum(w, [](const Entity& e) { return e.released; }); }, 0, 1},
          {"engine byte", 134, [](const World& w) { return w.rail.engine_flicker; }, 0, 1},
          {"wagon byte", 134, [](const World& w) { return w.rail.wagon_flicker[2]; }, 0, 1},
          {"like bonus", 139, [](const World& w) { return static_cast<std::int64_t>(w.demoted_ids[1].size()); }, 0, 1},
          {"overlay", 160, [&](const World& w) { return w.map->cells[cell].overlay; }},
          {"fire marks", 161, [&](const World& w) { return w.map->cells[cell].fire_marks(); }},
      },
      nullptr, [&](std::uint32_t version, const World& twin, const SaveView&) {
        if (version >= 134) {
          EXPECT_EQ(twin.rail.flicker_generator, source.rail.flicker_generator);
        }
        // The stamps the source's next tracking gives, or none restored.
        const EntityStore& stamps = version >= 161 ? tracked.entities : own.entities;
        EXPECT_EQ(twin.entities.change_counter, stamps.change_counter) << version;
        EXPECT_EQ(twin.entities.position_stamps, stamps.position_stamps) << version;
      });
}

// A stream older than "v130" gives an independent business (a main cell of
// class 4, 5, 8 or 12) each gang's present score of its block.
TEST(V127To161Blocks, OlderStreamsDeriveTheControlOfIndependentBusinesses) {
  // Gives a cell the values that make it an independent business. Source and twin both need it,
  // because the older stream's rule applies only to a cell that qualifies in the loaded world.
  auto make_business = [](World& w, std::size_t i) {
    Cell& cell = w.map->cells[i];
    cell.part_kind = 4;
    cell.anchor_x = cell.anchor_y = 0xFFFF;
    cell.owner_gang = -1;
    cell.has_premises = 0;
    cell.independent = 1;
  };
  World source;
  test::fill_save_world(source);
  const std::size_t at = 11;  // a cell the fill gave control bytes
  make_business(source, at);
  for (const std::uint32_t version : {129u, 130u}) {
    World twin;
    test::fill_save_world(twin, 1);
    make_business(twin, at);
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, version))) << version;
    const Cell& cell = twin.map->cells[at];
    // Without this the version 129 case would compare control bytes on a cell the derivation does
    // not cover.
    ASSERT_TRUE(cell.is_independent_business()) << version;
    for (std::int32_t g = 0; g < 4; ++g) {
      // Version 130 carries the four control bytes. Version 129 has none, so each is computed from
      // the twin's block, with blocks five cells wide: a cell at x 11 lies in block column 2.
      const std::uint8_t expected = version >= 130 ? source.map->cells[at].control[static_cast<std::size_t>(g)]
                                                   : twin.gang_control_of_cell(cell, g, cell.x / 5, cell.y / 5);
      EXPECT_EQ(cell.control[static_cast<std::size_t>(g)], expected) << version << " gang " << g;
    }
  }
}

TEST(V127To161Blocks, DisplayBytesKeepOnlyTheirShownAndHoldBits) {
  World source;
  test::fill_save_world(source);
  const std::size_t at = test::block_test_start(source, "v134");
  // The pairs are the stored byte and its value under the mask 0x81: 0xFF gives 0x81 and 0x7F
  // gives 0x01.
  for (const auto& [stored, loaded] : std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0xFF, 0x81}, {0x7F, 0x01}}) {
    std::vector<std::uint8_t> stream = test::block_test_stream(source);
    test::patch_save_byte(stream, at, stored);
    // The engine's byte comes first in the block and the wagons follow, so wagon 3 lies four bytes
    // after the start.
    test::patch_save_byte(stream, at + 4, stored);
    World twin;
    test::fill_save_world(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, kName, stream));
    EXPECT_EQ(twin.rail.engine_flicker, loaded);
    EXPECT_EQ(twin.rail.wagon_flicker[3], loaded);
  }
}

TEST(V127To161Blocks, QueuedSightingsJoinTheSightings) {
  World source;
  test::fill_save_world(source);
  const std::size_t at = test::block_test_start(source, "v151");
  std::vector<std::uint8_t> stream = test::block_test_stream(source);
  // Two queued sightings, the second hidden.
  const std::vector<std::uint8_t> queue = {2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 5, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  // Replaces the block's four-byte count with a count of 2 and two eight-byte records: a
  // little-endian id, then x and y in two bytes each. This works only while the source's own queue
  // is empty, as old records would otherwise follow the new ones.
  test::splice_save_block(stream, {at, at + 4}, queue);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, stream));
  const std::vector<Sighting>& got = twin.orders.sightings;
  // The queued entries go behind the sightings the stream already carries, in queue order, so they
  // are the last two.
  ASSERT_EQ(got.size(), source.orders.sightings.size() + 2);
  EXPECT_EQ(got[got.size() - 2].subject, 3u);
  EXPECT_EQ(got[got.size() - 2].x, 4);
  EXPECT_EQ(got[got.size() - 2].y, 5);
  EXPECT_EQ(got.back().subject, 1u);
  EXPECT_TRUE(got.back().hidden());
}

// A queue at its cap loads; the sightings keep no more than their room.
TEST(V127To161Blocks, AFullQueueLoadsIntoTheSightingsRoom) {
  World source;
  test::fill_save_world(source);
  const std::size_t at = test::block_test_start(source, "v151");
  std::vector<std::uint8_t> stream = test::block_test_stream(source);
  const std::uint32_t count = 1000000;
  std::vector<std::uint8_t> queue(4 + 8 * static_cast<std::size_t>(count), 0);
  // Writes the count with its low byte first: 1000000 is 0x0F4240, stored as 0x40, 0x42, 0x0F,
  // 0x00.
  for (int b = 0; b < 4; ++b) queue[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(count >> (8 * b));
  for (std::size_t k = 0; k < count; ++k) queue[4 + 8 * k] = 1;
  test::splice_save_block(stream, {at, at + 4}, queue);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, stream));
  // The load succeeds although the queue is longer than the list may grow; the surplus is dropped
  // rather than refused.
  EXPECT_EQ(twin.orders.sightings.size(), OrderSystem::kMaxSightings);
}

TEST(V127To161Blocks, RefusesCountsPastTheirCaps) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const auto live = static_cast<std::uint32_t>(source.entities.size());
  const std::size_t v139 = test::block_test_start(source, "v139");
  const std::size_t v151 = test::block_test_start(source, "v151");
  const std::size_t v156 = test::block_test_start(source, "v156");
  // The block ends with the stamp count and four bytes for each entity, so the count is found from
  // the end: with 10 entities it lies 44 bytes before it.
  const std::size_t v161_stamps = test::save_block_span(source, kName, kSaveFormatVersion, "v161").second -
                                  4 * source.entities.size() - 4;
  // Each row overwrites a four-byte count and must be refused. A queue count of 1000000 is within
  // the cap, so that row tests the separate check that the records are really in the stream.
  test::expect_patched_loads(good, {
      {"like-bonus count past the store", v139, live + 1, false, false},
      {"sighting queue past its cap", v151, 1000001, false, false},
      {"sighting queue at its cap, bytes missing", v151, 1000000, false, false},
      {"one crossing more than v26 gave", v156, static_cast<std::uint32_t>(source.rail.trams.size() + 1), false, false},
      {"stamp count past its cap", v161_stamps, 0x1000001, false, false},
  });
}

}  // namespace
}  // namespace vyr::core
