/*
 * Turns an entry's two stored positions into a pointer to the live order, or null when the slot,
 * queue place or row is missing; apply_order_field_lists skips those entries.
 */
#include "save/order_field_lists.h"

#include <algorithm>

namespace vyr::core {

Order* slot_order(std::vector<OrderSlot>& slots, std::uint32_t entity, std::uint32_t position) {
  const auto it = std::find_if(slots.begin(), slots.end(), [&](const OrderSlot& s) { return s.entity == entity; });
  if (it == slots.end()) return nullptr;
  if (position == 0) return it->current ? &*it->current : nullptr;
  // Position 1 is queue[0], so a queue of three answers positions 1 to 3.
  return position <= it->queue.size() ? &it->queue[position - 1] : nullptr;
}

Order* row_order(std::vector<PlannedRow>* rows, std::uint32_t row) {
  return rows != nullptr && row < rows->size() ? &(*rows)[row].order : nullptr;
}

}  // namespace vyr::core
