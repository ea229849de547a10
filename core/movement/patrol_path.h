#pragma once
// The nudge that patrol paths and squad posts share: a coordinate inside a
// cell moved by 0, 8, 16 or 24 sub-units to either side until it lands on an
// acceptable spot.
#include <cstdint>

#include "core/world/rng.h"

namespace vyr::core {

inline constexpr int kNudgeTries = 25;
// Candidates outside the cell are drawn again without counting; this bounds
// those redraws too.
inline constexpr int kNudgeDraws = 200;

// The first candidate in 0..95 that accept() takes; after kNudgeTries
// counted candidates (or kNudgeDraws draws) the last candidate in range, or
// base when none was in range.
template <class Accept>
int nudge_sub(int base, IRng& rng, Accept accept) {
  int last = base;
  int counted = 0;
  for (int draw = 0; draw < kNudgeDraws && counted < kNudgeTries; ++draw) {
    const bool up = (rng.next() & 1u) != 0;
    const int step = static_cast<int>(rng.next() & 3u) * 8;
    const int candidate = up ? base + step : base - step;
    if (candidate < 0 || candidate > 95) continue;
    ++counted;
    last = candidate;
    if (accept(candidate)) return candidate;
  }
  return last;
}

}  // namespace vyr::core
