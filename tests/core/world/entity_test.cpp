/*
 * Checks entities, their store, appearance rolls, command walks, orders and gang records against
 * small hand-built inputs. The rolls take their numbers from a scripted generator, so a result can
 * be traced to single draws; the number of draws is checked too, since one more or less would
 * shift what a shared generator gives later callers. Ids are one-based and indices zero-based, and
 * the walk tests mix both: commanders are ids, visits report indices. Position tracking keeps
 * state in the store between passes, so the order of calls in those tests matters.
 */
#include "core/world/entity.h"

#include <gtest/gtest.h>

#include "core/world/gang.h"
#include "core/world/order.h"
#include "core/world/rng.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// Later tests lean on these values: a person given only a category and a gang counts as a living
// member because alive starts at 1, and commander 0 means that nobody commands it.
TEST(Entity, DefaultsOfANewEntity) {
  const Entity e;
  EXPECT_EQ(e.category, kCategoryEmpty);
  EXPECT_EQ(e.gang, -1);
  EXPECT_EQ(e.alive, 1);
  EXPECT_EQ(e.nickname_index, 255);
  EXPECT_EQ(e.body_state, 2);
  EXPECT_EQ(e.channel_count, 255);
  EXPECT_EQ(e.alertness, 128);
  EXPECT_EQ(e.loyalty_level, 128);
  EXPECT_EQ(e.misc_byte_j, 255);
  EXPECT_EQ(e.misc_byte_w, 255);
  EXPECT_EQ(e.cell_b_x, 0xFFFF);
  EXPECT_EQ(e.cell_b_y, 0xFFFF);
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(e.like[g], 128);
    EXPECT_EQ(e.fear[g], 128);
    EXPECT_EQ(e.loyalty[g], 0);
  }
  for (std::uint8_t s : e.stats) EXPECT_EQ(s, 128);
  EXPECT_EQ(e.patrol_area, nullptr);
  EXPECT_EQ(e.commander, 0u);
}

// Divisions drop the remainder: 203 / 4 gives 50, the ten stats add up to 550, and 600 / 11 gives
// 54. Subtypes 26 and 27 get the alertness quarter alone; the stats' own average would be 55, so
// the two rules cannot be confused.
TEST(Entity, SkillAverageCountsTheSkillsOfAllButSpecialists) {
  Entity e;
  e.alertness = 203;  // 50 after the quarter
  e.stats = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  e.subtype = 29;
  EXPECT_EQ(e.skill_average(), (50 + 550) / 11);
  for (const std::uint8_t specialist : {26, 27}) {
    e.subtype = specialist;
    EXPECT_EQ(e.skill_average(), 50) << int{specialist};
  }
}

TEST(EntityStore, IdsAreOneBasedAndMembershipNeedsALiveMember) {
  // An id is the index plus one, which leaves 0 free to mean no entity.
  EXPECT_EQ(entity_id(0), 1u);
  EXPECT_EQ(entity_index(1), 0u);
  EXPECT_EQ(entity_index(entity_id(41)), 41u);

  EntityStore store;
  Entity member;
  member.category = kCategoryPerson;
  member.gang = 2;
  EXPECT_EQ(store.append(member), 1u);
  member.alive = 0;
  EXPECT_EQ(store.append(member), 2u);
  EXPECT_EQ(store.find(0), nullptr);
  EXPECT_EQ(store.find(3), nullptr);
  // A dead record can still be found by its id; only the membership test looks at life.
  EXPECT_EQ(store.find(2), &store.entities[1]);

  // The gang comes first, then the one-based id, so this asks whether record 0 belongs to gang 2.
  EXPECT_TRUE(store.is_gang_member(2, 1));
  EXPECT_FALSE(store.is_gang_member(1, 1));
  EXPECT_FALSE(store.is_gang_member(2, 2));  // dead
  EXPECT_FALSE(store.is_gang_member(2, 0));
  EXPECT_FALSE(store.is_gang_member(2, 3));  // one past the last
}

// Each person whose packed cell differs from the stored key raises the counter by one and takes
// the new value as its stamp, so a larger stamp means a later change. The car sits between two
// persons to show that it uses up no number.
TEST(EntityStore, TrackPositionsStampsChangesOnly) {
  EntityStore store;
  Entity p;
  p.category = kCategoryPerson;
  p.x = 3;
  p.y = 4;
  store.append(p);
  Entity car;
  car.category = kCategoryVehicle;
  store.append(car);
  store.append(p);

  store.track_positions();
  EXPECT_EQ(store.change_counter, 2u);
  // The key holds y in the high 16 bits and x in the low ones: (4 << 16) + 3 is 262147.
  EXPECT_EQ(store.position_keys[0], (4 << 16) | 3);
  EXPECT_EQ(store.position_stamps[0], 1);
  EXPECT_EQ(store.position_stamps[2], 2);
  EXPECT_EQ(store.position_keys[1], -1);  // vehicles are not tracked

  // A pass over unmoved records must leave the counter alone, or stamps would no longer tell who
  // changed.
  store.track_positions();
  EXPECT_EQ(store.change_counter, 2u);

  // Boarding counts as a change although x and y stay the same, because the key turns from the
  // packed cell into -2.
  store.set_in_vehicle(store.entities[2], 1);
  store.track_positions();
  EXPECT_EQ(store.position_keys[2], -2);
  EXPECT_EQ(store.position_stamps[2], 3);

  // A person appended later is stamped on the next pass.
  store.append(p);
  store.track_positions();
  EXPECT_EQ(store.position_stamps[3], 4);
}

TEST(EntityStore, TrackPositionsFromTheIndexReadingStampsEveryMoveInRecordOrder) {
  // Two full runs of the tracking's thirty-two records and a tail, a car in
  // the first run.
  EntityStore store;
  // 69 records are 32 + 32 + 5, so the last five fall in the tail.
  for (std::uint16_t i = 0; i < 69; ++i) {
    Entity e;
    e.category = i == 5 ? kCategoryVehicle : kCategoryPerson;
    e.x = i;
    e.y = 1;
    store.append(e);
  }
  store.hot_row();
  // The cells as the person index reads them, -2 for the car.
  const auto index_pass = [&] {
    // The keys are filled for every record before tracking runs; each pass below repeats this so
    // that the tracking sees current cells.
    store.begin_seen_places();
    for (std::size_t i = 0; i < store.size(); ++i) {
      store.seen_keys[i] = i == 5 ? -2 : EntityStore::packed_cell(store.entities[i]);
    }
  };
  index_pass();
  store.track_positions();
  // 69 records less the car make 68 stamps. Records before the car get their index plus one, those
  // after it their own index, hence 5 for record 4 and 68 for record 68.
  EXPECT_EQ(store.change_counter, 68u);
  EXPECT_EQ(store.position_stamps[0], 1);
  EXPECT_EQ(store.position_stamps[68], 68);
  EXPECT_EQ(store.position_keys[5], -1) << "the car is not tracked";

  // One move in each part: record 3 in the first run, 40 in the second, 67 in the tail. Their
  // stamps must follow record order, 69, 70, 71, just as a plain loop would give them.
  for (const std::size_t moved : {3u, 40u, 67u}) store.entities[moved].y = 2;
  index_pass();
  store.track_positions();
  EXPECT_EQ(store.change_counter, 71u);
  EXPECT_EQ(store.position_stamps[3], 69);
  EXPECT_EQ(store.position_stamps[40], 70);
  EXPECT_EQ(store.position_stamps[67], 71);
  EXPECT_EQ(store.position_keys[67], (2 << 16) | 67);
  EXPECT_EQ(store.position_stamps[4], 5);

  index_pass();
  store.track_positions();
  EXPECT_EQ(store.change_counter, 71u);
}

// Builds one appearance class whose second candidate list is empty, four look records of which
// only number 3 is filled, and a single sprite set. A usable candidate is therefore 3, while 9
// lies outside the records.
AppearanceTables tables_with(std::vector<std::uint32_t> male, LookRecord look, SpriteSet set) {
  AppearanceTables t;
  t.classes.push_back({std::move(male), {}});
  t.looks.assign(4, LookRecord{});
  t.looks[3] = look;
  t.sprite_sets.push_back(std::move(set));
  return t;
}

TEST(EntityStore, RowScanFindsTheFirstMarkWhereverTheLinesAndWordsBreak) {
  // Marks on either side of every line and word edge, a mark that only
  // another bit carries, and rows that end inside a line or a word.
  const auto naive = [](const std::vector<std::uint8_t>& row, std::size_t n, std::uint8_t bits, std::size_t from) {
    // The plain byte loop is the yardstick; it gives n when no byte from the start position on
    // carries a wanted bit.
    std::size_t i = from;
    while (i < n && (row[i] & bits) == 0) ++i;
    return i;
  };
  const std::vector<std::vector<std::size_t>> layouts = {
      {}, {0}, {7}, {8}, {63}, {64}, {65}, {71}, {127, 128}, {130, 199}, {5, 70, 140, 190}};
  for (const std::size_t n : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 65u, 72u, 129u, 200u}) {
    for (const auto& marks : layouts) {
      // The 0xFF bytes match every mask, so a scan that reads a whole word across the end and
      // forgets to cut it at n would give a wrong answer. The bit 0x80 occurs only there, which
      // makes n the right answer for it each time.
      std::vector<std::uint8_t> row(n + 16, 0xFF);  // past the end: marks a scan must not see
      std::fill(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n), std::uint8_t{0x02});
      for (const std::size_t at : marks) {
        if (at < n) row[at] = 0x41;
      }
      // Starting at n itself is allowed and must give n.
      for (std::size_t from = 0; from <= n; ++from) {
        for (const std::uint8_t bits : {0x40, 0x01, 0x41, 0x80}) {
          ASSERT_EQ(EntityStore::next_in_row(row.data(), n, bits, from), naive(row, n, bits, from))
              << "n " << n << " from " << from << " bits " << int{bits};
        }
      }
    }
  }
}

TEST(EntityAppearance, RollDrawsInOrderAndPacksTheLook) {
  const AppearanceTables t = tables_with({3}, LookRecord{2, 5, 4, 8, 0}, SpriteSet{{10, 11, 12}, {90, 91}});
  Entity e;
  e.look = 0xFFFF0000u;
  // Draws: candidate, then count_c, count_b, count_a, count_d, then sprite.
  ScriptedRng rng({0, 7, 9, 3, 13, 4});
  ASSERT_TRUE(e.roll_appearance(t, rng));
  EXPECT_EQ(rng.draws(), 6u);
  // Each draw is taken modulo its count: 7 % 4 = 3, 9 % 5 = 4, 3 % 2 = 1 and 13 % 8 = 5. With
  // candidate 3 in the low six bits this packs to 0xFFFF5CC3, the upper half being kept.
  const std::uint32_t expected = 0xFFFF0000u | 3u | (3u << 6) | (4u << 8) | (1u << 11) | (5u << 12);
  EXPECT_EQ(e.look, expected);
  // The sprite draw 4 % 3 = 1 picks 11, and motion holds four times the picked value.
  EXPECT_EQ(e.motion, 11 * 4);

  // Police take the second list, one draw more.
  Entity officer;
  officer.subtype = 17;
  ScriptedRng rng2({0, 0, 0, 0, 0, 0, 1});
  // The first list is still drawn from before the second replaces its value, so the sixth draw is
  // spent either way; the seventh, 1 % 2, picks 91.
  ASSERT_TRUE(officer.roll_appearance(t, rng2));
  EXPECT_EQ(rng2.draws(), 7u);
  EXPECT_EQ(officer.motion, 91 * 4);

  // ... unless the second list is empty: the first list's value stays.
  const AppearanceTables plain = tables_with({3}, LookRecord{2, 5, 4, 8, 0}, SpriteSet{{10, 11, 12}, {}});
  ScriptedRng rng3({0, 0, 0, 0, 0, 2});
  ASSERT_TRUE(officer.roll_appearance(plain, rng3));
  EXPECT_EQ(rng3.draws(), 6u);
  // The officer still held 91 * 4 from the roll before, so 48 can only come from this one.
  EXPECT_EQ(officer.motion, 12 * 4);
}

// The record's counts and its sprite set are checked right after the candidate is picked and
// before the look is drawn, so a refused roll costs one draw at most and leaves the old look
// whole.
TEST(EntityAppearance, FailuresStopAtTheFirstFailedTest) {
  struct Case {
    const char* what;
    AppearanceTables tables;
    std::size_t draws;
  };
  AppearanceTables no_class;
  const Case cases[] = {
      {"no appearance class", no_class, 0},
      {"empty list", tables_with({}, LookRecord{1, 1, 1, 1, 0}, SpriteSet{{1}, {}}), 0},
      {"look record out of range", tables_with({9}, LookRecord{1, 1, 1, 1, 0}, SpriteSet{{1}, {}}), 1},
      {"a count of zero", tables_with({3}, LookRecord{1, 0, 1, 1, 0}, SpriteSet{{1}, {}}), 1},
      {"negative sprite set", tables_with({3}, LookRecord{1, 1, 1, 1, -1}, SpriteSet{{1}, {}}), 1},
      {"empty sprite set", tables_with({3}, LookRecord{1, 1, 1, 1, 0}, SpriteSet{{}, {}}), 1},
  };
  for (const Case& c : cases) {
    Entity e;
    e.look = 0x1234;
    ScriptedRng rng;
    EXPECT_FALSE(e.roll_appearance(c.tables, rng)) << c.what;
    EXPECT_EQ(rng.draws(), c.draws) << c.what;
    EXPECT_EQ(e.look, 0x1234u) << c.what;
  }
}

TEST(EntityAppearance, RollLookClearsTheHighVariantBitsAndIgnoresSprites) {
  std::vector<std::uint32_t> many(100, 1);
  many[70] = 3;  // beyond the first 64 candidates: never picked
  // Sprite set -1 makes roll_appearance fail, but roll_look takes no sprite and must accept it,
  // with five draws instead of six.
  const AppearanceTables t = tables_with(many, LookRecord{2, 5, 4, 8, -1}, SpriteSet{});
  AppearanceTables with_first = t;
  with_first.looks[1] = LookRecord{2, 2, 2, 2, -1};
  Entity e;
  // Bits 12 to 19 start out set. They must be cleared before the last variant goes in, or its 1
  // would vanish among them; bits 20 and up have to survive.
  e.look = 0xFFF00000u | (0xFFu << 12);
  ScriptedRng rng({70, 1, 1, 1, 1});
  ASSERT_TRUE(e.roll_look(with_first, rng));
  EXPECT_EQ(rng.draws(), 5u);
  // 70 & 63 = 6 picks candidate 6 (look record 1), not candidate 70.
  EXPECT_EQ(e.look, 0xFFF00000u | 1u | (1u << 6) | (1u << 8) | (1u << 11) | (1u << 12));
  EXPECT_EQ(e.motion, 0);
}

TEST(Entity, CopySharesThePatrolAreaAndMoveTakesIt) {
  Entity a;
  a.patrol_area = std::make_shared<Entity::PatrolArea>();
  a.patrol_area->width = 3;
  a.payroll.push_back({5, 100, 1});
  {
    const Entity copy = a;
    // Both entities point at one area, so a change made through either is seen by both.
    EXPECT_EQ(copy.patrol_area, a.patrol_area);
    EXPECT_EQ(a.patrol_area.use_count(), 2);
    EXPECT_EQ(copy.payroll.size(), 1u);
  }
  EXPECT_EQ(a.patrol_area.use_count(), 1);
  EXPECT_EQ(a.patrol_area->width, 3);
  Entity b = std::move(a);
  EXPECT_EQ(a.patrol_area, nullptr);
  EXPECT_EQ(b.patrol_area->width, 3);
}

// A small gang: boss 1 commands lieutenant 2 (who commands hood 3) and hood
// 4; 5 is the accountant, 6 a hood of another gang, 7 a walk-excluded hood.
std::vector<Entity> small_gang() {
  std::vector<Entity> list(7);
  const std::uint8_t subtypes[] = {31, 28, 29, 29, 26, 29, 29};
  // These are ids: the 2 at index 2 puts that hood under id 2, which is the lieutenant at index 1.
  const std::uint32_t commanders[] = {0, 1, 2, 1, 1, 1, 1};
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].category = kCategoryPerson;
    list[i].gang = 0;
    list[i].subtype = subtypes[i];
    list[i].commander = commanders[i];
  }
  list[5].gang = 1;
  list[6].walk_excluded = 1;
  return list;
}

TEST(CommandTree, WalkVisitsChildrenBeforeTheirCommander) {
  const std::vector<Entity> list = small_gang();
  CommandWalk walk{&list, 0, 5, 0, nullptr, nullptr};
  std::vector<std::size_t> order;
  walk_command_tree(walk, 0, 0, [&](std::size_t i) { order.push_back(i); });
  // Indices 4, 5 and 6 report to the boss too but are left out: the accountant, the other gang's
  // hood and the walk-excluded one.
  EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 3, 0}));

  // The skip list holds indices, not ids, and the walk only points at it, so it has to outlive the
  // walk.
  std::vector<std::size_t> skip{3};
  walk.excluded = &skip;
  order.clear();
  walk_command_tree(walk, 0, 0, [&](std::size_t i) { order.push_back(i); });
  EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 0}));
}

TEST(CommandTree, CrewTreeVisitsTheRootFirstAndStopsAtDepth) {
  const std::vector<Entity> list = small_gang();
  CommandWalk walk{&list, 0, 0, 0, nullptr, nullptr};
  std::vector<std::size_t> order;
  collect_crew_tree(walk, 0, 0, [&](std::size_t i) { order.push_back(i); });
  // No gang, life or role filter here: everyone under the root comes.
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));

  // A chain of lieutenants deeper than 8 levels is cut off.
  std::vector<Entity> chain(12);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    chain[i].category = kCategoryPerson;
    chain[i].subtype = 28;
    chain[i].commander = static_cast<std::uint32_t>(i);  // i's commander is i - 1 (id i)
  }
  walk.entities = &chain;
  order.clear();
  collect_crew_tree(walk, 0, 0, [&](std::size_t i) { order.push_back(i); });
  // The root is level 0 and eight levels follow, so 9 of the 12 are visited.
  EXPECT_EQ(order.size(), 9u);
}

TEST(Order, DefaultsPhaseAndValueSemantics) {
  Order o;
  EXPECT_EQ(o.kind, 4);
  EXPECT_EQ(o.phase(), 0);
  EXPECT_FALSE(o.has_target_cell());
  EXPECT_EQ(o.target_sub_x, 48);
  EXPECT_EQ(o.target_sub_y, 48);
  EXPECT_EQ(o.target_entity, 0u);
  EXPECT_EQ(o.source, 16);
  EXPECT_EQ(o.men, 1);
  EXPECT_EQ(o.radius, 4);
  EXPECT_EQ(o.setup_class, 3);
  EXPECT_EQ(o.setup_byte, 0xFFFF);

  // The phase lives in bits 10 to 14 and 0x83FF is everything around them. Phase 31 fills the gap
  // to 0xFFFF; phase 5 gives 0x97FF, with the other bits untouched.
  o.flags = 0x83FF;
  o.set_phase(31);
  EXPECT_EQ(o.phase(), 31);
  EXPECT_EQ(o.flags, 0xFFFF);
  o.set_phase(5);
  EXPECT_EQ(o.flags & 0x83FF, 0x83FF);
  EXPECT_EQ(o.phase(), 5);

  // 4 by 6 cells at one bit each make 24 bits, the 3 bytes checked below.
  o.payload.reset(4, 6);
  o.payload.set(0, 0);
  o.amount = 10000000;
  Order copy = o;
  copy.payload.set(1, 0);
  EXPECT_FALSE(o.payload.test(1, 0));

  // Moving takes the payload and leaves it empty in the source, while plain fields such as amount
  // keep their values.
  Order moved = std::move(o);
  EXPECT_TRUE(o.payload.empty());
  EXPECT_EQ(o.amount, 10000000);
  EXPECT_EQ(moved.payload.bytes.size(), 3u);

  Order& self = moved;
  // A move that first took the payload and then emptied the source would lose it when both are the
  // same order.
  moved = std::move(self);
  EXPECT_EQ(moved.payload.bytes.size(), 3u);
  Order target;
  target = std::move(moved);
  EXPECT_EQ(target.payload.bytes.size(), 3u);
  EXPECT_TRUE(target.payload.test(0, 0));
  EXPECT_EQ(target.phase(), 5);
}

TEST(GangRecord, InitDefaults) {
  // The record is dirtied first, because init must also clear one that has been in use, its lists
  // included.
  GangRecord g;
  g.name = "x";
  g.cash = 5;
  g.goods.shipments.push_back({});
  g.init();
  EXPECT_TRUE(g.name.empty());
  EXPECT_EQ(g.cash, 0);
  EXPECT_EQ(g.hq_x, -1);
  EXPECT_EQ(g.home_y, -1);
  EXPECT_EQ(g.hostility[3], 0x80);
  EXPECT_EQ(g.hostility_start[0], 0x80);
  EXPECT_EQ(g.stance[1], 2);
  EXPECT_EQ(g.stance_start[2], 2);
  EXPECT_EQ(g.stance_weight[0], 2);
  EXPECT_EQ(g.ai_profile.bytes(), (std::array<std::uint8_t, 7>{5, 0, 0, 63, 126, 63, 0}));
  EXPECT_EQ(g.lanes.pay_level, 2);
  EXPECT_EQ(g.hq_cell_x, -1);
  EXPECT_TRUE(g.goods.shipments.empty());
}

}  // namespace
}  // namespace vyr::core
