/*
 * Works out where a frame lands in the output, which filtering path suits that scale, and the
 * order of display sizes. The scale from letterbox_for is what scaling_for takes to choose its
 * path.
 */
#include "platform/window/letterbox.h"

#include <algorithm>
#include <cmath>

namespace vyr::platform {

bool letterbox_applies(int frame_w, int frame_h, int output_w, int output_h) {
  return frame_w > 0 && frame_h > 0 && output_w > 0 && output_h > 0 &&
         (frame_w != output_w || frame_h != output_h);
}

Letterbox letterbox_for(int frame_w, int frame_h, int output_w, int output_h) {
  Letterbox box;
  box.w = static_cast<float>(output_w);
  box.h = static_cast<float>(output_h);
  if (!letterbox_applies(frame_w, frame_h, output_w, output_h)) return box;
  const float fw = static_cast<float>(frame_w);
  const float fh = static_cast<float>(frame_h);
  const float ow = static_cast<float>(output_w);
  const float oh = static_cast<float>(output_h);
  // The smaller ratio makes the whole frame fit: 640x480 into 1920x1080 gives min(3, 2.25) = 2.25,
  // so the box is 1440x1080 at x 240, y 0.
  box.scale = std::min(ow / fw, oh / fh);
  box.w = fw * box.scale;
  box.h = fh * box.scale;
  box.x = (ow - box.w) * 0.5f;
  box.y = (oh - box.h) * 0.5f;
  return box;
}

ScalePlan scaling_for(float scale, int filter_mode) {
  ScalePlan plan;
  if (scale == 1.0f || scale == std::trunc(scale)) return plan;
  if (filter_mode == kFilterSharp && scale > 1.0f) {
    plan.path = ScalePath::kPrescale;
    // Sharp at scale 2.25 gives factor 3: the frame is enlarged three times, then shrunk by 0.75
    // to the final size.
    plan.factor = static_cast<int>(std::trunc(scale)) + 1;
    return plan;
  }
  plan.path = filter_mode == kFilterLinear ? ScalePath::kLinear : ScalePath::kNearest;
  return plan;
}

void sort_sizes_by_area(std::vector<DisplaySize>& sizes) {
  std::stable_sort(sizes.begin(), sizes.end(), [](const DisplaySize& a, const DisplaySize& b) {
    // Widened before the multiplication, so large sides cannot overflow int.
    const std::int64_t area_a = static_cast<std::int64_t>(a.w) * a.h;
    const std::int64_t area_b = static_cast<std::int64_t>(b.w) * b.h;
    if (area_a != area_b) return area_a < area_b;
    return a.w < b.w;
  });
}

std::vector<DisplaySize> unique_sizes_by_area(const std::vector<DisplaySize>& sizes) {
  std::vector<DisplaySize> out;
  for (const DisplaySize& s : sizes) {
    if (s.w <= 0 || s.h <= 0) continue;
    if (std::find(out.begin(), out.end(), s) != out.end()) continue;
    out.push_back(s);
  }
  sort_sizes_by_area(out);
  return out;
}

}  // namespace vyr::platform
