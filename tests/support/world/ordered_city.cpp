/*
 * Gives each gang member of a built world one of three orders and keeps the walkers moving. The
 * constructor collects the walkable goals before it hands out orders, because send picks from
 * them; tick then calls send for each walker whose order has ended.
 */
#include "tests/support/world/ordered_city.h"

#include "core/orders/order_system.h"
#include "tests/support/world/default_city.h"

namespace vyr::test {

OrderedCity::OrderedCity() : OrderedCity(make_default_city(100).world) {}

OrderedCity::OrderedCity(std::unique_ptr<core::World> built) : world(std::move(built)) {
  core::World& w = *world;
  for (const core::Cell& c : w.map->cells) {
    if (w.movement.cell_walkable(c.x, c.y)) goals.push_back(static_cast<std::uint32_t>(c.y) << 16 | c.x);
  }
  for (std::size_t i = 0; i < w.entities.size(); ++i) {
    const core::Entity& e = w.entities.entities[i];
    if (e.gang < 0 || e.category != core::kCategoryPerson) continue;
    members.push_back(i);
    core::Order o;
    // The member is already counted, so the first patrols (1), the second stands (2) and the third
    // walks (0).
    switch (members.size() % 3) {
      case 0:
        walkers.push_back(i);
        send(i);
        // send has already pushed his order, so the push below is skipped.
        continue;
      case 1:
        o.kind = core::order_kind::kPatrol;
        o.target_x = e.x;
        o.target_y = e.y;
        break;
      default:
        o.kind = core::order_kind::kStand;
        break;
    }
    w.orders.push_order(i, o);
  }
}

void OrderedCity::send(std::size_t i) {
  core::Order o;
  o.kind = core::order_kind::kGoTo;
  // Needs at least one goal. With 1000 goals the first picks are 729 and 458.
  const std::uint32_t packed = goals[(next_goal++ * 104729u) % goals.size()];
  o.target_x = static_cast<std::uint16_t>(packed & 0xFFFF);
  o.target_y = static_cast<std::uint16_t>(packed >> 16);
  world->orders.push_order(i, o);
  ++sent;
}

void OrderedCity::tick() {
  world->run_sim_tick(1);
  for (std::size_t i : walkers) {
    if (world->orders.current_order(i) == nullptr) send(i);
  }
}

}  // namespace vyr::test
