// The dumps' preparation of the world and the book by page key, and the
// frame dump's clock and business pop-up over the default city.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/dumps.h"
#include "app/frame_context.h"
#include "app/game_screens.h"
#include "core/world/cell_map.h"
#include "core/world/world.h"
#include "core/law/justice_system.h"
#include "core/orders/order_system.h"
#include "game/commands/cmd_id.h"
#include "game/commands/commands.h"
#include "game/ui/book/lawyer_page.h"
#include "game/ui/book/report_cards.h"
#include "game/ui/dialog_request.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "present/framebuffer.h"
#include "tests/app/hud_fixture.h"
#include "tests/support/world/default_city.h"

namespace vyr::game {
namespace {

// A default city with the parts that prepare_page_key works on. The views point at members of the
// same rig, so it must not be copied or moved. The facts are built without name and economics
// tables.
struct DumpRig {
  DumpRig() : city(test::make_default_city()), world(*city.world), commands(world, nullptr), facts(world, nullptr, nullptr) {
    views.ui = &ui;
    views.dialog = &dialog;
    views.commands = &commands;
    views.facts = &facts;
  }
  std::int32_t human() const { return ui::WorldFacts::human_gang(world); }
  // The human gang's plan rows of a person (entity index).
  int plan_rows_of(std::uint64_t man) const {
    int n = 0;
    // Plan rows name a person by id, which is one above the entity index: the man at index 4 owns
    // the rows marked 5.
    for (const core::PlannedRow& r : ui::book::gang_plan_rows(world, human())) n += r.row == man + 1 ? 1 : 0;
    return n;
  }

  test::DefaultCity city;
  core::World& world;
  Commands commands;
  ui::WorldFacts facts;
  ui::UiState ui;
  ui::DialogRequest dialog;
  DumpViews views;
};

// Runs each key on a city of its own and compares the open spread, then whatever else that key
// should have set up. The arrange step spoils or trims the world before the key is prepared.
TEST(DumpPageKeys, EachKeyPreparesItsSpreadPageAndWorld) {
  struct Case {
    const char* key;
    int left;
    int right;
    std::function<void(DumpRig&)> arrange;
    std::function<void(const DumpRig&)> check;
  };
  const auto none = [](DumpRig&) {};
  // A number at the end of a key is not always taken as it stands: news9 opens section 6 and
  // orders7 opens group 3, while planning3 does give three rows to each of the first two men.
  const std::vector<Case> cases = {
      {"graphs", 12, 12, none,
       [](const DumpRig& r) {
         EXPECT_EQ(r.world.week, 8u);
         EXPECT_EQ(r.world.week_length, 100u);
       }},
      {"news9", 11, 2, none, [](const DumpRig& r) { EXPECT_EQ(r.ui.news_section, 6); }},
      {"news", 11, 2, none, [](const DumpRig& r) { EXPECT_EQ(r.ui.news_section, 0); }},
      {"lawyer", 8, 8,
       [](DumpRig& r) {
         // No living lawyer: every lawyer of the human gang dies first.
         for (core::Entity& e : r.world.entities.entities)
           if (e.gang == r.human() && e.subtype == 22) r.world.entities.set_alive(e, 0);
         // An ASSERT leaves only the function it stands in, here the lambda, so the case still
         // goes on to prepare the key after a failure.
         ASSERT_FALSE(ui::book::player_lawyer_alive(r.world));
       },
       nullptr},
      {"orders7", 3, 2, none,
       [](const DumpRig& r) {
         EXPECT_TRUE(r.ui.orders_open);
         EXPECT_EQ(r.ui.order_group, 3);
       }},
      {"resources_bm", 10, 10, none,
       [](const DumpRig& r) {
         EXPECT_EQ(r.ui.resources_view, 1);
         EXPECT_EQ(r.ui.resources_mode, 1);
       }},
      {"planning3", 3, 2, none,
       [](const DumpRig& r) {
         EXPECT_NE(r.world.halted, 0);
         // The size is asserted before the roster is indexed, since reading past its end would be
         // undefined.
         ASSERT_GE(r.ui.roster.size(), 2u);
         EXPECT_EQ(r.plan_rows_of(r.ui.roster[0]), 3);
         EXPECT_EQ(r.plan_rows_of(r.ui.roster[1]), 3);
         EXPECT_TRUE(r.ui.orders_open);
         EXPECT_EQ(r.ui.status, "Planned: Go to");
       }},
      {"planning0", 3, 2, none,
       [](const DumpRig& r) {
         EXPECT_FALSE(r.ui.orders_open);
         ASSERT_FALSE(r.ui.roster.empty());
         EXPECT_EQ(r.plan_rows_of(r.ui.roster[0]), 2);
       }},
      {"teamrows", 3, 2, none,
       [](const DumpRig& r) {
         ASSERT_GE(r.ui.roster.size(), 3u);
         // The roster holds entity indexes but commander holds an id, hence the 1 added: a head at
         // index 7 is named as 8 by his men.
         const auto head = static_cast<std::uint32_t>(r.ui.roster[0] + 1);
         EXPECT_EQ(r.world.entities.find(static_cast<std::uint32_t>(r.ui.roster[1] + 1))->commander, head);
         EXPECT_EQ(r.world.entities.find(static_cast<std::uint32_t>(r.ui.roster[2] + 1))->commander, head);
         EXPECT_EQ(r.ui.roster_pick, 0);
       }},
      {"hoodsheet", 3, 2, none, [](const DumpRig& r) { EXPECT_EQ(r.ui.roster_pick, 1); }},
      {"hoodsheet", 3, 2,
       [](DumpRig& r) {
         // One lieutenant left: there is no second entry to select.
         const std::vector<std::uint64_t> lieutenants = r.facts.player_lieutenants(ui::UiState::kRosterLimit);
         // Starts at 1 to leave the first lieutenant alive. With a single entry the pick has to
         // fall back to 0, where the case above expects 1.
         for (std::size_t i = 1; i < lieutenants.size(); ++i)
           r.world.entities.set_alive(r.world.entities.entities[lieutenants[i]], 0);
       },
       [](const DumpRig& r) {
         EXPECT_EQ(r.ui.roster.size(), 1u);
         EXPECT_EQ(r.ui.roster_pick, 0);
       }},
      {"b24_desert", 3, 2, none, [](const DumpRig& r) { EXPECT_EQ(r.ui.report_section, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new rig for each case, because a key can move the clock, halt the world or add plan rows,
    // and that would leak into the next one.
    DumpRig rig;
    c.arrange(rig);
    prepare_page_key(c.key, rig.world, rig.views);
    EXPECT_EQ(rig.ui.left_page, c.left);
    EXPECT_EQ(rig.ui.right_page, c.right);
    // The lawyer case has no check, and calling an empty std::function would throw.
    if (c.check) c.check(rig);
  }
}

// Some keys run the clock forward to a set week. The run has to get past a pause and a halt at the
// week's end, and must also stop when the week cannot be reached.
TEST(DumpPageKeys, TheWeekPumpEndsWithinItsBoundAndRunsAPausedHaltedClock) {
  DumpRig rig;
  rig.commands.set_paused({true});
  rig.commands.set_week_end_halt({true});
  const std::uint64_t before = rig.world.clock.ticks;
  prepare_page_key("ledger", rig.world, rig.views);
  EXPECT_EQ(rig.world.week, 6u);
  // Counted from the ticks before the call, so time the city has already run does not matter.
  EXPECT_LE(rig.world.clock.ticks - before, 700u);
  EXPECT_TRUE(rig.ui.ledger_by_accountant);

  // A world that cannot reach the week stops at the bound all the same.
  DumpRig stuck;
  // The same key brings an untouched city to week 8, so it is the halt that makes the week out of
  // reach here. Only the bound on ticks ends the loop.
  stuck.world.week_length = 100;
  stuck.world.halt();
  const std::uint64_t start = stuck.world.clock.ticks;
  prepare_page_key("graphs", stuck.world, stuck.views);
  EXPECT_LE(stuck.world.clock.ticks - start, 900u);
}

TEST(DumpPageKeys, AKeyWhosePersonsAreMissingChangesNoWorld) {
  DumpRig rig;
  // Nobody left in the human gang: the fixtures have no one to work on.
  for (core::Entity& e : rig.world.entities.entities)
    if (e.gang == rig.human()) rig.world.entities.set_alive(e, 0);
  // With living men this key gives three rows each to two of them, so an empty plan shows that the
  // fixture was left out.
  prepare_page_key("planning3", rig.world, rig.views);
  EXPECT_TRUE(ui::book::gang_plan_rows(rig.world, rig.human()).empty());
  prepare_page_key("b24_desert", rig.world, rig.views);
  // The key would open section 2 if its fixture could be set up; -1 means that no report was
  // opened.
  EXPECT_EQ(rig.ui.report_section, -1);
}

// Each key leaves one captive held by the first man of the roster. The later stages of the story
// must be reached by issuing commands, so the test listens to the results and compares their
// order.
TEST(DumpPageKeys, TheCaptiveFixturesGoThroughTheCaptiveCommands) {
  const struct {
    const char* key;
    std::vector<CmdId> issued;
  } cases[] = {
      {"b24_prison", {}},
      {"b24_prison_talked", {}},
      {"b24_prison_place", {CmdId::kKillCaptive, CmdId::kPageCaptiveIntel}},
      {"b24_prison_killed", {CmdId::kKillCaptive, CmdId::kKillCaptive}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    DumpRig rig;
    std::vector<CmdId> issued;
    // Other commands may run during the preparation, so only the two that deal with captives are
    // noted down.
    rig.commands.on_result = [&issued](CmdId id, const CmdResult&) {
      if (id == CmdId::kKillCaptive || id == CmdId::kPageCaptiveIntel) issued.push_back(id);
    };
    prepare_page_key(c.key, rig.world, rig.views);
    EXPECT_EQ(issued, c.issued);
    // The record stays in the list even after the kill commands, so each case ends with exactly
    // one. The assertion also guards the index below.
    ASSERT_EQ(rig.world.orders.captives.size(), 1u);
    const core::Captive& record = rig.world.orders.captives[0];
    // The roster gives an index and the holder is an id, so 1 is added.
    EXPECT_EQ(record.holder, rig.ui.roster[0] + 1);
    const core::Entity& captive = *rig.world.entities.find(record.captive);
    EXPECT_EQ(captive.subtype, 28);
    EXPECT_NE(captive.gang, rig.human());
    EXPECT_EQ(rig.ui.report_section, 4);
  }

  // Without a rival lieutenant alive there is no one to hold.
  DumpRig rig;
  for (core::Entity& e : rig.world.entities.entities)
    if (e.gang != rig.human() && e.subtype == 28) rig.world.entities.set_alive(e, 0);
  // Only lieutenants of other gangs were killed, so the human gang still has its own; what is
  // lacking is the captive, not a holder.
  prepare_page_key("b24_prison_killed", rig.world, rig.views);
  EXPECT_TRUE(rig.world.orders.captives.empty());
  EXPECT_EQ(rig.ui.report_section, -1);
}

TEST(DumpPageKeys, TheProsecutionFixtureFilesACaseWithItsOfficials) {
  DumpRig rig;
  // Collects one bit for each office: subtype 21 sets 1 and subtype 22 sets 2. Only a living
  // holder of both brings the sum to 3.
  const auto officials_alive = [&rig] {
    int found = 0;
    for (const core::Entity& e : rig.world.entities.entities)
      found |= e.alive != 0 && (e.subtype == 21 || e.subtype == 22) ? 1 << (e.subtype - 21) : 0;
    return found == 3;
  };
  // Without a judge and an attorney the fixture is skipped; the page still opens.
  for (core::Entity& e : rig.world.entities.entities)
    if (e.subtype == 21 || e.subtype == 22) rig.world.entities.set_alive(e, 0);
  // The city may hold cases already, so the test compares with this count and does not expect an
  // empty list.
  const std::size_t before = rig.world.justice.cases.size();
  prepare_page_key("jt1_prosecutors", rig.world, rig.views);
  EXPECT_EQ(rig.world.justice.cases.size(), before);
  EXPECT_EQ(rig.ui.left_page, 8);

  // Two pedestrians take the court's seats.
  int seated = 0;
  // The first pedestrian without a gang becomes 21 and the second 22, since seated is raised after
  // its use; from then on the condition stops further changes.
  for (core::Entity& e : rig.world.entities.entities)
    if (e.alive != 0 && e.subtype == 16 && e.gang < 0 && seated < 2) e.subtype = static_cast<std::uint8_t>(21 + seated++);
  ASSERT_TRUE(officials_alive());
  prepare_page_key("jt1_prosecutors", rig.world, rig.views);
  EXPECT_EQ(rig.ui.left_page, 8);
  EXPECT_TRUE(rig.ui.lawyer_orders_open);
  ASSERT_EQ(rig.world.justice.cases.size(), before + 1);
  // The new case is the last in the list. Its ids are looked up again to see that suspect,
  // attorney and judge each have the right subtype.
  const core::CrimeCase& c = rig.world.justice.cases.back();
  ASSERT_FALSE(c.suspects.empty());
  EXPECT_EQ(rig.world.entities.find(c.suspects[0])->subtype, 29);
  EXPECT_EQ(rig.world.entities.find(c.attorney)->subtype, 22);
  EXPECT_EQ(rig.world.entities.find(c.judge)->subtype, 21);
}

// The frame dump's windows over the default city.
struct FrameRig {
  // The screens keep working on the rig's world, so rig and cues are declared before them and are
  // built first, whatever the initialiser list names.
  FrameRig() : screens(rig.world, test::hud_assets(), rig.commands, cues, rig.ui) {}
  // Draws the street and then the windows, in the order of a frame dump. The world is kept from
  // one call to the next, so a later draw sees what an earlier one set up.
  present::Framebuffer draw(const AppConfig& config) {
    present::Framebuffer frame(config.width, config.height);
    draw_dump_frame(frame, config, rig.world, nullptr, {0, 0, 1000, 1000});
    Camera camera;
    // Cleared on each draw, so that valid speaks of this draw and not of the one before.
    popup = ui::PopupCell{};
    draw_dump_hud({&frame, &camera, ui_scale_for(frame.width, frame.height), &popup}, config, test::hud_assets(),
                  rig.world, &screens);
    return frame;
  }
  DumpRig rig;
  test::CountingCues cues;
  GameScreens screens;
  ui::PopupCell popup;
};

AppConfig dump_config() {
  AppConfig config;
  config.width = 1280;
  config.height = 720;
  return config;
}

// With no cell asked for, the dump looks outward from the middle of the map for a building to
// show. The second half proves that no_hud leaves the street picture untouched, pixel for pixel.
TEST(DumpFrameHud, TheRingSearchFindsABuildingAndTheHudIsDrawnOverTheStreet) {
  FrameRig f;
  AppConfig config = dump_config();
  const present::Framebuffer with_hud = f.draw(config);
  ASSERT_TRUE(f.popup.valid);
  const core::CellMap& map = *f.rig.world.city_map();
  const int cx = static_cast<int>(map.width_cells() / 2);
  const int cy = static_cast<int>(map.height_cells() / 2);
  // The distance is taken on each axis by itself, so the cell found may lie towards a corner of
  // the searched square.
  EXPECT_LT(std::abs(f.popup.col - cx), kPopupSearchRadius);
  EXPECT_LT(std::abs(f.popup.row - cy), kPopupSearchRadius);
  EXPECT_TRUE(f.popup.caption.no_business);

  config.no_hud = 1;
  const present::Framebuffer street = f.draw(config);
  EXPECT_FALSE(f.popup.valid);
  present::Framebuffer bare(config.width, config.height);
  // The same null renderer and bounds as in the rig's draw, so the two pictures can differ only by
  // what the windows add.
  draw_dump_frame(bare, config, f.rig.world, nullptr, {0, 0, 1000, 1000});
  EXPECT_EQ(street.pixels, bare.pixels);
  EXPECT_NE(with_hud.pixels, bare.pixels);
}

TEST(DumpFrameHud, ThePopupOptionsSetTheBusinessUp) {
  FrameRig f;
  // A first draw without options finds a cell that is known to hold a building; its column and row
  // are then asked for by option.
  f.draw(dump_config());
  ASSERT_TRUE(f.popup.valid);
  const int col = f.popup.col;
  const int row = f.popup.row;

  AppConfig config = dump_config();
  config.popup_col = col;
  config.popup_row = row;
  config.popup_racket = 3;
  config.popup_level = 7;
  // Takes the business table away, so the set-up has to manage without one.
  f.rig.world.business_table = nullptr;
  f.draw(config);
  EXPECT_TRUE(f.popup.valid);
  core::CellMap& map = *f.rig.world.city_map();
  // The options act on the whole building, whose data sits on its anchor cell, and the chosen cell
  // may be another part of it.
  const core::Cell* anchor = building_anchor(map, map.cell_at(col, row));
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->premises.type, 3);
  // The level asked for was 7, but the cell ends with 4 and a fee of 40.
  EXPECT_EQ(anchor->protection_level, 4);
  EXPECT_EQ(anchor->protection_fee, 40);
  EXPECT_NE(f.screens.popup.mode, ui::BizPopupWindow::wage_edit);

  // The rate page wants a live member of the human gang to manage it.
  config.popup_rate = 1;
  for (core::Entity& e : f.rig.world.entities.entities)
    if (e.gang == f.rig.human()) f.rig.world.entities.set_alive(e, 0);
  // The building still has the business from the last draw, so the missing manager is all that
  // keeps the rate page shut. A manager_id of 0 means that nobody was put in charge.
  f.draw(config);
  EXPECT_NE(f.screens.popup.mode, ui::BizPopupWindow::wage_edit);
  EXPECT_EQ(anchor->manager_id, 0u);
}

}  // namespace
}  // namespace vyr::game
