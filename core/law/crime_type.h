#pragma once
// One row of the crime table: a crime kind is its position in the table.
#include <array>
#include <cstdint>
#include <string>

namespace vyr::core {

struct CrimeType {
  std::array<std::int32_t, 9> values{};  // columns 1 to 9 of the row
  std::string text1;                     // column 10
  std::string text2;                     // column 11

  // The three columns justice reads.
  // Starting value of a case of this kind.
  std::int32_t value() const { return values[3]; }
  // Above 0: a pending charge of this kind can become a case.
  std::int32_t sentence() const { return values[4]; }
  // Weeks a case of this kind has (below 1 read as 4 by most callers).
  std::int32_t window() const { return values[5]; }
  // Where the computer gangs' plan binding ranks orders of this kind: the
  // lower, the sooner a team takes them.
  std::int32_t binding_value() const { return values[8]; }
};

}  // namespace vyr::core
