#pragma once
// Road routes between two road points: a breadth-first lane search inside a
// box around the ends, a road follower for routes clear of the city's divide,
// and a two-leg search through an avenue crossing for routes across it. One
// TrafficRoute lives on the stack of one planning call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

class CellMap;
class CityDivide;
struct Cell;
class IRng;

// A cell and a sub-position in it; the two spare bytes travel along.
struct RoadPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t sub_x = 48;
  std::uint8_t sub_y = 48;
  std::uint8_t spare[2] = {0, 0};
};

// Where the route planners' kept row of the map's road bytes (one a cell,
// made from the cells and following their logged changes) first differs
// from what the cells give now, described; empty when it agrees or when no
// row is kept for this map (checked after every tick in the test build).
std::string road_row_drift(const CellMap& map);

class TrafficRoute {
 public:
  // A point where the route changes heading; (dx, dy) is the heading it
  // arrives with.
  struct Waypoint {
    std::uint8_t tag = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t sub_x = 48;
    std::uint8_t sub_y = 48;
    std::uint8_t spare[2] = {0, 0};
    std::int8_t dx = 0;
    std::int8_t dy = 0;
  };

  struct Node {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t parent = -1;
    std::int8_t dx = 0;
    std::int8_t dy = 0;
  };

  static constexpr std::size_t kMaxQueue = 20000;
  static constexpr std::int32_t kMaxFollowCells = 10000;
  static constexpr std::int32_t kBoxMargin = 25;

  TrafficRoute(const CellMap& map, const CityDivide& divide) : map(&map), divide(&divide) {}

  // Appends the waypoints from `from` (heading dx, dy) to `to`; on return
  // `to` holds the last waypoint's cell and sub-position.
  bool expand(const RoadPoint& from, RoadPoint& to, std::uint8_t tag, std::int32_t dx, std::int32_t dy,
              std::vector<Waypoint>& out);
  // The cells of a route, the start cell first.
  static void straight_path(std::int32_t x, std::int32_t y, const std::vector<Waypoint>& waypoints,
                            std::vector<std::uint32_t>& cells);

  // The road-point functions of the planners (traffic trips and journeys).
  static void pick_kerb_spot(const CellMap& map, RoadPoint& kerb, IRng& rng);
  static void road_direction(const Cell* cell, std::int32_t facing, RoadPoint& point, std::int32_t& dx,
                             std::int32_t& dy);
  static void turn_direction(std::int32_t facing, const Cell* cell, IRng& rng, std::int32_t& dx, std::int32_t& dy);
  static bool snap_to_road(const CellMap& map, RoadPoint& point, IRng& rng);

  bool search(const RoadPoint& from, const RoadPoint& goal, std::int32_t& dx, std::int32_t& dy, std::vector<Waypoint>& out);
  bool follow_roads(const RoadPoint& from, RoadPoint& to, std::uint8_t tag, std::int32_t dx, std::int32_t dy,
                    std::vector<Waypoint>& out);
  bool pick_crossing(const RoadPoint& from, const RoadPoint& to, RoadPoint& crossing_point) const;
  bool reached(RoadPoint& p, const RoadPoint& goal) const;
  bool run_clear(const RoadPoint& from, const RoadPoint& to, std::int32_t dx, std::int32_t dy) const;
  bool near_divide(const RoadPoint& p) const;
  bool on_avenue_row(std::int32_t y) const;
  bool on_avenue_column(std::int32_t x) const;
  const Cell* cell(std::int32_t x, std::int32_t y) const;

  std::int32_t mode = 0;  // 0 not run, 1 same point, 2 across the divide, 3 no crossing, 4 search, 5 follower
  std::int32_t passes = 0;
  std::uint8_t found = 0;
  std::uint64_t expansions = 0;
  std::int32_t follower_steps = 0;
  std::uint8_t follower_result = 0;
  // Off, the follower walks a leg that can only end as before again and
  // again up to the cap (the answer is the same; tests compare the two).
  bool skip_repeated_legs = true;
  RoadPoint crossing;
  const CellMap* map = nullptr;
  const CityDivide* divide = nullptr;
  std::vector<Node> queue;

 private:
  struct LegStart {
    std::int32_t x, y;
    std::int8_t hx, hy, back_dx, back_dy;
    std::int32_t total;
    std::size_t waypoints;
  };
  // The leg starts after the turns of one follower call, the first 32.
  struct LegStarts {
    std::array<LegStart, 32> at;
    std::size_t count = 0;
    bool skipped = false;
  };
  static void skip_repeated_rounds(std::int32_t hx, std::int32_t hy, std::int32_t lx, std::int32_t ly,
                                   std::int32_t& total, std::vector<Waypoint>& out, LegStarts& starts);

  std::int32_t width() const;
  std::int32_t height() const;
  std::size_t visit_cell(std::int32_t x, std::int32_t y) const;
  void mark_visited(std::int32_t x, std::int32_t y, bool horizontal);

  // Per cell of the search box, row by row: how often the current pass
  // stepped on it heading east or west (bits 0-1) and north or south (bits
  // 2-3), at most 2 each, under the pass's stamp (the bits above). A count
  // under an older stamp is 0, so a pass starts without clearing the
  // storage, which the searches of one thread share.
  std::uint16_t* visits_ = nullptr;
  std::uint16_t visit_stamp_ = 0;
  // The search box clipped to the map, the last column and row excluded.
  std::int32_t box_x0_ = 0;
  std::int32_t box_y0_ = 0;
  std::int32_t box_x1_ = 0;
  std::int32_t box_y1_ = 0;
};

}  // namespace vyr::core
