#pragma once
// Whole-file and prefix reads of save files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

// Reads the whole file; false when it cannot be opened or read.
bool read_save_file(const std::string& path, std::vector<std::uint8_t>& out);
// Reads at most limit bytes from the start of the file.
bool read_save_prefix(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out);

}  // namespace vyr::core
