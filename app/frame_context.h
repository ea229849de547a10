#pragma once
// What one pass of the frame loop draws with, the UI pixel scale, the size
// of the frame buffer chosen from the window's output, and the street
// camera's viewport for that frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/ui/building_caption.h"

namespace vyr::core {
class CellMap;
class DrivingSystem;
struct Premises;
}  // namespace vyr::core

namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {

struct Camera;

namespace ui {

// The cell the business popup shows.
struct PopupCell {
  bool valid = false;
  int col = 0;
  int row = 0;
  std::string place;  // the world's description of the place
  BuildingCaption caption;
};

}  // namespace ui

// Rebuilt every pass and passed by constant reference; nothing in it is owned.
struct FrameContext {
  present::Framebuffer* frame = nullptr;
  Camera* camera = nullptr;
  int ui_scale = 1;
  ui::PopupCell* popup_cell = nullptr;
};

namespace ui {
struct ArmedOrder;
}
// The armed mode 0..3 while an order is armed, else -1; -1 for none.
int armed_mode_of(const ui::ArmedOrder* armed);

// The colour a frame buffer is filled with when it changes size.
inline constexpr std::uint32_t kFreshFrameColour = 0xff120c0au;

struct FrameSize {
  int w = 0;
  int h = 0;
  bool operator==(const FrameSize&) const = default;
};

// 1 below 1280 x 720 on either side, else 2.
int ui_scale_for(int width, int height);

// The frame size to use instead of the output size, or 0 x 0 for the output
// size itself: on outputs of at least 1024 x 768 other than exactly that,
// the menu is laid out at 800 x 600 and the book at 1024 x 768.
FrameSize fit_window_size(int output_w, int output_h, bool menu, bool book);

// Sizes the frame for this pass from the output size: a frame whose size
// changes is refilled with kFreshFrameColour, one that keeps its size keeps
// its pixels. Returns false when there is no output (none yet, a window
// minimised to 0 x 0): the pass is then skipped, neither drawn nor counted.
bool size_frame(present::Framebuffer& frame, int output_w, int output_h, bool menu, bool book);

// The street camera's viewport for a w x h frame at UI scale s: the street
// view leaves out a strip of 49 s pixels at the bottom and 8 s at the right.
void set_street_viewport(Camera& camera, int w, int h, int s);

// Where the street camera starts: on the cell the focus options name when
// both are 0 or more, else at the centre of the map's street-view extent
// (left, top, right, bottom).
void place_street_camera(Camera& camera, int focus_col, int focus_row, const std::array<std::int32_t, 4>& extent);

// The premises record of a cell, or none outside the map.
const core::Premises* premises_at(const core::CellMap& map, int col, int row);

// The number of journeys the driving system holds.
std::size_t journey_count(const core::DrivingSystem& driving);

}  // namespace vyr::game
