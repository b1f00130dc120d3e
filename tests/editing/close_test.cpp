// Closing the window, through the script's close line: on the title screens the program ends; in
// every other screen that screen closes as Esc would close it and the quit question comes up on
// the editing screen, where N gives the editor back exactly as it was.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/editing/program_fixture.h"

namespace kubrant::editing::testing {
namespace {

constexpr const char* kToEditor = "key Enter\nkey Enter\n";

// Every way a close ends on the editing screen passes the quit question and N.
constexpr const char* kAskedAndNo = "dump question.dump\nkey n\ndump no.dump\n";

TEST(Close, OnTheTitleScreensEndsTheProgramAsTheQuitQuestionsYesDoes) {
  SKIP_WITHOUT_DATA_FILES();
  const Session yes(std::string(kToEditor) + "key F10\nkey y\n");
  ASSERT_EQ(yes.Status(), 0) << yes.Output();
  for (const char* before : {"", "key Enter\n"}) {
    SCOPED_TRACE(before);
    // Keys after the close are never read.
    const Session closed(std::string(before) + "close\nkey Enter\nkey Enter\n");
    ASSERT_EQ(closed.Status(), 0) << closed.Output();
    EXPECT_EQ(closed.File("end.dump"), yes.File("end.dump"));  // the text mode, row 25
    EXPECT_EQ(closed.File("end.dump").substr(0, 1), "T");
  }
}

TEST(Close, OnTheEditingScreenAsksTheQuitQuestionAndNLeavesEverythingAsItWas) {
  SKIP_WITHOUT_DATA_FILES();
  const Session s(std::string(kToEditor) + "key Enter Right PgUp Enter\ndump before.dump\nclose\n" +
                  kAskedAndNo +
                  // A second close while the question is up is no answer; Y then ends it.
                  "close\ndump question-again.dump\nclose\nclose\ndump question-3.dump\nkey y\n");
  ASSERT_EQ(s.Status(), 0) << s.Output();
  EXPECT_NE(s.File("question.dump"), s.File("before.dump"));
  EXPECT_EQ(s.File("no.dump"), s.File("before.dump"));
  EXPECT_EQ(s.File("question-again.dump"), s.File("question.dump"));
  EXPECT_EQ(s.File("question-3.dump"), s.File("question.dump"));
  EXPECT_EQ(s.File("end.dump").substr(0, 1), "T");
}

// The screen a close comes in, and the keys that leave it with Esc for the editing screen.
struct OpenScreen {
  const char* name;
  const char* open;    // from the editing screen, with a block at the cursor
  const char* escape;  // the Escs (or No) that take it back to the editing screen
};
void PrintTo(const OpenScreen& s, std::ostream* os) { *os << s.name; }

class CloseIn : public ::testing::TestWithParam<OpenScreen> {};

// A close closes the screen as its Esc does and asks the quit question: the same screens as
// leaving with Esc and pressing F10.
TEST_P(CloseIn, ClosesTheScreenAsEscDoesAndAsksTheQuitQuestion) {
  SKIP_WITHOUT_DATA_FILES();
  const OpenScreen& screen = GetParam();
  const std::string start = std::string(kToEditor) + "key Enter\n" + screen.open + "\n";
  const Session escaped(start + screen.escape + "\nkey F10\n" + kAskedAndNo);
  const Session closed(start + "close\n" + kAskedAndNo);
  ASSERT_EQ(escaped.Status(), 0) << escaped.Output();
  ASSERT_EQ(closed.Status(), 0) << closed.Output();
  EXPECT_EQ(closed.File("question.dump"), escaped.File("question.dump"));
  EXPECT_EQ(closed.File("no.dump"), escaped.File("no.dump"));
  EXPECT_FALSE(closed.File("no.dump").empty());
}

const OpenScreen kOpenScreens[] = {
    {"MainMenu", "key Esc", "key Esc"},
    {"MainMenuHelp", "key Esc F1", "key Esc Esc"},
    {"Help", "key F1", "key Esc"},
    {"HelpOtherPage", "key F1 PgDn", "key Esc"},
    {"Manual", "key F1 F1 PgDn", "key Esc Esc"},
    {"Picker", "key F2", "key Esc"},
    {"PickerHelp", "key F2 F1", "key Esc Esc"},
    {"ColourDialog", "key Shift-F5 Right", "key Esc"},
    {"ClearModelQuestion", "key F3", "key Esc"},
    {"ClearModelQuestionHelp", "key F3 F10", "key Esc Esc"},
    {"RotationMenu", "key F6 Down", "key Esc"},
    {"RangeFirstCorner", "key F7 Right", "key Esc"},
    {"RangeSecondCorner", "key F7 Enter Right Up", "key Esc Esc"},
    {"RangeMenu", "key F7 Enter Right Enter", "key Esc"},
    {"RangeCopy", "key F7 Enter Enter Enter Right Right", "key Esc"},
    {"RangeMove", "key F7 Enter Enter Down Enter Right Right", "key Esc"},
    {"RangeExtrude", "key F7 Enter Enter Down Down Down Down Down Down Enter Enter Right Right",
     "key Esc"},
    {"RangeRecolour", "key F7 Enter Enter Down Down Down Down Down Down Down Enter Right",
     "key Esc"},
    {"PrintMenu", "key F8 Enter", "key Esc"},
    {"PrintPreview", "key F8 Enter Enter Down Down Down Down Enter", "key Esc"},
    {"FileMenu", "key F9 Down", "key Esc"},
    {"FilePicker", "key F9 Enter Right", "key Esc Esc"},
    {"SaveNameField", "key F9 Down Enter\ntype AB", "key Esc Esc"},
    {"PathField", "key F9 Down Down Enter\ntype C", "key Esc Esc"},
    {"ErrorBox", "key F9 Down Down Enter\ntype Q\nkey Enter", "key Esc Esc"},
    {"OverwriteQuestion", "key F9 Down Enter Enter Enter Enter", "key Esc Esc"},
};

INSTANTIATE_TEST_SUITE_P(Screens, CloseIn, ::testing::ValuesIn(kOpenScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// Work that reads no input is never cut short: a close given while a print runs is acted on
// when it is done, and the print file is whole.
TEST(Close, DuringAPrintWaitsUntilThePrintIsDone) {
  SKIP_WITHOUT_DATA_FILES();
  const std::string start =
      std::string(kToEditor) + "key Enter\nkey F8 Down Down Down Down Enter\n";
  const Session printed(start + "key F10\n" + kAskedAndNo);
  const Session closed(start + "close\n" + kAskedAndNo);
  ASSERT_EQ(printed.Status(), 0) << printed.Output();
  ASSERT_EQ(closed.Status(), 0) << closed.Output();
  ASSERT_FALSE(printed.File("PRINT001.PRN").empty());
  EXPECT_EQ(closed.File("PRINT001.PRN"), printed.File("PRINT001.PRN"));
  EXPECT_EQ(closed.File("question.dump"), printed.File("question.dump"));
  EXPECT_EQ(closed.File("no.dump"), printed.File("no.dump"));
}

}  // namespace
}  // namespace kubrant::editing::testing
