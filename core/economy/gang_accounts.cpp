// Every gang's weekly books: takings handed in, wages, campaign costs, the
// lawyer's payroll, the levy with the accountant's hiding, the warehouses'
// trade and works, and the goods that are shipped, handed out to the
// businesses that need them, stored and sold.

#include <algorithm>

#include "core/economy/value_formulas.h"
#include "core/economy/weekly_economy.h"
#include "core/law/police.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

constexpr std::uint16_t kOpenBit = 0x0100;
// Stocks are held in hundredths of a unit in 16-bit fields, so one stock tops out at 65535, or 655
// whole units.
constexpr std::uint16_t kStockCap = 0xFFFF;
constexpr std::uint8_t kSubtypeLieutenant = 28;
constexpr std::uint8_t kSubtypeHood = 29;
constexpr std::uint8_t kSubtypeBoss = 31;
constexpr std::uint16_t kHiredLieutenant = 31;
constexpr std::uint8_t kTypeSpeakeasy = 12;
constexpr std::int32_t kSkimMargin = 65;

bool has_gang(const std::vector<GangRecord>& gangs, std::int32_t g) {
  return g >= 0 && static_cast<std::size_t>(g) < gangs.size();
}

// Callers may pass no flow table, or one shorter than the gang list; the booking is then skipped
// while the gang's cash still changes.
void add_flow(std::vector<std::int32_t>* flow, std::size_t g, std::int64_t amount) {
  if (flow != nullptr && g < flow->size()) (*flow)[g] += static_cast<std::int32_t>(amount);
}

bool is_member_subtype(std::uint8_t s) { return s >= 26 && s <= 31; }

// Whether he skims: his pay below what he expects and his like of the gang
// well above his fear of it.
bool skims(const Entity& e, std::int32_t g, std::int32_t pay) {
  // like and fear are indexed by gang here, so anything outside 0 to 3 must be turned away before
  // the lookup.
  if (g < 0 || g > 3) return false;
  const auto k = static_cast<std::size_t>(g);
  // Both conditions must hold. Underpaid with like 120 and fear 50, the gap of 70 reaches the
  // margin and he skims; with fear 60 the gap is 60 and he does not.
  return pay < e.expected_wage && e.like[k] - e.fear[k] >= kSkimMargin;
}

// Rounds up, so a part unit takes the room of a whole one: 100 hundredths are 1 unit, 101 are 2,
// and 0 stays 0.
std::int32_t units_of(std::int32_t hundredths) { return (hundredths + 99) / 100; }

// Adds in 64 bits and clamps before narrowing; without the clamp 65500 + 100 would wrap to 64.
// What goes over the cap is not kept.
void add_stock(std::uint16_t& stock, std::int64_t amount) {
  stock = static_cast<std::uint16_t>(std::min<std::int64_t>(stock + amount, kStockCap));
}

// Manager and stock of a building with several cells are read from its main cell; a cell for which
// the map finds no anchor stands for itself.
const Cell* main_of(const CellMap& map, const Cell& c) {
  const Cell* m = map.anchor_of(c);
  return m != nullptr ? m : &c;
}

// The price of a surplus sold by the amount offered.
std::int32_t surplus_price(std::int32_t amount) {
  // The band found prices the whole amount, not just the part inside it: 700 fetches 90
  // throughout, 701 fetches 85 throughout, and anything above 5500 fetches 50.
  static constexpr std::int32_t kBands[7][2] = {{700, 90},  {1500, 85}, {2300, 80}, {3100, 75},
                                                {3900, 70}, {4700, 65}, {5500, 60}};
  for (const auto& b : kBands) {
    if (amount <= b[0]) return b[1];
  }
  return 50;
}

// The room of a warehouse for one category, in units.
std::int32_t warehouse_room(const Cell& c, std::size_t category, std::int32_t capacity) {
  // Category 2 has its own room, while categories 0 and 1 share ten times the capacity. With
  // capacity 50, goods of 12050 and 3000 take 121 and 30 units, leaving 500 - 151 = 349. The
  // result can be negative when a warehouse is overfull, so callers test for that.
  if (category == 2) return capacity - units_of(c.goods[2]);
  return 10 * capacity - units_of(c.goods[0]) - units_of(c.goods[1]);
}

// The category-0 room of a Speakeasy's premises, in units.
std::int32_t speakeasy_room(const Premises& p, const EconomyModel::BusinessRow& row) {
  // The main and the extra stock share one room, but the extra stock counts against it only if the
  // business trades category 1.
  return 10 * row.capacity() - units_of(p.stock_main) - (row.takes(1) ? units_of(p.stock_extra) : 0);
}

}  // namespace

// Moves the cash a person holds into the gang's cash, less what he skims, and returns the sum
// moved so that the caller can book it in the cash flow. The kind of cell he works at picks the
// lane; with no known post the cash still arrives but no lane records it.
std::int64_t Entity::remit_takings(std::uint32_t id, GangRecord& record, const CellMap* map) {
  std::int32_t kind = -1;
  if (map != nullptr && works_here != 0) {
    const Cell* post = map->cell_at(workplace_x, workplace_y);
    if (post != nullptr) {
      kind = post->kind;
      if (kind == 2 || kind == 3 || kind == 9) {
        const Cell* main = main_of(*map, *post);
        // At these kinds of cell only the manager hands in money. Anyone else leaves here with his
        // held cash and skimmed figure untouched.
        if (main->manager_id != id) return 0;
      }
    }
  }
  std::int32_t pay = wage;
  // A captive with no current wage is judged by the last one he had, otherwise a pay of 0 would
  // make him look underpaid.
  if (captive != 0 && subtype != kSubtypeBoss && wage == 0) pay = last_wage;
  if (!skims(*this, gang, pay)) {
    skimmed = 0;
  } else {
    // The skim is disposition / 256 of the cash: disposition 64 on 1000 keeps back 250 and 750
    // goes to the gang. A negative result counts as no skim.
    const std::int64_t skim = static_cast<std::int64_t>(disposition(gang)) * held_cash() / 256;
    skimmed = static_cast<std::uint32_t>(std::max<std::int64_t>(skim, 0));
  }
  const std::int64_t amount = static_cast<std::int64_t>(held_cash()) - static_cast<std::int32_t>(skimmed);
  if (kind == 2) record.lanes.illegal += amount;
  if (kind == 3 || kind == 9) record.lanes.legal += amount;
  record.cash += amount;
  // The whole sum is cleared, skim included; from here on the skim survives only in the skimmed
  // figure.
  set_held_cash(0);
  return amount;
}

// Works through one gang at a time, and the order matters: takings come in before wages are tested
// against the cash, the campaign and the lawyer draw on what the wages leave, and the levy is
// reckoned from lanes that all those steps have already updated. Inactive gangs are passed over
// entirely.
void remit_payroll(std::vector<GangRecord>& gangs, EntityStore& store, CellMap* map, CityHall* city_hall,
                   std::vector<std::int32_t>* cash_flow, std::vector<GangLanes>* lane_copies, std::int32_t opponents,
                   std::int32_t campaign_divisor) {
  std::vector<Entity>& people = store.entities;
  if (lane_copies != nullptr) lane_copies->resize(gangs.size());
  // Marks who manages a cell in a single pass over the map, so the loop over people need not
  // search it. Ids start at 1, so id 1 marks slot 0; 0 and ids beyond the list are ignored.
  std::vector<std::uint8_t> manages(people.size(), 0);
  if (map != nullptr) {
    for (const Cell& c : map->cells) {
      if (c.manager_id >= 1 && c.manager_id <= people.size()) manages[c.manager_id - 1] = 1;
    }
  }
  for (std::size_t gi = 0; gi < gangs.size(); ++gi) {
    GangRecord& g = gangs[gi];
    if (g.active == 0) continue;
    const auto gang = static_cast<std::int32_t>(gi);
    for (std::uint8_t& h : g.hostility) {
      // Values above 90 drop by 4 a run but come to rest at 106: 200 becomes 196, 109 becomes 106,
      // and 95 is lifted to 106. Values up to 90 stay as they are.
      if (h > 90) h = h < 110 ? 106 : static_cast<std::uint8_t>(h - 4);
    }

    std::int64_t wage_total = 0;
    std::vector<std::size_t> regulars;
    for (std::size_t i = 0; i < people.size(); ++i) {
      Entity& e = people[i];
      if (e.category != kCategoryPerson || e.gang != gang) continue;
      // Entity class 255 lets people in who are not members by subtype. They can hand in takings
      // as managers, but they are never regulars and draw no wage here.
      if (!is_member_subtype(e.subtype) && e.entity_class != 255) continue;
      const bool boss = e.subtype == kSubtypeBoss;
      const bool regular = e.captive == 0 && !boss && is_member_subtype(e.subtype);
      if (e.alive == 0) {
        // A dead regular's cash is wiped, not handed in, and he is skipped before he can add to
        // the wage bill.
        if (regular) e.set_held_cash(0);
        continue;
      }
      if (regular) {
        regulars.push_back(i);
        wage_total += e.wage;
      }
      if (boss) continue;
      const bool crew_head = e.subtype == kSubtypeLieutenant && e.role == kHiredLieutenant && e.captive == 0;
      // Collected cash is kept apart from held cash and is settled first, into the illegal lane.
      // With disposition 64, a skimming crew head who collected 1000 hands in 750.
      if (crew_head && !arrested_or_held(e) && e.collected_cash != 0) {
        const std::int64_t collected = static_cast<std::int32_t>(e.collected_cash);
        const std::int64_t skim = skims(e, gang, e.wage) ? collected * e.disposition(gang) / 256 : 0;
        // For a man who also manages a cell the new skim adds to the figure already standing; for
        // others it replaces it.
        e.skimmed = static_cast<std::uint32_t>(manages[i] != 0 ? e.skimmed + skim : skim);
        e.collected_cash = 0;
        const std::int64_t rest = collected - skim;
        g.cash += rest;
        g.lanes.illegal += rest;
        add_flow(cash_flow, gi, rest);
      }
      const std::uint32_t id = entity_id(i);
      if (crew_head && regular) {
        // A free crew head hands in his held cash in full, without the skim test and without a
        // lane. Under arrest, he goes through remit_takings if he manages a cell, and otherwise
        // loses the cash.
        if (!arrested_or_held(e)) {
          g.cash += e.held_cash();
          add_flow(cash_flow, gi, e.held_cash());
          e.set_held_cash(0);
        } else if (manages[i] != 0) {
          add_flow(cash_flow, gi, e.remit_takings(id, g, map));
        } else {
          e.set_held_cash(0);
        }
      } else if (manages[i] != 0) {
        add_flow(cash_flow, gi, e.remit_takings(id, g, map));
      } else if (regular && (e.subtype == kSubtypeLieutenant || e.subtype == kSubtypeHood) && e.held_cash() != 0) {
        sim_log("remit: g%zu drops %d on unposted %zu", gi, e.held_cash(), i);
        e.set_held_cash(0);
      }
    }

    Entity* accountant = store.is_gang_member(gang, g.accountant_id) ? store.find(g.accountant_id) : nullptr;
    if (accountant != nullptr) {
      // The ledger is a ring of 16 slots, slot 15 being followed by 0. The new slot is cleared at
      // once, so it reads 0 if nothing is hidden further down.
      accountant->evasion_slot = static_cast<std::uint8_t>((accountant->evasion_slot + 1) & 15);
      accountant->set_ledger_figure(accountant->evasion_slot, 0);
      if (!arrested_or_held(*accountant)) {
        // Legal income works off hidden money: intelligence 62 with 1000 in the legal lane takes
        // 62 * 1000 / 31 = 2000 off, and never below 0.
        g.lanes.hidden = std::max<std::int64_t>(g.lanes.hidden - accountant->intelligence() * g.lanes.legal / 31, 0);
      }
    }

    // Wages: in full, else half with the men's grumbling, else nothing.
    std::int64_t paid = 0;
    if (g.cash >= wage_total) {
      g.lanes.pay_level = 2;
      paid = wage_total;
    } else {
      // With a wage bill of 900, cash of 500 pays 450 at pay level 1, while cash of 400 pays
      // nothing at level 0. There is no step in between.
      const std::int64_t half = wage_total / 2;
      const bool half_paid = g.cash >= half;
      g.lanes.pay_level = half_paid ? 1 : 0;
      paid = half_paid ? half : 0;
      for (const std::size_t i : regulars) {
        Entity& e = people[i];
        e.add_like(gang, half_paid ? 8 : 32);
        // The floor at 0 comes before the narrowing to a byte; without it a level of 10 less 16
        // would wrap to 250.
        e.loyalty_level = static_cast<std::uint8_t>(std::max(e.loyalty_level - (half_paid ? 16 : 48), 0));
      }
    }
    g.cash -= paid;
    g.lanes.wages += paid;
    add_flow(cash_flow, gi, -paid);

    if (city_hall != nullptr && gi < 4 && city_hall->in_race[gi] != 0) {
      std::int64_t cost = 0;
      if (map != nullptr) {
        for (std::size_t b = 0; b < map->block_presence.size(); ++b) {
          const std::size_t first = b * kCellsPerBlock;
          // Cells are stored block after block, so b * kCellsPerBlock is a block's first cell, and
          // its level stands for the whole block. Levels 4, 5 and 6 with a divisor of 2 cost 15 /
          // 2 = 7.
          if (map->block_presence[b][gi] != 0 && first < map->cells.size()) cost += map->cells[first].level;
        }
        cost /= std::max(campaign_divisor, 1);
      }
      // A gang that cannot cover the cost pays nothing and leaves the race. Both the flag and the
      // race's own list have to be changed together.
      if (g.cash - cost < 0) {
        city_hall->in_race[gi] = 0;
        remove_race_gang(*city_hall, static_cast<int>(gang));
      } else {
        g.cash -= cost;
        g.lanes.prot += cost;
        city_hall->race_reserve[gi] += cost;
        add_flow(cash_flow, gi, -cost);
      }
    }

    Entity* lawyer = store.is_gang_member(gang, g.lawyer_id) ? store.find(g.lawyer_id) : nullptr;
    if (lawyer != nullptr && !lawyer->payroll.empty()) {
      // The lawyer is given the cash left after wages and campaign; his fees then count as wages,
      // which lowers the net that is levied below.
      const std::int64_t fees = lawyer->pay_payroll(g.cash, people);
      g.cash -= fees;
      g.lanes.wages += fees;
      add_flow(cash_flow, gi, -fees);
    }
    if (city_hall != nullptr && gi < 4) {
      city_hall->payroll_count[gi] = lawyer != nullptr ? static_cast<std::int32_t>(lawyer->payroll.size()) : 0;
    }

    GangLanes& l = g.lanes;
    const std::int64_t net = l.sales + l.illegal + l.legal - l.setup - l.prot - l.buys - l.wages;
    // A fifth of a positive net is due, and a loss owes nothing. A net of 5000 owes 1000; an
    // accountant of intelligence 64 hides 64 * 1000 / 256 = 250, so 750 is paid.
    l.levy_due = net < 0 ? 0 : net / 5;
    std::int64_t hidden = 0;
    // A human gang's accountant hides money only when told to evade; for other gangs he always
    // does, unless arrested or held.
    if (accountant != nullptr && !arrested_or_held(*accountant) && (accountant->evades_tax != 0 || g.human == 0)) {
      hidden = accountant->intelligence() * l.levy_due / 256;
      accountant->set_ledger_figure(accountant->evasion_slot, static_cast<std::int32_t>(hidden));
      l.hidden += hidden;
    }
    l.levy = l.levy_due - hidden;
    g.cash -= l.levy;
    add_flow(cash_flow, gi, -l.levy);
    if (city_hall != nullptr && gi < 4) city_hall->tax_paid[gi] += l.levy;

    const std::int64_t spendable = g.cash - l.buys - l.wages;
    // With at least one opponent four fifths may be spent, else half: 1000 gives 800 or 500.
    l.budget = opponents >= 1 ? spendable * 4 / 5 : spendable / 2;

    if (map != nullptr) {
      // The books' hidden money moves the premises' claim codes a step.
      const auto step = static_cast<std::int8_t>(static_cast<std::uint8_t>((l.hidden - 1000) / 1000));
      // The division truncates toward zero: hidden money of 3500 gives a step of 2, 1 to 1999
      // gives 0, and exactly 0 gives -1, which moves the codes down.
      if (step != 0) {
        for (Cell& c : map->cells) {
          if (c.has_premises != 0 && c.premises.type <= 14 && c.premises.owner_gang == gang) {
            c.premises.claim_code = static_cast<std::uint8_t>(c.premises.claim_code + step);
          }
        }
      }
    }
    // Copied last, so that the copy holds the week's levy and budget too.
    if (lane_copies != nullptr) (*lane_copies)[gi] = g.lanes;
  }
}

// Runs one warehouse cell's week: first the trade, then the building works. The trade must come
// first, because the first week of works empties the stock it sells from.
void settle_warehouse(Cell& cell, std::vector<GangRecord>& gangs, EntityStore& store, EconomyValues* values,
                      std::vector<std::int32_t>* cash_flow) {
  // Without an owner the works still count down, but there is nobody to charge and no trade.
  if (!has_gang(gangs, cell.owner_gang)) {
    if (cell.works_weeks != 0) {
      cell.works_counted = 1;
      if (--cell.works_weeks == 0) cell.works_aux = cell.works_kind = cell.works_counted = 0;
    }
    return;
  }
  const auto owner = static_cast<std::size_t>(cell.owner_gang);
  GangRecord& g = gangs[owner];
  Entity* manager = store.find(cell.manager_id);
  if (manager != nullptr && (manager->category != kCategoryPerson || manager->alive == 0)) {
    // A manager who is dead or not a person is struck from the cell, so this week already runs as
    // unmanaged and costs the bare running cost.
    cell.manager_id = 0;
    manager = nullptr;
  }
  const EconomyModel* model = values != nullptr ? values->model : nullptr;
  // Cells that point to an anchor skip the trade, so a building of several cells books its week
  // once.
  if (!cell.has_anchor() && model != nullptr && model->has_site_row(model->warehouse_row)) {
    std::int32_t net = 0;
    if (manager != nullptr) {
      SiteInputs in;
      in.site_row = model->warehouse_row;
      in.level = cell.level;
      in.mood = cell.business_param;
      in.gang = manager->gang >= 0 && manager->gang <= 3 ? manager->gang : cell.owner_gang;
      in.percentage = model->economy_percent;
      // Runs from 80 upward: two skills adding up to 126 give 100, and 63 give 90.
      in.manager_factor = 80 + (manager->stats[kStatBusiness] + manager->stats[kStatOrganization]) * 20 / 126;
      in.stock_a = cell.goods[1];
      in.stock_b = cell.goods[2];
      const SiteFigures f = site_figures(*model, in);
      cell.goods[1] = static_cast<std::uint16_t>(f.stock_a_left);
      cell.goods[2] = static_cast<std::uint16_t>(f.stock_b_left);
      net = f.profit;
    } else {
      net = -model->site_rows[static_cast<std::size_t>(model->warehouse_row)].running_cost;
    }
    // The warehouse's week is a 16-bit sum: it wraps.
    const std::int16_t week_net = static_cast<std::int16_t>(net);
    g.cash += week_net;
    g.lanes.legal += week_net;
    add_flow(cash_flow, owner, week_net);
  }
  if (cell.works_weeks != 0) {
    // In the first week of works the stock goes back to the gang's received goods, which the depot
    // hands out again. works_counted keeps this from happening twice.
    if (cell.works_counted == 0) {
      for (std::size_t k = 0; k < 3; ++k) {
        g.goods.received[k] += cell.goods[k];
        cell.goods[k] = 0;
      }
      cell.works_counted = 1;
    }
    // Dividing what is still due by the weeks still left settles it exactly: 1000 over 3 weeks is
    // paid as 333, 333 and 334. It must be worked out before the week is counted down, or the last
    // week would divide by 0.
    const std::uint32_t instalment = cell.works_due / cell.works_weeks;
    if (instalment != 0) {
      g.cash -= instalment;
      (cell.works_kind == 4 ? g.lanes.setup : g.lanes.prot) += instalment;
      add_flow(cash_flow, owner, -static_cast<std::int64_t>(instalment));
      cell.works_due -= instalment;
    }
    if (--cell.works_weeks == 0) {
      cell.works_aux = cell.works_kind = cell.works_instalments = cell.works_counted = 0;
      // run_goods_depot fills only warehouses with this bit set, so finishing the works is what
      // lets goods in again.
      cell.flags |= kOpenBit;
      cell.works_due = 0;
    }
  }
}

void settle_warehouses(CellMap& map, std::vector<GangRecord>& gangs, EntityStore& store, EconomyValues* values,
                       std::vector<std::int32_t>* cash_flow) {
  for (Cell& c : map.cells) {
    // Anchored cells are visited too: they skip the trade but still run and pay for their own
    // works.
    if (c.kind == 6) settle_warehouse(c, gangs, store, values, cash_flow);
  }
}

// Hands out whole units of 100 from the on-hand and returned goods together. The units asked for
// must not be negative, since a negative demand would add to the units left; the depot drops such
// entries before calling.
void distribute_goods(GangGoods& goods, std::size_t category, std::vector<GoodsDemand>& demands) {
  if (category > 2) return;
  std::int32_t units = (goods.on_hand[category] + goods.returned[category]) / 100;
  std::int64_t asked = 0;
  for (const GoodsDemand& d : demands) asked += d.units;
  std::vector<std::int32_t> given(demands.size(), 0);
  if (asked <= units) {
    for (std::size_t i = 0; i < demands.size() && units > 0; ++i) {
      given[i] = std::min(demands[i].units, units);
      units -= given[i];
    }
  } else {
    const std::int32_t available = units;
    for (std::size_t i = 0; i < demands.size(); ++i) {
      // When goods are short, each demand gets its share rounded down. With 10 units and three
      // demands of 7, each share is 10 * 7 / 21 = 3, leaving 1.
      const auto share = static_cast<std::int32_t>(static_cast<std::int64_t>(available) * demands[i].units / asked);
      given[i] = std::min({share, demands[i].units, units});
      units -= given[i];
    }
    // Rounding loses less than one unit per demand, so a single pass places the rest. Earlier
    // entries come first, which makes the order of the list count.
    for (std::size_t i = 0; i < demands.size() && units > 0; ++i) {
      if (given[i] < demands[i].units) {
        ++given[i];
        --units;
      }
    }
  }
  for (std::size_t i = 0; i < demands.size(); ++i) {
    for (std::int32_t u = 0; u < given[i]; ++u) {
      std::int32_t need = 100;
      // Returned goods go first, and one unit may mix both pools: with 70 returned and 130 on hand
      // it takes 70 and 30.
      const std::int32_t from_returned = std::min(need, std::max(goods.returned[category], 0));
      goods.returned[category] -= from_returned;
      need -= from_returned;
      goods.on_hand[category] -= need;
      if (demands[i].stock != nullptr) add_stock(*demands[i].stock, 100);
    }
  }
}

// Empties the shipment list: tagged loads go to the surplus to be sold, the rest to their
// destination, and what no destination takes becomes returned goods.
void GangRecord::deliver_shipments(std::int32_t gang, CellMap* map, const EconomyModel* model) {
  for (const Shipment& s : goods.shipments) {
    if (s.load == 0) continue;
    const std::size_t c = s.goods_kind > 2 ? 0 : s.goods_kind;
    const std::int64_t amount = static_cast<std::int64_t>(s.load) * 100;
    if (s.tag != 0) {
      goods.surplus[c] += static_cast<std::int32_t>(amount);
      continue;
    }
    // Without a map or a model there is no destination, so untagged loads are returned; this also
    // keeps the model from being read when it is null.
    Cell* dest = map != nullptr && model != nullptr ? map->cell_at(s.dest_x, s.dest_y) : nullptr;
    if (dest != nullptr) dest = map->anchor_of(*dest);
    bool taken = false;
    if (dest != nullptr) {
      const EconomyModel::BusinessRow* brow =
          dest->has_premises != 0 && dest->premises.type <= 14 ? model->business_row(dest->premises.type) : nullptr;
      const EconomyModel::SiteRow* srow = model->site_row(dest->business_row);
      // The gang's own running business is tried first, then a legal site, then a warehouse, so a
      // cell that could serve as more than one takes the load as the first that fits.
      if (brow != nullptr && dest->premises.owner_gang == gang && dest->premises.setup_state == 0 &&
          dest->premises.instalments_left == 0 && dest->manager_id != 0) {
        // Set whether or not the business trades the category, so a load it has no use for counts
        // as delivered and does not come back.
        taken = true;
        std::uint16_t* stock = c == 1 ? &dest->premises.stock_extra : c == 2 ? &dest->premises.stock_press
                                                                            : &dest->premises.stock_main;
        if (brow->takes(c)) add_stock(*stock, amount);
      } else if (srow != nullptr && business_use_code(*dest) &&
                 dest->owner_gang == gang && dest->manager_id != 0 && dest->closed_weeks == 0 &&
                 dest->works_kind == 0) {
        taken = true;
        if (srow->takes(c)) add_stock(dest->goods[c], amount);
      } else if (dest->kind == 6 && dest->owner_gang == gang) {
        taken = true;
        add_stock(dest->goods[c], amount);
      }
    }
    if (taken) {
      goods.delivered += amount;
    } else {
      goods.returned[c] += static_cast<std::int32_t>(amount);
    }
  }
  goods.shipments.clear();
}

// Moves each gang's goods through one week: last week's leftovers, shipments, businesses,
// warehouses, then the sale of the surplus.
void run_goods_depot(std::vector<GangRecord>& gangs, CellMap* map, EconomyModel* model,
                     std::vector<std::int32_t>* cash_flow) {
  for (std::size_t gi = 0; gi < gangs.size() && gi < 4; ++gi) {
    GangRecord& g = gangs[gi];
    if (g.active == 0) continue;
    const auto gang = static_cast<std::int32_t>(gi);
    GangGoods& goods = g.goods;
    for (std::size_t c = 0; c < 3; ++c) {
      // Goods on hand that found no taker last time are sold now, while received goods get their
      // turn at being handed out. Moving unsold first keeps the two weeks apart.
      goods.surplus[c] += goods.unsold[c];
      goods.unsold[c] = 0;
      goods.on_hand[c] += goods.received[c];
      goods.received[c] = 0;
    }
    g.deliver_shipments(gang, map, model);

    if (map != nullptr && model != nullptr) {
      std::array<std::vector<GoodsDemand>, 3> demands;
      std::array<std::vector<Cell*>, 3> warehouses;
      const EconomyModel::SiteRow* wrow = model->site_row(model->warehouse_row);
      for (Cell& cell : map->cells) {
        const bool open = (cell.flags & kOpenBit) != 0;
        if (cell.kind == 6) {
          if (wrow != nullptr && cell.owner_gang == gang && open && cell.manager_id != 0 && cell.works_kind == 0) {
            Cell& main = *map->anchor_of(cell);
            for (std::size_t c = 0; c < 3; ++c) {
              // Several cells of one building lead to the same main cell, which must be listed
              // once per category.
              if (std::find(warehouses[c].begin(), warehouses[c].end(), &main) == warehouses[c].end()) {
                warehouses[c].push_back(&main);
              }
            }
          }
          continue;
        }
        if (cell.has_anchor() || !open || cell.manager_id == 0) continue;
        if (cell.has_premises != 0 && cell.premises.owner_gang == gang && cell.premises.type <= 14 &&
            cell.premises.setup_state == 0) {
          const EconomyModel::BusinessRow* row = model->business_row(cell.premises.type);
          if (row == nullptr || !row->restocks()) continue;
          Premises& p = cell.premises;
          // Among gang businesses only a Speakeasy asks for category 0, and none asks for category
          // 1. The demands keep pointers into the map's cells, which must not be moved before the
          // goods are handed out.
          if (p.type == kTypeSpeakeasy && row->takes(0)) demands[0].push_back({&p.stock_main, speakeasy_room(p, *row)});
          if (row->takes(2)) demands[2].push_back({&p.stock_press, row->capacity() - units_of(p.stock_press)});
        }
      }
      // Legal sites are gathered in a second pass, so they stand behind the gang businesses in the
      // category 2 list and come later when spare units are dealt out.
      for (Cell& cell : map->cells) {
        if (cell.has_anchor() || cell.owner_gang != gang || (cell.flags & kOpenBit) == 0 || cell.manager_id == 0 ||
            cell.works_kind != 0 || cell.kind == 6)
          continue;
        const EconomyModel::SiteRow* row = model->site_row(cell.business_row);
        if (row == nullptr || !business_use_code(cell))
          continue;
        if (row->takes(2)) demands[2].push_back({&cell.goods[2], row->capacity - units_of(cell.goods[2])});
        if (row->takes(1)) {
          const std::int32_t room =
              10 * row->capacity - (row->takes(0) ? units_of(cell.goods[0]) : 0) - units_of(cell.goods[1]);
          // With capacity 20, category 0 at 3050 and category 1 at 1000, a site trading both asks
          // for 200 - 31 - 10 = 159 units.
          demands[1].push_back({&cell.goods[1], room});
        }
      }
      for (std::size_t c = 0; c < 3; ++c) {
        auto& list = demands[c];
        // Full or overfull places drop out here, since a negative demand would upset the sums in
        // distribute_goods.
        list.erase(std::remove_if(list.begin(), list.end(), [](const GoodsDemand& d) { return d.units <= 0; }),
                   list.end());
        distribute_goods(goods, c, list);
        for (Cell* w : warehouses[c]) {
          const std::int32_t left = (goods.on_hand[c] + goods.returned[c]) / 100;
          if (left < 1) break;
          // Room is measured just before each filling, because category 0 goods stored a moment
          // ago have already used up room that category 1 shares.
          const std::int32_t room = warehouse_room(*w, c, wrow->capacity);
          if (room <= 0) continue;
          std::vector<GoodsDemand> one{{&w->goods[c], std::min(room, left)}};
          distribute_goods(goods, c, one);
        }
      }
    }

    for (std::size_t c = 0; c < 3; ++c) {
      // Returned goods get another try at being handed out next week, while goods still on hand
      // wait as unsold and are sold then.
      goods.received[c] += goods.returned[c];
      goods.returned[c] = 0;
      goods.unsold[c] += goods.on_hand[c];
      goods.on_hand[c] = 0;
    }
    // A sale step is 100, 50 or 10 by category, and part steps earn nothing. A surplus of 1000 is
    // priced at 85 and brings 850, 1700 or 8500.
    const std::int64_t value = static_cast<std::int64_t>(surplus_price(goods.surplus[0])) * (goods.surplus[0] / 100) +
                               static_cast<std::int64_t>(surplus_price(goods.surplus[1])) * (goods.surplus[1] / 50) +
                               static_cast<std::int64_t>(surplus_price(goods.surplus[2])) * (goods.surplus[2] / 10);
    if (value > 0) {
      g.cash += value;
      g.lanes.sales += value;
      add_flow(cash_flow, gi, value);
    }
    // Cleared even when nothing was earned, so a remainder too small for a sale step is not
    // carried over.
    goods.surplus = {};
  }
}

// The room the depot would see for this business, in units; 0 for anything but a Speakeasy that
// trades category 0 and restocks.
std::int32_t business_slot_margin(const Premises& premises, const EconomyModel& model) {
  const EconomyModel::BusinessRow* row = premises.type <= 14 ? model.business_row(premises.type) : nullptr;
  if (premises.type != kTypeSpeakeasy || row == nullptr || !row->takes(0) || !row->restocks()) return 0;
  return speakeasy_room(premises, *row);
}

// Always uses the warehouse row's capacity, whatever the cell's own row. Categories 0 and 1 give
// the same answer because they share the room.
std::int32_t premises_margin(const Cell& cell, std::int32_t category, const EconomyModel& model) {
  const EconomyModel::SiteRow* row = model.site_row(model.warehouse_row);
  if (row == nullptr) return 0;
  return warehouse_room(cell, category == 2 ? 2 : 0, row->capacity);
}

// held and room are in hundredths, press_units and extra_units in whole units rounded up. A cell
// without a site row gets the default amounts.
LaunderedAmounts laundered_amounts(const Cell& cell, const EconomyModel& model) {
  LaunderedAmounts out;
  const EconomyModel::SiteRow* row = model.site_row(cell.business_row);
  if (row == nullptr) return out;
  for (std::size_t c = 0; c < 3; ++c) {
    if (row->takes(c)) out.held += cell.goods[c];
  }
  const std::int32_t u0 = units_of(cell.goods[0]), u1 = units_of(cell.goods[1]), u2 = units_of(cell.goods[2]);
  if (row->takes(0)) out.room += (10 * row->capacity - u0 - (row->takes(1) ? u1 : 0)) * 100;
  // Its own stock counts to the hundredth, the category sharing the room in rounded-up units: at
  // capacity 10, with 150 of category 0 and 250 of category 1, this adds 10000 - 200 - 250 = 9550.
  if (row->takes(1)) out.room += 1000 * row->capacity - (row->takes(0) ? 100 * u0 : 0) - cell.goods[1];
  if (row->takes(2)) out.room += 100 * row->capacity - cell.goods[2];
  out.press_units = u2;
  out.extra_units = u1;
  return out;
}

}  // namespace vyr::core
