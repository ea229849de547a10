/*
 * Turns the open state of the interface into a stack of layers, lets one Escape press act on the
 * top one, and builds the closures that the book, the windows and the newspaper call later. On the
 * Escape path, escape_step gathers flags, modal_stack orders them, and unwind_modal_layer runs the
 * handler of the top layer. The closures hold references, so the objects behind them must outlive
 * them, and a call sees the state of that moment. A flow is tested for emptiness when it is
 * called, not when the hook is installed.
 */
#include "app/hooks.h"

#include <cstdio>
#include <utility>

#include "app/frame_context.h"
#include "app/game_screens.h"
#include "app/glue.h"
#include "app/portrait_lookup.h"
#include "audio/sound_cues.h"
#include "core/world/world.h"
#include "game/input/input_actions.h"
#include "game/ui/book/map_page.h"
#include "game/ui/dialog_request.h"
#include "game/ui/newspaper.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"

namespace vyr::game {

// Push order is priority: the last layer pushed is the one Escape acts on. With the book open, a
// dialog up and an order armed, the stack is kBase, kCloseBook, kDismissDialog, kArmedOrder, so
// the order goes first and the book stays as it is.
ModalStack modal_stack(const EscapeFlags& f) {
  ModalStack stack;
  // No bounds check here: the longest stack is the base, five book layers, week end, armed order
  // and quit dialog, nine in all, which fits kMax. A new layer has to keep that sum within the
  // array.
  const auto push = [&stack](ModalLayer layer) { stack.layers[stack.size++] = layer; };
  push(ModalLayer::kBase);
  // Flags that belong to the book count only while it is open, so a pick or newspaper flag left
  // set behind a closed book adds no layer.
  if (f.book_open) {
    push(ModalLayer::kCloseBook);
    if (f.pick_pending) push(ModalLayer::kCancelPicking);
    if (f.news_shown || f.save_load_shown) push(ModalLayer::kPreviousSpread);
    // Lies above kPreviousSpread, so a newspaper presented by the week end answers Escape with the
    // forward layer.
    if (f.news_shown && f.paper_presented) push(ModalLayer::kForward);
    if (f.dialog_open) push(ModalLayer::kDismissDialog);
  }
  if (f.reader_capture && !f.book_open) push(ModalLayer::kReaderCapture);
  if (f.week_end_open) push(ModalLayer::kWeekEnd);
  if (f.armed) push(ModalLayer::kArmedOrder);
  if (f.quit_open) push(ModalLayer::kQuitDialog);
  return stack;
}

void unwind_modal_layer(ModalLayer top, const EscapeHandlers& h) {
  const auto run = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (top) {
    case ModalLayer::kQuitDialog: run(h.close_quit_dialog); break;
    case ModalLayer::kArmedOrder:
      // One press with an order armed also clears the caption and the selection, because the
      // street handler runs after the disarming.
      run(h.disarm);
      run(h.street);
      break;
    // Being on top without a handler, this layer shields what lies beneath: an open book stays
    // open under it.
    case ModalLayer::kWeekEnd: break;
    // The reader keeps its hold on the pointer; Escape only clears the
    // street, as it would with nothing open.
    case ModalLayer::kReaderCapture: run(h.street); break;
    case ModalLayer::kBase: run(h.base); break;
    case ModalLayer::kCloseBook:
    case ModalLayer::kCancelPicking:
    case ModalLayer::kPreviousSpread:
    case ModalLayer::kForward:
    case ModalLayer::kDismissDialog:
      // The five book layers share one handler, which receives the layer to tell them apart. Its
      // bool answer is not used here.
      if (h.prompt_result) h.prompt_result(top);
      break;
  }
}

void escape_disarm_hook(GameScreens& screens) {
  screens.street.disarm_on_escape(screens.armed);
  screens.street.order_box.close();
}

void escape_street_hook(GameScreens& screens, ui::PopupCell& popup_cell) {
  popup_cell.valid = false;
  screens.street.order_box.close();
  screens.street.clear_selection();
}

void escape_base_hook(GameScreens& screens, ui::PopupCell& popup_cell, const FlowHooks& flows) {
  constexpr int kMenuFadeStep = 5;
  // Outcomes 0 and 1, or no world at all, count as a running game and fall through to the street's
  // handling. From 2 on the return comes even when leave_to_menu is empty, so the selection is
  // left alone.
  if (screens.street.world != nullptr && screens.street.world->outcome > 1) {
    if (flows.leave_to_menu) flows.leave_to_menu(kMenuFadeStep);
    return;
  }
  escape_street_hook(screens, popup_cell);
}

// quit_open is not filled in and keeps its false default, so a stack built from these flags never
// has the quit dialog on top.
EscapeFlags escape_flags(const GameScreens& screens, const ui::UiState& ui, const ui::DialogRequest& dialog) {
  EscapeFlags f;
  f.armed = order_armed(screens.armed);
  f.week_end_open = screens.week_end.shown;
  f.reader_capture = screens.reader.captured;
  f.book_open = ui.book_open;
  f.dialog_open = dialog.open != 0;
  f.news_shown = ui.news_open;
  f.paper_presented = ui.news_presented;
  f.save_load_shown = ui.save_load_open;
  // Zero is a valid order kind; a negative one means that no pick is under way.
  f.pick_pending = ui.order_kind >= 0;
  return f;
}

// close_quit_dialog stays empty, which unwind_modal_layer tolerates. The lambdas refer to the
// arguments, flows included, so the bundle must not outlive them.
EscapeHandlers escape_handlers(GameScreens& screens, ui::PopupCell& popup_cell, ui::book::BookScreen& book,
                               const FlowHooks& flows) {
  EscapeHandlers h;
  h.disarm = [&screens] { escape_disarm_hook(screens); };
  h.prompt_result = [&book](ModalLayer layer) { return book.on_prompt_result(layer); };
  h.street = [&screens, &popup_cell] { escape_street_hook(screens, popup_cell); };
  h.base = [&screens, &popup_cell, &flows] { escape_base_hook(screens, popup_cell, flows); };
  return h;
}

bool escape_step(InputActions& actions, GameScreens& screens, ui::PopupCell& popup_cell, ui::book::BookScreen& book,
                 const ui::UiState& ui, const ui::DialogRequest& dialog, const FlowHooks& flows) {
  if (actions.count(kActionEscape, kScreenAll) == 0) return false;
  // Consumed before the unwinding and whatever the top layer is, so a press that the week-end
  // window ignores is still used up.
  actions.consume(kActionEscape);
  unwind_modal_layer(modal_stack(escape_flags(screens, ui, dialog)).top(),
                     escape_handlers(screens, popup_cell, book, flows));
  return true;
}

void open_watch_window_hook(GameScreens& screens, const FrameContext& ctx, std::uint64_t entity) {
  // A scale of zero or less becomes 1, which keeps the divisions below valid. A 1920 by 1080 frame
  // at scale 2 gives 960 by 540; without a frame the size passed is 0 by 0.
  const int scale = ctx.ui_scale > 0 ? ctx.ui_scale : 1;
  const int w = ctx.frame != nullptr ? ctx.frame->width : 0;
  const int h = ctx.frame != nullptr ? ctx.frame->height : 0;
  screens.open_watch_sized(entity, w / scale, h / scale, scale);
}

void install_book_sound_hooks(ui::book::BookContext& context, SoundCues& cues) {
  // The voice is read at the time of playing, so a change of player_female needs no new install.
  context.play_sound = [&cues](int id) { cues.play_id(id, cues.player_female); };
  context.play_sound_flag = [&cues](int id, bool variant) { cues.play_id(id, variant); };
}

void install_book_hooks(ui::book::BookScreen& book, ui::book::MapPage* map, GameScreens& screens,
                        const FlowHooks& flows) {
  book.watch_person = [&screens](const FrameContext& ctx, std::uint64_t entity) {
    open_watch_window_hook(screens, ctx, entity);
  };
  book.set_reset_hook([&flows] {
    if (flows.reset_ui_state) flows.reset_ui_state();
  });
  // The book's own hooks are set above this test, so a book without a map page still gets them.
  if (map == nullptr) return;
  ui::book::MapPageHooks hooks;
  const ui::book::BookContext& context = book.context();
  hooks.sprite_by_id_hook = [&context](std::uint32_t number) -> const assets::Sprite* {
    // These pointers are checked on each lookup, not at install; if one is missing the page gets
    // no sprite.
    if (context.app == nullptr || context.app->assets == nullptr || context.app->world == nullptr ||
        context.ui == nullptr)
      return nullptr;
    return sprite_by_id(context.ui->portraits, *context.app->assets, *context.app->world, number);
  };
  hooks.week_prompt_hook = [&flows] {
    if (flows.week_prompt) flows.week_prompt();
  };
  map->set_hooks(std::move(hooks));
}

void install_window_hooks(GameScreens& screens, const FlowHooks& flows) {
  constexpr int kSlowMenuFadeStep = 10;
  screens.plaque.on_begin_week = [&flows] {
    if (flows.week_prompt) flows.week_prompt();
  };
  screens.quit.on_confirm = [&flows] {
    if (flows.leave_to_menu) flows.leave_to_menu(kSlowMenuFadeStep);
  };
  // Position alone tells the two starts apart: the new random city comes first, the replay second.
  screens.street.set_start_hooks(
      [&flows] {
        if (flows.new_random_city) flows.new_random_city();
      },
      [&flows] {
        if (flows.replay_city) flows.replay_city();
      });
}

namespace {

// The result refers into the optional or the world, so it is meant for immediate use. The choice
// is made anew on each call, and a substitute set after the hook was built still takes effect.
const core::NewsDigest& news_digest_of(const core::World& world, const std::optional<core::NewsDigest>& substitute) {
  return substitute ? *substitute : world.news_digest;
}

}  // namespace

std::function<void(present::Framebuffer&)> draw_newspaper_hook(ui::Newspaper& paper, const ui::UiState& ui,
                                                               const core::World& world,
                                                               const std::optional<core::NewsDigest>& substitute) {
  return [&paper, &ui, &world, &substitute](present::Framebuffer& fb) {
    // Sections count from 1 and news_pages from 0, so section 3 reads news_pages[2]. The range
    // test also guards that index: section 0, or one above kNewsSectionCount, becomes section 0 at
    // page 0.
    const bool in_sections = ui.news_section >= 1 && ui.news_section <= ui::kNewsSectionCount;
    const int section = in_sections ? ui.news_section : 0;
    const int page = in_sections ? ui.news_pages[static_cast<std::size_t>(section - 1)] : 0;
    paper.draw(fb, section, news_digest_of(world, substitute), page);
  };
}

std::function<int(int)> newspaper_page_count_hook(const ui::Newspaper& paper, const core::World& world,
                                                  const std::optional<core::NewsDigest>& substitute) {
  return [&paper, &world, &substitute](int section) {
    // The count is the length of the page list the paper returns for the section, fetched again on
    // each call.
    return static_cast<int>(paper.section_pages(section, news_digest_of(world, substitute)).size());
  };
}

std::function<void()> paper_presented_hook(ui::UiState& ui, const ui::WorldFacts& facts) {
  return [&ui, &facts] { ui.reselect_unit(facts); };
}

}  // namespace vyr::game
