#include "game/ui/book/gang_page.h"

#include <algorithm>

#include "core/world/entity.h"
#include "core/world/world.h"

namespace vyr::game::ui::book {

std::vector<std::uint64_t> gang_roster(const core::World& world, std::uint64_t leader) {
  std::vector<std::uint64_t> out;
  const std::vector<core::Entity>& all = world.entities.entities;
  const std::uint64_t id = leader + 1;
  for (std::size_t i = 0; i < all.size() && out.size() < kSquadLimit; ++i) {
    const core::Entity& e = all[i];
    if (i == leader || e.category != core::kCategoryPerson || e.alive == 0) continue;
    if (e.commander == id) out.push_back(i);
  }
  return out;
}

std::int64_t roster_contains(const core::World& world, std::uint64_t leader, std::int64_t entity) {
  if (entity < 0) return -1;
  const std::vector<std::uint64_t> squad = gang_roster(world, leader);
  return std::find(squad.begin(), squad.end(), static_cast<std::uint64_t>(entity)) != squad.end() ? entity : -1;
}

std::int64_t selected_leader(const UiState& ui) {
  if (ui.roster.empty()) return -1;
  const auto last = static_cast<std::int32_t>(ui.roster.size()) - 1;
  return static_cast<std::int64_t>(ui.roster[static_cast<std::size_t>(std::clamp(ui.roster_pick, 0, last))]);
}

void clamp_order_hoods(UiState& ui, const core::World& world) {
  const std::int64_t leader = selected_leader(ui);
  if (leader < 0 || ui.order_kind < 0) return;
  const auto squad = static_cast<std::int32_t>(gang_roster(world, static_cast<std::uint64_t>(leader)).size());
  ui.hoods_max = std::min(world.staff_range(ui.order_kind).maximum, squad + 1);
}

}  // namespace vyr::game::ui::book
