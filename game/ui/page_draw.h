#pragma once
// Book pages and menus are laid out in design coordinates of a 640 x 480
// screen and drawn with interface art that exists twice: the 640 x 480 banks
// and their larger 800 x 600 namesakes. PageSpace maps design coordinates
// to the frame; PageDraw draws frames, text and numbers through it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/art/colour.h"
#include "data/art/sprite.h"
#include "game/assets/app_assets.h"
#include "present/font.h"
#include "present/framebuffer.h"
#include "game/ui/widgets.h"

namespace vyr::game::ui {

struct PageSpace {
  int ox = 0;  // frame position of the design origin
  int oy = 0;
  float scale = 1.0f;  // frame pixels per design pixel of the art in use
  int hires = 0;       // the 800 x 600 art is in use: design values count 1.25 times
  float text_scale = 1.0f;
  // Frame pixels per 640 x 480 design pixel: scale, times 1.25 with the
  // 800 x 600 art.
  float design_scale = 1.0f;

  int scaled(int v) const { return static_cast<int>((hires != 0 ? v * 1.25f : static_cast<float>(v)) * scale); }
  int screen_x(int v) const { return scaled(v) + ox; }
  int screen_y(int v) const { return scaled(v) + oy; }

  // The design rectangle in frame pixels.
  WidgetRect map_rect(int x, int y, int w, int h) const;
  // Whether the frame point lies in the design rectangle (right and bottom
  // edges outside).
  bool contains(float px, float py, int x, int y, int w, int h) const;
};

// A text position given for each art size.
struct PagePoint {
  std::int16_t x640 = 0;
  std::int16_t y640 = 0;
  std::int16_t x800 = 0;
  std::int16_t y800 = 0;
};

// The frame position of a layout point: the pair of the art in use times
// the scale, never times 1.25.
int point_x(const PageSpace& space, PagePoint point);
int point_y(const PageSpace& space, PagePoint point);

struct PageDraw {
  present::Framebuffer& fb;
  PageSpace space;
  const AppAssets& assets;

  // The 800 x 600 namesake of a 640 x 480 interface or news bank when the
  // larger art is wanted and was loaded; otherwise the bank itself.
  static const assets::SpriteBank* alt_bank(const AppAssets& assets, bool hires, const assets::SpriteBank* bank);

  // A frame at frame position (x, y), scaled; anchored adds its scaled anchor.
  void sprite(const assets::SpriteBank* bank, int frame, int x, int y, bool anchored) const;
  // A frame at design position (x, y) (times 1.25 with the 800 x 600 art),
  // anchored.
  void sprite_at(const assets::SpriteBank* bank, int frame, int x, int y) const {
    sprite(bank, frame, space.screen_x(x), space.screen_y(y), true);
  }
  // Each returns the x after the text (x itself when nothing is drawn).
  int text(PagePoint point, std::string_view text, std::uint32_t colour) const;
  int text_at(int x, int y, std::string_view text, std::uint32_t colour) const;
  int text_nudge() const;
  // Digits are frames base + 0..9, the minus sign base + 10; the number is
  // centred in the box (x, y, w, h).
  static void number(present::Framebuffer& fb, const assets::SpriteBank* bank, int base, int x, int y, int w, int h,
                     std::int64_t value, bool minus, float scale);
};

// The book's page space for a w x h frame: the 800 x 600 art from 97% of
// its size up, drawn at a scale that snaps to a whole number when it lies
// less than 3% above one; else the 640 x 480 art, scaled to fit.
PageSpace book_scale(int w, int h);

// The 1024 x 768 backdrop behind an 800 x 600 page area: every frame pixel
// shows the picture's pixel at (112, 84) plus its offset from the page's
// origin over the scale; beyond the picture its pixel (4, 4), or the fill
// for a picture too small to have one. False, drawing nothing, for an empty
// picture or one whose pixels fall short of its size. columns is scratch.
bool copy_page_backdrop(present::Framebuffer& fb, const assets::Image& image, const PageSpace& space,
                        std::uint32_t fill, std::vector<int>& columns);

// Words wrapped into lines no wider than limit (a wider word stands alone);
// each paragraph ends its line, an empty paragraph gives an empty line.
std::vector<std::string> wrap_paragraphs(const std::vector<std::vector<std::string>>& paragraphs,
                                         const present::Font& font, int limit);

// A framed box of wrapped text, its width chosen so that the text takes at
// most two lines where it can; kept inside the frame where it fits.
void draw_text_box(present::Framebuffer& fb, const present::Font& font, const assets::PaletteColours& palette, int x,
                   int y, std::string_view text, float scale);

}  // namespace vyr::game::ui

namespace vyr::game::ui::book {

// A framed panel of a page: the viewport frame's size and anchor give the
// visible window, the item frame's size one item drawn in it; the origin is
// the panel's point for the art in use, in art pixels.
struct ClipView {
  PageSpace space;
  const assets::Sprite* viewport = nullptr;
  const assets::Sprite* item = nullptr;
  int origin_x = 0;
  int origin_y = 0;
};

// The frame of the bank for the art in use, or null when the bank is not
// loaded, the index lies outside it or the frame has no width.
const assets::Sprite* frame_of(const AppAssets& assets, const PageSpace& space, const assets::SpriteBank* bank,
                               int frame);
// A frame with its top-left at the point, and one shifted by its anchor.
void draw_frame_at_xy(const PageDraw& draw, const assets::SpriteBank* bank, int frame, PagePoint pt);
void draw_frame_at_point(const PageDraw& draw, const assets::SpriteBank* bank, int frame, PagePoint pt);
// Where a frame placed at the point lies (anchor included); a square of
// 24 (30 with the large art) art pixels when the bank, the frame or its
// width is missing.
WidgetRect frame_rect_at(const AppAssets& assets, const PageSpace& space, const assets::SpriteBank* bank, PagePoint pt,
                         int frame);
// The same for a frame of the order icons, without the anchor; the missing
// frame's square is 27 (33.75) art pixels.
WidgetRect icon_rect_at(const AppAssets& assets, const PageSpace& space, PagePoint pt, int frame);
// The same for a frame of any bank.
WidgetRect top_left_rect_at(const AppAssets& assets, const PageSpace& space, const assets::SpriteBank* bank,
                            PagePoint pt, int frame);
// The same for a frame of the report sheet (the gang page's report icons).
WidgetRect report_icon_rect(const AppAssets& assets, const PageSpace& space, PagePoint pt, int frame);
// An item at the point, clipped to the viewport; an item wholly outside
// gives a rectangle of no size at its own point, so it is never hit.
WidgetRect clip_point_rect(const ClipView& view, PagePoint pt);

}  // namespace vyr::game::ui::book
