/*
 * Turns the book's pending dialog request into clickable areas and a bordered plate. Layout and
 * drawing both branch on the request's buttons value, so a new kind of request must be handled in
 * both. They share the answer constants and, for a single button, the same rectangle, which keeps
 * what is drawn under what is clicked. The request itself holds the text and the callback; the
 * widgets built here finish it by confirming, dismissing or clearing it.
 */
#include "game/ui/book/spread_chrome.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_refs.h"
#include "game/assets/app_assets.h"
#include "game/ui/dialog_request.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_cues.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui::book {
namespace {

// The plate, in design pixels.
constexpr int kPlateX = 170;
constexpr int kPlateY = 200;
constexpr int kPlateW = 300;
constexpr int kPlateH = 86;
constexpr std::uint32_t kPlateColour = 0xffa0c4d4u;
constexpr int kPlateAlpha = 245;
constexpr std::uint32_t kPlateBorder = 0xff1e3a4au;
// Ten pixels inside the plate. With a text width of 280 the lines run from 180 to 460 in a plate
// from 170 to 470, so both margins are equal.
constexpr int kTextX = kPlateX + 10;
constexpr int kTextY = 208;
constexpr int kTextWidth = 280;
constexpr int kLineHeight = 12;
// The answers.
constexpr int kAnswerY = 254;
constexpr int kYesX = 205;
constexpr int kNoX = 375;
constexpr int kAnswerW = 60;
constexpr int kAnswerH = 22;
constexpr std::uint32_t kYesColour = 0xff80b2aau;
constexpr std::uint32_t kNoColour = 0xff768abcu;
// The single button's frames of the button bank, and its size without it.
constexpr int kOkFrame = 10;
constexpr int kErrorOkFrame = 4;
constexpr int kMissingButtonW = 55;
constexpr int kMissingButtonH = 30;

// Null when any link of the chain or the bank is missing; single_button then falls back to its
// fixed size.
const assets::SpriteBank* button_bank(const BookContext* context) {
  if (context == nullptr || context->app == nullptr || context->app->assets == nullptr) return nullptr;
  const AppAssets& assets = *context->app->assets;
  return assets.buttons ? &*assets.buttons : nullptr;
}

int single_frame(std::int32_t buttons) { return buttons == DialogRequest::kErrorOk ? kErrorOkFrame : kOkFrame; }

bool single_button_kind(std::int32_t buttons) {
  return buttons == DialogRequest::kOk || buttons == DialogRequest::kErrorOk;
}

void play_cue(const BookContext* context, int cue) {
  if (context != nullptr && context->cues != nullptr) context->cues->play_cue(cue);
}

}  // namespace

WidgetRect ConfirmChrome::single_button(std::int32_t buttons) const {
  int w = kMissingButtonW;
  int h = kMissingButtonH;
  const assets::SpriteBank* bank = button_bank(context_);
  const std::size_t frame = static_cast<std::size_t>(single_frame(buttons));
  // A frame of zero width counts as missing, so the button never shrinks to an area that cannot be
  // clicked. The fallback width of 55 starts at 170 + (300 - 55) / 2 = 292.
  if (bank != nullptr && frame < bank->size() && (*bank)[frame].w > 0) {
    w = (*bank)[frame].w;
    h = (*bank)[frame].h;
  }
  return WidgetRect{kPlateX + (kPlateW - w) / 2, kAnswerY, w, h};
}

void ConfirmChrome::layout_confirm(const PageSpace& space, WidgetList& out) const {
  if (context_ == nullptr || context_->dialog == nullptr) return;
  DialogRequest* dialog = context_->dialog;
  const BookContext* context = context_;
  const std::int32_t buttons = dialog->buttons;
  if (buttons == DialogRequest::kPleaseWait) return;
  if (single_button_kind(buttons)) {
    const WidgetRect r = single_button(buttons);
    // The callbacks hold the dialog and context pointers, not this object, so both must outlive
    // the widget list.
    out.add(kConfirmOkId, space.map_rect(r.x, r.y, r.w, r.h), [dialog, context] {
      // The callback may raise the next request: the request is reset
      // before it runs.
      std::function<void()> then = std::move(dialog->on_yes);
      dialog->clear();
      play_cue(context, 0);
      // A request may come without a callback; the button then only closes it.
      if (then) then();
    });
    return;
  }
  out.add(kConfirmYesId, space.map_rect(kYesX, kAnswerY, kAnswerW, kAnswerH), [dialog] { dialog->confirm(); });
  out.add(kConfirmNoId, space.map_rect(kNoX, kAnswerY, kAnswerW, kAnswerH), [dialog, context] {
    dialog->dismiss();
    play_cue(context, 0);
    std::printf("[drag] confirm declined\n");
  });
}

void ConfirmChrome::draw(const PageDraw& draw, DrawPart part, float /*px*/, float /*py*/) const {
  if (part != DrawPart::kSpread || context_ == nullptr || context_->dialog == nullptr) return;
  const DialogRequest& dialog = *context_->dialog;
  if (dialog.open == 0) return;
  const PageSpace& space = draw.space;
  const WidgetRect plate = space.map_rect(kPlateX, kPlateY, kPlateW, kPlateH);
  draw.fb.blend_rect(plate.x, plate.y, plate.w, plate.h, kPlateColour, kPlateAlpha);
  // At least one pixel, so the border survives a scale that would round it to nothing.
  const int edge = std::max(1, space.scaled(1));
  draw.fb.fill_rect(plate.x, plate.y, plate.w, edge, kPlateBorder);
  draw.fb.fill_rect(plate.x, plate.y + plate.h - edge, plate.w, edge, kPlateBorder);
  draw.fb.fill_rect(plate.x, plate.y, edge, plate.h, kPlateBorder);
  draw.fb.fill_rect(plate.x + plate.w - edge, plate.y, edge, plate.h, kPlateBorder);

  const present::Font* font = draw.assets.text_font ? &*draw.assets.text_font : nullptr;
  const std::vector<std::string> lines = wrap_words(font, dialog.text, kTextWidth);
  int y = kTextY;
  for (const std::string& line : lines) {
    draw.text_at(kTextX, y, line, kPlateBorder);
    y += kLineHeight;
  }

  // The same early exit as in layout_confirm: a please-wait plate shows its text but no answer,
  // because no widget exists to take one.
  if (dialog.buttons == DialogRequest::kPleaseWait) return;
  if (single_button_kind(dialog.buttons)) {
    // The rectangle is in design pixels and comes from the same call that placed the widget, so
    // picture and click area cannot drift apart.
    const WidgetRect r = single_button(dialog.buttons);
    draw.sprite(button_bank(context_), single_frame(dialog.buttons), space.screen_x(r.x), space.screen_y(r.y), false);
    return;
  }
  draw.text_at(kYesX, kAnswerY, "YES", kYesColour);
  draw.text_at(kNoX, kAnswerY, "NO", kNoColour);
}

}  // namespace vyr::game::ui::book
