/*
 * Saves filled worlds to byte streams and loads them into a twin world that was filled
 * differently, so a value that arrives can be told from one that was there before. The tests cover
 * the full round trip, streams written in older versions, and streams with single bytes or words
 * patched to sit on or just past a limit. Patch offsets are worked out from the start of a block
 * in the very world that was saved, so changing that world after its stream is made would put them
 * out of step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = test::kBlockTestName;
// The version test reads its cell mask here, at the first of the cells the fixture fills with a
// business.
constexpr std::size_t kReportedCell = test::kFilledBusinessCells[0];

// Every order's secondary cell pair, in the order field lists' walk.
std::vector<std::pair<std::uint16_t, std::uint16_t>> cell_pairs(const World& w) {
  // Two worlds compare equal only if the same orders turn up in the same sequence: plan lists,
  // then order slots, then musters. An order lost in the load shortens the list and shows up as
  // well.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
  const auto add = [&](const Order& o) { out.emplace_back(o.setup_byte, o.setup_word); };
  for (const auto& rows : w.plan_lists) {
    for (const PlannedRow& row : rows) add(row.order);
  }
  for (const OrderSlot& slot : w.orders.slots) {
    // The current order comes before the queue, and a slot without one adds nothing.
    if (slot.current) add(*slot.current);
    for (const Order& o : slot.queue) add(o);
  }
  for (const MusterRecord& m : w.muster.musters) {
    for (const PlannedRow& row : m.rows) add(row.order);
  }
  return out;
}

// Reads four bytes with the lowest first, so 0x2C 0x01 0x00 0x00 gives 44 + 256 = 300. The top
// byte is widened to unsigned before the shift, since a value of 128 or more would run into the
// sign bit of an int. The caller must make sure that at + 3 lies inside the stream.
std::uint32_t read_u32(const std::vector<std::uint8_t>& s, std::size_t at) {
  return static_cast<std::uint32_t>(s[at] | s[at + 1] << 8 | s[at + 2] << 16 |
                                    static_cast<std::uint32_t>(s[at + 3]) << 24);
}

TEST(V68To79Blocks, RoundTripIntoATwin) {
  World source;
  test::fill_save_world(source);
  World twin;
  test::expect_twin_loads_blocks(source, twin, {"v68", "v70", "v75", "v76", "v77", "v78", "v79"});

  const std::vector<Entity>& a = source.entities.entities;
  const std::vector<Entity>& b = twin.entities.entities;
  // The loop indexes both lists by the same i, so a difference in size has to end the test here.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Rank codes belong to persons; the v68 block refuses one on a vehicle, so other categories
    // are left out of the comparison.
    if (a[i].category == kCategoryPerson) {
      EXPECT_EQ(b[i].role, a[i].role) << i;
    }
    EXPECT_EQ(b[i].team_name, a[i].team_name) << i;
    EXPECT_EQ(b[i].nickname_index, a[i].nickname_index) << i;
    EXPECT_EQ(b[i].cell_b_x, a[i].cell_b_x) << i;
    EXPECT_EQ(b[i].cell_b_y, a[i].cell_b_y) << i;
    EXPECT_EQ(b[i].reported_by, a[i].reported_by) << i;
  }
  EXPECT_EQ(b[3].cell_b_y, 0xFFFF) << "a half-set centre keeps its unset half";
  EXPECT_EQ(twin.hood_ids, source.hood_ids);
  EXPECT_EQ(cell_pairs(twin), cell_pairs(source));
  EXPECT_EQ(twin.plan_lists[0].front().order.setup_word, 5) << "a pair with its first half unset";
  for (std::size_t i = 0; i < source.map->cells.size(); ++i) {
    EXPECT_EQ(twin.map->cells[i].reported_mask, source.map->cells[i].reported_mask) << i;
  }
  // The load starts each field from its default: what the twin's own fill
  // set and the source lacks is gone.
  EXPECT_EQ(b[1].team_name, "Reds crew a");
  EXPECT_EQ(b[3].nickname_index, 255);
}

// Each row edits one field and names the single block that may change with it. The v77 row reaches
// its order through a muster, the last stop of the cell pair walk, which shows that planned rows
// there are saved too.
TEST(V68To79Blocks, OneChangedFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v68", [](World& w) { w.entities.entities[3].role = 28; }},
      {"v70", [](World& w) { w.entities.entities[2].team_name = "Blues"; }},
      {"v75", [](World& w) { w.entities.entities[3].nickname_index = 4; }},
      {"v76", [](World& w) { w.entities.entities[0].cell_b_y = 6; }},
      {"v77", [](World& w) { w.muster.musters[0].rows.front().order.setup_word = 3; }},
      {"v78", [](World& w) { w.hood_ids.push_back(1); }},
      {"v79", [](World& w) { w.map->cells[0].reported_mask = 2; }},
  });
}

// Two persons are lieutenants in the source and the twin, one with a team
// name and one without, so only the version decides their names.
void make_lieutenants(World& world) {
  std::vector<Entity>& list = world.entities.entities;
  list[1].subtype = 28;
  list[2].subtype = 28;
  // A first name that ends in s takes a bare apostrophe in the team name built from it, which the
  // version test expects as "Silas' team".
  list[2].first_name = "Silas";
}

TEST(V68To79Blocks, OlderStreams) {
  World source;
  test::fill_save_world(source);
  make_lieutenants(source);
  // The returned lambda outlives this call, so it holds the index and the field reader by value.
  // The cast brings fields of different widths to the one type a probe returns.
  const auto person = [](std::size_t i, auto field) {
    return [i, field](const World& w) { return static_cast<std::int64_t>(field(w.entities.entities[i])); };
  };
  const std::vector<test::VersionProbe> probes = {
      {"rank code", 68, person(1, [](const Entity& e) { return e.role; })},
      {"nickname", 75, person(2, [](const Entity& e) { return e.nickname_index; })},
      {"influence centre", 76, person(4, [](const Entity& e) { return e.cell_b_y; })},
      {"order's cell pair", 77, [](const World& w) { return std::int64_t{w.orders.slots[0].current->setup_byte}; },
       0xFFFF, 1},
      {"minted hood", 78, [](const World& w) { return w.hood_ids.empty() ? 0 : std::int64_t{w.hood_ids[1]}; }, 0, 1},
      {"person's reported mask", 79, person(2, [](const Entity& e) { return e.reported_by; }), 0, 1},
      {"cell's reported mask", 79, [](const World& w) { return std::int64_t{w.map->cells[kReportedCell].reported_mask}; },
       0, 1},
  };
  // The versions sit on both sides of each step, such as 74 and 75 for the nickname, and end with
  // the current format.
  for (const std::uint32_t version : {67u, 68u, 69u, 70u, 74u, 75u, 76u, 77u, 78u, 79u, kSaveFormatVersion}) {
    World twin;
    test::fill_save_world(twin, 1);
    make_lieutenants(twin);
    // Filled like the twin but never loaded, so it shows what a field held before the load and
    // must still hold where an older stream leaves it alone.
    World untouched;
    test::fill_save_world(untouched, 1);
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, version))) << version;
    for (const test::VersionProbe& p : probes) {
      // Three sources for the expected value. At version 75 the nickname is the source's, the
      // influence centre (since 76) is still the twin's own, and the order's cell pair (since 77,
      // with a fresh value) is reset to 0xFFFF.
      std::int64_t expected = p.read(untouched);
      if (version >= p.since) {
        expected = p.read(source);
      } else if (p.fresh_since != 0) {
        expected = p.fresh;
      }
      EXPECT_EQ(p.read(twin), expected) << p.what << " in version " << version;
    }
    const std::vector<Entity>& list = twin.entities.entities;
    // Before version 70 the stream has no team names: a name already there is kept, and a
    // lieutenant without one gets a name built from his first name. From 70 on the stored names
    // win, and an empty one stays empty.
    if (version < 70) {
      EXPECT_EQ(list[1].team_name, "Reds crew b") << version << ": a name the rebuilt city holds stays";
      EXPECT_EQ(list[2].team_name, "Silas' team") << version;
    } else {
      EXPECT_EQ(list[1].team_name, "Reds crew a") << version;
      EXPECT_EQ(list[2].team_name, "") << version;
    }
  }
}

TEST(V68To79Blocks, TeamNameIsCutToFiftyAndALongerOneRefused) {
  World source;
  test::fill_save_world(source);
  // 51 characters with a different last one, so the result shows that the cut drops the end.
  source.entities.entities[1].team_name = std::string(50, 'x') + "y";
  World twin;
  test::fill_save_world(twin, 1);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  ASSERT_TRUE(load_world_bytes(twin, kName, good));
  EXPECT_EQ(twin.entities.entities[1].team_name, std::string(50, 'x'));

  const std::size_t v70 = test::block_test_start(source, "v70");
  // The patches below address the first record, which follows the count: entity index at +4,
  // length byte at +8. A stored length of 51 is refused while this stream loads, so the cut to 50
  // is made on saving.
  ASSERT_EQ(read_u32(good, v70), 1u);
  const std::size_t v68 = test::block_test_start(source, "v68");
  test::expect_patched_loads(good, {
                                       {"team name of 51", v70 + 8, 51, true, false},
                                       {"team name on a vehicle", v70 + 4, 4, false, false},
                                       {"rank code on a vehicle", v68 + 4, 4, false, false},
                                   });
}

TEST(V68To79Blocks, CellPairOfAMissingOrderIsDropped) {
  World source;
  test::fill_save_world(source);
  std::vector<std::uint8_t> stream = test::block_test_stream(source);
  const std::size_t v77 = test::block_test_start(source, "v77");
  const std::uint32_t plans = read_u32(stream, v77);
  // Skips the plan count and twelve bytes per plan entry; 2 entries would put the slot count 28
  // bytes into the block.
  const std::size_t slots = v77 + 4 + 12 * plans;
  ASSERT_GE(read_u32(stream, slots), 1u);
  const std::uint32_t owner = read_u32(stream, slots + 4);
  // An entity with no order slot of its own.
  std::uint32_t other = 1;
  // Takes the lowest number from 1 up that no slot uses: with slots for 1 and 2 it stops at 3. The
  // slot list is finite, so the search ends.
  while (std::any_of(source.orders.slots.begin(), source.orders.slots.end(),
                     [&](const OrderSlot& s) { return s.entity == other; })) {
    ++other;
  }
  // The entry now names an entity that has no order. The load must skip it without failing, and
  // the former owner's order is left with the unset value 0xFFFF.
  test::patch_save_u32(stream, slots + 4, other);

  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, stream));
  for (const OrderSlot& slot : twin.orders.slots) {
    if (slot.entity == owner && slot.current) {
      EXPECT_EQ(slot.current->setup_byte, 0xFFFF);
    }
  }
  EXPECT_EQ(twin.plan_lists[0].front().order.setup_word, 5) << "the other entries still land";
}

TEST(V68To79Blocks, MintedHoodsAreStoredFromZero) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const std::size_t at = test::block_test_start(source, "v78");
  // Hood ids count from one in the world and from zero in the stream, so the stored number is one
  // lower.
  ASSERT_EQ(read_u32(good, at + 4), source.hood_ids[0] - 1);
  const auto live = static_cast<std::uint32_t>(source.entities.entities.size());

  std::vector<std::uint8_t> first = good;
  test::patch_save_u32(first, at + 4, 0);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, first));
  EXPECT_EQ(twin.hood_ids[0], 1u);

  // The highest index that loads is live - 1. With 5 entities the stream may hold 4, which becomes
  // id 5, while 5 is refused.
  test::expect_patched_loads(good, {
                                       {"last index", at + 4, live - 1, false, true},
                                       {"index of the live count", at + 4, live, false, false},
                                       {"count above the live count", at, live + 1, false, false},
                                   });
}

TEST(V68To79Blocks, RefusedMasksAndFiller) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const std::size_t v79 = test::block_test_start(source, "v79");
  const std::uint32_t persons = read_u32(good, v79);
  ASSERT_EQ(persons, 2u);
  // A person record is a four-byte index and a one-byte mask, so two of them put the cell count at
  // v79 + 14. The assertion on persons above keeps that layout true.
  const std::size_t cells = v79 + 4 + 5 * persons;
  ASSERT_EQ(read_u32(good, cells), 1u);
  const auto cell_count = static_cast<std::uint32_t>(source.map->cells.size());

  // The nickname list holds two records of five bytes before the filler.
  const std::size_t v75 = test::block_test_start(source, "v75");
  ASSERT_EQ(read_u32(good, v75), 2u);
  const std::size_t filler = v75 + 4 + 2 * 5;
  const std::uint32_t registers = read_u32(good, filler);

  // A mask has four usable bits, so 15 loads and 16 does not. The register count has to match what
  // the loading world expects, and one more is refused.
  test::expect_patched_loads(good, {
                                       {"person mask 15", v79 + 8, 15, true, true},
                                       {"person mask 16", v79 + 8, 16, true, false},
                                       {"cell mask 15", cells + 8, 15, true, true},
                                       {"cell mask 16", cells + 8, 16, true, false},
                                       {"cell beyond the map", cells + 4, cell_count, false, false},
                                       {"cell count above the map", cells, cell_count + 1, false, false},
                                       {"register count short", filler, registers + 1, false, false},
                                   });
}

}  // namespace
}  // namespace vyr::core
