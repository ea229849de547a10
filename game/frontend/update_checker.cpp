/*
 * Asks the release service for the latest release, only while the setting is on and spaced by a
 * check interval, and keeps the answer in the settings. maybe_start records the time and spawns a
 * job that fills a shared Pending block under its mutex. poll collects the finished reply, has
 * parse_release check it and stores tag and page. stored_release works from the settings alone, so
 * it can offer a release without a new request.
 */
#include "game/frontend/update_checker.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>
#include <utility>

#include "app/settings.h"
#include "core/text/utf8.h"

namespace vyr::game {
namespace {

constexpr const char* kKeyEnabled = "UpdateCheck";
constexpr const char* kKeyLast = "UpdateCheckLast";
constexpr const char* kKeyTag = "UpdateCheckTag";
constexpr const char* kKeyUrl = "UpdateCheckUrl";

bool json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skip_space(std::string_view t, std::size_t& i) {
  while (i < t.size() && json_space(t[i])) ++i;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at i; -1 when fewer are left or one is not hex.
int read_hex4(std::string_view t, std::size_t i) {
  if (i + 4 > t.size()) return -1;
  int v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int d = hex_value(t[i + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The leading decimal number of a stored time (optional blanks and sign);
// 0 when the text does not start with one. A digit run too long for 64 bits
// saturates, so it reads as a time far in the future (or past).
std::int64_t leading_seconds(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r' || t[i] == '\f' || t[i] == '\v')) {
    ++i;
  }
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::int64_t v = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    const int d = t[i] - '0';
    // The test is v * 10 + d > kMax, rearranged so that it cannot overflow itself. Once at kMax, v
    // stays there, and its negative still fits.
    v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
  }
  return negative ? -v : v;
}

bool url_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '%' || c == '+' ||
         c == '-' || c == '.' || c == '/' || c == ':' || c == '_' || c == '~';
}

}  // namespace

std::string release_page_prefix() {
  return "https://" + std::string(kReleaseWebHost) + std::string(kReleaseProjectPath);
}

// pos must stand on the opening quote and moves past the closing one only on success. out is
// cleared in either case and may hold partial text after a failure.
bool json_parse_string(std::string_view t, std::size_t& pos, std::string& out) {
  out.clear();
  if (pos >= t.size() || t[pos] != '"') return false;
  std::size_t i = pos + 1;
  while (i < t.size()) {
    // Plain bytes are copied as one run up to the next quote or backslash.
    std::size_t stop = i;
    while (stop < t.size() && t[stop] != '"' && t[stop] != '\\') ++stop;
    if (stop == t.size()) return false;
    out.append(t.data() + i, stop - i);
    i = stop;
    if (t[i] == '"') {
      pos = i + 1;
      return true;
    }
    if (i + 1 >= t.size()) return false;
    const char e = t[i + 1];
    switch (e) {
      case '"': case '\\': case '/': out += e; i += 2; continue;
      case 'b': out += '\b'; i += 2; continue;
      case 'f': out += '\f'; i += 2; continue;
      case 'n': out += '\n'; i += 2; continue;
      case 'r': out += '\r'; i += 2; continue;
      case 't': out += '\t'; i += 2; continue;
      case 'u': break;
      default: return false;
    }
    const int cp = read_hex4(t, i + 2);
    if (cp < 0) return false;
    i += 6;
    if (cp >= 0xd800 && cp <= 0xdbff) {
      // A high surrogate needs a low one right behind it: d83d followed by de00 gives 0x10000 +
      // (0x3d << 10) + 0x200 = 0x1f600. Otherwise it becomes a question mark and what follows is
      // read on its own.
      const int low = i + 1 < t.size() && t[i] == '\\' && t[i + 1] == 'u' ? read_hex4(t, i + 2) : -1;
      if (low >= 0xdc00 && low <= 0xdfff) {
        core::append_utf8(out, 0x10000u + ((static_cast<std::uint32_t>(cp) - 0xd800u) << 10) +
                             (static_cast<std::uint32_t>(low) - 0xdc00u));
        i += 6;
      } else {
        out += '?';
      }
    } else if (cp >= 0xdc00 && cp <= 0xdfff) {
      out += '?';
    } else {
      core::append_utf8(out, static_cast<std::uint32_t>(cp));
    }
  }
  return false;
}

// Finds a string member of the outermost object by a flat scan: brackets only move depth, and
// numbers and literals are stepped over byte by byte. The first matching name decides, and a value
// that is not a string gives nothing.
std::optional<std::string> json_string_field(std::string_view t, std::string_view name) {
  std::size_t i = 0;
  skip_space(t, i);
  if (i >= t.size() || t[i] != '{') return std::nullopt;
  ++i;
  int depth = 1;
  bool expect_name = true;
  std::string text;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '{' || c == '[') {
      ++depth;
      ++i;
    } else if (c == '}' || c == ']') {
      if (--depth <= 0) return std::nullopt;
      ++i;
    } else if (c == ',') {
      if (depth == 1) expect_name = true;
      ++i;
    } else if (c == '"') {
      // Strings at every depth are consumed whole, so brackets and commas inside them cannot
      // disturb depth or expect_name.
      if (!json_parse_string(t, i, text)) return std::nullopt;
      if (depth != 1 || !expect_name) continue;
      skip_space(t, i);
      if (i >= t.size() || t[i] != ':') return std::nullopt;
      ++i;
      if (text != name) {
        // Until the next comma a string at this depth is a value: in
        // {"a":"tag_name","tag_name":"v2"} the first "tag_name" is passed over and v2 is returned.
        expect_name = false;
        continue;
      }
      skip_space(t, i);
      if (i >= t.size() || t[i] != '"') return std::nullopt;
      if (!json_parse_string(t, i, text)) return std::nullopt;
      return text;
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

// Accepts one to four dot-separated numbers after an optional v: v1.2.3 gives 1, 2, 3, while "1.",
// "1.2-beta" and five parts give nothing. The limit of six digits keeps each part within 32 bits.
std::optional<std::vector<std::uint32_t>> parse_version(std::string_view t) {
  if (!t.empty() && (t.front() == 'v' || t.front() == 'V')) t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::vector<std::uint32_t> parts;
  std::size_t i = 0;
  while (true) {
    std::uint32_t v = 0;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      if (++digits > 6) return std::nullopt;
      v = v * 10 + static_cast<std::uint32_t>(t[i++] - '0');
    }
    if (digits == 0 || parts.size() == 4) return std::nullopt;
    parts.push_back(v);
    if (i == t.size()) return parts;
    if (t[i] != '.') return std::nullopt;
    ++i;
  }
}

// Compares numbers, not text, with missing parts as 0: 1.10 is newer than 1.9, and 1.2 equals
// 1.2.0. If either side does not parse, the answer is false.
bool version_newer(std::string_view a, std::string_view b) {
  const auto va = parse_version(a);
  const auto vb = parse_version(b);
  if (!va || !vb) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::uint32_t x = k < va->size() ? (*va)[k] : 0;
    const std::uint32_t y = k < vb->size() ? (*vb)[k] : 0;
    if (x != y) return x > y;
  }
  return false;
}

// Returns url only if it starts with the prefix, is longer than it, stays under 512 bytes and
// consists of url_char characters, which leave out blanks, '?', '#' and '@'. Anything else becomes
// the latest page, so the result begins with the prefix for any input.
std::string release_page_url(std::string_view url) {
  const std::string prefix = release_page_prefix();
  bool plain = url.size() > prefix.size() && url.size() < 512 && url.substr(0, prefix.size()) == prefix;
  for (std::size_t i = 0; plain && i < url.size(); ++i) plain = url_char(url[i]);
  return plain ? std::string(url) : prefix + "latest";
}

UpdateChecker::UpdateChecker(Settings& settings_, std::string version_, Deps deps_)
    : settings(&settings_), version(std::move(version_)), deps(std::move(deps_)) {}

UpdateChecker::Deps UpdateChecker::system_deps(const std::string& version) {
  // libcurl's global set-up is not thread-safe: done here, on the main
  // thread, before any worker can start.
  platform::https_global_init();
  Deps d;
  d.now = [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  const std::string agent = "Marrowdale/" + version;
  d.fetch = [agent] {
    return platform::https_get(std::string(kReleaseApiHost), std::string(kReleaseQueryPath), agent,
                               std::string(kReleaseMediaType), kReleaseTimeoutMs, kReleaseBodyCap);
  };
  d.spawn = [](std::function<void()> job) { std::thread(std::move(job)).detach(); };
  return d;
}

// Gives 0 when the key is absent, 2 when its value is 1, and 1 for any other value. Requests and
// stored_release need 2.
int UpdateChecker::mode() const {
  if (settings->find(kKeyEnabled) == nullptr) return 0;
  return settings->get_int(kKeyEnabled, 0) == 1 ? 2 : 1;
}

// Switching on tries a check at once, still subject to the interval. Switching off does not cancel
// a running request: poll still stores its answer, but stored_release withholds it.
void UpdateChecker::set_enabled(bool on) {
  settings->set_int(kKeyEnabled, on ? 1 : 0);
  std::printf("[update] update check %s\n", on ? "on" : "off");
  if (on) maybe_start();
}

bool UpdateChecker::maybe_start() {
  if (mode() != 2 || pending || !deps.now || !deps.spawn) return false;
  const std::int64_t now = deps.now();
  const std::int64_t last = leading_seconds(settings->get_string(kKeyLast, ""));
  // A missing or unreadable time reads as 0, and a time ahead of the clock is disregarded, so
  // neither can hold the check back.
  if (last > 0 && last <= now && now - last < kReleaseCheckInterval) return false;
  // Written before the request, so that a failed one also waits a day.
  settings->set_string(kKeyLast, std::to_string(now));
  pending = std::make_shared<Pending>();
  // The job holds its own reference and its own fetch: it touches nothing
  // of the checker, which may be gone before it ends.
  deps.spawn([state = pending, fetch = deps.fetch] {
    // The fetch runs before the lock is taken, so poll never waits for the network.
    Reply reply = fetch ? fetch() : Reply{};
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->reply = std::move(reply);
    state->done = true;
  });
  return true;
}

void UpdateChecker::poll() {
  if (!pending) return;
  Reply reply;
  {
    const std::lock_guard<std::mutex> lock(pending->mutex);
    if (!pending->done) return;
    reply = std::move(pending->reply);
  }
  // Must follow the unlock at the end of the block above: this may be the last reference, and a
  // mutex must not be destroyed while locked. It also lets maybe_start run again.
  pending.reset();
  const std::string service(kReleaseServiceName);
  if (!reply.ok) {
    std::printf("[update] no answer from %s (offline?)\n", service.c_str());
    return;
  }
  const std::optional<Release> release = parse_release(reply.status, reply.body);
  if (!release) {
    std::printf("[update] %s answered %ld without a release tag\n", service.c_str(), static_cast<long>(reply.status));
    return;
  }
  settings->set_string(kKeyTag, release->tag);
  settings->set_string(kKeyUrl, release->url);
  std::printf("[update] latest release %s (running %s)%s\n", release->tag.c_str(), version.c_str(),
              version_newer(release->tag, version) ? " - newer" : "");
}

std::optional<UpdateChecker::Release> UpdateChecker::stored_release() const {
  if (mode() != 2) return std::nullopt;
  const std::string tag = settings->get_string(kKeyTag, "");
  // Compared with the running version on each call, so the offer ends once that version has caught
  // up. A true result also means tag is not empty, which front() below relies on.
  if (!version_newer(tag, version)) return std::nullopt;
  Release r;
  r.tag = tag.front() == 'v' || tag.front() == 'V' ? tag.substr(1) : tag;
  r.url = release_page_url(settings->get_string(kKeyUrl, ""));
  return r;
}

std::optional<UpdateChecker::Release> UpdateChecker::parse_release(std::int32_t status, std::string_view body) {
  if (status != 200) return std::nullopt;
  std::optional<std::string> tag = json_string_field(body, "tag_name");
  if (!tag || !parse_version(*tag)) return std::nullopt;
  Release r;
  r.tag = std::move(*tag);
  // A missing address is no failure: the empty text falls back to the latest page.
  r.url = release_page_url(json_string_field(body, "html_url").value_or(""));
  return r;
}

}  // namespace vyr::game
