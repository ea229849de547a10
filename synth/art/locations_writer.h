#pragma once
// Writer of the location graphics file (locations.dat).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "synth/art/byte_writer.h"

namespace vyr::test::art {

struct LocationsFile {
  struct Layout {
    std::int32_t strip_count = 0;
    std::int32_t strip_length = 0;
    // The tile numbers written after the two sides, strip after strip; the
    // writer does not check them against the sides.
    std::vector<std::int32_t> numbers;

    // A well-formed layout whose numbers count 1, 2, 3, ...
    static Layout filled(std::int32_t strips, std::int32_t length);
  };
  struct Graphic {
    std::array<Layout, 4> layouts;
    std::uint8_t roof = 0;
  };
  struct Location {
    std::vector<std::uint8_t> style_ids;
    std::int16_t graphic = 0;
    std::array<std::uint8_t, 4> extra{};
    std::array<std::uint8_t, 5> unread{};
  };
  struct Style {
    std::vector<std::int16_t> floors, extras, roofs;
  };

  std::vector<std::int32_t> group_starts;
  std::vector<Graphic> graphics;
  std::vector<Location> locations;
  std::vector<Style> styles;
  std::array<std::uint32_t, 3> ruin_rows{};  // rows written as zeros (32 bytes each)
  // Rows written before the zero rows of ruin_rows, with their values.
  std::array<std::vector<std::array<std::int16_t, 16>>, 3> ruin_values;
  std::array<std::int16_t, 4> special{};
  std::array<std::vector<std::int16_t>, 3> lists;  // cut-away upper, ground, third
  std::optional<std::uint32_t> group_count;        // written instead of the sizes
  std::array<std::optional<std::uint32_t>, 3> ruin_row_count;
  std::array<std::optional<std::uint32_t>, 3> list_count;

  // The smallest accepted file: every count 0 (41 bytes).
  static LocationsFile minimal() { return {}; }
  // A file with something in every section.
  static LocationsFile sample();
  Bytes bytes() const;
};

}  // namespace vyr::test::art
