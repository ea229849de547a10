/*
 * Checks the work that keeps the world's records in step with its entity store: turning queued
 * clones into pedestrians, registering bodies on the map, and correcting stored references when
 * entities are inserted or dropped. References come in two forms, ids counted from 1 with 0 for
 * none, and indices counted from 0. Inserting n entities at index at therefore moves ids above at
 * and indices from at on, both by n. Dropping takes one mark per entity instead and clears or
 * erases references to the marked ones, while other numbers stay. The tests place values on both
 * sides of the boundary to tell the two forms apart.
 */
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "tests/support/field_count.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

TEST(WorldUpkeep, PendingClonesBecomePedestrians) {
  World world;
  Entity boss = test::person(2, 31, 7, 8);
  boss.tag = 42;
  boss.first_name = "Ada";
  boss.nickname = "Knife";
  boss.last_name = "Brock";
  // The copy must not inherit the ties set here: commander, followers, nickname and the extra byte
  // have to come out empty or zero, while the first and last names and the position carry over.
  boss.commander = 1;
  boss.followers = {1, 2};
  boss.misc_bytes_r[3] = 9;
  world.entities.append(boss);
  Entity fallen = test::person(1, 28);
  fallen.falling = 1;  // copied as dead
  world.entities.append(fallen);

  // These are source indices, and a repeated one yields a copy for each mention. Two copies of the
  // boss and one of the fallen man bring the store from 2 to 5 entities.
  world.pending_clones = {0, 0, 1, 50};  // 50: beyond the store, skipped
  world.spawn_pending_clones();
  EXPECT_TRUE(world.pending_clones.empty());
  ASSERT_EQ(world.entities.size(), 5u);
  for (std::size_t i = 2; i < 4; ++i) {
    const Entity& copy = world.entities.entities[i];
    // The tag is built from the copy's own index and not from the boss's 42, so two copies of one
    // man still get different tags.
    EXPECT_EQ(copy.tag, static_cast<std::uint32_t>(i) - 0x200000u);
    EXPECT_EQ(copy.subtype, 16);
    EXPECT_EQ(copy.entity_class, 254);
    EXPECT_EQ(copy.gang, -1);
    EXPECT_EQ(copy.commander, 0u);
    EXPECT_TRUE(copy.followers.empty());
    EXPECT_EQ(copy.first_name, "Ada");
    EXPECT_EQ(copy.last_name, "Brock");
    EXPECT_TRUE(copy.nickname.empty());
    EXPECT_EQ(copy.alive, 0);  // copied alive, then laid down by the death step
    EXPECT_EQ(copy.misc_bytes_r[3], 0);
    EXPECT_EQ(copy.x, 7);
  }
  EXPECT_EQ(world.entities.entities[4].alive, 0);
  EXPECT_EQ(world.entities.entities[0].gang, 2);  // the source is untouched
}

TEST(WorldUpkeep, OrderSystemQueuesClonesThroughItsEnvironment) {
  World world;
  world.entities.append(test::person(0, 31));
  // This call connects the order system's callback to the world, so it has to come before the
  // callback is used.
  world.reanchor_systems();
  ASSERT_TRUE(world.orders.env.queue_clone);
  // The argument is an index, and the request is just noted in the world's list. The copy is made
  // later by spawn_pending_clones, so the store does not grow while an order is being worked on.
  world.orders.env.queue_clone(0);
  EXPECT_EQ(world.pending_clones, std::vector<std::uint64_t>{0});
}

TEST(WorldUpkeep, BodiesRegisterOnce) {
  World world;
  test::install_map(world, test::blank_map(2, 2));
  world.entities.append(test::dead_body(1, 1));  // existed before: seeded
  // With true the call seeds the flags: those already dead count as registered and leave no mark
  // on the map. With false it looks for deaths that are new since then and marks them.
  world.register_bodies(true);
  EXPECT_EQ(world.body_flags, std::vector<std::uint8_t>{1});

  world.entities.append(test::person(-1, 12, 6, 1));  // dies later, block 1
  Entity in_car = test::dead_body(2, 2);
  in_car.in_vehicle = 1;
  world.entities.append(in_car);
  world.entities.append(test::dead_body(3, 3));  // appended already dead
  world.register_bodies(true);
  // One flag per entity, in store order: the first body, the living man, the body in the car and
  // the one appended dead. The living man alone stays at 0, so he is the one a later pass can
  // still register.
  EXPECT_EQ(world.body_flags, (std::vector<std::uint8_t>{1, 0, 1, 1}));

  CellMap& m = *world.city_map();
  // No one has died since the seeding, so this pass must leave the cells of the seeded bodies
  // unmarked.
  world.register_bodies(false);
  EXPECT_EQ(m.cell_at(1, 1)->fire_hit_bits, 0);
  EXPECT_EQ(m.cell_at(3, 3)->fire_hit_bits, 0);

  world.entities.entities[1].alive = 0;
  world.entities.entities[1].body_state = 13;
  world.register_bodies(false);
  // The second pass in a row finds the flag already set, so the count for block 1 stays at 1
  // instead of reaching 2.
  world.register_bodies(false);
  EXPECT_EQ(m.cell_at(6, 1)->fire_hit_bits, 2);
  // The map of 2 by 2 blocks has four entries here, and the cell at x 6, y 1 lies in block 1.
  ASSERT_EQ(m.block_bodies.size(), 4u);
  EXPECT_EQ(m.block_bodies[1].count, 1);
  EXPECT_EQ(m.block_bodies[0].count, 0);
  EXPECT_EQ(m.cell_at(2, 2)->fire_hit_bits, 0);  // the body in the car leaves no mark

  // The order system's lists get entries so that the clearing below can be seen to empty them
  // along with the marks on the map.
  world.orders.report_rows = {{.person_id = 1}};
  world.orders.sightings.resize(2);
  world.orders.member_card_rows = {{.person_id = 3}};
  // The marks and counts go but body_flags stays as it was. If the flags went too, the old body
  // would be counted again as a fresh death.
  world.clear_week_marks();
  EXPECT_EQ(m.cell_at(6, 1)->fire_hit_bits, 0);
  EXPECT_EQ(m.block_bodies[1].count, 0);
  EXPECT_TRUE(world.orders.report_rows.empty());
  EXPECT_TRUE(world.orders.sightings.empty());
  EXPECT_TRUE(world.orders.member_card_rows.empty());
  world.register_bodies(false);  // still registered after the clear
  EXPECT_EQ(m.block_bodies[1].count, 0);

  world.entities.entities.pop_back();
  // Seeding also fits the flags to a store that has shrunk, from 4 entries to 3. A flag left over
  // at the end would otherwise be taken for that of the next entity appended there.
  world.register_bodies(true);
  EXPECT_EQ(world.body_flags.size(), 3u);
}

TEST(WorldUpkeep, ToggleOptionFlag) {
  World world;
  // An index outside the flags is refused with false, and the loop at the end confirms that no
  // flag was left set.
  EXPECT_FALSE(world.toggle_option_flag(6));
  EXPECT_TRUE(world.toggle_option_flag(2));
  EXPECT_EQ(world.inbox.mute[2], 1);
  // The result says that the index was accepted and not how the flag now stands: this second call
  // returns true although it switches the flag back to 0.
  EXPECT_TRUE(world.toggle_option_flag(2));
  EXPECT_EQ(world.inbox.mute[2], 0);
  for (std::uint8_t f : world.inbox.mute) EXPECT_EQ(f, 0);
}

TEST(WorldUpkeep, EntityStoreClear) {
  EntityStore store;
  store.append(test::person());
  // Gives the position lists and their counter something to lose, so that the checks after the
  // clear mean something.
  store.track_positions();
  store.synthetic_count = 4;
  store.first_synthetic_id = 9;
  store.clear();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.synthetic_count, 0u);
  EXPECT_EQ(store.first_synthetic_id, 0u);
  EXPECT_TRUE(store.position_keys.empty());
  EXPECT_TRUE(store.position_stamps.empty());
  EXPECT_EQ(store.change_counter, 0u);
}

// Every id-holding field the world keeps, filled with ids on both sides of
// the insertion point: ids naming entities from the insertion point on move,
// the rest stay.
TEST(WorldUpkeep, InsertedDriversShiftEveryStoredId) {
  World world;
  for (int i = 0; i < 6; ++i) world.entities.append(test::person(0));
  // Replaced in place so that the car keeps index 0. It has to lie below the insertion point, or
  // the insertion is refused.
  world.entities.entities[0] = test::vehicle(13);  // the free street car
  world.free_street_cars = {0};
  const std::uint64_t at = 3;  // ids 1..3 stay, 4..6 move to 5..7
  // The position keys must exist before the insertion for their alignment to be checked; the new
  // driver's key is then expected to be -1, for no position yet.
  world.entities.track_positions();
  world.body_flags.assign(6, 0);
  world.body_flags[5] = 1;

  // Index 4 is the entity with id 5 and ends up at index 5. Its commander field holds its own id,
  // 5, and has to follow it to 6, while vehicle 2 lies below the insertion point and stays.
  Entity& e = world.entities.entities[4];
  e.commander = 5;
  e.vehicle = 2;
  e.occupant = 6;
  e.payroll.push_back({4, 10, 0});
  world.gangs.resize(1);
  world.gangs[0].accountant_id = 4;
  world.gangs[0].lawyer_id = 3;
  world.human_boss_id = 6;
  world.boss_ids[1] = 4;
  world.week_start_bosses[2] = 5;
  world.stored_boss_ids[3] = 1;
  world.image_leader_ids[0] = 4;
  world.hire_registers[0] = {2, 4};
  world.gang_registers[1] = {5};
  world.demoted_ids[2] = {6};
  world.street_taken_ids[3] = {3, 4};
  world.pay_set_aside_ids[1] = {4, 2};
  world.hood_pool = {4};
  world.pool_ids = {3};
  world.hood_ids = {6};
  world.street_pool = {3, 4};
  world.removed_ids = {5};
  world.officers_away = {3, 1};  // indices: 3 moves to 4
  world.police_rides.push_back({3, 5, {1, 4}});
  // The zeros are empty places and must remain zero; just the first two entries count.
  world.most_wanted.ids = {4, 2, 0, 0, 0, 0};
  world.most_wanted.count = 2;
  // These are indices, so 3 is the first that moves and becomes 4. The same number in a list of
  // ids, as in pool_ids above, stays 3.
  world.pending_clones = {2, 3};
  // Here the id is the key of the map, so the entry itself has to move: key 5 must appear and key
  // 4 be gone.
  world.post_of[4] = {};
  world.post_of[1] = {};
  // Units hold indices, so 3 moves to 4 and 1 stays.
  world.incident_stations.units.push_back({3, 0});
  world.incident_stations.units.push_back({1, 0});
  world.patrol.units.push_back({5});
  world.city_hall.mayor = 4;
  world.city_hall.principal1 = 2;
  world.city_hall.principal2 = 5;
  world.city_hall.used_officials = {4, 1};
  world.week_stats.deaths.push_back({6, 0});
  world.succession_notes.push_back({SuccessionNote::kSuccessor, 4, "Mo"});
  world.push_event({.kind = 1, .entity = 5});
  world.news_digest.mayor = 4;
  world.voice_requests.push_back({4, 1});  // index 4 moves to 5
  world.voice_requests.push_back({2, 1});
  // The slots are bound to the entities first, since push_order finds its slot by the entity's
  // index.
  world.orders.rebind(world.entities, false);
  Order o;
  o.target_entity = 5;
  world.orders.push_order(4, o);
  o.target_entity = 2;
  // A second order for the same man waits behind the first, so the remap has to reach both the
  // current order and the queue.
  world.orders.push_order(4, o);
  world.orders.sim_events.push_back({});
  world.orders.sim_events.back().person_id = 4;
  world.orders.sightings.push_back({});
  world.orders.sightings.back().spotter = 2;  // below the insertion point
  world.orders.sightings.back().subject = 4;
  world.look_voices.push_back({4, 2});
  world.alive_last_tick = {1, 1, 1, 1, 1, 1};
  world.plan_lists.resize(1);
  // The row is an index and moves from 4 to 5, while the order beside it still targets id 2 and
  // stays.
  world.plan_lists[0].push_back({4, o});
  world.rail.engine = 5;
  world.orders.collection_reports.push_back({4, 7, 0, 1, 1});  // index 4 moves to 5
  world.orders.collection_reports.push_back({2, 7, 0, 1, 1});
  world.orders.bribe_events.push_back({2, 13, 1, 5, 0});       // the official's id 5 moves to 6
  // Intruder records are keyed by cell and not by entity, so the key 3 remains 3 while the ids
  // inside the record move.
  world.intruder_watch.ensure_record(3).visitor = 4;           // id 4 moves to 5
  world.intruder_watch.records[3].intruders[1] = 4;
  world.intruder_watch.records[3].intruders[2] = 3;
  // One entry per entity whose value is a cell. The values must not be shifted; instead a gap
  // marked as unknown opens at index 3 for the driver.
  world.intruder_watch.last_cell = {10, 11, 12, 13, 14, 15};
  world.push_event({.kind = World::kIntruderEvent, .entity = 2, .seen = 4});  // below the insertion point, then above
  world.reanchor_systems();  // copies the boss ids into justice and muster

  // One free street car below the insertion point gives one driver, and the store grows from 6 to
  // 7. The return value is the number of drivers inserted.
  ASSERT_EQ(world.insert_entity_copies(at), 1);
  ASSERT_EQ(world.entities.size(), 7u);
  EXPECT_EQ(world.entities.entities[3].subtype, 12);  // the driver
  const Entity& moved = world.entities.entities[5];
  EXPECT_EQ(moved.commander, 6u);
  EXPECT_EQ(moved.vehicle, 2u);
  EXPECT_EQ(moved.occupant, 7u);
  EXPECT_EQ(moved.payroll[0].payee, 5u);
  EXPECT_EQ(world.gangs[0].accountant_id, 5u);
  EXPECT_EQ(world.gangs[0].lawyer_id, 3u);
  EXPECT_EQ(world.human_boss_id, 7u);
  EXPECT_EQ(world.boss_ids[1], 5u);
  // The justice and muster systems keep their own copies of the boss ids, which must move with the
  // world's, or they would name the wrong man.
  EXPECT_EQ(world.justice.boss_ids[1], 5u);
  EXPECT_EQ(world.muster.boss_ids[1], 5u);
  EXPECT_EQ(world.week_start_bosses[2], 6u);
  EXPECT_EQ(world.stored_boss_ids[3], 1u);
  EXPECT_EQ(world.image_leader_ids[0], 5u);
  EXPECT_EQ(world.hire_registers[0], (std::vector<std::uint32_t>{2, 5}));
  EXPECT_EQ(world.gang_registers[1], std::vector<std::uint32_t>{6});
  EXPECT_EQ(world.demoted_ids[2], std::vector<std::uint32_t>{7});
  EXPECT_EQ(world.street_taken_ids[3], (std::vector<std::uint32_t>{3, 5}));
  EXPECT_EQ(world.pay_set_aside_ids[1], (std::vector<std::uint32_t>{5, 2}));
  EXPECT_EQ(world.hood_pool, std::vector<std::uint32_t>{5});
  EXPECT_EQ(world.pool_ids, std::vector<std::uint32_t>{3});
  EXPECT_EQ(world.hood_ids, std::vector<std::uint32_t>{7});
  EXPECT_EQ(world.street_pool, (std::vector<std::uint32_t>{3, 5}));
  EXPECT_EQ(world.removed_ids, std::vector<std::uint32_t>{6});
  EXPECT_EQ(world.officers_away, (std::vector<std::uint32_t>{4, 1}));
  EXPECT_EQ(world.police_rides[0].leader, 4u);
  EXPECT_EQ(world.police_rides[0].car, 6u);
  EXPECT_EQ(world.police_rides[0].crew, (std::vector<std::uint32_t>{1, 5}));
  EXPECT_EQ(world.most_wanted.ids, (std::array<std::uint32_t, 6>{5, 2, 0, 0, 0, 0}));
  EXPECT_EQ(world.free_street_cars, std::vector<std::uint32_t>{0});
  EXPECT_EQ(world.pending_clones, (std::vector<std::uint64_t>{2, 4}));
  EXPECT_EQ(world.post_of.count(5), 1u);
  EXPECT_EQ(world.post_of.count(1), 1u);
  EXPECT_EQ(world.post_of.count(4), 0u);
  EXPECT_EQ(world.incident_stations.units[0].entity, 4u);
  EXPECT_EQ(world.incident_stations.units[1].entity, 1u);
  EXPECT_EQ(world.patrol.units[0].entity, 6u);
  EXPECT_EQ(world.city_hall.mayor, 5u);
  EXPECT_EQ(world.city_hall.principal1, 2u);
  EXPECT_EQ(world.city_hall.principal2, 6u);
  EXPECT_EQ(world.city_hall.used_officials, (std::vector<std::uint32_t>{5, 1}));
  EXPECT_EQ(world.week_stats.deaths[0].person_id, 7u);
  EXPECT_EQ(world.succession_notes[0].person_id, 5u);
  EXPECT_EQ(world.inbox.notices[0].entity, 6u);
  EXPECT_EQ(world.news_digest.mayor, 5u);
  EXPECT_EQ(world.voice_requests[0].entity, 5u);
  EXPECT_EQ(world.voice_requests[1].entity, 2u);
  EXPECT_EQ(world.orders.sim_events[0].person_id, 5u);
  EXPECT_EQ(world.orders.sightings[0].spotter, 2u);
  EXPECT_EQ(world.orders.sightings[0].subject, 5u);
  EXPECT_EQ(world.look_voices[0].entity, 5u);
  EXPECT_EQ(world.plan_lists[0][0].row, 5u);
  EXPECT_EQ(world.plan_lists[0][0].order.target_entity, 2u);
  EXPECT_EQ(world.rail.engine, 6);
  EXPECT_EQ(world.orders.collection_reports[0].entity, 5u);
  EXPECT_EQ(world.orders.collection_reports[1].entity, 2u);
  EXPECT_EQ(world.orders.bribe_events[0].official, 6u);
  EXPECT_EQ(world.intruder_watch.records[3].visitor, 5u);
  EXPECT_EQ(world.intruder_watch.records[0].visitor, 0u);
  EXPECT_EQ(world.intruder_watch.records[3].intruders[1], 5u);
  EXPECT_EQ(world.intruder_watch.records[3].intruders[2], 3u);
  EXPECT_EQ(world.intruder_watch.last_cell,
            (std::vector<std::uint32_t>{10, 11, 12, IntruderWatch::kUnknownCell, 13, 14, 15}));
  EXPECT_EQ(world.inbox.notices[1].entity, 2u);
  EXPECT_EQ(world.inbox.notices[1].seen, 5u);

  // The moved person keeps his slot and his orders, found by his new index.
  const Order* current = world.orders.current_order(5);
  ASSERT_NE(current, nullptr);
  // The first order pushed is the current one and its target 5 became 6; the second, with target
  // 2, still waits in the queue.
  EXPECT_EQ(current->target_entity, 6u);
  EXPECT_EQ(world.orders.slot_of(5)->queue.front().target_entity, 2u);
  EXPECT_EQ(world.orders.slot_of(3), nullptr);  // the new driver has none yet

  // Per-entity lists keep their alignment.
  EXPECT_EQ(world.body_flags.size(), 7u);
  EXPECT_EQ(world.body_flags[6], 1);
  EXPECT_EQ(world.alive_last_tick, (std::vector<std::uint8_t>{1, 1, 1, 0, 1, 1, 1}));  // the driver starts unseen
  EXPECT_EQ(world.entities.position_keys.size(), 7u);
  EXPECT_EQ(world.entities.position_keys[3], -1);

  // The driver sits at index 3, so his id, counted from 1, is 4.
  EXPECT_EQ(world.entities.first_synthetic_id, 4u);
  EXPECT_EQ(world.entities.synthetic_count, 2u);
}

// Every 32-bit field of a person, a vehicle and a cell gets its own sentinel
// id past the insertion point: the id fields (the lists the remap walks)
// must move, every other field must keep its value. A record that gains or
// loses a field fails the field count at the end until the new field is
// sorted into the table (and, when it holds an id, into the remap's lists).
TEST(WorldUpkeep, RemapMovesEveryIdFieldOfTheRecordsAndNothingElse) {
  using U32 = std::uint32_t Entity::*;
  // Pairs a 32-bit member with whether it holds an id, asked separately for persons and vehicles,
  // because some members name an entity on a vehicle but hold a plain number on a person.
  struct Field {
    U32 member;
    bool person_id;   // an id on a person
    bool vehicle_id;  // an id on a vehicle
  };
  std::vector<Field> fields = {
      {&Entity::tag, false, false},          {&Entity::ability_bytes, false, false},
      {&Entity::carried_cash, false, false}, {&Entity::collected_cash, false, false},
      {&Entity::skimmed, false, false},      {&Entity::look, false, false},
      {&Entity::bombs_booked, false, false}, {&Entity::hired_week, false, false},
      {&Entity::hold_stamp, false, false},   {&Entity::weekly_value, false, false},
  };
  // These members hold ids on persons and vehicles alike, and those of the next list on vehicles
  // alone. Both lists are the remap's own, so a member left out of them has to be entered by hand
  // above, as no id.
  for (U32 id : kEntityIdFields) fields.push_back({id, true, true});
  for (U32 id : kVehicleIdFields) fields.push_back({id, false, true});
  // Index 2 is the first that moves, so ids 1 and 2 stay and id 3 becomes 6.
  constexpr std::uint64_t at = 2, n = 3;
  World world;
  test::install_map(world, test::blank_map(1, 1));
  for (int i = 0; i < 4; ++i) world.entities.append(test::person(0));
  world.entities.entities[3] = test::vehicle(13);
  // Counting up from 100 gives each field in the table its own value, well past the insertion
  // point. A field moved by mistake is therefore noticed, and the failure message shows which
  // value it held.
  std::uint32_t next = 100;
  for (std::size_t k : {std::size_t{1}, std::size_t{3}}) {
    Entity& e = world.entities.entities[k];
    for (const Field& f : fields) e.*f.member = next++;
    e.followers = {next, next + 1};
    e.crew_list = {next, 1};
    e.payroll = {{next + 2, 5, 0}};
    e.watch_list = {next + 3, next + 4, 0, 1};  // 0 is none; 1 lies below the insertion point
    // Followers, crew, payroll and watch list used next up to next + 4, so five numbers are
    // skipped to keep the second entity's values distinct.
    next += 5;
  }
  world.map->cells[0].manager_id = 0xFFFFFFFFu;  // none
  world.map->cells[1].manager_id = 2;            // below the insertion point
  world.map->cells[2].manager_id = 3;            // the first id that moves
  world.gangs.resize(1);
  // The gang's three numbers and the order's tag are dealt one after another, and the checks at
  // the end work them back from the tag.
  world.gangs[0].accountant_id = next++;
  world.gangs[0].lawyer_id = next++;
  world.gangs[0].refused_kinds = next++;
  world.orders.rebind(world.entities, false);
  Order order;
  order.target_tag = next++;
  order.target_entity = next++;
  order.amount = next++;
  world.orders.push_order(1, order);
  // A bout names its person by index and its opponent by id. Opponent 4 becomes 7, while opponent
  // 2 stays, although an index of 2 would have moved.
  BoutRecord bout;
  bout.person = 1;  // below the insertion point
  bout.opponent = 4;
  world.orders.bouts.put(bout);
  bout.person = 3;
  bout.opponent = 2;
  world.orders.bouts.put(bout);
  // The first number is the person's id and the second is not an id: the 7 and 8 have to stay
  // although they are larger than the insertion point.
  world.justice.custody = {{2, 7}, {3, 8}};
  world.justice.fbi_prisoners = {4};
  CrimeCase crime;
  // The case's own number is past the insertion point on purpose; it is a serial, so it must still
  // be 9 afterwards.
  crime.id = 9;
  crime.suspects = {2, 3};
  crime.witnesses = {3};
  crime.jury = {2, 3};
  crime.investigator = 3;
  crime.judge = 2;
  crime.attorney = 3;
  crime.victim = 3;
  world.justice.cases = {crime};
  // The first two numbers are a position and the third is the person, so 3 becomes 6 and the rest
  // stays.
  world.justice.arrest_requests = {{1, 2, 3}};
  world.raids.squads.resize(1);
  world.raids.squads[0].officers = {{2}, {4}};
  world.raids.squads[0].car = 4;
  world.raids.squads[0].case_serial = 4;  // a case serial, no id
  world.officers_away = {1, 3};           // 0-based: 1 stays, 3 moves
  // One mark per entity, so nothing is renumbered. Three zeros are put in at index 2, which gives
  // 1, 1, 0, 0, 0, 2, 2.
  world.rollover_marks = {1, 1, 2, 2};
  world.movement.ensure_walker(0);  // below the insertion point
  world.movement.ensure_walker(2);  // the first index that moves
  world.news_stories[0].subject = 3;
  // The week has the same value as the subject above it: the subject must become 6 and the week
  // stay 3, so a remap that goes by value instead of by field would fail.
  world.news_stories[0].week = 3;
  world.news_stories[1].people = {2, 3, 0};
  world.news_digest.new_mayor = 3;
  world.news_digest.result = 3;
  world.justice.week_arrests = {{2, 5}, {3, 6}};
  world.justice.week_events = {{3, 1, 2, 2, 3, 3}};
  // A full copy from before the remap, against which the members and lists below are compared.
  const std::vector<Entity> before = world.entities.entities;

  // This corrects references and does not add entities, unlike insert_entity_copies. The person
  // and the vehicle are therefore still found at indices 1 and 3 afterwards.
  world.remap_entity_ids(at, n);

  for (std::size_t k : {std::size_t{1}, std::size_t{3}}) {
    const Entity& a = before[k];
    const Entity& b = world.entities.entities[k];
    const bool vehicle = k == 3;
    for (const Field& f : fields) {
      const bool id = vehicle ? f.vehicle_id : f.person_id;
      // The expected shift depends on the kind of entity: a vehicle's id member must grow by 3,
      // while the same member on a person may have to keep its number.
      EXPECT_EQ(b.*f.member, a.*f.member + (id ? n : 0)) << "entity " << k << " field with sentinel " << a.*f.member;
    }
    EXPECT_EQ(b.followers, (std::vector<std::uint32_t>{a.followers[0] + 3, a.followers[1] + 3})) << k;
    EXPECT_EQ(b.crew_list, (std::vector<std::uint32_t>{a.crew_list[0] + 3, 1})) << k;
    EXPECT_EQ(b.payroll[0].payee, a.payroll[0].payee + n) << k;
    EXPECT_EQ(b.payroll[0].price, 5) << k;
    EXPECT_EQ(b.watch_list, (std::array<std::uint32_t, 4>{a.watch_list[0] + 3, a.watch_list[1] + 3, 0, 1})) << k;
  }
  ASSERT_EQ(world.orders.bouts.records.size(), 2u);
  EXPECT_EQ(world.orders.bouts.records[0].person, 1);
  EXPECT_EQ(world.orders.bouts.records[0].opponent, 4u + n);
  EXPECT_EQ(world.orders.bouts.records[1].person, 3 + static_cast<int>(n));
  EXPECT_EQ(world.orders.bouts.records[1].opponent, 2u);
  EXPECT_EQ(world.justice.custody, (std::vector<CustodyNote>{{2, 7}, {3 + n, 8}}));
  EXPECT_EQ(world.justice.fbi_prisoners, (std::vector<std::uint32_t>{4 + n}));
  const CrimeCase& crime_after = world.justice.cases[0];
  EXPECT_EQ(crime_after.id, 9u);
  EXPECT_EQ(crime_after.suspects, (std::vector<std::uint32_t>{2, 3 + n}));
  EXPECT_EQ(crime_after.witnesses, (std::vector<std::uint32_t>{3 + n}));
  EXPECT_EQ(crime_after.jury, (std::vector<std::uint32_t>{2, 3 + n}));
  EXPECT_EQ(crime_after.investigator, 3 + n);
  EXPECT_EQ(crime_after.judge, 2u);
  EXPECT_EQ(crime_after.attorney, 3 + n);
  EXPECT_EQ(crime_after.victim, 3 + n);
  EXPECT_EQ(world.justice.arrest_requests[0].person, 3 + n);
  EXPECT_EQ(world.justice.arrest_requests[0].x, 1);
  EXPECT_EQ(world.raids.squads[0].officers[0].officer_id, 2u);
  EXPECT_EQ(world.raids.squads[0].officers[1].officer_id, 4 + n);
  EXPECT_EQ(world.raids.squads[0].car, static_cast<std::int32_t>(4 + n));
  EXPECT_EQ(world.raids.squads[0].case_serial, 4);
  EXPECT_EQ(world.officers_away, (std::vector<std::uint32_t>{1, 3 + n}));
  EXPECT_EQ(world.news_stories[0].subject, 6);
  EXPECT_EQ(world.news_stories[0].week, 3);
  EXPECT_EQ(world.news_stories[1].people, (std::vector<std::int32_t>{2, 6, 0}));
  EXPECT_EQ(world.news_digest.new_mayor, 6);
  EXPECT_EQ(world.news_digest.result, 3);
  EXPECT_EQ(world.justice.week_arrests, (std::vector<WeekArrest>{{2, 5}, {3 + n, 6}}));
  EXPECT_EQ(world.justice.week_events, (std::vector<JusticeEvent>{{3, 1, 2, 2, 3, 3}}));  // serials, no ids
  EXPECT_EQ(world.rollover_marks, (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 2, 2}));
  ASSERT_EQ(world.movement.walkers.size(), 2u);
  EXPECT_EQ(world.movement.walkers[0].entity, 0u);
  EXPECT_EQ(world.movement.walkers[1].entity, 2u + n);
  // The lookup by index has to lead to the moved walker, so changing the number inside the walker
  // is not enough.
  EXPECT_EQ(world.movement.walker_of(2 + n), &world.movement.walkers[1]);
  EXPECT_EQ(world.movement.walker_of(2), nullptr);  // an inserted entity has no walker yet
  EXPECT_EQ(world.map->cells[0].manager_id, 0xFFFFFFFFu);
  EXPECT_EQ(world.map->cells[1].manager_id, 2u);
  EXPECT_EQ(world.map->cells[2].manager_id, 6u);
  // The numbers were dealt in a row as accountant, lawyer, refused_kinds and order tag, so they
  // are the tag less 3, 2 and 1. The two ids also grow by n, and refused_kinds does not.
  EXPECT_EQ(world.gangs[0].accountant_id, order.target_tag - 3 + n);
  EXPECT_EQ(world.gangs[0].lawyer_id, order.target_tag - 2 + n);
  EXPECT_EQ(world.gangs[0].refused_kinds, order.target_tag - 1);
  const Order* moved = world.orders.current_order(1);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->target_tag, order.target_tag);
  EXPECT_EQ(moved->target_entity, order.target_entity + n);
  EXPECT_EQ(moved->amount, order.amount);

  // The records' field counts: a change means a field came or went (padding
  // hides none of them); sort it into the table above, and into the remap's
  // lists when it holds an id, before updating the figure.
  EXPECT_EQ(test::field_count<Entity>(), 165u) << "Entity changed";
  EXPECT_EQ(test::field_count<CrimeCase>(), 24u) << "CrimeCase changed";
  EXPECT_EQ(test::field_count<CustodyNote>(), 3u) << "CustodyNote changed";
  EXPECT_EQ(test::field_count<ArrestRequest>(), 3u) << "ArrestRequest changed";
  EXPECT_EQ(test::field_count<Cell>(), 71u) << "Cell changed";
  EXPECT_EQ(test::field_count<GangRecord>(), 48u) << "GangRecord changed";
  EXPECT_EQ(test::field_count<CityHall>(), 54u) << "CityHall changed";
  EXPECT_EQ(test::field_count<NewsStory>(), 6u) << "NewsStory changed";
  EXPECT_EQ(test::field_count<NewsDigest>(), 17u) << "NewsDigest changed";
  EXPECT_EQ(test::field_count<WeekArrest>(), 2u) << "WeekArrest changed";
  EXPECT_EQ(test::field_count<JusticeEvent>(), 6u) << "JusticeEvent changed";
#if defined(__GLIBCXX__) && UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
  EXPECT_EQ(sizeof(Order), 80u) << "Order changed";  // not an aggregate: its size stands in
#endif
}

// A dropped entity leaves every record that names him while every other
// id and index stays; his own slot, walker and order slot stay in place,
// emptied, for the next person.
TEST(WorldUpkeep, DroppingLetsGoOfTheEntityEverywhereAndMovesNothingElse) {
  World world;
  test::install_map(world, test::blank_map(1, 1));
  for (int i = 0; i < 3; ++i) world.entities.append(test::person(0));
  world.entities.entities[2] = test::vehicle(13);
  // A person and a vehicle both get the dropped id in their id members, so the clearing is checked
  // on either kind of entity.
  for (std::size_t k : {std::size_t{1}, std::size_t{2}}) {
    Entity& e = world.entities.entities[k];
    for (std::uint32_t Entity::*f : kEntityIdFields) e.*f = 1;  // the dropped one
    for (std::uint32_t Entity::*f : kVehicleIdFields) e.*f = 1;
    e.followers = {1, 2};
    e.watch_list = {1, 2, 0, 0};
  }
  world.orders.rebind(world.entities, false);
  Order order;
  order.target_entity = 2;
  world.orders.push_order(0, order);
  // Index 0 is the dropped man's own slot and index 1 belongs to someone else. With the same order
  // in both, the test shows that the owner decides, since the target, id 2, survives.
  world.orders.push_order(1, order);
  BoutRecord bout;
  bout.person = 0;
  bout.opponent = 2;
  // The bout names its person by index, so 0 is the dropped man and the whole record has to go,
  // although his opponent remains.
  world.orders.bouts.put(bout);
  world.justice.custody = {{1, 4}, {2, 5}};
  CrimeCase crime;
  crime.suspects = {1, 2};
  crime.judge = 1;
  world.justice.cases = {crime};
  world.justice.arrest_requests = {{0, 0, 1}};
  world.officers_away = {0, 1};
  world.police_rides.push_back({0, 0, {}});  // its leader is dropped
  // The leader is an index and the car an id, so the same number 1 means two things here: the
  // leader stays, and the car is the dropped entity and is set to 0.
  world.police_rides.push_back({1, 1, {0, 2}});
  world.most_wanted.ids = {1, 2, 0, 0, 0, 0};
  world.most_wanted.count = 2;
  world.movement.ensure_walker(0);
  world.movement.ensure_walker(1);
  // A mode other than the starting one shows whether the walker is really emptied and not merely
  // left in place.
  world.movement.walkers[0].mode = 1;
  world.removed_ids = {1};

  // One mark per entity by index; the first is set, which drops index 0, known elsewhere as id 1.
  // Nobody else is renumbered.
  world.remap_entity_ids(EntityRemap::dropping({1, 0, 0}));

  for (std::size_t k : {std::size_t{1}, std::size_t{2}}) {
    const Entity& e = world.entities.entities[k];
    for (std::uint32_t Entity::*f : kEntityIdFields) EXPECT_EQ(e.*f, 0u) << k;
    // A list that can shrink loses the entry, while the watch list below has a fixed size and gets
    // a 0 in the same place, so its second id stays second.
    EXPECT_EQ(e.followers, std::vector<std::uint32_t>{2}) << k;
    EXPECT_EQ(e.watch_list, (std::array<std::uint32_t, 4>{0, 2, 0, 0})) << k;
  }
  EXPECT_EQ(world.entities.entities[1].assigned_member, 1u);  // a person's vehicle count, no id
  EXPECT_EQ(world.entities.entities[2].holder, 0u);
  // The dropped man's slot has no order left, so the next person to take his index does not start
  // with old orders.
  EXPECT_EQ(world.orders.current_order(0), nullptr);
  ASSERT_NE(world.orders.current_order(1), nullptr);
  EXPECT_EQ(world.orders.current_order(1)->target_entity, 2u);
  EXPECT_TRUE(world.orders.bouts.records.empty());
  EXPECT_EQ(world.justice.custody, (std::vector<CustodyNote>{{2, 5}}));
  EXPECT_EQ(world.justice.cases[0].suspects, std::vector<std::uint32_t>{2});
  EXPECT_EQ(world.justice.cases[0].judge, 0u);
  EXPECT_TRUE(world.justice.arrest_requests.empty());
  EXPECT_EQ(world.officers_away, std::vector<std::uint32_t>{1});
  ASSERT_EQ(world.police_rides.size(), 1u);
  // The ride whose leader was dropped is gone, so the second one has moved up to place 0. It keeps
  // its leader but loses the car, and its crew shrinks to 2.
  EXPECT_EQ(world.police_rides[0].car, 0u);
  EXPECT_EQ(world.police_rides[0].crew, std::vector<std::uint32_t>{2});
  EXPECT_EQ(world.most_wanted.count, 1u);
  // The ids close up, so the survivor moves to the front and the count matches the filled places.
  EXPECT_EQ(world.most_wanted.ids[0], 2u);
  EXPECT_EQ(world.removed_ids, std::vector<std::uint32_t>{1});  // it names the free slot
  ASSERT_EQ(world.movement.walkers.size(), 2u);
  EXPECT_EQ(world.movement.walker_of(0), &world.movement.walkers[0]);
  // The walker keeps its place and is still found by index 0, but its mode is back at 0.
  EXPECT_EQ(world.movement.walkers[0].mode, 0);
  EXPECT_EQ(world.movement.walker_of(1), &world.movement.walkers[1]);
}

TEST(WorldUpkeep, InsertRefusals) {
  World world;
  for (int i = 0; i < 4; ++i) world.entities.append(test::vehicle(13));
  EXPECT_EQ(world.insert_entity_copies(2), 0);  // no free street cars
  world.free_street_cars = {0, 2};
  world.hood_pool = {3};
  // Car 0 would qualify, yet one unsuitable car is enough to refuse the whole call. The checks
  // below confirm that the store and the pools were not touched.
  EXPECT_EQ(world.insert_entity_copies(2), 0);  // car 2 is at the insertion point
  // The store holds 4 entities, so 4 is still valid as the end and 5 is the first index refused.
  EXPECT_EQ(world.insert_entity_copies(5), 0);  // beyond the store
  EXPECT_EQ(world.entities.size(), 4u);
  EXPECT_EQ(world.hood_pool, std::vector<std::uint32_t>{3});
  // Both cars lie below index 4, so they get a driver each. No existing entity moves, and the id
  // in hood_pool stays 3.
  EXPECT_EQ(world.insert_entity_copies(4), 2);  // at the end
  EXPECT_EQ(world.entities.size(), 6u);
  EXPECT_EQ(world.hood_pool, std::vector<std::uint32_t>{3});
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(WorldUpkeep, RemapShiftsJourneysPedestriansTramsWagonsAndGangCars) {
  constexpr std::uint64_t at = 2, n = 3;
  World world;
  // Journeys name their person and car by id, so 2 still stays here, while 3 becomes 6 and 5
  // becomes 8.
  DrivingSystem::Journey below, above;
  below.person = 2;  // ids below the insertion point stay
  below.car = 1;
  above.person = 3;
  above.car = 5;
  world.driving.journeys = {below, above};
  // Gang cars are indices, as are the ambient walkers and the wagons below, so in these 2 already
  // moves and becomes 5.
  world.driving.gang_cars = {1, 2, 4};
  PavementSystem::AmbientWalker a, b;
  a.entity = 1;
  b.entity = 2;
  world.pavement.walkers = {a, b};
  RailSystem::Tram t, u;
  t.entity = 0;
  u.entity = 3;
  world.rail.trams = {t, u};
  world.rail.wagons = {1, 2};
  // The world has no entities at this point: these records are corrected by arithmetic on the
  // stored numbers, without looking the entities up.
  world.remap_entity_ids(at, n);
  EXPECT_EQ(world.driving.journeys[0].person, 2u);
  EXPECT_EQ(world.driving.journeys[0].car, 1u);
  EXPECT_EQ(world.driving.journeys[1].person, 6u);
  EXPECT_EQ(world.driving.journeys[1].car, 8u);
  EXPECT_EQ(world.driving.gang_cars, (std::vector<std::uint32_t>{1, 5, 7}));
  EXPECT_EQ(world.pavement.walkers[0].entity, 1u);
  EXPECT_EQ(world.pavement.walkers[1].entity, 5u);
  EXPECT_EQ(world.rail.trams[0].entity, 0u);
  EXPECT_EQ(world.rail.trams[1].entity, 6u);
  EXPECT_EQ(world.rail.wagons, (std::vector<std::uint32_t>{1, 5}));
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

// The records the save's version blocks carry name persons too: each keeps
// an id below the insertion point (2) and one that moves (3), and a dropped
// person (3) leaves them.
void fill_saved_id_records(World& world) {
  test::install_map(world, test::blank_map(1, 1));
  for (int i = 0; i < 4; ++i) world.entities.append(test::person(0));
  GangAct act;
  act.actor = 3;
  act.persons = {2, 3};
  world.orders.gang_acts = {act};
  Sighting sighting;
  sighting.spotter = 2;
  sighting.subject = 3;
  world.orders.sightings = {sighting};
  Captive captive;
  captive.holder = 2;
  captive.captive = 3;
  captive.identities = {3, 2};
  world.orders.captives = {captive};
  // The record is filled in place through the reference that is returned, and it is read back
  // later under the same cell key 0.
  CellWatch& watch = world.intruder_watch.ensure_record(0);
  watch.intruders[0] = 3;
  watch.intruders[1] = 2;
  watch.visitor = 3;
  // One cell per entity, four in total, with different values so that a shift in their order can
  // be seen.
  world.intruder_watch.last_cell = {5, 6, 7, 8};
  PatrolSystem::Unit patrol_unit;
  patrol_unit.entity = 2;  // 0-based
  world.patrol.units = {patrol_unit};
  IncidentStations::Unit reporter;
  reporter.entity = 1;  // 0-based, below the insertion point
  world.incident_stations.units = {reporter};
  world.most_wanted.ids = {3, 2, 0, 0, 0, 0};
  world.most_wanted.count = 2;
  world.city_hall.mayor = 3;
  world.city_hall.principal1 = 2;
  world.city_hall.principal2 = 3;
  world.city_hall.used_officials = {3, 2};
  world.week_stats.deaths = {{3, 1}, {2, 0}};
  world.news_stories[2].subject = 3;
  world.news_stories[2].people = {3, 2};
  // A story with a subject but no people, so the subject has to be handled even when the list
  // beside it is empty.
  world.news_stories[3].subject = 3;
  world.entities.entities[0].payroll = {{3, 7, 0}, {2, 8, 0}};
  world.entities.entities[0].followers = {3, 2};
  // Leader and threat are set through the store and not written to the fields, because the store
  // keeps data of its own about them that has to agree; hot_drift compares the two after the drop.
  world.entities.set_leader_id(world.entities.entities[1], 3);
  world.entities.set_threat_id(world.entities.entities[1], 3);
}

TEST(WorldUpkeep, RemapShiftsTheIdsOfTheSavedVersionRecords) {
  World world;
  fill_saved_id_records(world);
  // Three places open at index 2, so id 3 becomes 6 and id 2 stays in the checks that follow.
  world.remap_entity_ids(2, 3);
  const GangAct& act = world.orders.gang_acts[0];
  EXPECT_EQ(act.actor, 6u);
  EXPECT_EQ(act.persons, (std::vector<std::uint32_t>{2, 6}));
  EXPECT_EQ(world.orders.sightings[0].spotter, 2u);
  EXPECT_EQ(world.orders.sightings[0].subject, 6u);
  const Captive& captive = world.orders.captives[0];
  EXPECT_EQ(captive.holder, 2u);
  EXPECT_EQ(captive.captive, 6u);
  EXPECT_EQ(captive.identities, (std::vector<std::uint32_t>{6, 2}));
  const CellWatch& watch = world.intruder_watch.records.at(0);
  EXPECT_EQ(watch.intruders[0], 6u);
  EXPECT_EQ(watch.intruders[1], 2u);
  EXPECT_EQ(watch.visitor, 6u);
  // Four entries and three new ones make seven. Index 1 keeps its cell 6, and the cell 7 that was
  // at index 2 is now at index 5.
  ASSERT_EQ(world.intruder_watch.last_cell.size(), 7u);
  EXPECT_EQ(world.intruder_watch.last_cell[1], 6u);
  EXPECT_EQ(world.intruder_watch.last_cell[5], 7u);
  // The patrol unit holds index 2 and moves to 5, while the station's unit at index 1 lies below
  // the insertion point.
  EXPECT_EQ(world.patrol.units[0].entity, 5u);
  EXPECT_EQ(world.incident_stations.units[0].entity, 1u);
  EXPECT_EQ(world.most_wanted.ids[0], 6u);
  EXPECT_EQ(world.most_wanted.ids[1], 2u);
  EXPECT_EQ(world.city_hall.mayor, 6u);
  EXPECT_EQ(world.city_hall.principal1, 2u);
  EXPECT_EQ(world.city_hall.principal2, 6u);
  EXPECT_EQ(world.city_hall.used_officials, (std::vector<std::uint32_t>{6, 2}));
  EXPECT_EQ(world.week_stats.deaths[0].person_id, 6u);
  EXPECT_EQ(world.week_stats.deaths[1].person_id, 2u);
  EXPECT_EQ(world.news_stories[2].subject, 6);
  EXPECT_EQ(world.news_stories[2].people, (std::vector<std::int32_t>{6, 2}));
  EXPECT_EQ(world.news_stories[3].subject, 6);
  const Entity& boss = world.entities.entities[0];
  EXPECT_EQ(boss.payroll[0].payee, 6u);
  EXPECT_EQ(boss.payroll[1].payee, 2u);
  EXPECT_EQ(boss.followers, (std::vector<std::uint32_t>{6, 2}));
  EXPECT_EQ(world.entities.entities[1].leader_id, 6u);
  EXPECT_EQ(world.entities.entities[1].threat_id, 6u);
}

TEST(WorldUpkeep, DroppingLeavesTheSavedVersionRecords) {
  World world;
  fill_saved_id_records(world);
  // The third mark is set, which drops index 2, the person with id 3. Ids 1, 2 and 4 keep their
  // numbers.
  world.remap_entity_ids(EntityRemap::dropping({0, 0, 1, 0}));
  EXPECT_EQ(world.orders.gang_acts[0].persons, std::vector<std::uint32_t>{2});
  EXPECT_EQ(world.orders.captives[0].identities, std::vector<std::uint32_t>{2});
  // The patrol unit stood for the dropped index 2, so the unit itself goes, while the station's
  // unit at index 1 remains.
  EXPECT_TRUE(world.patrol.units.empty());
  EXPECT_EQ(world.incident_stations.units.size(), 1u);
  EXPECT_EQ(world.most_wanted.count, 1u);
  EXPECT_EQ(world.most_wanted.ids[0], 2u);
  EXPECT_EQ(world.city_hall.used_officials, std::vector<std::uint32_t>{2});
  // In a story the dropped person becomes 0 in his place and is not erased, so the others keep
  // their positions in the list, unlike in the acts and captives above.
  EXPECT_EQ(world.news_stories[2].people, (std::vector<std::int32_t>{0, 2}));
  const Entity& boss = world.entities.entities[0];
  // The whole payroll entry goes with its price, not just the payee's id, which leaves the entry
  // for person 2 as the first.
  ASSERT_EQ(boss.payroll.size(), 1u);
  EXPECT_EQ(boss.payroll[0].payee, 2u);
  EXPECT_EQ(boss.followers, std::vector<std::uint32_t>{2});
  EXPECT_EQ(world.entities.entities[1].threat_id, 0u);
  EXPECT_EQ(world.entities.entities[1].leader_id, 0u);
  EXPECT_EQ(world.entities.hot_drift(), "");  // the threat's and the leader's far bits follow the dropped id
}

}  // namespace
}  // namespace vyr::core
