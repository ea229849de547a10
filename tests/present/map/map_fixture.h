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
#include "tests/support/art/palette_fixture.h"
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
