// The confirm strip under the dialog request: which answers each kind of
// request offers and where, what the answers do, and the plate it is drawn on.
#include "game/ui/book/spread_chrome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_refs.h"
#include "game/assets/app_assets.h"
#include "game/ui/dialog_request.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_state.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui::book {
namespace {

// Fixture that owns everything the confirm strip works on. The member initialiser of chrome takes
// the address of context before the constructor body fills it, so the strip reads the context at
// call time, and a later change to dialog shows in the next layout or draw. The pointers lead into
// this same object: keep a Strip where it was built, don't copy or move it.
struct Strip {
  // buttons_bank: frames 4 (40 x 20) and 10 (70 x 26) of the button bank.
  explicit Strip(bool buttons_bank = true) {
    if (buttons_bank) {
      // Eleven frames, so that index 10 exists. The rest stay 1 x 1, which would show at once as a
      // wrong button size.
      assets::SpriteBank bank(11, vyr::test::ui::solid_sprite(1, 1, 0xff000000u));
      bank[4] = vyr::test::ui::solid_sprite(40, 20, 0xff00ff00u);
      bank[10] = vyr::test::ui::solid_sprite(70, 26, 0xff0000ffu);
      art.buttons = bank;
    }
    refs.assets = &art;
    context = test::book_context(refs, nullptr, &cues, ui, &dialog);
  }

  // Lays the strip out afresh and returns the widget ids in layout order, so the comparisons below
  // also fix the order of Yes before No.
  std::vector<std::int32_t> ids() {
    WidgetList out;
    chrome.layout_confirm(book_scale(640, 480), out);
    std::vector<std::int32_t> found;
    for (const Widget& w : out.widgets()) found.push_back(w.id);
    return found;
  }
  // Presses a button through a fresh layout. An id that the current request doesn't offer presses
  // nothing and reports nothing, so a test must check a consequence.
  void click(std::int32_t id) {
    WidgetList out;
    chrome.layout_confirm(book_scale(640, 480), out);
    for (const Widget& w : out.widgets())
      if (w.id == id) w.on_click();
  }

  AppAssets art;
  AppRefs refs;
  UiState ui;
  DialogRequest dialog;
  test::RecordingCues cues;
  BookContext context;
  ConfirmChrome chrome{&context};
};

TEST(ConfirmStrip, EachKindOfRequestOffersItsAnswers) {
  // The single button is centred on the 300 wide box that starts at x 170: frame 10 gives 170 +
  // (300 - 70) / 2 = 285, frame 4 gives 170 + (300 - 40) / 2 = 300.
  const struct {
    std::int32_t buttons;
    std::vector<std::int32_t> ids;
    WidgetRect single;  // the single button's design rectangle
  } cases[] = {
      {DialogRequest::kOk, {kConfirmOkId}, {285, 254, 70, 26}},
      {DialogRequest::kYesNo, {kConfirmYesId, kConfirmNoId}, {}},
      {DialogRequest::kErrorOk, {kConfirmOkId}, {300, 254, 40, 20}},
      {DialogRequest::kPleaseWait, {}, {}},
  };
  for (const auto& c : cases) {
    Strip s;
    s.dialog.open = 1;
    s.dialog.buttons = c.buttons;
    EXPECT_EQ(s.ids(), c.ids) << c.buttons;
    // A zero width marks the requests that have no single button to measure.
    if (c.single.w == 0) continue;
    const WidgetRect r = s.chrome.single_button(c.buttons);
    EXPECT_EQ(r.x, c.single.x) << c.buttons;
    EXPECT_EQ(r.y, c.single.y) << c.buttons;
    EXPECT_EQ(r.w, c.single.w) << c.buttons;
    EXPECT_EQ(r.h, c.single.h) << c.buttons;
  }
  // Without the bank the button is 55 x 30, centred all the same.
  Strip bare(false);
  const WidgetRect r = bare.chrome.single_button(DialogRequest::kOk);
  // Whole-number division: 245 / 2 is 122, so x is 292.
  EXPECT_EQ(r.x, 170 + (300 - 55) / 2);
  EXPECT_EQ(r.w, 55);
  EXPECT_EQ(r.h, 30);
}

TEST(ConfirmStrip, TheAnswersRunTheirConsequences) {
  {
    Strip s;
    s.dialog.open = 1;
    int yes = 0;
    int no = 0;
    s.dialog.on_yes = [&yes] { ++yes; };
    s.dialog.on_no = [&no] { ++no; };
    s.click(kConfirmYesId);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(s.dialog.open, 0);
    // Yes is silent here, while No and the single button each play cue 0.
    EXPECT_TRUE(s.cues.played.empty());
  }
  {
    Strip s;
    s.dialog.open = 1;
    int no = 0;
    s.dialog.on_no = [&no] { ++no; };
    testing::internal::CaptureStdout();
    s.click(kConfirmNoId);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[drag] confirm declined\n");
    EXPECT_EQ(no, 1);
    EXPECT_EQ(s.dialog.open, 0);
    EXPECT_EQ(s.cues.played, (std::vector<int>{0}));
  }
  {
    // The single button: the request is reset before its callback, which
    // may raise the next one.
    Strip s;
    s.dialog.open = 1;
    s.dialog.buttons = DialogRequest::kErrorOk;
    s.dialog.on_yes = [&s] {
      s.dialog.open = 1;
      s.dialog.text = "next";
    };
    s.click(kConfirmOkId);
    EXPECT_EQ(s.dialog.open, 1);
    EXPECT_EQ(s.dialog.text, "next");
    // The callback sets only open and text, so the default kYesNo proves that the reset came
    // first. A reset after the callback would wipe out the request it had just raised.
    EXPECT_EQ(s.dialog.buttons, DialogRequest::kYesNo);
    EXPECT_EQ(s.cues.played, (std::vector<int>{0}));
  }
}

TEST(ConfirmStrip, ThePlateIsDrawnOnlyWhileTheRequestIsOpen) {
  Strip s;
  present::Framebuffer fb(640, 480);
  fb.clear(0xff000000u);
  const PageDraw draw{fb, book_scale(640, 480), s.art};
  s.chrome.draw(draw, DrawPart::kSpread, 0.0f, 0.0f);
  EXPECT_EQ(fb.pixels[240 * 640 + 300], 0xff000000u);

  s.dialog.open = 1;
  s.dialog.text = "Sell the warehouse?";
  // The open request still leaves the tabs part untouched; the plate belongs to the spread part
  // alone.
  s.chrome.draw(draw, DrawPart::kTabs, 0.0f, 0.0f);
  EXPECT_EQ(fb.pixels[240 * 640 + 300], 0xff000000u);
  s.chrome.draw(draw, DrawPart::kSpread, 0.0f, 0.0f);
  // Drops the alpha byte, so only the colour is compared. For the fill, red is 0xa0 = 160, and 160
  // * 245 / 255 = 153.7, cut to 153 = 0x99.
  const auto at = [&fb](int x, int y) { return fb.pixels[static_cast<std::size_t>(y) * 640 + x] & 0xffffffu; };
  // 0xa0c4d4 over black at 245 of 255, and the border.
  EXPECT_EQ(at(460, 280), 0x99bccbu);
  // Columns 170 and 469 are the plate's outermost, 300 pixels in all. Column 169 and row 199 just
  // outside must still be black.
  EXPECT_EQ(at(170, 240), 0x1e3a4au);
  EXPECT_EQ(at(469, 240), 0x1e3a4au);
  EXPECT_EQ(at(300, 285), 0x1e3a4au);
  EXPECT_EQ(at(169, 240), 0u);
  EXPECT_EQ(at(300, 199), 0u);
}

}  // namespace
}  // namespace vyr::game::ui::book
