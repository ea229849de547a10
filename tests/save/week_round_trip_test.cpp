// A default city after a week of play: loading its save back and saving
// again gives the same stream and the same fingerprint.
#include <gtest/gtest.h>

#include "core/world/state_hash.h"
#include "save/save_world.h"
#include "save/world_hash_hook.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/save/week_city.h"

namespace vyr::core {
namespace {

TEST(WeekRoundTrip, SaveLoadSaveGivesTheSameStream) {
  std::unique_ptr<World> world = test::make_week_city();
  install_section_hasher(*world);
  ASSERT_GE(world->week, 1u);
  const std::uint64_t fingerprint = state_fingerprint(*world);
  const auto hashes = test::save_block_hashes(*world);
  const std::vector<std::uint8_t> first = build_save_stream(*world, test::kWeekCityName, nullptr, kSaveFormatVersion);
  ASSERT_TRUE(load_world_bytes(*world, test::kWeekCityName, first));
  const std::vector<std::uint8_t> second = build_save_stream(*world, test::kWeekCityName, nullptr, kSaveFormatVersion);
  EXPECT_EQ(state_fingerprint(*world), fingerprint);
  for (const auto& [name, hash] : test::save_block_hashes(*world)) EXPECT_EQ(hash, hashes.at(name)) << name;
  ASSERT_EQ(second.size(), first.size());
  // The checksum follows from the rest: the first byte after it that
  // differs names the block.
  std::size_t differ = kSaveChecksumStart;
  while (differ < first.size() && first[differ] == second[differ]) ++differ;
  std::string block;
  for (const auto& [name, span] : test::save_block_spans(*world, test::kWeekCityName)) {
    if (differ >= span.start && differ < span.end) block = name;
  }
  EXPECT_EQ(differ, first.size()) << "first difference at byte " << differ << " in block " << block;
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace vyr::core
