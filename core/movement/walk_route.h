#pragma once
// How a pedestrian crosses the city: along pavements to a kerb point on the
// proper side of the street, around blocks and across the divide at its
// crossing blocks. Every choice comes from a hash of the seed and a counter,
// so one seed always gives one route.
#include <cstdint>
#include <vector>

#include "core/movement/walk_step.h"

namespace vyr::core {

class CellMap;
struct Cell;
class CityDivide;

class WalkRoute {
 public:
  struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t sub_x = 48;
    std::int32_t sub_y = 48;
    bool operator==(const Point&) const = default;
  };

  struct Waypoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t sub_x = 0;
    std::int32_t sub_y = 0;
    std::uint8_t mark = 0;
    std::uint8_t spare[3] = {};
    bool operator==(const Waypoint& o) const {
      return x == o.x && y == o.y && dx == o.dx && dy == o.dy && sub_x == o.sub_x && sub_y == o.sub_y &&
             mark == o.mark;
    }
  };

  static constexpr std::size_t kMaxWaypoints = 300;
  static constexpr std::uint32_t kMaxSegmentSteps = 100000;
  static constexpr std::size_t kMaxEncodedWords = 100000;
  static constexpr int kMaxDepth = 8;
  static constexpr int kMaxBandColumns = 4096;

  WalkRoute(const CellMap& map, const CityDivide& divide, std::uint32_t seed);

  // What the planner reads of a cell, one byte: bit 1 a cell a run may
  // cross, bit 2 an open street, bit 3 a street shape up to 54 (all of kind
  // 0), bits 4..7 the pavement quadrants of a kind-0 cell. Bit 0 is left to
  // the walk grid, which keeps these bytes with its own.
  static constexpr std::uint8_t kRunByte = 0x02;
  static constexpr std::uint8_t kStreetByte = 0x04;
  static constexpr std::uint8_t kLowShapeByte = 0x08;
  static std::uint8_t route_byte_of(const Cell& c);
  // Row by row, one byte per cell as above, when the caller knows they
  // match the map as it is now: the cell tests then read them in place of
  // the cells. Null reads the cells.
  const std::uint8_t* cell_bytes = nullptr;

  bool plan(Point from, Point to);
  std::vector<WalkStep> encode(Point from) const;
  std::vector<Waypoint> add_leg(const Point& from, const Point& to, std::uint8_t mark) const;
  void append_leg(const Point& from, const Point& to, std::uint8_t mark);
  bool route(Point a, Point b, int depth);
  bool cross_band(Point a, Point b);
  bool segment(const Point& a, const Point& b);
  bool find_crossing(std::int32_t x0, std::int32_t x1, std::int32_t& x, std::int32_t& y) const;
  void kerb_point(Point& p);
  void nearest_pavement(Point& p);
  void walk_along(Point& p, std::int32_t dx, std::int32_t dy);
  void snap(Point& p, const Point& toward);

  std::uint32_t pick();
  std::uint32_t coin();

  // Cell tests on the map.
  bool on_pavement(const Point& p) const;
  bool pavement_cell(std::int32_t x, std::int32_t y) const;
  bool run_cell(std::int32_t x, std::int32_t y) const;
  bool site_cell(std::int32_t x, std::int32_t y) const;
  std::int32_t block_kind(std::int32_t x, std::int32_t y) const;

  const CellMap& map;
  const CityDivide& divide;
  std::uint32_t seed = 0;
  std::uint32_t coin_counter = 0;
  std::uint32_t pick_counter = 0;
  std::vector<Waypoint> waypoints;  // reverse walking order: the next one last

 private:
  void leg_into(const Point& from, const Point& to, std::uint8_t mark, std::vector<Waypoint>& out) const;
  std::uint32_t hash(std::uint32_t salt, std::uint32_t k) const;
  std::uint32_t next_pick();
  const Cell* cell(std::int32_t x, std::int32_t y) const;
  std::uint8_t byte_at(std::int32_t x, std::int32_t y) const;
  std::uint8_t quadrants_at(std::int32_t x, std::int32_t y) const;
  bool runs(std::int32_t x, std::int32_t y) const;
  std::int32_t width_cells() const;
  std::int32_t height_cells() const;
};

}  // namespace vyr::core
