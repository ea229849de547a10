// Name captions over persons and the plain street click.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/assets/app_assets.h"
#include "game/ui/plaque_windows.h"
#include "present/street/street_renderer.h"
#include "tests/game/ui/street/street_orders_fixture.h"

namespace vyr::game::ui {
namespace {

using test::StreetOrders;

// Builds a caption that looks as if it had just been drawn: visible, with a fixed 50 x 20
// rectangle. Tests can then click it without running draw_captions.
StreetScreen::Caption caption_at(std::uint64_t entity, std::uint32_t tag, int x, int y) {
  StreetScreen::Caption c;
  c.entity = entity;
  c.tag = tag;
  c.x = x;
  c.y = y;
  c.w = 50;
  c.h = 20;
  c.visible = true;
  return c;
}

TEST(StreetCaptions, AClickHitsTheLaterOverlappingCaption) {
  StreetOrders s;
  std::vector<std::uint64_t> opened;
  s.screen.on_entity_clicked = [&](std::uint64_t i) { opened.push_back(i); };
  const std::size_t a = s.add(1, 30, 5, 5);
  const std::size_t b = s.add(1, 30, 6, 6);
  // The rectangles overlap: a covers x 100 to 150, y 100 to 120, and b covers x 120 to 170, y 110
  // to 130. The point 130, 115 lies in both and must go to b, while 105, 105 lies in a alone.
  s.screen.captions = {caption_at(a, s.at(a).tag, 100, 100), caption_at(b, s.at(b).tag, 120, 110)};
  EXPECT_TRUE(s.screen.click_caption(s.ctx, s.pointer(130, 115), s.armed, s.commands, s.cues));
  EXPECT_TRUE(s.screen.click_caption(s.ctx, s.pointer(105, 105), s.armed, s.commands, s.cues));
  EXPECT_EQ(opened, (std::vector<std::uint64_t>{b, a}));
  // A caption not drawn in the last frame cannot be hit.
  s.screen.captions[1].visible = false;
  s.screen.captions[0].visible = false;
  EXPECT_FALSE(s.screen.click_caption(s.ctx, s.pointer(130, 115), s.armed, s.commands, s.cues));
}

TEST(StreetCaptions, AnArmedOrderAimsAtTheCaptionedPerson) {
  StreetOrders s;
  s.select(s.add(0, 28, 5, 5));
  const std::size_t walker = s.add(-1, 16, 7, 7);
  s.screen.captions = {caption_at(walker, s.at(walker).tag, 100, 100)};
  s.armed.state = ArmedOrder::kArmed;
  s.armed.mode = 0;
  // KILL on an unmarked pedestrian is refused and stays armed.
  EXPECT_TRUE(s.screen.click_caption(s.ctx, s.pointer(110, 110), s.armed, s.commands, s.cues));
  EXPECT_TRUE(s.issued.empty());
  EXPECT_EQ(s.cues.played, std::vector<int>{1});
  EXPECT_EQ(s.armed.state, ArmedOrder::kArmed);
  // The same click on the same caption now succeeds, so the mark alone decides.
  s.at(walker).mark_bits = 1;
  EXPECT_TRUE(s.screen.click_caption(s.ctx, s.pointer(110, 110), s.armed, s.commands, s.cues));
  EXPECT_EQ(s.issued, std::vector<CmdId>{CmdId::kArmedKill});
}

TEST(StreetCaptions, TheOnlyMarkedUnitsCaptionDeselectsAndOpensHisWindow) {
  StreetOrders s;
  std::vector<std::uint64_t> opened;
  s.screen.on_entity_clicked = [&](std::uint64_t i) { opened.push_back(i); };
  const std::size_t unit = s.add(0, 28, 5, 5);
  s.screen.select_unit_at(s.ctx, unit, 300, 200, false);
  // No art is attached that could size the box, so its position is set by hand; the later check
  // that it is closed then has something to prove.
  s.screen.order_box.x = 300;
  s.armed.state = ArmedOrder::kArmed;
  s.armed.mode = 0;
  s.screen.captions = {caption_at(unit, s.at(unit).tag, 100, 100)};
  // The caption belongs to the selected unit himself, so the armed KILL is dropped instead of
  // being aimed at him.
  EXPECT_TRUE(s.screen.click_caption(s.ctx, s.pointer(110, 110), s.armed, s.commands, s.cues));
  EXPECT_TRUE(s.issued.empty());
  EXPECT_TRUE(s.screen.live_selection().empty());
  EXPECT_EQ(s.armed.state, ArmedOrder::kNone);
  EXPECT_FALSE(s.screen.order_box.is_open());
  EXPECT_EQ(opened, std::vector<std::uint64_t>{unit});
}

TEST(StreetCaptions, BelowTheZoomLimitNoneAreDrawnOrHit) {
  StreetOrders s;
  AppAssets assets;
  assets.palette.valid = true;
  s.screen.assets = &assets;
  const std::size_t rival = s.add(1, 30);
  s.screen.show_person_caption(rival);
  ASSERT_EQ(s.screen.captions.size(), 1u);
  EXPECT_EQ(s.screen.captions[0].info_line, "Unknown");
  EXPECT_DOUBLE_EQ(s.screen.caption_timer, 4.0);
  // The next draw keeps the caption in the list but marks it invisible, and click_caption skips
  // invisible ones.
  s.camera.set_zoom(0.5f);
  s.screen.draw_captions(s.ctx);
  // A copy, because the caption may be gone from the list after a later draw.
  const StreetScreen::Caption c = s.screen.captions[0];
  EXPECT_FALSE(c.visible);
  EXPECT_FALSE(s.screen.click_caption(s.ctx, s.pointer(c.x + 2.0f, c.y + 2.0f), s.armed, s.commands, s.cues));
  // A caption whose person's slot was reused is dropped.
  s.at(rival).tag += 1;
  s.screen.draw_captions(s.ctx);
  EXPECT_TRUE(s.screen.captions.empty());
}

TEST(StreetClick, APersonIsSelectedAndCaptioned) {
  StreetOrders s;
  const std::size_t unit = s.add(0, 28);
  ChipState chip;
  s.screen.click_street(s.ctx, s.pointer(400, 290), s.armed, chip, false, false);
  EXPECT_EQ(s.screen.live_selection(), std::vector<std::uint64_t>{unit});
  // Without icon art the box may have no size and stay closed, so either state is accepted.
  EXPECT_TRUE(s.screen.order_box.is_open() || s.screen.order_box.w == 0);
  ASSERT_EQ(s.screen.captions.size(), 1u);
  EXPECT_EQ(s.screen.captions[0].entity, unit);
  // A click on the street also starts the selection band, even when it hits a person.
  EXPECT_TRUE(s.screen.band_active);
  // Nothing at the fast speeds.
  s.screen.fast_forward = true;
  // Emptied by hand, so an empty list after the click shows that nothing was added.
  s.screen.captions.clear();
  s.screen.click_street(s.ctx, s.pointer(400, 290), s.armed, chip, false, false);
  EXPECT_TRUE(s.screen.captions.empty());
}

TEST(StreetClick, TheChipNamesTheBuildingAndASecondClickOpensThePopUp) {
  for (const bool known : {false, true}) {
    SCOPED_TRACE(known ? "known" : "unknown");
    StreetOrders s;
    AppAssets assets;
    assets.economics = s.fw.types;
    s.screen.assets = &assets;
    core::Cell& shop = s.fw.business(2, 2, 3, 1);
    // A building can span several cells, and what is known of it is kept on its anchor cell. If
    // there is no anchor, the shop cell itself is used.
    core::Cell* master = s.fw.map().anchor_of(shop);
    if (known) (master != nullptr ? *master : shop).known_mask |= 1;
    StreetRenderer renderer(s.fw.world.city_map(), nullptr, nullptr);
    s.screen.renderer = &renderer;
    // Asks the renderer which cell lies under the pointer, so the expected values follow the real
    // picking and not a fixed cell.
    const PickResult at = renderer.pick_cell(400, 300, {800, 600}, s.camera);
    ASSERT_TRUE(at.found);
    const std::optional<BuildingCaption> caption = s.fw.caption(at.c, at.r);
    ASSERT_TRUE(caption.has_value());

    ChipState chip;
    s.screen.click_street(s.ctx, s.pointer(400, 300), s.armed, chip, true, false);
    ASSERT_TRUE(chip.shown);
    EXPECT_EQ(chip.cell_x, at.c);
    EXPECT_EQ(chip.cell_y, at.r);
    EXPECT_EQ(chip.text, known ? caption->title : "Unknown");
    EXPECT_DOUBLE_EQ(chip.timer, 4.0);
    // The first click only shows the chip.
    EXPECT_FALSE(s.popup.valid);

    // The second click, on the chip itself, opens the pop-up for its cell.
    testing::internal::CaptureStdout();
    s.screen.click_street(s.ctx, s.pointer(chip.x + 2.0f, chip.y + 2.0f), s.armed, chip, true, false);
    // Ends the capture begun before the click; without it later output of the test program would
    // stay hidden.
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(out.rfind("[qa] inspect ", 0), 0u) << out;
    EXPECT_FALSE(chip.shown);
    EXPECT_TRUE(s.popup.valid);
    EXPECT_EQ(s.popup.col, at.c);
    EXPECT_EQ(s.popup.row, at.r);
    // The pop-up carries the real title in both runs, even where the chip said Unknown.
    EXPECT_EQ(s.popup.caption.title, caption->title);
  }
}

}  // namespace
}  // namespace vyr::game::ui
