// Blocks "v109" to "v125": the round trip into a twin, what older streams
// leave or derive, the isolation of each block in the state hash, and the
// refusals of damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_stream.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"

namespace vyr::core {
namespace {

using test::block_test_start;
using test::block_test_stream;
using test::BlockPatch;
using test::expect_patched_loads;
using test::expect_refused_load;
using test::kBlockTestName;

// "v115" carries nothing in a stream of today's version.
const std::vector<std::string> kBlocks = {"v109", "v110", "v116", "v118", "v120", "v121", "v123", "v125"};

// Fills the twin with variant 1 of the fixture, so its values differ from a source filled with the
// default variant, then loads the source's stream over it. The ASSERT_TRUE inside requires a void
// function, and a failure returns only from this helper, so the calling test carries on with its
// own checks.
void load_into_twin(const World& source, World& twin, std::uint32_t version = kSaveFormatVersion) {
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, block_test_stream(source, version))) << version;
}

// Saves a source, loads it over a twin that differs, and compares the hash of each listed block,
// then single fields by value. Values set by hand before the load are nonzero, so that a zero
// afterwards can only be the work of the load.
TEST(V109V125Blocks, TwinLoadsEveryBlockBack) {
  World source;
  test::fill_save_world(source);
  // The source holds 5 and the twin 7, and 0 is expected after the load. That rules out both a
  // counter carried by the stream and one left as the twin had it.
  std::fill(std::begin(source.justice.justice_counter), std::end(source.justice.justice_counter), 5);
  World twin;
  test::fill_save_world(twin, 1);
  std::fill(std::begin(twin.justice.justice_counter), std::end(twin.justice.justice_counter), 7);
  twin.city_values.fbi.reported_by = 9;
  const auto expected = test::save_block_hashes(source);
  const auto before = test::save_block_hashes(twin);
  // Guards the comparison below: if a block already hashed alike in both worlds, equality after
  // the load would prove nothing about that block.
  for (const std::string& b : kBlocks) EXPECT_NE(before.at(b), expected.at(b)) << b << " has nothing to carry";

  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, block_test_stream(source)));
  const auto after = test::save_block_hashes(twin);
  for (const std::string& b : kBlocks) EXPECT_EQ(after.at(b), expected.at(b)) << b;

  // What byte-equal blocks could hide: the ride's crew in order, the masks
  // the load clears, the counters every load resets.
  ASSERT_EQ(twin.police_rides.size(), 1u);
  EXPECT_EQ(twin.police_rides[0].crew, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(twin.police_rides[0].state, PoliceCarTrip::kDriving);
  EXPECT_EQ(twin.cars_parked, 1);
  // The twin held 9 here before the load, while bribed_by just below keeps its 9, so the two masks
  // of the same record are treated differently.
  EXPECT_EQ(twin.city_values.fbi.reported_by, 0);
  EXPECT_EQ(twin.city_values.fbi.bribed_by, 9);
  for (const std::int32_t n : twin.justice.justice_counter) EXPECT_EQ(n, 0);
  EXPECT_EQ(twin.justice.custody[0].flag, 0);
  EXPECT_EQ(twin.justice.custody[1].flag, 1);
  EXPECT_EQ(twin.entities.entities[4].hold_stamp, 7u);
  EXPECT_EQ(twin.entities.entities[2].unpaid, 1);
  EXPECT_EQ(twin.entities.entities[3].unpaid, 0);
  EXPECT_EQ(twin.entities.entities[3].bribed_by, 0x0F);
}

// Each row changes one field and names the block whose hash must move as a result, with the other
// block hashes staying as they were. A field hashed under the wrong block, or under two, fails its
// row.
TEST(V109V125Blocks, OneFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v109", [](World& w) { w.entities.entities[4].role = 77; }},
      {"v110", [](World& w) { w.entities.entities[0].unpaid = 1; }},
      {"v116", [](World& w) { w.justice.cases[1].investigator = 2; }},
      {"v116", [](World& w) { w.justice.custody[0].flag = 1; }},
      {"v118", [](World& w) { w.police_rides[0].dest_y = 99; }},
      {"v120", [](World& w) { w.city_values.fbi.fear[3] = 1; }},
      {"v123", [](World& w) { w.map->cells[2].owner_shown = 1; }},
      {"v125", [](World& w) { w.city_values.chief.reported_by = 1; }},
  });
}

// A retired car comes back removed, with its holder and number; a category
// the stream gives is taken as it is.
TEST(V109V125Blocks, VehicleCategoriesAreTakenAsSaved) {
  World source;
  test::fill_save_world(source);
  source.entities.set_category(source.entities.entities[5], kCategoryEmpty);
  source.entities.entities[5].holder = kNoVehicleHolder;
  World twin;
  load_into_twin(source, twin);
  EXPECT_EQ(twin.entities.entities[5].category, kCategoryEmpty);
  EXPECT_EQ(twin.entities.entities[5].holder, kNoVehicleHolder);
  EXPECT_EQ(twin.entities.entities[5].hold_stamp, 7u);

  std::vector<std::uint8_t> stream = block_test_stream(source);
  // Skips the four-byte record count and the four-byte entity index to reach the category byte of
  // the first record.
  const std::size_t category = block_test_start(source, "v109") + 4 + 4;  // first record: vehicle 4
  test::patch_save_byte(stream, category, 9);
  World odd;
  test::fill_save_world(odd, 1);
  // Loads directly instead of through load_into_twin, because that helper builds its own stream
  // from the source and would lose the patched byte.
  ASSERT_TRUE(load_world_bytes(odd, kBlockTestName, stream));
  EXPECT_EQ(odd.entities.entities[4].category, 9);
}

// Each older stream leaves the twin's values or derives them; each row
// loads the source's stream of one version.
TEST(V109V125Blocks, OlderStreamsDeriveOrKeep) {
  World source;
  test::fill_save_world(source);
  // With these wages at zero, a stream older than "v110" has to derive entity 1 as unpaid and
  // still leave entity 0 paid. A stream that carries the block must bring the saved flags instead,
  // whatever the wages say.
  source.entities.entities[1].wage = 0;  // a hood of gang 1 on no wage
  source.entities.entities[0].wage = 0;  // the boss is never unpaid
  // Gives cell 1 an owner that its premises do not give, so the checks can tell an owner read from
  // "v123" from one worked out by the load.
  source.map->cells[1].owner_cache = 1;
  source.map->cells[1].owner_shown = 1;
  const std::size_t shop = test::kFilledBusinessCells[0];
  // A reference into the source's map, which the row for version 122 captures by reference in
  // turn. The source must outlive the rows, and its cell vector must not be resized before the
  // loop ends.
  const Cell& shop_cell = source.map->cells[shop];

  struct Row {
    std::uint32_t version;
    // A std::function rather than a plain function pointer, since a lambda that captures shop_cell
    // cannot convert to a pointer.
    std::function<void(const World&)> check;
  };
  // A stream of version N holds the blocks up to N, so rows sit on both sides of a block's first
  // version. For example, 116 still shows the twin's ride at 301, while 118 shows the source's at
  // 300.
  const std::vector<Row> rows = {
      {108,
       [](const World& t) {
         // The unpaid flags follow the wages.
         EXPECT_EQ(t.entities.entities[1].unpaid, 1);
         EXPECT_EQ(t.entities.entities[0].unpaid, 0);
         // The full round trip gives this entity an unpaid flag of 1, so the 0 here shows that the
         // flag was worked out from its wage and not read.
         EXPECT_EQ(t.entities.entities[2].unpaid, 0);
         EXPECT_EQ(t.entities.entities[4].role, 0x1235);  // the twin's word
       }},
      {110, [](const World& t) { EXPECT_EQ(t.entities.entities[1].unpaid, 0); }},
      // The cases come back from the stream without investigators.
      {115, [](const World& t) { EXPECT_EQ(t.justice.cases[0].investigator, 0u); }},
      {116,
       [](const World& t) {
         EXPECT_EQ(t.justice.cases[0].investigator, 3u);
         ASSERT_EQ(t.police_rides.size(), 1u);
         EXPECT_EQ(t.police_rides[0].dest_x, 301);  // the twin's ride
       }},
      {117, [](const World& t) { EXPECT_EQ(t.city_values.fbi.bribed_by, 10); }},
      {118,
       [](const World& t) {
         EXPECT_EQ(t.police_rides[0].dest_x, 300);
         EXPECT_EQ(t.city_values.fbi.like[0], 141);  // the twin's head
       }},
      {120,
       [&](const World& t) {
         EXPECT_EQ(t.city_values.fbi.like[0], 140);
         EXPECT_EQ(t.city_values.fbi.reported_by, 0);
       }},
      {122,
       [&](const World& t) {
         // The owners come from the premises; the accountant of gang 1
         // evades again; a manager works from his cell.
         const Cell& plain = t.map->cells[1];
         EXPECT_EQ(plain.owner_cache, static_cast<std::uint8_t>(t.premises_owner(plain)));
         EXPECT_NE(plain.owner_cache, 1);
         EXPECT_EQ(t.entities.entities[1].evades_tax, 1);
         // manager_id counts from one, so the entity's index is one less. The cell's coordinates
         // are cut to their low byte to match what the manager's home fields hold.
         const Entity& manager = t.entities.entities[shop_cell.manager_id - 1];
         EXPECT_EQ(manager.home_x, shop_cell.x & 0xFF);
         EXPECT_EQ(manager.home_y, shop_cell.y & 0xFF);
         EXPECT_EQ(manager.has_home, 1);
       }},
      {123,
       [](const World& t) {
         EXPECT_EQ(t.map->cells[1].owner_cache, 1);
         // The twin's flag is cleared before each load, so this 1 comes from the evader list that
         // "v123" opens with.
         EXPECT_EQ(t.entities.entities[3].evades_tax, 1);
       }},
      {124,
       [](const World& t) {
         // like + 250 - fear, modulo 256; nobody took a bribe.
         EXPECT_EQ(t.city_hall.mayor_loyalty[0], 250);
         // From the twin's like of 200 and fear of 10: 200 + 250 - 10 = 440, and 440 - 256 = 184.
         // The first entry, 128 + 250 - 128 = 250, stays below 256 and does not wrap.
         EXPECT_EQ(t.city_hall.mayor_loyalty[1], 184);
         EXPECT_EQ(t.city_hall.mayor_reported_by, 0);
         EXPECT_EQ(t.city_values.chief.reported_by, 0);
         for (const Entity& e : t.entities.entities) EXPECT_EQ(e.bribed_by, 0);
       }},
      {125, [](const World& t) { EXPECT_EQ(t.city_hall.mayor_loyalty[1], 201); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    World twin;
    test::fill_save_world(twin, 1);
    // These values are set after the fill and before the load, since the fill would otherwise
    // decide them. The cleared flags let a derived or loaded 1 show, and the like and fear pairs
    // feed the loyalty sums expected at version 124.
    twin.entities.entities[1].evades_tax = 0;
    twin.entities.entities[3].evades_tax = 0;
    twin.city_hall.mayor_like = {128, 200, 0, 0};
    twin.city_hall.mayor_fear = {128, 10, 0, 0};
    std::fill(std::begin(twin.justice.justice_counter), std::end(twin.justice.justice_counter), 3);
    ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, block_test_stream(source, row.version)));
    for (const std::int32_t n : twin.justice.justice_counter) EXPECT_EQ(n, 0);
    row.check(twin);
  }
}

TEST(V109V125Blocks, WithdrawnValuesOnlyInTheirVersions) {
  World source;
  test::fill_save_world(source);
  // Takes the versions just outside and at both ends of the range 115 to 117. Outside it the
  // block's span is empty, its start and end offsets being equal.
  for (const std::uint32_t version : {114u, 115u, 117u, 118u}) {
    const auto span = test::save_block_span(source, kBlockTestName, version, "v115");
    const bool carried = version >= 115 && version <= 117;
    EXPECT_EQ(span.second - span.first, carried ? 16u : 0u) << version;
  }
}

// Overwrites single values in a good stream and checks whether the load takes the result. Offsets
// are built from block starts plus field sizes, so a change to a block's layout or to the
// fixture's records has to be followed here.
TEST(V109V125Blocks, DamagedStreamsAreRefused) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = block_test_stream(source);
  const auto live = static_cast<std::uint32_t>(source.entities.entities.size());
  const auto cells = static_cast<std::uint32_t>(source.map->cells.size());

  const std::size_t v109 = block_test_start(source, "v109");
  const std::size_t v110 = block_test_start(source, "v110");
  const std::size_t v116 = block_test_start(source, "v116");
  const std::size_t custody = v116 + 4 + 8;  // after the one investigated case
  const std::size_t v118 = block_test_start(source, "v118");
  const std::size_t ride = v118 + 1 + 4;
  // Steps over the officer, the car and the rider count, four bytes each, and then the two riders
  // of the fixture's ride, 20 bytes in all.
  const std::size_t stage = ride + 4 + 4 + 4 + 2 * 4;
  const std::size_t v120 = block_test_start(source, "v120");
  const std::size_t v121 = block_test_start(source, "v121");
  const std::size_t v123 = block_test_start(source, "v123");
  const auto evaders = std::count_if(source.entities.entities.begin(), source.entities.entities.end(),
                                     [](const Entity& e) { return e.evades_tax != 0; });
  // The owner list follows the evader list, whose length depends on the fixture: a four-byte
  // count, then four bytes for each evader counted above.
  const std::size_t owners = v123 + 4 + 4 * static_cast<std::size_t>(evaders);
  const std::size_t v125 = block_test_start(source, "v125");

  // Each row gives a label, an offset, the value to write, whether it is one byte rather than
  // four, and whether the load must succeed. Pairs sit on either side of a limit: masks stop at
  // 15, and a ride's officer must lie below the live count, while its car may equal it.
  expect_patched_loads(good, {
                                 {"v109 count above the live count", v109, live + 1, false, false},
                                 {"v109 entity index at the live count", v109 + 4, live, false, false},
                                 {"v109 last entity index", v109 + 4, live - 1, false, true},
                                 {"v110 count above the live count", v110, live + 1, false, false},
                                 {"v116 case count above the cases", v116, 3, false, false},
                                 {"v116 case index at the case count", v116 + 4, 2, false, false},
                                 {"v116 custody index at the custody count", custody + 4, 2, false, false},
                                 {"v116 custody count above the records", custody, 3, false, false},
                                 {"v118 ride count above the live count", v118 + 1, live + 1, false, false},
                                 {"v118 officer at the live count", ride, live, false, false},
                                 {"v118 car at the live count", ride + 4, live, false, true},
                                 {"v118 car past the live count", ride + 4, live + 1, false, false},
                                 {"v118 rider count above the live count", ride + 8, live + 1, false, false},
                                 {"v118 rider at the live count", ride + 12, live, false, false},
                                 {"v118 stage 2", stage, 2, true, true},
                                 {"v118 stage 3", stage, 3, true, false},
                                 {"v120 bribed mask 15", v120 + 12, 15, true, true},
                                 {"v120 bribed mask 16", v120 + 12, 16, true, false},
                                 {"v121 count above the cells", v121, cells + 1, false, false},
                                 {"v121 cell index at the cell count", v121 + 4, cells, false, false},
                                 {"v123 evader count above the live count", v123, live + 1, false, false},
                                 {"v123 owner cell at the cell count", owners + 4, cells, false, false},
                                 {"v125 mask 15", v125 + 4 + 4, 15, true, true},
                                 {"v125 mask 16", v125 + 4 + 4, 16, true, false},
                             });
}

// The owner list has no cap: a cell listed twice is taken, an index off the
// map is not.
TEST(V109V125Blocks, OwnerCountAboveTheCellCount) {
  World source;
  test::fill_save_world(source);
  const auto cells = static_cast<std::uint32_t>(source.map->cells.size());
  const auto span = test::save_block_span(source, kBlockTestName, kSaveFormatVersion, "v123");
  // Builds a whole replacement for the "v123" block. Every cell is listed once with owner 2, then
  // one extra record names last_cell with 3 and 255, which makes the count one more than the map
  // has cells.
  const auto owner_list = [&](std::uint32_t last_cell) {
    SaveWriter w;
    w.put_u32(0);  // no evaders
    w.put_u32(cells + 1);
    for (std::uint32_t i = 0; i < cells; ++i) {
      w.put_u32(i);
      w.put_u8(2);
      w.put_u8(2);
    }
    w.put_u32(last_cell);
    w.put_u8(3);
    w.put_u8(255);
    return w.bytes;
  };
  std::vector<std::uint8_t> stream = block_test_stream(source);
  test::splice_save_block(stream, span, owner_list(0));
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, stream));
  // Cell 0 was listed first with 2 and last with 3, so the later record wins, while cell 1 keeps
  // its only one.
  EXPECT_EQ(twin.map->cells[0].owner_cache, 3);
  EXPECT_EQ(twin.map->cells[0].owner_shown, 255);
  EXPECT_EQ(twin.map->cells[1].owner_cache, 2);

  // Starts again from an unspliced stream, because the span's offsets were measured on that and
  // the first splice replaced those bytes.
  std::vector<std::uint8_t> off_map = block_test_stream(source);
  // An index equal to the cell count is the first one off the map. The valid records ahead of it
  // do not save the load.
  test::splice_save_block(off_map, span, owner_list(cells));
  expect_refused_load(off_map, "v123 owner cell off the map");
}

}  // namespace
}  // namespace vyr::core
