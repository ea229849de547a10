/*
 * Builds the game's cursors from the sprite bank. install_cursors walks a fixed id list, skips ids
 * beyond the bank and frames with too few pixels, doubles the others and registers them under
 * their bank index. Ids from kFirstWatchCursor up go to the stall watchdog as well, in ascending
 * order.
 */
#include "app/cursor_setup.h"

#include <algorithm>

#include "platform/stall_watchdog.h"
#include "platform/window/platform.h"

namespace vyr::game {

const std::vector<int>& cursor_bank_ids() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    // Ids 8 to 15, 19 and 21 to 36 pass; 16, 17, 18 and 20 are left out.
    for (int id = 8; id <= 36; ++id) {
      if (id < 16 || id == 19 || id > 20) v.push_back(id);
    }
    return v;
  }();
  return ids;
}

DoubledCursor double_cursor(const assets::Sprite& frame) {
  DoubledCursor c;
  c.width = frame.w * 2;
  c.height = frame.h * 2;
  c.pixels.resize(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      c.pixels[static_cast<std::size_t>(y) * c.width + x] = frame.pixels[static_cast<std::size_t>(y / 2) * frame.w + x / 2];
    }
  }
  // An anchor of -5 becomes hot spot 10. The clamp needs a width and height of at least 1, which
  // install_cursors checks before it calls.
  c.hot_x = std::clamp(-2 * frame.x, 0, c.width - 1);
  c.hot_y = std::clamp(-2 * frame.y, 0, c.height - 1);
  return c;
}

int install_cursors(platform::Platform& platform, platform::StallWatchdog& watchdog, const assets::SpriteBank& bank) {
  int frames = 0;
  for (const int id : cursor_bank_ids()) {
    if (static_cast<std::size_t>(id) >= bank.size()) continue;
    const assets::Sprite& frame = bank[static_cast<std::size_t>(id)];
    if (frame.w <= 0 || frame.h <= 0 ||
        frame.pixels.size() < static_cast<std::size_t>(frame.w) * static_cast<std::size_t>(frame.h)) {
      continue;
    }
    const DoubledCursor c = double_cursor(frame);
    platform.add_cursor(id, c.width, c.height, c.pixels.data(), c.hot_x, c.hot_y);
    if (id >= kFirstWatchCursor) {
      watchdog.add_cursor_frame(c.width, c.height, reinterpret_cast<const std::uint8_t*>(c.pixels.data()), c.hot_x,
                                c.hot_y);
      ++frames;
    }
  }
  return frames;
}

}  // namespace vyr::game
