#pragma once
// Up to ten small framed windows over the street, each following one
// person: a strip of order buttons, his task status and a live picture of
// his surroundings (a small street view or a map view), with his skill bars
// on a right click. Beside them the "Tagged Characters" list of the
// player's men who are busy with an order. Opening a window marks its
// person in the world; its close box or his death unmarks him. The
// windows' press timing also tells the street screen of double clicks.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/screen.h"
#include "present/framebuffer.h"

namespace vyr::core {
class World;
struct EntityStore;
}  // namespace vyr::core
namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {
struct AppAssets;
class StreetRenderer;
}  // namespace vyr::game

namespace vyr::game::ui {

class WorldFacts;

// One line of the skill box: the skill's name and its bar of glyphs.
struct SkillLine {
  std::string label;
  std::string value;
};

struct WatchWindow {
  std::uint32_t entity = 0;  // 1-based id of the watched person
  float x = 0.0f;            // outer top-left in frame pixels, a multiple of the UI scale
  float y = 0.0f;
  int w = 0;  // client size in design pixels, w a multiple of 4
  int h = 0;
  bool dragging = false;
  int resize_region = 0;  // 1..8 while a frame edge or corner is dragged
  bool left = false;
  bool right = false;
  bool top = false;
  bool bottom = false;
  int anchor_x = 0;  // the drag's last pointer position, design pixels
  int anchor_y = 0;
  int pressed_region = 0;
  present::Framebuffer view;  // the window's own picture buffer
  bool mirrored = false;
  bool map_mode = false;
  bool blink = false;
  double blink_timer = 0.0;
  bool details_shown = false;
  std::vector<SkillLine> details;
  bool has_caption = false;
  int caption_height = 0;
  std::optional<std::string> caption;
  std::string caption_line;
};

// The order buttons' looks.
inline constexpr int kButtonEnabled = 0;
inline constexpr int kButtonOn = 1;
inline constexpr int kButtonDisabled = 2;

// Skip, hold and guard (buttons 102, 103, 104) for the person's commanding
// unit.
std::array<int, 3> order_button_states(core::World& world, std::uint64_t person);
// The commanding unit of a person, or none (-1): a lieutenant is his own
// unit, a hood answers to his crew leader, a boss is his own unit when he
// heads his own chain of command.
std::int64_t commanding_unit(const core::EntityStore& store, std::uint64_t person);
// The index the views follow: the commanding unit (the person himself when
// he has none), and that unit's vehicle while he is alive and rides one.
std::uint64_t watch_follow_index(const core::EntityStore& store, std::uint64_t person);
// The skill box of a person of the player's gang; empty for anyone else.
std::vector<SkillLine> skill_lines(const core::World& world, std::uint64_t person);

class WatchWindows final : public Screen {
 public:
  static constexpr std::size_t kMaxWindows = 10;
  static constexpr int kStripHeight = 24;
  static constexpr int kPlaceTries = 1000;
  static constexpr int kMinSize = 96;
  // WindowIcons.spr frames.
  static constexpr std::size_t kStripFrame = 3;
  static constexpr std::size_t kStreetLookFrame = 31;
  static constexpr std::size_t kHoldOnFrame = 33;
  static constexpr std::size_t kSkipOffFrame = 35;
  static constexpr std::size_t kHoldOffFrame = 36;
  static constexpr std::size_t kGuardOffFrame = 37;
  // Strip buttons.
  static constexpr int kCentreButton = 100;
  static constexpr int kViewButton = 101;
  static constexpr int kSkipButton = 102;
  static constexpr int kHoldButton = 103;
  static constexpr int kGuardButton = 104;

  WatchWindows(core::World& world, const AppAssets& assets, const WorldFacts& facts)
      : world_(world), assets_(assets), facts_(facts) {}

  // Installed by the application; an empty one is skipped.
  std::function<void(std::uint32_t)> on_centre;                  // entity id
  std::function<void(int, std::uint64_t)> on_order;              // button, unit index
  std::function<void(std::uint64_t, bool)> on_mark;              // person index, on
  std::function<void(int, int)> on_warp;                         // design pixels
  StreetRenderer* renderer = nullptr;                            // the session's, set every frame

  std::vector<WatchWindow> windows;  // bottom to top

  void add_watch(std::uint32_t entity, int frame_w, int frame_h, int s);
  void remove_at(std::size_t index);
  // Empties the list at once, leaving the persons marked.
  void close_all() { windows.clear(); }
  bool can_watch() const { return windows.size() < kMaxWindows; }

  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  bool click(const FrameContext& ctx, float x, float y) override;
  // The region of a window under the point; a disabled order button
  // answers 11.
  int hit(const WatchWindow& window, int s, float px, float py) const;
  // The right button: a press on a window raises it and toggles its skill
  // box on the view; true when it took a press. While it is held over a
  // window the street does not pan.
  bool pointer(const FrameContext& ctx, platform::InputFrame& input);
  // Double clicks, drags and resizes.
  void track_pointer(const platform::InputFrame& input, const FrameContext& ctx);
  void resize_step(WatchWindow& window, int px, int py, int frame_w, int frame_h, int s);
  void tick(double dt);
  void set_double_click_ms(std::uint32_t ms) {
    double_click_time_ = ms / 1000.0;
    double_click_block_ = 4.0 * ms / 1000.0;
  }
  // A press of this frame completed a double click.
  bool double_click() const { return double_click_; }
  double double_click_time() const { return double_click_time_; }
  double clock() const { return clock_; }

  // --- contents
  void refresh_caption(WatchWindow& window) const;
  void draw_caption(present::Framebuffer& fb, int s, const WatchWindow& window, int x, int y) const;
  void draw_street_view(present::Framebuffer& fb, int s, WatchWindow& window, std::uint64_t unit, int x, int top,
                        int bottom);
  void draw_map_view(present::Framebuffer& fb, int s, WatchWindow& window, std::uint64_t unit,
                     std::uint64_t person, int x, int top, int bottom);
  void draw_skills(present::Framebuffer& fb, int s, const WatchWindow& window, int x, int top, int bottom) const;

  // --- the "Tagged Characters" list
  bool open_tagged_list(int s);
  void build_tagged_rows();
  bool list_click(const FrameContext& ctx, float px, float py);
  void draw_list(const FrameContext& ctx);
  bool list_open = false;
  bool one_line = true;
  float list_x = 0.0f;
  float list_y = 0.0f;
  int list_w = kMinSize;
  int list_h = kMinSize;
  std::vector<std::string> list_lines;
  std::vector<std::uint32_t> list_ids;

 private:
  int strip_width() const;
  bool watched_as_own(std::uint32_t entity) const;
  void draw_window(const FrameContext& ctx, WatchWindow& window);
  void draw_state_looks(present::Framebuffer& fb, int s, const WatchWindow& window) const;
  std::int64_t top_hit(const FrameContext& ctx, float px, float py, int& region) const;
  void raise(std::size_t index);

  core::World& world_;
  const AppAssets& assets_;
  const WorldFacts& facts_;
  int last_w_ = -1;
  int last_h_ = -1;
  double clock_ = 0.0;
  double double_click_time_ = 0.5;
  double double_click_block_ = 2.0;
  double release_window_end_ = -1.0;
  double block_end_ = -1.0;
  bool button_down_ = false;
  bool double_click_ = false;
  bool right_held_ = false;
};

}  // namespace vyr::game::ui
