#pragma once
// The isometric street view: ground and buildings as stacks of location
// graphics, street props, fires, burning buildings, rail tracks and trains,
// persons and vehicles with their shadows and markers, drawn in depth order
// (a painter's algorithm, no depth buffer) through a Camera.
#include <chrono>
#include <climits>
#include <cstdint>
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
  bool cut_away = false;
  bool cut_all = false;
  bool prop_detail = true;
  // Zoomed-out tiles are copied from pre-scaled pictures; off, every tile
  // is resampled (the same pixels, slower).
  bool prescaled_tiles = true;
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

  void emit_cell(present::Framebuffer& fb, const core::Cell& cell);
  bool in_window(int vc, int vr) const;
  int view_col(int c) const { return turned_ ? cols_ - 1 - c : c; }
  int view_row(int r) const { return turned_ ? rows_ - 1 - r : r; }

  // Per-frame state.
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
  ScaledBlitter blitter_;
  ScaledPictureCache tile_cache_;
  std::uint64_t persons_drawn_ = 0;
  std::uint64_t vehicles_drawn_ = 0;
};

}  // namespace vyr::game
