// Weapons and cars between the gang and its men, as the resources page
// and the QA script ask for them.
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "tests/core/economy/roster_fixture.h"
#include "tests/game/commands/world_commands_fixture.h"

namespace vyr::game {
namespace {

using EquipWorld = test::WithCommands<vyr::test::RosterWorld>;

TEST(EquipmentCommands, PurchasesRefuseAsMoneyAndMayTakeTheLastDollar) {
  EquipWorld t;
  const auto hood = static_cast<std::uint32_t>(t.hire(0, 29));
  struct Case {
    const char* what;
    CmdResult (Commands::*buy)(const EquipArgs&);
    CmdId cmd;
    std::uint32_t kind;
    std::int64_t price;
  };
  const Case refused[] = {
      {"negative item price", &Commands::buy_item, CmdId::kBuyItem, 0, -1},
      {"item dearer than the cash", &Commands::buy_item, CmdId::kBuyItem, 0, 100001},
      {"negative car price", &Commands::buy_vehicle, CmdId::kBuyVehicle, 0, -5},
      {"a kind out of range is worded as money too", &Commands::buy_item, CmdId::kBuyItem, 99, 10},
  };
  for (const Case& c : refused) {
    const CmdResult r = (t.commands.*c.buy)({hood, c.kind, c.price});
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.message, "Not enough money.") << c.what;
    EXPECT_EQ(r.value, -7) << c.what;
    EXPECT_EQ(t.last_cmd(), c.cmd) << c.what;
    EXPECT_EQ(t.w.gangs[0].cash, 100000) << c.what;
  }
  const CmdResult exact = t.commands.buy_item({hood, 0, 100000});
  EXPECT_TRUE(exact.ok);
  EXPECT_EQ(t.w.gangs[0].cash, 0);
  EXPECT_EQ(t.w.member_item_count(t.id(hood), 0), 1);
}

TEST(EquipmentCommands, SalesPassThePriceMovesDoNotAndEveryIdIsItsOperation) {
  EquipWorld t;
  const auto head = static_cast<std::uint32_t>(t.lieutenant());
  ASSERT_TRUE(t.commands.buy_item({head, 0, 400}).ok);
  ASSERT_TRUE(t.commands.sell_item({head, 0, 250}).ok);
  EXPECT_EQ(t.w.gangs[0].cash, 100000 - 400 + 250);

  // Giving from an empty armoury refuses plainly; the price it carried is
  // journalled though the world never sees it.
  const CmdResult give = t.commands.give_item({head, 0, 777});
  EXPECT_FALSE(give.ok);
  EXPECT_TRUE(give.message.empty());
  EXPECT_EQ(give.value, 0);
  EXPECT_EQ(std::get<EquipArgs>(t.journal.records.back().args).price, 777);
  EXPECT_EQ(t.journal.records.back().args.index(), 25u);
  EXPECT_EQ(t.w.gangs[0].cash, 100000 - 400 + 250);

  // Nothing to sell: the sale of a car reports its own id, refused.
  const CmdResult car = t.commands.sell_vehicle({head, 1, 100});
  EXPECT_FALSE(car.ok);
  EXPECT_TRUE(car.message.empty());
  EXPECT_EQ(t.last_cmd(), CmdId::kSellVehicle);
  EXPECT_EQ(static_cast<int>(CmdId::kSellVehicle), 34);

  // The all-ones member index is id 0: nobody.
  EXPECT_FALSE(t.commands.buy_item({0xFFFFFFFFu, 0, 1}).ok);
  EXPECT_EQ(t.w.gangs[0].cash, 100000 - 400 + 250);
}

TEST(EquipmentCommands, TheQaPurchaseGoesIntoTheArmoury) {
  EquipWorld t;
  const std::int32_t before = t.w.armoury[0][0];
  const CmdResult r = t.commands.qa_buy_item({0, 0});
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(reselects_after(t.last_cmd(), r));
  EXPECT_EQ(t.last_cmd(), CmdId::kQaBuyItem);
  EXPECT_GT(t.w.armoury[0][0], before);
  const CmdResult bad = t.commands.qa_buy_item({0, 10});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.value, 0);
  EXPECT_EQ(t.journal.records.back().args.index(), 24u);
}

}  // namespace
}  // namespace vyr::game
