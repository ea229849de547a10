// The menu's options and the player's leader: what the constructor reads
// from the settings store, every change written back the moment it is made
// (sliders when the button is let go), the copies an editing page takes on
// entry and puts back on Cancel, the window size, fullscreen and vsync
// requests, and the leader's portrait parts with their first-run draw.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/settings.h"
#include "app/steady_time.h"
#include "audio/audio_engine.h"
#include "core/world/rng.h"
#include "data/art/heads.h"
#include "game/assets/app_assets.h"
#include "game/display/display_options.h"
#include "game/ui/menu/menu_screen.h"
#include "platform/window/platform.h"

namespace vyr::game::ui {

namespace {

// The stored values are found by these names alone, so a renamed key makes its reader fall back to
// the default and leaves the old value unread. MenuScreen::update spells out the three name keys
// itself, and they must stay the same in both places.
constexpr const char* kFirstName = "DEFAULT_FIRSTNAME";
constexpr const char* kNickname = "DEFAULT_NICKNAME";
constexpr const char* kLastName = "DEFAULT_SECONDNAME";
constexpr const char* kEconomy = "DEFAULT_ECONOMY";
constexpr const char* kOpponents = "DEFAULT_OPPONENTS";
constexpr const char* kMoney = "DEFAULT_MONEY";
constexpr const char* kHoods = "DEFAULT_HOODS";
constexpr const char* kTerritory = "DEFAULT_TERRITORY";
constexpr const char* kGameType = "DEFAULT_GAMETYPE";
constexpr const char* kGoalPower = "DEFAULT_SGPOWER";
constexpr const char* kGoalWealth = "DEFAULT_SGWEALTH";
constexpr const char* kGoalTerritory = "DEFAULT_SGTERRITORY";
constexpr const char* kSound = "SP_SOUND";
constexpr const char* kCd = "SP_CD";
constexpr const char* kMouse = "SP_MOUSE";
constexpr const char* kVsync = "SP_VSYNC";
constexpr const char* kColour = "DEFAULT_COLOUR";
constexpr const char* kGender = "DEFAULT_GENDER";
constexpr const char* kEthnicGroup = "DEFAULT_ETHNICGROUP";
constexpr const char* kHead = "DEFAULT_HEAD";
constexpr const char* kHair = "DEFAULT_HAIR";
constexpr const char* kEyes = "DEFAULT_EYES";
constexpr const char* kNose = "DEFAULT_NOSE";
constexpr const char* kMouth = "DEFAULT_MOUTH";
constexpr const char* kScreenWidth = "DEFAULT_SCREENRES";
constexpr const char* kScreenHeight = "DEFAULT_SCREENRESH";

// Slider ids of the game options and the short game.
constexpr std::uint32_t kMoneySlider = 44;
constexpr std::uint32_t kHoodsSlider = 45;
constexpr std::uint32_t kTerritorySlider = 46;
// These numbers must match the ids layout_for gives its sliders. An id that slider_from_x and
// commit_slider don't list falls to their default case, so the slider would neither move a value
// nor store one.
constexpr std::uint32_t kPowerSlider = 50;
constexpr std::uint32_t kWealthSlider = 51;
constexpr std::uint32_t kBlocksSlider = 52;

// The head bank's part columns of the four face parts.
constexpr std::uint32_t kHairColumn = 4;
// The same numbers select a part's variant count in randomize_leader and apply_face_style. In
// leader_portrait the chosen variants go to the recipe's variant4 for hair, variant3 for eyes,
// flag for the nose and variant5 for the mouth.
constexpr std::uint32_t kEyesColumn = 3;
constexpr std::uint32_t kNoseColumn = 2;
constexpr std::uint32_t kMouthColumn = 5;

// Divisor of the first-run draw, so a drawn group runs from 0 to 13.
constexpr int kEthnicGroups = 14;
constexpr int kLastFemaleHead = 50;
// Upper stop of the style counter in step_face_style, which holds there and does not wrap to 0.
constexpr int kMaxStyle = 999;
constexpr int kPortraitSize = 64;
// revert_page restores a copied window size only when it reaches both minimums. That also filters
// out the 0 by 0 that copy_game_options keeps when there is no window to ask.
constexpr int kMinWindowWidth = 640;
constexpr int kMinWindowHeight = 480;

// A missing key gives the fallback, and a stored value outside the range is pulled to the nearer
// end: money stored as 20000 reads as 10000. The store itself is not corrected. The caller must
// pass lo no greater than hi, as std::clamp requires.
std::int32_t read_clamped(const Settings& settings, const char* key, std::int32_t fallback, std::int32_t lo,
                          std::int32_t hi) {
  return std::clamp(settings.get_int(key, fallback), lo, hi);
}

// Any stored number other than 0 counts as on, while write_flag stores just 0 or 1.
bool read_flag(const Settings& settings, const char* key, bool fallback) {
  return settings.get_int(key, fallback ? 1 : 0) != 0;
}

void write_flag(Settings& settings, const char* key, bool on) { settings.set_int(key, on ? 1 : 0); }

// The male leader's heads, in cycle order: 0, 1, 3, 4, 6, 7, 9, 10, 12, 15,
// 16, 18, 19, 21, 24.
int previous_male_head(int h) {
  // Gaps in the cycle are jumped by the listed cases and the default steps by one, as from 4 to 3.
  // Numbers outside the cycle can still arrive from the store, so 14 and 23 are caught here and
  // led back to a listed head.
  switch (h) {
    case 0: return 24;
    case 3: return 1;
    case 6: return 4;
    case 9: return 7;
    case 12: return 10;
    case 14:
    case 15: return 12;
    case 18: return 16;
    case 21: return 19;
    case 23:
    case 24: return 21;
    default: return h - 1;
  }
}

int next_male_head(int h) {
  // The cycle ends at 24, so 23 and above start again at 0. This test has to come before the
  // switch, whose default would otherwise count on past the last head.
  if (h >= 23) return 0;
  switch (h) {
    case 1: return 3;
    case 4: return 6;
    case 7: return 9;
    case 10: return 12;
    case 12:
    case 13: return 15;
    case 16: return 18;
    case 19: return 21;
    case 21:
    case 22: return 24;
    default: return h + 1;
  }
}

// The number of different heads the categories list for male leaders; the
// female heads are numbered from there on.
int count_listed_heads(const assets::HeadBank& heads) {
  // A head's number is the low byte of an entry, so 256 slots cover every possible value. A head
  // listed under several categories counts once: entries 3, 259 and 5 give two heads, because 259
  // & 0xff is 3 again.
  bool seen[256] = {};
  int count = 0;
  for (const auto& category : heads.categories)
    for (const std::uint32_t entry : category.first_heads) {
      const std::uint32_t head = entry & 0xffu;
      if (!seen[head]) {
        seen[head] = true;
        ++count;
      }
    }
  return count;
}

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days. It serves as the seed
// of the first-run draw, where a wrap does no harm; it is not fit for measuring long spans.
std::uint32_t monotonic_ms() { return static_cast<std::uint32_t>(steady_ns() / 1000000); }

}  // namespace

// Draws a leader once and stores it; load_portrait_settings then reads the result back like any
// other stored face. The presence of the gender key marks the draw as done. Without a usable head
// bank nothing is written, so a later call can still make the draw.
void randomize_leader(Settings& settings, const assets::HeadBank* heads, std::uint32_t seed) {
  if (settings.find(kGender) != nullptr || heads == nullptr) return;
  if (heads->categories.empty() || heads->heads.empty()) return;
  settings.set_int(kGender, 0);
  // One generator feeds all the draws in a fixed order: group, head, hair, eyes, nose, mouth. The
  // same seed and bank give the same leader, and moving or adding a draw changes every value after
  // it.
  core::Msvc1998Rng rng(seed);
  const int group = static_cast<int>(rng.next() % kEthnicGroups);
  settings.set_int(kEthnicGroup, group);
  // The bank may list fewer categories than there are groups, so the index stops at the last one:
  // group 13 with 10 categories uses category 9. The early return on an empty list keeps size() -
  // 1 from wrapping around.
  const std::size_t category = std::min<std::size_t>(static_cast<std::size_t>(group), heads->categories.size() - 1);
  const auto listed = static_cast<std::uint32_t>(heads->categories[category].first_heads.size());
  // An empty list gives head 0 without a modulo by zero, and it uses up no number of the
  // generator.
  const std::uint32_t head = listed == 0 ? 0 : rng.next() % listed;
  settings.set_int(kHead, static_cast<std::int32_t>(head));
  const auto part = [&](std::uint32_t column) {
    return static_cast<std::int32_t>(rng.next() % heads->variant_count(head, column));
  };
  settings.set_int(kHair, part(kHairColumn));
  settings.set_int(kEyes, part(kEyesColumn));
  settings.set_int(kNose, part(kNoseColumn));
  settings.set_int(kMouth, part(kMouthColumn));
}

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
      game_loaded_(game_loaded) {
  // The settings pointer is dereferenced without a test, so a menu needs a settings store to be
  // built at all.
  const Settings& settings = *app_.settings;
  MenuState& s = state_;
  // The state's own initial name doubles as the fallback, so a missing key leaves the name as it
  // was.
  s.first_name = settings.get_string(kFirstName, s.first_name);
  s.nickname = settings.get_string(kNickname, s.nickname);
  s.last_name = settings.get_string(kLastName, s.last_name);
  s.economy = read_clamped(settings, kEconomy, 1, 0, 2);
  s.opponents = read_clamped(settings, kOpponents, 1, 0, 3);
  // These limits are the ends of the sliders in layout_for, where money and wealth are shown in
  // hundreds: 3000 to 10000 is the slider's 30 to 100. Change both together, or a stored value
  // could lie outside what its slider can show.
  s.money = read_clamped(settings, kMoney, 6000, 3000, 10000);
  s.hoods = read_clamped(settings, kHoods, 6, 6, 10);
  s.territory = read_clamped(settings, kTerritory, 1, 1, 10);
  s.game_type = read_clamped(settings, kGameType, 0, 0, 3);
  s.goal_power = read_clamped(settings, kGoalPower, 20, 20, 100);
  s.goal_wealth = read_clamped(settings, kGoalWealth, 100000, 100000, 500000);
  s.goal_territory = read_clamped(settings, kGoalTerritory, 100, 100, 500);
  s.sound = read_flag(settings, kSound, true);
  s.cd = read_flag(settings, kCd, true);
  s.mouse_reversal = read_flag(settings, kMouse, false);
  s.vsync = read_flag(settings, kVsync, true);
  const assets::HeadBank* heads = head_bank();
  // Female heads are numbered after the listed male ones, so the count is also the first female
  // number. It must be known before female_head is set below, and step_head wraps on it later.
  first_female_head_ = heads != nullptr ? count_listed_heads(*heads) : 0;
  s.male_head = 0;
  s.female_head = first_female_head_;
  // Both genders have their starting heads by now. Loading the portrait and then remembering its
  // head replaces the one for the stored gender and leaves the other at its start value.
  load_portrait_settings();
  load_colour();
  remember_head();
}

// The pointer refers to the bank held by the app's assets and is not owned by the caller. Null
// means that the assets or the bank are absent, and every user in the menu has to allow for it.
const assets::HeadBank* MenuScreen::head_bank() const {
  if (app_.assets == nullptr || !app_.assets->heads_640) return nullptr;
  return &*app_.assets->heads_640;
}

// Keeps the current head under the current gender, so that toggle_gender can return to it. It has
// to run after state_.head and state_.female have both been loaded, or the head would be filed
// under the wrong gender.
void MenuScreen::remember_head() {
  (state_.female ? state_.female_head : state_.male_head) = state_.head;
}

std::int32_t MenuScreen::packed_face() const { return state_.packed_face(); }

// --- immediate changes

void MenuScreen::set_game_type(int type) {
  // The state and the store change together, which is why leaving a page with OK saves nothing
  // further and Cancel has to write the old values back. The other immediate setters follow the
  // same rule.
  state_.game_type = type;
  app_.settings->set_int(kGameType, type);
}

void MenuScreen::set_economy(int economy) {
  state_.economy = economy;
  app_.settings->set_int(kEconomy, economy);
}

void MenuScreen::set_opponents(int opponents) {
  state_.opponents = opponents;
  app_.settings->set_int(kOpponents, opponents);
}

void MenuScreen::set_colour(int colour) {
  state_.colour = colour;
  app_.settings->set_int(kColour, colour);
}

void MenuScreen::apply_vsync() {
  // Without a window the flag just stays in the state and the store.
  if (window != nullptr) window->set_vsync(state_.vsync);
}

// The ids are those of the toggles on the advanced page. Each case flips the state, stores the new
// value and then brings the running audio or window into line with it.
void MenuScreen::toggle_option(std::uint32_t id) {
  MenuState& s = state_;
  Settings& settings = *app_.settings;
  switch (id) {
    case 53:
      s.sound = !s.sound;
      write_flag(settings, kSound, s.sound);
      audio_.sound_enabled = s.sound;
      break;
    case 54:
      s.cd = !s.cd;
      write_flag(settings, kCd, s.cd);
      // Switching the music off stops what is playing at once; switching it on starts nothing
      // here.
      if (!s.cd) audio_.stop_music();
      break;
    case 55:
      s.vsync = !s.vsync;
      write_flag(settings, kVsync, s.vsync);
      apply_vsync();
      break;
    case 57:
      s.mouse_reversal = !s.mouse_reversal;
      write_flag(settings, kMouse, s.mouse_reversal);
      break;
    default: break;
  }
}

// Changes state, store, audio and window together, just as the single toggles do. The copies taken
// on entry are left alone, so Cancel can still undo the reset.
void MenuScreen::restore_advanced_defaults() {
  MenuState& s = state_;
  Settings& settings = *app_.settings;
  s.sound = true;
  s.cd = true;
  s.vsync = true;
  s.mouse_reversal = false;
  write_flag(settings, kSound, true);
  write_flag(settings, kCd, true);
  write_flag(settings, kMouse, false);
  write_flag(settings, kVsync, true);
  audio_.sound_enabled = true;
  apply_vsync();
}

void MenuScreen::restore_game_defaults() {
  MenuState& s = state_;
  Settings& settings = *app_.settings;
  // The goals of the short game are not part of this reset. With game type 0 their sliders are
  // disabled, and they keep their values for the next short game.
  s.economy = 1;
  s.opponents = 3;
  s.money = 6000;
  s.hoods = 6;
  s.territory = 1;
  s.game_type = 0;
  settings.set_int(kEconomy, s.economy);
  settings.set_int(kOpponents, s.opponents);
  settings.set_int(kMoney, s.money);
  settings.set_int(kHoods, s.hoods);
  settings.set_int(kTerritory, s.territory);
  settings.set_int(kGameType, s.game_type);
}

// --- sliders

void MenuScreen::slider_from_x(const MenuWidget& widget, float x) {
  // The pointer's place along the slider becomes a fraction from 0 to 1. The clamp lets a drag run
  // past either end, and the width of at least 1 prevents a division by zero.
  const float f = std::clamp((x - static_cast<float>(widget.x)) / static_cast<float>(std::max(widget.w, 1)), 0.0f,
                             1.0f);
  // Adding 0.5 before the cast rounds to the nearest step. On the money slider, 30 to 100, a
  // pointer at the middle gives 30 + int(35.5) = 65, which is stored in the state as 6500.
  const int v = widget.min + static_cast<int>(static_cast<float>(widget.max - widget.min) * f + 0.5f);
  MenuState& s = state_;
  switch (widget.id) {
    case kMoneySlider: s.money = 100 * v; break;
    case kHoodsSlider: s.hoods = v; break;
    case kTerritorySlider: s.territory = v; break;
    case kPowerSlider: s.goal_power = v; break;
    case kWealthSlider: s.goal_wealth = 100 * v; break;
    case kBlocksSlider: s.goal_territory = v; break;
    default: break;
  }
}

// update calls this once the button is let go, so a drag does not write the store on every frame.
// The list's scroll bar ends its drag here too; its id matches no case, so nothing is stored for
// it.
void MenuScreen::commit_slider(std::uint32_t id) {
  const MenuState& s = state_;
  Settings& settings = *app_.settings;
  switch (id) {
    case kMoneySlider: settings.set_int(kMoney, s.money); break;
    case kHoodsSlider: settings.set_int(kHoods, s.hoods); break;
    case kTerritorySlider: settings.set_int(kTerritory, s.territory); break;
    case kPowerSlider: settings.set_int(kGoalPower, s.goal_power); break;
    case kWealthSlider: settings.set_int(kGoalWealth, s.goal_wealth); break;
    case kBlocksSlider: settings.set_int(kGoalTerritory, s.goal_territory); break;
    default: break;
  }
}

// --- window size and mode

void MenuScreen::set_resolution(int width, int height) {
  if (window != nullptr) apply_resolution(display_, *window, *app_.settings, width, height);
}

void MenuScreen::set_window_mode(bool fullscreen) {
  if (window != nullptr) apply_window_mode(display_, *window, *app_.settings, fullscreen);
}

void MenuScreen::step_window_size(bool next) {
  // The size stays 0 by 0 when there is no window, it isn't open, or no sizes were listed. It then
  // matches no real size, and the area search below picks the first entry going up and the last
  // going down.
  platform::DisplaySize current{0, 0};
  if (window != nullptr) {
    list_resolutions(display_, *window);
    if (!display_.resolutions.empty() && window->is_open())
      current = {window->output_width(), window->output_height()};
  }
  const std::vector<platform::DisplaySize>& sizes = display_.resolutions;
  if (sizes.empty()) return;
  const auto n = static_cast<int>(sizes.size());
  // The 64-bit product keeps the area of a large size from overflowing an int.
  const auto area = [](platform::DisplaySize s) { return static_cast<std::int64_t>(s.w) * s.h; };
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (sizes[static_cast<std::size_t>(i)] == current) at = i;
  int pick = -1;
  if (at >= 0) {
    // Wraps at both ends. Adding n - 1 in place of subtracting 1 keeps the left side of % from
    // going negative at index 0.
    pick = next ? (at + 1) % n : (at + n - 1) % n;
  } else if (next) {
    // A window dragged to an unlisted size goes to its neighbour by area, provided the list runs
    // from small to large. With 640x480, 800x600 and 1024x768 and a window of 900x700, up gives
    // 1024x768 and down gives 800x600. When no entry is larger, the choice wraps to the first.
    pick = 0;
    for (int i = 0; i < n; ++i)
      if (area(sizes[static_cast<std::size_t>(i)]) > area(current)) {
        pick = i;
        break;
      }
  } else {
    pick = n - 1;
    for (int i = n - 1; i >= 0; --i)
      if (area(sizes[static_cast<std::size_t>(i)]) < area(current)) {
        pick = i;
        break;
      }
  }
  const platform::DisplaySize chosen = sizes[static_cast<std::size_t>(pick)];
  set_resolution(chosen.w, chosen.h);
}

// --- copies and Cancel

namespace {

// Each editing page's values, as pairs of the live field and its copy; fn
// is called once per pair.
template <class Fn>
void short_game_fields(MenuState& s, Fn fn) {
  // Copying and restoring both walk this one list, so a value cannot be copied and then forgotten
  // on Cancel. A new field on the page needs a line here and, to survive in the store, a write in
  // revert_page.
  MenuCopies& c = s.saved;
  fn(s.game_type, c.game_type);
  fn(s.goal_power, c.goal_power);
  fn(s.goal_wealth, c.goal_wealth);
  fn(s.goal_territory, c.goal_territory);
}

template <class Fn>
void advanced_fields(MenuState& s, Fn fn) {
  MenuCopies& c = s.saved;
  fn(s.sound, c.sound);
  fn(s.cd, c.cd);
  fn(s.mouse_reversal, c.mouse_reversal);
  fn(s.vsync, c.vsync);
}

template <class Fn>
void leader_fields(MenuState& s, Fn fn) {
  MenuCopies& c = s.saved;
  fn(s.first_name, c.first_name);
  fn(s.nickname, c.nickname);
  fn(s.last_name, c.last_name);
  fn(s.colour, c.colour);
  fn(s.female, c.female);
  fn(s.ethnic_group, c.ethnic_group);
  fn(s.head, c.head);
  fn(s.hair, c.hair);
  fn(s.eyes, c.eyes);
  fn(s.nose, c.nose);
  fn(s.mouth, c.mouth);
  // The remembered heads of both genders are copied as well; otherwise a toggle after Cancel would
  // bring back a head picked during the cancelled edit.
  fn(s.male_head, c.male_head);
  fn(s.female_head, c.female_head);
}

// The game options keep their own copy of the game type and goals, so that
// Cancel here also undoes a short game kept with OK.
template <class Fn>
void game_option_fields(MenuState& s, Fn fn) {
  MenuCopies& c = s.saved;
  fn(s.economy, c.economy);
  fn(s.opponents, c.opponents);
  fn(s.money, c.money);
  fn(s.hoods, c.hoods);
  fn(s.territory, c.territory);
  fn(s.game_type, c.options_game_type);
  fn(s.goal_power, c.options_goal_power);
  fn(s.goal_wealth, c.options_goal_wealth);
  fn(s.goal_territory, c.options_goal_territory);
}

// Both take the live field first and the copy second, matching the pairs above. Swapping the order
// in a pair would make entry overwrite the page with stale copies.
constexpr auto kTakeCopy = [](const auto& live, auto& copy) { copy = live; };
constexpr auto kPutBack = [](auto& live, const auto& copy) { live = copy; };

}  // namespace

void MenuScreen::copy_short_game() { short_game_fields(state_, kTakeCopy); }
void MenuScreen::copy_advanced_options() { advanced_fields(state_, kTakeCopy); }
void MenuScreen::copy_leader_details() { leader_fields(state_, kTakeCopy); }

// Runs on the way in from the new game page, not on the return from the short game or advanced
// page. Cancel therefore goes back to the values from before the whole visit.
void MenuScreen::copy_game_options() {
  game_option_fields(state_, kTakeCopy);
  MenuCopies& c = state_.saved;
  c.fullscreen = display_.fullscreen;
  if (display_.fullscreen) {
    c.window_w = app_.settings->get_int(kScreenWidth, 0);
    c.window_h = app_.settings->get_int(kScreenHeight, 0);
  } else {
    c.window_w = window != nullptr ? window->output_width() : 0;
    c.window_h = window != nullptr ? window->output_height() : 0;
  }
}

// Chooses by the page still shown, so it must run before the page changes. State is restored first
// and the store is then written from it, because the edits were stored as they were made. Pages
// without a case have nothing to undo.
void MenuScreen::revert_page() {
  MenuState& s = state_;
  const MenuCopies& c = s.saved;
  Settings& settings = *app_.settings;
  switch (static_cast<MenuPage>(s.page)) {
    case MenuPage::kOverview: audio_.stop_speech(); break;
    case MenuPage::kShortGame:
      short_game_fields(s, kPutBack);
      settings.set_int(kGameType, s.game_type);
      settings.set_int(kGoalPower, s.goal_power);
      settings.set_int(kGoalWealth, s.goal_wealth);
      settings.set_int(kGoalTerritory, s.goal_territory);
      break;
    case MenuPage::kAdvancedOptions:
      advanced_fields(s, kPutBack);
      write_flag(settings, kSound, s.sound);
      write_flag(settings, kCd, s.cd);
      write_flag(settings, kMouse, s.mouse_reversal);
      write_flag(settings, kVsync, s.vsync);
      // The window and the audio were changed along with the toggles, so restoring the flags alone
      // would leave them out of step.
      apply_vsync();
      audio_.sound_enabled = s.sound;
      if (!s.cd) audio_.stop_music();
      break;
    case MenuPage::kGameOptions:
      game_option_fields(s, kPutBack);
      settings.set_int(kEconomy, s.economy);
      settings.set_int(kOpponents, s.opponents);
      settings.set_int(kMoney, s.money);
      settings.set_int(kHoods, s.hoods);
      settings.set_int(kTerritory, s.territory);
      settings.set_int(kGameType, s.game_type);
      settings.set_int(kGoalPower, s.goal_power);
      settings.set_int(kGoalWealth, s.goal_wealth);
      settings.set_int(kGoalTerritory, s.goal_territory);
      // The mode goes back before the size, because a size is restored only for a page entered in
      // windowed mode. The comparison with the present output size avoids a needless resize.
      if (c.fullscreen != display_.fullscreen) set_window_mode(c.fullscreen);
      if (window != nullptr && !c.fullscreen && c.window_w >= kMinWindowWidth && c.window_h >= kMinWindowHeight &&
          (c.window_w != window->output_width() || c.window_h != window->output_height()))
        set_resolution(c.window_w, c.window_h);
      break;
    case MenuPage::kLeaderDetails:
      leader_fields(s, kPutBack);
      write_flag(settings, kGender, s.female);
      settings.set_int(kHead, s.head);
      settings.set_int(kHair, s.hair);
      settings.set_int(kEyes, s.eyes);
      settings.set_int(kNose, s.nose);
      settings.set_int(kMouth, s.mouth);
      settings.set_int(kColour, s.colour);
      settings.set_string(kFirstName, s.first_name);
      settings.set_string(kNickname, s.nickname);
      settings.set_string(kLastName, s.last_name);
      // Called after state and store are both back, so a listener that reads either finds the
      // restored leader.
      if (on_leader_gender) on_leader_gender(s.female);
      break;
    default: break;
  }
}

// --- the leader's portrait

void MenuScreen::load_portrait_settings() {
  Settings& settings = *app_.settings;
  // Does nothing once a gender is stored, so in later runs this is just a check before the load.
  randomize_leader(settings, head_bank(), monotonic_ms());
  MenuState& s = state_;
  // The masks bound whatever the store holds, since a part number is later used to pick art: head
  // 0 to 63, hair 0 to 3, eyes and mouth 0 to 7, nose 0 or 1. A stored head of 70 reads as 6.
  s.female = (settings.get_int(kGender, 0) & 0x7f) != 0;
  s.ethnic_group = settings.get_int(kEthnicGroup, 0) & 0xff;
  s.head = settings.get_int(kHead, 0) & 63;
  s.hair = settings.get_int(kHair, 0) & 3;
  s.eyes = settings.get_int(kEyes, 0) & 7;
  s.nose = settings.get_int(kNose, 0) & 1;
  s.mouth = settings.get_int(kMouth, 0) & 7;
}

// The path from the store back to the state, used after a step or a toggle has written new parts.
// The head is remembered last, once head and gender agree.
void MenuScreen::reload_portrait() {
  load_portrait_settings();
  remember_head();
}

void MenuScreen::load_colour() {
  Settings& settings = *app_.settings;
  // Stores the default, so the key exists for other readers even if the player never picks a
  // colour.
  if (settings.find(kColour) == nullptr) settings.set_int(kColour, 0);
  state_.colour = read_clamped(settings, kColour, 0, 0, 3);
}

// Turns one style number into four parts and writes them to the store only. The caller must follow
// with reload_portrait, or the state keeps showing the old face.
void MenuScreen::apply_face_style() {
  const assets::HeadBank* heads = head_bank();
  if (heads == nullptr || heads->heads.empty()) return;
  const auto head = static_cast<std::uint32_t>(state_.head);
  const auto count = [&](std::uint32_t column) { return std::max<std::uint32_t>(heads->variant_count(head, column), 1); };
  const std::uint32_t hair_count = count(kHairColumn);
  const std::uint32_t eyes_count = count(kEyesColumn);
  const std::uint32_t nose_count = count(kNoseColumn);
  const std::uint32_t mouth_count = count(kMouthColumn);
  std::uint32_t style = static_cast<std::uint32_t>(state_.female ? state_.female_style : state_.male_style) & 0xffu;
  // The style is read as a number in mixed base, hair changing fastest. With 3 hairs, 4 eyes, 2
  // noses and 5 mouths, style 29 gives hair 2 and leaves 9, eyes 1 and leaves 2, nose 0 and leaves
  // 1, then mouth 1. Counts of at least 1 keep the divisions valid.
  const std::uint32_t hair = style % hair_count;
  style /= hair_count;
  const std::uint32_t eyes = style % eyes_count;
  style /= eyes_count;
  const std::uint32_t nose = style % nose_count;
  style /= nose_count;
  const std::uint32_t mouth = style % mouth_count;
  Settings& settings = *app_.settings;
  settings.set_int(kHair, static_cast<std::int32_t>(hair));
  settings.set_int(kEyes, static_cast<std::int32_t>(eyes));
  settings.set_int(kNose, static_cast<std::int32_t>(nose));
  settings.set_int(kMouth, static_cast<std::int32_t>(mouth));
}

void MenuScreen::toggle_gender() {
  MenuState& s = state_;
  s.female = !s.female;
  write_flag(*app_.settings, kGender, s.female);
  // Each gender has its own remembered head, so switching there and back returns to the same one.
  app_.settings->set_int(kHead, s.female ? s.female_head : s.male_head);
  apply_face_style();
  reload_portrait();
  if (on_leader_gender) on_leader_gender(s.female);
}

void MenuScreen::step_head(bool next) {
  const int h = state_.head;
  int head = 0;
  if (!state_.female) {
    head = next ? next_male_head(h) : previous_male_head(h);
  } else if (next) {
    // Going up, the head after number 50 is the first female one.
    head = h + 1 > kLastFemaleHead ? first_female_head_ : h + 1;
  } else {
    // The way down wraps to the last head but one.
    head = h - 1 < first_female_head_ ? kLastFemaleHead - 1 : h - 1;
  }
  // The new head goes to the store and reaches state_.head through reload_portrait, which would
  // overwrite a value set directly in the state.
  app_.settings->set_int(kHead, head);
  apply_face_style();
  reload_portrait();
}

void MenuScreen::step_face_style(bool next) {
  // A reference, so the counter of the current gender is changed in place and the other keeps its
  // value.
  std::int32_t& style = state_.female ? state_.female_style : state_.male_style;
  style = next ? std::min(style + 1, kMaxStyle) : std::max(style - 1, 0);
  apply_face_style();
  reload_portrait();
}

const assets::Sprite* MenuScreen::leader_portrait() const {
  const assets::HeadBank* heads = head_bank();
  if (heads == nullptr || heads->heads.empty()) return nullptr;
  // The packed parts carry no gender, so bit 32 is added for a woman. Without it, a gender change
  // that kept the same part numbers could go on showing the old picture.
  const std::int64_t key = static_cast<std::int64_t>(packed_face()) | (state_.female ? std::int64_t{1} << 32 : 0);
  if (key != portrait_key_) {
    assets::PortraitRecipe recipe;
    recipe.head = static_cast<std::uint32_t>(state_.head);
    recipe.variant4 = static_cast<std::uint32_t>(state_.hair);
    recipe.variant3 = static_cast<std::uint32_t>(state_.eyes);
    recipe.flag = static_cast<std::uint32_t>(state_.nose);
    recipe.variant5 = static_cast<std::uint32_t>(state_.mouth);
    recipe.kind = state_.female ? 3 : 6;
    recipe.seed = static_cast<std::uint32_t>(state_.head) + 1;
    portrait_ = heads->compose_portrait(recipe, kPortraitSize, false);
    portrait_key_ = key;
  }
  // An empty picture gives null, and since its key is kept it is not composed again until the
  // parts change. The pointer refers to the screen's own sprite, whose contents the next composed
  // portrait replaces.
  return portrait_.w >= 1 ? &portrait_ : nullptr;
}

}  // namespace vyr::game::ui
