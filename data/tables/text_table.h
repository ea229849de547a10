#pragma once
// The one way the program reads a table (or a small binary file) of the 1998
// game: the relative path is resolved under a folder without regard to letter
// case, the whole file is read, the plain ".txt" or scrambled ".xtx" twin is
// tried when the named variant cannot be read, ".xtx" bytes are unscrambled,
// and every attempt is kept so that a failure can be told in one line.
//
// Callers name most files through a process-wide registry of data paths by
// numeric id; an open writes the variant it tried last back into the entry,
// so the next open of that id starts with the twin that was found.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/load_report.h"

namespace vyr::data {

// 0 read, 1 not found, 2 could not be opened, 3 short read.
using ReadStatus = int;
inline constexpr ReadStatus kRead = 0;
inline constexpr ReadStatus kNotFound = 1;
inline constexpr ReadStatus kNotOpened = 2;
inline constexpr ReadStatus kShortRead = 3;

struct FileBytes {
  ReadStatus status = kNotFound;
  std::vector<std::uint8_t> bytes;
};

struct ReadAttempt {
  std::string display_path;  // backslash separated, as shown in messages
  ReadStatus status = kNotFound;
};

struct TextFile {
  ReadStatus status = kNotFound;  // of the last attempt
  std::string text;               // the bytes, unscrambled; empty unless read
  std::string path;               // display path of the variant read
  bool unscrambled = false;
  std::vector<ReadAttempt> attempts;

  // "<first path> could not be read: <path> <word>; <path> <word>", or empty
  // when the file was read or nothing was attempted.
  std::string error_text() const;
};

struct DataPathEntry {
  std::uint32_t id = 0;
  std::string path;  // relative, with the separators the caller gave
};

// The registry entry of an id: created with `path` on the first call, the
// same entry (path unchanged) on every later one. Entries live until exit.
DataPathEntry& data_path(std::uint32_t id, const char* path);
// The entry's current path, read under the registry's lock.
std::string data_path_of(const DataPathEntry& entry);

// Reads the entry's path under `root` with the twin fallback; the entry then
// names the variant tried last. `prefix` goes before the path in display paths.
TextFile open_text_table(const std::filesystem::path& root, DataPathEntry& entry,
                         std::string_view prefix = {});
// The same for a path given directly.
TextFile load_text_file(const std::filesystem::path& root, const std::string& path,
                        std::string_view prefix = {});
// Reads an entry such as "Data\\crime.txt" under `base`, which already is the
// folder named by the part up to the first separator; that part becomes the
// display prefix. A path without a separator is read whole under `base`.
TextFile load_text_file_at(const std::filesystem::path& base, DataPathEntry& entry);
// Reads "Data\\" + name (registered under `id`) from the Data folder; on failure
// adds "Data\\" + name and the error text to the report (when given).
std::optional<std::string> load_data_text(const std::string& data_folder, std::uint32_t id,
                                          const char* name, LoadReport* report);

// The whole file at `relative` under `root`.
FileBytes read_file_bytes(const std::filesystem::path& root, std::string_view relative);
// The real path of `relative` under `root`, empty when a component is missing.
std::filesystem::path resolve_case_insensitive(const std::filesystem::path& root,
                                               std::string_view relative);

// True when the last four characters of `path`, lower-cased, equal `suffix`
// and the path is longer than four characters.
bool ends_with_ci(std::string_view path, std::string_view suffix);

}  // namespace vyr::data
