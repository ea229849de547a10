/*
 * Checks what the street renderer puts on screen by counting pixels: pictures are told apart by
 * the colour that belongs to their index. Each test builds a Scene, which ties map, art, entity
 * store, renderer and camera together with cell (2, 2) in view, then adds entities, cells or props
 * and either draws the whole view or calls one renderer method directly. Entities are numbered
 * from 1 in the order they are appended, and the selection and a car's occupant refer to those
 * numbers. The selection pulse is state kept in the renderer, so the number of draws before a
 * check matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "present/street/street_renderer.h"
#include "tests/present/street/street_fixture.h"

namespace vyr::game {
namespace {

using namespace vyr::test::street;
using present::Framebuffer;

constexpr std::uint32_t kBlack = 0xFF000000u;

// Six pictures lie in a row for one marker, one per pulse frame: marker 9 at frame 2 is kPicMarker
// + 56.
std::uint32_t marker_colour(int marker, int frame) { return colour(furniture_index(kPicMarker + marker * 6 + frame)); }

// Looks for one pulse frame only, so a selected unit's marker is found just on the draw that uses
// that frame. The default 0 fits the first draw after a selection.
std::set<int> markers_shown(const Framebuffer& fb, int frame = 0) {
  std::set<int> shown;
  for (int m = 0; m < kMarkers; ++m)
    if (count_colour(fb, marker_colour(m, frame)) > 0) shown.insert(m);
  return shown;
}

// The renderer is given the addresses of map and art, so both are declared before r and exist by
// the time it is built.
struct Scene {
  StreetArt art;
  core::CellMap map = ground_map(1, 1);
  core::EntityStore store;
  StreetRenderer r{&map, &art.tiles, &art.graphics};
  Camera cam;
  Framebuffer fb{320, 240};

  Scene() {
    art.attach(r);
    r.entities = &store;
    const ScreenPoint o = iso_cell_origin(2, 2);
    cam.x = o.x;
    cam.y = o.y;
  }
  void draw() {
    // Without the clear, pixels of an earlier draw would still be counted: a marker that has since
    // changed would show up beside the new one.
    fb.clear(kBlack);
    r.draw(fb, cam);
  }
};

TEST(StreetSprites, SelectionPulseCyclesAndRestarts) {
  Scene s;
  s.r.set_selection({7, 3});
  std::vector<int> frames;
  for (int i = 0; i < 12; ++i) frames.push_back(s.r.selection_pulse(7));
  // One step per call, up to 5 and down again: ten calls make a round, so the eleventh gives 0 and
  // the twelfth 1.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1}));
  // Unit 3 has a phase of its own, which the twelve calls for unit 7 have not moved.
  EXPECT_EQ(s.r.selection_pulse(3), 0);
  EXPECT_EQ(s.r.selection_pulse(3), 1);
  // Staying selected keeps the phase; a deselected unit starts again.
  s.r.set_selection({3});
  EXPECT_EQ(s.r.selection_pulse(3), 2);
  EXPECT_TRUE(s.r.is_selected(3));
  EXPECT_FALSE(s.r.is_selected(7));
  s.r.set_selection({7, 3});
  // Unit 7 had stopped at 1, so carrying on would give 2.
  EXPECT_EQ(s.r.selection_pulse(7), 0);
}

// With colour slot 3 a plain gang member shows marker 3, and selecting him moves that six on to 9.
// Arrest adds 10 and a highlight adds 11 beside it. A rival's marker needs known_by to be set, and
// with player_gang 4 even a known rival has none. Subtype 19 shows 4 in place of the gang's slot.
TEST(StreetSprites, PersonMarkers) {
  struct Case {
    const char* name;
    int player_gang;
    int gang;
    std::uint8_t subtype;
    bool arrested, selected, highlighted, known;
    std::set<int> expect;
  };
  // Gang 1 has colour slot 3.
  const Case cases[] = {
      {"own", 1, 1, 12, false, false, false, false, {3}},
      {"own selected", 1, 1, 12, false, true, false, false, {9}},
      {"own arrested and selected", 1, 1, 12, true, true, false, false, {10, 9}},
      {"own highlighted", 1, 1, 12, false, false, true, false, {11, 3}},
      {"rival known", 0, 1, 12, false, false, false, true, {3}},
      {"rival unknown", 0, 1, 12, false, false, false, false, {}},
      {"no human gang", 4, 1, 12, false, false, false, true, {}},
      {"agent", 1, 1, 19, false, false, false, false, {4}},
      {"gangless", 1, -1, 12, false, false, false, false, {}},
  };
  for (const Case& k : cases) {
    // A fresh store for each case gives the person id 1, the id that the selection and the
    // highlight below name.
    Scene s;
    s.r.gang_colour[1] = 3;
    s.r.player_gang = k.player_gang;
    core::Entity e = person(2, 2, 0);
    e.gang = k.gang;
    e.subtype = k.subtype;
    e.in_prison = k.arrested ? 1 : 0;
    e.known_by = k.known ? 1 : 0;
    s.store.append(e);
    if (k.selected) s.r.set_selection({1});
    if (k.highlighted) s.r.highlighted = {1};
    s.draw();
    EXPECT_EQ(markers_shown(s.fb), k.expect) << k.name;
    // The figure itself must be on screen even where no marker is expected, or an empty marker set
    // would prove nothing.
    EXPECT_GT(count_colour(s.fb, colour(person_index(0, 0))), 0) << k.name;
  }
}

TEST(StreetSprites, SelectedMarkerPulsesFrameByFrame) {
  Scene s;
  core::Entity e = person(2, 2, 0);
  e.gang = 0;
  s.store.append(e);
  s.r.set_selection({1});
  // A draw moves the pulse on by exactly one step, so four draws in a row show frames 0 to 3.
  for (int f : {0, 1, 2, 3}) {
    s.draw();
    EXPECT_GT(count_colour(s.fb, marker_colour(6, f)), 0) << f;
  }
}

TEST(StreetSprites, VehicleMarkersFollowTheDriver) {
  Scene s;
  core::Entity driver = person(0, 0, 0);
  driver.gang = 0;
  driver.in_vehicle = 1;  // not drawn himself
  s.store.append(driver);
  core::Entity car = vehicle(2, 2);
  // The driver was appended first and so has id 1; the car is entity 2.
  car.occupant = 1;
  s.store.append(car);
  s.draw();
  EXPECT_EQ(markers_shown(s.fb), std::set<int>{12});
  // Selecting the driver's id, not the car's, is what turns the car's marker from 12 into 16.
  s.r.set_selection({1});
  s.draw();
  EXPECT_EQ(markers_shown(s.fb), std::set<int>{16});
}

TEST(StreetSprites, FacingsAndTurnedDirections) {
  struct Case {
    std::uint8_t anim;
    std::uint8_t facing;
    bool turned;
    int direction;
  };
  // A facing outside the animation's range falls to direction 0 and does not wrap: 9 of eight and
  // 7 of five both give 0. The turned camera adds half a circle to the eight-way kind, so 1
  // becomes 5 and 6 becomes 10 - 8 = 2, but leaves facing 1 of the five-way kind alone.
  for (const Case& k : {Case{kAnimEight, 3, false, 3}, Case{kAnimEight, 9, false, 0}, Case{kAnimEight, 1, true, 5},
                        Case{kAnimEight, 6, true, 2}, Case{kAnimFive, 1, true, 1}, Case{kAnimFive, 7, false, 0}}) {
    Scene s;
    core::Entity e = person(2, 2, 2);
    e.facing = k.facing;
    e.sprite_action = k.anim;
    s.store.append(e);
    s.cam.mirrored = k.turned;
    if (k.turned) {
      const ScreenPoint o = iso_cell_origin(2, 2);
      // The turned camera that shows cell (2, 2) at the centre.
      s.cam.x = 5 * 2 * 96 - o.x;
      s.cam.y = -98 - o.y;
    }
    s.draw();
    // The full 8 * 16 pixels are asked for, so a clipped figure fails as well as a wrong
    // direction.
    EXPECT_EQ(count_colour(s.fb, colour(person_index(2, k.direction))), 8 * 16)
        << int(k.anim) << " " << int(k.facing) << " " << k.turned;
  }
}

TEST(StreetSprites, VehicleFrameBeyondItsDirectionIsNotDrawn) {
  Scene s;
  core::Entity car = vehicle(2, 2, 3);
  car.frame = 1;
  EXPECT_TRUE(s.r.draw_vehicle(s.fb, s.cam, car, false));
  // Frame 1 is the last this direction has; 2 is the first past the end.
  car.frame = 2;
  EXPECT_FALSE(s.r.draw_vehicle(s.fb, s.cam, car, false));
  // Back to a low frame, so that the unknown motion group is the only reason left for the refusal.
  car.frame = 0;
  car.motion = 200;  // no such group
  EXPECT_FALSE(s.r.draw_vehicle(s.fb, s.cam, car, false));
  s.r.furniture = nullptr;
  // The valid group returns for the same reason: now only the missing graphics can make the draw
  // fail.
  car.motion = kVehicleGroup;
  EXPECT_FALSE(s.r.draw_vehicle(s.fb, s.cam, car, false));
}

TEST(StreetSprites, KerbDropOffThePavement) {
  Scene s;
  core::Cell& cell = *s.map.cell_at(2, 2);
  cell.shape = 1;  // pavement where sub_x < 48
  // Puts one person alone in the store, draws, and scans from the top for the first row holding
  // the figure's colour; -1 means it was not drawn.
  auto top_row = [&](std::uint8_t sub_x) {
    s.store.entities.clear();
    s.store.append(person(2, 2, 0, sub_x, 48));
    s.draw();
    for (int y = 0; y < s.fb.height; ++y)
      for (int x = 0; x < s.fb.width; ++x)
        if (s.fb.pixels[static_cast<std::size_t>(y * s.fb.width + x)] == colour(person_index(0, 0))) return y;
    return -1;
  };
  EXPECT_EQ(s.r.kerb_drop(person(2, 2, 0, 20, 48)), 0);
  EXPECT_EQ(s.r.kerb_drop(person(2, 2, 0, 70, 48)), 3);
  EXPECT_EQ(s.r.kerb_drop(person(3, 3, 0, 20, 48)), 3);  // a cell of shape 255
  // sub_x 20 -> 70 moves the figure 25 up (half of 50) and 3 down.
  EXPECT_EQ(top_row(70) - top_row(20), -25 + 3);
  // The same person had a drop of 3 just above. Without masks nobody is taken to be off the
  // pavement.
  s.r.pavement_masks = nullptr;
  EXPECT_EQ(s.r.kerb_drop(person(3, 3, 0, 20, 48)), 0);
}

TEST(StreetSprites, BurningBuildingsFlickerOutOfStep) {
  Scene s;
  // Draws a single burning cell with the camera on it and returns the number of the first burning
  // picture found, or -1 for none.
  auto picture = [&](int c, int r, std::uint8_t state) {
    s.fb.clear(kBlack);
    core::Cell& cell = *s.map.cell_at(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r));
    cell.fire_damage_stage = state;
    const ScreenPoint o = iso_cell_origin(c, r);
    s.cam.x = o.x;
    s.cam.y = o.y;
    s.r.draw_burning(s.fb, s.cam, cell, 3 * (c + r), 0, false);
    for (int k = 0; k < kBurningPictures; ++k)
      if (count_colour(s.fb, colour(burning_index(k))) > 0) return k;
    return -1;
  };
  // Stage 0: pictures 4..9 by (13 r + 7 c + ticks / 6) mod 6.
  EXPECT_EQ(picture(1, 1, 0), 4 + 20 % 6);
  // 13 + 14 = 27 leaves 3, so picture 7, where cell (1, 1) with 20 shows picture 6 at the same
  // tick.
  EXPECT_EQ(picture(2, 1, 0), 4 + 27 % 6);
  EXPECT_EQ(picture(1, 2, 0), 4 + 33 % 6);
  s.r.ticks = 6;
  EXPECT_EQ(picture(1, 1, 0), 4 + 21 % 6);
  // Six ticks raise the sum for cell (1, 1) from 20 to 21. Stage 1 takes it mod 4 from picture 0,
  // giving 1; stage 3 takes it mod 6 from picture 8, giving 11.
  EXPECT_EQ(picture(1, 1, 1), 0 + 21 % 4);
  EXPECT_EQ(picture(1, 1, 3), 8 + 21 % 6);
}

TEST(StreetSprites, PropsAndTheirShadows) {
  Scene s;
  core::CellProp prop;
  prop.sprite = kPropGroup;
  prop.kind = 2;
  prop.sub_x = 40;
  prop.sub_y = 50;
  core::CellProp beyond = prop;
  beyond.sprite = 250;  // no such group: skipped
  // The prop without a group comes first, so a loop that gave up on it would lose the good prop
  // behind it.
  s.map.cell_at(2, 2)->props = {beyond, prop};
  s.draw();
  EXPECT_EQ(count_colour(s.fb, colour(furniture_index(kPicProp))), 10 * 20);
  // The shadow lies under the prop: drawn first, entirely covered.
  EXPECT_EQ(count_colour(s.fb, colour(furniture_index(kPicPropShadow))), 0);
  // Turning the detail off must leave the prop itself complete.
  s.r.prop_detail = false;
  s.draw();
  EXPECT_EQ(count_colour(s.fb, colour(furniture_index(kPicProp))), 10 * 20);
  s.r.furniture = nullptr;
  s.draw();
  EXPECT_EQ(count_colour(s.fb, colour(furniture_index(kPicProp))), 0);
}

}  // namespace
}  // namespace vyr::game
