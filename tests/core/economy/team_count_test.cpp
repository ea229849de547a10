// The team size the roster pages and the hire command read, and the
// treasury write.
#include <gtest/gtest.h>

#include "core/world/team_count.h"
#include "tests/core/economy/roster_fixture.h"

namespace vyr::core {
namespace {

TEST(TeamCount, CountsTheLivingPersonsUnderTheLieutenant) {
  test::RosterWorld t;
  const std::size_t lt = t.lieutenant();
  const std::size_t other = t.lieutenant();
  const std::size_t a = t.hire(0, 29);
  const std::size_t b = t.hire(0, 29);
  const std::size_t dead = t.hire(0, 29);
  const std::size_t elsewhere = t.hire(0, 29);
  t.hire(0, 29);  // in the pool: commander 0
  for (const std::size_t m : {a, b, dead}) ASSERT_EQ(t.w.assign_to_lieutenant(m, lt), 0);
  ASSERT_EQ(t.w.assign_to_lieutenant(elsewhere, other), 0);
  t.w.entities.set_alive(t.at(dead), 0);
  EXPECT_EQ(count_members_of_gang(t.w.entities, lt), 2u);
  EXPECT_EQ(count_members_of_gang(t.w.entities, other), 1u);
  // A lieutenant with nobody under him, and indices that head no team: the
  // all-ones index must not wrap onto the pool's commander 0.
  EXPECT_EQ(count_members_of_gang(t.w.entities, a), 0u);
  EXPECT_EQ(count_members_of_gang(t.w.entities, t.w.entities.size()), 0u);
  EXPECT_EQ(count_members_of_gang(t.w.entities, 0xFFFFFFFFu), 0u);
}

TEST(TeamCount, GangCashIsStoredOnlyInAnExistingRecord) {
  test::RosterWorld t;
  t.w.set_gang_cash(2, -5);
  EXPECT_EQ(t.w.gangs[2].cash, -5);
  t.w.set_gang_cash(4, 50000);
  t.w.set_gang_cash(~0ull, 50000);
  for (int g : {0, 1, 3}) EXPECT_EQ(t.w.gangs[static_cast<std::size_t>(g)].cash, 100000);
}

}  // namespace
}  // namespace vyr::core
