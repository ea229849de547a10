#pragma once
// Caps the process's address space at what it maps now plus some headroom,
// so that a new thread's stack no longer fits; for forked test children.
// Stacks of earlier threads that the C library keeps for reuse would still
// fit, so they are taken first by threads that sleep until the child ends.
#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <system_error>
#include <thread>

namespace vyr::test {

inline bool cap_address_space(std::size_t headroom) {
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages <= 0) return false;
  const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + headroom;
  const rlimit cap{limit, limit};
  if (setrlimit(RLIMIT_AS, &cap) != 0) return false;
  for (int i = 0; i < 64; ++i) {
    try {
      std::thread([] { std::this_thread::sleep_for(std::chrono::hours(1)); }).detach();
    } catch (const std::system_error&) {
      return true;
    }
  }
  return false;
}

}  // namespace vyr::test
