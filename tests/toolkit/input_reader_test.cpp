// The command reader: every key of the key table, the keys it ignores, and the mouse's buttons
// and motion with their overrides, the left-button release wait and the per-call motion sums.

#include "kubrant/toolkit/input_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace kubrant::toolkit::testing {
namespace {

using platform::ExtendedKey;

struct KeyCase {
  const char* name;
  std::string keyText;
  int code;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public Toolkit, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, KeyGivesItsCode) {
  Keys({GetParam().keyText});
  EXPECT_EQ(ReadCommand(state, platform), GetParam().code);
  EXPECT_EQ(state.commandCode, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        KeyCase{"Up", ExtendedKey(72), 1}, KeyCase{"Down", ExtendedKey(80), 2},
        KeyCase{"Left", ExtendedKey(75), 3}, KeyCase{"Right", ExtendedKey(77), 4},
        KeyCase{"PgUp", ExtendedKey(73), 5}, KeyCase{"PgDn", ExtendedKey(81), 6},
        KeyCase{"Enter", "\r", 7}, KeyCase{"F4", ExtendedKey(62), 8},
        KeyCase{"F3", ExtendedKey(61), 9}, KeyCase{"Del", ExtendedKey(83), 10},
        KeyCase{"ShiftF3", ExtendedKey(86), 10}, KeyCase{"F6", ExtendedKey(64), 11},
        KeyCase{"F9", ExtendedKey(67), 12}, KeyCase{"F5", ExtendedKey(63), 14},
        KeyCase{"F8", ExtendedKey(66), 15}, KeyCase{"F2", ExtendedKey(60), 16},
        KeyCase{"F7", ExtendedKey(65), 17}, KeyCase{"F10", ExtendedKey(68), 18},
        KeyCase{"ShiftF2", ExtendedKey(85), 19}, KeyCase{"Esc", "\x1b", 20},
        KeyCase{"ShiftF5", ExtendedKey(88), 21}, KeyCase{"ShiftF6", ExtendedKey(89), 22},
        KeyCase{"ShiftF7", ExtendedKey(90), 23}, KeyCase{"Home", ExtendedKey(71), 24},
        KeyCase{"AltF5", ExtendedKey(108), 25}, KeyCase{"AltF6", ExtendedKey(109), 26},
        KeyCase{"End", ExtendedKey(79), 27}, KeyCase{"Space", " ", 32},
        KeyCase{"CtrlF5", ExtendedKey(98), 33}, KeyCase{"F1", ExtendedKey(59), 99},
        KeyCase{"Exclamation", "!", 151}, KeyCase{"LetterA", "A", 183},
        KeyCase{"SmallA", "a", 215}, KeyCase{"Tilde", "~", 244},
        // ";" is the same byte as F1's scan code: only the zero byte makes it F1.
        KeyCase{"Semicolon", ";", 177}, KeyCase{"CtrlA", "\x01", 245},
        KeyCase{"Backspace", "\b", 252}, KeyCase{"Tab", "\t", 253},
        KeyCase{"CtrlZ", "\x1a", 270}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Toolkit, KeysOutsideTheTableAreSkipped) {
  // Insert, F11, F12, Alt-A, character 127, a character above 126, a bare zero byte.
  Keys({ExtendedKey(82), ExtendedKey(133), ExtendedKey(134), ExtendedKey(30), "\x7f", "\xe9",
        std::string(1, '\0'), "A"});
  EXPECT_EQ(ReadCommand(state, platform), 183);
  EXPECT_TRUE(platform.GetKeyboard().Empty());
}

TEST_F(Toolkit, UndoRedoAndExportKeysGiveCommandsInTheMainLoopOnly) {
  // Alt-Z, F11, Alt-Y, Shift-F11, Alt-E.
  const std::vector<std::string> keys = {ExtendedKey(44), ExtendedKey(133), ExtendedKey(21),
                                         ExtendedKey(135), ExtendedKey(18)};
  for (const std::string& key : keys) Keys({key});
  for (int expected : {kCommandUndo, kCommandUndo, kCommandRedo, kCommandRedo, kCommandExport})
    EXPECT_EQ(ReadCommand(state, platform, CommandKeys::MainLoop), expected);
  for (const std::string& key : keys) Keys({key});
  Keys({"A"});
  EXPECT_EQ(ReadCommand(state, platform), 183);
  EXPECT_TRUE(platform.GetKeyboard().Empty());
}

// Devices staged before numbered reads. With the mouse present a call makes one button read
// for the release wait (read 1), then polls: key, buttons, motion (reads 2, 3, 4), and so on.
struct MouseCase {
  const char* name;
  int buttonsBefore;  // held when the call starts
  std::map<int, Devices> atRead;
  int code;
};
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

Devices Motion(int dx, int dy) {
  return [=](platform::Keyboard&, platform::Mouse& m) { m.AddMotion(dx, dy); };
}
Devices Buttons(int mask, int dx = 0, int dy = 0) {
  return [=](platform::Keyboard&, platform::Mouse& m) {
    m.buttons = mask;
    m.AddMotion(dx, dy);
  };
}
Devices Key(std::string key, int buttons = 0) {
  return [=](platform::Keyboard& k, platform::Mouse& m) {
    k.Push(key);
    m.buttons = buttons;
  };
}

class MouseTable : public Toolkit, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseTable, MouseGivesItsCode) {
  WithMouse();
  platform.GetMouse().buttons = GetParam().buttonsBefore;
  frontend.atRead = GetParam().atRead;
  EXPECT_EQ(ReadCommand(state, platform), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseTable,
    ::testing::Values(
        // Threshold 10: a step needs 11 mickeys; 10 gives nothing and the key comes later.
        MouseCase{"Right11", 0, {{4, Motion(11, 0)}}, 4},
        MouseCase{"Left11", 0, {{4, Motion(-11, 0)}}, 3},
        MouseCase{"Right10GivesNothing", 0, {{4, Motion(10, 0)}, {8, Key("A")}}, 183},
        MouseCase{"Down10GivesNothing", 0, {{4, Motion(0, 10)}, {8, Key("A")}}, 183},
        MouseCase{"MotionAddsUpWithinACall", 0, {{4, Motion(10, 0)}, {10, Motion(1, 0)}}, 4},
        MouseCase{"AwayIsUp", 0, {{4, Motion(0, -15)}}, 1},
        MouseCase{"TowardsIsDown", 0, {{4, Motion(0, 15)}}, 2},
        MouseCase{"RightButtonAwayIsPgUp", 0, {{3, Buttons(2, 0, -15)}}, 5},
        MouseCase{"RightButtonTowardsIsPgDn", 0, {{3, Buttons(2, 0, 15)}}, 6},
        MouseCase{"MiddleButtonTowardsIsPgDn", 0, {{3, Buttons(4, 0, 12)}}, 6},
        MouseCase{"LeftAndRightTowardsIsDown", 0, {{3, Buttons(3, 0, 12)}}, 2},
        MouseCase{"RightButtonAloneGivesNothing", 0, {{3, Buttons(2)}, {8, Key("A", 2)}}, 183},
        MouseCase{"MiddleButtonIsEsc", 0, {{3, Buttons(4)}}, 20},
        MouseCase{"TwoButtonsAreEsc", 0, {{3, Buttons(3)}}, 20},
        MouseCase{"ThreeButtonsAreEsc", 0, {{3, Buttons(7)}}, 20},
        MouseCase{"LeftButtonIsEnter", 0, {{3, Buttons(1)}}, 7},
        MouseCase{"LeftButtonBeatsF1", 0, {{2, Key(ExtendedKey(59), 1)}}, 7},
        MouseCase{"MotionBeatsAKey", 0, {{2, Key("A")}, {4, Motion(-20, 0)}}, 3},
        MouseCase{"HorizontalBeatsButtons", 0, {{3, Buttons(4, -11, 0)}}, 3},
        MouseCase{"VerticalBeatsHorizontal", 0, {{4, Motion(30, -11)}}, 1},
        // A click still held from the last command must be let go before anything counts:
        // here the key waits until the button is up.
        MouseCase{"HeldLeftButtonIsWaitedOut", 1, {{1, Key("A", 1)}, {20, Buttons(0)}}, 183},
        MouseCase{"RightButtonNeedsNoRelease", 2, {{1, Key("A", 2)}}, 183}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Toolkit, MotionBeforeTheCallCountsAndLeftoversAreDropped) {
  WithMouse();
  platform.GetMouse().AddMotion(25, 0);  // moved while the last command ran
  EXPECT_EQ(ReadCommand(state, platform), 4);
  // Another 5 would make 30 if the 25 were kept; a fresh call sums from 0, so the key wins.
  const int start = frontend.reads;
  frontend.atRead = {{start + 4, Motion(5, 0)}, {start + 8, Key("A")}};
  EXPECT_EQ(ReadCommand(state, platform), 183);
}

TEST_F(Toolkit, WithoutAMouseOnlyTheKeyboardCounts) {
  state.settings.mousePresent = 0;  // threshold 0 on the command line
  platform.GetMouse().present = true;
  platform.GetMouse().buttons = 1;
  platform.GetMouse().AddMotion(50, 50);
  Keys({"A"});
  EXPECT_EQ(ReadCommand(state, platform), 183);
  EXPECT_EQ(platform.GetMouse().pendingDx, 50);  // the driver was never read
}

TEST_F(Toolkit, TheReaderWaitsByPollingNotBySpinning) {
  // Every empty read lets the frontend pace the loop: the headless clock moves 1 ms per quiet
  // read, and an empty script ends the run instead of the loop spinning for ever.
  WithMouse();
  EXPECT_THROW(ReadCommand(state, platform), platform::ProgramExit);
  EXPECT_GE(platform.NowMs(), 50u);
}

TEST_F(Toolkit, FlushKeyboardDiscardsEveryTypedAheadKey) {
  for (int i = 0; i < 40; ++i) Keys({"x"});
  FlushKeyboard(platform);
  EXPECT_TRUE(platform.GetKeyboard().Empty());
  // With nothing typed ahead it makes one round of 15 reads and returns.
  const int before = frontend.reads;
  FlushKeyboard(platform);
  EXPECT_EQ(frontend.reads - before, 15);
}

}  // namespace
}  // namespace kubrant::toolkit::testing
