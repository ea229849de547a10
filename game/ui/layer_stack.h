#pragma once
// The game screen's floating windows in eleven fixed slots, with a z-order
// over them: laid out in slot order, asked for the cursor and offered a
// click top-down, drawn bottom-up. The stack owns none of its windows.
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/ui/screen.h"

namespace vyr::game::ui {

class LayerStack {
 public:
  static constexpr std::size_t kSlots = 11;
  // The slots of the windows.
  static constexpr std::uint8_t kWeekEnd = 0;
  static constexpr std::uint8_t kPlaque = 1;
  static constexpr std::uint8_t kWatches = 2;
  static constexpr std::uint8_t kMessages = 3;
  static constexpr std::uint8_t kUnused = 4;  // always empty
  static constexpr std::uint8_t kBizPopup = 5;
  static constexpr std::uint8_t kBizCaption = 6;
  static constexpr std::uint8_t kTooltipChip = 7;
  static constexpr std::uint8_t kClock = 8;
  static constexpr std::uint8_t kWorldStrip = 9;
  static constexpr std::uint8_t kQuitDialog = 10;
  // The cursor when no layer claims the pointer.
  static constexpr int kDefaultCursor = 10;
  // Topmost first.
  static constexpr std::array<std::uint8_t, kSlots> kInitialOrder = {6, 7, 10, 0, 3, 1, 4, 2, 5, 8, 9};

  struct ClickResult {
    std::uint8_t layer = 0;  // the slot that took the click; meaningless unless handled
    bool handled = false;
  };

  LayerStack() { reset_order(); }

  // A window is raised above the other raisable ones (slots 1 to 5) when it
  // takes a click; the pinned ones (0, 6, 7, 10) never move.
  static bool is_pinned(std::uint8_t slot) { return slot == 0 || slot == 6 || slot == 7 || slot == 10; }
  static bool is_raisable(std::uint8_t slot) { return slot >= 1 && slot <= 5; }

  void layout(const FrameContext& ctx);
  void draw(const FrameContext& ctx);
  int hover(const FrameContext& ctx, float x, float y);
  ClickResult click(const FrameContext& ctx, float x, float y);
  // Back to the order of a fresh stack.
  void reset_order() { order = kInitialOrder; }

  std::array<Screen*, kSlots> layers{};
  std::array<std::uint8_t, kSlots> order{};
};

}  // namespace vyr::game::ui
