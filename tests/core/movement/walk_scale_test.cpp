// Walks on the largest maps, and the same walks from the same state.
#include <gtest/gtest.h>

#include "tests/core/movement/walker_fixture.h"

namespace vyr::test {
namespace {

TEST(WalkScale, AWalkPastRow255OnTheLargestMapArrives) {
  WalkerWorld w(TestCity(128, 128));
  // Column 3 runs past row 255 and row 300 branches off it, so the walk from (3, 250) to (8, 300)
  // must cross rows 255 and 256 and then turn.
  w.city.streets(3, 240, 3, 330).streets(4, 300, 9, 300);
  const std::size_t p = w.add_person(3, 250);
  w.bind();
  ASSERT_TRUE(w.movement.walk_to(p, 8, 300));
  for (int t = 0; t < 400 && !w.movement.walk_finished(p); ++t) w.movement.tick(w.store, &w.rng, 20);
  EXPECT_TRUE(w.movement.walk_arrived(p));
  EXPECT_EQ(w.at(p).x, 8);
  EXPECT_EQ(w.at(p).y, 300);
  EXPECT_EQ(w.movement.walker_status(p).plan_stage, 1);
  // The cell search and the fine path serve such maps too.
  EXPECT_EQ(w.movement.cell_search(3, 320, 3, 256).size(), 64u);
  EXPECT_FALSE(w.movement.find_path(3, 300, 10, 10, 80, 30).empty());
}

void populate(WalkerWorld& w) {
  for (std::uint16_t i = 0; i < 60; ++i) {
    // Row and column both wrap at 30, so persons 36 to 59 share the cells of 0 to 23: 36 stands at
    // (0, 0) like 0.
    const std::size_t p = w.add_person(static_cast<std::uint16_t>((i * 5) % 30), static_cast<std::uint16_t>((i / 6) * 5 % 30));
    (void)p;
  }
  w.bind();
  for (std::size_t i = 0; i < 40; ++i) {
    // The column is rounded down to a multiple of 5, the row is not: person 4 gets 28 / 5 * 5 = 25
    // and 44 % 30 = 14.
    w.movement.walk_to(i, static_cast<std::uint16_t>((i * 7) % 30 / 5 * 5), static_cast<std::uint16_t>((i * 11) % 30));
  }
}

TEST(WalkScale, TwoWorldsSteppedAlikeHaveEqualWalkers) {
  WalkerWorld a(TestCity::grid(6, 6)), b(TestCity::grid(6, 6));
  populate(a);
  populate(b);
  for (int t = 0; t < 600; ++t) {
    // Step lengths cycle through 1, 2 and 3, the same in both worlds.
    a.movement.tick(a.store, &a.rng, 1 + t % 3);
    b.movement.tick(b.store, &b.rng, 1 + t % 3);
  }
  ASSERT_EQ(a.movement.walkers.size(), b.movement.walkers.size());
  EXPECT_EQ(a.movement.walkers, b.movement.walkers);
  int arrived = 0;
  for (std::size_t i = 0; i < a.store.size(); ++i) {
    EXPECT_EQ(a.at(i).x, b.at(i).x);
    EXPECT_EQ(a.at(i).sub_x, b.at(i).sub_x);
    EXPECT_EQ(a.at(i).sub_y, b.at(i).sub_y);
    arrived += a.movement.walk_arrived(i) ? 1 : 0;
  }
  // Without arrivals the equalities above could hold for walkers that never moved.
  EXPECT_GT(arrived, 20);
  std::uint64_t sa = 0, sb = 0;
  a.rng.get_state(&sa);
  b.rng.get_state(&sb);
  // Equal generator states also expose a surplus draw that has not yet changed a walker.
  EXPECT_EQ(sa, sb);
}

}  // namespace
}  // namespace vyr::test
