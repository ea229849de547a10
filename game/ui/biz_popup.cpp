/*
 * Draws and operates the popup window for one city cell: a button row, a portrait strip with three
 * more buttons, a description, and a panel for confirmations or wage editing. measure_with derives
 * the layout from the cell and the current mode, and drawing, hovering and clicking share it, so
 * hit areas follow the picture. click passes presses to click_confirmation or click_buttons, which
 * send commands and change mode, question and message. The window has no position until draw first
 * runs clamp_position, and until then hover, button_at and click report no hit.
 */
#include "game/ui/biz_popup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/layout_tables.h"
#include "game/ui/ui_cues.h"
#include "game/ui/window_frame.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"
#include "present/text/money.h"

namespace vyr::game::ui {

namespace {

constexpr std::uint32_t kPanelFill = 0xFFBED4DEu;
constexpr std::uint32_t kButtonFill = 0xFFAEC4CEu;
constexpr std::uint32_t kButtonOffFill = 0xFF9CAAB0u;
constexpr std::uint32_t kOutline = 0xFF1E323Cu;
constexpr std::uint32_t kMessageColour = 0xFF1D179Eu;
constexpr int kButtonSize = 24;
constexpr int kRowButtons = 4;
constexpr int kDescriptionWidth = 216;
// The question starts at x 8 in a panel that spans 2 to 218, so 204 leaves 6 pixels free on either
// side.
constexpr int kQuestionWidth = 204;
// Frames of the art banks.
constexpr std::size_t kIconRowFrames = 71;  // the row's art needs more than this
constexpr int kRowBackFrame = 6;
constexpr int kRowFillFrame = 8;
// The button's index is added to this base and to kRowOffFrame: frames 64 to 67 are the pressed
// looks and 68 to 71 the disabled ones. The highest, 71, is why the bank must hold more than
// kIconRowFrames.
constexpr int kRowPressedFrame = 64;
constexpr int kRowOffFrame = 68;
constexpr std::size_t kStripMaskFrames = 8;  // masks need more than this
constexpr int kEmptyPortraitFrame = 9;
constexpr int kFullIconFrame = 10;
constexpr int kHalfIconFrame = 11;
constexpr int kStripButtonW = 26;
constexpr int kStripButtonH = 25;
// The band from 49 to 74 is 25 high, equal to kStripButtonH, so testing the band before the single
// buttons cuts nothing off the plain button boxes.
constexpr int kStripBandTop = 49;
constexpr int kStripBandBottom = 74;
constexpr int kPortraitSize = 64;
// Tooltip numbers of the row's and the strip's buttons.
constexpr std::array<int, 4> kRowTips = {76, 386, 78, 79};
// Same order as kBizBtnX and the strip's hit indices: sack, raid, wage.
constexpr std::array<int, 3> kStripTips = {419, 184, 421};
// Indexed by the sum of two stats divided by 8 and capped at 15. The values count half icons, so 5
// is drawn as two full icons and one half.
constexpr std::array<int, 16> kRating = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};
constexpr std::array<const char*, 4> kRowLabels = {"P", "C", "SH", "$"};

// Gives the button state used throughout: 0 is up, 1 pressed, 2 disabled. Disabled wins over
// pressed.
int states_of(bool ok, bool pressed) { return !ok ? 2 : (pressed ? 1 : 0); }

bool in_span(float v, float lo, float hi) { return v >= lo && v < hi; }

// Yields null for a missing bank, an index past its end or an empty frame, so blit_frame simply
// draws nothing in those cases.
const assets::Sprite* frame_of(const std::optional<assets::SpriteBank>& bank, std::size_t i) {
  if (!bank || i >= bank->size() || (*bank)[i].w <= 0) return nullptr;
  return &(*bank)[i];
}

void blit_frame(present::Framebuffer& fb, const std::optional<assets::SpriteBank>& bank, std::size_t i, int x, int y,
                int s) {
  if (const assets::Sprite* f = frame_of(bank, i)) fb.blit_stretched(*f, x, y, f->w * s, f->h * s);
}

void outlined_box(present::Framebuffer& fb, int x, int y, int w, int h, std::uint32_t fill) {
  fb.fill_rect(x, y, w, h, fill);
  fb.frame_rect(x, y, w, h, 1, kOutline);
}

// Text that wraps to three or more lines loses everything after the second, because the places
// that show it have room for two.
std::vector<std::string> two_lines(const present::Font* font, const std::string& text, int width) {
  std::vector<std::string> lines = wrap_words(font, text, width);
  if (lines.size() >= 3) lines.resize(2);
  return lines;
}

}  // namespace

// The line height is read once here, with 16 standing in when no font is loaded. Layout and hit
// tests can therefore still be computed without a font.
BizPopupWindow::BizPopupWindow(const AppRefs& refs, const WorldFacts& facts, UiCues& cues, PortraitSource portraits,
                               const std::vector<std::uint64_t>& units, const std::int32_t& unit_cursor)
    : refs_(refs), facts_(facts), cues_(cues), portraits_(std::move(portraits)), units_(units),
      unit_cursor_(unit_cursor) {
  const present::Font* font = refs_.assets != nullptr ? loaded_text_font(*refs_.assets) : nullptr;
  line_height = font != nullptr ? font->line_height : 16;
}

const core::Cell* BizPopupWindow::building(const PopupCell& site) const {
  return facts_.business_at(site.col, site.row);
}

// Places outside the player's knowledge still count as known unless they are a business or of site
// kind 2 or 4. title and draw use this to decide what may be revealed.
bool BizPopupWindow::place_known(const PopupCell& site, const core::Cell* b) const {
  if (facts_.player_knows_place(b)) return true;
  return !site.caption.is_business && site.caption.site_kind != 2 && site.caption.site_kind != 4;
}

// True when another gang either owns the place or protects it. With human gang 0, no owner and
// protector 2 the answer is true; with owner 0 and no protector it is false.
bool BizPopupWindow::raid_possible(const core::Cell* b) const {
  const std::int32_t h = WorldFacts::human_gang(facts_.world());
  if (h < 0 || b == nullptr) return false;
  const bool owner = b->owner_gang >= 0 && b->owner_gang != h;
  const bool protector = b->has_protector() && static_cast<std::int32_t>(b->protector_gang) != h;
  return owner || protector;
}

// Control means protection, not ownership. The h >= 0 test keeps an absent human gang from
// matching any protector value.
bool BizPopupWindow::player_controls(const core::Cell* b) const {
  const std::int32_t h = WorldFacts::human_gang(facts_.world());
  return b != nullptr && h >= 0 && static_cast<std::int32_t>(b->protector_gang) == h;
}

// Returns the states of states_of for button k. Button 0 is a toggle whose pressed state mirrors
// the cell, button 1 has no pressed state, and the last two look pressed while their own
// confirmation is open.
int BizPopupWindow::row_state(int k, const PopupCell& site, const core::Cell* b) const {
  switch (k) {
    case 0:
      if (b == nullptr || b->works_kind != 0) return 2;
      return b->is_kept_running() ? 1 : 0;
    case 1:
      return player_controls(b) ? 0 : 2;
    case 2:
      return states_of(facts_.sack_check(site.col, site.row).shutdown_ok, mode == confirm_shutdown);
    default:
      return states_of(facts_.sack_check(site.col, site.row).sale_ok, mode == confirm_sale);
  }
}

// Finds the manager whose face may be shown. The entity must be alive, of subtype 26 to 31 and
// visible to the human gang; otherwise null makes draw fall back to the empty portrait.
const core::Entity* BizPopupWindow::shown_manager(const core::Cell* b) const {
  const core::World& world = facts_.world();
  const std::int32_t h = WorldFacts::human_gang(world);
  if (b == nullptr || b->manager_id == 0 || h < 0 || h > 3) return nullptr;
  const core::Entity* m = world.entities.find(b->manager_id);
  if (m == nullptr || m->alive == 0 || m->subtype < 26 || m->subtype > 31) return nullptr;
  return m->visible_to_gang(h) ? m : nullptr;
}

// For callers that need only the geometry. The description still has to be built, because its line
// count sets the height.
BizPopupLayout BizPopupWindow::measure(const PopupCell& site) const {
  std::vector<ColouredLine> lines;
  return measure_with(site, lines);
}

// Computes the layout in unscaled pixels relative to the client area; callers multiply by the UI
// scale. The result depends on mode, so a layout taken before a mode change no longer fits
// afterwards.
BizPopupLayout BizPopupWindow::measure_with(const PopupCell& site, std::vector<ColouredLine>& lines) const {
  BizPopupLayout lay;
  const core::Cell* b = building(site);
  const BuildingCaption& cap = site.caption;
  lay.show_buttons = cap.is_business && b != nullptr && facts_.player_has_stake(b);
  const std::uint8_t k = cap.site_kind;
  lay.show_person = cap.is_business || k == 2 || k == 4 || k == 6 || k == 7;
  lay.row_height = lay.show_buttons ? kButtonSize : 0;
  lay.person_text_x = lay.show_person ? 70 : 4;
  // With both buttons and person shown the text starts at 22 + 24 + 46 = 92; with neither it
  // starts at 22.
  lay.text_top = 22 + lay.row_height + (lay.show_person ? 46 : 0);
  lines.clear();
  const present::Font* font = refs_.assets != nullptr ? loaded_text_font(*refs_.assets) : nullptr;
  facts_.business_description(lines, cap, b, font, kDescriptionWidth);
  lay.line_count = static_cast<int>(lines.size());
  const int d = line_height * lay.line_count + lay.text_top;
  // The panel goes 4 pixels below the description. Three lines of height 16 with text_top 92 give
  // d = 140 and a panel at 144. Other methods treat a panel_y below 1 as no panel.
  if (mode != normal && lay.show_buttons) lay.panel_y = d + 4;
  // The extra line_height reserves the bottom row for message. The confirmation or wage panel's
  // height is added after the minimum is applied, so opening a panel always lengthens the window.
  lay.height = std::max(kMinHeight, line_height + d + 6);
  if (lay.show_buttons) {
    if (mode == confirm_shutdown || mode == confirm_sale || mode == confirm_sack) lay.height += 64;
    if (mode == wage_edit) lay.height += 48;
  }
  return lay;
}

// Picks the line that says who runs the place, trying in turn the living manager, the owning
// gang's living boss, the label of an independent owner, and a stock sentence. The first that
// yields text wins.
BizPopupWindow::ManagerLine BizPopupWindow::manager_line(const PopupCell& site) const {
  ManagerLine out;
  const core::World& world = facts_.world();
  const core::Cell* b = building(site);
  if (b == nullptr) return out;
  const std::int32_t human = WorldFacts::human_gang(world);
  const std::int32_t h = std::max(0, human);
  std::int32_t g = b->owner_gang;
  // Without an owner on the cell itself, the owner of its premises is used, but only for premises
  // types up to 14.
  if (g < 0 && b->has_premises != 0 && b->premises.type <= 14) g = b->premises.owner_gang;
  const core::Entity* m = nullptr;
  std::uint64_t m_index = 0;
  if (b->manager_id != 0) {
    m = world.entities.find(b->manager_id);
    if (m != nullptr && m->alive == 0) m = nullptr;
    // Ids start at 1 and 0 means nobody, while person_full_name takes a zero-based index, hence
    // the subtraction.
    if (m != nullptr) m_index = b->manager_id - 1;
  }
  // The range test on g must come before boss_ids[g] is read, since g can be negative for an
  // unowned place.
  if (m == nullptr && g >= 0 && g <= 3 && world.boss_ids[g] != 0) {
    m = world.entities.find(world.boss_ids[g]);
    if (m != nullptr && m->alive == 0) m = nullptr;
    if (m != nullptr) m_index = world.boss_ids[g] - 1;
  }
  if (m != nullptr && m->subtype >= 26 && m->subtype <= 31) {
    std::string first, nick, last;
    facts_.person_full_name(m_index, first, nick, last);
    const core::Cell* home = facts_.business_at(m->home_x, m->home_y);
    // The nickname appears only if the player knows the business at the person's home cell;
    // otherwise the plain first and last names are used.
    if (facts_.player_knows_place(home) && !nick.empty())
      out.text = first + " \"" + nick + "\" " + last;
    else
      out.text = first + " " + last;
    const int w = m->current_wage();
    // Colour 176 marks someone paid more than 20 below the expected wage. A wage of 50 against 75
    // gives 70 < 75 and so 176; against 70 it gives 21.
    out.palette = w + 20 < static_cast<int>(m->expected_wage) ? 176 : 21;
  } else if (b->independent != 0) {
    const core::OwnerLabel label = world.premises_owner_label(site.col, site.row, h);
    if (label.kind == 1) {
      out.text = label.name;
      out.palette = 21;
    }
  }
  if (out.text.empty()) {
    // g is negative when no owner was found, while h is at least 0, so an unowned place gets the
    // "Don't know" sentence.
    out.text = g == h ? "You don't have anyone running this business." : "Don't know who's running this place, boss.";
    out.palette = 0;
  }
  return out;
}

// Gives an unplaced window its first position, then keeps it within the frame. lay.height covers
// the client area, and the 25 added here and in inside makes up the outer height.
void BizPopupWindow::clamp_position(const BizPopupLayout& lay, int s, int frame_w, int frame_h) {
  if (!placed()) {
    x = kFirstX;
    y = kFirstY;
  }
  // The lower bound inside std::max keeps the upper limit from falling below the lower one, which
  // std::clamp requires. A window too big for the frame is pinned to the left edge or to kTopRow.
  const float max_x = static_cast<float>(std::max(0, frame_w - kOuterWidth * s));
  const float max_y = static_cast<float>(std::max(kTopRow, frame_h - (lay.height + 25) * s));
  x = std::clamp(x, 0.0f, max_x);
  y = std::clamp(y, static_cast<float>(kTopRow), max_y);
}

bool BizPopupWindow::inside(const BizPopupLayout& lay, int s, float px, float py) const {
  return in_span(px, x, x + static_cast<float>(kOuterWidth * s)) &&
         in_span(py, y, y + static_cast<float>((lay.height + 25) * s));
}

// The knowledge test comes first so that an unknown place shows "Unknown" even when its caption
// carries a title.
std::string BizPopupWindow::title(const PopupCell& site) const {
  const BuildingCaption& cap = site.caption;
  if (!place_known(site, building(site))) return "Unknown";
  if (!cap.title.empty()) return cap.title;
  if (cap.is_business) return "Business";
  if (cap.site_kind == 8) return "Municipal Building";
  if (cap.site_kind == 12 || cap.site_kind == 13) return "An alley";
  return "City ground";
}

void BizPopupWindow::draw(const FrameContext& ctx) {
  const PopupCell* site = ctx.popup_cell;
  if (site == nullptr || !site->valid || ctx.frame == nullptr || refs_.assets == nullptr) return;
  const AppAssets& assets = *refs_.assets;
  present::Framebuffer& fb = *ctx.frame;
  const int s = std::max(1, ctx.ui_scale);
  std::vector<ColouredLine> lines;
  // The same pass yields both the layout and the coloured lines drawn further down, so line_count
  // and the text agree.
  const BizPopupLayout lay = measure_with(*site, lines);
  const core::Cell* b = building(*site);
  const std::string name = title(*site);
  // Must run before x and y are read: it sets the first position, and corrects one left outside
  // the frame by a drag or a change of window height.
  clamp_position(lay, s, fb.width, fb.height);
  const int ox = static_cast<int>(x);
  const int oy = static_cast<int>(y);
  draw_window_frame(fb, assets, s, ox, oy, kClientWidth, lay.height, name);
  const int L = ox + kBorderWidth * s;
  const int T = oy + kTitleBarHeight * s;
  const present::Font* font = loaded_text_font(assets);

  if (lay.show_buttons) {
    // The art is used only if the bank reaches the last frame the row needs; otherwise the whole
    // row falls back to labelled boxes.
    const bool art = assets.window_icons && assets.window_icons->size() > kIconRowFrames;
    if (art) {
      blit_frame(fb, assets.window_icons, kRowBackFrame, L, T, s);
      for (int fx = 96; fx <= 192; fx += 32) blit_frame(fb, assets.window_icons, kRowFillFrame, L + fx * s, T, s);
    }
    for (int k = 0; k < kRowButtons; ++k) {
      const int state = row_state(k, *site, b);
      const int bx = L + kButtonSize * k * s;
      if (art) {
        // State 0 needs no frame of its own, as the row background already shows the button up.
        if (state == 1) blit_frame(fb, assets.window_icons, static_cast<std::size_t>(kRowPressedFrame + k), bx, T, s);
        if (state == 2) blit_frame(fb, assets.window_icons, static_cast<std::size_t>(kRowOffFrame + k), bx, T, s);
        continue;
      }
      outlined_box(fb, bx, T, kButtonSize * s, kButtonSize * s, state == 2 ? kButtonOffFill : kButtonFill);
      if (font != nullptr)
        font->draw_centred(fb, bx + 12 * s, T + (kButtonSize * s - font->line_height) / 2,
                           kRowLabels[static_cast<std::size_t>(k)], kTextColour, 1);
    }
  }

  // Top of the portrait strip: level with T when the button row is hidden, 24 scaled pixels lower
  // when it is shown.
  const int P = T + lay.row_height * s;
  if (lay.show_person) {
    const bool known = place_known(*site, b);
    const core::Entity* m = known ? shown_manager(b) : nullptr;
    const assets::Sprite* face = m != nullptr && portraits_ ? portraits_(m->tag + 1) : nullptr;
    if (face != nullptr && face->w > 0)
      fb.blit_stretched(*face, L, P, kPortraitSize * s, kPortraitSize * s);
    else if (assets.building_window && assets.building_window->size() > kEmptyPortraitFrame)
      blit_frame(fb, assets.building_window, kEmptyPortraitFrame, L, P, s);
    const core::World& world = facts_.world();
    // Bosses get no rating. A non-null m means shown_manager was given a cell, so b can be read
    // here.
    const bool rated = m != nullptr && m->is_street_rank() && m->gang >= 0 && m->gang <= 3 &&
                       world.boss_ids[m->gang] != b->manager_id;
    if (rated && assets.building_window && assets.building_window->size() > kHalfIconFrame) {
      // Stats of 35 and 40 give 75 >> 3 = 9 and a rating of 7: three full icons, then one half at
      // the x the loop stopped at.
      const int r = kRating[static_cast<std::size_t>(std::min((m->stats[3] + m->stats[4]) >> 3, 15))];
      int ix = L + 70 * s;
      for (int i = 0; i < r / 2; ++i, ix += 16 * s) blit_frame(fb, assets.building_window, kFullIconFrame, ix, P + 35 * s, s);
      if (r % 2 != 0) blit_frame(fb, assets.building_window, kHalfIconFrame, ix, P + 35 * s, s);
    }
    if (lay.show_buttons && assets.building_window) {
      const SackCheck sc = facts_.sack_check(site->col, site->row);
      // Each strip button has three consecutive frames: 0 to 2 for sack, 3 to 5 for raid, 6 to 8
      // for wage. The last of each three is the disabled look; raid has no open mode and so skips
      // its middle one.
      const std::array<int, 3> frames = {
          !sc.can_sack ? 2 : (mode == confirm_sack ? 1 : 0),
          raid_possible(b) ? 3 : 5,
          facts_.manager_at(site->col, site->row) < 0 ? 8 : (mode == wage_edit ? 7 : 6),
      };
      for (std::size_t i = 0; i < frames.size(); ++i)
        blit_frame(fb, assets.building_window, static_cast<std::size_t>(frames[i]), L + kBizBtnX[i] * s,
                   P + kStripBandTop * s, s);
    }
  }

  // Everything below needs the font, so without one the panel is not drawn either.
  if (font == nullptr) return;
  const ManagerLine who = manager_line(*site);
  const std::uint32_t who_colour = palette_or(assets, who.palette, kTextColour);
  const std::vector<std::string> who_lines = two_lines(font, who.text, 218 - lay.person_text_x);
  for (std::size_t k = 0; k < who_lines.size(); ++k)
    font->draw(fb, L + lay.person_text_x * s, P + 4 * s + static_cast<int>(k) * line_height * s, who_lines[k],
               who_colour, s);

  // The last allowed description line starts one line above message. With height 162 and line
  // height 16 the limit is 126, so lines at 92, 108 and 124 are drawn and one at 140 would be
  // dropped.
  const int last_y = T + (lay.height - 2 * line_height - 4) * s;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int ly = T + (lay.text_top + line_height * static_cast<int>(k)) * s;
    if (ly > last_y) break;
    font->draw(fb, L + 4 * s, ly, lines[k].text, lines[k].colour, s);
  }
  if (!message.empty())
    font->draw(fb, L + 4 * s, T + (lay.height - line_height - 4) * s, message, kMessageColour, s);

  if (lay.panel_y <= 0) return;
  const int py = T + lay.panel_y * s;
  if (mode == wage_edit) {
    outlined_box(fb, L + 2 * s, py, kDescriptionWidth * s, 44 * s, kPanelFill);
    // The step buttons span x 8 to 26 and 74 to 92, starting 18 below the panel top. hover,
    // click_buttons and repeat_step repeat these numbers, so a change must be made in all of them.
    for (const auto& [bx, sym] : {std::pair{8, "-"}, std::pair{74, "+"}}) {
      outlined_box(fb, L + bx * s, py + 18 * s, 18 * s, 18 * s, kButtonFill);
      font->draw_centred(fb, L + (bx + 9) * s, py + 22 * s, sym, kTextColour, s);
    }
    font->draw_centred(fb, L + 50 * s, py + 22 * s, "$" + std::to_string(wage), kTextColour, s);
    font->draw(fb, L + 100 * s, py + 22 * s, "a week", kTextColour, s);
    return;
  }
  outlined_box(fb, L + 2 * s, py, kDescriptionWidth * s, 60 * s, kPanelFill);
  const std::vector<std::string> asked = two_lines(font, question, kQuestionWidth);
  for (std::size_t k = 0; k < asked.size(); ++k)
    font->draw(fb, L + 8 * s, T + (lay.panel_y + 3 + line_height * static_cast<int>(k)) * s, asked[k], kTextColour,
               s);
  // click_confirmation tests these same spans: YES from 36 to 84, NO from 132 to 180, both from 38
  // to 56 below the panel top.
  for (const auto& [bx, word] : {std::pair{36, "YES"}, std::pair{132, "NO"}}) {
    outlined_box(fb, L + bx * s, py + 38 * s, 48 * s, 18 * s, kButtonFill);
    font->draw_centred(fb, L + (bx + 24) * s, py + 42 * s, word, kTextColour, s);
  }
}

// Tests strip button i by the opaque pixels of a mask frame when the art is loaded, and otherwise
// by a plain 26 by 25 box. left and row_y are the strip's origin in screen pixels.
bool BizPopupWindow::strip_button_hit(int i, float px, float py, float left, float row_y, int s) const {
  if (i < 0 || i > 2) return false;
  s = std::max(1, s);
  const float cx = left + static_cast<float>(kBizBtnX[i] * s);
  const float cy = row_y + static_cast<float>(kStripBandTop * s);
  const AppAssets* assets = refs_.assets;
  if (assets != nullptr && assets->building_window && assets->building_window->size() > kStripMaskFrames &&
      (*assets->building_window)[static_cast<std::size_t>(i)].w > 0) {
    const assets::Sprite& mask = (*assets->building_window)[static_cast<std::size_t>(i)];
    // Dividing by the scale turns screen pixels into mask pixels. floor matters just left of or
    // above the button: -0.5 becomes -1 and is rejected, where a plain cast would give 0.
    const int mx = static_cast<int>(std::floor((px - cx) / static_cast<float>(s)));
    const int my = static_cast<int>(std::floor((py - cy) / static_cast<float>(s)));
    if (mx < 0 || my < 0 || mx >= mask.w || my >= mask.h) return false;
    // The top byte of a pixel is its alpha, so fully transparent parts of the mask don't count as
    // hits.
    return (mask.pixels[static_cast<std::size_t>(my * mask.w + mx)] >> 24) != 0;
  }
  return in_span(px, cx, cx + static_cast<float>(kStripButtonW * s)) &&
         in_span(py, cy, cy + static_cast<float>(kStripButtonH * s));
}

// Classifies the pointer: -1 is outside or no window, 11 the title bar, 8 something that can be
// pressed, 9 a disabled button or the empty rest of the button row, and 10 any other part of the
// window.
int BizPopupWindow::hover(const FrameContext& ctx, float px, float py) {
  const PopupCell* site = ctx.popup_cell;
  if (site == nullptr || !site->valid || !placed()) return -1;
  const int s = std::max(1, ctx.ui_scale);
  const BizPopupLayout lay = measure(*site);
  if (!inside(lay, s, px, py)) return -1;
  const int bar = title_bar_hit(s, static_cast<int>(x), static_cast<int>(y), px, py);
  if (bar == kHitTitle) return 11;
  if (bar == kHitClose) return 8;
  if (!lay.show_buttons) return 10;
  const float L = x + static_cast<float>(kBorderWidth * s);
  const float T = y + static_cast<float>(kTitleBarHeight * s);
  const core::Cell* b = building(*site);
  if (in_span(py, T, T + static_cast<float>(kButtonSize * s))) {
    if (!in_span(px, L, L + static_cast<float>(kRowButtons * kButtonSize * s))) return 9;
    const int k = static_cast<int>((px - L) / static_cast<float>(kButtonSize * s));
    return row_state(k, *site, b) == 2 ? 9 : 8;
  }
  const float P = T + static_cast<float>(lay.row_height * s);
  if (in_span(py, P + static_cast<float>(kStripBandTop * s), P + static_cast<float>(kStripBandBottom * s))) {
    if (strip_button_hit(2, px, py, L, P, s)) return facts_.manager_at(site->col, site->row) < 0 ? 9 : 8;
    if (strip_button_hit(1, px, py, L, P, s)) return raid_possible(b) ? 8 : 9;
    if (strip_button_hit(0, px, py, L, P, s)) return facts_.sack_check(site->col, site->row).can_sack ? 8 : 9;
    return 10;
  }
  if (mode == wage_edit && lay.panel_y >= 1) {
    const float rows = T + static_cast<float>((lay.panel_y + 18) * s);
    if (in_span(py, rows, rows + static_cast<float>(18 * s)) &&
        (in_span(px, L + static_cast<float>(8 * s), L + static_cast<float>(26 * s)) ||
         in_span(px, L + static_cast<float>(74 * s), L + static_cast<float>(92 * s))))
      return 8;
  }
  return 10;
}

// Returns the id whose tooltip should show, or 0 for none, including while the window is dragged.
// Strip buttons keep their tooltip when disabled.
int BizPopupWindow::button_at(const PopupCell& site, float px, float py, int s) const {
  if (!site.valid || !placed() || dragging) return 0;
  s = std::max(1, s);
  const BizPopupLayout lay = measure(site);
  if (!lay.show_buttons) return 0;
  const float L = x + static_cast<float>(kBorderWidth * s);
  const float T = y + static_cast<float>(kTitleBarHeight * s);
  if (in_span(py, T, T + static_cast<float>(kButtonSize * s)) &&
      in_span(px, L, L + static_cast<float>(kRowButtons * kButtonSize * s))) {
    const int k = static_cast<int>((px - L) / static_cast<float>(kButtonSize * s));
    const core::Cell* b = building(site);
    // The toggle reports its id even when disabled, unlike the other three buttons of the row.
    const int state = k == 0 ? 0 : (k == 1 ? (player_controls(b) ? 0 : 2) : row_state(k, site, b));
    return state == 2 ? 0 : kToggle + k;
  }
  const float P = T + static_cast<float>(lay.row_height * s);
  for (int i = 0; i < 3; ++i)
    if (strip_button_hit(i, px, py, L, P, s)) return kSack + i;
  return 0;
}

// dwell counts the time spent on one button. Moving straight to another restarts it, so
// draw_caption waits its full delay again.
void BizPopupWindow::track_hover(int id, double dt) {
  if (id != hovered_id) {
    hovered_id = id;
    dwell = 0.0;
  } else if (id != 0) {
    dwell += dt;
  }
}

void BizPopupWindow::reset_for_site() {
  mode = normal;
  message.clear();
  question.clear();
}

void BizPopupWindow::set_wage_row(const PopupCell& site) {
  const std::int64_t manager = facts_.manager_at(site.col, site.row);
  if (manager < 0 || refs_.commands == nullptr) return;
  // The message quotes the figure the command returns rather than the wage field.
  const CmdResult r = refs_.commands->set_wage({static_cast<std::uint32_t>(manager), wage});
  message = "Wage set: " + format_money(r.index) + "/wk";
}

// Sends the chosen unit to this building. Having no unit, no building or no command layer is
// handled like a refused order: message is cleared and cue 1 played, so success alone leaves a
// text.
void BizPopupWindow::issue_order(const PopupCell& site, std::uint8_t kind, const std::string& name) {
  const std::int64_t unit = facts_.pick_order_unit(units_, unit_cursor_);
  const core::Cell* b = building(site);
  if (unit < 0 || b == nullptr || refs_.commands == nullptr) {
    message.clear();
    cues_.play_cue(1);
    return;
  }
  core::Order order;
  order.kind = kind;
  order.target_x = b->x;
  order.target_y = b->y;
  const std::int32_t h = WorldFacts::human_gang_or_zero(facts_.world());
  const CmdResult r =
      refs_.commands->order_entity({static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(unit), order});
  // A refused order is not shown as sent.
  if (!r.ok) {
    message.clear();
    cues_.play_cue(1);
    return;
  }
  message = name + " ordered.";
  cues_.play_cue(0);
}

void BizPopupWindow::click_confirmation(PopupCell& site, const BizPopupLayout& lay, int s, float px, float py) {
  const core::Cell* b = building(site);
  if (lay.panel_y < 1 || b == nullptr || refs_.commands == nullptr) return;
  const float L = x + static_cast<float>(kBorderWidth * s);
  const float T = y + static_cast<float>(kTitleBarHeight * s);
  // 38 below the panel top is where draw puts the YES and NO buttons.
  const float top = T + static_cast<float>((lay.panel_y + 38) * s);
  if (!in_span(py, top, top + static_cast<float>(18 * s))) return;
  const bool yes = in_span(px, L + static_cast<float>(36 * s), L + static_cast<float>(84 * s));
  const bool no = in_span(px, L + static_cast<float>(132 * s), L + static_cast<float>(180 * s));
  if (no) {
    mode = normal;
    question.clear();
    message.clear();
    cues_.play_cue(0);
    return;
  }
  // A click on the button row's height but beside both buttons leaves the question open.
  if (!yes) return;
  const std::int32_t h = WorldFacts::human_gang(facts_.world());
  const PremisesArgs args{static_cast<std::uint32_t>(site.col), static_cast<std::uint32_t>(site.row),
                          static_cast<std::uint32_t>(h)};
  Commands& commands = *refs_.commands;
  if (mode == confirm_shutdown) {
    const CmdResult r = commands.book_shutdown(args);
    message = r.ok ? "Shutdown agreed - closing this week." : r.message;
  } else if (mode == confirm_sale) {
    const CmdResult r = commands.book_sale(args);
    if (r.ok) {
      char text[96];
      std::snprintf(text, sizeof text, "Sale agreed: $%lld at the week's end.", static_cast<long long>(r.index));
      message = text;
    } else {
      message = r.message;
    }
  } else {
    const CmdResult r = commands.sack_manager(args);
    if (r.ok) {
      message.clear();
      std::printf("[popup] sacked entity %zu\n", static_cast<std::size_t>(r.entity));
    } else {
      message = r.message;
    }
  }
  // The question closes whether or not the command succeeded; on refusal the reason stays in
  // message.
  mode = normal;
  question.clear();
  cues_.play_cue(0);
}

// Handles clicks while no confirmation is open, which includes wage_edit. The button row is tried
// first, then the strip, then the wage steps, and each handled press returns before the next
// group.
void BizPopupWindow::click_buttons(const PopupCell& site, const BizPopupLayout& lay, int s, float px, float py) {
  const float L = x + static_cast<float>(kBorderWidth * s);
  const float T = y + static_cast<float>(kTitleBarHeight * s);
  const core::Cell* b = building(site);
  int k = -1;
  if (in_span(px, L, L + static_cast<float>(kRowButtons * kButtonSize * s)) &&
      in_span(py, T, T + static_cast<float>(kButtonSize * s)))
    k = static_cast<int>((px - L) / static_cast<float>(kButtonSize * s));
  // Leaves mode alone, so a refused press during wage editing doesn't close the wage panel.
  const auto refuse = [this](std::string text) {
    message = std::move(text);
    cues_.play_cue(1);
  };
  const auto ask = [this](Mode m, std::string text) {
    mode = m;
    question = std::move(text);
    message.clear();
    cues_.play_cue(0);
  };
  if (k == 0) {
    const int state = row_state(0, site, b);
    if (state == 2) return refuse("");
    // Passes the new value of the flag: true when the button was up (state 0), false when it was
    // pressed (state 1).
    if (refs_.commands != nullptr) refs_.commands->toggle_business_flag({b->x, b->y, state == 0});
    mode = normal;
    message.clear();
    cues_.play_cue(0);
    return;
  }
  if (k == 1) {
    if (player_controls(b)) return issue_order(site, kCollectionOrder, "Collection");
    return refuse("");
  }
  if (k == 2 || k == 3) {
    const SackCheck sc = facts_.sack_check(site.col, site.row);
    if (k == 2) {
      if (!sc.shutdown_ok) return refuse(sc.shutdown_refusal);
      return ask(confirm_shutdown, "Do you really want to shut down this business?");
    }
    if (!sc.sale_ok) return refuse(sc.sale_refusal);
    // This is the offer at the moment of asking. The text after YES uses the amount book_sale
    // returns instead.
    const std::int64_t price = b != nullptr ? facts_.world().sale_offer(b->x, b->y) : 0;
    char text[96];
    std::snprintf(text, sizeof text, "Do you really want to sell for $%lld?", static_cast<long long>(price));
    return ask(confirm_sale, text);
  }
  const float P = T + static_cast<float>(lay.row_height * s);
  int hit = -1;
  if (in_span(py, P + static_cast<float>(kStripBandTop * s), P + static_cast<float>(kStripBandBottom * s))) {
    for (int i = 0; i < 3 && hit < 0; ++i)
      if (strip_button_hit(i, px, py, L, P, s)) hit = i;
  }
  if (hit == 0) {
    const SackCheck sc = facts_.sack_check(site.col, site.row);
    if (!sc.can_sack) return refuse(sc.sack_refusal);
    const std::string rank = sc.manager >= 0 ? facts_.rank_title(static_cast<std::uint64_t>(sc.manager), units_) : "";
    return ask(confirm_sack, "Do you really want to sack " + rank + "?");
  }
  if (hit == 1) {
    if (raid_possible(b)) return issue_order(site, kRaidOrder, "Raid");
    return refuse("");
  }
  if (hit == 2) {
    const std::int64_t manager = facts_.manager_at(site.col, site.row);
    if (manager < 0) return refuse("");
    // The wage button works as open and commit: the first press opens the editor, the second sends
    // the wage and closes it.
    if (mode == wage_edit) {
      set_wage_row(site);
      mode = normal;
      cues_.play_cue(0);
      return;
    }
    const std::uint16_t pay = facts_.world().entities.entities[static_cast<std::size_t>(manager)].wage;
    // A manager with no pay starts from kDefaultWage. The clamp brings an existing wage outside
    // the limits into the range the step buttons work in.
    wage = std::clamp<std::int32_t>(pay == 0 ? kDefaultWage : pay, kMinWage, kMaxWage);
    // question is passed back unchanged, since the wage panel doesn't display it.
    return ask(wage_edit, question);
  }
  if (mode != wage_edit || lay.panel_y < 1) return;
  const float rows = T + static_cast<float>((lay.panel_y + 18) * s);
  if (!in_span(py, rows, rows + static_cast<float>(18 * s))) return;
  if (in_span(px, L + static_cast<float>(8 * s), L + static_cast<float>(26 * s))) {
    wage = std::max(kMinWage, wage - 1);
    // The press itself moves the wage by one; the stored direction lets repeat_step carry on if
    // the button stays held.
    repeat_step_dir = -1;
  } else if (in_span(px, L + static_cast<float>(74 * s), L + static_cast<float>(92 * s))) {
    wage = std::min(kMaxWage, wage + 1);
    repeat_step_dir = 1;
  } else {
    return;
  }
  repeat_time = 0.0;
  cues_.play_cue(0);
}

// Returns true for every click inside the window, even on a part that does nothing, so the caller
// can tell it was taken. False means it fell outside or no window is open.
bool BizPopupWindow::click(const FrameContext& ctx, float px, float py) {
  PopupCell* site = ctx.popup_cell;
  if (site == nullptr || !site->valid || !placed()) return false;
  const int s = std::max(1, ctx.ui_scale);
  const BizPopupLayout lay = measure(*site);
  if (!inside(lay, s, px, py)) return false;
  const int bar = title_bar_hit(s, static_cast<int>(x), static_cast<int>(y), px, py);
  if (bar == kHitClose) {
    // Closing during wage editing still sends the wage. It has to happen before reset_for_site,
    // which sets mode back to normal; the message it writes is then cleared.
    if (mode == wage_edit) set_wage_row(*site);
    reset_for_site();
    // Clearing valid is what closes the window, as draw, hover and click all stop on an invalid
    // cell.
    site->valid = false;
    cues_.play_cue(0);
    return true;
  }
  if (bar == kHitTitle) {
    dragging = true;
    // Remembers where on the bar the pointer took hold, so the window doesn't jump under it when
    // drag_to moves it.
    drag_dx = px - x;
    drag_dy = py - y;
    return true;
  }
  if (!lay.show_buttons) return true;
  if (mode == confirm_shutdown || mode == confirm_sale || mode == confirm_sack) {
    click_confirmation(*site, lay, s, px, py);
  } else {
    click_buttons(*site, lay, s, px, py);
  }
  return true;
}

void BizPopupWindow::drag_to(const platform::InputFrame& input) {
  if (!dragging) return;
  if (!input.left_held) {
    dragging = false;
    return;
  }
  // Masking the low two bits snaps x down to a multiple of 4: 203 becomes 200 and -5 becomes -8. y
  // moves freely, and the next draw clamps both.
  x = static_cast<float>(static_cast<int>(input.mouse_x - drag_dx) & ~3);
  y = input.mouse_y - drag_dy;
}

// Keeps changing the wage while a step button is held. Each condition is checked anew on every
// call, including that the pointer is still on the button first pressed.
void BizPopupWindow::repeat_step(const platform::InputFrame& input, double dt, const FrameContext& ctx,
                                 bool blocked) {
  const PopupCell* site = ctx.popup_cell;
  bool held = repeat_step_dir != 0 && input.left_held && !blocked && mode == wage_edit && site != nullptr &&
              site->valid && placed();
  BizPopupLayout lay;
  if (held) {
    lay = measure(*site);
    held = lay.panel_y > 0;
  }
  if (held) {
    const int s = std::max(1, ctx.ui_scale);
    const float L = x + static_cast<float>(kBorderWidth * s);
    const float rows = y + static_cast<float>((kTitleBarHeight + lay.panel_y + 18) * s);
    const int bx = repeat_step_dir < 0 ? 8 : 74;
    held = in_span(input.mouse_y, rows, rows + static_cast<float>(18 * s)) &&
           in_span(input.mouse_x, L + static_cast<float>(bx * s), L + static_cast<float>((bx + 18) * s));
  }
  if (!held) {
    // Dropping the direction ends the repeat for good: sliding back onto the button does nothing
    // until it is clicked again.
    repeat_step_dir = 0;
    repeat_time = 0.0;
    return;
  }
  repeat_time += dt;
  // Once the delay has passed the wage moves by one per call, not per unit of time, so the speed
  // follows how often this is called. repeat_time isn't reset between steps.
  if (repeat_time >= kRepeatDelay) wage = std::clamp(wage + repeat_step_dir, kMinWage, kMaxWage);
}

void BizPopupWindow::draw_caption(const FrameContext& ctx) const {
  const PopupCell* site = ctx.popup_cell;
  if (hovered_id == 0 || dwell < kCaptionDelay || site == nullptr || !placed() || ctx.frame == nullptr ||
      refs_.assets == nullptr)
    return;
  const AppAssets& assets = *refs_.assets;
  int tip = -1;
  if (hovered_id >= kToggle && hovered_id <= kSale) tip = kRowTips[static_cast<std::size_t>(hovered_id - kToggle)];
  if (hovered_id >= kSack && hovered_id <= kWage) tip = kStripTips[static_cast<std::size_t>(hovered_id - kSack)];
  // A tooltip number beyond the loaded table shows nothing, as does an id outside both button
  // ranges, which leaves tip at -1.
  if (tip < 0 || static_cast<std::size_t>(tip) >= assets.tooltips.size()) return;
  const std::string& text = assets.tooltips[static_cast<std::size_t>(tip)];
  if (text.empty()) return;
  const int s = std::max(1, ctx.ui_scale);
  const int L = static_cast<int>(x) + kBorderWidth * s;
  const int T = static_cast<int>(y) + kTitleBarHeight * s;
  int ax = 0;
  int ay = 0;
  // Row ids lie below kSack, so this one comparison tells the two groups apart. Row captions hang
  // 1 pixel under the 24 pixel buttons, strip captions 10 under the band that ends at 74.
  if (hovered_id < kSack) {
    ax = L + (hovered_id - kToggle) * kButtonSize * s;
    ay = T + 25 * s;
  } else {
    ax = L + kBizBtnX[hovered_id - kSack] * s;
    ay = T + (measure(*site).row_height + 84) * s;
  }
  const present::Font* font =
      assets.tooltip_font && assets.tooltip_font->valid ? &*assets.tooltip_font : loaded_text_font(assets);
  // Without a font the frame's built-in letters, 6 x 10 each, at double size.
  const int text_w = font != nullptr ? font->width(text, 1) : present::text_width(text, 2);
  const int text_h = font != nullptr ? font->line_height : 20;
  present::Framebuffer& fb = *ctx.frame;
  // The text is inset by 6 on the left and right and by 4 above and below, which gives the 12 and
  // the 8.
  const int w = text_w + 12;
  const int h = text_h + 8;
  // Shifts the box back into the frame near the right or bottom edge. A box wider than the frame
  // starts at 0, since the upper limit is kept from going negative.
  const int bx = std::clamp(ax, 0, std::max(0, fb.width - w));
  const int by = std::clamp(ay, 0, std::max(0, fb.height - h));
  fb.blend_rect(bx, by, w, h, palette_entry(assets, 253), 245);
  fb.frame_rect(bx, by, w, h, 1, palette_entry(assets, 213));
  const std::uint32_t ink = palette_entry(assets, 134);
  if (font != nullptr)
    font->draw(fb, bx + 6, by + 4, text, ink, 1);
  else
    fb.draw_text(bx + 6, by + 4, 2, ink, text);
}

}  // namespace vyr::game::ui
