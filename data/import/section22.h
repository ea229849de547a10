#pragma once
// Section 22: two counted lists of units (kinds 21 and 22). Its layout
// depends on the dialect, which is why the dialect sniff trial-decodes it.
#include <array>
#include <cstdint>
#include <vector>

#include "data/import/person_image.h"

namespace vyr::data {

struct ExtendedImage {
  PersonImage image;
  std::array<std::uint8_t, 16> extra16{};
  std::uint8_t extra_byte = 0;
  bool operator==(const ExtendedImage&) const = default;
};

struct OriginalSection22 {
  std::vector<ExtendedImage> first_list;   // kind 21
  std::vector<ExtendedImage> second_list;  // kind 22
  bool ok = false;
};

// Never throws; a payload that does not fit the layout exactly gives empty
// lists and ok false.
OriginalSection22 decode_original_section22(const std::vector<std::uint8_t>& payload, std::uint8_t dialect);

}  // namespace vyr::data
