/*
 * Reads a file in chunks of 65536 bytes into one growing list.
 */
#include "data/tables/binary_file.h"

#include <cstdio>

namespace vyr::data {

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  // Zero from fread means end or error; ferror tells them apart and must run before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace vyr::data
