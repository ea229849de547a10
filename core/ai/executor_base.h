#pragma once
// What every part of the task executor works with: the world, the turn in
// progress and its gang, and the small questions each kind asks of them.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/ai/task_executor.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

inline bool ai_is_building_kind(const Cell& c) { return c.kind == 3 || c.kind == 9; }

class ExecutorBase {
 protected:
  ExecutorBase(World& world, AiTurn& turn)
      : w_(world), t_(turn), g_(turn.gang), gang_(world.gangs[turn.gang]), state_(*turn.tasks) {}

  std::int64_t& budget() { return gang_.lanes.budget; }
  std::uint32_t blocks_of(std::size_t g) const {
    const CellMap* m = w_.city_map();
    return m ? count_gang_blocks(*m, static_cast<std::uint32_t>(g)) : 0u;
  }
  bool active(std::size_t g) const { return g < w_.gangs.size() && w_.gangs[g].active != 0; }
  std::size_t gang_slots() const { return std::min<std::size_t>(w_.gangs.size(), 4); }
  int spawn(GangTask& parent, std::uint8_t kind, std::int32_t param = -1, bool keep = false) {
    return ai_spawn_child_task(w_, t_, parent, kind, param, 0, keep);
  }
  bool present(std::uint8_t kind) const { return kind < GangTaskState::kKinds && state_.kind_present[kind] != 0; }

  World& w_;
  AiTurn& t_;
  std::size_t g_;
  GangRecord& gang_;
  GangTaskState& state_;
};

}  // namespace vyr::core
