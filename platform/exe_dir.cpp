/*
 * Finds the running program's path by reading the /proc/self/exe link with growing buffers.
 */
#include "platform/exe_dir.h"

#include <unistd.h>

#include <vector>

namespace vyr::platform {

std::filesystem::path executable_path() {
  for (std::size_t size = 260; size < 32768 * 2; size *= 2) {
    std::vector<char> buf(size);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) return {};
    // readlink cuts a long path without an error, so 260 bytes in a 260-byte buffer means a retry
    // with 520.
    if (static_cast<std::size_t>(n) < buf.size()) return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n)));
    if (size >= 32768) break;
  }
  return {};
}

}  // namespace vyr::platform
