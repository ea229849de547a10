// The election campaign: the polls of the candidates from the city map.

#include "core/law/campaign.h"

#include <algorithm>

#include "core/movement/city_divide.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Turns the city map into election polls, counted in blocks and given as percentages.
// update_campaign builds one grid per gang of the blocks where it has presence, then counts the
// blocks no gang covers and that may vote. With two candidates the gangs' blocks are split by the
// first one's attitude to each gang. With more, free institutions are handed out first, the first
// two candidates share the uncovered blocks, and gangs in the race are scored by
// tally_gang_blocks. That tally also raises hostility bytes in the gang records, so running the
// polls changes the world.
constexpr std::uint8_t kRoadRowMarker = '%';
constexpr std::uint8_t kRoadColumnMarker = '&';

bool never_votes(std::int32_t kind) { return (kind >= 25 && kind <= 33) || (kind >= 62 && kind <= 67); }

bool special_block(std::int32_t kind) {
  return kind == 4 || kind == 7 || kind == 9 || (kind >= 11 && kind <= 14);
}

// A cell that belongs to a larger building defers to its anchor cell, where ownership is read. An
// anchor off the map falls back to the cell itself, and null stays null.
const Cell* anchor_of(const CellMap& map, const Cell* c) {
  if (c == nullptr || !c->has_anchor()) return c;
  const Cell* a = map.cell_at(c->anchor_x, c->anchor_y);
  return a != nullptr ? a : c;
}

std::uint8_t raise_to(std::uint8_t value, std::uint8_t floor) { return std::max(value, floor); }

constexpr std::uint8_t kTeamstersType = 13;
constexpr std::uint16_t kUnionHallLocation = 113;

}  // namespace

std::array<std::int64_t, 4> union_weights(const World& world, const CellMap& map, std::size_t gang_count) {
  std::array<std::int64_t, 4> weight{};
  for (std::size_t g = 0; g < std::min<std::size_t>(gang_count, 4); ++g) {
    // A gang outside the race keeps weight 0 and so gets no share of the free institutions.
    if (world.city_hall.in_race[g] == 0) continue;
    for (const Cell& cell : map.cells) {
      if (cell.has_premises == 0 || cell.premises.type != kTeamstersType ||
          cell.premises.owner_gang != static_cast<int>(g)) {
        continue;
      }
      // One owned premises of the right type gives 1, and the search goes on, since a later one
      // linked to the union hall lifts the weight to 3. Several premises do not add up.
      weight[g] = 1;
      const Cell* hall = anchor_of(map, map.cell_at(cell.premises.link_x, cell.premises.link_y));
      if (hall != nullptr && business_use_code(*hall) && hall->location == kUnionHallLocation) {
        weight[g] = 3;
        break;
      }
    }
  }
  return weight;
}

void hand_out_free_institutions(const World& world, const CellMap& map, std::vector<ByteGrid>& grids) {
  std::vector<std::uint8_t> pool(map.block_count(), 0);
  std::int64_t free_blocks = 0;
  for (std::size_t b = 0; b < pool.size(); ++b) {
    const std::int32_t kind = map.block_kind_at(b);
    // Only block kinds 11 to 14 can be handed out, and the cell at offset 1,1 speaks for the whole
    // block.
    if (kind < 11 || kind > 14) continue;
    const auto bx = static_cast<std::uint32_t>(b % map.blocks_w);
    const auto by = static_cast<std::uint32_t>(b / map.blocks_w);
    const Cell* c = map.cell_at(bx * kBlockCells + 1, by * kBlockCells + 1);
    if (c == nullptr || c->has_anchor()) continue;
    if (c->has_premises != 0 && c->premises.owner_gang >= 0) continue;
    // The block must be in use yet have neither owner nor manager; otherwise it is not free to
    // give away.
    if (c->owner_gang >= 0 || c->manager_id != 0 || !c->is_occupied()) continue;
    pool[b] = 1;
    ++free_blocks;
  }
  const std::array<std::int64_t, 4> weight = union_weights(world, map, grids.size());
  const std::int64_t total = weight[0] + weight[1] + weight[2] + weight[3];
  // With no weight at all nothing is handed out, which also keeps the division below from dividing
  // by zero.
  if (total <= 0) return;
  for (std::size_t g = 0; g < grids.size() && g < 4; ++g) {
    // Shares round down: 10 free blocks with weights 3 and 1 give 7 and 2, and one block goes to
    // nobody.
    std::int64_t share = free_blocks * weight[g] / total;
    for (std::size_t b = 0; b < pool.size() && share > 0; ++b) {  // rows outer, columns inner
      if (pool[b] == 0 || b >= grids[g].bytes.size()) continue;
      // Taking the block out of the pool keeps a later gang from getting it too; lower gang
      // numbers therefore pick first.
      pool[b] = 0;
      grids[g].bytes[b] = 1;
      --share;
    }
  }
}

void CellMap::drop_non_voting_blocks(ByteGrid& grid) const {
  const std::size_t n = std::min(grid.bytes.size(), block_count());
  for (std::size_t b = 0; b < n; ++b) {
    // Bytes are only ever cleared in this method, so a block struck out by one step cannot be
    // brought back by another.
    if (block_kind_at(b) == 0) grid.bytes[b] = 0;
  }
  const std::uint32_t w = width_cells();
  const std::uint32_t h = blocks_h * kBlockCells;
  std::vector<std::uint32_t> rows(h, 0), columns(w, 0);
  for (const Cell& c : cells) {
    if (c.kind != 0 || c.x >= w || c.y >= h) continue;
    if (c.shape == kRoadRowMarker) ++rows[c.y];
    if (c.shape == kRoadColumnMarker) ++columns[c.x];
  }
  auto clear = [&](std::uint32_t bx, std::uint32_t by) {
    const std::size_t b = static_cast<std::size_t>(by) * blocks_w + bx;
    if (b < grid.bytes.size()) grid.bytes[b] = 0;
  };
  for (std::uint32_t y = 0; y < h; ++y) {
    // A cell row counts as a road once a quarter of its cells carry the marker: 20 of 80 are
    // enough. The whole row of blocks around it then loses its vote, and columns are treated
    // alike.
    if (rows[y] * 4 < w) continue;
    for (std::uint32_t bx = 0; bx < blocks_w; ++bx) clear(bx, y / kBlockCells);
  }
  for (std::uint32_t x = 0; x < w; ++x) {
    if (columns[x] * 4 < h) continue;
    for (std::uint32_t by = 0; by < blocks_h; ++by) clear(x / kBlockCells, by);
  }
  // The band that splits the city does not vote: walk it from the first
  // column's band row, column by column, the row carried along.
  const CityDivide divide(*this);
  if (!divide.first_row.empty()) {
    std::int64_t row = divide.first_row[0];
    auto clear_at = [&](std::uint32_t bx) {
      // The walk may step off the grid and come back, so the row is tested at each use and not
      // clamped.
      if (row >= 0 && row < static_cast<std::int64_t>(blocks_h)) clear(bx, static_cast<std::uint32_t>(row));
    };
    for (std::uint32_t bx = 0; bx < blocks_w && bx < divide.has_band.size(); ++bx) {
      if (divide.has_band[bx] != 0) {
        const std::int32_t s = divide.height[bx];
        const std::int64_t step = s >= 0 ? 1 : -1;
        // The sign of the height gives the direction. From row 5 a height of 2 clears rows 5 and
        // 6, then row 7 after the loop, and the next column starts at 7.
        for (std::int32_t k = 0; k < (s >= 0 ? s : -s); ++k) {
          clear_at(bx);
          row += step;
        }
      }
      clear_at(bx);
    }
  }
  for (std::size_t b = 0; b < n; ++b) {
    if (never_votes(block_kind_at(b))) grid.bytes[b] = 0;
  }
}

std::int32_t count_uncovered_cells(const CellMap& map, const std::vector<ByteGrid>& gang_grids) {
  ByteGrid open(static_cast<std::int32_t>(map.blocks_w), static_cast<std::int32_t>(map.blocks_h));
  for (std::size_t b = 0; b < open.bytes.size(); ++b) {
    bool covered = false;
    // A grid too short to hold the block counts as not covering it.
    for (const ByteGrid& g : gang_grids) covered = covered || (b < g.bytes.size() && g.bytes[b] != 0);
    open.bytes[b] = covered ? 0 : 1;
  }
  map.drop_non_voting_blocks(open);
  // The result is a number of blocks, one byte apiece, taken after the non-voting ones are
  // dropped.
  return static_cast<std::int32_t>(std::count(open.bytes.begin(), open.bytes.end(), 1));
}

CellAllegiance cell_allegiance(const World& world, const Cell& cell) {
  CellAllegiance out;
  const Entity* m = world.entities.find(cell.manager_id);
  // A living manager with a gang outranks any owner. A dead or gangless one falls through to the
  // owner tests and, if there is no owner, still makes the cell occupied.
  if (m != nullptr && m->alive != 0 && m->gang >= 0) {
    out.code = CellAllegiance::kManaged;
    out.a = out.b = m->gang;
    out.person = cell.manager_id;
    return out;
  }
  int owner = cell.owner_gang;
  // The premises' owner is asked only when the cell itself names none.
  if (owner < 0 && cell.has_premises != 0) owner = cell.premises.owner_gang;
  if (owner >= 0 && owner <= 3) {
    out.code = CellAllegiance::kOwned;
    out.a = out.b = owner;
    return out;
  }
  if (cell.manager_id != 0 || cell.is_occupied()) out.code = CellAllegiance::kOccupied;
  return out;
}

int World::tally_gang_blocks(int g, std::vector<std::uint8_t>& coverage) {
  const CellMap* map = city_map();
  if (map == nullptr || g < 0 || g > 3) return 0;
  const auto gi = static_cast<std::size_t>(g);
  // Work goes on in a copy that replaces the caller's coverage at the end. Blocks can be lost but
  // not gained, since only those already covered are looked at.
  std::vector<std::uint8_t> kept = coverage;
  std::vector<std::uint8_t> contested(kept.size(), 0);
  std::int64_t contested_sum = 0;
  std::int64_t contested_count = 0;
  // Refers to what gang o holds against gang g. It indexes gangs directly, so o must be checked
  // against the size first.
  auto hostility = [&](int o) -> std::uint8_t& { return gangs[static_cast<std::size_t>(o)].hostility[gi]; };
  for (std::size_t b = 0; b < kept.size() && b < map->block_count(); ++b) {
    if (kept[b] == 0) continue;
    const std::uint32_t bx = static_cast<std::uint32_t>(b % map->blocks_w);
    const std::uint32_t by = static_cast<std::uint32_t>(b / map->blocks_w);
    if (special_block(map->block_kind_at(b))) {
      const Cell* c = anchor_of(*map, map->cell_at(bx * kBlockCells + 1, by * kBlockCells + 1));
      if (c == nullptr) continue;
      const CellAllegiance al = cell_allegiance(*this, *c);
      if (al.code == CellAllegiance::kOwned && static_cast<std::size_t>(al.a) < gangs.size()) {
        // A special block stays covered without any averaging; its owner's hostility is lifted to
        // at least 106.
        hostility(al.a) = raise_to(hostility(al.a), 106);
      }
      continue;
    }
    std::int64_t sum = 0;
    std::int64_t n = 0;
    for (std::uint32_t dy = 1; dy <= 3; ++dy) {
      for (std::uint32_t dx = 1; dx <= 3; ++dx) {
        const Cell* c = map->cell_at(bx * kBlockCells + dx, by * kBlockCells + dy);
        if (c == nullptr) continue;
        const CellAllegiance al = cell_allegiance(*this, *c);
        const bool free_standing = !c->has_anchor();
        bool counted = false;
        // Kind 2 counts unless it is merely occupied, while the other listed kinds count once, at
        // the cell without an anchor.
        if (c->kind == 2) counted = al.code != CellAllegiance::kOccupied;
        else if (c->kind == 3 || c->kind == 6 || c->kind == 7 || c->kind == 9 || c->kind == 8) counted = free_standing;
        if (!counted || al.code == CellAllegiance::kNone) continue;
        const bool own_rules = c->kind != 8;
        int k = c->influence[gi];
        int j = c->resentment[gi];
        if (al.code == CellAllegiance::kManaged) {
          // cell_allegiance reports a managed cell only after finding this same entity, so the
          // lookup cannot come back null.
          const Entity& m = *entities.find(al.person);
          k = m.like[gi];
          j = m.fear[gi];
          // A manager of the gang itself has his like set to 0, which pulls the average down and
          // helps to hold the block. Kind 8 is exempt from this rule and from the one for owned
          // cells.
          if (own_rules && m.gang == g) k = 0;
        } else if (al.code == CellAllegiance::kOwned && static_cast<std::size_t>(al.a) < gangs.size()) {
          k = hostility(al.a);
          const Entity* boss = al.a <= 3 ? entities.find(boss_ids[al.a]) : nullptr;
          j = boss != nullptr ? boss->fear[gi] : c->resentment[gi];
          if (own_rules && al.a == g) {
            k = 106;
            hostility(al.a) = raise_to(hostility(al.a), 106);
          }
        }
        // The scale is the usual 0 to 255, where high is bad for the gang: 106 against a fear of
        // 50 gives 156.
        sum += (k - j + 256) >> 1;
        ++n;
      }
    }
    // A block with nothing to judge stays covered.
    if (n == 0) continue;
    const std::int64_t v = sum / n;
    // An average of 164 or more loses the block, 64 to 163 makes it contested, and anything lower
    // keeps it outright.
    if (v >= 164) {
      kept[b] = 0;
    } else if (v >= 64) {
      kept[b] = 0;
      contested[b] = 1;
      contested_sum += v;
      ++contested_count;
    }
  }
  const std::int64_t c = contested_count == 0 ? 0 : contested_sum / contested_count;
  const std::int64_t marked = std::count(contested.begin(), contested.end(), 1);
  // Contested averages lie between 64 and 163, so the factor is a percentage from 1 to 100. With a
  // mean of 114 and 10 contested blocks, 50 * 10 / 100 = 5 are given back.
  std::int64_t keep = (164 - c) * marked / 100;
  // The kept share of the contested blocks is taken column by column.
  for (std::uint32_t bx = 0; bx < map->blocks_w; ++bx) {
    for (std::uint32_t by = 0; by < map->blocks_h; ++by) {
      const std::size_t b = static_cast<std::size_t>(by) * map->blocks_w + bx;
      if (b >= contested.size() || contested[b] == 0) continue;
      if (keep > 0) {
        --keep;
        kept[b] = 1;
      }
    }
  }
  coverage = std::move(kept);
  return static_cast<int>(std::count(coverage.begin(), coverage.end(), 1));
}

void World::update_campaign() {
  CityHall& h = city_hall;
  // Cleared before the early return, so fewer than two candidates or a missing map leave all polls
  // at zero.
  h.polls = {};
  const int candidates = count_election_candidates(h);
  const CellMap* map = city_map();
  if (candidates < 2 || map == nullptr) return;
  const std::size_t gang_count = std::min<std::size_t>(gangs.size(), 4);
  std::vector<ByteGrid> grids;
  for (std::size_t g = 0; g < gang_count; ++g) {
    ByteGrid grid(static_cast<std::int32_t>(map->blocks_w), static_cast<std::int32_t>(map->blocks_h));
    for (std::size_t b = 0; b < grid.bytes.size(); ++b) {
      const std::uint8_t* p = map->presence_at(static_cast<std::uint32_t>(b % map->blocks_w),
                                               static_cast<std::uint32_t>(b / map->blocks_w));
      grid.bytes[b] = p != nullptr && p[g] > 0 ? 1 : 0;
    }
    grids.push_back(std::move(grid));
  }
  // Candidate 1's and 2's attitude toward a gang.
  auto attitude = [&](std::uint32_t principal, bool incumbent, int g) -> std::int64_t {
    // The sitting mayor is judged by the city hall's bytes and not by a person's record; this
    // applies to the first candidate alone.
    if (incumbent) {
      return (h.mayor_like[static_cast<std::size_t>(g)] - h.mayor_fear[static_cast<std::size_t>(g)] + 256) >> 1;
    }
    const Entity* e = entities.find(principal);
    return e != nullptr ? e->disposition(g) : 128;
  };
  const bool incumbent = h.incumbent_runs != 0;
  if (candidates == 2) {
    const std::int64_t u = count_uncovered_cells(*map, grids);
    std::int64_t total = u;
    // Every block is worth 256 points. Half the uncovered ones, rounded up, go to the first
    // candidate.
    std::int64_t score = ((u + 1) / 2) * 256;
    for (std::size_t g = 0; g < gang_count; ++g) {
      const std::int64_t w = std::count(grids[g].bytes.begin(), grids[g].bytes.end(), 1);
      // The lower his attitude figure, the more of the gang's blocks he wins. With 100 uncovered
      // blocks and a gang of 100 at attitude 64, the score is 12800 + 19200 = 32000 of 51200, or
      // 62 percent.
      score += (256 - attitude(h.principal1, incumbent, static_cast<int>(g))) * w;
      total += w;
    }
    h.polls[0] = total == 0 ? 0 : static_cast<std::int32_t>(score * 100 / (total * 256));
    h.polls[1] = 100 - h.polls[0];
    return;
  }
  // This must come before the count below, because blocks handed out here are no longer uncovered.
  hand_out_free_institutions(*this, *map, grids);
  // The floor of 500 keeps the first two candidates in play on a fully covered map and keeps the
  // total above zero.
  const std::int64_t uncovered = std::max<std::int64_t>(count_uncovered_cells(*map, grids), 500);
  std::int64_t d1 = 0;
  std::int64_t d2 = 0;
  for (int g = 0; g < 4; ++g) {
    d1 += attitude(h.principal1, incumbent, g);
    d2 += attitude(h.principal2, false, g);
  }
  d1 >>= 2;
  d2 >>= 2;
  std::array<std::int64_t, 6> raw{};
  // Each of the two gains from the other's higher figure: 63 against 191 gives the first 500 * 192
  // / 256 = 375 and the second 125. The added 1 and 2 avoid a zero divisor.
  raw[0] = uncovered * (d2 + 1) / (d1 + d2 + 2);
  raw[1] = uncovered - raw[0];
  std::int64_t total = uncovered;
  for (int k = 0; k < std::min(candidates - 2, 4); ++k) {
    const int g = h.race_slots[static_cast<std::size_t>(k)];
    if (g < 0 || static_cast<std::size_t>(g) >= gang_count) continue;
    // The tally rewrites the coverage it is given, so it gets a copy and the grid stays whole.
    std::vector<std::uint8_t> coverage = grids[static_cast<std::size_t>(g)].bytes;
    raw[static_cast<std::size_t>(2 + k)] = tally_gang_blocks(g, coverage);
    total += raw[static_cast<std::size_t>(2 + k)];
  }
  std::int32_t sum = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    h.polls[i] = static_cast<std::int32_t>(raw[i] * 100 / total);
    sum += h.polls[i];
  }
  // Percentages round down, so the lost points go to the first candidate: three equal shares of 33
  // become 34, 33 and 33.
  if (sum < 100) h.polls[0] += 100 - sum;
}

}  // namespace vyr::core
