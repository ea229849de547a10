#include "save/save_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/file_read.h"

namespace vyr::core {
namespace {

bool read_up_to(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  const platform::FilePtr file = platform::open_regular_file(path);
  if (!file) return false;
  // Grows with the bytes actually read, so a size reported wrongly (or a
  // file that changes) never reserves more than exists.
  constexpr std::size_t kChunk = 1 << 16;
  while (out.size() < limit) {
    const std::size_t want = std::min(kChunk, limit - out.size());
    const std::size_t at = out.size();
    out.resize(at + want);
    const std::size_t got = std::fread(out.data() + at, 1, want, file.get());
    out.resize(at + got);
    if (got < want) break;
  }
  return std::ferror(file.get()) == 0;
}

}  // namespace

bool read_save_file(const std::string& path, std::vector<std::uint8_t>& out) {
  return read_up_to(path, static_cast<std::size_t>(-1), out);
}

bool read_save_prefix(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out) {
  return read_up_to(path, limit, out);
}

}  // namespace vyr::core
