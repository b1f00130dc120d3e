// Input scripts: key names, the commands, and the messages for bad lines.

#include "kubrant/toolkit/platform/script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/host_files.h"

namespace kubrant::platform {
namespace {

// The text of an extended key: a NUL and then the scan code, two characters in all. The NUL is
// built by count because a string made from the literal "\0" would be empty.
std::string Ext(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

// Sets only what every step has; the other fields keep their defaults, which matters because whole
// steps are compared.
ScriptStep Step(ScriptStepKind kind, int line) {
  ScriptStep step;
  step.kind = kind;
  step.line = line;
  return step;
}

struct KeyCase {
  const char* name;
  // A std::string and not a char pointer, since extended keys begin with a NUL.
  std::string text;
};

TEST(ScriptKeyNames, EveryNamedKeyGivesItsKeyText) {
  // F1 to F10 count up from 59 alone, 84 with Shift, 94 with Ctrl and 104 with Alt, so Shift-F5 is
  // 84 + 4 = 88. F11 and F12 lie apart, in pairs from 133 in the same order, which makes Ctrl-F12
  // 138. Names match in either case, but a single character stands for itself, so y and Y differ.
  const std::vector<KeyCase> cases = {
      {"Enter", "\r"},        {"Esc", "\x1b"},          {"Backspace", "\b"},     {"Tab", "\t"},
      {"Space", " "},         {"Up", Ext(72)},          {"Down", Ext(80)},       {"Left", Ext(75)},
      {"Right", Ext(77)},     {"PgUp", Ext(73)},        {"PgDn", Ext(81)},       {"Home", Ext(71)},
      {"End", Ext(79)},       {"Ins", Ext(82)},         {"Del", Ext(83)},        {"F1", Ext(59)},
      {"F2", Ext(60)},        {"F3", Ext(61)},          {"F9", Ext(67)},         {"F10", Ext(68)},
      {"F11", Ext(133)},      {"F12", Ext(134)},        {"Shift-F1", Ext(84)},   {"Shift-F2", Ext(85)},
      {"Shift-F3", Ext(86)},  {"Shift-F5", Ext(88)},    {"Shift-F7", Ext(90)},   {"Shift-F10", Ext(93)},
      {"Ctrl-F1", Ext(94)},   {"Ctrl-F5", Ext(98)},     {"Ctrl-F10", Ext(103)},  {"Alt-F1", Ext(104)},
      {"Alt-F5", Ext(108)},   {"Alt-F6", Ext(109)},     {"Alt-F10", Ext(113)},   {"Ctrl-A", "\x01"},
      {"Shift-F11", Ext(135)}, {"Ctrl-F12", Ext(138)},  {"Alt-F12", Ext(140)},   {"Alt-A", Ext(30)},
      {"Alt-Y", Ext(21)},     {"Alt-Z", Ext(44)},       {"alt-z", Ext(44)},      {"Alt-M", Ext(50)},
      {"Ctrl-H", "\x08"},     {"Ctrl-Z", "\x1a"},       {"ctrl-z", "\x1a"},      {"enter", "\r"},
      {"y", "y"},             {"Y", "Y"},               {"~", "~"},              {"!", "!"},
      {"#", "#"},             {"7", "7"},               {"Alt-E", Ext(18)},      {"alt-e", Ext(18)},
  };
  for (const KeyCase& c : cases) {
    std::optional<std::string> text = KeyTextForName(c.name);
    ASSERT_TRUE(text.has_value()) << c.name;
    EXPECT_EQ(*text, c.text) << c.name;
  }
}

TEST(ScriptKeyNames, UnknownNamesAreRefused) {
  // Near misses: a leading zero (F01), Ctrl or Alt with something other than one letter or a
  // function key, and Shift with a letter, which a script writes as the capital itself.
  for (const char* name : {"Enterr", "F0", "F13", "F01", "Shift-F13", "Ctrl-F0", "Alt-F0", "Ctrl-1", "Ctrl-",
                           "Alt-", "Alt-1", "Alt-AB", "Shift-A", "\x7f", "\xe9", "PageUp", ""}) {
    EXPECT_FALSE(KeyTextForName(name).has_value()) << name;
  }
}

TEST(ScriptParse, EachKeyAndEachTypedCharacterIsAStepOfItsOwn) {
  // The spacing here is deliberate. Key names may be apart by several spaces, but type takes
  // everything after its one separating space, so "type  x" types a space and an x, without the
  // carriage return. A file name keeps its inner space and loses the trailing ones.
  ScriptPlayer player = ScriptPlayer::Parse(
      "# a comment\n"
      "\n"
      "key Enter  F1 y\n"
      "   # an indented comment\n"
      "type a b\n"
      "type  x\r\n"
      "mouse -5 +12\n"
      "buttons 3\n"
      "wait 250\n"
      "snap out/screen one.png  \n"
      "dump screen.dmp\n"
      "close \n");
  std::vector<ScriptStep> expected = {
      Step(ScriptStepKind::Key, 3), Step(ScriptStepKind::Key, 3), Step(ScriptStepKind::Key, 3),
      Step(ScriptStepKind::Key, 5), Step(ScriptStepKind::Key, 5), Step(ScriptStepKind::Key, 5),
      Step(ScriptStepKind::Key, 6), Step(ScriptStepKind::Key, 6), Step(ScriptStepKind::Mouse, 7),
      Step(ScriptStepKind::Buttons, 8), Step(ScriptStepKind::Wait, 9), Step(ScriptStepKind::Snap, 10),
      Step(ScriptStepKind::Dump, 11), Step(ScriptStepKind::Close, 12),
  };
  const char* keys[] = {"\r", "F1", "y", "a", " ", "b", " ", "x"};
  // Entry 1 only holds the place of F1: its real text starts with a NUL, which a char pointer
  // could not carry. The eight key steps come first, so the mouse step is at index 8.
  for (int i = 0; i < 8; ++i) expected[static_cast<std::size_t>(i)].keyText = i == 1 ? Ext(59) : keys[i];
  expected[8].dx = -5;
  expected[8].dy = 12;
  expected[9].buttons = 3;
  expected[10].ms = 250;
  expected[11].file = "out/screen one.png";
  expected[12].file = "screen.dmp";
  EXPECT_EQ(player.Steps(), expected);
  EXPECT_TRUE(player.UsesMouse());
}

TEST(ScriptParse, MouseIsUsedOnlyWithAMouseOrButtonsLine) {
  EXPECT_FALSE(ScriptPlayer::Parse("key a\nwait 5\nsnap a.png\n").UsesMouse());
  EXPECT_FALSE(ScriptPlayer::Parse("").UsesMouse());
  // The line's presence decides, not its effect: "buttons 0" and "mouse 0 0" change nothing and
  // still mean that the script uses a mouse.
  EXPECT_TRUE(ScriptPlayer::Parse("key a\nbuttons 0\n").UsesMouse());
  EXPECT_TRUE(ScriptPlayer::Parse("mouse 0 0\n").UsesMouse());
}

struct BadLine {
  const char* script;
  int line;
  const char* mentions;
};

TEST(ScriptParse, ABadLineIsReportedWithItsNumber) {
  // Numbers are checked for range as well as form: 40000 is beyond the 32767 a mouse step may
  // hold, and the long wait does not fit in 64 bits. Commands, unlike key names, must be in small
  // letters, so "Key a" is unknown.
  const std::vector<BadLine> cases = {
      {"key a\nkey Enterr\n", 2, "unknown key name \"Enterr\""},
      {"key\n", 1, "key needs"},
      {"type\n", 1, "type needs"},
      {"type \n", 1, "type needs"},
      {"type caf\xc3\xa9\n", 1, "printable"},
      {"\n\nmouse 5\n", 3, "mouse needs"},
      {"mouse 5 x\n", 1, "mouse needs"},
      {"mouse 5 6 7\n", 1, "mouse needs"},
      {"mouse 40000 0\n", 1, "mouse needs"},
      {"mouse ++5 0\n", 1, "mouse needs"},
      {"buttons 8\n", 1, "buttons needs"},
      {"buttons -1\n", 1, "buttons needs"},
      {"wait -3\n", 1, "wait needs"},
      {"wait 99999999999999999999\n", 1, "wait needs"},
      {"wait\n", 1, "wait needs"},
      {"snap\n", 1, "snap needs"},
      {"dump   \n", 1, "dump needs"},
      {"# fine\nclick 3 4\n", 2, "unknown command \"click\""},
      {"Key a\n", 1, "unknown command"},
      {"close now\n", 1, "close takes nothing"},
  };
  for (const BadLine& c : cases) {
    try {
      ScriptPlayer::Parse(c.script, "demo.txt");
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.script;
      // The message starts with the script's name and line, as in "demo.txt:2: ", and e.Line()
      // must give the same number.
      EXPECT_THAT(e.what(), ::testing::StartsWith("demo.txt:" + std::to_string(c.line) + ": ")) << c.script;
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.mentions)) << c.script;
    }
  }
}

TEST(ScriptLoad, AMissingFileIsAScriptError) {
  try {
    ScriptPlayer::Load("/nonexistent/kubrant-script.txt");
    FAIL() << "loaded a missing file";
  } catch (const ScriptError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("/nonexistent/kubrant-script.txt"));
  }
}

TEST(ScriptLoad, ReadsTheFileItIsGiven) {
  std::string path = ::testing::TempDir() + "kubrant_script_load.txt";
  // The last line must count even without a line end, and the carriage return of the first must
  // not become part of a key name.
  support::WriteHostFile(path, "key a\r\nkey b");  // no line end after the last line
  ScriptPlayer player = ScriptPlayer::Load(path);
  ASSERT_EQ(player.Steps().size(), 2u);
  EXPECT_EQ(player.Steps()[1].keyText, "b");
  std::remove(path.c_str());
}

TEST(ScriptPlayer, AppliesOneStepAtATimeToTheDevicesAndTheHooks) {
  ScriptPlayer player = ScriptPlayer::Parse(
      "key a F1\nmouse 3 -4\nmouse 1 1\nbuttons 5\nwait 7\nsnap s.png\ndump d\nclose\n");
  InputDevices devices;
  Keyboard& keyboard = devices.keyboard;
  Mouse& mouse = devices.mouse;
  std::vector<std::string> calls;
  // The hooks are filled by position: wait, snap, dump. Each only records its call, so no time
  // passes and no file is written.
  ScriptHooks hooks{[&](std::uint64_t ms) { calls.push_back("wait " + std::to_string(ms)); },
                    [&](const std::string& f) { calls.push_back("snap " + f); },
                    [&](const std::string& f) { calls.push_back("dump " + f); }};

  // Two keys from the first line and one step from each of the seven others.
  EXPECT_EQ(player.Remaining(), 9u);
  ASSERT_TRUE(player.ApplyNext(devices, hooks));
  EXPECT_EQ(keyboard.Size(), 1u);  // one key per step
  ASSERT_TRUE(player.ApplyNext(devices, hooks));
  EXPECT_EQ(keyboard.Pop(), "a");
  EXPECT_EQ(keyboard.Pop(), Ext(59));
  ASSERT_TRUE(player.ApplyNext(devices, hooks));
  ASSERT_TRUE(player.ApplyNext(devices, hooks));
  // 3 + 1 and -4 + 1: a step adds to the unread motion and does not replace it.
  EXPECT_EQ(mouse.pendingDx, 4);  // motion adds up until it is read
  EXPECT_EQ(mouse.pendingDy, -3);
  ASSERT_TRUE(player.ApplyNext(devices, hooks));
  EXPECT_EQ(mouse.buttons, 5);
  // Runs the wait, snap, dump and close steps. Close has no hook; it shows as closeRequested on
  // the devices.
  while (player.ApplyNext(devices, hooks)) {
  }
  EXPECT_THAT(calls, ::testing::ElementsAre("wait 7", "snap s.png", "dump d"));
  EXPECT_TRUE(devices.closeRequested);
  EXPECT_TRUE(player.Exhausted());
  EXPECT_FALSE(player.ApplyNext(devices, hooks));
}

TEST(ScriptPlayer, UnreadMotionStopsAtTheEndsOfTheDriversCounters) {
  std::string script;
  // One line reaches 32767 and -32767; the second would double that, so the sums must stop at the
  // 16-bit limits and not wrap round. The lower limit is one further from zero, hence -32768
  // below.
  for (int i = 0; i < 5; ++i) script += "mouse 32767 -32767\n";
  ScriptPlayer player = ScriptPlayer::Parse(script);
  InputDevices devices;
  const Mouse& mouse = devices.mouse;
  // Empty hooks will do here because the script has mouse steps only.
  while (player.ApplyNext(devices, {})) {
  }
  EXPECT_EQ(mouse.pendingDx, 32767);
  EXPECT_EQ(mouse.pendingDy, -32768);
}

TEST(ScriptPlayer, QuietPollsPaceTheStepsAndFoundInputStartsTheCountAgain) {
  ScriptPlayer player = ScriptPlayer::Parse("key a\n");
  InputDevices devices;
  Keyboard& keyboard = devices.keyboard;
  // These 30 polls stay below kQuietPollsBeforeStep, so nothing is applied yet; lowering that
  // constant to 30 or less would break the test here.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(player.QuietPoll(devices, {}), ScriptPlayer::Pace::Quiet);
  player.InputFound();
  // Starting at 1 makes one poll fewer than the full count. Had InputFound not cleared the earlier
  // 30, the key would be applied inside this loop and the assertion would fail.
  for (int i = 1; i < ScriptPlayer::kQuietPollsBeforeStep; ++i) {
    ASSERT_EQ(player.QuietPoll(devices, {}), ScriptPlayer::Pace::Quiet) << i;
  }
  EXPECT_TRUE(keyboard.Empty());
  EXPECT_EQ(player.QuietPoll(devices, {}), ScriptPlayer::Pace::Applied);
  EXPECT_EQ(keyboard.Pop(), "a");
  // Applying a step starts the count again too. The end of the script is reported only after
  // another full run of quiet polls, which leaves a program time to act on the last key.
  for (int i = 1; i < ScriptPlayer::kQuietPollsBeforeStep; ++i) player.QuietPoll(devices, {});
  EXPECT_EQ(player.QuietPoll(devices, {}), ScriptPlayer::Pace::Ended);
}

}  // namespace
}  // namespace kubrant::platform
