/*
 * Drives the quit dialog with synthetic input frames and reads its public state and the drawn
 * pixels back. A fixture pairs small solid-colour art with a 640 x 480 framebuffer, so positions
 * can be worked out by hand. Its press, move_held and release helpers each feed one frame to the
 * dialog's update, and a gesture needs them in that order because the dialog remembers the press
 * between frames. The later tests leave the dialog and check the caption banner by finding its
 * border and text colours in a framebuffer.
 */
#include "game/ui/quit_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/assets/app_assets.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui {
namespace {

using test::ui::at;
using test::ui::context;
using test::ui::count_pixels;
using test::ui::kBackground;
using test::ui::solid_sprite;

// Alpha is zero here, and the dialog treats such pixels of a button as a miss. The four button
// colours differ from each other so that one pixel read tells which frame was drawn.
constexpr std::uint32_t kTransparent = 0x00000000u;
constexpr std::uint32_t kConfirmColour = 0xff20c040u;
constexpr std::uint32_t kConfirmDown = 0xff108020u;
constexpr std::uint32_t kCancelColour = 0xffc04020u;
constexpr std::uint32_t kCancelDown = 0xff802010u;

// Buttons art: frame 0 sets the row height (32); the confirm button is
// 56 x 30 with its first 10 columns transparent, the cancel button 48 x 30.
assets::SpriteBank button_bank() {
  // Ten frames, of which 0 and 6 to 9 get real sizes: 6 and 7 are the confirm button up and down,
  // 8 and 9 the cancel button up and down.
  assets::SpriteBank b(10, solid_sprite(1, 1, 0xff999999u));
  b[0] = solid_sprite(10, 32, 0xff999999u);
  for (const int k : {6, 7}) {
    b[static_cast<std::size_t>(k)] = solid_sprite(56, 30, k == 6 ? kConfirmColour : kConfirmDown);
    // Pixels are stored row by row with a stride of 56, so both confirm looks get the same
    // transparent strip and the same hit shape.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 10; ++x) b[static_cast<std::size_t>(k)].pixels[static_cast<std::size_t>(y * 56 + x)] = kTransparent;
  }
  b[8] = solid_sprite(48, 30, kCancelColour);
  b[9] = solid_sprite(48, 30, kCancelDown);
  return b;
}

// Declaration order matters: the dialog is built from assets and ctx from fb, so those must come
// first. The dialog sees later changes to assets, which several tests rely on. The confirm
// callback captures this, so a fixture must not be copied or moved.
struct DialogFixture {
  AppAssets assets;
  QuitDialogWindow dialog{assets};
  present::Framebuffer fb{640, 480};
  FrameContext ctx = context(fb, 1);
  int confirmed = 0;

  // The art has to be in place before open, which works out the size. The layout call comes first
  // because open takes no context and centres the window in the view that layout recorded.
  DialogFixture() {
    assets.sprites = test::ui::frame_sprites();
    assets.buttons = button_bank();
    assets.text_font = test::ui::sized_font(4, 10, 4);
    dialog.on_confirm = [this] { ++confirmed; };
    dialog.layout(ctx);
    dialog.open();
  }

  // Frame pixels of a design point of the client.
  float fx(int client_x) const { return static_cast<float>((dialog.x + 4 + client_x) * ctx.ui_scale); }
  // The client starts 4 design pixels right of and 21 below the window's corner. The sum is scaled
  // last, so these helpers also hold at scale 2 once ctx is replaced.
  float fy(int client_y) const { return static_cast<float>((dialog.y + 21 + client_y) * ctx.ui_scale); }
  // Ten design pixels below the top of the row, well inside the 30-pixel buttons.
  float button_y() const { return fy(dialog.button_row_y + 10); }

  // Sets both the click edge and the held state, as the first frame of a press does.
  void press(float x, float y) {
    platform::InputFrame in;
    in.left_click = true;
    in.click_x = in.mouse_x = x;
    in.click_y = in.mouse_y = y;
    in.left_held = true;
    dialog.update(ctx, in);
  }
  // Held without a click edge, so the dialog continues the earlier press instead of starting a new
  // one.
  void move_held(float x, float y) {
    platform::InputFrame in;
    in.mouse_x = x;
    in.mouse_y = y;
    in.left_held = true;
    dialog.update(ctx, in);
  }
  // No button state is set: the dialog takes the first frame without left_held as the release.
  void release(float x, float y) {
    platform::InputFrame in;
    in.mouse_x = x;
    in.mouse_y = y;
    dialog.update(ctx, in);
  }
};

TEST(QuitDialog, LayoutFromTheButtonsTheFontAndTheFrame) {
  DialogFixture f;
  // w = 56 + 48 + 16 = 120; two lines of a 10-pixel font: a 30-pixel block.
  ASSERT_EQ(wrap_words(&*f.assets.text_font, kQuitMessage, 112).size(), 2u);
  EXPECT_EQ(f.dialog.w, 120);
  // The middle 30 is the text block: 10 pixels for each of the two lines plus one spare line.
  EXPECT_EQ(f.dialog.h, 32 + 30 + 32);
  // Centred across the view: (640 - 120) / 2.
  EXPECT_EQ(f.dialog.x, 260);
  EXPECT_EQ(f.dialog.y, (480 - 94) / 2);
  EXPECT_EQ(f.dialog.confirm_x, 4);
  // The cancel button is placed from the right edge, 4 pixels in, which gives 68.
  EXPECT_EQ(f.dialog.cancel_x, 120 - 48 - 4);
  // The 30-pixel text block plus 28.
  EXPECT_EQ(f.dialog.button_row_y, 58);

  // The frame at scale 2 is 640 x 360 design pixels: re-centred while open.
  present::Framebuffer wide(1280, 720);
  f.dialog.layout(context(wide, 2));
  EXPECT_EQ(f.dialog.view_height, 360);
  EXPECT_EQ(f.dialog.y, (360 - 94) / 2);
  // Closed, the size is kept for the next open.
  f.dialog.close();
  // While closed, layout records the 480-pixel view but leaves y alone; the following open then
  // centres with it.
  f.dialog.layout(f.ctx);
  EXPECT_EQ(f.dialog.y, (360 - 94) / 2);
  f.dialog.open();
  EXPECT_EQ(f.dialog.y, (480 - 94) / 2);
}

TEST(QuitDialog, LineHeightBelowOneCountsAsFifteen) {
  // A font that claims line height 0 lays out (and draws) 15-pixel lines
  // instead of dividing by zero; so does a missing font.
  for (const bool with_font : {true, false}) {
    DialogFixture f;
    // An open on an already open dialog changes nothing, so it must be closed first for the new
    // font to be measured.
    f.dialog.close();
    if (with_font)
      f.assets.text_font->line_height = 0;
    else
      f.assets.text_font.reset();
    f.dialog.open();
    const present::Font* font = with_font ? &*f.assets.text_font : nullptr;
    // The line count comes from the dialog's own wrapping function at the same width, 120 - 8,
    // because it depends on whether there is a font.
    const int n = static_cast<int>(wrap_words(font, kQuitMessage, 112).size());
    EXPECT_EQ(f.dialog.h, 32 + 15 * (n + 1) + 32) << with_font;
    EXPECT_EQ(f.dialog.button_row_y, 15 * (n + 1) + 28) << with_font;
    // Without a font there are no glyph pixels to look for.
    if (!with_font) continue;
    f.fb.clear(kBackground);
    f.dialog.draw(f.ctx);
    // The second line 15 pixels under the first.
    const int x = f.dialog.x + 8 + 1;
    // Row 25 is the 21-pixel client offset plus 4, the top of the first text line.
    EXPECT_EQ(at(f.fb, x, f.dialog.y + 25), 0xff0c1c28u);
    EXPECT_EQ(at(f.fb, x, f.dialog.y + 25 + 15), 0xff0c1c28u);
    // The row just above the second line must be free of ink, which shows that line starts at 15
    // and not earlier.
    EXPECT_NE(at(f.fb, x, f.dialog.y + 25 + 14), 0xff0c1c28u);
  }
}

TEST(QuitDialog, TheReleaseDecides) {
  {
    // A press on the text, released over the confirm button: confirmed.
    DialogFixture f;
    f.press(f.fx(20), f.fy(5));
    EXPECT_TRUE(f.dialog.pressing);
    // The press is under way although it began on no button; pressing and pressed are separate
    // facts.
    EXPECT_EQ(f.dialog.pressed, 0);
    f.move_held(f.fx(30), f.button_y());
    // Holding over the button is not enough, since only the release confirms.
    EXPECT_EQ(f.confirmed, 0);
    f.release(f.fx(30), f.button_y());
    EXPECT_EQ(f.confirmed, 1);
    EXPECT_FALSE(f.dialog.is_open());
  }
  {
    // A press on the confirm button, released over its transparent pixels:
    // nothing, the dialog stays with its press dropped.
    DialogFixture f;
    f.press(f.fx(30), f.button_y());
    EXPECT_EQ(f.dialog.pressed, kHitConfirm);
    // Column 5 of the confirm art, which starts at client x 4, so it lies in the transparent
    // strip.
    f.release(f.fx(4 + 5), f.button_y());
    EXPECT_EQ(f.confirmed, 0);
    EXPECT_TRUE(f.dialog.is_open());
    EXPECT_FALSE(f.dialog.pressing);
    EXPECT_EQ(f.dialog.pressed, 0);
  }
  {
    // Cancel closes without confirming; so does the close box at the press.
    DialogFixture f;
    // Client x 80 is column 12 of the cancel button, which starts at 68.
    f.press(f.fx(80), f.button_y());
    EXPECT_EQ(f.dialog.pressed, kHitCancel);
    f.release(f.fx(80), f.button_y());
    EXPECT_FALSE(f.dialog.is_open());
    DialogFixture g;
    // Window coordinates, not client ones, and usable unscaled because ctx has scale 1. No release
    // follows: the press alone must close the dialog.
    g.press(static_cast<float>(g.dialog.x + 10), static_cast<float>(g.dialog.y + 10));
    EXPECT_FALSE(g.dialog.is_open());
    EXPECT_EQ(f.confirmed + g.confirmed, 0);
  }
  {
    // A press outside starts nothing; a release over confirm then does nothing.
    DialogFixture f;
    // The window starts at 260, 193, so this point is far outside it.
    f.press(5.0f, 5.0f);
    EXPECT_FALSE(f.dialog.pressing);
    f.release(f.fx(30), f.button_y());
    EXPECT_EQ(f.confirmed, 0);
    EXPECT_TRUE(f.dialog.is_open());
  }
}

TEST(QuitDialog, DragSnapsToFourAndASecondOpenKeepsEverything) {
  DialogFixture f;
  const int x0 = f.dialog.x;
  const int y0 = f.dialog.y;
  // A point in the title bar, right of the close box.
  f.press(static_cast<float>(x0 + 60), static_cast<float>(y0 + 10));
  EXPECT_TRUE(f.dialog.dragging);
  f.move_held(static_cast<float>(x0 + 66), static_cast<float>(y0 + 17));
  EXPECT_EQ(f.dialog.x, x0 + 4);  // 6 pixels right, snapped down to 4
  // Only x is snapped; y follows the pointer exactly, from 193 to 200.
  EXPECT_EQ(f.dialog.y, y0 + 7);

  // Ctrl+Q again: position, press and drag stay.
  f.dialog.open();
  EXPECT_EQ(f.dialog.x, x0 + 4);
  EXPECT_EQ(f.dialog.y, y0 + 7);
  EXPECT_TRUE(f.dialog.dragging);
  EXPECT_TRUE(f.dialog.pressing);

  // Far off the frame the window stays at most its width left of it and
  // not above it.
  f.move_held(-5000.0f, -5000.0f);
  // The limits are -w to the view's width across and 0 to its height down, so the window can be
  // dragged just out of sight on three sides.
  EXPECT_EQ(f.dialog.x, -f.dialog.w);
  EXPECT_EQ(f.dialog.y, 0);
  f.move_held(90000.0f, 90000.0f);
  EXPECT_EQ(f.dialog.x, 640);
  EXPECT_EQ(f.dialog.y, 480);
  f.release(90000.0f, 90000.0f);
  EXPECT_FALSE(f.dialog.dragging);
  // Releasing after a drag ends the drag only; it neither answers nor closes the dialog.
  EXPECT_TRUE(f.dialog.is_open());
}

TEST(QuitDialog, HoverAndHitRegions) {
  DialogFixture f;
  const float x = static_cast<float>(f.dialog.x);
  const float y = static_cast<float>(f.dialog.y);
  struct Case {
    const char* what;
    float px;
    float py;
    int region;
    // The expected result of hover for the same point. Both buttons and the close box share one
    // value, and the left edge shares another with the outside.
    int cursor;
  };
  // Client x 4 + 9 is column 9 of the confirm art, the last transparent one, and must count as
  // client. Client x 68 is the first column of the cancel button.
  const Case cases[] = {
      {"text", f.fx(20), f.fy(5), kHitClient, 10},
      {"confirm", f.fx(30), f.button_y(), kHitConfirm, 8},
      {"confirm's transparent columns", f.fx(4 + 9), f.button_y(), kHitClient, 10},
      {"cancel", f.fx(68), f.button_y(), kHitCancel, 8},
      {"close box", x + 10, y + 10, kHitClose, 8},
      {"title bar", x + 60, y + 10, kHitTitle, 11},
      {"left edge", x + 1, y + 40, kHitLeft, 9},
      {"outside", x - 3, y + 40, kHitOutside, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.dialog.hit(1, c.px, c.py), c.region) << c.what;
    EXPECT_EQ(f.dialog.hover(f.ctx, c.px, c.py), c.cursor) << c.what;
  }
  f.dialog.close();
  // The same point hit the confirm button while the dialog was open, so being closed alone makes
  // the difference.
  EXPECT_EQ(f.dialog.hit(1, f.fx(30), f.button_y()), 0);
  EXPECT_EQ(f.dialog.hover(f.ctx, f.fx(30), f.button_y()), -1);
}

TEST(QuitDialog, DrawsTheButtonsAndTheirPressedLooksAtScaleTwo) {
  DialogFixture f;
  present::Framebuffer wide(1280, 960);
  // The helpers read f.ctx, so it is replaced rather than passing a temporary; otherwise the press
  // below would use scale 1. The design view is still 640 x 480.
  f.ctx = context(wide, 2);
  f.dialog.layout(f.ctx);
  wide.clear(kBackground);
  f.dialog.draw(f.ctx);
  // Window corner, client offset and button position, each doubled: 8 is 4 * 2, and 42 below is 21
  // * 2.
  const int cx = f.dialog.x * 2 + 8 + f.dialog.confirm_x * 2;
  const int by = f.dialog.y * 2 + 42 + f.dialog.button_row_y * 2;
  // The ten transparent columns become 20 frame pixels, so 20 is the first coloured column and 19
  // the last clear one.
  EXPECT_EQ(at(wide, cx + 20, by), kConfirmColour);
  // The last pixel of the scaled button: 56 * 2 - 1 across and 30 * 2 - 1 down.
  EXPECT_EQ(at(wide, cx + 111, by + 59), kConfirmColour);
  EXPECT_EQ(at(wide, cx + 19, by), 0xffa0c4d4u);  // the client shows through
  EXPECT_EQ(at(wide, f.dialog.x * 2 + 8 + f.dialog.cancel_x * 2, by), kCancelColour);
  EXPECT_GT(count_pixels(wide, 0xff0c1c28u), 0);

  f.press(f.fx(30), f.button_y());
  wide.clear(kBackground);
  f.dialog.draw(f.ctx);
  EXPECT_EQ(at(wide, cx + 20, by), kConfirmDown);
  // The pressed frame replaces the normal one rather than being drawn over part of it.
  EXPECT_EQ(count_pixels(wide, kConfirmColour), 0);

  f.dialog.close();
  wide.clear(kBackground);
  f.dialog.draw(f.ctx);
  EXPECT_EQ(count_pixels(wide, kBackground), 1280 * 960);
}

TEST(QuitDialog, WithoutButtonArtTheStandInMasksStillWork) {
  DialogFixture f;
  // The dialog is closed and opened again so that its size is worked out anew without the art.
  f.dialog.close();
  f.assets.buttons.reset();
  f.dialog.open();
  EXPECT_EQ(f.dialog.w, 124);  // 55 + 55 + 16, down to a multiple of 4
  EXPECT_EQ(f.dialog.cancel_x, 124 - 55 - 4);
  f.press(f.fx(4), f.fy(f.dialog.button_row_y));
  f.release(f.fx(4 + 54), f.fy(f.dialog.button_row_y + 29));
  EXPECT_EQ(f.confirmed, 1);

  struct Case {
    bool art;
    int frame;
    int x;
    int y;
    bool hit;
  };
  // Coordinates are relative to the button. The rows probe both sides of each edge, for example
  // columns 10 and 9 around the transparent strip, negative values, and frame 12, which a
  // ten-frame bank does not have.
  const Case cases[] = {
      {false, 6, 0, 0, true},    {false, 6, 54, 29, true}, {false, 8, 55, 0, false},
      {false, 8, 0, 30, false},  {false, 6, -1, 0, false}, {true, 6, 10, 0, true},
      {true, 6, 9, 0, false},    {true, 6, 56, 0, false},  {true, 8, 47, 29, true},
      {true, 8, 0, -1, false},   {true, 12, 0, 0, false},
  };
  AppAssets with_art;
  with_art.buttons = button_bank();
  const AppAssets without_art;
  for (const Case& c : cases)
    EXPECT_EQ(dialog_button_hit(c.art ? with_art : without_art, c.frame, c.x, c.y), c.hit)
        << c.art << " frame " << c.frame << " at " << c.x << "," << c.y;
}

TEST(QuitDialog, AnswerConfirmsOnlyWhileOpen) {
  DialogFixture f;
  f.dialog.answer();
  EXPECT_EQ(f.confirmed, 1);
  EXPECT_FALSE(f.dialog.is_open());
  // The first answer closed the dialog, so the second finds nothing open and the count stays at 1.
  f.dialog.answer();
  EXPECT_EQ(f.confirmed, 1);
}

// The caption banner's box and lines.
struct CaptionBox {
  int x, y, w, h, thickness;
};

// Finds the box by its border colour alone, so nothing else in the frame may use that colour.
// Returns x and y of -1 when no border pixel exists.
CaptionBox measured_box(const present::Framebuffer& fb) {
  CaptionBox b{-1, -1, 0, 0, 0};
  // Holds the topmost row with a border pixel, which is the upper edge of the box and not its
  // middle.
  const int mid_y = [&] {
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x)
        if (at(fb, x, y) == 0xff323cbeu) return y;
    return -1;
  }();
  if (mid_y < 0) return b;
  b.y = mid_y;
  for (int x = 0; x < fb.width; ++x)
    if (at(fb, x, mid_y) == 0xff323cbeu) {
      b.x = x;
      break;
    }
  for (int x = fb.width - 1; x >= 0; --x)
    if (at(fb, x, mid_y) == 0xff323cbeu) {
      b.w = x - b.x + 1;
      break;
    }
  for (int y = fb.height - 1; y >= 0; --y)
    if (at(fb, b.x, y) == 0xff323cbeu) {
      // Both ends are border pixels, hence the + 1. The column at b.x is border from top to
      // bottom, so its lowest pixel is the bottom edge.
      b.h = y - b.y + 1;
      break;
    }
  while (at(fb, b.x + b.thickness, b.y + b.h / 2) == 0xff323cbeu) ++b.thickness;
  return b;
}

TEST(CaptionBox, PlacedInThePageSpaceOfTheFrame) {
  present::Font font = test::ui::sized_font(4, 10, 4);
  struct Case {
    int fw, fh;
    const char* text;
    CaptionBox box;
    int first_line_y;
  };
  // 1600 x 1200: the 800 x 600 layout at scale 2. 700 x 500: the 640 x 480
  // layout at scale 500 / 480 (smaller than 700 / 640), centred 16 in.
  const double k = 500.0 / 480.0;
  // Layout values are cut to whole pixels, not rounded: 406 becomes 422 although the product is
  // about 422.9.
  const auto i = [k](double v) { return static_cast<int>(v * k); };
  // The extra height for a second line. It rounds the font height and cuts the gap separately: 10
  // + 2 = 12.
  const int e700 = static_cast<int>(std::lround(10 * k)) + static_cast<int>(2 * k);
  // A second line raises the top and adds the same amount to the height, so the bottom edge stays
  // put: 1015 + 65 and 990 + 90 are both 1080.
  const Case cases[] = {
      {1600, 1200, "ONE LINE", {300, 1015, 1000, 65, 5}, 1030},
      {1600, 1200, "TWO\nLINES", {300, 1015 - 25, 1000, 65 + 25, 5}, 1030 - 25},
      {700, 500, "ONE LINE", {16 + i(120), i(406), i(400), i(26), 2}, i(412)},
      {700, 500, "TWO\nLINES", {16 + i(120), i(406) - e700, i(400), i(26) + e700, 2}, i(412) - e700},
  };
  for (const Case& c : cases) {
    present::Framebuffer fb(c.fw, c.fh);
    fb.clear(kBackground);
    draw_caption_box(fb, &font, c.text);
    const CaptionBox b = measured_box(fb);
    EXPECT_EQ(b.x, c.box.x) << c.fw << " " << c.text;
    EXPECT_EQ(b.y, c.box.y) << c.fw << " " << c.text;
    EXPECT_EQ(b.w, c.box.w) << c.fw << " " << c.text;
    EXPECT_EQ(b.h, c.box.h) << c.fw << " " << c.text;
    EXPECT_EQ(b.thickness, c.box.thickness) << c.fw << " " << c.text;
    // The first row with a text-coloured pixel is the top of the first line.
    int top = -1;
    for (int y = 0; y < fb.height && top < 0; ++y)
      for (int x = 0; x < fb.width; ++x)
        if (at(fb, x, y) == 0xff6478ebu) {
          top = y;
          break;
        }
    EXPECT_EQ(top, c.first_line_y) << c.fw << " " << c.text;
  }

  // Nothing for an empty text; the box alone without a font.
  present::Framebuffer fb(800, 600);
  fb.clear(kBackground);
  draw_caption_box(fb, &font, "");
  EXPECT_EQ(count_pixels(fb, kBackground), 800 * 600);
  // The frame is still plain background here, because the empty text drew nothing.
  draw_caption_box(fb, nullptr, "NO FONT");
  EXPECT_GT(count_pixels(fb, 0xff323cbeu), 0);
  EXPECT_EQ(count_pixels(fb, 0xff6478ebu), 0);
}

TEST(CaptionBox, LinesOverFiftyTwoCharactersAreCut) {
  present::Font font = test::ui::sized_font(4, 10, 4);
  // With the same glyph for dots and letters, a cut line could not be told from a full one of 52
  // characters.
  font.glyphs[static_cast<std::size_t>('.')] = solid_sprite(1, 10, 0xff010101u);  // narrower, so "..." shows
  // Returns the whole image, so two texts count as equal only if each pixel matches.
  const auto drawn = [&](const std::string& text) {
    present::Framebuffer fb(800, 600);
    fb.clear(kBackground);
    draw_caption_box(fb, &font, text);
    return fb.pixels;
  };
  const std::string s52 = std::string(50, 'A') + "BC";
  const std::string s53 = std::string(50, 'A') + "BCD";
  // 49 letters and three dots make 52 again: a line of 53 keeps its first 49 characters.
  const std::string cut = std::string(49, 'A') + "...";
  EXPECT_EQ(drawn(s53), drawn(cut));
  // A line of exactly 52 is left whole, which also shows that the comparison can tell the two
  // images apart.
  EXPECT_NE(drawn(s52), drawn(cut));
  // The second line is cut the same way.
  EXPECT_EQ(drawn("X\n" + s53), drawn("X\n" + cut));
  EXPECT_NE(drawn("X\n" + s52), drawn("X\n" + cut));
}

}  // namespace
}  // namespace vyr::game::ui
