// The week-plan booking commands: a booked order added, taken out, checked
// again in place, and all of a unit's booked orders dropped.
#include <algorithm>

#include "core/world/world.h"
#include "game/commands/commands.h"

namespace vyr::game {

CmdResult Commands::book_order(const OrderArgs& args) {
  capture(args);
  CmdResult result;
  if (world.halted != 0) {
    // The gang page has checked the order before booking it.
    const std::int32_t index = world.add_plan_row(args.gang, args.entity, args.order);
    if (index >= 0) {
      world.plan_time_total_of(args.gang, args.entity);
      result.ok = true;
      result.index = index;
    }
  }
  return report(CmdId::kBookOrder, std::move(result));
}

bool Commands::remove_booked_order(std::uint32_t gang, std::uint32_t plan_index) {
  if (gang >= world.plan_lists.size() || plan_index >= world.plan_lists[gang].size()) return false;
  std::vector<core::PlannedRow>& rows = world.plan_lists[gang];
  const core::PlannedRow removed = rows[plan_index];
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(plan_index));
  if (removed.row != 0) world.last_plan_time_total = world.plan_time_total(gang, removed.row - 1);
  if (removed.order.kind == core::order_kind::kBombBusiness) world.release_row_armoury(gang, removed.row);
  return true;
}

CmdResult Commands::unbook_order(const BookedOrderArgs& args) {
  capture(args);
  CmdResult result;
  result.ok = remove_booked_order(args.gang, args.plan_index);
  result.value = world.last_plan_time_total;
  return report(CmdId::kUnbookOrder, std::move(result));
}

CmdResult Commands::rebook_order(const BookedOrderArgs& args) {
  capture(args);
  core::Order blocker;
  const std::int32_t code = world.validate_plan_row(args.gang, args.plan_index, &blocker);
  CmdResult result;
  result.ok = code == 0;
  result.value = code;
  if (code == kCodeBlocked) fill_block_report(result, blocker);
  return report(CmdId::kRebookOrder, std::move(result));
}

void Commands::drop_booked_orders(std::uint32_t gang, std::uint32_t entity) {
  if (gang >= world.plan_lists.size()) return;
  // In 64 bits: the last index must not wrap to the id 0 of an empty entry.
  const std::uint64_t id = std::uint64_t{entity} + 1;
  std::erase_if(world.plan_lists[gang], [id](const core::PlannedRow& row) { return row.row == id; });
}

}  // namespace vyr::game
