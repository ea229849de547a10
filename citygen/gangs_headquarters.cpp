/*
 * Creates the gang records and then gives each gang a headquarters inside its own quarter of the
 * map. make_gangs has to run first: it fills the gang list and the quarter rotation that
 * place_headquarters reads. For a gang, placement averages the position of certain cells, may
 * shift that point at random, then walks free cells outward until one has a headquarters value.
 * The chosen cell, its block centre and the gang record are then written, and influence is spread
 * around them. Both random generators are shared state, so the order and number of draws are part
 * of the result.
 */
#include <algorithm>
#include <cmath>

#include "citygen/new_world_steps.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/world/cell_ops.h"
#include "data/tables/constants.h"
#include "data/tables/small_tables.h"

namespace vyr::core {

namespace {

constexpr std::uint8_t kHumanTemper = 126;

// Both tables are indexed by distance in blocks, 0 to 10. The spread is a modulus and the base is
// added to the roll: at distance 0 influence is 0 to 49 and resentment 100 to 149.
constexpr std::array<std::int32_t, 11> kInfluenceSpread = {50, 60, 70, 80, 90, 100, 100, 110, 110, 120, 120};
constexpr std::array<std::int32_t, 11> kResentmentBase = {100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50};

// A master cell has 0xFFFF in both anchor fields; the other cells of a site hold their master's
// coordinates there.
bool master(const Cell& c) { return c.anchor_x == 0xFFFF && c.anchor_y == 0xFFFF; }

// The floating-point root can land one off for large values, so the two loops move it to the exact
// floor. Zero and negative input give 0.
std::int64_t isqrt(std::int64_t v) {
  if (v <= 0) return 0;
  std::int64_t r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

}  // namespace

// Each full 63 of the sum adds 33 to the base of 122, so sums below 315 give just 122, 155, 188,
// 221 or 254. A sum of 186 gives 122 + 33 * 2 = 188, which is stance 2 with weight 12; 252 gives
// 254, stance 4 with weight 22.
Hostility hostility_from(std::int32_t temper_sum) {
  Hostility h;
  if (temper_sum < 0) return h;  // no sum: 122, stance 1, weight 2
  const std::uint8_t v = static_cast<std::uint8_t>(122 + 33 * (temper_sum / 63));
  // With a sum of zero or more this is reached only after the byte wraps: 315 gives 287, stored as
  // 31, and comes back as 106.
  if (v < 106) return {106, 1, 2};
  h.value = v;
  if (v >= 222) {
    h.stance = 4;
    h.weight = 22;
  } else if (v >= 189) {
    h.stance = 3;
    h.weight = 17;
  } else if (v >= 156) {
    h.stance = 2;
    h.weight = 12;
  } else if (v >= 123) {
    h.stance = 1;
    h.weight = 7;
  } else {
    h.stance = 1;
    h.weight = 2;
  }
  return h;
}

// The shape is compared with the table size before it is used as an index, so the order of these
// tests matters.
bool has_pavement(const Cell& c) {
  return c.kind == 0 && (c.road_flags & 1) != 0 && c.shape < kPavementQuadrants.size() &&
         kPavementQuadrants[c.shape] != 0;
}

// Searches square rings of growing size around the start: first the axis cells, then those
// between, then the corners. The first hit wins, so this order decides between equally near cells.
// ox and oy are written only on success, and the start is taken by value, so a caller may pass the
// same variables for both. The caller must mark each hit in visited, or the next search can return
// it again.
bool new_world_find_free_cell(const FreeCellSearch& s, std::int64_t x0, std::int64_t y0, std::int32_t& ox,
                              std::int32_t& oy) {
  const auto free_at = [&](std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return false;
    const Cell* c = s.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    // Just masters of kind 3 or 9 qualify, so a site of several cells is offered once, through its
    // master.
    if (c == nullptr || (c->kind != 3 && c->kind != 9) || !master(*c)) return false;
    if ((*s.visited)[static_cast<std::size_t>(y * s.width + x)] != 0) return false;
    ox = static_cast<std::int32_t>(x);
    oy = static_cast<std::int32_t>(y);
    return true;
  };
  if (free_at(x0, y0)) return true;
  for (std::int64_t i = 1;; ++i) {
    // Gives up once the ring lies outside the map on all four sides. From (0, 0) on 200 by 160
    // cells that is i = 200.
    if (x0 - i < 0 && x0 + i >= s.width && y0 + i >= s.height && y0 - i < 0) return false;
    if (free_at(x0, y0 + i) || free_at(x0, y0 - i) || free_at(x0 + i, y0) || free_at(x0 - i, y0)) return true;
    // Empty for i = 1, where four axis cells and four corners already make up the ring. For i = 2
    // it adds the remaining eight of the sixteen.
    for (std::int64_t j = 1; j < i; ++j) {
      if (free_at(x0 + j, y0 + i) || free_at(x0 + j, y0 - i) || free_at(x0 - j, y0 + i) || free_at(x0 - j, y0 - i) ||
          free_at(x0 + i, y0 + j) || free_at(x0 + i, y0 - j) || free_at(x0 - i, y0 + j) || free_at(x0 - i, y0 - j))
        return true;
    }
    if (free_at(x0 + i, y0 + i) || free_at(x0 + i, y0 - i) || free_at(x0 - i, y0 + i) || free_at(x0 - i, y0 - i))
      return true;
  }
}

// Needs at least one gang, because gang 0 is the human one and is indexed directly. It takes one
// layout draw for the rotation and one detail draw for each later gang.
void make_gangs(NewWorld& w) {
  const CityParams& p = w.params;
  std::vector<GangRecord>& gangs = w.city().gangs;
  gangs.clear();
  w.quarter_rotation = w.builder.layout_rng.next() & 3u;
  for (int m = 0; m < w.gang_count; ++m) {
    GangRecord g;
    g.init();
    g.human = m == 0 ? 1 : 0;
    g.active = 1;
    g.colour = m;
    g.cash = p.starting_cash;
    g.reserve = p.starting_cash / 2;
    if (m > 0) {
      g.ai_profile = AiProfile::from_bytes(kAiProfiles[ai_profile_row(w.builder.detail_rng.next(), p.opponents_ai)]);
    }
    gangs.push_back(g);
  }
  // Must come before the hostility loop, which reads this mood both for the human gang's own slot
  // and for the rivals' view of it.
  gangs[0].ai_profile.mood = kHumanTemper;

  const int n = w.gang_count;
  // The tables cover four gangs, so later gangs keep the values init gave them.
  for (int i = 0; i < std::min(n, 4); ++i) {
    GangRecord& gi = gangs[static_cast<std::size_t>(i)];
    for (int j = 0; j < 4; ++j) {
      // Two rivals keep -1, which selects the default hostility. A pair with the human gang adds
      // both moods, so each side gets the same value. The human row also fills slots without a
      // gang, using 126 + 126 = 252.
      std::int32_t sum = -1;
      if (gi.human != 0) {
        sum = kHumanTemper + (j < n ? gangs[static_cast<std::size_t>(j)].ai_profile.mood : kHumanTemper);
      } else if (j < n && gangs[static_cast<std::size_t>(j)].human != 0) {
        sum = gi.ai_profile.mood + gangs[static_cast<std::size_t>(j)].ai_profile.mood;
      }
      const Hostility h = hostility_from(sum);
      const auto sj = static_cast<std::size_t>(j);
      gi.hostility[sj] = gi.hostility_start[sj] = h.value;
      gi.stance[sj] = gi.stance_start[sj] = h.stance;
      gi.stance_weight[sj] = h.weight;
    }
  }
}

namespace {

struct Quarter {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // block range [x0, x1) x [y0, y1)
  bool holds(std::int64_t x, std::int64_t y) const {
    const std::int64_t bx = x / 5;
    const std::int64_t by = y / 5;
    // The sign tests are needed because integer division rounds toward zero: x = -1 would
    // otherwise count as block 0.
    return x >= 0 && y >= 0 && bx >= x0 && bx < x1 && by >= y0 && by < y1;
  }
};

// The headquarters value of an accepted cell, 0 when it is not accepted.
std::uint8_t headquarters_value(const NewWorld& w, const std::vector<std::uint8_t>& eligible, const Cell& c) {
  const CellMap& map = w.city().map;
  const std::uint32_t bx = c.x / 5u;
  const std::uint32_t by = c.y / 5u;
  if (eligible[static_cast<std::size_t>(by) * map.blocks_w + bx] == 0) return 0;
  // Placement turns a centre of kind 1 into kind 2, so a block used by one gang is refused here
  // for the next.
  const Cell* centre = map.cell_at(bx * 5 + 2, by * 5 + 2);
  if (centre == nullptr || centre->kind != 1) return 0;
  if (c.kind == 9) return 85;
  if (c.kind != 3) return 0;
  const BusinessDigest& d = w.builder.digest;
  const std::size_t t = c.business_row;
  if (!d.has_site_row(static_cast<std::int64_t>(t))) return 0;
  // The upper four bits of the land value select the income row. The eligible ranges give two
  // bands: 49 to 62 is band 3, 81 to 94 is band 5.
  const std::size_t band = w.builder.block_at(static_cast<int>(bx), static_cast<int>(by)).land_value >> 4;
  if (band >= d.income_table.size()) return 0;
  const std::int32_t g = d.site_rows[t].income_column;
  const auto& row = d.income_table[band];
  if (g < 0 || static_cast<std::size_t>(g) >= row.size()) return 0;
  switch (row[static_cast<std::size_t>(g)]) {
    case 15: return 118;
    case 16: return 113;
    case 17: return 108;
    default: return 0;
  }
}

// The random start of the spiral near (cx, cy); false when the widening
// passes the map on both axes without a find.
bool random_start(NewWorld& w, std::int64_t cx, std::int64_t cy, std::int64_t& sx, std::int64_t& sy) {
  const CellMap& map = w.city().map;
  const std::int64_t W5 = map.width_cells();
  const std::int64_t H5 = map.height_cells();
  Msvc1998Rng& rng = w.builder.layout_rng;
  // Half the side of the square the throws fall in. Fifty throws are made at each size before it
  // grows by 5.
  std::int64_t R = w.params.opponents_ai == 2 ? 50 : 20;
  for (;;) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      const std::int64_t rx = rng.next();
      const std::int64_t ry = rng.next();
      // The offset runs from -R to R - 1, so R = 20 covers cx - 20 to cx + 19. Clamping moves
      // throws beyond the map to its edge, which also handles a centre that lies just past the
      // last cell.
      const std::int64_t x = std::clamp<std::int64_t>(cx + rx % (2 * R) - R, 0, W5 - 1);
      const std::int64_t y = std::clamp<std::int64_t>(cy + ry % (2 * R) - R, 0, H5 - 1);
      const Cell* cell = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (cell == nullptr || cell->kind < 1 || cell->kind > 10) continue;
      const Cell* target = cell;
      // A block centre counts only as kind 2 with premises, and the door test then uses the cell
      // its premises link to. Headquarters placed for earlier gangs have this form.
      if (x % 5 == 2 && y % 5 == 2) {
        if (cell->kind != 2 || cell->has_premises == 0) continue;
        target = map.cell_at(cell->premises.link_x, cell->premises.link_y);
        if (target == nullptr || target->kind < 1 || target->kind > 10) continue;
      }
      // Drawn only for throws that pass the tests above, so moving a test changes the sequence for
      // everything generated later. The draw picks the side tried first; the others follow
      // cyclically.
      const std::uint32_t k0 = rng.next() & 3u;  // bits 16 and 17 of the state the draw leaves
      bool found = false;
      for (std::uint32_t s = 0; s < 4 && !found; ++s) {
        const int side = static_cast<int>((k0 + s) & 3u);
        // A side counts if it has a door and the neighbouring cell on that side has pavement.
        if (graphic_door_sides(target->location)[static_cast<std::size_t>(side)] == PavementSystem::kNoDoor) continue;
        static constexpr std::array<std::array<int, 2>, 4> kStep = {{{-1, 0}, {0, 1}, {0, -1}, {1, 0}}};
        const std::int64_t nx = static_cast<std::int64_t>(target->x) + kStep[static_cast<std::size_t>(side)][0];
        const std::int64_t ny = static_cast<std::int64_t>(target->y) + kStep[static_cast<std::size_t>(side)][1];
        if (nx < 0 || ny < 0) continue;
        const Cell* next = map.cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
        found = next != nullptr && has_pavement(*next);
      }
      if (!found) continue;
      sx = x;
      sy = y;
      // The free-cell search accepts only masters, so a throw on another part of a site starts
      // from its master.
      if ((cell->kind == 3 || cell->kind == 9) && !master(*cell)) {
        sx = cell->anchor_x;
        sy = cell->anchor_y;
      }
      return true;
    }
    // Widening further cannot reach new cells once the square covers the
    // map both ways.
    if (2 * R > W5 && 2 * R > H5) return false;
    R += 5;
  }
}

// Adds 2 to the gang's presence in the block, stopping at 255. A block has slots for gangs 0 to 3,
// so others are ignored. Placement calls this for the site and for the host, which share a block,
// so the block gains 4.
void add_hold(CellMap& map, const Cell& c, int o) {
  if (o > 3) return;
  if (std::uint8_t* h = map.presence_at(c.x / 5u, c.y / 5u)) {
    h[o] = static_cast<std::uint8_t>(std::min(255, h[o] + 2));
  }
}

// Gives 255 when either table is absent. Otherwise the crime value c is scaled by the site's
// suspicion entry: with c = 30, entry 0 or a site that does not qualify gives 120, 1 gives 60, 2
// gives 30 and anything else 0.
std::uint8_t protection_value(const NewWorld& w, const Cell& site) {
  if (w.crime == nullptr || w.suspicion == nullptr) return 255;
  const std::int32_t c = w.crime->size() > 44 ? static_cast<std::uint8_t>((*w.crime)[44].values[3]) : 0;
  std::int32_t v = 0;
  bool qualifies = false;
  if (site.kind == 3 && site.owner_aux == 0 && site.business_row < w.suspicion->rows.size()) {
    qualifies = true;
    v = w.suspicion->at(site.business_row, 10);
  }
  std::int32_t p = 4 * c;
  if (qualifies && v != 0) p = v == 1 ? 2 * c : (v == 2 ? c : 0);
  return static_cast<std::uint8_t>(p);
}

// Requires o to be 0 to 3, which the caller checks. The scan runs column by column and draws once
// for each accepted cell within 10 blocks, so swapping the loops would hand the rolls to different
// cells.
void seed_influence(NewWorld& w, int o, std::int64_t hq_x, std::int64_t hq_y) {
  CellMap& map = w.city().map;
  const std::int64_t W5 = map.width_cells();
  const std::int64_t H5 = map.height_cells();
  for (std::int64_t x = 0; x < W5; ++x)
    for (std::int64_t y = 0; y < H5; ++y) {
      Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c == nullptr || !master(*c) || c->kind < 1 || c->kind > 10) continue;
      if (c->independent == 0 || c->has_premises != 0) continue;
      const std::int64_t dy = 96 * (y - hq_y);
      const std::int64_t dx = 96 * (x - hq_x);
      // 480 is five cells of 96, so d is the distance in whole blocks: 7 cells along one axis give
      // 672 / 480 = 1.
      const std::int64_t d = isqrt(dy * dy + dx * dx) / 480;
      const auto so = static_cast<std::size_t>(o);
      if (d <= 10) {
        const std::uint32_t r = w.builder.detail_rng.next();
        const std::int32_t infl = static_cast<std::int32_t>(r % static_cast<std::uint32_t>(kInfluenceSpread[d]));
        c->influence[so] = static_cast<std::uint8_t>(infl);
        c->resentment[so] = static_cast<std::uint8_t>(std::min(255, infl + kResentmentBase[d]));
      } else {
        // Nearer cells are overwritten, but here the influence already present is raised: d = 20
        // adds 40, up to 255.
        c->influence[so] = static_cast<std::uint8_t>(std::min<std::int64_t>(255, c->influence[so] + 2 * d));
      }
    }
}

}  // namespace

// Gangs are placed in index order, and each sees the changes made for those before it. A gang for
// which no site is found is skipped and its headquarters fields are left alone.
void place_headquarters(NewWorld& w) {
  CellMap& map = w.city().map;
  const std::int64_t W = w.builder.width;
  const std::int64_t H = w.builder.height;
  const std::int64_t W5 = map.width_cells();
  const std::int64_t H5 = map.height_cells();

  std::vector<std::uint8_t> eligible(static_cast<std::size_t>(W * H), 0);
  for (std::size_t i = 0; i < eligible.size(); ++i) {
    const std::int32_t kind = map.block_kind_at(i);
    const std::uint8_t lv = w.builder.blocks[i].land_value;
    // Indexed by block. Both the block kind and the land value must fit, and each group of kinds
    // has its own value range.
    eligible[i] = ((kind >= 0 && kind <= 3 && lv >= 49 && lv <= 62) || (kind >= 15 && kind <= 18 && lv >= 81 && lv <= 94))
                      ? 1
                      : 0;
  }

  for (int o = 0; o < w.gang_count; ++o) {
    GangRecord& gang = w.city().gangs[static_cast<std::size_t>(o)];
    // The mask also brings negative differences into 0 to 3: o = 0 with rotation 3 gives -3, which
    // becomes 1, the upper right quarter. Four consecutive gangs therefore get four different
    // quarters, and a fifth repeats the first.
    const std::uint32_t k = static_cast<std::uint32_t>(o - static_cast<int>(w.quarter_rotation)) & 3u;
    Quarter q;
    q.x0 = (k == 1 || k == 3) ? static_cast<int>(W / 2) : 0;
    q.y0 = (k == 2 || k == 3) ? static_cast<int>(H / 2) : 0;
    // Both halves use the rounded-down size, so with an odd width the last block column lies in no
    // quarter.
    q.x1 = q.x0 + static_cast<int>(W / 2);
    q.y1 = q.y0 + static_cast<int>(H / 2);

    std::int64_t sum_x = 0, sum_y = 0, count = 0;
    for (std::int64_t x = q.x0 * 5; x < q.x1 * 5; ++x)
      for (std::int64_t y = q.y0 * 5; y < q.y1 * 5; ++y) {
        const Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (c == nullptr) continue;
        bool counts = false;
        if (c->kind == 3) {
          // A cell that is not a master takes its business row from its master; 128 matches none
          // of the rows below and covers a missing one. Every cell of a site is counted, so larger
          // sites pull the average harder.
          const Cell* anchor = master(*c) ? c : map.cell_at(c->anchor_x, c->anchor_y);
          const std::uint8_t t = anchor != nullptr ? anchor->business_row : 128;
          counts = t == 57 || t == 91 || t == 124;
        } else if (c->kind == 8) {
          counts = c->sub_kind == 2;
        }
        if (counts) {
          sum_x += x;
          sum_y += y;
          ++count;
        }
      }
    // With nothing to average, the point lies just past the lower right corner, and the search
    // works inward from there.
    const std::int64_t cx = count > 0 ? sum_x / count : W5;
    const std::int64_t cy = count > 0 ? sum_y / count : H5;

    std::int64_t sx = cx, sy = cy;
    if (w.params.opponents_ai >= 1 && w.params.opponents_ai <= 3) {
      if (!random_start(w, cx, cy, sx, sy)) {
        sx = cx;
        sy = cy;
      }
    }

    // Made anew for each gang, so cells one gang passed over are open to the next.
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(W5 * H5), 0);
    const FreeCellSearch search{&map, &visited, W5, H5};
    std::int32_t x = 0, y = 0;
    if (!new_world_find_free_cell(search, sx, sy, x, y)) continue;
    Cell* site = nullptr;
    std::uint8_t value = 0;
    Cell* first = nullptr;
    // Each search starts from the last cell found, not from the original start, so the walk drifts
    // across the map. Marking the cell first guarantees progress and an end. Cells outside the
    // quarter are walked through but never chosen.
    for (;;) {
      visited[static_cast<std::size_t>(y * W5 + x)] = 1;
      Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (q.holds(x, y)) {
        if (first == nullptr) first = c;
        value = headquarters_value(w, eligible, *c);
        if (value != 0) {
          site = c;
          break;
        }
      }
      if (!new_world_find_free_cell(search, x, y, x, y)) {
        // Once no free cell is left, the first one met inside the quarter is taken, without regard
        // to eligibility or income.
        if (first != nullptr) {
          site = first;
          value = first->kind == 9 ? 85 : 118;
        }
        break;
      }
    }
    if (site == nullptr) continue;

    if (w.params.before_v88) {
      site->business_row = value;
    } else {
      site->business_param = value;  // the headquarters value
    }
    site->owner_gang = static_cast<std::int8_t>(o);
    site->protection_level = 2;
    site->independent = 1;
    site->protector_gang = static_cast<std::uint8_t>(o);
    add_hold(map, *site, o);

    const std::uint32_t bx = site->x / 5u;
    const std::uint32_t by = site->y / 5u;
    Cell* centre = map.cell_at(bx * 5 + 2, by * 5 + 2);
    // The premises go on the block centre if it is still of kind 1, otherwise on the site itself.
    Cell* host = site;
    if (centre != nullptr && centre->kind == 1) {
      host = centre;
      host->kind = 2;
      host->part_kind = 2;
      host->site_class = 3;
    }
    const std::uint32_t r1 = w.builder.detail_rng.next();
    // Reads the site after the writes above, so with before_v88 set the row it looks up is the
    // headquarters value.
    const std::uint8_t protection = protection_value(w, *site);
    Premises& pr = host->premises;
    pr = Premises{};
    pr.type = 10;
    // Ranges from 80 to 120.
    pr.pct = static_cast<std::uint8_t>(80 + r1 % 41);
    pr.grade = 8;
    pr.setup_state = 0;
    pr.claim_code = protection;
    // Leads from the host back to the site; random_start follows this link when a throw hits a
    // block centre.
    pr.link_x = site->x;
    pr.link_y = site->y;
    pr.owner_gang = static_cast<std::int8_t>(o);
    if (host->has_premises == 0) host->has_premises = 1;
    host->protector_gang = static_cast<std::uint8_t>(o);
    host->protection_level = 2;
    add_hold(map, *host, o);

    // The gang stores the middle of the block, not the site: block column 7 gives 7 * 5 + 2 = 37.
    // Influence is measured from this point too.
    gang.hq_x = gang.home_x = static_cast<std::int32_t>(bx * 5 + 2);
    gang.hq_y = gang.home_y = static_cast<std::int32_t>(by * 5 + 2);
    gang.hq_cell_x = static_cast<std::int16_t>(gang.hq_x);
    gang.hq_cell_y = static_cast<std::int16_t>(gang.hq_y);

    if (o <= 3) seed_influence(w, o, gang.hq_x, gang.hq_y);
  }
}

}  // namespace vyr::core
