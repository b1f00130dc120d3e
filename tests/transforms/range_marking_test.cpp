// Marking a range with two corners, its display and size readout, the last range again, and the
// range menu's disabled rows.

#include "kubrant/transforms/range_marking.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kubrant/model/block_drawing.h"
#include "kubrant/transforms/transform_box.h"
#include "tests/transforms/transforms_fixture.h"

namespace kubrant::transforms::testing {
namespace {

constexpr int kSizeRed = 4, kSizeMagenta = 5, kSizeBlue = 1;

TEST_F(Transforms, CornersAreNormalisedAndSizesColouredByWhatTheBoxAllows) {
  Put(9, 3, 11, 50, 37);
  At(10, 5, 10);
  Keys({keys::kEnter, keys::kLeft, keys::kLeft, keys::kDown, keys::kDown, keys::kDown, keys::kPgUp,
        keys::kPgUp});
  Then([&] {
    ExpectSizes(3, 4, 3);
    EXPECT_EQ(InkIn(23, 37, 39), std::vector<int>{kSizeMagenta});
    EXPECT_EQ(InkIn(24, 37, 39), std::vector<int>{kSizeBlue});
    EXPECT_EQ(InkIn(25, 37, 39), std::vector<int>{kSizeMagenta});
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  Keys({keys::kEnter});
  Then([&] {
    ExpectCorners({8, 2, 10}, {10, 5, 12});
    EXPECT_FALSE(state.menuDisabled[8]);  // "ROTATE RANGE": x and z are equal
    EXPECT_TRUE(state.menuDisabled[10]);  // "EXTRUDE RANGE": no side is 1
    EXPECT_TRUE(state.menuDisabled[12]);
  });
  // Down six times from "COPY RANGE" skips the extrude row and lands on "RECOLOR RANGE".
  Repeat(keys::kDown, 6);
  Keys({keys::kEnter});
  Then([&] { EXPECT_EQ(Pixel(300, 10), editing::testing::kDialogColour); });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
  EXPECT_EQ(Cell(9, 3, 11), (model::Cell{50, 37}));
}

TEST_F(Transforms, AOneCellRangeHasSizesOneInRedAndEveryCommand) {
  At(4, 4, 4);
  Keys({keys::kEnter});
  Then([&] {
    ExpectSizes(1, 1, 1);
    for (int row : {23, 24, 25}) EXPECT_EQ(InkIn(row, 37, 39), std::vector<int>{kSizeRed}) << row;
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  Keys({keys::kEnter});
  Then([&] {
    for (int row = 0; row <= 20; ++row) EXPECT_EQ(state.menuDisabled[row], row == 12) << row;
  });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
}

TEST_F(Transforms, TheHighlightSkipsTheRowsABoxCannotUse) {
  // A 2 x 3 x 4 box: no two sides equal, none is 1.
  const auto mark = [&] {
    At(1, 1, 1);
    Keys({keys::kEnter, keys::kRight, keys::kUp, keys::kUp, keys::kPgUp, keys::kPgUp, keys::kPgUp,
          keys::kEnter});
  };
  mark();
  Then([&] {
    EXPECT_TRUE(state.menuDisabled[8]);
    EXPECT_TRUE(state.menuDisabled[10]);
  });
  // Down from row 7 lands on row 9: the flip sub-menu opens.
  Repeat(keys::kDown, 4);
  Keys({keys::kEnter});
  Then([&] { EXPECT_EQ(Pixel(60, 70), kFlipMenuColour); });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
  // Down from row 9 lands on row 11: the colour dialog opens.
  mark();
  Repeat(keys::kDown, 5);
  Keys({keys::kEnter});
  Then([&] { EXPECT_EQ(Pixel(300, 10), editing::testing::kDialogColour); });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
}

TEST_F(Transforms, ShrinkingPastTheAnchorTakesOffAndPutsOnTheRightLayers) {
  Put(6, 3, 3, 30, 37);  // an occupied column under the box
  At(5, 3, 3);
  Keys({keys::kEnter, keys::kUp, keys::kPgUp, keys::kRight, keys::kRight});
  Then([&] { EXPECT_TRUE(ShowsExactlyTheRange()); });
  Keys({keys::kLeft});
  Then([&] { EXPECT_TRUE(ShowsExactlyTheRange()); });
  Keys({keys::kLeft});
  Then([&] { EXPECT_TRUE(ShowsExactlyTheRange()); });
  Keys({keys::kLeft});
  Then([&] {
    ExpectCorners({5, 3, 3}, {4, 4, 4});
    ExpectSizes(2, 2, 2);
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  Keys({keys::kEsc, keys::kEsc});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
}

TEST_F(Transforms, UpAtTheTopChangesNothingOnTheScreen) {
  AtShown(2, 10, 2);
  std::vector<std::uint8_t> before;
  Keys({keys::kEnter});
  Then([&] { before = Screen(); });
  Keys({keys::kUp});
  Then([&] { EXPECT_EQ(Screen(), before); });
  Keys({keys::kEsc, keys::kEsc});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
}

TEST_F(Transforms, OnlyTheTopBackRowUsesTheTopMarker) {
  // Cells just below the top back row use the normal marker; the top back row cannot.
  At(0, 9, 17);
  const int px = model::ProjectX(0, 10, 17) - 1;
  std::vector<std::uint8_t> plain;
  Then([&] { plain = ScreenOf(state.preMarkingSave); });
  Keys({keys::kEnter});
  Keys({keys::kUp});
  Then([&] {
    // The top variant's first row is drawn on pixel row 0.
    EXPECT_EQ(Pixel(px, 0), plain[static_cast<std::size_t>(px)] ^ kMarkerTopColour);
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  // The whole top back row marked.
  Repeat(keys::kRight, 17);
  Then([&] { EXPECT_TRUE(ShowsExactlyTheRange()); });
  Keys({keys::kEsc, keys::kEsc});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
}

TEST_F(Transforms, EscAtTheSecondCornerGoesBackToTheFirstAndEscAgainLeavesTheScreenAsBefore) {
  Put(5, 4, 5, 12, 90);
  At(5, 5, 5);
  ShowAsMainLoop();
  const auto before = Screen();
  Keys({keys::kEnter, keys::kRight, keys::kUp, keys::kEsc});
  Then([&] {
    // The first corner at the second corner's place, with no size readout.
    EXPECT_EQ(state.cursor.x, 6);
    EXPECT_EQ(state.cursor.y, 6);
    EXPECT_TRUE(InkIn(23, 37, 39).empty());
    state.range.anchor = state.cursor;  // the display of the single cell at the cursor
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  Keys({keys::kLeft, keys::kDown, keys::kEsc});
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF7); }));
  EXPECT_EQ(Screen(), before);
}

TEST_F(Transforms, LastRangeBeforeAnyCommandIsTheCellAtTheOrigin) {
  At(7, 7, 7);
  Then([&] {
    ExpectCorners({0, 0, 0}, {0, 0, 0});
    ExpectSizes(1, 1, 1);
    EXPECT_EQ(InkIn(24, 37, 39), std::vector<int>{kSizeRed});
    WithoutTheMenu();
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { ReuseLastRange(state, platform); }));
}

TEST_F(Transforms, LastRangeIsTheBoxOfTheLastCompletedCommand) {
  Put(3, 0, 6, 8, 37);
  Put(3, 1, 6, 8, 37);
  // Mark (2, 0, 5)..(4, 1, 9) and erase it.
  At(2, 0, 5);
  Keys({keys::kEnter, keys::kRight, keys::kRight, keys::kUp});
  Repeat(keys::kPgUp, 4);
  Keys({keys::kEnter, keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  ASSERT_TRUE(Run([&] { MarkRange(state, platform); }));
  EXPECT_FALSE(Cell(3, 0, 6).Occupied());
  EXPECT_TRUE(CountsMatchTheGrid(state.model));

  At(12, 3, 0);
  Then([&] {
    ExpectCorners({2, 0, 5}, {4, 1, 9});
    ExpectSizes(3, 2, 5);
    WithoutTheMenu();
    EXPECT_TRUE(ShowsExactlyTheRange());
  });
  // Leaving the menu keeps the last range.
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { ReuseLastRange(state, platform); }));
  EXPECT_EQ(state.range.lastCorner1.x, 2);
  EXPECT_EQ(state.range.lastCorner2.z, 9);
}

TEST_F(Transforms, HelpFromMarkingAndTheMenuUsesTheirPages) {
  At(3, 3, 3);
  ShowAsMainLoop();
  const auto before = Screen();
  Keys({keys::kF1, keys::kEsc});
  Then([&] { EXPECT_EQ(state.settings.helpPageNumber, 18); });
  Keys({keys::kEnter, keys::kF1, keys::kEsc, keys::kEnter, keys::kF1, keys::kEsc});
  Then([&] { EXPECT_EQ(state.settings.helpPageNumber, 19); });
  Keys({keys::kEsc});
  ASSERT_TRUE(Run([&] { MainLoopKey(keys::kF7); }));
  EXPECT_EQ(Screen(), before);
}

// The command reader gives Esc for as long as the middle button is held, so a middle click that
// leaves a menu or a range state must be over before anything reads the mouse again: otherwise
// one click would leave the state and, back in the main loop, open the main menu as well.
struct MiddleClickCase {
  const char* name;
  bool rotationMenu;                 // else MarkRange
  std::vector<std::string> before;   // keys that lead to the state the click leaves
  std::vector<std::string> after;    // keys that end what is left once the button is up
};

const MiddleClickCase kMiddleClickCases[] = {
    {"RotationMenu", true, {}, {}},
    {"FirstCorner", false, {}, {}},
    {"SecondCornerBackToTheFirst", false, {keys::kEnter, keys::kRight}, {keys::kEsc}},
    {"RangeMenu", false, {keys::kEnter, keys::kRight, keys::kEnter}, {}},
    {"CopyingARange", false, {keys::kEnter, keys::kEnter, keys::kEnter}, {}},
};

void PrintTo(const MiddleClickCase& c, std::ostream* os) { *os << c.name; }

class MiddleClick : public Transforms, public ::testing::WithParamInterface<MiddleClickCase> {};

TEST_P(MiddleClick, CountsOnceAndIsOverWhenTheButtonIsUp) {
  const MiddleClickCase& c = GetParam();
  WithMouse();
  At(4, 0, 4);
  for (const std::string& key : c.before) Keys({key});
  bool returned = false;
  Buttons(4);
  Then([&] { EXPECT_FALSE(returned); });  // left, but still waiting for the button
  Buttons(0);
  if (!c.after.empty()) Then([&] { EXPECT_FALSE(returned); });  // back in an earlier state
  for (const std::string& key : c.after) Keys({key});
  EXPECT_TRUE(Run([&] {
    if (c.rotationMenu) {
      RotationMenu(state, platform);
    } else {
      MarkRange(state, platform);
    }
    returned = true;
  }));
  EXPECT_TRUE(returned);
}

INSTANTIATE_TEST_SUITE_P(States, MiddleClick, ::testing::ValuesIn(kMiddleClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kubrant::transforms::testing
