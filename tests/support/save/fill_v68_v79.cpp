#include "tests/support/save/save_fixtures.h"

#include <algorithm>
#include <string>

#include "core/world/world.h"

namespace vyr::test {

// Rank codes, a team name, nicknames, influence centres, the orders'
// secondary cell pairs, the minted hoods and the reported masks, all off
// their defaults.
void fill_v68_v79_blocks(core::World& world, int salt) {
  using namespace core;
  std::vector<Entity>& list = world.entities.entities;
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };

  list[0].role = 31;
  list[1].role = static_cast<std::uint16_t>(28 + salt);
  list[2].role = 29;

  list[1].team_name = std::string("Reds crew ") + static_cast<char>('a' + salt);

  list[0].nickname_index = b8(0);
  list[2].nickname_index = b8(7);

  // A half-set centre is still a centre; a vehicle may carry one too.
  list[3].cell_b_x = static_cast<std::uint16_t>(10 + salt);
  list[4].cell_b_x = 3;
  list[4].cell_b_y = static_cast<std::uint16_t>(4 + salt);

  // A pair with one half set is a pair; one in each kind of order home.
  const auto pair = [](Order& o, int first, int second) {
    o.setup_byte = static_cast<std::uint16_t>(first);
    o.setup_word = static_cast<std::uint16_t>(second);
  };
  if (!world.plan_lists.empty() && !world.plan_lists[0].empty()) pair(world.plan_lists[0].front().order, 0xFFFF, 5 + salt);
  for (OrderSlot& slot : world.orders.slots) {
    if (slot.current) pair(*slot.current, 7 + salt, 8);
    if (!slot.queue.empty()) pair(slot.queue.front(), 9, 10 + salt);
  }
  if (!world.muster.musters.empty() && !world.muster.musters[0].rows.empty()) {
    pair(world.muster.musters[0].rows.front().order, 11 + salt, 0xFFFF);
  }

  // The top-up lists a minted hood in the free pool as well.
  world.hood_ids = {4, static_cast<std::uint32_t>(2 + salt)};
  for (const std::uint32_t id : world.hood_ids) {
    if (std::find(world.hood_pool.begin(), world.hood_pool.end(), id) == world.hood_pool.end()) {
      world.hood_pool.push_back(id);
    }
  }

  list[2].reported_by = b8(9);
  list[5].reported_by = 1;
  world.map->cells[kFilledBusinessCells[0]].reported_mask = b8(3 + 3 * salt);
}

}  // namespace vyr::test
