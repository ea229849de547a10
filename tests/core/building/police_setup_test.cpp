// Police precincts, their cars and posts, premises claimed by nearness and
// the officials' values rolled from the gangs' headquarters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

using test::gang_at;

Entity officer(std::uint8_t subtype, std::uint16_t x, std::uint16_t y) {
  Entity e;
  e.category = kCategoryPerson;
  e.subtype = subtype;
  e.x = x;
  e.y = y;
  return e;
}

struct Officials {
  std::array<std::uint8_t, 12> chief{}, fbi{};
  std::array<NameCursor, 2> cursors{};
  std::array<SnitchTerms, 4> snitch{};
};

Officials roll(World& w) {
  w.roll_name_cursors();
  w.roll_police_chief();
  w.roll_fbi_head();
  w.roll_snitch_terms();
  Officials o;
  o.chief = w.city_values.chief.bytes();
  o.fbi = w.city_values.fbi.bytes();
  o.cursors = w.name_cursors;
  o.snitch = w.snitch_terms;
  return o;
}

bool same(const Officials& a, const Officials& b) {
  for (std::size_t i = 0; i < 2; ++i) {
    const NameCursor &x = a.cursors[i], &y = b.cursors[i];
    if (x.group != y.group || x.first != y.first || x.last != y.last) return false;
  }
  for (std::size_t g = 0; g < 4; ++g) {
    if (a.snitch[g].a != b.snitch[g].a || a.snitch[g].b != b.snitch[g].b || a.snitch[g].c != b.snitch[g].c) return false;
  }
  return a.chief == b.chief && a.fbi == b.fbi;
}

TEST(SeededSetUp, SameGangsGiveSameOfficialsWhateverTheMainGeneratorDrew) {
  World a, b, c;
  for (World* w : {&a, &b, &c}) {
    w->new_game = 1;
    w->gangs = {gang_at(10, 12, 1), gang_at(40, 7), gang_at(3, 30), gang_at(25, 25)};
  }
  for (int i = 0; i < 1000; ++i) b.rng->next();
  c.gangs[3].hq_x = 26;  // one headquarters moved
  const Officials oa = roll(a), ob = roll(b), oc = roll(c);
  EXPECT_TRUE(same(oa, ob));
  EXPECT_FALSE(same(oa, oc));
  for (const NameCursor& cursor : oa.cursors) {
    EXPECT_GE(cursor.group, 8);
    EXPECT_LE(cursor.group, 13);
  }
  for (const SnitchTerms& t : oa.snitch) {
    EXPECT_GE(t.a, 1);
    EXPECT_LE(t.a, 3);
    EXPECT_GE(t.b, 20);    // base 20, spread 130
    EXPECT_LT(t.b, 150);
    EXPECT_GE(t.c, -20);   // base -20, spread 100
    EXPECT_LT(t.c, 80);
  }
}

TEST(SeededSetUp, FewerThanFourGangs) {
  World w;
  w.new_game = 1;
  w.gangs = {gang_at(5, 9)};
  const Officials o = roll(w);
  // Missing chief slots are rolled as computer slots: x 128..255, y 0..127.
  for (std::size_t g = 1; g < 4; ++g) {
    EXPECT_GE(o.chief[g], 128) << g;
    EXPECT_LT(o.chief[4 + g], 128) << g;
    EXPECT_EQ(o.chief[8 + g], static_cast<std::uint8_t>(250 + o.chief[g] - o.chief[4 + g])) << g;
  }
  // A missing snitch slot g is seeded by g x 977 XOR the tag alone.
  for (std::uint32_t g = 1; g < 4; ++g) {
    Msvc1998Rng gen(g * 977u ^ 0x534E4954u);
    EXPECT_EQ(o.snitch[g].a, gen.next() % 3 + 1) << g;
    EXPECT_EQ(o.snitch[g].b, static_cast<std::int16_t>(20 + gen.next() % 130)) << g;
  }
  // The one gang's seed sums only over itself: FBIH XOR (0 + 5) x t(0).
  const std::uint32_t t0 = 9u * 31u + 5u * 131u + 7u;
  EXPECT_EQ(gang_seed(w.gangs, kFbiTag, 5), kFbiTag ^ (5u * t0));
}

TEST(SeededSetUp, LevelTwoHumanChiefWrapsDrawsAboveSixty) {
  // Scan headquarters columns for a seed whose first draw mod 64 is 60..63
  // and one below 60.
  bool seen_high = false, seen_low = false;
  for (std::int32_t x = 0; x < 400 && !(seen_high && seen_low); ++x) {
    World w;
    w.new_game = 1;
    w.setup.values[2] = 2;
    w.gangs = {gang_at(x, 3, 1)};
    Msvc1998Rng probe(kChiefTag ^ (3u * (3u * 31u + static_cast<std::uint32_t>(x) * 131u + 7u)));
    const std::uint32_t draw = probe.next() % 64;
    w.roll_police_chief();
    const std::uint8_t a = w.city_values.chief.like[0];
    if (draw >= 60) {
      EXPECT_EQ(a, draw - 60);
      seen_high = true;
    } else {
      EXPECT_EQ(a, draw + 196);
      seen_low = true;
    }
  }
  EXPECT_TRUE(seen_high);
  EXPECT_TRUE(seen_low);
}

TEST(SeededSetUp, ImportCopiesTheImagesOfficialsAndCursors) {
  World w;
  w.new_game = 0;
  w.gangs = {gang_at(1, 1)};
  w.image.extras.chief_present = true;
  for (std::uint8_t i = 0; i < 12; ++i) w.image.extras.chief_bytes[i] = static_cast<std::uint8_t>(i + 1);
  w.image.extras.name_cursors_present = true;
  w.image.extras.name_cursors[1] = {3, 4, 5, 1, 0};
  w.roll_police_chief();
  w.roll_name_cursors();
  EXPECT_EQ(w.city_values.chief.loyalty[3], 12);
  EXPECT_EQ(w.name_cursors[1].first, 4);
  EXPECT_EQ(w.name_cursors[0].group, 0);
}

class Precincts : public ::testing::Test {
 protected:
  void SetUp() override { test::install_map(world, test::blank_map(8, 8)); }
  std::size_t count(std::uint8_t category, std::uint8_t subtype) const {
    return static_cast<std::size_t>(std::count_if(world.entities.entities.begin(), world.entities.entities.end(),
                                                  [&](const Entity& e) { return e.category == category && e.subtype == subtype; }));
  }
  World world;
};

TEST_F(Precincts, NoCellWithFourOfficersGivesNoCarsNoPosts) {
  for (int i = 0; i < 3; ++i) world.entities.append(officer(17, 5, 5));
  world.entities.append(officer(18, 6, 5));
  world.orders.rebind(world.entities, false);
  world.spawn_precinct_cars();
  world.post_precinct_guards();
  EXPECT_EQ(world.entities.size(), 4u);
  EXPECT_TRUE(world.precincts.empty());
  // Without a precinct every officer patrols off-precinct.
  ASSERT_EQ(world.post_of.size(), 4u);
  for (const auto& [index, post] : world.post_of) {
    EXPECT_EQ(post.precinct, -1);
    EXPECT_EQ(post.rover, 1);
  }
}

TEST_F(Precincts, FirstFreeRoadInTheRingsTakesACarAndTheFleetStandsAtTheFirstPrecinct) {
  for (int i = 0; i < 4; ++i) world.entities.append(officer(19, 10, 10));
  for (int i = 0; i < 4; ++i) world.entities.append(officer(17, 38, 38));
  // Ring 2 of (10, 10): the first cell in row order with a usable lane.
  world.map->cell_at(12, 9)->shape = 0x80 | 9;  // code 9: heading west
  world.map->cell_at(8, 8)->shape = 5;          // not a lane code
  world.map->cell_at(11, 12)->shape = 2;
  world.spawn_precinct_cars();
  ASSERT_EQ(world.entities.size(), 8u + 1u + 16u);
  const Entity& car = world.entities.entities[8];
  EXPECT_EQ(car.category, kCategoryVehicle);
  EXPECT_EQ(car.subtype, 13);
  EXPECT_EQ(car.entity_class, 252);
  EXPECT_EQ(car.motion, 17);
  EXPECT_EQ(car.x, 12);
  EXPECT_EQ(car.y, 9);
  EXPECT_EQ(car.sub_x, 44);
  EXPECT_EQ(car.facing, 0);
  EXPECT_EQ(car.tag, 8u - 0x3400000u);
  // The precinct at (38, 38) finds no road in 14 rings and gets no car.
  // The fleet is parked around the first precinct: the one free lane left,
  // (11, 12) heading code 2, takes the first patrol car; the others find no
  // cell and stay where they stand.
  const Entity& parked = world.entities.entities[9];
  EXPECT_EQ(parked.x, 11);
  EXPECT_EQ(parked.y, 12);
  EXPECT_EQ(parked.sub_y, 52);
  EXPECT_EQ(parked.facing, 12);
  for (std::size_t i = 9; i < world.entities.size(); ++i) {
    const Entity& fleet = world.entities.entities[i];
    if (i > 9) {
      EXPECT_EQ(fleet.x, 10);
      EXPECT_EQ(fleet.y, 10);
    }
    EXPECT_EQ(fleet.tag, static_cast<std::uint32_t>(i) - 0x4400000u);
  }
}

TEST_F(Precincts, GuardQuotasAndOffPrecinctFlags) {
  for (int i = 0; i < 8; ++i) world.entities.append(officer(17, 10, 10));
  world.entities.append(officer(18, 10, 10));  // on the precinct, not subtype 17
  world.entities.append(officer(17, 14, 10));  // off the precinct
  world.orders.rebind(world.entities, false);
  world.post_precinct_guards();
  ASSERT_EQ(world.precincts.size(), 1u);
  EXPECT_EQ(world.precincts[0].officers, 9);
  std::int32_t guards = 0;
  for (std::uint64_t i = 0; i < 8; ++i) {
    const PolicePostRecord& post = world.post_of.at(i);
    EXPECT_EQ(post.rover, 0);
    EXPECT_EQ(post.precinct, 0);
    guards += post.duty == PostDuty::patrol ? 1 : 0;
    // The quota is taken by the first officers in index order.
    if (i > 0 && post.duty == PostDuty::patrol) {
      EXPECT_EQ(world.post_of.at(i - 1).duty, PostDuty::patrol);
    }
    EXPECT_EQ(world.orders.current_order(i) != nullptr, post.duty == PostDuty::patrol);
  }
  EXPECT_GE(guards, 2);
  EXPECT_LE(guards, 6);
  for (std::uint64_t i : {8u, 9u}) {
    EXPECT_EQ(world.post_of.at(i).rover, 1);
    EXPECT_EQ(world.post_of.at(i).duty, PostDuty::patrol);
    ASSERT_NE(world.orders.current_order(i), nullptr);
    EXPECT_EQ(world.orders.current_order(i)->kind, kPatrolOrder);
  }
}

TEST(ClaimPremises, NearestHeadquartersWithinThreeLowerIndexOnTies) {
  World w;
  test::install_map(w, test::blank_map(4, 4));
  w.gangs = {gang_at(-1, 0), gang_at(2, 5), gang_at(8, 5), gang_at(0, 0)};
  Cell& tied = *w.map->cell_at(5, 5);
  tied.has_premises = 1;
  tied.premises.type = 3;
  tied.premises.link_x = 6;
  tied.premises.link_y = 6;
  Cell& link = *w.map->cell_at(6, 6);
  link.site_class = 4;
  Cell& far = *w.map->cell_at(15, 15);
  far.has_premises = 1;
  far.premises.type = 3;
  w.claim_premises_near_hq();
  EXPECT_EQ(tied.premises.owner_gang, 1);
  EXPECT_EQ(link.owner_gang, 1);
  EXPECT_EQ(far.premises.owner_gang, -1);
}

TEST(StationCells, BlocksWithAStationBuildingGiveTheirFirstInnerBuildingCell) {
  CellMap map = test::blank_map(3, 2);
  Cell& station = *map.cell_at(5, 0);  // block (1, 0)
  station.kind = 3;
  station.business_row = 139;
  map.cell_at(7, 2)->kind = 3;
  map.cell_at(6, 3)->kind = 3;  // later row
  Cell& bare = *map.cell_at(10, 5);  // block (2, 1): its corner, no inner building
  bare.kind = 3;
  bare.business_row = 139;
  const std::vector<StationCell> cells = find_station_cells(map);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].x, 7);
  EXPECT_EQ(cells[0].y, 2);
  EXPECT_EQ(cells[1].x, -1);
  EXPECT_EQ(cells[1].y, -1);
}

}  // namespace
}  // namespace vyr::core
