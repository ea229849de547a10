/*
 * Draws a game's art from code and packs it into the containers of the art library: palette, map
 * tiles, figures, vehicles, fonts, interface panels and faces. A picture starts as a Canvas of
 * palette indices, painted with rectangles, frames and hashed speckle, and is then copied into a
 * frame, a picture record or a raw run of tile bytes. The colour constants tie the painters to
 * palette(), so an index and its palette entry have to change together. Nothing random or
 * time-dependent enters, so equal arguments give equal output. Much of the meaning lies in
 * positions: tile numbers, picture indices and frame order link one table to another, so inserting
 * an entry in the middle shifts what others refer to.
 */
#include "synth/install/synth_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace vyr::test::synth_art {
namespace {

using Rgb = std::array<int, 3>;

// A w x h canvas of palette indices, 0 transparent.
struct Canvas {
  int w = 0;
  int h = 0;
  Bytes px;

  // The width is widened before the multiplication, so the pixel count is computed in size_t.
  // Without a fill argument the canvas starts fully transparent.
  Canvas(int width, int height, std::uint8_t fill = 0)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}
  // Pixels outside the canvas are dropped, so painters may run shapes and digits over an edge.
  // Writing colour 0 is allowed and makes a pixel transparent again; layer_part() cuts the opening
  // of a jacket that way.
  void set(int x, int y, std::uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<std::size_t>(y) * w + x] = c;
  }
  // Unlike set(), this does no range check, so the caller must keep x and y inside the canvas.
  // cropped_picture() does so by looping over w and h or over the bounds it has just found.
  std::uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
  void rect(int x, int y, int rw, int rh, std::uint8_t c) {
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) set(i, j, c);
  }
  // Draws a one-pixel outline that looks raised, light at the top and left and dark at the bottom
  // and right. Passing the same colour twice gives a plain outline, as the overlay tiles do.
  void frame(int x, int y, int rw, int rh, std::uint8_t light, std::uint8_t dark) {
    for (int i = x; i < x + rw; ++i) {
      set(i, y, light);
      set(i, y + rh - 1, dark);
    }
    // The columns are painted after the rows and so decide the corners: the bottom left one ends
    // up light and the top right one dark.
    for (int j = y; j < y + rh; ++j) {
      set(x, j, light);
      set(x + rw - 1, j, dark);
    }
  }
};

// A ".spr" frame of the canvas.
art::SprFrame frame_of(const Canvas& c) {
  // Only size and pixels are filled in. Code that needs the frame at an offset, such as
  // clock_bank() or shadow_bank(), sets x and y on the result.
  art::SprFrame f;
  // The frame stores 16-bit sizes, so a canvas side must stay below 65536 to survive the cast.
  f.w = static_cast<std::uint16_t>(c.w);
  f.h = static_cast<std::uint16_t>(c.h);
  f.pixels = c.px;
  return f;
}

// A deterministic speckle so that flat surfaces show a texture.
std::uint32_t hash(int x, int y, int salt) {
  // The arithmetic is unsigned throughout, so overflow wraps in a defined way and the pattern is
  // the same on every run. Multiplication binds tighter than ^, so the three products are formed
  // first and then mixed. The salt gives two surfaces different speckle at the same coordinates.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(salt) * 83492791u;
  // The shifts fold high bits into the low ones. The callers take small remainders such as n % 3,
  // which would otherwise depend mostly on the low bits of the products.
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Fills p[first] to p[last], both ends included, with evenly spaced colours. The vector must
// already reach past last.
void ramp(std::vector<Rgb>& p, int first, int last, Rgb from, Rgb to) {
  for (int i = first; i <= last; ++i) {
    // A ramp of one entry would divide by zero, so it takes the start colour. For the smoke ramp
    // 224..226 from 86 to 176, index 225 has t = 0.5 and gets 131.
    const double t = last == first ? 0.0 : static_cast<double>(i - first) / (last - first);
    for (int k = 0; k < 3; ++k) p[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
        static_cast<int>(std::lround(from[static_cast<std::size_t>(k)] +
                                     t * (to[static_cast<std::size_t>(k)] - from[static_cast<std::size_t>(k)])));
  }
}

// ---------------------------------------------------------------- palette
// Indices that the game gives fixed meanings (gang colours, overlay and
// band colours) get colours that read as such; the ramps sit around them.
constexpr std::uint8_t kAsphalt = 36, kAsphaltDark = 33, kLaneMark = 46, kKerb = 47;
// Painters add small offsets to these indices, so a constant needs free room around it in its
// ramp. tile_pixels() uses kSlab up to kSlab + 2 (58) and kPlaza - 3 (57).
constexpr std::uint8_t kSlab = 56, kSlabSeam = 51, kPlaza = 60, kPlazaSeam = 53;
constexpr std::uint8_t kLawn = 70, kLawnLight = 74, kLawnDark = 66;
constexpr std::uint8_t kTree = 84, kTreeLight = 90, kTreeDark = 81, kTrunk = 114;
constexpr std::uint8_t kWaterMid = 102, kWaterLight = 107, kWaterDark = 99;
constexpr std::uint8_t kSand = 116, kSandDark = 113, kStone = 118;
constexpr std::uint8_t kBallast = 120, kSleeper = 121, kSteel = 122;
// The shaded wall uses kMortar - 6, which is 136 and still inside the brick ramp 128..143. Moving
// kMortar below 134 would push that shade out of the ramp.
constexpr std::uint8_t kBrickLit = 138, kBrickShade = 132, kMortar = 142;
// roof_picture() and plan_picture() take kTileEdge + 6 (174) and kSlateRoof + 3 (166) as
// highlights. Both stay within their roof ramps, 168..175 and 160..167.
constexpr std::uint8_t kSlateRoof = 163, kSlateEdge = 160, kTileRoof = 171, kTileEdge = 168;
constexpr std::uint8_t kGlass = 177, kGlassLit = 180, kSill = 182;
constexpr std::uint8_t kRubbleMid = 243, kRubbleDark = 240, kRubbleLight = 246;

}  // namespace

// Builds the 256 entries in order, so a later assignment wins if two ranges are made to overlap.
// Components are kept as int because ramp() needs signed differences when a colour gets darker
// along the range.
std::vector<Rgb> palette() {
  std::vector<Rgb> p(256, Rgb{0, 0, 0});
  const std::array<Rgb, 16> low = {{{0, 0, 0},
                                    {12, 12, 12},
                                    {44, 44, 44},
                                    {210, 40, 30},    // band: highest
                                    {235, 135, 35},   // band
                                    {245, 205, 60},
                                    {250, 250, 250},
                                    {200, 215, 50},   // band
                                    {45, 95, 225},    // gang colour 1, band
                                    {25, 35, 110},
                                    {60, 200, 220},
                                    {140, 60, 190},
                                    {120, 80, 40},
                                    {240, 150, 190},
                                    {128, 128, 128},
                                    {200, 200, 200}}};
  // Index 0 is what the canvases treat as transparent, so its black is not meant to be painted
  // with. Index 1, a near black, is used where a visible dark pixel is wanted, as in eyes and
  // marker outlines.
  for (std::size_t i = 0; i < low.size(); ++i) p[i] = low[i];
  ramp(p, kGreys.first, kGreys.last, {10, 10, 12}, {250, 250, 250});
  ramp(p, 32, 43, {34, 36, 42}, {104, 106, 114});  // asphalt
  p[44] = {235, 235, 225};                          // zebra white
  p[45] = {200, 200, 190};
  p[46] = {245, 215, 70};                           // lane mark
  p[47] = {170, 168, 160};                          // kerb stone
  ramp(p, kPavement.first, kPavement.last, {128, 124, 116}, {214, 206, 190});
  ramp(p, 64, 79, {46, 112, 38}, {150, 205, 92});  // grass
  ramp(p, 80, 95, {18, 66, 24}, {96, 156, 62});    // park trees
  ramp(p, kWater.first, kWater.last, {16, 44, 118}, {120, 178, 236});
  ramp(p, kBank.first, kBank.last, {92, 72, 50}, {214, 196, 148});
  p[120] = {118, 104, 92};  // ballast
  p[121] = {92, 60, 36};    // sleepers
  p[122] = {190, 196, 206};  // rails
  p[123] = {40, 180, 70};   // gang colour 2
  p[124] = {66, 76, 120};   // band: lowest
  p[125] = {182, 164, 126};
  p[126] = {150, 132, 98};
  p[127] = {255, 255, 255};  // text ink
  ramp(p, 128, 143, {78, 30, 26}, {196, 100, 78});   // brick
  ramp(p, 144, 159, {88, 90, 100}, {206, 206, 214});  // stone and concrete
  ramp(p, 160, 167, {46, 52, 70}, {122, 128, 146});   // slate roofs
  ramp(p, 168, 175, {104, 38, 28}, {206, 94, 58});    // tiled roofs
  p[176] = {18, 26, 52};
  p[177] = {44, 66, 110};   // window glass
  p[178] = {80, 110, 156};
  p[179] = {196, 176, 82};
  p[180] = {242, 222, 124};  // lit window
  p[181] = {64, 42, 30};
  p[182] = {228, 226, 214};  // sill
  p[183] = {214, 70, 214};   // overlay
  // This ramp runs from light to dark. kSkins picks 185, 186 and 187 from it, and face_part() uses
  // the same entries for the face, ears and lower lip.
  ramp(p, 184, 187, {236, 196, 164}, {108, 72, 50});  // skin
  p[188] = {214, 38, 38};    // gang colour 0
  p[189] = {36, 28, 20};     // hair
  p[190] = {118, 78, 40};
  p[191] = {206, 184, 124};
  ramp(p, 192, 199, {92, 66, 44}, {196, 170, 128});   // civilian clothes
  ramp(p, 200, 207, {18, 28, 86}, {72, 96, 176});     // police uniform
  p[208] = {26, 22, 20};     // shoes, dark suits
  p[209] = {236, 206, 40};   // gang colour 3
  p[210] = {44, 44, 50};     // vehicle body
  p[211] = {150, 34, 32};
  p[212] = {36, 70, 130};
  p[213] = {206, 204, 190};
  p[214] = {252, 244, 184};  // front lights
  p[215] = {14, 14, 14};     // tyres
  // flame_picture() computes its colours as offsets from 216 and caps them at 223, because the
  // next index already belongs to the smoke ramp.
  ramp(p, 216, 223, {130, 24, 0}, {255, 242, 124});   // fire
  ramp(p, 224, 226, {86, 86, 88}, {176, 176, 180});   // smoke
  p[227] = {96, 164, 226};   // candidate overlay
  ramp(p, 228, 233, {70, 44, 28}, {204, 152, 100});   // panel wood
  // panel_bmp() picks its paper as 234 + shade % 6, which spans exactly these six entries.
  // Shortening the ramp would need a smaller modulus there.
  ramp(p, 234, 239, {204, 194, 164}, {252, 248, 228});  // paper
  ramp(p, kRubble.first, kRubble.last, {76, 66, 58}, {170, 160, 142});
  p[247] = {224, 120, 40};   // band
  // The panel banks fill with 249 or 250, while bevel() uses 251 and 248 for its inner ring, so
  // the ring contrasts with either fill.
  ramp(p, 248, 251, {60, 70, 92}, {150, 162, 190});   // buttons
  p[252] = {220, 228, 244};
  p[253] = {30, 34, 46};
  p[254] = {250, 230, 160};
  p[255] = {255, 255, 255};
  return p;
}

// Narrows the palette to bytes in the same index order. The cast loses nothing, since the listed
// colours lie in 0..255 and ramp() only yields values between its two ends.
std::vector<std::array<std::uint8_t, 3>> bmp_table() {
  std::vector<std::array<std::uint8_t, 3>> t;
  for (const Rgb& c : palette())
    t.push_back({static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2])});
  return t;
}

namespace {

// ---------------------------------------------------------- location tiles
// A graphic is six strips of 32 x 32 tiles; odd strips stand 16 pixels
// higher. The nine tiles whose centres fall inside a cell's 192 x 96
// diamond cover the plane without overlap, and they form a 3 x 3 grid in
// map terms: sub-column a runs with the map's columns, sub-row b with its
// rows. Building walls are bands of the same tiles above the diamond's two
// lower edges.
enum Tile : std::int32_t {
  // The enumerator values are also the positions of the pictures in location_tiles() and the
  // numbers stored in the layouts. They must stay contiguous from 0, and 0 must remain the empty
  // tile, because the layout code returns a plain 0 for no tile.
  kNone = 0,
  kRoad = 1,
  kRoadLane = 2,
  kFootway = 3,
  kZebra = 4,
  kGrassTile = 5,
  kParkTile = 6,
  kWaterTile = 7,
  kBankTile = 8,
  kTrackTile = 9,
  kPlazaTile = 10,
  kRubbleTile = 11,
  kWallLit = 12,
  kWallShade = 13,
  kSlate = 14,
  kTiles = 15,
};
// Must be one more than the last enumerator. A smaller value would leave layouts pointing at tiles
// that location_tiles() does not write.
constexpr int kLocationTileCount = 16;

// Computes the 32 x 32 pixels of one tile, with later assignments to v painting over earlier ones.
// kNone and unknown numbers reach the default branch, leave v at 0 and give a transparent tile.
Bytes tile_pixels(int t) {
  Canvas c(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The tile number is the salt, so two kinds that share a rule, such as kRoad and kRoadLane,
      // still get different speckle.
      const std::uint32_t n = hash(x, y, t);
      std::uint8_t v = 0;
      switch (t) {
        case kRoad:
        case kRoadLane:
        case kZebra:
          // The remainder 0..2 less 1 gives the shades 35, 36 and 37 around kAsphalt. The three
          // road kinds share this base, and the marks are painted over it.
          v = static_cast<std::uint8_t>(kAsphalt + static_cast<int>(n % 3) - 1);
          if (t == kRoadLane && x >= 13 && x <= 18 && y >= 6 && y <= 25) v = kLaneMark;
          // Columns are taken in groups of four and the even groups are painted, giving four bars
          // at x = 0..3, 8..11, 16..19 and 24..27.
          if (t == kZebra && (x / 4) % 2 == 0 && y >= 3 && y <= 28) v = 44;
          break;
        case kFootway:
          v = (x % 16 == 0 || y % 16 == 0) ? kSlabSeam : static_cast<std::uint8_t>(kSlab + static_cast<int>(n % 3));
          // This replaces the seam just chosen for row 0 and column 0, so the seam colour survives
          // only on the lines at 16. Neighbouring footway tiles thus show one kerb line between
          // them.
          if (y == 0 || x == 0) v = kKerb;
          break;
        case kGrassTile:
          // The tests are tried from left to right. A hash divisible by both 11 and 7, such as 77,
          // gives the light shade, and the dark one needs a multiple of 7 that is not one of 11.
          v = static_cast<std::uint8_t>(n % 11 == 0 ? kLawnLight : n % 7 == 0 ? kLawnDark : kLawn);
          break;
        case kParkTile: {
          v = static_cast<std::uint8_t>(n % 9 == 0 ? kLawnLight : kLawn);
          const int dx = x - 16, dy = y - 13;
          // The crown is a disc of radius 10 around (16, 13). The test dx + dy < -4 lights its
          // upper left part, and the speckle applies to the rest.
          if (dx * dx + dy * dy <= 100) v = (dx + dy < -4) ? kTreeLight : (n % 5 == 0 ? kTreeDark : kTree);
          // Painted after the crown, so the trunk wins at row 23, where the disc still touches it
          // at x = 16.
          if (x >= 15 && x <= 17 && y >= 23 && y <= 28) v = kTrunk;
          break;
        }
        case kWaterTile:
          // The sum x + 2y slants the wave crests: in row 0 they cover x = 0, 1, 16 and 17, in row
          // 1 x = 14, 15, 30 and 31. The hash test breaks the lines up by dropping about a third
          // of their pixels.
          v = static_cast<std::uint8_t>(((x + 2 * y) % 16 < 2 && n % 3 != 0) ? kWaterLight
                                        : n % 13 == 0                        ? kWaterDark
                                                                             : kWaterMid);
          break;
        case kBankTile:
          v = static_cast<std::uint8_t>(n % 6 == 0 ? kStone : n % 4 == 0 ? kSandDark : kSand);
          break;
        case kTrackTile:
          v = kBallast;
          if (y % 8 < 3) v = kSleeper;
          // The rails come last so that they run unbroken over the sleepers, which fill three rows
          // of every eight.
          if (x == 9 || x == 10 || x == 21 || x == 22) v = kSteel;
          break;
        case kPlazaTile:
          v = (x % 8 == 0 || y % 8 == 0) ? kPlazaSeam : static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) ? kPlaza : kPlaza - 3);
          break;
        case kRubbleTile:
          v = static_cast<std::uint8_t>(n % 5 == 0 ? kRubbleDark : n % 3 == 0 ? kRubbleLight : kRubbleMid);
          break;
        case kWallLit:
        case kWallShade: {
          const std::uint8_t brick = t == kWallLit ? kBrickLit : kBrickShade;
          // A brick course is five rows high with one row of mortar below it. The upright joints
          // repeat every 8 pixels and move by 4 in odd courses: course 0 has them at x = 0, 8, 16,
          // 24 and course 1 at x = 4, 12, 20, 28.
          v = (y % 6 == 5 || (x + (y / 6 % 2) * 4) % 8 == 0) ? kMortar - (t == kWallShade ? 6 : 0) : brick;
          if (x >= 9 && x <= 22 && y >= 7 && y <= 24) {
            // The hash takes the tile number and not the pixel, so the choice between lit and dark
            // glass is made once for the tile. Using x and y here would turn the pane into
            // speckle.
            v = (x == 9 || x == 22 || y == 7) ? kSill : (y == 24 ? kSill : (hash(t, 0, 1) % 2 ? kGlassLit : kGlass));
            // Adds the glazing bars after the pane and frame are chosen, splitting the window into
            // four lights.
            if (x == 15 || x == 16 || y == 15) v = kSill;
          }
          break;
        }
        case kSlate:
          v = (y % 6 == 0) ? kSlateEdge : static_cast<std::uint8_t>(kSlateRoof + static_cast<int>(n % 2));
          break;
        case kTiles:
          // The rows of tiles are five pixels high and the upright edges, six apart, shift by
          // three in odd rows so that the joints alternate.
          v = (y % 5 == 0 || (x + (y / 5 % 2) * 3) % 6 == 0) ? kTileEdge : kTileRoof;
          break;
        default:
          break;
      }
      c.set(x, y, v);
    }
  return c.px;
}

// The cell's 3 x 3 ground grid, [b][a].
using Ground = std::array<std::array<std::int32_t, 3>, 3>;

// Returns a grid with the same tile in all nine places. The callers use it as a base and then
// overwrite single places as g[b][a], the row index first.
Ground flat(std::int32_t t) {
  Ground g;
  for (auto& row : g) row.fill(t);
  return g;
}

// Which part of a box a tile at strip i, row m (top at 32 m, 16 higher on
// odd strips) shows: the diamond lifted by `lift` pixels (its sub-cell),
// the left face or the right face of walls between heights h0 and h1.
struct TileSpot {
  double x, y;  // centre, diamond top at (96, 0)
};
// Gives the centre of a tile in the pixels of the cell. Strip 0, row 1 is at (16, 48) and strip 3,
// row 1 at (112, 32), because odd strips start 16 pixels higher.
TileSpot spot(int i, int m) { return {32.0 * i + 16.0, 32.0 * m + ((i % 2 == 0) ? 16.0 : 0.0)}; }

// Tells whether a tile centre lies in the cell's diamond raised by lift pixels and, if so, which
// of the nine sub-cells it shows. The outputs a and b are written only when the result is true, so
// a caller must test the result first.
bool in_diamond(TileSpot s, double lift, int& a, int& b) {
  const double dx = s.x - 96.0, dy = s.y + lift - 48.0;
  // Turns screen offsets into positions along the columns (fa) and the rows (fb), each from -0.5
  // to 0.5 inside the diamond. The spot (112, 32) has dx = 16 and dy = -16, so fa = 0.25 and fb is
  // about -0.083, which gives a = 2 and b = 1.
  const double fa = (dx / 96.0 - dy / 48.0) / 2.0, fb = (dx / 96.0 + dy / 48.0) / 2.0;
  // The bounds are strict, so a centre lying exactly on an edge would belong to neither of the two
  // cells that share it.
  if (fa <= -0.5 || fa >= 0.5 || fb <= -0.5 || fb >= 0.5) return false;
  // The clamp keeps the result a valid index even if rounding near an edge pushes the product to
  // 3.
  a = std::clamp(static_cast<int>(std::floor((fa + 0.5) * 3.0)), 0, 2);
  b = std::clamp(static_cast<int>(std::floor((fb + 0.5) * 3.0)), 0, 2);
  return true;
}

// 0 none, 1 left face, 2 right face of walls from h0 up to h1.
int in_walls(TileSpot s, double h0, double h1) {
  if (s.x < 0 || s.x > 192) return 0;
  // The lower boundary of the diamond at this x: it falls from 48 at the left corner to 96 at the
  // bottom tip and rises back to 48 at the right corner. Wall heights are measured upwards from
  // it.
  const double edge = s.x <= 96 ? 48.0 + s.x / 2.0 : 96.0 - (s.x - 96.0) / 2.0;
  // The band includes its lower limit and excludes its upper one, so bands stacked on each other
  // share no tile. At x = 80 the edge is 88, and walls from 0 to 64 take the centres at 48 and 80
  // but not the one at 16. With h0 equal to h1 nothing matches.
  if (s.y > edge - h0 || s.y <= edge - h1) return 0;
  return s.x <= 96 ? 1 : 2;
}

constexpr int kStrips = 6;
// This is the length of the longer strips. A layout therefore holds 3 + 4 + 3 + 4 + 3 + 4 = 21
// numbers.
constexpr int kStripLength = 4;  // even strips hold three tiles, odd strips four

// One layout from a function of (strip, row) giving a tile number.
template <typename F>
art::LocationsFile::Layout layout_of(F&& tile_at) {
  // The numbers are stored strip by strip, from top to bottom within a strip, without separators.
  // A place with no tile must still add a 0, or the numbers after it would move to other places.
  art::LocationsFile::Layout l{kStrips, kStripLength, {}};
  for (int i = 0; i < kStrips; ++i) {
    const int n = i % 2 == 0 ? kStripLength - 1 : kStripLength;
    for (int j = 0; j < n; ++j) l.numbers.push_back(tile_at(i, j));
  }
  return l;
}

// Lays a 3 x 3 ground grid out as strips by asking in_diamond() for the sub-cell of each place. Of
// the 21 places nine receive a ground tile, and the others stay 0.
art::LocationsFile::Layout ground_layout(const Ground& g, bool turned) {
  return layout_of([&](int i, int m) {
    int a = 0, b = 0;
    if (!in_diamond(spot(i, m), 0.0, a, b)) return 0;
    // Turning by 180 degrees mirrors both indices, so the tile at a = 0, b = 0 changes places with
    // the one at a = 2, b = 2 and the centre stays put.
    return turned ? g[static_cast<std::size_t>(2 - b)][static_cast<std::size_t>(2 - a)]
                  : g[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)];
  });
}

// Walls of height `height` standing on the diamond, with an optional roof
// diamond on top.
art::LocationsFile::Layout box_layout(double height, std::int32_t roof, std::int32_t left, std::int32_t right) {
  // The roof is the ground diamond moved up by height, and the walls fill the band below its lower
  // edges. With height 0 the band is empty and a roof lies flat on the cell, which is how art_of()
  // builds the separate roof pieces.
  return layout_of([&](int i, int m) {
    const TileSpot s = spot(i, m);
    int a = 0, b = 0;
    if (roof != kNone && in_diamond(s, height, a, b)) return roof;
    switch (in_walls(s, 0.0, height)) {
      case 1: return left;
      case 2: return right;
      default: return 0;
    }
  });
}

// Fills the four layouts of a ground piece: as given, turned by 180 degrees, with two of the nine
// sub-cells replaced by rubble, and with rubble throughout.
art::LocationsFile::Graphic graphic_of(const Ground& g) {
  art::LocationsFile::Graphic out;
  out.layouts[0] = ground_layout(g, false);
  out.layouts[1] = ground_layout(g, true);
  // Works on a copy, because g is shared with the first two layouts and belongs to the caller.
  Ground ruined = g;
  ruined[1][1] = kRubbleTile;
  ruined[0][2] = kRubbleTile;
  out.layouts[2] = ground_layout(ruined, false);
  out.layouts[3] = ground_layout(flat(kRubbleTile), false);
  return out;
}

art::LocationsFile::Graphic box_graphic(double height, std::int32_t roof, std::int32_t left, std::int32_t right) {
  art::LocationsFile::Graphic out;
  const auto l = box_layout(height, roof, left, right);
  // The first two layouts are the same, as a box is not turned. The third replaces the left face
  // by rubble, and the fourth keeps rubble walls of half the height with no roof. For the flat
  // roof pieces of height 0 that fourth layout holds no tile at all.
  out.layouts = {l, l, box_layout(height, roof, kRubbleTile, right), box_layout(height / 2, kNone, kRubbleTile, kRubbleTile)};
  return out;
}

// Fills the first layout with 21 zeros, so it has the normal shape but draws nothing. The other
// layouts keep their default state.
art::LocationsFile::Graphic empty_graphic() {
  art::LocationsFile::Graphic out;
  out.layouts[0] = layout_of([](int, int) { return 0; });
  return out;
}

// Roof numbers of the Rooftop view: road, green, water, building.
constexpr std::uint8_t kRoofRoad = 0, kRoofGreen = 1, kRoofWater = 2, kRoofBuilding = 3;

// A road cell with the lane mark along the side toward the street's middle
// (side 0..3: -columns, +columns, -rows, +rows; -1 none).
Ground road(int side) {
  // The mark fills one outer line of sub-cells: sides 0 and 1 choose a = 0 or a = 2, sides 2 and 3
  // choose b = 0 or b = 2. Another value, such as -1, matches no test and leaves plain road.
  Ground g = flat(kRoad);
  for (int k = 0; k < 3; ++k) {
    if (side == 0) g[static_cast<std::size_t>(k)][0] = kRoadLane;
    if (side == 1) g[static_cast<std::size_t>(k)][2] = kRoadLane;
    if (side == 2) g[0][static_cast<std::size_t>(k)] = kRoadLane;
    if (side == 3) g[2][static_cast<std::size_t>(k)] = kRoadLane;
  }
  return g;
}

// Footway laid over a road cell where its shape's pavement quadrants lie:
// quadrant bit 1 << (2 qa + qb), qa the half along the columns and qb along
// the rows. The middle sub-tiles are footway only when both halves are.
Ground kerbed(Ground g, int shape) {
  static constexpr std::array<std::uint8_t, 21> kQuadrants{3, 12, 5, 10, 2, 8, 4, 1, 3, 12, 5,
                                                           10, 2, 8, 4, 1, 11, 14, 13, 7, 15};
  // The shape is used as an index without a check and must lie in 0..20. art_of() passes 0 to 3
  // from its cases and 4 to 19 from its range test.
  const int mask = kQuadrants[static_cast<std::size_t>(shape)];
  // Lists the halves that a sub-cell touches: the outer ones lie in one half, the middle one in
  // both. The single half is repeated so that the array has the same size in the three cases.
  auto halves = [](int sub) { return sub == 0 ? std::array<int, 2>{0, 0} : sub == 2 ? std::array<int, 2>{1, 1} : std::array<int, 2>{0, 1}; };
  for (int b = 0; b < 3; ++b)
    for (int a = 0; a < 3; ++a) {
      bool footway = true;
      // Shape 0 has mask 3, the two quadrants with qa = 0. The sub-cells with a = 0 become
      // footway, while those with a = 1 also need qa = 1 and stay as they were. On top of road(1)
      // this puts the footway opposite the lane mark at a = 2.
      for (int qa : halves(a))
        for (int qb : halves(b)) footway = footway && (mask & (1 << (2 * qa + qb))) != 0;
      if (footway) g[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = kFootway;
    }
  return g;
}

// Water on one side of a bank cell (same sides as road()).
Ground bank(int side) {
  // Two of the three lines of sub-cells become water, the outer one and the middle one, so a
  // single line of bank is left on the far side.
  Ground g = flat(kBankTile);
  for (int k = 0; k < 3; ++k) {
    if (side == 0) g[static_cast<std::size_t>(k)][0] = kWaterTile, g[static_cast<std::size_t>(k)][1] = kWaterTile;
    if (side == 1) g[static_cast<std::size_t>(k)][2] = kWaterTile, g[static_cast<std::size_t>(k)][1] = kWaterTile;
    if (side == 2) g[0][static_cast<std::size_t>(k)] = kWaterTile, g[1][static_cast<std::size_t>(k)] = kWaterTile;
    if (side == 3) g[2][static_cast<std::size_t>(k)] = kWaterTile, g[1][static_cast<std::size_t>(k)] = kWaterTile;
  }
  return g;
}

// Carries the roof number beside the graphic until locations_file() copies it into the graphic's
// own roof field.
struct GraphicArt {
  art::LocationsFile::Graphic graphic;
  std::uint8_t roof;
};

// What the city builder and the location records use each graphic id for.
GraphicArt art_of(int id) {
  // The switch settles single ids first and the range tests below see only what is left. Both the
  // order of the ranges and the cases before them therefore matter when an id is added.
  auto ground = [](const Ground& g, std::uint8_t roof) { return GraphicArt{graphic_of(g), roof}; };
  // Block ring and avenue pieces: roads; the lane mark runs on the side
  // that faces the neighbouring block.
  switch (id) {
    case 0: case 36: return ground(kerbed(road(1), 0), kRoofRoad);  // a block's last column
    case 1: case 33: return ground(kerbed(road(0), 1), kRoofRoad);  // its first column
    case 2: case 34: return ground(kerbed(road(3), 2), kRoofRoad);  // its last row
    case 3: case 35: return ground(kerbed(road(2), 3), kRoofRoad);  // its first row
    case 37: {  // tram track along the columns
      Ground g = flat(kRoad);
      // g[1] is the middle line along the columns, so one assignment of three tiles lays the whole
      // track. The track along the rows has to set element 1 of each line instead.
      g[1] = {kTrackTile, kTrackTile, kTrackTile};
      return ground(g, kRoofRoad);
    }
    case 38: {  // tram track along the rows
      Ground g = flat(kRoad);
      for (auto& row : g) row[1] = kTrackTile;
      return ground(g, kRoofRoad);
    }
    case 39: {  // the tram crossing
      Ground g = flat(kZebra);
      g[1] = {kTrackTile, kTrackTile, kTrackTile};
      for (auto& row : g) row[1] = kTrackTile;
      return ground(g, kRoofRoad);
    }
    case 20: return ground(flat(kFootway), kRoofRoad);
    case 49: case 54: return ground(flat(kRoad), kRoofRoad);  // open ground cars may cross
    case 41: return ground(flat(kGrassTile), kRoofGreen);
    case 84: return ground(flat(kWaterTile), kRoofWater);
    case 68: return ground(bank(1), kRoofWater);  // the west bank: water toward +columns
    case 69: return ground(bank(0), kRoofWater);
    case 70: return ground(bank(3), kRoofWater);
    case 71: return ground(bank(2), kRoofWater);
    case 245: case 246: case 247: case 268: case 269: return ground(flat(kPlazaTile), kRoofRoad);
    case 306: {  // a back alley: paving with litter
      Ground g = flat(kFootway);
      g[1][1] = kRubbleTile;
      return ground(g, kRoofRoad);
    }
    case 307: {  // a block's inner yard with a tree
      Ground g = flat(kPlazaTile);
      g[1][1] = kParkTile;
      return ground(g, kRoofGreen);
    }
    case 537: case 538: case 539: return {empty_graphic(), kRoofRoad};
    case 540: return ground(flat(kRubbleTile), kRoofBuilding);
    case 549: case 550: {  // rail track, along the rows
      return ground(flat(kTrackTile), kRoofRoad);
    }
    default: break;
  }
  // The cases above have taken 0 to 3, so ids 4 to 19 arrive here and serve directly as kerbed()
  // shapes.
  if (id <= 19) {  // corner and junction pieces
    Ground g = flat(kRoad);
    // The zebra in the middle survives kerbed(), because shapes 4 to 7 have a single pavement
    // quadrant and the centre needs all four.
    if (id >= 4 && id <= 7) g[1][1] = kZebra;
    return ground(kerbed(g, id), kRoofRoad);
  }
  if (id >= 56 && id <= 63) {  // park edges: lawn with trees along the edge
    Ground g = flat(kGrassTile);
    // The id decides where the second tree stands: 56 gives g[2][0] and 61 gives g[1][2]. For 58
    // both indices are 1, so it falls on the centre and the piece has one tree.
    g[static_cast<std::size_t>(id % 3)][static_cast<std::size_t>((id / 3) % 3)] = kParkTile;
    g[1][1] = kParkTile;
    return ground(g, kRoofGreen);
  }
  // Must come before the test for 72 to 83, which would otherwise take these four ids as well.
  if (id >= 76 && id <= 79) {  // bank corners, also laid as yard pieces
    Ground g = flat(kBankTile);
    // Doubling a remainder of 0 or 1 gives index 0 or 2, so only corners are hit: 76 puts water at
    // g[0][0], 77 at g[2][0], 78 at g[0][2] and 79 at g[2][2].
    g[static_cast<std::size_t>(id % 2) * 2][static_cast<std::size_t>(id / 2 % 2) * 2] = kWaterTile;
    return ground(g, kRoofWater);
  }
  // Of this range only 72 to 75 and 80 to 83 still arrive. One sub-cell becomes bank: g[0][0] for
  // 72, g[0][1] for 75 and g[2][2] for 80.
  if (id >= 72 && id <= 83) {  // river bends
    Ground g = flat(kWaterTile);
    g[static_cast<std::size_t>(id % 3)][static_cast<std::size_t>((id / 3) % 3)] = kBankTile;
    return ground(g, kRoofWater);
  }
  if (id >= 85 && id <= 90) return ground(flat(kRoad), kRoofRoad);  // bridge ends
  if (id >= 91 && id <= 94)  // a building's ground floor
    return {box_graphic(64, kNone, kWallLit, kWallShade), kRoofBuilding};
  if (id >= 100 && id <= 119) return {box_graphic(64, kNone, kWallLit, kWallShade), kRoofBuilding};  // storeys
  if (id >= 120 && id <= 129) return {box_graphic(32, kNone, kWallLit, kWallShade), kRoofBuilding};  // attics
  // A height of 0 leaves out the walls and lays the nine roof tiles on the cell's own diamond.
  if (id >= 130 && id <= 139) return {box_graphic(0, kSlate, kNone, kNone), kRoofBuilding};
  if (id >= 140 && id <= 149) return {box_graphic(0, kTiles, kNone, kNone), kRoofBuilding};
  // The ids 489 to 536 are the 48 values that ruin_values in locations_file() points to. Those
  // below 520 are plain rubble, the others a paved floor with rubble in the middle.
  if (id >= 489 && id <= 536) {  // ruins and cut-away floors
    if (id >= 520) {
      Ground g = flat(kPlazaTile);
      g[1][1] = kRubbleTile;
      return {graphic_of(g), kRoofBuilding};
    }
    return ground(flat(kRubbleTile), kRoofBuilding);
  }
  if (id == 541) return ground(flat(kPlazaTile), kRoofBuilding);
  return ground(flat(kFootway), kRoofRoad);
}

// This is a count, so the highest id is 550. art_of() must give a sensible result for each id
// below it, and its last line does so for numbers with no rule of their own.
constexpr int kLocationGraphicCount = 551;  // up to the two rail track pieces
constexpr int kLocationCount = 320;

}  // namespace

// Pushes the pictures in the order of the Tile enum, so the position in the file is the number
// that the layouts store.
Bytes location_tiles() {
  art::LocationTileFile f;
  for (int i = 0; i < kLocationTileCount; ++i) f.tiles.push_back({tile_pixels(i), 0, 0});
  return f.bytes();
}

art::LocationsFile locations_file() {
  art::LocationsFile f;
  // A group runs from its own start to just before the next one: group 7 starts at 246 and group 8
  // at 249, which gives the open lots 246 to 248. Equal neighbouring starts mark an empty group.
  f.group_starts = {0, 95, 95, 95, 245, 245, 245, 246, 249, 263, 267, 270, 306, 307};
  for (int g = 0; g < kLocationGraphicCount; ++g) {
    // The record is not const because its graphic is moved into the file below, after the roof
    // number has been copied over.
    GraphicArt a = art_of(g);
    a.graphic.roof = a.roof;
    f.graphics.push_back(std::move(a.graphic));
  }
  for (int l = 0; l < kLocationCount; ++l) {
    art::LocationsFile::Location loc;
    if (l >= 95 && (l < 246 || l > 248)) {
      // Buildings: a ground floor of walls under the style's storeys.
      loc.graphic = static_cast<std::int16_t>(91 + l % 4);
      // Both ids are taken modulo 4 and so stay within the four styles added below. Changing the
      // number of styles means changing the modulus too.
      loc.style_ids = {static_cast<std::uint8_t>(l % 4), static_cast<std::uint8_t>((l + 1) % 4)};
    } else {
      // The open lots of group 7 (park and plaza cells) and the unused
      // first groups.
      loc.graphic = static_cast<std::int16_t>(l < 95 ? 54 : 245 + l % 3);
    }
    f.locations.push_back(std::move(loc));
  }
  // The ids have to fall in the ranges that art_of() draws: storeys from 100 and 110, attics from
  // 120, slate roofs from 130 and tiled roofs from 140. Styles 0 and 2 have an attic, styles 1 and
  // 3 have an empty list.
  for (int s = 0; s < 4; ++s)
    f.styles.push_back({{static_cast<std::int16_t>(100 + s), static_cast<std::int16_t>(110 + s)},
                        s % 2 == 0 ? std::vector<std::int16_t>{static_cast<std::int16_t>(120 + s)}
                                   : std::vector<std::int16_t>{},
                        {static_cast<std::int16_t>(130 + s), static_cast<std::int16_t>(140 + s)}});
  // Builds a row of 16 consecutive graphic ids. The bases 489, 505 and 521 lie 16 apart, so the
  // three rows cover 489 to 536 without gap or overlap.
  auto ruin_row = [](int base) {
    std::array<std::int16_t, 16> row{};
    for (int m = 0; m < 16; ++m) row[static_cast<std::size_t>(m)] = static_cast<std::int16_t>(base + m);
    return row;
  };
  f.ruin_values = {std::vector{ruin_row(489)}, std::vector{ruin_row(505)}, std::vector{ruin_row(521)}};
  // art_of() leaves the first three of these graphics empty and draws the fourth, 540, as rubble.
  f.special = {537, 538, 539, 540};
  // Four cut-away pictures each: the city builder draws from the lists only
  // when they hold that many.
  f.lists = {std::vector<std::int16_t>{541, 530, 531, 532}, std::vector<std::int16_t>{520, 522, 523, 524},
             std::vector<std::int16_t>{}};
  return f;
}

// ---------------------------------------------------------------- map views

namespace {

// Joins the pixels of the canvases with no sizes or separators between them, after header zero
// bytes. Since nothing in the output tells where a tile ends, the canvases of one call must share
// a single size.
Bytes tiles_bytes(const std::vector<Canvas>& tiles, std::size_t header = 0) {
  Bytes out(header, 0);
  for (const Canvas& c : tiles) out.insert(out.end(), c.px.begin(), c.px.end());
  return out;
}

// Overwrites the whole rectangle, about one pixel in five with the alternate colour. The hash uses
// canvas coordinates, so two calls with the same salt continue one pattern.
void texture(Canvas& c, int x, int y, int w, int h, std::uint8_t base, std::uint8_t alt, int salt) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) c.set(i, j, hash(i, j, salt) % 5 == 0 ? alt : base);
}

// The four Rooftop roofs, 20 x 20, each plain and as an overlay (only an
// outline, so that a colour laid under it shows).
Canvas roof_picture(int roof, bool overlay) {
  Canvas c(20, 20);
  if (overlay) {
    // The light and dark colours are equal here, so the corner order in frame() makes no
    // difference. The inside stays 0, which is transparent.
    c.frame(0, 0, 20, 20, kGreys.first + 2, kGreys.first + 2);
    return c;
  }
  switch (roof) {
    case kRoofRoad:
      texture(c, 0, 0, 20, 20, kAsphalt, kAsphaltDark, 1);
      c.rect(9, 4, 2, 12, kLaneMark);
      break;
    case kRoofGreen:
      texture(c, 0, 0, 20, 20, kLawn, kLawnLight, 2);
      c.rect(6, 6, 8, 8, kTree);
      break;
    case kRoofWater:
      texture(c, 0, 0, 20, 20, kWaterMid, kWaterLight, 3);
      break;
    default:
      texture(c, 0, 0, 20, 20, kTileRoof, kTileEdge, 4);
      c.frame(0, 0, 20, 20, kTileEdge + 6, kBrickShade);
      c.rect(8, 8, 4, 4, kSlateRoof);
      break;
  }
  return c;
}

// One block of the City Plan, 32 x 32: the street ring around it and what
// the block holds.
enum class Plan { kHouses, kShops, kIndustry, kCivic, kRiverNS, kRiverEW, kPark, kRoadEW, kRoadNS, kJunction, kRail,
                  kPlaza, kEmpty };

Plan plan_of(int kind) {
  // Kind 39 is taken out first because it is rail although it is handled together with the houses
  // 0 to 3.
  if (kind <= 3 || kind == 39) return kind == 39 ? Plan::kRail : Plan::kHouses;
  if (kind >= 11 && kind <= 14) return Plan::kIndustry;
  if (kind >= 15 && kind <= 18) return Plan::kShops;
  // The odd kinds must be tested before the range below, which then catches only 20, 22 and 24 as
  // rivers running the other way.
  if (kind == 19 || kind == 21 || kind == 23) return Plan::kRiverNS;
  if (kind >= 19 && kind <= 24) return Plan::kRiverEW;
  if ((kind >= 25 && kind <= 33) || (kind >= 62 && kind <= 67)) return Plan::kPark;
  if (kind == 34 || kind == 41) return Plan::kRoadEW;
  if (kind == 35 || kind == 37) return Plan::kRoadNS;
  if (kind == 36) return Plan::kJunction;
  if (kind == 38 || kind == 40) return Plan::kRail;
  if (kind == 56) return Plan::kPlaza;
  if (kind >= 58 && kind <= 61) return Plan::kEmpty;
  // Whatever no rule names is civic. Within the kinds 0 to 70 that map_tiles() draws, these are 4
  // to 10, 42 to 55, 57 and 68 to 70.
  return Plan::kCivic;
}

Canvas plan_picture(int kind) {
  Canvas c(32, 32);
  // Asphalt covers the whole picture first. Plans that use inner() leave a ring of it four pixels
  // wide as the street, while rivers and roads paint to the edges so that they meet the next
  // block.
  texture(c, 0, 0, 32, 32, kAsphalt, kAsphaltDark, kind);
  const Plan p = plan_of(kind);
  auto inner = [&](std::uint8_t base, std::uint8_t alt) { texture(c, 4, 4, 24, 24, base, alt, kind + 100); };
  switch (p) {
    case Plan::kHouses:
      inner(kSlab, kSlabSeam);
      for (int k = 0; k < 4; ++k) {
        // k % 2 chooses the column and k / 2 the row, so the houses start at 5 or 17 and end at 14
        // or 26.
        c.rect(5 + (k % 2) * 12, 5 + (k / 2) * 12, 10, 10, kTileRoof);
        c.frame(5 + (k % 2) * 12, 5 + (k / 2) * 12, 10, 10, kTileEdge + 6, kBrickShade);
      }
      // Drawn last on purpose of order: the lawn covers 14 to 17 both ways and so takes the inner
      // corner pixel of each of the four houses.
      c.rect(14, 14, 4, 4, kLawn);
      break;
    case Plan::kShops:
      inner(kSlab, kSlabSeam);
      c.rect(5, 5, 22, 22, kSlateRoof);
      c.frame(5, 5, 22, 22, kSlateRoof + 3, kSlateEdge);
      c.rect(13, 13, 6, 6, kPlaza);
      break;
    case Plan::kIndustry:
      inner(kSlab, kSlabSeam);
      c.rect(5, 5, 22, 10, 150);
      c.rect(5, 17, 22, 10, 154);
      break;
    case Plan::kCivic:
      inner(kPlaza, kPlazaSeam);
      c.rect(8, 8, 16, 16, 156);
      c.frame(8, 8, 16, 16, 159, 148);
      c.rect(14, 14, 4, 4, kGlassLit);
      break;
    case Plan::kRiverNS:
      texture(c, 10, 0, 12, 32, kWaterMid, kWaterLight, kind);
      c.rect(8, 0, 2, 32, kSand);
      c.rect(22, 0, 2, 32, kSand);
      break;
    case Plan::kRiverEW:
      texture(c, 0, 10, 32, 12, kWaterMid, kWaterLight, kind);
      c.rect(0, 8, 32, 2, kSand);
      c.rect(0, 22, 32, 2, kSand);
      break;
    case Plan::kPark:
      inner(kLawn, kLawnLight);
      // The remainders scatter five trees without a table, at (7, 7), (14, 18), (21, 11), (10, 22)
      // and (17, 15). An offset is at most 17, so a tree ends at 27 or before, inside the inner
      // square.
      for (int k = 0; k < 5; ++k) c.rect(7 + (k * 7) % 18, 7 + (k * 11) % 18, 4, 4, kTree);
      break;
    case Plan::kRoadEW:
      c.rect(0, 4, 32, 8, kSlab);
      c.rect(0, 20, 32, 8, kSlab);
      for (int x = 2; x < 32; x += 8) c.rect(x, 15, 4, 2, kLaneMark);
      break;
    case Plan::kRoadNS:
      c.rect(4, 0, 8, 32, kSlab);
      c.rect(20, 0, 8, 32, kSlab);
      for (int y = 2; y < 32; y += 8) c.rect(15, y, 2, 4, kLaneMark);
      break;
    case Plan::kJunction:
      for (int k = 0; k < 4; ++k) c.rect((k % 2) * 20 + 2, (k / 2) * 20 + 2, 8, 8, kSlab);
      break;
    case Plan::kRail:
      inner(kBallast, kSleeper);
      // The rails are painted after the ballast and run from 0 to 31, crossing the street ring so
      // that they join up with the blocks above and below.
      c.rect(12, 0, 2, 32, kSteel);
      c.rect(18, 0, 2, 32, kSteel);
      break;
    case Plan::kPlaza:
      inner(kPlaza, kPlazaSeam);
      break;
    case Plan::kEmpty:
      inner(kRubbleMid, kRubbleDark);
      break;
  }
  return c;
}

}  // namespace

Bytes roof_tiles() {
  std::vector<Canvas> t;
  for (int r = 0; r < 4; ++r) {
    t.push_back(roof_picture(r, false));
    t.push_back(roof_picture(r, true));
  }
  return tiles_bytes(t);
}

Bytes map_tiles() {
  std::vector<Canvas> t;
  // The kind is the position in the file, so the loop has to cover 0 to 70 without skipping one,
  // including kinds that plan_of() treats alike.
  for (int kind = 0; kind <= 70; ++kind) t.push_back(plan_picture(kind));
  return tiles_bytes(t);
}

Bytes border_tiles(int side, int count) {
  std::vector<Canvas> t;
  for (int k = 0; k < count; ++k) {
    Canvas c(side, side);
    // The tile number is the salt, so the border tiles differ in their speckle and the water does
    // not repeat from tile to tile.
    texture(c, 0, 0, side, side, kWaterDark, kWaterMid, k);  // the city ends at the water
    c.frame(0, 0, side, side, kSand, kSandDark);
    t.push_back(c);
  }
  // These tiles follow a header of four zero bytes, unlike the roof, map and overlay tiles, which
  // start at byte 0.
  return tiles_bytes(t, 4);
}

Bytes overlay_tiles(int count) {
  std::vector<Canvas> t;
  for (int k = 0; k < count; ++k) {
    Canvas c(32, 32);
    // Two nested outlines give a line two pixels thick around a transparent middle. The tiles of
    // this set are identical, whatever the count.
    c.frame(0, 0, 32, 32, kGreys.first + 3, kGreys.first + 3);
    c.frame(1, 1, 30, 30, kGreys.first + 3, kGreys.first + 3);
    t.push_back(c);
  }
  return tiles_bytes(t);
}

// ---------------------------------------------------------------- figures

namespace {

constexpr int kFigureW = 11;
constexpr int kFigureH = 28;
constexpr int kDirections = 8;
constexpr int kWalkFrames = 4;
// The number of pictures stored for one variant of a part. people_file() finds a pose as facing *
// 4 + frame, which runs from 0 to 31.
constexpr int kPoses = kDirections * kWalkFrames;

// Part kinds of the people bank that the figures use.
constexpr int kLegsPart = 0, kBodyPart = 1, kHeadPart = 2;

// The palette indices of one outfit. Legs and body are drawn as separate pictures but look up the
// same entry, so a sprite set gives both the same variant number.
struct Look {
  std::uint8_t legs;
  std::uint8_t body;
  std::uint8_t trim;
};
// Body variants: a gang member's dark suit, five civilian colours, police.
constexpr std::array<Look, 7> kBodies{{{208, 26, 188},
                                       {194, 196, 192},
                                       {199, 197, 194},
                                       {24, 150, 22},
                                       {26, 212, 210},
                                       {193, 211, 192},
                                       {200, 204, 214}}};
// The position of the police entry in kBodies. Adding an outfit before it means raising this
// number, and the civilian choice 1 + look % 5 counts on entries 1 to 5 being civilian.
constexpr int kPoliceBody = 6;
constexpr std::array<std::uint8_t, 3> kSkins{185, 186, 187};

// Facing d (0 north, clockwise in eighths) seen on screen: which way the
// figure's front is turned (-1 left, 0 toward the viewer or away, 1 right)
// and whether the face shows.
int side_of(int d) { return d == 1 || d == 2 || d == 3 ? 1 : (d == 5 || d == 6 || d == 7 ? -1 : 0); }
bool face_shows(int d) { return d >= 2 && d <= 6; }

// Draws one part in one pose on the full figure canvas, so the three parts line up when laid over
// each other without offsets. For legs and body the variant is an index into kBodies, for the head
// into kSkins.
art::PictureRecord figure_part(int part, int variant, int d, int f) {
  Canvas c(kFigureW, kFigureH);
  const int side = side_of(d);
  // Frames 0 to 3 give the steps 0, 1, 0 and -1. The legs pass through the middle between strides,
  // and frame 0 can serve as the standing pose.
  const int step = (f % 2 == 0) ? 0 : (f == 1 ? 1 : -1);
  if (part == kLegsPart) {
    const std::uint8_t cloth = kBodies[static_cast<std::size_t>(variant)].legs;
    c.rect(3 + step, 18, 2, 9, cloth);
    c.rect(6 - step, 18, 2, 9, cloth);
    // The comparison counts as 1 or 0 and moves the shoes one pixel to the right when the figure
    // faces right.
    c.rect(3 + step + (side > 0), 27, 2, 1, 208);
    c.rect(6 - step + (side > 0), 27, 2, 1, 208);
  } else if (part == kBodyPart) {
    const Look& look = kBodies[static_cast<std::size_t>(variant)];
    c.rect(2, 8, 7, 11, look.body);
    c.rect(1, 9, 1, 8, look.body);  // arms
    c.rect(9, 9, 1, 8, look.body);
    c.rect(1 + step, 17, 1, 2, kSkins[0]);
    c.rect(9 - step, 17, 1, 2, kSkins[0]);
    // A lighter front: the side the figure faces.
    if (side != 0) c.rect(side > 0 ? 7 : 2, 9, 2, 9, look.trim);
    else if (face_shows(d)) c.rect(4, 9, 3, 2, look.trim);
    if (variant == kPoliceBody) c.rect(4, 12, 2, 2, 5);  // a badge
  } else {
    const std::uint8_t skin = kSkins[static_cast<std::size_t>(variant)];
    c.rect(3, 1, 5, 7, skin);
    c.rect(3, 0, 5, 2, 189);  // hair
    // From behind, hair covers the upper part of the face and no eyes are drawn. Eyes use index 1
    // because 0 would punch transparent holes in the head.
    if (!face_shows(d)) c.rect(3, 2, 5, 4, 189);
    else if (side == 0) c.set(4, 3, 1), c.set(6, 3, 1);
    else c.set(side > 0 ? 6 : 4, 3, 1);
  }
  art::PictureRecord p;
  p.width = kFigureW;
  p.height = kFigureH;
  p.x_offset = 0;
  p.y_offset = 0;
  p.anchor_width = 0;
  // Drawn with its feet on the point the renderer places the person at.
  p.anchor_height = kFigureH + 38;
  p.pixels = c.px;
  return p;
}

}  // namespace

art::PeopleFile people_file() {
  art::PeopleFile f;
  // Pictures: every pose of every variant of legs, body and head.
  const std::array<int, 3> variants{static_cast<int>(kBodies.size()), static_cast<int>(kBodies.size()),
                                    static_cast<int>(kSkins.size())};
  for (int part = 0; part < 3; ++part) {
    std::vector<std::int32_t>& bases = f.part_bases[static_cast<std::size_t>(part)];
    for (int v = 0; v < variants[static_cast<std::size_t>(part)]; ++v) {
      // The base is taken before the variant's 32 pictures are added, so a picture is found at
      // base + pose. Legs variant 2 starts at 64, and its facing 3, frame 1 (pose 13) is picture
      // 77.
      bases.push_back(static_cast<std::int32_t>(f.pictures.size()));
      for (int d = 0; d < kDirections; ++d)
        for (int fr = 0; fr < kWalkFrames; ++fr) f.pictures.push_back(figure_part(part, v, d, fr));
    }
  }
  // Sprite sets: four per look (the weapon variants). Look 0 is the gang
  // members', look 405 the police's, the rest civilians.
  for (int set = 0; set < 1640; ++set) {
    std::array<std::int8_t, 25> s;
    // Fills the 25 slots with -1, and only the three part kinds drawn here receive a variant.
    s.fill(-1);
    const int look = set / 4;
    // There are 1640 / 4 = 410 looks, numbered 0 to 409, so the police look 405 does occur. The
    // other looks from 1 on cycle through the civilian bodies 1 to 5.
    const int body = look == 0 ? 0 : look == 405 ? kPoliceBody : 1 + look % 5;
    s[kLegsPart] = static_cast<std::int8_t>(body);
    s[kBodyPart] = static_cast<std::int8_t>(body);
    s[kHeadPart] = static_cast<std::int8_t>(look % 3);
    f.sprite_sets.push_back(s);
  }
  const art::PeopleFile sample = art::PeopleFile::sample();
  // The pairs table is taken over from the library's sample file, while pictures, sprite sets and
  // animations are made here.
  f.pairs = sample.pairs;
  // Walking (animation 0) and standing (animation 1), eight facings each.
  for (int anim = 0; anim < 2; ++anim) {
    std::vector<art::PeopleFile::Direction> dirs;
    for (int d = 0; d < kDirections; ++d) {
      art::PeopleFile::Direction dir;
      const int frames = anim == 0 ? kWalkFrames : 1;
      for (int fr = 0; fr < frames; ++fr) {
        // The pose is relative to the base of a variant, so one animation serves every outfit. The
        // same number is used for legs, body and head because figure_part() stores their poses in
        // the same order.
        const auto pose = static_cast<std::uint16_t>(d * kWalkFrames + fr);
        dir.frames.push_back({{pose, pose, pose}, {kLegsPart, kBodyPart, kHeadPart}});
        dir.codes.push_back(1);
      }
      dirs.push_back(std::move(dir));
    }
    f.animations.push_back(std::move(dirs));
  }
  static_assert(kPoses == kDirections * kWalkFrames);
  return f;
}

// ---------------------------------------------------------------- furniture

namespace {

// Wraps a canvas as a record with signed 16-bit fields, so sizes and offsets must stay within
// 32767. y_offset is left at its default; cropped_picture() sets it afterwards.
art::PictureRecord picture_of(const Canvas& c, int anchor_h, int x_offset = 0) {
  art::PictureRecord p;
  p.width = static_cast<std::int16_t>(c.w);
  p.height = static_cast<std::int16_t>(c.h);
  p.x_offset = static_cast<std::int16_t>(x_offset);
  p.anchor_width = 0;
  p.anchor_height = static_cast<std::int16_t>(anchor_h);
  p.pixels = c.px;
  return p;
}

// The picture cut to its opaque pixels, placed where the whole canvas
// would be.
art::PictureRecord cropped_picture(const Canvas& c, int anchor_h) {
  // The bounds start inverted, so the first opaque pixel sets all four. If right is still -1 after
  // the scan the canvas is empty, and it is returned uncropped because a crop would have no valid
  // size.
  int left = c.w, top = c.h, right = -1, bottom = -1;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.at(x, y) != 0) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return picture_of(c, anchor_h);
  Canvas out(right - left + 1, bottom - top + 1);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.set(x, y, c.at(left + x, top + y));
  // The horizontal offset is the distance between the centres of the crop and of the canvas. A
  // crop 52 wide that starts at x = 40 on a canvas 112 wide gets 40 - 56 + 26 = 10. Vertically the
  // number of rows cut off at the top is enough.
  art::PictureRecord p = picture_of(out, anchor_h, left - c.w / 2 + out.w / 2);
  p.y_offset = static_cast<std::int16_t>(top);
  return p;
}

// An isometric box seen from facing f (0..15, 0 north, 4 east): its body
// as a parallelogram along the travel direction, its front end lighter.
Canvas vehicle_picture(int facing, int length, int width, int height, std::uint8_t paint) {
  const double angle = facing * 3.14159265358979 / 8.0;
  // Map travel direction: north is -rows, east is +columns.
  const double dc = std::sin(angle), dr = -std::cos(angle);
  const int size = 2 * length + 8;
  Canvas out(size, size);
  // The ground centre lies half the height below the middle of the canvas, because the box rises
  // upwards from it.
  const double cx = size / 2.0, cy = size / 2.0 + height / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The search goes from the roof down and stops at the first layer that covers the pixel. A
      // higher layer therefore hides the ones below it, and no depth buffer is needed.
      for (int lift = height; lift >= 0; --lift) {
        // Invert the projection of the box's footprint lifted by `lift`.
        const double sx = x - cx, sy = y - cy + lift;
        // The projection is sx = c + r and sy = (r - c) / 2, and these lines solve it for c and r.
        // For sx = 10 and sy = 1 they give c = 4 and r = 6.
        const double c = sx / 2.0 - sy, r = sx / 2.0 + sy;
        // Turns the map position into a distance along the travel direction and one across it, so
        // the footprint test is a plain rectangle for the sixteen facings.
        const double along = c * dc + r * dr, across = -c * dr + r * dc;
        if (std::abs(along) > length / 2.0 || std::abs(across) > width / 2.0) continue;
        std::uint8_t v = paint;
        // The tests go from the most to the least specific. The top layer is roof or windscreen,
        // below it the front end is lit down to the ground, and only the remaining sides get the
        // dark strip at the bottom.
        if (lift == height) v = along > length / 4.0 ? 213 : paint;            // roof, windscreen at the front
        else if (along > length / 2.0 - 2) v = 214;                           // the lit front
        else if (lift < 2) v = 215;                                           // tyres and sills
        out.set(x, y, v);
        break;
      }
    }
  return out;
}

Canvas flame_picture(int frame, bool smoke) {
  Canvas c(16, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) {
      // The half width shrinks row by row, and the sine term makes the outline waver. The frame
      // number shifts the phase of the wave, which makes the picture move from frame to frame.
      const double w = (24 - y) / 24.0 * 7.0 * (0.7 + 0.3 * std::sin((y + frame * 3) * 0.7));
      if (std::abs(x - 7.5) > w) continue;
      const std::uint32_t n = hash(x, y, frame);
      // Smoke takes one of its three ramp entries at random, 224 to 226. Fire gets brighter with
      // y, and the cap matters near the bottom: at y = 21 with a remainder of 1 the sum is 224,
      // which would be a smoke colour, and is cut to 223.
      if (smoke) c.set(x, y, static_cast<std::uint8_t>(224 + n % 3));
      else c.set(x, y, static_cast<std::uint8_t>(std::min(223, 216 + y / 3 + static_cast<int>(n % 2))));
    }
  return c;
}

// A marker: a small diamond over the head in a colour, frame k larger.
Canvas marker_picture(std::uint8_t colour, int frame) {
  // The radius runs through 3, 4 and 5, so six frames show two rounds of growth. The side is 2r +
  // 1, which gives the diamond an exact middle pixel.
  const int r = 3 + frame % 3;
  Canvas c(2 * r + 1, 2 * r + 1);
  for (int y = 0; y <= 2 * r; ++y)
    for (int x = 0; x <= 2 * r; ++x)
      if (std::abs(x - r) + std::abs(y - r) <= r) c.set(x, y, std::abs(x - r) + std::abs(y - r) == r ? 1 : colour);
  return c;
}

using Group = art::FurnitureFile::Group;
using Variant = art::FurnitureFile::Variant;

}  // namespace

art::FurnitureFile furniture_file() {
  art::FurnitureFile f;
  // Stores a picture and returns its position, which is what the groups refer to. Pictures may
  // therefore be shared between layers and groups, but must not be removed or reordered later.
  auto add_picture = [&](const art::PictureRecord& p) {
    f.pictures.push_back(p);
    return static_cast<std::uint16_t>(f.pictures.size() - 1);
  };
  // Marker group 33 is the highest index used, so 34 groups must exist before any of them is
  // filled by number.
  f.groups.resize(34);
  // Vehicles: one layer of sixteen facings, one frame each.
  struct Model {
    int group, length, width, height;
    std::uint8_t paint;
  };
  // Trams and rail cars are long, vans tall, police cars (9) blue.
  const Model models[] = {{7, 84, 28, 28, 212},  {8, 52, 26, 20, 210}, {9, 54, 26, 20, 200}, {13, 52, 26, 20, 211},
                          {14, 52, 26, 20, 213}, {15, 60, 28, 28, 193}, {16, 52, 26, 20, 212}, {17, 60, 28, 30, 196},
                          {18, 60, 28, 28, 150}, {19, 84, 28, 28, 156}, {20, 84, 28, 28, 212}};
  for (const Model& m : models) {
    // The facings are built once per model and copied into eight layers, so a model costs 16
    // pictures however many layers refer to them.
    std::vector<Variant> facings;
    for (int d = 0; d < 16; ++d) {
      const Canvas c = vehicle_picture(d, m.length, m.width, m.height, m.paint);
      facings.push_back(Variant{{{add_picture(cropped_picture(c, c.h / 2 + 32))}}, {0}});
    }
    // The picture layer follows the vehicle's frame timer: every layer
    // shows the same body.
    for (int layer = 0; layer < 8; ++layer) f.groups[static_cast<std::size_t>(m.group)].layers.push_back(facings);
  }
  // Flames (10), sparks (11) and smoke (12): two layers of eight views with
  // twelve frames.
  for (int g = 10; g <= 12; ++g) {
    // The twelve pictures are made once per group, and the two layers with their eight views only
    // hold indices to them.
    std::vector<std::uint16_t> frames;
    for (int k = 0; k < 12; ++k) frames.push_back(add_picture(picture_of(flame_picture(k, g == 12), 30)));
    for (int layer = 0; layer < 2; ++layer) {
      std::vector<Variant> views;
      for (int v = 0; v < 8; ++v) {
        Variant var;
        for (int k = 0; k < 12; ++k) {
          // View v starts v frames further into the loop: view 3 begins with picture 3 and wraps
          // to 0 after 11. Fires shown with different views therefore do not flicker in step.
          var.frames.push_back({frames[static_cast<std::size_t>((k + v) % 12)]});
          var.codes.push_back(0);
        }
        views.push_back(std::move(var));
      }
      f.groups[static_cast<std::size_t>(g)].layers.push_back(std::move(views));
    }
  }
  // Street lamps and bollards (props) with their shadows on layer 1.
  for (int g : {29, 31}) {
    // The two props share this code and differ in height and in the colour of the top: group 29 is
    // the tall lamp with a yellow head, group 31 the short bollard in plain grey.
    Canvas post(5, g == 29 ? 40 : 14);
    post.rect(2, 4, 1, post.h - 4, 17);
    post.rect(0, 0, 5, 4, g == 29 ? 5 : 17);
    Canvas shadow(16, 5);
    shadow.rect(0, 1, 16, 3, 2);
    const auto up = add_picture(picture_of(post, post.h + 20));
    const auto down = add_picture(picture_of(shadow, 20, 8));
    // Both variants refer to the same picture. The layer order matters here: the post must go in
    // first to be layer 0, so that the shadow becomes layer 1.
    f.groups[static_cast<std::size_t>(g)].layers.push_back({Variant{{{up}}, {0}}, Variant{{{up}}, {0}}});
    f.groups[static_cast<std::size_t>(g)].layers.push_back({Variant{{{down}}, {0}}, Variant{{{down}}, {0}}});
  }
  // Markers (group 33): layer m is marker m, six frames for the pulse.
  const std::array<std::uint8_t, 20> marker_colours{188, 8, 123, 209, 5, 255, 188, 8, 123, 209,
                                                    3,   6, 188, 8,   123, 209, 188, 8, 123, 209};
  for (std::size_t m = 0; m < marker_colours.size(); ++m) {
    Variant v;
    for (int k = 0; k < 6; ++k) {
      // Markers 6 to 9 grow through the six frames. The others store the frame 0 picture six
      // times, which keeps the frame count the same for each layer.
      const Canvas c = marker_picture(marker_colours[m], m >= 6 && m <= 9 ? k : 0);
      // The anchor is the picture height plus a fixed 76, so the allowance below the marker stays
      // the same while the diamond grows.
      v.frames.push_back({add_picture(picture_of(c, c.h + 76))});
      v.codes.push_back(0);
    }
    f.groups[33].layers.push_back({v});
  }
  // Every other group: a litter bin.
  Canvas bin(7, 10);
  bin.rect(0, 1, 7, 9, 17);
  bin.rect(1, 0, 5, 1, 20);
  // One picture is shared by the groups still without layers. This has to run after the vehicles,
  // flames, props and markers, since an empty layer list is the sign that a group was not filled.
  const auto bin_picture = add_picture(picture_of(bin, bin.h + 20));
  for (Group& g : f.groups)
    if (g.layers.empty()) g.layers.push_back({Variant{{{bin_picture}}, {0}}, Variant{{{bin_picture}}, {0}}});
  return f;
}

Bytes shadow_bank() {
  art::SprFile f;
  Canvas c(24, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x) {
      const double dx = (x - 11.5) / 12.0, dy = (y - 3.5) / 4.0;
      // Keeps pixels inside the ellipse, and of those only the ones where x + y is even. The
      // checkerboard lets half of the ground show through, as the palette has no partial
      // transparency.
      if (dx * dx + dy * dy <= 1.0 && (x + y) % 2 == 0) c.set(x, y, 2);
    }
  art::SprFrame frame = frame_of(c);
  // Under the feet of the figure: the renderer places the frame by its
  // offset from a point 58 pixels above and 64 left of them.
  frame.x = 52;
  // With a frame of 24 x 8 these offsets put its centre at 52 + 12 = 64 and 54 + 4 = 58, which is
  // the position of the feet. A new canvas size needs new offsets.
  frame.y = 54;
  for (int k = 0; k < 4; ++k) f.frames.push_back(frame);
  return f.bytes();
}

art::DamageFile damage_file() {
  // Starts from the library's sample so that the remaining fields of the file keep its values;
  // only the groups are replaced.
  art::DamageFile f = art::DamageFile::sample();
  f.groups.clear();
  std::vector<art::PictureRecord> flames;
  for (int k = 0; k < 14; ++k) {
    // The first group has 14 pictures, of which 0 to 9 are fire and 10 to 13 smoke, so a run
    // through it ends in smoke.
    const Canvas c = flame_picture(k, k >= 10);
    flames.push_back(picture_of(c, c.h));
  }
  f.groups.push_back(flames);
  f.groups.push_back({picture_of(flame_picture(0, true), 24)});
  return f;
}

// ---------------------------------------------------------------- font

namespace {

// 5 x 7 letters of our own design, rows top to bottom, bit 4 the leftmost
// column; two more rows below the baseline for descenders.
struct GlyphRows {
  std::array<std::uint8_t, 9> rows;
};

// Lets the table give seven rows for most letters. The last two default to 0, and only characters
// that reach below the baseline need to pass them.
constexpr GlyphRows G(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e,
                      std::uint8_t f, std::uint8_t g, std::uint8_t h = 0, std::uint8_t i = 0) {
  return {{a, b, c, d, e, f, g, h, i}};
}

constexpr std::array<GlyphRows, 95> kAscii = {{
    G(0, 0, 0, 0, 0, 0, 0),                                   // space
    G(0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04),              // !
    G(0x0A, 0x0A, 0, 0, 0, 0, 0),                             // "
    G(0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A),              // #
    G(0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04),              // $
    G(0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03),              // %
    G(0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D),              // &
    G(0x04, 0x04, 0, 0, 0, 0, 0),                             // '
    G(0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02),              // (
    G(0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08),              // )
    G(0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00),              // *
    G(0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00),              // +
    G(0, 0, 0, 0, 0x0C, 0x04, 0x08),                          // ,
    G(0, 0, 0, 0x1F, 0, 0, 0),                                // -
    G(0, 0, 0, 0, 0, 0x0C, 0x0C),                             // .
    G(0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10),              // /
    G(0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E),              // 0
    G(0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E),              // 1
    G(0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F),              // 2
    G(0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E),              // 3
    G(0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02),              // 4
    G(0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E),              // 5
    G(0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E),              // 6
    G(0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08),              // 7
    G(0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E),              // 8
    G(0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C),              // 9
    G(0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0),                       // :
    G(0, 0x0C, 0x0C, 0, 0x0C, 0x04, 0x08),                    // ;
    G(0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02),              // <
    G(0, 0, 0x1F, 0, 0x1F, 0, 0),                             // =
    G(0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08),              // >
    G(0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04),              // ?
    G(0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E),              // @
    G(0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11),              // A
    G(0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E),              // B
    G(0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E),              // C
    G(0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C),              // D
    G(0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F),              // E
    G(0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10),              // F
    G(0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F),              // G
    G(0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11),              // H
    G(0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E),              // I
    G(0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C),              // J
    G(0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11),              // K
    G(0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F),              // L
    G(0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11),              // M
    G(0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11),              // N
    G(0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E),              // O
    G(0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10),              // P
    G(0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D),              // Q
    G(0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11),              // R
    G(0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E),              // S
    G(0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04),              // T
    G(0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E),              // U
    G(0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04),              // V
    G(0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A),              // W
    G(0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11),              // X
    G(0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04),              // Y
    G(0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F),              // Z
    G(0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E),              // [
    G(0x10, 0x10, 0x08, 0x04, 0x02, 0x01, 0x01),              // backslash
    G(0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E),              // ]
    G(0x04, 0x0A, 0x11, 0, 0, 0, 0),                          // ^
    G(0, 0, 0, 0, 0, 0, 0, 0x1F),                             // _
    G(0x08, 0x04, 0, 0, 0, 0, 0),                             // `
    G(0, 0, 0x0E, 0x01, 0x0F, 0x11, 0x0F),                    // a
    G(0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E),              // b
    G(0, 0, 0x0E, 0x10, 0x10, 0x11, 0x0E),                    // c
    G(0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F),              // d
    G(0, 0, 0x0E, 0x11, 0x1F, 0x10, 0x0E),                    // e
    G(0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08),              // f
    G(0, 0, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x11, 0x0E),        // g
    G(0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11),              // h
    G(0x04, 0, 0x0C, 0x04, 0x04, 0x04, 0x0E),                 // i
    G(0x02, 0, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C),     // j
    G(0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12),              // k
    G(0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E),              // l
    G(0, 0, 0x1A, 0x15, 0x15, 0x11, 0x11),                    // m
    G(0, 0, 0x16, 0x19, 0x11, 0x11, 0x11),                    // n
    G(0, 0, 0x0E, 0x11, 0x11, 0x11, 0x0E),                    // o
    G(0, 0, 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10),        // p
    G(0, 0, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x01),        // q
    G(0, 0, 0x16, 0x19, 0x10, 0x10, 0x10),                    // r
    G(0, 0, 0x0F, 0x10, 0x0E, 0x01, 0x1E),                    // s
    G(0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06),              // t
    G(0, 0, 0x11, 0x11, 0x11, 0x13, 0x0D),                    // u
    G(0, 0, 0x11, 0x11, 0x11, 0x0A, 0x04),                    // v
    G(0, 0, 0x11, 0x11, 0x15, 0x15, 0x0A),                    // w
    G(0, 0, 0x11, 0x0A, 0x04, 0x0A, 0x11),                    // x
    G(0, 0, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x11, 0x0E),        // y
    G(0, 0, 0x1F, 0x02, 0x04, 0x08, 0x1F),                    // z
    G(0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02),              // {
    G(0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04),              // |
    G(0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08),              // }
    G(0, 0, 0x08, 0x15, 0x02, 0, 0),                          // ~
}};

// The marks of cp1252's accented letters, two rows above a capital (or in
// place of the top two rows of a small letter).
enum Mark { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCaron, kNoMark };
// The order follows the Mark enum. kNoMark has the value 7, one past the end of this table, so it
// must be filtered out before marked() is called.
constexpr std::array<std::array<std::uint8_t, 2>, 7> kMarks{
    {{0x08, 0x04}, {0x02, 0x04}, {0x04, 0x0A}, {0x0D, 0x16}, {0x00, 0x0A}, {0x04, 0x04}, {0x0A, 0x04}}};

// One glyph: 11 rows (2 for marks above, 7 for the letter, 2 below).
using Cell11 = std::array<std::uint8_t, 11>;

Cell11 from_rows(const GlyphRows& g) {
  Cell11 c{};
  // Moves the nine rows down by two. The letter then occupies rows 2 to 8 and its descender rows 9
  // and 10, leaving rows 0 and 1 free for the mark of a capital.
  for (std::size_t k = 0; k < 9; ++k) c[k + 2] = g.rows[k];
  return c;
}

// The table starts at the space, so 'A' (65) is entry 33. There is no range check, and the caller
// must pass a code from 32 to 126.
Cell11 ascii(char ch) { return from_rows(kAscii[static_cast<std::size_t>(ch - 32)]); }

Cell11 marked(char base, Mark m) {
  // A small i loses its dot under the mark.
  Cell11 c = base == 'i' ? from_rows(G(0, 0, 0x0C, 0x04, 0x04, 0x04, 0x0E)) : ascii(base);
  const bool small = base >= 'a';
  // The small letters used here have nothing in their top two rows, so the mark can overwrite rows
  // 2 and 3 and sit close to the letter. A capital fills those rows, and its mark goes to rows 0
  // and 1.
  const std::size_t top = small ? 2 : 0;
  c[top] = kMarks[static_cast<std::size_t>(m)][0];
  c[top + 1] = kMarks[static_cast<std::size_t>(m)][1];
  return c;
}

Cell11 with_cedilla(char base) {
  Cell11 c = ascii(base);
  // The hook uses the two descender rows, which are empty in both forms of the letter C.
  c[9] = 0x04;
  c[10] = 0x08;
  return c;
}

Cell11 custom(const GlyphRows& g) { return from_rows(g); }

// cp1252 codes 128..255; an all-zero glyph is a code without a character.
Cell11 high_glyph(int code) {
  // Codes with a drawing of their own are settled here. The rest go on to the table of accented
  // letters, and codes found in neither, such as 0x81, come back blank.
  switch (code) {
    case 0x80: return custom(G(0x07, 0x08, 0x1E, 0x08, 0x1E, 0x08, 0x07));  // euro
    case 0x82: return custom(G(0, 0, 0, 0, 0, 0x04, 0x08));
    case 0x83: return custom(G(0x03, 0x04, 0x0E, 0x04, 0x04, 0x04, 0x18));
    case 0x84: return custom(G(0, 0, 0, 0, 0, 0x0A, 0x14));
    case 0x85: return custom(G(0, 0, 0, 0, 0, 0, 0x15));
    case 0x86: return custom(G(0x04, 0x1F, 0x04, 0x04, 0x04, 0x04, 0x04));
    case 0x87: return custom(G(0x04, 0x1F, 0x04, 0x04, 0x1F, 0x04, 0x04));
    case 0x88: return custom(G(0x04, 0x0A, 0, 0, 0, 0, 0));
    case 0x89: return custom(G(0x19, 0x1A, 0x04, 0x08, 0x15, 0x05, 0));
    case 0x8A: return marked('S', kCaron);
    case 0x8B: return custom(G(0, 0x02, 0x04, 0x08, 0x04, 0x02, 0));
    case 0x8C: return custom(G(0x0F, 0x14, 0x14, 0x17, 0x14, 0x14, 0x0F));
    case 0x8E: return marked('Z', kCaron);
    case 0x91: return custom(G(0x04, 0x08, 0, 0, 0, 0, 0));
    case 0x92: return custom(G(0x04, 0x02, 0, 0, 0, 0, 0));
    case 0x93: return custom(G(0x0A, 0x14, 0, 0, 0, 0, 0));
    case 0x94: return custom(G(0x0A, 0x05, 0, 0, 0, 0, 0));
    case 0x95: return custom(G(0, 0, 0x0E, 0x0E, 0x0E, 0, 0));
    case 0x96: return custom(G(0, 0, 0, 0x0E, 0, 0, 0));
    case 0x97: return custom(G(0, 0, 0, 0x1F, 0, 0, 0));
    case 0x98: return custom(G(0x0D, 0x16, 0, 0, 0, 0, 0));
    case 0x99: return custom(G(0x1F, 0x15, 0x15, 0, 0, 0, 0));
    case 0x9A: return marked('s', kCaron);
    case 0x9B: return custom(G(0, 0x08, 0x04, 0x02, 0x04, 0x08, 0));
    case 0x9C: return custom(G(0, 0, 0x0A, 0x15, 0x17, 0x14, 0x0B));
    case 0x9E: return marked('z', kCaron);
    case 0x9F: return marked('Y', kDiaeresis);
    // The no-break space is blank as well, so glyph() has to recognise it by its code to tell it
    // from a code without a character.
    case 0xA0: return Cell11{};
    case 0xA1: return custom(G(0x04, 0x00, 0x04, 0x04, 0x04, 0x04, 0x04));
    case 0xA2: return custom(G(0x04, 0x0E, 0x14, 0x14, 0x15, 0x0E, 0x04));
    case 0xA3: return custom(G(0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x1F));
    case 0xA4: return custom(G(0, 0x11, 0x0E, 0x0A, 0x0E, 0x11, 0));
    case 0xA5: return custom(G(0x11, 0x0A, 0x1F, 0x04, 0x1F, 0x04, 0x04));
    case 0xA6: return custom(G(0x04, 0x04, 0x04, 0, 0x04, 0x04, 0x04));
    case 0xA7: return custom(G(0x0E, 0x10, 0x0E, 0x11, 0x0E, 0x01, 0x0E));
    case 0xA8: return custom(G(0x0A, 0, 0, 0, 0, 0, 0));
    case 0xA9: return custom(G(0x0E, 0x11, 0x17, 0x19, 0x17, 0x11, 0x0E));
    case 0xAA: return custom(G(0x0E, 0x02, 0x0E, 0x0A, 0x0E, 0, 0x0E));
    case 0xAB: return custom(G(0, 0x05, 0x0A, 0x14, 0x0A, 0x05, 0));
    case 0xAC: return custom(G(0, 0, 0x1F, 0x01, 0x01, 0, 0));
    case 0xAD: return custom(G(0, 0, 0, 0x0E, 0, 0, 0));
    case 0xAE: return custom(G(0x0E, 0x11, 0x1D, 0x1B, 0x1D, 0x11, 0x0E));
    case 0xAF: return custom(G(0x1F, 0, 0, 0, 0, 0, 0));
    case 0xB0: return custom(G(0x0C, 0x12, 0x12, 0x0C, 0, 0, 0));
    case 0xB1: return custom(G(0x04, 0x04, 0x1F, 0x04, 0x04, 0, 0x1F));
    case 0xB2: return custom(G(0x0C, 0x02, 0x04, 0x0E, 0, 0, 0));
    case 0xB3: return custom(G(0x0E, 0x06, 0x02, 0x0C, 0, 0, 0));
    case 0xB4: return custom(G(0x02, 0x04, 0, 0, 0, 0, 0));
    case 0xB5: return custom(G(0, 0, 0x11, 0x11, 0x11, 0x1B, 0x15, 0x10, 0x10));
    case 0xB6: return custom(G(0x0F, 0x1D, 0x1D, 0x0D, 0x05, 0x05, 0x05));
    case 0xB7: return custom(G(0, 0, 0, 0x04, 0, 0, 0));
    case 0xB8: return custom(G(0, 0, 0, 0, 0, 0, 0, 0x04, 0x08));
    case 0xB9: return custom(G(0x04, 0x0C, 0x04, 0x0E, 0, 0, 0));
    case 0xBA: return custom(G(0x0E, 0x0A, 0x0E, 0, 0x0E, 0, 0));
    case 0xBB: return custom(G(0, 0x14, 0x0A, 0x05, 0x0A, 0x14, 0));
    case 0xBC: return custom(G(0x11, 0x12, 0x14, 0x0B, 0x13, 0x07, 0x01));
    case 0xBD: return custom(G(0x11, 0x12, 0x14, 0x0E, 0x11, 0x02, 0x07));
    case 0xBE: return custom(G(0x19, 0x0A, 0x1C, 0x0B, 0x13, 0x07, 0x01));
    case 0xBF: return custom(G(0x04, 0x00, 0x04, 0x08, 0x10, 0x11, 0x0E));
    case 0xC6: return custom(G(0x0F, 0x14, 0x14, 0x1F, 0x14, 0x14, 0x17));
    case 0xC7: return with_cedilla('C');
    case 0xD0: return custom(G(0x1C, 0x12, 0x11, 0x1D, 0x11, 0x12, 0x1C));
    case 0xD7: return custom(G(0, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0));
    case 0xD8: return custom(G(0x0F, 0x13, 0x15, 0x15, 0x15, 0x19, 0x1E));
    case 0xDE: return custom(G(0x10, 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10));
    case 0xDF: return custom(G(0x0E, 0x11, 0x11, 0x16, 0x11, 0x11, 0x16, 0x10));
    case 0xE6: return custom(G(0, 0, 0x1A, 0x05, 0x1F, 0x14, 0x1B));
    case 0xE7: return with_cedilla('c');
    case 0xF0: return custom(G(0x05, 0x02, 0x0D, 0x13, 0x11, 0x11, 0x0E));
    case 0xF7: return custom(G(0, 0x04, 0, 0x1F, 0, 0x04, 0));
    case 0xF8: return custom(G(0, 0, 0x0F, 0x13, 0x15, 0x19, 0x1E));
    case 0xFE: return custom(G(0, 0x10, 0x16, 0x19, 0x11, 0x19, 0x16, 0x10, 0x10));
    default: break;
  }
  // The accented letters: a base letter and its mark, by the code's place
  // in its row of six vowels (grave, acute, circumflex, tilde, diaeresis,
  // ring).
  struct Row {
    int first;
    char base;
    std::array<Mark, 6> marks;
  };
  const Row rows[] = {
      {0xC0, 'A', {kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing}},
      {0xC8, 'E', {kGrave, kAcute, kCircumflex, kDiaeresis, kNoMark, kNoMark}},
      {0xCC, 'I', {kGrave, kAcute, kCircumflex, kDiaeresis, kNoMark, kNoMark}},
      {0xD1, 'N', {kTilde, kNoMark, kNoMark, kNoMark, kNoMark, kNoMark}},
      {0xD2, 'O', {kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kNoMark}},
      {0xD9, 'U', {kGrave, kAcute, kCircumflex, kDiaeresis, kNoMark, kNoMark}},
      {0xDD, 'Y', {kAcute, kNoMark, kNoMark, kNoMark, kNoMark, kNoMark}},
      {0xE0, 'a', {kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing}},
      {0xE8, 'e', {kGrave, kAcute, kCircumflex, kDiaeresis, kNoMark, kNoMark}},
      {0xEC, 'i', {kGrave, kAcute, kCircumflex, kDiaeresis, kNoMark, kNoMark}},
      {0xF1, 'n', {kTilde, kNoMark, kNoMark, kNoMark, kNoMark, kNoMark}},
      {0xF2, 'o', {kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kNoMark}},
      {0xF9, 'u', {kGrave, kAcute, kCircumflex, kDiaeresis, kNoMark, kNoMark}},
      {0xFD, 'y', {kAcute, kNoMark, kDiaeresis, kNoMark, kNoMark, kNoMark}},
  };
  for (const Row& r : rows) {
    const int k = code - r.first;
    if (k >= 0 && k < 6 && r.marks[static_cast<std::size_t>(k)] != kNoMark)
      return marked(r.base, r.marks[static_cast<std::size_t>(k)]);
  }
  return Cell11{};
}

bool blank(const Cell11& c) {
  return std::all_of(c.begin(), c.end(), [](std::uint8_t r) { return r == 0; });
}

}  // namespace

// Draws one character, enlarged by scale, in kInk on transparent. A code without a glyph returns a
// default frame with no pixels. Codes above 126 are read as cp1252.
art::SprFrame glyph(int code, int scale) {
  art::SprFrame f;
  if (code < 32 || code == 127) return f;  // control codes have no glyph
  Cell11 rows{};
  if (code < 127) rows = ascii(static_cast<char>(code));
  else rows = high_glyph(code);
  const bool space = code == ' ' || code == 0xA0;
  // Must come before the width is measured, since without a set bit right would stay at -1. The
  // two spaces are let through and get their width below.
  if (!space && blank(rows)) return f;
  // Proportional width: the columns in use, one for the thinnest.
  int left = 5, right = -1;
  for (std::uint8_t r : rows)
    for (int x = 0; x < 5; ++x)
      if (r & (0x10 >> x)) left = std::min(left, x), right = std::max(right, x);
  if (space) left = 0, right = 2;
  const int w = right - left + 1;
  f.w = static_cast<std::uint16_t>(w * scale);
  // The full 11 rows are kept even for flat characters, so glyphs placed at the same y share a
  // baseline. Only the width is trimmed.
  f.h = static_cast<std::uint16_t>(11 * scale);
  f.pixels.assign(static_cast<std::size_t>(f.w) * f.h, 0);
  for (int y = 0; y < 11; ++y)
    for (int x = left; x <= right; ++x) {
      if (!(rows[static_cast<std::size_t>(y)] & (0x10 >> x))) continue;
      // Each set bit becomes a block of scale x scale pixels. Subtracting left moves the first
      // used column to the edge of the frame.
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          f.pixels[static_cast<std::size_t>(y * scale + dy) * f.w + static_cast<std::size_t>((x - left) * scale + dx)] =
              kInk;
    }
  return f;
}

Bytes font_bank(int scale) {
  art::SprFile f;
  // Writes a frame for each of the 256 codes, empty ones included, so that the frame number equals
  // the character code.
  for (int c = 0; c < 256; ++c) f.frames.push_back(glyph(c, scale));
  return f.bytes();
}

// ---------------------------------------------------------------- interface

namespace {

void digits(Canvas& c, int x, int y, int value, std::uint8_t ink) {
  const std::string text = std::to_string(value);
  for (char ch : text) {
    const Cell11 g = ascii(ch);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[static_cast<std::size_t>(row + 2)] & (0x10 >> col)) c.set(x + col, y + row, ink);
    // Five columns plus one of space. Digits are not trimmed as in glyph(), so a number with n
    // digits takes 6n - 1 pixels.
    x += 6;
  }
}

void bevel(Canvas& c, int x, int y, int w, int h) {
  c.frame(x, y, w, h, 252, 253);
  // The inner ring needs sides above 4, otherwise it would leave little or nothing of the panel's
  // surface.
  if (w > 4 && h > 4) c.frame(x + 1, y + 1, w - 2, h - 2, 251, 248);
}

}  // namespace

Bytes panel_bank(int count, int w, int h) {
  art::SprFile f;
  for (int i = 0; i < count; ++i) {
    Canvas c(w, h, static_cast<std::uint8_t>(249 + i % 2));
    bevel(c, 0, 0, w, h);
    // Small panels stay unlabelled. At the least height of 11 the digits start at y = 2, which
    // keeps them just inside the two rings of the bevel. The bevel is drawn first, so a digit that
    // reaches it lies on top.
    if (w >= 12 && h >= 11) digits(c, 3, (h - 7) / 2, i, kInk);
    f.frames.push_back(frame_of(c));
  }
  return f.bytes();
}

Bytes flag_bank() {
  constexpr int kW = 40;
  constexpr int kH = 48;
  art::SprFile f;
  for (int set = 0; set < 2; ++set)
    for (int colour = 0; colour < 4; ++colour)
      for (int side = 0; side < 2; ++side) {
        Canvas c(kW, kH);
        // The pole stands at x = 2 or x = 36 and is two pixels wide. The cloth covers 4 to 35 and
        // thus touches it on either side.
        const int pole = side == 0 ? 2 : kW - 4;
        c.rect(pole, 0, 2, kH, 24);
        constexpr int cloth_x = 4;
        // The loops nest as set, colour, side, so a frame is number set * 8 + colour * 2 + side.
        // Set 1, colour 2, side 1 is frame 13.
        const std::uint8_t ink = kGangColours[static_cast<std::size_t>(colour)];
        c.rect(cloth_x, 4, kW - 8, 24, ink);
        if (set == 1)
          for (int y = 10; y < 24; y += 8) c.rect(cloth_x, y, kW - 8, 3, kInk);
        c.frame(cloth_x, 4, kW - 8, 24, 252, 248);
        // Frames are pushed in loop order, and swapping two of the loops would renumber them. The
        // frame around the cloth is drawn after the stripes, so it stays unbroken.
        f.frames.push_back(frame_of(c));
      }
  return f.bytes();
}

Bytes sized_panel_bank(int count, int w, int h, const std::vector<PanelRun>& runs, float scale) {
  art::SprFile f;
  for (int i = 0; i < count; ++i) {
    // The default size applies to frames that no run covers. The run bounds are inclusive, and as
    // the loop does not stop at a match, the last run containing i decides size and hollowness.
    int fw = w;
    int fh = h;
    bool hollow = false;
    for (const PanelRun& r : runs) {
      if (i < r.first || i > r.last) continue;
      fw = r.w;
      fh = r.h;
      hollow = r.hollow;
    }
    // The scaled size is cut down to a whole number, so 25 at scale 0.5 becomes 12. The lower
    // limit of 1 keeps a strongly reduced frame from ending up without pixels.
    fw = std::max(1, static_cast<int>(static_cast<float>(fw) * scale));
    fh = std::max(1, static_cast<int>(static_cast<float>(fh) * scale));
    // A hollow frame starts transparent and gets only its bevel, with no number inside.
    Canvas c(fw, fh, hollow ? 0 : static_cast<std::uint8_t>(249 + i % 2));
    bevel(c, 0, 0, fw, fh);
    if (!hollow && fw >= 12 && fh >= 11) digits(c, 3, (fh - 7) / 2, i, kInk);
    f.frames.push_back(frame_of(c));
  }
  return f.bytes();
}

Bytes building_window_bank() {
  art::SprFile f;
  // The argument i sets the shade and the label but not the position. The calls below must
  // therefore stay in ascending order for the label to match the frame number.
  const auto add = [&f](int i, int w, int h) {
    Canvas c(w, h, static_cast<std::uint8_t>(249 + i % 2));
    bevel(c, 0, 0, w, h);
    if (w >= 12 && h >= 11) digits(c, 3, (h - 7) / 2, i, kInk);
    f.frames.push_back(frame_of(c));
  };
  for (int i = 0; i < 9; ++i) add(i, 26, 25);
  add(9, 64, 64);
  add(10, 16, 16);
  add(11, 16, 16);
  return f.bytes();
}

Bytes clock_bank() {
  art::SprFile f;
  // A small labelled plate placed by its anchor on the face.
  const auto plate = [](int value, int x, int y) {
    Canvas c(19, 11, 251);
    bevel(c, 0, 0, 19, 11);
    digits(c, 2, 2, value, kInk);
    art::SprFrame frame = frame_of(c);
    // The plate's position travels with the frame, so whoever draws the clock needs one origin for
    // the face and its plates.
    frame.x = static_cast<std::int16_t>(x);
    frame.y = static_cast<std::int16_t>(y);
    return frame;
  };
  // Frames 0..25: a dot that walks round the dial, 25 steps an hour.
  for (int k = 0; k <= 25; ++k) {
    Canvas c(5, 5, kInk);
    art::SprFrame frame = frame_of(c);
    // Frame 25 falls back to angle 0, so the first and the last dot both stand at the top, at (31,
    // 12). The cosine is subtracted because y grows downwards. The dot is 5 wide, so x = 31
    // centres it on the 67 pixels of the face.
    const double angle = (k % 25) * (2.0 * 3.14159265358979 / 25.0);
    frame.x = static_cast<std::int16_t>(31 + std::lround(18.0 * std::sin(angle)));
    frame.y = static_cast<std::int16_t>(30 - std::lround(18.0 * std::cos(angle)));
    f.frames.push_back(frame);
  }
  // The plates follow the 26 dots directly, which makes day d frame 25 + d, hour h frame 30 + h
  // and speed s frame 43 + s. Adding a dot would shift all of them.
  for (int day = 1; day <= 5; ++day) f.frames.push_back(plate(day, 4, 60));  // 26..30
  for (int hour = 1; hour <= 12; ++hour) f.frames.push_back(plate(hour, 44, 60));  // 31..42
  for (int speed = 0; speed <= 4; ++speed) f.frames.push_back(plate(speed, 24, 74));  // 43..47
  for (int top = 0; top < 2; ++top) {  // 48 the face, 49 the face at the top speed
    Canvas c(67, 88, static_cast<std::uint8_t>(249 + top));
    bevel(c, 0, 0, 67, 88);
    // This ring encloses the dial: it spans 10 to 56 across and 8 to 54 down, and the walking dots
    // stay inside it.
    bevel(c, 10, 8, 47, 47);
    f.frames.push_back(frame_of(c));
  }
  return f.bytes();
}

Bytes panel_bmp(int w, int h, int shade) {
  art::BmpFile b;
  b.width = w;
  b.height = h;
  // The bitmap carries its own colour table, taken from palette(), so the same indices show the
  // same colours as in the other art.
  b.table = bmp_table();
  Canvas c(w, h, static_cast<std::uint8_t>(234 + shade % 6));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (hash(x, y, shade) % 17 == 0) c.set(x, y, 235);
  // The band is a tenth of the height, rounded down, and vanishes below a height of 10. It goes
  // over the speckle but under the outer bevel, which then runs around it.
  c.rect(0, 0, w, h / 10, static_cast<std::uint8_t>(229 + shade % 4));  // title band
  bevel(c, 0, 0, w, h);
  // Leaves a margin of 8 pixels below the band and at the other three sides. With h = 480 the band
  // is 48 high, and this ring starts at 56 and ends just before 472.
  bevel(c, 8, h / 10 + 8, w - 16, h - h / 10 - 16);
  b.pixels = c.px;
  return b.bytes();
}

namespace {

// Each part has the same 64 x 64 canvas and leaves the rest transparent, so the parts can be
// stacked at one position. Other numbers than 0 to 4 give the mouth.
art::SprFrame face_part(int k) {
  // Frames of the sample head: 0 a backdrop, 1 the face, 2 short hair,
  // 3 eyes and brows, 4 a nose with a moustache, 5 a mouth.
  Canvas c(64, 64);
  switch (k) {
    case 0: c.rect(0, 0, 64, 64, 236); break;
    case 1:
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          // Dividing by the half axes 17 and 22 turns the ellipse test into a comparison with 1.
          const double dx = (x - 31.5) / 17.0, dy = (y - 30.0) / 22.0;
          if (dx * dx + dy * dy <= 1.0) c.set(x, y, 185);
        }
      c.rect(10, 26, 4, 8, 186);  // ears
      c.rect(50, 26, 4, 8, 186);
      break;
    case 2:
      for (int y = 6; y < 20; ++y)
        for (int x = 14; x < 50; ++x)
          if ((x - 31.5) * (x - 31.5) / 324.0 + (y - 18.0) * (y - 18.0) / 144.0 <= 1.0) c.set(x, y, 189);
      break;
    case 3:
      c.rect(21, 24, 7, 2, 189);
      c.rect(36, 24, 7, 2, 189);
      c.rect(22, 28, 5, 3, 255);
      c.rect(37, 28, 5, 3, 255);
      c.rect(24, 28, 2, 3, 1);
      c.rect(39, 28, 2, 3, 1);
      break;
    case 4:
      c.rect(30, 30, 4, 9, 186);
      c.rect(24, 41, 16, 3, 190);
      break;
    default:
      c.rect(25, 45, 14, 3, 211);
      c.rect(27, 48, 10, 1, 187);
      break;
  }
  return frame_of(c);
}

art::SprFrame layer_part(int k) {
  // Layers: 0 a collar and tie, 1 a jacket, 2 a hat.
  Canvas c(64, 64);
  if (k == 0) {
    c.rect(20, 52, 24, 12, 255);
    c.rect(30, 52, 4, 12, 188);
  } else if (k == 1) {
    c.rect(8, 54, 48, 10, 208);
    // Painting with 0 clears the middle of the jacket again, so that the collar and tie, drawn in
    // columns 20 to 43 of layer 0, show through the opening.
    c.rect(24, 54, 16, 10, 0);
  } else {
    c.rect(12, 12, 40, 5, 210);
    c.rect(18, 2, 28, 11, 210);
    c.rect(18, 9, 28, 3, 211);
  }
  return frame_of(c);
}

}  // namespace

std::map<std::string, Bytes> face_files() {
  art::SprFile head;
  // The loop limits match the parts that face_part() and layer_part() know, six and three. The
  // frame number in either file is the part number.
  for (int k = 0; k < 6; ++k) head.frames.push_back(face_part(k));
  art::SprFile layers;
  for (int k = 0; k < 3; ++k) layers.frames.push_back(layer_part(k));
  // The map keys are the file names under which a caller finds the two banks.
  return {{"Head.spr", head.bytes()}, {"Layers.spr", layers.bytes()}};
}

}  // namespace vyr::test::synth_art
