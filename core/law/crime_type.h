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
};

}  // namespace vyr::core
