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

// The parts of an imported game that its persons and officials are rebuilt
// from when the world is finished: judges and attorneys, the rail units,
// the officials' bytes, the name cursors and the politics week count.
struct CourtImage {
  std::uint32_t tag = 0;
  std::uint16_t x = 0xFFFF;
  std::uint16_t y = 0xFFFF;
  std::uint8_t sub_x = 48;
  std::uint8_t sub_y = 48;
  std::uint16_t motion = 0;
  std::uint8_t facing = 0;
  std::uint16_t home_x = 0;
  std::uint16_t home_y = 0;
  std::array<std::uint8_t, 4> like{128, 128, 128, 128};
  std::array<std::uint8_t, 4> fear{128, 128, 128, 128};
  std::array<std::uint8_t, 4> loyalty{};
  std::uint8_t stat = 128;  // attorneys only
  bool operator==(const CourtImage&) const = default;
};

struct RailUnitImage {
  std::int16_t motion = 0;
  std::array<std::uint8_t, 3> bytes{};
  bool operator==(const RailUnitImage&) const = default;
};

struct NameCursorImage {
  std::uint16_t group = 0;
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  std::uint8_t flag = 0;
  std::uint8_t spare = 0;
  bool operator==(const NameCursorImage&) const = default;
};

struct OriginalExtras {
  bool rail_present = false;
  std::vector<RailUnitImage> rail_units;
  bool court_present = false;
  std::vector<CourtImage> judges;
  std::vector<CourtImage> attorneys;
  bool politics_present = false;
  std::uint32_t politics_weeks = 0;
  bool chief_present = false;
  std::array<std::uint8_t, 12> chief_bytes{};
  bool fbi_present = false;
  std::array<std::uint8_t, 12> fbi_bytes{};
  bool name_cursors_present = false;
  std::array<NameCursorImage, 2> name_cursors{};
  bool knowledge_present = false;
  bool operator==(const OriginalExtras&) const = default;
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
  OriginalExtras extras;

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
