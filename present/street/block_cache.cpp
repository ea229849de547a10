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
//
// The frame's whole static part is kept too, in a layer a margin larger
// than the frame. When every street column and row of the view lands on
// the same pixel fraction as when the layer was drawn, only shifted by a
// whole number of pixels, the kept pixels are exactly those a fresh draw
// would make there: the frame's origin moves in the layer, and only the
// strips the move uncovers and the cells whose drawing changed are drawn
// again, each through the same keys. A steady sub-pixel pan cycles
// through a few fractions, so a few layers are kept, one per fraction.
#include <algorithm>
#include <cmath>
#include <cstring>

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
  for (Layer& l : layers_) l.valid = false;
  // The pre-scaled tile copies are made from the same pixels.
  for (const auto& band : bands_) band->tile_cache.clear();
}

bool StreetRenderer::block_cache_usable() const {
  if (!block_cache || map == nullptr || tiles == nullptr || graphics == nullptr || blocks_.empty()) return false;
  if (!(eye_.zoom > 0.0f) || !std::isfinite(eye_.zoom)) return false;
  if (!std::isfinite(eye_.x) || !std::isfinite(eye_.y) || !std::isfinite(eye_.y_offset)) return false;
  return true;
}

// The block's cells in drawing order: the keys put every flat ground cell
// first, then the layer stacks of the first pass, then the second's, each
// group in depth order (reversed for a turned view), so walking the
// block's places in depth order once sorts them.
template <class F>
void StreetRenderer::for_each_block_draw(std::size_t block, F&& f) const {
  const std::uint32_t mask = blocks_[block].mask;
  const BlockPlaces& places = block_places_[block];
  const core::Cell* groups[3][25];
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < places.count; ++i) {
    const int at = turned_ ? places.count - 1 - i : i;
    if ((mask >> places.place[at] & 1) == 0) continue;
    const core::Cell& c = map->cells[places.cell[at]];
    const int group = fast_ground(c) ? 0 : view_col(c.x) < split_ ? 2 : 1;
    groups[group][counts[group]++] = &c;
  }
  for (int group = 0; group < 3; ++group) {
    for (int i = 0; i < counts[group]; ++i) {
      const core::Cell& cell = *groups[group][i];
      const int vc = view_col(cell.x);
      const int vr = view_row(cell.y);
      const int px = 3 * (vc + vr);
      const int py = ceil_half(3 * (vr - vc));
      if (group == 0) {
        if ((cell.layer_mask & 1) == 0 && cell.layers[0] < graphics->graphics.size())
          f(ground_key(cell), cell.layers[0], px, py, cell.layer_levels.empty() ? 0 : cell.layer_levels[0],
            turned_ ? 1 : 0);
      } else {
        const std::uint32_t key = content_key(cell);
        const int limit = cut_away ? cell_limit_[static_cast<std::size_t>(&cell - map->cells.data())] : -1;
        for_each_stack_graphic(cell, px, py, limit,
                               [&](int g, int gx, int gy, int level, int layout) { f(key, g, gx, gy, level, layout); });
      }
    }
  }
}

// The same drawing, read back from the block's signature of this frame
// (worked out by track_blocks): the strips, changed cells and pictures of
// a frame walk it instead of ordering and cutting the cells again.
template <class F>
void StreetRenderer::for_each_signed_draw(std::size_t block, F&& f) const {
  const std::vector<std::uint32_t>& sig = blocks_[block].signature;
  for (std::size_t i = 1; i + 5 <= sig.size(); i += 5) {
    const std::uint32_t placed = sig[i + 4];
    f(sig[i], static_cast<int>(sig[i + 1]), static_cast<int>(sig[i + 2]), static_cast<int>(sig[i + 3]),
      static_cast<int>(placed >> 8), static_cast<int>(placed & 0xFF));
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

// Where each cell of the block that draws puts its tiles, in key order.
void StreetRenderer::block_boxes(std::size_t block) {
  auto& boxes = blocks_[block].boxes;
  boxes.clear();
  for_each_signed_draw(block, [&](std::uint32_t key, int g, int px, int py, int level, int layout) {
    if (boxes.empty() || boxes.back().first != key) boxes.push_back({key, CellBox{}});
    CellBox& box = boxes.back().second;
    for_each_tile(g, px, py, level, layout, [&](int, int x, int y) {
      if (box.x0 > box.x1) {
        box = {x, y, x, y};
        return;
      }
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
    });
  });
  CellBox& all = blocks_[block].extent;
  all = CellBox{};
  for (const auto& [key, box] : boxes) {
    if (box.x0 > box.x1) continue;
    if (all.x0 > all.x1) {
      all = box;
      continue;
    }
    all = {std::min(all.x0, box.x0), std::min(all.y0, box.y0), std::max(all.x1, box.x1), std::max(all.y1, box.y1)};
  }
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
  for_each_signed_draw(block, [&](std::uint32_t, int g, int px, int py, int level, int layout) {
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
  for_each_signed_draw(block, [&](std::uint32_t key, int g, int px, int py, int level, int layout) {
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
  const std::size_t n = self->visible_blocks_.size();
  const auto tasks = static_cast<std::size_t>(self->signature_tasks_);
  const std::size_t lo = n * static_cast<std::size_t>(index) / tasks;
  const std::size_t hi = n * (static_cast<std::size_t>(index) + 1) / tasks;
  for (std::size_t i = lo; i < hi; ++i) {
    const std::uint32_t block = self->visible_blocks_[i];
    BlockPicture& b = self->blocks_[block];
    self->block_signature(block, b.pending);
    b.changed = b.pending != b.signature;
    if (!b.changed) continue;
    b.signature.swap(b.pending);
    self->block_boxes(block);
  }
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
  tile_max_w_ = tile_max_h_ = 0;
  bool uniform = true;
  for (const auto& t : *tiles) {
    const present::PixelView v = present::pixel_view(t);
    if (v.pixels == nullptr) continue;
    tile_max_w_ = std::max(tile_max_w_, v.width);
    tile_max_h_ = std::max(tile_max_h_, v.height);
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


// What each visible block draws this frame, worked out on several threads
// at once; a block whose drawing changed gets a new version and loses its
// picture. A block takes about half a microsecond, so each thread takes a
// run of at least kBlocksPerTask of them, and a near view's few dozen are
// done on the calling thread: waking a thread costs more, the more so on a
// busy machine.
void StreetRenderer::track_blocks() {
  constexpr std::size_t kBlocksPerTask = 128;
  signature_tasks_ = static_cast<int>(
      std::clamp<std::size_t>(visible_blocks_.size() / kBlocksPerTask, 1, static_cast<std::size_t>(band_count_)));
  if (pool_ != nullptr && signature_tasks_ > 1) {
    pool_->run(signature_tasks_, &StreetRenderer::signature_task, this);
  } else {
    signature_tasks_ = 1;
    signature_task(this, 0, 0);
  }
  for (const std::uint32_t block : visible_blocks_) {
    BlockPicture& b = blocks_[block];
    b.drawn = frame_no_;
    if (!b.changed) continue;
    b.version = ++version_counter_;
    b.valid = false;
  }
}

namespace {

// A span whose pixel fraction is exact, so that its pixels depend on the
// fraction alone (see ScaledPictureCache): every position but the tiniest
// magnitudes just below 0.
bool exact_span(const ScaledSpan& s, float pos) { return s.shareable || pos <= -0x1p-20f; }

}  // namespace

// Whether the layer's pixels stand for this frame's camera: every street
// column and row whose tiles reach into the frame lands on the same pixel
// fraction, with the same extent, as for the camera the layer was drawn
// for, all shifted by one whole number of pixels. Then (ox, oy) is where
// this frame's pixel (0, 0) lies in the layer.
bool StreetRenderer::map_layer(const Layer& layer, int& ox, int& oy) const {
  if (!layer.valid || tile_w_ < 1 || layer.eye.zoom != eye_.zoom || layer.turned != turned_ ||
      layer.frame_w != static_cast<int>(fb_w_) || layer.frame_h != static_cast<int>(fb_h_) || layer.tiles != tiles ||
      layer.graphics != graphics)
    return false;
  const float z = eye_.zoom;
  // One axis: street coordinates `unit` apart, tiles `length` long.
  auto axis = [&](float centre, float half, int unit, int length, bool across, int& shift) {
    const double reach = (static_cast<double>(length) + 4.0 / z) + unit;
    const auto lo = static_cast<std::int64_t>(std::floor((centre - half - reach) / unit));
    const auto hi = static_cast<std::int64_t>(std::ceil((centre + half + reach) / unit));
    if (hi - lo > 20000) return false;
    bool first = true;
    for (std::int64_t k = lo; k <= hi; ++k) {
      const auto street = static_cast<float>(unit * k);
      const float now = across ? eye_.to_screen(street, 0.0f, fb_w_, fb_h_).x : eye_.to_screen(0.0f, street, fb_w_, fb_h_).y;
      const float then = across ? layer.eye.to_screen(street, 0.0f, fb_w_, fb_h_).x
                                : layer.eye.to_screen(0.0f, street, fb_w_, fb_h_).y;
      const ScaledSpan a = scaled_span(now, length, z);
      const ScaledSpan b = scaled_span(then, length, z);
      if (!exact_span(a, now) || !exact_span(b, then) || a.frac != b.frac || a.end - a.first != b.end - b.first)
        return false;
      const int d = b.first - a.first;
      if (first) {
        shift = d;
        first = false;
      } else if (d != shift) {
        return false;
      }
    }
    return true;
  };
  int dx = 0;
  int dy = 0;
  if (!axis(eye_.x, fb_w_ / (2 * z), 32, tile_w_, true, dx)) return false;
  const float centre_y = eye_.y - eye_.y_offset / z;
  if (!axis(centre_y, fb_h_ / (2 * z), 16, tile_h_, false, dy)) return false;
  ox = layer.ox + dx;
  oy = layer.oy + dy;
  return true;
}

// Moves the frame's origin in the layer to (ox, oy), first moving the kept
// pixels to the far side of the buffer along an axis the frame would leave
// it by (so the pan runs the whole margin twice before the next move), and
// notes the strips of the frame the layer does not hold.
void StreetRenderer::place_layer(Layer& layer, int ox, int oy) {
  const int w = layer.frame_w;
  const int h = layer.frame_h;
  const int lw = layer.colour.width;
  const int lh = layer.colour.height;
  Rect held{layer.ox, layer.oy, layer.ox + w, layer.oy + h};
  // Along one axis: where the frame goes when it would leave the buffer.
  auto landing = [](int o, int room) { return o < 0 ? room : o > room ? 0 : o; };
  const int to_x = landing(ox, lw - w);
  const int to_y = landing(oy, lh - h);
  if (to_x != ox || to_y != oy) {
    const Rect kept{std::max(held.x0, ox), std::max(held.y0, oy), std::min(held.x1, ox + w), std::min(held.y1, oy + h)};
    const int sx = to_x - ox;
    const int sy = to_y - oy;
    if (kept.x0 < kept.x1 && kept.y0 < kept.y1) {
      const auto n = static_cast<std::size_t>(kept.x1 - kept.x0);
      auto move_row = [&](int r) {
        const std::size_t from = static_cast<std::size_t>(r) * static_cast<std::size_t>(lw) + static_cast<std::size_t>(kept.x0);
        const std::size_t to = static_cast<std::size_t>(r + sy) * static_cast<std::size_t>(lw) +
                               static_cast<std::size_t>(kept.x0 + sx);
        std::memmove(layer.colour.pixels.data() + to, layer.colour.pixels.data() + from, n * sizeof(std::uint32_t));
        std::memmove(layer.keys.data() + to, layer.keys.data() + from, n * sizeof(std::uint32_t));
        layer.full_rows[static_cast<std::size_t>(r + sy)] = layer.full_rows[static_cast<std::size_t>(r)];
      };
      if (sy > 0) {
        for (int r = kept.y1 - 1; r >= kept.y0; --r) move_row(r);
      } else {
        for (int r = kept.y0; r < kept.y1; ++r) move_row(r);
      }
      held = {kept.x0 + sx, kept.y0 + sy, kept.x1 + sx, kept.y1 + sy};
    } else {
      held = {};
    }
    ox = to_x;
    oy = to_y;
  }
  layer.ox = ox;
  layer.oy = oy;
  const Rect f{std::max(held.x0 - ox, 0), std::max(held.y0 - oy, 0), std::min(held.x1 - ox, w),
               std::min(held.y1 - oy, h)};
  if (f.x0 >= f.x1 || f.y0 >= f.y1) {
    full_build_ = true;
    return;
  }
  const Rect strips[4] = {{0, 0, w, f.y0}, {0, f.y1, w, h}, {0, f.y0, f.x0, f.y1}, {f.x1, f.y0, w, f.y1}};
  for (const Rect& r : strips)
    if (r.x0 < r.x1 && r.y0 < r.y1) dirty_.push_back(r);
}

// The frame pixels a cell's tiles may cover under this frame's camera, cut
// to the frame; a pixel or two wider than the scaled copies reach.
StreetRenderer::Rect StreetRenderer::screen_rect(const CellBox& box) const {
  if (box.x0 > box.x1) return {};
  const double z = eye_.zoom;
  const double x0 = (box.x0 - static_cast<double>(eye_.x)) * z + fb_w_ / 2.0;
  const double x1 = (box.x1 - static_cast<double>(eye_.x)) * z + fb_w_ / 2.0 + tile_max_w_ * z;
  const double y0 = (box.y0 - static_cast<double>(eye_.y)) * z + fb_h_ / 2.0 + eye_.y_offset;
  const double y1 = (box.y1 - static_cast<double>(eye_.y)) * z + fb_h_ / 2.0 + eye_.y_offset + tile_max_h_ * z;
  auto cut = [](double v, double limit) { return static_cast<int>(std::clamp(v, 0.0, limit)); };
  Rect r{cut(std::floor(x0) - 2, fb_w_), cut(std::floor(y0) - 2, fb_h_), cut(std::ceil(x1) + 3, fb_w_),
         cut(std::ceil(y1) + 3, fb_h_)};
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return {};
  return r;
}

// Each rectangle drawn again is drawn whole (cleared, and every cell that
// reaches into it drawn), so one inside another adds nothing. A cell whose
// cut-away changed lists its old and its new tiles, and the one nearly
// always holds the other.
void StreetRenderer::drop_contained_rects() {
  constexpr std::size_t kMaxCompared = 256;  // past this, the pairs cost more than the overdraw
  const std::size_t n = dirty_.size();
  if (n < 2 || n > kMaxCompared) return;
  auto inside = [](const Rect& a, const Rect& b) { return b.x0 <= a.x0 && a.x1 <= b.x1 && b.y0 <= a.y0 && a.y1 <= b.y1; };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    bool drop = false;
    for (std::size_t j = 0; j < n && !drop; ++j) {
      if (j == i || !inside(dirty_[i], dirty_[j])) continue;
      // Of two equal rectangles the first stays.
      drop = !inside(dirty_[j], dirty_[i]) || j < i;
    }
    if (!drop) dirty_[kept++] = dirty_[i];
  }
  dirty_.resize(kept);
}

bool StreetRenderer::meets(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

void StreetRenderer::add_box(const CellBox& box) {
  const Rect r = screen_rect(box);
  if (r.x0 < r.x1) dirty_.push_back(r);
}

// The cells whose drawing changed since the layer last showed their block,
// and the blocks it shows that left the view: their old and new places are
// drawn again. The layer then records what it shows.
void StreetRenderer::note_changes(Layer& layer) {
  // The per-cell runs of a signature: its mask, then five words per drawn
  // graphic, the first the cell's key.
  auto next_run = [](const std::vector<std::uint32_t>& sig, std::size_t at) {
    std::size_t end = at;
    while (end < sig.size() && sig[end] == sig[at]) end += 5;
    return end;
  };
  for (const std::uint32_t block : visible_blocks_) {
    const BlockPicture& b = blocks_[block];
    if (layer.version[block] == b.version) continue;
    const std::vector<std::uint32_t>& was = layer.signature[block];
    const auto& was_boxes = layer.boxes[block];
    std::size_t i = was.empty() ? 0 : 1, j = 1, bi = 0, bj = 0;
    while (i < was.size() || j < b.signature.size()) {
      const bool old_left = i < was.size();
      const bool new_left = j < b.signature.size();
      if (old_left && (!new_left || was[i] < b.signature[j])) {
        add_box(was_boxes[bi++].second);
        i = next_run(was, i);
      } else if (new_left && (!old_left || b.signature[j] < was[i])) {
        add_box(b.boxes[bj++].second);
        j = next_run(b.signature, j);
      } else {
        const std::size_t i_end = next_run(was, i);
        const std::size_t j_end = next_run(b.signature, j);
        if (i_end - i != j_end - j || !std::equal(was.begin() + static_cast<std::ptrdiff_t>(i),
                                                  was.begin() + static_cast<std::ptrdiff_t>(i_end),
                                                  b.signature.begin() + static_cast<std::ptrdiff_t>(j))) {
          add_box(was_boxes[bi].second);
          add_box(b.boxes[bj].second);
        }
        ++bi;
        ++bj;
        i = i_end;
        j = j_end;
      }
    }
  }
  for (const std::uint32_t block : layer.held) {
    if (blocks_[block].visible == frame_no_) continue;
    for (const auto& [key, box] : layer.boxes[block]) add_box(box);
  }
  keep_records(layer);
}

void StreetRenderer::keep_records(Layer& layer) {
  if (layer.version.size() != blocks_.size()) {
    layer.version.assign(blocks_.size(), 0);
    layer.signature.assign(blocks_.size(), {});
    layer.boxes.assign(blocks_.size(), {});
    layer.held.clear();
  }
  for (const std::uint32_t block : layer.held) {
    if (blocks_[block].visible == frame_no_) continue;
    layer.version[block] = 0;
    layer.signature[block].clear();
    layer.boxes[block].clear();
  }
  for (const std::uint32_t block : visible_blocks_) {
    const BlockPicture& b = blocks_[block];
    if (layer.version[block] == b.version) continue;
    layer.version[block] = b.version;
    layer.signature[block] = b.signature;
    layer.boxes[block] = b.boxes;
  }
  layer.held.assign(visible_blocks_.begin(), visible_blocks_.end());
}

// Picks the kept layer this frame's ground and buildings come from and
// what of it is drawn again; false when the frame is better drawn straight
// (a moving camera no layer serves, above the block-picture zoom, where a
// whole layer costs more than the frame).
bool StreetRenderer::plan_layer(bool moved) {
  track_blocks();
  pictures_on_ = pictures_possible();
  dirty_.clear();
  dirty_blocks_.clear();
  rebuild_list_.clear();
  full_build_ = false;
  layer_ = nullptr;

  Layer* found = nullptr;
  int ox = 0;
  int oy = 0;
  {
    // The most recently used first: a steady pan comes back to it.
    std::vector<Layer*>& order = layer_order_;
    order.clear();
    for (Layer& l : layers_)
      if (l.valid) order.push_back(&l);
    std::sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) { return a->used > b->used; });
    for (Layer* l : order)
      if (map_layer(*l, ox, oy)) {
        found = l;
        break;
      }
  }
  const int w = static_cast<int>(fb_w_);
  const int h = static_cast<int>(fb_h_);
  if (found != nullptr) {
    misses_ = 0;
    layer_ = found;
    place_layer(*found, ox, oy);
    if (!full_build_) note_changes(*found);
    // Whether the layer is drawn whole is told from the changes as listed,
    // the old and new places of each changed cell counted apart.
    std::int64_t area = 0;
    for (const Rect& r : dirty_) area += std::int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
    if (area * 2 > std::int64_t{w} * h) full_build_ = true;
    if (!full_build_) drop_contained_rects();
    if (moved && !full_build_) ++static_shifts_;
  } else {
    ++misses_;
    if (!pictures_on_ && moved && misses_ > kLayers) return false;
    if (layers_.size() < static_cast<std::size_t>(kLayers)) layers_.emplace_back();
    Layer* pick = nullptr;
    for (Layer& l : layers_)
      if (pick == nullptr || (!l.valid && pick->valid) || (l.valid == pick->valid && l.used < pick->used)) pick = &l;
    layer_ = pick;
    full_build_ = true;
    const int lw = w + 2 * kLayerMargin;
    const int lh = h + 2 * kLayerMargin;
    if (pick->colour.width != lw || pick->colour.height != lh) {
      pick->colour.resize(lw, lh);
      pick->keys.assign(static_cast<std::size_t>(lw) * static_cast<std::size_t>(lh), 0);
      pick->full_rows.assign(static_cast<std::size_t>(lh), 0);
    }
    pick->ox = kLayerMargin;
    pick->oy = kLayerMargin;
  }
  Layer& layer = *layer_;
  layer.valid = true;
  layer.eye = eye_;
  layer.frame_w = w;
  layer.frame_h = h;
  layer.turned = turned_;
  layer.tiles = tiles;
  layer.graphics = graphics;
  layer.used = frame_no_;
  if (full_build_) {
    ++static_rebuilds_;
    keep_records(layer);
    dirty_.assign(1, Rect{0, 0, w, h});
    if (pictures_on_) plan_pictures();
    return true;
  }
  if (dirty_.empty()) return true;
  // The blocks that reach into what is drawn again.
  for (const std::uint32_t block : visible_blocks_) {
    const Rect r = screen_rect(blocks_[block].extent);
    if (r.x0 >= r.x1) continue;
    for (const Rect& d : dirty_) {
      if (meets(r, d)) {
        dirty_blocks_.push_back({block, r});
        break;
      }
    }
  }
  return true;
}

// For a layer drawn whole below the block-picture zoom: the pictures of the
// visible blocks, made again where their drawing or pixel fractions moved.
void StreetRenderer::plan_pictures() {
  if (cache_tiles_ != tiles || cache_graphics_ != graphics || cache_zoom_ != eye_.zoom || cache_turned_ != turned_) {
    cache_tiles_ = tiles;
    cache_graphics_ = graphics;
    cache_zoom_ = eye_.zoom;
    cache_turned_ = turned_;
    for (BlockPicture& b : blocks_) b.valid = false;
  }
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

// One band's rows of what the layer draws again this frame: each rectangle
// cleared, then (for a whole layer) the block pictures laid down, then the
// cells reaching into it drawn tile by tile, each raising the keys it
// draws over. The order of the cells does not matter: a pixel ends with
// the highest key that covers it, as in the frame's own order.
void StreetRenderer::draw_static(Band& band) {
  Layer& layer = *layer_;
  const int lw = layer.colour.width;
  const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(layer.oy) * lw + layer.ox;
  KeyGate gate{layer.keys.data() + origin, lw, 0, true};
  band.blitter.set_origin(layer.ox, layer.oy);
  band.blitter.set_gate(&gate);
  const bool pictures = full_build_ && pictures_on_;
  for (const Rect& d : dirty_) {
    const Rect r{d.x0, std::max(d.y0, band.row_lo), d.x1, std::min(d.y1, band.row_hi)};
    if (r.x0 >= r.x1 || r.y0 >= r.y1) continue;
    const auto n = static_cast<std::size_t>(r.x1 - r.x0);
    for (int y = r.y0; y < r.y1; ++y) {
      const std::ptrdiff_t at = origin + static_cast<std::ptrdiff_t>(y) * lw + r.x0;
      std::fill_n(layer.colour.pixels.data() + at, n, 0u);
      std::fill_n(layer.keys.data() + at, n, 0u);
    }
    band.blitter.set_rows(r.y0, r.y1);
    band.blitter.set_columns(r.x0, r.x1);
    if (pictures) composite_blocks(layer, r);
    auto draw_block = [&](std::uint32_t block) {
      for_each_signed_draw(block, [&](std::uint32_t key, int g, int px, int py, int level, int layout) {
        gate.limit = key;
        draw_tile(layer.colour, g, px, py, level, layout);
      });
    };
    if (full_build_) {
      for (const std::uint32_t block : visible_blocks_)
        if (!(pictures && blocks_[block].cached == frame_no_)) draw_block(block);
      continue;
    }
    // A strip or a changed cell: only the cells whose tiles reach into it,
    // and of those only the tiles (told by their street-view corner, a few
    // pixels wide of where the copy could reach).
    const double z = eye_.zoom;
    const double slack = 4.0 / z;
    const double x_lo = eye_.x + (r.x0 - fb_w_ / 2.0) / z - tile_max_w_ - slack;
    const double x_hi = eye_.x + (r.x1 - fb_w_ / 2.0) / z + slack;
    const double y_lo = eye_.y + (r.y0 - fb_h_ / 2.0 - eye_.y_offset) / z - tile_max_h_ - slack;
    const double y_hi = eye_.y + (r.y1 - fb_h_ / 2.0 - eye_.y_offset) / z + slack;
    for (const auto& [block, b] : dirty_blocks_) {
      if (!meets(b, r)) continue;
      const auto& boxes = blocks_[block].boxes;
      std::size_t at = 0;
      bool inside = false;
      for_each_signed_draw(block, [&](std::uint32_t key, int g, int px, int py, int level, int layout) {
        if (at < boxes.size() && boxes[at].first <= key) {
          while (at < boxes.size() && boxes[at].first < key) ++at;
          inside = at < boxes.size() && boxes[at].first == key && meets(screen_rect(boxes[at].second), r);
          ++at;
        }
        if (!inside) return;
        gate.limit = key;
        for_each_tile(g, px, py, level, layout, [&](int t, int x, int y) {
          if (x < x_lo || x > x_hi || y < y_lo || y > y_hi) return;
          blit_tile(layer.colour, band, t, x, y);
        });
      });
    }
  }
  band.blitter.set_gate(nullptr);
  band.blitter.set_origin(0, 0);
  band.blitter.set_columns(0, INT_MAX);
  band.blitter.set_rows(band.row_lo, band.row_hi);

  // Which rows are whole now: a row drawn again across the frame is
  // looked at whole; one drawn again in part stays whole only when it was
  // and its new pixels are opaque.
  auto opaque = [&](int y, int x0, int x1) {
    const std::uint32_t* p = layer.colour.pixels.data() + origin + static_cast<std::ptrdiff_t>(y) * lw;
    for (int x = x0; x < x1; ++x)
      if ((p[x] & present::kAlphaMask) == 0) return false;
    return true;
  };
  const int w = layer.frame_w;
  for (const bool across : {true, false}) {
    for (const Rect& d : dirty_) {
      if ((d.x0 == 0 && d.x1 == w) != across) continue;
      for (int y = std::max(d.y0, band.row_lo); y < std::min(d.y1, band.row_hi); ++y) {
        std::uint8_t& full = layer.full_rows[static_cast<std::size_t>(y + layer.oy)];
        if (across) {
          full = opaque(y, 0, w) ? 1 : 0;
        } else if (full != 0 && !opaque(y, d.x0, d.x1)) {
          full = 0;
        }
      }
    }
  }
}

void StreetRenderer::composite_blocks(Layer& layer, const Rect& rect) {
  const auto lw = static_cast<std::ptrdiff_t>(layer.colour.width);
  const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(layer.oy) * lw + layer.ox;
  for (const std::uint32_t block : visible_blocks_) {
    const BlockPicture& b = blocks_[block];
    if (b.cached != frame_no_ || b.picture.width < 1) continue;
    const int w = b.picture.width;
    const int r0 = std::max(b.y, rect.y0);
    const int r1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{b.y} + b.picture.height, rect.y1));
    const int c0 = std::max(b.x, rect.x0);
    const int c1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{b.x} + w, rect.x1));
    for (int r = r0; r < r1; ++r) {
      const auto j = static_cast<std::size_t>(r - b.y);
      const int lo = std::max(c0, b.x + b.span_lo[j]);
      const int hi = std::min(c1, b.x + b.span_hi[j]);
      if (lo >= hi) continue;
      const std::ptrdiff_t at = origin + static_cast<std::ptrdiff_t>(r) * lw + lo;
      const std::size_t from = j * static_cast<std::size_t>(w) + static_cast<std::size_t>(lo - b.x);
      present::keyed_max_row(layer.colour.pixels.data() + at, layer.keys.data() + at, b.picture.pixels.data() + from,
                             b.keys.data() + from, hi - lo);
    }
  }
}

}  // namespace vyr::game
