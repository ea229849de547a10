// The benchmarks' cities with site orders and with bouts and shooters, run
// for a while, must end in exactly the state they always ended in: the
// saved state, and for the site orders the telegrams waiting for the
// reader and the orders given. Guards the searches, the sight lines and the
// telegram filing of those ticks against changes of results or draw order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/world/fnv.h"
#include "core/world/world.h"
#include "save/world_hash_hook.h"
#include "tests/support/world/bench_cities.h"
#include "tests/support/world/world_pin.h"

namespace vyr::test {
namespace {

constexpr int kTicks = 1000;

std::uint64_t pending_hash(const core::World& w) {
  std::uint64_t h = core::kFnvBasis;
  for (const core::Telegram& t : w.inbox.pending) {
    const std::int32_t words[5] = {t.id, t.serial, t.kind, t.x, t.y};
    h = core::fnv1a_bytes(words, sizeof words, h);
    h = core::fnv1a(t.sender + "|" + t.location + "|" + t.message, h);
  }
  return h;
}

TEST(BenchCityPin, SiteOrdersEndWhereTheyAlwaysEnded) {
  SiteOrderCity city;
  core::install_section_hasher(*city.world);
  for (int t = 0; t < kTicks; ++t) city.tick();
  EXPECT_EQ(world_pin_hash(*city.world), 0xc0361e6bc5a580efull) << std::hex << world_pin_hash(*city.world);
  EXPECT_EQ(pending_hash(*city.world), 0x2d21adeadef0bd24ull) << std::hex << pending_hash(*city.world) << std::dec << " from "
                                            << city.world->inbox.pending.size() << " telegrams";
  EXPECT_EQ(city.given, 17668u);
}

TEST(BenchCityPin, BoutsAndShootersEndWhereTheyAlwaysEnded) {
  FightingCity f;
  core::install_section_hasher(*f.city.world);
  for (int t = 0; t < kTicks; ++t) {
    f.top_up();
    f.city.world->run_sim_tick(1);
  }
  EXPECT_EQ(world_pin_hash(*f.city.world), 0x325ac1f2852d0976ull) << std::hex << world_pin_hash(*f.city.world);
}

}  // namespace
}  // namespace vyr::test
