#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/known_folder.h"

namespace vyr::platform {

namespace {

constexpr int kReadLockAttempts = 2000;  // a millisecond apart

// A lock of the given type on the lock file's first byte, without waiting.
bool set_lock(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace

std::filesystem::path NamedMutex::lock_path(std::string_view name) {
  std::string file;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
    file += plain ? c : '_';
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, ec)) {
    return std::filesystem::path(runtime) / (file + ".lock");
  }
  // The temporary folder is shared between users: keep each user's own.
  return temp_folder() / (file + "." + std::to_string(::geteuid()) + ".lock");
}

NamedMutex::NamedMutex(std::string_view name) {
  const auto path = lock_path(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return;
  }
  // Like a named mutex, the name exists while any holder lives: every holder
  // keeps a read lock on the file's first byte, so a write lock is granted
  // only to a start that finds no holder. That start then turns its write
  // lock into a read lock in one step (open-file-description locks convert
  // atomically), so a start at the same moment never finds the name free.
  if (set_lock(fd, F_WRLCK)) {
    if (!set_lock(fd, F_RDLCK)) {
      ::close(fd);
      return;
    }
  } else if (errno == EAGAIN || errno == EACCES) {
    already_existed_ = true;
    // Another start may hold the write lock for the moment of its check.
    for (int attempt = 0; attempt < kReadLockAttempts && !set_lock(fd, F_RDLCK); ++attempt) {
      if (errno != EAGAIN && errno != EACCES) break;
      ::usleep(1000);
    }
  } else {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

NamedMutex::~NamedMutex() {
  if (fd_ >= 0) ::close(fd_);
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept : fd_(other.fd_), already_existed_(other.already_existed_) {
  other.fd_ = -1;
}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    already_existed_ = other.already_existed_;
    other.fd_ = -1;
  }
  return *this;
}

}  // namespace vyr::platform
