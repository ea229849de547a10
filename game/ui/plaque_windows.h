#pragma once
// Three small windows of the game screen's layer stack: the planning plaque
// at the top of the street while the world is halted for planning, the
// week-end window that announces the finished week, and the one-line
// tooltip chip the street click fills with a building's caption. The
// application owns them and drives what happens around them (the week-end
// window's timing, the chip's countdown).
#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/screen.h"
#include "game/ui/widgets.h"

namespace vyr::core {
class World;
}

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

struct UiState;

// Widget ids.
inline constexpr std::int32_t kPlaqueButtonId = 1;
inline constexpr std::int32_t kWeekEndOkId = 408;

class PlanningPlaque : public Screen {
 public:
  // week_end_shown is the week-end window's shown flag: the plaque hides
  // while that window shows.
  PlanningPlaque(const core::World& world, const AppAssets& assets, const UiState& ui, const bool& week_end_shown);

  void layout(const FrameContext& ctx) override;
  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  bool click(const FrameContext& ctx, float x, float y) override;

  // Halted for planning, the book closed and the week-end window hidden.
  bool visible() const;
  // The button "[ BEGIN THE WORKING WEEK ]" on a frame of that width.
  WidgetRect button_rect(int frame_width) const;

  // The application's week prompt: asks the player, then begins the week.
  std::function<void()> on_begin_week;

 private:
  const core::World* world_;
  const AppAssets* assets_;
  const UiState* ui_;
  const bool* week_end_shown_;
};

class WeekEndWindow : public Screen {
 public:
  explicit WeekEndWindow(const AppAssets& assets);

  void layout(const FrameContext& ctx) override;
  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  bool click(const FrameContext& ctx, float x, float y) override;

  // The outer rectangle (248 x 103 design pixels) on the frame.
  WidgetRect window_rect(const FrameContext& ctx) const;
  WidgetRect ok_rect(const FrameContext& ctx) const;

  bool shown = false;
  std::uint32_t week = 0;   // the week that has ended, as shown
  double shown_time = 0.0;  // seconds, advanced by the application while shown
  bool ok_pressed = false;

 private:
  const AppAssets* assets_;
};

// What the street click puts in the chip (frame pixels).
struct ChipState {
  bool shown = false;
  std::int32_t cell_x = 0;
  std::int32_t cell_y = 0;
  double timer = 0.0;  // seconds left
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::string text;
};

class TooltipChip : public Screen {
 public:
  explicit TooltipChip(const AppAssets& assets);

  void draw(const FrameContext& ctx) override;

  ChipState state;

 private:
  const AppAssets* assets_;
};

}  // namespace vyr::game::ui
