#include "core/world/sim_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>

#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::core {
namespace {

// The log's switches are read once per process, and a forked child inherits
// what its parent has read, so every case runs in a fresh process of this
// executable with its own environment.
int log_child_body() {
  const char* text = std::getenv("VYR_TEST_SIM_TEXT");
  sim_log("%s", text != nullptr ? text : "");
  // Switching the variables after the first call has no effect.
  unsetenv("VYR_SIM_DEBUG");
  unsetenv("VYR_SIM_LOG_FILE");
  sim_log("again %d", 2);
  std::fflush(stderr);
  return 0;
}
const vyr::test::FreshChild kLogChild("sim_log", &log_child_body);

// The child's standard error after logging `text` with the two switches.
std::string log_in_child(const char* debug, const char* file, const std::string& text) {
  const auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
  const vyr::test::EnvChanges env = {
      {"VYR_SIM_DEBUG", opt(debug)}, {"VYR_SIM_LOG_FILE", opt(file)}, {"VYR_TEST_SIM_TEXT", text}};
  const vyr::test::ProcessResult r =
      vyr::test::run_fresh("sim_log", std::filesystem::temp_directory_path(), env);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return r.err;
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SimLog, OffWithoutEitherVariable) {
  EXPECT_EQ(log_in_child(nullptr, nullptr, "kill: nobody"), "");
}

TEST(SimLog, DebugAloneWritesStandardErrorOnly) {
  EXPECT_EQ(log_in_child("", nullptr, "kill: x"), "[sim] kill: x\n[sim] again 2\n");
}

TEST(SimLog, FileAloneTurnsTheLogOnAndAppendsAcrossRuns) {
  vyr::test::TempDir dir;
  const std::filesystem::path file = dir.path() / "sim.log";
  const std::string name = file.string();
  EXPECT_TRUE(starts_with(log_in_child(nullptr, name.c_str(), "jus: first"), "[sim] jus: first\n"));
  EXPECT_NE(log_in_child(nullptr, name.c_str(), "jus: second").find("jus: second"), std::string::npos);
  EXPECT_EQ(read_file(file), "[sim] jus: first\n[sim] again 2\n[sim] jus: second\n[sim] again 2\n");
}

TEST(SimLog, LongLinesAreWrittenWhole) {
  vyr::test::TempDir dir;
  const std::filesystem::path file = dir.path() / "long.log";
  const std::string name = file.string();
  const std::string text(2000, 'x');
  EXPECT_TRUE(starts_with(log_in_child("1", name.c_str(), text), "[sim] x"));
  EXPECT_EQ(read_file(file), "[sim] " + text + "\n[sim] again 2\n");
}

TEST(SimLog, UnopenableFileStillReachesStandardError) {
  vyr::test::TempDir dir;
  const std::string missing = (dir.path() / "no" / "such" / "dir" / "sim.log").string();
  EXPECT_TRUE(starts_with(log_in_child(nullptr, missing.c_str(), "bribe: y"), "[sim] bribe: y\n"));
  // A name of 512 characters or more is not used, even where it could be
  // opened.
  const std::filesystem::path deep = dir.path() / std::string(200, 'a') / std::string(200, 'b');
  std::filesystem::create_directories(deep);
  const std::filesystem::path too_long = deep / (std::string(120, 'c') + ".log");
  ASSERT_GE(too_long.string().size(), 512u);
  EXPECT_TRUE(starts_with(log_in_child(nullptr, too_long.string().c_str(), "bribe: z"), "[sim] bribe: z\n"));
  EXPECT_FALSE(std::filesystem::exists(too_long));
}

}  // namespace
}  // namespace vyr::core
