#pragma once
// The street screen's armed orders: the four orders a key or an order-box
// row arms, and STOP, which acts at once. The command layer reads the same
// table to tell which command an order kind is.
#include <array>
#include <cstdint>

namespace vyr::game::ui {

struct ArmedModeRow {
  std::int32_t ordinal = 0;
  const char* hotkey = "";
  const char* name = "";
  std::int32_t order_kind = 0;
  std::int32_t second_order_kind = 0;
  std::int32_t cmd_byte = 0;  // the command is 0x100 plus this byte
  std::int32_t cursor = -1;   // shown while the row is armed
  std::int32_t place_target = 0;  // the target is a cell, not a person
};

inline constexpr std::array<ArmedModeRow, 5> kArmedModes{{
    {0, "F1", "KILL", 26, 26, 0x0B, 21, 0},
    {1, "F2", "ASSAULT", 24, 24, 0x0C, 22, 0},
    {2, "F3", "TAIL", 29, 29, 0x0D, 23, 0},
    {3, "F4", "MOVE TO", 0, 0, 0x0A, 24, 1},
    {4, "End", "STOP", 0, 0, 0x12, -1, 0},
}};

// The rows a click can arm; the last row, STOP, never is.
inline constexpr std::size_t kArmableModes = 4;

}  // namespace vyr::game::ui
