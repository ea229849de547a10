#pragma once
// The end of a game: the outcome's banner over the street, its cutscene,
// the Hall of Fame pass that scores the human gang into the table; and two
// pieces of glue the run owns: where the book's map page shows a cell, and
// keyboard and pad focus over the menu's and the book's widgets.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "game/frontend/hall_of_fame.h"

namespace vyr::core {
class World;
}
namespace vyr::platform {
struct InputFrame;
}
namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {

class Commands;
class ReelPlayer;
class ScreenSwitch;
struct AppAssets;

struct MenuState;

namespace ui {
struct UiState;
class WidgetList;
}  // namespace ui

inline constexpr const char* kOutcomeHintText = "R - PLAY THIS CITY AGAIN   G - NEW CITY   ESC FOR MENU";

// The banner text of an outcome code; "" for codes without a banner.
const char* outcome_name(std::uint8_t code);
// The cutscene of an outcome code under the game folder; null for none.
const char* outcome_cutscene_path(std::uint8_t code);
// Victories (2..7) are told in gold.
bool outcome_is_victory(std::uint8_t code);

// Plays the cutscene of the world's current outcome; nothing for a code
// without one.
void outcome_cutscene_hook(const core::World& world, ReelPlayer& reels);

// The banner of the world's outcome over the frame, with the hint line.
void draw_outcome_banner(present::Framebuffer& frame, const AppAssets& assets, std::uint8_t code);

// The Hall of Fame: the run's table, its two highlight slots and where it
// is written.
struct HallOfFameRefs {
  core::World* world = nullptr;
  Commands* commands = nullptr;
  const MenuState* menu = nullptr;  // may be null: no leader details
  HallOfFame::Table* table = nullptr;
  int* slot_a = nullptr;
  int* slot_b = nullptr;
  std::filesystem::path game_root;
  // The steady clock's low 32 bits; a game's identity is taken from it.
  std::function<std::uint32_t()> clock_low;
};

// Scores the human gang into the table and saves it; nothing without a
// human gang.
void hall_of_fame_pass(const HallOfFameRefs& refs);

// The once-per-session flags of an outcome, cleared by the session reset.
struct OutcomeLatches {
  bool* announced = nullptr;
  bool* cutscene_queued = nullptr;
};

// The frame loop's outcome step for an outcome of 2 or more: the world
// paused; once, the line and the Hall of Fame pass; once, the cutscene
// queued through the fade gate. The caller draws the banner.
void outcome_step(core::World& world, Commands& commands, const OutcomeLatches& latches,
                  const std::function<void()>& hof_pass, ScreenSwitch& screen_switch,
                  std::function<void()> cutscene);

// Where the book's map page shows the centre of a cell on a w x h frame;
// false when the map page is not shown.
bool cell_to_screen(const ui::UiState& ui, const core::World& world, int frame_w, int frame_h, int col, int row,
                    float& x, float& y);

// Keyboard and pad focus over a widget list, kept by the run.
struct FocusState {
  bool on = false;
  std::int32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  float pointer_x = 0.0f;
  float pointer_y = 0.0f;
};

// Moves the focus by the frame's d-pad codes and the pointer with it
// (warp_mouse, may be empty); a real pointer move drops the focus.
void focus_navigate(FocusState& focus, const ui::WidgetList& widgets, platform::InputFrame& input,
                    const std::function<void(float, float)>& warp_mouse);

}  // namespace vyr::game
