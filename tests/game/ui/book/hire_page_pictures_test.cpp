// The hire page over the default city, drawn from the synthetic install's
// art, for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/hire_page_rig.h"

namespace vyr::game::ui::book {
namespace {

// Draws the hire page twice at both screen sizes, first the pool with its wage panel open, then
// the hire list on tab 2. One rig serves both pictures, so the pool's pending wage is committed
// before the spread changes. The lists are checked for people before a row is set by hand, as a
// selection on an empty list would leave nothing to show.
TEST(HirePagePictures, ThePoolWithTheWagePanelAndTheHoodsHireList) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{640, 480}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    test::HirePageBook rig(w, h);
    ASSERT_TRUE(rig.loaded);
    UiState& ui = rig.ui;
    ui.set_mode(rig.dialog, 3, 5, false);
    ASSERT_FALSE(HirePage::candidates(ui, rig.world()).empty());
    ui.pool_selected_row = 0;
    ui.pool_sort_column = 3;
    const std::int64_t man = rig.hire->selected_person();
    ASSERT_GE(man, 0);
    rig.hire->on_button(kIdHireWage, static_cast<std::uint64_t>(man), false);
    ASSERT_TRUE(ui.wage_panel_open);
    rig.draw(-1.0f, -1.0f);
    EXPECT_TRUE(test::save_picture(rig.fb, "hire_pool_" + size + ".png"));

    // The open wage panel belongs to the pool's man, so it is settled here before page 6 puts
    // other people behind the rows.
    rig.hire->commit_pending();
    ui.set_mode(rig.dialog, 3, 6, false);
    ui.hire_tab = 2;
    ui.hire_sort_column = 3;
    ASSERT_FALSE(HirePage::candidates(ui, rig.world()).empty());
    ui.hire_selected_row = 1;
    rig.draw(-1.0f, -1.0f);
    EXPECT_TRUE(test::save_picture(rig.fb, "hire_hoods_" + size + ".png"));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
