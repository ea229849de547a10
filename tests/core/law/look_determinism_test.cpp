// Two runs of one seed with the look at work end alike: the default city
// with its gang members on orders, every man known to every gang, the gangs
// at war and officers walking among them, over a short week and its
// rollover.
#include <gtest/gtest.h>

#include "core/world/state_hash.h"
#include "save/world_hash_hook.h"
#include "tests/support/world/ordered_city.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

struct LookRun {
  std::uint64_t fingerprint = 0;
  LookCounters counters;
  std::size_t sightings = 0;
  std::uint32_t watch_sum = 0;
};

LookRun hostile_week() {
  test::OrderedCity city;
  World& w = *city.world;
  install_section_hasher(w);
  for (GangRecord& g : w.gangs) g.stance = {4, 4, 4, 4};
  const std::uint64_t first = w.entities.size();
  for (std::size_t k = 0; k < city.members.size(); k += 8) {
    Entity& man = w.entities.entities[city.members[k]];
    man.wanted = 1;
    man.arrest_on_sight = k % 24 == 0 ? 1 : 0;
    Entity officer = test::person(-1, k % 16 == 0 ? 19 : 17, man.x, man.y);
    officer.sub_x = 48;
    officer.sub_y = 48;
    officer.tag = static_cast<std::uint32_t>(0x700000 + k);
    w.entities.append(officer);
  }
  for (const std::size_t i : city.members) w.entities.entities[i].known_by = 0x0F;
  w.attach_new_persons(first);
  for (std::uint64_t i = first; i < w.entities.size(); ++i) w.movement.wander(w.entities.entities[i], i, *w.rng);
  // A short week of the world's clock, its rollover, and the next week's
  // first ticks; the sound cues empty the bark queues every frame.
  w.week_length = 3000;
  for (int t = 0; t < 3200; ++t) {
    if (t == 3000) w.roll_week();
    city.tick();
    w.look_voices.clear();
    w.voice_requests.clear();
  }
  LookRun run;
  run.fingerprint = state_fingerprint(w);
  run.counters = w.look_counters;
  run.sightings = w.orders.sightings.size();
  for (const Entity& e : w.entities.entities) {
    for (const std::uint32_t id : e.watch_list) run.watch_sum += id;
  }
  return run;
}

TEST(LookDeterminism, AHostileWeekOfOneSeedEndsAlike) {
  const LookRun a = hostile_week();
  const LookRun b = hostile_week();
  EXPECT_EQ(a.fingerprint, b.fingerprint);
  EXPECT_EQ(a.watch_sum, b.watch_sum);
  EXPECT_EQ(a.sightings, b.sightings);
  EXPECT_EQ(a.counters.spots, b.counters.spots);
  EXPECT_EQ(a.counters.orders_given, b.counters.orders_given);
  EXPECT_EQ(a.counters.police_notices, b.counters.police_notices);
  // The look was at work: spots, reactions and police notices happened.
  EXPECT_GT(a.counters.spots, 0u);
  EXPECT_GT(a.counters.orders_given, 0u);
  EXPECT_GT(a.counters.police_notices, 0u);
}

}  // namespace
}  // namespace vyr::core
