#pragma once
// What the tests of the save blocks share: the stream of a world under the
// tests' save name, where a block starts in it, and the check that a refused
// load leaves the world as it was.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace vyr::test
