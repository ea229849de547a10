#pragma once
// Which animation a person shows for each kind of character and each action:
// 13 kinds by 51 actions, read from the first 663 integers of the text.
#include <cstdint>
#include <string>
#include <vector>

#include "core/movement/walk_tables.h"

namespace vyr::data {

struct ActionTable {
  static constexpr int kKinds = core::kActionKinds;
  static constexpr int kActions = core::kActions;
  static constexpr std::size_t kCells = core::kActionCells;

  std::vector<std::int16_t> cells;  // kind * 51 + action; -1 = none given
  bool ok = false;

  // The animation of a kind and an action: the kind's own cell, else the
  // first kind with a value for that action; 0 when there is none.
  std::uint8_t lookup(int kind, int action) const;
};

ActionTable load_action_table(const std::string& text);

}  // namespace vyr::data
