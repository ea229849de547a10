#pragma once
// Who owns and who holds a cell, and the per-block summaries kept in step
// with it: per-gang presence counts (saturating bytes), the gangs' knowledge
// of sites and the standing a holder inherits from its block. Gangs are
// 0..3; a higher number changes no count and no knowledge bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/world/cell_map.h"
#include "core/world/gang.h"

namespace vyr::core {

// A cell whose use code the economy reads as a legal business (4, 5, 8 or
// 12).
inline bool business_use_code(const Cell& c) {
  return c.site_class == 4 || c.site_class == kPartOfBuilding || c.site_class == 8 || c.site_class == 12;
}
// Makes the cell a linked part of the building whose main cell is at
// (anchor_x, anchor_y); every builder writes its parts through this.
inline void make_building_part(Cell& part, std::uint16_t anchor_x, std::uint16_t anchor_y) {
  part.part_kind = kLinkedPartKind;
  part.site_class = kPartOfBuilding;
  part.anchor_x = anchor_x;
  part.anchor_y = anchor_y;
}
// Makes g the cell's owner (-1 for none).
void set_cell_gang(CellMap& map, Cell& cell, std::int32_t g);
// Makes g the holder of the building on the cell (anything but 0..3: none).
void set_building_gang(CellMap& map, Cell& cell, std::int32_t g);
// Marks the site at (column, row), or its building's anchor, known to g;
// returns the marked cell, or null.
Cell* mark_site_known(CellMap& map, std::uint32_t column, std::uint32_t row, std::uint32_t g);
// Marks the building at the centre of the cell's block known to g.
void mark_block_site_known(CellMap& map, const Cell& cell, std::int32_t g);
// Number of blocks in which g has presence.
std::uint32_t count_gang_blocks(const CellMap& map, std::uint32_t g);
// Summed block value of the blocks in which g has presence.
std::int64_t gang_presence_value(const CellMap& map, std::uint64_t g);
// Multi-cell state of a kind-7 cell: its stored state, else 1 when it or a
// neighbour anchors a building, else 0; -1 for other cells.
std::int32_t building_anchor_state(const CellMap& map, std::int32_t column, std::int32_t row);
// One gang's claim of its starting territory: the unclaimed buildings
// nearest its headquarters, up to a limit.
struct ClaimContext {
  std::int32_t claimed = 0;  // claims counted for this gang so far
  std::int32_t limit = 0;    // claims the gang may count
  std::int64_t width = 0;    // map size in cells
  std::int64_t height = 0;
  CellMap* map = nullptr;
  // One byte per stored cell; a set byte is never claimed (null: none).
  const std::vector<std::uint8_t>* reserved = nullptr;
  std::int32_t gang = 0;
  // Each gang's headquarters building, or null.
  std::array<const Cell*, kMaxGangs> hq_sites{};
  std::int32_t total = 0;    // cells claimed for all gangs together
};

// Tests one cell: false once the gang's claims are used up (the walk stops),
// else true. An unclaimed, unreserved master building (kind 3 or 9) is
// claimed; a later gang's headquarters building counts against the limit
// without being claimed; buildings held already are passed over.
bool claim_territory_cell(ClaimContext& c, std::int64_t x, std::int64_t y);
// Tests (x0, y0), then the rings around it nearest first, until the claims
// are used up or a ring lies wholly off the w x h map.
void claim_territory_around(std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h, ClaimContext& c);
// Each gang's headquarters building: the cell the premises at its
// headquarters link to, when the gang owns those premises.
std::array<const Cell*, kMaxGangs> headquarters_sites(const CellMap& map, const std::vector<GangRecord>& gangs);

// Hands out the gangs' starting buildings around their headquarters and
// returns how many were handed out.
std::int32_t hand_out_starting_buildings(CellMap& map, const std::vector<GangRecord>& gangs,
                                         std::int32_t starting_territory);

}  // namespace vyr::core
