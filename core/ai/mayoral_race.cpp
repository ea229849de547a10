// Whether a computer gang runs for mayor, what it pays for the campaign
// and which candidate it works against.
#include <algorithm>
#include <cstdint>

#include "core/ai/ai_planners.h"
#include "core/law/police.h"
#include "core/world/cell_ops.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::size_t kBlockMinimumEntry = 120;
constexpr std::int32_t kBlockMinimum = 100;
constexpr std::size_t kCostDivisorEntry = 121;
constexpr std::int32_t kCostDivisor = 4;
// Entry closes after the race's third week.
constexpr std::uint8_t kLastEntryWeek = 3;
// The first candidate place a gang can hold, and the last.
constexpr int kFirstGangSlot = 3;
constexpr int kLastGangSlot = 6;

// The campaign brought up to date: when another gang's candidate leads,
// the gang drops its own stance changes and goes back to its settings.
void race_follow_up(World& world, std::size_t gang) {
  const int leader = world.poll_leader(nullptr);
  if (leader < kFirstGangSlot || leader > kLastGangSlot) return;
  const int holder = world.city_hall.race_slots[static_cast<std::size_t>(leader - kFirstGangSlot)];
  if (holder < 0 || holder == static_cast<int>(gang)) return;
  world.gangs[gang].restore_stances();
}

}  // namespace

void ai_consider_mayoral_race(World& world, std::size_t gang, std::int32_t& race_slot, bool& lawyer_wanted) {
  race_slot = -1;
  lawyer_wanted = false;
  if (gang > 3 || gang >= world.gangs.size()) return;
  CityHall& hall = world.city_hall;
  GangRecord& record = world.gangs[gang];
  const int g = static_cast<int>(gang);
  const std::int32_t block_minimum = world.constant_entry(kBlockMinimumEntry, kBlockMinimum);
  const std::int32_t divisor = std::max(world.constant_entry(kCostDivisorEntry, kCostDivisor), 1);
  const CellMap* m = world.city_map();
  const std::int64_t cost = m != nullptr ? gang_presence_value(*m, gang) / divisor : 0;
  const auto against = [&](int leader) {
    if (leader > 0 && leader != race_slot_of_gang(hall, g)) race_slot = leader;
  };

  if (hall.race_week == 0) {
    hall.in_race[gang] = 0;
    return;
  }
  if (hall.in_race[gang] != 0) {
    record.lanes.budget -= cost;
    race_follow_up(world, gang);
    against(world.poll_leader(nullptr));
    return;
  }
  const std::int64_t blocks = m != nullptr ? count_gang_blocks(*m, static_cast<std::uint32_t>(gang)) : 0;
  if (blocks < block_minimum || hall.race_week > kLastEntryWeek || record.cash <= cost) {
    race_follow_up(world, gang);
    return;
  }
  if (!world.is_gang_member(g, record.lawyer_id)) {
    lawyer_wanted = true;
    return;
  }
  add_race_gang(hall, g);
  int top = 0;
  const int leader = world.poll_leader(&top);
  const int own = race_slot_of_gang(hall, g);
  const int poll = own > 0 ? hall.polls[static_cast<std::size_t>(own - 1)] : 0;
  if (own == 0 || (leader != own && poll <= top * 4 / 5)) {
    world.withdraw_campaign(g);
    sim_log("politics: gang %zu '%s' declines the race (poll %d vs leader %d)", gang, record.name.c_str(), poll, top);
    return;
  }
  hall.in_race[gang] = 1;
  record.lanes.budget -= cost;
  sim_log("politics: gang %zu '%s' enters the mayoral race (blocks %d, cash $%lld, weekly $%lld)", gang,
          record.name.c_str(), static_cast<int>(blocks), static_cast<long long>(record.cash),
          static_cast<long long>(cost));
  // The first week's cost is taken a second time.
  record.lanes.budget -= cost;
  race_follow_up(world, gang);
  against(world.poll_leader(nullptr));
}

}  // namespace vyr::core
