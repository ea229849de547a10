// The planner steps behind the executor's kinds. Until the gangs' growth
// and law planning lands each answers "nothing found" or does nothing, so
// the kinds that depend on them fall back along their documented paths.
#include "core/ai/ai_planners.h"

#include "core/world/world.h"

namespace vyr::core {

// Will sell the gang's losing assets when its cash runs short.
bool ai_dump_assets(World&, std::size_t) { return false; }
// Will decide whether the gang works against a mayoral candidate and wants a lawyer for the race.
void ai_consider_mayoral_race(World&, std::size_t, std::int32_t& race_slot, bool& lawyer_wanted) {
  race_slot = -1;
  lawyer_wanted = false;
}
// Will book collect-protection tours over the blocks where the gang has presence.
void ai_book_protection_tours(World&, AiTurn&) {}
// Will book guards on the headquarters and the gang's businesses by their alert levels.
void ai_book_guards(World&, AiTurn&) {}
// Will book up to ten extortion tours over the unprotected businesses near the gang's turf.
int ai_book_extortion_batch(World&, AiTurn&) { return 0; }
// Will set the protection levels of the gang's blocks.
void ai_set_protection_bands(World&, AiTurn&) {}

// Will value a business under its present manager.
std::int64_t World::manager_value(const Cell&) { return 0; }
// Will list the first blocks of the rivals' premises worth a raid.
std::vector<std::uint32_t> World::ai_first_block_targets(std::size_t) { return {}; }
// Will bribe a priest near the gang's territory within the budget.
std::int32_t World::ai_assets_bribe(std::size_t, AiPlanSink&, std::int64_t& price) {
  price = 0;
  return 0;
}
// Will make the recruiting tours of the week.
void World::ai_recruit_sites(std::size_t, std::vector<Order>& orders, std::int32_t& count) {
  orders.clear();
  count = 0;
}

}  // namespace vyr::core
