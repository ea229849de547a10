#pragma once
// The cell-level building work on the city map: site buildings of one, two
// or nine cells on lots, warehouse yards and soup kitchens, clearing back to
// lots, and the weekly development of every block. Used by the world's
// business operations, the weekly economy and the new-city builder.

#include <cstdint>
#include <functional>

#include "core/economy/economy_model.h"
#include "core/world/cell_map.h"

namespace vyr::core {

class IRng;
class LocationTable;

// The cell loses its protector: the block's presence count of that gang
// falls by one (not below 0), no holder and protection level 0.
void release_cell_holder(CellMap& map, Cell& cell);
// Clears a business cell's holders: no owner, no manager, no protector, not
// independent, four weeks closed and vacant.
void reset_business_cell(CellMap& map, Cell& cell);

class PremisesBuilder {
 public:
  // What one development pass did.
  struct BlockReport {
    std::int32_t lots_aged = 0;
    std::int32_t placed = 0;
    std::int32_t no_row = 0;
    std::int32_t cleared = 0;
    std::int32_t block_refused = 0;
    std::int32_t block_placed = 0;
  };
  // The weekly steps of the economy a pass hands its cells to.
  struct Hooks {
    std::function<bool(Cell&)> site;      // false: the building is shut this week
    std::function<void(Cell&)> premises;  // a running business
  };
  // A location pick: group, variant (-1 the row), layers, mirror (2 draws
  // it), whether the cell copies the anchor's layers.
  struct Piece {
    int group = 0;
    int variant = 0;
    int layers = 2;
    int mirror = 2;
    bool copy = false;
  };

  PremisesBuilder(CellMap& map, EconomyModel& model, IRng& rng, const LocationTable* locations)
      : map_(map), model_(model), rng_(rng), locations_(locations) {}

  // The cell index of a cell of this map.
  std::int32_t index_of(const Cell& cell) const {
    return static_cast<std::int32_t>(&cell - map_.cells.data());
  }

  bool build(std::int32_t cell_index, std::int32_t row, std::int32_t* anchor);
  bool construct_warehouse(std::int32_t cell_index, std::int32_t* anchor);
  bool construct_soup_kitchen(std::int32_t cell_index, std::int32_t variant);
  bool raze_to_lot(std::int32_t cell_index, std::int32_t owner);
  bool claim_lot(std::int32_t cell_index, std::int32_t owner);
  bool demolish_site(std::int32_t cell_index, bool reset);
  BlockReport analyse_blocks(const Hooks* hooks);

  // The row a block's lot should get, or the model's no-row value.
  std::int32_t pick_site_row(std::size_t block, std::int32_t size_limit);

  // --- the steps the operations are made of
  void make_site_cell(Cell& cell, std::int32_t row);
  void open_site(Cell& cell, std::int32_t weeks);
  void open_site_group(std::size_t block, Cell& anchor, std::int32_t weeks);
  void reset_to_lot(Cell& cell, std::uint8_t weeks, bool wipe);
  void clear_owner(Cell& cell);
  void link_part_cell(Cell& part, const Cell& anchor);
  // The front and back variants of a two-cell row; front -1: not one.
  static std::pair<int, int> two_cell_variant(std::int32_t row);
  Cell* place_two_cell_building(std::size_t block, int start, int step, std::int32_t row);
  bool place_edge_building(std::size_t block, int x, int y, std::int32_t row);
  Cell* place_block_complex(std::size_t block, std::int32_t row, const bool (&marks)[8]);
  bool place_block_building(std::size_t block, std::int32_t row, bool clear);
  void fill_small_block(std::size_t block, std::int32_t row, int ax, int ay, int filler, int kind);
  void fill_large_block(std::size_t block, std::int32_t row, int start, int step, int mirror, const Piece& centre);
  void fill_large_block_variant(std::size_t block, std::int32_t row, int start, int style, int layers, int mirror,
                                const Piece& centre);
  static Piece piece_for_position(int position, int style, std::int32_t row, int layers, int mirror);
  void place_yard_cell(Cell& cell);
  void reroll_block_quarter(std::size_t block);

  // Block-relative access: (x, y) 0..4 inside the block.
  Cell* block_cell(std::size_t block, int x, int y);
  static constexpr int kRing[8][2] = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
  static constexpr int kSideMiddles[4][2] = {{2, 1}, {1, 2}, {2, 3}, {3, 2}};
  // The style redraw's bound; when it runs out the block building is refused.
  static constexpr int kStyleRedraws = 64;

 private:
  void pick(Cell& cell, const Piece& piece, std::int32_t row, const Cell* anchor);
  void pick(Cell& cell, int group, int variant, int layers, int mirror, const Cell* source);
  Cell* cell_by_index(std::int32_t index);
  std::int32_t& block_kind(std::size_t block);
  std::size_t block_of(const Cell& cell) const;
  bool running_business(const Cell& cell) const;
  std::int32_t row_of_site(const Cell& cell) const;
  void lower_saturation(std::int32_t row);
  void reset_parts(std::size_t block, const Cell& anchor, bool wipe, std::uint8_t weeks, bool razed, std::int32_t owner);

  CellMap& map_;
  EconomyModel& model_;
  IRng& rng_;
  const LocationTable* locations_;
};

}  // namespace vyr::core
