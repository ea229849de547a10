/*
 * Places a page in the middle of the frame and draws sprites, text, numbers and boxes on it.
 * book_scale picks the 640 or 800 layout with its scale and offsets, and the PageSpace it returns
 * feeds both the drawing calls and the hit rectangles, so the two agree. A PagePoint carries
 * coordinates for both layouts, while map_rect and text_at take 640 units and enlarge them by
 * 1.25. Callers name the small sprite bank, and alt_bank swaps in the large one at the moment of
 * use. PageDraw::number and draw_text_box stand apart: they take frame pixels and a scale
 * directly.
 */
#include "game/ui/page_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vyr::game::ui {

namespace {

// Null when the font is absent or not valid, so callers test one pointer before they draw.
const present::Font* text_font(const AppAssets& assets) {
  return assets.text_font && assets.text_font->valid ? &*assets.text_font : nullptr;
}

// The file name under which a bank is held in one of the folders' maps.
const std::string* name_in(const InterfaceBanks& banks, const assets::SpriteBank* bank) {
  // The match is by address, not content, so a copy of a bank is not found. The result points at
  // the map's own key and lives only as long as that entry.
  for (const auto& [name, b] : banks)
    if (&b == bank) return &name;
  return nullptr;
}

// Only names in these two lists may be swapped for a large bank; alt_bank leaves the others at
// their small art.
bool is_pair_name(std::string_view name) {
  for (const char* n : kInterfaceNames640)
    if (name == n) return true;
  for (const char* n : kNewsInterfaceNames)
    if (name == n) return true;
  return false;
}

}  // namespace

// Takes 640 units. In the 800 layout at scale 1, x = 100 becomes 125 plus ox. Position and size
// are cut to whole pixels separately, so the right edge can differ by a pixel from a neighbour's
// cut left edge.
WidgetRect PageSpace::map_rect(int x, int y, int w, int h) const {
  const float f = hires != 0 ? 1.25f : 1.0f;
  const auto cut = [&](int v) { return static_cast<std::int32_t>(scale * (static_cast<float>(v) * f)); };
  return {ox + cut(x), oy + cut(y), cut(w), cut(h)};
}

bool PageSpace::contains(float px, float py, int x, int y, int w, int h) const {
  const WidgetRect r = map_rect(x, y, w, h);
  return rect_contains(px, py, r.x, r.y, r.w, r.h);
}

// A 1024 x 768 frame gives scale 1, the 800 layout, and offsets 112 and 84. A 640 x 480 frame
// reaches only 0.8 of 800 x 600 and falls to the 640 layout at scale 1.
PageSpace book_scale(int w, int h) {
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float s = std::min(fw / 1024.0f, fh / 768.0f);
  float scale = 0.0f;
  if (s >= 1.0f) {
    const float n = std::trunc(s);
    // A scale less than 3 percent above a whole number snaps down to it, so pixels stay even: 1.02
    // becomes 1, while 1.4 is kept.
    scale = n * 1.03f > s ? n : s;
  } else {
    scale = std::min({fw / 800.0f, fh / 600.0f, 1.0f});
  }
  PageSpace space;
  // The 800 layout is kept down to 0.97 of its size, so a frame slightly under 800 x 600 shrinks
  // the large art a little and does not switch layout.
  if (std::min(fw / 800.0f, fh / 600.0f) >= 0.97f) {
    space.hires = 1;
    space.oy = (h - static_cast<int>(scale * 600.0f)) / 2;
    space.ox = (w - static_cast<int>(scale * 800.0f)) / 2;
    space.design_scale = scale * 1.25f;
  } else {
    space.hires = 0;
    // The scale worked out above was for the 800 layout, so it is replaced before the offsets are
    // taken from it.
    scale = std::min(fh / 480.0f, fw / 640.0f);
    space.oy = (h - static_cast<int>(scale * 480.0f)) / 2;
    space.ox = (w - static_cast<int>(scale * 640.0f)) / 2;
    space.design_scale = scale;
  }
  space.scale = scale;
  space.text_scale = scale;
  return space;
}

bool copy_page_backdrop(present::Framebuffer& fb, const assets::Image& image, const PageSpace& space,
                        std::uint32_t fill, std::vector<int>& columns) {
  // Where the 800 x 600 page area lies inside the picture.
  constexpr int kPageX = 112;
  // These equal the offsets book_scale gives for a 1024 x 768 frame, where a picture of that size
  // therefore lands pixel for pixel.
  constexpr int kPageY = 84;
  // A picture with fewer pixels than its size claims is refused before the frame is touched, and
  // the caller sees false.
  if (image.w < 1 || image.h < 1 ||
      image.pixels.size() < static_cast<std::size_t>(image.w) * static_cast<std::size_t>(image.h))
    return false;
  // The picture's own pixel at column 4, row 4 replaces the caller's fill, so the area around the
  // picture takes its colour. Only pictures under 5 pixels in a direction use the caller's value.
  if (image.w >= 5 && image.h >= 5) fill = image.pixels[static_cast<std::size_t>(4) * static_cast<std::size_t>(image.w) + 4];
  const float inv = 1.0f / space.scale;
  // The source column of every frame column, worked out once for the frame.
  columns.resize(static_cast<std::size_t>(fb.width));
  for (int x = 0; x < fb.width; ++x) {
    const int sx = static_cast<int>(static_cast<float>(x - space.ox) * inv) + kPageX;
    // -1 marks a frame column outside the picture; the row loop paints it with the fill.
    columns[static_cast<std::size_t>(x)] = sx >= 0 && sx < image.w ? sx : -1;
  }
  for (int y = 0; y < fb.height; ++y) {
    std::uint32_t* row = fb.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width);
    const int sy = static_cast<int>(static_cast<float>(y - space.oy) * inv) + kPageY;
    if (sy < 0 || sy >= image.h) {
      std::fill(row, row + fb.width, fill);
      continue;
    }
    const std::uint32_t* src = image.pixels.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.w);
    for (int x = 0; x < fb.width; ++x) {
      const int sx = columns[static_cast<std::size_t>(x)];
      row[x] = sx >= 0 ? src[sx] : fill;
    }
  }
  return true;
}

int point_x(const PageSpace& space, PagePoint point) {
  return static_cast<int>(static_cast<float>(space.hires != 0 ? point.x800 : point.x640) * space.scale) + space.ox;
}

int point_y(const PageSpace& space, PagePoint point) {
  return static_cast<int>(static_cast<float>(space.hires != 0 ? point.y800 : point.y640) * space.scale) + space.oy;
}

// The first folder that holds the bank under a paired name decides. If its large twin is missing,
// the small bank is returned. A bank found in neither small folder, such as one already swapped,
// comes back unchanged, so a second call does no harm.
const assets::SpriteBank* PageDraw::alt_bank(const AppAssets& assets, bool hires, const assets::SpriteBank* bank) {
  if (!hires || bank == nullptr) return bank;
  const std::array<std::pair<const InterfaceBanks*, const InterfaceBanks*>, 2> folders{
      std::pair{&assets.ui_640, &assets.ui_800}, std::pair{&assets.news_640, &assets.news_800}};
  for (const auto& [small, large] : folders) {
    const std::string* name = name_in(*small, bank);
    if (name == nullptr || !is_pair_name(*name)) continue;
    if (const assets::SpriteBank* b = interface_bank(*large, *name)) return b;
    return bank;
  }
  return bank;
}

// x and y are frame pixels with the page offset already added. With anchored set, the sprite's own
// offset is scaled and added too.
void PageDraw::sprite(const assets::SpriteBank* bank, int frame, int x, int y, bool anchored) const {
  bank = alt_bank(assets, space.hires != 0, bank);
  // The range is checked after the swap, because the same frame number is now read from the large
  // bank, whose size may differ.
  if (bank == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= bank->size()) return;
  const assets::Sprite& s = (*bank)[static_cast<std::size_t>(frame)];
  if (s.w < 1) return;
  const float k = space.scale;
  const int dx = anchored ? static_cast<int>(static_cast<float>(s.x) * k) : 0;
  const int dy = anchored ? static_cast<int>(static_cast<float>(s.y) * k) : 0;
  fb.blit_stretched(s, x + dx, y + dy, static_cast<int>(k * static_cast<float>(s.w)),
                    static_cast<int>(k * static_cast<float>(s.h)));
}

// In the 640 layout text sits 3 units higher. The cut goes toward zero, so scale 0.5 gives -1, not
// -2.
int PageDraw::text_nudge() const { return space.hires != 0 ? 0 : static_cast<int>(space.scale * -3.0f); }

int PageDraw::text(PagePoint point, std::string_view str, std::uint32_t colour) const {
  const present::Font* font = text_font(assets);
  const bool large = space.hires != 0;
  const int px = large ? point.x800 : point.x640;
  const int py = large ? point.y800 : point.y640;
  const int sx = static_cast<int>(static_cast<float>(px) * space.scale) + space.ox;
  // Without a font nothing is drawn, and the caller still gets the start column.
  if (font == nullptr) return sx;
  const int sy = static_cast<int>(static_cast<float>(py) * space.scale) + space.oy + text_nudge();
  return font->draw_scaled(fb, sx, sy, str, colour, space.text_scale);
}

int PageDraw::text_at(int x, int y, std::string_view str, std::uint32_t colour) const {
  const present::Font* font = text_font(assets);
  const float k = space.scale;
  int sx = 0;
  int sy = 0;
  if (space.hires != 0) {
    sx = static_cast<int>(k * (static_cast<float>(x) * 1.25f)) + space.ox;
    sy = static_cast<int>(k * (static_cast<float>(y) * 1.25f)) + space.oy;
  } else {
    sx = static_cast<int>(k * static_cast<float>(x)) + space.ox;
    // The lift of 3 units is cut on its own before it is added, which matches text_nudge in
    // PageDraw::text.
    sy = static_cast<int>(k * -3.0f) + static_cast<int>(k * static_cast<float>(y)) + space.oy;
  }
  if (font == nullptr) return sx;
  return font->draw_scaled(fb, sx, sy, str, colour, space.text_scale);
}

// Glyphs base to base + 9 are the digits and base + 10 is the minus sign. The sign shows only when
// minus is set, so a negative value without it prints as its magnitude. The result is centred in
// the w x h box.
void PageDraw::number(present::Framebuffer& fb, const assets::SpriteBank* bank, int base, int x, int y, int w, int h,
                      std::int64_t value, bool minus, float scale) {
  if (bank == nullptr || base < 0 || static_cast<std::size_t>(base) + 10 >= bank->size()) return;
  std::vector<int> glyphs;
  if (minus) glyphs.push_back(base + 10);
  // The magnitude as an unsigned value, so the smallest 64-bit number has
  // digits too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::vector<int> digits;
  // The loop runs at least once, so zero prints one digit. Digits come out lowest first, 120 as 0,
  // 2, 1, and are put in reverse order below.
  do {
    digits.push_back(base + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  glyphs.insert(glyphs.end(), digits.rbegin(), digits.rend());
  const int gap = static_cast<int>(2.0f * scale + 0.5f);
  const auto width_of = [&](int g) {
    return static_cast<int>(static_cast<float>((*bank)[static_cast<std::size_t>(g)].w) * scale + 0.5f);
  };
  int total = 0;
  // The gap is counted between glyphs and not after the last, otherwise the number would sit left
  // of centre.
  for (std::size_t i = 0; i < glyphs.size(); ++i) total += width_of(glyphs[i]) + (i + 1 < glyphs.size() ? gap : 0);
  int x0 = x + ((w - total) >> 1);
  for (const int g : glyphs) {
    const assets::Sprite& s = (*bank)[static_cast<std::size_t>(g)];
    const int dw = width_of(g);
    const int dh = static_cast<int>(static_cast<float>(s.h) * scale + 0.5f);
    if (dw > 0 && dh > 0) fb.blit_stretched(s, x0, y + (h - dh) / 2, dw, dh);
    x0 += dw + gap;
  }
}

// Fills lines greedily, measured at scale 1. A word wider than the limit gets a line of its own
// and is never split, and a paragraph without words still yields one empty line.
std::vector<std::string> wrap_paragraphs(const std::vector<std::vector<std::string>>& paragraphs,
                                         const present::Font& font, int limit) {
  std::vector<std::string> lines;
  for (const auto& words : paragraphs) {
    std::string line;
    for (const std::string& word : words) {
      std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && font.width(candidate, 1) > limit) {
        lines.push_back(std::move(line));
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Each newline opens a new paragraph, so "a\n\nb" gives three, the middle one empty. The words
// count lets the caller tell blank text from real text.
std::vector<std::vector<std::string>> split_paragraphs(std::string_view text, std::size_t& words) {
  std::vector<std::vector<std::string>> paragraphs(1);
  words = 0;
  std::string word;
  const auto end_word = [&] {
    if (word.empty()) return;
    paragraphs.back().push_back(std::move(word));
    // A moved-from string has no guaranteed content, so it is cleared before the next word is
    // collected.
    word.clear();
    ++words;
  };
  for (const char c : text) {
    if (c == '\n') {
      // The pending word must be stored first, since end_word adds to the last paragraph.
      end_word();
      paragraphs.emplace_back();
    } else if (is_space(c)) {
      end_word();
    } else {
      word.push_back(c);
    }
  }
  end_word();
  return paragraphs;
}

}  // namespace

void draw_text_box(present::Framebuffer& fb, const present::Font& font, const assets::PaletteColours& palette, int x,
                   int y, std::string_view text, float scale) {
  std::size_t words = 0;
  const auto paragraphs = split_paragraphs(text, words);
  if (words == 0) return;
  int width = 0;
  if (words == 1) {
    width = font.width(text, 1);
  } else {
    // Tries widths 54, 64, 74 and so on, and keeps the first that needs at most two lines. The
    // search ends at 644, the first step past 640; text of three or more paragraphs always gets
    // there, as each takes a line.
    for (int limit = 54;; limit += 10) {
      width = limit;
      if (limit >= 640 || wrap_paragraphs(paragraphs, font, limit).size() <= 2) break;
    }
  }
  const std::vector<std::string> lines = wrap_paragraphs(paragraphs, font, width);
  const int lh = font.line_height;
  // Width and line height are in scale 1 units; the extra 4 leaves 2 on each side. Width 94 with
  // two lines of height 12 gives a box of 98 x 28 at scale 1.
  const int bw = static_cast<int>(static_cast<float>(width + 4) * scale);
  const int bh = static_cast<int>(static_cast<float>(static_cast<int>(lines.size()) * lh + 4) * scale);
  // The box is pushed back inside the frame. The inner max keeps the upper bound from going below
  // zero, which std::clamp does not allow; a box wider than the frame starts at 0.
  const int bx = std::clamp(x, 0, std::max(fb.width - bw, 0));
  const int by = std::clamp(y, 0, std::max(fb.height - bh, 0));
  if (bw < 1 || bh < 1) return;
  const auto colour = [&](int i) { return palette[static_cast<std::size_t>(i)] | assets::kAlphaMask; };
  fb.fill_rect(bx, by, bw, bh, colour(247));
  fb.fill_rect(bx, by, 1, bh, colour(213));
  fb.fill_rect(bx + bw - 1, by, 1, bh, colour(251));
  fb.fill_rect(bx, by + bh - 1, bw, 1, colour(213));
  // The edges overlap at the corners, so order matters: the top edge is drawn last and owns both
  // upper corners.
  fb.fill_rect(bx, by, bw, 1, colour(251));
  const int inset = static_cast<int>(2.0f * scale);
  for (std::size_t k = 0; k < lines.size(); ++k)
    font.draw_scaled(fb, bx + inset, by + inset + static_cast<int>(scale * static_cast<float>(k) * lh), lines[k],
                     colour(9), scale);
}

}  // namespace vyr::game::ui

namespace vyr::game::ui::book {

// Looks the frame up with the same swap and checks as PageDraw::sprite, so a rectangle is measured
// from the art that is drawn. Null means there is no such frame or it has no width.
const assets::Sprite* frame_of(const AppAssets& assets, const PageSpace& space, const assets::SpriteBank* bank,
                               int frame) {
  bank = PageDraw::alt_bank(assets, space.hires != 0, bank);
  if (bank == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= bank->size()) return nullptr;
  const assets::Sprite& s = (*bank)[static_cast<std::size_t>(frame)];
  return s.w >= 1 ? &s : nullptr;
}

namespace {

// Frame sizes with the small art use the scale cut to three decimals.
float size_scale(const PageSpace& space) {
  // At scale 0.9375 the factor is 0.937, so a 320 wide frame measures 299, not 300.
  return space.hires != 0 ? space.scale : std::trunc(space.scale * 1000.0f) / 1000.0f;
}

WidgetRect placed_rect(const AppAssets& assets, const PageSpace& space, const assets::SpriteBank* bank,
                       PagePoint pt, int frame, float side640, float side800, bool anchored) {
  // A square of this side stands in when the frame can't be found, so the spot still has a usable
  // area.
  const float side = (space.hires != 0 ? side800 : side640) * space.scale;
  WidgetRect r{point_x(space, pt), point_y(space, pt), static_cast<std::int32_t>(side),
               static_cast<std::int32_t>(side)};
  if (const assets::Sprite* s = frame_of(assets, space, bank, frame)) {
    const float k = size_scale(space);
    r.w = static_cast<std::int32_t>(static_cast<float>(s->w) * k);
    r.h = static_cast<std::int32_t>(static_cast<float>(s->h) * k);
    if (anchored) {
      r.x += static_cast<std::int32_t>(static_cast<float>(s->x) * k);
      r.y += static_cast<std::int32_t>(static_cast<float>(s->y) * k);
    }
  }
  return r;
}

}  // namespace

void draw_frame_at_xy(const PageDraw& draw, const assets::SpriteBank* bank, int frame, PagePoint pt) {
  draw.sprite(bank, frame, point_x(draw.space, pt), point_y(draw.space, pt), false);
}

void draw_frame_at_point(const PageDraw& draw, const assets::SpriteBank* bank, int frame, PagePoint pt) {
  draw.sprite(bank, frame, point_x(draw.space, pt), point_y(draw.space, pt), true);
}

// Goes with draw_frame_at_point: both add the sprite's own offset.
WidgetRect frame_rect_at(const AppAssets& assets, const PageSpace& space, const assets::SpriteBank* bank, PagePoint pt,
                         int frame) {
  return placed_rect(assets, space, bank, pt, frame, 24.0f, 30.0f, true);
}

WidgetRect icon_rect_at(const AppAssets& assets, const PageSpace& space, PagePoint pt, int frame) {
  return top_left_rect_at(assets, space, interface_bank(assets.ui_640, "OrderScreen.spr"), pt, frame);
}

// Goes with draw_frame_at_xy: both ignore the sprite's own offset.
WidgetRect top_left_rect_at(const AppAssets& assets, const PageSpace& space, const assets::SpriteBank* bank,
                            PagePoint pt, int frame) {
  return placed_rect(assets, space, bank, pt, frame, 27.0f, 33.75f, false);
}

WidgetRect report_icon_rect(const AppAssets& assets, const PageSpace& space, PagePoint pt, int frame) {
  return top_left_rect_at(assets, space, interface_bank(assets.ui_640, "LawyerLeftScreen.spr"), pt, frame);
}

// The part of an item at pt that shows through the viewport, in frame pixels. Point, viewport and
// item are all compared in the units of the current layout, and scaled only at the end.
WidgetRect clip_point_rect(const ClipView& view, PagePoint pt) {
  const PageSpace& sp = view.space;
  const int x0 = point_x(sp, pt);
  const int y0 = point_y(sp, pt);
  if (view.viewport == nullptr || view.item == nullptr) {
    const auto side = static_cast<std::int32_t>(sp.scale * (sp.hires != 0 ? 42.5f : 34.0f));
    return {x0, y0, side, side};
  }
  const int px = sp.hires != 0 ? pt.x800 : pt.x640;
  const int py = sp.hires != 0 ? pt.y800 : pt.y640;
  const int left = view.origin_x + view.viewport->x;
  // Right and bottom edges are inclusive. A view from 100 with width 50 ends at 149, so an item at
  // 140 with width 20 keeps columns 140 to 149.
  const int right = left + view.viewport->w - 1;
  const int top = view.origin_y + view.viewport->y;
  const int bottom = top + view.viewport->h - 1;
  const int l = std::max(px, left);
  const int r = std::min(right, px + view.item->w - 1);
  const int t = std::max(py, top);
  const int b = std::min(bottom, py + view.item->h - 1);
  // An item wholly outside the viewport gives a rectangle of zero size at its point.
  if (r < l || b < t) return {x0, y0, 0, 0};
  const auto cut = [&](int v) { return static_cast<std::int32_t>(static_cast<float>(v) * sp.scale); };
  // The size is the difference of two cut edges, not a cut width, so rectangles that touch in page
  // units also touch on screen.
  return {sp.ox + cut(l), sp.oy + cut(t), cut(r + 1) - cut(l), cut(b + 1) - cut(t)};
}

}  // namespace vyr::game::ui::book
