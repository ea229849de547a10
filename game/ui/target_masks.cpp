#include "game/ui/target_masks.h"

#include <algorithm>

#include "core/world/world.h"

namespace vyr::game::ui {

void CellMask::resize(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
  bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void CellMask::fill(std::uint8_t value) { std::fill(bytes.begin(), bytes.end(), value); }

void CellMask::put(int x, int y, std::uint8_t value) {
  if (inside(x, y)) bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = value;
}

bool CellMask::test(int x, int y) const {
  return inside(x, y) && bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
}

bool CellMask::is_empty() const {
  return std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

int TargetSummary::flag_index(int) { return -1; }
bool TargetSummary::layer_is_empty(int) const { return true; }
int OrderTargetMasks::layer_for(int) { return -1; }
int OrderTargetMasks::list_for(int) { return -1; }
int OrderTargetMasks::layer_for_kind(int) { return -1; }
int OrderTargetMasks::paint_layer_for(int) { return -1; }
int OrderTargetMasks::fixed_layer_for(int) { return -1; }
const TargetSummary& OrderTargetMasks::get(const core::World&) { return cached; }
void OrderTargetMasks::build(const core::CellMap&, const core::EntityStore&, int, std::span<const std::uint8_t>,
                             const core::EconomyModel*, const std::vector<std::pair<int, int>>*) {}
void OrderTargetMasks::clear() {}
TargetSummary OrderTargetMasks::summary() const { return {}; }
void OrderTargetMasks::derive_sites() {}
int place_class(const core::CellMap&, const core::Cell&, int) { return 8; }
int place_site_size(const core::CellMap&, const core::EconomyModel*, int, int) { return 0; }
std::int64_t target_for_order_at(const OrderTargetMasks&, const core::CellMap&, const core::EntityStore&,
                                 const core::EconomyModel*, int, int, int) {
  return -1;
}
bool nearest_valid_target(const core::CellMap&, const core::EntityStore&, int, int, int, int&, int&) { return false; }
void paint_mask_layer(OrderTargetMasks&, int, const std::vector<std::uint8_t>&, int) {}
void paint_mask_layer_plan(OrderTargetMasks&, int, const std::vector<std::uint8_t>&, int) {}
bool member_flag(const TargetSummary&, int, int) { return false; }

}  // namespace vyr::game::ui
