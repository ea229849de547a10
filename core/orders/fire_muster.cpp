#include "core/orders/fire_list.h"
#include "core/orders/muster_system.h"

namespace vyr::core {

FireList::FireList() : frame_ranges(kFrameRanges) {}

void FireList::reset() { *this = FireList(); }

// Fires and muster come with the orders subsystem.
void FireList::tick(FireContext&, IRng*, std::int32_t) {}
void FireList::weekly_rebuild(FireContext&, IRng*) {}
void FireList::weekly_transfers(FireContext&) {}
void FireList::weekly_clear_marked(FireContext&) {}
void FireList::weekly_ruins(FireContext&, IRng*) {}
void FireList::location_index(const CellMap&) {}

void MusterSystem::tick(EntityStore&, OrderSystem&, MovementSystem&, std::vector<GangRecord>&, const CellMap*,
                        std::uint32_t, std::int32_t) {}

}  // namespace vyr::core
