// Keeping or letting go of a computer gang's business.
#include <gtest/gtest.h>

#include <vector>

#include "core/ai/ai_planners.h"
#include "core/world/cell_ops.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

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
      w.world.orders.run_business(man, w.world.entities, test::OrderWorld::order(order_kind::kRunBusiness, 7, 7));
      ASSERT_EQ(shop.manager_id, entity_id(man));
    }
    shop.set_kept_running(c.kept_before);
    std::vector<Cell*> staffed;
    ai_close_asset(w.world, 1, shop, c.keep, staffed);
    const char* what = c.keep ? "keep" : "close";
    EXPECT_EQ(staffed.size(), c.listed ? 1u : 0u) << what << c.kept_before << c.own_manager;
    EXPECT_EQ(shop.is_kept_running(), c.kept_after) << what << c.kept_before << c.own_manager;
    EXPECT_EQ(shop.manager_id != 0, c.manager_after) << what << c.kept_before << c.own_manager;
  }
}

}  // namespace
}  // namespace vyr::core
