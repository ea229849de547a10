// The intruder watch at premises: who is noticed, the two-bit list, the
// counts the gangs keep, and the resets.
#include <gtest/gtest.h>

#include <string>

#include "core/world/cell_ops.h"
#include "tests/core/law/justice_fixture.h"

namespace vyr::core {
namespace {

constexpr std::uint16_t kPremisesX = 10, kPremisesY = 10;

// Gang 0 (human) runs a business in a building at (10, 10) of a 4 x 4 block
// map; gang 1's men walk up to it.
struct WatchWorld : JusticeWorld {
  std::uint16_t px = kPremisesX, py = kPremisesY;
  explicit WatchWorld(std::uint32_t blocks = 4, std::uint16_t x = kPremisesX, std::uint16_t y = kPremisesY)
      : px(x), py(y) {
    test::install_map(w, test::blank_map(blocks, blocks));
    CellMap& m = *w.map;
    Cell& c = *m.cell_at(px, py);
    m.set_kind(c, 3);
    c.independent = 1;  // the byte a business's set-up writes
    set_cell_gang(m, c, 0);
  }
  std::uint32_t rival(std::uint8_t subtype, std::uint8_t stealth, std::uint16_t x, std::uint16_t y,
                      std::int32_t gang = 1) {
    const std::uint32_t id = add(gang, subtype, x, y);
    at(id).stats[kSkillStealth] = stealth;
    return id;
  }
  std::size_t index() const { return std::size_t{py} * w.map->width_cells() + px; }
  const CellWatch& watch() { return w.intruder_watch.ensure_record(index()); }
  // Enough ticks for the premises cell, and every person, to have a turn.
  void run(int ticks = 64) {
    for (int t = 0; t < ticks; ++t) w.intruder_watch_tick();
  }
  void step_to(std::uint32_t id, std::uint16_t x, std::uint16_t y) {
    w.entities.set_cell(at(id), x, y);
    run();
  }
  int intruder_events() const {
    int n = 0;
    for (const TelegramEvent& e : w.inbox.notices) n += e.kind == World::kIntruderEvent;
    return n;
  }
};

TEST(IntruderWatch, WhoIsNoticedSteppingBesideRivalPremises) {
  struct Case {
    const char* what;
    std::uint8_t subtype;
    std::uint8_t stealth;
    std::int32_t gang;
    bool noticed;
    // Off his feet in the street: a man held, in a car or dead is not
    // followed.
    bool held = false, in_car = false, dead = false;
  };
  const Case cases[] = {
      {"rival hood", 29, 0, 1, true},
      {"rival lieutenant", 28, 0, 1, true},
      {"rival keeper", 30, 0, 1, false},
      {"stealth 255", 29, 255, 1, false},
      {"own man", 29, 0, 0, false},
      {"held hood", 29, 0, 1, false, true},
      {"hood in a car", 29, 0, 1, false, false, true},
      {"dead hood", 29, 0, 1, false, false, false, true},
  };
  for (const Case& c : cases) {
    WatchWorld t;
    const std::uint32_t id = t.rival(c.subtype, c.stealth, 13, 10, c.gang);
    if (c.held) t.w.entities.set_held(t.at(id), 1);
    if (c.in_car) t.w.entities.set_in_vehicle(t.at(id), 1);
    if (c.dead) t.w.entities.set_alive(t.at(id), 0);
    t.run();
    t.step_to(id, 11, 10);
    EXPECT_EQ(t.watch().listed(), c.noticed ? 1 : 0) << c.what;
    EXPECT_EQ(t.w.gangs[0].intruders_noticed, c.noticed ? 1 : 0) << c.what;
    EXPECT_EQ(t.intruder_events(), c.noticed ? 1 : 0) << c.what;
    EXPECT_EQ(t.watch().visitor, 0u) << c.what;  // a visit is looked at once
    if (!c.noticed) continue;
    EXPECT_EQ(t.watch().intruders[0], id);
    EXPECT_EQ(t.watch().noticer(0), 0);
    EXPECT_EQ(t.at(id).seen_timer[0], IntruderWatch::kSeenTicks);
    // He stands in gang 0's block: counted in its territory too.
    EXPECT_EQ(t.at(id).territory_gang, 0);
    EXPECT_EQ(t.w.gangs[0].intruders_in_territory, 1);
    const TelegramEvent& e = t.w.inbox.notices.back();
    EXPECT_EQ(e.seen, id);
    EXPECT_EQ(e.gang, 1);
    EXPECT_EQ(e.entity, 0u);
    EXPECT_EQ(e.x, 11);
    // Staying near, he is not reported again.
    t.step_to(id, 11, 11);
    EXPECT_EQ(t.intruder_events(), 1);
    EXPECT_EQ(t.w.gangs[0].intruders_noticed, 1);
  }
}

TEST(IntruderWatch, AnExtortionVisitPassesButAStepBesideIsNoticed) {
  WatchWorld t;
  const std::uint32_t id = t.rival(29, 0, 11, 10);
  t.run();
  // What the extortion visit leaves on the cell it works.
  CellWatch& r = t.w.intruder_watch.ensure_record(t.index());
  r.visitor = id;
  r.visit_kind = CellWatch::kVisitExtortion;
  t.run();
  EXPECT_EQ(t.watch().listed(), 0);
  EXPECT_EQ(t.watch().visitor, 0u);
  EXPECT_EQ(t.intruder_events(), 0);
  t.step_to(id, 11, 9);
  EXPECT_EQ(t.watch().listed(), 1);
  // Onto the premises cell itself: reported every time he is noticed there.
  t.step_to(id, kPremisesX, kPremisesY);
  EXPECT_EQ(t.watch().listed(), 1);
  EXPECT_EQ(t.intruder_events(), 2);
}

TEST(IntruderWatch, PremisesThatChangeHandsAreWatchedForTheirNewOwner) {
  WatchWorld t;
  set_cell_gang(*t.w.map, *t.w.map->cell_at(kPremisesX, kPremisesY), 1);
  const std::uint32_t id = t.rival(29, 0, 13, 10, 0);  // now the human gang's man is the intruder
  t.run();
  t.step_to(id, 11, 10);
  EXPECT_EQ(t.watch().listed(), 1);
  EXPECT_EQ(t.watch().noticer(0), 1);
  EXPECT_EQ(t.w.gangs[1].intruders_noticed, 1);
  // Gang 1 is not the player's: counted, not reported.
  EXPECT_EQ(t.w.intruder_watch.unreported, 1u);
  EXPECT_EQ(t.intruder_events(), 0);
}

TEST(IntruderWatch, TheFourthIntruderWrapsTheListToEmpty) {
  WatchWorld t;
  std::uint32_t men[5];
  for (std::uint32_t& id : men) id = t.rival(29, 0, 13, 13);
  t.run();
  for (int k = 0; k < 4; ++k) {
    t.step_to(men[k], 11, 11);
    EXPECT_EQ(t.watch().listed(), (k + 1) % 4) << k;
  }
  EXPECT_EQ(t.watch().intruders[3], men[3]);
  EXPECT_EQ(t.w.gangs[0].intruders_noticed, 4);
  // The list counts as empty: a listed man is listed and counted again, and
  // the next one overwrites the first slot.
  t.step_to(men[0], 10, 11);
  EXPECT_EQ(t.watch().listed(), 1);
  EXPECT_EQ(t.w.gangs[0].intruders_noticed, 5);
  t.step_to(men[4], 9, 9);
  EXPECT_EQ(t.watch().intruders[1], men[4]);
}

TEST(IntruderWatch, PremisesFarIntoTheMapAreWatchedAndARecordWrittenByHandIsCaught) {
  // 80 x 80 cells: the premises' record lies past the first 4096, which the
  // walk over the cells finds through a later word of its marks.
  WatchWorld t(16, 12, 70);
  ASSERT_GT(t.index(), 4096u);
  const std::uint32_t id = t.rival(29, 0, 15, 70);
  t.run();
  t.step_to(id, 13, 70);
  EXPECT_EQ(t.watch().listed(), 1);
  EXPECT_EQ(t.intruder_events(), 1);
  EXPECT_EQ(t.w.intruder_watch.marks_drift(), "");

  // A visitor written on a record the walk was never told of.
  IntruderWatch& watch = t.w.intruder_watch;
  const std::size_t far = t.index() + 64;
  watch.records.resize(far + 1);
  watch.records[far].visitor = id;
  const std::string drift = watch.marks_drift();
  EXPECT_NE(drift.find("record " + std::to_string(far)), std::string::npos) << drift;
  watch.ensure_record(far);
  EXPECT_EQ(watch.marks_drift(), "");
}

// The watch passes over the cells that can lead to no premises on its row
// of them, which follows the map's walk log: a street cell made a part of
// the premises' building after the row was taken (its own kind left as it
// is) leads a rank who steps beside it to the premises, and a cell's kind
// or anchor written by hand is caught until it is noted.
TEST(IntruderWatch, APartOfThePremisesNotedAfterTheRowWasTakenLeadsToThem) {
  WatchWorld t;
  const std::uint32_t id = t.rival(29, 0, 15, 10);
  t.run();
  EXPECT_EQ(t.w.intruder_watch.premises_row_drift(t.w.city_map()), "");
  CellMap& m = *t.w.map;
  Cell& part = *m.cell_at(12, 10);
  ASSERT_EQ(part.kind, 0);
  make_building_part(part, kPremisesX, kPremisesY);
  m.note_walk_change(part);
  t.step_to(id, 13, 10);
  EXPECT_EQ(t.watch().listed(), 1);
  EXPECT_EQ(t.intruder_events(), 1);
  EXPECT_EQ(t.w.intruder_watch.premises_row_drift(t.w.city_map()), "");

  const struct {
    const char* what;
    std::uint16_t x, y;
    void (*write)(Cell&);
  } writes[] = {
      {"kind", 3, 3, [](Cell& c) { c.kind = 3; }},
      {"anchor", 4, 3, [](Cell& c) { c.anchor_x = kPremisesX; }},
  };
  for (const auto& w : writes) {
    Cell& c = *m.cell_at(w.x, w.y);
    w.write(c);
    const std::string drift = t.w.intruder_watch.premises_row_drift(t.w.city_map());
    EXPECT_NE(drift.find("intruder premises row drift at cell (" + std::to_string(w.x) + ", " + std::to_string(w.y) +
                         "): kept 0, the cell gives 1"),
              std::string::npos)
        << w.what << ": " << drift;
    m.note_walk_change(c);
    t.run(1);
    EXPECT_EQ(t.w.intruder_watch.premises_row_drift(t.w.city_map()), "") << w.what;
  }
}

TEST(IntruderWatch, StreetRanksAreFollowedWhereverTheyStandInTheStore) {
  // Two rivals side by side in the store, each stepping beside premises of
  // his own: at the front, at the end of a row of eight and across it, in
  // a short last row, in the second row of a pair, and past rows without
  // a rank (two, then one).
  for (const std::size_t before :
       {std::size_t{0}, std::size_t{6}, std::size_t{7}, std::size_t{13}, std::size_t{14}, std::size_t{23}, std::size_t{40}}) {
    WatchWorld t;
    CellMap& m = *t.w.map;
    Cell& other = *m.cell_at(16, 16);
    m.set_kind(other, 3);
    other.independent = 1;
    set_cell_gang(m, other, 0);
    while (t.w.entities.size() < before) t.add(-1, 16, 2, 2);
    const std::uint32_t a = t.rival(29, 0, 13, 10), b = t.rival(29, 0, 13, 16);
    ASSERT_EQ(b, entity_id(before + 1));
    t.run();
    t.w.entities.set_x(t.at(a), 11);
    t.w.entities.set_x(t.at(b), 15);
    t.run();
    EXPECT_EQ(t.watch().listed(), 1) << before;
    EXPECT_EQ(t.watch().intruders[0], a) << before;
    const CellWatch& r = t.w.intruder_watch.ensure_record(16 * std::size_t{m.width_cells()} + 16);
    EXPECT_EQ(r.listed(), 1) << before;
    EXPECT_EQ(r.intruders[0], b) << before;
    EXPECT_EQ(t.w.gangs[0].intruders_noticed, 2) << before;
  }
}

TEST(IntruderWatch, ARankWhoKeepsHisCellHasHisTerritoryTakenAgainEverySixtyFourTicks) {
  WatchWorld t;
  const std::uint32_t id = t.rival(29, 0, 2, 2);
  std::uint8_t* presence = t.w.map->presence_at(0, 0);
  ASSERT_NE(presence, nullptr);
  presence[2] = 5;
  t.run();
  EXPECT_EQ(t.at(id).territory_gang, 2);
  // The block changes hands under him while he stands still.
  presence[3] = 5;
  t.run();
  EXPECT_EQ(t.at(id).territory_gang, 3);
  EXPECT_EQ(t.w.intruder_watch.last_cell[id - 1], IntruderWatch::pack_cell(2, 2));
}

TEST(IntruderWatch, LeavingPrunesResetsKeepOrClearTheCounts) {
  WatchWorld t;
  const std::uint32_t a = t.rival(29, 0, 13, 10), b = t.rival(28, 0, 13, 11);
  t.run();
  t.step_to(a, 11, 10);
  t.step_to(b, 11, 11);
  ASSERT_EQ(t.watch().listed(), 2);
  ASSERT_EQ(t.w.gangs[0].intruders_noticed, 2);

  // The first walks off beyond three cells: pruned, the second moves down.
  t.step_to(a, 18, 10);
  EXPECT_EQ(t.watch().listed(), 1);
  EXPECT_EQ(t.watch().intruders[0], b);
  EXPECT_EQ(t.w.gangs[0].intruders_noticed, 1);
  EXPECT_EQ(t.w.gangs[0].intruders_in_territory, 1);

  // The weekly reset unlists him but leaves the gang's counts as they are.
  t.w.intruder_watch.reset_week();
  EXPECT_EQ(t.watch().listed(), 0);
  EXPECT_EQ(t.watch().intruders[0], b);
  EXPECT_EQ(t.w.gangs[0].intruders_noticed, 1);
  EXPECT_EQ(t.w.gangs[0].intruders_in_territory, 1);

  // A load starts afresh.
  t.w.intruder_watch.reset_for_load(t.w.entities, t.w.gangs);
  EXPECT_TRUE(t.w.intruder_watch.records.empty());
  EXPECT_TRUE(t.w.intruder_watch.last_cell.empty());
  EXPECT_EQ(t.w.intruder_watch.ticks, 0u);
  EXPECT_EQ(t.w.gangs[0].intruders_noticed, 0);
  EXPECT_EQ(t.w.gangs[0].intruders_in_territory, 0);
  EXPECT_EQ(t.at(b).territory_gang, 255);
}

}  // namespace
}  // namespace vyr::core
