// The computer gangs' reading of sites: whether rivals know a building,
// which buildings near their ground they could buy, whether they already
// run most of it, what land to sell when money is short, what to spend on
// arms, and when the headquarters or hideaway is blown and where it goes.
#include <array>
#include <cstdint>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/ai/task_executor.h"
#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Cells per block side: block (2, 1) starts at cell (10, 5), and the scans below look at offsets
// up to 3 within it.
constexpr std::uint32_t kBlock = 5;
constexpr std::uint8_t kBuyPremisesOrder = 6;
constexpr std::uint8_t kSetUpBusinessOrder = 9;

// A block without a presence row counts as no presence. g indexes that row unchecked, so callers
// reject gangs above 3 first.
bool has_presence(const CellMap& m, std::uint32_t bx, std::uint32_t by, std::size_t g) {
  const std::uint8_t* p = m.presence_at(bx, by);
  return p != nullptr && p[g] != 0;
}

// A building (kind 3) carrying no premises.
bool bare_building(const Cell& c) { return c.kind == 3 && c.has_premises == 0; }
bool runs_business(const Cell& c) { return c.building_class() >= 1 && c.building_class() <= 10; }

}  // namespace

// Bit h of the mask stands for gang h, and the gang's own bit is ignored: for gang 1, mask 0b0010
// gives false and 0b0110 gives true.
bool World::cell_known_to_others(std::size_t g, const Cell& cell) {
  for (std::size_t h = 0; h < 4; ++h) {
    if (h != g && (cell.known_mask & (1u << h)) != 0) return true;
  }
  return false;
}

// Counts cells rather than distinct buildings: each of a block's nine inner cells is judged by its
// anchor, so a building whose anchor answers for several cells weighs that many times.
bool World::ai_holds_territory_majority(std::size_t g) {
  const CellMap* m = city_map();
  if (m == nullptr || g > 3) return false;
  std::int32_t buildings = 0;
  std::int32_t owned = 0;
  for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
      if (!has_presence(*m, bx, by, g)) continue;
      for (std::uint32_t dy = 1; dy <= 3; ++dy) {
        for (std::uint32_t dx = 1; dx <= 3; ++dx) {
          const Cell* c = m->cell_at(bx * kBlock + dx, by * kBlock + dy);
          const Cell* a = c != nullptr ? m->anchor_of(*c) : nullptr;
          if (a == nullptr || !bare_building(*a)) continue;
          ++buildings;
          if (runs_business(*a) && a->owner_gang == static_cast<std::int32_t>(g)) ++owned;
        }
      }
    }
  }
  // Integer halving still demands a strict majority: 3 of 5 or 3 of 4 passes, 2 of 4 fails, and no
  // buildings at all gives 0 > 0, false.
  return owned > buildings / 2;
}

// Works in two ways. Without a list it answers true at the first site that qualifies; with one it
// gathers every such site and returns false, so the caller must look at the list and not at the
// result.
bool World::ai_purchase_candidates(std::size_t g, IRng* generator, std::vector<std::uint32_t>* list) {
  if (list != nullptr) list->clear();
  const CellMap* m = city_map();
  IRng* draw = generator != nullptr ? generator : rng.get();
  if (m == nullptr || g > 3 || draw == nullptr) return false;
  const std::int64_t bw = m->blocks_w;
  const std::int64_t bh = m->blocks_h;
  // The windows around neighbouring blocks overlap; one flag per block keeps each from being
  // scanned, and its sites put to the generator, more than once.
  std::vector<std::uint8_t> seen(m->block_count(), 0);
  for (std::int64_t by = 0; by < bh; ++by) {
    for (std::int64_t bx = 0; bx < bw; ++bx) {
      if (!has_presence(*m, static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(by), g)) continue;
      // Reaches two blocks each way from a block where the gang is present, leaving out row 0 and
      // column 0: from block (1, 1) it covers 1 to 3 on both axes.
      for (std::int64_t ny = by - 2; ny <= by + 2; ++ny) {
        for (std::int64_t nx = bx - 2; nx <= bx + 2; ++nx) {
          if (nx < 1 || ny < 1 || nx >= bw || ny >= bh) continue;
          std::uint8_t& once = seen[static_cast<std::size_t>(ny * bw + nx)];
          if (once != 0) continue;
          once = 1;
          for (std::uint32_t dx = 1; dx <= 3; ++dx) {
            for (std::uint32_t dy = 0; dy <= 3; ++dy) {
              const std::uint32_t x = static_cast<std::uint32_t>(nx) * kBlock + dx;
              const std::uint32_t y = static_cast<std::uint32_t>(ny) * kBlock + dy;
              const Cell* c = m->cell_at(x, y);
              const Cell* a = c != nullptr ? m->anchor_of(*c) : nullptr;
              if (a == nullptr || !bare_building(*a)) continue;
              // Buildings whose business belongs to one of the four gangs are out, the asking
              // gang's own included.
              if (runs_business(*a) && a->owner_gang >= 0 && a->owner_gang <= 3) continue;
              if (!pavement.site_accepts(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                         static_cast<int>(g), movement, *draw)) {
                continue;
              }
              if (list == nullptr) return true;
              // x sits in the low 16 bits and y in the high 16, so cell (7, 3) becomes 196615. It
              // is the scanned cell that is stored, not its anchor.
              const std::uint32_t packed = x | (y << 16);
              bool listed = false;
              for (const std::uint32_t p : *list) listed = listed || p == packed;
              if (!listed) list->push_back(packed);
            }
          }
        }
      }
    }
  }
  return false;
}

// Picks the gang's kind 1 cell of lowest level; on a tie the first one met wins, going down each
// column from x = 0.
bool World::ai_sell_land(std::size_t g) {
  CellMap* m = city_map();
  if (m == nullptr || g > 3 || g >= gangs.size()) return false;
  Cell* cheapest = nullptr;
  for (std::uint32_t x = 0; x < m->width_cells(); ++x) {
    for (std::uint32_t y = 0; y < m->height_cells(); ++y) {
      Cell* c = m->cell_at(x, y);
      if (c == nullptr || c->kind != 1 || c->owner_gang != static_cast<std::int32_t>(g)) continue;
      if (cheapest == nullptr || c->level < cheapest->level) cheapest = c;
    }
  }
  if (cheapest == nullptr) return false;
  const unsigned x = cheapest->x;
  const unsigned y = cheapest->y;
  // The cheapest cell alone is considered: when it has a manager no other is tried, and the true
  // returned here comes without any cash.
  if (cheapest->manager_id != 0) {
    sim_log("sell land: g%zu wk %u (%u,%u) hosted by a man, not sold", g, week, x, y);
    return true;
  }
  // Position and level are copied out before the reset, so the price and the log line do not
  // depend on what the reset leaves in the cell.
  const unsigned level = cheapest->level;
  reset_business_cell(*m, *cheapest);
  const std::int64_t price = quality_row_value(economic_model.get(), static_cast<std::int32_t>(level));
  gangs[g].cash += price;
  gangs[g].lanes.sales += price;
  sim_log("sell land: g%zu wk %u (%u,%u) lv %u for %lld", g, week, x, y, level, static_cast<long long>(price));
  return true;
}

// Settles the gang's arms spending from its budget lane, taking each payment from cash as well,
// and returns the sum still asked for, which is 0 unless men outnumber arms by more than the
// budget covers.
std::int64_t World::ai_arms_budget(std::size_t g) {
  if (g > 3 || g >= gangs.size()) return 0;
  GangRecord& record = gangs[g];
  ArmouryRow& slots = armoury[g];
  const std::int64_t men = ai_member_counts()[g];
  const std::int64_t arms = std::int64_t{slots[0]} + slots[1] + slots[2] + slots[6] + slots[7];
  std::int64_t& budget = record.lanes.budget;
  if (men > arms) {
    const std::int64_t short_of = men - arms;
    // Each missing arm costs 100. With 12 men, 9 arms and a budget of 500, 3 is below 5, so 300 is
    // paid and 0 returned. With a budget of 250 the branch below pays 200, keeps 50 and returns
    // 300.
    if (short_of < budget / 100) {
      record.cash -= short_of * 100;
      budget -= short_of * 100;
      return 0;
    }
    // Whatever the budget allows goes now, in whole hundreds, though no
    // stock is added for it: the shortfall is asked for in full.
    const std::int64_t paid = budget - budget % 100;
    record.cash -= paid;
    budget -= paid;
    return short_of * 100;
  }
  // Reached when there are arms enough for the men; it goes on only while slot 0 makes up more
  // than a third of the counted arms.
  if (arms < 3 * std::int64_t{slots[0]}) {
    const std::int64_t rest = arms - slots[0];
    std::int64_t price = 1500;
    // Shares are percentages of the arms outside slot 0, and the first one under its mark sets the
    // price. Testing rest first avoids a division by zero. With rest 10 and 3 each in slots 6 and
    // 2, slot 6 passes at 30 but slot 2 is under 40, so the price is 4000.
    if (rest < 1 || std::int64_t{slots[6]} * 100 / rest < 25) {
      price = 1500;
    } else if (std::int64_t{slots[2]} * 100 / rest < 40) {
      price = 4000;
    } else if (std::int64_t{slots[7]} * 100 / rest < 15) {
      price = 6000;
    }
    // The comparison is strict: a budget exactly equal to the price buys nothing.
    if (price < budget) {
      slots[6] += 2;
      record.cash -= price;
      budget -= price;
    }
  }
  return 0;
}

// The anchor's flag and the damage level settle the answer without chance. Only a site that passes
// both and is known to a rival takes a draw, a one in twenty chance rolled afresh on each call, so
// reordering these tests would shift the generator.
bool ai_site_exposed(World& world, AiTurn& turn, const Cell& cell, bool known_to_rival) {
  (void)turn;
  const CellMap* m = world.city_map();
  if (m != nullptr) {
    if (const Cell* a = m->anchor_of(cell); a != nullptr && (a->flags & 0x20) != 0) return true;
  }
  if (world.site_damage_level(cell.x, cell.y) != 0) return true;
  if (known_to_rival && world.rng) return world.rng->next() % 20 == 0;
  return false;
}

bool ai_move_hideaway(World& world, AiTurn& turn, int which) {
  CellMap* m = world.city_map();
  const std::size_t g = turn.gang;
  if (m == nullptr || g > 3 || g >= world.gangs.size()) return false;
  GangRecord& record = world.gangs[g];
  const Cell* hq = record.hq_x >= 0 && record.hq_y >= 0
                       ? m->cell_at(static_cast<std::uint32_t>(record.hq_x), static_cast<std::uint32_t>(record.hq_y))
                       : nullptr;
  // Applies to both kinds of move: without a headquarters cell on the map, or with one another
  // gang knows, nothing moves.
  if (hq == nullptr || world.cell_known_to_others(g, *hq)) return false;
  for (const Cell& c : m->cells) {
    if (c.has_premises == 0 || c.premises.owner_gang != static_cast<std::int32_t>(g) || c.premises.type > 14 ||
        c.is_building_part()) {
      continue;
    }
    // Damage and the 0x20 flag are the same signs that ai_site_exposed reports at once, so a site
    // already showing either is not chosen. The first match in cell storage order is taken.
    if (c.premises.type != 10 || world.site_damage_level(c.x, c.y) != 0) continue;
    if (const Cell* a = m->anchor_of(c); a != nullptr && (a->flags & 0x20) != 0) continue;
    // The hideaway is just a pair of coordinates in the gang's record, while the headquarters has
    // to go through move_hq.
    if (which == 1) {
      record.home_x = c.x;
      record.home_y = c.y;
      sim_log("newhq: g%zu wk %u moves its hideaway to (%d,%d)", g, world.week, static_cast<int>(c.x),
                    static_cast<int>(c.y));
    } else {
      world.move_hq(static_cast<std::int32_t>(g), c.x, c.y);
    }
    return true;
  }
  return false;
}

bool AiUnknownBlockSearch::operator()(std::int32_t column, std::int32_t row) {
  if (marks.test(column, row)) return false;
  const CellMap* m = world.city_map();
  if (m == nullptr || column < 1 || row < 0 || static_cast<std::uint32_t>(column) >= m->blocks_w ||
      static_cast<std::uint32_t>(row) >= m->blocks_h) {
    return false;
  }
  // Checked before the block is scanned, so the call that uses up the quota still returns false
  // and the stop comes at the next unmarked block inside the map.
  if (quota < 1) return true;
  for (std::uint32_t dx = 1; dx <= 3; ++dx) {
    for (std::uint32_t dy = 0; dy <= 3; ++dy) {
      const Cell* c = m->cell_at(static_cast<std::uint32_t>(column) * kBlock + dx,
                                 static_cast<std::uint32_t>(row) * kBlock + dy);
      if (c == nullptr || c->kind < 1 || c->kind > 10 || c->is_building_part()) continue;
      // The bound on gang keeps the shift within the eight lowest bits; a higher gang number is
      // treated as knowing nothing.
      if (gang < 8 && (c->known_mask & (1u << gang)) != 0) continue;
      // One unknown cell is enough, and returning here makes a block cost one unit of quota
      // however many such cells it holds.
      marks.set(column, row);
      explored.set(column, row);
      --quota;
      return false;
    }
  }
  return false;
}

bool AiExtortionSearch::operator()(std::int32_t x, std::int32_t y) {
  // Comes ahead of every other test, so a quota of 0 stops at once, and after the last booking the
  // next call stops whatever cell it is given.
  if (count >= quota) return true;
  const CellMap* m = world.city_map();
  if (m == nullptr || x < 0 || y < 0 || marks.test(x, y) || world.rng == nullptr) return false;
  const Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (c == nullptr || (c->kind != 3 && c->kind != 9) || c->is_building_part()) return false;
  // Ownership is checked on the cell and then on its premises; either one belonging to gangs 0 to
  // 3, this gang included, rules the cell out.
  if (c->owner_gang >= 0 && c->owner_gang <= 3) return false;
  if (c->has_premises != 0 && c->premises.owner_gang >= 0 && c->premises.owner_gang <= 3) return false;
  if (c->protector_gang == gang) return false;
  // Kept last because it is handed the world's generator: cells refused by the cheaper tests never
  // reach it, and moving it up could alter later draws.
  if (!world.pavement.site_accepts(x, y, static_cast<int>(gang), world.movement, *world.rng)) return false;
  marks.set(x, y);
  booked.set(x, y);
  ++count;
  return false;
}

void ai_book_buy_premises(AiTurn& turn, std::uint32_t x, std::uint32_t y) {
  // The advance must come before the booking, since the order goes to the man at the slot as it
  // stands after it.
  turn.sink.advance_one_man();
  turn.sink.book_and_move_on(ai_order_template(kBuyPremisesOrder, x, y, 1));
}

void ai_book_set_up_business(AiTurn& turn, std::uint32_t x, std::uint32_t y, std::uint8_t setup_class,
                             std::uint8_t type, std::int32_t link_x, std::int32_t link_y) {
  Order order = ai_order_template(kSetUpBusinessOrder, x, y, 1);
  order.setup_class = setup_class;
  order.setup_type = type;
  // A link needs both coordinates: (12, -1) is stored as 0xFFFF in both fields, while (0, 0) is a
  // real link.
  const bool linked = link_x >= 0 && link_y >= 0;
  order.setup_byte = linked ? static_cast<std::uint16_t>(link_x) : 0xFFFF;
  order.setup_word = linked ? static_cast<std::uint16_t>(link_y) : 0xFFFF;
  turn.sink.advance_one_man();
  turn.sink.book_and_move_on(order);
}

// Rates a block by its best site, from 0 for none to 4, and packs that site's cell into out with x
// low and y high. out is left untouched when the result is 0, so the caller must check the class
// before reading it.
std::int32_t World::ai_classify_block_site(std::size_t g, std::uint32_t bx, std::uint32_t by, std::int32_t fit_column,
                                           IRng& generator, std::uint32_t& out) {
  const CellMap* m = city_map();
  if (m == nullptr || g > 3) return 0;
  std::int32_t site_class = 0;
  // The class only ever rises, so among sites of equal class the first one scanned keeps its place
  // in out.
  const auto raise = [&](std::int32_t to, const Cell& c) {
    if (to <= site_class) return;
    site_class = to;
    out = static_cast<std::uint32_t>(c.x) | (static_cast<std::uint32_t>(c.y) << 16);
  };
  const std::int32_t gang = static_cast<std::int32_t>(g);
  for (std::uint32_t dy = 1; dy <= 3; ++dy) {
    for (std::uint32_t dx = 1; dx <= 3; ++dx) {
      // The centre cell is skipped, leaving the eight around it.
      if (dx == 2 && dy == 2) continue;
      const std::uint32_t x = bx * kBlock + dx;
      const std::uint32_t y = by * kBlock + dy;
      const Cell* c = m->cell_at(x, y);
      const Cell* a = c != nullptr ? m->anchor_of(*c) : nullptr;
      if (a == nullptr || (a->kind != 1 && a->kind != 3)) continue;
      // The scan does not stop early even once class 4 is found, so every candidate cell is put to
      // the generator; a shortcut could change later draws.
      if (!pavement.site_accepts(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<int>(g),
                                 movement, generator)) {
        continue;
      }
      const bool ours = runs_business(*a) && a->owner_gang == gang;
      if (a->kind == 1) {
        if (ours) raise(3, *c);
        continue;
      }
      // The row is the building's location and the column the caller's. When the table did not
      // load every entry reads 1, so every building fits.
      const bool fits = ai_table_value(*this, a->location, fit_column) != 0;
      if (fits && ours) {
        raise(4, *c);
      } else if (fits && site_class == 0 && (!runs_business(*a) || a->owner_gang < 0 || a->owner_gang > 3)) {
        raise(1, *c);
      } else if (a->vacant != 0) {
        raise(2, *c);
      }
    }
  }
  return site_class;
}

}  // namespace vyr::core
