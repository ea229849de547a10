#pragma once
// What every page of the book holds, and the book's pointer state that the
// pages and the chrome read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "app/app_refs.h"
#include "data/art/palette.h"
#include "game/ui/dialog_request.h"
#include "game/ui/ui_cues.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui::book {

// Palette entries the pages draw their own lines and boxes with.
inline constexpr std::array<std::size_t, 3> kBookPaletteEntries = {21, 87, 176};
std::array<std::uint32_t, 3> book_palette_colours(const assets::Palette& palette);

// What every page of the book holds a pointer to; the book keeps the one
// copy.
struct BookContext {
  const AppRefs* app = nullptr;
  const WorldFacts* facts = nullptr;
  UiCues* cues = nullptr;
  UiState* ui = nullptr;
  DialogRequest* dialog = nullptr;
  std::array<std::uint32_t, 3> colours{};
  std::function<void(int)> play_sound;
  std::function<void(int, bool)> play_sound_flag;
};

// The left button's press: a click, or a drag once the held pointer leaves
// the press point.
struct PressTracker {
  bool dragging = false;
  bool held = false;
  bool released = false;  // in this frame
  float press_x = 0.0f;
  float press_y = 0.0f;
};

// What a drag carries: 1 a person of the first hire list, 2 the selected
// lieutenant, 3 the selected member, 6 a person for hire, 7..33 a
// resources item.
struct DragPayload {
  std::int32_t kind = 0;
  std::int64_t entity = -1;
  std::int32_t row = -1;
  std::int32_t aux = 0;
  std::int32_t tag_plus_one = 0;

  bool armed() const { return kind != 0; }
};

// The gang page's roster badge under the pointer (1-based, 0 none) and how
// long it has stayed there.
struct RosterHover {
  std::int32_t badge = 0;
  double seconds = 0.0;
};

}  // namespace vyr::game::ui::book
