/*
 * Checks how file times become seconds and short date text, and how a folder's files are listed
 * and measured. The time tests share one fixed moment half an hour before midnight UTC, so that a
 * change of time zone shows up as a change of date. The file tests build their own temporary
 * folder and also ask for paths that are not there, which must give an empty result.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/folder_list.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::platform {
namespace {
namespace fs = std::filesystem;

// 7 March 1999, 23:30 UTC.
constexpr std::int64_t kMarch1999 = 920849400;

TEST(FormatDate, LocaleShortDateInLocalTime) {
  // POSIX zone strings count west as positive, so EET-2 is UTC+2 and 23:30 becomes 01:30 on 8
  // March.
  const struct {
    const char* tz;
    const char* locale;
    const char* text;
  } cases[] = {
      {"UTC0", "C", "03/07/99"},
      {"UTC0", "xx_NOWHERE.UTF-8", "03/07/99"},  // a locale that is not installed gives the plain form
      {"EET-2", "C", "03/08/99"},  // two hours east (POSIX form): already the next day
  };
  for (const auto& c : cases) {
    test::ScopedTimeZone tz(c.tz);
    test::ScopedEnv lc("LC_ALL", c.locale);
    EXPECT_EQ(format_date(kMarch1999), c.text) << c.tz << " " << c.locale;
  }
}

// Seconds are floored on both sides of 1970: 920849400.9 gives 920849400, and -1.5 gives -2 where
// cutting toward zero would give -1.
TEST(FileTimes, SecondsSince1970FromTheFileClock) {
  test::TempDir dir;
  const fs::path file = dir.write("f.bin", std::string_view("x"));
  const auto when = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(kMarch1999)) +
                                                      std::chrono::milliseconds(900));
  fs::last_write_time(file, when);
  const auto read = file_write_time(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(unix_seconds(*read), kMarch1999);  // rounded down
  EXPECT_FALSE(file_write_time(dir.path() / "missing").has_value());
  // Before 1970 rounds down too.
  EXPECT_EQ(unix_seconds(std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::milliseconds>(
                std::chrono::milliseconds(-1500)))),
            -2);
}

TEST(FolderList, RegularFilesOnlyAndNothingForAMissingFolder) {
  test::TempDir dir;
  dir.write("a.txt", std::string_view("1"));
  dir.write("sub/b.txt", std::string_view("22"));
  // A link to a regular file is listed under its own name; the dangling one has no file behind it
  // and is left out.
  fs::create_symlink(dir.path() / "a.txt", dir.path() / "link.txt");
  fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
  std::vector<std::string> names;
  for (const FolderFile& f : list_regular_files(dir.path())) names.push_back(f.name);
  // Folder order is unspecified, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "link.txt"}));
  EXPECT_TRUE(list_regular_files(dir.path() / "missing").empty());
  EXPECT_TRUE(list_regular_files(dir.path() / "a.txt").empty());
  EXPECT_EQ(file_byte_size(dir.path() / "sub/b.txt"), 2u);
  EXPECT_FALSE(file_byte_size(dir.path() / "missing").has_value());
}

}  // namespace
}  // namespace vyr::platform
