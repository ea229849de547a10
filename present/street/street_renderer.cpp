/*
 * Draws one frame of a cell map in a diagonal view, with its props, fires, people, vehicles and
 * rail track. The constructor sorts the cells once by diagonal. Each frame then sweeps the cells
 * inside the camera window in that order, fills one item list per kind, sorts the lists and merges
 * most of them into one list of steps. Horizontal bands of the picture, on pool threads or on the
 * caller's, each walk that whole list but draw only their own rows. Ground and buildings come
 * either from a kept layer, whose keys gate what later items may cover, or are drawn straight.
 */
#include "present/street/street_renderer.h"

#include "present/pixel_rows.h"
#include "present/street/street_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vyr::game {
namespace {

using Clock = std::chrono::steady_clock;

// Marks a free slot in Buckets. bucket_key could only produce this value for column 65535 in row
// 65535, so a real cell must never have both.
constexpr std::uint32_t kEmptyKey = 0xFFFFFFFFu;

// ceil(n / 2) for any sign.
constexpr int ceil_half(int n) { return (n + 1) >> 1; }

// Uses the steady clock, so a change of the system time cannot stretch or shorten a profiling
// window.
double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Packs a cell position into one key, row in the high 16 bits and column in the low 16. Column 3
// in row 2 gives 0x00020003. Both must fit in 16 bits or different cells would share a key.
std::uint32_t bucket_key(int c, int r) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(c & 0xFFFF);
}

// Mixes the bits so that neighbouring cells land in scattered slots after masking. Each step can
// be undone (a shifted xor, or a product with an odd number), so different keys keep different
// hashes until the mask cuts them down.
std::uint32_t hash_key(std::uint32_t k) {
  k ^= k >> 16;
  k *= 0x7feb352du;
  k ^= k >> 15;
  k *= 0x846ca68bu;
  k ^= k >> 16;
  return k;
}

}  // namespace

// One profile for the whole process, shared by all renderers. The environment is read on the first
// call only, and it is enough that the variable exists, whatever its value. Bands read just the
// enabled flag; the totals are written by draw_frame once the bands are done.
RenderProfile& render_profile() {
  static RenderProfile profile = [] {
    RenderProfile p;
    p.enabled = std::getenv("VYR_RENDER_PROF") != nullptr;
    return p;
  }();
  return profile;
}

// Gives the graphic for a rail marker, or -1 for a marker that has none. Callers must test for the
// negative value before using it as an index.
int track_graphic(std::uint8_t track) {
  if (track == 0) return 549;
  if (track == 1) return 550;
  return -1;
}

// --- buckets

void StreetRenderer::Buckets::reset(std::size_t expected) {
  // The capacity is a power of two, so that the mask can stand in for a modulo, and at least twice
  // the expected items, so that probing always meets a free slot. For 100 items it doubles from 64
  // to 256. Adding more distinct keys than announced could fill the table and make the probe loops
  // endless.
  std::size_t cap = 64;
  while (cap < expected * 2) cap <<= 1;
  // The table only grows, so later frames reuse its memory.
  if (keys.size() < cap) {
    keys.resize(cap);
    heads.resize(cap);
    tails.resize(cap);
  }
  mask = static_cast<std::uint32_t>(keys.size() - 1);
  // Only the keys need clearing: heads and tails are read solely for a slot whose key has been set
  // since.
  std::fill(keys.begin(), keys.end(), kEmptyKey);
  next.clear();
  items.clear();
}

// Open addressing with linear probing. Items with the same key form a chain through next, and the
// new one is hung on the tail, so walking from find gives them in the order they were added.
void StreetRenderer::Buckets::add(std::uint32_t key, const void* item) {
  std::uint32_t slot = hash_key(key) & mask;
  while (keys[slot] != kEmptyKey && keys[slot] != key) slot = (slot + 1) & mask;
  const auto entry = static_cast<std::int32_t>(items.size());
  items.push_back(item);
  next.push_back(-1);
  if (keys[slot] == kEmptyKey) {
    keys[slot] = key;
    heads[slot] = entry;
  } else {
    next[static_cast<std::size_t>(tails[slot])] = entry;
  }
  tails[slot] = entry;
}

// Returns the index of the first item under the key, to be followed through next until -1. The
// early exit for an empty table also covers one that has never been reset, where keys has no slots
// to probe.
std::int32_t StreetRenderer::Buckets::find(std::uint32_t key) const {
  if (items.empty()) return -1;
  std::uint32_t slot = hash_key(key) & mask;
  while (keys[slot] != kEmptyKey) {
    if (keys[slot] == key) return heads[slot];
    slot = (slot + 1) & mask;
  }
  return -1;
}

// --- construction, bounds, drawing camera

StreetRenderer::StreetRenderer(const core::CellMap* map_in, const assets::TileSet* tiles_in,
                               const assets::LocationGraphics* graphics_in)
    : map(map_in), tiles(tiles_in), graphics(graphics_in) {
  // Reserved for a typical frame; the lists are cleared, not freed, between frames.
  slabs_.reserve(256);
  content_.reserve(512);
  track_.reserve(64);
  mobs_.reserve(256);
  // Band 0 must exist from the start, because band() falls back to it whenever the calling thread
  // is not drawing a band.
  bands_.push_back(std::make_unique<Band>());
  if (map == nullptr) return;
  // These are pointers into map->cells, and the ranks below are found by subtracting its start.
  // The cell vector must therefore not be resized or moved while this renderer lives.
  depth_order.reserve(map->cells.size());
  for (const core::Cell& c : map->cells) depth_order.push_back(&c);
  // Orders by diagonal y - x, then by x + y along the diagonal. Cell (2,1) has diagonal -1 and so
  // comes before (0,0) and (1,1), which share diagonal 0 and follow in that order. The casts to
  // int let the difference go negative.
  std::sort(depth_order.begin(), depth_order.end(), [](const core::Cell* a, const core::Cell* b) {
    const int da = static_cast<int>(a->y) - static_cast<int>(a->x);
    const int db = static_cast<int>(b->y) - static_cast<int>(b->x);
    if (da != db) return da < db;
    return static_cast<int>(a->x) + a->y < static_cast<int>(b->x) + b->y;
  });
  // Cuts the sorted cells into runs of equal diagonal, each covering [first, end). The sweep can
  // then find its first diagonal and its first cell within it by binary search.
  for (std::uint32_t i = 0; i < depth_order.size();) {
    const int d = static_cast<int>(depth_order[i]->y) - static_cast<int>(depth_order[i]->x);
    std::uint32_t j = i + 1;
    while (j < depth_order.size() && static_cast<int>(depth_order[j]->y) - static_cast<int>(depth_order[j]->x) == d)
      ++j;
    runs.push_back({d, i, j});
    i = j;
  }
  // The inverse of depth_order: from a cell's index in the map to its place in the drawing order.
  // ground_key and content_key are built on it.
  depth_rank_.resize(depth_order.size());
  cell_limit_.assign(map->cells.size(), -1);
  for (std::uint32_t i = 0; i < depth_order.size(); ++i)
    depth_rank_[static_cast<std::size_t>(depth_order[i] - map->cells.data())] = i;
  blocks_.resize(static_cast<std::size_t>(map->width_cells() / 5) * (map->height_cells() / 5));
  block_places_.resize(blocks_.size());
  const std::size_t blocks_wide = map->width_cells() / 5;
  for (std::size_t block = 0; block < blocks_.size(); ++block) {
    BlockPlaces& places = block_places_[block];
    const auto bx = static_cast<std::uint32_t>(block % blocks_wide * 5);
    const auto by = static_cast<std::uint32_t>(block / blocks_wide * 5);
    // Place k within a 5 by 5 block is row * 5 + column, so k = 17 is column 2 of row 3. Positions
    // without a cell are skipped, which keeps the entries packed and lets count fall below 25.
    for (std::uint8_t k = 0; k < 25; ++k) {
      const core::Cell* c = map->cell_at(bx + k % 5u, by + k / 5u);
      if (c == nullptr) continue;
      places.place[places.count] = k;
      places.cell[places.count] = static_cast<std::uint32_t>(c - map->cells.data());
      ++places.count;
    }
    // Insertion sort by depth rank, carrying the place along.
    for (int i = 1; i < places.count; ++i)
      for (int j = i; j > 0 && depth_rank_[places.cell[j - 1]] > depth_rank_[places.cell[j]]; --j) {
        std::swap(places.cell[j - 1], places.cell[j]);
        std::swap(places.place[j - 1], places.place[j]);
      }
  }
  // The rail column is the middle column of the block holding the leftmost rail cell: a smallest x
  // of 13 gives 13 / 5 * 5 + 2 = 12. With no rail at all rail_column keeps its initial value.
  int smallest = INT_MAX;
  for (const core::Cell& c : map->cells)
    if (c.rail_marker != 255) smallest = std::min(smallest, static_cast<int>(c.x));
  if (smallest != INT_MAX) rail_column = smallest / 5 * 5 + 2;
}

// Projects the four corner cells and widens the box they span. On a 10 by 10 map the corners give
// x from 0 to 1728 and y from -416 to 448, so the result is {0, -1056, 1952, 704}. The extremes of
// the projection lie on corner cells, so no others need a look.
ScrollBounds StreetRenderer::scroll_bounds() const {
  const int C = map ? static_cast<int>(map->width_cells()) : 0;
  const int R = map ? static_cast<int>(map->height_cells()) : 0;
  const int corners[4][2] = {{0, 0}, {C - 1, 0}, {0, R - 1}, {C - 1, R - 1}};
  int min_p = INT_MAX, max_p = INT_MIN, min_q = INT_MAX, max_q = INT_MIN;
  for (const auto& k : corners) {
    const int p = 96 * (k[0] + k[1]);
    const int q = 32 * ceil_half(3 * (k[1] - k[0]));
    min_p = std::min(min_p, p);
    max_p = std::max(max_p, p);
    min_q = std::min(min_q, q);
    max_q = std::max(max_q, q);
  }
  return {min_p, min_q - 640, max_p + 224, max_q + 256};
}

// Turns a mirrored camera into the plain one that shows the same spot of the turned map. On a 10
// by 10 map a camera at x 500, y 100 becomes x 1420, y -198. The result is no longer marked
// mirrored, so the rest of the frame must take the turning from turned_ and not from eye_.
Camera StreetRenderer::effective_camera(const Camera& camera) const {
  if (!camera.mirrored) return camera;
  const int C = map ? static_cast<int>(map->width_cells()) : 0;
  const int R = map ? static_cast<int>(map->height_cells()) : 0;
  Camera e = camera;
  e.mirrored = false;
  e.x = static_cast<float>((C + R) * 96) - camera.x;
  e.y = static_cast<float>((R - C) * 48 - 98) - camera.y;
  return e;
}

// --- one frame

void StreetRenderer::draw(present::Framebuffer& fb, const Camera& camera) {
  // Without a fill, whatever the framebuffer already holds stays visible where nothing opaque is
  // drawn.
  fill_ = false;
  draw_frame(fb, camera);
}

void StreetRenderer::draw(present::Framebuffer& fb, const Camera& camera, std::uint32_t background) {
  fill_ = true;
  background_ = background;
  draw_frame(fb, camera);
}

void StreetRenderer::draw_frame(present::Framebuffer& fb, const Camera& camera) {
  if (map == nullptr) {
    if (fill_) fb.clear(background_);
    return;
  }
  RenderProfile& prof = render_profile();
  Clock::time_point t0{};
  if (prof.enabled) t0 = Clock::now();
  std::uint64_t count_win = 0, count_gnd = 0, count_fire = 0;

  // These four come first because view_col, view_row, the window and the keys all depend on them.
  turned_ = camera.mirrored;
  cols_ = static_cast<int>(map->width_cells());
  rows_ = static_cast<int>(map->height_cells());
  eye_ = effective_camera(camera);
  if (cell_limit_.size() != map->cells.size()) cell_limit_.assign(map->cells.size(), -1);
  window_ = cut_away ? cut_window(camera, fb.width, fb.height) : CutWindow{0, 0, 0, 0, 0, 0, 0, 0, false, true};
  fb_w_ = static_cast<float>(fb.width);
  fb_h_ = static_cast<float>(fb.height);
  persons_drawn_ = 0;
  vehicles_drawn_ = 0;
  // Stamps the blocks seen in this frame, so that their visible masks need no clearing pass of
  // their own.
  ++frame_no_;
  cache_on_ = block_cache_usable();
  // Compared before the last_ values are overwritten just below; plan_layer takes the answer as
  // its hint that the view has changed.
  const bool moved = eye_.x != last_eye_.x || eye_.y != last_eye_.y || eye_.zoom != last_eye_.zoom ||
                     eye_.y_offset != last_eye_.y_offset || turned_ != last_turned_ || last_w_ != fb.width ||
                     last_h_ != fb.height;
  if (cache_on_) measure_tiles();
  // Below the block-picture zoom a kept layer always serves the frame, so
  // the flat ground needs no items of its own.
  ground_items_ = !(cache_on_ && pictures_possible());
  last_eye_ = eye_;
  last_turned_ = turned_;
  last_w_ = fb.width;
  last_h_ = fb.height;

  // A zoom of zero counts as 1, since the window below divides by it.
  const float z = eye_.zoom == 0.0f ? 1.0f : eye_.zoom;
  // The visible part of the world plus a margin for pictures that reach beyond their cell. With a
  // width of 1920, zoom 1 and the eye at x 5000, left_ is 3816 and right_ is 5992. The large
  // bottom margin keeps cells below the screen whose stacks rise into it.
  left_ = eye_.x - fb_w_ / (2 * z) - 224;
  right_ = eye_.x + fb_w_ / (2 * z) + 32;
  top_ = eye_.y - fb_h_ / (2 * z) - eye_.y_offset / z - 96;
  bottom_ = eye_.y + fb_h_ / (2 * z) - eye_.y_offset / z + 672;

  slabs_.clear();
  content_.clear();
  track_.clear();
  mobs_.clear();
  ground_.clear();
  steps_.clear();
  visible_blocks_.clear();
  seq_ = 0;

  // Entities and fires, bucketed by their cell.
  gathered_.clear();
  // A person is kept while alive or while the body has not been cleared; vehicles and category 3
  // must be alive. Anything held or inside a vehicle is left out. Entities off the map are dropped
  // before their position becomes a bucket key.
  if (entities != nullptr && (people != nullptr || furniture != nullptr)) {
    for (const core::Entity& e : entities->entities) {
      bool keep = false;
      if (e.category == core::kCategoryPerson) {
        keep = e.held == 0 && e.in_vehicle == 0 && (e.alive != 0 || !entity_body_cleared(e));
      } else if (e.category == core::kCategoryVehicle || e.category == 3) {
        keep = e.alive != 0 && e.held == 0 && e.in_vehicle == 0;
      }
      if (!keep || e.x >= cols_ || e.y >= rows_) continue;
      if (!in_window(view_col(e.x), view_row(e.y))) continue;
      gathered_.push_back(&e);
    }
  }
  // Gathering first gives the exact count, which reset needs in order to size the table.
  entity_buckets_.reset(gathered_.size());
  for (const core::Entity* e : gathered_) entity_buckets_.add(bucket_key(e->x, e->y), e);
  const std::vector<StreetFire>* frame_fires = fires;
  // fire_list takes precedence over fires. The buckets and content items point into the chosen
  // vector, so it must not change until the frame is drawn.
  if (fire_list != nullptr) {
    fill_street_fires(*fire_list, list_fires_);
    frame_fires = &list_fires_;
  }
  // Reset even without fires or furniture, so that emit_cell never finds the last frame's entries.
  fire_buckets_.reset(frame_fires != nullptr ? frame_fires->size() : 0);
  if (frame_fires != nullptr && furniture != nullptr) {
    for (const StreetFire& f : *frame_fires) {
      if (f.column >= cols_ || f.row >= rows_) continue;
      if (!in_window(view_col(f.column), view_row(f.row))) continue;
      fire_buckets_.add(bucket_key(f.column, f.row), &f);
    }
  }
  // Cells in view columns left of split_ go into pass 1 and are drawn after all of pass 0. In a
  // turned view the column is counted from the other side: on a map 50 wide, column 12 becomes 37.
  split_ = rail_column;
  if (turned_ && rail_column != INT_MAX) split_ = cols_ - 1 - rail_column;

  Clock::time_point t1{};
  if (prof.enabled) t1 = Clock::now();

  // Sweep the visible cells in view order.
  const int dlo = static_cast<int>(std::floor((top_ - 16) / 48)) - 1;
  const int dhi = static_cast<int>(std::ceil((bottom_ + 16) / 48)) + 1;
  const int slo = static_cast<int>(std::floor(left_ / 96)) - 1;
  const int shi = static_cast<int>(std::ceil(right_ / 96)) + 1;
  const std::size_t blocks_wide = map->width_cells() / 5;
  // A run's cells lie far apart in the map, behind the depth order's
  // pointers: a few cells ahead, the lines the sweep reads of a cell are
  // asked for in time.
  constexpr std::ptrdiff_t kSweepAhead = 6;
  auto fetch_ahead = [](const core::Cell* c) {
    __builtin_prefetch(c);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
  };
  auto visit = [&](const core::Cell& cell) {
    const int vc = view_col(cell.x);
    const int vr = view_row(cell.y);
    if (cell.layers.empty() || !in_window(vc, vr)) return;
    ++count_win;
    const int n_content = static_cast<int>(content_.size());
    const std::size_t n_ground = ground_.size();
    emit_cell(cell);
    if (ground_.size() != n_ground) ++count_gnd;
    for (int i = n_content; i < static_cast<int>(content_.size()); ++i)
      if (content_[static_cast<std::size_t>(i)].kind == 3) ++count_fire;
    if (cache_on_) {
      const std::size_t block = static_cast<std::size_t>(cell.y / 5) * blocks_wide + cell.x / 5;
      BlockPicture& bp = blocks_[block];
      if (bp.visible != frame_no_) {
        bp.visible = frame_no_;
        bp.mask = 0;
        visible_blocks_.push_back(static_cast<std::uint32_t>(block));
      }
      // One bit per cell of the block, numbered as in block_places_. Cell (12, 8) sets bit 3 * 5 +
      // 2 = 17 of the block in column 2, row 1.
      bp.mask |= 1u << (cell.y % 5 * 5 + cell.x % 5);
    }
  };
  if (!turned_) {
    auto run = std::lower_bound(runs.begin(), runs.end(), dlo,
                                [](const DepthRun& r, int d) { return r.diagonal < d; });
    for (; run != runs.end() && run->diagonal <= dhi; ++run) {
      auto first = depth_order.begin() + run->first;
      auto end = depth_order.begin() + run->end;
      auto it = std::lower_bound(first, end, slo, [](const core::Cell* c, int s) {
        return static_cast<int>(c->x) + c->y < s;
      });
      for (; it != end && static_cast<int>((*it)->x) + (*it)->y <= shi; ++it) {
        if (end - it > kSweepAhead) fetch_ahead(*(it + kSweepAhead));
        visit(**it);
      }
    }
  } else {
    // In a turned view a cell's diagonal is rows - cols minus its map diagonal, and its sum is
    // cols + rows - 2 minus its map sum. The limits are converted back to map terms, and both runs
    // and cells are walked backwards, which yields ascending view order without a second sorted
    // list.
    const int d_lo = (rows_ - cols_) - dhi;
    const int d_hi = (rows_ - cols_) - dlo;
    const int s_lo = (cols_ + rows_ - 2) - shi;
    const int s_hi = (cols_ + rows_ - 2) - slo;
    // The last run with diagonal <= d_hi, walked backwards.
    auto run_end = std::upper_bound(runs.begin(), runs.end(), d_hi,
                                    [](int d, const DepthRun& r) { return d < r.diagonal; });
    while (run_end != runs.begin()) {
      --run_end;
      if (run_end->diagonal < d_lo) break;
      auto first = depth_order.begin() + run_end->first;
      auto end = depth_order.begin() + run_end->end;
      auto it = std::upper_bound(first, end, s_hi, [](int s, const core::Cell* c) {
        return s < static_cast<int>(c->x) + c->y;
      });
      while (it != first) {
        --it;
        if (static_cast<int>((*it)->x) + (*it)->y < s_lo) break;
        if (it - first >= kSweepAhead) fetch_ahead(*(it - kSweepAhead));
        visit(**it);
      }
    }
  }

  Clock::time_point t2{};
  if (prof.enabled) t2 = Clock::now();

  // Within a pass shadows go from far to near; seq settles equal depths by the order in which the
  // sweep emitted them.
  std::sort(slabs_.begin(), slabs_.end(), [](const SlabItem& a, const SlabItem& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.seq < b.seq;
  });
  // At equal depth vehicles come before other mobs, and the higher id is drawn first, so the lower
  // one ends up on top. The order therefore does not hang on std::sort, which is not stable.
  std::sort(mobs_.begin(), mobs_.end(), [](const MobItem& a, const MobItem& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.not_vehicle != b.not_vehicle) return a.not_vehicle < b.not_vehicle;
    return a.id > b.id;
  });
  // At equal depth and sum the kind decides, so a cell's own layer stack (0) is drawn before its
  // props (1), its burning (3) and its fires (4).
  std::sort(content_.begin(), content_.end(), [](const ContentItem& a, const ContentItem& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.sum != b.sum) return a.sum < b.sum;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.seq < b.seq;
  });
  // Rails go before trains within a pass, so no rail is painted over a train by a later rail step.
  std::sort(track_.begin(), track_.end(), [](const TrackItem& a, const TrackItem& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.is_train != b.is_train) return a.is_train < b.is_train;
    if (a.diagonal != b.diagonal) return a.diagonal < b.diagonal;
    return a.column < b.column;
  });

  Clock::time_point t3{};
  if (prof.enabled) t3 = Clock::now();

  const int count = bands == 0 ? present::BandPool::machine_threads(kMaxBands) : std::clamp(bands, 1, kMaxBands);
  // Never more bands than rows, and at least one even for an empty framebuffer.
  const int threads = std::max(1, std::min(count, fb.height));
  // The cache's own work on the way (block signatures, block pictures)
  // may take every thread; the drawing takes as many bands as it is worth.
  band_count_ = threads;
  prepare_pool(threads);
  frame_ = &fb;
  in_frame_ = true;
  frame_pulses_.clear();
  // The order matters from here on. The pool must exist before plan_layer, which may use it.
  // plan_layer may still turn cache_on_ off, and both merge_steps and worth_bands depend on that
  // final answer.
  if (cache_on_) {
    cache_on_ = plan_layer(moved);
    // A frame drawn straight leaves the layers behind what it showed.
    if (!cache_on_)
      for (Layer& l : layers_) l.valid = false;
  } else {
    for (Layer& l : layers_) l.valid = false;
  }
  merge_steps();
  // A band count set by the caller is kept as it is; only the automatic setting is cut down to
  // what the frame is worth.
  if (bands == 0) band_count_ = worth_bands(threads);
  frame_bands_ = band_count_;
  place_bands(band_count_, fb.height);
  Clock::time_point t4{};
  if (prof.enabled) t4 = Clock::now();

  if (pool_ != nullptr && band_count_ > 1) {
    pool_->run(band_count_, &StreetRenderer::band_task, this);
  } else {
    draw_band(fb, 0);
  }
  in_frame_ = false;
  frame_ = nullptr;
  // Every band walks the full list and counts for itself, so band 0 speaks for the frame; adding
  // the bands up would count figures several times.
  const Band& lead = *bands_[0];
  persons_drawn_ = lead.persons;
  vehicles_drawn_ = lead.vehicles;

  if (!prof.enabled) return;
  const Clock::time_point t6 = Clock::now();
  prof.gather += std::chrono::duration<double>(t1 - t0).count();
  prof.sweep += std::chrono::duration<double>(t2 - t1).count() + std::chrono::duration<double>(t4 - t3).count() +
                lead.time_ground;
  prof.sort += std::chrono::duration<double>(t3 - t2).count();
  prof.slabs += lead.time_slabs;
  prof.content += lead.time_content;
  prof.track += lead.time_track;
  prof.mobs += lead.time_mobs;
  // The time after band 0 finished its last lap, which is largely the wait for the other bands.
  // The planning between t3 and t4 was booked under sweep.
  prof.terr += std::chrono::duration<double>(t6 - lead.last).count();
  prof.mobs_gathered += gathered_.size();
  prof.cells_window += count_win;
  prof.cells_ground += count_gnd;
  prof.content_items += content_.size();
  prof.track_items += track_.size();
  prof.slab_items += slabs_.size();
  prof.mob_items += mobs_.size();
  prof.burning_items += count_fire;
  prof.persons_drawn += persons_drawn_;
  prof.vehicles_drawn += vehicles_drawn_;
  ++prof.frames;
  if (!prof.started) {
    prof.started = true;
    prof.window_start = t6;
    return;
  }
  // Reports about every five seconds as averages per frame: 0.5 seconds summed over 100 frames is
  // printed as 5 ms. The profile is then reset, keeping only that it is enabled and started.
  if (seconds_since(prof.window_start) < 5.0 || prof.frames < 1) return;
  const double f = prof.frames;
  const double ms = 1000.0 / f;
  const double total = prof.gather + prof.sweep + prof.sort + prof.slabs + prof.content + prof.track + prof.mobs +
                       prof.terr;
  std::printf(
      "[rprof] %d f | gather %.2f ms (mob %.0f) | sweep %.2f (win %.0f gnd %.0f) | sort %.2f | slabs %.2f (n %.0f) | "
      "content %.2f (n %.0f fire %.1f) | track %.2f (n %.0f) | mobs %.2f (n %.0f = p %.0f + v %.0f) | terr %.2f | "
      "total %.2f ms/f\n",
      prof.frames, prof.gather * ms, prof.mobs_gathered / f, prof.sweep * ms, prof.cells_window / f,
      prof.cells_ground / f, prof.sort * ms, prof.slabs * ms, prof.slab_items / f, prof.content * ms,
      prof.content_items / f, prof.burning_items / f, prof.track * ms, prof.track_items / f, prof.mobs * ms,
      prof.mob_items / f, prof.persons_drawn / f, prof.vehicles_drawn / f, prof.terr * ms, total * ms);
  std::fflush(stdout);
  const bool enabled = prof.enabled;
  prof = RenderProfile{};
  prof.enabled = enabled;
  prof.started = true;
  prof.window_start = Clock::now();
}

// Merges the three lists, pass 0 first, into one drawing order. Each step
// carries the key of the last layer stack drawn before it: what it may
// cover of the kept layer. With a kept layer the layer stacks themselves
// are in it, so they give their keys but no steps, and no band walks them.
void StreetRenderer::merge_steps() {
  // Starts above every ground key and below every stack key. With 100 cells ground has 1 to 100,
  // this is 101, and the stacks begin at 102.
  std::uint32_t current = static_cast<std::uint32_t>(map->cells.size()) + 1;
  std::size_t mi = 0, ci = 0, ti = 0;
  for (int pass = 0; pass <= 1; ++pass) {
    for (;;) {
      const bool mob_next = mi < mobs_.size() && mobs_[mi].pass == pass;
      const bool content_next = ci < content_.size() && content_[ci].pass == pass;
      const bool track_next = ti < track_.size() && track_[ti].pass == pass;
      if (!mob_next && !content_next && !track_next) break;
      // A mob goes before content of equal or greater depth, so at a tie the content covers it.
      // With depths 96 and 96 the mob is drawn first; with content at 90 the content goes ahead.
      if (mob_next && (!content_next || content_[ci].depth >= mobs_[mi].depth)) {
        // Track is ordered against content by view column, not by depth: it is drawn before
        // content whose column is smaller than its own.
        steps_.push_back({kStepMob, static_cast<std::uint32_t>(mi++), current});
      } else if (track_next && (!content_next || track_[ti].column > content_[ci].column)) {
        steps_.push_back({kStepTrack, static_cast<std::uint32_t>(ti++), current});
      } else {
        const ContentItem& c = content_[ci];
        if (c.kind == 0 && c.cell != nullptr) current = content_key(*c.cell);
        if (!(cache_on_ && c.kind == 0)) steps_.push_back({kStepContent, static_cast<std::uint32_t>(ci), current});
        ++ci;
      }
    }
  }
}

// --- bands

namespace {
// The band the calling thread draws, while it draws one.
thread_local const void* tls_owner = nullptr;
// Lets drawing helpers find their band without passing it through every call. The owner is kept
// beside it, so that a second renderer on the same thread does not take this one's band.
thread_local void* tls_band = nullptr;
}  // namespace

StreetRenderer::Band& StreetRenderer::band() {
  if (tls_owner == this && tls_band != nullptr) return *static_cast<Band*>(tls_band);
  return *bands_[0];
}

// The pool only grows, and the old one is destroyed before its larger successor is built. There
// are at least as many bands as pool threads. Bands sit behind unique_ptr, so references to them
// survive growth of the vector.
void StreetRenderer::prepare_pool(int threads) {
  if (threads > 1 && (pool_ == nullptr || pool_->size() < threads)) {
    pool_.reset();
    pool_ = std::make_unique<present::BandPool>(threads);
  }
  const int held = std::max(threads, pool_ != nullptr ? pool_->size() : 1);
  while (static_cast<int>(bands_.size()) < held) bands_.push_back(std::make_unique<Band>());
}

// Each band ends where the next begins, so no row is missed or drawn twice: 100 rows in 3 bands
// give 0-33, 33-66 and 66-100. The 64-bit product keeps height * i from overflowing.
void StreetRenderer::place_bands(int count, int height) {
  for (int i = 0; i < count; ++i) {
    Band& b = *bands_[static_cast<std::size_t>(i)];
    b.row_lo = static_cast<int>(static_cast<std::int64_t>(height) * i / count);
    b.row_hi = static_cast<int>(static_cast<std::int64_t>(height) * (i + 1) / count);
  }
}

// Each band costs a thread's wake-up, which on a busy machine can be longer
// than a small share of the frame, and every band walks the whole item
// list. So the bands are as many as the frame's drawing is worth, told from
// what it draws (never from a clock, so a frame is drawn the same way each
// time): the kept layer's copy, the pixels drawn again tile by tile, and
// the items. The measure is in pixels copied. A band is added only for a
// whole band's worth more: a scrolling frame's work lies near one band's,
// and one begun band more would split some of its frames and not others,
// each split paying a wake-up that a busy machine makes long.
int StreetRenderer::worth_bands(int threads) const {
  constexpr std::int64_t kTilePixel = 8;      // a pixel drawn tile by tile, with its overdraw
  constexpr std::int64_t kItem = 1500;        // one item drawn (a figure, a prop, a shadow)
  constexpr std::int64_t kPerBand = 4000000;  // what one band is worth taking on
  const std::int64_t frame = static_cast<std::int64_t>(fb_w_) * static_cast<std::int64_t>(fb_h_);
  std::int64_t work = 0;
  if (cache_on_) {
    work += frame;
    if (full_build_) {
      work += kTilePixel * frame;
    } else {
      for (const Rect& r : dirty_) work += kTilePixel * (std::int64_t{r.x1 - r.x0} * (r.y1 - r.y0));
    }
  } else {
    work += kTilePixel * frame;
  }
  std::int64_t items = static_cast<std::int64_t>(slabs_.size() + mobs_.size() + track_.size());
  for (const ContentItem& c : content_)
    if (!(cache_on_ && c.kind == 0)) ++items;
  work += kItem * items;
  // Whole division drops a begun band. A frame of 1920 by 1080 drawn without the layer, with 400
  // items, is 17188800 of work and gets 4 bands; copied from the layer with nothing dirty it is
  // 2673600, which is 0 and is raised to 1. threads must be at least 1 for the clamp to be valid.
  return static_cast<int>(std::clamp<std::int64_t>(work / kPerBand, 1, threads));
}

void StreetRenderer::band_task(void* context, int index, int /*worker*/) {
  auto* self = static_cast<StreetRenderer*>(context);
  self->draw_band(*self->frame_, index);
}

// Runs at the same time as the other bands, so it may write only to its own Band, its own rows of
// the framebuffer and, in draw_static, its share of the layer. The item lists are read only.
void StreetRenderer::draw_band(present::Framebuffer& fb, int index) {
  Band& b = *bands_[static_cast<std::size_t>(index)];
  tls_owner = this;
  tls_band = &b;
  RenderProfile& prof = render_profile();
  // Only band 0 keeps time, because the profile has one set of lap times per frame.
  const bool timed = prof.enabled && index == 0;
  b.persons = 0;
  b.vehicles = 0;
  b.time_ground = b.time_slabs = b.time_content = b.time_track = b.time_mobs = 0;
  b.last = timed ? Clock::now() : Clock::time_point{};
  auto lap = [&](double& acc) {
    if (!timed) return;
    const Clock::time_point now = Clock::now();
    acc += std::chrono::duration<double>(now - b.last).count();
    b.last = now;
  };
  b.blitter.set_rows(b.row_lo, b.row_hi);
  b.blitter.set_columns(0, INT_MAX);
  b.blitter.set_origin(0, 0);
  b.blitter.set_gate(nullptr);
  auto gate = [&](std::uint32_t limit, bool raise) {
    b.gate.limit = limit;
    b.gate.raise = raise;
  };

  if (cache_on_) {
    // The ground and buildings, drawn again where the move or a change
    // asks, under everything else.
    const Layer& layer = *layer_;
    // Must come before the copy, which reads the pixels this renews.
    if (!dirty_.empty()) draw_static(b);
    const int lw = layer.colour.width;
    // Offset of the screen's top left corner inside the layer, which has its own width and so its
    // own row stride. The same offset is used for the keys, so a pixel and its key stay aligned.
    const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(layer.oy) * lw + layer.ox;
    const std::size_t w = static_cast<std::size_t>(fb.width);
    // Rows with no transparent pixel are copied without a look at their
    // alpha; the others over the background, or over the frame as it is.
    for (int r = b.row_lo; r < b.row_hi; ++r) {
      std::uint32_t* dst = fb.pixels.data() + w * static_cast<std::size_t>(r);
      const std::uint32_t* src = layer.colour.pixels.data() + origin + static_cast<std::ptrdiff_t>(r) * lw;
      if (layer.full_rows[static_cast<std::size_t>(r + layer.oy)] != 0) {
        present::stream_copy(dst, src, w);
      } else if (fill_) {
        present::stream_over(dst, src, w, background_);
      } else {
        present::masked_row(dst, src, fb.width);
      }
    }
    present::stream_done();
    // From here on blits are tested against the layer's keys. In the other branch the blitter has
    // no gate, and there the order of drawing alone decides what covers what.
    b.gate = {layer_->keys.data() + origin, lw, 0, false};
    b.blitter.set_gate(&b.gate);
  } else {
    if (fill_) {
      const std::size_t w = static_cast<std::size_t>(fb.width);
      present::stream_fill(fb.pixels.data() + w * static_cast<std::size_t>(b.row_lo),
                           w * static_cast<std::size_t>(b.row_hi - b.row_lo), background_);
      present::stream_done();
    }
    for (const GroundItem& g : ground_) draw_tile(fb, g.graphic, g.px, g.py, g.level, g.layout);
  }
  lap(b.time_ground);

  // Shadows get the key between ground and stacks, so they can fall on the ground but not on a
  // building already in the layer.
  gate(static_cast<std::uint32_t>(map->cells.size()) + 1, false);
  for (const SlabItem& s : slabs_) {
    if (s.entity != nullptr) {
      draw_shadow(fb, eye_, *s.entity, turned_);
    } else if (s.prop != nullptr) {
      draw_prop_shadow(fb, eye_, *s.prop, s.px, s.py, turned_);
    }
  }
  lap(b.time_slabs);

  for (const DrawStep& step : steps_) {
    switch (step.list) {
      case kStepMob: {
        gate(step.key, false);
        const core::Entity& e = *mobs_[step.index].entity;
        if (e.category == core::kCategoryVehicle) {
          // Only vehicles from the mob list are counted; trains drawn in a track step are not.
          if (draw_vehicle(fb, eye_, e, turned_)) ++b.vehicles;
        } else if (draw_person(fb, eye_, e, turned_)) {
          ++b.persons;
        }
        lap(b.time_mobs);
        break;
      }
      case kStepTrack: {
        gate(step.key, false);
        const TrackItem& t = track_[step.index];
        if (t.entity != nullptr) {
          draw_vehicle(fb, eye_, *t.entity, turned_);
        } else {
          draw_tile(fb, t.graphic, t.px, t.py, 0, turned_ ? 1 : 0);
        }
        lap(b.time_track);
        break;
      }
      default: {
        gate(step.key, false);
        draw_content_item(fb, content_[step.index]);
        lap(b.time_content);
        break;
      }
    }
  }
  // Leaves the blitter unclipped and forgets the band, so that a later drawing call outside a
  // frame is neither cut to these rows nor sent to a stale band on a pool thread.
  b.blitter.set_gate(nullptr);
  b.blitter.set_rows(0, INT_MAX);
  tls_owner = nullptr;
  tls_band = nullptr;
}

// Keeps one pulse value per id for the whole frame. Bands ask at different moments, and a value
// that moved on between them would show as a seam where they meet. The lock spans search and
// insertion, so two bands asking at once still agree.
int StreetRenderer::frame_pulse(std::uint32_t id) {
  if (!in_frame_) return selection_pulse(id);
  std::lock_guard<std::mutex> lock(*pulse_mutex_);
  for (const auto& [k, f] : frame_pulses_)
    if (k == id) return f;
  const int f = selection_pulse(id);
  frame_pulses_.emplace_back(id, f);
  return f;
}

// Gives 1 to n in drawing order, with the order reversed for a turned view: of 100 cells, rank 0
// has key 1, or 100 when turned. The cell must be the element in map->cells itself, since its
// address gives the index; a copy would yield a wrong one.
std::uint32_t StreetRenderer::ground_key(const core::Cell& cell) const {
  const auto n = static_cast<std::uint32_t>(depth_rank_.size());
  const std::uint32_t rank = depth_rank_[static_cast<std::size_t>(&cell - map->cells.data())];
  return 1 + (turned_ ? n - 1 - rank : rank);
}

// Layer stacks are drawn in (pass, diagonal, c + r) order, the sweep's
// order within each pass; every ground cell and shadow comes before them.
std::uint32_t StreetRenderer::content_key(const core::Cell& cell) const {
  const auto n = static_cast<std::uint32_t>(depth_rank_.size());
  const std::uint32_t pass = view_col(cell.x) < split_ ? 1 : 0;
  // With 100 cells, pass 0 takes keys 102 to 201 and pass 1 takes 202 to 301, so any stack of pass
  // 1 ranks above all of pass 0.
  return n + 1 + pass * n + ground_key(cell);
}

// Sorts one visible cell and what stands on it into the frame's lists. The cell must have at least
// one layer, which the sweep checks. px and py are in steps of 32 pixels, matching the projection
// in scroll_bounds.
void StreetRenderer::emit_cell(const core::Cell& cell) {
  const int vc = view_col(cell.x);
  const int vr = view_row(cell.y);
  const int px = 3 * (vc + vr);
  const int py = ceil_half(3 * (vr - vc));
  const int pass = vc < split_ ? 1 : 0;
  const int diag = vr - vc;
  const int sum = vc + vr;

  if (fast_ground(cell)) {
    if (ground_items_ && (cell.layer_mask & 1) == 0 && graphics != nullptr &&
        cell.layers[0] < graphics->graphics.size()) {
      const int level = cell.layer_levels.empty() ? 0 : cell.layer_levels[0];
      ground_.push_back({&cell, cell.layers[0], px, py, level, turned_ ? 1 : 0});
    }
  } else {
    ContentItem item;
    item.cell = &cell;
    item.px = px;
    item.py = py;
    item.pass = pass;
    // Depth counts 96 per diagonal, the width of a cell in sub-positions, so things inside a cell
    // can be ordered against whole stacks.
    item.depth = 96 * diag;
    item.sum = sum;
    item.kind = 0;
    item.seq = 0;
    item.column = vc;
    item.limit = cut_away ? cut_limit(cell, window_) : -1;
    // Remembered per map cell besides the item, so that the limit can be looked up without the
    // content list.
    cell_limit_[static_cast<std::size_t>(&cell - map->cells.data())] = item.limit;
    content_.push_back(item);
  }

  const std::uint8_t rail = cell.rail_marker;
  if (rail == 0 || rail == 1) {
    const int g = track_graphic(rail);
    if (graphics != nullptr && g >= 0 && static_cast<std::size_t>(g) < graphics->graphics.size())
      track_.push_back({&cell, nullptr, px, py, g, pass, 0, diag, vc});
  }

  if (cell.fire_damage_stage != 0 && damage != nullptr && !damage->groups.empty() && !damage->groups[0].empty()) {
    ContentItem item;
    item.cell = &cell;
    item.px = px;
    item.py = py;
    item.pass = pass;
    item.depth = 96 * diag;
    item.sum = sum;
    item.kind = 3;
    item.seq = ++seq_;
    item.column = vc;
    content_.push_back(item);
  }

  if (furniture != nullptr) {
    for (const core::CellProp& prop : cell.props) {
      if (prop.sprite >= furniture->groups.size()) continue;
      ++seq_;
      const int sx = turned_ ? 96 - prop.sub_x : prop.sub_x;
      const int sy = turned_ ? 96 - prop.sub_y : prop.sub_y;
      // In diagonal 2 a prop at sub-position (30, 60) has depth 192 - 30 + 60 = 222 and is drawn
      // after its cell's stack at 192. At (60, 30) it has 162 and is drawn before it. A turned
      // view flips both sub-positions to match the flipped diagonal.
      const int depth = 96 * diag - sx + sy;
      if (prop_detail && furniture->groups[prop.sprite].layers.size() >= 2 && prop.kind != 5)
        slabs_.push_back({&prop, px, py, pass, depth, seq_, nullptr});
      ContentItem item;
      item.cell = &cell;
      item.prop = &prop;
      item.px = px;
      item.py = py;
      item.pass = pass;
      item.depth = depth;
      item.sum = sum;
      item.kind = 1;
      item.seq = seq_;
      item.column = vc;
      content_.push_back(item);
    }
  }

  const std::uint32_t key = bucket_key(cell.x, cell.y);
  if (cell.kind == 0) {
    for (std::int32_t k = fire_buckets_.find(key); k >= 0; k = fire_buckets_.next[static_cast<std::size_t>(k)]) {
      const auto* f = static_cast<const StreetFire*>(fire_buckets_.items[static_cast<std::size_t>(k)]);
      const int sx = turned_ ? 96 - f->sub_x : f->sub_x;
      const int sy = turned_ ? 96 - f->sub_y : f->sub_y;
      ContentItem item;
      item.cell = &cell;
      item.fire = f;
      item.px = px;
      item.py = py;
      item.pass = pass;
      item.depth = 96 * diag - sx + sy;
      item.sum = sum;
      item.kind = 4;
      item.seq = ++seq_;
      item.column = vc;
      content_.push_back(item);
    }
  }

  for (std::int32_t k = entity_buckets_.find(key); k >= 0; k = entity_buckets_.next[static_cast<std::size_t>(k)]) {
    const auto* e = static_cast<const core::Entity*>(entity_buckets_.items[static_cast<std::size_t>(k)]);
    // Taken before the test of cell.kind, so these vehicles are drawn on cells of any kind. They
    // use one diagonal further on for sorting.
    if (e->subtype == 9 || e->subtype == 10) {
      track_.push_back({&cell, e, px, py, -1, pass, 1, diag + 1, vc});
      continue;
    }
    if (cell.kind != 0) continue;
    const int sx = turned_ ? 96 - e->sub_x : e->sub_x;
    const int sy = turned_ ? 96 - e->sub_y : e->sub_y;
    const int depth = 96 * diag - sx + sy;
    if (e->category == 3) slabs_.push_back({nullptr, px, py, pass, depth, seq_++, e});
    mobs_.push_back({e, pass, depth, static_cast<std::uint8_t>(e->category != core::kCategoryVehicle ? 1 : 0),
                     core::entity_id(static_cast<std::size_t>(e - entities->entities.data()))});
  }
}

// Splits a graphic into its tiles and blits each one into the calling thread's band.
void StreetRenderer::draw_tile(present::Framebuffer& fb, int graphic, int px, int py, int level, int layout) {
  if (tiles == nullptr) return;
  Band& b = band();
  for_each_tile(graphic, px, py, level, layout, [&](int t, int x, int y) { blit_tile(fb, b, t, x, y); });
}

void StreetRenderer::blit_tile(present::Framebuffer& fb, Band& b, int t, int x, int y) {
  const ScreenPoint p = eye_.to_screen(static_cast<float>(x), static_cast<float>(y), fb_w_, fb_h_);
  const present::PixelView picture = present::pixel_view((*tiles)[static_cast<std::size_t>(t)]);
  // The cache of scaled tiles belongs to the band, so bands can fill it at the same time without a
  // lock.
  if (prescaled_tiles) {
    b.tile_cache.blit(fb, static_cast<std::size_t>(t), tiles->size(), picture, p.x, p.y, eye_.zoom, b.blitter);
  } else {
    b.blitter.blit(fb, picture, p.x, p.y, eye_.zoom);
  }
}

void StreetRenderer::draw_content_item(present::Framebuffer& fb, const ContentItem& item) {
  switch (item.kind) {
    case 1:
      if (item.prop != nullptr) draw_prop(fb, eye_, *item.prop, item.px, item.py, turned_);
      return;
    case 3:
      if (item.cell != nullptr) draw_burning(fb, eye_, *item.cell, item.px, item.py, turned_);
      return;
    case 4:
      if (item.fire != nullptr) draw_fire(fb, eye_, *item.fire, item.px, item.py, turned_);
      return;
    default:
      break;
  }
  // Kind 0, the cell's layer stack, ends up here; item.limit carries the cut-away height worked
  // out in emit_cell.
  if (item.cell == nullptr) return;
  for_each_stack_graphic(*item.cell, item.px, item.py, item.limit,
                         [&](int g, int px, int py, int level, int layout) { draw_tile(fb, g, px, py, level, layout); });
}

}  // namespace vyr::game
