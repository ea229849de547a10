#pragma once
// The portrait lookups the book pages and the business pop-up ask for: by a
// person's number (his tag + 1) or by his index in the entity store, both
// composed with the world's portrait seed.
#include <cstdint>

namespace vyr::assets {
struct Sprite;
}
namespace vyr::core {
class World;
}

namespace vyr::game {

struct AppAssets;
namespace ui {
class PortraitCache;
}

// The portrait of the first person whose tag is not 0 and whose tag + 1 is
// the number; without such a person, the portrait composed from the number.
const assets::Sprite* sprite_by_id(ui::PortraitCache& cache, const AppAssets& assets, const core::World& world,
                                   std::uint32_t number);
// The portrait of the person at that index, or null past the store.
const assets::Sprite* sprite_by_key(ui::PortraitCache& cache, const AppAssets& assets, const core::World& world,
                                    std::uint64_t index);

}  // namespace vyr::game
