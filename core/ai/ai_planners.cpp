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

}  // namespace vyr::core
