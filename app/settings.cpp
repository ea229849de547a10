/*
 * Keeps settings as an ordered list of text pairs, read from a key=value file when the object is
 * made. Lookups search that list and turn text into numbers only on request. set changes memory
 * alone, while set_int and set_string also rewrite the whole file. The registry import adds keys
 * that are not there yet, and the mixer functions store their four values through the same calls.
 */
#include "app/settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/registry.h"

namespace vyr::game {

namespace {

constexpr std::string_view kHeader1 = "# Marrowdale settings (original registry value names,";
constexpr std::string_view kHeader2 = "# HKLM\\SOFTWARE\\Fernwick\\Ostrevane)";
constexpr std::string_view kRegistryKey = "SOFTWARE\\Fernwick\\Ostrevane";
constexpr std::string_view kMultiplayerPrefix = "DEFAULT_MULTIPLAYER_";
constexpr std::size_t kImportNameChars = 255;
constexpr std::size_t kImportDataBytes = 512;

// The blanks are listed by hand, so the locale has no say and the bytes of UTF-8 letters are not
// taken for blanks.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool holds_line_feed(std::string_view text) { return text.find('\n') != std::string_view::npos; }

// A key that would read as a comment line gets one blank in front of it;
// loading trims it away again.
bool needs_leading_blank(std::string_view key) { return key[0] == '#' || key[0] == ';'; }

}  // namespace

std::string trim_ascii(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && is_blank(text[b])) ++b;
  while (e > b && is_blank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

// Each rule guards the way back from the file: an equals sign would end the key early, a line feed
// would split the line, and outer blanks would be trimmed off. Blanks inside a key are fine. The
// empty test comes first because front() and back() need a character.
bool Settings::valid_key(std::string_view key) {
  return !key.empty() && !is_blank(key.front()) && !is_blank(key.back()) &&
         key.find('=') == std::string_view::npos && !holds_line_feed(key);
}

bool Settings::valid_value(std::string_view value) { return !holds_line_feed(value); }

Settings::Settings(std::filesystem::path file) : path(std::move(file)) {
  // Only a regular file is read: a FIFO in its place would block start-up.
  const auto bytes = platform::read_whole_file(path);
  if (!bytes) return;
  existed = true;
  load_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void Settings::load_text(std::string_view text) {
  // An editor may have put a byte-order mark in front of the first key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // For "A=1", a line feed and "B=2", end is 3 and four characters go, leaving "B=2". A last
    // line without a line feed takes all the rest, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // The first equals sign splits the line, so "NAME = a=b" gives the key "NAME" and the value
    // "a=b". When a key comes twice, the later value wins in the earlier one's place.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = trim_ascii(line.substr(0, eq));
    if (key.empty()) continue;
    set(key, trim_ascii(line.substr(eq + 1)));
  }
}

const std::string* Settings::find(std::string_view key) const {
  for (const auto& [k, v] : entries) {
    if (k == key) return &v;
  }
  return nullptr;
}

// The whole value must be a number: "12abc" gives the fallback, not 12. Numbers out of range are
// clamped, so 3000000000 gives 2147483647; strtoll stops at its own limits, so even longer ones
// clamp too.
std::int32_t Settings::get_int(std::string_view key, std::int32_t fallback) const {
  const std::string* value = find(key);
  if (!value || value->empty()) return fallback;
  const char* begin = value->c_str();
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(begin, &end, 10);
  if (end == begin || *end != '\0') return fallback;
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(n);
}

// A key stored with an empty value gives the empty text here, while get_int would give the
// fallback.
std::string Settings::get_string(std::string_view key, std::string_view fallback) const {
  const std::string* value = find(key);
  return value ? *value : std::string(fallback);
}

bool Settings::set(std::string_view key, std::string_view value) {
  if (!valid_key(key) || !valid_value(value)) return false;
  for (auto& [k, v] : entries) {
    if (k == key) {
      v.assign(value);
      return true;
    }
  }
  entries.emplace_back(std::string(key), std::string(value));
  return true;
}

// A refused key or value skips the save. False can also mean that the write failed, and then the
// new value still stands in memory.
bool Settings::set_int(std::string_view key, std::int32_t value) {
  return set(key, std::to_string(value)) && save();
}

bool Settings::set_string(std::string_view key, std::string_view value) { return set(key, value) && save(); }

bool Settings::save() const {
  if (path.has_parent_path()) {
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the result of the write below
    // tells the caller.
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  return platform::write_file_atomic(path, std::string_view(file_text()));
}

std::string Settings::file_text() const {
  std::string text;
  text.append(kHeader1).append("\n").append(kHeader2).append("\n");
  for (const auto& [k, v] : entries) {
    if (needs_leading_blank(k)) text.append(" ");
    text.append(k).append("=").append(v).append("\n");
  }
  return text;
}

bool Settings::add_imported(std::string_view name, std::string_view value) {
  if (name.size() >= kMultiplayerPrefix.size() && name.starts_with(kMultiplayerPrefix)) return false;
  if (find(name)) return false;
  return set(name, value);
}

std::int32_t Settings::import_registry() {
  const auto values = platform::read_registry_key(platform::RegistryHive::LocalMachine, kRegistryKey);
  if (!values) return 0;
  std::int32_t count = 0;
  for (const auto& v : *values) {
    if (v.name.size() > kImportNameChars || v.data.size() > kImportDataBytes) continue;
    std::string text;
    if (v.type == platform::kRegDword) {
      if (v.data.size() < 4) continue;
      // The lowest byte comes first: C8 00 00 00 gives 200, and four FF bytes give -1 after the
      // signed cast. Each byte is widened before its shift so the top one cannot run into an int's
      // sign bit.
      const std::uint32_t bits = static_cast<std::uint32_t>(v.data[0]) | (static_cast<std::uint32_t>(v.data[1]) << 8) |
                                 (static_cast<std::uint32_t>(v.data[2]) << 16) |
                                 (static_cast<std::uint32_t>(v.data[3]) << 24);
      text = std::to_string(static_cast<std::int32_t>(bits));
    } else if (v.type == platform::kRegString) {
      text.assign(v.data.begin(), v.data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(v.data.size(), 511)));
      const auto nul = text.find('\0');
      if (nul != std::string::npos) text.resize(nul);
    } else {
      continue;
    }
    if (add_imported(v.name, text)) ++count;
  }
  // One save covers the whole batch, and none is made when nothing was added.
  if (count > 0) save();
  return count;
}

MixerSettings load_mixer_settings(Settings& settings) {
  // This one key stands for the group: without it all four defaults are written, even over mixer
  // values already there.
  if (!settings.find("MIXER_SFX_VOLUME")) {
    settings.set_int("MIXER_SFX_VOLUME", 200);
    settings.set_int("MIXER_CD_VOLUME", 100);
    settings.set_int("MIXER_SFX_MUTE", 0);
    settings.set_int("MIXER_CD_MUTE", 0);
  }
  MixerSettings m;
  // Only the low byte counts, so a stored 300 is read as 44 and -1 as 255.
  m.sfx_volume = settings.get_int("MIXER_SFX_VOLUME", 200) & 0xFF;
  m.cd_volume = settings.get_int("MIXER_CD_VOLUME", 100) & 0xFF;
  m.sfx_mute = (settings.get_int("MIXER_SFX_MUTE", 0) & 0xFF) != 0;
  m.cd_mute = (settings.get_int("MIXER_CD_MUTE", 0) & 0xFF) != 0;
  return m;
}

void save_mixer_settings(Settings& settings, const MixerSettings& mixer) {
  settings.set_int("MIXER_SFX_VOLUME", mixer.sfx_volume);
  settings.set_int("MIXER_CD_VOLUME", mixer.cd_volume);
  settings.set_int("MIXER_SFX_MUTE", mixer.sfx_mute ? 1 : 0);
  settings.set_int("MIXER_CD_MUTE", mixer.cd_mute ? 1 : 0);
}

}  // namespace vyr::game
