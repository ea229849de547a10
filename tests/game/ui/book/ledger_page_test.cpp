/*
 * Exercises the ledger page through a rig that opens both sides of the book on the accounts kind
 * and, unless told otherwise, hires an accountant for gang 0. The tests change the world or the
 * rig's UI state first and then ask the page for its output, since its lines, stamp, widgets and
 * pixels are worked out from that state. Text is checked by its 640 point, art by sampling a
 * framebuffer drawn at 800 x 600, and the close tab by running its click handler and reading the
 * shared UI state afterwards.
 */
#include "game/ui/book/ledger_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/world/world.h"
#include "game/ui/book/accountant_page.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "present/text/money.h"
#include "tests/game/ui/book/pay_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::at;
using vyr::test::ui::solid_sprite;

// Page kinds as set_mode takes them and as left_page and right_page hold them.
constexpr int kAcctKind = 7;
constexpr int kMapKind = 2;
// The two banks and the two inks use ranges that don't overlap, so one sampled pixel names both
// the sheet and the frame: 0xff500003 can only be frame 3 of the ledger sheet.
constexpr std::uint32_t kSheetBase = 0xff500000u;
constexpr std::uint32_t kLeftBase = 0xff600000u;
constexpr std::uint32_t kInk = 0xff0000f1u;
constexpr std::uint32_t kWeekInk = 0xff0000f2u;

// A bank of n frames, frame k a w x h block of its own colour.
assets::SpriteBank coloured_bank(int n, int w, int h, std::uint32_t base) {
  assets::SpriteBank bank;
  for (int k = 0; k < n; ++k) bank.push_back(solid_sprite(w, h, base + static_cast<std::uint32_t>(k)));
  return bank;
}

// The player's gang on the accounts spread; its accountant hired from the
// hire list by the game's own hiring.
struct LedgerRig : test::CommandRig {
  LedgerPage page{&ctx};
  // Index into the world's entities, or -1 when the rig was built without hiring. Check for a hire
  // before indexing with it.
  std::int64_t accountant = -1;

  explicit LedgerRig(bool hired = true) {
    ui.set_mode(dialog, kAcctKind, kAcctKind, false);
    if (!hired) return;
    const std::size_t i = candidate(kSubtypeAccountant);
    EXPECT_TRUE(world().hire_listed(i, 26, 0));
    accountant = static_cast<std::int64_t>(i);
  }
  core::GangRecord& gang() { return world().gangs[0]; }
  std::vector<Widget> widgets(const PageSpace& space) {
    WidgetList list;
    page.layout(space, list);
    return list.widgets();
  }
  // The statement's texts by their 640 point.
  std::map<std::pair<int, int>, std::string> texts() {
    // A later line at the same point replaces an earlier one, so the map holds one text for each
    // point.
    std::map<std::pair<int, int>, std::string> out;
    for (const LedgerPage::Line& l : page.lines()) out[{l.at.x640, l.at.y640}] = l.text;
    return out;
  }
  void art() {
    // The bank sizes follow the highest frames the draw test looks for: stamp frame 3 needs four
    // frames, and the tab's frame 62 needs 63.
    assets.ui_640[kLedgerSheet] = coloured_bank(4, 10, 10, kSheetBase);
    assets.ui_640[kLeftSheet] = coloured_bank(63, 12, 12, kLeftBase);
    assets.text_font = vyr::test::ui::block_font();
    // The page's own constants are palette indices, while the unqualified names on the right are
    // this file's test colours.
    assets.palette.colours[LedgerPage::kInk] = kInk;
    assets.palette.colours[LedgerPage::kWeekInk] = kWeekInk;
  }
  // Drawn at 800 x 600: the large layout at scale 1, the small banks
  // standing in for their large twins.
  present::Framebuffer draw() {
    present::Framebuffer fb(800, 600);
    page.draw(PageDraw{fb, book_scale(800, 600), assets});
    return fb;
  }
};

std::vector<int> rect(const Widget& w) { return {w.rect.x, w.rect.y, w.rect.w, w.rect.h}; }

TEST(LedgerLayout, TheCloseTabNeedsALivingAccountant) {
  struct Case {
    const char* name;
    bool hired;
    bool dies;
    bool widget;
  };
  for (const Case& c : {Case{"none", false, false, false}, Case{"hired", true, false, true},
                        Case{"dead", true, true, false}}) {
    SCOPED_TRACE(c.name);
    LedgerRig rig(c.hired);
    // The hire itself stays in place and only the alive flag drops, which separates a dead
    // accountant from one never hired.
    if (c.dies) rig.world().entities.set_alive(rig.world().entities.entities[static_cast<std::size_t>(rig.accountant)], 0);
    const std::vector<Widget> small = rig.widgets(book_scale(640, 480));
    ASSERT_EQ(small.size(), c.widget ? 1u : 0u);
    if (!c.widget) continue;
    EXPECT_EQ(small[0].id, kIdLedgerClose);
    EXPECT_EQ(rect(small[0]), std::vector<int>({578, 40, 22, 21}));
    const std::vector<Widget> large = rig.widgets(book_scale(800, 600));
    ASSERT_EQ(large.size(), 1u);
    // The large rectangle has its own numbers and is not the small one scaled: 578 x 1.25 would
    // give 722, not 718.
    EXPECT_EQ(rect(large[0]), std::vector<int>({718, 48, 27, 26}));
  }
}

TEST(LedgerStatement, WeekLineByTheGamesGoal) {
  struct Case {
    std::int32_t goal_kind;
    std::int32_t goal_weeks;
    const char* text;
  };
  // The stored week counts from zero, so 2 reads as "Week 3". The "of 20" part needs both goal
  // kind 3 and a week count above zero; the other rows each break one of these.
  for (const Case& c : {Case{3, 20, "Week 3 of 20"}, Case{0, 20, "Week 3"}, Case{3, 0, "Week 3"},
                        Case{1, 20, "Week 3"}}) {
    LedgerRig rig;
    rig.world().week = 2;
    rig.world().setup.game_type = c.goal_kind;
    rig.world().setup.final_value = c.goal_weeks;
    const std::vector<LedgerPage::Line> lines = rig.page.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, c.text);
    EXPECT_EQ(lines[0].ink, LedgerPage::kWeekInk);
  }
}

TEST(LedgerStatement, EachLaneStandsAtItsRowAndTheSumsKeepSixtyFourBits) {
  LedgerRig rig;
  core::GangLanes& l = rig.gang().lanes;
  // Distinct sums show which lanes feed which total. Income is 1000 + 500 + 250 = 1750, expenses
  // are 1000 + 700 + 500 + 800 = 3000, and the difference is -1250. Taking off the levy of 250
  // gives -1500; the 40 of levy_due has a row of its own but is not part of that total.
  l.legal = 1000;
  l.illegal = 500;
  l.sales = 250;
  l.wages = 1000;
  l.prot = 700;  // bribes
  l.setup = 800;  // other costs
  l.buys = 500;  // purchases
  l.levy_due = 40;
  l.levy = 250;
  // Above the signed 32-bit limit of 2,147,483,647, so a narrowed sum anywhere on the way to the
  // text would change the printed amount.
  rig.gang().cash = 3'000'000'000;
  // Read after the cash and lanes are set, because the expected worth rows are built from it.
  const std::int64_t worth = rig.world().gang_worth(0);
  const std::map<std::pair<int, int>, std::string> t = rig.texts();
  const std::vector<std::tuple<int, int, std::string>> rows = {
      {372, 111, "$1,000"},
      {372, 139, "$500"},
      {332, 182, "$250"},
      {378, 224, "$1,750"},
      {472, 224, "$3,000"},
      {470, 252, "-$1,250"},
      {470, 281, "$40"},
      {470, 308, "$250"},
      {470, 378, "-$1,500"},
      {470, 392, "$3,000,000,000"},
      {470, 406, format_money(worth - 3'000'000'000)},
      {470, 436, format_money(worth)},
      {530, 98, "$1,000"},
      {530, 126, "$700"},
      {530, 154, "$500"},
      {530, 182, "$800"},
      {451, 126, "Bribes:"},
      {451, 182, "Other Costs:"},
      {347, 350, "Risk:"},
      {470, 350, "None"},
  };
  for (const auto& [x, y, text] : rows) {
    const auto it = t.find({x, y});
    ASSERT_NE(it, t.end()) << x << "," << y;
    EXPECT_EQ(it->second, text) << x << "," << y;
  }
  EXPECT_GE(worth, 3'000'000'000);
}

TEST(LedgerStatement, RiskWordClampedToItsFiveWords) {
  // Levels -1 and 5 lie just outside the range and must give the first and last word.
  const std::vector<std::pair<int, const char*>> cases = {{-1, "None"}, {0, "None"},   {1, "Low"},
                                                          {2, "Medium"}, {3, "High"}, {4, "Very High"},
                                                          {5, "Very High"}};
  for (const auto& [level, word] : cases) EXPECT_STREQ(LedgerPage::risk_word(level), word) << level;
  // The world's rating reaches the page: a gang this suspect is at the top.
  LedgerRig rig;
  rig.gang().heat = 250;
  EXPECT_EQ(rig.world().risk_level(0), 4);
  EXPECT_EQ(rig.texts().at({470, 350}), "Very High");
}

TEST(LedgerStatement, NoHumanGangShowsNothingButZeros) {
  LedgerRig rig(false);
  // Cash that would print as $5,000 if the page still read this gang once it is no longer human.
  rig.gang().cash = 5000;
  rig.gang().human = 0;
  for (const LedgerPage::Line& l : rig.page.lines())
    if (l.text[0] == '$' || l.text[0] == '-') {
      EXPECT_EQ(l.text, "$0");
    }
  EXPECT_EQ(rig.page.stamp().frame, -1);
  EXPECT_TRUE(rig.widgets(book_scale(640, 480)).empty());
}

TEST(LedgerDraw, StampByPayrollInkAndTheTabsArtAlways) {
  struct Case {
    std::uint8_t pay_level;
    int frame;  // of the ledger sheet, -1 none
    int x, y;   // its 800 point
  };
  for (const Case& c : {Case{0, 2, 619, 108}, Case{1, 3, 665, 92}, Case{2, -1, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.pay_level));
    LedgerRig rig(false);  // no accountant: no widget, but the tab's art
    rig.art();
    rig.gang().lanes.pay_level = c.pay_level;
    const present::Framebuffer fb = rig.draw();
    // Both stamp places are sampled for each pay level, so a stamp drawn in the wrong place fails
    // as well as a missing one. At level 2 neither may appear.
    for (const Case& other : {Case{0, 2, 619, 108}, Case{1, 3, 665, 92}}) {
      const bool shown = other.frame == c.frame;
      EXPECT_EQ(at(fb, other.x + 2, other.y + 2) == kSheetBase + static_cast<std::uint32_t>(other.frame), shown)
          << other.frame;
    }
    // The tab's art is expected even though this rig has no accountant and so lays out no widget
    // for it.
    EXPECT_EQ(at(fb, 718 + 2, 48 + 2), kLeftBase + 62u);
    EXPECT_GT(vyr::test::ui::count_pixels(fb, kInk), 0);
    EXPECT_GT(vyr::test::ui::count_pixels(fb, kWeekInk), 0);
  }
}

TEST(LedgerClose, EndsTheRunningActionAndOnlyTheLedgerGivesWayToTheMap) {
  struct Case {
    const char* name;
    int action;
    int right_after;
  };
  for (const Case& c : {Case{"ledger", 0, kMapKind}, Case{"books", 3, kAcctKind}, Case{"fifth", 4, kAcctKind},
                        Case{"none", -1, kAcctKind}}) {
    SCOPED_TRACE(c.name);
    LedgerRig rig;
    AccountantPage accountant(&rig.ctx);
    if (c.action == 0) {
      // Starts with the map on the right, so the press has to turn that side to the accounts,
      // which the assertion on right_page below confirms.
      rig.ui.set_mode(rig.dialog, kAcctKind, kMapKind, false);
      accountant.press_action(0);
      ASSERT_TRUE(rig.ui.ledger_by_accountant);
    } else if (c.action == 3) {
      accountant.press_action(3);
      ASSERT_TRUE(rig.ui.books_open);
    } else if (c.action == 4) {
      rig.ui.accountant_action = 4;  // nothing in the game starts it
      rig.ui.action4_open = true;
    }
    ASSERT_EQ(rig.ui.right_page, kAcctKind);
    ASSERT_EQ(rig.ui.accountant_action, c.action);
    // Drops the cues played during set-up, leaving only the click's own cue 0 to compare.
    rig.cues.played.clear();
    const std::vector<Widget> ws = rig.widgets(book_scale(640, 480));
    ASSERT_EQ(ws.size(), 1u);
    ws[0].on_click();
    EXPECT_EQ(rig.ui.accountant_action, -1);
    EXPECT_EQ(rig.ui.right_page, c.right_after);
    EXPECT_EQ(rig.ui.left_page, kAcctKind);
    EXPECT_FALSE(rig.ui.ledger_by_accountant);
    EXPECT_FALSE(rig.ui.books_open);
    EXPECT_FALSE(rig.ui.action4_open);
    EXPECT_EQ(rig.cues.played, std::vector<int>({0}));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
