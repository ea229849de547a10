#pragma once
// How a computer gang grows its roster: the weekly hiring from its list of
// listed persons, the lieutenants it makes, the Recruiting tours that put
// more people on the list, and the search for an accountant or a lawyer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ai/plan_binding.h"
#include "core/orders/crew_arming.h"
#include "core/world/bit_grid.h"
#include "core/world/order.h"

namespace vyr::core {

class World;

// The most men a computer gang keeps at the world's AI level: 60 at level
// 0, 80 above.
std::int32_t ai_size_cap(const World& world);

// The ring-search stop over cells for the recruiting tours: a free-standing
// place where hoods are found (a building of one of the recruiting
// locations, or its block's representative lot of the recruiting kind) that
// takes a walker of the gang is marked and counted; true (stop) once the
// count reaches the quota.
struct AiRecruitSiteSearch {
  World& world;
  std::size_t gang;
  BitGrid& marks;
  std::int32_t quota;
  std::int32_t count = 0;
  bool operator()(std::int32_t x, std::int32_t y);
};

// The recruit wave's sharing of its tours: each new lieutenant in turn
// takes, one by one, the tours that still fit his week as a one-man team
// (the planner decides); a tour that does not fit stays for the next. Each
// lieutenant who took any becomes a team of his own, his rows keyed to him
// in the order of their scheduled starts. The tours taken leave the list.
void ai_share_recruit_tours(World& world, std::size_t gang, const std::vector<std::uint64_t>& lieutenants,
                            std::vector<PlannedRow>& tours, std::vector<CrewPlan>& teams,
                            const GroupTimePlanner& planner);

}  // namespace vyr::core
