/*
 * Tests page text expansion on plain strings, then the viewer on made-up pages, then the pages
 * loaded from the shipped data folder. The viewer tests set the state and queue keys and checks
 * first, and call Run last, because the steps are played while ShowHelp polls for input. A check
 * queued with Then therefore sees the screen in the middle of the viewer's run, while one placed
 * after Run sees what the viewer left behind. Each queue has to end with the Esc that closes the
 * viewer.
 */
#include "kubrant/help/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_fixture.h"
#include "kubrant/help/manual_viewer.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/toolkit/input_reader.h"
#include "tests/support/shipped_data.h"

namespace kubrant::help::testing {
namespace {

// Join it to other text with +: a hex escape swallows the hex digits after it, so a 5 written
// straight behind it in one literal would become part of the escape.
const std::string kMark = "\xA8";
// Exactly 80 characters, since it is compared with the whole of row 25, trailing blanks included.
const std::string kKeyLine =
    "Esc-Exit Help   F1-View User's Manual   PgUp/PgDn-Prev/Next Page   A-X goto Page";

// 29 blanks, 18 characters of title, the letter and 32 blanks make the full 80 columns.
std::string StatusLine(char letter) {
  return std::string(29, ' ') + "KUBRANT Help Page " + letter + std::string(32, ' ');
}

// ---- run expansion ----------------------------------------------------------------------------

struct ExpandCase {
  const char* name;
  std::string text;
  std::string shown;
};

// A run is the mark, a count, a semicolon and the character to repeat. Expansion reads its own
// output again: in "two marks put back", the first mark takes everything up to the semicolon, the
// second mark and the 3, as its count. That is not a number, so it counts as zero, the hyphen goes
// and only X is left.
TEST(ExpandPage, ReplacesEveryRunAndLeavesOtherBytes) {
  const std::vector<ExpandCase> cases = {
      {"five hyphens", "AB" + kMark + "5;-C", "AB-----C"},
      {"count zero leaves nothing", "A" + kMark + "0;xB", "AB"},
      {"blanks pad a line", "A" + kMark + "3; B", "A   B"},
      {"runs one after another", kMark + "2;a" + kMark + "3;b", "aabbb"},
      {"a digit or semicolon as the character", kMark + "2;5" + kMark + "3;;", "55;;;"},
      {"empty count gives zero", "X" + kMark + ";yZ", "XZ"},
      {"non-numeric count gives zero", "X" + kMark + "q;yZ", "XZ"},
      {"no runs", "plain text", "plain text"},
      // A run of the mark itself puts marks back in front; the next run then reads them.
      {"one mark put back starts the next run", kMark + "1;" + kMark + "3;-", "---"},
      {"two marks put back are no count", kMark + "2;" + kMark + "3;-X", "X"},
      // Incomplete runs do not occur in the shipped pages: the mark goes, the rest stays.
      {"no semicolon", "AB" + kMark + "5-C", "AB5-C"},
      {"nothing after the semicolon", "AB" + kMark + "5;", "AB5;"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandPage(c.text), c.shown) << c.name;
}

// The first count is too large even for a 64-bit integer, so it must be limited while it is read.
TEST(ExpandPage, StopsAtThePageArea) {
  // A count far beyond any screen is cut, not built.
  EXPECT_EQ(ExpandPage(kMark + "99999999999999999999999;x"), std::string(kPageCells, 'x'));
  // Runs past the page area are cut at row 23's end.
  const std::string shown = ExpandPage(std::string(1000, 'a') + kMark + "1000;b" + kMark + "5;c");
  // The page area is 23 rows of 80, or 1840 cells: after 1000 a's there is room for 840 b's and
  // for no c.
  EXPECT_EQ(shown, std::string(1000, 'a') + std::string(840, 'b'));
  // Plain text alone is cut too.
  EXPECT_EQ(ExpandPage(std::string(5000, 'p')).size(), kPageCells);
}

// ---- drawing ----------------------------------------------------------------------------------

struct Help : Viewer {
  explicit Help(platform::HostSettings settings = {}) : Viewer(std::move(settings)) {
    // Pages count from 1, so page 1 reads "PAGE A" and page 24 "PAGE X".
    for (int p = 1; p <= kHelpPages; ++p)
      state.helpPages[static_cast<std::size_t>(p)] =
          std::string("PAGE ") + static_cast<char>('A' + p - 1);
    state.manualLines[1] = "first manual line";
    state.manualEnd = 2;
  }
  void Run() {
    try {
      ShowHelp(state, platform);
    } catch (const InputRanOut&) {
      // Leaves Run only; the calling test still goes on to its own checks.
      FAIL() << "help did not close";
    }
    EXPECT_TRUE(frontend.steps.empty()) << "the viewer closed before its last step";
  }
  // The shown page: its letter on row 24 and its text on row 1.
  void ExpectPage(char letter) {
    EXPECT_EQ(Row(24, false), StatusLine(letter));
    EXPECT_EQ(Row(1), std::string("PAGE ") + letter);
  }
};

TEST_F(Help, DrawsThePageWrappedAtColumn80WithItsTwoBottomLines) {
  state.settings.helpPageNumber = 3;
  // 5 + 95 = 100 cells: 80 fill row 1 and 20 wrap to row 2.
  state.helpPages[3] = "Hello" + kMark + "95;x";
  Then([&] {
    EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);
    EXPECT_EQ(Row(1), "Hello" + std::string(75, 'x'));
    EXPECT_EQ(Row(2), std::string(20, 'x'));
    EXPECT_EQ(Row(3), "");
    // Blank rows must carry the page colour too, not just those with text.
    for (int r = 1; r <= 23; ++r) EXPECT_TRUE(RowAttribute(r, kPageAttribute)) << r;
    EXPECT_EQ(Row(24, false), StatusLine('C'));
    EXPECT_EQ(Row(25, false), kKeyLine);
    EXPECT_TRUE(RowAttribute(24, kBarAttribute));
    EXPECT_TRUE(RowAttribute(25, kBarAttribute));
    EXPECT_FALSE(platform.GetScreen().textCursorVisible);
  });
  Keys({keys::kEsc});
  Run();
}

TEST_F(Help, APageTooLongIsCutAtRow23) {
  state.settings.helpPageNumber = 24;
  // The z run alone passes the 1840 cells, so no w may appear. Printing the excess would scroll
  // "top" off the screen or overwrite the bottom lines.
  state.helpPages[24] = "top" + kMark + "3000;z" + std::string(500, 'w');
  Then([&] {
    EXPECT_EQ(Row(1), "top" + std::string(77, 'z'));  // not scrolled away
    for (int r = 2; r <= 23; ++r) EXPECT_EQ(Row(r), std::string(80, 'z')) << r;
    EXPECT_EQ(Row(24, false), StatusLine('X'));
    EXPECT_EQ(Row(25, false), kKeyLine);
  });
  Keys({keys::kEsc});
  Run();
}

// ---- keys -------------------------------------------------------------------------------------

struct KeyCase {
  int from;
  std::string key;
  char shown;
};

// Paging wraps at both ends, and letters work in either case. Y, Z and keys without a meaning here
// leave the page as it was.
TEST_F(Help, LettersAndPagingKeysChooseThePage) {
  const std::vector<KeyCase> cases = {
      {24, keys::kPgDn, 'A'}, {1, keys::kPgUp, 'X'}, {5, keys::kPgDn, 'F'}, {5, keys::kPgUp, 'D'},
      {1, "n", 'N'},          {1, "N", 'N'},         {9, "a", 'A'},         {1, "x", 'X'},
      {3, "Y", 'C'},          {3, "z", 'C'},         {3, "Z", 'C'},         {7, "5", 'G'},
      {7, "\r", 'G'},         {7, keys::kDown, 'G'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " then key " + c.key);
    state.settings.helpPageNumber = static_cast<std::int16_t>(c.from);
    Keys({c.key});
    Then([&] { ExpectPage(c.shown); });
    Keys({keys::kEsc});
    Run();
    // The page stays where the user left it.
    EXPECT_EQ(state.settings.helpPageNumber, c.shown - 'A' + 1);
  }
}

TEST_F(Help, F1OpensTheManualAndEscThereRedrawsTheSamePage) {
  state.settings.helpPageNumber = 2;
  // Moves from page 2 to Q first, so that coming back from the manual to the opening page would be
  // noticed.
  Keys({"q", keys::kF1});
  Then([&] {
    EXPECT_EQ(Row(1), "first manual line");
    EXPECT_EQ(Row(24), "                             KUBRANT User's Manual");
  });
  Keys({keys::kEsc});
  Then([&] {
    ExpectPage('Q');
    EXPECT_EQ(Row(25, false), kKeyLine);
    // Row 2 has no text on this page, so its colour shows that the whole page area was repainted
    // after the manual.
    EXPECT_TRUE(RowAttribute(2, kPageAttribute));
  });
  Keys({keys::kEsc});
  Run();
  EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Graphics);
}

TEST_F(Help, EscPutsTheGraphicsScreenBackExactlyAndLeavesNoCommand) {
  auto& screen = platform.GetScreen();
  for (int y = 0; y < platform::Screen::kHeight; ++y)
    for (int x = 0; x < platform::Screen::kWidth; ++x)
      screen.Pixel(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3 + x / 13) % 16);
  const auto before = screen.pixels;
  state.BackgroundColour = 9;  // bright: register value 16 + 9
  // A caller holding the screen in the screen buffer keeps it.
  platform.SaveRect(0, 0, 99, 49, state.ScreenBuffer());
  // A copy, because the viewer works on the same state and could write into that buffer.
  const std::vector<std::uint8_t> held(state.ScreenBuffer().Bytes().begin(),
                                       state.ScreenBuffer().Bytes().end());
  state.settings.helpPageNumber = 1;
  Keys({keys::kPgDn});
  // Keys typed ahead of the Esc are discarded with it.
  frontend.steps.push_back([](platform::Keyboard& keyboard, platform::Mouse&) {
    // Pushed in a single step, so "a" and F1 are already waiting when Esc is read. Queued through
    // Keys they would come one at a time and be left over as unplayed steps.
    keyboard.Push(keys::kEsc);
    keyboard.Push("a");
    keyboard.Push(keys::kF1);
  });
  Run();
  EXPECT_EQ(screen.mode, platform::VideoMode::Graphics);
  EXPECT_TRUE(screen.pixels == before);
  EXPECT_EQ(screen.palette[0], 16 + 9);
  EXPECT_EQ(screen.palette[11], 0);
  EXPECT_TRUE(platform.GetKeyboard().Empty());
  EXPECT_EQ(state.commandCode, 0);
  // PgDn led to page 2; had the waiting "a" been obeyed, this would be 1.
  EXPECT_EQ(state.settings.helpPageNumber, 2);
  EXPECT_TRUE(std::equal(held.begin(), held.end(), state.ScreenBuffer().Bytes().begin()));
}

TEST_F(Help, APageNumberOutOfRangeOpensPageA) {
  state.settings.helpPageNumber = 31;
  Then([&] { ExpectPage('A'); });
  Keys({keys::kEsc});
  Run();
  // The corrected number is stored, not just used for drawing.
  EXPECT_EQ(state.settings.helpPageNumber, 1);
}

// ---- the shipped help file --------------------------------------------------------------------

struct ShippedHelp : Help {
  ShippedHelp() : Help(Shipped()) { shell::LoadHelpPages(state, platform); }
  // Static because it is called for the base class argument, before the object exists. The loading
  // in the constructor body comes after Help has filled in its made-up pages, and so replaces
  // them.
  static platform::HostSettings Shipped() {
    platform::HostSettings s;
    s.dataFolder = support::ShippedData().string();
    return s;
  }
};

TEST_F(ShippedHelp, EveryPageFitsRowsOneTo23AndShowsItsHeading) {
  for (int p = 1; p <= kHelpPages; ++p) {
    const char letter = static_cast<char>('A' + p - 1);
    SCOPED_TRACE(std::string("page ") + letter);
    const std::string& text = state.helpPages[static_cast<std::size_t>(p)];
    // The large limit lifts the usual cut; with the default one, a page that is too long would be
    // shortened and pass.
    EXPECT_LE(ExpandPage(text, 100000).size(), kPageCells);
    EXPECT_EQ(ExpandPage(text, 100000).find('\xA8'), std::string::npos);
    state.settings.helpPageNumber = static_cast<std::int16_t>(p);
    // DrawHelpPage is called without ShowHelp here, so the test switches to text mode itself.
    platform.SetTextMode();
    DrawHelpPage(state, platform);
    EXPECT_EQ(Row(1).rfind("\xCD\xCD Page " + std::string(1, letter) + " \xCD\xCD", 0), 0u);
    EXPECT_EQ(Row(24, false), StatusLine(letter));
  }
}

TEST_F(ShippedHelp, TheCallersPagesAreAboutThem) {
  // Ties page numbers to words in their headings, so reordering the pages in the help file fails
  // here.
  const std::vector<std::pair<int, std::string>> callers = {
      {1, "MAIN MENU"},   {10, "SHAPE PICKER"}, {12, "QUIT"},          {13, "ROTATION MENU"},
      {14, "FILE MENU"},  {15, "COLOR DIALOG"}, {16, "PRINT MENU"},    {18, "MARKING A RANGE"},
      {19, "RANGE MENU"}, {20, "ROTATE RANGE"}, {21, "EXTRUDE RANGE"},
  };
  for (const auto& [page, subject] : callers) {
    state.settings.helpPageNumber = static_cast<std::int16_t>(page);
    platform.SetTextMode();
    DrawHelpPage(state, platform);
    EXPECT_NE(Row(1).find(subject), std::string::npos) << page << ": " << Row(1);
  }
}

TEST_F(ShippedHelp, PagingThroughAllPagesFromTheMainLoopsPage) {
  state.settings.helpPageNumber = 1;
  for (int step = 1; step <= kHelpPages; ++step) {
    Keys({keys::kPgDn});
    // Step 1 gives B, step 23 gives X, and step 24 wraps to A as 24 % 24 is 0.
    const char letter = static_cast<char>('A' + step % kHelpPages);
    // The letter is captured by value, since the check runs only in Run, after this loop has
    // ended.
    Then([this, letter] { EXPECT_EQ(Row(24, false), StatusLine(letter)); });
  }
  Keys({keys::kEsc});
  Run();
  EXPECT_EQ(state.settings.helpPageNumber, 1);
}

}  // namespace
}  // namespace kubrant::help::testing
