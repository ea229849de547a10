#pragma once
// How long orders keep men busy, and whether the orders booked for a team
// head's men fit into half a week: 12000 ticks in 24 slots of 500 ticks.
// Everything here is a computation over the world's data; only the area
// operations change the order they are handed, and the sorts draw from the
// environment's generator when it has one.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/world/bit_grid.h"
#include "core/world/order.h"

namespace vyr::core {

class CellMap;
struct EntityStore;
struct CrimeType;
class IRng;

inline constexpr std::int32_t kHalfWeekTicks = 12000;
inline constexpr std::int32_t kSlotTicks = 500;
inline constexpr std::int32_t kSlotCount = 24;

struct OrderTimeEnv {
  const CellMap* map = nullptr;
  const EntityStore* entities = nullptr;
  const std::vector<CrimeType>* crime_types = nullptr;
  IRng* rng = nullptr;
  std::function<bool(int, int)> walkable;

  // The map's size in blocks; the default map's without a map.
  std::int32_t blocks_w() const;
  std::int32_t blocks_h() const;
  std::int32_t cells_w() const { return blocks_w() * 5; }
  std::int32_t cells_h() const { return blocks_h() * 5; }
  // The first value of the kind's crime-type row, 0 without one.
  std::int32_t base_duration(int kind) const;
};

struct OrderTimeGroup {
  std::vector<Order*> orders;
  std::vector<std::uint32_t> order_persons;  // per order: 0 the head himself, else the member's id
  std::vector<std::uint32_t> members;        // ids
  std::int64_t committed_money = 0;
  std::int64_t cash = 0;
  bool computer = false;
  std::int32_t weapons = 0;
  std::int32_t bombs_held = 0;
  std::int32_t bombs_used = 0;  // written by order_time_plan
  std::int32_t member_count = 0;
  bool has_car = false;
  std::int32_t head_x = 0;
  std::int32_t head_y = 0;
  std::int32_t head_sub_x = 48;
  std::int32_t head_sub_y = 48;
};

struct TargetPoint {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t sub_x = 48;
  std::int32_t sub_y = 48;
  bool operator==(const TargetPoint&) const = default;
};

struct PlanEntry {
  Order* order = nullptr;
  std::int32_t index = 0;
  std::int32_t length = 0;    // slots
  std::int32_t distance = 0;  // sub-units
  TargetPoint target;
};

using Placement = std::pair<std::int32_t, std::int32_t>;  // man, slot

class OrderScheduler {
 public:
  OrderScheduler(OrderTimeGroup& group, const OrderTimeEnv& env, std::int32_t free_men,
                 std::vector<Placement>* placements);

  // Places one bucket's entries: 0 when all were placed, -1 or -2 otherwise.
  std::int32_t place_bucket(std::vector<PlanEntry>& bucket);
  TargetPoint start_point(const PlanEntry& entry) const;
  std::int32_t occupied() const;

  OrderTimeGroup& group;
  const OrderTimeEnv& env;
  std::int32_t n = 0;
  std::int32_t remaining = 0;
  TargetPoint current;
  std::vector<std::vector<const PlanEntry*>> grid;  // n rows of 24 slots
  std::vector<TargetPoint> positions;
  std::vector<Placement>* placements = nullptr;

 private:
  std::vector<PlanEntry> placed_;  // entries keep their storage while in the grid
};

// Straight distance in sub-units between two points, rounded down.
std::int32_t point_distance(const TargetPoint& a, const TargetPoint& b);
// The nearest marked block of the grid from (x, y) by the tour's ring order.
bool next_tour_block(const BitGrid& blocks, std::int32_t x, std::int32_t y, std::int32_t& out_x,
                     std::int32_t& out_y);
std::int32_t order_time_cost(const Order& order, std::int32_t x, std::int32_t y, bool has_car,
                             const OrderTimeEnv& env);
TargetPoint order_target_point(const Order& order, const OrderTimeEnv& env);
std::int32_t order_target_distance(const Order& order, std::int32_t x, std::int32_t y, const OrderTimeEnv& env);
bool snap_to_walkable(TargetPoint& point, const OrderTimeEnv& env);
std::int32_t order_time_plan(OrderTimeGroup& group, const OrderTimeEnv& env,
                             std::vector<Placement>* placements = nullptr);
void trim_grid_to_nearest(BitGrid& grid, std::int32_t k, std::int32_t x, std::int32_t y);
std::int32_t trim_order_area(OrderTimeGroup& group, Order& order, const OrderTimeEnv& env);
void grow_order_area(Order& order, BitGrid& candidates, std::int32_t x, std::int32_t y, const OrderTimeEnv& env);

}  // namespace vyr::core
