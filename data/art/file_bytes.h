#pragma once
// Whole-file reads for the readers that are handed a path.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyr::assets {

// The file's bytes, or nothing when it cannot be opened or read (a folder,
// a missing file, a read error).
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path);

}  // namespace vyr::assets
