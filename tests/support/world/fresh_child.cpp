/*
 * Lets the test executable start itself again to run one registered body. FreshChild stores the
 * body under its name, run_fresh passes that name to the child in an environment variable, and
 * SetUp in the child runs the body and exits before the tests.
 */
#include "tests/support/world/fresh_child.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace vyr::test {
namespace {

constexpr const char* kChildVariable = "VYR_TEST_FRESH_CHILD";

// The map is created on first use, so a FreshChild built during static initialisation in another
// source file finds it ready.
std::map<std::string, ChildBody>& bodies() {
  static std::map<std::string, ChildBody> map;
  return map;
}

// Runs before any test: a child started by run_fresh runs its body and ends.
class ChildEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv(kChildVariable);
    if (name == nullptr) return;
    const auto it = bodies().find(name);
    const int code = it == bodies().end() ? 97 : it->second();
    // _Exit runs no static destructors or exit handlers and need not flush streams, so the output
    // is flushed first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ChildEnvironment);

}  // namespace

FreshChild::FreshChild(const char* name, ChildBody body) { bodies()[name] = body; }

ProcessResult run_fresh(const char* name, const std::filesystem::path& cwd, const EnvChanges& env) {
  EnvChanges all = env;
  all.emplace_back(kChildVariable, std::string(name));
  return run_process(std::filesystem::read_symlink("/proc/self/exe"), {"--gtest_filter=FreshChildHost.*"}, cwd, all);
}

}  // namespace vyr::test
