// Projection, one block drawn with its colour fields and glyph, and where its image lies, checked
// on colour numbers.

#include "kubrant/model/block_drawing.h"

#include <gtest/gtest.h>

#include "tests/view/view_fixture.h"

namespace kubrant::model {
namespace {

using view_testing::BoxColour;
using view_testing::kBoxHeight;
using view_testing::kBoxWidth;
using view_testing::kGlyphColour;

TEST(Projection, CornersOfTheGrid) {
  struct Case {
    int x, y, z, px, py;
  };
  const Case cases[] = {
      {0, 0, 0, 10, 198},  {17, 10, 17, 299, 13}, {17, 0, 0, 214, 198},
      {0, 10, 17, 95, 13}, {0, 0, 17, 95, 113},   {5, 3, 2, 80, 158},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectX(c.x, c.y, c.z), c.px) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(ProjectY(c.x, c.y, c.z), c.py) << c.x << "," << c.y << "," << c.z;
  }
  // x takes no part in the height on the screen, nor y in the position across it.
  EXPECT_EQ(ProjectY(0, 4, 6), ProjectY(17, 4, 6));
  EXPECT_EQ(ProjectX(3, 0, 6), ProjectX(3, 10, 6));
}

class BlockDrawing : public view_testing::ViewTest {
 protected:
  // Expects the synthetic box at (px, py) with face colours (x, y, z), glyph pixels aside.
  void ExpectBox(int px, int py, int fx, int fy, int fz) {
    for (int dy = 0; dy < kBoxHeight; ++dy) {
      for (int dx = 0; dx < kBoxWidth; ++dx) {
        ASSERT_EQ(Pixel(px + dx, py - dy), BoxColour(dx, dy, fx, fy, fz)) << dx << "," << dy;
      }
    }
  }
};

TEST_F(BlockDrawing, ColourFieldsTakeTheDigitsOfTheBlockColour) {
  struct Case {
    int colour, x, y, z;
  };
  // 37: colour 7 (1, 3, 9) arrangement 0; 42: arrangement 5; 0: the background everywhere; a
  // colour no command makes is drawn as 0.
  const Case cases[] = {{37, 1, 3, 9},   {42, 9, 3, 1}, {38, 1, 9, 3},  {1, 11, 8, 15},
                        {144, 9, 12, 5}, {0, 0, 0, 0},  {145, 0, 0, 0}, {-3, 0, 0, 0}};
  for (const Case& c : cases) {
    Fill(7);
    DrawBlockAt(*state_, platform_, 100, 100, 1, c.colour);
    ExpectBox(100, 100, c.x, c.y, c.z);
  }
  EXPECT_EQ(state_->shapes.ShapeDrawing[1], view_testing::BoxDrawing()) << "table unchanged";
}

TEST_F(BlockDrawing, AWrittenDigitIsNeverTakenForAField) {
  // "CXY": X and its filler Y become "01"; Y is not a field once overwritten.
  state_->shapes.ShapeDrawing[2] = "CXY R0 BR1 CZ0 R0";
  Fill(7);
  DrawBlockAt(*state_, platform_, 50, 50, 2, 37);
  EXPECT_EQ(Pixel(50, 50), 1);
  EXPECT_EQ(Pixel(51, 50), 9);
  // Lower-case letters are not fields: the string reaches the interpreter unchanged, which
  // refuses x.
  state_->shapes.ShapeDrawing[3] = "Cx0 R0";
  try {
    DrawBlockAt(*state_, platform_, 50, 50, 3, 37);
    ADD_FAILURE() << "lower-case x was filled in";
  } catch (const platform::PlatformError& e) {
    EXPECT_EQ(e.Number(), 5);
  }
  // A field letter at the very end has no room for two digits; nothing is written past the end.
  state_->shapes.ShapeDrawing[4] = "C9 R0 CX";
  Fill(7);
  EXPECT_NO_THROW(DrawBlockAt(*state_, platform_, 60, 60, 4, 37));
  EXPECT_EQ(Pixel(60, 60), 9);
  EXPECT_EQ(state_->shapes.ShapeDrawing[4], "C9 R0 CX");
}

TEST_F(BlockDrawing, EmptyAndForeignCodesDrawNothing) {
  for (int code : {0, 333, 999, 1150, 5000, 5271, 333151, -1}) {
    Fill(7);
    const auto before = Pixels();
    DrawBlockAt(*state_, platform_, 100, 100, static_cast<std::int16_t>(code), 37);
    EXPECT_EQ(Pixels(), before) << code;
  }
}

TEST_F(BlockDrawing, GlyphIsXoredOnTopOfItsShape) {
  state_->shapes.ShapeDrawing[3] = view_testing::BoxDrawing();
  state_->shapes.ShapeDrawing[2] = "C14 R16";  // would show if the shape were taken wrongly
  Fill(7);
  DrawBlockAt(*state_, platform_, 100, 100, 3160, 37);  // shape 3, glyph 10 (the 4 x 2 bar)
  for (int dy = 0; dy < kBoxHeight; ++dy) {
    for (int dx = 0; dx < kBoxWidth; ++dx) {
      const int x = 100 + dx;
      const int y = 100 - dy;
      int expected = BoxColour(dx, dy, 1, 3, 9);
      if (x >= 102 && x < 106 && y >= 93 && y < 95) expected ^= kGlyphColour;
      ASSERT_EQ(Pixel(x, y), expected) << dx << "," << dy;
    }
  }
  // Drawn again, the shape covers the old glyph and the second Xor leaves the same picture.
  const auto once = Pixels();
  DrawBlockAt(*state_, platform_, 100, 100, 3160, 37);
  EXPECT_EQ(Pixels(), once);
}

TEST_F(BlockDrawing, GlyphNumbersRunFromTheFirstKeyCode) {
  // Key code 151 is glyph 1, 270 glyph 120; both are 8 x 8 squares here.
  for (int code : {1151, 6270}) {
    Fill(0);
    DrawBlockAt(*state_, platform_, 100, 100, code, 0);
    EXPECT_EQ(Pixel(102, 93), kGlyphColour) << code;
    EXPECT_EQ(Pixel(109, 100), kGlyphColour) << code;
    EXPECT_EQ(Pixel(110, 100), 0) << code;
    EXPECT_EQ(Pixel(101, 100), 0) << code;
  }
}

TEST_F(BlockDrawing, DrawCellUsesTheProjectedPointAndTheCellsValues) {
  Put(4, 2, 3, 1, 42);
  Fill(7);
  DrawCell(*state_, platform_, 4, 2, 3);
  ExpectBox(ProjectX(4, 2, 3), ProjectY(4, 2, 3), 9, 3, 1);
  const auto before = Pixels();
  DrawCell(*state_, platform_, 5, 2, 3);  // empty
  EXPECT_EQ(Pixels(), before);
}

}  // namespace
}  // namespace kubrant::model
