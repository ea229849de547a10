#include "core/world/ring_search.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace vyr::core {
namespace {

using Pos = std::pair<int, int>;

std::vector<Pos> visits(int x, int y, int w, int h, bool* result = nullptr) {
  std::vector<Pos> seen;
  const bool r = ring_search_cells(x, y, w, h, [&](int px, int py) {
    seen.emplace_back(px, py);
    return false;
  });
  if (result != nullptr) *result = r;
  return seen;
}

TEST(RingSearch, OrderOnAThreeByThreeFromTheCorner) {
  bool stopped = true;
  const std::vector<Pos> seen = visits(0, 0, 3, 3, &stopped);
  const std::vector<Pos> expected = {
      {0, 0},
      // radius 1: axis points, then corners
      {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1},
      // radius 2: axis points, j = 1, corners
      {0, 2}, {0, -2}, {2, 0}, {-2, 0},
      {1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1},
      {2, 2}, {2, -2}, {-2, 2}, {-2, -2},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(stopped);
}

TEST(RingSearch, FromTheCentreTheSearchEndsAfterOneRing) {
  EXPECT_EQ(visits(1, 1, 3, 3).size(), 9u);
}

TEST(RingSearch, CoversTheSquareOnceAndStopsOnAHit) {
  // Off-centre start in a 7 x 5 area: the last ring is radius 5.
  const std::vector<Pos> seen = visits(1, 2, 7, 5);
  const std::set<Pos> unique(seen.begin(), seen.end());
  EXPECT_EQ(seen.size(), 11u * 11u);
  EXPECT_EQ(unique.size(), seen.size());
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 5; ++y) EXPECT_TRUE(unique.count({x, y})) << x << "," << y;

  // Radius 2 visits (x + 1, y + 2) before (x + 2, y + 1); a hit stops at once.
  int calls = 0;
  Pos hit{};
  const bool stopped = ring_search_cells(10, 10, 40, 40, [&](int px, int py) {
    ++calls;
    if ((px == 11 && py == 12) || (px == 12 && py == 11)) {
      hit = {px, py};
      return true;
    }
    return false;
  });
  EXPECT_TRUE(stopped);
  EXPECT_EQ(hit, Pos(11, 12));
  EXPECT_EQ(calls, 1 + 8 + 4 + 1);
}

}  // namespace
}  // namespace vyr::core
