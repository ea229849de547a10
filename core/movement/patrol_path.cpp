// Patrol paths: a person's position and a list of patrol points made into
// one fine path. The first point is reached by the route planner, routed
// points are joined by walk-route legs, free points are nudged onto the
// pavement, straight runs merge and corners are cut diagonally.

#include <algorithm>
#include <cstdlib>

#include "core/movement/movement_system.h"
#include "core/movement/patrol_path.h"
#include "core/movement/walk_route.h"
#include "core/movement/walk_step.h"

namespace vyr::core {
namespace {

int sign(std::int32_t v) { return (v > 0) - (v < 0); }
// Rounds towards negative infinity, where plain division would round towards zero: -1 over 96
// gives -1, not 0. Expects a positive d.
std::int32_t floor_div(std::int32_t v, std::int32_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

bool moves_x_only(const PatrolPoint& p) { return p.dy == 0 && p.dx != 0; }
bool moves_y_only(const PatrolPoint& p) { return p.dx == 0 && p.dy != 0; }

// Joins neighbours that head the same way along one axis, leaving flagged points alone. The index
// stays put after an erase, so a merged point is compared again with its new successor and a long
// run folds into one point.
void merge_runs(std::vector<PatrolPoint>& pts) {
  std::size_t i = 1;
  while (i < pts.size()) {
    PatrolPoint& a = pts[i - 1];
    const PatrolPoint& b = pts[i];
    if (a.flag == 0 && b.flag == 0) {
      if (a.x == b.x && a.y == b.y && a.dx == b.dx && a.dy == b.dy) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i - 1));
        continue;
      }
      const bool along_x = moves_x_only(a) && moves_x_only(b) && a.dx == b.dx;
      const bool along_y = moves_y_only(a) && moves_y_only(b) && a.dy == b.dy;
      if (along_x || along_y) {
        // A point holds the end of its move, so t is how far b lies beyond a in their shared
        // direction. With dx 1, ends 100 and 200 give 100 and a is stretched to 200; if b is level
        // or behind, a is dropped and b kept.
        const std::int32_t t = along_x ? (b.x - a.x) / a.dx : (b.y - a.y) / a.dy;
        if (t > 0) {
          a.x = b.x;
          a.y = b.y;
          pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
        continue;
      }
    }
    ++i;
  }
}

using Axis = std::int32_t PatrolPoint::*;

// The corner where a (moving along position p, direction d) meets b (moving
// along the other axis, position q, direction e). True when a diagonal
// point was made to go in between.
bool cut_corner(PatrolPoint& a, PatrolPoint& b, std::int32_t before, Axis p, Axis d, Axis q, Axis e,
                PatrolPoint& diagonal) {
  const std::int32_t l = a.*d, t = b.*e;
  // Lengths of the two straight moves that meet here; before is where a's move began on its own
  // axis.
  const std::int32_t run = std::abs(a.*p - before), rise = std::abs(b.*q - a.*q);
  if (run < 9 && rise < 9) return false;
  // The first move is too short to trim, so it becomes the diagonal itself. From x 100 to (105,
  // 50), then down to y 90: run is 5 and a now ends at (105, 55).
  if (run < 9) {
    a.*e = t;
    a.*q += t * run;
    a.flag = 1;
    return false;
  }
  // The second move is the short one: b turns diagonal and a stops rise units early, so both axes
  // cover the same distance.
  if (rise < 9) {
    b.*d = l;
    b.flag = 1;
    a.*p -= l * rise;
    return false;
  }
  // Both moves are long enough to give up 8 units. From x 100 to (200, 50), then down to (200,
  // 150): a ends at (192, 50), the diagonal at (200, 58), and b keeps its end.
  diagonal = PatrolPoint{};
  diagonal.*p = a.*p;
  diagonal.*q = a.*q + 8 * t;
  diagonal.*d = l;
  diagonal.*e = t;
  diagonal.flag = 1;
  a.*p -= 8 * l;
  return true;
}

// Needs the path's start in g and h, because the first point has no predecessor to measure its run
// from.
void cut_corners(std::vector<PatrolPoint>& pts, std::int32_t g, std::int32_t h) {
  for (std::size_t j = 1; j < pts.size(); ++j) {
    const std::int32_t before_x = j == 1 ? g : pts[j - 2].x;
    const std::int32_t before_y = j == 1 ? h : pts[j - 2].y;
    PatrolPoint& a = pts[j - 1];
    PatrolPoint& b = pts[j];
    if (a.flag != 0 || b.flag != 0) continue;
    PatrolPoint diagonal;
    bool cut = false;
    if (moves_x_only(a) && moves_y_only(b)) {
      cut = cut_corner(a, b, before_x, &PatrolPoint::x, &PatrolPoint::dx, &PatrolPoint::y, &PatrolPoint::dy, diagonal);
    } else if (moves_y_only(a) && moves_x_only(b)) {
      cut = cut_corner(a, b, before_y, &PatrolPoint::y, &PatrolPoint::dy, &PatrolPoint::x, &PatrolPoint::dx, diagonal);
    }
    if (cut) {
      // Inserting may reallocate, so a and b must not be used after this. The extra step makes the
      // next pair b and its successor, with b's run measured from the end of the diagonal.
      pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(j), diagonal);
      ++j;
    }
  }
}

}  // namespace

// g and h track the current position as points are added; the starting values are saved for the
// corner pass.
std::vector<PatrolPoint> MovementSystem::refine_patrol(std::int32_t g, std::int32_t h,
                                                       const std::vector<PatrolPoint>& points, IRng& rng,
                                                       WalkRoute& planner) const {
  const std::int32_t start_x = g, start_y = h;
  std::vector<PatrolPoint> out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    PatrolPoint p = points[i];
    if (p.routed != 0) {
      // A routed point straight after another routed input point is taken as it stands, without
      // asking the planner for a leg.
      if (i > 0 && points[i - 1].routed != 0) {
        out.push_back(p);
        g = p.x;
        h = p.y;
        continue;
      }
      std::vector<WalkRoute::Waypoint> leg;
      // Negative coordinates are kept from the planner, since / and % round towards zero and would
      // give negative remainders.
      if (g >= 0 && h >= 0 && p.x >= 0 && p.y >= 0) {
        leg = planner.add_leg({g / 96, h / 96, g % 96, h % 96}, {p.x / 96, p.y / 96, p.x % 96, p.y % 96}, 1);
      }
      if (leg.empty()) {
        out.push_back(p);
        continue;
      }
      // The leg is read back to front, so its first element is added last and becomes the new
      // position.
      for (auto it = leg.rbegin(); it != leg.rend(); ++it) {
        PatrolPoint w;
        w.x = it->x * 96 + it->sub_x;
        w.y = it->y * 96 + it->sub_y;
        w.dx = it->dx;
        w.dy = it->dy;
        w.routed = 1;
        out.push_back(w);
      }
      g = out.back().x;
      h = out.back().y;
      continue;
    }
    // A free point moves along one axis only, y whenever dy is set; its other coordinate is
    // replaced by the current position.
    const bool along_y = p.dy != 0;
    const std::int32_t v = along_y ? p.y : p.x;
    // Splits the coordinate into a cell start and an offset of 0 to 95: 200 gives 192 and 8, -10
    // gives -96 and 86.
    const std::int32_t base = floor_div(v, 96) * 96;
    const int moved = nudge_sub(v - base, rng, [&](int candidate) {
      return along_y ? on_pavement(floor_div(g, 96), (base + candidate) / 96, g % 96, candidate)
                     : on_pavement((base + candidate) / 96, floor_div(h, 96), candidate, h % 96);
    });
    if (along_y) {
      p.x = g;
      p.y = base + moved;
      // The nudge may have changed the distance or even the side, so the direction is worked out
      // again from the real move; no move gives 0.
      p.dy = sign(p.y - h);
      h = p.y;
    } else {
      p.x = base + moved;
      p.y = h;
      p.dx = sign(p.x - g);
      g = p.x;
    }
    out.push_back(p);
  }
  // Points without direction must go before merging, as one left between two matching moves would
  // keep them from being joined.
  std::erase_if(out, [](const PatrolPoint& p) { return p.dx == 0 && p.dy == 0; });
  merge_runs(out);
  cut_corners(out, start_x, start_y);
  return out;
}

bool MovementSystem::plan_walk_path(std::uint64_t entity, std::int32_t x, std::int32_t y, std::int32_t sub_x,
                                    std::int32_t sub_y, const std::vector<PatrolPoint>& points, IRng& rng,
                                    std::vector<std::uint64_t>& out) {
  // Cleared before any early return, so a failed call never leaves steps from an earlier path.
  out.clear();
  if (points.empty() || map == nullptr) return false;
  const PatrolPoint& first = points.front();
  if (first.x < 0 || first.y < 0) return false;
  std::vector<PatrolPoint> all;
  if (!search_path(entity, x, y, sub_x, sub_y, first.x / 96, first.y / 96, first.x % 96, first.y % 96, 0, all)) {
    return false;
  }
  // The patrol points follow the route to the first of them, so refining sees one continuous list.
  all.insert(all.end(), points.begin(), points.end());
  WalkRoute planner(*map, divide, 0);
  const std::int32_t g = x * 96 + sub_x, h = y * 96 + sub_y;
  const std::vector<PatrolPoint> refined = refine_patrol(g, h, all, rng, planner);
  std::int32_t cx = x, cy = y;
  for (const PatrolPoint& p : refined) {
    const std::int32_t px = floor_div(p.x, 96), py = floor_div(p.y, 96);
    const std::int32_t sx = p.x - px * 96, sy = p.y - py * 96;
    if (p.dy == 0) {
      // Emits whole-cell steps until the target is at most one cell away, leaving the rest to the
      // closing step. From cell 10 to 13 that is two steps here and one below. Diagonal points
      // skip both loops.
      while (std::abs(px - cx) >= 2) {
        const int s = sign(px - cx);
        out.push_back(make_fine_step(sx, sy, p.dx, p.dy, 0, s, 0, 1));
        cx += s;
      }
    }
    if (p.dx == 0) {
      while (std::abs(py - cy) >= 2) {
        const int s = sign(py - cy);
        out.push_back(make_fine_step(sx, sy, p.dx, p.dy, 0, 0, s, 1));
        cy += s;
      }
    }
    // The closing step carries the remaining cell change, which is 0 when the move stays inside
    // its cell.
    out.push_back(make_fine_step(sx, sy, p.dx, p.dy, p.flag, std::clamp(px - cx, -1, 1), std::clamp(py - cy, -1, 1), 0));
    cx = px;
    cy = py;
  }
  // An empty result counts as failure, for instance when refining removed every point.
  return !out.empty();
}

}  // namespace vyr::core
