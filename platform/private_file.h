#pragma once
// Writing a file under a fixed name in a folder other users share (the
// temporary folder): a link there is never followed, a file that is not a
// plain file of this user is left alone, and the file is kept readable by
// its owner only.
#include <cstdint>
#include <filesystem>
#include <span>

namespace vyr::platform {

// Replaces the content of the file at path with bytes, creating it owner-only
// when missing. False, with nothing written, when path names a symbolic or
// hard link, a folder, a device or pipe, or another user's file, and when
// any write fails.
bool write_private_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vyr::platform
