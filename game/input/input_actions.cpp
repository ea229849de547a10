/*
 * Turns one frame's input into a list of action entries by matching it against a constant binding
 * table. build takes the flags, key codes, typed bytes and pad buttons in that order, and look_up
 * appends an entry for each matching row, so one action may be listed several times. Readers call
 * count with their own screen mask, then consume the ids they acted on. The consumed marks live in
 * the entries, so a newly built object starts with none.
 */
#include "game/input/input_actions.h"

namespace vyr::game {
namespace {

constexpr std::uint8_t F = kSourceFlag;
constexpr std::uint8_t K = kSourceKey;
constexpr std::uint8_t C = kSourceChar;
constexpr std::uint8_t P = kSourcePad;
constexpr std::uint8_t kAll = kScreenAll;
constexpr std::uint8_t kStreet = kScreenStreet;
constexpr std::uint8_t kBook = kScreenBook;

// Source and code must both match, so one number under K and P means different things. K 4 has two
// rows: a press yields action 10 with the street mask and action 25 with the book mask, and the
// mask given to count picks one. Letters need a row per case because bytes are compared exactly.
constexpr std::array<InputBinding, kBindingCount> kBindings = {{
    {F, kFlagEscape, 0, kAll},
    {K, 8, 1, kAll},  // keypad 5
    {F, kFlagEnter, 2, kAll},
    {F, kFlagTab, 3, kAll},
    {C, 'p', 4, kStreet},
    {C, 'P', 4, kStreet},
    {C, ']', 6, kStreet},
    {C, '.', 6, kStreet},
    {C, '[', 7, kStreet},
    {C, ',', 7, kStreet},
    {F, kFlagBothHeld, 8, kAll},
    {C, 'b', 5, kStreet},
    {C, 'B', 5, kStreet},
    {F, kFlagRightClick, 9, kStreet},
    {K, 4, 10, kStreet},  // F1
    {K, 5, 11, kStreet},  // F2
    {K, 6, 12, kStreet},  // F3
    {K, 7, 13, kStreet},  // F4
    {K, 3, 14, kStreet},  // End
    {K, 12, 15, kStreet},  // F5
    {K, 9, 16, kStreet},   // F6
    {K, 10, 17, kStreet},  // F7
    {K, 11, 18, kStreet},  // F8
    {C, 'r', 19, kStreet},
    {C, 'R', 19, kStreet},
    {C, 'g', 20, kStreet},
    {C, 'G', 20, kStreet},
    {F, kFlagSpace, 21, kStreet},
    {K, 16, 22, kStreet},  // Insert
    {K, 2, 23, kStreet},   // Home
    {K, 17, 24, kStreet},  // Page Up
    {K, 4, 25, kBook},     // F1
    {K, 5, 26, kBook},     // F2
    {K, 6, 27, kBook},     // F3
    {K, 7, 28, kBook},     // F4
    {K, 12, 29, kBook},    // F5
    {K, 9, 30, kBook},     // F6
    {K, 10, 31, kBook},    // F7
    {K, 11, 32, kBook},    // F8
    {K, 13, 33, kBook},    // Ctrl+L
    {K, 14, 34, kBook},    // Ctrl+S
    {K, 15, 35, kBook},    // Ctrl+Q
    {K, 15, 36, kStreet},  // Ctrl+Q
    {F, kFlagSpace, 45, kBook},
    {K, 17, 38, kBook},  // Page Up
    {K, 18, 39, kBook},  // Page Down
    {K, 19, 40, kBook},  // Up
    {K, 20, 41, kBook},  // Down
    {C, 'c', 37, kBook},
    {C, 'C', 37, kBook},
    {C, 'h', 42, kBook},
    {C, 'H', 42, kBook},
    {C, 'v', 44, kBook},
    {C, 'V', 44, kBook},
    {C, 'w', 43, kBook},
    {C, 'W', 43, kBook},
    {C, '1', 46, kBook},
    {C, '2', 47, kBook},
    {C, '3', 48, kBook},
    {C, '4', 49, kBook},
    {C, '5', 50, kBook},
    {C, '6', 51, kBook},
    {C, '7', 52, kBook},
    {C, '8', 53, kBook},
    {C, '1', 54, kStreet},
    {C, '2', 55, kStreet},
    {C, '3', 56, kStreet},
    {C, '4', 57, kStreet},
    {C, '5', 58, kStreet},
    {C, '6', 59, kStreet},
    {C, '7', 60, kStreet},
    {C, '8', 61, kStreet},
    {K, 22, 62, kAll},      // F9
    {P, 1, 0, kAll},        // east
    {P, 5, 2, kAll},        // start
    {P, 4, 4, kStreet},     // back
    {P, 6, 7, kStreet},     // left shoulder
    {P, 7, 6, kStreet},     // right shoulder
    {P, 3, 21, kStreet},    // north
    {P, 3, 45, kBook},      // north
    {P, 12, 14, kStreet},   // left stick press
    {P, 13, 1, kAll},       // right stick press
}};

}  // namespace

const std::array<InputBinding, kBindingCount>& input_bindings() { return kBindings; }

// The scan doesn't stop at the first match, since a code may have rows for several screens. An
// unbound code adds nothing.
void InputActions::look_up(std::uint8_t source, std::uint8_t code) {
  for (const InputBinding& row : kBindings) {
    if (row.source == source && row.code == code) entries_.push_back({row.action, row.screens, 0});
  }
}

InputActions InputActions::build(const platform::InputFrame& frame) {
  InputActions actions;
  if (frame.escape) actions.look_up(kSourceFlag, kFlagEscape);
  if (frame.enter) actions.look_up(kSourceFlag, kFlagEnter);
  if (frame.tab) actions.look_up(kSourceFlag, kFlagTab);
  if (frame.space) actions.look_up(kSourceFlag, kFlagSpace);
  if (frame.right_click) actions.look_up(kSourceFlag, kFlagRightClick);
  // This reads held state, so the entry is added in every frame in which both fields are set.
  if (frame.left_held && frame.right_held) actions.look_up(kSourceFlag, kFlagBothHeld);
  for (const std::uint8_t code : frame.keys) actions.look_up(kSourceKey, code);
  for (const char byte : frame.text) actions.look_up(kSourceChar, static_cast<std::uint8_t>(byte));
  for (const std::uint8_t code : frame.pad_buttons) actions.look_up(kSourcePad, code);
  return actions;
}

// Repeats add up: two 'p' bytes in one frame's text make action 4 count 2 for the street mask, and
// 0 for the book mask.
int InputActions::count(std::uint8_t action, std::uint8_t screens) const {
  int n = 0;
  for (const ActionEntry& e : entries_) {
    if (e.action == action && e.consumed == 0 && (e.screens & screens) != 0) ++n;
  }
  return n;
}

// The mask is ignored here, so consuming an id hides it from readers on other screens too. An id
// with no entry changes nothing.
void InputActions::consume(std::uint8_t action) {
  for (ActionEntry& e : entries_) {
    if (e.action == action) e.consumed = 1;
  }
}

}  // namespace vyr::game
