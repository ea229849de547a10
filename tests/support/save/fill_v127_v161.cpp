#include "core/world/world.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

// Fall directions, person values, released flags, the rail's display bytes
// and generator, like bonuses, crossing directions, overlays, fire marks and
// a position stamp each person has yet to take.
void fill_v127_v161_blocks(core::World& world, int salt) {
  using namespace core;
  const auto s = static_cast<std::uint32_t>(salt);
  std::vector<Entity>& list = world.entities.entities;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Entity& e = list[i];
    if (e.category != kCategoryPerson) continue;
    // Only the fall of one who falls is saved (his fall flag is another block's).
    if (e.falling != 0) {
      e.fall_dx = -1;
      e.fall_dy = static_cast<std::int8_t>(salt % 2 == 0 ? -1 : 1);
    }
    if (i % 5 == s % 5) e.bombs_booked = 0x10000u + static_cast<std::uint32_t>(i) + s;
    if (i % 6 == (s + 2) % 6) e.released = 1;
  }
  RailSystem& rail = world.rail;
  rail.engine_flicker = static_cast<std::uint8_t>(salt % 2 == 0 ? 0x81 : 0x80);
  rail.wagon_flicker = {0x01, 0x80, 0x81, static_cast<std::uint8_t>(s & 1)};
  rail.flicker_generator = 0x1234567u + s;
  for (std::size_t k = 0; k < rail.trams.size(); ++k) rail.trams[k].code = static_cast<std::uint8_t>((k + s + 1) % 4);
  for (std::size_t g = 0; g < 4; ++g) {
    world.demoted_ids[g] = {static_cast<std::uint32_t>(g + 2 + s), 0xFFFFFFF0u + static_cast<std::uint32_t>(g)};
  }
  if (world.map) {
    std::vector<Cell>& cells = world.map->cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i % 11 == s % 11) cells[i].control = {static_cast<std::uint8_t>(i), 0, 255, static_cast<std::uint8_t>(s + 1)};
      if (i % 13 == s % 13) cells[i].overlay = 1;
      if (i % 9 == s % 9) cells[i].fire_marks() = static_cast<std::uint8_t>(0xC1 + s);
    }
  }
  EntityStore& store = world.entities;
  store.track_positions();
  store.change_counter += 100 + s;
  // One person moved since the last tracking: the stream carries his next stamp.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (store.position_keys[i] >= 0) {
      store.position_keys[i] ^= 1;
      break;
    }
  }
}

}  // namespace vyr::test
