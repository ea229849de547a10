#pragma once
// The ways the task executor spawns child tasks and books what planners
// gathered. Each works for the turn in progress (World::ai_turn).

#include <cstdint>

#include "core/ai/gang_task.h"

namespace vyr::core {

class World;

// Makes a node of the kind (param unless -1, the weight), walks it at once
// and attaches it to the parent when the walk kept it (1), or finished it
// (2) with keep_if_done; otherwise destroys it. The walk's result.
int ai_spawn_child_task(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind, std::int32_t param,
                        std::int32_t weight, bool keep_if_done);
// Sets both parameters; attaches on 1 only.
int ai_spawn_child_with_params(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind,
                               std::int32_t param, std::int32_t param2);
// Attaches unless the walk finished it (2).
int ai_spawn_child_unless_done(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind);
// On 1 attaches, marks the parent expanded and answers 1; otherwise the
// child goes, the parent stays expanded unless the child finished, and the
// answer is 1 when the child was done at once, else 2.
int ai_spawn_child_or_finish(World& world, AiTurn& turn, GangTask& parent, std::uint8_t kind, std::int32_t param);
// When the gang can act: the one-man advance, then each pending order at the
// slot, the slot moving on, while the rota has room. The list is emptied.
void ai_flush_pending_orders(AiTurn& turn);

}  // namespace vyr::core
