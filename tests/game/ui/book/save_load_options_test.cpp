/*
 * Checks the volume, CD and quit panels of the save/load overlay by calling the page's layout,
 * draw and pointer methods directly. A test lays a panel out into a widget list, runs a widget's
 * click function, then reads the shared state in ui.save_load, the calls recorded by the hooks, or
 * pixels of a framebuffer. Widgets act on that live state, but whether they can be clicked is
 * settled at layout, so a change of that kind needs a new list. Knob offsets are also derived from
 * the volumes when the volume panel is laid out or drawn, so they mean nothing before that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/book/save_load_page.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/widgets.h"
#include "present/framebuffer.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::solid_sprite;

// Differs from both inks below, so plates of this colour are not counted when a test looks for
// text pixels.
constexpr std::uint32_t kArt = 0xff405060u;
constexpr std::uint32_t kLitInk = 0xff0000f0u;    // palette entry 176
constexpr std::uint32_t kPlainInk = 0xff00f000u;  // palette entry 21

// The overlay's controls bank, every frame a 20 x 12 plate of one colour,
// with a page wired to recording hooks.
struct OptionsRig : test::PageContextRig {
  SaveLoadPage page;
  // One pair for each set_volumes call, effects first and music second. The size of the list
  // matters as well as its values, since tests count the calls.
  std::vector<std::pair<int, int>> volumes;
  // Both switches as they stand after a press, effects first, whichever of the two was pressed.
  std::vector<std::pair<bool, bool>> mutes;
  int cd_changes = 0;
  int test_stops = 0;
  // What test_start answers. False plays the part of a sound that could not be started.
  bool test_answer = true;

  // The hooks capture this and the page keeps a pointer to ctx, so a rig has to stay where it was
  // built; a copy or a move would leave them pointing at the old object.
  OptionsRig() {
    // Seventy frames cover the highest one the tests here look at, 68. Tests that need to tell
    // frames apart replace them afterwards.
    assets.news_640["SaveAndLoad.spr"] = assets::SpriteBank(70, solid_sprite(20, 12, kArt));
    assets.text_font = vyr::test::ui::block_font();
    assets.palette.valid = true;
    // The two inks must differ, because the track list test tells a lit row from a plain one by
    // colour alone.
    assets.palette.colours[176] = kLitInk;
    assets.palette.colours[21] = kPlainInk;
    page.context = &ctx;
    page.set_volumes = [this](int s, int c) { volumes.emplace_back(s, c); };
    page.set_mutes = [this](bool s, bool c) { mutes.emplace_back(s, c); };
    page.cd_changed = [this](CdPanel&) { ++cd_changes; };
    page.test_start = [this] { return test_answer; };
    page.test_stop = [this] { ++test_stops; };
  }
  SaveLoadState& st() { return ui.save_load; }
  CdPanel& cd() { return ui.save_load.cd_panel; }
  static PageSpace space(bool hires) {
    PageSpace s;
    s.hires = hires ? 1 : 0;
    return s;
  }
  // Returns a new list on each call. The call also brings the knob offsets up to date, which the
  // drag test relies on when it reads them straight afterwards.
  WidgetList volume_panel(bool hires = false) {
    WidgetList list;
    page.layout_volume_panel(space(hires), list);
    return list;
  }
  WidgetList cd_panel(bool hires = false) {
    WidgetList list;
    page.layout_cd_panel(space(hires), list);
    return list;
  }
  // The reference points into the list, so the list has to outlive it. A missing id marks the test
  // as failed and yields the first widget, so that there is something to return; the list must
  // therefore hold at least one.
  static Widget& find(WidgetList& list, int id) {
    for (Widget& w : list.widgets())
      if (w.id == id) return w;
    ADD_FAILURE() << "no widget " << id;
    return list.widgets().front();
  }
  // Runs the click alone, with no pointer frames after it. The assertion leaves only this helper,
  // so a test carries on after a widget that has no click function.
  void press(WidgetList& list, int id) {
    Widget& w = find(list, id);
    ASSERT_TRUE(w.on_click) << id;
    w.on_click();
  }
};

// The pointer's y that holds the effects knob at the offset (640 art, scale 1).
float sfx_pointer_at(int offset) { return static_cast<float>(kBOptSfxKnob[0].y6 + 10 + offset); }

// Offset and volume run in opposite directions over 215 pixels of travel, with the pointer held 10
// pixels below the knob's top. Offset 1 gives (215 - 1) * 256 / 215 = 254 in whole numbers; offset
// 0 would give 256 and is held to 255.
TEST(SaveLoadKnobs, DragGivesTheVolumeOfTheOffsetAndCallsTheMixerEveryFrame) {
  OptionsRig rig;
  rig.st().sfx_volume = 255;
  rig.st().cd_volume = 0;
  WidgetList list = rig.volume_panel();
  EXPECT_EQ(rig.st().sfx_knob, 1);  // 215 - 214: the loudest volume sits one pixel down
  EXPECT_EQ(rig.st().cd_knob, 215);
  rig.press(list, kIdSlSfxKnob);
  EXPECT_EQ(rig.st().dragged_knob, kIdSlSfxKnob);
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});

  struct Case {
    float y;
    int knob;
    int volume;
  };
  // The third and fourth entries repeat the same position on purpose: the knob does not move
  // between them, yet the mixer has to be called again.
  const Case cases[] = {
      {sfx_pointer_at(0), 0, 255},  {sfx_pointer_at(215), 215, 0}, {sfx_pointer_at(1), 1, 254},
      {sfx_pointer_at(1), 1, 254},  // unmoved: still reaches the mixer
      {0.0f, 0, 255},               // above the top
      {900.0f, 215, 0},             // below the travel
  };
  // The cases share one rig and one press, so each starts from the knob position the previous one
  // left.
  for (const Case& c : cases) {
    rig.page.drag_knob(OptionsRig::space(false), c.y);
    EXPECT_EQ(rig.st().sfx_knob, c.knob) << c.y;
    EXPECT_EQ(rig.st().sfx_volume, c.volume) << c.y;
    EXPECT_EQ(rig.st().cd_volume, 0) << c.y;
    EXPECT_EQ(rig.volumes.back(), std::make_pair(c.volume, 0)) << c.y;
  }
  // One call for each drag step and no more: neither the layout nor the press on the knob reaches
  // the mixer.
  EXPECT_EQ(rig.volumes.size(), std::size(cases));

  // The music knob moves its own offset and leaves the effects alone.
  rig.st().dragged_knob = kIdSlCdKnob;
  rig.page.drag_knob(OptionsRig::space(false), static_cast<float>(kBOptCdKnob[0].y6 + 10 + 108));
  EXPECT_EQ(rig.st().cd_knob, 108);
  // Worked out in whole numbers: 107 * 256 / 215 = 127.
  EXPECT_EQ(rig.st().cd_volume, (215 - 108) * 256 / 215);
  // Still where the last case of the loop put it, at the bottom of the travel.
  EXPECT_EQ(rig.st().sfx_knob, 215);
}

// The frame step drags only while the button is down. On the frame that lets go, the pointer sits
// at offset 215, which would mean volume 0, but the volume stays at 255 and no second mixer call
// is made.
TEST(SaveLoadKnobs, FrameStepDragsWhileHeldOnTheVolumePanel) {
  OptionsRig rig;
  rig.ui.book_open = true;
  rig.ui.save_load_open = true;
  rig.st().panel = 3;
  rig.st().dragged_knob = kIdSlSfxKnob;
  rig.page.update_pointer(OptionsRig::space(false), 50.0f, sfx_pointer_at(0), true);
  EXPECT_EQ(rig.st().sfx_volume, 255);
  EXPECT_EQ(rig.volumes.size(), 1u);
  rig.page.update_pointer(OptionsRig::space(false), 50.0f, sfx_pointer_at(215), false);  // let go
  EXPECT_EQ(rig.st().dragged_knob, 0);
  EXPECT_EQ(rig.st().sfx_volume, 255);
  EXPECT_EQ(rig.volumes.size(), 1u);
}

// The offset is travel - travel * volume / 256, with a travel of 215 for the small art and 243 for
// the large. knob_layout remembers which art the offsets belong to, and they are derived again
// only when it changes, so setting a volume by itself does not move a knob.
TEST(SaveLoadKnobs, OffsetsAreWorkedOutOncePerLayout) {
  SaveLoadState st;
  st.sfx_volume = 255;
  st.cd_volume = 300;  // clamped to 255
  st.update_knobs(false);
  EXPECT_EQ(st.sfx_knob, 1);
  EXPECT_EQ(st.cd_knob, 1);
  EXPECT_EQ(st.knob_layout, 0);
  st.sfx_volume = 128;
  st.update_knobs(false);  // same layout: the offsets stand
  EXPECT_EQ(st.sfx_knob, 1);
  st.update_knobs(true);
  EXPECT_EQ(st.knob_layout, 1);
  // 243 * 128 / 256 is 121 after the fraction is dropped, so the knob sits at 122. The volume of
  // 128 set earlier takes effect only here, with the change of layout.
  EXPECT_EQ(st.sfx_knob, 243 - 243 * 128 / 256);
  EXPECT_EQ(st.cd_knob, 1);
  st.cd_volume = -5;
  st.update_knobs(false);
  // Going back to the small art derives both again: 215 - 107 = 108 for the effects, while the
  // music's -5 is held to 0 and lands at the bottom, 215.
  EXPECT_EQ(st.sfx_knob, 215 - 215 * 128 / 256);
  EXPECT_EQ(st.cd_knob, 215);
}

TEST(SaveLoadKnobs, KnobsSitAtTheirOffsetAndHitOnlyWhereTheFrameIsOpaque) {
  OptionsRig rig;
  assets::Sprite knob = solid_sprite(10, 10, kArt);
  // Pixel value 0 counts as transparent, which gives the knob a row that lies inside its rectangle
  // but must not react to the pointer.
  for (int x = 0; x < 10; ++x) knob.pixels[static_cast<std::size_t>(x)] = 0;  // top row clear
  rig.assets.news_640["SaveAndLoad.spr"][44] = knob;
  rig.st().sfx_volume = 128;
  WidgetList list = rig.volume_panel();
  const int top = kBOptSfxKnob[0].y6 + rig.st().sfx_knob;
  const Widget& w = OptionsRig::find(list, kIdSlSfxKnob);
  EXPECT_EQ(w.rect.y, top);
  ASSERT_TRUE(w.hit_mask);
  const float x = static_cast<float>(kBOptSfxKnob[0].x6 + 4);
  // Another widget may lie under the clear row, so the hit may find nothing or something else, as
  // long as it is not the knob.
  const Widget* clear = list.hit(x, static_cast<float>(top));
  EXPECT_TRUE(clear == nullptr || clear->id != kIdSlSfxKnob);
  ASSERT_NE(list.hit(x, static_cast<float>(top + 5)), nullptr);
  EXPECT_EQ(list.hit(x, static_cast<float>(top + 5))->id, kIdSlSfxKnob);

  // A knob whose frame is missing cannot be pressed.
  rig.assets.news_640["SaveAndLoad.spr"].resize(45);
  // Cutting the bank to 45 frames keeps frame 44, the effects knob, and drops frame 45, the music
  // knob. The widget stays in the list but with no width and no mask.
  WidgetList bare = rig.volume_panel();
  const Widget& music = OptionsRig::find(bare, kIdSlCdKnob);
  EXPECT_EQ(music.rect.w, 0);
  EXPECT_FALSE(music.hit_mask);
}

TEST(SaveLoadVolumePanel, DrawsKnobsAtTheirOffsetsAndTheSwitchesAsSet) {
  OptionsRig rig;
  assets::SpriteBank& bank = rig.assets.news_640["SaveAndLoad.spr"];
  // A colour for each frame, so a single pixel shows which frame was drawn.
  for (int k = 0; k < 70; ++k) bank[static_cast<std::size_t>(k)] = solid_sprite(6, 6, vyr::test::ui::frame_colour(k));
  rig.st().sfx_volume = 0;
  rig.st().cd_volume = 128;
  rig.st().sfx_muted = 1;
  rig.st().test_sound = 1;
  // Matches neither layout, 0 or 1, so the draw call has to derive the offsets from the volumes
  // set above. No layout call comes first here.
  rig.st().knob_layout = -1;
  present::Framebuffer fb(640, 480);
  rig.page.draw_volume_panel(PageDraw{fb, OptionsRig::space(false), rig.assets});
  // Samples one pixel in from the frame's top left corner, with dy moving down by the knob's
  // offset.
  const auto pixel = [&fb](const LayoutPointPair& p, int dy = 0) { return vyr::test::ui::at(fb, p.x6 + 1, p.y6 + dy + 1); };
  EXPECT_EQ(pixel(kBOptSfxKnob[0], 215), vyr::test::ui::frame_colour(44));
  EXPECT_EQ(pixel(kBOptCdKnob[0], 215 - 215 * 128 / 256), vyr::test::ui::frame_colour(45));
  // Muted effects show frame 62 and unmuted music frame 61, so both looks of a switch are covered
  // at once.
  EXPECT_EQ(pixel(kBOptMuteSfx[0]), vyr::test::ui::frame_colour(62));
  EXPECT_EQ(pixel(kBOptMuteCd[0]), vyr::test::ui::frame_colour(61));
  EXPECT_EQ(pixel(kBOptTest[0]), vyr::test::ui::frame_colour(68));
}

TEST(SaveLoadVolumePanel, MutesAndTestSound) {
  OptionsRig rig;
  WidgetList list = rig.volume_panel();
  rig.press(list, kIdSlMuteSfx);
  rig.press(list, kIdSlMuteCd);
  rig.press(list, kIdSlMuteSfx);
  // Each press reports both switches, so the second entry still carries the effects mute from the
  // first.
  EXPECT_EQ(rig.mutes, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, true}}));

  rig.test_answer = false;  // a sound that does not start leaves the button off
  rig.press(list, kIdSlTest);
  EXPECT_EQ(rig.st().test_sound, 0);
  EXPECT_FALSE(rig.page.test_playing);
  rig.test_answer = true;
  rig.press(list, kIdSlTest);
  EXPECT_EQ(rig.st().test_sound, 1);
  EXPECT_TRUE(rig.page.test_playing);
  rig.press(list, kIdSlTest);
  EXPECT_EQ(rig.st().test_sound, 0);
  EXPECT_FALSE(rig.page.test_playing);
  // Only the press that ended a running sound calls the stop hook; the failed start did not.
  EXPECT_EQ(rig.test_stops, 1);

  // Without hooks the panel still shows the change.
  SaveLoadPage bare;
  // Shares the rig's context, so this page works on the same state as the first one.
  bare.context = &rig.ctx;
  WidgetList unhooked;
  bare.layout_volume_panel(OptionsRig::space(false), unhooked);
  OptionsRig::find(unhooked, kIdSlMuteCd).on_click();
  // The music was left muted by the presses above, so this press turns it back on.
  EXPECT_EQ(rig.st().cd_muted, 0);
  OptionsRig::find(unhooked, kIdSlTest).on_click();
  // With no start hook the sound counts as not started, and the button stays off.
  EXPECT_EQ(rig.st().test_sound, 0);
}

TEST(SaveLoadCdPanel, PlayModesAmbiencesAndTracks) {
  OptionsRig rig;
  // The value 2 in random, continuous and repeat marks them as disabled: the widgets are laid out,
  // but inactive and without a click function. The track starts at 3 and both ambiences are on.
  rig.cd() = CdPanel{2, 2, 2, 3, 1, 1, {}};
  {
    WidgetList list = rig.cd_panel();
    for (int id : {kIdSlRandom, kIdSlCont, kIdSlRepeat}) {
      const Widget& w = OptionsRig::find(list, id);
      EXPECT_FALSE(w.active) << id;
      EXPECT_FALSE(w.on_click) << id;
    }
    rig.press(list, kIdSlTrack0 + 2);  // both ambiences on: the track stays
    EXPECT_EQ(rig.cd().track, 3);
    EXPECT_EQ(rig.cd_changes, 0);
    EXPECT_TRUE(rig.cues.played.empty());
    rig.press(list, kIdSlIfaceAmb);
    EXPECT_EQ(rig.cd().interface_ambient, 0);
    // Switching the interface ambience off moves the track from 3 to 6. Switching it on again
    // later leaves the track alone.
    EXPECT_EQ(rig.cd().track, 6);
    rig.press(list, kIdSlGameAmb);
    EXPECT_EQ(rig.cd().game_ambient, 0);
    EXPECT_EQ(rig.cd_changes, 2);
  }
  // The modes have to be enabled before a new layout, as the widgets of the old list have no click
  // function to run.
  rig.cd().random = rig.cd().continuous = rig.cd().repeat = 0;
  WidgetList list = rig.cd_panel();
  struct Mode {
    int id;
    std::uint8_t r, c, p;
  };
  // The modes exclude one another: pressing one sets it and clears the other two.
  for (const Mode& m : {Mode{kIdSlRandom, 1, 0, 0}, Mode{kIdSlRepeat, 0, 0, 1}, Mode{kIdSlCont, 0, 1, 0}}) {
    rig.press(list, m.id);
    EXPECT_EQ(rig.cd().random, m.r) << m.id;
    EXPECT_EQ(rig.cd().continuous, m.c) << m.id;
    EXPECT_EQ(rig.cd().repeat, m.p) << m.id;
  }
  rig.press(list, kIdSlRandom);
  rig.press(list, kIdSlTrack0 + 3);  // a chosen track ends random play
  // Rows count from 0 and map to tracks from 2 up, so row 3 is track 5. Choosing it also turns
  // random play into continuous play.
  EXPECT_EQ(rig.cd().track, 5);
  EXPECT_EQ(rig.cd().random, 0);
  EXPECT_EQ(rig.cd().continuous, 1);
  // Two ambience switches, then four mode presses, then the chosen track.
  EXPECT_EQ(rig.cd_changes, 2 + 4 + 1);
  rig.press(list, kIdSlIfaceAmb);
  EXPECT_EQ(rig.cd().interface_ambient, 1);
  EXPECT_EQ(rig.cd().track, 5);

  const Widget& row = OptionsRig::find(list, kIdSlTrack0 + 1);
  EXPECT_EQ(row.rect.y, kBOptTrack0[0].y6 + kOptTrackPitch6[0]);
  EXPECT_EQ(row.rect.h, kOptTrackH6[0]);
  WidgetList large = rig.cd_panel(true);
  EXPECT_EQ(OptionsRig::find(large, kIdSlTrack0 + 1).rect.y, kBOptTrack0[0].y8 + kOptTrackPitch8[0]);
}

// Pixels of the colour inside the rectangle.
int ink_in(const present::Framebuffer& fb, const WidgetRect& r, std::uint32_t ink) {
  int n = 0;
  // Clipped to the framebuffer, so a rectangle that hangs over an edge counts only its visible
  // part.
  for (int y = std::max(0, r.y); y < std::min(fb.height, r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(fb.width, r.x + r.w); ++x)
      n += vyr::test::ui::at(fb, x, y) == ink ? 1 : 0;
  return n;
}

TEST(SaveLoadCdPanel, PlayingTrackIsLitOnlyWithTheSmallArt) {
  OptionsRig rig;
  // Marks row 1 as the playing one. Row 2 stays plain for comparison.
  rig.cd().track_buttons = {0, 1, 0, 0};
  for (const bool hires : {false, true}) {
    present::Framebuffer fb(640, 480);
    rig.page.draw_cd_panel(PageDraw{fb, OptionsRig::space(hires), rig.assets});
    WidgetList list = rig.cd_panel(hires);
    // Rows overlap; only the band above the next row is a row's own.
    const int pitch = hires ? kOptTrackPitch8[0] : kOptTrackPitch6[0];
    WidgetRect lit = OptionsRig::find(list, kIdSlTrack0 + 1).rect;
    WidgetRect plain = OptionsRig::find(list, kIdSlTrack0 + 2).rect;
    // Text is drawn shifted by this much from the widget's rectangle, so the bands searched for
    // ink have to move with it.
    const int nudge = PageDraw{fb, OptionsRig::space(hires), rig.assets}.text_nudge();
    lit.h = plain.h = pitch;
    lit.y += nudge;
    plain.y += nudge;
    EXPECT_EQ(ink_in(fb, lit, kLitInk) > 0, !hires) << hires;
    EXPECT_EQ(ink_in(fb, lit, kPlainInk) > 0, hires) << hires;
    EXPECT_GT(ink_in(fb, plain, kPlainInk), 0) << hires;
    EXPECT_EQ(ink_in(fb, plain, kLitInk), 0) << hires;
  }
}

TEST(SaveLoadQuitPanel, QuestionsRunTheirHookOnYesAndNoClearsTheHighlight) {
  OptionsRig rig;
  int quits = 0;
  rig.page.quit_game = [&quits] { ++quits; };
  rig.ui.book_open = true;
  rig.ui.save_load_open = true;
  rig.st().panel = 2;
  WidgetList list;
  // The panel is laid out once; the later press on the restart button uses the same list.
  rig.page.layout_quit_panel(OptionsRig::space(false), list);
  rig.press(list, kIdSlQuitGame);
  EXPECT_EQ(rig.st().raised_quit, kIdSlQuitGame);
  EXPECT_EQ(rig.dialog.text, "Do you really want to quit?");
  EXPECT_EQ(rig.dialog.buttons, DialogRequest::kYesNo);
  ASSERT_TRUE(rig.dialog.on_yes);
  // Runs the answer directly and leaves the request open, which is why the highlight is still
  // there for the drawing and the first frame step below.
  rig.dialog.on_yes();
  EXPECT_EQ(quits, 1);

  // The raised button shows its second frame while the question is up.
  rig.assets.news_640["SaveAndLoad.spr"][39] = solid_sprite(20, 12, 0xff112233u);
  present::Framebuffer fb(640, 480);
  rig.page.draw_quit_panel(PageDraw{fb, OptionsRig::space(false), rig.assets});
  EXPECT_EQ(vyr::test::ui::at(fb, kBOptQuitGame[0].x6 + 1, kBOptQuitGame[0].y6 + 1), 0xff112233u);

  // Answering no closes the request; the next frame drops the highlight.
  rig.page.update_pointer(OptionsRig::space(false), 0.0f, 0.0f, false);
  EXPECT_EQ(rig.st().raised_quit, kIdSlQuitGame);
  rig.dialog.open = 0;
  rig.page.update_pointer(OptionsRig::space(false), 0.0f, 0.0f, false);
  EXPECT_EQ(rig.st().raised_quit, 0);

  // Without its hook a question answered yes does nothing.
  rig.press(list, kIdSlRestart);
  // The question is still asked when the hook is empty; only the action behind yes is absent.
  EXPECT_EQ(rig.dialog.text, "Do you really want to restart this city?");
  EXPECT_FALSE(rig.dialog.on_yes);
}

}  // namespace
}  // namespace vyr::game::ui::book
