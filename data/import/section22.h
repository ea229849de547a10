#pragma once
// Section 22: two counted lists of units (kinds 21 and 22). Its layout
// depends on the dialect, which is why the dialect sniff trial-decodes it.
#include <array>
#include <cstdint>
#include <vector>

#include "core/world/original_sections.h"

namespace vyr::data {

// Never throws; a payload that does not fit the layout exactly gives empty
// lists and ok false.
OriginalSection22 decode_original_section22(const std::vector<std::uint8_t>& payload, std::uint8_t dialect);

}  // namespace vyr::data
