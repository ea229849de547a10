#pragma once
// The front end's one screen: the eleven menu pages, their widgets rebuilt
// from the menu state every frame, the clicks, Escape, typing and drags, the
// tutorial overview, and the callbacks through which the menu leaves itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_refs.h"
#include "data/art/bmp.h"
#include "data/art/sprite.h"
#include "data/tables/scenario_list.h"
#include "game/frontend/hall_of_fame.h"
#include "game/ui/page_draw.h"
#include "game/ui/screen.h"

namespace vyr::assets {
struct HeadBank;
}

namespace vyr::platform {
class Platform;
struct InputFrame;
}  // namespace vyr::platform

namespace vyr::game {

class AudioEngine;
class GameCatalogue;
class ScreenSwitch;
struct DisplayOptions;

// The menu's pages; code outside the menu names them by these numbers too.
enum class MenuPage : std::int32_t {
  kMain = 0,
  kScenarios = 1,
  kLoad = 2,
  kHallOfFame = 3,
  kNewGame = 4,
  kLeaderDetails = 5,
  kGameOptions = 6,
  kShortGame = 7,
  kAdvancedOptions = 8,
  kTutorials = 9,
  kOverview = 10,
};

// The values an editing page takes on entry and Cancel puts back.
struct MenuCopies {
  // Short game.
  std::int32_t game_type = 0;
  std::int32_t goal_power = 20;
  std::int32_t goal_wealth = 100000;
  std::int32_t goal_territory = 100;
  // Advanced options.
  bool sound = true;
  bool cd = true;
  bool mouse_reversal = false;
  bool vsync = true;
  // Leader details.
  bool female = false;
  std::string first_name = "Louie";
  std::string nickname = "Fernwick";
  std::string last_name = "Drake";
  std::int32_t colour = 0;
  std::int32_t ethnic_group = 0;
  std::int32_t head = 0;
  std::int32_t hair = 0;
  std::int32_t eyes = 0;
  std::int32_t nose = 0;
  std::int32_t mouth = 0;
  std::int32_t male_head = 0;
  std::int32_t female_head = 0;
  // Game options (with the game type and goals above).
  std::int32_t economy = 1;
  std::int32_t opponents = 1;
  std::int32_t money = 6000;
  std::int32_t hoods = 6;
  std::int32_t territory = 1;
  std::int32_t options_game_type = 0;
  std::int32_t options_goal_power = 20;
  std::int32_t options_goal_wealth = 100000;
  std::int32_t options_goal_territory = 100;
  std::int32_t window_w = 0;
  std::int32_t window_h = 0;
  bool fullscreen = false;
};

// The menu's state; the start flows read the leader and the options from it
// and write the notice line.
struct MenuState {
  // Seconds a notice stays up.
  static constexpr double kNoticeSeconds = 4.0;

  std::int32_t page = 0;
  std::int32_t selection = -1;
  std::int32_t scroll = 0;
  std::string first_name = "Louie";
  std::string nickname = "Fernwick";
  std::string last_name = "Drake";
  std::int32_t colour = 0;
  std::int32_t economy = 1;
  std::int32_t opponents = 1;
  std::int32_t focus = 0;
  std::int32_t caret = 0;
  double clock = 0.0;
  bool female = false;
  std::int32_t ethnic_group = 0;
  std::int32_t head = 0;
  std::int32_t hair = 0;
  std::int32_t eyes = 0;
  std::int32_t nose = 0;
  std::int32_t mouth = 0;
  std::int32_t male_head = 0;
  std::int32_t female_head = 0;
  std::int32_t male_style = 0;
  std::int32_t female_style = 0;
  std::int32_t money = 6000;
  std::int32_t hoods = 6;
  std::int32_t territory = 1;
  std::int32_t game_type = 0;
  std::int32_t goal_power = 20;
  std::int32_t goal_wealth = 100000;
  std::int32_t goal_territory = 100;
  bool sound = true;
  bool cd = true;
  bool mouse_reversal = false;
  bool vsync = true;
  std::int32_t hof_view = 0;
  bool hof_confirm = false;
  std::int32_t overview_step = 0;
  bool overview_controls = false;
  std::int32_t drag_id = 0;
  float drag_offset = 0.0f;
  bool pointer_down = false;
  std::string notice;
  double notice_time = 0.0;
  MenuCopies saved;

  // Shows a notice for kNoticeSeconds.
  void set_notice(std::string text) {
    notice = std::move(text);
    notice_time = kNoticeSeconds;
  }
  bool notice_showing() const { return notice_time > 0.0; }
  // The leader's portrait parts in one word: head bits 0-5, hair 6-7, eyes
  // 8-10, nose 11, mouth 12-14, bit 15 always set.
  std::int32_t packed_face() const;
};

namespace ui {

class UiCues;
struct MenuPaint;

// One widget of the current page; rectangles in frame pixels.
struct MenuWidget {
  std::uint32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::string text;
  bool enabled = true;
  std::int32_t frame_up = 9;
  std::int32_t frame_down = 12;
  bool list_row = false;
  bool text_field = false;
  bool swatch = false;
  bool selected = false;
  std::uint32_t swatch_colour = 0;
  std::string* bound_text = nullptr;
  std::int32_t image = -1;
  bool display_only = false;
  std::int32_t image_set = 0;
  bool slider = false;
  std::int32_t min = 0;
  std::int32_t max = 1;
  std::int32_t value = 0;
  std::int32_t scroll_kind = 0;
  std::int32_t page_rows = 1;
  std::int32_t widget_index = -1;
};

// Where the menu opens when the command line asks for a page.
struct MenuStartOptions {
  std::int32_t page = 0;
  std::int32_t selection = -1;
  std::int32_t hof_view = -1;
  std::int32_t overview_step = -1;
};

// The menu's page space for a w x h frame.
PageSpace menu_space(int w, int h);

// The first-run draw of the leader's look, when no gender is stored yet.
void randomize_leader(Settings& settings, const assets::HeadBank* heads, std::uint32_t seed);

class MenuScreen final : public Screen {
 public:
  MenuScreen(const AppRefs& app, GameCatalogue& catalogue, ScreenSwitch& screen_switch, DisplayOptions& display,
             AudioEngine& audio, UiCues& cues, HallOfFame::Table& hall_of_fame, int* highlighted_row, bool* game_loaded);

  void layout(const FrameContext& ctx) override;
  void draw(const FrameContext& ctx) override { std::as_const(*this).draw(ctx); }
  void draw(const FrameContext& ctx) const;
  int hover(const FrameContext& ctx, float x, float y) override;
  bool click(const FrameContext& ctx, float x, float y) override;
  void update(const FrameContext& ctx, const platform::InputFrame& input);
  void tick(double dt);
  void apply_start_options(const MenuStartOptions& options);

  // Lays out the page for a w x h frame without a frame context.
  void layout_for(int w, int h);

  std::int32_t packed_face() const;
  // The leader's portrait, composed again only when the face or the gender
  // changed; none without a head bank or when it came out empty.
  const assets::Sprite* leader_portrait() const;

  // Options and player settings.
  void revert_page();
  void commit_slider(std::uint32_t id);
  void slider_from_x(const MenuWidget& widget, float x);
  void load_portrait_settings();
  void reload_portrait();
  void apply_face_style();
  void load_colour();
  void set_resolution(int width, int height);
  void set_window_mode(bool fullscreen);
  // The widgets' immediate changes, each written to the settings at once.
  void set_game_type(int type);
  void set_economy(int economy);
  void set_opponents(int opponents);
  void set_colour(int colour);
  // Toggles 53 (sound), 54 (CD), 55 (vsync) and 57 (mouse reversal).
  void toggle_option(std::uint32_t id);
  // Restore Defaults of page 8 and of page 6.
  void restore_advanced_defaults();
  void restore_game_defaults();
  // "<" (next false) and ">" (next true) of the window size.
  void step_window_size(bool next);
  // The copies taken on entering an editing page.
  void copy_short_game();
  void copy_advanced_options();
  void copy_leader_details();
  void copy_game_options();
  // The portrait buttons: gender (60), previous / next head (61, 62) and
  // previous / next face style (41, 42).
  void toggle_gender();
  void step_head(bool next);
  void step_face_style(bool next);

  // The scroll bar's thumb: top and height in frame pixels.
  struct Thumb {
    int top = 0;
    int height = 0;
  };
  Thumb scrollbar_thumb(const MenuWidget& bar) const;

  MenuState& state() { return state_; }
  const MenuState& state() const { return state_; }
  const std::vector<MenuWidget>& menu_widgets() const { return menu_widgets_; }
  const PageSpace& space() const { return space_; }
  static MenuPage back_page(MenuPage page);
  int first_female_head() const { return first_female_head_; }
  const data::TutorialScript* overview_script() const { return overview_ ? &*overview_ : nullptr; }
  const assets::BmpImage* overview_picture() const { return overview_picture_ ? &*overview_picture_ : nullptr; }

  // Null until run has opened the window; stays null in headless runs.
  platform::Platform* window = nullptr;

  std::function<void(bool via_escape)> on_resume;
  std::function<void()> on_continue;
  std::function<void(std::string key)> on_start;
  std::function<void()> on_quit;
  std::function<bool(const std::string& path)> on_play_reel;
  std::function<bool()> on_reset_hall_of_fame;
  std::function<void(bool female)> on_leader_gender;

 private:
  void activate(const MenuWidget& widget, float x);
  void to_page(MenuPage page);
  void set_page(MenuPage page);
  void set_overview_step(int step);
  bool load_overview();
  void rebuild_clickables();
  // The menu's head bank, null when it did not load.
  const assets::HeadBank* head_bank() const;
  // Stores the held head as the current gender's last head.
  void remember_head();
  // Hands the vsync option to the window, when there is one.
  void apply_vsync();

  void add_button(std::uint32_t id, int x, int y, int w, int h, std::string text, bool enabled = true,
                  bool selected = false);
  void add_text_field(std::uint32_t id, int x, int y, int w, int h, std::string& name);
  void add_slider(std::uint32_t id, int x, int y, int w, int h, int min, int max, int value, bool enabled,
                  std::string label);
  void add_image_button(std::uint32_t id, int x, int y, int w, int h, int frame, bool enabled = true);
  void add_toggle(std::uint32_t id, int y, bool on, bool enabled = true);
  void add_flags(int x, int y, int set);
  void add_entry_list(const std::vector<std::string>& keys, bool check_invalid);

  // Draw parts; positions are design coordinates.
  void draw_title(const MenuPaint& p, int x, int y, int width, std::string_view text) const;
  void draw_detail_line(const MenuPaint& p, int line, std::string_view text, std::uint32_t colour) const;
  void draw_start_summary(const MenuPaint& p, int x, int y) const;
  void draw_goal_text(const MenuPaint& p, int y, std::string_view text, bool active) const;
  void draw_option_label(const MenuPaint& p, int y, std::string_view text, bool active) const;
  // Paints one description paragraph, word-wrapped, as detail lines from
  // line on while fewer than nine are painted; line counts them.
  void wrap_text(const MenuPaint& p, std::string_view paragraph, int& line) const;
  void draw_description(const MenuPaint& p) const;
  void draw_page_texts(const MenuPaint& p) const;
  void draw_hall_of_fame(const MenuPaint& p) const;
  void draw_hof_portrait(const MenuPaint& p, const HallOfFame::Row& row, int x, int y) const;
  void draw_hof_names(const MenuPaint& p, const HallOfFame::Row& row, int x, int y, std::uint32_t colour) const;
  void draw_hof_stat(const MenuPaint& p, int line, std::string_view label, std::string_view value, int x, int y,
                     std::uint32_t colour) const;
  void draw_widget(const MenuPaint& p, const MenuWidget& widget) const;
  void draw_text_button(const MenuPaint& p, const MenuWidget& widget, bool hot, bool marked) const;
  void draw_notice(const MenuPaint& p) const;
  // The label of the window size the page shows: the window's output, or
  // the frame's without a window or when it reports none.
  std::string resolution_label(const MenuPaint& p) const;
  bool widget_hot(const MenuWidget& widget) const;

  const std::vector<std::string>* page_list() const;
  void scroll_by(const MenuWidget& widget, float y);
  void set_caret_from_click(const MenuWidget& widget, float x);

  AppRefs app_;
  GameCatalogue& catalogue_;
  ScreenSwitch& switch_;
  DisplayOptions& display_;
  AudioEngine& audio_;
  UiCues& cues_;
  HallOfFame::Table& hall_of_fame_;
  int* highlighted_row_;
  bool* game_loaded_;

  MenuState state_;
  std::vector<MenuWidget> menu_widgets_;
  PageSpace space_;
  float last_click_x_ = 0.0f;
  float last_click_y_ = 0.0f;
  int frame_w_ = 0;
  int frame_h_ = 0;

  int first_female_head_ = 0;
  mutable std::int64_t portrait_key_ = -1;
  mutable assets::Sprite portrait_;
  std::optional<data::TutorialScript> overview_;
  std::optional<assets::BmpImage> overview_picture_;
  int overview_loaded_step_ = -1;
};

}  // namespace ui
}  // namespace vyr::game
