#pragma once
// Save-stream helpers for tests: patch bytes behind the checksum and put the
// checksum right again, and a small world to save and load.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/world/world.h"

namespace vyr::test {

// Recomputes the checksum of a stream of version 14 or later in place.
void recompute_save_checksum(std::vector<std::uint8_t>& stream);
// Sets one byte and recomputes the checksum, so that a refusal behind the
// checksum can be reached.
void patch_save_byte(std::vector<std::uint8_t>& stream, std::size_t offset, std::uint8_t value);
// Overwrites a little-endian u32 and recomputes the checksum.
void patch_save_u32(std::vector<std::uint8_t>& stream, std::size_t offset, std::uint32_t value);

// Where each block of the stream a world writes starts and ends.
struct SaveBlockSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};
// The stream is the one build_save_stream writes under the name.
std::map<std::string, SaveBlockSpan> save_block_spans(const core::World& world, std::string_view name,
                                                      std::uint32_t version = 161);
// The hash of every block of the world's stream, by block name.
std::map<std::string, std::uint64_t> save_block_hashes(const core::World& world);

// The offset just past the header of a stream (where block "hdr" starts).
std::size_t save_header_end(const std::vector<std::uint8_t>& stream);

// A 2 x 2 block city with four gangs (gang 0 human) and a few persons and
// vehicles, each with distinct values in every field the entity block saves.
// This is the city a load rebuilds before it reads the stream.
void build_save_city(core::World& world);
// The save city in play: build_save_city, then every field the blocks after
// "entities" save set off its default.
void fill_save_world(core::World& world);
// The play state of blocks "rng" to "planes", and of "orders" to
// "journeys", on a save city.
void fill_session_state(core::World& world);
void fill_motion_state(core::World& world);

}  // namespace vyr::test
