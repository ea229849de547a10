#pragma once
// The last step of every pass: the finished frame is darkened by the screen
// fade, shown, and written out as the screenshot the player (F12) or the
// command line (--shot-after) asked for.
#include <filesystem>
#include <optional>

namespace vyr::core {
class World;
}
namespace vyr::platform {
class Platform;
struct InputFrame;
}  // namespace vyr::platform
namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {

struct AppConfig;
class QaScript;
class ScreenSwitch;

inline constexpr const char* kShotFileName = "ostrevane_shot.png";

// What present_frame works with; run fills it once per pass.
struct PresentContext {
  ScreenSwitch* screen_switch = nullptr;
  present::Framebuffer* frame = nullptr;
  platform::Platform* platform = nullptr;
  const int* mode = nullptr;
  // Game time of the current session for --shot-after, and whether its one
  // timed shot was taken; both cleared when a session starts.
  double* shot_clock = nullptr;
  bool* shot_taken = nullptr;
  double dt = 0.0;
  const AppConfig* config = nullptr;
  const platform::InputFrame* input = nullptr;
  const core::World* world = nullptr;
  // The QA script runner and the loop's running flag that its end clears.
  QaScript* qa = nullptr;
  bool* running = nullptr;
};

// Where screenshots go: the temporary folder's "ostrevane_shot.png".
std::filesystem::path shot_path();

// Encodes the frame as a PNG and writes it to path without following a link
// there; false, with nothing printed, when that fails.
bool write_shot(const std::filesystem::path& path, const present::Framebuffer& frame);

// After the present: the QA script's pending screenshot is written (its
// line only when it was) and, in such a pass, a script whose steps have all
// run ends the loop.
void qa_after_present(QaScript& qa, const present::Framebuffer& frame, bool& running);

// menu_frame: a menu pass (true) or a game pass, street or book (false).
void present_frame(const PresentContext& ctx, bool menu_frame);

}  // namespace vyr::game
