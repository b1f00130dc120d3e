// The shape picker and the colour dialog: navigation, what each place chooses, the colours the
// groups remember, and that both give the screen back exactly as they found it.

#include "kubrant/model/picker.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "editor_fixture.h"
#include "kubrant/model/block_drawing.h"
#include "kubrant/model/pictures.h"

namespace kubrant::editing::testing {
namespace {

using model::PickerEnd;

struct Place {
  int row;
  int column;
  bool operator==(const Place&) const = default;
};

struct Picker : Editor {
  Picker() {
    // Some blocks under the picker's area, so a wrong restore shows.
    for (int x = 0; x < 18; x += 3) Put(x, 10, 0, 1, 6 * (x % 24) + 1);
    model::RedrawAll(state, platform);
  }
  PickerEnd Open() {
    PickerEnd end = PickerEnd::Cancelled;
    EXPECT_TRUE(Run([&] { end = model::ShapePicker(state, platform); }))
        << "the picker kept waiting";
    return end;
  }
  Place Position() const { return {state.pickerPosition.row, state.pickerPosition.column}; }
  void ExpectPlace(Place expected) {
    Then([this, expected] { EXPECT_EQ(Position(), expected); });
  }
  void ExpectColour(int colour) {
    Then([this, colour] { EXPECT_EQ(state.currentBlock.colour, colour); });
  }
  std::vector<std::uint8_t> TopRows(int bottom) const {
    return {Pixels().begin(), Pixels().begin() + 320 * (bottom + 1)};
  }
};

TEST_F(Picker, OpeningTakesTheGroupsColourAndCancellingRestoresTheCurrentOne) {
  state.GroupColour[1] = 50;
  const auto before = Pixels();
  ExpectColour(50);
  Then([this] { EXPECT_EQ(Pixel(200, 50), kPickerColour); });  // the picker is up
  Keys({keys::kEsc});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
  EXPECT_EQ(state.currentBlock.colour, 37);
  EXPECT_EQ(state.currentBlock.shape, 1);
  EXPECT_TRUE(Pixels() == before);
  // Space cancels as well.
  Keys({keys::kSpace});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
  EXPECT_TRUE(Pixels() == before);
}

TEST_F(Picker, ColourThirteenIsSeventyThreeAndTheArrangementButtonCyclesItsSix) {
  Keys({keys::kUp, keys::kEnter});  // row 3, column 1: colour number 13
  ExpectColour(73);
  Keys({keys::kDown, keys::kLeft});  // the arrangement button
  for (const int colour : {74, 75, 76, 77, 78, 73}) {
    Keys({keys::kEnter});
    ExpectColour(colour);
  }
  Keys({keys::kRight, keys::kRight, keys::kEnter});  // shape 2 of group 1
  EXPECT_EQ(Open(), PickerEnd::Chosen);
  EXPECT_EQ(state.currentBlock.shape, 2);
  EXPECT_EQ(state.currentBlock.colour, 73);
  EXPECT_EQ(state.GroupColour[1], 73);
  // The sample row was redrawn in colour 73 (colour number 13: faces 10, 9, 15): the choice's
  // copy of the screen keeps it.
  const auto& picture = state.pictures[model::Picture::ShapePicker];
  EXPECT_EQ(picture.Width(), 320);
  EXPECT_EQ(picture.Height(), 104);
}

TEST_F(Picker, EachGroupRemembersTheColourItsLastShapeWasChosenIn) {
  Keys({keys::kUp, keys::kUp, keys::kUp, keys::kRight, keys::kRight, keys::kEnter});  // group 3
  ExpectColour(37);
  Keys({keys::kDown, keys::kDown, keys::kLeft, keys::kLeft, keys::kEnter});  // colour 13
  Keys({keys::kDown, keys::kEnter});                                         // shape 1 of group 3
  EXPECT_EQ(Open(), PickerEnd::Chosen);
  EXPECT_EQ(state.currentGroup, 3);
  EXPECT_EQ(state.currentBlock.shape, 41);
  EXPECT_EQ(state.GroupColour[3], 73);
  EXPECT_EQ(state.GroupColour[1], 37);

  // Group 1 gives 37 back, group 3 its 73; a cancel then restores group and colour.
  Keys({keys::kUp, keys::kUp, keys::kUp, keys::kEnter});
  Then([this] { EXPECT_EQ(state.currentGroup, 1); });
  ExpectColour(37);
  Keys({keys::kRight, keys::kRight, keys::kEnter});
  ExpectColour(73);
  Keys({keys::kEsc});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
  EXPECT_EQ(state.currentGroup, 3);
  EXPECT_EQ(state.currentBlock.colour, 73);
  EXPECT_EQ(Position(), (Place{4, 1}));
}

TEST_F(Picker, TheHighlightMovesBetweenRowsAsTheLayoutSays) {
  Keys({keys::kUp, keys::kUp, keys::kUp});
  ExpectPlace({1, 1});
  Keys({keys::kUp});
  ExpectPlace({1, 1});  // row 1 stays
  Repeat(keys::kRight, 11);
  ExpectPlace({1, 11});  // the next-page button is the last place
  Keys({keys::kDown});
  ExpectPlace({2, 11});  // colour number 11
  Then([this] {
    // Its swatch box is outlined in colour 1, the next-page box no more.
    EXPECT_EQ(Pixel(23 * 10 + 39, 39), 1);
    EXPECT_EQ(Pixel(274, 12), 7);
  });
  Keys({keys::kRight, keys::kRight});
  ExpectPlace({2, 12});
  Keys({keys::kUp});
  ExpectPlace({1, 11});
  Keys({keys::kLeft});
  ExpectPlace({1, 10});
  Repeat(keys::kLeft, 10);
  ExpectPlace({1, 0});  // the cancel button
  Keys({keys::kDown});
  ExpectPlace({2, 0});
  Keys({keys::kDown});
  ExpectPlace({4, 0});  // rows 2 and 3 share the menu button
  Keys({keys::kUp});
  ExpectPlace({3, 0});
  Keys({keys::kUp});
  ExpectPlace({1, 0});
  Keys({keys::kEsc});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
  EXPECT_EQ(Position(), (Place{4, 1}));  // a cancel puts the highlight back on the shape row
}

TEST_F(Picker, DownIntoTheShapeRowStopsAtTheGroupsLastShape) {
  state.currentGroup = 3;  // five shapes
  Keys({keys::kUp});
  Repeat(keys::kRight, 8);
  ExpectPlace({3, 9});
  Keys({keys::kDown});
  ExpectPlace({4, 5});
  Keys({keys::kRight});
  ExpectPlace({4, 5});
  Keys({keys::kEnter});
  EXPECT_EQ(Open(), PickerEnd::Chosen);
  EXPECT_EQ(state.currentBlock.shape, 45);
}

TEST_F(Picker, TheNextPageButtonGoesRoundFourPagesAndLeavesTheGroupAlone) {
  std::vector<std::uint8_t> icons;
  auto iconArea = [this] {
    std::vector<std::uint8_t> area;
    for (int y = 10; y <= 28; ++y)
      for (int x = 39; x <= 265; ++x) area.push_back(Pixel(x, y));
    return area;
  };
  Then([&] { icons = iconArea(); });
  Keys({keys::kUp, keys::kUp, keys::kUp});
  Repeat(keys::kRight, 10);
  for (const int page : {1, 2, 3, 0}) {
    Keys({keys::kEnter});
    Then([this, page] {
      EXPECT_EQ(state.pickerPosition.page, page);
      EXPECT_EQ(state.currentGroup, 1);
    });
  }
  Then([&] { EXPECT_EQ(iconArea(), icons); });  // page 0's icons as the picture had them
  // On page 1, column 2 is group 12.
  Keys({keys::kEnter, keys::kLeft, keys::kLeft, keys::kLeft, keys::kLeft, keys::kLeft, keys::kLeft,
        keys::kLeft, keys::kLeft, keys::kLeft, keys::kEnter});
  Then([this] { EXPECT_EQ(state.currentGroup, 12); });
  Keys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  EXPECT_EQ(Open(), PickerEnd::Chosen);
  EXPECT_EQ(state.currentBlock.shape, 100 + 12 + 2);
  EXPECT_EQ(state.pickerPosition.page, 1);
}

TEST_F(Picker, ReopensLookingAsItWasWhenTheShapeWasChosen) {
  std::vector<std::uint8_t> atChoice;
  Keys({keys::kUp, keys::kUp, keys::kRight, keys::kRight, keys::kRight, keys::kEnter});
  Keys({keys::kDown, keys::kDown});
  Then([&] { atChoice = TopRows(103); });
  Keys({keys::kEnter});
  EXPECT_EQ(Open(), PickerEnd::Chosen);
  EXPECT_EQ(state.currentBlock.shape, 4);
  EXPECT_EQ(state.currentBlock.colour, model::FirstColour(4));

  Then([&] { EXPECT_EQ(TopRows(103), atChoice); });
  Keys({keys::kEsc});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
  // A cancelled session leaves the picture as the last choice made it.
  Keys({keys::kLeft, keys::kUp, keys::kEnter, keys::kEsc});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
  Then([&] { EXPECT_EQ(TopRows(103), atChoice); });
  Keys({keys::kEsc});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
}

TEST_F(Picker, TheMenuButtonCancelsAndAsksForTheMainMenu) {
  const auto before = Pixels();
  state.GroupColour[1] = 62;
  Keys({keys::kUp, keys::kRight, keys::kEnter});   // a colour first
  Keys({keys::kLeft, keys::kLeft, keys::kEnter});  // then the menu button
  EXPECT_EQ(Open(), PickerEnd::MainMenu);
  EXPECT_EQ(state.currentBlock.colour, 37);
  EXPECT_TRUE(Pixels() == before);
}

TEST_F(Picker, FiveCyclesTheBackgroundAndOneShowsThePickersHelpPage) {
  const auto screen = Pixels();
  Keys({keys::kF5, keys::kF5, keys::kF1});
  Then([this] {
    EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);
    EXPECT_EQ(state.settings.helpPageNumber, 10);
  });
  Keys({keys::kEsc});  // leaves help: the picker is back as it was
  Then([this] { EXPECT_EQ(Pixel(200, 50), kPickerColour); });
  Keys({keys::kEsc});
  EXPECT_EQ(Open(), PickerEnd::Cancelled);
  EXPECT_TRUE(Pixels() == screen);
  EXPECT_EQ(state.BackgroundColour, 9);
  EXPECT_EQ(platform.GetScreen().palette[0], 25);
  EXPECT_EQ(state.settings.helpPageNumber, 10);
}

TEST_F(Picker, AMiddleClickCancelsOnceAndIsOverWhenTheButtonIsUp) {
  WithMouse();
  bool returned = false;
  Buttons(4);
  Then([&] { EXPECT_FALSE(returned); });  // cancelled, but still waiting for the button
  Buttons(0);
  EXPECT_TRUE(Run([&] {
    EXPECT_EQ(model::ShapePicker(state, platform), PickerEnd::Cancelled);
    returned = true;
  }));
  EXPECT_TRUE(returned);
}

// The colour dialog.

struct Dialog : Editor {
  model::ColourChoice Open(int start, int sample = 1) {
    model::ColourChoice choice;
    EXPECT_TRUE(Run([&] { choice = model::ColourDialog(state, platform, "TITLE", sample, start); }))
        << "the dialog kept waiting";
    return choice;
  }
  // Which box is outlined in colour 1 (its top-left corner), as (row, column).
  Place Highlighted() const {
    std::vector<Place> found;
    auto box = [](int row, int column) -> std::array<int, 2> {
      if (column == 0) {
        static constexpr std::array<std::array<int, 2>, 3> buttons{{{11, 5}, {8, 22}, {10, 48}}};
        return buttons[static_cast<std::size_t>(row)];
      }
      return {23 * column + 16, row == 1 ? 34 : 49};
    };
    for (int row = 0; row <= 2; ++row)
      for (int column = 0; column <= 12; ++column) {
        if (row == 0 && column > 0) continue;
        const auto [x, y] = box(row, column);
        if (Pixel(x, y) == 1) found.push_back({row, column});
      }
    return found.size() == 1 ? found[0] : Place{-1, -1};
  }
  void ExpectHighlight(Place expected) {
    Then([this, expected] { EXPECT_EQ(Highlighted(), expected); });
  }
};

TEST_F(Dialog, TheHighlightStartsOnTheStartColoursSwatch) {
  const std::vector<std::pair<int, Place>> cases = {
      {44, {1, 8}}, {139, {2, 12}}, {1, {1, 1}},   {72, {1, 12}},
      {73, {2, 1}}, {0, {1, 1}},    {200, {1, 1}}, {-5, {1, 1}},  // no colour number: number 1
  };
  for (const auto& [start, place] : cases) {
    SCOPED_TRACE(start);
    ExpectHighlight(place);
    Keys({keys::kEsc});
    const auto choice = Open(start);
    EXPECT_FALSE(choice.accepted);
  }
}

TEST_F(Dialog, MovesChoosesAndAccepts) {
  ExpectHighlight({1, 7});
  Keys({keys::kUp});
  ExpectHighlight({1, 7});  // only column 0 leads up to the cancel button
  Keys({keys::kDown, keys::kDown});
  ExpectHighlight({2, 7});
  Repeat(keys::kRight, 6);
  ExpectHighlight({2, 12});
  Keys({keys::kEnter});  // colour number 24
  Repeat(keys::kLeft, 12);
  ExpectHighlight({2, 0});
  Keys({keys::kUp, keys::kEnter, keys::kEnter});  // the arrangement button twice
  Keys({keys::kUp});
  ExpectHighlight({0, 0});
  Keys({keys::kRight});
  ExpectHighlight({0, 0});  // nothing to the right of the cancel button
  Keys({keys::kDown, keys::kDown, keys::kEnter});
  const auto choice = Open(37);
  EXPECT_TRUE(choice.accepted);
  EXPECT_EQ(choice.colour, model::FirstColour(24) + 2);
}

TEST_F(Dialog, CancellingByEscOrTheCancelButtonGivesTheScreenBack) {
  Put(2, 10, 1, 1, 37);
  model::RedrawAll(state, platform);
  const auto before = Pixels();
  Then([this] { EXPECT_EQ(Pixel(300, 60), kDialogColour); });
  Keys({keys::kRight, keys::kEnter, keys::kEsc});
  auto choice = Open(37);
  EXPECT_FALSE(choice.accepted);
  EXPECT_TRUE(Pixels() == before);

  Keys({keys::kRight, keys::kEnter});
  Repeat(keys::kLeft, 8);
  Keys({keys::kUp, keys::kEnter});
  choice = Open(37);
  EXPECT_FALSE(choice.accepted);
  EXPECT_EQ(choice.colour, 37);
  EXPECT_TRUE(Pixels() == before);
}

TEST_F(Dialog, ShowsItsTitleAndTheSampleInTheChosenColour) {
  Then([this] {
    // The title's strip at row 3, column 12 is grey with blue letters.
    bool blue = false;
    for (int x = 88; x < 88 + 8 * 5; ++x)
      for (int y = 16; y < 24; ++y) blue = blue || Pixel(x, y) == 1;
    EXPECT_TRUE(blue);
    EXPECT_EQ(Pixel(50 + 5, 25), 1);  // sample bottom edge: colour 37's X face
  });
  Keys({keys::kRight, keys::kEnter});
  Then([this] { EXPECT_EQ(Pixel(50 + 5, 25), 3); });  // colour 43: X face 3
  Keys({keys::kF5, keys::kF1});
  Then([this] {
    EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);
    EXPECT_EQ(state.settings.helpPageNumber, 15);
  });
  Keys({keys::kEsc, keys::kEsc});  // help, then the dialog
  Open(37);
  EXPECT_EQ(state.BackgroundColour, 8);
}

TEST_F(Dialog, TwoButtonsCancelAndTheDialogWaitsForThemToGoUp) {
  WithMouse();
  bool returned = false;
  Buttons(3);
  Then([&] { EXPECT_FALSE(returned); });
  Buttons(2);  // the right button alone gives nothing, and does not keep the dialog waiting
  model::ColourChoice choice{true, 0};
  EXPECT_TRUE(Run([&] {
    choice = model::ColourDialog(state, platform, "TITLE", 1, 37);
    returned = true;
  }));
  EXPECT_FALSE(choice.accepted);
}

}  // namespace
}  // namespace kubrant::editing::testing
