// The entry field, driven key by key and read back from the screen's cells.

#include "kubrant/toolkit/text_entry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/keys.h"
#include "toolkit_fixture.h"

namespace kubrant::toolkit::testing {
namespace {

using platform::ExtendedKey;
using support::keys::kDel;
using support::keys::kEnd;
using support::keys::kEnter;
using support::keys::kEsc;
using support::keys::kHome;
using support::keys::kLeft;
using support::keys::kRight;

const std::string kBackspace = "\b";

// Counted from 1, so the field's top left pixel is (32, 88).
constexpr int kRow = 12;
constexpr int kCol = 5;

struct EntryCase {
  const char* name;
  // Its length is also the width of the field, so the padding blanks decide how much can be typed.
  std::string text;  // the caller's padded text
  int mode;
  std::vector<std::string> keys;  // single keys; "type:..." types each character
  std::string result;             // text after Enter, or the unchanged text after Esc
  // Enter leaves the mode as it was; Esc changes it to kEntryCancelled, which is how a caller
  // tells the two apart.
  int endMode;
  std::string shown;  // the field's cells at the end
  int cursorColumn;   // 0: no cursor left on the screen
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryTable : public Toolkit, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTable, FieldEndsWithItsTextShownAndReturned) {
  const EntryCase& e = GetParam();
  // All keys are queued before EditText runs, since it returns only once it has read Enter or Esc.
  for (const auto& k : e.keys) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // substr(5) then drops the prefix.
    if (k.rfind("type:", 0) == 0) {
      Type(k.substr(5));
    } else {
      Keys({k});
    }
  }
  // EditText changes its arguments in place, so it gets copies. The width read back below comes
  // from e.text, because Enter may have shortened text.
  std::string text = e.text;
  int mode = e.mode;
  EditText(state, platform, kRow, kCol, text, mode);
  EXPECT_EQ(text, e.result);
  EXPECT_EQ(mode, e.endMode);
  const auto [shown, cursor] = ReadField(platform, kRow, kCol, static_cast<int>(e.text.size()));
  EXPECT_EQ(shown, e.shown);
  EXPECT_EQ(cursor, e.cursorColumn);
  // Refused characters have to be consumed as well; none may stay queued for whatever reads the
  // keyboard next.
  EXPECT_TRUE(platform.GetKeyboard().Empty());
}

// Short names keep the table readable. X appears only as an end mode.
constexpr int F = kEntryFileName;
constexpr int P = kEntryPath;
constexpr int X = kEntryCancelled;

// Enter drops blanks from the returned text but not from the screen: "AB CD" returns "ABCD" and
// still shows "AB CD". In BackspaceRemovesTheCharacterBefore two Rights put the cursor on C;
// Backspace removes B, pulls "CD" left and fills the end with a blank, leaving the cursor in
// column 6. The cursor never passes the last cell, so in TheNinthLetterReplacesTheEighth the "i"
// overwrites the "h". Enter takes the cursor off the screen, while Esc leaves it showing.
INSTANTIATE_TEST_SUITE_P(
    Entry, EntryTable,
    ::testing::Values(
        EntryCase{"TypedLettersAreUpperCasedAndBlanksDropped",
                  "NONAME  ",
                  F,
                  {"type:castle", kEnter},
                  "CASTLE",
                  F,
                  "CASTLE  ",
                  0},
        EntryCase{"AllBlankGivesTheEmptyText", "AB", F, {kDel, kDel, kEnter}, "", F, "  ", 0},
        EntryCase{"InnerBlanksAreDropped", "AB CD", F, {kEnter}, "ABCD", F, "AB CD", 0},
        EntryCase{"ADotIsIgnored", "        ", F, {"type:a.b", kEnter}, "AB", F, "AB      ", 0},
        EntryCase{"OtherRefusedCharacters",
                  "    ",
                  F,
                  {"type: *+,/;<=>?[]^|\"", kEsc},
                  "    ",
                  X,
                  "    ",
                  5},
        EntryCase{"EveryAcceptedCharacter",
                  "                           ",
                  F,
                  {"type:!#$%&'()-09@AZ_`{}~az", kEnter},
                  "!#$%&'()-09@AZ_`{}~AZ",
                  F,
                  "!#$%&'()-09@AZ_`{}~AZ      ",
                  0},
        EntryCase{"FileNameModeRefusesColonAndBackslash",
                  "    ",
                  F,
                  {"type:c:\\x", kEnter},
                  "CX",
                  F,
                  "CX  ",
                  0},
        EntryCase{"PathModeTakesThem", "    ", P, {"type:c:\\x", kEnter}, "C:\\X", P, "C:\\X", 0},
        EntryCase{"BackspaceAtTheFirstColumnDoesNothing",
                  "ABC",
                  F,
                  {kBackspace, kEsc},
                  "ABC",
                  X,
                  "ABC",
                  kCol},
        EntryCase{"BackspaceRemovesTheCharacterBefore",
                  "ABCD",
                  F,
                  {kRight, kRight, kBackspace, kEsc},
                  "ABCD",
                  X,
                  "ACD ",
                  kCol + 1},
        EntryCase{"DelClosesTheGapAndTheCursorStays",
                  "ABCDEFGH",
                  F,
                  {kRight, kRight, kRight, kDel, kEsc},
                  "ABCDEFGH",
                  X,
                  "ABCEFGH ",
                  kCol + 3},
        EntryCase{"TheNinthLetterReplacesTheEighth",
                  "        ",
                  F,
                  {"type:abcdefghi", kEnter},
                  "ABCDEFGI",
                  F,
                  "ABCDEFGI",
                  0},
        EntryCase{"EscKeepsTheCallersTextButShowsTheTyping",
                  "NONAME  ",
                  F,
                  {"type:xy", kEsc},
                  "NONAME  ",
                  X,
                  "XYNAME  ",
                  kCol + 2},
        EntryCase{"HomeEndAndTheEdges",
                  "ABCDEFGH",
                  F,
                  {kEnd, kRight, "type:z", kHome, kLeft, "type:y", kEnter},
                  "YBCDEFGZ",
                  F,
                  "YBCDEFGZ",
                  0},
        // Only a typed character is upper-cased: Ctrl-Left (scan code 115, "s") stays a key of
        // its own and does not turn into Del (83, "S").
        EntryCase{"CtrlLeftIsNotDel", "ABCD", F, {ExtendedKey(115), kEnter}, "ABCD", F, "ABCD", 0},
        EntryCase{"AnEmptyFieldTakesOnlyEnterAndEsc", "", F, {"type:ab", kEnter}, "", F, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Toolkit, TheMouseDoesNothingInTheField) {
  // The mouse has to count as present, or the test would pass just because there is none to read.
  WithMouse();
  platform.GetMouse().buttons = 1;
  platform.GetMouse().AddMotion(40, 40);
  Type("ab");
  Keys({kEnter});
  std::string text = "    ";
  int mode = kEntryFileName;
  EditText(state, platform, kRow, kCol, text, mode);
  EXPECT_EQ(text, "AB");
  EXPECT_EQ(platform.GetMouse().pendingDx, 40);  // the driver was never read
}

TEST_F(Toolkit, F5CyclesTheBackgroundAndTheFieldStays) {
  state.BackgroundColour = 8;
  // The F5 between the letters must neither enter a character nor move the cursor, or the result
  // would not be "AB".
  Keys({"a", ExtendedKey(63), "b", kEnter});
  std::string text = "    ";
  int mode = kEntryFileName;
  EditText(state, platform, kRow, kCol, text, mode);
  EXPECT_EQ(text, "AB");
  EXPECT_EQ(state.BackgroundColour, 9);
  EXPECT_EQ(platform.GetScreen().palette[0], 25);
}

// The field shows what fits before the right edge and scrolls the rest into view; nothing of
// the text is lost.
TEST_F(Toolkit, AFieldPastTheRightEdgeScrollsTheRestIntoView) {
  // From column 36 only 5 of the 10 characters fit on the 40-column screen. End scrolls to "FGHIJ"
  // with the cursor on J, which the z then replaces.
  std::string text = "ABCDEFGHIJ";
  int mode = kEntryFileName;
  Keys({kEnd, "z", kEnter});
  EditText(state, platform, kRow, 36, text, mode);
  EXPECT_EQ(text, "ABCDEFGHIZ");
  EXPECT_EQ(ReadField(platform, kRow, 36, 5).first, "FGHIZ");
}

TEST_F(Toolkit, TheFieldDrawsOnlyItsOwnCells) {
  platform.FillBox(0, 0, 319, 199, 6);
  // The field's four cells, x 32 to 63 and y 88 to 95, are cleared to 0; everything around them
  // keeps colour 6, so a stray cell would show.
  platform.FillBox(8 * (kCol - 1), 8 * (kRow - 1), 8 * (kCol + 3) - 1, 8 * kRow - 1, 0);
  const auto before = platform.GetScreen().pixels;
  // The keys go through typing, moving, deleting and End. The last letter lands in the last cell,
  // where a cursor that moved on would be drawn outside the field.
  Keys({"a", kRight, kDel, kBackspace, kEnd, "b", kEnter});
  std::string text = "    ";
  int mode = kEntryFileName;
  EditText(state, platform, kRow, kCol, text, mode);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool field =
          x >= 8 * (kCol - 1) && x < 8 * (kCol + 3) && y >= 8 * (kRow - 1) && y < 8 * kRow;
      if (!field) {
        // The pixels are stored row by row, 320 to a row.
        ASSERT_EQ(platform.GetScreen().Pixel(x, y), before[static_cast<std::size_t>(y * 320 + x)]);
      }
    }
}

// A path longer than its 34 cells: the field shows 34 of them at a time and scrolls with the
// cursor, draws nothing outside its cells, and gives back the whole text, edits included.
TEST_F(Toolkit, ALongTextScrollsThroughItsShownCellsAndComesBackWhole) {
  const std::string path = "C:\\MODELS\\CASTLES\\TOWERS\\NORTHERN\\GATEHOUSE";  // 43 characters
  // The padded text is 56 characters long, 22 more than the field shows.
  const std::string text = path + std::string(13, ' ');  // as the path dialog pads it
  constexpr int kPathCol = 4;
  constexpr int kShown = 34;
  // End goes to the last padding blank, index 55. To type straight after the path the cursor must
  // stand on index 43, which takes 43 Rights.
  const std::vector<std::string> toTheEnd(path.size(), kRight);
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string typed;
    std::string result;
    std::string shown;
  };
  // After "\\SUB" the cursor is on index 47, and the window has scrolled just far enough to hold
  // it: it starts at 47 - 34 + 1 = 14 and its last cell is the blank under the cursor. End shows
  // the text from index 22, which is 21 characters of the path and the 13 blanks.
  const Case cases[] = {
      {"Enter at once", {}, "", path, path.substr(0, kShown)},
      {"End", {kEnd}, "", path, text.substr(text.size() - kShown)},
      {"End and Home", {kEnd, kHome}, "", path, path.substr(0, kShown)},
      {"a folder typed after the path", toTheEnd, "\\SUB", path + "\\SUB",
       (path + "\\SUB" + std::string(9, ' ')).substr(path.size() + 4 - kShown + 1, kShown)},
      {"Del at the start", {kDel, kDel, kDel}, "", path.substr(3), path.substr(3, kShown)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one platform, so each repaints the surroundings and clears the field before
    // taking its own snapshot.
    platform.FillBox(0, 0, 319, 199, 6);
    platform.FillBox(8 * (kPathCol - 1), 8 * (kRow - 1), 8 * (kPathCol - 1 + kShown) - 1,
                     8 * kRow - 1, 0);
    const auto before = platform.GetScreen().pixels;
    for (const auto& k : c.keys) Keys({k});
    Type(c.typed);
    Keys({kEnter});
    // Text and mode start afresh for each case, as EditText overwrites both.
    std::string edited = text;
    int mode = kEntryPath;
    // The last argument limits the cells shown, not the text: the field stays within columns 4 to
    // 37 while all 56 characters can be edited.
    EditText(state, platform, kRow, kPathCol, edited, mode, kShown);
    EXPECT_EQ(edited, c.result);
    EXPECT_EQ(ReadField(platform, kRow, kPathCol, kShown).first, c.shown);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const bool field = x >= 8 * (kPathCol - 1) && x < 8 * (kPathCol - 1 + kShown) &&
                           y >= 8 * (kRow - 1) && y < 8 * kRow;
        if (!field) {
          ASSERT_EQ(platform.GetScreen().Pixel(x, y), before[static_cast<std::size_t>(y * 320 + x)])
              << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace kubrant::toolkit::testing
