/*
 * Integer geometry and dice for fights, followed by the handling of bodies that burn or fall.
 * Positions are a cell plus a sub-position of 0 to 95, and angles are bytes with 256 to the turn.
 * A roll scales a table value by skill and divisor, then compares it with a second draw. The body
 * code is a small state machine: set_on_fire or fall_dead writes the fields, and the two advance
 * functions move marked persons and list those that are done. Random draws come from the caller's
 * generator in a fixed order, so adding, dropping or swapping one shifts the results after it.
 */
#include "core/orders/combat_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/movement/walk_tables.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::core {

// Entry 64 is exactly 65536, so a full-length component comes back unchanged. Reading entry 64 - i
// gives the cosine, which fixed_angle relies on.
const std::array<std::int32_t, 65> kSineTable = {
    0,     1608,  3216,  4821,  6424,  8022,  9616,  11204, 12785, 14359, 15924, 17479, 19024,
    20557, 22078, 23586, 25080, 26558, 28020, 29466, 30893, 32303, 33692, 35062, 36410, 37736,
    39040, 40320, 41576, 42806, 44011, 45190, 46341, 47464, 48559, 49624, 50660, 51665, 52639,
    53581, 54491, 55368, 56212, 57022, 57798, 58538, 59244, 59914, 60547, 61145, 61705, 62228,
    62714, 63162, 63572, 63944, 64277, 64571, 64827, 65043, 65220, 65358, 65457, 65516, 65536};

namespace {

// The literals 95, 96u and 960 below, and the 12 in line_of_sight (96 / 8), depend on this width
// and must change with it.
constexpr int kSub = 96;

// (T[i] * r) >> 16 with i folded into the quarter wave; the shift rounds
// toward negative infinity.
int scaled_sine(int i, int r) {
  // i must lie in 0 to 128, or the index leaves the table; both compass functions keep to that.
  // For i = 96 the fold gives 32, so r = 100 yields 4634100 >> 16 = 70, while r = -100 yields -71.
  const int k = i <= 64 ? i : 128 - i;
  return static_cast<int>((static_cast<std::int64_t>(kSineTable[static_cast<std::size_t>(k)]) * r) >> 16);
}

std::uint32_t draw(IRng& rng) { return rng.next(); }

// Negative coordinates are refused before the cast, which would turn them into huge unsigned ones.
bool street_cell(const CellMap& map, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0) return false;
  const Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return c != nullptr && c->kind == 0;
}

// The eight fall directions by direction index.
constexpr std::array<int, 8> kFallDx = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr std::array<int, 8> kFallDy = {1, 0, -1, -1, -1, 0, 1, 1};
// The order matters to advance_falls: the first four values, 23 to 26, settle on an even facing
// and the last four on an odd one.
constexpr std::array<std::uint8_t, 8> kFallAnimations = {23, 24, 25, 26, 28, 29, 30, 31};
constexpr std::uint8_t kDeadPose = 13;
// set_on_fire stores this in character_kind, and fall_dead and advance_falls read it later to
// recognise a burnt body after burning has been cleared.
constexpr std::uint8_t kBurningSet = 12;

int sign(int v) { return (v > 0) - (v < 0); }

// Floor division and remainder of a sub-position by a cell's width.
void carry(int& cell, int& sub) {
  // Plain division would round -1 / 96 to 0 and leave a negative remainder. Here sub = -1 gives q
  // = -1, so the cell drops by one and sub becomes 95; sub = 200 gives two cells and 8. The
  // remainder therefore fits the unsigned byte fields.
  const int q = sub >= 0 ? sub / kSub : -((-sub + kSub - 1) / kSub);
  cell += q;
  sub -= q * kSub;
}

}  // namespace

// The distance is rounded down, so neighbouring cells can be 0 apart: from sub-position 95 to
// sub-position 0 of the next cell is one sub-unit.
int cell_distance(int x1, int y1, int sx1, int sy1, int x2, int y2, int sx2, int sy2) {
  const double dx = static_cast<double>(x2 - x1) * kSub + (sx2 - sx1);
  const double dy = static_cast<double>(y2 - y1) * kSub + (sy2 - sy1);
  return static_cast<int>(static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy)) / kSub);
}

bool line_of_sight(const CellMap& map, int x1, int y1, int sx1, int sy1, int x2, int y2, int sx2, int sy2) {
  // Two positions in one cell see each other without the map being read, even inside a building.
  if (x1 == x2 && y1 == y2) return true;
  std::int64_t ax = static_cast<std::int64_t>(x1) * 8 + sx1 / 12, ay = static_cast<std::int64_t>(y1) * 8 + sy1 / 12;
  std::int64_t bx = static_cast<std::int64_t>(x2) * 8 + sx2 / 12, by = static_cast<std::int64_t>(y2) * 8 + sy2 / 12;
  // Walking toward growing y makes both directions between two positions visit the same points, so
  // sight is mutual.
  if (by < ay) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const std::int64_t dy = by - ay, dx = bx - ax, adx = dx < 0 ? -dx : dx;
  const std::int64_t step = dx > 0 ? 1 : -1;
  const auto street = [&](std::int64_t px, std::int64_t py) {
    // The sign is tested before dividing, because -1 / 8 is 0 and would pass for the first cell.
    return px >= 0 && py >= 0 && street_cell(map, px / 8, py / 8);
  };
  // The first point of the ordered walk must be on a street itself, and after the swap that may be
  // the second position given.
  if (!street(ax, ay)) return false;
  const std::int64_t start_cx = ax / 8, start_cy = ay / 8;
  std::int64_t X = ax, Y = ay;
  // A point passes when it lies in the start cell or on a street; the answer
  // is the same for every point of a cell, so the map is read once per cell
  // entered (the last cell read was a street, or the walk would have
  // stopped).
  std::int64_t last_cx = -1, last_cy = -1;
  const auto check = [&](std::int64_t px, std::int64_t py) {
    const std::int64_t cx = px / 8, cy = py / 8;
    if (cx == start_cx && cy == start_cy) return true;
    if (px >= 0 && py >= 0 && cx == last_cx && cy == last_cy) return true;
    if (!street(px, py)) return false;
    last_cx = cx;
    last_cy = cy;
    return true;
  };
  // Bresenham in eighths along the longer axis. The steps that move along
  // the longer axis alone come in runs whose length the error term gives;
  // a run off the map's negative side is walked point by point.
  const bool along_x = dy < adx;
  const std::int64_t major = along_x ? adx : dy, minor = along_x ? dy : adx;
  // With minor = 0 this starts negative and never grows, so a straight line takes no diagonal step
  // and the value of step does not matter when dx is 0.
  std::int64_t err = 2 * minor - major;
  std::int64_t& run_axis = along_x ? X : Y;
  const std::int64_t run_step = along_x ? step : 1;
  for (std::int64_t i = 0; i < major;) {
    // A diagonal step goes straight to the corner neighbour; the two cells beside the corner are
    // not read and do not block sight.
    if (err >= 0) {
      X += step;
      Y += 1;
      err += 2 * (minor - major);
      ++i;
      if (!check(X, Y)) return false;
      continue;
    }
    std::int64_t run = major - i;
    // This is -err / (2 * minor) rounded up, the number of straight steps until err reaches 0.
    // With major 10 and minor 3, err starts at -4 and the run is 1; after the diagonal step err is
    // -12 and the run is 2. A zero minor skips the division and takes the whole rest as one run.
    if (minor > 0) run = std::min(run, (-err + 2 * minor - 1) / (2 * minor));
    const std::int64_t first = run_axis + run_step, last = run_axis + run_step * run;
    if (X >= 0 && Y >= 0 && first >= 0 && last >= 0) {
      // One point per cell stands for the whole run: steps from 7 to 18 touch cells 0, 1 and 2, so
      // three checks replace twelve. The end is tested after the check because the run may go
      // either way.
      for (std::int64_t c = first / 8;; c += run_step) {
        if (!(along_x ? check(c * 8, Y) : check(X, c * 8))) return false;
        if (c == last / 8) break;
      }
      run_axis = last;
    } else {
      for (std::int64_t k = 0; k < run; ++k) {
        run_axis += run_step;
        if (!check(X, Y)) return false;
      }
    }
    err += 2 * minor * run;
    i += run;
  }
  return true;
}

int compass_dx(std::uint8_t a, int r) {
  // The second half turn is negated after the shift, so angles 32 and 224 mirror exactly: r = 100
  // gives 70 and -70.
  if (a <= 128) return scaled_sine(a, r);
  return -scaled_sine(a - 128, r);
}

int compass_dy(std::uint8_t a, int r) {
  // A quarter turn ahead turns the sine into a cosine, negated because up is negative y. Angle 0
  // gives -r and 128 gives r. The second branch sees angles 65 to 191, so a - 64 stays within
  // scaled_sine's range.
  const int c = (a + 64) & 0xFF;
  if (c <= 128) return -scaled_sine(c, r);
  return scaled_sine(a - 64, r);
}

std::uint8_t fixed_angle(int dx, int dy) {
  // A zero vector yields 0, the same as straight up.
  if (dx == 0) return dy > 0 ? 128 : 0;
  if (dy == 0) return dx > 0 ? 64 : 192;
  const std::int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  int e = 32;
  if (ax != ay) {
    e = ay <= ax ? 48 : 16;
    int step = 16;
    // At most five halvings of the step.
    for (;;) {
      // The sign compares ax / ay with the tangent of e by cross-multiplying: positive means the
      // angle is too small. For (3, -4) the search goes 16, 24, 28, 26, 27 and returns 27. It can
      // end one unit off the nearest angle, and e stays within 1 to 63, so the mirroring below
      // cannot wrap.
      const std::int64_t d = kSineTable[static_cast<std::size_t>(64 - e)] * ax - kSineTable[static_cast<std::size_t>(e)] * ay;
      if (d == 0) break;
      step /= 2;
      if (step == 0) break;
      e += d >= 0 ? step : -step;
    }
  }
  if (dx > 0 && dy < 0) return static_cast<std::uint8_t>(e);
  if (dx > 0) return static_cast<std::uint8_t>(128 - e);
  if (dy > 0) return static_cast<std::uint8_t>(128 + e);
  return static_cast<std::uint8_t>(256 - e);
}

// Some kinds share a row. Row 4 is not returned here; hit_roll picks it for kind 0. The -1 reads
// as 0 from the tables, so such a roll fails.
int weapon_row(int weapon_kind) {
  switch (weapon_kind) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    case 4:
    case 5: return 5;
    case 9:
    case 10: return 0;
    case 11: return 6;
    default: return -1;
  }
}

namespace {

bool threshold_roll(const CombatTables& tables, int row, int column, int factor, int divisor, IRng& rng) {
  // Both draws are made even when the table value is 0, so the number used does not depend on the
  // odds.
  const std::uint32_t r1 = draw(rng);
  const std::int64_t d = static_cast<std::int64_t>(std::max(divisor, 1)) * 100;
  // Multiplying before dividing keeps the fraction. With a table value of 60, factor 1, divisor 2
  // and r1 % 40 = 20, it is 100 * 60 / 200 = 30. The comparison below is strict, so rolls 1 to 29
  // succeed, and a threshold of 1 or less cannot.
  const std::int64_t threshold =
      (80 + static_cast<std::int64_t>(r1 % 40u)) * tables.hit_at(row, column) * factor / d;
  const std::uint32_t r2 = draw(rng);
  return static_cast<std::int64_t>(r2 % 100u) + 1 < threshold;
}

}  // namespace

bool hit_roll(const CombatTables& tables, int factor, int divisor, int weapon_kind, int column, IRng& rng) {
  const int row = weapon_kind == 0 ? 4 : weapon_row(weapon_kind);
  return threshold_roll(tables, row, column, factor, divisor, rng);
}

bool shot_roll(const CombatTables& tables, int skill_factor, int divisor, int weapon_kind, int range, IRng& rng) {
  const int row = weapon_row(weapon_kind);
  // A hit whose damage value is below 3 returns false just like a miss, so the caller cannot tell
  // them apart.
  if (!threshold_roll(tables, row, range, skill_factor, divisor, rng)) return false;
  return tables.damage_at(row, range, draw(rng)) >= 3;
}

MissMark miss_mark(const Entity& target, IRng& rng) {
  MissMark m;
  m.x = target.x;
  m.y = target.y;
  m.variant = static_cast<std::uint8_t>(draw(rng) % 3u);
  // The offset runs from -24 to 23 and is clamped so the mark stays in the target's cell: sub_x 10
  // with a draw of 5 gives -9, stored as 0.
  m.sub_x = static_cast<std::uint8_t>(std::clamp(target.sub_x - 24 + static_cast<int>(draw(rng) % 48u), 0, 95));
  m.sub_y = static_cast<std::uint8_t>(std::clamp(target.sub_y - 24 + static_cast<int>(draw(rng) % 48u), 0, 95));
  m.lifetime = 32;
  return m;
}

// ---- The body: catching fire, falling dead, and their runs ----

bool Entity::beyond_ten_cells(const Entity& o) const {
  // Either axis alone decides, so the reach is a square: exactly 960 on both axes, about fourteen
  // cells diagonally, is still not beyond.
  const int ddx = (static_cast<int>(x) - o.x) * kSub + sub_x - o.sub_x;
  const int ddy = (static_cast<int>(y) - o.y) * kSub + sub_y - o.sub_y;
  return std::abs(ddx) > 960 || std::abs(ddy) > 960;
}

bool Entity::set_on_fire(const FireContext& ctx, IRng& rng, bool* out_instant) {
  if (alive == 0) return false;
  // A burning person already counts as not alive, so a second call fails, while fall_dead still
  // accepts him through burning.
  alive = 0;
  const auto die_at_once = [&]() {
    if (out_instant != nullptr) {
      // He stays marked burning until the caller kills him, so that the
      // killing is accepted and its bookkeeping is done.
      *out_instant = true;
      burning = 1;
    } else {
      burning = 0;
      body_state = kDeadPose;
    }
    return true;
  };
  if (ctx.instant) return die_at_once();
  burning = 1;
  const Cell* cell = ctx.map != nullptr ? ctx.map->cell_at(x, y) : nullptr;
  if (cell != nullptr && cell->kind >= 1 && cell->kind <= 11) {
    PavementAnchor anchor;
    // With no anchor to run to, no run is set up; burning stays set and the caller learns through
    // out_instant that he must be finished at once.
    if (ctx.pavement == nullptr || ctx.movement == nullptr ||
        !ctx.pavement->nearest_anchor(x, y, *ctx.movement, rng, anchor)) {
      if (out_instant != nullptr) *out_instant = true;
      return true;
    }
    burn_dx = static_cast<std::int8_t>(sign(static_cast<int>(anchor.x) - x));
    burn_dy = static_cast<std::int8_t>(sign(static_cast<int>(anchor.y) - y));
    sub_x = static_cast<std::uint8_t>(draw(rng) % 96u);
    sub_y = static_cast<std::uint8_t>(draw(rng) % 96u);
  } else {
    burn_dx = static_cast<std::int8_t>(static_cast<int>(draw(rng) % 3u) - 1);
    burn_dy = static_cast<std::int8_t>(static_cast<int>(draw(rng) % 3u) - 1);
  }
  // Without a direction he would burn on the spot; the open-street draws come to this one time in
  // nine.
  if (burn_dx == 0 && burn_dy == 0) burn_dx = 1;
  // advance_burning ends the run at 100, so with a step of 1 a start of 99 allows one move and a
  // start of 0 a hundred. The draw after this one is discarded but still advances the generator.
  burn_timer = static_cast<std::uint8_t>(draw(rng) % 100u);
  (void)draw(rng);
  character_kind = kBurningSet;
  body_state = 1;
  sprite_action = ctx.movement != nullptr && ctx.movement->actions.loaded()
                      ? ctx.movement->actions.lookup(kBurningSet, 1)
                      : std::uint8_t{14};
  facing = facing_from_delta(burn_dx, burn_dy);
  const AnimationEntry* entry = ctx.movement != nullptr ? ctx.movement->anim_for(*this) : nullptr;
  const int frames = entry != nullptr && entry->frames != 0 ? entry->frames : 12;
  // The frame left from the previous animation may lie past the end of this one.
  frame = static_cast<std::uint8_t>(frame % frames);
  return true;
}

bool Entity::fall_dead(const CellMap* map, int dx, int dy, IRng& rng, bool keep_direction,
                       const ActionLookups* actions) {
  if (alive == 0 && burning == 0) return false;
  if (dx == 0 && dy == 0 && !keep_direction) {
    dx = static_cast<int>(draw(rng) % 3u) - 1;
    dy = static_cast<int>(draw(rng) % 3u) - 1;
  }
  // Adding 7 plus 0 to 2 modulo 8 turns the facing by -1, 0 or +1, so facing 0 can become 7.
  const int dir = static_cast<int>((draw(rng) % 3u + facing_from_delta(dx, dy) + 7) % 8u);
  int fx = kFallDx[static_cast<std::size_t>(dir)], fy = kFallDy[static_cast<std::size_t>(dir)];
  const Cell* cell = map != nullptr ? map->cell_at(x, y) : nullptr;
  if (cell != nullptr && cell->kind == 0 && cell->shape <= 7) {
    // A fall into the kerb is turned along it.
    switch (cell->shape) {
      // Just the component pointing at the kerb is redrawn, to nothing or to the opposite side.
      // The extra draw happens in that case alone.
      case 0: if (fx == -1) fx = static_cast<int>(draw(rng) & 1u); break;
      case 1: if (fx == 1) fx = static_cast<int>(draw(rng) & 1u) - 1; break;
      case 2: if (fy == -1) fy = static_cast<int>(draw(rng) & 1u); break;
      case 3: if (fy == 1) fy = static_cast<int>(draw(rng) & 1u) - 1; break;
      default: {
        static constexpr int kCx[4] = {-1, 1, 1, -1}, kCy[4] = {-1, -1, 1, 1};
        // Shapes 4 to 7 are corners, and the bound above keeps k within 0 to 3. A fall straight
        // into the corner loses one axis at random.
        const int k = cell->shape - 4;
        if (fx == kCx[k] && fy == kCy[k]) {
          if ((draw(rng) & 1u) != 0) fy = 0; else fx = 0;
        }
      }
    }
  }
  alive = 0;
  burning = 0;
  threat_id = 0;
  (void)draw(rng);
  const std::uint32_t pick = draw(rng);
  // pick is drawn for a burnt body too, though its animation is fixed, so both kinds use the same
  // number of draws.
  body_state = character_kind == kBurningSet ? kFallAnimations[0] : kFallAnimations[pick & 7u];
  frame = 0;
  falling = 1;
  fall_dx = static_cast<std::int8_t>(fx);
  fall_dy = static_cast<std::int8_t>(fy);
  if (actions != nullptr && actions->loaded()) sprite_action = actions->lookup(character_kind, body_state);
  // The kerb may have cancelled the whole movement; then the old facing stays, brought down if
  // above 7, for instance 20 to 5.
  if (fx != 0 || fy != 0) facing = facing_from_delta(fx, fy);
  else if (facing > 7) facing = static_cast<std::uint8_t>(facing / 4);
  return true;
}

namespace {

// The per-frame offset of an animation entry at a frame; fallback when the
// entry or the frame is missing.
int stride_at(const AnimationEntry* entry, int frame, int fallback) {
  if (entry == nullptr) return fallback;
  if (frame < 0 || static_cast<std::size_t>(frame) >= entry->strides.size()) return fallback;
  return entry->strides[static_cast<std::size_t>(frame)];
}

}  // namespace

int EntityStore::advance_falls(int step, std::vector<FinishedFall>& out, const MovementSystem& movement,
                               const CellMap* map) {
  // A fall has two stages, both with falling set: the fall animation, then the dead pose from
  // frame 0. The person is reported when the second ends; a burnt body skips the second and is
  // reported as quiet.
  step = std::max(step, 1);
  int finished = 0;
  const bool have_actions = movement.actions.loaded();
  const std::uint8_t* const flags = hot_row();
  for (std::size_t i = next_marked(kHotFalling, 0); i < entities.size(); i = next_marked(kHotFalling, i + 1)) {
    if ((flags[i] & kHotPerson) == 0) continue;
    Entity& e = entities[i];
    if (have_actions) e.sprite_action = movement.actions.lookup(e.character_kind, e.body_state);
    const AnimationEntry* entry = movement.anim_for(e);
    const int n = entry != nullptr && entry->frames != 0 ? entry->frames : (e.body_state == kDeadPose ? 9 : 10);
    const int pos = e.frame + step;
    const int c = entry != nullptr ? stride_at(entry, pos, 0) : 0;
    if (c != 0 && (e.fall_dx != 0 || e.fall_dy != 0)) {
      // The stride is the one of the frame being entered. From sub_x 90 with step 1, direction 1
      // and stride 10, the sum 100 carries into the next cell at 4.
      int cx = e.x, cy = e.y, sx = e.sub_x + step * e.fall_dx * c, sy = e.sub_y + step * e.fall_dy * c;
      carry(cx, sx);
      carry(cy, sy);
      const bool same = cx == e.x && cy == e.y;
      // Crossing needs an existing cell of whatever kind. If there is none the body stays put, but
      // its animation still runs on.
      if (same || (map != nullptr && cx >= 0 && cy >= 0 &&
                   map->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy)) != nullptr)) {
        set_place(e, static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy), static_cast<std::uint8_t>(sx),
                  static_cast<std::uint8_t>(sy));
      }
    }
    if (pos < n - 1) {
      e.frame = static_cast<std::uint8_t>(pos);
      continue;
    }
    e.frame = static_cast<std::uint8_t>(std::max(n - 1, 0));
    bool quiet = false;
    if (e.body_state != kDeadPose && e.character_kind != kBurningSet) {
      const bool even = e.body_state >= 23 && e.body_state <= 26;
      e.body_state = kDeadPose;
      e.frame = 0;
      std::uint8_t f = static_cast<std::uint8_t>(e.facing & 7u);
      // Clearing or setting the low bit fits the facing to the fall just played: 5 becomes 4 after
      // states 23 to 26, and 4 becomes 5 after the others.
      if (even) f = static_cast<std::uint8_t>(f & ~1u); else f = static_cast<std::uint8_t>(f | 1u);
      e.facing = f;
      e.sprite_action = have_actions ? movement.actions.lookup(e.character_kind, kDeadPose) : std::uint8_t{55};
      continue;
    }
    if (e.body_state != kDeadPose) {
      e.body_state = kDeadPose;
      quiet = true;
    }
    set_falling(e, 0);
    out.push_back({static_cast<std::uint64_t>(i), quiet});
    ++finished;
  }
  return finished;
}

int EntityStore::advance_burning(const CellMap* map, int step, std::vector<std::uint64_t>& out,
                                 const MovementSystem& movement) {
  step = std::max(step, 1);
  int listed = 0;
  const std::uint8_t* const flags = hot_row();
  for (std::size_t i = next_marked(kHotBurning, 0); i < entities.size(); i = next_marked(kHotBurning, i + 1)) {
    if ((flags[i] & (kHotPerson | kHotFalling)) != kHotPerson) continue;
    Entity& e = entities[i];
    // A listed person is left unchanged and still burning, so the next call lists him again unless
    // the caller has dealt with him.
    if (e.burn_timer >= 100) {
      out.push_back(i);
      ++listed;
      continue;
    }
    e.burn_timer = static_cast<std::uint8_t>(std::min(e.burn_timer + step, 255));
    const AnimationEntry* entry = movement.anim_for(e);
    const int frames = entry != nullptr && entry->frames != 0 ? entry->frames : 12;
    e.frame = static_cast<std::uint8_t>((e.frame + step) % frames);
    const int d = stride_at(entry, e.frame, 4);
    int cx = e.x, cy = e.y, sx = e.sub_x + step * e.burn_dx * d, sy = e.sub_y + step * e.burn_dy * d;
    carry(cx, sx);
    carry(cy, sy);
    // The ground is tested on entering another cell, not for moves within one. If it is refused he
    // is listed at his old place, with timer and frame already advanced.
    if (cx != e.x || cy != e.y) {
      const Cell* c = map != nullptr && cx >= 0 && cy >= 0
                          ? map->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy))
                          : nullptr;
      if (c == nullptr || c->kind != 0 || !(c->shape < 55 || c->shape == 255)) {
        out.push_back(i);
        ++listed;
        continue;
      }
    }
    set_place(e, static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy), static_cast<std::uint8_t>(sx),
              static_cast<std::uint8_t>(sy));
  }
  return listed;
}

}  // namespace vyr::core
