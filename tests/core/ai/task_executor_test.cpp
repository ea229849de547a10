#include "core/ai/task_executor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// Four active computer gangs on a 6 x 6 block map; gang 1's turn is in
// progress, its runner the executor alone.
struct Turn {
  World w;
  AiTurn turn;

  explicit Turn(std::vector<std::uint32_t> draws = {}) {
    test::install_map(w, test::blank_map(6, 6));
    w.gangs.resize(4);
    for (GangRecord& g : w.gangs) g.active = 1;
    w.rng = std::make_unique<ScriptedRng>(std::move(draws));
    turn.gang = 1;
    turn.tasks = &w.task_roots[1];
    turn.runner = [this](GangTask& n) { return w.execute_gang_task(n); };
    w.ai_turn = &turn;
  }
  GangRecord& gang() { return w.gangs[1]; }
  GangTaskState& state() { return w.task_roots[1]; }
  // Men 10, 11, ... available to plan with.
  void give_men(std::size_t n) {
    std::vector<std::uint64_t> men;
    for (std::size_t i = 0; i < n; ++i) men.push_back(10 + i);
    turn.sink.fill_rota(men);
    turn.can_act = n > 0;
    turn.member_counts[1] = static_cast<std::int32_t>(n);
  }
  // Presence in the first n blocks, through the cell owner writer.
  void give_blocks(std::uint32_t n) {
    for (std::uint32_t b = 0; b < n; ++b) {
      Cell* c = w.map->cell_at((b % 6) * 5 + 1, (b / 6) * 5 + 1);
      set_cell_gang(*w.map, *c, 1);
    }
  }
  int run(GangTask& node) { return w.walk_gang_tasks(state(), node, turn.runner); }
};

TEST(TaskExecutor, OutsideATurnEveryKindDrops) {
  World w;
  GangTaskState state;
  auto node = make_gang_task(state, 49);
  EXPECT_EQ(w.execute_gang_task(*node), 0);
}

TEST(TaskExecutor, RaisingCashEndsAtItsBudgetAndDropsWithNothingToSell) {
  Turn t;
  t.gang().lanes.budget = 5000;
  auto node = make_gang_task(t.state(), 1);
  node->param = 5000;
  EXPECT_EQ(t.run(*node), 2);
  EXPECT_TRUE(node->children.empty());
  EXPECT_TRUE(node->run_always);

  // A budget short of it and no man to raise it with: every money-making
  // kind and the sell-off fail at once, and none of them is left flagged.
  node->param = 5001;
  EXPECT_EQ(t.run(*node), 0);
  EXPECT_TRUE(node->children.empty());
  for (const int k : {15, 12, 4, 6, 9, 10, 19, 21, 20, 5, 13}) EXPECT_EQ(t.state().kind_present[k], 0) << k;
}

TEST(TaskExecutor, RaisingCashPlansAgainWhenAnEarlierWayComesFree) {
  struct Case {
    std::uint8_t style;
    std::uint8_t child;
    bool replanned;
  };
  // Style 0 lists 15 before 12; style 1 lists 6 (open above 2000) first,
  // then 4, 15, 12.
  const std::vector<Case> cases{{0, 15, false}, {0, 12, true}, {1, 6, false}, {1, 4, true}};
  for (const Case& c : cases) {
    Turn t;
    t.gang().ai_profile.ai_style = c.style;
    auto node = make_gang_task(t.state(), 1);
    node->param = 9000;
    node->children.push_back(make_gang_task(t.state(), c.child));
    EXPECT_EQ(t.w.execute_gang_task(*node), 1);
    EXPECT_TRUE(node->expanded);
    EXPECT_EQ(node->children.empty(), c.replanned) << "style " << int(c.style) << " child " << int(c.child);
    EXPECT_EQ(t.state().kind_present[c.child], c.replanned ? 0 : 1);
  }
}

TEST(TaskExecutor, ExpansionAimsPastTheBlocksHeldAndEndsThere) {
  Turn t;
  t.give_blocks(10);
  auto node = make_gang_task(t.state(), 14);
  node->param = 4;
  // No man to extort with: the batch fails and the expansion with it, but
  // its target is set.
  EXPECT_EQ(t.run(*node), 0);
  EXPECT_EQ(node->param, 14);
  EXPECT_EQ(node->param2, 10);
  EXPECT_EQ(t.state().kind_present[15], 0);
  t.give_blocks(14);
  EXPECT_EQ(t.run(*node), 2);
  EXPECT_EQ(node->param, 14);
  EXPECT_TRUE(node->expanded);
}

TEST(TaskExecutor, RaidsTakeOneTargetPerTwoMenAtTheAlertCrew) {
  Turn t({4, 0, 2});
  t.give_men(7);
  t.w.map->cell_at(7, 1)->raise_gang_alert(1);
  t.w.map->cell_at(7, 1)->raise_gang_alert(1);  // a second fire: level 3
  t.w.map->cell_at(7, 1)->raise_gang_alert(2);  // another gang's fire counts nothing here
  const std::vector<std::uint32_t> targets{1u | 1u << 16, 2u | 1u << 16, 3u | 1u << 16, 6u | 1u << 16,
                                           7u | 1u << 16};
  EXPECT_EQ(ai_book_raids(t.w, t.turn, targets), 3);
  ASSERT_EQ(t.turn.sink.plan.size(), 3u);
  // Draws 4 of 5, 0 of 4, 2 of 3: cells 7, 1, then 6.
  const std::vector<std::uint16_t> xs{7, 1, 6};
  const std::vector<std::uint8_t> crews{5, 2, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    const PlannedRow& row = t.turn.sink.plan[i];
    EXPECT_EQ(row.order.kind, 21);
    EXPECT_EQ(row.order.flags, 128);
    EXPECT_EQ(row.order.target_x, xs[i]);
    EXPECT_EQ(row.order.target_y, 1);
    EXPECT_EQ(row.order.men, crews[i]);
    EXPECT_EQ(row.row, 11u);  // bulk bookings stay with the first man
  }
  // Without targets the kind drops.
  auto node = make_gang_task(t.state(), 12);
  EXPECT_EQ(t.run(*node), 0);
}

TEST(TaskExecutor, ACarIsBoughtByTheBudget) {
  struct Case {
    std::int64_t budget;
    std::uint32_t draw;
    std::int64_t price;
    std::int32_t car_class;
  };
  const std::vector<Case> cases{{4999, 1, 3000, 0}, {5000, 1, 5000, 2}, {5000, 2, 3000, 0}};
  for (const Case& c : cases) {
    Turn t({c.draw});
    GangRecord& g = t.gang();
    g.hq_x = 8;
    g.hq_y = 8;
    g.cash = 20000;
    g.lanes.budget = c.budget;
    g.wants_car = 1;
    auto node = make_gang_task(t.state(), 46);
    EXPECT_EQ(t.run(*node), 2) << c.budget;
    EXPECT_EQ(g.cash, 20000 - c.price) << c.budget;
    EXPECT_EQ(g.lanes.budget, c.budget - c.price) << c.budget;
    EXPECT_EQ(g.pool_vehicles, 1);
    EXPECT_EQ(g.wants_car, 0);
    EXPECT_EQ(t.w.gang_vehicle_count(1, c.car_class), 1) << c.budget;
    // A gang that wants no car buys none.
    EXPECT_EQ(t.run(*node), 0);
    EXPECT_EQ(g.pool_vehicles, 1);
  }
}

TEST(TaskExecutor, ProtectionFinishesWithItsTourAndNeverKeepsTheBands) {
  Turn t;
  auto node = make_gang_task(t.state(), 18);
  EXPECT_EQ(t.run(*node), 2);
  EXPECT_TRUE(node->children.empty());
  EXPECT_EQ(t.state().kind_present[7], 0);
  EXPECT_EQ(t.state().kind_present[8], 0);
  auto bands = make_gang_task(t.state(), 8);
  EXPECT_EQ(t.run(*bands), 0);
}

TEST(TaskExecutor, AFreshRootGrowsAffairsGrowthGuardsAndUpkeep) {
  Turn t;
  ensure_gang_task_root(t.state());
  GangTask& root = *t.state().root;
  EXPECT_EQ(t.run(root), 1);
  // Politics ends at once outside a race and war has no men to strike with;
  // growth keeps the guards, the law and order and the upkeep.
  ASSERT_EQ(root.children.size(), 1u);
  const GangTask& affairs = *root.children[0];
  EXPECT_EQ(affairs.kind, 25);
  EXPECT_FALSE(affairs.expanded);  // run every week, so a war node comes back once a rival turns hostile
  ASSERT_EQ(affairs.children.size(), 1u);
  const GangTask& growth = *affairs.children[0];
  EXPECT_EQ(growth.kind, 22);
  EXPECT_TRUE(growth.run_always);
  ASSERT_EQ(growth.children.size(), 3u);
  EXPECT_EQ(growth.children[0]->kind, 24);
  EXPECT_EQ(growth.children[1]->kind, 31);
  EXPECT_EQ(growth.children[2]->kind, 41);
  EXPECT_EQ(t.state().kind_present[50], 0);
  EXPECT_EQ(t.state().kind_present[23], 0);
  // The next week's walk keeps the same tree.
  EXPECT_EQ(t.run(root), 1);
  EXPECT_EQ(root.children[0]->children[0]->children.size(), 3u);

  // Alone in the city, a gang's affairs are over.
  for (std::size_t g : {0u, 2u, 3u}) t.w.gangs[g].active = 0;
  auto alone = make_gang_task(t.state(), 25);
  EXPECT_EQ(t.run(*alone), 2);
}

// The log switch is read once per process: the lines come from a child.
int expansion_log_body() {
  Turn t;
  t.w.week = 3;
  t.give_blocks(3);
  t.give_men(2);
  auto opener = make_gang_task(t.state(), 1);
  auto node = make_gang_task(t.state(), 14);
  node->param = 4;
  return t.run(*node) == 0 ? 0 : 3;
}
const test::FreshChild kExpansionLog("expansion_log", expansion_log_body);

TEST(TaskExecutor, ExpansionAndItsExtortionBatchAreLogged) {
  test::TempDir dir;
  const test::ProcessResult r =
      test::run_fresh("expansion_log", dir.path(), {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines{"[sim] expand: g1 wk 3 serial 1 target 7 blocks 3\n",
                                       "[sim] extort batch: g1 wk 3 under 1 orders 0\n",
                                       "[sim] extort child: g1 wk 3 parent 14/1 p8 7 -> 0\n"};
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = r.err.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << r.err;
    at = found + line.size();
  }
}

TEST(TaskSpawns, EachVariantAttachesByItsOwnRule) {
  // Kinds answering at once: 24 keeps (1), 7 is done (2), 4 fails (0).
  struct Case {
    const char* what;
    int variant;
    std::uint8_t kind;
    int result;
    bool attached;
    bool parent_expanded;
  };
  const std::vector<Case> cases{
      {"plain keeps 1", 0, 24, 1, true, false},
      {"plain drops 2", 0, 7, 2, false, false},
      {"plain keeps 2 when asked", 1, 7, 2, true, false},
      {"params keep 1", 2, 24, 1, true, false},
      {"params drop 2", 2, 7, 2, false, false},
      {"unless done keeps 0", 3, 4, 0, true, false},
      {"unless done drops 2", 3, 7, 2, false, false},
      {"or finish keeps 1", 4, 24, 1, true, true},
      {"or finish: done at once is 1", 4, 7, 1, false, false},
      {"or finish: a failure is 2", 4, 4, 2, false, true},
  };
  for (const Case& c : cases) {
    Turn t;
    auto parent = make_gang_task(t.state(), 41);
    int r = 0;
    switch (c.variant) {
      case 0: r = ai_spawn_child_task(t.w, t.turn, *parent, c.kind, -1, 3, false); break;
      case 1: r = ai_spawn_child_task(t.w, t.turn, *parent, c.kind, -1, 3, true); break;
      case 2: r = ai_spawn_child_with_params(t.w, t.turn, *parent, c.kind, 7, 9); break;
      case 3: r = ai_spawn_child_unless_done(t.w, t.turn, *parent, c.kind); break;
      default: r = ai_spawn_child_or_finish(t.w, t.turn, *parent, c.kind, 7); break;
    }
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(parent->children.size(), c.attached ? 1u : 0u) << c.what;
    EXPECT_EQ(parent->expanded, c.parent_expanded) << c.what;
    EXPECT_EQ(t.state().kind_present[c.kind], c.attached ? 1 : 0) << c.what;
    if (c.attached && c.variant == 2) {
      EXPECT_EQ(parent->children[0]->param2, 9) << c.what;
    }
    if (c.attached && c.variant == 0) {
      EXPECT_EQ(parent->children[0]->weight, 3) << c.what;
    }
  }
}

TEST(AiPlanSinkBooking, SingleAndBulkBookingsMoveTheSlotByTheirRules) {
  AiPlanSink sink;
  sink.fill_rota({5, 9});
  ASSERT_EQ(sink.rota.size(), AiPlanSink::kRotaSize);
  EXPECT_EQ(sink.rota[3], 9u);
  Order o;
  // Bulk: four rows to the first man, the fifth to the next.
  for (int i = 0; i < 5; ++i) sink.book_with_four_row_advance(o);
  EXPECT_EQ(sink.slot, 1u);
  EXPECT_EQ(sink.slot_counts[0], 4);
  EXPECT_EQ(sink.plan[4].row, 10u);
  // Single: the man at the slot already holds a row, so the next one books.
  sink.advance_one_man();
  sink.book_and_move_on(o);
  EXPECT_EQ(sink.plan.back().row, 6u);
  EXPECT_EQ(sink.slot, 3u);
  // A spent rota books nothing.
  sink.slot = sink.rota.size();
  sink.book_and_move_on(o);
  sink.book_with_four_row_advance(o);
  EXPECT_EQ(sink.plan.size(), 6u);
  // Without men the rota is empty and every booking is refused.
  sink.fill_rota({});
  EXPECT_FALSE(sink.has_room());
}

TEST(AiPlanSinkBooking, PendingOrdersFlushOnlyWhenTheGangCanAct) {
  AiTurn turn;
  turn.sink.fill_rota({3});
  turn.pending.resize(3);
  ai_flush_pending_orders(turn);
  EXPECT_TRUE(turn.sink.plan.empty());
  EXPECT_TRUE(turn.pending.empty());
  turn.can_act = true;
  turn.pending.resize(3);
  ai_flush_pending_orders(turn);
  EXPECT_EQ(turn.sink.plan.size(), 3u);
  EXPECT_EQ(turn.sink.slot, 3u);
  EXPECT_TRUE(turn.pending.empty());
}

}  // namespace
}  // namespace vyr::core
