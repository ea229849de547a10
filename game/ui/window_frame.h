#pragma once
// The frame every floating window of the game screen wears: a title bar 21
// design pixels tall with the close box at its left end, borders 4 design
// pixels wide on the left, right and bottom. A window is given by its outer
// top-left corner (x, y) in frame pixels and its client size (w, h) in
// design pixels; every design length is multiplied by the UI scale s (values
// below 1 count as 1). The outer size is (w + 8) x (h + 25) design pixels.
// These functions hold no state; what a region does is each window's own.
#include <cstdint>
#include <string_view>

#include "data/art/sprite.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

// Down to a multiple of 4, also below 0: windows sit on a four-pixel grid.
constexpr int floor4(int v) { return v - (((v % 4) + 4) % 4); }

// Regions a pointer can fall in (hit_test_window). 1..8 are the corners and
// edges, 100 + k button k of a window's button strip.
inline constexpr int kHitOutside = 0;
inline constexpr int kHitTopLeft = 1;
inline constexpr int kHitBottomLeft = 2;
inline constexpr int kHitTopRight = 3;
inline constexpr int kHitBottomRight = 4;
inline constexpr int kHitLeft = 5;
inline constexpr int kHitRight = 6;
inline constexpr int kHitTop = 7;
inline constexpr int kHitBottom = 8;
inline constexpr int kHitClient = 9;
inline constexpr int kHitStripRest = 11;
inline constexpr int kHitStripButton = 100;
inline constexpr int kHitClose = 400;
inline constexpr int kHitTitle = 402;

inline constexpr int kTitleBarHeight = 21;
inline constexpr int kBorderWidth = 4;
inline constexpr int kStripButtonWidth = 24;

// Colours of the frame (pixel values, bytes R, G, B, A in memory).
inline constexpr std::uint32_t kFrameClientFill = 0xffe0f4fbu;
inline constexpr std::uint32_t kFrameFallbackOutline = 0xff968078u;
inline constexpr std::uint32_t kFrameFallbackBody = 0xff18100eu;
inline constexpr int kFrameFallbackAlpha = 225;
inline constexpr std::uint32_t kFrameTitleColour = 0xff0a0a0au;

// The text font when it was loaded, else null.
const present::Font* loaded_text_font(const AppAssets& assets);
// Palette entry i (0..255), opaque.
std::uint32_t palette_entry(const AppAssets& assets, int index);
// Palette entry i of a loaded palette; the given stand-in without one.
std::uint32_t palette_or(const AppAssets& assets, int index, std::uint32_t stand_in);

// Draws the sprite from (x, y) stretched by s, cut on the right so that it
// ends before column end_x.
void tile_sprite_strip(present::Framebuffer& fb, const assets::Sprite& sprite, int x, int y, int s, int end_x);
// The frame pieces only (title bar, borders, corners); the client is not
// touched. Without the frame art: a 2-pixel outline of the outer rectangle.
void tile_window_frame(present::Framebuffer& fb, const AppAssets& assets, int s, int x, int y, int w, int h);
// Fills the client, draws the frame and a left-aligned title. Without the
// frame art: a translucent dark body with an outline and no title.
void draw_window_frame(present::Framebuffer& fb, const AppAssets& assets, int s, int x, int y, int w, int h,
                       std::string_view title);
// A title centred in the title bar, right of the close box.
void draw_window_title(present::Framebuffer& fb, const AppAssets& assets, int s, int x, int y, int w,
                       std::string_view title, std::uint32_t colour);
// The mirrored-view marker at the top-right corner of a view.
void draw_frame_ornament(present::Framebuffer& fb, const AppAssets& assets, int s, int view_x, int view_y,
                         int view_width);

// The region of the pointer (px, py) in the window; strip_h <= 0 for a
// window without a button strip.
int hit_test_window(int s, int x, int y, int w, int h, int strip_h, int strip_w, float px, float py);
// 0, kHitClose or kHitTitle; the title bar's right end is not tested.
int title_bar_hit(int s, int x, int y, float px, float py);

}  // namespace vyr::game::ui
