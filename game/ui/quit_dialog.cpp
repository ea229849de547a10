/*
 * Runs a modal confirm dialog and draws a caption banner that is independent of it. Opening
 * computes the geometry in design pixels, and a change of frame size computes it again. The
 * per-frame update turns mouse input into presses, drags and releases; it and the cursor query
 * share one hit test, which uses the same client offsets as the drawing code. Confirming closes
 * the dialog before the callback runs. The scale factor is applied only when testing or drawing,
 * so the stored positions do not depend on it.
 */
#include "game/ui/quit_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/frame_context.h"
#include "game/assets/app_assets.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"

namespace vyr::game::ui {
namespace {

constexpr int kFallbackButtonW = 55;
constexpr int kFallbackButtonH = 32;  // the layout's row; the stand-in mask is 30 high
constexpr int kFallbackMaskH = 30;
constexpr int kFallbackLineHeight = 15;
constexpr std::uint32_t kFillStandIn = 0xffa0c4d4u;
constexpr std::uint32_t kTextStandIn = 0xff0c1c28u;

// An empty bank counts as no art, which lets relayout() read the height of frame 0 without a size
// check.
const assets::SpriteBank* button_art(const AppAssets& assets) {
  return assets.buttons && !assets.buttons->empty() ? &*assets.buttons : nullptr;
}

// Down to a multiple of 4, also below 0.

int design(float v, int s) {
  // Only NaN differs from itself; it becomes -1 instead of reaching the cast.
  if (!(v == v)) return -1;
  // Floor sends -0.5 to -1, where a plain cast would give 0, and the clamp keeps huge values
  // within the range of int.
  return static_cast<int>(std::clamp(std::floor(static_cast<double>(v) / s), -1e9, 1e9));
}

}  // namespace

bool dialog_button_hit(const AppAssets& assets, int frame, int x, int y) {
  const assets::SpriteBank* art = button_art(assets);
  if (art == nullptr) return x >= 0 && x < kFallbackButtonW && y >= 0 && y < kFallbackMaskH;
  if (frame < 0 || static_cast<std::size_t>(frame) >= art->size() || x < 0 || y < 0) return false;
  const assets::Sprite& b = (*art)[static_cast<std::size_t>(frame)];
  if (x >= b.w || y >= b.h) return false;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(b.w) + static_cast<std::size_t>(x);
  // The index is checked against the pixel array as well, in case it is shorter than w * h.
  return i < b.pixels.size() && (b.pixels[i] & assets::kAlphaMask) != 0;
}

QuitDialogWindow::QuitDialogWindow(const AppAssets& assets) : assets_(&assets) {}

int QuitDialogWindow::line_height() const {
  const present::Font* font = loaded_text_font(*assets_);
  // A font that claims no line height would leave the text block without
  // a size (and divide by zero below): it counts as the stand-in's 15.
  if (font == nullptr || font->line_height < 1) return kFallbackLineHeight;
  return font->line_height;
}

void QuitDialogWindow::relayout() {
  const assets::SpriteBank* art = button_art(*assets_);
  const auto frame_w = [&](std::size_t k) {
    return art != nullptr && art->size() > k ? (*art)[k].w : kFallbackButtonW;
  };
  const int confirm_w = frame_w(kConfirmButtonFrame);
  const int cancel_w = frame_w(kCancelButtonFrame);
  const int button_h = art != nullptr ? (*art)[0].h : kFallbackButtonH;
  const int fh = line_height();

  w = floor4(confirm_w + cancel_w + 16);
  lines_ = wrap_words(loaded_text_font(*assets_), kQuitMessage, w - 8);
  const int n = static_cast<int>(lines_.size());
  const int block = fh * ((fh * (n + 1) + 3) / fh);
  x = floor4((view_width - w) / 2);
  h = button_h + block + 32;
  y = (view_height - h) / 2;
  confirm_x = 4;
  cancel_x = w - cancel_w - 4;
  button_row_y = block + 28;
}

void QuitDialogWindow::open() {
  // A repeated open would otherwise recentre a dialog the player has moved.
  if (open_) return;
  open_ = true;
  relayout();
}

void QuitDialogWindow::close() {
  open_ = false;
  pressed = 0;
  pressing = false;
  dragging = false;
}

void QuitDialogWindow::answer() {
  if (!open_) return;
  // Closing first means the callback finds the dialog closed, and an open() made from it is not
  // undone afterwards.
  close();
  if (on_confirm) on_confirm();
}

void QuitDialogWindow::layout(const FrameContext& ctx) {
  const int s = std::max(ctx.ui_scale, 1);
  const int vw = ctx.frame->width / s;
  const int vh = ctx.frame->height / s;
  // Leaving early on an unchanged size preserves a dragged position from frame to frame.
  if (vw == view_width && vh == view_height) return;
  // The size is recorded while closed too, so the next open() centres in the current frame.
  view_width = vw;
  view_height = vh;
  if (open_) relayout();
}

int QuitDialogWindow::hit(int s, float px, float py) const {
  if (!open_) return 0;
  s = std::max(s, 1);
  const int r = hit_test_window(s, x * s, y * s, w, h, 0, 0, px, py);
  if (r != kHitClient) return r;
  // The client begins 4 right of and 21 below the outer corner, as in draw(). Example: s = 2, x =
  // 256, px = 600 gives (600 - 512) / 2 - 4 = 40.
  const int bx = (design(px, 1) - x * s) / s - 4;
  const int by = (design(py, 1) - y * s) / s - button_row_y - 21;
  if (dialog_button_hit(*assets_, kConfirmButtonFrame, bx - confirm_x, by)) return kHitConfirm;
  if (dialog_button_hit(*assets_, kCancelButtonFrame, bx - cancel_x, by)) return kHitCancel;
  return kHitClient;
}

void QuitDialogWindow::update(const FrameContext& ctx, const platform::InputFrame& input) {
  if (!open_) return;
  const int s = std::max(ctx.ui_scale, 1);
  if (input.left_click) {
    const int c = hit(s, input.click_x, input.click_y);
    // The close box acts on the press; the two buttons wait for the release.
    if (c == kHitClose) {
      close();
      return;
    }
    if (c == kHitTitle) {
      dragging = true;
      pressing = true;
      anchor_x = design(input.click_x, s);
      anchor_y = design(input.click_y, s);
    } else if (c != kHitOutside) {
      pressing = true;
      // This field only selects the pressed picture; the release is tested afresh below.
      pressed = c == kHitConfirm || c == kHitCancel ? c : 0;
    } else {
      pressed = 0;
    }
  }

  if (dragging && input.left_held) {
    const int px = design(input.mouse_x, s);
    const int py = design(input.mouse_y, s);
    // The anchor is floored as well, so slow movement is not lost to the rounding. From x = 256
    // with the pointer going 301, 303, 305, x stays 256 and then becomes 260.
    x = floor4(std::min(std::max(x + px - floor4(anchor_x), -w), view_width));
    // The top edge stops at 0, so the title bar cannot be dragged above the view.
    y = std::min(std::max(y + py - anchor_y, 0), view_height);
    anchor_x = px;
    anchor_y = py;
  } else if (dragging) {
    dragging = false;
  }

  // The release alone decides: a press anywhere in the dialog that ends
  // over a button's opaque pixels activates that button.
  if (pressing && !input.left_held) {
    pressing = false;
    pressed = 0;
    const int c = hit(s, input.mouse_x, input.mouse_y);
    if (c == kHitConfirm)
      answer();
    else if (c == kHitCancel)
      close();
  }
}

int QuitDialogWindow::hover(const FrameContext& ctx, float px, float py) {
  if (!open_) return -1;
  // While open the dialog names a cursor for every point, also outside its window.
  switch (hit(std::max(ctx.ui_scale, 1), px, py)) {
    case kHitClient: return 10;
    case kHitClose:
    case kHitConfirm:
    case kHitCancel: return 8;
    case kHitTitle: return 11;
    default: return 9;
  }
}

void QuitDialogWindow::draw(const FrameContext& ctx) {
  if (!open_) return;
  present::Framebuffer& fb = *ctx.frame;
  const int s = std::max(ctx.ui_scale, 1);
  const int ox = x * s;
  const int oy = y * s;
  // The fill goes first, since the frame, text and buttons are painted over it.
  fb.fill_rect(ox + 4 * s, oy + 21 * s, w * s, h * s, palette_or(*assets_, 245, kFillStandIn));
  tile_window_frame(fb, *assets_, s, ox, oy, w, h);

  if (const present::Font* font = loaded_text_font(*assets_); font != nullptr) {
    const int fh = line_height();
    const std::uint32_t colour = palette_or(*assets_, 76, kTextStandIn);
    for (std::size_t i = 0; i < lines_.size(); ++i)
      font->draw(fb, ox + 8 * s, oy + 25 * s + static_cast<int>(i) * fh * s, lines_[i], colour, s);
  }

  const assets::SpriteBank* art = button_art(*assets_);
  if (art == nullptr) return;
  const auto button = [&](int frame, int bx) {
    if (static_cast<std::size_t>(frame) >= art->size()) return;
    const assets::Sprite& b = (*art)[static_cast<std::size_t>(frame)];
    fb.blit_stretched(b, ox + 4 * s + bx * s, oy + 21 * s + button_row_y * s, b.w * s, b.h * s);
  };
  button(pressed == kHitConfirm ? kConfirmPressedFrame : kConfirmButtonFrame, confirm_x);
  button(pressed == kHitCancel ? kCancelPressedFrame : kCancelButtonFrame, cancel_x);
}

void draw_caption_box(present::Framebuffer& fb, const present::Font* font, std::string_view text) {
  if (text.empty()) return;
  const double W = fb.width;
  const double H = fb.height;
  const double m = std::min(H / 600.0, W / 800.0);
  const bool large = m >= 0.97;
  double k = 0.0;
  if (large)
    k = m >= 1.0 && m < std::floor(m) * 1.3 ? std::floor(m) : m;
  else
    k = std::min(H / 480.0, W / 640.0);
  const double page_w = large ? 800.0 : 640.0;
  const double page_h = large ? 600.0 : 480.0;
  const int ox = static_cast<int>((W - page_w * k) / 2);
  const int oy = static_cast<int>((H - page_h * k) / 2);
  const auto at = [&](double v640, double v800) { return static_cast<int>((large ? v800 : v640) * k); };

  const auto cut = [](std::string_view line) {
    // A line of 52 stays whole; one of 53 becomes 49 plus the dots, again 52.
    return line.size() > 52 ? std::string(line.substr(0, 49)) + "..." : std::string(line);
  };
  const std::size_t nl = text.find('\n');
  const std::string first = cut(text.substr(0, nl));
  const std::string second = nl == std::string_view::npos ? std::string() : cut(text.substr(nl + 1));

  const int line_step = font != nullptr ? static_cast<int>(std::lround(font->line_height * k)) : 0;
  const int gap = at(2, 2.5);
  // A second line makes the box taller by e and moves its top up by e, so the bottom edge stays
  // where it is.
  const int e = second.empty() ? 0 : line_step + gap;

  const int bx = ox + at(120, 150);
  const int by = oy + at(406, 507.5) - e;
  const int bw = at(400, 500);
  const int bh = e + at(26, 32.5);
  fb.blend_rect(bx, by, bw, bh, 0xff08121cu, 210);
  // On small frames the gap can truncate to 0; the border remains at least one pixel thick.
  fb.frame_rect(bx, by, bw, bh, std::max(1, gap), 0xff323cbeu);

  if (font == nullptr) return;
  const int cx = ox + at(320, 400);
  // The first line moves up by e, which puts the second exactly where a single line would stand.
  const int ty = oy + at(412, 515) - e;
  const float fk = static_cast<float>(k);
  font->draw_scaled_centred(fb, cx, ty, first, 0xff6478ebu, fk);
  if (!second.empty()) font->draw_scaled_centred(fb, cx, ty + gap + line_step, second, 0xff6478ebu, fk);
}

}  // namespace vyr::game::ui
