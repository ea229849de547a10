#pragma once
// The order box: the column of six order rows that opens beside the pointer
// when units are selected (KILL, ASSAULT, TAIL, MOVE TO, STOP, cancel). It
// keeps off the clock window and within the frame.
#include <cstdint>

namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {
struct AppAssets;
struct FrameContext;
}  // namespace vyr::game

namespace vyr::game::ui {

inline constexpr int kOrderRowKill = 413;
inline constexpr int kOrderRowMoveTo = 416;
inline constexpr int kOrderRowStop = 417;
inline constexpr int kOrderRowCancel = 418;
// The rows' captions in the tooltip file begin at this id's index 0.
inline constexpr int kOrderRowTooltipBase = 364;
// The tooltip waits this long on one row.
inline constexpr double kOrderBoxTooltipDelay = 0.4;

struct OrderBox {
  struct ClockRect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
  };
  struct Bounds {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  };

  std::int32_t x = -1;  // -1: closed
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;

  bool is_open() const { return x >= 0; }
  void close() { x = -1; }
  // The size of the background frame at the scale; 0 x 0 without the art.
  void fit_to_sprite(const AppAssets* assets, int scale);
  void clamp_to(int px, int py, Bounds bounds, ClockRect clock, int frame_width);
  void open_at(const FrameContext& ctx, const AppAssets* assets, ClockRect clock, float px, float py);
  // The row id under the point, 0 none.
  int hit_row(float px, float py, int scale) const;
  void draw_backdrop(present::Framebuffer& fb, const AppAssets* assets, int scale, int highlight) const;
  // The tooltip chip of a row.
  void draw(present::Framebuffer& fb, const AppAssets* assets, int scale, int id) const;
};

}  // namespace vyr::game::ui
