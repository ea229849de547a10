#pragma once
// The hooks the run builds once and hands to the screens, the windows and
// the book, and the Escape key's unwinding of whatever is open on top.
// Each hook holds references to objects the run owns for the whole
// process; the flows they call (leaving to the menu, the interface reset,
// the week prompt, the session's starts) come in as a bundle of functions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/ui/book/book_screen.h"

namespace vyr::core {
struct NewsDigest;
}

namespace vyr::game {

struct FrameContext;
struct GameScreens;
class InputActions;
class SoundCues;

namespace ui {
struct DialogRequest;
class Newspaper;
struct PopupCell;
struct UiState;
class WorldFacts;
namespace book {
class MapPage;
}  // namespace book
}  // namespace ui

// What is open, as Escape sees it, in the order the stack reads it.
struct EscapeFlags {
  bool armed = false;            // an order or the rotate pivot is armed
  bool week_end_open = false;    // the week-end window shows
  bool reader_capture = false;   // the message reader holds the pointer
  bool book_open = false;
  bool dialog_open = false;      // the dialog request is up
  bool news_shown = false;       // the book shows the newspaper
  bool paper_presented = false;  // ... presented by the week end
  bool save_load_shown = false;  // the book shows the save and load overlay
  bool pick_pending = false;     // a target is being picked in the book
  bool quit_open = false;        // the quit dialog is open
};

// The open layers, bottom first; the base layer is always there.
struct ModalStack {
  static constexpr std::size_t kMax = 10;
  std::array<ModalLayer, kMax> layers{};
  std::size_t size = 0;
  ModalLayer top() const { return size > 0 ? layers[size - 1] : ModalLayer::kBase; }
};

ModalStack modal_stack(const EscapeFlags& flags);

// The handlers of one pass in which Escape is handled. close_quit_dialog is
// set only in the pass over the open quit dialog.
struct EscapeHandlers {
  std::function<void()> disarm;                   // escape_disarm_hook
  std::function<bool(ModalLayer)> prompt_result;  // the book unwinds layers 1 to 5
  std::function<void()> street;                   // escape_street_hook
  std::function<void()> base;                     // escape_base_hook
  std::function<void()> close_quit_dialog;        // close_quit_dialog_hook
};

// Handles the top layer only; the week-end window is not closed by Escape.
void unwind_modal_layer(ModalLayer top, const EscapeHandlers& handlers);

// The flows the hooks call, built by the session's owner. The installed
// hooks read them through a reference, so the bundle must outlive them and
// may be filled after the install; an empty flow is skipped.
struct FlowHooks {
  std::function<void(int step)> leave_to_menu;
  std::function<void()> reset_ui_state;
  std::function<void()> week_prompt;
  std::function<void()> replay_city;      // queued through the fade
  std::function<void()> new_random_city;  // queued through the fade
};

// The escape hooks' bodies.
// The armed order goes and the order box closes.
void escape_disarm_hook(GameScreens& screens);
// The building caption hides, the order box closes and the live selection
// empties.
void escape_street_hook(GameScreens& screens, ui::PopupCell& popup_cell);
// After an outcome of 2 or more, back to the menu; otherwise as the street's.
void escape_base_hook(GameScreens& screens, ui::PopupCell& popup_cell, const FlowHooks& flows);

// The state Escape reads, for a pass with the quit dialog shut.
EscapeFlags escape_flags(const GameScreens& screens, const ui::UiState& ui, const ui::DialogRequest& dialog);
// The handlers of a street or book pass.
EscapeHandlers escape_handlers(GameScreens& screens, ui::PopupCell& popup_cell, ui::book::BookScreen& book,
                               const FlowHooks& flows);
// The Escape step of a game pass: with the escape action present, the
// action is consumed and the top open layer unwound. True when it ran.
bool escape_step(InputActions& actions, GameScreens& screens, ui::PopupCell& popup_cell, ui::book::BookScreen& book,
                 const ui::UiState& ui, const ui::DialogRequest& dialog, const FlowHooks& flows);

// A watch window for the entity with the click cue and its line; the
// frame's size in design pixels places it.
void open_watch_window_hook(GameScreens& screens, const FrameContext& ctx, std::uint64_t entity);

// The book's two sound hooks: by number in the player's own voice, or with
// the variant the page asks for.
void install_book_sound_hooks(ui::book::BookContext& context, SoundCues& cues);
// The book screen's watch-window and interface-reset hooks, and the map
// page's portrait and week-prompt hooks (map may be null).
void install_book_hooks(ui::book::BookScreen& book, ui::book::MapPage* map, GameScreens& screens,
                        const FlowHooks& flows);
// The planning plaque's begin-the-week button asks the week prompt; the
// quit dialog's confirm leaves to the menu slowly; the street's keys after
// an outcome start the next city or this one again.
void install_window_hooks(GameScreens& screens, const FlowHooks& flows);
// The newspaper over the interface's section and the page remembered for
// it (a section outside 1..6 shows the front page, at page 0), and over the
// substitute digest when the run holds one (the headless dumps set it),
// else over the world's.
std::function<void(present::Framebuffer&)> draw_newspaper_hook(ui::Newspaper& paper, const ui::UiState& ui,
                                                               const core::World& world,
                                                               const std::optional<core::NewsDigest>& substitute);
// The number of pages of a section, with the same choice of digest.
std::function<int(int)> newspaper_page_count_hook(const ui::Newspaper& paper, const core::World& world,
                                                  const std::optional<core::NewsDigest>& substitute);

// The newspaper's presentation re-selects the selected unit.
std::function<void()> paper_presented_hook(ui::UiState& ui, const ui::WorldFacts& facts);

}  // namespace vyr::game
