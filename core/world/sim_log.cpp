/*
 * Formats one diagnostic line and writes it to standard error and, when a file could be opened, to
 * that file too. The environment is consulted once, on first use, so later changes to it have no
 * effect.
 */
#include "core/world/sim_log.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vyr::core {

namespace {

constexpr std::size_t kLineBuffer = 512;

bool compute_enabled() {
  return std::getenv("VYR_SIM_DEBUG") != nullptr || std::getenv("VYR_SIM_LOG_FILE") != nullptr;
}

std::FILE* open_log_file() {
  const char* path = std::getenv("VYR_SIM_LOG_FILE");
  if (path == nullptr) return nullptr;
  const std::size_t length = std::strlen(path);
  // The name must fit a 512-byte buffer with its terminator.
  if (length == 0 || length >= kLineBuffer) return nullptr;
  return std::fopen(path, "a");
}

}  // namespace

bool sim_log_enabled() {
  static const bool enabled = compute_enabled();
  return enabled;
}

std::FILE* sim_log_open() {
  static std::FILE* const file = open_log_file();
  return file;
}

void sim_log(const char* format, ...) {
  if (!sim_log_enabled()) return;
  char buffer[kLineBuffer];
  buffer[0] = '\0';
  std::va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so the second pass over a long line needs its own copy.
  std::va_list again;
  va_copy(again, args);
  int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  buffer[kLineBuffer - 1] = '\0';
  const char* text = buffer;
  std::vector<char> long_text;
  // The returned length leaves out the terminator: 511 characters still fit, 512 already lose
  // their last one.
  if (needed >= static_cast<int>(kLineBuffer)) {
    // Lines of any length are written whole.
    long_text.resize(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(long_text.data(), long_text.size(), format, again);
    text = long_text.data();
  }
  va_end(again);
  std::fprintf(stderr, "[sim] %s\n", text);
  if (std::FILE* file = sim_log_open()) {
    std::fprintf(file, "[sim] %s\n", text);
    // Flushed per line, so lines already logged survive a crash of the process.
    std::fflush(file);
  }
}

}  // namespace vyr::core
