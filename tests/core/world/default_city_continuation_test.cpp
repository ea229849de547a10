// The ordered default city saved after 1,000 ticks and loaded into a
// rebuilt twin: with what no base block carries copied over, the two run
// the next 1,000 ticks alike.
#include <gtest/gtest.h>

#include "core/world/state_hash.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "save/world_hash_hook.h"
#include "tests/support/save/unsaved_state.h"
#include "tests/support/world/ordered_city.h"

namespace vyr::core {
namespace {

constexpr const char* kName = "Default City";

TEST(DefaultCityContinuation, ALoadedTwinRunsOnAlike) {
  test::OrderedCity city;
  World& w = *city.world;
  install_section_hasher(w);
  for (int t = 0; t < 1000; ++t) city.tick();
  // Every load makes the leaders unknown.
  for (const std::uint32_t id : w.boss_ids) {
    if (Entity* e = w.entities.find(id)) e->notoriety = 0;
  }
  const std::vector<std::uint8_t> stream = build_save_stream(w, kName, nullptr, kSaveFormatVersion);

  test::OrderedCity twin;
  World& v = *twin.world;
  install_section_hasher(v);
  ASSERT_TRUE(load_world_bytes(v, kName, stream));
  test::copy_unsaved_state(w, v);
  twin.next_goal = city.next_goal;
  twin.sent = city.sent;

  const std::vector<SectionHash> a = section_hashes(w, "");
  const std::vector<SectionHash> b = section_hashes(v, "");
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != "hdr_meta") {
      EXPECT_EQ(a[i].hash, b[i].hash) << a[i].name;
    }
  }
  for (int t = 1; t <= 1000; ++t) {
    city.tick();
    twin.tick();
    if (t % 50 == 0) {
      ASSERT_EQ(state_fingerprint(w), state_fingerprint(v)) << "after " << t << " more ticks";
    }
  }
}

}  // namespace
}  // namespace vyr::core
