#pragma once
// The clipboard's visible side: its widgets over the gang, lawyer and
// accountant pages and its drawing from the two clipboard banks, and the
// diplomacy page's smaller clipboard of a gang's men or known places.
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/book/book_screen.h"
#include "game/ui/book/clipboard_rows.h"
#include "game/ui/page_draw.h"

namespace vyr::game::ui::book {

// Widget ids.
inline constexpr std::int32_t kIdClipClose = 173;
inline constexpr std::int32_t kIdClipUp = 174;
inline constexpr std::int32_t kIdClipDown = 175;
inline constexpr std::int32_t kIdClipRow0 = 176;
inline constexpr std::int32_t kIdClipGroup0 = 792;
inline constexpr std::int32_t kIdClipSubgroup0 = 802;
inline constexpr std::int32_t kIdClipTab0 = 9478;
inline constexpr std::int32_t kIdClipBody = 9480;
inline constexpr std::int32_t kIdClipSearch = 9481;

inline constexpr const char* kClipboardBankB = "ClipboardB.spr";
inline constexpr const char* kClipboardBankC = "ClipboardC.spr";

// The search text as the field shows it: its first characters dropped
// while it is wider than the field (180 frame pixels, 240 with the 800
// art) and has at least two.
std::string clipboard_search_shown(const present::Font& font, std::string text, bool hires, float scale);

// The rectangle of a frame of bank 0 (B) or 1 (C) placed at the point.
WidgetRect clipboard_frame_rect(const BookContext& ctx, const PageSpace& space, int bank, int frame, PagePoint pt);

void clipboard_layout(const BookContext& ctx, const PageSpace& space, WidgetList& out);
void draw_clipboard(const BookContext& ctx, const PageDraw& draw, float px, float py);

std::vector<ClipboardRow> diplomacy_clipboard_rows(const BookContext& ctx);
void clipboard_diplomacy_layout(const BookContext& ctx, const PageSpace& space, WidgetList& out);
void draw_diplomacy_clipboard(const BookContext& ctx, const PageDraw& draw, float px, float py);

// The clipboard's drawing over the lawyer and accountant pages; those
// pages lay out its widgets themselves.
class ClipboardPage : public BookPage {
 public:
  explicit ClipboardPage(const BookContext* context) : ctx_(context) {}
  void layout(const PageSpace& /*space*/, WidgetList& /*out*/) const override {}
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override {
    if (part == DrawPart::kPage) draw_clipboard(*ctx_, draw, px, py);
  }

 private:
  const BookContext* ctx_;
};

}  // namespace vyr::game::ui::book
