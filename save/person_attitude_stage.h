#pragma once
// What blocks "v34" to "v39" stage in the load context until the install:
// person attitudes, payrolls, business-type figures and the front page.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/news/news.h"
#include "core/world/entity.h"

namespace vyr::core {

struct PersonAttitudeStage {
  bool read = false;

  // Block "v34".
  bool v34_read = false;
  std::vector<std::array<std::uint8_t, 2>> synthetic_stats;  // stats 4 and 5, in entity order
  std::vector<std::array<std::uint16_t, 4>> row_counts;      // per business-type row
  struct Attitude {
    std::uint32_t index = 0;
    std::array<std::uint8_t, 4> like{};
    std::array<std::uint8_t, 4> fear{};
    std::uint8_t payroll_bits = 0;
  };
  std::vector<Attitude> attitudes;
  struct Payroll {
    std::uint32_t index = 0;
    std::vector<PayrollEntry> entries;
  };
  std::vector<Payroll> payrolls;
  std::uint8_t crackdown_armed = 0;

  // Block "v35".
  bool v35_read = false;
  std::vector<std::pair<std::uint32_t, std::array<std::uint8_t, 4>>> loyalties;

  // Block "v36".
  bool v36_read = false;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> deaths;  // (person id, cause)
  NewsStory story;

  // Block "v37".
  bool v37_read = false;
  struct Hiring {
    std::uint32_t index = 0;
    std::uint8_t carried_item = 0;
    std::uint16_t expected_wage = 0;
    std::uint16_t last_wage = 0;
    std::uint8_t alertness = 128;
    std::uint8_t look_class = 0;
    std::uint8_t first_name_index = 0;
    std::uint8_t last_name_index = 0;
    std::uint8_t home_x = 0;
    std::uint8_t home_y = 0;
    std::uint8_t has_home = 0;
    std::uint32_t hired_week = 0;
  };
  std::vector<Hiring> hirings;
  std::array<std::int32_t, 4> power_shares{};
  std::vector<std::array<std::uint8_t, 8>> station_bytes;  // per station entry: word_a bytes, word_b bytes

  // Block "v38".
  bool v38_read = false;
  std::vector<std::pair<std::uint32_t, std::array<std::int32_t, 6>>> kits;
  std::vector<std::pair<std::uint32_t, std::array<std::uint8_t, 5>>> late_stats;  // stats 6 to 10
  struct Look {
    std::uint32_t index = 0;
    std::uint32_t look = 0;
    std::uint8_t sex = 0;
  };
  std::vector<Look> looks;

  // Block "v39".
  bool v39_read = false;
  std::vector<std::pair<std::uint32_t, std::array<std::uint32_t, 3>>> vehicle_counts;
};

}  // namespace vyr::core
