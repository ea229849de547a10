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

// The map, with its valid flag set, or an empty map whose valid flag is
// clear when the payload is refused. Never throws; nothing is logged.
core::CellMap parse_original_map(std::span<const std::uint8_t> payload);

}  // namespace vyr::data
