/*
 * Runs orders through whole small worlds and checks how they start, walk, end and report. A test
 * adds people, binds the world, pushes an order and steps it with update or run; the outcome is
 * read from the man's slot, the event history, the notices and the changed gang or city data. Log
 * lines are checked by a separate process whose log file the parent reads back. One test stands
 * apart: it compares random_marked_cell with a plain loop, draw for draw, because both must leave
 * the generator in the same state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/core/orders/order_fixture.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
namespace k = order_kind;

// A city of closed cells with a pavement strip along row 0 (x 0..9) and a
// separate strip along row 8 (x 0..9).
TestCity strips() {
  // Two by two blocks of five cells make a city of 10 by 10 cells, so both strips span its width.
  // The seven closed rows between them split it into two walk regions.
  TestCity c(2, 2);
  c.streets(0, 0, 9, 0);
  c.streets(0, 8, 9, 8);
  return c;
}

// Gives the newest code in the whole history, not that of the latest order. An order that ends
// without an event leaves the previous code standing; 99 means there has been no event at all.
std::int32_t last_code(OrderWorld& w) {
  return w.orders().event_history.empty() ? 99 : w.orders().event_history.back().code;
}

TEST(WalkBranch, GoToABuildingWalksToItsAnchorOrTheNearestPavement) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.bind();
  w.orders().push_order(a, OrderWorld::order(k::kGoTo, 6, 7));
  w.update();
  const Order& o = *w.orders().current_order(a);
  ASSERT_LT(o.anchor_x, 0xFFFEu);  // the door's pavement cell
  EXPECT_TRUE(w.world.movement.cell_walkable(o.anchor_x, o.anchor_y));
  EXPECT_EQ(w.slot(a).walking, 1);
  // Copied out because o refers to the order in the man's slot, which is gone once the run has
  // ended it.
  const std::uint16_t ax = o.anchor_x, ay = o.anchor_y;
  w.run(a);
  EXPECT_FALSE(w.slot(a).current);
  EXPECT_EQ(w.at(a).x, ax);
  EXPECT_EQ(w.at(a).y, ay);
  EXPECT_EQ(w.notice_kinds().back(), 11);
  EXPECT_NE(w.world.map->cell_at(6, 7)->known_mask & 1, 0);  // the site became known

  // A building without doors has no anchor: 0xFFFE, and the walk goes to the
  // nearest walkable cell within two cells.
  TestCity city = TestCity::grid(4, 4);
  // Closes the whole block around the goal with buildings that have no door, so no anchor can be
  // found and the man has to stop near the goal instead of at it.
  for (int x = 6; x <= 9; ++x) {
    for (int y = 6; y <= 9; ++y) city.building(x, y, 3, 56);
  }
  OrderWorld v(city);
  const std::size_t b = v.add(0, 29, 0, 0);
  v.bind();
  v.orders().push_order(b, OrderWorld::order(k::kGoTo, 6, 7));
  v.update();
  EXPECT_EQ(v.orders().current_order(b)->anchor_x, 0xFFFEu);
  v.run(b);
  EXPECT_FALSE(v.slot(b).current);
  EXPECT_LE(std::max(std::abs(v.at(b).x - 6), std::abs(v.at(b).y - 7)), 2);
  EXPECT_TRUE(v.world.movement.cell_walkable(v.at(b).x, v.at(b).y));
}

TEST(WalkBranch, EachFailureEndsWithACodeZeroEventAndNoticeEight) {
  struct Case {
    const char* what;
    std::uint16_t from_x, from_y, to_x, to_y;
    std::uint8_t kind;
  } cases[] = {
      {"no pavement anchor", 0, 0, 5, 4, k::kGoTo},
      {"sealed start building", 5, 5, 3, 0, k::kGoTo},
  };
  // In the first case the goal (5,4) is four rows from either strip, beyond the two cells searched
  // for pavement. In the second the goal is on a strip, so the failure comes from the closed start
  // cell (5,5). Both orders end within the first update, before the man has moved.
  for (const Case& c : cases) {
    OrderWorld w(strips());
    const std::size_t a = w.add(0, 29, c.from_x, c.from_y);
    w.bind();
    w.orders().push_order(a, OrderWorld::order(c.kind, c.to_x, c.to_y));
    w.update();
    EXPECT_FALSE(w.slot(a).current) << c.what;
    EXPECT_EQ(last_code(w), 0) << c.what;
    EXPECT_EQ(w.notice_kinds().back(), 8) << c.what;
    EXPECT_EQ(w.at(a).x, c.from_x) << c.what;
  }
}

TEST(WalkBranch, ArrivalFailures) {
  // The walk gave up: a goal in another walk region is never reached.
  {
    OrderWorld w(strips());
    const std::size_t a = w.add(0, 29, 0, 0);
    w.bind();
    // The goal (3,8) is itself walkable, so the walk does start; that no path joins the two strips
    // shows only later, and the man is still in row 0 when the order ends.
    w.orders().push_order(a, OrderWorld::order(k::kWorkAtBusiness, 3, 8));
    w.update();
    ASSERT_EQ(w.slot(a).walking, 1);
    w.run(a);
    EXPECT_FALSE(w.slot(a).current);
    EXPECT_EQ(last_code(w), 0);
    EXPECT_EQ(w.at(a).y, 0);
  }
  // The site refuses a delivery (a fire-damaged building) and a set-up needs
  // a lot.
  for (std::uint8_t kind : {k::kDeliverMoney, k::kSetUpBusiness}) {
    OrderWorld w;
    // Only the delivery needs the damaged site. The set-up is refused by the same cell undamaged,
    // because a building already stands there.
    if (kind == k::kDeliverMoney) w.world.map->cell_at(6, 6)->state_code = 1;
    const std::size_t a = w.add(0, 29, 0, 0);
    w.bind();
    w.orders().push_order(a, OrderWorld::order(kind, 6, 6));
    w.run(a);
    EXPECT_FALSE(w.slot(a).current) << int(kind);
    EXPECT_EQ(last_code(w), 0) << int(kind);
    // A refused set-up must not leave a booking behind, or the rollover would still act on it.
    EXPECT_TRUE(w.orders().rollover_bookings.empty());
  }
}

// The order of the calls is the order of the expected log lines, so a new call here needs its line
// at the same place in the test below.
int failure_lines_body() {
  // One of each walk failure and the purchase lines, logged to the file the
  // parent names.
  for (int which = 0; which < 3; ++which) {
    OrderWorld w(strips());
    const std::size_t a = which == 1 ? w.add(0, 29, 5, 5) : w.add(0, 29, 0, 0);
    w.bind();
    const std::uint16_t tx[] = {5, 3, 3}, ty[] = {4, 0, 8};
    w.orders().push_order(a, OrderWorld::order(which == 2 ? k::kWorkAtBusiness : k::kGoTo, tx[which], ty[which]));
    w.run(a);
  }
  OrderWorld w;
  const std::size_t a = w.add(1, 29, 0, 0);
  w.bind();
  w.world.gangs[1].cash = 100;
  // The owner has to be set before the second purchase, which is refused as already gang-run. The
  // first is refused for lack of money, as gang 1 holds only 100.
  w.world.map->cell_at(7, 6)->owner_gang = 0;
  w.orders().buy_premises(a, w.world.entities, OrderWorld::order(k::kBuyPremises, 6, 6));
  w.orders().buy_premises(a, w.world.entities, OrderWorld::order(k::kBuyPremises, 7, 6));
  w.orders().buy_premises(a, w.world.entities, OrderWorld::order(k::kBuyPremises, 0, 0));
  Order cheap = OrderWorld::order(k::kBuyPremises, 8, 6);
  // The amount on the order is the price paid, so 60 is within the 100 in cash and this purchase
  // goes through.
  cheap.amount = 60;
  w.orders().buy_premises(a, w.world.entities, cheap);
  w.orders().run_business(a, w.world.entities, OrderWorld::order(k::kRunBusiness, 0, 0));
  // Without a business class the cell would be refused as not a business, like (0,0) above, and
  // the ownership check would not show.
  w.world.map->cell_at(7, 6)->site_class = 4;  // a business, but gang 0's
  w.orders().run_business(a, w.world.entities, OrderWorld::order(k::kRunBusiness, 7, 6));
  Order setup = OrderWorld::order(k::kSetUpBusiness, 6, 6);
  setup.setup_class = 1;
  w.orders().set_up_business(a, w.world.entities, setup);
  // The logged 131 is the value after the rise of 3, so it stood at 128. The raw change of -300 in
  // the next call stops at 0 instead of going negative, and its null reason is logged as "event".
  w.orders().raise_hostility(w.world.gangs, 1, 0, 3, "shot at");
  w.orders().raise_hostility_raw(w.world.gangs, 0, 1, -300, nullptr);
  w.orders().record_racket(*w.world.map->cell_at(11, 11), 1, "extorted");
  w.orders().push_order(a, OrderWorld::order(k::kExportGoods, 3, 3));
  // The flag and the cargo are set on an order already in the slot, so that clearing it reports
  // the load. The middle entry is left alone and shows as the 0 in 2/0/5.
  w.orders().current_order(a)->flags = 0x800;
  w.orders().slot_of(a)->export_cargo[0] = 2;
  w.orders().slot_of(a)->export_cargo[2] = 5;
  w.orders().clear_orders(a);
  return 0;
}
// Ties the body to the name that run_fresh asks for in the test below; the two strings must stay
// the same.
const test::FreshChild kFailureLines("order_failure_lines", &failure_lines_body);

TEST(WalkBranch, FailureAndPurchaseLines) {
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / "sim.log";
  const test::ProcessResult r =
      test::run_fresh("order_failure_lines", dir.path(), {{"VYR_SIM_LOG_FILE", file.string()}});
  // Checked before the file is read, so that a child that failed reports its error output instead
  // of a puzzling text difference.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The whole text is compared, so a missing, extra or reordered line fails as much as a changed
  // one.
  EXPECT_EQ(text.str(),
            "[sim] orders: g0 'Go to' FAILED short of (5,4) - no pavement anchor\n"
            "[sim] orders: g0 'Go to' FAILED short of (3,0) - sealed start building\n"
            "[sim] orders: g0 'Work at business' FAILED short of (3,8) - walk gave up\n"
            "[sim] buy: g1 FAILED at (6,6) - not enough money\n"
            "[sim] buy: g1 FAILED at (7,6) - already gang-run\n"
            "[sim] buy: g1 (0,0) inert (0x4CC8F0 default arm)\n"
            "[sim] buy: g1 bought business (8,6) for $60\n"
            "[sim] run: g1 FAILED at (0,0) - not a business\n"
            "[sim] run: g1 FAILED at (7,6) - not our business\n"
            "[sim] setup: g1 FAILED at (6,6) - site refused the build\n"
            "[sim] hostility: g1 +3 toward g0 (shot at) -> 131\n"
            "[sim] hostility: g0 raw -300 toward g1 (event) -> 0\n"
            "[sim] racket: g1 extorted business at (11,11)\n"
            "[sim] export: g1 order dropped on the road - 2/0/5 cases back to the depot\n");
}

TEST(BuyPremises, AClosedShellOrLotFreesItsBuyerAfterTheWaitOtherPurchasesWaitForTheRollover) {
  for (const bool shell : {true, false}) {
    OrderWorld w;
    w.world.map->cell_at(6, 6)->vacant = shell ? 1 : 0;  // for sale: a closed shell
    const std::size_t a = w.add(0, 29, 0, 0);
    w.bind();
    w.world.gangs[0].cash = 10000;
    w.orders().push_order(a, OrderWorld::order(k::kBuyPremises, 6, 6));
    int ticks = 0;
    // The update steps the order and the tick moves the walker, so both are needed to get him to
    // the site. The bound of 4000 ends the loop if phase 4 is never reached.
    while (w.orders().current_order(a)->phase() != 4 && ticks < 4000) {
      w.update();
      w.world.movement.tick(w.world.entities, w.world.rng.get(), 1);
      ++ticks;
    }
    ASSERT_EQ(w.orders().current_order(a)->phase(), 4u);
    EXPECT_EQ(w.slot(a).wait_counter, shell ? 500 : 0);
    // For the shell these updates count 500 down to 0 with the order still in place; the next one
    // ends it. The other purchase has no counter and keeps its man until the rollover.
    for (int t = 0; t < 500; ++t) w.update();
    EXPECT_TRUE(w.slot(a).current);  // the counter reached 0 on the last tick
    w.update();
    EXPECT_EQ(!w.slot(a).current, shell);
    // The shell's purchase lives on as a booking once its man is free. The other has no booking,
    // because it is still the order in the man's slot.
    EXPECT_EQ(w.orders().rollover_bookings.size(), shell ? 1u : 0u);
    EXPECT_EQ(w.world.gangs[0].cash, 10000);  // nothing bought yet
    // The rollover must settle both forms: the booking of a man who has left and the order of one
    // still waiting. Either way 10000 becomes 9500.
    w.orders().set_up_businesses_at_rollover(w.world.entities);
    EXPECT_EQ(w.world.gangs[0].cash, 9500);  // 500 for a shell or a business
    EXPECT_FALSE(w.slot(a).current);
    // People are numbered from 1, so 1 is the buyer himself, who becomes manager of the business.
    // The shell gets no manager.
    EXPECT_EQ(w.world.map->cell_at(6, 6)->manager_id, shell ? 0u : 1u);
  }
}

TEST(InlineKinds, StandNeverEndsAndPoliceAreHeld) {
  OrderWorld w;
  const std::size_t hood = w.add(0, 29, 0, 0), cop = w.add(-1, 17, 5, 0);
  w.bind();
  w.orders().push_order(hood, OrderWorld::order(k::kStand));
  w.orders().push_order(cop, OrderWorld::order(k::kStand));
  for (int t = 0; t < 50; ++t) w.update();
  EXPECT_EQ(w.orders().current_order(hood)->kind, k::kStand);
  EXPECT_EQ(w.orders().current_order(cop)->kind, k::kStand);
  EXPECT_EQ(w.world.movement.walker_of(cop)->held, 1);
  // A man who has not needed a walker may have none, which counts as not held.
  const MovementSystem::Walker* own = w.world.movement.walker_of(hood);
  EXPECT_TRUE(own == nullptr || own->held == 0);
}

TEST(InlineKinds, PatrolEndsOnlyWhenNoWalkStartsFromAnUnwalkableCell) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 5);
  w.bind();
  w.orders().push_order(a, OrderWorld::order(k::kPatrol, 5, 5));
  for (int t = 0; t < 300; ++t) {
    w.update();
    w.world.movement.tick(w.world.entities, w.world.rng.get(), 1);
  }
  EXPECT_EQ(w.orders().current_order(a)->kind, k::kPatrol);
  EXPECT_NE(w.slot(a).serial, 0);
  // Walled in on a cell no one walks: no walk can start and the patrol ends.
  TestCity city(2, 2);
  // The one walkable cell is five columns and five rows from the man at (8,8), so his patrol finds
  // nowhere to start and ends on the first update.
  city.street(3, 3);
  OrderWorld v(city);
  const std::size_t b = v.add(0, 29, 8, 8);
  v.bind();
  v.orders().push_order(b, OrderWorld::order(k::kPatrol, 8, 8));
  v.update();
  EXPECT_FALSE(v.slot(b).current);
  // On a walkable cell the same patrol stays.
  OrderWorld u(city);
  const std::size_t c = u.add(0, 29, 3, 3);
  u.bind();
  u.orders().push_order(c, OrderWorld::order(k::kPatrol, 3, 3));
  for (int t = 0; t < 20; ++t) u.update();
  EXPECT_TRUE(u.slot(c).current);
}

// The plain form of the marked-block draw: up to 8192 blocks drawn, each
// marked one tried with 64 cell draws. random_marked_cell must give the same
// cell after the same draws, however it spares itself the work.
bool plain_marked_cell(const BitGrid& blocks, const MovementSystem& movement, IRng& rng, int& out_x, int& out_y) {
  // Returns before any draw, so an empty grid leaves the generator untouched. It also keeps a zero
  // width or height away from the remainders below.
  if (!blocks.any() || blocks.width == 0 || blocks.height == 0) return false;
  for (int t = 0; t < 8192; ++t) {
    // Column before row, here and for the cells below: swapping two draws would give other cells
    // from the same seed. An unmarked block costs just these two draws.
    const std::uint32_t bx = rng.next() % blocks.width;
    const std::uint32_t by = rng.next() % blocks.height;
    if (!blocks.test(bx, by)) continue;
    // A marked block without a walkable cell uses up all 128 draws of this loop, and then the
    // search goes on with a new block. A shortcut has to advance the generator by as much.
    for (int u = 0; u < 64; ++u) {
      const int x = static_cast<int>(bx * 5 + rng.next() % 5);
      const int y = static_cast<int>(by * 5 + rng.next() % 5);
      if (movement.cell_walkable(x, y)) {
        out_x = x;
        out_y = y;
        return true;
      }
    }
  }
  // The outputs are left as they came in, which is why the test starts them at -1 and compares
  // them even after a failed search.
  return false;
}

TEST(RandomMarkedCell, DrawsTheSameCellsAsThePlainLoopOnSparseDenseAndOddGrids) {
  // Twelve by twelve blocks, walkable only in block (10, 11) and the
  // first row of block (0, 0): block (1, 1) is marked but has no cell to walk.
  TestCity city(12, 12);
  city.streets(50, 55, 54, 59);
  city.streets(0, 0, 4, 0);
  OrderWorld w(city);
  w.bind();
  const MovementSystem& movement = w.world.movement;
  // Confirms the layout that the cases rely on: (52,57) lies in the live block (10,11), (7,7) in
  // the dead block (1,1).
  ASSERT_TRUE(movement.cell_walkable(52, 57));
  ASSERT_FALSE(movement.cell_walkable(7, 7));

  struct Case {
    const char* what;
    std::uint16_t width, height;
    std::vector<std::pair<int, int>> marked;
    std::size_t bytes = 0;  // 0: the grid's own size
    int padding_bit = -1;   // a bit set past the grid's last
  };
  // An empty list without a padding bit marks every block. With one block marked out of 60 * 60,
  // evenly spread draws miss it in all 8192 tries about one time in ten, so these grids can reach
  // the give-up path as well as a late find.
  const std::vector<Case> cases = {
      {"one far block", 12, 12, {{10, 11}}},
      {"a dead block before the live one", 12, 12, {{1, 1}, {10, 11}}},
      {"only a dead block", 12, 12, {{1, 1}}},
      {"a dead row and a live corner", 12, 12, {{1, 1}, {2, 1}, {3, 1}, {0, 0}}},
      {"every block", 12, 12, {}},
      {"bounds on the first and last columns", 12, 12, {{0, 0}, {11, 3}}},
      {"bounds on the last row, odd sides", 13, 12, {{10, 11}, {12, 11}}},
      {"marked past the grid only", 12, 11, {}, 0, 133},
      {"bytes shorter than the grid", 12, 12, {{1, 1}, {0, 0}}, 10},
      // Wide grids, where most runs of tries find no block inside the
      // bounds: the find falls in any of the streams of a run, or never.
      {"one live block on a wide grid", 60, 60, {{10, 11}}},
      {"one dead block on a wide grid", 60, 60, {{1, 1}}},
      {"a dead and a live block on a tall grid", 20, 90, {{1, 1}, {10, 11}}},
  };
  for (const Case& c : cases) {
    BitGrid g;
    g.reset(c.width, c.height);
    if (c.marked.empty() && c.padding_bit < 0) {
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) g.set(x, y);
      }
    }
    for (const auto& [x, y] : c.marked) g.set(x, y);
    // A 12 by 11 grid has 132 bits in 17 bytes. Bit 133 is in the last byte but belongs to no
    // block, so the bytes are not all zero although nothing is marked.
    if (c.padding_bit >= 0) g.bytes[static_cast<std::size_t>(c.padding_bit) / 8] |= 0x80u >> (c.padding_bit % 8);
    // Ten bytes hold 80 of the 144 bits: rows 0 to 5 and eight blocks of row 6. Both marked blocks
    // are still among them.
    if (c.bytes != 0) g.bytes.resize(c.bytes);
    // Enough seeds that the found try falls on either try of a two-try
    // turn of the draw loop.
    std::vector<std::uint32_t> seeds = {1u, 77u, 4242u};
    for (std::uint32_t seed = 100; seed < 124; ++seed) seeds.push_back(seed);
    for (std::uint32_t seed : seeds) {
      // One generator of each pair feeds the function under test and its twin the plain loop, so
      // neither run disturbs the other.
      DefaultRng a(seed), b(seed);
      Msvc1998Rng m(seed), n(seed);
      int ax = -1, ay = -1, bx = -1, by = -1, mx = -1, my = -1, nx = -1, ny = -1;
      const bool found = random_marked_cell(g, movement, a, ax, ay);
      EXPECT_EQ(found, plain_marked_cell(g, movement, b, bx, by)) << c.what << " seed " << seed;
      EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(bx, by)) << c.what << " seed " << seed;
      // Equal cells are not enough: a different number of draws would shift the random numbers of
      // everything that uses the generator afterwards.
      EXPECT_EQ(a.state(), b.state()) << c.what << " seed " << seed;
      EXPECT_EQ(random_marked_cell(g, movement, m, mx, my), plain_marked_cell(g, movement, n, nx, ny)) << c.what;
      EXPECT_EQ(std::make_pair(mx, my), std::make_pair(nx, ny)) << c.what << " seed " << seed;
      EXPECT_EQ(m.state(), n.state()) << c.what << " seed " << seed;
    }
  }
}

TEST(InlineKinds, PoliticalOrders) {
  OrderWorld w;
  const std::size_t a = w.add(1, 28, 0, 0);
  w.bind();
  CityHall& hall = w.world.city_hall;
  auto run = [&](std::uint8_t kind) {
    w.orders().push_order(a, OrderWorld::order(kind));
    w.update();
    return last_code(w);
  };
  EXPECT_EQ(run(k::kGoStraight), 99);
  EXPECT_EQ(hall.go_straight[1], 1);
  run(k::kResumeCrime);
  EXPECT_EQ(hall.go_straight[1], 0);
  EXPECT_EQ(run(k::kRunForOffice), 0);  // no race this week
  hall.race_week = 1;
  EXPECT_EQ(run(k::kRunForOffice), 0);  // fewer blocks than the minimum
  // The list must reach index 121. With both values at 1, the one block where gang 1 is present
  // meets the minimum, and its level of 90 is the price: 89 in cash is refused, 90 is enough.
  w.world.tuning_values.assign(122, 0);
  w.world.tuning_values[120] = 1;
  w.world.tuning_values[121] = 1;
  w.world.map->block_presence[0][1] = 1;
  w.world.map->cell_at(0, 0)->level = 90;
  w.world.gangs[1].cash = 89;
  EXPECT_EQ(run(k::kRunForOffice), -7);  // short of cash
  w.world.gangs[1].cash = 90;
  hall.race_slots[0] = 0;
  // The last code is still the -7 of the refused try, so success is shown by the history not
  // growing.
  const std::size_t events = w.orders().event_history.size();
  run(k::kRunForOffice);
  EXPECT_EQ(w.orders().event_history.size(), events);
  EXPECT_EQ(hall.race_slots[1], 1);
  EXPECT_EQ(hall.in_race[1], 1);
  // With gangs 0, 1 and 3 in the first three slots, the withdrawal of gang 1 must close the gap: 3
  // moves down to slot 1 and slot 2 is emptied to -1.
  hall.race_slots[2] = 3;
  run(k::kWithdrawCampaign);
  EXPECT_EQ(hall.in_race[1], 0);
  EXPECT_EQ(hall.race_slots[0], 0);
  EXPECT_EQ(hall.race_slots[1], 3);
  EXPECT_EQ(hall.race_slots[2], -1);
  EXPECT_EQ(hall.race_slots[3], -1);
}

TEST(InlineKinds, EmployPoliceWalksUpAndPutsTheOfficerOnThePayroll) {
  OrderWorld w;
  const std::size_t a = w.add(0, 28, 0, 0), cop = w.add(-1, 17, 10, 0), civ = w.add(-1, 12, 10, 0);
  w.bind();
  Order o = OrderWorld::order(k::kEmployPolice);
  // Targets are given as the index plus one. The civilian stands on the officer's cell, so it is
  // his kind that gets the order refused, not the distance.
  o.target_entity = static_cast<std::uint32_t>(civ + 1);
  w.orders().push_order(a, o);
  w.update();
  EXPECT_EQ(last_code(w), 0);  // not an officer
  o.target_entity = static_cast<std::uint32_t>(cop + 1);
  w.orders().push_order(a, o);
  w.update();
  // The order survives its first update only in its walking phase; the payroll is checked after
  // the run has brought the man to the officer.
  EXPECT_EQ(w.orders().current_order(a)->phase(), 1u);
  w.run(a);
  EXPECT_FALSE(w.slot(a).current);
  ASSERT_EQ(w.at(a).payroll.size(), 1u);
  EXPECT_EQ(w.at(a).payroll[0].payee, cop + 1);
  EXPECT_EQ(w.at(cop).payroll_bits, 1);
  EXPECT_EQ(w.world.city_hall.payroll_count[0], 1);
}

}  // namespace
}  // namespace vyr::core
