#pragma once
// The city map: a grid of blocks of 5 x 5 cells. Cells are stored block by
// block (25 a block, blocks in row-major order, each block's cells row by
// row) and looked up by their own column and row through an index table, so
// the storage order never leaks into lookups.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

inline constexpr std::uint32_t kBlockCells = 5;       // cells along a block side
inline constexpr std::uint32_t kCellsPerBlock = 25;
inline constexpr std::int32_t kUnassignedBlockKind = 58;
inline constexpr std::uint32_t kMinMapBlocks = 12;
inline constexpr std::uint32_t kMaxMapBlocks = 128;

// The premises record inside a cell; its meaning belongs to the economy.
struct Premises {
  std::uint8_t type = 15;              // business type 0..14, 15 none
  std::uint8_t quality = 100;
  std::array<std::uint8_t, 2> bytes_a{8, 0};
  std::array<std::uint8_t, 3> bytes_b{};
  std::array<std::uint32_t, 2> values_a{};
  std::uint32_t value_c = 0;
  std::uint16_t value_d = 0;
  std::uint32_t value_e = 0;
  std::uint16_t link_x = 0xFFFF;       // the building cell it is linked to
  std::uint16_t link_y = 0xFFFF;
  std::uint8_t owner = 255;            // gang, 255 none
};

// Street furniture on a cell: sprite id, four zero bytes, kind, and the
// position inside the cell in 1/96 of a cell.
struct CellProp {
  std::uint16_t sprite = 0;
  std::array<std::uint8_t, 4> zero{};
  std::uint8_t kind = 0;
  std::uint8_t sub_x = 0;
  std::uint8_t sub_y = 0;
};

struct Entity;
class IRng;
class LocationTable;

// One cell. Field order and widths are shared with the save format and the
// 1998 import; do not reorder. The city builder, the economy and the save
// blocks know several fields under their own names, noted beside them.
struct Cell {
  std::uint8_t kind = 0;
  std::uint8_t part_flag = 0;            // part of a multi-cell building ("part_kind")
  std::uint8_t anchor_state = 255;       // stored multi-cell state of kind 7, 255 not stored
  std::uint8_t sub_kind = 0;             // secondary type code ("site_class")
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t value = 58;               // block value on a block's first cell ("land_value")
  std::vector<std::uint16_t> layers;
  std::vector<std::uint8_t> layer_bytes;
  std::uint16_t graphic_a = 0xFFFF;      // location record ("location")
  std::uint16_t graphic_b = 0xFFFF;      // cut-away graphic ("cut_upper")
  std::uint16_t graphic_c = 0xFFFF;      // single-layer cut-away ("cut_ground")
  // layer mask, no-cut byte, rail marker, street shape, road flags, corner mark
  std::array<std::uint8_t, 6> variants{0, 0, 255, 255, 0, 0};
  std::vector<CellProp> extras;          // street furniture ("props")
  std::uint8_t business_type = 128;      // 128 none ("business_row")
  // Business values, takings and counters.
  std::int16_t business_net = 0;
  std::int32_t reserve = 0;
  std::uint8_t standing = 8;             // ("grade")
  std::uint8_t business_param = 100;     // ("rating")
  std::uint16_t weeks_held = 0;
  std::array<std::uint16_t, 3> goods{};
  std::uint32_t site_base = 0;
  std::uint16_t protection_fee = 0;
  std::int8_t owner_gang = -1;
  std::uint32_t manager = 0;             // 1-based id, 0 none ("manager_id")
  // Works and state bytes.
  std::uint8_t works_weeks = 0;
  std::uint8_t works_aux = 0;
  std::uint8_t works_kind = 0;
  std::uint8_t works_instalments = 0;
  std::uint8_t works_counted = 0;
  std::uint8_t works_byte_f = 0;
  std::uint8_t works_byte_g = 0;
  std::uint32_t works_due = 0;
  std::uint8_t closed_weeks = 0;
  std::uint8_t closed = 0;
  std::uint8_t state_code = 0;           // cleared when the owner changes
  std::uint8_t kind_one_flag = 0;        // 1 on kind-1 cells ("vacant")
  std::uint16_t gang_nibbles = 0;        // four bits per gang ("racket bits")
  std::uint8_t owner_aux = 0;            // ("racket kind")
  std::uint8_t holder_gang = 255;        // gang holding the building ("protector_gang")
  std::uint8_t holder_standing = 2;      // ("protection_level")
  std::uint8_t business_flag = 0;        // ("independent")
  std::uint8_t known_mask = 0;           // bit g: gang g knows the site
  std::uint16_t word_a = 0;              // ("flags")
  std::array<std::uint8_t, 4> gang_bytes_a{128, 128, 128, 128};  // influence
  std::array<std::uint8_t, 4> gang_bytes_b{128, 128, 128, 128};  // resentment
  std::array<std::uint8_t, 5> tail_bytes{};  // control per gang, then one byte
  std::uint16_t anchor_x = 0xFFFF;       // anchor of the building, 0xFFFF none
  std::uint16_t anchor_y = 0xFFFF;
  Premises premises;
  std::uint32_t has_premises = 0;

  bool has_anchor() const { return anchor_x != 0xFFFF && anchor_y != 0xFFFF; }

  // Live-or-dead persons on the cell, free (not held, not in a vehicle), who
  // side with the cell's holder or owner (police when it has neither), at
  // most 15. Register lists, when given, place gangless men by their id.
  std::uint32_t count_defenders(const std::vector<Entity>* entities,
                                const std::array<std::vector<std::uint32_t>, 4>* registers = nullptr) const;

  // Gives a building burnt to ruins (damage state 3) new storeys and a roof
  // from its location's styles (location_table.cpp).
  bool repick_building_tiles(int state, const LocationTable& table, IRng& rng);
  // Marks which layers carry the overlay picture: every layer (at most 8) or
  // only the ground layer.
  void reset_layer_mask(bool all_layers);
};

// width x height bits, bit i = row * width + column at mask 128 >> (i % 8).
struct BitGrid {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> bytes;

  void reset(std::uint32_t w, std::uint32_t h);
  bool inside(std::int64_t column, std::int64_t row) const {
    return column >= 0 && row >= 0 && column < width && row < height;
  }
  void set(std::int64_t column, std::int64_t row);
  bool test(std::int64_t column, std::int64_t row) const;
};

struct ByteGrid {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> bytes;

  ByteGrid() = default;
  ByteGrid(std::int32_t w, std::int32_t h);
};

// Bodies the body register found in a block.
struct BlockBodies {
  std::int16_t count = 0;
  std::uint8_t scaled = 0;
  std::uint8_t extra = 0;
};

using GangBytes = std::array<std::uint8_t, 4>;

class CellMap {
 public:
  std::uint8_t territory_threshold = 125;  // ("control_base")
  std::uint32_t blocks_w = 0;
  std::uint32_t blocks_h = 0;
  std::vector<Cell> cells;
  std::vector<std::int64_t> cell_index;
  std::vector<GangBytes> block_presence;   // per block, per gang ("holds")
  std::vector<GangBytes> block_standing;   // per block, 1..3, 2 neutral ("claim_levels")
  std::vector<std::int32_t> block_kind;
  std::vector<std::uint8_t> block_flags_a;
  std::vector<std::uint8_t> block_flags_b;
  std::vector<BlockBodies> block_bodies;
  std::vector<std::int32_t> changed_cells;
  std::uint32_t map_seed = 0;
  std::uint32_t map_value_b = 0;
  std::uint32_t map_value_c = 0;
  std::array<std::int32_t, 8> map_values{-1, -1, -1, -1, -1, -1, -1, -1};  // avenue columns, then rows
  std::uint8_t layout_flag_a = 0;          // river band top row
  std::uint8_t layout_flag_b = 0;          // river band bottom row
  std::array<std::vector<std::uint8_t>, 4> territory_outline;
  std::vector<std::uint8_t> block_bytes_c;
  std::vector<std::uint8_t> block_bytes_d;
  std::vector<std::string> column_street_names;
  std::vector<std::string> row_street_names;

  CellMap() = default;
  // Builds a map from a cell vector and block kinds, both taken over.
  CellMap(std::uint32_t w, std::uint32_t h, std::vector<Cell> cell_vector, std::vector<std::int32_t> kinds);
  CellMap(const CellMap&) = default;
  CellMap& operator=(const CellMap&) = default;
  CellMap(CellMap&&) noexcept = default;
  CellMap& operator=(CellMap&& other) noexcept;

  std::uint32_t width_cells() const { return blocks_w * kBlockCells; }
  std::uint32_t height_cells() const { return blocks_h * kBlockCells; }
  std::size_t block_count() const { return static_cast<std::size_t>(blocks_w) * blocks_h; }

  // The cell at (column, row), or null off the map or where none is stored.
  // Negative coordinates passed as signed values wrap to large unsigned ones
  // and are out of range.
  Cell* cell_at(std::uint32_t column, std::uint32_t row) {
    return const_cast<Cell*>(static_cast<const CellMap*>(this)->cell_at(column, row));
  }
  const Cell* cell_at(std::uint32_t column, std::uint32_t row) const {
    const std::uint32_t w = blocks_w * kBlockCells;
    if (column >= w || row >= blocks_h * kBlockCells) return nullptr;
    const std::size_t slot = static_cast<std::size_t>(row) * w + column;
    if (slot >= cell_index.size()) return nullptr;
    const std::int64_t i = cell_index[slot];
    if (i < 0 || static_cast<std::uint64_t>(i) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(i)];
  }

  // Block layers; null (or 58 for the kind) outside the map.
  std::uint8_t* presence_at(std::uint32_t bx, std::uint32_t by);
  const std::uint8_t* presence_at(std::uint32_t bx, std::uint32_t by) const;
  std::uint8_t* standing_at(std::uint32_t bx, std::uint32_t by);
  const std::uint8_t* standing_at(std::uint32_t bx, std::uint32_t by) const;
  std::int32_t block_kind_at(std::size_t block) const {
    return block < block_kind.size() ? block_kind[block] : kUnassignedBlockKind;
  }
  BlockBodies* bodies_at(std::size_t block);
  std::size_t cell_count() const { return cells.size(); }

  // Lists a cell whose premises changed, once, in the order of first marking.
  void mark_cell_changed(std::int32_t index);

  // Weekly passes of the economy over the whole map.
  static void decay_resentment(CellMap& map);
  static void drift_protection_influence(CellMap& map);
  // The gang's territory outlines (gang -1: none).
  static void rebuild_territory_outlines(CellMap& map, std::int32_t gang);
};

}  // namespace vyr::core

namespace vyr::game {
// The anchor cell of the building that covers the cell, or the cell itself.
const core::Cell* building_anchor(const core::CellMap& map, const core::Cell* cell);
core::Cell* building_anchor(core::CellMap& map, core::Cell* cell);
}  // namespace vyr::game
