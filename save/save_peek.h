#pragma once
// What the front end learns of a save file without loading it: the header
// peek, the summary, the whole-file check, the version predicates of the
// new-game flow and the file-name sanitiser.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vyr::core {

struct SaveSummary {
  bool has_identity = false;
  std::string player_gang_name;
  std::array<std::uint8_t, 4> garage_cars{};
  bool has_setup = false;
  std::int32_t economy_percent = 100;
  std::int32_t opponents_level = 0;
  std::int32_t economy_band = 1;
  std::int32_t starting_cash = 0;
  std::int32_t starting_crew = 0;
  std::int32_t version = 0;
  std::string leader_first_name;
  std::string leader_nickname;
  std::string leader_last_name;
  bool leader_sex_flag = false;
  std::int32_t leader_appearance = 0;
};

// True for a readable "VYRS" header of a known version; fills the outputs
// that are given (blocks wide and high are 0 for streams without them).
bool peek_save_header(const std::string& path, std::string* name = nullptr, std::uint32_t* week = nullptr,
                      std::uint32_t* blocks_wide = nullptr, std::uint32_t* blocks_high = nullptr);
bool read_save_summary(const std::string& path, SaveSummary& summary);
// Magic, version and (from version 14) checksum.
bool verify_save_file(const std::string& path);
// The same over bytes already read: the whole file, or for the peek and the
// summary at least its first 4096 bytes (nothing after them is looked at).
bool peek_save_header(std::span<const std::uint8_t> bytes, std::string* name = nullptr,
                      std::uint32_t* week = nullptr, std::uint32_t* blocks_wide = nullptr,
                      std::uint32_t* blocks_high = nullptr);
bool read_save_summary(std::span<const std::uint8_t> bytes, SaveSummary& summary);
bool verify_save_bytes(std::span<const std::uint8_t> bytes);

bool save_older_than_v80(const SaveSummary& summary);
bool save_older_than_v88(const SaveSummary& summary);
bool save_older_than_v91(const SaveSummary& summary);
bool save_older_than_v93(const SaveSummary& summary);
bool save_older_than_v105(const SaveSummary& summary);
bool save_older_than_v108(const SaveSummary& summary);
bool save_older_than_v139(const SaveSummary& summary);

// Control characters and " * / : < > ? \ | become underscores.
std::string sanitize_save_name(const std::string& text);

}  // namespace vyr::core
