/*
 * Builds, walks and tears down a gang's task tree, and books the resulting orders on a rota of
 * men. make_gang_task and destroy_gang_task keep the present flags up to date; clear_children does
 * not, so children are destroyed through the state first. The walk is depth first and reaches a
 * node's children before its runner. The rota must be filled before booking, and its slot only
 * moves forward until the next fill.
 */
#include "core/ai/gang_task.h"

#include <algorithm>

#include "core/world/entity_remap.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// The kinds 0..59 that open a new serial; every other node shares the
// serial of the last one made.
constexpr std::uint64_t kSerialKinds = 0x0FE28100A1C00002ull;

// The bribe task's param is the official's person id.
constexpr std::uint8_t kBribeOfficialKind = 36;

// The range test comes first because shifting a 64-bit value by 64 or more is undefined.
bool opens_serial(std::uint8_t kind) { return kind < 60 && ((kSerialKinds >> kind) & 1u) != 0; }

}  // namespace

// The child is consumed either way, so after a false return the caller must not use it.
bool GangTask::add_child(GangTaskState& state, std::unique_ptr<GangTask> child) {
  if (children.size() < kMaxChildren) {
    children.push_back(std::move(child));
    return true;
  }
  destroy_gang_task(state, std::move(child));
  return false;
}

void GangTask::clear_children() { children.clear(); }

bool GangTask::contains_kind(std::uint8_t wanted) const {
  for (const std::unique_ptr<GangTask>& child : children) {
    if (!child) continue;
    if (child->kind == wanted || child->contains_kind(wanted)) return true;
  }
  return false;
}

std::unique_ptr<GangTask> make_gang_task(GangTaskState& state, std::uint8_t kind) {
  auto node = std::make_unique<GangTask>();
  node->kind = kind;
  if (kind >= 26 && kind <= 29) node->param = 15;
  if (kind < GangTaskState::kKinds) state.kind_present[kind] = 1;
  // The counter moves before it is read: from 7, an opening kind gets 8, and the other kinds made
  // after it share 8.
  if (opens_serial(kind)) ++state.next_serial;
  node->serial = state.next_serial;
  return node;
}

void destroy_gang_task(GangTaskState& state, std::unique_ptr<GangTask> node) {
  if (!node) return;
  for (std::unique_ptr<GangTask>& child : node->children) destroy_gang_task(state, std::move(child));
  node->clear_children();
  // The flag clears even if another node of this kind is still in the tree.
  if (node->kind < GangTaskState::kKinds) state.kind_present[node->kind] = 0;
}

void restart_gang_tasks(GangTaskState& state) {
  destroy_gang_task(state, std::move(state.root));
  state.kind_present.fill(0);
  state.root = make_gang_task(state, GangTaskState::kRootKind);
  state.root->run_always = true;
}

// Unlike restart_gang_tasks, this leaves run_always off, so an expanded root waits for its
// children.
void ensure_gang_task_root(GangTaskState& state) {
  if (state.root) return;
  state.kind_present.fill(0);
  state.root = make_gang_task(state, GangTaskState::kRootKind);
}

void remap_gang_task_ids(GangTask& node, const EntityRemap& remap) {
  if (node.kind == kBribeOfficialKind && bribe_task_names_person(node)) remap.id(node.param);
  for (std::unique_ptr<GangTask>& child : node.children) {
    if (child) remap_gang_task_ids(*child, remap);
  }
}

void AiPlanSink::fill_rota(const std::vector<std::uint64_t>& men) {
  rota.clear();
  if (!men.empty()) {
    rota.resize(kRotaSize);
    // Three men fill the rota as 0, 1, 2, 0, 1 and so on. Counts belong to rota entries, so a man
    // who comes round again starts from 0.
    for (std::size_t m = 0; m < kRotaSize; ++m) rota[m] = men[m % men.size()];
  }
  slot_counts.assign(rota.size(), 0);
  slot = 0;
}

void AiPlanSink::book_at(std::uint64_t s, const Order& order) {
  if (s >= rota.size()) return;
  plan.push_back(PlannedRow{static_cast<std::uint32_t>(rota[s] + 1), order});
  if (s < slot_counts.size()) ++slot_counts[s];
}

void AiPlanSink::advance_one_man() {
  if (has_room() && slot < slot_counts.size() && slot_counts[slot] > 0) ++slot;
}

void AiPlanSink::advance_four_rows() {
  if (has_room() && slot < slot_counts.size() && slot_counts[slot] >= 4) ++slot;
}

void AiPlanSink::book_and_move_on(const Order& order) {
  if (!has_room()) return;
  book_at(slot, order);
  ++slot;
}

void AiPlanSink::book_with_four_row_advance(const Order& order) {
  // The fifth row goes to the next entry. If that passes the end of the rota, book_at drops the
  // order.
  advance_four_rows();
  book_at(slot, order);
}

int World::walk_gang_tasks(GangTaskState& state, GangTask& node, const GangTaskRunner& runner) {
  bool removed = false;
  std::size_t i = 0;
  while (i < node.children.size()) {
    const int result = walk_gang_tasks(state, *node.children[i], runner);
    if (result == 0) {
      // One child returning 0 takes all its siblings with it.
      for (std::unique_ptr<GangTask>& child : node.children) destroy_gang_task(state, std::move(child));
      node.clear_children();
      node.expanded = false;
      break;
    }
    if (result == 2) {
      destroy_gang_task(state, std::move(node.children[i]));
      node.children.erase(node.children.begin() + static_cast<std::ptrdiff_t>(i));
      node.expanded = false;
      removed = true;
      // The erase moved the next child into position i, so the index stays.
      continue;
    }
    ++i;
  }
  // A node that is waiting, or has just lost a finished child, is not run in this walk unless
  // run_always is set.
  if ((node.expanded || removed) && !node.run_always) return node.children.empty() ? 2 : 1;
  return runner(node);
}

}  // namespace vyr::core
