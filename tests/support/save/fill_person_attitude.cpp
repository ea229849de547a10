#include <memory>

#include "core/economy/economy_model.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::test {

// Every field of blocks "v34" to "v39" off its default on entities 0 to 3
// (persons; 4 and 5 are cars). The synthetic persons and the station
// entries are the rebuilt city's, so the save city has none: the blocks'
// tests add them to both sides.
void fill_person_attitude_blocks(core::World& world, int salt) {
  using namespace core;
  const auto b8 = [&](int v) { return static_cast<std::uint8_t>(v + salt); };
  std::vector<Entity>& list = world.entities.entities;
  for (std::size_t i = 0; i < 4; ++i) {
    Entity& e = list[i];
    const int n = static_cast<int>(i);
    for (std::size_t g = 0; g < 4; ++g) {
      e.like[g] = b8(10 + n + static_cast<int>(g));
      e.fear[g] = b8(60 + n + static_cast<int>(g));
      e.loyalty[g] = b8(1 + n * 4 + static_cast<int>(g));
    }
    e.payroll_bits = static_cast<std::uint8_t>((n + salt) % 15 + 1);
    e.payroll = {{static_cast<std::uint32_t>(1 + (n + salt) % 6), -1 - salt, 1},
                 {static_cast<std::uint32_t>(6 - n), 70000 + n, 0}};
    e.carried_item = b8(1 + n);
    e.expected_wage = static_cast<std::uint16_t>(300 + n + salt);
    e.last_wage = static_cast<std::uint16_t>(400 + n + salt);
    e.alertness = b8(200 + n);
    e.look_class = b8(3 + n);
    e.first_name_index = b8(7 + n);
    e.last_name_index = b8(11 + n);
    e.home_x = b8(5 + n);
    e.home_y = b8(9 + n);
    e.has_home = 1;
    e.hired_week = static_cast<std::uint32_t>(2 + n + salt);
    for (std::size_t k = 0; k < 6; ++k) e.carried_counts[k] = k == 0 ? -1 : static_cast<std::int32_t>(k + i) + salt;
    for (std::size_t k = 5; k < 10; ++k) e.stats[k] = b8(20 + n + static_cast<int>(k));
    e.look = 0xA0000u + static_cast<std::uint32_t>(n + salt);
    e.sex = static_cast<std::uint8_t>(1 + (n + salt) % 2);
    for (int k = 0; k < 3; ++k) e.vehicles_to_restore(k) = static_cast<std::uint32_t>(1 + k + n + salt);
  }
  // The cars are held by the gangs' first men; the slots are no counts.
  for (std::size_t car = 4; car < 6; ++car) {
    list[car].assigned_member = list[car].holder = static_cast<std::uint32_t>(car - 3);
    list[car].hold_stamp = 7;
  }
  if (world.economic_model) {
    for (std::size_t r = 0; r < world.economic_model->business_rows.size(); ++r) {
      auto& counts = world.economic_model->business_rows[r].counts;
      for (std::size_t g = 0; g < 4; ++g) counts[g] = static_cast<std::uint16_t>(0xFFFF - r * 4 - g - salt);
    }
  }
  world.justice.crackdown_armed = 1;
  world.week_stats.deaths = {{2, 1}, {static_cast<std::uint32_t>(5 + salt % 2), 2}};
  NewsStory& story = world.news_stories[1];
  story.headline = "GANG WAR TOLL " + std::to_string(salt);
  story.subline = "Three dead";
  story.subject = 1 + salt % 6;
  story.week = 3 + salt;
  story.people = {1, 2, 3};
  world.power_shares = {-1, 40 + salt, 30, 29 - salt};
}

}  // namespace vyr::test
