/*
 * Appends made-up events to the world's order, fire, voice and report queues, computing persons
 * and variants from the salt, so equal worlds and salts get equal events.
 */
#include "tests/support/audio/sound_queues.h"

#include "core/world/world.h"

namespace vyr::test {

void fill_sound_queues(core::World& world, std::uint32_t salt) {
  const std::size_t n = world.entities.size();
  if (n == 0) return;
  // The modulo keeps each pick inside the store and needs the check for n == 0 above. With salt 0,
  // k 1 and ten entities it gives 40503 % 10 = 3.
  const auto pick = [&](std::uint32_t k) { return static_cast<std::uint32_t>((salt * 2654435761u + k * 40503u) % n); };
  const core::Entity& a = world.entities.entities[pick(1)];
  world.orders.event_history.push_back({pick(1), static_cast<std::uint8_t>(7 + salt % 2 * 11), 1, a.x, a.y});
  world.orders.event_history.push_back({pick(2), 15, -7, 0xFFFF, 0xFFFF});
  world.orders.collection_reports.push_back({pick(3), 7, static_cast<std::uint8_t>(salt & 1), a.x, a.y});
  world.orders.shot_records.push_back({pick(4), 0, static_cast<std::uint8_t>(salt % 3 == 0 ? 3 : 1), a.x, a.y, 48, 48});
  // Picks are positions from 0; the added 1 makes this a reference in which 0 stays free.
  world.orders.sim_events.push_back({static_cast<std::uint8_t>(1 + salt % 6), 0, 1, 0, pick(5) + 1, a.x, a.y, 40, 40});
  if (salt % 7 == 0) world.fire.events.push_back({static_cast<std::uint8_t>(salt % 4), 0, a.x, a.y});
  world.look_voices.push_back({pick(6), 2});
  world.voice_requests.push_back({pick(7), 254});
  world.orders.player_reports.push_back({pick(8), 22, 63, static_cast<std::uint8_t>(salt % 4), 0, 0});
  world.orders.bribe_events.push_back({pick(9), 13, static_cast<std::uint8_t>(1 + salt % 2), pick(10) + 1, 0});
}

}  // namespace vyr::test
