#pragma once
// The city map of a 1998 scenario or save (section 2): header values, block
// layers and every cell, converted into the World's CellMap in one pass.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/world/cell_map.h"

namespace vyr::data {

inline constexpr std::uint32_t kOriginalMapMaxBlocks = 512;
inline constexpr std::size_t kOriginalMapHeaderSize = 324;
// The smallest block: its header and 25 cells of kind 12 without props or
// layers.
inline constexpr std::uint64_t kOriginalMinBlockSize = 17 + 25 * 26;

// Length of a cell's kind tail from its kind and the low 16 bits of its two
// anchor fields; -1 for a kind no map holds (11, 14 and above).
std::int64_t original_cell_tail_length(std::uint8_t kind, std::int16_t anchor_col, std::uint16_t anchor_row);

// The map, with its valid flag set, or an empty map whose valid flag is
// clear when the payload is refused. Never throws; nothing is logged.
core::CellMap parse_original_map(std::span<const std::uint8_t> payload);

}  // namespace vyr::data
