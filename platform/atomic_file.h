#pragma once
// Whole-file replacement that never leaves a half-written or lost file: the
// bytes go to a temporary file in the target's folder, which is flushed,
// closed and checked, then renamed over the target, and the folder is synced.
// Used for saves, autosaves, settings.ini, the Hall of Fame and the command
// log. A write that was killed leaves its ".<name>.vyrtmpXXXXXX" file behind;
// such files go once they are a few minutes old: those of every target at
// the process's first write into their folder, and a target's own at each
// later write of it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vyr::platform {

// True only when the target holds exactly `bytes` afterwards. On failure the
// previous file (if any) is untouched and `error` (when given) says why.
bool write_file_atomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       std::string* error = nullptr);
bool write_file_atomic(const std::filesystem::path& target, std::string_view text,
                       std::string* error = nullptr);

}  // namespace vyr::platform
