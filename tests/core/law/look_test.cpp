// The look: who is scanned, the spot roll, the seen timer, the watch list
// and what a spot or a rival's act leaves for the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/law/look_rules.h"
#include "tests/core/law/look_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::LookWorld;
namespace k = order_kind;

TEST(Look, OnlyStreetCellsAreScanned) {
  test::TestCity city = test::look_city();
  city.building(6, 5);
  LookWorld w(std::move(city));
  const std::size_t looker = w.man(1, 29, 5, 5);
  const std::size_t inside = w.man(2, 29, 6, 5);
  const std::size_t outside = w.man(2, 29, 5, 8);
  w.bind();
  w.due(looker);
  w.world.look_tick();
  // The 64-tick check scans again and lists him once more: his timer runs.
  const Entity& l = w.at(looker);
  ASSERT_EQ(l.watch_entries(), 2);
  EXPECT_EQ(l.watch_list[0], entity_id(outside));
  EXPECT_EQ(l.watch_list[1], entity_id(outside));
  EXPECT_EQ(w.at(inside).seen_timer[1], 0);
  EXPECT_EQ(w.at(outside).seen_timer[1], kSeenTicks);
  EXPECT_EQ(w.events_of(7), 1);
  EXPECT_TRUE(w.world.look_voices.empty());  // not the human gang's spot
  EXPECT_TRUE(w.world.orders.sightings.empty());
}

// The check's scan run again from the first scan's list leaves what a
// second plain scan leaves: each kind of person a scan can find (a known
// rival, an unknown one, a dead one, one indoors, his own gang's shooter,
// a rival shooter, a lieutenant whose man shoots, a bystander) and a watch
// list that wraps on the second round.
TEST(Look, AScanRunAgainFromItsListMatchesAPlainSecondScan) {
  struct Outcome {
    std::vector<std::uint32_t> watch;
    std::vector<std::uint8_t> timers;
    std::vector<std::uint8_t> events;
    std::size_t sightings = 0, voices = 0;
    std::uint64_t cells = 0, spots = 0;
    bool operator==(const Outcome&) const = default;
  };
  const auto run = [](bool listed) {
    test::TestCity city = test::look_city();
    city.building(9, 5);
    LookWorld w(std::move(city));
    const std::size_t looker = w.man(0, 29, 5, 5);
    w.man(1, 29, 7, 5);
    w.at(w.man(2, 29, 5, 9)).known_by = 0;
    const std::size_t dead = w.man(1, 29, 6, 4);
    w.man(2, 29, 9, 5);
    const std::size_t own = w.man(0, 29, 4, 4), rival_shooter = w.man(2, 29, 3, 7);
    const std::size_t lieutenant = w.man(1, 28, 8, 8), his_man = w.man(1, 29, 14, 14);
    const std::size_t target = w.man(2, 29, 2, 2);
    w.man(0, 29, 6, 6);
    w.follow(his_man, lieutenant);
    w.bind();
    w.give(own, k::kShootTarget, target);
    w.give(rival_shooter, k::kShootTarget, own);
    w.give(his_man, k::kShootTarget, own);
    w.world.entities.set_alive(w.at(dead), 0);
    w.world.index_persons_by_cell();
    if (listed) {
      look::ScanFinds finds;
      look::look_around_finding(w.world, looker, finds);
      look::look_around_again(w.world, looker, finds);
    } else {
      w.world.look_around(looker, true, 0, 0);
      w.world.look_around(looker, true, 0, 0);
    }
    Outcome o;
    const Entity& l = w.at(looker);
    o.watch.assign(l.watch_list.begin(), l.watch_list.begin() + l.watch_entries());
    for (const Entity& e : w.world.entities.entities) o.timers.push_back(e.seen_timer[0]);
    for (const TelegramEvent& ev : w.world.inbox.notices) o.events.push_back(ev.kind);
    o.sightings = w.world.orders.sightings.size();
    o.voices = w.world.look_voices.size();
    o.cells = w.world.look_counters.cells_scanned;
    o.spots = w.world.look_counters.spots;
    return o;
  };
  const Outcome plain = run(false), listed = run(true);
  EXPECT_GE(plain.events.size(), 3u);  // the fixture reaches the alarms it is meant to
  EXPECT_GE(plain.spots, 2u);
  EXPECT_TRUE(listed == plain);
  EXPECT_EQ(listed.watch, plain.watch);
  EXPECT_EQ(listed.cells, plain.cells);
}

// A second man of the same gang who spots the subject while the first
// spot's timer runs raises nothing, but watches him; once the timer has run
// out the next spot is an alarm again.
TEST(Look, ARepeatSpotWithinTheSeenTicksOnlyWatches) {
  LookWorld w;
  const std::size_t first = w.man(0, 29, 5, 5), second = w.man(0, 29, 5, 6);
  const std::size_t subject = w.man(1, 29, 7, 5);
  w.bind();
  w.world.index_persons_by_cell();
  w.world.look_spot(first, subject);
  ASSERT_EQ(w.events_of(7), 1);
  ASSERT_EQ(w.world.orders.sightings.size(), 1u);
  ASSERT_EQ(w.world.look_voices.size(), 1u);

  w.world.entities.set_seen_timer(w.at(subject), 0, 1);  // one look tick left
  w.world.look_spot(second, subject);
  EXPECT_EQ(w.events_of(7), 1);
  EXPECT_EQ(w.world.orders.sightings.size(), 1u);
  EXPECT_EQ(w.world.look_voices.size(), 1u);
  EXPECT_EQ(w.at(second).watch_entries(), 1);
  EXPECT_EQ(w.at(subject).seen_timer[0], kSeenTicks);

  w.world.entities.set_seen_timer(w.at(subject), 0, 0);
  w.at(second).watch_count = 0;
  w.world.look_spot(second, subject);
  EXPECT_EQ(w.events_of(7), 2);
  // Already watched with the timer out: no second look at all.
  w.world.entities.set_seen_timer(w.at(subject), 0, 0);
  w.world.look_spot(second, subject);
  EXPECT_EQ(w.events_of(7), 2);
}

TEST(Look, StealthBeatsTheRollOnlyAtAlertnessPlus62) {
  struct Case {
    std::uint8_t alertness, stealth;
    bool always;
  };
  for (const Case c : {Case{1, 0, true}, Case{40, 102, false}, Case{193, 255, false}}) {
    LookWorld w;
    const std::size_t looker = w.man(1, 29, 5, 5), subject = w.man(2, 29, 6, 5);
    w.at(looker).alertness = c.alertness;
    w.at(subject).stats[kSkillStealth] = c.stealth;
    w.bind();
    int spotted = 0;
    for (std::uint64_t t = 0; t < 300; ++t) {
      w.world.clock.ticks = t * 7;
      w.at(looker).watch_count = 0;
      w.world.entities.set_seen_timer(w.at(subject), 1, 0);
      w.world.look_spot(looker, subject);
      spotted += w.at(looker).watch_entries();
    }
    EXPECT_EQ(spotted, c.always ? 300 : 0) << int(c.alertness) << " vs " << int(c.stealth);
  }
}

// The count is two bits wide: the fourth add leaves the list counting as
// empty with its ids kept, and the fifth overwrites the first.
TEST(Look, TheFourthWatchAddEmptiesTheCount) {
  LookWorld w;
  const std::size_t looker = w.man(1, 29, 5, 5);
  std::size_t subjects[5];
  for (std::size_t& s : subjects) s = w.man(2, 29, 6, 6);
  w.bind();
  for (int n = 0; n < 4; ++n) w.world.watch_add(looker, subjects[n]);
  const Entity& l = w.at(looker);
  EXPECT_EQ(l.watch_entries(), 0);
  EXPECT_EQ(l.watch_list[3], entity_id(subjects[3]));
  w.at(subjects[0]).alive = 0;
  w.world.look_around(looker, false, 1, 0);  // nothing listed: nothing pruned
  EXPECT_EQ(l.watch_list[0], entity_id(subjects[0]));
  w.world.watch_add(looker, subjects[4]);
  EXPECT_EQ(l.watch_entries(), 1);
  EXPECT_EQ(l.watch_list[0], entity_id(subjects[4]));
  EXPECT_EQ(l.watch_list[1], entity_id(subjects[1]));
}

TEST(Look, AHumanSpotLeavesASightingAndABark) {
  LookWorld w;
  const std::size_t looker = w.man(0, 28, 5, 5), subject = w.man(1, 31, 8, 9);
  w.bind();
  w.world.index_persons_by_cell();
  w.world.look_spot(looker, subject);
  ASSERT_EQ(w.world.look_voices.size(), 1u);
  EXPECT_EQ(w.world.look_voices[0].entity, looker);
  EXPECT_TRUE(w.world.look_voices[0].code == 2 || w.world.look_voices[0].code == 3);
  ASSERT_EQ(w.world.orders.sightings.size(), 1u);
  const Sighting& s = w.world.orders.sightings[0];
  EXPECT_EQ(s.spotter, entity_id(looker));
  EXPECT_EQ(s.subject, entity_id(subject));
  EXPECT_EQ(s.x, 8);
  EXPECT_EQ(s.y, 9);
  EXPECT_EQ(s.source, 0);
  EXPECT_EQ(s.kind, 4);
  EXPECT_EQ(s.a, -1);
  EXPECT_EQ(s.b, -1);
  const TelegramEvent& ev = w.world.inbox.notices.back();
  EXPECT_EQ(ev.kind, 7);
  EXPECT_EQ(ev.entity, entity_id(looker));
  EXPECT_EQ(ev.gang, 1);
  EXPECT_EQ(ev.seen, entity_id(subject));
}

// A full scan spots in its ring order, and on a cell in the order of its
// list, whatever the rows its cells come from: the human gang's sightings
// name the rivals in the order of a walk over the scan cells. Men of his
// own gang, dead rivals and bystanders (some on the rivals' cells) are
// passed over.
TEST(Look, AFullScanSpotsInRingOrder) {
  LookWorld w;
  const std::size_t looker = w.man(0, 29, 10, 10);
  Draws draw{7};
  std::vector<std::size_t> dead;
  for (int n = 0; n < 60; ++n) {
    const auto x = static_cast<std::uint16_t>(1 + draw(19)), y = static_cast<std::uint16_t>(1 + draw(19));
    switch (n % 5) {
      case 0: w.man(0, 29, x, y); break;
      case 1: w.add(-1, 22, x, y); break;
      case 2: dead.push_back(w.man(2, 29, x, y)); break;
      default: w.man(1 + n % 2, n % 3 == 0 ? 28 : 29, x, y);
    }
  }
  w.bind();
  for (const std::size_t d : dead) w.world.entities.set_alive(w.at(d), 0);
  w.world.index_persons_by_cell();
  std::vector<std::uint32_t> want;
  const PersonCellIndex& ix = w.world.look_index;
  look::for_each_scan_cell(10, 10, true, 0, 0, [&](int cx, int cy) {
    for (std::uint32_t p = ix.first_on(cx, cy); p != 0; p = ix.after(p)) {
      const Entity& e = w.at(p - 1);
      if (e.gang > 0 && e.alive != 0) want.push_back(p);
    }
  });
  w.world.look_around(looker, true, 0, 0);
  std::vector<std::uint32_t> got;
  for (const Sighting& s : w.world.orders.sightings) got.push_back(s.subject);
  ASSERT_GT(want.size(), 20u);
  EXPECT_EQ(got, want);
}

// Those of no crew kind are worth a spot only for their own shot: at a man
// of the looker's gang he watches them, at a rival's man he raises the
// alarm; a shot at nobody's man, or by the dead, is nothing to him.
TEST(Look, ABystandersShotIsWorthASpot) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    std::int32_t target_gang;
    bool dead;
    bool watched;
    int alarms;
  };
  const Case cases[] = {
      {"an officer shooting at his man", 17, 0, false, true, 0},
      {"a bystander shooting at his man", 22, 0, false, true, 0},
      {"an officer shooting at a rival", 17, 1, false, false, 1},
      {"a bystander shooting at a bystander", 22, -1, false, false, 0},
      {"a dead bystander shooting at his man", 22, 0, true, false, 0},
      {"an officer with nobody to shoot", 17, -2, false, false, 0},
  };
  for (const Case& c : cases) {
    LookWorld w;
    const std::size_t looker = w.man(0, 29, 5, 5);
    const std::size_t shooter = w.add(-1, c.kind, 7, 6);
    const std::size_t target = c.target_gang >= -1 ? w.man(c.target_gang, c.target_gang >= 0 ? 29 : 22, 15, 15) : 0;
    w.bind();
    if (c.target_gang >= -1) w.give(shooter, k::kShootTarget, target);
    if (c.dead) w.world.entities.set_alive(w.at(shooter), 0);
    w.world.index_persons_by_cell();
    w.world.look_around(looker, true, 0, 0);
    const Entity& l = w.at(looker);
    EXPECT_EQ(l.watch_entries() == 1 && l.watch_list[0] == entity_id(shooter), c.watched) << c.what;
    EXPECT_EQ(l.watch_entries(), c.watched ? 1 : 0) << c.what;
    EXPECT_EQ(w.events_of(2), c.alarms) << c.what;
  }
}

// The order pass marks the slots it found without an order idle, and the
// scans take those marks for "no order": a shooter is still judged by his
// own slot. A car first in the store puts each person's slot one place
// below his index, so a mark read by the person's index would be his
// orderless neighbour's; a shooter given his order after the pass, whose
// mark that took away, is seen as well.
TEST(Look, IdleMarksHideNoShooter) {
  for (const bool after_pass : {false, true}) {
    LookWorld w;
    w.world.entities.append(test::vehicle(13));
    const std::size_t looker = w.man(0, 29, 5, 5);
    const std::size_t shooter = w.add(-1, 22, 7, 6);
    const std::size_t idle = w.add(-1, 22, 8, 6);
    const std::size_t target = w.man(1, 29, 15, 15);
    w.bind();
    if (!after_pass) w.give(shooter, k::kShootTarget, target);
    w.update(false);
    if (after_pass) w.give(shooter, k::kShootTarget, target);
    const OrderSystem& orders = w.world.orders;
    // The orderless man's slot sits at the shooter's index.
    ASSERT_EQ(orders.slot_position(shooter), shooter - 1);
    const std::size_t s = orders.slot_position(idle);
    ASSERT_EQ(s, shooter);
    ASSERT_TRUE(s / 64 < orders.idle_slots.size() && ((orders.idle_slots[s / 64] >> (s % 64)) & 1) != 0)
        << "the pass marked the orderless man's slot idle";
    ASSERT_EQ(orders.idle_slot_drift(), "");
    w.world.index_persons_by_cell();
    w.world.look_around(looker, true, 0, 0);
    EXPECT_EQ(w.events_of(2), 1) << (after_pass ? "order given after the pass" : "order given before the pass");
    EXPECT_EQ(w.at(looker).watch_entries(), 0);
  }
}

// Both barks occur: the code is a bit of the spot's hash, which moves with
// the clock.
TEST(Look, TheBarkCodeIsTwoOrThree) {
  LookWorld w;
  const std::size_t looker = w.man(0, 29, 5, 5), subject = w.man(1, 29, 6, 5);
  w.bind();
  int codes[4] = {};
  for (std::uint64_t t = 0; t < 40; ++t) {
    w.world.clock.ticks = t;
    w.world.look_voices.clear();
    w.at(looker).watch_count = 0;
    w.world.entities.set_seen_timer(w.at(subject), 0, 0);
    w.world.look_spot(looker, subject);
    ASSERT_EQ(w.world.look_voices.size(), 1u);
    ++codes[w.world.look_voices[0].code & 3];
  }
  EXPECT_GT(codes[2], 0);
  EXPECT_GT(codes[3], 0);
  EXPECT_EQ(codes[2] + codes[3], 40);
}

// Acts of a rival lieutenant are seen by the human gang's senior men near
// him; the acts of the human gang's own men, of a recorded boss and of the
// kinds left out are not.
TEST(Look, RivalActsNearTheHumanGangsSeniorMenBecomeSightings) {
  struct Case {
    const char* what;
    std::int32_t actor_gang;
    bool recorded_boss;
    std::uint8_t act;
    std::uint16_t witness_x;
    std::size_t expected;
  };
  for (const Case c : {Case{"rival act", 1, false, k::kBribePerson, 5, 1},
                       Case{"own act", 0, false, k::kBribePerson, 5, 0},
                       Case{"recorded boss", 1, true, k::kBribePerson, 5, 0},
                       Case{"kind left out", 1, false, k::kShootTarget, 5, 0},
                       Case{"too far", 1, false, k::kBribePerson, 15, 0}}) {
    LookWorld w;
    const std::size_t actor = w.man(c.actor_gang, 31, 9, 9);
    const std::size_t witness = w.man(0, 28, c.witness_x, 9);
    w.man(0, 29, 9, 8);  // hoods do not take notice
    if (c.recorded_boss) w.world.boss_ids[c.actor_gang] = entity_id(actor);
    w.bind();
    w.world.process_look_event({static_cast<std::uint32_t>(actor), c.act, 3, 4, 77, 500});
    ASSERT_EQ(w.world.orders.sightings.size(), c.expected) << c.what;
    if (c.expected == 0) continue;
    const Sighting& s = w.world.orders.sightings[0];
    EXPECT_EQ(s.spotter, entity_id(witness));
    EXPECT_EQ(s.subject, entity_id(actor));
    EXPECT_EQ(s.source, 1);
    EXPECT_EQ(s.kind, k::kBribePerson);
    EXPECT_EQ(s.a, 3);
    EXPECT_EQ(s.b, 4);
    EXPECT_EQ(s.c, 77);
    EXPECT_EQ(s.d, 500);
  }
}

TEST(LookIndex, ListsEachCellNewestMoverFirstAndRidersOnTheirCar) {
  LookWorld w;
  const std::size_t early = w.man(1, 29, 3, 3), late = w.man(1, 29, 4, 3);
  const std::size_t held = w.man(1, 29, 3, 3);
  w.world.entities.set_held(w.at(held), 1);
  const std::size_t car = w.world.entities.size();
  Entity c = test::vehicle(13);
  c.x = 9;
  c.y = 9;
  w.world.entities.append(c);
  const std::size_t rider = w.man(2, 29, 1, 1);
  w.world.entities.set_in_vehicle(w.at(rider), 1);
  w.at(rider).vehicle = entity_id(car);
  w.bind();
  w.world.index_persons_by_cell();
  w.world.entities.set_x(w.at(late), 3);  // moves onto the cell after the first index
  w.world.index_persons_by_cell();
  const PersonCellIndex& ix = w.world.look_index;
  ASSERT_EQ(ix.first_on(3, 3), entity_id(late));
  EXPECT_EQ(ix.after(entity_id(late)), entity_id(early));
  EXPECT_EQ(ix.after(entity_id(early)), 0u);  // the one in custody is left out
  EXPECT_EQ(ix.first_on(9, 9), entity_id(rider));
  EXPECT_EQ(ix.first_on(1, 1), 0u);
  EXPECT_EQ(ix.first_on(-1, 3), 0u);
}

// The lists are kept from build to build: after persons step within and
// across cells and off the map, are held and freed, board, ride and leave a
// car, after a slot is taken again, new persons join and the store
// shrinks, every cell lists exactly its persons, newest mover first.
TEST(LookIndex, KeptListsFollowTheStore) {
  LookWorld w;
  Draws draw{5};
  auto place = [&](Entity& e) {  // crowded on 5 x 5 cells, or off the map (at its far corner too)
    const std::uint32_t r = draw(27);
    w.world.entities.set_cell(e, static_cast<std::uint16_t>(r < 25 ? r % 5 : r == 25 ? 20 : 65535),
                              static_cast<std::uint16_t>(r < 25 ? r / 5 : r == 25 ? 3 : 65535));
  };
  Entity c = test::vehicle(13);
  c.x = 4;
  c.y = 4;
  const std::size_t car = entity_index(w.world.entities.append(c));
  for (int n = 0; n < 30; ++n) place(w.at(w.man(static_cast<std::int32_t>(n % 4), 29, 0, 0)));
  w.bind();
  const std::uint32_t W = 20, H = 20;
  for (int round = 0; round < 60; ++round) {
    w.world.index_persons_by_cell();
    const EntityStore& store = w.world.entities;
    std::vector<std::vector<std::uint32_t>> want(W * H);
    for (std::size_t i = 0; i < store.size(); ++i) {
      const Entity& e = store.entities[i];
      if (e.category != kCategoryPerson || e.held != 0 || e.subtype <= 15) continue;
      const Entity* at = e.in_vehicle != 0 ? store.find(e.vehicle) : &e;
      if (at == nullptr || at->x >= W || at->y >= H) continue;
      want[at->y * W + at->x].push_back(entity_id(i));
    }
    for (std::vector<std::uint32_t>& list : want) {
      std::sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto sa = static_cast<std::uint32_t>(store.position_stamps[a - 1]);
        const auto sb = static_cast<std::uint32_t>(store.position_stamps[b - 1]);
        return sa != sb ? sa > sb : a > b;
      });
    }
    const PersonCellIndex& ix = w.world.look_index;
    ASSERT_EQ(ix.occupancy_drift(), "") << "round " << round;
    ASSERT_EQ(ix.link_drift(), "") << "round " << round;
    for (std::uint32_t y = 0; y < H; ++y) {
      for (std::uint32_t x = 0; x < W; ++x) {
        std::vector<std::uint32_t> got;
        for (std::uint32_t p = ix.first_on(static_cast<int>(x), static_cast<int>(y)); p != 0 && got.size() <= store.size();
             p = ix.after(p)) {
          got.push_back(p);
        }
        ASSERT_EQ(got, want[y * W + x]) << "round " << round << " cell " << x << "," << y;
      }
    }
    // The next round's changes, each through the store's own writers.
    for (int change = 0; change < 8; ++change) {
      const std::size_t i = 1 + draw(static_cast<std::uint32_t>(w.world.entities.size() - 1));
      Entity& e = w.at(i);
      switch (draw(8)) {
        case 0: place(e); break;
        case 6:  // a kind listed or not, where he stands and with his stamp
          w.world.entities.set_subtype(e, e.subtype == 29 ? 10 : 29);
          break;
        case 5: {  // off his cell and back between two builds, tracked on each tick
          const std::uint16_t x = e.x;
          w.world.entities.set_x(e, static_cast<std::uint16_t>(x == 0 ? 1 : x - 1));
          w.world.entities.track_positions();
          w.world.entities.set_x(e, x);
          w.world.entities.track_positions();
          break;
        }
        case 1: w.world.entities.set_held(e, e.held == 0 ? 1 : 0); break;
        case 2:
          e.vehicle = entity_id(car);
          w.world.entities.set_in_vehicle(e, e.in_vehicle == 0 ? 1 : 0);
          break;
        case 3: place(w.at(car)); break;  // the riders go with the car
        case 4: {
          Entity taken = e;  // the slot taken again by someone elsewhere
          place(taken);
          w.world.entities.replace(i, taken);
          break;
        }
        default:
          if (round % 3 == 0) {
            place(w.at(w.man(1, 29, 0, 0)));
          } else if (w.world.entities.size() > 20) {
            w.world.entities.entities.pop_back();
          }
          break;
      }
    }
  }
  // A link rewritten past the index's writers (the second man of a crowded
  // cell spliced out of its list) leaves the back-links behind.
  w.world.index_persons_by_cell();
  PersonCellIndex& ix = w.world.look_index;
  std::size_t cell = 0;
  while (cell < ix.heads.size() && (ix.heads[cell] == 0 || ix.after(ix.heads[cell]) == 0)) ++cell;
  ASSERT_LT(cell, ix.heads.size()) << "no cell lists two men";
  const std::uint32_t first = ix.heads[cell], second = ix.after(first);
  ASSERT_EQ(ix.link_drift(), "");
  ix.next[first - 1] = ix.next[second - 1];
  EXPECT_NE(ix.link_drift().find("entry " + std::to_string(ix.next[first - 1] != 0 ? ix.next[first - 1] : second) + " "),
            std::string::npos)
      << ix.link_drift();
}

// A scan takes the persons of the street cells it covers in its own cell
// order, as a cell-by-cell walk over the index gives them: full scans in the
// middle, at the map's edges and across the 64-column words of the occupied
// bits, and the straight and diagonal ones.
TEST(LookIndex, ScansVisitTheCoveredPersonsInScanOrder) {
  test::TestCity city(14, 4);  // 70 x 20 cells
  city.streets(0, 0, 69, 19);
  city.building(63, 8);
  LookWorld w(std::move(city));
  Draws draw{11};
  for (int n = 0; n < 260; ++n) {
    w.man(static_cast<std::int32_t>(n % 3), 29, static_cast<std::uint16_t>(draw(70)), static_cast<std::uint16_t>(draw(20)));
  }
  w.bind();
  w.world.index_persons_by_cell();
  ASSERT_EQ(w.world.look_index.occupancy_drift(), "");
  struct Case {
    int x, y;
    bool full;
    int dx, dy;
  };
  const Case cases[] = {{30, 10, true, 0, 0}, {2, 1, true, 0, 0},   {64, 9, true, 0, 0},  {60, 12, true, 0, 0},
                        {69, 19, true, 0, 0}, {0, 0, true, 0, 0},   {63, 5, false, 1, 0}, {62, 10, false, -1, 1},
                        {5, 18, false, 0, -1}, {66, 2, false, 1, 1},  {40, 9, false, -1, 0}, {20, 3, false, 0, 1},
                        {33, 15, false, 1, -1}, {45, 12, false, -1, -1}, {2, 10, false, -1, 0}, {62, 17, false, 1, 0},
                        {65, 6, false, 1, -1}, {5, 12, false, -1, 1}};
  for (const Case& c : cases) {
    std::vector<std::uint64_t> want, got;
    const PersonCellIndex& ix = w.world.look_index;
    look::for_each_scan_cell(c.x, c.y, c.full, c.dx, c.dy, [&](int cx, int cy) {
      if (!w.world.movement.street_ground(cx, cy)) return;
      for (std::uint32_t p = ix.first_on(cx, cy); p != 0; p = ix.after(p)) want.push_back(p - 1);
    });
    look::for_each_scanned(w.world, c.x, c.y, c.full, c.dx, c.dy, [&](std::uint64_t p) { got.push_back(p); });
    ASSERT_GT(want.size(), 3u) << c.x << "," << c.y;
    EXPECT_EQ(got, want) << "scan from " << c.x << "," << c.y << (c.full ? " full" : " ahead");
  }

  // A head written past the index's writer leaves its bit behind.
  PersonCellIndex& ix = w.world.look_index;
  const std::uint32_t first = ix.first_on(30, 10) != 0 ? ix.first_on(30, 10) : 1;
  const Entity& m = w.at(first - 1);
  ix.heads[static_cast<std::size_t>(m.y) * ix.width + m.x] = 0;
  EXPECT_NE(ix.occupancy_drift().find("cell " + std::to_string(m.x) + "," + std::to_string(m.y) + " occupancy bit set"),
            std::string::npos)
      << ix.occupancy_drift();
}

// A scan tells the street cells as the map has them while the walk grid is
// stale. With the index's street row, which follows the map's walk log, a
// cell built over drops out once its change is logged, and after a log that
// can no longer say what changed the row is taken again whole. Without it
// (the map's index holds a cell away from its own place, here the cell of
// (1, 0) at (0, 0) too, outside the scans) each cell is asked: a cell built
// over since the grid was built drops out once its change is logged (the
// grid takes the log at the scan's first cell), and when the log can no
// longer say what changed (the grid is then not current) the map itself is
// read, a cell turned back to street included.
TEST(LookIndex, ScansTellTheStreetCellsAsTheMapHasThemWhileTheGridIsStale) {
  for (const bool street_row : {true, false}) {
    SCOPED_TRACE(street_row ? "street row" : "no street row");
    LookWorld w;
    for (std::uint16_t y = 6; y <= 14; y += 2) {
      for (std::uint16_t x = 6; x <= 14; x += 2) w.man(1, 29, x, y);
    }
    CellMap& map = *w.world.map;
    if (!street_row) map.cell_index[0] = map.cell_index[1];
    w.bind();
    MovementSystem& mv = w.world.movement;
    mv.rebuild_walk_grid();
    ASSERT_EQ(mv.grid_built, 1);
    ASSERT_EQ(mv.map, w.world.city_map());
    w.world.index_persons_by_cell();
    ASSERT_EQ(w.world.look_index.street_row(map) != nullptr, street_row);
    struct Scan {
      int x, y;
      bool full;
      int dx, dy;
    };
    const Scan scans[] = {{10, 10, true, 0, 0}, {8, 10, false, 1, 0}};
    // Per scan, the persons on the cells of kind 0 it covers, in scan order.
    const auto check = [&](const char* when) {
      for (const Scan& c : scans) {
        std::vector<std::uint64_t> want, got;
        const PersonCellIndex& ix = w.world.look_index;
        look::for_each_scan_cell(c.x, c.y, c.full, c.dx, c.dy, [&](int cx, int cy) {
          const Cell* cell = map.cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
          if (cell == nullptr || cell->kind != 0) return;
          for (std::uint32_t p = ix.first_on(cx, cy); p != 0; p = ix.after(p)) want.push_back(p - 1);
        });
        look::for_each_scanned(w.world, c.x, c.y, c.full, c.dx, c.dy, [&](std::uint64_t p) { got.push_back(p); });
        EXPECT_EQ(got, want) << when << (c.full ? ", full scan" : ", scan ahead");
      }
    };
    check("grid built");
    mv.grid_stale = 1;
    map.set_kind(*map.cell_at(12, 10), 1);
    const auto grid_ground = [&](int x, int y) {
      return mv.ground_shapes[static_cast<std::size_t>(y) * static_cast<std::size_t>(mv.grid_w) +
                              static_cast<std::size_t>(x)];
    };
    ASSERT_LT(grid_ground(12, 10), MovementSystem::kOtherGround);  // not taken yet
    check("a change logged");
    EXPECT_EQ(w.world.look_index.street_drift(&map), "");
    map.walk_log.note_all();
    map.set_kind(*map.cell_at(12, 10), 0);
    map.set_kind(*map.cell_at(10, 8), 1);
    ASSERT_FALSE(mv.grid_current());
    if (!street_row) {
      ASSERT_EQ(grid_ground(12, 10), MovementSystem::kOtherGround);  // the grid's rows say otherwise than the map
      ASSERT_LT(grid_ground(10, 8), MovementSystem::kOtherGround);
    }
    check("the log past the grid's reach");
    EXPECT_EQ(w.world.look_index.street_drift(&map), "");
  }
}

// The pass names the persons who died since the last one, in store order:
// a hood with a leader as (leader, hood); every fallen person's watch is
// emptied; vehicles and the long dead are left alone. The store's length
// is not a multiple of eight and the falls sit at both ends of its words.
TEST(LookPass, NamesThePersonsFallenSinceTheLastPassInStoreOrder) {
  LookWorld w;
  enum What { kLeader, kHood, kLed, kCar };
  struct Row {
    What what;
    bool dies;
  };
  const std::vector<Row> rows = {
      {kLeader, false}, {kLed, true},  {kLed, false},  {kHood, false}, {kLed, false}, {kLed, true},   {kHood, false},
      {kLed, true},     {kLeader, true}, {kCar, true}, {kLed, false},  {kHood, false}, {kHood, true}, {kLed, false},
      {kHood, false},   {kLed, false}, {kHood, false}, {kLed, true},   {kHood, false}};
  for (const Row& r : rows) {
    if (r.what == kCar) {
      w.world.entities.append(test::vehicle(13));
      continue;
    }
    const std::size_t i = w.man(1, r.what == kLeader ? 28 : 29, 2, 2);
    if (r.what == kLed) w.follow(i, 0);
  }
  const std::size_t long_dead = w.man(1, 29, 3, 3);
  w.follow(long_dead, 0);
  w.world.entities.set_alive(w.at(long_dead), 0);
  w.bind();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> fallen;
  w.world.look_pass(fallen);
  ASSERT_TRUE(fallen.empty());

  std::vector<std::pair<std::uint64_t, std::uint64_t>> want;
  for (std::size_t i = 0; i < w.world.entities.size(); ++i) {
    w.at(i).watch_count = 3;
    if (i < rows.size() && rows[i].dies) {
      w.world.entities.set_alive(w.at(i), 0);
      if (rows[i].what == kLed) want.emplace_back(0, i);
    }
  }
  w.world.alive_last_tick[5] = 2;  // any byte but 0 reads as alive
  w.world.look_pass(fallen);
  EXPECT_EQ(fallen, want);
  for (std::size_t i = 0; i < w.world.entities.size(); ++i) {
    const bool cleared = i < rows.size() && rows[i].dies && rows[i].what != kCar;
    EXPECT_EQ(w.at(i).watch_count, cleared ? 0 : 3) << "index " << i;
    EXPECT_EQ(w.world.alive_last_tick[i], w.at(i).alive != 0 ? 1 : 0) << "index " << i;
  }
  fallen.clear();
  w.world.look_pass(fallen);
  EXPECT_TRUE(fallen.empty());
}

// Over a store long enough to be passed a block at a time (101 records,
// one leader and his crew), the falls are still found in store order: on
// both sides of a block's end, on a block's first byte and in the short
// tail; a man who rose again since is no fall but is kept as alive, and
// the blocks around them that kept their bytes are passed untouched.
TEST(LookPass, FindsTheFallenAcrossTheStoresBlocksAndItsTail) {
  LookWorld w;
  w.man(1, 28, 2, 2);
  for (int k = 1; k <= 100; ++k) w.follow(w.man(1, 29, 2, 2), 0);
  constexpr std::size_t kRisen = 40;
  w.world.entities.set_alive(w.at(kRisen), 0);
  w.bind();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> fallen;
  w.world.look_pass(fallen);
  ASSERT_TRUE(fallen.empty());
  ASSERT_EQ(w.world.alive_last_tick[kRisen], 0);

  std::vector<std::pair<std::uint64_t, std::uint64_t>> want;
  for (const std::size_t i : {31, 32, 64, 97, 100}) {
    w.world.entities.set_alive(w.at(i), 0);
    want.emplace_back(0, i);
  }
  w.world.entities.set_alive(w.at(kRisen), 1);
  w.world.look_pass(fallen);
  EXPECT_EQ(fallen, want);
  for (std::size_t i = 0; i < w.world.entities.size(); ++i) {
    EXPECT_EQ(w.world.alive_last_tick[i], w.at(i).alive != 0 ? 1 : 0) << "index " << i;
  }
  fallen.clear();
  w.world.look_pass(fallen);
  EXPECT_TRUE(fallen.empty());
}

// The pass's lists and timers over a store of 19 records, whose marked
// ones sit first, last and on both sides of each eight-byte boundary: the
// crew men (a person of a crew kind in a gang 0..3, the dead too), the
// street officers' candidates (kinds 17 and 19, a car or the dead of those
// kinds too) and the sightings wound down for the living persons only,
// their row following.
TEST(LookPass, ListsCrewMenAndOfficersAndWindsDownTheLivingsSightings) {
  LookWorld w;
  enum What { kPerson, kDead, kCar };
  struct Row {
    What what;
    std::int32_t gang;
    std::uint8_t kind;
    std::uint8_t timer;  // on gang 2's sighting; 1 runs out on this pass
    bool crew_man;
    bool officer;
  };
  const std::vector<Row> rows = {
      {kPerson, 0, 29, 3, true, false},  {kPerson, -1, 17, 0, false, true}, {kPerson, 4, 28, 0, false, false},
      {kDead, 1, 31, 5, true, false},    {kPerson, 2, 30, 0, false, false}, {kPerson, 3, 26, 0, false, false},
      {kCar, -1, 19, 0, false, true},    {kPerson, 3, 31, 1, true, false},  {kPerson, 1, 28, 2, true, false},
      {kPerson, -1, 19, 4, false, true}, {kPerson, -1, 20, 0, false, false}, {kCar, 1, 28, 2, false, false},
      {kPerson, -1, 18, 0, false, false}, {kPerson, 2, 29, 0, true, false}, {kPerson, 0, 27, 1, false, false},
      {kDead, 2, 28, 0, true, false},    {kPerson, 1, 31, 0, true, false},   {kDead, -1, 17, 3, false, true},
      {kPerson, 2, 28, 1, true, false}};
  std::vector<std::uint32_t> crew_men, officers;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (r.what == kCar) {
      Entity car = test::vehicle(r.kind);
      car.gang = r.gang;
      w.world.entities.append(car);
    } else {
      w.man(r.gang, r.kind, 2, 2);
      if (r.what == kDead) w.world.entities.set_alive(w.at(i), 0);
    }
    w.world.entities.set_seen_timer(w.at(i), 2, r.timer);
    if (r.crew_man) crew_men.push_back(static_cast<std::uint32_t>(i));
    if (r.officer) officers.push_back(static_cast<std::uint32_t>(i));
  }
  w.bind();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> fallen;
  w.world.look_pass(fallen);
  const PersonCellIndex& ix = w.world.look_index;
  EXPECT_EQ(ix.crew_men, crew_men);
  EXPECT_EQ(ix.officers, officers);
  EXPECT_EQ(ix.officers_upto, rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::uint8_t t = rows[i].timer;
    EXPECT_EQ(w.at(i).seen_timer[2], rows[i].what == kPerson && t != 0 ? t - 1 : t) << "index " << i;
  }
  EXPECT_EQ(w.world.entities.hot_drift(), "");
}

// The pass's officer candidates over a store longer than the runs it
// gathers them in: a run of officers far longer than one, officers alone
// and in pairs between other persons and across eight-byte boundaries, and
// one last in a short tail. Each comes once, in store order.
TEST(LookPass, ListsEveryOfficerOfALongStoreOnceInStoreOrder) {
  LookWorld w;
  std::vector<std::uint32_t> officers;
  const auto add = [&](bool officer, int k) {
    const std::size_t i = w.man(-1, officer ? (k % 3 == 0 ? 19 : 17) : 16, static_cast<std::uint16_t>(k % 20),
                                static_cast<std::uint16_t>(k / 20 % 20));
    if (officer) officers.push_back(static_cast<std::uint32_t>(i));
  };
  int k = 0;
  for (; k < 150; ++k) add(true, k);
  for (; k < 230; ++k) add(k % 9 == 0 || k % 9 == 1 || k % 13 == 7, k);
  for (; k < 301; ++k) add(k == 300, k);
  w.bind();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> fallen;
  w.world.look_pass(fallen);
  EXPECT_EQ(w.world.look_index.officers, officers);
  w.world.look_pass(fallen);
  EXPECT_EQ(w.world.look_index.officers, officers) << "a second pass lists them afresh";
}

// A leader's crew comes in store order from the index, passes over a man
// whose leader id changed since the build, and is walked from the store once
// the store outgrows the index.
TEST(LookIndex, ACrewComesInStoreOrderAndFollowsTheLeaderIds) {
  LookWorld w;
  const std::size_t a = w.man(1, 28, 2, 2);
  std::vector<std::size_t> men;
  for (int n = 0; n < 7; ++n) men.push_back(w.man(1, 29, 3, 3));
  const std::size_t b = w.man(1, 28, 4, 4), nobody = w.man(1, 28, 5, 5);
  for (const std::size_t i : {men[0], men[3], men[4], men[6]}) w.follow(i, a);
  for (const std::size_t i : {men[1], men[5]}) w.follow(i, b);
  w.world.entities.set_leader_id(w.at(men[2]), static_cast<std::uint32_t>(w.world.entities.size() + 4));
  w.bind();
  const auto crew = [&](std::size_t leader) {
    std::vector<std::uint64_t> got;
    look::for_each_crew_member(w.world, leader, [&](std::uint64_t m) { got.push_back(m); });
    return got;
  };
  using List = std::vector<std::uint64_t>;
  w.world.index_persons_by_cell();
  EXPECT_EQ(crew(a), (List{men[0], men[3], men[4], men[6]}));
  EXPECT_EQ(crew(b), (List{men[1], men[5]}));
  EXPECT_EQ(crew(nobody), List{});
  w.world.entities.set_leader_id(w.at(men[3]), entity_id(b));
  EXPECT_EQ(crew(a), (List{men[0], men[4], men[6]}));
  EXPECT_EQ(crew(b), (List{men[1], men[5]}));
  w.world.index_persons_by_cell();
  EXPECT_EQ(crew(b), (List{men[1], men[3], men[5]}));
  const std::size_t late = w.man(1, 29, 6, 6);
  w.follow(late, a);
  EXPECT_EQ(crew(a), (List{men[0], men[4], men[6], late}));
}

// Rebuilt after men changed leaders, every leader's list holds his men of
// now in store order and nobody else: the heads the last build set are all
// gone, also where a man left the leader he had (the man who joins that
// leader first in store order would otherwise be linked onto the old list).
TEST(LookIndex, ACrewRebuiltAfterItsMenChangedLeadersHoldsTheirLeadersOfNow) {
  constexpr int kNone = -1;
  struct Case {
    const char* name;
    std::vector<int> before, after;  // per man: the leader he follows (0 or 1)
  };
  const Case cases[] = {
      {"a man leaves a leader whom an earlier man joins", {kNone, 0}, {0, 1}},
      {"the only man leaves", {0, kNone}, {kNone, kNone}},
      {"two men swap leaders", {0, 1}, {1, 0}},
      {"one of two men goes to the other leader", {0, 0}, {1, 0}},
      {"nothing changes", {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    LookWorld w;
    const std::size_t leaders[2] = {w.man(1, 28, 2, 2), w.man(1, 28, 4, 4)};
    std::vector<std::size_t> men;
    for (std::size_t m = 0; m < c.before.size(); ++m) men.push_back(w.man(1, 29, 3, 3));
    const auto lead = [&](const std::vector<int>& by) {
      for (std::size_t m = 0; m < men.size(); ++m) {
        w.world.entities.set_leader_id(w.at(men[m]), by[m] == kNone ? 0 : entity_id(leaders[by[m]]));
      }
    };
    lead(c.before);
    w.bind();
    w.world.index_persons_by_cell();
    lead(c.after);
    w.world.index_persons_by_cell();
    const PersonCellIndex& ix = w.world.look_index;
    ASSERT_EQ(ix.crew_head.size(), w.world.entities.size()) << c.name;
    for (std::size_t leader = 0; leader < w.world.entities.size(); ++leader) {
      std::vector<std::uint32_t> want, got;
      for (std::size_t m = 0; m < men.size(); ++m) {
        if (c.after[m] != kNone && leaders[c.after[m]] == leader) want.push_back(static_cast<std::uint32_t>(men[m]));
      }
      for (std::uint32_t k = ix.crew_head[leader]; k != 0 && got.size() <= ix.crew_fill.size(); k = ix.crew_next[k - 1]) {
        got.push_back(ix.crew_fill[k - 1]);
      }
      EXPECT_EQ(got, want) << c.name << ", leader " << leader;
    }
  }
}

}  // namespace
}  // namespace vyr::core
