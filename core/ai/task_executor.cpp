#include "core/ai/gang_task.h"
#include "core/world/world.h"

namespace vyr::core {

int World::execute_gang_task(GangTask& node) {
  (void)node;
  if (!ai_turn) return 0;
  return 0;
}

}  // namespace vyr::core
