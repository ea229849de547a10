#pragma once
// Whole-file reads: every byte of the file, or nothing when it cannot be
// opened or read (a folder, a missing file, a read error); an empty file
// gives an empty list. The buffer grows only by bytes that actually arrived,
// so no size taken before the read is trusted.
//
// Only regular files are read. A FIFO, a device or a socket put where a
// file is expected is refused before it is opened for reading: opening a
// FIFO waits for a writer, and a device may never end.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace vyr::platform {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The regular file at path (links followed), open for reading in binary
// mode; null for anything else or when it cannot be opened.
FilePtr open_regular_file(const std::filesystem::path& path);

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

}  // namespace vyr::platform
