// Reading a QA script: the lines it keeps, the operands it reads and the
// step-count line of a load.
#include <gtest/gtest.h>

#include <sstream>

#include "app/qa_script.h"
#include "synth/temp_dir.h"
#include "tests/support/fifo.h"

namespace vyr::game {
namespace {

// An in-memory stream stands in for the script file, so these cases test the parser alone; opening
// real paths is the load test's job.
std::vector<QaStep> parse_text(const std::string& text) {
  std::istringstream in(text);
  return QaScript::parse(in);
}

// A row expects whole steps in script order: keyword code, two integers, then the word. An operand
// that is absent or unreadable is expected as 0 or an empty string.
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<QaStep> steps;
};

TEST(QaScriptParse, LinesAndOperands) {
  // Reading integers stops at the first bad token: "click 10 abc 20" gives 10 and 0, and the 20 is
  // never reached. The order keyword takes its first token as the word even if it is a number, so
  // "simorder 5 6" gives word "5" and first integer 6. A byte-order mark sticks to the first
  // keyword, so that whole line is dropped. The last row pins the keyword codes 0 to 22 by number;
  // reordering them fails here.
  const ParseCase cases[] = {
      {"empty", "", {}},
      {"comments and blanks", "\n   \n  # click 1 2\n#click 1 2\n\t\n", {}},
      {"case and near keywords", "Click 1 2\nclicks 1 2\nclick 1 2\n", {{kQaClick, 1, 2, ""}}},
      {"missing and bad integers", "click 10\nclick 10 abc 20\nclick 12,3\nrclick\nwait\n",
       {{kQaClick, 10, 0, ""}, {kQaClick, 10, 0, ""}, {kQaClick, 12, 0, ""}, {kQaRightClick, 0, 0, ""},
        {kQaWait, 0, 0, ""}}},
      {"signs", "pan -5 +7\nwaitweek -1\n", {{kQaPan, -5, 7, ""}, {kQaWaitWeek, -1, 0, ""}}},
      {"words", "type hello world\ntype hello_world\nkey f9\nshot a.png\n",
       {{kQaType, 0, 0, "hello"}, {kQaType, 0, 0, "hello_world"}, {kQaKey, 0, 0, "f9"}, {kQaShot, 0, 0, "a.png"}}},
      {"simorder word first", "simorder bribe\nsimorder 5 6\nsimorder extort -1 -1\n",
       {{kQaSimOrder, 0, 0, "bribe"}, {kQaSimOrder, 6, 0, "5"}, {kQaSimOrder, -1, -1, "extort"}}},
      {"trailing words", "quit extra words\nstall 1000 ms\n", {{kQaQuit, 0, 0, ""}, {kQaStall, 1000, 0, ""}}},
      {"CR LF", "click 1 2\r\nkey f4\r\nquit\r\n", {{kQaClick, 1, 2, ""}, {kQaKey, 0, 0, "f4"}, {kQaQuit, 0, 0, ""}}},
      {"no last line feed", "up\ndown 3 4", {{kQaUp, 0, 0, ""}, {kQaDown, 3, 4, ""}}},
      {"byte-order mark", "\xEF\xBB\xBFwait 2\nwait 3\n", {{kQaWait, 3, 0, ""}}},
      // Beyond 32 bits a number reads 0, and so does the rest of its line.
      {"33 bits", "click 8589934592 5\nclick 2147483647 -2147483648\n",
       {{kQaClick, 0, 0, ""}, {kQaClick, 2147483647, -2147483647 - 1, ""}}},
      {"every keyword",
       "wait 1\nclick 1 2\nshot s\nmove 1 2\nquit\nwaitweek 1\ntype t\nkey k\nholdplaque\nrclick 1 2\ndown 1 2\nup\n"
       "clickent own\nstall 1\nsimorder w 1 2\nclickcell 1 2\nclickbiz known\nsimworks 1 2\nclickmap 1 2\nwheel 1\n"
       "dumpblock 1 2\ncamunit\npan 1 2\n",
       {{0, 1, 0, ""},  {1, 1, 2, ""},  {2, 0, 0, "s"},     {3, 1, 2, ""},  {4, 0, 0, ""},  {5, 1, 0, ""},
        {6, 0, 0, "t"}, {7, 0, 0, "k"}, {8, 0, 0, ""},      {9, 1, 2, ""},  {10, 1, 2, ""}, {11, 0, 0, ""},
        {12, 0, 0, "own"}, {13, 1, 0, ""}, {14, 1, 2, "w"}, {15, 1, 2, ""}, {16, 0, 0, "known"}, {17, 1, 2, ""},
        {18, 1, 2, ""}, {19, 1, 0, ""}, {20, 1, 2, ""},     {21, 0, 0, ""}, {22, 1, 2, ""}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse_text(c.text), c.steps);
  }
}

// A missing file, a directory and a pipe each load as zero steps, yet still print the count line
// with the path as given.
TEST(QaScriptLoad, CountsTheStepsAndNeverHangs) {
  test::TempDir dir;
  const std::string script = dir.write("s.txt", "wait 2\n# note\nquit\n").string();
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_TRUE(test::make_fifo(fifo));
  struct Case {
    std::string path;
    std::size_t steps;
  };
  const Case cases[] = {{script, 2}, {(dir.path() / "missing.txt").string(), 0}, {dir.path().string(), 0},
                        {fifo, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    QaScript qa;
    // A stale position from an earlier script; loading has to put it back to 0 even when the new
    // script yields no steps.
    qa.next = 5;
    testing::internal::CaptureStdout();
    // Opening a pipe for reading normally blocks until some writer opens it, so a plain open would
    // hang on the last case.
    EXPECT_TRUE(test::returns_without_a_writer(fifo, [&] { qa.load(c.path); }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[qa] script " + c.path + ": " + std::to_string(c.steps) + " steps\n");
    EXPECT_EQ(qa.steps.size(), c.steps);
    EXPECT_EQ(qa.next, 0u);
  }
}

}  // namespace
}  // namespace vyr::game
