#include "present/street/scaled_blit.h"

#include "present/pixel_rows.h"

#include <algorithm>
#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VYR_STREET_SSE2 1
#endif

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

using present::masked_row;

// floor for the target rectangle: the library's floor without SSE4.1 costs
// more than the rest of a small tile's placement. Exact below 2^30, where
// the truncation fits an int; larger values take the library's path.
int floor_to_int(float v) {
  if (v > -1073741824.0f && v < 1073741824.0f) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
  }
  return to_int(std::floor(v));
}

// Copies n pixels; the rows of a zoomed-out tile are a few pixels long,
// too short for a library call to pay.
void copy_row(std::uint32_t* dst, const std::uint32_t* src, int n) {
  int j = 0;
#if VYR_STREET_SSE2
  for (; j + 4 <= n; j += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j)));
  // The last few again as one overlapping store: copying a pixel twice
  // leaves the same row.
  if (j < n && n >= 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 4)));
    return;
  }
#endif
  for (; j < n; ++j) dst[j] = src[j];
}

}  // namespace

// Entry k is source_index((first + k + 0.5 - pos) / scale, n) for the k of
// one copy, first = floor(pos). For |pos| >= 1 or 0 <= pos < 1 the fraction
// pos - first is exact, so the entries depend on it alone and are kept.
const std::int32_t* ScaledBlitter::axis_table(Axis& axis, float pos, int first, int n, float scale, int length) {
  const double frac = static_cast<double>(pos) - first;
  const bool shareable = pos >= 0.0f || pos <= -1.0f;
  if (shareable && axis.valid && axis.frac == static_cast<float>(frac) && axis.scale == scale && axis.n == n &&
      axis.filled >= length)
    return axis.index.data();
  if (axis.index.size() < static_cast<std::size_t>(length)) axis.index.resize(static_cast<std::size_t>(length));
  const double s = scale;
  if (shareable) {
    // Only the entries this copy reads: the next picture of another
    // fraction starts the table again.
    for (int k = 0; k < length; ++k)
      axis.index[static_cast<std::size_t>(k)] = source_index((static_cast<double>(k) + 0.5 - frac) / s, n);
    axis.filled = length;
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

ScaledBlitter::Clip ScaledBlitter::clip(const present::Framebuffer& fb) const {
  return {std::max(col_lo_, -origin_x_), std::min(col_hi_, fb.width - origin_x_), std::max(row_lo_, -origin_y_),
          std::min(row_hi_, fb.height - origin_y_)};
}

void ScaledBlitter::blit(present::Framebuffer& fb, present::PixelView picture, float x, float y, float scale) {
  const int pw = picture.width;
  const int ph = picture.height;
  if (pw < 1 || ph < 1 || picture.pixels == nullptr) return;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scale)) return;
  const int x0 = to_int(std::floor(x));
  const int y0 = to_int(std::floor(y));
  const Clip cl = clip(fb);
  const auto stride = static_cast<std::ptrdiff_t>(fb.width);
  std::uint32_t* const origin = fb.pixels.data() + origin_y_ * stride + origin_x_;
  if (scale == 1.0f) {
    if (plain()) {
      fb.blit(picture, x0, y0);
      return;
    }
    // The framebuffer's copy, cut to the band's rows and columns.
    const std::int64_t c_lo = std::max<std::int64_t>(x0, cl.c_lo);
    const std::int64_t c_hi = std::min<std::int64_t>(std::int64_t{x0} + pw, cl.c_hi);
    const std::int64_t r_lo = std::max<std::int64_t>(y0, cl.r_lo);
    const std::int64_t r_hi = std::min<std::int64_t>(std::int64_t{y0} + ph, cl.r_hi);
    if (c_lo >= c_hi || r_lo >= r_hi) return;
    const int n = static_cast<int>(c_hi - c_lo);
    for (std::int64_t r = r_lo; r < r_hi; ++r) {
      const std::uint32_t* src =
          picture.pixels + static_cast<std::size_t>(r - y0) * static_cast<std::size_t>(pw) + (c_lo - x0);
      std::uint32_t* dst = origin + r * stride + c_lo;
      if (gate_ != nullptr) {
        present::gated_row(dst, gate_->keys + r * gate_->stride + c_lo, src, n, gate_->limit, gate_->raise);
      } else {
        masked_row(dst, src, n);
      }
    }
    return;
  }
  const int e = scale < 1.5f ? 1 : 0;
  const int x1 = to_int(std::floor(static_cast<float>(pw) * scale + x)) + e;
  const int y1 = to_int(std::floor(static_cast<float>(ph) * scale + y)) + e;
  const int c_lo = std::max(x0, cl.c_lo);
  const int c_hi = std::min(cl.c_hi, x1);
  const int r_lo = std::max(y0, cl.r_lo);
  const int r_hi = std::min(cl.r_hi, y1);
  if (c_lo >= c_hi || r_lo >= r_hi) return;
  const auto n = static_cast<std::size_t>(c_hi - c_lo);
  const std::int32_t* cols = axis_table(columns_, x, x0, pw, scale, c_hi - x0) + (c_lo - x0);
  // The row table runs from the picture's first row, so a band picks the
  // same source rows as the whole frame.
  const std::int32_t* rows = axis_table(rows_, y, y0, ph, scale, r_hi - y0);
  for (int r = r_lo; r < r_hi; ++r) {
    const int sy = rows[r - y0];
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(sy) * static_cast<std::size_t>(pw);
    std::uint32_t* dst = origin + r * stride + c_lo;
    if (gate_ != nullptr) {
      std::uint32_t* keys = gate_->keys + static_cast<std::ptrdiff_t>(r) * gate_->stride + c_lo;
      for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t p = src[cols[k]];
        if ((p & present::kAlphaMask) == 0 || keys[k] > gate_->limit) continue;
        dst[k] = p;
        if (gate_->raise) keys[k] = gate_->limit;
      }
      continue;
    }
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t p = src[cols[k]];
      if ((p & present::kAlphaMask) != 0) dst[k] = p;
    }
  }
}

void ScaledBlitter::blit_spans(present::Framebuffer& fb, present::PixelView picture, ScaledSpan sx, ScaledSpan sy,
                               float scale) {
  const int pw = picture.width;
  const int ph = picture.height;
  if (pw < 1 || ph < 1 || picture.pixels == nullptr || !(scale > 0.0f)) return;
  const Clip cl = clip(fb);
  const int c_lo = std::max(sx.first, cl.c_lo);
  const int c_hi = std::min(cl.c_hi, sx.end);
  const int r_lo = std::max(sy.first, cl.r_lo);
  const int r_hi = std::min(cl.r_hi, sy.end);
  if (c_lo >= c_hi || r_lo >= r_hi) return;
  const auto stride = static_cast<std::ptrdiff_t>(fb.width);
  std::uint32_t* const origin = fb.pixels.data() + origin_y_ * stride + origin_x_;
  const double s = scale;
  for (int r = r_lo; r < r_hi; ++r) {
    const int src_row = source_index((static_cast<double>(r - sy.first) + 0.5 - sy.frac) / s, ph);
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(src_row) * static_cast<std::size_t>(pw);
    std::uint32_t* dst = origin + r * stride;
    std::uint32_t* keys = gate_ != nullptr ? gate_->keys + static_cast<std::ptrdiff_t>(r) * gate_->stride : nullptr;
    for (int c = c_lo; c < c_hi; ++c) {
      const std::uint32_t p = src[source_index((static_cast<double>(c - sx.first) + 0.5 - sx.frac) / s, pw)];
      if ((p & present::kAlphaMask) == 0) continue;
      if (keys != nullptr) {
        std::uint32_t& key = keys[c];
        if (key > gate_->limit) continue;
        if (gate_->raise) key = gate_->limit;
      }
      dst[c] = p;
    }
  }
}

// --- pre-scaled copies

void ScaledPictureCache::clear() {
  entries_.clear();
  pixels_.clear();
  row_kind_.clear();
  scale_ = 0;
}

// Pixel (k, j) of the copy for fractions (fx, fy) is the source pixel that
// the scaled copy puts at target (x0 + k, y0 + j): with x = x0 + fx exactly,
// (x0 + k + 0.5 - x) and (k + 0.5 - fx) are the same double, so the source
// index is the same.
const ScaledPictureCache::Variant* ScaledPictureCache::variant(Entry& e, present::PixelView picture, double fx,
                                                               double fy, float scale) {
  for (int i = 0; i < e.count; ++i)
    if (e.v[i].fx == fx && e.v[i].fy == fy) return &e.v[i];
  const auto area = static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h);
  Variant* v = nullptr;
  if (e.count < kVariants) {
    if (pixels_.size() + area > kMaxPixels) return nullptr;
    v = &e.v[e.count++];
    v->pixels = static_cast<std::uint32_t>(pixels_.size());
    v->rows = static_cast<std::uint32_t>(row_kind_.size());
    pixels_.resize(pixels_.size() + area);
    row_kind_.resize(row_kind_.size() + static_cast<std::size_t>(e.h));
  } else {
    v = &e.v[e.next];
    e.next = static_cast<std::uint8_t>((e.next + 1) % kVariants);
  }
  v->fx = fx;
  v->fy = fy;
  const double s = scale;
  if (columns_.size() < static_cast<std::size_t>(e.w)) columns_.resize(static_cast<std::size_t>(e.w));
  for (int k = 0; k < e.w; ++k)
    columns_[static_cast<std::size_t>(k)] = source_index((static_cast<double>(k) + 0.5 - fx) / s, picture.width);
  std::uint32_t* out = pixels_.data() + v->pixels;
  for (int j = 0; j < e.h; ++j) {
    const int sy = source_index((static_cast<double>(j) + 0.5 - fy) / s, picture.height);
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture.width);
    std::uint32_t* row = out + static_cast<std::size_t>(j) * static_cast<std::size_t>(e.w);
    int opaque = 0;
    for (int k = 0; k < e.w; ++k) {
      row[k] = src[columns_[static_cast<std::size_t>(k)]];
      opaque += (row[k] & present::kAlphaMask) != 0 ? 1 : 0;
    }
    row_kind_[v->rows + static_cast<std::size_t>(j)] = opaque == 0 ? kRowClear : opaque == e.w ? kRowOpaque : kRowMixed;
  }
  return v;
}

ScaledSpan scaled_span(float pos, int length, float scale) {
  ScaledSpan span;
  span.first = floor_to_int(pos);
  span.frac = static_cast<double>(pos) - span.first;
  span.end = floor_to_int(static_cast<float>(length) * scale + pos) + (scale < 1.5f ? 1 : 0);
  span.shareable = pos >= 0.0f || pos <= -1.0f;
  return span;
}

void ScaledPictureCache::blit(present::Framebuffer& fb, std::size_t key, std::size_t key_count,
                              present::PixelView picture, float x, float y, float scale, ScaledBlitter& fallback) {
  const int pw = picture.width;
  const int ph = picture.height;
  if (pw < 1 || ph < 1 || picture.pixels == nullptr) return;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scale)) return;
  if (!(scale > 0.0f && scale < 1.0f) || key >= key_count) {
    fallback.blit(fb, picture, x, y, scale);
    return;
  }
  const ScaledSpan sx = scaled_span(x, pw, scale);
  const ScaledSpan sy = scaled_span(y, ph, scale);
  if (!blit_spans(fb, key, key_count, picture, sx, sy, scale, fallback)) fallback.blit(fb, picture, x, y, scale);
}

bool ScaledPictureCache::blit_spans(present::Framebuffer& fb, std::size_t key, std::size_t key_count,
                                    present::PixelView picture, ScaledSpan sx, ScaledSpan sy, float scale,
                                    ScaledBlitter& fallback) {
  const int pw = picture.width;
  const int ph = picture.height;
  if (pw < 1 || ph < 1 || picture.pixels == nullptr || key >= key_count) return false;
  // The target rectangle and its clipping, as the scaled copy works them out.
  const int x0 = sx.first;
  const int y0 = sy.first;
  const int x1 = sx.end;
  const int y1 = sy.end;
  const ScaledBlitter::Clip cl = fallback.clip(fb);
  const int c_lo = std::max(x0, cl.c_lo);
  const int c_hi = std::min(cl.c_hi, x1);
  const int r_lo = std::max(y0, cl.r_lo);
  const int r_hi = std::min(cl.r_hi, y1);
  if (c_lo >= c_hi || r_lo >= r_hi) return true;

  if (scale != scale_ || entries_.size() != key_count) {
    entries_.assign(key_count, Entry{});
    pixels_.clear();
    row_kind_.clear();
    scale_ = scale;
  }
  Entry& e = entries_[key];
  if (e.source != picture.pixels || e.pw != pw || e.ph != ph) {
    // A new picture under this key: its old copies are abandoned in the
    // store (reclaimed at the next reset) and new ones made.
    e = Entry{};
    e.source = picture.pixels;
    e.pw = pw;
    e.ph = ph;
    // x1 - x0 is at most ceil(pw * scale) + 2: the float sum can round up
    // by one, and the copy covers one column more below a scale of 1.5.
    e.w = static_cast<int>(std::ceil(static_cast<double>(pw) * scale)) + 2;
    e.h = static_cast<int>(std::ceil(static_cast<double>(ph) * scale)) + 2;
  }
  if (x1 - x0 > e.w || y1 - y0 > e.h) return false;
  const Variant* v = variant(e, picture, sx.frac, sy.frac, scale);
  if (v == nullptr) {
    // The store is full: start it again at this frame's pictures.
    entries_.assign(key_count, Entry{});
    pixels_.clear();
    row_kind_.clear();
    return false;
  }
  const int n = c_hi - c_lo;
  const std::uint32_t* copy = pixels_.data() + v->pixels + (c_lo - x0);
  const std::uint8_t* kinds = row_kind_.data() + v->rows;
  const KeyGate* gate = fallback.gate();
  const auto stride = static_cast<std::ptrdiff_t>(fb.width);
  std::uint32_t* const origin = fb.pixels.data() + fallback.origin_y() * stride + fallback.origin_x();
  for (int r = r_lo; r < r_hi; ++r) {
    const int j = r - y0;
    const std::uint8_t kind = kinds[j];
    if (kind == kRowClear) continue;
    const std::uint32_t* src = copy + static_cast<std::size_t>(j) * static_cast<std::size_t>(e.w);
    std::uint32_t* dst = origin + r * stride + c_lo;
    if (gate != nullptr) {
      present::gated_row(dst, gate->keys + static_cast<std::ptrdiff_t>(r) * gate->stride + c_lo, src, n, gate->limit,
                         gate->raise);
    } else if (kind == kRowOpaque) {
      copy_row(dst, src, n);
    } else {
      masked_row(dst, src, n);
    }
  }
  return true;
}

}  // namespace vyr::game
