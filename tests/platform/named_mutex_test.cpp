/*
 * Checks a name lock shared between processes and kept through locks on a file in the user's
 * runtime folder, or in the temporary folder when there is none. Constructing a NamedMutex takes a
 * share of the name and records whether somebody held it already; destroying it gives the share
 * back. The tests use forked children, pipes and a hand-made file lock to bring about overlapping
 * starts. Each test points the environment at its own temporary folder, so real locks are not
 * touched.
 */
#include "platform/named_mutex.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

#include "synth/process.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::platform {
namespace {

TEST(NamedMutex, TheNameStaysTakenWhileAnyHolderLives) {
  test::TempDir dir;
  test::ScopedEnv env("XDG_RUNTIME_DIR", dir.path().string());
  const std::string name = "Local\\vyr_recode_0123456789abcdef";
  // The backslash becomes an underscore, so the whole name stays a single file name.
  EXPECT_EQ(NamedMutex::lock_path(name), dir.path() / "Local_vyr_recode_0123456789abcdef.lock");
  // Held by pointer so that it can be dropped while the second is still alive.
  auto first = std::make_unique<NamedMutex>(name);
  ASSERT_TRUE(first->valid());
  EXPECT_FALSE(first->already_existed());
  NamedMutex second(name);
  ASSERT_TRUE(second.valid());
  EXPECT_TRUE(second.already_existed());
  // Another process sees it too.
  const auto child = test::run_forked([&] { return NamedMutex(name).already_existed() ? 3 : 4; }, dir.path());
  EXPECT_EQ(child.exit_code, 3);
  first.reset();
  // The unnamed object takes a share only until the end of this statement, so the probe does not
  // keep the name taken.
  EXPECT_TRUE(NamedMutex(name).already_existed());  // the second still holds it
  EXPECT_FALSE(NamedMutex("Local\\other").already_existed());
  const auto mode = std::filesystem::status(NamedMutex::lock_path(name)).permissions();
  // Mode 0600: no access for group or others.
  EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Two starts at one moment: exactly one is first, and the other keeps the
// name taken on its own once the first has gone.
TEST(NamedMutex, StartsAtOneMomentSeeEachOther) {
  test::TempDir dir;
  test::ScopedEnv env("XDG_RUNTIME_DIR", dir.path().string());
  constexpr int kRounds = 300;
  int not_one_first = 0, name_lost = 0;
  for (int round = 0; round < kRounds; ++round) {
    // A new name each round, so a lock from an earlier round cannot decide this one.
    const std::string name = "Local\\race_" + std::to_string(round);
    // go starts the children, results carries their answers, and release[i] lets child i leave.
    int go[2], results[2], release[2][2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(results), 0);
    ASSERT_EQ(::pipe(release[0]), 0);
    ASSERT_EQ(::pipe(release[1]), 0);
    pid_t children[2] = {};
    for (int i = 0; i < 2; ++i) {
      children[i] = ::fork();
      ASSERT_GE(children[i], 0);
      if (children[i] == 0) {
        // A child that kept the write ends of release would hold its own pipe open, and closing
        // them in the parent would no longer wake it.
        for (int fd : {go[1], results[0], release[0][1], release[1][1]}) ::close(fd);
        char c = 0;
        if (::read(go[0], &c, 1) != 1) ::_exit(2);  // both start together
        NamedMutex m(name);
        // The child's index, then x for invalid, y for taken or n for first. Two bytes are written
        // to a pipe in one piece, so the two answers cannot mix.
        const char answer[2] = {static_cast<char>('0' + i), !m.valid() ? 'x' : (m.already_existed() ? 'y' : 'n')};
        if (::write(results[1], answer, 2) != 2) ::_exit(2);
        ::read(release[i][0], &c, 1);  // hold the name until told
        ::_exit(0);
      }
    }
    // With its own write end closed, the parent reads end of file instead of blocking if the
    // children die.
    for (int fd : {go[0], results[1], release[0][0], release[1][0]}) ::close(fd);
    // One byte for each child.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    int firsts = 0, first = 0;
    for (int i = 0; i < 2; ++i) {
      char answer[2] = {};
      ASSERT_EQ(::read(results[0], answer, 2), 2);
      ASSERT_NE(answer[1], 'x') << "round " << round;
      if (answer[1] == 'n') {
        ++firsts;
        first = answer[0] - '0';
      }
    }
    // Counted instead of asserted, so all rounds run and the total shows how often it happens.
    not_one_first += firsts != 1;
    // The first one leaves; the other still holds the name.
    ::close(release[first][1]);
    ::waitpid(children[first], nullptr, 0);
    // The first child has been reaped, so only the other child's share can make the name count as
    // taken.
    name_lost += !NamedMutex(name).already_existed();
    ::close(release[1 - first][1]);
    ::waitpid(children[1 - first], nullptr, 0);
    for (int fd : {go[1], results[0]}) ::close(fd);
  }
  EXPECT_EQ(not_one_first, 0) << "rounds in which not exactly one start was first";
  EXPECT_EQ(name_lost, 0) << "rounds in which the second start did not keep the name";
}

// A start that meets another in the middle of its check (the other holding
// the write lock of the moment) reports the name taken and still takes its
// own share once the other is done.
TEST(NamedMutex, AStartMidCheckIsWaitedForAndTheNameKept) {
  test::TempDir dir;
  test::ScopedEnv env("XDG_RUNTIME_DIR", dir.path().string());
  const std::string name = "Local\\mid_check";
  const int other = ::open(NamedMutex::lock_path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  // Locks of this kind require l_pid to be 0, which the empty braces provide.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_len = 1;
  // An OFD lock belongs to the open file and not to the process, so it conflicts with a NamedMutex
  // in this same process. An ordinary fcntl lock would not.
  ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
  std::unique_ptr<NamedMutex> second;
  // Runs on a thread of its own because the constructor has to wait until this thread gives up the
  // write lock.
  std::thread start([&] { second = std::make_unique<NamedMutex>(name); });
  ::usleep(50000);
  // Read locks can be shared: the waiting start can now take its own while this one still marks
  // the name as held.
  fl.l_type = F_RDLCK;  // the other start is done with its check
  ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
  start.join();
  ASSERT_TRUE(second->valid());
  EXPECT_TRUE(second->already_existed());
  ::close(other);
  // The hand-made lock is closed, which leaves the second start as the only holder.
  EXPECT_TRUE(NamedMutex(name).already_existed()) << "the second start holds the name";
  second.reset();
  EXPECT_FALSE(NamedMutex(name).already_existed());
}

TEST(NamedMutex, LinkAtTheLockPathIsNotFollowed) {
  test::TempDir dir;
  test::ScopedEnv env("XDG_RUNTIME_DIR", dir.path().string());
  const auto target = dir.write("victim", "keep");
  std::filesystem::create_symlink(target, NamedMutex::lock_path("Local\\linked"));
  NamedMutex m("Local\\linked");
  // An invalid object also reports that the name was not taken, so valid() has to be asked before
  // already_existed() means anything.
  EXPECT_FALSE(m.valid());
  EXPECT_FALSE(m.already_existed());
}

TEST(NamedMutex, WithoutRuntimeFolderUsesTheTemporaryFolderPerUser) {
  test::TempDir dir;
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  test::ScopedEnv tmp("TMPDIR", dir.path().string());
  const auto path = NamedMutex::lock_path("Local\\x");
  EXPECT_EQ(path.parent_path(), dir.path());
  // The temporary folder may be shared, so the user id keeps two users' locks apart.
  EXPECT_EQ(path.filename().string(), "Local_x." + std::to_string(::geteuid()) + ".lock");
  EXPECT_TRUE(NamedMutex("Local\\x").valid());
}

}  // namespace
}  // namespace vyr::platform
