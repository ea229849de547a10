#pragma once
// The cities of the whole-tick benchmarks that carry orders of their own:
// the default city with 100 gang members on site orders, and the default
// city while gang members fight. The drift checks of the test build run
// over the same cities.
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/orders/order_system.h"
#include "tests/support/world/default_city.h"

namespace vyr::test {

// A quarter of the members exploring the blocks around them, a quarter
// collecting protection, a quarter recruiting at the sites of their block
// and a quarter guarding where they stand. An order that ends is given
// again, so the load stays the same.
struct SiteOrderCity {
  SiteOrderCity() : world(make_default_city(25).world) {
    core::World& w = *world;
    for (std::size_t i = 0; i < w.entities.size(); ++i) {
      const core::Entity& e = w.entities.entities[i];
      if (e.gang < 0 || e.gang > 3 || e.category != core::kCategoryPerson || e.alive == 0) continue;
      members.push_back(i);
    }
    for (std::size_t k = 0; k < members.size(); ++k) give(k);
  }

  void give(std::size_t k) {
    static constexpr std::uint8_t kKinds[] = {core::order_kind::kExplore, core::order_kind::kCollectProtection,
                                              core::order_kind::kRecruit, core::order_kind::kGuardLocation};
    core::World& w = *world;
    const std::size_t i = members[k];
    const core::Entity& e = w.entities.entities[i];
    core::Order o;
    o.kind = kKinds[k % 4];
    o.target_x = e.x;
    o.target_y = e.y;
    if (o.kind == core::order_kind::kRecruit) {
      // The cells of his block and the blocks beside it.
      o.payload.reset(w.map->width_cells(), w.map->height_cells());
      const int bx = e.x / 5, by = e.y / 5;
      for (int y = (by - 1) * 5; y < (by + 2) * 5; ++y) {
        for (int x = (bx - 1) * 5; x < (bx + 2) * 5; ++x) o.payload.set(x, y);
      }
    }
    w.orders.push_order(i, o);
    ++given;
  }

  void tick() {
    world->run_sim_tick(1);
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (world->orders.current_order(members[k]) == nullptr) give(k);
    }
  }

  std::unique_ptr<core::World> world;
  std::vector<std::size_t> members;
  std::uint64_t given = 0;
};

// 20 bouts (40 fighters paired across two gangs) and 10 shooters hunting
// members of another gang. Fights that end are replaced, so the load stays.
struct FightingCity {
  static constexpr std::size_t kBouts = 20, kShooters = 10;

  FightingCity() : city(make_default_city()) {
    core::World& w = *city.world;
    core::OrderSystem& o = w.orders;
    o.combat_tables.hit.assign(7, std::vector<std::int32_t>(20, 40));
    o.combat_tables.damage.assign(7, std::vector<std::int32_t>(160, 3));
    o.character_types_loaded = 1;
    for (int move = 0; move < 16; ++move) {
      for (int sel = 0; sel < 4; ++sel) {
        o.bout_transitions.push_back({core::BoutTransition{static_cast<std::uint8_t>((move + sel) % 13), 4, 1, 3},
                                      core::BoutTransition{static_cast<std::uint8_t>((move * 5 + sel) % 13), 6, 0, 0}});
      }
    }
    for (std::size_t g = 0; g < city.members.size(); ++g) {
      for (std::size_t i : city.members[g]) {
        if (w.entities.entities[i].subtype == 29) hoods[g % 2].push_back(i);
      }
    }
  }

  bool usable(std::size_t i) const {
    const core::Entity& e = city.world->entities.entities[i];
    return e.alive != 0 && e.held == 0 && e.captive_flag == 0 && e.in_vehicle == 0 && e.burning == 0;
  }

  // Pairs fresh fighters off until there are enough bouts, and hands out
  // kill orders until there are enough shooters.
  void top_up() {
    core::World& w = *city.world;
    core::OrderSystem& o = w.orders;
    std::size_t pairs = 0;
    for (const core::BoutRecord& r : o.bouts.records) pairs += r.state != 9 ? 1 : 0;
    pairs /= 2;
    for (int tries = 0; pairs < kBouts && tries < 64; ++tries) {
      const std::size_t a = hoods[0][next_fighter++ % (hoods[0].size() / 2)];
      const std::size_t b = hoods[1][next_fighter++ % hoods[1].size()];
      if (!usable(a) || !usable(b) || o.bouts.find(a) != nullptr || o.bouts.find(b) != nullptr) continue;
      core::Entity& eb = w.entities.entities[b];
      const core::Entity& ea = w.entities.entities[a];
      w.entities.set_cell(eb, ea.x, ea.y);
      w.movement.cancel_walk(b);
      o.start_bout(a, core::entity_id(b), ea.facing, w.movement, *w.rng);
      o.start_bout(b, core::entity_id(a), eb.facing, w.movement, *w.rng);
      ++pairs;
    }
    // The shooters come from the other half of the gang and hunt the
    // nearest man of the other gang.
    const std::size_t half = hoods[0].size() / 2;
    while (shooters.size() < kShooters) shooters.push_back(hoods[0][half + shooters.size()]);
    for (std::size_t& s : shooters) {
      if (!usable(s)) s = hoods[0][half + next_shooter++ % (hoods[0].size() - half)];
      if (o.current_order(s) != nullptr || !usable(s) || o.bouts.find(s) != nullptr) continue;
      w.entities.entities[s].carried_item = 1;
      core::Order kill;
      kill.kind = core::order_kind::kKillPerson;
      const core::Entity& se = w.entities.entities[s];
      std::size_t t = hoods[1].front();
      int best = -1;
      for (std::size_t c : hoods[1]) {
        const core::Entity& ce = w.entities.entities[c];
        const int d = std::abs(ce.x - se.x) + std::abs(ce.y - se.y);
        if (usable(c) && o.bouts.find(c) == nullptr && (best < 0 || d < best)) {
          best = d;
          t = c;
        }
      }
      kill.target_entity = core::entity_id(t);
      kill.target_tag = w.entities.entities[t].tag;
      o.push_order(s, kill);
    }
  }

  DefaultCity city;
  std::vector<std::size_t> hoods[2];
  std::vector<std::size_t> shooters;
  std::size_t next_fighter = 0;
  std::size_t next_shooter = 0;
};

}  // namespace vyr::test
