// The open book's picture: backdrop, chrome, left page, spine, right page
// and what lies over them, in that order.
#include <algorithm>
#include <cstddef>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/scenario_goals.h"

namespace vyr::game::ui::book {

namespace {

// The spine between the pages, for the 640 and the 800 art.
constexpr PagePoint kSpinePoint{323, 40, 409, 48};
// The goals panel on its left page, with no bottom limit.
constexpr int kGoalsX = 62;
constexpr int kGoalsY = 46;
constexpr int kGoalsWidth = 236;
constexpr int kGoalsNoLimit = 1048576;

}  // namespace

// A slot without a page is skipped. The pointer handed on is the one set_pointer stored last, so a
// page's hover drawing is only as fresh as that call.
void BookScreen::draw_part(PageSlot slot, const PageDraw& draw, DrawPart part) const {
  if (const BookPage* p = page(slot)) p->draw(draw, part, pointer_x_, pointer_y_);
}

void BookScreen::draw(const FrameContext& ctx) {
  const AppAssets* assets = context_.app != nullptr ? context_.app->assets : nullptr;
  if (assets == nullptr || !assets->interface_640_complete || ctx.frame == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  UiState& ui = *context_.ui;
  const core::World* world = context_.app->world;
  // This comes before the news test, so in a halted world the masks are refreshed on each drawn
  // frame, even under the newspaper.
  if (world != nullptr && world->halted != 0 && refresh_target_masks) refresh_target_masks();
  if (ui.news_open) {
    if (draw_news) draw_news(fb);
    return;
  }
  const PageSpace space = book_scale(fb.width, fb.height);
  // Set before any page is drawn, so that portraits fetched during this frame match the size of
  // the art in use.
  ui.portraits.hires = space.hires != 0;

  const assets::Image* backdrop = assets->newspaper_1024 ? &assets->newspaper_1024->image : nullptr;
  // The picture is only tried with the large art. The 640 art, a missing image and a copy that
  // answers false all end in the plain fill, so no pixels of the previous frame stay behind the
  // pages.
  if (space.hires == 0 || backdrop == nullptr || !copy_page_backdrop(fb, *backdrop, space, kFallbackFill, backdrop_columns_))
    fb.clear(kFallbackFill);

  const PageDraw pd{fb, space, *assets};
  chrome_.draw_tabs(pd);
  // The save and load page takes the place of both pages, the spine and the rest of the chrome.
  // Only the tabs lie under it and the question over it.
  if (ui.save_load_open) {
    save_load_page_.draw(pd, pointer_x_, pointer_y_);
    chrome_.draw_confirm(pd);
    return;
  }
  chrome_.latch_hover_hints(pd, pointer_x_, pointer_y_);

  switch (ui.left_page) {
    case 2:
    case 12: break;  // the map or the graphs fill the spread from the right page
    case 7:
      draw_part(PageSlot::kAccountant, pd, DrawPart::kPage);
      chrome_.draw_buttons(pd);
      draw_part(PageSlot::kClipboard, pd, DrawPart::kPage);
      break;
    case 8:
      draw_part(PageSlot::kLawyer, pd, DrawPart::kPage);
      chrome_.draw_buttons(pd);
      draw_part(PageSlot::kClipboard, pd, DrawPart::kPage);
      // The lawyer page is drawn in two passes around the clipboard: its actions come last so that
      // they lie over the clipboard, while its page part stays beneath.
      draw_part(PageSlot::kLawyer, pd, DrawPart::kActions);
      break;
    case 10:
      draw_part(PageSlot::kResources, pd, DrawPart::kPage);
      chrome_.draw_buttons(pd);
      break;
    case 9: draw_scenario_goals(context_, pd, kGoalsX, kGoalsY, kGoalsWidth, kGoalsNoLimit); break;
    case 14: draw_part(PageSlot::kDiplomacy, pd, DrawPart::kCards); break;
    default: draw_part(PageSlot::kGang, pd, DrawPart::kPage); break;
  }

  // Drawn between the two pages: it covers the inner edge of the left one, and the right one may
  // still draw over it.
  draw_frame_at_xy(pd, interface_bank(assets->ui_640, "LieutenantsRightScreen1.spr"), 0, kSpinePoint);

  switch (ui.right_page) {
    case 5:
    case 6: draw_part(PageSlot::kHire, pd, DrawPart::kPage); break;
    case 10: draw_part(PageSlot::kResources, pd, DrawPart::kHeader); break;
    case 12: draw_part(PageSlot::kGraphs, pd, DrawPart::kPage); break;
    case 14: break;
    case 7: draw_part(PageSlot::kLedger, pd, DrawPart::kPage); break;
    case 8: draw_part(PageSlot::kLawyerRight, pd, DrawPart::kPage); break;
    default:
      draw_part(PageSlot::kMap, pd, DrawPart::kPage);
      draw_part(PageSlot::kGang, pd, DrawPart::kRight);
      break;
  }

  // These parts are asked for on every spread, without a test of left_page or right_page here, so
  // whether anything shows is up to each page. They follow both pages because they may overlap
  // either of them.
  draw_part(PageSlot::kLawyer, pd, DrawPart::kCaseList);
  draw_part(PageSlot::kGang, pd, DrawPart::kPayClip);
  draw_part(PageSlot::kDiplomacy, pd, DrawPart::kPage);
  draw_part(PageSlot::kDiplomacy, pd, DrawPart::kOverlay);
  chrome_.draw_curl_hint(pd, pointer_x_, pointer_y_);
  chrome_.draw_confirm(pd);
  chrome_.draw(pd, pointer_x_, pointer_y_);
  // Last of all, so that the item's icon stays above the question and the chrome.
  draw_part(PageSlot::kResources, pd, DrawPart::kItemIcon);
}

}  // namespace vyr::game::ui::book
