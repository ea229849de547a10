#pragma once
// The Hall of Fame's two file forms, written byte by byte for tests: the
// install's default table text ("Data\DefaultHST.txt") and the 1144-byte
// image of eleven 104-byte records.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::test {

struct DefaultHofRow {
  std::string first_name, last_name, nickname;
  int score = 0, blocks = 0, men = 0, wealth = 0, kills = 0;
  int gender = 0, ethnic_group = 0, head = 0, hair = 0, eyes = 0, nose = 0, mouth = 0;
};

// Eleven rows in descending score order.
std::vector<DefaultHofRow> sample_default_hof_rows();

// The count line (count < 0: the number of rows), then five lines a row,
// with a remark line and blank lines between rows; lines end in CR LF.
std::string default_hof_text(const std::vector<DefaultHofRow>& rows, int count = -1);

struct HofRecord {
  std::int32_t score = 0, blocks = 0, men = 0, wealth = 0, kills = 0;
  std::string first_name, last_name, nickname;  // up to 14 bytes each, stored as given
  std::uint8_t gender = 0, ethnic_group = 0, person_class = 30;
  std::int32_t face = 0, leader_tag = 0, game_id = 0, is_default = 0;
};

// The records at 104-byte strides, zero-padded to `size` bytes (at least
// enough for the records).
std::vector<std::uint8_t> hof_image(const std::vector<HofRecord>& records, std::size_t size = 1144);

}  // namespace vyr::test
