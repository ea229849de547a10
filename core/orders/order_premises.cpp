// Orders that change who owns or runs premises: buying, running and setting
// up businesses, deliveries of money, protection levels and rackets, and the
// rollover step that carries out what waited for the week's end.

#include <algorithm>

#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/law/police.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Indexed by the code site_purchase_kind returns, 0 to 6, so the order of the texts must follow
// those codes. The purchase log reads it with that code directly.
constexpr const char* kPurchaseText[] = {"already gang-run", "business", "warehouse", "soup kitchen",
                                         "closed shell",     "lot",      "inert"};

const EconomyModel* value_model(const EconomyValues* v) { return v != nullptr ? v->model : nullptr; }

// Tells whether station i still takes part in attitude changes. Index i is used for both the
// police list and the incident station list, so the two must keep the same order. Without an
// incident list or a map, or with i past the end of that list, the station counts; otherwise its
// cell must still be kind 3 with business row 139.
bool station_counts(const OrderEnv& env, std::size_t i) {
  if (env.incident_stations == nullptr || env.map == nullptr) return true;
  if (i >= env.incident_stations->stations.size()) return true;
  const IncidentStations::Station& s = env.incident_stations->stations[i];
  const Cell* c = env.map->cell_at(static_cast<std::uint32_t>(s.x), static_cast<std::uint32_t>(s.y));
  return c != nullptr && c->kind == 3 && c->business_row == 139;
}

}  // namespace

// Follows one link from a cell to the anchor of its building, and returns a cell without an anchor
// unchanged. The result can be null, either passed through or from the lookup, so callers test it
// before use.
Cell* anchor_cell(CellMap& map, Cell* cell) {
  if (cell == nullptr || !cell->has_anchor()) return cell;
  return map.cell_at(cell->anchor_x, cell->anchor_y);
}
const Cell* anchor_cell(const CellMap& map, const Cell* cell) {
  if (cell == nullptr || !cell->has_anchor()) return cell;
  return map.cell_at(cell->anchor_x, cell->anchor_y);
}

// Sorts a site into the codes that kPurchaseText names. The order of the tests decides the answer:
// ownership comes before vacancy, and vacancy before kind. An unowned kind 3 cell gives 1, the
// same cell when vacant gives 4, and once a gang owns it 0, vacant or not.
int site_purchase_kind(const CellMap* map, int x, int y) {
  if (map == nullptr) return 6;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  // If the anchor lookup finds nothing, the cell itself is judged instead, whereas anchor_cell
  // would hand back null.
  if (c != nullptr && c->has_anchor()) {
    if (const Cell* a = map->cell_at(c->anchor_x, c->anchor_y)) c = a;
  }
  if (c == nullptr || c->kind == 0 || c->kind > 11) return 6;
  if (c->owner_gang >= 0) return 0;
  if (c->vacant != 0) return c->kind == 1 ? 5 : 4;
  if (c->kind == 3 || c->kind == 9) return 1;
  if (c->kind == 6) return 2;
  if (c->kind == 7 && building_anchor_state(*map, c->x, c->y) == 0) return 3;
  return 6;
}

// Reports a refused purchase to the log and as an event with result 0. It moves no money, and
// because it returns void the purchase code can leave with "return buy_failure(...)".
void OrderSystem::buy_failure(std::uint64_t index, int gang, const Order& order, const char* reason) {
  sim_log("buy: g%d FAILED at (%u,%u) - %s", gang, order.target_x, order.target_y, reason);
  note_event(index, order.kind, 0);
}

// Works in a fixed order: find the anchor cell, classify the site, settle the price, take the
// money, then hand over the cell. Every refusal comes before the cash is touched, so a failed
// purchase needs no refund. A new check belongs above the deduction.
void OrderSystem::buy_premises(std::uint64_t index, EntityStore& store, const Order& order) {
  if (env.map == nullptr || env.gangs == nullptr || index >= store.size()) return;
  Entity& buyer = store.entities[index];
  const int g = buyer.gang;
  if (g < 0 || static_cast<std::size_t>(g) >= env.gangs->size()) return;
  CellMap& map = *env.map;
  Cell* cell = anchor_cell(map, map.cell_at(order.target_x, order.target_y));
  if (cell == nullptr) return buy_failure(index, g, order, "no cell");
  const int k = site_purchase_kind(&map, order.target_x, order.target_y);
  // An inert site is only logged. Unlike the failures below, it notes no event.
  if (k == 6) {
    sim_log("buy: g%d (%u,%u) inert (0x4CC8F0 default arm)", g, order.target_x, order.target_y);
    return;
  }
  if (k == 0) return buy_failure(index, g, order, "already gang-run");
  const bool interruption = (order.flags & kOrderInterruption) != 0;
  std::int64_t price = order.amount;
  // A positive order amount is the price as it stands. Otherwise a quote is worked out here from
  // the cell's level, with fixed fallbacks when there is no model: 1700 for a warehouse, 120 for a
  // soup kitchen, 48 for a lot. Businesses and closed shells are quoted at 500. An interruption
  // order skips the quote and keeps its own amount.
  if (order.amount <= 0 && !interruption) {
    const EconomyModel* model = value_model(env.value_tables);
    switch (k) {
      case 2: price = model != nullptr ? type_value(*model, 6, 0, cell->level, 0) : 1700; break;
      case 3: price = model != nullptr ? type_value(*model, 7, 0, cell->level, 0) : 120; break;
      case 5: price = model != nullptr ? quality_row_value(model, cell->level) : 48; break;
      default: price = 500; break;
    }
  }
  // Zero is accepted only for an interruption, which then takes the site for nothing; a negative
  // amount is refused for both sorts of order.
  if (price < 0 || (price == 0 && !interruption)) return buy_failure(index, g, order, "no price quote");
  GangRecord& gang = (*env.gangs)[static_cast<std::size_t>(g)];
  if (gang.cash < price) return buy_failure(index, g, order, "not enough money");
  gang.cash -= price;
  gang.purchases_total += price;
  // With a business system present, a closed shell is handed over to it entirely. The return skips
  // the ownership, manager and event steps below, so k is 4 further down only when env.business is
  // null.
  if (k == 4 && env.business != nullptr) {
    env.business->buy_vacant_lot(cell->x, cell->y, g);
    sim_log("buy: g%d bought vacant (%u,%u) for $%d", g, cell->x, cell->y, static_cast<int>(price));
    return;
  }
  set_cell_gang(map, *cell, g);
  // One bit per gang for gangs 0 to 3; gang 2 sets the bit with value 4.
  if (g <= 3) cell->known_mask = static_cast<std::uint8_t>(cell->known_mask | (1u << g));
  // Buying the premises of a station changes how that station regards the buyer: attitude is
  // halved and wariness drops by 64 but not below 0. Attitude 200 becomes 100, and wariness 50
  // becomes 0. The g <= 3 test keeps the per-gang index in range, and the search stops at the
  // first station that matches.
  if (cell->business_row == 139 && env.stations != nullptr && g <= 3) {
    for (std::size_t i = 0; i < env.stations->size(); ++i) {
      PoliceStation& st = (*env.stations)[i];
      if (st.x != cell->x || st.y != cell->y || !station_counts(env, i)) continue;
      st.attitude[g] = static_cast<std::uint8_t>((st.attitude[g] / 2) & 0x7F);
      st.wariness[g] = static_cast<std::uint8_t>(std::max(0, st.wariness[g] - 64));
      break;
    }
  }
  // Shells and lots get no manager, and the buyer's home stays as it was. For the other kinds the
  // buyer becomes manager and the home moves to the anchor cell, so the two records agree.
  if (k == 4 || k == 5) {
    cell->manager_id = 0;
  } else {
    cell->manager_id = entity_id(index);
    buyer.home_x = cell->x;
    buyer.home_y = cell->y;
    buyer.has_home = 1;
  }
  sim_log("buy: g%d bought %s (%u,%u) for $%d%s", g, kPurchaseText[k], cell->x, cell->y, static_cast<int>(price),
          k == 4 ? " (no runner)" : "");
  if (k == 1) note_business_event(13, *cell, g);
}

// Makes the person manager of a site the gang already holds and moves their home there. No money
// or ownership changes. Both refusals set a text and meet at the end, where a single log line and
// event are written.
void OrderSystem::run_business(std::uint64_t index, EntityStore& store, const Order& order) {
  if (index >= store.size()) return;
  Entity& person = store.entities[index];
  const int g = person.gang;
  const char* failure = nullptr;
  Cell* cell = env.map != nullptr ? anchor_cell(*env.map, env.map->cell_at(order.target_x, order.target_y)) : nullptr;
  if (cell == nullptr) {
    failure = "not a business";
  } else {
    // Premises within the cell can belong to the gang even when the cell's owner is someone else.
    // That alone is enough both to qualify the site and to pass the ownership test.
    const bool ours = cell->has_premises != 0 && cell->premises.type <= 14 && cell->premises.owner_gang == g;
    const bool qualifies = business_use_code(*cell) || cell->kind == 6 || cell->kind == 7 || ours;
    if (!qualifies) {
      failure = "not a business";
    } else if (cell->owner_gang == g || ours) {
      cell->manager_id = entity_id(index);
      person.home_x = cell->x;
      person.home_y = cell->y;
      person.has_home = 1;
    } else {
      failure = "not our business";
    }
  }
  if (failure != nullptr) {
    sim_log("run: g%d FAILED at (%u,%u) - %s", g, order.target_x, order.target_y, failure);
    note_event(index, order.kind, 0);
  }
}

// Passes the order to the builder chosen by setup_class and relies on its answer. An unknown class
// leaves took false and so ends as a refused build. This method does not compare the amount with
// the treasury; for orders waiting in slots, the rollover does that before calling it.
void OrderSystem::set_up_business(std::uint64_t index, EntityStore& store, const Order& order) {
  // An index outside the store becomes gang -1, so the single test below also covers it.
  const int g = index < store.size() ? store.entities[index].gang : -1;
  if (env.business == nullptr || env.gangs == nullptr || g < 0 || static_cast<std::size_t>(g) >= env.gangs->size()) {
    note_event(index, order.kind, 0);
    return;
  }
  bool took = false;
  switch (order.setup_class) {
    case 2:
      took = env.business->set_up_business(order.target_x, order.target_y, order.setup_type, g, order.amount,
                                           order.setup_byte, order.setup_word, index);
      break;
    case 3:
      took = env.business->place_business(order.target_x, order.target_y, order.setup_type, g, order.amount);
      break;
    case 6:
    case 7:
      took = env.business->construct_building(order.setup_class, order.target_x, order.target_y, order.setup_type, g,
                                              order.amount);
      break;
    default:
      break;
  }
  if (took) {
    if (env.map != nullptr) {
      if (const Cell* c = env.map->cell_at(order.target_x, order.target_y)) note_business_event(14, *c, g);
    }
    return;
  }
  sim_log("setup: g%d FAILED at (%u,%u) - site refused the build", g, order.target_x, order.target_y);
  note_event(index, order.kind, 0);
}

// Takes the money first, then lowers the gang's standing with the chief, the fbi, the stations and
// their units, and finally changes the district around the target. Each later part is skipped if
// its table is absent, but the payment has been made by then.
void OrderSystem::deliver_money(std::uint64_t booker, EntityStore& store, const Order& order) {
  if (booker >= store.size() || env.gangs == nullptr) return;
  const int g = store.entities[booker].gang;
  if (g < 0 || static_cast<std::size_t>(g) >= env.gangs->size()) return;
  const Cell* target = env.map != nullptr ? env.map->cell_at(order.target_x, order.target_y) : nullptr;
  // An amount below 1 is replaced by a price from the target cell's level, or from level 0 when
  // there is no such cell.
  const std::int64_t amount = order.amount >= 1 ? order.amount : quality_price(target != nullptr ? target->level : 0);
  GangRecord& gang = (*env.gangs)[static_cast<std::size_t>(g)];
  gang.cash -= amount;
  gang.deliveries_total += amount;
  // The standings below are indexed by gang for 0 to 3 only, so a higher gang pays and stops here.
  if (g > 3) return;
  // Integer division rounds down: 100 becomes 95, 10 becomes 9, and 1 becomes 0.
  if (env.chief != nullptr) env.chief->like[g] = static_cast<std::uint8_t>(env.chief->like[g] * 95 / 100);
  if (env.fbi != nullptr) env.fbi->like[g] = static_cast<std::uint8_t>(env.fbi->like[g] * 95 / 100);
  if (env.stations != nullptr) {
    for (std::size_t i = 0; i < env.stations->size(); ++i) {
      if (!station_counts(env, i)) continue;
      PoliceStation& st = (*env.stations)[i];
      st.attitude[g] = static_cast<std::uint8_t>(st.attitude[g] * 9 / 10);
      if (env.incident_stations == nullptr) continue;
      // Units belong to a station by its index in the list. A unit whose entity lies outside the
      // store is passed over. The cut is a tenth, rounded down, so 55 becomes 49.
      for (const IncidentStations::Unit& u : env.incident_stations->units) {
        if (u.station != i || u.entity >= store.size()) continue;
        std::uint8_t& like = store.entities[u.entity].like[g];
        like = static_cast<std::uint8_t>(like * 9 / 10);
      }
    }
  }
  if (env.map == nullptr) return;
  CellMap& map = *env.map;
  // Blocks are 5 by 5 cells, and the change reaches five blocks each way. A target at (37, 12)
  // lies in block (7, 2), giving columns 2 to 12 and rows -3 to 7; rows below 0 are skipped by the
  // bounds test.
  const int tbx = order.target_x / 5, tby = order.target_y / 5;
  for (int by = tby - 5; by <= tby + 5; ++by) {
    for (int bx = tbx - 5; bx <= tbx + 5; ++bx) {
      if (bx < 0 || by < 0 || bx >= static_cast<int>(map.blocks_w) || by >= static_cast<int>(map.blocks_h)) continue;
      for (int cy = 0; cy < 5; ++cy) {
        for (int cx = 0; cx < 5; ++cx) {
          Cell* c = map.cell_at(static_cast<std::uint32_t>(bx * 5 + cx), static_cast<std::uint32_t>(by * 5 + cy));
          // The sum is capped before the cast: 250 becomes 255, where a plain byte would wrap to
          // 10.
          if (c != nullptr) c->level = static_cast<std::uint8_t>(std::min(255, c->level + 16));
        }
      }
      // This pass looks only at the inner 3 by 3 cells of the block, while the level change above
      // covers all 25.
      for (int cy = 1; cy <= 3; ++cy) {
        for (int cx = 1; cx <= 3; ++cx) {
          Cell* c = anchor_cell(map, map.cell_at(static_cast<std::uint32_t>(bx * 5 + cx),
                                                 static_cast<std::uint32_t>(by * 5 + cy)));
          if (c == nullptr || c->kind < 1 || c->kind > 10) continue;
          // A site with code 15 loses 30 influence for the gang. At any other site the loss, 40
          // from like, goes to the first living entity of category 0 and subtype 24 whose home is
          // that cell. Both stop at 0.
          if (site_code(*c, store).code == 15) {
            c->influence[g] = static_cast<std::uint8_t>(std::max(0, c->influence[g] - 30));
            continue;
          }
          for (Entity& e : store.entities) {
            if (e.category == 0 && e.subtype == 24 && e.alive != 0 && e.has_home != 0 && e.home_x == c->x &&
                e.home_y == c->y) {
              e.like[g] = static_cast<std::uint8_t>(std::max(0, e.like[g] - 40));
              break;
            }
          }
        }
      }
    }
  }
}

// Runs in two passes: first the orders still held in slots, in slot order, then the separate
// bookings. Cash spent by an earlier entry is gone when a later one is checked.
void OrderSystem::set_up_businesses_at_rollover(EntityStore& store) {
  using namespace order_kind;
  for (OrderSlot& slot : slots) {
    if (slot.entity >= store.size() || !slot.current) continue;
    const Entity& person = store.entities[slot.entity];
    if (person.alive == 0 || person.gang < 0) continue;
    // The handlers work from this copy, so a change to the slot while they run does not reach
    // them.
    const Order copy = *slot.current;
    // Run and set-up orders wait in phase 2 with the at-site flag set, whereas a purchase is due
    // in phase 4.
    const bool waiting = copy.phase() == 2 && (copy.flags & kOrderAtSite) != 0;
    if (copy.kind == kBuyPremises && copy.phase() == 4) {
      buy_premises(slot.entity, store, copy);
    } else if (copy.kind == kRunBusiness && waiting) {
      run_business(slot.entity, store, copy);
    } else if (copy.kind == kSetUpBusiness && waiting) {
      // Tests the treasury as it is now. With 1000 in cash, a purchase of 600 in an earlier slot
      // leaves 400, and a set-up for 500 is then refused.
      const bool rich = env.gangs != nullptr && static_cast<std::size_t>(person.gang) < env.gangs->size() &&
                        (*env.gangs)[static_cast<std::size_t>(person.gang)].cash >= copy.amount;
      if (rich) {
        set_up_business(slot.entity, store, copy);
      } else {
        sim_log("setup: g%d FAILED at (%u,%u) - treasury short at the rollover", person.gang, copy.target_x,
                copy.target_y);
        note_event(slot.entity, copy.kind, 0);
      }
    } else {
      // Orders not due here must skip the lines below, or they would be advanced without having
      // been carried out.
      continue;
    }
    // Reached after failure as well as success, so a refused order is not tried again from the
    // same step.
    advance_order(slot);
    slot.walking = 0;
    slot.wait_counter = 0;
  }
  std::vector<RolloverBooking> bookings;
  // The swap empties the member list before any booking runs. Bookings added meanwhile stay for a
  // later rollover, and the loop never walks a vector that is growing.
  bookings.swap(rollover_bookings);
  for (const RolloverBooking& b : bookings) {
    const Entity* booker = store.find(static_cast<std::uint32_t>(b.booker_id));
    if (booker == nullptr || booker->category != kCategoryPerson || booker->alive == 0 || booker->gang < 0) continue;
    // Entity ids are one higher than store indices, so id 1 is index 0. The lookup above has
    // already ruled out ids that match nobody.
    const std::uint64_t index = static_cast<std::uint64_t>(b.booker_id) - 1;
    if (b.order.kind == kDeliverMoney && b.order.phase() == 3) {
      deliver_money(index, store, b.order);
    } else if (b.order.phase() == 4) {
      buy_premises(index, store, b.order);
    }
  }
}

// Applies one level to the blocks marked in the order's payload. The level is stored per block for
// the gang, which is where record_racket later reads it, and copied to cells the gang already
// protects, with a new fee for the businesses among them.
void OrderSystem::set_protection_level(const Entity& person, const Order& order) {
  const int g = person.gang;
  if (g < 0 || g > 3 || env.map == nullptr) return;
  CellMap& map = *env.map;
  // An amount outside 0 to 4 falls back to level 2, the same default record_racket uses.
  const int level = order.amount >= 0 && order.amount <= 4 ? order.amount : 2;
  const BitGrid& area = order.payload;
  for (std::uint32_t by = 0; by < map.blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < map.blocks_w; ++bx) {
      if (!area.test(bx, by)) continue;
      if (std::uint8_t* standing = map.standing_at(bx, by)) standing[g] = static_cast<std::uint8_t>(level);
      for (std::uint32_t cy = 0; cy < 5; ++cy) {
        for (std::uint32_t cx = 0; cx < 5; ++cx) {
          Cell* c = map.cell_at(bx * 5 + cx, by * 5 + cy);
          // The block's standing is set regardless, but cells under another protector keep their
          // level and fee.
          if (c == nullptr || c->protector_gang != g) continue;
          c->protection_level = static_cast<std::uint8_t>(level);
          if (cx < 1 || cx > 3 || cy > 3) continue;
          const Cell* a = anchor_cell(map, c);
          // A cell counts as a business by its own kind or by that of its anchor, so the outlying
          // cells of a large building get a fee too.
          const bool business = c->kind == 3 || c->kind == 9 || (a != nullptr && (a->kind == 3 || a->kind == 9));
          if (!business) continue;
          if (env.entities != nullptr && site_code(*c, *env.entities).code != 15) continue;
          std::int64_t v = 20;
          const EconomyModel* model = env.economic_model;
          // The fifth value of the type's row.
          if (model != nullptr) {
            if (const EconomyModel::BusinessRow* row = model->business_row(c->business_row)) v = row->setup_weeks;
          }
          // The fee is half of level times v, rounded down. With the default v of 20, level 3
          // gives 3 * 20 * 50 / 100 = 30, and level 0 gives no fee. With v at 7, level 1 gives 3.
          c->protection_fee = static_cast<std::uint16_t>(level * v * 50 / 100);
        }
      }
    }
  }
}

// Filters before recording: only kind 3 cells whose row is listed, or kind 7 cells with building
// state 0, reach week_events. Callers can therefore report every purchase or set-up without
// checking. Without a map, any kind 7 cell passes.
void OrderSystem::note_business_event(std::uint8_t kind, const Cell& cell, int gang) {
  static constexpr std::uint8_t kNewsTypes[] = {31, 67, 68, 79, 102, 103, 110, 139, 142};
  const bool listed = cell.kind == 3 && std::find(std::begin(kNewsTypes), std::end(kNewsTypes), cell.business_row) !=
                                            std::end(kNewsTypes);
  const bool kitchen =
      cell.kind == 7 && (env.map == nullptr || building_anchor_state(*env.map, cell.x, cell.y) == 0);
  if (!listed && !kitchen) return;
  week_events.push_back({kind, cell.x, cell.y, static_cast<std::uint8_t>(gang), 0, 0});
}

// Books a business as the gang's racket: the building goes to the gang, the counters rise, and the
// cell takes the level the gang has set for that block. The log line is written only when counters
// are present.
void OrderSystem::record_racket(Cell& cell, int g, const char* text) {
  if (env.map == nullptr || g < 0 || g > 3) return;
  CellMap& map = *env.map;
  set_building_gang(map, cell, g);
  if (env.counters != nullptr) {
    ++env.counters->rackets;
    ++env.counters->total_rackets;
    sim_log("racket: g%d %s business at (%u,%u)", g, text, cell.x, cell.y);
  }
  const std::uint32_t bx = cell.x / 5, by = cell.y / 5;
  if (std::uint8_t* presence = map.presence_at(bx, by)) {
    // A first foothold is marked only where all four gangs have none; if any gang is already
    // present, the values stay as they are.
    if (presence[0] == 0 && presence[1] == 0 && presence[2] == 0 && presence[3] == 0) presence[g] = 1;
  }
  const std::uint8_t* standing = map.standing_at(bx, by);
  cell.protection_level = standing != nullptr ? standing[g] : 2;
}

}  // namespace vyr::core
