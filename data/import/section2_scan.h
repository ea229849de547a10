#pragma once
// A walk over the 1998 map section that decodes nothing: where its parts lie
// and, on request, every cell's kind. The scenario's section 12 pairs its
// records with the map's business cells through it.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/world/original_sections.h"

namespace vyr::data {

class Section2Unhandled : public std::runtime_error {
 public:
  explicit Section2Unhandled(const std::string& what) : std::runtime_error(what) {}
};

struct Section2Layout {
  std::int32_t blocks_across = 0;
  std::int32_t blocks_down = 0;
  std::uint64_t corner_table_offset = 0;
  std::uint64_t blocks_offset = 0;
  std::uint64_t closing_list_offset = 0;
  std::uint64_t end_offset = 0;
  std::uint64_t payload_size = 0;
  std::vector<std::uint8_t> cell_kinds;      // file order; only when collected
  std::vector<std::uint64_t> block_offsets;  // every block, then the closing list
};

// Throws Section2Unhandled when the layout is broken. A corner count of 0
// means (W + 1) x (H + 1).
Section2Layout read_section2(std::span<const std::uint8_t> payload, std::uint64_t corner_count, bool collect_kinds);

// Section 12's records for the map's cells of kinds 1 to 10; an empty result
// (ok false) for a broken section 2 or section 12. Never throws.
OriginalOverlay read_section12_overlay(std::span<const std::uint8_t> section12,
                                         std::span<const std::uint8_t> section2);

}  // namespace vyr::data
