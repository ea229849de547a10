#include "core/movement/walk_step.h"
#include "core/world/world.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

void fill_v81_v92_blocks(core::World& world, int salt) {
  using namespace core;
  const auto k = static_cast<std::uint32_t>(salt);
  const std::string tag = std::to_string(salt);
  std::vector<Entity>& list = world.entities.entities;
  CellMap& map = *world.city_map();

  // "v81", "v84": a scatter flag and a parked member.
  list[2 - k].scatter = 1;
  list[3 - k].parked = 1;

  // "v82": a walker's fine steps, a small value 0xFF (a step back) among
  // them, and one signed byte -1.
  MovementSystem::Walker& walker = world.movement.walkers.at(0);
  walker.fine_steps = {make_fine_step(10 + salt, 20, 1, -1, 1, -1, 2, 1), make_fine_step(48, 48, 0, 0, 0, 1, 0, 0)};
  walker.fine_index = static_cast<std::uint8_t>(1 + salt);
  walker.fine_sub_x = -1;
  walker.fine_sub_y = static_cast<std::int8_t>(5 + salt);

  // "v83": the extra cell point of a current and of a queued order.
  for (OrderSlot& slot : world.orders.slots) {
    if (slot.current) {
      slot.current->anchor_x = static_cast<std::uint16_t>(3 + salt);
      slot.current->anchor_y = 4;
      slot.current->anchor_sub_x = static_cast<std::uint8_t>(10 + salt);
      slot.current->anchor_sub_y = 90;
    }
    if (!slot.queue.empty()) {
      slot.queue.back().anchor_x = 7;
      slot.queue.back().anchor_y = static_cast<std::uint16_t>(8 + salt);
    }
    break;
  }

  // "v86": an open mark on a cell whose low byte is clear.
  map.cells[12 + k].flags |= 0x100;

  // "v88": a person's three names.
  list[1].first_name = "Sal" + tag;
  list[1].nickname = "Knuckles";
  list[1].last_name = "Orsi" + tag;

  // "v89", "v92": two lowered cells and two with takings.
  map.cells[5 + k].raised = 0;
  map.cells[30].raised = 0;
  map.cells[7].takings = static_cast<std::uint16_t>(0xFFFF - k);
  map.cells[20 + k].takings = 300;
}

}  // namespace vyr::test
