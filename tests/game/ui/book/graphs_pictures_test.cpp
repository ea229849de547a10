// The graphs and the ledger over twelve weeks of the default city, drawn
// from the synthetic install's art, for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/game/ui/book/accounts_city_rig.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

TEST(GraphsPictures, TwelveWeeksOfTheDefaultCity) {
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    test::AccountsCityBook rig(w, h);
    ASSERT_TRUE(rig.loaded);
    ASSERT_GE(rig.accountant, 0);
    rig.run_weeks(12);
    ASSERT_GE(rig.world().week_history.size(), 12u);
    UiState& ui = rig.ui;

    ui.set_mode(rig.dialog, 12, 12, false);
    ui.graph_series = 1;
    ui.graph_all_gangs = true;
    ui.graph_bars = false;
    const GraphsPage::Chart chart = rig.graphs->chart(rig.space(), rig.assets.palette.colours);
    EXPECT_EQ(chart.weeks.size(), GraphsPage::kWeeksShown);
    EXPECT_EQ(chart.plots.size(), 4u);
    rig.draw(-1.0f, -1.0f);
    // The last gang's line, drawn over the others, ends where the chart puts it.
    const GraphsPage::Point& last = chart.plots.back().points.back();
    EXPECT_EQ(vyr::test::ui::at(rig.fb, last.x, last.y), chart.plots.back().colour);
    EXPECT_TRUE(test::save_picture(rig.fb, "graphs_" + size + ".png"));
    ui.graph_series = 3;
    ui.graph_bars = true;
    rig.draw(-1.0f, -1.0f);
    EXPECT_TRUE(test::save_picture(rig.fb, "graphs_bars_" + size + ".png"));

    ui.set_mode(rig.dialog, 7, 7, false);
    rig.draw(-1.0f, -1.0f);
    EXPECT_TRUE(test::save_picture(rig.fb, "ledger_" + size + ".png"));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
