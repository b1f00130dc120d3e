// The CPU enlargement of the picture: whole repeats, blended seams, and partial updates that give
// the same pixels as a whole one.

#include "kubrant/toolkit/platform/frontends/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace kubrant::platform::sdl {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

TEST(PictureScalerTest, WholeFactorsRepeatPixelsExactly) {
  // 2 x 2 checkerboard, 4 x 6 without smoothing.
  PictureLayout layout{0, 0, 8, 12, 8, 12, 4};
  PictureScaler scaler;
  scaler.Configure(2, 2, layout);
  const std::vector<std::uint32_t> source{kBlack, kWhite, kWhite, kBlack};
  std::vector<std::uint32_t> out;
  EXPECT_EQ(scaler.Scale(source, out, 0, 2), std::make_pair(0, 12));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(out[static_cast<std::size_t>(y * 8 + x)],
                ((x / 4) ^ (y / 6)) != 0 ? kWhite : kBlack)
          << x << "," << y;
}

TEST(PictureScalerTest, GraphicsRowsAreCopiesExceptAtTheSeams) {
  // The 320 x 200 mode in a 640 x 480 window: rows repeated 3 times (600) and sampled to 480.
  const PictureLayout layout = LayoutPicture(640, 480, 320, 200);
  PictureScaler scaler;
  scaler.Configure(320, 200, layout);
  std::vector<std::uint32_t> source(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      source[static_cast<std::size_t>(y * 320 + x)] = y % 2 == 0 ? kBlack : kWhite;
  std::vector<std::uint32_t> out;
  scaler.Scale(source, out, 0, 200);
  int copies = 0, blends = 0;
  for (int y = 0; y < 480; ++y) {
    const std::uint32_t first = out[static_cast<std::size_t>(y * 640)];
    for (int x = 1; x < 640; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y * 640 + x)], first) << "row " << y;
    (first == kBlack || first == kWhite ? copies : blends)++;
  }
  // Each source row covers 2.4 output rows: most are plain copies, about one in five a blend.
  EXPECT_EQ(copies + blends, 480);
  EXPECT_GT(copies, 300);
  EXPECT_GT(blends, 0);
  // Columns are doubled exactly: no blending across a vertical edge.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = (i % 320) % 2 == 0 ? kBlack : kWhite;
  scaler.Scale(source, out, 0, 200);
  for (int x = 0; x < 640; ++x)
    EXPECT_EQ(out[static_cast<std::size_t>(100 * 640 + x)], (x / 2) % 2 == 0 ? kBlack : kWhite);
}

TEST(PictureScalerTest, RescalingSomeRowsGivesTheSamePictureAsRescalingAll) {
  const PictureLayout layout = LayoutPicture(1280, 960, 640, 400);
  PictureScaler partial, whole;
  partial.Configure(640, 400, layout);
  whole.Configure(640, 400, layout);
  std::vector<std::uint32_t> source(640 * 400);
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  std::vector<std::uint32_t> a, b;
  partial.Scale(source, a, 0, 400);
  // A text cursor appears in rows 158 and 159.
  for (int y = 158; y < 160; ++y)
    for (int x = 32; x < 40; ++x) source[static_cast<std::size_t>(y * 640 + x)] = kWhite;
  const auto [first, end] = partial.Scale(source, a, 158, 160);
  whole.Scale(source, b, 0, 400);
  EXPECT_EQ(a, b);
  // Only the output rows over those two source rows (and their seams) were touched.
  EXPECT_GE(first, 158 * 960 / 400 - 1);
  EXPECT_LE(end, 160 * 960 / 400 + 1);
  EXPECT_GT(end, first);
}

TEST(PictureScalerTest, ASmallWindowStillGetsEveryRowAndColumn) {
  const PictureLayout layout = LayoutPicture(400, 300, 640, 400);  // smaller than one 640 x 480
  PictureScaler scaler;
  scaler.Configure(640, 400, layout);
  std::vector<std::uint32_t> source(640 * 400, kWhite);
  std::vector<std::uint32_t> out;
  EXPECT_EQ(scaler.Scale(source, out, 0, 400), std::make_pair(0, 300));
  ASSERT_EQ(out.size(), 400u * 300u);
  for (std::uint32_t p : out) ASSERT_EQ(p, kWhite);
  EXPECT_EQ(scaler.Scale(source, out, 10, 10), std::make_pair(0, 0));
}

}  // namespace
}  // namespace kubrant::platform::sdl
