#pragma once
// The game's cursors from the assets' cursor bank: each at twice its size on
// the platform, and the watch-cursor images also as the stall watchdog's
// busy animation.
#include <cstdint>
#include <vector>

#include "data/art/sprite.h"

namespace vyr::platform {
class Platform;
class StallWatchdog;
}  // namespace vyr::platform

namespace vyr::game {

// A frame doubled in both directions, with its hot spot: minus twice the
// frame's anchor, kept inside the doubled picture.
struct DoubledCursor {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
  std::int32_t hot_x = 0;
  std::int32_t hot_y = 0;
};
DoubledCursor double_cursor(const assets::Sprite& frame);

// The cursor ids taken from the bank, in order (25 of them).
const std::vector<int>& cursor_bank_ids();
inline constexpr int kFirstWatchCursor = 25;

// Adds every cursor the bank holds; returns how many the watchdog got.
int install_cursors(platform::Platform& platform, platform::StallWatchdog& watchdog, const assets::SpriteBank& bank);

}  // namespace vyr::game
