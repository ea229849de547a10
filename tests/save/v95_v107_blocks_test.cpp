/*
 * Checks the save blocks "v95" to "v107" from four sides: values that survive a load into another
 * world, a single changed field that shows in a single block, streams of older versions, and
 * streams with one number patched. The tests fill a World through the shared fixture, have it
 * written as bytes and load those into a twin or compare them. Twins filled with salt 1 hold
 * values of their own before the load, so a field has to be overwritten, derived or cleared to
 * pass. Patch offsets are computed from the same source world as the stream, and the two must stay
 * in step.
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

// The literals expected here are what the fixture gives for salt 0, apart from the colour set
// below, so a change to the fixture's values has to be repeated here.
TEST(V95To107Blocks, RoundTripIntoATwin) {
  World source;
  test::fill_save_world(source, 0);
  source.gangs[2].colour = 0x1F0;  // the block keeps the low byte
  World twin;
  test::expect_twin_loads_blocks(source, twin, {"v95", "v97", "v98", "v100", "v102", "v103", "v104", "v105", "v106", "v107"});

  // The size is asserted before the elements are read, since a short list would make the indexing
  // below undefined. The -1 values show that booker and amount come back signed.
  const std::vector<RolloverBooking>& deferred = twin.orders.rollover_bookings;
  ASSERT_EQ(deferred.size(), 2u);
  EXPECT_EQ(deferred[0].booker_id, -1);
  EXPECT_EQ(deferred[0].person_id, 2);
  EXPECT_EQ(deferred[0].order.amount, -1);
  EXPECT_EQ(deferred[1].order.kind, 20);
  EXPECT_EQ(deferred[1].order.target_entity, 2u);

  const std::vector<Entity>& list = twin.entities.entities;
  // Entity references are the position plus one, with 0 for none: leader 1 of list[1] is list[0],
  // and leader 2 of list[2] is list[1].
  EXPECT_EQ(list[1].crew_leader_id, 1u);
  EXPECT_EQ(list[2].crew_leader_id, 2u);
  EXPECT_EQ(list[0].crew_leader_id, 0u);
  EXPECT_EQ(list[2].reserve_lieutenant, 1);
  EXPECT_EQ(list[1].reserve_lieutenant, 0) << "the twin's own flag is cleared";
  EXPECT_EQ(list[3].dismissed, 1);
  EXPECT_EQ(list[2].dismissed, 0);
  EXPECT_EQ(list[3].raid_hold, 1);
  EXPECT_EQ(list[3].captor_id, 2u);
  EXPECT_EQ(list[1].raid_hold, 0);
  // An entity with either a hold or a captor has to be stored; a writer that looked at raid_hold
  // alone would lose this one.
  EXPECT_EQ(list[1].captor_id, 5u) << "a captor without a hold";
  EXPECT_EQ(twin.justice.fbi_prisoners, (std::vector<std::uint32_t>{4, 1}));
  ASSERT_FALSE(twin.raids.squads.empty());
  EXPECT_EQ(twin.raids.squads[0].case_serial, -1);
  // The negative cells would come back as large positive numbers if the block were read as
  // unsigned.
  EXPECT_EQ(twin.gangs[0].hq_x, -2);
  EXPECT_EQ(twin.gangs[1].home_y, -3);
  EXPECT_EQ(twin.gangs[3].hq_x, -5);
  EXPECT_EQ(twin.gangs[3].hq_y, 23);
  EXPECT_EQ(twin.gangs[1].colour, 201);
  EXPECT_EQ(twin.gangs[2].colour, 0xF0);
  // State words are compared with the source instead of literals, and just for persons of a class
  // below 254; for other entities this test expects nothing of the word.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].category == kCategoryPerson && list[i].entity_class < 254) {
      EXPECT_EQ(list[i].motion, source.entities.entities[i].motion) << i;
    }
  }
  // Stops the test before back(), front() or slots[0] touches an empty container.
  ASSERT_FALSE(twin.plan_lists.empty() || twin.plan_lists[0].empty() || twin.orders.slots.empty() ||
               twin.muster.musters.empty());
  EXPECT_EQ(twin.plan_lists[0].back().order.source, 26);
  ASSERT_TRUE(twin.orders.slots[0].current.has_value());
  EXPECT_EQ(twin.orders.slots[0].current->source, 29);
  EXPECT_EQ(twin.muster.musters[0].rows.front().order.source, 0);
}

// Each row names the one block that may differ once its change is applied to a world. A change
// must therefore alter the stored value: the ^= 3 does so whatever the word was. "v100" has two
// rows because it carries both the holds of entities and the list of prisoners, and "v103" two
// because it carries both cells of a gang.
TEST(V95To107Blocks, OneChangedFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v95", [](World& w) { w.orders.rollover_bookings[1].order.amount += 1; }},
      {"v97", [](World& w) { w.entities.entities[0].crew_leader_id = 3; }},
      {"v98", [](World& w) { w.entities.entities[0].reserve_lieutenant = 1; }},
      {"v100", [](World& w) { w.entities.entities[3].captor_id = 1; }},
      {"v100", [](World& w) { w.justice.fbi_prisoners.push_back(2); }},
      {"v102", [](World& w) { w.raids.squads[0].case_serial = 77; }},
      {"v103", [](World& w) { w.gangs[3].home_x += 1; }},
      {"v103", [](World& w) { w.gangs[2].hq_x -= 1; }},
      {"v104", [](World& w) { w.gangs[3].colour += 1; }},
      {"v105", [](World& w) { w.entities.entities[1].motion ^= 3; }},
      {"v106", [](World& w) { w.entities.entities[0].dismissed = 1; }},
      {"v107", [](World& w) { w.muster.musters[0].rows.front().order.source = Order::kSystemSource; }},
  });
}

TEST(V95To107Blocks, OlderStreamsClearOrKeep) {
  // The return type is spelled out so that the probes read the entity in place; a plain lambda
  // would return a copy of it.
  const auto person = [](const World& w, std::size_t i) -> const Entity& { return w.entities.entities[i]; };
  // Lists and flags the reader clears for every version read 0 in an older
  // stream; the gangs' cells, colours and the state words keep the twin's.
  const std::vector<test::VersionProbe> probes = {
      {"deferred orders", 95, [](const World& w) { return w.orders.rollover_bookings.size(); }, 0, 1},
      {"pool flag set", 98, [&](const World& w) { return person(w, 2).reserve_lieutenant; }, 0, 1},
      {"pool flag of the twin", 98, [&](const World& w) { return person(w, 1).reserve_lieutenant; }, 0, 1},
      {"raid hold", 100, [&](const World& w) { return person(w, 3).raid_hold; }, 0, 1},
      {"holding officer", 100, [&](const World& w) { return person(w, 3).captor_id; }, 0, 1},
      {"squad-held list", 100, [](const World& w) { return w.justice.fbi_prisoners.size(); }, 0, 1},
      // "v20" makes the squads anew without their cases.
      {"squad case", 102, [](const World& w) { return w.raids.squads[0].case_serial; }, 0, 1},
      {"headquarters x", 103, [](const World& w) { return w.gangs[0].hq_x; }},
      {"hideaway y", 103, [](const World& w) { return w.gangs[1].home_y; }},
      {"colour", 104, [](const World& w) { return w.gangs[2].colour; }},
      {"state word", 105, [&](const World& w) { return person(w, 1).motion; }},
      {"dismissed", 106, [&](const World& w) { return person(w, 3).dismissed; }, 0, 1},
      {"dismissed in the twin", 106, [&](const World& w) { return person(w, 2).dismissed; }, 0, 1},
  };
  World source;
  test::fill_save_world(source, 0);
  // For each probe's version the list also holds the version just before it, such as 99 for 100
  // and 101 for 102, so both sides of the step are loaded. 94 comes before all of these blocks.
  test::expect_versions(source, {94u, 95u, 97u, 98u, 99u, 100u, 101u, 102u, 103u, 104u, 105u, 106u, kSaveFormatVersion},
                        probes);
}

// An older stream makes a lieutenant's men his crew: only a commander of
// subtype 28 with rank code 28 counts.
TEST(V95To107Blocks, OlderStreamsDeriveCrewHeads) {
  // The subtype and rank given to list[2], and whether its man must then end up in its crew.
  struct Row {
    std::uint8_t subtype;
    std::uint16_t rank;
    bool derived;
  };
  // One row meets both conditions; the next two each break one of them, and in the last the two
  // codes agree with each other but are not 28.
  for (const Row row : {Row{28, 28, true}, Row{28, 29, false}, Row{29, 28, false}, Row{31, 31, false}}) {
    SCOPED_TRACE(testing::Message() << int{row.subtype} << "/" << row.rank);
    World source;
    test::fill_save_world(source, 0);
    std::vector<Entity>& list = source.entities.entities;
    // Clears the fixture's own commanders, so that the two set below are the only candidates for a
    // crew.
    for (Entity& e : list) e.commander = 0;
    list[2].subtype = row.subtype;
    list[2].role = row.rank;
    // Commander 3 is list[2], the entity that just got the row's subtype and rank.
    list[1].commander = 3;
    list[0].commander = 5;  // a vehicle is no head
    World twin;
    test::fill_save_world(twin, 1);
    twin.entities.entities[2].role = row.rank;  // the rank code's own block may not be in the stream
    // Version 96 lies just before "v97", so the stream brings no crew heads and the reader has to
    // derive them.
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, 96)));
    for (std::size_t i = 0; i < twin.entities.entities.size(); ++i) {
      // For 28/28 only list[1] gets head 3. Every other entity must read 0, list[0] with its
      // vehicle commander included, which also shows that the twin's own heads are gone.
      const std::uint32_t expected = i == 1 && row.derived ? 3 : 0;
      EXPECT_EQ(twin.entities.entities[i].crew_leader_id, expected) << i;
    }
  }
}

// An older stream tags a recruit order with the subtype of the person it
// aims at when he is an accountant, a lawyer or a hood.
TEST(V95To107Blocks, OlderStreamsTagRecruitOrders) {
  struct Row {
    std::uint8_t kind;
    std::uint32_t target;
    std::uint8_t subtype;
    std::uint8_t tag;
  };
  // Target 2 is entities[1], whose subtype is set below. With kind 15, subtypes 26, 27 and 29
  // become the tag, while 28 leaves 16. The last three rows keep subtype 29 but have no target,
  // another kind, or a target other than that person, and so stay at 16.
  const Row rows[] = {
      {15, 2, 26, 26}, {15, 2, 27, 27}, {15, 2, 29, 29}, {15, 2, 28, 16},
      {15, 0, 29, 16}, {14, 2, 29, 16}, {15, 99, 29, 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int{row.kind} << " at " << row.target << " of subtype " << int{row.subtype});
    World source;
    test::fill_save_world(source, 0);
    source.entities.entities[1].subtype = row.subtype;
    ASSERT_FALSE(source.orders.slots.empty());
    // Refers into the source, so the writes below must come before block_test_stream turns it into
    // bytes.
    Order& o = *source.orders.slots[0].current;
    o.kind = row.kind;
    o.target_entity = row.target;
    o.source = Order::kSystemSource;
    World twin;
    test::fill_save_world(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, 106)));
    EXPECT_EQ(twin.orders.slots[0].current->source, row.tag);
    // The muster's order has to read as a system order, whatever tag the slot's order was given.
    EXPECT_EQ(twin.muster.musters[0].rows.front().order.source, Order::kSystemSource);
  }
}

TEST(V95To107Blocks, CapsCountsAndRefusedValues) {
  World source;
  test::fill_save_world(source, 0);
  // The source must not change after this line, or the offsets from start() would no longer fit
  // these bytes.
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const auto start = [&](const char* block) { return test::block_test_start(source, block); };
  const auto live = static_cast<std::uint32_t>(source.entities.size());
  const auto gangs = static_cast<std::uint32_t>(source.gangs.size());
  const auto squads = static_cast<std::uint32_t>(source.raids.squads.size());
  // Counts the entries of "v100" by the rule that a hold or a captor is enough; a different rule
  // would shift held_list.
  std::uint32_t holds = 0;
  for (const Entity& e : source.entities.entities) holds += e.raid_hold != 0 || e.captor_id != 0 ? 1 : 0;
  const std::size_t v95 = start("v95");
  const std::size_t v97 = start("v97");
  const std::size_t v98 = start("v98");
  const std::size_t v100 = start("v100");
  // Skips the u32 count and nine bytes per hold: the entity at 0, one byte at 4, the captor at 5.
  // With two holds the second list's count lies at v100 + 22.
  const std::size_t held_list = v100 + 4 + 9 * holds;
  const std::size_t v105 = start("v105");
  // The last flag says whether the load must succeed. Entity fields count from 0, so live - 1 is
  // the highest accepted, while heads, captors and prisoners count from 1, so live still passes.
  // Squad, gang and colour counts must match the world exactly.
  const std::vector<test::BlockPatch> patches = {
      {"deferred orders over the cap", v95, 65537, false, false},
      {"deferred orders past the stream", v95, 65536, false, false},
      {"crew heads past the store", v97, live + 1, false, false},
      {"crew head entity = entity count", v97 + 4, live, false, false},
      {"crew head entity, the last entity", v97 + 4, live - 1, false, true},
      {"crew head 0", v97 + 8, 0, false, false},
      {"crew head past the store", v97 + 8, live + 1, false, false},
      {"crew head, the last entity", v97 + 8, live, false, true},
      {"pool flags past the store", v98, live + 1, false, false},
      {"pool flag entity = entity count", v98 + 4, live, false, false},
      {"raid holds past the store", v100, live + 1, false, false},
      {"raid hold entity = entity count", v100 + 4, live, false, false},
      {"holding officer past the store", v100 + 9, live + 1, false, false},
      {"holding officer, the last entity", v100 + 9, live, false, true},
      {"squad-held past the store", held_list, live + 1, false, false},
      {"squad-held id 0", held_list + 4, 0, false, false},
      {"squad-held id past the store", held_list + 4, live + 1, false, false},
      {"squad-held id, the last entity", held_list + 4, live, false, true},
      {"one squad less", start("v102"), squads - 1, false, false},
      {"one squad more", start("v102"), squads + 1, false, false},
      {"gang cells of one gang less", start("v103"), gangs - 1, false, false},
      {"gang cells of one gang more", start("v103"), gangs + 1, false, false},
      {"colours of one gang less", start("v104"), gangs - 1, false, false},
      {"state words past the store", v105, live + 1, false, false},
      {"state word entity = entity count", v105 + 4, live, false, false},
      {"dismissed flags past the store", start("v106"), live + 1, false, false},
      {"plan tags past the stream", start("v107"), 0x10000000, false, false},
      // An entry naming no order is dropped.
      {"plan tag of a missing entity", start("v107") + 4, 0xFFFFFF, false, true},
      {"plan tag of a missing row", start("v107") + 8, 0xFFFFFF, false, true},
  };
  test::expect_patched_loads(good, patches);
}

TEST(V95To107Blocks, DeferredOrderCap) {
  World big;
  test::fill_save_world(big);
  // Exactly the cap, with every booking present in the stream, so here the load has to succeed.
  big.orders.rollover_bookings.resize(65536);
  test::expect_load(big, true, "65536 deferred orders");
  std::vector<std::uint8_t> s = test::block_test_stream(big);
  // Raises only the stored count, one above the cap, and leaves the 65536 written bookings as they
  // are.
  test::patch_save_u32(s, test::block_test_start(big, "v95"), 65537);
  test::expect_refused_load(s, "65537 deferred orders");
}

}  // namespace
}  // namespace vyr::core
