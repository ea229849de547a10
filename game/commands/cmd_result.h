#pragma once
// What a player command answers: whether it was carried out, a text for
// the player, a code or number, and for a blocked order the blocking cell
// and detail.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyr::game {

struct CmdResult {
  bool ok = false;
  std::string message;
  std::int32_t value = 0;
  std::int64_t index = 0;
  std::int64_t entity = -1;
  std::int16_t cell_x = 0;  // only for code -10
  std::int16_t cell_y = 0;
  std::vector<std::uint8_t> blockers;  // only for code -10

  static CmdResult success() {
    CmdResult r;
    r.ok = true;
    return r;
  }
  static CmdResult failure(std::string message, std::int32_t value) {
    CmdResult r;
    r.message = std::move(message);
    r.value = value;
    return r;
  }
};

// The refusal code of an order the planning check blocked.
inline constexpr std::int32_t kCodeBlocked = -10;
// The refusal code of a dead unit (or one outside the store).
inline constexpr std::int32_t kCodeDead = -2;
// The refusal code of a gang that cannot pay.
inline constexpr std::int32_t kCodeCannotPay = -7;

}  // namespace vyr::game
