/*
 * Decides which page or piece of chrome gets a click, lights the cursor or feeds the focus ring
 * while the book is open. Clicks, hover and focus share one precedence: an open dialog shuts out
 * everything else, then the news, then save/load, and only with none of them up do the tabs, the
 * tail and the pages of the spread get a turn. page_live says which pages are on the spread,
 * lay_out fills a widget list from one of them, and visit runs the widget under the point. The
 * order of the calls decides who wins where widgets overlap.
 */
#include "game/ui/book/book_screen.h"

#include <type_traits>

#include "core/world/entity.h"

namespace vyr::game::ui::book {

std::array<std::uint32_t, 3> book_palette_colours(const assets::Palette& palette) {
  std::array<std::uint32_t, 3> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = palette.colours[kBookPaletteEntries[i]];
  return out;
}

// The two page fields hold page kinds, so one spread can make several slots live: with 8 on both
// sides, kLawyer and kLawyerRight both are.
bool page_live(PageSlot slot, const UiState& ui) {
  const int l = ui.left_page;
  const int r = ui.right_page;
  switch (slot) {
    case PageSlot::kLawyer: return l == 8;
    case PageSlot::kLawyerRight: return r == 8;
    case PageSlot::kAccountant: return l == 7;
    case PageSlot::kLedger: return r == 7;
    case PageSlot::kGraphs: return r == 12;
    case PageSlot::kGang: return l == 3;
    case PageSlot::kDiplomacy: return l == 14;
    case PageSlot::kHire: return r == 5 || r == 6;
    case PageSlot::kResources: return r == 10;
    case PageSlot::kMap: return l == 2 || r == 2;
    case PageSlot::kNews: return ui.news_open;
    // The news wins when both overlays are open, so at most one overlay slot is live.
    case PageSlot::kSaveLoad: return ui.save_load_open && !ui.news_open;
    case PageSlot::kClipboard:
    case PageSlot::kCount: break;
  }
  return false;
}

int count_lieutenants(const core::EntityStore& store, int gang) {
  if (gang < 0) return 0;
  int n = 0;
  for (const core::Entity& e : store.entities)
    n += e.category == core::kCategoryPerson && e.alive != 0 && e.gang == gang && e.subtype == 28;
  return n;
}

BookScreen::BookScreen(const BookContext& context, PressTracker& press, DragPayload& payload,
                       RosterHover& roster_hover, bool* help_mode, std::string* help_text)
    : context_(context),
      press_(press),
      payload_(payload),
      roster_hover_(roster_hover),
      chrome_(&context_, help_mode != nullptr ? help_mode : &own_help_mode_,
              help_text != nullptr ? help_text : &own_help_text_, &roster_hover.badge, &payload) {
  // The page points at the book's own copy of the context, so the pointer stays good for as long
  // as the book does.
  save_load_page_.context = &context_;
}

// A page installed into an occupied slot replaces and destroys the one before it.
void BookScreen::install(PageSlot slot, std::unique_ptr<BookPage> page) {
  // kCount is one past the last element of pages_.
  if (slot == PageSlot::kCount) return;
  pages_[static_cast<std::size_t>(slot)] = std::move(page);
}

bool BookScreen::dialog_active() const { return context_.dialog != nullptr && context_.dialog->open != 0; }

bool BookScreen::overlay_or_dialog() const {
  return context_.ui->news_open || context_.ui->save_load_open || dialog_active();
}

PageSpace BookScreen::frame_space(const FrameContext& ctx) const {
  return ctx.frame != nullptr ? book_scale(ctx.frame->width, ctx.frame->height) : book_scale(0, 0);
}

void BookScreen::play_cue(int cue) const {
  if (context_.cues != nullptr) context_.cues->play_cue(cue);
}

// The gang page and the save/load overlay place some widgets by where the
// press is: they see the pointer's x for the length of the layout.
void BookScreen::lay_out(PageSlot slot, const PageSpace& space, WidgetList& out, float x, float y) {
  // This slot never looks in pages_, so a page installed there takes no part in the layout.
  if (slot == PageSlot::kSaveLoad) {
    // The overlay is the book's own page object; it is all of its layout.
    save_load_page_.press_x = x;
    save_load_page_.layout(space, out);
    // Back to -1, so that a later layout outside a press does not place widgets by an old point.
    save_load_page_.press_x = -1.0f;
    return;
  }
  BookPage* p = page(slot);
  if (p == nullptr) return;
  // Only the gang and map pages receive x; y goes to whichever page is installed.
  const bool by_press = slot == PageSlot::kGang || slot == PageSlot::kMap;
  if (by_press) p->click_x = x;
  p->click_y = y;
  p->layout(space, out);
  p->click_y = -1.0f;
  if (by_press) p->click_x = -1.0f;
}

void BookScreen::lay_out(Chrome part, const PageSpace& space, WidgetList& out) const {
  chrome_.slot(part).layout(space, out);
}

namespace {

// Runs the first widget under the point; true when there is one.
bool take_hit(WidgetList& list, float x, float y) {
  Widget* w = list.hit(x, y);
  if (w == nullptr) return false;
  // A widget without an action still takes the click, so nothing later in the order is tried.
  if (w->on_click) w->on_click();
  return true;
}

// Some active widget's rectangle holds the point (masks not consulted).
bool active_under(const WidgetList& list, float x, float y) {
  for (const Widget& w : list.widgets())
    if (w.active && rect_contains(x, y, w.rect.x, w.rect.y, w.rect.w, w.rect.h)) return true;
  return false;
}

}  // namespace

// The list lives until the action has returned, so an action may change the spread while its own
// widget still exists.
bool BookScreen::visit(PageSlot slot, const PageSpace& space, float x, float y) {
  WidgetList list;
  lay_out(slot, space, list, x, y);
  return take_hit(list, x, y);
}

bool BookScreen::visit(Chrome part, const PageSpace& space, float x, float y) {
  WidgetList list;
  lay_out(part, space, list);
  return take_hit(list, x, y);
}

bool BookScreen::click(const FrameContext& ctx, float x, float y) {
  const PageSpace space = frame_space(ctx);
  const UiState& ui = *context_.ui;
  // The dialog takes the click even when none of its widgets is hit.
  if (dialog_active()) {
    visit(Chrome::kConfirm, space, x, y);
    return true;
  }
  // The help answer has two strengths: 2 ends the click ahead of the overlays, while 1 counts only
  // after both overlays have had their chance, just before the tabs.
  const int help = chrome_.help_click(space, x, y);
  if (help == 2) return true;
  if (page_live(PageSlot::kNews, ui)) {
    visit(PageSlot::kNews, space, x, y);
    return true;
  }
  if (page_live(PageSlot::kSaveLoad, ui)) {
    visit(PageSlot::kSaveLoad, space, x, y);
    return true;
  }
  if (help == 1) return true;
  if (visit(Chrome::kTabs, space, x, y)) return true;
  for (PageSlot slot : {PageSlot::kLawyer, PageSlot::kGraphs, PageSlot::kLedger, PageSlot::kGang,
                        PageSlot::kAccountant, PageSlot::kDiplomacy, PageSlot::kHire, PageSlot::kResources})
    if (page_live(slot, ui) && visit(slot, space, x, y)) return true;
  // The tail comes after the pages, so a page widget lying over it wins. The map is last and gets
  // only what nothing else took.
  if (visit(Chrome::kTail, space, x, y)) return true;
  if (page_live(PageSlot::kMap, ui)) visit(PageSlot::kMap, space, x, y);
  return true;
}

int BookScreen::hover(const FrameContext& ctx, float x, float y) {
  // A drag or help mode settles the cursor without any layout.
  if (press_.dragging || (chrome_.help_mode != nullptr && *chrome_.help_mode)) return kCursorDrag;
  return hover_feedback(frame_space(ctx), x, y) ? kCursorOverWidget : kCursorPlain;
}

bool BookScreen::hover_feedback(const PageSpace& space, float x, float y) {
  const UiState& ui = *context_.ui;
  // Chooses the lay_out overload by type: chrome parts take no point, pages get the pointer as if
  // it were a press.
  const auto laid_out = [&](auto what) {
    WidgetList list;
    if constexpr (std::is_same_v<decltype(what), Chrome>)
      lay_out(what, space, list);
    else
      lay_out(what, space, list, x, y);
    return list;
  };
  if (dialog_active()) return active_under(laid_out(Chrome::kConfirm), x, y);
  if (chrome_.help_hit(space, x, y)) return true;
  if (page_live(PageSlot::kNews, ui)) return active_under(laid_out(PageSlot::kNews), x, y);
  if (page_live(PageSlot::kSaveLoad, ui)) return active_under(laid_out(PageSlot::kSaveLoad), x, y);
  if (active_under(laid_out(Chrome::kTabs), x, y) || active_under(laid_out(Chrome::kTail), x, y)) return true;
  // Where the clipboard's body is the widget hit, the search stops before the page's own widgets
  // beneath it can count. Tabs and tail were tested earlier and still respond there.
  if (ui.clipboard_open) {
    for (PageSlot slot : {PageSlot::kLawyer, PageSlot::kAccountant, PageSlot::kGang}) {
      if (!page_live(slot, ui)) continue;
      const WidgetList list = laid_out(slot);
      const Widget* w = list.hit(x, y);
      if (w != nullptr && w->id == kClipboardBody) return false;
    }
  }
  for (PageSlot slot : {PageSlot::kLawyer, PageSlot::kAccountant, PageSlot::kLedger, PageSlot::kGraphs,
                        PageSlot::kGang, PageSlot::kDiplomacy, PageSlot::kHire})
    if (page_live(slot, ui) && active_under(laid_out(slot), x, y)) return true;
  // Judged by the one widget that takes the hit, not by any active rectangle, so an inactive
  // widget there gives no feedback even with an active one beneath it.
  if (page_live(PageSlot::kResources, ui)) {
    const WidgetList list = laid_out(PageSlot::kResources);
    const Widget* w = list.hit(x, y);
    if (w != nullptr && w->active) return true;
  }
  return page_live(PageSlot::kMap, ui) && active_under(laid_out(PageSlot::kMap), x, y);
}

// The pages are laid out with -1 for both coordinates, so none of them sees a press.
void BookScreen::focus_widgets(const FrameContext& ctx, WidgetList& out) {
  const PageSpace space = frame_space(ctx);
  const UiState& ui = *context_.ui;
  WidgetList all;
  if (dialog_active()) {
    lay_out(Chrome::kConfirm, space, all);
  } else if (page_live(PageSlot::kNews, ui)) {
    lay_out(PageSlot::kNews, space, all, -1.0f);
  } else if (page_live(PageSlot::kSaveLoad, ui)) {
    lay_out(PageSlot::kSaveLoad, space, all, -1.0f);
  } else {
    lay_out(Chrome::kTabs, space, all);
    lay_out(Chrome::kTail, space, all);
    for (PageSlot slot : {PageSlot::kLawyer, PageSlot::kAccountant, PageSlot::kLedger, PageSlot::kGraphs,
                          PageSlot::kGang, PageSlot::kDiplomacy, PageSlot::kHire, PageSlot::kResources,
                          PageSlot::kMap})
      if (page_live(slot, ui)) lay_out(slot, space, all, -1.0f);
  }
  for (const Widget& w : all.widgets()) {
    // An empty function replaces a real action: the copy still shows that it has one, but running
    // it does nothing. A widget without an action stays without.
    Widget& copy = out.add(w.id, w.rect, w.on_click ? std::function<void()>([] {}) : std::function<void()>(), w.value);
    copy.active = w.active;
  }
}

}  // namespace vyr::game::ui::book
