// The home spread under a pending question, with a help window open and the
// bottom curl's hint on show, drawn from the synthetic install at two
// window sizes into build/tests/chrome_*.png.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/book/book_screen.h"
#include "platform/input/input_frame.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

TEST(ChromePictures, AQuestionAHelpWindowAndACurlHint) {
  vyr::test::TempDir dir;
  vyr::test::write_synth_install(dir.path());
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{640, 480}}) {
    SCOPED_TRACE(w);
    test::BookRig rig;
    rig.assets.ui_640.clear();
    rig.assets.interface_640_complete = false;
    ASSERT_TRUE(rig.assets.load(dir.path()));
    rig.resize(w, h);
    rig.ui.set_mode(rig.dialog, 3, 2, false);
    rig.dialog.open = 1;
    rig.dialog.text = "Sell the warehouse on the corner of Dock Street and Fifth for $12,000?";
    *rig.book->chrome().help_text =
        "The Gang tab\nOpens the gang page: your lieutenants, their crews and the orders they carry out this week.";

    const PageSpace space = book_scale(w, h);
    const WidgetRect curl = space.map_rect(599, 427, 41, 53);
    platform::InputFrame pointer;
    pointer.mouse_x = static_cast<float>(curl.x + curl.w / 2);
    pointer.mouse_y = static_cast<float>(curl.y + curl.h / 2);
    rig.book->set_pointer(rig.ctx, pointer);
    for (const std::uint32_t ms : {10u, 600u, 1100u}) {
      rig.ui.book_clock_ms = ms;
      rig.book->draw(rig.ctx);
    }
    EXPECT_EQ(rig.ui.shown_id, kBeginWeekId);
    EXPECT_EQ(rig.ui.hint_text, "RETURN TO CITY");
    // The help window sits over the middle of the spread, over the box.
    const std::uint32_t middle = vyr::test::ui::at(rig.fb, space.screen_x(320), space.screen_y(240));
    EXPECT_NE(middle, BookScreen::kFallbackFill);
    EXPECT_TRUE(test::save_picture(rig.fb, "chrome_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
