// Projection, one block drawn with its colour fields and glyph, and the incremental repair of the
// view, checked on colour numbers.

#include "kubrant/model/block_drawing.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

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

// --- RedrawFrom ---------------------------------------------------------------------------

class Redraw : public view_testing::ViewTest {
 protected:
  // A block whose front face shows colour `colour` (arrangement 0: X = p).
  void Block(int x, int y, int z, int colourNumber) { Put(x, y, z, 1, FirstColour(colourNumber)); }
  // The colour at a pixel of the cell's front face that no other cell of these tests covers.
  int FrontOf(int x, int y, int z) const { return Pixel(ProjectX(x, y, z) + 1, ProjectY(x, y, z)); }
  // Which cells a RedrawFrom draws: run it on a blank screen and see which front pixels changed.
  bool Drawn(int x, int y, int z) const { return FrontOf(x, y, z) != 7; }
};

TEST_F(Redraw, EmptyStartWithNothingNearDrawsNothing) {
  Block(5, 0, 12, 9);  // behind the start: never reached
  Block(4, 0, 9, 9);   // to the left
  Fill(7);
  const auto before = Pixels();
  RedrawFrom(*state_, platform_, 5, 0, 9);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(state_->blockDrawing.cellsRedrawn, 1);  // the start cell, drawn as nothing
}

TEST_F(Redraw, PassesThroughOneEmptyRowButNotTwo) {
  Block(5, 0, 9, 9);
  Block(5, 0, 7, 13);
  Fill(7);
  RedrawFrom(*state_, platform_, 5, 0, 9);
  EXPECT_EQ(FrontOf(5, 0, 7), 10);  // colour 13's p, reached through (5, 0, 8)
  EXPECT_EQ(state_->blockDrawing.cellsRedrawn, 3);

  Put(5, 0, 7, 0, 0);
  Block(5, 0, 6, 13);
  Fill(7);
  RedrawFrom(*state_, platform_, 5, 0, 9);
  EXPECT_FALSE(Drawn(5, 0, 6));
  EXPECT_EQ(state_->blockDrawing.cellsRedrawn, 1);
}

TEST_F(Redraw, ReachesRightAboveAboveRightAndNearerButNeverLeftBelowOrBehind) {
  struct Case {
    int x, y, z;
    bool reached;
  };
  // Each case alone with the start block (5, 3, 9), so overlapping neighbours cannot hide a miss.
  const Case cases[] = {
      {6, 3, 9, true},  {5, 4, 9, true},  {6, 4, 9, true},   {5, 3, 8, true},
      {5, 3, 7, true},  // two rows nearer, through the empty (5, 3, 8)
      {4, 3, 9, false}, {5, 2, 9, false}, {5, 3, 10, false}, {4, 4, 9, false},
      {6, 2, 9, false}, {4, 3, 8, false}, {6, 2, 8, false},  {5, 4, 8, false},
      {7, 3, 9, false},  // two to the right: only through an occupied (6, 3, 9)
  };
  for (const Case& c : cases) {
    state_->model = Model{};
    Block(5, 3, 9, 7);
    Block(c.x, c.y, c.z, 13);
    Fill(7);
    RedrawFrom(*state_, platform_, 5, 3, 9);
    EXPECT_EQ(FrontOf(c.x, c.y, c.z) == 10, c.reached) << c.x << "," << c.y << "," << c.z;
    const int expected = !c.reached ? 1 : c.z == 7 ? 3 : 2;
    EXPECT_EQ(state_->blockDrawing.cellsRedrawn, expected) << c.x << "," << c.y << "," << c.z;
  }
}

TEST_F(Redraw, NearerBlocksEndUpOnTop) {
  // The start cell overlaps the block in front of it; the repair draws the start first, so the
  // nearer block stays on top.
  Block(5, 0, 9, 7);
  Block(5, 0, 8, 13);
  Fill(7);
  RedrawFrom(*state_, platform_, 5, 0, 9);
  // (5, 0, 8)'s front row lies inside (5, 0, 9)'s box, five pixels lower and left.
  EXPECT_EQ(Pixel(ProjectX(5, 0, 8) + 10, ProjectY(5, 0, 8) - 8), 10);
  EXPECT_EQ(Pixel(ProjectX(5, 0, 9) + 10, ProjectY(5, 0, 9) - 12), 3);  // colour 7's q on top
}

TEST_F(Redraw, TheBlockToTheRightIsDrawnBeforeTheBlockAbove) {
  // They overlap where the right one's top meets the upper one's front; the upper one comes later
  // in the back-to-front order, so it must end up on top.
  Block(5, 3, 9, 7);
  Block(6, 3, 9, 20);  // p 5, q 1
  Block(5, 4, 9, 13);  // p 10
  Fill(7);
  RedrawFrom(*state_, platform_, 5, 3, 9);
  EXPECT_EQ(Pixel(ProjectX(5, 3, 9) + 13, ProjectY(5, 3, 9) - 12), 10);
}

TEST_F(Redraw, AFullGridIsRedrawnFromTheBackLeftCornerWithinTheQueue) {
  for (int z = 0; z < kGridDepth; ++z)
    for (int y = 0; y < kGridHeight; ++y)
      for (int x = 0; x < kGridWidth; ++x) Put(x, y, z, 1, 37);
  Fill(7);
  RedrawFrom(*state_, platform_, 0, 0, 17);
  EXPECT_EQ(state_->blockDrawing.cellsRedrawn, kCellCount);
  EXPECT_LE(state_->blockDrawing.redrawQueue.PeakCount(), 1000);
  EXPECT_GT(state_->blockDrawing.redrawQueue.PeakCount(), 1);
  EXPECT_EQ(state_->blockDrawing.redrawQueue.Count(), 0);
}

TEST_F(Redraw, EachCellIsDrawnOnceOnRandomGrids) {
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < kCellCount; ++i) {
      state_->model.grid.blockCode[i] = (random() % 3 == 0) ? 1 : 0;
      state_->model.grid.blockColour[i] = 37;
    }
    const int x = static_cast<int>(random() % 18);
    const int y = static_cast<int>(random() % 11);
    const int z = static_cast<int>(random() % 18);
    RedrawFrom(*state_, platform_, x, y, z);
    // Every visited cell was drawn once, and nothing left, below or behind the start was.
    int visited = 0;
    for (int cz = 0; cz < kGridDepth; ++cz) {
      for (int cy = 0; cy < kGridHeight; ++cy) {
        for (int cx = 0; cx < kGridWidth; ++cx) {
          if (!state_->blockDrawing.visited[ModelGrid::Index(cx, cy, cz)]) continue;
          ++visited;
          EXPECT_GE(cx, x);
          EXPECT_GE(cy, y);
          EXPECT_LE(cz, z);
        }
      }
    }
    EXPECT_EQ(visited, state_->blockDrawing.cellsRedrawn);
    EXPECT_LE(state_->blockDrawing.redrawQueue.PeakCount(), 1000);
  }
}

TEST_F(Redraw, AStartOutsideTheGridDrawsNothing) {
  Fill(7);
  const auto before = Pixels();
  for (auto [x, y, z] : {std::tuple{-1, 0, 0}, {18, 0, 0}, {0, 11, 0}, {0, 0, -1}, {0, 0, 18}}) {
    RedrawFrom(*state_, platform_, x, y, z);
    EXPECT_EQ(state_->blockDrawing.cellsRedrawn, 0);
  }
  EXPECT_EQ(Pixels(), before);
}

TEST(RedrawQueueTest, WrapsFromTheLastEntryAndRefusesWhenFull) {
  auto queue = std::make_unique<RedrawQueue>();
  queue->QueueReset();
  EXPECT_EQ(queue->QueueTake().x, -1);
  // Put and take 1500 cells, at most 3 at a time: the positions wrap past entry 1000.
  int taken = 0;
  for (int i = 0; i < 1500; ++i) {
    ASSERT_TRUE(queue->QueuePut(i % 18, i % 11, (i / 18) % 18));
    if (queue->Count() == 3) {
      const QueuedCell c = queue->QueueTake();
      EXPECT_EQ(c.x, taken % 18);
      EXPECT_EQ(c.y, taken % 11);
      EXPECT_EQ(c.z, (taken / 18) % 18);
      ++taken;
    }
  }
  EXPECT_EQ(queue->PeakCount(), 3);
  queue->QueueReset();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(queue->QueuePut(1, 2, 3));
  EXPECT_FALSE(queue->QueuePut(4, 5, 6));
  EXPECT_EQ(queue->Count(), 1000);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(queue->QueueTake().z, 3);
  EXPECT_EQ(queue->QueueTake().x, -1);
}

}  // namespace
}  // namespace kubrant::model
