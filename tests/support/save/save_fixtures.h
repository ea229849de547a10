#pragma once
// Save-stream helpers for tests: patch bytes behind the checksum and put the
// checksum right again, and a small world to save and load.
#include <cstddef>
#include <cstdint>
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

// The offset just past the header of a stream (where block "hdr" starts).
std::size_t save_header_end(const std::vector<std::uint8_t>& stream);

// A 2 x 2 block city with four gangs (gang 0 human) and a few persons and
// vehicles, each with distinct values in every field the entity block saves.
void fill_save_world(core::World& world);

}  // namespace vyr::test
