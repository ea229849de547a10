/*
 * Takes the F.B.I.'s weekly work step by step: tax suspicion raises a gang's heat, high heat books
 * a pending charge, and the charge becomes a solved case once the boss is free. Further tests
 * cover accountants' books, the start and solving of F.B.I. cases, the sweep for wanted men and
 * the review of prisoners. The steps share the justice state, the persons' flags and a
 * JusticeWeekReport that collects the counts. Where a step draws random numbers, several tests
 * repeat it over many seeds to show that the result does not hang on the draw.
 */
#include <gtest/gtest.h>

#include "tests/core/law/justice_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// Runs charge_bosses alone with a new report, so the counts returned belong to that one call.
JusticeWeekReport charge(JusticeWorld& t, IRng& rng) {
  JusticeWeekReport r;
  t.j().charge_bosses(t.store(), t.w.gangs, r, rng);
  return r;
}

TEST(TaxSuspicion, RiseFromIllegalIncomeAboveTheWeightedLegal) {
  struct Case {
    std::int32_t opponents;
    std::uint8_t human;
    std::int64_t illegal;
    std::int32_t rise;
  };
  // Legal 1000, no accountant (q = 1, margin 10): d = 16, 10, 8, 10 for the
  // human gang at settings 0..3; 14 for a computer gang at setting 2.
  for (const Case& c : {Case{0, 1, 32000, 20}, Case{1, 1, 32000, 44}, Case{2, 1, 32000, 60}, Case{3, 1, 32000, 44},
                        Case{2, 0, 32000, 24}, Case{1, 0, 32000, 44}, Case{1, 1, 10999, 0}, Case{1, 1, 12000, 4},
                        Case{1, 1, -1, 0}}) {
    JusticeWorld t;
    t.w.gangs[1].human = c.human;
    t.w.gangs[1].heat = 10;
    t.w.economy_week.gang_lanes[1].legal = 1000;
    t.w.economy_week.gang_lanes[1].illegal = c.illegal;
    // The old 99 must vanish: suspicion is set anew each week, while heat keeps its 10 and adds
    // the rise.
    t.j().tax_suspicion[1] = 99;
    EXPECT_EQ(t.j().weekly_tax_suspicion(t.w.gangs, t.w.economy_week.gang_lanes, t.store(), c.opponents), 8);
    EXPECT_EQ(t.j().tax_suspicion[1], c.rise) << c.opponents << " " << int{c.human} << " " << c.illegal;
    EXPECT_EQ(t.w.gangs[1].heat, 10 + c.rise);
  }
}

TEST(TaxSuspicion, AnAccountantRaisesTheMargin) {
  JusticeWorld t;
  const std::uint32_t accountant = t.add(0, 26);
  t.at(accountant).alertness = 150;  // the human gang's: q = 100, margin 21.88
  t.w.gangs[0].accountant_id = accountant;
  t.w.economy_week.gang_lanes[0].legal = 1000;
  // With the plain margin of 10 the same income would give 2 x (25 - 10) = 30.
  t.w.economy_week.gang_lanes[0].illegal = 25000;
  t.j().weekly_tax_suspicion(t.w.gangs, t.w.economy_week.gang_lanes, t.store(), 1);
  EXPECT_EQ(t.j().tax_suspicion[0], 6);  // 2 x (25 - 21.88) = 6.24
}

TEST(TaxSuspicion, HighHeatBooksTheChargeThatTheFbiFilesAgainstAFreeBoss) {
  for (const bool boss_held : {false, true}) {
    JusticeWorld t;
    t.crime(18, 70, 3, 5);
    const std::uint32_t boss = t.add_boss(1);
    t.at(boss).captive_flag = boss_held ? 1 : 0;
    t.w.gangs[1].heat = 201;
    t.j().weekly_tax_suspicion(t.w.gangs, t.w.economy_week.gang_lanes, t.store(), 1);
    EXPECT_EQ(t.j().pending_charges[1].kind, 18);
    EXPECT_EQ(t.j().pending_charges[1].value, 70);
    const JusticeWeekReport r = t.j().run_week(t.store(), t.w.gangs, *t.w.rng);
    if (boss_held) {
      EXPECT_EQ(r.boss_charges, 0);
      // While the boss is held the charge stays booked with its value, so a later week can still
      // file it.
      EXPECT_EQ(t.j().pending_charges[1].value, 70);
      continue;
    }
    EXPECT_EQ(r.boss_charges, 1);
    EXPECT_EQ(t.j().pending_charges[1].value, 0);
    ASSERT_EQ(t.j().cases.size(), 1u);
    const CrimeCase& c = t.j().cases[0];
    EXPECT_EQ(c.kind, 18);
    EXPECT_EQ(c.jurisdiction, 1);
    // The charge enters as an already solved case and skips the investigation.
    EXPECT_EQ(c.stage, case_status::kSolved);
    EXPECT_EQ(c.evidence, 70);
    EXPECT_EQ(c.x, 20);
    EXPECT_EQ(c.suspects, std::vector<std::uint32_t>{boss});
    EXPECT_EQ(t.at(boss).wanted, 1);
  }
}

TEST(FbiSteps, AccountantsBooksAndTheZeal) {
  for (const bool any_positive : {false, true}) {
    JusticeWorld t;
    t.crime(37, 30);
    t.add_boss(1);
    const std::uint32_t accountant = t.add(1, 26);
    t.w.gangs[1].accountant_id = accountant;
    // Zeros and losses fill all sixteen figures, so none counts until figure 3 is overwritten with
    // 1.
    for (std::size_t k = 0; k < 16; ++k) t.at(accountant).set_ledger_figure(k, k % 2 == 0 ? 0 : -50);
    if (any_positive) t.at(accountant).set_ledger_figure(3, 1);
    t.at(accountant).alertness = 255;
    t.j().fbi_zeal = 255;
    charge(t, *t.w.rng);
    // n x 30 + 255 against 127 + 150.
    EXPECT_EQ(t.at(accountant).wanted, any_positive ? 1 : 0);

    // Held and wanted, by the police and by the F.B.I.: his books make a
    // case only with a figure above 0, however high the zeal.
    t.at(accountant).wanted = 1;
    t.at(accountant).held = 1;
    for (int week = 0; week < 3; ++week) {
      JusticeWeekReport r;
      t.j().release_prisoners(t.store(), t.w.gangs, r);
      // He is put on the F.B.I. list for its review and taken off again, so that the police review
      // of the next week starts without him there.
      t.j().fbi_prisoners = {accountant};
      t.j().review_fbi_prisoners(t.store(), t.w.gangs, r);
      t.j().fbi_prisoners.clear();
    }
    // Two reviews a week over three weeks make six cases.
    EXPECT_EQ(t.j().cases.size(), any_positive ? 6u : 0u);
  }
}

TEST(FbiSteps, ZealStartsAFiledCaseInAnyWeek) {
  // Eight seeds must all end alike, which shows that the start does not depend on a lucky draw.
  for (std::uint32_t seed = 0; seed < 8; ++seed) {
    JusticeWorld t;
    const std::uint32_t p = t.add(0, 29);
    CrimeCase& c = t.filed(5, entity_index(p));
    c.jurisdiction = 1;
    c.evidence = 100;
    DefaultRng rng(seed);
    charge(t, rng);
    EXPECT_EQ(t.j().cases[0].stage, case_status::kInvestigating) << seed;
    EXPECT_EQ(t.j().cases[0].strength, 128);
  }
}

TEST(FbiSteps, TheWantedSweep) {
  JusticeWorld t;
  const std::uint32_t known = t.add(0, 29), quiet = t.add(0, 28), violent = t.add(1, 29), boss = t.add_boss(1),
                      civilian = t.add(-1, 16);
  t.at(known).notoriety = 264;
  t.at(quiet).notoriety = 200;
  // The count sits in the low five bits, so 0x20 | 11 means eleven assaults with another bit set
  // beside it.
  t.at(violent).police_assaults = 0x20 | 11;
  t.at(boss).notoriety = 999;
  t.at(civilian).notoriety = 999;
  for (std::uint32_t seed = 0; seed < 6; ++seed) {
    DefaultRng rng(seed);
    const JusticeWeekReport r = charge(t, rng);
    EXPECT_EQ(t.at(known).wanted, 1);
    EXPECT_EQ(t.at(quiet).wanted, 0);
    EXPECT_EQ(t.at(violent).arrest_on_sight, 1);
    EXPECT_EQ(t.at(boss).wanted, 0);  // leaders are left to their charges
    EXPECT_EQ(t.at(civilian).wanted, 0);
    // The world is kept across the seeds. The first sweep marks two men, and later sweeps find
    // them marked already and count nobody.
    EXPECT_EQ(r.newly_wanted, seed == 0 ? 2 : 0);
  }
}

TEST(FbiSteps, TheDetailSolvesAndFrontCasesNeedTheirPremises) {
  JusticeWorld t;
  test::install_map(t.w, test::blank_map(1, 1));
  // The justice state has its own map pointer, which must be set once the map is installed; the
  // detail looks up a front's cell through it.
  t.j().map = t.w.city_map();
  const std::uint32_t p = t.add(0, 29), manager = t.add(1, 28);
  t.at(manager).stats[kSkillBusiness] = 10;
  t.at(manager).stats[kSkillOrganization] = 10;  // bar 200
  CrimeCase plain;
  plain.id = 1;
  plain.kind = 5;
  plain.jurisdiction = 1;
  plain.stage = case_status::kInvestigating;
  plain.strength = 200;
  plain.evidence = 100;  // 255 < 200 + draw + 100
  plain.weeks_left = 3;
  plain.suspects = {p};
  CrimeCase front = plain;
  front.id = 2;
  front.kind = 59;
  // The tax suspicion of the manager's gang decides it: 90 + 100 = 190 would miss the bar of 200,
  // and the rise of 11 brings 201.
  front.strength = 90;
  front.evidence = 100;  // 200 < 90 + 100 + rise 11
  front.x = 2;
  CrimeCase bare = front;
  bare.id = 3;
  bare.x = 3;
  bare.weeks_left = 0;  // no premises: only the time test, and it is out
  t.j().cases = {plain, front, bare};
  t.j().tax_suspicion[1] = 11;
  // The cell matches front.x, while bare.x points at a neighbour that stays empty.
  Cell& cell = *t.w.city_map()->cell_at(2, 0);
  cell.has_premises = 1;
  cell.premises.type = 4;
  cell.manager_id = manager;
  JusticeWeekReport r;
  t.j().run_fbi_detail(t.store(), r, *t.w.rng);
  EXPECT_EQ(t.j().cases[0].stage, case_status::kSolved);
  EXPECT_EQ(t.j().cases[1].stage, case_status::kSolved);
  EXPECT_EQ(t.j().cases[2].stage, case_status::kDropped);
  EXPECT_EQ(r.solved_by_detail, 2);
  EXPECT_EQ(r.dropped, 1);
}

TEST(FbiSteps, PrisonersHeldBookedOrSentHome) {
  JusticeWorld t;
  t.crime(37, 5, 1, 3);
  // The post gives a cell, then a position within it: the accountant ends up at x 9 and the named
  // man at sub_x 30.
  t.j().posts[1] = {9, 8, 30, 31};
  const std::uint32_t accountant = t.add(1, 26), boss = t.add_boss(0), named = t.add(1, 29), loose = t.add(1, 29);
  t.at(accountant).set_ledger_figure(2, 7);
  // All four start with the same flags, so their different ends come from rank, ledger and the
  // case alone.
  for (const std::uint32_t id : {accountant, boss, named, loose}) {
    t.at(id).wanted = 1;
    t.at(id).held = 1;
    t.at(id).captive_flag = 1;
  }
  CrimeCase c;
  c.id = 1;
  c.jurisdiction = 1;
  c.stage = case_status::kFiled;
  c.suspects = {boss, named};
  t.j().cases = {c};
  // Case 1 was put in by hand, so the serial must move past it before the accountant's books open
  // another case.
  t.j().next_case_serial = 2;
  // 99 matches nobody and falls out of both the kept list and the list of prisoners seen.
  t.j().fbi_prisoners = {accountant, boss, named, loose, 99};
  JusticeWeekReport r;
  t.j().review_fbi_prisoners(t.store(), t.w.gangs, r);
  EXPECT_EQ(t.j().fbi_prisoners, (std::vector<std::uint32_t>{accountant, boss, named}));
  EXPECT_EQ(r.fbi_prisoners_seen, (std::vector<std::uint32_t>{accountant, boss, named, loose}));
  EXPECT_EQ(r.books_cases, 1);
  EXPECT_EQ(t.j().cases.back().jurisdiction, 1);
  EXPECT_EQ(t.j().cases.back().evidence, 5);
  EXPECT_EQ(t.at(accountant).x, 9);
  EXPECT_EQ(t.at(boss).held, 0);  // a leader is kept at the holding place, not in custody
  EXPECT_EQ(r.leaders_kept, std::vector<std::uint32_t>{boss});
  EXPECT_EQ(t.at(named).held, 1);
  EXPECT_EQ(t.at(named).sub_x, 30);
  EXPECT_EQ(t.at(loose).wanted, 0);
  EXPECT_EQ(t.at(loose).held, 0);
  EXPECT_EQ(t.at(loose).x, 20);
  EXPECT_EQ(r.released_home, std::vector<std::uint32_t>{loose});
  // The loose man is in no open case and has no books or rank to hold him, so he alone goes home,
  // cleared of wanted and held.
  EXPECT_EQ(r.released, 1);
}

}  // namespace
}  // namespace vyr::core
