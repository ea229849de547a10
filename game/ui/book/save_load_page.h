#pragma once
// The book's save/load overlay: the left page of kind 13. One plate over the
// whole spread with the twelve save slots in a save and a load mode, the
// quit, volume and CD music panels, the objectives window, the book's index
// tabs and two page-corner hot spots. Its buttons latch on press and act on
// release over the same button; everything it remembers lives in the
// UiState so the book's keys reach it.
#include <functional>
#include <string>
#include <string_view>

#include "audio/soundtrack.h"
#include "game/ui/ui_state.h"

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {
struct PageSpace;
struct PageDraw;
struct WidgetRect;
class WidgetList;
}  // namespace vyr::game::ui

namespace vyr::game::ui::book {

struct BookContext;

// Widget ids of the overlay.
inline constexpr int kIdSlSaveTag = 100;
inline constexpr int kIdSlLoadTag = 101;
inline constexpr int kIdSlAccept = 103;
inline constexpr int kIdSlReject = 104;
inline constexpr int kIdSlQuitBtn = 105;
inline constexpr int kIdSlQuitGame = 106;
inline constexpr int kIdSlNewCity = 107;
inline constexpr int kIdSlRestart = 108;
inline constexpr int kIdSlSlotRow0 = 109;
inline constexpr int kIdSlVolBtn = 124;
inline constexpr int kIdSlMuteSfx = 125;
inline constexpr int kIdSlMuteCd = 126;
inline constexpr int kIdSlCdBtn = 127;
inline constexpr int kIdSlRandom = 128;
inline constexpr int kIdSlCont = 129;
inline constexpr int kIdSlRepeat = 130;
inline constexpr int kIdSlGameAmb = 131;
inline constexpr int kIdSlIfaceAmb = 132;
inline constexpr int kIdSlSfxKnob = 133;
inline constexpr int kIdSlCdKnob = 134;
inline constexpr int kIdSlTrack0 = 135;
inline constexpr int kIdSlTest = 139;
inline constexpr int kIdSlObjBtn = 140;
inline constexpr int kIdSlCornerBot = 400;
inline constexpr int kIdSlCornerTop = 438;
inline constexpr int kIdSlTab0 = 700;
inline constexpr int kIdSlNews = 704;
inline constexpr int kIdSlGraphs = 705;
inline constexpr int kIdSlMap = 706;
inline constexpr int kIdSlNameField = 9328;

// The page's options: the application's hooks, in the page's order.
struct SaveLoadHooks {
  std::function<bool(const std::string&)> save_game;
  std::function<bool(const std::string&, bool*)> load_game;
  std::function<void()> reset_session;
  std::function<void()> week_prompt;
  std::function<void(int, int)> set_volumes;
  std::function<void(bool, bool)> set_mutes;
  std::function<void(CdPanel&)> cd_opened;
  std::function<void(CdPanel&)> cd_changed;
  std::function<void(CdPanel&)> cd_poll;
  std::function<bool()> test_start;
  std::function<void()> test_stop;
  std::function<void()> quit_game;
  std::function<void()> new_city;
  std::function<void()> restart_city;
};

class SaveLoadPage {
 public:
  const BookContext* context = nullptr;
  // The running game's catalogue key; names the older slot files.
  const std::string* game_key = nullptr;
  // The scenario goals panel drawn inside the objectives window, in 640
  // design units: x, y, width, bottom limit.
  std::function<int(const BookContext&, const PageDraw&, int x, int y, int width, int y_max)> goals;

  std::function<bool(const std::string& path)> save_game;
  // Sets *touched once it has started changing the live world.
  std::function<bool(const std::string& path, bool* touched)> load_game;
  std::function<void()> reset_session;
  std::function<void()> week_prompt;
  std::function<void(int sfx, int cd)> set_volumes;
  std::function<void(bool sfx, bool cd)> set_mutes;
  std::function<void(CdPanel&)> cd_opened;
  std::function<void(CdPanel&)> cd_changed;
  std::function<void(CdPanel&)> cd_poll;
  std::function<bool()> test_start;
  std::function<void()> test_stop;
  std::function<void()> quit_game;
  std::function<void()> new_city;
  std::function<void()> restart_city;

  // The test sound was started and not yet stopped.
  mutable bool test_playing = false;
  // The pointer's x while the book rebuilds the widget list for a press,
  // -1 otherwise.
  float press_x = -1.0f;

  // Installs the application's fourteen hooks.
  void set_options_hooks(SaveLoadHooks hooks);

  // Appends the overlay's widgets in hit order.
  void layout(const PageSpace& space, WidgetList& out) const;
  // The slot list's widgets.
  void layout_slots(const PageSpace& space, WidgetList& out) const;
  // The option panels' widgets, in place of the slot list.
  void layout_quit_panel(const PageSpace& space, WidgetList& out) const;
  void layout_volume_panel(const PageSpace& space, WidgetList& out) const;
  void layout_cd_panel(const PageSpace& space, WidgetList& out) const;
  // A latching button's press: the click cue, and the id is latched until
  // the release.
  void latch_press(int id) const;
  // Every frame: the latched button's release, the per-frame resets, the
  // knob drag and the CD poll.
  void update_pointer(const PageSpace& space, float x, float y, bool held) const;
  // One frame of a knob drag while the button is held on the volume panel.
  void drag_knob(const PageSpace& space, float y) const;

  void accept_slot() const;
  void load_slot(int slot) const;
  void save_to_slot(int slot, std::string name) const;
  // The game is a tutorial: its key is longer than 8 and begins "tutorial:".
  bool is_tutorial() const;

  void draw(const PageDraw& draw, float px, float py) const;
  void draw_slots(const PageDraw& draw, float px, float py) const;
  void draw_quit_panel(const PageDraw& draw) const;
  void draw_volume_panel(const PageDraw& draw) const;
  void draw_cd_panel(const PageDraw& draw) const;
  void draw_objectives(const PageDraw& draw) const;

  // The quit panel's question for a choice, with the hook its yes runs.
  void raise_quit(int id, const char* text, const std::function<void()>* hook) const;

  // Inserts the admitted characters of a frame's typed UTF-8 text into the
  // save name at the caret.
  static void filter_name_char(UiState& ui, std::string_view typed);
};

// The hit mask of a frame of the overlay's bank drawn over the rectangle:
// a point hits where the frame's pixel under it is not fully transparent;
// empty when the frame is missing or has no size, or the rectangle is empty.
std::function<bool(int, int)> frame_mask(const PageSpace& space, const AppAssets& assets, int frame,
                                         const WidgetRect& rect);

}  // namespace vyr::game::ui::book
