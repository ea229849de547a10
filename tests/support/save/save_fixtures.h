#pragma once
// Save-stream helpers for tests: patch bytes behind the checksum and put the
// checksum right again, and a small world to save and load.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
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

// The byte range [first, second) a block covers in the stream that
// build_save_stream makes of the world under the name at the version.
std::pair<std::size_t, std::size_t> save_block_span(const core::World& world, std::string_view name,
                                                    std::uint32_t version, std::string_view block);
// Replaces a block's bytes and recomputes the checksum (for counts no world
// can be made to hold).
void splice_save_block(std::vector<std::uint8_t>& stream, std::pair<std::size_t, std::size_t> span,
                       const std::vector<std::uint8_t>& bytes);

// The offset just past the header of a stream (where block "hdr" starts).
std::size_t save_header_end(const std::vector<std::uint8_t>& stream);

// A 2 x 2 block city with four gangs (gang 0 human) and a few persons and
// vehicles, each with distinct values in every field the entity block saves,
// and every field of the business-to-plan blocks off its default
// (fill_base_blocks with the salt).
void fill_save_world(core::World& world, int salt = 0);

// Business cells (cells 6, 12 and 18; cell 7 a part of 6's building), the
// market rows, the history, stances and figures, premises, changed cells
// (6, 7 and the lot 30), relations, crime cases, ledgers, fire state (cell
// 40) and fires, custody, charges and the persons' justice state, and plan
// rows. Another salt gives the same structure with other values in every
// saved field, so a world filled with one salt shows what a load from a
// world filled with the other restores.
void fill_base_blocks(core::World& world, int salt);

// The business cells fill_base_blocks sets up, and its lot.
inline constexpr std::size_t kFilledBusinessCells[] = {6, 12, 18};
inline constexpr std::size_t kFilledLotCell = 30;
inline constexpr std::size_t kFilledFireCell = 40;

}  // namespace vyr::test
