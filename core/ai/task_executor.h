#pragma once
// The ways the task executor spawns child tasks and books what planners
// gathered. Each works for the turn in progress (World::ai_turn).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ai/gang_task.h"

namespace vyr::core {

class World;

// The flag word of the computer gangs' order templates.
inline constexpr std::uint16_t kAiTemplateFlags = 128;

// An order template from the Order defaults: the kind, the AI flag word, the
// target cell and the crew.
Order ai_order_template(std::uint8_t kind, std::uint32_t x, std::uint32_t y, std::uint8_t crew = 1);

// Makes a node of the kind (param unless -1, the weight) and walks it,
// leaving what to do with it to the caller.
std::unique_ptr<GangTask> ai_make_and_walk(World& world, AiTurn& turn, std::uint8_t kind, std::int32_t param,
                                           std::int32_t weight, int& result);
// Attaches the child when asked to, else destroys it.
void ai_keep_or_drop(AiTurn& turn, GangTask& parent, std::unique_ptr<GangTask> child, bool keep);
// Destroys every child of the node with its subtree.
void ai_destroy_children(GangTaskState& state, GangTask& node);
// The executor's kinds for the law, politics and the campaigns against
// rivals (26, 29, 31, 32, 34, 36..40, 50, 53..60); 0 for any other kind.
int ai_execute_law_kind(World& world, AiTurn& turn, GangTask& node);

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
// Raid business orders on targets drawn from the list (packed cells), one
// per two members of the gang while targets and rota last, the crew by the
// gang's alert level there. The number booked.
int ai_book_raids(World& world, AiTurn& turn, std::vector<std::uint32_t> targets);
// When the gang can act: the one-man advance, then each pending order at the
// slot, the slot moving on, while the rota has room. The list is emptied.
void ai_flush_pending_orders(AiTurn& turn);

}  // namespace vyr::core
