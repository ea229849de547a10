// The weekly phases of the police, justice and politics as the rollover
// calls them; the phases themselves come with the police and justice.

#include "core/world/world.h"

namespace vyr::core {

void World::run_weekly_politics() {}
// The guard posts come with the police's weekly deployment.
void World::guard_post_cells() {}
void World::update_income_trends(const IncomeSnapshot&) {}
void World::run_weekly_knownness() {}
void World::weekly_force_upkeep() {}
void World::run_weekly_justice() {}
void World::fbi_payroll_crackdown() {}
void World::fbi_front_raids() {}
void World::launch_weekly_raids() {}
void World::deploy_police() {}
int World::go_straight_blocker(int) { return 0; }

void JusticeSystem::weekly_tax_suspicion(std::vector<GangRecord>&, const std::vector<GangLanes>&, EntityStore&,
                                         std::int32_t) {}
int PatrolSystem::keep_units(EntityStore&, std::vector<GangRecord>&, const CellMap*, IRng*, std::uint32_t) {
  return 0;
}

}  // namespace vyr::core
