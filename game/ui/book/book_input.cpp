// The book's mouse and keys: presses into clicks, double clicks and drags,
// payloads armed on a page and dropped on a target, the short right click
// that cancels a booking, the spread keys, the text fields, Return on a
// dialog, the close key and the modal steps the application unwinds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/map_page.h"
#include "game/ui/book/save_slots.h"
#include "game/ui/layout_tables.h"

namespace vyr::game::ui::book {

namespace {

// A right press that travels further than this is a drag, not a cancel.
constexpr float kRightPressSlack = 6.0f;

constexpr std::uint8_t kActionQuit = 0;
constexpr std::uint8_t kActionReturn = 2;
// The first of eight numbers in a row, 25 to 32. handle_keys adds the row of its spread table to
// it, so the table can't grow without running into kActionCtrlL at 33.
constexpr std::uint8_t kActionF1 = 25;
constexpr std::uint8_t kActionCtrlL = 33;
constexpr std::uint8_t kActionCtrlS = 34;
constexpr std::uint8_t kActionClose = 35;
constexpr std::uint8_t kActionClipboard = 37;
constexpr std::uint8_t kActionPageUp = 38;
constexpr std::uint8_t kActionPageDown = 39;
constexpr std::uint8_t kActionUp = 40;
constexpr std::uint8_t kActionDown = 41;
constexpr std::uint8_t kActionHire = 42;
constexpr std::uint8_t kActionResources2 = 43;
constexpr std::uint8_t kActionResources1 = 44;
constexpr std::uint8_t kActionPlanZoom = 45;
// The first of eight, 46 to 53. Badge n goes with tail widget kTailBadge1 + n, so action 48
// presses widget 711.
constexpr std::uint8_t kActionBadge1 = 46;

// Tail widgets the keys press.
constexpr std::int32_t kTailSpine = 230;
constexpr std::int32_t kTailBadge1 = 709;
constexpr std::int32_t kTailHire = 739;
constexpr std::int32_t kTailResources1 = 740;
constexpr std::int32_t kTailResources2 = 741;

bool pending(const InputActions& actions, std::uint8_t action) { return actions.count(action, kScreenBook) > 0; }

// A square of art pixels of the art in use, in frame pixels.
WidgetRect art_square(const PageSpace& space, int x, int y, int side) {
  // Each value is scaled and cut towards zero on its own before the origin is added: 69 at scale
  // 1.5 gives 103, not 103.5.
  const auto cut = [&](int v) { return static_cast<std::int32_t>(static_cast<float>(v) * space.scale); };
  return {space.ox + cut(x), space.oy + cut(y), cut(side), cut(side)};
}

bool in(const WidgetRect& r, float x, float y) { return rect_contains(x, y, r.x, r.y, r.w, r.h); }

bool in_portrait(const PageSpace& space, float x, float y) {
  // The member card's portrait, in design pixels, as the layout file may set it.
  return space.contains(x, y, ui::kCardPortX[0], ui::kCardPortY[0], ui::kCardPortS[0], ui::kCardPortS[0]);
}

// One of the book's three text fields is being typed into: the keys are
// text, not commands.
bool typing_in_field(const UiState& ui) {
  return (ui.clipboard_open && ui.clipboard_typing) || ui.team_name_editing || save_name_editing(ui);
}

bool map_on_spread(const UiState& ui) { return ui.left_page == 2 || ui.right_page == 2; }

}  // namespace

// Runs once a frame in a fixed order: press state, double click, map drag, arming a payload,
// dropping it, the click, then the right button. The drop must see the payload armed in an earlier
// frame, and a click or drag that is used up here is cleared from the input so that later readers
// don't act on it again.
void BookScreen::update_input(const FrameContext& ctx, platform::InputFrame& input, PressTracker& press,
                              DragPayload& payload) {
  UiState& ui = *context_.ui;
  const PageSpace space = frame_space(ctx);
  const float mx = input.mouse_x;
  const float my = input.mouse_y;
  const bool held = input.left_held;

  // The release lasts for one call: the next one with the button up clears it. The press point is
  // kept, because the portrait test below still needs it after the release.
  if (press.held && !held) {
    press.released = true;
    press.dragging = false;
  } else {
    press.released = false;
    if (!held) {
      press.dragging = false;
    } else {
      if (!press.held) {
        press.press_x = mx;
        press.press_y = my;
      }
      // Any movement at all makes a drag. Moving back to the exact press point ends the dragging
      // state, but a payload that is already armed stays armed.
      press.dragging = mx != press.press_x || my != press.press_y;
    }
  }
  press.held = held;

  const double t = static_cast<double>(ui.book_clock_ms) / 1000.0;
  // A reported click counts as a press even when the button is no longer held.
  const bool pressed = held || input.left_click;
  ui.double_click = false;
  // The latch lets one long press count once. A release seen at 10.1 s opens a window until 10.6;
  // a press at 10.4 is then a double click and keeps the latch shut until 12.4, so a quick third
  // press isn't another one. The time is the book clock, which tick advances.
  if (ui.click_latched) {
    if (!pressed && t > ui.double_click_holdoff) {
      ui.click_latched = false;
      ui.double_click_until = t + 0.5;
    }
  } else if (pressed) {
    ui.click_latched = true;
    if (t < ui.double_click_until) {
      ui.double_click = true;
      ui.double_click_holdoff = t + 2.0;
    }
  }

  if (hooks.watch_edits) hooks.watch_edits();
  if (hooks.pay_auto_repeat) hooks.pay_auto_repeat(held);

  const bool nothing_over = ui.book_open && !overlay_or_dialog();
  // The map has first claim on the press. If it answers true the click is dropped, so that letting
  // go of a map drag doesn't also press a widget.
  if (nothing_over && hooks.map_track_drag && hooks.map_track_drag(press, mx, my, held)) input.left_click = false;
  if (hooks.map_track_hover) hooks.map_track_hover(nothing_over);

  if (!nothing_over) {
    // An overlay or dialog that opens during a drag ends it, so nothing can be dropped on the page
    // beneath.
    payload = DragPayload{};
  } else {
    const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
    const bool roster = ui.left_page == 3 && !ui.roster.empty();
    // Call only with a non-empty roster: with none the upper bound would be -1, below the lower
    // one, which clamp doesn't allow. Both uses test roster first.
    const auto selected = [&] {
      const auto last = static_cast<std::int32_t>(ui.roster.size()) - 1;
      return ui.roster[static_cast<std::size_t>(std::clamp(ui.roster_pick, 0, last))];
    };
    const auto person = [&](std::uint64_t e) -> const core::Entity* {
      return world != nullptr && e < world->entities.size() ? &world->entities.entities[e] : nullptr;
    };
    // A click on the portrait, not a drag from it: press and release must both lie inside, and a
    // drag that armed a payload goes to drop instead.
    if (press.released && !payload.armed() && roster && in_portrait(space, press.press_x, press.press_y) &&
        in_portrait(space, mx, my) && watch_person)
      watch_person(ctx, selected());

    if (press.dragging && !payload.armed()) {
      // The source is looked up at the press point, not under the pointer, so a fast drag still
      // picks up what was pressed. The first source that fits wins; the later ones test armed().
      if (roster && in_portrait(space, press.press_x, press.press_y)) {
        const std::uint64_t e = selected();
        if (const core::Entity* p = person(e); p != nullptr && (p->subtype == 28 || p->subtype == 29)) {
          // The tag is stored plus one, which leaves 0 to mean that there is none.
          payload = DragPayload{p->subtype == 28 ? 2 : 3, static_cast<std::int64_t>(e), -1, 0,
                                static_cast<std::int32_t>(p->tag + 1)};
          std::printf("[drag] payload %d armed (entity %zu)\n", payload.kind, static_cast<std::size_t>(e));
        }
      }
      if (!payload.armed() && (ui.right_page == 5 || ui.right_page == 6) && hooks.hire_candidates) {
        const int kind = ui.right_page;
        const std::vector<std::uint64_t> rows = hooks.hire_candidates(kind);
        const auto first = static_cast<std::size_t>(std::max(0, ui.hire_scroll[static_cast<std::size_t>(kind - 5)]));
        const bool large = space.hires != 0;
        // Four rows are on view, and the scroll is added to find the list entry. With a scroll of
        // 3 the third square (k = 2) stands for entry 5 and starts at y 56 + 172 = 228 in the
        // large art.
        for (std::size_t i = 0; i < 4 && first + i < rows.size(); ++i) {
          const int k = static_cast<int>(i);
          const WidgetRect sq = large ? art_square(space, 484, 56 + 86 * k, 80) : art_square(space, 383, 44 + 69 * k, 64);
          if (!in(sq, press.press_x, press.press_y)) continue;
          const std::uint64_t e = rows[first + i];
          // Someone who isn't free can't be dragged, and without the hook nobody on page 5 counts
          // as free. The search ends here since the squares don't overlap.
          if (kind == 5 && !(hooks.is_free_person && hooks.is_free_person(e))) break;
          const core::Entity* p = person(e);
          // For page 6 the list's value travels in row and entity stays -1; for page 5 it is the
          // other way round. drop relies on this when it picks its argument.
          payload = DragPayload{kind == 6 ? 6 : 1, kind == 6 ? -1 : static_cast<std::int64_t>(e),
                                kind == 6 ? static_cast<std::int32_t>(e) : -1, 0,
                                p != nullptr ? static_cast<std::int32_t>(p->tag + 1) : 0};
          std::printf("[drag] payload %d armed (row %d)\n", payload.kind, static_cast<int>(first + i));
          break;
        }
      }
      if (!payload.armed() && ui.right_page == 10 && hooks.resources_hover) {
        // The item's number is itself the payload kind, so drop handles it as a resource only
        // within 7..33. Unlike the sources above, this one is looked up under the moving pointer.
        if (const int item = hooks.resources_hover(space, mx, my); item != 0) {
          payload = DragPayload{item, -1, -1, 0, 0};
          std::printf("[drag] payload %d armed (resources)\n", payload.kind);
        }
      }
    }

    // The drop has to come before the payload is cleared, as both happen in the frame of the
    // release.
    if (press.released && payload.armed()) drop(space, mx, my, payload);
    if (!held) payload = DragPayload{};
  }

  if (ui.book_open && input.left_click) {
    // Uses the place of the click rather than the present pointer. The click may close the book,
    // which is why book_open is tested again further down.
    click(ctx, input.click_x, input.click_y);
    input.left_click = false;
  }
  save_load_page_.update_pointer(space, mx, my, held);
  if (hooks.pointer_pages) hooks.pointer_pages(space, mx, my, held);

  if (ui.book_open && input.right_click) {
    if (hooks.hood_count_click && hooks.hood_count_click(space, mx, my)) input.right_click = false;
    if (input.right_click && ui.book_open && !overlay_or_dialog() && ui.order_kind >= 0) right_ = {true, false, mx, my};
  }
  if (right_.armed) {
    // The distance is the sum of both axes: 4 across and 3 down make 7, which is over the slack.
    // Once moved, the press stays a drag even if the pointer comes back.
    if (std::fabs(my - right_.y) + std::fabs(mx - right_.x) > kRightPressSlack) right_.moved = true;
    // The frame that arms the press still has right_click set, so it can't also end it. The
    // conditions are tested again because a dialog or another step may have changed them while the
    // button was down.
    if (!input.right_held && !input.right_click) {
      right_.armed = false;
      if (!right_.moved && ui.book_open && !overlay_or_dialog() && ui.order_kind >= 0) cancel_picking();
    }
  }
}

// Turns the place of the release into at most one verb. Places that mean nothing for the payload's
// kind leave the verb empty, and the drag ends without effect.
void BookScreen::drop(const PageSpace& space, float x, float y, const DragPayload& payload) {
  const UiState& ui = *context_.ui;
  // The column is eight badges of 52 high, which makes the 416.
  const bool roster_column = ui.left_page == 3 && space.contains(x, y, 16, 47, 33, 416);
  const bool pool = space.contains(x, y, 255, 285, 38, 150);
  const float hire_edge = static_cast<float>(space.ox) +
                          static_cast<float>(static_cast<int>(static_cast<float>(space.hires != 0 ? 410 : 324) * space.scale));
  // Everything to the right of the edge counts, at any height.
  const bool hire_side = ui.right_page == 5 && x > hire_edge;
  // The pool lies partly inside the team's rectangle, so it is taken out here; otherwise a drop on
  // the pool would also count as one on the team.
  const bool team = ui.left_page == 3 && !roster_column && !pool && space.contains(x, y, 49, 265, 251, 193);

  std::optional<DragVerb> verb;
  std::int64_t arg = payload.entity;
  switch (payload.kind) {
    case 1:
      if (roster_column) verb = DragVerb::kPromoteMember;
      else if (team) verb = DragVerb::kAssign;
      break;
    case 2:
      if (pool || hire_side) verb = DragVerb::kDemote;
      break;
    case 3:
      if (roster_column) verb = DragVerb::kPromoteMember;
      else if (pool || hire_side) verb = DragVerb::kToPool;
      break;
    case 6: {
      arg = payload.row;
      const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
      const bool has_lieutenant =
          world != nullptr && count_lieutenants(world->entities, WorldFacts::human_gang(*world)) >= 1;
      // Someone dropped on the team joins it as a member only if the gang already has a
      // lieutenant. With none, the same drop hires a lieutenant.
      if (roster_column) verb = DragVerb::kHireAsLieutenant;
      else if (team) verb = has_lieutenant ? DragVerb::kHireAsMember : DragVerb::kHireAsLieutenant;
      else if (pool) verb = DragVerb::kHireToPool;
      break;
    }
    default:
      // Only a true answer ends the drop here. On a refusal the verb is still empty, so the drag
      // is reported as cancelled below.
      if (payload.kind >= 7 && payload.kind <= 33 && ui.right_page == 10 && hooks.resources_drop &&
          hooks.resources_drop(payload.kind, space, x, y))
        return;
      break;
  }
  if (verb && hooks.drag_verb) {
    hooks.drag_verb(*verb, arg);
    return;
  }
  std::printf("[drag] payload %d cancelled (silent)\n", payload.kind);
}

// Steps back one stage at a time. With a target set, the first call takes back only the target and
// keeps the order, and a second call clears the selection.
void BookScreen::cancel_picking() {
  UiState& ui = *context_.ui;
  if (ui.target_set) {
    ui.target_set = false;
    ui.status = "Pick a target on the map.";
  } else {
    ui.clear_selection();
    ui.status = "Order cancelled.";
  }
  ui.target_person = -1;
  ui.plan_dirty = true;
  play_cue(0);
}

void BookScreen::handle_keys(const FrameContext& ctx, InputActions& actions, platform::InputFrame& input,
                             bool mirrored) {
  UiState& ui = *context_.ui;
  if (!ui.book_open || ui.news_open || dialog_active()) return;
  DialogRequest& dialog = *context_.dialog;
  const PageSpace space = frame_space(ctx);
  if (hooks.watch_edits) hooks.watch_edits();
  // Read once: the steps below keep this answer even when a key handled here changes the page.
  const bool busy = typing_in_field(ui);

  if (!busy) {
    // Row k belongs to action kActionF1 + k and gives the left and right page. The right number of
    // the 13 row isn't used, since that row keeps the present right page.
    static constexpr std::array<std::array<int, 2>, 8> kSpreads{
        {{3, 2}, {7, 2}, {8, 8}, {14, 2}, {11, 9}, {12, 12}, {2, 2}, {13, 0}}};
    for (std::size_t k = 0; k < kSpreads.size(); ++k) {
      const auto action = static_cast<std::uint8_t>(kActionF1 + k);
      if (!pending(actions, action)) continue;
      actions.consume(action);
      const int right = kSpreads[k][0] == 13 ? ui.right_page : kSpreads[k][1];
      ui.set_mode(dialog, kSpreads[k][0], right, false);
      if (kSpreads[k][0] == 8) ui.lawyer_entry.clear();
      if (kSpreads[k][0] == 11) ui.news_section = 0;
      play_cue(0);
    }
    for (std::uint8_t action : {kActionCtrlL, kActionCtrlS}) {
      if (!pending(actions, action)) continue;
      actions.consume(action);
      if (!ui.save_load_open) ui.set_mode(dialog, 13, 13, false);
      ui.save_name.clear();
      ui.caret = 0;
      const bool save = action == kActionCtrlS;
      const int mode = save ? 4 : 1;
      const bool in_mode = ui.save_load.panel == 1 && ui.save_load.list_mode == mode;
      // The save list can always be opened, the load list only when some slot is in use. If the
      // wanted list is already showing, the key just empties the name and resets the caret.
      if (!in_mode && (save || any_save_slot_used(save_load_page_))) {
        ui.clear_drag();
        ui.save_load.panel = 1;
        ui.save_load.list_mode = mode;
      }
      play_cue(0);
    }
  }

  if (!busy && map_on_spread(ui) && pending(actions, kActionPlanZoom)) {
    ui.plan_level = ui.plan_level == 2 ? 1 : 2;
    ui.plan_dirty = true;
    actions.consume(kActionPlanZoom);
    play_cue(0);
  }
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  if (map_on_spread(ui) && (input.pan_x != 0.0f || input.pan_y != 0.0f) && ui.plan_pixel_scale > 0.0f &&
      world != nullptr && world->city_map() != nullptr) {
    // The pan is in frame pixels and is divided by the plan's scale to get map units: at 0.25, a
    // pan of 10 moves the centre by 40. It is then zeroed so that no later reader pans too.
    const float k = mirrored ? -1.0f : 1.0f;
    ui.plan_centre_x += input.pan_x * k / ui.plan_pixel_scale;
    ui.plan_centre_y += input.pan_y * k / ui.plan_pixel_scale;
    ui.plan_dirty = true;
    input.pan_x = 0.0f;
    input.pan_y = 0.0f;
  }
  if (input.zoom != 1.0f && map_on_spread(ui)) {
    const WidgetRect panel = MapPage::panel_rect(ui, space);
    if (in(panel, input.mouse_x, input.mouse_y)) {
      const int level = std::clamp(ui.plan_level + (input.zoom > 1.0f ? 1 : -1), 1, 2);
      if (level != ui.plan_level && ui.plan_pixel_scale > 0.0f) {
        const float z = (level == 2 ? 0.20833333f : 0.06666667f) * space.scale;
        // The change in map units per pixel, used to keep the place under the pointer still. From
        // level 1 to 2 at scale 1 it is 15 - 4.8 = 10.2. For a pointer 30 pixels right of the
        // middle the centre moves 306, and 306 + 30 * 4.8 is the 450 that 30 pixels spanned
        // before.
        const float d = 1.0f / ui.plan_pixel_scale - 1.0f / z;
        ui.plan_centre_x += (input.mouse_x - (static_cast<float>(panel.x) + static_cast<float>(panel.w) / 2.0f)) * d;
        ui.plan_centre_y += (input.mouse_y - (static_cast<float>(panel.y) + static_cast<float>(panel.h) / 2.0f)) * d;
        ui.plan_level = level;
        ui.plan_dirty = true;
      }
      // Used up even when the level is already at its limit, so the wheel over the plan reaches
      // nothing else.
      input.zoom = 1.0f;
    }
  }
  if (hooks.refresh_clipboard_tab) hooks.refresh_clipboard_tab();

  if (busy) {
    if (save_name_editing(ui)) {
      save_name_type(ui, input.text);
      if (input.backspace) save_name_backspace(ui);
      for (std::uint8_t key : input.keys) {
        switch (static_cast<platform::Key>(key)) {
          case platform::Key::kLeft: save_name_move_caret(ui, kCaretLeft); break;
          case platform::Key::kRight: save_name_move_caret(ui, kCaretRight); break;
          case platform::Key::kHome: save_name_move_caret(ui, kCaretHome); break;
          case platform::Key::kEnd: save_name_move_caret(ui, kCaretEnd); break;
          case platform::Key::kDelete: save_name_move_caret(ui, kCaretDelete); break;
          default: break;
        }
      }
      // Return only ends the typing here; the name stays as typed.
      if (input.enter) ui.typing = false;
    } else if (hooks.type_text) {
      hooks.type_text(input);
    }
  }

  if (ui.save_load_open) return;
  // Stands before the busy test, so the clipboard also scrolls while a field is being typed into.
  if (ui.clipboard_open && hooks.clipboard_scroll) {
    const std::array<std::pair<std::uint8_t, int>, 4> scrolls{
        {{kActionUp, -1}, {kActionDown, 1}, {kActionPageUp, -11}, {kActionPageDown, 11}}};
    for (const auto& [action, step] : scrolls)
      if (pending(actions, action)) hooks.clipboard_scroll(step);
  }
  if (busy) return;
  const int left = ui.left_page;
  const bool gang_side = left == 3 || left == 10;
  const bool any_ledger = gang_side || left == 7 || left == 8;
  if (gang_side) {
    for (int n = 0; n < 8; ++n) {
      if (!pending(actions, static_cast<std::uint8_t>(kActionBadge1 + n))) continue;
      // A badge with no lieutenant behind it, or the one already picked, is ignored.
      if (n < static_cast<int>(ui.roster.size()) && n != ui.roster_pick) press_tail_widget(space, kTailBadge1 + n);
    }
  }
  if (any_ledger && pending(actions, kActionClipboard)) press_tail_widget(space, kTailSpine);
  if (gang_side && pending(actions, kActionHire)) press_tail_widget(space, kTailHire);
  if (any_ledger && pending(actions, kActionResources1)) press_tail_widget(space, kTailResources1);
  if (gang_side && pending(actions, kActionResources2)) press_tail_widget(space, kTailResources2);
}

// Keys go through the laid-out widgets, so a key does just what a click on the widget does, and
// nothing when the tail doesn't show it. The answer tells whether the widget was found, even if it
// has no click of its own.
bool BookScreen::press_tail_widget(const PageSpace& space, std::int32_t id) {
  WidgetList list;
  lay_out(Chrome::kTail, space, list);
  for (Widget& w : list.widgets()) {
    if (w.id != id) continue;
    if (w.on_click) w.on_click();
    return true;
  }
  return false;
}

// Separate from handle_keys, which returns at once while a dialog is active.
void BookScreen::confirm_dialog_key(InputActions& actions) {
  if (!pending(actions, kActionReturn) || !context_.ui->book_open || !dialog_active()) return;
  context_.dialog->confirm();
  actions.consume(kActionReturn);
}

bool BookScreen::take_close_key(InputActions& actions) {
  const UiState& ui = *context_.ui;
  if (!ui.book_open || !pending(actions, kActionClose)) return false;
  actions.consume(kActionClose);
  // The quit action is taken along with the close action, so that one press can't do both. While a
  // field is being typed into, both are still used up, but the answer is false and the book stays
  // open.
  actions.consume(kActionQuit);
  const bool busy = typing_in_field(ui);
  return !busy;
}

// Answers whether the layer was dealt with. In a halted world the book refuses to close and
// answers false, while a forward step is swallowed: it does nothing but still answers true.
bool BookScreen::on_prompt_result(ModalLayer layer) {
  UiState& ui = *context_.ui;
  const core::World* world = context_.app != nullptr ? context_.app->world : nullptr;
  const bool halted = world != nullptr && world->halted != 0;
  switch (layer) {
    case ModalLayer::kCloseBook:
      if (halted) return false;
      ui.book_open = false;
      ui.clipboard_open = false;
      return true;
    case ModalLayer::kCancelPicking: cancel_picking(); return true;
    case ModalLayer::kPreviousSpread: ui.set_mode(*context_.dialog, 1, 1, false); return true;
    case ModalLayer::kForward:
      if (!halted && forward) forward();
      return true;
    case ModalLayer::kDismissDialog:
      context_.dialog->dismiss();
      play_cue(0);
      return true;
    default: break;  // the street's layers are not the book's
  }
  return false;
}

void BookScreen::tick(const FrameContext& ctx, const platform::InputFrame& input, double seconds,
                      RosterHover& roster_hover) {
  UiState& ui = *context_.ui;
  // Counts before the tests below, so the clock also runs while the book is closed. The half
  // rounds to the nearest millisecond: 0.0166 s adds 17.
  if (seconds > 0.0) ui.book_clock_ms += static_cast<std::uint32_t>(seconds * 1000.0 + 0.5);
  if (!ui.book_open || ui.news_open || ui.save_load_open || ui.left_page != 3 || ui.roster.empty()) return;
  const PageSpace space = frame_space(ctx);
  const int rows = std::min(static_cast<int>(ui.roster.size()), UiState::kRosterLimit);
  int badge = 0;
  for (int g = 0; g < rows && badge == 0; ++g)
    if (space.contains(input.mouse_x, input.mouse_y, 16, 47 + 52 * g, 33, 52)) badge = g + 1;
  // A new badge, or none, starts again from zero; time adds up only from the second frame on the
  // same badge.
  if (badge != roster_hover.badge) {
    roster_hover = RosterHover{badge, 0.0};
  } else if (badge != 0) {
    roster_hover.seconds += seconds;
  }
}

// Keeps the pointer for the draw calls, which get no input of their own.
void BookScreen::set_pointer(const FrameContext& /*ctx*/, const platform::InputFrame& input) {
  pointer_x_ = input.mouse_x;
  pointer_y_ = input.mouse_y;
  context_.ui->left_held = input.left_held;
}

}  // namespace vyr::game::ui::book
