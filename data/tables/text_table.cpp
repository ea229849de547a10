#include "data/tables/text_table.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>

#include "data/tables/xtx.h"
#include "platform/data_path.h"
#include "platform/file_read.h"

namespace vyr::data {

namespace {

struct DataPathRegistry {
  std::mutex mutex;
  std::map<std::uint32_t, DataPathEntry> entries;  // node-based: entries never move
};

DataPathRegistry& registry() {
  static DataPathRegistry instance;
  return instance;
}

void set_data_path(DataPathEntry& entry, std::string path) {
  DataPathRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  entry.path = std::move(path);
}

const char* status_word(ReadStatus s) {
  switch (s) {
    case kRead: return "read";
    case kNotFound: return "not found";
    case kNotOpened: return "could not be opened";
    case kShortRead: return "short read";
    default: return "?";
  }
}

std::string display_path(std::string_view prefix, std::string_view relative) {
  std::string out(prefix);
  if (!prefix.empty()) out += '\\';
  out += relative;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

// Reads one variant into `file`; true when it was read.
bool read_variant(const std::filesystem::path& folder, std::string_view prefix, TextFile& file,
                  const std::string& relative, bool unscramble) {
  FileBytes got = read_file_bytes(folder, relative);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (got.status == kRead) {
    if (unscramble) {
      bytes = descramble_xtx(got.bytes);
      if (!bytes) got.status = kNotOpened;  // no key makes the file text
    } else {
      bytes = std::move(got.bytes);
    }
  }
  file.attempts.push_back({display_path(prefix, relative), got.status});
  file.status = got.status;
  if (got.status != kRead) return false;
  file.text.assign(bytes->begin(), bytes->end());
  file.path = file.attempts.back().display_path;
  file.unscrambled = unscramble;
  return true;
}

// The named variant, then its twin; returns the relative path tried last.
std::string read_text_variants(const std::filesystem::path& folder, std::string_view prefix,
                               TextFile& file, std::string path) {
  if (read_variant(folder, prefix, file, path, ends_with_ci(path, ".xtx"))) return path;
  if ((file.status != kNotFound && file.status != kNotOpened) || path.size() <= 4) return path;
  const bool was_txt = ends_with_ci(path, ".txt");
  path.replace(path.size() - 3, 3, was_txt ? "xtx" : "txt");
  read_variant(folder, prefix, file, path, was_txt);
  return path;
}

}  // namespace

std::string TextFile::error_text() const {
  if (status == kRead || attempts.empty()) return {};
  std::string out = attempts.front().display_path + " could not be read:";
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    out += i == 0 ? " " : "; ";
    out += attempts[i].display_path;
    out += ' ';
    out += status_word(attempts[i].status);
  }
  return out;
}

DataPathEntry& data_path(std::uint32_t id, const char* path) {
  DataPathRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find(id);
  if (it == r.entries.end()) it = r.entries.emplace(id, DataPathEntry{id, path ? path : ""}).first;
  return it->second;
}

std::string data_path_of(const DataPathEntry& entry) {
  DataPathRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return entry.path;
}

TextFile open_text_table(const std::filesystem::path& root, DataPathEntry& entry, std::string_view prefix) {
  TextFile file;
  set_data_path(entry, read_text_variants(root, prefix, file, data_path_of(entry)));
  return file;
}

TextFile load_text_file(const std::filesystem::path& root, const std::string& path, std::string_view prefix) {
  TextFile file;
  read_text_variants(root, prefix, file, path);
  return file;
}

TextFile load_text_file_at(const std::filesystem::path& base, DataPathEntry& entry) {
  TextFile file;
  const std::string path = data_path_of(entry);
  const std::size_t sep = path.find_first_of("\\/");
  if (sep == std::string::npos) {
    set_data_path(entry, read_text_variants(base, {}, file, path));
    return file;
  }
  const std::string folder = path.substr(0, sep + 1);
  const std::string tried =
      read_text_variants(base, std::string_view(path).substr(0, sep), file, path.substr(sep + 1));
  set_data_path(entry, folder + tried);
  return file;
}

std::optional<std::string> load_data_text(const std::string& data_folder, std::uint32_t id,
                                          const char* name, LoadReport* report) {
  const std::string relative = std::string("Data\\") + name;
  DataPathEntry& entry = data_path(id, relative.c_str());
  TextFile file = load_text_file_at(std::filesystem::path(data_folder), entry);
  if (file.status != kRead) {
    if (report) report->add(relative, file.error_text());
    return std::nullopt;
  }
  return std::move(file.text);
}

FileBytes read_file_bytes(const std::filesystem::path& root, std::string_view relative) {
  FileBytes out;
  const std::filesystem::path path = resolve_case_insensitive(root, relative);
  if (path.empty()) return out;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return out;  // a folder is "not found"
  // Anything but a regular file (a FIFO, a device) "could not be opened".
  const platform::FilePtr f = platform::open_regular_file(path);
  const std::uint64_t size = f ? std::filesystem::file_size(path, ec) : 0;
  if (!f || ec) {
    out.status = kNotOpened;
    return out;
  }
  out.bytes.resize(static_cast<std::size_t>(size));
  const std::size_t got = size ? std::fread(out.bytes.data(), 1, out.bytes.size(), f.get()) : 0;
  if (got != out.bytes.size()) {
    out.bytes.clear();
    out.bytes.shrink_to_fit();
    out.status = kShortRead;
    return out;
  }
  out.status = kRead;
  return out;
}

std::filesystem::path resolve_case_insensitive(const std::filesystem::path& root, std::string_view relative) {
  // Folders holding names that differ only in case ("Data" and "data")
  // resolve to the same one on every machine (the byte-wise smallest name).
  auto found = game::resolve_data_path(root, relative);
  return found ? *found : std::filesystem::path();
}

bool ends_with_ci(std::string_view path, std::string_view suffix) {
  if (path.size() <= 4 || suffix.size() != 4) return false;
  return game::to_lower_ascii(path.substr(path.size() - 4)) == game::to_lower_ascii(suffix);
}

}  // namespace vyr::data
