#pragma once
// The once-a-day release check: the player's consent, the daily gate, one
// background request whose reply reaches the main thread through a shared
// state, the reading of the reply and the release remembered in settings.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/https_get.h"

namespace vyr::game {

class Settings;

// The hosting service the releases are published on.
inline constexpr std::string_view kReleaseServiceName = "GitHub";
inline constexpr std::string_view kReleaseApiHost = "api.github.com";
inline constexpr std::string_view kReleaseWebHost = "github.com";
inline constexpr std::string_view kReleaseMediaType = "application/vnd.github+json";
inline constexpr std::string_view kReleaseQueryPath = "/repos/pellwin/Marrowdale/releases/latest";
inline constexpr std::string_view kReleaseProjectPath = "/pellwin/Marrowdale/releases/";
inline constexpr int kReleaseTimeoutMs = 5000;
inline constexpr std::size_t kReleaseBodyCap = 262144;
inline constexpr std::int64_t kReleaseCheckInterval = 86400;

// "https://" + web host + the project's releases path.
std::string release_page_prefix();

class UpdateChecker {
 public:
  using Reply = platform::HttpsReply;

  // Shared by the checker and its worker; the worker writes reply, then done.
  struct Pending {
    std::mutex mutex;
    bool done = false;
    Reply reply;
  };

  struct Deps {
    std::function<std::int64_t()> now;
    std::function<Reply()> fetch;
    std::function<void(std::function<void()>)> spawn;
  };

  struct Release {
    std::string tag;
    std::string url;
  };

  UpdateChecker(Settings& settings, std::string version, Deps deps);

  // The system clock, the release query and a detached thread per job.
  static Deps system_deps(const std::string& version);

  // 0 never asked, 2 on, 1 off.
  int mode() const;
  void set_enabled(bool on);
  // Starts a check when on, idle and a day has passed since the last one.
  bool maybe_start();
  // Takes a finished reply, if any, and remembers the release it names.
  void poll();
  // The remembered release when it is newer than the running version.
  std::optional<Release> stored_release() const;
  static std::optional<Release> parse_release(std::int32_t status, std::string_view body);

  bool in_flight() const { return pending != nullptr; }

  Settings* settings = nullptr;
  std::string version;
  Deps deps;
  std::shared_ptr<Pending> pending;
};

// The string value of a member of the top-level JSON object; a forgiving
// scan, not a full parser. Nested members never match.
std::optional<std::string> json_string_field(std::string_view json, std::string_view name);
// Reads the string literal whose opening quote is at pos; pos ends past
// what was read.
bool json_parse_string(std::string_view text, std::size_t& pos, std::string& out);
// "v1.2.3": an optional v, 1 to 4 dot-separated components of 1 to 6 digits.
std::optional<std::vector<std::uint32_t>> parse_version(std::string_view text);
// Whether a is strictly newer than b; false when either does not parse.
bool version_newer(std::string_view a, std::string_view b);
// The address when it is a plain page under the project's releases, else
// the latest-release page.
std::string release_page_url(std::string_view url);

}  // namespace vyr::game
