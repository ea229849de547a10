#pragma once
// The economic model of a 1998 scenario or save (section 1).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/economy/economy_model.h"

namespace vyr::data {

struct OriginalEconomyRow {
  std::array<std::int32_t, 19> values{};   // values 0 to 18, in value order
  std::array<std::int32_t, 6> amounts{};
  std::array<std::int16_t, 4> offsets{};
  std::uint8_t byte0 = 0;
  std::uint8_t byte1 = 0;
};

struct OriginalBusinessRecord {
  std::array<std::int32_t, 15> values{};    // values 0 to 14
  std::array<std::int16_t, 8> offsets{};
  std::array<std::int32_t, 7> late_values{};  // values 15 to 21
};

struct OriginalEconomy {
  std::vector<OriginalEconomyRow> rows;
  std::uint8_t percentage = 100;
  // Header A then header B, values 3 and 4 of each half exchanged.
  std::array<std::int32_t, 16> header{};
  std::array<std::vector<std::vector<std::int32_t>>, 3> column_tables;  // 16 columns each
  std::vector<std::int32_t> byte_list;
  std::array<std::uint8_t, 5> five_bytes{};
  std::vector<OriginalBusinessRecord> business_records;  // 15
  std::vector<std::vector<std::int32_t>> table;          // R rows of C values
  bool valid = false;
};

inline constexpr std::uint32_t kEconomyMaxRows = 4096;
inline constexpr std::uint32_t kEconomyMaxTable = 1048576;

// Never throws; an invalid, empty result for any fault.
OriginalEconomy parse_economy_section(std::span<const std::uint8_t> payload, std::uint8_t dialect);

// The World's economic model from a valid section, null from an invalid one.
// Each part fills the model's members in their order: the header's sixteen
// values the row numbers and the special types; a row's nineteen values
// and six amounts the site row's 25 figures, its four offsets the per-gang
// scale steps, its two bytes the trend and the last move; a business
// record's values 0 to 14 the business row's nine figures and its six kept
// figures, offsets 0 to 5 the gang counts and the spare slots, values 15 and
// 16 the thirteenth figure and the saturation, values 17 to 21 the last
// five; the column tables the cost, income and land tables (one row per
// quality row); the byte list the scale table; the two-dimensional table
// the share table.
std::unique_ptr<core::EconomyModel> make_economy_model(const OriginalEconomy& economy);

}  // namespace vyr::data
