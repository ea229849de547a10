#include "game/ui/book/spread_chrome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <utility>

#include "core/world/person_names.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/hire_page.h"
#include "game/ui/book/lawyer_page.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/layout_tables.h"

namespace vyr::game::ui::book {
namespace {

constexpr const char* kRightSheet1 = "LieutenantsRightScreen1.spr";
constexpr const char* kBookmarkSheet = "sp_resources.spr";

// Page kinds the chrome switches between.
constexpr int kPrevious = 1;
constexpr int kMap = 2;
constexpr int kGang = 3;
constexpr int kHire = 5;
constexpr int kAccountant = 7;
constexpr int kLawyer = 8;
constexpr int kNewsRight = 9;
constexpr int kResources = 10;
constexpr int kNews = 11;
constexpr int kGraphs = 12;
constexpr int kSaveLoad = 13;
constexpr int kDiplomacy = 14;

constexpr int kTabW = 68;
constexpr int kTabH = 39;

// The confirm box, in design pixels.
constexpr int kBoxX = 170;
constexpr int kBoxY = 200;
constexpr int kBoxW = 300;
constexpr int kBoxH = 86;
constexpr std::uint32_t kBoxColour = 0xffa0c4d4u;
constexpr std::uint32_t kBoxOutline = 0xff1e3a4au;
constexpr std::uint32_t kInk = 0xff0c1c28u;
constexpr std::uint32_t kHelpTitleInk = 0xff141e78u;
constexpr int kConfirmTextY = 208;
constexpr int kAnswerY = 254;
constexpr int kYesX = 205;
constexpr int kNoX = 375;
constexpr int kAnswerW = 60;
constexpr int kAnswerH = 22;
constexpr std::uint32_t kYesColour = 0xff80b2aau;
constexpr std::uint32_t kNoColour = 0xff768abcu;
constexpr std::uint32_t kAnswerOutline = 0xff142c3cu;
constexpr std::uint32_t kAnswerInk = 0xff0a1822u;
constexpr int kOkFrame = 10;
constexpr int kErrorOkFrame = 4;
constexpr int kMissingButtonW = 55;
constexpr int kMissingButtonH = 30;

// The hints.
constexpr const char* kReturnHint = "RETURN TO CITY";
constexpr const char* kStreetsHint = "HIT THE STREETS!";
constexpr std::size_t kStreetsCaption = 108;
constexpr std::int32_t kTopCurlHintId = 31744;
constexpr std::int16_t kUnitHintY6[8] = {6, 58, 110, 162, 214, 266, 318, 370};
constexpr std::int16_t kUnitHintY8[8] = {4, 68, 134, 199, 264, 329, 394, 459};

// The gang page's category column: the category rows' y at 640 x 480.
constexpr int kCategoryY6[4] = {82, 117, 151, 185};

const assets::SpriteBank* sheet(const AppAssets& assets, const char* name) { return interface_bank(assets.ui_640, name); }

const present::Font* text_font(const AppAssets& assets) {
  return assets.text_font && assets.text_font->valid ? &*assets.text_font : nullptr;
}

const present::Font* hint_font(const AppAssets& assets) {
  if (assets.tooltip_font && assets.tooltip_font->valid) return &*assets.tooltip_font;
  return text_font(assets);
}

// A length given at 640 x 480, 1.25 times at 800 x 600, times the scale.
int art_len(const PageSpace& space, float v640) {
  return static_cast<int>((space.hires != 0 ? v640 * 1.25f : v640) * space.scale);
}

bool in(const PageSpace& space, float x, float y, const LayoutRect& r) { return space.contains(x, y, r.x, r.y, r.w, r.h); }

bool in(const WidgetRect& r, float x, float y) { return rect_contains(x, y, r.x, r.y, r.w, r.h); }

void outline(present::Framebuffer& fb, const WidgetRect& r, const PageSpace& space) {
  int t = art_len(space, 2.0f);
  if (t < 2) t = 1;
  fb.frame_rect(r.x, r.y, r.w, r.h, t, kBoxOutline);
}

// The report row m's point of the gang page's column (and the accountant
// page's side tabs at the same places).
PagePoint report_point(int m) {
  return pp(260, kRepItemY6[m], kBCatCol[0].x8 + kCatItemX8[0], kRepItemY8[m]);
}

PagePoint category_point(int c) { return pp(260, kCategoryY6[c], kBCatCol[0].x8 + kCatItemX8[0], kCatItemY8[c]); }

// The item at a point clipped to the viewport frame at its panel point;
// a 34 (42.5) square where a frame is missing.
WidgetRect clipped_item(const AppAssets& assets, const PageSpace& space, const char* bank_name,
                        const LayoutPointPair& panel, int viewport, int item, PagePoint at) {
  const assets::SpriteBank* bank = PageDraw::alt_bank(assets, space.hires != 0, sheet(assets, bank_name));
  ClipView view;
  view.space = space;
  if (std::optional<ClipView> v = make_clip_view(space, bank, pp(panel), viewport, item)) view = *v;
  return clip_point_rect(view, at);
}

// Cuts words at white space and joins them into lines no wider than limit
// in the font at scale; a first word always goes in.
void wrap_into(const present::Font& font, float scale, std::string_view text, int limit,
               std::vector<std::string>& lines) {
  std::istringstream words{std::string(text)};
  std::string word;
  std::string line;
  while (words >> word) {
    if (line.empty()) {
      line = word;
      continue;
    }
    std::string longer = line + " " + word;
    if (font.width_scaled(longer, scale) <= limit) {
      line = std::move(longer);
    } else {
      lines.push_back(std::move(line));
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

// --- Widgets ---------------------------------------------------------------

void SpreadChrome::Slot::layout(const PageSpace& space, WidgetList& out) const {
  if (chrome == nullptr || chrome->ctx == nullptr || chrome->ctx->ui == nullptr) return;
  switch (part) {
    case Layout::kTabs: chrome->layout_tabs(space, out); break;
    case Layout::kTail: chrome->layout_tail(space, out); break;
    case Layout::kConfirm: chrome->layout_confirm(space, out); break;
  }
}

void SpreadChrome::play_click() const {
  if (ctx != nullptr && ctx->cues != nullptr) ctx->cues->play_cue(0);
}

bool SpreadChrome::halted() const {
  return ctx != nullptr && ctx->app != nullptr && ctx->app->world != nullptr && ctx->app->world->halted != 0;
}

void SpreadChrome::layout_tabs(const PageSpace& space, WidgetList& out) const {
  UiState* ui = ctx->ui;
  DialogRequest* dialog = ctx->dialog;
  const core::World* world = ctx->app != nullptr ? ctx->app->world : nullptr;
  const auto mode = [ui, dialog](int left, int right, bool keep) {
    if (dialog != nullptr) ui->set_mode(*dialog, left, right, keep);
  };
  const std::function<void()> right_actions[4] = {
      [this, ui, mode] {
        mode(kNews, kNewsRight, false);
        ui->news_section = 0;
        play_click();
      },
      [this, mode] {
        mode(kGraphs, kGraphs, false);
        play_click();
      },
      [this, ui, mode] {
        mode(ui->left_page == kMap ? kGang : kMap, kMap, false);
        ui->plan_dirty = true;
        play_click();
      },
      [this, mode] {
        mode(kSaveLoad, kSaveLoad, false);
        play_click();
      },
  };
  const std::function<void()> left_actions[4] = {
      [this, mode] {
        mode(kGang, kMap, false);
        play_click();
      },
      [this, ui, mode] {
        play_click();
        if (ui->left_page != kAccountant) mode(kAccountant, kMap, false);
      },
      [this, ui, mode, world] {
        mode(kLawyer, kMap, world != nullptr && player_lawyer_alive(*world));
        ui->lawyer_action = -1;
        ui->lawyer_entry.clear();
        play_click();
      },
      [this, ui, mode] {
        ui->diplomacy_map = false;
        mode(kDiplomacy, kDiplomacy, false);
        play_click();
      },
  };
  for (int k = 0; k < 4; ++k)
    out.add(kTabNewsId + k, space.map_rect(kTabStripRX[0] + k * kTabPitch[0], 0, kTabW, kTabH), right_actions[k]);
  for (int k = 0; k < 4; ++k)
    out.add(kTabGangId + k, space.map_rect(kTabStripLX[0] + k * kTabPitch[0], 0, kTabW, kTabH), left_actions[k]);
}

void SpreadChrome::layout_tail(const PageSpace& space, WidgetList& out) const {
  const UiState& ui = *ctx->ui;
  const core::World* world = ctx->app != nullptr ? ctx->app->world : nullptr;
  const int left = ui.left_page;
  const bool gang_side = left == kGang || left == kResources;
  for (int i = 0; i < 3; ++i) {
    bool shown = false;
    if (gang_side) shown = i > 0 || (world != nullptr && !living_people(*world).empty());
    else if (left == kAccountant || left == kLawyer) shown = i == 1;
    if (!shown) continue;
    const LayoutRect& r = kBmHit[i];
    out.add(kBookmarkId + i, space.map_rect(r.x, r.y, r.w, r.h), [this, i] { bookmark_action(i); });
  }
  const LayoutRect& bottom = kCurlBotHit[0];
  const LayoutRect& top = kCurlTopHit[0];
  if (halted())
    out.add(kBeginWeekId, space.map_rect(bottom.x, bottom.y, bottom.w, bottom.h), [this] {
      if (begin_week) begin_week();
    });
  out.add(kCurlId, space.map_rect(top.x, top.y, top.w, top.h), [this] { curl_action(); });
  out.add(kCurlId, space.map_rect(bottom.x, bottom.y, bottom.w, bottom.h), [this] { curl_action(); });
  if (gang_side) {
    const int n = std::min<int>(static_cast<int>(ui.roster.size()), UiState::kRosterLimit);
    for (int j = 0; j < n; ++j)
      out.add(kUnitTabId + j, space.map_rect(16, 47 + 52 * j, 33, 52), [this, j] { unit_tab_action(j); });
  }
  if (!ui.clipboard_open && (left == kGang || left == kAccountant || left == kLawyer)) {
    WidgetRect r{point_x(space, pp(kBSpine[0])), point_y(space, pp(kBSpine[0])), art_len(space, 24.0f),
                 art_len(space, 24.0f)};
    const AppAssets* assets = ctx->app != nullptr ? ctx->app->assets : nullptr;
    const assets::SpriteBank* bank =
        assets != nullptr ? PageDraw::alt_bank(*assets, space.hires != 0, sheet(*assets, kLeftSheet)) : nullptr;
    if (bank != nullptr && bank->size() >= 100) {
      const assets::Sprite& s = (*bank)[99];
      r.w = static_cast<int>(static_cast<float>(s.w) * space.scale);
      r.h = static_cast<int>(static_cast<float>(s.h) * space.scale);
    }
    const BookContext* context = ctx;
    out.add(kClipboardButtonId, r, [this, context] {
      play_click();
      open_clipboard(*context);
    });
  }
}

void SpreadChrome::bookmark_action(int i) const {
  UiState& ui = *ctx->ui;
  play_click();
  if (ctx->dialog == nullptr) return;
  DialogRequest& dialog = *ctx->dialog;
  const int l = ui.left_page;
  const int r = ui.right_page;
  const int v = ui.resources_view;
  const bool own = (i == 0 && r == kHire) || (i == 1 && r == kResources && v == 2) ||
                   (i == 2 && r == kResources && v == 1);
  if (own) {
    if (l == kResources) {
      if (i != 0) ui.set_mode(dialog, kPrevious, kPrevious, false);
    } else {
      ui.set_mode(dialog, i == 2 ? kPrevious : l, kPrevious, false);
    }
    return;
  }
  if (i == 0) ui.set_mode(dialog, l == kResources ? kGang : l, kHire, false);
  else if (i == 1) ui.show_resources_vehicles(dialog, l == kAccountant ? 1 : l == kLawyer ? 2 : 0);
  else ui.show_resources_equipment(dialog);
}

void SpreadChrome::curl_action() const {
  UiState& ui = *ctx->ui;
  if (ui.left_page == kGang && ui.right_page == kMap) {
    ui.clear_selection();
    ui.target_set = false;
    ui.status.clear();
    ui.plan_dirty = true;
    ui.book_open = false;
    close_clipboard(*ctx);
  } else if (ctx->dialog != nullptr) {
    ui.set_mode(*ctx->dialog, kGang, kMap, false);
  }
  play_click();
}

void SpreadChrome::unit_tab_action(int j) const {
  UiState& ui = *ctx->ui;
  ui.roster_pick = j;
  ui.squad_pick = -1;
  ui.booked_pick = -1;
  const core::World* world = ctx->app != nullptr ? ctx->app->world : nullptr;
  if (ui.order_kind >= 0 && world != nullptr) clamp_order_hoods(ui, *world);
  play_click();
}

// --- The confirm strip -------------------------------------------------------

WidgetRect SpreadChrome::notice_button_rect(std::int32_t mode) const {
  int w = kMissingButtonW;
  int h = kMissingButtonH;
  const AppAssets* assets = ctx != nullptr && ctx->app != nullptr ? ctx->app->assets : nullptr;
  const std::size_t f = mode == DialogRequest::kErrorOk ? kErrorOkFrame : kOkFrame;
  if (assets != nullptr && assets->buttons && f < assets->buttons->size() && (*assets->buttons)[f].w > 0) {
    w = (*assets->buttons)[f].w;
    h = (*assets->buttons)[f].h;
  }
  return WidgetRect{kBoxX + (kBoxW - w) / 2, kAnswerY, w, h};
}

void SpreadChrome::accept_notice() const {
  DialogRequest& dialog = *ctx->dialog;
  // The request is reset before the callback runs, which may raise the next.
  std::function<void()> then = std::move(dialog.on_yes);
  dialog.clear();
  play_click();
  if (then) then();
}

void SpreadChrome::accept_choice() const { ctx->dialog->confirm(); }

void SpreadChrome::layout_confirm(const PageSpace& space, WidgetList& out) const {
  if (ctx->dialog == nullptr) return;
  const std::int32_t mode = ctx->dialog->buttons;
  if (mode == DialogRequest::kPleaseWait) return;
  if (mode == DialogRequest::kOk || mode == DialogRequest::kErrorOk) {
    const WidgetRect r = notice_button_rect(mode);
    out.add(kConfirmOkId, space.map_rect(r.x, r.y, r.w, r.h), [this] { accept_notice(); });
    return;
  }
  out.add(kConfirmYesId, space.map_rect(kYesX, kAnswerY, kAnswerW, kAnswerH), [this] { accept_choice(); });
  out.add(kConfirmNoId, space.map_rect(kNoX, kAnswerY, kAnswerW, kAnswerH), [this] {
    ctx->dialog->dismiss();
    play_click();
    std::printf("[drag] confirm declined\n");
  });
}

void SpreadChrome::flush_confirm_line(const PageDraw& draw, const present::Font& font, std::string& line,
                                      int& y) const {
  font.draw_scaled_centred(draw.fb, draw.space.screen_x(320), y, line, kInk, draw.space.text_scale);
  y += font.height_scaled(draw.space.text_scale) + 2;
  line.clear();
}

void SpreadChrome::draw_choice_button(const PageDraw& draw, int x, const char* label, std::uint32_t colour) const {
  const WidgetRect r = draw.space.map_rect(x, kAnswerY, kAnswerW, kAnswerH);
  draw.fb.blend_rect(r.x, r.y, r.w, r.h, colour, 240);
  draw.fb.frame_rect(r.x, r.y, r.w, r.h, 1, kAnswerOutline);
  const present::Font* font = text_font(draw.assets);
  if (font == nullptr) return;
  const int top = r.y + (r.h - font->height_scaled(draw.space.text_scale)) / 2;
  font->draw_scaled_centred(draw.fb, r.x + r.w / 2, top, label, kAnswerInk, draw.space.text_scale);
}

void SpreadChrome::draw_confirm(const PageDraw& draw) const {
  if (ctx == nullptr || ctx->dialog == nullptr || ctx->dialog->open == 0) return;
  const DialogRequest& dialog = *ctx->dialog;
  const PageSpace& space = draw.space;
  const WidgetRect box = space.map_rect(kBoxX, kBoxY, kBoxW, kBoxH);
  draw.fb.blend_rect(box.x, box.y, box.w, box.h, kBoxColour, 245);
  outline(draw.fb, box, space);

  if (const present::Font* font = text_font(draw.assets)) {
    const int limit = art_len(space, 280.0f);
    std::vector<std::string> lines;
    wrap_into(*font, space.text_scale, dialog.text, limit, lines);
    int y = space.screen_y(kConfirmTextY);
    for (std::string& line : lines) flush_confirm_line(draw, *font, line, y);
  }

  const std::int32_t mode = dialog.buttons;
  if (mode == DialogRequest::kPleaseWait) return;
  if (mode == DialogRequest::kOk || mode == DialogRequest::kErrorOk) {
    const std::size_t f = mode == DialogRequest::kErrorOk ? kErrorOkFrame : kOkFrame;
    const auto& bank = draw.assets.buttons;
    if (!bank || f >= bank->size() || (*bank)[f].w < 1) return;
    const WidgetRect d = notice_button_rect(mode);
    const WidgetRect r = space.map_rect(d.x, d.y, d.w, d.h);
    draw.fb.blit_stretched((*bank)[f], r.x, r.y, r.w, r.h);
    return;
  }
  draw_choice_button(draw, kYesX, "YES", kYesColour);
  draw_choice_button(draw, kNoX, "NO", kNoColour);
}

// --- Tabs, bookmarks and curls ---------------------------------------------

void SpreadChrome::draw_tabs(const PageDraw& draw) const {
  const UiState& ui = *ctx->ui;
  const PageSpace& space = draw.space;
  const AppAssets& assets = draw.assets;
  const assets::SpriteBank* left = sheet(assets, kLeftSheet);
  const assets::SpriteBank* right = sheet(assets, kRightSheet);
  const auto at = [&](const assets::SpriteBank* bank, int frame, PagePoint p, bool anchored = true) {
    draw.sprite(bank, frame, point_x(space, p), point_y(space, p), anchored);
  };
  static constexpr int kD[4] = {0, 86, 171, 255};
  const auto left_col = [](int k) { return pp(42 + 68 * k, 2, 51 + kD[k], 0); };
  const auto right_col = [](int k) { return pp(327 + 68 * k, 2, 408 + kD[k], 0); };

  at(sheet(assets, kLeftSheet1), 0, pp(45, 39, 55, 48));
  if (space.hires != 0) at(sheet(assets, kRightSheet1), 0, pp(323, 40, 409, 48));
  at(left, 0, pp(42, 0, 51, 0));
  if (!ui.save_load_open && ui.left_page != kGraphs) {
    int k = 0;
    switch (ui.left_page) {
      case kResources: k = std::clamp(ui.resources_tab, 0, 3); break;
      case kDiplomacy: k = 3; break;
      case kLawyer: k = 2; break;
      case kAccountant: k = 1; break;
      default: break;
    }
    at(left, k + 1, left_col(k));
  }
  at(right, 0, pp(327, 0, 408, 0));
  int rk = -1;
  if (ui.save_load_open) rk = 3;
  else if (ui.right_page == kGraphs) rk = 1;
  else if (ui.right_page == kMap) rk = 2;
  if (rk >= 0) at(right, rk + 1, right_col(rk));
  at(right, 121, pp(kBCurlTop[0]), false);
  at(right, 123, pp(kBCurlBot[0]));

  if (!ui.save_load_open && ui.left_page == kGang && !ui.roster.empty()) {
    const PagePoint column = pp(kBCatCol[0]);
    const int category = ui.order_group;
    const int report = ui.report_section;
    if (ui.orders_open) {
      at(left, 83, column);
      // A category carried from elsewhere past the four draws no active frame.
      if (category >= 0 && category < 4) at(left, 53 + category, category_point(category));
    } else {
      at(left, 82, column);
      if (report >= 0 && report < 6) at(left, 41 + report, report_point(report));
      if (report_has_rows)
        for (int i = 0; i < 6; ++i)
          if (i != report && !report_has_rows(i)) at(left, 47 + i, report_point(i));
    }
  }
  draw_buttons(draw);
}

void SpreadChrome::draw_buttons(const PageDraw& draw) const {
  const UiState& ui = *ctx->ui;
  const PageSpace& space = draw.space;
  const auto at = [&](const assets::SpriteBank* bank, int frame, const LayoutPointPair& p) {
    draw.sprite(bank, frame, point_x(space, pp(p)), point_y(space, pp(p)), false);
  };
  at(sheet(draw.assets, kLeftSheet), ui.clipboard_open ? 100 : 99, kBSpine[0]);
  const assets::SpriteBank* marks = sheet(draw.assets, kBookmarkSheet);
  if (marks == nullptr) return;
  at(marks, 0, kBBmBase[0]);
  const core::World* world = ctx->app != nullptr ? ctx->app->world : nullptr;
  if (ui.right_page == kHire) at(marks, 1, kBBmItem[0]);
  else if (world == nullptr || living_people(*world).empty()) at(marks, 4, kBBmItem[0]);
  if (ui.right_page == kResources) {
    if (ui.resources_view == 2) at(marks, 2, kBBmItem[1]);
    if (ui.resources_view == 1) at(marks, 3, kBBmItem[2]);
  }
}

// --- Hints -------------------------------------------------------------------

std::string SpreadChrome::unit_tab_hint_text(const BookContext& context, std::uint64_t entity) {
  if (context.app == nullptr || context.app->world == nullptr) return {};
  const core::World& world = *context.app->world;
  const std::vector<core::Entity>& people = world.entities.entities;
  if (entity >= people.size()) return {};
  const data::NamePool* names = nullptr;
  if (context.app->assets != nullptr && context.app->assets->names) names = &*context.app->assets->names;
  core::PersonNames parts;
  if (!core::person_name_parts(names, people[entity], parts)) {
    parts = {};
    if (context.facts != nullptr) parts.first = context.facts->person_label_text(entity);
  }
  return parts.first + " \"" + parts.nick + "\" " + parts.last + "\n" + WorldFacts::team_name(world, entity);
}

void SpreadChrome::latch_hover_hints(const PageDraw& draw, float x, float y) const {
  UiState& ui = *ctx->ui;
  const PageSpace& space = draw.space;
  const bool over_top = in(space, x, y, kCurlTopHit[0]);
  const bool over_bottom = in(space, x, y, kCurlBotHit[0]);
  if (over_top || over_bottom) {
    std::string text = kReturnHint;
    if (over_bottom && halted()) {
      const std::vector<std::string>& captions = draw.assets.tooltips;
      text = captions.size() > kStreetsCaption && !captions[kStreetsCaption].empty() ? captions[kStreetsCaption]
                                                                                     : kStreetsHint;
    }
    const PagePoint p = over_bottom ? pp(604, 417, 752, 545) : pp(603, -10, 753, -10);
    ui.notice_hint(over_bottom ? kBeginWeekId : kTopCurlHintId, point_x(space, p), point_y(space, p),
                   std::move(text), 1);
  }
  const int h = hovered_unit_tab != nullptr ? *hovered_unit_tab : 0;
  if (h < 1 || ui.news_open || ui.save_load_open || ui.left_page != kGang || (drag != nullptr && drag->kind != 0) ||
      h > static_cast<int>(ui.roster.size()))
    return;
  const int k = std::clamp(h - 1, 0, 7);
  int w = 33;
  int ht = 52;
  const assets::SpriteBank* bank = PageDraw::alt_bank(draw.assets, space.hires != 0, sheet(draw.assets, kLeftSheet));
  if (bank != nullptr && bank->size() >= 64 && (*bank)[63].w >= 1) {
    w = (*bank)[63].w;
    ht = (*bank)[63].h;
  }
  const PagePoint p = pp(w + 21, ht / 2 + kUnitHintY6[k] + 41, w + 21, 48 + ht / 2 + kUnitHintY8[k]);
  ui.notice_hint(kUnitTabId - 1 + h, point_x(space, p), point_y(space, p),
                 unit_tab_hint_text(*ctx, ui.roster[static_cast<std::size_t>(h - 1)]), 0);
}

void SpreadChrome::draw_hint(const PageDraw& draw) const {
  const UiState& ui = *ctx->ui;
  const present::Font* font = hint_font(draw.assets);
  if (font == nullptr) return;
  draw_text_box(draw.fb, *font, draw.assets.palette.colours, ui.shown_a, ui.shown_b, ui.hint_text,
                draw.space.text_scale);
}

void SpreadChrome::draw_curl_hint(const PageDraw& draw, float /*x*/, float /*y*/) const {
  UiState& ui = *ctx->ui;
  const int id = ui.current_hint(0, 0, 0);
  if (id != 0 && id == ui.shown_id && ui.hint_extra == 1) draw_hint(draw);
}

// --- The last pass -------------------------------------------------------------

std::vector<std::string> SpreadChrome::help_lines(const present::Font& font, const PageSpace& space) const {
  std::vector<std::string> lines;
  if (help_text == nullptr) return lines;
  const int limit = art_len(space, 316.0f);
  std::size_t from = 0;
  const std::string& text = *help_text;
  while (from <= text.size() && lines.size() < 10) {
    const std::size_t to = std::min(text.find('\n', from), text.size());
    wrap_into(font, space.text_scale, std::string_view(text).substr(from, to - from), limit, lines);
    from = to + 1;
  }
  return lines;
}

void SpreadChrome::draw(const PageDraw& draw, float x, float y) const {
  const UiState& ui = *ctx->ui;
  const PageSpace& space = draw.space;
  const present::Font* font = text_font(draw.assets);
  if (font != nullptr && help_mode != nullptr && *help_mode)
    font->draw_scaled_centred(draw.fb, space.screen_x(320), space.screen_y(468), kHelpLine, ctx->colours[2],
                              space.text_scale);

  if (font != nullptr && help_text != nullptr && !help_text->empty()) {
    const std::vector<std::string> lines = help_lines(*font, space);
    const bool big = space.hires != 0;
    const int u = font->height_scaled(space.text_scale) + 2;
    const int w = static_cast<int>((big ? 425.0f : 340.0f) * space.scale);
    const int h = static_cast<int>(lines.size()) * u + static_cast<int>((big ? 30.0f : 24.0f) * space.scale);
    const int left = space.ox + static_cast<int>((big ? 400.0f : 320.0f) * space.scale) - w / 2;
    const int top = space.oy + static_cast<int>((big ? 300.0f : 240.0f) * space.scale) - h / 2;
    const WidgetRect box{left, top, w, h};
    draw.fb.blend_rect(left, top, w, h, kBoxColour, 248);
    outline(draw.fb, box, space);
    const int lx = left + static_cast<int>((big ? 15.0f : 12.0f) * space.scale);
    const int ly = top + static_cast<int>((big ? 12.5f : 10.0f) * space.scale);
    for (std::size_t i = 0; i < lines.size(); ++i)
      font->draw_scaled(draw.fb, lx, ly + static_cast<int>(i) * u, lines[i], i == 0 ? kHelpTitleInk : kInk,
                        space.text_scale);
  }

  const bool dragging = drag != nullptr && drag->kind != 0;
  if (!ui.news_open && !ui.save_load_open && !dragging && ui.shown_id != 0 && ui.hint_extra == 0) draw_hint(draw);

  if (!dragging || (drag->kind >= 7 && drag->kind <= 33) || x < 0.0f || y < 0.0f || !portrait_of) return;
  const assets::Sprite* picture = portrait_of(static_cast<unsigned>(drag->tag_plus_one));
  if (picture == nullptr) return;
  const int off = static_cast<int>((space.hires != 0 ? 7.5f : 6.0f) * space.scale);
  const int side = static_cast<int>((space.hires != 0 ? 50.0f : 40.0f) * space.scale);
  const int px = static_cast<int>(x) + off;
  const int py = static_cast<int>(y) + off;
  draw.fb.blend_rect(px - 2, py - 2, side + 4, side + 4, 0xff101e28u, 120);
  draw.fb.blit_stretched(*picture, px, py, side, side);
  draw.fb.frame_rect(px - 2, py - 2, side + 4, side + 4, 1, kBoxColour);
}

// --- Help mode -----------------------------------------------------------------

bool SpreadChrome::help_hit(const PageSpace& space, float x, float y) const {
  if (help_text != nullptr && !help_text->empty()) return true;
  const UiState& ui = *ctx->ui;
  return !ui.news_open && !ui.save_load_open && in(space, x, y, kHelpPadHit[0]);
}

int SpreadChrome::help_topic_at(const PageSpace& space, float x, float y) const {
  const UiState& ui = *ctx->ui;
  const AppAssets* assets = ctx->app != nullptr ? ctx->app->assets : nullptr;
  for (int k = 0; k < 4; ++k)
    if (space.contains(x, y, kTabStripLX[0] + k * kTabPitch[0], 0, kTabW, kTabH)) return 99 + k;
  for (int k = 0; k < 4; ++k)
    if (space.contains(x, y, kTabStripRX[0] + k * kTabPitch[0], 0, kTabW, kTabH)) return 103 + k;
  for (int k = 0; k < 8; ++k)
    if (space.contains(x, y, 16, 47 + 52 * k, 33, 52)) return 131;
  if (in(space, x, y, kTogOrdersHit[0])) return 145;
  if (in(space, x, y, kTogReportsHit[0])) return 144;
  for (int k = 0; k < 3; ++k)
    if (in(space, x, y, kBmHit[k])) return 398 + k;
  const int l = ui.left_page;
  const int r = ui.right_page;
  if (l == kAccountant) {
    for (int k = 0; k < 4; ++k)
      if (in(box_at(space, pp(kBCardBtn[k]), 26.0f, 25.0f, 32.5f, 31.25f), x, y)) return 355 + k;
    const bool actions = ui.accountant_mode == 1;
    for (int v = 0; v < (actions ? 5 : 1); ++v)
      if (in(box_at(space, report_point(v), 34.0f, 34.0f, 42.5f, 42.5f), x, y)) return actions ? 359 + v : 364;
    if (space.contains(x, y, 120, 63, 90, 46)) return 354;
  }
  if (r == 7 && in(box_at(space, pp(kBLedgerClose[0]), 22.0f, 21.0f, 27.5f, 26.25f), x, y)) return 159;
  if (l != kAccountant && space.contains(x, y, 120, 46, 130, 62)) return 115;
  if (l == kGang && assets != nullptr) {
    if (!ui.orders_open) {
      for (int m = 0; m < 6; ++m)
        if (in(box_at(space, report_point(m), 34.0f, 34.0f, 42.5f, 42.5f), x, y)) return 146 + m;
    } else {
      for (int c = 0; c < 4; ++c)
        if (in(clipped_item(*assets, space, kLeftSheet, kBCatCol[0], 83, 53, category_point(c)), x, y)) return 152 + c;
      const int g = ui.order_group;
      if (r == kMap && !ui.roster.empty() && g >= 0 && g < static_cast<int>(kOrderMenu.size())) {
        const OrderMenuGroup& group = kOrderMenu[static_cast<std::size_t>(g)];
        const LayoutPointPair& strip = kBVerbStrip[0];
        for (std::size_t k = 0; k < group.count; ++k) {
          const int m = static_cast<int>(k);
          const PagePoint at = pp(strip.x6 + kVerbItemX6[0], strip.y6 + kVerbItemY06[0] + m * kVerbPitch6[0],
                                  strip.x8 + kVerbItemX8[0], strip.y8 + kVerbItemY08[0] + m * kVerbPitch8[0]);
          if (in(clipped_item(*assets, space, kRightSheet, strip, group.viewport_frame, group.highlight_base, at), x,
                 y))
            return group.items[k].caption;
        }
      }
    }
  }
  int topic = -1;
  if (r == kGraphs) {
    for (int m = 0; m <= 10; ++m) {
      if (!space.contains(x, y, (m < 7 ? 129 : 133) + 35 * m, 383, 32, 32)) continue;
      if (m == 6) {
        topic = -2;  // no topic of its own; a later row may still match
        break;
      }
      return m < 6 ? 442 + m : 441 + m;
    }
  }
  if (halted() && in(space, x, y, kCurlBotHit[0])) return 108;
  if (in(space, x, y, kCurlTopHit[0]) || in(space, x, y, kCurlBotHit[0])) return 159;
  return topic;
}

int SpreadChrome::help_click(const PageSpace& space, float x, float y) const {
  if (ctx == nullptr || ctx->ui == nullptr || help_mode == nullptr || help_text == nullptr) return 0;
  const UiState& ui = *ctx->ui;
  if (!help_text->empty()) {
    help_text->clear();
    play_click();
    return 2;
  }
  const bool overlay = ui.news_open || ui.save_load_open;
  if (!overlay && in(space, x, y, kHelpPadHit[0])) {
    *help_mode = !*help_mode;
    play_click();
    return 1;
  }
  if (!*help_mode || overlay) return 0;
  const int topic = help_topic_at(space, x, y);
  const AppAssets* assets = ctx->app != nullptr ? ctx->app->assets : nullptr;
  const std::vector<std::string>* topics = assets != nullptr ? &assets->help_topics : nullptr;
  if (topic >= 0 && topics != nullptr && static_cast<std::size_t>(topic) < topics->size() &&
      !(*topics)[static_cast<std::size_t>(topic)].empty())
    *help_text = (*topics)[static_cast<std::size_t>(topic)];
  else
    *help_text = kNoHelpText;
  *help_mode = false;
  play_click();
  std::printf("[help] topic %d opened\n", topic);
  std::fflush(stdout);
  return 2;
}

}  // namespace vyr::game::ui::book
