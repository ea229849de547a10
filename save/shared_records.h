#pragma once
// Records that several blocks of the save stream share: the task-tree node
// and the bit grid (the order record is a writer/reader operation), and the
// business-like cell test.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ai/gang_task.h"
#include "save/save_stream.h"

namespace vyr::core {

struct Cell;
struct BitGrid;

inline constexpr std::size_t kOrderRecordBytes = 25;
inline constexpr std::uint8_t kMaxTaskKind = 60;
inline constexpr std::size_t kMaxTaskChildren = 20;
inline constexpr int kMaxTaskDepth = 64;
inline constexpr std::uint32_t kMaxBitGridBytes = 65536;

// The byte count a grid of these dimensions needs.
std::uint32_t bit_grid_bytes(std::uint16_t width, std::uint16_t height);

void write_gang_task(SaveWriter& writer, const GangTask& node);
// Null when the tree is refused: short stream, too deep, too many children
// or a kind out of range anywhere in it.
std::unique_ptr<GangTask> read_gang_task(SaveReader& reader, int depth = 0);

void write_bit_grid(SaveWriter& writer, const BitGrid& grid);
// False (grid untouched) when the header is short or its byte count does not
// match the dimensions; false after sizing the grid when the bits run short.
bool read_bit_grid(SaveReader& reader, BitGrid& grid);

// How a cell takes part in business blocks: a legal business by the cell's
// use code (business_use_code), represented by the cell of the business
// that has no anchor.
enum class BusinessCell : std::uint8_t { kNone, kRepresentative, kAnchored };
bool is_business_like(const Cell& cell);
BusinessCell business_cell(const Cell& cell);

}  // namespace vyr::core
