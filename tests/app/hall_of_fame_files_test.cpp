#include "app/hall_of_fame_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/frontend/game_catalogue.h"
#include "synth/frontend/hall_of_fame_writer.h"
#include "synth/install/synth_install.h"
#include "synth/process.h"
#include "tests/support/scoped_cwd.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {
namespace fs = std::filesystem;
using Table = HallOfFame::Table;

constexpr const char* kInstallFile = "Data/Hall Of Fame.dat";

// An install folder with the default table and a separate working folder,
// which is current for the test's life.
class HallOfFameFiles : public ::testing::Test {
 protected:
  HallOfFameFiles() : cwd_(work.path()) {
    root.write("Data/DefaultHST.txt", test::default_hof_text(test::sample_default_hof_rows()));
  }

  Table defaults() const { return *HallOfFame::parse_default_table(test::default_hof_text(test::sample_default_hof_rows())); }
  // A one-row table that tells the files apart.
  static Table marked(const std::string& name, int score) {
    HallOfFame::Row row;
    row.first_name = name;
    row.score = score;
    return {row};
  }
  void install_table(const Table& t) const { root.write(kInstallFile, HallOfFame::to_disk(t)); }
  void local_table(const Table& t) const { work.write(kLocalHallOfFameFile, HallOfFame::to_disk(t)); }
  Table read(const fs::path& p) const { return HallOfFame::from_disk(test::read_file_bytes(p)); }
  // The first row's name: which table a file or a load holds.
  static std::string first(const Table& t) { return t.empty() ? std::string() : t[0].first_name; }
  fs::path local() const { return work.path() / kLocalHallOfFameFile; }

  test::TempDir root;
  test::TempDir work;

 private:
  test::ScopedCwd cwd_;
};

TEST_F(HallOfFameFiles, LocalFileFirstUnlessShorterThanARecord) {
  install_table(marked("Install", 50));
  work.write(kLocalHallOfFameFile, std::vector<std::uint8_t>(103, 1));
  EXPECT_EQ(first(load_hof_local(root.path())), "Install");

  work.write(kLocalHallOfFameFile, test::hof_image({{7, 0, 0, 0, 0, "Local", "", ""}}, 104));
  const Table table = load_hof_local(root.path());
  ASSERT_EQ(table.size(), 1u);  // one whole record
  EXPECT_EQ(table[0].first_name, "Local");
  EXPECT_EQ(table[0].score, 7);
}

TEST_F(HallOfFameFiles, DefaultsAreWrittenWhereTheyCanBe) {
  // No install file: the defaults go to the local file and are the table.
  EXPECT_EQ(load_hof_local(root.path()), defaults());
  EXPECT_EQ(read(local()), defaults());
  EXPECT_FALSE(fs::exists(root.path() / kInstallFile));

  // An empty install file is the 1998 game's table all the same: it is
  // found and no defaults are written over it.
  fs::remove(local());
  root.write(kInstallFile, std::vector<std::uint8_t>{});
  EXPECT_TRUE(load_hof_local(root.path()).empty());
  EXPECT_FALSE(fs::exists(local()));
}

TEST_F(HallOfFameFiles, NoDefaultTableMeansAnEmptyTableAndALine) {
  fs::remove(root.path() / "Data/DefaultHST.txt");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(load_hof_local(root.path()).empty());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("[app] Data\\DefaultHST.", 0), 0u) << err;
  EXPECT_NE(err.find(" could not be read: "), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(local()));

  // A table that does not parse gives no rows and writes nothing.
  root.write("Data/DefaultHST.txt", std::string_view("3\nonly\nthree\nlines\n"));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(load_hof_local(root.path()).empty());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(fs::exists(local()));
}

TEST_F(HallOfFameFiles, SaveRewritesTheInstallFileAndDropsAStaleLocalFile) {
  install_table(marked("Old", 1));
  local_table(marked("Stale", 2));
  ASSERT_EQ(first(load_hof_local(root.path())), "Stale");
  EXPECT_TRUE(save_hof(root.path(), defaults()));
  EXPECT_EQ(read(root.path() / kInstallFile), defaults());
  EXPECT_EQ(test::read_file_bytes(root.path() / kInstallFile).size(), 1144u);
  EXPECT_FALSE(fs::exists(local()));
  EXPECT_EQ(load_hof_local(root.path()), defaults());
}

TEST_F(HallOfFameFiles, UnwritableInstallFileSendsTheTableToTheLocalFile) {
  // A folder in the file's place cannot be replaced, whoever runs the test.
  fs::create_directories(root.path() / kInstallFile);
  EXPECT_EQ(load_hof_local(root.path()), defaults());
  EXPECT_EQ(read(local()), defaults());
  EXPECT_TRUE(save_hof(root.path(), marked("Next", 9)));
  // The next start reads the local file first.
  EXPECT_EQ(first(load_hof_local(root.path())), "Next");

  // With neither place writable the save says so.
  fs::remove(local());
  fs::create_directories(local());
  EXPECT_FALSE(save_hof(root.path(), marked("Lost", 3)));
}

TEST_F(HallOfFameFiles, ReadOnlyInstallFileIsLeftAlone) {
  install_table(marked("Kept", 5));
  const fs::path installed = root.path() / kInstallFile;
  fs::permissions(installed, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const fs::path& folder : {root.path(), root.path() / "Data", work.path()})
    fs::permissions(folder, fs::perms::all);
  // The superuser may write any file, so the save runs as an ordinary user.
  const test::ProcessResult r = test::run_forked(
      [&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        return save_hof(root.path(), marked("New", 6)) ? 0 : 1;
      },
      work.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(first(read(installed)), "Kept");
  EXPECT_EQ(first(read(local())), "New");
}

TEST_F(HallOfFameFiles, ResetWritesTheDefaultsAndReloads) {
  local_table(marked("Played", 70));
  Table table = load_hof_local(root.path());
  int highlighted = 0;
  EXPECT_TRUE(reset_hall_of_fame(root.path(), table, highlighted));
  EXPECT_EQ(table, defaults());
  EXPECT_EQ(highlighted, -1);
  EXPECT_EQ(read(local()), defaults());

  fs::remove(root.path() / "Data/DefaultHST.txt");
  local_table(marked("Played", 70));
  table = load_hof_local(root.path());
  highlighted = 4;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(reset_hall_of_fame(root.path(), table, highlighted));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(first(table), "Played");
  EXPECT_EQ(first(read(local())), "Played");
  EXPECT_EQ(highlighted, 4);
}

// A working folder over the synthetic install: the catalogue builds, and
// the Hall of Fame starts from the install's default table and writes it.
TEST(SyntheticInstall, CatalogueAndHallOfFameStart) {
  test::TempDir root;
  test::TempDir work;
  test::write_synth_install(root.path());
  test::ScopedCwd cwd(work.path());
  const GameCatalogue catalogue = GameCatalogue::build(root.path(), "Scene1");
  EXPECT_EQ(catalogue.scenarios, (std::vector<std::string>{"Scene1", "Scene2"}));
  EXPECT_EQ(catalogue.entry_label("Scene1"), "Harbour Town  (Scene1)");
  EXPECT_EQ(catalogue.entry_label("Scene2"), "Uptown  (Scene2)");
  EXPECT_FALSE(catalogue.has_own_save);

  const Table table = load_hof_local(root.path());
  ASSERT_EQ(table.size(), 11u);
  EXPECT_EQ(table[0].first_name, test::sample_default_hof_rows()[0].first_name);
  EXPECT_TRUE(table[10].is_default);
  EXPECT_EQ(HallOfFame::from_disk(test::read_file_bytes(work.path() / kLocalHallOfFameFile)), table);
}

}  // namespace
}  // namespace vyr::game
