/*
 * Wires the street view's windows to each other and runs them through a pass in separate steps for
 * input, time and drawing. The constructor connects them with callbacks that capture this object,
 * and one layer stack decides clicks, cursors and drawing. Steps that use up input clear it and
 * rebuild the actions, so the order in which the caller runs them decides who sees a click or key.
 * The armed order is shared by the street, the strip and the cursor, while layout records the
 * camera, scale and frame size for callbacks that receive no context.
 */
#include "app/game_screens.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/glue.h"
#include "app/hooks.h"
#include "app/portrait_lookup.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/input/input_actions.h"
#include "game/commands/commands.h"
#include "game/ui/armed_mode.h"
#include "game/ui/ui_cues.h"
#include "present/map/map_view.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"
#include "game/ui/ui_state.h"
#include "platform/input/input_frame.h"

namespace vyr::game {

// The world and assets must outlive this object: the street keeps their addresses and the portrait
// lambda captures them by reference. Without refs, a set is put together from the arguments, with
// null for what they cannot supply.
GameScreens::GameScreens(core::World& world, const AppAssets& assets, Commands& commands, ui::UiCues& cues,
                         const ui::UiState& ui_state, const AppRefs* refs)
    : facts(world, assets.names ? &*assets.names : nullptr, assets.economics ? &*assets.economics : nullptr),
      week_end(assets),
      plaque(world, assets, ui_state, week_end.shown),
      chip(assets),
      clock(world, assets, commands, cues),
      quit(assets),
      reader_refs(refs != nullptr ? *refs : AppRefs{nullptr, nullptr, &assets, nullptr, &world, &world, &commands}),
      reader(reader_refs, cues),
      popup(reader_refs, facts, cues,
            [this, &assets, &world](unsigned number) { return sprite_by_id(popup_portraits, assets, world, number); },
            ui_state.roster, ui_state.roster_pick),
      popup_caption(popup),
      watches(world, assets, facts),
      strip(assets, strip_callbacks(), &strip_help_mode),
      commands_(commands),
      cues_(cues),
      ui_state_(ui_state) {
  street.world = &world;
  street.assets = &assets;
  street.rooftop_view = &rooftop;
  street.city_plan_view = &city_plan;
  rooftop.assets = &assets;
  rooftop.pick.assets = &assets;
  city_plan.assets = &assets;
  // Slots 5 and 6 (play again, next city) come with the session's starts;
  // slot 8, a double click on an own unit, opens his watch window.
  ui::StreetHooks hooks;
  // The key's arguments are ignored; the hook works from the pass context that street_step stores
  // in plan_hooks beforehand.
  hooks.on_plan_key = [this](int, bool) { plan_hooks.city_plan_hook(); };
  hooks.on_city_plan_pick = [this](int rooftop_jump, int x, int y) {
    plan_hooks.plan_view_pick_hook(rooftop_jump != 0, x, y);
  };
  hooks.on_view_key = [this](int, bool) { plan_hooks.rooftop_view_hook(); };
  hooks.on_rooftop_pick = [this](int x, int y) { plan_hooks.plan_pick_hook(x, y); };
  // The box keeps off the clock while the clock stands on the frame and
  // its art has the frame that gives its size.
  hooks.clock_rect = [this, &assets]() -> ui::OrderBox::ClockRect {
    constexpr std::size_t kSizeFrame = ui::ClockWindow::kFaceFrame;
    // The size test must precede the indexing below, as the loaded art may have too few frames.
    if (!clock.placed || clock.x < 0.0f || !assets.clock || assets.clock->size() <= kSizeFrame) return {};
    const assets::Sprite& f = (*assets.clock)[kSizeFrame];
    const int s = street.ui_scale;
    // The position is already in frame pixels, but the sprite is not scaled yet: 60 x 40 art at
    // scale 2 covers 120 x 80.
    return {static_cast<int>(clock.x), static_cast<int>(clock.y), s * f.w, s * f.h};
  };
  hooks.on_entity_clicked = [this](std::uint64_t entity) { open_watch(entity); };
  street.set_hooks(std::move(hooks));
  watches.on_centre = [this](std::uint32_t id) { centre_on_entity(id); };
  watches.on_order = [this](int code, std::uint64_t unit) { watch_button(code, unit); };
  watches.on_mark = [this](std::uint64_t person, bool on) {
    // Only the person is named here; the first field, which carries the gang in watch_button,
    // stays 0.
    const UnitArgs args{0, static_cast<std::uint32_t>(person)};
    if (on) {
      commands_.set_person_flag(args);
    } else {
      commands_.clear_person_flag(args);
    }
  };
  // The stack gets the addresses of members, so these entries hold only while this object lives
  // and stays in place.
  stack.layers[ui::LayerStack::kWeekEnd] = &week_end;
  stack.layers[ui::LayerStack::kPlaque] = &plaque;
  stack.layers[ui::LayerStack::kTooltipChip] = &chip;
  stack.layers[ui::LayerStack::kWatches] = &watches;
  stack.layers[ui::LayerStack::kMessages] = &reader;
  stack.layers[ui::LayerStack::kBizPopup] = &popup;
  stack.layers[ui::LayerStack::kBizCaption] = &popup_caption;
  // A street click that opens the pop-up on a site starts it afresh.
  street.on_site_open = [this] {
    popup.reset_for_site();
    popup_latch = true;
  };
  stack.layers[ui::LayerStack::kClock] = &clock;
  stack.layers[ui::LayerStack::kWorldStrip] = &strip;
  stack.layers[ui::LayerStack::kQuitDialog] = &quit;
}

void GameScreens::layout(const FrameContext& ctx) {
  // Callbacks such as open_watch and centre_on_entity get no context and read these copies. Layout
  // therefore has to run before the input steps, or they work with the previous pass's values.
  camera_ = ctx.camera;
  scale_ = std::max(1, ctx.ui_scale);
  // Without a frame the last known size stays in use.
  if (ctx.frame != nullptr) {
    frame_w_ = ctx.frame->width;
    frame_h_ = ctx.frame->height;
  }
  stack.layout(ctx);
}

void GameScreens::watch_step(const FrameContext& ctx, platform::InputFrame& input, InputActions& actions,
                             bool book_open) {
  if (!book_open) {
    // A right click that a watch window took is consumed, so that it does not also act on the
    // street behind.
    if (watches.pointer(ctx, input)) actions.consume(kActionRightClick);
  } else {
    // An open book ends any drag or resize in progress; otherwise the window would still hang on
    // the mouse when the book closes.
    for (ui::WatchWindow& w : watches.windows) {
      w.dragging = false;
      w.resize_region = 0;
      w.left = w.right = w.top = w.bottom = false;
    }
  }
  watches.track_pointer(input, ctx);
}

// The frame size is divided by the scale to give design pixels: a 1280 x 720 frame at scale 2 is
// passed on as 640 x 360.
void GameScreens::open_watch(std::uint64_t entity) { open_watch_sized(entity, frame_w_ / scale_, frame_h_ / scale_, scale_); }

void GameScreens::open_watch_sized(std::uint64_t entity, int design_w, int design_h, int scale) {
  // The watch takes an id one higher than the number passed in: entity 41 opens a watch on id 42.
  // The printed line keeps the lower number.
  watches.add_watch(static_cast<std::uint32_t>(entity + 1), design_w, design_h, scale);
  cues_.play_cue(0);
  std::printf("[watch] window opened for entity %zu (%zu open)\n", static_cast<std::size_t>(entity),
              watches.windows.size());
}

void GameScreens::centre_on_entity(std::uint32_t id) {
  core::World& world = *street.world;
  const core::Entity* e = world.entities.find(id);
  // The watched entity may be gone by the time its button is pressed, so a failed lookup simply
  // leaves the view alone.
  if (e == nullptr || world.city_map() == nullptr) return;
  // A cell is 96 units wide, with the sub-position added: cell 3 with sub-position 48 lies at 336.
  const int wx = e->x * 96 + e->sub_x;
  const int wy = e->y * 96 + e->sub_y;
  // An open plan view is scrolled in place of the camera, which moves only when neither plan is
  // open.
  if (!centre_plan_views(wx, wy) && camera_ != nullptr) {
    const ScreenPoint p = iso_point(wx, wy);
    camera_->x = p.x;
    camera_->y = p.y;
  }
}

void GameScreens::watch_button(int code, std::uint64_t unit) {
  // The cue plays before the code is looked at, so an unknown code still sounds but sends no
  // command.
  cues_.play_cue(0);
  const UnitArgs args{static_cast<std::uint32_t>(ui::WorldFacts::human_gang_or_zero(*street.world)),
                      static_cast<std::uint32_t>(unit)};
  switch (code) {
    case ui::WatchWindows::kSkipButton:
      commands_.skip_current_order(args);
      break;
    case ui::WatchWindows::kHoldButton:
      commands_.hold_position(args);
      break;
    case ui::WatchWindows::kGuardButton:
      commands_.guard_here(args);
      break;
    default:
      break;
  }
}

// The first claim wins: the open quit dialog, then a layer under the pointer, then the rotation
// pivot, then the armed order. With none of these the default cursor is returned.
int GameScreens::cursor(const FrameContext& ctx, float x, float y) {
  if (quit.is_open()) return quit.hover(ctx, x, y);
  const int id = stack.hover(ctx, x, y);
  if (id != ui::LayerStack::kDefaultCursor) return id;
  constexpr int kRotateCursor = 19;
  if (armed.state == ui::ArmedOrder::kRotatePivot) return kRotateCursor;
  const int mode = armed_mode_of(&armed);
  // The test for 0 or more guards the table index, because armed_mode_of answers -1 when no order
  // is armed.
  return mode >= 0 ? ui::kArmedModes[static_cast<std::size_t>(mode)].cursor : id;
}

// Acts as a modal step: while the dialog is open it alone sees the input. It has to run before the
// steps it should hold back, since it works by emptying the input they read.
void GameScreens::quit_step(const FrameContext& ctx, platform::InputFrame& input, InputActions& actions,
                            bool book_open) {
  if (book_open) {
    quit.close();
    return;
  }
  if (actions.count(kActionQuit, kScreenStreet) > 0) {
    actions.consume(kActionQuit);
    // Escape is consumed together with the quit action, so the press that opens the dialog cannot
    // reach the Escape branch below and close it at once.
    actions.consume(kActionEscape);
    // The week-end screen keeps the dialog from opening, yet the key press is used up all the
    // same.
    if (!week_end.shown) quit.open();
  }
  if (!quit.is_open()) return;
  if (actions.count(kActionEscape, kScreenStreet) > 0) {
    // The dialog's own Escape: a stack with only the dialog open.
    EscapeFlags only;
    only.quit_open = true;
    EscapeHandlers handlers;
    handlers.close_quit_dialog = [this] { quit.close(); };
    unwind_modal_layer(modal_stack(only).top(), handlers);
  } else if (actions.count(kActionAnswer, kScreenStreet) > 0) {
    quit.answer();
  } else {
    quit.update(ctx, input);
  }
  // This is reached even when the dialog was closed just above, so the closing key or click does
  // not fall through to the street. The actions were built from the old input and must be rebuilt
  // along with it.
  input.clear();
  actions = InputActions::build(input);
}

void GameScreens::drag_step(const platform::InputFrame& input, int frame_w, int frame_h, bool book_open) {
  // The flag is dropped before drag_to runs, so an open book ends a drag before this pass can move
  // the clock.
  if (book_open) clock.dragging = false;
  clock.drag_to(input, frame_w, frame_h);
}

void GameScreens::reader_step(const platform::InputFrame& input, const InputActions& actions, Camera& camera,
                              bool book_open) {
  if (book_open) reader.dragging = false;
  // The pointer is passed on even with the book open; only the jump key is held back then.
  reader.pointer(input.left_held, input.mouse_x, input.mouse_y);
  if (!book_open) reader.jump_key(actions, input, camera);
}

ui::LayerStack::ClickResult GameScreens::click_step(const FrameContext& ctx, const platform::InputFrame& input,
                                                     bool book_open) {
  // Without a click, or under an open book, the result is a default one and the stack is not
  // asked.
  if (book_open || !input.left_click) return {};
  return stack.click(ctx, input.click_x, input.click_y);
}

void GameScreens::tick(double dt) {
  watches.tick(dt);
  if (!chip.state.shown) return;
  // The timer runs only while the chip is shown: 0.5 left with steps of 0.25 hides it on the
  // second tick.
  chip.state.timer -= dt;
  if (chip.state.timer <= 0.0) chip.state.shown = false;
}

void GameScreens::draw(const FrameContext& ctx) { stack.draw(ctx); }

// Runs the street's input in a fixed order: glide, keys, plan views, order box, clicks, selection,
// markers. It needs a camera in the context, which it dereferences without a test.
void GameScreens::street_step(const FrameContext& ctx, platform::InputFrame& input, InputActions& actions,
                              double dt, const StreetInput& how) {
  core::World& world = *street.world;
  street.renderer = how.renderer;
  watches.renderer = how.renderer;
  // The plan hooks fire from key and strip callbacks that carry no context, so this pass's context
  // is stored before any key is handled.
  plan_hooks.pass = ctx;
  street.fast_forward = clock_running_fast(world.clock);
  street.ui_scale = std::max(1, ctx.ui_scale);
  // A running glide takes the frame's input; its abort key stops it.
  if (armed.state == ui::ArmedOrder::kRotateGlide) {
    constexpr std::uint8_t kActionAbortGlide = 1;
    // The abort key is read before the input is cleared below, which would wipe it. The rest of
    // this pass's events are dropped even when the glide was just aborted.
    if (actions.count(kActionAbortGlide, kScreenAll) > 0) {
      std::printf("[rotate] glide aborted at %d,%d\n", armed.glide_x, armed.glide_y);
      armed.state = ui::ArmedOrder::kNone;
    }
    input.clear_events();
    actions = InputActions::build(input);
  }
  street.arm_by_key(actions, armed, commands_, cues_);
  ui::step_rotate(armed, dt, *ctx.camera);
  street.handle_session_keys(actions, input, false, how.autoplay, how.scenario, how.renderer, commands_);
  street.handle_plan_input(ctx, actions, input, false, true, false, dt);
  street.sync_order_box(ctx, input, armed);
  if (input.left_click) {
    // Where the box overlaps the caption, the box wins: the caption is not asked and the click
    // goes on to click_order_box.
    const bool on_box = street.order_box.hit_row(input.mouse_x, input.mouse_y, street.ui_scale) != 0;
    bool taken = !on_box && street.click_caption(ctx, input, armed, commands_, cues_);
    if (!taken) taken = street.click_order_box(input, armed, commands_, cues_);
    // An armed order gets the click before ordinary selection does, so picking a target does not
    // also change what is selected.
    if (!taken && armed.armed()) taken = street.click_armed(ctx, input, armed, commands_, cues_, watches.double_click());
    if (!taken) street.click_street(ctx, input, armed, chip.state, how.qa_script, watches.double_click());
  }
  street.handle_selection_input(ctx, actions, input, false, dt);
  street.track_order_box(input, armed, dt);
  street.update_markers(ui_state_.roster, ui_state_.roster_pick);
}

void GameScreens::close_stale_views(bool in_game, const StreetRenderer* current) {
  // Each plan view holds a renderer pointer. Once it differs from the current one, or the game has
  // ended, the view is closed rather than left working with the old renderer.
  if (rooftop.open && (!in_game || rooftop.renderer != current)) rooftop.close_view();
  if (city_plan.open && (!in_game || city_plan.renderer != current)) city_plan.close_city_plan();
}

void GameScreens::popup_input_step(const FrameContext& ctx, platform::InputFrame& input, ui::UiState& ui, double dt) {
  if (ui.book_open) {
    popup_latch = false;
  } else if (input.left_click && ctx.popup_cell != nullptr && ctx.popup_cell->valid &&
             popup.hover(ctx, input.click_x, input.click_y) >= 0) {
    // The click is handled and then cleared, so later steps of the pass do not use it again. A
    // hover answer of 0 counts as a hit too; only a negative one lets the click through.
    popup.click(ctx, input.click_x, input.click_y);
    input.left_click = false;
  }
  // A column of 0 or more is a one-time request to open the pop-up. It is reset even if opening
  // fails, so a cell without a building is not tried again each pass.
  if (ui.popup_col >= 0) {
    open_popup_at(ctx, ui.popup_col, ui.popup_row);
    ui.popup_col = -1;
    ui.popup_row = -1;
  }
  if (ui.book_open && !popup_latch) popup.dragging = false;
  popup.drag_to(input);
  // Held-button repeats are told to pause while the book is open or the reader has captured the
  // pointer.
  popup.repeat_step(input, dt, ctx, ui.book_open || reader.captured);
}

bool GameScreens::open_popup_at(const FrameContext& ctx, int col, int row) {
  core::World& world = *street.world;
  const core::CellMap* map = world.city_map();
  const AppAssets* assets = street.assets;
  if (map == nullptr || assets == nullptr || !assets->economics || ctx.popup_cell == nullptr) return false;
  const std::optional<BuildingCaption> caption =
      building_caption(map, &*assets->economics, col, row, world.economic_model.get());
  // Nothing in the pop-up cell has been changed so far, so a failed request leaves the previously
  // shown site as it was.
  if (!caption) return false;
  ui::PopupCell& site = *ctx.popup_cell;
  site.valid = true;
  site.col = col;
  site.row = row;
  site.caption = *caption;
  site.place = world.describe_place(col, row, false);
  popup.reset_for_site();
  popup_latch = true;
  return true;
}

void GameScreens::popup_tick_step(const FrameContext& ctx, const platform::InputFrame& input, double dt) {
  int id = 0;
  if (!ui_state_.book_open && !reader.captured && ctx.popup_cell != nullptr)
    id = popup.button_at(*ctx.popup_cell, input.mouse_x, input.mouse_y, ctx.ui_scale);
  // The call is made with id 0 as well, so a hover that was running ends when the book opens or
  // the pointer leaves the buttons.
  popup.track_hover(id, dt);
  ui::PopupCell* site = ctx.popup_cell;
  const core::CellMap* map = street.world->city_map();
  if (site == nullptr || !site->valid || map == nullptr || street.assets == nullptr || !street.assets->economics)
    return;
  // The caption is rebuilt on each call, so the open pop-up follows changes in the world. When no
  // caption can be made, the last one stays.
  if (std::optional<BuildingCaption> fresh = building_caption(map, &*street.assets->economics, site->col, site->row,
                                                              street.world->economic_model.get()))
    site->caption = std::move(*fresh);
}

void GameScreens::draw_popup_over_book(const FrameContext& ctx) {
  if (popup_latch) popup.draw(ctx);
}

// Returns true when a plan view took the centring, which tells the caller to leave the street
// camera alone. The city plan is asked first if both are open.
bool GameScreens::centre_plan_views(int wx, int wy) {
  if (city_plan.open) {
    ui::MapView::world_to_city_plan(wx, wy, city_plan.client_w, city_plan.client_h - 24, city_plan.scroll_x,
                                    city_plan.scroll_y);
    return true;
  }
  if (rooftop.open) {
    ui::MapView::world_to_rooftop(wx, wy, rooftop.client_w, rooftop.client_h - 24, rooftop.scroll_x, rooftop.scroll_y);
    return true;
  }
  return false;
}

// Called while the constructor is still initialising members, so it may only capture this. Reads
// of other members belong inside the lambdas, which run later.
ui::WorldStripCallbacks GameScreens::strip_callbacks() {
  ui::WorldStripCallbacks cb;
  // The new state is the opposite of the current one: a clock with paused at 0 gets true.
  cb.on_pause = [this] { commands_.set_paused(PauseArgs{street.world->clock.paused == 0}); };
  cb.on_home = [this] { centre_on_headquarters(); };
  // Each plan view has its own filter flags, so a toggle changes the open view and leaves the
  // other's filters alone. With neither open the click does nothing.
  cb.on_filter = [this](int bit) {
    if (city_plan.open) {
      city_plan.flags = static_cast<std::uint32_t>(ui::toggle_bits(static_cast<int>(city_plan.flags), bit));
    } else if (rooftop.open) {
      rooftop.flags = static_cast<std::uint32_t>(ui::toggle_bits(static_cast<int>(rooftop.flags), bit));
    }
  };
  cb.on_rotate = [this] { strip_rotate(); };
  cb.on_toggle_view = [this] {
    if (street.renderer != nullptr) street.renderer->cut_all = !street.renderer->cut_all;
  };
  cb.is_lit = [this](int id) { return strip_lit(id); };
  cb.on_rooftop = [this] { plan_hooks.rooftop_view_hook(); };
  cb.on_map_alt = [this] {
    if (city_plan.open) city_plan.toggle_city_plan(false);
  };
  cb.on_city_plan = [this] { plan_hooks.city_plan_hook(); };
  cb.on_plan_alt = [this] {
    if (city_plan.open) city_plan.toggle_city_plan(true);
  };
  cb.on_tagged = [this] { watches.open_tagged_list(scale_); };
  cb.on_close_watches = [this] { watches.close_all(); };
  cb.group_frame = [this](int i) { return reader.strip_icon(i); };
  cb.on_group = [this](int id) {
    // The last group button switches the reader's quiet state; the others open a group by its
    // offset from the first, so kGroupFirst itself opens group 0.
    if (id == ui::WorldStripWindow::kGroupLast) {
      reader.quiet = !reader.quiet;
    } else {
      reader.open_at(id - ui::WorldStripWindow::kGroupFirst);
    }
    cues_.play_cue(0);
  };
  cb.on_close = [this] {
    // The same rule as for the quit key in quit_step: no dialog while the week-end screen is up.
    if (!week_end.shown) quit.open();
  };
  cb.is_unavailable = [this](int id) {
    return ui::strip_button_unavailable(*street.world, ui::WorldFacts::human_gang(*street.world), id);
  };
  return cb;
}

// Which buttons can light depends on the open view: pause is tested first, then the city plan,
// then the rooftop view, and only then the street's own switches.
bool GameScreens::strip_lit(int id) const {
  if (id == ui::WorldStripWindow::kPause) return street.world->clock.paused != 0;
  const auto filter = [id](std::uint32_t flags) {
    const int bit = ui::strip_filter_bit(id);
    // Buttons without a filter give no positive bit and so stay unlit here.
    return bit > 0 && (flags & static_cast<std::uint32_t>(bit)) != 0;
  };
  if (city_plan.open) {
    if (id == ui::WorldStripWindow::kRooftop) return city_plan.preview && city_plan.preview_rooftop;
    if (id == ui::WorldStripWindow::kNoHelpButton) return city_plan.preview && !city_plan.preview_rooftop;
    return filter(city_plan.flags);
  }
  if (rooftop.open) return filter(rooftop.flags);
  if (id == ui::WorldStripWindow::kRotate) return armed.state == ui::ArmedOrder::kRotatePivot;
  if (id == ui::WorldStripWindow::kToggleView) return street.renderer != nullptr && street.renderer->cut_all;
  return false;
}

void GameScreens::strip_rotate() {
  // A glide under way cannot be interrupted from the strip; only the abort key in street_step
  // stops it.
  if (armed.state == ui::ArmedOrder::kRotateGlide) return;
  const bool disarm = armed.state == ui::ArmedOrder::kRotatePivot;
  armed.state = disarm ? ui::ArmedOrder::kNone : ui::ArmedOrder::kRotatePivot;
  std::printf("[rotate] %s\n", disarm ? "disarmed (strip 108)" : "armed (strip 108)");
}

void GameScreens::centre_on_headquarters() {
  const core::World& world = *street.world;
  for (const core::GangRecord& g : world.gangs) {
    // Gangs without a placed headquarters have negative coordinates and are passed over. The first
    // human gang that has one ends the search.
    if (g.human == 0 || g.hq_x < 0 || g.hq_y < 0) continue;
    // Adding 48, half a cell, aims at the middle of the cell: column 10 gives 1008. The street
    // camera below is placed on the cell's origin instead.
    if (!centre_plan_views(g.hq_x * 96 + 48, g.hq_y * 96 + 48) && camera_ != nullptr) {
      const ScreenPoint p = iso_cell_origin(g.hq_x, g.hq_y);
      camera_->x = p.x;
      camera_->y = p.y;
    }
    return;
  }
}

void GameScreens::strip_step(const FrameContext& ctx, const platform::InputFrame& input, bool in_game, bool book_open,
                             bool hover_input, double dt) {
  const core::World& world = *street.world;
  strip.visible = in_game && !book_open;
  strip.passive = clock_running_fast(world.clock);
  const int s = std::max(1, ctx.ui_scale);
  const int frame_w = ctx.frame != nullptr ? ctx.frame->width : 0;
  if (strip.visible && !city_plan.open && !rooftop.open && street.renderer != nullptr && ctx.camera != nullptr &&
      ctx.frame != nullptr) {
    const CellCoord cell = ctx.camera->cell_at(input.mouse_x, input.mouse_y, ViewSize{frame_w, ctx.frame->height});
    // The place is described only when the pointer enters another cell, which spares the lookup on
    // every pass. A changed description therefore shows only after the pointer has left the cell
    // and returned.
    if (cell.c != hovered_col || cell.r != hovered_row) {
      hovered_col = cell.c;
      hovered_row = cell.r;
      std::string place = world.describe_place_clamped(cell.c, cell.r);
      // A cell without a description keeps the previous title instead of blanking the strip.
      if (!place.empty()) strip.title = std::move(place);
    }
  }
  // This also runs while the strip is hidden. A fast-running clock switches hovering off through
  // passive.
  strip.track_hover(input.mouse_x, input.mouse_y, hover_input && !strip.passive, s, frame_w, dt);
}

void GameScreens::strip_jump_step(const FrameContext& ctx, const platform::InputFrame& input, bool book_open) {
  if (book_open || city_plan.open || rooftop.open || ctx.camera == nullptr || ctx.frame == nullptr) return;
  const int id = ui::WorldStripWindow::hit(std::max(1, ctx.ui_scale), ctx.frame->width, ctx.frame->height,
                                           input.mouse_x, input.mouse_y);
  // The button state is passed on in each pass, held or not, so the reader can notice the release
  // as well as the press.
  reader.jump_button(id, input.right_held, armed.state == ui::ArmedOrder::kRotateGlide, *ctx.camera);
}

}  // namespace vyr::game
