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
std::size_t rival_man(test::GangPageRig& rig, int g) {
  for (const std::size_t i : rig.city.members[static_cast<std::size_t>(g)]) {
    const core::Entity& e = rig.world().entities.entities[i];
    if (e.alive != 0 && e.subtype == kSubtypeHood) return i;
  }
  return rig.city.members[static_cast<std::size_t>(g)].front();
}

std::uint32_t draw_book(test::GangPageRig& rig, present::Framebuffer& fb, float px, float py) {
  FrameContext ctx;
  ctx.frame = &fb;
  platform::InputFrame input;
  input.mouse_x = px;
  input.mouse_y = py;
  rig.book->set_pointer(ctx, input);
  rig.book->draw(ctx);
  return at(fb, fb.width / 2, fb.height / 2);
}

TEST(GangPagePictures, ComposingAKillWithTheOrderMenu) {
  test::GangPageRig rig;
  ASSERT_TRUE(rig.loaded);
  ASSERT_FALSE(rig.ui.roster.empty());
  rig.world().halt();
  UiState& ui = rig.ui;
  ui.orders_open = true;
  ui.order_group = 3;
  ui.begin_order_for(26);
  const std::uint64_t leader = ui.roster[0];
  const std::vector<std::uint64_t> squad = gang_roster(rig.world(), leader);
  ASSERT_FALSE(squad.empty());
  ui.order_hood = static_cast<std::int64_t>(squad[0]);
  clamp_order_hoods(ui, rig.world());
  const std::size_t mark = rival_man(rig, 1);
  const core::Entity& m = rig.world().entities.entities[mark];
  ui.target_set = true;
  ui.target_person = static_cast<std::int64_t>(mark);
  ui.target_x = m.x;
  ui.target_y = m.y;

  present::Framebuffer fb(1280, 720);
  const PageSpace space = book_scale(fb.width, fb.height);
  // The pointer over the menu's first item of the group.
  const LayoutPointPair& strip = kBVerbStrip[0];
  const PagePoint item{static_cast<std::int16_t>(strip.x6 + kVerbItemX6[0] + 10),
                       static_cast<std::int16_t>(strip.y6 + kVerbItemY06[0] + 5),
                       static_cast<std::int16_t>(strip.x8 + kVerbItemX8[0] + 10),
                       static_cast<std::int16_t>(strip.y8 + kVerbItemY08[0] + 5)};
  draw_book(rig, fb, static_cast<float>(point_x(space, item)), static_cast<float>(point_y(space, item)));
  // The orders box is drawn, with the crew digit of one man.
  const assets::SpriteBank* order = interface_bank(rig.assets.ui_800, "OrderScreen1.spr");
  ASSERT_NE(order, nullptr);
  const PagePoint box{44, 163, 55, 206};
  EXPECT_NE(at(fb, point_x(space, box) + 5, point_y(space, box) + 5), BookScreen::kFallbackFill);
  EXPECT_TRUE(test::save_picture(fb, "gang_page_orders.png"));
}

TEST(GangPagePictures, ThePrisonersReportOfACaptive) {
  test::GangPageRig rig;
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
  EXPECT_GE(card.person_index, 0);

  present::Framebuffer fb(1280, 720);
  draw_book(rig, fb, -1.0f, -1.0f);
  const PageSpace space = book_scale(fb.width, fb.height);
  // The prisoners' sheet on the right.
  const PagePoint sheet{324, 43, 410, 51};
  EXPECT_NE(at(fb, point_x(space, sheet) + 20, point_y(space, sheet) + 20), BookScreen::kFallbackFill);
  EXPECT_TRUE(test::save_picture(fb, "gang_page_reports.png"));
}

}  // namespace
}  // namespace vyr::game::ui::book
