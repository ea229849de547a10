// The business pop-up's cost per frame over the default city at 1280 x 720:
// its layout, the hover and button queries of a pointer sweeping it, and its
// draw, for a place with a long description (about 2 KB of text).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/app_refs.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/biz_popup.h"
#include "game/ui/ui_cues.h"
#include "game/ui/world_facts.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr::game;

// Swallows the cues the window may play, so no sound work enters the timing.
struct QuietCues final : ui::UiCues {
  void play_cue(int) override {}
};

// Repeats the ten words in turn, one space apart. The size is tested before each word, so the text
// ends between 2048 and 2057 characters, on a whole word.
std::string long_text() {
  const char* words[] = {"the", "old", "warehouse", "stands", "by", "the", "river", "and", "nobody", "asks"};
  std::string text;
  for (std::size_t i = 0; text.size() < 2048; ++i) {
    if (!text.empty()) text += ' ';
    text += words[i % 10];
  }
  return text;
}

void BM_PopupFrameLongDescription(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  vyr::core::World& world = *city.world;
  // The world and the facts get the address of this vector, so it must not go out of scope before
  // they are last used.
  std::vector<vyr::data::BusinessType> types(200);
  for (std::size_t i = 0; i < types.size(); ++i) types[i].name = "Business type " + std::to_string(i);
  world.business_table = &types;
  AppAssets assets;
  assets.text_font = vyr::test::ui::sized_font(5, 12, 5);
  Commands commands{world, nullptr};
  AppRefs refs{nullptr, nullptr, &assets, nullptr, &world, &world, &commands};
  ui::WorldFacts facts{world, nullptr, &types};
  QuietCues cues;
  std::vector<std::uint64_t> units;
  std::int32_t cursor = 0;
  ui::BizPopupWindow popup{refs, facts, cues, {}, units, cursor};
  vyr::present::Framebuffer frame{1280, 720};
  Camera camera;
  ui::PopupCell site;
  const FrameContext ctx{&frame, &camera, 2, &site};
  // Takes the first cell in map order that has a caption and is not a business, so the same city
  // gives the same place each run.
  for (const vyr::core::Cell& c : world.city_map()->cells) {
    const auto caption = building_caption(world.city_map(), &types, c.x, c.y, world.economic_model.get());
    if (!caption || caption->is_business) continue;
    site.valid = true;
    site.col = c.x;
    site.row = c.y;
    site.caption = *caption;
    break;
  }
  // Replaces the text in the site's caption only, after the copy was made.
  site.caption.description = long_text();
  // One draw outside the loop keeps first-frame work, such as placing the window, out of the
  // timing.
  popup.draw(ctx);
  for (auto _ : state) {
    popup.layout(ctx);
    // Nothing reads these results; DoNotOptimize keeps the calls from being dropped as dead code.
    benchmark::DoNotOptimize(popup.measure(site));
    benchmark::DoNotOptimize(popup.hover(ctx, popup.x + 60.0f, popup.y + 100.0f));
    // The closing 2 is the UI scale also given to ctx; change both together.
    benchmark::DoNotOptimize(popup.button_at(site, popup.x + 60.0f, popup.y + 100.0f, 2));
    popup.draw(ctx);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  // One iteration is one pop-up frame, so the item rate is frames per second.
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items/s = pop-up frames (layout, hover, button under the pointer, draw) per second");
}
BENCHMARK(BM_PopupFrameLongDescription)->Unit(benchmark::kMicrosecond);

}  // namespace
