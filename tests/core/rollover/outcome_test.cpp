/*
 * Checks the verdict of check_outcome on prepared games: 0 while the game goes on, 2 to 7 for a
 * win of the player and 8 to 15 for a defeat. contest() builds a game in which nothing is decided,
 * and a test then changes the few fields that should tip it. It has to run first, since it sets
 * the gangs, cash, city hall and week that the tests override. One table covers the conditions and
 * which of them wins when two hold; the other tests cover the city hall pairings, the missing
 * human gang, the conviction draw and the power score.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/world/world.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// Four active gangs at war, gang `human` played by the player, nobody in
// City Hall, everyone solvent, in week 5, on a 4 x 4 block map.
void contest(World& w, std::size_t human = 0) {
  test::install_map(w, test::blank_map(4, 4));
  w.gangs.resize(4);
  for (GangRecord& g : w.gangs) {
    g.active = 1;
    // Equal cash keeps everyone solvent and leaves the power score tied until a test changes it.
    g.cash = 10000;
  }
  w.gangs[human].human = 1;
  w.city_hall.hall_gang = -1;
  // Any week but 0 would let the bankruptcy rule apply; 5 is also the deadline the power tests
  // choose.
  w.week = 5;
}

// Marks the first blocks of the map, so count may not exceed the 16 that contest() lays out.
// Presence is kept by gang, so two gangs can stand in the same block.
void give_blocks(World& w, std::size_t gang, int count) {
  for (int b = 0; b < count; ++b) w.map->block_presence[b][gang] = 1;
}

void give_members(World& w, std::int32_t gang, int count) {
  for (int k = 0; k < count; ++k) w.entities.append(test::person(gang, 29));
}

// The arrange step runs after contest(), so it states only what differs from the undecided game.
struct OutcomeCase {
  const char* name;
  std::function<void(World&)> arrange;
  std::uint8_t expected;
};

TEST(CheckOutcome, VictoriesAndDefeatsInTheirOrder) {
  const OutcomeCase cases[] = {
      {"game goes on", [](World&) {}, 0},
      {"no gangs",
       [](World& w) { w.gangs.clear(); },
       0},
      {"rivals eliminated beats a dead boss",
       [](World& w) {
         // Both conditions hold here, and the win (2) has to be found before the dead boss (8).
         for (int g = 1; g < 4; ++g) w.gangs[g].active = 0;
         w.human_boss_id = w.entities.append(test::dead_body(0, 0));
       },
       2},
      {"allied both ways with every rival",
       [](World& w) {
         // An alliance is stance 0, and it has to be set on both sides; the next case sets only
         // the rivals' side.
         for (int g = 1; g < 4; ++g) w.gangs[g].stance[0] = w.gangs[0].stance[g] = 0;
       },
       2},
      {"allied one way only is still a rival",
       [](World& w) {
         for (int g = 1; g < 4; ++g) w.gangs[g].stance[0] = 0;
       },
       0},
      {"mayor", [](World& w) { w.city_hall.hall_gang = 0; }, 3},
      {"gone straight after three weeks", [](World& w) { w.go_straight_count = 3; }, 4},
      {"two weeks straight is not enough", [](World& w) { w.go_straight_count = 2; }, 0},
      {"territory target",
       [](World& w) {
         w.setup.game_type = 1;
         w.setup.short_game_territory = 3;
         give_blocks(w, 0, 3);
       },
       6},
      {"rival takes the territory",
       [](World& w) {
         w.setup.game_type = 1;
         w.setup.short_game_territory = 3;
         give_blocks(w, 2, 3);
       },
       14},
      {"assets target",
       [](World& w) {
         // All four gangs hold exactly 10000, so the rivals reach the target too. The result is 5
         // and not 13 because the player is judged first, and equalling the target is enough.
         w.setup.game_type = 2;
         w.setup.wealth_target = 10000;
       },
       5},
      {"rival reaches the assets first",
       [](World& w) {
         w.setup.game_type = 2;
         // The target is one above the player's 10000, so only gang 3 reaches it.
         w.setup.wealth_target = 10001;
         w.gangs[3].cash = 10001;
       },
       13},
      {"killed", [](World& w) { w.human_boss_id = w.entities.append(test::dead_body(0, 0)); }, 8},
      {"living boss", [](World& w) { w.human_boss_id = w.entities.append(test::person(0, 31)); }, 0},
      {"bankrupt", [](World& w) { w.gangs[0].cash = 0; }, 9},
      {"no cash in week 0 is not bankrupt",
       [](World& w) {
         w.gangs[0].cash = 0;
         w.week = 0;
       },
       0},
      {"rival mayor", [](World& w) { w.city_hall.hall_gang = 2; }, 12},
      {"a mayor of no gang index", [](World& w) { w.city_hall.hall_gang = 7; }, 12},
      {"mayor only counts in the standard game",
       [](World& w) {
         w.setup.game_type = 2;
         w.city_hall.hall_gang = 2;
       },
       0},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since the arrange steps leave lasting changes.
    World w;
    contest(w);
    c.arrange(w);
    EXPECT_EQ(w.check_outcome(), c.expected);
  }
}

TEST(CheckOutcome, RivalTableKeepsItsTwoOddRows) {
  // Row 2 lists 0, 1, 2 and row 3 lists 1, 2, 3: a human gang 2 is not
  // defeated by gang 3 in City Hall, and a human gang 3 not by gang 0.
  const int defeats[4][4] = {{0, 12, 12, 12}, {12, 0, 12, 12}, {12, 12, 0, 0}, {0, 12, 12, 0}};
  for (std::size_t human = 0; human < 4; ++human) {
    for (int hall = 0; hall < 4; ++hall) {
      SCOPED_TRACE(std::to_string(human) + " vs " + std::to_string(hall));
      World w;
      contest(w, human);
      w.city_hall.hall_gang = hall;
      // The diagonal of the table is never used: a player who holds City Hall himself has won with
      // 3.
      const int expected = static_cast<std::size_t>(hall) == human ? 3 : defeats[human][hall];
      EXPECT_EQ(w.check_outcome(), expected);
    }
  }
}

TEST(CheckOutcome, NoHumanGangJudgesGangZero) {
  World w;
    contest(w);
  // With no gang marked human the verdict falls back to gang 0, whose seat in City Hall then
  // counts as the player's win.
  w.gangs[0].human = 0;
  w.city_hall.hall_gang = 0;
  EXPECT_EQ(w.check_outcome(), 3);
}

TEST(CheckOutcome, ConvictionIsPrisonOrTheChairByOneDraw) {
  // 7 and 8 are neighbouring draws on the two sides of the limit: up to it the verdict is 10, past
  // it 11.
  for (const auto& [draw, expected] : {std::pair{7u, 10}, std::pair{8u, 11}}) {
    World w;
    contest(w);
    w.boss_convicted[1] = 1;
    auto rng = std::make_unique<ScriptedRng>(std::vector<std::uint32_t>{draw});
    // The world takes over the generator, so this plain pointer is kept to count the draws; it
    // stays valid while the world holds it.
    ScriptedRng* scripted = rng.get();
    w.rng = std::move(rng);
    EXPECT_EQ(w.check_outcome(), expected);
    EXPECT_EQ(scripted->draws(), 1u);
  }
}

TEST(CheckOutcome, MostPowerfulScoresWrapIn32Bits) {
  struct PowerCase {
    const char* name;
    std::uint32_t week;
    std::int64_t human_cash;
    int blocks;
    int members;
    std::int64_t rival_cash;
    std::uint8_t expected;
  };
  // The wrapped value is 2,200,000,000 - 4,294,967,296 = -2,094,967,296, which puts the player
  // below every rival despite more blocks and men.
  const PowerCase cases[] = {
      {"not the power week", 4, 50000, 0, 0, 10000, 0},
      {"top score wins", 5, 50000, 0, 0, 10000, 7},
      {"a tie is neither", 5, 10000, 0, 0, 10000, 0},
      {"beaten at the deadline", 5, 9000, 0, 0, 10000, 15},
      // 10 x 10 x 20,000,000 = 2,000,000,000 still fits.
      {"capped worth scores by blocks and men", 5, 20000000, 10, 10, 1999999999, 7},
      // 11 x 10 x 20,000,000 wraps to -2,094,967,296.
      {"the product wraps negative", 5, 20000000, 11, 10, 10000, 15},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    contest(w);
    w.setup.game_type = 3;
    w.setup.final_value = 5;
    w.week = c.week;
    w.gangs[0].cash = c.human_cash;
    for (int g = 1; g < 4; ++g) w.gangs[g].cash = c.rival_cash;
    give_blocks(w, 0, c.blocks);
    give_members(w, 0, c.members);
    EXPECT_EQ(w.check_outcome(), c.expected);
  }
}

// Uses the wrap as a detector: with 10 blocks, 10 men give 2,000,000,000 and win. Were the
// accountant and lawyer counted, 12 men would give 2,400,000,000, which wraps negative and loses.
TEST(CheckOutcome, AccountantAndLawyerAreNotCountedAsMen) {
  World w;
    contest(w);
  w.setup.game_type = 3;
  w.setup.final_value = 5;
  w.gangs[0].cash = 20000000;
  for (int g = 1; g < 4; ++g) w.gangs[g].cash = 1999999999;
  give_blocks(w, 0, 10);
  give_members(w, 0, 10);
  // Two more of the gang who are its accountant and lawyer: 10 men still.
  w.gangs[0].accountant_id = w.entities.append(test::person(0, 12));
  w.gangs[0].lawyer_id = w.entities.append(test::person(0, 12));
  EXPECT_EQ(w.check_outcome(), 7);
  // A gang member more makes 11 and the score wraps negative.
  give_members(w, 0, 1);
  // The eleventh man is an ordinary member, so the score is 10 x 11 x 20,000,000 and wraps. This
  // shows that the 7 above came from leaving the two out.
  EXPECT_EQ(w.check_outcome(), 15);
}

}  // namespace
}  // namespace vyr::core
