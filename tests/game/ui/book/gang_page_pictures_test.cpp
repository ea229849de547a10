// The open book on the default city with the gang page, drawn from the
// synthetic install's art, for a person to look at.
#include <gtest/gtest.h>

#include "core/orders/order_system.h"
#include "game/ui/book/report_cards.h"
#include "game/ui/layout_tables.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::at;

// A man of gang g other than its leaders, alive and on the map.
std::size_t rival_man(test::GangPageBook& rig, int g) {
  for (const std::size_t i : rig.city.members[static_cast<std::size_t>(g)]) {
    const core::Entity& e = rig.world().entities.entities[i];
    if (e.alive != 0 && e.subtype == kSubtypeHood) return i;
  }
  return rig.city.members[static_cast<std::size_t>(g)].front();
}

TEST(GangPagePictures, ComposingAKillWithTheOrderMenu) {
  test::GangPageBook rig(1280, 720);
  ASSERT_TRUE(rig.loaded);
  ASSERT_FALSE(rig.ui.roster.empty());
  rig.world().halt();
  UiState& ui = rig.ui;
  ui.orders_open = true;
  ui.order_group = 3;
  const std::uint64_t leader = ui.roster[0];
  const std::vector<std::uint64_t> squad = gang_roster(rig.world(), leader);
  ASSERT_FALSE(squad.empty());
  // A rival staged on the map as the Kill's target: a click on his cell at
  // the Rooftop view, or, where the click finds nobody, staged as the map
  // page stages a person.
  ui.begin_order_for(26);
  const std::size_t mark = rival_man(rig, 1);
  const core::Entity& m = rig.world().entities.entities[mark];
  ui.plan_level = 2;
  ui.plan_centre_x = static_cast<float>(m.x * 96 + 48);
  ui.plan_centre_y = static_cast<float>(m.y * 96 + 48);
  ui.plan_dirty = true;
  rig.map->draw(rig.space(), -1.0f, -1.0f);
  rig.map->stage_target(rig.space(), rig.fx(m.x), rig.fy(m.y));
  if (!ui.target_set) {
    ui.target_set = true;
    ui.target_person = static_cast<std::int64_t>(mark);
    ui.target_x = m.x;
    ui.target_y = m.y;
  }
  ui.order_hood = static_cast<std::int64_t>(squad[0]);
  clamp_order_hoods(ui, rig.world());

  const PageSpace space = rig.space();
  // The pointer over the Kill item of the group.
  const LayoutPointPair& strip = kBVerbStrip[0];
  const PagePoint item{static_cast<std::int16_t>(strip.x6 + kVerbItemX6[0] + 10),
                       static_cast<std::int16_t>(strip.y6 + kVerbItemY06[0] + 4 * kVerbPitch6[0] + 5),
                       static_cast<std::int16_t>(strip.x8 + kVerbItemX8[0] + 10),
                       static_cast<std::int16_t>(strip.y8 + kVerbItemY08[0] + 4 * kVerbPitch8[0] + 5)};
  rig.draw(static_cast<float>(point_x(space, item)), static_cast<float>(point_y(space, item)));
  EXPECT_TRUE(ui.target_set);
  // The orders box is drawn.
  const PagePoint box{44, 163, 55, 206};
  EXPECT_NE(at(rig.fb, point_x(space, box) + 5, point_y(space, box) + 5), BookScreen::kFallbackFill);
  EXPECT_TRUE(test::save_picture(rig.fb, "gang_page_orders.png"));
}

TEST(GangPagePictures, ThePrisonersReportOfACaptive) {
  test::GangPageBook rig(1280, 720);
  ASSERT_TRUE(rig.loaded);
  ASSERT_FALSE(rig.ui.roster.empty());
  core::World& w = rig.world();
  const std::uint64_t leader = rig.ui.roster[0];
  const std::size_t held = rival_man(rig, 2);
  core::Captive k;
  k.holder = static_cast<std::uint32_t>(leader + 1);
  k.captive = static_cast<std::uint32_t>(held + 1);
  k.at_base = 1;
  k.identities = {static_cast<std::uint32_t>(rig.city.members[2][1] + 1)};
  k.assets = {{w.entities.entities[held].x, w.entities.entities[held].y}};
  w.orders.captives.push_back(k);
  rig.ui.orders_open = false;
  rig.ui.report_section = kReportPrisoners;
  const ReportCard card = report_card(rig.book->context());
  ASSERT_EQ(card.count, 1);
  EXPECT_EQ(card.sub_count, 2);

  rig.draw(-1.0f, -1.0f);
  const PageSpace space = rig.space();
  // The prisoners' sheet on the right.
  const PagePoint sheet{324, 43, 410, 51};
  EXPECT_NE(at(rig.fb, point_x(space, sheet) + 20, point_y(space, sheet) + 20), BookScreen::kFallbackFill);
  EXPECT_TRUE(test::save_picture(rig.fb, "gang_page_reports.png"));
}

}  // namespace
}  // namespace vyr::game::ui::book
