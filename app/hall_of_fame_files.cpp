/*
 * Loads, saves and resets the Hall of Fame table across a local file, the install's file and the
 * default table. Loading tries them in that order and writes the defaults out when it falls
 * through to them. Saving prefers the install's file and removes the local one on success, since a
 * local file left behind would win the next load. Reset saves the defaults and then reloads
 * through the same search.
 */
#include "app/hall_of_fame_files.h"

#include <cstdio>
#include <system_error>
#include <unistd.h>

#include "data/tables/data_ids.h"
#include "data/tables/text_table.h"
#include "platform/atomic_file.h"
#include "platform/data_path.h"
#include "platform/file_read.h"

namespace vyr::game {
namespace fs = std::filesystem;

HallOfFameSource load_hof_original(const fs::path& game_root, std::uint32_t cache_id) {
  // A binary file: read by its own name only (the text tables' ".txt"/".xtx"
  // twins do not apply, and a failed open must not rename the entry).
  const data::DataPathEntry& entry = data::data_path(cache_id, "Data\\Hall Of Fame.dat");
  data::FileBytes file = data::read_file_bytes(game_root, data::data_path_of(entry));
  if (file.status != data::kRead) return {};
  return {HallOfFame::from_disk(file.bytes), true};
}

HallOfFame::Table load_hof_defaults(const fs::path& game_root) {
  const data::TextFile file =
      data::open_text_table(game_root, data::data_path(data::kDefaultHallOfFameId, "Data\\DefaultHST.txt"));
  if (file.status != data::kRead) {
    std::fprintf(stderr, "[app] %s\n", file.error_text().c_str());
    return {};
  }
  // A table that fails to parse comes back empty, which callers treat as having no defaults.
  return HallOfFame::parse_default_table(file.text).value_or(HallOfFame::Table{});
}

HallOfFame::Table load_hof_local(const fs::path& game_root) {
  // A file shorter than one record counts as absent, so the search goes on.
  if (const auto local = platform::read_whole_file(kLocalHallOfFameFile);
      local && local->size() >= HallOfFame::kRecordSize)
    return HallOfFame::from_disk(*local);
  if (HallOfFameSource original = load_hof_original(game_root, data::kHallOfFameId); original.present)
    return std::move(original.rows);
  HallOfFame::Table defaults = load_hof_defaults(game_root);
  // An empty table is not written, so a failed default load cannot overwrite a file with nothing.
  if (!defaults.empty()) save_hof(game_root, defaults);
  // The second id has its own path entry, separate from the one the first lookup used.
  if (HallOfFameSource original = load_hof_original(game_root, data::kHallOfFameSecondId); original.present)
    return std::move(original.rows);
  return defaults;
}

bool write_hof_file(const fs::path& path, std::span<const std::uint8_t> image) {
  // The atomic replacement renames over the target, which would ignore a
  // read-only mark on the file itself.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
  return platform::write_file_atomic(path, image);
}

bool save_hof(const fs::path& game_root, const HallOfFame::Table& rows) {
  const std::vector<std::uint8_t> image = HallOfFame::to_disk(rows);
  if (const auto installed = resolve_data_path(game_root, "Data/Hall Of Fame.dat")) {
    if (write_hof_file(*installed, image)) {
      std::error_code ec;
      // The error code overload keeps a missing local file from throwing.
      fs::remove(kLocalHallOfFameFile, ec);
      return true;
    }
  }
  return write_hof_file(kLocalHallOfFameFile, image);
}

bool reset_hall_of_fame(const fs::path& game_root, HallOfFame::Table& table, int& highlighted_row) {
  const HallOfFame::Table defaults = load_hof_defaults(game_root);
  // Both failures return before table and highlighted_row are touched.
  if (defaults.empty() || !save_hof(game_root, defaults)) return false;
  table = load_hof_local(game_root);
  // The old row index would point into the replaced rows.
  highlighted_row = -1;
  return true;
}

}  // namespace vyr::game
