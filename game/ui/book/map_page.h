#pragma once
// The book's map page: the city as a plan on the right page or across the
// spread, at two zoom levels (the City Plan, 32 plan pixels a block, and
// the Rooftop view, 20 a cell). The player picks order targets on it,
// paints a lieutenant's patrol area and reads the names of places. It keeps
// only the block-shade flag itself; everything it remembers lives in the
// shared UiState.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/art/sprite.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_state.h"
#include "game/ui/widgets.h"

namespace vyr::core {
class CellMap;
struct EconomyModel;
}

namespace vyr::game::ui::book {

// The plan's view over the map: plan pixels per world pixel, frame pixels
// per plan pixel, the plan pixel at the view's top-left and the view's size
// in plan pixels.
struct PlanViewParams {
  float zoom = 0.0f;
  float scale = 1.0f;
  int scroll_x = 0;
  int scroll_y = 0;
  int view_w = 0;
  int view_h = 0;
};

// A map cell, or none.
struct MapCell {
  bool valid = false;
  int x = -1;
  int y = -1;
};

// The two hooks the session installs through set_hooks.
struct MapPageHooks {
  std::function<const assets::Sprite*(std::uint32_t)> sprite_by_id_hook;
  std::function<void()> week_prompt_hook;
};

class MapPage final : public BookPage {
 public:
  static constexpr std::int32_t kCityPlanButton = 779;
  static constexpr std::int32_t kRooftopButton = 780;
  static constexpr std::int32_t kHeadquartersButton = 781;
  static constexpr std::int32_t kFirstOverlayButton = 782;  // to 790
  static constexpr std::int32_t kClearOverlaysButton = 791;
  static constexpr std::int32_t kPlanWidget = 8704;
  static constexpr int kOverlayCount = 9;
  // The overlay bit each overlay button toggles; bit 8 is the patrol areas.
  static constexpr std::array<std::uint32_t, kOverlayCount> kOverlayBits = {2048, 8, 32, 16, 128, 512, 256, 1024, 64};
  static constexpr std::uint32_t kOverlayMask = 0xff8;  // bits 3 to 11
  static constexpr std::uint32_t kPatrolOverlayBit = 8;
  static constexpr float kCityPlanZoom = 0.06666667f;
  static constexpr float kRooftopZoom = 0.20833333f;
  static constexpr int kWorldPerCell = 96;
  static constexpr std::uint32_t kBlinkMs = 400;

  MapPage(const BookContext& context, const bool* booking_allowed) : context_(context), booking_allowed_(booking_allowed) {}

  // The plan's rectangle on the spread, and the view it shows; both are the
  // one source of the panel's geometry.
  static WidgetRect panel_rect(const UiState& ui, const PageSpace& space);
  static PlanViewParams plan_params(const UiState& ui, const PageSpace& space, const core::CellMap* map);
  // The map cell under a frame point; none outside the panel or the map.
  MapCell view_to_cell(const PageSpace& space, float px, float py) const;

  void layout(const PageSpace& space, WidgetList& out) const override;
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;

  // Remembers the cell under the point as the pending click.
  void press_cell(const PageSpace& space, float px, float py, bool with_cue);
  // Drag boxes and patrol painting, once a frame; returns the box-drag flag
  // it found when it gave up early, else false.
  bool track_drag(const PageSpace& space, float press_x, float press_y, float x, float y, bool dragging,
                  bool released, bool held);
  // The place label while the button is held, once a frame.
  void track_hover(const PageSpace& space, float x, float y, bool held, bool allowed);
  void show_place_label(const PageSpace& space, float px, float py);
  void place_hover_label(const PageSpace& space, float px, float py, const std::string& text, int cx, int cy);
  // The lieutenant whose patrol area is being painted, -1 none.
  std::int64_t patrol_lieutenant() const;

  // Renders the plan image into the UiState cache.
  void draw(const PageSpace& space, float cx, float cy) const;
  // Re-renders and paints the plan, the drag box, the label and the strip.
  void paint(const PageDraw& draw, float cx, float cy) const;

  // ---- staging order targets (staging.cpp)
  void stage_target(const PageSpace& space, float px, float py);
  void pick_person_cell(int x, int y, bool on_map);
  void select_box(int x0, int y0, int x1, int y1);
  void stage_person();
  bool hover_valid(const PageSpace& space, float px, float py) const;
  bool place_valid(const core::CellMap& map, int x, int y, int player, int kind) const;
  bool layer_or_cell_valid(const core::CellMap& map, int x, int y, int player, int kind) const;
  static bool same_lot(const core::CellMap& map, const core::EconomyModel* model, int ax, int ay, int bx, int by);

  // The hooks: the query by report section (plain assignment) and the two
  // that set_hooks moves in.
  std::function<bool(int)> report_has_rows_hook;
  void set_hooks(MapPageHooks&& hooks);
  const MapPageHooks& hooks() const { return hooks_; }

  const BookContext& context() const { return context_; }

 private:
  bool booking_allowed() const { return booking_allowed_ == nullptr || *booking_allowed_; }
  void cue(int c) const;
  // Applies a one-cell pending click or a released box.
  void apply_box(int x0, int y0, int x1, int y1, std::int64_t lieutenant);
  int player() const;
  void stage_cell(int x, int y);
  void zoom_to_rooftop(int cx, int cy);

  BookContext context_;
  const bool* booking_allowed_ = nullptr;
  // The page space of the last layout or paint, and the pointer the input
  // step last reported, for the per-frame hooks.
  mutable PageSpace space_;
  float pointer_x_ = -1.0f;
  float pointer_y_ = -1.0f;
  friend MapPage& install_map_page(BookScreen& book, const PressTracker& press);
  mutable bool shades_done_ = false;
  MapPageHooks hooks_;
};

// Puts a map page into the book's map slot and routes the book's per-frame
// drag and hover steps to it.
MapPage& install_map_page(BookScreen& book, const PressTracker& press);

}  // namespace vyr::game::ui::book
