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
// 1 no living lawyer (or a bad gang), 2 the lawyer is arrested or held, 3 the
// gang has less than 250000; the case and business checks come with the
// justice subsystem's weekly pass.
int World::go_straight_blocker(int gang) {
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= gangs.size()) return 1;
  const GangRecord& g = gangs[static_cast<std::size_t>(gang)];
  const Entity* lawyer = entities.find(g.lawyer_id);
  if (lawyer == nullptr || lawyer->category != kCategoryPerson || lawyer->alive == 0) return 1;
  if (lawyer->in_prison != 0 || lawyer->held != 0 || lawyer->captive_flag != 0) return 2;
  if (g.cash < 250000) return 3;
  return 0;
}

void JusticeSystem::weekly_tax_suspicion(std::vector<GangRecord>&, const std::vector<GangLanes>&, EntityStore&,
                                         std::int32_t) {}
int PatrolSystem::keep_units(EntityStore&, std::vector<GangRecord>&, const CellMap*, IRng*, std::uint32_t) {
  return 0;
}

}  // namespace vyr::core
