#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <set>

#include "tests/citygen/citygen_fixture.h"

namespace vyr::core {
namespace {

using test::BlankBuilder;

// A business table with types in every group spread over the land values.
data::EconomicModel full_economy() {
  data::EconomicModel e;
  for (int g = 0; g < 8; ++g) {
    auto more = test::types_of(24, {.group = g, .lv_min = 20 * g, .lv_max = 20 * g + 90, .cc = 64 * 40});
    e.business_types.insert(e.business_types.end(), more.begin(), more.end());
  }
  return e;
}

// Everything the builder writes into a cell, folded into one number.
std::uint64_t cell_hash(const Cell& c) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(c.kind);
  mix(c.part_kind);
  mix(c.sub_kind);
  mix(c.site_class);
  for (auto l : c.layers) mix(l);
  for (auto l : c.layer_levels) mix(l + 0x10000u);
  mix(c.location);
  mix(c.cut_upper);
  mix(c.cut_ground);
  for (auto v : {c.layer_mask, c.no_cut, c.rail_marker, c.shape, c.road_flags, c.corner_mark}) mix(v);
  for (const auto& p : c.props) mix(p.sprite | p.kind << 16 | std::uint64_t{p.sub_x} << 24 | std::uint64_t{p.sub_y} << 32);
  mix(c.business_row);
  mix(static_cast<std::uint32_t>(c.reserve));
  mix(c.standing);
  mix(c.business_param);
  mix(c.site_base);
  mix(c.independent);
  mix(c.anchor_x);
  mix(c.anchor_y);
  return h;
}

struct Generated {
  data::EconomicModel economy = full_economy();
  LocationTable table = test::usable_locations();
  CityParams params;
  std::unique_ptr<CityBuilder> b;
  Generated(int w, int h, std::uint32_t seed) {
    params.width = w;
    params.height = h;
    params.seed = seed;
    b = std::make_unique<CityBuilder>(params, economy, &table, nullptr);
  }
};

void check_layout(const CityBuilder& b) {
  const int w = b.width;
  const int h = b.height;
  const GeneratedCity& city = b.city;
  const bool default_size = w == 40 && h == 32;

  // River: within rows g-1..g+4 and the recorded band, straight in the last
  // two columns; absent, every column records the height.
  ASSERT_EQ(b.river_rows.size(), static_cast<std::size_t>(w));
  if (city.has_river) {
    const int g = h / 2;
    for (int x = 0; x < w; ++x) {
      const int r = b.river_rows[x];
      const int r2 = r + b.river_offsets[x];
      for (int row : {r, r2}) {
        EXPECT_GE(row, g - 1);
        EXPECT_LE(row, g + 4);
        EXPECT_GE(row, city.river_top);
        EXPECT_LE(row, city.river_bottom);
      }
      EXPECT_GE(b.river_offsets[x], -2);
      EXPECT_LE(b.river_offsets[x], 2);
      EXPECT_EQ(b.river_turns[x] != 0, b.river_offsets[x] != 0) << x;
      if (x >= w - 2) {
        EXPECT_EQ(b.river_turns[x], 0) << "turn in column " << x;
      }
      for (int y = 0; y < h; ++y)
        if (CityBuilder::is_river_kind(b.block_at(x, y).kind)) {
          EXPECT_GE(y, std::min(r, r2)) << x;
          EXPECT_LE(y, std::max(r, r2)) << x;
        }
    }
  } else {
    EXPECT_EQ(b.river_rows, std::vector<std::int32_t>(static_cast<std::size_t>(w), h));
    EXPECT_EQ(city.river_top, h);
    EXPECT_EQ(city.river_bottom, h + 4);
  }
  EXPECT_EQ(city.river_rows, b.river_rows);

  // Railway: one column of railway blocks with its station.
  if (city.has_rail) {
    const int c = city.rail_column;
    ASSERT_GE(c, 0);
    ASSERT_LT(c, w);
    if (default_size) {
      EXPECT_EQ(b.river_turns[c], 0) << "rail on a turn column";
    }
    for (int y = 0; y < h; ++y) {
      const int kind = b.block_at(c, y).kind;
      if (y == city.station_row)
        EXPECT_EQ(kind, 38);
      else
        EXPECT_TRUE(kind == 39 || kind == 40 || kind == 41) << kind << " at row " << y;
      EXPECT_EQ(b.cell_of(c, y, 2, 0).rail_marker, 1);
    }
    if (h == 12 && city.station_row >= 0) {
      EXPECT_TRUE(city.station_row == 5 || city.station_row == 6);
    }
  } else {
    EXPECT_EQ(city.rail_column, w);
    EXPECT_EQ(city.station_row, -1);
  }

  // Avenues in their ranges, never on the border, the railway or a turn.
  if (w == 40) {
    const int lo[4] = {4, 11, 26, 35};
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(city.avenue_columns[k], lo[k]);
      EXPECT_LE(city.avenue_columns[k], lo[k] + 3);
    }
  }
  if (h == 32) {
    const int lo[4] = {3, 10, 21, 26};
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(city.avenue_rows[k], lo[k]);
      EXPECT_LE(city.avenue_rows[k], lo[k] + 2);
    }
  }
  for (const int c : city.avenue_columns) {
    if (c < 0) continue;
    EXPECT_GE(c, 1);
    EXPECT_LE(c, w - 2);
    EXPECT_NE(c, city.rail_column);
    EXPECT_EQ(b.river_turns[c], 0);
    for (int y = 0; y < h; ++y) {
      const int kind = b.block_at(c, y).kind;
      EXPECT_TRUE(kind >= 35 && kind <= 37) << "column " << c << " row " << y << " kind " << kind;
    }
  }
  for (const int a : city.avenue_rows) {
    if (a < 0) continue;
    EXPECT_GE(a, 1);
    EXPECT_LE(a, h - 2);
    EXPECT_NE(a, city.station_row);
    // East-west roads, junctions and rail crossings; the river keeps its
    // blocks where the avenue meets it.
    for (int x = 0; x < w; ++x) {
      const int kind = b.block_at(x, a).kind;
      EXPECT_TRUE(kind == 34 || kind == 36 || kind == 37 || kind == 40 || kind == 41 || CityBuilder::is_river_kind(kind))
          << "row " << a << " column " << x << " kind " << kind;
    }
  }

  // The unassigned kind survives only on a block a pass took without
  // building it; every other block has been built.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (b.block_at(x, y).kind == kUnassignedBlockKind) {
        EXPECT_EQ(b.district_grid[b.block_index(x, y)], 254) << x << "," << y;
      }

  // Districts: consistent claim counts within their quotas.
  ASSERT_LE(b.district_count, 12);
  int quota = 0;
  for (int k = 0; k < b.district_count; ++k) {
    const auto& d = b.districts[k];
    quota += d.quota;
    EXPECT_LE(d.claimed, d.quota);
    EXPECT_LE(d.radius, w + h + 1);
  }
  EXPECT_EQ(city.district_quota, quota);
  // The centre, up to six civic buildings, up to four landmarks, the site.
  const auto pois_of = [&](int kind) {
    return static_cast<int>(std::count_if(city.pois.begin(), city.pois.end(), [&](auto& p) { return p.kind == kind; }));
  };
  EXPECT_EQ(b.district_count, 2 + std::min(6, pois_of(49)) + std::min(4, pois_of(16)));
  // Every claimed block was still unassigned when the districts were built,
  // and the building spiral reaches each of them once.
  const auto claimed_blocks = std::count_if(b.district_grid.begin(), b.district_grid.end(),
                                            [&](std::uint8_t g) { return g < b.district_count; });
  EXPECT_EQ(city.district_blocks, claimed_blocks);
  for (const auto& p : city.pois) {
    if (p.kind == 16 || p.kind == 49 || p.kind == 50 || p.kind == 38) {
      EXPECT_EQ(b.block_at(p.x, p.y).kind, p.kind) << p.x << "," << p.y;
    }
  }
  if (b.district_count == 12) {
    // The eleven seeds share 200 + a (a in 0..50); the site district follows.
    EXPECT_GE(quota - b.districts[11].quota, 200);
    EXPECT_LE(quota - b.districts[11].quota, 250);
    EXPECT_GE(b.districts[11].quota, 46);
    EXPECT_LE(b.districts[11].quota, 55);
    EXPECT_EQ(b.districts[11].floor, 64);
    EXPECT_EQ(b.districts[11].block_kind, 11);
  }

  // Road vertices: sorted, unique, on the block grid with their stride.
  const std::uint32_t stride = w <= 40 ? 41u : static_cast<std::uint32_t>(w + 1);
  EXPECT_FALSE(city.road_vertices.empty());
  EXPECT_TRUE(std::is_sorted(city.road_vertices.begin(), city.road_vertices.end()));
  EXPECT_EQ(std::adjacent_find(city.road_vertices.begin(), city.road_vertices.end()), city.road_vertices.end());
  for (const std::uint32_t v : city.road_vertices) {
    EXPECT_LE(v % stride, static_cast<std::uint32_t>(w));
    EXPECT_LE(v / stride, static_cast<std::uint32_t>(h));
  }

  // Civic cells: two to five, each a former block centre.
  int civic = 0;
  for (const Cell& c : b.cells)
    if (c.kind == 7 && c.sub_kind == 0) ++civic;
  EXPECT_LE(civic, 5);
}

TEST(CityLayout, PropertiesHoldOverManySeedsAndSizes) {
  struct Size {
    int w, h, seeds;
  };
  for (const Size s : {Size{12, 12, 50}, Size{40, 32, 50}, Size{128, 128, 12}, Size{41, 20, 10}}) {
    std::set<int> layouts;
    for (int seed = 1; seed <= s.seeds; ++seed) {
      Generated g(s.w, s.h, static_cast<std::uint32_t>(seed * 7919));
      ASSERT_TRUE(g.b->generate()) << s.w << "x" << s.h << " seed " << seed;
      SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " seed " << seed * 7919);
      check_layout(*g.b);
      layouts.insert(g.b->city.layout);
    }
    if (s.seeds >= 50) {
      EXPECT_GE(layouts.size(), 2u);
    }
  }
}

TEST(CityLayout, OneSeedGivesOneCity) {
  for (const auto& [w, h] : {std::pair{12, 12}, std::pair{40, 32}}) {
    Generated a(w, h, 31337);
    Generated b(w, h, 31337);
    Generated c(w, h, 31338);
    ASSERT_TRUE(a.b->generate());
    ASSERT_TRUE(b.b->generate());
    ASSERT_TRUE(c.b->generate());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.b->cells.size(); ++i) {
      ASSERT_EQ(cell_hash(a.b->cells[i]), cell_hash(b.b->cells[i])) << "cell " << i;
      differ += cell_hash(a.b->cells[i]) != cell_hash(c.b->cells[i]);
    }
    for (std::size_t i = 0; i < a.b->blocks.size(); ++i) {
      EXPECT_EQ(a.b->blocks[i].kind, b.b->blocks[i].kind);
      EXPECT_EQ(a.b->blocks[i].land_value, b.b->blocks[i].land_value);
    }
    EXPECT_EQ(a.b->city.pois, b.b->city.pois);
    EXPECT_EQ(a.b->city.road_vertices, b.b->city.road_vertices);
    EXPECT_EQ(a.b->land_value_grid, b.b->land_value_grid);
    EXPECT_EQ(a.b->district_grid, b.b->district_grid);
    EXPECT_EQ(a.b->layout_rng.state(), b.b->layout_rng.state());
    EXPECT_EQ(a.b->detail_rng.state(), b.b->detail_rng.state());
    EXPECT_GT(differ, a.b->cells.size() / 10) << "a neighbouring seed gives another city";
  }
}

// The state of both generators (layout, detail) after each pass, for three
// default-size cities and one of the smallest size, whose four monuments and
// district site fall on taken blocks and are built and thrown away. A pass
// that draws once more or once less shows as the first row that differs.
TEST(CityLayout, DrawSequencesOfThePasses) {
  using States = std::array<std::pair<std::uint32_t, std::uint32_t>, 14>;
  struct Pin {
    int w, h;
    std::uint32_t seed;
    States after;
  };
  const std::pair<const char*, void (*)(CityBuilder&)> passes[] = {
      {"variants and layout", [](CityBuilder& b) { b.draw_variants_and_layout(); }},
      {"river", [](CityBuilder& b) { b.lay_river(b.city.has_river != 0); b.copy_river_course(); }},
      {"rail", [](CityBuilder& b) { b.lay_rail(b.city.has_rail != 0); }},
      {"avenues", [](CityBuilder& b) { b.lay_avenues(); }},
      {"border", [](CityBuilder& b) { b.build_border(); }},
      {"centre", [](CityBuilder& b) { b.place_centre(); }},
      {"corner sites", [](CityBuilder& b) { b.place_corner_sites(); }},
      {"inner sites", [](CityBuilder& b) { b.place_inner_sites(); }},
      {"district seeds", [](CityBuilder& b) { b.seed_districts(); }},
      {"district growth", [](CityBuilder& b) { b.grow_districts(); }},
      {"parks", [](CityBuilder& b) { b.lay_parks(); }},
      {"filling", [](CityBuilder& b) { b.fill_remaining_blocks(); }},
      {"stitching", [](CityBuilder& b) { b.stitch_avenues(); }},
      {"civic cells", [](CityBuilder& b) { b.place_civic_cells(); }},
  };
  const Pin pins[] = {
      {40, 32, 3,
       {{{3143008186u, 219552u}, {1722956692u, 1221795135u}, {3654703822u, 2667665172u},
         {3513497686u, 2505166228u}, {4040614750u, 1707423906u}, {120410298u, 3349503434u},
         {519330726u, 2356027069u}, {2514010993u, 3091170270u}, {1494746482u, 1296725205u},
         {4096471016u, 666653548u}, {4087890292u, 14368338u}, {1892123257u, 1009389670u},
         {1892123257u, 1009389670u}, {1892123257u, 3899954806u}}}},
      {40, 32, 4,
       {{{117405623u, 288621u}, {2033010617u, 625054714u}, {3592330395u, 3404767477u},
         {2592682820u, 426547573u}, {1971068172u, 3985494721u}, {1937181077u, 885708572u},
         {3570671513u, 2023703976u}, {1597367930u, 3330549942u}, {1107201183u, 3066555573u},
         {979524522u, 3873689136u}, {2140596870u, 2448234637u}, {3987253119u, 4239914263u},
         {3987253119u, 4239914263u}, {3987253119u, 128028263u}}}},
      {40, 32, 5,
       {{{1386770356u, 357690u}, {3738535162u, 534591616u}, {3738535162u, 534591616u},
         {69143042u, 1414891264u}, {1405495696u, 339653780u}, {2882804774u, 2025872371u},
         {3576102761u, 743081604u}, {1422860568u, 2501597242u}, {1531915684u, 4226873857u},
         {1344877498u, 1496279452u}, {790098412u, 1274113500u}, {2212961099u, 574423418u},
         {2212961099u, 574423418u}, {2212961099u, 3003009401u}}}},
      {12, 12, 7,
       {{{2789464894u, 495828u}, {3015260396u, 1384501529u}, {2748181116u, 1203808086u},
         {2156494168u, 2861967132u}, {2250098523u, 1116287161u}, {3189489549u, 2476159879u},
         {2433671531u, 2685498087u}, {2271333669u, 433291192u}, {3151737422u, 113021901u},
         {819978867u, 1580053400u}, {2406214387u, 1580053400u}, {2406214387u, 1580053400u},
         {2406214387u, 1580053400u}, {2406214387u, 2271118376u}}}},
  };
  for (const Pin& pin : pins) {
    Generated g(pin.w, pin.h, pin.seed);
    CityBuilder& b = *g.b;
    b.start_layout();
    States got{};
    for (std::size_t i = 0; i < std::size(passes); ++i) {
      passes[i].second(b);
      ASSERT_FALSE(b.search_exhausted) << passes[i].first;
      got[i] = {b.layout_rng.state(), b.detail_rng.state()};
    }
    std::string rows;
    for (const auto& [l, d] : got) rows += "{" + std::to_string(l) + "u, " + std::to_string(d) + "u}, ";
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i], pin.after[i]) << pin.w << "x" << pin.h << " seed " << pin.seed << " after "
                                      << passes[i].first << "\n  all rows: " << rows;
    }
    // The passes above are the whole pipeline.
    Generated whole(pin.w, pin.h, pin.seed);
    ASSERT_TRUE(whole.b->generate());
    EXPECT_EQ(whole.b->layout_rng.state(), b.layout_rng.state());
    EXPECT_EQ(whole.b->detail_rng.state(), b.detail_rng.state());
    EXPECT_EQ(whole.b->city.pois, b.city.pois);
  }
}

TEST(CityLayout, DefaultSizeCityHasItsNotableSites) {
  for (std::uint32_t seed : {3u, 4u, 5u}) {
    Generated g(40, 32, seed);
    ASSERT_TRUE(g.b->generate());
    const auto& pois = g.b->city.pois;
    auto count = [&](int kind) { return std::count_if(pois.begin(), pois.end(), [&](auto& p) { return p.kind == kind; }); };
    EXPECT_EQ(count(50), 1);
    EXPECT_EQ(count(-1), 1);
    EXPECT_GE(count(49), 1);
    EXPECT_LE(count(49), 6);
    EXPECT_LE(count(16), 4);
    const auto centre = *std::find_if(pois.begin(), pois.end(), [](auto& p) { return p.kind == 50; });
    EXPECT_EQ(g.b->block_at(centre.x, centre.y).kind, 50);
    EXPECT_EQ(centre.x, g.b->city.centre_x);
    EXPECT_EQ(centre.y, g.b->city.centre_y);
    EXPECT_GE(g.b->city.district_blocks, 1);
    // Central businesses stand on the inner edge of the middle rectangle.
    const auto& c = g.b->city;
    int central = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) {
        const int kind = g.b->block_at(x, y).kind;
        if (kind != 42 && kind != 51 && kind != 54 && kind != 44 && kind != 43 && kind != 46) continue;
        ++central;
        const bool on_edge = x == c.avenue_columns[1] + 1 || x == c.avenue_columns[2] - 1 ||
                             y == c.avenue_rows[1] + 1 || y == c.avenue_rows[2] - 1;
        EXPECT_TRUE(on_edge) << x << "," << y;
      }
    EXPECT_GE(central, 1);
  }
}

TEST(CityLayout, WithoutARiverTheBandLiesBelowTheMap) {
  BlankBuilder b({}, false, 14, 13);
  const std::uint32_t before = b->layout_rng.state();
  b->lay_river(false);
  EXPECT_EQ(b->layout_rng.state(), before);
  EXPECT_EQ(b->river_rows, std::vector<std::int32_t>(14, 13));
  EXPECT_EQ(b->city.river_top, 13);
  EXPECT_EQ(b->city.river_bottom, 17);
  b->lay_rail(false);
  EXPECT_EQ(b->city.rail_column, 14);
  EXPECT_EQ(b->layout_rng.state(), before);
}

TEST(CityLayout, BorderSkipsBlocksTheSkeletonTook) {
  BlankBuilder b;
  b->build_kind_layout(0, 5, 20);
  b->build_kind_layout(5, 0, 20);
  b->build_kind_layout(6, 6, 20);
  const std::uint32_t before = b->layout_rng.state();
  b->build_border();
  // 44 blocks round the edge and 16 beside the corners, less the two river
  // pieces on the edge: one land-value draw each.
  EXPECT_EQ(test::steps_between(before, b->layout_rng.state()), 58);
  EXPECT_EQ(b->block_at(0, 5).kind, 20);
  EXPECT_EQ(b->block_at(5, 0).kind, 20);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{11, 4}, std::pair{2, 2}, std::pair{9, 10}}) {
    EXPECT_EQ(b->block_at(x, y).kind, 0) << x << "," << y;
    EXPECT_GE(b->block_at(x, y).land_value, 67);
    EXPECT_LE(b->block_at(x, y).land_value, 79);
    EXPECT_EQ(b->land_value_grid[b->block_index(x, y)], b->block_at(x, y).land_value);
  }
  EXPECT_EQ(b->block_at(3, 3).kind, kUnassignedBlockKind);
  EXPECT_EQ(b->district_grid[b->block_index(3, 3)], 255);
  EXPECT_EQ(b->district_grid[b->block_index(6, 6)], 254) << "every built block is taken";
  EXPECT_EQ(b->district_grid[b->block_index(0, 5)], 254);
}

TEST(CityLayout, SearchesThatCannotSucceedStopAtTheirBounds) {
  // Every column a turn: nowhere to lay the railway or an avenue.
  {
    BlankBuilder b({}, false, 40, 32);
    b->river_turns.assign(40, 1);
    b->river_rows.assign(40, 32);
    b->river_offsets.assign(40, 0);
    b->lay_rail(true);
    EXPECT_TRUE(b->search_exhausted) << "default size: the build fails instead of looping";
  }
  {
    BlankBuilder b({}, false, 40, 32);
    b->river_turns.assign(40, 1);
    b->river_rows.assign(40, 32);
    b->river_offsets.assign(40, 0);
    b->city.rail_column = 40;
    b->lay_avenues();
    EXPECT_TRUE(b->search_exhausted);
  }
  // Other sizes fall back: the last rail column stands, avenues stay unplaced,
  // and every later pass copes with the missing avenues.
  BlankBuilder b(full_economy().business_types, true, 41, 30);
  b->river_turns.assign(41, 1);
  b->river_rows.assign(41, 30);
  b->river_offsets.assign(41, 0);
  b->city.has_rail = 1;
  b->lay_rail(true);
  EXPECT_FALSE(b->search_exhausted);
  EXPECT_GE(b->city.rail_column, 1);
  EXPECT_LE(b->city.rail_column, 39);
  b->lay_avenues();
  EXPECT_FALSE(b->search_exhausted);
  for (const int c : b->city.avenue_columns) EXPECT_EQ(c, -1);
  b->build_border();
  b->place_centre();
  b->place_corner_sites();
  b->place_inner_sites();
  b->seed_districts();
  b->grow_districts();
  b->lay_parks();
  b->fill_remaining_blocks();
  b->stitch_avenues();
  b->place_civic_cells();
  EXPECT_FALSE(b->search_exhausted);
  for (const auto& p : b->city.pois) EXPECT_NE(p.kind, 16) << "landmarks need the outer avenue crossings";
}

TEST(CityLayout, MonumentsAndTheSiteNeverBuildOverTakenBlocks) {
  // A map of avenue blocks: no park fits, no site is free.
  BlankBuilder b(test::types_of(170, {}), true);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) b->build_north_south_road(x, y, 35);
  std::fill(b->district_grid.begin(), b->district_grid.end(), 254);
  const std::uint32_t corner_detail = b.detail();
  b->place_corner_sites();
  // Nothing else of the pass builds here: its detail draws are the four
  // monuments' own, made and thrown away. On a built block a monument draws
  // for two located cells (two cut-away picks, the flip, the style, two
  // floors, an extra when flipped, the roof) and one tiled cell (two picks).
  const int monument_draws = test::steps_between(corner_detail, b.detail());
  EXPECT_GE(monument_draws, 4 * 16);
  EXPECT_LE(monument_draws, 4 * 18);

  b->city.has_river = 1;
  b->river_rows.assign(12, 6);
  b->river_offsets.assign(12, 0);
  b->city.centre_x = 5;
  b->city.centre_y = 5;
  const CityBuilder before_site = *b;
  b->seed_districts();
  EXPECT_FALSE(b->search_exhausted);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(b->block_at(x, y).kind, 35) << x << "," << y;
      EXPECT_EQ(b.cell(x, y, 2, 2).road_flags, 10) << x << "," << y;
      EXPECT_EQ(b.cell(x, y, 1, 2).road_flags, 2) << x << "," << y;
    }
  ASSERT_FALSE(b->city.pois.empty());
  for (const auto& p : b->city.pois) EXPECT_NE(p.kind, 9) << "the site's civic building is not recorded";
  EXPECT_EQ(b->city.pois.back().kind, -1);
  EXPECT_EQ(b->digest.site_rows[124].saturation, 0);
  // The site's civic building draws what it draws on that block.
  CityBuilder civic = before_site;
  civic.build_civic_block(b->city.pois.back().x, b->city.pois.back().y, 9, 124);
  EXPECT_EQ(b.detail(), civic.detail_rng.state());
}

TEST(CityLayout, DiscardedBuildKeepsOnlyItsDraws) {
  BlankBuilder b(test::types_of(170, {}), true);
  b->build_north_south_road(3, 3, 35);
  b->block_at(3, 3).land_value = 91;
  const CityBuilder before = *b;
  CityBuilder kept = *b;
  ASSERT_TRUE(kept.build_block(3, 3, 68));
  b->build_discarded(3, 3, [&] { b->build_block(3, 3, 68); });
  EXPECT_EQ(b.detail(), kept.detail_rng.state());
  EXPECT_NE(b.detail(), before.detail_rng.state());
  EXPECT_EQ(b->layout_rng.state(), before.layout_rng.state());
  EXPECT_EQ(b->block_at(3, 3).kind, 35);
  EXPECT_EQ(b->block_at(3, 3).land_value, 91);
  for (std::size_t i = 0; i < b->cells.size(); ++i) ASSERT_EQ(cell_hash(b->cells[i]), cell_hash(before.cells[i])) << i;
  EXPECT_EQ(b->city.pois, before.city.pois);
  EXPECT_EQ(kept.digest.site_rows[154].saturation, 64);
  EXPECT_EQ(b->digest.site_rows[154].saturation, 0);
}

TEST(CityLayout, ClaimingABlock) {
  // District 0 and 1 compete for blocks of a 12 x 12 map.
  struct Case {
    const char* what;
    int held;          // district_grid before (255 free, 254 taken, or a district)
    int stored;        // land_value_grid before
    int mirror_owner;  // district at the mirror position (255 none)
    int k, strength, rb;
    bool taken;
  };
  const Case cases[] = {
      {"taken by a pass", 254, 0, 255, 1, 200, 5, false},
      {"free", 255, 0, 255, 1, 70, 5, true},
      {"own block", 1, 50, 255, 1, 200, 5, false},
      {"stronger holder", 0, 90, 255, 1, 90, 5, false},
      {"weaker holder", 0, 89, 255, 1, 90, 5, true},
      {"mirror held by the claimant", 0, 10, 1, 1, 90, 5, false},
      {"mirror off the map, district 0", 1, 10, 255, 0, 90, 20, false},
      {"mirror off the map, district 1", 0, 10, 255, 1, 90, 20, true},
  };
  for (const Case& c : cases) {
    BlankBuilder b;
    b->district_count = 2;
    const std::size_t i = b->block_index(4, 3);
    b->district_grid[i] = static_cast<std::uint8_t>(c.held);
    b->land_value_grid[i] = static_cast<std::uint8_t>(c.stored);
    if (c.held < 12) b->districts[c.held].claimed = 1;
    if (c.mirror_owner != 255) b->district_grid[b->block_index(4, c.rb)] = static_cast<std::uint8_t>(c.mirror_owner);
    EXPECT_EQ(b->claim_block(c.k, 4, 3, c.strength, true, c.rb), c.taken) << c.what;
    if (c.taken) {
      EXPECT_EQ(b->district_grid[i], c.k) << c.what;
      EXPECT_EQ(b->land_value_grid[i], c.strength) << c.what;
      EXPECT_EQ(b->districts[c.k].claimed, 1) << c.what;
      if (c.held < 12) {
        EXPECT_EQ(b->districts[c.held].claimed, 0) << c.what;
      }
    } else {
      EXPECT_EQ(b->district_grid[i], c.held) << c.what;
      EXPECT_EQ(b->land_value_grid[i], c.stored) << c.what;
    }
  }
  // Without the mirror test an off-map mirror does not matter.
  BlankBuilder b;
  b->district_count = 2;
  b->district_grid[b->block_index(4, 3)] = 1;
  b->districts[1].claimed = 1;
  EXPECT_TRUE(b->claim_block(0, 4, 3, 90, false, 20));
}

TEST(CityLayout, FillingValuesFollowTheNeighbours) {
  struct Case {
    int neighbour_kind;
    int lo, hi;
  };
  // Mixed blocks around: about 40; river all round: about 80, built at 66.
  for (const Case c : {Case{11, 38, 42}, Case{20, 76, 84}, Case{0, 57, 63}}) {
    BlankBuilder b;
    for (auto& blk : b->blocks) blk.kind = c.neighbour_kind;
    std::fill(b->district_grid.begin(), b->district_grid.end(), 254);
    b->blocks[b->block_index(5, 5)].kind = kUnassignedBlockKind;
    b->district_grid[b->block_index(5, 5)] = 255;
    // A park left free by its pass only gets the new value.
    b->build_park_block(8, 8, 26, 15);
    b->district_grid[b->block_index(8, 8)] = 255;
    const std::uint32_t before = b->layout_rng.state();
    b->fill_remaining_blocks();
    EXPECT_EQ(test::steps_between(before, b->layout_rng.state()), 24 + 24);
    const auto& blk = b->block_at(5, 5);
    EXPECT_GE(blk.land_value, c.lo);
    EXPECT_LE(blk.land_value, c.hi);
    EXPECT_GE(blk.kind, 1) << "a house block";
    EXPECT_LE(blk.kind, 3);
    EXPECT_EQ(b.cell(5, 5, 1, 2).kind, 9) << "house cluster anchor";
    EXPECT_EQ(b->block_at(8, 8).kind, 26);
  }
}

TEST(CityLayout, ParkKindsFollowTheParkNotTheMap) {
  BlankBuilder b;
  // A two-by-two park and a one-column park on the map's corner.
  b->lay_park(3, 3, 2, 2);
  b->lay_park(0, 0, 1, 2);
  EXPECT_EQ(b->block_at(3, 3).kind, 28);  // north and west
  EXPECT_EQ(b->block_at(3, 4).kind, 31);  // west and south
  EXPECT_EQ(b->block_at(4, 3).kind, 27);  // north and east
  EXPECT_EQ(b->block_at(4, 4).kind, 30);  // south and east
  EXPECT_EQ(b->block_at(0, 0).kind, 64);  // north, west and east
  EXPECT_EQ(b->block_at(0, 1).kind, 65);  // west, south and east
  for (int y : {3, 4})
    for (int x : {3, 4}) {
      EXPECT_GE(b->block_at(x, y).land_value, 67);
      EXPECT_LE(b->block_at(x, y).land_value, 74);
      EXPECT_EQ(b->district_grid[b->block_index(x, y)], 255) << "parks leave the grids alone";
    }
  // The hedge follows the park's edges: none on the shared side.
  EXPECT_EQ(b.cell(3, 3, 3, 2).shape, 41);
  EXPECT_EQ(b.cell(3, 3, 1, 2).shape, 59);
  EXPECT_EQ(b.cell(0, 0, 2, 3).shape, 41);
  EXPECT_EQ(b.cell(0, 0, 3, 2).shape, 57);
}

TEST(CityLayout, QuadrantParkKeepsClearOfTheRiver) {
  auto is_park = [](int kind) { return (kind >= 25 && kind <= 33) || (kind >= 62 && kind <= 67); };
  for (std::uint32_t seed = 1; seed <= 20; ++seed)
    for (int q = 0; q < 4; ++q) {
      BlankBuilder b({}, false, 20, 20, seed);
      b->city.has_river = 1;
      b->city.river_top = 9;
      b->city.river_bottom = 12;
      const auto [x, y] = b->place_quadrant_park(q);
      int parks = 0;
      for (int by = 0; by < 20; ++by)
        for (int bx = 0; bx < 20; ++bx) {
          if (!is_park(b->block_at(bx, by).kind)) continue;
          ++parks;
          EXPECT_TRUE(bx == x || bx == x + 1);
          EXPECT_TRUE(by == y || by == y + 1);
          if (q < 2)
            EXPECT_LT(by, 7);
          else
            EXPECT_GT(by, 13);
          EXPECT_GE(bx, q == 1 || q == 3 ? 11 : 0);
          EXPECT_LE(bx, q == 1 || q == 3 ? 19 : 9);
        }
      EXPECT_EQ(parks, 2) << "seed " << seed << " quadrant " << q;
    }
}

TEST(CityLayout, CivicCellsReplaceShopBlockCentres) {
  struct Case {
    int shop_blocks;
  };
  for (const Case c : {Case{1}, Case{10}}) {
    BlankBuilder b(test::types_of(4, {.group = 0}), true);
    for (int n = 0; n < c.shop_blocks; ++n) {
      const int bx = n % 12;
      const int by = n / 12;
      b->make_centre_cell(bx, by, 2, 2);
      Cell& shop = b->cell_of(bx, by, 1, 1);
      b->make_business_anchor(shop, 2, 3, 4);
    }
    // A linked part of type 0 does not qualify a block.
    b->make_centre_cell(5, 5, 2, 2);
    b->make_part_cell(5, 5, 1, 1, 2, 3, 3);
    b->cell_of(5, 5, 1, 1).business_row = 0;
    Msvc1998Rng peek = b->detail_rng;
    const int k = 2 + static_cast<int>(peek.next() & 3u);
    b->place_civic_cells();
    int civic = 0;
    for (const Cell& cell : b->cells)
      if (cell.kind == 7) {
        ++civic;
        EXPECT_EQ(cell.site_class, 6);
        EXPECT_EQ(cell.sub_kind, 0);
        EXPECT_EQ(cell.x % 5, 2);
        EXPECT_EQ(cell.y % 5, 2);
      }
    EXPECT_EQ(civic, std::min(k, c.shop_blocks));
    EXPECT_EQ(b.cell(5, 5, 2, 2).kind, 1);
    EXPECT_EQ(b.cell(0, 0, 2, 2).kind, 7) << "the first list entry always";
  }
}

// One avenue block between two built blocks, stitched.
struct Stitch {
  BlankBuilder b;
  Stitch() {
    b->city.avenue_columns = {5, -1, -1, -1};
    b->city.avenue_rows = {-1, -1, -1, -1};
  }
};

TEST(CityLayout, StitchingJoinsTheKerbsBesideANorthSouthAvenue) {
  Stitch s;
  auto& b = s.b;
  b->build_block_ring(4, 5);
  b->build_park_block(6, 5, 26, 15);
  b->build_north_south_road(5, 5, 35);
  const std::uint32_t before = b->detail_rng.state();
  b->stitch_avenues();
  EXPECT_EQ(b->detail_rng.state(), before) << "stitching draws nothing";
  struct Expect {
    int bx, cx, cy, shape, flags;
  };
  const Expect expect[] = {
      // Left: the ring's corner pieces and kerb become junction pieces.
      {4, 4, 0, 11, 3}, {4, 4, 1, 20, 1}, {4, 4, 3, 20, 1}, {4, 4, 4, 10, 3},
      {5, 0, 0, 12, 3}, {5, 0, 2, 8, 3},  {5, 0, 4, 15, 3},
      // Right: the park's ring; its grass is left alone.
      {6, 0, 0, 11, 3}, {6, 0, 2, 20, 1}, {6, 0, 4, 10, 3}, {6, 1, 2, 59, 0},
      {5, 4, 0, 13, 3}, {5, 4, 2, 9, 3},  {5, 4, 4, 14, 3},
      // The avenue's own lanes are not touched.
      {5, 2, 2, 38, 10},
  };
  for (const Expect& e : expect) {
    const Cell& c = b.cell(e.bx, 5, e.cx, e.cy);
    EXPECT_EQ(c.shape, e.shape) << e.bx << ":" << e.cx << "," << e.cy;
    EXPECT_EQ(c.road_flags, e.flags) << e.bx << ":" << e.cx << "," << e.cy;
    if (e.shape != 59 && e.shape != 38) {
      EXPECT_EQ(c.location, e.shape);
      EXPECT_EQ(c.layers, std::vector<std::uint16_t>{static_cast<std::uint16_t>(e.shape)});
    }
  }
}

TEST(CityLayout, StitchingABridgeAndAnEastWestAvenue) {
  // A road bridge between two straight river pieces: corner pieces on the
  // bridge, the river cells left alone.
  Stitch s;
  auto& b = s.b;
  b->build_kind_layout(4, 5, 20);
  b->build_kind_layout(5, 5, 20);
  b->build_kind_layout(6, 5, 20);
  b->build_road_bridge(5, 5);
  const Cell river_before = b.cell(4, 5, 4, 0);
  b->stitch_avenues();
  EXPECT_EQ(b.cell(5, 5, 0, 0).shape, 12);
  EXPECT_EQ(b.cell(5, 5, 0, 4).shape, 15);
  EXPECT_EQ(b.cell(5, 5, 4, 0).shape, 13);
  EXPECT_EQ(b.cell(5, 5, 4, 4).shape, 14);
  EXPECT_EQ(b.cell(5, 5, 0, 2).shape, 8);
  EXPECT_EQ(b.cell(5, 5, 4, 2).shape, 9);
  EXPECT_EQ(cell_hash(b.cell(4, 5, 4, 0)), cell_hash(river_before));

  // East-west: a cell the north-south stitching already made 20 is
  // recognised, and only the avenue side changes.
  Stitch t;
  auto& e = t.b;
  e->city.avenue_columns = {-1, -1, -1, -1};
  e->city.avenue_rows = {6, -1, -1, -1};
  e->build_block_ring(3, 5);
  e->build_block_ring(3, 7);
  e->build_east_west_road(3, 6, 34);
  Cell& above = e->cell_of(3, 5, 2, 4);
  CityBuilder::set_cell_piece(above, 20);
  EXPECT_EQ(above.road_flags, 1);
  e->stitch_avenues();
  EXPECT_EQ(e.cell(3, 5, 2, 4).shape, 20);
  EXPECT_EQ(e.cell(3, 6, 2, 0).shape, 10);
  EXPECT_EQ(e.cell(3, 5, 1, 4).shape, 20);  // kerb 2 -> 20
  EXPECT_EQ(e.cell(3, 5, 0, 4).shape, 9);   // corner 6 -> 9
  EXPECT_EQ(e.cell(3, 6, 0, 0).shape, 14);
  EXPECT_EQ(e.cell(3, 5, 4, 4).shape, 8);   // corner 7 -> 8
  EXPECT_EQ(e.cell(3, 6, 4, 0).shape, 15);
  EXPECT_EQ(e.cell(3, 7, 2, 0).shape, 20);  // kerb 3 -> 20
  EXPECT_EQ(e.cell(3, 6, 2, 4).shape, 11);
  EXPECT_EQ(e.cell(3, 7, 0, 0).shape, 9);   // corner 5 -> 9
  EXPECT_EQ(e.cell(3, 6, 0, 4).shape, 13);
  EXPECT_EQ(e.cell(3, 7, 4, 0).shape, 8);   // corner 4 -> 8
  EXPECT_EQ(e.cell(3, 6, 4, 4).shape, 12);
  EXPECT_EQ(e.cell(3, 6, 2, 2).road_flags, 10) << "the avenue's lanes keep their flags";
}

TEST(CityLayout, RoadVerticesCountEachBlockCornerOnce) {
  struct Case {
    int w;
    std::uint32_t vertex;
  };
  for (const Case c : {Case{40, 85}, Case{60, 3 + 2 * 61}, Case{12, 3 + 2 * 41}}) {
    BlankBuilder b({}, false, c.w, 12);
    b->city.avenue_columns = {-1, -1, -1, -1};
    b->city.avenue_rows = {-1, -1, -1, -1};
    // Corner pieces around block corner (3, 2): two cells on it, one water.
    b->reset_block_cell(3, 2, 0, 0, 5, 5, 3);
    b->reset_block_cell(2, 1, 4, 4, 7, 7, 3);
    b->reset_block_cell(6, 6, 0, 0, 5, 5, 16);
    b->stitch_avenues();
    EXPECT_EQ(b->city.road_vertices, std::vector<std::uint32_t>{c.vertex}) << c.w;
    // The square of corner marks around each corner cell.
    EXPECT_EQ(b.cell(3, 2, 0, 0).corner_mark, 1);
    EXPECT_EQ(b.cell(2, 1, 4, 4).corner_mark, 1);
    EXPECT_EQ(b.cell(2, 1, 4, 3).corner_mark, 0);
  }
}

}  // namespace
}  // namespace vyr::core
