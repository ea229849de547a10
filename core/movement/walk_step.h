#pragma once
// One step of a walker's cell path: the cell to walk into and, optionally,
// the sub-position on one axis where the step ends. Both coordinates keep
// 16 bits, so walks work on every map size.
#include <cstdint>

namespace vyr::core {

using WalkStep = std::uint64_t;

// stop: -1 for none, else 0..95 on the given axis.
constexpr WalkStep make_walk_step(std::int32_t x, std::int32_t y, std::int32_t stop = -1, bool axis_y = false) {
  return static_cast<WalkStep>(static_cast<std::uint16_t>(x)) |
         (static_cast<WalkStep>(static_cast<std::uint16_t>(y)) << 16) |
         (static_cast<WalkStep>(static_cast<std::uint8_t>((stop + 1) & 0x7F)) << 32) |
         (static_cast<WalkStep>(axis_y ? 1 : 0) << 39);
}
constexpr std::int32_t walk_step_x(WalkStep s) { return static_cast<std::int32_t>(s & 0xFFFF); }
constexpr std::int32_t walk_step_y(WalkStep s) { return static_cast<std::int32_t>((s >> 16) & 0xFFFF); }
// The stop sub-position, -1 for none.
constexpr std::int32_t walk_step_stop(WalkStep s) { return static_cast<std::int32_t>((s >> 32) & 0x7F) - 1; }
constexpr bool walk_step_axis_y(WalkStep s) { return ((s >> 39) & 1) != 0; }
constexpr WalkStep with_walk_stop(WalkStep s, std::int32_t stop, bool axis_y) {
  return make_walk_step(walk_step_x(s), walk_step_y(s), stop, axis_y);
}

// A fine step, read byte by byte from the lowest: target sub-x and sub-y,
// dx and dy, a patrol flag, the step cell relative to the person's cell, and
// 1 in the top byte for a pass-through step without a sub-position target.
constexpr std::uint64_t make_fine_step(std::int32_t sub_x, std::int32_t sub_y, std::int32_t dx, std::int32_t dy,
                                       std::uint8_t flag = 0, std::int32_t cell_dx = 0, std::int32_t cell_dy = 0,
                                       std::uint8_t pass = 0) {
  auto b = [](std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::uint8_t>(v)); };
  return b(sub_x) | (b(sub_y) << 8) | (b(dx) << 16) | (b(dy) << 24) | (b(flag) << 32) | (b(cell_dx) << 40) |
         (b(cell_dy) << 48) | (b(pass) << 56);
}
constexpr std::int8_t fine_byte(std::uint64_t s, int i) { return static_cast<std::int8_t>((s >> (8 * i)) & 0xFF); }
// Whether the step leaves the person's cell or passes through (not only for
// the last sub-cell positioning on the goal cell).
constexpr bool fine_step_moves_cell(std::uint64_t s) { return ((s >> 40) & 0xFFFFFF) != 0; }

}  // namespace vyr::core
