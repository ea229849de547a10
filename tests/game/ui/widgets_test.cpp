// Which widget a point reaches: insertion order wins overlaps, a rejecting
// mask lets the point through, right and bottom edges are outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets.h"

namespace vyr::game::ui {
namespace {

struct HitCase {
  std::string name;
  float x, y;
  int ox, oy;
  int expect_id;  // -1: none
};

// 1: 10x10 at (0,0); 2: 10x10 at (5,5) overlapping it; 3: a masked 20x20 at
// (40,0) that accepts only its left half (list coordinates x < 50); 4: an
// unmasked 20x20 under it; 5: inactive 10x10 at (100,100).
WidgetList fixture() {
  WidgetList list;
  list.add(1, {0, 0, 10, 10}, nullptr, -1);
  list.add(2, {5, 5, 10, 10}, nullptr, -1);
  list.add(3, {40, 0, 20, 20}, nullptr, -1).hit_mask = [](int x, int) { return x < 50; };
  list.add(4, {40, 0, 20, 20}, nullptr, -1);
  list.add(5, {100, 100, 10, 10}, nullptr, 7).active = false;
  return list;
}

TEST(WidgetList, HitFollowsListOrderMasksAndHalfOpenEdges) {
  const std::vector<HitCase> cases = {
      {"overlap goes to the first added", 7.f, 7.f, 0, 0, 1},
      {"second reached outside the overlap", 12.f, 12.f, 0, 0, 2},
      {"mask accepts", 45.f, 5.f, 0, 0, 3},
      {"mask rejects, the next widget takes it", 55.f, 5.f, 0, 0, 4},
      {"left and top edges hit", 0.f, 0.f, 0, 0, 1},
      {"right edge misses", 15.f, 7.f, 0, 0, -1},
      {"bottom edge misses", 7.f, 15.f, 0, 0, -1},
      {"just inside the right edge", 14.99f, 14.99f, 0, 0, 2},
      {"inactive still hit", 105.f, 105.f, 0, 0, 5},
      {"origin moves the rectangles", 107.f, 107.f, 100, 100, 1},
      {"origin: the mask reads list coordinates", 145.5f, 5.f, 100, 0, 3},
      {"origin: mask rejects in list coordinates", 150.5f, 5.f, 100, 0, 4},
      {"nothing there", 300.f, 300.f, 0, 0, -1},
  };
  const WidgetList list = fixture();
  for (const HitCase& c : cases) {
    const Widget* w = list.hit(c.x, c.y, c.ox, c.oy);
    EXPECT_EQ(w ? w->id : -1, c.expect_id) << c.name;
  }
  EXPECT_EQ(WidgetList{}.hit(0.f, 0.f), nullptr) << "empty list";
}

TEST(WidgetList, AddSetsDefaultsAndKeepsCallablesAcrossGrowth) {
  WidgetList list;
  int clicks = 0;
  Widget& first = list.add(9, {1, 2, 3, 4}, [&] { ++clicks; }, 42);
  EXPECT_FALSE(first.hot);
  EXPECT_TRUE(first.active);
  EXPECT_FALSE(first.hit_mask);
  EXPECT_FALSE(first.on_release);
  EXPECT_EQ(first.value, 42);
  for (int i = 0; i < 100; ++i) list.add(100 + i, {1000, 1000, 1, 1}, nullptr, -1);
  Widget* w = list.hit(2.f, 3.f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->id, 9);
  ASSERT_TRUE(w->on_click);
  w->on_click();
  EXPECT_EQ(clicks, 1);
}

TEST(WidgetList, RectContainsComparesTheUntruncatedPoint) {
  EXPECT_TRUE(rect_contains(-0.5f, 0.f, -1, 0, 1, 1));
  EXPECT_FALSE(rect_contains(-0.0001f, 0.f, 0, 0, 1, 1)) << "truncation would have made this 0";
  EXPECT_FALSE(rect_contains(1.f, 0.f, 0, 0, 1, 1));
  // A corner near the top of the range does not wrap into a hit.
  EXPECT_FALSE(rect_contains(-10.f, 0.f, 2147483600, 0, 100, 1));
}

}  // namespace
}  // namespace vyr::game::ui
