#include "game/ui/book/booking_draft.h"

#include "core/world/world.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui {

bool OrderBooking::build_targets(const core::World&, const WorldFacts&, const OrderTargetMasks&) {
  reset();
  return false;
}
bool TargetList::select_tab(int) { return false; }
void TargetList::scroll(bool) {}
bool TargetList::select(int) { return false; }
bool TargetList::find(int, int) { return false; }
std::size_t TargetList::row_count() const { return 0; }
std::string business_display_name(const WorldFacts&, std::int64_t index) { return "Business " + std::to_string(index); }
int draft_site_layer(const OrderBooking&) { return OrderTargetMasks::kEverywhere; }
bool is_valid_order_target(const OrderBooking&, const core::World&, int, int, int) { return false; }
std::int32_t order_value_at(const OrderBooking&, const core::World&, int, int) { return 0; }
TargetRect target_rect_at(const OrderBooking&, int, int) { return {}; }

}  // namespace vyr::game::ui
