/*
 * Checks that the save blocks "v23" to "v33" restore politics, sites, rail, news, fire and the
 * mayor's race in a second world. The rail needs special care: its trams are made again from the
 * vehicles after the last block, so saved tram values must be applied to records that did not
 * exist while the blocks were read. Worlds for the rail tests therefore get vehicles of their own
 * on top of the usual fill. Older versions of the same stream show which values are kept,
 * defaulted or derived, and patched streams show which values are refused.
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
// The site whose source record has owner 1, manager 3 and protector 2 at level 5. It is not a
// business, so these values reach the twin only through the blocks for other sites.
constexpr std::size_t kOwnedCell = test::kFilledSiteCells[2];

// The save city with a tram and an engine on the rail, their records filled.
void fill_rail_world(World& world, int salt) {
  test::fill_save_world(world, salt);
  // The usual fill has no trams, so one vehicle of each subtype is appended to give the rebuild a
  // tram and an engine.
  for (const std::uint8_t subtype : {std::uint8_t{8}, std::uint8_t{9}}) {
    Entity e;
    e.category = kCategoryVehicle;
    e.subtype = subtype;
    e.tag = 0x2000u + subtype;
    e.x = 2;
    e.y = 3;
    world.entities.append(e);
  }
  // Keeps the filled train values across the rebuild, which sets the rail up anew. They are put
  // back field by field, so a train field added later needs its own line below. The trams and the
  // engine are left as the rebuild made them.
  const RailSystem filled = world.rail;
  world.rebuild_rail();
  RailSystem& rail = world.rail;
  rail.state = filled.state;
  rail.speed = filled.speed;
  rail.direction = filled.direction;
  rail.speed_timer = filled.speed_timer;
  rail.dwell = filled.dwell;
  rail.stopped = filled.stopped;
  rail.visible_wagons = filled.visible_wagons;
  rail.brake_point = filled.brake_point;
  rail.stop_point = filled.stop_point;
  rail.train_generator = filled.train_generator;
  // Comes last because it fills tram records, which exist only once the rail has been rebuilt.
  test::fill_rail_records(world, salt);
}

// Takes the seed from a salt 1 fill, the one the twins use, because a train generator missing from
// the stream is derived from the twin's map.
std::uint32_t test_map_seed() {
  World world;
  test::fill_save_world(world, 1);
  return world.map->map_seed;
}

// The offset of the "v25" record of a cell.
std::size_t site_record(const std::vector<std::uint8_t>& s, std::size_t block, std::uint32_t cell) {
  // Reads four bytes, low byte first. The top byte is cast before its shift, since a value of 128
  // or more shifted by 24 would not fit a signed int.
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(s[at] | s[at + 1] << 8 | s[at + 2] << 16 | static_cast<std::uint32_t>(s[at + 3]) << 24);
  };
  const std::uint32_t count = u32(block);
  for (std::uint32_t n = 0; n < count; ++n) {
    // After the count come records of ten bytes: the cell in four, the state and owner in one
    // each, the manager in four. The third record, n = 2, starts 24 bytes into the block.
    const std::size_t at = block + 4 + 10 * n;
    if (u32(at) == cell) return at;
  }
  ADD_FAILURE() << "no record of cell " << cell;
  // The failure above does not stop the test, so a caller that goes on would patch the block's
  // count.
  return block;
}

// The rail is rebuilt after the last block: the saved trams' values must
// reach the rebuilt trams, whatever trams the world held before the load.
TEST(V23To33Blocks, SavedTramsOutliveTheRailRebuild) {
  World source;
  fill_rail_world(source, 0);
  ASSERT_EQ(source.rail.trams.size(), 1u);
  // Moves the line away from what a rebuild computes, so a match in the twin can only come from
  // the stream.
  source.rail.trams[0].line = static_cast<std::uint8_t>(source.rail.trams[0].line + 5);  // not the rebuilt line
  for (const bool live_trams : {true, false}) {
    World twin;
    fill_rail_world(twin, 1);
    // Clears only the tram records. The vehicles stay in the store, so the rebuild still has a
    // tram to make and the saved values have a place to go.
    if (!live_trams) twin.rail.trams.clear();
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source))) << live_trams;
    ASSERT_EQ(twin.rail.trams.size(), 1u) << live_trams;
    EXPECT_EQ(twin.rail.trams[0].line, source.rail.trams[0].line) << live_trams;
    EXPECT_EQ(twin.rail.trams[0].direction, -1) << live_trams;
    EXPECT_EQ(twin.rail.trams[0].serial, 7) << live_trams;
    EXPECT_EQ(twin.rail.tram_serial, 9) << live_trams;
  }
}

TEST(V23To33Blocks, RoundTripIntoATwin) {
  World source;
  fill_rail_world(source, 0);
  World twin;
  fill_rail_world(twin, 1);
  // The twin must have a tram before the load too, as the tram checks below index the first one.
  ASSERT_EQ(twin.rail.trams.size(), 1u);
  ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source)));

  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(twin.city_hall.politics_records[n].kind, source.city_hall.politics_records[n].kind);
    EXPECT_EQ(twin.city_hall.politics_records[n].value_a, source.city_hall.politics_records[n].value_a);
    EXPECT_EQ(twin.city_hall.politics_records[n].value_b, source.city_hall.politics_records[n].value_b);
  }
  const Cell& owned = twin.map->cells[kOwnedCell];
  EXPECT_EQ(owned.owner_gang, 1);
  EXPECT_EQ(owned.manager_id, 3u);
  EXPECT_EQ(owned.protector_gang, 2);
  EXPECT_EQ(owned.protection_level, 5);
  EXPECT_EQ(twin.map->cells[test::kFilledSiteCells[0]].flags & 0x80, 0x80) << "the open site";
  EXPECT_EQ(twin.map->cells[test::kFilledSiteCells[1]].flags & 0x200, 0x200) << "the booked site";

  const RailSystem& a = source.rail;
  const RailSystem& b = twin.rail;
  EXPECT_EQ(b.trams[0].direction, -1);
  EXPECT_EQ(b.trams[0].serial, 7);
  EXPECT_EQ(b.trams[0].line, a.trams[0].line);
  EXPECT_EQ(b.tram_serial, 9);
  // The engine id can be compared directly, because both worlds append the same vehicles in the
  // same order.
  EXPECT_EQ(b.engine, a.engine);
  EXPECT_EQ(b.state, a.state);
  EXPECT_EQ(b.speed, a.speed);
  EXPECT_EQ(b.direction, -1);
  EXPECT_EQ(b.speed_timer, a.speed_timer);
  EXPECT_EQ(b.dwell, -1);
  EXPECT_EQ(b.stopped, 1);
  EXPECT_EQ(b.visible_wagons, a.visible_wagons);
  EXPECT_EQ(b.brake_point, -100);
  EXPECT_EQ(b.stop_point, -200);
  EXPECT_EQ(b.train_generator, a.train_generator);
  EXPECT_EQ(twin.section4_flags, source.section4_flags);
  EXPECT_EQ(twin.hof_stamp, -1);

  ASSERT_EQ(twin.orders.captives.size(), 1u);
  EXPECT_EQ(twin.orders.captives[0].at_base, 1);

  EXPECT_EQ(twin.peaks, source.peaks);
  EXPECT_EQ(twin.milestone_masks, source.milestone_masks);
  EXPECT_EQ(twin.ordinary_blocks, 12);
  EXPECT_EQ(twin.news_stories[0].headline, source.news_stories[0].headline);
  EXPECT_EQ(twin.news_stories[0].subline, source.news_stories[0].subline);
  EXPECT_EQ(twin.news_stories[0].subject, 2);
  EXPECT_EQ(twin.news_stories[0].week, -1);

  for (std::size_t g = 0; g < 4; ++g) EXPECT_EQ(twin.gangs[g].heat, source.gangs[g].heat) << g;
  EXPECT_EQ(twin.gangs[0].heat, -1);
  EXPECT_EQ(twin.entities.entities[2].value_ring, source.entities.entities[2].value_ring);
  // The position is an index into a ring of 16 values, so 14 is valid and 15 is the highest that
  // loads.
  EXPECT_EQ(twin.entities.entities[2].value_ring_pos, 14);
  EXPECT_EQ(twin.justice.fbi_zeal, source.justice.fbi_zeal);

  EXPECT_EQ(twin.map->cells[test::kFilledBusinessCells[0]].premises.link_x, 3);

  // Both lists are indexed together below, so the sizes must agree first.
  ASSERT_EQ(twin.fire.records.size(), source.fire.records.size());
  for (std::size_t n = 0; n < source.fire.records.size(); ++n) {
    const EffectRecord& f = source.fire.records[n];
    const EffectRecord& t = twin.fire.records[n];
    EXPECT_EQ(t.age, -1);
    EXPECT_EQ(t.facing, f.facing);
    EXPECT_EQ(t.frame, f.frame);
    EXPECT_EQ(t.back_facing, f.back_facing);
    EXPECT_EQ(t.landed, 1);
    EXPECT_EQ(t.step_x, -1);
    EXPECT_EQ(t.step_y, -2);
    EXPECT_EQ(t.height, f.height);
  }

  const CityHall& hall = twin.city_hall;
  EXPECT_EQ(hall.race_week, 6);
  EXPECT_EQ(hall.hold_count, 1);
  EXPECT_EQ(hall.incumbent_runs, 1);
  EXPECT_EQ(hall.mayor_sits, 0);
  // A slot of -1 is empty. The gap between gangs 2 and 0 must survive, so a load may not pack the
  // slots.
  EXPECT_EQ(hall.race_slots, (std::array<std::int8_t, 4>{2, -1, 0, -1}));
  EXPECT_EQ(hall.term_weeks, 7);
  EXPECT_EQ(hall.used_officials, (std::vector<std::uint32_t>{1, 3}));
}

TEST(V23To33Blocks, OneChangedFieldMovesOnlyItsBlock) {
  // Each edit must move the hash of its own block and no other. Several edits touch the last
  // element of an array, such as politics record 3, flag 39 and ring value 15, so a block that
  // stops one short is caught.
  test::expect_only_block_moves({
      {"v23", [](World& w) { w.city_hall.politics_records[3].value_b += 1; }},
      {"v25", [](World& w) { w.map->cells[kOwnedCell].manager_id = 1; }},
      {"v26", [](World& w) { w.section4_flags[39] ^= 1; }},
      {"v27", [](World& w) { w.orders.captives[0].at_base = 0; }},
      {"v28", [](World& w) { w.news_stories[0].subline += "!"; }},
      {"v29", [](World& w) { w.entities.entities[2].value_ring[15] += 1; }},
      {"v30", [](World& w) { w.rail.stop_point += 1; }},
      {"v31", [](World& w) { w.map->cells[test::kFilledBusinessCells[1]].premises.link_y += 1; }},
      {"v32", [](World& w) { w.fire.records[1].height += 1; }},
      {"v33", [](World& w) { w.city_hall.term_weeks += 1; }},
  });
}

TEST(V23To33Blocks, OlderStreamsKeepWhatTheyLack) {
  const auto cell = [](const World& w, std::size_t i) -> const Cell& { return w.map->cells[i]; };
  // Needs at least one tram, which the rail fill and the rebuild after each load provide.
  const auto tram = [](const World& w) -> const RailSystem::Tram& { return w.rail.trams.front(); };
  // Each probe names the first version that carries its value. The two numbers at the end of some
  // rows give a fallback and the version from which it applies. "race value" reads 4 from a
  // version 32 stream and the source's 7 from version 33.
  const std::vector<test::VersionProbe> probes = {
      {"politics kind", 23, [](const World& w) { return w.city_hall.politics_records[0].kind; }},
      {"owner outside biz", 25, [&](const World& w) { return cell(w, kOwnedCell).owner_gang; }},
      {"manager outside biz", 25, [&](const World& w) { return cell(w, kOwnedCell).manager_id; }},
      {"open site", 25, [&](const World& w) { return cell(w, test::kFilledSiteCells[0]).flags & 0x80; }},
      {"pool flag", 26, [](const World& w) { return w.section4_flags[0]; }},
      {"fame stamp", 26, [](const World& w) { return w.hof_stamp; }},
      {"train speed", 26, [](const World& w) { return w.rail.speed; }},
      {"train dwell", 26, [](const World& w) { return w.rail.dwell; }},
      // Older streams number the trams afresh.
      {"tram serial", 30, [&](const World& w) { return tram(w).serial; }, 1, 13},
      {"tram counter", 30, [](const World& w) { return w.rail.tram_serial; }, 1, 13},
      // Older streams take the train's generator from the map's seed.
      {"train generator", 30, [](const World& w) { return w.rail.train_generator; },
       static_cast<std::int64_t>(test_map_seed() ^ RailSystem::kSeedMix), 13},
      {"captive at base", 27, [](const World& w) { return w.orders.captives[0].at_base; }},
      {"protector outside biz", 28, [&](const World& w) { return cell(w, kOwnedCell).protector_gang; }},
      {"statistics", 28, [](const World& w) { return w.peaks[3][4]; }},
      {"lead week", 28, [](const World& w) { return w.news_stories[0].week; }},
      {"heat", 29, [](const World& w) { return w.gangs[1].heat; }},
      {"value ring", 29, [](const World& w) { return w.entities.entities[2].value_ring_pos; }},
      {"premises link", 31, [&](const World& w) { return cell(w, test::kFilledBusinessCells[0]).premises.link_x; }},
      // The "fire" block makes its records anew.
      {"fire age", 32, [](const World& w) { return w.fire.records[0].age; }, 0, 13},
      // No race runs in the twin: older streams give the race its defaults.
      {"race stage", 33, [](const World& w) { return w.city_hall.race_week; }, 0, 13},
      {"race value", 33, [](const World& w) { return w.city_hall.term_weeks; }, 4, 13},
      {"third race flag", 33, [](const World& w) { return w.city_hall.mayor_sits; }, 1, 13},
      {"first slot", 33, [](const World& w) { return w.city_hall.race_slots[0]; }, -1, 13},
  };
  World source;
  fill_rail_world(source, 0);
  source.city_hall.race_on = 0;  // a running race is rebuilt: see the next test
  // A twin that is never loaded, read for the values an older stream must leave in place.
  World twin_shape;
  fill_rail_world(twin_shape, 1);
  // expect_versions fills its twins without rail vehicles: load each stream
  // into a rail twin here, with the same probes.
  for (const std::uint32_t version : {22u, 24u, 25u, 26u, 27u, 28u, 29u, 30u, 31u, 32u, 33u, kSaveFormatVersion}) {
    World twin;
    fill_rail_world(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, version))) << version;
    for (const test::VersionProbe& p : probes) {
      // Three rules, the later ones overriding this one: a stream that carries the value gives the
      // source's, an older one gives the fallback if the probe has one, and otherwise the twin
      // keeps its own. For "heat" version 28 expects the twin's value and 29 the source's; for
      // "fire age" version 31 expects 0.
      std::int64_t expected = p.read(twin_shape);
      if (version >= p.since) {
        expected = p.read(source);
      } else if (p.fresh_since != 0 && version >= p.fresh_since) {
        expected = p.fresh;
      }
      EXPECT_EQ(p.read(twin), expected) << p.what << " in version " << version;
    }
  }
}

TEST(V23To33Blocks, OlderStreamsRebuildARunningRace) {
  struct Row {
    std::uint32_t week;
    std::uint8_t stage;
  };
  // Each row pairs a week with the stage the load must work out from it. Weeks 21 and 24 give
  // stages 2 and 5, while weeks 36 and 45 both stay at 5.
  for (const Row row : {Row{24, 5}, Row{21, 2}, Row{26 + 10, 5}, Row{26 + 19, 5}}) {
    SCOPED_TRACE(row.week);
    World source;
    test::fill_save_world(source, 0);
    source.week = row.week;
    World twin;
    test::fill_save_world(twin, 1);
    // Both worlds get the same running race, so the results do not depend on which of them a field
    // is read from.
    for (World* w : {&source, &twin}) {
      CityHall& hall = w->city_hall;
      hall.race_on = 1;
      hall.in_race[0] = 0;
      hall.in_race[1] = 1;
      hall.in_race[2] = 0;
      hall.in_race[3] = 1;
      hall.principal1 = 4;
      hall.principal2 = 0;
    }
    // Version 32 is the last without "v33", so the race's finer state has to be rebuilt from the
    // flags and officials set above.
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, 32)));
    const CityHall& hall = twin.city_hall;
    EXPECT_EQ(hall.race_week, row.stage);
    // Gangs 1 and 3 are in the race and take the first free slots in order; the rest stay empty at
    // -1.
    EXPECT_EQ(hall.race_slots, (std::array<std::int8_t, 4>{1, 3, -1, -1}));
    // Only principal1 is set. The 0 in principal2 means no official and must not enter the list.
    EXPECT_EQ(hall.used_officials, (std::vector<std::uint32_t>{4}));
    // These four have nothing to be rebuilt from, so they take fixed defaults.
    EXPECT_EQ(hall.hold_count, 0);
    EXPECT_EQ(hall.incumbent_runs, 0);
    EXPECT_EQ(hall.mayor_sits, 1);
    EXPECT_EQ(hall.term_weeks, 4);
  }
}

TEST(V23To33Blocks, CapsCountsAndRefusedValues) {
  World source;
  test::fill_save_world(source, 0);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const auto start = [&](const char* block) { return test::block_test_start(source, block); };
  const std::size_t v23 = start("v23");
  const std::size_t v25 = start("v25");
  // The record is looked up by its cell rather than computed, as its place depends on how many
  // sites come before it.
  const std::size_t owned = site_record(good, v25, kOwnedCell);
  const std::size_t v26 = start("v26");
  // This world has no trams, so the train record follows the four-byte tram count at once.
  const std::size_t train = v26 + 4;  // no trams
  const std::size_t pool = train + 12;
  const std::size_t v27 = start("v27");
  const std::size_t v28 = start("v28");
  // The news subject lies behind a count, one six-byte protection record and fixed fields, then
  // two texts that each have a two-byte length. The offset therefore moves with the length of the
  // headline and subline.
  const std::size_t subject = v28 + 4 + 6 + 80 + 16 + 4 + 2 + source.news_stories[0].headline.size() + 2 +
                              source.news_stories[0].subline.size();
  const std::size_t v29 = start("v29");
  const std::size_t v30 = start("v30");
  const std::size_t v31 = start("v31");
  const std::size_t v32 = start("v32");
  const std::size_t v33 = start("v33");
  const auto entities = static_cast<std::uint32_t>(source.entities.entities.size());
  const auto cells = static_cast<std::uint32_t>(source.map->cell_count());
  // The "v31" count must equal the number of cells with premises, so one more than this has to be
  // refused.
  std::uint32_t premises = 0;
  for (const Cell& c : source.map->cells) premises += c.has_premises != 0 ? 1 : 0;
  // Rows probe both sides of a limit where they can. Politics records are five bytes apart, so the
  // kind at +15 belongs to the last of the four. The story subject and the candidates are ids from
  // 1, so the entity count is valid; the ring index starts at 0, so the same number is refused.
  // Slot byte 254 is -2 as a signed value and is refused, although -1 marks an empty slot.
  const std::vector<test::BlockPatch> patches = {
      {"politics kind 0", v23, 0, true, false},
      {"politics kind 4", v23 + 5, 4, true, false},
      {"politics kind 3", v23 + 15, 3, true, true},
      {"site count past the cells", v25, cells + 1, false, false},
      {"site count past the stream", v25, 0xFFFFFFFFu, false, false},
      {"site cell = cell count", owned, cells, false, false},
      {"site state 3", owned + 4, 3, true, false},
      {"site owner 4", owned + 5, 4, true, false},
      {"site owner none", owned + 5, 255, true, true},
      {"site manager past the store", owned + 6, entities + 1, false, false},
      {"tram count past the store", v26, entities + 1, false, false},
      {"train id past the store", train, entities + 1, false, false},
      {"train state 5", train + 4, 5, true, false},
      {"train state 4", train + 4, 4, true, true},
      {"wagon value 9", train + 5, 9, true, false},
      {"train direction 0", train + 7, 0, true, false},
      {"pool flag 2", pool, 2, true, false},
      {"negative zero field", pool + 40 + 16, 0xFFFFFFFFu, false, false},
      {"captive count", v27, static_cast<std::uint32_t>(source.orders.captives.size() + 1), false, false},
      {"captive flag 2", v27 + 4, 2, true, false},
      {"protection count past the cells", v28, cells + 1, false, false},
      {"protector 4", v28 + 8, 4, true, false},
      {"protection of a business", v28 + 4, static_cast<std::uint32_t>(test::kFilledBusinessCells[0]), false, false},
      {"story subject past the store", subject, entities + 1, false, false},
      {"story subject, the last entity", subject, entities, false, true},
      {"ring count past the store", v29 + 8, entities + 1, false, false},
      {"ring index = entity count", v29 + 12, entities, false, false},
      {"ring counter 16", v29 + 16, 16, true, false},
      {"ring counter 15", v29 + 16, 15, true, true},
      {"tram serial count", v30, 1, false, false},
      {"train byte A 2", v30 + 8, 2, true, false},
      {"train byte B 1", v30 + 9, 1, true, false},
      {"train byte B 5", v30 + 9, 5, true, false},
      {"train byte B 4", v30 + 9, 4, true, true},
      {"premises count", v31, premises + 1, false, false},
      {"fire count", v32, static_cast<std::uint32_t>(source.fire.records.size() - 1), false, false},
      {"fire flag 2", v32 + 4 + 7, 2, true, false},
      {"race stage 8", v33, 8, true, false},
      {"race stage 7", v33, 7, true, true},
      {"candidate slot 4", v33 + 2, 4, true, false},
      {"candidate slot -2", v33 + 3, 254, true, false},
      {"candidate count past the store", v33 + 10, entities + 1, false, false},
      {"candidate 0", v33 + 14, 0, false, false},
      {"candidate past the store", v33 + 14, entities + 1, false, false},
      {"candidate, the last entity", v33 + 14, entities, false, true},
  };
  test::expect_patched_loads(good, patches);

  // An owner byte of 255 loads as no owner.
  std::vector<std::uint8_t> s = good;
  // The table above shows only that this byte is accepted; this load shows what it becomes.
  test::patch_save_byte(s, owned + 5, 255);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, s));
  EXPECT_EQ(twin.map->cells[kOwnedCell].owner_gang, -1);
}

TEST(V23To33Blocks, TramRecordsAreChecked) {
  World source;
  fill_rail_world(source, 0);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const std::size_t v26 = test::block_test_start(source, "v26");
  const std::size_t v30 = test::block_test_start(source, "v30");
  const auto entities = static_cast<std::uint32_t>(source.entities.entities.size());
  // Trams are stored by index from 0, so the entity count is refused and the count less one loads.
  // A tram may have direction 0, which the train may not. The serial count in "v30" must match the
  // one tram given by "v26".
  const std::vector<test::BlockPatch> patches = {
      {"tram id = entity count", v26 + 4, entities, false, false},
      {"tram id, the last entity", v26 + 4, entities - 1, false, true},
      {"tram direction 2", v26 + 9, 2, true, false},
      {"tram direction 0", v26 + 9, 0, true, true},
      {"tram serial count", v30, 0, false, false},
  };
  for (const test::BlockPatch& p : patches) {
    std::vector<std::uint8_t> s = good;
    // A byte patch must leave the neighbouring fields alone, whereas the other kind replaces four
    // bytes.
    if (p.byte) {
      test::patch_save_byte(s, p.at, static_cast<std::uint8_t>(p.value));
    } else {
      test::patch_save_u32(s, p.at, p.value);
    }
    World twin;
    fill_rail_world(twin, 1);
    // Taken after the fill and before the load, so that a refused stream can be shown to have
    // changed no block. A load must therefore finish its checks before it installs anything in the
    // world.
    const std::vector<std::uint64_t> before = test::world_block_hashes(twin);
    EXPECT_EQ(load_world_bytes(twin, kName, s), p.accepted) << p.what;
    if (!p.accepted) {
      EXPECT_EQ(test::world_block_hashes(twin), before) << p.what;
    }
  }
}

}  // namespace
}  // namespace vyr::core
