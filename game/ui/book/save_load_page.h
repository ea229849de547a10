#pragma once
// The book's save/load overlay.
#include <string>
#include <string_view>

#include "game/ui/ui_state.h"

namespace vyr::game::ui::book {

class SaveLoadPage {
 public:
  // The running game's catalogue key; names the older slot files.
  const std::string* game_key = nullptr;
  // The pointer's x while the book lays the overlay out for a click or a
  // hover test, -1 otherwise.
  float click_x = -1.0f;

  // Inserts the admitted characters of a frame's typed UTF-8 text into the
  // save name at the caret.
  static void filter_name_char(UiState& ui, std::string_view typed);
};

}  // namespace vyr::game::ui::book
