// The frame size chosen from the window's output, the UI scale and the
// street camera's viewport.
#include <gtest/gtest.h>

#include "app/frame_context.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"

namespace vyr::game {
namespace {

enum Mode { kMenu, kBook, kStreet };

TEST(FrameContext, FrameSizeAndScaleByMode) {
  const struct {
    int out_w, out_h;
    Mode mode;
    int frame_w, frame_h, scale;
  } cases[] = {
      {1920, 1080, kMenu, 800, 600, 1},    {1920, 1080, kBook, 1024, 768, 1},
      {1920, 1080, kStreet, 1920, 1080, 2}, {1024, 768, kMenu, 1024, 768, 1},
      {1024, 767, kMenu, 1024, 767, 1},     {1023, 900, kBook, 1023, 900, 1},
      {1280, 719, kStreet, 1280, 719, 1},   {1280, 720, kStreet, 1280, 720, 2},
      {1279, 1080, kStreet, 1279, 1080, 1}, {1025, 768, kMenu, 800, 600, 1},
  };
  for (const auto& c : cases) {
    present::Framebuffer frame;
    ASSERT_TRUE(size_frame(frame, c.out_w, c.out_h, c.mode == kMenu, c.mode == kBook));
    EXPECT_EQ(frame.width, c.frame_w) << c.out_w << "x" << c.out_h << " mode " << c.mode;
    EXPECT_EQ(frame.height, c.frame_h) << c.out_w << "x" << c.out_h << " mode " << c.mode;
    EXPECT_EQ(ui_scale_for(frame.width, frame.height), c.scale) << c.out_w << "x" << c.out_h;
  }
  // Both flags: the menu's size wins.
  EXPECT_EQ(fit_window_size(1920, 1080, true, true), (FrameSize{800, 600}));
  EXPECT_EQ(fit_window_size(1920, 1080, false, false), (FrameSize{0, 0}));
}

TEST(FrameContext, RefilledOnlyWhenTheSizeChanges) {
  present::Framebuffer frame;
  // No output yet: nothing to draw, and the pass is not counted.
  EXPECT_FALSE(size_frame(frame, 0, 0, false, false));
  EXPECT_EQ(frame.width, 0);

  ASSERT_TRUE(size_frame(frame, 640, 480, false, false));
  ASSERT_EQ(frame.pixels.size(), 640u * 480u);
  EXPECT_EQ(frame.pixels.front(), kFreshFrameColour);
  EXPECT_EQ(frame.pixels.back(), kFreshFrameColour);
  frame.pixels[5] = 0xff00ff00u;
  ASSERT_TRUE(size_frame(frame, 640, 480, false, false));
  EXPECT_EQ(frame.pixels[5], 0xff00ff00u);  // kept: the same size

  // A window minimised to a 0 x 0 output skips the pass and keeps the frame.
  EXPECT_FALSE(size_frame(frame, 0, 0, false, false));
  EXPECT_FALSE(size_frame(frame, 640, 0, false, false));
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.pixels[5], 0xff00ff00u);

  ASSERT_TRUE(size_frame(frame, 641, 480, false, false));
  EXPECT_EQ(frame.pixels[5], kFreshFrameColour);
}

TEST(FrameContext, StreetViewport) {
  Camera cam;
  cam.full_view = false;
  set_street_viewport(cam, 1920, 1080, 2);
  EXPECT_EQ(cam.view_w, 1920);
  EXPECT_EQ(cam.view_h, 1080);
  EXPECT_EQ(cam.area_w, 1920 - 16);
  EXPECT_EQ(cam.area_h, 1080 - 98);
  EXPECT_TRUE(cam.full_view);
  EXPECT_FLOAT_EQ(cam.y_offset, static_cast<float>((1080 - 98) / 2 - 540 + 90));
  // Halves truncate: an odd height loses its half pixel on each term.
  set_street_viewport(cam, 800, 601, 1);
  EXPECT_FLOAT_EQ(cam.y_offset, static_cast<float>(276 - 300 + 45));
  EXPECT_EQ(cam.area_h, 552);
}

TEST(FrameContext, StreetCameraStart) {
  const std::array<std::int32_t, 4> extent = {-100, 40, 300, 1040};
  const ScreenPoint cell = iso_cell_origin(5, 7);
  const struct {
    int col, row;
    float x, y;
  } cases[] = {
      {5, 7, cell.x, cell.y},  // both focus options: that cell
      {5, -1, 100.0f, 540.0f},  // one alone: the centre of the extent
      {-1, 7, 100.0f, 540.0f},
      {0, 0, iso_cell_origin(0, 0).x, iso_cell_origin(0, 0).y},
  };
  for (const auto& c : cases) {
    Camera cam;
    place_street_camera(cam, c.col, c.row, extent);
    EXPECT_FLOAT_EQ(cam.x, c.x) << c.col << "," << c.row;
    EXPECT_FLOAT_EQ(cam.y, c.y) << c.col << "," << c.row;
  }
}

}  // namespace
}  // namespace vyr::game
