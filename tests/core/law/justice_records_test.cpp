/*
 * Checks the case register's bookkeeping: crime-table lookups, suspects and custody notes, report
 * marks, the choice of officials and officers, and the full clear. Each test builds its own
 * JusticeWorld and writes cases straight into the register instead of filing them, so ids, stages
 * and suspects are exactly what the test sets. Within a test the steps build on each other: later
 * expectations count on suspects, notes and stages left by earlier calls.
 */
#include <gtest/gtest.h>

#include "tests/core/law/justice_fixture.h"

namespace vyr::core {
namespace {

TEST(JusticeRecords, CourtWindowAndCrimeTypeBeyondTheTable) {
  JusticeWorld t;
  t.crime(7, 50, 2, 0x106);
  EXPECT_EQ(t.j().court_window(7), 6);  // the low byte as is
  EXPECT_EQ(t.j().crime_type(7).sentence(), 2);
  // The table has 62 kinds, so 99 and -1 both fall outside it and must read as zeros instead of
  // indexing the vector.
  EXPECT_EQ(t.j().court_window(99), 0);
  EXPECT_EQ(t.j().crime_type(99).window(), 0);
  EXPECT_EQ(t.j().crime_type(-1).value(), 0);
  EXPECT_EQ(t.j().case_weeks(99), 4);  // a fresh case reads a zero window as 4
  t.j().crime_tables = nullptr;
  // With no table at all the window is 4, unlike the 0 given for a kind beyond an existing table.
  EXPECT_EQ(t.j().court_window(7), 4);
}

TEST(JusticeRecords, SuspectsNotesAndCaseLookups) {
  JusticeWorld t;
  const std::uint32_t a = t.add(0, 29), b = t.add(1, 29);
  CrimeCase police;
  police.id = 3;
  police.stage = case_status::kSolved;
  police.suspect_gang = 0;
  // Ten suspects fill the case; an eleventh is turned away below.
  for (std::uint32_t k = 0; k < 10; ++k) police.suspects.push_back(100 + k);
  CrimeCase fbi;
  fbi.id = 4;
  fbi.jurisdiction = 1;
  fbi.stage = case_status::kFiled;
  fbi.suspects = {a};
  t.j().cases = {police, fbi};

  // A full case takes nobody and keeps its gang.
  t.j().add_suspect(3, b, 1);
  EXPECT_EQ(t.j().cases[0].suspects.size(), 10u);
  EXPECT_EQ(t.j().cases[0].suspect_gang, 0);
  // A case with room takes the suspect and also moves to his gang, here gang 1.
  t.j().add_suspect(4, b, 1);
  EXPECT_EQ(t.j().cases[1].suspects, (std::vector<std::uint32_t>{a, b}));
  EXPECT_EQ(t.j().cases[1].suspect_gang, 1);

  // Nobody named: no note. Named only by the F.B.I.: its case, noted once.
  EXPECT_EQ(t.j().case_for_person(77), 0u);
  EXPECT_TRUE(t.j().custody.empty());
  EXPECT_EQ(t.j().case_for_person(a), 4u);
  EXPECT_EQ(t.j().case_for_person(a), 4u);
  // The note made by the lookup stands: a second note for the same man does not replace case 4
  // with 3, and a note for case 0 is not kept.
  t.j().note_custody(a, 3);
  t.j().note_custody(b, 0);
  EXPECT_EQ(t.j().custody, (std::vector<CustodyNote>{{a, 4}}));

  // Gang 0's only case is the solved one, so a solved case still counts as open here.
  EXPECT_EQ(t.j().open_crimes_of(0), 1);
  EXPECT_EQ(t.j().open_crimes_of(1), 1);
  EXPECT_FALSE(t.j().start_investigation(3, 300));  // solved, not filed
  t.crime(0, 0, 0, -2);
  // The strength of 300 is capped at 255, not cut to its low byte (44), and the window of -2 gives
  // a length of 4.
  ASSERT_TRUE(t.j().start_investigation(4, 300));
  EXPECT_EQ(t.j().cases[1].stage, case_status::kInvestigating);
  EXPECT_EQ(t.j().cases[1].strength, 255);
  EXPECT_EQ(t.j().cases[1].investigation_length, 4);
}

TEST(JusticeRecords, ReportMarksAge) {
  JusticeWorld t;
  // The third case keeps mark 0: ageing moves 1 to 2 and drops 8 to 0, but never starts a mark.
  t.j().cases.resize(3);
  t.j().cases[0].report_mark = 1;
  t.j().cases[1].report_mark = 8;
  t.j().age_report_marks();
  EXPECT_EQ(t.j().cases[0].report_mark, 2);
  EXPECT_EQ(t.j().cases[1].report_mark, 0);
  EXPECT_EQ(t.j().cases[2].report_mark, 0);
}

TEST(JusticeRecords, LeastLoadedOfficial) {
  JusticeWorld t;
  // With nobody of the subtype in the store the answer is 0, which is no person's id.
  EXPECT_EQ(t.j().least_loaded_official(21, t.store()), 0u);
  const std::uint32_t dead = t.add(-1, 21), busy = t.add(-1, 21), idle = t.add(-1, 21), idle2 = t.add(-1, 21);
  t.at(dead).alive = 0;
  CrimeCase c;
  c.stage = case_status::kInCourt;
  c.judge = busy;
  CrimeCase over = c;
  over.stage = case_status::kTrialOver;
  over.judge = idle;
  // Only the case in court loads its judge; the finished trial leaves idle at zero, level with
  // idle2. The dead judge has the lowest id and no cases, yet is passed over.
  t.j().cases = {c, over};
  EXPECT_EQ(t.j().least_loaded_official(21, t.store()), idle);  // lowest id of the unloaded
  t.j().cases[0].attorney = idle;
  t.j().cases[0].stage = case_status::kInCourt;
  EXPECT_EQ(t.j().least_loaded_official(21, t.store()), idle2);  // sitting as attorney loads him too
}

TEST(JusticeRecords, MatchedOfficerByRankAndDisposition) {
  JusticeWorld t;
  std::vector<std::uint64_t> list;
  for (const std::uint32_t rank : {10u, 100u, 120u, 100u}) {
    const std::uint32_t id = t.add(-1, 17);
    t.at(id).ability_bytes = rank;
    list.push_back(entity_index(id));
  }
  // The second and fourth officers share rank 100 and tie at gang 5, where the earlier one wins;
  // this liking turns the choice to the fourth at gang 1.
  t.at(2).like[1] = 200;  // disposition 164 toward gang 1
  // Target 100: the second (cost 0 + 28) loses to nobody at gang 5 (disposition 128).
  EXPECT_EQ(pick_matched_officer(list, 0, 5, 100, t.store()), 1u);
  EXPECT_EQ(pick_matched_officer(list, 0, 1, 100, t.store()), 3u);  // the second leans to gang 1
  EXPECT_EQ(pick_matched_officer(list, 2, 1, 100, t.store()), 3u);
  // A start past the four entries finds nobody and returns the list's size, 4.
  EXPECT_EQ(pick_matched_officer(list, 9, 1, 100, t.store()), list.size());
}

TEST(JusticeRecords, ClearResetsTheRegisterButNotThePosts) {
  JusticeWorld t;
  t.j().cases.resize(2);
  t.j().docket.resize(1);
  t.j().arrest_requests.resize(1);
  t.j().custody = {{1, 1}};
  t.j().fbi_prisoners = {1};
  t.j().next_case_serial = 9;
  t.j().filed_this_week = 3;
  t.j().justice_counter[2] = 1;
  t.j().pending_charges[1] = {18, 40};
  t.j().tax_suspicion[3] = 5;
  t.j().fbi_zeal = 3;
  t.j().crackdown_armed = 1;
  t.j().chief_fallen = 3;
  t.j().posts[0] = {4, 5, 6, 7};
  t.j().clear();
  EXPECT_TRUE(t.j().cases.empty() && t.j().docket.empty() && t.j().arrest_requests.empty());
  EXPECT_TRUE(t.j().custody.empty() && t.j().fbi_prisoners.empty());
  // Serials restart at 1, since 0 is what a lookup returns for no case.
  EXPECT_EQ(t.j().next_case_serial, 1);
  EXPECT_EQ(t.j().filed_this_week, 0);
  EXPECT_EQ(t.j().justice_counter[2], 0);
  EXPECT_EQ(t.j().pending_charges[1].value, 0);
  EXPECT_EQ(t.j().tax_suspicion[3], 0);
  // Zeal goes back to its starting 156, not to zero like the counters around it.
  EXPECT_EQ(t.j().fbi_zeal, 156);
  EXPECT_EQ(t.j().crackdown_armed, 0);
  EXPECT_EQ(t.j().chief_fallen, 0);
  EXPECT_EQ(t.j().posts[0].x, 4);
}

}  // namespace
}  // namespace vyr::core
