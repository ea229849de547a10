#pragma once
// Rules the traffic and the road routes share: lane bits and their
// headings, the lane sub-positions of one-way cells, the block-centre
// redirect of a site and the kerb point beside one of its doors.

#include <array>
#include <cstdint>

#include "core/movement/traffic_route.h"

namespace vyr::core {

class CellMap;
struct Cell;

namespace road_rules {

// Door sides: 0 west, 1 south, 2 north, 3 east.
inline constexpr std::int32_t kSideDx[4] = {-1, 0, 0, 1};
inline constexpr std::int32_t kSideDy[4] = {0, 1, -1, 0};

inline bool single_lane(std::uint8_t bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8; }

// The heading of one lane bit: 1 east, 2 west, 4 south, 8 north.
inline void heading_of_lane(std::uint8_t bit, std::int32_t& dx, std::int32_t& dy) {
  dx = bit == 1 ? 1 : (bit == 2 ? -1 : 0);
  dy = bit == 4 ? 1 : (bit == 8 ? -1 : 0);
}

// The lane bit of a heading and the vehicle facing of one (0 north, 4 east,
// 8 south, 12 west), inline for the car loop that asks them on every step.
inline std::uint8_t lane_bit_of(std::int32_t dx, std::int32_t dy) {
  if (dx > 0) return 1;
  if (dx < 0) return 2;
  return dy > 0 ? 4 : 8;
}
inline std::uint8_t facing_of(std::int32_t dx, std::int32_t dy) {
  if (dx > 0) return 4;
  if (dx < 0) return 12;
  return dy > 0 ? 8 : 0;
}

inline bool one_way_shape(std::uint8_t s) { return s <= 3 || (s >= 8 && s <= 11); }

// Where a car stands on a one-way cell; false (nothing set) for other shapes.
inline bool lane_sub(std::uint8_t shape, std::uint8_t& sub_x, std::uint8_t& sub_y) {
  switch (shape) {
    case 0: case 8: sub_x = 72; sub_y = 24; return true;
    case 1: case 9: sub_x = 24; sub_y = 72; return true;
    case 2: case 10: sub_x = 72; sub_y = 72; return true;
    case 3: case 11: sub_x = 24; sub_y = 24; return true;
    default: return false;
  }
}

// At a block's centre a site of kind 2 is reached through its premises
// link, any other through the cell to its west. False when that fails.
bool centre_redirect(const CellMap& map, std::int32_t& x, std::int32_t& y, const Cell*& c);

// The door offsets of a graphic id by side; 255 where there is no door.
std::array<std::uint8_t, 4> door_sides(std::uint32_t graphic_id);

// The point on the road cell beside door `side`: near the shared edge by
// r sub-units, along it at the door offset.
void beside_door(int side, std::int32_t road_x, std::int32_t road_y, std::uint32_t r, std::uint8_t door,
                 RoadPoint& point);

}  // namespace road_rules
}  // namespace vyr::core
