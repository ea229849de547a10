#pragma once
// Writer of the 1998 economy section (section 1): the inverse of
// parse_economy_section in either dialect.
#include <cstdint>

#include "data/import/economy_section.h"
#include "synth/import/dat_writer.h"

namespace vyr::test {

// Dialect 1 frames every row and business record with text fields ("row"
// before, five short ones after). The table's R and C are those of the
// economy's table unless given.
Bytes write_economy_section(const data::OriginalEconomy& economy, std::uint8_t dialect);
Bytes write_economy_section(const data::OriginalEconomy& economy, std::uint8_t dialect, std::uint32_t rows,
                            std::uint32_t cols);

// A small valid economy: rows of distinct values, the three column tables,
// 15 business records and a 3 x 2 table.
data::OriginalEconomy sample_economy(std::size_t row_count = 3);

}  // namespace vyr::test
