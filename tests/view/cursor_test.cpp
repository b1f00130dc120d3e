// The 3D cursor's moves and its Xor pictures.

#include "kubrant/model/cursor.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <tuple>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"
#include "tests/view/view_fixture.h"

namespace kubrant::model {
namespace {

using view_testing::kCursorColour;
using view_testing::kFloorCursorEmptyColour;
using view_testing::kFloorCursorOccupiedColour;
using view_testing::kMiniMapCursorColour;

// MoveCursor takes these as plain command numbers. The six steps must stay contiguous from 1 to 6,
// because the random walk in the last test draws them as 1 + random() % 6; kHome lies outside that
// range.
constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kPgUp = 5, kPgDn = 6, kHome = 24;

class CursorTest : public view_testing::ViewTest {
 protected:
  // An empty box keeps right at -1, which no drawn pixel can give, so the tests read
  // Find(colour).right == -1 as "this colour is not on the screen".
  struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  };
  // The pixels of one colour on a screen that was 0 before the cursor was shown.
  Box Find(int colour) const {
    Box b;
    for (int y = 0; y < platform::Screen::kHeight; ++y) {
      for (int x = 0; x < platform::Screen::kWidth; ++x) {
        if (Pixel(x, y) != colour) continue;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
    }
    return b;
  }
  // One tuple lets a single EXPECT_EQ compare the whole position, so a move that also disturbs
  // another axis fails.
  std::tuple<int, int, int> At() const {
    return {state_->cursor.x, state_->cursor.y, state_->cursor.z};
  }
};

TEST_F(CursorTest, MovesStopAtTheGridsEdges) {
  struct Case {
    Cursor3D from;
    int command;
    std::tuple<int, int, int> to;
  };
  // Each step is tried once from the middle and once at its limit: x and z stop at 0 and 17, y at
  // 0 and 10. Home goes to the origin from anywhere, and 7 and 0, which are not moves, leave the
  // position alone.
  const Case cases[] = {
      {{5, 5, 5}, kUp, {5, 6, 5}},    {{5, 10, 5}, kUp, {5, 10, 5}},
      {{5, 5, 5}, kDown, {5, 4, 5}},  {{5, 0, 5}, kDown, {5, 0, 5}},
      {{5, 5, 5}, kLeft, {4, 5, 5}},  {{0, 5, 5}, kLeft, {0, 5, 5}},
      {{5, 5, 5}, kRight, {6, 5, 5}}, {{17, 5, 5}, kRight, {17, 5, 5}},
      {{5, 5, 5}, kPgUp, {5, 5, 6}},  {{5, 5, 17}, kPgUp, {5, 5, 17}},
      {{5, 5, 5}, kPgDn, {5, 5, 4}},  {{5, 5, 0}, kPgDn, {5, 5, 0}},
      {{9, 4, 12}, kHome, {0, 0, 0}}, {{9, 4, 12}, 7, {9, 4, 12}},
      {{9, 4, 12}, 0, {9, 4, 12}},    {{17, 10, 17}, kHome, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    state_->cursor = c.from;
    MoveCursor(*state_, platform_, c.command);
    EXPECT_EQ(At(), c.to) << c.from.x << "," << c.from.y << "," << c.from.z << " cmd " << c.command;
  }
}

TEST_F(CursorTest, PicturesSitAboveTheCellAndInTheMiniMaps) {
  // Here ProjectX is 10 + 12 * 4 + 5 * 6 = 88 and ProjectY is 198 - 10 * 3 - 5 * 6 = 138, so the
  // cursor fills columns 88 to 103 and rows 126 to 138. The floor picture's base is at row 168,
  // far enough below that the two Xor pictures don't mix colours.
  state_->cursor = {4, 3, 6};
  ToggleCursor(*state_, platform_);
  const Box cursor = Find(kCursorColour);
  EXPECT_EQ(cursor.left, ProjectX(4, 3, 6));
  EXPECT_EQ(cursor.top, ProjectY(4, 3, 6) - 12);
  EXPECT_EQ(cursor.right, ProjectX(4, 3, 6) + 15);
  EXPECT_EQ(cursor.bottom, ProjectY(4, 3, 6));
  const Box floor = Find(kFloorCursorEmptyColour);
  EXPECT_EQ(floor.left, ProjectX(4, 0, 6));
  EXPECT_EQ(floor.top, ProjectY(4, 0, 6) - 12);
  // The column holds no block, so the occupied variant must not appear.
  EXPECT_EQ(Find(kFloorCursorOccupiedColour).right, -1);
  // The three dots: front (9, 15), side (50, 15), top (9, 46).
  EXPECT_EQ(Pixel(9, 15), kMiniMapCursorColour);
  EXPECT_EQ(Pixel(50, 15), kMiniMapCursorColour);
  EXPECT_EQ(Pixel(9, 46), kMiniMapCursorColour);
  EXPECT_EQ(Pixel(10, 47), kMiniMapCursorColour);
  // Each dot is 2 x 2, so the three together reach one pixel past the rightmost and lowest of
  // their corners.
  const Box dots = Find(kMiniMapCursorColour);
  EXPECT_EQ(dots.left, 9);
  EXPECT_EQ(dots.right, 51);
  EXPECT_EQ(dots.top, 15);
  EXPECT_EQ(dots.bottom, 47);
}

TEST_F(CursorTest, EachMoveShiftsTheCursorPictureByOneProjectedStep) {
  struct Case {
    int command, dx, dy;
  };
  const Case cases[] = {{kPgUp, 5, -5}, {kPgDn, -5, 5},  {kUp, 0, -10},
                        {kDown, 0, 10}, {kRight, 12, 0}, {kLeft, -12, 0}};
  for (const Case& c : cases) {
    // Starting away from every edge lets all six commands really move.
    state_->cursor = {8, 4, 8};
    // The previous case leaves its cursor showing. Xor over 0 also gives the picture's own
    // colours, which Find depends on.
    Fill(0);
    ToggleCursor(*state_, platform_);
    const Box before = Find(kCursorColour);
    // Hiding must come before the move, since the second Xor only cancels the first at the same
    // position.
    ToggleCursor(*state_, platform_);
    MoveCursor(*state_, platform_, c.command);
    ToggleCursor(*state_, platform_);
    const Box after = Find(kCursorColour);
    EXPECT_EQ(after.left - before.left, c.dx) << c.command;
    EXPECT_EQ(after.top - before.top, c.dy) << c.command;
  }
  // At a limit the cursor is drawn where it was.
  state_->cursor = {17, 4, 8};
  Fill(0);
  ToggleCursor(*state_, platform_);
  const auto shown = Pixels();
  ToggleCursor(*state_, platform_);
  MoveCursor(*state_, platform_, kRight);
  ToggleCursor(*state_, platform_);
  EXPECT_EQ(Pixels(), shown);
}

TEST_F(CursorTest, FloorCursorPictureFollowsTheColumnCount) {
  state_->cursor = {6, 2, 6};
  ToggleCursor(*state_, platform_);
  EXPECT_NE(Find(kFloorCursorEmptyColour).right, -1);
  ToggleCursor(*state_, platform_);
  // The block is at y = 2, so the floor cell itself stays empty: the picture follows the whole
  // column's count.
  Put(6, 2, 6, 1);  // the command placed a block while the cursor was hidden
  Fill(0);
  ToggleCursor(*state_, platform_);
  EXPECT_EQ(Find(kFloorCursorEmptyColour).right, -1);
  const Box floor = Find(kFloorCursorOccupiedColour);
  EXPECT_EQ(floor.left, ProjectX(6, 0, 6));
  EXPECT_EQ(floor.top, ProjectY(6, 0, 6) - 12);
  // Had the count changed between showing and hiding, the other picture would be Xored in and
  // pixels would remain.
  ToggleCursor(*state_, platform_);  // removed with the same picture
  for (std::uint8_t p : Pixels()) ASSERT_EQ(p, 0);
}

TEST_F(CursorTest, ShowingTwiceRestoresTheScreenEverywhere) {
  // A fixed seed gives the same blocks and the same walk on every run.
  std::mt19937 random(3);
  for (int i = 0; i < 400; ++i) {
    Put(static_cast<int>(random() % 18), static_cast<int>(random() % 11),
        static_cast<int>(random() % 18), 1, static_cast<int>(1 + random() % 144));
  }
  RedrawAll(*state_, platform_);
  const auto picture = Pixels();
  // The main loop's order: show, read a command, hide, move; over blocks and at every corner.
  const int commands[] = {kRight, kRight, kUp, kPgUp, kPgUp, kLeft, kDown, kPgDn, kHome};
  // Starting at the far corners makes several of these commands run into a limit.
  for (Cursor3D start : {Cursor3D{0, 0, 0}, Cursor3D{17, 10, 17}, Cursor3D{0, 10, 17},
                         Cursor3D{17, 0, 0}, Cursor3D{8, 5, 9}}) {
    state_->cursor = start;
    for (int command : commands) {
      ToggleCursor(*state_, platform_);
      ToggleCursor(*state_, platform_);
      ASSERT_EQ(Pixels(), picture);
      MoveCursor(*state_, platform_, command);
    }
  }
  // The walk sets out from the origin, where the last kHome left the cursor. Nothing in the loop
  // repaints the screen, so one comparison at the end covers what all 200 pairs left behind.
  for (int i = 0; i < 200; ++i) {
    ToggleCursor(*state_, platform_);
    ToggleCursor(*state_, platform_);
    MoveCursor(*state_, platform_, static_cast<int>(1 + random() % 6));
  }
  EXPECT_EQ(Pixels(), picture);
}

}  // namespace
}  // namespace kubrant::model
