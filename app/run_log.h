#pragma once
// A copy of everything the program writes to standard output and standard
// error, kept in "log.txt" in the working folder (the run before survives as
// "log.old.txt"). Both streams are redirected into pipes; one reader thread
// per pipe appends what arrives to the file and echoes it to wherever the
// stream pointed before. The file is capped per run; the log shuts itself
// down at process exit.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vyr::game {

class RunLog {
 public:
  struct Stream {
    std::FILE* stream = nullptr;
    int fd = -1;        // the stream's descriptor (after the redirect: the pipe's write end)
    int saved_fd = -1;  // the earlier target, echoed to; -1 when there was none
    int read_fd = -1;   // the pipe's read end
    std::thread reader;
    std::atomic<bool> stopping{false};
  };

  // Opens the log (rotating an earlier "log.txt" away first), writes the
  // header line and redirects both streams; false when a log is already
  // open, the file cannot be created or neither stream can be redirected.
  static bool open(const std::filesystem::path& log_path, std::string_view header, std::uint64_t cap);
  static bool active();
  // Moves the folder's "log.txt" to "log.old.txt"; true when there was
  // nothing to move or the move worked.
  static bool rotate(const std::filesystem::path& folder);
  static std::filesystem::path path(const std::filesystem::path& folder);
  // Restores the streams, drains the pipes and closes the file (the at-exit
  // handler; also callable before exit).
  static void shutdown();

  // Appends under the cap; after the cap only the one notice is written.
  void write(const void* bytes, std::size_t count);

  std::FILE* file = nullptr;
  std::uint64_t cap = 0;
  std::uint64_t written = 0;
  std::uint8_t capped = 0;
  std::mutex mutex;
  Stream streams[2];

 private:
  bool redirect(Stream& s, std::FILE* stream);
  static void restore(Stream& s);
  static void reader(RunLog* log, Stream* s);
};

// VYR_RUN_LOG_STAGE is exactly "1".
bool run_log_stage_enabled();

// The caption shown when the save `name` fails to load.
std::string load_failure_caption(std::string_view name, bool log_active);

}  // namespace vyr::game
