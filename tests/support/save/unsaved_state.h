#pragma once
// What no block of the save stream carries, copied from a world in play
// into a twin that loaded its save, so the two can run on together.
#include "core/world/world.h"

namespace vyr::test {

// Copies only the members no block stores; everything else the twin keeps
// from its load, so a block that loses or garbles a field shows as drift.
void copy_unsaved_state(const core::World& from, core::World& to);

}  // namespace vyr::test
