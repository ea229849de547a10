// The block dispatcher and the blocks whose cells are fixed patterns of
// street, river, railway and park pieces.
#include <array>

#include "citygen/city_builder.h"

namespace vyr::core {


namespace {

using Pattern = std::array<std::array<std::uint16_t, 5>, 5>;

// The outer index is cy and the inner one cx, as build_kind_layout reads it. Swapping them would
// turn the columns of this river into rows.
constexpr Pattern kRiverNorthSouth{{{33, 68, 84, 69, 36},
                                    {33, 68, 84, 69, 36},
                                    {33, 68, 84, 69, 36},
                                    {33, 68, 84, 69, 36},
                                    {33, 68, 84, 69, 36}}};
constexpr Pattern kRiverEastWest{{{35, 35, 35, 35, 35},
                                  {70, 70, 70, 70, 70},
                                  {84, 84, 84, 84, 84},
                                  {71, 71, 71, 71, 71},
                                  {34, 34, 34, 34, 34}}};
constexpr Pattern kRiver21{{{35, 35, 35, 35, 4},
                            {70, 70, 70, 78, 36},
                            {84, 84, 84, 69, 36},
                            {71, 72, 84, 69, 36},
                            {18, 68, 84, 69, 36}}};
constexpr Pattern kRiver22{{{17, 82, 84, 69, 36},
                            {80, 75, 84, 69, 36},
                            {84, 84, 84, 69, 36},
                            {71, 71, 71, 77, 36},
                            {34, 34, 34, 34, 7}}};
constexpr Pattern kRiver23{{{33, 68, 84, 69, 16},
                            {33, 68, 84, 74, 70},
                            {33, 68, 84, 84, 84},
                            {33, 76, 71, 71, 71},
                            {6, 34, 34, 34, 34}}};
constexpr Pattern kRiver24{{{5, 35, 35, 35, 35},
                            {33, 79, 70, 70, 70},
                            {33, 68, 84, 84, 84},
                            {33, 68, 84, 73, 83},
                            {33, 68, 84, 81, 19}}};
constexpr Pattern kJunction{{{15, 49, 38, 54, 14},
                             {54, 54, 38, 54, 54},
                             {37, 37, 39, 37, 37},
                             {54, 54, 38, 54, 54},
                             {12, 54, 38, 54, 13}}};

// Indexed by the edge bits that build_park_block tests: 1 north, 2 west, 4 south, 8 east. Edges 5,
// north and south, gives 66. Entries 0 and 15 are both 26, so the kind alone does not tell a park
// without hedges from one hedged on all four sides.
constexpr std::array<int, 16> kParkKinds{26, 33, 25, 28, 29, 66, 31, 62, 32, 27, 67, 64, 30, 63, 65, 26};

// Kind 20 has no case of its own and takes the default, the east-west river.
const Pattern& river_pattern(int kind) {
  switch (kind) {
    case 19: return kRiverNorthSouth;
    case 21: return kRiver21;
    case 22: return kRiver22;
    case 23: return kRiver23;
    case 24: return kRiver24;
    default: return kRiverEastWest;
  }
}

// Whether the dispatcher builds this kind only on an unassigned block.
bool needs_free_block(int kind) {
  // The kinds listed here may be laid over a block that already has a kind. Crossings depend on
  // this: if 34, 35 or 39 needed a free block, build_block would refuse them before the junction,
  // bridge or rail code could see what is there.
  switch (kind) {
    case 5:
    case 19: case 20: case 21: case 22: case 23: case 24:
    case 34: case 35: case 38: case 39:
    case 68: case 69: case 70:
      return false;
    default:
      return true;
  }
}

}  // namespace

int CityBuilder::park_kind_for_edges(int edges) { return kParkKinds[static_cast<std::size_t>(edges & 15)]; }

// Returns false for a block outside the city, or for a taken block when the kind needs a free one.
// True means accepted, not necessarily changed: the default case lays nothing, and neither does
// kind 34 on a block that is not 35, 39 or unassigned.
bool CityBuilder::build_block(int bx, int by, int kind) {
  if (!inside(bx, by)) return false;
  const int present = block_at(bx, by).kind;
  if (needs_free_block(kind) && present != kUnassignedBlockKind) return false;
  switch (kind) {
    // Flag 0 keeps build_block_variant out of its house cluster branch, so a request for 1, 2 or 3
    // also ends as a block of kind 0.
    case 0: case 1: case 2: case 3: build_block_variant(bx, by, 0); break;
    case 4: build_civic_block(bx, by, 4, 142); break;
    case 7: build_civic_block(bx, by, 7, 139); break;
    case 9: build_civic_block(bx, by, 9, 124); break;
    case 6: build_business_block(bx, by, 6); break;
    case 8: build_block_8(bx, by); break;
    case 10:
      // The kind is set here because build_random_block lays the yard without setting one;
      // build_mixed_block shares it and chooses its own kind.
      block_at(bx, by).kind = 10;
      build_block_ring(bx, by);
      build_random_block(bx, by);
      break;
    case 11: case 12: case 13: case 14: build_mixed_block(bx, by); break;
    case 15: case 17: case 18: build_shop_block(bx, by); break;
    case 16: build_landmark_block(bx, by); break;
    case 19: case 20: case 21: case 22: case 23: case 24: build_kind_layout(bx, by, kind); break;
    case 34:
      // Crossing a north-south road gives a junction, kind 36. Crossing a rail block gives kind
      // 41, the road with its middle column marked as rail, the same kind build_rail_block reaches
      // when the road was there first.
      if (present == 35) {
        build_junction(bx, by);
      } else if (present == 39) {
        build_east_west_road(bx, by, 41);
        for (int cy = 0; cy < 5; ++cy) cell_of(bx, by, 2, cy).rail_marker = 1;
      } else if (present == kUnassignedBlockKind) {
        build_east_west_road(bx, by, 34);
      }
      break;
    case 35:
      // Unlike kind 34, this one does not stop at other occupied blocks: whatever is neither river
      // nor 34 is replaced by a plain road.
      if (is_river_kind(present))
        build_road_bridge(bx, by);
      else if (present == 34)
        build_junction(bx, by);
      else
        build_north_south_road(bx, by, 35);
      break;
    case 38: build_block_38(bx, by); break;
    case 39: build_rail_block(bx, by); break;
    case 42: case 43: case 44: case 45: case 46: case 47: case 48:
    case 51: case 52: case 54: case 57:
      build_business_block(bx, by, kind);
      break;
    case 49: build_civic_block(bx, by, 49, 31); break;
    case 50: build_civic_block(bx, by, 50, 67); break;
    case 56: build_plaza_block(bx, by); break;
    case 68: case 69: case 70: build_civic_landmark_block(bx, by, kind); break;
    default:
      // 5, the park kinds, junctions, bridges, crossings, the unassigned
      // kind and the kinds the generator never builds: accepted, nothing laid.
      break;
  }
  return true;
}

// Both road blocks: all 25 cells from the edge pieces, then the corner
// pieces replace the first layer and the shape only.
static void road_corners(CityBuilder& b, int bx, int by) {
  // Each entry is cx, cy and the piece number, so the corner at cx 4, cy 0 gets piece 4.
  constexpr std::array<std::array<int, 3>, 4> kCorners{{{0, 0, 5}, {4, 0, 4}, {0, 4, 6}, {4, 4, 7}}};
  for (const auto& k : kCorners) {
    Cell& c = b.cell_of(bx, by, k[0], k[1]);
    if (c.layers.empty())
      c.layers.push_back(static_cast<std::uint16_t>(k[2]));
    else
      c.layers[0] = static_cast<std::uint16_t>(k[2]);
    c.shape = static_cast<std::uint8_t>(k[2]);
  }
}

void CityBuilder::build_east_west_road(int bx, int by, int kind) {
  block_at(bx, by).kind = kind;
  for (int cx = 0; cx < 5; ++cx) {
    // The two ends of the road get flags 3 and the inner cells 2. The middle lane adds 8, giving
    // 11 at the ends and 10 inside, the same values build_junction gives pieces 37 and 38.
    const int f = (cx == 0 || cx == 4) ? 3 : 2;
    reset_block_cell(bx, by, cx, 0, 3, 3, 3);
    reset_block_cell(bx, by, cx, 1, 54, 54, f);
    reset_block_cell(bx, by, cx, 2, 37, 37, f + 8);
    reset_block_cell(bx, by, cx, 3, 54, 54, f);
    reset_block_cell(bx, by, cx, 4, 2, 2, 3);
  }
  // Must follow the loop, which also writes the four corner cells through rows 0 and 4 and would
  // overwrite the corner pieces.
  road_corners(*this, bx, by);
  add_prop(bx, by, 0, 0, 2, 29);
  add_prop(bx, by, 4, 4, 2, 29);
}

void CityBuilder::build_north_south_road(int bx, int by, int kind) {
  block_at(bx, by).kind = kind;
  for (int cy = 0; cy < 5; ++cy) {
    const int f = (cy == 0 || cy == 4) ? 3 : 2;
    reset_block_cell(bx, by, 0, cy, 1, 1, 3);
    reset_block_cell(bx, by, 1, cy, 54, 54, f);
    reset_block_cell(bx, by, 2, cy, 38, 38, f + 8);
    reset_block_cell(bx, by, 3, cy, 54, 54, f);
    reset_block_cell(bx, by, 4, cy, 0, 0, 3);
  }
  road_corners(*this, bx, by);
}

void CityBuilder::build_junction(int bx, int by) {
  block_at(bx, by).kind = 36;
  for (int cy = 0; cy < 5; ++cy)
    for (int cx = 0; cx < 5; ++cx) {
      const int g = kJunction[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)];
      const bool edge = cx == 0 || cx == 4 || cy == 0 || cy == 4;
      // 2 is what remains when no test below matches. Piece 54 keeps it inside the block and gets
      // 3 on the edge, while piece 49, at cx 1 of the top row, matches no test and keeps 2
      // although it lies on the edge.
      int flags = 2;
      if (g == 37 || g == 38)
        flags = edge ? 11 : 10;
      else if (g == 39)
        flags = 0;
      else if (g >= 8 && g <= 20)
        flags = 3;
      else if (g == 54 && edge)
        flags = 3;
      // Piece 49 passes 54 as its second number, so it shares that value with the plain road cells
      // around it and differs in the first.
      reset_block_cell(bx, by, cx, cy, g, g == 49 ? 54 : g, flags);
    }
}

void CityBuilder::build_road_bridge(int bx, int by) {
  // The road takes all 25 cells of this block. The abutments then go into the neighbours to the
  // west and east, in the column that touches the bridge, rows 1 to 3, and only where the
  // neighbour is already a river block.
  build_north_south_road(bx, by, 37);
  auto abut = [&](int nx, int cx, const std::array<int, 3>& graphics) {
    // The inside test has to come first, since a bridge on the city's border has a neighbour
    // position with no block to look up.
    if (!inside(nx, by) || !is_river_kind(block_at(nx, by).kind)) return;
    for (int i = 0; i < 3; ++i) {
      Cell& c = cell_of(nx, by, cx, 1 + i);
      const int g = graphics[static_cast<std::size_t>(i)];
      // Layers and levels are both cut to one entry so the two lists stay the same length; the
      // river graphic and anything stacked on it are dropped.
      c.layers.assign(1, static_cast<std::uint16_t>(g));
      c.layer_levels.assign(1, 0);
      c.location = static_cast<std::uint16_t>(g);
      c.shape = static_cast<std::uint8_t>(g);
      c.road_flags = 0;
    }
  };
  abut(bx - 1, 4, {87, 85, 89});
  abut(bx + 1, 0, {88, 86, 90});
}

void CityBuilder::set_layout_cell(int bx, int by, int cx, int cy, int graphic) {
  int s = graphic;
  int flags = 0;
  // Pieces 33 to 36 are the river's outer edges and pass 1, 2, 3 and 0, the numbers the road
  // builders use on the same sides. So 35 in the top row becomes 3, as in row 0 of an east-west
  // road. By default pieces below 20, such as corner 17, get flags 3, and higher ones such as 70
  // get 0.
  switch (graphic) {
    case 33: s = 1; flags = 3; break;
    case 34: s = 2; flags = 3; break;
    case 35: s = 3; flags = 3; break;
    case 36: s = 0; flags = 3; break;
    case 84: flags = 16; break;
    case 20: flags = 1; break;
    default: flags = graphic < 20 ? 3 : 0; break;
  }
  reset_block_cell(bx, by, cx, cy, graphic, s, flags);
}

void CityBuilder::build_kind_layout(int bx, int by, int kind) {
  block_at(bx, by).kind = kind;
  const Pattern& p = river_pattern(kind);
  for (int cy = 0; cy < 5; ++cy)
    for (int cx = 0; cx < 5; ++cx)
      set_layout_cell(bx, by, cx, cy, p[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)]);
  // The draw is made for every layout, whether or not the prop is added, so each one moves
  // detail_rng on by exactly one step.
  if ((detail_rng.next() & 1u) == 0) add_prop(bx, by, 2, 0, 2, 28);
}

void CityBuilder::build_rail_block(int bx, int by) {
  // Read before anything is laid, because the branches below overwrite the kind they are chosen
  // by.
  const int before = block_at(bx, by).kind;
  build_block_ring(bx, by);
  auto mark_middle = [&] {
    for (int cy = 0; cy < 5; ++cy) cell_of(bx, by, 2, cy).rail_marker = 1;
  };
  if (before == 34) {
    block_at(bx, by).kind = 41;
    build_east_west_road(bx, by, 41);
    mark_middle();
    add_prop(bx, by, 2, 0, 3, 24);
    add_prop(bx, by, 2, 3, 3, 24);
  } else if (before >= 20 && before <= 24) {
    block_at(bx, by).kind = 40;
    build_kind_layout(bx, by, before);
    // Set again because build_kind_layout has just written the river's own kind back into the
    // block. Without this the crossing would stay recorded as a plain river.
    block_at(bx, by).kind = 40;
    mark_middle();
  } else {
    Block& b = block_at(bx, by);
    // A value of 80 drops to 65, while 66 and below are left alone. 66 is also the highest value
    // at which build_block_variant lays the same house cluster.
    if (b.land_value > 66) b.land_value = 65;
    b.kind = 39;
    build_building_cluster(bx, by, 170, 9);
    for (int cy : {1, 3}) {
      // The cluster has already filled all nine inner cells, so this has to come after it. The
      // coordinates 1, 2 name the anchor that build_building_cluster uses in mode 9; if that
      // position moves, these cells must follow it.
      make_part_cell(bx, by, 2, cy, 1, 2, 9);
      Cell& c = cell_of(bx, by, 2, cy);
      place_location(c, 12, 0, 1, 0);
      c.rail_marker = 0;
    }
    make_centre_cell(bx, by, 2, 2);
    cell_of(bx, by, 2, 2).rail_marker = 1;
    cell_of(bx, by, 2, 0).rail_marker = 1;
    cell_of(bx, by, 2, 4).rail_marker = 1;
  }
}

void CityBuilder::build_block_38(int bx, int by) {
  block_at(bx, by).kind = 38;
  build_block_ring(bx, by);
  cell_of(bx, by, 2, 0).rail_marker = 1;
  cell_of(bx, by, 2, 4).rail_marker = 1;
  // The outer columns become plain cells and the middle column holds the three lots, between the
  // rail markers in rows 0 and 4.
  for (int cy = 1; cy <= 3; ++cy) {
    reset_block_cell(bx, by, 1, cy, 20, 20, 1);
    reset_block_cell(bx, by, 3, cy, 20, 20, 1);
  }
  lot_with_location(bx, by, 2, 1, 10, 11, 12, 1, 0);
  lot_with_location(bx, by, 2, 2, 10, 8, 10, 1, 0);
  lot_with_location(bx, by, 2, 3, 10, 11, 13, 1, 0);
  // 166 is 156 plus 10, the index kind_index gives kind 38, so the count follows the numbering
  // used by build_business_block.
  digest.count_placement(166);
  city.pois.push_back({38, bx, by});
}

void CityBuilder::build_park_block(int bx, int by, int kind, int edges) {
  block_at(bx, by).kind = kind;
  build_block_ring(bx, by);
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) reset_block_cell(bx, by, cx, cy, 41, 41, 1);
  auto hedge = [&](int cx, int cy, int g) { reset_block_cell(bx, by, cx, cy, g, g, 0); };
  // The bits have the same meaning as the index into the park kind table, so the kind passed in
  // should come from the same edges.
  const bool north = edges & 1, west = edges & 2, south = edges & 4, east = edges & 8;
  if (north)
    for (int cx = 1; cx <= 3; ++cx) hedge(cx, 1, 56);
  if (south)
    for (int cx = 1; cx <= 3; ++cx) hedge(cx, 3, 58);
  if (west)
    for (int cy = 1; cy <= 3; ++cy) hedge(1, cy, 59);
  if (east)
    for (int cy = 1; cy <= 3; ++cy) hedge(3, cy, 57);
  // Corners go last because the straight runs overlap there. With edges 3, cell 1, 1 is first 56,
  // then 59 and finally 60; with north alone it stays 56.
  if (north && west) hedge(1, 1, 60);
  if (west && south) hedge(1, 3, 63);
  if (north && east) hedge(3, 1, 61);
  if (south && east) hedge(3, 3, 62);
}

void CityBuilder::build_civic_landmark_block(int bx, int by, int kind) {
  // Ring and ground are laid only on an unassigned block. On any other block this builder rewrites
  // the middle row, cells 1 to 3, and leaves the rest standing. The test must precede the
  // assignment of the new kind below.
  if (block_at(bx, by).kind == kUnassignedBlockKind) {
    build_block_ring(bx, by);
    fill_block_ground(bx, by);
  }
  block_at(bx, by).kind = kind;
  for (int cx : {1, 2}) {
    make_civic7_cell(bx, by, cx, 2);
    Cell& c = cell_of(bx, by, cx, 2);
    place_location(c, 11, 1, 2, 2);
    c.sub_kind = 1;
  }
  make_civic7_cell(bx, by, 3, 2);
  Cell& c = cell_of(bx, by, 3, 2);
  set_cell_tile(c, 247);
  c.sub_kind = 1;
  digest.count_placement(154);
  city.pois.push_back({kind, bx, by});
}

}  // namespace vyr::core
