/*
 * Checks how rows enter and leave a gang's plan, and how its time is counted afterwards. A value
 * of 0 means that the plan fits and a negative one that it is over, so several tests overfill it
 * on purpose through add_plan_row, then remove or recheck rows by their position. Removing a row
 * shifts the later ones down, which matters for each index used after it. Unbooking also gives
 * back what the row had reserved, such as a bomb.
 */
#include <gtest/gtest.h>

#include "tests/game/commands/commands_fixture.h"

namespace vyr::game {
namespace {

using test::CommandWorld;

// Kind 1, so its cost comes from crime_table[1], which the tests set.
core::Order go() { return vyr::test::OrderWorld::order(1, 8, 8); }

TEST(PlanCommands, BookingNeedsThePlanningHaltAndAPlanList) {
  CommandWorld w;
  const auto man = static_cast<std::uint32_t>(w.man);
  const CmdResult outside = w.commands.book_order({0, man, go()});
  EXPECT_FALSE(outside.ok);
  EXPECT_EQ(outside.value, 0);
  EXPECT_TRUE(w.rows().empty());

  w.plan();
  EXPECT_FALSE(w.commands.book_order({9, man, go()}).ok);
  const CmdResult first = w.commands.book_order({0, man, go()});
  const CmdResult second = w.commands.book_order({0, static_cast<std::uint32_t>(w.head), go()});
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.index, 0);
  // The index answered is the row's place in the plan, from 0.
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(w.row_ids(), (std::vector<std::uint32_t>{w.id(w.man), w.id(w.head)}));
  EXPECT_EQ(w.seen.back().first, CmdId::kBookOrder);
}

TEST(PlanCommands, UnbookingRemovesOneEntryAndAnswersThePlanTotal) {
  CommandWorld w;
  w.plan();
  // Five rows are added below. After the first removal four remain: 4 x 11500 = 46000 against 3 x
  // 11500 = 34500 for the three men, hence a negative total.
  w.crime_table[1].values[0] = 11500;  // a whole half week of one man
  for (const std::size_t unit : {w.head, w.man, w.hood, w.head, w.man}) w.world.add_plan_row(0, unit, go());

  const CmdResult first = w.commands.unbook_order({0, 0});
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(w.row_ids(), (std::vector<std::uint32_t>{w.id(w.man), w.id(w.hood), w.id(w.head), w.id(w.man)}));
  EXPECT_LT(first.value, 0);  // four half weeks for the team's three men: still over
  EXPECT_EQ(first.value, w.world.last_plan_time_total);

  // An entry for nobody re-times nothing: the earlier total stands.
  w.rows().push_back({0, go()});
  const CmdResult empty = w.commands.unbook_order({0, 4});
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.value, first.value);

  // Three rows now need 34500, exactly what the three men have, so an exact fit counts as fitting.
  const CmdResult last = w.commands.unbook_order({0, 3});  // the last entry
  EXPECT_EQ(last.value, 0);  // fits now
  EXPECT_EQ(w.row_ids(), (std::vector<std::uint32_t>{w.id(w.man), w.id(w.hood), w.id(w.head)}));
  for (int i = 0; i < 3; ++i) w.commands.unbook_order({0, 0});
  EXPECT_TRUE(w.rows().empty());
  const CmdResult none = w.commands.unbook_order({0, 0});
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(w.commands.unbook_order({7, 0}).ok);
  EXPECT_EQ(w.seen.back().first, CmdId::kUnbookOrder);
}

TEST(PlanCommands, UnbookingABombRowReturnsItsBomb) {
  CommandWorld w;
  w.plan();
  w.world.armoury[0][5] = 3;
  EXPECT_TRUE(w.commands.order_entity({0, static_cast<std::uint32_t>(w.man), vyr::test::OrderWorld::order(25)}).ok);
  ASSERT_EQ(w.rows().size(), 1u);
  // The man was given the order, but the bomb moves from the armoury to his head, so unbooking has
  // to return it from there.
  EXPECT_EQ(w.at(w.head).carried_counts[5], 1);
  EXPECT_EQ(w.world.armoury[0][5], 2);
  EXPECT_TRUE(w.commands.unbook_order({0, 0}).ok);
  EXPECT_EQ(w.at(w.head).carried_counts[5], 0);
  EXPECT_EQ(w.world.armoury[0][5], 3);
}

TEST(PlanCommands, ARebookThatFitsKeepsItsPlaceAndOneThatDoesNotLeaves) {
  CommandWorld w;
  w.plan();
  // Four rows at 2000 make 8000, well within the team's time.
  w.crime_table[1].values[0] = 2000;
  for (const std::size_t unit : {w.head, w.man, w.hood, w.head}) w.world.add_plan_row(0, unit, go());
  const CmdResult fits = w.commands.rebook_order({0, 1});
  EXPECT_TRUE(fits.ok);
  EXPECT_EQ(fits.value, 0);
  EXPECT_EQ(w.row_ids(), (std::vector<std::uint32_t>{w.id(w.head), w.id(w.man), w.id(w.hood), w.id(w.head)}));

  w.crime_table[1].values[0] = 11500;  // four half weeks for three men
  // Entry 2 is the hood's. It is taken out and not put back, so the refusal itself shortens the
  // plan to three rows.
  const CmdResult over = w.commands.rebook_order({0, 2});
  EXPECT_FALSE(over.ok);
  EXPECT_LT(over.value, 0);
  EXPECT_EQ(w.row_ids(), (std::vector<std::uint32_t>{w.id(w.head), w.id(w.man), w.id(w.head)}));
  EXPECT_EQ(w.seen.back().first, CmdId::kRebookOrder);

  EXPECT_TRUE(w.commands.rebook_order({0, 9}).ok);  // no such entry: nothing to check
  // An unknown gang is treated like a missing entry: success, with nothing changed.
  EXPECT_TRUE(w.commands.rebook_order({5, 0}).ok);
  EXPECT_EQ(w.rows().size(), 3u);
}

}  // namespace
}  // namespace vyr::game
