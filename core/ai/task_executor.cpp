// What a computer gang does about one node of its task tree this week.
#include "core/ai/task_executor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/ai/executor_base.h"
#include "core/world/cell_ops.h"
#include "core/world/det_sort.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Money-making kinds of kind 1, by the low two bits of the gang's AI style:
// (kind, threshold) pairs, a pair open while its threshold is below the
// amount asked for.
struct CashPair {
  // Matches the case numbers in Executor::run, so a pair names the task node to make, not an
  // order.
  std::uint8_t kind;
  // The test is strictly below: {6, 2000} is shut when exactly 2000 is asked for and opens at
  // 2001. A threshold of 0 is open for any positive amount.
  std::int32_t threshold;
};
// Order within a row is preference: raise_cash takes the first kind that works and later replans
// when an earlier one becomes available. The index is masked with 3, so four rows cover every
// style; style 5, for example, reads row 1.
constexpr std::array<std::array<CashPair, 6>, 4> kCashRows{{
    {{{15, 0}, {12, 0}, {4, 0}, {6, 2000}, {9, 0}, {10, 0}}},
    {{{6, 2000}, {4, 0}, {15, 0}, {12, 0}, {9, 0}, {10, 0}}},
    {{{6, 2000}, {15, 0}, {12, 0}, {4, 0}, {9, 0}, {10, 0}}},
    {{{15, 0}, {4, 0}, {6, 2000}, {12, 0}, {9, 0}, {10, 0}}},
}};
// Kind 19's sell-off kinds: styles 0 and 1, styles 2 and 3.
constexpr std::array<std::array<std::uint8_t, 4>, 2> kSellRows{{{21, 20, 5, 13}, {5, 21, 13, 20}}};
// The kinds the growth node keeps.
constexpr std::array<std::uint8_t, 7> kGrowthKinds{14, 24, 30, 31, 41, 45, 46};

// These are order codes for the order sink, a separate numbering from the task kinds. The
// exception is kBuyPremisesOrder, which raise_cash compares with a task kind, so changing it
// changes which kind the second pass there skips.
constexpr std::uint8_t kRunBusinessOrder = 2;
constexpr std::uint8_t kBuyPremisesOrder = 6;
constexpr std::uint8_t kRaidBusinessOrder = 21;

// The amount upkeep asks for when the wages do not match the ledger. It lies above every threshold
// in kCashRows, so all six pairs are open for it.
constexpr std::int32_t kStandingCash = 10000000;
constexpr std::int64_t kCheapCar = 3000;
constexpr std::int64_t kDearCar = 5000;


// A packed cell holds x in the low 16 bits and y in the high 16: 0x00050003 is x 3, y 5.
std::uint32_t packed_x(std::uint32_t cell) { return cell & 0xFFFFu; }
std::uint32_t packed_y(std::uint32_t cell) { return cell >> 16; }


void destroy_children(GangTaskState& state, GangTask& node) { ai_destroy_children(state, node); }
std::unique_ptr<GangTask> make_and_walk(World& world, AiTurn& turn, std::uint8_t kind, std::int32_t param,
                                        std::int32_t weight, int& result) {
  return ai_make_and_walk(world, turn, kind, param, weight, result);
}
void keep_or_drop(AiTurn& turn, GangTask& parent, std::unique_ptr<GangTask> child, bool keep) {
  ai_keep_or_drop(turn, parent, std::move(child), keep);
}

// One instance handles one node. Anything that must last from one run to the next lives in the
// node itself (param, param2, expanded, run_always, children). The spawn helpers read the results
// this way: 1 keeps the child under its parent, 2 means finished, and 0 means nothing came of it.
class Executor : ExecutorBase {
 public:
  Executor(World& world, AiTurn& turn) : ExecutorBase(world, turn) {}

  int run(GangTask& n) {
    switch (n.kind) {
      case 1: return raise_cash(n);
      case 3: return buy_premises(n);
      case 6: return buy_site(n);
      case 7:
        if (t_.can_act) ai_book_protection_tours(w_, t_);
        n.expanded = true;
        return 2;
      case 8:
        // The bands are set on every run, whatever is returned; a node that has not been expanded
        // yet still reports 0.
        ai_set_protection_bands(w_, t_);
        return n.expanded ? 2 : 0;
      case 12: return raids(n);
      case 13: return ai_dump_assets(w_, g_) ? 2 : 0;
      case 14: return expand(n);
      case 15: return extortion_batch(n);
      case 18: return protection(n);
      case 19: return sell_off(n);
      case 21: return w_.ai_sell_land(g_) ? 2 : 0;
      case 22: return grow(n);
      case 23: return war(n);
      case 24:
        // Clearing expanded and returning 1 leaves the node standing as a kept child, and the
        // guards are booked again whenever it runs while the gang can act.
        n.expanded = false;
        n.run_always = true;
        if (t_.can_act) ai_book_guards(w_, t_);
        return 1;
      case 25: return affairs(n);
      case 30: return recruiting(n);
      case 41: return upkeep(n);
      case 43: return move_site(n);
      case 45: return arms_money(n);
      case 46: return buy_car(n);
      case 49: return root(n);
      // The law, politics and rival-campaign kinds; every kind without a
      // case drops.
      default: return ai_execute_law_kind(w_, t_, n);
    }
  }

 private:
  bool other_active_gang() const {
    for (std::size_t j = 0; j < gang_slots(); ++j) {
      if (j != g_ && active(j)) return true;
    }
    return false;
  }
  static int child_result(const GangTask& n) { return n.children.empty() ? 0 : 1; }
  // The child result of the kinds that wait for the children they keep.
  static int child_result_waiting(GangTask& n) {
    if (n.children.empty()) return 0;
    n.expanded = true;
    return 1;
  }

  // Two phases, told apart by the children. Without any, it finishes if the budget already covers
  // the sum and otherwise looks for a way to raise it. With some, it only checks whether a more
  // preferred way has opened.
  int raise_cash(GangTask& n) {
    n.run_always = true;
    const std::array<CashPair, 6>& row = kCashRows[gang_.ai_profile.ai_style & 3u];
    auto open = [&](const CashPair& p) { return p.threshold < n.param; };
    if (n.children.empty()) {
      if (budget() >= n.param) return 2;
      bool done = false;
      // The first pass takes the best open kind that is not already present. Kinds are tried in
      // row order and the search stops at the first non-zero result, so at most one way of raising
      // money is started.
      for (const CashPair& p : row) {
        if (open(p) && !present(p.kind) && spawn(n, p.kind, n.param, true) != 0) {
          done = true;
          break;
        }
      }
      // The second pass accepts kinds that are already present, except kind 6, which must not be
      // doubled. Kind 19, the sell-off, is the last resort, and if that fails too the node returns
      // 0.
      for (const CashPair& p : row) {
        if (done) break;
        if (open(p) && p.kind != kBuyPremisesOrder && spawn(n, p.kind, n.param, true) != 0) done = true;
      }
      if (!done && spawn(n, 19, n.param, true) == 0) return 0;
      n.expanded = true;
      return 1;
    }
    // Only kinds ahead of the first child's are compared. With style 0 and a first child of kind
    // 4, kinds 15 and 12 are checked. A first child of kind 19 is in no row, so the whole row is
    // scanned. After a replan the list is empty, and the next run starts again from the search
    // above.
    const std::uint8_t first = n.children.front()->kind;
    for (const CashPair& p : row) {
      if (p.kind == first) break;
      if (open(p) && !present(p.kind)) {
        // A better way of raising the money has come free: plan again.
        destroy_children(state_, n);
        break;
      }
    }
    n.expanded = true;
    return 1;
  }

  int buy_premises(GangTask& n) {
    if (!t_.can_act || g_ >= 4 || w_.ai_holds_territory_majority(g_)) return 0;
    bool waits = false;
    // With a null list the call only answers whether there are candidates. If there are none, an
    // expansion by 4 blocks is started first and the purchase has to wait for it.
    if (!w_.ai_purchase_candidates(g_, w_.rng.get(), nullptr)) {
      if (spawn(n, 14, 4, true) == 0) return 0;
      waits = true;
    }
    std::vector<std::uint32_t> sites;
    w_.ai_purchase_candidates(g_, w_.rng.get(), &sites);
    CellMap* m = w_.city_map();
    // A missing map or cell counts as worth 0, so the comparisons below need no separate check.
    auto value_of = [&](std::uint32_t s) -> std::int64_t {
      const Cell* c = m ? m->cell_at(packed_x(s), packed_y(s)) : nullptr;
      return c ? w_.ai_site_value(*c) : 0;
    };
    if (m) {
      // The comparator receives the pivot first and the element second, and returns 1 when the
      // element is worth more. Swapping the two would reverse the order. The sort is handed the
      // world's generator, so adding or moving calls around it can shift later random results.
      det_sort(sites, [&](std::uint32_t pivot, std::uint32_t e) {
        const std::int64_t a = value_of(e), b = value_of(pivot);
        return a > b ? 1 : (a < b ? -1 : 0);
      }, w_.rng.get());
    }
    // The first site in sorted order that costs strictly less than the budget wins; a price equal
    // to the budget is refused.
    const auto pick = std::find_if(sites.begin(), sites.end(), [&](std::uint32_t s) { return value_of(s) < budget(); });
    if (pick == sites.end()) return 0;
    const std::int64_t price = value_of(*pick);
    sim_log("task3: g%zu wk %u buys (%u,%u) price %lld budget %lld of %zu", g_, w_.week, packed_x(*pick),
            packed_y(*pick), static_cast<long long>(price), static_cast<long long>(budget()), sites.size());
    // The price leaves the budget before the order is booked, and in the waiting case too, so
    // nodes run later this turn cannot spend it again. A budget of 9000 and a site at 4000 leave
    // 5000.
    budget() -= price;
    if (waits) {
      n.expanded = true;
      return 1;
    }
    ai_book_buy_premises(t_, packed_x(*pick), packed_y(*pick));
    return 2;
  }

  int buy_site(GangTask& n) {
    if (!t_.can_act) return 0;
    // A result of 2 finishes the node, and 1 keeps it unexpanded so that the purchase is tried
    // again. A negative result drops it, and 0 falls through to an expansion by 4 blocks.
    const int r = ai_buy_site(w_, t_);
    if (r == 2) {
      n.expanded = true;
      return 2;
    }
    if (r == 1) {
      n.expanded = false;
      return 1;
    }
    if (r < 0 || spawn(n, 14, 4, true) == 0) return 0;
    n.expanded = true;
    return 1;
  }

  int raids(GangTask& n) {
    if (!t_.can_act) return 0;
    std::vector<std::uint32_t> targets = w_.ai_first_block_targets(g_);
    if (targets.empty()) return 0;
    ai_book_raids(w_, t_, std::move(targets));
    n.expanded = true;
    return 2;
  }

  int expand(GangTask& n) {
    const auto b = static_cast<std::int32_t>(blocks_of(g_));
    // On the first run param is a number of blocks to gain; adding the present holding turns it
    // into a fixed target. A gang with 23 blocks asked for 10 more aims at 33. param2 then holds
    // the latest count, and being non-zero it stops the holding from being added twice.
    if (n.param2 == 0) n.param += b;
    n.param2 = b;
    sim_log("expand: g%zu wk %u serial %d target %d blocks %d", g_, w_.week, n.serial, n.param, b);
    if (n.param2 >= n.param) {
      n.expanded = true;
      return 2;
    }
    // Kind 15 is asked for the shortfall: 3 when 30 of 33 blocks are held. The node counts as
    // expanded only while that child was kept; a batch that finished at once leaves it unexpanded,
    // so it measures again.
    const int r = spawn(n, 15, n.param - n.param2);
    if (r == 0) return 0;
    n.expanded = r == 1;
    return 1;
  }

  int extortion_batch(GangTask& n) {
    if (!t_.can_act) return 0;
    const int booked = ai_book_extortion_batch(w_, t_);
    sim_log("extort batch: g%zu wk %u under %d orders %d", g_, w_.week, n.serial, booked);
    if (booked == 0) return 0;
    n.expanded = true;
    return 2;
  }

  int protection(GangTask& n) {
    if (spawn(n, 7) != 0) n.expanded = true;
    if (spawn(n, 8) != 0) n.expanded = true;
    return n.expanded ? 2 : 0;
  }

  int sell_off(GangTask& n) {
    bool done = false;
    // Unlike raise_cash, this does not stop at the first success: every kind in the row that is
    // not already present is tried. A param of -1 leaves the value make_gang_task gave. A child
    // that finishes at once is destroyed but still counts as done.
    for (const std::uint8_t kind : kSellRows[(gang_.ai_profile.ai_style & 3u) >= 2 ? 1 : 0]) {
      if (present(kind)) continue;
      int r = 0;
      std::unique_ptr<GangTask> child = make_and_walk(w_, t_, kind, -1, 0, r);
      keep_or_drop(t_, n, std::move(child), r == 1);
      done = done || r != 0;
    }
    if (done) {
      n.expanded = true;
      return 1;
    }
    // Nothing new came of it, but children kept from earlier runs still hold the node open.
    return child_result_waiting(n);
  }

  int grow(GangTask& n) {
    n.run_always = true;
    n.expanded = false;
    const std::int32_t own_men = t_.member_counts[std::min<std::size_t>(g_, 3)];
    const std::int64_t own_blocks = blocks_of(g_);
    std::int32_t surplus = 0;
    bool pressed = false;
    for (std::size_t j = 0; j < gang_slots(); ++j) {
      if (!active(j)) continue;
      // Only leads are summed, so a weaker gang does not offset a stronger one. With 6 men against
      // 9 and 5 the surplus is 3, below the 5 that kind 30 needs. The gang's own slot adds 0.
      surplus += std::max(0, t_.member_counts[j] - own_men);
      // Pressed means that some gang holds over 120 percent of this one's blocks, in whole
      // numbers: 12 blocks give a limit of 14, so a rival needs 15.
      pressed = pressed || static_cast<std::int64_t>(blocks_of(j)) > own_blocks * 120 / 100;
    }
    for (const std::uint8_t kind : kGrowthKinds) {
      // A kind still held from an earlier run is skipped, so each growth kind exists at most once
      // under the node.
      if (n.contains_kind(kind)) continue;
      if (kind == 14 && !pressed) continue;
      if (kind == 30 && surplus <= 4) continue;
      if (spawn(n, kind, kind == 14 ? 10 : -1) != 0) n.expanded = true;
    }
    return n.expanded || !n.children.empty() ? 1 : 0;
  }

  int war(GangTask& n) {
    n.run_always = true;
    n.expanded = false;
    // For kind 26, param is the index of the gang campaigned against. Marking those first prevents
    // a second campaign against the same gang.
    std::array<bool, 4> targeted{};
    for (const std::unique_ptr<GangTask>& child : n.children) {
      if (child->kind == 26 && child->param >= 0 && child->param < 4) targeted[static_cast<std::size_t>(child->param)] = true;
    }
    std::int32_t made = 0;
    // Each round picks the unmarked gang with the highest threat among those with a stance of 2 or
    // more. Ties go to the lower slot. The pick is marked before its campaign is tried, so a
    // failed one is not retried and the loop must end.
    for (;;) {
      int best = -1;
      for (std::size_t j = 0; j < gang_slots(); ++j) {
        if (j == g_ || !active(j) || targeted[j] || gang_.stance[j] < 2) continue;
        if (best < 0 || gang_.threat[j] > gang_.threat[static_cast<std::size_t>(best)]) best = static_cast<int>(j);
      }
      if (best < 0) break;
      targeted[static_cast<std::size_t>(best)] = true;
      int r = 0;
      // Weights rise by 4 in order of threat. Threats of 30, 50 and 50 for gangs 0, 1 and 3 give
      // gang 1 weight 0, gang 3 weight 4 and gang 0 weight 8.
      std::unique_ptr<GangTask> campaign = make_and_walk(w_, t_, 26, best, 4 * made++, r);
      keep_or_drop(t_, n, std::move(campaign), r == 1);
      if (r != 0) n.expanded = true;
    }
    return n.expanded ? 1 : child_result(n);
  }

  int affairs(GangTask& n) {
    // With no other gang active there is nobody to outgrow or fight, so the node is finished.
    if (!other_active_gang()) {
      n.expanded = true;
      return 2;
    }
    for (const std::uint8_t kind : {std::uint8_t{22}, std::uint8_t{23}}) {
      if (!n.contains_kind(kind)) spawn(n, kind);
    }
    return child_result(n);
  }

  int recruiting(GangTask& n) {
    if (!t_.can_act) return 0;
    std::vector<Order> orders;
    std::int32_t count = 0;
    w_.ai_recruit_sites(g_, orders, count);
    t_.sink.advance_one_man();
    for (const Order& o : orders) {
      if (!t_.sink.has_room()) break;
      t_.sink.book_and_move_on(o);
    }
    // The result rests on the count reported with the sites, not on how many orders found room.
    if (count < 1) return 0;
    n.expanded = true;
    return 2;
  }

  int upkeep(GangTask& n) {
    n.expanded = false;
    n.run_always = true;
    // Protection is run ahead of payroll, businesses and bribes, so it has first call on the order
    // room they share.
    if (!n.contains_kind(18)) n.expanded = spawn(n, 18) == 1;
    w_.ai_trim_payroll(g_);
    w_.ai_staff_pay(g_);
    if (CellMap* m = w_.city_map()) {
      staff_businesses(*m);
      review_hideouts(n, *m);
    }
    if (w_.ai_keepers(g_, nullptr) > 0) {
      std::int64_t price = 0;
      // A result of 2 comes with a price still to be found, which is passed to a kind 1 node. If
      // that node waits or is already covered by the budget, upkeep stops here and does not ask
      // for standing cash as well.
      if (w_.ai_assets_bribe(g_, t_.sink, price) == 2) {
        int r = 0;
        std::unique_ptr<GangTask> cash = make_and_walk(w_, t_, 1, static_cast<std::int32_t>(price), 0, r);
        keep_or_drop(t_, n, std::move(cash), r == 1);
        if (r == 1 || r == 2) {
          n.expanded = r == 1;
          return 1;
        }
      }
    }
    // One money-raising child at a time: an existing kind 1 node, whatever its amount, blocks the
    // standing request.
    if (!n.contains_kind(1) && !wages_match_ledger()) {
      int r = 0;
      std::unique_ptr<GangTask> cash = make_and_walk(w_, t_, 1, kStandingCash, 0, r);
      keep_or_drop(t_, n, std::move(cash), r == 1);
      if (r == 1) n.expanded = true;
    }
    return 1;
  }

  // The week's wages against the ledger: what the living men were paid,
  // less the second sum, equals the first.
  bool wages_match_ledger() const {
    std::int64_t paid = 0;
    for (const Entity& e : w_.entities.entities) {
      if (e.category == kCategoryPerson && e.alive != 0 && e.gang == static_cast<std::int32_t>(g_)) paid += e.wage;
    }
    // Wages of 1200 with 500 in the illegal lane match only when the legal lane holds 700.
    return paid - gang_.lanes.illegal == gang_.lanes.legal;
  }

  // The gang's buildings without premises stay while they pay; its own
  // premises while the manager is worth his place; the kept ones are run.
  void staff_businesses(CellMap& m) {
    std::vector<Cell*> staffed;
    auto own_building = [&](const Cell& c) {
      return !c.is_building_part() && ai_is_building_kind(c) && c.owner_gang == static_cast<std::int32_t>(g_);
    };
    for (Cell& c : m.cells) {
      if (own_building(c) && c.has_premises == 0) ai_close_asset(w_, g_, c, c.business_net >= 0, staffed);
    }
    for (Cell& c : m.cells) {
      // Both the building and the premises in it must belong to the gang. Premises of type 10 and
      // those above 14 are left alone.
      if (own_building(c) && c.has_premises != 0 && c.premises.type <= 14 && c.premises.type != 10 &&
          c.premises.owner_gang == static_cast<std::int32_t>(g_)) {
        ai_close_asset(w_, g_, c, w_.manager_value(c) >= 0, staffed);
      }
    }
    // Run orders are booked only after both passes, in the order the cells were collected, and
    // stop for good once the sink is full.
    for (Cell* c : staffed) {
      if (!t_.can_act || !t_.sink.has_room()) break;
      t_.sink.book_with_four_row_advance(ai_order_template(kRunBusinessOrder, c->x, c->y, 1));
    }
  }

  void review_hideouts(GangTask& n, CellMap& m) {
    auto counts = [](const Cell* c) {
      return c != nullptr && ((c->has_premises != 0 && ai_is_building_kind(*c)) || c->kind == 2);
    };
    auto cell_of = [&](std::int32_t x, std::int32_t y) -> Cell* {
      // Negative coordinates are caught before the cast, which would otherwise turn -1 into a huge
      // unsigned value.
      return x < 0 || y < 0 ? nullptr : m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    };
    Cell* hq = cell_of(gang_.hq_x, gang_.hq_y);
    Cell* hideaway = cell_of(gang_.home_x, gang_.home_y);
    const char* names[2] = {"HQ", "hideaway"};
    // When both places share one cell the second entry is null, and counts() then skips it, so the
    // site is not moved twice.
    Cell* sites[2] = {hq, hideaway != hq ? hideaway : nullptr};
    for (int which = 0; which < 2; ++which) {
      Cell* c = sites[which];
      if (!counts(c) || !ai_site_exposed(w_, t_, *c, w_.cell_known_to_others(g_, *c))) continue;
      sim_log("newhq: g%zu wk %u %s (%d,%d) compromised", g_, w_.week, names[which], c->x, c->y);
      // An immediate move is tried first. Only if that fails is a kind 43 node left to do it
      // later, and one such node serves both places.
      if (!ai_move_hideaway(w_, t_, which) && !n.contains_kind(43)) spawn(n, 43);
    }
  }

  int move_site(GangTask& n) {
    if (!t_.can_act || g_ >= 4 || !w_.economic_model) return 0;
    AiSweepRecord record;
    ai_sweep_sites(w_, t_, n, record);
    if (record.result != 0) return record.result;
    // The sweep settled nothing, so its record decides what to wait for: the price of a site that
    // was found, or 4 more blocks to widen the choice.
    const int r = record.needs_cash ? spawn(n, 1, static_cast<std::int32_t>(record.price), true) : spawn(n, 14, 4, true);
    if (r == 0) return 0;
    n.expanded = true;
    return 1;
  }

  int arms_money(GangTask& n) {
    const std::int64_t amount = w_.ai_arms_budget(g_);
    if (amount < 1) return 0;
    // Task params are 32 bits wide, so a larger arms budget is capped rather than wrapped to a
    // negative sum.
    spawn(n, 1, static_cast<std::int32_t>(std::min<std::int64_t>(amount, INT32_MAX)));
    return child_result_waiting(n);
  }

  int buy_car(GangTask& n) {
    if (gang_.wants_car == 0) return 0;
    if (budget() >= kCheapCar) {
      // Below 5000 the cheap car is taken without drawing a random number; from 5000 up one bit
      // decides. A budget of 4999 always buys at 3000. Reordering this test would change the
      // random sequence.
      const std::int64_t price = budget() < kDearCar || (w_.rng->next() & 1u) == 0 ? kCheapCar : kDearCar;
      // Cash and budget both fall: the first is the gang's real money, the second what this turn
      // may still spend.
      gang_.cash -= price;
      budget() -= price;
      w_.add_gang_vehicle(static_cast<std::int32_t>(g_), price == kDearCar ? 2 : 0, 0);
      ++gang_.pool_vehicles;
      gang_.wants_car = 0;
      return 2;
    }
    spawn(n, 1, static_cast<std::int32_t>(kDearCar));
    return child_result_waiting(n);
  }

  int root(GangTask& n) {
    n.expanded = false;
    n.run_always = true;
    for (const std::uint8_t kind : {std::uint8_t{50}, std::uint8_t{25}}) {
      // Kind 50 is walked before kind 25, so it gets first use of the turn's budget and orders.
      if (!n.contains_kind(kind) && spawn(n, kind) == 2) n.expanded = true;
    }
    return !n.children.empty() || n.expanded ? 1 : 0;
  }
};

}  // namespace

// Each child is handed to destroy_gang_task first and the list is emptied afterwards; without the
// second step the node would keep entries whose tasks are gone.
void ai_destroy_children(GangTaskState& state, GangTask& node) {
  for (std::unique_ptr<GangTask>& child : node.children) destroy_gang_task(state, std::move(child));
  node.clear_children();
}

std::unique_ptr<GangTask> ai_make_and_walk(World& world, AiTurn& turn, std::uint8_t kind, std::int32_t param,
                                           std::int32_t weight, int& result) {
  std::unique_ptr<GangTask> child = make_gang_task(*turn.tasks, kind);
  // -1 is reserved for "keep the default", so a real param of -1 cannot be passed this way;
  // ai_spawn_child_with_params stores its values as given.
  if (param != -1) child->param = param;
  child->weight = weight;
  // The child is walked before it has a parent. The caller owns it and must then either attach or
  // destroy it, depending on the result.
  result = world.walk_gang_tasks(*turn.tasks, *child, turn.runner);
  return child;
}

void ai_keep_or_drop(AiTurn& turn, GangTask& parent, std::unique_ptr<GangTask> child, bool keep) {
  if (keep) {
    parent.add_child(*turn.tasks, std::move(child));
  } else {
    destroy_gang_task(*turn.tasks, std::move(child));
  }
}

int ai_spawn_child_task(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind, std::int32_t param,
                        std::int32_t weight, bool keep_if_done) {
  int r = 0;
  std::unique_ptr<GangTask> child = make_and_walk(world, turn, kind, param, weight, r);
  // A finished child is normally destroyed; keep_if_done leaves it under the parent, so that the
  // parent still has a child to show for it.
  keep_or_drop(turn, parent, std::move(child), r == 1 || (r == 2 && keep_if_done));
  if (kind == 15) {
    sim_log("extort child: g%zu wk %u parent %u/%u p8 %d -> %d", turn.gang, world.week,
            static_cast<unsigned>(parent.kind), static_cast<unsigned>(parent.serial), parent.param, r);
  }
  return r;
}

int ai_spawn_child_with_params(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind,
                               std::int32_t param, std::int32_t param2) {
  std::unique_ptr<GangTask> child = make_gang_task(*turn.tasks, kind);
  child->param = param;
  child->param2 = param2;
  const int r = world.walk_gang_tasks(*turn.tasks, *child, turn.runner);
  keep_or_drop(turn, parent, std::move(child), r == 1);
  return r;
}

int ai_spawn_child_unless_done(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind) {
  int r = 0;
  std::unique_ptr<GangTask> child = make_and_walk(world, turn, kind, -1, 0, r);
  // Even a child that returned 0 is kept here; only a finished one is destroyed.
  keep_or_drop(turn, parent, std::move(child), r != 2);
  return r;
}

// Turns the child's result into the parent's. A waiting child is kept and the parent waits with
// it. A finished child gives 1 with the parent unexpanded, so the parent can go on. A child that
// came to nothing gives 2, which ends the parent.
int ai_spawn_child_or_finish(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind, std::int32_t param) {
  int r = 0;
  std::unique_ptr<GangTask> child = make_and_walk(world, turn, kind, param, 0, r);
  if (r == 1) {
    parent.add_child(*turn.tasks, std::move(child));
    parent.expanded = true;
    return 1;
  }
  destroy_gang_task(*turn.tasks, std::move(child));
  parent.expanded = r != 2;
  return r == 2 ? 1 : 2;
}

int ai_book_raids(World& world, AiTurn& turn, std::vector<std::uint32_t> targets) {
  const CellMap* m = world.city_map();
  // Half the men, rounded down, bounds the raids: 7 men allow 3, and a single man none.
  const std::int32_t raids = turn.member_counts[std::min<std::size_t>(turn.gang, 3)] / 2;
  int booked = 0;
  for (std::int32_t i = 0; i < raids && !targets.empty() && turn.sink.has_room(); ++i) {
    const std::uint32_t r = world.rng->next();
    const auto at = targets.begin() + static_cast<std::ptrdiff_t>(r % targets.size());
    const std::uint32_t cell = *at;
    // Removing the drawn target means no cell is raided twice in one batch, and the list running
    // out ends the loop before the modulo could divide by zero.
    targets.erase(at);
    const Cell* c = m ? m->cell_at(packed_x(cell), packed_y(cell)) : nullptr;
    // The crew grows with the cell's alert towards this gang: alert 0 sends 2 men, alert 3 sends
    // 5.
    const int level = c ? c->gang_alert(static_cast<int>(turn.gang)) : 0;
    turn.sink.book_with_four_row_advance(
        ai_order_template(kRaidBusinessOrder, packed_x(cell), packed_y(cell), static_cast<std::uint8_t>(level + 2)));
    ++booked;
  }
  return booked;
}

void ai_flush_pending_orders(AiTurn& turn) {
  if (turn.can_act) {
    turn.sink.advance_one_man();
    for (const Order& o : turn.pending) {
      if (!turn.can_act || !turn.sink.has_room()) break;
      turn.sink.book_and_move_on(o);
    }
  }
  // The list is emptied even when the gang cannot act or the sink is full, so orders left over are
  // dropped, not carried forward.
  turn.pending.clear();
}

Order ai_order_template(std::uint8_t kind, std::uint32_t x, std::uint32_t y, std::uint8_t crew) {
  Order o;
  o.kind = kind;
  o.flags = kAiTemplateFlags;
  // Coordinates are narrowed to 16 bits, the same width as the halves of a packed cell.
  o.target_x = static_cast<std::uint16_t>(x);
  o.target_y = static_cast<std::uint16_t>(y);
  o.men = crew;
  return o;
}

int World::execute_gang_task(GangTask& node) {
  // Without a running AI turn, a task state and a valid gang index there is nothing to execute
  // against, and the node is reported as 0.
  if (ai_turn == nullptr || ai_turn->tasks == nullptr || ai_turn->gang >= gangs.size()) return 0;
  return Executor(*this, *ai_turn).run(node);
}

}  // namespace vyr::core
