/*
 * Turns the window's output size into a frame size and sets the street camera's viewport and
 * starting point. size_frame asks fit_window_size first and takes the output size when the answer
 * is 0 x 0. The remaining helpers are small lookups that reduce cells, journeys and armed orders
 * to plain values.
 */
#include "app/frame_context.h"

#include "game/ui/street/armed_orders.h"

#include "core/movement/driving_system.h"
#include "core/world/cell_map.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"

namespace vyr::game {

int ui_scale_for(int width, int height) { return width < 1280 || height < 720 ? 1 : 2; }

FrameSize fit_window_size(int output_w, int output_h, bool menu, bool book) {
  if (!menu && !book) return {};
  // One short side is enough to keep the output size: 1600 x 700 stays as it is.
  if (output_w < 1024 || output_h < 768) return {};
  if (output_w == 1024 && output_h == 768) return {};
  // The menu wins when both flags are set.
  return menu ? FrameSize{800, 600} : FrameSize{1024, 768};
}

bool size_frame(present::Framebuffer& frame, int output_w, int output_h, bool menu, bool book) {
  const FrameSize fitted = fit_window_size(output_w, output_h, menu, book);
  const FrameSize target = fitted.w > 0 ? fitted : FrameSize{output_w, output_h};
  // No output (none yet, or a window minimised to nothing): the frame keeps
  // what it holds and the pass is skipped.
  if (target.w < 1 || target.h < 1) return false;
  if (target.w != frame.width || target.h != frame.height) {
    frame.resize(target.w, target.h);
    frame.clear(kFreshFrameColour);
  }
  return frame.width >= 1 && frame.height >= 1;
}

void set_street_viewport(Camera& camera, int w, int h, int s) {
  // The halves are integer divisions: h 600 at scale 1 gives 275 - 300 + 45 = 20.
  camera.y_offset = static_cast<float>((h - 49 * s) / 2 - h / 2 + 45 * s);
  camera.view_w = w;
  camera.view_h = h;
  camera.area_w = w - 8 * s;
  camera.area_h = h - 49 * s;
  camera.full_view = true;
}

void place_street_camera(Camera& camera, int focus_col, int focus_row, const std::array<std::int32_t, 4>& extent) {
  if (focus_col >= 0 && focus_row >= 0) {
    const ScreenPoint p = iso_cell_origin(focus_col, focus_row);
    camera.x = p.x;
    camera.y = p.y;
    return;
  }
  // In 64 bits: the two sides of an extent need not fit in one int together.
  camera.x = static_cast<float>(static_cast<std::int64_t>(extent[0]) + extent[2]) * 0.5f;
  camera.y = static_cast<float>(static_cast<std::int64_t>(extent[1]) + extent[3]) * 0.5f;
}

const core::Premises* premises_at(const core::CellMap& map, int col, int row) {
  // Negatives must go before the casts, since -1 would turn into column 4294967295.
  if (col < 0 || row < 0) return nullptr;
  const core::Cell* cell = map.cell_at(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
  return cell != nullptr ? &cell->premises : nullptr;
}

std::size_t journey_count(const core::DrivingSystem& driving) { return driving.journeys.size(); }

int armed_mode_of(const ui::ArmedOrder* armed) {
  return armed != nullptr && armed->state == ui::ArmedOrder::kArmed ? armed->mode : -1;
}

}  // namespace vyr::game
