// A street with a burning building, a bombed ruin with rubble on its roads
// and a fire record on the street, all left by the fire list and drawn by
// the street renderer into the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/orders/fire_list.h"
#include "core/world/rng.h"
#include "present/png.h"
#include "present/street/street_records.h"
#include "present/street/street_renderer.h"
#include "tests/present/street/street_fixture.h"

namespace vyr::test::street {
namespace {

core::LocationTable::RuinRow filled(std::int16_t graphic) {
  core::LocationTable::RuinRow row;
  row.fill(graphic);
  return row;
}

TEST(FireRender, ABurningBuildingAndARuinWithTheirDecals) {
  core::CellMap map = ground_map(2, 2);
  core::Cell& burning = *map.cell_at(7, 2);
  core::Cell& ruin = *map.cell_at(2, 2);
  for (core::Cell* c : {&burning, &ruin}) {
    make_building(*c, 3);
    c->kind = 1;  // lots, which take damage without economy rows
  }
  core::LocationTable table;
  table.locations.resize(1);
  table.ruin_ground = {filled(kGfxCut)};
  table.ruin_upper = {filled(kGfxFloor)};
  table.ruin_extra = {filled(kGfxFloor)};

  core::FireList fire;
  fire.attached_locations = &table;
  core::EntityStore store;
  core::DefaultRng rng(11);
  core::ImpactEnv env;
  env.map = &map;
  env.entities = &store;
  fire.start_fire(env, 7, 2, 2, 0, &rng);
  fire.start_fire(env, 2, 2, 1, 0, &rng);
  for (int t = 0; t < 40; ++t) {
    env.parity = t % 2 == 1;
    fire.tick(env, &rng, 1);
  }
  ASSERT_EQ(burning.fire_damage_stage, 2);
  ASSERT_EQ(ruin.damage_class(), 3);
  ASSERT_EQ(ruin.layers[0], kGfxCut);
  ASSERT_EQ(map.cell_at(3, 2)->props.size(), 1u);  // rubble on the road east of the ruin
  // A standing fire record on the street, drawn with the fixture's prop
  // picture.
  core::spawn_cell_effect(fire, 3, 5, 2, 0, &rng);
  fire.records.back().sprite_set = kPropGroup;

  StreetArt art;
  game::StreetRenderer r(&map, &art.tiles, &art.graphics);
  art.attach(r);
  r.fire_list = &fire;
  r.block_cache = false;
  game::Camera cam;
  cam.x = static_cast<float>(96 * (5 + 2));
  cam.y = static_cast<float>(48 * (2 - 5));
  cam.set_zoom(1.0f);
  present::Framebuffer fb(1280, 720);
  fb.clear(0xFF000000u);
  r.draw(fb, cam);

  int flames = 0;
  for (int k = 4; k <= 9; ++k) flames += count_colour(fb, colour(burning_index(k)));
  EXPECT_GT(flames, 0);  // the burnt stage's decals
  EXPECT_GT(count_colour(fb, colour(tile_index(kTileCut))), 0);  // the ruin's ground
  EXPECT_GT(count_colour(fb, colour(furniture_index(kPicProp))), 0);  // the fire record
  const std::filesystem::path path = build_tests_folder() / "fire_render.png";
  ASSERT_TRUE(present::write_png(path.string(), fb.width, fb.height, fb.rgba_bytes(true)));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
}  // namespace vyr::test::street
