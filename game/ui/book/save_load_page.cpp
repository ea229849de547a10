/*
 * Lays out, drives and draws the save/load overlay from the shared UiState. layout() builds the
 * widgets from that state, and update_pointer() builds the same list again to find out whether a
 * latched button is still under the pointer when it is released. Choosing a row sets
 * selected_slot, and accept_slot() then saves at once or raises a question whose yes runs
 * load_slot() or save_to_slot(). The draw methods use the same layout points and column rectangles
 * as the layout methods, so a change to one side needs the same change on the other. Widget and
 * dialog callbacks capture the page and the state by pointer or reference, so both must outlive
 * them.
 */
#include "game/ui/book/save_load_page.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/book_context.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/save_slots.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/widgets.h"
#include "game/ui/window_frame.h"

namespace vyr::game::ui::book {

namespace {

constexpr const char* kControlsBank = "SaveAndLoad.spr";
constexpr const char* kPlateBank = "SaveAndLoad1.spr";
constexpr int kTabW = 68;
constexpr int kTabH = 39;
// The two list modes are stored in SaveLoadState::list_mode. save_name_editing() tests the same
// mode and panel as plain numbers (4 and 1), so a new value here has to be carried over there.
constexpr int kListLoad = 1;
constexpr int kListSave = 4;
constexpr std::uint8_t kPanelList = 1;
constexpr std::uint8_t kPanelQuit = 2;
constexpr std::uint8_t kPanelVolume = 3;
constexpr std::uint8_t kPanelCd = 4;
// Longest overwrite question in bytes; accept_slot() cuts the finished sentence here, not the
// slot's caption.
constexpr std::size_t kOverwriteTextMax = 159;
// Palette entries of the slot rows: chosen, under the pointer, plain.
constexpr int kInkChosen = 3;
constexpr int kInkHover = 181;
constexpr int kInkPlain = 21;
// Opaque black, handed to palette_or() as the colour to fall back on.
constexpr std::uint32_t kNoPaletteInk = 0xff000000u;

// The chosen slot's box, badge and name text.
constexpr PagePoint kSlotBox{184, 141, 215, 167};
constexpr PagePoint kSlotBadge{198, 150, 237, 175};
constexpr PagePoint kLoadCaption{196, 180, 231, 214};
constexpr PagePoint kSaveNameText{196, 180, 227, 214};

constexpr const char* kLoadQuestion = "Are you sure? This will end your current game.";
constexpr const char* kOverwriteQuestion = "Do you really want to overwrite '%s' with this game?";
constexpr const char* kLoadedNotice = "Game loaded successfully.";
constexpr const char* kCorruptNotice = "The save game file is corrupt. Please quit Ostrevane and start again.";
constexpr const char* kDiskNotice =
    "There was a problem saving the game, please make sure you have enough disk space.";


const assets::SpriteBank* controls(const AppAssets& assets) { return interface_bank(assets.news_640, kControlsBank); }
const assets::SpriteBank* plate(const AppAssets& assets) { return interface_bank(assets.news_640, kPlateBank); }

// Frame position of a point: its pair for the art in use, times the scale.
int at_x(const PageSpace& space, int x640, int x800) {
  // The scaled value is cut to a whole pixel before the origin is added, so 10 design units at
  // scale 1.25 land 12 pixels from ox. The origin itself is not scaled.
  return space.ox + static_cast<int>(space.scale * static_cast<float>(space.hires != 0 ? x800 : x640));
}
int at_y(const PageSpace& space, int y640, int y800) {
  return space.oy + static_cast<int>(space.scale * static_cast<float>(space.hires != 0 ? y800 : y640));
}
// Scales a length: no origin is added, and the result can reach 0 at a small scale.
int cut(const PageSpace& space, int v) { return static_cast<int>(space.scale * static_cast<float>(v)); }

// A column of a slot's row: the name column at kBSaveSlot0, the date
// column at kBSaveDate0; widths are the same for both arts.
WidgetRect slot_column(const PageSpace& space, int slot, const LayoutPointPair& p, int width) {
  // The row's offset is worked out in design units and scaled once, so rounding doesn't build up
  // down the list. From y 0, a pitch of 15 at scale 1.5 puts slot 3 at 67 pixels; adding up scaled
  // pitches would give 3 * 22 = 66.
  const bool large = space.hires != 0;
  const int pitch = large ? kSaveSlotPitch8[0] : kSaveSlotPitch6[0];
  const int h = large ? kSaveSlotH8[0] : kSaveSlotH6[0];
  return {at_x(space, p.x6, p.x8), at_y(space, p.y6 + slot * pitch, p.y8 + slot * pitch), cut(space, width),
          cut(space, h)};
}
WidgetRect name_column(const PageSpace& space, int slot) {
  return slot_column(space, slot, kBSaveSlot0[0], kSaveSlotW[0]);
}
WidgetRect date_column(const PageSpace& space, int slot) {
  return slot_column(space, slot, kBSaveDate0[0], kSaveDateW[0]);
}
// Lets draw_slots() test the pointer against the rectangles that layout_slots() registers, so the
// highlight and the click agree.
bool inside(const WidgetRect& r, float x, float y) { return rect_contains(x, y, r.x, r.y, r.w, r.h); }

// Replaces the pending question or notice with a fresh one showing the text.
void raise_dialog(DialogRequest& dialog, std::string text, std::int32_t buttons, std::function<void()> on_yes) {
  dialog.assign(DialogRequest{});
  dialog.open = 1;
  dialog.text = std::move(text);
  dialog.buttons = buttons;
  dialog.on_yes = std::move(on_yes);
}

std::uint32_t ink(const AppAssets& assets, int entry) { return palette_or(assets, entry, kNoPaletteInk); }

}  // namespace

// Replaces the whole set: a hook left empty in the argument clears the one installed before, and
// the callers here test a hook before they run it. A new hook needs a field in SaveLoadHooks, a
// member in the page and a line here.
void SaveLoadPage::set_options_hooks(SaveLoadHooks hooks) {
  save_game = std::move(hooks.save_game);
  load_game = std::move(hooks.load_game);
  reset_session = std::move(hooks.reset_session);
  week_prompt = std::move(hooks.week_prompt);
  set_volumes = std::move(hooks.set_volumes);
  set_mutes = std::move(hooks.set_mutes);
  cd_opened = std::move(hooks.cd_opened);
  cd_changed = std::move(hooks.cd_changed);
  cd_poll = std::move(hooks.cd_poll);
  test_start = std::move(hooks.test_start);
  test_stop = std::move(hooks.test_stop);
  quit_game = std::move(hooks.quit_game);
  new_city = std::move(hooks.new_city);
  restart_city = std::move(hooks.restart_city);
}

bool SaveLoadPage::is_tutorial() const {
  // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
  // test. "tutorial:" on its own has 9 characters and passes; a null key means no tutorial.
  return game_key != nullptr && game_key->size() > 8 && game_key->rfind("tutorial:", 0) == 0;
}

// Stores the id and nothing more; the button's action waits for update_pointer() to see the
// release. Ids must not be 0, since 0 means that nothing is latched.
void SaveLoadPage::latch_press(int id) const {
  if (context == nullptr || context->ui == nullptr) return;
  if (context->cues != nullptr) context->cues->play_cue(0);
  context->ui->save_load.latched_press = id;
}

void SaveLoadPage::layout(const PageSpace& space, WidgetList& out) const {
  // Without the state or the dialog nothing is added, because the callbacks built below hold
  // references to both.
  if (context == nullptr || context->ui == nullptr || context->dialog == nullptr) return;
  UiState& ui = *context->ui;
  DialogRequest& dialog = *context->dialog;
  UiCues* cues = context->cues;
  // Makes the callback that turns the book to a pair of pages. It captures cues by value and the
  // state by reference, so it stays usable after layout() returns but not after the UiState or the
  // dialog is gone.
  const auto spread = [&ui, &dialog, cues](int left, int right) {
    return [&ui, &dialog, cues, left, right] {
      ui.set_mode(dialog, left, right, false);
      // Opening the news page through its tab starts it at its first section.
      if (left == 11) ui.news_section = 0;
      if (cues != nullptr) cues->play_cue(0);
    };
  };

  // Left and right page for each tab, in the order of the ids: entry i belongs to kIdSlTab0 + i.
  static constexpr int kTabSpreads[4][2] = {{3, 2}, {7, 2}, {8, 8}, {14, 1}};
  for (int i = 0; i < 4; ++i)
    out.add(kIdSlTab0 + i, space.map_rect(kTabStripLX[0] + i * kTabPitch[0], 0, kTabW, kTabH),
            spread(kTabSpreads[i][0], kTabSpreads[i][1]));
  // The same for the right-hand tabs, in the order kIdSlNews, kIdSlGraphs, kIdSlMap; the ids must
  // stay consecutive for the loop to match them.
  static constexpr int kRightSpreads[3][2] = {{11, 9}, {12, 12}, {2, 2}};
  for (int k = 0; k < 3; ++k)
    out.add(kIdSlNews + k, space.map_rect(kTabStripRX[0] + k * kTabPitch[0], 0, kTabW, kTabH),
            spread(kRightSpreads[k][0], kRightSpreads[k][1]));

  // The open panel's widgets go in before the option buttons and the page corners, and the list is
  // in hit order, so a panel widget wins where they overlap.
  switch (ui.save_load.panel) {
    case kPanelList: layout_slots(space, out); break;
    case kPanelQuit: layout_quit_panel(space, out); break;
    case kPanelVolume: layout_volume_panel(space, out); break;
    case kPanelCd: layout_cd_panel(space, out); break;
    default: break;
  }

  const AppAssets* assets = context->app != nullptr ? context->app->assets : nullptr;
  // Button rectangles come from sprite frames, so without assets the list ends here with just the
  // tabs and the panel. Past this point context->app is known to be non-null, which the world
  // lookup further down relies on.
  if (assets == nullptr) return;
  const assets::SpriteBank* bank = controls(*assets);
  SaveLoadState& st = ui.save_load;
  // Adds a button sized by its unlit frame. A button that is not live keeps its rectangle but is
  // inactive and has no handlers. A live one latches on the click and leaves its action in
  // on_release for update_pointer() to run.
  const auto button = [&](int id, int frame, const LayoutPointPair& point, bool live, std::function<void()> release) {
    Widget& w = out.add(id, frame_rect_at(*assets, space, bank, pp(point), frame), nullptr);
    if (!live) {
      w.active = false;
      return;
    }
    w.on_click = [this, id] { latch_press(id); };
    w.on_release = std::move(release);
  };
  // Every opening resets the overlay first, so panels and the objectives
  // window exclude each other.
  const auto toggle_list = [&ui](int mode) {
    return [&ui, mode] {
      // Pressing the tag of the mode on show closes the list; pressing the other tag switches it.
      // With the save list open, the load tag finds list_mode equal to other (4), so the panel
      // stays open and list_mode becomes 1; a second press finds 1 and closes it.
      const int other = mode == kListSave ? kListLoad : kListSave;
      if (ui.save_load.panel != kPanelList || ui.save_load.list_mode == other) {
        ui.clear_drag();
        ui.save_load.panel = kPanelList;
      } else {
        ui.save_load.panel = 0;
        // Drops the chosen slot with the list, so that reopening it doesn't bring back the accept
        // and reject buttons.
        ui.selected_slot = -1;
      }
      // Set after clear_drag() and on both branches, so the mode is kept even when the list has
      // just been closed.
      ui.save_load.list_mode = mode;
    };
  };
  const auto toggle_panel = [this, &ui](std::uint8_t panel) {
    return [this, &ui, panel] {
      if (ui.save_load.panel == panel) {
        ui.save_load.panel = 0;
        return;
      }
      ui.clear_drag();
      ui.save_load.panel = panel;
      // Marks the knob offsets as belonging to no layout, so that they are worked out from the
      // current volumes again.
      if (panel == kPanelVolume) ui.save_load.knob_layout = -1;
      // Runs after panel is set, and only when the CD panel opens; closing it returns earlier.
      if (panel == kPanelCd && cd_opened) cd_opened(ui.save_load.cd_panel);
    };
  };
  button(kIdSlSaveTag, 16, kBSaveTag[0], true, toggle_list(kListSave));
  // Loading needs at least one file, so the tag is dead while every slot is empty. Saving has no
  // such condition.
  button(kIdSlLoadTag, 19, kBLoadTag[0], any_save_slot_used(*this), toggle_list(kListLoad));
  button(kIdSlQuitBtn, 42, kBOptQuitBtn[0], true, toggle_panel(kPanelQuit));
  button(kIdSlVolBtn, 40, kBOptVolBtn[0], true, toggle_panel(kPanelVolume));
  button(kIdSlCdBtn, 57, kBOptCdBtn[0], true, toggle_panel(kPanelCd));
  // While the volume panel is open this button is left out of the list altogether, not just made
  // inactive, so it takes no presses from that panel.
  if (st.panel != kPanelVolume)
    button(kIdSlObjBtn, 64, kBOptObjBtn[0], !is_tutorial(), [&ui] {
      if (ui.save_load.objectives_open != 0) {
        ui.save_load.objectives_open = 0;
        return;
      }
      ui.clear_drag();
      ui.save_load.objectives_open = 1;
    });

  const LayoutRect& top = kCurlTopHit[0];
  const LayoutRect& bottom = kCurlBotHit[0];
  out.add(kIdSlCornerTop, space.map_rect(top.x, top.y, top.w, top.h), spread(1, 1));
  const core::World* world = context->app->world;
  // Leaves the overlay like the top corner, except when the world is halted and a week_prompt hook
  // is installed: then the prompt is raised in place of the page turn. The spread callback is
  // captured by value because it is a temporary.
  out.add(kIdSlCornerBot, space.map_rect(bottom.x, bottom.y, bottom.w, bottom.h),
          [this, world, back = spread(1, 1)] {
            if (world != nullptr && world->halted != 0 && week_prompt)
              week_prompt();
            else
              back();
          });
}

void SaveLoadPage::layout_slots(const PageSpace& space, WidgetList& out) const {
  UiState& ui = *context->ui;
  const bool save_mode = ui.save_load.list_mode == kListSave;
  const AppAssets* assets = context->app != nullptr ? context->app->assets : nullptr;
  // The name field exists only in save mode with a slot chosen, since that is when save_name is
  // being edited.
  if (ui.selected_slot >= 0 && save_mode) {
    const bool large = space.hires != 0;
    // The two arts have differently sized fields. The zeros are the coordinates for the art not in
    // use, which at_x() and at_y() ignore.
    const WidgetRect field = large ? WidgetRect{at_x(space, 0, 227), at_y(space, 0, 214), cut(space, 155), cut(space, 21)}
                                   : WidgetRect{at_x(space, 196, 0), at_y(space, 177, 0), cut(space, 220), cut(space, 16)};
    // Distance of the press from the field's left edge in frame pixels, fixed while the list is
    // built. A press_x of -1 means there is no press, and the -1 passed on puts the caret at the
    // end of the name; a press left of the edge counts as 0.
    const float offset = press_x < 0.0f ? -1.0f : std::max(0.0f, press_x - static_cast<float>(field.x));
    const present::Font* font = assets != nullptr ? loaded_text_font(*assets) : nullptr;
    const float text_scale = space.text_scale;
    out.add(kIdSlNameField, field, [&ui, font, offset, text_scale] {
      save_name_place_caret(ui, font, offset, text_scale);
    });
  }
  for (int s = 0; s < kSlotCount; ++s) {
    // Slots 10 and 11 hold the automatic saves, so the player can write to the first ten only but
    // can load any slot that has a file.
    const bool live = save_mode ? s < 10 : slot_has_file(*this, s);
    std::function<void()> choose;
    if (live)
      choose = [this, &ui, s, save_mode] {
        ui.selected_slot = s;
        if (!save_mode) return;
        // Editing starts from the name of the file in the slot, cut to the length limit. A file
        // under the older naming has no such name and gives an empty one, as an empty slot does.
        ui.save_name = slot_name(*this, s).substr(0, kSaveNameMax);
        ui.caret = ui.save_name.size();
        // An empty name blocks accepting until an edit sets accept_blocked back to 0, so an empty
        // slot can't be saved to straight after it is chosen.
        ui.accept_blocked = ui.save_name.empty() ? 2 : 0;
        ui.typing = true;
      };
    // Both columns share an id and a callback, so a click on the name or the date chooses the same
    // row. A row that is not live gets an empty callback and is inactive.
    out.add(kIdSlSlotRow0 + s, name_column(space, s), choose).active = live;
    out.add(kIdSlSlotRow0 + s, date_column(space, s), choose).active = live;
  }
  if (ui.selected_slot < 0 || assets == nullptr) return;
  const assets::SpriteBank* bank = controls(*assets);
  Widget& accept = out.add(kIdSlAccept, frame_rect_at(*assets, space, bank, pp(kBOptAccept[0]), 28), nullptr);
  // The same test stands in accept_slot(), which can also be called without going through this
  // widget.
  if (save_mode && ui.accept_blocked != 0) {
    accept.active = false;
  } else {
    accept.on_click = [this] { latch_press(kIdSlAccept); };
    accept.on_release = [this] { accept_slot(); };
  }
  Widget& reject = out.add(kIdSlReject, frame_rect_at(*assets, space, bank, pp(kBOptReject[0]), 29),
                           [this] { latch_press(kIdSlReject); });
  // Gives up the slot but keeps the list open; save_name keeps its text and is replaced when a row
  // is next chosen in save mode.
  reject.on_release = [&ui] {
    ui.selected_slot = -1;
    ui.typing = false;
  };
}

// The order matters: the latched release runs first, then the resets for a closed overlay, then
// the sound, dialog and knob upkeep. A release that closes the overlay still counts as open for
// the rest of this call, because open is read once at the top.
void SaveLoadPage::update_pointer(const PageSpace& space, float x, float y, bool held) const {
  if (context == nullptr || context->ui == nullptr) return;
  UiState& ui = *context->ui;
  SaveLoadState& st = ui.save_load;
  const bool open = ui.book_open && ui.save_load_open;
  if (st.latched_press != 0 && open) {
    // The list is rebuilt from the current state, so a button that has moved, gone or been covered
    // since the press no longer matches the latch.
    WidgetList list;
    layout(space, list);
    Widget* w = list.hit(x, y);
    if (w == nullptr || w->id != st.latched_press) {
      st.latched_press = 0;  // slid off: the press is dropped
    } else if (!held) {
      // Cleared before the callback runs, so the action starts with no button latched and can't be
      // run again by the next frame.
      st.latched_press = 0;
      if (w->on_release) w->on_release();
    }
  }
  if (!open) {
    st.latched_press = 0;
    st.test_sound = 0;
    st.dragged_knob = 0;
  }
  // Placed before the early return so that closing the overlay, which has just zeroed test_sound,
  // also stops a sound still playing.
  if (test_playing && st.test_sound == 0) {
    if (test_stop) test_stop();
    test_playing = false;
  }
  if (!open) return;
  // Once the question is answered or closed, no quit choice is marked as pending any more.
  if (context->dialog == nullptr || context->dialog->open == 0) st.raised_quit = 0;
  // A drag ends when the button is let go or the volume panel is no longer showing; until then the
  // knob follows the pointer's y once per call.
  if (st.dragged_knob != 0 && !(held && st.panel == kPanelVolume))
    st.dragged_knob = 0;
  else if (st.dragged_knob != 0)
    drag_knob(space, y);
  if (cd_poll) cd_poll(st.cd_panel);
}

void SaveLoadPage::accept_slot() const {
  if (context == nullptr || context->ui == nullptr || context->dialog == nullptr) return;
  UiState& ui = *context->ui;
  const int slot = ui.selected_slot;
  const bool save_mode = ui.save_load.list_mode == kListSave;
  // Nothing happens without a slot, or in save mode while the name still needs an edit.
  if (slot < 0 || (save_mode && ui.accept_blocked != 0)) return;
  std::string name = ui.save_name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // A name made up of spaces is trimmed to nothing and becomes one space, so the file still has a
  // stem in front of its suffix: "Fort  " gives "Fort", "   " gives " ".
  if (name.empty()) name.assign(1, ' ');
  DialogRequest& dialog = *context->dialog;
  // Loading asks first whatever the slot holds, since it ends the running game. The slot number is
  // captured by value, so a later change of selection doesn't alter what yes loads.
  if (!save_mode) {
    raise_dialog(dialog, kLoadQuestion, DialogRequest::kYesNo, [this, slot] { load_slot(slot); });
    return;
  }
  // An empty slot has nothing to lose and is written without a question.
  if (!slot_has_file(*this, slot)) {
    save_to_slot(slot, std::move(name));
    return;
  }
  const std::string caption = slot_caption(*this, slot);
  // The fixed words of the question take fewer than 64 bytes, so the buffer holds the full
  // sentence for any caption. The resize then cuts it: a 150-character caption makes 200
  // characters, of which 159 stay. A failed format gives an empty text.
  std::string text(kOverwriteTextMax + caption.size() + 64, '\0');
  const int n = std::snprintf(text.data(), text.size(), kOverwriteQuestion, caption.c_str());
  text.resize(std::min<std::size_t>(n < 0 ? 0 : static_cast<std::size_t>(n), kOverwriteTextMax));
  raise_dialog(dialog, std::move(text), DialogRequest::kYesNo,
               [this, slot, name = std::move(name)] { save_to_slot(slot, name); });
}

// Runs the load hook on the slot's file and reports the outcome. When the slot has no file or no
// hook is installed, no dialog appears and the failure cue alone is played.
void SaveLoadPage::load_slot(int slot) const {
  const std::string path = slot_file(*this, slot);
  bool ran = false;
  bool ok = false;
  bool touched = false;
  if (load_game && !path.empty()) {
    ran = true;
    ok = load_game(path, &touched);
  }
  // Depends on touched, not on ok: a load that fails halfway has already changed the world, so the
  // session must be reset then too.
  if (touched && reset_session) reset_session();
  if (ran && context != nullptr && context->dialog != nullptr)
    raise_dialog(*context->dialog, ok ? kLoadedNotice : kCorruptNotice,
                 ok ? DialogRequest::kOk : DialogRequest::kErrorOk, nullptr);
  if (context != nullptr && context->cues != nullptr) context->cues->play_cue(ok ? 0 : 1);
}

void SaveLoadPage::save_to_slot(int slot, std::string name) const {
  // Looked up before saving, because afterwards the scan by suffix could find the new file and the
  // old one's name would be lost.
  const std::string previous = slot_file(*this, slot);
  // A name with one of these characters is refused before save_game runs; a '/', for one, would
  // turn part of the name into a folder.
  const bool admitted = name.find_first_of("?\"*<>/") == std::string::npos;
  bool ok = false;
  std::string path;
  if (admitted && save_game) {
    path = named_slot_path(name, slot);
    ok = save_game(path);
  }
  // The slot keeps one file: the old one goes only once the new one is
  // written, and never when both names reach the same file.
  if (ok && !previous.empty()) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(previous, path, ec);
    // Saving "Beta" over "Alpha.03" writes "Beta.03" and then removes "Alpha.03". Saving "Alpha"
    // again writes the same file, which must stay.
    if (!same) std::filesystem::remove(previous, ec);
  }
  if (context == nullptr || context->ui == nullptr) return;
  // The selection and the typing end whether or not the save worked; a failure is told by the
  // dialog alone.
  context->ui->selected_slot = -1;
  context->ui->typing = false;
  if (!ok && context->dialog != nullptr) raise_dialog(*context->dialog, kDiskNotice, DialogRequest::kErrorOk, nullptr);
}

// Raises one of the quit panel's questions. The yes callback keeps the hook's address, not a copy,
// so the hook must still exist when the question is answered. An empty or null hook leaves yes
// with nothing to run.
void SaveLoadPage::raise_quit(int id, const char* text, const std::function<void()>* hook) const {
  if (context == nullptr || context->ui == nullptr || context->dialog == nullptr) return;
  if (context->cues != nullptr) context->cues->play_cue(0);
  // Set in the same call that opens the dialog: update_pointer() clears it on any frame that finds
  // no dialog open.
  context->ui->save_load.raised_quit = id;
  std::function<void()> yes;
  if (hook != nullptr && *hook) yes = [hook] { (*hook)(); };
  raise_dialog(*context->dialog, text != nullptr ? text : "", DialogRequest::kYesNo, std::move(yes));
}

void SaveLoadPage::draw(const PageDraw& draw, float px, float py) const {
  if (context == nullptr || context->ui == nullptr) return;
  const UiState& ui = *context->ui;
  const SaveLoadState& st = ui.save_load;
  const assets::SpriteBank* bank = controls(draw.assets);
  draw_frame_at_point(draw, plate(draw.assets), 0, pp(kBSavePlate[0]));
  const bool list = st.panel == kPanelList;
  // Tags and buttons look pressed both while their panel is open and while the press is latched,
  // so the picture changes at once although the action waits for the release.
  draw_frame_at_point(draw, bank, (list && st.list_mode == kListSave) || st.latched_press == kIdSlSaveTag ? 17 : 16,
                      pp(kBSaveTag[0]));
  // The unavailable frame comes first, matching the dead button in layout(); otherwise the lit or
  // plain frame is used.
  const int load_frame = !any_save_slot_used(*this)                                              ? 21
                         : (list && st.list_mode == kListLoad) || st.latched_press == kIdSlLoadTag ? 20
                                                                                                   : 19;
  draw_frame_at_point(draw, bank, load_frame, pp(kBLoadTag[0]));
  const auto lit = [&st](std::uint8_t panel, int id) { return st.panel == panel || st.latched_press == id; };
  draw_frame_at_point(draw, bank, lit(kPanelQuit, kIdSlQuitBtn) ? 43 : 42, pp(kBOptQuitBtn[0]));
  draw_frame_at_point(draw, bank, lit(kPanelVolume, kIdSlVolBtn) ? 41 : 40, pp(kBOptVolBtn[0]));
  draw_frame_at_point(draw, bank, lit(kPanelCd, kIdSlCdBtn) ? 58 : 57, pp(kBOptCdBtn[0]));
  const int obj_frame = is_tutorial() ? 66 : st.objectives_open != 0 || st.latched_press == kIdSlObjBtn ? 65 : 64;
  draw_frame_at_point(draw, bank, obj_frame, pp(kBOptObjBtn[0]));
  if (list) draw_slots(draw, px, py);
  if (st.panel == kPanelQuit) draw_quit_panel(draw);
  if (st.panel == kPanelVolume) draw_volume_panel(draw);
  if (st.panel == kPanelCd) draw_cd_panel(draw);
  // Drawn last so that the window lies over the plate, the buttons and any panel.
  if (st.objectives_open != 0) draw_objectives(draw);
}

void SaveLoadPage::draw_slots(const PageDraw& draw, float px, float py) const {
  const UiState& ui = *context->ui;
  const PageSpace& space = draw.space;
  const AppAssets& assets = draw.assets;
  const assets::SpriteBank* bank = controls(assets);
  const bool save_mode = ui.save_load.list_mode == kListSave;
  draw_frame_at_point(draw, bank, 26, pp(kBOptSlotBg[0]));
  const present::Font* font = loaded_text_font(assets);
  const int nudge = draw.text_nudge();
  if (font != nullptr)
    for (int s = 0; s < kSlotCount; ++s) {
      const WidgetRect name = name_column(space, s);
      const WidgetRect date = date_column(space, s);
      const bool live = save_mode ? s < 10 : slot_has_file(*this, s);
      // The chosen row keeps its colour under the pointer, and a row that can't be chosen doesn't
      // light up, by the same live rule as in layout_slots().
      const int entry = s == ui.selected_slot                                     ? kInkChosen
                        : live && (inside(name, px, py) || inside(date, px, py)) ? kInkHover
                                                                                 : kInkPlain;
      const std::uint32_t colour = ink(assets, entry);
      font->draw_scaled(draw.fb, name.x, name.y + nudge, slot_caption(*this, s), colour, space.text_scale);
      font->draw_scaled(draw.fb, date.x, date.y + nudge, slot_date(*this, s), colour, space.text_scale);
    }
  const int slot = ui.selected_slot;
  if (slot < 0) return;
  draw_frame_at_point(draw, bank, save_mode ? 27 : 15, kSlotBox);
  // The slot number is itself the frame number, so the badges must be the bank's first frames, in
  // slot order.
  draw_frame_at_point(draw, bank, slot, kSlotBadge);
  const std::uint32_t plain = ink(assets, kInkPlain);
  if (!save_mode) {
    if (font != nullptr)
      font->draw_scaled(draw.fb, point_x(space, kLoadCaption), point_y(space, kLoadCaption) + nudge,
                        slot_caption(*this, slot), plain, space.text_scale);
  } else if (font != nullptr) {
    const int tx = point_x(space, kSaveNameText);
    const int ty = point_y(space, kSaveNameText) + nudge;
    font->draw_scaled(draw.fb, tx, ty, ui.save_name, plain, space.text_scale);
    // save_name_blink() moves the blink timer on, so it needs the writable state through the
    // context and not the const reference above. It is the last test, so the timer advances only
    // while the caret can show.
    if (ui.typing && ui.book_open && ui.save_load_open && save_name_blink(*context->ui)) {
      const std::size_t n = std::min(ui.save_name.size(), ui.caret);
      const int bar = static_cast<int>(2.0f * space.text_scale);
      // The caret overlaps the end of the text before it by its own width; at the start of the
      // name it stands at the text's left edge. At a text scale of 0.4 bar is cut to 0 and the
      // caret is drawn one pixel wide.
      const int w = n == 0 ? 0 : font->width_scaled(std::string_view(ui.save_name).substr(0, n), space.text_scale) - bar;
      draw.fb.fill_rect(tx + w, ty, std::max(1, bar), font->height_scaled(space.text_scale), plain);
    }
  }
  draw_frame_at_point(draw, bank, 28, pp(kBOptAccept[0]));
  draw_frame_at_point(draw, bank, 29, pp(kBOptReject[0]));
}

void SaveLoadPage::draw_objectives(const PageDraw& draw) const {
  const PageSpace& space = draw.space;
  const bool hires = space.hires != 0;
  const LayoutPointPair& at = kBOptObjWin[0];
  const int wx = hires ? at.x8 : at.x6;
  const int wy = hires ? at.y8 : at.y6;
  const int ww = kOptObjWinW[0];
  const int wh = kOptObjWinH[0];
  const int x = space.ox + static_cast<int>(space.scale * static_cast<float>(wx));
  const int y = space.oy + static_cast<int>(space.scale * static_cast<float>(wy));
  const int w = static_cast<int>(space.scale * static_cast<float>(ww));
  const int h = static_cast<int>(space.scale * static_cast<float>(wh));
  draw.fb.blend_rect(x, y, w, h, 0xffa0c4d4u, 245);
  // The border is a little thicker in the larger art and stays at least one pixel wide at small
  // scales.
  const int thick = std::max(1, static_cast<int>(space.scale * (hires ? 2.5f : 2.0f)));
  draw.fb.frame_rect(x, y, w, h, thick, 0xff1e3a4au);
  if (!goals || context == nullptr) return;
  // The panel counts in 640 design units: the 800 art's window is brought
  // back by 4/5, rounded toward zero.
  const int gx = hires ? wx * 4 / 5 : wx;
  const int gy = hires ? wy * 4 / 5 : wy;
  const int gw = hires ? ww * 4 / 5 : ww;
  const int gh = hires ? wh * 4 / 5 : wh;
  // The last argument is a bottom limit, not a height: the window's lower edge less 14 units. The
  // width loses 8 units on each side.
  goals(*context, draw, gx + 8, gy + 6, gw - 16, gy + gh - 14);
}

std::function<bool(int, int)> frame_mask(const PageSpace& space, const AppAssets& assets, int frame,
                                         const WidgetRect& rect) {
  // The mask keeps the sprite's pointer and a copy of the rectangle, so it is valid only as long
  // as the bank stays loaded and the frame is drawn in that place.
  const assets::Sprite* s = frame_of(assets, space, controls(assets), frame);
  if (s == nullptr || s->w < 1 || s->h < 1 || rect.w < 1 || rect.h < 1) return {};
  return [s, rect](int x, int y) {
    // Tested before the division, which rounds toward zero: a point one pixel left of the
    // rectangle would otherwise come out as column 0 and hit.
    if (x < rect.x || y < rect.y) return false;
    // Maps the drawn pixel back to the sprite's own: in a 40-wide frame drawn 60 wide, 30 pixels
    // in is column 20.
    const int col = (x - rect.x) * s->w / rect.w;
    const int row = (y - rect.y) * s->h / rect.h;
    if (col >= s->w || row >= s->h) return false;
    return (s->pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(col)] >> 24) != 0;
  };
}

}  // namespace vyr::game::ui::book
