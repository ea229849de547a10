#pragma once
// The computer gangs' task trees.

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
  std::unique_ptr<GangTask> tree;
  bool has_tree() const { return tree != nullptr; }
};

}  // namespace vyr::core
