#pragma once
// Save-stream helpers for tests: patch bytes behind the checksum and put the
// checksum right again, and a small world to save and load.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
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
// vehicles, each with distinct values in every field the entity block saves.
// This is the city a load rebuilds before it reads the stream.
void build_save_city(core::World& world);
// The save city in play: build_save_city, then every field the blocks after
// "entities" save set off its default: those of the business-to-plan blocks
// (fill_base_blocks with the salt), then of "rng" to "journeys".
void fill_save_world(core::World& world, int salt = 0);
// The play state of blocks "rng" to "police", and of "orders" to
// "journeys", on a save city.
void fill_session_state(core::World& world);
void fill_motion_state(core::World& world);

// The play state of each group of version blocks, every field off its
// default (signed ones -1), varied by the salt.
void fill_v14_v22_blocks(core::World& world, int salt);
void fill_v23_v33_blocks(core::World& world, int salt);
// The trams' saved fields, for worlds that carry trams.
void fill_rail_records(core::World& world, int salt);
void fill_person_attitude_blocks(core::World& world, int salt);
void fill_follower_look_blocks(core::World& world, int salt);
void fill_acts_patrol_blocks(core::World& world, int salt);
void fill_marks_justice_blocks(core::World& world, int salt);
void fill_task_sighting_blocks(core::World& world, int salt);
void fill_v61_v67_blocks(core::World& world, int salt);
void fill_v68_v79_blocks(core::World& world, int salt);
void fill_v81_v92_blocks(core::World& world, int salt);
void fill_v95_v107_blocks(core::World& world, int salt);
void fill_v109_v125_blocks(core::World& world, int salt);
void fill_v127_v161_blocks(core::World& world, int salt);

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
// Cells outside "biz" with a site state, an owner, a manager, a protector.
inline constexpr std::size_t kFilledSiteCells[] = {55, 56, 57};

}  // namespace vyr::test
