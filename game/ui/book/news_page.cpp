// The newspaper's controls and how a presented paper is put away.
#include "game/ui/book/news_page.h"

#include <memory>

#include "core/world/world.h"
#include "game/ui/layout_tables.h"

namespace vyr::game::ui::book {

namespace {

// The section tabs' points at the 800 x 600 art (the 640 x's are a layout
// table) and the row they share.
constexpr std::int16_t kTabX800[NewsPage::kSections] = {75, 167, 258, 351, 443, 534, 626};
constexpr std::int16_t kTabY640 = 95;
constexpr std::int16_t kTabY800 = 120;
constexpr PagePoint kPreviousPoint{512, 258, 637, 322};
constexpr PagePoint kNextPoint{512, 343, 637, 427};
constexpr PagePoint kFoldPoint800{600, 427, 747, 555};
constexpr int kPreviousFrame = 21;
constexpr int kNextFrame = 24;
constexpr int kFoldFrame = 27;

// The book's tabs: 68 x 39 at the 640 art, each opening a spread.
constexpr int kTabW = 68;
constexpr int kTabH = 39;
// Wide enough that a rectangle starting at minus half of it, -1048576, takes in any point on a
// screen.
constexpr int kWholePlane = 2097152;

// The section behind tab i: sections 1..6, then the front.
constexpr int tab_section(int i) { return i < NewsPage::kSections - 1 ? i + 1 : 0; }

const assets::SpriteBank* news_bank(const AppAssets& assets) { return interface_bank(assets.news_640, "NewsScreen.spr"); }

}  // namespace

std::int32_t NewsPage::shown_section(const UiState& ui) {
  return ui.news_section >= 0 && ui.news_section < kSections ? ui.news_section : 0;
}

// Pages are stored for sections 1 to 6 only, one slot down: section 4 reads news_pages[3]. The
// value is returned as stored; the cut to the paper's page count is made in layout.
std::int32_t NewsPage::shown_page(const UiState& ui) {
  const std::int32_t s = shown_section(ui);
  return s == 0 ? 0 : ui.news_pages[static_cast<std::size_t>(s - 1)];
}

WidgetRect news_frame_rect(const PageSpace& space, const AppAssets& assets, PagePoint point, int frame) {
  const assets::SpriteBank* bank = news_bank(assets);
  if (frame_of(assets, space, bank, frame) == nullptr) return {point_x(space, point), point_y(space, point), 0, 0};
  return frame_rect_at(assets, space, bank, point, frame);
}

// A presented paper leaves through leave_book unless the world is halted. Otherwise the fold, or
// any click in a halted world, closes the paper and returns the book to spread 1, 1. The cue plays
// whichever way it goes.
void NewsPage::put_away(bool anywhere) const {
  UiState& ui = *context->ui;
  const core::World* world = context->app != nullptr ? context->app->world : nullptr;
  const bool halted = world != nullptr && world->halted != 0;
  if (ui.news_presented && !halted) {
    if (leave_book) leave_book();
  } else if (!anywhere || halted) {
    ui.news_open = false;
    ui.news_presented = false;
    ui.set_mode(*context->dialog, 1, 1, false);
    // Runs after set_mode, so the unit is selected again with the book already on its new spread.
    if (halted && context->facts != nullptr) ui.reselect_unit(*context->facts);
  }
  if (context->cues != nullptr) context->cues->play_cue(0);
}

void NewsPage::layout(const PageSpace& space, WidgetList& out) const {
  if (context == nullptr || context->ui == nullptr || context->app == nullptr || context->app->assets == nullptr) return;
  UiState& ui = *context->ui;
  const AppAssets& assets = *context->app->assets;
  const auto click = [this] {
    if (context->cues != nullptr) context->cues->play_cue(0);
  };

  for (int i = 0; i < kSections; ++i) {
    const int section = tab_section(i);
    // A section without pages loses its tab, but ids and positions follow i, so the remaining tabs
    // don't shift. The front is never dropped, and with no page_count hook every tab stays.
    if (section != 0 && page_count && page_count(section) == 0) continue;
    const PagePoint at{static_cast<std::int16_t>(kNewsTabX[i]), kTabY640, kTabX800[i], kTabY800};
    out.add(kSectionTabId + i, news_frame_rect(space, assets, at, 3 * i), [&ui, section, click] {
      ui.news_section = section;
      click();
    });
  }

  const std::int32_t s = shown_section(ui);
  if (s >= 1 && page_count) {
    // A reference into UiState, so the arrow callbacks change the stored page itself when they run
    // after layout has returned.
    std::int32_t& page = ui.news_pages[static_cast<std::size_t>(s - 1)];
    const int n = page_count(s);
    // A page remembered from a longer paper is pulled back to the last one: page 4 of a 3-page
    // section becomes 2.
    if (n > 0 && page >= n) page = n - 1;
    if (page > 0)
      out.add(kPreviousPageId, news_frame_rect(space, assets, kPreviousPoint, kPreviousFrame), [&page, click] {
        --page;
        click();
      });
    if (page + 1 < n)
      out.add(kNextPageId, news_frame_rect(space, assets, kNextPoint, kNextFrame), [&page, click] {
        ++page;
        click();
      });
  }

  // The tabs to other spreads exist only while the paper is not a presented one; a presented paper
  // can be left only by putting it away.
  if (!ui.news_presented) {
    struct BookTab {
      std::int32_t id;
      int x;
      int left;
      int right;
    };
    const BookTab tabs[] = {
        {700, kTabStripLX[0], 3, 2},
        {701, kTabStripLX[0] + kTabPitch[0], 7, 2},
        {702, kTabStripLX[0] + 2 * kTabPitch[0], 8, 8},
        {703, kTabStripLX[0] + 3 * kTabPitch[0], 14, 1},
        {705, kTabStripRX[0] + kTabPitch[0], 12, 12},
        {706, kTabStripRX[0] + 2 * kTabPitch[0], 2, 2},
        {707, kTabStripRX[0] + 3 * kTabPitch[0], 13, 13},
    };
    // Each callback copies its tab, since the table is a local that is gone by the time the click
    // arrives.
    for (const BookTab& tab : tabs)
      out.add(tab.id, space.map_rect(tab.x, 0, kTabW, kTabH), [this, tab, click] {
        UiState& state = *context->ui;
        state.set_mode(*context->dialog, tab.left, tab.right, false);
        if (tab.id == 706) state.plan_dirty = true;
        click();
      });
  }

  // With the larger art the hit box is the fold frame's own box; at 640 it is a fixed rectangle
  // from the layout table.
  const WidgetRect fold = space.hires != 0
                              ? news_frame_rect(space, assets, kFoldPoint800, kFoldFrame)
                              : space.map_rect(kNewsFoldHit[0].x, kNewsFoldHit[0].y, kNewsFoldHit[0].w, kNewsFoldHit[0].h);
  out.add(kFoldId, fold, [this] { put_away(false); });
  // Added last because widgets are hit in order: placed earlier, this plane would swallow the
  // clicks meant for the tabs, arrows and fold.
  if (ui.news_presented)
    out.add(kAnywhereId, {-kWholePlane / 2, -kWholePlane / 2, kWholePlane, kWholePlane}, [this] { put_away(true); });
}

NewsPage& install_news_page(BookScreen& book) {
  auto owned = std::make_unique<NewsPage>(&book.context());
  NewsPage& page = *owned;
  // The book takes ownership here. The object itself does not move, so the returned reference
  // holds for as long as the book keeps the page.
  book.install(PageSlot::kNews, std::move(owned));
  return page;
}

}  // namespace vyr::game::ui::book
