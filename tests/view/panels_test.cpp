// The editing screen's frame, floor marks, mini-maps, block windows, coordinate read-out and the
// full redraw, checked on colour numbers.

#include "kubrant/model/panels.h"

#include <gtest/gtest.h>

#include <random>

#include "kubrant/model/background.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/toolkit/menus.h"
#include "tests/view/view_fixture.h"

namespace kubrant::model {
namespace {

using view_testing::kFloorColour;
using view_testing::kOccupiedDotColour;

class Panels : public view_testing::ViewTest {
 protected:
  bool AnyInBox(int x1, int y1, int x2, int y2, int colour) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) == colour) return true;
    return false;
  }
  bool AllInBox(int x1, int y1, int x2, int y2, int colour) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) != colour) return false;
    return true;
  }
};

TEST(TwoPlaces, RightAlignedWithALeadingSpace) {
  EXPECT_EQ(FormatTwoPlaces(0), " 0");
  EXPECT_EQ(FormatTwoPlaces(7), " 7");
  EXPECT_EQ(FormatTwoPlaces(12), "12");
  EXPECT_EQ(FormatTwoPlaces(17), "17");
  EXPECT_EQ(FormatTwoPlaces(100), "%100");  // wider than the pattern: shown whole
}

TEST_F(Panels, FrameLinesAndBoxes) {
  Fill(3);
  DrawFrame(*state_, platform_);
  struct Case {
    int x, y, colour;
  };
  // Top-left panel: light top and right edges, shadowed left and bottom, the window's sunken
  // frame, the grey inside; outside it the cleared screen and the floor.
  const Case topLeft[] = {
      {0, 0, 15},   {74, 0, 15},  {74, 23, 15}, {73, 23, 8}, {0, 1, 8},   {0, 60, 8},
      {36, 60, 8},  {37, 60, 15}, {37, 42, 15}, {37, 41, 8}, {37, 1, 8},  {56, 41, 8},
      {57, 41, 15}, {57, 24, 15}, {20, 10, 7},  {50, 30, 7}, {20, 50, 7}, {75, 10, 0},
      {38, 42, 0},  {58, 24, 0},  {0, 61, 0},   {0, 100, 2},
  };
  // Bottom-right panel; the last line (the bottom edge) wins in the corner, and the edge is
  // drawn again after the coordinate labels that cover it.
  const Case bottomRight[] = {
      {292, 148, 15}, {319, 148, 15}, {319, 198, 15}, {319, 199, 8}, {292, 149, 8}, {292, 174, 8},
      {318, 174, 8},  {291, 174, 15}, {254, 174, 15}, {254, 175, 8}, {254, 199, 8}, {300, 160, 7},
      {300, 190, 7},  {290, 178, 7},  {291, 173, 2},  {253, 190, 2}, {256, 199, 8}, {287, 199, 8},
  };
  for (const Case& c : topLeft) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
  for (const Case& c : bottomRight) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Panels, LabelsAndCoordinatesAtTheirCells) {
  state_->cursor = {7, 0, 12};
  DrawFrame(*state_, platform_);
  // Compare each label cell with the same text written alone on a blank screen.
  auto reference = std::make_unique<platform::Platform>(frontend_, settings_);
  reference->SetGraphicsMode();
  toolkit::WriteLabel(*reference, "X:  ", 23, 33, 1, 7);
  toolkit::WriteLabel(*reference, "Y:  ", 24, 33, 1, 7);
  toolkit::WriteLabel(*reference, "Z:  ", 25, 33, 1, 7);
  toolkit::WriteLabel(*reference, " 7", 23, 35, 1, 7);
  toolkit::WriteLabel(*reference, " 0", 24, 35, 1, 7);
  toolkit::WriteLabel(*reference, "12", 25, 35, 1, 7);
  for (int y = 176; y <= 198; ++y)
    for (int x = 256; x <= 287; ++x)
      ASSERT_EQ(Pixel(x, y), reference->GetScreen().Pixel(x, y)) << x << "," << y;
  // " 7": a blank cell, then ink; "12": ink in both cells.
  EXPECT_TRUE(AllInBox(272, 176, 279, 183, 7));
  EXPECT_TRUE(AnyInBox(280, 176, 287, 183, 1));
  EXPECT_TRUE(AnyInBox(272, 192, 279, 198, 1));

  // Only the numbers change when the cursor moves.
  state_->cursor = {17, 10, 3};
  ShowCoordinates(*state_, platform_);
  EXPECT_TRUE(AnyInBox(272, 176, 279, 183, 1));
  EXPECT_TRUE(AllInBox(272, 192, 279, 198, 7));
  EXPECT_EQ(Pixel(280, 199), 8);
}

TEST_F(Panels, EmptyCellWindowShowsOnlyTheBlackMark) {
  DrawFrame(*state_, platform_);
  bool mark = false;
  for (int y = 24; y <= 40; ++y) {
    for (int x = 38; x <= 56; ++x) {
      const int c = Pixel(x, y);
      ASSERT_TRUE(c == 7 || c == 11) << x << "," << y << ": " << c;
      mark = mark || c == 11;
    }
  }
  EXPECT_TRUE(mark);
  EXPECT_EQ(Pixel(42, 39), 11);  // the first stroke starts two pixels right of the corner

  // Another empty cell under the cursor draws nothing at all.
  platform_.SetPixel(50, 26, 14);
  state_->cursor = {3, 2, 1};
  const auto before = Pixels();
  ShowCellUnderCursor(*state_, platform_);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(Panels, WindowIsClearedForANewShapeButNotForANewColour) {
  Put(0, 0, 0, 1, 37);
  Put(1, 0, 0, 1, 38);
  Put(2, 0, 0, 2, 38);
  DrawFrame(*state_, platform_);
  EXPECT_EQ(Pixel(41, 39), 1);  // colour 37's X at the window's block
  EXPECT_EQ(state_->shownBlock, (Cell{1, 37}));

  platform_.SetPixel(39, 30, 14);  // a mark outside the block that a clearing would remove
  state_->cursor.x = 1;            // same shape, colour 38 (X 1, Y 9, Z 3)
  ShowCellUnderCursor(*state_, platform_);
  EXPECT_EQ(Pixel(39, 30), 14);
  EXPECT_EQ(Pixel(56, 39), 3);  // the Z column in the new colour
  EXPECT_EQ(state_->shownBlock, (Cell{1, 38}));

  state_->cursor.x = 2;  // another shape
  ShowCellUnderCursor(*state_, platform_);
  EXPECT_EQ(Pixel(39, 30), 7);
  EXPECT_EQ(state_->shownBlock, (Cell{2, 38}));

  // The same cell again: nothing is drawn.
  platform_.SetPixel(39, 30, 14);
  ShowCellUnderCursor(*state_, platform_);
  EXPECT_EQ(Pixel(39, 30), 14);

  // The frame always redraws the window, even for the block it showed before.
  DrawFrame(*state_, platform_);
  EXPECT_EQ(Pixel(41, 39), 1);
  EXPECT_EQ(Pixel(56, 39), 3);
}

TEST_F(Panels, CurrentBlockWindow) {
  state_->currentBlock = {1, 42};
  platform_.SetPixel(317, 150, 14);
  ShowCurrentBlock(*state_, platform_);
  EXPECT_EQ(Pixel(317, 150), 7);  // cleared
  EXPECT_EQ(Pixel(299, 168), 9);  // colour 42's X
  EXPECT_EQ(Pixel(314, 168), 1);  // and its Z
  EXPECT_EQ(Pixel(298, 154), 3);  // and its Y on top
  EXPECT_EQ(Pixel(297, 168), 7);  // left of the block
  EXPECT_EQ(Pixel(318, 173), 7);  // the box's corners
  EXPECT_EQ(Pixel(293, 149), 7);

  // Shape 0 (no current shape can be 0, but the window must still show only the mark).
  state_->shapes.ShapeDrawing[5] = "";
  state_->currentBlock = {5, 37};
  ShowCurrentBlock(*state_, platform_);
  EXPECT_EQ(Pixel(300, 168), 11);
  EXPECT_EQ(Pixel(299, 168), 7);
}

TEST_F(Panels, ColumnMarksFollowTheColumnCounts) {
  Put(3, 0, 4, 1);
  Put(9, 5, 17, 1);  // a column whose floor cell is empty still counts
  DrawFloor(*state_, platform_);
  for (int x = 0; x < kGridWidth; ++x) {
    for (int z = 0; z < kGridDepth; ++z) {
      const bool occupied = (x == 3 && z == 4) || (x == 9 && z == 17);
      const int px = ProjectX(x, 0, z);
      const int py = ProjectY(x, 0, z);
      // SetPixel leaves colour 0 at the corner; the strokes start two pixels to its right.
      EXPECT_EQ(Pixel(px, py), occupied ? 0 : kFloorColour) << x << "," << z;
      EXPECT_EQ(Pixel(px + 2, py), occupied ? 11 : kFloorColour) << x << "," << z;
      EXPECT_EQ(Pixel(px + 5, py - 3), occupied ? 11 : kFloorColour) << x << "," << z;
    }
  }
  // Erasing a column's last block draws its empty mark in dark grey.
  MarkColumn(*state_, platform_, 3, 4, false);
  EXPECT_EQ(Pixel(ProjectX(3, 0, 4) + 2, ProjectY(3, 0, 4)), 8);
  EXPECT_EQ(Pixel(ProjectX(3, 0, 4) + 5, ProjectY(3, 0, 4) - 3), 8);
  EXPECT_EQ(Pixel(ProjectX(3, 0, 4), ProjectY(3, 0, 4)), 0);
}

TEST_F(Panels, MiniMapDots) {
  MarkMiniMaps(*state_, platform_, 17, 10, 0);
  EXPECT_EQ(Pixel(35, 1), kOccupiedDotColour);  // front map (2x + 1, 21 - 2y)
  EXPECT_EQ(Pixel(36, 2), kOccupiedDotColour);
  EXPECT_EQ(Pixel(38, 1), kOccupiedDotColour);   // side map (2z + 38, 21 - 2y)
  EXPECT_EQ(Pixel(35, 58), kOccupiedDotColour);  // top map (2x + 1, 58 - 2z)
  // The far corners of the three maps.
  MarkMiniMaps(*state_, platform_, 0, 0, 17);
  EXPECT_EQ(Pixel(1, 21), kOccupiedDotColour);
  EXPECT_EQ(Pixel(73, 22), kOccupiedDotColour);
  EXPECT_EQ(Pixel(1, 24), kOccupiedDotColour);
}

TEST_F(Panels, RedrawAllRebuildsTheRowCountsAndDrawsBackToFront) {
  std::mt19937 random(5);
  for (int i = 0; i < 600; ++i) {
    Put(static_cast<int>(random() % 18), static_cast<int>(random() % 11),
        static_cast<int>(random() % 18), 1, 37);
  }
  for (auto& row : state_->model.counts.FrontCounts) row.fill(99);
  for (auto& row : state_->model.counts.SideCounts) row.fill(99);
  const auto columns = state_->model.counts.ColumnCounts;
  RedrawAll(*state_, platform_);
  for (int x = 0; x < kGridWidth; ++x) {
    for (int y = 0; y < kGridHeight; ++y) {
      int n = 0;
      for (int z = 0; z < kGridDepth; ++z) n += CellAt(state_->model, x, y, z).Occupied();
      EXPECT_EQ(state_->model.counts.FrontCounts[x][y], n) << x << "," << y;
    }
  }
  for (int z = 0; z < kGridDepth; ++z) {
    for (int y = 0; y < kGridHeight; ++y) {
      int n = 0;
      for (int x = 0; x < kGridWidth; ++x) n += CellAt(state_->model, x, y, z).Occupied();
      EXPECT_EQ(state_->model.counts.SideCounts[z][y], n) << z << "," << y;
    }
  }
  EXPECT_EQ(state_->model.counts.ColumnCounts, columns);
}

TEST_F(Panels, RedrawAllDrawsNearerBlocksLast) {
  // Three overlapping blocks: the one in front, the one to the right and the one above each
  // cover the shared pixel of the others in turn.
  Put(5, 2, 9, 1, FirstColour(9));   // p 1
  Put(5, 2, 8, 1, FirstColour(13));  // p 10, in front
  Put(6, 2, 8, 1, FirstColour(20));  // p 5, to the right of the front one
  Put(6, 3, 8, 1, FirstColour(17));  // p 4, above that
  state_->cursor = {0, 0, 0};
  RedrawAll(*state_, platform_);
  EXPECT_EQ(Pixel(ProjectX(5, 2, 8) + 10, ProjectY(5, 2, 8) - 8), 10);  // front over back
  EXPECT_EQ(Pixel(ProjectX(6, 2, 8) + 2, ProjectY(6, 2, 8) - 3), 5);    // right over left
  EXPECT_EQ(Pixel(ProjectX(6, 3, 8) + 3, ProjectY(6, 3, 8)), 4);        // above over below
  // The frame is under the blocks, the panels on top of nothing: the mini-map dots are shown.
  EXPECT_EQ(Pixel(FrontDot(5, 2).x, FrontDot(5, 2).y), kOccupiedDotColour);
  EXPECT_EQ(Pixel(SideDot(9, 2).x, SideDot(9, 2).y), kOccupiedDotColour);
  EXPECT_EQ(Pixel(TopDot(6, 8).x, TopDot(6, 8).y), kOccupiedDotColour);
}

TEST_F(Panels, ForeignBlocksCountAndShowDotsButDrawNothing) {
  Put(4, 4, 4, 500, 37);  // a code no command makes
  RedrawAll(*state_, platform_);
  EXPECT_EQ(state_->model.counts.FrontCounts[4][4], 1);
  EXPECT_EQ(Pixel(FrontDot(4, 4).x, FrontDot(4, 4).y), kOccupiedDotColour);
  EXPECT_EQ(Pixel(ProjectX(4, 4, 4) + 1, ProjectY(4, 4, 4)), kFloorColour);
}

TEST_F(Panels, BackgroundColourThroughPaletteRegisterZero) {
  const auto reg0 = [&] { return platform_.GetScreen().palette[0]; };
  state_->BackgroundColour = 9;
  ApplyBackground(*state_, platform_);
  EXPECT_EQ(reg0(), 25);
  state_->BackgroundColour = 7;
  ApplyBackground(*state_, platform_);
  EXPECT_EQ(reg0(), 7);
  for (int i = 0; i < 16; ++i) CycleBackground(*state_, platform_);
  EXPECT_EQ(state_->BackgroundColour, 7);
  EXPECT_EQ(reg0(), 7);
  state_->BackgroundColour = 15;
  CycleBackground(*state_, platform_);
  EXPECT_EQ(state_->BackgroundColour, 0);
  EXPECT_EQ(reg0(), 0);
}

}  // namespace
}  // namespace kubrant::model
