// How a computer gang grows by buying: the order in which it wants business
// types, the type it sets up on a cell, the blocks its sweeps look at, and
// the two buyers behind the executor's site purchase and its hideaway sweep.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/ai/executor_base.h"
#include "core/ai/ai_planners.h"
#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/world/det_sort.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

constexpr std::uint32_t kBlock = 5;
constexpr std::int32_t kFirstType = 139;    // always wanted first
constexpr std::int32_t kNoType = 150;       // ai_pick_business_type's none
constexpr std::int32_t kTypeCount = 150;    // the types 0..149 the pick looks at
constexpr std::size_t kVacantLotRow = 150;  // the site row holding the vacant-lot base price
constexpr std::int32_t kFitColumns = 15;
constexpr std::int32_t kOfficeType = 10;
constexpr std::int32_t kNear = 8;           // blocks from a sweep anchor

std::uint32_t pack(std::uint32_t x, std::uint32_t y) { return x | (y << 16); }
std::uint32_t packed_x(std::uint32_t p) { return p & 0xFFFFu; }
std::uint32_t packed_y(std::uint32_t p) { return p >> 16; }

bool has_presence(const CellMap& m, std::uint32_t bx, std::uint32_t by, std::size_t g) {
  const std::uint8_t* p = m.presence_at(bx, by);
  return p != nullptr && p[g] != 0;
}
bool runs_business(const Cell& c) { return c.building_class() >= 1 && c.building_class() <= 10; }
bool runs_for_nobody(const Cell& c) { return c.owner_gang < 0; }

// The block's centre cell (offsets 2, 2), judged on its building's anchor.
const Cell* centre_anchor(const CellMap& m, std::uint32_t bx, std::uint32_t by) {
  const Cell* c = m.cell_at(bx * kBlock + 2, by * kBlock + 2);
  return c != nullptr ? m.anchor_of(*c) : nullptr;
}
const Cell* centre_cell(const CellMap& m, std::uint32_t bx, std::uint32_t by) {
  return m.cell_at(bx * kBlock + 2, by * kBlock + 2);
}

// The blocks up to two away from every block where the gang has presence,
// inside the map and each once, in the order they are met.
template <class Keep>
std::vector<std::uint32_t> blocks_round_presence(const CellMap& m, std::size_t g, bool skip_first_line, Keep keep) {
  const std::int64_t bw = m.blocks_w;
  const std::int64_t bh = m.blocks_h;
  const std::int64_t low = skip_first_line ? 1 : 0;
  std::vector<std::uint8_t> seen(m.block_count(), 0);
  std::vector<std::uint32_t> out;
  for (std::int64_t by = 0; by < bh; ++by) {
    for (std::int64_t bx = 0; bx < bw; ++bx) {
      if (!has_presence(m, static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(by), g)) continue;
      for (std::int64_t ny = by - 2; ny <= by + 2; ++ny) {
        for (std::int64_t nx = bx - 2; nx <= bx + 2; ++nx) {
          if (nx < low || ny < low || nx >= bw || ny >= bh) continue;
          std::uint8_t& once = seen[static_cast<std::size_t>(ny * bw + nx)];
          if (once != 0) continue;
          once = 1;
          const auto x = static_cast<std::uint32_t>(nx);
          const auto y = static_cast<std::uint32_t>(ny);
          if (keep(x, y)) out.push_back(pack(x, y));
        }
      }
    }
  }
  return out;
}

// A lot's price at a level from the vacant-lot base price.
std::int64_t vacant_lot_price(const EconomyModel& model, std::int32_t level) {
  if (model.site_rows.size() <= kVacantLotRow) return 0;
  return std::int64_t{model.site_rows[kVacantLotRow].base_value} * (level / 16 + 15) / 15;
}

bool has_fit_entries(const World& w, std::int32_t type) {
  for (std::int32_t c = 0; c < kFitColumns; ++c) {
    if (ai_table_value(w, type, c) != 0) return true;
  }
  return false;
}

// A block of a buyer's round with the class and cell the classifier gave it.
struct SiteChoice {
  std::uint32_t block = 0;
  std::int32_t site_class = 0;
  std::uint32_t cell = 0;
};

std::vector<SiteChoice> classify_blocks(World& w, std::size_t g, const std::vector<std::uint32_t>& blocks,
                                        std::int32_t fit_column, IRng& generator) {
  std::vector<SiteChoice> out;
  out.reserve(blocks.size());
  for (const std::uint32_t b : blocks) {
    SiteChoice s;
    s.block = b;
    s.cell = 0xFFFFFFFFu;
    s.site_class = w.ai_classify_block_site(g, packed_x(b), packed_y(b), fit_column, generator, s.cell);
    out.push_back(s);
  }
  // The better classes first.
  det_sort(out, [](const SiteChoice& pivot, const SiteChoice& e) {
    return e.site_class > pivot.site_class ? 1 : (e.site_class < pivot.site_class ? -1 : 0);
  }, &generator);
  return out;
}

const Cell* chosen_cell(const CellMap& m, const SiteChoice& s) {
  if (s.site_class < 1 || s.site_class > 4 || s.cell == 0xFFFFFFFFu) return nullptr;
  return m.cell_at(packed_x(s.cell), packed_y(s.cell));
}

// What the block's site costs: class 1 the building's worth (the AI site
// value, or the premises value with a fifth more unless the building is for
// sale), class 2 the lot price, class 3 the value of the type set up there
// for the fit type (in set_up), class 4 the centre price the caller gives.
// Negative: the site has no price (nothing to set up, or no value).
std::int64_t site_price(World& w, std::size_t g, const SiteChoice& s, const Cell& chosen, std::int32_t fit_type,
                        bool by_ai_value, std::int64_t centre_price, IRng& generator, std::int32_t& set_up) {
  const EconomyModel& model = *w.economic_model;
  set_up = kNoType;
  switch (s.site_class) {
    case 1: {
      if (by_ai_value) return w.ai_site_value(chosen);
      const std::int64_t v = w.property_value(chosen.x, chosen.y, 0);
      const Cell* a = w.city_map()->anchor_of(chosen);
      return a != nullptr && a->vacant != 0 ? v : v * 6 / 5;
    }
    case 2:
      return vacant_lot_price(model, chosen.level);
    case 3:
      set_up = w.ai_pick_business_type(g, fit_type, chosen, generator);
      return set_up == kNoType ? -1 : type_value(model, 3, set_up, chosen.level, 0);
    default:
      return centre_price;
  }
}

// Books the bought site: a building or lot is bought, a building to set up
// gets the chosen type; a class-4 block either buys its centre lot or sets
// the fit type up there, linked to the chosen cell. 2 for that set-up, else 1.
int book_site(AiTurn& turn, const SiteChoice& s, const Cell& chosen, const Cell& centre, std::int32_t set_up,
              std::int32_t fit_type, bool buy_centre) {
  if (s.site_class <= 2) {
    ai_book_buy_premises(turn, chosen.x, chosen.y);
  } else if (s.site_class == 3) {
    ai_book_set_up_business(turn, chosen.x, chosen.y, 3, static_cast<std::uint8_t>(set_up), -1, -1);
  } else if (buy_centre) {
    ai_book_buy_premises(turn, centre.x, centre.y);
  } else {
    ai_book_set_up_business(turn, centre.x, centre.y, 2, static_cast<std::uint8_t>(fit_type), chosen.x, chosen.y);
    return 2;
  }
  return 1;
}

}  // namespace

int compare_business_types(const World& world, std::size_t g, std::int32_t a, std::int32_t b) {
  const EconomyModel* model = world.economic_model.get();
  if (model == nullptr || g > 3 || g >= world.gangs.size()) return 0;
  if (!model->has_site_row(a) || !model->has_site_row(b)) return 0;
  if (a == kFirstType && b != kFirstType) return -1;
  if (b == kFirstType && a != kFirstType) return 1;
  // The site rows carry no yield or cost figure, so every type pays (a cost
  // of 0 with a yield that is not negative) and that step never separates
  // two types; nor do they carry a preference byte or per-gang flags, so
  // every preference is 0 and the gang's restraint never lowers one.
  // Without the fit table every type has fit entries.
  const bool a_fits = has_fit_entries(world, a);
  const bool b_fits = has_fit_entries(world, b);
  if (a_fits != b_fits) return a_fits ? -1 : 1;
  return 1;
}

std::int32_t World::ai_pick_business_type(std::size_t g, std::int32_t fit_column, const Cell& cell, IRng& generator) {
  const EconomyModel* model = economic_model.get();
  if (model == nullptr || g > 3 || g >= gangs.size()) return kNoType;
  // The site rows carry no can-be-set-up flag: every type with a row may be
  // set up, as far as the fit table lets it.
  std::vector<std::int32_t> types;
  for (std::int32_t t = 0; t < kTypeCount; ++t) {
    if (!model->has_site_row(t)) continue;
    if (ai_table_value(*this, t, fit_column) == 0) continue;
    types.push_back(t);
  }
  if (types.empty()) return kNoType;
  det_sort(types, [&](std::int32_t pivot, std::int32_t e) { return compare_business_types(*this, g, pivot, e); },
           &generator);
  const std::int64_t budget = gangs[g].lanes.budget;
  for (const std::int32_t t : types) {
    const std::int64_t price = (cell.level / 16 + 15) * std::int64_t{model->site_rows[static_cast<std::size_t>(t)].setup_cost} / 15;
    if (price <= budget) return t;
  }
  return types.back();
}

std::vector<std::uint32_t> World::ai_sweep_centres(std::size_t g, bool wide) {
  const CellMap* m = city_map();
  if (m == nullptr || g > 3 || g >= gangs.size()) return {};
  const std::int32_t gang = static_cast<std::int32_t>(g);
  // The anchors: the headquarters and the gang's offices.
  std::vector<std::uint32_t> anchors;
  const GangRecord& record = gangs[g];
  if (record.hq_x >= 0 && record.hq_y >= 0) {
    anchors.push_back(pack(static_cast<std::uint32_t>(record.hq_x) / kBlock, static_cast<std::uint32_t>(record.hq_y) / kBlock));
  }
  for (const Cell& c : m->cells) {
    if (c.has_premises == 0 || c.premises.owner_gang != gang || c.premises.type != kOfficeType) continue;
    const Cell* a = m->anchor_of(c);
    if (a != nullptr) anchors.push_back(pack(a->x / kBlock, a->y / kBlock));
  }
  const auto near = [&](std::uint32_t bx, std::uint32_t by) {
    for (const std::uint32_t a : anchors) {
      const std::int64_t dx = std::int64_t{bx} - packed_x(a);
      const std::int64_t dy = std::int64_t{by} - packed_y(a);
      if ((dx > -kNear && dx < kNear) || (dy > -kNear && dy < kNear)) return true;
    }
    return false;
  };
  if (wide) {
    return blocks_round_presence(*m, g, true, [&](std::uint32_t bx, std::uint32_t by) {
      const Cell* c = centre_anchor(*m, bx, by);
      return near(bx, by) && c != nullptr && c->kind == 1 && c->vacant != 0;
    });
  }
  std::vector<std::uint32_t> out;
  for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
      if (!near(bx, by)) continue;
      const Cell* c = centre_anchor(*m, bx, by);
      if (c == nullptr || !runs_business(*c)) continue;
      const bool holds = c->has_premises != 0 && c->premises.owner_gang == gang;
      if (c->owner_gang != gang && !holds) continue;
      if (c->kind == 2 || (ai_is_building_kind(*c) && c->has_premises != 0)) out.push_back(pack(bx, by));
    }
  }
  return out;
}

int ai_buy_site(World& w, AiTurn& turn) {
  const std::size_t g = turn.gang;
  CellMap* m = w.city_map();
  const EconomyModel* model = w.economic_model.get();
  IRng* generator = w.rng.get();
  if (!turn.sink.has_room() || model == nullptr || m == nullptr || generator == nullptr) return 0;
  if (g > 3 || g >= w.gangs.size() || w.city_hall.go_straight[g] != 0) return 0;
  std::int64_t& budget = w.gangs[g].lanes.budget;
  const std::int32_t gang = static_cast<std::int32_t>(g);

  std::vector<std::int32_t> types;
  for (std::int32_t t = 0; t <= 9; ++t) {
    if (t != 1 && model->has_site_row(t)) types.push_back(t);
  }
  det_sort(types, [&](std::int32_t pivot, std::int32_t e) { return compare_business_types(w, g, pivot, e); },
           generator);

  // Own blocks: a lot at the centre that the gang runs, with no owned
  // premises anywhere in the block.
  std::vector<std::uint32_t> own;
  for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
      const Cell* c = centre_cell(*m, bx, by);
      if (c == nullptr || c->kind != 1 || c->owner_gang != gang) continue;
      bool owned_premises = false;
      for (std::uint32_t dy = 0; dy < kBlock && !owned_premises; ++dy) {
        for (std::uint32_t dx = 0; dx < kBlock && !owned_premises; ++dx) {
          const Cell* k = m->cell_at(bx * kBlock + dx, by * kBlock + dy);
          owned_premises = k != nullptr && k->has_premises != 0 && k->premises.owner_gang >= 0;
        }
      }
      if (!owned_premises) own.push_back(pack(bx, by));
    }
  }
  // Neighbour blocks: a vacant lot nobody runs at the centre.
  const std::vector<std::uint32_t> neighbours =
      blocks_round_presence(*m, g, false, [&](std::uint32_t bx, std::uint32_t by) {
        const Cell* c = centre_cell(*m, bx, by);
        return c != nullptr && c->kind == 1 && c->vacant != 0 && runs_for_nobody(*c);
      });

  std::int64_t dearest = 0;
  const std::vector<std::uint32_t>* rounds[2] = {&own, &neighbours};
  for (int round = 0; round < 2; ++round) {
    for (const std::int32_t type : types) {
      const EconomyModel::SiteRow& row = model->site_rows[static_cast<std::size_t>(type)];
      for (const SiteChoice& s : classify_blocks(w, g, *rounds[round], type, *generator)) {
        const Cell* chosen = chosen_cell(*m, s);
        const Cell* centre = centre_cell(*m, packed_x(s.block), packed_y(s.block));
        if (chosen == nullptr || centre == nullptr) continue;
        if (centre->level < row.lowest_level || centre->level > row.highest_level) continue;
        std::int32_t set_up = kNoType;
        const std::int64_t centre_price = round == 0 ? type_value(*model, 2, type, centre->level, 0) : 0;
        const std::int64_t price = site_price(w, g, s, *chosen, type, false, centre_price, *generator, set_up);
        if (price < 0) continue;
        if (price > budget) {
          dearest = std::max(dearest, price);
          continue;
        }
        sim_log("task6: g%zu wk %u kind %d class %d site (%u,%u) price %d budget %lld", g, w.week, type,
                s.site_class, packed_x(s.block), packed_y(s.block), static_cast<int>(price),
                static_cast<long long>(budget));
        budget -= price;
        return book_site(turn, s, *chosen, *centre, set_up, type, round == 1);
      }
    }
  }
  return dearest > 0 ? static_cast<int>(-std::min<std::int64_t>(dearest, INT32_MAX)) : 0;
}

void ai_sweep_sites(World& w, AiTurn& turn, GangTask& node, AiSweepRecord& record) {
  record = AiSweepRecord{};
  node.param = kOfficeType;
  const std::size_t g = turn.gang;
  CellMap* m = w.city_map();
  const EconomyModel* model = w.economic_model.get();
  IRng* generator = w.rng.get();
  if (m == nullptr || model == nullptr || generator == nullptr || g > 3 || g >= w.gangs.size()) return;
  std::int64_t& budget = w.gangs[g].lanes.budget;
  for (int sweep = 0; sweep < 2; ++sweep) {
    const std::vector<std::uint32_t> centres = w.ai_sweep_centres(g, sweep == 1);
    for (const SiteChoice& s : classify_blocks(w, g, centres, kOfficeType, *generator)) {
      const Cell* chosen = chosen_cell(*m, s);
      const Cell* centre = centre_cell(*m, packed_x(s.block), packed_y(s.block));
      if (chosen == nullptr || centre == nullptr) continue;
      std::int32_t set_up = kNoType;
      const std::int64_t centre_price = sweep == 0 ? type_value(*model, 2, kOfficeType, centre->level, 0)
                                                   : vacant_lot_price(*model, centre->level);
      const std::int64_t price = site_price(w, g, s, *chosen, kOfficeType, true, centre_price, *generator, set_up);
      if (price < 0) continue;
      if (price > budget) {
        record.needs_cash = true;
        record.price = std::max(record.price, price);
        continue;
      }
      sim_log("task43: g%zu wk %u sweep %d class %d site (%u,%u) price %lld budget %lld", g, w.week, sweep,
              s.site_class, packed_x(s.block), packed_y(s.block), static_cast<long long>(price),
              static_cast<long long>(budget));
      budget -= price;
      record.result = book_site(turn, s, *chosen, *centre, set_up, kOfficeType, sweep == 1);
      node.expanded = record.result == 2;
      return;
    }
  }
}

}  // namespace vyr::core
