/*
 * Turns a cell coordinate into an English phrase built from street names and landmarks.
 * describe_place_to splits the coordinate into a block and a position 0..4 inside it, and the
 * block's kind then selects a template, which expand fills with names. Blocks of no special kind
 * go to ordinary_phrase, which works from the nearest streets. The two World methods wrap this for
 * callers who want a returned string, one of them pulling outside coordinates to the map's edge
 * first.
 */
#include "core/world/place_phrases.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/world/world.h"

namespace vyr::core {

namespace {

// The defaults past the end of a table; null for a negative index.
// The default name's static is reached only for the one street that takes
// it: a map without street names asks here for every street it describes.
const std::string* street_name_past_table(const CellMap& map, StreetAxis axis, std::int64_t index) {
  if (axis == StreetAxis::kColumn) {
    // Forty blocks are bounded by column streets 0..40, and ordinary_phrase also asks for the
    // street after the nearest one. At x = 199 the block is 39 and the offset 4, so the nearest
    // street is 40 and the next is 41.
    if (index != 41 || map.blocks_w != 40) return nullptr;
    static const std::string kLincoln = "LINCOLN";
    return &kLincoln;
  }
  // The same case for rows: at y = 159 on a map 32 blocks high the nearest row street is 32 and
  // the next is 33. The name is borrowed from the column table, which must not be empty for
  // front() to be valid.
  if (index == 33 && map.blocks_h == 32 && !map.column_street_names.empty()) return &map.column_street_names.front();
  return nullptr;
}

// A street of the table in line; a negative index wraps past its end.
inline const std::string* street_name(const CellMap& map, StreetAxis axis, std::int64_t index) {
  const std::vector<std::string>& table = axis == StreetAxis::kColumn ? map.column_street_names : map.row_street_names;
  if (static_cast<std::uint64_t>(index) < table.size()) return &table[static_cast<std::size_t>(index)];
  return street_name_past_table(map, axis, index);
}

}  // namespace

// The result may be null, so callers must check it. Otherwise it points into the map's own tables
// or at the default name, and a pointer into a table lasts only until that table changes.
const std::string* street_name_or_default(const CellMap& map, StreetAxis axis, std::int64_t index) {
  return street_name(map, axis, index);
}

namespace {

constexpr std::size_t kPhraseLimit = 255;  // the phrase buffer's 256 bytes

// The streets around one block and the park of its quarter. In the
// templates {c} and {d} are the block's left and right column streets, {r}
// and {s} its upper and lower row streets, {p} the park.
struct Streets {
  // Any of the four may be null when the map has no name for that street; expand then prints a
  // substitute text.
  const std::string* c;
  const std::string* d;
  const std::string* r;
  const std::string* s;
  // Views one of the kParks literals, or stays empty for ordinary blocks, whose templates have no
  // {p}.
  std::string_view park;
};

// Writes the template over the text in out, a run of plain text at a time.
void expand(std::string_view format, const Streets& at, std::string& out) {
  // The old text is gone before the template is read, so neither the template nor a street name
  // may be stored in out.
  out.clear();
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t open = format.find('{', i);
    if (open == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, open - i));
    // A placeholder is exactly a brace, one letter and a brace. The length test must come first,
    // as it keeps the index inside the template. Anything else leaves the brace as plain text, and
    // the scan resumes right after it.
    if (open + 2 >= format.size() || format[open + 2] != '}') {
      out += '{';
      i = open + 1;
      continue;
    }
    const std::string* name = nullptr;
    switch (format[open + 1]) {
      case 'c': name = at.c; break;
      case 'd': name = at.d; break;
      case 'r': name = at.r; break;
      case 's': name = at.s; break;
      case 'p':
        out.append(at.park);
        i = open + 3;
        continue;
      // An unknown letter leaves the name null and so prints the same text as a missing street.
      default: break;
    }
    if (name != nullptr)
      out.append(*name);
    else
      out.append("(null)");
    i = open + 3;
  }
  // The limit applies to the finished phrase, so a long street name can be cut in the middle.
  if (out.size() > kPhraseLimit) out.resize(kPhraseLimit);
}

// Position classes inside a block: the first line, the three middle ones,
// the last; a table entry is [b class * 3 + a class].
int edge_class(std::uint32_t v) { return v == 0 ? 0 : v == 4 ? 2 : 1; }

using PositionTable = std::array<const char*, 9>;

// Adjacent string literals are joined during translation, so the table entries are plain constant
// strings and nothing is assembled at run time.
#define RIVER_BY(text) text " by the BROOKLYN river"
// River blocks, kinds 19..24.
constexpr std::array<PositionTable, 6> kRiver = {{
    {RIVER_BY("On {r} & {c}"), RIVER_BY("On {r} between {c} & {d}"), RIVER_BY("On {r} & {d}"),
     "the BROOKLYN river between {r} & {s}", "the BROOKLYN river between {r} & {s}",
     "the BROOKLYN river between {r} & {s}", RIVER_BY("On {s} & {c}"), RIVER_BY("On {s} between {c} & {d}"),
     RIVER_BY("On {s} & {d}")},
    {RIVER_BY("On {r} & {c}"), RIVER_BY("On {r} between {c} & {d}"), RIVER_BY("On {r} & {d}"),
     "the BROOKLYN river crossing {c}", "the BROOKLYN river between {c} & {d}", "the BROOKLYN river crossing {d}",
     RIVER_BY("On {s} & {c}"), RIVER_BY("On {s} between {c} & {d}"), RIVER_BY("On {s} & {d}")},
    {RIVER_BY("On {c} & {r}"), RIVER_BY("On {r} between {c} & {d}"), RIVER_BY("the corner of {d} & {r}"),
     "the BROOKLYN river crossing {c}", "the BROOKLYN river between {r}, {c}, {s} & {d}",
     RIVER_BY("On {d} between {r} & {s}"), RIVER_BY("the corner of {c} & {s}"), "the BROOKLYN river crossing {s}",
     RIVER_BY("On {d} & {s}")},
    {RIVER_BY("the corner of {c} & {r}"), RIVER_BY("On {r} between {c} & {d}"), RIVER_BY("On {d} & {r}"),
     "the BROOKLYN river crossing {c}", "the BROOKLYN river between {r}, {c}, {s} & {d}",
     RIVER_BY("On {d} between {r} & {s}"), RIVER_BY("On {c} & {s}"), "the BROOKLYN river crossing {s}",
     RIVER_BY("the corner of {d} & {s}")},
    {RIVER_BY("On {c} & {r}"), "the BROOKLYN river crossing {r}", RIVER_BY("the corner of {d} & {r}"),
     RIVER_BY("On {c} between {r} & {s}"), "the BROOKLYN river between {r}, {c}, {s} & {d}",
     "the BROOKLYN river crossing {d}", RIVER_BY("the corner of {c} & {s}"), RIVER_BY("On {s} between {c} & {d}"),
     RIVER_BY("On {d} & {s}")},
    {RIVER_BY("the corner of {c} & {r}"), RIVER_BY("On {r} between {c} & {d}"), RIVER_BY("On {d} & {r}"),
     RIVER_BY("On {c} between {r} & {s}"), "the BROOKLYN river between {r}, {c}, {s} & {d}",
     "the BROOKLYN river crossing {d}", RIVER_BY("On {c} & {s}"), "the BROOKLYN river crossing {s}",
     RIVER_BY("the corner of {d} & {s}")},
}};
#undef RIVER_BY

// The three rows are alike, so only the position along x changes the phrase.
constexpr PositionTable kKind34 = {"On {r} by {c}", "On {r} between {c} & {d}", "On {r} by {d}",
                                   "On {r} by {c}", "On {r} between {c} & {d}", "On {r} by {d}",
                                   "On {r} by {c}", "On {r} between {c} & {d}", "On {r} by {d}"};
// The three entries of each row are alike, so here only the position along y counts: the upper
// street, no cross street, or the lower street.
constexpr PositionTable kBridge = {"On {c} bridge by {r}", "On {c} bridge by {r}", "On {c} bridge by {r}",
                                   "On {c} bridge",        "On {c} bridge",        "On {c} bridge",
                                   "On {c} bridge by {s}", "On {c} bridge by {s}", "On {c} bridge by {s}"};
constexpr PositionTable kRailroad = {
    "the junction of {c} & {r} by the PACIFIC railroad",      "On PACIFIC railroad through {r}",
    "the junction of {d} & {r} by the PACIFIC railroad",      "On {c} between {r} & {s} by the PACIFIC railroad",
    "On PACIFIC railroad between {r} & {s}",                  "On {d} between {r} & {s} by the PACIFIC railroad",
    "the junction of {c} & {s} by the PACIFIC railroad",      "On PACIFIC railroad through {s}",
    "the junction of {d} & {s} by the PACIFIC railroad"};
constexpr PositionTable kRailBridge = {
    "On PACIFIC railroad bridge by {r}", "On PACIFIC railroad bridge by {r}", "On PACIFIC railroad bridge by {r}",
    "On PACIFIC railroad bridge",        "On PACIFIC railroad bridge",        "On PACIFIC railroad bridge",
    "On PACIFIC railroad bridge by {s}", "On PACIFIC railroad bridge by {s}", "On PACIFIC railroad bridge by {s}"};

// Indexed by quarter: upper left, upper right, lower left, lower right. Reordering the names moves
// the parks.
constexpr std::array<std::string_view, 4> kParks = {"LINCOLN", "JEFFERSON", "WASHINGTON", "GRANT"};

// A level-crossing block row: a street cell of the block row lies on the
// track's crossing tile.
bool row_has_crossing(const CellMap& map, std::uint32_t block_row) {
  // The scan covers the whole width of the map, not one block, so a single crossing tile changes
  // the phrase of every kind-35 block in that row. On a map 40 blocks wide it visits up to 1000
  // cells.
  const std::uint32_t width = map.blocks_w * 5;
  for (std::uint32_t y = block_row * 5; y < block_row * 5 + 5; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Cell* c = map.cell_at(x, y);
      if (c != nullptr && c->kind == 0 && c->shape == 37) return true;
    }
  }
  return false;
}

// An ordinary block: the crossing or the stretch between two crossings
// that the cell lies nearest to.
void ordinary_phrase(const CellMap& map, std::uint32_t X, std::uint32_t Y, std::uint32_t a, std::uint32_t b,
                     std::string& out) {
  // Offsets 0..2 keep the block's own left street, while 3 and 4 are nearer to the next one. The
  // row below works the same way.
  const std::int64_t xs = std::int64_t{X} + (a > 2 ? 1 : 0);
  const std::int64_t ys = std::int64_t{Y} + (b > 2 ? 1 : 0);
  const std::string* S = street_name(map, StreetAxis::kColumn, xs);
  const std::string* T = street_name(map, StreetAxis::kRow, ys);
  out.clear();
  // A missing name ends the call with out already cleared, so the caller gets an empty string.
  if (S == nullptr || T == nullptr) return;
  const std::string* next_row = street_name(map, StreetAxis::kRow, ys + 1);
  const std::string* next_column = street_name(map, StreetAxis::kColumn, xs + 1);
  Streets at{S, next_column, T, next_row, {}};
  // Offset 2 is the middle of the block, where neither column street is nearer. xs is still X
  // here, so {c} and {d} are the streets on either side.
  if (a == 2) {
    if (next_row == nullptr) return;
    expand(b == 2 ? "the center of {c}, {r}, {d} & {s}" : "On {r} between {c} & {d}", at, out);
    return;
  }
  if (next_column == nullptr) return;
  // For x = 13, y = 4 the block is 2, 0 and the offsets are 3 and 4, so the phrase is the corner
  // of column street 3 and row street 1. With b at 2, ys stays Y and the phrase names the stretch
  // between the rows above and below.
  expand(b == 2 ? "On {c} between {r} & {s}" : "On the corner of {c} & {r}", at, out);
}

}  // namespace

void describe_place_to(const World& world, std::int64_t x, std::int64_t y, bool parks_wide, std::string& out) {
  const CellMap* m = world.city_map();
  // These tests must come before the casts to unsigned below, where a negative coordinate would
  // become a huge one. The block counts are widened first so that the product with 5 cannot wrap.
  if (m == nullptr || x < 0 || y < 0 || m->blocks_w < 1 || m->blocks_h < 1 || x >= std::int64_t{m->blocks_w} * 5 ||
      y >= std::int64_t{m->blocks_h} * 5) {
    out.assign("Unknown");
    return;
  }
  const std::uint32_t X = static_cast<std::uint32_t>(x / 5);
  const std::uint32_t Y = static_cast<std::uint32_t>(y / 5);
  const std::uint32_t a = static_cast<std::uint32_t>(x % 5);
  const std::uint32_t b = static_cast<std::uint32_t>(y % 5);
  std::int32_t k = m->block_kind_at(std::size_t{m->blocks_w} * Y + X);
  // Kind 25 is the first of the park kinds, so 62..67 take the park phrase. Without the flag they
  // are described as ordinary blocks.
  if (parks_wide && k >= 62 && k <= 67) k = 25;
  // An ordinary block names its own streets: the others' are not looked up.
  const bool special = (k >= 19 && k <= 35) || k == 37 || k == 39 || k == 40;
  if (!special) return ordinary_phrase(*m, X, Y, a, b, out);
  // The comparison is strict, so the middle block belongs to the left or upper half: with 40
  // columns, X 0..20 is left and 21..39 right. On a map of 40 by 32, block 25, 5 gives 1,
  // JEFFERSON, and block 5, 20 gives 2, WASHINGTON.
  const std::size_t quarter = 2 * (m->blocks_h / 2 < Y ? 1 : 0) + (m->blocks_w / 2 < X ? 1 : 0);
  const Streets at{street_name(*m, StreetAxis::kColumn, X),
                   street_name(*m, StreetAxis::kColumn, std::int64_t{X} + 1),
                   street_name(*m, StreetAxis::kRow, Y),
                   street_name(*m, StreetAxis::kRow, std::int64_t{Y} + 1), kParks[quarter]};
  // The row class counts threefold, matching the tables' layout. With b = 4 and a = 2 this is 2 *
  // 3 + 1 = 7, the middle entry of the last line.
  const std::size_t position = static_cast<std::size_t>(edge_class(b) * 3 + edge_class(a));
  // The range test keeps k - 19 within 0..5, one index for each of the six river tables.
  if (k >= 19 && k <= 24) return expand(kRiver[static_cast<std::size_t>(k - 19)][position], at, out);
  if (k >= 25 && k <= 33) return expand("In {p} park between {r}, {c}, {s} & {d}", at, out);
  switch (k) {
    case 34:
      return expand(kKind34[position], at, out);
    case 35:
      // The crossing test outranks the position: once the row has a crossing, each cell of the
      // block gets the same phrase, built from its left and upper streets.
      if (row_has_crossing(*m, Y)) return expand("the junction of {c} & {r}", at, out);
      if (b == 0) return expand("On {c} by {r}", at, out);
      if (b == 4) return expand("On {c} by {s}", at, out);
      return expand("On {c} between {r} & {s}", at, out);
    case 37:
      return expand(kBridge[position], at, out);
    case 39:
      return expand(kRailroad[position], at, out);
    case 40:
      return expand(kRailBridge[position], at, out);
    default:
      return ordinary_phrase(*m, X, Y, a, b, out);
  }
}

std::string World::describe_place(std::int64_t x, std::int64_t y, bool parks_wide) const {
  std::string out;
  describe_place_to(*this, x, y, parks_wide, out);
  return out;
}

std::string World::describe_place_clamped(std::int64_t x, std::int64_t y) const {
  const CellMap* m = city_map();
  // An empty map has to be turned away here, since std::clamp with an upper bound of -1 below its
  // lower bound of 0 is undefined. The result is then empty, whereas describe_place answers
  // "Unknown".
  if (m == nullptr || m->blocks_w < 1 || m->blocks_h < 1) return {};
  // On a map 40 blocks wide the last cell is 199, so x = 250 is described as 199 and x = -3 as 0.
  // The wide park reading is switched on for this form.
  return describe_place(std::clamp<std::int64_t>(x, 0, std::int64_t{m->blocks_w} * 5 - 1),
                        std::clamp<std::int64_t>(y, 0, std::int64_t{m->blocks_h} * 5 - 1), true);
}

}  // namespace vyr::core
