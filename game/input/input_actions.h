#pragma once
// Discrete commands of a frame: the InputFrame's flags, key codes, typed
// bytes and pad buttons turned into action ids through one fixed binding
// table. Screens count the actions they understand by id and screen mask and
// consume those they act on, so that later readers of the same frame do not.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/input_frame.h"

namespace vyr::game {

// Screen mask bits.
inline constexpr std::uint8_t kScreenStreet = 1;
inline constexpr std::uint8_t kScreenBook = 4;
inline constexpr std::uint8_t kScreenAll = 7;

// Binding sources.
inline constexpr std::uint8_t kSourceFlag = 0;  // a frame flag, codes below
inline constexpr std::uint8_t kSourceKey = 1;   // a platform::Key code
inline constexpr std::uint8_t kSourceChar = 2;  // a byte of the typed text
inline constexpr std::uint8_t kSourcePad = 3;   // a platform::PadCode

// Frame-flag codes.
inline constexpr std::uint8_t kFlagEscape = 0;
inline constexpr std::uint8_t kFlagEnter = 1;
inline constexpr std::uint8_t kFlagTab = 2;
inline constexpr std::uint8_t kFlagSpace = 3;
inline constexpr std::uint8_t kFlagRightClick = 4;
inline constexpr std::uint8_t kFlagBothHeld = 5;  // left and right buttons held together

struct InputBinding {
  std::uint8_t source;
  std::uint8_t code;
  std::uint8_t action;  // 0..62
  std::uint8_t screens;
};

inline constexpr std::size_t kBindingCount = 82;
const std::array<InputBinding, kBindingCount>& input_bindings();

struct ActionEntry {
  std::uint8_t action;
  std::uint8_t screens;
  std::uint8_t consumed;  // 0 or 1
};
static_assert(sizeof(ActionEntry) == 3);

class InputActions {
 public:
  static InputActions build(const platform::InputFrame& frame);

  // Entries with the id, not consumed, whose mask shares a bit with `screens`.
  int count(std::uint8_t action, std::uint8_t screens) const;
  // Marks every entry with the id consumed, whatever its mask.
  void consume(std::uint8_t action);

  const std::vector<ActionEntry>& entries() const { return entries_; }

 private:
  void look_up(std::uint8_t source, std::uint8_t code);

  std::vector<ActionEntry> entries_;
};

}  // namespace vyr::game
