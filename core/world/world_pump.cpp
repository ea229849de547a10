// The pump that turns frame time into ticks, the halt for planning, the
// commit that ends it, and direct stepping.

#include <algorithm>
#include <cstdio>

#include "core/world/sim_log.h"
#include "core/world/state_hash.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Turns frame time into simulation ticks and stops and restarts the game around weekly planning.
// While halted, pump runs no ticks and at most logs state hashes; otherwise it prepares the
// systems, rolls any week already spent, then steps tick by tick and checks for a new week after
// each. halt stops the clock, and commit plans the week and lifts the halt. run_ticks steps the
// simulation directly, without the clock or the weekly rollover.
bool hashing_on() { return state_hash_enabled() && sim_log_enabled(); }

}  // namespace

std::uint32_t World::pump(double dt, const PumpBudget* budget) {
  if (halted) {
    if (hashing_on()) {
      ++halt_pump_count;
      const std::uint64_t h = state_fingerprint(*this);
      const char* format = "halt:base@pump%llu";
      if (last_halt_hash != 0) {
        if (h == last_halt_hash) return 0;
        format = "halt:drift@pump%llu";
      }
      char tag[48];
      std::snprintf(tag, sizeof tag, format, static_cast<unsigned long long>(halt_pump_count));
      hash_checkpoint(tag);
      last_halt_hash = h;
    }
    return 0;
  }

  // In this mode dt is ignored: ticks run until the step limit or the time budget is used up.
  const bool budget_mode = budget != nullptr && budget->now && clock.paused == 0 && clock.speed == 4;
  std::uint32_t limit = 0;
  double start = 0.0;
  if (budget_mode) {
    clock.accumulator = 0.0;
    limit = kPumpBudgetSteps;
    start = budget->now();
  } else {
    limit = static_cast<std::uint32_t>(clock.ticks_due(dt));
  }

  reanchor_systems();
  if (officials_set_up == 0) set_up_officials();

  if (first_pump == 0) {
    first_pump = 1;
    const bool any_tree = std::any_of(task_roots.begin(), task_roots.end(),
                                      [](const GangTaskState& state) { return state.has_tree(); });
    if (!any_tree && week == 0) run_ai_week();
  }

  register_bodies(true);

  // Each rollover moves the week start on by a week, so these loops end; a
  // week start beyond the clock (a damaged save) would otherwise wrap the
  // unsigned difference and roll weeks for ever.
  auto week_spent = [this] {
    return week_length != 0 && clock.ticks >= week_start && clock.ticks - week_start >= week_length;
  };
  while (week_spent()) {
    // roll_week returns true when it has halted the game, and no further week may roll before
    // commit.
    if (roll_week()) break;
  }

  const std::uint32_t w0 = week;
  std::uint32_t i = 0;
  const bool hashing = state_hash_enabled() && week_length != 0 && sim_log_enabled();
  while (i < limit) {
    if (halted) {
      // Leftover time is dropped so that it does not burst out as extra ticks after the halt.
      clock.accumulator = 0.0;
      return i;
    }
    clock.advance();
    ++i;
    const std::int32_t m = sim_speed_multiplier(clock.speed);
    run_sim_tick(m);

    if (hashing) {
      const std::uint64_t into = clock.ticks - week_start;
      // One step can jump past the exact mark, so the first step within m ticks after it counts,
      // and the tag is rounded down to the mark.
      if (into % kCheckpointTicks < static_cast<std::uint64_t>(m)) {
        char tag[32];
        std::snprintf(tag, sizeof tag, "p%llu",
                      static_cast<unsigned long long>((into / kCheckpointTicks) * kCheckpointTicks));
        hash_checkpoint(tag);
      }
    }

    register_bodies(false);

    while (week_spent()) {
      if (roll_week()) break;
    }

    if (budget_mode) {
      // Stops early at a new week or an outcome, even with budget left.
      if (week != w0 || outcome != 0) break;
      if (budget->now() - start >= budget->budget) break;
    }
  }
  if (halted) clock.accumulator = 0.0;
  return i;
}

void World::halt() {
  if (halted == 1) return;
  halted = 1;
  clock.set_speed(0);
  if (plan_lists.size() != gangs.size()) plan_lists.resize(gangs.size());
  last_halt_hash = 0;
  halt_pump_count = 0;
  if (hashing_on()) {
    hash_checkpoint("halt:in");
    last_halt_hash = state_fingerprint(*this);
  }
}

void World::commit() {
  if (halted != 1) return;
  reanchor_systems();
  const bool hashing = hashing_on();
  if (hashing) hash_checkpoint("commit:in");
  clear_week_marks();
  if (planned_week) {
    planned_week = 0;
    muster_crews();
  } else {
    if (officials_set_up == 0) set_up_officials();
    run_ai_week();
    // Keeps pump from running the opening week's planning a second time.
    first_pump = 1;
  }
  halted = 0;
  if (hashing) hash_checkpoint("commit:out");
  last_halt_hash = 0;
  halt_pump_count = 0;
}

// The caller must watch the week itself, as nothing here rolls it or tests for a halt.
void World::run_ticks(std::int32_t n) {
  reanchor_systems();
  register_bodies(true);
  for (std::int32_t i = 0; i < n; ++i) {
    run_sim_tick(1);
    register_bodies(false);
  }
}

bool World::pay_tax_due(std::uint64_t g) {
  if (g > 3 || g >= gangs.size()) return false;
  // Stored as week + 1, so 0 can stand for no payment even in week 0.
  if (city_hall.tax_week[g] == week + 1) return false;
  GangRecord& gang = gangs[g];
  // Part payment is allowed: 500 due with 300 in cash pays 300 and leaves 200 owing. Negative cash
  // pays nothing, yet the week is still marked.
  std::int64_t paid = std::min(city_hall.tax_due[g], gang.cash);
  if (paid < 0) paid = 0;
  gang.cash -= paid;
  city_hall.tax_due[g] -= paid;
  city_hall.tax_paid[g] += paid;
  city_hall.tax_week[g] = week + 1;
  return true;
}

}  // namespace vyr::core
