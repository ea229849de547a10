#include "present/street/scaled_blit.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vyr::game {
namespace {

int to_int(double v) {
  return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

int source_index(double v, int n) {
  if (!(v > 0.0)) return 0;
  if (v >= static_cast<double>(n)) return n - 1;
  return static_cast<int>(v);
}

}  // namespace

// Entry k is source_index((first + k + 0.5 - pos) / scale, n) for the k of
// one copy, first = floor(pos). For |pos| >= 1 or 0 <= pos < 1 the fraction
// pos - first is exact, so the entries depend on it alone and are kept.
const std::int32_t* ScaledBlitter::axis_table(Axis& axis, float pos, int first, int n, float scale, int length) {
  const double frac = static_cast<double>(pos) - first;
  const bool shareable = pos >= 0.0f || pos <= -1.0f;
  if (shareable && axis.valid && axis.frac == static_cast<float>(frac) && axis.scale == scale && axis.n == n &&
      axis.index.size() >= static_cast<std::size_t>(length))
    return axis.index.data();
  const std::size_t want = std::max<std::size_t>(static_cast<std::size_t>(length), axis.index.size());
  if (axis.index.size() < want) axis.index.resize(want);
  const double s = scale;
  if (shareable) {
    for (std::size_t k = 0; k < want; ++k) axis.index[k] = source_index((static_cast<double>(k) + 0.5 - frac) / s, n);
    axis.valid = true;
    axis.frac = static_cast<float>(frac);
    axis.scale = scale;
    axis.n = n;
  } else {
    for (int k = 0; k < length; ++k)
      axis.index[static_cast<std::size_t>(k)] = source_index((static_cast<double>(first) + k + 0.5 - pos) / s, n);
    axis.valid = false;
  }
  return axis.index.data();
}

void ScaledBlitter::blit(present::Framebuffer& fb, present::PixelView picture, float x, float y, float scale) {
  const int pw = picture.width;
  const int ph = picture.height;
  if (pw < 1 || ph < 1 || picture.pixels == nullptr) return;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scale)) return;
  const int x0 = to_int(std::floor(x));
  const int y0 = to_int(std::floor(y));
  if (scale == 1.0f) {
    fb.blit(picture, x0, y0);
    return;
  }
  const int e = scale < 1.5f ? 1 : 0;
  const int x1 = to_int(std::floor(static_cast<float>(pw) * scale + x)) + e;
  const int y1 = to_int(std::floor(static_cast<float>(ph) * scale + y)) + e;
  if (x1 < 1 || y1 < 1 || x0 >= fb.width || y0 >= fb.height) return;
  const int c_lo = std::max(x0, 0);
  const int c_hi = std::min(fb.width, x1);
  const int r_lo = std::max(y0, 0);
  const int r_hi = std::min(fb.height, y1);
  if (c_lo >= c_hi || r_lo >= r_hi) return;
  const auto n = static_cast<std::size_t>(c_hi - c_lo);
  const std::int32_t* cols = axis_table(columns_, x, x0, pw, scale, c_hi - x0) + (c_lo - x0);
  const std::int32_t* rows = axis_table(rows_, y, y0, ph, scale, r_hi - y0);
  for (int r = r_lo; r < r_hi; ++r) {
    const int sy = rows[r - y0];
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(sy) * static_cast<std::size_t>(pw);
    std::uint32_t* dst = fb.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(fb.width) + c_lo;
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t p = src[cols[k]];
      if ((p & present::kAlphaMask) != 0) dst[k] = p;
    }
  }
}

}  // namespace vyr::game
