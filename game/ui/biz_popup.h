#pragma once
// The business pop-up: the floating window over the street that names a
// clicked building, says who runs it and what it earns, and offers the
// player's business actions on it (open or close its trade, collect
// protection, shut it down, sell it, raid it, sack its manager, set the
// manager's wage). Every action is one player command; the window itself
// changes nothing in the world. Its hover caption is drawn by a separate
// layer, BizCaptionWindow.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_refs.h"
#include "game/ui/screen.h"

namespace vyr::assets {
struct Sprite;
}
namespace vyr::core {
struct Cell;
struct Entity;
}
namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game::ui {

class UiCues;
class WorldFacts;
struct ColouredLine;

// The window's layout for the shown cell, in design pixels.
struct BizPopupLayout {
  bool show_buttons = false;
  bool show_person = false;
  int row_height = 0;
  int person_text_x = 4;
  int text_top = 22;
  int line_count = 0;
  int panel_y = 0;
  int height = 148;
};

class BizPopupWindow final : public Screen {
 public:
  enum Mode : std::int32_t {
    normal = 1,
    confirm_shutdown = 2,
    confirm_sale = 3,
    wage_edit = 4,
    confirm_sack = 5,
  };
  // The portrait of a person by his tag + 1, or null.
  using PortraitSource = std::function<const assets::Sprite*(unsigned)>;

  // Button ids.
  static constexpr int kToggle = 100;
  static constexpr int kCollection = 101;
  static constexpr int kShutdown = 102;
  static constexpr int kSale = 103;
  static constexpr int kSack = 408;
  static constexpr int kRaid = 409;
  static constexpr int kWage = 410;
  // Design sizes.
  static constexpr int kClientWidth = 224;
  static constexpr int kOuterWidth = kClientWidth + 8;
  static constexpr int kMinHeight = 148;
  static constexpr float kFirstX = 12.0f;
  static constexpr float kFirstY = 58.0f;
  static constexpr int kTopRow = 34;  // frame pixels at every scale
  static constexpr int kMinWage = 1;
  static constexpr int kMaxWage = 999;
  static constexpr int kDefaultWage = 24;
  static constexpr double kCaptionDelay = 0.4;
  static constexpr double kRepeatDelay = 0.3;
  // Order kinds of the two order buttons.
  static constexpr std::uint8_t kCollectionOrder = 7;
  static constexpr std::uint8_t kRaidOrder = 21;

  struct ManagerLine {
    std::string text;
    int palette = 0;
  };

  BizPopupWindow(const AppRefs& refs, const WorldFacts& facts, UiCues& cues, PortraitSource portraits,
                 const std::vector<std::uint64_t>& units, const std::int32_t& unit_cursor);

  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  bool click(const FrameContext& ctx, float x, float y) override;

  BizPopupLayout measure(const PopupCell& site) const;
  // The window's title: the caption's, a name for the kind of place, or
  // "Unknown" for a place the player does not know.
  std::string title(const PopupCell& site) const;
  ManagerLine manager_line(const PopupCell& site) const;
  // Follows the pointer while the title is dragged with the button held.
  void drag_to(const platform::InputFrame& input);
  // Moves the wage while a step button stays held.
  void repeat_step(const platform::InputFrame& input, double dt, const FrameContext& ctx, bool blocked);
  int button_at(const PopupCell& site, float x, float y, int s) const;
  bool strip_button_hit(int i, float px, float py, float left, float row_y, int s) const;
  void track_hover(int id, double dt);
  void draw_caption(const FrameContext& ctx) const;
  // Gives the manager the edited wage.
  void set_wage_row(const PopupCell& site);
  // Sends the player's unit to the building with an order of that kind.
  void issue_order(const PopupCell& site, std::uint8_t kind, const std::string& name);
  // A new site: normal mode with no message and no question.
  void reset_for_site();

  float x = -1.0f;
  float y = -1.0f;
  bool dragging = false;
  float drag_dx = 0.0f;
  float drag_dy = 0.0f;
  Mode mode = normal;
  std::int32_t wage = kDefaultWage;
  double repeat_time = 0.0;
  std::int32_t repeat_step_dir = 0;
  std::string message;
  std::string question;
  std::int32_t hovered_id = 0;
  double dwell = 0.0;
  int line_height = 16;

 private:
  // The layout with the description's lines it was measured with.
  BizPopupLayout measure_with(const PopupCell& site, std::vector<ColouredLine>& lines) const;
  const core::Cell* building(const PopupCell& site) const;
  bool place_known(const PopupCell& site, const core::Cell* b) const;
  bool raid_possible(const core::Cell* b) const;
  bool player_controls(const core::Cell* b) const;
  int row_state(int k, const PopupCell& site, const core::Cell* b) const;
  const core::Entity* shown_manager(const core::Cell* b) const;
  bool placed() const { return x >= 0.0f; }
  bool inside(const BizPopupLayout& lay, int s, float px, float py) const;
  void clamp_position(const BizPopupLayout& lay, int s, int frame_w, int frame_h);
  void click_buttons(const PopupCell& site, const BizPopupLayout& lay, int s, float px, float py);
  void click_confirmation(PopupCell& site, const BizPopupLayout& lay, int s, float px, float py);

  const AppRefs& refs_;
  const WorldFacts& facts_;
  UiCues& cues_;
  PortraitSource portraits_;
  const std::vector<std::uint64_t>& units_;
  const std::int32_t& unit_cursor_;
};

// The caption layer: its draw is the pop-up's caption.
class BizCaptionWindow final : public Screen {
 public:
  explicit BizCaptionWindow(const BizPopupWindow& popup) : popup_(popup) {}
  void draw(const FrameContext& ctx) override { popup_.draw_caption(ctx); }

 private:
  const BizPopupWindow& popup_;
};

}  // namespace vyr::game::ui
