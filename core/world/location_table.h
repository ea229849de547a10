#pragma once
// The simulation's reading of locations.dat: the ground graphic of every
// location, the building styles (floor, extra and roof pictures) a location
// may take, the first location of each location group, the cut-away pictures
// and the ruin rows of destroyed buildings. Parsed once from the same bytes
// as the street view's location graphics; when a city has no file table, one
// is derived from the cells of its map.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vyr::core {

class IRng;
class CellMap;
struct Cell;

class LocationTable {
 public:
  struct Location {
    std::uint16_t graphic = 0;             // base graphic id, the ground layer
    std::vector<std::uint8_t> style_ids;   // indices into styles
  };
  struct Style {
    std::vector<std::int16_t> floors;
    std::vector<std::int16_t> extras;
    std::vector<std::int16_t> roofs;
  };
  // Entry m is the picture for the 4-bit mask m of burning neighbours.
  using RuinRow = std::array<std::int16_t, 16>;

  static constexpr std::int16_t kDefaultCutUpper = 541;
  static constexpr std::array<std::int32_t, 14> kDefaultGroupStarts{0,   95,  95,  95,  245, 245, 245,
                                                                     246, 249, 263, 267, 270, 306, 307};

  std::vector<Location> locations;
  std::vector<Style> styles;
  // First entry of each cut-away list is a default that random picks skip
  // whenever the list has two or more entries.
  std::vector<std::int16_t> cut_upper;
  std::vector<std::int16_t> cut_ground;
  std::vector<RuinRow> ruin_ground;
  std::vector<RuinRow> ruin_upper;
  std::vector<RuinRow> ruin_extra;
  std::int16_t default_cut_upper = kDefaultCutUpper;
  std::vector<std::int32_t> group_starts;

  LocationTable();
  LocationTable(LocationTable&&) noexcept = default;
  LocationTable& operator=(LocationTable&&) noexcept = default;
  LocationTable(const LocationTable&) = default;
  LocationTable& operator=(const LocationTable&) = default;

  // No value on any fault: the same refusals as the location graphics reader.
  static std::optional<LocationTable> parse(std::span<const std::uint8_t> bytes);

  // A table for a city whose file table is missing, built from its cells.
  static LocationTable derive_from_map(const CellMap& map);

  // Sets the cell up as the location at (group start + offset) with `floors`
  // middle storeys and a roof; mode 0 or 1, or 2 for a random one. Cells of
  // one building pass the building's anchor as template so that they share
  // its storeys. False when a list it needs is empty or an index is out of
  // range; what was set before that point stays.
  bool pick_variant(Cell& cell, int group, int offset, int floors, int mode, const Cell* template_cell,
                    IRng& rng) const;

  // The fallback for an empty list, the only entry of a one-entry list, else
  // an entry after the first (one draw).
  static std::int16_t pick_after_first(const std::vector<std::int16_t>& list, std::int16_t fallback, IRng& rng);
  // The fallback for an empty list (no draw), else any entry (one draw).
  static std::int16_t pick_any(const std::vector<std::int16_t>& list, std::int16_t fallback, IRng& rng);

  // base, base + 1, ..., base + 15.
  static RuinRow ruin_row_from(std::int16_t base);
};

}  // namespace vyr::core
