/*
 * Crashes forked children on purpose and examines from outside what is left: the signal they died
 * of, their error output and the note in the folder named by TMPDIR. The handler must report the
 * crash and still let the process die of the original signal.
 */
#include "platform/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::platform {
namespace {

constexpr const char* kDump = "ostrevane_crash.dmp";

std::string read_text(const std::filesystem::path& p) {
  const auto bytes = test::read_file_bytes(p);
  return std::string(bytes.begin(), bytes.end());
}

// A real fault (not a raised signal), kept away from the sanitizers' own checks.
__attribute__((no_sanitize("undefined"))) void null_write() {
  // The volatile address keeps the compiler from seeing the bad pointer and dropping or changing
  // the write.
  volatile std::uintptr_t address = 16;
  volatile int* p = reinterpret_cast<volatile int*>(address);
  *p = 1;
}

TEST(CrashHandler, WritesANoteAndTheCrashLineThenDiesOfTheSignal) {
  const struct {
    int sig;
    const char* code;
    void (*crash)();
  } cases[] = {
      {SIGSEGV, "0x0000000B", null_write},
      {SIGABRT, "0x00000006", [] { std::abort(); }},
      {SIGFPE, "0x00000008", [] { ::raise(SIGFPE); }},
  };
  for (const auto& c : cases) {
    test::TempDir tmp;
    // A note left by an earlier crash is replaced, and loose modes tightened.
    tmp.write(kDump, std::string(10000, 'x'));
    std::filesystem::permissions(tmp.path() / kDump, std::filesystem::perms::all);
    // The handler is installed inside the child, so the test process keeps its own signal
    // handling.
    const auto r = test::run_forked(
        [&] {
          install_crash_handler(kDump);
          c.crash();
          return 0;
        },
        tmp.path(), {{"TMPDIR", tmp.path().string()}});
    EXPECT_EQ(r.term_signal, c.sig);
    const auto dump = tmp.path() / kDump;
    EXPECT_EQ(r.err, "[crash] unhandled exception " + std::string(c.code) + " - dump: " + dump.string() + "\n");
    const std::string note = read_text(dump);
    EXPECT_TRUE(note.starts_with("Marrowdale crash note\nsignal " + std::to_string(c.sig) + " (")) << note;
    EXPECT_NE(note.find("\naddress 0x"), std::string::npos);
    EXPECT_NE(note.find("\nbacktrace:\n"), std::string::npos);
    // The old note was 10000 x's; a run of 51 would mean it was not fully replaced.
    EXPECT_EQ(note.find('x' + std::string(50, 'x')), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(dump.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

TEST(CrashHandler, NoNoteThroughALinkOrUnderAnOverlongTemporaryFolder) {
  test::TempDir tmp;
  const auto victim = tmp.write("victim", "keep");
  std::filesystem::create_symlink(victim, tmp.path() / kDump);
  const auto crash = [] {
    install_crash_handler(kDump);
    null_write();
    return 0;
  };
  auto r = test::run_forked(crash, tmp.path(), {{"TMPDIR", tmp.path().string()}});
  EXPECT_EQ(r.term_signal, SIGSEGV);
  // No crash line is printed either, as it would name a note that was never written.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_text(victim), "keep");

  std::filesystem::path deep = tmp.path();
  while (deep.string().size() <= 227) deep /= std::string(40, 'd');
  // The folder really exists, so only the length of its path can keep the note away.
  std::filesystem::create_directories(deep);
  r = test::run_forked(crash, tmp.path(), {{"TMPDIR", deep.string()}});
  EXPECT_EQ(r.term_signal, SIGSEGV);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(std::filesystem::exists(deep / kDump));
}

}  // namespace
}  // namespace vyr::platform
