#include "game/ui/menu/menu_screen.h"

namespace vyr::game::ui {

std::int32_t MenuScreen::packed_options() const {
  const auto field = [](std::int32_t value, std::int32_t mask) { return static_cast<std::uint32_t>(value) & mask; };
  const std::uint32_t packed = field(economy % 3, 0x3) | field(opponents, 0x3) << 2 | field(colour, 0x3) << 4 |
                               field(leader_female, 0x1) << 6 | field(leader_group, 0xF) << 7;
  return static_cast<std::int32_t>(packed);
}

}  // namespace vyr::game::ui
