// A week of the default city: gang members ride the gangs' cars, the train
// makes its runs, the trams shuttle and the pedestrians stroll; the street
// renderer draws the end of the week into the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "present/png.h"
#include "present/street/street_renderer.h"
#include "tests/present/street/street_fixture.h"
#include "tests/support/world/default_city.h"

namespace vyr::test::street {
namespace {

// Row in the high 16 bits, column in the low 16, so one comparison covers both: column 3, row 2
// gives 131075. Sub-cell offsets are left out, so a shift within a cell does not count as a move.
std::uint32_t packed(const core::Entity& e) { return static_cast<std::uint32_t>(e.y) << 16 | e.x; }

TEST(DefaultCityWeek, JourneysRailTramsAndPedestriansAllMove) {
  DefaultCity city = make_default_city();
  core::World& w = *city.world;
  const core::EntityStore& s = w.entities;
  ASSERT_GE(s.size(), 2400u);
  ASSERT_NE(w.rail.engine, 0);
  ASSERT_EQ(w.rail.rail_found, 1);
  ASSERT_FALSE(w.rail.trams.empty());
  ASSERT_GE(w.driving.gang_cars.size(), 150u);
  std::vector<std::uint32_t> start(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) start[i] = packed(s.entities[i]);

  int requested = 0;
  for (std::uint32_t t = 0; t < 24000; ++t) {
    // Ten batches, at ticks 0 to 18000; the ticks after the last one leave journeys under way time
    // to finish before the done count is checked.
    if (t % 2000 == 0 && t < 20000) requested += city.start_journeys(40, t);
    w.run_sim_tick(1);
  }

  const core::DrivingSystem& d = w.driving;
  EXPECT_GT(requested, 100);
  EXPECT_EQ(d.started, requested);
  // Integer half: 101 requests need at least 51 done. The abort counters are printed only on
  // failure.
  EXPECT_GT(d.done, requested / 2) << "aborted " << d.aborted << " causes " << d.abort_causes[0] << "/"
                                    << d.abort_causes[1] << "/" << d.abort_causes[2] << "/" << d.abort_causes[3]
                                    << "/" << d.abort_causes[4] << "/" << d.abort_causes[5];
  EXPECT_EQ(d.driverless_moves, 0);
  EXPECT_EQ(d.abort_causes[5], 0);
  std::size_t cars_moved = 0, pedestrians_moved = 0, trams_moved = 0, pedestrians = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const core::Entity& e = s.entities[i];
    // Compares only the first and last cell, so an entity that went out and came back counts as
    // unmoved.
    const bool moved = packed(e) != start[i];
    if (e.category == core::kCategoryVehicle && e.subtype == 13 && e.gang >= 0) cars_moved += moved;
    if (e.category == core::kCategoryVehicle && e.subtype == 8) trams_moved += moved;
    if (e.category == core::kCategoryPerson && e.subtype == 16) {
      ++pedestrians;
      pedestrians_moved += moved;
    }
  }
  EXPECT_GT(cars_moved, 50u);
  // Exact, unlike the bounds around it: a tram ending the run in its starting cell fails the test.
  EXPECT_EQ(trams_moved, w.rail.trams.size());
  EXPECT_GT(pedestrians_moved, pedestrians / 2);
  EXPECT_GE(w.rail.runs, 1u);

  // The picture: the city's cells as plain ground and one-storey buildings,
  // its persons and vehicles in the fixture's art.
  StreetArt art;
  core::CellMap view = ground_map(w.map->blocks_w, w.map->blocks_h);
  for (core::Cell& c : view.cells) {
    const core::Cell* real = w.map->cell_at(c.x, c.y);
    if (real != nullptr && real->kind != 0) make_building(c, 1, kGfxFloor);
  }
  // A copy, because the loop below overwrites animation, motion and facing, which the world's own
  // entities must keep.
  core::EntityStore shown = s;
  for (core::Entity& e : shown.entities) {
    e.frame = 0;
    e.frame_timer = 0;
    if (e.category == core::kCategoryPerson) {
      // The remainder keeps any tag within the fixture's person sets.
      e.motion = static_cast<std::uint16_t>(e.tag % kPersonSets);
      e.sprite_action = kAnimEight;
      e.facing = static_cast<std::uint8_t>(e.facing & 7);
    } else if (e.category == core::kCategoryVehicle) {
      e.motion = e.subtype >= 8 && e.subtype <= 10 ? kTrainGroup : kVehicleGroup;
      // Halving folds sixteen directions onto the eight drawn: 13 becomes 6, and 17 wraps to 0.
      e.facing = static_cast<std::uint8_t>((e.facing / 2) & 7);
    }
  }
  game::StreetRenderer r(&view, &art.tiles, &art.graphics);
  art.attach(r);
  r.entities = &shown;
  // Centred on the station, where the rail column meets a tram line and the
  // gangs' cars pass.
  const std::int32_t cx = w.rail.rail_column;
  // The station row counts in steps of five cells, and 2 picks the middle one: row 3 gives cell
  // 17. A negative row falls back to half the map's height.
  const std::int32_t cy = w.rail.station_row >= 0 ? w.rail.station_row * 5 + 2 : w.map->height_cells() / 2;
  game::Camera cam;
  // Isometric: the sum of column and row runs across, their difference down. Cell 10, 17 gives
  // 2592, 336.
  cam.x = static_cast<float>(96 * (cx + cy));
  cam.y = static_cast<float>(48 * (cy - cx));
  cam.set_zoom(0.25f);
  present::Framebuffer fb(1920, 1080);
  fb.clear(0xFF000000u);
  r.draw(fb, cam);
  int persons = 0;
  // Adds up pixels, not persons, and only in each set's colour for direction 0.
  for (int k = 0; k < kPersonSets; ++k) persons += count_colour(fb, colour(person_index(k, 0)));
  EXPECT_GT(persons, 0);
  const std::filesystem::path path = build_tests_folder() / "journeys_rail.png";
  ASSERT_TRUE(present::write_png(path.string(), fb.width, fb.height, fb.rgba_bytes(true)));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
}  // namespace vyr::test::street
