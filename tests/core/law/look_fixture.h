#pragma once
// A world for the look tests: twenty by twenty street cells (buildings
// where a test puts them), three gangs of which the first is human, and
// persons whose watch falls due on the next look tick.
#include <cstdint>

#include "core/law/look.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::test {

inline TestCity look_city() {
  TestCity c(4, 4);
  c.streets(0, 0, 19, 19);
  return c;
}

struct LookWorld : OrderWorld {
  explicit LookWorld(TestCity city = look_city()) : OrderWorld(std::move(city), 3) {
    world.gangs[0].human = 1;
    // Every gang at war with every other unless a test says otherwise.
    for (core::GangRecord& g : world.gangs) g.stance = {4, 4, 4, 4};
  }

  // A crew man known to every gang, who spots at alertness 100 and hides
  // at stealth 0 unless a test says otherwise.
  std::size_t man(std::int32_t gang, std::uint8_t subtype, std::uint16_t x, std::uint16_t y) {
    const std::size_t i = add(gang, subtype, x, y);
    core::Entity& e = at(i);
    e.known_by = 0x0F;
    e.alertness = 100;
    e.stats[core::kSkillStealth] = 0;
    return i;
  }
  // Makes the person's full scan and 64-tick check fall due on the next
  // look tick, in which a standing hood advances his counter first.
  void due(std::size_t i) {
    core::Entity& e = at(i);
    e.look_counter = static_cast<std::uint8_t>(255u - core::look_phase(e.tag));
  }
  void follow(std::size_t man, std::size_t leader) {
    world.entities.set_leader_id(at(man), core::entity_id(leader));
  }
  void give(std::size_t i, std::uint8_t kind, std::size_t target) {
    core::Order o = order(kind);
    o.target_entity = core::entity_id(target);
    o.target_tag = at(target).tag;
    world.orders.replace_orders(i, o);
  }
  const core::Order* current(std::size_t i) { return world.orders.current_order(i); }
  int events_of(std::uint8_t kind) const {
    int n = 0;
    for (const core::TelegramEvent& ev : world.inbox.notices) n += ev.kind == kind ? 1 : 0;
    return n;
  }
};

}  // namespace vyr::test
