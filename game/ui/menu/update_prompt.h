#pragma once
// The front end's face of the release check: the consent question, asked
// once, and the two-line banner under the menu's title line while a newer
// release is known; a click on the banner opens the release page.
#include <array>
#include <optional>
#include <string>

#include "game/frontend/update_checker.h"
#include "game/ui/widgets.h"

namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {
struct AppAssets;
struct AppConfig;
struct FrameContext;
}  // namespace vyr::game

namespace vyr::game::ui {

// The environment variable whose release tag replaces the check by a canned
// reply without any network use.
inline constexpr const char* kUpdateStageVariable = "VYR_UPDATE_CHECK_STAGE";

// Button codes of the question.
inline constexpr int kUpdateYesCode = 408;
inline constexpr int kUpdateNoCode = 409;

// The consent question's text.
std::string update_question_text();
// "Marrowdale 9.9 is available -", "click for the release page".
std::array<std::string, 2> release_banner_lines(const UpdateChecker::Release& release);
// Line i under the menu's title (0 the title itself) in frame pixels.
WidgetRect banner_line_rect(const AppAssets& assets, int frame_w, int frame_h, int line, const std::string& text);
// The real dependencies with a canned reply naming `tag` and a job run at
// once on the calling thread.
UpdateChecker::Deps staged_deps(const std::string& tag);

class UpdatePrompt {
 public:
  UpdatePrompt(Settings& settings, const AppAssets& assets, const AppConfig& config);

  // Once per menu frame, before the menu sees the input; active while the
  // menu shows its main page and no fade runs. The shown question takes the
  // whole input.
  void handle_input(const FrameContext& ctx, platform::InputFrame& input, bool active);
  // After the menu's own drawing; the banner only while `banner` is set.
  void draw(const FrameContext& ctx, bool banner) const;

  void make_checker(Settings& settings, const AppConfig& config);
  void ask(int design_w, int design_h);
  void layout_question(int design_w, int design_h);
  void draw_button(const FrameContext& ctx, int frame, int x, int y) const;

  const AppAssets& assets;
  std::optional<UpdateChecker> checker;
  bool staged = false;
  bool shown = false;
  bool asked = false;
  int pressed_code = 0;
  bool pressing = false;
  int box_x = 0;
  int box_y = 0;
  int box_w = 264;
  int box_h = 0;
  int yes_x = 4;
  int no_x = 0;
  int buttons_y = 0;

 private:
  // The question's code under a frame point: 0 outside, 400 the close box,
  // 408 / 409 the buttons, 9 elsewhere in the client, or the frame's region.
  int classify(int ui_scale, float px, float py) const;
  void answer(bool yes);

  // The design size the question was laid out for.
  int layout_w_ = -1;
  int layout_h_ = -1;
};

}  // namespace vyr::game::ui
