#include "core/ai/gang_task.h"

namespace vyr::core {
namespace {

// The kinds 0..59 that open a new serial; every other node shares the
// serial of the last one made.
constexpr std::uint64_t kSerialKinds = 0x0FE28100A1C00002ull;

bool opens_serial(std::uint8_t kind) { return kind < 60 && ((kSerialKinds >> kind) & 1u) != 0; }

}  // namespace

std::unique_ptr<GangTask> make_gang_task(TaskRoot& root, std::uint8_t kind) {
  auto node = std::make_unique<GangTask>();
  node->kind = kind;
  if (kind >= 26 && kind <= 29) node->param = 15;
  if (kind < TaskRoot::kKinds) root.kind_present[kind] = 1;
  if (opens_serial(kind)) ++root.next_serial;
  node->serial = root.next_serial;
  return node;
}

void destroy_gang_task(TaskRoot& root, std::unique_ptr<GangTask> node) {
  if (!node) return;
  for (std::unique_ptr<GangTask>& child : node->children) destroy_gang_task(root, std::move(child));
  if (node->kind < TaskRoot::kKinds) root.kind_present[node->kind] = 0;
}

void restart_gang_tasks(TaskRoot& root) {
  destroy_gang_task(root, std::move(root.tree));
  root.kind_present.fill(0);
  root.tree = make_gang_task(root, TaskRoot::kRootKind);
  root.tree->run_always = true;
}

}  // namespace vyr::core
