// The weekly rollover: every weekly phase in its fixed order, the steps that
// belong to the rollover itself, the weekly report and the closing choice
// between the planning halt and the computer gangs' week.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/world/sim_log.h"
#include "core/world/state_hash.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Carries the game from one week to the next. roll_week moves the calendar on, then runs economy,
// succession, politics, payroll, fires and premises, justice, population and news one after
// another, with the smaller steps above it called in between. The phases share the gang records,
// the map and economy_week, so many depend on what an earlier one has written, and moving a phase
// changes the results. Hash checkpoints between them show where two runs begin to differ. The last
// step either halts for planning or runs the computer gangs' week.
constexpr std::uint16_t kNoCell = 0xFFFF;
constexpr std::size_t kUpkeepValue = 7;
constexpr std::size_t kCampaignDivisorValue = 121;
constexpr std::int32_t kDefaultCampaignDivisor = 4;

// True for single cells and for the anchor of a larger building, but not for its other parts. The
// loops below use it to charge or settle each building once.
bool anchorless(const Cell& c) { return c.anchor_x == kNoCell && c.anchor_y == kNoCell; }

bool living_person(const Entity& e) { return e.category == kCategoryPerson && e.alive != 0; }

// The two weekly traffic profile lines (VYR_TPERF), then the counters they
// show start again from zero. The queue and population fields have no
// source.
void print_traffic_profile(std::uint32_t week, TrafficSystem& traffic, DrivingSystem& driving,
                           const EntityStore& store) {
  TrafficSystem::Perf& p = traffic.perf;
  const auto ll = [](std::uint64_t v) { return static_cast<long long>(v); };
  // With no ticks or sweeps the divisor becomes 1, so the averages print as zero instead of
  // dividing by zero.
  const double ticks = p.ticks != 0 ? static_cast<double>(p.ticks) : 1.0;
  const double sweeps = p.claim_rebuilds != 0 ? static_cast<double>(p.claim_rebuilds) : 1.0;
  std::printf("[tperf] wk %u ticks %lld | ms/tick cars %.3f peds %.3f drv %.3f sweep %.3f | pip calls %lld scans %lld "
              "tests %lld | px %lld cross %lld pick %lld resp %lld | blk ped %lld hw %lld flow %lld\n",
              week, ll(p.ticks), p.tick_seconds * 1000.0 / ticks, p.index_seconds * 1000.0 / ticks, driving.drive_seconds * 1000.0 / ticks,
              p.claim_seconds * 1000.0 / sweeps, ll(p.person_calls), ll(p.cells_scanned), ll(p.persons_tested),
              ll(p.movement_units), ll(p.cell_changes), ll(p.picks), ll(p.respawns), ll(p.blocks_person),
              ll(p.blocks_occupied), ll(p.blocks_route));
  int alive = 0, on_map = 0, vehicles = 0;
  for (const Entity& e : store.entities) {
    if (living_person(e)) {
      ++alive;
      on_map += e.held == 0 && e.in_vehicle == 0 ? 1 : 0;
    }
    vehicles += e.category == kCategoryVehicle ? 1 : 0;
  }
  std::printf("[tperf] wk %u state | cars %zu drv %zu q %zu maxage %d | peds-on-road %zu avg %.0f | persons %d/%d "
              "(alive/on-map) ents %zu veh %d | journeys %zu | sweep calls %lld marks %lld boxes %lld | plans %lld "
              "pops %lld jpx %lld jblk %lld\n",
              week, traffic.cars.size(), traffic.active_car_count(), std::size_t{0}, 0, traffic.indexed_person_count(),
              static_cast<double>(p.persons_indexed) / ticks, alive, on_map, store.entities.size(), vehicles,
              driving.journeys.size(), ll(p.claim_rebuilds), ll(p.claimed_cells), ll(p.car_positions),
              static_cast<long long>(driving.route_plans), static_cast<long long>(driving.route_expansions),
              static_cast<long long>(driving.car_steps), static_cast<long long>(driving.blocked_steps));
  std::fflush(stdout);
  p = TrafficSystem::Perf{};
  traffic.plans_made = 0;
  driving.drive_seconds = 0.0;
  driving.route_plans = driving.route_expansions = driving.car_steps = driving.blocked_steps = 0;
}

// The soak switch: a treasury the human gang never falls below, for long
// unattended runs. Read once; 0 when unset or unreadable.
std::int64_t soak_human_float() {
  // The static makes the first reading final, so changing the variable later in the run does
  // nothing. Text after the digits is ignored, so 5000x reads as 5000.
  static const std::int64_t value = [] {
    const char* text = std::getenv("VYR_SOAK_HUMAN_FLOAT");
    if (text == nullptr || std::strlen(text) > 31) return std::int64_t{0};
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text) return std::int64_t{0};
    return static_cast<std::int64_t>(v);
  }();
  return value;
}

std::int32_t blocks_held(const CellMap* map, std::size_t g) {
  if (map == nullptr || g > 3) return 0;
  std::int32_t n = 0;
  // Counts the blocks where the gang has any presence, not the sum of that presence.
  for (const GangBytes& p : map->block_presence) n += p[g] > 0 ? 1 : 0;
  return n;
}

}  // namespace

// Scales each block's body count against the worst block, which gets 255. With counts of 2 and 8,
// the first gets 2 * 255 / 8, cut down to 63.
void World::weekly_body_tally() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  m->block_bodies.resize(m->block_count());
  std::int32_t max = 0;
  for (BlockBodies& b : m->block_bodies) {
    b.scaled = 0;
    max = std::max<std::int32_t>(max, b.count);
  }
  // With no bodies anywhere the scaled values are already zero, and going on would divide by zero.
  if (max == 0) return;
  for (BlockBodies& b : m->block_bodies) b.scaled = static_cast<std::uint8_t>(b.count * 255 / max);
}

void World::weekly_premises_upkeep() {
  CellMap* m = city_map();
  if (!economic_model || m == nullptr) return;
  for (Cell& c : m->cells) {
    // Only ground of kind 1 or 10 that no one manages is charged here.
    if (!anchorless(c) || (c.kind != 1 && c.kind != 10) || c.manager_id != 0) continue;
    const std::int32_t g = c.owner_gang;
    if (g < 0 || static_cast<std::size_t>(g) >= gangs.size() || gangs[g].active == 0) continue;
    // The upper four bits of standing pick the land row, so 0x35 reads row 3.
    const std::size_t row = c.standing >> 4;
    if (row >= economic_model->land_table.size()) continue;
    const std::vector<std::int32_t>& values = economic_model->land_table[row];
    if (values.size() <= kUpkeepValue || values[kUpkeepValue] == 0) continue;
    const std::int32_t upkeep = values[kUpkeepValue];
    // The charge is taken even if it drives cash below zero. It is entered in the cash, the legal
    // lane and the week's cash flow alike, so that the three agree.
    gangs[g].cash -= upkeep;
    gangs[g].lanes.legal -= upkeep;
    if (static_cast<std::size_t>(g) < economy_week.gang_cash_flow.size()) economy_week.gang_cash_flow[g] -= upkeep;
  }
}

// Ends journeys, bouts, orders and walks for the human gang's living members, so they begin the
// new week idle. Members in a vehicle are left alone.
void World::stand_down_human_gang() {
  for (std::size_t i = 0; i < entities.entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (!living_person(e) || e.gang < 0 || e.gang > 3) continue;
    if (static_cast<std::size_t>(e.gang) >= gangs.size() || gangs[e.gang].human == 0) continue;
    // A captive is passed over unless misc_byte_l is set.
    if (e.captive_flag != 0 && e.misc_byte_l == 0) continue;
    if (e.in_vehicle != 0) continue;
    // Journeys end for each member who gets this far, even one with no orders; the steps below
    // need a current or queued order.
    end_member_journey(i);
    const OrderSlot* slot = orders.find_slot(i);
    if (slot != nullptr && (slot->current || !slot->queue.empty())) {
      orders.end_bout(i, movement);
      orders.clear_orders(i);
      movement.cancel_walk(i);
    }
  }
  // This covers the bosses of all gangs, not just the human one. Boss ids count from one and 0
  // means none, hence the index of id - 1.
  for (const std::uint32_t id : boss_ids) {
    if (id != 0 && id <= entities.entities.size()) orders.end_bout(id - 1, movement);
  }
}

void World::raise_peaks() {
  const CellMap* m = city_map();
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    const std::int32_t blocks = blocks_held(m, g);
    std::int32_t members = 0;
    for (const Entity& e : entities.entities) members += living_person(e) && e.gang == static_cast<std::int32_t>(g);
    const std::int64_t worth = gang_worth(g);
    std::int64_t income = 0;
    if (g < economy_week.gang_lanes.size()) income = economy_week.gang_lanes[g].legal + economy_week.gang_lanes[g].illegal;
    // The order of these four values fixes what each slot of peaks means. Worth and income are cut
    // to their low 32 bits to fit.
    const std::int32_t values[4] = {blocks, members, static_cast<std::int32_t>(static_cast<std::uint32_t>(worth)),
                                    static_cast<std::int32_t>(static_cast<std::uint32_t>(income))};
    // A peak only ever rises, so a bad week leaves the earlier best standing.
    for (int k = 0; k < 4; ++k) peaks[g][k] = std::max(peaks[g][k], values[k]);
  }
}

void World::pay_weekly_taxes() {
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    GangRecord& gang = gangs[g];
    if (gang.active == 0) continue;
    // An accountant's evasion counts only while that person still belongs to the gang; a stale id
    // does not excuse it from paying.
    if (entities.is_gang_member(static_cast<std::int32_t>(g), gang.accountant_id)) {
      const Entity* accountant = entities.find(gang.accountant_id);
      if (accountant != nullptr && accountant->evades_tax != 0) continue;
    }
    const std::int64_t due = city_hall.tax_due[g];
    // A gang pays its due whole or not at all; what it cannot pay waits.
    if (due <= 0 || gang.cash < due) continue;
    // With 500 due, a gang with 499 pays nothing this week, where pay_tax_due would have taken the
    // 499. Unlike that method, this one leaves tax_week alone.
    gang.cash -= due;
    city_hall.tax_paid[g] += due;
    if (g < economy_week.gang_cash_flow.size()) economy_week.gang_cash_flow[g] -= static_cast<std::int32_t>(due);
    city_hall.tax_due[g] = 0;
  }
}

void World::run_go_straight_gate() {
  // Only the first human gang in the list is followed, as there is a single counter.
  const auto human = std::find_if(gangs.begin(), gangs.end(), [](const GangRecord& r) { return r.human != 0; });
  if (human == gangs.end()) return;
  const std::size_t g = static_cast<std::size_t>(human - gangs.begin());
  if (g >= 4) return;
  // Giving up the plan loses the weeks counted so far.
  if (city_hall.go_straight[g] == 0) {
    go_straight_count = 0;
    return;
  }
  const Entity* lawyer = entities.find(human->lawyer_id);
  const bool lawyer_lives = lawyer != nullptr && lawyer->category == kCategoryPerson && lawyer->alive != 0;
  // The conditions are tested only after the first counted week and while the lawyer lives. A
  // failure sets the count to 0 and the line below raises it to 1, so a count of 3 becomes 1 and
  // not 4.
  if (go_straight_count > 0 && lawyer_lives && go_straight_blocker(static_cast<int>(g)) != 0) {
    sim_log("politics: go-straight gate failed (week %u) - the count restarts at 1", week);
    go_straight_count = 0;
  }
  ++go_straight_count;
}

void World::decay_heat() {
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    GangRecord& gang = gangs[g];
    if (gang.active == 0) continue;
    const std::uint32_t boss = boss_ids[g];
    // An id of 0 or one past the end gives null, and the heat of such a gang still fades.
    const Entity* b = boss != 0 && boss <= entities.entities.size() ? &entities.entities[boss - 1] : nullptr;
    // A gang whose boss is dead or in prison keeps its heat.
    if (b != nullptr && (b->alive == 0 || b->in_prison != 0)) continue;
    // Whole division drops the remainder: 57 loses 5 and becomes 52, while heat below 10 loses
    // nothing and stays.
    const int heat = gang.heat - gang.heat / 10;
    gang.heat = static_cast<std::int16_t>(std::max(heat, 0));
  }
}

void World::age_pool() {
  auto age = [this](const std::vector<std::uint32_t>& ids, int step) {
    for (const std::uint32_t id : ids) {
      Entity* p = entities.find(id);
      if (p == nullptr || !living_person(*p)) continue;
      if (p->subtype != 26 && p->subtype != 27 && p->subtype != 29) continue;
      // The sum is capped at 255 because the field is one byte and would otherwise start again
      // from a low age.
      p->pool_age = static_cast<std::uint8_t>(std::min(255, p->pool_age + step));
    }
  };
  // People in the hood pool age twice as fast as those in the general pool.
  age(hood_pool, 2);
  age(pool_ids, 1);
}

void World::log_weekly_report() {
  const WeekStats& s = week_stats;
  std::int32_t pop = 0;
  for (const Entity& e : entities.entities) {
    // The population here is people outside any gang who are not held.
    pop += living_person(e) && e.held == 0 && (e.gang < 0 || static_cast<std::size_t>(e.gang) >= gangs.size());
  }
  sim_log("week %u: kills %d arrests %d convictions %d fires %d rackets %d defections %d | drafts %d crew-drops %d "
          "| pop %d | outcome %d",
          week, static_cast<int>(s.kills), static_cast<int>(s.arrests), static_cast<int>(s.convictions),
          static_cast<int>(s.fires), static_cast<int>(s.rackets), static_cast<int>(s.defections),
          static_cast<int>(s.drafts), static_cast<int>(s.crew_drops), pop, static_cast<int>(outcome));
  sim_log("  remit: collect serves %d take $%lld refusals %d | shakedowns $%lld", static_cast<int>(s.collect_serves),
          static_cast<long long>(s.take), static_cast<int>(s.refusals), static_cast<long long>(s.shakedowns));
  if (drive_debug_enabled()) {
    const DrivingSystem& d = driving;
    sim_log("  journeys %d/%d/%d (done/aborted/started) causes rider-lost %d car-lost %d walk-overdue %d "
            "trip-overdue %d walk-unroutable %d stale %d recalled %d",
            d.done, d.aborted, d.started, d.abort_causes[0], d.abort_causes[1], d.abort_causes[2], d.abort_causes[3],
            d.abort_causes[4], d.abort_causes[5], d.recalled);
  }
  const CellMap* m = city_map();
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    const GangRecord& r = gangs[g];
    if (r.active == 0) {
      if (r.elimination_week != 0) {
        sim_log("  g%zu '%s' ELIMINATED week %u", g, r.name.c_str(), static_cast<unsigned>(r.elimination_week));
      }
      continue;
    }
    std::int32_t members = 0;
    for (const Entity& e : entities.entities) {
      members += living_person(e) && e.held == 0 && e.gang == static_cast<std::int32_t>(g);
    }
    sim_log("  g%zu '%s'%s $%lld members %d blocks %d stance %u%u%u%u hostility %u/%u/%u/%u%s", g, r.name.c_str(),
            r.human != 0 ? " (human)" : "", static_cast<long long>(r.cash), members, blocks_held(m, g), r.stance[0],
            r.stance[1], r.stance[2], r.stance[3], r.hostility[0], r.hostility[1], r.hostility[2], r.hostility[3],
            city_hall.in_race[g] != 0 ? " campaigning" : "");
    if (g < economy_week.gang_lanes.size()) {
      const GangLanes& l = economy_week.gang_lanes[g];
      const std::int64_t net = l.week_net();
      sim_log("    lanes legal %lld illegal %lld sales %lld | wages %lld buys %lld prot %lld setup %lld | levy %lld net "
              "%lld pay %u",
              static_cast<long long>(l.legal), static_cast<long long>(l.illegal), static_cast<long long>(l.sales),
              static_cast<long long>(l.wages), static_cast<long long>(l.buys), static_cast<long long>(l.prot),
              static_cast<long long>(l.setup), static_cast<long long>(l.levy), static_cast<long long>(net),
              static_cast<unsigned>(l.pay_level));
    }
  }
}

bool World::roll_week() {
  // The calendar moves first, so each phase below sees the number of the new week. Moving
  // week_start is also what ends the loops in pump.
  week_start += week_length;
  ++week;
  tick_parity = 0;

  const bool hashing = state_hash_enabled() && sim_log_enabled();
  auto checkpoint = [this, hashing](const char* tag) {
    if (hashing) hash_checkpoint(tag);
  };
  checkpoint("wk:in");

  // Copied before the succession gate, so the bosses who began the rollover can still be told from
  // their successors.
  std::copy(std::begin(boss_ids), std::end(boss_ids), week_start_bosses);
  succession_notes.clear();
  weekly_body_tally();

  run_weekly_economy();
  checkpoint("wk:eco");
  run_succession_gate();
  checkpoint("wk:succ");
  weekly_premises_upkeep();
  run_weekly_politics();
  checkpoint("wk:elect");

  IncomeSnapshot income;
  orders.set_up_businesses_at_rollover(entities);
  // The snapshot must come before rollover_reset, and it is compared only after payroll, in
  // update_income_trends.
  snapshot_gang_income(income);
  rollover_reset();
  stand_down_human_gang();
  checkpoint("wk:morale");

  // A tuning table too short to hold the value gives the default of 4.
  const std::int32_t campaign_divisor =
      tuning_values.size() > kCampaignDivisorValue ? tuning_values[kCampaignDivisorValue] : kDefaultCampaignDivisor;
  remit_payroll(gangs, entities, city_map(), &city_hall, &economy_week.gang_cash_flow, &economy_week.gang_lanes,
                setup.opponents(), campaign_divisor);
  update_income_trends(income);
  raise_peaks();
  checkpoint("wk:fin");

  // The top-up comes after raise_peaks, so the added money does not count towards this week's
  // peaks.
  if (const std::int64_t floor = soak_human_float(); floor > 0) {
    const auto human = std::find_if(gangs.begin(), gangs.end(),
                                    [](const GangRecord& r) { return r.human != 0 && r.active != 0; });
    if (human != gangs.end() && human->cash < floor) {
      sim_log("soak-fuse: human treasury floated $%lld -> $%lld (VYR_SOAK_HUMAN_FLOAT)",
              static_cast<long long>(human->cash), static_cast<long long>(floor));
      human->cash = floor;
    }
  }

  run_weekly_knownness();
  checkpoint("wk:know");

  {
    // One context serves the four fire steps that take it, and the block ends its life once they
    // are done.
    ImpactEnv context = make_impact_env(true, false);
    fire.weekly_rebuild(context, rng.get());
    checkpoint("wk:firepre");

    if (CellMap* m = city_map()) {
      for (Cell& c : m->cells) {
        if (!anchorless(c) || (c.kind != 3 && c.kind != 6 && c.kind != 7 && c.kind != 9)) continue;
        if (c.manager_id == 0 || c.manager_id > entities.entities.size()) continue;
        const Entity& manager = entities.entities[c.manager_id - 1];
        // Buildings whose manager has died are reset before the takings are collected, so the
        // collection already sees them in their new state.
        if (manager.category == kCategoryPerson && manager.alive == 0) reset_business_cell(*m, c);
      }
      collect_weekly_takings(*m, gangs, &economy_week.gang_cash_flow);
      CellMap::decay_resentment(*m);
      CellMap::drift_protection_influence(*m);
    }
    fire.weekly_transfers(context);
    checkpoint("wk:works");

    if (CellMap* m = city_map()) {
      settle_warehouses(*m, gangs, entities, value_tables.get(), &economy_week.gang_cash_flow);
      for (Cell& c : m->cells) {
        if (!anchorless(c) || c.has_premises != 0 || c.kind < 1 || c.kind > 10) continue;
        const bool bit8 = (c.flags & 0x100) != 0;
        // Clears 0x400 and makes 0x40 the opposite of 0x100 for cells without premises. Flags of
        // 0x500 become 0x100, and 0x400 becomes 0x40.
        c.flags = static_cast<std::uint16_t>((c.flags & ~0x440u) | (bit8 ? 0u : 0x40u));
      }
    }
    fire.weekly_clear_marked(context);
    execute_shutdowns();
    checkpoint("wk:wh");
    fire.weekly_ruins(context, rng.get());
    checkpoint("wk:firepost");
  }

  run_goods_depot(gangs, city_map(), economic_model.get(), &economy_week.gang_cash_flow);
  checkpoint("wk:depot");
  pay_weekly_taxes();
  checkpoint("wk:pol");

  // Records the stances as they stand before the justice and raid steps run.
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    for (std::size_t k = 0; k < 4; ++k) gang_attitudes[g][k] = gangs[g].stance[k];
  }
  weekly_force_upkeep();
  run_weekly_justice();
  fbi_payroll_crackdown();
  fbi_front_raids();
  launch_weekly_raids();
  deploy_police();
  if (!vehicle_aux.empty()) {
    for (Entity& e : entities.entities) {
      if (e.category == kCategoryVehicle && (e.subtype == 12 || e.subtype == 13 || e.subtype == 14)) {
        reset_vehicle_aux(e, vehicle_aux);
      }
    }
  }
  checkpoint("wk:jus");

  run_go_straight_gate();
  // The grids keep their size and only lose their marks, so the week's searches start afresh.
  for (BitGrid& grid : search_grids) std::fill(grid.bytes.begin(), grid.bytes.end(), std::uint8_t{0});
  weekly_person_decay();
  decay_heat();
  justice.weekly_tax_suspicion(gangs, economy_week.gang_lanes, entities, setup.opponents());
  count_premises_by_type();
  intruder_watch.reset_week();
  recompute_territory();
  movement.weekly_rest_shuffle(entities, rng.get());
  traffic.weekly_reshuffle(entities, rng.get());
  if (CellMap* m = city_map()) {
    for (Cell& c : m->cells) {
      // Keeps only bits 0x40, 0x80 and 0x100 for the new week: 0x540 becomes 0x140.
      if (c.kind >= 1 && c.kind <= 10) c.flags &= 0x1C0;
    }
  }
  age_pool();
  run_weekly_population();
  end_journeys_at_rollover();
  checkpoint("wk:pop");
  refresh_gang_totals();
  update_most_wanted();
  record_week_history();
  checkpoint("wk:pool");

  // The old outcome is kept so that a change can be logged near the end of the rollover.
  const std::uint8_t o0 = outcome;
  // In the tutorial, weeks 1 and 2 set the outcome outright. Otherwise it is worked out only while
  // it is still 0, so a decided game is never judged again.
  if (tutorial != 0 && (week == 1 || week == 2)) {
    outcome = 1;
  } else if (outcome == 0) {
    outcome = check_outcome();
  }
  write_weekly_newspaper();
  news_obituaries();
  // The lanes are copied before the report, which prints them from economy_week.
  economy_week.gang_lanes.resize(gangs.size());
  for (std::size_t g = 0; g < gangs.size(); ++g) economy_week.gang_lanes[g] = gangs[g].lanes;

  if (sim_log_enabled()) {
    log_weekly_report();
    if (state_hash_enabled()) hash_checkpoint("wk");
  }
  if (traffic_perf_enabled()) print_traffic_profile(week, traffic, driving, entities);

  // The running totals are carried across the reset. It must follow the report and the newspaper,
  // as the report reads the weekly counters it clears.
  const std::array<std::uint64_t, 5> totals{week_stats.total_deaths, week_stats.total_arrests,
                                            week_stats.total_convictions, week_stats.total_fires,
                                            week_stats.total_rackets};
  week_stats = WeekStats{};
  week_stats.total_deaths = totals[0];
  week_stats.total_arrests = totals[1];
  week_stats.total_convictions = totals[2];
  week_stats.total_fires = totals[3];
  week_stats.total_rackets = totals[4];

  if (CellMap* m = city_map()) {
    // With several human gangs the last one is passed on; -1 means there is none.
    std::int32_t last_human = -1;
    for (std::size_t g = 0; g < gangs.size(); ++g) {
      if (gangs[g].human != 0) last_human = static_cast<std::int32_t>(g);
    }
    CellMap::rebuild_territory_outlines(*m, last_human);
  }

  NewsDigest::update_week(news_digest, *this);
  news_week_stories();
  // The filler is used only when the slot is empty and the paper lacks a lead. The random number
  // is drawn on this path alone, so changing the test shifts later draws. The mask keeps it from 0
  // to 7: a draw of 13 gives 5.
  if (!news_stories[1].present() && paper_lacks_lead()) {
    news_stories[1] = filler_headline(static_cast<std::int32_t>(week), rng ? rng->next() & 7u : 0u);
  }
  news_stories[2] = front_page_headline(news_digest);

  orders.previous_week_events = std::move(orders.week_events);
  // A moved-from container may hold anything, so it is emptied explicitly before the new week adds
  // to it.
  orders.week_events.clear();

  if (outcome != o0) sim_log("OUTCOME latched: %d at week %u", static_cast<int>(outcome), week);

  // A halt leaves the marks and the computer gangs' week to commit, and returning true stops the
  // caller from rolling on. A decided game does not halt.
  if (halt_at_week_end != 0 && outcome == 0) {
    halt();
    return true;
  }
  // The save is made before the marks are cleared and the computer gangs plan, so it holds the
  // week as the rollover left it.
  if (autosave_hook) autosave_hook();
  clear_week_marks();
  run_ai_week();
  checkpoint("wk:ai");
  return false;
}

}  // namespace vyr::core
