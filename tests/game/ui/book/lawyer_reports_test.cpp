/*
 * Checks how recorded acts and filed cases become lists, sentences, widgets and pixels in the
 * lawyer's reports. The tests fill a small city through ReportsRig or Docket, set the UiState that
 * picks tab, list, entry and accused, and then lay out or draw. Clicks and drawing write back into
 * that same UiState, so the steps within a test depend on their order, and widgets are laid out
 * again after a change that should add or remove them. Since nearly every sprite frame has its own
 * colour, a single pixel tells which frame was drawn there.
 */
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "game/ui/book/lawyer_page.h"
#include "tests/game/ui/book/lawyer_reports_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui::book {
namespace {

using test::find_widget;
using test::report_frame_colour;
using test::ReportsRig;
using vyr::test::ui::at;
using vyr::test::ui::count_pixels;

// The numbers follow the order of the names in load_banks; if that order changes, these must
// change with it.
constexpr int kRight = 2;  // the bank indices of report_frame_colour
constexpr int kLeft = 0;
constexpr int kLeft1 = 1;

// Reduces each act to its actor and kind so that whole lists compare in one step. The actor is an
// entity id, not an index, which is why the expected values go through entity_id.
std::vector<std::pair<std::uint32_t, std::uint8_t>> acts(const std::vector<const core::GangAct*>& list) {
  std::vector<std::pair<std::uint32_t, std::uint8_t>> out;
  for (const core::GangAct* a : list) out.emplace_back(a->actor, a->kind);
  return out;
}

TEST(CrimeLists, TheHumanGangsActsByKindInListOrder) {
  ReportsRig rig;
  const std::size_t a = rig.man(0, "Al", "Brand"), b = rig.man(0, "Bo", "Cole"), r = rig.man(1, "Rex", "Dunn");
  rig.act(a, 17);
  rig.act(r, 17);
  rig.act(b, 22);  // a kind no list holds
  rig.act(b, 28);
  rig.act(a, 28, 2);
  rig.act(b, 17, 3);
  const core::World& w = rig.world();
  using V = std::vector<std::pair<std::uint32_t, std::uint8_t>>;
  // Kinds map to lists in rising order with 22 left out: 17 is list 0 and 20 is list 3, but 24 is
  // list 6 and 28 is list 10. Within a list the acts keep the order in which they were recorded.
  EXPECT_EQ(acts(crime_list(w, 0, 0)), (V{{core::entity_id(a), 17}, {core::entity_id(b), 17}}));
  EXPECT_EQ(acts(crime_list(w, 0, 10)), (V{{core::entity_id(b), 28}, {core::entity_id(a), 28}}));
  std::size_t all = 0;
  for (int i = 0; i < kCrimeListCount; ++i) all += crime_list(w, 0, i).size();
  // Of the six acts, the rival's and the one of kind 22 drop out, which leaves four. An act held
  // by two lists would push the sum above that.
  EXPECT_EQ(all, 4u);
  EXPECT_EQ(acts(crime_list(w, 1, 0)), (V{{core::entity_id(r), 17}}));
  // Outside 0..10, a stored index below 0 as much as one above 10: empty.
  EXPECT_TRUE(crime_list(w, 0, -1).empty());
  EXPECT_TRUE(crime_list(w, 0, 11).empty());
  EXPECT_TRUE(crime_list(w, -1, 0).empty());
}

TEST(CrimeReport, IconsChooseListsWithActsAndEmptyOnesAreInert) {
  ReportsRig rig;
  // The strip is made shorter than the default so that its foot cuts through the last icon's cell,
  // which the rectangle checks below rely on.
  rig.load_banks(360);
  const std::size_t a = rig.man(0, "Al", "Brand");
  rig.act(a, 20);  // list 3
  rig.act(a, 20, 2);
  rig.act(a, 28);  // list 10
  UiState& ui = rig.ui;
  ui.left_page = 8;
  ui.lawyer_action = kCrimesTab;
  ui.crime_list_index = -1;  // as a damaged state may hold it
  WidgetList list = rig.widgets();
  // An index outside the lists acts like an empty list: with no entry to step to, neither arrow is
  // laid out.
  EXPECT_EQ(find_widget(list, kIdPreviousEntry), nullptr);
  EXPECT_EQ(find_widget(list, kIdNextEntry), nullptr);
  for (int i = 0; i < kCrimeListCount; ++i) {
    SCOPED_TRACE(i);
    const Widget* icon = find_widget(list, kIdCrimeIcon0 + i);
    ASSERT_NE(icon, nullptr);
    const bool has_acts = i == 3 || i == 10;
    // Icons of empty lists still exist as widgets, so ids and positions stay put; they just lack a
    // click handler and are not active.
    EXPECT_EQ(static_cast<bool>(icon->on_click), has_acts);
    EXPECT_EQ(icon->active, has_acts);
    EXPECT_FALSE(icon->hot);
  }
  // The cell, one pixel wider and higher than frame 1 at its far edges; the
  // last one cut at the strip's foot (strip at y 43, 360 high).
  const WidgetRect first = find_widget(list, kIdCrimeIcon0)->rect;
  EXPECT_EQ((std::array{first.x, first.y, first.w, first.h}), (std::array{350, 49, 31, 31}));
  const WidgetRect last = find_widget(list, kIdCrimeIcon0 + 10)->rect;
  // Icons are 34 apart, so icon 10 starts at 49 + 340 = 389. The strip ends at 43 + 360 = 403,
  // which leaves 14 of the 31 rows.
  EXPECT_EQ((std::array{last.x, last.y, last.w, last.h}), (std::array{350, 389, 31, 14}));

  find_widget(list, kIdCrimeIcon0 + 3)->on_click();
  EXPECT_EQ(ui.crime_list_index, 3);
  EXPECT_EQ(ui.report_entry, 0);
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});
  // The chosen list again keeps the entry shown.
  ui.report_entry = 1;
  // The arrows are decided at layout time from report_entry, so the list has to be built again
  // after the entry is changed by hand.
  list = rig.widgets();
  find_widget(list, kIdCrimeIcon0 + 3)->on_click();
  EXPECT_EQ(ui.report_entry, 1);
  EXPECT_EQ(rig.cues.played.size(), 2u);
  // On the last of two entries only the previous arrow; it steps back.
  EXPECT_EQ(find_widget(list, kIdNextEntry), nullptr);
  // Set to something other than 0 so that the check below proves that stepping to another entry
  // also resets the accused.
  ui.accused_index = 2;
  find_widget(list, kIdPreviousEntry)->on_click();
  EXPECT_EQ(ui.report_entry, 0);
  EXPECT_EQ(ui.accused_index, 0);
  list = rig.widgets();
  EXPECT_EQ(find_widget(list, kIdPreviousEntry), nullptr);
  ASSERT_NE(find_widget(list, kIdNextEntry), nullptr);
  EXPECT_EQ(find_widget(list, kIdNextEntry)->rect.w, 20);  // sized like frame 24

  // Without the strip's art, a 34-pixel square at the icon.
  rig.assets.ui_640.erase("LawyerRightScreen.spr");
  // The widget list is a temporary that lives only to the end of this statement, so the rectangle
  // is copied out and no pointer is kept. Icon 1 lies one step down, at 49 + 34 = 83.
  const WidgetRect bare = find_widget(rig.widgets(), kIdCrimeIcon0 + 1)->rect;
  EXPECT_EQ((std::array{bare.x, bare.y, bare.w, bare.h}), (std::array{350, 83, 34, 34}));
}

TEST(CrimeReport, OpeningTheTabChoosesTheFirstListWithActs) {
  ReportsRig rig;
  const std::size_t a = rig.man(0, "Al", "Brand");
  // Kind 17 would fill list 0, so if rivals' acts counted, the tab would open there and not on
  // list 6.
  rig.act(rig.man(1, "Rex", "Dunn"), 17);  // a rival's act opens nothing
  rig.act(a, 24);                          // list 6
  rig.act(a, 28);                          // list 10
  UiState& ui = rig.ui;
  ui.left_page = 8;
  // Leftovers from an earlier view: list 9 is empty here and entry 3 does not exist, so both must
  // be replaced when the tab opens.
  ui.crime_list_index = 9;
  ui.report_entry = 3;
  LawyerPage(&rig.ctx).select_report(kCrimesTab);
  EXPECT_EQ(ui.lawyer_action, kCrimesTab);
  EXPECT_EQ(ui.crime_list_index, 6);
  EXPECT_EQ(ui.report_entry, 0);
}

TEST(CrimeReport, StripMarksEmptyListsOnlyOnTheCrimesTab) {
  ReportsRig rig;
  rig.load_banks();
  rig.act(rig.man(0, "Al", "Brand"), 20);  // list 3
  UiState& ui = rig.ui;
  // Every call draws into a new framebuffer, so nothing from an earlier state can satisfy a later
  // check.
  const auto draw = [&] {
    present::Framebuffer fb(640, 480);
    const PageDraw pd{fb, book_scale(640, 480), rig.assets};
    draw_crime_strip(rig.ctx, pd);
    return fb;
  };
  // Half of a 30-pixel icon in from its corner at 350, 49 gives 365, 64; each further icon lies 34
  // lower.
  const auto icon_centre = [](const present::Framebuffer& fb, int i) { return at(fb, 365, 64 + 34 * i); };
  ui.left_page = 8;
  ui.lawyer_action = kCrimesTab;
  present::Framebuffer fb = draw();
  EXPECT_EQ(at(fb, 330, 50), report_frame_colour(kRight, 0));
  // List 3 has an act, so no mark covers the icon and the strip's own frame 0 shows. An empty list
  // i gets frame 12 + i, hence 12 for the first and 22 for the last.
  EXPECT_EQ(icon_centre(fb, 3), report_frame_colour(kRight, 0));
  EXPECT_EQ(icon_centre(fb, 0), report_frame_colour(kRight, 12));
  EXPECT_EQ(icon_centre(fb, 10), report_frame_colour(kRight, 22));
  // One wrong condition at a time: another left page, another tab, or no tab open. In each case
  // not one pixel of the strip may appear.
  for (const auto& [left, tab] : {std::pair{3, kCrimesTab}, std::pair{8, kCourtTab}, std::pair{8, 0}}) {
    ui.left_page = left;
    ui.lawyer_action = tab;
    EXPECT_EQ(count_pixels(draw(), report_frame_colour(kRight, 0)), 0) << left << " " << tab;
  }
}

TEST(CrimeReport, PanelShowsTheActAndDisabledArrowsOnAnEmptyList) {
  ReportsRig rig;
  rig.load_banks();
  rig.assets.text_font = vyr::test::ui::block_font();
  const std::size_t a = rig.man(0, "Al", "Brand");
  rig.act(a, 20);
  rig.act(a, 20, 2);
  UiState& ui = rig.ui;
  ui.left_page = 8;
  ui.lawyer_action = kCrimesTab;
  const std::uint32_t ink = rig.assets.palette.colours[87];
  const auto draw = [&] {
    present::Framebuffer fb(640, 480);
    const PageDraw pd{fb, book_scale(640, 480), rig.assets};
    draw_report_panel(rig.ctx, pd);
    return fb;
  };
  // Lines 1 and 2 (rows from y 269 and 283) over the panel.
  const auto ink_rows = [&](const present::Framebuffer& fb, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 6; ++y)
      for (int x = 60; x < 250; ++x) n += at(fb, x, y) == ink ? 1 : 0;
    return n;
  };
  ui.crime_list_index = 3;
  ui.report_entry = 7;  // past the list: the last entry
  present::Framebuffer fb = draw();
  // Drawing corrects the stored entry itself: 7 is cut to 1, the last of the two acts, so later
  // clicks start from a valid place.
  EXPECT_EQ(ui.report_entry, 1);
  EXPECT_EQ(at(fb, 37, 256), report_frame_colour(kLeft1, 0));
  EXPECT_GT(ink_rows(fb, 269), 0);
  EXPECT_GT(ink_rows(fb, 283), 0);
  // There is an entry before this one, so the upper arrow is lit with frame 26; there is none
  // after it, so the lower one shows its disabled frame 43.
  EXPECT_EQ(at(fb, 260, 322), report_frame_colour(kLeft, 26));
  EXPECT_EQ(at(fb, 260, 360), report_frame_colour(kLeft, 43));

  // List 0 is in range but has no acts, while -1 and 11 are out of range. All three must look the
  // same: the plate stays, the text goes, both arrows are disabled and the entry falls back to 0.
  for (int index : {0, -1, 11}) {
    SCOPED_TRACE(index);
    ui.crime_list_index = index;
    fb = draw();
    EXPECT_EQ(ui.report_entry, 0);
    EXPECT_EQ(at(fb, 37, 256), report_frame_colour(kLeft1, 0));
    EXPECT_EQ(count_pixels(fb, ink), 0);
    EXPECT_EQ(at(fb, 260, 322), report_frame_colour(kLeft, 44));
    EXPECT_EQ(at(fb, 260, 360), report_frame_colour(kLeft, 43));
  }
}

// The docket of the human gang's suspects: one case of each status, the
// outsiders, the dead and a removed case.
struct Docket : ReportsRig {
  // These are entity indices; where a case stores a person, as with its judge, entity_id has to
  // convert them first.
  std::size_t wanted, jailed, escorted, convict, dropped_man, a1, a2, flagged, outsider, dead, judge;
  // Points at the case held by the world's justice system, so a test can change the suspects in
  // place and draw again.
  core::CrimeCase* in_court = nullptr;

  Docket() {
    wanted = man(0, "Al", "Brand");
    jailed = man(0, "Bo", "Cole");
    escorted = man(0, "Cy", "Dorn");
    convict = man(0, "Di", "Egan");
    dropped_man = man(0, "Ed", "Fay");
    a1 = man(0, "Fi", "Gale");
    a2 = man(0, "Gus", "Hale");
    flagged = man(1, "Hal", "Ives");
    outsider = man(1, "Ike", "Judd");
    dead = man(0, "Jo", "Kemp");
    judge = man(-1, "Kit", "Lowe");
    core::World& w = world();
    w.entities.set_held(at(jailed), 1);
    // Held captive rather than jailed: his entry must still read as wanted, unlike those of the
    // held man and the convict.
    at(escorted).captive_flag = 1;
    at(escorted).raid_hold = 1;
    at(convict).in_prison = 1;
    // This flag makes a man of gang 1 count among the human gang's suspects as well, while the
    // outsider, who lacks it, does not.
    at(flagged).walk_excluded = 1;
    w.entities.set_alive(at(dead), 0);

    filed(24, wanted, core::case_status::kFiled);
    // Jurisdiction 1 is what turns the entry's by_fbi on; the other cases here are left as the
    // police's.
    filed(24, jailed, core::case_status::kInvestigating).jurisdiction = 1;
    filed(19, escorted, core::case_status::kSolved);
    filed(21, convict, core::case_status::kFiled);
    filed(26, dropped_man, core::case_status::kDropped);
    filed(26, dead, core::case_status::kFiled);
    // A second case against a man who already has one. Being removed, it must add no entry, so he
    // appears once.
    filed(26, wanted, core::case_status::kRemoved);
    core::CrimeCase& c = filed(26, a1, core::case_status::kInCourt);
    add_suspect(c, outsider);
    add_suspect(c, flagged);
    add_suspect(c, a2);
    c.suspect_gang = 0;
    c.judge = core::entity_id(judge);
    c.attorney = 0;
    // An earlier trial record of the case, then its last one.
    w.justice.docket.push_back({core::DocketEntry::kOnTrial, 3, 1, 0, c.id, 0});
    // The last record of a case decides its stage and verdict, so this one must win over the
    // kOnTrial record before it.
    w.justice.docket.push_back({core::DocketEntry::kClosing, 1, 1, core::DocketEntry::kGuilty, c.id, 0});
    in_court = &c;
  }
};

TEST(CourtEntries, EachSuspectOfTheGangCaseByCase) {
  Docket d;
  const std::vector<CourtEntry> entries = court_entries(d.world(), 0);
  struct Want {
    int kind;
    std::size_t suspect;
    bool fbi;
  };
  // Entries follow the order of filing, and inside the court case the order of its suspects: a1,
  // flagged, a2 at 5, 6 and 7, with the outsider left out. The dead man's case yields nothing.
  // Other tests use these positions as report_entry.
  const Want want[] = {{CourtEntry::kWanted, d.wanted, false},     {CourtEntry::kArrested, d.jailed, true},
                       {CourtEntry::kWanted, d.escorted, false},   {CourtEntry::kArrested, d.convict, false},
                       {CourtEntry::kDropped, d.dropped_man, false}, {CourtEntry::kInCourt, d.a1, false},
                       {CourtEntry::kInCourt, d.flagged, false},   {CourtEntry::kInCourt, d.a2, false}};
  ASSERT_EQ(entries.size(), std::size(want));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(entries[k].kind, want[k].kind);
    EXPECT_EQ(entries[k].suspect, want[k].suspect);
    EXPECT_EQ(entries[k].by_fbi, want[k].fbi);
  }
  const CourtEntry& court = entries[5];
  // All of the gang's men in the case are listed, not just the entry's own suspect, so entries 5
  // to 7 carry the same three. The values are entity indices, whereas judge and attorney are ids,
  // with 0 for no attorney.
  EXPECT_EQ(court.accused, (std::vector<std::uint64_t>{d.a1, d.flagged, d.a2}));
  EXPECT_EQ(entries[7].accused, court.accused);
  EXPECT_EQ(court.crime, 26);
  EXPECT_EQ(court.judge, core::entity_id(d.judge));
  EXPECT_EQ(court.attorney, 0u);
  EXPECT_EQ(court.stage, core::DocketEntry::kClosing);
  EXPECT_EQ(court.verdict, core::DocketEntry::kGuilty);
  EXPECT_EQ(entries[0].stage, 0);
  EXPECT_EQ(entries[0].accused, std::vector<std::uint64_t>{d.wanted});
  // The rival gang's two men of the court case: the flagged one counts for
  // his own gang too.
  const std::vector<CourtEntry> theirs = court_entries(d.world(), 1);
  ASSERT_EQ(theirs.size(), 2u);
  EXPECT_EQ(theirs[0].accused, (std::vector<std::uint64_t>{d.outsider, d.flagged}));
}

TEST(CourtReport, SentencesAndStatusTexts) {
  Docket d;
  const std::vector<CourtEntry> entries = court_entries(d.world(), 0);
  const WorldFacts& facts = *d.city.facts;
  EXPECT_EQ(case_sentence(facts, entries[0]), "\"Al\" Brand wanted by the police for Assault person");
  EXPECT_EQ(case_sentence(facts, entries[1]), "\"Bo\" Cole arrested by the FBI for Assault person");
  EXPECT_EQ(case_sentence(facts, entries[4]), "The police have dropped the case against \"Ed\" Fay for Kill person");
  CourtEntry fbi_drop = entries[4];
  fbi_drop.by_fbi = true;
  EXPECT_EQ(case_sentence(facts, fbi_drop), "The FBI have dropped the case against \"Ed\" Fay for Kill person");
  // A case in court names only the crime, since its accused are shown by name on the court plate.
  EXPECT_EQ(case_sentence(facts, entries[5]), "For Kill person.");
  // Only entries in court have a status text; wanted and dropped ones give an empty string.
  EXPECT_EQ(case_status_text(entries[0]), "");
  EXPECT_EQ(case_status_text(entries[4]), "");

  struct Status {
    int stage, verdict;
    const char* text;
  };
  // The rows fit a reading by the low two bits of each number: stage -4 counts as 0 and 255 as 3,
  // verdict 6 and -6 both count as 2, and -1 as 3. The verdict matters only at stage 3, so a
  // verdict of 2 at stage 0 still reads as interrogating.
  const Status table[] = {{0, 2, "Status: Interrogating"}, {1, 0, "Status: Part read"}, {2, 0, "Status: Adjourned"},
                          {-4, 0, "Status: Interrogating"}, {3, 0, "Status: No verdict"},
                          {3, 1, "Verdict: Not guilty"},    {255, 2, "Verdict: Guilty"},
                          {3, 3, "Status: Case dropped"},  {3, 6, "Verdict: Guilty"},
                          {3, -1, "Status: Case dropped"},  {3, -6, "Verdict: Guilty"}};
  CourtEntry e = entries[5];
  for (const Status& s : table) {
    e.stage = s.stage;
    e.verdict = s.verdict;
    EXPECT_EQ(case_status_text(e), s.text) << s.stage << " " << s.verdict;
  }
}

TEST(CourtReport, WrapBreaksAfterBlanksAndKeepsFiveLines) {
  const present::Font font = vyr::test::ui::block_font();
  // Limits are measured with the font under test, so the cases hold whatever its glyph widths are.
  const auto w = [&](std::string_view s) { return font.width_markup(s); };
  struct Case {
    std::string text;
    int width;
    std::array<std::string, 5> want;
  };
  // In the row limited to the width of "aa b", the first b of the second word reaches the limit,
  // so the line ends after the blank as "aa " and "bb" opens the next. Seven words need seven
  // lines; the last two are lost.
  const Case cases[] = {
      // A word reaching the limit ends the line at its last break ...
      {"aaaa bbbb cccc", w("aaaa bbbb"), {"aaaa ", "bbbb ", "cccc", "", ""}},
      // ... a blank at the limit still fits, and stays at the line's end.
      {"aaaa bbbb cccc", w("aaaa bbbb "), {"aaaa bbbb ", "cccc", "", "", ""}},
      // A word without a break gives one character a line; past five, lost.
      {"abcdefgh", w("abc"), {"a", "b", "c", "d", "e"}},
      {"aa bb cc dd ee ff gg", w("aa b"), {"aa ", "bb ", "cc ", "dd ", "ee "}},
      {"", 50, {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that lines the text does not reach must be cleared, not merely left
    // alone.
    std::array<std::string, 5> lines{"x", "x", "x", "x", "x"};
    wrap_case_text(lines, font, c.text, c.width);
    EXPECT_EQ(lines, c.want) << c.text << " / " << c.width;
  }
}

TEST(CourtReport, CaseInCourtPlateAccusedArrowsAndOfficials) {
  Docket d;
  d.load_banks();
  d.assets.text_font = vyr::test::ui::block_font();
  UiState& ui = d.ui;
  ui.left_page = 8;
  ui.lawyer_action = kCourtTab;
  ui.report_entry = 5;  // the case in court, first of its three accused
  WidgetList list = d.widgets();
  EXPECT_EQ(find_widget(list, kIdPreviousAccused), nullptr);
  ASSERT_NE(find_widget(list, kIdNextAccused), nullptr);
  ASSERT_NE(find_widget(list, kIdPreviousEntry), nullptr);
  ASSERT_NE(find_widget(list, kIdNextEntry), nullptr);
  find_widget(list, kIdNextAccused)->on_click();
  // The widgets are laid out afresh for the second click, which takes the accused from 1 to 2, the
  // last of three; after that the next arrow has to vanish.
  find_widget(d.widgets(), kIdNextAccused)->on_click();
  EXPECT_EQ(ui.accused_index, 2);
  list = d.widgets();
  EXPECT_NE(find_widget(list, kIdPreviousAccused), nullptr);
  EXPECT_EQ(find_widget(list, kIdNextAccused), nullptr);
  find_widget(list, kIdPreviousAccused)->on_click();
  EXPECT_EQ(ui.accused_index, 1);
  EXPECT_EQ(d.cues.played, (std::vector<int>{0, 0, 0}));
  // Another entry shows its first accused.
  find_widget(d.widgets(), kIdNextEntry)->on_click();
  // Entry 6 is another suspect of the same court case, yet the accused still goes back to the
  // first.
  EXPECT_EQ(ui.report_entry, 6);
  EXPECT_EQ(ui.accused_index, 0);
  // No accused arrows on an entry not in court.
  ui.report_entry = 0;
  list = d.widgets();
  EXPECT_EQ(find_widget(list, kIdPreviousAccused), nullptr);
  EXPECT_EQ(find_widget(list, kIdNextAccused), nullptr);

  const std::uint32_t sentence_ink = d.assets.palette.colours[87];
  const std::uint32_t name_ink = d.assets.palette.colours[101];
  const auto band = [](const present::Framebuffer& fb, int y0, std::uint32_t ink) {
    int n = 0;
    for (int y = y0; y < y0 + 6; ++y)
      for (int x = 56; x < 250; ++x) n += at(fb, x, y) == ink ? 1 : 0;
    return n;
  };
  const auto draw = [&] {
    present::Framebuffer fb(640, 480);
    draw_report_panel(d.ctx, PageDraw{fb, book_scale(640, 480), d.assets});
    return fb;
  };
  ui.report_entry = 5;
  ui.accused_index = 9;  // clamped to the last accused
  present::Framebuffer fb = draw();
  // As with the entry, drawing stores the corrected index: 9 becomes 2.
  EXPECT_EQ(ui.accused_index, 2);
  EXPECT_EQ(at(fb, 50, 172), report_frame_colour(kLeft1, 17));
  EXPECT_GT(band(fb, 184, name_ink), 0);  // the accused
  EXPECT_GT(band(fb, 197, name_ink), 0);  // the judge
  EXPECT_EQ(band(fb, 210, name_ink), 0);  // no attorney
  EXPECT_GT(band(fb, 269, sentence_ink), 0);
  EXPECT_EQ(band(fb, 283, sentence_ink), 0);
  EXPECT_GT(band(fb, 325, sentence_ink), 0);  // the status as line 5
  // On the last accused the previous arrow is lit with frame 31 and the next one is disabled with
  // frame 36. With a single accused the previous arrow changes to its disabled frame 33.
  EXPECT_EQ(at(fb, 236, 171), report_frame_colour(kLeft, 31));
  EXPECT_EQ(at(fb, 236, 216), report_frame_colour(kLeft, 36));

  // One accused: both accused arrows unlit. A long sentence on an entry
  // not in court loses nothing to a status line.
  d.in_court->suspects = {d.in_court->suspects[0]};
  ui.report_entry = 5;
  fb = draw();
  EXPECT_EQ(ui.accused_index, 0);
  EXPECT_EQ(at(fb, 236, 171), report_frame_colour(kLeft, 33));
  EXPECT_EQ(at(fb, 236, 216), report_frame_colour(kLeft, 36));
}

TEST(CourtReport, AShrinkingDocketMovesTheViewToItsLastEntry) {
  Docket d;
  d.load_banks();
  UiState& ui = d.ui;
  ui.left_page = 8;
  ui.lawyer_action = kCourtTab;
  ui.report_entry = 7;
  // The death of a2 takes away entry 7, the one in view. Entries 0 to 6 remain, so the next draw
  // must settle on 6.
  d.world().entities.set_alive(d.at(d.a2), 0);
  present::Framebuffer fb(640, 480);
  draw_report_panel(d.ctx, PageDraw{fb, book_scale(640, 480), d.assets});
  EXPECT_EQ(ui.report_entry, 6);
  EXPECT_EQ(at(fb, 260, 360), report_frame_colour(kLeft, 43));  // now the last
}

}  // namespace
}  // namespace vyr::game::ui::book
