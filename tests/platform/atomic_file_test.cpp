/*
 * Runs write_file_atomic in throwaway folders and then reads back the target and the folder's
 * listing. The listing matters because the writer works through a temporary file beside the
 * target, and a stray one would show up there. The last test kills a forked child in the middle of
 * a write to get a real leftover, then sets file times by hand, since the sweep of leftovers goes
 * by age. Its order of writes counts: the first write into a folder sweeps more than later ones
 * do.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "synth/temp_dir.h"

namespace vyr::platform {
namespace {

TEST(WriteFileAtomic, ReplacesTheWholeFileAndLeavesNoTemporary) {
  test::TempDir dir;
  const auto target = dir.path() / "settings.ini";
  // The first text is longer than the second, so writing over the old file in place would leave a
  // tail behind.
  ASSERT_TRUE(write_file_atomic(target, std::string_view("first version, longer\n")));
  ASSERT_TRUE(write_file_atomic(target, std::string_view("second\n")));
  const auto bytes = test::read_file_bytes(target);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(WriteFileAtomic, FailureKeepsThePreviousFileAndSaysWhy) {
  test::TempDir dir;
  const auto target = dir.path() / "save.bin";
  ASSERT_TRUE(write_file_atomic(target, std::string_view("keep")));
  std::string error;
  // The missing folder makes the write fail before any target exists, and the reason must reach
  // the caller's string.
  EXPECT_FALSE(write_file_atomic(dir.path() / "no_such_folder" / "x.bin", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  // A target that is a folder cannot be replaced by a file.
  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_FALSE(write_file_atomic(dir.path() / "folder", std::string_view("x")));
  const auto bytes = test::read_file_bytes(target);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep");
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order, so names are sorted before lists are compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Moves the file's modification time into the past. It follows symbolic links, so it cannot age a
// link itself.
void age(const std::filesystem::path& p, std::chrono::minutes by) {
  std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - by);
}

TEST(WriteFileAtomic, KilledWritesLeaveTemporariesThatALaterWriteRemoves) {
  test::TempDir dir;
  const auto target = dir.path() / "save.bin";
  // A child killed in the middle of a write leaves its temporary file: the
  // file-size limit kills it once 64 KiB are written.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default. The
    // core limit of 0 keeps a core file from being written.
    const rlimit no_core{0, 0}, small{64 << 10, 64 << 10};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::vector<std::uint8_t> big(1 << 20, 0x5A);
    write_file_atomic(target, big);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Had the write finished, the child would have left through _exit and this would fail.
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string leftover;
  for (const std::string& n : names_in(dir.path())) {
    if (n.starts_with(".save.bin.vyrtmp")) leftover = n;
  }
  ASSERT_FALSE(leftover.empty());
  EXPECT_EQ(leftover.size(), std::string(".save.bin.vyrtmpXXXXXX").size());

  // Only old regular files of the writer's pattern go; at the first write
  // into the folder those of every target (a killed weekly autosave's name
  // is never written again).
  dir.write(".save.bin.vyrtmpAAAAAA", "fresh: a write may still be running");
  // From here on each entry breaks at most one condition of the sweep, so a wrong removal points
  // to its rule.
  dir.write(".other.bin.vyrtmpBBBBBB", "another target's");
  dir.write(".save.bin.vyrtmpCCCC", "not the pattern");
  dir.write("plain.vyrtmpGGGGGG", "not ours: no leading dot");
  dir.write(".notes.txt.tmpKKKKKK", "another program's pattern");
  dir.write("..vyrtmpHHHHHH", "no target name");
  std::filesystem::create_directory(dir.path() / ".save.bin.vyrtmpDDDDDD");
  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / ".save.bin.vyrtmpEEEEEE");
  for (const char* n :
       {".other.bin.vyrtmpBBBBBB", ".save.bin.vyrtmpCCCC", ".save.bin.vyrtmpDDDDDD", "plain.vyrtmpGGGGGG",
        "..vyrtmpHHHHHH", ".notes.txt.tmpKKKKKK"}) {
    age(dir.path() / n, std::chrono::minutes(60));
  }
  // The link's target does not exist, so the link's own time is set, without following it.
  const timespec old_times[2] = {{0, 0}, {0, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / ".save.bin.vyrtmpEEEEEE").c_str(), old_times, AT_SYMLINK_NOFOLLOW), 0);
  age(dir.path() / leftover, std::chrono::minutes(6));
  // The child's write happened in another process, so this is the first one here and also removes
  // the leftover of other.bin. Six minutes is old enough to go; the file just written stays.
  ASSERT_TRUE(write_file_atomic(target, std::string_view("new")));
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{"..vyrtmpHHHHHH", ".notes.txt.tmpKKKKKK", ".save.bin.vyrtmpAAAAAA",
                                      ".save.bin.vyrtmpCCCC", ".save.bin.vyrtmpDDDDDD", ".save.bin.vyrtmpEEEEEE",
                                      "plain.vyrtmpGGGGGG", "save.bin"}));

  // A later write into the folder still sweeps its own target's leftovers.
  dir.write(".third.bin.vyrtmpJJJJJJ", "a third target's, killed later");
  age(dir.path() / ".third.bin.vyrtmpJJJJJJ", std::chrono::minutes(60));
  ASSERT_TRUE(write_file_atomic(dir.path() / "third.bin", std::string_view("3")));
  const std::vector<std::string> after = names_in(dir.path());
  EXPECT_EQ(std::find(after.begin(), after.end(), ".third.bin.vyrtmpJJJJJJ"), after.end());
}

}  // namespace
}  // namespace vyr::platform
