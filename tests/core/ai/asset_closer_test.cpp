// Keeping or letting go of a computer gang's business.
#include <gtest/gtest.h>

#include <vector>

#include "core/ai/ai_planners.h"
#include "core/world/cell_ops.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// A cell is listed for staffing when it is kept, unless it was kept before and the gang's own man
// already runs it. Closing takes the manager off a cell that was kept before, as in the fourth
// case; in the fifth nothing was being kept, so he stays.
TEST(AssetCloser, KeptCellsAreStaffedUnlessTheirOwnManRunsThem) {
  struct Case {
    bool kept_before, keep, own_manager;
    bool listed, kept_after, manager_after;
  };
  for (const Case c : {Case{false, true, true, true, true, true},      // newly kept: run it
                       Case{true, true, true, false, true, true},      // already run by his man
                       Case{true, true, false, true, true, false},     // kept but unmanned
                       Case{true, false, true, false, false, false},   // let go: the man goes back
                       Case{false, false, true, false, false, true}}) {  // never kept: untouched
    test::OrderWorld w(test::TestCity::grid(4, 4), 4);
    const std::size_t man = w.add(1, 29, 2, 2);
    w.bind();
    Cell& shop = *w.world.map->cell_at(7, 7);
    shop.kind = 3;
    shop.site_class = 4;
    set_cell_gang(*w.world.map, shop, 1);
    if (c.own_manager) {
      // The manager comes in through the order system and is not written into the cell. The
      // assertion below stops the test if the order did not take, since the manager column would
      // then mean nothing.
      w.world.orders.run_business(man, w.world.entities, test::OrderWorld::order(order_kind::kRunBusiness, 7, 7));
      ASSERT_EQ(shop.manager_id, entity_id(man));
    }
    // Set after the order, so that the case's own value is what ai_close_asset finds, whatever the
    // order did to the flag.
    shop.set_kept_running(c.kept_before);
    std::vector<Cell*> staffed;
    ai_close_asset(w.world, 1, shop, c.keep, staffed);
    const char* what = c.keep ? "keep" : "close";
    EXPECT_EQ(staffed.size(), c.listed ? 1u : 0u) << what << c.kept_before << c.own_manager;
    EXPECT_EQ(shop.is_kept_running(), c.kept_after) << what << c.kept_before << c.own_manager;
    EXPECT_EQ(shop.manager_id != 0, c.manager_after) << what << c.kept_before << c.own_manager;
  }
}

TEST(ManagerValue, TheManagersSkillsAgainstTheTypesIncomeAtItsShare) {
  struct Case {
    const char* what;
    bool premises, alive;
    std::int32_t running_cost, type;
    std::int64_t want;
  };
  // Income 120 at quality row 2 (level 40), share 50 %, skills 30 + 33:
  // 50 x 63 x 120 / 6300 = 60.
  for (const Case c : {Case{"a worked value", true, true, 5, 3, 60}, Case{"no premises", false, true, 5, 3, 0},
                       Case{"a dead manager", true, false, 5, 3, 0}, Case{"a type without cost", true, true, 0, 3, 0},
                       Case{"no business row", true, true, 5, 15, 0}}) {
    World world;
    test::install_small_economy(world, 2);
    EconomyModel& m = *world.economic_model;
    // Level 40 selects row 2 and income_column selects column 1, the single filled entry, so
    // reading another row or column would give 0 instead of 60.
    m.income_table = {{0, 0}, {0, 0}, {0, 120}};
    m.share_table = {{50}};
    for (auto& b : m.business_rows) {
      b.income_column = 1;
      b.running_cost = c.running_cost;
    }
    Cell& shop = test::cell_in(*world.city_map(), 1, 0);
    shop.level = 40;
    shop.has_premises = c.premises ? 1 : 0;
    shop.premises.type = static_cast<std::uint8_t>(c.type);
    Entity man = test::person(1, 29);
    man.alive = c.alive ? 1 : 0;
    man.stats[kStatOrganization] = 30;
    man.stats[kStatBusiness] = 33;
    world.entities.append(man);
    // The id is derived from the last index, so it has to be worked out after the append.
    shop.manager_id = entity_id(world.entities.size() - 1);
    EXPECT_EQ(world.manager_value(shop), c.want) << c.what;
    // Taking the manager away is the single change to a setup that has just given 60.
    if (c.want != 0) {
      shop.manager_id = 0;
      EXPECT_EQ(world.manager_value(shop), 0) << "no manager";
    }
  }
}

}  // namespace
}  // namespace vyr::core
