#pragma once
// The game screen of the working week: the isometric street under the
// floating windows. It picks persons under the pointer, keeps the player's
// live selection and its markers, selects by band and centres on teams by
// the number keys, zooms and pans the camera over the map and draws the
// street with the band's outline over it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/screen.h"
#include "game/ui/street/armed_orders.h"
#include "game/ui/street/order_box.h"

namespace vyr::core {
class World;
struct Entity;
struct Order;
}
namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {
struct AppAssets;
class Commands;
class InputActions;
class StreetRenderer;

// Street zoom limits of the wheel.
inline constexpr float kStreetZoomMin = 0.25f;
inline constexpr float kStreetZoomMax = 4.0f;
}  // namespace vyr::game

namespace vyr::game::ui {

class UiCues;
class WorldFacts;
struct ArmedModeRow;
struct ChipState;
struct PlanView;
struct RooftopView;

// Band selection: how far the pointer must move to make a band, and how
// many persons one band reaches.
inline constexpr float kBandMinMove = 2.0f;
inline constexpr int kBandMaxHits = 30;
inline constexpr int kTeamKeys = 8;

// One selected unit: his index and the tag he had when he was selected, so
// that a fallen man whose slot is reused does not stay selected.
struct ScreenBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct SelectedUnit {
  std::uint64_t index = 0;
  std::uint32_t tag = 0;
};

// The street's eight callbacks as the application hands them over, in
// slot order: the plan key, a City Plan pick, the view key, a Rooftop pick,
// play again and next city (installed apart, with the session's starts),
// the clock's rectangle and a click on an own unit.
struct StreetHooks {
  std::function<void(int, bool)> on_plan_key;
  std::function<void(int, int, int)> on_city_plan_pick;
  std::function<void(int, bool)> on_view_key;
  std::function<void(int, int)> on_rooftop_pick;
  std::function<void()> on_play_again;
  std::function<void()> on_next_city;
  std::function<OrderBox::ClockRect()> clock_rect;
  std::function<void(std::uint64_t)> on_entity_clicked;
};

class StreetScreen : public Screen, public StreetHooks {
 public:
  StreetRenderer* renderer = nullptr;  // set every frame before drawing
  bool fast_forward = false;           // set every frame; no street clicks while set
  core::World* world = nullptr;
  const WorldFacts* facts = nullptr;
  const AppAssets* assets = nullptr;
  RooftopView* rooftop_view = nullptr;
  PlanView* city_plan_view = nullptr;
  // The eight callbacks (StreetHooks) come from the application; an
  // empty one is skipped. Besides them, the business pop-up's: called when
  // a click opens the pop-up's site.
  std::function<void()> on_site_open;

  // Where the name captions and the order box come in: the band shows a
  // caption for each person it reaches, Escape and a new band clear them,
  // and a selection opens the order box at the pointer (a new band closes
  // it). Filled by the captions and the order box.
  std::function<void(std::uint64_t)> on_person_caption;
  std::function<void()> on_clear_captions;
  std::function<void(float, float)> on_open_order_box;
  std::function<void()> on_close_order_box;

  std::int32_t cheat_pos = 0;
  std::array<std::int32_t, kTeamKeys> team_cycle{};  // per team key, the next member to centre on
  std::vector<SelectedUnit> live_units;             // the selected units, in selection order
  std::vector<std::uint32_t> marked;                // tags that show markers and take the next order
  bool band_active = false;
  bool band_moved = false;
  std::array<float, 2> band_start{};
  std::array<float, 2> band_end{};

  // The order box and its companions; the hook `clock_rect` answers the
  // clock window's rectangle, all 0 when there is none.
  OrderBox order_box;
  std::int32_t box_highlight = -1;
  bool street_clear = true;
  std::int32_t saved_box_x = -1;
  std::int32_t saved_box_y = 0;
  std::int32_t saved_mode = -1;
  std::int32_t box_hover_id = 0;
  double box_hover_time = -1.0;
  std::int32_t ui_scale = 1;

  // Takes every hook of the bundle, which is left empty.
  void set_hooks(StreetHooks&& hooks);
  // The two starts the keys after an outcome queue: a new random city (G)
  // and this city again (R).
  void set_start_hooks(std::function<void()> next_city, std::function<void()> play_again) {
    on_next_city = std::move(next_city);
    on_play_again = std::move(play_again);
  }

  // --- queries
  // A living, free person of the player's gang who may be selected: a
  // lieutenant, a hood or a lieutenant heading a crew, never the boss.
  bool is_selectable(std::uint64_t index) const;
  // A living, free person of the player's gang who is one of his men (kinds
  // 26 to 31), standing and not left as a body.
  bool is_own_unit(std::uint64_t index) const;
  // The pointer-sensitive box of a person on the screen.
  bool screen_box(const FrameContext& ctx, std::uint64_t index, int& x0, int& y0, int& x1, int& y1) const;
  // The person under the point, -1 none: the lowest box bottom on the
  // screen wins, then the later index.
  std::int64_t pick_entity(const FrameContext& ctx, float x, float y, std::int64_t exclude) const;
  std::vector<std::uint64_t> live_selection() const;
  std::vector<std::uint64_t> marked_selection() const;
  std::int64_t first_live_unit() const;
  // His rank as the selection reads it: the boss counts as a member (30),
  // a lieutenant heading a crew as 31.
  int unit_kind(std::uint64_t index) const;
  // His gang's recorded boss.
  bool is_recorded_boss(std::uint64_t index) const;
  bool plan_view_open() const;
  // Alive, free, on foot and in sight: a person whose box can be hit.
  bool pickable(std::uint64_t index) const;
  // The box of a person's position, whatever his state.
  static ScreenBox box_of(const FrameContext& ctx, const core::Entity& e);

  bool tag_marked(std::uint32_t tag) const;
  void clear_selection();

  // --- operations
  void toggle_selection(std::uint64_t index);
  void select_unit_at(const FrameContext& ctx, std::uint64_t index, float x, float y, bool additive);
  // Drops the units that fell, left or whose slot was reused; the count.
  int prune_selection();
  bool cycle_team_camera(int n, Camera& camera);
  // A left press on the street starts a band at the pointer.
  void start_band(float x, float y);
  void band_select(const FrameContext& ctx, const platform::InputFrame& input, bool suppress);
  void handle_selection_input(const FrameContext& ctx, const InputActions& actions,
                              const platform::InputFrame& input, bool suppress, double dt);
  void update_markers(const std::vector<std::uint64_t>& units, int current);
  void zoom_at(const FrameContext& ctx, const platform::InputFrame& input, float& zoom, bool invert_pan);
  void clamp_camera(const FrameContext& ctx);
  void draw(const FrameContext& ctx) override;

  // --- armed orders, rotation and keys
  void arm_by_key(const InputActions& actions, ArmedOrder& armed, Commands& commands, UiCues& cues);
  void disarm_on_escape(ArmedOrder& armed);
  bool click_armed(const FrameContext& ctx, const platform::InputFrame& input, ArmedOrder& armed,
                   Commands& commands, UiCues& cues, bool double_click);
  void issue_armed_order(std::uint64_t target, ArmedOrder& armed, Commands& commands, UiCues& cues);
  void issue_stop(ArmedOrder& armed, Commands& commands, UiCues& cues);
  // The armed row's order to every unit, its lines, one acknowledgement
  // pass and the click.
  void send_armed(const ArmedModeRow& row, const core::Order& order, const std::vector<std::uint64_t>& units,
                  Commands& commands, UiCues& cues);
  // The plan keys, a press on an open City Plan or Rooftop view and the
  // open view's per-frame update; an open view takes the frame's click,
  // pan and zoom away from the street.
  void handle_plan_input(const FrameContext& ctx, const InputActions& actions, platform::InputFrame& input,
                         bool book_open, bool in_game, bool window_took_click, double dt);
  void handle_session_keys(const InputActions& actions, const platform::InputFrame& input, bool book_open,
                           bool autoplay, const std::string& scenario, StreetRenderer* street,
                           Commands& commands);

  // --- captions and the plain click
  // One floating caption over a person; the box is found while drawing.
  struct Caption {
    std::uint64_t entity = 0;
    std::uint32_t tag = 0;
    std::string name_line;
    std::string info_line;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    bool visible = false;  // drawn in the last frame
  };
  std::vector<Caption> captions;
  double caption_timer = 0.0;  // seconds the captions have left

  void clear_captions() { captions.clear(); }
  void show_person_caption(std::uint64_t index);
  bool click_caption(const FrameContext& ctx, const platform::InputFrame& input, ArmedOrder& armed,
                     Commands& commands, UiCues& cues);
  void activate_unit(std::uint64_t index, ArmedOrder& armed);
  void click_street(const FrameContext& ctx, const platform::InputFrame& input, ArmedOrder& armed, ChipState& chip,
                    bool qa_script, bool double_click);
  void draw_captions(const FrameContext& ctx);

  // --- the order box
  void open_order_box(const FrameContext& ctx, float x, float y);
  bool click_order_box(const platform::InputFrame& input, ArmedOrder& armed, Commands& commands, UiCues& cues);
  void track_order_box(const platform::InputFrame& input, const ArmedOrder& armed, double dt);
  void sync_order_box(const FrameContext& ctx, const platform::InputFrame& input, ArmedOrder& armed);
  void draw_order_box(const FrameContext& ctx);

 private:
  std::int32_t human_gang() const;
  bool valid_entry(const SelectedUnit& u) const;
};

}  // namespace vyr::game::ui
