#pragma once
// Section 5: the second group of unit lists beside section 15 (kinds 16 and
// 24, routed kind-36 units, kind-35 units with their members, men, the gang
// groups' people, kind-15 units and one optional kind-32 unit).
#include <cstdint>
#include <vector>

#include "core/world/original_sections.h"

namespace vyr::data {

// Never throws; a payload that does not fit its layout exactly gives the
// default result (kind32 absent, kind32_value 4, ok false).
OriginalSection5 decode_original_section5(const std::vector<std::uint8_t>& payload, std::uint8_t dialect);

}  // namespace vyr::data
