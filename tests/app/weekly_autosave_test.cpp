/*
 * Runs autosave_week inside a temporary working directory and checks three things together: the
 * result, the line printed to stdout and what is left in the saves folder. The fixture fills one
 * world and moves only its week counter between saves, so each test reads as a short run of weeks.
 * The expected names carry the week plus one, and the extension alternates between .011 and .012.
 */
#include "app/weekly_autosave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_peek.h"
#include "save/save_world.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/scoped_cwd.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> saves_folder() {
  std::vector<std::string> names;
  // The error code makes a missing saves folder an empty list instead of an exception; the names
  // are sorted because directory order is unspecified.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("saves", ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class WeeklyAutosave : public ::testing::Test {
 protected:
  WeeklyAutosave() : cwd_(work.path()) { test::fill_save_world(world); }

  // One autosave at a week counter; returns its result and its line.
  std::pair<bool, std::string> at_week(std::uint32_t week) {
    world.week = week;
    ::testing::internal::CaptureStdout();
    const bool ok = autosave_week(world, "Scene1", 12.5f, -3.0f, 0.75f);
    return {ok, ::testing::internal::GetCapturedStdout()};
  }

  test::TempDir work;
  core::World world;

 private:
  // Declared after work, so work.path() exists when this is built, and this is destroyed before
  // the folder object.
  test::ScopedCwd cwd_;
};

TEST_F(WeeklyAutosave, AlternatesBetweenTwoFilesOverThreeWeeks) {
  EXPECT_EQ(at_week(0), std::make_pair(true, std::string("[autosave] week 0 -> saves/Week 1.011\n")));
  EXPECT_EQ(saves_folder(), (std::vector<std::string>{"Week 1.011"}));
  EXPECT_EQ(at_week(1), std::make_pair(true, std::string("[autosave] week 1 -> saves/Week 2.012\n")));
  EXPECT_EQ(saves_folder(), (std::vector<std::string>{"Week 1.011", "Week 2.012"}));
  // Week 2 shares the .011 slot with week 0, so Week 1.011 must go while Week 2.012 stays.
  EXPECT_EQ(at_week(2), std::make_pair(true, std::string("[autosave] week 2 -> saves/Week 3.011\n")));
  EXPECT_EQ(saves_folder(), (std::vector<std::string>{"Week 2.012", "Week 3.011"}));

  // The file is the world's stream under the game's name with the camera
  // as the view.
  std::string name;
  std::uint32_t week = 99;
  ASSERT_TRUE(core::peek_save_header("saves/Week 3.011", &name, &week));
  EXPECT_EQ(name, "Scene1");
  EXPECT_EQ(week, 2u);
  const core::SaveView view{12.5f, -3.0f, 0.75f, true};
  // world.week is still 2 here, so rebuilding the stream must give the same bytes.
  EXPECT_EQ(test::read_file_bytes(work.path() / "saves/Week 3.011"),
            core::build_save_stream(world, "Scene1", &view, core::save_format_version()));
}

TEST_F(WeeklyAutosave, FailedWriteKeepsThePreviousFile) {
  ASSERT_TRUE(at_week(0).first);
  const auto before = test::read_file_bytes(work.path() / "saves/Week 1.011");
  // A folder in the new file's place makes the write fail, whoever runs the test.
  fs::create_directories(work.path() / "saves/Week 3.011");
  // Week 2 would replace Week 1.011, so the old file may go only once the new one is written.
  EXPECT_EQ(at_week(2), std::make_pair(false, std::string("[autosave] week 2 FAILED -> saves/Week 3.011\n")));
  EXPECT_EQ(test::read_file_bytes(work.path() / "saves/Week 1.011"), before);
}

TEST_F(WeeklyAutosave, ReplacingTheSlotsOwnFileKeepsIt) {
  // The slot's file already has this week's name (a week played again).
  ASSERT_TRUE(at_week(2).first);
  // Clearing the slot's older file must not delete the file just written under the same name.
  ASSERT_TRUE(at_week(2).first);
  EXPECT_EQ(saves_folder(), (std::vector<std::string>{"Week 3.011"}));
}

TEST_F(WeeklyAutosave, NoSaveWithAnOutcomeOrInATutorial) {
  world.outcome = 2;
  // A skipped save counts as success and prints nothing.
  EXPECT_EQ(at_week(0), std::make_pair(true, std::string()));
  world.outcome = 0;
  world.tutorial = 1;
  EXPECT_EQ(at_week(1), std::make_pair(true, std::string()));
  EXPECT_FALSE(fs::exists("saves"));
}

}  // namespace
}  // namespace vyr::game
