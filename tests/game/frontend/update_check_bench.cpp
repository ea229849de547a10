// The release check's per-call costs: reading the tag out of a reply at the
// body cap, and the prompt's share of a menu frame.
#include <benchmark/benchmark.h>

#include <string>

#include "app/app_config.h"
#include "app/frame_context.h"
#include "app/settings.h"
#include "game/assets/app_assets.h"
#include "game/frontend/update_checker.h"
#include "game/ui/menu/update_prompt.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "synth/temp_dir.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace vyr;

// A reply of 262144 bytes whose "tag_name" follows a large "assets" array
// of objects that carry their own.
std::string large_reply() {
  std::string body = "{\"assets\":[";
  const std::string item =
      R"({"name":"marrowdale-linux.tar.gz","tag_name":"v0.0","url":"https://example.invalid/a\/b","size":12345},)";
  const std::string tail = R"({}],"tag_name":"v1.4","html_url":"https://github.com/pellwin/Marrowdale/releases/tag/v1.4"})";
  while (body.size() + item.size() + tail.size() <= game::kReleaseBodyCap) body += item;
  body.resize(game::kReleaseBodyCap - tail.size(), ' ');
  body += tail;
  return body;
}

void BM_JsonTagOfALargeReply(benchmark::State& state) {
  const std::string body = large_reply();
  for (auto _ : state) benchmark::DoNotOptimize(game::json_string_field(body, "tag_name"));
  state.SetLabel(game::json_string_field(body, "tag_name").value_or("none"));
}
BENCHMARK(BM_JsonTagOfALargeReply)->Unit(benchmark::kMicrosecond);

void BM_UpdatePromptMenuFrame(benchmark::State& state) {
  test::TempDir dir;
  game::Settings settings(dir.path() / "settings.ini");
  settings.load_text("UpdateCheck=1\n");
  game::AppAssets assets;
  assets.sprites = test::ui::frame_sprites();
  assets.text_font = test::ui::sized_font(5, 12, 5);
  game::AppConfig config;
  config.qa_script = "s.txt";
  test::ScopedEnv stage(game::ui::kUpdateStageVariable, "v9.9");
  game::ui::UpdatePrompt prompt(settings, assets, config);
  present::Framebuffer fb;
  fb.width = 1024;
  fb.height = 720;
  fb.pixels.assign(1024u * 720u, 0u);
  game::FrameContext ctx;
  ctx.frame = &fb;
  platform::InputFrame input;
  for (auto _ : state) {
    input.mouse_x = 300.0f;
    input.mouse_y = 300.0f;
    input.left_click = true;  // a press off the banner, tested against its lines
    input.click_x = 600.0f;
    input.click_y = 400.0f;
    prompt.handle_input(ctx, input, true);
    prompt.draw(ctx, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdatePromptMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
