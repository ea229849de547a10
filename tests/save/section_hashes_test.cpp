/*
 * Checks that a world's save stream can be hashed block by block without side effects.
 * section_hashes gives one name and hash per block in stream order, and fingerprint_of folds such
 * pairs into one value. The dump test recomputes the hashes from the written bytes and marks, and
 * the last test ticks two cities side by side, hashing only one of them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/world/fnv.h"
#include "core/world/state_hash.h"
#include "core/world/world.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "save/world_hash_hook.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/world/ordered_city.h"
#include "synth/temp_dir.h"

namespace vyr::core {
namespace {

TEST(SectionHashes, OneEntryPerBlockAndOnlyTheChangedBlockMoves) {
  World world;
  test::fill_save_world(world);
  const std::vector<SectionHash> first = section_hashes(world, "");
  ASSERT_EQ(first.size(), 122u);
  EXPECT_EQ(first.front().name, "hdr_meta");
  EXPECT_EQ(first[2].name, "entities");
  EXPECT_EQ(first.back().name, "v161");
  // Every block that carries bytes hashes away from the basis.
  EXPECT_EQ(first[30].name, "v14");
  EXPECT_NE(first[30].hash, 0x14650fb0739d0383ull);
  EXPECT_NE(first[2].hash, 0x14650fb0739d0383ull);

  // A second run over the untouched world must agree, or a difference found further down could
  // come from the hashing itself.
  const std::vector<SectionHash> again = section_hashes(world, "");
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].hash, first[i].hash) << first[i].name;

  // A person on his feet who changes cell also takes his next position stamp.
  world.entities.entities[3].x += 1;
  const std::vector<SectionHash> moved = section_hashes(world, "");
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Comparing two booleans checks both directions: the two named blocks must change and the
    // other 120 must not.
    EXPECT_EQ(moved[i].hash != first[i].hash, first[i].name == "entities" || first[i].name == "v161") << first[i].name;
  }
}

TEST(SectionHashes, DumpWritesTheCapturedStreamAndItsMarks) {
  World world;
  test::fill_save_world(world);
  test::TempDir dir;
  const std::string path = (dir.path() / "vyr_hash_w3_x_1.bin").string();
  const std::vector<SectionHash> hashes = section_hashes(world, path);
  const std::vector<std::uint8_t> dumped = test::read_file_bytes(path);
  ASSERT_GT(dumped.size(), 12u);
  EXPECT_EQ(dumped[8] | dumped[9] | dumped[10] | dumped[11], 0);

  std::vector<std::uint8_t> marks_bytes = test::read_file_bytes(path + ".marks.txt");
  std::istringstream marks(std::string(marks_bytes.begin(), marks_bytes.end()));
  std::string name;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t expected_start = 0;
  std::size_t lines = 0;
  while (marks >> name >> start >> end) {
    ASSERT_LT(lines, hashes.size());
    EXPECT_EQ(name, hashes[lines].name);
    // Each block must start where the one before ended, so with the final size check the marks
    // cover the dump without gap or overlap.
    EXPECT_EQ(start, expected_start);
    EXPECT_EQ(fnv1a_bytes(dumped.data() + start, end - start), hashes[lines].hash) << name;
    expected_start = end;
    ++lines;
  }
  EXPECT_EQ(lines, hashes.size());
  EXPECT_EQ(expected_start, dumped.size());

  // The capture state is cleared again: a normal save writes its file.
  const std::string save = (dir.path() / "after.vyrsave").string();
  EXPECT_TRUE(save_world_state(world, "x", save));
  EXPECT_FALSE(test::read_file_bytes(save).empty());
}

TEST(SectionHashes, EmptyBlocksAndAHeaderAloneFoldToTheBasis) {
  constexpr std::uint64_t kBasis = 0x14650fb0739d0383ull;
  // The header entry is left out of the fold, so its non-zero hash still gives the bare basis.
  EXPECT_EQ(fingerprint_of({{"hdr_meta", 0x1234}}), kBasis);
  // A world without a city map writes its map planes empty.
  World no_map;
  // Without this flag the test would pass even if no entry were called plane_lv.
  bool found = false;
  for (const SectionHash& h : section_hashes(no_map, "")) {
    if (h.name != "plane_lv") continue;
    found = true;
    EXPECT_EQ(h.hash, kBasis);
  }
  EXPECT_TRUE(found);
}

TEST(SectionHashes, HashingLeavesTheWorldAndItsNextTicksAlone) {
  test::OrderedCity hashed;
  test::OrderedCity plain;
  install_section_hasher(*hashed.world);
  install_section_hasher(*plain.world);
  for (int t = 1; t <= 200; ++t) {
    if (t % 20 == 0) {
      // Two calls in a row, on ten of the 200 ticks, would expose state that one hashing leaves
      // for the next or for the simulation.
      section_hashes(*hashed.world, "");
      section_hashes(*hashed.world, "");
    }
    hashed.tick();
    plain.tick();
  }
  EXPECT_EQ(state_fingerprint(*hashed.world), state_fingerprint(*plain.world));
  EXPECT_EQ(hashed.world->clock.ticks, plain.world->clock.ticks);
}

}  // namespace
}  // namespace vyr::core
