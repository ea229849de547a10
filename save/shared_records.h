#pragma once
// Records that several blocks of the save stream share: the task-tree node
// and the bit grid (the order record is a writer/reader operation), and the
// business-like cell test.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/ai/gang_task.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "save/save_stream.h"

namespace vyr::core {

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

// The custody list: a u32 count, then per note the person's id and the
// case serial (u32 each). The reader refuses a count above the cap or past
// the stream, and a person beyond the saved store.
struct CustodyNote;
void write_custody_list(SaveWriter& w, const std::vector<CustodyNote>& notes);
bool read_custody_list(SaveReader& r, std::uint32_t cap, std::uint32_t saved_entities,
                       std::vector<CustodyNote>& notes);

// How a cell takes part in business blocks: a legal business by the cell's
// use code (business_use_code), represented by the cell of the business
// that has no anchor.
enum class BusinessCell : std::uint8_t { kNone, kRepresentative, kAnchored };
bool is_business_like(const Cell& cell);
BusinessCell business_cell(const Cell& cell);

// The sparse person list: a u32 count, then for each entity the list's test
// holds, in ascending store order, its u32 index and the record's fields.
template <class Holds, class Fields>
void write_sparse_persons(SaveWriter& w, std::span<const Entity> entities, Holds holds, Fields fields) {
  std::uint32_t count = 0;
  for (const Entity& e : entities) count += holds(e) ? 1 : 0;
  w.put_u32(count);
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (!holds(entities[i])) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    fields(entities[i]);
  }
}

// Reads a sparse person list of records at least record_bytes long (the
// index included): refused when the count exceeds the live entity count or
// the bytes left, an index is not below the live count, the stream runs
// short, or fields(index) refuses a record.
template <class Fields>
bool read_sparse_persons(SaveReader& r, std::size_t live, std::uint64_t record_bytes, Fields fields) {
  const std::uint32_t count = r.u32();
  if (!r.ok() || count > live || static_cast<std::uint64_t>(count) * record_bytes > r.remaining()) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t index = r.u32();
    if (!r.ok() || index >= live || !fields(static_cast<std::size_t>(index))) return false;
  }
  return r.ok();
}

// The person flag list: a u32 count, then the u32 index of every entity
// whose flag byte is not 0, in ascending order.
template <class Flag>
void write_person_flags(SaveWriter& w, std::span<const Entity> entities, Flag flag) {
  write_sparse_persons(w, entities, [&](const Entity& e) { return flag(e) != 0; }, [](const Entity&) {});
}

// Reads a person flag list into one 0/1 byte per live entity (every entity
// not listed is 0): refused when the count exceeds the live count or the
// bytes left, or an index is not below the live count.
bool read_person_flags(SaveReader& r, std::size_t live, std::vector<std::uint8_t>& flags);

// The sparse cell list: a u32 count, then for each cell the test holds, in
// cell order, its u32 index and the record's fields; no map writes 0.
template <class Holds, class Fields>
void write_sparse_cells(SaveWriter& w, const CellMap* map, Holds holds, Fields fields) {
  if (map == nullptr) {
    w.put_u32(0);
    return;
  }
  std::uint32_t count = 0;
  for (const Cell& cell : map->cells) count += holds(cell) ? 1 : 0;
  w.put_u32(count);
  for (std::size_t i = 0; i < map->cells.size(); ++i) {
    if (!holds(map->cells[i])) continue;
    w.put_u32(static_cast<std::uint32_t>(i));
    fields(map->cells[i]);
  }
}

// Reads a sparse cell list of records at least record_bytes long (the index
// included): a count of 0 always passes; a larger one needs the map and
// may not exceed its cell count or the bytes left; every index must be
// below the cell count and fields(index) may refuse a record.
template <class Fields>
bool read_sparse_cells(SaveReader& r, const CellMap* map, std::uint64_t record_bytes, Fields fields) {
  const std::uint32_t count = r.u32();
  if (!r.ok()) return false;
  if (count == 0) return true;
  const std::size_t cells = map != nullptr ? map->cells.size() : 0;
  if (count > cells || static_cast<std::uint64_t>(count) * record_bytes > r.remaining()) return false;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t index = r.u32();
    if (!r.ok() || index >= cells || !fields(static_cast<std::size_t>(index))) return false;
  }
  return r.ok();
}

// The register filler: a u32 register count, then bytes_each bytes of one
// fixed value per register entry.
void write_register_filler(SaveWriter& w, std::uint32_t register_count, std::size_t bytes_each,
                           std::uint8_t value);
// Refused when the count differs from the one "pool_hist" carried or the
// filler runs past the stream; the filler itself is skipped.
bool read_register_filler(SaveReader& r, std::uint32_t register_count, std::size_t bytes_each);

}  // namespace vyr::core
