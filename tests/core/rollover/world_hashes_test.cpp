// Checkpoints and fingerprints over the save writer's real blocks.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "core/world/fnv.h"
#include "core/world/state_hash.h"
#include "core/world/world.h"
#include "save/section_hashes.h"
#include "save/world_hash_hook.h"
#include "synth/process.h"
#include "tests/support/save/save_fixtures.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::core {
namespace {

// Both worlds of a comparison get the same fill and the same section hasher, so any difference in
// their hashes comes from what the test does afterwards.
void build(World& world) {
  test::fill_save_world(world);
  install_section_hasher(world);
}

TEST(WorldHashes, WorldsBuiltAndSteppedAlikeShareAFingerprint) {
  World a;
  World b;
  build(a);
  build(b);
  a.run_ticks(50);
  b.run_ticks(50);
  const std::uint64_t fa = state_fingerprint(a);
  // The constant is the start value of the fold rebuilt below; a fingerprint equal to it would
  // mean no block had been mixed in.
  EXPECT_NE(fa, 0x14650fb0739d0383ull);
  EXPECT_EQ(fa, state_fingerprint(b));

  // One changed field moves the fingerprint; its block and no other changes.
  const std::vector<SectionHash> before = section_hashes(b, "");
  b.gangs[0].cash += 1;
  EXPECT_NE(state_fingerprint(b), fa);
  const std::vector<SectionHash> after = section_hashes(b, "");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Checks both directions at once: the block named hdr, which holds the gang cash, has to
    // change, and a change in any other block fails too.
    EXPECT_EQ(after[i].hash != before[i].hash, before[i].name == "hdr") << before[i].name;
  }

  // The fingerprint is the fold of every block but the header.
  std::uint64_t h = 0x14650fb0739d0383ull;
  // The order of the list counts, because each hash is mixed in before the multiplication. Only
  // hdr_meta is skipped; hdr is folded in, which is why the cash edit moved the fingerprint.
  for (const SectionHash& block : section_hashes(a, "")) {
    if (block.name != "hdr_meta") h = (h ^ block.hash) * 0x100000001b3ull;
  }
  EXPECT_EQ(state_fingerprint(a), h);
}

// Runs in the child process. Week 0 with the clock at 24000 gives the w1 and 24000 in the file
// names the parent looks for.
int dump_week_body() {
  World world;
  build(world);
  world.week = 0;
  world.week_start = 0;
  world.clock.ticks = 24000;
  world.halt_at_week_end = 1;
  // An outcome already set would keep the week end from halting, and the halt-in dump would never
  // be written.
  world.outcome = 0;
  for (GangRecord& g : world.gangs) g.active = 1;  // rivals left: the game goes on
  world.city_hall.hall_gang = -1;
  world.boss_convicted[1] = 0;  // nor is the boss convicted
  world.roll_week();
  return 0;
      }
const test::FreshChild kDumpWeek("dump_week", dump_week_body);

TEST(WorldHashes, DumpModeWritesEachCheckpointsStreamAndMarks) {
  test::TempDir dir;
  const test::ProcessResult r = test::run_fresh(
      "dump_week",
      dir.path(), {{"VYR_SIM_DEBUG", "1"}, {"VYR_STATE_HASH", "2"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  // The log writes these tags with a colon, as in wk:in, while the file names carry a dash.
  for (const char* tag : {"wk-in", "wk-eco", "wk-pool", "wk", "halt-in"}) {
    SCOPED_TRACE(tag);
    const std::filesystem::path bin = dir.path() / ("vyr_hash_w1_" + std::string(tag) + "_24000.bin");
    ASSERT_TRUE(std::filesystem::exists(bin));
    const std::vector<std::uint8_t> bytes = test::read_file_bytes(bin);
    const std::vector<std::uint8_t> marks_bytes = test::read_file_bytes(bin.string() + ".marks.txt");
    std::istringstream marks(std::string(marks_bytes.begin(), marks_bytes.end()));
    std::string name;
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t blocks = 0;
    std::size_t last_end = 0;
    // Each mark is a name with a half-open byte range into the dump, so end - start is the block's
    // length.
    while (marks >> name >> start >> end) {
      ++blocks;
      last_end = end;
      if (name != "entities") continue;
      // The logged line shows this block's hash over the dumped bytes.
      char shown[32];
      // The log shows only the low 32 bits of the 64-bit hash, padded to eight hex digits.
      std::snprintf(shown, sizeof shown, " entities=%08llx",
                    static_cast<unsigned long long>(fnv1a_bytes(bytes.data() + start, end - start) & 0xFFFFFFFFu));
      EXPECT_NE(r.err.find(shown), std::string::npos) << shown;
    }
    EXPECT_GT(blocks, 2u);
    // The last mark must end exactly where the dump does, so no bytes trail behind the final
    // block.
    EXPECT_EQ(last_end, bytes.size());
  }
  EXPECT_NE(r.err.find("[sim]   hash[wk:in]: hdr_meta="), std::string::npos);
}

int halted_pumps_body() {
  World world;
  build(world);
  world.halt();
  world.pump(0.1, nullptr);  // same state as at the halt: quiet
  world.gangs[0].cash += 5;
  world.pump(0.1, nullptr);  // drifted
  world.pump(0.1, nullptr);  // quiet again
  return 0;
      }
const test::FreshChild kHaltedPumps("halted_pumps", halted_pumps_body);

TEST(WorldHashes, HaltedPumpLogsTheBaseOnceAndEveryDrift) {
  test::TempDir dir;
  const test::ProcessResult r = test::run_fresh(
      "halted_pumps",
      dir.path(), {{"VYR_SIM_DEBUG", "1"}, {"VYR_STATE_HASH", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> tags;
  const std::regex line(R"(hash\[([^\]]+)\])");
  for (auto it = std::sregex_iterator(r.err.begin(), r.err.end(), line); it != std::sregex_iterator(); ++it) {
    tags.push_back((*it)[1].str());
  }
  // The drifted state becomes the new base: the second pump logs the change, and the third finds
  // nothing new to report.
  EXPECT_EQ(tags, (std::vector<std::string>{"halt:in", "halt:drift@pump2"}));
  // Level 1 only logs; the dump files belong to level 2.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace vyr::core
