#pragma once
// The computer gangs' task trees.

#include <cstdint>
#include <memory>
#include <vector>

namespace vyr::core {

struct GangTask {
  std::uint8_t kind = 0;
  std::vector<std::unique_ptr<GangTask>> children;
};

// One gang's root: empty until the gang's planning builds a tree.
struct TaskRoot {
  std::unique_ptr<GangTask> tree;
  bool has_tree() const { return tree != nullptr; }
};

}  // namespace vyr::core
