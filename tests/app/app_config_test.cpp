/*
 * Pins down how command-line text becomes an AppConfig, down to the exact messages, and how the
 * start page and help topic values are read. The command-line tests go through parse, which runs
 * the real parser on a fresh config and keeps both output streams beside it. Most tests are tables
 * of cases walked by one loop, so a new rule usually needs just a new row. Many rows record edge
 * behaviour, such as which bad values are ignored silently, so a change in the parser that looks
 * harmless can show up here.
 */
#include "app/app_config.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace vyr::game {
namespace {

// All that one parser run leaves behind. The config starts from its defaults, so a field that no
// option touched still shows its default value.
struct Parsed {
  AppConfig config;
  bool game_root_given = false;
  std::string out;
  std::string err;
};

Parsed parse(std::vector<const char*> args) {
  // The parser gets a normal argv, with the program name in front, so the cases list only the
  // options.
  args.insert(args.begin(), "marrowdale");
  Parsed p;
  // Both captures must start before the parser runs and be collected afterwards, or its messages
  // would go to the test log and out and err would stay empty.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  p.game_root_given = parse_command_line(p.config, static_cast<int>(args.size()), args.data());
  p.out = testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

// An expected 0 stands for rejected input. The upper limit belongs to the range: "1" and "2/2"
// pass while "1.0000001" fails. A leading blank is accepted, but a trailing blank or letter is
// not, and a fraction needs both parts and a positive divisor.
TEST(ParseFixedDt, AcceptsSecondsAndFractionsInZeroToOne) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1/60", 1.0 / 60}, {"0.02", 0.02}, {"1", 1.0},    {"2/2", 1.0},   {" 0.5", 0.5}, {"1e-3", 0.001},
      {"2", 0},           {"0", 0},       {"-1/60", 0},  {"1/0", 0},     {"1/", 0},     {"1/60x", 0},
      {"abc", 0},         {"", 0},        {"0.5 ", 0},   {"nan", 0},     {"inf", 0},    {"1/-60", 0},
      {"/60", 0},         {"1.0000001", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(parse_fixed_dt(c.text), c.expected) << "'" << c.text << "'";
}

TEST(CommandLine, DefaultsAndEveryOption) {
  const AppConfig d;
  EXPECT_EQ(d.scene, "Scene1");
  EXPECT_EQ(d.width, 1280);
  EXPECT_EQ(d.height, 720);
  EXPECT_EQ(d.popup_level, 2);
  // Here and for dump_help -1 means not given, because 0 is a real value for both: the passive
  // level and the first help topic.
  EXPECT_EQ(d.ai, -1);
  EXPECT_EQ(d.dump_help, -1);
  EXPECT_EQ(d.map_w, 40);
  EXPECT_EQ(d.map_h, 32);
  EXPECT_FALSE(d.game_root.empty());
  EXPECT_TRUE(d.is_interactive());

  // The values differ from the defaults checked above, so an option that is not read cannot pass
  // unnoticed. Switches such as --autoplay stand between options with values, which also shows
  // that they do not consume the next argument.
  const auto p = parse({"--game-root", "/g", "--scene", "Scene7", "--width", "800", "--height", "600", "--frames",
                        "5", "--dump-frame", "f.png", "--sim-ticks", "30", "--focus-col", "3", "--focus-row", "4",
                        "--dump-menu", "m.png", "--menu-page", "hof", "--dump-portraits", "p", "--dump-help", "12",
                        "--dump-clipboard", "c.png", "--autoplay", "--speed", "3", "--shot-after", "9", "--ai",
                        "passive", "--zoom", "0.5", "--cutaway", "--no-hud", "--popup-col", "7", "--popup-row", "8",
                        "--popup-racket", "2", "--popup-level", "1", "--popup-rate", "--qa-script", "q.txt",
                        "--new-game", "--seed", "4294967295", "--map-w", "20", "--map-h", "16", "--dump-citygen",
                        "cg", "--fixed-dt", "0.25"});
  const AppConfig& c = p.config;
  EXPECT_TRUE(p.game_root_given);
  EXPECT_EQ(c.game_root, std::filesystem::path("/g"));
  EXPECT_EQ(c.scene, "Scene7");
  EXPECT_EQ(c.width, 800);
  EXPECT_EQ(c.height, 600);
  EXPECT_EQ(c.size_given, 1);
  EXPECT_EQ(c.frames, 5);
  EXPECT_EQ(c.dump_frame, "f.png");
  EXPECT_EQ(c.sim_ticks, 30);
  EXPECT_EQ(c.focus_col, 3);
  EXPECT_EQ(c.focus_row, 4);
  EXPECT_EQ(c.dump_menu, "m.png");
  EXPECT_EQ(c.menu_page, "hof");
  EXPECT_EQ(c.dump_portraits, "p");
  EXPECT_EQ(c.dump_help, 12);
  EXPECT_EQ(c.dump_clipboard, "c.png");
  EXPECT_EQ(c.autoplay, 1);
  EXPECT_EQ(c.speed, 3);
  EXPECT_EQ(c.shot_after, 9);
  // The names map to numbers: passive is 0 here, and the cases of the next test show normal as 1
  // and aggressive as 2.
  EXPECT_EQ(c.ai, 0);
  EXPECT_FLOAT_EQ(c.zoom, 0.5f);
  EXPECT_EQ(c.cutaway, 1);
  EXPECT_EQ(c.no_hud, 1);
  EXPECT_EQ(c.popup_col, 7);
  EXPECT_EQ(c.popup_row, 8);
  EXPECT_EQ(c.popup_racket, 2);
  EXPECT_EQ(c.popup_level, 1);
  EXPECT_EQ(c.popup_rate, 1);
  EXPECT_EQ(c.qa_script, "q.txt");
  EXPECT_EQ(c.new_game, 1);
  // The largest 32-bit unsigned value, which would not fit if the seed were read as a signed
  // 32-bit number.
  EXPECT_EQ(c.seed, 4294967295u);
  EXPECT_EQ(c.map_w, 20);
  EXPECT_EQ(c.map_h, 16);
  EXPECT_EQ(c.dump_citygen, "cg");
  EXPECT_DOUBLE_EQ(c.fixed_dt, 0.25);
  // An accepted step is announced on standard output with nine decimals; standard error must stay
  // empty for the whole line.
  EXPECT_EQ(p.out, "[app] --fixed-dt: QA fixed-step clock, 0.250000000 s per frame\n");
  EXPECT_EQ(p.err, "");
}

// Covers values that are absent, malformed or taken from the following option. The value is
// consumed even when it is bad: "--frames --dump-frame x.png" leaves dump_frame empty, and
// "--scene --width 640" names the scene "--width" and leaves the width at 1280.
TEST(CommandLine, MissingBadAndSwallowedValues) {
  const std::string ignored = " ignored (want seconds in (0,1] or N/D, e.g. 1/60)\n";
  // Bad values are not all treated alike. A rejected --fixed-dt resets an earlier 1/60 to 0, and a
  // repeated --dump-help without a value goes back to -1, while a rejected --ai keeps the earlier
  // normal (1) and an empty --width keeps the earlier 400.
  const struct {
    const char* name;
    std::vector<const char*> args;
    // Takes the whole result, so a case can check several fields, for instance that a bad width
    // leaves 1280 in place but still sets size_given.
    std::function<void(const Parsed&)> check;
    // Both texts default to empty, so a case that names no message also asserts that the parser
    // stays silent. A final --ai is silent in this way, whereas a final --fixed-dt complains about
    // an empty value.
    std::string out = "";
    std::string err = "";
  } cases[] = {
      {"bad width still marks the size", {"--width", "800x600"},
       [](const Parsed& p) { EXPECT_EQ(p.config.width, 1280); EXPECT_EQ(p.config.size_given, 1); }},
      {"width last", {"--width"},
       [](const Parsed& p) { EXPECT_EQ(p.config.width, 1280); EXPECT_EQ(p.config.size_given, 1); }},
      {"empty width", {"--width", "400", "--width", ""}, [](const Parsed& p) { EXPECT_EQ(p.config.width, 400); }},
      {"height clamps", {"--height", "99999999999"}, [](const Parsed& p) { EXPECT_EQ(p.config.height, INT32_MAX); }},
      {"value looks like an option", {"--frames", "--dump-frame", "x.png"},
       [](const Parsed& p) { EXPECT_EQ(p.config.frames, 0); EXPECT_EQ(p.config.dump_frame, ""); }},
      {"scene takes anything", {"--scene", "--width", "640"},
       [](const Parsed& p) { EXPECT_EQ(p.config.scene, "--width"); EXPECT_EQ(p.config.width, 1280); EXPECT_EQ(p.config.size_given, 0); }},
      {"unknown and wrong-case options", {"--WIDTH", "5", "-width", "6", "--widths", "7", "stray"},
       [](const Parsed& p) { EXPECT_EQ(p.config.width, 1280); EXPECT_EQ(p.config.size_given, 0); }},
      {"integers with blanks and signs", {"--speed", " 2", "--focus-col", "+3", "--focus-row", "4 "},
       [](const Parsed& p) { EXPECT_EQ(p.config.speed, 2); EXPECT_EQ(p.config.focus_col, 3); EXPECT_EQ(p.config.focus_row, -1); }},
      {"dump-help last", {"--dump-help", "3", "--dump-help"}, [](const Parsed& p) { EXPECT_EQ(p.config.dump_help, -1); }},
      {"dump-help bad", {"--dump-help", "x", "--width", "9"},
       [](const Parsed& p) { EXPECT_EQ(p.config.dump_help, -1); EXPECT_EQ(p.config.width, 9); }},
      {"fixed-dt rejected resets", {"--fixed-dt", "1/60", "--fixed-dt", "2"},
       [](const Parsed& p) { EXPECT_EQ(p.config.fixed_dt, 0.0); },
       "[app] --fixed-dt: QA fixed-step clock, 0.016666667 s per frame\n", "[app] --fixed-dt '2'" + ignored},
      {"fixed-dt last", {"--fixed-dt"}, [](const Parsed& p) { EXPECT_EQ(p.config.fixed_dt, 0.0); }, "",
       "[app] --fixed-dt ''" + ignored},
      {"ai wrong case", {"--ai", "normal", "--ai", "Aggressive"}, [](const Parsed& p) { EXPECT_EQ(p.config.ai, 1); },
       "", "[app] --ai 'Aggressive' ignored (want passive|normal|aggressive)\n"},
      {"ai aggressive", {"--ai", "aggressive"}, [](const Parsed& p) { EXPECT_EQ(p.config.ai, 2); }},
      {"ai last", {"--ai"}, [](const Parsed& p) { EXPECT_EQ(p.config.ai, -1); }},
      {"seed and zoom unchecked", {"--seed", "abc", "--zoom", "x"},
       [](const Parsed& p) { EXPECT_EQ(p.config.seed, 0u); EXPECT_EQ(p.config.zoom, 0.0f); }},
      {"seed wraps negatives", {"--seed", "-1"}, [](const Parsed& p) { EXPECT_EQ(p.config.seed, 4294967295u); }},
      {"seed saturates", {"--seed", "99999999999"}, [](const Parsed& p) { EXPECT_EQ(p.config.seed, 4294967295u); }},
      {"seed reads leading digits", {"--seed", " 42abc"}, [](const Parsed& p) { EXPECT_EQ(p.config.seed, 42u); }},
      {"empty game root counts as given", {"--game-root", ""},
       [](const Parsed& p) { EXPECT_TRUE(p.game_root_given); EXPECT_TRUE(p.config.game_root.empty()); }},
      {"game root last is not given", {"--game-root"},
       [](const Parsed& p) { EXPECT_FALSE(p.game_root_given); EXPECT_FALSE(p.config.game_root.empty()); }},
  };
  for (const auto& c : cases) {
    // Adds the case name to a failure, which is needed because the checks inside the lambdas
    // report only their own line.
    SCOPED_TRACE(c.name);
    const Parsed p = parse(c.args);
    c.check(p);
    EXPECT_EQ(p.out, c.out);
    EXPECT_EQ(p.err, c.err);
  }
}

// The three answers are not opposites of each other: --new-game, --shot-after and an accepted
// --fixed-dt give neither an interactive run nor a dump. A rejected "--fixed-dt 2" counts as not
// given, and "--dump-help 0" is a dump since only -1 means unset.
TEST(CommandLine, RunClassification) {
  const struct {
    std::vector<const char*> args;
    bool another;
    // A second instance turns off is_interactive but not interactive_run, as the first two rows
    // show with the same empty command line.
    bool interactive, interactive_run, dump;
  } cases[] = {
      {{}, false, true, true, false},
      {{}, true, false, true, false},
      {{"--new-game"}, false, false, false, false},
      {{"--fixed-dt", "1/60"}, false, false, false, false},
      {{"--fixed-dt", "2"}, false, true, true, false},
      {{"--shot-after", "3"}, false, false, false, false},
      {{"--frames", "1"}, false, false, false, true},
      {{"--autoplay"}, false, false, false, true},
      {{"--dump-help", "0"}, false, false, false, true},
      {{"--qa-script", "s"}, false, false, false, true},
      {{"--dump-citygen", "c"}, false, false, false, true},
      {{"--scene", "x", "--width", "5", "--ai", "normal"}, false, true, true, false},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.args);
    // Set by hand after parsing, because the cases vary it independently of their arguments.
    p.config.another_instance = c.another;
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(p.config.is_interactive(), c.interactive) << label;
    EXPECT_EQ(p.config.interactive_run(), c.interactive_run) << label;
    EXPECT_EQ(p.config.has_dump_option(), c.dump) << label;
  }
}

// Page 0 means that the text was not recognised, as for "Load3", where the case is wrong, and
// "scenarios2". The digit is read differently by page: "scenarios1" and "tutorials1" give row 0,
// "load3" gives row 3, "hof2" sets the variant to 1 and "briefing12" takes the whole number as the
// tutorial. After "load" a character that is no digit still yields a row, 9 for "loadgame" and 0
// for a blank.
TEST(StartScreen, PageValues) {
  const struct {
    const char* text;
    StartScreen expected;
  } cases[] = {
      {"scenarios", {1, -1, -1, -1}},  {"scenarios1", {1, 0, -1, -1}}, {"scenarios2", {0, -1, -1, -1}},
      {"load", {2, -1, -1, -1}},       {"load3", {2, 3, -1, -1}},      {"loadgame", {2, 9, -1, -1}},
      {"load ", {2, 0, -1, -1}},       {"hof", {3, -1, -1, -1}},       {"hof2", {3, -1, 1, -1}},
      {"newgame", {4, -1, -1, -1}},    {"details", {5, -1, -1, -1}},   {"options", {6, -1, -1, -1}},
      {"shortgame", {7, -1, -1, -1}},  {"advanced", {8, -1, -1, -1}},  {"tutorials", {9, -1, -1, -1}},
      {"tutorials1", {9, 0, -1, -1}},  {"briefing12", {10, -1, -1, 12}}, {"briefing", {10, -1, -1, 0}},
      {"briefingx", {10, -1, -1, 0}},  {"Load3", {0, -1, -1, -1}},     {"", {0, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    // The fields are compared one by one, so a failure names the one that differs along with the
    // page text.
    const StartScreen s = parse_start_screen(c.text);
    EXPECT_EQ(s.page, c.expected.page) << c.text;
    EXPECT_EQ(s.row, c.expected.row) << c.text;
    EXPECT_EQ(s.variant, c.expected.variant) << c.text;
    EXPECT_EQ(s.tutorial, c.expected.tutorial) << c.text;
  }
}

// An empty topic, an index past the end and a negative index share one answer, so the index has to
// be checked on both sides before the list is read. A found topic keeps its inner line breaks and
// gets one more at the end.
TEST(HelpTopic, PrintsTheTopicOrTheNoHelpLine) {
  const std::vector<std::string> topics = {"First\nline", "", "Third"};
  const struct {
    int index;
    const char* expected;
  } cases[] = {
      {0, "[help] topic 0:\nFirst\nline\n"},
      {2, "[help] topic 2:\nThird\n"},
      {1, "[help] topic 1: Sorry, No help available on this topic.\n"},
      {3, "[help] topic 3: Sorry, No help available on this topic.\n"},
      {-1, "[help] topic -1: Sorry, No help available on this topic.\n"},
  };
  for (const auto& c : cases) {
    // Captured anew for each case, so the output of one topic cannot run into the next comparison.
    testing::internal::CaptureStdout();
    print_help_topic(topics, c.index);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
  }
  // Compares the characters and not the pointers; the literal has to change together with the
  // version.
  EXPECT_STREQ(app_version(), "1.3");
}

}  // namespace
}  // namespace vyr::game
