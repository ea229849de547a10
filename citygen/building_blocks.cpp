// Blocks of buildings: single-cell shops chosen from the business types,
// buildings of several cells around an anchor, civic buildings, lots, yards
// and filler houses. They choose and count business types in the digest.
#include <algorithm>
#include <array>

#include "citygen/city_builder.h"

namespace vyr::core {


namespace {

// Never chosen as a shop business; 102 is the landmark block's fallback.
bool never_a_shop(int t) { return t == 31 || t == 67 || t == 102; }

constexpr int kLandmarkFallbackType = 102;
constexpr int kHouseType = 170;

}  // namespace

// The result is used as a number, not just a label: build_business_block adds it to 156 for the
// count, uses it as a graphic offset and sub-kind, and indexes its side table with it. Kinds
// without an entry give -1, which makes that builder return before it touches the block.
int CityBuilder::kind_index(int kind) {
  switch (kind) {
    case 6: return 8;
    case 38: return 10;
    case 42: return 0;
    case 43: return 5;
    case 44: return 7;
    case 45: return 2;
    case 46: return 4;
    case 47: return 12;
    case 48: return 6;
    case 51: return 1;
    case 52: return 9;
    case 54: return 3;
    case 57: return 11;
    default: return -1;
  }
}

// Tries the types of group 0 in a circle from a random start, so low numbers are not favoured.
// With starts 10, n 5 and f 3 the order is 13, 14, 10, 11, 12. Returns -1 when both passes find
// nothing; a null used list excludes nothing.
int CityBuilder::choose_shop_type(int bx, int by, const std::vector<int>* used) {
  const int n = digest.counts[0];
  const int s = digest.starts[0];
  // Guards the modulo below, and returns before the draw, so an empty group leaves detail_rng
  // where it was.
  if (n <= 0) return -1;
  const int f = static_cast<int>(detail_rng.next() % static_cast<std::uint32_t>(n));
  const int lv = block_at(bx, by).land_value;
  auto skipped = [&](int t) {
    // The validity test comes before any use of site_rows, which both passes index with the type.
    return never_a_shop(t) || !digest.valid_type(t) ||
           (used != nullptr && std::find(used->begin(), used->end(), t) != used->end());
  };
  for (int j = 0; j < n; ++j) {
    const int t = s + (f + j) % n;
    if (skipped(t)) continue;
    const EconomyModel::SiteRow& b = digest.site_rows[static_cast<std::size_t>(t)];
    if (!digest.full(t) && lv >= b.lowest_level && lv <= b.highest_level && b.shape <= 1) return t;
  }
  // The second pass drops the land value and fullness tests and accepts a type whose saturation is
  // 0, still keeping the shape limit and the exclusions.
  for (int j = 0; j < n; ++j) {
    const int t = s + (f + j) % n;
    if (skipped(t)) continue;
    const EconomyModel::SiteRow& b = digest.site_rows[static_cast<std::size_t>(t)];
    if (b.saturation == 0 && b.shape <= 1) return t;
  }
  return -1;
}

void CityBuilder::make_business_anchor(Cell& cell, int type, int kind, int role) {
  reset_cell(cell);
  cell.kind = static_cast<std::uint8_t>(kind);
  cell.part_kind = static_cast<std::uint8_t>(kind);
  cell.site_class = static_cast<std::uint8_t>(role);
  // Stored in one byte, so a type must lie in 0 to 255 to be read back unchanged;
  // build_mixed_block later compares this field with its candidates.
  cell.business_row = static_cast<std::uint8_t>(type);
  cell.independent = 1;
  cell.standing = 8;
  cell.business_param = static_cast<std::uint8_t>(80 + detail_rng.next() % 41);
  // Drawn before the validity test, so an invalid type uses up as many random numbers as a valid
  // one.
  const std::uint32_t r = detail_rng.next();
  if (digest.valid_type(type)) {
    const EconomyModel::SiteRow& b = digest.site_rows[static_cast<std::size_t>(type)];
    // The reserve is 10 to 90 percent of the base capacity. When r % 81 is 40 and the base is
    // 2000, it is 50 * 2000 / 100 = 1000. The 64-bit product keeps a large base from overflowing
    // before the division.
    cell.reserve = static_cast<std::int32_t>(static_cast<std::int64_t>(10 + r % 81) * b.capacity_base / 100);
    cell.site_base = static_cast<std::uint32_t>(b.base_value);
    digest.count_placement(type);
  }
}

void CityBuilder::lot_with_location(int bx, int by, int cx, int cy, int sub, int group, int offset, int floors,
                                    int flip) {
  make_lot_cell(bx, by, cx, cy);
  Cell& c = cell_of(bx, by, cx, cy);
  // A negative sub leaves the sub-kind as make_lot_cell set it.
  if (sub >= 0) c.sub_kind = static_cast<std::uint8_t>(sub);
  place_location(c, group, offset, floors, flip);
}

void CityBuilder::build_shop_block(int bx, int by) {
  const std::uint32_t r = detail_rng.next() % 3;
  // The draw decides between 15, 17 and 18, whichever of them was asked for. 16 is left out
  // because it belongs to build_landmark_block.
  block_at(bx, by).kind = r == 0 ? 15 : (r == 1 ? 17 : 18);
  build_block_ring(bx, by);
  // Collects the types placed so far, so no business appears twice in one block. Once
  // choose_shop_type returns -1, a further draw picks between a kind-12 cell and a plain one.
  std::vector<int> used;
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      if (cx == 2 && cy == 2) {
        make_centre_cell(bx, by, cx, cy);
        continue;
      }
      const int t = choose_shop_type(bx, by, &used);
      if (t >= 0) {
        used.push_back(t);
        Cell& c = cell_of(bx, by, cx, cy);
        make_business_anchor(c, t, 3, 4);
        place_location(c, 3, t, 2, 2);
      } else if ((detail_rng.next() & 1u) == 1) {
        Cell& c = cell_of(bx, by, cx, cy);
        reset_cell(c);
        c.kind = 12;
        c.part_kind = 12;
        c.site_class = 10;
        set_cell_tile(c, 306);
      } else {
        reset_block_cell(bx, by, cx, cy, 41, 59, 0);
      }
    }
}

void CityBuilder::build_landmark_block(int bx, int by) {
  block_at(bx, by).kind = 16;
  build_block_ring(bx, by);
  // No used list is needed, as this block holds a single business, at cx 2, cy 1.
  int t = choose_shop_type(bx, by, nullptr);
  if (t < 0) t = kLandmarkFallbackType;
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      if (cx == 2 && cy == 1) {
        Cell& c = cell_of(bx, by, cx, cy);
        make_business_anchor(c, t, 3, 4);
        place_location(c, 3, t, 2, 2);
      } else if (cx == 2 && cy == 2) {
        make_centre_cell(bx, by, cx, cy);
      } else {
        make_civic6_cell(bx, by, cx, cy);
      }
    }
}

void CityBuilder::build_civic_block(int bx, int by, int kind, int type) {
  block_at(bx, by).kind = kind;
  build_block_ring(bx, by);
  // The default 24 serves types 139 and 124, which build_block passes for kinds 7 and 9. The
  // number is used for the four corner cells; the other outer cells show the type's own graphic.
  int corner = 24;
  switch (type) {
    case 31: corner = 2; break;
    case 67: corner = 0; break;
    case 68: corner = 5; break;
    case 142: corner = 22; break;
    default: break;
  }
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      Cell& c = cell_of(bx, by, cx, cy);
      if (cx == 2 && cy == 2) {
        make_centre_cell(bx, by, cx, cy);
      } else if (cx == 2 && cy == 3) {
        make_business_anchor(c, type, 3, 4);
        place_location(c, 3, type, 2, 2);
      } else {
        // 2, 3 are the coordinates of the anchor cell tested just above. The two must change
        // together, or the parts would point at a cell that is not the anchor.
        make_part_cell(bx, by, cx, cy, 2, 3, 3);
        const bool corner_cell = cx != 2 && cy != 2;
        if (corner_cell)
          place_location(c, 11, corner, 2, 2);
        else
          place_location(c, 3, type, 2, 2);
      }
    }
}

void CityBuilder::build_building_cluster(int bx, int by, int type, int mode) {
  // Drawn in mode 9 as well, where the anchor stays at 1, 2 and the value is ignored.
  // build_rail_block relies on that fixed position. In other modes the low two bits pick one of
  // the four corners.
  const std::uint32_t r = detail_rng.next();
  int ax = 1, ay = 2;
  if (mode != 9) {
    constexpr std::array<std::array<int, 2>, 4> kCorners{{{1, 1}, {3, 1}, {1, 3}, {3, 3}}};
    ax = kCorners[r & 3u][0];
    ay = kCorners[r & 3u][1];
  }
  const int anchor_level = mode == 9 ? 8 : 4;
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      Cell& c = cell_of(bx, by, cx, cy);
      const bool is_anchor = cx == ax && cy == ay;
      if (!is_anchor && cx == 2 && cy == 2) {
        make_centre_cell(bx, by, cx, cy);
        continue;
      }
      if (is_anchor)
        make_business_anchor(c, type, mode, anchor_level);
      else
        make_part_cell(bx, by, cx, cy, ax, ay, mode);
      if (mode == 9)
        place_location(c, 9, static_cast<int>(detail_rng.next() & 3u), 2, 2);
      else if (cx == ax || cy == ay)
        place_location(c, 3, type, 2, 2);
      else
        place_location(c, 11, 22 + static_cast<int>(detail_rng.next() & 3u), 2, 2);
    }
}

void CityBuilder::build_mixed_block(int bx, int by) {
  // Both values are ignored, but the draws still count: removing them would shift every later
  // choice taken from detail_rng.
  detail_rng.next();
  detail_rng.next();
  build_block_ring(bx, by);
  const int lv = block_at(bx, by).land_value;
  const int first = digest.starts[1];
  const int last = first + digest.counts[1];
  std::vector<int> candidates;
  for (int t = first; t < last; ++t) {
    if (!digest.valid_type(t)) continue;
    const EconomyModel::SiteRow& b = digest.site_rows[static_cast<std::size_t>(t)];
    if (!digest.full(t) && lv >= b.lowest_level && lv <= b.highest_level) candidates.push_back(t);
  }
  // With no regular candidate, types without demand are tried, provided band_high is at least 64
  // above saturation. A saturation of 100 needs a band_high of 164 or more. Fullness is not tested
  // here, but the land value limits still hold.
  if (candidates.empty()) {
    for (int t = first; t < last; ++t) {
      if (!digest.valid_type(t)) continue;
      const EconomyModel::SiteRow& b = digest.site_rows[static_cast<std::size_t>(t)];
      if (b.demand == 0 && static_cast<std::int64_t>(b.band_high) >= static_cast<std::int64_t>(b.saturation) + 64 &&
          lv >= b.lowest_level && lv <= b.highest_level)
        candidates.push_back(t);
    }
  }
  if (candidates.empty()) {
    // This early exit keeps kind 10, and skips the draw at the end that would give the block a
    // kind from 11 to 14.
    block_at(bx, by).kind = 10;
    build_random_block(bx, by);
    return;
  }
  // Each business type already standing in the surrounding blocks removes
  // one candidate.
  for (int y = by - 1; y <= by + 1; ++y)
    for (int x = bx - 1; x <= bx + 1; ++x) {
      if (!inside(x, y)) continue;
      for (int cy = 1; cy <= 3; ++cy)
        for (int cx = 1; cx <= 3; ++cx) {
          const Cell& c = cell_of(x, y, cx, cy);
          if (c.kind != 3) continue;
          int t = c.business_row;
          // A part cell is identified through its anchor, which may stand in another cell; if the
          // anchor position is off the map the cell is passed over. Candidates hold each type
          // once, so the remaining cells of the same building find nothing more to erase.
          if (c.has_anchor()) {
            const Cell* a = map_cell(c.anchor_x, c.anchor_y);
            if (a == nullptr) continue;
            t = a->business_row;
          }
          const auto it = std::find(candidates.begin(), candidates.end(), t);
          if (it != candidates.end()) candidates.erase(it);
        }
    }
  // When the neighbours have used up the candidates the block gets a yard, yet it still receives a
  // kind from 11 to 14 below, unlike the earlier exit.
  if (candidates.empty()) {
    build_random_block(bx, by);
  } else {
    const std::uint32_t r = detail_rng.next();
    build_building_cluster(bx, by, candidates[r % candidates.size()], 3);
  }
  // Written last and by draw, so the kind from 11 to 14 that was requested has no influence on the
  // one stored.
  block_at(bx, by).kind = 11 + static_cast<int>(detail_rng.next() & 3u);
}

void CityBuilder::build_business_block(int bx, int by, int kind) {
  const int i = kind_index(kind);
  if (i < 0) return;
  // Indexed by i. Entry 8 is -1 because that index has its own branch below, and entry 10 because
  // build_block sends kind 38 to build_block_38 instead.
  static constexpr std::array<int, 14> kSideOffsets{10, 16, 31, 15, 3, 14, 32, 11, -1, 33, -1, 8, 34, 35};
  block_at(bx, by).kind = kind;
  build_block_ring(bx, by);
  digest.count_placement(156 + i);
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      int group = 8, offset = i;
      const bool side = cx != 2;
      // Kind 6: the top row is civic cells, and the main graphic stands at 1, 3 alone. The rest of
      // the right column gets offset 23, and cells 1, 2, 2, 2 and 2, 3 get 25.
      if (i == 8) {
        if (cy == 1) {
          make_civic6_cell(bx, by, cx, cy);
          continue;
        }
        if (cy == 3 && cx == 1) {
          group = 8;
          offset = 8;
        } else {
          group = 11;
          offset = cx == 3 ? 23 : 25;
        }
      } else if (i == 4) {
        // Here both side columns take the side graphic in all three rows. The later branches leave
        // the middle row to the main graphic and use the side one at the four corners.
        if (side) {
          group = 11;
          offset = 3;
        }
      } else if (i == 5) {
        if (side && cy != 2) {
          group = 11;
          offset = 14;
        }
      } else if (side && cy != 2) {
        group = 11;
        offset = kSideOffsets[static_cast<std::size_t>(i)];
      }
      lot_with_location(bx, by, cx, cy, i, group, offset, 2, 2);
    }
  city.pois.push_back({kind, bx, by});
}

void CityBuilder::build_plaza_block(int bx, int by) {
  block_at(bx, by).kind = 56;
  build_block_ring(bx, by);
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      make_civic7_cell(bx, by, cx, cy);
      Cell& c = cell_of(bx, by, cx, cy);
      c.sub_kind = 2;
      if (cx == 2 && cy == 2)
        set_cell_tile(c, 246);
      else
        place_location(c, 7, 2, 2, 2);
    }
  // Counted once for the whole block, after the nine cells, and not per cell.
  digest.count_placement(155);
  city.pois.push_back({56, bx, by});
}

// Rows 1..3 of a lot block or a yard: three lots across the top, then a
// two-by-two yard of fixed graphics beside two more lots, its side by one
// draw. Lots are kind-8 cells with sub-kind 13 in a lot block, kind-6 cells
// in a yard.
void CityBuilder::yard_layout(int bx, int by, bool lots) {
  const bool left_yard = (detail_rng.next() & 1u) == 1;
  auto lot = [&](int cx, int cy, int group, int offset) {
    if (lots) {
      lot_with_location(bx, by, cx, cy, 13, group, offset, 1, 0);
    } else {
      make_civic6_cell(bx, by, cx, cy);
      place_location(cell_of(bx, by, cx, cy), group, offset, 1, 0);
    }
  };
  // Both branches end with one fixed graphic. The lot version sets it through set_cell_tile, while
  // the yard version writes layer, level and location itself, keeping the layer and level lists at
  // one entry each.
  auto fixed = [&](int cx, int cy, int graphic) {
    Cell& c = cell_of(bx, by, cx, cy);
    if (lots) {
      make_lot_cell(bx, by, cx, cy);
      c.sub_kind = 13;
      set_cell_tile(c, graphic);
    } else {
      make_civic6_cell(bx, by, cx, cy);
      c.layers.assign(1, static_cast<std::uint16_t>(graphic));
      c.layer_levels.assign(1, 0);
      c.location = static_cast<std::uint16_t>(graphic);
    }
  };
  lot(1, 1, 11, 25);
  lot(2, 1, 11, 25);
  lot(3, 1, 8, 13);
  // The fixed square covers columns 1 and 2 or columns 2 and 3 of the lower two rows, and the
  // column left over takes the two lots. Either way the nine cells are all filled.
  if (left_yard) {
    fixed(1, 2, 79);
    fixed(2, 2, 78);
    lot(3, 2, 11, 25);
    fixed(1, 3, 76);
    fixed(2, 3, 77);
    lot(3, 3, 11, 25);
  } else {
    lot(1, 2, 11, 25);
    fixed(2, 2, 78);
    fixed(3, 2, 79);
    lot(1, 3, 11, 25);
    fixed(2, 3, 76);
    fixed(3, 3, 77);
  }
}

void CityBuilder::build_block_8(int bx, int by) {
  block_at(bx, by).kind = 8;
  build_block_ring(bx, by);
  yard_layout(bx, by, true);
  digest.count_placement(169);
}

void CityBuilder::build_random_block(int bx, int by) {
  yard_layout(bx, by, false);
  const int g4 = digest.starts[4];
  // Each yard lowers the saturation of the first type in group 4 by 512, so repeated calls add up.
  // The count is checked first, since an empty group has no first type.
  if (digest.counts[4] > 0 && digest.valid_type(g4)) digest.site_rows[static_cast<std::size_t>(g4)].saturation -= 512;
}

void CityBuilder::build_block_variant(int bx, int by, int flag) {
  build_block_ring(bx, by);
  Block& b = block_at(bx, by);
  // The cluster needs both a non-zero flag and a land value of at most 66; then the kind is 1 to
  // 3. In all other cases the block becomes kind 0.
  if (b.land_value <= 66 && flag != 0) {
    b.kind = 1 + static_cast<int>(detail_rng.next() % 3);
    build_building_cluster(bx, by, kHouseType, 9);
    return;
  }
  b.kind = 0;
  // One draw settles two things: bit 0 picks the strip's column and bit 1 the top row. A value of
  // 2 puts the strip in column 3 and gives the other top cells graphic 56; with bit 1 clear each
  // of them draws its own from 60 to 63.
  const std::uint32_t r = detail_rng.next();
  const int strip = (r & 1u) ? 1 : 3;
  const bool plain_top = (r & 2u) != 0;
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      if (cx == strip) {
        Cell& c = cell_of(bx, by, cx, cy);
        reset_cell(c);
        c.kind = 10;
        c.part_kind = 10;
        c.site_class = 9;
        c.independent = 1;
        const int g = 268 + static_cast<int>(detail_rng.next() & 1u);
        c.layers.assign(1, static_cast<std::uint16_t>(g));
        c.layer_levels.assign(1, 0);
        c.location = static_cast<std::uint16_t>(g);
        pick_cell_variants(c);
      } else if (cy == 1) {
        const int g = plain_top ? 56 : 60 + static_cast<int>(detail_rng.next() & 3u);
        reset_block_cell(bx, by, cx, cy, g, g, 0);
      } else if (cy == 3) {
        reset_block_cell(bx, by, cx, cy, 58, 58, 0);
      } else {
        reset_block_cell(bx, by, cx, cy, 41, 59, 0);
      }
    }
  if ((detail_rng.next() & 1u) == 0) add_prop(bx, by, 1, 4, 3, 26);
}

}  // namespace vyr::core
