/*
 * Opens regular files only and reads them whole in chunks; the FilePtr closes the stream on every
 * return path.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyr::platform {

FilePtr open_regular_file(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  // The name may have been replaced since: open without waiting and check
  // what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  // O_NONBLOCK was only for the open; it is cleared once the type is confirmed, so later reads
  // block as usual.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  // After a successful fdopen the stream owns fd and fclose closes it; only on failure is fd still
  // ours to close.
  if (f == nullptr) ::close(fd);
  return FilePtr(f);
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
  const FilePtr f = open_regular_file(path);
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f.get());
    out.insert(out.end(), chunk, chunk + got);
    // A short count means end of file or an error, which ferror tells apart. A file of exactly
    // 65536 bytes takes a second pass that reads 0.
    if (got < sizeof chunk) break;
  }
  if (std::ferror(f.get())) return std::nullopt;
  return out;
}

}  // namespace vyr::platform
