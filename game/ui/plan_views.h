#pragma once
// The street screen's full-view map overlays: the City Plan and the Rooftop
// view. Each keeps the map's scroll, follows the pointer for dragging and
// for a jump preview, blinks its footprint, turns the colour phase of shared
// territory outlines and draws the map below a 45-pixel top band with
// 4-pixel side margins, scaled up by the interface scale.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/cell_map.h"
#include "game/assets/app_assets.h"
#include "game/ui/pick_list.h"
#include "present/framebuffer.h"
#include "present/map/map_view.h"

namespace vyr::game {
class StreetRenderer;
}

namespace vyr::game::ui {

// A picture the overlays draw into before scaling it up.
struct OffscreenImage {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> pixels;
};

// The tile row whose shades the next City Plan draw refreshes; shared by
// every City Plan drawer (main thread only).
int plan_refresh_row();
// Moves to the next row, back to 0 at or past the map's height in blocks.
void advance_plan_refresh_row(std::uint32_t blocks_h);
void reset_plan_refresh_row();

// Sources of a City Plan opening.
inline constexpr int kPlanFromNothing = 0;
inline constexpr int kPlanFromStreet = 1;
inline constexpr int kPlanFromStreetAlt = 2;
inline constexpr int kPlanFromRooftop = 3;

// City Plan click results.
inline constexpr int kPlanClickNone = 0;
inline constexpr int kPlanClickLabel = 1;
inline constexpr int kPlanClickStreetJump = 2;
inline constexpr int kPlanClickRooftopJump = 3;

// What both overlays keep: the scroll, the jump preview's hover point, the
// footprint of the view they were opened from, the outline phase, the blink,
// the drag and the client size of the last update.
struct MapOverlay {
  bool open = false;
  int scroll_x = 0;
  int scroll_y = 0;
  bool preview = false;  // the jump preview
  int hover_x = -1;      // view pixels, -1 not shown
  int hover_y = 0;
  bool footprint_shown = false;
  double footprint_timer = 0;
  int footprint_x0 = 0, footprint_y0 = 0, footprint_x1 = 0, footprint_y1 = 0;  // plan pixels
  std::uint8_t phase = 0;
  double phase_timer = 0;
  bool blink = false;
  double blink_timer = 0;
  bool dragging = false;
  float last_x = 0;
  float last_y = 0;
  int client_w = 0;
  int client_h = 0;
  OffscreenImage offscreen;
  // The street renderer the view was opened on (a loaded game brings
  // another and the view goes); none while it is closed.
  const StreetRenderer* renderer = nullptr;

 protected:
  // The blink and the drag (view point bx, my of the pointer).
  void blink_and_drag(double seconds, float bx, float my, bool left_held);
  // The client size of an output, the pointer's view point (bx, my), then
  // the blink and the drag.
  void track_pointer(double seconds, float px, float py, bool left_held, int out_w, int out_h, float scale, float& bx,
                     float& my);
  // The hover point and the footprint's timer, after the scroll is clamped.
  void hover_and_footprint(double seconds, float bx, float my);
  void advance_phase(double seconds, std::uint32_t flags);
  // Runs draw(target, x, y, w, h) on the frame below the band at scale 1,
  // else on the offscreen picture, which is then copied in s times larger.
  template <class Draw>
  void draw_view(present::Framebuffer& fb, float s, int w, int h, Draw&& draw);
  static void present_scaled(present::Framebuffer& fb, const OffscreenImage& img, float s);
};

struct PlanView : MapOverlay {
  std::uint32_t flags = 0;
  std::array<std::uint8_t, 4> gang_colours{0, 1, 2, 3};
  const EntityList* entities = nullptr;
  const GangList* gangs = nullptr;
  const AppAssets* assets = nullptr;
  bool preview_rooftop = false;  // the preview's kind; false: a street jump
  int span_x = 0;                // the preview rectangle, City Plan pixels
  int span_y = 0;
  std::string label;
  int label_x = 0, label_y = 0, label_w = 0, label_h = 0;  // City Plan pixels
  double label_timer = 0;
  bool shades_dirty = false;

  void open_city_plan(const core::CellMap& map, int wx, int wy, int out_w, int out_h, float scale, int source);
  void toggle_city_plan(bool rooftop_jump);
  void update_city_plan(const core::CellMap& map, double seconds, float px, float py, bool left_held, int out_w,
                        int out_h, float scale, bool label_wanted);
  void draw_city_plan_overlay(present::Framebuffer& fb, float scale, core::CellMap& map, int gang);
  int city_plan_click(const core::CellMap& map, float px, float py, float scale, int& wx, int& wy);
  bool cell_label(const core::CellMap& map, int vx, int vy);
  // Closed, out of its jump preview, its caption gone.
  void close_city_plan();
  // The map cell under a street-view point (the camera's focus).
  static void pointer_cell(float sx, float sy, int& col, int& row);
};

struct RooftopView : MapOverlay {
  std::uint32_t flags = 0;
  std::array<std::uint8_t, 4> gang_colours{0, 1, 2, 3};
  const GangList* gangs = nullptr;
  // Its chosen kind is the wanted business type, its tab the owner filter.
  PickList pick;
  PlanMask block_mask;  // the chosen lieutenant's patrol area
  const AppAssets* assets = nullptr;

  void open_view(const core::CellMap& map, int wx, int wy, int out_w, int out_h, float scale, bool show_footprint);
  void update(const core::CellMap& map, double seconds, float px, float py, bool left_held, int out_w, int out_h,
              float scale);
  void draw_overlay(present::Framebuffer& fb, float scale, const core::CellMap& map, const EntityList* entities,
                    int gang, bool people);
  void anchor(int out_w, int out_h, float scale, int& wx, int& wy) const;
  bool point(float px, float py, float scale, int& wx, int& wy) const;
  // Closed, out of its jump preview.
  void close_view();
};

// The two views' pictures from the loaded assets (absent ones null).
CityPlanArt city_plan_art(const core::CellMap& map, const AppAssets* assets);
RooftopArt rooftop_art(const core::CellMap& map, const AppAssets* assets);

// The world position of a street-view point (the projection's inverse).
void street_to_world(double sx, double sy, int& wx, int& wy);

}  // namespace vyr::game::ui
