/*
 * Finds the portrait for a person given by number or by store index. A person found either way is
 * handed to the cache as his index plus one, so index 0 goes in as 1.
 */
#include "app/portrait_lookup.h"

#include "core/world/world.h"
#include "game/ui/portraits.h"

namespace vyr::game {

const assets::Sprite* sprite_by_id(ui::PortraitCache& cache, const AppAssets& assets, const core::World& world,
                                   std::uint32_t number) {
  const std::vector<core::Entity>& all = world.entities.entities;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const core::Entity& e = all[i];
    // Number 8 stands for tag 7; number 1 would need tag 0, so it falls through to the lookup by
    // number.
    if (e.tag != 0 && e.tag + 1 == number)
      return cache.portrait(assets, e, static_cast<std::uint32_t>(i + 1), ui::portrait_seed(world));
  }
  return cache.portrait_by_id(assets, number);
}

const assets::Sprite* sprite_by_key(ui::PortraitCache& cache, const AppAssets& assets, const core::World& world,
                                    std::uint64_t index) {
  const std::vector<core::Entity>& all = world.entities.entities;
  if (index >= all.size()) return nullptr;
  return cache.portrait(assets, all[index], static_cast<std::uint32_t>(index + 1), ui::portrait_seed(world));
}

}  // namespace vyr::game
