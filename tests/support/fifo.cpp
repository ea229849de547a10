/*
 * Runs a read that may block on its own thread and, if it is still stuck after five seconds, frees
 * it by briefly opening the FIFO for writing.
 */
#include "tests/support/fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace vyr::test {

bool make_fifo(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return ::mkfifo(path.c_str(), 0600) == 0;
}

bool returns_without_a_writer(const std::filesystem::path& fifo, const std::function<void()>& read) {
  std::future<void> done = std::async(std::launch::async, read);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
    done.get();
    return true;
  }
  // Keep a writer until the blocked read has opened and returned.
  for (int tries = 0; tries < 100; ++tries) {
    // Without O_NONBLOCK this open would itself wait for a reader; with it, the call fails at once
    // while nobody has the FIFO open for reading.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
    }
  }
  done.wait();
  return false;
}

}  // namespace vyr::test
