// Every active gang's goods for the coming week: from the premises that
// make them to the outlets and businesses that use them, the warehouses
// taking what is left. Stocks are hundredths of a unit.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/economy/economy_model.h"
#include "core/economy/weekly_economy.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Plans one week of goods for each active gang among the first four. It sorts the gang's running
// cells into lists by what they make or use, then works through those lists in a fixed order:
// first goods to outlets, second goods to their users, supplies to businesses, leftovers to
// warehouses. The steps share the live stock fields, and each lowers what it hands out, so an
// earlier step has first claim. First goods and leftovers travel as shipments through
// dispatch_shipment, while the other two steps change both stocks at once.
constexpr std::uint8_t kFirstProducerType = 8;
constexpr std::uint8_t kSecondProducerType = 2;
constexpr std::uint8_t kOutletType = 12;
constexpr std::uint8_t kLastPremisesType = 14;
constexpr std::uint8_t kWarehouseKind = 6;
constexpr std::uint8_t kFirstGoods = 0;
constexpr std::uint8_t kSecondGoods = 2;

// Rounds down, so a shipment holds complete units only: a stock of 250 gives 2 and leaves 50
// behind.
std::int64_t whole_units(std::uint16_t stock) { return stock / 100; }
// Rounds up for estimating supply: a stock of 250 counts as 3, and 1 counts as 1.
std::int64_t rounded_units(std::uint16_t stock) { return (stock + 99) / 100; }

// The pointers lead into the map's cell vector, so the lists hold only while that vector is not
// resized. Order in a list is cell order, which decides who gives and who receives first.
struct Holders {
  std::vector<Cell*> first_producers;
  std::vector<Cell*> second_producers;
  std::vector<Cell*> outlets;
  std::vector<Cell*> others;
  std::vector<Cell*> warehouses;
  std::vector<Cell*> businesses;
};

Holders gather(CellMap& map, std::int32_t gang) {
  Holders h;
  for (Cell& c : map.cells) {
    // Other parts of a building are skipped so that it is not counted once per cell; warehouse
    // cells are let through.
    if (c.is_building_part() && c.kind != kWarehouseKind) continue;
    if (!c.is_kept_running() || c.manager_id == 0) continue;
    // Premises are matched by their own owner and the lists below by the cell's owner, so one cell
    // can land in a list of each sort.
    if (c.has_premises != 0 && c.premises.owner_gang == gang && c.premises.setup_state == 0) {
      const std::uint8_t t = c.premises.type;
      if (t == kFirstProducerType) h.first_producers.push_back(&c);
      else if (t == kSecondProducerType) h.second_producers.push_back(&c);
      else if (t == kOutletType) h.outlets.push_back(&c);
      else if (t <= kLastPremisesType) h.others.push_back(&c);
    }
    if (c.owner_gang != gang || c.closed_weeks != 0) continue;
    if (c.kind == kWarehouseKind) h.warehouses.push_back(&c);
    else if (business_use_code(c) && !c.is_building_part()) h.businesses.push_back(&c);
  }
  return h;
}

// Shares of a short supply: each want scaled by supply / demand, the first
// (demand mod supply) one more. Nothing at all without supply.
void share_out(std::vector<std::int64_t>& wants, std::int64_t supply) {
  // The shares are targets, not reservations; the callers still cap each delivery by the stock at
  // hand. Wants of 6 and 2 against a supply of 4 become 3 and 1.
  std::int64_t demand = 0;
  for (std::int64_t w : wants) demand += w;
  // Tested before the remainder is taken, because supply is the divisor there.
  if (supply <= 0) {
    std::fill(wants.begin(), wants.end(), 0);
    return;
  }
  // Past this point demand exceeds a positive supply, so the division by demand cannot meet zero.
  if (demand <= supply) return;
  const std::int64_t extra = demand % supply;
  for (std::size_t i = 0; i < wants.size(); ++i) {
    wants[i] = supply * wants[i] / demand + (static_cast<std::int64_t>(i) < extra ? 1 : 0);
  }
}

}  // namespace

void World::plan_weekly_shipments() {
  if (!map.has_value() || economic_model == nullptr) return;
  CellMap& m = *map;
  const EconomyModel& model = *economic_model;
  // Kept outside the gang loop: dispatch_shipment moves it past each walker it takes or creates,
  // so no walker is sent twice in one run.
  std::uint64_t cursor = 0;
  for (std::size_t gi = 0; gi < gangs.size() && gi < 4; ++gi) {
    if (gangs[gi].active == 0) continue;
    const auto gang = static_cast<std::int32_t>(gi);
    Holders h = gather(m, gang);
    // Only books the shipment and sends the walkers; the caller must lower the sender's stock
    // itself.
    const auto ship = [&](const Cell& from, const Cell& to, std::uint8_t kind, std::int64_t units) {
      dispatch_shipment(gang, CellPos{from.x, from.y}, CellPos{to.x, to.y}, kind, units, 0, cursor);
    };

    // The first kind to the outlets, by carrier.
    std::int64_t supply = 0;
    for (const Cell* p : h.first_producers) supply += rounded_units(p->premises.stock_main);
    for (const Cell* w : h.warehouses) supply += rounded_units(w->goods[0]);
    std::vector<Cell*> outlets;
    std::vector<std::int64_t> shares;
    for (Cell* o : h.outlets) {
      // Full outlets are left out of both lists, which must stay parallel because they are read by
      // the same index.
      const std::int32_t room = business_slot_margin(o->premises, model);
      if (room <= 0) continue;
      outlets.push_back(o);
      shares.push_back(room);
    }
    share_out(shares, supply);
    for (std::size_t i = 0; i < outlets.size(); ++i) {
      std::int64_t want = shares[i];
      // Producers give before warehouses, so stored goods are touched only for what production
      // cannot cover. With a want of 5 and a stock of 250, 2 units go, 50 stays, and the remaining
      // 3 are sought from the next holder.
      for (Cell* p : h.first_producers) {
        if (want <= 0) break;
        const std::int64_t give = std::min(want, whole_units(p->premises.stock_main));
        if (give <= 0) continue;
        ship(*p, *outlets[i], kFirstGoods, give);
        p->premises.stock_main = static_cast<std::uint16_t>(p->premises.stock_main - give * 100);
        want -= give;
      }
      for (Cell* w : h.warehouses) {
        if (want <= 0) break;
        const std::int64_t give = std::min(want, whole_units(w->goods[0]));
        if (give <= 0) continue;
        ship(*w, *outlets[i], kFirstGoods, give);
        w->goods[0] = static_cast<std::uint16_t>(w->goods[0] - give * 100);
        want -= give;
      }
    }

    // The second kind, moved at once in hundredths.
    std::int64_t supply2 = 0;
    for (const Cell* p : h.second_producers) supply2 += p->premises.stock_press;
    for (const Cell* w : h.warehouses) supply2 += w->goods[2];
    // Pointers to the stock fields let premises and businesses share one supply and one loop,
    // although they keep this stock in different places.
    std::vector<std::uint16_t*> takers;
    std::vector<std::int64_t> wants;
    for (Cell* o : h.others) {
      const EconomyModel::BusinessRow* row = model.business_row(o->premises.type);
      if (row == nullptr || !row->takes(2)) continue;
      // Capacity is in units and stock in hundredths: capacity 20 with 1500 in stock wants 500.
      const std::int64_t want = static_cast<std::int64_t>(row->capacity()) * 100 - o->premises.stock_press;
      if (want <= 0) continue;
      takers.push_back(&o->premises.stock_press);
      wants.push_back(want);
    }
    for (Cell* b : h.businesses) {
      const EconomyModel::SiteRow* row = model.site_row(b->business_row);
      if (row == nullptr || !row->takes(2)) continue;
      const std::int64_t want = static_cast<std::int64_t>(row->capacity) * 100 - b->goods[2];
      if (want <= 0) continue;
      takers.push_back(&b->goods[2]);
      wants.push_back(want);
    }
    share_out(wants, supply2);
    const auto move = [](std::uint16_t& from, std::uint16_t& to, std::int64_t& want) {
      // The last bound keeps the 16-bit target from wrapping: want 500, source 300 and target
      // 65400 move 135. A want that is zero or negative moves nothing.
      const std::int64_t give = std::min<std::int64_t>({want, from, 0xFFFF - to});
      if (give <= 0) return;
      from = static_cast<std::uint16_t>(from - give);
      to = static_cast<std::uint16_t>(to + give);
      want -= give;
    };
    for (std::size_t i = 0; i < takers.size(); ++i) {
      for (Cell* p : h.second_producers) move(p->premises.stock_press, *takers[i], wants[i]);
      for (Cell* w : h.warehouses) move(w->goods[2], *takers[i], wants[i]);
    }

    // Business supplies from the warehouses.
    for (Cell* b : h.businesses) {
      const EconomyModel::SiteRow* row = model.site_row(b->business_row);
      if (row == nullptr || !row->takes(1)) continue;
      // The first goods held, rounded up to whole units, take up part of the want when the row
      // uses them. Capacity 20 with 3000 of supplies and 250 of first goods wants 20000 - 3000 -
      // 300 = 16700.
      std::int64_t want = static_cast<std::int64_t>(row->capacity) * 1000 - b->goods[1] -
                          (row->takes(0) ? rounded_units(b->goods[0]) * 100 : 0);
      for (Cell* w : h.warehouses) move(w->goods[1], b->goods[1], want);
    }

    // What is left goes to the warehouses, each within its room.
    const auto store = [&](const std::vector<Cell*>& producers, std::uint16_t Premises::*stock, std::int32_t category,
                           std::uint8_t kind) {
      // Room is read once and then counted down here, since booking a shipment does not raise the
      // warehouse's stock.
      std::vector<std::int64_t> room;
      for (const Cell* w : h.warehouses) room.push_back(premises_margin(*w, category, model));
      for (Cell* p : producers) {
        for (std::size_t k = 0; k < h.warehouses.size(); ++k) {
          const std::int64_t give = std::min(whole_units(p->premises.*stock), room[k]);
          if (give <= 0) continue;
          ship(*p, *h.warehouses[k], kind, give);
          p->premises.*stock = static_cast<std::uint16_t>(p->premises.*stock - give * 100);
          room[k] -= give;
        }
      }
    };
    // Must come last, or goods would be stored before the outlets and users had drawn on them.
    store(h.first_producers, &Premises::stock_main, 0, kFirstGoods);
    store(h.second_producers, &Premises::stock_press, 2, kSecondGoods);
  }
}

}  // namespace vyr::core
