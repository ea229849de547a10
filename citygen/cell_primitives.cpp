// The few operations through which every block builder writes cells. All
// chance here comes from the detail generator.
#include "citygen/city_builder.h"
#include "core/world/cell_ops.h"
#include "core/world/location_table.h"

namespace vyr::core {


namespace {

// Tile of the inner block ground, and the fallback when place_location cannot resolve a location.
constexpr int kGroundGraphic = 54;

std::uint16_t u16(int v) { return static_cast<std::uint16_t>(v); }
// Keeps the low 8 bits only, so 256 becomes 0.
std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

}  // namespace

// The minimum of 4 cut entries also protects pick_cell_variants, which divides by the size less
// one and would divide by zero on a list of one.
bool CityBuilder::location_table_usable() const {
  return locations != nullptr && !locations->locations.empty() && !locations->styles.empty() &&
         locations->group_starts.size() >= 14 && locations->cut_upper.size() >= 4 &&
         locations->cut_ground.size() >= 4;
}

// A default cell in place: its coordinates stay, and the lists keep their
// storage so that rebuilding a block does not allocate again.
void CityBuilder::reset_cell(Cell& cell) {
  const std::uint16_t x = cell.x;
  const std::uint16_t y = cell.y;
  std::vector<std::uint16_t> layers = std::move(cell.layers);
  std::vector<std::uint8_t> levels = std::move(cell.layer_levels);
  std::vector<CellProp> props = std::move(cell.props);
  // The lists have to be moved out before this assignment, which would otherwise drop their
  // storage. They are emptied afterwards and handed back.
  cell = Cell{};
  layers.clear();
  levels.clear();
  props.clear();
  cell.layers = std::move(layers);
  cell.layer_levels = std::move(levels);
  cell.props = std::move(props);
  cell.x = x;
  cell.y = y;
}

void CityBuilder::reset_block_cell(int bx, int by, int cx, int cy, int graphic, int shape_code, int flags) {
  Cell& c = cell_of(bx, by, cx, cy);
  reset_cell(c);
  c.kind = 0;
  c.part_kind = 0;
  // The class is bit 1 of the flags: the ring's 3 gives 1, the inner ground's 0 gives 0.
  c.site_class = u8((flags >> 1) & 1);
  c.shape = u8(shape_code);
  c.road_flags = u8(flags);
  set_cell_tile(c, graphic);
}

// Leaves one layer at level 0 and records the graphic as the location too. With a usable table it
// also costs two detail draws, so adding or removing a call shifts every later draw.
void CityBuilder::set_cell_tile(Cell& cell, int graphic) {
  cell.layers.assign(1, u16(graphic));
  cell.layer_levels.assign(1, 0);
  cell.location = u16(graphic);
  pick_cell_variants(cell);
}

void CityBuilder::pick_cell_variants(Cell& cell) {
  if (!location_table_usable()) return;
  const auto& upper = locations->cut_upper;
  const auto& ground = locations->cut_ground;
  std::uint32_t r = detail_rng.next();
  // Entry 0 is never picked: with 4 entries, r % 3 is 0 to 2 and the index 1 to 3.
  cell.cut_upper = static_cast<std::uint16_t>(upper[1 + r % (upper.size() - 1)]);
  r = detail_rng.next();
  cell.cut_ground = static_cast<std::uint16_t>(ground[1 + r % (ground.size() - 1)]);
}

// Finds the location at the group's start plus the offset, then stacks its graphic, the floors, an
// optional extra and a roof, from a randomly drawn style. A flip of 0 means no extra, 2 lets a
// draw decide, and other values ask for one if the style has any.
void CityBuilder::place_location(Cell& cell, int group, int offset, int floors, int flip) {
  if (!location_table_usable() || group < 0 || static_cast<std::size_t>(group) >= locations->group_starts.size()) {
    set_cell_tile(cell, kGroundGraphic);
    return;
  }
  // Added in 64 bits so that a large offset cannot overflow before the range check. A start of 40
  // and an offset of 3 give location 43.
  const std::int64_t loc = static_cast<std::int64_t>(offset) + locations->group_starts[static_cast<std::size_t>(group)];
  if (loc < 0 || loc >= static_cast<std::int64_t>(locations->locations.size())) {
    set_cell_tile(cell, kGroundGraphic);
    return;
  }
  const LocationTable::Location& place = locations->locations[static_cast<std::size_t>(loc)];
  cell.location = u16(static_cast<int>(loc));
  pick_cell_variants(cell);
  if (flip == 2) flip = static_cast<int>(detail_rng.next() & 1u);

  auto single_layer = [&] {
    cell.layers.assign(1, place.graphic);
    cell.layer_levels.assign(1, 0);
  };
  // Must return before the draw below, whose remainder by an empty list's size would divide by
  // zero.
  if (place.style_ids.empty()) {
    single_layer();
    return;
  }
  const std::size_t style_index = place.style_ids[detail_rng.next() % place.style_ids.size()];
  if (style_index >= locations->styles.size()) {
    single_layer();
    return;
  }
  const LocationTable::Style& style = locations->styles[style_index];
  const bool extra = flip != 0 && !style.extras.empty();

  cell.layers.clear();
  cell.layers.push_back(place.graphic);
  for (int f = 0; f < floors; ++f) {
    // A style without floors repeats the base graphic and takes no draw.
    if (style.floors.empty())
      cell.layers.push_back(place.graphic);
    else
      cell.layers.push_back(static_cast<std::uint16_t>(style.floors[detail_rng.next() % style.floors.size()]));
  }
  if (extra)
    cell.layers.push_back(static_cast<std::uint16_t>(style.extras[detail_rng.next() % style.extras.size()]));
  if (!style.roofs.empty())
    cell.layers.push_back(static_cast<std::uint16_t>(style.roofs[detail_rng.next() % style.roofs.size()]));

  auto& steps = cell.layer_levels;
  steps.clear();
  for (std::size_t i = 0; i < cell.layers.size(); ++i) steps.push_back(u8(static_cast<int>(2 * i)));
  // With an extra, the last layer sits one step above the one before it, not two. Base, two
  // floors, extra and roof get 0, 2, 4, 6, 7; without a roof the extra is last, giving 0, 2, 4, 5.
  if (extra && steps.size() >= 2) steps.back() = u8(steps[steps.size() - 2] + 1);
}

void CityBuilder::add_prop(int bx, int by, int cx, int cy, int kind, int sprite) {
  // Both draws are separate statements to fix their order. Each position falls in 16 to 79.
  const std::uint32_t r1 = detail_rng.next();
  const std::uint32_t r2 = detail_rng.next();
  Prop p;
  p.sprite = u16(sprite);
  p.kind = u8(kind);
  p.sub_x = u8(16 + static_cast<int>(r1 & 63u));
  p.sub_y = u8(16 + static_cast<int>(r2 & 63u));
  cell_of(bx, by, cx, cy).props.push_back(p);
}

// Writes the 16 outer cells of the 5 by 5 block, using each piece number as both graphic and
// shape. The order of the calls is part of the result, since each cell draws its variants.
void CityBuilder::build_block_ring(int bx, int by) {
  auto piece = [&](int cx, int cy, int g) { reset_block_cell(bx, by, cx, cy, g, g, 3); };
  for (int i = 1; i <= 3; ++i) {
    piece(i, 0, 3);
    piece(i, 4, 2);
  }
  for (int j = 1; j <= 3; ++j) {
    piece(0, j, 1);
    piece(4, j, 0);
  }
  piece(0, 0, 5);
  piece(4, 0, 4);
  piece(0, 4, 6);
  piece(4, 4, 7);
  // The draw is made whether or not the prop appears, a chance of one in four. A prop that does
  // appear takes two more draws.
  if ((detail_rng.next() & 3u) == 0) add_prop(bx, by, 0, 0, 2, 29);
  if ((detail_rng.next() & 3u) == 0) add_prop(bx, by, 4, 4, 2, 29);
}

void CityBuilder::fill_block_ground(int bx, int by) {
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) reset_block_cell(bx, by, cx, cy, kGroundGraphic, kGroundGraphic, 0);
}

// A fresh cell of one kind: the centre, the two civic kinds and the lot cells
// differ only in their kind, level and tile.
Cell& CityBuilder::stamp_cell(int bx, int by, int cx, int cy, int kind, int cell_level) {
  Cell& c = cell_of(bx, by, cx, cy);
  reset_cell(c);
  c.kind = u8(kind);
  c.part_kind = u8(kind);
  c.site_class = u8(cell_level);
  return c;
}

void CityBuilder::make_centre_cell(int bx, int by, int cx, int cy) {
  set_cell_tile(stamp_cell(bx, by, cx, cy, 1, 2), 307);
}

void CityBuilder::make_civic6_cell(int bx, int by, int cx, int cy) {
  set_cell_tile(stamp_cell(bx, by, cx, cy, 6, 13), 245);
}

// Sets no tile, as make_lot_cell does not either: the layers stay empty and no draw is taken.
void CityBuilder::make_civic7_cell(int bx, int by, int cx, int cy) { stamp_cell(bx, by, cx, cy, 7, 6); }

void CityBuilder::make_lot_cell(int bx, int by, int cx, int cy) { stamp_cell(bx, by, cx, cy, 8, 7); }

void CityBuilder::make_part_cell(int bx, int by, int cx, int cy, int ax, int ay, int kind) {
  Cell& c = cell_of(bx, by, cx, cy);
  reset_cell(c);
  c.kind = u8(kind);
  // Passes map coordinates of cell (ax, ay) in the same block: block 7 and cell 2 give 37.
  make_building_part(c, u16(bx * 5 + ax), u16(by * 5 + ay));
  c.business_row = 128;
}

}  // namespace vyr::core
