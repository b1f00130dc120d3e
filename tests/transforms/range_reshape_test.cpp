// Rotate, flip, extrude and recolour of a marked range.

#include "kubrant/transforms/range_reshape.h"

#include <gtest/gtest.h>

#include "kubrant/transforms/range_commands.h"
#include "kubrant/transforms/transform_box.h"
#include "tests/transforms/transforms_fixture.h"

namespace kubrant::transforms::testing {
namespace {

// The sub-menu rows that are flagged while it waits.
std::vector<int> DisabledRows(const ProgramState& state) {
  std::vector<int> rows;
  for (int r = 0; r <= 20; ++r)
    if (state.menuDisabled[static_cast<std::size_t>(r)]) rows.push_back(r);
  return rows;
}

TEST_F(Transforms, AFlatSquareRangeOffersOnlyTheTurnsAboutTheVerticalAxis) {
  Put(2, 0, 2, 40, 37);
  Put(9, 0, 9, 41, 37);  // outside
  Marked(2, 0, 2, 4, 0, 4);
  Then([&] { EXPECT_FALSE(state.menuDisabled[10]); });  // "EXTRUDE RANGE": y is one cell
  Keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  Then([&] {
    EXPECT_EQ(DisabledRows(state), (std::vector<int>{13, 14, 15, 16, 17}));
    // The enabled rows keep the picture; the disabled ones have the smeared look.
    EXPECT_EQ(InkIn(12, 4, 8), std::vector<int>{kRotateMenuColour});
    for (int row = 13; row <= 16; ++row) EXPECT_NE(InkIn(row, 4, 12), InkIn(12, 4, 8)) << row;
  });
  // The highlight starts on row 11: Enter turns the front to the left.
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { RangeMenu(state, platform); }));
  EXPECT_EQ(Cell(2, 0, 4), (model::Cell{static_cast<std::int16_t>(Turned(40, 1)), 37}));
  EXPECT_FALSE(Cell(2, 0, 2).Occupied());
  EXPECT_EQ(Cell(9, 0, 9).blockCode, 41);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  EXPECT_EQ(state.range.lastCorner2.x, 4);
}

TEST_F(Transforms, ACubeOffersAllSixTurns) {
  Marked(0, 0, 0, 1, 1, 1);
  Then([&] { EXPECT_EQ(DisabledRows(state), std::vector<int>{17}); });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { RotateRange(state, platform); }));
}

TEST_F(Transforms, ACubeTurnsInPlaceAboutTheVerticalAxis) {
  Put(4, 0, 4, 40, 37);
  Put(6, 0, 4, 41, 38);
  Put(3, 0, 4, 42, 39);  // left of the box
  Put(4, 3, 4, 43, 40);  // above it
  Marked(4, 0, 4, 6, 2, 6);
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { RotateRange(state, platform); }));
  EXPECT_EQ(Cell(4, 0, 6), (model::Cell{static_cast<std::int16_t>(Turned(40, 1)), 37}));
  EXPECT_EQ(Cell(4, 0, 4), (model::Cell{static_cast<std::int16_t>(Turned(41, 1)), 38}));
  EXPECT_EQ(Cell(3, 0, 4).blockCode, 42);
  EXPECT_EQ(Cell(4, 3, 4).blockCode, 43);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Transforms, FlipLeftRightSwapsTheOffsetsAndMirrorsTheShapes) {
  for (int x = 0; x < 4; ++x) Put(8 + x, 3, 3, 20 + x, 50 + x);
  Marked(8, 3, 3, 11, 4, 3);
  Keys({keys::kEnter});  // the flip sub-menu starts on row 12, left-right
  ASSERT_TRUE(Run([&] { FlipRange(state, platform); }));
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(Cell(11 - x, 3, 3),
              (model::Cell{static_cast<std::int16_t>(Turned(20 + x, kMirrorLeftRight)),
                           static_cast<std::int16_t>(50 + x)}))
        << x;
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
}

TEST_F(Transforms, FlipRowsChooseTheirMirrors) {
  const int modes[3] = {kMirrorLeftRight, kMirrorFrontBack, kMirrorTopBottom};
  for (int downs = 0; downs < 3; ++downs) {
    state.model = {};
    Put(0, 0, 0, 10, 37);
    Marked(0, 0, 0, 1, 1, 1);
    Repeat(keys::kDown, downs);
    Keys({keys::kEnter});
    ASSERT_TRUE(Run([&] { FlipRange(state, platform); }));
    const int x = downs == 0, y = downs == 2, z = downs == 1;
    EXPECT_EQ(Cell(x, y, z).blockCode, Turned(10, modes[downs])) << downs;
  }
}

// A 1 x 2 x 3 slice at x = 5 with blocks of its own, and blocks in its way on both sides.
struct Slice : Transforms {
  Slice() {
    for (int y = 0; y <= 1; ++y)
      for (int z = 0; z <= 2; ++z)
        if (!(y == 1 && z == 1)) Put(5, y, z, 10 + 3 * y + z, 40 + 3 * y + z);
    Put(7, 1, 1, 90, 90);  // on the line of the slice's empty cell
    Put(3, 1, 1, 91, 91);
    Put(7, 0, 0, 92, 92);
    Put(9, 0, 0, 93, 93);  // beyond the extrusion
    model::RedrawAll(state, platform);
    Marked(5, 0, 0, 5, 1, 2);
  }
  void ExpectCopiesOfTheSliceAt(int x1, int x2) {
    for (int x = x1; x <= x2; ++x)
      for (int y = 0; y <= 1; ++y)
        for (int z = 0; z <= 2; ++z)
          EXPECT_EQ(Cell(x, y, z), Cell(5, y, z)) << x << "," << y << "," << z;
  }
};

TEST_F(Slice, ExtrudesTowardsHigherX) {
  // The range menu: rotate is disabled (no two sides equal), so five Downs reach "EXTRUDE".
  Repeat(keys::kDown, 5);
  Keys({keys::kEnter});
  Then([&] { EXPECT_EQ(DisabledRows(state), (std::vector<int>{14, 15, 16})); });
  Keys({keys::kEnter, keys::kRight, keys::kRight, keys::kRight});
  Then([&] {
    EXPECT_EQ(InkIn(23, 38, 39), std::vector<int>{1});  // the x size, 4, in blue
    EXPECT_EQ(state.cursor.x, 8);
  });
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { RangeMenu(state, platform); }));
  ExpectCopiesOfTheSliceAt(6, 8);
  EXPECT_FALSE(Cell(7, 1, 1).Occupied());  // the empty cell's line is emptied
  EXPECT_EQ(Cell(9, 0, 0).blockCode, 93);
  EXPECT_EQ(Cell(3, 1, 1).blockCode, 91);
  EXPECT_EQ(Cell(5, 0, 0).blockCode, 10);  // the slice itself never changes
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  EXPECT_EQ(state.range.lastCorner1.x, 5);
  EXPECT_EQ(state.range.lastCorner2.x, 8);
  // Shift-F7 marks x 5..8, sizes 4, 2, 3.
  Then([&] {
    ExpectCorners({5, 0, 0}, {8, 1, 2});
    ExpectSizes(4, 2, 3);
  });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { ReuseLastRange(state, platform); }));
}

TEST_F(Slice, ExtrudesTowardsLowerXAndTheLastRangeIsTheWholeGrownBox) {
  Keys({keys::kEnter, keys::kLeft, keys::kLeft, keys::kLeft, keys::kEnter});
  ASSERT_TRUE(Run([&] { ExtrudeRange(state, platform); }));
  ExpectCopiesOfTheSliceAt(2, 4);
  EXPECT_FALSE(Cell(3, 1, 1).Occupied());
  EXPECT_EQ(Cell(7, 1, 1).blockCode, 90);
  EXPECT_TRUE(CountsMatchTheGrid(state.model));
  Then([&] {
    ExpectCorners({2, 0, 0}, {5, 1, 2});
    ExpectSizes(4, 2, 3);
    WithoutTheMenu();
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { ReuseLastRange(state, platform); }));
}

TEST_F(Slice, OnlyTheChosenAxisMovesAndEnterInPlaceChangesNothing) {
  const model::Model before = state.model;
  const auto unmarked = ScreenOf(state.preMarkingSave);
  std::vector<std::uint8_t> shown;
  // After the first command the x size stands in blue; nothing else changes from then on.
  Keys({keys::kEnter, keys::kUp});
  Then([&] { shown = Screen(); });
  Keys({keys::kDown, keys::kPgUp, keys::kPgDn, keys::kUp});
  Then([&] {
    EXPECT_EQ(Screen(), shown);
    ExpectCorners({5, 0, 0}, {5, 1, 2});
  });
  Keys({keys::kRight, keys::kLeft, keys::kEnter});
  ASSERT_TRUE(Run([&] { ExtrudeRange(state, platform); }));
  EXPECT_EQ(state.model.grid.blockCode, before.grid.blockCode);
  EXPECT_EQ(state.model.grid.blockColour, before.grid.blockColour);
  EXPECT_TRUE(SameBesideTheReadouts(Screen(), unmarked));
  EXPECT_EQ(state.range.lastCorner2.x, 0);  // not a completed command
}

TEST_F(Slice, EscWhileDraggingChangesNothing) {
  const model::Model before = state.model;
  Keys({keys::kEnter, keys::kRight, keys::kRight, keys::kEsc});
  ASSERT_TRUE(Run([&] { ExtrudeRange(state, platform); }));
  EXPECT_EQ(state.model.grid.blockCode, before.grid.blockCode);
  EXPECT_TRUE(SameBesideTheReadouts(Screen(), ScreenOf(state.preMarkingSave)));
}

TEST_F(Transforms, TheDominantShapeCountsTheCurrentShapeElevenTimes) {
  for (int i = 0; i < 3; ++i) Put(i, 0, 0, 7, 50);
  Put(3, 0, 0, 9, 60);
  Put(4, 0, 0, 1 * 1000 + 200, 60);  // glyph blocks are not counted
  Put(5, 0, 0, 9 * 1, 61);
  state.currentBlock.shape = 9;
  Anchor(0, 0, 0);
  At(4, 0, 0);
  RangeLook look = DominantLook(state);
  EXPECT_EQ(look.shape, 9);    // 3 against 11
  EXPECT_EQ(look.colour, 50);  // 3 against 1
  state.currentBlock.shape = 2;
  EXPECT_EQ(DominantLook(state).shape, 7);
  // Equal counts: the lower number.
  At(5, 0, 0);
  state.model = {};
  Put(0, 0, 0, 30, 70);
  Put(1, 0, 0, 20, 80);
  look = DominantLook(state);
  EXPECT_EQ(look.shape, 20);
  EXPECT_EQ(look.colour, 70);
}

TEST_F(Transforms, AWholeGridOfTheCurrentShapeStillCountsAsTheMostFrequent) {
  // 3564 cells counting 11 each, far beyond a 16-bit counter.
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int z = 0; z < model::kGridDepth; ++z) Put(x, y, z, 9, 37);
  state.currentBlock.shape = 9;
  Anchor(0, 0, 0);
  At(17, 10, 17);
  EXPECT_EQ(DominantLook(state).shape, 9);
}

TEST_F(Transforms, ACancelledRecolourShowsTheCellUnderTheCursorAsItIs) {
  Put(3, 0, 3, 7, 100);
  model::RedrawAll(state, platform);
  AtShown(0, 0, 0);  // the window shows the empty cell when the marking starts
  Marked(0, 0, 0, 3, 0, 3);
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { RecolorRange(state, platform); }));
  const auto shown = Screen();
  state.shownBlock.blockCode = -1;
  model::ShowCellUnderCursor(state, platform);
  EXPECT_EQ(Screen(), shown);
}

TEST_F(Transforms, AnEmptyRangeStartsOnShapeOneInTheCurrentColour) {
  state.currentBlock = {12, 85};
  Anchor(3, 3, 3);
  At(5, 5, 5);
  const RangeLook look = DominantLook(state);
  EXPECT_EQ(look.shape, 1);
  EXPECT_EQ(look.colour, 85);
}

TEST_F(Transforms, RecolourPaintsEveryBlockAndRedrawsWhatCouldShowIt) {
  Put(4, 1, 5, 7, 37);
  Put(5, 1, 5, 1 * 1000 + 200, 38);  // a glyph block takes the colour too
  Put(4, 1, 4, 8, 100);              // in front, overlapping: drawn again over the range
  Put(4, 2, 5, 9, 101);              // above
  model::RedrawAll(state, platform);
  Marked(4, 1, 5, 5, 1, 6);
  // From colour number 7: one right, choose it, then down and left to the accept button.
  Keys({keys::kRight, keys::kEnter, keys::kDown});
  Repeat(keys::kLeft, 8);
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { RecolorRange(state, platform); }));
  EXPECT_EQ(Cell(4, 1, 5), (model::Cell{7, 43}));
  EXPECT_EQ(Cell(5, 1, 5), (model::Cell{1200, 43}));
  EXPECT_FALSE(Cell(4, 1, 6).Occupied());
  EXPECT_EQ(Cell(4, 1, 4).blockColour, 100);
  EXPECT_EQ(state.range.lastCorner2.z, 6);
  // The repaired picture is the one a full redraw gives, the glyph laid with Xor included.
  const auto repaired = Screen();
  model::RedrawAll(state, platform);
  EXPECT_TRUE(SameBesideTheReadouts(repaired, Screen()));
}

TEST_F(Transforms, RecolourConfirmedOnAnEmptyRangeOrCancelledChangesNothing) {
  Put(9, 0, 9, 7, 37);
  model::RedrawAll(state, platform);
  const model::Model before = state.model;
  // Confirmed on an empty range: down and left from colour number 7 to the accept button.
  Marked(0, 0, 0, 2, 2, 2);
  Keys({keys::kDown});
  Repeat(keys::kLeft, 7);
  Keys({keys::kEnter});
  ASSERT_TRUE(Run([&] { RecolorRange(state, platform); }));
  EXPECT_EQ(state.model.grid.blockColour, before.grid.blockColour);
  EXPECT_EQ(state.range.lastCorner2.x, 2);
  // Cancelled: no colour changes, the last range stays, the screen is the unmarked one.
  Marked(9, 0, 9, 9, 0, 9);
  const auto unmarked = ScreenOf(state.preMarkingSave);
  Keys({keys::kRight, keys::kEnter, keys::kEsc});
  ASSERT_TRUE(Run([&] { RecolorRange(state, platform); }));
  EXPECT_EQ(Cell(9, 0, 9).blockColour, 37);
  EXPECT_EQ(state.range.lastCorner2.x, 2);
  EXPECT_TRUE(SameBesideTheReadouts(Screen(), unmarked));
}

// F1 in each command of the range menu opens the page about it, and the Esc that closes help
// leaves the command waiting.
TEST_F(Transforms, HelpFromEachRangeCommandUsesItsPage) {
  struct Case {
    const char* name;
    void (*command)(ProgramState&, platform::Platform&);
    int page;
  };
  const Case cases[] = {
      {"rotate sub-menu", RotateRange, 20},
      {"flip sub-menu", FlipRange, 19},
      {"extrude sub-menu", ExtrudeRange, 21},
      {"copy positioning",
       [](ProgramState& s, platform::Platform& p) { CopyOrMoveRange(s, p, false); }, 19},
      {"move positioning",
       [](ProgramState& s, platform::Platform& p) { CopyOrMoveRange(s, p, true); }, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Marked(3, 0, 3, 4, 0, 4);
    state.settings.helpPageNumber = 1;
    Keys({keys::kF1, keys::kEsc});
    Then([&] {
      EXPECT_EQ(state.settings.helpPageNumber, c.page);
      state.settings.helpPageNumber = 1;
    });
    Keys({keys::kEsc});
    ASSERT_TRUE(Run([&] { c.command(state, platform); }));
  }
  // While a slice is dragged.
  Marked(3, 0, 3, 3, 1, 4);
  state.settings.helpPageNumber = 1;
  Keys({keys::kEnter, keys::kF1, keys::kEsc});
  Then([&] { EXPECT_EQ(state.settings.helpPageNumber, 21); });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { ExtrudeRange(state, platform); }));
}

}  // namespace
}  // namespace kubrant::transforms::testing
