#pragma once
// Section 15: the city's units as one long list of records, each led by its
// kind byte and laid out as that kind's record.
#include <cstdint>
#include <vector>

#include "core/world/original_sections.h"

namespace vyr::data {

// One image per record in file order. Never throws; an unknown kind, a count
// over its cap or a payload that does not end exactly after the trailer gives
// the default result.
OriginalUnitList decode_original_section15(const std::vector<std::uint8_t>& payload, std::uint8_t dialect);

}  // namespace vyr::data
