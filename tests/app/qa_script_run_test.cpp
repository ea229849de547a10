// Playing a QA script: each step's effect on the frame, the camera and the
// world, and its "[qa]" lines, over a small city.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/present_frame.h"
#include "app/qa_script.h"
#include "core/world/cell_ops.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "synth/temp_dir.h"
#include "tests/core/economy/roster_fixture.h"
#include "tests/game/commands/world_commands_fixture.h"
#include "tests/support/lines.h"

namespace vyr::game {
namespace {

// The view's centre, (320, 240), is what the aiming test measures from. The framebuffer that
// play() presents is only 4 x 4 and has no bearing on it.
constexpr int kViewW = 640, kViewH = 480;

// A business site of the human gang at (12, 12), a lieutenant of that gang
// as the unit to order, and no gangless person.
struct QaCity : test::WithCommands<vyr::test::RosterWorld> {
  std::size_t unit = 0;
  QaCity() {
    core::CellMap& map = *w.city_map();
    core::Cell& site = *map.cell_at(12, 12);
    site.site_class = 4;
    core::set_cell_gang(map, site, 0);
    // Runs once the site has its class and gang. The tests rely on the site being known: "clickbiz
    // known" must resolve to 12,12, and the block dump shows known 1 there.
    w.mark_known_sites();
    unit = lieutenant();
    // Drops whatever the setup recorded, so that the journal checks see only what the script's
    // steps add.
    journal.records.clear();
  }
};

// Runs frames as the loop does (step, pointer, present) until the script
// stops the loop or `frames` have run; the frames run and the lines printed.
struct Played {
  int frames = 0;
  bool running = true;
  std::vector<std::string> lines;
  // The input of the last frame only; earlier frames are overwritten. Tests that look at a step's
  // input therefore play one frame at a time.
  platform::InputFrame last;
  Camera camera;
};

// Runs at most one step a frame. The script's position, waits and held button live in `qa` and
// carry over to the next call, while the camera and the running flag start afresh.
Played play(QaScript& qa, QaCity& city, const QaHooks& hooks, int frames) {
  Played p;
  present::Framebuffer fb(4, 4);
  fb.clear(0xff000000u);
  testing::internal::CaptureStdout();
  while (p.running && p.frames < frames) {
    ++p.frames;
    // Input starts empty each frame, so a held button lasts only because inject_mouse puts it back
    // after the step.
    p.last = platform::InputFrame{};
    QaStepContext ctx{p.last, p.camera, kViewW, kViewH, city.w, p.running};
    if (qa.step_ready()) qa.run_step(ctx, hooks);
    qa.inject_mouse(p.last);
    // Comes last because a shot is written from the presented frame. A shot that is the script's
    // final step also stops the loop; one with steps after it does not.
    qa_after_present(qa, fb, p.running);
  }
  p.lines = vyr::test::lines_of(testing::internal::GetCapturedStdout());
  return p;
}

// Fills the steps directly instead of calling load, so no step-count line gets into the output
// that play() captures.
QaScript script(const std::string& text) {
  QaScript qa;
  std::istringstream in(text);
  qa.steps = QaScript::parse(in);
  return qa;
}

TEST(QaRunner, StepsAndTheirLines) {
  vyr::test::TempDir dir;
  const std::string shot = (dir.path() / "a.png").string();
  struct Case {
    const char* name;
    std::string text;
    int frames;      // at most
    int ran;         // frames run
    bool running;    // after them
    std::vector<std::string> lines;
  };
  // A wait counts its own frame: "wait 3" takes frames 1 to 3 and quit runs in frame 4, while
  // waits of 0 and -2 still take one frame each. "waitweek -1" is never met, so quit is not
  // reached in 20 frames. Running out of steps does not end the loop by itself, as the waitweek 0
  // row shows. A right click at 0 0 prints no coordinates, but one nonzero operand is enough to
  // print both.
  const Case cases[] = {
      {"click then shot", "click 100 200\nshot " + shot + "\n", 10, 2, false,
       {"[qa] click 100,200", "[qa] shot -> " + shot, "[qa] script done"}},
      {"shot then more steps", "shot " + shot + "\nquit\n", 10, 2, false, {"[qa] shot -> " + shot, "[qa] quit"}},
      {"wait then quit", "wait 3\nquit\n", 10, 4, false, {"[qa] quit"}},
      {"short waits", "wait 0\nwait -2\nquit\n", 10, 3, false, {"[qa] quit"}},
      {"waitweek -1", "waitweek -1\nquit\n", 20, 20, true, {}},
      {"waitweek 0", "waitweek 0\n", 3, 3, true, {"[qa] waitweek 0 reached"}},
      {"rclick", "rclick 0 0\nrclick 0 7\n", 2, 2, true, {"[qa] rclick", "[qa] rclick 0,7"}},
      {"clickcell unaimed", "clickcell -1 -1\n", 1, 1, true, {"[qa] clickcell -1,-1 (unaimed)"}},
      {"bribe with nobody to bribe", "clickbiz known\nsimorder bribe -1 -1\n", 2, 2, true,
       {"[qa] clickbiz known -> cell 12,12 (mask 1) (unaimed)", "[qa] simorder bribe: no target person"}},
      {"no such business", "clickbiz centre\nclickent civ\nclickmap -1 5\n", 3, 3, true,
       {"[qa] clickbiz centre: no match", "[qa] clickent civ: no match", "[qa] clickmap: book map not up"}},
      {"typing and keys", "type a_b\nkey f5\nkey F5\nholdplaque\n", 4, 4, true,
       {"[qa] type a_b", "[qa] key f5", "[qa] key F5", "[qa] holdplaque"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new city for each row, so no row sees the selection, world changes or journal of the one
    // before. The hooks refer to it and live just as long.
    QaCity city;
    QaHooks hooks;
    hooks.pick_unit = [&] { return static_cast<std::uint64_t>(city.unit); };
    hooks.commands = &city.commands;
    QaScript qa = script(c.text);
    const Played p = play(qa, city, hooks, c.frames);
    EXPECT_EQ(p.frames, c.ran);
    EXPECT_EQ(p.running, c.running);
    EXPECT_EQ(p.lines, c.lines);
    // This holds for the bribe row too: a unit and the command hook are both there, but with no
    // gangless person in the city the step stops before any command.
    EXPECT_TRUE(city.journal.records.empty()) << "no step here gives an order";
  }
}

TEST(QaRunner, AClickOnAnOwnUnitSkipsTheBossAndTakesTheLaterOfATie) {
  // The street's pick never selects the boss and takes the later of two
  // men on one spot; the QA click must name the man the street will take.
  QaCity city;
  // Looked up only to be named in the failure message.
  const std::size_t boss = city.boss(0);
  QaHooks hooks;
  QaScript qa = script("clickent own\n");
  Played p = play(qa, city, hooks, 1);
  ASSERT_FALSE(p.lines.empty());
  // rfind with position 0 tests for a prefix, which leaves the world coordinates after it
  // unpinned.
  EXPECT_EQ(p.lines[0].rfind("[qa] clickent own -> entity " + std::to_string(city.unit) + " at world ", 0), 0u)
      << p.lines[0] << " (boss " << boss << ")";
  // Adds a second lieutenant after the first, so the expected answer moves from the first unit to
  // this one.
  const std::size_t later = city.lieutenant();
  qa = script("clickent own\n");
  p = play(qa, city, hooks, 1);
  ASSERT_FALSE(p.lines.empty());
  EXPECT_EQ(p.lines[0].rfind("[qa] clickent own -> entity " + std::to_string(later) + " at world ", 0), 0u)
      << p.lines[0];
}

// Each one-frame call plays exactly one step, so the calls must keep pace with the script: right
// click, down, type, both keys in one two-frame call, wheel, pan, then up and move together.
TEST(QaRunner, TheFrameCarriesWhatTheStepsSet) {
  QaCity city;
  QaHooks hooks;
  QaScript qa = script("rclick 0 7\ndown 5 6\ntype a_b\nkey f5\nkey f6\nwheel 2\npan 3 -4\nup\nmove 9 9\n");
  Played p = play(qa, city, hooks, 1);
  EXPECT_TRUE(p.last.right_click);
  EXPECT_FALSE(p.last.left_click);
  EXPECT_EQ(p.last.click_x, 0.0f);
  EXPECT_EQ(p.last.click_y, 7.0f);
  p = play(qa, city, hooks, 1);
  EXPECT_TRUE(p.last.left_click);
  EXPECT_TRUE(p.last.left_held);
  p = play(qa, city, hooks, 1);
  // The underscore becomes a space when the step is played; the parser keeps it as written.
  EXPECT_EQ(p.last.text, "a b");
  EXPECT_TRUE(p.last.left_held) << "held from frame to frame";
  p = play(qa, city, hooks, 2);
  p = play(qa, city, hooks, 1);
  // Two notches multiply: 1.1 x 1.1 = 1.21.
  EXPECT_FLOAT_EQ(p.last.zoom, 1.21f);
  p = play(qa, city, hooks, 1);
  EXPECT_EQ(p.last.pan_x, 3.0f);
  EXPECT_EQ(p.last.pan_y, -4.0f);
  p = play(qa, city, hooks, 2);
  EXPECT_FALSE(p.last.left_held);
  EXPECT_EQ(p.last.mouse_x, 9.0f);
  EXPECT_EQ(p.last.mouse_y, 9.0f);
  // The keys: f5 is code 12, f6 code 9.
  QaScript keys = script("key f5\nkey f6\nkey tab\n");
  std::vector<std::uint8_t> codes;
  for (int i = 0; i < 3; ++i) {
    p = play(keys, city, hooks, 1);
    codes.insert(codes.end(), p.last.keys.begin(), p.last.keys.end());
  }
  // Three keys give two codes, because tab sets its own flag and adds nothing to the key list.
  EXPECT_EQ(codes, (std::vector<std::uint8_t>{12, 9}));
  EXPECT_TRUE(p.last.tab);
}

TEST(QaRunner, DumpBlockPrintsItsCellsRowByRow) {
  QaCity city;
  QaScript qa = script("dumpblock 2 2\ndumpblock 2147483647 0\n");
  const Played p = play(qa, city, {}, 2);
  ASSERT_EQ(p.lines.size(), 25u) << "a block far off the map has no cells";
  EXPECT_EQ(p.lines[0], "[qa] block 2,2 cell 10,10 type 0 master 10,10(0) biz 0 known 0 racket -1 runner -1");
  EXPECT_EQ(p.lines[1].substr(0, 29), "[qa] block 2,2 cell 11,10 typ");
  EXPECT_EQ(p.lines[5].substr(0, 29), "[qa] block 2,2 cell 10,11 typ");
  EXPECT_EQ(p.lines[12], "[qa] block 2,2 cell 12,12 type 0 master 12,12(0) biz 1 known 1 racket 0 runner 0");
}

TEST(QaRunner, AimsAtATallBuildingAboveItsCell) {
  QaCity city;
  core::CellMap& map = *city.w.city_map();
  // Makes 13,12 a part of the building whose master cell is 12,12, so a pick that answers 13,12
  // counts as a hit when aiming at 12,12.
  core::make_building_part(*map.cell_at(13, 12), 12, 12);
  // The building's pixels stand from 40 pixels above the view centre and
  // only right of 15 pixels; there it picks its part cell.
  QaHooks hooks;
  hooks.pick_cell = [](float x, float y, int& col, int& row) {
    // Only points with y at most 200 and x at least 335 hit. The centre (320, 240) misses, and the
    // aim has to search upwards and sideways until it finds (340, 200).
    if (y > kViewH * 0.5f - 40.0f || x < kViewW * 0.5f + 15.0f) return false;
    col = 13;
    row = 12;
    return true;
  };
  QaScript qa;
  platform::InputFrame input;
  Camera camera;
  bool running = true;
  QaStepContext ctx{input, camera, kViewW, kViewH, city.w, running};
  float x = 0.0f, y = 0.0f;
  ASSERT_TRUE(qa.aim_at_cell(ctx, hooks, 12, 12, x, y));
  EXPECT_EQ(x, kViewW * 0.5f + 20.0f);
  EXPECT_EQ(y, kViewH * 0.5f - 40.0f);
  const ScreenPoint origin = iso_cell_origin(12, 12);
  EXPECT_EQ(camera.x, origin.x);
  EXPECT_EQ(camera.y, origin.y);
  // A cell of another building is no hit; the point stays at the centre.
  ASSERT_FALSE(qa.aim_at_cell(ctx, hooks, 20, 20, x, y));
  EXPECT_EQ(x, kViewW * 0.5f);
  EXPECT_EQ(y, kViewH * 0.5f);
  // Operands far off the map move the camera without overflow.
  EXPECT_FALSE(qa.aim_at_cell(ctx, hooks, 2147483647, 2147483647, x, y));
  // Far beyond the 32-bit integer range, so the position cannot have been worked out in int.
  EXPECT_GT(camera.x, 4.0e11f);
}

// Operands of -1 -1 fall back to the cell chosen by the last clickbiz, which is why both the
// extort order and the works land on 12,12. Five steps print six lines, since the bomb order first
// stocks the empty armoury.
TEST(QaRunner, OrderAndWorksGoThroughTheJournal) {
  QaCity city;
  QaHooks hooks;
  hooks.pick_unit = [&] { return static_cast<std::uint64_t>(city.unit); };
  hooks.commands = &city.commands;
  QaScript qa = script("clickbiz known\nsimorder extort -1 -1\nsimworks -1 -1\nsimorder bomb 3 4\ncamunit\n");
  const Played p = play(qa, city, hooks, 5);
  ASSERT_EQ(p.lines.size(), 6u);
  EXPECT_EQ(p.lines[1], "[qa] simorder extort 12 12 -> unit " + std::to_string(city.unit));
  EXPECT_EQ(p.lines[2], "[qa] simworks 12,12 (construction site)");
  EXPECT_EQ(p.lines[3], "[qa] simorder bomb: armoury stocked (+1 bomb)");
  EXPECT_EQ(p.lines[4], "[qa] simorder bomb 3 4 -> unit " + std::to_string(city.unit));
  EXPECT_EQ(p.lines[5].rfind("[qa] camunit -> unit " + std::to_string(city.unit) + " at cell ", 0), 0u) << p.lines[5];
  std::vector<CmdId> cmds;
  for (const JournalRecord& r : city.journal.records) cmds.push_back(r.cmd);
  // The bomb's purchase is recorded before its order, and neither clickbiz nor camunit records
  // anything.
  EXPECT_EQ(cmds, (std::vector<CmdId>{CmdId::kQaOrder, CmdId::kQaCommand, CmdId::kQaBuyItem, CmdId::kQaOrder}));
  // Giving the order does not use up the bomb. The count stays at 1, so the second script finds
  // one in store.
  EXPECT_EQ(city.w.armoury_of(0)[5], 1);
  // With a bomb in store no armoury line is printed.
  QaScript again = script("simorder bomb 3 4\n");
  const Played q = play(again, city, hooks, 1);
  EXPECT_EQ(q.lines, std::vector<std::string>{"[qa] simorder bomb 3 4 -> unit " + std::to_string(city.unit)});
}

}  // namespace
}  // namespace vyr::game
