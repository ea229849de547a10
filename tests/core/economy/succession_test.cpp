// The succession gate, elimination and the survive path with its split-off.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/economy/premises_builder.h"
#include "core/world/cell_ops.h"
#include "core/world/rng.h"
#include "core/world/world.h"
#include "synth/temp_dir.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// 11 x 10 blocks, nobody present: 110 unclaimed blocks. Gang 0 is the
// human rival with a boss and a man; gang 1 the computer gang whose boss
// has fallen, with its headquarters premises at (1, 1); gangs 2 and 3 are
// free slots.
struct SuccessionWorld {
  World w;
  std::uint32_t old_boss = 0;

  explicit SuccessionWorld(std::uint32_t seed = 7) {
    test::install_map(w, test::blank_map(11, 10));
    w.economic_model = std::make_unique<EconomyModel>(test::small_economy());
    // With a setup of one week, the single week run in premises() is enough to open a business.
    for (EconomyModel::BusinessRow& row : w.economic_model->business_rows) row.setup_weeks = 1;
    w.rng = std::make_unique<DefaultRng>(seed);
    w.gangs = {test::gang_at(40, 40, 1), test::gang_at(1, 1), GangRecord{}, GangRecord{}};
    w.gangs[1].cash = 10000;
    // The rival gets a living boss and a man, so he counts as a working gang when gang 1 is
    // measured against the others.
    w.boss_ids[0] = add(0, 31);
    add(0, 29);
    old_boss = add(1, 31);
    w.boss_ids[1] = old_boss;
    premises(1, 1, 10, 1);
    // He dies only after the premises are set up, and boss_ids still names him: a recorded boss
    // who is no longer alive is what the gate reacts to.
    w.entities.set_alive(at(old_boss), 0);
    // An elimination is stamped with this week, which the first test expects as 9.
    w.week = 9;
  }
  Entity& at(std::uint32_t id) { return *w.entities.find(id); }
  std::uint32_t add(std::int32_t gang, std::uint8_t subtype, std::uint8_t intelligence = 100) {
    Entity e = test::person(gang, subtype);
    e.tag = static_cast<std::uint32_t>(700 + w.entities.size());
    // The intelligence argument is stored in alertness; it weighs in the choice of a successor.
    e.alertness = intelligence;
    // Well under the 193 at which a man leaves in the succession, so men stay unless a test raises
    // it.
    e.loyalty_level = 128;
    return w.entities.append(e);
  }
  std::vector<std::uint32_t> hoods(std::int32_t gang, int n) {
    std::vector<std::uint32_t> ids;
    // Intelligence runs 10, 11, 12 and so on, far below the lieutenant's 200, which keeps the
    // choice of successor clear.
    for (int k = 0; k < n; ++k) ids.push_back(add(gang, 29, static_cast<std::uint8_t>(10 + k)));
    return ids;
  }
  // Running premises of the type, set up by the gang on a lot and paid off.
  Cell& premises(std::uint32_t x, std::uint32_t y, int type, std::int32_t gang) {
    test::make_lot(*w.map, x, y);
    EXPECT_TRUE(w.set_up_business(static_cast<int>(x), static_cast<int>(y), type, gang, 0, -1, -1, w.entities.size()));
    // Taken only once the business is set up; the week then runs on this cell alone.
    Cell& c = *w.map->cell_at(x, y);
    w.run_premises_week(c, false);
    return c;
  }
  // A gang claims a lot in the block, as a purchase does.
  void claim_block(std::uint32_t bx, std::uint32_t by, std::int32_t gang) {
    // Blocks are 5 cells a side, so the offset of 2 hits the middle cell: block (1, 5) gives the
    // lot at (7, 27).
    set_cell_gang(*w.map, test::make_lot(*w.map, bx * 5 + 2, by * 5 + 2), gang);
  }
  std::vector<std::uint64_t> cars(std::int32_t gang, int n) {
    std::vector<std::uint64_t> out;
    // These are indices into the entity list, not ids; callers look the cars up directly and not
    // through at().
    for (int k = 0; k < n; ++k) out.push_back(static_cast<std::uint64_t>(w.add_gang_vehicle(gang, 0, 0)));
    return out;
  }
};

TEST(SuccessionGate, ALoneTriggeredGangDiesAndAnUntriggeredOneIsLeftAlone) {
  SuccessionWorld t;
  const std::vector<std::uint32_t> men = t.hoods(1, 4);
  const std::vector<std::uint64_t> cars = t.cars(1, 2);
  // Revived for the first pass: with a living boss, 10000 in cash and four men, nothing triggers
  // the gate.
  t.w.entities.set_alive(t.at(t.old_boss), 1);
  t.w.run_succession_gate();
  EXPECT_EQ(t.w.gangs[1].active, 1) << "boss, money and men: no gate";
  EXPECT_EQ(t.w.boss_ids[1], t.old_boss);

  t.w.entities.set_alive(t.at(t.w.boss_ids[0]), 0);
  t.w.run_succession_gate();
  EXPECT_EQ(t.w.gangs[0].active, 1) << "a human gang never passes the gate";

  t.w.entities.set_alive(t.at(t.old_boss), 0);
  t.w.gangs[0].active = 0;  // gang 1 is alone: the starting minimums stay
  // A value the gate would overwrite with week 9 if it handled this inactive gang after all.
  t.w.gangs[0].elimination_week = 3;
  t.w.run_succession_gate();
  const GangRecord& g = t.w.gangs[1];
  EXPECT_EQ(g.active, 0);
  EXPECT_EQ(g.elimination_week, 9);
  // The collapse has to clear both records of the boss, the world's and the one kept by the
  // justice system, so that neither names a boss for a dead gang.
  EXPECT_EQ(t.w.boss_ids[1], 0u);
  EXPECT_EQ(t.w.justice.boss_ids[1], 0u);
  for (const std::uint32_t id : men) EXPECT_EQ(t.at(id).gang, -1);
  // The cars are emptied in place and not erased, which keeps the indices taken earlier valid.
  for (const std::uint64_t i : cars) EXPECT_EQ(t.w.entities.entities[i].category, kCategoryEmpty);
  EXPECT_EQ(t.w.map->cell_at(1, 1)->has_premises, 0u);
  EXPECT_EQ(count_gang_blocks(*t.w.map, 1), 0u);
  EXPECT_EQ(t.w.gangs[0].elimination_week, 3) << "an inactive gang is not gated";
}

TEST(SuccessionGate, ThresholdsPoolAndUnclaimedBlocksDecide) {
  struct Case {
    const char* what;
    std::int64_t cash;
    int hoods;
    int claimed;  // blocks gang 1 claims beside its headquarters block
    bool meets;   // the thresholds: the pool is prepared
    bool survives;
  };
  // The cash floor is met at exactly 2000. The pool counts the lieutenant with the hoods: 2 + 1 =
  // 3 is enough, 1 + 1 = 2 is not. Of 110 blocks the headquarters takes one and the last row ten
  // more, which leaves 99, too few to survive.
  const Case cases[] = {
      {"cash 2000 meets the floor", 2000, 3, 0, true, true},
      {"cash 1999", 1999, 3, 0, false, false},
      {"a negative cash never meets it", -5, 3, 0, false, false},
      {"two hoods and a lieutenant make a pool of 3", 2000, 2, 0, true, true},
      {"a pool of 2", 2000, 1, 0, true, false},
      {"99 unclaimed blocks", 2000, 3, 10, true, false},
  };
  for (const Case& c : cases) {
    SuccessionWorld t;
    t.w.gangs[1].cash = c.cash;
    const std::vector<std::uint32_t> men = t.hoods(1, c.hoods);
    const std::uint32_t lieutenant = t.add(1, 28, 200);
    t.at(lieutenant).role = 31;
    // Columns 1 to 10 of block row 5 all lie on the map and away from the headquarters in block
    // (0, 0), so every claim takes one more block.
    for (int k = 1; k <= c.claimed; ++k) t.claim_block(static_cast<std::uint32_t>(k), 5, 1);
    t.w.run_succession_gate();
    EXPECT_EQ(t.w.gangs[1].active, c.survives ? 1 : 0) << c.what;
    // The subtype shows how far the gate got. At 28 the thresholds failed and he was not touched;
    // at 29 the pool was prepared, which made him a plain hood, but the gang still fell; at 31 he
    // became the boss.
    EXPECT_EQ(t.at(lieutenant).subtype, c.survives ? 31 : (c.meets ? 29 : 28)) << c.what;
    const bool broke = c.cash < 0;
    // Survival and negative cash leave one note; other eliminations leave none. The size is
    // asserted because the first note is read below.
    ASSERT_EQ(t.w.succession_notes.size(), c.survives || broke ? 1u : 0u) << c.what;
    if (c.survives) {
      EXPECT_EQ(t.w.boss_ids[1], lieutenant) << c.what << ": the best Intelligence + 4 x Organization";
      EXPECT_EQ(t.w.succession_notes[0].kind, SuccessionNote::kSuccessor) << c.what;
      // The note carries the id of the fallen boss, not of the man who follows him.
      EXPECT_EQ(t.w.succession_notes[0].person_id, t.old_boss) << c.what;
      EXPECT_FALSE(t.w.succession_notes[0].name.empty()) << c.what;
      EXPECT_EQ(t.w.gangs[1].hostility[1], 106) << c.what;
      EXPECT_TRUE(t.w.task_roots[1].has_tree()) << c.what;
      EXPECT_EQ(t.w.task_roots[1].root->kind, 49) << c.what;
      EXPECT_EQ(t.w.task_roots[1].root->serial, 1) << c.what;
      EXPECT_TRUE(t.w.task_roots[1].root->run_always) << c.what;
      EXPECT_EQ(t.at(t.old_boss).category, kCategoryEmpty) << c.what << ": the fallen boss leaves the city";
      for (const std::uint32_t id : men) EXPECT_EQ(t.at(id).gang, 1) << c.what;
    } else if (broke) {
      EXPECT_EQ(t.w.succession_notes[0].kind, SuccessionNote::kBroke) << c.what;
    }
  }
}

TEST(Succession, RestlessMenLeaveAndShareSixtyKeepsThreeOfFiveCars) {
  SuccessionWorld t;
  const std::vector<std::uint32_t> men = t.hoods(1, 5);
  // The two values sit on either side of the limit: a level of 193 leaves, 192 stays.
  t.at(men[0]).loyalty_level = 193;  // leaves
  t.at(men[1]).loyalty_level = 192;  // stays
  const std::vector<std::uint64_t> cars = t.cars(1, 5);
  t.w.armoury[1][5] = 10;
  t.w.armoury[1][7] = 3;
  t.w.run_succession_gate();
  ASSERT_EQ(t.w.gangs[1].active, 1);
  EXPECT_EQ(t.at(men[0]).gang, -1);
  EXPECT_EQ(t.at(men[1]).gang, 1);
  // Pool 5; the kept crew of four gives one successor: three of five stay.
  int kept = 0, removed = 0;
  for (const std::uint64_t i : cars) {
    const Entity& car = t.w.entities.entities[i];
    kept += car.category == kCategoryVehicle && car.gang == 1;
    removed += car.category == kCategoryEmpty;
  }
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(t.w.gangs[1].pool_vehicles, 3);
  // The share of sixty applies to cash, cars and weapons alike and rounds down: 5 cars give 3, 10
  // pieces give 6, and 3 pieces give 1 from 1.8.
  EXPECT_EQ(t.w.gangs[1].cash, 10000 * 60 / 100);
  EXPECT_EQ(t.w.armoury[1][5], 6);
  EXPECT_EQ(t.w.armoury[1][7], 1);
}

// The split-off: loyal men follow a second successor into slot 3 when
// slots 2 and 3 are free; with slot 2 taken the split-off would go past
// the last slot and is not built.
struct SplitCity : SuccessionWorld {
  std::vector<std::uint32_t> loyal;
  explicit SplitCity(bool slot2_taken) {
    // Two ordinary men stay behind as the core of gang 1; without them the loyal pair would be the
    // whole pool.
    hoods(1, 2);
    loyal = hoods(1, 2);
    for (const std::uint32_t id : loyal) {
      // Like at its highest and fear at zero towards gang 1 mark the men who follow the second
      // successor.
      at(id).like[1] = 255;
      at(id).fear[1] = 0;
    }
    // A second business gives the split-off a place to take as its headquarters, apart from the
    // one gang 1 keeps at (1, 1).
    premises(6, 1, 3, 1);
    if (slot2_taken) {
      // Slot 2 gets cash, a living boss and a man, so this gang is not itself triggered when the
      // gate runs over it.
      w.gangs[2] = test::gang_at(30, 30);
      w.gangs[2].cash = 50000;
      w.boss_ids[2] = add(2, 31);
      add(2, 29);
    }
  }
};

TEST(Succession, ASecondSuccessorSplitsOffIntoTheSlotAfterTheFirstFree) {
  SplitCity t(false);
  t.w.run_succession_gate();
  ASSERT_EQ(t.w.gangs[1].active, 1);
  ASSERT_EQ(t.w.gangs[3].active, 1);
  // The first free slot is passed over and stays empty; the new gang goes into the one after it.
  EXPECT_EQ(t.w.gangs[2].active, 0);
  const std::uint32_t second = t.w.boss_ids[3];
  ASSERT_NE(second, 0u);
  EXPECT_EQ(t.at(second).gang, 3);
  EXPECT_EQ(t.at(second).subtype, 31);
  int followers = 0;
  // The successor is one of the loyal men, so he is counted here as well.
  for (const std::uint32_t id : t.loyal) followers += t.at(id).gang == 3;
  EXPECT_EQ(followers, 2) << "the successor and the other loyal man";
  EXPECT_EQ(t.w.gangs[3].hq_x, 6);
  EXPECT_EQ(t.w.map->cell_at(6, 1)->premises.owner_gang, 3);
  EXPECT_EQ(t.w.map->cell_at(6, 1)->premises.type, 10) << "its headquarters become an Office";
  EXPECT_EQ(t.w.gangs[3].human, 0);
  EXPECT_TRUE(t.w.task_roots[3].has_tree());
  EXPECT_GT(t.w.gangs[3].cash, 0) << "its share of the cash";
  // Made this week, the split-off is measured from next week on: its men
  // count then.
  t.w.run_succession_gate();
  EXPECT_EQ(t.w.gangs[3].active, 1);
}

TEST(Succession, ASplitOffPastTheLastSlotIsNotBuiltAndItsMenLeave) {
  SplitCity t(true);
  t.w.run_succession_gate();
  ASSERT_EQ(t.w.gangs[1].active, 1);
  EXPECT_EQ(t.w.gangs[3].active, 0);
  // They neither return to gang 1 nor wait for a slot: the gang survives, and both men end up in
  // no gang.
  for (const std::uint32_t id : t.loyal) EXPECT_EQ(t.at(id).gang, -1);
}

// Both split cases and an elimination with the simulation log on.
int succession_lines_body() {
  // The free slots come first and then the taken one, which gives the two split lines expected
  // below: free byte 2 to slot 3, and free byte 3 to slot 4.
  for (const bool taken : {false, true}) {
    SplitCity t(taken);
    t.w.run_succession_gate();
  }
  SuccessionWorld lone;
  // With the rival inactive nobody lowers the starting minimum of 10000, so a strength of 1 falls
  // short and gang 1 collapses despite its $10000.
  lone.w.gangs[0].active = 0;
  lone.w.run_succession_gate();
  return 0;
}
// The body is registered under this name, and run_fresh in the test below must ask for the same
// one.
const test::FreshChild kSuccessionLines("succession_lines", succession_lines_body);

TEST(Succession, LogsTheGateTheSplitAndTheCollapse) {
  test::TempDir dir;
  const test::ProcessResult r =
      test::run_fresh("succession_lines", dir.path(), {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // In the first line the four members are the two ordinary and the two loyal men, and 110 blocks
  // less the two with premises leave 108 unclaimed.
  for (const char* line : {
           "succession-gate: g1 trigger(boss 1 broke 0 empty 0) str 5 [min 2 max/5 0] terr 2 [min 0 max/5 0] cash "
           "$10000 [floor 2000 min $0 max/5 $0] members 4 pool 4 unclaimed 108 -> SURVIVE",
           "succession: g1 second successor, free byte 2 -> slot 3\n",
           "succession: g1 second successor, free byte 3 -> slot 4 (would orphan a command: CHOICE, not built)",
           "succession-gate: g1 trigger(boss 1 broke 0 empty 1) str 1 [min 10000 max/5 0] terr 1 [min 10000 max/5 0]",
           "-> ELIMINATE",
           "elimination: gang 1 '' collapses (boss_gone 1, broke 0, empty 1; cash $10000, strength 1)",
       }) {
    // The lines are looked for anywhere in the error output, so their order is not checked; on a
    // miss the whole output is printed.
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  }
}

TEST(Succession, OneSeedOneOutcome) {
  const auto run = [](std::uint32_t seed) {
    SuccessionWorld t(seed);
    t.hoods(1, 5);
    t.cars(1, 5);
    t.premises(6, 1, 3, 1);
    t.premises(1, 6, 3, 1);
    t.w.run_succession_gate();
    std::string out;
    // The outcome covers the gang of every entity and the AI profile of gang 1, so a random draw
    // that changes either shows up as a different string.
    for (const Entity& e : t.w.entities.entities) out += std::to_string(e.gang) + ",";
    for (const std::uint8_t b : t.w.gangs[1].ai_profile.bytes()) out += std::to_string(b) + ",";
    return out;
  };
  // Only equal seeds are compared; two different seeds are free to give the same outcome.
  EXPECT_EQ(run(11), run(11));
}

}  // namespace
}  // namespace vyr::core
