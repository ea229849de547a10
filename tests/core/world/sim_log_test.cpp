#include "core/world/sim_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace vyr::core {
namespace {

// The log's switches are read once per process, so every case runs in a
// child process with its own environment.
[[noreturn]] void log_in_child(const char* debug, const char* file, const std::string& text) {
  if (debug != nullptr) {
    setenv("VYR_SIM_DEBUG", debug, 1);
  } else {
    unsetenv("VYR_SIM_DEBUG");
  }
  if (file != nullptr) {
    setenv("VYR_SIM_LOG_FILE", file, 1);
  } else {
    unsetenv("VYR_SIM_LOG_FILE");
  }
  sim_log("%s", text.c_str());
  // Switching the variables after the first call has no effect.
  unsetenv("VYR_SIM_DEBUG");
  unsetenv("VYR_SIM_LOG_FILE");
  sim_log("again %d", 2);
  std::fflush(stderr);
  std::_Exit(0);
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SimLog, OffWithoutEitherVariable) {
  EXPECT_EXIT(log_in_child(nullptr, nullptr, "kill: nobody"), ::testing::ExitedWithCode(0), "^$");
}

TEST(SimLog, DebugAloneWritesStandardErrorOnly) {
  EXPECT_EXIT(log_in_child("", nullptr, "kill: x"), ::testing::ExitedWithCode(0),
              "^\\[sim\\] kill: x\n\\[sim\\] again 2\n$");
}

TEST(SimLog, FileAloneTurnsTheLogOnAndAppendsAcrossRuns) {
  vyr::test::TempDir dir;
  const std::filesystem::path file = dir.path() / "sim.log";
  const std::string name = file.string();
  EXPECT_EXIT(log_in_child(nullptr, name.c_str(), "jus: first"), ::testing::ExitedWithCode(0),
              "^\\[sim\\] jus: first\n");
  EXPECT_EXIT(log_in_child(nullptr, name.c_str(), "jus: second"), ::testing::ExitedWithCode(0), "jus: second");
  EXPECT_EQ(read_file(file), "[sim] jus: first\n[sim] again 2\n[sim] jus: second\n[sim] again 2\n");
}

TEST(SimLog, LongLinesAreWrittenWhole) {
  vyr::test::TempDir dir;
  const std::filesystem::path file = dir.path() / "long.log";
  const std::string name = file.string();
  const std::string text(2000, 'x');
  EXPECT_EXIT(log_in_child("1", name.c_str(), text), ::testing::ExitedWithCode(0), "^\\[sim\\] x");
  EXPECT_EQ(read_file(file), "[sim] " + text + "\n[sim] again 2\n");
}

TEST(SimLog, UnopenableFileStillReachesStandardError) {
  vyr::test::TempDir dir;
  const std::string missing = (dir.path() / "no" / "such" / "dir" / "sim.log").string();
  EXPECT_EXIT(log_in_child(nullptr, missing.c_str(), "bribe: y"), ::testing::ExitedWithCode(0),
              "^\\[sim\\] bribe: y\n");
  // A name of 512 characters or more is not used, even where it could be
  // opened.
  const std::filesystem::path deep = dir.path() / std::string(200, 'a') / std::string(200, 'b');
  std::filesystem::create_directories(deep);
  const std::filesystem::path too_long = deep / (std::string(120, 'c') + ".log");
  ASSERT_GE(too_long.string().size(), 512u);
  EXPECT_EXIT(log_in_child(nullptr, too_long.string().c_str(), "bribe: z"), ::testing::ExitedWithCode(0),
              "^\\[sim\\] bribe: z\n");
  EXPECT_FALSE(std::filesystem::exists(too_long));
}

}  // namespace
}  // namespace vyr::core
