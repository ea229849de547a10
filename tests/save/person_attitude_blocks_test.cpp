/*
 * Checks the "v34" to "v39" blocks of a save stream, which hold people's attitudes, payrolls,
 * wages, looks and kits along with business rows, deaths, story 1 and the gangs' power shares. A
 * world filled with salt 0 is saved and loaded over one filled with salt 1, and the two are
 * compared. Further tests write older versions to see what is kept, reset or recomputed, demand
 * that the live world has matching tables and city records, and patch single values in a good
 * stream. Those patches rest on fixed offsets, which a run of assertions checks first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/economy/economy_model.h"
#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = test::kBlockTestName;

// Copies the bytes instead of casting the pointer, because the offsets passed in need not be
// aligned for a 32-bit read. The value comes out in the host's byte order, and at + 4 must not
// exceed the size of s.
std::uint32_t u32_at(const std::vector<std::uint8_t>& s, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

TEST(PersonAttitudeBlocks, RoundTripIntoARebuiltTwin) {
  World source;
  test::fill_save_world(source, 0);
  source.news_stories[1].picture_name = "portrait";  // never saved
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source)));

  // Guards the loop below, which uses the source's index on the twin.
  ASSERT_EQ(twin.entities.entities.size(), source.entities.entities.size());
  for (std::size_t i = 0; i < source.entities.entities.size(); ++i) {
    SCOPED_TRACE(i);
    const Entity& s = source.entities.entities[i];
    const Entity& t = twin.entities.entities[i];
    EXPECT_EQ(t.stats, s.stats);
    EXPECT_EQ(t.like, s.like);
    EXPECT_EQ(t.fear, s.fear);
    EXPECT_EQ(t.payroll_bits, s.payroll_bits);
    // Stops the test on a length mismatch, since the inner loop indexes both payrolls by the
    // source's length.
    ASSERT_EQ(t.payroll.size(), s.payroll.size());
    for (std::size_t k = 0; k < s.payroll.size(); ++k) {
      EXPECT_EQ(t.payroll[k].payee, s.payroll[k].payee);
      EXPECT_EQ(t.payroll[k].price, s.payroll[k].price);
      EXPECT_EQ(t.payroll[k].flag, s.payroll[k].flag);
    }
    EXPECT_EQ(t.loyalty, s.loyalty);
    EXPECT_EQ(t.carried_item, s.carried_item);
    EXPECT_EQ(t.expected_wage, s.expected_wage);
    EXPECT_EQ(t.last_wage, s.last_wage);
    EXPECT_EQ(t.alertness, s.alertness);
    EXPECT_EQ(t.look_class, s.look_class);
    EXPECT_EQ(t.first_name_index, s.first_name_index);
    EXPECT_EQ(t.last_name_index, s.last_name_index);
    EXPECT_EQ(t.home_x, s.home_x);
    EXPECT_EQ(t.home_y, s.home_y);
    EXPECT_EQ(t.has_home, s.has_home);
    EXPECT_EQ(t.hired_week, s.hired_week);
    EXPECT_EQ(t.carried_counts, s.carried_counts);
    EXPECT_EQ(t.look, s.look);
    EXPECT_EQ(t.sex, s.sex);
  }
  // Makes sure the comparison above really covered a negative count; if the fixture no longer had
  // one, that case would silently drop out.
  EXPECT_EQ(source.entities.entities[0].carried_counts[0], -1);
  // The loaded vehicle counts became cars of the holders' gangs; a car's
  // member, holder and stamp share those slots and are no counts.
  for (const std::size_t car : {4u, 5u}) {
    // The cars follow the four persons in the store, so entity 4 must name holder 1 and entity 5
    // holder 2.
    const Entity& t = twin.entities.entities[car];
    EXPECT_EQ(t.assigned_member, car - 3) << car;
    EXPECT_EQ(t.holder, car - 3) << car;
    EXPECT_EQ(t.hold_stamp, 7u) << car;
  }
  // A stream that carries the vehicles themselves (version 109 on) leaves
  // the counts as saved; an older one turns them into cars and clears them.
  for (std::size_t i = 0; i < 4; ++i) {
    // Stops at 4 because entities 4 and 5 are cars, whose slots hold other values.
    EXPECT_EQ(twin.entities.entities[i].vehicles_to_restore(0), source.entities.entities[i].vehicles_to_restore(0))
        << i;
  }
  {
    World older;
    test::fill_save_world(older, 1);
    // 108 is the last version without the vehicles themselves, so this load takes the path that
    // turns counts into cars and must leave the persons' counts at 0.
    ASSERT_TRUE(load_world_bytes(older, kName, test::block_test_stream(source, 108)));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(older.entities.entities[i].vehicles_to_restore(0), 0u) << i;
  }

  for (std::size_t r = 0; r < 2; ++r) {
    EXPECT_EQ(twin.economic_model->business_rows[r].counts, source.economic_model->business_rows[r].counts);
  }
  // Compared with a literal, which also pins the fixture's value: the patch test below relies on
  // finding a 1 at this place in the stream.
  EXPECT_EQ(twin.justice.crackdown_armed, 1);
  ASSERT_EQ(twin.week_stats.deaths.size(), source.week_stats.deaths.size());
  for (std::size_t k = 0; k < source.week_stats.deaths.size(); ++k) {
    EXPECT_EQ(twin.week_stats.deaths[k].person_id, source.week_stats.deaths[k].person_id);
    EXPECT_EQ(twin.week_stats.deaths[k].cause, source.week_stats.deaths[k].cause);
  }
  const NewsStory& s1 = source.news_stories[1];
  const NewsStory& t1 = twin.news_stories[1];
  EXPECT_EQ(t1.headline, s1.headline);
  EXPECT_EQ(t1.subline, s1.subline);
  EXPECT_EQ(t1.subject, s1.subject);
  EXPECT_EQ(t1.week, s1.week);
  EXPECT_EQ(t1.people, s1.people);
  EXPECT_EQ(t1.picture_name, "");
  EXPECT_EQ(twin.power_shares, source.power_shares);
}

// The rebuilt city's synthetic persons and station entries, on both sides.
void add_city_records(World& world, int salt) {
  // Turns an existing person into a synthetic one instead of adding an entity, so the store keeps
  // its size and the ids of the cars behind it don't move.
  Entity& e = world.entities.entities[3];
  // This class is what makes the load treat the person as synthetic; a twin filled without this
  // function counts as having none.
  e.entity_class = 254;
  e.stats[3] = static_cast<std::uint8_t>(41 + salt);
  e.stats[4] = static_cast<std::uint8_t>(42 + salt);
  world.station_entries.resize(2);
  for (std::size_t s = 0; s < 2; ++s) {
    world.station_entries[s].x = static_cast<std::int16_t>(s + 1);
    world.station_entries[s].y = 2;
    // The four bytes differ from each other, so a swapped byte order would show. word_a rises with
    // s and salt while word_b falls: with salt 1 the two entries hold 0x01020305 and 0x01020306 in
    // word_a.
    world.station_entries[s].word_a = 0x01020304u + static_cast<std::uint32_t>(s) + static_cast<std::uint32_t>(salt);
    world.station_entries[s].word_b = 0xF0E0D0C0u - static_cast<std::uint32_t>(s) - static_cast<std::uint32_t>(salt);
  }
}

TEST(PersonAttitudeBlocks, SyntheticStatsAndStationBytesByVersion) {
  World source;
  test::fill_save_world(source, 0);
  add_city_records(source, 0);
  // 33 and 34 lie on both sides of the version that brings the synthetic person's stats, 36 and 37
  // on both sides of the one that brings the station words.
  for (const std::uint32_t version : {33u, 34u, 36u, 37u, 161u}) {
    SCOPED_TRACE(version);
    World twin;
    test::fill_save_world(twin, 1);
    add_city_records(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, version)));
    // The re-created synthetic person starts from the defaults of his record.
    const Entity& t = twin.entities.entities[3];
    // The twin's own values are 42 and 43 because of its salt. An older stream must give 128, not
    // those, which shows that the person was created anew and not left alone.
    EXPECT_EQ(t.stats[3], version >= 34 ? 41 : 128);
    EXPECT_EQ(t.stats[4], version >= 34 ? 42 : 128);
    for (std::size_t k = 0; k < 2; ++k) {
      const StationEntry& want = (version >= 37 ? source : twin).station_entries[k];
      // For older streams want refers to the twin itself, and comparing it with itself would prove
      // nothing. The literal is the word the twin was filled with: 0x01020304 plus the salt of 1,
      // plus k.
      if (version < 37) {
        EXPECT_EQ(twin.station_entries[k].word_a, 0x01020305u + k);
        continue;
      }
      EXPECT_EQ(twin.station_entries[k].word_a, want.word_a);
      EXPECT_EQ(twin.station_entries[k].word_b, want.word_b);
      EXPECT_EQ(twin.station_entries[k].x, static_cast<std::int16_t>(k + 1));
    }
  }
  // The live city must hold as many of each.
  World twin;
  // Each of the two refused loads differs from the source in one respect: this twin has the two
  // station entries but no synthetic person, while the next world has the person but three
  // entries.
  test::fill_save_world(twin, 1);
  twin.station_entries.resize(2);
  EXPECT_FALSE(load_world_bytes(twin, kName, test::block_test_stream(source))) << "no synthetic person live";
  World other;
  test::fill_save_world(other, 1);
  add_city_records(other, 1);
  other.station_entries.resize(3);
  EXPECT_FALSE(load_world_bytes(other, kName, test::block_test_stream(source))) << "a third station entry live";
}

// A row must really change the filled value. The ^= 1 edits always do, but the ones that assign 0
// depend on the fixture holding something else there. The longer subline also changes the length
// of "v36", and the other blocks must still keep their bytes.
TEST(PersonAttitudeBlocks, OneFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v34", [](World& w) { w.entities.entities[1].fear[2] ^= 1; }},
      {"v34", [](World& w) { w.entities.entities[2].payroll[1].price += 1; }},
      {"v34", [](World& w) { w.economic_model->business_rows[1].counts[3] ^= 1; }},
      {"v34", [](World& w) { w.justice.crackdown_armed = 0; }},
      {"v35", [](World& w) { w.entities.entities[0].loyalty[3] ^= 1; }},
      {"v36", [](World& w) { w.week_stats.deaths[1].cause = 0; }},
      {"v36", [](World& w) { w.news_stories[1].subline += "!"; }},
      {"v37", [](World& w) { w.entities.entities[2].hired_week += 1; }},
      {"v37", [](World& w) { w.power_shares[2] += 1; }},
      {"v37", [](World& w) { w.entities.entities[3].look_class ^= 1; }},
      {"v38", [](World& w) { w.entities.entities[1].carried_counts[5] += 1; }},
      {"v38", [](World& w) { w.entities.entities[1].stats[9] ^= 1; }},
      {"v38", [](World& w) { w.entities.entities[1].look ^= 1; }},
      {"v39", [](World& w) { w.entities.entities[0].vehicles_to_restore(2) += 1; }},
  });
}

// Shortens the probes that read the first person. The lambdas passed in need their written return
// type: a lambda converts to this pointer only if it returns exactly std::int64_t, and most fields
// are of another type.
std::int64_t entity0(const World& w, std::int64_t (*f)(const Entity&)) { return f(w.entities.entities[0]); }

TEST(PersonAttitudeBlocks, OlderStreamsKeepResetOrRecompute) {
  World source;
  test::fill_save_world(source, 0);
  using P = test::VersionProbe;
  // The number after the name is the first version that carries the value. A row that goes on with
  // a 0 expects 0 from older streams; the others expect the twin's own value.
  const std::vector<P> probes = {
      // Likes, fears, payroll and loyalty stay as the base blocks left them.
      {"like", 34, [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.like[1]; }); }},
      {"fear", 34, [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.fear[3]; }); }},
      {"payroll bits", 34,
       [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.payroll_bits; }); }},
      {"payroll price", 34,
       [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.payroll[0].price; }); }},
      {"row figure", 34, [](const World& w) -> std::int64_t { return w.economic_model->business_rows[0].counts[1]; }},
      {"crackdown", 34, [](const World& w) -> std::int64_t { return w.justice.crackdown_armed; }},
      {"loyalty", 35,
       [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.loyalty[2]; }); }},
      // The deaths list and story 1 start empty whatever the version.
      {"deaths", 36, [](const World& w) -> std::int64_t { return static_cast<std::int64_t>(w.week_stats.deaths.size()); }, 0, 1},
      {"headline", 36, [](const World& w) -> std::int64_t { return static_cast<std::int64_t>(w.news_stories[1].headline.size()); }, 0, 1},
      {"pictured", 36, [](const World& w) -> std::int64_t { return static_cast<std::int64_t>(w.news_stories[1].people.size()); }, 0, 1},
      {"hired week", 37,
       [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.hired_week; }); }},
      {"alertness", 37,
       [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.alertness; }); }},
      // Kits and vehicle counts are zeroed whatever the version.
      {"kit", 38,
       [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.carried_counts[2]; }); }, 0, 1},
      {"stat 8", 38, [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.stats[7]; }); }},
      {"look", 38, [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.look; }); }},
      {"sex", 38, [](const World& w) { return entity0(w, [](const Entity& e) -> std::int64_t { return e.sex; }); }},
      {"car's stamp", 109, [](const World& w) -> std::int64_t { return w.entities.entities[5].hold_stamp; }},
  };
  // 13 and 33 come before all six blocks, 34 to 39 add one block at a time, and 115 lies past
  // version 109, from which the car's stamp is carried.
  test::expect_versions(source, {13, 33, 34, 35, 36, 37, 38, 39, 115}, probes, nullptr,
                        [&](std::uint32_t version, const World& twin, const SaveView&) {
                          // From this version on the shares are in the stream, so they must equal
                          // the source's even where a recount would give other numbers.
                          if (version >= 37) {
                            EXPECT_EQ(twin.power_shares, source.power_shares) << version;
                            return;
                          }
                          // Recomputed from the loaded gangs, not the twin's own.
                          World again;
                          // Repeats the same load to get a second world with the same gangs, on
                          // which the recount can be run by hand.
                          test::fill_save_world(again, 1);
                          ASSERT_TRUE(load_world_bytes(again, kName, test::block_test_stream(source, version)));
                          // Wipes out what the load left in the shares. Otherwise a refresh that
                          // did nothing would still leave the two worlds equal and the check would
                          // pass.
                          again.power_shares = {7, 7, 7, 7};
                          again.refresh_gang_totals();
                          EXPECT_EQ(twin.power_shares, again.power_shares) << version;
                          EXPECT_NE(twin.power_shares[0], -2) << version;
                        });
}

TEST(PersonAttitudeBlocks, LongPictureListAndEmptyPayrolls) {
  World source;
  test::fill_save_world(source, 0);
  // Nine ids, one more than is saved. They start over after 6 because this story's ids must lie
  // within the store of 6 entities; a 7 would refuse the load and hide the cut.
  source.news_stories[1].people = {1, 2, 3, 4, 5, 6, 1, 2, 3};
  source.entities.entities[2].payroll.clear();
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source)));
  // The first eight ids stay, in their order, and the ninth is dropped.
  EXPECT_EQ(twin.news_stories[1].people, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 1, 2}));
  EXPECT_TRUE(twin.entities.entities[2].payroll.empty());
  // A neighbour's payroll is checked too: if the empty list had thrown the reader off, its entries
  // would be wrong or missing.
  EXPECT_EQ(twin.entities.entities[1].payroll.size(), 2u);
}

// The tables must be present on both sides or absent on both. With neither side having them the
// load passes; a stream without rows is refused by a world that has them.
TEST(PersonAttitudeBlocks, BusinessRowsNeedTheSameTables) {
  World source;
  test::fill_save_world(source, 0);
  source.economic_model.reset();
  {
    World twin;
    test::fill_save_world(twin, 1);
    // The twin has to lose its tables as well, or this load would be the refused case tested at
    // the end.
    twin.economic_model.reset();
    EXPECT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source)));
  }
  test::expect_refused_load(test::block_test_stream(source), "no tables saved, tables live");
}

// Offsets in the blocks of the filled world (salt 0): no synthetic person or
// station entry, two register entries, two business rows, four persons in every list, two
// payroll entries each.
TEST(PersonAttitudeBlocks, RefusedValuesLeaveTheWorld) {
  World source;
  test::fill_save_world(source, 0);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const std::size_t v34 = test::block_test_start(source, "v34");
  const std::size_t v35 = test::block_test_start(source, "v35");
  const std::size_t v36 = test::block_test_start(source, "v36");
  const std::size_t v37 = test::block_test_start(source, "v37");
  const std::size_t v38 = test::block_test_start(source, "v38");
  const std::size_t v39 = test::block_test_start(source, "v39");
  // The layout the offsets below assume.
  ASSERT_EQ(u32_at(good, v34), 0u);
  // These checks end the test before a patch could land on the wrong field, where a load might be
  // refused for a reason other than the one the row names.
  ASSERT_EQ(u32_at(good, v34 + 4), 2u);
  ASSERT_EQ(u32_at(good, v34 + 12), 2u);
  // Four entries of 13 bytes follow this count: a 4-byte index, 4 likes, 4 fears and one byte of
  // payroll bits. The first index is thus at +36, its bits at +48, and the next list starts at 36
  // + 4 * 13 = 88.
  ASSERT_EQ(u32_at(good, v34 + 32), 4u);
  ASSERT_EQ(u32_at(good, v34 + 88), 4u);
  ASSERT_EQ(u32_at(good, v34 + 96), 2u);
  // The payroll list begins at +92 with four entries of 26 bytes: index, length and two 9-byte
  // lines of payee, price and flag. 92 + 4 * 26 gives 196.
  ASSERT_EQ(good[v34 + 196], 1u);
  ASSERT_EQ(u32_at(good, v35), 2u);
  ASSERT_EQ(u32_at(good, v35 + 20), 4u);
  ASSERT_EQ(u32_at(good, v36), 2u);
  // The subject at +43 and the week after it take 4 bytes each, which puts the one-byte pictured
  // count at +51 and the first id at +52.
  ASSERT_EQ(good[v36 + 51], 3u);
  ASSERT_EQ(u32_at(good, v37), 4u);
  ASSERT_EQ(u32_at(good, v37 + 84), 2u);
  ASSERT_EQ(u32_at(good, v37 + 112), 0u);
  ASSERT_EQ(u32_at(good, v38), 4u);
  ASSERT_EQ(u32_at(good, v39), 4u);

  // The number of entities in the filled world. It serves as the cap on list lengths, as the first
  // index out of range (indices count from 0) and as the last valid id (ids count from 1).
  constexpr std::uint32_t kLive = 6;
  // A row gives the offset, the new value, whether one byte is written instead of four, and
  // whether the load must succeed. Accepted rows stand beside refused ones to fix the limit:
  // payroll bits 15, the low four bits, pass and 16 does not; payee 6 passes, 0 and 7 do not. Zero
  // isn't treated alike everywhere: as a story's subject it means none and loads, as a dead
  // person's id it is refused.
  test::expect_patched_loads(good, {
      {"synthetic count", v34, 1, false, false},
      {"register count v34", v34 + 4, 3, false, false},
      {"business rows", v34 + 12, 3, false, false},
      {"attitude count cap", v34 + 32, kLive, false, false},  // runs into the next list
      {"attitude count cap + 1", v34 + 32, kLive + 1, false, false},
      {"attitude count past the stream", v34 + 32, 0xFFFFFFFFu, false, false},
      {"attitude index", v34 + 36, kLive, false, false},
      {"payroll bits 16", v34 + 48, 16, true, false},
      {"payroll bits 15", v34 + 48, 15, true, true},
      {"payroll list count cap + 1", v34 + 88, kLive + 1, false, false},
      {"payroll length cap + 1", v34 + 96, kLive + 1, false, false},
      {"payee 0", v34 + 100, 0, false, false},
      {"payee past the store", v34 + 100, kLive + 1, false, false},
      {"payee last", v34 + 100, kLive, false, true},
      {"crackdown 2", v34 + 196, 2, true, false},
      {"crackdown 0", v34 + 196, 0, true, true},
      {"register count v35", v35, 1, false, false},
      {"loyalty count cap + 1", v35 + 20, kLive + 1, false, false},
      {"deaths cap + 1", v36, kLive + 1, false, false},
      {"dead id 0", v36 + 4, 0, false, false},
      {"dead id past the store", v36 + 4, kLive + 1, false, false},
      {"cause 3", v36 + 8, 3, true, false},
      {"cause 2", v36 + 8, 2, true, true},
      {"subject past the store", v36 + 43, kLive + 1, false, false},
      {"subject none", v36 + 43, 0, false, true},
      {"pictured 9", v36 + 51, 9, true, false},
      {"pictured id past the store", v36 + 52, kLive + 1, false, false},
      {"base set 2", v37 + 19, 2, true, false},
      {"base set 0", v37 + 19, 0, true, true},
      {"register count v37", v37 + 84, 3, false, false},
      {"priest count", v37 + 112, 1, false, false},
      {"kit count cap + 1", v38, kLive + 1, false, false},
      {"kit index", v38 + 4, kLive, false, false},
      {"vehicle count cap + 1", v39, kLive + 1, false, false},
      {"vehicle list past the stream", v39, 0xFFFFFFFFu, false, false},
  });
}

}  // namespace
}  // namespace vyr::core
