#include "app/game_screens.h"

#include "game/input/input_actions.h"
#include "platform/input/input_frame.h"

namespace vyr::game {

GameScreens::GameScreens(core::World& world, const AppAssets& assets, Commands& commands, ui::UiCues& cues,
                         const ui::UiState& ui_state)
    : week_end(assets),
      plaque(world, assets, ui_state, week_end.shown),
      chip(assets),
      clock(world, assets, commands, cues),
      quit(assets) {
  stack.layers[ui::LayerStack::kWeekEnd] = &week_end;
  stack.layers[ui::LayerStack::kPlaque] = &plaque;
  stack.layers[ui::LayerStack::kTooltipChip] = &chip;
  stack.layers[ui::LayerStack::kClock] = &clock;
  stack.layers[ui::LayerStack::kQuitDialog] = &quit;
}

void GameScreens::layout(const FrameContext& ctx) { stack.layout(ctx); }

int GameScreens::cursor(const FrameContext& ctx, float x, float y) {
  return quit.is_open() ? quit.hover(ctx, x, y) : stack.hover(ctx, x, y);
}

void GameScreens::quit_step(const FrameContext& ctx, platform::InputFrame& input, InputActions& actions,
                            bool book_open) {
  if (book_open) {
    quit.close();
    return;
  }
  if (actions.count(kActionQuit, kScreenStreet) > 0) {
    actions.consume(kActionQuit);
    actions.consume(kActionEscape);
    if (!week_end.shown) quit.open();
  }
  if (!quit.is_open()) return;
  if (actions.count(kActionEscape, kScreenStreet) > 0) {
    quit.close();
  } else if (actions.count(kActionAnswer, kScreenStreet) > 0) {
    quit.answer();
  } else {
    quit.update(ctx, input);
  }
  input.clear();
  actions = InputActions::build(input);
}

void GameScreens::drag_step(const platform::InputFrame& input, int frame_w, int frame_h, bool book_open) {
  if (book_open) clock.dragging = false;
  clock.drag_to(input, frame_w, frame_h);
}

ui::LayerStack::ClickResult GameScreens::click_step(const FrameContext& ctx, const platform::InputFrame& input,
                                                     bool book_open) {
  if (book_open || !input.left_click) return {};
  return stack.click(ctx, input.click_x, input.click_y);
}

void GameScreens::tick(double dt) {
  if (!chip.state.shown) return;
  chip.state.timer -= dt;
  if (chip.state.timer <= 0.0) chip.state.shown = false;
}

void GameScreens::draw(const FrameContext& ctx) { stack.draw(ctx); }

}  // namespace vyr::game
