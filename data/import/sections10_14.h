#pragma once
// Section 10 (a kind-34 and a kind-33 unit block, each with the units of
// kinds 17 to 20 under it) and section 14 (a 77-byte block, a kind-9 unit with
// its followers and three lists of compact units of kinds 8, 12 and 13).
#include <cstdint>
#include <vector>

#include "core/world/original_sections.h"

namespace vyr::data {

// Neither throws; a payload that does not fit its layout exactly gives the
// default result with ok false.
OriginalSection10 decode_original_section10(const std::vector<std::uint8_t>& payload, std::uint8_t dialect);
OriginalSection14 decode_original_section14(const std::vector<std::uint8_t>& payload, std::uint8_t dialect);

}  // namespace vyr::data
