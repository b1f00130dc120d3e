// The real program on a pseudo-terminal, read back through a terminal emulator: characters,
// colours, the cursor, the exit code.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/scratch_folder.h"
#include "tests/write/pty_screen.h"

namespace write_test {
namespace {

namespace fs = std::filesystem;
using kubrant::support::ReadHostFile;
using kubrant::support::ScratchFolder;

// Terminal colour indices (red-first), as the PC colours land on them.
constexpr int kBlue = 4;
constexpr int kLightGrey = 7;
constexpr int kBlack = 0;
// The PC counts blue as 1 and red as 4, the terminal the other way round. Colour 30 is 0x1E:
// foreground 14 lands on 11, and background 1 on 4. Black, light grey and white have both bits
// alike and keep their numbers.
constexpr int kYellow = 11;
constexpr int kWhite = 15;

// The end prompt is also the tail of this one, so the tests need WaitForRow's comparison of the
// whole row to tell them apart.
const char kNextPrompt[] = "Press N for next screen, P to print this screen, or ESC to exit.";
const char kEndPrompt[] = "P to print this screen, or ESC to exit.";

// Places the cursor (0-based) before the program starts.
std::string CursorAt(int row, int column) {
  // The terminal counts from 1: CursorAt(3, 7) gives ESC[4;8H.
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The last line has its line end too, so the file stops exactly at a line boundary.
// ExactlyTwentyFourLinesGiveAnEmptyLastPage depends on that.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(WriteOnTerminal, HelloInYellowOnBlueAtRowTenColumnFiveKeepsTheCursor) {
  PtyScreen screen(25, 80);
  screen.Feed(CursorAt(3, 7));
  screen.Start({"Hello", "30", "/R10", "/L5"});
  ASSERT_EQ(screen.WaitExit(), 0);
  // RowText trims the end of a row but not its start, so the five blanks prove the column.
  EXPECT_EQ(screen.RowText(10), "     Hello");
  for (int column = 5; column < 10; ++column) {
    EXPECT_EQ(screen.Foreground(10, column), kYellow) << column;
    EXPECT_EQ(screen.Background(10, column), kBlue) << column;
  }
  // Cells around the text are untouched.
  EXPECT_EQ(screen.Background(10, 4), kDefaultColour);
  // The default colour means the cell was not painted; a painted black background would read as
  // index 0.
  EXPECT_EQ(screen.Background(10, 10), kDefaultColour);
  EXPECT_EQ(screen.Cursor(), std::make_pair(3, 7));
  EXPECT_TRUE(screen.CursorVisible());
}

TEST(WriteOnTerminal, CentredTextStartsAtColumn37OnTheCursorRow) {
  PtyScreen screen(25, 80);
  screen.Feed(CursorAt(6, 2));
  screen.Start({"Hello", "/C"});
  ASSERT_EQ(screen.WaitExit(), 0);
  // (80 - 5) / 2 is 37.5, rounded down to 37.
  EXPECT_EQ(screen.RowText(6), std::string(37, ' ') + "Hello");
  // With no colour number the attribute is 7: light grey on a painted black, not on the terminal's
  // default.
  EXPECT_EQ(screen.Foreground(6, 37), kLightGrey);
  EXPECT_EQ(screen.Background(6, 37), kBlack);
  EXPECT_EQ(screen.Cursor(), std::make_pair(6, 2));
}

// /C comes first on this command line and /L3 later, and the column still wins.
TEST(WriteOnTerminal, ColumnOptionOverridesCentre) {
  PtyScreen screen(25, 80);
  screen.Start({"/C", "Hello", "/L3", "/R1"});
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(screen.RowText(1), "   Hello");
}

TEST(WriteOnTerminal, CentredEightyCharacterTextStartsAtColumnZero) {
  PtyScreen screen(25, 80);
  // 1 + 78 + 1 characters fill the row, so centring leaves (80 - 80) / 2 = 0 in front. The empty
  // row 5 shows that a full row does not spill over.
  const std::string text = "A" + std::string(78, '-') + "Z";
  screen.Start({text, "/C", "/R4"});
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(screen.RowText(4), text);
  EXPECT_EQ(screen.RowText(5), "");
}

TEST(WriteOnTerminal, RowCheckedAgainstTheLastRowKnownWhenTheOptionIsRead) {
  {
    // /R40 comes before /X: 40 is past row 24, so the cursor's row is used.
    PtyScreen screen(25, 80);
    screen.Feed(CursorAt(5, 0));
    screen.Start({"/R40", "/X", "/L0", "Early"});
    ASSERT_EQ(screen.WaitExit(), 0);
    // The resize still takes place; just the row check came too early to profit from it.
    EXPECT_EQ(screen.Rows(), 50);
    EXPECT_EQ(screen.RowText(5), "Early");
    EXPECT_EQ(screen.RowText(40), "");
  }
  {
    PtyScreen screen(25, 80);
    screen.Feed(CursorAt(5, 0));
    screen.Start({"/X", "/R40", "/L0", "Late"});
    ASSERT_EQ(screen.WaitExit(), 0);
    EXPECT_EQ(screen.Rows(), 50);
    EXPECT_EQ(screen.RowText(40), "Late");
    EXPECT_EQ(screen.RowText(5), "");
  }
}

TEST(WriteOnTerminal, NormalModeAsksForTwentyFiveRows) {
  PtyScreen screen(50, 80);
  screen.Start({"/N", "/R30", "/L0", "Row"});
  // Waiting for the exit also drains the terminal, so the resize request has been carried out
  // before the size is compared.
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(screen.Rows(), 25);
  EXPECT_EQ(screen.ResizeRequests(), 1);
}

TEST(WriteOnTerminal, OnlyATerminalDeclaringXtermExtensionsIsAskedToResize) {
  PtyScreen screen(50, 80);
  PtyScreen::Options options;
  // Start applies this after its own TERM, so it replaces xterm-256color.
  options.environment = {{"TERM", "screen"}};
  screen.Start({"/N", "/R30", "/L0", "Row"}, options);
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(screen.ResizeRequests(), 0);
  EXPECT_EQ(screen.Rows(), 50);
  EXPECT_EQ(screen.RowText(30), "Row");  // row 30 is on a screen that kept its 50 rows
}

TEST(WriteOnTerminal, RowFieldReadsTwoCharactersAndEmptyReadsZero) {
  struct Case {
    std::vector<std::string> arguments;
    int row;
    int column;
  };
  const std::vector<Case> cases = {
      {{"/R", "/L3", "Hi"}, 0, 3},
      {{"/R123", "/L0", "Hi"}, 12, 0},
      {{"-r7", "-l9", "Hi"}, 7, 9},
      {{"/R99", "/L99", "Hi"}, 8, 20},  // out of range: the cursor's row and column
  };
  // A new screen for each case puts the cursor back at (8, 20), which the out-of-range case falls
  // back on, and clears the previous case's text.
  for (const Case& c : cases) {
    PtyScreen screen(25, 80);
    screen.Feed(CursorAt(8, 20));
    screen.Start(c.arguments);
    ASSERT_EQ(screen.WaitExit(), 0);
    EXPECT_EQ(screen.RowText(c.row), std::string(static_cast<std::size_t>(c.column), ' ') + "Hi")
        << c.arguments[0];
  }
}

TEST(WriteOnTerminal, ColourNumbersAndTexts) {
  struct Case {
    std::vector<std::string> arguments;
    std::string shown;
    int foreground;
    int background;
  };
  // "0" and "256" lie outside 1 to 255 and are shown as text. "14abc" counts by its leading
  // digits, and its zero background half means black.
  const std::vector<Case> cases = {
      {{"0", "/R2", "/L0"}, "0", kLightGrey, kBlack},
      {{"256", "/R2", "/L0"}, "256", kLightGrey, kBlack},
      {{"14abc", "Hi", "/R2", "/L0"}, "Hi", kYellow, kBlack},
      {{"007", "Hi", "/R2", "/L0"}, "Hi", kLightGrey, kBlack},
      {{"Hi", "120", "/R2", "/L0"}, "Hi", 8, kLightGrey},  // 0x78: dark grey on light grey
  };
  for (const Case& c : cases) {
    PtyScreen screen(25, 80);
    screen.Start(c.arguments);
    ASSERT_EQ(screen.WaitExit(), 0);
    EXPECT_EQ(screen.RowText(2), c.shown) << c.arguments[0];
    EXPECT_EQ(screen.Foreground(2, 0), c.foreground) << c.arguments[0];
    EXPECT_EQ(screen.Background(2, 0), c.background) << c.arguments[0];
  }
}

TEST(WriteOnTerminal, PcColourOrderBecomesTheTerminalsAndBit7Blinks) {
  // 0xC1: blink, background 4 (red), foreground 1 (blue).
  PtyScreen screen(25, 80);
  screen.Start({"Hi", "193", "/R0", "/L0"});
  ASSERT_EQ(screen.WaitExit(), 0);
  // Colour 193 has 1 in its low half and 4 in the three bits above; swapping red and blue turns
  // these into 4 and 1.
  EXPECT_EQ(screen.Foreground(0, 0), 4);  // the terminal's blue
  EXPECT_EQ(screen.Background(0, 0), 1);  // the terminal's red
  EXPECT_TRUE(screen.Blink(0, 0));
}

TEST(WriteOnTerminal, DirectWriteRunsIntoTheNextRowAndStopsAtTheLastCell) {
  PtyScreen screen(25, 80);
  screen.Feed("top line");
  screen.Start({"ABCDEFGHIJ", "/R23", "/L75"});
  ASSERT_EQ(screen.WaitExit(), 0);
  // Columns 75 to 79 take five of the ten letters, and the other five go on at the start of row
  // 24.
  EXPECT_EQ(screen.RowText(23), std::string(75, ' ') + "ABCDE");
  EXPECT_EQ(screen.RowText(24), "FGHIJ");
  // The second run keeps the first one's picture, so FGHIJ is still there. It starts at the same
  // column of the last row, where five digits fit and the rest are dropped.
  screen.Start({"0123456789", "/R24", "/L75"});
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(screen.RowText(24), "FGHIJ" + std::string(70, ' ') + "01234");
  EXPECT_EQ(screen.RowText(0), "top line");  // nothing scrolled
}

TEST(WriteOnTerminal, BiosWritesLeaveTheCursorAfterTheText) {
  PtyScreen screen(25, 80);
  screen.Feed(CursorAt(1, 1));
  screen.Start({"Hi", "/S", "/R3", "/L4"});
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(screen.RowText(3), "    Hi");
  // Column 4 plus two characters is 6. The direct writes in the other tests put the cursor back
  // where it was.
  EXPECT_EQ(screen.Cursor(), std::make_pair(3, 6));
}

// Byte strings and the PC characters they are, one cell a byte, in a UTF-8 locale.
struct PcBytes {
  // The two strings must agree in length, one byte to one shown character; the test that uses the
  // whole table checks this before it starts the program.
  const char* what;
  std::string bytes;
  std::string shown;
};

// Shared by the text test and the listing test, and built at the first call. The entries come from
// plain literals, which end at a zero byte, so that byte is tested separately in the listing.
const std::vector<PcBytes>& PcByteTable() {
  static const std::vector<PcBytes> table = {
      // Two of these are also well-formed UTF-8 (U+013F, U+037B): still two cells each.
      {"box corner", "\xC4\xBF", "─┐"},
      {"double box", "\xC9\xCD\xBB\xBA\xC8\xCD\xBC", "╔═╗║╚═╝"},
      {"single box", "\xDA\xC2\xBF\xC3\xC5\xB4\xC0\xC1\xD9\xB3", "┌┬┐├┼┤└┴┘│"},
      {"shades and blocks", "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF", "░▒▓█▄▌▐▀"},
      // Octal escapes: a letter after a byte cannot run on into it.
      {"accented letters", "caf\202, \200a, \201ber, \244o\244o, Stra\341e",
       "café, Ça, über, ñoño, Straße"},
      {"UTF-8 bytes", "caf\xC3\xA9", "caf├⌐"},
      {"control bytes 1 to 31 and 127",
       "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16"
       "\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F",
       "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"},
      {"escape sequences", "a\033[31mb\007c\033]0;t\007\033c\010", "a←[31mb•c←]0;t•←c◘"},
      {"bytes 128 to 191",
       "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95"
       "\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB"
       "\xAC\xAD\xAE\xAF\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF",
       "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"},
      {"bytes 192 to 255",
       "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5"
       "\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB"
       "\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF",
       "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"},
  };
  return table;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9 count as one
  // character.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(PcCharacters, TextsShowOneCellAByteAndNothingActsOnTheTerminal) {
  for (const PcBytes& c : PcByteTable()) {
    ASSERT_EQ(c.bytes.size(), Utf8Length(c.shown)) << c.what;
    PtyScreen screen(25, 80);
    // The longest entries have 64 bytes, so from column 2 they end at column 65 and do not wrap.
    screen.Start({c.bytes, "/R3", "/L2"});
    ASSERT_EQ(screen.WaitExit(), 0) << c.what;
    // Byte 0xFF is shown as a no-break space, which RowText does not trim, so even that last cell
    // is compared.
    EXPECT_EQ(screen.RowText(3), "  " + c.shown) << c.what;
    EXPECT_EQ(screen.RowText(4), "") << c.what;
    for (int column = 2; column < 2 + static_cast<int>(c.bytes.size()); ++column) {
      EXPECT_EQ(screen.Foreground(3, column), kLightGrey) << c.what << " column " << column;
      EXPECT_EQ(screen.Background(3, column), kBlack) << c.what << " column " << column;
    }
    // A bell or a changed size would mean that a byte had reached the terminal as a control
    // instead of as a picture.
    EXPECT_EQ(screen.Bells(), 0) << c.what;
    EXPECT_EQ(screen.Rows(), 25) << c.what;

    // With no terminal the place and the colour have no effect: the output is the characters and
    // one line end.
    const PlainRun plain = RunWithoutTerminal({c.bytes, "/R3", "/L2", "30"});
    EXPECT_EQ(plain.exitCode, 0) << c.what;
    EXPECT_EQ(plain.output, c.shown + "\n") << c.what;
  }
}

TEST(PcCharacters, ListedFilesShowOneCellAByteOnTheTerminalAndOnAPipe) {
  // The file's own line ends, carriage returns and Ctrl-Z aside, every byte is a character,
  // the zero byte a blank.
  std::string contents;
  std::vector<std::string> rows;
  for (const PcBytes& c : PcByteTable()) {
    // In a file these three bytes are structure, not characters, so the entry holding the control
    // bytes 1 to 31 is left out here.
    if (c.bytes.find_first_of("\n\r\x1A") != std::string::npos) continue;
    contents += c.bytes + "\r\n";
    rows.push_back(c.shown);
  }
  // The length of 9 is given because the string starts with a zero byte, at which a plain literal
  // would end. The expected row has nine characters too, the first of them a blank.
  contents += std::string("\x00\x01\x09\x1F\x7F\x1B[2J", 9) + "\n";
  rows.push_back(" ☺○▼⌂←[2J");
  ScratchFolder folder;
  // Ctrl-Z, here octal 032, ends the listing, so the words after it must not appear in either
  // output.
  const fs::path file = folder.Write("BYTES.TXT", contents + "\032after the end\n");

  PtyScreen screen(25, 80);
  screen.Start({"@" + file.string()});
  // The rows fit on one page, so the end prompt comes at once and no N is needed.
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(screen.RowText(static_cast<int>(row)), rows[row]) << row;
  }
  EXPECT_EQ(screen.RowText(static_cast<int>(rows.size())), "");
  EXPECT_EQ(screen.Bells(), 0);
  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);

  std::string plainText;
  for (const std::string& row : rows) plainText += row + "\n";
  const PlainRun plain = RunWithoutTerminal({"@" + file.string()});
  EXPECT_EQ(plain.exitCode, 2);  // as when the listing ends with Esc on a terminal
  EXPECT_EQ(plain.output, plainText);
}

TEST(PcCharacters, ALocaleWithoutThemShowsOneQuestionMarkAByte) {
  const std::string bytes = "caf\x82 \xC9\xCD\xBB \x01\x1B[31m";
  // The question marks stand for 0x82, the three box bytes, 0x01 and ESC. With ESC replaced, the
  // [31m behind it is plain text.
  const std::string shown = "caf? ??? ??[31m";
  PtyScreen screen(25, 80);
  PtyScreen::Options options;
  // Start sets a UTF-8 locale first; this replaces it.
  options.environment = {{"LC_ALL", "C"}};
  screen.Start({bytes, "/R1", "/L0"}, options);
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(screen.RowText(1), shown);

  const PlainRun plain = RunWithoutTerminal({bytes}, {{"LC_ALL", "C"}});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(plain.output, shown + "\n");
}

TEST(WriteOnTerminal, StandardOutputRedirectedGetsThePlainText) {
  ScratchFolder folder;
  PtyScreen screen(25, 80);
  screen.Feed("old text");
  PtyScreen::Options options;
  options.stdoutFile = (folder.Path() / "out.txt").string();
  // The colour, row and column are given to show that they leave no trace in the file.
  screen.Start({"Hello\x1B[31m", "30", "/R2", "/L1"}, options);
  ASSERT_EQ(screen.WaitExit(), 0);
  EXPECT_EQ(ReadHostFile(folder.Path() / "out.txt"), "Hello←[31m\n");
  // The terminal is left alone: nothing written, no cursor hidden.
  EXPECT_EQ(screen.RowText(0), "old text");
  EXPECT_EQ(screen.RowText(2), "");
  EXPECT_TRUE(screen.CursorVisible());
}

TEST(WriteOnTerminal, HelpScreenWaitsForAKeyThenShowsTheBanner) {
  for (const char* option : {"/H", "-h", "/?"}) {
    PtyScreen screen(25, 80);
    screen.Feed("old text");
    // /R3 does not move the help, which starts at row 0, and the word after the help option is not
    // shown.
    screen.Start({"/R3", option, "Ignored"});
    ASSERT_TRUE(screen.WaitForRow(15, "Press any key to continue...")) << option;
    EXPECT_FALSE(screen.CursorVisible());
    // The list covers rows 0 to 16, so it also proves that the old text is gone. The prompt is its
    // sixteenth entry, at row 15, the row waited for above.
    const std::vector<std::string> expected = {
        "WRITE v2.51d Command line syntax:",
        "",
        "    WRITE \"Text\"|@filename [ccc] [/C] [/Rnn] [/Lnn] [/S] [/X | /N] [/H | /?]",
        "",
        "\"Text\"     Text to be displayed",
        "@filename  Name of file containing text to be listed to screen",
        "ccc        Color of text (see Appendix 3)",
        "/C         Center text on line",
        "/N         Return screen to normal mode (25 lines)",
        "/Rnn       Display text on row nn (0-24)",
        "/Lnn       Display text beginning in column nn (0-79)",
        "/S         Use BIOS writes (suppresses snow on old CGA systems)",
        "/X         Place in extended screen mode  (43/50 lines)",
        "/H | /?    Display help screen",
        "",
        "Press any key to continue...",
        "",
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
      EXPECT_EQ(screen.RowText(static_cast<int>(row)), expected[row]) << option << " row " << row;
    }
    EXPECT_EQ(screen.RowText(17), "");
    screen.SendKeys("q");
    EXPECT_EQ(screen.WaitExit(), 254) << option;
    // The banner appears below the prompt after the key, and the help above it is not cleared. Row
    // 18 is checked just for having some text.
    EXPECT_EQ(screen.RowText(17), "WRITE v2.51d");
    EXPECT_NE(screen.RowText(18), "");
    EXPECT_TRUE(screen.CursorVisible());
  }
}

TEST(WriteOnTerminal, HelpRedirectedIsWrittenWithoutWaitingForAKey) {
  ScratchFolder folder;
  PtyScreen screen(25, 80);
  screen.Feed("old text");
  PtyScreen::Options options;
  options.stdoutFile = (folder.Path() / "help.txt").string();
  screen.Start({"/?"}, options);
  EXPECT_EQ(screen.WaitExit(), 254);
  EXPECT_EQ(screen.RowText(0), "old text");
  const std::string help = ReadHostFile(folder.Path() / "help.txt");
  // rfind with position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(help.rfind("WRITE v2.51d Command line syntax:\n\n    WRITE \"Text\"|@filename", 0), 0u);
  // The banner follows the last help line after one blank line, so the key prompt cannot stand
  // between them.
  EXPECT_NE(help.find("/H | /?    Display help screen\n\nWRITE v2.51d\n"), std::string::npos);
}

TEST(WriteWithoutTerminal, WritesPlainly) {
  // /X is accepted, but with no terminal there is nothing to resize and no request shows up in the
  // output.
  PlainRun run = RunWithoutTerminal({"Hello", "30", "/R10", "/L5", "/X"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "Hello\n");

  run = RunWithoutTerminal({"/?"});
  EXPECT_EQ(run.exitCode, 254);
  EXPECT_EQ(run.output.rfind("WRITE v2.51d Command line syntax:\n\n", 0), 0u);
  EXPECT_EQ(run.output.find("Press any key"), std::string::npos);  // no key to wait for

  ScratchFolder folder;
  // The second line is ended by Ctrl-Z instead of a line end, and still comes out as a full line;
  // "three" is lost.
  const fs::path file = folder.Write("PLAIN.TXT", "one\r\ntwo\x1Athree");
  // Naming a file takes precedence over the text argument. The listing's exit code 2 tells it from
  // the 0 of a shown text.
  run = RunWithoutTerminal({"@" + file.string(), "/X", "Not shown"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "one\ntwo\n");
  // Long lines come out as the rows the screen shows.
  const fs::path wide = folder.Write("WIDE.TXT", std::string(79, 'x') + "yz");
  run = RunWithoutTerminal({"@" + wide.string()});
  // A listed row holds 79 characters, not 80, so a line of 81 gives a row of 79 and one of 2.
  EXPECT_EQ(run.output, std::string(79, 'x') + "\nyz\n");
  run = RunWithoutTerminal({"@" + (folder.Path() / "MISSING.TXT").string()});
  // A file that cannot be opened gives the same exit code as one that was listed, and an empty
  // output.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
}

TEST(WriteOnDumbTerminal, WritesThePlainTextAndWaitsForNoKey) {
  ScratchFolder folder;
  const fs::path file = folder.Write("TWO.TXT", "one\x1B[31m\ntwo\x07\n");
  PtyScreen::Options options;
  options.environment = {{"TERM", "dumb"}};
  {
    PtyScreen screen(25, 80);
    // A dumb terminal has no cursor addressing, so the text must appear at row 4, where the cursor
    // stands, and not at the row 10 asked for.
    screen.Feed(CursorAt(4, 0));
    screen.Start({"Hello\x1B[2J", "30", "/R10", "/L5"}, options);
    ASSERT_EQ(screen.WaitExit(), 0);
    EXPECT_EQ(screen.RowText(4), "Hello←[2J");
    EXPECT_EQ(screen.Foreground(4, 0), kDefaultColour);
    EXPECT_EQ(screen.RowText(10), "");
  }
  {
    PtyScreen screen(25, 80);
    screen.Start({"@" + file.string()}, options);
    // No key is sent: the listing has to end by itself, or this would time out with -1.
    ASSERT_EQ(screen.WaitExit(), 2);
    EXPECT_EQ(screen.RowText(0), "one←[31m");
    EXPECT_EQ(screen.RowText(1), "two•");
    EXPECT_EQ(screen.Foreground(0, 0), kDefaultColour);
    EXPECT_EQ(screen.Bells(), 0);
  }
  {
    PtyScreen screen(25, 80);
    screen.Start({"/H"}, options);
    ASSERT_EQ(screen.WaitExit(), 254);
    EXPECT_EQ(screen.RowText(0), "WRITE v2.51d Command line syntax:");
  }
}

// Gives each listing test a scratch folder of its own, since the test framework makes a new
// fixture object for every test, so files of the same name do not meet.
class ListingOnTerminal : public ::testing::Test {
 protected:
  void ExpectRows(const PtyScreen& screen, int first, int last, int firstNumber) {
    for (int row = first; row <= last; ++row) {
      EXPECT_EQ(screen.RowText(row), "line " + std::to_string(firstNumber + row - first)) << row;
    }
  }
  ScratchFolder folder_;
};

TEST_F(ListingOnTerminal, ThirtyLinesInTwentyFiveRows) {
  const fs::path file = folder_.Write("THIRTY.TXT", NumberedLines(30));
  PtyScreen screen(25, 80);
  screen.Start({"@" + file.string(), "30"});
  // The lambda after the assertion runs only when the wait fails, and then puts the whole screen
  // into the message.
  ASSERT_TRUE(screen.WaitForRow(24, kNextPrompt)) << [&] {
    std::string all;
    for (int r = 0; r < screen.Rows(); ++r) all += screen.RowText(r) + "|\n";
    return all;
  }();
  EXPECT_EQ(screen.RowText(24), kNextPrompt);
  // Of the 25 rows the last belongs to the prompt, so a page holds 24 lines.
  ExpectRows(screen, 0, 23, 1);
  EXPECT_FALSE(screen.CursorVisible());
  // Lines in the colour, the rest cleared with its background and grey, the prompt in 0x0F.
  EXPECT_EQ(screen.Foreground(0, 0), kYellow);
  EXPECT_EQ(screen.Background(0, 0), kBlue);
  EXPECT_EQ(screen.Foreground(10, 60), kLightGrey);
  EXPECT_EQ(screen.Background(10, 60), kBlue);
  EXPECT_EQ(screen.Foreground(24, 0), kWhite);
  EXPECT_EQ(screen.Background(24, 0), kBlack);

  screen.SendKeys("n");
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  EXPECT_EQ(screen.RowText(24), kEndPrompt);
  // 30 - 24 leaves six lines, 25 to 30, for rows 0 to 5.
  ExpectRows(screen, 0, 5, 25);
  EXPECT_EQ(screen.RowText(6), "");
  // The unused rows of a short page are painted in the listing's background as well.
  EXPECT_EQ(screen.Background(6, 0), kBlue);

  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(screen.RowText(row), "") << row;
  // Leaving clears the screen in the terminal's own colours, not in the listing's blue.
  EXPECT_EQ(screen.Background(5, 5), kDefaultColour);
  EXPECT_TRUE(screen.CursorVisible());
  // Echo and line input must be on again, or the shell that comes next would not show what is
  // typed.
  EXPECT_NE(screen.LocalFlags() & ECHO, 0u);
  EXPECT_NE(screen.LocalFlags() & ICANON, 0u);
}

TEST_F(ListingOnTerminal, ExactlyTwentyFourLinesGiveAnEmptyLastPage) {
  const fs::path file = folder_.Write("FULL.TXT", NumberedLines(24));
  PtyScreen screen(25, 80);
  screen.Start({"@" + file.string()});
  // The 24 lines fill the page exactly, and the prompt still offers a next screen although no line
  // is left; N then brings an empty page.
  ASSERT_TRUE(screen.WaitForRow(24, kNextPrompt));
  ExpectRows(screen, 0, 23, 1);
  screen.SendKeys("N");
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  for (int row = 0; row < 24; ++row) EXPECT_EQ(screen.RowText(row), "") << row;
  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);
}

TEST_F(ListingOnTerminal, WrongKeysSoundTheErrorTonesAndChangeNothing) {
  const fs::path file = folder_.Write("SHORT.TXT", NumberedLines(30));
  PtyScreen screen(25, 80);
  screen.Start({"@" + file.string()});
  ASSERT_TRUE(screen.WaitForRow(24, kNextPrompt));
  // Kept to show later that wrong keys leave the page and the prompt as they were.
  std::vector<std::string> before;
  for (int row = 0; row < 25; ++row) before.push_back(screen.RowText(row));

  screen.SendKeys("x");
  // Waiting for the first bell proves that the key was noticed; the pause after it lets the
  // remaining tones come in before they are counted.
  ASSERT_TRUE(screen.WaitFor([&] { return screen.Bells() > 0; }));
  screen.Settle(800);  // all of the one to three tones
  EXPECT_GE(screen.Bells(), 1);
  EXPECT_LE(screen.Bells(), 3);
  // An arrow key is one wrong key, not an Esc.
  const int bellsBefore = screen.Bells();
  // The arrow's three bytes begin with the same byte as Esc. Read singly they would end the
  // listing, or sound the tones more than once.
  screen.SendKeys("\033[A");
  ASSERT_TRUE(screen.WaitFor([&] { return screen.Bells() > bellsBefore; }));
  screen.Settle(800);
  EXPECT_LE(screen.Bells() - bellsBefore, 3);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(screen.RowText(row), before[static_cast<std::size_t>(row)]);

  // At the end prompt N is a wrong key too.
  screen.SendKeys("n");
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  // The count runs on over the life of the screen, so the new tones are measured against this
  // value.
  const int bellsAtEnd = screen.Bells();
  screen.SendKeys("N");
  ASSERT_TRUE(screen.WaitFor([&] { return screen.Bells() > bellsAtEnd; }));
  screen.Settle(800);
  // Still the last page: N did not turn it.
  EXPECT_EQ(screen.RowText(0), "line 25");
  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);
}

TEST_F(ListingOnTerminal, ColourFifteensPromptIsBlackOnLightGrey) {
  const fs::path file = folder_.Write("TWO.TXT", "one\ntwo\n");
  PtyScreen screen(25, 80);
  screen.Start({"@" + file.string(), "15"});
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  EXPECT_EQ(screen.Foreground(0, 0), kWhite);
  // Bright white on black is also this listing's text colour, so the prompt changes to black on
  // light grey to stand out.
  EXPECT_EQ(screen.Foreground(24, 0), kBlack);
  EXPECT_EQ(screen.Background(24, 0), kLightGrey);
  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);
}

TEST_F(ListingOnTerminal, FileThatCannotBeOpenedListsAsEmpty) {
  PtyScreen screen(25, 80);
  screen.Feed("old text");
  screen.Start({"@" + (folder_.Path() / "MISSING.TXT").string(), "Not shown"});
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  // The empty rows show two things: the old text was cleared, and the text argument was not shown
  // in place of the file.
  for (int row = 0; row < 24; ++row) EXPECT_EQ(screen.RowText(row), "") << row;
  EXPECT_EQ(screen.RowText(24), kEndPrompt);
  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);
}

TEST_F(ListingOnTerminal, PrintSendsThePageLinesAsRead) {
  const std::string long_line = std::string(79, 'x') + "yz";
  const fs::path file = folder_.Write("PAGE.TXT", "first\r\n" + long_line + "\nlast");
  const fs::path printer = folder_.Path() / "printer.out";
  PtyScreen screen(25, 80);
  PtyScreen::Options options;
  // Names the file that takes the printed pages; Start removes an inherited value first, so other
  // tests do not print there.
  options.environment = {{"WRITE_PRINTER", printer.string()}};
  screen.Start({"@" + file.string()}, options);
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  EXPECT_EQ(screen.RowText(1), std::string(79, 'x'));
  EXPECT_EQ(screen.RowText(2), "yz");
  EXPECT_EQ(screen.RowText(3), "last");
  screen.SendKeys("p");
  // The second P waits until the first page has reached the file, so the two presses are handled
  // as two prints.
  ASSERT_TRUE(screen.WaitFor([&] { return fs::exists(printer) && fs::file_size(printer) > 0; }));
  screen.SendKeys("P");
  screen.Settle(200);
  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);
  // The printed page follows the file's lines, not the screen's rows: the 81-character line stays
  // in one piece, the carriage return is gone, and the last line has no line end because the file
  // has none there.
  const std::string page = "first\n" + long_line + "\nlast";
  // The second print is added behind the first instead of replacing it.
  EXPECT_EQ(ReadHostFile(printer), page + page);
  EXPECT_EQ(screen.Bells(), 0);
}

TEST_F(ListingOnTerminal, DefaultPrinterMakesNewNumberedFilesInTheCurrentFolder) {
  const fs::path file = folder_.Write("ONE.TXT", "only line\n");
  // Number 001 is taken beforehand, so the program has to choose 002 and leave this file's
  // contents alone.
  folder_.Write("PRINT001.PRN", "keep me");
  PtyScreen screen(25, 80);
  PtyScreen::Options options;
  // The program runs inside the folder, so @ONE.TXT and the new print file are both found there by
  // bare name.
  options.folder = folder_.Path().string();
  screen.Start({"@ONE.TXT"}, options);
  ASSERT_TRUE(screen.WaitForRow(24, kEndPrompt));
  screen.SendKeys("p");
  ASSERT_TRUE(screen.WaitFor([&] { return fs::exists(folder_.Path() / "PRINT002.PRN"); }));
  screen.Settle(100);
  screen.SendKeys("\033");
  EXPECT_EQ(screen.WaitExit(), 2);
  std::ifstream kept(folder_.Path() / "PRINT001.PRN");
  std::string keptText;
  std::getline(kept, keptText);
  EXPECT_EQ(keptText, "keep me");
  std::ifstream printed(folder_.Path() / "PRINT002.PRN");
  std::string printedText;
  std::getline(printed, printedText);
  EXPECT_EQ(printedText, "only line");
}

TEST_F(ListingOnTerminal, CtrlCAndSignalsRestoreTheTerminal) {
  const fs::path file = folder_.Write("LONG.TXT", NumberedLines(60));
  {
    PtyScreen screen(25, 80);
    screen.Start({"@" + file.string()});
    ASSERT_TRUE(screen.WaitForRow(24, kNextPrompt));
    EXPECT_FALSE(screen.CursorVisible());
    // Keys are not echoed while the listing waits, or they would be written over the page.
    EXPECT_EQ(screen.LocalFlags() & ECHO, 0u);
    // Byte 3 is what a terminal sends for Ctrl-C. The expected code is 128 + 2 = 130.
    screen.SendKeys("\003");
    EXPECT_EQ(screen.WaitExit(), 128 + SIGINT);
    EXPECT_EQ(screen.RowText(0), "");  // cleared as Esc would
    EXPECT_EQ(screen.RowText(24), "");
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_NE(screen.LocalFlags() & ECHO, 0u);
    EXPECT_NE(screen.LocalFlags() & ICANON, 0u);
  }
  {
    PtyScreen screen(25, 80);
    screen.Start({"@" + file.string()});
    ASSERT_TRUE(screen.WaitForRow(24, kNextPrompt));
    screen.Signal(SIGTERM);
    // WaitExit gives 143 both for a program killed by the signal and for one that exits with that
    // code, so the cursor and the flags are what prove the clean-up.
    EXPECT_EQ(screen.WaitExit(), 128 + SIGTERM);
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_NE(screen.LocalFlags() & ECHO, 0u);
  }
}

}  // namespace
}  // namespace write_test
