// The default city with gang members on orders, replayed for 2,000 ticks:
// the world's state fingerprint along the way and the generators' states at
// the end are pinned, so a change meant only to make the tick cheaper shows
// at once when it moves any result. A deliberate change to the simulation's
// results moves the pinned value too: the failure prints the new one.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/world/fnv.h"
#include "core/world/state_hash.h"
#include "save/world_hash_hook.h"
#include "tests/support/world/ordered_city.h"
#include "tests/support/world/tick_drift.h"

namespace vyr::core {
namespace {

constexpr std::uint64_t kPinned = 0xe0a7ae568b0d4022ull;

TEST(DefaultCityReplay, TwoThousandTicksWithOrdersKeepTheirResults) {
  test::OrderedCity city;
  World& w = *city.world;
  install_section_hasher(w);
  std::uint64_t h = kFnvBasis;
  for (int t = 1; t <= 2000; ++t) {
    city.tick();
    const std::string drift = test::tick_drift(w);
    ASSERT_EQ(drift, "") << "after tick " << t;
    if (t % 50 == 0) h = (h ^ state_fingerprint(w)) * kFnvPrime;
  }
  std::uint64_t state = 0;
  ASSERT_TRUE(w.rng->get_state(&state));
  h = (h ^ state) * kFnvPrime;
  ASSERT_TRUE(w.movement.rng.get_state(&state));
  h = (h ^ state) * kFnvPrime;
  h = (h ^ city.sent) * kFnvPrime;
  char shown[32];
  std::snprintf(shown, sizeof shown, "0x%016llxull", static_cast<unsigned long long>(h));
  EXPECT_EQ(h, kPinned) << "replay fingerprint " << shown;
}

}  // namespace
}  // namespace vyr::core
