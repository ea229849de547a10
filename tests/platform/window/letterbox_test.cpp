/*
 * Tests the arithmetic behind showing a fixed-size frame in a window of another size. It covers
 * the scale and centred rectangle, the choice of scaling method for that scale and the user's
 * filter, and the cleaned list of display sizes. The functions are called with plain numbers, so
 * no window is needed.
 */
#include "platform/window/letterbox.h"

#include <gtest/gtest.h>

namespace vyr::platform {
namespace {

struct BoxCase {
  int fw, fh, ow, oh;
  float scale, x, y, w, h;
};

TEST(Letterbox, ScaleAndCentredDestination) {
  // The scale is the smaller of the two side ratios. For 800x600 in 1920x1080 these are 2.4 and
  // 1.8, so 1.8 wins: the width becomes 1440 and (1920 - 1440) / 2 leaves a bar of 240 on each
  // side. A 0x0 output must give scale 1 and an empty box.
  const BoxCase cases[] = {
      {800, 600, 1600, 1200, 2.0f, 0, 0, 1600, 1200},  // whole multiple, no bars
      {800, 600, 1920, 1080, 1.8f, 240, 0, 1440, 1080},  // bars left and right
      {800, 600, 640, 480, 0.8f, 0, 0, 640, 480},         // shrinking
      {800, 600, 800, 900, 1.0f, 0, 150, 800, 600},       // equal width, bars top and bottom
      {800, 600, 800, 600, 1.0f, 0, 0, 800, 600},         // same size: untouched
      {800, 600, 0, 0, 1.0f, 0, 0, 0, 0},                 // minimised window
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " in " << c.ow << "x" << c.oh);
    const Letterbox box = letterbox_for(c.fw, c.fh, c.ow, c.oh);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_NEAR(box.x, c.x, 1e-3);
    EXPECT_NEAR(box.y, c.y, 1e-3);
    EXPECT_NEAR(box.w, c.w, 1e-3);
    EXPECT_NEAR(box.h, c.h, 1e-3);
  }
}

TEST(Letterbox, ScalingPathByScaleAndFilter) {
  struct Case {
    float scale;
    int filter;
    ScalePath path;
    int factor;
  };
  // Whole scales take the nearest path whatever the filter. The sharp filter prescales by the
  // scale rounded up, 1.8 to 2 and 2.4 to 3, but falls back to nearest when shrinking.
  const Case cases[] = {
      {1.0f, kFilterLinear, ScalePath::kNearest, 1},  {2.0f, kFilterLinear, ScalePath::kNearest, 1},
      {2.0f, kFilterSharp, ScalePath::kNearest, 1},   {3.0f, kFilterNearest, ScalePath::kNearest, 1},
      {1.8f, kFilterSharp, ScalePath::kPrescale, 2},  {2.4f, kFilterSharp, ScalePath::kPrescale, 3},
      {1.8f, kFilterLinear, ScalePath::kLinear, 1},   {1.8f, kFilterNearest, ScalePath::kNearest, 1},
      {0.8f, kFilterSharp, ScalePath::kNearest, 1},   {0.8f, kFilterLinear, ScalePath::kLinear, 1},
      {0.8f, kFilterNearest, ScalePath::kNearest, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " filter " << c.filter);
    const ScalePlan plan = scaling_for(c.scale, c.filter);
    EXPECT_EQ(plan.path, c.path);
    // The factor is compared for the prescale path alone; the 1 in the other rows is not checked.
    if (c.path == ScalePath::kPrescale) {
      EXPECT_EQ(plan.factor, c.factor);
    }
  }
}

TEST(Letterbox, DisplayModesKeptOnceSortedByArea) {
  // A display that lists Full HD at two refresh rates, a 0-sized entry, and
  // three sizes of equal area (the narrowest first).
  const std::vector<DisplaySize> raw = {{1920, 1080}, {800, 600}, {1920, 1080}, {0, 768},
                                        {1200, 400},  {600, 800}, {1280, 720}};
  // The first three sizes all have 480000 pixels, so width breaks the tie.
  const std::vector<DisplaySize> expected = {{600, 800}, {800, 600}, {1200, 400}, {1280, 720}, {1920, 1080}};
  EXPECT_EQ(unique_sizes_by_area(raw), expected);
  // Areas beyond 32 bits still order correctly.
  EXPECT_EQ(unique_sizes_by_area({{70000, 70000}, {65536, 65536}}),
            (std::vector<DisplaySize>{{65536, 65536}, {70000, 70000}}));
}

}  // namespace
}  // namespace vyr::platform
