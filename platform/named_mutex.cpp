#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/known_folder.h"

namespace vyr::platform {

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
  auto lock = [fd](int op) {
    int rc;
    do {
      rc = ::flock(fd, op | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
  };
  // Like a named mutex, the name exists while any holder lives: every holder
  // keeps a shared lock, so an exclusive one is only granted to the first.
  if (lock(LOCK_EX)) {
    lock(LOCK_SH);
  } else if (errno == EWOULDBLOCK) {
    already_existed_ = true;
    lock(LOCK_SH);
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
