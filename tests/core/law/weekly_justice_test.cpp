/*
 * Tests the weekly justice run, both as a whole and phase by phase: police squads working on
 * cases, the release of prisoners, the review of a jurisdiction's cases, and the step from a
 * solved case to court. week() runs the justice system alone, while run_weekly_justice() goes
 * through the world. The phase tests pass in their own report, which keeps adding up if a phase is
 * called twice. The last test runs two weeks in a child process and counts the lines it logs.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/core/law/justice_fixture.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/fresh_child.h"
#include "synth/temp_dir.h"

namespace vyr::core {
namespace {

// One week of the run by itself.
JusticeWeekReport week(JusticeWorld& t) { return t.j().run_week(t.store(), t.w.gangs, *t.w.rng); }

// The prisoner is named by a police case and an FBI case, and an officer is escorting him when the
// week runs. He must end up on the FBI's list, placed at posts[1], with a custody note that gives
// the police case, 5.
TEST(WeeklyJustice, DeliversTheFbiArrestAndKeepsTheNamedPrisoner) {
  test::OrderWorld w;
  const std::size_t cop = w.add(-1, 17, 0, 0), l = w.add(1, 29, 0, 10);
  w.bind();
  JusticeSystem& j = w.world.justice;
  j.posts[1] = {7, 6, 40, 41};
  CrimeCase police, fbi;
  police.id = 5;
  police.stage = case_status::kFiled;
  police.suspects = {entity_id(l)};
  // Copies the stage and the suspect, so the two cases differ only in serial and jurisdiction.
  fbi = police;
  fbi.id = 6;
  fbi.jurisdiction = 1;
  j.cases = {police, fbi};
  // Serials 5 and 6 were given by hand, so the counter is moved past them to keep a newly filed
  // case from repeating one.
  j.next_case_serial = 7;
  Order escort = test::OrderWorld::order(32);
  escort.flags = 0x40;
  escort.target_entity = entity_id(l);
  w.orders().push_order(cop, escort);
  w.at(l).captive_flag = 1;
  w.world.entities.set_escort_id(w.at(l), entity_id(cop));
  w.at(l).wanted = 1;
  w.world.run_weekly_justice();
  EXPECT_EQ(j.fbi_prisoners, std::vector<std::uint32_t>{entity_id(l)});
  EXPECT_EQ(j.custody, (std::vector<CustodyNote>{{entity_id(l), 5}}));
  EXPECT_EQ(w.at(l).held, 1);
  EXPECT_EQ(w.at(l).x, 7);
  EXPECT_EQ(w.at(l).sub_y, 41);
}

TEST(WeeklyJustice, SquadsLoseWitnessesAndSolve) {
  JusticeWorld t;
  t.crime(26, 0, 1, 3);
  const std::uint32_t p = t.add(0, 29), cop = t.add(-1, 17);
  t.civilians(3);
  // filed() takes a store index while add() returns an id, hence the conversion here and in the
  // tests below.
  CrimeCase& c = t.filed(26, entity_index(p), case_status::kInvestigating);
  c.victim = cop;
  // These ids are the three civilians, who follow the suspect and the officer in the store.
  // Another entity added before them would shift the numbers.
  c.witnesses = {3, 4, 5};
  // The sum is -77, so this witness is not lost.
  t.at(5).fear[0] = 255;  // 0 + 128 - 255 + 50: stays
  c.evidence = 1000;
  c.strength = 200;
  JusticeWeekReport r;
  t.j().run_squads(t.store(), r, *t.w.rng);
  // The first drops; the second moves into its place and is passed over.
  EXPECT_EQ(c.witnesses, (std::vector<std::uint32_t>{4, 5}));
  // The starting 1000 does not survive: the squads' work leaves the case with a new, lower
  // evidence value.
  EXPECT_EQ(c.evidence, 160);
  EXPECT_EQ(c.stage, case_status::kSolved);
  EXPECT_EQ(c.weeks_left, 3);
  EXPECT_EQ(r.solved_by_squads, 1);
  EXPECT_EQ(t.at(p).police_assault_count(), 4);

  // The same case goes through a second time, now without witnesses. The reference is still good
  // because no case was filed in between.
  c.stage = case_status::kInvestigating;
  c.witnesses.clear();
  c.weeks_left = 256;  // the low byte is 0: out of time
  t.j().run_squads(t.store(), r, *t.w.rng);
  EXPECT_EQ(c.stage, case_status::kDropped);
  EXPECT_EQ(c.weeks_left, 1);
  EXPECT_EQ(c.strength, -1);
  EXPECT_EQ(r.dropped, 1);
}

// Five men are held, each with a different claim on him. The man who is not wanted and the wanted
// man whom no case names go free; the one named by a filed case and the one on the FBI's list
// stay. The accountant stays too, and a new case of kind 37, already solved, is opened against
// him.
TEST(WeeklyJustice, ReleasesPrisonersAndBooksTheAccountant) {
  JusticeWorld t;
  t.crime(37, 25, 1, 5);
  const std::uint32_t free_man = t.add(0, 29), accountant = t.add(1, 26, 4, 4), named = t.add(0, 29),
                      unnamed = t.add(0, 29), fbi = t.add(0, 29);
  for (const std::uint32_t id : {free_man, accountant, named, unnamed, fbi}) {
    t.at(id).held = 1;
    t.at(id).captive_flag = 1;
    t.at(id).wanted = id == free_man ? 0 : 1;
  }
  t.at(accountant).set_ledger_figure(0, 10);
  t.at(accountant).set_ledger_figure(5, 3);
  t.at(accountant).set_ledger_figure(9, -4);
  t.filed(5, entity_index(named));
  t.j().fbi_prisoners = {fbi};
  JusticeWeekReport r;
  t.j().release_prisoners(t.store(), t.w.gangs, r);
  EXPECT_EQ(r.released, 2);
  for (const std::uint32_t id : {free_man, unnamed}) {
    EXPECT_EQ(t.at(id).held, 0) << id;
    EXPECT_EQ(t.at(id).wanted, 0) << id;
    EXPECT_EQ(t.at(id).x, 1) << id;  // at his gang's headquarters
  }
  EXPECT_EQ(t.at(named).held, 1);
  EXPECT_EQ(t.at(fbi).held, 1);
  EXPECT_EQ(t.at(accountant).held, 1);
  EXPECT_EQ(r.books_cases, 1);
  // The new case was added at the end, after the one filed above against `named`.
  const CrimeCase& books = t.j().cases.back();
  EXPECT_EQ(books.kind, 37);
  EXPECT_EQ(books.stage, case_status::kSolved);
  EXPECT_EQ(books.evidence, 50);
  EXPECT_EQ(books.weeks_left, 5);
  EXPECT_EQ(books.x, 20);
  EXPECT_EQ(books.suspects, std::vector<std::uint32_t>{accountant});
}

// Covers the review's ways of treating a case: one ages, one is dropped because its only suspect
// is dead, one because its victim is also its suspect, and one of kind 40 merely returns to filed.
// Only the two real drops are counted.
TEST(WeeklyJustice, ReviewDropsAndTheModuloWeeks) {
  JusticeWorld t;
  const std::uint32_t p = t.add(0, 29), dead = t.add(0, 29), victim = t.add(1, 29);
  t.at(dead).alive = 0;
  // Serials first: each filing may move the register.
  const std::uint32_t sa = t.filed(5, entity_index(p)).id;
  // Zero does not end a filed case here: the week takes one off and the count wraps round to 255.
  t.j().find_case(sa)->weeks_left = 0;  // kept modulo 256
  const std::uint32_t sb = t.filed(5, entity_index(dead)).id;
  const std::uint32_t sc = t.filed(5, entity_index(p)).id;
  // Puts the case on another cell than `sa`. Filed cases with the same kind, suspect and cell
  // collapse into one, and this one has to last until its own check.
  t.j().find_case(sc)->x = 9;
  t.j().find_case(sc)->victim = p;
  const std::uint32_t ss = t.filed(40, entity_index(dead), case_status::kInvestigating).id;
  t.filed(5, entity_index(victim));
  JusticeWeekReport r;
  t.j().review_jurisdiction(0, t.store(), r, *t.w.rng);
  EXPECT_EQ(t.j().find_case(sa)->weeks_left, 255);
  EXPECT_EQ(t.j().find_case(sb)->stage, case_status::kDropped);  // no perps
  EXPECT_EQ(t.j().find_case(sb)->weeks_left, 0);
  EXPECT_EQ(t.j().find_case(sc)->stage, case_status::kDropped);  // its victim is a suspect
  EXPECT_EQ(t.j().find_case(sc)->weeks_left, 0);
  EXPECT_EQ(t.j().find_case(ss)->stage, case_status::kFiled);  // kind 40: only back to filed
  EXPECT_EQ(t.j().find_case(ss)->suspects.size(), 0u);
  EXPECT_EQ(r.dropped, 2);
}

// Of the four cases only the second matches the first in suspect and cell. The third has another
// suspect and the fourth another cell, so three remain, in their old order.
TEST(WeeklyJustice, IdenticalFiledCasesCollapse) {
  JusticeWorld t;
  const std::uint32_t p = t.add(0, 29), q = t.add(0, 29);
  const std::uint32_t first = t.filed(5, entity_index(p)).id;
  t.filed(5, entity_index(p));
  t.filed(5, entity_index(q));
  CrimeCase& elsewhere = t.filed(5, entity_index(p));
  elsewhere.x = 3;
  // Copied before the review, because removing a case shifts the later ones and the reference
  // would no longer show this one.
  const std::uint32_t other = elsewhere.id;
  JusticeWeekReport r;
  t.j().review_jurisdiction(0, t.store(), r, *t.w.rng);
  ASSERT_EQ(t.j().cases.size(), 3u);
  EXPECT_EQ(t.j().cases[0].id, first);
  EXPECT_EQ(t.j().cases[2].id, other);
}

// The suspect is captive and weeks remain, so the case could go to court, but without civilians no
// jury can be drawn and it is dropped in the same run.
TEST(WeeklyJustice, NoCiviliansMeansNoJury) {
  JusticeWorld t;
  const std::uint32_t p = t.add(0, 29);
  t.at(p).captive_flag = 1;
  CrimeCase& c = t.filed(5, entity_index(p), case_status::kSolved);
  c.weeks_left = 3;
  const std::uint32_t s = c.id;
  const JusticeWeekReport r = week(t);
  EXPECT_EQ(t.j().find_case(s)->stage, case_status::kDropped);
  EXPECT_TRUE(t.j().find_case(s)->jury.empty());
  EXPECT_EQ(r.dropped, 1);
  EXPECT_EQ(r.to_court, 0);
}

// The count goes from 2 to 1 to 0 over two runs while the case stays solved with a full jury and a
// wanted suspect. The third run finds no weeks left and drops it, and the fourth takes it off the
// register and clears the wanted marks.
TEST(WeeklyJustice, ASolvedCaseAtLargeRunsOutThenItsDropWaits) {
  JusticeWorld t;
  t.crime(5, 40, 1, 2);
  const std::uint32_t p = t.add(0, 29), f = t.add(0, 29);
  t.store().set_leader_id(t.at(f), p);
  // Exactly enough for a jury of twelve.
  t.civilians(12);
  t.add(-1, 21);
  t.add(-1, 22);
  const std::uint32_t s = t.filed(5, entity_index(p), case_status::kSolved).id;
  t.j().find_case(s)->weeks_left = 2;
  for (int k = 0; k < 2; ++k) {
    week(t);
    ASSERT_EQ(t.j().find_case(s)->stage, case_status::kSolved) << k;
    EXPECT_EQ(t.j().find_case(s)->jury.size(), 12u);
    EXPECT_EQ(t.at(p).wanted, 1);
  }
  EXPECT_EQ(t.j().find_case(s)->weeks_left, 0);
  const JusticeWeekReport r = week(t);  // couldn't arrest anyone
  EXPECT_EQ(r.dropped, 1);
  EXPECT_EQ(t.j().find_case(s)->stage, case_status::kDropped);
  EXPECT_EQ(t.at(p).notoriety, 20);
  // He is not a suspect himself; he shares the notoriety as a follower of `p`.
  EXPECT_EQ(t.at(f).notoriety, 20);
  week(t);  // waits its week out, then leaves the register
  EXPECT_EQ(t.j().find_case(s), nullptr);
  EXPECT_EQ(t.at(p).wanted, 0);
  EXPECT_EQ(t.at(f).wanted, 0);
}

// The town is the same as in the test above, but the suspect is captive, so a single run sends the
// case to court.
TEST(WeeklyJustice, AHeldSuspectTakesTheCaseToCourt) {
  JusticeWorld t;
  t.crime(5, 40, 1, 6);
  const std::uint32_t p = t.add(0, 29);
  t.at(p).captive_flag = 1;
  t.civilians(12);
  const std::uint32_t judge = t.add(-1, 21), attorney = t.add(-1, 22);
  const std::uint32_t s = t.filed(5, entity_index(p), case_status::kSolved).id;
  t.j().find_case(s)->weeks_left = 2;
  const JusticeWeekReport r = week(t);
  // Looked up after the run, since a reference from before it could have gone stale.
  const CrimeCase& c = *t.j().find_case(s);
  EXPECT_EQ(c.stage, case_status::kInCourt);
  EXPECT_EQ(c.judge, judge);
  EXPECT_EQ(c.attorney, attorney);
  // Up from the 2 set above: entering court gives the case a new count instead of using up the old
  // one.
  EXPECT_EQ(c.weeks_left, 5);
  EXPECT_EQ(r.to_court, 1);
  EXPECT_EQ(r.in_court, 1);
  EXPECT_EQ(r.docket_size, 1);
  EXPECT_EQ(r.judges, 1);
  ASSERT_EQ(t.j().docket.size(), 1u);
  EXPECT_EQ(t.j().docket[0].countdown, 4);
}

int debug_week_body() {
  JusticeWorld t;
  const std::uint32_t p = t.add(0, 29);
  t.filed(5, entity_index(p));
  // The suspect dies only after the filing, so the first week counts one filed case and then drops
  // it.
  t.at(p).alive = 0;  // no perps: one "jus:" line
  t.w.run_weekly_justice();
  t.w.run_weekly_justice();
  return 0;
}
// Ties the body to its name; the calls to run_fresh() below have to use exactly the same text.
const test::FreshChild kDebugWeek("justice_debug_week", debug_week_body);

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Both children run the same two weeks and differ only in VYR_JUS_DEBUG. The summary must appear
// twice either way, and the line about the drop only in the second child, once.
TEST(WeeklyJustice, SummaryLineEveryWeekAndDebugLinesOnlyWhenAsked) {
  test::TempDir dir;
  const test::ProcessResult plain = test::run_fresh(
      "justice_debug_week", dir.path(),
      {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}, {"VYR_JUS_DEBUG", std::nullopt}});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(count(plain.err, "justice: filed 1 witnessed 0 | docket P0 I0 S0 C0"), 1u) << plain.err;
  EXPECT_EQ(count(plain.err, "justice: filed"), 2u);
  // "justice:" does not match this text, because its fourth letter is a t and not a colon.
  EXPECT_EQ(count(plain.err, "jus:"), 0u);
  const test::ProcessResult debug = test::run_fresh(
      "justice_debug_week", dir.path(),
      {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}, {"VYR_JUS_DEBUG", "1"}});
  ASSERT_EQ(debug.exit_code, 0) << debug.err;
  EXPECT_EQ(count(debug.err, "jus: crime #1 dropped, no perps"), 1u) << debug.err;
  EXPECT_EQ(count(debug.err, "justice: filed"), 2u);
}

}  // namespace
}  // namespace vyr::core
