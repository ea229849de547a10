#pragma once
// Whole-file reads: every byte of the file, or nothing when it cannot be
// opened or read (a folder, a missing file, a read error); an empty file
// gives an empty list. The buffer grows only by bytes that actually arrived,
// so no size taken before the read is trusted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vyr::platform {

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

}  // namespace vyr::platform
