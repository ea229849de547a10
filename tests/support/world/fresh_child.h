#pragma once
// Runs a named body in a fresh process of this test executable. The hash and
// log switches are read once per process and a forked child inherits what
// its parent has read, so cases that set them need a process of their own.

#include <filesystem>

#include "synth/process.h"

namespace vyr::test {

using ChildBody = int (*)();

// Registers a body under a name at start-up.
struct FreshChild {
  FreshChild(const char* name, ChildBody body);
};

// Starts this executable again with the environment changes; instead of its
// tests it runs the named body and exits with its result. The executable
// must hold a test FreshChildHost.Starts, so the child has a test to start.
ProcessResult run_fresh(const char* name, const std::filesystem::path& cwd, const EnvChanges& env);

}  // namespace vyr::test
