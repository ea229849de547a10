// Zoomed out, most of a street frame is the ground and buildings of whole
// city blocks, thousands of small tiles that rarely change. Each visible
// block is composed once into a picture with a drawing-order key per pixel
// (which layer stack, in the frame's order, wrote it), and the frame lays
// the pictures down by key. Everything drawn per frame then passes a key
// test against the frame's keys, so it covers exactly what it would have
// covered had every tile been drawn in turn, and the frame is the same.
//
// A picture stands as long as the list of graphics its cells draw (with
// their places, levels, layouts, cut-away and damage) is unchanged and
// every street column and row of its tiles falls on the same pixel
// fraction: scrolling by whole pixels keeps it, a zoom or a turn does not.
#include <algorithm>
#include <cmath>

#include "present/pixel_rows.h"
#include "present/street/street_renderer.h"
#include "present/street/street_tiles.h"

namespace vyr::game {
namespace {

constexpr int ceil_half(int n) { return (n + 1) >> 1; }

// A block picture larger than this is not worth keeping (a far zoom-in
// never reaches the cache; this bounds a damaged map's odd graphics).
constexpr std::size_t kMaxBlockPixels = std::size_t{1} << 22;

template <class T>
void release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

}  // namespace

std::size_t StreetRenderer::BlockPicture::bytes() const {
  return picture.pixels.capacity() * sizeof(std::uint32_t) + keys.capacity() * sizeof(std::uint32_t) +
         (span_lo.capacity() + span_hi.capacity()) * sizeof(std::int32_t) +
         (cols.capacity() + rows.capacity()) * sizeof(BlockAxis);
}

void StreetRenderer::invalidate_block_cache() {
  for (BlockPicture& b : blocks_) b.valid = false;
  static_valid_ = false;
}

bool StreetRenderer::block_cache_usable() const {
  if (!block_cache || map == nullptr || tiles == nullptr || graphics == nullptr || blocks_.empty()) return false;
  if (!(eye_.zoom > 0.0f) || !std::isfinite(eye_.zoom)) return false;
  if (!std::isfinite(eye_.x) || !std::isfinite(eye_.y) || !std::isfinite(eye_.y_offset)) return false;
  return true;
}

template <class F>
void StreetRenderer::for_each_block_draw(std::size_t block, F&& f) const {
  const std::size_t wide = map->width_cells() / 5;
  const int bx = static_cast<int>(block % wide) * 5;
  const int by = static_cast<int>(block / wide) * 5;
  const std::uint32_t mask = blocks_[block].mask;
  std::pair<std::uint32_t, const core::Cell*> cells[25];
  int n = 0;
  for (int k = 0; k < 25; ++k) {
    if ((mask >> k & 1) == 0) continue;
    const core::Cell* c = map->cell_at(static_cast<std::uint32_t>(bx + k % 5), static_cast<std::uint32_t>(by + k / 5));
    if (c == nullptr) continue;
    cells[n++] = {fast_ground(*c) ? ground_key(*c) : content_key(*c), c};
  }
  std::sort(cells, cells + n, [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < n; ++i) {
    const std::uint32_t key = cells[i].first;
    const core::Cell& cell = *cells[i].second;
    const int vc = view_col(cell.x);
    const int vr = view_row(cell.y);
    const int px = 3 * (vc + vr);
    const int py = ceil_half(3 * (vr - vc));
    if (fast_ground(cell)) {
      if ((cell.layer_mask & 1) == 0 && cell.layers[0] < graphics->graphics.size())
        f(key, cell.layers[0], px, py, cell.layer_levels.empty() ? 0 : cell.layer_levels[0], turned_ ? 1 : 0);
    } else {
      const int limit = cut_away ? cut_limit(cell, window_) : -1;
      for_each_stack_graphic(cell, px, py, limit,
                             [&](int g, int gx, int gy, int level, int layout) { f(key, g, gx, gy, level, layout); });
    }
  }
}

void StreetRenderer::block_signature(std::size_t block, std::vector<std::uint32_t>& out) const {
  out.clear();
  out.push_back(blocks_[block].mask);
  for_each_block_draw(block, [&](std::uint32_t key, int g, int px, int py, int level, int layout) {
    out.push_back(key);
    out.push_back(static_cast<std::uint32_t>(g));
    out.push_back(static_cast<std::uint32_t>(px));
    out.push_back(static_cast<std::uint32_t>(py));
    out.push_back(static_cast<std::uint32_t>(level) << 8 | static_cast<std::uint32_t>(layout & 0xFF));
  });
}

// Where the block's tile columns and rows land in this frame, relative to
// its first column and row; with `store` they are kept, otherwise compared.
// Also places the picture in the frame.
bool StreetRenderer::block_axes(BlockPicture& b, bool store) const {
  const float zoom = eye_.zoom;
  const int n_cols = b.col_hi - b.col_lo + 1;
  const int n_rows = b.row_hi - b.row_lo + 1;
  if (n_cols < 1 || n_rows < 1) return true;
  if (store) {
    b.cols.resize(static_cast<std::size_t>(n_cols));
    b.rows.resize(static_cast<std::size_t>(n_rows));
  } else if (b.cols.size() != static_cast<std::size_t>(n_cols) || b.rows.size() != static_cast<std::size_t>(n_rows)) {
    return false;
  }
  // One axis: street pixel `unit` apart, a tile `length` long.
  auto axis = [&](std::vector<BlockAxis>& axes, int first, int unit, int length, bool across, int& origin) {
    for (std::size_t k = 0; k < axes.size(); ++k) {
      const auto street = static_cast<float>(unit * (first + static_cast<int>(k)));
      const ScreenPoint p = across ? eye_.to_screen(street, 0.0f, fb_w_, fb_h_) : eye_.to_screen(0.0f, street, fb_w_, fb_h_);
      const ScaledSpan s = scaled_span(across ? p.x : p.y, length, zoom);
      if (!s.shareable) return false;
      if (k == 0) origin = s.first;
      const BlockAxis a{s.first - origin, s.frac, s.end - s.first};
      if (store) {
        axes[k] = a;
      } else if (!(axes[k] == a)) {
        return false;
      }
    }
    return true;
  };
  int ox = 0;
  int oy = 0;
  if (!axis(b.cols, b.col_lo, 32, tile_w_, true, ox) || !axis(b.rows, b.row_lo, 16, tile_h_, false, oy)) return false;
  b.x = ox + b.left;
  b.y = oy + b.top;
  return true;
}

void StreetRenderer::rebuild_block(std::size_t block, Band& scratch) {
  BlockPicture& b = blocks_[block];
  b.valid = false;
  // The street columns and rows its tiles stand on.
  int col_lo = INT_MAX, col_hi = INT_MIN, row_lo = INT_MAX, row_hi = INT_MIN;
  for_each_block_draw(block, [&](std::uint32_t, int g, int px, int py, int level, int layout) {
    for_each_tile(g, px, py, level, layout, [&](int, int x, int y) {
      col_lo = std::min(col_lo, x / 32);
      col_hi = std::max(col_hi, x / 32);
      row_lo = std::min(row_lo, y / 16);
      row_hi = std::max(row_hi, y / 16);
    });
  });
  b.left = b.top = 0;
  if (col_lo > col_hi) {
    // Nothing of it is drawn: an empty picture stands for it.
    b.col_lo = b.row_lo = 0;
    b.col_hi = b.row_hi = -1;
    b.picture.resize(0, 0);
    b.keys.clear();
    b.span_lo.clear();
    b.span_hi.clear();
    b.valid = true;
    return;
  }
  b.col_lo = col_lo;
  b.col_hi = col_hi;
  b.row_lo = row_lo;
  b.row_hi = row_hi;
  if (!block_axes(b, true)) return;
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  for (const BlockAxis& a : b.cols) {
    left = std::min(left, a.offset);
    right = std::max(right, a.offset + a.extent);
  }
  for (const BlockAxis& a : b.rows) {
    top = std::min(top, a.offset);
    bottom = std::max(bottom, a.offset + a.extent);
  }
  const std::int64_t w = std::int64_t{right} - left;
  const std::int64_t h = std::int64_t{bottom} - top;
  if (w < 1 || h < 1 || static_cast<std::uint64_t>(w * h) > kMaxBlockPixels) return;
  b.left = left;
  b.top = top;
  b.x += left;
  b.y += top;
  b.picture.resize(static_cast<int>(w), static_cast<int>(h));
  b.picture.clear(0);
  b.keys.assign(static_cast<std::size_t>(w * h), 0);

  const float zoom = eye_.zoom;
  KeyGate gate{b.keys.data(), static_cast<int>(w), 0, true};
  scratch.blitter.set_rows(0, INT_MAX);
  scratch.blitter.set_gate(&gate);
  for_each_block_draw(block, [&](std::uint32_t key, int g, int px, int py, int level, int layout) {
    gate.limit = key;
    for_each_tile(g, px, py, level, layout, [&](int t, int x, int y) {
      const BlockAxis& ax = b.cols[static_cast<std::size_t>(x / 32 - b.col_lo)];
      const BlockAxis& ay = b.rows[static_cast<std::size_t>(y / 16 - b.row_lo)];
      const ScaledSpan sx{ax.offset - left, ax.frac, ax.offset - left + ax.extent, true};
      const ScaledSpan sy{ay.offset - top, ay.frac, ay.offset - top + ay.extent, true};
      const present::PixelView picture = present::pixel_view((*tiles)[static_cast<std::size_t>(t)]);
      if (!scratch.tile_cache.blit_spans(b.picture, static_cast<std::size_t>(t), tiles->size(), picture, sx, sy, zoom,
                                         scratch.blitter))
        scratch.blitter.blit_spans(b.picture, picture, sx, sy, zoom);
    });
  });
  scratch.blitter.set_gate(nullptr);

  b.span_lo.assign(static_cast<std::size_t>(h), 0);
  b.span_hi.assign(static_cast<std::size_t>(h), 0);
  for (std::int64_t j = 0; j < h; ++j) {
    const std::uint32_t* k = b.keys.data() + static_cast<std::size_t>(j * w);
    int lo = 0;
    while (lo < w && k[lo] == 0) ++lo;
    int hi = static_cast<int>(w);
    while (hi > lo && k[hi - 1] == 0) --hi;
    b.span_lo[static_cast<std::size_t>(j)] = lo;
    b.span_hi[static_cast<std::size_t>(j)] = hi;
  }
  b.valid = true;
}

void StreetRenderer::signature_task(void* context, int index, int /*worker*/) {
  auto* self = static_cast<StreetRenderer*>(context);
  const std::uint32_t block = self->visible_blocks_[static_cast<std::size_t>(index)];
  BlockPicture& b = self->blocks_[block];
  self->block_signature(block, b.pending);
  b.changed = b.pending != b.signature;
  if (b.changed) b.signature.swap(b.pending);
}

void StreetRenderer::rebuild_task(void* context, int index, int worker) {
  auto* self = static_cast<StreetRenderer*>(context);
  self->rebuild_block(self->rebuild_list_[static_cast<std::size_t>(index)],
                      *self->bands_[static_cast<std::size_t>(worker)]);
}

// Every tile must be of one size for a column's place to fix its tiles'.
void StreetRenderer::measure_tiles() {
  if (tile_size_of_ == tiles && tile_size_count_ == tiles->size()) return;
  tile_size_of_ = tiles;
  tile_size_count_ = tiles->size();
  tile_w_ = tile_h_ = 0;
  bool uniform = true;
  for (const auto& t : *tiles) {
    const present::PixelView v = present::pixel_view(t);
    if (v.pixels == nullptr) continue;
    if (tile_w_ == 0) {
      tile_w_ = v.width;
      tile_h_ = v.height;
    } else if (v.width != tile_w_ || v.height != tile_h_) {
      uniform = false;
    }
  }
  if (!uniform) tile_w_ = tile_h_ = 0;
  invalidate_block_cache();
}

bool StreetRenderer::pictures_possible() const {
  return tile_w_ > 0 && eye_.zoom < std::min(block_cache_zoom, 1.0f);
}

bool StreetRenderer::block_cached(const core::Cell& cell) const {
  const std::size_t wide = map->width_cells() / 5;
  const std::size_t block = static_cast<std::size_t>(cell.y / 5) * wide + cell.x / 5;
  return block < blocks_.size() && blocks_[block].cached == frame_no_;
}

void StreetRenderer::plan_blocks() {
  if (cache_tiles_ != tiles || cache_graphics_ != graphics || cache_zoom_ != eye_.zoom || cache_turned_ != turned_) {
    cache_tiles_ = tiles;
    cache_graphics_ = graphics;
    cache_zoom_ = eye_.zoom;
    cache_turned_ = turned_;
    for (BlockPicture& b : blocks_) b.valid = false;
  }
  pictures_on_ = pictures_possible();

  // The static layer stands while the camera and everything it shows stay.
  bool changed = !static_valid_ || static_eye_.x != eye_.x || static_eye_.y != eye_.y ||
                 static_eye_.zoom != eye_.zoom || static_eye_.y_offset != eye_.y_offset ||
                 static_turned_ != turned_ || static_tiles_ != tiles || static_graphics_ != graphics ||
                 visible_blocks_ != static_blocks_;
  // What each block draws, worked out on every thread at once.
  if (pool_ != nullptr && band_count_ > 1 && visible_blocks_.size() > 16) {
    pool_->run(static_cast<int>(visible_blocks_.size()), &StreetRenderer::signature_task, this);
  } else {
    for (std::size_t i = 0; i < visible_blocks_.size(); ++i) signature_task(this, static_cast<int>(i), 0);
  }
  for (const std::uint32_t block : visible_blocks_) {
    BlockPicture& b = blocks_[block];
    b.drawn = frame_no_;
    if (!b.changed) continue;
    changed = true;
    b.valid = false;
  }
  rebuild_static_ = changed;
  rebuild_list_.clear();
  if (!changed) return;
  ++static_rebuilds_;
  static_valid_ = true;
  static_eye_ = eye_;
  static_turned_ = turned_;
  static_tiles_ = tiles;
  static_graphics_ = graphics;
  static_blocks_.assign(visible_blocks_.begin(), visible_blocks_.end());
  if (!pictures_on_) return;

  for (const std::uint32_t block : visible_blocks_) {
    BlockPicture& b = blocks_[block];
    b.cached = 0;
    if (b.valid && block_axes(b, false)) {
      b.cached = frame_no_;
      continue;
    }
    block_bytes_ -= b.bytes();
    b.valid = false;
    rebuild_list_.push_back(block);
  }
  if (!rebuild_list_.empty()) {
    if (pool_ != nullptr && band_count_ > 1 && rebuild_list_.size() > 1) {
      pool_->run(static_cast<int>(rebuild_list_.size()), &StreetRenderer::rebuild_task, this);
    } else {
      for (const std::uint32_t block : rebuild_list_) rebuild_block(block, *bands_[0]);
    }
  }
  for (const std::uint32_t block : rebuild_list_) {
    BlockPicture& b = blocks_[block];
    block_bytes_ += b.bytes();
    if (!b.valid) continue;
    ++block_rebuilds_;
    b.cached = frame_no_;
  }
  if (block_bytes_ <= block_cache_bytes) return;

  // Over the cap: drop the least recently drawn pictures, this frame's last.
  evict_order_.clear();
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    if (blocks_[i].bytes() > 0) evict_order_.emplace_back(blocks_[i].drawn, static_cast<std::uint32_t>(i));
  std::sort(evict_order_.begin(), evict_order_.end());
  for (const auto& [drawn, i] : evict_order_) {
    if (block_bytes_ <= block_cache_bytes) break;
    BlockPicture& b = blocks_[i];
    block_bytes_ -= b.bytes();
    if (b.valid) ++block_evictions_;
    b.valid = false;
    b.cached = 0;
    b.picture = present::Framebuffer{};
    release(b.keys);
    release(b.span_lo);
    release(b.span_hi);
    release(b.cols);
    release(b.rows);
  }
}

// One band's rows of the static layer: the block pictures, then the cells
// no picture covers, each layer stack raising the keys it draws over.
void StreetRenderer::draw_static(Band& band) {
  const std::size_t w = static_cast<std::size_t>(static_colour_.width);
  const auto lo = static_cast<std::ptrdiff_t>(w * static_cast<std::size_t>(band.row_lo));
  const auto hi = static_cast<std::ptrdiff_t>(w * static_cast<std::size_t>(band.row_hi));
  std::fill(static_colour_.pixels.begin() + lo, static_colour_.pixels.begin() + hi, 0u);
  std::fill(static_keys_.begin() + lo, static_keys_.begin() + hi, 0u);
  if (pictures_on_) composite_blocks(static_colour_, band);
  band.gate.raise = true;
  for (const GroundItem& g : ground_) {
    if (pictures_on_ && block_cached(*g.cell)) continue;
    band.gate.limit = ground_key(*g.cell);
    draw_tile(static_colour_, g.graphic, g.px, g.py, g.level, g.layout);
  }
  for (const ContentItem& c : content_) {
    if (c.kind != 0 || c.cell == nullptr || (pictures_on_ && block_cached(*c.cell))) continue;
    band.gate.limit = content_key(*c.cell);
    draw_content_item(static_colour_, c);
  }
  band.gate.raise = false;
  // Rows the layer covers whole are copied over the frame without a look
  // at what is under them.
  for (int r = band.row_lo; r < band.row_hi; ++r) {
    const std::uint32_t* row = static_colour_.pixels.data() + w * static_cast<std::size_t>(r);
    bool full = true;
    for (std::size_t k = 0; k < w && full; ++k) full = (row[k] & present::kAlphaMask) != 0;
    static_full_rows_[static_cast<std::size_t>(r)] = full ? 1 : 0;
  }
}

void StreetRenderer::composite_blocks(present::Framebuffer& fb, const Band& band) {
  const std::size_t fw = static_cast<std::size_t>(fb.width);
  for (const std::uint32_t block : visible_blocks_) {
    const BlockPicture& b = blocks_[block];
    if (b.cached != frame_no_ || b.picture.width < 1) continue;
    const int w = b.picture.width;
    const int r0 = std::max({b.y, band.row_lo, 0});
    const int r1 = static_cast<int>(std::min<std::int64_t>({std::int64_t{b.y} + b.picture.height, band.row_hi,
                                                            fb.height}));
    const int c0 = std::max(b.x, 0);
    const int c1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{b.x} + w, fb.width));
    for (int r = r0; r < r1; ++r) {
      const auto j = static_cast<std::size_t>(r - b.y);
      const int lo = std::max(c0, b.x + b.span_lo[j]);
      const int hi = std::min(c1, b.x + b.span_hi[j]);
      if (lo >= hi) continue;
      const std::size_t at = static_cast<std::size_t>(r) * fw + static_cast<std::size_t>(lo);
      const std::size_t from = j * static_cast<std::size_t>(w) + static_cast<std::size_t>(lo - b.x);
      present::keyed_max_row(fb.pixels.data() + at, static_keys_.data() + at, b.picture.pixels.data() + from,
                             b.keys.data() + from, hi - lo);
    }
  }
}

}  // namespace vyr::game
