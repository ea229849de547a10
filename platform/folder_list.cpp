/*
 * Lists a folder's regular files and reads file sizes, turning file-system errors into shorter
 * lists or empty results through error codes.
 */
#include "platform/folder_list.h"

#include <system_error>

namespace vyr::platform {

std::vector<FolderFile> list_regular_files(const std::filesystem::path& folder) {
  std::vector<FolderFile> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  // The iterator is bounded by the folder's entries; an error ends it.
  for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // The type check has its own error code, so an entry whose type cannot be read is skipped
    // without ending the loop through ec.
    if (!it->is_regular_file(type_ec) || type_ec) continue;
    out.push_back({it->path(), it->path().filename().string()});
  }
  return out;
}

std::optional<std::uint64_t> file_byte_size(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<std::uint64_t>(size);
}

}  // namespace vyr::platform
