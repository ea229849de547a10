#pragma once
// Synthetic art and maps for the City Plan and Rooftop tests: every picture
// is flat-coloured with its own index in the red byte, so a pixel tells
// which tile, icon or palette entry was drawn.
#include <cstdint>
#include <vector>

#include "data/art/colour.h"
#include "data/art/image.h"
#include "data/art/location_graphics.h"
#include "data/art/palette.h"
#include "data/art/sprite.h"
#include "present/framebuffer.h"
#include "present/map/map_view.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::test::map {

// Green bytes of the synthetic pictures, one per picture set.
inline constexpr std::uint8_t kMapTileGreen = 201;
inline constexpr std::uint8_t kOverlayGreen = 202;
inline constexpr std::uint8_t kBorderGreen = 203;
inline constexpr std::uint8_t kIconGreen = 204;
inline constexpr std::uint8_t kRoofGreen = 205;
inline constexpr std::uint8_t kDotGreen = 206;
inline constexpr std::uint8_t kVehicleGreen = 207;

inline assets::Image flat_image(int w, int h, std::uint32_t value) {
  assets::Image img;
  img.w = w;
  img.h = h;
  img.pixels.assign(static_cast<std::size_t>(w) * h, value);
  return img;
}

inline assets::Sprite flat_sprite(int w, int h, std::uint32_t value, int ox = 0, int oy = 0) {
  assets::Sprite s;
  s.w = w;
  s.h = h;
  s.x = ox;
  s.y = oy;
  s.pixels.assign(static_cast<std::size_t>(w) * h, value);
  return s;
}

// Tiles whose pixels carry alpha 0, so a copy that makes them opaque is
// told apart from one that skips them.
inline assets::TileSet tile_set(int count, int side, std::uint8_t green) {
  assets::TileSet t;
  for (int k = 0; k < count; ++k) t.push_back(flat_image(side, side, assets::rgba(static_cast<std::uint8_t>(k), green, 1, 0)));
  return t;
}

// Overlay tiles: transparent but for their top-left pixel.
inline assets::TileSet overlay_set(int count, int side, std::uint8_t green = kOverlayGreen) {
  assets::TileSet t = tile_set(count, side, green);
  for (auto& img : t) img.pixels[0] |= assets::kAlphaMask;
  return t;
}

inline assets::SpriteBank bank(int count, int side, std::uint8_t green, int ox = 0, int oy = 0) {
  assets::SpriteBank b;
  for (int k = 0; k < count; ++k)
    b.push_back(flat_sprite(side, side, assets::rgba(static_cast<std::uint8_t>(k), green, 2, 255), ox, oy));
  return b;
}

inline assets::Palette palette() {
  assets::Palette p;
  p.colours = test::art::test_palette();
  p.valid = true;
  return p;
}

// The palette entry a drawn pixel shows, -1 when it is no palette colour.
inline int palette_index(std::uint32_t px) {
  const auto r = assets::red_of(px);
  if (assets::green_of(px) != 255 - r || assets::blue_of(px) != static_cast<std::uint8_t>(r * 7) ||
      assets::alpha_of(px) != 255)
    return -1;
  return r;
}
// The index of a drawn picture of the set with this green byte, else -1.
inline int picture_index(std::uint32_t px, std::uint8_t green) {
  return assets::green_of(px) == green && assets::alpha_of(px) == 255 ? assets::red_of(px) : -1;
}

inline std::uint32_t at(const present::Framebuffer& fb, int x, int y) {
  return fb.pixels[static_cast<std::size_t>(y) * fb.width + x];
}

// Everything a City Plan draw needs, over a blank map.
struct PlanFixture {
  core::CellMap map;
  assets::TileSet map_tiles = tile_set(72, 32, kMapTileGreen);
  assets::TileSet overlay = overlay_set(72, 32);
  assets::TileSet borders = tile_set(8, 32, kBorderGreen);
  assets::SpriteBank icons = bank(40, 2, kIconGreen, 1, 1);
  assets::Palette pal = palette();

  explicit PlanFixture(std::uint32_t w = 2, std::uint32_t h = 1, std::int32_t kind = 5)
      : map(blank_map(w, h, std::vector<std::int32_t>(static_cast<std::size_t>(w) * h, kind))) {}

  game::ui::CityPlanArt art() const { return {&map, &map_tiles, &overlay, &borders, &icons, &pal}; }
};

// Everything a Rooftop draw needs: every cell has one layer of graphic 1,
// whose roof number is 3 (tiles 6 and 7); graphics 549 and 550 are the
// railway's, with roofs 4 and 5.
struct RoofFixture {
  core::CellMap map;
  assets::TileSet roofs = overlay_set(40, 20, kRoofGreen);
  assets::TileSet borders = tile_set(8, 20, kBorderGreen);
  assets::LocationGraphics locations;
  assets::SpriteBank dots = bank(40, 1, kDotGreen);
  assets::SpriteBank icons = bank(40, 1, kIconGreen);
  assets::SpriteBank vehicles = bank(120, 1, kVehicleGreen);
  assets::Palette pal = palette();

  explicit RoofFixture(std::uint32_t w = 2, std::uint32_t h = 2) : map(blank_map(w, h)) {
    locations.graphics.resize(551);
    locations.graphics[1].roof = 3;
    locations.graphics[549].roof = 4;
    locations.graphics[550].roof = 5;
    for (auto& c : map.cells) c.layers = {1};
  }

  game::ui::RooftopArt art() const { return {&map, &roofs, &borders, &locations, &dots, &icons, &vehicles, &pal}; }
  core::Cell& cell(std::uint32_t x, std::uint32_t y) { return *map.cell_at(x, y); }
};

}  // namespace vyr::test::map

namespace vyr::test::map {

// A 40 x 32 city for the pictures and the benchmark: blocks of many kinds,
// buildings held by four gangs in four corners (with their outlines), a
// railway in block column 1, shades of every kind and `people` persons and
// vehicles spread over the streets by a fixed sequence.
struct SyntheticCity {
  PlanFixture plan{40, 32};
  RoofFixture roof{40, 32};
  std::vector<core::Entity> entities;
  std::vector<core::GangRecord> gangs = std::vector<core::GangRecord>(4);

  explicit SyntheticCity(int people = 2400) {
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t n) {
      state = state * 1103515245u + 12345u;
      return (state >> 16) % n;
    };
    for (core::CellMap* m : {&plan.map, &roof.map}) {
      core::CellMap& map = *m;
      for (std::size_t b = 0; b < map.block_count(); ++b) map.block_kind[b] = static_cast<std::int32_t>((b * 7) % 58);
      map.note_block_kind_change();
      map.block_values.assign(map.block_count(), 0);
      map.block_status.assign(map.block_count(), core::GangBytes{});
      for (std::size_t b = 0; b < map.block_count(); b += 3) map.block_values[b] = (static_cast<std::int32_t>(b % 8) << 21) | 1;
      for (auto& layer : map.territory_outline) layer.assign(map.block_count(), 0);
      for (core::Cell& c : map.cells) {
        const std::uint32_t bx = c.x / 5, by = c.y / 5, ix = c.x % 5, iy = c.y % 5;
        const bool street = ix == 0 || iy == 0;
        c.layers = {static_cast<std::uint16_t>(street ? 1 : 2 + (bx + by) % 3)};
        c.level = static_cast<std::uint8_t>((bx * 9 + by * 5) % 256);
        if (street) continue;
        c.kind = (ix == 2 && iy == 2) ? ((bx + by) % 5 == 0 ? 2 : 8) : 3;
        c.sub_kind = static_cast<std::uint8_t>((bx + by) % 14);
        c.business_row = static_cast<std::uint8_t>((bx * 3 + by) % 6);
        const int gang = bx < 20 ? (by < 16 ? 0 : 1) : (by < 16 ? 2 : 3);
        if ((bx + by) % 4 != 0) {
          c.owner_gang = static_cast<std::int8_t>(gang);
          c.known_mask = static_cast<std::uint8_t>(1u << gang);
        }
        if ((c.x * 7 + c.y) % 23 == 0) c.flags = 0x2;
      }
      for (std::uint32_t by = 0; by < map.blocks_h; ++by)
        for (std::uint32_t bx = 0; bx < map.blocks_w; ++bx) {
          const std::size_t b = by * map.blocks_w + bx;
          const int gang = bx < 20 ? (by < 16 ? 0 : 1) : (by < 16 ? 2 : 3);
          std::uint8_t bits = 0;
          if (by == 0 || by == 16) bits |= 0x1;
          if (by == 15 || by == 31) bits |= 0x2;
          if (bx == 0 || bx == 20) bits |= 0x4;
          if (bx == 19 || bx == 39) bits |= 0x8;
          map.territory_outline[static_cast<std::size_t>(gang)][b] = bits;
        }
      for (std::uint32_t y = 0; y < map.height_cells(); ++y) map.cell_at(7, y)->rail_marker = y % 9 == 0 ? 0 : 1;
    }
    for (int k = 0; k < people; ++k) {
      core::Entity e;
      const bool vehicle = k % 6 == 0;
      e.category = vehicle ? core::kCategoryVehicle : core::kCategoryPerson;
      e.subtype = static_cast<std::uint8_t>(vehicle ? (k % 12 == 0 ? 8 : 12) : 16 + next(21));
      e.gang = static_cast<std::int32_t>(next(5)) - 1;
      e.x = static_cast<std::uint16_t>(5 * next(40) + (k % 2 == 0 ? 0 : next(5)));
      e.y = static_cast<std::uint16_t>(5 * next(32) + (k % 2 == 0 ? next(5) : 0));
      e.sub_x = static_cast<std::uint8_t>(next(96));
      e.sub_y = static_cast<std::uint8_t>(next(96));
      e.facing = static_cast<std::uint8_t>(next(16));
      e.motion = static_cast<std::uint16_t>(16 + next(4));
      e.known_by = static_cast<std::uint8_t>(next(16));
      entities.push_back(e);
    }
    for (int k = 0; k < 6; ++k) {
      core::Entity wagon;
      wagon.category = core::kCategoryVehicle;
      wagon.subtype = k == 0 ? 10 : 9;
      wagon.x = 7;
      wagon.y = static_cast<std::uint16_t>(40 + k);
      entities.push_back(wagon);
    }
    roof.locations.graphics[2].roof = 6;
    roof.locations.graphics[3].roof = 8;
    roof.locations.graphics[4].roof = 10;
  }
};

}  // namespace vyr::test::map
