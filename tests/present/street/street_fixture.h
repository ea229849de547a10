#pragma once
// Synthetic street art and maps for the street renderer's tests and
// benchmark. Every bank is written with the art writers and read back with
// the readers, so the renderer sees exactly what a loaded install gives it.
// Every picture is a solid block of its own palette index, so a pixel tells
// which picture was drawn last there.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "data/art/damage_bank.h"
#include "data/art/furniture_bank.h"
#include "data/art/location_graphics.h"
#include "data/art/people_bank.h"
#include "data/art/spr_bank.h"
#include "data/art/tiles.h"
#include "present/street/street_renderer.h"
#include "synth/art/writers.h"

namespace vyr::test::street {

// Tiles (ids into locations.tyl) and their palette indices.
inline constexpr int kTileGround = 1;
inline constexpr int kTileWall = 2;
inline constexpr int kTileRoof = 3;
inline constexpr int kTileCut = 4;
inline constexpr int kTileHalf = 5;  // upper 16 rows transparent
inline constexpr int kTileTrack = 6;
inline constexpr int kTileOverlay = 7;
inline constexpr int kTileMarked = 8;
inline constexpr int kTileCount = 9;
// Palette indices of the tiles, apart from every sprite's (see below).
inline constexpr std::uint8_t tile_index(int tile) {
  constexpr std::uint8_t kIndex[kTileCount] = {0, 215, 250, 8, 12, 245, 225, 235, 4};
  return kIndex[tile];
}

// Location graphics.
inline constexpr int kGfxGround = 1;    // a 192 x 96 diamond's worth of ground tiles
inline constexpr int kGfxOneTile = 2;   // one tile, strip 0, row 0
inline constexpr int kGfxBuilding = 3;  // tall: walls under a roof row
inline constexpr int kGfxCut = 4;       // the cut-away picture
inline constexpr int kGfxSparse = 5;    // tall, only its top row of half tiles
inline constexpr int kGfxMarked = 6;    // ground whose turned layout differs
inline constexpr int kGfxFloor = 7;     // one storey: a diamond and a storey of wall
inline constexpr int kGraphicCount = 551;

// Furniture pictures (ids) and groups.
inline constexpr int kVehicleGroup = 1;   // layer 0: 8 directions x 2 frames
inline constexpr int kPropGroup = 2;      // layer 0 the prop, layer 1 its shadow
inline constexpr int kTrainGroup = 3;
inline constexpr int kMarkerGroup = 33;   // layer m: marker m, 6 frames
inline constexpr int kMarkers = 20;
inline constexpr int kPicVehicle = 0;     // + direction * 2 + frame
inline constexpr int kPicProp = 16;
inline constexpr int kPicPropShadow = 17;
inline constexpr int kPicTrain = 18;
inline constexpr int kPicMarker = 19;     // + marker * 6 + frame
inline constexpr int kFurniturePictures = kPicMarker + kMarkers * 6;
inline constexpr std::uint8_t furniture_index(int picture) { return static_cast<std::uint8_t>(67 + picture); }

// People: sprite set k, direction d uses picture 8k + d.
inline constexpr int kPersonSets = 4;
inline constexpr std::uint8_t person_index(int set, int direction) {
  return static_cast<std::uint8_t>(20 + set * 8 + direction);
}
inline constexpr int kAnimEight = 0;  // 8 directions
inline constexpr int kAnimFive = 1;   // 5 directions

inline constexpr int kBurningPictures = 14;
inline constexpr std::uint8_t burning_index(int k) { return static_cast<std::uint8_t>(52 + k); }
inline constexpr std::uint8_t kShadowIndex = 66;

inline std::uint32_t colour(std::uint8_t index) { return art::test_palette()[index]; }

inline art::PictureRecord solid_picture(std::int16_t w, std::int16_t h, std::uint8_t index, std::int16_t x_offset = 0,
                                        std::int16_t y_offset = 0) {
  art::PictureRecord p;
  p.width = w;
  p.height = h;
  p.x_offset = x_offset;
  p.y_offset = y_offset;
  p.anchor_width = w;
  p.anchor_height = h;
  p.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), index);
  return p;
}

struct StreetArt {
  assets::TileSet tiles;
  assets::LocationGraphics graphics;
  assets::FurnitureBank furniture;
  assets::PeopleBank people;
  assets::DamageBank damage;
  assets::SpriteBank shadows;
  std::vector<std::uint8_t> pavement_masks = std::vector<std::uint8_t>(94, 0);

  StreetArt() {
    const assets::PaletteColours palette = art::test_palette();

    art::LocationTileFile tf;
    for (int t = 0; t < kTileCount; ++t) {
      art::LocationTileFile::Tile tile;
      tile.indices.assign(1024, tile_index(t));
      if (t == kTileHalf) std::fill(tile.indices.begin(), tile.indices.begin() + 512, 0);
      tf.tiles.push_back(tile);
    }
    tiles = assets::load_location_tiles(tf.bytes(), palette);

    using Layout = art::LocationsFile::Layout;
    auto uniform = [](int strips, int length, int tile) {
      Layout l = Layout::filled(strips, length);
      for (auto& n : l.numbers) n = tile;
      return l;
    };
    art::LocationsFile lf;
    lf.graphics.resize(kGraphicCount);
    auto both = [&](int g, const Layout& l) {
      lf.graphics[static_cast<std::size_t>(g)].layouts[0] = l;
      lf.graphics[static_cast<std::size_t>(g)].layouts[1] = l;
    };
    both(kGfxGround, uniform(6, 3, kTileGround));
    both(kGfxOneTile, Layout{1, 2, {kTileWall}});
    Layout building = uniform(6, 10, kTileWall);
    {
      // The first tile of every strip (its top) is roof.
      std::size_t at = 0;
      for (int k = 0; k < 6; ++k) {
        building.numbers[at] = kTileRoof;
        at += k % 2 == 0 ? 9 : 10;
      }
    }
    both(kGfxBuilding, building);
    both(kGfxCut, uniform(6, 3, kTileCut));
    Layout sparse = uniform(6, 10, 0);
    {
      std::size_t at = 0;
      for (int k = 0; k < 6; ++k) {
        sparse.numbers[at] = kTileHalf;
        at += k % 2 == 0 ? 9 : 10;
      }
    }
    both(kGfxSparse, sparse);
    lf.graphics[kGfxMarked].layouts[0] = uniform(6, 3, kTileGround);
    lf.graphics[kGfxMarked].layouts[1] = uniform(6, 3, kTileMarked);
    Layout floor = uniform(6, 5, kTileWall);
    floor.numbers[0] = kTileRoof;
    both(kGfxFloor, floor);
    for (int g : {537, 538, 539}) both(g, uniform(2, 2, kTileOverlay));
    for (int g : {549, 550}) both(g, uniform(6, 3, kTileTrack));
    graphics = *assets::load_locations(lf.bytes());

    art::FurnitureFile ff;
    ff.groups.resize(kMarkerGroup + 1);
    auto& vehicle = ff.groups[kVehicleGroup].layers.emplace_back();
    for (int d = 0; d < 8; ++d) {
      art::FurnitureFile::Variant v;
      v.frames = {{static_cast<std::uint16_t>(kPicVehicle + d * 2)}, {static_cast<std::uint16_t>(kPicVehicle + d * 2 + 1)}};
      v.codes = {0, 0};
      vehicle.push_back(v);
    }
    ff.groups[kPropGroup].layers.push_back({art::FurnitureFile::Variant{{{kPicProp}}, {0}}});
    ff.groups[kPropGroup].layers.push_back({art::FurnitureFile::Variant{{{kPicPropShadow}}, {0}}});
    ff.groups[kTrainGroup].layers.push_back(
        std::vector<art::FurnitureFile::Variant>(8, art::FurnitureFile::Variant{{{kPicTrain}}, {0}}));
    for (int m = 0; m < kMarkers; ++m) {
      art::FurnitureFile::Variant v;
      for (int f = 0; f < 6; ++f) {
        v.frames.push_back({static_cast<std::uint16_t>(kPicMarker + m * 6 + f)});
        v.codes.push_back(0);
      }
      ff.groups[kMarkerGroup].layers.push_back({v});
    }
    for (int p = 0; p < kFurniturePictures; ++p) {
      if (p < kPicProp) {
        ff.pictures.push_back(solid_picture(24, 12, furniture_index(p)));
      } else if (p < kPicMarker) {
        ff.pictures.push_back(solid_picture(10, 20, furniture_index(p)));
      } else {
        // Marker m sits above the figure, 5 pixels further right per marker.
        const int m = (p - kPicMarker) / 6;
        ff.pictures.push_back(solid_picture(4, 3, furniture_index(p), static_cast<std::int16_t>(5 * m - 48), -24));
      }
    }
    furniture = *assets::load_furniture_bank(ff.bytes(), palette);

    art::PeopleFile pf;
    for (int k = 0; k < kPersonSets; ++k) {
      std::array<std::int8_t, 25> set;
      set.fill(-1);
      set[0] = static_cast<std::int8_t>(k);
      pf.sprite_sets.push_back(set);
      pf.part_bases[0].push_back(8 * k);
    }
    for (int dirs : {8, 5}) {
      std::vector<art::PeopleFile::Direction> anim;
      for (int d = 0; d < dirs; ++d)
        anim.push_back(art::PeopleFile::Direction{{art::PeopleFile::Frame{{static_cast<std::uint16_t>(d)}, {0}}}, {0}});
      pf.animations.push_back(anim);
    }
    for (int k = 0; k < kPersonSets; ++k)
      for (int d = 0; d < 8; ++d) pf.pictures.push_back(solid_picture(8, 16, person_index(k, d)));
    people = *assets::load_people_bank(pf.bytes(), palette);

    art::DamageFile df;
    std::vector<art::PictureRecord> flames;
    for (int k = 0; k < kBurningPictures; ++k) flames.push_back(solid_picture(16, 16, burning_index(k)));
    df.groups.push_back(flames);
    damage = *assets::load_damage_bank(df.bytes(), palette);

    art::SprFile sf;
    art::SprFrame shadow;
    shadow.w = 20;
    shadow.h = 6;
    shadow.pixels.assign(120, kShadowIndex);
    sf.frames.push_back(shadow);
    shadows = *assets::decode_spr_bank(sf.bytes(), palette);

    // Shape 1: pavement in the two quadrants of sub_x below 48.
    pavement_masks[1] = 0b0011;
  }

  void attach(game::StreetRenderer& r) const {
    r.furniture = &furniture;
    r.people = &people;
    r.damage = &damage;
    r.shadows = &shadows;
    r.pavement_masks = pavement_masks.data();
  }
};

// A map of bw x bh blocks whose cells are all plain ground (or bare).
inline core::CellMap ground_map(std::uint32_t bw, std::uint32_t bh, bool bare = false) {
  std::vector<core::Cell> cells;
  cells.reserve(static_cast<std::size_t>(bw) * bh * 25);
  for (std::uint32_t by = 0; by < bh; ++by)
    for (std::uint32_t bx = 0; bx < bw; ++bx)
      for (std::uint32_t k = 0; k < 25; ++k) {
        core::Cell c;
        c.x = static_cast<std::uint16_t>(bx * 5 + k % 5);
        c.y = static_cast<std::uint16_t>(by * 5 + k / 5);
        if (!bare) {
          c.layers = {kGfxGround};
          c.layer_levels = {0};
        }
        cells.push_back(c);
      }
  return core::CellMap(bw, bh, std::move(cells), {});
}

// A building of n layers (walls stacked under a roof) on a cell.
inline void make_building(core::Cell& c, int layers, std::uint16_t graphic = kGfxBuilding) {
  c.kind = 3;
  c.layers.assign(static_cast<std::size_t>(layers), graphic);
  c.layer_levels.clear();
  for (int i = 0; i < layers; ++i) c.layer_levels.push_back(static_cast<std::uint8_t>(i == 0 ? 0 : 2 * i));
  c.cut_upper = kGfxCut;
  c.cut_ground = kGfxCut;
}

// A street prop with its own shadow layer.
inline core::CellProp street_prop(std::uint8_t sub_x = 20, std::uint8_t sub_y = 70) {
  core::CellProp prop;
  prop.sprite = kPropGroup;
  prop.kind = 2;
  prop.sub_x = sub_x;
  prop.sub_y = sub_y;
  return prop;
}

// Buildings of one to four storeys on every block's inner cells, in turn
// the tall, the sparse (half-transparent tiles) and the one-storey graphic.
inline void build_inner_cells(core::CellMap& map) {
  int n = 0;
  for (core::Cell& c : map.cells) {
    const int px = c.x % 5;
    const int py = c.y % 5;
    if (px < 1 || px > 3 || py < 1 || py > 3) continue;
    ++n;
    make_building(c, 1 + n % 4, n % 5 == 0 ? kGfxSparse : n % 3 == 0 ? kGfxFloor : kGfxBuilding);
  }
}

inline core::Entity person(std::uint16_t c, std::uint16_t r, int set, std::uint8_t sub_x = 48, std::uint8_t sub_y = 48) {
  core::Entity e;
  e.category = core::kCategoryPerson;
  e.subtype = 12;
  e.x = c;
  e.y = r;
  e.sub_x = sub_x;
  e.sub_y = sub_y;
  e.motion = static_cast<std::uint16_t>(set);
  e.sprite_action = kAnimEight;
  return e;
}

inline core::Entity vehicle(std::uint16_t c, std::uint16_t r, std::uint8_t facing = 0) {
  core::Entity e;
  e.category = core::kCategoryVehicle;
  e.subtype = 13;
  e.x = c;
  e.y = r;
  e.sub_x = 48;
  e.sub_y = 48;
  e.motion = kVehicleGroup;
  e.facing = facing;
  return e;
}

// The folder of the running test program (build/tests), where pictures go.
inline std::filesystem::path build_tests_folder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return std::filesystem::temp_directory_path();
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path();
}

inline int count_colour(const present::Framebuffer& fb, std::uint32_t value) {
  int n = 0;
  for (std::uint32_t p : fb.pixels) n += p == value ? 1 : 0;
  return n;
}

}  // namespace vyr::test::street
