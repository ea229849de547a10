// Blocks "v14" to "v22": a round trip into a twin, the isolation of each
// block in the state hash, what older streams install, and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

// The names serve as keys into the block hash maps, where at() throws on an unknown name.
const std::vector<std::string> kBlocks = {"v14", "v15", "v16", "v17", "v18", "v19", "v20", "v22"};

// The same salt must give the same content each time, since tests compare worlds that were filled
// separately.
World& filled(World& world, int salt = 0) {
  test::fill_save_world(world, salt);
  return world;
}

// The offset holds only for a stream written from this same world in this same version, because
// earlier blocks vary in length with their contents.
std::size_t start_of(const World& world, const char* block, std::uint32_t version = kSaveFormatVersion) {
  return test::block_test_start(world, block, version);
}

// The gangs' car stock (figures 3, 8 and 9) is carried by the stream from
// version 109 on; older streams count it again from the persons' cars.
TEST(V14V22Blocks, CarStockSurvivesTheLoad) {
  World source;
  test::fill_save_world(source, 0);
  // Three different figures, so that swapped slots would show.
  source.armoury[1][3] = 2;
  source.armoury[1][8] = 3;
  source.armoury[1][9] = 4;
  for (const std::uint32_t version : {kSaveFormatVersion, std::uint32_t{108}}) {
    World twin;
    test::fill_save_world(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, test::kBlockTestName, test::block_test_stream(source, version))) << version;
    const bool carried = version >= 109;
    // Version 108 is the last without the stock. The recount finds no cars for gang 1, so the
    // result is 0 and neither the source's figure nor the twin's.
    EXPECT_EQ(twin.armoury[1][3], carried ? 2 : 0) << version;
    EXPECT_EQ(twin.armoury[1][8], carried ? 3 : 0) << version;
    EXPECT_EQ(twin.armoury[1][9], carried ? 4 : 0) << version;
  }
}

TEST(V14V22Blocks, RoundTripIntoATwin) {
  World source;
  filled(source);
  World twin;
  filled(twin, 1);
  const auto expected = test::save_block_hashes(source);
  const auto before = test::save_block_hashes(twin);
  // The two worlds must differ in every listed block first, or the equality after the load would
  // prove nothing.
  for (const std::string& b : kBlocks) EXPECT_NE(before.at(b), expected.at(b)) << b << " has nothing to carry";
  ASSERT_TRUE(load_world_bytes(twin, test::kBlockTestName, test::block_test_stream(source)));
  const auto after = test::save_block_hashes(twin);
  for (const std::string& b : kBlocks) EXPECT_EQ(after.at(b), expected.at(b)) << b;

  // Signed values come back signed, and the fields land where they belong.
  EXPECT_EQ(twin.gangs[0].threat[0], -1);
  EXPECT_EQ(twin.gangs[0].hostility_history[0][0], -1);
  EXPECT_EQ(twin.justice.filed_this_week, -1);
  EXPECT_EQ(twin.defections_total, -1);
  EXPECT_EQ(twin.week_stats.take, -1);
  EXPECT_EQ(twin.clock.speed, 3);
  ASSERT_EQ(twin.raids.squads.size(), 1u);
  const RaidSquad& q = twin.raids.squads[0];
  EXPECT_EQ(q.gang, -1);
  EXPECT_EQ(q.target_y, 5);
  EXPECT_EQ(q.car, 5);
  // A squad may ride only with a car, so this value depends on the car checked above; the damage
  // test clears the car and expects a refusal.
  EXPECT_EQ(q.riding, 1);
  // Needed before the second officer is read, which in turn shows that the records are read at the
  // right stride.
  ASSERT_EQ(q.officers.size(), 2u);
  EXPECT_EQ(q.officers[1].officer_id, 2u);
  // One past the id 16 of the source's only squad.
  EXPECT_EQ(twin.raids.next_serial, 17u);
  EXPECT_EQ(twin.city_hall.gang_polls[0][0], -1);
  EXPECT_EQ(twin.city_hall.mayor, 1u);
  ASSERT_FALSE(twin.orders.captives.empty());
  EXPECT_EQ(twin.orders.captives[0].prison_action, 2);
  EXPECT_EQ(twin.orders.captives[0].weeks_held, 6);
  ASSERT_FALSE(twin.driving.journeys.empty());
  EXPECT_EQ(twin.driving.journeys[0].last_x, -1);
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(twin.armoury[1][k], source.armoury[1][k]) << k;
  for (std::size_t g = 0; g < 4; ++g)
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(twin.gang_attitudes[g][k], source.gang_attitudes[g][k]) << g << k;
  ASSERT_FALSE(twin.week_history.empty());
  EXPECT_EQ(twin.week_history[0].loyalty, source.week_history[0].loyalty);
  EXPECT_EQ(twin.week_history[0].heat[0], -1);
}

TEST(V14V22Blocks, OneChangedFieldMovesOnlyItsBlock) {
  struct Case {
    const char* block;
    std::function<void(World&)> change;
  };
  // The additions and bit flips change a field whatever the fill put there. The "v19" row relies
  // on the filled speed being 3, since setting a speed already in place would move nothing.
  const std::vector<Case> cases = {
      {"v14", [](World& w) { w.entities.entities[2].skimmed += 1; }},
      {"v15", [](World& w) { w.gangs[2].elimination_week += 1; }},
      {"v16", [](World& w) { w.week_stats.shakedowns += 1; }},
      {"v17", [](World& w) { w.map->cells[1].works_due += 1; }},
      {"v18", [](World& w) { w.map->cells[2].known_mask ^= 8; }},
      {"v19", [](World& w) { w.clock.set_speed(1); }},
      {"v20", [](World& w) { w.raids.squads[0].age += 1; }},
      {"v22", [](World& w) { w.gang_attitudes[3][1] ^= 1; }},
  };
  World base;
  filled(base);
  const auto before = test::save_block_hashes(base);
  for (const Case& c : cases) {
    // A new world for each case keeps one edit from showing up in the next comparison.
    World changed;
    filled(changed);
    c.change(changed);
    const auto after = test::save_block_hashes(changed);
    // Walks all blocks in the hash map, not just the ones listed in this test, so a field that
    // leaks into an unrelated block is caught too.
    for (const auto& [name, hash] : before) {
      if (name == c.block) {
        EXPECT_NE(after.at(name), hash) << c.block;
      } else {
        EXPECT_EQ(after.at(name), hash) << c.block << " moved " << name;
      }
    }
  }
}

// Older streams lack some of these blocks: each row loads a stream of one
// version into a twin and checks what the install leaves.
TEST(V14V22Blocks, OlderStreamsInstallTheirDefaults) {
  struct Case {
    const char* what;
    std::uint32_t version;
    // May be empty; the loop tests for that, as calling an empty std::function throws.
    std::function<void(World&)> prepare;  // on the source and the twin
    std::function<void(const World& source, const World& twin)> check;
  };
  // Each row writes the source in one version and names what the twin must then hold. The last two
  // rows load the same loyalty series on either side of a format change: 256 becomes 100 from
  // version 114 and stays 256 from version 115.
  const std::vector<Case> cases = {
      {"13: v14 and v16 zero, the gangs' play state live", 13, nullptr,
       [](const World&, const World& t) {
         EXPECT_EQ(t.gangs[0].threat[0], 0);
         EXPECT_EQ(t.gangs[0].hostility_history[0][0], 0);
         EXPECT_EQ(t.entities.entities[2].skimmed, 0u);
         EXPECT_EQ(t.justice.filed_this_week, 0);
         EXPECT_EQ(t.defections_total, 0);
         EXPECT_EQ(t.week_stats.defections, 0u);
         EXPECT_EQ(t.week_stats.collect_serves, 0u);
         EXPECT_EQ(t.week_stats.take, 0);
         // The elimination week comes with "v15", so a version 13 stream leaves the twin's own
         // value, unlike the "v14" and "v16" fields above, which are zeroed.
         EXPECT_EQ(t.gangs[2].elimination_week, 321);  // the twin's
         EXPECT_EQ(t.gangs[1].active, 0);
       }},
      {"19: the human gang (2) knows every person of any gang", 19,
       [](World& s) {
         // Leaves gang 2 as the only human gang, so the bit granted to it can be told from the one
         // for gang 0.
         for (GangRecord& g : s.gangs) g.human = 0;
         s.gangs[2].human = 1;
       },
       [](const World&, const World& t) {
         for (const Entity& e : t.entities.entities) {
           if (e.category == kCategoryPerson && e.gang >= 0) {
             // Gang 2 owns bit 1 << 2, which is 4. Persons without a gang are skipped, as the
             // grant does not cover them.
             EXPECT_TRUE(e.known_by & 4) << e.tag;
           }
         }
         EXPECT_EQ(t.clock.speed, 3);  // the stream's speed
       }},
      {"17: the human gang knows every unanchored site; the squads stay live", 17, nullptr,
       [](const World&, const World& t) {
         for (const Cell& c : t.map->cells) {
           if (c.kind >= 1 && c.kind <= 11 && !c.has_anchor()) {
             // This row leaves the filled human gang in place, which is gang 0 with bit 1 << 0.
             EXPECT_TRUE(c.known_mask & 1);
           }
         }
         // Squads arrive with "v20", so the twin keeps its squad 17; the source's squad has id 16.
         EXPECT_EQ(t.raids.squads.at(0).id, 17u);  // the twin's
         EXPECT_EQ(t.clock.speed, 4);               // the twin's
       }},
      {"20: squads restore without car or riding", 20, nullptr,
       [](const World&, const World& t) {
         ASSERT_EQ(t.raids.squads.size(), 1u);
         // The source's squad rides in car 5, but the version 20 record has neither field, so both
         // load as 0.
         EXPECT_EQ(t.raids.squads[0].car, 0);
         EXPECT_EQ(t.raids.squads[0].riding, 0);
         EXPECT_EQ(t.raids.squads[0].id, 16u);
       }},
      {"21: every person's known bits as saved", 21, nullptr,
       [](const World& s, const World& t) {
         for (std::size_t i = 0; i < s.entities.entities.size(); ++i)
           EXPECT_EQ(t.entities.entities[i].known_by, s.entities.entities[i].known_by) << i;
         EXPECT_EQ(t.city_hall.mayor, 0u);  // no race before 22
         // The attitudes arrive with "v22"; an older stream fills them from the gangs' stance.
         EXPECT_EQ(t.gang_attitudes[0][1], s.gangs[0].stance[1]);
       }},
      {"114: the loyalty series rescales to percent", 114, nullptr,
       [](const World&, const World& t) { EXPECT_EQ(t.week_history.at(0).loyalty.at(0), 100); }},
      {"115: the loyalty series stays", 115, nullptr,
       [](const World&, const World& t) { EXPECT_EQ(t.week_history.at(0).loyalty.at(0), 256); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World source;
    filled(source);
    if (c.prepare) c.prepare(source);
    World twin;
    filled(twin, 1);
    if (c.prepare) c.prepare(twin);
    // Nothing known beforehand, so the older streams' grants show.
    for (Entity& e : twin.entities.entities) e.known_by = 0;
    // Only the twin is cleared. The source keeps its marks, which the version 21 row expects back
    // unchanged.
    for (Cell& cell : twin.map->cells) cell.known_mask = 0;
    ASSERT_TRUE(load_world_bytes(twin, test::kBlockTestName, test::block_test_stream(source, c.version)));
    c.check(source, twin);
  }
}

// Squads of one and eight officers load; none and nine refuse.
TEST(V14V22Blocks, SquadOfficerCountsAtTheirBounds) {
  for (const std::size_t officers : {1u, 8u}) {
    World source;
    filled(source);
    source.raids.squads[0].officers.assign(officers, RaidOfficer{3, 1});
    World twin;
    filled(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, test::kBlockTestName, test::block_test_stream(source))) << officers;
    EXPECT_EQ(twin.raids.squads.at(0).officers.size(), officers);
  }
  // The squad list's cap loads.
  World source;
  filled(source);
  source.raids.squads.assign(256, source.raids.squads[0]);
  World twin;
  filled(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, test::kBlockTestName, test::block_test_stream(source)));
  // 256 is the longest list that loads; the next test patches the count to 257 and expects a
  // refusal.
  EXPECT_EQ(twin.raids.squads.size(), 256u);
}

TEST(V14V22Blocks, DamagedStreamsRefuseAndLeaveTheWorld) {
  World source;
  filled(source);
  // The offsets below follow the field widths of this stream by hand. A change to a block's layout
  // must be repeated here, or the patches hit other fields.
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const std::size_t entities = source.entities.entities.size();
  const std::size_t journeys = source.driving.journeys.size();
  const std::size_t walkers = source.movement.walkers.size();
  const std::size_t cells = source.map->cells.size();

  const std::size_t v17 = start_of(source, "v17");
  // Skips a count with 16 bytes for each journey and a count with one byte for each walker. With 2
  // journeys and 3 walkers the cell count lies 4 + 32 + 4 + 3 = 43 bytes into the block.
  const std::size_t v17_cells = v17 + 4 + 16 * journeys + 4 + walkers;
  const std::size_t v18 = start_of(source, "v18");
  const std::size_t v19 = start_of(source, "v19");
  const std::size_t v20 = start_of(source, "v20");
  const std::size_t squads = v20 + 4 + 5 * entities + 4 + 8;
  const std::size_t squad = squads + 4;
  // The fixed part of a squad is 27 bytes long, and the officer count follows it. The car lies at
  // byte 22 and the phase at byte 5, as the patches below use them.
  const std::size_t officers = squad + 4 + 1 + 1 + 8 + 4 + 4 + 4 + 1;
  const std::size_t v22 = start_of(source, "v22");
  const std::size_t registers = v22 + 8 + 1 + 12 + 48;
  const std::size_t register_count = source.register_persons.size();
  const std::size_t captives = registers + 4 + register_count;
  // Each captive takes three bytes, and 80 more bytes lie between the last captive and the history
  // count.
  const std::size_t history = captives + 4 + 3 * source.orders.captives.size() + 64 + 16;
  const auto n = [](std::size_t v) { return static_cast<std::uint32_t>(v); };

  // A row holds a label, an offset, the value, whether it is written as one byte, and whether the
  // load accepts it. Pairs mark a limit from both sides, such as speeds 4 and 5. Cells are
  // numbered from 0, so the cell count itself is refused; entity ids run from 1, so 0 and the
  // count plus one are refused.
  std::vector<test::BlockPatch> patches = {
      {"journey count", v17, n(journeys + 1), false, false},
      {"walker count", v17 + 4 + 16 * journeys, n(walkers - 1), false, false},
      {"instalment cells above the map", v17_cells, n(cells + 1), false, false},
      {"instalment cell outside the map", v17_cells + 4, n(cells), false, false},
      {"known cells above the map", v18, n(cells + 1), false, false},
      {"known cell outside the map", v18 + 4, n(cells), false, false},
      {"speed 4", v19, 4, true, true},
      {"speed 5", v19, 5, true, false},
      {"known persons above the store", v20, n(entities + 1), false, false},
      {"known person id 0", v20 + 4, 0, false, false},
      {"known person id past the store", v20 + 4, n(entities + 1), false, false},
      {"squads 257", squads, 257, false, false},
      {"squad phase 2", squad + 5, 2, true, true},
      {"squad phase 3", squad + 5, 3, true, false},
      {"squad car past the store", squad + 22, n(entities + 1), false, false},
      {"riding with no car", squad + 22, 0, false, false},
      {"officers 0", officers, 0, false, false},
      {"officers 9", officers, 9, false, false},
      {"officer id 0", officers + 4, 0, false, false},
      {"mayor past the store", v22 + 9, n(entities + 1), false, false},
      {"register count", registers, n(register_count + 1), false, false},
      {"captive count", captives, n(source.orders.captives.size() + 1), false, false},
      {"prison action 4", captives + 4, 4, true, true},
      {"prison action 5", captives + 4, 5, true, false},
      {"history count", history, n(source.week_history.size() + 1), false, false},
      {"history length 65", history + 4, 65, false, false},
  };
  // With no registered persons there is no kind byte here, and the patch would land in the captive
  // count instead.
  if (register_count > 0) {
    patches.push_back({"register kind 26", registers + 4, 26, true, true});
    patches.push_back({"register kind 28", registers + 4, 28, true, false});
  }
  test::expect_patched_loads(good, patches);
}

}  // namespace
}  // namespace vyr::core
