// Districts: twelve seeds with a strength, a quota and a block kind claim
// blocks in growing circles, the stronger claim winning a contested block;
// the claims are shuffled locally and then built from the centre outward.
// Seeding and growth draw from the layout generator.
#include <algorithm>
#include <cmath>

#include "citygen/city_builder.h"

namespace vyr::core {


namespace {

// Limits the random throws for a neighbour block, so a crowded map ends the search without
// building anything.
constexpr int kSiteAttempts = 0x100000;
constexpr int kSiteWalkSteps = 1280;

std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

}  // namespace

// Beyond twelve districts the call does nothing, and the quota is not added either. A seed that is
// off the map or already held still creates the district; only the marking of its block is
// skipped.
void CityBuilder::add_district(int x, int y, int land_value, int quota, int floor, int block_kind) {
  if (district_count >= 12) return;
  const int k = district_count;
  districts[static_cast<std::size_t>(k)] = {x, y, land_value, quota, floor, block_kind, 0, 1};
  if (inside(x, y) && district_grid[block_index(x, y)] == kGridFree) {
    district_grid[block_index(x, y)] = u8(k);
    land_value_grid[block_index(x, y)] = u8(land_value);
  }
  city.district_quota += quota;
  ++district_count;
}

// Throws positions near site_x until one hits an unassigned block, then builds the given kind
// there.
void CityBuilder::place_site_neighbour(int kind, int site_x) {
  const bool river = city.has_river != 0;
  const int a1 = city.avenue_rows[1];
  const int a2 = city.avenue_rows[2];
  const std::uint32_t span = static_cast<std::uint32_t>(std::max(1, a2 - a1 + 1));
  for (int n = 0; n < kSiteAttempts; ++n) {
    const std::uint32_t r = layout_rng.next();
    // r & 7 minus 4 gives -4 to 3, and the extra 1 for bit 2 moves 0 to 3 up to 1 to 4. The offset
    // is thus -4 to -1 or 1 to 4, never the site's own column.
    const int x = site_x + static_cast<int>(r & 7u) - 4 + ((r & 4u) ? 1 : 0);
    int y = 0;
    if (river && x >= 0 && x < width) {
      const int river_row = river_rows[static_cast<std::size_t>(x)];
      y = river_row - 1;
      // Beside a river the row above it is preferred and the row below is the second choice. No
      // row is drawn in this case, so the two branches use different numbers of draws.
      if (!inside(x, y) || block_at(x, y).kind != kUnassignedBlockKind) y = river_row + 1;
    } else {
      y = a1 + static_cast<int>(layout_rng.next() % span);
    }
    if (x < 0 || y < 0) continue;
    if (!inside(x, y) || block_at(x, y).kind != kUnassignedBlockKind) continue;
    const std::uint8_t v = u8(70 + static_cast<int>(layout_rng.next() % 11));
    block_at(x, y).land_value = v;
    land_value_grid[block_index(x, y)] = v;
    // Marked as taken so that no district can claim the block while growing.
    district_grid[block_index(x, y)] = kGridTaken;
    build_block(x, y, kind);
    return;
  }
}

// Creates at most 1 + 6 + 4 + 1 = 12 districts, exactly the limit of add_district. Their order
// sets their index, and with it their turn in each growth sweep.
void CityBuilder::seed_districts() {
  const std::uint32_t r1 = layout_rng.next();
  const std::uint32_t r2 = layout_rng.next();
  const std::uint32_t r3 = layout_rng.next();
  const int a = static_cast<int>(r1 % 51);
  const int b = a + 136 + static_cast<int>(r2 % 41);
  // b lies between 136 and 226. The centre keeps what six shares of an eighth leave: b = 200 gives
  // 200 - 6 * 25 = 50, and each civic point below gets 25.
  add_district(city.centre_x, city.centre_y, 195 + static_cast<int>(r3 % 11), b - 6 * (b >> 3), 80, 15);

  auto poi_value = [&](const PointOfInterest& p) {
    return inside(p.x, p.y) ? static_cast<int>(block_at(p.x, p.y).land_value) : 0;
  };
  int civic = 0;
  for (const PointOfInterest& p : city.pois) {
    if (p.kind != 49 || civic == 6) continue;
    ++civic;
    add_district(p.x, p.y, poi_value(p), b >> 3, 80, 15);
  }
  const int rest = a + 200 - b;
  const int q = rest >> 2;
  int landmarks = 0;
  for (const PointOfInterest& p : city.pois) {
    if (p.kind != 16 || landmarks == 4) continue;
    ++landmarks;
    // The fourth landmark takes the rounding remainder: rest = 50 gives 12, 12, 12 and 14.
    add_district(p.x, p.y, poi_value(p), landmarks < 4 ? q : rest - 3 * q, 80, 15);
  }

  const bool river = city.has_river != 0;
  int x = 0;
  if (city.has_rail != 0 && city.rail_column >= 0 && city.rail_column < width)
    x = city.rail_column;
  else
    x = (layout_rng.next() & 1u) ? city.avenue_columns[3] : city.avenue_columns[0];
  int y = 0;
  if (river) {
    // A start column off the map (a missing avenue) reads the nearest column.
    const int col = std::clamp(x, 0, width - 1);
    y = std::clamp(river_rows[static_cast<std::size_t>(col)], 0, height - 1);
  } else {
    y = (layout_rng.next() & 1u) ? city.avenue_rows[2] : city.avenue_rows[1];
  }

  // Walks a square spiral with legs of 1, 1, 2, 2, 3, 3 and so on, until is_site accepts a block
  // or the steps run out. The start block is not tested, because the first step comes before the
  // first test.
  constexpr int kStepX[4] = {1, 0, -1, 0};
  constexpr int kStepY[4] = {0, 1, 0, -1};
  int dir = static_cast<int>(layout_rng.next() & 3u);
  const bool mirror = (layout_rng.next() & 1u) != 0;
  auto is_site = [&](int bx, int by) {
    if (!inside(bx, by) || district_grid[block_index(bx, by)] != kGridFree) return false;
    if (!river) return true;
    // The site must lie directly above or below one of two rows, the river row and that row plus
    // its offset. For river row 10 and offset 2, rows 9, 11 and 13 pass.
    const int dr = river_rows[static_cast<std::size_t>(bx)] - by;
    const int dr2 = river_offsets[static_cast<std::size_t>(bx)] + dr;
    return dr == -1 || dr == 1 || dr2 == -1 || dr2 == 1;
  };
  int leg = 1;
  int along = 0;
  int legs_done = 0;
  for (int step = 0; step < kSiteWalkSteps; ++step) {
    const int sx = mirror ? -kStepX[dir] : kStepX[dir];
    const int sy = mirror ? -kStepY[dir] : kStepY[dir];
    x += sx;
    y += sy;
    if (is_site(x, y)) break;
    if (++along == leg) {
      along = 0;
      ++legs_done;
      if (legs_done % 2 == 0) ++leg;
      dir = (dir + 1) & 3;
    }
  }
  // A walk that ran out of steps may end off the map, and the grids are indexed with this position
  // next.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  city.pois.push_back({-1, x, y});

  // The byte of r % 11 - 111: 145..155.
  site_land_value = u8(static_cast<int>(layout_rng.next() % 11) - 111);
  land_value_grid[block_index(x, y)] = site_land_value;

  if (river) {
    // A walk that found no site ends on whatever block it reached; the civic
    // building goes up only on a free one, never over an avenue or the line.
    // On a taken block it is built and thrown away: its detail draws stay.
    block_at(x, y).land_value = site_land_value;
    const bool built = build_block(x, y, 9);
    if (!built) build_discarded(x, y, [&] { build_civic_block(x, y, 9, 124); });
    district_grid[block_index(x, y)] = kGridTaken;
    if (built) city.pois.push_back({9, x, y});
  } else if (digest.valid_type(124)) {
    // With a river, type 124 is used for the civic block; without one, its demand, bands and
    // saturation are cleared instead.
    EconomyModel::SiteRow& t = digest.site_rows[124];
    t.demand = 0;
    t.band_low = 0;
    t.band_high = 0;
    t.saturation = 0;
  }

  place_site_neighbour(8, x);
  place_site_neighbour(6, x);
  // Must follow the site's land value being set, since that is the strength of this last district.
  // Its quota is 46 to 55.
  add_district(x, y, land_value_grid[block_index(x, y)], 46 + static_cast<int>(layout_rng.next() % 10), 64, 11);
}

// Takes a block for district k if it is free or held with a lower strength; a tie leaves it with
// the holder. The loser's count falls as the winner's rises, so claimed stays in step with the
// grid. Returns true only when the block changed hands.
bool CityBuilder::claim_block(int k, int bx, int by, int strength, bool mirror_test, int rb) {
  const std::size_t i = block_index(bx, by);
  const int held = district_grid[i];
  if (held == kGridTaken) return false;
  if (held != kGridFree) {
    if (held == k) return false;
    if (land_value_grid[i] >= strength) return false;
    if (mirror_test) {
      const int rows = std::max(height, 32);
      // rb is split as a flat index into a column step and a row. With 32 rows, rb = 20 looks at
      // (bx, 20), and rb = 35 looks at (bx + 1, 3). If k already holds that block the contested
      // claim is refused; if it is off the map, only district 0 is refused.
      const int mx = bx + (rb >= 0 ? rb / rows : -1);
      const int my = rb >= 0 ? rb % rows : -1;
      if (inside(mx, my)) {
        if (district_grid[block_index(mx, my)] == k) return false;
      } else if (k == 0) {
        return false;
      }
    }
    if (held < 12) districts[static_cast<std::size_t>(held)].claimed -= 1;
  }
  district_grid[i] = u8(k);
  land_value_grid[i] = u8(strength);
  districts[static_cast<std::size_t>(k)].claimed += 1;
  return true;
}

// Claims outward from the centre column in the two rows dy above and below the district centre.
// One draw per column offset serves up to four blocks. The quota is tested again before later
// claims because each success may have filled it.
bool CityBuilder::claim_span(int k, int dy, int half_width, bool second_form) {
  District& d = districts[static_cast<std::size_t>(k)];
  const int ra = d.y - dy;
  const int rb = d.y + dy;
  const bool ra_in = ra >= 0 && ra < height;
  const bool rb_in = rb >= 0 && rb < height;
  bool any = false;
  for (int i = 0; i <= half_width; ++i) {
    const int left = d.x - i;
    const int right = d.x + i;
    if (left >= width || right < 0 || d.claimed >= d.quota || (!ra_in && !rb_in)) continue;
    const double h = second_form ? i - d.x : i;
    const int dist = static_cast<int>(std::sqrt(static_cast<double>(dy) * dy + h * h));
    // Strength halves about every two blocks of distance but never drops below the floor: 200
    // becomes about 100 at distance 2, while at distance 4 a floor of 80 replaces 50.
    const int v = std::max(d.floor, static_cast<int>(d.land_value * std::pow(std::sqrt(0.5), dist)));
    const int c = 10 * v / 100 + 1;
    const int r = static_cast<int>(layout_rng.next() % static_cast<std::uint32_t>(c));
    // Spreads the strength by about five percent either way: v = 100 gives c = 11, a roll of 0 to
    // 10 and a result of 95 to 105.
    const int s = std::min(255, std::max(d.floor, v + r - c / 2));
    if (ra_in) {
      if (left >= 0) any |= claim_block(k, left, ra, s, true, rb);
      // For i = 0 left and right are the same column, which must not be claimed twice; the rb !=
      // ra test below does the same for the centre row.
      if (i > 0 && right < width && d.claimed < d.quota) any |= claim_block(k, right, ra, s, true, rb);
    }
    if (rb != ra && rb_in && d.claimed < d.quota) {
      if (left >= 0) any |= claim_block(k, left, rb, s, false, rb);
      if (i > 0 && right < width && d.claimed < d.quota) any |= claim_block(k, right, rb, s, false, rb);
    }
  }
  return any;
}

void CityBuilder::grow_districts() {
  // Every claim either takes a free block or raises a held block's stored
  // strength, which stays below 256, and every sweep without a claim widens
  // every active circle: this bound is never reached by a sound layout.
  const long sweep_limit = static_cast<long>(blocks.size()) * 260 + 12L * (width + height + 2) + 16;
  long sweeps = 0;
  bool active = true;
  while (active) {
    if (++sweeps > sweep_limit) {
      // Returns before the shuffles and the building, so no district block is built in this case.
      search_exhausted = true;
      return;
    }
    active = false;
    for (int k = 0; k < district_count; ++k) {
      District& d = districts[static_cast<std::size_t>(k)];
      // A full district sits out, but it can resume in a later sweep if a stronger claim takes one
      // of its blocks.
      if (d.claimed >= d.quota || d.radius > width + height) continue;
      active = true;
      const int radius = d.radius;
      bool claimed_any = false;
      int a = radius;
      int b = 0;
      int e = 0;
      int s = 2 * radius - 1;
      // Steps along an eighth of a circle in whole numbers, with e as the running error, and
      // claims the spans between its mirrored points. Radius 1 makes the spans (0, 1) and (1, 1),
      // a square of 3 by 3 blocks.
      while (a >= b) {
        claimed_any |= claim_span(k, b, a, false);
        b += 1;
        e += 2 * b - 1;
        if (2 * e > s && a > b) {
          e -= s;
          s -= 2;
          claimed_any |= claim_span(k, a, b, true);
          a -= 1;
        }
      }
      // The circle widens only after a pass without a claim; until then the same radius is tried
      // again with new rolls.
      if (!claimed_any) d.radius = radius + 1;
    }
  }

  // Local shuffles of the weaker claims in windows of 4 x 4 blocks.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> shuffled;
  std::vector<std::size_t> where;
  for (int R = height / 2 - 1; R > 1; R -= 2)
    for (int C = width / 2 - 1; C > 1; C -= 2) {
      // Four windows mirrored about the middle of the map. They advance by 2 but are 4 wide, so
      // neighbouring windows overlap and a claim can travel further than one window.
      const int wx[4] = {C, width - C - 2, width - C - 2, C};
      const int wy[4] = {R, R, height - R - 2, height - R - 2};
      for (int w = 0; w < 4; ++w) {
        pairs.clear();
        where.clear();
        for (int y = wy[w]; y < wy[w] + 4; ++y)
          for (int x = wx[w]; x < wx[w] + 4; ++x) {
            if (!inside(x, y)) continue;
            const std::size_t i = block_index(x, y);
            if (district_grid[i] == kGridTaken || land_value_grid[i] >= 120) continue;
            // Strength and owner move together, so the number of blocks each district holds does
            // not change.
            pairs.emplace_back(land_value_grid[i], district_grid[i]);
            where.push_back(i);
          }
        shuffled.clear();
        while (!pairs.empty()) {
          const std::size_t pick = layout_rng.next() % pairs.size();
          shuffled.push_back(pairs[pick]);
          pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        for (std::size_t n = 0; n < where.size(); ++n) {
          land_value_grid[where[n]] = shuffled[n].first;
          district_grid[where[n]] = shuffled[n].second;
        }
      }
    }

  // Building, ring by ring from the centre.
  const int cx = city.centre_x;
  const int cy = city.centre_y;
  int built = 0;
  auto visit = [&](int x, int y) {
    if (!inside(x, y)) return;
    const std::size_t i = block_index(x, y);
    const int k = district_grid[i];
    // Skips blocks whose mark is not the index of a district.
    if (k >= district_count) return;
    block_at(x, y).land_value = land_value_grid[i];
    if (build_block(x, y, districts[static_cast<std::size_t>(k)].block_kind)) ++built;
  };
  for (int R = 0; !(cx - R < 0 && cx + R >= width && cy - R < 0 && cy + R >= height); ++R)
    for (int k = 0; k <= R; ++k) {
      // For k = 0 both calls of a pair name the same block; the count rises only when build_block
      // reports success. The corners belong to this group at k = R, which is why the second group
      // stops at k < R.
      visit(cx - R, cy - k);
      visit(cx - R, cy + k);
      if (R > 0) {
        visit(cx + R, cy + k);
        visit(cx + R, cy - k);
      }
      if (k < R) {
        visit(cx + k, cy - R);
        visit(cx - k, cy - R);
        visit(cx - k, cy + R);
        visit(cx + k, cy + R);
      }
    }
  city.district_blocks = built;
}

}  // namespace vyr::core
