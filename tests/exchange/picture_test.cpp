// The picture of a model: the editor's view drawn from the meshes, at any size.

#include "kubrant/exchange/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kubrant/exchange/colours.h"
#include "tests/exchange/exchange_fixture.h"

namespace kubrant::exchange {
namespace {

using testing::Export;
using testing::PutBlock;

struct Rgb3 {
  int r, g, b;
  bool operator==(const Rgb3&) const = default;
};

Rgb3 PixelAt(const platform::RgbImage& image, double x, double y) {
  const std::size_t at =
      (static_cast<std::size_t>(std::lround(y)) * static_cast<std::size_t>(image.width) +
       static_cast<std::size_t>(std::lround(x))) *
      3;
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

Rgb3 Screen(int colour, int background = 7) {
  const platform::Rgb c = EditorColours(background)[static_cast<std::size_t>(colour)];
  return {c.r, c.g, c.b};
}

// Where a point of a lone cube's cell lands: the picture frames the cube, whose outline in the
// editor's pixels runs from 0 to 17 across and from 15 above its corner down to it.
struct Frame {
  double scale, margin;
  double X(double x, double y, double z) const {
    (void)y;
    return (12 * x + 5 * z) * scale + margin;
  }
  double Y(double x, double y, double z) const {
    (void)x;
    return (15 - 10 * y - 5 * z) * scale * 1.2 + margin;
  }
};

Frame FrameOf(int width) {
  const double margin = std::max(2.0, width * 0.03);
  return {(width - 2 * margin) / 17, margin};
}

TEST(Picture, ALoneCubeShowsItsThreeFacesInTheirColoursWithBlackEdges) {
  model::Model m;
  PutBlock(m, 4, 3, 2, testing::kCube, model::FirstColour(7));  // X 1, Y 3, Z 9
  for (int width : {320, 1000}) {
    SCOPED_TRACE("width " + std::to_string(width));
    const platform::RgbImage image = RenderPicture(Export(m, 4), width);
    const Frame f = FrameOf(width);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, static_cast<int>(std::ceil(15 * f.scale * 1.2 + 2 * f.margin)));
    EXPECT_EQ(PixelAt(image, f.X(0.5, 0.5, 0), f.Y(0.5, 0.5, 0)), Screen(3, 4));  // front: Y
    EXPECT_EQ(PixelAt(image, f.X(0.5, 1, 0.5), f.Y(0.5, 1, 0.5)), Screen(9, 4));  // top: Z
    EXPECT_EQ(PixelAt(image, f.X(1, 0.5, 0.5), f.Y(1, 0.5, 0.5)), Screen(1, 4));  // side: X
    EXPECT_EQ(PixelAt(image, 0, 0), Screen(0, 4));  // the background, red here
    EXPECT_EQ(PixelAt(image, width - 1, image.height - 1), Screen(0, 4));
    // The outline and the creases are black; the hidden corner behind the front face is not.
    EXPECT_EQ(PixelAt(image, f.X(0, 0.5, 0), f.Y(0, 0.5, 0)), Screen(11));
    EXPECT_EQ(PixelAt(image, f.X(1, 0.5, 0), f.Y(1, 0.5, 0)), Screen(11));
    EXPECT_EQ(PixelAt(image, f.X(0.5, 1, 0), f.Y(0.5, 1, 0)), Screen(11));
    EXPECT_EQ(PixelAt(image, f.X(0, 0, 1), f.Y(0, 0, 1)), Screen(3, 4));
  }
}

TEST(Picture, EdgesAreSmoothedAndTheSizeFollowsTheWidth) {
  model::Model m;
  PutBlock(m, 0, 0, 0, testing::kCube, model::FirstColour(7));
  const platform::RgbImage image = RenderPicture(Export(m), 600);
  std::set<std::array<int, 3>> palette, seen;
  for (const platform::Rgb& c : EditorColours(7)) palette.insert({c.r, c.g, c.b});
  for (std::size_t i = 0; i < image.rgb.size(); i += 3)
    seen.insert({image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]});
  int between = 0;
  for (const auto& c : seen) between += palette.count(c) == 0;
  EXPECT_GT(between, 3) << "edge pixels mix the colours either side";
  EXPECT_EQ(RenderPicture(Export(m), 1).width, kMinPictureWidth);
}

TEST(Picture, AnEmptyModelIsTheBackgroundOnly) {
  const model::Model m;
  const platform::RgbImage image = RenderPicture(Export(m, 2), 200);
  for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
    ASSERT_EQ((Rgb3{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]}), Screen(0, 2));
  }
  EXPECT_GT(image.height, 0);
}

TEST(Picture, AGlyphShowsOnItsBlocksFront) {
  model::Model m;
  PutBlock(m, 0, 0, 0, testing::kCube * 1000 + 'W' + 118, model::FirstColour(7));
  const platform::RgbImage image = RenderPicture(Export(m), 400);
  const Frame f = FrameOf(400);
  // Inside the front face, the glyph's colour (the face's, 3, exclusive-ored with 15).
  int glyph = 0;
  for (double y = 0.05; y < 0.7; y += 0.02) {
    for (double x = 0.2; x < 0.8; x += 0.02)
      glyph += PixelAt(image, f.X(x, y, 0), f.Y(x, y, 0)) == Screen(3 ^ 15);
  }
  EXPECT_GT(glyph, 50);
}

TEST(Picture, NearerBlocksCoverFartherOnes) {
  // A cube behind another: only its top shows above the front one, and its front face is gone.
  model::Model m;
  PutBlock(m, 0, 0, 0, testing::kCube, model::FirstColour(7));   // 1, 3, 9
  PutBlock(m, 0, 0, 1, testing::kCube, model::FirstColour(17));  // 4, 12, 14
  const platform::RgbImage image = RenderPicture(Export(m), 600);
  // The frame is the two cells: 22 editor pixels high (15 + 5 deeper) and 17 + 5 wide.
  const double margin = 600 * 0.03, scale = (600 - 2 * margin) / 22;
  auto x = [&](double px, double pz) { return (12 * px + 5 * pz) * scale + margin; };
  auto y = [&](double py, double pz) { return (20 - 10 * py - 5 * pz) * scale * 1.2 + margin; };
  EXPECT_EQ(PixelAt(image, x(0.5, 0), y(0.5, 0)), Screen(3));     // the front cube's front
  EXPECT_EQ(PixelAt(image, x(0.5, 1.5), y(1, 1.5)), Screen(14));  // the back cube's top
  EXPECT_EQ(PixelAt(image, x(1, 1.5), y(0.5, 1.5)), Screen(4));   // the back cube's side
}

}  // namespace
}  // namespace kubrant::exchange
