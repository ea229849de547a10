#pragma once
// What the tests of the save blocks share: the stream of a world under the
// tests' save name, where a block starts in it, and the check that a refused
// load leaves the world as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

inline constexpr const char* kBlockTestName = "Scene1";

inline std::vector<std::uint8_t> block_test_stream(const core::World& world,
                                                   std::uint32_t version = core::kSaveFormatVersion,
                                                   const core::SaveView* view = nullptr) {
  return core::build_save_stream(world, kBlockTestName, view, version);
}

inline std::size_t block_test_start(const core::World& world, const char* block,
                                    std::uint32_t version = core::kSaveFormatVersion) {
  return save_block_span(world, kBlockTestName, version, block).first;
}

inline std::vector<std::uint64_t> world_block_hashes(const core::World& world) {
  std::vector<std::uint64_t> out;
  for (const core::SectionHash& h : core::section_hashes(world, "")) out.push_back(h.hash);
  return out;
}

// Loads the stream into a twin filled with salt 1: refused, and every saved
// field of the twin as it was.
inline void expect_refused_load(const std::vector<std::uint8_t>& stream, const std::string& what) {
  core::World twin;
  fill_save_world(twin, 1);
  const std::vector<std::uint64_t> before = world_block_hashes(twin);
  EXPECT_FALSE(core::load_world_bytes(twin, kBlockTestName, stream)) << what;
  EXPECT_EQ(world_block_hashes(twin), before) << what << ": the refused load changed the world";
}

// Patches a byte (byte set) or a u32 at the offset and loads the stream into
// a twin: refused with the twin unchanged, or accepted.
inline void expect_patched_load(const std::vector<std::uint8_t>& good, std::size_t at, std::uint32_t value,
                                bool byte, bool accepted, const std::string& what) {
  std::vector<std::uint8_t> s = good;
  if (byte) {
    patch_save_byte(s, at, static_cast<std::uint8_t>(value));
  } else {
    patch_save_u32(s, at, value);
  }
  if (!accepted) {
    expect_refused_load(s, what);
    return;
  }
  core::World twin;
  fill_save_world(twin, 1);
  EXPECT_TRUE(core::load_world_bytes(twin, kBlockTestName, s)) << what;
}

// One patched field of a stream and whether the load takes it.
struct BlockPatch {
  const char* what;
  std::size_t at;
  std::uint32_t value;
  bool byte;
  bool accepted;
};

inline void expect_patched_loads(const std::vector<std::uint8_t>& good, const std::vector<BlockPatch>& patches) {
  for (const BlockPatch& p : patches) expect_patched_load(good, p.at, p.value, p.byte, p.accepted, p.what);
}

// Loads the world's stream into a twin filled with salt 1: accepted, or
// refused with the twin unchanged.
inline void expect_load(const core::World& world, bool accepted, const std::string& what) {
  if (!accepted) {
    expect_refused_load(block_test_stream(world), what);
    return;
  }
  core::World twin;
  fill_save_world(twin, 1);
  EXPECT_TRUE(core::load_world_bytes(twin, kBlockTestName, block_test_stream(world))) << what;
}

// A change to one saved field moves the hash of its block and of no other.
struct BlockChange {
  const char* block;
  std::function<void(core::World&)> change;
};
inline void expect_only_block_moves(const std::vector<BlockChange>& changes) {
  core::World world;
  fill_save_world(world);
  const std::vector<core::SectionHash> base = core::section_hashes(world, "");
  for (const BlockChange& c : changes) {
    core::World changed;
    fill_save_world(changed);
    c.change(changed);
    const std::vector<core::SectionHash> moved = core::section_hashes(changed, "");
    ASSERT_EQ(moved.size(), base.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
      EXPECT_EQ(moved[i].hash != base[i].hash, base[i].name == c.block) << c.block << " moved " << base[i].name;
    }
  }
}

// One saved field read from a world, and the version from which its block
// (or gate) carries it. An older stream leaves the twin's value, or from
// fresh_since on gives the fresh value (a record the block makes anew).
struct VersionProbe {
  const char* what;
  std::uint32_t since;
  std::function<std::int64_t(const core::World&)> read;
  std::int64_t fresh = 0;
  std::uint32_t fresh_since = 0;
};
// Loads the source's stream of each version into a twin filled with salt 1
// and checks every probe; check runs after each load for what the probes do
// not cover.
inline void expect_versions(const core::World& source, const std::vector<std::uint32_t>& versions,
                            const std::vector<VersionProbe>& probes, const core::SaveView* view = nullptr,
                            const std::function<void(std::uint32_t, const core::World&, const core::SaveView&)>&
                                check = nullptr) {
  for (const std::uint32_t version : versions) {
    core::World twin;
    fill_save_world(twin, 1);
    core::World untouched;
    fill_save_world(untouched, 1);
    core::SaveView loaded;
    ASSERT_TRUE(core::load_world_bytes(twin, kBlockTestName, block_test_stream(source, version, view), &loaded))
        << version;
    for (const VersionProbe& p : probes) {
      std::int64_t expected = p.read(untouched);
      if (version >= p.since) {
        expected = p.read(source);
      } else if (p.fresh_since != 0 && version >= p.fresh_since) {
        expected = p.fresh;
      }
      EXPECT_EQ(p.read(twin), expected) << p.what << " in version " << version;
    }
    if (check) check(version, twin, loaded);
  }
}

// Loads the stream of source into twin (filled with salt 1): each named
// block differs before the load and equals the source's after it.
inline void expect_twin_loads_blocks(const core::World& source, core::World& twin,
                                     const std::vector<std::string>& blocks) {
  fill_save_world(twin, 1);
  const auto expected = save_block_hashes(source);
  const auto before = save_block_hashes(twin);
  for (const std::string& b : blocks) EXPECT_NE(before.at(b), expected.at(b)) << b << " has nothing to carry";
  ASSERT_TRUE(core::load_world_bytes(twin, kBlockTestName, block_test_stream(source)));
  const auto after = save_block_hashes(twin);
  for (const std::string& b : blocks) EXPECT_EQ(after.at(b), expected.at(b)) << b;
}

}  // namespace vyr::test
