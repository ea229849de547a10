// The order field lists: entries addressed by planned row, slot position and
// muster row reach the orders that exist, the rest are dropped, and a list
// cut short refuses.
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "save/order_field_lists.h"

namespace vyr::core {
namespace {

void fill_orders(World& w) {
  w.plan_lists.resize(3);
  w.plan_lists[2].resize(2);
  w.plan_lists[2][1].order.source = 5;
  OrderSlot slot;
  slot.entity = 4;
  slot.current = Order{};
  slot.current->source = 6;
  slot.queue.resize(2);
  slot.queue[1].source = 7;
  w.orders.slots.push_back(slot);
  w.muster.musters.resize(2);
  w.muster.musters[1].rows.resize(3);
  w.muster.musters[1].rows[2].order.source = 8;
}

std::vector<std::uint8_t> write_sources(const World& w) {
  SaveWriter writer;
  write_order_field_lists(
      writer, w, [](const Order& o) { return o.source != Order::kSystemSource; },
      [&](const Order& o) { writer.put_u8(o.source); });
  return writer.bytes;
}

bool read_sources(const std::vector<std::uint8_t>& bytes, OrderFieldLists<std::uint8_t>& lists) {
  SaveReader reader(bytes);
  return read_order_field_lists(reader, 1, lists, [](SaveReader& r, std::uint8_t& source) {
    source = r.u8();
    return source != 0;
  });
}

TEST(OrderFieldLists, EntriesReachExistingOrdersAndMissingOnesAreDropped) {
  World source;
  fill_orders(source);
  OrderFieldLists<std::uint8_t> lists;
  ASSERT_TRUE(read_sources(write_sources(source), lists));
  ASSERT_EQ(lists.plans.size(), 1u);
  EXPECT_EQ(lists.plans[0].owner, 2u);
  EXPECT_EQ(lists.plans[0].position, 1u);
  ASSERT_EQ(lists.slots.size(), 2u);
  EXPECT_EQ(lists.slots[0].position, 0u);
  EXPECT_EQ(lists.slots[1].position, 2u);
  ASSERT_EQ(lists.musters.size(), 1u);

  // The twin lacks the queued order and the muster row: those entries go.
  World twin;
  twin.plan_lists.resize(3);
  twin.plan_lists[2].resize(2);
  SaveLoadContext c(twin, "orders");
  OrderSlot slot;
  slot.entity = 4;
  slot.current = Order{};
  c.motion.slots.push_back(slot);
  c.motion.musters.resize(2);
  c.motion.musters[1].rows.resize(2);
  apply_order_field_lists(c, lists, [](Order& o, std::uint8_t s) { o.source = s; });
  EXPECT_EQ(twin.plan_lists[2][1].order.source, 5);
  EXPECT_EQ(twin.plan_lists[2][0].order.source, Order::kSystemSource);
  EXPECT_EQ(c.motion.slots[0].current->source, 6);
  EXPECT_TRUE(c.motion.slots[0].queue.empty());
  for (const PlannedRow& row : c.motion.musters[1].rows) EXPECT_EQ(row.order.source, Order::kSystemSource);
}

TEST(OrderFieldLists, ShortStreamOrRefusedFieldRefuses) {
  World source;
  fill_orders(source);
  std::vector<std::uint8_t> bytes = write_sources(source);
  OrderFieldLists<std::uint8_t> lists;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    const std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(read_sources(shorter, lists)) << "cut " << cut;
  }
  // A huge count with no bytes behind it is refused before any room is made.
  std::vector<std::uint8_t> huge = {0xff, 0xff, 0xff, 0xff};
  EXPECT_FALSE(read_sources(huge, lists));
  bytes[12] = 0;  // the plan entry's source byte
  EXPECT_FALSE(read_sources(bytes, lists));
}

}  // namespace
}  // namespace vyr::core
