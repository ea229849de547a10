/*
 * Runs the whole making of a city and manages the state its passes share: blocks, cells, two
 * grids, the digest and two generators. generate() checks the size, resets the map, draws whether
 * there is a river and a railway, and then runs the passes in a fixed order, since they share the
 * generators and the map. Passes report a failed search through search_exhausted, which is tested
 * between steps and ends the run with false. The scratch functions undo a build on the map but
 * leave the generators advanced.
 */
#include "citygen/city_builder.h"

#include <algorithm>

namespace vyr::core {

// The parameters and the economy are held by reference and must outlive the builder. Seeds 0 and 1
// share a layout stream, but their detail seeds differ: 12345 and 81414.
CityBuilder::CityBuilder(const CityParams& p, const data::EconomicModel& e, const LocationTable* l,
                         const data::NamePool* n)
    : params(p),
      economy(e),
      locations(l),
      name_pool(n),
      width(p.width),
      height(p.height),
      layout_rng(p.seed != 0 ? p.seed : 1u),
      detail_rng(p.seed * 69069u + 12345u) {}

const Cell* CityBuilder::map_cell(int x, int y) const {
  // Tested before dividing, because -1 / 5 is 0 and would pass for block 0.
  if (x < 0 || y < 0) return nullptr;
  const int bx = x / 5;
  const int by = y / 5;
  if (!inside(bx, by)) return nullptr;
  return &cell_of(bx, by, x % 5, y % 5);
}

bool CityBuilder::take_block(int bx, int by, int kind, std::uint8_t land_value) {
  if (!inside(bx, by)) return false;
  block_at(bx, by).land_value = land_value;
  const bool built = build_block(bx, by, kind);
  const std::size_t i = block_index(bx, by);
  // Both grids are marked even when the build was refused.
  land_value_grid[i] = land_value;
  district_grid[i] = kGridTaken;
  return built;
}

CityBuilder::ScratchState CityBuilder::save_scratch(int bx, int by) const {
  ScratchState s;
  s.block = block_at(bx, by);
  const auto first = cells.begin() + static_cast<std::ptrdiff_t>(block_index(bx, by) * kCellsPerBlock);
  s.cells.assign(first, first + kCellsPerBlock);
  s.site_rows = digest.site_rows;
  s.pois = city.pois.size();
  return s;
}

void CityBuilder::restore_scratch(int bx, int by, const ScratchState& saved) {
  block_at(bx, by) = saved.block;
  std::copy(saved.cells.begin(), saved.cells.end(),
            cells.begin() + static_cast<std::ptrdiff_t>(block_index(bx, by) * kCellsPerBlock));
  digest.site_rows = saved.site_rows;
  // Only the count was saved, so this removes points added since but cannot bring back changed or
  // deleted ones.
  city.pois.resize(std::min(city.pois.size(), saved.pois));
}

void CityBuilder::start_layout() {
  if (width < kMinSize || width > kMaxSize || height < kMinSize || height > kMaxSize) return;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  blocks.assign(count, Block{});
  cells.assign(count * kCellsPerBlock, Cell{});
  for (int by = 0; by < height; ++by)
    for (int bx = 0; bx < width; ++bx)
      for (int cy = 0; cy < 5; ++cy)
        for (int cx = 0; cx < 5; ++cx) {
          Cell& c = cell_of(bx, by, cx, cy);
          c.x = static_cast<std::uint16_t>(bx * 5 + cx);
          c.y = static_cast<std::uint16_t>(by * 5 + cy);
        }
  land_value_grid.assign(count, 0);
  district_grid.assign(count, kGridFree);
  digest = build_digest(economy);
}

bool CityBuilder::generate() {
  if (width < kMinSize || width > kMaxSize || height < kMinSize || height > kMaxSize) return false;

  start_layout();
  draw_variants_and_layout();
  lay_river(city.has_river != 0);
  copy_river_course();
  if (search_exhausted) return false;
  lay_rail(city.has_rail != 0);
  if (search_exhausted) return false;
  lay_avenues();
  if (search_exhausted) return false;
  build_border();
  place_centre();
  if (search_exhausted) return false;
  place_corner_sites();
  place_inner_sites();
  seed_districts();
  grow_districts();
  if (search_exhausted) return false;
  lay_parks();
  fill_remaining_blocks();
  stitch_avenues();
  place_civic_cells();
  return true;
}

void CityBuilder::draw_variants_and_layout() {
  for (Block& b : blocks) b.variant = static_cast<std::uint8_t>(layout_rng.next() & 3u);

  const std::uint32_t k = layout_rng.next() % 20u;
  city.layout = k == 0 ? 1 : (k == 1 ? 2 : 3);
  // Of 20 outcomes, 0 gives layout 1 with a river only, 1 gives layout 2 with a railway only, and
  // the other 18 give layout 3 with both.
  city.has_river = static_cast<std::uint8_t>(city.layout & 1);
  city.has_rail = static_cast<std::uint8_t>(k != 0 ? 1 : 0);
}

void CityBuilder::copy_river_course() {
  city.river_rows = river_rows;
  city.river_turns = river_turns;
  city.river_offsets = river_offsets;
}

}  // namespace vyr::core
