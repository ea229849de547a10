#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ai/task_executor.h"
#include "core/law/crime_type.h"
#include "core/world/cell_ops.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

constexpr std::size_t kGang = 1;
constexpr std::int64_t kBudget = 1'000'000;
constexpr std::uint32_t kCase = 7;

// Four active gangs; gang 1's turn is in progress with the executor as its
// runner. The gang has a lawyer; the court has a judge, an attorney, two
// jurors and a case against a man of the gang, on the docket.
struct LawWorld : test::OrderWorld {
  std::vector<CrimeType> table = std::vector<CrimeType>(44);
  AiTurn turn;
  std::size_t lawyer, judge, attorney, suspect, rival_accountant;
  std::vector<std::size_t> jurors;

  LawWorld() : OrderWorld(test::TestCity::grid(4, 4), 4) {
    lawyer = add(kGang, 27, 2, 2);
    judge = add(-1, 21, 3, 2);
    attorney = add(-1, 22, 4, 2);
    suspect = add(kGang, 29, 5, 2);
    rival_accountant = add(2, 26, 6, 2);
    for (std::uint16_t x : {7, 8}) jurors.push_back(add(-1, 16, x, 2));
    bind();
    table[order_kind::kBribeOfficial].values[0] = 1000;
    table[order_kind::kExplore].values[0] = 6000;
    world.orders.crime_types = &table;
    world.rng = std::make_unique<SeededCountingRng>();
    world.gangs[kGang].lawyer_id = entity_id(lawyer);
    world.gangs[2].accountant_id = entity_id(rival_accountant);
    world.gangs[kGang].cash = kBudget;
    budget() = kBudget;
    world.justice.posts[0] = {3, 3};

    CrimeCase c;
    c.id = kCase;
    c.stage = case_status::kInCourt;
    c.suspects = {entity_id(suspect)};
    c.judge = entity_id(judge);
    c.attorney = entity_id(attorney);
    for (std::size_t j : jurors) c.jury.push_back(entity_id(j));
    world.justice.cases.push_back(c);
    DocketEntry d;
    d.case_serial = kCase;
    world.justice.docket.push_back(d);
    convict(true);

    turn.gang = kGang;
    turn.tasks = &world.task_roots[kGang];
    turn.runner = [this](GangTask& n) { return world.execute_gang_task(n); };
    world.ai_turn = &turn;
  }
  std::int64_t& budget() { return world.gangs[kGang].lanes.budget; }
  GangTaskState& state() { return world.task_roots[kGang]; }
  CrimeCase& the_case() { return world.justice.cases[0]; }
  DocketEntry& entry() { return world.justice.docket[0]; }
  // The verdict roll predicts a conviction on heavy evidence, an acquittal
  // when nobody in court favours the gang and there is no evidence.
  void convict(bool guilty) {
    the_case().evidence = guilty ? 1000 : 0;
    at(attorney).like[kGang] = guilty ? 128 : 0;
    at(attorney).stats[kSkillStealth] = 0;
    for (std::size_t j : jurors) at(j).like[kGang] = guilty ? 128 : 0;
  }
  // Men 20, 21, ... to plan with.
  void give_men(std::size_t n) {
    std::vector<std::uint64_t> men;
    for (std::size_t i = 0; i < n; ++i) men.push_back(20 + i);
    turn.sink.fill_rota(men);
    turn.can_act = n > 0;
    turn.member_counts[kGang] = static_cast<std::int32_t>(n);
  }
  // Two Explore orders fill the lawyer's week past its half.
  void keep_lawyer_busy() {
    Order o;
    o.kind = order_kind::kExplore;
    world.orders.push_order(lawyer, o);
    world.orders.push_order(lawyer, o);
  }
  std::int64_t chief_price() {
    const std::array<std::uint8_t, 12> bytes = world.city_values.chief.bytes();
    return bribe_price(bytes.data(), static_cast<int>(kGang), &world.tuning_values);
  }
  std::unique_ptr<GangTask> node(std::uint8_t kind, std::int32_t param = 0, std::int32_t param2 = 0) {
    std::unique_ptr<GangTask> n = make_gang_task(state(), kind);
    n->param = param;
    n->param2 = param2;
    return n;
  }
  int run(GangTask& n) { return world.walk_gang_tasks(state(), n, turn.runner); }
  bool booked_kill_of(std::size_t person) const {
    for (const PlannedRow& row : turn.sink.plan) {
      if (row.order.kind == order_kind::kKillPerson && row.order.target_entity == entity_id(person)) return true;
    }
    return false;
  }
};

// The chief's bribe through a busy lawyer, then through a free one.
int chief_bribe_body() {
  LawWorld w;
  w.keep_lawyer_busy();
  const std::int64_t price = w.chief_price();
  auto refused = w.node(36, 1, 0);
  if (w.run(*refused) != 2 || !refused->expanded) return 3;
  if (w.budget() != kBudget - price) return 4;  // the refused bribe stays paid
  for (const Order& o : w.slot(w.lawyer).queue) {
    if (o.kind == order_kind::kBribeOfficial) return 5;
  }
  w.world.orders.clear_orders(w.lawyer);
  auto taken = w.node(36, 1, 0);
  if (w.run(*taken) != 2) return 6;
  const Order* o = w.world.orders.current_order(w.lawyer);
  if (o == nullptr || o->kind != order_kind::kBribeOfficial || o->setup_class != 33 || o->target_x != 3 ||
      o->target_y != 3) {
    return 7;
  }
  return w.budget() == kBudget - 2 * price ? 0 : 8;
}
const test::FreshChild kChiefBribe("law_kinds_chief_bribe", chief_bribe_body);

TEST(LawKinds, ABribeBeyondTheLawyersWeekIsRefusedLoggedAndStaysPaid) {
  const std::string log = test::child_sim_log("law_kinds_chief_bribe");
  LawWorld w;
  const std::string refused = "bribe36: g1's proposal refused by the lawyer's list";
  const std::string taken =
      "bribe36: g1's lawyer takes a bribe of " + std::to_string(w.chief_price()) + " to class 33 (idx1 0)";
  const std::size_t at = log.find(refused);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find(taken, at), std::string::npos) << log;
}

TEST(LawKinds, ABribeWithoutALawyerOrBeyondTheBudgetSpendsNothing) {
  {
    LawWorld w;
    w.budget() = w.chief_price();  // not below the price: cash is raised first
    auto n = w.node(36, 1, 0);
    w.run(*n);
    EXPECT_EQ(w.budget(), w.chief_price());
    EXPECT_EQ(w.world.orders.current_order(w.lawyer), nullptr);
  }
  {
    LawWorld w;
    w.world.gangs[kGang].lawyer_id = 0;
    w.state().kind_present[39] = 1;  // a lawyer is being hired
    auto n = w.node(36, 1, 0);
    EXPECT_EQ(w.run(*n), 2);
    EXPECT_EQ(w.budget(), kBudget);
  }
  {
    LawWorld w;
    auto dead_official = w.node(36, static_cast<std::int32_t>(entity_id(w.judge)), 21);
    w.at(w.judge).alive = 0;
    EXPECT_EQ(w.run(*dead_official), 0);
    auto unknown_class = w.node(36, static_cast<std::int32_t>(entity_id(w.attorney)), 25);
    EXPECT_EQ(w.run(*unknown_class), 2);
    EXPECT_EQ(w.budget(), kBudget);
  }
}

TEST(LawKinds, ACaseDefenceSpendsByItsLevelAndPricesTheAttorneyAsTheJudge) {
  struct Case {
    std::int32_t level;
    std::int64_t judge_prices;  // spent by the case itself
  };
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 2}}) {
    LawWorld w;
    // No lawyer, one being hired: the bribes the case spawns cost nothing more.
    w.world.gangs[kGang].lawyer_id = 0;
    w.state().kind_present[39] = 1;
    const std::int64_t judge = w.world.offer_bribe(21, entity_id(w.judge), static_cast<int>(kGang));
    ASSERT_NE(judge, w.world.offer_bribe(22, entity_id(w.attorney), static_cast<int>(kGang)));
    auto n = w.node(40, c.level, static_cast<std::int32_t>(kCase));
    EXPECT_EQ(w.run(*n), 1) << c.level;
    EXPECT_EQ(w.budget(), kBudget - c.judge_prices * judge) << c.level;
  }
  // A predicted acquittal ends the defence.
  LawWorld w;
  w.convict(false);
  w.entry().defended = 1;
  auto n = w.node(40, 2, static_cast<std::int32_t>(kCase));
  EXPECT_EQ(w.run(*n), 2);
  EXPECT_EQ(w.entry().defended, 0);
  EXPECT_EQ(n->param2, 0);
  EXPECT_EQ(w.budget(), kBudget);
}

TEST(LawKinds, CourtDefenceDefendsAConvictionAtTheSuspectsLevel) {
  struct Case {
    std::uint8_t subtype;
    std::uint8_t skill;
    bool guilty;
    int result;
    std::int32_t level;  // of the kind-40 child, 0 none
  };
  const Case cases[] = {
      {29, 0, true, 1, 1},   {28, 200, true, 1, 2}, {26, 0, true, 1, 3},
      {30, 0, true, 1, 4},   {29, 0, false, 2, 0},  {12, 0, true, 0, 0},  // a man the defence cannot speak for
  };
  for (const Case& c : cases) {
    LawWorld w;
    w.at(w.suspect).subtype = c.subtype;
    w.at(w.suspect).stats.fill(c.skill);
    w.convict(c.guilty);
    auto n = w.node(34);
    EXPECT_EQ(w.run(*n), c.result) << int(c.subtype) << c.guilty;
    if (c.level == 0) {
      EXPECT_TRUE(n->children.empty()) << int(c.subtype);
      EXPECT_EQ(w.entry().defended, 0);
      continue;
    }
    ASSERT_EQ(n->children.size(), 1u) << int(c.subtype);
    EXPECT_EQ(n->children[0]->kind, 40);
    EXPECT_EQ(n->children[0]->param, c.level) << int(c.subtype);
    EXPECT_EQ(n->children[0]->param2, static_cast<std::int32_t>(kCase));
    EXPECT_EQ(w.entry().defended, 1);
  }
}

TEST(LawKinds, CourtDefenceBribesTheInvestigatorOfACaseAgainstTheGang) {
  LawWorld w;
  w.keep_lawyer_busy();  // refused, its price spent: the price shows the class
  w.convict(false);
  const std::size_t investigator = w.add(-1, 18, 9, 2);
  w.bind();
  CrimeCase c;
  c.id = kCase + 1;
  c.stage = case_status::kInvestigating;
  c.evidence = 90;
  c.suspects = {entity_id(w.suspect)};
  c.investigator = entity_id(investigator);
  w.world.justice.cases.push_back(c);
  const std::int64_t price = w.world.offer_bribe(18, entity_id(investigator), static_cast<int>(kGang));
  ASSERT_NE(price, w.world.offer_bribe(17, entity_id(investigator), static_cast<int>(kGang)));
  auto n = w.node(34);
  w.run(*n);
  EXPECT_EQ(w.budget(), kBudget - price);

  // A case of the F.B.I. is not the police investigator's to drop.
  LawWorld fbi;
  fbi.keep_lawyer_busy();
  fbi.convict(false);
  c.investigator = entity_id(fbi.add(-1, 18, 9, 2));
  fbi.bind();
  c.jurisdiction = 1;
  fbi.world.justice.cases.push_back(c);
  auto m = fbi.node(34);
  fbi.run(*m);
  EXPECT_EQ(fbi.budget(), kBudget);
}

TEST(LawKinds, LawAndOrderSweetensTheChiefByHisStandingAndTheGangsAggression) {
  struct Case {
    int own;    // the chief's like minus fear toward the gang
    int other;  // toward every other gang
    std::uint8_t aggression;
    bool bribes;
  };
  const Case cases[] = {
      {0, 0, 2, false},     // nobody below, 64 not above 128
      {10, 0, 0, false},    // three below, but 10 - 64 is not above 0
      {10, 0, 1, true},     // three below and above 0
      {130, 200, 1, true},  // nobody below, above 128
      {100, 200, 2, true},  // 100 + 64 above 128
      {100, 200, 1, false},
  };
  for (const Case& c : cases) {
    LawWorld w;
    w.keep_lawyer_busy();  // the chief's bribe is refused, its price spent
    w.convict(false);      // the court defence spends nothing
    OfficialDisposition& chief = w.world.city_values.chief;
    for (std::size_t g = 0; g < 4; ++g) chief.like[g] = static_cast<std::uint8_t>(g == kGang ? c.own : c.other);
    w.world.gangs[kGang].ai_profile.aggression = c.aggression;
    auto n = w.node(31);
    EXPECT_EQ(w.run(*n), 1);
    EXPECT_EQ(w.budget() < kBudget, c.bribes) << c.own << " " << c.other << " " << int(c.aggression);
  }
}

TEST(LawKinds, ACampaignEndsWhenTheRivalIsNoLongerAFoe) {
  struct Case {
    std::uint8_t stance;
    bool rival_active;
    int result;
  };
  for (const Case c : {Case{1, true, 2}, Case{3, false, 2}}) {
    LawWorld w;
    w.world.gangs[kGang].stance[2] = c.stance;
    w.world.gangs[2].active = c.rival_active ? 1 : 0;
    auto n = w.node(26, 2);
    n->run_always = true;
    n->add_child(w.state(), w.node(60, 2));
    EXPECT_EQ(w.world.execute_gang_task(*n), c.result);
    EXPECT_TRUE(n->children.empty());
    EXPECT_EQ(w.state().kind_present[60], 0);
    EXPECT_TRUE(n->expanded);
    EXPECT_FALSE(n->run_always);
  }
  // Against a foe the campaign strikes at the rival's accountant.
  LawWorld w;
  w.give_men(4);
  w.world.gangs[kGang].stance[2] = 3;
  auto n = w.node(26, 2);
  w.world.execute_gang_task(*n);
  EXPECT_TRUE(n->run_always);
  EXPECT_TRUE(w.booked_kill_of(w.rival_accountant));
}

TEST(LawKinds, TheAccountantHitNeedsAnActiveRival) {
  LawWorld w;
  w.give_men(4);
  w.world.gangs[2].active = 0;
  auto idle = w.node(58, 2);
  EXPECT_EQ(w.world.execute_gang_task(*idle), 0);
  EXPECT_TRUE(w.turn.sink.plan.empty());

  w.world.gangs[2].active = 1;
  auto hit = w.node(58, 2);
  EXPECT_EQ(w.world.execute_gang_task(*hit), 2);
  ASSERT_TRUE(w.booked_kill_of(w.rival_accountant));
  EXPECT_EQ(w.turn.sink.plan.back().order.target_tag, w.at(w.rival_accountant).tag);
}

TEST(LawKinds, AStanceFourCampaignBooksStrikesOnTheRivalsKnownPremises) {
  LawWorld w;
  w.give_men(6);
  w.world.gangs[kGang].stance[2] = 4;
  w.world.gangs[2].accountant_id = 0;  // the strikes are the premises'
  RivalMap& known = w.world.rival_map(kGang, 2);
  known.code = 55;  // the rival's income comes from its premises
  for (std::uint32_t x : {6u, 7u, 11u, 12u}) {
    Cell* c = w.world.map->cell_at(x, 6);
    ASSERT_NE(c, nullptr);
    set_cell_gang(*w.world.map, *c, 2);
    known.premises.push_back(x | (6u << 16));
  }
  auto n = w.node(26, 2);
  w.world.execute_gang_task(*n);
  int strikes = 0;
  for (const PlannedRow& row : w.turn.sink.plan) {
    const int k = row.order.kind;
    strikes += k == order_kind::kRaidBusiness || k == order_kind::kTorchBusiness || k == order_kind::kBombBusiness ||
                       k == order_kind::kKillPerson
                   ? 1
                   : 0;
  }
  EXPECT_GT(strikes, 0);
}

}  // namespace
}  // namespace vyr::core
