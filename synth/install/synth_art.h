#pragma once
// The placeholder art of the synthetic install, drawn by code in the 1998
// formats' own sizes so that a reader can tell what each picture stands for:
// a palette of named ramps, isometric ground and building tiles, figures,
// vehicles, flames and markers, a bitmap font and the interface pictures.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "synth/art/writers.h"

namespace vyr::test::synth_art {

using art::Bytes;

// Palette ranges, first and last index inclusive. Ground and building art
// use only these indices, so a frame can be sorted into classes by index.
struct Range {
  int first;
  int last;
  bool holds(int i) const { return i >= first && i <= last; }
};
inline constexpr Range kGreys{16, 31};
inline constexpr Range kAsphalt{32, 47};   // road surface and its lane and kerb marks
inline constexpr Range kPavement{48, 63};  // footways, plazas, courtyards
inline constexpr Range kGrass{64, 95};     // lawns, parks and trees
inline constexpr Range kWater{96, 111};
inline constexpr Range kBank{112, 119};    // river banks
inline constexpr Range kRail{120, 122};
inline constexpr Range kBuilding{128, 182};  // walls, roofs and windows
inline constexpr Range kSkin{184, 187};
inline constexpr Range kClothes{189, 208};
inline constexpr Range kVehicle{210, 215};
inline constexpr Range kFire{216, 226};
inline constexpr Range kPanel{228, 239};
inline constexpr Range kRubble{240, 246};
inline constexpr std::uint8_t kInk = 127;  // white text
// The gang colours, by colour number 0..3.
inline constexpr std::array<std::uint8_t, 4> kGangColours{188, 8, 123, 209};

// The 256 colours, entry 0 black (drawn transparent).
std::vector<std::array<int, 3>> palette();
// The same colours as a BMP colour table.
std::vector<std::array<std::uint8_t, 3>> bmp_table();

// locations.tyl and locations.dat: sixteen 32 x 32 tiles and the graphics
// (ground pieces, building walls, roofs, ruins, cut-aways, track) built
// from them.
Bytes location_tiles();
art::LocationsFile locations_file();

// mediumroofs.tyl (four roofs, each plain and as overlay), maptiles.tyl
// (one 32 x 32 block picture per block kind), and the edge pieces of both
// map views (medborders.tyl and lowborders.tyl, after their 4-byte header).
Bytes roof_tiles();
Bytes map_tiles();
Bytes border_tiles(int side, int count);
Bytes overlay_tiles(int count);

// The people bank (figures of head, body and legs in eight facings), the
// vehicle and street-furniture bank (cars, vans, trams, trains, flames,
// smoke, lamps and markers), the shadow bank and the fire decals.
art::PeopleFile people_file();
art::FurnitureFile furniture_file();
Bytes shadow_bank();
art::DamageFile damage_file();

// A 256-glyph font bank: every printable ASCII and cp1252 character, with
// proportional widths, each pixel drawn scale x scale.
Bytes font_bank(int scale);
// The glyph of one code at scale 1 as rows of '#' and '.', for tests.
art::SprFrame glyph(int code, int scale);

// count framed panels or buttons w x h with a light top-left and a dark
// bottom-right edge, each with its number drawn on it.
Bytes panel_bank(int count, int w, int h);
// Frames first..last of a sized bank: their size, and whether they are
// only a border (the middle left clear, for frames drawn over text).
struct PanelRun {
  int first = 0;
  int last = 0;
  int w = 0;
  int h = 0;
  bool hollow = false;
};
// count panels of w x h but for the runs, every size times scale (the 800
// art's twin of a 640 bank is 1.25 times larger).
Bytes sized_panel_bank(int count, int w, int h, const std::vector<PanelRun>& runs, float scale);
// The business pop-up's person-strip bank: nine 26 x 25 strip buttons, the
// 64 x 64 empty portrait and the full and half 16 x 16 rating icons.
Bytes building_window_bank();
// The clock's 50 frames: a 67 x 88 face (48, and 49 for the top speed), a
// dot for each of the 25 minute steps (1..25), and plates for the day
// (26..30), the hour (31..42) and the speed (43..47), each at its place on
// the face.
Bytes clock_bank();
// The menu's flag bank: two sets of four gang colours, two flags each
// (frame 2 x colour + 8 x set and the one after it), 40 x 48 pennants on a
// pole (on the right for the second flag of a pair), the second set
// striped.
Bytes flag_bank();
// A picture w x h with a bevelled frame and a title band.
Bytes panel_bmp(int w, int h, int shade);
// The picture files of a Faces folder for Heads.dat's sample head, by name:
// a face, hair, eyes, a nose and a mouth, a collar, a jacket and a hat,
// which compose into faces that differ by their parts.
std::map<std::string, Bytes> face_files();

}  // namespace vyr::test::synth_art
