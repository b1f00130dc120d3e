// The title sequence, one turn of the main loop, the main menu's order of tests, and a long run
// of random commands after each of which the model must still be consistent.

#include "kubrant/shell/main_loop.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/panels.h"
#include "kubrant/toolkit/input_reader.h"

namespace kubrant::editing::testing {
namespace {

using namespace toolkit;  // command codes

struct MainLoop : Editor {
  MainLoop() {
    // A few blocks, the cursor shown as the main loop shows it between commands.
    for (int x = 0; x < 18; x += 2) Put(x, 9, 1, 1 + x, 6 * x + 1);
    Put(3, 0, 0, 2183, 37);
    model::RedrawAll(state, platform);
    At(3, 0, 0);
    ShowAsMainLoop();
  }
  void Step(int command) {
    EXPECT_TRUE(Run([&] { shell::MainLoopStep(state, platform, command); }))
        << "command " << command << " kept waiting";
  }
  bool MenuShown() const { return Pixel(100, 100) == kMenuColour; }
};

TEST_F(MainLoop, EscThenEscLeavesTheScreenExactlyAsBefore) {
  const auto screen = platform.GetScreen();
  Then([this] { EXPECT_TRUE(MenuShown()); });
  Keys({keys::kEsc});
  Step(kCommandEsc);
  EXPECT_TRUE(platform.GetScreen().pixels == screen.pixels);
  EXPECT_EQ(platform.GetScreen().palette, screen.palette);
}

TEST_F(MainLoop, TheMenuOpensWithTheHighlightOnItsShapePickerRow) {
  Then([this] {
    EXPECT_EQ(Pixel(20, 35), kMenuColour ^ 15);  // row 5, columns 3..22, inverted
    EXPECT_EQ(Pixel(175, 39), kMenuColour ^ 15);
    EXPECT_EQ(Pixel(15, 35), kMenuColour);
    EXPECT_EQ(Pixel(20, 27), kMenuColour);
  });
  Keys({keys::kEsc});
  EXPECT_EQ(Menu(), 0);
}

TEST_F(MainLoop, EnterOnEachMenuRowStandsForItsCommand) {
  struct RowCase {
    int row;
    int command;
  };
  const std::vector<RowCase> rows = {
      {5, kCommandPicker},     {6, kCommandClear},
      {7, kCommandRedraw},     {9, kCommandRotation},
      {10, kCommandMarkRange}, {11, kCommandLastRange},
      {12, kCommandPrintMenu}, {13, kCommandFileMenu},
      {14, kCommandQuit},      {15, 0},
  };
  const auto screen = Pixels();
  for (const auto& c : rows) {
    SCOPED_TRACE(c.row);
    Repeat(keys::kDown, c.row - 5);
    Keys({keys::kEnter});
    EXPECT_EQ(Menu(), c.command);
    EXPECT_TRUE(Pixels() == screen);  // closed before the command starts
  }
  // Row 4 (help) keeps the menu open.
  Keys({keys::kUp, keys::kEnter});
  Then([this] {
    EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);
    EXPECT_EQ(state.settings.helpPageNumber, 1);
  });
  Keys({keys::kEsc});  // leaves help
  Then([this] { EXPECT_TRUE(MenuShown()); });
  Keys({keys::kEsc});
  state.settings.helpPageNumber = 5;
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(state.settings.helpPageNumber, 1);
}

TEST_F(MainLoop, DownThreeTimesAndEnterAdvancesTheBackgroundAndTheMenuStays) {
  const auto screen = Pixels();
  Keys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  Then([this] {
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(state.BackgroundColour, 8);
    EXPECT_EQ(platform.GetScreen().palette[0], 24);
  });
  Keys({keys::kF5});  // inside the menu loop as well
  Then([this] { EXPECT_EQ(state.BackgroundColour, 9); });
  Keys({keys::kEsc});
  EXPECT_EQ(Menu(), 0);
  EXPECT_TRUE(Pixels() == screen);
}

TEST_F(MainLoop, EachRowsKeyWorksInTheMenuToo) {
  struct KeyCase {
    std::string key;
    int command;
  };
  const std::vector<KeyCase> cases = {
      {keys::kF2, kCommandPicker},         {keys::kSpace, kCommandPicker},
      {keys::kF4, kCommandRedraw},         {keys::kEsc, 0},
      {keys::kF6, kCommandRotation},       {keys::kF7, kCommandMarkRange},
      {keys::kShiftF7, kCommandLastRange}, {keys::kF8, kCommandPrintMenu},
      {keys::kF9, kCommandFileMenu},       {keys::kF3, kCommandClear},
      {keys::kF10, kCommandQuit},
  };
  const auto screen = Pixels();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Keys that mean nothing here are passed over; the highlight row does not matter.
    Keys({keys::kDel, "a", keys::kDown, keys::kDown, c.key});
    EXPECT_EQ(Menu(), c.command);
    EXPECT_TRUE(Pixels() == screen);
  }
  state.settings.helpPageNumber = 7;
  Keys({keys::kF1, keys::kEsc, keys::kEsc});  // help, and back in the menu
  EXPECT_EQ(Menu(), 0);
  EXPECT_EQ(state.settings.helpPageNumber, 1);
  EXPECT_TRUE(Pixels() == screen);
}

TEST_F(MainLoop, TheMenuAndThePickerLeadToEachOther) {
  const auto screen = Pixels();
  const std::int16_t colour = state.currentBlock.colour;
  Keys({keys::kUp, keys::kLeft, keys::kEnter});  // the picker's menu button
  Then([this] { EXPECT_TRUE(MenuShown()); });
  Keys({keys::kEnter});  // row 5: the picker again
  Then([this] { EXPECT_EQ(Pixel(300, 50), kPickerColour); });
  Keys({keys::kEsc});
  Step(kCommandPicker);
  EXPECT_TRUE(Pixels() == screen);
  EXPECT_EQ(state.currentBlock.colour, colour);
}

TEST_F(MainLoop, AMiddleClickOpensTheMenuOnceAndAnotherClosesIt) {
  WithMouse();
  const auto screen = Pixels();
  Then([this] { EXPECT_TRUE(MenuShown()); });
  Buttons(4);  // still the click that opened it: the menu stays open
  Then([this] { EXPECT_TRUE(MenuShown()); });
  Buttons(0);
  Then([this] { EXPECT_TRUE(MenuShown()); });
  Buttons(4);  // a second click closes it, once it is over
  Then([this, &screen] { EXPECT_TRUE(Pixels() == screen); });
  Buttons(0);
  platform.GetMouse().buttons = 4;  // the click the main loop read as Esc
  EXPECT_EQ(Menu(), 0);
}

TEST_F(MainLoop, OneShowsTheFirstHelpPageAndComesBackToTheSameScreen) {
  const auto screen = platform.GetScreen();
  state.settings.helpPageNumber = 9;
  Then([this] { EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text); });
  Keys({keys::kEsc});
  Step(kCommandHelp);
  EXPECT_EQ(state.settings.helpPageNumber, 1);
  EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Graphics);
  EXPECT_TRUE(platform.GetScreen().pixels == screen.pixels);
  EXPECT_EQ(platform.GetScreen().palette, screen.palette);
}

TEST_F(MainLoop, TheEndKeyOnlyHidesAndShowsTheCursor) {
  const auto screen = Pixels();
  const model::Model before = state.model;
  Step(kCommandEnd);
  EXPECT_TRUE(Pixels() == screen);
  EXPECT_EQ(state.model.grid.blockCode, before.grid.blockCode);
}

TEST_F(MainLoop, CommandsRunWithTheCursorHiddenAndTheStatusFollows) {
  // Home from elsewhere, then one step right onto an empty cell: the cell-under-cursor window
  // and the coordinates follow; the cursor is drawn once at the new place.
  model::ToggleCursor(state, platform);
  At(9, 4, 12);
  ShowAsMainLoop();
  Step(kCommandHome);
  EXPECT_EQ(state.cursor.x, 0);
  Step(kCommandRight);
  Step(kCommandRight);
  Step(kCommandRight);
  EXPECT_EQ(state.cursor.x, 3);
  EXPECT_EQ(state.shownBlock.blockCode, 2183);
  // Taking the cursor away leaves the view exactly as a full redraw draws it.
  model::ToggleCursor(state, platform);
  const auto shown = Pixels();
  model::RedrawAll(state, platform);
  EXPECT_TRUE(Pixels() == shown);
}

TEST_F(Editor, TheTitleSequenceWaitsForTwoKeysFromTheKeyboardOnlyAndBuildsTheEditingScreen) {
  Editor& t = *this;
  t.platform.ClearScreen();
  t.state.BackgroundColour = 3;
  t.frontend.tones.clear();
  t.platform.GetKeyboard().Push("x");  // typed ahead: dropped
  const auto blank = t.Pixels();
  t.Then([&] {
    EXPECT_FALSE(t.Pixels() == blank);  // "Press any key" in block letters
    ASSERT_EQ(t.frontend.tones.size(), 3u);
    EXPECT_EQ(t.frontend.tones[0].hz, 1000);
    EXPECT_EQ(t.frontend.tones[1].hz, 2000);
    EXPECT_EQ(t.frontend.tones[2].hz, 3000);
    t.platform.GetMouse().present = true;
    t.platform.GetMouse().buttons = 1;  // the left button does not continue
  });
  t.Then([&] { EXPECT_EQ(t.state.BackgroundColour, 3); });
  t.Keys({"a"});
  t.Then([&] {
    EXPECT_EQ(t.state.BackgroundColour, 2);
    EXPECT_EQ(t.platform.GetScreen().palette[0], 2);
  });
  t.Keys({keys::kEnter});
  t.At(5, 5, 5);
  EXPECT_TRUE(t.Run([&] { shell::TitleSequence(t.state, t.platform); }));
  EXPECT_EQ(t.state.BackgroundColour, 7);
  EXPECT_EQ(t.platform.GetScreen().palette[0], 7);
  EXPECT_EQ(t.state.cursor.x, 0);
  EXPECT_EQ(t.state.cursor.y, 0);
  EXPECT_EQ(t.state.cursor.z, 0);
  // The editing screen with the cursor shown: hiding it gives the full redraw's picture.
  model::ToggleCursor(t.state, t.platform);
  const auto hidden = t.Pixels();
  model::RedrawAll(t.state, t.platform);
  EXPECT_TRUE(t.Pixels() == hidden);
}

// Random commands of the editor, each through one turn of the main loop; dialogs get a few
// random keys and then Esc. After every command the counters equal the grid, the cursor is in
// the grid and every value is one a command can make.
TEST_F(MainLoop, LongRandomSessionsKeepTheModelConsistent) {
  std::mt19937 random(20261220);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::vector<int> plain = {kCommandUp,
                                  kCommandDown,
                                  kCommandLeft,
                                  kCommandRight,
                                  kCommandPgUp,
                                  kCommandPgDn,
                                  kCommandHome,
                                  kCommandEnter,
                                  kCommandEnter,
                                  kCommandEnter,
                                  kCommandErase,
                                  kCommandErase,
                                  kCommandPickUp,
                                  kCommandSwapCellShape,
                                  kCommandSwapCurrentShape,
                                  kCommandCycleArrangement,
                                  kCommandBackground,
                                  kCommandEnd,
                                  kCommandRedraw};
  const std::vector<std::string> moves = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight,
                                          keys::kEnter};
  // A random key for the picker, never Enter on its menu button (the menu is tested apart).
  auto pickerKey = [&](platform::Keyboard& kb, platform::Mouse&) {
    std::string key = moves[static_cast<std::size_t>(pick(5))];
    const auto& at = state.pickerPosition;
    if (key == keys::kEnter && (at.row == 2 || at.row == 3) && at.column == 0) key = keys::kRight;
    kb.Push(key);
  };
  for (int i = 0; i < 3000; ++i) {
    int command = 0;
    const int kind = pick(20);
    if (kind < 12) {
      command = plain[static_cast<std::size_t>(pick(static_cast<int>(plain.size())))];
    } else if (kind < 15) {
      command = kCommandFirstGlyph + pick(kCommandLastGlyph - kCommandFirstGlyph + 1);
    } else if (kind < 17) {
      command = pick(2) ? kCommandPicker : kCommandSpace;
      for (int k = pick(12); k > 0; --k) frontend.steps.push_back(pickerKey);
      Keys({keys::kEsc});
    } else if (kind < 19) {
      command = pick(2) ? kCommandRecolourCell : kCommandRecolourCurrent;
      for (int k = pick(10); k > 0; --k) Keys({moves[static_cast<std::size_t>(pick(5))]});
      Keys({keys::kEsc});
    } else {
      command = kCommandEsc;
      for (int k = pick(6); k > 0; --k) Keys({pick(2) ? keys::kUp : keys::kDown});
      Keys({keys::kEsc});
    }
    bool ranOut = false;
    try {
      shell::MainLoopStep(state, platform, command);
    } catch (const InputRanOut&) {
      ranOut = true;
    }
    ASSERT_FALSE(ranOut) << "command " << command << " at step " << i << " kept waiting";
    frontend.steps.clear();  // what a dialog that ended early left unread

    ASSERT_TRUE(CountsMatchTheGrid(state.model)) << "after command " << command << " at " << i;
    ASSERT_TRUE(model::InGrid(state.cursor.x, state.cursor.y, state.cursor.z));
    ASSERT_GE(state.currentBlock.shape, 1);
    ASSERT_LE(state.currentBlock.shape, model::kShapeCount);
    ASSERT_TRUE(model::IsKnownColour(state.currentBlock.colour));
    ASSERT_GE(state.currentGroup, 1);
    ASSERT_LE(state.currentGroup, model::kGroupCount);
    for (std::size_t c = 0; c < state.model.grid.blockCode.size(); ++c) {
      const int code = state.model.grid.blockCode[c];
      ASSERT_TRUE(model::IsKnownCode(code)) << "cell " << c;
      if (code == 0) {
        ASSERT_EQ(state.model.grid.blockColour[c], 0) << "cell " << c;
      }
    }
  }
  // The session did edit: blocks were placed, typed and erased along the way.
  int occupied = 0;
  for (const auto code : state.model.grid.blockCode) occupied += code != 0;
  EXPECT_GT(occupied, 0);
}

}  // namespace
}  // namespace kubrant::editing::testing
