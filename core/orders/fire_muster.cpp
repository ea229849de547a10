#include "core/orders/fire_list.h"
#include "core/orders/muster_system.h"

namespace vyr::core {

FireList::FireList() : frame_ranges(kFrameRanges) {}

void FireList::reset() { *this = FireList(); }

// Fires and muster come with the orders subsystem.
void FireList::tick(ImpactEnv&, IRng*, std::int32_t) {}
void FireList::weekly_rebuild(ImpactEnv&, IRng*) {}
void FireList::weekly_transfers(ImpactEnv&) {}
void FireList::weekly_clear_marked(ImpactEnv&) {}
void FireList::weekly_ruins(ImpactEnv&, IRng*) {}
void FireList::location_index(const CellMap&) {}

void MusterSystem::tick(EntityStore&, OrderSystem&, MovementSystem&, std::vector<GangRecord>&, const CellMap*,
                        std::uint32_t, std::int32_t) {}

}  // namespace vyr::core
