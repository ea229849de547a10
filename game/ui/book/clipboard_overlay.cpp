/*
 * Lays out and draws the clipboard in two forms: the general one, with tabs, groups, subgroups and
 * a search, and the diplomacy page's simpler one, with two modes. Layout and drawing share the
 * same points, sprite tables and scroll rules, so what is clickable lies where it is drawn. The
 * widgets' actions change UiState, which the next layout and draw read back. The general form
 * shows the rows already held in clip_rows, while the diplomacy form builds its rows anew in both
 * passes, so its scroll has to be clamped each time.
 */
#include "game/ui/book/clipboard_overlay.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/world/world.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui::book {

namespace {

// A tab's or group's sprites: bank (0 B, 1 C), header frame, chosen and
// hidden bases and the button count.
struct ClipSprites {
  int bank = 0;
  int header = 0;
  int chosen = 0;
  int hidden = 0;
  int count = 0;
};

// Button i uses frame chosen + i or hidden + i. The first entry has header 0, chosen frames 1 to 8
// and hidden frames 9 to 16.
constexpr ClipSprites kTabSprites[4] = {
    {0, 0, 1, 9, 8}, {0, 85, 86, 93, 7}, {0, 224, 225, 228, 2}, {0, 209, 210, 217, 7}};
constexpr ClipSprites kPeopleGroups[8] = {{0, 17, 18, 25, 7}, {0, 32, 33, 36, 3}, {0, 39, 40, 41, 1},
                                          {0, 42, 43, 50, 7}, {0, 57, 58, 62, 4}, {0, 66, 67, 68, 1},
                                          {0, 69, 70, 74, 4}, {0, 78, 79, 82, 3}};
constexpr ClipSprites kPlacesGroups[7] = {{0, 100, 101, 109, 8}, {0, 117, 118, 126, 8}, {0, 134, 135, 143, 8},
                                          {0, 151, 152, 158, 6}, {0, 164, 165, 172, 7}, {0, 179, 180, 187, 7},
                                          {0, 194, 195, 202, 7}};
// Mostly borrowed from the people groups, but the numbers do not line up: people group 2 is left
// out, so payroll group 2 shows people group 3.
constexpr ClipSprites kPayrollGroups[7] = {{1, 0, 1, 7, 6},     kPeopleGroups[1], kPeopleGroups[3], kPeopleGroups[4],
                                           kPeopleGroups[5], kPeopleGroups[6], kPeopleGroups[7]};

// Null means there is no subgroup column to show, either because the tab has none or because the
// group is out of range; layout and drawing both skip it then.
const ClipSprites* group_sprites(int tab, int group) {
  if (tab == kClipTabPeople && group >= 0 && group < 8) return &kPeopleGroups[group];
  if (tab == kClipTabPlaces && group >= 0 && group < 7) return &kPlacesGroups[group];
  if (tab == kClipTabPayroll && group >= 0 && group < 7) return &kPayrollGroups[group];
  return nullptr;
}

constexpr PagePoint kBody{45, 218, 48, 272};
constexpr PagePoint kBodyRight{173, 218, 208, 272};
constexpr PagePoint kClose{301, 256, 362, 321};
constexpr PagePoint kUp{308, 416, 367, 381};
constexpr PagePoint kDown{308, 446, 367, 430};
constexpr PagePoint kStrip{285, 326, 355, 495};
constexpr PagePoint kTabButton[2] = {{293, 407, 357, 504}, {293, 443, 357, 549}};
constexpr PagePoint kTabHeader{47, 258, 51, 323};
constexpr PagePoint kSubHeader{67, 259, 80, 332};
constexpr PagePoint kSearch{102, 271, 123, 335};

PagePoint group_point(int i) { return pp(50, 262 + 26 * i, 52, 326 + 32 * i); }
PagePoint sub_point(int i) { return pp(72, 266 + 26 * i, 82, 336 + 32 * i); }
// Row 3 comes to y 342 in the first pair of coordinates and 427 in the second. The spacing of 17
// and 21 has to stay at least the row heights in row_rect, or neighbouring rows would overlap.
PagePoint row_point(int i) { return pp(102, 291 + 17 * i, 124, 364 + 21 * i); }
PagePoint marker_point(int i) { return pp(262, 288 + 17 * i, 322, 362 + 21 * i); }

WidgetRect row_rect(const PageSpace& ps, int i) { return box_at(ps, row_point(i), 168.0f, 16.0f, 196.0f, 21.0f); }
WidgetRect search_rect(const PageSpace& ps) { return box_at(ps, kSearch, 180.0f, 15.0f, 240.0f, 21.0f); }

// Left and top edges belong to the rectangle, right and bottom do not, so a point between two
// touching rows is in one of them only.
bool inside(const WidgetRect& r, float x, float y) {
  return x >= static_cast<float>(r.x) && y >= static_cast<float>(r.y) && x < static_cast<float>(r.x + r.w) &&
         y < static_cast<float>(r.y + r.h);
}

const assets::SpriteBank* bank_of(const AppAssets& assets, int bank) {
  // Any number but 1 means bank B.
  return interface_bank(assets.ui_640, bank == 1 ? kClipboardBankC : kClipboardBankB);
}

void click(const BookContext& ctx) {
  if (ctx.cues != nullptr) ctx.cues->play_cue(0);
}

std::uint32_t palette(const AppAssets& as, int i) { return as.palette.colours[static_cast<std::size_t>(i)]; }

bool has_font(const PageDraw& pd) { return pd.assets.text_font && pd.assets.text_font->valid; }

// The search box and its text, cut from the front until its end fits.
void draw_search(const PageDraw& pd, const std::string& text) {
  const WidgetRect r = search_rect(pd.space);
  pd.fb.blend_rect(r.x, r.y, r.w, r.h, BookScreen::kFallbackFill, 255);
  if (text.empty()) return;
  // Uses the font without a test, so callers check has_font first.
  pd.text(kSearch, clipboard_search_shown(*pd.assets.text_font, text, pd.space.hires != 0, pd.space.text_scale),
          palette(pd.assets, 87));
}

std::uint32_t row_colour(const AppAssets& as, const ClipboardRow& row, bool chosen, bool hover) {
  // Chosen beats hover, and hover beats the row's own colour. A row colour of 0 stands for the
  // default entry 87.
  if (chosen) return palette(as, 3);
  if (hover) return palette(as, 181);
  return palette(as, row.colour != 0 ? row.colour : 87);
}

}  // namespace


std::string clipboard_search_shown(const present::Font& font, std::string text, bool hires, float scale) {
  // The limits equal the widths of the box in search_rect; change them together.
  const int limit = hires ? 240 : 180;
  while (text.size() >= 2 && font.width_scaled(text, scale) > limit) text.erase(0, 1);
  return text;
}

WidgetRect clipboard_frame_rect(const BookContext& ctx, const PageSpace& space, int bank, int frame, PagePoint pt) {
  // An empty set of assets takes the place of missing ones, so a layout can run before any are
  // loaded.
  static const AppAssets kNone{};
  const AppAssets& as = ctx.app != nullptr && ctx.app->assets != nullptr ? *ctx.app->assets : kNone;
  return frame_rect_at(as, space, bank_of(as, bank), pt, frame);
}

void clipboard_layout(const BookContext& ctx, const PageSpace& ps, WidgetList& out) {
  UiState& u = *ctx.ui;
  if (!u.clipboard_open) return;
  // The actions run after this function has returned, so they hold the context by pointer and
  // numbers by value. The context must outlive the widget list.
  const BookContext* c = &ctx;
  const auto rect = [&](int bank, int frame, PagePoint pt) { return clipboard_frame_rect(ctx, ps, bank, frame, pt); };
  const int rows = static_cast<int>(u.clip_rows.size());
  out.add(kIdClipClose, rect(0, 245, kClose), [c] {
    click(*c);
    close_clipboard(*c);
  });
  if (u.clip_scroll > 0)
    out.add(kIdClipUp, rect(0, 240, kUp), [c] {
      click(*c);
      c->ui->clip_scroll = std::max(c->ui->clip_scroll - kClipRowsShown, 0);
    });
  if (u.clip_scroll + kClipRowsShown < rows)
    out.add(kIdClipDown, rect(0, 241, kDown), [c, rows] {
      click(*c);
      // The cap keeps the last page full. It cannot go negative, because the widget is added only
      // when more rows follow the ones shown.
      c->ui->clip_scroll = std::min(c->ui->clip_scroll + kClipRowsShown, rows - kClipRowsShown);
    });
  if (u.clip_tab == kClipTabPeople || u.clip_tab == kClipTabPlaces) {
    for (int i = 0; i < 2; ++i) {
      // clip_buttons is one array in sections: 0 to 7 for groups, 8 to 15 for subgroups, 17 and 18
      // for these two tabs. State 1 is chosen and 2 is hidden; a hidden button gets no widget.
      if (u.clip_buttons[17 + static_cast<std::size_t>(i)] == 2) continue;
      out.add(kIdClipTab0 + i, rect(0, 248 + i, kTabButton[i]), [c, i] {
        click(*c);
        select_clipboard_tab(*c, i);
      });
    }
  }
  if (u.clip_tab >= 0 && u.clip_tab < 4) {
    const ClipSprites& tab = kTabSprites[u.clip_tab];
    // The limit of 8 keeps a group button from reading into the subgroup section.
    for (int i = 0; i < tab.count && i < 8; ++i) {
      if (u.clip_buttons[static_cast<std::size_t>(i)] == 2) continue;
      // The chosen frame gives the button its rectangle even while it is not chosen.
      out.add(kIdClipGroup0 + i, rect(tab.bank, tab.chosen + i, group_point(i)), [c, i] {
        click(*c);
        select_clipboard_group(*c, i);
      });
    }
  }
  if (const ClipSprites* g = group_sprites(u.clip_tab, u.clip_group)) {
    for (int i = 0; i < g->count && i < 8; ++i) {
      if (u.clip_buttons[8 + static_cast<std::size_t>(i)] == 2) continue;
      out.add(kIdClipSubgroup0 + i, rect(g->bank, g->chosen + i, sub_point(i)), [c, i] {
        click(*c);
        select_clipboard_subgroup(*c, i);
      });
    }
  }
  for (int i = 0; i < kClipRowsShown && u.clip_scroll + i < rows; ++i) {
    // The id follows the place on screen and the action follows the list: with scroll 20, the
    // widget in place 3 selects row 23.
    const int index = u.clip_scroll + i;
    out.add(kIdClipRow0 + i, row_rect(ps, i), [c, index] {
      click(*c);
      select_clipboard_row(*c, index);
    }, index);
  }
  out.add(kIdClipSearch, search_rect(ps), [c] {
    click(*c);
    // Only turns typing on; the text and the rows stay as they are.
    c->ui->clipboard_typing = true;
  });
  // Being inactive, the body never counts as an active rectangle in the hover test, and its action
  // does nothing.
  out.add(kIdClipBody, rect(0, 244, kBody), [] {}).active = false;
}

void draw_clipboard(const BookContext& ctx, const PageDraw& pd, float px, float py) {
  const UiState& u = *ctx.ui;
  if (!u.clipboard_open) return;
  const AppAssets& as = pd.assets;
  const assets::SpriteBank* b = bank_of(as, 0);
  // The backing goes down first, since everything after it is painted on top.
  draw_frame_at_point(pd, b, 244, kBody);
  draw_frame_at_point(pd, b, 254, kBodyRight);
  if (u.clip_tab == kClipTabPeople || u.clip_tab == kClipTabPlaces) {
    draw_frame_at_point(pd, b, 247, kStrip);
    for (int i = 0; i < 2; ++i) {
      const std::uint8_t s = u.clip_buttons[17 + static_cast<std::size_t>(i)];
      // State 0 draws nothing and leaves the strip's own picture showing.
      if (s == 1) draw_frame_at_point(pd, b, 248 + i, kTabButton[i]);
      else if (s == 2) draw_frame_at_point(pd, b, 250 + i, kTabButton[i]);
    }
  }
  // Draws one column of buttons; first is where its section of clip_buttons begins, 0 for groups
  // and 8 for subgroups.
  const auto buttons = [&](const ClipSprites& sp, PagePoint header, std::size_t first, PagePoint (*at)(int)) {
    const assets::SpriteBank* bank = bank_of(as, sp.bank);
    draw_frame_at_point(pd, bank, sp.header, header);
    for (int i = 0; i < sp.count && i < 8; ++i) {
      const std::uint8_t s = u.clip_buttons[first + static_cast<std::size_t>(i)];
      if (s == 1) draw_frame_at_point(pd, bank, sp.chosen + i, at(i));
      else if (s == 2) draw_frame_at_point(pd, bank, sp.hidden + i, at(i));
    }
  };
  if (u.clip_tab >= 0 && u.clip_tab < 4) buttons(kTabSprites[u.clip_tab], kTabHeader, 0, group_point);
  if (const ClipSprites* g = group_sprites(u.clip_tab, u.clip_group)) buttons(*g, kSubHeader, 8, sub_point);
  const int rows = static_cast<int>(u.clip_rows.size());
  // Tests against the unpressed frame's rectangle, whichever frame then gets drawn.
  const auto pressed = [&](int frame, PagePoint at) {
    return u.left_held && inside(frame_rect_at(as, pd.space, b, at, frame), px, py);
  };
  draw_frame_at_point(pd, b, pressed(245, kClose) ? 246 : 245, kClose);
  if (u.clip_scroll > 0) draw_frame_at_point(pd, b, pressed(240, kUp) ? 242 : 240, kUp);
  if (u.clip_scroll + kClipRowsShown < rows) draw_frame_at_point(pd, b, pressed(241, kDown) ? 243 : 241, kDown);
  // Without a font the sprites above still appear, but the search box, the rows and their markers
  // do not.
  if (!has_font(pd)) return;
  draw_search(pd, u.clip_search);
  for (int i = 0; i < kClipRowsShown && u.clip_scroll + i < rows; ++i) {
    const int index = u.clip_scroll + i;
    const ClipboardRow& row = u.clip_rows[static_cast<std::size_t>(index)];
    pd.text(row_point(i), row.label,
            row_colour(as, row, index == u.clip_selected, inside(row_rect(pd.space, i), px, py)));
    if (row.worked) draw_frame_at_point(pd, b, 252, marker_point(i));
    // Shares its point with the worked marker, so on a row with both it is painted over that one.
    if (row.paid) draw_frame_at_point(pd, b, 253, marker_point(i));
  }
}

std::vector<ClipboardRow> diplomacy_clipboard_rows(const BookContext& ctx) {
  std::vector<ClipboardRow> rows;
  const UiState& u = *ctx.ui;
  const core::World* w = ctx.app != nullptr ? ctx.app->world : nullptr;
  const int g = u.diplomacy_gang;
  if (w == nullptr || g < 0 || static_cast<std::size_t>(g) >= w->gangs.size()) return rows;
  // The low two bits of the gang's colour pick a list from 13 to 16; colour 6 gives 15. Mode 1
  // goes on to list places instead.
  if (u.diplomacy_clip_mode != 1) return clipboard_rows(ctx, 13 + (w->gangs[static_cast<std::size_t>(g)].colour & 3));
  const core::CellMap* map = w->city_map();
  const std::int32_t p = WorldFacts::human_gang(*w);
  if (map == nullptr || p < 0 || p > 3 || ctx.facts == nullptr) return rows;
  // The set sorts the names and merges duplicates, so several places with one name make a single
  // row.
  std::set<std::string> names;
  const auto width = map->width_cells();
  const auto height = map->height_cells();
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const core::Cell* c = map->cell_at(x, y);
      // A cell with either anchor field set to something else is skipped, so only cells that refer
      // to no other are listed.
      if (c == nullptr || c->anchor_x != 0xFFFF || c->anchor_y != 0xFFFF) continue;
      // The shift binds tighter than the and: mask 5 counts as known for gang 2 but not for gang
      // 1.
      if ((c->known_mask >> p & 1u) == 0) continue;
      const bool premises = c->has_premises != 0 && c->premises.owner_gang == g;
      // A place counts when the gang owns the cell, owns its premises or protects it.
      if (c->owner_gang != g && !premises && c->protector_gang != g) continue;
      std::string name = ctx.facts->place_name(x, y);
      if (!name.empty()) names.insert(std::move(name));
    }
  }
  for (const std::string& n : names) {
    ClipboardRow r;
    r.label = n;
    rows.push_back(std::move(r));
  }
  return rows;
}

void clipboard_diplomacy_layout(const BookContext& ctx, const PageSpace& ps, WidgetList& out) {
  UiState& u = *ctx.ui;
  const BookContext* c = &ctx;
  const std::vector<ClipboardRow> rows = diplomacy_clipboard_rows(ctx);
  const int n = static_cast<int>(rows.size());
  // The rows may have shrunk since the last pass, so the stored scroll is brought back into range
  // before any widget uses it. With fewer rows than fit, it becomes 0.
  u.diplomacy_clip_scroll = std::clamp(u.diplomacy_clip_scroll, 0, std::max(n - kClipRowsShown, 0));
  const auto rect = [&](int frame, PagePoint pt) { return clipboard_frame_rect(ctx, ps, 0, frame, pt); };
  if (u.diplomacy_clip_scroll > 0)
    out.add(kIdClipUp, rect(240, kUp), [c] {
      c->ui->diplomacy_clip_scroll = std::max(c->ui->diplomacy_clip_scroll - kClipRowsShown, 0);
      click(*c);
    });
  if (u.diplomacy_clip_scroll + kClipRowsShown < n)
    out.add(kIdClipDown, rect(241, kDown), [c] {
      // Adds a whole page without a cap; the clamp at the next layout, and the one in drawing,
      // pull it back to the last full page.
      c->ui->diplomacy_clip_scroll += kClipRowsShown;
      click(*c);
    });
  for (int i = 0; i < 2; ++i)
    out.add(kIdClipTab0 + i, rect(248 + i, kTabButton[i]), [c, i] {
      c->ui->diplomacy_clip_mode = i;
      // The other mode has a different list, so the old scroll position means nothing there.
      c->ui->diplomacy_clip_scroll = 0;
      click(*c);
    });
  for (int i = 0; i < kClipRowsShown && u.diplomacy_clip_scroll + i < n; ++i) {
    // Copied out because the row vector is gone by the time the action runs.
    const std::int64_t entity = rows[static_cast<std::size_t>(u.diplomacy_clip_scroll + i)].entity;
    out.add(kIdClipRow0 + i, row_rect(ps, i), [c, entity] {
      click(*c);
      UiState& s = *c->ui;
      s.diplomacy_person = entity;
      // A choice made for the person picked before must not carry over to the new one.
      s.diplomacy_choice = -1;
      if (entity >= 0 && s.diplomacy_pick_hook) s.diplomacy_pick_hook(static_cast<std::uint64_t>(entity));
      const core::World* w = c->app != nullptr ? c->app->world : nullptr;
      // The person and choice are already set at this point; only moving the plan needs a real
      // entity.
      if (w == nullptr || entity < 0 || static_cast<std::uint64_t>(entity) >= w->entities.size()) return;
      const core::Entity& e = w->entities.entities[static_cast<std::size_t>(entity)];
      if (clipboard_person_free(e)) {
        // Cells are 96 units wide and 48 reaches the middle, so x 10 centres the plan on 1008.
        s.plan_centre_x = static_cast<float>(e.x * 96 + 48);
        s.plan_centre_y = static_cast<float>(e.y * 96 + 48);
        s.plan_dirty = true;
      }
    });
  }
}

void draw_diplomacy_clipboard(const BookContext& ctx, const PageDraw& pd, float px, float py) {
  const UiState& u = *ctx.ui;
  const AppAssets& as = pd.assets;
  const assets::SpriteBank* b = bank_of(as, 0);
  const std::vector<ClipboardRow> rows = diplomacy_clipboard_rows(ctx);
  const int n = static_cast<int>(rows.size());
  // The state is read-only here, so a local copy is clamped by the layout's rule, which keeps the
  // drawn rows in step with the clickable ones.
  const int scroll = std::clamp(u.diplomacy_clip_scroll, 0, std::max(n - kClipRowsShown, 0));
  draw_frame_at_point(pd, b, 244, kBody);
  draw_frame_at_point(pd, b, 247, kStrip);
  const int mode = std::clamp(u.diplomacy_clip_mode, 0, 1);
  draw_frame_at_point(pd, b, 248 + mode, kTabButton[mode]);
  const bool font = has_font(pd);
  // This form has no search text, so only the empty box is drawn.
  if (font) draw_search(pd, {});
  if (scroll > 0) draw_frame_at_point(pd, b, 240, kUp);
  if (scroll + kClipRowsShown < n) draw_frame_at_point(pd, b, 241, kDown);
  if (!font) return;
  for (int i = 0; i < kClipRowsShown && scroll + i < n; ++i) {
    const ClipboardRow& row = rows[static_cast<std::size_t>(scroll + i)];
    // The test for an entity of 0 or more keeps rows without a person from lighting up when
    // diplomacy_person is negative too.
    pd.text(row_point(i), row.label,
            row_colour(as, row, row.entity >= 0 && row.entity == u.diplomacy_person,
                       inside(row_rect(pd.space, i), px, py)));
  }
}

}  // namespace vyr::game::ui::book
