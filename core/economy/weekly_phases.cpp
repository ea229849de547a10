// The economy's weekly phase over businesses and premises: every trading
// cell's week, instalments, the F.B.I.'s attention to running premises,
// booked sales and shutdowns, charities' upkeep, the works of bought
// buildings and the drift of independent businesses' attitudes.

#include <algorithm>

#include "core/economy/premises_builder.h"
#include "core/economy/value_formulas.h"
#include "core/economy/weekly_economy.h"
#include "core/law/crime_type.h"
#include "core/world/cell_ops.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Any one of these bits stops the income of a legal site for the week. A booked shutdown is among
// them.
constexpr std::uint16_t kSealBits = 0x0020 | 0x0040 | 0x0080;
constexpr std::uint16_t kShutdownBooked = 0x0080;
constexpr std::uint16_t kOpenBit = 0x0100;
constexpr std::uint16_t kSaleBooked = 0x0200;
constexpr std::uint16_t kRefreshBit = 0x0400;
// Used as a mask of what survives, so a booked sale is forgotten while a booked shutdown and the
// open state remain.
constexpr std::uint16_t kKeptAfterLoad = 0x0040 | 0x0080 | 0x0100;
constexpr std::uint8_t kBustWeeks = 8;
constexpr std::uint8_t kMaxStanding = 15;
constexpr std::uint8_t kMaxGrade = 16;
constexpr std::uint8_t kSubtypeLieutenant = 28;
constexpr std::uint8_t kSubtypeHood = 29;
constexpr std::uint8_t kSubtypeOther = 30;
constexpr std::uint8_t kSubtypeBoss = 31;
// Compared with a person's role, not his subtype, although the number equals the boss subtype
// above.
constexpr std::int16_t kHiredLieutenant = 31;
constexpr std::uint8_t kTypeCounterfeitPress = 2;
constexpr std::uint8_t kTypeMoonshineStill = 8;
constexpr std::uint8_t kTypeOffice = 10;
constexpr std::uint8_t kTypeSpeakeasy = 12;

// The crime kind running premises of a type commit; -1 for "Office".
constexpr std::int8_t kPremisesCrime[15] = {45, 46, 47, 48, 50, 51, 52, 53, 49, 54, -1, 56, 57, 58, 55};

// A site spread over several cells has one without an anchor elsewhere. Passes that count or
// charge test for it so that the site is handled once.
bool main_cell(const Cell& c) { return !c.has_anchor(); }

bool legal_site_class(std::uint8_t sc) { return sc == 4 || sc == 5 || sc == 8 || sc == 12; }

// Has to pass before a gang number is used as an index, as owners can be -1.
bool has_gang(const std::vector<GangRecord>& gangs, std::int32_t g) {
  return g >= 0 && static_cast<std::size_t>(g) < gangs.size();
}

// A null list or a gang outside it is ignored, so callers need no check of their own.
void add_flow(std::vector<std::int32_t>* flow, std::int32_t g, std::int64_t amount) {
  if (flow != nullptr && g >= 0 && static_cast<std::size_t>(g) < flow->size()) {
    (*flow)[static_cast<std::size_t>(g)] += static_cast<std::int32_t>(amount);
  }
}

// The business's efficiency with a live manager: 80 plus his Business and
// Organization scaled by `scale` over 126.
std::int32_t manager_efficiency(const Entity& m, std::int32_t scale) {
  // Two stats of 63 give 130 at scale 50 and 100 at scale 20. Stats of zero give 80, which is
  // below the flat 100 used when there is no manager.
  return 80 + (m.stats[kStatBusiness] + m.stats[kStatOrganization]) * scale / 126;
}

// The sum is made in full integers before clamping, so stepping down from 0 stays at 0 instead of
// wrapping.
std::uint8_t step_toward(std::uint8_t v, std::int32_t delta, std::uint8_t top) {
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v + delta, 0, top));
}

// Sets the not-open bit from the open bit and drops the refresh bit.
void refresh_not_open(Cell& c) {
  const bool open = (c.flags & kOpenBit) != 0;
  c.flags = static_cast<std::uint16_t>((c.flags & ~(kClosedFlag | kRefreshBit)) | (open ? 0 : kClosedFlag));
}

}  // namespace

// Gives null for a dead person and for an id that belongs to something other than a person, so
// callers can treat a stale manager id like no manager.
Entity* World::live_person(std::uint32_t id) {
  Entity* e = entities.find(id);
  return e != nullptr && e->category == kCategoryPerson && e->alive != 0 ? e : nullptr;
}

void World::run_weekly_economy() {
  // Cleared before the early return, so a week without a map or model reports zeros and not last
  // week's figures.
  economy_week = EconomyWeek{};
  economy_week.week = static_cast<std::int32_t>(week);
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || !value_tables) return;
  // Demand moves before trading, so this week's site incomes already use the new figures.
  if (rng) drift_market_prices(*economic_model, *rng);
  // Must be sized before any trading, because add_flow drops amounts for gangs beyond the list.
  economy_week.gang_cash_flow.assign(gangs.size(), 0);
  PremisesBuilder::Hooks hooks;
  hooks.site = [this](Cell& c) { return run_business_week(c, true); };
  hooks.premises = [this](Cell& c) { run_premises_week(c, true); };
  apply_control_base();
  if (rng) {
    // The trading weeks are run through the hooks given to the builder, so without a random source
    // no business or premises trades here.
    PremisesBuilder builder(*m, *economic_model, *rng, &fire.location_index(*m));
    builder.analyse_blocks(&hooks);
  }
  // Comes after trading, so a property booked for sale still has its last week under the seller.
  execute_sales();
  refresh_cell_owners();
  // Charities are charged after sales, so a gang that has just sold one does not pay for it. Cells
  // with works under way are left out.
  for (Cell& c : m->cells) {
    if (c.works_weeks == 0) charge_charity_upkeep(c, true);
  }
  // Taken last because the charity loop above still adds to the legal cost.
  economy_week.legal_net = economy_week.legal_income - economy_week.legal_cost;
}

// Returns false just for a site still serving its closed weeks. Sites that are skipped, and one
// that goes bust this week, return true.
bool World::run_business_week(Cell& cell, bool record) {
  if (!legal_site_class(cell.site_class) || !economic_model) return true;
  if (!economic_model->has_site_row(cell.business_row)) return true;
  // The week that brings the counter to zero is still a closed one. A bust sets it to 8, so eight
  // calls return here and the ninth trades.
  if (cell.closed_weeks != 0) {
    --cell.closed_weeks;
    return false;
  }
  // Nobody runs, owns or protects the site, so it has no trade and no cost; the net is zeroed so
  // that an old figure does not linger.
  if (cell.independent == 0 && cell.owner_gang < 0 && cell.manager_id == 0 && !cell.has_protector()) {
    cell.business_net = 0;
    return true;
  }
  Entity* manager = live_person(cell.manager_id);
  // Kinds 3 and 9 keep the id of a manager who is no longer alive; other kinds have it cleared.
  if (manager == nullptr && cell.manager_id != 0 && cell.kind != 3 && cell.kind != 9) cell.manager_id = 0;

  SiteInputs in;
  in.site_row = cell.business_row;
  in.level = cell.level;
  // This gang picks the cost scale. The live manager's gang comes before the owner's, the same
  // order count_premises_by_type uses when it fills the counters.
  in.gang = manager != nullptr && manager->gang >= 0 && manager->gang <= 3 ? manager->gang
            : cell.owner_gang >= 0 && cell.owner_gang <= 3                ? cell.owner_gang
                                                                          : -1;
  in.mood = cell.business_param;
  in.manager_factor = manager != nullptr ? manager_efficiency(*manager, 20) : 100;
  in.percentage = economy_percent;
  in.stock_a = cell.goods[1];
  in.stock_b = cell.goods[2];
  // Works in progress waive the running cost and also stop the income, since the figures are asked
  // for without keep_stock.
  in.first_flag = cell.works_kind != 0 ? 1 : 0;
  in.second_flag = (cell.flags & kSealBits) != 0 ? 1 : 0;
  const SiteFigures f = site_figures(*economic_model, in);

  const bool owned = has_gang(gangs, cell.owner_gang);
  std::int32_t income = f.income;
  std::int32_t net = f.profit;
  // A gang's site without a live manager earns nothing but still pays: an income of 900 and a cost
  // of 400 give a net of -400. The goods are left as they were, because those sales did not take
  // place.
  if ((cell.independent == 0 && cell.owner_gang < 0 && cell.manager_id == 0) || (owned && manager == nullptr)) {
    income = 0;
    net = -f.cost;
  } else {
    cell.goods[1] = static_cast<std::uint16_t>(f.stock_a_left);
    cell.goods[2] = static_cast<std::uint16_t>(f.stock_b_left);
  }
  if (record) {
    ++economy_week.legal_count;
    economy_week.legal_income += income;
    economy_week.legal_cost += f.cost;
  }
  cell.business_net = static_cast<std::int16_t>(net);

  // The net goes to one pocket: the live manager's held cash, else the owning gang's treasury,
  // else the site's own reserve. Money held by a manager is not entered in the gang's cash flow,
  // as the treasury has not moved.
  if (manager != nullptr) {
    manager->add_held_cash(net);
  } else if (owned) {
    GangRecord& g = gangs[static_cast<std::size_t>(cell.owner_gang)];
    g.cash += net;
    g.lanes.legal += net;
    if (record) add_flow(&economy_week.gang_cash_flow, cell.owner_gang, net);
  } else {
    cell.reserve += net;
    if (cell.reserve < 0) {
      // Bust: shut for eight weeks; the week is not counted as held.
      cell.reserve = 0;
      cell.closed_weeks = kBustWeeks;
      cell.closed = 1;
      cell.standing = step_toward(cell.standing, -1, kMaxStanding);
      return true;
    }
    if (net > 0) cell.standing = step_toward(cell.standing, 1, kMaxStanding);
    if (net < 0) cell.standing = step_toward(cell.standing, -1, kMaxStanding);
  }
  ++cell.weeks_held;
  return true;
}

void World::run_premises_week(Cell& cell, bool record) {
  // The bound on the type also protects later steps, since the crime table has 15 entries.
  if (cell.has_premises == 0 || cell.premises.type > 14 || !economic_model) return;
  const EconomyModel::BusinessRow* row = economic_model->business_row(cell.premises.type);
  if (row == nullptr) return;
  Premises& p = cell.premises;
  // An owner without a gang record is treated as no gang from here on, which keeps the pointer
  // below valid or null.
  const std::int32_t gang = has_gang(gangs, p.owner_gang) ? p.owner_gang : -1;
  GangRecord* g = gang >= 0 ? &gangs[static_cast<std::size_t>(gang)] : nullptr;

  if (p.instalments_left != 0) {
    // Dividing what is still due by the instalments left makes the last one absorb the remainder:
    // 1000 over three weeks is paid as 333, 333 and 334.
    const std::uint32_t instalment = p.instalment_due / p.instalments_left;
    if (g != nullptr) {
      g->cash -= instalment;
      (p.setup_state == 4 ? g->lanes.setup : g->lanes.prot) += instalment;
      if (record && instalment != 0) add_flow(&economy_week.gang_cash_flow, gang, -static_cast<std::int64_t>(instalment));
    }
    // The debt runs down even when there is no gang to charge, so the setup still finishes.
    p.instalment_due -= instalment;
    if (--p.instalments_left == 0) {
      p.setup_state = 0;
      // Without an owning gang the setup ends but the premises do not open.
      if (g != nullptr) cell.flags |= kOpenBit;
    }
  }
  const bool sale_booked = (cell.flags & kSaleBooked) != 0;
  // Follows the instalments, so premises whose last payment fell due this week lose the closed
  // flag at once.
  refresh_not_open(cell);

  Entity* manager = live_person(cell.manager_id);
  // A booked sale run by a lieutenant, another member or the gang itself
  // keeps the premises out of the F.B.I.'s eye and stops production.
  const bool held_for_sale =
      sale_booked && (manager != nullptr ? manager->subtype == kSubtypeLieutenant || manager->subtype == kSubtypeOther
                                         : g != nullptr && g->active != 0);
  if (!held_for_sale) {
    // Must come before the crime is filed, because it refreshes the claim code that the new case
    // copies as its evidence.
    refresh_premises_link(cell);
    file_premises_crime(cell);
    if (p.setup_state == 0 && (cell.flags & kOpenBit) != 0) {
      // Without a manager the premises still produce, at a token skill of 2.
      const std::int32_t skill =
          manager != nullptr ? manager->stats[kStatBusiness] + manager->stats[kStatOrganization] : 2;
      const std::int32_t capacity = row->capacity();
      if (p.type == kTypeMoonshineStill) {
        // A skill of 126 adds 8000 + 5000 = 13000, limited by the row's capacity in thousands.
        p.stock_main = static_cast<std::uint16_t>(std::min(p.stock_main + 8000 + skill * 10000 / 252, capacity * 1000));
      } else if (p.type == kTypeCounterfeitPress) {
        // A skill of 126 adds (500 + 800) / 2 = 650, limited by the row's capacity in hundreds.
        p.stock_press =
            static_cast<std::uint16_t>(std::min(p.stock_press + (skill * 1000 / 252 + 800) / 2, capacity * 100));
      }
    }
  }

  PremisesInputs in;
  in.type = p.type;
  in.level = cell.level;
  in.mood = p.pct;
  in.manager_factor = manager != nullptr ? manager_efficiency(*manager, 50) : 100;
  in.manager_bonus = manager != nullptr ? manager->wage : 0;
  in.owner_gang = p.owner_gang;
  in.no_manager = manager == nullptr ? 1 : 0;
  in.setting_up = p.setup_state != 0 ? 1 : 0;
  in.stock = p.type == kTypeSpeakeasy ? p.stock_main : -1;
  const PremisesFigures f = premises_figures(*economic_model, in);
  p.net = static_cast<std::int16_t>(f.profit);
  p.revenue = static_cast<std::uint16_t>(f.income);
  p.cost = static_cast<std::uint16_t>(f.cost);
  // Written back for this type alone. Other types pass -1 and get 0 in return, which would wipe
  // out what the still has just produced.
  if (p.type == kTypeSpeakeasy) p.stock_main = static_cast<std::uint16_t>(f.stock_left);
  if (p.net < 0) p.grade = step_toward(p.grade, -1, kMaxGrade);
  if (p.net > 0) p.grade = step_toward(p.grade, 1, kMaxGrade);
  p.net_shown = p.net;
  if (record) {
    ++economy_week.premises_count;
    economy_week.premises_revenue += p.revenue;
    economy_week.premises_cost += p.cost;
  }
  // As with legal sites, a live manager keeps the result. Without one the income is zero, so the
  // gang's branch below carries the cost alone.
  if (manager != nullptr) {
    manager->add_held_cash(p.net);
  } else if (g != nullptr) {
    g->cash += p.net;
    g->lanes.illegal += p.net;
    if (record) add_flow(&economy_week.gang_cash_flow, gang, p.net);
  }
}

void World::charge_charity_upkeep(Cell& cell, bool record) {
  if (cell.kind != 7 || !has_gang(gangs, cell.owner_gang) || !economic_model || city_map() == nullptr) return;
  // The variant is an offset from the first soup-kitchen row; a negative one means there is no row
  // to charge by.
  const std::int32_t variant = building_anchor_state(*city_map(), cell.x, cell.y);
  const EconomyModel::SiteRow* row = economic_model->site_row(economic_model->first_soup_kitchen_row + variant);
  if (variant < 0 || economic_model->first_soup_kitchen_row < 0 || row == nullptr) return;
  const std::int32_t upkeep =
      row->running_cost + EconomyModel::table_at(economic_model->cost_table, cell.level / 16, row->cost_column);
  if (upkeep < 1) return;
  gangs[static_cast<std::size_t>(cell.owner_gang)].cash -= upkeep;
  if (record) {
    // Upkeep is added to the legal cost, but the charity is not counted among the legal
    // businesses.
    economy_week.legal_cost += upkeep;
    add_flow(&economy_week.gang_cash_flow, cell.owner_gang, -upkeep);
  }
}

void World::file_premises_crime(Cell& cell) {
  const Premises& p = cell.premises;
  // Premises still being set up or not open commit no crime yet.
  if (p.type > 14 || p.setup_state != 0 || (cell.flags & kOpenBit) == 0) return;
  const std::int8_t kind = kPremisesCrime[p.type];
  if (kind < 0) return;
  const Entity* manager = live_person(cell.manager_id);
  // 15 remains when the manager belongs to no gang, so the case is filed without naming one of the
  // gangs.
  std::int32_t accused = 15;
  if (manager != nullptr) {
    // A manager outside subtypes 26 to 31 means no case at all, not a case against the owner.
    if (manager->subtype < 26 || manager->subtype > 31) return;
    if (manager->gang >= 0) accused = manager->gang;
  } else {
    if (!has_gang(gangs, p.owner_gang) || gangs[static_cast<std::size_t>(p.owner_gang)].active == 0) return;
    accused = p.owner_gang;
  }
  // Premises run week after week, so a case of this jurisdiction on the same cell blocks a second
  // one. A dropped case does not count and lets a new one be filed.
  for (const CrimeCase& c : justice.cases) {
    if (c.jurisdiction == 1 && c.x == cell.x && c.y == cell.y && c.stage != case_status::kDropped) return;
  }
  CrimeCase c;
  // Taken after the last early return, so no serial is used up for a case that is not filed.
  c.id = justice.take_serial();
  c.kind = static_cast<std::uint8_t>(kind);
  c.stage = case_status::kFiled;
  c.jurisdiction = 1;
  c.evidence = p.claim_code;
  c.weeks_left = justice.case_weeks(kind);
  c.suspect_gang = accused;
  c.x = cell.x;
  c.y = cell.y;
  if (manager != nullptr) c.suspects.push_back(cell.manager_id);
  justice.cases.push_back(std::move(c));
}

void World::refresh_premises_link(Cell& cell) {
  Premises& p = cell.premises;
  if (justice.crime_tables == nullptr || site_suitability == nullptr || p.type > 14) return;
  // 0xFFFF in either coordinate marks premises without a link; their claim code stays as it is.
  if (p.link_x == 0xFFFF || p.link_y == 0xFFFF) return;
  CellMap* m = city_map();
  const Cell* link = m != nullptr ? m->cell_at(p.link_x, p.link_y) : nullptr;
  // A link that points to an outlying cell of a site is moved to its main cell, and the new
  // coordinates are stored so the next call goes there directly.
  if (link != nullptr && (link->kind == 3 || link->kind == 9) && link->has_anchor()) {
    if (const Cell* main = m->anchor_of(*link)) {
      p.link_x = main->x;
      p.link_y = main->y;
      link = main;
    }
  }
  // A blank cell stands in when the link leads nowhere, so the claim code is still worked out from
  // a cell.
  const Cell empty;
  p.claim_code = business_claim_code(link != nullptr ? link : &empty, p.type, p.claim_code);
}

// Each booked main cell is sold if its live manager belongs to the owning gang and may sell.
// Otherwise it is passed over with its booking left in place.
void World::execute_sales() {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model) return;
  for (Cell& c : m->cells) {
    if (!main_cell(c) || (c.flags & kSaleBooked) == 0 || c.kind < 1 || c.kind > 10) continue;
    const Entity* manager = live_person(c.manager_id);
    if (manager == nullptr || !has_gang(gangs, manager->gang) || manager->gang != c.owner_gang) continue;
    // A lieutenant qualifies unless his role marks him as hired; a hood qualifies whatever his
    // role.
    const bool may_sell = (manager->subtype == kSubtypeLieutenant && manager->role != kHiredLieutenant) ||
                          manager->subtype == kSubtypeHood;
    const std::int32_t g = manager->gang;
    // The gang number is capped at 3 for the lookup, since a gang list may be longer than the four
    // bosses. A gang's boss cannot be the one who sells.
    if (!may_sell || boss_ids[static_cast<std::size_t>(std::min(g, 3))] == c.manager_id) continue;
    // Read while the cell still has its owner and manager, before the branches below strip them.
    const std::int64_t price = property_value(c.x, c.y, 0);
    GangRecord& gang = gangs[static_cast<std::size_t>(g)];
    gang.cash += price;
    gang.lanes.sales += price;
    add_flow(&economy_week.gang_cash_flow, g, price);
    // Kinds 6 and 7 are reset outright; the others go on trading as independent businesses.
    if (c.kind == 6 || c.kind == 7) {
      core::reset_business_cell(*m, c);
      sim_log("disposal: g%d SOLD (%u,%u) for $%d - back on the market", g, static_cast<unsigned>(c.x),
              static_cast<unsigned>(c.y), static_cast<int>(price));
    } else {
      c.known_mask = static_cast<std::uint8_t>(c.known_mask & ~(1u << g));
      set_cell_gang(*m, c, -1);
      release_cell_holder(*m, c);
      c.independent = 1;
      c.manager_id = 0;
      // Equal influence and resentment cancel out, so the scores below start at the bare
      // threshold: 125 by default, or 145 for a gang without presence. Both arrays must be filled
      // before gang_control reads them.
      c.influence.fill(128);
      c.resentment.fill(128);
      for (std::int32_t k = 0; k < 4; ++k) {
        const bool active = static_cast<std::size_t>(k) < gangs.size() && gangs[static_cast<std::size_t>(k)].active != 0;
        c.control[static_cast<std::size_t>(k)] = m->gang_control(c, k, c.x / kBlockCells, c.y / kBlockCells, active);
      }
      c.reported_mask = 0;
      sim_log("disposal: g%d SOLD (%u,%u) for $%d - back in civilian hands", g, static_cast<unsigned>(c.x),
              static_cast<unsigned>(c.y), static_cast<int>(price));
    }
    c.weeks_held = 0;
    ++sale_count;
    sale_sum += price;
  }
}

void World::execute_shutdowns() {
  CellMap* m = city_map();
  if (m == nullptr || !economic_model || !rng) return;
  PremisesBuilder builder(*m, *economic_model, *rng, locations);
  for (Cell& c : m->cells) {
    if (!main_cell(c) || (c.flags & kShutdownBooked) == 0 || c.kind < 2 || c.kind > 9) continue;
    const bool running = c.has_premises != 0 && c.premises.type <= 14;
    const Entity* manager = live_person(c.manager_id);
    // Worked out before the business is closed, while manager, owner and premises can still be
    // read. The manager's gang comes first, then the cell's owner, then the owner of running
    // premises.
    std::int32_t g = manager != nullptr && manager->gang >= 0 ? manager->gang
                     : c.owner_gang >= 0                      ? c.owner_gang
                     : running                                ? c.premises.owner_gang
                                                              : -1;
    if (!has_gang(gangs, g)) g = -1;
    if (running) close_business(c.x, c.y);
    const std::int32_t at = builder.index_of(c);
    // Kind 2 is first tried as a lot that stays with the gang. If that fails, or for any other
    // kind, the ground is razed without an owner.
    if (c.kind == 2 && builder.claim_lot(at, g)) {
      ++shutdown_count;
      sim_log("disposal: g%d premises cell (%u,%u) razed to an owned lot", g, static_cast<unsigned>(c.x),
              static_cast<unsigned>(c.y));
    } else if (builder.raze_to_lot(at, -1)) {
      ++shutdown_count;
      sim_log("disposal: g%d SHUT DOWN (%u,%u) - razed to lots", g, static_cast<unsigned>(c.x),
              static_cast<unsigned>(c.y));
    } else {
      // When neither way works the booking is dropped, so the same cell is not tried again at each
      // call.
      c.flags = static_cast<std::uint16_t>(c.flags & ~kShutdownBooked);
    }
  }
}

void World::clear_transient_cell_flags() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  for (Cell& c : m->cells) {
    // Cells of other kinds keep their flags whole.
    if (c.kind >= 1 && c.kind <= 10) c.flags &= kKeptAfterLoad;
  }
}

// Charges one week of works on a cell to its owner and finishes the works when the weeks run out.
// Kind 6 is left out here.
void settle_premises_week(Cell& cell, std::vector<GangRecord>& gangs, std::vector<std::int32_t>* cash_flow) {
  if (cell.works_weeks == 0 || cell.kind == 6 || !main_cell(cell)) return;
  GangRecord* g = has_gang(gangs, cell.owner_gang) ? &gangs[static_cast<std::size_t>(cell.owner_gang)] : nullptr;
  // In the first week of works the goods on the cell go to the owning gang. works_counted keeps
  // this from being repeated in later weeks.
  if (cell.works_counted == 0 && g != nullptr) {
    for (std::size_t k = 0; k < 3; ++k) {
      g->goods.received[k] += cell.goods[k];
      cell.goods[k] = 0;
    }
  }
  cell.works_counted = 1;
  if (cell.works_instalments != 0 && g != nullptr) {
    // The weeks were found non-zero above and are lowered further down, so the last week divides
    // by 1 and takes all that is left of the debt.
    const std::uint32_t instalment = cell.works_due / cell.works_weeks;
    if (instalment != 0) {
      g->cash -= instalment;
      add_flow(cash_flow, cell.owner_gang, -static_cast<std::int64_t>(instalment));
      (cell.works_kind == 4 ? g->lanes.setup : g->lanes.prot) += instalment;
      cell.works_due -= instalment;
    }
  }
  if (--cell.works_weeks == 0) {
    cell.works_aux = 0;
    // Opens the cell when the works end, except for kinds 1 and 10 and cells without an owning
    // gang.
    if (g != nullptr && cell.kind != 1 && cell.kind != 10) cell.flags |= kOpenBit;
    cell.works_kind = 0;
    cell.works_counted = 0;
    cell.works_due = 0;
  }
}

void collect_weekly_takings(CellMap& map, std::vector<GangRecord>& gangs, std::vector<std::int32_t>* cash_flow) {
  for (Cell& c : map.cells) settle_premises_week(c, gangs, cash_flow);
}

// Resentment against the protecting gang fades by 5 a call and stops at 0, so 3 becomes 0. Either
// of the two flag bits in 0x0009 suspends this. The test on protector_gang also keeps the index
// within the four gangs.
void CellMap::decay_resentment(CellMap& map) {
  for (Cell& c : map.cells) {
    if (!main_cell(c) || !c.is_independent_business() || c.protector_gang > 3 || (c.flags & 0x0009) != 0) continue;
    std::uint8_t& r = c.resentment[c.protector_gang];
    r = static_cast<std::uint8_t>(std::max(r - 5, 0));
  }
}

void CellMap::drift_protection_influence(CellMap& map) {
  // Steps by the block's standing code toward the protector: from 100, code 0 leads to 84, code 2
  // changes nothing and code 4 leads to 110. Influence enters gang_control, so this shifts the
  // control score as well.
  static constexpr std::int32_t kDrift[5] = {-16, -8, 0, 2, 10};
  for (Cell& c : map.cells) {
    if (!main_cell(c) || !c.is_independent_business() || c.protector_gang > 3) continue;
    const std::uint8_t* stance = map.standing_at(c.x / kBlockCells, c.y / kBlockCells);
    if (stance == nullptr) continue;
    const std::uint8_t code = stance[c.protector_gang];
    if (code > 4) continue;
    std::uint8_t& v = c.influence[c.protector_gang];
    v = static_cast<std::uint8_t>(std::clamp(v + kDrift[code], 0, 255));
  }
}

// The site rows' per-gang counters (the scale step the cost formulas read)
// hold how many of the row's sites each gang runs: every main cell counts
// once, for the live manager's gang, else for its owner.
void World::count_premises_by_type() {
  CellMap* m = city_map();
  EconomyModel* model = economic_model.get();
  if (m == nullptr || model == nullptr) return;
  // Cleared first, since the loop below adds to the counters and a second run would otherwise
  // double them.
  for (EconomyModel::SiteRow& row : model->site_rows) row.scale_step.fill(0);
  for (const Cell& c : m->cells) {
    if (c.has_anchor()) continue;
    std::int32_t gang = -1;
    const Entity* manager = c.manager_id != 0 ? entities.find(c.manager_id) : nullptr;
    if (manager != nullptr && manager->alive != 0 && manager->gang >= 0 && manager->gang <= 3) {
      gang = manager->gang;
    } else if (c.owner_gang >= 0 && c.owner_gang <= 3) {
      gang = c.owner_gang;
    }
    if (gang < 0) continue;
    // Stays -1 for kinds that have no site row; the null test at the end then leaves them
    // uncounted.
    std::int64_t row = -1;
    if (business_use_code(c)) {
      row = c.business_row;
    } else if (c.kind == 6) {
      row = model->warehouse_row;
    } else if (c.kind == 7) {
      const std::int32_t variant = building_anchor_state(*m, c.x, c.y);
      if (variant < 0 || model->first_soup_kitchen_row < 0) continue;
      row = static_cast<std::int64_t>(model->first_soup_kitchen_row) + variant;
    }
    // The count is what the cost functions use as a one-based step, so a gang with three sites of
    // a row pays by the third scale entry for each of them.
    if (EconomyModel::SiteRow* r = model->site_row(row)) ++r->scale_step[static_cast<std::size_t>(gang)];
  }
}
// Takes the index of the first newly added entity. Orders are rebound to the store before walkers
// are set up, and entities that are not persons get none.
void World::attach_new_persons(std::uint64_t first_index) {
  orders.rebind(entities, true);
  for (std::uint64_t i = first_index; i < entities.entities.size(); ++i) {
    if (entities.entities[i].category == kCategoryPerson) movement.ensure_walker(i);
  }
}

}  // namespace vyr::core
