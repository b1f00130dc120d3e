// Where the picture lands in windows of various sizes.

#include "kubrant/toolkit/platform/frontends/sdl/window_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kubrant::platform::sdl {
namespace {

TEST(WindowLayoutTest, PictureIsTheLargestWholeMultipleOfItsFourByThreeSizeCentred) {
  struct Case {
    int windowWidth, windowHeight, sourceWidth, sourceHeight;
    PictureLayout expected;
  };
  const std::vector<Case> cases = {
      // Graphics mode: multiples of 320 x 240, rows repeated to the next multiple of 200.
      {320, 240, 320, 200, {0, 0, 320, 240, 320, 400, 1}},
      {640, 480, 320, 200, {0, 0, 640, 480, 640, 600, 2}},
      {1600, 1200, 320, 200, {0, 0, 1600, 1200, 1600, 1200, 5}},  // 5 x 6: no smoothing
      {1920, 1080, 320, 200, {320, 60, 1280, 960, 1280, 1000, 4}},
      {700, 2000, 320, 200, {30, 760, 640, 480, 640, 600, 2}},
      // Text mode: multiples of 640 x 480 from 640 x 400.
      {640, 480, 640, 400, {0, 0, 640, 480, 640, 800, 1}},
      {1280, 960, 640, 400, {0, 0, 1280, 960, 1280, 1200, 2}},
      {1600, 1200, 640, 400, {160, 120, 1280, 960, 1280, 1200, 2}},
      // Smaller than one 4:3 size: the largest 4:3 rectangle, smoothed straight from the source.
      {400, 300, 640, 400, {0, 0, 400, 300, 640, 400, 0}},
      {300, 300, 320, 200, {0, 37, 300, 225, 320, 200, 0}},
  };
  for (const Case& c : cases) {
    const PictureLayout got =
        LayoutPicture(c.windowWidth, c.windowHeight, c.sourceWidth, c.sourceHeight);
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " from "
                                    << c.sourceWidth << "x" << c.sourceHeight);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.repeatedWidth, c.expected.repeatedWidth);
    EXPECT_EQ(got.repeatedHeight, c.expected.repeatedHeight);
    EXPECT_EQ(got.factor, c.expected.factor);
  }
}

TEST(WindowLayoutTest, AMinimisedWindowGetsNothingToDraw) {
  const PictureLayout got = LayoutPicture(0, 0, 320, 200);
  EXPECT_EQ(got.width, 0);
  EXPECT_EQ(got.height, 0);
}

}  // namespace
}  // namespace kubrant::platform::sdl
