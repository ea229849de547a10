#pragma once
// Everything on the open book that belongs to no page: the eight index tabs,
// the bookmarks and the clipboard button on the spine, the lieutenants' unit
// tabs, the two page curls, the pending request's confirm box, the hover
// hints, the picture of a dragged person, and the book's help mode with its
// help line and help window.
//
// The chrome keeps no state of its own: its widgets are rebuilt by every
// widget pass and everything it draws is read afresh each frame from the
// objects its members point to.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/art/sprite.h"
#include "game/ui/book/book_context.h"
#include "game/ui/page_draw.h"
#include "game/ui/widgets.h"

namespace vyr::game::ui::book {

// Widget ids of the chrome.
inline constexpr std::int32_t kTabGangId = 700;  // 700..703 the left index tabs
inline constexpr std::int32_t kTabNewsId = 704;  // 704..707 the right index tabs
inline constexpr std::int32_t kUnitTabId = 709;  // 709 + j the unit tabs
inline constexpr std::int32_t kBookmarkId = 739;  // 739..741 the bookmarks
inline constexpr std::int32_t kCurlId = 172;      // both page curls
inline constexpr std::int32_t kBeginWeekId = 400;  // the bottom curl during the planning halt
inline constexpr std::int32_t kClipboardButtonId = 230;
inline constexpr std::int32_t kConfirmYesId = 8960;
inline constexpr std::int32_t kConfirmNoId = 8961;
inline constexpr std::int32_t kConfirmOkId = 8962;

// The help line and the text shown for an element without a topic.
inline constexpr const char* kHelpLine = "HELP: click anything on the book";
inline constexpr const char* kNoHelpText = "Sorry, No help available on this topic.";

class SpreadChrome {
 public:
  // Whether report section 0..5 of the gang page has anything to show for
  // the player's gang; may be empty (no report tab is greyed).
  std::function<bool(int)> report_has_rows;
  const BookContext* ctx = nullptr;
  // The help-mode flag, shared with the street's world strip.
  bool* help_mode = nullptr;
  // The help topic on show; empty while no help window is open.
  std::string* help_text = nullptr;
  // 1-based unit tab under the pointer, 0 none.
  const std::int32_t* hovered_unit_tab = nullptr;
  const DragPayload* drag = nullptr;
  // The picture of a portrait key; may be empty.
  std::function<const assets::Sprite*(unsigned)> portrait_of;
  // Asks to begin the working week; may be empty.
  std::function<void()> begin_week;

  SpreadChrome(const BookContext* context, bool* help_flag, std::string* help, const std::int32_t* hovered,
               const DragPayload* payload)
      : ctx(context), help_mode(help_flag), help_text(help), hovered_unit_tab(hovered), drag(payload) {}

  // The three widget layouts the book screen visits.
  enum class Layout : std::uint8_t { kTabs, kTail, kConfirm };
  struct Slot {
    const SpreadChrome* chrome = nullptr;
    Layout part = Layout::kTabs;
    void layout(const PageSpace& space, WidgetList& out) const;
  };
  Slot slot(Layout part) const { return Slot{this, part}; }

  void draw_tabs(const PageDraw& draw) const;
  void draw_buttons(const PageDraw& draw) const;
  void draw_confirm(const PageDraw& draw) const;
  void latch_hover_hints(const PageDraw& draw, float x, float y) const;
  void draw_curl_hint(const PageDraw& draw, float x, float y) const;
  // The help line, the help window, the style-0 hint and the drag picture.
  void draw(const PageDraw& draw, float x, float y) const;

  // "First "nick" surname" and a newline before the team name; empty for an
  // index outside the world's table.
  static std::string unit_tab_hint_text(const BookContext& context, std::uint64_t entity);

  // 0 the click was not taken, 1 the help mode was switched, 2 a help window
  // was opened or closed.
  int help_click(const PageSpace& space, float x, float y) const;
  // The pointer counts as over something active.
  bool help_hit(const PageSpace& space, float x, float y) const;
  // The topic of the element under the pointer while help mode is armed:
  // -1 nothing matched, -2 the graph button that has no topic.
  int help_topic_at(const PageSpace& space, float x, float y) const;

  // The single button of a notice (mode 0 or 9000), in design pixels.
  WidgetRect notice_button_rect(std::int32_t mode) const;
  void accept_notice() const;
  void accept_choice() const;

  // The help text cut into the window's lines (at most ten, save for the
  // paragraph that reaches them).
  std::vector<std::string> help_lines(const present::Font& font, const PageSpace& space) const;

 private:
  void layout_tabs(const PageSpace& space, WidgetList& out) const;
  void layout_tail(const PageSpace& space, WidgetList& out) const;
  void layout_confirm(const PageSpace& space, WidgetList& out) const;

  void bookmark_action(int i) const;
  void curl_action() const;
  void unit_tab_action(int j) const;
  void flush_confirm_line(const PageDraw& draw, const present::Font& font, std::string& line, int& y) const;
  void draw_choice_button(const PageDraw& draw, int x, const char* label, std::uint32_t colour) const;
  void draw_hint(const PageDraw& draw) const;
  void play_click() const;
  bool halted() const;
};

}  // namespace vyr::game::ui::book
