/*
 * Scans the block kinds column by column and stores where the dividing band starts and how far it
 * reaches, which side_of then turns into a side for a cell. A rebuild does the scan only when
 * built_from finds that the map, its stamp, its size or its river band has changed. The drift
 * check scans into a second index and compares the two, so it catches block kinds written without
 * a new stamp.
 */
#include "core/movement/city_divide.h"

#include "core/world/cell_map.h"

namespace vyr::core {
namespace {

// Stands in for blocks past the end of block_kind; it matches no kind tested in build, so such
// blocks never form a band.
constexpr std::int32_t kUnassigned = 58;

bool is_fallback_kind(std::int32_t k) { return k == 20 || k == 37 || k == 40; }

}  // namespace

CityDivide::CityDivide(const CellMap& map) { rebuild(map); }

bool CityDivide::built_from(const CellMap& map) const {
  return built_ != 0 && built_map_ == &map && built_stamp_ == map.block_kind_stamp.value() &&
         built_w_ == map.blocks_w && built_h_ == map.blocks_h && layout_a == map.river_band_top &&
         layout_b == map.river_band_bottom && has_band.size() == map.blocks_w && first_row.size() == map.blocks_w &&
         height.size() == map.blocks_w;
}

void CityDivide::rebuild(const CellMap& map) {
  if (built_from(map)) return;
  build(map);
  built_map_ = &map;
  built_stamp_ = map.block_kind_stamp.value();
  built_w_ = map.blocks_w;
  built_h_ = map.blocks_h;
  built_ = 1;
}

std::string CityDivide::drift(const CellMap& map) const {
  if (!built_from(map)) return "";
  CityDivide fresh;
  fresh.build(map);
  for (std::size_t c = 0; c < has_band.size(); ++c) {
    if (has_band[c] == fresh.has_band[c] && first_row[c] == fresh.first_row[c] && height[c] == fresh.height[c]) continue;
    return "divide column " + std::to_string(c) + ": kept band " + std::to_string(has_band[c]) + ", row " +
           std::to_string(first_row[c]) + ", height " + std::to_string(height[c]) + "; the block kinds give band " +
           std::to_string(fresh.has_band[c]) + ", row " + std::to_string(fresh.first_row[c]) + ", height " +
           std::to_string(fresh.height[c]);
  }
  return "";
}

void CityDivide::build(const CellMap& map) {
  has_band.assign(map.blocks_w, 0);
  // A column with neither band nor fallback keeps blocks_h as its row, which puts the whole map
  // height on side -1: with 40 block rows, side_of returns -1 for y below 201, and the last cell
  // row is 199.
  first_row.assign(map.blocks_w, static_cast<std::int32_t>(map.blocks_h));
  height.assign(map.blocks_w, 0);
  layout_a = map.river_band_top;
  layout_b = map.river_band_bottom;
  const std::uint32_t w = map.blocks_w;
  const std::uint32_t h = map.blocks_h;
  auto kind = [&](std::uint32_t c, std::uint32_t r) -> std::int32_t {
    const std::uint64_t i = static_cast<std::uint64_t>(r) * w + c;
    return i < map.block_kind.size() ? map.block_kind[i] : kUnassigned;
  };
  for (std::uint32_t c = 0; c < w; ++c) {
    std::int64_t band = -1;
    std::int64_t fallback = -1;
    for (std::uint32_t r = 0; r < h; ++r) {
      const std::int32_t k = kind(c, r);
      if (k == 21 || k == 22) {
        band = r;
        break;
      }
      if (fallback < 0 && is_fallback_kind(k)) fallback = r;
    }
    if (band >= 0) {
      // Kind 21 closes with 23, and 22 with 24. The search starts at row 0, so the closing block
      // may lie above the opening one and the height turn negative: 21 in row 10 and 23 in row 7
      // give -3. Without a closing block the height is 0.
      const std::int32_t closing = kind(c, static_cast<std::uint32_t>(band)) == 21 ? 23 : 24;
      std::int64_t end = band;
      for (std::uint32_t r = 0; r < h; ++r) {
        if (kind(c, r) == closing) {
          end = r;
          break;
        }
      }
      has_band[c] = 1;
      first_row[c] = static_cast<std::int32_t>(band);
      height[c] = static_cast<std::int32_t>(end - band);
    } else if (fallback >= 0) {
      first_row[c] = static_cast<std::int32_t>(fallback);
    }
  }
}

}  // namespace vyr::core
