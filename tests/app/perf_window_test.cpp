#include "app/perf_window.h"

#include <gtest/gtest.h>

namespace vyr::game {
namespace {

TEST(PerfWindow, ABookPassCountsNeitherItsTimesNorItsFrame) {
  PerfWindow perf;
  perf.add_pass(0.020, 0.004, 0.010, true);
  // The book's pass: a long simulation step (a week end) that must not be
  // spread over the street frames.
  perf.add_pass(0.500, 0.400, 0.0, false);
  perf.add_pass(0.030, 0.006, 0.012, true);
  EXPECT_EQ(perf.frames, 2);
  EXPECT_DOUBLE_EQ(perf.elapsed, 0.050);
  EXPECT_DOUBLE_EQ(perf.worst, 0.030);
  EXPECT_DOUBLE_EQ(perf.sim, 0.010);
  EXPECT_DOUBLE_EQ(perf.draw, 0.022);
}

}  // namespace
}  // namespace vyr::game
