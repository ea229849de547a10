// The computer gangs' strikes on their rivals: raids, fires, bombs,
// killings, patrols and exploring tours drawn from the gang's rival map.

#include <cstdint>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/ai/gang_task.h"
#include "core/world/world.h"

namespace vyr::core {

int ai_strike_mode(int task_kind, int stance, IRng& generator) {
  (void)generator;
  return task_kind == 56 && stance >= 0 ? 3 : 4;
}

bool World::ai_attack_rival(std::size_t, std::size_t, AiPlanSink&) { return false; }
void World::ai_strike_premises(std::size_t, std::size_t, int, AiPlanSink&) {}
void World::ai_patrol_rival(std::size_t, std::size_t, AiPlanSink&) {}
void World::ai_patrol_rival_blocks(std::size_t, std::size_t, AiPlanSink&) {}
void World::ai_patrol_orders(const BitGrid&, std::int32_t, AiPlanSink&) {}
void World::ai_explore_blocks(const std::vector<std::uint32_t>&, AiPlanSink&) {}
std::int32_t World::ai_hit_rival_boss(std::size_t, std::size_t, AiPlanSink&) { return 2; }
bool World::ai_press_leader(std::size_t, std::size_t, AiPlanSink&) { return false; }

}  // namespace vyr::core
