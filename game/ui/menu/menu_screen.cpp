#include "game/ui/menu/menu_screen.h"

#include "game/frontend/hall_of_fame.h"

namespace vyr::game {

std::int32_t MenuState::packed_face() const { return HallOfFame::pack_face(head, hair, eyes, nose, mouth); }

}  // namespace vyr::game
