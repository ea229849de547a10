/*
 * Adds salted values to a world that is already populated, and creates no entities, orders or
 * musters itself. It needs a map and at least three entities. Order payloads go only onto orders
 * found in the plan lists, slots and musters, so those have to be filled first or their payloads
 * are left out.
 */
#include "tests/support/save/save_fixtures.h"

#include "core/world/world.h"

namespace vyr::test {

// Followers, order targets, cell flags, the gangs' planning bytes,
// obituaries, the look and the threat fields, all off their defaults.
void fill_follower_look_blocks(core::World& world, int salt) {
  using namespace core;
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  std::vector<Entity>& list = world.entities.entities;

  Entity& leader = list[0];
  // Ids here are the list index plus one: list[0] names followers 2 and 3, and list[1] and list[2]
  // name leader 1, so both sides of the link agree.
  leader.followers = {2, 3};
  leader.followers_gathered = 1;
  world.entities.set_leader_id(list[1], 1);
  world.entities.set_leader_id(list[2], 1);

  const auto grid = [&](std::uint16_t w, std::uint16_t h, int v) {
    BitGrid g;
    g.reset(w, h);
    g.bytes[0] = b8(v);
    return g;
  };
  if (!world.plan_lists.empty() && !world.plan_lists[0].empty()) world.plan_lists[0].back().order.payload = grid(3, 3, 0x41);
  for (OrderSlot& slot : world.orders.slots) {
    if (slot.current) slot.current->payload = grid(8, 1, 0x12);
    if (!slot.queue.empty()) slot.queue.back().payload = grid(2, 5, 0x33);
  }
  if (!world.muster.musters.empty()) world.muster.musters[0].rows.back().order.payload = grid(4, 4, 0x70);

  CellMap& map = *world.map;
  map.cells[3].flags = b8(0x04);
  // Bit 0x0100 lies above the low byte, so flags cut to one byte would lose it: salt 0 gives
  // 0x0121.
  map.cells[9].flags = static_cast<std::uint16_t>(0x0100 | b8(0x21));

  for (std::size_t g = 0; g < world.gangs.size(); ++g) world.gangs[g].specialist_search = b8(static_cast<int>(g) + 1);
  world.obituaries = {"Died: a hood of the Reds", std::string(1, static_cast<char>('a' + salt))};

  Entity& watcher = list[1];
  watcher.look_counter = b8(5);
  for (std::size_t g = 0; g < 4; ++g) world.entities.set_seen_timer(watcher, g, b8(static_cast<int>(g) + 10));
  // The zero leaves a gap in the middle: the count of 3 matches the entries in use, not the first
  // three slots.
  watcher.watch_list = {1, 3, 0, static_cast<std::uint32_t>(2 + salt)};
  watcher.watch_count = 3;

  Entity& runner = list[2];
  runner.walker = 1;
  runner.threat_state_first = b8(4);
  runner.falling = b8(6);
  runner.threat_state_last = b8(8);
  world.entities.set_threat_id(runner, static_cast<std::uint32_t>(1 + salt));
}

}  // namespace vyr::test
