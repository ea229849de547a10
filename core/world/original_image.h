#pragma once
// What the world keeps of the 1998 file it was imported from: the decoded
// sections it does not turn into its own structures at once. A default image
// (every ok flag clear) is what a world built without an import holds. The
// image is moved, never copied, from the import into the world; its members
// are moved in from the decoders, so the large vectors change hands without
// being copied.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/world/original_sections.h"
#include "core/world/person_image.h"

namespace vyr::data {

// Section 23: three bytes (the third split into its low seven bits and its
// top bit) and 24 bytes.
struct OriginalBlock23 {
  std::uint8_t byte_a = 0;
  std::uint8_t byte_b = 0;
  std::uint8_t low7 = 0;
  std::uint8_t bit7 = 0;
  std::array<std::uint8_t, 24> bytes{};
  bool ok = false;
  bool operator==(const OriginalBlock23&) const = default;
};

struct OriginalImage {
  std::array<std::uint8_t, 320> block0{};
  std::uint8_t block0_byte_a = 0;
  std::uint8_t block0_byte_b = 0;
  std::uint32_t block0_value = 0;
  bool block0_ok = false;
  OriginalBlockPlanes planes;
  OriginalMaskPairs mask_pairs;
  std::array<std::uint8_t, 376> block11{};
  bool block11_ok = false;
  OriginalNameLists names;
  OriginalSection14 section14;
  std::vector<Section16Entry> section16;
  bool section16_ok = false;
  OriginalSection19Counts section19_counts;
  std::uint32_t section20_count = 0;
  std::uint32_t section21_count = 0;
  bool section19_ok = false;
  bool section20_ok = false;
  bool section21_ok = false;
  OriginalSection22 section22;
  OriginalBlock23 block23;
  OriginalSection10 section10;
  OriginalGangs gangs;
  OriginalSection18 section18;
  OriginalOverlay overlay;  // scenario dialect only
  bool kind32_ok = false;
  std::int32_t kind32_value = 4;
  std::optional<PersonImage> kind32;

  OriginalImage() = default;
  OriginalImage(OriginalImage&&) noexcept = default;
  OriginalImage& operator=(OriginalImage&&) noexcept = default;
  // No copies: an image changes hands only by moving.
  OriginalImage(const OriginalImage&) = delete;
  OriginalImage& operator=(const OriginalImage&) = delete;
  ~OriginalImage() = default;

  bool operator==(const OriginalImage&) const = default;
};

}  // namespace vyr::data
