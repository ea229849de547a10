#pragma once
// The framed box "Do you really want to quit?" with a confirm and a cancel
// button, raised with Ctrl+Q while a game runs, and the one- or two-line
// caption banner near the bottom of the game screen. The dialog sits in
// the top slots of the layer stack but takes no click there: the
// application drives its input once a frame while it is open.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/screen.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

// Regions of QuitDialogWindow::hit besides the frame's.
inline constexpr int kHitConfirm = 408;
inline constexpr int kHitCancel = 409;

// Frames of "Graphics/Buttons.spr": each button and its pressed look.
inline constexpr int kConfirmButtonFrame = 6;
inline constexpr int kConfirmPressedFrame = 7;
inline constexpr int kCancelButtonFrame = 8;
inline constexpr int kCancelPressedFrame = 9;

inline constexpr std::string_view kQuitMessage = "Do you really want to quit?";

// Whether the Buttons picture `frame` is opaque at (x, y) within it; without
// the Buttons art a 55 x 30 box stands in for every button.
bool dialog_button_hit(const AppAssets& assets, int frame, int x, int y);

class QuitDialogWindow : public Screen {
 public:
  explicit QuitDialogWindow(const AppAssets& assets);

  // Opens the dialog and lays it out; a second open changes nothing.
  void open();
  // Closes it and drops a press or drag under way.
  void close();
  // When open: closes it and runs the confirm callback.
  void answer();
  bool is_open() const { return open_; }

  // Per frame while open: presses, drags and releases.
  void update(const FrameContext& ctx, const platform::InputFrame& input);
  // Follows the frame size (in design pixels) while open.
  void layout(const FrameContext& ctx) override;
  void draw(const FrameContext& ctx) override;
  int hover(const FrameContext& ctx, float x, float y) override;
  // The region at the pointer: the frame's, or kHitConfirm / kHitCancel over
  // a button's opaque pixels in the client; 0 while closed.
  int hit(int s, float px, float py) const;

  // Leaves the running game for the menu.
  std::function<void()> on_confirm;

  // Outer top-left and client size, design pixels.
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // The buttons' x and their row's y within the client.
  int confirm_x = 0;
  int cancel_x = 0;
  int button_row_y = 0;

  int view_width = 640;  // the frame in design pixels
  int view_height = 480;
  int pressed = 0;  // kHitConfirm or kHitCancel while that button is held down
  bool pressing = false;
  bool dragging = false;
  int anchor_x = 0;  // design pixels, the last pointer position of a drag
  int anchor_y = 0;

 private:
  void relayout();
  // Line height the layout counts in: the font's, 15 without one (or when
  // the font claims none).
  int line_height() const;

  const AppAssets* assets_;
  bool open_ = false;
  std::vector<std::string> lines_;
};

// The banner: the text's first line and, after a newline, its second, each
// cut to 49 characters and "..." when longer than 52; laid out in the
// page space of the frame. Without a font only the box is drawn.
void draw_caption_box(present::Framebuffer& fb, const present::Font* font, std::string_view text);

}  // namespace vyr::game::ui
