// The planner steps behind the executor's kinds. Until the gangs' growth
// and law planning lands each answers "nothing found" or does nothing, so
// the kinds that depend on them fall back along their documented paths.
#include "core/ai/ai_planners.h"

#include "core/world/world.h"

namespace vyr::core {

// Will price the own and neighbouring blocks' sites by business type and book the first affordable purchase.
int ai_buy_site(World&, AiTurn&) { return 0; }
// Will sweep the blocks round the sweep centres for a new headquarters or hideaway site.
void ai_sweep_sites(World&, AiTurn&, GangTask&, AiSweepRecord& record) { record = AiSweepRecord{}; }

// Will value a business under its present manager.
std::int64_t World::manager_value(const Cell&) { return 0; }
// Will list the first blocks of the rivals' premises worth a raid.
std::vector<std::uint32_t> World::ai_first_block_targets(std::size_t) { return {}; }
// Will bribe a priest near the gang's territory within the budget.
std::int32_t World::ai_assets_bribe(std::size_t, AiPlanSink&, std::int64_t& price) {
  price = 0;
  return 0;
}

// Will strike at the rival's places, men and blocks by the stance's modes.
bool World::ai_attack_rival(std::size_t, std::size_t, AiPlanSink&) { return false; }
void World::ai_strike_premises(std::size_t, std::size_t, int, AiPlanSink&) {}
void World::ai_patrol_rival(std::size_t, std::size_t, AiPlanSink&) {}
std::int32_t World::ai_hit_rival_boss(std::size_t, std::size_t, AiPlanSink&) { return 0; }
bool World::ai_press_leader(std::size_t, std::size_t, AiPlanSink&) { return false; }

}  // namespace vyr::core
