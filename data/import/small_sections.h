#pragma once
// The smaller sections of a 1998 scenario or save: per-block byte planes (3),
// mask pairs with a flag tail (4), the map's column and row names (13), a list
// of 9-byte records (16), texts, events and weekly rows (18) and a section
// that is only measured (19). Section 22 has its own file (the dialect sniff
// uses it). W and H are the map's blocks across and down.
#include <cstdint>
#include <vector>

#include "core/world/original_sections.h"

namespace vyr::data {

// None of these throws; a section that does not fit its layout exactly gives
// the defaults with ok false (or false for sections 16 and 19).
OriginalBlockPlanes decode_original_section3(const std::vector<std::uint8_t>& payload, std::uint32_t blocks_across,
                                             std::uint32_t blocks_down);
OriginalMaskPairs decode_original_section4(const std::vector<std::uint8_t>& payload);
OriginalNameLists decode_original_section13(const std::vector<std::uint8_t>& payload, std::uint32_t blocks_across,
                                            std::uint32_t blocks_down);
// A payload of 3 bytes or fewer or a count over its cap leaves entries as it
// was; otherwise entries holds exactly the decoded entries, or nothing when
// the section does not fit.
bool decode_original_section16(const std::vector<std::uint8_t>& payload, std::vector<Section16Entry>& entries);
OriginalSection18 decode_original_section18(const std::vector<std::uint8_t>& payload, std::uint8_t dialect);
// The counts are stored only when the section fits exactly.
bool decode_original_section19(const std::vector<std::uint8_t>& payload, OriginalSection19Counts& counts);

}  // namespace vyr::data
