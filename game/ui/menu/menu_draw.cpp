// Provisional: the menu's painting arrives with the drawing branch.
#include "game/ui/menu/menu_screen.h"

namespace vyr::game::ui {

void MenuScreen::draw(const FrameContext&) const {}

}  // namespace vyr::game::ui
