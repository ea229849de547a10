// Provisional: the option reads and writes arrive with the options branch;
// until then the menu keeps its initial values and writes nothing.
#include "game/ui/menu/menu_screen.h"

namespace vyr::game::ui {

MenuScreen::MenuScreen(const AppRefs& app, GameCatalogue& catalogue, ScreenSwitch& screen_switch,
                       DisplayOptions& display, AudioEngine& audio, UiCues& cues, HallOfFame::Table& hall_of_fame,
                       int* highlighted_row, bool* game_loaded)
    : app_(app),
      catalogue_(catalogue),
      switch_(screen_switch),
      display_(display),
      audio_(audio),
      cues_(cues),
      hall_of_fame_(hall_of_fame),
      highlighted_row_(highlighted_row),
      game_loaded_(game_loaded) {}

std::int32_t MenuScreen::packed_face() const { return state_.packed_face(); }
const assets::Sprite* MenuScreen::leader_portrait() const { return nullptr; }
void MenuScreen::revert_page() {}
void MenuScreen::commit_slider(std::uint32_t) {}
void MenuScreen::slider_from_x(const MenuWidget&, float) {}
void MenuScreen::load_portrait_settings() {}
void MenuScreen::reload_portrait() {}
void MenuScreen::apply_face_style() {}
void MenuScreen::load_colour() {}
void MenuScreen::set_resolution(int, int) {}
void MenuScreen::set_window_mode(bool) {}
void MenuScreen::set_game_type(int type) { state_.game_type = type; }
void MenuScreen::set_economy(int economy) { state_.economy = economy; }
void MenuScreen::set_opponents(int opponents) { state_.opponents = opponents; }
void MenuScreen::set_colour(int colour) { state_.colour = colour; }
void MenuScreen::toggle_option(std::uint32_t) {}
void MenuScreen::restore_advanced_defaults() {}
void MenuScreen::restore_game_defaults() {}
void MenuScreen::step_window_size(bool) {}
void MenuScreen::copy_short_game() {}
void MenuScreen::copy_advanced_options() {}
void MenuScreen::copy_leader_details() {}
void MenuScreen::copy_game_options() {}
void MenuScreen::toggle_gender() {}
void MenuScreen::step_head(bool) {}
void MenuScreen::step_face_style(bool) {}
void randomize_leader(Settings&, const assets::HeadBank*, std::uint32_t) {}

}  // namespace vyr::game::ui
