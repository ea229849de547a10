#pragma once
// The two animation tables walkers read: which sprite action a character
// kind shows for each animation state, and per sprite action the frame count
// and per-frame strides of each facing. The game layer copies them in from
// the loaded assets; without them walkers keep their sprite actions and move
// at the default stride.
#include <cstdint>
#include <vector>

namespace vyr::core {

inline constexpr int kActionKinds = 13;
inline constexpr int kActions = 51;
inline constexpr std::size_t kActionCells = kActionKinds * kActions;

// The sprite action of a character kind and an action in a table of
// kind * 51 + action cells (-1 none given): the kind's own cell, else the
// first kind with a value for the action; 0 when none has one or the table
// is not whole.
inline std::uint8_t lookup_action(const std::vector<std::int16_t>& cells, int kind, int action) {
  const auto a = static_cast<unsigned>(action);
  if (a >= static_cast<unsigned>(kActions) || cells.size() != kActionCells) return 0;
  const auto k = static_cast<unsigned>(kind);
  if (k < static_cast<unsigned>(kActionKinds) && cells[k * kActions + a] != -1) {
    return static_cast<std::uint8_t>(cells[k * kActions + a]);
  }
  for (unsigned row = 0; row < static_cast<unsigned>(kActionKinds); ++row) {
    if (cells[row * kActions + a] != -1) return static_cast<std::uint8_t>(cells[row * kActions + a]);
  }
  return 0;
}

struct ActionLookups {
  std::vector<std::int16_t> cells;  // kind * 51 + action; -1 = none given

  bool loaded() const { return cells.size() == kActionCells; }
  std::uint8_t lookup(int kind, int action) const { return lookup_action(cells, kind, action); }
};

// One facing of an animation: its frame count (0 counts as 12) and the
// sub-units a person moves per tick while each frame shows.
struct AnimationEntry {
  std::uint8_t frames = 0;
  std::vector<std::int8_t> strides;
};

// One sprite action: an entry per facing.
using AnimationSet = std::vector<AnimationEntry>;

}  // namespace vyr::core
