// Going straight, entering the race and the stances between gangs.
#include <gtest/gtest.h>

#include <string>

#include "core/orders/order_system.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/core/law/justice_fixture.h"

namespace vyr::core {
namespace {

// A refusal is a C string, and null can mean that nothing is refused. Building a std::string from
// null is undefined, so null becomes the empty text here.
std::string text(const char* s) { return s == nullptr ? "" : s; }

// Both gangs start with a lawyer and 300000 in cash, above the 250000 required, so going straight
// is open to them and a test can take away one condition at a time.
struct StraightWorld : JusticeWorld {
  std::uint32_t lawyer = 0;
  StraightWorld() {
    lawyer = add(1, 27);
    w.gangs[1].lawyer_id = lawyer;
    w.gangs[1].cash = 300000;
    w.gangs[0].lawyer_id = add(0, 27);
    w.gangs[0].cash = 300000;
    test::install_map(w, test::blank_map(2, 2));
  }
  // Gang 1 sets up premises of the type on a lot, as its men do.
  bool set_up(std::uint32_t x, std::uint32_t y, int type) {
    // The model is created on first use and kept after that, so a second business joins the same
    // economy. The result is false when the business is refused, and callers assert on it.
    if (!w.economic_model) w.economic_model = std::make_unique<EconomyModel>(test::small_economy());
    test::make_lot(*w.map, x, y);
    return w.set_up_business(static_cast<int>(x), static_cast<int>(y), type, 1, 0, -1, -1, w.entities.size());
  }
};

// The blocker codes are 0 for none, 1 for a dead lawyer, 2 for one led away or held, 3 for worth,
// 4 for court cases and 5 for illegal businesses. Codes 1 and 2 share one text but differ for the
// order.
TEST(GoStraight, EachBlockerWithItsText) {
  StraightWorld t;
  EXPECT_EQ(t.w.go_straight_blocker(1), 0);
  EXPECT_EQ(text(t.w.go_straight_refusal(1)), "");
  EXPECT_EQ(text(t.w.go_straight_refusal(4)), "No such gang.");

  t.at(t.lawyer).captive_flag = 1;  // led away
  EXPECT_EQ(t.w.go_straight_blocker(1), 2);
  EXPECT_EQ(text(t.w.go_straight_refusal(1)), "Needs a lawyer.");
  t.at(t.lawyer).captive_flag = 0;
  t.at(t.lawyer).held = 1;  // in custody
  EXPECT_EQ(t.w.go_straight_blocker(1), 2);
  t.at(t.lawyer).held = 0;

  t.w.gangs[1].cash = 200000;
  EXPECT_EQ(t.w.go_straight_blocker(1), 3);
  EXPECT_EQ(text(t.w.go_straight_refusal(1)), "Needs $250,000 assets.");
  // Cash stays at 200000, so the armoury has to supply the missing 50000.
  t.w.armoury[1][0] = 100000;  // worth, not cash, is tested
  ASSERT_GE(t.w.gang_worth(1), 250000);
  EXPECT_EQ(t.w.go_straight_blocker(1), 0);

  CrimeCase& c = t.filed(3, entity_index(t.lawyer), 4);
  EXPECT_EQ(t.w.go_straight_blocker(1), 4);
  EXPECT_EQ(text(t.w.go_straight_refusal(1)), "Open court cases.");
  // Stage 8 no longer counts as open, while stage 4 did.
  c.stage = 8;
  EXPECT_EQ(t.w.go_straight_blocker(1), 0);
  c.stage = 5;
  c.jurisdiction = 1;  // the F.B.I.'s cases do not count
  EXPECT_EQ(t.w.go_straight_blocker(1), 0);

  ASSERT_TRUE(t.set_up(1, 1, 10));  // an Office alone is legal
  EXPECT_EQ(t.w.go_straight_blocker(1), 0);
  ASSERT_TRUE(t.set_up(3, 1, 2));
  EXPECT_EQ(t.w.go_straight_blocker(1), 5);
  EXPECT_EQ(text(t.w.go_straight_refusal(1)), "Illegal businesses open.");
  // The order reports its own negative codes: -11 for illegal businesses, and -7 below for too
  // little worth.
  EXPECT_EQ(t.w.order_blocker(1, order_kind::kGoStraight, 0), -11);
  ASSERT_TRUE(t.w.close_business(3, 1));
  EXPECT_EQ(t.w.go_straight_blocker(1), 0);

  t.w.gangs[1].cash = 0;
  t.w.armoury[1][0] = 0;
  EXPECT_EQ(t.w.order_blocker(1, order_kind::kGoStraight, 0), -7);
  t.at(t.lawyer).alive = 0;
  // Worth is gone as well, yet the answer is 1: the lawyer is tested first. As the order lets code
  // 1 through, a dead lawyer also hides the missing money from it.
  EXPECT_EQ(t.w.go_straight_blocker(1), 1);
  EXPECT_EQ(text(t.w.go_straight_refusal(1)), "Needs a lawyer.");
  EXPECT_EQ(t.w.order_blocker(1, order_kind::kGoStraight, 0), 0) << "no lawyer does not block the order";
}

TEST(GoStraight, TheCommandSetsTheFlagOnceAndTheRivalsTurnAggressive) {
  StraightWorld t;
  t.w.gangs.push_back(test::gang_at(30, 30));
  // The matrix needs one entry per pair of gangs, 3 x 3 = 9, with row times 3 plus column as the
  // index.
  t.w.stance_matrix.assign(9, 0);
  ASSERT_TRUE(t.w.go_straight_now(0));
  EXPECT_EQ(t.w.city_hall.go_straight[0], 1);
  EXPECT_EQ(t.w.go_straight_count, 1);
  EXPECT_EQ(t.w.gangs[1].stance[0], 3);
  EXPECT_EQ(t.w.gangs[2].stance[0], 3);
  // Entry 3 is row 1, column 0: the rival's view of the gang that went straight.
  EXPECT_EQ(t.w.stance_matrix[1 * 3 + 0], -1);
  EXPECT_EQ(t.w.stance_matrix[0 * 3 + 1], 0) << "only the rival's entry";
  // Already straight: no refusal, and the command succeeds without a second count.
  t.w.gangs[0].cash = 0;
  EXPECT_EQ(text(t.w.go_straight_refusal(0)), "");
  // Set to 2 so that a restart at 1 or a further count would show.
  t.w.go_straight_count = 2;
  EXPECT_TRUE(t.w.go_straight_now(0));
  EXPECT_EQ(t.w.go_straight_count, 2);
  t.w.cancel_go_straight(0);
  EXPECT_EQ(t.w.city_hall.go_straight[0], 0);
  EXPECT_EQ(t.w.go_straight_count, 0);
  // Cancelling put the count back to 0 and ended the waiver, so the empty cash box matters again.
  EXPECT_FALSE(t.w.go_straight_now(0)) << "poor again";
}

TEST(GoStraight, TheWeeklyGateCountsKeepsTheWaiverAndTheLawyerlessGang) {
  StraightWorld t;
  ASSERT_TRUE(t.w.go_straight_now(0));
  t.w.gangs[0].cash = 0;  // the waiver holds while the count is at least 1
  EXPECT_EQ(t.w.go_straight_blocker(0), 0);
  // An open case of the gang makes the next gate fail.
  CrimeCase& c = t.filed(3, entity_index(t.w.gangs[0].lawyer_id), 4);
  t.w.run_go_straight_gate();
  // The count falls back to 1 and not to 0, which is what keeps the waiver of the worth test
  // alive.
  EXPECT_EQ(t.w.go_straight_count, 1) << "failed: restarts at 1";
  EXPECT_EQ(t.w.go_straight_blocker(0), 4);
  c.stage = 9;
  EXPECT_EQ(t.w.go_straight_blocker(0), 0) << "the waiver still holds after a failed gate";
  t.at(t.w.gangs[0].lawyer_id).alive = 0;
  // Two passing gates take the count from 1 to 3, although the gang has neither cash nor a living
  // lawyer.
  t.w.run_go_straight_gate();
  t.w.run_go_straight_gate();
  EXPECT_EQ(t.w.go_straight_count, 3) << "a dead lawyer is not asked";
  EXPECT_EQ(text(t.w.go_straight_refusal(1)), "");
}

TEST(ElectionEntry, RefusalsInOrderAndTheOrderAgrees) {
  StraightWorld t;
  EXPECT_EQ(text(t.w.election_refusal(1)), "No election is being held.");
  EXPECT_EQ(t.w.order_blocker(1, order_kind::kRunForOffice, 0), -9);
  EXPECT_FALSE(t.w.enter_election(1));
  t.w.city_hall.race_week = 2;
  EXPECT_EQ(text(t.w.election_refusal(1)), "Needs 100 blocks.");
  // The table must reach index 121. Once it is filled in, two blocks are enough where 100 were
  // asked for before.
  t.w.tuning_values.assign(122, 0);
  t.w.tuning_values[120] = 2;
  t.w.tuning_values[121] = 1;
  t.w.map->presence_at(0, 0)[1] = 1;
  t.w.map->presence_at(1, 1)[1] = 1;
  // The campaign costs 2 x 58 = 116. One dollar less is refused, and exactly 116 is accepted.
  t.w.gangs[1].cash = 2 * 58 - 1;  // two blocks of land value 58
  EXPECT_EQ(text(t.w.election_refusal(1)), "Can't afford the campaign.");
  EXPECT_EQ(t.w.order_blocker(1, order_kind::kRunForOffice, 0), -7);
  t.w.gangs[1].cash = 2 * 58;
  EXPECT_EQ(text(t.w.election_refusal(1)), "");
  ASSERT_TRUE(t.w.enter_election(1));
  EXPECT_EQ(t.w.city_hall.in_race[1], 1);
  EXPECT_EQ(race_slot_of_gang(t.w.city_hall, 1), 3);
  // Week 5 is too late for newcomers and gang 1 has no cash left, but a gang already in the race
  // is not tested again.
  t.w.city_hall.race_week = 5;
  t.w.gangs[1].cash = 0;
  EXPECT_EQ(text(t.w.election_refusal(1)), "") << "already racing: nothing to refuse";
  EXPECT_TRUE(t.w.enter_election(1));
  EXPECT_EQ(t.w.order_blocker(1, order_kind::kRunForOffice, 0), 0);
  EXPECT_EQ(text(t.w.election_refusal(0)), "Too late to enter this race.");
  EXPECT_EQ(t.w.order_blocker(0, order_kind::kRunForOffice, 0), -1);
  t.w.withdraw_campaign(1);
  EXPECT_EQ(t.w.city_hall.in_race[1], 0);
  EXPECT_EQ(race_slot_of_gang(t.w.city_hall, 1), 0);
}

TEST(Stances, SetStanceWritesTheRelationBothWaysAndOneStance) {
  StraightWorld t;
  t.w.stance_matrix.assign(4, 0);
  t.w.set_gang_stance(0, 1, 4);
  // Stance 4 writes -2 into both mirrored entries, and stance 0 later writes 2 into both.
  EXPECT_EQ(t.w.stance_matrix, (std::vector<std::int8_t>{0, -2, -2, 0}));
  EXPECT_EQ(t.w.gangs[0].stance[1], 4);
  EXPECT_EQ(t.w.gangs[0].stance_weight[1], 22);
  EXPECT_EQ(t.w.gangs[0].stance_start[1], 4);
  EXPECT_EQ(t.w.gangs[1].stance[0], 2) << "the other side's stance is its own";
  t.w.set_gang_stance(1, 0, 0);
  EXPECT_EQ(t.w.stance_matrix, (std::vector<std::int8_t>{0, 2, 2, 0}));
  EXPECT_EQ(t.w.gangs[1].stance_weight[0], 2);
  t.w.stance_matrix.assign(9, 0);  // the wrong size: War writes nothing
  t.w.set_gang_stance(0, 1, 4);
  EXPECT_EQ(t.w.gangs[0].stance[1], 4) << "unchanged from before";
  // With the matrix of the wrong size stance 1 is still stored and only the relation is skipped,
  // whereas stance 4 is dropped altogether.
  t.w.set_gang_stance(0, 1, 1);
  EXPECT_EQ(t.w.gangs[0].stance[1], 1);
  EXPECT_EQ(t.w.stance_matrix, std::vector<std::int8_t>(9, 0));
  // A stance towards oneself and the value 5 are both ignored, so the earlier 1 stays.
  t.w.set_gang_stance(0, 0, 3);
  t.w.set_gang_stance(0, 1, 5);
  EXPECT_EQ(t.w.gangs[0].stance[1], 1);
}

TEST(TaxEvasion, OnlyALiveAccountantOfTheGangTakesTheSwitch) {
  StraightWorld t;
  const std::uint32_t acc = t.add(1, 26);
  t.w.gangs[1].accountant_id = acc;
  t.w.set_tax_evasion(1, 1);
  EXPECT_EQ(t.at(acc).evades_tax, 1);
  // The gang still names him as its accountant, but his own gang no longer agrees, so the switch
  // stays as it was.
  t.at(acc).gang = 0;
  t.w.set_tax_evasion(1, 0);
  EXPECT_EQ(t.at(acc).evades_tax, 1);
}

}  // namespace
}  // namespace vyr::core
