#pragma once
// Lays out a new city from a size in blocks, a seed, the economic model and
// the location table: the kind, land value and variant of every block, the
// 25 cells of each block with their graphics, props and building records,
// and the layout facts of the city record. Fully deterministic: every chance
// comes from the builder's two generators, drawn in a fixed order, draws
// whose value is unused included.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "citygen/business_digest.h"
#include "citygen/generated_city.h"
#include "core/world/cell_map.h"
#include "core/world/rng.h"

namespace vyr::data {
struct EconomicModel;
struct NamePool;
}  // namespace vyr::data

namespace vyr::core {

class LocationTable;

class CityBuilder {
 public:
  using Prop = CellProp;

  struct Block {
    std::int32_t kind = kUnassignedBlockKind;
    std::uint8_t land_value = 58;
    std::uint8_t variant = 0;
  };

  struct District {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t land_value = 0;
    std::int32_t quota = 0;
    std::int32_t floor = 0;
    std::int32_t block_kind = 15;
    std::int32_t claimed = 0;
    std::int32_t radius = 1;
  };

  static constexpr int kMinSize = 12;
  static constexpr int kMaxSize = 128;
  static constexpr std::uint8_t kGridFree = 255;
  static constexpr std::uint8_t kGridTaken = 254;

  const CityParams& params;
  const data::EconomicModel& economy;
  const LocationTable* locations;
  const data::NamePool* name_pool;
  std::int32_t width;
  std::int32_t height;
  Msvc1998Rng layout_rng;
  Msvc1998Rng detail_rng;
  std::vector<Block> blocks;
  std::vector<Cell> cells;
  std::vector<std::uint8_t> land_value_grid;
  std::vector<std::uint8_t> district_grid;
  std::vector<std::int32_t> river_rows;
  std::vector<std::uint8_t> river_turns;
  std::vector<std::int32_t> river_offsets;
  BusinessDigest digest;
  GeneratedCity city;
  std::array<District, 12> districts{};
  std::int32_t district_count = 0;
  std::uint8_t site_land_value = 150;
  std::array<std::int32_t, 6> central_x{};
  std::array<std::int32_t, 6> central_y{};
  // Set when a bounded placement search ran out where the layout cannot go
  // on without its result; generate() then fails.
  bool search_exhausted = false;

  CityBuilder(const CityParams& params, const data::EconomicModel& economy, const LocationTable* locations,
              const data::NamePool* name_pool);

  // False, with nothing built, for a width or height outside 12..128; false
  // too when a placement search the layout depends on runs out.
  bool generate();

  static BusinessDigest build_digest(const data::EconomicModel& economy);
  // Unassigned blocks, default cells, cleared grids and a fresh digest: the
  // state every pass starts from.
  void start_layout();

  // --- blocks and cells -------------------------------------------------
  bool inside(int bx, int by) const { return bx >= 0 && by >= 0 && bx < width && by < height; }
  Block& block_at(int bx, int by) { return blocks[static_cast<std::size_t>(by) * width + bx]; }
  const Block& block_at(int bx, int by) const { return blocks[static_cast<std::size_t>(by) * width + bx]; }
  std::size_t block_index(int bx, int by) const { return static_cast<std::size_t>(by) * width + bx; }
  Cell& cell_of(int bx, int by, int cx, int cy) {
    return cells[(block_index(bx, by) * 5 + static_cast<std::size_t>(cy)) * 5 + static_cast<std::size_t>(cx)];
  }
  const Cell& cell_of(int bx, int by, int cx, int cy) const {
    return cells[(block_index(bx, by) * 5 + static_cast<std::size_t>(cy)) * 5 + static_cast<std::size_t>(cx)];
  }
  // The cell at map coordinates, or null off the map.
  const Cell* map_cell(int x, int y) const;

  // Sets the land value, builds the kind and marks the block taken in both
  // grids (the value is written before the build: builders read it).
  bool take_block(int bx, int by, int kind, std::uint8_t land_value);

  // Makes a build whose result is not kept: the generators advance by what
  // the build draws, while the block, its cells, the digest's types and the
  // points of interest stay as they were. Where the layout refuses to build
  // over a taken block, this keeps every later draw where it belongs.
  template <class Build>
  void build_discarded(int bx, int by, Build&& build) {
    if (!inside(bx, by)) return;
    const ScratchState saved = save_scratch(bx, by);
    build();
    restore_scratch(bx, by, saved);
  }

  // --- cell primitives ----------------------------------------------------
  bool location_table_usable() const;
  void reset_cell(Cell& cell);
  void reset_block_cell(int bx, int by, int cx, int cy, int graphic, int shape, int flags);
  void set_cell_tile(Cell& cell, int graphic);
  void pick_cell_variants(Cell& cell);
  void place_location(Cell& cell, int group, int offset, int floors, int flip);
  void add_prop(int bx, int by, int cx, int cy, int kind, int sprite);
  void build_block_ring(int bx, int by);
  void fill_block_ground(int bx, int by);
  Cell& stamp_cell(int bx, int by, int cx, int cy, int kind, int cell_level);
  void make_centre_cell(int bx, int by, int cx, int cy);
  void make_civic6_cell(int bx, int by, int cx, int cy);
  void make_civic7_cell(int bx, int by, int cx, int cy);
  void make_lot_cell(int bx, int by, int cx, int cy);
  void make_part_cell(int bx, int by, int cx, int cy, int ax, int ay, int kind);

  // --- block kinds and street templates ------------------------------------
  // False only when the kind needs an unassigned block and this one is not.
  bool build_block(int bx, int by, int kind);
  void build_east_west_road(int bx, int by, int kind);
  void build_north_south_road(int bx, int by, int kind);
  void build_junction(int bx, int by);
  void build_road_bridge(int bx, int by);
  void build_kind_layout(int bx, int by, int kind);
  void build_rail_block(int bx, int by);
  void build_block_38(int bx, int by);
  void build_park_block(int bx, int by, int kind, int edges);
  void build_civic_landmark_block(int bx, int by, int kind);
  // The park kind for an edge mask (bit 0 north, 1 west, 2 south, 3 east).
  static int park_kind_for_edges(int edges);
  static bool is_river_kind(int kind) { return kind >= 19 && kind <= 24; }

  // --- building blocks ----------------------------------------------------
  static int kind_index(int kind);
  // A single-cell shop type for the block's land value, or -1. `used` lists
  // the types already placed in this block (null: no such skip).
  int choose_shop_type(int bx, int by, const std::vector<int>* used);
  void make_business_anchor(Cell& cell, int type, int kind, int level);
  void build_shop_block(int bx, int by);
  void build_landmark_block(int bx, int by);
  void build_civic_block(int bx, int by, int kind, int type);
  void build_building_cluster(int bx, int by, int type, int mode);
  void build_mixed_block(int bx, int by);
  void build_business_block(int bx, int by, int kind);
  void build_plaza_block(int bx, int by);
  void build_block_8(int bx, int by);
  void build_random_block(int bx, int by);
  void build_block_variant(int bx, int by, int flag);

  // --- layout passes, in pipeline order --------------------------------------
  // Every block's variant, then the layout kind with its river and railway.
  void draw_variants_and_layout();
  void lay_river(bool river);
  void copy_river_course();
  void lay_rail(bool rail);
  void lay_avenues();
  void build_border();
  void place_centre();
  void place_corner_sites();
  void place_inner_sites();
  void seed_districts();
  void grow_districts();
  void lay_parks();
  void fill_remaining_blocks();
  void stitch_avenues();
  void place_civic_cells();

  // --- helpers of the passes ------------------------------------------------
  // Lays a two-block park for quadrant q when a spot is found; returns the
  // last spot tried either way.
  std::pair<int, int> place_quadrant_park(int q);
  // Park blocks of cw columns and ch rows, each edge hedged.
  void lay_park(int x, int y, int cw, int ch);
  // A park of ch rows at row y keeps clear of the river band for quadrant q.
  bool park_clear_of_river(int q, int y, int ch) const;
  void add_district(int x, int y, int land_value, int quota, int floor, int block_kind);
  void place_site_neighbour(int kind, int site_x);
  // True when a block of the span was claimed.
  bool claim_span(int k, int dy, int half_width, bool second_form);
  bool claim_block(int k, int bx, int by, int strength, bool mirror_test, int rb);
  // A street piece with the road flags that go with it.
  static void set_cell_piece(Cell& cell, int piece);
  static void set_cell_piece(Cell& cell, int piece, int flags);

 private:
  struct ScratchState {
    Block block;
    std::vector<Cell> cells;
    std::vector<EconomyModel::SiteRow> site_rows;
    std::size_t pois = 0;
  };
  ScratchState save_scratch(int bx, int by) const;
  void restore_scratch(int bx, int by, const ScratchState& saved);

  void set_layout_cell(int bx, int by, int cx, int cy, int graphic);
  void lot_with_location(int bx, int by, int cx, int cy, int sub, int group, int offset, int floors, int flip);
  void yard_layout(int bx, int by, bool lots);
};

}  // namespace vyr::core
