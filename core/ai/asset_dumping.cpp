// A computer gang short of money sells what loses it: premises that earn
// too little for their cost, then businesses running at a loss outside the
// headquarters block.
#include <cstdint>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/world/cell_ops.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::int64_t kShortCash = 500;
constexpr std::int64_t kShortOutlook = 2000;
constexpr std::int32_t kUnpricedPremises = 200;
constexpr std::int64_t kBusinessBasePrice = 500;

bool owns_premises(const Cell& c, std::int32_t g) { return c.has_premises != 0 && c.premises.owner_gang == g; }
// A business of the gang on its own cell (not a part of a larger one).
bool runs_cell(const Cell& c, std::int32_t g) { return c.owner_gang == g && !c.is_building_part(); }
bool earns_too_little(const Premises& p) {
  return std::int64_t{p.revenue} * 100 < std::int64_t{p.cost} * 110 || p.net < 0;
}

struct HqBlock {
  std::int32_t x = -1;
  std::int32_t y = -1;
  bool exists() const { return x >= 0 && y >= 0; }
  bool holds(const Cell& c) const {
    return exists() && static_cast<std::int32_t>(c.x / kBlockCells) == x && static_cast<std::int32_t>(c.y / kBlockCells) == y;
  }
};

// The business on the cell goes: the gang lets go of it, it loses its
// protection and its holder, and stands empty.
void let_business_go(CellMap& map, Cell& c) {
  if (c.owner_gang >= 0) set_cell_gang(map, c, -1);
  c.vacant = c.kind == 1 ? 1 : 0;
  c.protection_level = 0;
  c.known_mask = 0;
  c.protection_fee = 0;
  if (c.has_protector()) set_building_gang(map, c, -1);
  c.independent = 0;
  c.manager_id = 0;
  c.business_net = 0;
}

}  // namespace

bool ai_dump_assets(World& world, std::size_t gang) {
  CellMap* m = world.city_map();
  if (m == nullptr || gang > 3 || gang >= world.gangs.size()) return false;
  GangRecord& record = world.gangs[gang];
  const auto g = static_cast<std::int32_t>(gang);
  const std::vector<GangLanes>& ledgers = world.economy_week.gang_lanes;
  const std::int64_t net = gang < ledgers.size() ? ledgers[gang].week_net() : 0;
  const std::int64_t start = record.cash;
  if (!(start < kShortCash || start + net < kShortOutlook)) return false;
  HqBlock hq;
  if (record.hq_x >= 0 && record.hq_y >= 0) hq = HqBlock{record.hq_x / 5, record.hq_y / 5};

  if (sim_log_enabled()) {
    int premises = 0, run = 0, loss = 0, in_hq = 0;
    for (const Cell& c : m->cells) {
      if (owns_premises(c, g)) ++premises;
      if (!runs_cell(c, g)) continue;
      ++run;
      if (business_use_code(c) && c.business_net < 0) ++loss;
      if (hq.holds(c)) ++in_hq;
    }
    sim_log("dump-scan: g%zu cash %lld net %lld premises %d run-cells %d (loss %d, hq-block %d)", gang,
            static_cast<long long>(start), static_cast<long long>(net), premises, run, loss, in_hq);
  }

  std::vector<Cell*> for_sale;
  Cell* worst = nullptr;
  for (Cell& c : m->cells) {
    if (!owns_premises(c, g) || !business_use_code(c)) continue;
    if (earns_too_little(c.premises)) for_sale.push_back(&c);
    if (worst == nullptr || c.premises.net < worst->premises.net) worst = &c;
  }
  // With almost nothing left even the least bad premises goes.
  if (for_sale.empty() && start < kShortCash && worst != nullptr) for_sale.push_back(worst);
  for (Cell* c : for_sale) {
    const EconomyModel::SiteRow* row = world.economic_model ? world.economic_model->site_row(c->business_row) : nullptr;
    const std::int32_t price = row != nullptr ? row->base_value / 2 : kUnpricedPremises;
    // A sale the world refuses (no economic model) brings in nothing.
    if (!world.close_business(c->x, c->y)) continue;
    sim_log("dump-assets: g%zu sells premises at (%u,%u) for $%d (cash $%lld, net $%lld)", gang,
            static_cast<unsigned>(c->x), static_cast<unsigned>(c->y), price, static_cast<long long>(record.cash),
            static_cast<long long>(net));
    record.cash += price;
  }

  for (Cell& c : m->cells) {
    if (!runs_cell(c, g) || !business_use_code(c) || hq.holds(c) || c.business_net >= 0) continue;
    const std::int64_t price = c.reserve >= 1 ? kBusinessBasePrice + c.reserve : kBusinessBasePrice;
    sim_log("dump-assets: g%zu sells business at (%u,%u) for $%lld (profit %d, cash $%lld)", gang,
            static_cast<unsigned>(c.x), static_cast<unsigned>(c.y), static_cast<long long>(price),
            static_cast<int>(c.business_net), static_cast<long long>(record.cash));
    let_business_go(*m, c);
    record.cash += price;
    record.lanes.sales += price;
  }
  return record.cash > start;
}

}  // namespace vyr::core
