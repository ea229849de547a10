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
  // Off-centre start in a 7 x 5 area: the last ring is radius 5, and the
  // stretches of its rings that cannot reach the area are left out.
  const std::vector<Pos> seen = visits(1, 2, 7, 5);
  const std::set<Pos> unique(seen.begin(), seen.end());
  EXPECT_LT(seen.size(), 11u * 11u);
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


// Every ring in full, from radius 1 until a square covers the area: what the
// skipping search must agree with on the positions inside.
std::vector<Pos> full_sweep_inside(int x, int y, int w, int h) {
  std::vector<Pos> seen;
  const auto visit = [&](long px, long py) {
    if (px >= 0 && py >= 0 && px < w && py < h) seen.emplace_back(static_cast<int>(px), static_cast<int>(py));
  };
  visit(x, y);
  for (long r = 1; !(x - r < 0 && x + r >= w && y - r < 0 && y + r >= h); ++r) {
    visit(x, y + r), visit(x, y - r), visit(x + r, y), visit(x - r, y);
    for (long j = 1; j < r; ++j) {
      visit(x + j, y + r), visit(x + j, y - r), visit(x - j, y + r), visit(x - j, y - r);
      visit(x + r, y + j), visit(x + r, y - j), visit(x - r, y + j), visit(x - r, y - j);
    }
    visit(x + r, y + r), visit(x + r, y - r), visit(x - r, y + r), visit(x - r, y - r);
  }
  return seen;
}

TEST(RingSearch, StartsOffTheAreaVisitTheInsideInTheFullOrderAndSkipTheRest) {
  struct Case {
    int x, y, w, h;
  };
  const Case cases[] = {
      {-3, 2, 7, 5}, {9, 2, 7, 5}, {3, -4, 7, 5}, {3, 8, 7, 5}, {-6, -6, 7, 5},
      {12, 9, 7, 5}, {-2, 7, 4, 9}, {40, -1, 7, 5}, {3, 2, 7, 5}, {0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in " << c.w << "x" << c.h);
    std::vector<Pos> inside;
    for (const Pos& p : visits(c.x, c.y, c.w, c.h)) {
      if (p.first >= 0 && p.second >= 0 && p.first < c.w && p.second < c.h) inside.push_back(p);
    }
    EXPECT_EQ(inside, full_sweep_inside(c.x, c.y, c.w, c.h));
  }

  // Far off a 200 x 160 map the cost is the rings that cross it, not the
  // square of the distance; the nearest inside position still comes first.
  const std::pair<Pos, Pos> far[] = {
      {{16000, 80}, {199, 80}}, {{-16000, -16000}, {0, 0}}, {{100, 2000000000}, {100, 159}}};
  for (const auto& [start, nearest] : far) {
    SCOPED_TRACE(testing::Message() << start.first << "," << start.second);
    long calls = 0;
    Pos first{-1, -1};
    const bool stopped = ring_search_cells(start.first, start.second, 200, 160, [&](int px, int py) {
      ++calls;
      if (px < 0 || py < 0 || px >= 200 || py >= 160) return false;
      first = {px, py};
      return true;
    });
    EXPECT_TRUE(stopped);
    EXPECT_LT(calls, 10000);
    EXPECT_EQ(first, nearest);
  }
  long all = 0;
  EXPECT_FALSE(ring_search_cells(16000, 16000, 200, 160, [&](int, int) { return ++all, false; }));
  EXPECT_LT(all, 200L * 160L * 8L);
}

}  // namespace
}  // namespace vyr::core
