#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

void fill_v109_v125_blocks(core::World& world, int salt) {
  (void)world;
  (void)salt;
}

}  // namespace vyr::test
