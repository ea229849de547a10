#pragma once
// Child processes for tests that watch a whole process: its exit, its two
// standard streams and the files it leaves.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vyr::test {

struct ProcessResult {
  int exit_code = -1;    // when it exited normally
  int term_signal = 0;   // when a signal ended it
  std::string out;       // everything written to standard output
  std::string err;       // and to standard error
};

// Environment changes for the child: a value sets the variable, nothing
// removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs exe with args in folder cwd; standard input is the null device.
ProcessResult run_process(const std::filesystem::path& exe, const std::vector<std::string>& args,
                          const std::filesystem::path& cwd, const EnvChanges& env = {});

// Runs body in a forked child (in folder cwd, with env applied) whose
// standard streams go to files; the child ends with std::exit(body()), so
// at-exit handlers run. Core files are switched off.
ProcessResult run_forked(const std::function<int()>& body, const std::filesystem::path& cwd,
                         const EnvChanges& env = {});

}  // namespace vyr::test
