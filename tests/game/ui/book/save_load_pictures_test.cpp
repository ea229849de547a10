// The save/load overlay drawn from the synthetic install at two window
// sizes into build/tests/save_load_640.png and save_load_800.png: the save
// list with a name being typed into slot 3 above, the volume panel below.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/ui/book/book_screen.h"
#include "game/ui/layout_tables.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/support/scoped_cwd.h"

namespace vyr::game::ui::book {
namespace {

TEST(SaveLoadPictures, TheSaveListTypingAndTheVolumePanel) {
  vyr::test::TempDir install;
  vyr::test::write_synth_install(install.path());
  vyr::test::TempDir work;
  work.write("saves/Boss.01", "x");
  vyr::test::ScopedCwd cwd(work.path());
  struct Size {
    int w, h;
    const char* file;
  };
  for (const Size& s : {Size{1280, 960, "save_load_640.png"}, Size{1920, 1080, "save_load_800.png"}}) {
    SCOPED_TRACE(s.file);
    test::BookRig rig;
    rig.assets.ui_640.clear();
    rig.assets.interface_640_complete = false;
    ASSERT_TRUE(rig.assets.load(install.path()));
    const std::string key = "Scene1";
    rig.book->save_load_page().game_key = &key;
    rig.resize(s.w, s.h);
    const PageSpace space = book_scale(s.w, s.h);
    rig.ui.set_mode(rig.dialog, 13, 13, false);
    rig.ui.save_load.panel = 1;
    rig.ui.save_load.list_mode = 4;
    rig.ui.selected_slot = 3;
    rig.ui.save_name = "Boss";
    rig.ui.caret = 4;
    rig.ui.typing = true;
    rig.ui.book_clock_ms = 10;
    rig.book->draw(rig.ctx);
    const present::Framebuffer list = rig.fb;

    rig.ui.clear_drag();
    rig.ui.save_load.panel = 3;
    rig.ui.save_load.sfx_volume = 200;
    rig.ui.save_load.cd_volume = 100;
    rig.ui.save_load.knob_layout = -1;
    rig.book->draw(rig.ctx);

    // Both draws show the overlay's plate where the spread's plain fill
    // would be.
    const int px = point_x(space, {kBSavePlate[0].x6, kBSavePlate[0].y6, kBSavePlate[0].x8, kBSavePlate[0].y8}) + 2;
    const int py = point_y(space, {kBSavePlate[0].x6, kBSavePlate[0].y6, kBSavePlate[0].x8, kBSavePlate[0].y8}) + 2;
    EXPECT_NE(vyr::test::ui::at(list, px, py), BookScreen::kFallbackFill);
    EXPECT_NE(vyr::test::ui::at(rig.fb, px, py), BookScreen::kFallbackFill);
    present::Framebuffer both(s.w, 2 * s.h);
    std::copy(list.pixels.begin(), list.pixels.end(), both.pixels.begin());
    std::copy(rig.fb.pixels.begin(), rig.fb.pixels.end(), both.pixels.begin() + static_cast<std::ptrdiff_t>(list.pixels.size()));
    EXPECT_TRUE(test::save_picture(both, s.file));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
