/*
 * Checks how a computer gang revises its hostility, stance and threat toward one rival. RivalWorld
 * neutralises the temper, then a case sets the inputs it studies, runs a weekly step for gang 0
 * and reads slot 1 of that gang's arrays. ai_update_hostility works from the difference between
 * hostility and hostility_start, so both are set before the call. ai_assess_threats writes the
 * threat and can also raise hostility when the rival's wealth is ahead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// Two computer gangs with a neutral temper: mood 128, no power step, no
// noise, aggression 1; the stance matrix laid out for both.
struct RivalWorld : test::OrderWorld {
  RivalWorld() : test::OrderWorld(test::TestCity::grid(4, 4), 2) {
    for (GangRecord& g : world.gangs) {
      g.ai_profile.mood = 128;
      g.ai_profile.power_step = 0;
      g.ai_profile.noise = 0;
      g.ai_profile.aggression = 1;
    }
    world.stance_matrix.assign(4, 0);
  }
  GangRecord& a() { return world.gangs[0]; }
  GangRecord& rival() { return world.gangs[1]; }
  // Hostility toward the rival this week and last week.
  void hostility(std::uint8_t now, std::uint8_t last) {
    a().hostility[1] = now;
    a().hostility_start[1] = last;
  }
};

// Aggression 0, 1 and 2 scale a rise by 1/2, 1 and 3/2: from 130 to 150 the 20 becomes 10, 20 or
// 30. A fall is scaled the other way round, so 200 to 180 ends at 170 for aggression 0 and at 190
// for 2. An aggression of 7 counts as 2.
TEST(GangHostility, TheTemperScalesTheWeeksChange) {
  struct Case {
    std::uint8_t aggression, now, last, expected;
  };
  // Rises keep their stance-of answer 0; a fall meets a rival of stance 2,
  // whose answer toward stance 2 is 0 as well.
  const std::vector<Case> cases = {
      {0, 150, 130, 140}, {1, 150, 130, 150}, {2, 150, 130, 160}, {7, 150, 130, 160},
      {0, 180, 200, 170}, {1, 180, 200, 180}, {2, 180, 200, 190},
      {0, 250, 200, 225}, {2, 250, 200, 255},  // clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.aggression) << " " << int(c.now) << " from " << int(c.last));
    RivalWorld w;
    w.a().ai_profile.aggression = c.aggression;
    w.hostility(c.now, c.last);
    w.world.ai_update_hostility(0);
    EXPECT_EQ(w.a().hostility[1], c.expected);
    // The result also becomes the start value, from which the next change is measured.
    EXPECT_EQ(w.a().hostility_start[1], c.expected);
  }
}

// With no change to scale, the rival's stance toward us moves the 130: stance 4 adds 64, stance 0
// takes off 8, and 9 is answered like 4.
TEST(GangHostility, UnchangedHostilityAnswersTheRivalsStance) {
  struct Case {
    std::uint8_t rival_toward_us;
    std::uint8_t expected;
  };
  // 130 against a rival of general stance 0 averages to 118: stance 1.
  for (const Case& c : {Case{4, 130 + 64}, Case{0, 130 - 8}, Case{9, 130 + 64}}) {
    SCOPED_TRACE(int(c.rival_toward_us));
    RivalWorld w;
    w.rival().stance[1] = 0;
    w.rival().stance[0] = c.rival_toward_us;
    w.hostility(130, 130);
    w.world.ai_update_hostility(0);
    EXPECT_EQ(w.a().hostility[1], c.expected);
    EXPECT_EQ(w.a().stance[1], 1);
    EXPECT_EQ(w.a().stance_weight[1], 7);
    EXPECT_EQ(w.world.stance_matrix[0 * 2 + 1], 1);
    EXPECT_EQ(w.world.stance_matrix[1 * 2 + 0], 0);  // only the gang's own row
  }
}

TEST(GangHostility, MoodPowerStepAndNoiseAdjustTheAnswer) {
  struct Case {
    const char* what;
    std::uint8_t mood, power_step, noise;
    std::uint32_t draw;
    std::int32_t change;
    std::size_t draws;
  };
  // The mood adds (mood - 128) / 8, so 40 gives -11 and 200 gives 9. The noise divided by 8 is the
  // modulus, and half of that is taken off: 64 gives 8, and 13 mod 8 less 4 is 1. Noise 5 gives a
  // modulus of 0, yet still uses up a draw.
  const std::vector<Case> cases = {
      {"a calm mood takes off", 40, 0, 0, 0, -11, 0},
      {"a hot mood adds, less twice the power step", 200, 5, 0, 0, 9 - 10, 0},
      {"the power step spares a negative answer", 40, 10, 0, 0, -11, 0},
      {"noise 5 draws and adds nothing", 128, 0, 5, 7, 0, 1},
      {"noise 16: next mod 2 less 1", 128, 0, 16, 0, -1, 1},
      {"noise 64: next mod 8 less 4", 128, 0, 64, 13, 1, 1},
  };
  for (const Case& c : cases) {
    RivalWorld w;
    auto rng = std::make_unique<ScriptedRng>(std::vector<std::uint32_t>{c.draw});
    // The world takes over the generator, so a plain pointer is kept to count the draws; it holds
    // as long as w does.
    ScriptedRng* script = rng.get();
    w.world.rng = std::move(rng);
    w.a().ai_profile.mood = c.mood;
    w.a().ai_profile.power_step = c.power_step;
    w.a().ai_profile.noise = c.noise;
    // Stance 3 toward a rival of stance 3 answers 0.
    w.rival().stance[1] = 3;
    w.rival().stance[0] = 3;
    w.hostility(200, 200);
    w.world.ai_update_hostility(0);
    EXPECT_EQ(w.a().hostility[1], 200 + c.change) << c.what;
    EXPECT_EQ(script->draws(), c.draws) << c.what;
  }
}

TEST(GangAssessment, ThreatIsRoundedPowerPerBlockScaledByStance) {
  struct Case {
    std::uint8_t stance;
    std::int64_t threat;
  };
  // Against a base of 21 the threats for stances 1 to 4 are 2, 3.5, 5 and 7 times as much, with
  // 73.5 cut to 73.
  for (const Case& c : {Case{1, 42}, Case{2, 73}, Case{3, 105}, Case{4, 147}, Case{0, 0}}) {
    RivalWorld w;
    w.a().ai_profile.power_step = 5;
    w.world.power_shares = {0, 107, 0, 0};
    w.a().stance[1] = c.stance;
    w.world.ai_assess_threats(0);
    EXPECT_EQ(w.a().threat[1], c.threat) << int(c.stance);
  }
  RivalWorld w;
  w.world.power_shares = {0, 107, 0, 0};
  // The old 99 shows that an inactive rival's slot is set back to 0 and not just passed over.
  w.a().threat[1] = 99;
  w.rival().active = 0;
  w.world.ai_assess_threats(0);
  EXPECT_EQ(w.a().threat[1], 0);
}

TEST(GangAssessment, TheLeaderOfTheRaceDrawsHostility) {
  struct Case {
    const char* what;
    std::int64_t our_cash, rival_cash;
    std::int32_t goal;
    std::int64_t wealth_target;
    std::uint8_t expected;
  };
  // Without a goal the mark is 200000 and must be exceeded; with the wealth goal it is 60% of the
  // target, here 120000. Passing it adds 200 to the hostility.
  const std::vector<Case> cases = {
      {"a rival worth 250000 without a goal", 0, 250000, 0, 0, 50 + 200},
      {"worth 200000 is not enough", 0, 200000, 0, 0, 50},
      {"not when we are worth more", 300000, 250000, 0, 0, 50},
      {"a wealth goal: above 60% of its target", 0, 130000, 2, 200000, 250},
      {"a wealth goal: 60% is not above", 0, 120000, 2, 200000, 50},
  };
  for (const Case& c : cases) {
    RivalWorld w;
    w.a().cash = c.our_cash;
    w.rival().cash = c.rival_cash;
    w.world.setup.game_type = c.goal;
    w.world.setup.wealth_target = c.wealth_target;
    w.a().hostility[1] = 50;
    w.world.ai_assess_threats(0);
    EXPECT_EQ(w.a().hostility[1], c.expected) << c.what;
    EXPECT_EQ(w.a().hostility[0], 0x80) << c.what;  // never itself
  }
  RivalWorld w;
  w.rival().cash = 250000;
  // 200 + 200 would not fit the byte, so the sum stops at 255.
  w.a().hostility[1] = 200;
  w.world.ai_assess_threats(0);
  EXPECT_EQ(w.a().hostility[1], 255);
}

}  // namespace
}  // namespace vyr::core
