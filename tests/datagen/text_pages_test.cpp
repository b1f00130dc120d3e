// The help pages: how a source becomes a page, the faults the generator refuses, and the
// shipped pages themselves (they fit the screen, name their letter, and the page each caller
// opens is about that caller).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/datagen/text/cp437.h"
#include "tools/datagen/text/help_file.h"
#include "tools/datagen/text/source_text.h"

namespace kubrant::datagen {
namespace {

const std::filesystem::path kHelpSources =
    std::filesystem::path(KUBRANT_SOURCE_DIR) / "data" / "src" / "help";

// The expanded page as Unicode text, for matching against the words the program shows.
std::string ShownText(const std::string& record) {
  std::string out;
  for (char byte : ExpandRuns(record)) {
    const char32_t c = FromCp437(static_cast<std::uint8_t>(byte));
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('#');  // the tests below look for ASCII labels only
    }
  }
  return out;
}

std::vector<std::string> ShippedPages() {
  std::vector<std::string> pages;
  for (int page = 1; page <= kHelpPageCount; ++page) {
    const std::filesystem::path path = HelpSourcePath(kHelpSources, page);
    pages.push_back(BuildHelpPage(path.string(), ReadWholeFile(path)));
  }
  return pages;
}

// Runs the generator on a source and returns the line its refusal names (or -1 when it
// accepts the source).
int RefusedLine(const std::string& source) {
  try {
    LayOutHelpPage("page.txt", source);
  } catch (const SourceError& error) {
    EXPECT_EQ(error.file(), "page.txt");
    return error.line();
  }
  return -1;
}

TEST(HelpPageLayoutTest, EachSourceLineFillsOneRow) {
  const std::string page = LayOutHelpPage("p.txt", "ab\ncd  \n\n");
  // The first row is padded to 80 columns; the last row's blanks and the empty row are dropped,
  // because the viewer clears the page area before it writes the page.
  EXPECT_EQ(page, "ab" + std::string(78, ' ') + "cd");
}

TEST(HelpPageLayoutTest, ConvertsToCodePage437) {
  const std::string page = LayOutHelpPage("p.txt", "═║°é\r\n");
  EXPECT_EQ(page, "\xCD\xBA\xF8\x82");
}

TEST(HelpPageLayoutTest, FullWidthRowsAndFullPagesAreAccepted) {
  std::string source;
  for (int row = 0; row < kHelpRows; ++row) source += std::string(kHelpColumns, 'x') + "\n";
  EXPECT_EQ(LayOutHelpPage("p.txt", source).size(), kHelpPageLimit);
}

TEST(HelpPageLayoutTest, RefusesWhatTheScreenCannotShow) {
  std::string tooManyRows;
  for (int row = 0; row < kHelpRows + 1; ++row) tooManyRows += "row\n";
  EXPECT_EQ(RefusedLine("ok\n" + std::string(kHelpColumns + 1, 'x') + "\n"), 2);
  EXPECT_EQ(RefusedLine(tooManyRows), kHelpRows + 1);
  EXPECT_EQ(RefusedLine("ok\nprice 5 \xE2\x82\xAC\n"), 2);  // the euro sign is not in the set
  EXPECT_EQ(RefusedLine("a\tb\n"), 1);                      // tabs would shift the layout
  EXPECT_EQ(RefusedLine("ok\nok\nwhy\xC2\xBF\n"), 3);        // the run mark itself
  EXPECT_EQ(RefusedLine("bad \xC3\n"), 1);                   // malformed UTF-8
  EXPECT_EQ(RefusedLine("bell \x07\n"), 1);                  // control characters
  EXPECT_EQ(RefusedLine(""), 0);                             // an empty page
}

TEST(ShippedHelpPagesTest, EveryPageFitsAndNamesItsLetter) {
  const std::vector<std::string> pages = ShippedPages();
  ASSERT_EQ(pages.size(), 24u);
  for (int page = 1; page <= kHelpPageCount; ++page) {
    const std::string& record = pages[page - 1];
    const std::string shown = ExpandRuns(record);
    SCOPED_TRACE(std::string("page ") + HelpPageLetter(page));
    EXPECT_LE(shown.size(), kHelpPageLimit);
    EXPECT_EQ(shown.find(kRunMark), std::string::npos);
    const std::string firstRow = ShownText(record).substr(0, kHelpColumns);
    EXPECT_NE(firstRow.find(std::string("Page ") + HelpPageLetter(page) + " "),
              std::string::npos);
    // The stored page keeps no run of four equal characters uncompressed.
    for (std::size_t i = 0; i + 3 < record.size(); ++i) {
      if (record[i] == kRunMark) continue;
      EXPECT_FALSE(record[i] == record[i + 1] && record[i] == record[i + 2] &&
                   record[i] == record[i + 3])
          << "at byte " << i;
    }
  }
}

TEST(ShippedHelpPagesTest, RunsExpandBackToTheSource) {
  for (int page = 1; page <= kHelpPageCount; ++page) {
    const std::filesystem::path path = HelpSourcePath(kHelpSources, page);
    const std::string source = ReadWholeFile(path);
    EXPECT_EQ(ExpandRuns(BuildHelpPage(path.string(), source)),
              LayOutHelpPage(path.string(), source))
        << path;
  }
}

// Each caller sets its page before it opens help; the page must be about that caller and use
// the labels the caller's menu or dialog shows.
struct CallerPage {
  char letter;
  const char* caller;
  std::vector<const char*> words;
};

TEST(ShippedHelpPagesTest, EveryCallerOpensThePageAboutIt) {
  const std::vector<CallerPage> callers = {
      {'A', "main loop and main menu", {"MAIN SCREEN", "MAIN MENU", "Enter", "F10", "Esc"}},
      {'J', "shape picker", {"SHAPE PICKER", "group", "swatch", "next page", "cancel"}},
      {'L', "clear-model and quit questions", {"CLEAR MODEL", "QUIT", "F3", "F10", "Y", "Esc"}},
      {'M', "rotation menu",
       {"ROTATION MENU", "ROTATE LEFT", "ROTATE RIGHT", "ROTATE 180", "FLIP LEFT-RIGHT",
        "FLIP FRONT-BACK", "FLIP TOP-BOTTOM", "EXIT MENU"}},
      {'N', "file menu, file picker and overwrite question",
       {"FILE MENU", "LOAD MODEL", "SAVE MODEL", "CHANGE PATH", "<ESCAPE>", "overwrite"}},
      {'O', "colour dialog",
       {"COLOR DIALOG", "RECOLOR BLOCK AT 3D CURSOR", "RECOLOR CURRENT BLOCK",
        "RECOLOR MARKED RANGE", "accept", "cancel"}},
      {'P', "print menu",
       {"PRINT MENU", "PRINTER=", "IBM", "Epson", "NONE", "BOTTOM=", "PRESENT", "ABSENT",
        "SIZE=", "LANDSCAPE", "PORTRAIT", "COLORS=", "NORMAL", "INVERTED",
        "**BEGIN PRINTING**"}},
      {'R', "range marking", {"MARKING A RANGE", "FIRST CORNER", "Enter", "Esc"}},
      {'S', "range menu, flip sub-menu, copy and move",
       {"RANGE MENU", "COPY RANGE", "MOVE RANGE", "BLOCK FILL", "ERASE RANGE", "ROTATE RANGE",
        "FLIP RANGE", "EXTRUDE RANGE", "RECOLOR RANGE", "COPY AND MOVE", "left-right"}},
      {'T', "rotate sub-menu", {"ROTATE RANGE", "upright axis", "front-to-back axis",
                                "left-to-right axis"}},
      {'U', "extrude sub-menu", {"EXTRUDE RANGE", "along X", "along Y", "along Z"}},
  };
  const std::vector<std::string> pages = ShippedPages();
  for (const CallerPage& caller : callers) {
    const std::string shown = ShownText(pages[caller.letter - 'A']);
    for (const char* word : caller.words) {
      EXPECT_NE(shown.find(word), std::string::npos)
          << "page " << caller.letter << " (" << caller.caller << ") does not mention " << word;
    }
  }
}

TEST(ShippedHelpPagesTest, TheIndexNamesEveryPage) {
  const std::string index = ShownText(ShippedPages()[1]);
  for (int page = 1; page <= kHelpPageCount; ++page) {
    EXPECT_NE(index.find(std::string(" ") + HelpPageLetter(page) + "  "), std::string::npos)
        << HelpPageLetter(page);
  }
}

}  // namespace
}  // namespace kubrant::datagen
