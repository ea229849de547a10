#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyr::platform {

namespace {

// Temporary files this old or older belong to a write that was killed (a
// live write renames its file within moments).
constexpr std::time_t kLeftoverAge = 5 * 60;
constexpr std::size_t kTemporarySuffix = 6;  // the XXXXXX of the template

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

bool is_suffix_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The mark tells our temporary files from other programs' in a shared
// folder (the working folder may be any folder the player starts in).
constexpr std::string_view kTemporaryMark = ".vyrtmp";

// Whether `name` is a temporary file of ours: ".<target>.vyrtmpXXXXXX", for
// the given target prefix, or for any target when the prefix is empty.
bool temporary_name(std::string_view name, const std::string& prefix) {
  if (!prefix.empty()) {
    if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix)) return false;
  } else {
    // A dot, a target name of at least one byte, the mark and the suffix.
    if (name.size() < 2 + kTemporaryMark.size() + kTemporarySuffix || name.front() != '.') return false;
    if (name.substr(name.size() - kTemporarySuffix - kTemporaryMark.size(), kTemporaryMark.size()) != kTemporaryMark) {
      return false;
    }
  }
  for (const char c : name.substr(name.size() - kTemporarySuffix)) {
    if (!is_suffix_char(c)) return false;
  }
  return true;
}

// True once per folder and process: the first write into a folder sweeps
// the leftovers of every target there, since a killed write of a file that
// is never written again (a weekly autosave's name) would otherwise stay.
bool first_write_into(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  std::error_code ec;
  std::filesystem::path key = std::filesystem::absolute(folder, ec);
  if (ec) key = folder;
  const std::lock_guard<std::mutex> lock(mutex);
  return swept.insert(key.lexically_normal().string()).second;
}

// Removes the temporary files of earlier writes that were killed before
// their rename: our own regular files with the writer's name pattern (of
// this target, or of any target when the prefix is empty) that have not
// changed for a few minutes.
void remove_leftovers(const std::filesystem::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!temporary_name(entry->d_name, prefix)) continue;
    struct stat st {};
    if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime < kLeftoverAge) continue;
    ::unlinkat(dir_fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// Makes the rename itself durable. Filesystems that cannot sync a folder
// say so with EINVAL; only an I/O error counts as a failed write.
bool sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool ok = ::fsync(fd) == 0 || errno != EIO;
  ::close(fd);
  return ok;
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       std::string* error) {
  const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string prefix = "." + target.filename().string() + std::string(kTemporaryMark);
  remove_leftovers(folder, first_write_into(folder) ? std::string() : prefix);
  std::string tmpl = (folder / (prefix + "XXXXXX")).string();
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
  if (!sync_folder(folder)) return fail(error, "sync " + folder.string());
  return true;
}

bool write_file_atomic(const std::filesystem::path& target, std::string_view text, std::string* error) {
  return write_file_atomic(
      target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace vyr::platform
