#pragma once
// Folder listings that never throw: a folder that is missing or cannot be
// read lists as empty, and an error part-way through ends the listing with
// the entries found so far.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vyr::platform {

struct FolderFile {
  std::filesystem::path path;  // the folder joined with the name
  std::string name;            // the file name as narrow text
};

// The regular files directly in the folder (links to regular files count),
// in the order the system lists them; subfolders are not entered.
std::vector<FolderFile> list_regular_files(const std::filesystem::path& folder);

// The size of a file, or nothing when it cannot be read.
std::optional<std::uint64_t> file_byte_size(const std::filesystem::path& path);

}  // namespace vyr::platform
