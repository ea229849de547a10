#pragma once
// Where a frame lands in the window: one uniform scale, centred, black bars
// outside. Presentation, pointer warping and input mapping share these so
// that input is the exact inverse of what is shown.
#include <cstdint>
#include <vector>

namespace vyr::platform {

struct Letterbox {
  float scale = 1.0f;
  float x = 0.0f;  // destination rectangle in output pixels
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

// True when both sizes are positive and differ, i.e. the frame is scaled.
bool letterbox_applies(int frame_w, int frame_h, int output_w, int output_h);

// Scale s = min(ow/fw, oh/fh) in single precision and the centred
// destination fw*s x fh*s; no rounding to whole pixels. When the letterbox
// does not apply: scale 1 and the destination {0, 0, ow, oh}.
Letterbox letterbox_for(int frame_w, int frame_h, int output_w, int output_h);

// Filter modes of presentation.
inline constexpr int kFilterNearest = 0;
inline constexpr int kFilterSharp = 1;
inline constexpr int kFilterLinear = 2;

enum class ScalePath : std::uint8_t {
  kNearest,   // the frame texture, nearest-neighbour
  kLinear,    // the frame texture, linear filtering
  kPrescale,  // nearest up to a whole multiple, then linear down to the scale
};

struct ScalePlan {
  ScalePath path = ScalePath::kNearest;
  int factor = 1;  // kPrescale: the whole multiple trunc(s) + 1
};

// Whole-number scales (1 included) are always nearest; the sharp filter
// prescales when enlarging by a fractional factor; otherwise linear for the
// linear filter and nearest for anything else.
ScalePlan scaling_for(float scale, int filter_mode);

struct DisplaySize {
  int w = 0;
  int h = 0;
  bool operator==(const DisplaySize&) const = default;
};

// Keeps each positive size once (first occurrence), sorted ascending by area
// in 64 bits, ties by the smaller width first.
std::vector<DisplaySize> unique_sizes_by_area(const std::vector<DisplaySize>& sizes);

// Sorts in place by area (64-bit), ties by smaller width.
void sort_sizes_by_area(std::vector<DisplaySize>& sizes);

}  // namespace vyr::platform
