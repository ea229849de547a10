/*
 * Lays out the menu pages as a flat list of widgets and turns clicks, typing and drags on them
 * into changes of one shared MenuState. layout_for rebuilds the widgets from that state and
 * derives the clickable areas from them; a click finds its area and runs activate, which decides
 * by widget id and current page. Page changes and game starts are queued on the screen switch, so
 * they take effect at a step of the fade rather than during the click. Pages that edit values take
 * copies before they open, and Cancel and Escape both restore these through revert_page.
 */
#include "game/ui/menu/menu_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/screen_switch.h"
#include "app/settings.h"
#include "audio/audio_engine.h"
#include "audio/pcm_clip.h"
#include "game/assets/app_assets.h"
#include "game/display/display_options.h"
#include "game/frontend/game_catalogue.h"
#include "game/ui/ui_cues.h"
#include "data/tables/safe_name.h"
#include "data/tables/text_table.h"
#include "platform/input/input_frame.h"

namespace vyr::game {

// Uses the hall of fame's own packing, so the menu and the table agree on what a face number
// means.
std::int32_t MenuState::packed_face() const { return HallOfFame::pack_face(head, hair, eyes, nose, mouth); }

namespace ui {

namespace {

// A list row's id is this base plus its index in the whole list, not its place on screen. The base
// lies above the other widget ids, so activate can recognise a row with a single comparison.
constexpr std::uint32_t kRowIdBase = 100;
constexpr std::uint32_t kScrollUpId = 22;
constexpr std::uint32_t kScrollDownId = 23;
constexpr std::uint32_t kScrollBarId = 73;
constexpr int kListRows = 8;
// Equals the 22 leading characters, two dots and 20 trailing characters that row_label keeps.
// Change the two together.
constexpr std::size_t kLabelLimit = 44;
// Counted in bytes; update stores each accepted letter as one byte, so this is also the number of
// letters.
constexpr std::size_t kNameLimit = 13;
constexpr const char* kOverviewPath = "Tutorials\\Tutorial1.txt";
constexpr const char* kCreditsReel = "Video/CUT/CREDITS.SMK";

constexpr std::uint32_t kSwatchColours[4] = {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xff0196d7u};

bool is_page(const MenuState& s, MenuPage page) { return s.page == static_cast<std::int32_t>(page); }

// The pages for which page_list returns a list. The two must name the same pages, because activate
// uses this test before it scrolls or starts an entry.
bool is_list_page(const MenuState& s) {
  return is_page(s, MenuPage::kScenarios) || is_page(s, MenuPage::kLoad) || is_page(s, MenuPage::kTutorials);
}

// An install path from a script is data: an absolute path, a drive letter,
// ".." or an empty component reads as missing, so nothing outside the game
// folder is ever read.
bool install_path_ok(std::string_view path) {
  if (!data::is_safe_relative_path(path)) return false;
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  // Refuses a separator at the end or two in a row, in either style, so "a//b" and "a\" both fail
  // here.
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (separator(path[i]) && (i + 1 == path.size() || separator(path[i + 1]))) return false;
  }
  return true;
}

// The real file of an install path under the game folder, empty when the
// path is refused or missing.
std::string install_file(const AppRefs& app, std::string_view path) {
  // An empty result covers a missing game folder, a refused path and a file that can't be found.
  // Callers then skip the picture or narration.
  if (app.game_root == nullptr || !install_path_ok(path)) return {};
  return data::resolve_case_insensitive(*app.game_root, path).string();
}

std::string row_label(std::string label) {
  if (label.size() <= kLabelLimit) return label;
  // Keeps both ends, since long names often differ only at the end. A label of 50 characters
  // becomes 22 + 2 + 20 = 44.
  return label.substr(0, 22) + ".." + label.substr(label.size() - 20);
}

}  // namespace

// Fits the fixed page design into a frame of any size and centres it. The larger of the two scales
// would cut the page off, so the smaller always decides, and the rest becomes an equal margin on
// both sides.
PageSpace menu_space(int w, int h) {
  PageSpace space;
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float f = std::min(fh / 600.0f, fw / 800.0f);
  // Frames close to 800 by 600 or larger use the high resolution layout. A 640 by 480 frame gives
  // 0.8 here and takes the other branch at scale 1.
  if (f >= 0.97f) {
    float s = f;
    const int whole = static_cast<int>(f);
    // A scale less than 30 percent above a whole number drops to that number, trading size for
    // even pixels. A 1024 by 768 frame gives 1.28, which becomes 1 with margins of 112 and 84;
    // 1280 by 960 gives 1.6 and keeps it.
    if (whole >= 1 && f < static_cast<float>(whole) * 1.3f) s = static_cast<float>(whole);
    space.hires = 1;
    space.scale = s;
    // Widgets are placed on a 640 by 480 design while this page is 800 by 600, and 800 / 640 is
    // 1.25.
    space.design_scale = s * 1.25f;
    space.ox = (w - static_cast<int>(s * 800.0f)) / 2;
    space.oy = (h - static_cast<int>(s * 600.0f)) / 2;
  } else {
    const float s = std::min(fh / 480.0f, fw / 640.0f);
    space.hires = 0;
    space.scale = s;
    space.design_scale = s;
    space.ox = (w - static_cast<int>(s * 640.0f)) / 2;
    space.oy = (h - static_cast<int>(s * 480.0f)) / 2;
  }
  space.text_scale = space.design_scale;
  return space;
}

// Shared by the Cancel button and Escape, so both leave a page the same way. The main page has
// nothing behind it and leads to itself.
MenuPage MenuScreen::back_page(MenuPage page) {
  switch (page) {
    case MenuPage::kScenarios: return MenuPage::kGameOptions;
    case MenuPage::kLoad:
    case MenuPage::kHallOfFame:
    case MenuPage::kNewGame:
    case MenuPage::kTutorials: return MenuPage::kMain;
    case MenuPage::kLeaderDetails:
    case MenuPage::kGameOptions: return MenuPage::kNewGame;
    case MenuPage::kShortGame:
    case MenuPage::kAdvancedOptions: return MenuPage::kGameOptions;
    case MenuPage::kOverview: return MenuPage::kTutorials;
    case MenuPage::kMain: break;
  }
  return MenuPage::kMain;
}

// --- widget adders

void MenuScreen::add_button(std::uint32_t id, int x, int y, int w, int h, std::string text, bool enabled,
                            bool selected) {
  // The reference points into the vector and is good only until the next widget is added. The
  // other adders call this first and then adjust the entry through back().
  MenuWidget& m = menu_widgets_.emplace_back();
  m.id = id;
  const WidgetRect r = space_.map_rect(x, y, w, h);
  m.x = r.x;
  m.y = r.y;
  m.w = r.w;
  m.h = r.h;
  m.text = std::move(text);
  m.enabled = enabled;
  m.selected = selected;
  // The frame pair follows the design width, not the scaled one, so it does not change with the
  // window. Widths from 128 to 191 keep the frames a new MenuWidget starts with.
  if (w >= 192) {
    m.frame_up = 0;
    m.frame_down = 15;
  } else if (w < 128) {
    m.frame_up = 1;
    m.frame_down = 11;
  }
}

void MenuScreen::add_text_field(std::uint32_t id, int x, int y, int w, int h, std::string& name) {
  add_button(id, x, y, w, h, {});
  MenuWidget& m = menu_widgets_.back();
  m.frame_up = 9;
  m.frame_down = 12;
  m.text_field = true;
  // Points at the name in the state, so the field shows edits as they are typed. The string has to
  // outlive the widget, which holds for members of state_.
  m.bound_text = &name;
  m.selected = state_.focus == static_cast<std::int32_t>(id);
}

void MenuScreen::add_slider(std::uint32_t id, int x, int y, int w, int h, int min, int max, int value, bool enabled,
                            std::string label) {
  add_button(id, x, y, w, h, std::move(label), enabled);
  MenuWidget& m = menu_widgets_.back();
  m.frame_up = 9;
  m.frame_down = 12;
  m.slider = true;
  m.min = min;
  // The range is kept at least 1 wide, so code that divides by it has no zero to meet.
  m.max = max > min ? max : min + 1;
  m.value = std::clamp(value, m.min, m.max);
}

void MenuScreen::add_image_button(std::uint32_t id, int x, int y, int w, int h, int frame, bool enabled) {
  add_button(id, x, y, w, h, {}, enabled);
  MenuWidget& m = menu_widgets_.back();
  m.frame_up = 9;
  m.frame_down = 12;
  m.image = frame;
}

void MenuScreen::add_toggle(std::uint32_t id, int y, bool on, bool enabled) {
  // On and off are two different pictures of the same button; the state itself isn't kept in the
  // widget.
  add_image_button(id, 208, y, 32, 32, on ? 13 : 14, enabled);
}

void MenuScreen::add_flags(int x, int y, int set) {
  const std::vector<assets::Sprite>* bank =
      app_.assets != nullptr && app_.assets->menu_flags ? &*app_.assets->menu_flags : nullptr;
  // Each colour has two frames and each set eight, which is four colours times two. Colour 3 in
  // set 1 starts at 14 and uses frames 14 and 15.
  const int first = 2 * state_.colour + 8 * set;
  for (int k = 0; k < 2; ++k) {
    const int frame = first + k;
    // A missing bank or a bank that is too short leaves the flag out instead of reading past the
    // end.
    if (bank == nullptr || frame < 0 || frame >= static_cast<int>(bank->size())) continue;
    const assets::Sprite& sprite = (*bank)[static_cast<std::size_t>(frame)];
    if (sprite.w <= 0 || sprite.h <= 0) continue;
    add_image_button(43, x + 112 * k, y, sprite.w, sprite.h, frame);
    // Both flags share one id, which is harmless because a display-only widget gets no clickable
    // area.
    menu_widgets_.back().display_only = true;
    menu_widgets_.back().image_set = 1;
  }
}

// Adds at most eight rows, starting at the scroll position, and the scroll widgets only when the
// list is longer than that. With check_invalid set, entries known to be bad saves are shown but
// cannot be clicked.
void MenuScreen::add_entry_list(const std::vector<std::string>& keys, bool check_invalid) {
  const int size = static_cast<int>(keys.size());
  for (int i = 0; i < kListRows; ++i) {
    const int index = state_.scroll + i;
    if (index < 0 || index >= size) break;
    const std::string& key = keys[static_cast<std::size_t>(index)];
    const bool invalid = check_invalid && catalogue_.invalid_saves.count(key) != 0;
    add_button(kRowIdBase + static_cast<std::uint32_t>(index), 64, 42 + 16 * i, 376, 15,
               row_label(catalogue_.entry_label(key)), !invalid);
    menu_widgets_.back().list_row = true;
  }
  if (size <= kListRows) return;
  add_button(kScrollUpId, 444, 42, 16, 15, {});
  menu_widgets_.back().scroll_kind = -1;
  add_button(kScrollDownId, 444, 155, 16, 15, {});
  menu_widgets_.back().scroll_kind = 1;
  add_button(kScrollBarId, 444, 57, 16, 98, {});
  MenuWidget& bar = menu_widgets_.back();
  bar.scroll_kind = 2;
  bar.min = 0;
  // The largest scroll position that still fills all eight rows: a list of 20 entries scrolls from
  // 0 to 12.
  bar.max = size - kListRows;
  bar.value = std::clamp(state_.scroll, 0, bar.max);
  bar.page_rows = kListRows;
}

// --- layout

const std::vector<std::string>* MenuScreen::page_list() const {
  // Returns the catalogue's own list, not a copy, so a later refresh of the catalogue shows
  // through. Pages without a list return null.
  if (is_page(state_, MenuPage::kScenarios)) return &catalogue_.scenarios;
  if (is_page(state_, MenuPage::kLoad)) return &catalogue_.load_list;
  if (is_page(state_, MenuPage::kTutorials)) return &catalogue_.tutorials;
  return nullptr;
}

void MenuScreen::layout(const FrameContext& ctx) {
  if (ctx.frame == nullptr) return;
  layout_for(ctx.frame->width, ctx.frame->height);
}

// Rebuilds everything from the state on each call, so no widget carries a value of its own from
// one layout to the next. The frame size and page space must be set first, because the adders map
// their rectangles through space_.
void MenuScreen::layout_for(int w, int h) {
  frame_w_ = w;
  frame_h_ = h;
  space_ = menu_space(w, h);
  menu_widgets_.clear();
  MenuState& s = state_;
  // The list can shrink while a selection stands, so the index is checked against the present size
  // every time.
  const auto selection_names_entry = [&] {
    const std::vector<std::string>* list = page_list();
    return list != nullptr && s.selection >= 0 && s.selection < static_cast<std::int32_t>(list->size());
  };
  switch (static_cast<MenuPage>(s.page)) {
    case MenuPage::kMain: {
      // A game in memory is enough to continue, as is a save of either kind. The action of this
      // button makes the same distinction: it resumes a loaded game and otherwise calls
      // on_continue.
      const bool can_continue =
          (game_loaded_ != nullptr && *game_loaded_) || catalogue_.has_own_save || !catalogue_.original_saves.empty();
      const struct {
        const char* text;
        bool enabled;
      } rows[8] = {{"New Game", true},
                   {"Continue Previous Game", can_continue},
                   {"Load Game", !catalogue_.load_list.empty()},
                   {"Multiplayer Game", false},
                   {"Tutorial", !catalogue_.tutorials.empty()},
                   {"Hall of Fame", true},
                   {"Credits", true},
                   {"Quit", true}};
      for (int i = 0; i < 8; ++i) {
        // Ids run from 1 to 8 in row order. Some of these numbers mean other buttons on the game
        // options page, which is why activate also tests the page.
        add_button(static_cast<std::uint32_t>(i + 1), 224, 87 + 40 * i, 192, 24, rows[i].text, rows[i].enabled);
      }
      break;
    }
    case MenuPage::kScenarios:
    case MenuPage::kLoad: {
      const bool load = is_page(s, MenuPage::kLoad);
      add_entry_list(*page_list(), true);
      bool can_load = selection_names_entry();
      if (can_load && load) {
        const std::string& key = catalogue_.load_list[static_cast<std::size_t>(s.selection)];
        // A key with the save prefix needs a summary that reads well; other keys on this page need
        // just a valid selection.
        if (key.starts_with(kSavePrefix)) can_load = catalogue_.original_summary(key).ok;
      }
      add_button(20, 64, 440, 128, 24, load ? "Load Game" : "Load Scenario", can_load);
      add_button(21, 448, 440, 128, 24, "Cancel");
      break;
    }
    case MenuPage::kHallOfFame:
      if (s.hof_confirm) {
        add_button(65, 184, 440, 128, 24, "Yes");
        add_button(66, 328, 440, 128, 24, "No");
      } else {
        add_button(63, 48, 440, 128, 24, s.hof_view == 0 ? "Next Best" : "Top Ostrevane");
        // Disabled while the table still holds its default entries, as there is then nothing to
        // clear.
        add_button(64, 256, 440, 128, 24, "Clear", !HallOfFame::all_default(hall_of_fame_));
        add_button(21, 464, 440, 128, 24, "Exit");
      }
      break;
    case MenuPage::kNewGame:
      add_flags(240, 40, 1);
      add_button(24, 256, 144, 128, 24, "Change Details");
      add_button(25, 256, 336, 128, 24, "Game Options");
      add_button(20, 64, 440, 128, 24, "Start Game");
      add_button(21, 448, 440, 128, 24, "Cancel");
      break;
    case MenuPage::kLeaderDetails:
      add_image_button(60, 272, 100, 96, 32, s.female ? 4 : 3);
      add_image_button(61, 272, 132, 32, 32, 5);
      add_image_button(62, 336, 132, 32, 32, 6);
      add_image_button(41, 272, 164, 32, 32, 5);
      add_image_button(42, 336, 164, 32, 32, 6);
      add_image_button(43, 304, 132, 32, 32, 8);
      menu_widgets_.back().display_only = true;
      add_image_button(43, 304, 164, 32, 31, 7);
      menu_widgets_.back().display_only = true;
      add_flags(240, 28, 0);
      add_text_field(26, 240, 228, 160, 18, s.first_name);
      add_text_field(27, 240, 268, 160, 18, s.nickname);
      add_text_field(28, 240, 310, 160, 18, s.last_name);
      for (int i = 0; i < 4; ++i) {
        // The four ids follow the colour numbers, so activate gets the colour back by subtracting
        // 29.
        add_button(static_cast<std::uint32_t>(29 + i), 256 + 32 * i, 365, 32, 32, {}, true, i == s.colour);
        MenuWidget& m = menu_widgets_.back();
        m.frame_up = 9;
        m.frame_down = 12;
        m.swatch = true;
        m.swatch_colour = kSwatchColours[i];
      }
      add_button(20, 64, 416, 128, 24, "OK");
      add_button(21, 448, 416, 128, 24, "Cancel");
      break;
    case MenuPage::kGameOptions: {
      add_button(1, 64, 46, 128, 24, "Normal", s.game_type != 0);
      add_button(2, 256, 46, 128, 24, "Scenarios", true, s.game_type == 0);
      add_button(3, 448, 46, 128, 24, "Short Game", true, s.game_type != 0);
      // The size arrows are disabled in fullscreen, where a window size does not apply.
      add_button(70, 66, 240, 24, 16, "<", !display_.fullscreen);
      add_button(71, 238, 240, 24, 16, ">", !display_.fullscreen);
      add_button(72, 270, 240, 104, 16, "Fullscreen", true, display_.fullscreen);
      const char* economy[3] = {"Weak", "Normal", "Strong"};
      for (int i = 0; i < 3; ++i) {
        add_button(static_cast<std::uint32_t>(33 + i), 66 + 68 * i, 282, 64, 16, economy[i], true, s.economy == i);
      }
      const char* opponents[4] = {"Passive", "Normal", "Aggressive", "Random"};
      for (int i = 0; i < 4; ++i) {
        add_button(static_cast<std::uint32_t>(36 + i), 32 + 68 * i, 324, 64, 16, opponents[i], true,
                   s.opponents == i);
      }
      // The money slider counts in hundreds, so $6000 sits at 60 on a scale from 30 to 100.
      // slider_from_x multiplies by 100 again on the way back.
      add_slider(44, 390, 240, 128, 16, 30, 100, s.money / 100, true, "$" + std::to_string(s.money));
      add_slider(45, 390, 282, 128, 16, 6, 10, s.hoods, true, std::to_string(s.hoods));
      add_slider(46, 390, 324, 128, 16, 1, 10, s.territory, true, std::to_string(s.territory));
      add_button(40, 256, 356, 128, 24, "Restore Defaults");
      add_button(20, 64, 440, 128, 24, "OK");
      add_button(25, 256, 440, 128, 24, "Advanced Options");
      add_button(21, 448, 440, 128, 24, "Cancel");
      break;
    }
    case MenuPage::kShortGame:
      // The game types run against the ids: 47 is type 3, 48 is type 2 and 49 is type 1. Only the
      // slider of the chosen goal can be moved.
      add_button(47, 256, 62, 128, 24, "Power", s.game_type != 3, s.game_type == 3);
      add_button(48, 256, 169, 128, 24, "Wealth", s.game_type != 2, s.game_type == 2);
      add_button(49, 256, 276, 128, 24, "Territory", s.game_type != 1, s.game_type == 1);
      add_slider(50, 156, 94, 256, 16, 20, 100, s.goal_power, s.game_type == 3, std::to_string(s.goal_power));
      add_slider(51, 156, 201, 256, 16, 1000, 5000, s.goal_wealth / 100, s.game_type == 2,
                 "$" + std::to_string(s.goal_wealth));
      add_slider(52, 156, 308, 256, 16, 100, 500, s.goal_territory, s.game_type == 1,
                 std::to_string(s.goal_territory));
      add_button(20, 64, 440, 128, 24, "OK");
      add_button(21, 448, 440, 128, 24, "Cancel");
      break;
    case MenuPage::kAdvancedOptions:
      add_toggle(53, 71, s.sound);
      add_toggle(54, 127, s.cd);
      add_toggle(55, 183, s.vsync);
      add_toggle(56, 239, true, false);
      add_toggle(57, 295, s.mouse_reversal);
      add_button(20, 64, 440, 128, 24, "OK");
      add_button(40, 256, 440, 128, 24, "Restore Defaults");
      add_button(21, 448, 440, 128, 24, "Cancel");
      break;
    case MenuPage::kTutorials:
      add_entry_list(catalogue_.tutorials, false);
      add_button(20, 64, 440, 128, 24, "Load Tutorial", selection_names_entry());
      add_button(67, 256, 440, 128, 24, "Overview");
      add_button(21, 448, 440, 128, 24, "Cancel");
      break;
    case MenuPage::kOverview:
      if (s.overview_controls) {
        // The first step has no way back, so this button appears from the second step on. All
        // three wait for overview_controls, which tick sets when the narration has ended.
        if (s.overview_step > 0) add_button(68, 64, 440, 130, 24, "Previous");
        add_button(21, 256, 440, 130, 24, "Cancel");
        add_button(69, 448, 440, 130, 24, "Next");
      }
      break;
  }
  // Has to come last, since the areas are derived from the finished widget list.
  rebuild_clickables();
}

void MenuScreen::rebuild_clickables() {
  widgets_.clear();
  for (std::size_t i = 0; i < menu_widgets_.size(); ++i) {
    MenuWidget& m = menu_widgets_[i];
    // Disabled and display-only widgets get no area, so a click on them counts as a click on
    // nothing.
    if (!m.enabled || m.display_only) continue;
    const auto position = static_cast<std::int32_t>(widgets_.size());
    m.widget_index = position;
    // The action holds the widget's index and not a pointer, because a layout clears and refills
    // the vector. An index belongs to this one layout, and the areas are rebuilt with every layout
    // to match.
    widgets_.add(static_cast<std::int32_t>(m.id), {m.x, m.y, m.w, m.h},
                 [this, i] {
                   // A copy: the action may lay the page out again.
                   const MenuWidget widget = menu_widgets_[i];
                   activate(widget, last_click_x_);
                 },
                 position);
  }
}

// --- pointer

int MenuScreen::hover(const FrameContext& /*ctx*/, float x, float y) {
  for (Widget& w : widgets_.widgets()) {
    // A widget with a hit mask lights up only where the mask agrees; one without uses its whole
    // rectangle.
    w.hot = rect_contains(x, y, w.rect.x, w.rect.y, w.rect.w, w.rect.h) && (!w.hit_mask || w.hit_mask(
                                                                                              static_cast<int>(x),
                                                                                              static_cast<int>(y)));
  }
  return -1;
}

bool MenuScreen::click(const FrameContext& /*ctx*/, float x, float y) {
  // Kept before the action runs, because the stored action passes last_click_x_ to activate and
  // scrolling reads last_click_y_.
  last_click_x_ = x;
  last_click_y_ = y;
  Widget* hit = widgets_.hit(x, y);
  if (hit == nullptr) {
    // A click beside every widget also ends the typing into a name field.
    state_.focus = 0;
    return false;
  }
  // The action may rebuild the list; run a copy.
  const std::function<void()> action = hit->on_click;
  if (action) action();
  cues_.play_cue(0);
  return true;
}

// --- pages

void MenuScreen::to_page(MenuPage page) {
  // Only queued here; state_.page keeps the old page until the fade step runs set_page. Code after
  // this call must not expect the new page.
  switch_.queue(kFadeStepStart, [this, page] { set_page(page); });
}

// Clears what belongs to one visit of a page, so a selection, scroll position or drag cannot carry
// over to a page where the same index means something else. The edited values themselves are left
// alone.
void MenuScreen::set_page(MenuPage page) {
  MenuState& s = state_;
  s.page = static_cast<std::int32_t>(page);
  s.scroll = 0;
  s.focus = 0;
  s.drag_id = 0;
  s.hof_view = 0;
  s.hof_confirm = false;
  s.selection = -1;
  // These two pages show the leader, so the face and the colour are read afresh from the store.
  if (page == MenuPage::kNewGame || page == MenuPage::kLeaderDetails) {
    load_portrait_settings();
    remember_head();
    load_colour();
  }
}

bool MenuScreen::load_overview() {
  // The script is read once and then kept for the life of the screen.
  if (overview_) return overview_->ok;
  const std::string file = install_file(app_, kOverviewPath);
  data::TutorialScript script;
  if (!file.empty() && app_.game_root != nullptr) {
    const data::FileBytes bytes = data::read_file_bytes(*app_.game_root, kOverviewPath);
    if (bytes.status == data::kRead) {
      script = data::load_tutorial_script(
          std::string_view(reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size()));
    }
  }
  // Nothing is kept after a failure, so the file can appear later and still be found.
  if (!script.ok || script.pages.empty()) return false;  // tried again the next time
  overview_ = std::move(script);
  return true;
}

void MenuScreen::set_overview_step(int step) {
  if (!overview_ || overview_->pages.empty()) return;
  const int count = static_cast<int>(overview_->pages.size());
  // Callers may pass a step beyond either end; it is held to the first or last page.
  step = std::clamp(step, 0, count - 1);
  state_.overview_step = step;
  // Hides the buttons until tick finds that no speech is playing. A page without narration gets
  // them back at the next tick.
  state_.overview_controls = false;
  const data::TutorialPage& page = overview_->pages[static_cast<std::size_t>(step)];
  // The picture is loaded only when the step changes. It is dropped first, so a page whose picture
  // is missing shows none instead of the previous one.
  if (step != overview_loaded_step_) {
    overview_picture_.reset();
    const std::string picture = install_file(app_, page.picture);
    if (!picture.empty()) {
      if (std::optional<assets::BmpImage> bmp = assets::load_bmp(picture)) overview_picture_ = std::move(bmp);
    }
    overview_loaded_step_ = step;
  }
  // The old narration must end before the new one, and also when the new page has none.
  audio_.stop_speech();
  if (!page.narration.empty()) {
    const std::string narration = install_file(app_, page.narration);
    if (!narration.empty()) {
      const PcmClip clip = load_wav(narration);
      if (!clip.empty()) audio_.play_speech(clip);
    }
  }
}

// --- actions

void MenuScreen::scroll_by(const MenuWidget& widget, float y) {
  const std::vector<std::string>* list = page_list();
  if (list == nullptr) return;
  MenuState& s = state_;
  // Zero for lists that fit on screen, so the clamps below always have a valid range.
  const int max = std::max(0, static_cast<int>(list->size()) - kListRows);
  if (widget.scroll_kind == -1) {
    s.scroll = std::clamp(s.scroll - 1, 0, max);
  } else if (widget.scroll_kind == 1) {
    s.scroll = std::clamp(s.scroll + 1, 0, max);
  } else if (widget.scroll_kind == 2) {
    // A click above the thumb goes back by eight rows and one below goes on by eight. On the thumb
    // itself it starts a drag.
    const Thumb thumb = scrollbar_thumb(widget);
    if (y < static_cast<float>(thumb.top)) {
      s.scroll = std::max(0, s.scroll - kListRows);
    } else if (y >= static_cast<float>(thumb.top + thumb.height)) {
      s.scroll = std::min(max, s.scroll + kListRows);
    } else {
      s.drag_id = static_cast<std::int32_t>(kScrollBarId);
      // Remembers where on the thumb it was taken, so it doesn't jump to put its top under the
      // pointer when the drag begins.
      s.drag_offset = y - static_cast<float>(thumb.top);
    }
  }
}

MenuScreen::Thumb MenuScreen::scrollbar_thumb(const MenuWidget& bar) const {
  const int track = bar.h;
  const int max = bar.max;
  const int rows = bar.page_rows;
  // The thumb takes the share of the track that the visible rows have in the list. With 20 entries
  // and a track of 98 this is 8 * 98 / 20 = 39.
  int height = rows * track / std::max(1, max + rows);
  // Keeps the thumb large enough to grab in a long list, and the next line keeps it from
  // outgrowing the track.
  height = std::max(height, bar.w / 2 < 5 ? 4 : bar.w / 2);
  height = std::min(height, track);
  Thumb thumb;
  thumb.height = height;
  thumb.top = bar.y;
  // Only the free part of the track is shared out, so the thumb ends flush at the bottom. With 59
  // free and scroll 6 of 12, it sits 29 below the top. The test also avoids a division by zero
  // when nothing scrolls.
  if (max >= 1) thumb.top += (track - height) * std::clamp(state_.scroll, 0, max) / max;
  return thumb;
}

void MenuScreen::set_caret_from_click(const MenuWidget& widget, float x) {
  state_.caret = 0;
  const present::Font* font = app_.assets != nullptr && app_.assets->text_font ? &*app_.assets->text_font : nullptr;
  if (font == nullptr || widget.bound_text == nullptr) return;
  const std::string& name = *widget.bound_text;
  // The text begins 4 pixels inside the field.
  const float offset = x - static_cast<float>(widget.x + 4);
  float best = std::abs(offset);
  // Measures every prefix of the name and puts the caret at the one whose end is nearest to the
  // click. On a tie the later position wins, because of the <= below.
  for (std::size_t i = 1; i <= name.size(); ++i) {
    const float d = std::abs(static_cast<float>(font->width_scaled(name.substr(0, i), space_.design_scale)) - offset);
    if (d <= best) {
      best = d;
      state_.caret = static_cast<std::int32_t>(i);
    }
  }
}

// Tests run from top to bottom and the first match returns. Ids used on several pages are told
// apart by the page, so a new button needs either an id of its own or a page test placed before
// any broader match.
void MenuScreen::activate(const MenuWidget& widget, float x) {
  MenuState& s = state_;
  const std::uint32_t id = widget.id;
  const auto page = static_cast<MenuPage>(s.page);
  const auto through_fade = [this](std::function<void()> fn) { switch_.queue(kFadeStepStart, std::move(fn)); };
  const auto start_key = [this, through_fade](const std::string& key) {
    through_fade([this, key] {
      if (on_start) on_start(key);
    });
  };
  // Read at the click and captured by value, so the queued continue action goes by the state the
  // player saw.
  const bool loaded = game_loaded_ != nullptr && *game_loaded_;

  if (id == 8) {
    through_fade([this] {
      if (on_quit) on_quit();
    });
    return;
  }
  if (id == 1 && page == MenuPage::kMain) return to_page(MenuPage::kNewGame);
  if (id == 1 && page == MenuPage::kGameOptions) return set_game_type(0);
  if (id == 2 && page == MenuPage::kMain) {
    through_fade([this, loaded] {
      if (loaded) {
        if (on_resume) on_resume(false);
      } else if (on_continue) {
        on_continue();
      }
    });
    return;
  }
  if (id == 2 && page == MenuPage::kGameOptions) return to_page(MenuPage::kScenarios);
  if (id == 3 && page == MenuPage::kMain) {
    // Refreshes the player's saves before the list is shown, so saves made since the last visit
    // appear.
    catalogue_.list_own_saves();
    return to_page(MenuPage::kLoad);
  }
  if (id == 3 && page == MenuPage::kGameOptions) {
    // The copy is taken at the click, before the page opens and anything on it can change.
    copy_short_game();
    return to_page(MenuPage::kShortGame);
  }
  if (id == 5 && page == MenuPage::kMain) return to_page(MenuPage::kTutorials);
  if (id == 6) return to_page(MenuPage::kHallOfFame);
  if (id == 7 && page == MenuPage::kMain) {
    through_fade([this] {
      // A handler that reports failure gives a sound cue; with no handler set, nothing happens.
      if (on_play_reel && !on_play_reel(kCreditsReel)) cues_.play_cue(1);
    });
    return;
  }
  if (id == 24) {
    copy_leader_details();
    return to_page(MenuPage::kLeaderDetails);
  }
  if (id == 25 && page == MenuPage::kNewGame) {
    copy_game_options();
    return to_page(MenuPage::kGameOptions);
  }
  if (id == 25 && page == MenuPage::kGameOptions) {
    copy_advanced_options();
    return to_page(MenuPage::kAdvancedOptions);
  }
  // Turns the ids 47, 48 and 49 into game types 3, 2 and 1.
  if (id >= 47 && id <= 49) return set_game_type(static_cast<int>(50 - id));
  if (id == 53 || id == 54 || id == 55 || id == 57) return toggle_option(id);
  if (id == 67 && page == MenuPage::kTutorials) {
    // Loaded before the fade is queued, so a failure leaves the player on the tutorial list with a
    // notice.
    if (load_overview()) {
      through_fade([this] {
        MenuState& st = state_;
        st.page = static_cast<std::int32_t>(MenuPage::kOverview);
        st.scroll = 0;
        st.focus = 0;
        st.drag_id = 0;
        st.hof_view = 0;
        st.hof_confirm = false;
        st.selection = -1;
        // Runs inside the same fade step as the page change, so the narration does not start while
        // the list is still showing. The step also resets the state's overview controls.
        set_overview_step(0);
      });
    } else {
      s.set_notice(std::string("OVERVIEW UNAVAILABLE - ") + kOverviewPath);
      cues_.play_cue(1);
    }
    return;
  }
  if (id == 68 && page == MenuPage::kOverview) {
    // Turning a page stays on the same menu page, so it happens at once and is followed by a fade
    // in alone.
    set_overview_step(s.overview_step - 1);
    switch_.fade.start_fade_in(5, 0);
    return;
  }
  if (id == 69 && page == MenuPage::kOverview) {
    // Next on the last step leaves the overview. The speech is stopped here because this way out
    // does not pass through revert_page.
    if (overview_ && s.overview_step + 1 >= static_cast<int>(overview_->pages.size())) {
      audio_.stop_speech();
      return to_page(MenuPage::kTutorials);
    }
    set_overview_step(s.overview_step + 1);
    switch_.fade.start_fade_in(5, 0);
    return;
  }
  if (id == 63) {
    through_fade([this] { state_.hof_view = state_.hof_view == 0 ? 1 : 0; });
    return;
  }
  if (id == 64) {
    s.hof_confirm = true;
    return;
  }
  if (id == 65) {
    // A missing handler and a failed reset both give the failure cue, and the question closes in
    // either case.
    if (!on_reset_hall_of_fame || !on_reset_hall_of_fame()) cues_.play_cue(1);
    s.hof_confirm = false;
    return;
  }
  if (id == 66) {
    s.hof_confirm = false;
    return;
  }
  if (widget.slider) {
    // A press moves the slider at once and then starts a drag. The value reaches the store when
    // update sees the button released, so a simple click is stored too.
    slider_from_x(widget, x);
    s.drag_id = static_cast<std::int32_t>(id);
    return;
  }
  if (id >= 26 && id <= 28) {
    s.focus = static_cast<std::int32_t>(id);
    set_caret_from_click(widget, x);
    s.clock = 0.0;
    return;
  }
  if (id >= 29 && id <= 32) return set_colour(static_cast<int>(id - 29));
  if (id == 41) return step_face_style(false);
  if (id == 42) return step_face_style(true);
  if (id == 60) return toggle_gender();
  if (id == 61) return step_head(false);
  if (id == 62) return step_head(true);
  if (id == 70) return step_window_size(false);
  if (id == 71) return step_window_size(true);
  if (id == 72) return set_window_mode(!display_.fullscreen);
  if (id >= 33 && id <= 35) return set_economy(static_cast<int>(id - 33));
  if (id >= 36 && id <= 39) return set_opponents(static_cast<int>(id - 36));
  if (id == 40) {
    if (page == MenuPage::kAdvancedOptions) return restore_advanced_defaults();
    return restore_game_defaults();
  }
  if (id == 21) {
    // Must come before the page change is queued, since it looks at the current page to know what
    // to put back.
    revert_page();
    return to_page(back_page(page));
  }
  const bool list_page = is_list_page(s);
  if ((id == kScrollUpId || id == kScrollDownId || id == kScrollBarId) && list_page) {
    // Uses the stored click height, because activate is only handed the horizontal position.
    return scroll_by(widget, last_click_y_);
  }
  if (id == 20) {
    switch (page) {
      case MenuPage::kNewGame: return start_key(std::string(kNewPrefix) + "random");
      case MenuPage::kLeaderDetails:
      case MenuPage::kGameOptions: return to_page(MenuPage::kNewGame);
      case MenuPage::kShortGame:
      case MenuPage::kAdvancedOptions: return to_page(MenuPage::kGameOptions);
      // The list pages fall through to the code below, where the same button starts the selected
      // entry.
      default: break;
    }
  }
  const std::vector<std::string>* list = page_list();
  if (list == nullptr) return;
  const auto startable = [&](const std::string& key) {
    // A save with the prefix on the load page must have a readable summary; everything else may
    // start. It is checked here again because a row can be clicked without going through the
    // button.
    return page != MenuPage::kLoad || !key.starts_with(kSavePrefix) || catalogue_.original_summary(key).ok;
  };
  if (id == 20 && list_page) {
    if (s.selection < 0 || s.selection >= static_cast<std::int32_t>(list->size())) return;
    const std::string& key = (*list)[static_cast<std::size_t>(s.selection)];
    if (startable(key)) start_key(key);
    return;
  }
  if (id >= kRowIdBase && list_page) {
    const auto index = static_cast<std::int32_t>(id - kRowIdBase);
    if (index >= static_cast<std::int32_t>(list->size())) return;
    // The first click on a row selects it, and another click on the same row starts it.
    if (index != s.selection) {
      s.selection = index;
      return;
    }
    const std::string& key = (*list)[static_cast<std::size_t>(index)];
    if (startable(key)) start_key(key);
  }
}

// --- frame steps

void MenuScreen::update(const FrameContext& ctx, const platform::InputFrame& input) {
  // Escape, typing, drag and click are handled in this order. A click comes last, so a drag it
  // starts is first followed in the next frame.
  MenuState& s = state_;
  // 1. Escape.
  if (input.escape) {
    if (is_page(s, MenuPage::kMain)) {
      // On the main page Escape goes back to a loaded game and does nothing without one.
      if (game_loaded_ != nullptr && *game_loaded_) {
        switch_.queue(kFadeStepStart, [this] {
          if (on_resume) on_resume(true);
        });
      }
    } else {
      revert_page();
      to_page(back_page(static_cast<MenuPage>(s.page)));
    }
  }
  // 2. Typing into a name field.
  if (s.focus >= 26 && s.focus <= 28) {
    std::string& name = s.focus == 26 ? s.first_name : s.focus == 27 ? s.nickname : s.last_name;
    const std::string before = name;
    // The name may have become shorter since the caret was set, for example when the leader was
    // reloaded, and an insert past the end would be invalid.
    s.caret = std::clamp(s.caret, 0, static_cast<std::int32_t>(name.size()));
    const std::string& text = input.text;
    for (std::size_t i = 0; i < text.size();) {
      const auto b = static_cast<unsigned char>(text[i]);
      int ch = -1;
      if (b < 128) {
        ch = b;
        i += 1;
      } else {
        // The lead byte tells how long the sequence is, and the whole of it is skipped even if the
        // letter cannot be used. Otherwise its later bytes would be looked at one by one.
        std::size_t len = 1;
        if ((b & 0xE0) == 0xC0) {
          len = 2;
        } else if ((b & 0xF0) == 0xE0) {
          len = 3;
        } else if ((b & 0xF8) == 0xF0) {
          len = 4;
        }
        // Names hold one byte per letter, so only the two-byte sequences led by 195 are turned
        // into codes 192 to 255. For é, the bytes 195 and 169 give 169 | 0xC0 = 233. Anything else
        // leaves ch at -1 and is dropped.
        if (len == 2 && b == 195 && i + 1 < text.size()) ch = static_cast<unsigned char>(text[i + 1]) | 0xC0;
        i += len;
      }
      const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= 192 && ch <= 255);
      // The first name takes no spaces; the nickname and last name do.
      const bool space = ch == ' ' && s.focus != 26;
      if ((letter || space) && name.size() < kNameLimit) {
        name.insert(name.begin() + s.caret, static_cast<char>(ch));
        ++s.caret;
      }
    }
    if (input.backspace && s.caret > 0) {
      name.erase(name.begin() + (s.caret - 1));
      --s.caret;
    }
    for (const std::uint8_t key : input.keys) {
      switch (static_cast<platform::Key>(key)) {
        case platform::Key::kLeft: s.caret = std::max(0, s.caret - 1); break;
        case platform::Key::kRight: s.caret = std::min(static_cast<std::int32_t>(name.size()), s.caret + 1); break;
        case platform::Key::kHome: s.caret = 0; break;
        case platform::Key::kEnd: s.caret = static_cast<std::int32_t>(name.size()); break;
        default: break;
      }
      s.clock = 0.0;
    }
    // Compared with the name from the start of the frame, so the store is written only when the
    // text really differs, and caret moves alone write nothing.
    if (name != before) {
      s.clock = 0.0;
      if (app_.settings != nullptr) {
        const char* key = s.focus == 26 ? "DEFAULT_FIRSTNAME" : s.focus == 27 ? "DEFAULT_NICKNAME" : "DEFAULT_SECONDNAME";
        app_.settings->set_string(key, name);
      }
    }
    if (input.enter) s.focus = 0;
  }
  // 3. A drag.
  if (s.drag_id != 0) {
    // Letting go ends the drag wherever the pointer is by then. A slider's value is stored at this
    // moment.
    if (!input.left_held) {
      commit_slider(static_cast<std::uint32_t>(s.drag_id));
      s.drag_id = 0;
    } else {
      for (const MenuWidget& m : menu_widgets_) {
        // The widget is looked up by id each frame, because a layout may have replaced the list
        // since the drag began.
        if (m.id != static_cast<std::uint32_t>(s.drag_id)) continue;
        if (m.slider) {
          slider_from_x(m, input.mouse_x);
        } else if (m.scroll_kind == 2) {
          const Thumb thumb = scrollbar_thumb(m);
          // With the thumb as long as the track there is no room to move and the division below
          // would be by zero.
          if (m.h > thumb.height && m.max > 0) {
            // The reverse of scrollbar_thumb: a thumb 29 below the top, with 59 free and a maximum
            // of 12, gives 5.9 and rounds to 6. The clamp holds a pointer dragged beyond the
            // track.
            const float f = (input.mouse_y - s.drag_offset - static_cast<float>(m.y)) /
                            static_cast<float>(m.h - thumb.height) * static_cast<float>(m.max);
            s.scroll = std::clamp(static_cast<int>(std::lround(f)), 0, m.max);
          }
        }
        break;
      }
    }
  }
  // 4. The frame's click.
  if (input.left_click) click(ctx, input.click_x, input.click_y);
}

void MenuScreen::tick(double dt) {
  MenuState& s = state_;
  s.clock += dt;
  // Counts a notice's remaining time down and stops at zero.
  s.notice_time = std::max(0.0, s.notice_time - dt);
  // Speech that ended, never started or could not be loaded all look the same here, so the buttons
  // always come back.
  if (is_page(s, MenuPage::kOverview) && !s.overview_controls && !audio_.speech_playing()) s.overview_controls = true;
}

void MenuScreen::apply_start_options(const MenuStartOptions& options) {
  MenuState& s = state_;
  // Page 0 and negative values mean that an option was not given. The fields are set directly, not
  // through set_page, which would clear the selection and view chosen here.
  if (options.page != 0) s.page = options.page;
  if (options.selection >= 0) s.selection = options.selection;
  if (options.hof_view >= 0) s.hof_view = options.hof_view;
  if (s.page == static_cast<std::int32_t>(MenuPage::kOverview)) {
    if (load_overview()) set_overview_step(std::max(0, options.overview_step));
    // Shows the buttons straight away, even while narration plays or when the script could not be
    // loaded, so Cancel is there to leave the page.
    s.overview_controls = true;
  }
}

}  // namespace ui
}  // namespace vyr::game
