#include <gtest/gtest.h>

#include <memory>

#include "core/economy/value_formulas.h"
#include "core/world/world.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

using test::cell_in;

struct DisposalWorld {
  World world;
  DisposalWorld() {
    test::install_small_economy(world, 2);
  }
  Cell& cell(std::uint32_t x, std::uint32_t y) { return cell_in(*world.city_map(), x, y); }
  // A legal business of gang 1 at (x, y).
  Cell& business(std::uint32_t x, std::uint32_t y) {
    Cell& c = cell(x, y);
    c.kind = 3;
    c.site_class = 4;
    c.business_row = 0;
    c.owner_gang = 1;
    return c;
  }
};

TEST(Disposals, CodesOfTheCheckAndTheBookings) {
  DisposalWorld w;
  Cell& shop = w.business(1, 1);
  // Premises running in it: a sale is refused, a shutdown is not.
  shop.has_premises = 1;
  shop.premises.type = 3;
  EXPECT_EQ(w.world.book_sale(1, 1, 1), 2);
  EXPECT_EQ(w.world.book_shutdown(1, 1, 1), 0);
  EXPECT_EQ(shop.flags & 0x1C0, 0xC0);
  EXPECT_EQ(w.world.book_shutdown(1, 1, 1), 3);
  EXPECT_EQ(w.world.book_sale(1, 1, 1), 3);

  Cell& other = w.business(3, 1);
  EXPECT_EQ(w.world.book_sale(3, 1, 1), 0);
  EXPECT_EQ(other.flags & 0x340, 0x240);
  EXPECT_EQ(w.world.book_sale(3, 1, 1), 4);

  Cell& office = w.business(1, 3);
  office.has_premises = 1;
  office.premises.type = 10;
  EXPECT_EQ(w.world.disposal_check(1, 3, 1, true), 5);   // the gang's own Office
  EXPECT_EQ(w.world.disposal_check(1, 3, 2, true), 1);   // another gang's Office
  EXPECT_EQ(w.world.disposal_check(3, 3, 1, false), 1);  // a street cell
  EXPECT_EQ(w.world.disposal_check(1, 1, -1, false), 1);
  EXPECT_EQ(w.world.disposal_check(99, 1, 1, false), 1);
  // A part of a building answers for its anchor.
  Cell& part = w.cell(2, 3);
  part.anchor_x = 1;
  part.anchor_y = 3;
  EXPECT_EQ(w.world.disposal_check(2, 3, 1, true), 5);
  // Managed by a live man of the gang: the gang's, whoever owns it.
  Cell& run = w.business(6, 1);
  run.owner_gang = 2;
  Entity m = test::person(1, 29);
  m.alive = 1;
  w.world.entities.append(m);
  run.manager_id = entity_id(w.world.entities.size() - 1);
  EXPECT_EQ(w.world.disposal_check(6, 1, 1, true), 0);
}

TEST(Disposals, SackingRefusesABossAnotherGangsManOrADeadOne) {
  struct Case {
    const char* what;
    std::int32_t gang;
    std::uint8_t subtype;
    std::uint8_t alive;
    bool sacked;
  };
  const Case cases[] = {
      {"his own hood", 1, 29, 1, true},
      {"the boss", 1, 31, 1, false},
      {"another gang's man", 2, 29, 1, false},
      {"a dead man", 1, 29, 0, false},
  };
  for (const Case& c : cases) {
    DisposalWorld w;
    Cell& shop = w.business(1, 1);
    Entity m = test::person(c.gang, c.subtype);
    m.alive = c.alive;
    w.world.entities.append(m);
    shop.manager_id = entity_id(w.world.entities.size() - 1);
    EXPECT_EQ(w.world.sack_manager(1, 1, 1), c.sacked) << c.what;
    EXPECT_EQ(shop.manager_id == 0, c.sacked) << c.what;
    EXPECT_EQ(w.world.entities.entities.back().gang, c.sacked ? -1 : c.gang) << c.what;
  }
}

TEST(Disposals, ToggleKeepsTheBooking) {
  DisposalWorld w;
  Cell& shop = w.business(1, 1);
  ASSERT_EQ(w.world.book_shutdown(1, 1, 1), 0);
  EXPECT_TRUE(w.world.set_premises_toggle(1, 1, true));
  EXPECT_EQ(shop.flags & 0x180, 0x180);
  EXPECT_TRUE(w.world.set_premises_toggle(1, 1, false));
  EXPECT_EQ(shop.flags & 0x1C0, 0xC0);
  EXPECT_FALSE(w.world.set_premises_toggle(-1, 1, true));
}

TEST(Shipments, CarriersCarryAtMostThirtyTwoUnits) {
  struct Case {
    std::int64_t amount;
    std::vector<std::uint8_t> loads;
  };
  const Case cases[] = {{33, {17, 16}}, {32, {32}}, {65, {22, 22, 21}}, {0, {}}};
  for (const Case& c : cases) {
    DisposalWorld w;
    std::uint64_t cursor = 0;
    w.world.dispatch_shipment(1, CellPos{0, 0}, CellPos{4, 0}, 1, c.amount, 0, cursor);
    const std::vector<Shipment>& list = w.world.gangs[1].goods.shipments;
    ASSERT_EQ(list.size(), c.loads.size()) << c.amount;
    for (std::size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k].load, c.loads[k]) << c.amount;
      EXPECT_EQ(list[k].goods_kind, 1);
      EXPECT_EQ(list[k].dest_x, 4);
    }
  }
}

TEST(Shipments, IdleCarriersAreReusedAndNewOnesMadeOnlyWhenNoneIsLeft) {
  DisposalWorld w;
  Entity carrier = test::person(-1, 12);
  carrier.entity_class = 254;
  carrier.alive = 1;
  w.world.entities.append(carrier);
  w.world.movement.bind_entities(w.world.entities);
  for (std::uint32_t x = 0; x < 5; ++x) w.cell(x, 0).road_flags = 1;  // a pavement to walk
  w.world.movement.map = w.world.city_map();
  std::uint64_t cursor = 0;
  w.world.dispatch_shipment(1, CellPos{0, 0}, CellPos{4, 0}, 0, 40, 0, cursor);
  // The one idle carrier walks the first load; a new one is made for the
  // second, with the serial below the created range.
  ASSERT_EQ(w.world.entities.size(), 2u);
  const Entity& made = w.world.entities.entities[1];
  EXPECT_EQ(made.subtype, 12);
  EXPECT_EQ(made.entity_class, 254);
  EXPECT_EQ(made.tag, static_cast<std::uint32_t>(1 - 0x400000));
  EXPECT_EQ(cursor, 2u);
}

TEST(PropertyValue, WarehouseYardsSoupKitchensAndSites) {
  DisposalWorld w;
  Cell& yard = w.cell(1, 1);
  yard.kind = 6;
  yard.level = 100;
  EXPECT_EQ(w.world.property_value(1, 1, 1), std::max(warehouse_value(100, true), 0));
  Cell& shop = w.business(3, 1);
  shop.level = 100;
  w.world.economic_model->land_table.assign(16, {500});
  // The site's worth is at least its land value x 6 / 5 x its shape.
  EXPECT_EQ(w.world.property_value(3, 1, 0), 600);
  EXPECT_EQ(w.world.sale_offer(3, 1), 720);  // the computer gangs add a fifth
  shop.vacant = 1;
  EXPECT_EQ(w.world.sale_offer(3, 1), 600);
  // Status byte 3 values the site by its level alone, whatever stands on it;
  // a destroyed building's damage class is no such mark.
  shop.vacant = 0;
  shop.damage_class() = 3;
  EXPECT_EQ(w.world.ai_site_value(shop), 720);
  shop.status_byte = 3;
  EXPECT_EQ(w.world.ai_site_value(shop), quality_row_value(w.world.economic_model.get(), 100));
  EXPECT_NE(w.world.ai_site_value(shop), 720);
  w.world.value_tables.reset();
  EXPECT_EQ(w.world.property_value(3, 1, 0), 0);
}

}  // namespace
}  // namespace vyr::core
