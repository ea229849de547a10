#pragma once
// What the City Plan calls back while it draws: the refresh of one block's
// shades, one tile row a draw, so a shown plan never recomputes the whole
// map at once.
#include <cstddef>

namespace vyr::present {

class PlanOverlayHook {
 public:
  virtual ~PlanOverlayHook() = default;
  virtual void refresh_presence(std::size_t block) = 0;
  virtual void refresh_attitude(std::size_t block) = 0;
};

}  // namespace vyr::present
