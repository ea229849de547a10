/*
 * Keeps the persons' order slots and edits their current and queued orders. rebind fills slots and
 * slot_index, which maps a store position to a slot. The lookups and edits go through that map, so
 * before the first rebind they find nothing and change nothing.
 */
#include "core/orders/order_system.h"

#include "core/world/entity.h"

namespace vyr::core {

OrderSystem::OrderSystem() : rng(kOwnSeed) {}

void OrderSystem::rebind(const EntityStore& store, bool keep_orders) {
  std::vector<OrderSlot> old;
  std::vector<std::int32_t> old_index;
  if (keep_orders) {
    // Moved aside first, since the clear below would destroy the orders to be kept.
    old.swap(slots);
    old_index.swap(slot_index);
  }
  slots.clear();
  slot_index.assign(store.entities.size(), -1);
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    if (store.entities[i].category != 1) continue;
    // Taken before the push, so categories 1, 0, 1 give indices 0, -1, 1.
    slot_index[i] = static_cast<std::int32_t>(slots.size());
    // Old slots are matched by store position; positions past the old index start fresh.
    if (keep_orders && i < old_index.size() && old_index[i] >= 0) {
      slots.push_back(std::move(old[static_cast<std::size_t>(old_index[i])]));
    } else {
      OrderSlot slot;
      slot.entity = static_cast<std::uint32_t>(i);
      slots.push_back(std::move(slot));
    }
  }
  sim_events.clear();
}

OrderSlot* OrderSystem::slot_of(std::uint64_t index) {
  if (index >= slot_index.size() || slot_index[index] < 0) return nullptr;
  return &slots[static_cast<std::size_t>(slot_index[index])];
}

Order* OrderSystem::current_order(std::uint64_t index) {
  OrderSlot* slot = slot_of(index);
  return slot != nullptr && slot->current ? &*slot->current : nullptr;
}

void OrderSystem::clear_orders(std::uint64_t index) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  slot->current.reset();
  slot->queue.clear();
  // Rises even when the slot held no order.
  ++slot->serial;
}

void OrderSystem::push_order(std::uint64_t index, const Order& order) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  if (!slot->current) {
    slot->current = order;
    // Only a new current order raises the serial; queuing leaves it.
    ++slot->serial;
  } else {
    slot->queue.push_back(order);
  }
}

// Running orders, fights and deaths come with the orders subsystem.
void OrderSystem::update(MovementSystem&, EntityStore&, IRng*, std::int32_t multiplier) {
  // Zero and negative multipliers become 1.
  tick_multiplier = multiplier < 1 ? 1 : multiplier;
}
void OrderSystem::end_bout(std::uint64_t, MovementSystem&) {}
bool OrderSystem::kill_person(std::uint64_t, EntityStore&, IRng*, int, int, void*, void*, bool) { return false; }
void OrderSystem::set_up_businesses_at_rollover(EntityStore&) {}

}  // namespace vyr::core
