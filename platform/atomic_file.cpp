#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyr::platform {

namespace {

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       std::string* error) {
  const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string tmpl = (folder / ("." + target.filename().string() + ".tmpXXXXXX")).string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return fail(error, "cannot create a temporary file in " + folder.string());
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const bool r = fail(error, "write " + tmpl);
      ::close(fd);
      ::unlink(tmpl.c_str());
      return r;
    }
    done += static_cast<std::size_t>(n);
  }
  struct stat st{};
  const bool synced = ::fsync(fd) == 0;
  const bool sized = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == bytes.size();
  const bool closed = ::close(fd) == 0;
  if (!synced || !sized || !closed) {
    const bool r = fail(error, "flush " + tmpl);
    ::unlink(tmpl.c_str());
    return r;
  }
  if (::rename(tmpl.c_str(), target.c_str()) != 0) {
    const bool r = fail(error, "rename to " + target.string());
    ::unlink(tmpl.c_str());
    return r;
  }
  return true;
}

bool write_file_atomic(const std::filesystem::path& target, std::string_view text, std::string* error) {
  return write_file_atomic(
      target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace vyr::platform
