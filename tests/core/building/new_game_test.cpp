// Installing a generated city: the wipe of a previous game, landmarks,
// marker cells and the bosses' names.
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

using test::gang_at;

// The caller's share of a new game, kept by value so that a test can change it before the build.
struct Pieces {
  std::vector<GangRecord> gangs;
  std::vector<Entity> persons;
  GameSetup setup;
};

// Two gangs, the first one human, their bosses as persons 0 and 1, and one person of no gang. Only
// gang 1 is given a marker cell. The first boss's look has its high bits set so that the name test
// can see which bits survive.
Pieces small_city() {
  Pieces p;
  p.gangs = {gang_at(2, 2), gang_at(7, 7)};
  p.gangs[0].human = 1;
  p.gangs[1].hq_cell_x = 3;
  p.gangs[1].hq_cell_y = 4;
  Entity boss = test::person(0, 31, 2, 2);
  boss.alive = 1;
  boss.look = 0xFFFF0000u;
  p.persons = {boss, test::person(1, 31, 7, 7), test::person(-1, 12, 1, 1)};
  return p;
}

// Takes the pieces by value because the gangs are moved into the world. The 2 x 2 map differs in
// size from the 3 x 3 one of the rebuild test, which shows that the map was replaced.
bool build(World& w, Pieces p, std::optional<World::LandmarkCells> landmarks = std::nullopt) {
  return w.build_new_game(test::blank_map(2, 2), EconomyModel{}, std::move(p.gangs), p.persons, p.setup,
                          std::nullopt, landmarks, std::nullopt);
}

// Dirties one piece of each kind of state, builds over it and expects the starting values back.
// State added to World that must not outlive a game needs a line in both halves.
TEST(NewGame, ASecondBuildKeepsNothingOfTheFirst) {
  World w;
  test::install_map(w, test::blank_map(3, 3));
  // Five old entities make leftovers visible in the count: the build must end with 3 given + 3
  // patrol units = 6, where appending would give 11.
  for (int i = 0; i < 5; ++i) w.entities.append(test::person(0, 12, 1, 1));
  w.image.gangs.ok = true;
  w.register_persons.resize(2);
  w.station_images.resize(1);
  w.patrol_images.resize(1);
  w.news_stories[1].headline = "old news";
  w.stored_boss_names[0].first_name = "Old";
  w.stored_boss_ids[0] = 4;
  w.hood_used[3] = 1;
  w.peaks[0][0] = 9;
  w.car_targets_given = 1;
  w.load_hint = 40;
  // Registers and musters of the first game's men.
  w.hire_registers[0] = {4};
  w.gang_registers[1] = {5};
  w.demoted_ids[2] = {3};
  w.street_taken_ids[3] = {2};
  w.pay_set_aside_ids[0] = {4};
  w.muster.musters.resize(2);
  w.muster.next_serial = 7;
  w.muster.promotions = 3;
  w.muster.dispatched = 2;
  // What the command layer left of the first game.
  w.voice_requests.push_back({0, 1});
  w.last_plan_time_total = 90;
  ASSERT_TRUE(build(w, small_city()));
  EXPECT_EQ(w.map->blocks_w, 2u);
  EXPECT_EQ(w.new_game, 1);
  EXPECT_FALSE(w.image.gangs.ok);
  EXPECT_TRUE(w.register_persons.empty());
  EXPECT_TRUE(w.station_images.empty());
  EXPECT_TRUE(w.patrol_images.empty());
  EXPECT_TRUE(w.news_stories[1].headline.empty());
  EXPECT_TRUE(w.stored_boss_names[0].first_name.empty());
  EXPECT_EQ(w.stored_boss_ids[0], 0u);
  EXPECT_EQ(w.hood_used[3], 0);
  EXPECT_EQ(w.peaks[0][0], 0);
  EXPECT_EQ(w.car_targets_given, 0);
  EXPECT_EQ(w.load_hint, 0);
  for (int g = 0; g < 4; ++g) {
    EXPECT_TRUE(w.hire_registers[g].empty()) << g;
    EXPECT_TRUE(w.gang_registers[g].empty()) << g;
    EXPECT_TRUE(w.demoted_ids[g].empty()) << g;
    EXPECT_TRUE(w.street_taken_ids[g].empty()) << g;
    EXPECT_TRUE(w.pay_set_aside_ids[g].empty()) << g;
  }
  EXPECT_TRUE(w.muster.musters.empty());
  // Serials restart at 1, unlike the counters below, which restart at 0.
  EXPECT_EQ(w.muster.next_serial, 1);
  EXPECT_EQ(w.muster.promotions, 0);
  EXPECT_EQ(w.muster.dispatched, 0);
  EXPECT_TRUE(w.voice_requests.empty());
  EXPECT_EQ(w.last_plan_time_total, 0);
  // Only the given persons and what finishing adds: on this map the three
  // patrol units.
  ASSERT_EQ(w.entities.size(), 6u);
  for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(w.entities.entities[i].subtype, 36) << i;
  EXPECT_EQ(w.patrol.units.size(), 3u);
  EXPECT_EQ(w.entities.entities[0].subtype, 31);
  // Boss ids are the entity index plus one: persons 0 and 1 give ids 1 and 2.
  EXPECT_EQ(w.boss_ids[0], 1u);
  EXPECT_EQ(w.boss_ids[1], 2u);
  EXPECT_EQ(w.human_boss_id, 1u);
  ASSERT_NE(w.economic_model, nullptr);
  ASSERT_NE(w.value_tables, nullptr);
  // The tables point at the world's own model, so they must be rebuilt along with it; a pointer
  // kept from an earlier model would dangle.
  EXPECT_EQ(w.value_tables->model, w.economic_model.get());
  // Fewer than four gangs: the missing marker cells stay (-1, -1).
  EXPECT_EQ(w.gang_pairs[0][0], -1);
  EXPECT_EQ(w.gang_pairs[1][0], 3);
  EXPECT_EQ(w.gang_pairs[1][1], 4);
  EXPECT_EQ(w.gang_pairs[2][0], -1);
}

// The given cells are not stored in the order passed. Cell 0 becomes landmark 0, cell 2 landmark 1
// and cell 1 landmark 2. Cell 3 is the first justice post, while cell 2 serves a second time as
// the other post, hence x 5 in the landmarks and y 6 in the posts.
TEST(NewGame, LandmarkCellsAndJusticePosts) {
  World w;
  ASSERT_TRUE(build(w, small_city()));
  for (const CellPos& l : w.landmarks) EXPECT_EQ(l.x, -1);
  EXPECT_EQ(w.justice.posts[0].x, -1);
  // The position inside the cell is 48 even when no landmark cells are given.
  EXPECT_EQ(w.justice.posts[1].sub_x, 48);
  World::LandmarkCells cells{CellPos{1, 2}, CellPos{3, 4}, CellPos{5, 6}, CellPos{7, 8}};
  World v;
  ASSERT_TRUE(build(v, small_city(), cells));
  EXPECT_EQ(v.landmarks[0].x, 1);
  EXPECT_EQ(v.landmarks[1].x, 5);
  EXPECT_EQ(v.landmarks[2].x, 3);
  EXPECT_EQ(v.justice.posts[0].x, 7);
  EXPECT_EQ(v.justice.posts[1].y, 6);
  EXPECT_EQ(v.justice.posts[0].sub_y, 48);
}

TEST(BossNames, SetOnTheBossOrRefused) {
  World w;
  ASSERT_TRUE(build(w, small_city()));
  struct Refusal {
    const char* name;
    std::uint64_t gang;
    std::string first;
  };
  // Gang 4 is past the four gang slots. Gang 2 has a slot but no record, as this city holds only
  // two gangs.
  for (const Refusal& r : {Refusal{"empty first name", 0, ""}, Refusal{"gang 4", 4, "Al"},
                           Refusal{"gang past the records", 2, "Al"}}) {
    EXPECT_FALSE(w.set_boss_names(r.gang, r.first, "N", "L", 1, 3, 7)) << r.name;
  }
  // Id 0 and an id beyond the six entities both lead to no boss, so the call must refuse rather
  // than index with them.
  w.boss_ids[1] = 0;
  EXPECT_FALSE(w.set_boss_names(1, "Al", "N", "L", 1, 3, 7));
  w.boss_ids[1] = 99;
  EXPECT_FALSE(w.set_boss_names(1, "Al", "N", "L", 1, 3, 7));
  // The refused call for gang 0 must leave its boss untouched.
  EXPECT_TRUE(w.entities.entities[0].first_name.empty());

  // The numbers are not stored as passed: 0x35 comes back as look class 5.
  ASSERT_TRUE(w.set_boss_names(0, "Vera", "Knife", "Lund", 1, 0x35, 0xFFFF8001u));
  const Entity& boss = w.entities.entities[0];
  EXPECT_EQ(boss.first_name, "Vera");
  EXPECT_EQ(boss.nickname, "Knife");
  EXPECT_EQ(boss.sex, 2);
  EXPECT_EQ(boss.look_class, 5);
  EXPECT_EQ(boss.nickname_index, 0);
  // 0xFFFF8001 gives its low 15 bits, 1, and its bit 15 is ignored; the old 0xFFFF0000 keeps
  // everything above them.
  EXPECT_EQ(boss.look, 0xFFFF0001u);  // low 15 bits replaced, the rest kept
  // The gang is renamed too, from the first name's initial and the last name.
  EXPECT_EQ(w.gangs[0].name, "V. Lund");
}

}  // namespace
}  // namespace vyr::core
