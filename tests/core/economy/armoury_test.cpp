// The armoury, the equipment operation and the gangs' cars.
#include <gtest/gtest.h>

#include "core/economy/armoury.h"
#include "tests/core/economy/roster_fixture.h"
#include "tests/support/world/default_city.h"

namespace vyr::core {
namespace {

// An item has a shop position, an armoury slot and a carry index, and the three disagree. Position
// 0 is slot 7 and carry 0, while position 4 is slot 0 and carry 1. Using one number in place of
// another would reach a different item.
TEST(Armoury, TablesOfTheShop) {
  struct Case {
    std::int32_t position, slot, carry, price;
  };
  for (const Case c : {Case{0, 7, 0, 3000}, Case{1, 2, 4, 2000}, Case{2, 6, 3, 750}, Case{3, 1, 2, 750},
                       Case{4, 0, 1, 100}, Case{5, 5, 5, 500}}) {
    std::int32_t slot = -1, carry = -1;
    ASSERT_TRUE(shop_item_slots(c.position, slot, carry));
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(carry, c.carry);
    EXPECT_EQ(item_price(c.position), c.price);
  }
  std::int32_t slot = 0, carry = 0;
  // Position 6 is the first past the shop's end. The lookups report it differently: false, -1 for
  // an index and 0 for a price.
  EXPECT_FALSE(shop_item_slots(6, slot, carry));
  EXPECT_EQ(carry_index(6), -1);
  EXPECT_EQ(item_price(6), 0);
  EXPECT_EQ(vehicle_price(2), 5000);
  EXPECT_EQ(vehicle_price(3), 0);
  EXPECT_EQ(armoury_slot_of_item(10), 7);
  EXPECT_EQ(armoury_slot_of_item(4), -1);
  // Numbering starts at 1 in an empty store.
  EXPECT_EQ(next_vehicle_number(EntityStore{}), 1u);
}

// Operation 27 takes from the stock, 28 puts back, 29 buys and 30 sells. The last argument is the
// amount of cash that changes hands in a purchase or sale.
TEST(Armoury, ItemOpsKeepToRanksAndCash) {
  test::RosterWorld t;
  const std::size_t hood = t.hire(0, 29);
  const std::size_t lt = t.lieutenant();
  // The stock is indexed by slot, while equip_member and armoury_count take the shop position.
  // Slot 7 is therefore the same item as position 0 below.
  t.w.armoury[0][7] = 2;
  t.w.gangs[0].cash = 3000;
  EXPECT_FALSE(t.w.equip_member(27, t.id(hood), 0, 0)) << "a hood takes nothing from the stock";
  EXPECT_TRUE(t.w.equip_member(29, t.id(hood), 0, 3000)) << "but may have one bought";
  EXPECT_EQ(t.w.gangs[0].cash, 0);
  EXPECT_EQ(t.w.member_item_count(t.id(hood), 0), 1);
  EXPECT_FALSE(t.w.equip_member(29, t.id(hood), 0, 1)) << "no cash left";
  // The sale credits the amount passed in, here 1500 for an item bought at 3000.
  EXPECT_TRUE(t.w.equip_member(30, t.id(hood), 0, 1500));
  EXPECT_EQ(t.w.gangs[0].cash, 1500);
  EXPECT_FALSE(t.w.equip_member(30, t.id(hood), 0, -1));
  EXPECT_FALSE(t.w.equip_member(30, t.id(hood), 0, 1500)) << "nothing left to sell";

  EXPECT_TRUE(t.w.equip_member(27, t.id(lt), 0, 0));
  // Taking and returning move one item between the stock and the member, so the count goes from 2
  // to 1 and back to 2.
  EXPECT_EQ(t.w.armoury_count(0, 0), 1);
  EXPECT_TRUE(t.w.equip_member(28, t.id(lt), 0, 0));
  EXPECT_EQ(t.w.armoury_count(0, 0), 2);
  // He has already given the item back, so a second return fails and cannot add stock from
  // nothing.
  EXPECT_FALSE(t.w.equip_member(28, t.id(lt), 0, 0));
  // The next three refusals cover a position past the shop, an operation that is not handled and
  // member id 0, which names nobody.
  EXPECT_FALSE(t.w.equip_member(27, t.id(lt), 6, 0));
  EXPECT_FALSE(t.w.equip_member(35, t.id(lt), 0, 0));
  EXPECT_FALSE(t.w.equip_member(27, 0, 0, 0));
  EXPECT_EQ(t.w.armoury_count(3, 0), 0);
}

TEST(Armoury, QaPurchasesUseTheSlotPrices) {
  test::RosterWorld t;
  t.w.gangs[1].cash = 3000;
  // This purchase takes a slot number and its own price list: slot 5 costs 3000 here, while the
  // shop's position 5, also slot 5, costs 500.
  EXPECT_TRUE(t.w.buy_armoury_item(1, 5));
  EXPECT_EQ(t.w.armoury[1][5], 1);
  EXPECT_EQ(t.w.gangs[1].cash, 0);
  EXPECT_FALSE(t.w.buy_armoury_item(1, 0));
  t.w.gangs[1].cash = 5000;
  EXPECT_TRUE(t.w.buy_armoury_item(1, 9)) << "a class-2 car into the pool";
  EXPECT_EQ(t.w.gangs[1].pool_vehicles, 1);
  EXPECT_EQ(t.w.gang_vehicle_count(1, 2), 1);
  EXPECT_EQ(t.w.armoury[1][9], 0) << "cars are entities, not stock";
  EXPECT_FALSE(t.w.buy_armoury_item(1, 10));
}

TEST(Armoury, CarsChangeHandsAndTheLowerNumberIsSold) {
  test::RosterWorld t;
  const std::size_t man = t.hire(0, 29);
  // The arguments are gang, car class and holder id, with holder 0 for the gang's pool. The result
  // is an entity index, or -1 on failure, so it must be checked before it is cast to an unsigned
  // type.
  const std::int64_t a = t.w.add_gang_vehicle(0, 1, t.id(man));
  const std::int64_t b = t.w.add_gang_vehicle(0, 1, t.id(man));
  const std::int64_t pool = t.w.add_gang_vehicle(0, 0, 0);
  ASSERT_GE(a, 0);
  ASSERT_GE(pool, 0);
  const Entity& car_a = t.at(static_cast<std::size_t>(a));
  EXPECT_EQ(car_a.subtype, 12);
  EXPECT_EQ(car_a.look, 17u);
  EXPECT_EQ(car_a.entity_class, 254);
  EXPECT_EQ(car_a.assigned_member, t.id(man)) << "he drives the car he holds";
  // The hold stamp records the order in which cars came to their holders, and it decides which of
  // two equal cars is sold.
  EXPECT_LT(car_a.hold_stamp, t.at(static_cast<std::size_t>(b)).hold_stamp);
  EXPECT_EQ(t.w.vehicles_held_by(t.id(man), 1), 2);
  EXPECT_EQ(t.w.gang_vehicles(0, t.id(man)), (std::vector<std::uint64_t>{static_cast<std::uint64_t>(a),
                                                                          static_cast<std::uint64_t>(b)}));

  // He holds two cars of class 1, and the one with the lower stamp goes. The class 2 sale further
  // down fails because he has none.
  ASSERT_TRUE(t.w.equip_member(34, t.id(man), 1, 1000));
  EXPECT_EQ(t.at(static_cast<std::size_t>(a)).category, kCategoryEmpty) << "the lower number";
  EXPECT_EQ(t.at(static_cast<std::size_t>(a)).assigned_member, 0xFFFFFFFFu) << "retired for the driving";
  // A sold car gets 0xFFFFFFFF as its holder instead of 0, since 0 would put it in the pool.
  EXPECT_EQ(t.at(static_cast<std::size_t>(a)).holder, 0xFFFFFFFFu);
  EXPECT_EQ(t.at(static_cast<std::size_t>(b)).alive, 1);
  EXPECT_FALSE(t.w.equip_member(34, t.id(man), 2, 1000));

  t.w.gangs[0].pool_vehicles = 1;
  // Operation 31 moves a pool car to the member. The car's holder and the gang's pool count have
  // to change together.
  ASSERT_TRUE(t.w.equip_member(31, t.id(man), 0, 0));
  EXPECT_EQ(t.at(static_cast<std::size_t>(pool)).holder, t.id(man));
  EXPECT_EQ(t.w.gangs[0].pool_vehicles, 0);
  EXPECT_GT(t.at(static_cast<std::size_t>(pool)).hold_stamp, t.at(static_cast<std::size_t>(b)).hold_stamp)
      << "a moved car takes the highest number";
  EXPECT_FALSE(t.w.equip_member(31, t.id(man), 0, 0)) << "no pool car left";

  // Carry index 5 goes back to armoury slot 5.
  t.at(man).carried_counts[5] = 2;
  t.w.return_member_items(0, man);
  EXPECT_EQ(t.w.armoury[0][5], 2);
  EXPECT_EQ(t.w.gang_vehicles(0, t.id(man)).size(), 0u);
  EXPECT_EQ(t.w.gang_vehicle_count(0, 0), 1);
  // Two cars return to the pool, the remaining class 1 car and the class 0 car taken from it. The
  // class 0 count is therefore 1 while the pool count is 2.
  EXPECT_EQ(t.w.gangs[0].pool_vehicles, 2);

  t.w.gangs[2].hq_x = -1;
  EXPECT_EQ(t.w.add_gang_vehicle(2, 0, 0), -1) << "no headquarters";
  // Car classes run from 0 to 2, so 3 is refused even for a gang that has a headquarters.
  EXPECT_EQ(t.w.add_gang_vehicle(0, 3, 0), -1);
}

TEST(Armoury, TheRebuildUsesPoolCarsFirstAndBoundsTheSavedCounts) {
  test::RosterWorld t;
  const std::size_t man = t.hire(1, 29);
  const std::int64_t pool_car = t.w.add_gang_vehicle(1, 0, 0);
  // Two cars are owed and one waits in the pool, so the rebuild hands that one over and creates
  // just one more.
  t.at(man).vehicles_to_restore(0) = 2;
  const std::size_t negative = t.hire(1, 29);
  // The saved counts are unsigned but are read as signed, so this value and 2^31 both come out
  // negative and restore nothing, instead of asking for billions of cars.
  t.at(negative).vehicles_to_restore(1) = 0xFFFFFFFFu;  // -1
  const std::size_t huge = t.hire(2, 29);
  t.at(huge).vehicles_to_restore(2) = 0x80000000u;  // 2^31, read as negative
  const std::size_t big = t.hire(3, 29);
  t.at(big).vehicles_to_restore(2) = 5000;
  t.w.armoury[1][3] = 4;
  const std::size_t before = t.w.entities.size();
  t.w.rebuild_gang_vehicles();
  EXPECT_EQ(t.at(static_cast<std::size_t>(pool_car)).holder, t.id(man));
  EXPECT_EQ(t.w.vehicles_held_by(t.id(man), 0), 2);
  EXPECT_EQ(t.w.vehicles_held_by(t.id(negative), 1), 0);
  EXPECT_EQ(t.w.vehicles_held_by(t.id(huge), 2), 0);
  EXPECT_EQ(t.w.vehicles_held_by(t.id(big), 2), kImportCarCap);
  // One new car for the first man plus kImportCarCap for the one who asked for 5000. The two
  // negative counts add none.
  EXPECT_EQ(t.w.entities.size(), before + 1 + static_cast<std::size_t>(kImportCarCap));
  // The saved count is cleared once used, so a later rebuild does not hand out the same cars
  // again.
  EXPECT_EQ(t.at(man).vehicles_to_restore(0), 0u);
  EXPECT_EQ(t.w.armoury[1][3], 0);
}

TEST(Armoury, EndingAJourneyLeavesTheCarBesideTheKerb) {
  test::DefaultCity city = test::make_default_city();
  World& w = *city.world;
  ASSERT_GT(city.start_journeys(4, 7), 0);
  // Starts one past the last index to mean that no rider was found, which the assertion after the
  // loop checks.
  std::size_t rider = w.entities.size();
  for (const auto& j : w.driving.journeys) {
    // Journeys name persons by one-based id, with 0 for nobody, so an index is the id less one.
    // The car id below works the same way.
    if (j.person != 0) rider = j.person - 1;
  }
  ASSERT_LT(rider, w.entities.size());
  const std::uint32_t car = w.entities.entities[rider].vehicle;
  ASSERT_NE(car, 0u);
  // Set by hand so that the zero checked at the end must come from ending the journey.
  w.entities.entities[rider].in_vehicle = 1;
  w.end_member_journey(rider);
  EXPECT_FALSE(w.driving.has_journey(rider));
  EXPECT_EQ(w.entities.entities[car - 1].sub_x, 48);
  EXPECT_EQ(w.entities.entities[car - 1].sub_y, 44);
  EXPECT_EQ(w.entities.entities[rider].in_vehicle, 0);
  EXPECT_EQ(w.entities.entities[rider].vehicle, 0u);
}

}  // namespace
}  // namespace vyr::core
