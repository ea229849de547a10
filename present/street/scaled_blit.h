#pragma once
// The street view's picture copy at any zoom: the same pixels as
// Framebuffer::blit_scaled, but the source column of each target column is
// worked out once per picture instead of once per pixel, which matters for
// the thousands of small tiles of a zoomed-out frame.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/framebuffer.h"

namespace vyr::game {

// Where the frame's drawing order is kept in a per-pixel key (see
// present/pixel_rows.h): a copy through a gate writes a pixel only where
// the frame's key is at most `limit`, and with `raise` set stores `limit`
// as the pixel's new key.
struct KeyGate {
  std::uint32_t* keys = nullptr;  // the key of frame pixel (0, 0); row r starts r * stride further
  int stride = 0;
  std::uint32_t limit = 0;
  bool raise = false;
};

// Where a scaled copy of a picture `length` pixels long puts it along one
// axis when placed at `pos`: target pixels [first, end), and the fraction
// of a pixel the copy starts at, on which the source pixel of each target
// pixel depends (when shareable: pos outside (-1, 0)).
struct ScaledSpan {
  int first = 0;
  double frac = 0;
  int end = 0;
  bool shareable = true;
};
ScaledSpan scaled_span(float pos, int length, float scale);

class ScaledBlitter {
 public:
  void blit(present::Framebuffer& fb, present::PixelView picture, float x, float y, float scale);
  template <class P>
  void blit(present::Framebuffer& fb, const P& picture, float x, float y, float scale) {
    blit(fb, present::pixel_view(picture), x, y, scale);
  }

  // The copy for a placement worked out beforehand (shareable spans).
  void blit_spans(present::Framebuffer& fb, present::PixelView picture, ScaledSpan sx, ScaledSpan sy, float scale);

  // Rows outside [lo, hi) are left untouched: one band of a frame drawn in
  // parallel. The pixels inside are those of the unclipped copy.
  void set_rows(int lo, int hi) {
    row_lo_ = lo;
    row_hi_ = hi;
  }
  int row_lo() const { return row_lo_; }
  int row_hi() const { return row_hi_; }
  // Likewise columns outside [lo, hi).
  void set_columns(int lo, int hi) {
    col_lo_ = lo;
    col_hi_ = hi;
  }
  // Frame pixel (x, y) is the target's (x + ox, y + oy): a frame drawn into
  // a larger layer. The gate's keys stay in frame coordinates.
  void set_origin(int ox, int oy) {
    origin_x_ = ox;
    origin_y_ = oy;
  }
  int origin_x() const { return origin_x_; }
  int origin_y() const { return origin_y_; }
  // The frame pixels a copy into fb may write: rows and columns set above,
  // cut to the target.
  struct Clip {
    int c_lo, c_hi, r_lo, r_hi;
  };
  Clip clip(const present::Framebuffer& fb) const;
  bool plain() const {
    return gate_ == nullptr && origin_x_ == 0 && origin_y_ == 0 && row_lo_ <= 0 && row_hi_ == INT_MAX &&
           col_lo_ <= 0 && col_hi_ == INT_MAX;
  }
  // Null for plain copies.
  void set_gate(const KeyGate* gate) { gate_ = gate; }
  const KeyGate* gate() const { return gate_; }

 private:
  // Source indices along one axis for a copy starting at fraction `frac` of
  // a pixel: the same for every picture of one width at one scale and one
  // fraction, which is every tile of a frame at the common zooms.
  struct Axis {
    bool valid = false;
    float frac = 0;
    float scale = 0;
    int n = 0;
    int filled = 0;  // entries worked out for this fraction
    std::vector<std::int32_t> index;
  };
  const std::int32_t* axis_table(Axis& axis, float pos, int first, int n, float scale, int length);

  Axis columns_;
  Axis rows_;
  int row_lo_ = 0;
  int row_hi_ = INT_MAX;
  int col_lo_ = 0;
  int col_hi_ = INT_MAX;
  int origin_x_ = 0;
  int origin_y_ = 0;
  const KeyGate* gate_ = nullptr;
};

// Pre-scaled copies of a numbered set of small pictures (the location
// tiles) at one zoom below 1, so that a zoomed-out frame copies each tile
// as a plain picture instead of resampling it. The pixels of a scaled copy
// depend only on the picture, the scale and the fractions of the target
// position, so each picture keeps a few copies, one per fraction seen. The
// copies are made on first use and dropped when the scale changes; their
// store keeps its capacity, so a frame at an unchanged zoom allocates
// nothing once every visible picture has been drawn.
class ScaledPictureCache {
 public:
  // Exactly the pixels of ScaledBlitter::blit(fb, picture, x, y, scale),
  // within the fallback's rows and through its gate. `key` numbers the picture below `key_count`; a scale of 1 or more, or
  // a key out of range, goes through `fallback`.
  void blit(present::Framebuffer& fb, std::size_t key, std::size_t key_count, present::PixelView picture, float x,
            float y, float scale, ScaledBlitter& fallback);
  // The same for a placement worked out beforehand (spans of shareable
  // positions, scale below 1). False when the copy could not be made this
  // way and nothing was drawn.
  bool blit_spans(present::Framebuffer& fb, std::size_t key, std::size_t key_count, present::PixelView picture,
                  ScaledSpan sx, ScaledSpan sy, float scale, ScaledBlitter& fallback);
  void clear();

  // Pixels held by the copies.
  std::size_t stored_pixels() const { return pixels_.size(); }

  // The store is emptied rather than grown past this many pixels.
  static constexpr std::size_t kMaxPixels = std::size_t{1} << 23;
  static constexpr int kVariants = 4;

 private:
  enum RowKind : std::uint8_t { kRowClear = 0, kRowOpaque = 1, kRowMixed = 2 };
  struct Variant {
    double fx = 0;
    double fy = 0;
    std::uint32_t pixels = 0;  // offset into pixels_
    std::uint32_t rows = 0;    // offset into row_kind_
  };
  struct Entry {
    const std::uint32_t* source = nullptr;
    int pw = 0;
    int ph = 0;
    int w = 0;  // width and height of every copy of the picture
    int h = 0;
    std::uint8_t count = 0;
    std::uint8_t next = 0;  // the copy replaced when all are in use
    Variant v[kVariants];
  };

  const Variant* variant(Entry& e, present::PixelView picture, double fx, double fy, float scale);

  float scale_ = 0;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> row_kind_;
  std::vector<std::int32_t> columns_;
};

}  // namespace vyr::game
