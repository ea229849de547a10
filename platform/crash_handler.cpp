#include "platform/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/known_folder.h"

namespace vyr::platform {

namespace {

constexpr std::size_t kMaxTempChars = 227;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Everything the handler needs is prepared at install time: it may run on a
// broken heap, so it only formats into fixed buffers and calls write().
char g_dump_path[512];
bool g_enabled = false;
alignas(16) char g_alt_stack[64 * 1024];

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGSYS: return "SIGSYS";
    case SIGTRAP: return "SIGTRAP";
    default: return "signal";
  }
}

struct Line {
  char buf[768];
  std::size_t len = 0;
  void text(const char* s) {
    while (*s && len < sizeof buf) buf[len++] = *s++;
  }
  void hex(unsigned long long v, int min_digits) {
    char tmp[16];
    int n = 0;
    do {
      tmp[n++] = "0123456789ABCDEF"[v & 0xF];
      v >>= 4;
    } while (v && n < 16);
    while (n < min_digits) tmp[n++] = '0';
    while (n > 0 && len < sizeof buf) buf[len++] = tmp[--n];
  }
  void dec(long long v) {
    if (v < 0) {
      text("-");
      v = -v;
    }
    char tmp[24];
    int n = 0;
    do {
      tmp[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && n < 24);
    while (n > 0 && len < sizeof buf) buf[len++] = tmp[--n];
  }
  void write_to(int fd) const {
    std::size_t done = 0;
    while (done < len) {
      const ssize_t n = ::write(fd, buf + done, len - done);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        return;
      }
      done += static_cast<std::size_t>(n);
    }
  }
};

// Opens the note file for writing without following a link; a file that is
// not a plain file of this user is left alone.
int open_note() {
  const int fd = ::open(g_dump_path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  ::fchmod(fd, 0600);
  return fd;
}

void on_crash(int sig, siginfo_t* info, void*) {
  const int saved_errno = errno;
  if (g_enabled) {
    const int fd = open_note();
    if (fd >= 0) {
      Line note;
      note.text("Marrowdale crash note\nsignal ");
      note.dec(sig);
      note.text(" (");
      note.text(signal_name(sig));
      note.text(")\ncode ");
      note.dec(info ? info->si_code : 0);
      note.text("\naddress 0x");
      note.hex(info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0, 16);
      note.text("\nbacktrace:\n");
      note.write_to(fd);
      void* frames[64];
      const int n = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, n, fd);
      ::close(fd);

      Line line;
      line.text("[crash] unhandled exception 0x");
      line.hex(static_cast<unsigned long long>(sig), 8);
      line.text(" - dump: ");
      line.text(g_dump_path);
      line.text("\n");
      line.write_to(STDERR_FILENO);
    }
  }
  errno = saved_errno;
  // The handler was reset to the default action on entry; raising again
  // ends the process as the signal would have once this handler returns.
  ::raise(sig);
}

}  // namespace

void install_crash_handler(std::string_view file_name) {
  const std::string folder = temp_folder().string();
  g_enabled = false;
  if (!folder.empty() && folder.size() <= kMaxTempChars) {
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path.append(file_name);
    if (path.size() < sizeof g_dump_path) {
      std::memcpy(g_dump_path, path.c_str(), path.size() + 1);
      g_enabled = true;
    }
  }
  // backtrace() loads its unwinder on first use; do that now, not in the handler.
  void* warm[1];
  ::backtrace(warm, 1);

  stack_t ss{};
  ss.ss_sp = g_alt_stack;
  ss.ss_size = sizeof g_alt_stack;
  ::sigaltstack(&ss, nullptr);

  struct sigaction sa {};
  sa.sa_sigaction = on_crash;
  sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

}  // namespace vyr::platform
