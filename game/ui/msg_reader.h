#pragma once
// The message reader: the telegrams the world sends the player, kept in four
// categories of at most ten each and shown one at a time in a framed window
// with tabs that switch a category's alerts, toggles for the six message
// filters, buttons to page through the category, to move the street view to
// a message's place and to delete it. A new message raises an alert (the
// incoming-message cue and the slowest speed) unless its category's alerts
// or all alerts are off.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_refs.h"
#include "game/ui/screen.h"

namespace vyr::platform {
struct InputFrame;
}
namespace vyr::present {
struct Font;
struct Framebuffer;
}  // namespace vyr::present

namespace vyr::game {
class InputActions;
struct Camera;
}  // namespace vyr::game

namespace vyr::game::ui {

class UiCues;

class MsgReader final : public Screen {
 public:
  struct Entry {
    int id = 0;
    std::uint8_t kind = 0;
    std::string text;  // the telegram's message line
    std::string body;  // what the reader shows
    int column = -1;   // -1: the message has no place
    int row = 0;
    int week = 0;
    bool read = false;
    int world_id = 0;  // the telegram's id in the world, 0 for none

    bool has_place() const { return column >= 0; }
  };

  static constexpr int kCategories = 4;
  static constexpr int kPerCategory = 10;
  static constexpr int kOptionToggles = 6;
  // Design sizes.
  static constexpr int kClientWidth = 240;
  static constexpr int kOuterWidth = kClientWidth + 8;
  static constexpr int kInitialBodyHeight = 91;
  static constexpr int kButtonSize = 24;
  static constexpr int kFirstLeftInset = 300;  // first placed this far left of the right edge
  static constexpr int kFirstTop = 70;         // in frame pixels at every scale
  static constexpr double kBlinkMs = 5000.0;
  static constexpr double kFlipMs = 1000.0;
  // Widget ids.
  static constexpr int kTab = 100;     // + category
  static constexpr int kToggle = 104;  // + option flag
  static constexpr int kOldest = 408;
  static constexpr int kPrevious = 409;
  static constexpr int kNext = 410;
  static constexpr int kNewest = 411;
  static constexpr int kJump = 412;
  static constexpr int kDelete = 413;
  // Bottom button states.
  static constexpr int kNormal = 0;
  static constexpr int kPressed = 1;
  static constexpr int kDisabled = 2;
  // Art.
  static constexpr std::size_t kIconFrames = 88;
  static constexpr int kStripBackFrame = 81;
  static constexpr int kLitTabFrame = 49;     // + category
  static constexpr int kLitToggleFrame = 82;  // + option flag
  static constexpr std::size_t kButtonFrames = 14;
  // World-strip icon frames.
  static constexpr int kStripBlinkIcon = 49;  // + category
  static constexpr int kStripOffIcon = 57;    // + category
  static constexpr int kStripQuietIcon = 61;
  static constexpr int kStripAlertsIcon = 53;
  // Input actions of the category keys (F5 .. F8).
  static constexpr std::uint8_t kFirstCategoryAction = 15;

  MsgReader(const AppRefs& refs, UiCues& cues);

  static int category_of(std::uint8_t kind);
  static const char* category_title(int category);

  void post(std::uint8_t kind, std::string text, std::string body, int column, int row, bool no_cue, int world_id);
  void remove_at(int index);
  void open_at(int category);

  void layout(const FrameContext& ctx) override;
  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  bool click(const FrameContext& ctx, float x, float y) override;

  // Every street frame: lets go of a pressed bottom button (running it when
  // released over it) and moves the window while its title is dragged.
  void pointer(bool held, float px, float py);
  // F5 .. F8 open the reader on categories 0 .. 3; with Ctrl they move the
  // camera to the newest placed message of the category instead.
  void jump_key(const InputActions& actions, const platform::InputFrame& input, Camera& camera);
  // A secondary press on a world-strip category button moves the camera to
  // the newest placed message of that category, once per press.
  bool jump_button(int id, bool secondary_held, bool blocked, Camera& camera);
  void blink(double dt);
  // A new game's reader: no messages, and the window, its tabs and its
  // buttons as a fresh reader has them.
  void reset();
  int strip_icon(int k) const;

  // Wraps a body to width pixels at scale s, measuring with the font at
  // scale 1: colour markers (byte 2 and a palette index) are taken out,
  // indents (byte 1) and tabs (byte 9) stay in the lines. Fills colours
  // with each line's colour index (-1 for none) when given. Without a font
  // the whole text is one line.
  static std::vector<std::string> body_lines(const present::Font* font, std::string_view text, int width, float s,
                                             std::vector<int>* colours = nullptr);

  // 1-based position of the current message in the reading category (0 when
  // there is none) and the number of the category's messages.
  int position() const;
  int category_count() const;
  int button_state(int id) const;
  // The current entry, or null.
  const Entry* current_entry() const;
  int outer_height() const { return body_height + 73; }

  std::vector<Entry> entries;
  int next_id = 1;
  std::array<bool, kCategories> unread{};
  std::array<bool, kCategories> alerts_off{};
  bool quiet = false;
  double now = 0.0;
  std::array<double, kCategories> blink_until{};
  double next_flip = 0.0;
  bool blink_phase = false;
  bool open = false;
  float x = -1.0f;
  float y = -1.0f;
  bool dragging = false;
  float drag_dx = 0.0f;
  float drag_dy = 0.0f;
  int current = -1;
  int category = 0;
  int body_height = kInitialBodyHeight;
  int pressed = 0;
  bool held = false;
  float pointer_x = 0.0f;
  float pointer_y = 0.0f;
  int strip_latch = 0;
  // Set while the reader holds the pointer for a title drag or a pressed
  // bottom button; cleared in the frame the button is seen up.
  bool captured = false;

 private:
  void run_action(int id);
  void step(int direction);
  void delete_current();
  // Index of the oldest (or newest) entry of a category, -1 for none.
  int first_of(int cat) const;
  int last_of(int cat) const;
  int newest_placed(int cat) const;
  void centre_on(const Entry& e, Camera& camera) const;
  bool inside(float px, float py) const;
  void draw_tab_strip(present::Framebuffer& fb, int s) const;
  void draw_body(present::Framebuffer& fb, int s, const std::vector<std::string>& lines,
                 const std::vector<int>& colours) const;
  void draw_bottom_row(present::Framebuffer& fb, int s) const;

  const AppRefs& refs_;
  UiCues& cues_;
  Camera* camera_ = nullptr;  // the street camera of the last frame, for button 412
  int scale_ = 1;
};

}  // namespace vyr::game::ui
