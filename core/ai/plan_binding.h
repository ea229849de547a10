#pragma once
// Turning a computer gang's week of order templates into teams: the
// templates are grouped by the task that left them, the gang's free men are
// handed to the groups by their skills, and each group's orders are fitted
// one by one into its team's half week by the order-time planner.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/orders/order_time.h"

namespace vyr::core {

// What the binding reads of one plan row.
struct PlanItemInfo {
  std::uint8_t kind = 0;
  std::uint8_t crew = 1;        // the order's men
  std::int32_t serial = 0;      // of the task that left the row, 0 untagged
  std::int32_t weight = 0;
  std::int32_t crime_value = 0; // the kind's crime-type binding value, 0 without one
};

// The items of one task that one team is to carry out.
struct PlanGroup {
  std::int32_t key = 0;        // the task serial its items share
  std::int32_t start = 0;      // sort key: the earlier, the sooner the group is served
  std::int32_t crew = 0;       // summed running crew of its items
  std::vector<std::size_t> items;  // plan-row indices, in plan order
  std::int32_t want = 0;       // men wanted, at most 10
  std::int32_t big = 0;        // the largest single crew of its items
  std::uint16_t skills = 0;    // kSkillMask bits its orders call for
  std::vector<std::uint64_t> members;  // 0-based indices, the team head first

  // Fills want, big and skills from the items' kinds and crews.
  void size_up(const std::vector<PlanItemInfo>& infos);
};

// Bits of a group's skill mask; Intelligence always counts.
enum SkillMaskBit : std::uint16_t {
  kMaskArson = 1u << 0,
  kMaskFists = 1u << 1,
  kMaskDriving = 1u << 2,
  kMaskBusiness = 1u << 3,
  kMaskStealth = 1u << 4,
  kMaskExplosives = 1u << 5,
  kMaskIntimidation = 1u << 6,
  kMaskFirearms = 1u << 7,
  kMaskKnives = 1u << 8,
  kMaskOrganization = 1u << 9,
};

// A candidate man: his index and his eleven skills, Intelligence first,
// then the skills in the order of the mask bits.
struct ManSkills {
  std::uint64_t man = 0;
  std::array<std::uint8_t, 11> skills{};
  std::uint8_t intelligence() const { return skills[0]; }
  std::uint8_t organization() const { return skills[10]; }
};

// The kinds whose crew sets the running crew of the items after them.
bool sets_running_crew(std::uint8_t kind);
// The skill bits an order kind calls for.
std::uint16_t kind_skill_mask(std::uint8_t kind);

// Groups the items by serial (a group takes items while its crew is below
// 10), sorted by ascending start.
std::vector<PlanGroup> group_plan_items(const std::vector<PlanItemInfo>& infos);
// The index of the best candidate for the mask, -1 for none; equal scores
// go to the earlier candidate.
std::int64_t best_candidate(const std::vector<ManSkills>& candidates, std::uint16_t mask, bool first_of_team);
// Moves the candidates into the sorted groups' members in three passes.
void distribute_men(std::vector<PlanGroup>& groups, std::vector<ManSkills>& candidates);

// The time planner the binding asks whether a team's orders fit its week
// (order_time_plan in the game).
using GroupTimePlanner =
    std::function<std::int32_t(OrderTimeGroup& group, const OrderTimeEnv& env, std::vector<Placement>* placements)>;

// How often one team may re-try an item after issuing bombs or lending a
// car; Bomb business orders bound the bombs, this bounds the lends.
inline constexpr std::int32_t kMaxTeamCarLends = 4;

}  // namespace vyr::core
