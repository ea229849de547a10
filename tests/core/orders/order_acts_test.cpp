/*
 * Tests rules of the order system one at a time, mostly by calling them directly on a small world.
 * The first groups cover state that builds up over calls: hostility between gangs, merged gang
 * acts with the marks they leave on cells, and queued sightings. The later ones cover pricing,
 * weapon, sorting and kidnap rules, then the searches and retaliation. Many of them put people in
 * place, bind the world and then change single fields by hand to reach an edge case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/law/justice_system.h"
#include "core/orders/incident.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
namespace k = order_kind;

TEST(Hostility, RaisesStayWithinTheirBoundsAndNeedActiveGangs) {
  OrderWorld w({TestCity::grid(1, 1)}, 3);
  std::vector<GangRecord>& g = w.world.gangs;
  OrderSystem& o = w.orders();
  g[0].hostility[1] = 100;
  o.raise_hostility(g, 0, 1, 0, nullptr);
  EXPECT_EQ(g[0].hostility[1], 100);
  o.raise_hostility(g, 0, 1, 1, "shot");
  // A raise of 1 moves the value by 6, so raise_hostility does not simply add its argument, while
  // a raise of 0 changes nothing. The raw form used further down is a separate entry.
  EXPECT_EQ(g[0].hostility[1], 106);
  o.raise_hostility(g, 0, 1, 500, nullptr);
  EXPECT_EQ(g[0].hostility[1], 255);
  o.raise_hostility_raw(g, 0, 1, -300, nullptr);
  // 255 - 300 would be -45; the value stops at 0 and must not wrap round in its byte.
  EXPECT_EQ(g[0].hostility[1], 0);
  o.raise_hostility_raw(g, 0, 0, 5, nullptr);  // toward itself: not here
  // 0x80 is the value hostility starts from, so finding it here and for the inactive gang means
  // that the call left the entry alone.
  EXPECT_EQ(g[0].hostility[0], 0x80);
  g[2].active = 0;
  o.raise_hostility(g, 0, 2, 5, nullptr);
  EXPECT_EQ(g[0].hostility[2], 0x80);
  // The world has three gangs, so index 3 lies just past the list. No check follows: the call has
  // to return without touching a record.
  o.raise_hostility(g, 0, 3, 5, nullptr);  // no record for gang 3
}

TEST(GangActs, MergeOutcomesAndPersons) {
  struct Case {
    std::uint8_t first, second, merged;
  } cases[] = {{0, 1, 0}, {1, 2, 2}, {2, 3, 2}, {0, 0, 0}, {0, 5, 5}, {3, 3, 3}, {1, 0, 0}};
  for (const Case& c : cases) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, 0, 0);
    w.bind();
    w.orders().record_gang_act(a, w.at(a), k::kGoTo, 3, 4, c.first, {7}, 10);
    w.orders().record_gang_act(a, w.at(a), k::kGoTo, 3, 4, c.second, {7, 8}, 11);
    ASSERT_EQ(w.orders().gang_acts.size(), 1u);
    EXPECT_EQ(w.orders().gang_acts[0].outcome, c.merged) << int(c.first) << " then " << int(c.second);
    // Person 7 is named by both acts and is kept once.
    EXPECT_EQ(w.orders().gang_acts[0].persons, (std::vector<std::uint32_t>{7, 8}));
  }
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), loner = w.add(-1, 12, 0, 0);
  w.bind();
  w.orders().record_gang_act(a, w.at(a), k::kGoTo, 3, 4, 1, {}, 0);
  w.orders().record_gang_act(a, w.at(a), k::kGoTo, 3, 5, 1, {}, 0);  // another place
  w.orders().record_gang_act(loner, w.at(loner), k::kGoTo, 3, 4, 1, {}, 0);
  // Two records from three calls: the same act at another place is kept apart, and the man without
  // a gang leaves none.
  EXPECT_EQ(w.orders().gang_acts.size(), 2u);
}

// The search for the record to merge into reads kept keys of kind and
// place: an actor rewritten in place (as an entity remap does) still finds
// its record, a last record replaced in place is keyed again before the
// search, and a place rewritten past record_gang_act is named by the drift
// check.
TEST(GangActs, KeptKeysFollowTheRecords) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), b = w.add(0, 29, 0, 0);
  w.bind();
  OrderSystem& o = w.orders();
  o.record_gang_act(a, w.at(a), k::kGoTo, 3, 4, 1, {}, 0);
  o.record_gang_act(a, w.at(a), k::kPatrol, 3, 4, 1, {}, 0);
  // The same two coordinates the other way round. A key that mixed up x and y would merge this
  // with the first record.
  o.record_gang_act(a, w.at(a), k::kGoTo, 4, 3, 1, {}, 0);
  ASSERT_EQ(o.gang_acts.size(), 3u);
  EXPECT_EQ(o.gang_act_drift(), "");

  // The actor is overwritten without telling the order system. The next act by b must still merge
  // into record 0, so the kept key cannot include the actor, who has to be compared from the
  // record itself.
  o.gang_acts[0].actor = entity_id(b);
  o.record_gang_act(b, w.at(b), k::kGoTo, 3, 4, 2, {9}, 0);
  ASSERT_EQ(o.gang_acts.size(), 3u);
  EXPECT_EQ(o.gang_acts[0].outcome, 2);
  EXPECT_EQ(o.gang_acts[0].persons, std::vector<std::uint32_t>{9});

  // The list keeps its length while its last entry gets a new place, so a check of the size alone
  // would miss the change and the search for (6, 6) would add a fourth record.
  o.gang_acts.back() = GangAct{entity_id(a), 0, k::kGoTo, 1, 6, 6, {}, 0};
  o.record_gang_act(a, w.at(a), k::kGoTo, 6, 6, 2, {}, 0);
  ASSERT_EQ(o.gang_acts.size(), 3u);
  EXPECT_EQ(o.gang_acts.back().outcome, 2);
  EXPECT_EQ(o.gang_act_drift(), "");

  // An earlier record is changed from (3, 4) to (3, 5) behind the keys' back. The check must name
  // its index, actor, kind and present place, so that the writer at fault can be found.
  o.gang_acts[1].y = 5;
  const std::string named = "gang act 1 (actor " + std::to_string(entity_id(a)) + ", kind 14 at (3, 5))";
  EXPECT_NE(o.gang_act_drift().find(named), std::string::npos)
      << o.gang_act_drift();
}

TEST(GangActs, PremisesMarks) {
  OrderWorld w;
  const std::size_t a = w.add(1, 29, 0, 0);
  const std::size_t manager = w.add(-1, 12, 0, 0);
  w.at(manager).has_home = 1;
  w.at(manager).home_x = 7;
  w.at(manager).home_y = 7;
  w.bind();
  Cell& shop = *w.world.map->cell_at(6, 6);
  std::vector<int> fields;
  for (int raid = 0; raid < 4; ++raid) {
    // Each gang has two bits, so gang 1 reads bits 2 and 3. The field is read before each raid,
    // which is why the list starts with 0; it then goes to 1 and 3 and stays at 3.
    fields.push_back((shop.raid_marks >> 2) & 3);
    w.orders().record_gang_act(a, w.at(a), k::kRaidBusiness, 6, 6, 0, {}, 0);
  }
  EXPECT_EQ(fields, (std::vector<int>{0, 1, 3, 3}));
  // Extortion raises the pressure on the person's business, up to 4.
  for (int i = 0; i < 6; ++i) {
    // The act is booked at (1, 1), but the pressure lands on the manager's home at (7, 7). Gang 1
    // has the second four bits of the byte, and six acts stop at 4.
    w.orders().record_gang_act(a, w.at(a), k::kExtortBusiness, 1, 1, 1, {std::uint32_t(manager + 1)}, 0);
  }
  EXPECT_EQ((w.world.map->cell_at(7, 7)->pressure >> 4) & 0xF, 4);
  // A successful raid on a building clears it.
  w.orders().record_gang_act(a, w.at(a), k::kSmashUp, 7, 7, 1, {}, 0);
  // The whole byte is compared here, so the successful raid clears every gang's pressure and not
  // just gang 1's.
  EXPECT_EQ(w.world.map->cell_at(7, 7)->pressure, 0);
}

TEST(Sightings, HiddenInsideABuildingTheHumanGangDoesNotKnow) {
  OrderWorld w;
  const std::size_t out = w.add(1, 29, 5, 5), in = w.add(1, 29, 6, 6), loner = w.add(-1, 12, 6, 6);
  w.bind();
  w.world.gangs[0].human = 1;
  OrderSystem& o = w.orders();
  o.queue_sighting(w.at(out), 1, true);
  o.queue_sighting(w.at(in), 2, true);
  o.queue_sighting(w.at(in), 2, false);
  o.queue_sighting(w.at(loner), 3, false);  // nobody's man, not hidden: nothing
  o.queue_sighting(w.at(in), 0, true);
  // Bit 0 belongs to gang 0, the human one. Once it knows the building at (6, 6), a man inside it
  // can be placed there.
  w.world.map->cell_at(6, 6)->known_mask = 1;
  o.queue_sighting(w.at(in), 2, true);
  // Six calls leave four sightings, so the indices below do not match the calls one to one.
  ASSERT_EQ(o.sightings.size(), 4u);
  EXPECT_EQ(o.sightings[0].x, 5);
  EXPECT_EQ(o.sightings[0].subject, 1u);
  EXPECT_TRUE(o.sightings[1].hidden());
  EXPECT_FALSE(o.sightings[2].hidden());
  EXPECT_EQ(o.sightings[2].x, 6);
  EXPECT_EQ(o.sightings[3].x, 6);
}

TEST(SmallRules, BribePriceSiteCodeAndWeaponProfile) {
  std::uint8_t d[8] = {128, 200, 0, 0, 128, 0, 0, 0};
  // Gang 0 reads bytes 0 and 4: (128 - 128 + 256) / 2 = 128. Scaled by 10000 / 255 that is 5019 in
  // whole numbers, and with the base of 10000 the price is 15019.
  EXPECT_EQ(bribe_price(d, 0, nullptr), 10000 * 128 / 255 + 10000);
  EXPECT_EQ(bribe_price(d, 4, nullptr), 10000 * 128 / 255 + 10000);  // g & 3
  std::vector<std::int32_t> tuning(120, 0);
  tuning[118] = 7;
  tuning[119] = 255;
  // Tuning 118 replaces the base and 119 the factor. For gang 1, (200 - 0 + 256) / 2 is 228; 255 *
  // 228 / 255 stays 228, and 7 on top makes 235.
  EXPECT_EQ(bribe_price(d, 1, &tuning), 255 * ((200 - 0 + 256) / 2) / 255 + 7);

  EntityStore store;
  store.append(test::person(2, 28));
  Cell c;
  EXPECT_EQ(site_code(c, store).code, 0);
  c.independent = 1;
  EXPECT_EQ(site_code(c, store).code, 15);
  c.has_premises = 1;
  c.premises.type = 3;
  c.premises.owner_gang = 1;
  // independent is still 1 here, so premises take precedence over it, and a living manager in turn
  // takes precedence over the premises.
  EXPECT_EQ(site_code(c, store).code, 30);
  EXPECT_EQ(site_code(c, store).gang, 1);
  c.manager_id = 1;
  EXPECT_EQ(site_code(c, store).code, 28);
  EXPECT_EQ(site_code(c, store).gang, 2);
  store.entities[0].alive = 0;  // a dead owner: the holding gang's
  EXPECT_EQ(site_code(c, store).code, 30);

  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), cop = w.add(-1, 17, 0, 0);
  w.bind();
  w.at(a).carried_item = 4;
  WeaponProfile p = w.orders().weapon_profile(w.at(a));
  EXPECT_EQ(p.weapon, 9);
  EXPECT_EQ(p.reach, 1);
  // The armoury is indexed by kind minus one. With it empty the same carried item gave weapon 9,
  // so the profile depends on the gang's stock as well as on the man.
  w.world.armoury[0][1] = 1;  // kind 2 in the armoury
  p = w.orders().weapon_profile(w.at(a));
  EXPECT_EQ(p.weapon, 2);
  EXPECT_EQ(p.reach, 2);
  w.at(a).carried_item = 10;
  w.at(a).stats[2] = 40;
  p = w.orders().weapon_profile(w.at(a));
  EXPECT_EQ(p.weapon, 10);
  EXPECT_EQ(p.reach, 3);
  EXPECT_EQ(p.skill_step, 6);
  // Police read both values from this packed word: the top byte is 1 and the second lowest is
  // 0x10, or 16. The skill steps here fit skill / 8 + 1, with 40 giving 6 and 16 giving 3.
  w.at(cop).ability_bytes = 0x01001000u;  // weapon 1, shooting 16
  p = w.orders().weapon_profile(w.at(cop));
  EXPECT_EQ(p.weapon, 1);
  EXPECT_EQ(p.reach, 4);
  EXPECT_EQ(p.skill_step, 3);
}

TEST(SmallRules, RecentMoveStampsAndTies) {
  EntityStore store;
  for (int i = 0; i < 4; ++i) store.append(test::person(0, 29, 1, 1));
  std::vector<std::uint64_t> order = {0, 1, 2, 3};
  sort_by_recent_move(store, order);  // all stamped in index order
  EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 2, 1, 0}));
  // Writing x directly would leave the stamp as it was, and the man would not move to the front of
  // the order.
  store.set_x(store.entities[1], 2);  // moved, through the setter every writer uses
  order = {0, 1, 2, 3, 9};
  sort_by_recent_move(store, order);
  // Index 9 is past the four entities. It counts as stamp 0, below every stamp given so far, and
  // so comes last instead of being read out of bounds.
  EXPECT_EQ(order, (std::vector<std::uint64_t>{1, 3, 2, 0, 9}));
  store.position_stamps.assign(4, 0);  // equal stamps: descending index
  order = {0, 2, 1};
  sort_by_recent_move(store, order);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 1, 0}));
  // A stamp past the counter's wrap reads as negative and sorts last; an
  // index past 32 bits has stamp 0 like any index past the store.
  store.position_stamps = {7, -5, 7, 0};
  order = {1, 0, 3, 2, 9};
  sort_by_recent_move(store, order);
  // Stamp 7 is shared by 2 and 0, so the higher index goes first. Then come 9 and 3, both at stamp
  // 0, and last 1 with -5.
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 0, 9, 3, 1}));
  // The low 32 bits of this index are all zero, so cutting it down to 32 bits would give it the
  // stamp 7 of index 0 and move it ahead of 9.
  order = {1, 0, 3, 2, 9, std::uint64_t{1} << 40};
  sort_by_recent_move(store, order);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 0, std::uint64_t{1} << 40, 9, 3, 1}));
}

TEST(SmallRules, KidnapPickIsRepeatableAndRevealsOnlyUnknownMen) {
  OrderWorld w;
  const std::size_t kidnapper = w.add(0, 29, 0, 0), victim = w.add(1, 28, 0, 0);
  for (int i = 0; i < 6; ++i) w.add(1, 29, 0, 0);
  // Index 4 is id 5. Of the six men added, that leaves five unknown to the kidnapper's gang, just
  // as many as the victim's knowledge yields.
  w.at(4).known_by = 1;  // already known to gang 0
  w.world.map->cell_at(6, 6)->owner_gang = 1;
  w.world.map->cell_at(7, 6)->owner_gang = 1;
  w.bind();
  w.at(victim).knowledge = 40;  // five persons, two sites
  Captive r;
  r.holder = static_cast<std::uint32_t>(kidnapper + 1);
  r.captive = static_cast<std::uint32_t>(victim + 1);
  w.orders().kidnap_pick(r, w.world.entities);
  const Captive first = r;
  EXPECT_EQ(first.identities.size(), 5u);
  EXPECT_EQ(first.assets.size(), 2u);
  for (std::uint32_t id : first.identities) EXPECT_NE(id, 5u);
  // The same record is passed in again with its lists filled. Equal results show that the pick
  // replaces the lists instead of adding to them, and that it does not depend on how often it has
  // run.
  w.orders().kidnap_pick(r, w.world.entities);
  EXPECT_EQ(r.identities, first.identities);
  EXPECT_EQ(r.assets, first.assets);
  w.world.week = 3;  // another week draws another order
  w.orders().kidnap_pick(r, w.world.entities);
  EXPECT_EQ(r.identities.size(), 5u);
  // The record still holds five names from the call before, so the empty list below also shows
  // that old answers are cleared.
  w.world.boss_ids[1] = static_cast<std::uint32_t>(victim + 1);  // a recorded boss tells nothing
  w.orders().kidnap_pick(r, w.world.entities);
  EXPECT_TRUE(r.identities.empty());
}

TEST(Searches, RingSearchVisitsEachInformantOnceAndEndsPastTheArea) {
  OrderWorld w(TestCity::grid(2, 2));
  CellMap& m = *w.world.map;
  m.cell_at(2, 2)->business_row = 57;
  m.cell_at(8, 7)->business_row = 91;
  m.cell_at(3, 2)->anchor_x = 2;  // a part of the informant building
  m.cell_at(3, 2)->anchor_y = 2;
  RingSearchState state;
  state.map = &m;
  std::vector<std::pair<int, int>> found;
  while (w.orders().ring_search(2, 2, 10, 10, state)) found.emplace_back(state.out_x, state.out_y);
  // The start cell itself is the first answer. (3, 2) has no business row of its own and is found
  // through its anchor at (2, 2). The state remembers visited cells between calls, which is what
  // lets the loop go on and then end.
  EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {8, 7}}));
  EXPECT_EQ(state.visited.width, 10);  // sized to the map
}

TEST(Searches, LineOfSightAndRetaliation) {
  OrderWorld w;
  const CellMap& m = *w.world.map;
  EXPECT_TRUE(line_of_sight(m, 0, 0, 48, 48, 4, 0, 48, 48));   // along the street
  EXPECT_FALSE(line_of_sight(m, 0, 1, 48, 48, 10, 1, 48, 48));  // through buildings
  EXPECT_TRUE(line_of_sight(m, 6, 6, 10, 10, 6, 6, 90, 90));    // one cell, even inside
  EXPECT_FALSE(line_of_sight(m, 0, 6, 48, 48, 1, 6, 48, 48));   // into a building

  const std::size_t offender = w.add(1, 29, 0, 0), victim = w.add(0, 29, 3, 0), mate = w.add(0, 29, 5, 0);
  const std::size_t hidden = w.add(0, 29, 0, 3), busy = w.add(0, 28, 2, 0), civ = w.add(-1, 12, 1, 0);
  w.bind();
  // He stands nearer to the offender than the victim does and in plain view, so his running order
  // is what keeps him out of the retaliation.
  w.orders().push_order(busy, OrderWorld::order(k::kArrestEscort));
  // The one behind a building cannot see him.
  w.world.map->cell_at(0, 2)->kind = 3;
  // One recorded pair brings in the victim and his gang mate at (5, 0) as well. The pair holds
  // indices while the order's target is an id, hence offender + 1 below.
  w.orders().retaliation_pairs.push_back({offender, victim});
  w.orders().run_retaliation(w.world.entities);
  for (std::size_t r : {victim, mate}) {
    ASSERT_NE(w.orders().current_order(r), nullptr) << r;
    EXPECT_EQ(w.orders().current_order(r)->kind, k::kShootTarget);
    EXPECT_EQ(w.orders().current_order(r)->target_entity, offender + 1);
    EXPECT_EQ(w.orders().current_order(r)->flags, kOrderInterruption);
  }
  EXPECT_EQ(w.orders().current_order(hidden), nullptr);
  EXPECT_EQ(w.orders().current_order(busy)->kind, k::kArrestEscort);
  EXPECT_EQ(w.orders().current_order(civ), nullptr);
  // The pairs are used up by the run; left in place, they would set off the same retaliation again
  // at the next one.
  EXPECT_TRUE(w.orders().retaliation_pairs.empty());
}

}  // namespace
}  // namespace vyr::core
