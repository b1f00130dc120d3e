/*
 * Checks how a command line and the current folder become the program's initial settings, and
 * which display classes let the start go on. The tests build a platform over a scratch folder, and
 * the command line goes in when the platform is constructed. The settings tests then call StartUp
 * on a new ProgramState and read the result from its settings and editing fields. Files, directory
 * changes and stale values have to be in place before that call, because it looks at them once.
 * The display check is called on its own, with the class passed in by hand.
 */
#include "kubrant/shell/startup.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace kubrant::shell {
namespace {

using testing::ExitStatusOf;
using testing::ScratchFolder;
using testing::SettingsFor;
using testing::TestFrontend;
using testing::TextRow;

// One command line with the settings it must lead to. A row states the full outcome, so an option
// that disturbs another one's setting fails too.
struct OptionCase {
  const char* arguments;
  // Stays within 0 to 32767: "M=-3" gives 0 and "M=99999" gives 32767. Rows without "M=" expect
  // 10.
  int threshold;
  const char* modelName;
  // Empty unless the file was accepted; a name here goes with loadAtStart 1 and a modelName other
  // than "NONAME".
  const char* fileName;
  int loadAtStart;
  // None beats Epson in either order, unlike "M=", where the first one counts.
  PrinterType printer;
};

// Every case starts in C:\ holding CASTLE.KBR (as castle.kbr on the host) and MODELS\CASTLE.KBR.
const OptionCase kOptionCases[] = {
    {"", 10, "NONAME", "", 0, PrinterType::Ibm},
    {"m=0", 0, "NONAME", "", 0, PrinterType::Ibm},
    {"M=-3", 0, "NONAME", "", 0, PrinterType::Ibm},
    {"M=7", 7, "NONAME", "", 0, PrinterType::Ibm},
    {"M=+7", 7, "NONAME", "", 0, PrinterType::Ibm},
    {"M = 1 2", 12, "NONAME", "", 0, PrinterType::Ibm},  // blanks go before anything is read
    {"M=2.5", 2, "NONAME", "", 0, PrinterType::Ibm},     // nearest integer, halves to even
    {"M=3.5", 4, "NONAME", "", 0, PrinterType::Ibm},
    {"M=0.6", 1, "NONAME", "", 0, PrinterType::Ibm},
    {"M=-0.4", 0, "NONAME", "", 0, PrinterType::Ibm},
    {"M=1.2.3", 1, "NONAME", "", 0, PrinterType::Ibm},  // the second point ends the number
    {"M=.", 0, "NONAME", "", 0, PrinterType::Ibm},
    {"M=", 0, "NONAME", "", 0, PrinterType::Ibm},
    {"M=X", 0, "NONAME", "", 0, PrinterType::Ibm},  // not a number: the mouse is off
    {"M=99999", 32767, "NONAME", "", 0, PrinterType::Ibm},
    {"M=1000000000000000000000000000000000000000", 32767, "NONAME", "", 0, PrinterType::Ibm},
    {"FM=2", 2, "NONAME", "", 0, PrinterType::Ibm},     // the "M=" inside is found
    {"M=4 M=9", 4, "NONAME", "", 0, PrinterType::Ibm},  // the first one counts
    {"f=castle.kbr", 10, "CASTLE", "CASTLE.KBR", 1, PrinterType::Ibm},
    {"F = Castle . kbr", 10, "CASTLE", "CASTLE.KBR", 1, PrinterType::Ibm},
    {"M=5F=CASTLE.KBR", 5, "CASTLE", "CASTLE.KBR", 1, PrinterType::Ibm},
    {"F=CASTLE.KBRP=EPSON", 10, "CASTLE", "CASTLE.KBR", 1, PrinterType::Epson},
    {"F=C:\\MODELS\\CASTLE.KBR", 10, "NONAME", "", 0, PrinterType::Ibm},  // a path never counts
    {"F=MODELS\\CASTLE.KBR", 10, "NONAME", "", 0, PrinterType::Ibm},
    {"F=Q:\\CASTLE.KBR", 10, "NONAME", "", 0, PrinterType::Ibm},  // no such drive: ignored
    {"F=.KBR", 10, "NONAME", "", 0, PrinterType::Ibm},
    {"F=*.KBR", 10, "NONAME", "", 0, PrinterType::Ibm},      // a pattern is not the name found
    {"F=ROBOT.KBR", 10, "NONAME", "", 0, PrinterType::Ibm},  // not in the folder
    {"F=CASTLE", 10, "NONAME", "", 0, PrinterType::Ibm},
    {".KBR F=CASTLE.KBR", 10, "NONAME", "", 0, PrinterType::Ibm},  // ".KBR" before "F="
    {"F=", 10, "NONAME", "", 0, PrinterType::Ibm},
    {"P=EPSON", 10, "NONAME", "", 0, PrinterType::Epson},
    {"p=none", 10, "NONAME", "", 0, PrinterType::None},
    {"P=EPSON P=NONE", 10, "NONAME", "", 0, PrinterType::None},
    {"P=NONE P=EPSON", 10, "NONAME", "", 0, PrinterType::None},
    {"P=IBM X=1", 10, "NONAME", "", 0, PrinterType::Ibm},  // other options are ignored
};

TEST(StartUp, CommandLinesGiveTheirSettings) {
  ScratchFolder folder;
  // Lower case on the host, while the rows expect "CASTLE.KBR": the search must ignore case and
  // the setting must hold the upper-case name.
  folder.Write("castle.kbr", "x");
  // Present so that the rows with a path are turned down for the path itself, not because the file
  // is missing.
  folder.Write("MODELS/CASTLE.KBR", "x");
  for (const OptionCase& c : kOptionCases) {
    SCOPED_TRACE(c.arguments);
    TestFrontend frontend;
    platform::Platform platform(frontend, SettingsFor(folder), c.arguments);
    auto state = std::make_unique<ProgramState>();
    StartUp(*state, platform);
    const Settings& s = state->settings;
    EXPECT_EQ(s.mouseThreshold, c.threshold);
    // The negated copy must follow the limited value, not the typed one: "M=99999" gives -32767.
    EXPECT_EQ(s.negativeMouseThreshold, -c.threshold);
    EXPECT_EQ(s.currentModelName, c.modelName);
    EXPECT_EQ(s.currentFileName, c.fileName);
    EXPECT_EQ(s.loadAtStart, c.loadAtStart);
    EXPECT_EQ(s.printerType, c.printer);
  }
}

TEST(StartUp, EverySettingStartsAtItsInitialValue) {
  ScratchFolder folder;
  TestFrontend frontend;
  platform::Platform platform(frontend, SettingsFor(folder), "");
  auto state = std::make_unique<ProgramState>();
  // Values a previous run could have left are all put back.
  state->BackgroundColour = 9;
  state->currentGroup = 7;
  state->currentBlock = {5, 12};
  state->GroupColour[3] = 1;
  state->pickerPosition = {2, 1, 1};
  StartUp(*state, platform);
  const Settings& s = state->settings;
  EXPECT_EQ(s.displayClass, "VGA");
  EXPECT_EQ(state->BackgroundColour, 3);
  EXPECT_EQ(state->currentGroup, 1);
  EXPECT_EQ(state->currentBlock.shape, 1);
  EXPECT_EQ(state->currentBlock.colour, 37);
  // Groups count from 1, and the loop includes group 3, whose colour was changed above.
  for (int g = 1; g <= model::kGroupCount; ++g) EXPECT_EQ(state->GroupColour[g], 37);
  EXPECT_EQ(state->pickerPosition.page, 0);
  EXPECT_EQ(state->pickerPosition.row, 4);
  EXPECT_EQ(state->pickerPosition.column, 1);
  EXPECT_EQ(s.printBottom, 1);
  EXPECT_EQ(s.printOrientation, 0);
  EXPECT_EQ(s.printInversion, 0);
  EXPECT_EQ(s.helpPageNumber, 1);
  EXPECT_EQ(s.startDrive, "C:");
  EXPECT_EQ(s.startDirectory, "\\");  // started in the root directory
  EXPECT_EQ(s.storedDrive, "C:");
  EXPECT_EQ(s.storedDirectory, "\\");
  EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);  // nothing drawn yet
}

TEST(StartUp, StartDirectoryIsTheCurrentOneWithoutItsDrive) {
  ScratchFolder folder;
  // Written for its folders: MODELS\OLD must exist before the platform can change into it.
  folder.Write("MODELS/OLD/README", "x");
  TestFrontend frontend;
  platform::Platform platform(frontend, SettingsFor(folder), "");
  // Must come before StartUp, which records the directory that is current when it runs.
  platform.ChangeDirectory("\\MODELS\\OLD");
  auto state = std::make_unique<ProgramState>();
  StartUp(*state, platform);
  EXPECT_EQ(state->settings.startDrive, "C:");
  EXPECT_EQ(state->settings.startDirectory, "\\MODELS\\OLD");
  EXPECT_EQ(state->settings.storedDirectory, "\\MODELS\\OLD");
}

TEST(StartUp, ModelNameIsTheFileNameWithoutItsExtension) {
  ScratchFolder folder;
  folder.Write("TOWER.KBR", "x");
  TestFrontend frontend;
  platform::Platform platform(frontend, SettingsFor(folder), "F=TOWER.KBR");
  auto state = std::make_unique<ProgramState>();
  StartUp(*state, platform);
  EXPECT_EQ(state->settings.currentFileName, "TOWER.KBR");
  EXPECT_EQ(state->settings.currentModelName, "TOWER");
}

TEST(StartUp, DisplaysOtherThanEgaAndVgaAreRefusedWithStatusOne) {
  struct Case {
    const char* displayClass;
    // Screen rows 1 and 2, indexed without a check, so both entries must be given; "" expects a
    // blank row.
    std::vector<std::string> lines;
  };
  const std::string sorry = "Sorry,  This version of KUBRANT requires EGA or VGA graphics!";
  for (const Case& c : std::initializer_list<Case>{{"CGA", {sorry, "Try the CGA version."}},
                                                   {"NONE", {sorry, ""}}}) {
    SCOPED_TRACE(c.displayClass);
    ScratchFolder folder;
    TestFrontend frontend;
    platform::Platform platform(frontend, SettingsFor(folder), "");
    // Puts text on the screen first: unless the refusal clears it, the message would not begin on
    // row 1.
    platform.WriteLine("left over from before");
    const int status = ExitStatusOf([&] { CheckDisplayClass(platform, c.displayClass); });
    EXPECT_EQ(status, kExitRefused);
    EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);
    EXPECT_EQ(TextRow(platform.GetScreen(), 1), c.lines[0]);
    EXPECT_EQ(TextRow(platform.GetScreen(), 2), c.lines[1]);
    EXPECT_EQ(TextRow(platform.GetScreen(), 3), "");
  }
  // The accepted classes must return normally, since a refusal leaves CheckDisplayClass by an
  // exception.
  for (const char* runs : {"EGA", "VGA"}) {
    ScratchFolder folder;
    TestFrontend frontend;
    platform::Platform platform(frontend, SettingsFor(folder), "");
    EXPECT_NO_THROW(CheckDisplayClass(platform, runs)) << runs;
  }
}

}  // namespace
}  // namespace kubrant::shell
