/*
 * Supplies the construction and reset of a fire list, while its tick and weekly steps have empty
 * bodies and change nothing in the world.
 */
#include "core/orders/fire_list.h"

namespace vyr::core {

FireList::FireList() : frame_ranges(kFrameRanges) {}

void FireList::reset() { *this = FireList(); }

// Fires come with the orders subsystem.
void FireList::tick(ImpactEnv&, IRng*, std::int32_t) {}
void FireList::weekly_rebuild(ImpactEnv&, IRng*) {}
void FireList::weekly_transfers(ImpactEnv&) {}
void FireList::weekly_clear_marked(ImpactEnv&) {}
void FireList::weekly_ruins(ImpactEnv&, IRng*) {}
void FireList::location_index(const CellMap&) {}


}  // namespace vyr::core
