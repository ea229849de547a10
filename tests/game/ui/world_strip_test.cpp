// The world strip: where a point falls, what a click does (passive, the
// help panel, the help mode, the buttons and the close box), the cursor,
// the caption's dwell, the help panel's lines, the view-filter helpers and
// the unavailable test, and a picture of the strip round the view.
#include "game/ui/world_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "data/art/colour.h"
#include "game/assets/app_assets.h"
#include "present/framebuffer.h"
#include "tests/core/economy/roster_fixture.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui {
namespace {

using W = WorldStripWindow;
using ::vyr::test::ui::at;

// The red channel carries the frame number, so one pixel tells which WindowIcons frame was drawn
// there: frame 57 gives (57, 99, 7). The cast to a byte keeps frames distinct only up to 255.
std::uint32_t icon_colour(int k) { return assets::rgba(static_cast<std::uint8_t>(k), 99, 7, 255); }
// The fixture puts this colour at palette entry 213. The other entries are (k, 10, 10), so finding
// it in the picture can only mean that entry was used.
constexpr std::uint32_t kCaptionOutline = assets::rgba(250, 0, 250, 255);

// Checks two lookups that differ on purpose. strip_hit knows only scale and width and returns a
// button id or 0; hit also knows the height and sorts the whole frame into regions, so a point may
// have a strip id and still belong to another region.
TEST(WorldStripHit, MessageGroupFirstThenStripThenFrame) {
  struct Case {
    int s, w, h;
    float x, y;
    int strip, region;
  };
  // Strip buttons are 24 s wide from x = 4 s: at scale 1, x = 27 is (27 - 4) / 24 = 0, id 100, and
  // x = 28 starts id 101. The message group runs from w - 136 s up to but not including w - 16 s,
  // which is 504 to 623 at width 640 and 1008 to 1247 at width 1280. Strip rows lie above 21 s and
  // up to 45 s inclusive, hence 43 to 90 at scale 2.
  const Case cases[] = {
      {0, 640, 480, 10, 30, 0, 0},          // no scale, nothing
      {1, 640, 480, 10, 30, 100, 100},
      {1, 640, 480, 27, 30, 100, 100},
      {1, 640, 480, 28, 30, 101, 101},
      {1, 640, 480, 10, 21, 0, 400},        // the strip's top row is no button; the close box there
      {1, 640, 480, 504, 21, 408, 408},     // but the message group starts at row 21
      {1, 640, 480, 504, 45, 408, 408},
      {1, 640, 480, 10, 45, 100, 100},
      {1, 640, 480, 504, 46, 0, 9},
      {1, 640, 480, 10, 46, 0, 9},
      {1, 640, 480, 503, 30, 120, 11},      // strip ids run on right of the strip
      {1, 640, 480, 527, 30, 408, 408},
      {1, 640, 480, 528, 30, 409, 409},
      {1, 640, 480, 623, 30, 412, 412},
      {1, 640, 480, 624, 30, 125, 11},      // the group's end is excluded
      {1, 640, 480, 632, 30, 126, 11},
      {1, 640, 480, 633, 30, 0, 6},
      {1, 640, 480, 3, 30, 0, 5},
      {1, 640, 480, 100, 10, 0, 402},
      {1, 640, 480, -1, 30, 0, 0},
      {2, 1280, 720, 1008, 42, 408, 408},
      {2, 1280, 720, 1056, 42, 409, 409},
      {2, 1280, 720, 1007, 60, 120, 11},
      {2, 1280, 720, 1231, 60, 412, 412},
      {2, 1280, 720, 1247, 60, 412, 412},
      {2, 1280, 720, 1248, 60, 125, 11},
      {2, 1280, 720, 8, 42, 0, 400},
      {2, 1280, 720, 8, 43, 100, 100},
      {2, 1280, 720, 8, 90, 100, 100},
      {2, 1280, 720, 8, 91, 0, 9},
      {2, 1280, 720, 56, 60, 101, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "s " << c.s << " at " << c.x << "," << c.y);
    EXPECT_EQ(W::strip_hit(c.s, c.w, c.x, c.y), c.strip);
    EXPECT_EQ(W::hit(c.s, c.w, c.h, c.x, c.y), c.region);
  }
}

// A strip over flat art with every callback recorded: WindowIcons frames are
// 24 x 24 squares of their own colour (the group's back 120 wide), the help
// texts "topic N" with topic 7 empty, the tooltips "tip N".
struct StripFixture {
  // The strip reads these assets live: tests change fonts, topics and icons after it is built and
  // expect it to follow. They are declared before the strip so that they outlive it.
  AppAssets assets;
  // Shared with the strip by pointer. The strip sets it when button 101 is clicked and clears it
  // on the click that explains something.
  bool help_mode = false;
  // One entry for each callback run, in order, so a test can check both which action ran and that
  // no second one did.
  std::vector<std::string> calls;
  // This flag and the next are read when the strip asks, not when the callbacks are made, so a
  // test may flip them between draws.
  bool lit_pause = false;
  bool unavailable = false;
  std::unique_ptr<W> strip;
  present::Framebuffer frame{640, 480};
  // Points at this fixture's own frame, and the callbacks hold its address too, so a StripFixture
  // must stay where it was built.
  FrameContext ctx;

  StripFixture() {
    assets.sprites = ::vyr::test::ui::frame_sprites();
    assets.window_icons.emplace();
    // Frame 5 is 120 wide because it backs all five message buttons of 24 each.
    for (int k = 0; k < 88; ++k) assets.window_icons->push_back(::vyr::test::ui::solid_sprite(k == 5 ? 120 : 24, 24, icon_colour(k)));
    // 502 entries make 501 the last valid index, the topic used for points that are no button. The
    // empty entry 7 tests that a blank text counts as no topic.
    for (int k = 0; k < 502; ++k) assets.help_topics.push_back(k == 7 ? "" : "topic " + std::to_string(k));
    for (int k = 0; k < 60; ++k) assets.tooltips.push_back("tip " + std::to_string(k));
    assets.palette.valid = true;
    for (int k = 0; k < 256; ++k) assets.palette.colours[static_cast<std::size_t>(k)] = assets::rgba(static_cast<std::uint8_t>(k), 10, 10, 255);
    assets.palette.colours[213] = kCaptionOutline;
    WorldStripCallbacks cb;
    // The name is captured by value because the inner function runs long after this call has
    // returned.
    const auto note = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
    cb.on_pause = note("pause");
    cb.on_home = note("home");
    cb.on_filter = [this](int bit) { calls.push_back("filter " + std::to_string(bit)); };
    cb.on_rotate = note("rotate");
    cb.on_toggle_view = note("view");
    cb.is_lit = [this](int id) { return id == W::kPause && lit_pause; };
    cb.on_rooftop = note("rooftop");
    cb.on_map_alt = note("map alt");
    cb.on_city_plan = note("city plan");
    cb.on_plan_alt = note("plan alt");
    cb.on_tagged = note("tagged");
    cb.on_close_watches = note("close watches");
    // Message button 2 gets -1, no icon, so the drawing test can see the group's back there. The
    // others get frames 57, 58, 60 and 61.
    cb.group_frame = [](int i) { return i == 2 ? -1 : 57 + i; };
    cb.on_group = [this](int id) { calls.push_back("group " + std::to_string(id)); };
    cb.on_close = note("close");
    cb.is_unavailable = [this](int id) { return id == W::kTagged && unavailable; };
    strip = std::make_unique<W>(assets, std::move(cb), &help_mode);
    // A hidden strip takes no clicks and draws nothing, so every test starts from a visible one.
    strip->visible = true;
    ctx.frame = &frame;
    ctx.ui_scale = 1;
  }
  // The centre of strip button id (or of message button id) at scale 1.
  static float bx(int id) { return id >= W::kGroupFirst ? 504.0f + 24 * (id - 408) + 12 : 4.0f + 24 * (id - 100) + 12; }
  // Row 30 lies inside both the strip's rows and the message group's at scale 1, so one row serves
  // every button id.
  bool click_button(int id) { return strip->click(ctx, bx(id), 30); }
  // Gives an empty string when nothing ran, which lets the case tables write "" for a button
  // without an action.
  std::string last() const { return calls.empty() ? "" : calls.back(); }
};

// A click on a button is taken even if it has no action, as with 104, 110 and 120; otherwise it
// would fall through to the street behind the strip.
TEST(WorldStripClick, ButtonsRunTheirSlotsAndEveryButtonIsTaken) {
  struct Case {
    int id;
    const char* call;  // "" none
  };
  const Case cases[] = {{100, "pause"},         {102, "city plan"}, {103, "rooftop"}, {104, ""},
                        {105, "home"},          {106, "tagged"},    {107, "close watches"},
                        {108, "rotate"},        {109, "view"},      {110, ""},
                        {120, ""},              {408, "group 408"}, {412, "group 412"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new fixture for each case keeps the count of calls to this one click.
    StripFixture f;
    EXPECT_TRUE(f.click_button(c.id));
    EXPECT_EQ(f.last(), c.call);
    EXPECT_LE(f.calls.size(), 1u);
    EXPECT_FALSE(f.help_mode);
  }
  StripFixture f;
  EXPECT_TRUE(f.click_button(101));
  EXPECT_TRUE(f.help_mode) << "101 switches the help mode on";
  EXPECT_TRUE(f.calls.empty());
  EXPECT_TRUE(f.strip->click(f.ctx, 10, 10)) << "the close box";
  EXPECT_TRUE(f.calls.empty()) << "the help mode takes the click";
  EXPECT_EQ(f.strip->help_text, "topic 501");
}

// The return value says whether the click was used up: false hands it on to the street, true stops
// it even where nothing happens.
TEST(WorldStripClick, FrameRegionsAndTheStreetBelow) {
  StripFixture f;
  EXPECT_FALSE(f.strip->click(f.ctx, 300, 200)) << "the street view goes on to the street";
  EXPECT_TRUE(f.strip->click(f.ctx, 100, 10)) << "the title bar is taken";
  EXPECT_TRUE(f.strip->click(f.ctx, 400, 30)) << "right of the strip is taken";
  EXPECT_TRUE(f.calls.empty());
  EXPECT_TRUE(f.strip->click(f.ctx, 10, 10));
  EXPECT_EQ(f.last(), "close");
  f.strip->visible = false;
  EXPECT_FALSE(f.click_button(100));
  // Still the single "close" from before, so the hidden strip ran no action either.
  EXPECT_EQ(f.calls.size(), 1u);
}

// Passive changes what a click does but not who gets it: points on the frame are still taken, the
// street and points outside the 640 x 480 frame are still passed on. Button 101 must not switch
// the help mode on here.
TEST(WorldStripClick, PassiveTakesButtonsAndFrameButRunsNothing) {
  struct Case {
    float x, y;
    bool taken;
  };
  const Case cases[] = {{16, 30, true},    // pause
                        {40, 30, true},    // help
                        {516, 30, true},   // message button
                        {10, 10, true},    // close box
                        {100, 10, true},   // title bar
                        {300, 200, false}, // the street
                        {700, 600, false}};
  StripFixture f;
  f.strip->passive = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(f.strip->click(f.ctx, c.x, c.y), c.taken);
  }
  EXPECT_TRUE(f.calls.empty());
  EXPECT_FALSE(f.help_mode);
}

TEST(WorldStripHelp, TheNextClickExplainsAndTheOneAfterOnlyCloses) {
  struct Case {
    float x, y;
    const char* text;
  };
  // Buttons 100 to 107 use topic id - 100, 108 and 109 use 46 and 47, and message buttons use id -
  // 325, so 408 gives 83 and 412 gives 87. Anything that is no button gives 501. A missing topic
  // and an empty one show the same apology.
  const Case cases[] = {
      {16, 30, "topic 0"},                                      // pause
      {40, 30, "topic 1"},                                      // help itself
      {112, 30, "Sorry, No help available on this topic."},    // 104 has no topic
      {136, 30, "topic 5"},
      {172, 30, "Sorry, No help available on this topic."},    // 107's topic is empty
      {208, 30, "topic 46"},                                    // rotate
      {232, 30, "topic 47"},
      {260, 30, "Sorry, No help available on this topic."},    // 110
      {516, 30, "topic 83"},
      {612, 30, "topic 87"},
      {300, 200, "topic 501"},                                  // the street view
      {10, 10, "topic 501"},                                    // the close box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    StripFixture f;
    f.help_mode = true;
    EXPECT_TRUE(f.strip->click(f.ctx, c.x, c.y));
    EXPECT_FALSE(f.help_mode) << "the click leaves help mode";
    EXPECT_EQ(f.strip->help_text, c.text);
    EXPECT_TRUE(f.calls.empty()) << "nothing acts in help mode";
    // The next click, even one on the street, only closes the panel.
    EXPECT_TRUE(f.strip->click(f.ctx, 300, 200));
    EXPECT_TRUE(f.strip->help_text.empty());
    // The third click acts normally again, which shows that closing the panel leaves no state
    // behind.
    EXPECT_TRUE(f.click_button(100));
    EXPECT_EQ(f.last(), "pause");
  }
  StripFixture f;
  f.strip->help_text = "shown";
  f.strip->passive = true;
  EXPECT_FALSE(f.strip->click(f.ctx, 300, 200)) << "passive comes before the panel";
  EXPECT_EQ(f.strip->help_text, "shown");
  // With the topic list empty, even button 100, whose index is 0, must fall back to the apology
  // instead of reading past the end.
  StripFixture none;
  none.assets.help_topics.clear();
  none.help_mode = true;
  none.click_button(100);
  EXPECT_EQ(none.strip->help_text, "Sorry, No help available on this topic.") << "no help texts loaded";
}

// The street gives -1, as does a hidden strip. Buttons and the close box give 8 whether or not
// they have an action, see 260 on button 110. The rest gives 9, including a point outside the
// frame.
TEST(WorldStripHover, CursorByRegion) {
  struct Case {
    float x, y;
    int cursor;
  };
  const Case cases[] = {{300, 200, -1}, {10, 10, 8},  {16, 30, 8},  {260, 30, 8}, {516, 30, 8},
                        {100, 10, 9},   {400, 30, 9}, {2, 100, 9},  {700, 600, 9}};
  StripFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(f.strip->hover(f.ctx, c.x, c.y), c.cursor);
  }
  f.strip->visible = false;
  EXPECT_EQ(f.strip->hover(f.ctx, 16, 30), -1);
}

TEST(WorldStripCaption, ShowsAfterTheDwellAndNotAgainAfterAClick) {
  StripFixture f;
  W& w = *f.strip;
  // Clears the frame before drawing, or the box of an earlier caption would still be found. Pixel
  // (4, 60) is the corner for button 100 only; the box follows its button, so 101's corner is at x
  // = 28.
  const auto shown = [&] {
    f.frame.clear(::vyr::test::ui::kBackground);
    w.draw(f.ctx);
    return at(f.frame, 4, 60) == kCaptionOutline;  // the box's corner, tooltip 38
  };
  // Splits the time into four steps so that the dwell has to add up over several updates, as it
  // does over frames.
  const auto dwell_on = [&](float x, double seconds) {
    for (int k = 0; k < 4; ++k) w.track_hover(x, 30, true, 1, 640, seconds / 4);
  };
  // A step of zero seconds moves the pointer onto the button without adding to the dwell.
  w.track_hover(16, 30, true, 1, 640, 0.0);
  dwell_on(16, 0.3);
  EXPECT_EQ(w.caption_id, 100);
  EXPECT_FALSE(shown()) << "0.3 s is too soon";
  // The time adds to the 0.3 s already spent here, 0.42 s in all, which is enough.
  dwell_on(16, 0.12);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(f.click_button(100));
  EXPECT_FALSE(shown()) << "hidden by the click";
  // Two more seconds do not help: after a click the caption stays away until the pointer has left
  // the button.
  dwell_on(16, 2.0);
  EXPECT_FALSE(shown()) << "still on the clicked button";
  w.track_hover(40, 30, true, 1, 640, 0.0);
  dwell_on(40, 0.5);
  f.frame.clear(::vyr::test::ui::kBackground);
  w.draw(f.ctx);
  EXPECT_EQ(at(f.frame, 28, 60), kCaptionOutline) << "button 101's caption, tooltip 39";
  w.track_hover(16, 30, true, 1, 640, 0.0);
  dwell_on(16, 0.5);
  EXPECT_TRUE(shown()) << "back on 100 after leaving it";
  // Passes over button 104 first, so the caption id has to go back to 0 on the message group and
  // not just stay at 0.
  w.track_hover(112, 30, true, 1, 640, 0.0);
  w.track_hover(516, 30, true, 1, 640, 1.0);
  EXPECT_EQ(w.caption_id, 0) << "the message group has no caption";
  f.help_mode = true;
  w.track_hover(16, 30, true, 1, 640, 0.0);
  dwell_on(16, 1.0);
  EXPECT_EQ(w.caption_id, 0) << "no caption in help mode";
  EXPECT_FALSE(shown());
}

TEST(WorldStripHelp, LinesRefilledAndCutAbovePanelBottom) {
  StripFixture f;
  W& w = *f.strip;
  std::string words;
  for (int k = 0; k < 30; ++k) words += "aaaa ";
  // Built-in text: a joined line of n four-letter words is 30n - 7 wide at
  // scale 1, so nine fit in 280.
  for (int s : {1, 2}) {
    // Nine words measure 30 * 9 - 7 = 263 and fit in 280, ten would measure 293. Thirty words thus
    // give lines of 9, 9, 9 and 3, and the same at scale 2, where text and panel grow together.
    const std::vector<std::string> lines = w.help_lines(words, s);
    ASSERT_EQ(lines.size(), 4u) << s;
    EXPECT_EQ(lines[0].size(), 9u * 5 - 1);
    EXPECT_EQ(lines[3], "aaaa aaaa aaaa");
  }
  // Line breaks in the text are kept, blank lines are dropped and runs of spaces shrink to one.
  EXPECT_EQ(w.help_lines("one\n\n  \ntwo  three\n", 1), (std::vector<std::string>{"one", "two three"}));
  std::string many;
  for (int k = 0; k < 40; ++k) many += "line" + std::to_string(k) + "\n";
  // Lines from 110 s in steps of 9 s (built-in) or line height + 2 (font)
  // while the line's y plus the step stays at or above 295 s.
  EXPECT_EQ(w.help_lines(many, 1).size(), 20u);
  // At scale 1, 110 + 9k + 9 <= 295 holds up to k = 19, so 20 lines. At scale 2 all terms double
  // and the count is the same.
  EXPECT_EQ(w.help_lines(many, 2).size(), 20u);
  f.assets.text_font = ::vyr::test::ui::sized_font(4, 15, 4);
  // The font's step is 15 + 2 = 17, so 110 + 17k + 17 <= 295 allows k up to 9, ten lines. At scale
  // 2 the panel runs from 220 to 590 while the step stays 17, which gives 21.
  EXPECT_EQ(w.help_lines(many, 1).size(), 10u);
  EXPECT_EQ(w.help_lines(many, 2).size(), 21u) << "the font's step is not scaled";
  // Text that does not fit is lost from the end, never from the start.
  EXPECT_EQ(w.help_lines(many, 1).back(), "line9");

  w.help_text = many;
  f.frame.clear(::vyr::test::ui::kBackground);
  w.draw(f.ctx);
  constexpr std::uint32_t kFirst = assets::rgba(120, 30, 20, 255);
  constexpr std::uint32_t kOther = assets::rgba(40, 28, 12, 255);
  // Counts pixels by text colour over the panel. One line in the first colour against several in
  // the other makes the second count larger, and no text may reach row 295, where the cut lies at
  // scale 1.
  int first = 0, other = 0, below = 0;
  for (int y = 100; y < 300; ++y) {
    for (int x = 100; x < 400; ++x) {
      const std::uint32_t p = at(f.frame, x, y);
      if (p == kFirst) ++first;
      if (p == kOther) ++other;
      if ((p == kFirst || p == kOther) && y >= 295) ++below;
    }
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(other, first);
  EXPECT_EQ(below, 0);
}

TEST(WorldStripHelpers, FilterBitsAndToggling) {
  // A bit of 0 and a result of -1 differ: 117 is a filter button with no bit of its own, while -1
  // marks an id that is no filter button.
  const std::pair<int, int> bits[] = {{107, -1},  {108, 0x800}, {109, 0x8},   {110, 0x20},  {111, 0x10}, {112, 0x80},
                                      {113, 0x200}, {114, 0x100}, {115, 0x400}, {116, 0x40}, {117, 0},   {118, -1},
                                      {408, -1}};
  for (const auto& [id, bit] : bits) EXPECT_EQ(strip_filter_bit(id), bit) << id;
  struct Toggle {
    int word, bit, out;
  };
  // A bit is flipped without touching the others: 0x1008 with 0x800 gives 0x1808. Bit 0 clears all
  // nine filter bits, 0xff8 together, so 0xffff becomes 0xf007 and bits outside the filters
  // survive.
  const Toggle toggles[] = {{0, 0x8, 0x8}, {0x8, 0x8, 0}, {0x1008, 0x800, 0x1808}, {0xffff, 0, 0xf007}, {0x7, 0, 0x7}};
  for (const Toggle& t : toggles) EXPECT_EQ(toggle_bits(t.word, t.bit), t.out) << t.word << " " << t.bit;
}

TEST(WorldStripHelpers, UnavailableButtonsByStaff) {
  ::vyr::test::RosterWorld none;
  ::vyr::test::RosterWorld accountant;
  // The staff posts come with a loaded or generated city; nothing in play
  // writes them, so the fixture fills them in.
  accountant.w.gangs[0].accountant_id = accountant.id(accountant.hire(0, 26));
  ::vyr::test::RosterWorld lawyer;
  lawyer.w.gangs[0].lawyer_id = lawyer.id(lawyer.hire(0, 27));
  ::vyr::test::RosterWorld lieutenant;
  lieutenant.lieutenant();
  struct Case {
    // Held by reference, so the worlds above must outlive the table.
    const core::World& world;
    int gang, id;
    bool unavailable;
  };
  // Button 106 needs any one of the three posts filled, 109 needs the lieutenant, and 100 needs
  // none. The posts count for the asking gang only: gang 1 gets nothing from gang 0's lieutenant.
  // Gangs 4 and -1 find the buttons available.
  const Case cases[] = {{none.w, 0, 106, true},        {none.w, 0, 109, true},        {none.w, 0, 100, false},
                        {none.w, 4, 106, false},       {none.w, -1, 109, false},      {accountant.w, 0, 106, false},
                        {accountant.w, 0, 109, true},  {lawyer.w, 0, 106, false},     {lieutenant.w, 0, 106, false},
                        {lieutenant.w, 0, 109, false}, {lieutenant.w, 1, 109, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(strip_button_unavailable(c.world, c.gang, c.id), c.unavailable) << c.gang << " " << c.id;
  }
}

TEST(WorldStripDraw, StripRoundTheViewAt1280x720) {
  StripFixture f;
  // A larger local frame takes the place of the fixture's own, so ctx has to be pointed at it
  // before drawing.
  present::Framebuffer frame(1280, 720);
  f.ctx.frame = &frame;
  f.ctx.ui_scale = 2;
  f.assets.text_font = ::vyr::test::ui::sized_font(4, 15, 4);
  f.strip->title = "Corner of Fifth and Main";
  f.lit_pause = true;
  f.unavailable = true;
  f.help_mode = true;
  frame.clear(::vyr::test::ui::kBackground);
  f.strip->draw(f.ctx);
  EXPECT_EQ(at(frame, 600, 43), icon_colour(8)) << "the filler";
  EXPECT_EQ(at(frame, 10, 50), icon_colour(9)) << "pause lit";
  EXPECT_EQ(at(frame, 58, 50), icon_colour(10)) << "help lit in help mode";
  // Button 106 is the seventh, so it starts at 8 + 48 * 6 = 296. The samples lie two pixels inside
  // each button.
  EXPECT_EQ(at(frame, 8 + 48 * 6 + 2, 50), icon_colour(78)) << "the tagged list unavailable";
  EXPECT_EQ(at(frame, 1008 + 2, 50), icon_colour(57)) << "message button 0";
  EXPECT_EQ(at(frame, 1008 + 96 + 2, 50), icon_colour(5)) << "message button 2 shows the back";
  EXPECT_EQ(at(frame, 1280 - 80 + 2, 50), icon_colour(61)) << "message button 4";
  EXPECT_EQ(at(frame, 640, 400), ::vyr::test::ui::kBackground) << "the street view untouched";
  EXPECT_TRUE(game::test::save_picture(frame, "world_strip.png"));

  f.lit_pause = false;
  f.help_mode = false;
  // Drawn over the previous picture without clearing, so the left piece has to cover the lit pause
  // icon.
  f.strip->draw(f.ctx);
  EXPECT_EQ(at(frame, 9, 43), icon_colour(0)) << "the left piece at (4s, 21s) under an unlit pause";
  f.strip->visible = false;
  frame.clear(::vyr::test::ui::kBackground);
  f.strip->draw(f.ctx);
  EXPECT_EQ(at(frame, 9, 43), ::vyr::test::ui::kBackground);
  f.strip->visible = true;
  // The strip is visible again, so the art alone can stop the drawing. Frame 0, expected at this
  // pixel, is still among the 29 left, yet it must not appear.
  f.assets.window_icons->resize(29);
  f.strip->draw(f.ctx);
  EXPECT_EQ(at(frame, 9, 43), ::vyr::test::ui::kBackground) << "short art draws nothing";
}

}  // namespace
}  // namespace vyr::game::ui
