#pragma once
// The small sections of a 1998 scenario or save that the import reads
// itself: the scenario header (25), the section-0 block, the section-11
// block, the counted records of sections 20 and 21 and the section-23
// block. Each keeps its own validity; none throws.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/world/original_image.h"

namespace vyr::data {

struct CountedSection {
  std::uint32_t count = 0;
  bool ok = false;
};

ScenarioHeader read_scenario_header(std::span<const std::uint8_t> payload);
// Section 0 into the image's block0 members (all zero unless exactly 326
// bytes); section 11 into block11 (exactly 376 bytes).
void read_block0(std::span<const std::uint8_t> payload, OriginalImage& image);
void read_block11(std::span<const std::uint8_t> payload, OriginalImage& image);
CountedSection read_section20_count(std::span<const std::uint8_t> payload);
CountedSection read_section21_count(std::span<const std::uint8_t> payload);
OriginalBlock23 read_block23(std::span<const std::uint8_t> payload);

}  // namespace vyr::data
