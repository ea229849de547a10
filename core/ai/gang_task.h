#pragma once
// The computer gangs' task trees.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vyr::core {

struct GangTask {
  std::uint8_t kind = 0;
  std::int32_t param = 0;
  std::int32_t param2 = 0;
  std::int32_t serial = 0;
  std::int32_t weight = 0;
  bool expanded = false;
  bool run_always = false;
  std::vector<std::unique_ptr<GangTask>> children;
};

// One gang's root: empty until the gang's planning builds a tree.
struct TaskRoot {
  static constexpr std::size_t kKinds = 61;
  static constexpr std::uint8_t kRootKind = 49;
  std::unique_ptr<GangTask> tree;
  std::int32_t next_serial = 0;            // the gang's task serial counter, never reset
  std::array<std::uint8_t, kKinds> kind_present{};  // a node of the kind was made and not destroyed since
  bool has_tree() const { return tree != nullptr; }
};

// A zeroed node of the kind; the kinds that open a serial move the counter
// first.
std::unique_ptr<GangTask> make_gang_task(TaskRoot& root, std::uint8_t kind);
// Destroys the node and its subtree, depth first, clearing the kinds'
// present flags; a missing node is a no-op.
void destroy_gang_task(TaskRoot& root, std::unique_ptr<GangTask> node);
// The gang's tree is destroyed, every present flag cleared and a fresh
// root with the next serial put in its place, run on every walk.
void restart_gang_tasks(TaskRoot& root);

}  // namespace vyr::core
