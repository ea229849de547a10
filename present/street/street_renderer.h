#pragma once
// The isometric street view: ground and buildings as stacks of location
// graphics, street props, fires, burning buildings, rail tracks and trains,
// persons and vehicles with their shadows and markers, drawn in depth order
// (a painter's algorithm, no depth buffer) through a Camera.
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "data/art/damage_bank.h"
#include "data/art/furniture_bank.h"
#include "data/art/image.h"
#include "data/art/location_graphics.h"
#include "data/art/people_bank.h"
#include "data/art/sprite.h"
#include "present/band_pool.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/scaled_blit.h"
#include "present/street/street_records.h"

namespace vyr::game {

struct DepthRun {
  int diagonal = 0;
  std::uint32_t first = 0;
  std::uint32_t end = 0;
};

struct SlabItem {
  const core::CellProp* prop = nullptr;
  int px = 0;
  int py = 0;
  int pass = 0;
  int depth = 0;
  int seq = 0;
  const core::Entity* entity = nullptr;
};

struct ContentItem {
  const core::Cell* cell = nullptr;
  const core::CellProp* prop = nullptr;
  const StreetFire* fire = nullptr;
  int px = 0;
  int py = 0;
  int pass = 0;
  int depth = 0;
  int sum = 0;
  int kind = 0;  // 0 layer stack, 1 prop, 3 burning animation, 4 fire
  int seq = 0;
  int column = 0;
  int limit = -1;
};

struct TrackItem {
  const core::Cell* cell = nullptr;
  const core::Entity* entity = nullptr;  // train car, or null for a track
  int px = 0;
  int py = 0;
  int graphic = -1;
  int pass = 0;
  int is_train = 0;
  int diagonal = 0;
  int column = 0;
};

struct MobItem {
  const core::Entity* entity = nullptr;
  int pass = 0;
  int depth = 0;
  std::uint8_t not_vehicle = 0;
  std::uint32_t id = 0;
};

// The band of the view in which buildings lose upper layers.
struct CutWindow {
  int x1 = 0, y1 = 0;  // world point of the band's top
  int x2 = 0, y2 = 0;  // of its bottom
  int x3 = 0, y3 = 0;  // three quarters of the way down
  int x4 = 0, y4 = 0;  // halfway between the third point and the bottom
  bool turned = false;
  bool full = false;
};

struct ScrollBounds {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct PickResult {
  bool found = false;
  int c = 0;
  int r = 0;
};

struct WorldPoint {
  int x = 0;
  int y = 0;
};

// Accumulated "[rprof]" figures; one per process.
struct RenderProfile {
  bool enabled = false;
  double gather = 0, sweep = 0, sort = 0, slabs = 0, content = 0, track = 0, mobs = 0, terr = 0;
  std::uint64_t mobs_gathered = 0, cells_window = 0, cells_ground = 0, content_items = 0, track_items = 0,
                slab_items = 0, mob_items = 0, burning_items = 0, persons_drawn = 0, vehicles_drawn = 0;
  int frames = 0;
  std::chrono::steady_clock::time_point window_start{};
  bool started = false;
};
RenderProfile& render_profile();

int track_graphic(std::uint8_t track);

int cut_limit_stack(int place_x, int place_y, bool turned, int level, bool all, int layer_count);
int cut_limit_single(const core::Cell& cell, int level, bool all, bool turned);

class StreetRenderer {
 public:
  StreetRenderer(const core::CellMap* map, const assets::TileSet* tiles, const assets::LocationGraphics* graphics);

  // --- what it draws from (set by the installer)
  const core::CellMap* map = nullptr;
  const assets::TileSet* tiles = nullptr;
  const assets::LocationGraphics* graphics = nullptr;
  const assets::FurnitureBank* furniture = nullptr;
  const assets::DamageBank* damage = nullptr;
  const assets::PeopleBank* people = nullptr;
  const assets::SpriteBank* shadows = nullptr;
  const std::uint8_t* pavement_masks = nullptr;  // 94 quadrant masks, one per street shape
  const core::EntityStore* entities = nullptr;
  const std::vector<StreetFire>* fires = nullptr;
  // When set, the fires drawn are the fire list's records of the moment,
  // read afresh every frame (in place of `fires`).
  const core::FireList* fire_list = nullptr;
  bool cut_away = false;
  bool cut_all = false;
  bool prop_detail = true;
  // Zoomed-out tiles are copied from pre-scaled pictures; off, every tile
  // is resampled (the same pixels, slower).
  bool prescaled_tiles = true;
  // The frame is drawn in this many horizontal bands at once, one thread
  // each, every band drawing the whole item list cut to its rows: the same
  // pixels as one band. 0 takes as many as each frame's drawing is worth,
  // up to the machine's thread count (at most kMaxBands); 1 draws on the
  // calling thread alone.
  int bands = 0;
  static constexpr int kMaxBands = 8;
  // The ground and buildings of a frame are kept between frames: a camera
  // moving by whole screen pixels at one zoom moves them, and only the
  // strips it uncovers and the cells whose drawing changed are drawn
  // again. When they must be drawn whole (a zoom, a turn, a fraction of a
  // pixel no kept layer has), below block_cache_zoom they are put together
  // from a picture of each city block made once. Only what moves is drawn
  // item by item each frame, and the pixels are those of drawing every
  // tile in turn. The block pictures take at most block_cache_bytes; the
  // least recently drawn go first.
  bool block_cache = true;
  float block_cache_zoom = 0.6f;
  std::size_t block_cache_bytes = std::size_t{96} << 20;
  int player_gang = 0;
  std::uint8_t gang_colour[4] = {0, 1, 2, 3};
  std::vector<std::uint32_t> selected;     // sorted
  std::vector<std::uint32_t> highlighted;  // sorted
  std::unordered_map<std::uint32_t, std::uint32_t> pulse;
  std::uint64_t ticks = 0;
  std::vector<const core::Cell*> depth_order;
  std::vector<DepthRun> runs;
  int rail_column = INT_MAX;

  void draw(present::Framebuffer& fb, const Camera& camera);
  // The frame a clear to `background` followed by draw makes, without the
  // clear: the pixels nothing covers get the background as the ground and
  // buildings are laid down, so each frame pixel is written once.
  void draw(present::Framebuffer& fb, const Camera& camera, std::uint32_t background);

  ScrollBounds scroll_bounds() const;
  Camera effective_camera(const Camera& camera) const;

  CutWindow cut_window(const Camera& camera, int frame_w, int frame_h) const;
  int cut_limit(const core::Cell& cell, const CutWindow& window) const;
  PickResult pick_cell(float sx, float sy, ViewSize view, const Camera& camera) const;
  // Whether the point of the street-view plane lies on an opaque pixel of
  // the cell's graphics, the cell placed at (view_col, view_row) in view
  // order; turned selects the turned layouts.
  bool tile_hit(const core::Cell& cell, int view_col, int view_row, WorldPoint point, bool turned = false) const;

  void draw_tile(present::Framebuffer& fb, int graphic, int px, int py, int level, int layout);
  void draw_content_item(present::Framebuffer& fb, const ContentItem& item);

  bool draw_person(present::Framebuffer& fb, const Camera& camera, const core::Entity& e, bool turned);
  bool draw_vehicle(present::Framebuffer& fb, const Camera& camera, const core::Entity& e, bool turned);
  void draw_shadow(present::Framebuffer& fb, const Camera& camera, const core::Entity& e, bool turned);
  void draw_prop(present::Framebuffer& fb, const Camera& camera, const core::CellProp& prop, int px, int py,
                 bool turned);
  void draw_prop_shadow(present::Framebuffer& fb, const Camera& camera, const core::CellProp& prop, int px, int py,
                        bool turned);
  void draw_fire(present::Framebuffer& fb, const Camera& camera, const StreetFire& fire, int px, int py,
                 bool turned);
  void draw_burning(present::Framebuffer& fb, const Camera& camera, const core::Cell& cell, int px, int py,
                    bool turned);
  void draw_marker(present::Framebuffer& fb, const Camera& camera, int marker, int frame, int x, int y);
  void draw_furniture_frame(present::Framebuffer& fb, const Camera& camera, int picture, int x, int y);

  void set_selection(const std::vector<std::uint32_t>& ids);
  bool is_selected(std::uint32_t id) const;
  int selection_pulse(std::uint32_t id);
  int kerb_drop(const core::Entity& e) const;

  // The cache since construction: frames whose ground and buildings were
  // drawn again whole, frames of a moved camera that kept them and drew
  // only what the move uncovered or changed, block pictures made, pictures
  // dropped for the memory cap, and the bytes the pictures hold now.
  std::uint64_t static_rebuilds() const { return static_rebuilds_; }
  std::uint64_t static_shifts() const { return static_shifts_; }
  std::uint64_t block_rebuilds() const { return block_rebuilds_; }
  std::uint64_t block_evictions() const { return block_evictions_; }
  std::size_t block_cache_stored() const { return block_bytes_; }
  // The bands the last frame was drawn in.
  int frame_bands() const { return frame_bands_; }
  // Drops every block picture, kept layer and pre-scaled tile copy; for a
  // change the cache cannot see (the pixels of the tile set replaced in
  // place, say by a new palette).
  void invalidate_block_cache();

 private:
  // Per-frame buckets: entities (or fires) of each cell in gathering order,
  // by an open-addressed table over the key r << 16 | c. Capacity only grows.
  struct Buckets {
    std::vector<std::uint32_t> keys;   // kEmpty where free
    std::vector<std::int32_t> heads;   // first entry of the slot
    std::vector<std::int32_t> tails;
    std::vector<std::int32_t> next;    // per entry
    std::vector<const void*> items;    // per entry
    std::uint32_t mask = 0;

    void reset(std::size_t expected);
    void add(std::uint32_t key, const void* item);
    std::int32_t find(std::uint32_t key) const;  // first entry, -1 none
  };

  // One band's drawing state: a thread draws through it alone.
  struct Band {
    ScaledBlitter blitter;
    ScaledPictureCache tile_cache;
    KeyGate gate;
    int row_lo = 0;
    int row_hi = 0;
    std::uint64_t persons = 0;
    std::uint64_t vehicles = 0;
    double time_ground = 0, time_slabs = 0, time_content = 0, time_track = 0, time_mobs = 0;
    std::chrono::steady_clock::time_point last{};
  };
  // A ground cell drawn tile by tile, in sweep order, before every item.
  struct GroundItem {
    const core::Cell* cell = nullptr;
    int graphic = 0;
    int px = 0;
    int py = 0;
    int level = 0;
    int layout = 0;
  };
  // One drawing step of the merged item lists, in drawing order.
  struct DrawStep {
    std::uint8_t list = 0;  // kStepMob, kStepTrack, kStepContent
    std::uint32_t index = 0;
    std::uint32_t key = 0;  // the drawing-order key of the step (block cache)
  };
  static constexpr std::uint8_t kStepMob = 0;
  static constexpr std::uint8_t kStepTrack = 1;
  static constexpr std::uint8_t kStepContent = 2;
  // Where one street column (or row) of tiles lands relative to a block
  // picture's origin.
  struct BlockAxis {
    int offset = 0;
    double frac = 0;
    int extent = 0;
    bool operator==(const BlockAxis&) const = default;
  };
  // The street-view corners of the tiles one cell draws: x0..x1, y0..y1
  // (empty when x0 > x1).
  struct CellBox {
    int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
  };
  // A rectangle of frame pixels [x0, x1) x [y0, y1).
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct BlockPicture {
    std::uint64_t drawn = 0;    // frame of its last use, 0 never
    std::uint64_t visible = 0;  // frame in which it was last seen in the window
    std::uint64_t cached = 0;   // frame in which its picture stands for its cells
    bool valid = false;
    std::uint32_t mask = 0;     // this frame: cells in the window
    std::vector<std::uint32_t> signature;  // what its cells draw
    std::vector<std::uint32_t> pending;    // this frame's, while compared
    bool changed = false;
    std::uint64_t version = 0;  // bumped whenever the signature changes
    // Per cell that draws, in key order: its key and where its tiles lie.
    std::vector<std::pair<std::uint32_t, CellBox>> boxes;
    CellBox extent;  // all of them together
    int col_lo = 0, col_hi = -1, row_lo = 0, row_hi = -1;  // street columns (32 px) and rows (16 px)
    std::vector<BlockAxis> cols, rows;
    int left = 0, top = 0;      // picture origin relative to the first column's and row's place
    int x = 0, y = 0;           // this frame: the picture's place in the frame
    present::Framebuffer picture;
    std::vector<std::uint32_t> keys;
    std::vector<std::int32_t> span_lo, span_hi;  // per row: the columns holding pixels
    std::size_t bytes() const;
  };
  // A kept ground-and-buildings layer: the static part of a frame (alpha 0
  // where none) with its drawing-order keys, in a buffer a margin larger
  // than the frame. A camera that moves by whole screen pixels only moves
  // the frame's origin in it, and the strips it uncovers and the cells
  // whose drawing changed are drawn again. Several are kept, one per pixel
  // fraction of a sub-pixel pan.
  struct Layer {
    present::Framebuffer colour;
    std::vector<std::uint32_t> keys;
    // Per buffer row: 1 when the frame's part of it holds no transparent
    // pixel (0 may be either), so that it is copied without a look.
    std::vector<std::uint8_t> full_rows;
    bool valid = false;
    Camera eye;                     // the drawing camera it was last brought up to date for
    int frame_w = 0, frame_h = 0;
    bool turned = false;
    const void* tiles = nullptr;
    const void* graphics = nullptr;
    int ox = 0, oy = 0;             // where frame pixel (0, 0) lies in it
    std::uint64_t used = 0;         // frame of its last use
    // Per block: the signature version it shows (0 none), that signature
    // and its cells' boxes.
    std::vector<std::uint64_t> version;
    std::vector<std::vector<std::uint32_t>> signature;
    std::vector<std::vector<std::pair<std::uint32_t, CellBox>>> boxes;
    std::vector<std::uint32_t> held;  // blocks it shows
  };
  static constexpr int kLayers = 4;
  static constexpr int kLayerMargin = 64;

  void draw_frame(present::Framebuffer& fb, const Camera& camera);
  void emit_cell(const core::Cell& cell);
  void merge_steps();
  // One tile at its street-view top-left corner, through the band's copy.
  void blit_tile(present::Framebuffer& fb, Band& b, int t, int x, int y);
  Band& band();
  void draw_band(present::Framebuffer& fb, int index);
  static void band_task(void* context, int index, int worker);
  static void rebuild_task(void* context, int index, int worker);
  static void signature_task(void* context, int index, int worker);
  int frame_pulse(std::uint32_t id);
  void prepare_pool(int threads);
  void place_bands(int count, int height);
  int worth_bands(int threads) const;
  std::uint32_t ground_key(const core::Cell& cell) const;
  std::uint32_t content_key(const core::Cell& cell) const;
  // A flat ground cell, drawn in the sweep without an item; asked of every
  // visible cell several times a frame.
  bool fast_ground(const core::Cell& cell) const {
    return cell.kind == 0 && cell.layers.size() == 1 && (cell.shape < 56 || cell.shape == 255);
  }
  // Block cache and kept layers.
  bool block_cache_usable() const;
  void measure_tiles();
  bool pictures_possible() const;
  void track_blocks();
  bool plan_layer(bool moved);
  bool map_layer(const Layer& layer, int& ox, int& oy) const;
  void place_layer(Layer& layer, int ox, int oy);
  void note_changes(Layer& layer);
  void keep_records(Layer& layer);
  void add_box(const CellBox& box);
  Rect screen_rect(const CellBox& box) const;
  static bool meets(const Rect& a, const Rect& b);
  void drop_contained_rects();
  void plan_pictures();
  void block_signature(std::size_t block, std::vector<std::uint32_t>& out) const;
  void block_boxes(std::size_t block);
  bool block_axes(BlockPicture& b, bool store) const;
  void rebuild_block(std::size_t block, Band& scratch);
  void composite_blocks(Layer& layer, const Rect& rect);
  void draw_static(Band& band);
  template <class F>
  void for_each_block_draw(std::size_t block, F&& f) const;
  template <class F>
  void for_each_signed_draw(std::size_t block, F&& f) const;
  template <class F>
  void for_each_tile(int graphic, int px, int py, int level, int layout, F&& f) const;
  template <class F>
  void for_each_stack_graphic(const core::Cell& cell, int px, int py, int limit, F&& f) const;
  // Asked of every visible cell and gathered entity each frame.
  bool in_window(int vc, int vr) const {
    const float p = static_cast<float>(96 * (vc + vr));
    const float q = static_cast<float>(32 * ((3 * (vr - vc) + 1) >> 1));
    return left_ <= p && p <= right_ && top_ <= q && q <= bottom_;
  }
  int view_col(int c) const { return turned_ ? cols_ - 1 - c : c; }
  int view_row(int r) const { return turned_ ? rows_ - 1 - r : r; }

  // Per-frame state.
  bool fill_ = false;             // the frame's open pixels get background_
  bool ground_items_ = true;      // the sweep lists the flat ground cells to draw
  std::uint32_t background_ = 0;
  Camera eye_;  // the drawing camera
  bool turned_ = false;
  int cols_ = 0;
  int rows_ = 0;
  int split_ = INT_MAX;
  int seq_ = 0;
  float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
  CutWindow window_{};
  float fb_w_ = 0, fb_h_ = 0;
  std::vector<SlabItem> slabs_;
  std::vector<ContentItem> content_;
  std::vector<TrackItem> track_;
  std::vector<MobItem> mobs_;
  Buckets entity_buckets_;
  Buckets fire_buckets_;
  std::vector<const core::Entity*> gathered_;
  std::vector<StreetFire> list_fires_;  // the fire list's records this frame
  std::uint64_t persons_drawn_ = 0;
  std::uint64_t vehicles_drawn_ = 0;

  // Bands: index 0 also serves drawing outside a frame.
  std::vector<std::unique_ptr<Band>> bands_;
  std::unique_ptr<present::BandPool> pool_;
  int band_count_ = 1;
  int frame_bands_ = 0;
  present::Framebuffer* frame_ = nullptr;
  std::vector<GroundItem> ground_;
  std::vector<DrawStep> steps_;
  std::vector<std::uint32_t> depth_rank_;  // per cell (storage order): place in depth_order
  // Per cell (storage order): its cut-away limit this frame, set by the
  // sweep for every layer stack it meets and read by the block cache.
  std::vector<std::int32_t> cell_limit_;
  // Selection pulses of the frame being drawn: one step per unit and frame
  // whichever band asks first.
  bool in_frame_ = false;
  std::unique_ptr<std::mutex> pulse_mutex_ = std::make_unique<std::mutex>();  // held apart: the renderer moves
  std::vector<std::pair<std::uint32_t, int>> frame_pulses_;
  // Block cache and kept layers.
  bool cache_on_ = false;     // this frame: the ground and buildings come from a kept layer
  bool pictures_on_ = false;  // this frame: a full layer is put together from block pictures
  bool full_build_ = false;   // this frame: the layer is drawn whole
  std::uint64_t frame_no_ = 0;
  std::uint64_t version_counter_ = 0;
  std::vector<Layer> layers_;
  Layer* layer_ = nullptr;    // this frame's
  std::vector<Layer*> layer_order_;
  std::vector<Rect> dirty_;   // this frame: frame pixels of the layer drawn again
  std::vector<std::pair<std::uint32_t, Rect>> dirty_blocks_;  // visible blocks reaching into them
  int misses_ = 0;            // frames in a row no kept layer served
  std::uint64_t static_rebuilds_ = 0;
  std::uint64_t static_shifts_ = 0;
  Camera last_eye_;  // the previous frame's drawing camera
  bool last_turned_ = false;
  int last_w_ = 0, last_h_ = 0;
  int tile_max_w_ = 0, tile_max_h_ = 0;
  std::vector<BlockPicture> blocks_;
  // Per block: its cells (storage index) and their places in it (0..24,
  // row by row), in depth order.
  struct BlockPlaces {
    int count = 0;
    std::uint8_t place[25] = {};
    std::uint32_t cell[25] = {};
  };
  std::vector<BlockPlaces> block_places_;
  std::vector<std::uint32_t> visible_blocks_;
  std::vector<std::uint32_t> rebuild_list_;
  int signature_tasks_ = 1;   // this frame: the runs of visible blocks worked out at once
  std::vector<std::pair<std::uint64_t, std::uint32_t>> evict_order_;
  std::size_t block_bytes_ = 0;
  std::uint64_t block_rebuilds_ = 0;
  std::uint64_t block_evictions_ = 0;
  const void* cache_tiles_ = nullptr;       // what the pictures were made from
  const void* cache_graphics_ = nullptr;
  float cache_zoom_ = 0;
  bool cache_turned_ = false;
  int tile_w_ = 0, tile_h_ = 0;             // every tile's size, 0 when they differ
  const void* tile_size_of_ = nullptr;
  std::size_t tile_size_count_ = 0;
};

}  // namespace vyr::game
