#include "tests/support/world/default_city.h"

#include <utility>
#include <vector>

#include "citygen/city_builder.h"
#include "tests/citygen/citygen_fixture.h"

namespace vyr::test {
namespace {

constexpr std::int32_t kBlocksWide = 40;
constexpr std::int32_t kBlocksHigh = 32;

core::CellMap build_map(std::uint32_t seed) {
  core::CityParams params;
  params.width = kBlocksWide;
  params.height = kBlocksHigh;
  params.seed = seed;
  data::EconomicModel economy;
  for (int g = 0; g < 8; ++g) {
    auto more = types_of(24, {.group = g, .lv_min = 20 * g, .lv_max = 20 * g + 90, .cc = 64 * 40});
    economy.business_types.insert(economy.business_types.end(), more.begin(), more.end());
  }
  const core::LocationTable table = usable_locations();
  core::CityBuilder b(params, economy, &table, nullptr);
  b.generate();
  std::vector<std::int32_t> kinds;
  kinds.reserve(b.blocks.size());
  for (const core::CityBuilder::Block& block : b.blocks) kinds.push_back(block.kind);
  return core::CellMap(kBlocksWide, kBlocksHigh, std::move(b.cells), std::move(kinds));
}

}  // namespace

std::unique_ptr<core::World> default_city(const DefaultCityOptions& options) {
  auto world = std::make_unique<core::World>();
  core::World& w = *world;
  w.map = build_map(options.seed);
  w.has_map = 1;
  w.reanchor_systems();
  w.gangs.resize(4);
  w.plan_lists.resize(4);

  // Walkable cells in storage order; persons and headquarters are spread
  // over them by a fixed stride.
  std::vector<std::uint32_t> walkable;
  for (const core::Cell& c : w.map->cells) {
    if (w.movement.cell_walkable(c.x, c.y)) walkable.push_back(static_cast<std::uint32_t>(c.y) << 16 | c.x);
  }
  const std::int32_t cw = static_cast<std::int32_t>(w.map->width_cells());
  const std::int32_t ch = static_cast<std::int32_t>(w.map->height_cells());
  for (int g = 0; g < 4; ++g) {
    core::GangRecord& gang = w.gangs[static_cast<std::size_t>(g)];
    gang.active = 1;
    gang.human = g == 0 ? 1 : 0;
    gang.cash = 100000;
    const std::int32_t qx = (g % 2) * cw / 2 + cw / 4, qy = (g / 2) * ch / 2 + ch / 4;
    std::int64_t best = -1;
    for (std::uint32_t packed : walkable) {
      const std::int32_t x = static_cast<std::int32_t>(packed & 0xFFFF), y = static_cast<std::int32_t>(packed >> 16);
      const std::int64_t d = static_cast<std::int64_t>(x - qx) * (x - qx) + static_cast<std::int64_t>(y - qy) * (y - qy);
      if (best < 0 || d < best) {
        best = d;
        gang.hq_x = x;
        gang.hq_y = y;
      }
    }
  }
  if (!walkable.empty()) {
    for (std::uint32_t i = 0; i < options.persons; ++i) {
      const std::uint32_t packed = walkable[(static_cast<std::uint64_t>(i) * 7919u) % walkable.size()];
      core::Entity e;
      e.category = core::kCategoryPerson;
      e.alive = 1;
      e.x = static_cast<std::uint16_t>(packed & 0xFFFF);
      e.y = static_cast<std::uint16_t>(packed >> 16);
      e.sub_x = 48;
      e.sub_y = 48;
      e.tag = 1 + i;
      if (i < options.members) {
        e.gang = static_cast<std::int32_t>(i % 4);
        e.subtype = i < 4 ? 31 : (i < 40 ? 28 : 29);
        e.role = e.subtype;
      } else {
        e.gang = -1;
        e.subtype = 12;
      }
      w.entities.append(e);
    }
  }
  w.rebuild_leader_ids();
  w.reanchor_systems();
  w.movement.bind_entities(w.entities);
  w.pavement.bind(w.entities, *w.map, w.movement);
  w.orders.rebind(w.entities, false);
  return world;
}

}  // namespace vyr::test
