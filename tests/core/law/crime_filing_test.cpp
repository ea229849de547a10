/*
 * Files crimes through file_crime and report_crime and frees a prisoner through release_held, then
 * reads the results back from the justice state of a JusticeWorld. A filing returns the new case's
 * serial, or 0 when it is refused, and find_case turns that serial into the case. Culprits go in
 * as store indices, victims and suspects as entity ids, which is why entity_index wraps the one
 * and not the other. A filing also writes to persons and weekly counters, so notoriety, assault
 * counts and witness totals are checked besides the case itself.
 */
#include <gtest/gtest.h>

#include "tests/core/law/justice_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

TEST(FileCrime, Refusals) {
  JusticeWorld t;
  const std::uint32_t p = t.add(0, 29), lieutenant = t.add(1, 28), hood = t.add(1, 29), follower = t.add(0, 29);
  t.store().set_leader_id(t.at(follower), p);
  const auto file = [&](int kind, std::uint64_t culprit, std::uint32_t victim) {
    return t.j().file_crime(kind, t.store(), culprit, victim, 3, 3, nullptr, t.w.rng.get());
  };
  // Kinds 18 and 27 are refused against a lieutenant (28). Further down kind 18 passes against a
  // 29 and kind 20 passes against the same lieutenant, so the refusal depends on kind and victim
  // together.
  EXPECT_EQ(file(18, entity_index(p), lieutenant), 0u);
  EXPECT_EQ(file(27, entity_index(p), lieutenant), 0u);
  EXPECT_EQ(file(5, 99, hood), 0u);                      // beyond the store
  EXPECT_EQ(file(5, entity_index(p), p), 0u);            // himself
  EXPECT_EQ(file(5, entity_index(p), follower), 0u);     // his own follower
  EXPECT_TRUE(t.j().cases.empty());
  EXPECT_EQ(file(18, entity_index(p), hood), 1u);
  EXPECT_EQ(file(20, entity_index(p), lieutenant), 2u);
  // Five refusals came first, yet the serials are 1 and 2 and the count is 2: a refused filing
  // uses up neither.
  EXPECT_EQ(t.j().filed_this_week, 2);
}

TEST(FileCrime, TheNewCaseAndViolentCounts) {
  JusticeWorld t;
  t.crime(23, 40, 1, 0);
  const std::uint32_t p = t.add(1, 29), boss = t.add(1, 31), loner = t.add(-1, 29);
  const std::uint32_t s = t.j().file_crime(23, t.store(), entity_index(p), 0, 7, 8, nullptr, t.w.rng.get());
  // c is read in full before the next filing, which adds a case and could move the ones already
  // stored.
  const CrimeCase& c = *t.j().find_case(s);
  EXPECT_EQ(c.stage, case_status::kFiled);
  EXPECT_EQ(c.evidence, 40);
  EXPECT_EQ(c.weeks_left, 4);  // a zero window reads as 4
  EXPECT_EQ(c.suspect_gang, 1);
  EXPECT_EQ(c.x, 7);
  EXPECT_EQ(c.freshness, 2);
  EXPECT_EQ(c.strength, -1);
  t.j().file_crime(23, t.store(), entity_index(boss), 0, 7, 8, nullptr, t.w.rng.get());
  const std::uint32_t s3 = t.j().file_crime(22, t.store(), entity_index(p), 0, 7, 8, nullptr, t.w.rng.get());
  const std::uint32_t s4 = t.j().file_crime(28, t.store(), entity_index(loner), 0, 7, 8, nullptr, t.w.rng.get());
  // Four filings leave one count for gang 1: kind 23 by p. The boss's kind 23 and p's kind 22 are
  // passed over, and the loner has no gang to count for.
  EXPECT_EQ(t.j().justice_counter[1], 1);  // bosses and kind 22 do not count
  // A person of gang -1 is recorded on the case as gang 15.
  EXPECT_EQ(t.j().find_case(s4)->suspect_gang, 15);
  EXPECT_EQ(s3 + 1, s4);
}

TEST(FileCrime, GanglessPerpetratorIsSeenByEveryCivilianThenThinned) {
  JusticeWorld t;
  t.crime(5, 100);
  const std::uint32_t p = t.add(-1, 29, 10, 10);
  // With stealth 0 the stealth thinning removes nobody, so the two witnesses lost below are lost
  // to the later step.
  t.at(p).stats[kSkillStealth] = 0;
  t.civilians(8, 12, 14);  // four cells away: inside the radius of 5 without a map
  t.civilians(2, 16, 10);  // six away
  // Without a script the generator yields zeros, which makes the thinning repeatable.
  ScriptedRng rng;
  const std::uint32_t s = t.j().file_crime(5, t.store(), entity_index(p), 0, 10, 10, nullptr, &rng);
  const CrimeCase& c = *t.j().find_case(s);
  // Six witnesses (100 -> 125 -> 156 -> 195 -> 243 -> 303 -> 378), then two
  // dropped (378 -> 303 -> 243), the first in the list each time.
  EXPECT_EQ(c.witnesses, (std::vector<std::uint32_t>{p + 3, p + 4, p + 5, p + 6}));
  // The figures fit a quarter added per witness and a fifth taken off per removal, both rounded
  // down: 125 + 31 = 156 going up, 378 - 75 = 303 coming down. Because of the rounding, the order
  // of the steps matters to the last digit.
  EXPECT_EQ(c.evidence, 243);
  // Four witnesses remain but the counter is 1: it counts witnessed cases, not witnesses.
  EXPECT_EQ(t.j().witnessed_this_week, 1);
}

TEST(FileCrime, StealthThinsTheWitnessesFirst) {
  JusticeWorld t;
  t.crime(5, 100);
  const std::uint32_t p = t.add(-1, 29, 10, 10);
  t.at(p).stats[kSkillStealth] = 255;  // 4 x 255 / 64 = 15 removals: all
  t.civilians(4, 10, 10);
  const std::uint32_t s = t.j().file_crime(5, t.store(), entity_index(p), 0, 10, 10, nullptr, t.w.rng.get());
  EXPECT_TRUE(t.j().find_case(s)->witnesses.empty());
  // A case whose witnesses were all removed does not count as witnessed, although four people
  // stood on the spot.
  EXPECT_EQ(t.j().witnessed_this_week, 0);
}

TEST(FileCrime, WitnessHashTakesItsBarFromTheConstants) {
  JusticeWorld t;
  // The culprit belongs to a gang this time, so a civilian must pass the hash test to become a
  // witness; a gangless one is seen without it.
  const std::uint32_t p = t.add(0, 29, 10, 10);
  t.at(p).stats[kSkillStealth] = 0;
  t.civilians(4, 10, 10);
  // The table needs 128 entries for index 127, the bar, to exist. Between the two filings only
  // that entry changes, so the jump from no witnesses to four is due to it alone.
  t.w.tuning_values.assign(128, 0);
  t.w.tuning_values[38] = 130;
  t.w.tuning_values[12] = 100;
  t.w.tuning_values[127] = 1000;  // no hash reaches it
  std::uint32_t s = t.j().file_crime(5, t.store(), entity_index(p), 0, 10, 10, nullptr, t.w.rng.get());
  EXPECT_TRUE(t.j().find_case(s)->witnesses.empty());
  t.w.tuning_values[127] = -1000;  // every hash passes
  s = t.j().file_crime(5, t.store(), entity_index(p), 0, 10, 10, nullptr, t.w.rng.get());
  EXPECT_EQ(t.j().find_case(s)->witnesses.size(), 4u);
}

TEST(FileCrime, NotorietyAndThePoliceVictim) {
  JusticeWorld t;
  t.crime(26, 60);
  // Kind 25 carries 59 and leaves notoriety at 0, while kind 26 with 60 raises it; the two values
  // sit on either side of the step.
  t.crime(25, 59);
  const std::uint32_t p = t.add(0, 29), f = t.add(0, 29), stranger = t.add(1, 29), cop = t.add(-1, 17);
  t.store().set_leader_id(t.at(f), p);
  t.store().set_leader_id(t.at(stranger), p);  // not of his gang
  // The low five bits hold the count and the upper three hold something else that must survive.
  // Over the two filings 31 grows by 2 to 33, which wraps to 1 with 0xE0 intact; the follower goes
  // from 0 to 2.
  t.at(p).police_assaults = 0xE0 | 31;  // the count wraps within its five bits
  t.j().file_crime(25, t.store(), entity_index(p), cop, 0, 0, nullptr, t.w.rng.get());
  EXPECT_EQ(t.at(p).notoriety, 0);
  const std::uint32_t s = t.j().file_crime(26, t.store(), entity_index(p), cop, 0, 0, nullptr, t.w.rng.get());
  EXPECT_EQ(t.j().find_case(s)->police_victim, 1);
  // Naming p as leader is not enough to become a suspect: the stranger does so too, but his gang
  // differs.
  EXPECT_EQ(t.j().find_case(s)->suspects, (std::vector<std::uint32_t>{p, f}));
  EXPECT_EQ(t.at(p).notoriety, 30);
  EXPECT_EQ(t.at(f).notoriety, 30);
  EXPECT_EQ(t.at(stranger).notoriety, 0);
  EXPECT_EQ(t.at(p).police_assaults, 0xE0 | 1);
  EXPECT_EQ(t.at(f).police_assault_count(), 2);

  struct Case {
    std::uint8_t victim_kind;
    std::uint16_t bonus;
  };
  // The gain depends on the victim. Out of 60 points, victims 29 and 31 give a tenth (6), 30 and
  // 16 give all 60, and the policeman above gave half (30).
  for (const Case& c : {Case{29, 6}, Case{31, 6}, Case{30, 60}, Case{16, 60}}) {
    // A fresh world for each row keeps notoriety from adding up across rows.
    JusticeWorld u;
    u.crime(26, 60);
    const std::uint32_t q = u.add(0, 29), v = u.add(1, c.victim_kind);
    u.j().file_crime(26, u.store(), entity_index(q), v, 0, 0, nullptr, u.w.rng.get());
    EXPECT_EQ(u.at(q).notoriety, c.bonus) << int{c.victim_kind};
  }
}

TEST(FileCrime, TenSuspectsAtMost) {
  JusticeWorld t;
  const std::uint32_t p = t.add(0, 28);
  std::vector<std::uint32_t> followers;
  for (int k = 0; k < 12; ++k) {
    followers.push_back(t.add(0, 29));
    t.store().set_leader_id(t.at(followers.back()), p);
  }
  // A dead follower is skipped without using a place. The list is the culprit, followers 0 and 1,
  // then 3 to 9, which makes ten; followers 10 and 11 no longer fit.
  t.at(followers[2]).alive = 0;
  const std::uint32_t s = t.j().file_crime(5, t.store(), entity_index(p), 0, 0, 0, nullptr, t.w.rng.get());
  std::vector<std::uint32_t> expected = {p, followers[0], followers[1]};
  for (int k = 3; k < 10; ++k) expected.push_back(followers[k]);
  EXPECT_EQ(t.j().find_case(s)->suspects, expected);
}

TEST(ReportCrime, WeighsUpAndMarksTheCase) {
  JusticeWorld t;
  t.crime(41, 10);
  const std::uint32_t p = t.add(0, 27);
  const std::uint32_t s = t.j().report_crime(41, t.store(), entity_index(p), 0, 0, 0, nullptr, t.w.rng.get());
  // A report adds half to the evidence of a plain filing: 10 becomes 15.
  EXPECT_EQ(t.j().find_case(s)->evidence, 15);
  EXPECT_EQ(t.j().find_case(s)->report_mark, 1);
  // The refusal of the underlying filing comes through as 0; index 99 lies beyond the store.
  EXPECT_EQ(t.j().report_crime(41, t.store(), 99, 0, 0, 0, nullptr, t.w.rng.get()), 0u);
}

TEST(ReleaseHeld, SplitsAnInvestigatedCase) {
  JusticeWorld t;
  const std::uint32_t r = t.add(-1, 29), mate = t.add(0, 29), other = t.add(1, 29);
  CrimeCase& c = t.filed(5, entity_index(r), case_status::kInvestigating);
  // The released man stands in the middle, so the check on the kept case also shows that the
  // others keep their order.
  c.suspects = {mate, r, other};
  c.evidence = 70;
  c.strength = 90;
  c.investigator = 4;
  // The id is copied out before the call, since the split adds a case and c may no longer be valid
  // afterwards.
  const std::uint32_t first = c.id;
  const std::vector<std::uint32_t> out = t.j().release_held(r, 0, t.store());
  ASSERT_EQ(t.j().cases.size(), 2u);
  const CrimeCase& kept = t.j().cases[0];
  const CrimeCase& split = t.j().cases[1];
  EXPECT_EQ(kept.suspects, (std::vector<std::uint32_t>{mate, other}));
  EXPECT_EQ(split.stage, case_status::kTrialOver);
  EXPECT_EQ(split.suspects, (std::vector<std::uint32_t>{r}));
  EXPECT_NE(split.id, first);
  EXPECT_EQ(split.evidence, 70);
  // The split case inherits the evidence but not the progress: strength returns to -1 and the
  // investigator to 0. Its gang is the one passed to release_held, not the released man's own.
  EXPECT_EQ(split.strength, -1);
  EXPECT_EQ(split.investigator, 0u);
  EXPECT_EQ(split.suspect_gang, 0);
  ASSERT_EQ(t.j().docket.size(), 1u);
  EXPECT_EQ(t.j().docket[0].case_serial, split.id);
  EXPECT_EQ(t.j().docket[0].state, DocketEntry::kClosing);
  EXPECT_EQ(t.j().docket[0].verdict, DocketEntry::kGuilty);
  // Suspects of the given gang become wanted; the released man is of none.
  EXPECT_EQ(t.at(mate).wanted, 1);
  EXPECT_EQ(t.at(other).wanted, 0);
  EXPECT_TRUE(out.empty());
}

TEST(ReleaseHeld, ACaseInCourtClosesAndListsItsGangSuspects) {
  JusticeWorld t;
  const std::uint32_t r = t.add(-1, 26), mate = t.add(0, 29), stranger = t.add(-1, 29);
  CrimeCase& c = t.filed(37, entity_index(r), case_status::kInCourt);
  c.suspects = {r, mate, stranger};
  // The entry carries c.id, which ties it to the case. As the case is already in court, the
  // release closes this entry and splits nothing off.
  t.j().docket.push_back({DocketEntry::kOnTrial, 3, 1, 0, c.id, 0});
  const std::vector<std::uint32_t> out = t.j().release_held(r, 15, t.store());
  EXPECT_EQ(t.j().cases.size(), 1u);
  EXPECT_EQ(t.j().cases[0].stage, case_status::kTrialOver);
  EXPECT_EQ(t.j().docket[0].state, DocketEntry::kClosing);
  EXPECT_EQ(t.j().docket[0].verdict, DocketEntry::kGuilty);
  // Only the in-court release lists suspects. The mate has a gang and is returned; the stranger's
  // gang -1 equals the given 15, so he becomes wanted instead.
  EXPECT_EQ(out, std::vector<std::uint32_t>{mate});
  EXPECT_EQ(t.at(stranger).wanted, 1);  // gang value 15, as given
  EXPECT_TRUE(t.j().release_held(99, 15, t.store()).empty());
}

}  // namespace
}  // namespace vyr::core
