/*
 * Checks the operations that change who owns or holds a cell, and the walk that gives each gang
 * its first buildings around its headquarters. Owner and holder are separate fields, but both feed
 * the presence bytes of the cell's block, so the tests follow a change from the cell to its block
 * and to the counts made from it. The walk visits square rings outward from the headquarters,
 * trying one cell at a time against a limit. Each test starts from a new map, and those that run
 * the walk repeatedly swap in another, since holders stay on the cells.
 */
#include "core/world/cell_ops.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/world/rng.h"
#include "tests/support/world/test_map.h"

namespace vyr::core {
namespace {

using vyr::test::make_test_map;

// Takes block coordinates, which are cell coordinates divided by 5, and has no null check, so the
// block must be on the map.
std::uint8_t presence(const CellMap& map, std::uint32_t bx, std::uint32_t by, std::uint32_t g) {
  return map.presence_at(bx, by)[g];
}

class CellOps : public ::testing::Test {
 protected:
  CellMap map = make_test_map(12, 12);
  // The position must be on the map, as the pointer is not checked. The reference points into
  // map's own storage, so look the cell up again after map has been swapped.
  Cell& cell(std::uint32_t x, std::uint32_t y) { return *map.cell_at(x, y); }
};

// With no owner to remove, the call returns before it resets the mask, nibbles or state code.
TEST_F(CellOps, SetCellGangToNoneOnAnUnownedCellChangesNothing) {
  Cell& c = cell(6, 6);
  c.gang_nibbles = 0x1234;
  c.known_mask = 5;
  c.state_code = 9;
  set_cell_gang(map, c, -1);
  EXPECT_EQ(c.gang_nibbles, 0x1234);
  EXPECT_EQ(c.known_mask, 5);
  EXPECT_EQ(c.state_code, 9);
}

TEST_F(CellOps, SetCellGangMovesPresenceAndHolderAndMarksTheCentre) {
  Cell& centre = cell(7, 7);
  centre.kind = 4;
  Cell& c = cell(6, 8);
  c.kind = 1;
  // The new holder's protection level is read from the block's standing for that gang, so this 3
  // returns as protection_level below. Cell (6, 8) lies in block (1, 1), which spans 5 to 9 both
  // ways and has its centre at (7, 7).
  map.standing_at(1, 1)[2] = 3;
  set_cell_gang(map, c, 2);
  EXPECT_EQ(c.owner_gang, 2);
  EXPECT_EQ(c.protector_gang, 2);
  EXPECT_EQ(c.protection_level, 3);
  // Owner and holder both count toward the block's presence.
  EXPECT_EQ(presence(map, 1, 1, 2), 2);
  EXPECT_EQ(c.known_mask, 1u << 2);
  EXPECT_EQ(centre.known_mask, 1u << 2);
  EXPECT_EQ(c.vacant, 1);
  EXPECT_EQ(count_gang_blocks(map, 2), 1u);

  // Changing the owner moves the owner's count; the holder stays gang 2
  // until the new owner takes the building too.
  c.state_code = 4;
  set_cell_gang(map, c, 0);
  EXPECT_EQ(presence(map, 1, 1, 2), 0);
  EXPECT_EQ(presence(map, 1, 1, 0), 2);
  EXPECT_EQ(c.protector_gang, 0);
  EXPECT_EQ(c.state_code, 0);

  // Clearing the owner returns before the holder, state code and flag.
  c.state_code = 6;
  c.gang_nibbles = 0xFFFF;
  set_cell_gang(map, c, -1);
  EXPECT_EQ(c.owner_gang, -1);
  EXPECT_EQ(presence(map, 1, 1, 0), 1);
  EXPECT_EQ(c.protector_gang, 0);
  EXPECT_EQ(c.state_code, 6);
  EXPECT_EQ(c.gang_nibbles, 0);
  EXPECT_EQ(c.known_mask, 0);
}

TEST_F(CellOps, SetCellGangToTheSameOwnerResetsMaskAndNibbles) {
  Cell& c = cell(1, 1);
  set_cell_gang(map, c, 3);
  c.gang_nibbles = 0xABCD;
  c.known_mask = 0x0F;
  // The old owner's count is removed before the new one is added, or nothing is counted at all;
  // either way presence stays at 2 and does not grow to 4.
  set_cell_gang(map, c, 3);
  EXPECT_EQ(c.gang_nibbles, 0);
  EXPECT_EQ(c.known_mask, 1u << 3);
  EXPECT_EQ(presence(map, 0, 0, 3), 2);
}

TEST_F(CellOps, PresenceBytesSaturate) {
  Cell& c = cell(0, 0);
  // One more than 255 would wrap to 0 and make the gang vanish from the block. Below, releasing
  // the cell at 0 would wrap the other way, to 255.
  map.presence_at(0, 0)[1] = 255;
  set_building_gang(map, c, 1);
  EXPECT_EQ(presence(map, 0, 0, 1), 255);
  map.presence_at(0, 0)[1] = 0;
  set_building_gang(map, c, -1);
  EXPECT_EQ(presence(map, 0, 0, 1), 0);
}

TEST_F(CellOps, SetBuildingGangOutsideTheGangsClearsTheHolder) {
  Cell& c = cell(10, 10);
  set_building_gang(map, c, 1);
  c.gang_nibbles = 0xFFFF;
  set_building_gang(map, c, 3);
  // Each gang has four bits, gang g's starting at bit 4 * g, so gang 3's are bits 12 to 15.
  EXPECT_EQ(c.gang_nibbles, 0x0FFF);  // only gang 3's nibble cleared
  EXPECT_EQ(presence(map, 2, 2, 1), 0);
  EXPECT_EQ(presence(map, 2, 2, 3), 1);
  set_building_gang(map, c, 7);
  EXPECT_EQ(c.protector_gang, 255);
  EXPECT_EQ(c.known_mask, 0);
  EXPECT_EQ(presence(map, 2, 2, 3), 0);
}

TEST_F(CellOps, MarkSiteKnownFollowsTheAnchorAndKindRange) {
  Cell& anchor = cell(20, 20);
  anchor.kind = 11;
  Cell& part = cell(21, 20);
  part.kind = 3;
  part.anchor_x = 20;
  part.anchor_y = 20;
  EXPECT_EQ(mark_site_known(map, 21, 20, 1), &anchor);
  EXPECT_EQ(anchor.known_mask, 2);
  EXPECT_EQ(part.known_mask, 0);
  EXPECT_EQ(mark_site_known(map, 21, 20, 4), nullptr);
  EXPECT_EQ(mark_site_known(map, 60, 0, 0), nullptr);
  // The kind that decides is the anchor's: the part still has kind 3, yet the call now gives null.
  anchor.kind = 12;
  EXPECT_EQ(mark_site_known(map, 21, 20, 0), nullptr);

  // The block-centre variant takes kinds 1 to 10 only.
  Cell& centre = cell(22, 22);
  centre.kind = 11;
  // Cell (24, 24) is the corner of block (4, 4), which spans 20 to 24, so the cell to be marked is
  // the centre at (22, 22).
  mark_block_site_known(map, cell(24, 24), 0);
  EXPECT_EQ(centre.known_mask, 0);
  centre.kind = 10;
  mark_block_site_known(map, cell(24, 24), 0);
  EXPECT_EQ(centre.known_mask, 1);
}

TEST_F(CellOps, GangBlockCountsAndPresenceValue) {
  map.cells[0].level = 40;                    // block (0, 0)'s first cell
  // Storage runs block by block, so block (3, 1) starts at cell (12 + 3) * 25 = 375.
  map.cells[(1 * 12 + 3) * 25].level = 7;     // block (3, 1)
  set_building_gang(map, cell(2, 2), 1);
  set_building_gang(map, cell(16, 6), 1);
  set_building_gang(map, cell(17, 7), 1);
  EXPECT_EQ(count_gang_blocks(map, 1), 2u);
  EXPECT_EQ(count_gang_blocks(map, 0), 0u);
  EXPECT_EQ(count_gang_blocks(map, 4), 0u);
  // Each block with presence adds its first cell's level once: 40 + 7 = 47, although gang 1 holds
  // two cells in block (3, 1).
  EXPECT_EQ(gang_presence_value(map, 1), 47);
  EXPECT_EQ(gang_presence_value(map, 9), 0);
  EXPECT_EQ(gang_presence_value(CellMap{}, 1), 0);
}

TEST_F(CellOps, BuildingAnchorState) {
  Cell& c = cell(30, 30);
  EXPECT_EQ(building_anchor_state(map, 30, 30), -1);  // not kind 7
  EXPECT_EQ(building_anchor_state(map, -1, 30), -1);
  c.kind = 7;
  EXPECT_EQ(building_anchor_state(map, 30, 30), 0);
  Cell& right = cell(31, 30);
  right.anchor_x = 30;
  right.anchor_y = 30;
  EXPECT_EQ(building_anchor_state(map, 30, 30), 1);
  // Undoes the neighbour's link, so that the next result can come only from the cell's own anchor.
  right.anchor_x = 0xFFFF;
  c.anchor_y = 5;  // one anchor coordinate is enough
  EXPECT_EQ(building_anchor_state(map, 30, 30), 1);
  // The cell still has its anchor_y, so this also shows that sub-kind 2 wins over the anchored
  // state 1.
  c.sub_kind = 2;
  EXPECT_EQ(building_anchor_state(map, 30, 30), 2);
}

class StartingBuildings : public CellOps {
 protected:
  std::vector<GangRecord> gangs;

  // A ring of free-standing premises around (10, 10) and, for gang 1, a
  // headquarters building far away at (50, 50).
  void SetUp() override {
    // Premises lie on a checkerboard, where x + y is even, so both headquarters cells have one.
    // Only the kind is written here; holders and anchors from an earlier walk stay unless the map
    // is replaced first.
    for (std::uint32_t y = 0; y < 60; ++y)
      for (std::uint32_t x = 0; x < 60; ++x) cell(x, y).kind = (x + y) % 2 == 0 ? 3 : 0;
    gangs.resize(2);
    gangs[0].hq_x = 10;
    gangs[0].hq_y = 10;
    gangs[1].hq_x = 50;
    gangs[1].hq_y = 50;
  }

  int held_by(std::uint8_t g) const {
    int n = 0;
    for (const Cell& c : map.cells) n += c.protector_gang == g;
    return n;
  }
};

TEST_F(StartingBuildings, TerritoryBelowTwoHandsOutNothing) {
  for (int t : {1, 0, -5}) {
    EXPECT_EQ(hand_out_starting_buildings(map, gangs, t), 0);
  }
  EXPECT_EQ(held_by(0), 0);
}

TEST_F(StartingBuildings, LimitIsTerritoryMinusOneAndCappedAtFifty) {
  // Territory 4 gives a limit of 3 for each gang, and the result is the total over both, 6.
  EXPECT_EQ(hand_out_starting_buildings(map, gangs, 4), 6);
  EXPECT_EQ(held_by(0), 3);
  EXPECT_EQ(held_by(1), 3);
  // Nearest first: gang 0's headquarters cell, then radius-1 diagonals.
  EXPECT_EQ(cell(10, 10).protector_gang, 0);
  EXPECT_EQ(cell(11, 11).protector_gang, 0);
  EXPECT_EQ(cell(11, 9).protector_gang, 0);
  EXPECT_EQ(cell(9, 11).protector_gang, 255);

  CellMap fresh = make_test_map(12, 12);
  std::swap(map, fresh);
  SetUp();
  // Territory 60 counts as 50, so each gang gets 49 buildings and the two together 98.
  EXPECT_EQ(hand_out_starting_buildings(map, gangs, 60), 98);
  EXPECT_EQ(held_by(0), 49);
}

TEST_F(StartingBuildings, MarkedAnchoredAndHeldCellsAreSkipped) {
  // Changed cells are listed by storage index, hence the pointer difference; y * width + x would
  // name another cell.
  map.mark_cell_changed(static_cast<std::int32_t>(map.cell_at(10, 10) - map.cells.data()));
  cell(11, 11).anchor_x = 0;
  set_building_gang(map, cell(11, 9), 1);
  // Passing gang 0 alone, with a limit of 2, sends the walk past the three blocked cells to (9,
  // 11) and (9, 9).
  hand_out_starting_buildings(map, {gangs[0]}, 3);
  EXPECT_EQ(cell(10, 10).protector_gang, 255);
  EXPECT_EQ(cell(11, 11).protector_gang, 255);
  EXPECT_EQ(cell(11, 9).protector_gang, 1);
  EXPECT_EQ(held_by(0), 2);
  EXPECT_EQ(cell(9, 11).protector_gang, 0);
}

TEST_F(StartingBuildings, LaterGangsHeadquartersCountsButStaysUnheld) {
  // Gang 1's headquarters premises link to the building at (11, 11), next
  // to gang 0's headquarters; gang 0's own building is (10, 10).
  auto link = [&](std::uint32_t hx, std::uint32_t hy, std::uint8_t owner, std::uint16_t bx, std::uint16_t by) {
    Cell& hq = cell(hx, hy);
    hq.has_premises = 1;
    hq.premises.owner_gang = static_cast<std::int8_t>(owner);
    hq.premises.link_x = bx;
    hq.premises.link_y = by;
  };
  link(10, 10, 0, 10, 10);
  link(50, 50, 1, 11, 11);
  // Gang 0 (limit 2) takes its own building, then reaches gang 1's, which
  // fills its count without being handed out; gang 1's walk stays near
  // (50, 50) and never comes back for it.
  EXPECT_EQ(hand_out_starting_buildings(map, gangs, 3), 3);
  EXPECT_EQ(cell(10, 10).protector_gang, 0);
  EXPECT_EQ(cell(11, 11).protector_gang, 255);
  EXPECT_EQ(held_by(0), 1);
  EXPECT_EQ(held_by(1), 2);
}

TEST_F(StartingBuildings, HeadquartersOffTheMapReachesTheBuildingsItsRingsCross) {
  // The map is 60 x 60 cells, buildings on the cells with x + y even; the
  // nearest ones in walk order get handed out (territory 4: three each).
  using Cells = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  struct Case {
    std::int32_t hq_x, hq_y;
    Cells held;
  };
  // From (62, 10), ring 3 is the first to touch the map, at column 59. It tries (59, 11), then
  // (59, 9), and the corner (59, 13) before (59, 7), so (59, 7) is left out. The huge coordinates
  // need about two billion rings before the first hit. A negative hq_x hands out nothing, while a
  // negative hq_y still starts a walk.
  const Case cases[] = {
      {62, 10, {{59, 9}, {59, 11}, {59, 13}}},
      {0x7FFFFFFF, 10, {{59, 9}, {59, 11}, {59, 13}}},
      {10, -3, {{8, 0}, {10, 0}, {12, 0}}},
      {0x7FFFFFFF, 0x7FFFFFFF, {{58, 58}, {59, 57}, {59, 59}}},
      {10, 0x7FFFFFFF, {{9, 59}, {11, 59}, {13, 59}}},
      {-1, 10, {}},
  };
  for (const Case& c : cases) {
    CellMap fresh = make_test_map(12, 12);
    std::swap(map, fresh);
    SetUp();
    gangs.resize(1);
    gangs[0].hq_x = c.hq_x;
    gangs[0].hq_y = c.hq_y;
    EXPECT_EQ(hand_out_starting_buildings(map, gangs, 4), static_cast<std::int32_t>(c.held.size())) << c.hq_x;
    Cells held;
    for (const Cell& cell : map.cells) {
      if (cell.protector_gang == 0) held.emplace_back(cell.x, cell.y);
    }
    // Cells come out in storage order, block by block, so they are sorted to match the lists
    // above.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, c.held) << c.hq_x << "," << c.hq_y;
  }
}

TEST_F(StartingBuildings, PassingOverEmptyRingsKeepsTheWalkOrder) {
  // The walk in its plain form, every position of every ring visited in
  // order, for headquarters near enough that it ends quickly.
  const auto plain_walk = [&](std::int64_t a, std::int64_t b, int limit) {
    std::vector<std::pair<std::int64_t, std::int64_t>> taken;
    const std::int64_t w = map.width_cells(), h = map.height_cells();
    const auto take = [&](std::int64_t x, std::int64_t y) {
      // The limit is tested before the position, so false means that it was already full and the
      // whole walk ends; a position off the map or without a building still returns true.
      if (static_cast<int>(taken.size()) >= limit) return false;
      if (x >= 0 && y >= 0 && x < w && y < h && (x + y) % 7 < 2) taken.emplace_back(x, y);
      return true;
    };
    if (!take(a, b)) return taken;
    for (std::int64_t i = 1;; ++i) {
      // Once the ring lies beyond all four edges, larger rings cannot touch the map either.
      // Without this test the loop would not end when the map has fewer buildings than the limit.
      if (a - i < 0 && a + i >= w && b + i >= h && b - i < 0) break;
      if (!take(a, b + i) || !take(a, b - i) || !take(a + i, b)) break;
      // Together with the three positions above and the corners below, this visits all 8 * i
      // positions of ring i once each. The left side's upper half includes row b itself, so it
      // runs to j = i, while the other runs stop at i - 1 and leave the corners for last.
      for (std::int64_t j = 1; j <= i; ++j) {
        if (!take(a - i, b - j + 1)) return taken;
        if (j < i && (!take(a + j, b + i) || !take(a + j, b - i) || !take(a - j, b + i) || !take(a - j, b - i) ||
                      !take(a + i, b + j) || !take(a + i, b - j) || !take(a - i, b + j)))
          return taken;
      }
      if (!take(a + i, b + i) || !take(a + i, b - i) || !take(a - i, b + i) || !take(a - i, b - i)) break;
    }
    return taken;
  };
  Msvc1998Rng rng(5);
  for (int n = 0; n < 200; ++n) {
    // The column runs from 0 to 99, past the right edge at 60 but never negative, because a
    // negative hq_x gets no walk. The row runs from -20 to 79 and so crosses both edges.
    const std::int64_t a = static_cast<std::int64_t>(rng.next() % 100);
    const std::int64_t b = static_cast<std::int64_t>(rng.next() % 100) - 20;
    // Territory stays within 2 to 50, below the point where the cap acts, so the plain walk's
    // limit is simply territory - 1.
    const int territory = 2 + static_cast<int>(rng.next() % 49);
    CellMap fresh = make_test_map(12, 12);
    std::swap(map, fresh);
    for (Cell& c : map.cells) c.kind = (c.x + c.y) % 7 < 2 ? 3 : 0;
    gangs.assign(1, GangRecord{});
    gangs[0].hq_x = static_cast<std::int32_t>(a);
    gangs[0].hq_y = static_cast<std::int32_t>(b);
    hand_out_starting_buildings(map, gangs, territory);
    auto want = plain_walk(a, b, territory - 1);
    std::sort(want.begin(), want.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> held;
    for (const Cell& c : map.cells) {
      if (c.protector_gang == 0) held.emplace_back(c.x, c.y);
    }
    std::sort(held.begin(), held.end());
    // Both lists are sorted, but the order of the walk still matters: when the limit cuts it
    // short, another order would leave a different set of cells.
    ASSERT_EQ(held, want) << a << "," << b << " territory " << territory;
  }
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST_F(CellOps, ClaimTerritoryCellCases) {
  for (std::uint32_t x = 0; x < 6; ++x) cell(x, 0).kind = 3;
  cell(1, 0).anchor_x = 0;  // part of another building
  cell(2, 0).protector_gang = 2;
  cell(4, 0).kind = 9;
  map.standing_at(0, 0)[1] = 3;
  std::vector<std::uint8_t> reserved(map.cells.size(), 0);
  // The reserved bytes follow the storage order of map.cells, like the list of changed cells.
  reserved[static_cast<std::size_t>(map.cell_at(5, 0) - map.cells.data())] = 1;
  ClaimContext c;
  c.map = &map;
  c.width = map.width_cells();
  c.height = map.height_cells();
  c.reserved = &reserved;
  c.gang = 1;
  c.limit = 2;
  c.hq_sites[3] = map.cell_at(3, 0);  // a later gang's headquarters building
  c.hq_sites[0] = map.cell_at(4, 0);  // an earlier gang's counts for nothing here
  struct Case {
    std::int64_t x, y;
    std::int32_t claimed, total;
  };
  // The counters carry over from case to case, so the order matters. Six refused positions leave
  // both at 0, (0, 0) raises both to 1, and the later gang's site at (3, 0) raises only claimed,
  // to 2. A refused position still returns true, so the walk goes on.
  for (const Case k : {Case{-1, 0, 0, 0}, Case{0, 99, 0, 0}, Case{1, 0, 0, 0}, Case{2, 0, 0, 0}, Case{5, 0, 0, 0},
                       Case{0, 1, 0, 0}, Case{0, 0, 1, 1}, Case{3, 0, 2, 1}}) {
    EXPECT_TRUE(claim_territory_cell(c, k.x, k.y)) << k.x << "," << k.y;
    EXPECT_EQ(c.claimed, k.claimed) << k.x << "," << k.y;
    EXPECT_EQ(c.total, k.total) << k.x << "," << k.y;
  }
  EXPECT_EQ(cell(0, 0).protector_gang, 1);
  EXPECT_EQ(cell(0, 0).protection_level, 3);  // the block's level for the gang
  EXPECT_EQ(cell(3, 0).protector_gang, 255);
  EXPECT_EQ(cell(2, 0).protector_gang, 2);
  // claimed has reached the limit of 2 although total is 1: a later gang's headquarters uses up
  // the allowance without being handed out.
  EXPECT_FALSE(claim_territory_cell(c, 4, 0));  // used up: the walk stops
  EXPECT_EQ(cell(4, 0).protector_gang, 255);
}

}  // namespace
}  // namespace vyr::core
