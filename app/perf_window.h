#pragma once
// Frame, simulation and draw times over the last five seconds, for the
// VYR_PERF line. A pass is counted whole or not at all, so the per-frame
// figures divide times and frames of the same passes.

#include <algorithm>

namespace vyr::game {

struct PerfWindow {
  double elapsed = 0.0;
  double worst = 0.0;
  double draw = 0.0;
  double sim = 0.0;
  int frames = 0;

  // One pass of the frame loop: its wall time and the simulation and draw
  // seconds spent in it. A pass left out (the book's) adds nothing.
  void add_pass(double real_dt, double sim_seconds, double draw_seconds, bool counted) {
    if (!counted) return;
    elapsed += real_dt;
    worst = std::max(worst, real_dt);
    sim += sim_seconds;
    draw += draw_seconds;
    ++frames;
  }
};

}  // namespace vyr::game
