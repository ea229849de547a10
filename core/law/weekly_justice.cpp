// The weekly phases of the police, justice and politics as the rollover
// calls them; the phases themselves come with the police and justice.

#include "core/law/justice_log.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"

namespace vyr::core {

// Prepares officers, map and arrestee before justice.run_week decides the week, then applies the
// report by entity id. The lists of convicts, of those taken out and of those released home skip
// ids the store no longer finds.
void World::run_weekly_justice() {
  justice.week_events.clear();
  pull_officers_to_chief();
  justice.map = city_map();
  orders.deliver_arrestee(movement, entities);
  // Without a generator the week stops here: the events are cleared and the arrestee delivered,
  // but run_week is not called and no statistics change.
  if (!rng) return;
  // batch is 1 only while run_week runs, so a return added before the reset below would leave it
  // set.
  justice.batch = 1;
  IRng& draw = *rng;
  JusticeWeekReport r = justice.run_week(entities, gangs, draw);
  justice.batch = 0;
  if (r.leader_convicted != 0) boss_convicted[0] = 1;
  for (const std::uint32_t id : r.convicts) {
    const Entity* e = entities.find(id);
    if (e == nullptr) continue;
    if (e->gang >= 0) release_member(entity_index(id), true);
    // A convict leaves the street pool whether or not he belonged to a gang.
    std::erase(street_pool, id);
  }
  for (const std::uint32_t id : r.taken_out) {
    if (entities.find(id) == nullptr) continue;
    orders.clear_orders(entity_index(id));
    movement.reset_walker(entity_index(id));
  }
  // A negative count would wrap to a huge number in the unsigned casts.
  if (r.convicted > 0) {
    week_stats.convictions += static_cast<std::uint32_t>(r.convicted);
    week_stats.total_convictions += static_cast<std::uint64_t>(r.convicted);
  }
  sim_log("justice: filed %d witnessed %d | docket P%d I%d S%d C%d | to-court %d cases %d | convicted %d acquitted %d "
          "dropped %d | custody %d released %d removed %d | bench %dj/%da",
          r.filed, r.witnessed, r.filed_open, r.investigating, r.solved, r.in_court, r.to_court, r.docket_size,
          r.convicted, r.acquitted, r.dropped, r.custody, r.released, r.removed, r.judges, r.attorneys);
  if (r.solved_by_squads > 0) sim_log("justice: %d police crime(s) solved by their squads", r.solved_by_squads);
  for (const std::uint32_t id : r.fbi_prisoners_seen) {
    orders.reset_progress(entity_index(id));
    movement.cancel_walk(entity_index(id));
  }
  for (const std::uint32_t id : r.leaders_kept) {
    movement.cancel_walk(entity_index(id));
    orders.clear_slot_target(entity_index(id));
  }
  for (const std::uint32_t id : r.released_home) {
    Entity* e = entities.find(id);
    if (e == nullptr) continue;
    // 48, 48 is the middle of a cell 96 units wide. The dead and the jailed are centred too, but
    // do not start walking.
    entities.set_sub(*e, 48, 48);
    if (e->alive != 0 && !in_custody(*e) && e->in_vehicle == 0) movement.wander(*e, entity_index(id), draw);
  }
}

}  // namespace vyr::core
