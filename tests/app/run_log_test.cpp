/*
 * Checks that the run log copies standard output and standard error to a file while still echoing
 * them to where they went before. Opening it redirects the process's own streams and works once
 * per process, so these cases run in a forked child inside a temporary folder. The parent then
 * compares the exit code, the echoed streams and the files left behind. The last test needs no
 * child: it covers the stage variable and the caption shown after a failed load.
 */
#include "app/run_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "synth/process.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

std::string read_text(const std::filesystem::path& p) {
  const auto bytes = test::read_file_bytes(p);
  return std::string(bytes.begin(), bytes.end());
}

TEST(RunLog, CopiesBothStreamsAndEchoesThemAfterRotatingTheOldLog) {
  test::TempDir dir;
  dir.write("log.txt", "previous run\n");
  dir.write("log.old.txt", "run before that\n");
  // A failed gtest check inside the child would not reach the parent, so each check returns its
  // own exit code, and the code tells which one failed.
  const auto r = test::run_forked(
      [] {
        // Without buffering the text enters the log's pipe at once, instead of sitting in stdio's
        // buffer past the shutdown.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        if (!RunLog::open(RunLog::path("."), "[log] header", 4194304)) return 10;
        if (!RunLog::active()) return 11;
        if (RunLog::open(RunLog::path("."), "again", 100)) return 12;  // one log per process
        std::printf("to stdout %d\n", 1);
        RunLog::shutdown();  // drains stdout's pipe before anything reaches stderr
        if (RunLog::active()) return 13;
        std::fprintf(stderr, "after shutdown\n");
        return 0;
      },
      dir.path());
  EXPECT_EQ(r.exit_code, 0);
  // Rotation keeps one old log: the previous log.txt replaces log.old.txt, and the older text is
  // gone.
  EXPECT_EQ(read_text(dir.path() / "log.old.txt"), "previous run\n");
  EXPECT_EQ(read_text(dir.path() / "log.txt"), "[log] header\nto stdout 1\n");
  EXPECT_EQ(r.out, "to stdout 1\n");
  EXPECT_EQ(r.err, "after shutdown\n");

  // A first run in a folder leaves no old log; standard error is copied too.
  test::TempDir fresh;
  const auto r2 = test::run_forked(
      [] {
        // An empty header writes nothing, not even a blank line, so the file starts with the first
        // output.
        if (!RunLog::open("log.txt", "", 4194304)) return 10;
        std::fprintf(stderr, "to stderr\n");
        return 0;  // the at-exit handler shuts the log down
      },
      fresh.path());
  EXPECT_EQ(r2.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(fresh.path() / "log.old.txt"));
  EXPECT_EQ(read_text(fresh.path() / "log.txt"), "to stderr\n");
  EXPECT_EQ(r2.err, "to stderr\n");
}

TEST(RunLog, StopsAtItsCapWithOneNoticeWhileTheEchoGoesOn) {
  test::TempDir dir;
  const auto r = test::run_forked(
      [] {
        // Printed by an at-exit handler that runs after the log's own: echo only.
        std::atexit([] { std::fputs("late\n", stdout); });
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        // The header and its line feed use 2 of the 40 bytes, which leaves room for 38 of the 40
        // digits. The notice is written on top of the cap, and "more" reaches the echo only.
        if (!RunLog::open("log.txt", "H", 40)) return 10;
        std::fputs("0123456789012345678901234567890123456789", stdout);
        std::fputs("more\n", stdout);
        return 0;
      },
      dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(read_text(dir.path() / "log.txt"),
            "H\n01234567890123456789012345678901234567"
            "\n[log] log.txt stopped at its size cap (40 bytes); later output is not kept\n");
  EXPECT_EQ(r.out, "0123456789012345678901234567890123456789more\nlate\n");
}

TEST(RunLog, StreamWithoutDescriptorIsStillLogged) {
  test::TempDir dir;
  const auto r = test::run_forked(
      [] {
        ::close(STDOUT_FILENO);
        // Descriptor 1 is already closed here, so there is nothing to echo to; opening must still
        // give stdout a way into the log.
        if (!RunLog::open("log.txt", "H", 4194304)) return 10;
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        std::fputs("nowhere but the log\n", stdout);
        return 0;
      },
      dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(read_text(dir.path() / "log.txt"), "H\nnowhere but the log\n");
  EXPECT_EQ(r.out, "");
}

TEST(RunLog, UnwritableLogFileLeavesTheStreamsAlone) {
  test::TempDir dir;
  const auto r = test::run_forked(
      [] {
        // The folder "missing" does not exist and is not created. Opening fails, and stdout must
        // still reach its old destination.
        if (RunLog::open("missing/log.txt", "H", 100)) return 10;
        if (RunLog::active()) return 11;
        std::fputs("plain\n", stdout);
        return 0;
      },
      dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "plain\n");
}

TEST(RunLog, StageVariableAndLoadFailureCaption) {
  // Only the exact text "1" turns the stage on; a leading zero, a trailing space or repeated
  // digits do not. The null row stands for an unset variable.
  const struct {
    const char* value;
    bool expected;
  } stages[] = {{"1", true}, {"01", false}, {"yes", false}, {"1 ", false}, {"", false}, {"11111111", false}, {nullptr, false}};
  for (const auto& s : stages) {
    test::ScopedEnv env("VYR_RUN_LOG_STAGE", s.value);
    EXPECT_EQ(run_log_stage_enabled(), s.expected) << (s.value ? s.value : "(unset)");
  }
  // The name is put in capitals. " FOLDER" follows "slot3" and the empty name but not "Week
  // 3.011", and an active log adds a line break and the pointer to log.txt.
  const struct {
    const char* name;
    bool active;
    const char* expected;
  } captions[] = {
      {"slot3", false, "LOAD FAILED - SLOT3 FOLDER COULD NOT BE READ"},
      {"slot3", true, "LOAD FAILED - SLOT3 FOLDER\nCOULD NOT BE READ - SEE LOG.TXT IN THE SAVES FOLDER"},
      {"Week 3.011", false, "LOAD FAILED - WEEK 3.011 COULD NOT BE READ"},
      {"", false, "LOAD FAILED -  FOLDER COULD NOT BE READ"},
  };
  for (const auto& c : captions) EXPECT_EQ(load_failure_caption(c.name, c.active), c.expected);
}

}  // namespace
}  // namespace vyr::game
