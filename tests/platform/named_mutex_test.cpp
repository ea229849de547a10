#include "platform/named_mutex.h"

#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vyr::platform {
namespace {

TEST(NamedMutex, TheNameStaysTakenWhileAnyHolderLives) {
  test::TempDir dir;
  test::ScopedEnv env("XDG_RUNTIME_DIR", dir.path().string());
  const std::string name = "Local\\vyr_recode_0123456789abcdef";
  EXPECT_EQ(NamedMutex::lock_path(name), dir.path() / "Local_vyr_recode_0123456789abcdef.lock");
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
  EXPECT_TRUE(NamedMutex(name).already_existed());  // the second still holds it
  EXPECT_FALSE(NamedMutex("Local\\other").already_existed());
  const auto mode = std::filesystem::status(NamedMutex::lock_path(name)).permissions();
  EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(NamedMutex, LinkAtTheLockPathIsNotFollowed) {
  test::TempDir dir;
  test::ScopedEnv env("XDG_RUNTIME_DIR", dir.path().string());
  const auto target = dir.write("victim", "keep");
  std::filesystem::create_symlink(target, NamedMutex::lock_path("Local\\linked"));
  NamedMutex m("Local\\linked");
  EXPECT_FALSE(m.valid());
  EXPECT_FALSE(m.already_existed());
}

TEST(NamedMutex, WithoutRuntimeFolderUsesTheTemporaryFolderPerUser) {
  test::TempDir dir;
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  test::ScopedEnv tmp("TMPDIR", dir.path().string());
  const auto path = NamedMutex::lock_path("Local\\x");
  EXPECT_EQ(path.parent_path(), dir.path());
  EXPECT_EQ(path.filename().string(), "Local_x." + std::to_string(::geteuid()) + ".lock");
  EXPECT_TRUE(NamedMutex("Local\\x").valid());
}

}  // namespace
}  // namespace vyr::platform
