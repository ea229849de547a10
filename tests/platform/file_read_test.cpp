/*
 * Checks that a whole file is read when the path leads to a regular file, directly or through a
 * link, and that other paths give no value, even a FIFO that nobody writes to.
 */
#include "platform/file_read.h"

#include <gtest/gtest.h>

#include "platform/data_path.h"
#include "tests/support/fifo.h"
#include "synth/temp_dir.h"

namespace vyr::platform {
namespace {

namespace fs = std::filesystem;

TEST(ReadWholeFile, OnlyRegularFilesAreRead) {
  test::TempDir dir;
  dir.write("plain.bin", "abc");
  dir.write("empty.bin", "");
  fs::create_symlink(dir.path() / "plain.bin", dir.path() / "link.bin");
  fs::create_directory(dir.path() / "folder");
  ASSERT_TRUE(test::make_fifo(dir.path() / "fifo"));
  EXPECT_EQ(read_whole_file(dir.path() / "plain.bin"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(read_whole_file(dir.path() / "empty.bin"), std::vector<std::uint8_t>{});
  EXPECT_EQ(read_whole_file(dir.path() / "link.bin"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  // /dev/zero has no end, so reading until end of file would not return.
  for (const fs::path& p : {dir.path() / "folder", dir.path() / "missing", fs::path("/dev/zero")}) {
    EXPECT_FALSE(read_whole_file(p)) << p;
  }
  // Starts with a value, so the check after the call proves that the call ran and cleared it.
  std::optional<std::vector<std::uint8_t>> from_fifo{std::vector<std::uint8_t>{}};
  EXPECT_TRUE(test::returns_without_a_writer(dir.path() / "fifo", [&] { from_fifo = read_whole_file(dir.path() / "fifo"); }));
  EXPECT_FALSE(from_fifo);
  EXPECT_TRUE(test::returns_without_a_writer(dir.path() / "fifo", [&] {
    from_fifo = game::read_data_file(dir.path(), "FIFO");
  }));
  EXPECT_FALSE(from_fifo);
}

}  // namespace
}  // namespace vyr::platform
