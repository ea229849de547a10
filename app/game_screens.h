#pragma once
// The game screen's floating windows that the run owns and drives every
// game pass: the week-end window, the planning plaque, the tooltip chip,
// the clock and the quit dialog, in their slots of the layer stack. The run
// and the tests drive them through the same steps, in the frame loop's
// order.
#include "app/app_refs.h"
#include "app/frame_context.h"
#include "game/ui/biz_popup.h"
#include "game/ui/clock_window.h"
#include "game/ui/layer_stack.h"
#include "game/ui/msg_reader.h"
#include "game/ui/plan_views.h"
#include "game/ui/plaque_windows.h"
#include "game/ui/portraits.h"
#include "game/ui/quit_dialog.h"
#include "game/ui/street/plan_hooks.h"
#include "game/ui/street/street_screen.h"
#include "game/ui/watch_windows.h"
#include "game/ui/world_facts.h"
#include "game/ui/world_strip.h"

#include <string>

namespace vyr::core {
class World;
}
namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {

class Commands;
class InputActions;
class StreetRenderer;
struct AppAssets;

namespace ui {
class UiCues;
struct UiState;
}  // namespace ui

// Input actions the windows answer.
inline constexpr std::uint8_t kActionEscape = 0;
inline constexpr std::uint8_t kActionAnswer = 2;
inline constexpr std::uint8_t kActionRightClick = 9;
inline constexpr std::uint8_t kActionQuit = 36;

struct GameScreens {
  // The plaque's week prompt and the dialog's confirm are installed by
  // whoever wires those flows; until then the buttons do nothing.
  // The message reader reads the run's references when given (the autoplay
  // option among them), else the world, assets and commands alone.
  GameScreens(core::World& world, const AppAssets& assets, Commands& commands, ui::UiCues& cues,
              const ui::UiState& ui_state, const AppRefs* refs = nullptr);
  GameScreens(const GameScreens&) = delete;
  GameScreens& operator=(const GameScreens&) = delete;

  // The frame's layout of every window.
  void layout(const FrameContext& ctx);
  // The game screen's cursor with the book closed: the quit dialog's while
  // it is open, else the one the stack's windows choose (10 by default).
  int cursor(const FrameContext& ctx, float x, float y);
  // Ctrl+Q and the open dialog. With the book open the dialog is closed.
  // Otherwise the quit action (with the escape it brings) is consumed and
  // opens the dialog unless the week-end window shows; while the dialog is
  // open it takes the whole frame's input: Esc closes it, Return answers
  // it, else it follows the pointer; the input is then cleared and the
  // actions rebuilt, so nothing after this sees the pass's input.
  void quit_step(const FrameContext& ctx, platform::InputFrame& input, InputActions& actions, bool book_open);
  // The clock's drag: dropped under the open book, else it follows the
  // pointer within the frame.
  void drag_step(const platform::InputFrame& input, int frame_w, int frame_h, bool book_open);
  // The watch windows' share of the pass: with the book closed their right
  // press (which then is not the street's right click) and, under the open
  // book, their drags dropped; then their double clicks, drags and resizes.
  void watch_step(const FrameContext& ctx, platform::InputFrame& input, InputActions& actions, bool book_open);
  // A unit of the player's double-clicked on the street gets a watch
  // window, with the click cue and its line.
  void open_watch(std::uint64_t entity);
  // The same on a frame of that many design pixels at that scale.
  void open_watch_sized(std::uint64_t entity, int design_w, int design_h, int scale);
  // The watch windows' centre button: the open City Plan, else the open
  // Rooftop view, else the street camera goes to the person.
  void centre_on_entity(std::uint32_t id);
  // The watch windows' order buttons: the click cue, then skip, hold or
  // guard for the unit on behalf of the player's gang.
  void watch_button(int code, std::uint64_t unit);
  // The message reader's pointer every pass (its drag dropped under the
  // open book) and, with the book closed, its category keys.
  void reader_step(const platform::InputFrame& input, const InputActions& actions, Camera& camera, bool book_open);
  // A left press with the book closed goes to the windows, top first; what
  // they did with it is the answer (not handled when there was no press).
  ui::LayerStack::ClickResult click_step(const FrameContext& ctx, const platform::InputFrame& input,
                                          bool book_open);
  // The chip's countdown and the watch windows' clock and captions.
  void tick(double dt);
  // The windows over the street, bottom first.
  void draw(const FrameContext& ctx);

  // The street's input of a pass with the book closed, after the windows
  // had the click (Escape was unwound before, by escape_step): the armed
  // keys, the rotation glide, the session
  // keys, the order box's cover, a press no window took (caption, order
  // box, armed order, plain click), the selection and band, the box's
  // hover and the markers.
  struct StreetInput {
    StreetRenderer* renderer = nullptr;
    bool autoplay = false;
    bool qa_script = false;
    std::string scenario;
  };
  void street_step(const FrameContext& ctx, platform::InputFrame& input, InputActions& actions, double dt,
                   const StreetInput& how);
  // The street's two map overlays close outside the game and once the
  // renderer they were opened on is no longer the session's (a game was
  // loaded meanwhile).
  void close_stale_views(bool in_game, const StreetRenderer* current);

  // The world's facts as the windows read them (names and business types
  // from the assets).
  ui::WorldFacts facts;

  // The business pop-up's input of a pass, before the windows have the
  // click: with the book open its latch drops; with it closed an open
  // pop-up under the pointer takes the press, which is then consumed. A
  // cell asked for in the interface state opens it, and the request is
  // cleared. Its drag is dropped under the open book unless it was opened
  // there, then it follows the pointer and a held step button repeats.
  void popup_input_step(const FrameContext& ctx, platform::InputFrame& input, ui::UiState& ui, double dt);
  // The button under the pointer (none under the book or while the reader
  // holds the pointer) with its dwell, and the shown cell's caption kept
  // current.
  void popup_tick_step(const FrameContext& ctx, const platform::InputFrame& input, double dt);
  // Over the open book the pop-up shows only when it was opened there.
  void draw_popup_over_book(const FrameContext& ctx);
  // Opens the pop-up on a cell that has a caption; false when it has none.
  bool open_popup_at(const FrameContext& ctx, int col, int row);

  ui::WeekEndWindow week_end;
  ui::PlanningPlaque plaque;
  ui::TooltipChip chip;
  ui::ClockWindow clock;
  ui::QuitDialogWindow quit;
  AppRefs reader_refs;
  ui::MsgReader reader;
  ui::LayerStack stack;
  ui::StreetScreen street;
  ui::ArmedOrder armed;
  // The pop-up's portraits, faces by a person's number.
  ui::PortraitCache popup_portraits;
  ui::BizPopupWindow popup;
  ui::BizCaptionWindow popup_caption;
  bool popup_latch = false;  // the pop-up is up: its cell was picked
  ui::RooftopView rooftop;
  ui::PlanView city_plan;
  ui::WatchWindows watches;
  // The plan keys' and the views' picks, and the flags they remember.
  ui::PlanHooks plan_hooks{street};
  // The frame round the street view and the help mode its help button
  // switches.
  bool strip_help_mode = false;
  ui::WorldStripWindow strip;
  // The cell under the pointer that last named the strip's title.
  int hovered_col = -1;
  int hovered_row = -1;

  // The strip's share of a pass: shown in the game with the book closed,
  // passive while the clock runs fast, titled with the place under the
  // pointer when that cell changes (no map overlay open), and its hover
  // tracked (hover_input: the pointer is the player's).
  void strip_step(const FrameContext& ctx, const platform::InputFrame& input, bool in_game, bool book_open,
                  bool hover_input, double dt);
  // A right press on a message button of the strip sends the camera to the
  // category's newest placed message; none under the book, with a map
  // overlay open, or while a rotation glides.
  void strip_jump_step(const FrameContext& ctx, const platform::InputFrame& input, bool book_open);
  // The strip buttons' lit states: pause in every view; the open City
  // Plan's preview states and filter bits, else the open Rooftop view's
  // filter bits, else rotate armed and the cut-away of every building.
  bool strip_lit(int id) const;
  // Button 108: arms or disarms the rotate pick, nothing while it glides.
  void strip_rotate();
  // Button 105: the open plan view, else the street camera, goes to the
  // player's headquarters.
  void centre_on_headquarters();

 private:
  Commands& commands_;
  ui::UiCues& cues_;
  const ui::UiState& ui_state_;
  // The last pass's frame and scale, for the watch windows opened between
  // passes' draws.
  Camera* camera_ = nullptr;
  int frame_w_ = 0;
  int frame_h_ = 0;
  int scale_ = 1;

  ui::WorldStripCallbacks strip_callbacks();
  // The open City Plan, else the open Rooftop view, centred on a world
  // point; false when neither is open.
  bool centre_plan_views(int wx, int wy);
};

}  // namespace vyr::game
