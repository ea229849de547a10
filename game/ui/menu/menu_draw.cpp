// The menu's painting: the page picture, the page texts, the list panel and
// an entry's description, the Hall of Fame, every widget of the page and
// the notice line. Painting reads the state and changes none of it, so a
// page's picture is a function of the state and the frame's size.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "data/art/colour.h"
#include "data/art/heads.h"
#include "game/assets/app_assets.h"
#include "game/display/display_options.h"
#include "game/frontend/game_catalogue.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/menu/menu_text.h"
#include "game/ui/portraits.h"
#include "platform/window/platform.h"
#include "present/text/money.h"

namespace vyr::game::ui {

namespace {

constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return assets::rgba(r, g, b, 255); }

// The colours below are opaque because rgb() passes an alpha of 255; translucency comes only from
// the separate strength argument given to blend_rect.
constexpr std::uint32_t kBackdrop = rgb(16, 18, 26);
constexpr std::uint32_t kTextWhite = rgb(230, 230, 230);
constexpr std::uint32_t kDim = rgb(140, 140, 150);
constexpr std::uint32_t kGold = rgb(212, 175, 55);
constexpr std::uint32_t kInk = rgb(10, 10, 10);
constexpr std::uint32_t kPaper = rgb(236, 236, 230);
constexpr std::uint32_t kHighlightRed = rgb(220, 60, 50);
constexpr std::uint32_t kButtonFace = rgb(220, 205, 160);
constexpr std::uint32_t kTrack = rgb(58, 48, 32);
constexpr std::uint32_t kGreyText = rgb(110, 110, 110);

constexpr const char* kVersionLine = "MARROWDALE V1.3";
constexpr const char* kCreditLine = "Marrowdale by tallowquill";
constexpr const char* kOverviewHint = "ESC TO EXIT - CONTROLS APPEAR WHEN THE NARRATION ENDS";

// List rows take ids from here upward by their index in the list, so selection 3 belongs to the
// row with id 103. draw_widget relies on this to find the marked row.
constexpr std::uint32_t kFirstRowId = 100;

// A design length times the page scale (and 1.25 with the 800 x 600 art),
// before it is cut to whole pixels.
float scaled_f(const PageSpace& space, float v) { return v * (space.hires != 0 ? 1.25f : 1.0f) * space.scale; }

// A rectangle filled and framed by a 1-pixel outline.
void boxed(present::Framebuffer& fb, int x, int y, int w, int h, std::uint32_t fill, std::uint32_t outline) {
  // Negative sizes become 0 before either call. The frame goes on after the fill because both
  // cover the same rectangle and the outline has to stay on top.
  fb.fill_rect(x, y, std::max(0, w), std::max(0, h), fill);
  fb.frame_rect(x, y, std::max(0, w), std::max(0, h), 1, outline);
}

// Gives null for a bank that is not loaded, an index outside it and a frame without pixels, so
// callers test one pointer. The sprite still belongs to the bank.
const assets::Sprite* bank_frame(const std::optional<assets::SpriteBank>& bank, int frame) {
  if (!bank || frame < 0 || static_cast<std::size_t>(frame) >= bank->size()) return nullptr;
  const assets::Sprite& s = (*bank)[static_cast<std::size_t>(frame)];
  return s.w > 0 && s.h > 0 ? &s : nullptr;
}

// The picture of a page other than the overview: its own, else the main
// menu's, else none.
const assets::BmpImage* page_picture(const AppAssets& assets, int page, int hof_view) {
  // Indexed by page number. The jump from 3 to 5 leaves out slot 4, which holds the picture for
  // the second view of page 3 and is chosen separately below.
  static constexpr std::array<int, 10> kPictureOfPage = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
  const auto loaded = [&assets](std::size_t i) -> const assets::BmpImage* {
    return assets.menu_pictures[i] ? &*assets.menu_pictures[i] : nullptr;
  };
  const assets::BmpImage* own = nullptr;
  // If picture 4 is not loaded, own stays null and the next test picks page 3's ordinary picture,
  // so the second view falls back to the first before the main menu's.
  if (page == 3 && hof_view == 1) own = loaded(4);
  if (own == nullptr && page >= 0 && page < static_cast<int>(kPictureOfPage.size()))
    own = loaded(static_cast<std::size_t>(kPictureOfPage[static_cast<std::size_t>(page)]));
  return own != nullptr ? own : loaded(kMainMenuPicture);
}

// The portrait category of a Hall of Fame row's person class: the people's
// table, where an odd id picks category 1 for classes 28 and 29 as the Hall
// of Fame does.
std::uint32_t hof_category(std::uint8_t person_class) { return portrait_kind(person_class, 1); }

// The money format without its currency sign.
std::string grouped(std::int64_t amount) {
  std::string text = format_money(amount);
  // Only the first dollar sign is cut, wherever it stands, so anything in front of it, such as a
  // minus sign, is kept.
  const std::size_t dollar = text.find('$');
  if (dollar != std::string::npos) text.erase(dollar, 1);
  return text;
}

std::string quoted(const std::string& nickname) { return "\"" + nickname + "\""; }

}  // namespace

// What one frame paints with.
struct MenuPaint {
  // Holds references to the frame and the assets, so it must not outlive the draw call that builds
  // it.
  present::Framebuffer& fb;
  PageSpace space;
  const AppAssets& assets;
  const present::Font* font = nullptr;  // the text font, or null
  float s = 1.0f;                       // the text scale: the page scale

  // x() and y() turn design positions into frame positions, while len() is for lengths. text() and
  // centred() expect frame pixels, so design coordinates have to pass through x() and y() first.
  int x(int v) const { return space.screen_x(v); }
  int y(int v) const { return space.screen_y(v); }
  int len(int v) const { return space.scaled(v); }
  // Without a font this is 0 and the two text helpers below do nothing; code that needs a visible
  // fallback has to test font itself.
  int line_height() const { return font != nullptr ? font->height_scaled(s) : 0; }
  void text(int px, int py, std::string_view t, std::uint32_t colour) const {
    if (font != nullptr) font->draw_scaled(fb, px, py, t, colour, s);
  }
  void centred(int px, int py, std::string_view t, std::uint32_t colour) const {
    if (font != nullptr) font->draw_scaled_centred(fb, px, py, t, colour, s);
  }
};

// Paints from back to front: backdrop, picture, page texts, widgets, notice. Without assets the
// frame is still cleared, so the previous frame's contents do not stay visible.
void MenuScreen::draw(const FrameContext& ctx) const {
  if (ctx.frame == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  fb.clear(kBackdrop);
  if (app_.assets == nullptr) return;
  const AppAssets& assets = *app_.assets;
  const PageSpace space = menu_space(fb.width, fb.height);
  // The members are filled by position, so this list must follow the order of MenuPaint's fields.
  // The text scale is the page scale alone, without the 1.25 that scaled_f adds for the larger
  // art.
  const MenuPaint p{fb, space, assets, assets.text_font ? &*assets.text_font : nullptr, space.scale};
  const int page = state_.page;

  const assets::BmpImage* picture = page == static_cast<int>(MenuPage::kOverview)
                                        ? overview_picture()
                                        : page_picture(assets, page, state_.hof_view);
  // With no picture at all the backdrop colour stays visible. The picture is stretched over the
  // whole 640 x 480 design area, whatever its own size.
  if (picture != nullptr) {
    const WidgetRect r = space.map_rect(0, 0, 640, 480);
    fb.blit_stretched_raw(picture->image, r.x, r.y, r.w, r.h);
  }

  // This test also protects draw_page_texts, which uses the font directly on the Game Options
  // page. The widgets lie outside it because they have their own way to draw without a font.
  if (p.font != nullptr) {
    if (page != static_cast<int>(MenuPage::kOverview)) p.text(p.x(10), p.y(10), kVersionLine, kTextWhite);
    // One design pixel, cut to whole pixels but kept at 1 or more: a scale of 0.5 would otherwise
    // give 0, and both the shadow offset and the panel outline would vanish.
    const int rule = std::max(1, static_cast<int>(scaled_f(space, 1.0f)));
    if (page == static_cast<int>(MenuPage::kMain)) {
      // The black copy goes first, moved right and down by one rule, so that the light copy on top
      // leaves it showing as a shadow.
      p.centred(p.x(320) + rule, p.y(468) + rule, kCreditLine, rgb(0, 0, 0));
      p.centred(p.x(320), p.y(468), kCreditLine, rgb(215, 215, 215));
    } else if (page == static_cast<int>(MenuPage::kOverview) && !state_.overview_controls) {
      p.centred(p.x(320), p.y(446), kOverviewHint, rgb(200, 200, 200));
    }
    // The dark panel has to come before the page texts and the widgets, or it would dim them as
    // well as the picture.
    if (page == 1 || page == 2 || page == 9) {
      const WidgetRect r = space.map_rect(62, 38, 404, 136);
      fb.blend_rect(r.x, r.y, r.w, r.h, rgb(10, 12, 10), 205);
      fb.frame_rect(r.x, r.y, r.w, r.h, rule, rgb(74, 76, 70));
    }
    draw_page_texts(p);
    if (page == static_cast<int>(MenuPage::kHallOfFame)) draw_hall_of_fame(p);
  }

  // Widgets are painted in list order, so a later one covers an earlier one where they overlap.
  // The notice comes last and lies over them all.
  for (const MenuWidget& w : menu_widgets_) draw_widget(p, w);
  draw_notice(p);
}

// The width serves only to find the centre, and a longer text runs past it. The common pair 124
// and 392 gives 124 + 196 = 320, the middle of the page.
void MenuScreen::draw_title(const MenuPaint& p, int x, int y, int width, std::string_view text) const {
  p.centred(p.x(x + width / 2), p.y(y), text, kTextWhite);
}

void MenuScreen::draw_detail_line(const MenuPaint& p, int line, std::string_view text, std::uint32_t colour) const {
  p.text(p.x(64), p.y(226 + 14 * line), text, colour);
}

void MenuScreen::draw_goal_text(const MenuPaint& p, int y, std::string_view text, bool active) const {
  p.centred(p.x(320), p.y(y), text, active ? kTextWhite : kDim);
}

void MenuScreen::draw_option_label(const MenuPaint& p, int y, std::string_view text, bool active) const {
  p.text(p.x(256), p.y(y + 8), text, active ? kTextWhite : kDim);
}

// Prefers the window's output size and uses the frame's own size when there is no window or it
// reports a width or height of zero or less.
std::string MenuScreen::resolution_label(const MenuPaint& p) const {
  int w = 0;
  int h = 0;
  if (window != nullptr) {
    w = window->output_width();
    h = window->output_height();
  }
  if (w <= 0 || h <= 0) {
    w = p.fb.width;
    h = p.fb.height;
  }
  return resolution_labels(display_, w, h);
}

void MenuScreen::draw_start_summary(const MenuPaint& p, int x, int y) const {
  const auto lines = start_summary_lines(state_.game_type, resolution_label(p), state_.economy, state_.opponents);
  // One offset per summary line, with a wider gap after the first: from y = 200 the lines fall at
  // 200, 234, 251 and 268. The loop runs to lines.size(), so a fifth line would need a fifth
  // offset.
  static constexpr int kOffsets[] = {0, 34, 51, 68};
  for (std::size_t i = 0; i < lines.size(); ++i) p.text(p.x(x), p.y(y + kOffsets[i]), lines[i], kTextWhite);
}

// The line number is passed by reference and moves on by one for each line drawn, so the next
// paragraph continues below this one.
void MenuScreen::wrap_text(const MenuPaint& p, std::string_view paragraph, int& line) const {
  if (p.font == nullptr) return;
  // Both limits are the same design width, since 512 x 1.25 = 640 for the larger art.
  const int limit = static_cast<int>((p.space.hires != 0 ? 640.0f : 512.0f) * p.s);
  // The remaining line count is worked out once, before the loop starts, so raising line inside
  // the loop does not shrink it. It keeps the paragraph within kDescriptionLines.
  for (const std::string& text : wrap_paragraph(paragraph, *p.font, p.s, limit, kDescriptionLines - line))
    draw_detail_line(p, line++, text, kTextWhite);
}

void MenuScreen::draw_description(const MenuPaint& p) const {
  const std::vector<std::string>* list = page_list();
  // A selection below zero or past the end of the list, as after the list has become shorter,
  // draws no description.
  if (list == nullptr || state_.selection < 0 || static_cast<std::size_t>(state_.selection) >= list->size()) return;
  const bool tutorials = state_.page == static_cast<int>(MenuPage::kTutorials);
  const std::optional<data::ScenarioList>& info = tutorials ? catalogue_.tutorial_info : catalogue_.scenario_info;
  if (!info) return;
  std::string_view key = (*list)[static_cast<std::size_t>(state_.selection)];
  // Tutorial rows can carry a prefix that the lookup key must not have. Only the view is
  // shortened; the string in the list stays as it is.
  if (tutorials && key.starts_with(kTutorialPrefix)) key.remove_prefix(kTutorialPrefix.size());
  const data::ScenarioListEntry* entry = data::find_dat_entry(*info, key);
  if (entry == nullptr) return;
  int line = 0;
  // All paragraphs draw on one line counter, and the loop stops once the area is full, so
  // wrap_text is not asked for zero or fewer lines.
  for (std::string_view paragraph : description_paragraphs(entry->description)) {
    if (line >= kDescriptionLines) break;
    wrap_text(p, paragraph, line);
  }
}

// Needs a font, which draw() checks before the call. Pages without a case here get no text from
// it; the Hall of Fame is painted by draw_hall_of_fame right afterwards.
void MenuScreen::draw_page_texts(const MenuPaint& p) const {
  const int x_title = 124;
  const int w_title = 392;
  switch (static_cast<MenuPage>(state_.page)) {
    case MenuPage::kScenarios:
      draw_title(p, x_title, 20, w_title, "Scenarios");
      draw_description(p);
      break;
    case MenuPage::kLoad: {
      draw_title(p, x_title, 20, w_title, "Load Game");
      const std::vector<std::string>& list = catalogue_.load_list;
      if (state_.selection < 0 || static_cast<std::size_t>(state_.selection) >= list.size()) break;
      const std::string& key = list[static_cast<std::size_t>(state_.selection)];
      // Only entries with the save prefix have a summary to show; for others the page keeps just
      // its title.
      if (!key.starts_with(kSavePrefix)) break;
      for (const DetailLine& line : save_detail_lines(catalogue_.original_summary(key)))
        draw_detail_line(p, line.line, line.text, line.dim ? kDim : kTextWhite);
      break;
    }
    case MenuPage::kNewGame: {
      draw_title(p, 220, 20, 200, "Gang Leader");
      draw_title(p, 180, 112, 280,
                 state_.first_name + " " + quoted(state_.nickname) + " " + state_.last_name);
      if (const assets::Sprite* face = leader_portrait()) {
        const WidgetRect r = p.space.map_rect(288, 40, 64, 64);
        p.fb.blit_stretched(*face, r.x, r.y, r.w, r.h);
      }
      draw_start_summary(p, 64, 200);
      break;
    }
    case MenuPage::kLeaderDetails: {
      draw_title(p, x_title, 6, w_title, "Gang Leader");
      draw_title(p, x_title, 212, w_title, "First Name");
      draw_title(p, x_title, 252, w_title, "Nickname");
      draw_title(p, x_title, 294, w_title, "Last Name");
      draw_title(p, x_title, 344, w_title, "Gang Color");
      if (const assets::Sprite* face = leader_portrait()) {
        const WidgetRect r = p.space.map_rect(288, 28, 64, 64);
        p.fb.blit_stretched(*face, r.x, r.y, r.w, r.h);
      }
      break;
    }
    case MenuPage::kGameOptions: {
      draw_title(p, x_title, 20, w_title, "Game Options");
      draw_start_summary(p, 64, 78);
      draw_title(p, 32, 222, 268, "Screen Resolution");
      draw_title(p, 32, 264, 268, "Economy");
      draw_title(p, 32, 306, 268, "Opponents");
      draw_title(p, 390, 222, 200, "Money");
      draw_title(p, 390, 264, 200, "Hoods");
      draw_title(p, 390, 306, 200, "Businesses");
      const WidgetRect box = p.space.map_rect(94, 240, 140, 16);
      boxed(p.fb, box.x, box.y, box.w, box.h, kPaper, kInk);
      const std::string label = resolution_label(p);
      // A label wider than 134 design pixels is shrunk to fit the 140-pixel box. With room 134 and
      // a width of 201 the scale is multiplied by 134 / 201, about 0.67. A label that fits keeps
      // the page scale.
      float scale = p.s;
      const int room = p.len(134);
      const int wide = p.font->width_scaled(label, scale);
      if (wide > room && wide > 0) scale = scale * static_cast<float>(room) / static_cast<float>(wide);
      // The height is measured at the reduced scale, so a shrunken label is still centred
      // vertically. The 164 in the next line is the middle of the box, 94 + 70.
      const int ty = box.y + (box.h - p.font->height_scaled(scale)) / 2;
      p.font->draw_scaled_centred(p.fb, p.x(164), ty, label, kInk, scale);
      break;
    }
    case MenuPage::kShortGame:
      draw_title(p, x_title, 20, w_title, "Short Games");
      // The three goals stand for game types 3, 2 and 1 from top to bottom. The one matching the
      // state is white and the others are dim; with any other type all three are dim.
      draw_goal_text(p, 118, "Be the most powerful Gang Leader in the city after the above number of weeks.",
                     state_.game_type == 3);
      draw_goal_text(p, 225, "Be the first Gang Leader to possess the above value of assets.", state_.game_type == 2);
      draw_goal_text(p, 332, "Be the first Gang Leader to control the above number of blocks in the city.",
                     state_.game_type == 1);
      break;
    case MenuPage::kAdvancedOptions:
      draw_title(p, x_title, 20, w_title, "Advanced Options");
      draw_option_label(p, 71, "Enable Sound (Default=ON)", true);
      draw_option_label(p, 127, "Enable CD (Default=ON)", true);
      draw_option_label(p, 183, "Enable Vsync (Default=ON)", true);
      // This label is dim whatever the settings are, because its active argument is a fixed false.
      draw_option_label(p, 239, "Enable MMX (Default=ON)", false);
      draw_option_label(p, 295, "Mouse Reversal", true);
      break;
    case MenuPage::kTutorials:
      draw_title(p, x_title, 20, w_title, "Tutorials");
      draw_description(p);
      break;
    default:
      break;
  }
}

void MenuScreen::draw_hof_portrait(const MenuPaint& p, const HallOfFame::Row& row, int x, int y) const {
  if (!p.assets.heads_640 || p.assets.heads_640->heads.empty()) return;
  // The face value packs the recipe into bit fields: 0-5 head, 6-7 variant4, 8-10 variant3, 11
  // flag, 12-14 variant5. For 0x1A45 that gives head 5, variant4 1, variant3 2, flag 1 and
  // variant5 1. The cast to unsigned makes the shifts bring in zeros.
  const auto face = static_cast<std::uint32_t>(row.face);
  assets::PortraitRecipe recipe;
  recipe.head = face & 0x3fu;
  recipe.variant4 = (face >> 6) & 0x3u;
  recipe.variant3 = (face >> 8) & 0x7u;
  recipe.flag = (face >> 11) & 0x1u;
  recipe.variant5 = (face >> 12) & 0x7u;
  recipe.kind = hof_category(row.person_class);
  // A row whose leader tag is 0 uses seed 1, so the seed passed on is not zero.
  recipe.seed = row.leader_tag != 0 ? static_cast<std::uint32_t>(row.leader_tag) : 1u;
  const assets::Sprite picture = p.assets.heads_640->compose_portrait(recipe, 64, false);
  // A recipe that yields an empty picture is skipped before anything is stretched onto the page.
  if (picture.w < 1) return;
  const WidgetRect r = p.space.map_rect(x, y, 64, 64);
  p.fb.blit_stretched(picture, r.x, r.y, r.w, r.h);
}

void MenuScreen::draw_hof_names(const MenuPaint& p, const HallOfFame::Row& row, int x, int y,
                                std::uint32_t colour) const {
  // Each name part has a fixed place, 15 design pixels apart. An empty nickname leaves its line
  // blank and the last name does not move up.
  p.centred(p.x(x), p.y(y), row.first_name, colour);
  if (!row.nickname.empty()) p.centred(p.x(x), p.y(y + 15), quoted(row.nickname), colour);
  if (!row.last_name.empty()) p.centred(p.x(x), p.y(y + 30), row.last_name, colour);
}

// Labels start at x and values 108 design pixels further right, so the values line up in a column
// whatever the label's length.
void MenuScreen::draw_hof_stat(const MenuPaint& p, int line, std::string_view label, std::string_view value, int x,
                               int y, std::uint32_t colour) const {
  p.text(p.x(x), p.y(y + 16 * line), label, colour);
  p.text(p.x(x + 108), p.y(y + 16 * line), value, colour);
}

void MenuScreen::draw_hall_of_fame(const MenuPaint& p) const {
  const HallOfFame::Table& rows = hall_of_fame_;
  // Without a highlighted row the value is -1, which no row index equals, so every row stays
  // white.
  const int highlighted = highlighted_row_ != nullptr ? *highlighted_row_ : -1;
  const auto colour_of = [highlighted](std::size_t i) {
    return static_cast<int>(i) == highlighted ? kHighlightRed : kTextWhite;
  };
  if (rows.empty()) {
    p.centred(p.fb.width / 2, p.y(200), "No entries yet.", kDim);
  } else if (state_.hof_view == 0) {
    struct Place {
      int portrait_x, portrait_y, names_x, names_y, stats_x, stats_y;
    };
    // For each of the first three ranks the names are centred under the 64-pixel portrait: names_x
    // is portrait_x + 32 and names_y is portrait_y + 64, as in 288 + 32 = 320 and 40 + 64 = 104.
    // Keep these in step when moving a place.
    static constexpr Place kPlaces[] = {
        {288, 40, 320, 104, 208, 150}, {128, 224, 160, 288, 45, 334}, {448, 224, 480, 288, 368, 334}};
    for (std::size_t i = 0; i < std::size(kPlaces) && i < rows.size(); ++i) {
      const HallOfFame::Row& row = rows[i];
      const Place& at = kPlaces[i];
      const std::uint32_t colour = colour_of(i);
      draw_hof_portrait(p, row, at.portrait_x, at.portrait_y);
      draw_hof_names(p, row, at.names_x, at.names_y, colour);
      draw_hof_stat(p, 0, "Score:", std::to_string(row.score), at.stats_x, at.stats_y, colour);
      draw_hof_stat(p, 1, "Territory:", std::to_string(row.blocks), at.stats_x, at.stats_y, colour);
      draw_hof_stat(p, 2, "Wealth:", grouped(row.wealth), at.stats_x, at.stats_y, colour);
      draw_hof_stat(p, 3, "Hoods:", std::to_string(row.men), at.stats_x, at.stats_y, colour);
    }
  } else {
    p.centred(p.x(320), p.y(20), "Top Ostrevane", kTextWhite);
    // The second view shows row indices 3 to 10, that is ranks 4 to 11, in two columns of four.
    // Index 8 has slot 5, so it is the second entry on the right, with its portrait at (329, 131)
    // and its name starting with "9. ".
    for (std::size_t i = 3; i < 11 && i < rows.size(); ++i) {
      const HallOfFame::Row& row = rows[i];
      const int slot = static_cast<int>(i) - 3;
      const int k = slot % 4;
      const bool right = slot >= 4;
      const std::uint32_t colour = colour_of(i);
      draw_hof_portrait(p, row, right ? 329 : 25, 35 + 96 * k);
      // Text starts 76 design pixels right of the portrait's left edge in both columns, which
      // leaves a gap of 12 beside the 64-pixel picture.
      const int tx = right ? 405 : 101;
      std::string name = std::to_string(i + 1) + ". " + row.first_name;
      if (!row.nickname.empty()) name += " " + quoted(row.nickname);
      p.text(p.x(tx), p.y(39 + 96 * k), name, colour);
      if (!row.last_name.empty()) p.text(p.x(tx), p.y(57 + 96 * k), row.last_name, colour);
      p.text(p.x(tx), p.y(77 + 96 * k), "Score: " + std::to_string(row.score), colour);
    }
  }
  if (state_.hof_confirm) p.centred(p.x(320), p.y(417), "Are you sure?", kGold);
}

// The hot flag lives in the widget list of widgets_, and widget_index links the two. An index
// outside that list counts as not hot instead of being read.
bool MenuScreen::widget_hot(const MenuWidget& widget) const {
  const auto& list = widgets_.widgets();
  return widget.widget_index >= 0 && static_cast<std::size_t>(widget.widget_index) < list.size() &&
         list[static_cast<std::size_t>(widget.widget_index)].hot;
}

// The kinds are tested in a fixed order and each branch returns, so a widget with several kinds
// set is painted as the first that matches. What remains at the end is a picture button.
void MenuScreen::draw_widget(const MenuPaint& p, const MenuWidget& w) const {
  present::Framebuffer& fb = p.fb;
  const bool hot = widget_hot(w);
  // The test for a selection of 0 or more matters because the cast is unsigned: -1 would wrap
  // round and give 100 - 1 = 99, marking an unrelated row.
  const bool marked =
      w.selected || (w.list_row && state_.selection >= 0 &&
                     w.id == kFirstRowId + static_cast<std::uint32_t>(state_.selection));
  // The vertical position that centres one line of the text font in the widget.
  const auto text_top = [&](int lh) { return w.y + (w.h - lh) / 2; };

  if (w.list_row) {
    if (marked) fb.blend_rect(w.x, w.y, w.w, w.h, rgb(90, 70, 20), 160);
    // The first condition that holds decides: disabled, then marked, then hot. A disabled row
    // stays grey even when selected, though it still gets the marked background.
    const std::uint32_t colour = !w.enabled ? rgb(88, 88, 94) : marked ? kGold : hot ? kTextWhite : kDim;
    if (p.font != nullptr)
      p.centred(w.x + w.w / 2, text_top(p.line_height()), w.text, colour);
    else
      fb.draw_text_centred(w.x + w.w / 2, w.y + 3, 1, colour, w.text);
    return;
  }

  if (w.text_field) {
    // A focus of 0 means that no field has it, hence the separate test before the ids are
    // compared.
    const bool focused = state_.focus != 0 && static_cast<std::uint32_t>(state_.focus) == w.id;
    boxed(fb, w.x, w.y, w.w, w.h, kPaper, focused ? kGold : kInk);
    // A bound field shows the string it points to as it is now, so edits appear without rebuilding
    // the widget; the string must live as long as the widget does.
    const std::string& name = w.bound_text != nullptr ? *w.bound_text : w.text;
    if (p.font != nullptr)
      p.text(w.x + 4, text_top(p.line_height()), name, kInk);
    else
      fb.draw_text(w.x + 4, text_top(7), 1, kInk, name);
    // The caret shows for the first 0.53 of each 1.06 clock units: at 1.2 the remainder is 0.14
    // and it is drawn, at 0.7 it is not.
    if (focused && std::fmod(state_.clock, 1.06) < 0.53) {
      // The caret is a byte position and is held between 0 and the text's length, because substr
      // would throw for a start or offset mistake past the end and the measured text must match
      // what is drawn.
      const auto caret = static_cast<std::size_t>(std::clamp<std::int64_t>(state_.caret, 0, static_cast<std::int64_t>(name.size())));
      const std::string_view before = std::string_view(name).substr(0, caret);
      // The x position is the text's own 4-pixel inset plus the width of what precedes the caret,
      // measured in the font that drew it. Change the inset in both places or the caret drifts
      // from the letters.
      const int cx = w.x + 4 + (p.font != nullptr ? p.font->width_scaled(before, p.s) : present::text_width(before, 1));
      fb.fill_rect(cx, w.y + 2, std::max(1, static_cast<int>(p.s)), std::max(0, w.h - 4), kInk);
    }
    return;
  }

  if (w.swatch) {
    // A selected swatch is painted light grey in place of its own colour. The alpha mask makes the
    // stored colour opaque whether or not it carries an alpha.
    boxed(fb, w.x, w.y, w.w, w.h, w.selected ? rgb(200, 200, 200) : (w.swatch_colour | assets::kAlphaMask),
          hot ? kGold : kInk);
    return;
  }

  if (w.scroll_kind == -1 || w.scroll_kind == 1) {
    boxed(fb, w.x, w.y, w.w, w.h, hot ? kGold : kButtonFace, kInk);
    // The arrow is a stack of one-pixel rows, each 2a + 1 wide. A height of 15 gives 5 rows of 1,
    // 3, 5, 7 and 9 pixels for kind -1, pointing up, and the reverse for kind 1. Very low widgets
    // get 2 rows.
    int n = w.h / 3;
    if (n < 3) n = 2;
    const int cx = w.x + w.w / 2;
    const int top = w.y + (w.h - n) / 2;
    for (int i = 0; i < n; ++i) {
      const int a = w.scroll_kind == -1 ? i : n - 1 - i;
      fb.fill_rect(cx - a, top + i, 2 * a + 1, 1, kInk);
    }
    return;
  }

  if (w.scroll_kind == 2) {
    boxed(fb, w.x, w.y, w.w, w.h, kTrack, kInk);
    const Thumb thumb = scrollbar_thumb(w);
    // The thumb stays lit while it is being dragged even if the pointer has left the widget. A
    // drag_id of 0 means that nothing is dragged.
    const bool lit = hot || (state_.drag_id != 0 && static_cast<std::uint32_t>(state_.drag_id) == w.id);
    boxed(fb, w.x, thumb.top, w.w, thumb.height, lit ? kGold : kButtonFace, kInk);
    return;
  }

  if (w.slider) {
    const int t = w.h / 3;
    const int bar_h = t < 3 ? 2 : t;
    const int bar_y = w.y + t;
    boxed(fb, w.x, bar_y, w.w, bar_h, w.enabled ? kTrack : rgb(60, 58, 54), kInk);
    // A range whose ends are equal would divide by zero below, so the span is at least 1.
    const int span = std::max(1, w.max - w.min);
    // The fill takes its share of the width inside the outline, multiplying in 64 bits before
    // dividing so that the product cannot overflow. A width of 102, a range of 0 to 10 and a value
    // of 3 give 100 x 3 / 10 = 30. Values outside the range are clamped.
    const int fill_w =
        std::max(0, static_cast<int>(std::int64_t{std::max(0, w.w - 2)} * std::clamp(w.value - w.min, 0, span) / span));
    // The bar's outline takes one pixel above and below. A bar only 2 pixels high is all outline,
    // so its fill has no height.
    const int fill_h = t < 3 ? 0 : t - 2;
    fb.fill_rect(w.x + 1, bar_y + 1, fill_w, fill_h, w.enabled ? rgb(170, 132, 40) : rgb(110, 106, 98));
    const int knob_w = p.len(6);
    // Puts the middle of the 6-unit knob at the end of the fill, but not left of the widget. At
    // the right end it may stick out a little past the widget's edge.
    const int knob_x = std::max(w.x, w.x + 1 + fill_w - p.len(3));
    const bool dragged = state_.drag_id != 0 && static_cast<std::uint32_t>(state_.drag_id) == w.id;
    const std::uint32_t knob = hot || dragged ? kGold : w.enabled ? kButtonFace : rgb(130, 126, 118);
    boxed(fb, knob_x, w.y, knob_w, w.h, knob, kInk);
    // The value box lies outside the widget's own rectangle: 7 design units to its right and 64
    // wide. A page layout has to leave that room free.
    const int box_x = w.x + w.w + p.len(7);
    boxed(fb, box_x, w.y, p.len(64), w.h, kPaper, kInk);
    const std::uint32_t ink = w.enabled ? kInk : kGreyText;
    if (p.font != nullptr)
      p.text(box_x + p.len(4), text_top(p.line_height()), w.text, ink);
    else
      fb.draw_text(box_x + p.len(4), text_top(7), 1, ink, w.text);
    return;
  }

  if (w.image < 0) {
    draw_text_button(p, w, hot, marked);
    return;
  }

  // A picture button.
  const bool pressed = hot && state_.pointer_down && w.enabled;
  // Only an enabled button that is hot with the pointer down moves, so a disabled one never shifts
  // and its grey cover below matches the picture's place.
  const int shift = pressed ? static_cast<int>(2.0f * p.s) : 0;
  const std::optional<assets::SpriteBank>& bank = w.image_set == 1 ? p.assets.menu_flags : p.assets.menu_buttons;
  if (const assets::Sprite* frame = bank_frame(bank, w.image))
    fb.blit_stretched(*frame, w.x + shift, w.y + shift, w.w, w.h);
  if (pressed) fb.blend_rect(w.x + shift, w.y + shift, w.w, w.h, rgb(30, 24, 12), 90);
  if (!w.enabled) fb.blend_rect(w.x, w.y, w.w, w.h, rgb(120, 120, 120), 140);
  // The gold frame lies one pixel outside the widget's resting place and does not move with a
  // pressed picture.
  if (hot) fb.frame_rect(w.x - 1, w.y - 1, w.w + 2, w.h + 2, 1, kGold);
}

namespace {

// Text buttons with ids in this range are drawn at one shared text scale; see draw_text_button.
constexpr std::uint32_t kFirstOpponentsId = 36;
constexpr std::uint32_t kLastOpponentsId = 39;

// The text scale of a button: the page scale, lowered in proportion when
// the text would not fit inside the margin.
float fitted_scale(const MenuPaint& p, const MenuWidget& w) {
  // With a width of 100 at scale 1 the margin is 6 and the room 94, so a text 188 wide is drawn at
  // half scale. A text of no width returns early, which avoids a division by zero, and a button
  // narrower than its margin gives 0 instead of a negative scale. The font must not be null.
  int margin = static_cast<int>(scaled_f(p.space, 6.0f));
  if (margin < 3) margin = 2;
  const int room = w.w - margin;
  const int wide = p.font->width_scaled(w.text, p.s);
  if (wide <= room || wide <= 0) return p.s;
  return std::max(0.0f, p.s * static_cast<float>(room) / static_cast<float>(wide));
}

}  // namespace

void MenuScreen::draw_text_button(const MenuPaint& p, const MenuWidget& w, bool hot, bool marked) const {
  present::Framebuffer& fb = p.fb;
  const int shift = hot || marked ? static_cast<int>(2.0f * p.s) : 0;
  const int x = w.x + shift;
  const int y = w.y + shift;
  const assets::Sprite* face = bank_frame(p.assets.menu_buttons, w.enabled ? w.frame_up : w.frame_down);
  const bool bank_loaded = p.assets.menu_buttons.has_value();
  // Without the button art or the font a plain box with the framebuffer's built-in lettering is
  // drawn. The return also keeps the code below, which uses the font, from running with a null
  // one.
  if (!bank_loaded || p.font == nullptr) {
    fb.fill_rect(x, y, w.w, w.h, hot ? rgb(58, 64, 84) : rgb(40, 44, 58));
    fb.frame_rect(x, y, w.w, w.h, 2, hot ? kGold : rgb(120, 128, 150));
    fb.draw_text_centred(x + w.w / 2, y + (w.h - 14) / 2, 2, hot ? kGold : kTextWhite, w.text);
    return;
  }
  const bool pressed = hot && state_.pointer_down;
  // The art can be loaded and still lack this frame; the text and the marks are then drawn without
  // a face.
  if (face != nullptr) fb.blit_stretched(*face, x, y, w.w, w.h);
  if (pressed) fb.blend_rect(x, y, w.w, w.h, rgb(62, 48, 30), 96);
  // The frame uses the unshifted position, so a marked button's face moves inside a frame that
  // stays still.
  if (marked) fb.frame_rect(w.x - 2, w.y - 2, w.w + 4, w.h + 4, 2, kGold);

  // Ink is the normal colour, and a hot button returns to it while the pointer is down. The
  // highlight differs on the overview page.
  std::uint32_t colour = kInk;
  if (!w.enabled)
    colour = kGreyText;
  else if (hot && !pressed)
    colour = state_.page == static_cast<int>(MenuPage::kOverview) ? rgb(124, 32, 20) : kGold;
  float scale = fitted_scale(p, w);
  // Takes the smallest scale that any text button of the group needs, so their lettering has equal
  // size even if only one text is too long. Sliders and picture buttons with these ids are left
  // out, as their text is not drawn on a button face.
  if (w.id >= kFirstOpponentsId && w.id <= kLastOpponentsId)
    for (const MenuWidget& other : menu_widgets_)
      if (other.id >= kFirstOpponentsId && other.id <= kLastOpponentsId && !other.slider && other.image < 0)
        scale = std::min(scale, fitted_scale(p, other));
  p.font->draw_scaled_centred(fb, x + w.w / 2, y + (w.h - p.font->height_scaled(scale)) / 2, w.text, colour, scale);
}

void MenuScreen::draw_notice(const MenuPaint& p) const {
  // Written as a negated comparison so that a time that is not a number also counts as no notice.
  if (!(state_.notice_time > 0.0) || state_.notice.empty()) return;
  const NoticeLines lines = cut_notice(state_.notice);
  const int gap = static_cast<int>(scaled_f(p.space, 2.0f));
  // A second line makes the box grow upward and leaves its bottom edge in place. With a line
  // height of 10 and a gap of 2 the lift is 12.
  const int lift = lines.two_lines() ? p.line_height() + gap : 0;
  const WidgetRect box = p.space.map_rect(120, 406, 400, 26);
  const int top = box.y - lift;
  p.fb.blend_rect(box.x, top, box.w, box.h + lift, rgb(28, 18, 8), 210);
  p.fb.frame_rect(box.x, top, box.w, box.h + lift, std::max(1, gap), rgb(190, 60, 50));
  // The first line rises by the lift, so the second, one line height and gap below it, lands
  // exactly where a single line would stand.
  const int first_y = p.y(412) - lift;
  p.centred(p.x(320), first_y, lines.first, rgb(235, 120, 100));
  if (lines.two_lines()) p.centred(p.x(320), first_y + p.line_height() + gap, lines.second, rgb(235, 120, 100));
}

}  // namespace vyr::game::ui
