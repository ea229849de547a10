#pragma once
// The frame round the whole street view: a title bar naming the place under
// the pointer, a strip of function buttons under it, five message buttons at
// its right end and a help mode in which the next click explains what was
// clicked instead of doing it. The strip decides nothing about the game:
// every button calls one of the sixteen callbacks the application installs.
// Also the view-filter and button-state helpers the application and the
// book's map page share.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/screen.h"
#include "game/ui/window_frame.h"

namespace vyr::core {
class World;
}
namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

// One slot per strip button's action, in this order; an empty slot is
// skipped. on_filter, on_map_alt and on_plan_alt are not called by the strip
// itself (the application and the map page use them).
struct WorldStripCallbacks {
  std::function<void()> on_pause;             // 100
  std::function<void()> on_home;              // 105
  std::function<void(int)> on_filter;         // a view filter bit
  std::function<void()> on_rotate;            // 108
  std::function<void()> on_toggle_view;       // 109
  std::function<bool(int)> is_lit;            // lit state of 100, 108, 109
  std::function<void()> on_rooftop;           // 103
  std::function<void()> on_map_alt;
  std::function<void()> on_city_plan;         // 102
  std::function<void()> on_plan_alt;
  std::function<void()> on_tagged;            // 106
  std::function<void()> on_close_watches;     // 107
  std::function<int(int)> group_frame;        // icon frame of message button i (0..4), negative none
  std::function<void(int)> on_group;          // 408..412
  std::function<void()> on_close;             // the close box
  std::function<bool(int)> is_unavailable;    // the unavailable mark of 106
};

class WorldStripWindow final : public Screen {
 public:
  // Design geometry.
  static constexpr int kStripTop = kTitleBarHeight;
  static constexpr int kStripHeight = 24;
  static constexpr int kStripBottom = kStripTop + kStripHeight;  // the last row, included
  static constexpr int kButtonWidth = kStripButtonWidth;
  static constexpr int kStripWidth = 12 * kButtonWidth;
  static constexpr int kGroupLeftInset = 136;   // the message group, from the right edge
  static constexpr int kGroupRightInset = 16;
  // Button ids.
  static constexpr int kPause = 100;
  static constexpr int kHelp = 101;
  static constexpr int kCityPlan = 102;
  static constexpr int kRooftop = 103;
  static constexpr int kNoHelpButton = 104;
  static constexpr int kHome = 105;
  static constexpr int kTagged = 106;
  static constexpr int kCloseWatches = 107;
  static constexpr int kRotate = 108;
  static constexpr int kToggleView = 109;
  static constexpr int kGroupFirst = 408;
  static constexpr int kGroupLast = 412;
  // The help topic of a click off the buttons.
  static constexpr int kOffButtonTopic = 501;
  // WindowIcons frames.
  static constexpr std::size_t kMinIconFrames = 30;
  static constexpr std::size_t kMinGroupFrames = 62;
  static constexpr int kLeftPieceFrame = 0;
  static constexpr int kGroupBackFrame = 5;
  static constexpr int kFillerFrame = 8;
  static constexpr int kUnavailableFrame = 78;
  static constexpr int kOverlayFrameOffset = 91;  // button id - this
  // Help panel, design pixels.
  static constexpr int kHelpX = 100;
  static constexpr int kHelpY = 100;
  static constexpr int kHelpW = 300;
  static constexpr int kHelpH = 200;
  static constexpr int kHelpTextX = 110;
  static constexpr int kHelpLineWidth = 280;
  static constexpr int kHelpBottom = 295;
  static constexpr std::uint32_t kHelpFill = 0xffa0c4d4u;
  static constexpr int kHelpAlpha = 248;
  static constexpr std::uint32_t kHelpOutline = 0xff1e3a4au;
  static constexpr double kCaptionDwell = 0.4;
  static constexpr int kCaptionTop = 60;

  WorldStripWindow(const AppAssets& assets, WorldStripCallbacks callbacks, bool* help_mode);

  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  bool click(const FrameContext& ctx, float x, float y) override;

  // The button under a frame point: 100 + k on the strip, 408..412 on the
  // message group (which is tested first), 0 elsewhere.
  static int strip_hit(int s, int frame_w, float px, float py);
  // The message group's ids, else the frame region (window_frame.h).
  static int hit(int s, int frame_w, int frame_h, float px, float py);
  // Every frame: the pointer, whether the hover overlay may show, and the
  // caption's dwell on the button under the pointer.
  void track_hover(float x, float y, bool allowed, int s, int frame_w, double dt);

  // The help topic of a button (501 off the buttons), -1 for none.
  static int help_topic(int id);
  // The tooltip entry of a strip button, -1 for none.
  static int caption_entry(int id);

  // The help panel's lines of a text, refilled to the panel's width and cut
  // where the panel ends.
  std::vector<std::string> help_lines(std::string_view text, int s) const;

  bool visible = false;
  float pointer_x = -1.0f;
  float pointer_y = -1.0f;
  bool hover_allowed = false;
  int caption_id = 0;
  double dwell = 0.0;
  bool clicked = false;
  std::string help_text;
  std::string title;
  bool passive = false;

 private:
  bool help_on() const { return help_mode_ != nullptr && *help_mode_; }
  void run_action(int id);
  void draw_button_overlay(present::Framebuffer& fb, int s, int id) const;
  void draw_unavailable_mark(present::Framebuffer& fb, int s, int id) const;
  void draw_help_panel(present::Framebuffer& fb, int s) const;
  void draw_caption(present::Framebuffer& fb, int s) const;
  int help_line_step(int s) const;

  const AppAssets& assets_;
  WorldStripCallbacks callbacks_;
  bool* help_mode_;
};

// The view-filter bit of a strip button (108..117), -1 for other ids.
int strip_filter_bit(int id);
// Flips a bit of a view's flag word; bit 0 clears bits 3..11.
int toggle_bits(int word, int bit);
// Whether a strip button is marked unavailable for gang g: 109 without a
// lieutenant, 106 without a lieutenant, accountant or lawyer.
bool strip_button_unavailable(const core::World& world, int gang, int id);

}  // namespace vyr::game::ui
