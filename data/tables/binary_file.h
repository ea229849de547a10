#pragma once
// Whole-file reads for the readers that are handed a resolved path.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyr::data {

// Every byte of the file; nothing when it cannot be opened or read (an empty
// file gives an empty list).
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path);

}  // namespace vyr::data
