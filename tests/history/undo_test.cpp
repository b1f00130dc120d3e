// Undo and redo in the editor with the shipped data: every command that changes the model is one
// step, undo gives back the model file a save would have written before it and redo the one
// after it, with the counters exact, the 3D cursor on the first changed cell and the picture as
// a full redraw shows it.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "kubrant/toolkit/platform/script.h"
#include "tests/history/undo_fixture.h"

namespace kubrant::history::testing {
namespace {

// Key texts for key names as a script writes them, "Enter Right F6"; "Left*8" repeats one.
std::vector<std::string> KeysOf(const std::string& names) {
  std::vector<std::string> keys;
  std::istringstream words(names);
  for (std::string word; words >> word;) {
    int times = 1;
    if (const auto star = word.find('*'); star != std::string::npos) {
      times = std::stoi(word.substr(star + 1));
      word.resize(star);
    }
    const auto key = platform::KeyTextForName(word);
    EXPECT_TRUE(key) << word;
    for (int i = 0; key && i < times; ++i) keys.push_back(*key);
  }
  return keys;
}

// Three blocks, (0, 0, 0), (1, 0, 0) and (1, 0, 1), and the cursor back at (0, 0, 0).
const std::string kBlocks = "Enter Right Enter PgUp Enter Home ";
// The range (0, 0, 0)..(1, 0, 1) marked over them, its menu open on COPY RANGE.
const std::string kRange = "F7 Enter Right PgUp Enter ";
// The colour dialog's next colour chosen and accepted.
const std::string kNextColour = "Right Enter Down Left*8 Enter";

struct CommandCase {
  const char* name;
  std::string setup;
  std::string command;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class UndoCommand : public UndoEditor, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(UndoCommand, UndoGivesBackTheModelBeforeAndRedoTheModelAfter) {
  SKIP_WITHOUT_DATA_FILES();
  Type(KeysOf(GetParam().setup));
  const std::string before = Saved();
  const model::ModelGrid gridBefore = state->model.grid;
  const std::size_t steps = state->history.UndoSteps();

  Type(KeysOf(GetParam().command));
  const std::string after = Saved();
  ASSERT_NE(after, before) << "the command changed nothing";
  EXPECT_EQ(state->history.UndoSteps(), steps + 1) << "one step for the command";
  const std::array<int, 3> first = FirstDifference(gridBefore, state->model.grid);

  Type({kAltZ});
  EXPECT_EQ(Saved(), before);
  EXPECT_TRUE(CountsMatchTheGrid(state->model));
  EXPECT_EQ(Cursor(), first);
  EXPECT_TRUE(ShowsAFullRedraw());

  Type({kShiftF11});
  EXPECT_EQ(Saved(), after);
  EXPECT_TRUE(CountsMatchTheGrid(state->model));
  EXPECT_EQ(Cursor(), first);
  EXPECT_TRUE(ShowsAFullRedraw());

  // The other keys of each.
  Type({kF11});
  EXPECT_EQ(Saved(), before);
  Type({kAltY});
  EXPECT_EQ(Saved(), after);
  EXPECT_EQ(ErrorSounds(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UndoCommand,
    ::testing::Values(
        CommandCase{"PlaceOnAnEmptyCell", kBlocks + "Right Right", "Enter"},
        CommandCase{"PlaceOverAnotherBlock", kBlocks + "Alt-F6", "Enter"},
        CommandCase{"TypeAGlyph", kBlocks, "G"}, CommandCase{"EraseWithDel", kBlocks, "Del"},
        CommandCase{"EraseWithShiftF3", kBlocks + "Right", "Shift-F3"},
        CommandCase{"RecolourTheBlockAtTheCursor", kBlocks, "Shift-F5 " + kNextColour},
        CommandCase{"NextArrangement", kBlocks, "Ctrl-F5"},
        CommandCase{"SwapForTheAlternateShape", kBlocks, "Shift-F6"},
        CommandCase{"RotateTheModelLeft", kBlocks, "F6 Enter"},
        CommandCase{"RotateTheModelRight", kBlocks, "F6 Down Enter"},
        CommandCase{"TurnTheModelHalfWay", kBlocks, "F6 Down Down Enter"},
        CommandCase{"FlipTheModelLeftRight", kBlocks, "F6 Down*3 Enter"},
        CommandCase{"FlipTheModelTopBottom", kBlocks + "Up Enter", "F6 Down*5 Enter"},
        CommandCase{"RotateFromTheMainMenu", kBlocks, "Esc Down*4 Enter Enter"},
        CommandCase{"ClearTheModel", kBlocks, "F3 y"},
        CommandCase{"ClearFromTheMainMenu", kBlocks, "Esc Down Enter Y"},
        CommandCase{"CopyARange", kBlocks, kRange + "Enter Right*3 Enter"},
        CommandCase{"MoveARange", kBlocks, kRange + "Down Enter Right PgUp Enter"},
        CommandCase{"FillARange", kBlocks, kRange + "Down*2 Enter"},
        CommandCase{"EraseARange", kBlocks, kRange + "Down*3 Enter"},
        CommandCase{"RotateARange", kBlocks, kRange + "Down*4 Enter Enter"},
        CommandCase{"FlipARange", kBlocks, kRange + "Down*5 Enter Enter"},
        CommandCase{"ExtrudeARange", kBlocks, kRange + "Down*6 Enter Enter Up Up Enter"},
        CommandCase{"RecolourARange", kBlocks, kRange + "Down*7 Enter " + kNextColour},
        CommandCase{"TheLastRangeAgain", kBlocks + kRange + "Down*3 Enter Home Enter",
                    "Shift-F7 Down*2 Enter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoEditor, EachTypedCharacterIsAStepOfItsOwn) {
  SKIP_WITHOUT_DATA_FILES();
  Type(KeysOf("Right Right"));
  Type(KeysOf("H I"));
  EXPECT_EQ(state->history.UndoSteps(), 2u);
  Type({kAltZ});
  EXPECT_EQ(model::CellAt(state->model, 2, 0, 0).blockCode, 1000 + 'H' + 118);
  EXPECT_FALSE(model::CellAt(state->model, 3, 0, 0).Occupied());
  EXPECT_EQ(Cursor(), (std::array<int, 3>{3, 0, 0}));
  Type({kAltZ});
  EXPECT_FALSE(model::CellAt(state->model, 2, 0, 0).Occupied());
  EXPECT_EQ(Cursor(), (std::array<int, 3>{2, 0, 0}));
}

TEST_F(UndoEditor, CommandsThatChangeNoCellAreNoSteps) {
  SKIP_WITHOUT_DATA_FILES();
  Type(KeysOf(kBlocks + "Right"));
  const std::string blocks = Saved();
  Type(KeysOf("Right Enter"));  // (2, 0, 0)
  ASSERT_EQ(state->history.UndoSteps(), 4u);
  const int background = state->BackgroundColour;
  Type(KeysOf(
      // Moves, the redraw, the next background colour, the same block placed again.
      "Up Down Left Right PgUp PgDn F4 F5 F5 Enter "
      // Picking up and changing the current block, a refused erase.
      "Shift-F2 Alt-F6 Alt-F6 Up Del Down "
      // A range moved and put back with Esc, a range menu left, a cancelled colour dialog.
      "Home F7 Enter Right Enter Down Enter Right Esc "
      "F7 Enter Right Enter Esc Shift-F5 Right Enter Esc "
      // The rotation menu and the clear-model question left, a save (which keeps the history).
      "F6 Esc F3 n F9 Down Enter Del*8 T E S T Enter Esc"));
  EXPECT_EQ(state->history.UndoSteps(), 4u);
  EXPECT_EQ(support::ReadHostFile(folder.Path() / "TEST.KBR").size(), 8u + 4 * 6);
  EXPECT_EQ(ErrorSounds(), 1u) << "the refused erase";

  // Undo takes back the last real change; the background stays as F5 left it.
  Type({kAltZ});
  EXPECT_EQ(state->BackgroundColour, (background + 2) % 16);
  EXPECT_EQ(Saved().substr(4), blocks.substr(4));
}

TEST_F(UndoEditor, NothingToUndoOrRedoPlaysTheErrorSoundAndChangesNothing) {
  SKIP_WITHOUT_DATA_FILES();
  Type(KeysOf("Right Up PgUp"));
  const std::vector<std::uint8_t> screen = Screen();
  const std::string model = Saved();
  std::size_t sounds = 0;
  for (const std::string& key : {kAltZ, kF11, kAltY, kShiftF11}) {
    Type({key});
    EXPECT_EQ(ErrorSounds(), ++sounds);
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(Saved(), model);
    EXPECT_EQ(Cursor(), (std::array<int, 3>{1, 1, 1}));
  }
  // Undone as far as it goes, then one more.
  Type(KeysOf("Enter Right Enter"));
  Type({kAltZ, kAltZ});
  const std::vector<std::uint8_t> undone = Screen();
  Type({kAltZ});
  EXPECT_EQ(ErrorSounds(), ++sounds);
  EXPECT_EQ(Screen(), undone);
  Type({kAltY, kAltY, kAltY});
  EXPECT_EQ(ErrorSounds(), ++sounds);
}

TEST_F(UndoEditor, ANewChangeAfterUndoingDropsWhatCouldHaveBeenRedone) {
  SKIP_WITHOUT_DATA_FILES();
  Type(KeysOf("Enter Right Enter Right Enter"));
  Type({kAltZ, kAltZ});
  EXPECT_EQ(state->history.RedoSteps(), 2u);
  Type(KeysOf("Up Enter"));
  EXPECT_EQ(state->history.RedoSteps(), 0u);
  Type({kAltY});
  EXPECT_EQ(ErrorSounds(), 1u);
  // The block just placed, then the first one: nothing is left.
  Type({kAltZ, kAltZ});
  EXPECT_EQ(state->history.UndoSteps(), 0u);
  EXPECT_EQ(Saved().size(), 8u);
}

TEST_F(UndoEditor, ALoadIsOneStepWithTheBackgroundAndTheNameOfTheModelBefore) {
  SKIP_WITHOUT_DATA_FILES();
  // A model of one block at (5, 0, 3), background 12, carried byte 0x42.
  folder.Write("TOWER.KBR", std::string("\x02\x00\x42\x0c\x00\x00\x00\x00"
                                        "\x05\x00\x03\x00\x02\x25",
                                        14));
  Type(KeysOf(kBlocks + "F5"));
  const std::string before = Saved();
  const int background = state->BackgroundColour;
  Type(KeysOf("F9 Enter Enter"));
  ASSERT_EQ(state->settings.currentModelName, "TOWER");
  ASSERT_EQ(state->BackgroundColour, 12);
  const std::string loaded = Saved();
  EXPECT_EQ(state->history.UndoSteps(), 4u);

  Type({kAltZ});
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(state->BackgroundColour, background);
  EXPECT_EQ(platform.GetScreen().palette[0], background < 8 ? background : 16 + background);
  EXPECT_EQ(state->settings.currentModelName, "NONAME");
  EXPECT_EQ(Cursor(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(ShowsAFullRedraw());

  Type({kAltY});
  EXPECT_EQ(Saved(), loaded);
  EXPECT_EQ(platform.GetScreen().palette[0], 16 + 12);
  EXPECT_EQ(state->settings.currentModelName, "TOWER");
  EXPECT_TRUE(ShowsAFullRedraw());
}

TEST_F(UndoEditor, TheKeysDoNothingOutsideTheMainLoop) {
  SKIP_WITHOUT_DATA_FILES();
  Type(KeysOf("Enter"));
  // The main menu, the rotation menu and the range menu each stay open until their Esc.
  Type({"\x1b", kAltZ, kF11, "\x1b"});
  Type({support::keys::kF6, kAltZ, kShiftF11, "\x1b"});
  std::vector<std::string> range = KeysOf("F7 Enter Enter");
  range.insert(range.end(), {kAltZ, kF11, "\x1b"});
  Type(range);
  EXPECT_TRUE(model::CellAt(state->model, 0, 0, 0).Occupied());
  EXPECT_EQ(state->history.UndoSteps(), 1u);
  EXPECT_EQ(ErrorSounds(), 0u);
}

}  // namespace
}  // namespace kubrant::history::testing
