#pragma once
// Dates as the player's locale writes them, and file times as seconds since
// 1970. The file times come from the file system's own clock; nothing here
// throws.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace vyr::platform {

// The local calendar time of a count of seconds since 1970; nothing when the
// conversion fails.
std::optional<std::tm> local_calendar(std::int64_t seconds);

// The short date of the user's locale (LC_ALL, LC_TIME, then LANG; the
// plain C form when that locale is not available), e.g. "03/07/99"; empty
// when the time cannot be converted.
std::string format_date(std::int64_t seconds);

// A file-system time as whole seconds since 1970 (rounded down).
std::int64_t unix_seconds(std::filesystem::file_time_type time);
// The last-write time of a path, or nothing when it cannot be read.
std::optional<std::filesystem::file_time_type> file_write_time(const std::filesystem::path& path);

}  // namespace vyr::platform
