#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vyr::platform {
namespace {

TEST(WriteFileAtomic, ReplacesTheWholeFileAndLeavesNoTemporary) {
  test::TempDir dir;
  const auto target = dir.path() / "settings.ini";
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
  EXPECT_FALSE(write_file_atomic(dir.path() / "no_such_folder" / "x.bin", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  // A target that is a folder cannot be replaced by a file.
  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_FALSE(write_file_atomic(dir.path() / "folder", std::string_view("x")));
  const auto bytes = test::read_file_bytes(target);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep");
}

}  // namespace
}  // namespace vyr::platform
