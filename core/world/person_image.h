/*
 * Holds one unit as a self-contained value: its strings and vectors are members, so images can be
 * copied, moved and compared without regard to where they came from. Every field has a default, so
 * a field that is not filled in still has a known value.
 */
#pragma once
// One unit of a 1998 file as the conversion into the world reads it: a flat
// record of fixed fields filled from the unit's record forms.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::data {

struct PersonImage {
  std::uint8_t kind = 0;  // the 1998 unit type code
  std::uint8_t subkind = 0;
  std::uint8_t trailer_byte = 0;
  std::uint8_t compact_b15 = 0;
  std::uint8_t group_mark = 0;
  std::int16_t cell_x = 0;
  std::int16_t cell_y = 0;
  std::uint8_t head_b11 = 0;
  std::uint8_t head_b12 = 0;
  // The default lies outside the indices from 0 up, so an unset gang is not mistaken for gang 0.
  std::int32_t gang = -1;
  std::int32_t tag = 0;
  std::int16_t head_w3 = 0;
  std::uint8_t head_b0 = 0;
  std::uint8_t head_b2 = 0;
  std::uint8_t head_b5 = 0;
  std::uint8_t body_b = 0;
  std::uint8_t body_a = 0;
  std::uint8_t compact_bit0 = 0;
  std::uint8_t compact_bit5 = 0;
  std::uint8_t compact_flags = 0;
  // 0x80 is 128, the middle of the byte's range; loyalty below starts at 0 instead.
  std::array<std::uint8_t, 4> like{0x80, 0x80, 0x80, 0x80};
  std::array<std::uint8_t, 4> fear{0x80, 0x80, 0x80, 0x80};
  std::array<std::uint8_t, 4> loyalty{0, 0, 0, 0};
  std::uint8_t core_b40 = 0;
  std::uint8_t stat4 = 0x80;
  std::uint8_t stat6 = 0x80;
  std::uint8_t stat7 = 0x80;
  std::uint8_t stat3 = 0x80;
  std::uint8_t stat9 = 0x80;
  std::uint8_t core_b26 = 0;
  std::uint8_t core_b27 = 0;
  std::uint8_t core_nibble45 = 0;
  std::uint8_t member_b1 = 0;
  std::uint32_t core_bits = 0;
  std::uint8_t core_flag44 = 0;
  std::uint8_t core_b32 = 0;
  std::uint8_t core_b33 = 0;
  std::uint8_t member_b10 = 0;
  std::uint8_t member_b15 = 0;
  std::uint8_t member_b14 = 0x80;
  std::uint32_t member_word = 0;
  std::int16_t member_w4 = 0;
  std::int16_t member_w12 = 0;
  std::uint8_t stat_extra = 0;
  std::uint8_t member_mark = 0;
  std::uint8_t kind26_byte = 0;
  std::uint8_t stat0 = 0x80;
  std::uint8_t stat1 = 0x80;
  std::uint8_t stat2 = 0x80;
  std::uint8_t stat5 = 0x80;
  std::uint8_t stat8 = 0x80;
  std::uint8_t has_stats = 0;
  std::uint8_t stat_flag = 0;
  std::array<std::int32_t, 6> figures{};
  std::string name;
  // Both pairs start at -1 rather than 0, which keeps an unfilled pair distinct from a real 0, 0.
  std::array<std::int16_t, 2> pair_a{-1, -1};
  std::array<std::int16_t, 2> pair_b{-1, -1};
  std::array<std::uint8_t, 4> extra4{};
  std::int32_t area_width = 0;
  std::int32_t area_height = 0;
  std::vector<std::uint8_t> area_bits;

  // Compares all fields, strings and vectors by content, and takes in new fields by itself. The
  // section records that hold images default their own comparison and depend on this one.
  bool operator==(const PersonImage&) const = default;
};

}  // namespace vyr::data
