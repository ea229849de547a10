// The ordered default city saved after 1,000 ticks and loaded into a
// rebuilt twin: with only what no block stores copied over, the two run the
// next 1,000 ticks alike and end with equal save streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/state_hash.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "save/world_hash_hook.h"
#include "tests/support/save/unsaved_state.h"
#include "tests/support/world/ordered_city.h"

namespace vyr::core {
namespace {

constexpr const char* kName = "Default City";

// The hashed sections, other than the header's, where the two worlds differ.
std::vector<std::string> differing_sections(const std::vector<SectionHash>& a, const std::vector<SectionHash>& b) {
  std::vector<std::string> out;
  if (a.size() != b.size()) return {"(section count)"};
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != "hdr_meta" && (a[i].name != b[i].name || a[i].hash != b[i].hash)) out.push_back(a[i].name);
  }
  return out;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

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

  EXPECT_EQ(joined(differing_sections(section_hashes(w, ""), section_hashes(v, ""))), "") << "just after the load";
  for (int t = 1; t <= 1000; ++t) {
    city.tick();
    twin.tick();
    if (t % 50 == 0) {
      ASSERT_EQ(state_fingerprint(w), state_fingerprint(v))
          << "after " << t << " more ticks; sections apart: "
          << joined(differing_sections(section_hashes(w, ""), section_hashes(v, "")));
    }
  }
  // What each world would save now matches block for block, the header
  // (which carries the save's own facts) aside.
  EXPECT_EQ(joined(differing_sections(section_hashes(w, ""), section_hashes(v, ""))), "") << "after 1,000 more ticks";
}

}  // namespace
}  // namespace vyr::core
