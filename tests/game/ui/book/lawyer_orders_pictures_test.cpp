// The lawyer page's order form over the default city, drawn from the
// synthetic install's art at both art sizes, for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/book/gang_page.h"
#include "game/ui/book/lawyer_page.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/map_city_fixture.h"

namespace vyr::game::ui::book {
namespace {

TEST(LawyerPictures, OrderFormOfABribe) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{640, 480}}) {
    SCOPED_TRACE(w);
    test::MapCityBook rig(w, h);
    ASSERT_TRUE(rig.loaded);
    core::World& world = rig.world();
    // The gang's lawyer: one of its men in the lawyer's slot.
    const std::size_t lawyer = rig.city.members[0].back();
    world.entities.entities[lawyer].subtype = kSubtypeLawyer;
    world.gangs[0].lawyer_id = core::entity_id(lawyer);
    auto page = std::make_unique<LawyerPage>(&rig.book->context());
    LawyerPage& lp = *page;
    rig.book->install(PageSlot::kLawyer, std::move(page));
    ASSERT_TRUE(open_named_lawyer_page(rig.book->context(), "lawyer_orders"));
    lp.choose_order(kLegalBribe);
    rig.ui.bribe_office = 0;  // the mayor, no person chosen
    ASSERT_TRUE(lp.can_confirm());
    EXPECT_EQ(lp.form_lines()[1], "Bribe Officials");
    EXPECT_EQ(lp.form_lines()[3].rfind("With $", 0), 0u);
    rig.book->draw(rig.ctx);
    // The form is drawn where its cancel button is laid out.
    WidgetList list;
    lp.layout(rig.space(), list);
    const Widget* cancel = nullptr;
    for (const Widget& x : list.widgets())
      if (x.id == kIdLawyerCancel) cancel = &x;
    ASSERT_NE(cancel, nullptr);
    EXPECT_NE(vyr::test::ui::at(rig.fb, cancel->rect.x + cancel->rect.w / 2, cancel->rect.y + cancel->rect.h / 2),
              BookScreen::kFallbackFill);
    EXPECT_TRUE(test::save_picture(rig.fb, "lawyer_orders_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
