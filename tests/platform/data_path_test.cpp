/*
 * Checks that a relative data path is matched against a real folder tree without regard to ASCII
 * case, and that file bytes are read through the same matching. Each fixture test fills its own
 * temporary folder, then compares the answer with the spelling on disk or reads the file back.
 * Some names differ only in case, so the tests need a case-sensitive file system.
 */
#include "platform/data_path.h"

#include <gtest/gtest.h>

#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

TEST(ToLowerAscii, FoldsOnlyAsciiCapitals) {
  EXPECT_EQ(to_lower_ascii("Graphics/GAME.pal"), "graphics/game.pal");
  EXPECT_EQ(to_lower_ascii("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // accented letters stay
  // These four sit just outside A-Z and a-z, so a range that is off by one would change one of
  // them.
  EXPECT_EQ(to_lower_ascii("@[`{"), "@[`{");
}

class ResolveDataPath : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(ResolveDataPath, MatchesEachComponentWithoutRegardToCase) {
  const auto file = dir.write("GRAPHICS/Game.PAL", "p");
  const struct {
    const char* relative;
  } cases[] = {{"Graphics\\game.pal"}, {"Graphics//game.pal"}, {"./Graphics/game.pal"},
               {"Graphics/game.pal/"}, {"graphics/GAME.PAL"}};
  for (const auto& c : cases) {
    const auto got = resolve_data_path(dir.path(), c.relative);
    ASSERT_TRUE(got) << c.relative;
    EXPECT_EQ(*got, file) << c.relative;
  }
  // With no real component left, the root itself is the answer.
  EXPECT_EQ(resolve_data_path(dir.path(), ""), dir.path());
  EXPECT_EQ(resolve_data_path(dir.path(), "/./"), dir.path());
}

TEST_F(ResolveDataPath, AbsentWhenAComponentIsMissingOrNotAFolder) {
  dir.write("Data/x.txt", "x");
  EXPECT_FALSE(resolve_data_path(dir.path(), "Nope/x.txt"));
  EXPECT_FALSE(resolve_data_path(dir.path(), "Data/x.txt/deeper"));
  EXPECT_FALSE(resolve_data_path(dir.path() / "missing", "Data"));
  // Non-ASCII letters are not folded.
  dir.write("\xC3\x89.txt", "e");
  EXPECT_FALSE(resolve_data_path(dir.path(), "\xC3\xA9.txt"));
}

TEST_F(ResolveDataPath, NamesDifferingOnlyInCaseResolveToTheSmallestName) {
  dir.write("data/a.txt", "lower");
  dir.write("DATA/a.txt", "upper");
  const auto got = resolve_data_path(dir.path(), "Data/a.txt");
  ASSERT_TRUE(got);
  // 'D' (0x44) sorts before 'd' (0x64), so DATA wins whatever order the folder is listed in.
  EXPECT_EQ(*got, dir.path() / "DATA" / "a.txt");
}

TEST_F(ResolveDataPath, ReadDataFile) {
  dir.write("Sound/empty.raw", "");
  // The explicit length of 6 carries the zero byte and the c after it; CR and LF must also come
  // back unconverted.
  dir.write("Sound/clip.raw", std::string("a\r\nb\0c", 6));
  const auto empty = read_data_file(dir.path(), "sound/EMPTY.raw");
  // An empty file is a present value with no bytes, distinct from the absent result below.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  const auto clip = read_data_file(dir.path(), "SOUND\\clip.raw");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->size(), 6u);
  EXPECT_EQ((*clip)[1], '\r');
  EXPECT_FALSE(read_data_file(dir.path(), "Sound"));  // a folder is not a file
  EXPECT_FALSE(read_data_file(dir.path(), "Sound/none.raw"));
}

}  // namespace
}  // namespace vyr::game
