/*
 * Checks the values a newly built World holds, both its own and those of the systems inside it,
 * and the behaviour of a few small entry points: two setters, the event queue and a bounded text
 * formatter. The tests share no state, as those that need a World build their own, so they can run
 * in any order. The start values are pinned as plain numbers, which means a changed default shows
 * up here first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/world/world.h"

namespace vyr::core {
namespace {

TEST(World, FreshWorld) {
  World world;
  EXPECT_EQ(world.city_map(), nullptr);
  EXPECT_EQ(world.week, 0u);
  EXPECT_EQ(world.week_length, 24000u);
  EXPECT_EQ(world.economy_percent, 100);
  EXPECT_NEAR(world.clock.step, 0.03, 1e-15);
  EXPECT_EQ(world.clock.speed, 0);
  EXPECT_EQ(world.setup.values[6], -1);
  EXPECT_EQ(world.setup.armoury_values[0], -1);
  EXPECT_EQ(world.landmarks[2].x, -1);
  EXPECT_EQ(world.gang_attitudes[3][1], 2);
  EXPECT_EQ(world.snitch_terms[0].like, 128);

  // The main generator is the default one seeded 0x12345678.
  DefaultRng reference(0x12345678u);
  std::uint64_t state = 0;
  std::uint64_t expected = 0;
  // Both reads must succeed before the states are compared, because the two variables start at 0
  // and would match after two failed reads.
  ASSERT_TRUE(world.rng->get_state(&state));
  ASSERT_TRUE(reference.get_state(&expected));
  EXPECT_EQ(state, expected);
  // One number is drawn from both generators as well, since equal states alone would not show that
  // they advance alike.
  EXPECT_EQ(world.rng->next(), reference.next());

  // The systems' own generators.
  EXPECT_EQ(world.movement.rng.state(), 739u);
  EXPECT_EQ(world.orders.rng.state(), 385u);
}

TEST(World, SystemsStartAsConstructed) {
  World world;
  EXPECT_EQ(world.traffic.stop_for_pedestrians, 1);
  EXPECT_EQ(world.traffic.respawn_stuck, 1);
  EXPECT_EQ(world.traffic.lanes_dirty, 1);
  EXPECT_EQ(world.driving.dirty, 1);
  EXPECT_EQ(world.rail.state, 2);
  EXPECT_EQ(world.rail.speed, 8);
  EXPECT_EQ(world.rail.speed_timer, 60);
  EXPECT_EQ(world.rail.visible_wagons, 4);
  EXPECT_EQ(world.justice.fbi_zeal, 156);
  EXPECT_EQ(world.justice.posts[1].x, -1);
  EXPECT_EQ(world.justice.posts[1].sub_x, 48);
  EXPECT_EQ(world.fire.derived_locations.group_starts[12], 306);
  EXPECT_EQ(world.fire.derived_locations.default_cut_upper, 541);
  EXPECT_EQ(world.city_values.value_b, 0xFF000000u);
  EXPECT_EQ(world.income_trends[3].subs[2].code, 56u);
  EXPECT_EQ(world.news_digest.hall_gang, -1);
  EXPECT_EQ(world.orders.table_assault, 1);
  EXPECT_EQ(world.orders.tick_multiplier, 1);

  // Door sides by graphic id; ids past the table have none.
  const std::pair<std::uint32_t, std::array<std::uint8_t, 4>> doors[] = {
      {0, {48, 48, 48, 48}},   {56, {255, 255, 255, 255}}, {96, {45, 45, 51, 51}},
      {107, {10, 88, 8, 86}},  {245, {49, 255, 255, 47}},  {266, {38, 255, 255, 58}},
      {306, {55, 44, 41, 52}}, {307, {48, 48, 48, 48}},    {308, {255, 255, 255, 255}},
  };
  // Id 307 is the last of the 308 rows and 308 the first id past them, which must answer four
  // 255s. Id 56 shows that a row inside the table can hold the same four values.
  for (const auto& [id, sides] : doors) EXPECT_EQ(world.pavement.door_sides_of(id), sides) << id;
  EXPECT_EQ(world.pavement.door_sides.size(), 308u);
}

TEST(World, SettersClampAndForward) {
  World world;
  const std::pair<int, int> levels[] = {{7, 3}, {-2, 0}, {2, 2}};
  // The accepted range is 0 to 3: 7 is lowered to 3, -2 is raised to 0 and 2 passes unchanged.
  for (auto [in, out] : levels) {
    world.set_opponents(in);
    EXPECT_EQ(world.setup.values[2], out) << in;
  }
  world.set_economy_percent(80);  // no model yet: only the world's value
  EXPECT_EQ(world.economy_percent, 80);
  // Once a model exists, the setter has to write both copies of the percentage, or the two would
  // disagree.
  world.economic_model = std::make_unique<EconomyModel>();
  world.set_economy_percent(120);
  EXPECT_EQ(world.economic_model->economy_percent, 120);
  EXPECT_EQ(world.economy_percent, 120);
}

TEST(World, EventQueueKeepsTheFirst256) {
  World world;
  for (std::uint32_t i = 0; i < 256; ++i) EXPECT_TRUE(world.push_event({.kind = 1, .entity = i}));
  // The full queue turns the newcomer away and keeps its oldest entries, so the last one stays
  // entity 255 and 999 leaves no trace.
  EXPECT_FALSE(world.push_event({.kind = 1, .entity = 999}));
  ASSERT_EQ(world.inbox.notices.size(), 256u);
  EXPECT_EQ(world.inbox.notices.back().entity, 255u);
}

TEST(World, FormatTextCutsAt255) {
  char buffer[256];
  const std::string long_name(300, 'x');
  // The 256-byte buffer keeps one byte for the terminator, so 255 of the 300 letters fit and the "
  // at 5" after them is lost whole.
  const std::string out = format_text(buffer, "%s at %d", long_name.c_str(), 5);
  EXPECT_EQ(out.size(), 255u);
  EXPECT_EQ(out, long_name.substr(0, 255));
  // The same buffer is used again, so a short text must come out without remains of the long one.
  EXPECT_EQ(format_text(buffer, "(%d,%d)", 3, 4), "(3,4)");
}

}  // namespace
}  // namespace vyr::core
