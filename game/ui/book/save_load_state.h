#pragma once
// The save/load overlay's block inside the shared interface state.
#include <cstdint>

#include "audio/soundtrack.h"

namespace vyr::game::ui::book {

struct SaveLoadState {
  std::uint8_t panel = 0;  // 0 none, 1 slot list, 2 quit, 3 volume, 4 CD music
  int list_mode = 0;       // 1 load, 4 save
  std::uint8_t objectives_open = 0;
  int raised_quit = 0;  // 106, 107 or 108 while that choice's question is up
  int sfx_volume = 0;   // 0..255
  int cd_volume = 0;    // 0..255
  std::uint8_t sfx_muted = 0;
  std::uint8_t cd_muted = 0;
  int sfx_knob = 0;  // offset below the knob's top in design pixels; 0 loudest
  int cd_knob = 0;
  int knob_layout = -1;  // the layout the offsets are for: 0 the 640 design, 1 the 800 art
  int dragged_knob = 0;  // 133 effects, 134 music
  int latched_press = 0;  // the button pressed and not yet released
  CdPanel cd_panel;
  std::uint8_t test_sound = 0;

  // Works the knob offsets out from the volumes, once per layout.
  void update_knobs(bool hires);
};

}  // namespace vyr::game::ui::book
