/*
 * Checks that the "v53", "v54" and "v55" blocks of a save stream carry cell flags, fire marks,
 * traffic, news and justice records. A source world filled with salt 0 is written to bytes and
 * loaded over a twin filled with salt 1, so a field the load passes by still shows the twin's
 * value. Other tests write the stream at older versions, change one field at a time, or patch a
 * number inside a good stream and expect the load to take or refuse it. The patch offsets are
 * summed by hand from the filled world's contents, so a change to the fixture or to a block's
 * layout must be carried into them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/orders/fire_list.h"
#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = test::kBlockTestName;

// Compares field by field, so a difference in a CellProp member that isn't named here goes
// unnoticed by the layer test.
bool same_prop(const CellProp& a, const CellProp& b) {
  return a.sprite == b.sprite && a.view == b.view && a.view_mirrored == b.view_mirrored && a.frame == b.frame &&
         a.layer == b.layer && a.kind == b.kind && a.sub_x == b.sub_x && a.sub_y == b.sub_y;
}

// Goes by the sprite alone, whatever the variant, so other props in the same cell don't disturb
// the count.
std::size_t effect_layers(const Cell& cell) {
  return static_cast<std::size_t>(
      std::count_if(cell.props.begin(), cell.props.end(), [](const CellProp& p) { return p.sprite == kRubbleProp; }));
}

TEST(MarksJusticeBlocks, RoundTripIntoARebuiltTwin) {
  World source;
  test::fill_save_world(source, 0);
  World twin;
  test::fill_save_world(twin, 1);
  // An assertion rather than an expectation: the lines below index into lists that have the right
  // length only after a successful load.
  ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source)));

  // "v53"
  EXPECT_EQ(twin.map->cells[2].second_flags, 5);
  // All eight bits are set, so a bit lost on the way would show.
  EXPECT_EQ(twin.map->cells[40].second_flags, 0xFF);
  EXPECT_EQ(twin.map->cells[3].second_flags, 6) << "listed flags are set, unlisted ones kept";
  EXPECT_EQ(twin.map->block_values[1], source.map->block_values[1]);
  EXPECT_EQ(twin.map->block_values[3], source.map->block_values[3]);
  EXPECT_EQ(twin.news_stories[0].picture_name, "lead0");
  // ASSERT_EQ returns from the lambda, not from the test: on a length mismatch the element loop is
  // skipped, which keeps b[i] in range, and the next list is still compared.
  const auto same_events = [](const std::vector<BusinessEvent>& a, const std::vector<BusinessEvent>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].kind, b[i].kind);
      EXPECT_EQ(a[i].x, b[i].x);
      EXPECT_EQ(a[i].y, b[i].y);
      EXPECT_EQ(a[i].gang, b[i].gang);
      EXPECT_EQ(a[i].amount, b[i].amount);
      EXPECT_EQ(a[i].led_away, b[i].led_away);
    }
  };
  same_events(twin.orders.week_events, source.orders.week_events);
  same_events(twin.orders.previous_week_events, source.orders.previous_week_events);

  // "v54"
  ASSERT_EQ(twin.fire.burn_queue.size(), 1u);
  EXPECT_EQ(twin.fire.burn_queue[0].x, 2);
  EXPECT_EQ(twin.fire.burn_queue[0].delay, 5);
  EXPECT_EQ(twin.fire.burn_queue[0].passes, 6);
  ASSERT_EQ(twin.fire.rubble.size(), 2u);
  EXPECT_EQ(twin.fire.rubble[0].x, 1);
  EXPECT_EQ(twin.fire.rubble[1].side, 6) << "the mark keeps its variant";
  EXPECT_EQ(twin.entities.entities[1].person_flag, 1);
  EXPECT_EQ(twin.entities.entities[2].person_flag, 1) << "an unlisted flag is kept";
  EXPECT_EQ(twin.traffic.cars[0].parked, 1);
  EXPECT_EQ(twin.movement.walker_of(3)->week_rest, 1);
  EXPECT_EQ(twin.guard_posts, source.guard_posts);
  EXPECT_EQ(twin.traffic.cars[0].dest_x, -1);
  EXPECT_EQ(twin.traffic.cars[0].dest_y, 6);
  EXPECT_EQ(twin.traffic.cars[0].route, source.traffic.cars[0].route);
  // The steps are stored as packed numbers. Decoding them here shows that the packed form still
  // yields negative directions, which the comparison of the raw routes alone would not prove.
  EXPECT_EQ(route_step_dx(twin.traffic.cars[0].route[0]), -1);
  EXPECT_EQ(route_step_dy(twin.traffic.cars[0].route[1]), -1);

  // "v55"
  const NewsStory& front = twin.news_stories[2];
  EXPECT_EQ(front.headline, "FRONT 0");
  EXPECT_EQ(front.subline, "sub 0");
  EXPECT_EQ(front.picture_name, "front0");
  EXPECT_EQ(front.subject, 3);
  EXPECT_EQ(front.week, 5);
  // Story 2 differs from story 1 in this: a pictured id past the entity store in story 1 refuses
  // the load, while 99 passes here although the store holds 6 entities.
  EXPECT_EQ(front.people, (std::vector<std::int32_t>{1, 99})) << "pictured ids beyond the store load as saved";
  EXPECT_EQ(twin.news_stories[3].headline, "COURT 0");
  EXPECT_EQ(twin.news_stories[3].subline, "verdict 0");
  EXPECT_EQ(twin.news_stories[3].subject, 2);
  EXPECT_EQ(twin.court_lines, source.court_lines);
  EXPECT_EQ(twin.incident_lines, source.incident_lines);
  ASSERT_EQ(twin.justice.cases.size(), source.justice.cases.size());
  // The sizes were asserted equal above, so n is a valid index on both sides.
  for (std::size_t n = 0; n < source.justice.cases.size(); ++n) {
    EXPECT_EQ(twin.justice.cases[n].news_flag, source.justice.cases[n].news_flag);
    EXPECT_EQ(twin.justice.cases[n].person_word, source.justice.cases[n].person_word);
    EXPECT_EQ(twin.justice.cases[n].report_mark, source.justice.cases[n].report_mark);
  }
  EXPECT_EQ(twin.justice.custody, source.justice.custody);
  ASSERT_EQ(twin.patrol_areas.size(), 1u);
  const PatrolArea* area = twin.find_patrol_area(2);
  ASSERT_NE(area, nullptr);
  // The expected mask is a literal because it differs from the source's bytes. A mask is saved as
  // its length, a set count and the numbers of the set blocks, so a set block can come back only
  // as 1, whatever non-zero byte it held.
  EXPECT_EQ(area->blocks, (std::vector<std::uint8_t>{0, 1, 0, 1})) << "a mask byte of 7 loads as 1";
}

// The stream carries the marks, and the load has to lay the matching prop in each marked cell
// again. The test checks the layers both against init_rubble_prop and against literal numbers.
TEST(MarksJusticeBlocks, EffectMarksReLayTheirLayers) {
  World source;
  test::fill_save_world(source, 0);
  source.fire.rubble.push_back({0, 0, 7});  // variant 7 lays the layer of variant 3
  source.fire.rubble.push_back({60, 2, 1});  // off the map: kept without a layer
  World twin;
  test::fill_save_world(twin, 1);
  // Without this, layers the fixture put into the twin would be counted together with those the
  // load lays.
  for (Cell& cell : twin.map->cells) cell.props.clear();  // a rebuilt city's cells hold no layers
  ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source)));
  // Two marks come from the fixture and two were pushed above. Index 3 is the mark off the map, so
  // the saved order holds as well.
  ASSERT_EQ(twin.fire.rubble.size(), 4u);
  EXPECT_EQ(twin.fire.rubble[3].x, 60);

  struct Laid {
    std::uint32_t x, y;
    int side;
  };
  // The third number is the variant whose layer is expected, not the one saved: the mark at (8, 8)
  // is saved as 6 and laid as 2, the one at (0, 0) is saved as 7 and laid as 3.
  for (const Laid& l : {Laid{1, 4, 1}, Laid{8, 8, 2}, Laid{0, 0, 3}}) {
    // Packs the cell into one number for the failure message: (1, 4) prints as 104 and (8, 8) as
    // 808.
    SCOPED_TRACE(l.x * 100 + l.y);
    const Cell& cell = *twin.map->cell_at(l.x, l.y);
    // Exactly one layer also means that props isn't empty, which back() below needs.
    ASSERT_EQ(effect_layers(cell), 1u);
    CellProp want;
    init_rubble_prop(want, l.side);
    EXPECT_TRUE(same_prop(cell.props.back(), want));
  }
  // The layer of variant 6 is variant 2's: side 2, opposite 0, at (0, 48).
  const CellProp& p = twin.map->cell_at(8, 8)->props.back();
  // These literals don't go through init_rubble_prop, so a change in that function, which would
  // alter both sides of the comparison above, still shows here.
  EXPECT_EQ(p.kind, 3);
  EXPECT_EQ(p.view, 2);
  EXPECT_EQ(p.view_mirrored, 0);
  EXPECT_EQ(p.sub_x, 0);
  EXPECT_EQ(p.sub_y, 48);
  // Sums over the whole map: four marks give three layers. Had the mark at x = 60 wrapped into
  // some other cell, the sum would be 4.
  std::size_t layers = 0;
  for (const Cell& cell : twin.map->cells) layers += effect_layers(cell);
  EXPECT_EQ(layers, 3u);
}

TEST(MarksJusticeBlocks, OlderStreamsKeepOrEmptyWhatTheyLack) {
  // The number after a probe's name is the first version whose stream carries the value. Below it
  // the twin keeps its own value, or, in the rows that go on with a 0, ends up with 0.
  const std::vector<test::VersionProbe> probes = {
      {"cell flag", 53, [](const World& w) { return w.map->cells[2].second_flags; }},
      {"block value", 53, [](const World& w) { return w.map->block_values[1]; }},
      {"first events", 53, [](const World& w) { return w.orders.week_events.at(0).amount; }},
      {"second events", 53, [](const World& w) { return w.orders.previous_week_events.at(0).y; }},
      {"queued cells", 54, [](const World& w) { return w.fire.burn_queue.size(); }, 0, 1},
      {"effect marks", 54, [](const World& w) { return w.fire.rubble.size(); }, 0, 1},
      {"person flag", 54, [](const World& w) { return w.entities.entities[1].person_flag; }},
      {"walker rest", 54, [](const World& w) { return w.movement.walker_of(3)->week_rest; }},
      {"guard post", 54, [](const World& w) { return w.guard_posts.at(0).value_1; }},
      {"car route", 54, [](const World& w) { return w.traffic.cars[0].route.size(); }, 0, 13},
      {"car offset", 54, [](const World& w) { return w.traffic.cars[0].dest_x; }, 0, 13},
      {"story 2", 55, [](const World& w) { return w.news_stories[2].headline.size(); }, 0, 1},
      {"story 2 week", 55, [](const World& w) { return w.news_stories[2].week; }, 0, 1},
      {"story 3 subject", 55, [](const World& w) { return w.news_stories[3].subject; }},
      {"case news flag", 55, [](const World& w) { return w.justice.cases.at(1).news_flag; }, 0, 1},
      {"case report mark", 55, [](const World& w) { return w.justice.cases.at(1).report_mark; }, 0, 1},
      // "justice9" carries the list to the streams before "v55".
      {"custody", 9, [](const World& w) { return w.justice.custody.size(); }},
      {"custody case", 9, [](const World& w) { return w.justice.custody.back().case_serial; }},
      {"patrol areas", 55, [](const World& w) { return w.patrol_areas.size(); }, 0, 1},
  };
  World source;
  test::fill_save_world(source, 0);
  source.justice.custody.push_back({5, 13});  // one more than the twin's, so an emptied list shows
  // A second area beside the fixture's area 2. The mask needs four bytes because the map has four
  // blocks, and a mask of another length refuses the load.
  source.patrol_areas[3].blocks.assign(4, 1);
  // Checks the strings, which the numeric probes can't return. At version 54, for example, the
  // picture name is already the source's "lead0" while the headline is still the twin's "COURT 1".
  const auto texts = [](std::uint32_t version, const World& w, const SaveView&) {
    EXPECT_EQ(w.news_stories[0].picture_name, version >= 53 ? "lead0" : "lead1") << version;
    EXPECT_EQ(w.news_stories[3].headline, version >= 55 ? "COURT 0" : "COURT 1") << version;
    EXPECT_EQ(w.court_lines.at(0), version >= 55 ? "court line 0" : "court line 1") << version;
    EXPECT_EQ(w.incident_lines.at(0), version >= 55 ? "incident 0" : "incident 1") << version;
  };
  // 13, 51 and 52 come before all three blocks, and 53, 54 and 55 then add one block at a time, so
  // both sides of each boundary are loaded.
  test::expect_versions(source, {13, 51, 52, 53, 54, 55}, probes, nullptr, texts);
}

// Each row names the block that must change when the field does. Some edits also change a length:
// flagging cell 9 adds a 5-byte entry to the cell list, and the blocks after it must still hold
// the same bytes.
TEST(MarksJusticeBlocks, OneChangedFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v53", [](World& w) { w.map->cells[9].second_flags = 1; }},
      {"v53", [](World& w) { w.orders.previous_week_events[1].amount += 1; }},
      {"v54", [](World& w) { w.guard_posts[0].value_2 += 1; }},
      {"v54", [](World& w) { w.movement.set_week_rest(0, true); }},
      {"v55", [](World& w) { w.justice.cases[1].person_word += 1; }},
      {"v55", [](World& w) { w.news_stories[3].subject += 1; }},
  });
}

TEST(MarksJusticeBlocks, WorldWithoutMapWritesNoMarks) {
  World world;
  test::fill_save_world(world, 0);
  // The cells filled above stay in place, so the writer has to go by this flag and not by what the
  // cells hold.
  world.has_map = 0;
  const std::vector<std::uint8_t> stream = test::block_test_stream(world);
  const auto span = test::save_block_span(world, kName, kSaveFormatVersion, "v53");
  // Eight bytes are the cell count and the block count, 4 bytes each. With both at 0 no entries
  // stand between them, so the eight zeros lie side by side.
  ASSERT_GE(span.second - span.first, 8u);
  for (std::size_t i = span.first; i < span.first + 8; ++i) EXPECT_EQ(stream[i], 0) << i - span.first;
}

// Offsets of the filled world's fields inside each block.
struct Offsets {
  // The numbers hold for the world passed in, so it must be the one whose stream gets patched:
  // longer lists or texts would move the later blocks.
  std::size_t v53, v54, v55;
  explicit Offsets(const World& w)
      : v53(test::block_test_start(w, "v53")), v54(test::block_test_start(w, "v54")),
        v55(test::block_test_start(w, "v55")) {}
};

TEST(MarksJusticeBlocks, RefusedCountsAndValues) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const Offsets o(source);
  // "v53": two flagged cells, two valued blocks, story 0's picture "lead0".
  const std::size_t blocks53 = o.v53 + 4 + 2 * 5;
  // Adds the block count (4), two 7-byte entries, and the picture name as a 2-byte length with 5
  // characters. The event count thus stands at v53 + 39, as blocks53 is v53 + 14.
  const std::size_t events = blocks53 + 4 + 2 * 7 + 2 + 5;
  // "v54": one queued cell, two marks, one listed person, car and walker,
  // one post, one route of two steps.
  const std::size_t persons = o.v54 + 4 + 7 + 4 + 2 * 5;
  // Each of these three lists is a 4-byte count with one 4-byte index, hence the steps of 8.
  const std::size_t cars = persons + 8;
  const auto walker_count = static_cast<std::uint32_t>(source.movement.walkers.size());
  const std::size_t walkers = cars + 8;
  const std::size_t posts = walkers + 8;
  const std::size_t routes = posts + 4 + 13;
  // Skips the route count, the car index and 4 more bytes to reach the step count; the first step
  // follows at steps + 4.
  const std::size_t steps = routes + 4 + 4 + 4;
  // "v55": story 2 "FRONT 0", "sub 0", "front0", two ids; story 3 "COURT 0",
  // "verdict 0"; lines "court line 0", "second court line" and "incident 0".
  const std::size_t pictured = o.v55 + 9 + 7 + 8 + 8;
  // Passes the one-byte pictured count, two 4-byte ids, both texts with their 2-byte lengths (7 +
  // 2 and 9 + 2) and the 4-byte subject.
  const std::size_t lines = pictured + 1 + 8 + 9 + 11 + 4;
  const std::size_t cases = lines + 4 + 14 + 19 + 4 + 12;
  const std::size_t custody = cases + 4 + 2 * 6;
  const std::size_t areas = custody + 4 + 2 * 8;
  // A row gives the offset, the value written there, whether it is a single byte instead of four,
  // and whether the load must succeed. Limits are tested in pairs where possible: cell index 100
  // is refused and 99 taken. Indices count from 0, so person index 5 is the last of 6 entities;
  // lieutenant ids count from 1, so 6 is the last and 0 is refused. A route step holds y in the
  // upper 16 bits and x in the lower, so (9 << 16) | 9 is the corner of the 10 by 10 map.
  const std::vector<test::BlockPatch> patches = {
      {"cell count past the stream", o.v53, 0xFFFFFFFFu, false, false},
      {"cell count past the cells", o.v53, 101, false, false},
      {"cell index = cell count", o.v53 + 4, 100, false, false},
      {"cell index, the last cell", o.v53 + 4, 99, false, true},
      {"block count past the blocks", blocks53, 5, false, false},
      {"block index = block count", blocks53 + 4, 4, false, false},
      {"first events over the cap", events, 1000001, false, false},
      {"first events past the stream", events, 1000000, false, false},
      {"queued cells over the cap", o.v54, 4097, false, false},
      {"marks over the cap", o.v54 + 4 + 7, 1048577, false, false},
      {"person flags past the store", persons, 7, false, false},
      {"person index = entity count", persons + 4, 6, false, false},
      {"person index, the last entity", persons + 4, 5, false, true},
      {"car flags past the cars", cars, 2, false, false},
      {"car index = car count", cars + 4, 1, false, false},
      {"walker flags past the walkers", walkers, walker_count + 1, false, false},
      {"walker index = walker count", walkers + 4, walker_count, false, false},
      {"posts over the cap", posts, 1048577, false, false},
      {"routes past the cars", routes, 2, false, false},
      {"route car = car count", routes + 4, 1, false, false},
      {"route steps over the cap", steps, 1048577, false, false},
      {"route step x off the map", steps + 4, 10, false, false},
      {"route step y off the map", steps + 4, 10u << 16, false, false},
      {"route step, the last cell", steps + 4, (9u << 16) | 9u, false, true},
      {"pictured count 9", pictured, 9, true, false},
      {"story lines over the cap", lines, 1000001, false, false},
      {"case count above the cases", cases, 3, false, false},
      {"case count below the cases", cases, 1, false, false},
      {"custody over the cap", custody, 1000001, false, false},
      {"custody person past the store", custody + 4, 7, false, false},
      {"areas past the store", areas, 7, false, false},
      {"area lieutenant 0", areas + 4, 0, false, false},
      {"area lieutenant past the store", areas + 4, 7, false, false},
      {"area lieutenant, the last entity", areas + 4, 6, false, true},
      {"mask length short of the blocks", areas + 8, 3, false, false},
      {"mask length past the blocks", areas + 8, 5, false, false},
      {"set count past the mask", areas + 12, 5, false, false},
      {"set block = mask length", areas + 16, 4, false, false},
  };
  test::expect_patched_loads(good, patches);
}

// Reaches the limits with real worlds instead of patched bytes, so the writer's side of each limit
// takes part too.
TEST(MarksJusticeBlocks, CapsTheWorldReaches) {
  struct Filled {
    const char* what;
    std::function<void(World&)> fill;
    bool accepted;
  };
  const Filled filled[] = {
      {"queued cells 4096", [](World& w) { w.fire.burn_queue.resize(4096); }, true},
      {"queued cells 4097", [](World& w) { w.fire.burn_queue.resize(4097); }, false},
      {"every cell flagged", [](World& w) { for (Cell& c : w.map->cells) c.second_flags = 2; }, true},
      {"every person flagged", [](World& w) { for (Entity& e : w.entities.entities) e.person_flag = 1; }, true},
      {"pictured ids 9 save as 8", [](World& w) { w.news_stories[2].people.assign(9, 1); }, true},
      {"an area for every entity",
       [](World& w) {
         // Ids run from 1 to the entity count. That makes as many areas as the load allows, since
         // a count of 7 for 6 entities is refused.
         for (std::uint32_t id = 1; id <= w.entities.size(); ++id) w.patrol_areas[id].blocks.assign(4, 1);
       },
       true},
      {"a patrol mask of the wrong length", [](World& w) { w.patrol_areas[2].blocks.resize(5, 1); }, false},
  };
  // Each row gets a freshly filled world, so the fills don't add up.
  for (const Filled& f : filled) {
    World big;
    test::fill_save_world(big);
    f.fill(big);
    test::expect_load(big, f.accepted, f.what);
  }
  World big;
  test::fill_save_world(big);
  // The table above shows only that such a stream loads; this shows that the list was cut. The
  // writer must stop at 8 because the loader refuses a pictured count of 9.
  big.news_stories[2].people.assign(9, 4);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(big)));
  EXPECT_EQ(twin.news_stories[2].people.size(), 8u);
}

}  // namespace
}  // namespace vyr::core
