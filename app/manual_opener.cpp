/*
 * Turns an F9 press into at most one attempt to open the manual. manual_key_pass takes the key out
 * of the frame, and ManualOpener looks for the file, builds its address and opens or stages it.
 * The result carries a banner for the player and a line for the log. The time of the last press is
 * kept in the opener between frames to hold back quick repeats.
 */
#include "app/manual_opener.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/input/input_actions.h"
#include "game/ui/book/save_slots.h"
#include "game/ui/ui_state.h"
#include "platform/data_path.h"
#include "platform/input/input_frame.h"
#include "platform/open_url.h"

namespace vyr::game {

namespace {

// Tried in this order; the first that resolves to a regular file wins.
constexpr const char* kManualNames[] = {"Manual.pdf", "manual.pdf", "Manual.PDF"};
constexpr std::size_t kStageBuffer = 8;
// The address takes the form of the system's own paths.
#ifdef _WIN32
constexpr bool kWindowsPaths = true;
#else
constexpr bool kWindowsPaths = false;
#endif

// Plain ASCII ranges keep the locale out of it. Bytes from 0x80 up pass unescaped in the Windows
// style only; in the POSIX style the UTF-8 pair C3 A9 becomes %C3%A9.
bool url_safe(unsigned char c, bool windows_style) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c == '-' || c == '.' || c == '/' || c == '_' || c == '~') return true;
  return windows_style && c >= 0x80;
}

}  // namespace

std::string file_url(const std::string& path, bool windows_style) {
  std::string url = "file://";
  std::string p = path;
  if (windows_style) {
    // Slashes are unified first, so the prefix tests below need only one spelling.
    for (char& c : p) {
      if (c == '\\') c = '/';
    }
    // Must be tested before the shorter //?/ prefix, which would match these paths too and leave
    // UNC/ in the address.
    if (p.rfind("//?/UNC/", 0) == 0) {
      p = "//" + p.substr(8);
    } else if (p.rfind("//?/", 0) == 0) {
      p = p.substr(4);
    }
    if (p.rfind("//", 0) == 0) {
      // What follows is the host name; its two slashes are already in the url.
      p = p.substr(2);
    } else {
      url += '/';
      if (p.size() >= 2 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') {
        // The drive goes in directly because url_safe rejects the colon, which would come out as
        // %3A.
        url.append(p, 0, 2);
        p = p.substr(2);
      }
    }
  } else if (p.empty() || p[0] != '/') {
    url += '/';
  }
  static const char kHex[] = "0123456789ABCDEF";
  for (const char ch : p) {
    // Unsigned, since a negative char would give a wrong kHex index. A space, 0x20, splits into 2
    // and 0 and becomes %20.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (url_safe(c, windows_style)) {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

bool manual_stage_env() {
  const char* v = std::getenv("VYR_MANUAL_STAGE");
  if (v == nullptr || std::strlen(v) >= kStageBuffer) return false;
  return std::strcmp(v, "1") == 0;
}

ManualOpener::ManualOpener(bool may_open_, Opener opener_)
    : may_open(may_open_ ? 1 : 0), opener(std::move(opener_)) {
  // open_manual calls the opener without a test, so an empty one is replaced here.
  if (!opener) opener = [](const std::string& url, std::string& error) { return platform::open_file_url(url, error); };
}

ManualLookup ManualOpener::find_manual(const std::filesystem::path& game_root) {
  namespace fs = std::filesystem;
  ManualLookup out;
  for (const char* name : kManualNames) {
    out.tried.push_back((game_root / name).string());
    const auto resolved = resolve_data_path(game_root, name);
    if (!resolved) continue;
    std::error_code ec;
    // symlink_status does not follow links, so a resolved path that is itself a symbolic link is
    // passed over, as is a directory or a path whose status cannot be read.
    if (!fs::is_regular_file(fs::symlink_status(*resolved, ec))) continue;
    fs::path absolute = fs::absolute(*resolved, ec);
    if (ec) absolute = *resolved;
    out.path = absolute.lexically_normal();
    out.found = 1;
    break;
  }
  return out;
}

ManualResult ManualOpener::open_manual(const std::filesystem::path& game_root, double now_seconds,
                                       bool run_log_active) {
  ManualResult r;
  // After a press at 10.0 one at 10.9 is ignored and one at 11.0 counts. An ignored press does not
  // move last_press, so a steady stream of presses still gets through once a second; a clock that
  // ran backwards also lets the press pass.
  if (has_last != 0 && now_seconds >= last_press && now_seconds < last_press + 1.0) return r;
  has_last = 1;
  last_press = now_seconds;
  const ManualLookup found = find_manual(game_root);
  if (found.found == 0) {
    r.status = kManualNotFound;
    r.banner = "NO MANUAL.PDF IN THE GAME FOLDER";
    r.log_line = "[manual] F9: no Manual.pdf in the game folder - tried ";
    for (std::size_t i = 0; i < found.tried.size(); ++i) {
      if (i > 0) r.log_line += ", ";
      r.log_line += found.tried[i];
    }
    r.log_line += " (names matched without case)";
    return r;
  }
  const std::string path = found.path.string();
  r.url = file_url(path, kWindowsPaths);
  if (may_open == 0) {
    r.status = kManualStaged;
    staged.push_back(r.url);
    r.log_line = "[manual] F9: would open " + r.url + " (guarded: tests, QA scripts, dumps and autoplay never open it)";
    return r;
  }
  // Counts attempts, failed ones included; staged addresses do not count.
  ++opens;
  std::string error;
  if (opener(r.url, error)) {
    r.status = kManualOpened;
    r.log_line = "[manual] F9: opened " + r.url;
    return r;
  }
  r.status = kManualOpenFailed;
  r.banner = "MANUAL.PDF COULD NOT BE OPENED";
  if (run_log_active) r.banner += "\nSEE LOG.TXT IN THE SAVES FOLDER";
  r.log_line = "[manual] F9: could not open " + path + " as " + r.url + ": " + (error.empty() ? "no reason given" : error);
  return r;
}

bool ManualOpener::manual_key_blocked(bool menu_showing, std::int32_t menu_text_field, const ui::UiState& ui) {
  // While the menu shows, it alone decides, and the state of the book is not consulted.
  if (menu_showing) return menu_text_field != 0;
  return ui.book_open && ui::book::save_name_editing(ui);
}

bool ManualOpener::manual_key_wanted(const InputActions& actions, bool blocked) {
  return !blocked && actions.count(kManualAction, kScreenAll) > 0;
}

std::string manual_key_pass(ManualOpener& opener, platform::InputFrame& input, bool menu_showing,
                            std::int32_t menu_text_field, const ui::UiState& ui, const std::filesystem::path& game_root,
                            double now_seconds, bool run_log_active) {
  constexpr auto kF9 = static_cast<std::uint8_t>(platform::Key::kF9);
  if (std::find(input.keys.begin(), input.keys.end(), kF9) == input.keys.end()) return {};
  std::string banner;
  const bool blocked = ManualOpener::manual_key_blocked(menu_showing, menu_text_field, ui);
  // The actions are built while F9 is still among the keys, so the erase below must stay after
  // this.
  if (ManualOpener::manual_key_wanted(InputActions::build(input), blocked)) {
    const ManualResult r = opener.open_manual(game_root, now_seconds, run_log_active);
    if (!r.log_line.empty()) {
      std::fprintf(stderr, "%s\n", r.log_line.c_str());
      std::fflush(stderr);
    }
    banner = r.banner;
  }
  input.keys.erase(std::remove(input.keys.begin(), input.keys.end(), kF9), input.keys.end());
  return banner;
}

}  // namespace vyr::game
