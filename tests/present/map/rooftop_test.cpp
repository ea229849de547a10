/*
 * Draws small Rooftop maps into a framebuffer and reads single pixels back to learn which tile,
 * sprite or palette entry landed there. A cell is 20 pixels wide, so cell (x, y) starts at pixel
 * (20x, 20y), less the scroll. Each picture set has its own green byte, so a probe for one set
 * gives -1 when something else lies on top. The tests change the fixture between draws, and each
 * draw takes fresh pointers to it.
 */
#include <gtest/gtest.h>

#include "present/map/map_view.h"
#include "tests/present/map/map_fixture.h"

namespace vyr::game::ui {
namespace {

using test::map::at;
using test::map::kDotGreen;
using test::map::kIconGreen;
using test::map::kRoofGreen;
using test::map::kVehicleGreen;
using test::map::palette_index;
using test::map::picture_index;
using test::map::RoofFixture;

// The buffer starts at zero, which reads as -1 both as a palette colour and as a picture, so an
// undrawn pixel cannot pass for entry 0. The default 200 by 200 pixels hold exactly the 10 by 10
// cells of a default fixture.
present::Framebuffer draw(const RoofFixture& f, const RooftopParams& params, const EntityList* entities = nullptr,
                          int w = 200, int h = 200) {
  present::Framebuffer fb(w, h);
  fb.clear(0);
  MapView::draw_rooftop(f.art(), fb, 0, 0, w, h, params, entities);
  return fb;
}

TEST(Rooftop, RoofTilesByRoofNumberAndColouredOverlay) {
  RoofFixture f;
  f.locations.graphics[2].roof = 12;
  f.cell(1, 0).layers = {1, 2};  // the top layer names the roof
  RooftopParams params;
  present::Framebuffer fb = draw(f, params);
  EXPECT_EQ(picture_index(at(fb, 25, 5), kRoofGreen), 24);  // plain tile 2r, made opaque
  EXPECT_EQ(picture_index(at(fb, 5, 5), kRoofGreen), 6);
  f.cell(0, 0).kind = 1;  // district bands colour only buildings and lots
  f.cell(1, 0).kind = 1;
  // Bands are 32 levels wide: 200 / 32 = 6.
  f.cell(1, 0).level = 200;  // band 6: colour 3
  params.flags = plan_flags::kDistricts;
  fb = draw(f, params);
  // Roof 12 uses plain tile 24 and overlay tile 25. The overlay's single opaque pixel is its
  // top-left one, at (20, 0); the others let the band colour through, as the next probe shows.
  EXPECT_EQ(picture_index(at(fb, 20, 0), kRoofGreen), 25);  // the overlay tile's own pixel
  EXPECT_EQ(palette_index(at(fb, 25, 5)), 3);
  // With fewer than 26 roof tiles the cell gets no background.
  f.roofs.resize(25);
  fb.clear(0x11223344u);
  MapView::draw_rooftop(f.art(), fb, 0, 0, 200, 200, params, nullptr);
  EXPECT_EQ(at(fb, 25, 5), 0x11223344u);
  EXPECT_EQ(palette_index(at(fb, 5, 5)), 124);  // land value 58: band 1 over roof 3
  // A cell without layers is black.
  f.cell(2, 0).layers.clear();
  fb = draw(f, params);
  // Black means palette entry 0. In the test palette that entry is red 0, green 255, blue 0, so
  // the pixel itself is not black.
  EXPECT_EQ(palette_index(at(fb, 45, 5)), 0);
}

TEST(Rooftop, CentreIcons) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    std::int8_t owner;
    std::uint8_t premises_type;
    std::uint8_t sub_kind;
    int expected;
  };
  const Case cases[] = {
      {"own headquarters", 2, 0, 15, 255, 38},
      {"gang 2's headquarters", 2, 2, 15, 255, 35},
      {"gang 2's premises of kind 10", 2, 2, 10, 255, 10},
      {"own business", 3, 0, 15, 255, 38},
      {"another gang's business", 9, 1, 15, 255, -1},
      {"civic building 8", 8, -1, 15, 8, 33},
      {"station", 8, -1, 15, 10, -1},
      {"lot", 8, -1, 15, 13, -1},
      {"civic building 0", 8, -1, 15, 0, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoofFixture f;
    // Cell (2, 2) is the middle of block 0 and starts at pixel (40, 40), where the icon is probed.
    core::Cell& centre = f.cell(2, 2);
    centre.kind = c.kind;
    centre.owner_gang = c.owner;
    // Gang 0, the viewer, knows the building in every case, so a missing icon is due to its kind
    // or owner and not to being unknown.
    centre.known_mask = 0x1;
    centre.sub_kind = c.sub_kind;
    centre.premises.type = c.premises_type;
    RooftopParams params;
    params.gang = 0;
    params.gang_colours = {0, 3, 1, 2};
    const present::Framebuffer fb = draw(f, params);
    EXPECT_EQ(picture_index(at(fb, 40, 40), kIconGreen), c.expected);
  }
}

TEST(Rooftop, PersonDots) {
  // An expected dot for a known gang member is the gang's colour: gang 3 has colour 2. Gang 7 lies
  // past the four colours and gets dot 5. Being dead hides subtype 28 but not 30, and the viewer's
  // own member needs no known_by bit.
  struct Case {
    const char* name;
    std::uint8_t subtype;
    std::int32_t gang;
    bool alive;
    bool known;
    int expected;  // -1 none
  };
  // The person has id 1 + 9 = 10: default dot (10 & 15) + 7 = 17.
  const Case cases[] = {
      {"dead lieutenant", 28, 3, false, true, -1},
      {"known member of gang 3", 28, 3, true, true, 2},
      {"unknown member", 28, 3, true, false, 17},
      {"own member", 29, 0, true, false, 0},
      {"known gangless", 26, 7, true, true, 5},
      {"dead 30 still drawn", 30, 3, false, false, 17},
      {"known 30", 30, 3, false, true, 2},
      {"civilian", 16, -1, true, false, 17},
      {"policeman", 17, -1, true, false, 4},
      {"no marker", 22, -1, true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoofFixture f;
    // Nine fillers put the tested person at index 9, which makes the id 10.
    EntityList people(9);
    core::Entity e = test::person(c.gang, c.subtype, 3, 4);
    e.alive = c.alive ? 1 : 0;
    e.known_by = c.known ? 0x1 : 0;
    e.sub_x = 48;  // 10 pixels into the cell
    people.push_back(e);
    RooftopParams params;
    params.people = 1;
    params.gang = 0;
    params.gang_colours = {0, 3, 1, 2};
    const present::Framebuffer fb = draw(f, params, &people);
    // A 1-pixel dot centred at (60 + 10, 80): its corner is one less.
    EXPECT_EQ(picture_index(at(fb, 69, 79), kDotGreen), c.expected);
  }
}

TEST(Rooftop, VehiclesTrainAndMarkerWindow) {
  RoofFixture f(2, 2);
  // Column 7 is the middle of the second block column. The track is cleared at row 3 and set on
  // the other nine rows.
  for (std::uint32_t y = 0; y < 10; ++y) f.cell(7, y).rail_marker = y == 3 ? 0 : 1;
  EntityList list;
  core::Entity car = test::vehicle(8);
  car.x = 1;
  car.y = 1;
  car.facing = 0;  // frame 113, heading north: one pixel left
  list.push_back(car);
  // The list holds copies, so moving the car now leaves the first entry at (1, 1).
  car.x = 3;
  car.facing = 8;  // frame 113, heading south: two pixels right
  list.push_back(car);
  core::Entity bus = test::vehicle(12, 17);
  bus.x = 1;
  bus.y = 3;
  bus.facing = 2;  // (2 + 8) & 15 = 10, + 48
  list.push_back(bus);
  core::Entity engine = test::vehicle(10);
  engine.x = 7;
  engine.y = 2;
  list.push_back(engine);
  core::Entity wagon = test::vehicle(9);
  wagon.x = 7;
  wagon.y = 5;
  list.push_back(wagon);
  core::Entity rider = test::person(0, 28, 1, 5);
  rider.in_vehicle = 1;
  list.push_back(rider);
  RooftopParams params;
  params.people = 1;
  const present::Framebuffer fb = draw(f, params, &list);
  // The car's place is pixel (20, 20). One is taken off for centring the 1-pixel sprite and one
  // for heading north, giving x = 18; the second car comes to 60 + 2 - 1 = 61.
  EXPECT_EQ(picture_index(at(fb, 20 - 1 - 1, 19), kVehicleGreen), 113);
  EXPECT_EQ(picture_index(at(fb, 60 + 2 - 1, 19), kVehicleGreen), 113);
  EXPECT_EQ(picture_index(at(fb, 19, 59), kVehicleGreen), 58);
  // Engine and wagon are told apart by frame, 118 for subtype 10 and 114 for subtype 9.
  EXPECT_EQ(picture_index(at(fb, 139, 39), kVehicleGreen), 118);
  EXPECT_EQ(picture_index(at(fb, 139, 99), kVehicleGreen), 114);
  EXPECT_EQ(picture_index(at(fb, 19, 99), kDotGreen), -1);  // riding: left out
  // The railway column draws its track roofs (cleared track at row 3).
  EXPECT_EQ(picture_index(at(fb, 140, 20), kRoofGreen), 10);
  // A cleared marker takes graphic 549 with roof 4, hence tile 8; a set one takes graphic 550 with
  // roof 5, hence tile 10.
  EXPECT_EQ(picture_index(at(fb, 140, 60), kRoofGreen), 8);
  // Scrolled so that the marker window starts at column 2: the first car
  // is outside it.
  params.scroll_x = 40;
  const present::Framebuffer moved = draw(f, params, &list);
  EXPECT_EQ(picture_index(at(moved, 20 + 2 - 1, 19), kVehicleGreen), 113);
  for (int x = 0; x < 20; ++x) EXPECT_NE(picture_index(at(moved, x, 19), kVehicleGreen), 113);
  // The selected entity gets a box around its place.
  params.scroll_x = 0;
  // Points into the list, so nothing may be added to it from here on: a reallocation would leave
  // the pointer dangling.
  params.selected = &list[0];
  params.selected_colour = 177;
  const present::Framebuffer boxed = draw(f, params, &list);
  EXPECT_EQ(palette_index(at(boxed, 16, 22)), 177);
  EXPECT_EQ(palette_index(at(boxed, 23, 17)), 177);
  params.selected = &list.back();  // riding: no box
  const present::Framebuffer unboxed = draw(f, params, &list);
  // This probe lies as far from the rider's place (20, 100) as (16, 22) lies from the car's (20,
  // 20), so a box would show here.
  EXPECT_NE(palette_index(at(unboxed, 16, 102)), 177);
  params.selected = nullptr;
  // Without the people flag neither markers nor the train are drawn.
  params.scroll_x = 0;
  params.people = 0;
  const present::Framebuffer quiet = draw(f, params, &list);
  EXPECT_EQ(picture_index(at(quiet, 139, 39), kVehicleGreen), -1);
}

TEST(Rooftop, ColourDecisionPerCell) {
  using namespace plan_flags;
  RoofFixture f(1, 1);
  const std::size_t cells = 25;
  std::vector<std::uint8_t> mask(cells, 0);
  // The index is y * 5 + x in a map five cells wide.
  mask[6] = 1;  // cell (1, 1)
  const std::vector<std::uint8_t> block{1};
  f.map.block_status.assign(1, core::GangBytes{5, 0, 0, 0});
  core::Cell& c = f.cell(1, 1);
  c.kind = 3;
  const auto colour_at = [&](const RooftopParams& p) {
    const present::Framebuffer fb = draw(f, p, nullptr, 100, 100);
    return palette_index(at(fb, 25, 25));
  };
  RooftopParams params;
  // One mask serves all three sets, so the flags and the mode alone decide the colour.
  params.candidates = mask;
  params.second = mask;
  params.third = mask;
  params.block_mask = block;
  struct Case {
    std::uint32_t flags;
    int mode;
    int expected;
  };
  // The third set wins over both the block mask and the candidates. Candidates alone give 227 in
  // mode 0 but no colour in mode 7.
  for (const Case k : {Case{kBlocks, 0, 255}, Case{kBlocks | kThird, 0, 188}, Case{kCandidates | kSecond, 0, 183},
                       Case{kCandidates | kThird | kBlocks, 7, 188}, Case{kCandidates | kThird, 7, 188},
                       Case{kCandidates, 7, -1}, Case{kCandidates, 0, 227}}) {
    params.flags = k.flags;
    params.mode = k.mode;
    EXPECT_EQ(colour_at(params), k.expected) << k.flags;
  }
  // With the third set empty, mode 7 falls back to the block's status for the gang. Gang 0 has 5,
  // and 5 + 1 = 6 gives the colour of band 6 seen in the district test.
  params.third = {};
  params.flags = kCandidates | kThird;
  params.mode = 7;
  EXPECT_EQ(colour_at(params), 3);  // status 5 + 1
  // Gang 4 is past the four status bytes. It gets 124, the colour of band 1, as a status of 0
  // would.
  params.gang = 4;
  EXPECT_EQ(colour_at(params), 124);
  // Presence and attitude need the gang's bit on the (anchor) cell.
  params = {};
  params.flags = kAttitude;
  c.business_row = 1;
  c.influence[0] = 250;
  c.resentment[0] = 10;
  EXPECT_EQ(colour_at(params), -1);
  c.known_mask = 1;
  // Worked out: 496 >> 1 = 248, and 248 >> 5 = 7, the last band.
  EXPECT_EQ(colour_at(params), kBandColours[((250 - 10 + 256) >> 1 & 255) >> 5]);
}

TEST(Rooftop, OutlinesFootprintAndRequiredArt) {
  RoofFixture f(2, 1);
  // Each gang's layer needs one byte per block before a block can be marked in it.
  for (auto& layer : f.map.territory_outline) layer.assign(2, 0);
  // Bit 0x4 is the left edge and 0x8 the right. Gang 1 has colour 2 here, which is drawn as
  // palette entry 123.
  f.map.territory_outline[1][1] = 0x4 | 0x8;
  RooftopParams params;
  params.flags = plan_flags::kOutlines;
  params.gang_colours = {0, 2, 1, 3};
  params.footprint = {true, 0, 0, 100, 100, 77, 1};
  present::Framebuffer fb = draw(f, params, nullptr, 200, 100);
  EXPECT_EQ(palette_index(at(fb, 100, 50)), 123);  // block 1's left edge
  EXPECT_EQ(palette_index(at(fb, 199, 50)), 123);  // and its right edge at 98..99
  EXPECT_EQ(palette_index(at(fb, 0, 50)), 77);     // the footprint
  EXPECT_EQ(palette_index(at(fb, 21, 50)), 77);    // its inner frame, 20 pixels in
  // The inner frame covers pixels 20 and 21 and stops there.
  EXPECT_NE(palette_index(at(fb, 22, 50)), 77);
  RooftopArt art = f.art();
  // Without the location graphics the draw must leave the whole buffer as it was.
  art.locations = nullptr;
  fb.clear(5);
  MapView::draw_rooftop(art, fb, 0, 0, 200, 100, params, nullptr);
  // An assertion stops at the first wrong pixel instead of reporting up to 20,000 of them.
  for (const auto px : fb.pixels) ASSERT_EQ(px, 5u);
}

}  // namespace
}  // namespace vyr::game::ui
