/*
 * Runs a fire list through the small street scene and checks what its records, the cells, the
 * people and the week's counts hold afterwards. Effects enter either as spawned records that tick
 * down to a fire, or straight through start_fire with a kind, a cell and an attacker id, where 0
 * stands for no attacker. The scene's env hands out pointers to its own map, store, justice system
 * and lists, so results are read back from the scene itself. The last two tests use a whole World
 * instead, for its tick and its id remap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/orders/fire_list.h"
#include "core/world/cell_ops.h"
#include "tests/core/orders/fire_fixture.h"

namespace vyr::core {
namespace {

using test::FireScene;

// Indices into an entity's stats array, used to set one skill of an attacker or an occupant at a
// time.
constexpr std::size_t kStealth = 0, kArson = 5, kExplosives = 8;

TEST(FireList, FusesRunOutOnTheTickTheyShould) {
  struct Case {
    int type;
    int ticks;  // the tick on which the fire starts
  };
  // Type 3 must start its fire on tick 166 and type 0 on tick 177. Checking one tick earlier as
  // well pins the exact tick, so a fuse that is off by one in either direction fails.
  for (const Case c : {Case{3, 166}, Case{0, 177}}) {
    FireScene s;
    s.building(2, 2, 3);
    spawn_cell_effect(s.fire, c.type, 2, 2, 0, &s.rng);
    s.run(c.ticks - 1);
    EXPECT_EQ(s.fire.fires_started, 0u) << c.type;
    ASSERT_EQ(s.fire.records.size(), 1u) << c.type;
    // Each call to run begins its alternation of parity again with false. For type 3 the 165th
    // tick was false too, so this tick makes two in a row; code that came to depend on strict
    // alternation would see that here.
    s.run(1);
    EXPECT_EQ(s.fire.fires_started, 1u) << c.type;
    EXPECT_TRUE(s.fire.records.empty()) << c.type;
    ASSERT_EQ(s.fire.events.size(), 1u);
    EXPECT_EQ(s.fire.events[0].kind, c.type == 3 ? 1 : 2);
    EXPECT_EQ(s.stats.fires, 1u);
  }
}

TEST(FireList, AFailedThrowHurtsOnTheStreetButNeverSetsABuildingAlight) {
  for (const int type : {3, 0}) {
    FireScene s;
    const std::size_t near = s.add_person(-1, 16, 0, 0), far = s.add_person(-1, 16, 0, 0),
                      civilian = s.add_person(-1, 12, 0, 0), inside = s.add_person(-1, 16, 2, 2);
    // The two hoods stand one sub-unit apart, at 87 and 88. The first must die and the second
    // live, which pins the edge of the effect's reach.
    s.at(near).sub_x = 48 + 39;
    s.at(far).sub_x = 48 + 40;
    s.building(2, 2, 3);
    spawn_cell_effect(s.fire, type, 0, 0, 0, &s.rng);
    spawn_cell_effect(s.fire, type, 2, 2, 0, &s.rng);
    // Clearing armed after the spawn is what makes these failed throws. With the flag left as
    // spawned, the same two types do set such a building alight, as the fuse test shows.
    for (EffectRecord& r : s.fire.records) r.armed = 0;
    // 200 ticks outlast both fuses, 166 and 177, so an unchanged building means no fire was
    // started and not that the time was too short.
    s.run(200);
    EXPECT_TRUE(s.fire.records.empty());
    EXPECT_EQ(s.fire.fires_started, 0u) << type;
    EXPECT_EQ(s.cell(2, 2).damage_class(), 0) << type;
    EXPECT_EQ(s.at(inside).alive, 1) << type;
    EXPECT_EQ(s.at(far).alive, 1) << type;
    // The civilian stands at the same point as the effect's cell centre, closer than the hood who
    // dies, so his subtype and not his distance spares him.
    EXPECT_EQ(s.at(civilian).alive, 1) << type;
    EXPECT_EQ(s.at(near).alive, 0) << type;
    if (type == 3) {
      EXPECT_EQ(s.dead, std::vector<std::uint32_t>{entity_id(near)});  // blown over: no callbacks bound
    } else {
      EXPECT_EQ(s.at(near).burning, 1);  // set on fire, running
    }
  }
}

TEST(FireList, AThrownBombFliesInAnArcAndBlowsUpTheBuildingItLandsOn) {
  FireScene s;
  s.building(3, 2, 3);
  spawn_tracer(s.fire, 3, 0, 2, 48, 48, 3, 2, 48, 48, 0, true);
  ASSERT_EQ(s.fire.records.size(), 1u);
  const EffectRecord start = s.fire.records[0];
  EXPECT_EQ(start.x, 0);
  EXPECT_EQ(start.sub_x, 58);  // out of the hand, 10 sub-units on
  EXPECT_EQ(start.step_x, 12);
  EXPECT_EQ(start.step_y, 0);
  // 278 / 12 is 23 in whole numbers. From 58, 23 steps of 12 cover 276 and end at 334, which is
  // cell 3, sub-unit 46: two short of the aimed 48 but in the right cell.
  EXPECT_EQ(start.lifetime, (3 * 96 - 10) / 12);
  int peak = 0;
  // The limit of 100 keeps a record that never lands from hanging the test. The list is looked at
  // again after each tick because landing removes the record, and records[0] would then not exist.
  for (int t = 0; t < 100 && !s.fire.records.empty(); ++t) {
    s.run(1);
    if (!s.fire.records.empty()) {
      peak = std::max<int>(peak, s.fire.records[0].height);
      EXPECT_LE(s.fire.records[0].x, 3);
    }
  }
  EXPECT_EQ(peak, 37);
  ASSERT_EQ(s.fire.events.size(), 1u);
  EXPECT_EQ(s.fire.events[0].x, 3);
  EXPECT_EQ(s.fire.events[0].kind, 1);
}

TEST(FireList, AttackerSkillDecidesWhoDiesInTheBuilding) {
  struct Case {
    int kind;
    int explosives;  // -1: no attacker (skill counts as 32)
    int weakest_survivor;
  };
  // For kind 1 the limits fit 40 plus the skill: 40 + 32 = 72 without an attacker and 40 + 0 = 40
  // with an unskilled one. Kind 2 at the same 32 gives 42, so a fire kills fewer than a bomb.
  for (const Case c : {Case{1, -1, 72}, Case{2, -1, 42}, Case{1, 0, 40}}) {
    FireScene s;
    s.building(2, 2, 3);
    std::uint32_t attacker = 0;
    if (c.explosives >= 0) {
      const std::size_t a = s.add_person(0, 29, 0, 0);
      s.at(a).stats[kExplosives] = static_cast<std::uint8_t>(c.explosives);
      attacker = entity_id(a);
    }
    const std::size_t dies = s.add_person(1, 28, 2, 2), lives = s.add_person(1, 28, 2, 2);
    // One point of stealth separates the two occupants: for the first case 71 dies and 72 lives.
    // Both stand in the same cell, so nothing but stealth and the role set below tells them apart.
    s.at(dies).stats[kStealth] = static_cast<std::uint8_t>(c.weakest_survivor - 1);
    s.at(lives).stats[kStealth] = static_cast<std::uint8_t>(c.weakest_survivor);
    s.at(lives).role = 31;  // counts as a crew head
    auto env = s.env();
    s.fire.start_fire(env, 2, 2, c.kind, attacker, &s.rng);
    EXPECT_EQ(s.at(dies).alive, 0) << c.kind << " " << c.explosives;
    EXPECT_EQ(s.at(lives).alive, 1) << c.kind << " " << c.explosives;
    EXPECT_EQ(s.fire.deaths, 1u);
    ASSERT_EQ(s.stats.deaths.size(), 1u);
    EXPECT_EQ(s.stats.deaths[0].person_id, entity_id(dies));
    EXPECT_EQ(s.stats.deaths[0].cause, c.kind == 1 ? 0 : 1);
    // A surviving crew head of another gang goes after a gang attacker.
    const bool avenges = std::any_of(s.requests.begin(), s.requests.end(), [&](const FireRequest& r) {
      return r.kind == 1 && r.person_id == entity_id(lives) && r.target_id == attacker;
    });
    // Without an attacker the id is 0, and no revenge request may be made with 0 as its target.
    EXPECT_EQ(avenges, attacker != 0);
    // Occupants nobody saw: a body request counted as occupants killed.
    std::uint32_t bodies = 0;
    for (const FireRequest& r : s.requests) {
      if (r.kind == 2) bodies += r.count;
    }
    EXPECT_EQ(bodies, s.fire.occupants_killed);
  }
}

TEST(FireList, IndependentBusinessesGoUnderBombsAlwaysAndFiresOnlyFromSkilledHands) {
  struct Case {
    int kind;
    int arson;  // -1 no attacker
    bool destroyed;
  };
  // With an attacker, arson 22 leaves the shop standing and 23 destroys it. Without one the fire
  // destroys it too, in line with the 32 that a missing attacker's skill counts as.
  for (const Case c : {Case{1, -1, true}, Case{2, -1, true}, Case{2, 22, false}, Case{2, 23, true}}) {
    FireScene s;
    Cell& shop = s.building(2, 2, 3);
    shop.independent = 1;
    std::uint32_t attacker = 0;
    if (c.arson >= 0) {
      const std::size_t a = s.add_person(0, 29, 0, 0);
      s.at(a).stats[kArson] = static_cast<std::uint8_t>(c.arson);
      attacker = entity_id(a);
    }
    auto env = s.env();
    s.fire.start_fire(env, 2, 2, c.kind, attacker, &s.rng);
    // Destruction shows as the independent flag being cleared, so the flag doubles as the sign
    // that the business still exists.
    EXPECT_EQ(shop.independent == 0, c.destroyed) << c.kind << " " << c.arson;
    EXPECT_EQ(s.fire.businesses_destroyed, c.destroyed ? 1u : 0u);
  }
}

TEST(FireList, OwnersFireMarksAndTheFallenChief) {
  FireScene s;
  Cell& master = s.building(2, 2, 3);
  master.owner_gang = 1;
  FireScene::link(s.cell(2, 1), master);
  auto env = s.env();
  s.fire.start_fire(env, 2, 2, 3, 0, &s.rng);
  // Each gang has two bits, at twice its number, so gang 1 sits in bits 2 and 3. The field goes
  // from 0 to 1 to 3 over two fires, and the mask 0xF3 below covers the other three pairs.
  EXPECT_EQ((master.fire_marks() >> 2) & 3, 1);
  EXPECT_EQ((s.cell(2, 1).fire_marks() >> 2) & 3, 1);
  s.fire.start_fire(env, 2, 2, 3, 0, &s.rng);
  EXPECT_EQ((master.fire_marks() >> 2) & 3, 3);
  EXPECT_EQ((s.cell(2, 1).fire_marks() >> 2) & 3, 3);
  EXPECT_EQ(master.fire_marks() & 0xF3, 0);  // other gangs' marks untouched

  // The chief's office is another cell of the same city building.
  FireScene t;
  // The three cells are not linked by anchors. (1, 1) and (3, 3) share kind, sub_kind and block,
  // and that alone makes them one building; (6, 6) lies in the next block, so its equal number
  // must not count.
  t.building(1, 1, 8).sub_kind = 5;
  t.building(3, 3, 8).sub_kind = 5;
  t.building(6, 6, 8).sub_kind = 5;  // same number, another block
  t.justice.posts[0] = {3, 3};
  t.justice.posts[1] = {6, 6};
  auto tenv = t.env();
  t.fire.start_fire(tenv, 1, 1, 3, 0, &t.rng);  // a smash brings nobody down
  EXPECT_EQ(t.justice.chief_fallen, 0);
  t.fire.start_fire(tenv, 1, 1, 2, 0, &t.rng);
  EXPECT_EQ(t.justice.chief_fallen, JusticeSystem::kChiefFallen);
  EXPECT_EQ(t.cell(3, 3).damage_level(), 1);  // the other cells of the building burn too
}

TEST(FireList, TheStreetViewSeesTheBuildingBurnUntilTheWeekEnds) {
  FireScene s;
  Cell& lot = s.building(2, 2, 1);
  set_cell_gang(s.map, lot, 0);  // owned: the rollover keeps the ruin standing
  Cell& shop = s.building(7, 7, 3);
  shop.state_code = 5;  // the economy's own state code, in another block
  auto env = s.env();
  s.fire.start_fire(env, 2, 2, 1, 0, &s.rng);
  EXPECT_EQ(lot.damage_class(), 3);
  EXPECT_GT(lot.damage_level(), 0);
  EXPECT_EQ(lot.fire_damage_stage, 3);
  EXPECT_EQ(lot.state_code, 0);  // a fire is no state code: walkers are not turned away by it
  EXPECT_EQ(lot.burnt_bits & 1, 1);
  EXPECT_EQ(lot.fire_hit_bits & 1, 1);
  ASSERT_FALSE(s.map.block_fire_counts.empty());
  EXPECT_EQ(s.map.block_fire_counts[0][0], 1);

  // A sale clears the state code; the flames burn on.
  set_cell_gang(s.map, lot, 1);
  EXPECT_EQ(lot.owner_gang, 1);
  EXPECT_EQ(lot.fire_damage_stage, 3);

  // By now the lot has passed from gang 0 to gang 1 without ever being unowned, so the ruin still
  // stands. The rebuild takes away the burning stage, 3 to 0, and leaves the damage class at 3.
  s.fire.weekly_rebuild(env, &s.rng);
  EXPECT_EQ(lot.fire_damage_stage, 0);
  EXPECT_EQ(lot.damage_class(), 3);  // burnt out, still a ruin
  EXPECT_GT(lot.damage_level(), 0);  // the damage stays for the works
  EXPECT_EQ(shop.state_code, 5);     // the fires' end touches no state code
}

TEST(FireList, OnAGermanHostAFlameKillsAtOnce) {
  for (const std::uint8_t german : {0, 1}) {
    World world;
    test::install_map(world, test::blank_map(1, 1));
    world.german_host = german;
    // append returns an id, which is the index plus one, hence id - 1 for each access to the
    // vector.
    const std::uint32_t id = world.entities.append(test::person(-1, 16, 0, 0));
    world.entities.entities[id - 1].sub_x = 48;
    world.entities.entities[id - 1].sub_y = 48;
    spawn_cell_effect(world.fire, 0, 0, 0, 0, nullptr);
    for (int t = 0; t < 300 && !world.fire.records.empty(); ++t) world.run_sim_tick(1);
    ASSERT_TRUE(world.fire.records.empty());
    const Entity& p = world.entities.entities[id - 1];
    EXPECT_EQ(p.alive, 0) << int{german};
    // The man dies on either host, so alive cannot tell them apart; the changed character_kind is
    // what shows that he ran burning first.
    EXPECT_EQ(p.character_kind == 12, german == 0) << int{german};  // only he who burns first runs in flames
  }
}

TEST(FireList, TheIdRemapMovesPerpetratorsAndTheDead) {
  World world;
  test::install_map(world, test::blank_map(1, 1));
  for (int i = 0; i < 6; ++i) world.entities.append(test::person(0));
  spawn_cell_effect(world.fire, 3, 1, 1, 5, nullptr);
  spawn_cell_effect(world.fire, 3, 1, 1, 1, nullptr);
  world.fire_dead = {2, 4};
  // Three ids are inserted at index 2, so ids from 3 on rise by three: perpetrator 5 becomes 8 and
  // the dead man 4 becomes 7, while 1 and 2 stay. A holder of ids left out of the remap would
  // point at another person.
  world.remap_entity_ids(2, 3);
  EXPECT_EQ(world.fire.records[0].perpetrator, 8);
  EXPECT_EQ(world.fire.records[1].perpetrator, 1);
  EXPECT_EQ(world.fire_dead, (std::vector<std::uint32_t>{2, 7}));
}

}  // namespace
}  // namespace vyr::core
