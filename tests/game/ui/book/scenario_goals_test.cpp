// The scenario goals panel: the win condition's header, the gangs in play
// best first, the objective text's block target and how the panel moves
// down its cursor.
#include "game/ui/book/scenario_goals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "game/ui/book/book_screen.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::at;

constexpr std::uint32_t kInk = 0xffc0d0e0u;
// One distinct ink per gang, so a test can find a gang's row in the frame by colour alone.
constexpr std::uint32_t kGangInk[4] = {0xff0000c0u, 0xff00c000u, 0xffc00000u, 0xffc0c000u};

// A world with all four gangs in play and game type 0, which ranks by power share. No font is
// loaded until fonts_and_palette is called, and one test relies on that.
struct GoalsRig : test::PageContextRig {
  GoalsRig() {
    ctx.colours = {kInk, 0xff808080u, 0xff909090u};
    for (std::size_t g = 0; g < 4; ++g) world().gangs[g].active = 1;
    world().setup.game_type = 0;
  }
  // Gangs 0 to 3 are drawn in palette entries 188, 8, 227 and 209, and the objective text in entry
  // 1. Each gets a known colour here so that pixels can be traced back to what drew them.
  void fonts_and_palette() {
    assets.text_font = vyr::test::ui::block_font();
    assets.palette.valid = true;
    const std::size_t entries[4] = {188, 8, 227, 209};
    for (std::size_t k = 0; k < 4; ++k) assets.palette.colours[entries[k]] = kGangInk[k];
    assets.palette.colours[1] = 0xff00ffffu;
  }
  // Adds a person to gang g, names him and makes him the gang's boss, so that goal_lines labels
  // the gang with his name instead of its own.
  std::size_t named_boss(std::size_t g, const std::string& first, const std::string& nick, const std::string& last) {
    const std::size_t i = city.add_person(static_cast<std::int32_t>(g), 31);
    // Taken only after add_person, because adding to a growing container can invalidate earlier
    // references.
    core::Entity& e = world().entities.entities[i];
    e.first_name = first;
    e.nickname = nick;
    e.last_name = last;
    world().boss_ids[g] = core::entity_id(i);
    return i;
  }
  // The gang numbers in the order goal_lines ranks them, best first.
  std::vector<std::size_t> order() {
    std::vector<std::size_t> gangs;
    for (const GoalLine& l : goal_lines(world(), city.facts.get())) gangs.push_back(l.gang);
    return gangs;
  }
  // Draws the panel at x 62, y 46 with a width of 236 and returns the y at which the cursor ends.
  // The default y_max lies far below the page, so it cuts nothing.
  int draw(present::Framebuffer& fb, int y_max = 1048576) {
    return draw_scenario_goals(ctx, PageDraw{fb, book_scale(fb.width, fb.height), assets}, 62, 46, 236, y_max);
  }
};

// Pixels of the colour in the band of a panel row at design y (640 x 480).
int row_ink(const present::Framebuffer& fb, int y, std::uint32_t ink) {
  // The band is the six pixel rows from y - 3 up to but not including y + 3. Design and screen
  // pixels coincide only at 640 x 480.
  int n = 0;
  for (int yy = y - 3; yy < y + 3; ++yy)
    for (int x = 0; x < fb.width; ++x) n += at(fb, x, yy) == ink ? 1 : 0;
  return n;
}
int row_end(const present::Framebuffer& fb, int y, std::uint32_t ink) {
  // The result is one past the rightmost pixel of that ink, or -1 when the band has none.
  int end = -1;
  for (int yy = y - 3; yy < y + 3; ++yy)
    for (int x = 0; x < fb.width; ++x)
      if (at(fb, x, yy) == ink) end = std::max(end, x + 1);
  return end;
}

// The game type picks both lines, and an unknown type such as 7 falls back to those of type 0. An
// objective text changes the sentence to "Scenarios" for type 0, while type 2 keeps its own
// sentence.
TEST(ScenarioGoals, HeaderByWinCondition) {
  struct Case {
    std::int32_t type;
    bool scenario;
    const char* sentence;
    const char* heading;
  };
  const Case cases[] = {
      {0, false, "You are playing a normal, full length game.", "Current power ratings:"},
      {0, true, "Scenarios", "Current power ratings:"},
      {1, false, "The first player to control 40 blocks is the winner.", "Current territory:"},
      {2, true, "The first player to possess $1,500,000 in assets is the winner.", "Current wealth:"},
      {3, false, "The most powerful player at the end of 12 weeks is the winner.", "Current power ratings:"},
      {7, false, "You are playing a normal, full length game.", "Current power ratings:"},
  };
  for (const Case& c : cases) {
    GoalsRig rig;
    core::World& w = rig.world();
    w.setup.game_type = c.type;
    // All three targets are set in every case, so a sentence built from the wrong setting would
    // show the wrong number.
    w.setup.short_game_territory = 40;
    w.setup.wealth_target = 1500000;
    w.setup.final_value = 12;
    if (c.scenario) w.objective_text = "Win.";
    EXPECT_EQ(goal_header(w), (std::vector<std::string>{c.sentence, c.heading})) << c.type;
  }
}

TEST(ScenarioGoals, GangsInPlayBestFirstUnderTheirBossOrTheirName) {
  GoalsRig rig;
  core::World& w = rig.world();
  w.power_shares = {30, 50, 90, 30};
  w.gangs[2].active = 0;  // eliminated: no line despite the best figure
  rig.named_boss(1, "Al", "Ace", "Brand");
  // An id past the last entity finds nobody, and so does the zero id of gang 3; both gangs fall
  // back to their own name.
  w.boss_ids[0] = static_cast<std::uint32_t>(w.entities.entities.size() + 5);  // gone
  w.boss_ids[3] = 0;
  const std::vector<GoalLine> lines = goal_lines(w, rig.city.facts.get());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(rig.order(), (std::vector<std::size_t>{1, 0, 3}));  // the tie keeps record order
  EXPECT_EQ(lines[0].label, "Al \"Ace\" Brand");
  EXPECT_EQ(lines[0].figure, 50);
  EXPECT_EQ(lines[1].label, "Gang 0");
  EXPECT_EQ(lines[2].label, "Gang 3");
}

TEST(ScenarioGoals, FiguresOfTerritoryAndWealth) {
  GoalsRig rig;
  core::World& w = rig.world();
  w.setup.game_type = 1;
  core::CellMap& map = rig.city.map();
  // The test writes blocks 0 and 1 directly, so a smaller map must stop it here.
  ASSERT_GE(map.block_presence.size(), 2u);
  for (core::GangBytes& b : map.block_presence) b = {};
  // Territory counts the blocks where a gang has some presence, not the amount. Gang 3 holds 9 and
  // 200 and scores 2; gang 1 scores 1 in block 0 although gang 3 is stronger there.
  map.block_presence[0] = {0, 1, 0, 9};
  map.block_presence[1] = {0, 0, 0, 200};
  std::vector<std::int64_t> blocks;
  for (const GoalLine& l : goal_lines(w, nullptr)) blocks.push_back(l.figure);
  EXPECT_EQ(rig.order(), (std::vector<std::size_t>{3, 1, 0, 2}));
  EXPECT_EQ(blocks, (std::vector<std::int64_t>{2, 1, 0, 0}));

  // Wealth: the latest record whose series reaches the gang, else the
  // world's own figure.
  w.setup.game_type = 2;
  core::WeekRecord older;
  older.worth = {10, 20, 30, 40};
  core::WeekRecord latest;
  // This series covers only gangs 0 and 1, so gangs 2 and 3 take 30 and 40 from the older record.
  latest.worth = {500, 5};
  w.week_history = {older, latest};
  // Filled by gang number, because the lines arrive sorted by figure.
  std::vector<std::int64_t> worth(4);
  for (const GoalLine& l : goal_lines(w, nullptr)) worth[l.gang] = l.figure;
  EXPECT_EQ(worth, (std::vector<std::int64_t>{500, 5, 30, 40}));
  w.week_history.clear();
  for (const GoalLine& l : goal_lines(w, nullptr)) EXPECT_EQ(l.figure, w.gang_worth(l.gang)) << l.gang;
}

// A positive target replaces each XXX from left to right, so "XXXX" becomes "25X". With target 0
// the first copy of the clause is cut out and a remaining XXX stays as written. A negative target
// puts no number in.
TEST(ScenarioGoals, ObjectiveTextTakesTheBlockTarget) {
  const std::string clause = ", or be the first Gang Leader to control XXX blocks";
  struct Case {
    std::int32_t target;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {0, "Rule the city" + clause + "." + clause, "Rule the city." + clause},
      {0, "Hold XXX blocks.", "Hold XXX blocks."},
      {25, "Hold XXX blocks" + clause + ".", "Hold 25 blocks, or be the first Gang Leader to control 25 blocks."},
      {25, "XXXX", "25X"},
      {-3, "Take XXX.", "Take XXX."},
  };
  for (const Case& c : cases) {
    GoalsRig rig;
    rig.world().setup.short_game_territory = c.target;
    rig.world().objective_text = c.text;
    EXPECT_EQ(scenario_objective_text(rig.world()), c.shown) << c.text;
  }
  GoalsRig rig;
  EXPECT_EQ(scenario_objective_text(rig.world()), "");
}

// The header's two paragraphs take 13 + 5 each, so rows start at 46 + 36 = 82. Each row moves the
// cursor by 15, and 8 more follow the last one.
TEST(ScenarioGoals, RowsStopAtTheBottomLimitWhileParagraphsKeepMoving) {
  GoalsRig rig;
  rig.fonts_and_palette();
  rig.world().power_shares = {10, 20, 30, 40};  // drawn 3, 2, 1, 0 at y 82, 97, 112, 127
  present::Framebuffer open(640, 480);
  EXPECT_EQ(rig.draw(open), 82 + 4 * 15 + 8);
  // Higher shares come first, so gang k stands in row 3 - k; its ink is looked for in the band
  // around 3 pixels above the row's y.
  for (int k = 0; k < 4; ++k) EXPECT_GT(row_ink(open, 82 - 3 + 15 * (3 - k), kGangInk[k]), 0) << k;

  present::Framebuffer cut(640, 480);
  // The row at 97 is still drawn because the limit is inclusive. The next, at 112, is not, and the
  // cursor stays at 112 before the closing 8 is added.
  EXPECT_EQ(rig.draw(cut, 97), 112 + 8);
  EXPECT_GT(row_ink(cut, 94, kGangInk[2]), 0);
  EXPECT_EQ(row_ink(cut, 109, kGangInk[1]), 0);

  // A limit above the header: the paragraphs advance without drawing.
  present::Framebuffer none(640, 480);
  // The header still moves the cursor from 46 to 82, but no row adds its 15.
  EXPECT_EQ(rig.draw(none, 40), 82 + 8);
  EXPECT_EQ(std::count(none.pixels.begin(), none.pixels.end(), kInk), 0);
}

// Figures normally start 224 to the right of the row's x, here at 62 + 224 = 286. A wider label
// pushes only its own figure, which then starts where the label ends.
TEST(ScenarioGoals, FigureColumnMovesRightOfALongName) {
  GoalsRig rig;
  rig.fonts_and_palette();
  core::World& w = rig.world();
  w.power_shares = {50, 40, 0, 0};
  w.gangs[2].active = 0;
  w.gangs[3].active = 0;
  // Seventy wide letters run well past the column, which makes this row the exception while gang 0
  // keeps the normal position.
  w.gangs[1].name = std::string(70, 'W');
  present::Framebuffer fb(640, 480);
  rig.draw(fb);
  const present::Font& font = *rig.assets.text_font;
  // The font's advance leaves one blank pixel after the last glyph.
  const auto end_of = [&](int from, const char* figure) { return from + font.width_scaled(figure, 1.0f) - 1; };
  EXPECT_EQ(row_end(fb, 79, kGangInk[0]), end_of(62 + 224, ": 50%"));
  EXPECT_EQ(row_end(fb, 94, kGangInk[1]), end_of(62 + font.width_scaled(w.gangs[1].name, 1.0f), ": 40%"));

  // With the 800 x 600 art the row's x counts 1.25 times, the column does not.
  present::Framebuffer large(800, 600);
  rig.draw(large);
  const PageSpace big = book_scale(800, 600);
  ASSERT_NE(big.hires, 0);
  EXPECT_EQ(row_end(large, big.screen_y(82) + 3, kGangInk[0]),
            end_of(big.screen_x(62) + static_cast<int>(224 * big.scale), ": 50%"));

  // Blocks carry no percent sign.
  w.setup.game_type = 1;
  // With no presence anywhere all figures are 0, and the tie leaves gang 0 in the first row.
  for (core::GangBytes& b : rig.city.map().block_presence) b = {};
  present::Framebuffer blocks(640, 480);
  rig.draw(blocks);
  // (its sentence takes two lines, so the rows start one line lower)
  EXPECT_EQ(row_end(blocks, 79 + 13, kGangInk[0]), end_of(62 + 224, ": 0"));
}

// Without a font a paragraph has no lines and adds no height, so neither header nor objective
// counts. The three gangs in play still add 15 each: 46 + 45 + 8 = 99.
TEST(ScenarioGoals, WithoutTheFontOnlyTheGangRowsMoveTheCursor) {
  GoalsRig rig;
  rig.world().objective_text = "A long objective\nwith two lines.";
  rig.world().gangs[3].active = 0;
  present::Framebuffer fb(640, 480);
  EXPECT_EQ(rig.draw(fb), 46 + 3 * 15 + 8);
  EXPECT_TRUE(std::all_of(fb.pixels.begin(), fb.pixels.end(), [](std::uint32_t p) { return p == 0; }));
}

TEST(ScenarioGoals, ParagraphsWrapAtTheWidthAndTheObjectiveSkipsEmptyLines) {
  GoalsRig rig;
  rig.fonts_and_palette();
  const present::Font& font = *rig.assets.text_font;
  present::Framebuffer fb(640, 480);
  const PageDraw pd{fb, book_scale(640, 480), rig.assets};
  // Width 20 holds "aaa bb" at 4 px glyphs only when the blank fits; a
  // word wider than the limit stands alone.
  const int width = font.width_scaled("aaa bb", 1.0f);
  GoalCursor cursor{10, 20, width, 1048576};
  // The double blank and the trailing tab make no line of their own, so three lines of 13 and one
  // gap of 5 move the cursor from 20 to 64.
  draw_goal_paragraph(pd, cursor, "aaa bb cccccccccccc  d\t", kInk);
  EXPECT_EQ(cursor.y, 20 + 3 * 13 + 5);  // "aaa bb", "cccccccccccc", "d"

  // Each line of the objective is a paragraph of its own. Those that are empty or hold only a
  // carriage return are dropped without leaving a gap, so two paragraphs remain.
  rig.world().objective_text = "First\n\r\n\nSecond";
  // One gang leaves one row, so the objective starts at 82 + 15 + 8 = 105 and its second paragraph
  // at 105 + 18 = 123.
  rig.world().gangs[1].active = rig.world().gangs[2].active = rig.world().gangs[3].active = 0;
  present::Framebuffer page(640, 480);
  EXPECT_EQ(rig.draw(page), 82 + 15 + 8 + 2 * (13 + 5));
  EXPECT_GT(row_ink(page, 105 - 3, 0xff00ffffu), 0);
  EXPECT_GT(row_ink(page, 123 - 3, 0xff00ffffu), 0);
}

// The name must match in full: "objective" is refused and changes no page. A match opens the book
// with page 9 on the left and leaves the right page as it was.
TEST(ScenarioGoals, OpensOnObjectivesOnly) {
  GoalsRig rig;
  rig.ui.left_page = 3;
  rig.ui.right_page = 2;
  EXPECT_FALSE(open_named_goals_page(rig.ctx, "objective"));
  EXPECT_EQ(rig.ui.left_page, 3);
  ASSERT_TRUE(open_named_goals_page(rig.ctx, "objectives"));
  EXPECT_TRUE(rig.ui.book_open);
  EXPECT_EQ(rig.ui.left_page, 9);
  EXPECT_EQ(rig.ui.right_page, 2);
}

// Draws through the whole BookScreen instead of calling the panel directly, so it also covers the
// route from the opened page to the goals panel.
TEST(ScenarioGoalsPicture, TerritoryGameOnTheBooksLeftPage) {
  test::FactsWorld city;
  AppAssets assets;
  test::add_book_banks(assets, 0xffd8c8a0u);
  assets.text_font = vyr::test::ui::block_font();
  assets.palette.valid = true;
  const std::size_t entries[4] = {188, 8, 227, 209};
  for (std::size_t k = 0; k < 4; ++k) assets.palette.colours[entries[k]] = kGangInk[k];
  assets.palette.colours[1] = 0xff40e0e0u;
  AppRefs refs;
  refs.assets = &assets;
  refs.world = &city.world;
  UiState ui;
  DialogRequest dialog;
  test::RecordingCues cues;
  PressTracker press;
  DragPayload payload;
  RosterHover hover;
  BookContext context = test::book_context(refs, city.facts.get(), &cues, ui, &dialog);
  context.colours = {kInk, 0xff808080u, 0xff909090u};
  BookScreen book(context, press, payload, hover);
  core::World& w = city.world;
  w.setup.game_type = 1;
  // The target appears twice on the page, in the header's sentence and in place of XXX in the
  // objective.
  w.setup.short_game_territory = 30;
  w.objective_text = "Control XXX blocks to win.\nKeep your boss alive.";
  for (std::size_t g = 0; g < 4; ++g) w.gangs[g].active = 1;
  core::CellMap& map = city.map();
  // Gang 0 is in every block, gang 1 in the odd ones, gang 2 in none and gang 3 in the first two.
  // A map of 40 blocks would give 40, 20, 0 and 2, so the rows do not follow gang order.
  for (std::size_t b = 0; b < map.block_presence.size(); ++b) map.block_presence[b] = {1, static_cast<std::uint8_t>(b % 2), 0, static_cast<std::uint8_t>(b < 2 ? 1 : 0)};
  ui.book_open = true;
  // This must come before the draw, since it puts the goals on the left page; if it fails, the
  // picture would show something else.
  ASSERT_TRUE(open_named_goals_page(context, "objectives"));
  present::Framebuffer fb(640, 480);
  FrameContext frame;
  frame.frame = &fb;
  book.draw(frame);
  EXPECT_GT(std::count(fb.pixels.begin(), fb.pixels.end(), kInk), 0);
  EXPECT_TRUE(test::save_picture(fb, "goals.png"));
}

}  // namespace
}  // namespace vyr::game::ui::book
