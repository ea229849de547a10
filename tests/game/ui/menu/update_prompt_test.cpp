// The consent question and the release banner, driven frame by frame with
// a staged release (no network) and the stand-in art.
#include "game/ui/menu/update_prompt.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "app/app_config.h"
#include "app/frame_context.h"
#include "app/settings.h"
#include "game/assets/app_assets.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "synth/temp_dir.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/support/scoped_env.h"

namespace vyr::game::ui {
namespace {

class UpdatePromptTest : public testing::Test {
 protected:
  UpdatePromptTest() : settings(dir.path() / "settings.ini") {
    config.qa_script = "s.txt";  // never the real network
    resize(640, 480);
  }
  void resize(int w, int h) {
    fb.width = w;
    fb.height = h;
    fb.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    ctx.frame = &fb;
    ctx.ui_scale = 1;
  }
  // A prompt built under the stage value, its lines captured.
  UpdatePrompt& build(const char* stage) {
    test::ScopedEnv env(kUpdateStageVariable, stage);
    testing::internal::CaptureStdout();
    prompt.emplace(settings, assets, config);
    out += testing::internal::GetCapturedStdout();
    return *prompt;
  }
  // One menu frame: the press (held or not) and the pointer.
  platform::InputFrame frame(std::optional<std::pair<float, float>> press, bool held, float mx, float my,
                             bool active = true) {
    platform::InputFrame in;
    if (press) {
      in.left_click = true;
      in.click_x = press->first;
      in.click_y = press->second;
    }
    in.left_held = held;
    in.mouse_x = mx;
    in.mouse_y = my;
    testing::internal::CaptureStdout();
    prompt->handle_input(ctx, in, active);
    out += testing::internal::GetCapturedStdout();
    return in;
  }
  platform::InputFrame idle() { return frame(std::nullopt, false, 5, 5); }
  // Frame point of a design point inside the button row.
  std::pair<float, float> button_point(int button_x) const {
    return {static_cast<float>(prompt->box_x + 4 + button_x + 20),
            static_cast<float>(prompt->box_y + 21 + prompt->buttons_y + 10)};
  }

  test::TempDir dir;
  Settings settings;
  AppAssets assets;
  AppConfig config;
  present::Framebuffer fb;
  FrameContext ctx;
  std::optional<UpdatePrompt> prompt;
  std::string out;
};

TEST_F(UpdatePromptTest, StagedReleaseShowsTheBannerAndItsClickNamesThePage) {
  settings.load_text("UpdateCheck=1\n");
  build("v9.9");
  idle();
  EXPECT_EQ(out,
            "[update] staged: canned latest release v9.9, no network\n"
            "[update] latest release v9.9 (running 1.3) - newer\n");
  const std::optional<UpdateChecker::Release> release = prompt->checker->stored_release();
  ASSERT_TRUE(release.has_value());
  EXPECT_EQ(release_banner_lines(*release)[0], "Marrowdale 9.9 is available -");
  out.clear();
  // Not on the main page: the banner does not answer.
  const WidgetRect line1 = banner_line_rect(assets, 640, 480, 1, release_banner_lines(*release)[0]);
  const std::pair<float, float> on_line1{static_cast<float>(line1.x + 2), static_cast<float>(line1.y + 2)};
  EXPECT_TRUE(frame(on_line1, false, on_line1.first, on_line1.second, false).left_click);
  EXPECT_EQ(out, "");
  const platform::InputFrame in = frame(on_line1, false, on_line1.first, on_line1.second);
  EXPECT_FALSE(in.left_click);
  EXPECT_EQ(out, "[update] staged: would open https://github.com/pellwin/Marrowdale/releases/tag/v9.9\n");
  EXPECT_FALSE(prompt->shown);
}

TEST_F(UpdatePromptTest, NoCheckerForABadStageOrAScriptedRun) {
  settings.load_text("UpdateCheck=1\nUpdateCheckTag=v9.9\n");
  for (const char* stage : std::initializer_list<const char*>{"banana", nullptr}) {
    SCOPED_TRACE(stage ? stage : "no stage, --qa-script");
    out.clear();
    build(stage);
    EXPECT_FALSE(prompt->checker.has_value());
    EXPECT_EQ(out, stage ? "[update] VYR_UPDATE_CHECK_STAGE='banana' ignored (want a tag like v1.2)\n" : "");
    // Inert: the title line's press goes to the menu untouched.
    const WidgetRect title = banner_line_rect(assets, 640, 480, 0, "MARROWDALE V1.3");
    const platform::InputFrame in = frame(std::pair<float, float>(title.x + 1, title.y + 1), true, 5, 5);
    EXPECT_TRUE(in.left_click);
    EXPECT_FALSE(prompt->shown);
  }
}

TEST_F(UpdatePromptTest, QuestionAnswersByButtonRelease) {
  build("v9.9");
  idle();  // never asked: the first active frame asks
  ASSERT_TRUE(prompt->shown);
  EXPECT_NE(out.find("[update] asking (client 264x"), std::string::npos) << out;
  EXPECT_EQ(prompt->box_x, 188);

  // Yes pressed, released over no: nothing.
  out.clear();
  const auto yes = button_point(prompt->yes_x);
  const auto no = button_point(prompt->no_x);
  platform::InputFrame in = frame(yes, true, yes.first, yes.second);
  EXPECT_EQ(prompt->pressed_code, kUpdateYesCode);
  EXPECT_EQ(in.mouse_x, -100000.0f);  // the question takes the whole input
  EXPECT_FALSE(in.left_click);
  frame(std::nullopt, false, no.first, no.second);
  EXPECT_TRUE(prompt->shown);
  EXPECT_FALSE(prompt->pressing);
  EXPECT_EQ(prompt->checker->mode(), 0);
  EXPECT_EQ(out, "");

  // Pressed and released on yes: on, and the check runs that frame.
  frame(yes, true, yes.first, yes.second);
  frame(std::nullopt, false, yes.first, yes.second);
  EXPECT_FALSE(prompt->shown);
  EXPECT_EQ(out, "[update] update check on\n");
  EXPECT_EQ(prompt->checker->mode(), 2);
  EXPECT_TRUE(prompt->checker->in_flight());
  EXPECT_NE(settings.find("UpdateCheckLast"), nullptr);
  out.clear();
  idle();
  EXPECT_EQ(out, "[update] latest release v9.9 (running 1.3) - newer\n");
}

TEST_F(UpdatePromptTest, EscTheCloseBoxAndTheTitleLine) {
  build("v9.9");
  idle();
  ASSERT_TRUE(prompt->shown);
  platform::InputFrame esc;
  esc.escape = true;
  out.clear();
  testing::internal::CaptureStdout();
  prompt->handle_input(ctx, esc, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[update] update check off\n");
  EXPECT_FALSE(esc.escape);
  EXPECT_FALSE(prompt->shown);
  EXPECT_EQ(prompt->checker->mode(), 1);
  idle();
  EXPECT_FALSE(prompt->shown);  // asked once automatically

  // The title line reopens it; the close box answers no again.
  const WidgetRect title = banner_line_rect(assets, 640, 480, 0, "MARROWDALE V1.3");
  frame(std::pair<float, float>(title.x + 1, title.y + 1), false, 5, 5);
  ASSERT_TRUE(prompt->shown);
  const std::pair<float, float> close{static_cast<float>(prompt->box_x + 10), static_cast<float>(prompt->box_y + 10)};
  frame(close, true, close.first, close.second);
  EXPECT_FALSE(prompt->shown);
  EXPECT_EQ(prompt->checker->mode(), 1);
}

TEST_F(UpdatePromptTest, LayoutFollowsTheDesignSize) {
  build("v9.9");
  struct Case {
    int w, h, box_x;
  };
  idle();
  for (const Case c : {Case{640, 480, 188}, Case{650, 480, 192}, Case{800, 600, 268}, Case{1600, 1000, 268}}) {
    resize(c.w, c.h);
    if (c.w >= 1280) ctx.ui_scale = 2;
    idle();
    EXPECT_EQ(prompt->box_x, c.box_x) << c.w;
    EXPECT_EQ(prompt->box_y, (c.h / ctx.ui_scale - prompt->box_h) / 2) << c.w;
  }
  // Without the font the line height is 15; wrap_words stands in 7 px a
  // character, and a font claiming no line height counts as 15 as well.
  const int stand_in_h = prompt->box_h;
  assets.text_font = test::ui::sized_font(4, 0, 4);
  prompt->layout_question(640, 480);
  EXPECT_EQ((prompt->box_h - 64) % 15, 0);
  EXPECT_EQ(prompt->buttons_y, prompt->box_h - 36);  // 4 px above the bottom of a 32 px row
  EXPECT_GT(stand_in_h, 64);
}

TEST_F(UpdatePromptTest, DrawsTheQuestionWithItsStandInColours) {
  build("v9.9");
  idle();
  prompt->draw(ctx, true);
  const int x = prompt->box_x + 4 + 200;
  const int y = prompt->box_y + 21 + 2;
  EXPECT_EQ(fb.pixels[static_cast<std::size_t>(y * fb.width + x)], 0xffa0c4d4u);
}

}  // namespace
}  // namespace vyr::game::ui
