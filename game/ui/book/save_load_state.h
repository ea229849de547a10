#pragma once
// The save/load overlay's block inside the shared interface state.
#include <cstdint>

namespace vyr::game::ui::book {

struct SaveLoadState {
  std::uint8_t panel = 0;  // 0 none, 1 slot list, 2 quit, 3 volume, 4 CD music
  int list_mode = 0;       // 1 load, 4 save
};

}  // namespace vyr::game::ui::book
