/*
 * Follows a court case from the docket to its verdict and close, and on to what a conviction does
 * to gangs, bosses and weekly counts. trial() stores a case and a docket entry tied to it by
 * serial, lawyer() gives the accused gang its defence, and step() advances the docket once without
 * the rest of the weekly run. Tests that check effects on the whole world call
 * run_weekly_justice() instead, and the verdict arithmetic is tested by calling roll_verdict()
 * with scripted draws. In this fixture add() returns entity ids.
 */
#include <gtest/gtest.h>

#include "tests/core/law/justice_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// A case in court against the suspects, with a jury of twelve civilians
// whose like toward gang g is `like`, a judge and an attorney of that like,
// and its docket entry in the given state.
std::uint32_t trial(JusticeWorld& t, const std::vector<std::uint32_t>& suspects, std::int32_t value, int g,
                    std::uint8_t like, std::uint8_t state, std::uint8_t countdown) {
  CrimeCase c;
  // Callers get this serial and not a reference, because the case is copied into a vector whose
  // elements move when it grows.
  c.id = static_cast<std::uint32_t>(t.j().next_case_serial++);
  c.kind = 5;
  c.stage = case_status::kInCourt;
  c.evidence = value;
  c.suspects = suspects;
  for (int k = 0; k < 12; ++k) {
    const std::uint32_t juror = t.add(-1, 16);
    t.at(juror).like[g] = like;
    c.jury.push_back(juror);
  }
  c.judge = t.add(-1, 21);
  c.attorney = t.add(-1, 22);
  t.at(c.attorney).like[g] = like;
  t.at(c.attorney).stats[kSkillStealth] = 0;
  t.j().cases.push_back(c);
  DocketEntry d;
  d.state = state;
  d.countdown = countdown;
  d.police_case = 1;
  // The serial is the entry's link to its case; an entry whose serial is not in the register is
  // voided.
  d.case_serial = c.id;
  t.j().docket.push_back(d);
  return c.id;
}

// The accused gang's lawyer, sharp enough to lose every case of value 50.
void lawyer(JusticeWorld& t, int g, std::uint8_t intelligence) {
  const std::uint32_t id = t.add(g, 27);
  t.at(id).alertness = intelligence;
  t.w.gangs[static_cast<std::size_t>(g)].lawyer_id = id;
}

JusticeWeekReport step(JusticeWorld& t) {
  // A new report for each step, so the counts a test reads belong to that step alone.
  JusticeWeekReport r;
  t.j().hold_trials(t.store(), t.w.gangs, r, *t.w.rng);
  return r;
}

// With no suspect captive, the first step voids the case at once without waiting out the countdown
// of 4. The entry stays on the docket as closing, and two more steps remove it and set the case to
// removed. The suspects go free and count as neither convicted nor acquitted.
TEST(Trials, NobodyHeldVoidsTheCase) {
  JusticeWorld t;
  const std::uint32_t p = t.add(1, 29), q = t.add(1, 29);
  const std::uint32_t s = trial(t, {p, q}, 50, 1, 128, DocketEntry::kAwaiting, 4);
  const JusticeWeekReport r = step(t);
  EXPECT_EQ(t.j().docket[0].state, DocketEntry::kClosing);
  EXPECT_EQ(t.j().docket[0].verdict, DocketEntry::kVoid);
  EXPECT_EQ(t.j().find_case(s)->stage, case_status::kTrialOver);
  const std::vector<JusticeEvent> voided{{JusticeEvent::kVerdict, 0, 0, DocketEntry::kVoid, s, 0}};
  EXPECT_EQ(t.j().week_events, voided);
  step(t);
  step(t);  // the close takes two steps
  EXPECT_EQ(t.j().week_events, voided);  // listed once, when it closed
  EXPECT_TRUE(t.j().docket.empty());
  EXPECT_EQ(t.j().find_case(s)->stage, case_status::kRemoved);
  EXPECT_EQ(r.convicted + r.acquitted, 0);
  EXPECT_EQ(t.at(p).alive, 1);
}

// The first step only moves the entry from awaiting to on trial and leaves the countdown at 4.
// Three more steps bring no verdict, and the fourth, which uses up the countdown, does. Tests that
// start on trial with a countdown of 1 therefore get their verdict in a single step.
TEST(Trials, AllHeldGoToTrialAtOnceAndTheVerdictComesFourStepsLater) {
  JusticeWorld t;
  std::vector<std::uint32_t> suspects;
  for (int k = 0; k < 4; ++k) {
    suspects.push_back(t.add(1, 29));
    t.at(suspects.back()).captive_flag = 1;
  }
  lawyer(t, 1, 200);
  const std::uint32_t s = trial(t, suspects, 50, 1, 128, DocketEntry::kAwaiting, 4);
  step(t);
  EXPECT_EQ(t.j().docket[0].state, DocketEntry::kOnTrial);
  EXPECT_EQ(t.j().docket[0].countdown, 4);
  for (int k = 0; k < 3; ++k) step(t);
  EXPECT_EQ(t.j().docket[0].verdict, 0);
  const JusticeWeekReport r = step(t);
  EXPECT_EQ(t.j().docket[0].verdict, DocketEntry::kGuilty);
  EXPECT_EQ(t.j().find_case(s)->stage, case_status::kTrialOver);
  EXPECT_EQ(t.j().week_events,
            (std::vector<JusticeEvent>{{JusticeEvent::kVerdict, 0, 0, DocketEntry::kGuilty, s, 0}}));
  EXPECT_EQ(r.convicted, 4);
  EXPECT_EQ(r.convicts, suspects);
  for (const std::uint32_t id : suspects) {
    EXPECT_EQ(t.at(id).in_prison, 1);
    EXPECT_EQ(t.at(id).held, 1);  // held men go into custody
    EXPECT_EQ(t.at(id).captive_flag, 0);
  }
  // The first of the two closing steps; the convicts are removed in the second, whose report is
  // the one kept.
  step(t);
  const JusticeWeekReport close = step(t);
  EXPECT_EQ(close.removed, 4);
  EXPECT_TRUE(close.taken_out.empty());  // all were in custody
  EXPECT_EQ(t.at(suspects[0]).alive, 0);
  EXPECT_EQ(t.at(suspects[0]).held, 0);
}

// With one suspect held and one at large, the case is neither voided nor tried at once: the held
// man is pressed first. Because he talks, the trial is postponed and the man at large becomes
// wanted.
TEST(Trials, AHeldSuspectWhoTalksPostponesTheTrial) {
  JusticeWorld t;
  const std::uint32_t talker = t.add(1, 29), away = t.add(1, 29);
  t.at(talker).captive_flag = 1;
  t.at(talker).nerve = 100;  // 12 < 0 + 16: he talks
  const std::uint32_t s = trial(t, {talker, away}, 50, 1, 128, DocketEntry::kAwaiting, 4);
  t.j().find_case(s)->strength = -1;
  const JusticeWeekReport r = step(t);
  EXPECT_EQ(r.postponed, 1);
  EXPECT_EQ(t.j().docket[0].state, DocketEntry::kPostponed);
  EXPECT_EQ(t.at(away).wanted, 1);
  // With his nerve raised from 100 to 255 the same held man gives nothing away, so pressing him
  // returns false.
  t.at(talker).nerve = 255;
  EXPECT_FALSE(t.j().press_held_suspects(*t.j().find_case(s), t.store()));
}

TEST(Trials, VerdictArithmetic) {
  JusticeWorld t;
  const std::uint32_t p = t.add(1, 29);
  lawyer(t, 1, 200);
  const std::uint32_t guilty = trial(t, {p}, 50, 1, 128, DocketEntry::kOnTrial, 1);
  t.at(t.j().find_case(guilty)->attorney).stats[kSkillStealth] = 0;
  // e = 128 + 100 + 256 + 0 = 484; the roll is at most 65 + 255 + 100 = 420.
  ScriptedRng high({65});
  EXPECT_EQ(t.j().roll_verdict(t.j().docket[0], *t.j().find_case(guilty), t.store(), &t.w.gangs, high),
            DocketEntry::kGuilty);
  EXPECT_EQ(high.draws(), 1u);

  JusticeWorld u;
  const std::uint32_t q = u.add(1, 29);
  const std::uint32_t free = trial(u, {q}, 0, 1, 0, DocketEntry::kOnTrial, 1);
  // The lowest draws possible, yet with no evidence and no like toward the gang the verdict is
  // still an acquittal.
  ScriptedRng low({0, 0});
  EXPECT_EQ(u.j().roll_verdict(u.j().docket[0], *u.j().find_case(free), u.store(), &u.w.gangs, low),
            DocketEntry::kAcquitted);
  EXPECT_EQ(low.draws(), 2u);  // no lawyer: the draw over 40, then over 66
  // Without jurors the same entry and case give a void verdict instead of an acquittal.
  u.j().find_case(free)->jury.clear();
  EXPECT_EQ(u.j().roll_verdict(u.j().docket[0], *u.j().find_case(free), u.store(), &u.w.gangs, low),
            DocketEntry::kVoid);
}

// The boss is marked as in prison but is left out of the convicts and the leader count, and after
// the close he is alive and still in his gang. The hood was never captive, so when the close
// removes him he is listed in taken_out, unlike convicts already in custody.
TEST(Trials, AComputerLeaderIsOnlyMarked) {
  JusticeWorld t;
  const std::uint32_t boss = t.add_boss(1), hood = t.add(1, 29);
  t.at(boss).captive_flag = 1;
  lawyer(t, 1, 200);
  trial(t, {boss, hood}, 50, 1, 128, DocketEntry::kOnTrial, 1);
  const JusticeWeekReport r = step(t);
  EXPECT_EQ(r.leader_convicted, 0);
  EXPECT_EQ(t.at(boss).in_prison, 1);
  EXPECT_EQ(r.convicts, std::vector<std::uint32_t>{hood});
  step(t);
  const JusticeWeekReport close = step(t);
  EXPECT_EQ(t.at(boss).alive, 1);
  EXPECT_EQ(t.at(boss).gang, 1);
  EXPECT_EQ(t.at(hood).alive, 0);
  EXPECT_EQ(close.taken_out, std::vector<std::uint32_t>{hood});  // he was at large
}

TEST(Trials, TheHumanLeadersConvictionEndsTheGame) {
  JusticeWorld t;
  const std::uint32_t boss = t.add_boss(0);
  t.at(boss).captive_flag = 1;
  t.w.human_boss_id = boss;
  t.w.gangs[0].cash = 5000;
  // Without this rival the first check below could report a victory instead of 0, and the later
  // outcome would not be shown to come from the conviction.
  t.w.gangs[1].stance[0] = 2;  // a hostile active rival: no peace victory
  lawyer(t, 0, 200);
  trial(t, {boss}, 50, 0, 128, DocketEntry::kOnTrial, 1);
  EXPECT_EQ(t.w.check_outcome(), 0);
  t.w.run_weekly_justice();
  EXPECT_EQ(t.w.boss_convicted[0], 1);
  const std::uint8_t outcome = t.w.check_outcome();
  // Either ending is accepted. The value is widened to int because a std::uint8_t would be printed
  // as a character.
  EXPECT_TRUE(outcome == 10 || outcome == 11) << int{outcome};
}

TEST(Trials, TheWeeklyRunTakesConvictsOutOfTheirGangAndCountsThem) {
  JusticeWorld t;
  const std::uint32_t hood = t.add(1, 29);
  t.at(hood).captive_flag = 1;
  t.w.street_pool = {hood};
  lawyer(t, 1, 200);
  const std::uint32_t serial = trial(t, {hood}, 50, 1, 128, DocketEntry::kOnTrial, 1);
  t.w.week_stats.total_convictions = 5;
  // The run must clear this entry before it adds its own, so only the new serial may be left
  // afterwards.
  t.j().week_events = {{JusticeEvent::kVerdict, 0, 0, DocketEntry::kGuilty, 77, 0}};  // last week's
  t.w.run_weekly_justice();
  EXPECT_EQ(t.j().week_events,
            (std::vector<JusticeEvent>{{JusticeEvent::kVerdict, 0, 0, DocketEntry::kGuilty, serial, 0}}));
  EXPECT_EQ(t.at(hood).gang, -1);
  EXPECT_EQ(t.at(hood).in_prison, 1);
  EXPECT_TRUE(t.w.street_pool.empty());
  // The weekly figure counts this run alone, while the total goes on from the 5 set above.
  EXPECT_EQ(t.w.week_stats.convictions, 1u);
  EXPECT_EQ(t.w.week_stats.total_convictions, 6u);
}

TEST(Trials, InformerConvictsBookAPendingCharge) {
  JusticeWorld t;
  const std::uint32_t p = t.add(1, 29);
  t.at(p).captive_flag = 1;
  t.at(p).nerve = 10;
  lawyer(t, 1, 200);
  const std::uint32_t s = trial(t, {p}, 50, 1, 128, DocketEntry::kOnTrial, 1);
  t.j().find_case(s)->kind = 41;
  // The sum is 110, so 111 passes by the smallest possible margin.
  t.at(t.j().find_case(s)->attorney).stats[kSkillStealth] = 111;  // 100 + 10 < 111
  const JusticeWeekReport r = step(t);
  ASSERT_EQ(t.j().docket[0].verdict, DocketEntry::kGuilty);
  EXPECT_EQ(r.informer_charges, 1);
  // The charge is booked under the convict's gang, 1, and takes over the kind and the evidence
  // value of the case.
  EXPECT_EQ(t.j().pending_charges[1].kind, 41);
  EXPECT_EQ(t.j().pending_charges[1].value, 50);
}

// With no case to close, the entry needs one step less than a voided case: the first step marks it
// void and the second removes it.
TEST(Trials, AnEntryWhoseCaseLeftTheRegisterIsVoidedOnceThenGone) {
  JusticeWorld t;
  DocketEntry orphan;
  orphan.case_serial = 40;
  t.j().docket = {orphan};
  step(t);
  ASSERT_EQ(t.j().docket.size(), 1u);
  EXPECT_EQ(t.j().docket[0].verdict, DocketEntry::kVoid);
  step(t);
  EXPECT_TRUE(t.j().docket.empty());
}

}  // namespace
}  // namespace vyr::core
