#pragma once
// The interface state shared by the screens and the book's pages.
#include <cstddef>
#include <string>

#include "app/settings.h"
#include "game/ui/book/save_load_state.h"
#include "game/ui/portraits.h"

namespace vyr::game::ui {

struct UiState {
  bool book_open = false;
  bool save_load_open = false;  // the book's left page is the save/load overlay
  int selected_slot = -1;
  book::SaveLoadState save_load;

  // Typing a save name: bytes of the Windows-1252 set, at most 12.
  std::string save_name;
  bool typing = false;
  std::size_t caret = 0;
  int caret_blink_at = 0;  // book clock, milliseconds
  bool caret_visible = false;
  int accept_blocked = 0;  // non-zero keeps the save list's accept button off
  int book_clock_ms = 0;

  // The mixer values as the run read them at start; stored back into the
  // settings when the window is minimised.
  MixerSettings mixer;

  // Composed faces of the book's pages and the newspaper; the book screen
  // sets its hi-res flag on every draw.
  PortraitCache portraits;
};

}  // namespace vyr::game::ui
