// Copy, move, fill and erase of a marked range.

#include "kubrant/transforms/range_commands.h"

#include <gtest/gtest.h>

#include "tests/transforms/transforms_fixture.h"

namespace kubrant::transforms::testing {
namespace {

// A row of three blocks at x = first..first + 2 (y 0, z 0), copied or moved one step.
struct OverlapCase {
  const char* name;
  bool move;
  int first;
  std::string step;
  int expected[5];  // codes of x = 0..4 afterwards (0 empty)
};

const OverlapCase kOverlapCases[] = {
    {"CopyRight", false, 0, keys::kRight, {10, 10, 11, 12, 0}},
    {"MoveRight", true, 0, keys::kRight, {0, 10, 11, 12, 0}},
    {"CopyLeft", false, 1, keys::kLeft, {10, 11, 12, 12, 0}},
    {"MoveLeft", true, 1, keys::kLeft, {10, 11, 12, 0, 0}},
};

class Overlap : public Transforms, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, RepeatsNoBlock) {
  const OverlapCase& c = GetParam();
  for (int i = 0; i < 3; ++i) Put(c.first + i, 0, 0, 10 + i, 40 + i);
  At(c.first, 0, 0);
  // First corner, two steps right, the menu, copy or move, one step, drop.
  Keys({keys::kEnter, keys::kRight, keys::kRight, keys::kEnter});
  if (c.move) Keys({keys::kDown});
  Keys({keys::kEnter, c.step, keys::kEnter});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(Cell(x, 0, 0).blockCode, c.expected[x]) << "x = " << x;
    if (c.expected[x] != 0) {
      EXPECT_EQ(Cell(x, 0, 0).blockColour, c.expected[x] + 30) << x;
    }
  }
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  // The last range is the new place; the cursor stands on its high corner.
  const int newFirst = c.step == keys::kRight ? c.first + 1 : c.first - 1;
  EXPECT_EQ(state.range.lastCorner1.x, newFirst);
  EXPECT_EQ(state.range.lastCorner2.x, newFirst + 2);
  EXPECT_EQ(state.cursor.x, newFirst + 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, Overlap, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 2 x 2 x 2 box of distinct blocks moved one cell in each direction arrives whole, and the
// layer it left is empty.
struct SlideCase {
  const char* name;
  int command;
  int dx, dy, dz;
};

class Slides : public Transforms, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slides, MoveTheWholeBox) {
  const SlideCase& c = GetParam();
  const int lo[3] = {5, 4, 5};
  int id = 0;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) {
        ++id;
        Put(lo[0] + x, lo[1] + y, lo[2] + z, id, id);
      }
  Marked(lo[0], lo[1], lo[2], lo[0] + 1, lo[1] + 1, lo[2] + 1);
  const std::string key = c.command == toolkit::kCommandUp      ? keys::kUp
                          : c.command == toolkit::kCommandDown  ? keys::kDown
                          : c.command == toolkit::kCommandLeft  ? keys::kLeft
                          : c.command == toolkit::kCommandRight ? keys::kRight
                          : c.command == toolkit::kCommandPgUp  ? keys::kPgUp
                                                                : keys::kPgDn;
  Keys({key, keys::kEnter});
  ASSERT_TRUE(Run([&] { CopyOrMoveRange(state, platform, true); }));
  id = 0;
  int blocks = 0;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) {
        ++id;
        EXPECT_EQ(Cell(lo[0] + x + c.dx, lo[1] + y + c.dy, lo[2] + z + c.dz),
                  (model::Cell{static_cast<std::int16_t>(id), static_cast<std::int16_t>(id)}));
      }
  for (int x = 0; x < 18; ++x)
    for (int y = 0; y < 11; ++y)
      for (int z = 0; z < 18; ++z) blocks += Cell(x, y, z).Occupied();
  EXPECT_EQ(blocks, 8);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

INSTANTIATE_TEST_SUITE_P(Directions, Slides,
                         ::testing::Values(SlideCase{"Right", toolkit::kCommandRight, 1, 0, 0},
                                           SlideCase{"Left", toolkit::kCommandLeft, -1, 0, 0},
                                           SlideCase{"Up", toolkit::kCommandUp, 0, 1, 0},
                                           SlideCase{"Down", toolkit::kCommandDown, 0, -1, 0},
                                           SlideCase{"Back", toolkit::kCommandPgUp, 0, 0, 1},
                                           SlideCase{"Front", toolkit::kCommandPgDn, 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, ACopyPastesItsEmptyCellsToo) {
  Put(0, 0, 0, 10, 40);
  Put(2, 0, 0, 12, 42);
  Put(6, 0, 0, 20, 50);  // under the empty middle cell of the copy
  Put(7, 0, 0, 21, 51);
  Marked(0, 0, 0, 2, 0, 0);
  Repeat(keys::kRight, 5);
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { CopyOrMoveRange(state, platform, false); }));
  EXPECT_EQ(Cell(5, 0, 0).blockCode, 10);
  EXPECT_FALSE(Cell(6, 0, 0).Occupied());
  EXPECT_EQ(Cell(7, 0, 0).blockCode, 12);
  EXPECT_EQ(Cell(0, 0, 0).blockCode, 10);
  EXPECT_EQ(ColumnCount(6, 0), 0);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Transforms, AMoveDroppedWhereItStoodChangesNothing) {
  Put(3, 0, 3, 10, 40);
  Put(4, 1, 4, 11, 41);
  const model::Model before = state.model;
  Marked(3, 0, 3, 4, 1, 4);
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { CopyOrMoveRange(state, platform, true); }));
  EXPECT_EQ(state.model.grid.blockCode, before.grid.blockCode);
  EXPECT_EQ(state.model.grid.blockColour, before.grid.blockColour);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Transforms, TheBoxNeverLeavesTheGrid) {
  Put(17, 0, 0, 10, 40);
  Marked(16, 0, 0, 17, 10, 0);
  std::vector<std::uint8_t> shown;
  Then([&] { shown = Screen(); });
  // Right at x 17, Up at y 10, PgDn at z 0: refused, the display stays as it is.
  Keys({keys::kRight, keys::kUp, keys::kPgDn});
  Then([&] {
    EXPECT_EQ(Screen(), shown);
    ExpectCorners({16, 0, 0}, {17, 10, 0});
  });
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { CopyOrMoveRange(state, platform, false); }));
  EXPECT_EQ(Cell(17, 0, 0).blockCode, 10);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Transforms, EscDuringAMoveBringsEverythingBack) {
  Put(4, 0, 4, 10, 40);
  Put(5, 0, 4, 11, 41);
  Put(5, 1, 4, 1 * 1000 + 200, 42);  // a glyph block
  Put(6, 0, 4, 13, 43);              // where the box passes
  AtShown(4, 0, 4);
  ShowAsMainLoop();
  const auto before = Screen();
  const model::Model model = state.model;
  state.range.lastCorner1 = {1, 1, 1};
  state.range.lastCorner2 = {2, 2, 2};
  Keys({keys::kEnter, keys::kRight, keys::kUp, keys::kEnter, keys::kDown, keys::kEnter,
        keys::kRight, keys::kRight, keys::kPgUp});
  Then([&] { EXPECT_FALSE(Cell(4, 0, 4).Occupied()); });  // the source is empty meanwhile
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF7); }));
  EXPECT_EQ(state.model.grid.blockCode, model.grid.blockCode);
  EXPECT_EQ(state.model.grid.blockColour, model.grid.blockColour);
  EXPECT_EQ(state.model.counts.ColumnCounts, model.counts.ColumnCounts);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  // The cursor stands on the box's high corner; back at the start, the screen is the old one.
  EXPECT_EQ(state.cursor.x, 5);
  EXPECT_EQ(state.range.lastCorner1.x, 1);
  ASSERT_TRUE(Run([&] {
    MainLoopKey(keys::kLeft);
    MainLoopKey(keys::kDown);
  }));
  EXPECT_EQ(Screen(), before);
}

TEST_F(Transforms, FillPutsTheCurrentBlockInEveryCell) {
  Put(3, 1, 3, 77, 100);
  state.currentBlock = {5, 61};
  Marked(3, 0, 3, 4, 1, 4);
  ASSERT_TRUE(Run([&] { FillRange(state, platform); }));
  for (int x = 3; x <= 4; ++x)
    for (int y = 0; y <= 1; ++y)
      for (int z = 3; z <= 4; ++z) EXPECT_EQ(Cell(x, y, z), (model::Cell{5, 61}));
  EXPECT_EQ(ColumnCount(3, 3), 2);  // had one already
  EXPECT_EQ(ColumnCount(4, 3), 2);
  EXPECT_EQ(ColumnCount(3, 4), 2);
  EXPECT_EQ(ColumnCount(4, 4), 2);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  EXPECT_EQ(state.range.lastCorner2.x, 4);
}

TEST_F(Transforms, EraseEmptiesTheRangeAndLowersTheCounts) {
  for (int y = 0; y <= 2; ++y) Put(4, y, 6, 10 + y, 40);
  Put(4, 5, 6, 20, 40);  // above the range
  Put(3, 0, 5, 21, 40);
  Marked(3, 0, 5, 4, 2, 6);
  // Through the menu: down to "ERASE RANGE".
  Keys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  ASSERT_TRUE(Run([&] { RangeMenu(state, platform); }));
  EXPECT_EQ(ColumnCount(4, 6), 1);
  EXPECT_EQ(ColumnCount(3, 5), 0);
  EXPECT_EQ(Cell(4, 5, 6).blockCode, 20);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Transforms, AMovedBoxLeavesNoFloorMarksWhereItsColumnsWereEmptied) {
  // The markers of the box's columns went on while the columns were occupied; the move empties
  // them before the box slides away.
  Put(5, 0, 5, 10, 40);
  Put(6, 0, 5, 11, 41);
  model::RedrawAll(state, platform);
  Marked(5, 0, 5, 6, 0, 5);
  Keys({keys::kRight, keys::kRight, keys::kPgUp});
  Then([&] { EXPECT_TRUE(ShowsExactlyTheRange()); });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { CopyOrMoveRange(state, platform, true); }));
}

}  // namespace
}  // namespace kubrant::transforms::testing
