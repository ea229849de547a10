#pragma once
// Where the Hall of Fame table comes from and where it goes: the per-user
// "Hall Of Fame.local.dat" in the working folder, the install's own
// "Data\Hall Of Fame.dat", and the install's default table
// "Data\DefaultHST.txt". The install's file is updated whenever it exists;
// the local file exists only while that is not possible.
#include <cstdint>
#include <filesystem>
#include <span>

#include "game/frontend/hall_of_fame.h"

namespace vyr::game {

inline constexpr const char* kLocalHallOfFameFile = "Hall Of Fame.local.dat";

struct HallOfFameSource {
  HallOfFame::Table rows;
  bool present = false;  // the install's file was read
};

// The table at start: the local file when it holds a record, else the
// install's file, else the default table (which is then written out, and
// the install's file read again).
HallOfFame::Table load_hof_local(const std::filesystem::path& game_root);
// The install's file, looked up under one of the two registry ids of
// "Data\Hall Of Fame.dat".
HallOfFameSource load_hof_original(const std::filesystem::path& game_root, std::uint32_t cache_id);
// The install's default table; empty when it cannot be read or parsed (a
// read failure is told on standard error).
HallOfFame::Table load_hof_defaults(const std::filesystem::path& game_root);
// Writes the image to the install's file when it exists (then removes the
// local file), else, or when that fails, to the local file. False when no
// write succeeded.
bool save_hof(const std::filesystem::path& game_root, const HallOfFame::Table& rows);
// Replaces the file at path with the image; a file the player has made
// read-only is left as it is.
bool write_hof_file(const std::filesystem::path& path, std::span<const std::uint8_t> image);
// The menu's reset: writes the default table and loads the table afresh;
// clears the highlighted row. False (nothing changed) without a default
// table or when it could not be written.
bool reset_hall_of_fame(const std::filesystem::path& game_root, HallOfFame::Table& table, int& highlighted_row);

}  // namespace vyr::game
