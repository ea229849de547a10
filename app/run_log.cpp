#include "app/run_log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vyr::game {

namespace {

std::atomic<RunLog*> g_log{nullptr};
std::atomic<std::uint8_t> g_active{0};

constexpr std::size_t kChunk = 4096;
constexpr int kPipeBytes = 64 * 1024;
// After shutdown closed the pipe's write end, a child process may still hold
// a copy of it; the reader then stops once the pipe has been quiet this long.
constexpr int kDrainQuietMs = 100;

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool descriptor_open(int fd) { return fd >= 0 && ::fcntl(fd, F_GETFD) != -1; }

}  // namespace

std::filesystem::path RunLog::path(const std::filesystem::path& folder) { return folder / "log.txt"; }

bool RunLog::active() { return g_active.load() != 0; }

bool RunLog::rotate(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto current = path(folder);
  if (!std::filesystem::exists(std::filesystem::symlink_status(current, ec))) return true;
  // rename() replaces an older "log.old.txt" in one step.
  std::filesystem::rename(current, folder / "log.old.txt", ec);
  return !ec;
}

void RunLog::write(const void* bytes, std::size_t count) {
  if (!file || capped || count == 0) return;
  const std::uint64_t room = cap > written ? cap - written : 0;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
  if (n > 0) std::fwrite(bytes, 1, n, file);
  written += n;
  if (n < count) {
    capped = 1;
    const std::string notice = "\n[log] log.txt stopped at its size cap (" + std::to_string(cap) +
                               " bytes); later output is not kept\n";
    std::fwrite(notice.data(), 1, notice.size(), file);
  }
  std::fflush(file);
}

void RunLog::reader(RunLog* log, Stream* s) {
  // An echo target that went away must not end the process.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  char buf[kChunk];
  for (;;) {
    pollfd p{s->read_fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kDrainQuietMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      if (s->stopping.load()) break;
      continue;
    }
    const ssize_t n = ::read(s->read_fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    if (s->saved_fd >= 0) write_all(s->saved_fd, buf, static_cast<std::size_t>(n));
    std::lock_guard<std::mutex> lock(log->mutex);
    log->write(buf, static_cast<std::size_t>(n));
  }
}

bool RunLog::redirect(Stream& s, std::FILE* stream) {
  std::fflush(stream);
  s.stream = stream;
  int fd = ::fileno(stream);
  if (!descriptor_open(fd)) {
    // No target to echo to; the stream still needs a descriptor to take over.
    if (!std::freopen("/dev/null", "w", stream)) return false;
    fd = ::fileno(stream);
    if (fd < 0) return false;
    s.saved_fd = -1;
  } else {
    s.saved_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  }
  int p[2] = {-1, -1};
  if (::pipe2(p, O_CLOEXEC) != 0 || ::dup2(p[1], fd) < 0) {
    if (p[0] >= 0) ::close(p[0]);
    if (p[1] >= 0) ::close(p[1]);
    if (s.saved_fd >= 0) ::close(s.saved_fd);
    s.saved_fd = -1;
    return false;
  }
  ::fcntl(p[0], F_SETPIPE_SZ, kPipeBytes);
  ::close(p[1]);
  std::setvbuf(stream, nullptr, _IONBF, 0);
  s.fd = fd;
  s.read_fd = p[0];
  s.stopping.store(false);
  try {
    s.reader = std::thread(&RunLog::reader, this, &s);
  } catch (const std::system_error&) {
    // Without a reader the pipe would fill and block every print: put the
    // stream back as it was.
    restore(s);
    return false;
  }
  return true;
}

void RunLog::restore(Stream& s) {
  if (s.fd < 0) return;
  std::fflush(s.stream);
  const int saved = s.saved_fd;
  const int target = saved >= 0 ? saved : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (target >= 0) {
    ::dup2(target, s.fd);  // drops the pipe's write end
  } else {
    ::close(s.fd);
  }
  if (target >= 0 && target != saved) ::close(target);
  s.stopping.store(true);
  // The reader drains what is still in the pipe and echoes it, so the
  // earlier target is closed only after it has finished.
  if (s.reader.joinable() && s.reader.get_id() != std::this_thread::get_id()) s.reader.join();
  if (saved >= 0) ::close(saved);
  s.saved_fd = -1;
  ::close(s.read_fd);
  s.read_fd = -1;
  s.fd = -1;
}

bool RunLog::open(const std::filesystem::path& log_path, std::string_view header, std::uint64_t cap) {
  if (g_log.load()) return false;
  rotate(log_path.has_parent_path() ? log_path.parent_path() : std::filesystem::path("."));
  auto* log = new RunLog;
  // A standard stream that was closed would hand its number to the file and
  // then be taken for the file: keep the log above the three.
  int fd = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0 && fd <= 2) {
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    fd = high;
  }
  log->file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!log->file) {
    if (fd >= 0) ::close(fd);
    delete log;
    return false;
  }
  log->cap = cap;
  log->written = 0;
  log->capped = 0;
  if (!header.empty()) {
    log->write(header.data(), header.size());
    log->write("\n", 1);
  }
  const bool out = log->redirect(log->streams[0], stdout);
  const bool err = log->redirect(log->streams[1], stderr);
  if (!out && !err) {
    std::fclose(log->file);
    delete log;
    return false;
  }
  g_log.store(log);
  g_active.store(1);
  std::atexit(&RunLog::shutdown);
  return true;
}

void RunLog::shutdown() {
  RunLog* log = g_log.load();
  if (!log) return;
  g_active.exchange(0);
  restore(log->streams[0]);
  restore(log->streams[1]);
  g_log.store(nullptr);
  std::fclose(log->file);
  log->file = nullptr;
  delete log;
}

bool run_log_stage_enabled() {
  const char* value = std::getenv("VYR_RUN_LOG_STAGE");
  if (!value || std::strlen(value) > 7) return false;
  return std::strcmp(value, "1") == 0;
}

std::string load_failure_caption(std::string_view name, bool log_active) {
  std::string text(name);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (text.find('.') == std::string::npos) text += " FOLDER";
  return "LOAD FAILED - " + text +
         (log_active ? "\nCOULD NOT BE READ - SEE LOG.TXT IN THE SAVES FOLDER" : " COULD NOT BE READ");
}

}  // namespace vyr::game
