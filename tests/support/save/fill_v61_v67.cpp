#include "tests/support/save/save_fixtures.h"

#include "core/world/world.h"

namespace vyr::test {

// Stood-down and hiring flags, flee requests, the win rule, the digest
// baseline, the block byte layer, the chief's attitude, the hire registers,
// the free pool, all off their defaults.
void fill_v61_v67_blocks(core::World& world, int salt) {
  using namespace core;
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  std::vector<Entity>& list = world.entities.entities;
  list[1].job_done = 1;
  list[2 + salt % 2].job_done = 1;
  list[static_cast<std::size_t>(salt % 2)].image_flag_a = 1;
  list[2].image_flag_b = 1;

  world.orders.flee_requests = {{1, 2}, {3, static_cast<std::uint64_t>(salt % 2)}};
  world.setup.game_type = 3;
  world.setup.short_game_territory = 7 + salt;
  world.setup.wealth_target = -1 - salt;
  world.setup.final_value = 20 + salt;
  world.setup.rule_word = 0xABCD0000u + static_cast<std::uint32_t>(salt);
  NewsDigest& d = world.news_digest;
  d.hall_gang = 2;
  d.race_flag = 1;
  d.race_bits = b8(5) & 15;
  d.mayor = 3;
  CellMap& map = *world.map;
  map.block_site_count.assign(static_cast<std::size_t>(map.blocks_w) * map.blocks_h, 0);
  for (std::size_t b = 0; b < map.block_site_count.size(); ++b) map.block_site_count[b] = b8(static_cast<int>(b) + 1);

  OfficialDisposition& chief = world.city_values.chief;
  for (std::size_t g = 0; g < 4; ++g) {
    chief.like[g] = b8(static_cast<int>(g) + 10);
    chief.fear[g] = b8(static_cast<int>(g) + 20);
    chief.loyalty[g] = b8(static_cast<int>(g) + 30);
  }
  chief.bribed_by = b8(9) & 15;

  world.hire_registers = {{{2}, {}, {3, 1}, {static_cast<std::uint32_t>(1 + salt)}}};
  world.pool_ids = {static_cast<std::uint32_t>(4 + salt)};
  // The removed list stays empty here: a removed entity would change the
  // store the other blocks' fixtures count on (the block test removes one).
}

}  // namespace vyr::test
