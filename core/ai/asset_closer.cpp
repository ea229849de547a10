// A computer gang keeps a business running or lets it go.
#include "core/ai/ai_planners.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

// When keeping, a cell joins staffed if it was just reopened or its manager is not a living member
// of this gang; nobody is appointed here. When closing, a manager who is not the gang's own is
// left in place.
void ai_close_asset(World& world, std::size_t gang, Cell& cell, bool keep, std::vector<Cell*>& staffed) {
  const Entity* manager = world.live_person(cell.manager_id);
  const bool own_manager = manager != nullptr && manager->gang == static_cast<std::int32_t>(gang);
  if (keep) {
    if (!cell.is_kept_running()) {
      cell.set_kept_running(true);
      staffed.push_back(&cell);
    } else if (!own_manager) {
      staffed.push_back(&cell);
    }
    return;
  }
  if (!cell.is_kept_running()) return;
  cell.set_kept_running(false);
  if (!own_manager) return;
  sim_log("assets: g%zu closes (%u,%u), its manager back to the command", gang, static_cast<unsigned>(cell.x),
          static_cast<unsigned>(cell.y));
  // Manager ids start at 1 and order slots at 0. The id is needed here, so it is zeroed
  // afterwards.
  world.orders.clear_orders(cell.manager_id - 1);
  cell.manager_id = 0;
}

}  // namespace vyr::core
