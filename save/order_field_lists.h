#pragma once
// The order field lists: three counted lists that carry a few fields of the
// orders whose values differ from an order's defaults, each entry addressed
// by two positions. Plan entries name the entity whose planned rows hold the
// order and the row; slot entries the entity of the order slot and 0 for its
// current order or n for the n-th of its queue; muster entries the muster
// record and the row of its planned rows.
#include <cstdint>
#include <vector>

#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "save/block_checks.h"
#include "save/save_blocks.h"

namespace vyr::core {

// The order at a slot position (0 current, n the n-th queued), or null.
Order* slot_order(std::vector<OrderSlot>& slots, std::uint32_t entity, std::uint32_t position);
// The order of a row of planned rows, or null when either is missing.
Order* row_order(std::vector<PlannedRow>* rows, std::uint32_t row);

template <class Fields>
struct OrderFieldEntry {
  std::uint32_t owner = 0;
  std::uint32_t position = 0;
  Fields fields{};
};

template <class Fields>
struct OrderFieldLists {
  std::vector<OrderFieldEntry<Fields>> plans;
  std::vector<OrderFieldEntry<Fields>> slots;
  std::vector<OrderFieldEntry<Fields>> musters;
};

namespace order_field_detail {

template <class Differs, class Put>
void write_rows(SaveWriter& w, const std::vector<std::vector<PlannedRow>>& lists, Differs& differs, Put& put) {
  std::uint32_t count = 0;
  for (const auto& rows : lists) {
    for (const PlannedRow& row : rows) count += differs(row.order) ? 1 : 0;
  }
  w.put_u32(count);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    for (std::size_t k = 0; k < lists[i].size(); ++k) {
      if (!differs(lists[i][k].order)) continue;
      w.put_u32(static_cast<std::uint32_t>(i));
      w.put_u32(static_cast<std::uint32_t>(k));
      put(lists[i][k].order);
    }
  }
}

template <class Fields, class Read>
bool read_list(SaveReader& r, std::uint64_t field_bytes, std::vector<OrderFieldEntry<Fields>>& out, Read& read) {
  const std::uint32_t count = r.u32();
  if (!r.ok() || !stream_holds(r, count, 8 + field_bytes)) return false;
  out.clear();
  out.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    OrderFieldEntry<Fields> entry;
    entry.owner = r.u32();
    entry.position = r.u32();
    if (!r.ok() || !read(r, entry.fields) || !r.ok()) return false;
    out.push_back(std::move(entry));
  }
  return true;
}

}  // namespace order_field_detail

// Writes the three lists: the per-entity planned rows entity by entity and
// row by row, the order slots in order (current order, then the queue from
// 1), then the muster records and their rows; an order is listed when
// differs(order) holds, and put(order) writes its fields.
template <class Differs, class Put>
void write_order_field_lists(SaveWriter& w, const World& world, Differs differs, Put put) {
  order_field_detail::write_rows(w, world.plan_lists, differs, put);

  std::uint32_t count = 0;
  for (const OrderSlot& slot : world.orders.slots) {
    if (slot.current && differs(*slot.current)) ++count;
    for (const Order& o : slot.queue) count += differs(o) ? 1 : 0;
  }
  w.put_u32(count);
  for (const OrderSlot& slot : world.orders.slots) {
    if (slot.current && differs(*slot.current)) {
      w.put_u32(slot.entity);
      w.put_u32(0);
      put(*slot.current);
    }
    for (std::size_t q = 0; q < slot.queue.size(); ++q) {
      if (!differs(slot.queue[q])) continue;
      w.put_u32(slot.entity);
      w.put_u32(static_cast<std::uint32_t>(q + 1));
      put(slot.queue[q]);
    }
  }

  count = 0;
  for (const MusterRecord& m : world.muster.musters) {
    for (const PlannedRow& row : m.rows) count += differs(row.order) ? 1 : 0;
  }
  w.put_u32(count);
  for (std::size_t i = 0; i < world.muster.musters.size(); ++i) {
    const auto& rows = world.muster.musters[i].rows;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      if (!differs(rows[k].order)) continue;
      w.put_u32(static_cast<std::uint32_t>(i));
      w.put_u32(static_cast<std::uint32_t>(k));
      put(rows[k].order);
    }
  }
}

// Reads the three lists into out; read(reader, fields) reads one entry's
// fields (field_bytes at least) and may refuse a value. No cap applies:
// only a stream that ends inside a list (or a refused value) refuses.
template <class Fields, class Read>
bool read_order_field_lists(SaveReader& r, std::uint64_t field_bytes, OrderFieldLists<Fields>& out, Read read) {
  return order_field_detail::read_list(r, field_bytes, out.plans, read) &&
         order_field_detail::read_list(r, field_bytes, out.slots, read) &&
         order_field_detail::read_list(r, field_bytes, out.musters, read);
}

// Applies the staged entries to the orders that exist: the World's planned
// rows, and the slots and muster records the base blocks staged for
// installation; entries whose order is missing are dropped.
template <class Fields, class Apply>
void apply_order_field_lists(SaveLoadContext& c, const OrderFieldLists<Fields>& lists, Apply apply) {
  std::vector<std::vector<PlannedRow>>& plans = c.world.plan_lists;
  for (const auto& e : lists.plans) {
    if (Order* o = row_order(e.owner < plans.size() ? &plans[e.owner] : nullptr, e.position)) apply(*o, e.fields);
  }
  for (const auto& e : lists.slots) {
    if (Order* o = slot_order(c.motion.slots, e.owner, e.position)) apply(*o, e.fields);
  }
  std::vector<MusterRecord>& musters = c.motion.musters;
  for (const auto& e : lists.musters) {
    if (Order* o = row_order(e.owner < musters.size() ? &musters[e.owner].rows : nullptr, e.position)) {
      apply(*o, e.fields);
    }
  }
}

}  // namespace vyr::core
