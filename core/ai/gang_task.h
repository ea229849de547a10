#pragma once
// The computer gangs' task trees, and the working state of one gang's
// weekly turn that the walk, the executor and the planners share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/world/bit_grid.h"
#include "core/world/order.h"

namespace vyr::core {

class EntityRemap;
struct GangTaskState;

// One node of a gang's task tree. A node owns its children; results of the
// walk and of the executor are 0 drop, 1 keep, 2 done.
struct GangTask {
  static constexpr std::size_t kMaxChildren = 20;

  std::uint8_t kind = 0;     // 0..60
  std::int32_t param = 0;    // by kind: a target count, a gang, a person id, an amount, a level
  std::int32_t param2 = 0;   // by kind: a progress count, an order class, a record id
  std::int32_t serial = 0;
  std::int32_t weight = 0;   // handed in at the spawn; tags the plan rows with the serial
  bool expanded = false;     // broken down into children, waiting for them
  bool run_always = false;   // the executor runs on it every walk
  std::vector<std::unique_ptr<GangTask>> children;

  // Appends the child while fewer than 20 are attached; otherwise the child
  // is destroyed (its kind's flag cleared) and false returned.
  bool add_child(GangTaskState& state, std::unique_ptr<GangTask> child);
  // Frees every child with its subtree; the present flags stay as they are.
  void clear_children();
  // Whether a node below this one (not this one) has the kind.
  bool contains_kind(std::uint8_t kind) const;
};

// One gang slot's tree and its bookkeeping.
struct GangTaskState {
  static constexpr std::size_t kKinds = 61;
  static constexpr std::uint8_t kRootKind = 49;
  std::int32_t next_serial = 0;                     // never reset once the game runs
  std::array<std::uint8_t, kKinds> kind_present{};  // a node of the kind was made and not destroyed since
  std::unique_ptr<GangTask> root;                   // kind 49, none before the first weekly phase
  bool has_tree() const { return root != nullptr; }
};

// A zeroed node of the kind (kinds 26..29 start with param 15); the kinds
// that open a serial move the counter first, the others share the last one.
std::unique_ptr<GangTask> make_gang_task(GangTaskState& state, std::uint8_t kind);
// Destroys the node and its subtree, depth first, clearing the kinds'
// present flags; a missing node is a no-op.
void destroy_gang_task(GangTaskState& state, std::unique_ptr<GangTask> node);
// The gang's tree is destroyed, every present flag cleared and a fresh
// root with the next serial put in its place, run on every walk.
void restart_gang_tasks(GangTaskState& state);
// Makes the root when it is missing, with every present flag cleared first.
void ensure_gang_task_root(GangTaskState& state);

// Whether a bribe task's param is its official's id: the mayor's and the
// police chief's bribes (class 32, 33, or 0 for the chief) name nobody and
// hold a plain 1 there.
inline bool bribe_task_names_person(const GangTask& node) {
  return node.param2 != 0 && node.param2 != 32 && node.param2 != 33;
}
// Shifts the person ids the subtree's nodes hold (a bribe task names its
// official by id).
void remap_gang_task_ids(GangTask& node, const EntityRemap& remap);

using GangTaskRunner = std::function<int(GangTask&)>;

// Where a computer gang's week of order templates is booked: the rota of
// its available men (0-based entity indices, repeated to 1024 entries), the
// position of the man who gets the next template, the plan rows (keyed to
// the man's 1-based id) and how many rows each rota entry holds.
struct AiPlanSink {
  static constexpr std::size_t kRotaSize = 1024;

  std::vector<std::uint64_t> rota;
  std::uint64_t slot = 0;
  std::vector<PlannedRow> plan;
  std::vector<std::int32_t> slot_counts;

  // The rota over the men (empty for none), every count 0, the slot at 0.
  void fill_rota(const std::vector<std::uint64_t>& men);
  bool has_room() const { return slot < rota.size(); }
  // Appends a row for rota entry s and counts it there; nothing past the end.
  void book_at(std::uint64_t s, const Order& order);
  // Moves the slot on when the man at it already has a row.
  void advance_one_man();
  // Moves the slot on when the man at it holds four rows or more.
  void advance_four_rows();
  // Books for the man at the slot and moves the slot on (the single
  // bookings, after their one-man advance).
  void book_and_move_on(const Order& order);
  // The bulk bookings: the four-row advance, then the row at the slot.
  void book_with_four_row_advance(const Order& order);
};

// The task that left a plan row: its serial and weight (0, 0 untagged).
struct PlanTag {
  std::int32_t serial = 0;
  std::int32_t weight = 0;
};

// The working state of one computer gang's weekly think, lent to the walk,
// the executor and the planners while the gang's tree is walked.
struct AiTurn {
  std::size_t gang = 0;
  GangTaskState* tasks = nullptr;
  GangTaskRunner runner;                 // walks one node: the executor, then the tags
  AiPlanSink sink;
  std::vector<PlanTag> tags;             // one per plan row
  std::vector<Order> pending;            // gathered by planners, flushed by the executor
  std::array<std::int32_t, 4> member_counts{};
  bool can_act = false;                  // men available and not gone straight
  BitGrid site_marks;                    // the site sweeps' cells
  // The mayoral-race check's outcome: the race slot to work against (-1
  // none) and whether a lawyer is wanted.
  std::int32_t race_slot = -1;
  bool lawyer_wanted = false;
};

}  // namespace vyr::core
