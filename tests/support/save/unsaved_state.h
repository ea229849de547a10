#pragma once
// What no base block of the save stream carries, copied from a world in
// play into a twin that loaded its save, so the two can run on together.
#include "core/world/world.h"

namespace vyr::test {

// One entry per item the base blocks leave out: the clock, the state of the
// version blocks not built yet, and members no block saves. Items a block
// carries are taken from the twin's load, so a block that loses one shows.
void copy_unsaved_state(const core::World& from, core::World& to);

}  // namespace vyr::test
