#pragma once
// Orders of persons: one slot per person with its current and queued orders.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/world/order.h"
#include "core/world/order_env.h"
#include "core/world/rng.h"

namespace vyr::core {

struct EntityStore;
class MovementSystem;

struct OrderSlot {
  std::uint32_t entity = 0;  // 0-based index
  std::optional<Order> current;
  std::deque<Order> queue;
  std::int32_t serial = 0;
};

// One event of the tick for the sound cues: 16 bytes.
struct SimEvent {
  std::uint8_t kind = 0;
  std::uint8_t person_byte = 0;
  std::uint8_t zero = 0;
  std::uint8_t gang = 0;
  std::uint32_t person_id = 0;  // 1-based
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t sub_x = 0;
  std::uint8_t sub_y = 0;
  std::uint8_t pad[2] = {};
};
static_assert(sizeof(SimEvent) == 16);

// A sighting of the look checks.
struct Sighting {
  std::int32_t entity = 0;  // id + 1
  std::int32_t gang = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t a = 0;
  std::uint8_t b = 4;
  std::int16_t c = -1;
  std::int16_t d = -1;
  std::uint8_t tail[8] = {};
};

// A weekly record of the order system (business events): 16 bytes.
struct WeekEventRecord {
  std::uint8_t bytes[16] = {};
};

class OrderSystem {
 public:
  static constexpr std::uint32_t kOwnSeed = 385;
  static constexpr std::size_t kMaxSimEvents = 256;

  OrderSystem();

  // Re-creates the slots for the persons of the store; with keep set a
  // person keeps the orders of his previous slot.
  void rebind(const EntityStore& entities, bool keep_orders);
  // The person's current order, or null when he has no slot or no order.
  Order* current_order(std::uint64_t index);
  OrderSlot* slot_of(std::uint64_t index);
  void clear_orders(std::uint64_t index);
  // Becomes current when the person has none, else it is queued.
  void push_order(std::uint64_t index, const Order& order);

  void update(MovementSystem& movement, EntityStore& entities, IRng* rng, std::int32_t multiplier);
  void end_bout(std::uint64_t index, MovementSystem& movement);
  bool kill_person(std::uint64_t index, EntityStore& entities, IRng* rng, int cause, int killer,
                   void* a, void* b, bool flag);
  void set_up_businesses_at_rollover(EntityStore& entities);

  // The environment, its callbacks and the bound marker.
  OrderEnv env;
  OrderSystem* bound = nullptr;

  std::vector<OrderSlot> slots;
  std::vector<std::int32_t> slot_index;  // per entity, -1 for none
  std::vector<WeekEventRecord> week_events;
  std::vector<WeekEventRecord> previous_week_events;
  std::vector<SimEvent> sim_events;
  Msvc1998Rng rng;
  std::uint8_t table_assault = 1;
  std::uint8_t combat_step_mirror = 0;
  std::uint8_t active_tick = 1;  // the world stores whether this is a slow tick
  std::int32_t tick_multiplier = 1;

  // The three weekly lists emptied when the week's marks are cleared.
  std::vector<std::uint32_t> report_rows;
  std::vector<Sighting> sightings;
  std::vector<std::uint32_t> member_card_rows;
};

}  // namespace vyr::core
