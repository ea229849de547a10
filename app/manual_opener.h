#pragma once
// F9 opens the game's manual, a PDF in the game folder, with the system's
// viewer. Automated runs do everything but the opening and keep the address
// instead, so a test can check it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {

class InputActions;
namespace ui {
struct UiState;
}

enum ManualStatus : std::int32_t {
  kManualOpened = 0,
  kManualStaged = 1,
  kManualIgnored = 2,
  kManualNotFound = 3,
  kManualOpenFailed = 4,
};

struct ManualResult {
  std::int32_t status = kManualIgnored;
  std::string url;
  std::string banner;    // for the player: only when not found or not opened
  std::string log_line;  // for standard error; empty when ignored
};

struct ManualLookup {
  std::filesystem::path path;
  std::uint8_t found = 0;
  std::vector<std::string> tried;
};

// The file:// address of a UTF-8 path, in the Windows style (drive letters,
// "\\?\" and UNC prefixes) or the POSIX one.
std::string file_url(const std::string& path, bool windows_style);

// VYR_MANUAL_STAGE is exactly "1": an automated run may really open it.
bool manual_stage_env();

inline constexpr double kManualBannerSeconds = 4.0;
inline constexpr std::uint8_t kManualAction = 62;

class ManualOpener {
 public:
  using Opener = std::function<bool(const std::string& url, std::string& error)>;

  ManualOpener(bool may_open, Opener opener);

  ManualResult open_manual(const std::filesystem::path& game_root, double now_seconds, bool run_log_active);
  static ManualLookup find_manual(const std::filesystem::path& game_root);
  // In the menu: its name field takes typed text; in the game: the book's
  // save-name edit does.
  static bool manual_key_blocked(bool menu_showing, std::int32_t menu_text_field, const ui::UiState& ui);
  static bool manual_key_wanted(const InputActions& actions, bool blocked);

  std::uint8_t may_open = 0;
  Opener opener;
  std::uint8_t has_last = 0;
  double last_press = 0.0;
  std::vector<std::string> staged;
  std::int32_t opens = 0;
};

// The frame loop's F9: when the frame holds it and it is wanted, one press
// (its log line on standard error); F9 leaves the frame's keys either way.
// Returns the banner to show, empty for none.
std::string manual_key_pass(ManualOpener& opener, platform::InputFrame& input, bool menu_showing,
                            std::int32_t menu_text_field, const ui::UiState& ui, const std::filesystem::path& game_root,
                            double now_seconds, bool run_log_active);

}  // namespace vyr::game
