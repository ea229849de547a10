/*
 * Tests the lawyer page: which report tabs open, how legal orders are chosen, checked and sent,
 * and what the lawyer's card and the named pages do. A rig ties a small city, the real commands
 * and a journal to one page, and its click() lays the page out and runs a widget's action. An
 * order passes two gates, the page's own checks and then the command's, and the journal tells them
 * apart because it also holds commands the world refused. Orders that need a question are sent
 * only once the dialog is confirmed.
 */
#include "game/ui/book/lawyer_page.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/orders/order_system.h"
#include "core/world/hold_state.h"
#include "game/commands/command_journal.h"
#include "game/commands/commands.h"
#include "game/ui/book/order_composer.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/clipboard_fixture.h"

namespace vyr::game::test {
namespace {

namespace book = ui::book;
using States = std::array<int, book::kReportTabs>;
// One number per report tab, 0 for open and 2 for shut. The first tab needs no lawyer and no
// source, so it is open even when the rest are not.
constexpr States kOnlyWanted{0, 2, 2, 2, 2, 2};

// The clipboard's small city with the book's references, cues, a question
// slot, the commands with a journal, and the lawyer page over them.
struct LawyerRig {
  // Members are built in this order and destroyed in reverse: the commands take the city's world,
  // and the page keeps the address of the city's context, so the city has to come first.
  ClipWorld city;
  AppAssets assets;
  AppRefs refs;
  ui::DialogRequest dialog;
  RecordingCues cues;
  Commands commands{city.world, nullptr};
  CommandJournal journal;
  std::unique_ptr<book::LawyerPage> page;

  LawyerRig() {
    refs.world = &city.world;
    refs.assets = &assets;
    refs.commands = &commands;
    // Without this link the commands would still run, but sent() would stay empty. The journal
    // notes a command even when it is refused.
    commands.journal = &journal;
    // The context is filled in completely before the page is made from its address.
    city.ctx = book_context(refs, city.facts.get(), &cues, city.ui, &dialog);
    city.ui.left_page = 8;
    page = std::make_unique<book::LawyerPage>(&city.ctx);
  }
  core::World& world() { return city.world; }
  ui::UiState& ui() { return city.ui; }
  core::Entity& at(std::size_t i) { return city.at(i); }
  // Makes a named man of the player's gang and puts his entity id in the gang's lawyer slot. The
  // index is returned; the slot holds an id, where 0 means no lawyer.
  std::size_t hire_lawyer() {
    const std::size_t i = city.named(0, 27, "Lex", "Brief");
    world().gangs[0].lawyer_id = core::entity_id(i);
    return i;
  }
  // Something for every report tab but the court cases: a snitch who reports
  // to the player, an act of crime, a race and a policeman on the payroll.
  void fill_sources() {
    // The value 1 stands for the player in this field; a snitch marked 2 reports to another gang
    // and opens nothing.
    city.at(city.named(-1, 16, "Sni", "Tch")).reported_by = 1;
    city.at(city.named(-1, 18, "Pat", "Beat")).payroll_bits = 1;
    const std::size_t hood = city.named(0, 29, "Ho", "Od");
    world().orders.record_gang_act(hood, city.at(hood), 17, 1, 1, 0, {}, 0);
    world().city_hall.race_week = 2;
  }
  std::vector<CmdId> sent() const {
    std::vector<CmdId> out;
    for (const JournalRecord& r : journal.records) out.push_back(r.cmd);
    return out;
  }
  // Returns -1 when nothing was played, so a missing cue cannot be mistaken for cue 0.
  int last_cue() const { return cues.played.empty() ? -1 : cues.played.back(); }
  // The page's widget of that id, laid out now; null when absent.
  const ui::Widget* widget(std::int32_t id) {
    // The returned pointer leads into this shared list, so it is valid only until the next call of
    // widget() or click().
    widgets.clear();
    page->layout(ui::PageSpace{}, widgets);
    for (const ui::Widget& w : widgets.widgets())
      if (w.id == id) return &w;
    return nullptr;
  }
  void click(std::int32_t id) {
    const ui::Widget* w = widget(id);
    // The assertion leaves click() alone, not the calling test; after a missing widget the test
    // goes on and its later checks may fail as well.
    ASSERT_NE(w, nullptr) << "no widget " << id;
    // The action is copied before it runs. It may cause another layout, which would clear the list
    // and destroy the function while it is running.
    std::function<void()> run = w->on_click;
    run();
  }
  ui::WidgetList widgets;
};

// ---------------------------------------------------------------- tab states

TEST(LawyerTabs, OnlyAFreeLawyerOpensTheReports) {
  // The tabs stand in this order: wanted, snitches, crimes, election, court cases, police. The
  // fifth stays shut because fill_sources() adds no case.
  const States all{0, 0, 0, 0, 2, 0};  // no court case in the fixture
  struct Case {
    const char* name;
    std::function<void(LawyerRig&, std::size_t)> setup;
    States want;
  };
  const Case cases[] = {
      {"no lawyer", [](LawyerRig& r, std::size_t) { r.world().gangs[0].lawyer_id = 0; }, kOnlyWanted},
      {"slot past the store",
       [](LawyerRig& r, std::size_t) { r.world().gangs[0].lawyer_id = static_cast<std::uint32_t>(r.world().entities.size() + 1); },
       kOnlyWanted},
      {"free lawyer", [](LawyerRig&, std::size_t) {}, all},
      {"dead lawyer", [](LawyerRig& r, std::size_t l) { r.world().entities.set_alive(r.at(l), 0); }, all},
      {"kidnapped",
       [](LawyerRig& r, std::size_t l) {
         core::Captive c;
         c.captive = core::entity_id(l);
         r.world().orders.captives.push_back(c);
       },
       kOnlyWanted},
      {"released captive",
       [](LawyerRig& r, std::size_t l) {
         core::Captive c;
         c.captive = core::entity_id(l);
         c.state = core::Captive::kReleased;
         r.world().orders.captives.push_back(c);
       },
       all},
      {"in custody", [](LawyerRig& r, std::size_t l) { r.world().entities.set_held(r.at(l), 1); }, kOnlyWanted},
      {"in prison", [](LawyerRig& r, std::size_t l) { r.at(l).in_prison = 1; }, kOnlyWanted},
      {"led away only", [](LawyerRig& r, std::size_t l) { r.at(l).captive_flag = 1; }, all},
      {"squad-held only", [](LawyerRig& r, std::size_t l) { r.at(l).raid_hold = 1; }, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LawyerRig rig;
    // Every source but the court is present, so a shut tab in these cases comes from the lawyer's
    // state. Being held, jailed or captive shuts the tabs; death does not, nor do the escort and
    // squad marks by themselves.
    rig.fill_sources();
    const std::size_t lawyer = rig.hire_lawyer();
    c.setup(rig, lawyer);
    EXPECT_EQ(rig.page->report_tab_states(), c.want);
  }
}

TEST(LawyerTabs, EachTabOpensByItsOwnSource) {
  struct Case {
    const char* name;
    std::function<void(LawyerRig&)> setup;
    States want;
  };
  // Each case has a free lawyer and at most one source, so exactly one tab beyond the first may
  // open.
  const Case cases[] = {
      {"nothing", [](LawyerRig&) {}, kOnlyWanted},
      {"a snitch", [](LawyerRig& r) { r.at(r.city.named(-1, 16, "Sni", "Tch")).reported_by = 1; }, {0, 0, 2, 2, 2, 2}},
      {"another gang's snitch", [](LawyerRig& r) { r.at(r.city.named(-1, 16, "Sni", "Tch")).reported_by = 2; },
       kOnlyWanted},
      {"an act of crime",
       [](LawyerRig& r) {
         const std::size_t hood = r.city.named(0, 29, "Ho", "Od");
         r.world().orders.record_gang_act(hood, r.at(hood), 17, 1, 1, 0, {}, 0);
       },
       {0, 2, 0, 2, 2, 2}},
      {"a policeman on the payroll", [](LawyerRig& r) { r.at(r.city.named(-1, 18, "Pat", "Beat")).payroll_bits = 1; },
       {0, 2, 2, 2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LawyerRig rig;
    rig.hire_lawyer();
    c.setup(rig);
    EXPECT_EQ(rig.page->report_tab_states(), c.want);
  }
  // The election tab only while a race runs, weeks 1..6.
  for (int week = 0; week <= 7; ++week) {
    // A new rig for each week keeps the race as the only difference. Weeks 0 and 7 lie just
    // outside the range and must leave the tab shut.
    LawyerRig rig;
    rig.hire_lawyer();
    rig.world().city_hall.race_week = static_cast<std::uint8_t>(week);
    EXPECT_EQ(rig.page->report_tab_states()[3], week >= 1 && week <= 6 ? 0 : 2) << "week " << week;
  }
}

TEST(LawyerTabs, OnlyEnabledTabsAreLaidOutAndTheWantedTabSwapsTheRightPage) {
  LawyerRig rig;
  EXPECT_NE(rig.widget(book::kIdLawyerTab0), nullptr);
  // A shut tab has no widget at all, so there is nothing to click, rather than a click that is
  // refused.
  EXPECT_EQ(rig.widget(book::kIdLawyerTab0 + 2), nullptr);
  EXPECT_EQ(rig.widget(book::kIdLawyerSack), nullptr) << "no card buttons without a lawyer";
  rig.click(book::kIdLawyerTab0);
  EXPECT_EQ(rig.ui().lawyer_action, 0);
  EXPECT_EQ(rig.ui().right_page, 8);
  // The lawyer is hired while the tab is open, because the right page after closing depends on
  // him: page 2 with a living lawyer.
  rig.hire_lawyer();
  rig.click(book::kIdLawyerTab0);  // closes it, back to the map beside a living lawyer
  EXPECT_EQ(rig.ui().lawyer_action, -1);
  EXPECT_EQ(rig.ui().right_page, 2);
  EXPECT_NE(rig.widget(book::kIdLawyerSack), nullptr);
}

TEST(LawyerTabs, ThePolicePickerTabOpensOverTheMapAndClosesAgain) {
  LawyerRig rig;
  rig.ui().book_open = true;
  rig.hire_lawyer();
  rig.at(rig.city.named(-1, 18, "Pat", "Beat")).payroll_bits = 1;
  rig.ui().right_page = 8;
  // This tab works differently from the others: it opens the clipboard and turns the right page
  // from 8 to the map, while the lawyer stays on the left.
  rig.click(book::kIdLawyerTab0 + 5);
  EXPECT_EQ(rig.ui().lawyer_action, 5);
  EXPECT_TRUE(rig.ui().clipboard_open);
  EXPECT_EQ(rig.ui().right_page, 2);
  EXPECT_EQ(rig.ui().left_page, 8);
  rig.click(book::kIdLawyerTab0 + 5);
  EXPECT_EQ(rig.ui().lawyer_action, -1) << "a second click closes the tab, not a fresh picker";
  EXPECT_FALSE(rig.ui().clipboard_open);
}

// ---------------------------------------------------------------- orders

TEST(LawyerOrders, ChoosingAnOrderAgainUnchoosesItAndEmptiesTheNote) {
  LawyerRig rig;
  rig.hire_lawyer();
  rig.click(book::kIdLawyerTogOrders);
  ASSERT_TRUE(rig.ui().lawyer_orders_open);
  // A leftover refusal is planted here to show that choosing an order clears it; otherwise it
  // would be read as the answer to the new one.
  rig.ui().lawyer_entry = "Needs a lawyer.";
  rig.click(book::kIdLegalOrder0 + 1);
  EXPECT_EQ(rig.ui().legal_order, 1);
  EXPECT_TRUE(rig.ui().lawyer_entry.empty());
  EXPECT_EQ(rig.ui().order_kind, book::kEmployPoliceKind) << "the territory pick is booked";
  // The booking starts with no pick attached. The value -1 keeps cells chosen earlier for another
  // order from being taken as this order's territory.
  EXPECT_EQ(rig.ui().target_cells_kind, -1);
  rig.click(book::kIdLegalOrder0 + 1);
  EXPECT_EQ(rig.ui().legal_order, -1);
  EXPECT_EQ(rig.ui().order_kind, -1) << "unchoosing drops the territory booking";

  // Cancel and the reports switch drop the order and the office.
  rig.click(book::kIdLegalOrder0);
  EXPECT_TRUE(rig.ui().clipboard_open) << "the bribe opens the clipboard";
  // An office is set by hand so that there is something for Cancel to drop. Left behind, it would
  // complete the next bribe without a choice.
  rig.ui().bribe_office = 2;
  rig.click(book::kIdLawyerCancel);
  EXPECT_EQ(rig.ui().legal_order, -1);
  EXPECT_EQ(rig.ui().bribe_office, -1);
  rig.click(book::kIdLegalOrder0 + 1);
  rig.click(book::kIdLawyerTogReports);
  EXPECT_FALSE(rig.ui().lawyer_orders_open);
  EXPECT_EQ(rig.ui().legal_order, -1);
  EXPECT_EQ(rig.ui().order_kind, -1);
}

TEST(LawyerOrders, BribeNeedsAnOfficeAndNamesTheOfficialWithinTheStore) {
  LawyerRig rig;
  rig.hire_lawyer();
  rig.ui().lawyer_orders_open = true;
  rig.click(book::kIdLegalOrder0);
  EXPECT_FALSE(rig.page->can_confirm());
  EXPECT_EQ(rig.page->form_lines()[2], "Select person");
  // Choosing the order has played cues of its own, so the record is emptied to leave the refusal's
  // cue 1 alone.
  rig.cues.played.clear();
  rig.click(book::kIdLawyerConfirm);
  EXPECT_EQ(rig.cues.played, std::vector<int>{1});
  EXPECT_TRUE(rig.sent().empty()) << "no office, no command";

  // A judge picked on the clipboard; the gang cannot pay.
  const std::size_t judge = rig.city.named(-1, 21, "Jo", "Bench");
  // With no cash the page's checks still pass, since it asks only for an office. The command is
  // sent and the world refuses it, so the journal holds a bribe that was not paid.
  rig.world().gangs[0].cash = 0;
  rig.ui().bribe_office = 2;
  rig.ui().bribe_person = static_cast<std::int64_t>(judge);
  EXPECT_EQ(rig.page->form_lines()[2], "Jo Bench");
  EXPECT_EQ(rig.page->form_lines()[3].rfind("With $", 0), 0u);
  rig.click(book::kIdLawyerConfirm);
  ASSERT_EQ(rig.sent(), std::vector<CmdId>{CmdId::kBribe});
  const auto& args = std::get<BribeArgs>(rig.journal.records.back().args);
  EXPECT_EQ(args.office, 2);
  EXPECT_EQ(args.target_id, core::entity_id(judge));
  EXPECT_EQ(rig.last_cue(), 1);
  EXPECT_EQ(rig.ui().lawyer_entry, "Cannot afford the bribe.");
  EXPECT_EQ(rig.page->form_lines()[3], "Cannot afford the bribe.") << "the refusal stands in for the price";
  EXPECT_EQ(rig.ui().legal_order, 0) << "a refused order stays chosen";

  // An official index past the store (a load, a compacted store) names
  // nobody: id 0, and the form falls back to the office's drawn name.
  rig.ui().lawyer_entry.clear();
  // Five past the size cannot be a person. The page must not read the store there; the bribe still
  // goes out by office, with id 0 for the official.
  rig.ui().bribe_person = static_cast<std::int64_t>(rig.world().entities.size() + 5);
  EXPECT_EQ(rig.page->form_lines()[2], "Ira Stark");  // the fixture's second name cursor
  rig.click(book::kIdLawyerConfirm);
  EXPECT_EQ(std::get<BribeArgs>(rig.journal.records.back().args).target_id, 0u);
}

// The Employ Police order armed as the map page leaves it after a pick.
void arm_employ_police(LawyerRig& rig) {
  rig.ui().lawyer_orders_open = true;
  // The order must be chosen before the pick is filled in, because choosing it resets
  // target_cells_kind to -1.
  rig.click(book::kIdLegalOrder0 + 1);
  // One byte per map cell, row by row, with the first cell chosen. The size has to match the map,
  // and the kind and the flag must both say that this pick is finished.
  rig.ui().target_cells.assign(rig.world().city_map()->width_cells() * rig.world().city_map()->height_cells(), 0);
  rig.ui().target_cells[0] = 1;
  rig.ui().target_cells_kind = book::kEmployPoliceKind;
  rig.ui().target_set = true;
}

TEST(LawyerOrders, EmployPoliceIsRefusedUnlessEveryCheckHolds) {
  struct Case {
    const char* name;
    std::function<void(LawyerRig&)> spoil;
  };
  const Case cases[] = {
      {"another booking", [](LawyerRig& r) { r.ui().order_kind = 12; }},
      {"pick not done", [](LawyerRig& r) { r.ui().target_set = false; }},
      {"pick for another kind", [](LawyerRig& r) { r.ui().target_cells_kind = 12; }},
      {"no cells", [](LawyerRig& r) { r.ui().target_cells.clear(); }},
      {"no city map", [](LawyerRig& r) { r.world().has_map = false; }},
      {"no lawyer", [](LawyerRig& r) { r.world().gangs[0].lawyer_id = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LawyerRig rig;
    rig.hire_lawyer();
    // Everything is made valid first and then one thing is spoilt, so a refusal has a single
    // cause. Arming also reads the map's size, so it cannot follow the case that takes the map
    // away.
    arm_employ_police(rig);
    c.spoil(rig);
    rig.cues.played.clear();
    // Called directly instead of through the button, so the refusal is that of confirm() itself
    // and does not depend on what is laid out.
    rig.page->confirm();
    EXPECT_EQ(rig.cues.played, std::vector<int>{1});
    EXPECT_TRUE(rig.sent().empty());
    // The page stops before sending anything and keeps the order chosen, so the player can mend
    // what is missing.
    EXPECT_EQ(rig.ui().legal_order, 1);
  }
}

TEST(LawyerOrders, EmployPoliceSendsTheBlocksOfThePickOverTheMap) {
  LawyerRig rig;
  // The map is replaced before arming, since the pick is sized from it.
  vyr::test::install_map(rig.world(), vyr::test::blank_map(40, 32));  // the default map's 40 x 32 blocks
  const std::size_t lawyer = rig.hire_lawyer();
  arm_employ_police(rig);
  const core::CellMap& map = *rig.world().city_map();
  const std::size_t w = map.width_cells();
  // Two cells of the first block, one of the last block of the first row
  // and one of the last block of all.
  rig.ui().target_cells[0] = 0;
  // Cells are numbered row by row, so w + 1 is column 1 of row 1. Together with cell 2 it falls in
  // the first block, and two cells of one block have to give one set bit.
  rig.ui().target_cells[w + 1] = 1;
  rig.ui().target_cells[2] = 1;
  rig.ui().target_cells[w - 1] = 1;
  rig.ui().target_cells.back() = 1;
  EXPECT_TRUE(rig.page->can_confirm());
  EXPECT_EQ(rig.page->form_lines()[2], "Territory selected");
  rig.page->confirm();
  ASSERT_EQ(rig.sent(), std::vector<CmdId>{CmdId::kOrderEntity});
  const auto& args = std::get<OrderArgs>(rig.journal.records.back().args);
  // The order names the lawyer by his index, unlike a bribe, which carries the official's entity
  // id.
  EXPECT_EQ(args.entity, lawyer);
  EXPECT_EQ(args.order.kind, book::kEmployPoliceKind);
  // The expected grid comes from the same helper the composer offers, so the bits tested below pin
  // down its content independently: three corner blocks set, and the neighbours of the first one
  // clear.
  const core::BitGrid want = book::order_target_grid(book::kEmployPoliceKind, rig.ui().target_cells,
                                                     static_cast<int>(w), static_cast<int>(map.height_cells()));
  EXPECT_EQ(args.order.payload, want);
  EXPECT_EQ(want.width, 40u);
  EXPECT_EQ(want.height, 32u);
  EXPECT_TRUE(want.test(0, 0));
  EXPECT_TRUE(want.test(39, 0));
  EXPECT_TRUE(want.test(39, 31));
  EXPECT_FALSE(want.test(1, 0));
  EXPECT_FALSE(want.test(0, 1));
}

TEST(LawyerOrders, ADeadLawyerPassesTheChecksAndTheCommandsRefusalIsShown) {
  LawyerRig rig;
  const std::size_t lawyer = rig.hire_lawyer();
  // The page looks at the lawyer's slot, which a dead man still fills, so it sends the order and
  // it is the command that refuses.
  rig.world().entities.set_alive(rig.at(lawyer), 0);
  arm_employ_police(rig);
  rig.page->confirm();
  ASSERT_EQ(rig.sent(), std::vector<CmdId>{CmdId::kOrderEntity});
  EXPECT_EQ(rig.last_cue(), 1);
  EXPECT_EQ(rig.ui().lawyer_entry, "") << "the command's own message, empty for a dead unit";
  EXPECT_EQ(rig.ui().legal_order, 1) << "a refused order stays chosen";
  EXPECT_EQ(rig.ui().order_kind, book::kEmployPoliceKind) << "and so does its territory";
  EXPECT_EQ(rig.page->form_lines()[0], "") << "no living lawyer, no name on the form";
}

TEST(LawyerOrders, GoingStraightAndTheRaceAskOrRefuse) {
  // Refused: the world's reason is the note, nothing is asked.
  {
    LawyerRig rig;  // no lawyer
    rig.ui().lawyer_orders_open = true;
    // Neither order is stopped by the page itself here. The world gives its reason as text, and
    // that text becomes the note with cue 1 instead of a question.
    rig.click(book::kIdLegalOrder0 + 2);
    rig.page->confirm();
    EXPECT_EQ(rig.ui().lawyer_entry, "Needs a lawyer.");
    EXPECT_EQ(rig.last_cue(), 1);
    EXPECT_EQ(rig.dialog.open, 0);
    rig.click(book::kIdLegalOrder0 + 3);
    rig.page->confirm();
    EXPECT_EQ(rig.ui().lawyer_entry, "No election is being held.");
    EXPECT_EQ(rig.page->form_lines()[3], "No election is being held.");
  }
  // Resume crime and withdraw need no question.
  {
    LawyerRig rig;
    // These flags turn the two orders round: the same buttons now offer to resume crime and to
    // withdraw, and both run at once on confirm.
    rig.world().city_hall.go_straight[0] = 1;
    rig.world().city_hall.in_race[0] = 1;
    rig.ui().lawyer_orders_open = true;
    // This rig has no lawyer either, so resuming crime does not need one, unlike going straight.
    rig.click(book::kIdLegalOrder0 + 2);
    EXPECT_EQ(rig.page->form_lines()[1], "Resume Crime");
    rig.page->confirm();
    EXPECT_EQ(rig.dialog.open, 0);
    EXPECT_EQ(rig.ui().legal_order, -1);
    EXPECT_EQ(rig.world().city_hall.go_straight[0], 0);
    rig.click(book::kIdLegalOrder0 + 3);
    EXPECT_EQ(rig.page->form_lines()[1], "Withdraw");
    rig.page->confirm();
    EXPECT_EQ(rig.sent(), (std::vector<CmdId>{CmdId::kResumeCrime, CmdId::kWithdrawCampaign}));
  }
}

TEST(LawyerOrders, GoingStraightAsksAndRunsOnYesOnly) {
  // A gang that has gone straight before keeps the worth test waived, so a
  // free lawyer is all it needs.
  const auto armed = [](LawyerRig& rig) {
    rig.hire_lawyer();
    rig.world().go_straight_count = 1;
    rig.ui().lawyer_orders_open = true;
    rig.click(book::kIdLegalOrder0 + 2);
    // Emptied so that cue 0 below is the one played when the question opens, not one from choosing
    // the order.
    rig.cues.played.clear();
    rig.page->confirm();
  };
  {
    LawyerRig rig;
    armed(rig);
    ASSERT_EQ(rig.dialog.open, 1);
    EXPECT_EQ(rig.dialog.text, book::kGoStraightQuestion);
    EXPECT_EQ(rig.cues.played, std::vector<int>{0});
    EXPECT_TRUE(rig.sent().empty()) << "nothing is sent before the answer";
    // Confirming the dialog is the YES. The command is sent from there, and on success cue 2 plays
    // and the order is cleared.
    rig.dialog.confirm();
    EXPECT_EQ(rig.sent(), std::vector<CmdId>{CmdId::kGoStraight});
    EXPECT_EQ(rig.world().city_hall.go_straight[0], 1);
    EXPECT_EQ(rig.last_cue(), 2);
    EXPECT_EQ(rig.ui().legal_order, -1);
  }
  {
    // The lawyer dies while the question waits: the command fails after YES
    // and nothing changes, no cue plays.
    LawyerRig rig;
    armed(rig);
    // The conditions held when the question was asked but no longer do. The command checks again
    // on YES, and since it fails the order stays chosen.
    rig.world().entities.set_alive(rig.at(static_cast<std::size_t>(book::player_lawyer_index(rig.world()))), 0);
    rig.cues.played.clear();
    rig.dialog.confirm();
    EXPECT_EQ(rig.sent(), std::vector<CmdId>{CmdId::kGoStraight});
    EXPECT_EQ(rig.world().city_hall.go_straight[0], 0);
    EXPECT_TRUE(rig.cues.played.empty());
    EXPECT_EQ(rig.ui().legal_order, 2);
  }
}

TEST(LawyerOrders, TheRaceIsEnteredOnYes) {
  LawyerRig rig;
  // No block threshold, a race in its first week and cash to spare.
  rig.world().tuning_values.assign(138, 0);
  rig.world().tuning_values[121] = 4;
  rig.world().city_hall.race_week = 1;
  rig.world().gangs[0].cash = 1000000;
  // A null result means that nothing stands in the way; otherwise it is the reason. The text after
  // the assertion is evaluated only on failure, when the pointer is not null.
  ASSERT_EQ(rig.world().election_refusal(0), nullptr) << rig.world().election_refusal(0);
  rig.ui().lawyer_orders_open = true;
  rig.click(book::kIdLegalOrder0 + 3);
  EXPECT_EQ(rig.page->form_lines()[1], "Run for Office");
  rig.page->confirm();
  ASSERT_EQ(rig.dialog.open, 1);
  EXPECT_EQ(rig.dialog.text, book::kRunForOfficeQuestion);
  rig.dialog.confirm();
  EXPECT_EQ(rig.sent(), std::vector<CmdId>{CmdId::kEnterElection});
  EXPECT_EQ(rig.world().city_hall.in_race[0], 1);
  EXPECT_EQ(rig.last_cue(), 2);
  EXPECT_EQ(rig.page->form_lines()[1], "") << "the order is cleared";
  // The same button is chosen again. Its title follows the in_race flag, so after a successful
  // entry it offers the way out.
  rig.click(book::kIdLegalOrder0 + 3);
  EXPECT_EQ(rig.page->form_lines()[1], "Withdraw");
}

// ---------------------------------------------------------------- the card

TEST(LawyerCard, SackAndKillAskFirstAndThePayButtonTogglesTheClip) {
  LawyerRig rig;
  const std::size_t lawyer = rig.hire_lawyer();
  rig.click(book::kIdLawyerKill);
  ASSERT_EQ(rig.dialog.open, 1);
  // The question uses the person's label from the world facts, so it is built from the same source
  // instead of a fixed name.
  EXPECT_EQ(rig.dialog.text, "Do you really want to kill " + rig.city.facts->person_label(lawyer) + "?");
  EXPECT_TRUE(rig.sent().empty());
  rig.dialog.confirm();
  EXPECT_EQ(rig.sent(), std::vector<CmdId>{CmdId::kKillMember});
  EXPECT_EQ(std::get<KillMemberArgs>(rig.journal.records.back().args).member, lawyer);

  // A new rig is needed, as the first one's lawyer has just been killed and could not be paid.
  LawyerRig other;
  other.ui().book_open = true;
  const std::size_t l2 = other.hire_lawyer();
  other.click(book::kIdLawyerPay);
  EXPECT_EQ(other.ui().pay_entity, static_cast<std::int64_t>(l2));
  EXPECT_EQ(other.ui().pay_clip_mode, 2);
  // The button compares with the man already on the clip: a second click closes it, and pay_entity
  // goes back to -1 for nobody.
  other.click(book::kIdLawyerPay);
  EXPECT_EQ(other.ui().pay_entity, -1);
}

TEST(LawyerPages, NamedPagesOpenTheLawyerSpread) {
  struct Case {
    const char* name;
    bool orders;
    int tab;
    int right;
  };
  const Case cases[] = {{"lawyer", false, -1, 8},       {"lawyer_orders", true, -1, 8},
                        {"lawyer_wanted", false, 0, 8}, {"lawyer_crimes", false, 2, 8},
                        {"lawyer_legal", false, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LawyerRig rig;
    // Starts from another left page, so that reaching page 8 is the work of the call and not the
    // state it found.
    rig.ui().left_page = 3;
    ASSERT_TRUE(book::open_named_lawyer_page(rig.city.ctx, c.name));
    EXPECT_TRUE(rig.ui().book_open);
    EXPECT_EQ(rig.ui().left_page, 8);
    EXPECT_EQ(rig.ui().right_page, c.right);
    EXPECT_EQ(rig.ui().lawyer_orders_open, c.orders);
    EXPECT_EQ(rig.ui().lawyer_action, c.tab);
  }
  // The cases above have no lawyer and so show page 8 on the right. With a living one, the plain
  // page opens beside the map instead.
  LawyerRig rig;
  rig.hire_lawyer();
  ASSERT_TRUE(book::open_named_lawyer_page(rig.city.ctx, "lawyer"));
  EXPECT_EQ(rig.ui().right_page, 2) << "the map beside a living lawyer";
  // An unknown name is answered with false, even when it differs from a real one by a single
  // letter; names are matched whole.
  EXPECT_FALSE(book::open_named_lawyer_page(rig.city.ctx, "lawyers"));
}

}  // namespace
}  // namespace vyr::game::test
