/*
 * Builds, draws and hit-tests list boxes that open and close with layer flags. PickList::update
 * fills a box on the call where its flag first appears, so clicks change only selection, scroll
 * and tab, and the rows stay as they were until the flag clears and returns. Layout is in design
 * pixels: update and hit divide frame values by the scale, and the draw methods multiply them
 * back. The two business-kind lists share one kind_values array, while lieutenant rows pair with
 * lieutenant_ids. The assets pointer has to be set before the opening update, because rows, row
 * height and widths come from it.
 */
#include "game/ui/pick_list.h"

#include <algorithm>
#include <numeric>

#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "game/assets/app_assets.h"
#include "game/ui/world_facts.h"
#include "present/font.h"
#include "present/framebuffer.h"
#include "present/text/money.h"

namespace vyr::game::ui {
namespace {

constexpr int kRacketKinds = 15;
constexpr int kLieutenantSubtype = 28;
constexpr int kMinLieutenantWidth = 70;
constexpr int kDefaultRowHeight = 9;
constexpr std::uint32_t kRowTextColour = 0xff080e14u;
constexpr std::uint32_t kNoPaletteColour = 0xff000000u;
constexpr int kBackgroundEntry = 240;
constexpr int kSelectedEntry = 251;
constexpr int kTrackEntry = 168;
constexpr int kThumbEntry = 102;

// Points into the font held by assets, or is null when the font is absent or invalid; callers then
// fall back to fixed sizes and draw no text.
const present::Font* text_font(const AppAssets* assets) {
  return assets != nullptr && assets->text_font && assets->text_font->valid ? &*assets->text_font : nullptr;
}

std::uint32_t palette_entry(const AppAssets* assets, int entry) {
  return assets != nullptr && assets->palette.valid ? assets->palette.colours[static_cast<std::size_t>(entry)]
                                                    : kNoPaletteColour;
}

// Needs at least two frames, because callers index frames 0 and 1 without a further check.
const assets::SpriteBank* arrows_bank(const AppAssets* assets) {
  return assets != nullptr && assets->arrows && assets->arrows->size() > 1 ? &*assets->arrows : nullptr;
}

int row_height(const AppAssets* assets) {
  const present::Font* font = text_font(assets);
  return font != nullptr ? font->line_height : kDefaultRowHeight;
}

// The widest row in the text font, or six pixels a character without it.
int widest_row(const AppAssets* assets, const std::vector<std::string>& rows) {
  const present::Font* font = text_font(assets);
  int widest = 0;
  for (const std::string& r : rows) {
    const int w = font != nullptr ? font->width(r, 1) : 6 * static_cast<int>(r.size());
    widest = std::max(widest, w);
  }
  return widest;
}

// Only ASCII letters change; other bytes pass through, so sorting does not depend on the locale.
std::string lowered(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The three tab frames' spans from the list's left edge; width 0 where the
// bank lacks a frame.
int tab_width(const AppAssets* assets, int tab) {
  const std::size_t f = static_cast<std::size_t>(kTabFrame + tab);
  if (assets == nullptr || !assets->window_icons || assets->window_icons->size() <= f) return 0;
  return (*assets->window_icons)[f].w;
}

void blit_frame(present::Framebuffer& fb, const assets::SpriteBank& bank, std::size_t f, int x, int y, int s) {
  if (f >= bank.size()) return;
  const assets::Sprite& sp = bank[f];
  fb.blit_stretched(sp, x, y, sp.w * s, sp.h * s);
}

}  // namespace

// Expects rows and row_h to be set already. With 60 rows of 9 from 70 to 480, the full list would
// end at 610, so (480 - 70) / 9 = 45 rows show and the scroll bar appears. At least one row is
// kept even when the space is shorter than a row. The scrollbar flag is not cleared when
// everything fits, so call this on a fresh box.
void ListBox::fit_rows(int top, int bottom) {
  const int count = static_cast<int>(rows.size());
  visible = count;
  if (row_h > 0 && bottom < top + count * row_h) {
    visible = std::max(1, (bottom - top) / row_h);
    scrollbar = visible < count;
  }
}

bool ListBox::hit(int ix, int iy) {
  if (ix < x || ix >= x + w || iy < y || iy >= y + visible * row_h) return false;
  const int count = static_cast<int>(rows.size());
  if (!scrollbar || ix < x + w - bar_w) {
    // With y 70, row_h 9 and scroll 5, a click at 90 gives 20 / 9 + 5 = row 7. Row heights below 2
    // divide by 1, which also avoids dividing by zero.
    const int row = (iy - y) / (row_h < 2 ? 1 : row_h) + scroll;
    if (row < count) selected = row;
    return true;
  }
  // The top and bottom margin pixels of the bar act as arrows. Scroll stops at 0 and at count -
  // visible, so 60 rows with 45 shown scroll no further than 15. A click between the arrows is
  // taken but changes nothing.
  if (iy < y + margin) {
    scroll = std::max(0, scroll - 1);
  } else if (iy >= y + visible * row_h - margin) {
    scroll = std::min(std::max(0, count - visible), scroll + 1);
  }
  return true;
}

void ListBox::draw(present::Framebuffer& fb, const AppAssets* assets, int scale) const {
  const int s = std::max(1, scale);
  fb.fill_rect(s * x, s * y, s * w, s * visible * row_h, palette_entry(assets, kBackgroundEntry));
  const present::Font* font = text_font(assets);
  const int count = static_cast<int>(rows.size());
  // The highlight stops short of the scroll bar.
  const int bar = scrollbar ? bar_w : 0;
  for (int i = 0; i < visible; ++i) {
    const int r = i + scroll;
    if (r < 0 || r >= count) continue;
    const int t = s * (i * row_h + y);
    if (r == selected) fb.fill_rect(s * x, t, s * (w - bar), s * row_h, palette_entry(assets, kSelectedEntry));
    if (font != nullptr) font->draw(fb, s * (x + 2), t, rows[static_cast<std::size_t>(r)], kRowTextColour, s);
  }
  if (!scrollbar) return;
  const int total = std::max(1, count);
  const int track = std::max(0, visible * row_h - 2 * margin);
  const int thumb = visible * track / total;
  // At the last position the thumb is set flush with the track's end, since integer division can
  // fall short. For 30 rows, 20 visible and a track of 146, the thumb is 97 and the end offset 49,
  // whereas 10 * 146 / 30 gives 48.
  const int offset = scroll + visible >= total ? track - thumb : scroll * track / total;
  const int bx = x + w - bar_w;
  fb.fill_rect(s * bx, s * (y + margin), s * bar_w, s * track, palette_entry(assets, kTrackEntry));
  fb.fill_rect(s * (bx + 1), s * (y + margin + offset), s * (bar_w - 2), s * thumb, palette_entry(assets, kThumbEntry));
  if (const assets::SpriteBank* arrows = arrows_bank(assets)) {
    blit_frame(fb, *arrows, 0, s * bx, s * y, s);
    blit_frame(fb, *arrows, 1, s * bx, s * (y + visible * row_h - margin), s);
  }
}

void PickList::update(int layer_flags, const core::World& world, const WorldFacts& facts, int human_gang,
                      int frame_height, int scale) {
  const int h = frame_height / std::max(1, scale);
  if ((layer_flags & kLieutenantListFlag) == 0) {
    lieutenants_open = false;
  } else if (!lieutenants_open) {
    lieutenants = ListBox{};
    lieutenant_ids.clear();
    const std::vector<core::Entity>& people = world.entities.entities;
    for (std::size_t i = 0; i < people.size(); ++i) {
      const core::Entity& e = people[i];
      if (e.category != core::kCategoryPerson || e.alive == 0 || e.subtype != kLieutenantSubtype ||
          e.gang != human_gang)
        continue;
      // Label and id are pushed together, so a row number indexes both vectors.
      lieutenants.rows.push_back(facts.person_label(i));
      lieutenant_ids.push_back(core::entity_id(i));
    }
    // This placeholder has no entry in lieutenant_ids, so selected() returns 0 although row 0 is
    // selected.
    if (lieutenants.rows.empty()) lieutenants.rows.push_back("None");
    lieutenants.x = kPickListX;
    lieutenants.y = kPickListTop;
    lieutenants.row_h = row_height(assets);
    lieutenants.selected = 0;
    const int width = text_font(assets) != nullptr
                          ? std::max(kMinLieutenantWidth, widest_row(assets, lieutenants.rows))
                          : kMinLieutenantWidth;
    lieutenants.fit_rows(kPickListTop, h);
    const int rows = static_cast<int>(lieutenants.rows.size());
    lieutenants.scroll = std::clamp(lieutenants.scroll, 0, std::max(0, rows - lieutenants.visible));
    lieutenants.w = width + 8;
    lieutenants_open = true;
  }
  if ((layer_flags & kTabbedKindListFlag) == 0) {
    kinds_tabbed_open = false;
  } else if (!kinds_tabbed_open) {
    build_rows(kinds_tabbed, kTabbedListTop, h);
    tab = 0;
    kinds_tabbed_open = true;
  }
  if ((layer_flags & kKindListFlag) == 0) {
    kinds_open = false;
  } else if (!kinds_open) {
    build_rows(kinds, kPickListTop, h);
    kinds_open = true;
  }
}

// Resets the box, so selection returns to -1. Position, row height and bar sizes must be set
// before fit_rows, and the width comes last because it depends on whether a scroll bar is needed.
void PickList::build_rows(ListBox& list, int top, int bottom) {
  list = ListBox{};
  if (assets != nullptr && assets->economics) {
    std::vector<std::int32_t> values;
    fill_business_kinds(*assets->economics, list.rows, values);
    // Replaces the array used by both kind lists; they stay in step because the same table yields
    // the same order.
    kind_values = std::move(values);
  }
  list.x = kPickListX;
  list.y = top;
  list.row_h = row_height(assets);
  const int width = widest_row(assets, list.rows);
  if (const assets::SpriteBank* arrows = arrows_bank(assets)) {
    list.bar_w = (*arrows)[0].w;
    list.margin = (*arrows)[1].h;
  }
  list.fit_rows(top, bottom);
  list.scroll = 0;
  // Text is drawn 2 pixels in from the left, so the extra 4 leaves 2 on each side of the widest
  // row.
  list.w = (list.scrollbar ? list.bar_w : 0) + width + 4;
}

void PickList::fill_business_kinds(const std::vector<data::BusinessType>& types, std::vector<std::string>& rows,
                                   std::vector<std::int32_t>& values) {
  rows.clear();
  values.clear();
  const int n = static_cast<int>(types.size());
  std::vector<std::string> names;
  std::vector<std::string> keys;
  for (int i = 0; i < n + kRacketKinds; ++i) {
    std::string name = i < n ? types[static_cast<std::size_t>(i)].name : std::string(racket_name(i - n));
    // A nameless kind gets no row but still uses up its number, so values remain table positions:
    // with 20 types, operation 3 is 23 whatever was skipped.
    if (name.empty()) continue;
    keys.push_back(lowered(name));
    names.push_back(std::move(name));
    values.push_back(i);
  }
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts positions rather than names, so names and values can be rearranged alike. Equal keys
  // keep table order, business types before operations.
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::int32_t> sorted_values;
  sorted_values.reserve(order.size());
  rows.reserve(order.size());
  for (std::size_t k : order) {
    rows.push_back(std::move(names[k]));
    sorted_values.push_back(values[k]);
  }
  values = std::move(sorted_values);
}

// Tests the tabbed list first, then the plain kinds, then the lieutenants: the reverse of the
// drawing order, so the box on top takes the click.
bool PickList::hit(float x, float y, int scale) {
  const int s = std::max(1, scale);
  const int ix = static_cast<int>(x) / s;
  const int iy = static_cast<int>(y) / s;
  if (kinds_tabbed_open) {
    // The tab strip ends at 92 and the list below starts at 93, so the two never compete for a
    // point. A missing tab frame has width 0 and cannot be hit.
    if (iy >= kPickListTop && iy <= kTabBottom) {
      int left = kPickListX;
      for (int t = 0; t < 3; ++t) {
        const int w = tab_width(assets, t);
        if (ix >= left && ix < left + w) {
          tab = t;
          return true;
        }
        left += w;
      }
    }
    if (kinds_tabbed.hit(ix, iy)) return true;
  }
  if (kinds_open && kinds.hit(ix, iy)) return true;
  return lieutenants_open && lieutenants.hit(ix, iy);
}

void PickList::draw(present::Framebuffer& fb, int scale) const {
  const int s = std::max(1, scale);
  if (lieutenants_open) lieutenants.draw(fb, assets, s);
  if (kinds_open) kinds.draw(fb, assets, s);
  if (!kinds_tabbed_open) return;
  kinds_tabbed.draw(fb, assets, s);
  if (assets == nullptr || !assets->window_icons) return;
  const assets::SpriteBank& icons = *assets->window_icons;
  int left = kPickListX;
  for (int t = 0; t < 3; ++t) {
    blit_frame(fb, icons, static_cast<std::size_t>(kTabFrame + t), s * left, s * kPickListTop, s);
    // The chosen frame goes over the ordinary one at the same place.
    if (t == tab) blit_frame(fb, icons, static_cast<std::size_t>(kChosenTabFrame + t), s * left, s * kPickListTop, s);
    left += tab_width(assets, t);
  }
}

std::uint32_t PickList::selected() const {
  if (!lieutenants_open || lieutenants.selected < 0) return 0;
  const auto row = static_cast<std::size_t>(lieutenants.selected);
  return row < lieutenant_ids.size() ? lieutenant_ids[row] : 0;
}

int PickList::selected_index() const {
  // The tabbed list takes precedence when both are open, even if it has no selection and the other
  // does.
  const ListBox* list = kinds_tabbed_open ? &kinds_tabbed : kinds_open ? &kinds : nullptr;
  if (list == nullptr || list->selected < 0) return -1;
  const auto row = static_cast<std::size_t>(list->selected);
  return row < kind_values.size() ? kind_values[row] : -1;
}

}  // namespace vyr::game::ui
