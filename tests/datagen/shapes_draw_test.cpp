// Every shape drawn by the real drawing-command interpreter, as the editor draws a block.

#include <gtest/gtest.h>

#include <string>

#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/datagen/shapes_fixture.h"
#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::shapes {
namespace {

using testing::Shapes;

// The colour fields filled in as the block drawing does: each X, Y or Z and the character
// after it become the two digits of the face colour; the scan goes on after the first digit.
std::string FillFields(std::string s, const std::string& x, const std::string& y,
                       const std::string& z) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const std::string* text = s[i] == 'X' ? &x : s[i] == 'Y' ? &y : s[i] == 'Z' ? &z : nullptr;
    if (text) s.replace(i, 2, *text);
  }
  return s;
}

class ShapeDrawing : public ::testing::Test {
 protected:
  static constexpr int kPx = 150, kPy = 100;
  // Distinct from each other, from the background 0 and from black 11.
  static constexpr int kX = 1, kY = 2, kZ = 4;

  void SetUp() override { platform.SetGraphicsMode(); }

  void Draw(int shape, const std::string& x = "01", const std::string& y = "02",
            const std::string& z = "04") {
    platform.MovePen(kPx, kPy);
    platform.DrawCommands(FillFields(Shapes().shapes[static_cast<std::size_t>(shape)].drawing, x, y, z));
  }
  int Pixel(int dx, int dy) const { return platform.GetScreen().Pixel(kPx + dx, kPy + dy); }
  void Clear() { platform.FillBox(0, 0, 319, 199, 0); }

  platform::HostSettings settings;
  platform::HeadlessFrontend frontend{settings};
  platform::Platform platform{frontend, settings};
};

int ScreenColour(int ink) {
  switch (ink) {
    case kFieldX: return 1;
    case kFieldY: return 2;
    case kFieldZ: return 4;
    case kBlack: return 11;
    default: return 0;
  }
}

TEST_F(ShapeDrawing, EveryShapeDrawsItsPictureExactlyAndNothingElse) {
  for (int s = 1; s <= kShapeCount; ++s) {
    Clear();
    Draw(s);
    const Raster& want = Shapes().shapes[static_cast<std::size_t>(s)].raster;
    int wrong = 0, outside = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        int dx = x - kPx, dy = y - kPy;
        int expected = Raster::Holds(dx, dy) ? ScreenColour(want.At(dx, dy)) : 0;
        int got = platform.GetScreen().Pixel(x, y);
        if (got != expected) (Raster::Holds(dx, dy) ? wrong : outside)++;
      }
    }
    EXPECT_EQ(wrong, 0) << "shape " << s << " differs from its picture";
    EXPECT_EQ(outside, 0) << "shape " << s << " draws outside its box";
  }
}

TEST_F(ShapeDrawing, EraseSilhouetteCoversEveryShapeWithColourFieldsOnly) {
  const Shape& erase = Shapes().shapes[kEraseShape];
  for (std::uint8_t ink : erase.raster.ink) EXPECT_NE(ink, kBlack);
  EXPECT_EQ(erase.drawing.find("C11"), std::string::npos);
  for (int s = 1; s <= kShapeCount; ++s) {
    Clear();
    Draw(s);
    // Block colour 0: every face in colour 0.
    Draw(kEraseShape, "00", "00", "00");
    int left = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) left += platform.GetScreen().Pixel(x, y) != 0;
    EXPECT_EQ(left, 0) << "shape 17 leaves pixels of shape " << s;
  }
}

TEST_F(ShapeDrawing, GlyphShapesHaveAFullFrontFaceUnderTheGlyph) {
  // Glyphs are 8 x 8 pictures laid at (px + 2, py - 7).
  for (int s = 1; s <= 6; ++s) {
    Clear();
    Draw(s);
    for (int dy = -7; dy <= -1; ++dy)
      for (int dx = 2; dx <= 9; ++dx) EXPECT_EQ(Pixel(dx, dy), kY) << "shape " << s << " at " << dx << "," << dy;
    for (int dx = 0; dx <= 12; ++dx) EXPECT_EQ(Pixel(dx, 0), 11) << "shape " << s << " bottom edge";
  }
}

TEST_F(ShapeDrawing, CubeIsThePlainCube) {
  Draw(1);
  // Front face, top and right side in their fields, black outline and creases.
  EXPECT_EQ(Pixel(6, -5), kY);
  EXPECT_EQ(Pixel(8, -13), kZ);
  EXPECT_EQ(Pixel(15, -7), kX);
  for (int d = 0; d <= 12; ++d) {
    EXPECT_EQ(Pixel(d, 0), 11);
    EXPECT_EQ(Pixel(d, -10), 11);
  }
  for (int d = 0; d <= 5; ++d) EXPECT_EQ(Pixel(12 + d, -d), 11);
  EXPECT_EQ(Pixel(17, -15), 11);
  EXPECT_EQ(Pixel(18, -7), 0);
  EXPECT_EQ(Pixel(-1, -5), 0);
}

TEST(ShapeStrings, UseOnlyLinesMovesAndColourFields) {
  for (int s = 1; s <= kShapeCount; ++s) {
    const std::string& d = Shapes().shapes[static_cast<std::size_t>(s)].drawing;
    ASSERT_FALSE(d.empty()) << s;
    EXPECT_EQ(d.find_first_not_of("CXYZ0123456789BUDLREFGHM+-,"), std::string::npos) << s << ": " << d;
    EXPECT_EQ(d.find('"'), std::string::npos) << s;
    char last = d.back();
    EXPECT_TRUE(last != 'X' && last != 'Y' && last != 'Z') << s;
    for (std::size_t i = 0; i < d.size(); ++i) {
      if (d[i] == 'X' || d[i] == 'Y' || d[i] == 'Z') {
        EXPECT_TRUE(i > 0 && d[i - 1] == 'C' && i + 1 < d.size()) << s << " at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kubrant::datagen::shapes
