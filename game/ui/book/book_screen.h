#pragma once
// The gang's book: a spread of two pages, each of a page kind, and the
// overlays that cover it. The screen keeps no widgets between frames; every
// pass that needs them asks the live pages to lay themselves out into a
// fresh list with the frame's page space, then routes the hover, the click,
// the focus ring, the keys and the drawing to them in a fixed order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_refs.h"
#include "app/frame_context.h"
#include "data/art/palette.h"
#include "game/input/input_actions.h"
#include "game/ui/book/book_context.h"
#include "game/ui/book/save_load_page.h"
#include "game/ui/book/spread_chrome.h"
#include "game/ui/dialog_request.h"
#include "game/ui/page_draw.h"
#include "game/ui/screen.h"
#include "game/ui/ui_cues.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"

namespace vyr::core {
struct EntityStore;
}

namespace vyr::game {
// One modal step the application asks the book to unwind.
// Values 0 and 6 to 9 are the street's and its windows' layers, which the
// application unwinds itself.
enum class ModalLayer : std::int32_t {
  kBase = 0,
  kCloseBook = 1,
  kCancelPicking = 2,
  kPreviousSpread = 3,
  kForward = 4,
  kDismissDialog = 5,
  kReaderCapture = 6,
  kWeekEnd = 7,
  kArmedOrder = 8,
  kQuitDialog = 9,
};
}  // namespace vyr::game

namespace vyr::game::ui::book {

// The parts a page may be asked to draw; each page draws those it has,
// when its own conditions hold.
enum class DrawPart : std::uint8_t {
  kPage,        // the page itself
  kActions,     // the lawyer page's actions
  kCaseList,    // the lawyer page's case list
  kHeader,      // the resources page's header on the right
  kItemIcon,    // the dragged resources item
  kCards,       // the diplomacy page's cards on the left
  kOverlay,     // the diplomacy page's overlay
  kRight,       // the gang page's right page over the map
  kPayClip,     // the specialists' pay clip
};

// One page of the book as the screen sees it: widgets laid out afresh for
// every pass, and drawing.
class BookPage {
 public:
  virtual ~BookPage() = default;
  virtual void layout(const PageSpace& space, WidgetList& out) const = 0;
  virtual void draw(const PageDraw& /*draw*/, DrawPart /*part*/, float /*px*/, float /*py*/) const {}
  // The pointer's x while the book lays the page out for a click or a hover
  // test, -1 otherwise; pages whose widgets depend on where the press is
  // read it.
  float click_x = -1.0f;
  // The pointer's y in the same passes, for pages that need the whole point.
  float click_y = -1.0f;
};

// What a drop does, by payload and zone; the drag verbs carry it out.
enum class DragVerb : std::uint8_t {
  kPromoteMember,     // a person into the roster column
  kAssign,            // a person into the selected lieutenant's team
  kDemote,            // a lieutenant back into the pool
  kToPool,            // a member back into the pool
  kHireAsLieutenant,  // a person for hire, as a lieutenant
  kHireAsMember,      // a person for hire, into the selected team
  kHireToPool,        // a person for hire, into the pool
};

// The calls the input steps make into pages that come with their own
// issues; an empty one does nothing (a drop without its verb is
// cancelled).
struct BookPageHooks {
  std::function<void(DragVerb, std::int64_t)> drag_verb;
  // The people of the hire list of right page 5 or 6 (entity indices).
  std::function<std::vector<std::uint64_t>(int right_kind)> hire_candidates;
  std::function<bool(std::uint64_t)> is_free_person;
  // The resources item kind (7..33) under a point, 0 none; and whether a
  // dropped item was taken.
  std::function<int(const PageSpace&, float, float)> resources_hover;
  std::function<bool(int, const PageSpace&, float, float)> resources_drop;
  // The team-name and pay watches, and the pay buttons' auto-repeat with
  // the held flag.
  std::function<void()> watch_edits;
  std::function<void(bool held)> pay_auto_repeat;
  // The map page's own drag (true when it took the frame's click) and hover.
  std::function<bool(const PressTracker&, float, float, bool held)> map_track_drag;
  std::function<void(bool nothing_over)> map_track_hover;
  // The save/load overlay's and the hire page's per-frame pointer handling.
  std::function<void(const PageSpace&, float, float, bool held)> pointer_pages;
  // The gang page's right click on the hood count; true when it took it.
  std::function<bool(const PageSpace&, float, float)> hood_count_click;
  // Typing into a lieutenant's team name or the clipboard's search field.
  std::function<void(const platform::InputFrame&)> type_text;
  std::function<void()> refresh_clipboard_tab;
  std::function<void(int)> clipboard_scroll;
};

// The book's page objects by their place in the routing.
enum class PageSlot : std::uint8_t {
  kLawyer,       // left 8
  kLawyerRight,  // right 8: the most wanted
  kAccountant,   // left 7
  kLedger,       // right 7
  kGraphs,       // right 12
  kGang,         // left 3
  kDiplomacy,    // left 14
  kHire,         // right 5 or 6
  kResources,    // right 10
  kMap,          // either side 2
  kNews,         // the news overlay
  kSaveLoad,     // the save/load overlay
  kClipboard,    // the clipboard's drawing over a left page
  kCount,
};

// Whether the slot's page is on the spread (overlays and the spread's own
// pages alike; the drawing-only clipboard never is).
bool page_live(PageSlot slot, const UiState& ui);

class BookScreen : public Screen {
 public:
  // The cursors the book asks for.
  static constexpr int kCursorOverWidget = 8;
  static constexpr int kCursorPlain = 9;
  static constexpr int kCursorDrag = 20;
  // The clipboard's body: over it the page beneath counts as covered.
  static constexpr std::int32_t kClipboardBody = 9480;
  static constexpr std::uint32_t kFallbackFill = 0xff080a0cu;

  // The help-mode flag and the help text belong to the application (the
  // street's world strip shares the flag); without them the book keeps its
  // own.
  BookScreen(const BookContext& context, PressTracker& press, DragPayload& payload, RosterHover& roster_hover,
             bool* help_mode = nullptr, std::string* help_text = nullptr);

  // The pages come with the issues that build them; an empty slot lays out
  // nothing and draws nothing.
  void install(PageSlot slot, std::unique_ptr<BookPage> page);
  BookPage* page(PageSlot slot) const { return pages_[static_cast<std::size_t>(slot)].get(); }
  SpreadChrome& chrome() { return chrome_; }
  const SpreadChrome& chrome() const { return chrome_; }

  // Hooks installed by the application: the week's newspaper over the whole
  // frame, a street watch window on a person, and what prompt result 4
  // runs outside the planning halt.
  std::function<void(present::Framebuffer&)> draw_news;
  std::function<void(const FrameContext&, std::uint64_t)> watch_person;
  std::function<void()> forward;
  void set_reset_hook(std::function<void()> hook) { forward = std::move(hook); }
  BookPageHooks hooks;
  // Brings the cached order-target masks up to date before a halted draw.
  std::function<void()> refresh_target_masks;
  // Orders may be booked from the book (the map page reads it).
  bool booking_allowed = true;

  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  // Always true: the open book takes every click.
  bool click(const FrameContext& ctx, float x, float y) override;
  bool hover_feedback(const PageSpace& space, float x, float y);
  // Copies of the spread's widgets for the gamepad focus ring: they keep
  // their place, id, value and active flag but cannot run anything.
  void focus_widgets(const FrameContext& ctx, WidgetList& out);

  void update_input(const FrameContext& ctx, platform::InputFrame& input, PressTracker& press, DragPayload& payload);
  void handle_keys(const FrameContext& ctx, InputActions& actions, platform::InputFrame& input, bool mirrored);
  void confirm_dialog_key(InputActions& actions);
  bool take_close_key(InputActions& actions);
  bool on_prompt_result(ModalLayer layer);
  void tick(const FrameContext& ctx, const platform::InputFrame& input, double seconds, RosterHover& roster_hover);
  void set_pointer(const FrameContext& ctx, const platform::InputFrame& input);
  bool press_tail_widget(const PageSpace& space, std::int32_t id);

  const BookContext& context() const { return context_; }
  SaveLoadPage& save_load_page() { return save_load_page_; }
  float pointer_x() const { return pointer_x_; }
  float pointer_y() const { return pointer_y_; }

  // The right button's short press that cancels the order being booked.
  struct RightPress {
    bool armed = false;
    bool moved = false;
    float x = 0.0f;
    float y = 0.0f;
  };
  const RightPress& right_press() const { return right_; }
  // What the pointer drags (the resources page draws its icon).
  const DragPayload& drag_payload() const { return payload_; }

 private:
  using Chrome = SpreadChrome::Layout;
  bool dialog_active() const;
  bool overlay_or_dialog() const;
  PageSpace frame_space(const FrameContext& ctx) const;
  void lay_out(PageSlot slot, const PageSpace& space, WidgetList& out, float x, float y = -1.0f);
  void lay_out(Chrome part, const PageSpace& space, WidgetList& out) const;
  bool visit(PageSlot slot, const PageSpace& space, float x, float y);
  bool visit(Chrome part, const PageSpace& space, float x, float y);
  void draw_part(PageSlot slot, const PageDraw& draw, DrawPart part) const;
  void play_cue(int cue) const;
  void drop(const PageSpace& space, float x, float y, const DragPayload& payload);
  void cancel_picking();

  BookContext context_;
  PressTracker& press_;
  DragPayload& payload_;
  RosterHover& roster_hover_;
  std::array<std::unique_ptr<BookPage>, static_cast<std::size_t>(PageSlot::kCount)> pages_;
  bool own_help_mode_ = false;
  std::string own_help_text_;
  SpreadChrome chrome_;
  SaveLoadPage save_load_page_;
  float pointer_x_ = -1.0f;
  float pointer_y_ = -1.0f;
  RightPress right_;
  std::vector<int> backdrop_columns_;  // scratch of one frame's backdrop copy
};

// The gang's lieutenants: alive, of the gang, subtype 28, not removed.
int count_lieutenants(const core::EntityStore& store, int gang);

}  // namespace vyr::game::ui::book
