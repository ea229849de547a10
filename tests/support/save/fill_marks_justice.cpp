#include "core/orders/fire_list.h"
#include "core/world/world.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

void fill_marks_justice_blocks(core::World& world, int salt) {
  using namespace core;
  const auto k = static_cast<std::uint32_t>(salt);
  const std::string tag = std::to_string(salt);
  CellMap& map = *world.city_map();

  // "v53": two flagged cells, a block with a value and one with a byte only.
  map.cells[2 + k].second_flags = static_cast<std::uint8_t>(5 + salt);
  map.cells[40].second_flags = 0xFF;
  map.block_values.assign(map.block_count(), 0);
  map.block_values[1] = static_cast<std::int32_t>((0x1234u + k) | ((9u + k) << 16));
  map.block_values[3] = static_cast<std::int32_t>((0xF0u - k) << 16);
  world.news_stories[0].picture_name = "lead" + tag;
  world.orders.week_events = {{12, static_cast<std::uint16_t>(3 + salt), 4, 2, -1 - salt, 1}};
  world.orders.previous_week_events = {{13, 7, static_cast<std::uint16_t>(8 + salt), 1, 5000 + salt, 0},
                                       {8, 1, 1, 3, -1, 1}};

  // "v54": the fire list's queues (each mark laid on its cell as the fires
  // lay it), the flags, a guard post and a car's route.
  world.fire.burn_queue = {{static_cast<std::uint16_t>(2 + salt), 3, 4, static_cast<std::uint8_t>(5 + salt), 6}};
  world.fire.rubble.clear();
  for (const RubbleRecord& mark : {RubbleRecord{static_cast<std::uint16_t>(1 + salt), 4, 1}, RubbleRecord{8, 8, 6}}) {
    world.fire.rubble.push_back(mark);
    CellProp prop;
    init_rubble_prop(prop, mark.side);
    map.add_prop(*map.cell_at(mark.x, mark.y), prop);
  }
  world.entities.entities[1 + k].person_flag = 1;
  world.movement.set_week_rest(salt == 0 ? 3 : 0, true);
  world.guard_posts = {{static_cast<std::uint16_t>(1 + salt), 2, static_cast<std::uint8_t>(3 + salt),
                        0xFFFFFFFFu - k, 70000 + k}};
  TrafficSystem::Car& car = world.traffic.cars.at(0);
  car.dest_x = static_cast<std::int16_t>(-1 - salt);
  car.dest_y = static_cast<std::int16_t>(6 + salt);
  car.route = {make_route_step(2 + salt, 3, -1, 0), make_route_step(9, 9 - salt, 0, -1)};

  // "v55": stories 2 and 3, the story lines, the cases' marks and a patrol
  // area with a mask byte above 1.
  NewsStory& front = world.news_stories[2];
  front.headline = "FRONT " + tag;
  front.subline = "sub " + tag;
  front.picture_name = "front" + tag;
  front.subject = 3 + salt;
  front.week = 5 + salt;
  front.people = {1, 99 + salt};
  NewsStory& court = world.news_stories[3];
  court.headline = "COURT " + tag;
  court.subline = "verdict " + tag;
  court.subject = 2 + salt;
  world.court_lines = {"court line " + tag, "second court line"};
  world.incident_lines = {"incident " + tag};
  for (std::size_t n = 0; n < world.justice.cases.size(); ++n) {
    CrimeCase& c = world.justice.cases[n];
    c.news_flag = static_cast<std::uint8_t>(1 + n + k);
    c.person_word = 0xFFFFFFF0u - k - static_cast<std::uint32_t>(n);
    c.report_mark = static_cast<std::uint8_t>(8 - n - k);
  }
  world.patrol_areas.clear();
  PatrolArea& area = world.patrol_areas[2 + k];
  area.blocks.assign(map.block_count(), 0);
  area.blocks[1] = 7;
  area.blocks[3 - k] = 1;
}

}  // namespace vyr::test
