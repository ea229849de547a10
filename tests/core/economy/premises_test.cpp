/*
 * Exercises how a World sets up, opens, buys, counts, closes and labels premises on small maps,
 * and how territory control is scored from the same cells. The tests edit cells, business rows and
 * tuning tables directly, run a World call, then read back the cells, the model's counters and the
 * number of random draws. Buildings of several cells consist of an anchor and parts that hold the
 * anchor's coordinates, and buying or opening through a part acts on the anchor. Starting a
 * business raises its row's saturation and gang count and closing lowers them, so tests that close
 * one prepare those figures first. The purchase log is checked in a separate process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/world/cell_ops.h"
#include "core/world/name_pool.h"
#include "core/world/world.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

using test::cell_in;
using test::make_lot;

// A world of w x 1 blocks with the small economy and a scripted generator.
struct PremisesWorld {
  World world;
  // Borrowed pointer for reading the draw count; the world owns the generator, so replacing
  // world.rng would leave this dangling.
  ScriptedRng* rng = nullptr;
  explicit PremisesWorld(std::uint32_t w = 1, std::vector<std::uint32_t> draws = {}) {
    // Gives all w blocks kind 15. A block is five cells wide, so w = 1 leaves columns 0 to 4 and w
    // = 3 reaches column 14.
    test::install_map(world, test::blank_map(w, 1, std::vector<std::int32_t>(w, 15)));
    world.economic_model = std::make_unique<EconomyModel>(test::small_economy());
    auto r = std::make_unique<ScriptedRng>(std::move(draws));
    // The raw pointer has to be taken before the move, which leaves r empty.
    rng = r.get();
    world.rng = std::move(r);
    // Gang ids 0 to 3 are valid in these tests; an owner of 4 or more stands for nobody.
    world.gangs.resize(4);
  }
  CellMap& map() { return *world.city_map(); }
  Cell& cell(std::uint32_t x, std::uint32_t y) { return cell_in(map(), x, y); }
  // The subtraction gives a position in the map's flat cell array, the same numbering that
  // changed_cells uses. It works because cell() returns a reference into that array and not a
  // copy.
  std::int32_t index(std::uint32_t x, std::uint32_t y) { return static_cast<std::int32_t>(&cell(x, y) - map().cells.data()); }
  EconomyModel& model() { return *world.economic_model; }
};

TEST(Premises, SetUpRefusalsDrawNothingAndChangeNothing) {
  struct Case {
    const char* what;
    int type;
    void (*prepare)(PremisesWorld&);
  };
  // Each entry breaks one condition of an otherwise acceptable set-up. The lot's level is 100, so
  // a lowest level of 101 and a highest of 99 each miss it by one.
  const Case cases[] = {
      {"type 15", 15, [](PremisesWorld&) {}},
      {"not a lot", 3, [](PremisesWorld& w) { w.cell(1, 1).kind = 3; }},
      {"premises there", 3, [](PremisesWorld& w) { w.cell(1, 1).has_premises = 1; }},
      {"below the band", 3, [](PremisesWorld& w) { w.model().business_rows[3].lowest_level = 101; }},
      {"above the band", 3, [](PremisesWorld& w) { w.model().business_rows[3].highest_level = 99; }},
      {"no model", 3, [](PremisesWorld& w) { w.world.economic_model.reset(); }},
      {"no business row", 3, [](PremisesWorld& w) { w.model().business_rows.resize(3); }},
  };
  for (const Case& c : cases) {
    PremisesWorld w;
    make_lot(w.map(), 1, 1).level = 100;
    w.cell(1, 1).owner_gang = 2;
    c.prepare(w);
    // A copy taken after prepare, since some cases alter the kind or the premises flag themselves;
    // comparing with the untouched lot would report those edits as changes made by the call.
    const Cell before = w.cell(1, 1);
    EXPECT_FALSE(w.world.set_up_business(1, 1, c.type, 0, 500, -1, -1, 0)) << c.what;
    EXPECT_EQ(w.rng->draws(), 0u) << c.what;
    const Cell& after = w.cell(1, 1);
    EXPECT_EQ(after.kind, before.kind) << c.what;
    EXPECT_EQ(after.owner_gang, 2) << c.what;
    EXPECT_EQ(after.has_premises, before.has_premises) << c.what;
    EXPECT_TRUE(w.map().changed_cells.empty()) << c.what;
  }
  PremisesWorld w;
  // Column -1 and column 5 are the nearest ones outside a map that is one block wide.
  EXPECT_FALSE(w.world.set_up_business(-1, 0, 3, 0, 0, -1, -1, 0));
  EXPECT_FALSE(w.world.set_up_business(5, 0, 3, 0, 0, -1, -1, 0));  // off the map
}

TEST(Premises, SetUpFillsThePremisesAndLinksToTheBuildingsAnchor) {
  // The single scripted draw of 5 ends up as pct 85, just as the draw of 3 gives 83 in the
  // open_business test.
  PremisesWorld w(1, {5});
  Cell& lot = make_lot(w.map(), 1, 1);
  lot.level = 100;
  set_cell_gang(w.map(), lot, 2);
  // Bits 0 and 2 are set. The business passes from gang 2 to gang 0, so bit 2 has to go while bit
  // 0 stays, which leaves 0x01.
  lot.known_mask = 0x05;
  // The link names a part of the building anchored at (2, 1).
  Cell& anchor = w.cell(2, 1);
  anchor.kind = 3;
  anchor.business_row = 5;
  Cell& part = w.cell(3, 1);
  part.kind = 3;
  part.business_row = 6;
  part.anchor_x = 2;
  part.anchor_y = 1;
  // Indexed by site row, then by business type. Seven rows are needed because the part uses row 6;
  // its value differs from row 5 so that the claim code reveals which cell was asked.
  IntRows suitability(7, std::vector<std::int32_t>(15, 0));
  suitability[5][3] = 1;  // claim state 2
  suitability[6][3] = 2;  // claim state 1, were the part asked
  w.world.site_suitability = &suitability;
  // Claim rows run up to 57, so 58 entries cover the whole range; rows left empty have no
  // multiplier of their own.
  w.world.tuning_rows.assign(58, {});
  w.world.tuning_rows[48] = {7};  // the multiplier of type 3
  // The first entity has index 0 but id 1. The last argument of set_up_business is the index,
  // while manager_id stores the id and keeps 0 for no manager.
  w.world.entities.append(test::person(0, 29));
  // Zero weeks would give zero instalments; the expected count of 1 below shows the lower limit at
  // work.
  w.model().business_rows[3].setup_weeks = 0;

  // The arguments are the cell, the type, the gang, the cost, the link's cell and the manager's
  // index. The link deliberately names the part at (3, 1), not the anchor.
  ASSERT_TRUE(w.world.set_up_business(1, 1, 3, 0, -20, 3, 1, 0));
  EXPECT_EQ(w.rng->draws(), 1u);
  EXPECT_EQ(lot.kind, 2);
  EXPECT_EQ(lot.part_kind, 2);
  EXPECT_EQ(lot.site_class, 3);
  EXPECT_EQ(lot.has_premises, 1u);
  const Premises& p = lot.premises;
  EXPECT_EQ(p.type, 3);
  EXPECT_EQ(p.pct, 85);
  EXPECT_EQ(p.grade, 8);
  EXPECT_EQ(p.setup_state, 4);
  EXPECT_EQ(p.instalments_left, 1);  // at least one instalment
  EXPECT_EQ(p.claim_code, 14);       // 2 x 7 on the anchor, not 1 x 7 on the part
  EXPECT_EQ(p.instalment_due, 0u);   // a negative cost owes nothing
  EXPECT_EQ(p.link_x, 3);
  EXPECT_EQ(p.link_y, 1);
  EXPECT_EQ(p.owner_gang, 0);
  EXPECT_EQ(lot.owner_gang, 0);
  EXPECT_EQ(lot.known_mask & 0x05, 0x01);  // the former owner's bit goes
  EXPECT_EQ(lot.flags & 0x100, 0x100);
  EXPECT_EQ(lot.independent, 1);
  EXPECT_EQ(lot.manager_id, 1u);
  // A new business adds 64 to its row's saturation and one to the count of its gang.
  EXPECT_EQ(w.model().business_rows[3].saturation, 64);
  EXPECT_EQ(w.model().business_rows[3].counts[0], 1);
  const Entity& manager = w.world.entities.entities[0];
  EXPECT_EQ(manager.workplace_x, 1);
  EXPECT_EQ(manager.workplace_y, 1);
  EXPECT_EQ(manager.works_here, 1);
  EXPECT_EQ(w.map().changed_cells, std::vector<std::int32_t>{w.index(1, 1)});

  // Without a link the claim is taken on an empty cell: state 4.
  PremisesWorld v;
  make_lot(v.map(), 1, 1);
  v.world.tuning_rows = w.world.tuning_rows;
  // A link of -1, -1 means none. State 4 times the copied multiplier 7 gives the claim code 28.
  ASSERT_TRUE(v.world.set_up_business(1, 1, 3, 1, 900, -1, -1, 99));
  EXPECT_EQ(v.cell(1, 1).premises.claim_code, 28);
  EXPECT_EQ(v.cell(1, 1).premises.instalment_due, 900u);
  EXPECT_EQ(v.cell(1, 1).manager_id, 0u);  // index 99 names nobody
}

TEST(Premises, ClaimAndStaffTables) {
  // Indexed by business type. The order is not regular: type 8 takes row 49 between its
  // neighbours' 53 and 54, and types 10 and 13 share row 44, which is also the answer for a type
  // outside the table.
  const std::int32_t rows[15] = {45, 46, 47, 48, 50, 51, 52, 53, 49, 54, 44, 56, 57, 44, 55};
  for (int t = 0; t < 15; ++t) EXPECT_EQ(claim_tuning_row(t), rows[t]) << t;
  EXPECT_EQ(claim_tuning_row(99), 44);

  // One site row with four types. Suitability 0, 1, 2 and 5 lead to claim states 4, 2, 1 and 0,
  // and type 9, past the end of the row, is treated like suitability 0.
  IntRows table{{0, 1, 2, 5}};
  Cell site;
  site.kind = 3;
  site.business_row = 0;
  struct Case {
    std::int32_t type, state;
  };
  for (const Case c : {Case{0, 4}, Case{1, 2}, Case{2, 1}, Case{3, 0}, Case{9, 4}}) {
    EXPECT_EQ(business_claim_state(&site, c.type, &table), c.state) << c.type;
  }
  EXPECT_EQ(business_claim_state(&site, 1, nullptr), 4);
  // With works_kind 3 the site's suitability no longer counts: type 1 had state 2 just above and
  // now gets 4.
  site.works_kind = 3;
  EXPECT_EQ(business_claim_state(&site, 1, &table), 4);
  // A kind 9 cell is judged without the table, hence the null argument: six fixed types get state
  // 2 and the rest state 4.
  Cell cluster;
  cluster.kind = 9;
  for (std::int32_t t = 0; t < 15; ++t) {
    const bool claimed = t == 0 || t == 3 || t == 4 || t == 5 || t == 7 || t == 9;
    EXPECT_EQ(business_claim_state(&cluster, t, nullptr), claimed ? 2 : 4) << t;
  }
  EXPECT_EQ(business_claim_state(nullptr, 0, &table), 4);

  World world;
  Cell plain;
  EXPECT_EQ(world.business_claim_code(&plain, 3, 0), 40);  // state 4 x the default 10
  EXPECT_EQ(world.business_claim_code(&plain, 15, 0), 0);
  world.site_suitability = &table;
  // works_kind is still 3 here, so the state is 4 and the fallback 0x1FE is not used. Once it is
  // reset to 0, type 3's suitability of 5 gives state 0 and the fallback is cut to a byte.
  EXPECT_EQ(world.business_claim_code(&site, 3, 0x1FE), 40);
  site.works_kind = 0;
  EXPECT_EQ(world.business_claim_code(&site, 3, 0x1FE), 0xFE);  // state 0 keeps the fallback's low byte

  struct Staff {
    std::vector<std::int32_t> row;
    std::int32_t min, max;
  };
  // A row is a minimum and a maximum. A minimum of 0 or an empty row falls back to 1 to 4, and a
  // maximum below the minimum is raised to it, so {3, 2} becomes 3 to 3.
  const Staff staff[] = {{{2, 6}, 2, 6}, {{0, 0}, 1, 4}, {{3, 2}, 3, 3}, {{5, -1}, 5, 5}, {{}, 1, 4}};
  for (const Staff& s : staff) {
    world.tuning_rows = {s.row};
    const StaffRange r = world.staff_range(0);
    EXPECT_EQ(r.minimum, s.min);
    EXPECT_EQ(r.maximum, s.max);
  }
  // With ten rows, 20 lies past the end and -1 before the start. Both must yield the default 1 to
  // 4 and not the 3 to 3 that these rows hold.
  world.tuning_rows.assign(10, {3, 3});
  EXPECT_EQ(world.staff_range(20).minimum, 1);
  EXPECT_EQ(world.staff_range(20).maximum, 4);
  EXPECT_EQ(world.staff_range(-1).maximum, 4);
}

// The buy runs in a child of its own so that the simulation log can be
// switched on; it prints the lines the buys log.
int buy_child_body() {
  // Runs without assertions; the parent test judges the child by its exit code and by what it
  // writes to stderr.
  PremisesWorld w;
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) make_lot(w.map(), x, y);
  // A shop the map lists as changed is claimed back to a lot.
  w.world.set_up_business(1, 1, 3, 1, 0, -1, -1, 99);
  w.world.buy_vacant_lot(1, 1, 2);
  // A shop not listed is not: the buy still goes through.
  Cell& shop = w.cell(3, 3);
  // Writing the kind directly bypasses the list of changed cells, which set_up_business does fill.
  // That difference decides between the two log lines.
  shop.kind = 2;
  w.world.buy_vacant_lot(3, 3, 0);
  // Pushes out what is still buffered before the child ends, so that the parent can read the
  // complete log.
  std::fflush(stderr);
  return 0;
}
// Ties the name to the function. run_fresh below must use the same string to find this body.
const vyr::test::FreshChild kBuyChild("premises_buy", &buy_child_body);

TEST(Premises, BuyVacantLotLogsWhetherTheShellWasRazed) {
  const vyr::test::ProcessResult r = vyr::test::run_fresh("premises_buy", std::filesystem::temp_directory_path(),
                                                          {{"VYR_SIM_DEBUG", std::string("1")}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Searching for the line instead of comparing the whole output leaves room for other log lines.
  EXPECT_NE(r.err.find("[sim] buy: g2 vacant (1,1) razed to lots\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[sim] buy: g0 vacant (3,3)\n"), std::string::npos) << r.err;
}

TEST(Premises, BuyVacantLotActsOnTheAnchorAndClosesTheBusiness) {
  PremisesWorld w;
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) make_lot(w.map(), x, y);
  // Site row 4 for gang 1 at a cost of 300, built over two weeks. Half is settled at once, so 150
  // stays due.
  ASSERT_TRUE(w.world.place_business(1, 2, 4, 1, 300));  // a two-cell building on the west side
  // A reference into the map, so the checks after the purchase see the cell as the buy left it.
  const Cell& anchor = w.cell(1, 2);
  EXPECT_EQ(anchor.owner_gang, 1);
  EXPECT_EQ(anchor.works_due, 150u);  // the first of two instalments is paid at once
  EXPECT_EQ(anchor.flags & 0x440, 0);
  EXPECT_EQ(w.world.premises_owner(anchor), 1);
  EXPECT_EQ(w.world.premises_owner(w.cell(1, 1)), -1);  // a part
  ASSERT_TRUE(w.world.buy_vacant_lot(1, 1, 3));          // bought through a part
  for (std::uint32_t y = 1; y <= 3; ++y) EXPECT_EQ(w.cell(1, y).kind, 1) << y;
  EXPECT_EQ(anchor.owner_gang, 3);
  EXPECT_EQ(anchor.vacant, 1);
  EXPECT_EQ(anchor.manager_id, 0u);
  // The buyer becomes owner of the anchor alone; the razed part is a lot without an owner.
  EXPECT_EQ(w.cell(1, 1).owner_gang, -1);

  ASSERT_TRUE(w.world.set_up_business(3, 3, 7, 2, 100, -1, -1, 99));
  // Replaces the 64 left by the set-up so that the lower limit on saturation does not interfere:
  // closing takes 64 off, and 200 becomes 136.
  w.model().business_rows[7].saturation = 200;
  ASSERT_TRUE(w.world.buy_vacant_lot(3, 3, 0));
  const Cell& shop = w.cell(3, 3);
  EXPECT_EQ(shop.has_premises, 0u);
  EXPECT_EQ(shop.kind, 1);
  EXPECT_EQ(shop.owner_gang, 0);
  EXPECT_EQ(shop.closed_weeks, 4);
  EXPECT_EQ(w.model().business_rows[7].saturation, 136);
  EXPECT_EQ(w.model().business_rows[7].counts[2], 0);

  EXPECT_FALSE(w.world.buy_vacant_lot(40, 1, 0));
  // Building kind 5 is refused, whereas the holdings test constructs kinds 6 and 7 through the
  // same call.
  EXPECT_FALSE(w.world.construct_building(5, 2, 2, 0, 0, 0));
}

// Every main cell counts once in its site row for the gang that runs it:
// the live manager's gang, else the owner.
TEST(Premises, HoldingsByTypeCountEachBuildingForTheGangThatRunsIt) {
  // Three blocks give 15 columns: the two buildings with premises stand in the first, the
  // warehouse fills the second and the two kind 7 buildings share the third. The zeros supply the
  // draws that placing them uses.
  PremisesWorld w(3, std::vector<std::uint32_t>(64, 0));
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) {
      make_lot(w.map(), x, y);
      make_lot(w.map(), x + 5, y);
    }
  make_lot(w.map(), 11, 1);
  make_lot(w.map(), 13, 3);
  ASSERT_TRUE(w.world.place_business(1, 2, 4, 1, 0));        // two cells: the part does not count again
  ASSERT_TRUE(w.world.place_business(3, 3, 2, 0, 0));        // one cell of gang 0 ...
  // A warehouse takes over the entire block around (7, 2), yet its nine cells add just one to row
  // 12.
  ASSERT_TRUE(w.world.construct_building(6, 7, 2, 0, 2, 0));  // a warehouse of gang 2
  ASSERT_TRUE(w.world.construct_building(7, 11, 1, 1, 3, 0)); // a charitable institution of gang 3
  ASSERT_TRUE(w.world.construct_building(7, 13, 3, 0, -1, 0)); // a soup kitchen of nobody
  // append returns the id, which is one more than the index; the line that kills the manager
  // subtracts 1 for that reason.
  const std::uint32_t manager = w.world.entities.append(test::person(2, 28));
  w.cell(3, 3).manager_id = manager;                            // ... run by a man of gang 2
  // Row 5 has no building on this map, so these nines disappear only if the count clears rows
  // before adding.
  w.model().site_rows[5].scale_step = {9, 9, 9, 9};          // last week's figure goes

  using Counts = std::array<std::uint16_t, 4>;
  w.world.count_premises_by_type();
  EXPECT_EQ(w.model().site_rows[4].scale_step, (Counts{0, 1, 0, 0}));
  EXPECT_EQ(w.model().site_rows[2].scale_step, (Counts{0, 0, 1, 0}));
  EXPECT_EQ(w.model().site_rows[12].scale_step, (Counts{0, 0, 1, 0}));
  // Kind 7 buildings are counted from row 13 on by sub-kind: sub-kind 1 falls in row 14, and
  // sub-kind 0 in row 13, where the ownerless kitchen counts for no gang.
  EXPECT_EQ(w.model().site_rows[14].scale_step, (Counts{0, 0, 0, 1}));
  EXPECT_EQ(w.model().site_rows[13].scale_step, (Counts{0, 0, 0, 0}));
  EXPECT_EQ(w.model().site_rows[5].scale_step, (Counts{0, 0, 0, 0}));

  w.world.entities.entities[manager - 1].alive = 0;  // a dead manager leaves it to the owner
  w.world.count_premises_by_type();
  EXPECT_EQ(w.model().site_rows[2].scale_step, (Counts{1, 0, 0, 0}));
}

TEST(Premises, CloseBusiness) {
  struct Case {
    std::int32_t saturation, after;
  };
  // Closing subtracts 64 but leaves at least 32. 96 lands exactly on 32, 95 would give 31 and is
  // lifted, 0 even rises to 32, and 400 simply drops to 336.
  for (const Case c : {Case{96, 32}, Case{95, 32}, Case{0, 32}, Case{400, 336}}) {
    PremisesWorld w;
    Cell& cell = w.cell(1, 1);
    cell.has_premises = 1;
    cell.premises.type = 4;
    cell.premises.owner_gang = 1;
    cell.known_mask = 0x02;
    w.model().business_rows[4].saturation = c.saturation;
    ASSERT_TRUE(w.world.close_business(1, 1));
    EXPECT_EQ(w.model().business_rows[4].saturation, c.after) << c.saturation;
    EXPECT_EQ(w.model().business_rows[4].counts[1], 0);  // not below 0
    EXPECT_EQ(cell.known_mask, 0);
    EXPECT_EQ(cell.premises.type, 4);  // the type byte stays
    EXPECT_EQ(cell.has_premises, 0u);
    // The type byte survives a close, so has_premises is what makes the second call refuse.
    EXPECT_FALSE(w.world.close_business(1, 1));
  }
}

TEST(Premises, OwnersAndLabels) {
  PremisesWorld w;
  w.world.gangs[1].name = "Reds";
  Cell& c = w.cell(1, 1);
  struct Case {
    std::uint8_t kind;
    std::uint32_t premises;
    std::int8_t cell_owner, premises_owner;
    int answer;
  };
  // With premises, kinds 2, 3 and 9 answer with the premises' owner and kind 6 with -1. Without
  // them, kinds 3, 6 and 7 fall back to the cell's owner and kind 2 has none. The last case shows
  // that an owner of 9, beyond the four gangs, becomes -1.
  const Case cases[] = {
      {2, 1, 3, 1, 1},  {3, 1, 3, 1, 1}, {9, 1, -1, 2, 2}, {6, 1, 3, 1, -1}, {3, 0, 3, 1, 3},
      {6, 0, 2, -1, 2}, {7, 0, 0, -1, 0}, {2, 0, 3, 1, -1}, {3, 0, 9, -1, -1},
  };
  for (const Case& k : cases) {
    c.kind = k.kind;
    c.has_premises = k.premises;
    c.owner_gang = k.cell_owner;
    c.premises.owner_gang = k.premises_owner;
    EXPECT_EQ(w.world.premises_owner(c), k.answer) << int(k.kind) << " " << k.premises;
  }

  // Labels: the City, a gang, a civilian named the same every time.
  c = Cell{};
  // The fresh Cell has lost its coordinates, so they are restored to match its place in the map.
  c.x = 1;
  c.y = 1;
  c.kind = 8;
  EXPECT_EQ(w.world.premises_owner_label(1, 1, 0).kind, 3);
  EXPECT_EQ(w.world.premises_owner_label(1, 1, 0).name, "the City");
  c.kind = 2;
  c.has_premises = 1;
  c.premises.type = 3;
  c.premises.owner_gang = 1;
  const OwnerLabel gang = w.world.premises_owner_label(1, 1, 0);
  EXPECT_EQ(gang.kind, 2);
  EXPECT_EQ(gang.gang, 1);
  EXPECT_EQ(gang.name, "Reds");
  c.has_premises = 0;
  c.influence[2] = 200;
  c.resentment[2] = 100;
  const OwnerLabel civilian = w.world.premises_owner_label(1, 1, 2);
  EXPECT_EQ(civilian.kind, 1);
  EXPECT_EQ(civilian.disposition, 178);  // (200 - 100 + 256) >> 1
  // Key 1 << 16 | 1 = 65537: first names at 65537 x 0x85EBCA77, surnames at
  // 65537 x 0xC2B2AE3D (both mod 2^32).
  const std::uint32_t key = 65537u;
  const char* firsts[] = {"Tony", "Frank", "Vito", "Salvatore", "Jimmy", "Mickey", "Eddie", "Louie", "Rocco", "Angelo",
                          "Carmine", "Paulie", "Sean", "Otto", "Bruno", "Nathan", "Felix", "Maurice", "Gus", "Sidney"};
  const char* lasts[] = {"Moretti", "Capella", "Falcone", "Riley", "Delgado", "Kowalski", "Marino", "Bernstein", "Costa",
                         "Gallagher", "Romano", "Weiss", "Lombardi", "Novak", "Greco", "Donnelly", "Vitale", "Kaminski"};
  EXPECT_EQ(civilian.name, std::string(firsts[(key * 0x85EBCA77u) % 20]) + " " + lasts[(key * 0xC2B2AE3Du) % 18]);
  EXPECT_EQ(w.world.premises_owner_label(1, 1, 2).name, civilian.name);
  // Viewer 9 has no influence or resentment entry, so the answer is the neutral (0 + 256) >> 1 =
  // 128.
  EXPECT_EQ(w.world.premises_owner_label(1, 1, 9).disposition, 128);
  data::NamePool pool;
  pool.groups.push_back({{"Al"}, {"Di"}, {"Bo"}});
  w.world.names_data = &pool;
  // For this key, 65537 x 433 is 0x1B101B1. Masked with 0x380 that leaves 0x180, which is not
  // zero, so the flag passed to full_name is false.
  EXPECT_EQ(w.world.premises_owner_label(1, 1, 0).name, pool.full_name(key, ((key * 433u) & 0x380u) == 0));
  c.kind = 0;
  c.site_class = 1;
  EXPECT_EQ(w.world.premises_owner_label(1, 1, 0).kind, 0);
  EXPECT_EQ(w.world.premises_owner_label(-1, 1, 0).kind, 0);

  // The manager's gang first, then the owner.
  c.owner_gang = 3;
  w.world.entities.append(test::person(1, 28));
  c.manager_id = 1;
  EXPECT_EQ(w.world.business_owner_gang(c), 1);
  w.world.entities.entities[0].alive = 0;
  EXPECT_EQ(w.world.business_owner_gang(c), 3);
  c.owner_gang = -1;
  EXPECT_EQ(w.world.business_owner_gang(c), -1);

  // The second argument sets the mask's length, and entry manager_id - 1 is marked. The manager
  // was killed above and still counts, because the mask follows the cell's manager_id.
  const std::vector<std::uint8_t> mask = premises_manager_mask(&w.map(), 3);
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{1, 0, 0}));
  EXPECT_EQ(premises_manager_mask(nullptr, 2), (std::vector<std::uint8_t>{0, 0}));

  w.world.patrol_areas[7].blocks = {1, 0};
  ASSERT_NE(w.world.find_patrol_area(7), nullptr);
  EXPECT_EQ(w.world.find_patrol_area(7)->blocks.size(), 2u);
  EXPECT_EQ(w.world.find_patrol_area(8), nullptr);
}

TEST(Territory, ControlScoresWrapAndPullIndependentBusinesses) {
  PremisesWorld w;
  Cell& c = w.cell(1, 1);
  c.site_class = 4;
  c.independent = 1;
  struct Case {
    std::uint8_t influence, resentment, base;
    bool presence;
    std::uint8_t score;
  };
  // The score is base + influence - resentment, plus 20 when the gang has no presence in the
  // block, kept to eight bits. 125 + 100 + 20 gives 245; 125 + 250 + 20 = 395 wraps to 139; 0 -
  // 200 = -200 wraps to 56.
  const Case cases[] = {{200, 100, 125, false, 245}, {200, 100, 125, true, 225}, {250, 0, 125, false, 139},
                        {0, 200, 0, true, 56}};
  for (const Case& k : cases) {
    c.influence[0] = k.influence;
    c.resentment[0] = k.resentment;
    w.map().territory_threshold = k.base;
    w.map().presence_at(0, 0)[0] = k.presence ? 1 : 0;
    EXPECT_EQ(w.map().gang_control(c, 0, 0, 0, true), k.score) << int(k.influence);
  }
  EXPECT_EQ(w.map().gang_control(c, 4, 0, 0, true), 0);
  w.map().presence_at(0, 0)[0] = 1;
  // Still uses the last case's values: 0 - 200 + 20 = -180, which wraps to 76. Treated as present,
  // the gang would score 56.
  EXPECT_EQ(w.map().gang_control(c, 0, 0, 0, false), 76);  // an inactive gang counts as absent

  w.world.tuning_values.assign(64, 0);
  w.world.tuning_values[63] = 100;
  w.world.apply_control_base();
  EXPECT_EQ(w.map().territory_threshold, 100);
  // Removes entry 63, so the base returns to its default of 125. The recompute below relies on
  // that value.
  w.world.tuning_values.resize(63);
  w.world.apply_control_base();
  EXPECT_EQ(w.map().territory_threshold, 125);

  c.influence = {200, 128, 128, 128};
  c.resentment = {100, 128, 128, 128};
  c.control = {0, 255, 145, 145};
  // The check of the inactive gang left a presence of 1 here. Keeping it would cost gang 0 its 20
  // points and lower the target from 245 to 225.
  w.map().presence_at(0, 0)[0] = 0;
  Cell& owned = w.cell(2, 1);
  owned.site_class = 4;
  owned.independent = 1;
  // The owner is what sets this cell apart from the first one: both have site class 4 and the
  // independent mark, but this one's control must stay at 0.
  owned.owner_gang = 1;
  w.world.recompute_territory();
  // Targets 245 for gang 0 and 145 for the others (no presence): a quarter
  // of the way there, rounded toward zero.
  EXPECT_EQ(c.control, (std::array<std::uint8_t, 4>{61, 228, 145, 145}));
  EXPECT_EQ(owned.control, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));  // held by a gang
}


TEST(Premises, OpenBusinessBooksTheGoodsAndKeepsTheCell) {
  PremisesWorld w(1, {3});
  Cell& part = w.cell(1, 1);
  part.anchor_x = 2;
  part.anchor_y = 1;
  Cell& site = w.cell(2, 1);
  site.kind = 3;
  site.owner_gang = 3;
  site.goods = {10, 20, 30};
  // Starting from ones shows that the goods are added to the totals and do not replace them. They
  // go to gang 1, which opens the business, although gang 3 owns the site.
  w.world.gangs[1].takings_totals = {1, 1, 1};
  ASSERT_TRUE(w.world.open_business(1, 1, 12, 1, 750));  // redirected to the anchor
  EXPECT_EQ(w.rng->draws(), 1u);
  EXPECT_EQ(site.kind, 3);
  EXPECT_EQ(site.owner_gang, 3);
  EXPECT_EQ(site.goods, (std::array<std::uint16_t, 3>{0, 0, 0}));
  EXPECT_EQ(w.world.gangs[1].takings_totals, (std::array<std::uint32_t, 3>{11, 21, 31}));
  EXPECT_EQ(site.premises.type, 12);
  EXPECT_EQ(site.premises.pct, 83);
  // The link keeps column 1, that of the part the call was made on, while the premises themselves
  // sit on the anchor in column 2.
  EXPECT_EQ(site.premises.link_x, 1);
  EXPECT_EQ(site.premises.instalment_due, 750u);
  EXPECT_EQ(site.premises.claim_code, 40);  // a site without suitability: state 4
  EXPECT_EQ(site.known_mask & 0x02, 0x02);
  EXPECT_EQ(w.model().business_rows[12].counts[1], 1);
  // The refusal comes before the random draw, so the count stays at 1.
  EXPECT_FALSE(w.world.open_business(2, 1, 12, 1, 750));  // premises already there
  EXPECT_EQ(w.rng->draws(), 1u);
}

TEST(Premises, SiteAnchors) {
  PremisesWorld w;
  Cell& anchor = w.cell(1, 1);
  anchor.kind = 3;
  EXPECT_TRUE(w.world.is_site_anchor(anchor));
  Cell& part = w.cell(1, 2);
  part.kind = 3;
  part.anchor_x = 1;
  part.anchor_y = 1;
  EXPECT_FALSE(w.world.is_site_anchor(part));
  // City buildings without a pavement entry: the first of the block in
  // column order decides.
  Cell& first = w.cell(1, 3);
  Cell& second = w.cell(3, 1);
  for (Cell* c : {&first, &second}) {
    c->kind = 8;
    c->sub_kind = 4;
  }
  EXPECT_TRUE(w.world.is_site_anchor(first));
  EXPECT_FALSE(w.world.is_site_anchor(second));
  // Buildings compete with those of their own sub-kind, so as the sole 5 in the block this one
  // becomes an anchor too.
  second.sub_kind = 5;
  EXPECT_TRUE(w.world.is_site_anchor(second));
  Cell& lot = w.cell(2, 2);
  lot.kind = 1;
  EXPECT_FALSE(w.world.is_site_anchor(lot));
}

TEST(Premises, CityBuildingWithAPavementEntryIsTheAnchor) {
  // (1, 2) has no door; (3, 1) opens on the street north of it. The block's
  // first in column order would be (1, 2); the entry decides for (3, 1).
  test::TestCity city(1, 1);
  city.streets(0, 0, 4, 0).building(1, 2, 8, 56).building(3, 1, 8, 0);
  World w;
  test::install_map(w, city.map());
  // An equal sub-kind makes the two cells rivals for one anchor; with different ones both would
  // qualify.
  for (const auto& [x, y] : {std::pair{1u, 2u}, std::pair{3u, 1u}}) w.map->cell_at(x, y)->sub_kind = 4;
  w.reanchor_systems();
  w.pavement.bind(w.entities, *w.map, w.movement);
  // Both entry conditions are asserted first. Without an entry at (3, 1) the column order would
  // choose (1, 2), and the checks below would fail for a reason unrelated to the anchor rule.
  ASSERT_TRUE(w.pavement.site_has_entry(3, 1, w.movement));
  ASSERT_FALSE(w.pavement.site_has_entry(1, 2, w.movement));
  EXPECT_TRUE(w.is_site_anchor(*w.map->cell_at(3, 1)));
  EXPECT_FALSE(w.is_site_anchor(*w.map->cell_at(1, 2)));
}

TEST(Premises, ClearCellHolder) {
  PremisesWorld w;
  Cell& c = make_lot(w.map(), 1, 1);
  c.vacant = 0;
  c.protector_gang = 2;
  c.protection_level = 3;
  c.known_mask = 0x0F;
  c.gang_nibbles = 0x1234;
  c.closed_weeks = 3;
  // Gives gang 2, the protector, one point of presence in the block for the call to take back.
  w.map().presence_at(0, 0)[2] = 1;
  w.world.clear_cell_holder(c);
  EXPECT_EQ(c.vacant, 1);
  EXPECT_EQ(c.protector_gang, 255);
  EXPECT_EQ(c.protection_level, 0);
  EXPECT_EQ(c.known_mask, 0);
  EXPECT_EQ(c.gang_nibbles, 0);
  EXPECT_EQ(c.closed_weeks, 0);
  EXPECT_EQ(w.map().presence_at(0, 0)[2], 0);
  // The first call reset the protector to 255. Naming gang 2 again makes the second call try to
  // lower a presence that is already 0.
  c.protector_gang = 2;
  w.world.clear_cell_holder(c);  // the count does not fall below 0
  EXPECT_EQ(w.map().presence_at(0, 0)[2], 0);
}

}  // namespace
}  // namespace vyr::core
