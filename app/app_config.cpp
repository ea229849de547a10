/*
 * Turns the program's arguments into an AppConfig and answers questions about the result.
 * parse_command_line walks the arguments once: a few options with rules of their own are matched
 * by hand, the rest through the kOptions table, whose member pointers say which field to write.
 * Integer, seed and time-step texts have separate parsers, which differ in how they treat bad
 * input. The interactive and dump tests read the filled fields, so they mean something only after
 * parsing. The page key of a menu dump is kept as text and decoded by parse_start_screen.
 */
#include "app/app_config.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/game_root.h"

namespace vyr::game {

// parse_command_line replaces this default when --game-root comes with a value; otherwise it
// stands.
AppConfig::AppConfig() : game_root(default_game_root()) {}

// Help topic 0 is a real topic, so dump_help is tested by its sign and -1 means not asked. An
// automation option added to AppConfig has to be listed here too, or a run that uses it still
// counts as interactive.
bool AppConfig::interactive_run() const {
  return dump_frame.empty() && dump_menu.empty() && dump_portraits.empty() && dump_clipboard.empty() &&
         dump_citygen.empty() && qa_script.empty() && dump_help < 0 && !autoplay && !new_game && !(fixed_dt > 0) &&
         frames <= 0 && shot_after <= 0;
}

bool AppConfig::is_interactive() const { return interactive_run() && !another_instance; }

// This is not the negation of interactive_run: new_game, shot_after and fixed_dt make a run
// non-interactive there but do not count here.
bool AppConfig::has_dump_option() const {
  return !dump_frame.empty() || !dump_menu.empty() || !dump_clipboard.empty() || !dump_portraits.empty() ||
         !dump_citygen.empty() || !qa_script.empty() || dump_help >= 0 || autoplay || frames > 0;
}

namespace {

// A whole base-10 integer, clamped to 32 bits; nothing when the text is not one.
std::optional<std::int32_t> parse_int(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text, &end, 10);
  // Text left over after the digits refuses the whole value, so "12x" fails just as "" does.
  // strtoll saturates at its own limits, so a number too long even for 64 bits still reaches the
  // clamps below and gives 2147483647 or its negative counterpart.
  if (end == text || *end != '\0') return std::nullopt;
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(n);
}

// The 32-bit unsigned conversion without checks: text without digits gives
// 0, a negative number wraps, anything beyond 32 bits gives the largest value.
std::uint32_t parse_seed(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  // The sign is taken off by hand so that the digits are range-checked as a magnitude before it is
  // applied. "-1" becomes 0 - 1 in 32 bits, 4294967295, while "12x" gives 12 because trailing text
  // is not looked at.
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // strtoull would skip a blank or accept a second sign here, so "--5" has to stop at this test to
  // give 0.
  if (*text < '0' || *text > '9') return 0;
  errno = 0;
  const unsigned long long magnitude = std::strtoull(text, nullptr, 10);
  if (errno == ERANGE || magnitude > UINT32_MAX) return UINT32_MAX;
  const auto m = static_cast<std::uint32_t>(magnitude);
  return negative ? static_cast<std::uint32_t>(0u - m) : m;
}

enum class Kind { kFlag, kText, kInt };

// One of the three member pointers is set, the one that matches kind. parse_command_line picks the
// pointer by kind without a null check, so build entries with the three helpers below.
struct Option {
  const char* name;
  Kind kind;
  std::uint8_t AppConfig::*flag = nullptr;
  std::string AppConfig::*text = nullptr;
  std::int32_t AppConfig::*integer = nullptr;
};

constexpr Option flag(const char* n, std::uint8_t AppConfig::*f) { return {n, Kind::kFlag, f, nullptr, nullptr}; }
constexpr Option text(const char* n, std::string AppConfig::*t) { return {n, Kind::kText, nullptr, t, nullptr}; }
constexpr Option integer(const char* n, std::int32_t AppConfig::*i) { return {n, Kind::kInt, nullptr, nullptr, i}; }

// The options whose value needs nothing beyond the common rules; --game-root,
// --width, --height, --dump-help, --ai, --zoom, --seed and --fixed-dt have
// their own handling below.
const Option kOptions[] = {
    text("--scene", &AppConfig::scene),
    integer("--frames", &AppConfig::frames),
    text("--dump-frame", &AppConfig::dump_frame),
    integer("--sim-ticks", &AppConfig::sim_ticks),
    integer("--focus-col", &AppConfig::focus_col),
    integer("--focus-row", &AppConfig::focus_row),
    text("--dump-menu", &AppConfig::dump_menu),
    text("--menu-page", &AppConfig::menu_page),
    text("--dump-portraits", &AppConfig::dump_portraits),
    text("--dump-clipboard", &AppConfig::dump_clipboard),
    flag("--autoplay", &AppConfig::autoplay),
    integer("--speed", &AppConfig::speed),
    integer("--shot-after", &AppConfig::shot_after),
    flag("--cutaway", &AppConfig::cutaway),
    flag("--no-hud", &AppConfig::no_hud),
    integer("--popup-col", &AppConfig::popup_col),
    integer("--popup-row", &AppConfig::popup_row),
    integer("--popup-racket", &AppConfig::popup_racket),
    integer("--popup-level", &AppConfig::popup_level),
    flag("--popup-rate", &AppConfig::popup_rate),
    text("--qa-script", &AppConfig::qa_script),
    flag("--new-game", &AppConfig::new_game),
    integer("--map-w", &AppConfig::map_w),
    integer("--map-h", &AppConfig::map_h),
    text("--dump-citygen", &AppConfig::dump_citygen),
};

}  // namespace

bool parse_command_line(AppConfig& config, int argc, const char* const* argv) {
  bool game_root_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only peeked at: a branch that uses the value steps i itself. A flag leaves it alone, so the
    // argument after --autoplay is read as an option of its own.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--fixed-dt") {
      const char* shown = value ? value : "";
      config.fixed_dt = parse_fixed_dt(shown);
      if (config.fixed_dt > 0) {
        std::printf("[app] --fixed-dt: QA fixed-step clock, %.9f s per frame\n", config.fixed_dt);
      } else {
        std::fprintf(stderr, "[app] --fixed-dt '%s' ignored (want seconds in (0,1] or N/D, e.g. 1/60)\n", shown);
      }
      if (value) ++i;
      continue;
    }
    if (arg == "--width" || arg == "--height") {
      // The size counts as given even when the number is missing or bad, in which case the earlier
      // width or height stays.
      config.size_given = 1;
      if (!value) continue;
      ++i;
      if (const auto n = parse_int(value)) (arg == "--width" ? config.width : config.height) = *n;
      continue;
    }
    if (arg == "--game-root" || arg == "--dump-help" || arg == "--ai" || arg == "--zoom" || arg == "--seed") {
      if (!value) {
        // Without a topic number the option goes back to -1, which the tests above read as not
        // asked.
        if (arg == "--dump-help") config.dump_help = -1;
        continue;
      }
      ++i;
      if (arg == "--game-root") {
        config.game_root = std::filesystem::path(value);
        game_root_given = true;
      } else if (arg == "--dump-help") {
        config.dump_help = parse_int(value).value_or(-1);
      } else if (arg == "--ai") {
        const std::string_view v = value;
        if (v == "passive") {
          config.ai = 0;
        } else if (v == "normal") {
          config.ai = 1;
        } else if (v == "aggressive") {
          config.ai = 2;
        } else {
          std::fprintf(stderr, "[app] --ai '%s' ignored (want passive|normal|aggressive)\n", value);
        }
      } else if (arg == "--zoom") {
        // Text that does not start with a number gives 0, and "nan" comes through as a NaN, which
        // draw_dump_frame keeps away from the camera.
        config.zoom = static_cast<float>(std::strtod(value, nullptr));
      } else {
        config.seed = parse_seed(value);
      }
      continue;
    }
    for (const Option& o : kOptions) {
      if (arg != o.name) continue;
      if (o.kind == Kind::kFlag) {
        config.*o.flag = 1;
      } else if (value) {
        // The value is consumed even when it is not an integer: "--frames abc" leaves frames
        // unchanged, and abc is not tried as an option.
        ++i;
        if (o.kind == Kind::kText) {
          config.*o.text = value;
        } else if (const auto n = parse_int(value)) {
          config.*o.integer = *n;
        }
      }
      break;
    }
  }
  return game_root_given;
}

double parse_fixed_dt(std::string_view text) {
  if (text.empty()) return 0.0;
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  const char* begin = copy.c_str();
  const char* stop = begin + copy.size();
  char* end = nullptr;
  double value = std::strtod(begin, &end);
  // For "1/60" the first strtod stops at the slash with 1 and the second reads 60, giving
  // 0.016666667. The second number must end exactly at stop, so "1/60s" is refused, and !(divisor
  // > 0) turns away zero, negative and NaN divisors alike.
  if (*end == '/') {
    const char* second = end + 1;
    char* end2 = nullptr;
    const double divisor = std::strtod(second, &end2);
    if (end2 == second || end2 != stop || !(divisor > 0)) return 0.0;
    value /= divisor;
  } else if (end == begin || end != stop) {
    return 0.0;
  }
  // Comparisons with a NaN are false, so it ends as 0 like anything outside the range; "2/1"
  // parses but is refused here.
  return (value > 0 && value <= 1.0) ? value : 0.0;
}

StartScreen parse_start_screen(std::string_view text) {
  StartScreen s;
  if (text == "scenarios") {
    s.page = 1;
  } else if (text == "scenarios1") {
    s.page = 1;
    s.row = 0;
  } else if (text.starts_with("load")) {
    s.page = 2;
    if (text.size() > 4) {
      // A single character gives the row: "load3" means 3, "load12" means 1, and a non-digit lands
      // on 0 or 9 by its character code. Plain "load" leaves the row at -1.
      const int row = static_cast<unsigned char>(text[4]) - '0';
      s.row = row < 0 ? 0 : (row > 9 ? 9 : row);
    }
  } else if (text == "hof") {
    s.page = 3;
  } else if (text == "hof2") {
    s.page = 3;
    s.variant = 1;
  } else if (text == "newgame") {
    s.page = 4;
  } else if (text == "details") {
    s.page = 5;
  } else if (text == "options") {
    s.page = 6;
  } else if (text == "shortgame") {
    s.page = 7;
  } else if (text == "advanced") {
    s.page = 8;
  } else if (text == "tutorials") {
    s.page = 9;
  } else if (text == "tutorials1") {
    s.page = 9;
    s.row = 0;
  } else if (text.starts_with("briefing")) {
    s.page = 10;
    // "briefing7" gives tutorial 7. "briefing" alone gives 0 and not -1, because strtol returns 0
    // when it finds no digits. A long can be wider than 32 bits, hence the clamp.
    const std::string rest(text.substr(8));
    const long n = std::strtol(rest.c_str(), nullptr, 10);
    s.tutorial = n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(n));
  }
  return s;
}

void print_help_topic(const std::vector<std::string>& topics, std::int32_t index) {
  // The sign test comes before the cast, since a negative index would turn into a huge size_t. An
  // empty topic text gets the no-help line too.
  if (index >= 0 && static_cast<std::size_t>(index) < topics.size() && !topics[static_cast<std::size_t>(index)].empty()) {
    std::printf("[help] topic %d:\n%s\n", index, topics[static_cast<std::size_t>(index)].c_str());
  } else {
    std::printf("[help] topic %d: Sorry, No help available on this topic.\n", index);
  }
}

const char* app_version() { return "1.3"; }

}  // namespace vyr::game
