#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

void fill_v23_v33_blocks(core::World& world, int salt) {
  (void)world;
  (void)salt;
}

}  // namespace vyr::test
