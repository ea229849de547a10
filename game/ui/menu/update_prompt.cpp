/*
 * Runs the release check's consent question and its banner on top of the menu. Construction picks
 * a checker: a canned one for a valid stage tag, a real one in an interactive run with no stage
 * set, otherwise none, and then input and drawing do nothing. handle_input polls the checker, then
 * either looks for banner and title clicks or lets the shown question take the input and blanks
 * it. The question's box is kept in design pixels and multiplied by the UI scale; the banner is
 * measured in frame pixels by one function that clicks and drawing share.
 */
#include "game/ui/menu/update_prompt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_config.h"
#include "app/frame_context.h"
#include "game/assets/app_assets.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/quit_dialog.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "platform/getenv_string.h"
#include "platform/input/input_frame.h"
#include "platform/open_url.h"

namespace vyr::game::ui {
namespace {

// The question's text width: the 264 pixel box less 4 pixels on either side.
constexpr int kQuestionWrap = 256;
constexpr int kFallbackLineHeight = 15;
constexpr int kFallbackButtonW = 55;
constexpr int kFallbackButtonH = 32;
constexpr int kClientFillEntry = 245;
constexpr std::uint32_t kClientFillStandIn = 0xffa0c4d4u;  // 212, 196, 160
constexpr int kTextEntry = 76;
constexpr std::uint32_t kTextStandIn = 0xff0c1c28u;  // 40, 28, 12
constexpr std::uint32_t kBannerGold = 0xff37afd4u;    // 212, 175, 55
constexpr std::uint32_t kBannerShadow = 0xff000000u;
constexpr float kPointerAway = -100000.0f;

const assets::SpriteBank* button_bank(const AppAssets& assets) {
  return assets.buttons && !assets.buttons->empty() ? &*assets.buttons : nullptr;
}

// A font that claims no line height counts as the stand-in's 15, so the
// question's line count never divides by zero.
int question_line_height(const AppAssets& assets) {
  const present::Font* font = loaded_text_font(assets);
  return font != nullptr && font->line_height > 0 ? font->line_height : kFallbackLineHeight;
}

// Frame pixels to design pixels. NaN gives -1, and the clamp comes before the cast because
// converting a double outside int's range is undefined. floor keeps points left of the origin
// negative: -1 at scale 2 gives -1, where truncation would give 0.
int design_of(float v, int s) {
  if (!(v == v)) return -1;
  return static_cast<int>(std::clamp(std::floor(static_cast<double>(v) / s), -1e9, 1e9));
}

}  // namespace

std::string update_question_text() {
  return "Check " + std::string(kReleaseServiceName) +
         " for new versions of Marrowdale? The game sends one request to " + std::string(kReleaseWebHost) +
         " at most once a day and nothing else.";
}

std::array<std::string, 2> release_banner_lines(const UpdateChecker::Release& release) {
  return {"Marrowdale " + release.tag + " is available -", "click for the release page"};
}

WidgetRect banner_line_rect(const AppAssets& assets, int frame_w, int frame_h, int line, const std::string& text) {
  const PageSpace space = menu_space(frame_w, frame_h);
  const float k = space.hires != 0 ? 1.25f : 1.0f;
  const float s = space.scale;
  const present::Font* font = loaded_text_font(assets);
  WidgetRect r;
  r.h = font != nullptr ? static_cast<int>(static_cast<float>(font->line_height) * s + 0.5f)
                        : static_cast<int>(15.0f * k * s);
  const int inset = static_cast<int>(10.0f * k * s);
  r.x = space.ox + inset;
  r.y = space.oy + inset + line * (r.h + static_cast<int>(3.0f * k * s));
  r.w = font != nullptr ? font->width_scaled(text, s)
                        : static_cast<int>(7.0f * static_cast<float>(text.size()) * k * s);
  return r;
}

UpdateChecker::Deps staged_deps(const std::string& tag) {
  UpdateChecker::Deps d = UpdateChecker::system_deps(app_version());
  const std::string body =
      "{\"html_url\":\"" + release_page_prefix() + "tag/" + tag + "\",\"tag_name\":\"" + tag + "\"}";
  // The body is captured by value because the checker calls fetch after this function has
  // returned.
  d.fetch = [body] {
    UpdateChecker::Reply r;
    r.ok = true;
    r.status = 200;
    r.body = body;
    return r;
  };
  d.spawn = [](std::function<void()> job) { job(); };
  return d;
}

UpdatePrompt::UpdatePrompt(Settings& settings, const AppAssets& assets_, const AppConfig& config) : assets(assets_) {
  make_checker(settings, config);
  if (checker) checker->maybe_start();
}

void UpdatePrompt::make_checker(Settings& settings, const AppConfig& config) {
  const std::string stage = platform::getenv_string(kUpdateStageVariable);
  staged = !stage.empty();
  shown = asked = pressing = false;
  pressed_code = 0;
  // No real layout has a negative size, so -1 makes the next shown frame lay the question out
  // again.
  layout_w_ = layout_h_ = -1;
  if (staged) {
    // A stage value that is no version returns before the real checker is made, so a mistyped tag
    // does not turn into a network request.
    if (!parse_version(stage)) {
      std::printf("[update] %s='%s' ignored (want a tag like v1.2)\n", kUpdateStageVariable, stage.c_str());
      return;
    }
    std::printf("[update] staged: canned latest release %s, no network\n", stage.c_str());
    checker.emplace(settings, app_version(), staged_deps(stage));
    return;
  }
  if (config.interactive_run()) checker.emplace(settings, app_version(), UpdateChecker::system_deps(app_version()));
}

// Places the box and its buttons for a design size of w by h; the result stays valid until that
// size changes. The text must be wrapped with the same font and width as in draw, or the box would
// not match the lines drawn.
void UpdatePrompt::layout_question(int w, int h) {
  const assets::SpriteBank* bank = button_bank(assets);
  const int bw = bank != nullptr && bank->size() > 8 ? (*bank)[8].w : kFallbackButtonW;
  // button_bank gives null for an empty bank, so frame 0 exists here; frame 8 needs its own size
  // check above.
  const int bh = bank != nullptr ? (*bank)[0].h : kFallbackButtonH;
  const int f = question_line_height(assets);
  const int n = static_cast<int>(wrap_words(loaded_text_font(assets), update_question_text(), kQuestionWrap).size());
  // One line more than the text, for line heights above 3. With f = 15 and n = 4 this is 78 / 15 =
  // 5; with 32 pixel buttons the box is then 75 + 32 + 32 = 139 high and the buttons start at 103,
  // 4 pixels clear of the bottom.
  const int lines = (f * (n + 1) + 3) / f;
  box_w = 264;
  box_h = f * lines + 32 + bh;
  box_x = floor4(static_cast<int>(std::floor((w - 264) / 2.0)));
  box_y = static_cast<int>(std::floor((h - box_h) / 2.0));
  yes_x = 4;
  no_x = 260 - bw;
  buttons_y = f * lines + 28;
  layout_w_ = w;
  layout_h_ = h;
}

// asked stays set afterwards, so the question comes up by itself at most once for this prompt; a
// click on the title can still bring it back.
void UpdatePrompt::ask(int w, int h) {
  shown = asked = true;
  pressed_code = 0;
  pressing = false;
  layout_question(w, h);
  std::printf("[update] asking (client %dx%d at %d,%d design px)\n", box_w, box_h, box_x, box_y);
}

// Needs a checker; handle_input, which makes the calls, has returned earlier if there is none.
void UpdatePrompt::answer(bool yes) {
  shown = false;
  pressed_code = 0;
  pressing = false;
  checker->set_enabled(yes);
}

int UpdatePrompt::classify(int u, float px, float py) const {
  const int region = hit_test_window(u, box_x * u, box_y * u, box_w, box_h, 0, 0, px, py);
  if (region != kHitClient) return region;
  // From here the point is relative to the client area, and each button test takes it relative to
  // that button's own corner.
  const int x = design_of(px, u) - box_x - kBorderWidth;
  const int y = design_of(py, u) - box_y - kTitleBarHeight - buttons_y;
  if (dialog_button_hit(assets, kConfirmButtonFrame, x - yes_x, y)) return kUpdateYesCode;
  if (dialog_button_hit(assets, kCancelButtonFrame, x - no_x, y)) return kUpdateNoCode;
  return kHitClient;
}

void UpdatePrompt::handle_input(const FrameContext& ctx, platform::InputFrame& input, bool active) {
  if (!checker) return;
  // Polled even while the menu is inactive, so a finished check is picked up during fades and on
  // other pages.
  checker->poll();
  const int u = std::max(1, ctx.ui_scale);
  const int fw = ctx.frame != nullptr ? ctx.frame->width : 0;
  const int fh = ctx.frame != nullptr ? ctx.frame->height : 0;
  const int w = std::max(1, fw / u);
  const int h = std::max(1, fh / u);

  if (!shown) {
    // Mode 0 is the one state in which the question opens unasked. This branch does not return:
    // the new question handles the rest of the same frame's input below.
    if (active && !asked && checker->mode() == 0) {
      ask(w, h);
    } else {
      if (!active || !input.left_click) return;
      const auto hit = [&](const WidgetRect& r) {
        return input.click_x >= static_cast<float>(r.x) && input.click_x < static_cast<float>(r.x + r.w) &&
               input.click_y >= static_cast<float>(r.y) && input.click_y < static_cast<float>(r.y + r.h);
      };
      if (const std::optional<UpdateChecker::Release> release = checker->stored_release()) {
        const std::array<std::string, 2> lines = release_banner_lines(*release);
        if (hit(banner_line_rect(assets, fw, fh, 1, lines[0])) || hit(banner_line_rect(assets, fw, fh, 2, lines[1]))) {
          // The click is used up here so that the menu does not act on it as well.
          input.left_click = false;
          if (staged) {
            std::printf("[update] staged: would open %s\n", release->url.c_str());
          } else {
            const bool opened = platform::open_https_url(release->url);
            std::printf("[update] open %s%s\n", release->url.c_str(), opened ? "" : " (no browser answered)");
          }
          return;
        }
      }
      const std::string title = std::string("MARROWDALE V") + checker->version;
      if (!hit(banner_line_rect(assets, fw, fh, 0, title))) return;
      // Cleared before the question opens; otherwise the same click would be tested against the
      // new box below.
      input.left_click = false;
      ask(w, h);
    }
  }

  if (w != layout_w_ || h != layout_h_) layout_question(w, h);
  // Escape and the close box both count as a no, so the question cannot be left without storing an
  // answer.
  if (input.escape) {
    answer(false);
  } else if (input.left_click) {
    const int code = classify(u, input.click_x, input.click_y);
    if (code == kHitClose) {
      answer(false);
    } else if (code != kHitOutside) {
      pressing = true;
      // A press elsewhere in the window is tracked with code 0, so releasing it over a button does
      // nothing.
      pressed_code = code == kUpdateYesCode || code == kUpdateNoCode ? code : 0;
    }
  }
  // A button answers on release, and only if the pointer is still on the one that was pressed.
  // shown is tested again because the close box may have answered just above.
  if (shown && pressing && !input.left_held) {
    pressing = false;
    const int code = classify(u, input.mouse_x, input.mouse_y);
    const int pressed = pressed_code;
    pressed_code = 0;
    if (pressed != 0 && code == pressed) answer(code == kUpdateYesCode);
  }
  // Everything but quit is withheld from the menu, also in the frame that gave the answer. The
  // pointer goes far off the frame so that nothing under the question reacts to it.
  const bool quit = input.quit;
  input.clear();
  input.quit = quit;
  input.backspace = false;
  input.left_held = false;
  input.right_held = false;
  input.mouse_x = kPointerAway;
  input.mouse_y = kPointerAway;
}

void UpdatePrompt::draw_button(const FrameContext& ctx, int frame, int x, int y) const {
  const assets::SpriteBank* bank = button_bank(assets);
  if (bank == nullptr || ctx.frame == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= bank->size()) return;
  const assets::Sprite& b = (*bank)[static_cast<std::size_t>(frame)];
  if (b.w < 1) return;
  const int u = std::max(1, ctx.ui_scale);
  ctx.frame->blit_stretched(b, (box_x + kBorderWidth + x) * u, (box_y + kTitleBarHeight + y) * u, b.w * u, b.h * u);
}

void UpdatePrompt::draw(const FrameContext& ctx, bool banner) const {
  if (!checker || ctx.frame == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  const present::Font* font = loaded_text_font(assets);
  if (banner && font != nullptr) {
    if (const std::optional<UpdateChecker::Release> release = checker->stored_release()) {
      const float s = menu_space(fb.width, fb.height).scale;
      // At least one pixel, since a scale below 1 would truncate to 0 and hide the shadow behind
      // the text.
      const int off = std::max(1, static_cast<int>(s));
      const std::array<std::string, 2> lines = release_banner_lines(*release);
      for (int i = 1; i <= 2; ++i) {
        const std::string& text = lines[static_cast<std::size_t>(i - 1)];
        const WidgetRect r = banner_line_rect(assets, fb.width, fb.height, i, text);
        font->draw_scaled(fb, r.x + off, r.y + off, text, kBannerShadow, s);
        font->draw_scaled(fb, r.x, r.y, text, kBannerGold, s);
      }
    }
  }
  // The banner is already drawn at this point, so the question covers it where they overlap.
  if (!shown) return;
  const int u = std::max(1, ctx.ui_scale);
  const int cx = (box_x + kBorderWidth) * u;
  const int cy = (box_y + kTitleBarHeight) * u;
  fb.fill_rect(cx, cy, box_w * u, box_h * u, palette_or(assets, kClientFillEntry, kClientFillStandIn));
  tile_window_frame(fb, assets, u, box_x * u, box_y * u, box_w, box_h);
  if (font != nullptr) {
    const std::uint32_t colour = palette_or(assets, kTextEntry, kTextStandIn);
    const int step = font->line_height * u;
    int y = cy + 4 * u;
    for (const std::string& line : wrap_words(font, update_question_text(), kQuestionWrap)) {
      font->draw(fb, cx + 4 * u, y, line, colour, u);
      y += step;
    }
  }
  // The pressed art stays while the mouse button is held, even with the pointer off the button,
  // because pressed_code is cleared only on release or by an answer.
  draw_button(ctx, pressed_code == kUpdateYesCode ? kConfirmPressedFrame : kConfirmButtonFrame, yes_x, buttons_y);
  draw_button(ctx, pressed_code == kUpdateNoCode ? kCancelPressedFrame : kCancelButtonFrame, no_x, buttons_y);
}

}  // namespace vyr::game::ui
