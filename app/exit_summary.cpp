/*
 * Prints through references when destroyed, so the line shows the final values, and the counter
 * and world must outlive the guard.
 */
#include "app/exit_summary.h"

#include <cstdio>

#include "core/world/world.h"

namespace vyr::game {

ExitSummary::~ExitSummary() {
  std::printf("[app] exited after %d frame(s); sim week %u, %llu ticks\n", frames_,
              static_cast<unsigned>(world_.week), static_cast<unsigned long long>(world_.clock.ticks));
  std::fflush(stdout);
}

}  // namespace vyr::game
