// The resident top-up, the hire pool of hoods, looks and defenders.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

// Copies the generator's state without drawing from it, so two equal snapshots around a call show
// that the call left the generator alone.
std::uint64_t state_of(const IRng& rng) {
  std::uint64_t s = 0;
  rng.get_state(&s);
  return s;
}

// The alive flag is set here by hand, because the pool and defender tests below need persons that
// count as living.
Entity living(std::uint8_t subtype, std::int32_t gang = -1, std::uint16_t x = 0, std::uint16_t y = 0) {
  Entity e = test::person(gang, subtype, x, y);
  e.alive = 1;
  return e;
}

class Hoods : public ::testing::Test {
 protected:
  void SetUp() override {
    test::install_map(world, test::blank_map(2, 2));
    for (std::uint8_t i = 0; i < 3; ++i) {
      // The records differ in sex and alertness, and share the rest. Bytes 1 to 10 in the stats
      // block equal their own position, so a reordered result shows which record byte went where.
      HoodRow r{};
      r[kHoodSecondSex] = i == 1 ? 1 : 0;
      r[kHoodAlertness] = static_cast<std::uint8_t>(100 + i);
      for (std::uint8_t k = 0; k < 10; ++k) r[kHoodStats + k] = static_cast<std::uint8_t>(k + 1);
      r[kHoodLookClass] = 3;
      r[kHoodNames] = 20;
      for (std::size_t k = 0; k < 5; ++k) r[kHoodLookBits + k] = 0xFF;
      records.push_back(r);
    }
    // The world keeps a pointer to the fixture's vector, not ownership. The vector is declared
    // before the world and so outlives it.
    world.hood_records = &records;
  }
  void fill_pool(int n) {
    // The pool holds the ids that append returns. These start at 1, so the person at index 0 has
    // id 1.
    for (int i = 0; i < n; ++i) world.hood_pool.push_back(world.entities.append(living(29)));
  }
  std::vector<HoodRow> records;
  World world;
};

// Ten living members fill the pool. The unchanged generator state matters as much as the zero: a
// stray draw here would shift the random results that follow.
TEST_F(Hoods, AFullPoolCreatesAndDrawsNothing) {
  fill_pool(10);
  const std::uint64_t before = state_of(*world.rng);
  EXPECT_EQ(world.top_up_hoods(), 0);
  EXPECT_EQ(state_of(*world.rng), before);
  EXPECT_EQ(world.entities.size(), 10u);
}

TEST_F(Hoods, DeadIdsAreDroppedAndEachRecordIsMintedOnce) {
  fill_pool(5);
  // Index 0 is id 1. With him dead and id 99 invalid, four of the six pooled ids remain. Three
  // minted hoods then bring the pool to 7.
  world.entities.entities[0].alive = 0;
  world.hood_pool.push_back(99);  // out of range
  EXPECT_EQ(world.top_up_hoods(), 3);  // six places, only three records
  EXPECT_EQ(world.hood_pool.size(), 7u);
  EXPECT_EQ(std::count(world.hood_pool.begin(), world.hood_pool.end(), 1u), 0);
  EXPECT_EQ(std::count(world.hood_used.begin(), world.hood_used.end(), 1), 3);
  // The five pool members hold indices 0 to 4, so the first minted hood is at index 5. His tag is
  // that index minus 0x300000 in wrapping unsigned arithmetic.
  const Entity& minted = world.entities.entities[5];
  EXPECT_EQ(minted.subtype, 29);
  EXPECT_EQ(minted.entity_class, 254);
  EXPECT_EQ(minted.role, 29);
  EXPECT_EQ(minted.tag, 5u - 0x300000u);
  EXPECT_EQ(minted.first_name_index, 20);
  // The five look bytes are 0xFF in the record and are cut to fields of 6, 2, 3, 1 and 3 bits,
  // which fills the low 15 bits: 0x7FFF.
  EXPECT_EQ(minted.look, 63u | (3u << 6) | (7u << 8) | (1u << 11) | (7u << 12));
  // stats[0..9] = r10, r8, r3, r2, r1, r6, r4, r9, r7, r5
  EXPECT_EQ(minted.stats, (std::array<std::uint8_t, 10>{10, 8, 3, 2, 1, 6, 4, 9, 7, 5}));
  // Every record is used: a further pass creates nobody.
  world.hood_pool.resize(5);
  // Cutting the pool to five leaves room for five more, so the zero comes from the used marks and
  // not from a full pool.
  EXPECT_EQ(world.top_up_hoods(), 0);
}

// A one-block city with a building cell at (1, 1) that opens on (1, 0).
void resident_world(World& w, std::uint8_t business_type, bool reachable) {
  test::TestCity city(1, 1);
  city.building(1, 1, 3, 0).street(1, 0);
  city.cell(1, 1).business_row = business_type;
  // Overwrites the building cell's flags, which is the one difference between the reachable and
  // the unreachable site.
  if (!reachable) city.cell(1, 1).flags = 0x80;
  test::install_map(w, city.map());
}

TEST(Residents, ABusinessTypeZeroSiteGetsOneResidentOfSubtype26) {
  World w;
  resident_world(w, 0, true);
  EXPECT_EQ(w.top_up_population(false), 1);
  ASSERT_EQ(w.entities.size(), 1u);
  const Entity& e = w.entities.entities[0];
  EXPECT_EQ(e.subtype, 26);
  EXPECT_EQ(e.entity_class, 254);
  EXPECT_EQ(e.motion, 4);
  EXPECT_EQ(e.x, 1);
  EXPECT_EQ(e.y, 1);
  EXPECT_EQ(e.has_home, 1);
  // The pool stores the one-based id, so the resident at index 0 is listed as 1.
  EXPECT_EQ(w.street_pool, (std::vector<std::uint32_t>{1}));
  // Settled: nothing more is created (the pooled resident may be thinned).
  const std::int32_t again = w.top_up_population(false);
  // The result counts removals as well as creations. A resident who is thinned and replaced in the
  // same pass therefore gives 2, still with one person living at the end.
  EXPECT_LE(again, 2);
  std::size_t living_residents = 0;
  for (const Entity& r : w.entities.entities) living_residents += r.category == kCategoryPerson && r.alive != 0;
  EXPECT_EQ(living_residents, 1u);
}

TEST(Residents, AnUnreachableSiteIsSkippedAfterItsAttitudeDraws) {
  World w;
  resident_world(w, 67, false);
  EXPECT_EQ(w.top_up_population(false), 0);
  EXPECT_EQ(w.entities.size(), 0u);
  // A second generator with the world's seed is advanced eight draws. Matching states show that
  // the skipped site still consumes its eight draws. Testing reachability before them would change
  // the random sequence for whatever comes next.
  DefaultRng reference(World::kMainSeed);
  for (int i = 0; i < 8; ++i) reference.next();
  EXPECT_EQ(state_of(*w.rng), state_of(reference));
}

TEST(Residents, ThinningRemovesInPlaceAndKeepsIds) {
  World w;
  resident_world(w, 0, true);
  // The forty residents take ids 1 to 40, so the subtype 28 person added next is id 41, the one
  // the loop below expects to be spared.
  for (int i = 0; i < 40; ++i) w.street_pool.push_back(w.entities.append(living(26, -1, 1, 1)));
  w.entities.append(living(28, -1, 1, 1));  // never free, never thinned
  const std::int32_t changed = w.top_up_population(false);
  EXPECT_EQ(changed, static_cast<std::int32_t>(w.removed_ids.size()));
  EXPECT_EQ(w.entities.size(), 41u);
  EXPECT_FALSE(w.removed_ids.empty());
  for (std::uint32_t id : w.removed_ids) {
    // A removed id still resolves to its slot, now marked empty. The store keeps its 41 entries,
    // so ids held elsewhere do not shift.
    const Entity& e = *w.entities.find(id);
    EXPECT_EQ(e.category, kCategoryEmpty);
    EXPECT_EQ(e.alive, 0);
    EXPECT_NE(id, 41u);
  }
}

// A removed resident's slot is freed at the next top-up: every record that
// named him lets go, and the next newcomer takes the slot, tagged for it.
TEST(Residents, ARemovedResidentsSlotGoesToTheNextNewcomer) {
  World w;
  resident_world(w, 0, true);
  const std::uint32_t gone = w.entities.append(living(26, -1, 1, 1));
  w.street_pool.push_back(gone);
  // The watcher refers to the resident in two ways, as a threat and in the watch list. The hire
  // pool and a walker in mode 1 add further leftovers that must not pass to the slot's next owner.
  Entity watcher = living(28, 0, 3, 3);
  watcher.threat_id = gone;
  watcher.watch_list = {gone, 0, 0, 0};
  const std::uint32_t watcher_id = w.entities.append(watcher);
  w.hood_pool.push_back(gone);
  w.movement.ensure_walker(0);
  w.movement.walkers[0].mode = 1;
  // Removal takes an index, while the records above hold ids, hence the conversion.
  w.remove_entity(entity_index(gone));

  EXPECT_EQ(w.top_up_population(false), 1);  // one created, in the freed slot
  ASSERT_EQ(w.entities.size(), 2u);
  const Entity& newcomer = w.entities.entities[0];
  EXPECT_EQ(newcomer.category, kCategoryPerson);
  EXPECT_EQ(newcomer.subtype, 26);
  // The tag follows from slot index 0, as it would for an appended person, and does not carry over
  // from the previous occupant.
  EXPECT_EQ(newcomer.tag, 0u - 0x300000u);
  EXPECT_TRUE(w.removed_ids.empty());
  EXPECT_EQ(w.street_pool, (std::vector<std::uint32_t>{gone}));  // the newcomer's id, listed once
  EXPECT_TRUE(w.hood_pool.empty());
  const Entity& still = *w.entities.find(watcher_id);
  EXPECT_EQ(still.threat_id, 0u);
  EXPECT_EQ(still.watch_list[0], 0u);
  ASSERT_NE(w.movement.walker_of(0), nullptr);
  EXPECT_EQ(w.movement.walker_of(0)->mode, 0);  // his walker starts over

  // With no slot free, a newcomer goes at the end.
  w.free_removed_slots();
  Entity extra;
  extra.category = kCategoryPerson;
  // Indices 0 and 1 are occupied, so the new person lands at index 2 with id 3.
  EXPECT_EQ(w.add_created_person(extra), 3u);
  EXPECT_EQ(w.entities.entities[2].tag, 2u - 0x300000u);
}

TEST(Looks, OnlyTheFirstSixtyFourCandidatesArePicked) {
  AppearanceTables t;
  AppearanceClass cls;
  // Positions 0 to 63 name look 0 and the other 36 name look 1, so a pick beyond the limit would
  // show in the result.
  for (int i = 0; i < 100; ++i) cls.male.push_back(i < 64 ? 0u : 1u);
  t.classes.push_back(cls);
  t.looks.push_back({2, 3, 4, 5, 0});
  t.looks.push_back({0, 0, 0, 0, 0});  // a pick past 64 would fail on it
  DefaultRng rng(7);
  // If the whole list of 100 were open to the pick, 300 rolls would almost surely hit one of the
  // last 36. The fixed seed keeps the run repeatable.
  for (int k = 0; k < 300; ++k) {
    Entity e;
    // The upper twelve bits are set beforehand so that a roll that overwrote the whole word would
    // be noticed.
    e.look = 0xFFF00000u;
    ASSERT_TRUE(e.roll_look(t, rng));
    EXPECT_EQ(e.look & 63u, 0u);
    EXPECT_EQ(e.look & 0xFFF00000u, 0xFFF00000u);  // bits 20 and up stay
  }
}

TEST(Defenders, CountCapsAtFifteenAndPoliceCountOnlyOnCellsWithoutASide) {
  Cell held;
  held.x = 2;
  held.y = 2;
  held.protector_gang = 1;
  std::vector<Entity> people;
  // Twenty men of the protecting gang stand on the cell itself, five more than the cap, so 15 can
  // come only from the limit.
  for (int i = 0; i < 20; ++i) people.push_back(living(29, 1, 2, 2));
  people.push_back(living(17, -1, 2, 2));
  EXPECT_EQ(held.count_defenders(&people), 15u);
  Cell open;
  open.x = 3;
  open.y = 3;
  std::vector<Entity> street = {living(17, -1, 3, 3), living(29, -1, 3, 3), living(29, 2, 3, 3)};
  EXPECT_EQ(open.count_defenders(&street), 2u);
  // A null list is accepted and counts as nobody.
  EXPECT_EQ(open.count_defenders(nullptr), 0u);
}

}  // namespace
}  // namespace vyr::core
