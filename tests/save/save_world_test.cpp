/*
 * Exercises whole saves: building a stream, writing it to a file, loading it into another world
 * and comparing the two. Source and target are filled by the same fixture, because a load is
 * refused when the world's name or map does not match. Header tests patch single fields at
 * computed offsets, so those offsets have to follow the header's layout. Tests that use the shared
 * save marks reset them after the call, since they would otherwise affect later saves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_blocks.h"
#include "save/save_world.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/world/test_map.h"
#include "synth/temp_dir.h"

namespace vyr::core {
namespace {

constexpr const char* kName = "Scene1";

std::vector<std::uint8_t> stream_of(const World& world, std::uint32_t version = kSaveFormatVersion,
                                    std::string_view name = kName) {
  return build_save_stream(world, name, nullptr, version);
}

// Loads into a newly filled world, so a refused stream can't leave anything behind that affects
// the next case.
bool load_into_fresh(const std::vector<std::uint8_t>& stream, std::string_view name = kName) {
  World world;
  test::fill_save_world(world);
  return load_world_bytes(world, name, stream);
}

TEST(SaveHeader, RefusesBadFramesAndForeignWorlds) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = stream_of(source);
  ASSERT_TRUE(load_into_fresh(good));

  // The name follows 4 bytes each of magic, version and checksum and one length byte. With the six
  // letters of "Scene1" it ends at 19, and the offsets below count from there.
  const std::size_t name_end = 12 + 1 + std::strlen(kName);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Edits a copy, so each case differs from the good stream in one respect.
  auto patched = [&](auto edit) {
    std::vector<std::uint8_t> b = good;
    edit(b);
    return b;
  };
  cases.push_back({"magic", patched([](auto& b) { b[3] = 'Z'; })});
  // The patch helpers must leave a valid checksum, as the patched stream that loads at the end
  // shows. That way the refusal comes from the field itself; direct byte edits such as the one to
  // b[8] test the checksum instead.
  cases.push_back({"version 0", patched([](auto& b) { test::patch_save_u32(b, 4, 0); })});
  cases.push_back({"version 162", patched([](auto& b) { test::patch_save_u32(b, 4, 162); })});
  cases.push_back({"checksum field", patched([](auto& b) { b[8] ^= 1; })});
  cases.push_back({"body byte", patched([](auto& b) { b[b.size() - 1] ^= 0x40; })});
  cases.push_back({"appended byte", patched([](auto& b) { b.push_back(0); })});
  // Offset 12 is the length byte, so 13 is the first letter of the name; names are compared with
  // case.
  cases.push_back({"name case", patched([](auto& b) { test::patch_save_byte(b, 13, 's'); })});
  // After the name come the week (4 bytes), the tick count (8) and the outcome (1), so the map
  // width is at +13, the height at +17 and the cell count at +21.
  cases.push_back({"blocks wide", patched([&](auto& b) { test::patch_save_u32(b, name_end + 13, 3); })});
  cases.push_back({"cell count", patched([&](auto& b) { test::patch_save_u32(b, name_end + 21, 99); })});
  // The 20 bytes are five 32-bit fields: width, height, cell count, week position and week length.
  // Then come "Reds" with its length byte (1 + 4), four garage counts and the two-byte percent,
  // which puts the opponents byte at name_end + 44. A change to the fixture's gang name would
  // shift it.
  cases.push_back({"opponents 4", patched([&](auto& b) {
                     // economy percent u16 follows the player gang name and the garage counts
                     const std::size_t at = name_end + 13 + 20 + 1 + 4 + 4 + 2;
                     test::patch_save_byte(b, at, 4);
                   })});
  // Values out of their range behind a valid checksum (a damaged file).
  const std::size_t opponents_at = name_end + 13 + 20 + 1 + 4 + 4 + 2;
  cases.push_back({"outcome 16", patched([&](auto& b) { test::patch_save_byte(b, name_end + 12, 16); })});
  cases.push_back({"outcome 255", patched([&](auto& b) { test::patch_save_byte(b, name_end + 12, 255); })});
  cases.push_back({"week 0x80000000", patched([&](auto& b) { test::patch_save_u32(b, name_end, 0x80000000u); })});
  cases.push_back({"week 0xFFFFFFFF", patched([&](auto& b) { test::patch_save_u32(b, name_end, 0xFFFFFFFFu); })});
  cases.push_back({"economy band 3", patched([&](auto& b) { test::patch_save_byte(b, opponents_at + 1, 3); })});
  cases.push_back({"truncated header", patched([&](auto& b) {
                     // Six bytes after the name hold the week and two of the eight tick bytes. The
                     // checksum is recomputed so that the refusal comes from the missing fields.
                     b.resize(name_end + 6);
                     test::recompute_save_checksum(b);
                   })});
  cases.push_back({"empty", {}});
  cases.push_back({"magic only", {'V', 'Y', 'R', 'S'}});
  for (const Case& c : cases) EXPECT_FALSE(load_into_fresh(c.bytes)) << c.what;

  // The patches are right where they should be: the top of each range
  // still loads.
  std::vector<std::uint8_t> top = good;
  test::patch_save_byte(top, opponents_at, 3);
  test::patch_save_byte(top, opponents_at + 1, 2);
  test::patch_save_byte(top, name_end + 12, World::kLastOutcome);
  test::patch_save_u32(top, name_end, 0x7FFFFFFFu);
  World loaded;
  test::fill_save_world(loaded);
  EXPECT_TRUE(load_world_bytes(loaded, kName, top));
  EXPECT_EQ(loaded.week, 0x7FFFFFFFu);
  EXPECT_EQ(loaded.outcome, World::kLastOutcome);
  EXPECT_EQ(loaded.economy_band, 2);
  // Here the stream is good and the name given by the caller differs in case.
  EXPECT_FALSE(load_into_fresh(good, "scene1"));
}

TEST(SaveHeader, OldStreamsHaveNoChecksumAndFewerFields) {
  World source;
  test::fill_save_world(source);
  // 13 is the newest version tried here, and its name still follows the version field directly,
  // with no checksum between them.
  for (const std::uint32_t version : {1u, 4u, 5u, 13u}) {
    std::vector<std::uint8_t> s = stream_of(source, version);
    EXPECT_EQ(s[8], std::strlen(kName)) << "name at offset 8 in version " << version;
    s.push_back(0xEE);  // bytes after the last block are not looked at
    EXPECT_TRUE(load_into_fresh(s)) << version;
  }
  // A version 4 stream has no map fields: it loads into a world whose map
  // has another size, which version 5 refuses. Without a map neither loads
  // (the businesses need one).
  for (const std::uint32_t version : {4u, 5u}) {
    World larger;
    test::fill_save_world(larger);
    larger.map = test::make_test_map(3, 2);
    EXPECT_EQ(load_world_bytes(larger, kName, stream_of(source, version)), version == 4) << version;
    World no_map;
    test::fill_save_world(no_map);
    no_map.has_map = 0;
    no_map.map.reset();
    EXPECT_FALSE(load_world_bytes(no_map, kName, stream_of(source, version))) << version;
  }
}

// The saved position is scaled by live length over saved length and limited to the last tick of
// the live week. With a live week of 24000, 11999 of 12000 gives 23998, while 47999 of 48000 gives
// 23999.5, cut to 23999.
TEST(SaveHeader, WeekPositionIsScaledToTheLiveWeek) {
  struct Case {
    std::uint32_t version;
    std::uint32_t saved_length;
    std::uint32_t saved_position;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {161, 12000, 11999, 23998},  // one tick before the end of the old week: two before the new end
      {161, 24000, 500, 500},
      {5, 0, 6000, 12000},         // version 5 carries no week length: 12000
      {161, 48000, 47999, 23999},
      {161, 24000, 30000, 23999},  // never past the end of the live week
      {4, 0, 777, 0},              // no position at all before version 5
  };
  for (const Case& c : cases) {
    World source;
    test::fill_save_world(source);
    // A length of 0 in the table stands for a version that doesn't carry one. The source then
    // really runs 24000, so the doubled position expected for version 5 can only come from the
    // loader assuming 12000.
    source.week_length = c.saved_length == 0 ? 24000 : c.saved_length;
    source.week_start = source.clock.ticks - c.saved_position;
    World target;
    test::fill_save_world(target);
    // The target's clock is far from the source's. The load moves week_start and not the clock:
    // for the first case it becomes 5000000 - 23998 = 4976002.
    target.clock.ticks = 5000000;
    ASSERT_TRUE(load_world_bytes(target, kName, stream_of(source, c.version))) << c.version;
    EXPECT_EQ(target.clock.ticks, 5000000u) << "the clock keeps its own tick count";
    EXPECT_EQ(target.clock.ticks - target.week_start, c.expected) << c.version << " " << c.saved_position;
  }
}

// Changes the source in many fields, saves it to a file and loads that into a target whose fields
// were deliberately spoiled. Most fields must then match the source; the exceptions are leaders'
// notoriety, two cleared markers and an empty gang name.
TEST(SaveWorld, SaveThenLoadRestoresGangAndEntityBlocks) {
  World source;
  test::fill_save_world(source);
  source.week = 17;
  source.outcome = 2;
  source.set_economy_percent(120);
  source.setup.opponents() = 2;
  source.economy_band = 2;
  source.starting_cash = 8000;
  source.starting_crew = 9;
  // A negative balance checks that the sign survives the stream.
  source.gangs[2].cash = -55;
  source.gangs[1].name = "Cobalts";
  source.gangs[3].name.clear();
  Entity& wanted = source.entities.entities[1];
  wanted.wanted = 1;
  wanted.held = 1;
  wanted.alive = 0;
  source.entities.entities[2].captive_flag = 1;
  // Persons made during play come back from the stream.
  Entity made;
  // The target is filled without these persons, so the load has to create them. The record is
  // appended twice, with another class and tag the second time, and the pair become entities 6 and
  // 7.
  made.category = kCategoryPerson;
  made.entity_class = 254;
  made.subtype = 28;
  made.tag = 0xC0FFEE;
  made.gang = 1;
  made.motion = 0x4321;
  made.stats = {11, 12, 13, 128, 128, 128, 128, 128, 128, 128};
  made.wage = 77;
  made.ability_bytes = 0x04030201;
  made.x = 8;
  made.notoriety = 9;
  source.entities.append(made);
  made.entity_class = 255;
  made.tag = 0xBEEF;
  source.entities.append(made);

  test::TempDir dir;
  // The folder "saves" does not exist yet, so the save has to create it as well.
  const std::string path = (dir.path() / "saves" / "slot1.vyrsave").string();
  ASSERT_TRUE(save_world_state(source, kName, path));
  EXPECT_TRUE(std::filesystem::exists(path));

  World target;
  test::fill_save_world(target);
  // Drift the rebuilt world so every restored field must come from the file.
  for (Entity& e : target.entities.entities) {
    e.x = 0;
    e.y = 0;
    e.sub_x = 0;
    e.facing = 0;
    e.frame = 0;
    e.frame_timer = 0;
    e.sprite_action = 0;
    e.body_state = 2;
    e.wage = 0;
    e.carried_cash = 0;
    e.notoriety = 0;
    e.loyalty_level = 128;
    // Nonzero values here make the zeros checked after the load meaningful: these two fields are
    // cleared by the load, not restored.
    e.escort_id = 99;
    e.misc_byte_l = 5;
  }
  target.gangs[1].name = "Old";
  target.gangs[3].name = "Keep me";
  target.week = 0;
  // The intruder watch comes back from the stream.
  target.intruder_watch.ensure_record(7).count = 2;
  target.intruder_watch.ticks = 40;
  target.gangs[0].intruders_noticed = 3;
  target.gangs[2].intruders_in_territory = 1;
  // The view goes in already marked as set, so finding it unset with zoom 1 proves that the load
  // reset it.
  SaveView view{3, 4, 5, true};
  ASSERT_TRUE(load_world_state(target, kName, path, &view));
  EXPECT_FALSE(view.set);  // the view starts empty; its block fills it
  EXPECT_EQ(view.zoom, 1.0f);

  EXPECT_EQ(target.week, 17u);
  EXPECT_EQ(target.outcome, 2);
  EXPECT_EQ(target.economy_percent, 120);
  EXPECT_EQ(target.setup.opponents(), 2);
  EXPECT_EQ(target.economy_band, 2);
  EXPECT_EQ(target.starting_cash, 8000);
  EXPECT_EQ(target.starting_crew, 9);
  for (int g = 0; g < 4; ++g) EXPECT_EQ(target.gangs[g].cash, source.gangs[g].cash);
  EXPECT_EQ(target.gangs[1].name, "Cobalts");
  EXPECT_EQ(target.gangs[3].name, "Keep me");  // an empty saved name keeps the live one
  EXPECT_EQ(target.intruder_watch.ticks, source.intruder_watch.ticks);
  EXPECT_EQ(target.gangs[0].intruders_noticed, source.gangs[0].intruders_noticed);
  EXPECT_EQ(target.gangs[2].intruders_in_territory, source.gangs[2].intruders_in_territory);

  // The loop indexes both lists by the source's size, so a difference has to end the test here.
  ASSERT_EQ(target.entities.size(), source.entities.size());
  for (std::size_t i = 0; i < source.entities.size(); ++i) {
    const Entity& a = source.entities.entities[i];
    const Entity& b = target.entities.entities[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.sub_x, a.sub_x);
    EXPECT_EQ(b.sub_y, a.sub_y);
    EXPECT_EQ(b.facing, a.facing);
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_EQ(b.frame_timer, a.frame_timer);
    EXPECT_EQ(b.sprite_action, a.sprite_action);
    EXPECT_EQ(b.body_state, a.body_state);
    EXPECT_EQ(b.alive, a.alive);
    EXPECT_EQ(b.wage, a.wage);
    EXPECT_EQ(b.gang, a.gang);
    EXPECT_EQ(b.carried_cash, a.carried_cash);
    // A gang's leader starts the loaded game unknown.
    const bool leader = std::find(std::begin(source.boss_ids), std::end(source.boss_ids), i + 1) !=
                        std::end(source.boss_ids);
    // boss_ids count from 1, which is why entity i is looked up as i + 1. Persons who aren't
    // bosses keep their saved notoriety, such as the 9 given to the first added person when its id
    // is not among the bosses.
    EXPECT_EQ(b.notoriety, leader ? 0 : a.notoriety);
    EXPECT_EQ(b.loyalty_level, a.loyalty_level);
    EXPECT_EQ(b.wanted, a.wanted);
    EXPECT_EQ(b.captive_flag, a.captive_flag);
    EXPECT_EQ(b.held, a.held);
    EXPECT_EQ(b.escort_id, 0u);  // escort id cleared
    EXPECT_EQ(b.misc_byte_l, 0);    // transient marker cleared
    EXPECT_EQ(b.territory_gang, a.territory_gang);
  }
  for (std::size_t i = 6; i < 8; ++i) {
    const Entity& a = source.entities.entities[i];
    const Entity& b = target.entities.entities[i];
    EXPECT_EQ(b.category, kCategoryPerson);
    EXPECT_EQ(b.entity_class, a.entity_class);
    EXPECT_EQ(b.subtype, 28);
    EXPECT_EQ(b.tag, a.tag);
    EXPECT_EQ(b.motion, 0x4321);
    EXPECT_EQ(b.stats[2], 13);
    EXPECT_EQ(b.stats[3], 128);
    EXPECT_EQ(b.ability_bytes, 0x04030201u);
  }
  // The systems are bound to the restored store.
  EXPECT_EQ(target.movement.entities, &target.entities);
  EXPECT_EQ(target.movement.map, target.city_map());
  EXPECT_EQ(target.orders.slot_index.size(), target.entities.size());
}

// Reads the header back field by field, in stream order and with exact widths; one wrong width
// would shift the fields after it.
TEST(SaveWorld, HeaderCarriesIdentityGarageCarsAndLeader) {
  World source;
  test::fill_save_world(source);
  auto car = [](std::int32_t gang, std::uint32_t tag) {
    Entity e;
    e.category = kCategoryVehicle;
    e.subtype = 13;
    e.entity_class = 253;
    e.gang = gang;
    e.tag = tag;
    return e;
  };
  // The expected garage counts are 1, 2, 1, 1. Gang 1 owns these two cars, the tagged car of gang
  // 0 counts for gang 2 because 32 / 16 = 2, and gang 3 keeps its own. Gang 0's single count comes
  // from the removed car that still has a member assigned.
  source.entities.append(car(1, 0));
  source.entities.append(car(1, 0));
  source.entities.append(car(7, 0));             // no such gang
  source.entities.append(car(0, 0xFDA00000 + 32));  // first tagged car: k 32, j 0 -> gang 2
  source.entities.append(car(3, 0xFDA00000 + 5));   // second: k 5, j 1, not a multiple of 16 -> its own gang
  Entity removed = car(0, 0);
  removed.category = kCategoryEmpty;
  removed.assigned_member = 0xFFFFFFFFu;  // no one assigned
  source.entities.append(removed);
  removed.assigned_member = 4;
  source.entities.append(removed);
  const std::vector<std::uint8_t> s = stream_of(source);

  SaveReader r(s);
  // These three reads pass over the magic, the version and the checksum.
  r.u32();
  r.u32();
  r.u32();
  EXPECT_EQ(r.str8(), kName);
  EXPECT_EQ(r.u32(), 3u);
  EXPECT_EQ(r.u64(), 100000u);
  EXPECT_EQ(r.u8(), 0);
  EXPECT_EQ(r.u32(), 2u);
  EXPECT_EQ(r.u32(), 2u);
  EXPECT_EQ(r.u32(), 100u);
  EXPECT_EQ(r.u32(), 1234u);
  EXPECT_EQ(r.u32(), 24000u);
  EXPECT_EQ(r.str8(), "Reds");
  EXPECT_EQ(r.u8(), 1);
  EXPECT_EQ(r.u8(), 2);
  EXPECT_EQ(r.u8(), 1);
  EXPECT_EQ(r.u8(), 1);
  // The next five reads pass over percent, opponents, economy band, starting cash and crew to
  // reach the leader's names.
  r.u16();
  r.u8();
  r.u8();
  r.u32();
  r.u8();
  EXPECT_EQ(r.str8(), "Vince");
  EXPECT_EQ(r.str8(), "");
  EXPECT_EQ(r.str8(), "Marrel");
  EXPECT_EQ(r.u8(), 0);
  EXPECT_TRUE(r.ok());
}

// Capture hands over the stream before its checksum is filled in. Recomputing the checksum on a
// copy must give exactly the normal stream, so the two differ in nothing else.
TEST(SaveWorld, CaptureWritesNoFileAndLeavesTheChecksumZero) {
  World world;
  test::fill_save_world(world);
  test::TempDir dir;
  const std::string path = (dir.path() / "x.vyrsave").string();
  std::vector<std::uint8_t> buffer;
  save_marks().capture = true;
  save_marks().buffer = &buffer;
  const bool ok = save_world_state(world, kName, path);
  // Replacing the whole struct turns capture off and drops the pointer to the local buffer. It has
  // to happen before the checks, because stream_of builds another stream.
  save_marks() = SaveMarks{};
  EXPECT_TRUE(ok);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_GT(buffer.size(), 12u);
  EXPECT_EQ(buffer[8] | buffer[9] | buffer[10] | buffer[11], 0);
  std::vector<std::uint8_t> patched = buffer;
  test::recompute_save_checksum(patched);
  EXPECT_EQ(patched, stream_of(world));
}

TEST(SaveWorld, FailedWriteKeepsThePreviousSave) {
  World world;
  test::fill_save_world(world);
  test::TempDir dir;
  // A folder where the file should go cannot be replaced by a file.
  const std::filesystem::path blocked = dir.path() / "blocked";
  // The inner folder makes the target non-empty and shows afterwards that the failed save removed
  // nothing.
  std::filesystem::create_directories(blocked / "inner");
  EXPECT_FALSE(save_world_state(world, kName, blocked.string()));
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "inner"));
  // Without capture an empty path is a failed save.
  EXPECT_FALSE(save_world_state(world, kName, ""));
  EXPECT_FALSE(load_world_state(world, kName, (dir.path() / "missing").string()));
}

// A mark gives the position where its block ends, so the first equals the header's end and the
// last the stream's size. The count and the fixed indices depend on the block table and must
// change when a block is added to it.
TEST(SaveWorld, BlocksAreMarkedInTableOrder) {
  World world;
  test::fill_save_world(world);
  std::vector<SaveMark> marks;
  save_marks().marks = &marks;
  const std::vector<std::uint8_t> s = stream_of(world);
  save_marks().marks = nullptr;
  ASSERT_EQ(marks.size(), 122u);
  EXPECT_EQ(marks.front().first, "hdr_meta");
  EXPECT_EQ(marks.front().second, test::save_header_end(s));
  EXPECT_EQ(marks[1].first, "hdr");
  EXPECT_EQ(marks[2].first, "entities");
  EXPECT_EQ(marks[3].first, "biz");
  EXPECT_EQ(marks[29].first, "journeys");
  EXPECT_EQ(marks[30].first, "v14");
  EXPECT_EQ(marks.back().first, "v161");
  EXPECT_EQ(marks.back().second, s.size());
  // Equal neighbours are allowed, since a block may write no bytes.
  for (std::size_t i = 1; i < marks.size(); ++i) EXPECT_LE(marks[i - 1].second, marks[i].second);

  // An older stream carries only the blocks of its version.
  marks.clear();
  save_marks().marks = &marks;
  // The stream itself is not needed here; the call is made for the marks it records.
  stream_of(world, 4);
  save_marks().marks = nullptr;
  std::vector<std::string> names;
  for (const SaveMark& m : marks) names.push_back(m.first);
  EXPECT_EQ(names, (std::vector<std::string>{"hdr_meta", "hdr", "entities", "biz", "econ", "pool_hist", "premises",
                                             "churn", "diplo", "crimes"}));
}

}  // namespace
}  // namespace vyr::core
